// What reaches the device: the queued embedded sounds exactly, in order, with only silence
// between them; a stream fed through TMemoryWavePlayer as the concatenation of its blocks,
// with no gap, no repeat and no reordering.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/Pump.h"
#include "common/TempFolder.h"
#include "common/TestSounds.h"
#include "common/Wav.h"
#include "sound/MemoryWavePlayer.h"
#include "sound/WaveQueuePlayer.h"
#include "winapi/MMSystem.h"

namespace {

std::vector<std::int16_t> ReadSamples(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return samples;
}

bool Silent(std::vector<std::int16_t>::const_iterator From,
            std::vector<std::int16_t>::const_iterator To) {
  return std::all_of(From, To, [](std::int16_t s) { return s == 0; });
}

TEST(DiskOutput, TheQueuedSoundsReachTheDeviceExactlyAndInOrder) {
  TTempFolder folder;
  const std::string file = (folder.Path() / "queue.raw").string();
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  const int threadsBefore = TThread::Living();
  const std::vector<std::string> queued = {"START_PRESS", "START_GLOW", "START_UNPRESS",
                                           "START_UNGLOW", "START_GLOW"};
  {
    auto player = New<TWaveQueuePlayer>(nullptr);
    bool done = false;
    player->OnNotification = [&](TObject*) { done = true; };
    for (const std::string& name : queued) player->Enqueue(name);
    player->EnqueueNotification();
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  ASSERT_TRUE(PumpUntil([&] { return TThread::Living() == threadsBefore; }));

  // The device stays open, writing silence, through a buffered file: once that has grown by
  // more than a file buffer, every sample of the sounds is in it.
  const auto size = [&] {
    return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
  };
  const auto played = size();
  ASSERT_TRUE(PumpUntil([&] { return size() > played + 16384; }));
  const std::vector<std::int16_t> heard = ReadSamples(file);
  auto at = heard.cbegin();
  for (const std::string& name : queued) {
    SCOPED_TRACE(name);
    const std::vector<std::int16_t> sound = TTestSounds::EmbeddedSamples(name);
    ASSERT_FALSE(sound.empty());
    const auto found = std::search(at, heard.cend(), sound.begin(), sound.end());
    ASSERT_NE(found, heard.cend()) << "not heard whole, or not after the sound before it";
    EXPECT_TRUE(Silent(at, found)) << "something else was heard before it";
    at = found + static_cast<std::ptrdiff_t>(sound.size());
  }
  EXPECT_TRUE(Silent(at, heard.cend()));
}

TEST(DiskOutput, AStreamComesOutAsItsBlocksBackToBack) {
  TTempFolder folder;
  const std::string file = (folder.Path() / "stream.raw").string();
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  const int threadsBefore = TThread::Living();

  // 20 ms blocks of 44.1 kHz stereo; every sample differs from its neighbours and is never 0,
  // so a gap, a repeat or a swap shows.
  constexpr int kBlocks = 40, kFrames = 882;
  std::vector<std::int16_t> stream(static_cast<std::size_t>(kBlocks) * kFrames * 2);
  for (std::size_t i = 0; i < stream.size(); ++i)
    stream[i] = static_cast<std::int16_t>(1 + i % 30000);
  {
    auto player = New<TMemoryWavePlayer>(nullptr);
    int added = 0, requests = 0;
    auto addNext = [&] {
      const std::int16_t* block = stream.data() + static_cast<std::ptrdiff_t>(added) * kFrames * 2;
      player->AddBuffer(block, kFrames * 4);
      ++added;
    };
    player->OnNeedData = [&](TObject*) {
      ++requests;
      if (added < kBlocks) addNext();
    };
    addNext();
    // One request after the first write, then one for every finished buffer.
    ASSERT_TRUE(PumpUntil([&] { return requests == 1 + kBlocks; }));
  }
  ASSERT_TRUE(PumpUntil([&] { return TThread::Living() == threadsBefore; }));

  const std::vector<std::int16_t> heard = ReadSamples(file);
  const auto first =
      std::find_if(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; });
  ASSERT_GE(heard.end() - first, static_cast<std::ptrdiff_t>(stream.size()));
  EXPECT_TRUE(std::equal(stream.begin(), stream.end(), first));
  EXPECT_TRUE(Silent(first + static_cast<std::ptrdiff_t>(stream.size()), heard.cend()));
}

// A device that cannot be opened for a while after a sound was heard (the sound server
// restarting) is no reason to tell the user that sounds stay silent: they come back.
TEST(DiskOutput, ADeviceGoneAfterASoundWasHeardIsNotReportedMissing) {
  TTempFolder folder;
  const std::vector<std::int16_t> tone(4410, 1000);
  const std::string mono = folder.Write("mono.wav", WavBytes(22050, 1, tone));
  const std::string stereo = folder.Write("stereo.wav", WavBytes(44100, 2, tone));
  const std::string heard = (folder.Path() / "heard.raw").string();
  setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
  ASSERT_EQ(PlaySoundA(mono.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT), TRUE);

  // Another format opens the device anew, where it cannot be now.
  const std::string gone = (folder.Path() / "gone" / "heard.raw").string();
  setenv("SDL_DISKAUDIOFILE", gone.c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(PlaySoundA(stereo.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT), FALSE);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("sounds stay silent"), std::string::npos) << said;

  const std::string again = (folder.Path() / "again.raw").string();
  setenv("SDL_DISKAUDIOFILE", again.c_str(), 1);
  EXPECT_EQ(PlaySoundA(stereo.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT), TRUE);
  EXPECT_TRUE(std::filesystem::exists(again)) << "the device did not come back";
}

}  // namespace
