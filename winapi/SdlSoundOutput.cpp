// The real sound output: one SDL2 audio device, kept open between sounds (closing one costs
// about three buffer periods) and opened again only when a sound's format differs.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "winapi/SdlAudio.h"
#include "winapi/SoundOutput.h"

namespace {

class TSdlSoundOutput final : public ISoundOutput {
 public:
  bool Play(TPcmSource& Sound) override {
    std::lock_guard lock(FMutex);
    if (!OpenFor(Sound.SampleRate(), Sound.Channels())) return false;

    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(FChannels);
    const Uint32 bytesPerSecond = static_cast<Uint32>(FRate * frameBytes);
    // Keep about a quarter of a second queued ahead of the device, no more.
    const Uint32 ahead = std::max<Uint32>(bytesPerSecond / 4, 4096);
    std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(FChannels));
    SDL_PauseAudioDevice(FDevice, 0);
    for (std::size_t frames; (frames = Sound.Read(chunk.data(), 4096)) > 0;) {
      if (!WaitUntilQueuedAtMost(ahead)) return false;
      SDL_QueueAudio(FDevice, chunk.data(), static_cast<Uint32>(frames * frameBytes));
    }
    if (!WaitUntilQueuedAtMost(0)) return false;
    // The last buffer the device pulled is still being heard.
    SDL_Delay(static_cast<Uint32>(1000 * FBufferFrames / FRate) + 1);
    return true;
  }

 private:
  bool OpenFor(int Rate, int Channels) {
    if (FDevice != 0 && Rate == FRate && Channels == FChannels) return true;
    if (FDevice != 0) {
      SDL_CloseAudioDevice(FDevice);
      FDevice = 0;
    }
    if (!SdlAudioReady()) return false;
    // A device buffer of about 10 ms: short enough that a sound starts at once.
    const Uint16 samples = static_cast<Uint16>(SdlBufferFrames(Rate, 10));
    SDL_AudioSpec want{}, have{};
    want.freq = Rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(Channels);
    want.samples = samples;
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (FDevice == 0) return false;
    FRate = Rate;
    FChannels = Channels;
    FBufferFrames = have.samples;
    return true;
  }

  // Waits while more than Bytes are queued; false if the queue stops moving for half a
  // second (a device that no longer plays), so that a caller is never held up for good.
  bool WaitUntilQueuedAtMost(Uint32 Bytes) {
    using namespace std::chrono;
    Uint32 queued = SDL_GetQueuedAudioSize(FDevice);
    auto lastMove = steady_clock::now();
    while (queued > Bytes) {
      std::this_thread::sleep_for(milliseconds(1));
      const Uint32 now = SDL_GetQueuedAudioSize(FDevice);
      if (now != queued) {
        queued = now;
        lastMove = steady_clock::now();
      } else if (steady_clock::now() - lastMove > milliseconds(500)) {
        SDL_ClearQueuedAudio(FDevice);
        return false;
      }
    }
    return true;
  }

  std::mutex FMutex;
  SDL_AudioDeviceID FDevice = 0;
  int FRate = 0;
  int FChannels = 0;
  int FBufferFrames = 0;
};

// The real output lives as long as the process: a sound may still be playing on a worker
// when the program ends, so it is never destroyed under it.
TSdlSoundOutput& RealOutput() {
  alignas(TSdlSoundOutput) static unsigned char storage[sizeof(TSdlSoundOutput)];
  static TSdlSoundOutput* output = ::new (storage) TSdlSoundOutput();
  return *output;
}

ISoundOutput* gOutput = nullptr;

}  // namespace

ISoundOutput& SoundOutput() { return gOutput ? *gOutput : RealOutput(); }

void SetSoundOutput(ISoundOutput* Output) { gOutput = Output; }
