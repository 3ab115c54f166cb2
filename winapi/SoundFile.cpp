#include "winapi/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using TSndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

// Sounds outside these bounds are damaged or made to harm; they play as a missing file does.
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000, kMaxRate = 384000;

class TSndfileSource final : public TPcmSource {
 public:
  TSndfileSource(TSndfile File, const SF_INFO& Info) : FFile(std::move(File)), FInfo(Info) {}
  int SampleRate() const override { return FInfo.samplerate; }
  int Channels() const override { return FInfo.channels; }
  std::size_t Read(std::int16_t* Frames, std::size_t MaxFrames) override {
    const sf_count_t got = sf_readf_short(FFile.get(), Frames, static_cast<sf_count_t>(MaxFrames));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }

 private:
  TSndfile FFile;
  SF_INFO FInfo;
};

// 150 ms of 880 Hz, faded in and out, when the desktop has no bell of its own.
class TToneSource final : public TPcmSource {
 public:
  int SampleRate() const override { return kRate; }
  int Channels() const override { return 1; }
  std::size_t Read(std::int16_t* Frames, std::size_t MaxFrames) override {
    std::size_t n = 0;
    for (; n < MaxFrames && FPosition < kLength; ++n, ++FPosition) {
      const double t = static_cast<double>(FPosition) / kRate;
      const double edge = std::min({1.0, FPosition / 220.0, (kLength - FPosition) / 220.0});
      Frames[n] = static_cast<std::int16_t>(8000.0 * edge * std::sin(2 * M_PI * 880.0 * t));
    }
    return n;
  }

 private:
  static constexpr int kRate = 22050;
  static constexpr int kLength = kRate * 150 / 1000;
  int FPosition = 0;
};

}  // namespace

std::unique_ptr<TPcmSource> OpenSoundFile(const std::string& FileName) {
  SF_INFO info{};
  TSndfile file(sf_open(FileName.c_str(), SFM_READ, &info));
  if (!file) return nullptr;
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinRate ||
      info.samplerate > kMaxRate || info.frames <= 0)
    return nullptr;
  return std::make_unique<TSndfileSource>(std::move(file), info);
}

std::unique_ptr<TPcmSource> DefaultSound() {
  for (const char* bell : {"/usr/share/sounds/freedesktop/stereo/bell.oga",
                           "/usr/share/sounds/freedesktop/stereo/complete.oga"})
    if (auto sound = OpenSoundFile(bell)) return sound;
  return std::make_unique<TToneSource>();
}
