// The real waveOut device: an SDL2 callback device that drains the written buffers in order.
// Its callback copies and reports, and makes no call into SDL. The report runs the client's
// waveOutProc on SDL's audio thread; the players' one posts a thread message, which takes the
// registry's and the queue's mutex for a few instructions each, may grow the queue's deque and
// signals a condition variable. Those locks are held only to add, find or take a message, so the
// audio thread never waits for a client's work, only for another post or take.

#include <algorithm>
#include <cstring>

#include "winapi/Immortal.h"
#include "winapi/SdlAudio.h"
#include "winapi/SoundLibraries.h"
#include "winapi/WaveOutDevice.h"

namespace {

class TSdlWaveOutDevice final : public IWaveOutDevice {
 public:
  explicit TSdlWaveOutDevice(TWaveDone Done) : FDone(std::move(Done)) {}
  TSdlWaveOutDevice(const TSdlWaveOutDevice&) = delete;
  TSdlWaveOutDevice& operator=(const TSdlWaveOutDevice&) = delete;
  ~TSdlWaveOutDevice() override {
    if (FDevice != 0) Sdl().CloseAudioDevice(FDevice);
  }

  bool Open(const WAVEFORMATEX& Format) {
    SDL_AudioSpec want{}, have{};
    want.freq = static_cast<int>(Format.nSamplesPerSec);
    want.format = Format.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(Format.nChannels);
    // About 5 ms: a buffer is reported done soon after it has been handed on, which leaves
    // the client most of the next buffer's time to answer.
    want.samples = static_cast<Uint16>(SdlBufferFrames(want.freq, 5));
    want.callback = &TSdlWaveOutDevice::Fill;
    want.userdata = this;
    // No format changes allowed: SDL converts when the hardware differs.
    FDevice = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (FDevice == 0) return false;
    FSilence = have.silence;
    Sdl().PauseAudioDevice(FDevice, 0);
    return true;
  }

  void Write(WAVEHDR* Header) override {
    Header->lpNext = nullptr;
    Sdl().LockAudioDevice(FDevice);
    if (FTail)
      FTail->lpNext = Header;
    else
      FHead = Header;
    FTail = Header;
    Sdl().UnlockAudioDevice(FDevice);
  }

  void Reset() override {
    Sdl().LockAudioDevice(FDevice);
    WAVEHDR* pending = FHead;
    FHead = FTail = nullptr;
    FOffset = 0;
    Sdl().UnlockAudioDevice(FDevice);
    while (pending) {
      WAVEHDR* next = pending->lpNext;
      FDone(pending);
      pending = next;
    }
  }

 private:
  // SDL's audio thread, with the device locked.
  static void SDLCALL Fill(void* Self, Uint8* Stream, int Length) {
    auto* device = static_cast<TSdlWaveOutDevice*>(Self);
    while (Length > 0) {
      WAVEHDR* header = device->FHead;
      if (!header) {
        std::memset(Stream, device->FSilence, static_cast<std::size_t>(Length));
        return;
      }
      const DWORD left = header->dwBufferLength - device->FOffset;
      const DWORD n = std::min<DWORD>(left, static_cast<DWORD>(Length));
      std::memcpy(Stream, header->lpData + device->FOffset, n);
      Stream += n;
      Length -= static_cast<int>(n);
      device->FOffset += n;
      if (device->FOffset == header->dwBufferLength) {
        // Done with it before reporting: from the report on, the header is its owner's again.
        device->FHead = header->lpNext;
        if (!device->FHead) device->FTail = nullptr;
        device->FOffset = 0;
        device->FDone(header);
      }
    }
  }

  TWaveDone FDone;
  SDL_AudioDeviceID FDevice = 0;
  Uint8 FSilence = 0;
  // The written buffers not yet reported, linked through lpNext; guarded by the device lock.
  WAVEHDR* FHead = nullptr;
  WAVEHDR* FTail = nullptr;
  DWORD FOffset = 0;  // bytes of FHead already handed on
};

class TSdlWaveOutDriver final : public IWaveOutDriver {
 public:
  std::unique_ptr<IWaveOutDevice> Open(const WAVEFORMATEX& Format, TWaveDone Done) override {
    if (!Acceptable(Format) || !SdlAudioReady()) return nullptr;
    auto device = std::make_unique<TSdlWaveOutDevice>(std::move(Done));
    if (!device->Open(Format)) return nullptr;
    return device;
  }

 private:
  // PCM of 8 or 16 bits whose sizes agree with each other, as Windows asks of PCM.
  static bool Acceptable(const WAVEFORMATEX& F) {
    if (F.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (F.nChannels < 1 || F.nChannels > 8) return false;
    if (F.wBitsPerSample != 8 && F.wBitsPerSample != 16) return false;
    if (F.nSamplesPerSec < 1000 || F.nSamplesPerSec > 384000) return false;
    return F.nBlockAlign == F.nChannels * F.wBitsPerSample / 8 &&
           F.nAvgBytesPerSec == F.nSamplesPerSec * F.nBlockAlign;
  }
};

IWaveOutDriver* gDriver = nullptr;

}  // namespace

IWaveOutDriver& WaveOutDriver() {
  // Lives as long as the process, like the devices that a worker may still close at exit.
  return gDriver ? *gDriver : Immortal<TSdlWaveOutDriver>();
}

void SetWaveOutDriver(IWaveOutDriver* Driver) {
  gDriver = Driver;
}
