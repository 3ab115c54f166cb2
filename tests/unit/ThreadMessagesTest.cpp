// Thread message queues and memory blocks: what the players rely on, across real threads.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "winapi/WinBase.h"
#include "winapi/WinUser.h"

namespace {

// Removes each message waiting in the calling thread's queue and returns their numbers, oldest
// first. The range 0..0 matches every number, so the loop stops only once the queue is empty.
std::vector<UINT> Drain() {
  std::vector<UINT> got;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) got.push_back(msg.message);
  return got;
}

// Runs Body on a thread of its own with a queue of its own; returns once it has ended.
template <class Body>
void OnNewThread(Body&& body) {
  // Capturing body by reference holds up because join() blocks until the thread has ended, before
  // OnNewThread returns.
  std::thread([&] { body(); }).join();
}

TEST(ThreadMessages, PeekFindsAndRemovesByNumberWhateverStandsAhead) {
  OnNewThread([] {
    const DWORD self = GetCurrentThreadId();
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // wParam is the number plus one and lParam is -1, so the queue reads 0x801, 0x803, 0x802,
    // 0x803, with 0x803 there twice.
    for (UINT m : {0x801u, 0x803u, 0x802u, 0x803u}) PostThreadMessageA(self, m, m + 1, -1);

    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, 0x801u);
    // The range 0x803..0x803 passes over the 0x801 at the front and yields the first 0x803, whose
    // wParam is 0x804.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0x803, 0x803, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 0x804u);
    EXPECT_EQ(msg.lParam, -1);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0x805, 0x900, PM_NOREMOVE));
    // Removal by number takes the first match only.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0x802, 0x803, PM_REMOVE));
    // Within 0x802..0x803, the first match in queue order is the earlier 0x803, not 0x802. Once it
    // is taken, 0x801, 0x802 and the later 0x803 remain.
    EXPECT_EQ(msg.message, 0x803u);
    EXPECT_EQ(Drain(), (std::vector<UINT>{0x801, 0x802, 0x803}));
  });
}

TEST(ThreadMessages, ReaderSeesEachPostersMessagesInOrderAndNoneLost) {
  constexpr int kPosters = 4, kEach = 2000;
  // Starts at 0 so the posters can wait until the reader has published its identifier.
  std::atomic<DWORD> reader{0};
  std::vector<std::vector<LPARAM>> seen(kPosters);
  std::thread readerThread([&] {
    reader = GetCurrentThreadId();
    reader.notify_all();
    // Takes exactly 4 * 2000 = 8000 messages. GetMessageA blocks until one arrives, so a lost
    // message would keep the loop from ending.
    for (int n = 0; n < kPosters * kEach; ++n) {
      MSG msg;
      ASSERT_NE(GetMessageA(&msg, nullptr, 0, 0), 0);
      // wParam carries the poster's index 0..3 and lParam its count. Posters interleave, but each
      // poster's own list must read 0..1999 in order.
      seen[msg.wParam].push_back(msg.lParam);
    }
  });
  // wait(0) blocks while reader still holds 0, so no post goes to identifier 0.
  reader.wait(0);
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p)
    posters.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i) EXPECT_TRUE(PostThreadMessageA(reader, 0x800, p, i));
    });
  for (auto& t : posters) t.join();
  readerThread.join();
  for (const auto& fromOne : seen) {
    ASSERT_EQ(fromOne.size(), static_cast<std::size_t>(kEach));
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(fromOne[i], i);
  }
}

TEST(ThreadMessages, WaitMessageReturnsForAMessageThatCameAfterTheLastLook) {
  std::atomic<DWORD> waiter{0};
  // Lets the post happen only after the empty queue has been seen, so WaitMessage must react to a
  // message newer than that look.
  std::atomic<bool> looked{false};
  std::thread t([&] {
    waiter = GetCurrentThreadId();
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    looked = true;
    looked.notify_all();
    // The post may land before or after this call: either way it returns.
    EXPECT_TRUE(WaitMessage());
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  });
  looked.wait(false);
  EXPECT_TRUE(PostThreadMessageA(waiter, 0x800, 0, 0));
  t.join();
}

TEST(ThreadMessages, PostingToAThreadWithoutAQueueFails) {
  DWORD ended = 0;
  OnNewThread([&] { ended = GetCurrentThreadId(); });
  // OnNewThread has joined, so this identifier belongs to an ended thread with no queue. Zero and
  // 0xFFFFFFF0 have no queue either.
  EXPECT_FALSE(PostThreadMessageA(ended, 0x800, 0, 0));
  EXPECT_FALSE(PostThreadMessageA(0, 0x800, 0, 0));
  EXPECT_FALSE(PostThreadMessageA(0xFFFFFFF0u, 0x800, 0, 0));
}

TEST(ThreadMessages, AReservedIdentifierKeepsMessagesUntilItsThreadReadsThemAndClosesTheQueue) {
  // The posts below succeed before any thread holds this identifier, and their messages are kept.
  const DWORD id = NewThreadId();
  ASSERT_TRUE(PostThreadMessageA(id, 0x801, 1, 0));
  ASSERT_TRUE(PostThreadMessageA(id, 0x802, 2, 0));
  OnNewThread([&] {
    // Taking the reserved identifier gives this thread the two messages already waiting.
    AdoptThreadId(id);
    EXPECT_EQ(GetCurrentThreadId(), id);
    MSG msg;
    ASSERT_NE(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, 0x801u);
    // Hands back what was still queued, here only 0x802. After that, posting fails and peeking
    // finds nothing.
    const std::vector<MSG> rest = CloseThreadMessageQueue();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].wParam, 2u);
    EXPECT_FALSE(PostThreadMessageA(id, 0x803, 0, 0));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  });
}

TEST(ThreadMessages, GetMessageReportsQuit) {
  OnNewThread([] {
    PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);
    MSG msg;
    // WM_QUIT makes GetMessageA return 0 rather than a nonzero value.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  });
}

TEST(VirtualMemory, GivesZeroedBlocksAndRefusesImpossibleSizes) {
  const std::int64_t before = VirtualAllocatedBlocks();
  // Zero, the largest size and a wrapped negative size are all refused with nullptr.
  for (SIZE_T size : {SIZE_T{0}, static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-176400)}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE), nullptr);
  }
  auto* block =
      static_cast<unsigned char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(block, nullptr);
  // VirtualAllocatedBlocks counts live blocks: one more after the allocation, and back to before
  // once it is released.
  EXPECT_EQ(VirtualAllocatedBlocks(), before + 1);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(block[i], 0);
  // Released on another thread, as a worker does.
  std::thread([&] {
    EXPECT_TRUE(VirtualFree(block, 4096, MEM_DECOMMIT));
    // MEM_RELEASE takes size 0 and the base address returned by VirtualAlloc.
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
  }).join();
  EXPECT_EQ(VirtualAllocatedBlocks(), before);
  EXPECT_FALSE(VirtualFree(nullptr, 0, MEM_RELEASE));
}

}  // namespace
