#include "winapi/SdlAudio.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "winapi/SoundLibraries.h"

namespace {

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA, which SDL falls back on when there is no sound server, writes a screenful of its own
// errors to the terminal when it finds no sound card either, at every sound. Its errors are
// not the user's business: ReportNoSoundDevice says in one line what matters.
void QuietSoundLibraries() {
  // Kept loaded, with SDL's own use of it, so that the handler stays.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using THandler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(THandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&SilentAlsaError);
}

}  // namespace

bool SdlAudioReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    const TSdlLibrary* sdl = SdlLibrary();
    if (!sdl) return;
    QuietSoundLibraries();
    // SDL would otherwise take SIGINT and SIGTERM for itself, and the menu would no longer
    // end when the desktop or a terminal asks it to.
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ready = sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!ready) ReportNoSoundDevice();
  });
  return ready;
}

namespace {
std::atomic<bool> gHeard{false};
}  // namespace

void ReportNoSoundDevice() {
  static std::atomic<bool> reported{false};
  if (gHeard.load(std::memory_order_relaxed)) return;
  if (!reported.exchange(true))
    std::fprintf(stderr, "Lumacrest: no sound server or sound device; sounds stay silent\n");
}

void NoteSoundHeard() {
  gHeard.store(true, std::memory_order_relaxed);
}

int SdlBufferFrames(int Rate, int Milliseconds) {
  int frames = 64;
  while (frames < 8192 && frames * 1000 < Rate * Milliseconds) frames *= 2;
  return frames;
}
