/*
 * The component's calls each post one thread message to the worker, which plays WAVE resources of
 * FModule one at a time, by number or by a copied name. A name copy is a VirtualAlloc block whose
 * address and size ride in the message. Whoever takes that message off the queue releases the
 * block: the worker after playing it, the clear loop, or the worker's destructor. The shared link
 * carries the idle flag and the owner pointer, which the destructor nulls before posting quit, so
 * later notifications reach no component.
 */
#include "sound/WaveQueuePlayer.h"

#include <cstring>

#include "sound/VirtualBlock.h"
#include "vcl/Exception.h"
#include "winapi/MMSystem.h"
#include "winapi/Resources.h"
#include "winapi/WinUser.h"

// ---- TWaveQueuePlayer ------------------------------------------------------------------

TWaveQueuePlayer::TWaveQueuePlayer(TComponent* AOwner)
    : TComponent(AOwner), FModule(HInstance()), FLink(std::make_shared<TQueuePlayerLink>()) {
  FLink->FOwner = this;
  FQueueThread = TThread::NewFreeOnTerminate<TQueuePlayerThread>(FLink, FModule);
  // Safe to ask now: the worker cannot end before it has been posted anything.
  FThreadID = FQueueThread->ThreadID();
}

TWaveQueuePlayer::~TWaveQueuePlayer() {
  // Notifications still queued find no component and are dropped, on the GUI thread.
  FLink->FOwner = nullptr;
  Post(WQM_QUIT, 0, 0);
}

bool TWaveQueuePlayer::Post(UINT Msg, WPARAM wParam, LPARAM lParam) const {
  return PostThreadMessageA(FThreadID, Msg, wParam, lParam) != FALSE;
}

void TWaveQueuePlayer::Enqueue(const std::string& Name) {
  // The size counts the terminating zero, so "abc" copies 4 bytes and PlaySoundA gets a terminated
  // name.
  const SIZE_T size = Name.size() + 1;
  TVirtualBlock copy = TVirtualBlock::Allocate(size);
  if (!copy) throw Exception("TWaveQueuePlayer::Enqueue: Can't allocate buffer for resource name.");
  std::memcpy(copy.Data(), Name.c_str(), size);
  // The block is released from here only when the post succeeds; otherwise copy frees it on
  // return.
  if (Post(WQM_PLAY_NAME, size, reinterpret_cast<LPARAM>(copy.Data()))) copy.Release();
}

void TWaveQueuePlayer::Enqueue(int Identifier) {
  // Going through DWORD keeps the bits: -1 becomes 0xFFFFFFFF, and the worker keeps 0xFFFF.
  Post(WQM_PLAY_ID, static_cast<WPARAM>(static_cast<DWORD>(Identifier)), 0);
}

void TWaveQueuePlayer::EnqueueNotification() {
  Post(WQM_NOTIFY, 0, 0);
}

void TWaveQueuePlayer::ClearQueue() {
  Post(WQM_CLEAR, 0, 0);
}

void TWaveQueuePlayer::FireOnNotification() {
  if (OnNotification) OnNotification(this);
}

// ---- TQueuePlayerThread ----------------------------------------------------------------

namespace {

// The name copy that a WQM_PLAY_NAME carries, released when this goes.
TVirtualBlock NameCopy(const MSG& Msg) {
  return TVirtualBlock(reinterpret_cast<LPVOID>(Msg.lParam), Msg.wParam);
}

}  // namespace

TQueuePlayerThread::TQueuePlayerThread(std::shared_ptr<TQueuePlayerLink> Link, HMODULE Module)
    : TThread(false), FLink(std::move(Link)), FModule(Module) {
  FLink->FIdle = true;
  FreeOnTerminate = true;
}

TQueuePlayerThread::~TQueuePlayerThread() {
  // Each unplayed name copy goes when its TVirtualBlock leaves the statement.
  for (const MSG& msg : CloseThreadMessageQueue())
    if (msg.message == WQM_PLAY_NAME) TVirtualBlock unplayed = NameCopy(msg);
  FLink->FIdle = true;
}

void TQueuePlayerThread::Execute() {
  MSG msg;
  for (;;) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // Idle is set only while the queue is empty, just before blocking.
      FLink->FIdle = true;
      WaitMessage();
    }
    FLink->FIdle = false;

    // With a clear anywhere in the queue, every message ahead of it, whatever its kind, is removed
    // and dropped, along with the clear itself.
    if (PeekMessageA(&msg, nullptr, WQM_CLEAR, WQM_CLEAR, PM_NOREMOVE)) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WQM_CLEAR) break;
        if (msg.message == WQM_PLAY_NAME) TVirtualBlock dropped = NameCopy(msg);
      }
      continue;
    }

    GetMessageA(&msg, nullptr, 0, 0);
    switch (msg.message) {
      case WQM_QUIT:
        FLink->FIdle = true;
        return;
      case WQM_PLAY_ID:
        PlaySoundA(MAKEINTRESOURCEA(static_cast<WORD>(msg.wParam & 0xFFFF)), FModule, SND_RESOURCE);
        break;
      case WQM_PLAY_NAME: {
        const TVirtualBlock name = NameCopy(msg);
        // Without SND_ASYNC, PlaySoundA returns when the sound ends, and only then is the name
        // released.
        PlaySoundA(name.Data(), FModule, SND_RESOURCE);
        break;
      }
      case WQM_NOTIFY: {
        // Runs on the GUI thread, where the component's destructor also runs: the check and
        // the call cannot be torn apart.
        const std::shared_ptr<TQueuePlayerLink> link = FLink;
        Synchronize([link] {
          if (link->FOwner) link->FOwner->FireOnNotification();
        });
        break;
      }
      default:
        break;
    }
  }
}
