/*
 * Gives each thread a message queue, kept in a process-wide registry by thread identifier and
 * shared by pointer between the registry, the owner's thread_local record and any poster that has
 * looked it up. A thread's record gets its identifier lazily on first use, unless AdoptThreadId
 * gave it one. Posting finds the queue by identifier and appends under the queue's mutex. Reading
 * takes the first message in the filter range. The posted and seen counters let WaitMessage wake
 * only for posts newer than the owner's last look. Taking the queue out of the registry, at thread
 * exit or on closing, makes later posts fail.
 */
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "winapi/WinUser.h"

namespace {

class TMessageQueue {
 public:
  void Post(const MSG& Msg) {
    {
      std::lock_guard lock(FMutex);
      FMessages.push_back(Msg);
      ++FPosted;
    }
    // Notifies after the lock is released, so the woken reader does not at once block on the
    // mutex; one wakeup is enough because only the owning thread reads its queue.
    FArrived.notify_one();
  }

  bool Peek(MSG* Out, UINT Min, UINT Max, bool Remove) {
    std::lock_guard lock(FMutex);
    // Marks every post so far as seen even when nothing matches the filter, so a following
    // WaitMessage waits for a newer post.
    FSeen = FPosted;
    return TakeLocked(Out, Min, Max, Remove);
  }

  void Get(MSG* Out, UINT Min, UINT Max) {
    std::unique_lock lock(FMutex);
    // The predicate is checked under the lock, so a post between checks is not missed; a post
    // outside the filter wakes the thread, but it sleeps again.
    FArrived.wait(lock, [&] { return TakeLocked(Out, Min, Max, true); });
    FSeen = FPosted;
  }

  void Wait() {
    std::unique_lock lock(FMutex);
    // Compares counts, not emptiness: a message left in the queue after a filtered look does not
    // make Wait return.
    FArrived.wait(lock, [&] { return FPosted != FSeen; });
    FSeen = FPosted;
  }

  std::vector<MSG> TakeAll() {
    std::lock_guard lock(FMutex);
    std::vector<MSG> rest(FMessages.begin(), FMessages.end());
    FMessages.clear();
    return rest;
  }

 private:
  bool TakeLocked(MSG* Out, UINT Min, UINT Max, bool Remove) {
    // The range is inclusive: Min 5 and Max 5 match only message 5, while 0 and 0 match
    // everything.
    const bool any = Min == 0 && Max == 0;
    auto it = std::find_if(FMessages.begin(), FMessages.end(), [&](const MSG& m) {
      return any || (m.message >= Min && m.message <= Max);
    });
    if (it == FMessages.end()) return false;
    if (Out) *Out = *it;
    // Erasing from the middle keeps the others in order.
    if (Remove) FMessages.erase(it);
    return true;
  }

  std::mutex FMutex;
  std::condition_variable FArrived;
  std::deque<MSG> FMessages;
  unsigned long long FPosted = 0;  // messages ever posted
  unsigned long long FSeen = 0;    // FPosted when the owner last looked
};

// Every live queue by thread identifier. It lives as long as the process: workers may still
// post and read while the program's static objects are destroyed at exit.
class TRegistry {
 public:
  DWORD Add() {
    auto queue = std::make_shared<TMessageQueue>();
    std::lock_guard lock(FMutex);
    const DWORD id = ++FLastId;
    FQueues.emplace(id, std::move(queue));
    return id;
  }
  std::shared_ptr<TMessageQueue> Find(DWORD Id) {
    std::lock_guard lock(FMutex);
    auto it = FQueues.find(Id);
    return it == FQueues.end() ? nullptr : it->second;
  }
  std::shared_ptr<TMessageQueue> Remove(DWORD Id) {
    std::lock_guard lock(FMutex);
    auto it = FQueues.find(Id);
    if (it == FQueues.end()) return nullptr;
    auto queue = std::move(it->second);
    FQueues.erase(it);
    return queue;
  }

 private:
  std::mutex FMutex;
  DWORD FLastId = 0;
  std::unordered_map<DWORD, std::shared_ptr<TMessageQueue>> FQueues;
};

TRegistry& Registry() {
  alignas(TRegistry) static unsigned char storage[sizeof(TRegistry)];
  // Built by placement new in static bytes, so no destructor runs at exit; initialising the local
  // static is thread-safe.
  static TRegistry* registry = ::new (storage) TRegistry();
  return *registry;
}

// The calling thread's identifier and queue; the queue leaves the registry when the thread
// ends, so that posts to an ended thread fail instead of piling up.
struct TThreadQueue {
  DWORD Id = 0;
  std::shared_ptr<TMessageQueue> Queue;
  // A poster that already got the queue from Find keeps it alive through its shared pointer after
  // this removal.
  ~TThreadQueue() {
    if (Id != 0) Registry().Remove(Id);
  }
};
thread_local TThreadQueue tCurrent;

TThreadQueue& Current() {
  // A thread that never adopted an identifier gets a fresh one here.
  if (tCurrent.Id == 0) AdoptThreadId(NewThreadId());
  return tCurrent;
}

// The calling thread's queue, or null once it has been closed.
TMessageQueue* CurrentQueue() {
  return Current().Queue.get();
}

}  // namespace

DWORD NewThreadId() {
  return Registry().Add();
}

void AdoptThreadId(DWORD Id) {
  // Moving to another identifier drops the old one from the registry, so posts to it fail from
  // then on.
  if (tCurrent.Id != 0 && tCurrent.Id != Id) Registry().Remove(tCurrent.Id);
  tCurrent.Id = Id;
  // An Id not in the registry leaves Queue null, so the thread reads as having a closed queue.
  tCurrent.Queue = Registry().Find(Id);
}

DWORD GetCurrentThreadId() {
  return Current().Id;
}

std::vector<MSG> CloseThreadMessageQueue() {
  TThreadQueue& current = Current();
  // Removed before draining, so new posts fail instead of landing after TakeAll.
  Registry().Remove(current.Id);
  if (!current.Queue) return {};
  std::vector<MSG> rest = current.Queue->TakeAll();
  current.Queue.reset();
  return rest;
}

BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const std::shared_ptr<TMessageQueue> queue = Registry().Find(idThread);
  if (!queue) return FALSE;
  queue->Post(MSG{nullptr, Msg, wParam, lParam});
  return TRUE;
}

BOOL PeekMessageA(LPMSG lpMsg, HWND, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  TMessageQueue* queue = CurrentQueue();
  if (!queue) return FALSE;
  return queue->Peek(lpMsg, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0) ? TRUE
                                                                                         : FALSE;
}

BOOL GetMessageA(LPMSG lpMsg, HWND, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  TMessageQueue* queue = CurrentQueue();
  // -1 tells a closed queue apart from WM_QUIT's 0.
  if (!queue) return -1;
  MSG msg;
  queue->Get(&msg, wMsgFilterMin, wMsgFilterMax);
  // A null lpMsg still removes the message.
  if (lpMsg) *lpMsg = msg;
  return msg.message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
  TMessageQueue* queue = CurrentQueue();
  if (!queue) return FALSE;
  queue->Wait();
  return TRUE;
}
