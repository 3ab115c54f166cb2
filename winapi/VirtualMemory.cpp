/*
 * Serves VirtualAlloc from calloc and VirtualFree from free, keeping a relaxed atomic count of
 * live blocks that tests compare across threads.
 */
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "winapi/WinBase.h"

namespace {
std::atomic<std::int64_t> gBlocks{0};
}

LPVOID VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect) {
  if (lpAddress != nullptr || flAllocationType != MEM_COMMIT || flProtect != PAGE_READWRITE)
    return nullptr;
  // A negative size that reached us through an unsigned type is as impossible as 0.
  if (dwSize == 0 || dwSize > static_cast<SIZE_T>(PTRDIFF_MAX)) return nullptr;
  void* block = std::calloc(1, dwSize);
  // Only a block actually obtained is counted.
  if (block) gBlocks.fetch_add(1, std::memory_order_relaxed);
  return block;
}

BOOL VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType) {
  if (lpAddress == nullptr) return FALSE;
  // Decommit keeps the block and leaves the count as it is; only MEM_RELEASE with size 0 frees.
  if (dwFreeType == MEM_DECOMMIT) return TRUE;
  if (dwFreeType != MEM_RELEASE || dwSize != 0) return FALSE;
  std::free(lpAddress);
  gBlocks.fetch_sub(1, std::memory_order_relaxed);
  return TRUE;
}

std::int64_t VirtualAllocatedBlocks() {
  return gBlocks.load(std::memory_order_relaxed);
}
