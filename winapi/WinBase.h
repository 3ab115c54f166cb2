#pragma once
// Windows memory blocks stand-in: VirtualAlloc and VirtualFree over the C heap, so that a block
// allocated on one thread can be released on another.

#include <cstddef>
#include <cstdint>

#include "winapi/Windows.h"

using SIZE_T = std::size_t;

constexpr DWORD MEM_COMMIT = 0x00001000;
constexpr DWORD MEM_DECOMMIT = 0x00004000;
constexpr DWORD MEM_RELEASE = 0x00008000;
constexpr DWORD PAGE_READWRITE = 0x04;

// A zeroed, writable block of dwSize bytes, or null when dwSize is 0, too large or not to be
// had. Only lpAddress null with MEM_COMMIT and PAGE_READWRITE is offered.
LPVOID VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect);

// MEM_DECOMMIT keeps the block (nothing to give back on the heap); MEM_RELEASE, with size 0,
// frees it. FALSE for a null block or another request.
BOOL VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType);

// Not of Windows: blocks allocated and not yet released, for tests that check each block is
// released exactly once.
std::int64_t VirtualAllocatedBlocks();
