// Writes the four button sounds of the window, 22050 Hz mono 16-bit PCM, each a RIFF/WAVE file
// with exactly a 16-byte "fmt " chunk and a "data" chunk. The same files every run: the noise
// comes from a fixed-seed generator of our own. Usage: make_button_sounds OUT_DIR

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

// Numerical Recipes' 32-bit linear congruential generator: portable, unlike the library's
// distributions.
class TNoise {
 public:
  double Next() {
    FState = FState * 1664525u + 1013904223u;
    return static_cast<double>(FState) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t FState = 0x4C756D61;
};

double Sine(double Hz, int i) {
  return std::sin(2 * M_PI * Hz * i / kRate);
}

// Fades the first and last Edge samples so that no sound starts or ends with a step.
void Edges(std::vector<double>& s, int Edge) {
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < Edge && i < n; ++i) {
    s[i] *= static_cast<double>(i) / Edge;
    s[n - 1 - i] *= static_cast<double>(i) / Edge;
  }
}

// Scales to Peak (1.0 is full level) and rounds to 16 bits.
std::vector<std::int16_t> ToPcm(const std::vector<double>& s, double Peak) {
  double max = 0;
  for (double v : s) max = std::max(max, std::abs(v));
  std::vector<std::int16_t> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<std::int16_t>(
        std::lround(std::clamp(32767.0 * Peak * s[i] / max, -32767.0, 32767.0)));
  return out;
}

// START_GLOW: a short tone burst of about 600 Hz.
std::vector<std::int16_t> Glow() {
  std::vector<double> s(1445);
  for (int i = 0; i < 1445; ++i) {
    const double t = static_cast<double>(i) / 1445;
    s[i] = std::sin(M_PI * t) * (Sine(600, i) + 0.15 * Sine(1200, i));
  }
  Edges(s, 44);
  return ToPcm(s, 0.5);
}

// START_UNGLOW: a low swell that grows louder towards its end.
std::vector<std::int16_t> Unglow() {
  std::vector<double> s(4017);
  for (int i = 0; i < 4017; ++i) {
    const double t = static_cast<double>(i) / 4017;
    const double swell = std::pow(t, 2.5);
    // A pitch that rises from 110 Hz to 150 Hz.
    const double phase = 2 * M_PI * (110 * i + 20.0 * i * i / 4017) / kRate;
    s[i] = swell * (std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
  }
  Edges(s, 66);
  return ToPcm(s, 0.7);
}

// START_PRESS: a sharp, high, noisy click at full level.
std::vector<std::int16_t> Press() {
  TNoise noise;
  std::vector<double> s(1332);
  double previous = 0;
  for (int i = 0; i < 1332; ++i) {
    const double white = noise.Next();
    const double high = white - previous;  // first difference: the noise's highs
    previous = white;
    s[i] = std::exp(-i / 180.0) * (0.7 * high + 0.5 * Sine(4200, i));
  }
  Edges(s, 8);
  return ToPcm(s, 1.0);
}

// START_UNPRESS: a noisy click, lower in pitch than the press click.
std::vector<std::int16_t> Unpress() {
  TNoise noise;
  std::vector<double> s(1859);
  double low = 0;
  for (int i = 0; i < 1859; ++i) {
    low += 0.25 * (noise.Next() - low);  // one-pole low pass: the noise's lows
    s[i] = std::exp(-i / 300.0) * (1.2 * low + 0.4 * Sine(1300, i));
  }
  Edges(s, 8);
  return ToPcm(s, 0.85);
}

bool Write(const std::string& Path, const std::vector<std::int16_t>& Samples) {
  std::ofstream out(Path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  const std::uint32_t bytes = static_cast<std::uint32_t>(Samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);  // bytes per second
  u16(2);          // block align
  u16(16);         // bits per sample
  out.write("data", 4);
  u32(bytes);
  for (std::int16_t v : Samples) u16(static_cast<std::uint16_t>(v));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = Write(dir + "/start_glow.wav", Glow());
  ok = Write(dir + "/start_unglow.wav", Unglow()) && ok;
  ok = Write(dir + "/start_press.wav", Press()) && ok;
  ok = Write(dir + "/start_unpress.wav", Unpress()) && ok;
  return ok ? 0 : 1;
}
