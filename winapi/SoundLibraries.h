#pragma once
// SDL2 and libsndfile, opened with dlopen when sound is first needed rather than linked: with
// the sound servers and codecs they bring along, they would cost every start some milliseconds
// before the window shows. Where one is missing, the program stays silent and runs on.

#include <SDL.h>
#include <sndfile.h>

// The functions of SDL2 the outputs use.
struct TSdlLibrary {
  decltype(&::SDL_SetHint) SetHint;
  decltype(&::SDL_InitSubSystem) InitSubSystem;
  decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&::SDL_GetAudioDeviceStatus) GetAudioDeviceStatus;
  decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&::SDL_LockAudioDevice) LockAudioDevice;
  decltype(&::SDL_UnlockAudioDevice) UnlockAudioDevice;
  decltype(&::SDL_Delay) Delay;
};

// The functions of libsndfile the decoder uses.
struct TSndfileLibrary {
  decltype(&::sf_open_virtual) open_virtual;
  decltype(&::sf_readf_short) readf_short;
  decltype(&::sf_close) close;
};

// The library, loaded on the first call (thread-safe); null when it cannot be loaded whole.
const TSdlLibrary* SdlLibrary();
const TSndfileLibrary* SndfileLibrary();

// SdlLibrary(), for code that runs only once SdlAudioReady() has said yes.
inline const TSdlLibrary& Sdl() {
  return *SdlLibrary();
}
