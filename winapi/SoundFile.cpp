#include "winapi/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using TSndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

// libsndfile writes the reason a file would not open into one global buffer: opens take
// turns, since several players may open sounds at once. Reading open files needs no turn.
std::mutex gOpening;

// Sounds outside these bounds are damaged or made to harm; they play as a missing file does.
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000, kMaxRate = 384000;

// Bytes in memory, read through libsndfile's virtual I/O.
struct TMemoryFile {
  const unsigned char* Data;
  sf_count_t Size;
  sf_count_t Position = 0;

  static sf_count_t Length(void* Self) { return static_cast<TMemoryFile*>(Self)->Size; }
  static sf_count_t Seek(sf_count_t Offset, int Whence, void* Self) {
    auto* f = static_cast<TMemoryFile*>(Self);
    const sf_count_t base = Whence == SEEK_CUR ? f->Position : Whence == SEEK_END ? f->Size : 0;
    if (Offset < -base || Offset > f->Size - base) return -1;
    f->Position = base + Offset;
    return f->Position;
  }
  static sf_count_t Read(void* Out, sf_count_t Count, void* Self) {
    auto* f = static_cast<TMemoryFile*>(Self);
    const sf_count_t n = std::clamp<sf_count_t>(Count, 0, f->Size - f->Position);
    std::memcpy(Out, f->Data + f->Position, static_cast<std::size_t>(n));
    f->Position += n;
    return n;
  }
  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t Tell(void* Self) { return static_cast<TMemoryFile*>(Self)->Position; }
};

class TSndfileSource final : public TPcmSource {
 public:
  TSndfileSource(TSndfile File, const SF_INFO& Info, std::unique_ptr<TMemoryFile> Memory = nullptr)
      : FMemory(std::move(Memory)), FFile(std::move(File)), FInfo(Info) {}
  int SampleRate() const override { return FInfo.samplerate; }
  int Channels() const override { return FInfo.channels; }
  std::size_t Read(std::int16_t* Frames, std::size_t MaxFrames) override {
    const sf_count_t got = sf_readf_short(FFile.get(), Frames, static_cast<sf_count_t>(MaxFrames));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }

 private:
  std::unique_ptr<TMemoryFile> FMemory;  // read by FFile, so destroyed after it
  TSndfile FFile;
  SF_INFO FInfo;
};

bool Playable(const SF_INFO& Info) {
  return Info.channels >= 1 && Info.channels <= kMaxChannels && Info.samplerate >= kMinRate &&
         Info.samplerate <= kMaxRate && Info.frames > 0 &&
         Info.frames <= static_cast<sf_count_t>(Info.samplerate) * MAX_SOUND_SECONDS;
}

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
  std::unique_lock turn(gOpening);
  TSndfile file(sf_open(FileName.c_str(), SFM_READ, &info));
  turn.unlock();
  if (!file || !Playable(info)) return nullptr;
  return std::make_unique<TSndfileSource>(std::move(file), info);
}

std::unique_ptr<TPcmSource> OpenSoundMemory(const void* Data, std::size_t Size) {
  if (Data == nullptr || Size == 0) return nullptr;
  auto memory = std::make_unique<TMemoryFile>(
      TMemoryFile{static_cast<const unsigned char*>(Data), static_cast<sf_count_t>(Size)});
  SF_VIRTUAL_IO io{&TMemoryFile::Length, &TMemoryFile::Seek, &TMemoryFile::Read,
                   &TMemoryFile::Write, &TMemoryFile::Tell};
  SF_INFO info{};
  std::unique_lock turn(gOpening);
  TSndfile file(sf_open_virtual(&io, SFM_READ, &info, memory.get()));
  turn.unlock();
  if (!file || !Playable(info)) return nullptr;
  return std::make_unique<TSndfileSource>(std::move(file), info, std::move(memory));
}

std::unique_ptr<TPcmSource> DefaultSound() {
  for (const char* bell : {"/usr/share/sounds/freedesktop/stereo/bell.oga",
                           "/usr/share/sounds/freedesktop/stereo/complete.oga"})
    if (auto sound = OpenSoundFile(bell)) return sound;
  return std::make_unique<TToneSource>();
}
