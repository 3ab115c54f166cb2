// The sound decoder as the embedded resources and welcome sounds use it: any bytes are read
// from memory as a sound file, played out in pieces, without a crash, a hang or a leak; what
// it accepts is within the bounds it promises.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "winapi/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  auto sound = OpenSoundMemory(Data, Size);
  if (!sound) return 0;
  if (sound->Channels() < 1 || sound->Channels() > 8 || sound->SampleRate() < 1000)
    __builtin_trap();
  std::vector<std::int16_t> frames(512 * static_cast<std::size_t>(sound->Channels()));
  // Enough to reach the end of any input this size, bounded so that a file claiming hours
  // of samples stays quick.
  for (int piece = 0; piece < 2048; ++piece) {
    const std::size_t n = sound->Read(frames.data(), 512);
    if (n > 512) __builtin_trap();
    if (n == 0) break;
  }
  return 0;
}
