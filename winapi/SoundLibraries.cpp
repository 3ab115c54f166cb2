#include "winapi/SoundLibraries.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

// Resolves every function of Api from the library; false when one is missing.
template <class Api, std::size_t N>
bool Resolve(void* Library, Api& Functions, const char* const (&Names)[N]) {
  static_assert(sizeof(Api) == N * sizeof(void*));
  void** slots = reinterpret_cast<void**>(&Functions);
  for (std::size_t i = 0; i < N; ++i) {
    slots[i] = dlsym(Library, Names[i]);
    if (slots[i] == nullptr) return false;
  }
  return true;
}

template <class Api, std::size_t N>
const Api* Load(const char* SoName, const char* const (&Names)[N]) {
  // Kept open for the life of the process: a sound may still play while it ends.
  void* library = dlopen(SoName, RTLD_NOW | RTLD_LOCAL);
  static Api functions;
  if (library && Resolve(library, functions, Names)) return &functions;
  std::fprintf(stderr, "Lumacrest: %s could not be loaded (%s); sounds stay silent\n", SoName,
               library ? "a function is missing" : dlerror());
  return nullptr;
}

}  // namespace

const TSdlLibrary* SdlLibrary() {
  static const TSdlLibrary* library =
      Load<TSdlLibrary>("libSDL2-2.0.so.0",
                        {"SDL_SetHint", "SDL_InitSubSystem", "SDL_OpenAudioDevice",
                         "SDL_CloseAudioDevice", "SDL_GetAudioDeviceStatus", "SDL_PauseAudioDevice",
                         "SDL_LockAudioDevice", "SDL_UnlockAudioDevice", "SDL_Delay"});
  return library;
}

const TSndfileLibrary* SndfileLibrary() {
  static const TSndfileLibrary* library =
      Load<TSndfileLibrary>("libsndfile.so.1", {"sf_open_virtual", "sf_readf_short", "sf_close"});
  return library;
}
