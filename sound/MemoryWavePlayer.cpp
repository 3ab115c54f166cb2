#include "sound/MemoryWavePlayer.h"

#include <cstdint>
#include <cstring>

#include "sound/VirtualBlock.h"
#include "vcl/Exception.h"
#include "winapi/WinUser.h"

// ---- TMemoryWavePlayer -----------------------------------------------------------------

TMemoryWavePlayer::TMemoryWavePlayer(TComponent* AOwner)
    : TComponent(AOwner), FLink(std::make_shared<TMemoryPlayerLink>()) {
  FLink->FOwner = this;
  FPlayerThread = TThread::NewFreeOnTerminate<TPlayerThread>(FLink);
  // Safe to ask now: the worker cannot end before it has been posted anything.
  FThreadID = FPlayerThread->ThreadID();
}

TMemoryWavePlayer::~TMemoryWavePlayer() {
  // Requests for data still queued find no component and are dropped, on the GUI thread.
  FLink->FOwner = nullptr;
  PostThreadMessageA(FThreadID, MWM_QUIT, 0, 0);
}

void TMemoryWavePlayer::AddBuffer(const void* Data, int Size) {
  // A negative size becomes an impossible one, which VirtualAlloc refuses like 0.
  TVirtualBlock copy =
      TVirtualBlock::Allocate(static_cast<SIZE_T>(static_cast<std::intptr_t>(Size)));
  if (!copy) throw Exception("TMemoryWavePlayer::AddBuffer: Can't allocate sound buffer");
  std::memcpy(copy.Data(), Data, copy.Size());
  // Refused only when the worker has ended; the copy is then released here.
  if (PostThreadMessageA(FThreadID, MWM_ADD_BUFFER, copy.Size(),
                         reinterpret_cast<LPARAM>(copy.Data())))
    copy.Release();
}

void TMemoryWavePlayer::FireOnNeedData() {
  if (OnNeedData) OnNeedData(this);
}

WAVEFORMATEX WaveFormatOf(const TMemoryPlayerLink& Properties) {
  const int bits = Properties.Bits;
  const int rate = Properties.SampleRate;
  const int channels = Properties.Stereo ? 2 : 1;
  // A 32-bit signed product, wrapping as the original arithmetic does, then divided with
  // truncation toward zero.
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(channels) *
                                                 static_cast<std::uint32_t>(rate) *
                                                 static_cast<std::uint32_t>(bits));
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.nAvgBytesPerSec = static_cast<DWORD>(product / 8);
  format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  format.wBitsPerSample = static_cast<WORD>(bits);
  format.cbSize = 0;
  return format;
}

// ---- TPlayerThread ---------------------------------------------------------------------

namespace {

// The block that a finished header carried, released when this goes.
TVirtualBlock FinishedBlock(const MSG& Msg) {
  const auto* header = reinterpret_cast<const WAVEHDR*>(Msg.wParam);
  return TVirtualBlock(header->lpData, header->dwBufferLength);
}

TVirtualBlock AddedBlock(const MSG& Msg) {
  return TVirtualBlock(reinterpret_cast<LPVOID>(Msg.lParam), Msg.wParam);
}

}  // namespace

TPlayerThread::TPlayerThread(std::shared_ptr<TMemoryPlayerLink> Link)
    : TThread(false), FLink(std::move(Link)) {
  FreeOnTerminate = true;
  FQueuedCount = 0;
}

TPlayerThread::~TPlayerThread() {
  // The reset reports every buffer still at the device to this thread's queue; the queue
  // then holds every block not yet released.
  WaveOutHandleFree();
  for (const MSG& msg : CloseThreadMessageQueue()) {
    if (msg.message == MWM_BUFFER_DONE) TVirtualBlock finished = FinishedBlock(msg);
    if (msg.message == MWM_ADD_BUFFER) TVirtualBlock unplayed = AddedBlock(msg);
  }
}

void TPlayerThread::Execute() {
  MSG msg;
  for (;;) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
    GetMessageA(&msg, nullptr, 0, 0);
    switch (msg.message) {
      case MWM_QUIT:
        return;
      case MWM_ADD_BUFFER: {
        // Released here if the device refuses it or will not open.
        TVirtualBlock block = AddedBlock(msg);
        if (AddBuffer(block.Data(), static_cast<DWORD>(block.Size()))) block.Release();
        break;
      }
      case MWM_NEED_DATA:
        FireOnNeedData();
        break;
      case MWM_BUFFER_DONE: {
        // Released once this step ends, however it ends.
        const TVirtualBlock finished = FinishedBlock(msg);
        FireOnNeedData();
        FNextHeader = static_cast<int>(reinterpret_cast<const WAVEHDR*>(msg.wParam)->dwUser);
        --FQueuedCount;
        break;
      }
      default:
        break;
    }
  }
}

bool TPlayerThread::AddBuffer(LPSTR Data, DWORD Size) {
  if (FQueuedCount >= 2) return false;
  WaveOutHandleNeeded();
  WAVEHDR& header = FHeaders[FNextHeader];
  header = WAVEHDR{};
  header.lpData = Data;
  header.dwBufferLength = Size;
  header.dwUser = static_cast<DWORD_PTR>(FNextHeader);
  waveOutPrepareHeader(FWaveOut, &header, sizeof(WAVEHDR));
  waveOutWrite(FWaveOut, &header, sizeof(WAVEHDR));
  FNextHeader = 1 - FNextHeader;
  if (++FQueuedCount < 2) PostThreadMessageA(ThreadID(), MWM_NEED_DATA, 0, 0);
  return true;
}

void TPlayerThread::WaveOutHandleNeeded() {
  if (FWaveOut) return;
  const WAVEFORMATEX format = WaveFormatOf(*FLink);
  if (waveOutOpen(&FWaveOut, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(&waveOutProc),
                  ThreadID(), CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
    FWaveOut = nullptr;
    throw Exception("TPlayerThread: Can't open wave out device");
  }
}

void TPlayerThread::WaveOutHandleFree() {
  if (!FWaveOut) return;
  waveOutReset(FWaveOut);
  waveOutClose(FWaveOut);
  FWaveOut = nullptr;
}

void TPlayerThread::FireOnNeedData() {
  // Runs on the GUI thread, where the component's destructor also runs: the check and the
  // call cannot be torn apart.
  const std::shared_ptr<TMemoryPlayerLink> link = FLink;
  Synchronize([link] {
    if (link->FOwner) link->FOwner->FireOnNeedData();
  });
}

void TPlayerThread::waveOutProc(HWAVEOUT, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                                DWORD_PTR dwParam2) {
  if (uMsg == WOM_DONE)
    PostThreadMessageA(static_cast<DWORD>(dwInstance), MWM_BUFFER_DONE, dwParam1,
                       static_cast<LPARAM>(dwParam2));
}
