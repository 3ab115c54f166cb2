#include "winapi/SdlAudio.h"

#include "winapi/SoundLibraries.h"

#include <mutex>

bool SdlAudioReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    const TSdlLibrary* sdl = SdlLibrary();
    if (!sdl) return;
    // SDL would otherwise take SIGINT and SIGTERM for itself, and the menu would no longer
    // end when the desktop or a terminal asks it to.
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ready = sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
  });
  return ready;
}

int SdlBufferFrames(int Rate, int Milliseconds) {
  int frames = 64;
  while (frames < 8192 && frames * 1000 < Rate * Milliseconds) frames *= 2;
  return frames;
}
