#pragma once
// A memory block that a player hands from one thread to another inside a thread message:
// allocated with VirtualAlloc, released with VirtualFree (decommit, then release), once.

#include <utility>

#include "winapi/WinBase.h"

class TVirtualBlock {
 public:
  // A new block of Size bytes; empty when it cannot be had (or Size is 0).
  static TVirtualBlock Allocate(SIZE_T Size) {
    return TVirtualBlock(VirtualAlloc(nullptr, Size, MEM_COMMIT, PAGE_READWRITE), Size);
  }
  // Takes charge of a block that a message carried.
  TVirtualBlock(LPVOID Block, SIZE_T Size) : FBlock(Block), FSize(Size) {}
  TVirtualBlock(TVirtualBlock&& Other) noexcept
      : FBlock(std::exchange(Other.FBlock, nullptr)), FSize(Other.FSize) {}
  TVirtualBlock& operator=(TVirtualBlock&&) = delete;
  TVirtualBlock(const TVirtualBlock&) = delete;
  ~TVirtualBlock() {
    if (FBlock && VirtualFree(FBlock, FSize, MEM_DECOMMIT)) VirtualFree(FBlock, 0, MEM_RELEASE);
  }

  explicit operator bool() const { return FBlock != nullptr; }
  char* Data() const { return static_cast<char*>(FBlock); }
  SIZE_T Size() const { return FSize; }
  // Hands the block on (to a posted message, to the device); it is no longer released here.
  LPVOID Release() { return std::exchange(FBlock, nullptr); }

 private:
  LPVOID FBlock;
  SIZE_T FSize;
};
