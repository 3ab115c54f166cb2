#pragma once
// TMemoryWavePlayer: streams PCM blocks from memory to the wave output device through two
// alternating buffers, on its worker thread TPlayerThread, which thread messages drive; it
// asks the client for the next block by firing OnNeedData on the GUI thread.

#include <atomic>
#include <memory>

#include "vcl/Classes.h"
#include "vcl/Thread.h"
#include "winapi/MMSystem.h"
#include "winapi/Windows.h"

class TPlayerThread;
class TMemoryWavePlayer;

// The worker's thread messages.
constexpr UINT MWM_QUIT = 0x0800;         // leave the loop
constexpr UINT MWM_ADD_BUFFER = 0x0801;   // wParam: size of the block; lParam: its address
constexpr UINT MWM_BUFFER_DONE = 0x0802;  // wParam: the finished WAVEHDR (from waveOutProc)
constexpr UINT MWM_NEED_DATA = 0x0803;    // fire OnNeedData

// What the component and its worker share. It lives as long as either does, because the
// worker frees itself when it ends and the component's destructor does not wait for it.
struct TMemoryPlayerLink {
  // The published properties: written on the GUI thread, read by the worker when it opens
  // the device, without a lock.
  std::atomic<int> Bits{16};
  std::atomic<int> SampleRate{44100};
  std::atomic<bool> Stereo{true};
  // GUI thread only: the component, or null once its destructor has run.
  TMemoryWavePlayer* FOwner = nullptr;
};

// All operations are for the GUI thread; none blocks.
class TMemoryWavePlayer : public TComponent {
 public:
  explicit TMemoryWavePlayer(TComponent* AOwner);
  // Posts MWM_QUIT and returns at once: the worker hands on what was queued ahead of it,
  // asks for no more data, then stops the device and frees itself.
  ~TMemoryWavePlayer() override;

  // Queues a copy of Size bytes at Data; the caller's memory is free again on return. Raises
  // Exception when the copy cannot be made, or Size is 0 or less.
  void AddBuffer(const void* Data, int Size);

  TNotifyEvent OnNeedData;
  // The format of the device, read when the first block opens it; later changes do nothing
  // to an open device.
  int SampleRate() const { return FLink->SampleRate; }
  void SetSampleRate(int Value) { FLink->SampleRate = Value; }
  int Bits() const { return FLink->Bits; }
  void SetBits(int Value) { FLink->Bits = Value; }
  bool Stereo() const { return FLink->Stereo; }
  void SetStereo(bool Value) { FLink->Stereo = Value; }

  // Calls OnNeedData with this component as sender, if assigned. The worker calls it through
  // Synchronize.
  void FireOnNeedData();

 private:
  // Names the worker; never used to reach it, since it frees itself whenever it ends.
  TPlayerThread* FPlayerThread = nullptr;
  std::shared_ptr<TMemoryPlayerLink> FLink;
  DWORD FThreadID = 0;  // the worker's, for posting
};

// The wave format that the properties give (Bits, SampleRate, Stereo as they are now).
WAVEFORMATEX WaveFormatOf(const TMemoryPlayerLink& Properties);

class TPlayerThread final : public TThread {
 public:
  // Starts at once and frees itself when it ends (FreeOnTerminate); its queue exists when
  // the constructor returns. Made with TThread::NewFreeOnTerminate.
  explicit TPlayerThread(std::shared_ptr<TMemoryPlayerLink> Link);
  // On the worker thread once Execute has ended: stops and closes the device, then releases
  // every block it still holds or that is still queued, and refuses later posts.
  ~TPlayerThread() override;

 protected:
  void Execute() override;

 private:
  // Hands one block to the device; false, and the block untouched, when two are there.
  bool AddBuffer(LPSTR Data, DWORD Size);
  // Opens the device if it is closed; raises Exception when it will not open.
  void WaveOutHandleNeeded();
  void WaveOutHandleFree();
  void FireOnNeedData();
  // The device's callback, on the audio thread: posts WOM_DONE to the worker, nothing else
  // (PostThreadMessageA: two short mutex holds, a deque push that may allocate, a notify).
  static void waveOutProc(HWAVEOUT hwo, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                          DWORD_PTR dwParam2);

  int FQueuedCount = 0;
  const std::shared_ptr<TMemoryPlayerLink> FLink;  // the format and FOwner
  HWAVEOUT FWaveOut = nullptr;
  WAVEHDR FHeaders[2] = {};
  int FNextHeader = 0;
};
