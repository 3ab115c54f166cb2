// Finds sounds in a recording: find_sounds RECORDING.raw SOUND.wav... The recording is raw
// 22050 Hz mono 16-bit little-endian, as parec writes it; each sound a two-chunk WAVE file of
// the same format. Each sound must appear, sample for sample, after the one before it. Prints
// where each starts; exit status 1 when one is missing.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::int16_t> Samples(const char* Path, std::size_t Skip) {
  std::ifstream in(Path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples;
  for (std::size_t i = Skip; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8));
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RECORDING.raw SOUND.wav...\n", argv[0]);
    return 2;
  }
  const std::vector<std::int16_t> recording = Samples(argv[1], 0);
  auto from = recording.begin();
  for (int i = 2; i < argc; ++i) {
    const std::vector<std::int16_t> sound = Samples(argv[i], 44);
    if (sound.size() < 64) {
      std::fprintf(stderr, "%s: no samples\n", argv[i]);
      return 2;
    }
    // The middle half of the sound: its very start and end may fall between device buffers.
    const auto first = sound.begin() + static_cast<std::ptrdiff_t>(sound.size() / 4);
    const auto last = first + static_cast<std::ptrdiff_t>(sound.size() / 2);
    const auto found = std::search(from, recording.end(), first, last);
    if (found == recording.end()) {
      std::printf("%s: not heard\n", argv[i]);
      return 1;
    }
    std::printf("%s: heard at %.3f s\n", argv[i], (found - recording.begin()) / 22050.0);
    from = found + (last - first);
  }
  return 0;
}
