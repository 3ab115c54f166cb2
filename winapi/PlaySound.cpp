/*
 * Plays sounds synchronously: PlaySoundA opens the named WAVE resource or sound file as a PCM
 * source, falls back on the default sound unless told not to, and hands it to the shared
 * SoundOutput. PlaySoundWaitA runs PlaySoundA on a detached thread and waits on a shared flag for
 * at most the given time.
 */
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "winapi/LocalPath.h"
#include "winapi/MMSystem.h"
#include "winapi/Resources.h"
#include "winapi/SoundFile.h"

namespace {

// Null when the module holds no WAVE resource of that name or number; otherwise its bytes and size
// go to OpenSoundMemory.
std::unique_ptr<TPcmSource> OpenResource(LPCSTR Name, HMODULE Module) {
  const HRSRC resource = FindResourceA(Module, Name, "WAVE");
  if (!resource) return nullptr;
  return OpenSoundMemory(LockResource(LoadResource(Module, resource)),
                         SizeofResource(Module, resource));
}

}  // namespace

BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
  if (pszSound == nullptr) return FALSE;
  std::unique_ptr<TPcmSource> sound;
  // Every bit of SND_RESOURCE is required, so a flag word holding only some of them does not count
  // as a resource.
  if ((fdwSound & SND_RESOURCE) == SND_RESOURCE) {
    if (!IS_INTRESOURCE(pszSound) && *pszSound == '\0') return FALSE;
    sound = OpenResource(pszSound, hmod);
  } else if (fdwSound & SND_FILENAME) {
    if (*pszSound == '\0') return FALSE;
    sound = OpenSoundFile(LocalPath(pszSound));
  } else {
    return FALSE;
  }
  if (!sound) {
    if (fdwSound & SND_NODEFAULT) return FALSE;
    sound = DefaultSound();
  }
  return SoundOutput().Play(*sound) ? TRUE : FALSE;
}

BOOL PlaySoundWaitA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound, DWORD MaxWaitMs) {
  struct TPlaying {
    std::mutex Mutex;
    std::condition_variable Ended;
    bool Done = false;
  };
  // Shared with the detached thread, so the flag and its mutex outlive this call when the wait
  // times out first.
  const auto playing = std::make_shared<TPlaying>();
  // The thread keeps its own copy of a name; a resource number travels as the pointer itself.
  const bool byNumber = (fdwSound & SND_RESOURCE) == SND_RESOURCE && IS_INTRESOURCE(pszSound);
  std::string name = pszSound && !byNumber ? pszSound : "";
  std::thread([playing, name = std::move(name), pszSound, byNumber, hmod, fdwSound] {
    PlaySoundA(byNumber || !pszSound ? pszSound : name.c_str(), hmod, fdwSound);
    std::lock_guard lock(playing->Mutex);
    playing->Done = true;
    playing->Ended.notify_all();
  }).detach();
  std::unique_lock lock(playing->Mutex);
  // FALSE on timeout; the thread later sets Done on a TPlaying that only it still holds.
  return playing->Ended.wait_for(lock, std::chrono::milliseconds(MaxWaitMs),
                                 [&] { return playing->Done; })
             ? TRUE
             : FALSE;
}
