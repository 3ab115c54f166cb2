#pragma once
// TWaveQueuePlayer: plays WAVE resources of the program's own module one after another, each
// to its end, on its worker thread TQueuePlayerThread, which thread messages drive. No call of
// the component waits for a sound.

#include <atomic>
#include <memory>
#include <string>

#include "vcl/Classes.h"
#include "vcl/Thread.h"
#include "winapi/Windows.h"

class TQueuePlayerThread;
class TWaveQueuePlayer;

// The worker's thread messages.
constexpr UINT WQM_QUIT = 0x0800;       // leave the loop
constexpr UINT WQM_PLAY_ID = 0x0801;    // wParam: resource number (its low 16 bits)
constexpr UINT WQM_PLAY_NAME = 0x0802;  // wParam: size of the name copy; lParam: its address
constexpr UINT WQM_CLEAR = 0x0803;      // drop everything queued ahead of it
constexpr UINT WQM_NOTIFY = 0x0804;     // fire OnNotification on the GUI thread

// What the component and its worker share. It lives as long as either does, because the
// worker frees itself when it ends, possibly before the component, and the component's
// destructor returns without waiting for the worker.
struct TQueuePlayerLink {
  // The worker's FIdle: written by the worker, read by the component's Idle, without a lock.
  std::atomic<bool> FIdle{true};
  // GUI thread only: the component, or null once its destructor has run.
  TWaveQueuePlayer* FOwner = nullptr;
};

// All operations are for the GUI thread; none blocks.
class TWaveQueuePlayer : public TComponent {
 public:
  explicit TWaveQueuePlayer(TComponent* AOwner);
  // Posts WQM_QUIT and returns at once: the worker plays what was queued ahead of it, fires no
  // more notifications, and frees itself.
  ~TWaveQueuePlayer() override;

  // Queues the WAVE resource of that name (found without regard to case; a name with no
  // resource plays the default sound). Raises Exception when the name copy cannot be made.
  void Enqueue(const std::string& Name);
  // Queues the WAVE resource whose number is Identifier's low 16 bits (0 plays nothing).
  void Enqueue(int Identifier);
  // OnNotification fires, on the GUI thread, once every sound queued before it has played.
  void EnqueueNotification();
  // Drops what is queued now, once the sound that plays has ended.
  void ClearQueue();

  // True while the worker has nothing to do. Only a hint: it may change right after.
  bool Idle() const { return FLink->FIdle.load(std::memory_order_relaxed); }

  TNotifyEvent OnNotification;
  // Calls OnNotification with this component as sender, if assigned. The worker calls it
  // through Synchronize.
  void FireOnNotification();

 private:
  // Posts to the worker; false when it has ended (then what the message carries stays ours).
  bool Post(UINT Msg, WPARAM wParam, LPARAM lParam) const;

  // Names the worker; never used to reach it, since it frees itself whenever it ends.
  TQueuePlayerThread* FQueueThread = nullptr;
  HMODULE FModule = nullptr;
  std::shared_ptr<TQueuePlayerLink> FLink;
  DWORD FThreadID = 0;  // the worker's, for posting
};

class TQueuePlayerThread final : public TThread {
 public:
  // Starts at once and frees itself when it ends (FreeOnTerminate); its queue exists when
  // the constructor returns. Made with TThread::NewFreeOnTerminate.
  TQueuePlayerThread(std::shared_ptr<TQueuePlayerLink> Link, HMODULE Module);
  // Runs on the worker thread once Execute has ended: releases the name copies of what is
  // still queued (after an exception) and refuses later posts.
  ~TQueuePlayerThread() override;

 protected:
  void Execute() override;

 private:
  const std::shared_ptr<TQueuePlayerLink> FLink;  // FIdle and FOwner
  const HMODULE FModule;  // the owner's, copied so that sounds play after the owner is gone
};
