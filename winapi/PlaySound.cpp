#include "winapi/MMSystem.h"
#include "winapi/SoundFile.h"
#include "vcl/Files.h"

BOOL PlaySoundA(LPCSTR pszSound, HMODULE, DWORD fdwSound) {
  if (pszSound == nullptr || *pszSound == '\0') return FALSE;
  if (!(fdwSound & SND_FILENAME)) return FALSE;
  std::unique_ptr<TPcmSource> sound = OpenSoundFile(LocalPath(pszSound));
  if (!sound) {
    if (fdwSound & SND_NODEFAULT) return FALSE;
    sound = DefaultSound();
  }
  return SoundOutput().Play(*sound) ? TRUE : FALSE;
}
