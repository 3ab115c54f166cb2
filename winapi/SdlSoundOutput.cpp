// The real sound output: one SDL2 callback device, kept open between sounds (closing one costs
// about three buffer periods) and opened again only when a sound's format differs. A sound is
// handed to the device through a ring of about a quarter of a second; the callback only copies
// from it.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "winapi/Immortal.h"
#include "winapi/SdlAudio.h"
#include "winapi/SoundLibraries.h"
#include "winapi/SoundOutput.h"

namespace {

std::atomic<void (*)()> gStartHook{nullptr};

class TSdlSoundOutput final : public ISoundOutput {
 public:
  bool Play(TPcmSource& Sound) override {
    std::lock_guard lock(FMutex);
    if (!OpenFor(Sound.SampleRate(), Sound.Channels())) return false;

    const std::size_t channels = static_cast<std::size_t>(FChannels);
    std::vector<std::int16_t> chunk(1024 * channels);
    Sdl().LockAudioDevice(FDevice);
    FStarting = true;
    Sdl().UnlockAudioDevice(FDevice);
    for (std::size_t frames; (frames = Sound.Read(chunk.data(), 1024)) > 0;) {
      const std::size_t samples = frames * channels;
      if (!WaitUntilFree(samples)) return Lost();
      Sdl().LockAudioDevice(FDevice);
      for (std::size_t i = 0; i < samples; ++i) FRing[(FWrite + i) % FRing.size()] = chunk[i];
      FWrite += samples;
      Sdl().UnlockAudioDevice(FDevice);
    }
    if (!WaitUntilFree(FRing.size())) return Lost();
    // The last buffer the device pulled is still being heard.
    Sdl().Delay(static_cast<Uint32>(1000 * FBufferFrames / FRate) + 1);
    return true;
  }

 private:
  bool OpenFor(int Rate, int Channels) {
    // A device that its sound server dropped (the server stopped or restarted) stays stopped
    // for good: a new one is opened in its place.
    if (FDevice != 0 && Sdl().GetAudioDeviceStatus(FDevice) == SDL_AUDIO_STOPPED) Close();
    if (FDevice != 0 && Rate == FRate && Channels == FChannels) return true;
    Close();
    if (!SdlAudioReady()) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = Rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(Channels);
    // A device buffer of about 10 ms: short enough that a sound starts at once.
    want.samples = static_cast<Uint16>(SdlBufferFrames(Rate, 10));
    want.callback = &TSdlSoundOutput::Fill;
    want.userdata = this;
    // Sized before the device can call back; a quarter of a second ahead of it, no more.
    FRing.assign(static_cast<std::size_t>(std::max(Rate / 4, 4096) * Channels), 0);
    FRead = FWrite = 0;
    FDevice = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (FDevice == 0) {
      ReportNoSoundDevice();
      return false;
    }
    FRate = Rate;
    FChannels = Channels;
    FBufferFrames = have.samples;
    Sdl().PauseAudioDevice(FDevice, 0);
    return true;
  }

  void Close() {
    if (FDevice == 0) return;
    Sdl().CloseAudioDevice(FDevice);
    FDevice = 0;
  }

  // The device stopped taking samples: the next sound opens another. Always false.
  bool Lost() {
    Close();
    return false;
  }

  // SDL's audio thread, with the device locked: copies what is queued, silence for the rest.
  static void SDLCALL Fill(void* Self, Uint8* Stream, int Length) {
    auto* output = static_cast<TSdlSoundOutput*>(Self);
    auto* out = reinterpret_cast<std::int16_t*>(Stream);
    const std::size_t wanted = static_cast<std::size_t>(Length) / sizeof(std::int16_t);
    const std::size_t n = std::min(wanted, output->FWrite - output->FRead);
    const std::size_t size = output->FRing.size();
    for (std::size_t i = 0; i < n; ++i) out[i] = output->FRing[(output->FRead + i) % size];
    std::memset(out + n, 0, (wanted - n) * sizeof(std::int16_t));
    output->FRead += n;
    if (n > 0 && output->FStarting) {
      output->FStarting = false;
      NoteSoundHeard();
      if (auto hook = gStartHook.load()) hook();
    }
  }

  // Waits while fewer than Samples places are free in the ring; false if the device stops
  // pulling for half a second (a device that no longer plays), so that a caller is never held
  // up for good.
  bool WaitUntilFree(std::size_t Samples) {
    using namespace std::chrono;
    auto pulled = [&] {
      Sdl().LockAudioDevice(FDevice);
      const std::size_t read = FRead;
      Sdl().UnlockAudioDevice(FDevice);
      return read;
    };
    std::size_t read = pulled();
    auto lastMove = steady_clock::now();
    while (FRing.size() - (FWrite - read) < Samples) {
      std::this_thread::sleep_for(milliseconds(1));
      const std::size_t now = pulled();
      if (now != read) {
        read = now;
        lastMove = steady_clock::now();
      } else if (steady_clock::now() - lastMove > milliseconds(500)) {
        Sdl().LockAudioDevice(FDevice);
        FRead = FWrite;
        Sdl().UnlockAudioDevice(FDevice);
        return false;
      }
    }
    return true;
  }

  std::mutex FMutex;  // one sound at a time
  SDL_AudioDeviceID FDevice = 0;
  int FRate = 0;
  int FChannels = 0;
  int FBufferFrames = 0;
  // Samples written and read in all; the ring holds FRing[FRead..FWrite) modulo its size.
  // FRead and FStarting are guarded by the device lock; FWrite is written under it too.
  std::vector<std::int16_t> FRing;
  std::size_t FRead = 0;
  std::size_t FWrite = 0;
  bool FStarting = false;  // the next sample handed on is a sound's first
};

ISoundOutput* gOutput = nullptr;

}  // namespace

ISoundOutput& SoundOutput() {
  // The real output lives as long as the process: a sound may still be playing on a worker
  // when the program ends, so it is never destroyed under it.
  return gOutput ? *gOutput : Immortal<TSdlSoundOutput>();
}

void SetSoundOutput(ISoundOutput* Output) {
  gOutput = Output;
}

void SetSoundStartHook(void (*Hook)()) {
  gStartHook.store(Hook);
}
