#pragma once
// TThread and the synchronised call, as the class library has them. Toolkit-free: a std::thread
// underneath, and the thread's message queue from winapi/WinUser.h.
//
// A worker reaches the GUI thread only through Synchronize. The GUI thread runs the waiting
// calls in CheckSynchronize: the application has WakeMainThread ask its event loop to do so;
// a program without an event loop (a unit test) calls CheckSynchronize itself.

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "vcl/Classes.h"
#include "winapi/Windows.h"

class TThread : public TObject {
 public:
  // The thread starts once the most derived constructor has returned (AfterConstruction),
  // unless CreateSuspended; then Start starts it.
  explicit TThread(bool CreateSuspended);
  ~TThread() override;

  void AfterConstruction() override;
  // A thread that is not freed on terminate is asked to end and waited for here.
  void BeforeDestruction() override;

  // Starts a thread created suspended. Does not block.
  void Start();
  // Asks Execute to end; it ends when it next looks at Terminated. Does not block.
  void Terminate() { FTerminated.store(true); }
  // Blocks until Execute has returned. Not for a thread that frees itself.
  void WaitFor();

  // The thread's identifier for PostThreadMessageA; its queue exists from construction on.
  DWORD ThreadID() const { return FThreadID; }

  // When true (set it before the thread starts), the thread frees its own object once
  // Execute has returned; nobody else may then free it. Such a thread is made with
  // NewFreeOnTerminate.
  bool FreeOnTerminate = false;

  // Creates a thread whose constructor sets FreeOnTerminate and that is not created
  // suspended. The thread owns its object from the start; the result only names it, and is
  // valid only while the thread runs.
  template <class T, class... Args>
  static T* NewFreeOnTerminate(Args&&... args) {
    TOwned<TThread> thread(std::make_unique<T>(std::forward<Args>(args)...).release());
    T* raw = static_cast<T*>(thread.get());
    StartOwned(std::move(thread));
    return raw;
  }

  // How many thread objects exist, for tests and benchmarks that wait for workers to end.
  static int Living();

 protected:
  virtual void Execute() = 0;
  // Runs on the thread after Execute, whether it returned or raised.
  virtual void DoTerminate() {}
  bool Terminated() const { return FTerminated.load(); }

  // Runs Method on the GUI thread and blocks until it has returned; an exception that Method
  // raises is raised again here. Called on the GUI thread, it just runs Method.
  static void Synchronize(const std::function<void()>& Method);

 private:
  static void StartOwned(TOwned<TThread> Thread);
  void Run();

  const DWORD FThreadID;
  const bool FCreateSuspended;
  std::atomic<bool> FStarted{false};
  bool FFreesItself = false;  // FreeOnTerminate as it was at the start
  std::thread FThread;
  std::atomic<bool> FTerminated{false};
  // The object itself, held by its thread while it runs, for FreeOnTerminate.
  TOwned<TThread> FSelf;
};

// Runs the synchronised calls that wait, on the GUI thread; waits up to TimeoutMs for one to
// arrive when none waits. True when it ran any.
bool CheckSynchronize(int TimeoutMs = 0);

// Called, from any thread, whenever a synchronised call starts to wait, so that the GUI
// thread's event loop comes round to CheckSynchronize. Set once on the GUI thread (the
// application does it); empty for none.
void SetWakeMainThread(std::function<void()> Wake);

// Where an exception goes that no one else takes: one that ended a thread's Execute is shown
// on the GUI thread through this handler (the application's exception display). Set once on
// the GUI thread; empty writes the message to standard error.
void SetApplicationHandleException(std::function<void(std::exception_ptr)> Handler);

// True on the thread that runs the synchronised calls: the thread that started the program.
bool IsMainThread();
