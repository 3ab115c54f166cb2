// The embedded resource table and PlaySoundA with SND_RESOURCE: lookups by name and number,
// the four button sounds as built, and damaged sounds falling back to the default sound.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Embedded.h"
#include "common/PacedOutput.h"
#include "common/PcmSamples.h"
#include "common/RecordingOutput.h"
#include "common/TempFolder.h"
#include "common/Wav.h"
#include "winapi/MMSystem.h"
#include "winapi/Resources.h"
#include "winapi/SoundFile.h"

namespace {

using TResources = TScopedResources;

const unsigned char kA[] = {1}, kB[] = {2, 2}, kC[] = {3, 3, 3};

TEST(Resources, AreFoundByTypeAndNameWithoutRegardToCaseOrByNumber) {
  TResources resources({{"WAVE", "START_GLOW", 0, kA, 1},
                        {"RCDATA", "TFMAIN", 0, kB, 2},
                        {"BITMAP", nullptr, 7, kC, 3}});
  struct TCase {
    LPCSTR Name, Type;
    HMODULE Module;
    const unsigned char* Found;
  };
  static char otherModule;
  const TCase cases[] = {
      {"start_glow", "WAVE", nullptr, kA},
      {"Start_Glow", "wave", HInstance(), kA},
      {"START_GLOW", "RCDATA", nullptr, nullptr},
      {"START_GLO", "WAVE", nullptr, nullptr},
      {"tfmain", RT_RCDATA, nullptr, kB},
      {MAKEINTRESOURCEA(7), RT_BITMAP, nullptr, kC},
      {MAKEINTRESOURCEA(7), "BITMAP", nullptr, kC},
      {MAKEINTRESOURCEA(8), RT_BITMAP, nullptr, nullptr},
      {MAKEINTRESOURCEA(0), RT_BITMAP, nullptr, nullptr},
      {"start_glow", "WAVE", &otherModule, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(IS_INTRESOURCE(c.Name) ? std::to_string(reinterpret_cast<std::uintptr_t>(c.Name))
                                        : std::string(c.Name));
    const HRSRC found = FindResourceA(c.Module, c.Name, c.Type);
    EXPECT_EQ(static_cast<const void*>(LockResource(LoadResource(nullptr, found))), c.Found);
  }
  EXPECT_EQ(SizeofResource(nullptr, FindResourceA(nullptr, "TFMAIN", RT_RCDATA)), 2u);
}

TEST(Resources, TheButtonSoundsAreEmbeddedAsBuilt) {
  struct TCase {
    const char* Name;
    std::size_t Samples;
  };
  for (const TCase& c : {TCase{"START_GLOW", 1445}, TCase{"START_UNGLOW", 4017},
                         TCase{"START_PRESS", 1332}, TCase{"START_UNPRESS", 1859}}) {
    SCOPED_TRACE(c.Name);
    const HRSRC found = FindResourceA(nullptr, c.Name, "WAVE");
    ASSERT_NE(found, nullptr) << "missing";
    const std::size_t size = SizeofResource(nullptr, found);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_EQ(size, 44 + 2 * c.Samples);
    EXPECT_EQ(std::string(bytes, 4), "RIFF");
    EXPECT_EQ(std::string(bytes + 36, 4), "data") << "more than the two chunks";
    auto sound = OpenSoundMemory(bytes, size);
    ASSERT_NE(sound, nullptr) << "the decoder cannot read it";
    EXPECT_EQ(sound->SampleRate(), 22050);
    EXPECT_EQ(sound->Channels(), 1);
    const std::vector<std::int16_t> samples = AllSamples(*sound);
    EXPECT_EQ(samples.size(), c.Samples);
    // Not silence: every one of them is heard.
    int loud = 0;
    for (std::int16_t s : samples) loud += s > 4000 || s < -4000;
    EXPECT_GT(loud, 20);
  }
}

TEST(PlaySoundResource, APlayableSoundPlaysAndAnythingElseGivesTheDefaultSound) {
  const std::string good = WavBytes(22050, 1, std::vector<std::int16_t>(300, 1234));
  std::string unknownFormat = good;
  unknownFormat[20] = 0x34;  // format tag 0x1234
  unknownFormat[21] = 0x12;
  std::string hugeClaim = good;  // a data chunk that claims 2 GB
  const std::uint32_t claim = 0x7FFFFFF0;
  std::memcpy(&hugeClaim[40], &claim, 4);
  const std::string tooLong =
      WavBytes(1000, 1, std::vector<std::int16_t>(1000 * MAX_SOUND_SECONDS + 1, 5));
  const std::string noSamples = WavBytes(22050, 1, {});
  const std::string zeroRate = WavBytes(0, 1, std::vector<std::int16_t>(300, 1234));
  const std::string truncated = good.substr(0, 30);
  const std::string garbage(500, 'x');
  // A LIST chunk whose size runs past the end: libsndfile 1.2 would parse it for hours.
  std::string listOverrun = good.substr(0, 36) + "LIST" + std::string(4, '\xff') + "INFOISRT";
  const std::string flac = "fLaC" + std::string(60, '\0');
  const std::string aiff = "FORM" + std::string(4, '\0') + "AIFF" + std::string(60, '\0');
  // The bytes stay where they are for the table's lifetime.
  auto entry = [](const char* Name, const std::string& Bytes) {
    return TResource{"WAVE", Name, 0, reinterpret_cast<const unsigned char*>(Bytes.data()),
                     Bytes.size()};
  };
  TResources resources(
      {entry("GOOD", good), entry("UNKNOWN_FORMAT", unknownFormat), entry("HUGE_CLAIM", hugeClaim),
       entry("TOO_LONG", tooLong), entry("NO_SAMPLES", noSamples), entry("ZERO_RATE", zeroRate),
       entry("TRUNCATED", truncated), entry("GARBAGE", garbage), entry("LIST_OVERRUN", listOverrun),
       entry("BAD_FLAC", flac), entry("AIFF", aiff), TResource{"WAVE", "EMPTY", 0, nullptr, 0}});
  const std::vector<std::int16_t> bell = AllSamples(*DefaultSound());
  const std::vector<std::int16_t> played(300, 1234);

  struct TCase {
    const char* Name;
    bool Plays;  // as itself; else the default sound
  };
  // A data chunk that claims more than the file holds is as damaged as any other chunk that
  // runs past the end.
  const TCase cases[] = {{"good", true},       {"HUGE_CLAIM", false}, {"UNKNOWN_FORMAT", false},
                         {"TOO_LONG", false},  {"NO_SAMPLES", false}, {"ZERO_RATE", false},
                         {"TRUNCATED", false}, {"GARBAGE", false},    {"EMPTY", false},
                         {"NO_SUCH", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecordingOutput output;
    EXPECT_TRUE(PlaySoundA(c.Name, nullptr, SND_RESOURCE));
    ASSERT_EQ(output.Plays().size(), 1u);
    EXPECT_EQ(output.Plays()[0].Samples, c.Plays ? played : bell);
    // With SND_NODEFAULT, only a playable sound plays.
    EXPECT_EQ(PlaySoundA(c.Name, nullptr, SND_RESOURCE | SND_NODEFAULT) != FALSE, c.Plays);
    EXPECT_EQ(output.Plays().size(), c.Plays ? 2u : 1u);
  }
}

TEST(PlaySoundResource, ANullSoundOrAnEmptyNamePlaysNothing) {
  TRecordingOutput output;
  EXPECT_FALSE(PlaySoundA(nullptr, nullptr, SND_RESOURCE));
  EXPECT_FALSE(PlaySoundA(MAKEINTRESOURCEA(0), nullptr, SND_RESOURCE));
  EXPECT_FALSE(PlaySoundA("", nullptr, SND_RESOURCE));
  EXPECT_TRUE(output.Plays().empty());
}

}  // namespace

namespace {

// Welcome sounds come from files, read through the same checks as the embedded sounds.
TEST(SoundFiles, DamagedFilesAreRefusedWithoutHangingAndGoodOnesPlay) {
  TTempFolder folder;
  const std::string good = WavBytes(22050, 1, std::vector<std::int16_t>(300, 1234));
  struct TCase {
    const char* Name;
    std::string Bytes;
    bool Opens;
  };
  const TCase cases[] = {
      {"good.wav", good, true},
      {"empty.wav", "", false},
      {"cut-off.wav", good.substr(0, good.size() - 10), false},
      {"list-overrun.wav", good.substr(0, 36) + "LIST" + std::string(4, '\xff') + "INFOISRT",
       false},
      {"text.wav", "Dit is geen geluid.\n", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto sound = OpenSoundFile(folder.Write(c.Name, c.Bytes));
    EXPECT_EQ(sound != nullptr, c.Opens);
    if (sound) {
      EXPECT_EQ(AllSamples(*sound), std::vector<std::int16_t>(300, 1234));
    }
  }
  EXPECT_EQ(OpenSoundFile((folder.Path() / "missing.wav").string()), nullptr);
  // Only regular files: a pipe would wait for a writer, a device never end.
  ASSERT_EQ(mkfifo((folder.Path() / "pipe.wav").c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Path() / "folder.wav");
  for (std::string name :
       {(folder.Path() / "pipe.wav").string(), (folder.Path() / "folder.wav").string(),
        std::string("/dev/zero"), std::string("/dev/urandom")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OpenSoundFile(name), nullptr);
  }
}

// The welcome sound's wait: it ends with the sound, or at its limit while the sound plays on.
TEST(PlaySoundWait, EndsWithTheSoundOrAtItsLimit) {
  using Clock = std::chrono::steady_clock;
  TTempFolder folder;
  const std::vector<std::int16_t> samples(2205, 1234);  // 100 ms
  const std::string wav = folder.Write("welkom.wav", WavBytes(22050, 1, samples));
  TPacedOutput output;

  EXPECT_TRUE(PlaySoundWaitA(wav.c_str(), nullptr, SND_FILENAME, 20000));
  ASSERT_EQ(output.Plays().size(), 1u) << "returned before the sound had ended";
  EXPECT_EQ(output.Plays()[0].Samples, samples);

  // A sound longer than the wait: the call returns at the limit, and the sound plays on whole.
  output.Hold();
  const auto start = Clock::now();
  EXPECT_FALSE(PlaySoundWaitA(wav.c_str(), nullptr, SND_FILENAME, 300));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_TRUE(output.WaitForStarts(2));
  EXPECT_EQ(output.Plays().size(), 1u);
  output.Release();
  ASSERT_TRUE(output.WaitForPlays(2));
  EXPECT_EQ(output.Plays()[1].Samples, samples);

  // A pipe named as the sound: no wait for a writer, the default sound in its place.
  const std::string pipe = (folder.Path() / "pipe.wav").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(PlaySoundWaitA(pipe.c_str(), nullptr, SND_FILENAME, 20000));
  ASSERT_EQ(output.Plays().size(), 3u);
  EXPECT_EQ(output.Plays()[2].Samples, AllSamples(*DefaultSound()));
}

}  // namespace
