#pragma once
// Every sample of a PCM source, read to its end.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "winapi/SoundOutput.h"

inline std::vector<std::int16_t> AllSamples(TPcmSource& Sound) {
  std::vector<std::int16_t> out, chunk(1024 * static_cast<std::size_t>(Sound.Channels()));
  for (std::size_t n; (n = Sound.Read(chunk.data(), 1024)) > 0;)
    out.insert(out.end(), chunk.begin(),
               chunk.begin() + static_cast<std::ptrdiff_t>(n * Sound.Channels()));
  return out;
}
