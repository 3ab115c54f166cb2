#include "vcl/Files.h"
#include "winapi/MMSystem.h"
#include "winapi/Resources.h"
#include "winapi/SoundFile.h"

namespace {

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
