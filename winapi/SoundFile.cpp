#include "winapi/SoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "winapi/SoundLibraries.h"

namespace {

struct SndfileCloser {
  void operator()(SNDFILE* f) const { SndfileLibrary()->close(f); }
};
using TSndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

// libsndfile writes the reason a file would not open into one global buffer: opens take
// turns, since several players may open sounds at once. Reading open files needs no turn.
std::mutex gOpening;

// Sounds outside these bounds are damaged or made to harm; they play as a missing file does.
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000, kMaxRate = 384000;

// What libsndfile reads from, through its virtual I/O: bytes in memory, or a file.
class TInput {
 public:
  virtual ~TInput() = default;
  virtual sf_count_t Size() = 0;
  // Reads up to Count bytes at Offset, which lies within the input; the number read.
  virtual sf_count_t ReadAt(sf_count_t Offset, void* Out, sf_count_t Count) = 0;

  bool ReadExactly(sf_count_t Offset, void* Out, sf_count_t Count) {
    return Offset >= 0 && Offset <= Size() - Count && ReadAt(Offset, Out, Count) == Count;
  }

  static SF_VIRTUAL_IO Io() { return {&Length, &Seek, &Read, &Write, &Tell}; }

 private:
  static sf_count_t Length(void* Self) { return static_cast<TInput*>(Self)->Size(); }
  static sf_count_t Seek(sf_count_t Offset, int Whence, void* Self) {
    auto* in = static_cast<TInput*>(Self);
    const sf_count_t size = in->Size();
    const sf_count_t base = Whence == SEEK_CUR ? in->FPosition : Whence == SEEK_END ? size : 0;
    if (Offset < -base || Offset > size - base) return -1;
    in->FPosition = base + Offset;
    return in->FPosition;
  }
  static sf_count_t Read(void* Out, sf_count_t Count, void* Self) {
    auto* in = static_cast<TInput*>(Self);
    const sf_count_t n = std::clamp<sf_count_t>(Count, 0, in->Size() - in->FPosition);
    const sf_count_t got = n > 0 ? in->ReadAt(in->FPosition, Out, n) : 0;
    in->FPosition += got;
    return got;
  }
  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t Tell(void* Self) { return static_cast<TInput*>(Self)->FPosition; }

  sf_count_t FPosition = 0;
};

class TMemoryInput final : public TInput {
 public:
  TMemoryInput(const void* Data, std::size_t Size)
      : FData(static_cast<const unsigned char*>(Data)), FSize(static_cast<sf_count_t>(Size)) {}
  sf_count_t Size() override { return FSize; }
  sf_count_t ReadAt(sf_count_t Offset, void* Out, sf_count_t Count) override {
    std::memcpy(Out, FData + Offset, static_cast<std::size_t>(Count));
    return Count;
  }

 private:
  const unsigned char* FData;
  sf_count_t FSize;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

class TFileInput final : public TInput {
 public:
  explicit TFileInput(std::FILE* File) : FFile(File) {
    if (std::fseek(FFile.get(), 0, SEEK_END) == 0)
      FSize = std::max<long>(0, std::ftell(FFile.get()));
  }
  sf_count_t Size() override { return FSize; }
  sf_count_t ReadAt(sf_count_t Offset, void* Out, sf_count_t Count) override {
    if (std::fseek(FFile.get(), static_cast<long>(Offset), SEEK_SET) != 0) return 0;
    return static_cast<sf_count_t>(
        std::fread(Out, 1, static_cast<std::size_t>(Count), FFile.get()));
  }

 private:
  std::unique_ptr<std::FILE, FileCloser> FFile;
  sf_count_t FSize = 0;
};

std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Chunks of a RIFF/WAVE file from Offset up to End, each inside it, the "data" chunk too: a
// file cut off in its samples counts as damaged. libsndfile can spend hours on a chunk whose
// size runs past the end of the file.
bool ChunksFit(TInput& In, sf_count_t Offset, sf_count_t End, bool TopLevel) {
  for (int chunks = 0; Offset + 8 <= End; ++chunks) {
    unsigned char header[8];
    if (chunks > 10000 || !In.ReadExactly(Offset, header, 8)) return false;
    const sf_count_t length = Le32(header + 4);
    if (Offset + 8 + length > End) return false;
    if (TopLevel && std::memcmp(header, "LIST", 4) == 0 &&
        !ChunksFit(In, Offset + 12, Offset + 8 + length, false))
      return false;
    Offset += 8 + length + (length & 1);
  }
  return true;
}

// Only the kinds of sound file the program offers reach libsndfile: WAV (with chunks that
// fit), FLAC, Ogg and MP3.
bool Recognised(TInput& In) {
  unsigned char head[12] = {};
  if (!In.ReadExactly(0, head, std::min<sf_count_t>(12, In.Size())) || In.Size() < 4) return false;
  if (In.Size() >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
    return ChunksFit(In, 12, In.Size(), true);
  return std::memcmp(head, "fLaC", 4) == 0 || std::memcmp(head, "OggS", 4) == 0 ||
         std::memcmp(head, "ID3", 3) == 0 || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0);
}

class TSndfileSource final : public TPcmSource {
 public:
  TSndfileSource(TSndfile File, const SF_INFO& Info, std::unique_ptr<TInput> Input)
      : FInput(std::move(Input)), FFile(std::move(File)), FInfo(Info) {}
  int SampleRate() const override { return FInfo.samplerate; }
  int Channels() const override { return FInfo.channels; }
  std::size_t Read(std::int16_t* Frames, std::size_t MaxFrames) override {
    const sf_count_t got =
        SndfileLibrary()->readf_short(FFile.get(), Frames, static_cast<sf_count_t>(MaxFrames));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }

 private:
  std::unique_ptr<TInput> FInput;  // read by FFile, so destroyed after it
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

std::unique_ptr<TPcmSource> Open(std::unique_ptr<TInput> Input) {
  const TSndfileLibrary* sndfile = SndfileLibrary();
  if (!sndfile || !Recognised(*Input)) return nullptr;
  SF_VIRTUAL_IO io = TInput::Io();
  SF_INFO info{};
  std::unique_lock turn(gOpening);
  TSndfile file(sndfile->open_virtual(&io, SFM_READ, &info, Input.get()));
  turn.unlock();
  if (!file || !Playable(info)) return nullptr;
  return std::make_unique<TSndfileSource>(std::move(file), info, std::move(Input));
}

}  // namespace

std::unique_ptr<TPcmSource> OpenSoundFile(const std::string& FileName) {
  // A regular file only, as the menu file is read: opening a pipe would wait for a writer,
  // and a device would never end. Without O_NONBLOCK the open itself would wait.
  const int fd = open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status {};
  std::FILE* file = nullptr;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !(file = fdopen(fd, "rb"))) {
    close(fd);
    return nullptr;
  }
  return Open(std::make_unique<TFileInput>(file));
}

std::unique_ptr<TPcmSource> OpenSoundMemory(const void* Data, std::size_t Size) {
  if (Data == nullptr || Size == 0) return nullptr;
  return Open(std::make_unique<TMemoryInput>(Data, Size));
}

std::unique_ptr<TPcmSource> DefaultSound() {
  for (const char* bell : {"/usr/share/sounds/freedesktop/stereo/bell.oga",
                           "/usr/share/sounds/freedesktop/stereo/complete.oga"})
    if (auto sound = OpenSoundFile(bell)) return sound;
  return std::make_unique<TToneSource>();
}
