// Finds sounds in a recording: find_sounds RECORDING.raw SOUND.wav... The recording is raw
// 22050 Hz mono 16-bit little-endian, as parec writes it; each sound a two-chunk WAVE file of
// the same format. Each sound must appear after the one before it: at least nine in ten of
// its pieces of 16 samples, sample for sample, in order, within its length and half a second
// of the first piece found. A device that falls behind for a moment puts a gap anywhere in a
// sound, which costs only the short piece it falls in; 16 loud samples in a row still never
// match by chance. Quiet pieces, which silence would
// match, are left out. Prints where each starts; exit status 1 when one is missing.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::size_t kPiece = 16;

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
    int pieces = 0, found = 0;
    auto start = recording.end();
    const auto window = static_cast<std::ptrdiff_t>(sound.size()) + 22050 / 2;
    for (std::size_t k = 0; k + kPiece <= sound.size(); k += kPiece) {
      const auto first = sound.begin() + static_cast<std::ptrdiff_t>(k);
      const auto last = first + kPiece;
      if (std::all_of(first, last, [](std::int16_t s) { return std::abs(s) < 256; })) continue;
      ++pieces;
      // Once the sound's start is found, its other pieces lie within its length of it (and
      // a moment for a device falling behind): a piece lost there must not be taken from a
      // later playing of the same sound, which would skip the sounds heard in between.
      const auto end = start == recording.end() || recording.end() - start <= window
                           ? recording.end()
                           : start + window;
      const auto at = std::search(from, end, first, last);
      if (at == end) continue;
      ++found;
      if (start == recording.end()) start = at;
      from = at + kPiece;
    }
    if (pieces == 0 || found * 10 < pieces * 9) {
      std::printf("%s: not heard (%d of %d pieces)\n", argv[i], found, pieces);
      return 1;
    }
    std::printf("%s: heard at %.3f s\n", argv[i], (start - recording.begin()) / 22050.0);
  }
  return 0;
}
