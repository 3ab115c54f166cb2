// Writes the sample CD's welcome sound: a soft rising chime of three notes, 1.2 seconds,
// 22050 Hz mono 16-bit PCM. Usage: make_welcome_sound OUT.wav

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

// Synthesizes three notes that start 0.15 s apart, each a sine with a softer octave overtone under
// a quick attack and an exponential decay. It then sums them, fades out the final 0.1 s, scales
// the result to 16-bit and writes it after a 44-byte WAV header. Returns 2 on wrong arguments and
// 1 if writing fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.wav\n", argv[0]);
    return 2;
  }
  constexpr int kRate = 22050;
  constexpr double kNotes[] = {523.25, 659.25, 783.99};  // C5, E5, G5
  // 22050 * 12 / 10 = 26460 samples.
  const int length = kRate * 12 / 10;
  std::vector<double> mix(length, 0.0);
  for (int n = 0; n < 3; ++n) {
    // Notes start at samples 0, 3307 and 6615; the integer division truncates 3307.5.
    const int start = n * kRate * 15 / 100;
    for (int i = start; i < length; ++i) {
      const double t = static_cast<double>(i - start) / kRate;
      // Rises to full level after 5 ms (t * 200 = 1), then decays.
      const double envelope = std::min(1.0, t * 200.0) * std::exp(-3.5 * t);
      mix[i] += envelope *
                (std::sin(2 * M_PI * kNotes[n] * t) + 0.3 * std::sin(4 * M_PI * kNotes[n] * t));
    }
  }
  std::vector<std::int16_t> samples(length);
  for (int i = 0; i < length; ++i) {
    const double fade = std::min(1.0, (length - i) / 2205.0);
    // Each note peaks near 1.3, so three sum to at most 3.9; 3.9 * 6000 = 23400 stays below 32767.
    samples[i] = static_cast<std::int16_t>(std::lround(6000.0 * fade * mix[i]));
  }

  std::ofstream out(argv[1], std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts everything after this field: 36 header bytes plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is PCM, followed by a channel count of 1.
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
  return out ? 0 : 1;
}
