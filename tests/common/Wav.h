/*
 * Builds the whole file in memory as one string: a 44-byte header, made of a RIFF chunk holding a
 * 16-byte fmt chunk and a data chunk header, then the samples, with every field little-endian.
 */
#pragma once
// Writes RIFF/WAVE files of 16-bit PCM, for tests that play real files.

#include <cstdint>
#include <string>
#include <vector>

inline std::string WavBytes(int SampleRate, int Channels,
                            const std::vector<std::int16_t>& Samples) {
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(Samples.size() * 2);
  out += "RIFF";
  // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
  // header, then the samples.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(Channels));
  u32(static_cast<std::uint32_t>(SampleRate));
  u32(static_cast<std::uint32_t>(SampleRate * Channels * 2));
  u16(static_cast<std::uint16_t>(Channels * 2));
  u16(16);
  out += "data";
  u32(dataBytes);
  for (std::int16_t s : Samples) u16(static_cast<std::uint16_t>(s));
  return out;
}
