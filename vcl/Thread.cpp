/*
 * Lets workers run functions on the GUI thread through one process-wide queue. Synchronize puts a
 * pointer to a call record on its own stack into the queue and wakes the GUI loop through the
 * hook. It then blocks until CheckSynchronize, on the main thread, has run the call and set Done;
 * an exception from the call travels back to the worker. Exceptions that end a thread are queued
 * as reports and shown on the main thread. TThread runs Run on a std::thread, started in
 * AfterConstruction unless suspended. A thread that frees itself is detached and owns itself
 * through FSelf until Run ends.
 */
#include "vcl/Thread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <vector>

#include "vcl/Exception.h"
#include "winapi/WinUser.h"

namespace {

// Set during static initialisation, so the main thread is the one that ran the static
// initialisers.
const std::thread::id gMainThread = std::this_thread::get_id();
std::atomic<int> gLiving{0};

struct TSyncCall {
  const std::function<void()>* Method;
  std::exception_ptr Error;
  bool Done = false;  // guarded by the queue's mutex
};

// The calls that wait for the GUI thread. It lives as long as the process: a worker may still
// ask for one while the program's static objects are destroyed at exit.
class TSyncQueue {
 public:
  void Synchronize(const std::function<void()>& Method) {
    // The record lives on the worker's stack; it stays valid because the worker does not return
    // before Done is set.
    TSyncCall call{&Method, nullptr};
    std::unique_lock lock(FMutex);
    FCalls.push_back(&call);
    FArrived.notify_all();
    // Under the lock, so that SetWake(nullptr) returning means no one is inside the old hook.
    if (FWake) FWake();
    FDone.wait(lock, [&] { return call.Done; });
    lock.unlock();
    if (call.Error) std::rethrow_exception(call.Error);
  }

  void Report(std::exception_ptr Error) {
    std::lock_guard lock(FMutex);
    FReports.push_back(std::move(Error));
    FArrived.notify_all();
    if (FWake) FWake();
  }

  bool Check(int TimeoutMs) {
    std::unique_lock lock(FMutex);
    if (TimeoutMs > 0)
      FArrived.wait_for(lock, std::chrono::milliseconds(TimeoutMs),
                        [&] { return !FCalls.empty() || !FReports.empty(); });
    // The queues are taken out under the lock, so the calls run without holding it. Calls that
    // arrive meanwhile wait for the next Check. The handler is copied so that a concurrent
    // SetHandler does not affect this round.
    std::deque<TSyncCall*> calls;
    calls.swap(FCalls);
    std::deque<std::exception_ptr> reports;
    reports.swap(FReports);
    auto handler = FHandler;
    lock.unlock();

    for (TSyncCall* call : calls) {
      try {
        (*call->Method)();
      } catch (...) {
        call->Error = std::current_exception();
      }
      // Once notified, the worker may return and destroy its record, so the record is not touched
      // after this.
      std::lock_guard done(FMutex);
      call->Done = true;
      FDone.notify_all();
    }
    for (const std::exception_ptr& error : reports) Show(handler, error);
    return !calls.empty() || !reports.empty();
  }

  void SetWake(std::function<void()> Wake) {
    std::lock_guard lock(FMutex);
    FWake = std::move(Wake);
  }
  void SetHandler(std::function<void(std::exception_ptr)> Handler) {
    std::lock_guard lock(FMutex);
    FHandler = std::move(Handler);
  }

 private:
  static void Show(const std::function<void(std::exception_ptr)>& Handler,
                   std::exception_ptr Error) noexcept {
    if (Handler) return Handler(Error);
    PrintException(Error);
  }

  std::mutex FMutex;
  std::condition_variable FArrived;
  std::condition_variable FDone;
  std::deque<TSyncCall*> FCalls;
  std::deque<std::exception_ptr> FReports;
  std::function<void()> FWake;
  std::function<void(std::exception_ptr)> FHandler;
};

TSyncQueue& SyncQueue() {
  // Placement new into static storage that is never destroyed keeps the queue usable during static
  // destruction.
  alignas(TSyncQueue) static unsigned char storage[sizeof(TSyncQueue)];
  static TSyncQueue* queue = ::new (storage) TSyncQueue();
  return *queue;
}

}  // namespace

bool IsMainThread() {
  return std::this_thread::get_id() == gMainThread;
}

bool CheckSynchronize(int TimeoutMs) {
  if (!IsMainThread()) return false;
  return SyncQueue().Check(TimeoutMs);
}

void SetWakeMainThread(std::function<void()> Wake) {
  SyncQueue().SetWake(std::move(Wake));
}

void SetApplicationHandleException(std::function<void(std::exception_ptr)> Handler) {
  SyncQueue().SetHandler(std::move(Handler));
}

// ---- TThread ---------------------------------------------------------------------------

TThread::TThread(bool CreateSuspended)
    : FThreadID(NewThreadId()), FCreateSuspended(CreateSuspended) {
  gLiving.fetch_add(1);
}

TThread::~TThread() {
  // A detached, self-freeing thread is not joinable, so this joins only owned threads.
  if (FThread.joinable()) FThread.join();
  gLiving.fetch_sub(1);
}

int TThread::Living() {
  return gLiving.load();
}

void TThread::AfterConstruction() {
  TObject::AfterConstruction();
  if (!FCreateSuspended) Start();
}

void TThread::BeforeDestruction() {
  // A thread that frees itself is destroyed at the end of Run, on its own thread, after Execute,
  // so there is nothing to stop or wait for.
  if (!FFreesItself) {
    Terminate();
    WaitFor();
  }
  TObject::BeforeDestruction();
}

void TThread::Start() {
  // exchange makes every Start after the first do nothing.
  if (FStarted.exchange(true)) return;
  // Once started, a thread that frees itself may be gone at any moment: nothing here touches
  // the object after the thread exists.
  FFreesItself = FreeOnTerminate && FSelf != nullptr;
  std::thread thread([this] { Run(); });
  if (FFreesItself)
    thread.detach();
  else
    FThread = std::move(thread);
}

void TThread::WaitFor() {
  // Called on the thread itself, it returns without joining, because a thread cannot wait for
  // itself.
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
}

void TThread::StartOwned(TOwned<TThread> Thread) {
  TThread* raw = Thread.get();
  raw->FSelf = std::move(Thread);
  // The thread starts here; NewFreeOnTerminate relies on it not being created suspended.
  raw->AfterConstruction();
}

void TThread::Run() {
  AdoptThreadId(FThreadID);
  std::exception_ptr fatal;
  try {
    if (!Terminated()) Execute();
  } catch (...) {
    fatal = std::current_exception();
  }
  try {
    DoTerminate();
  } catch (...) {
    // The first exception wins: one from Execute is kept over one from DoTerminate.
    if (!fatal) fatal = std::current_exception();
  }
  // Handed over whole: the GUI thread holds the last reference and frees the exception.
  if (fatal) SyncQueue().Report(std::move(fatal));
  if (FFreesItself) {
    // The object is destroyed when this scope ends; nothing touches a member afterwards.
    TOwned<TThread> self = std::move(FSelf);
  }
}

void TThread::Synchronize(const std::function<void()>& Method) {
  // A direct call here avoids the GUI thread waiting on itself.
  if (IsMainThread()) return Method();
  SyncQueue().Synchronize(Method);
}
