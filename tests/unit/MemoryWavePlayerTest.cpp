// TMemoryWavePlayer against a device whose buffers finish when the test says: the wave format
// table, the double-buffer protocol and its refusal, OnNeedData counts, device failure,
// destruction during playback.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FakeWaveOut.h"
#include "common/Pump.h"
#include "common/ReportedExceptions.h"
#include "sound/MemoryWavePlayer.h"
#include "vcl/Exception.h"
#include "winapi/WinBase.h"

namespace {

TEST(WaveFormatOf, FollowsThePropertiesAsTabled) {
  struct TCase {
    bool Stereo;
    int Bits, Rate;
    WORD Channels;
    DWORD BytesPerSecond;
    WORD BlockAlign;
  };
  const TCase cases[] = {
      {true, 16, 44100, 2, 176400, 4},
      {false, 8, 11025, 1, 11025, 1},
      // Bytes per second come from the properties, not from the block alignment.
      {false, 12, 8000, 1, 12000, 1},
      {true, 0, 22050, 2, 0, 0},
      {false, 7, 44100, 1, 38587, 0},
      // The 32-bit signed product wraps, and divides with truncation toward zero.
      {true, 16, 1 << 26, 2, static_cast<DWORD>(-(1 << 28)), 4},
      {false, -3, 3, 1, static_cast<DWORD>(-1), 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Stereo << " " << c.Bits << " " << c.Rate);
    TMemoryPlayerLink properties;
    properties.Stereo = c.Stereo;
    properties.Bits = c.Bits;
    properties.SampleRate = c.Rate;
    const WAVEFORMATEX f = WaveFormatOf(properties);
    EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f.nChannels, c.Channels);
    EXPECT_EQ(f.nSamplesPerSec, static_cast<DWORD>(c.Rate));
    EXPECT_EQ(f.nAvgBytesPerSec, c.BytesPerSecond);
    EXPECT_EQ(f.nBlockAlign, c.BlockAlign);
    EXPECT_EQ(f.wBitsPerSample, static_cast<WORD>(c.Bits));
    EXPECT_EQ(f.cbSize, 0);
  }
}

class MemoryWavePlayerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Player.reset();
    EXPECT_TRUE(PumpUntil([&] { return TThread::Living() == FThreadsBefore; }));
    EXPECT_EQ(VirtualAllocatedBlocks(), FBlocksBefore);
  }

  // Each block's bytes say which it is.
  static std::string Block(int N) { return std::string(64 + N, static_cast<char>('A' + N)); }
  void Add(int N) {
    const std::string b = Block(N);
    Player->AddBuffer(b.data(), static_cast<int>(b.size()));
  }
  // Waits, running synchronised calls, until the device holds Count buffers written in all.
  bool WaitWritten(std::size_t Count) {
    return PumpUntil(
        [&] { return Device.Holds([&](auto& d) { return d.FWritten.size() >= Count; }); });
  }
  bool WaitPending(std::size_t Count) {
    return PumpUntil(
        [&] { return Device.Holds([&](auto& d) { return d.FPendingCount() == Count; }); });
  }

  const int FThreadsBefore = TThread::Living();
  const std::int64_t FBlocksBefore = VirtualAllocatedBlocks();
  TFakeWaveOut Device;
  TOwned<TMemoryWavePlayer> Player = New<TMemoryWavePlayer>(nullptr);
  std::vector<std::string> Reported;
  TReportedExceptions FReporter{Reported};
};

TEST_F(MemoryWavePlayerTest, OpensTheDeviceOnTheFirstBlockWithTheDefaultFormat) {
  EXPECT_TRUE(Device.FFormats.empty());
  Add(0);
  ASSERT_TRUE(WaitWritten(1));
  ASSERT_EQ(Device.FFormats.size(), 1u);
  const WAVEFORMATEX& f = Device.FFormats[0];
  EXPECT_EQ(f.nChannels, 2);
  EXPECT_EQ(f.nSamplesPerSec, 44100u);
  EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
  EXPECT_EQ(f.nBlockAlign, 4);
  EXPECT_EQ(f.wBitsPerSample, 16);
}

TEST_F(MemoryWavePlayerTest, AClientThatAnswersEachRequestKeepsTwoBuffersAtTheDevice) {
  int requests = 0;
  int next = 1;
  Player->OnNeedData = [&](TObject* Sender) {
    EXPECT_EQ(Sender, Player.get());
    EXPECT_TRUE(IsMainThread());
    ++requests;
    if (next < 6) Add(next++);
  };
  Add(0);
  // The first write asks once; the second block, added from that request, queues behind.
  ASSERT_TRUE(WaitPending(2));
  EXPECT_EQ(requests, 1);
  for (int finished = 1; finished <= 6; ++finished) {
    ASSERT_TRUE(Device.Finish());
    // Every finished buffer asks once more, before it is counted off.
    ASSERT_TRUE(PumpUntil([&] { return requests == 1 + finished; }));
    ASSERT_TRUE(WaitPending(finished < 5 ? 2u : 6u - finished));
  }
  std::vector<std::string> expected;
  for (int n = 0; n < 6; ++n) expected.push_back(Block(n));
  EXPECT_EQ(Device.FWritten, expected);
  EXPECT_EQ(Device.FMostPending, 2u);
  EXPECT_EQ(Device.FFormats.size(), 1u);
  EXPECT_EQ(Device.FCloses, 0) << "the device stays open while the component lives";
}

TEST_F(MemoryWavePlayerTest, AThirdBlockWhileTwoAreAtTheDeviceIsRefused) {
  int requests = 0;
  Player->OnNeedData = [&](TObject*) {
    if (++requests == 1) Add(2);
  };
  Add(0);
  Add(1);
  ASSERT_TRUE(PumpUntil([&] { return requests == 1; }));
  // The third block was posted before the first buffer finishes, so the worker meets it
  // while two buffers are at the device.
  ASSERT_TRUE(WaitPending(2));
  ASSERT_TRUE(Device.Finish());
  ASSERT_TRUE(PumpUntil([&] { return requests == 2; }));
  ASSERT_TRUE(WaitPending(1));
  EXPECT_EQ(Device.FWritten, (std::vector<std::string>{Block(0), Block(1)}));
}

TEST_F(MemoryWavePlayerTest, WithoutAHandlerBlocksPlayAsAddedAndNothingAsksForMore) {
  Add(0);
  ASSERT_TRUE(WaitPending(1));
  ASSERT_TRUE(Device.Finish());
  Add(1);
  ASSERT_TRUE(WaitWritten(2));
  ASSERT_TRUE(Device.Finish());
  ASSERT_TRUE(WaitPending(0));
  EXPECT_EQ(Device.FWritten, (std::vector<std::string>{Block(0), Block(1)}));
  EXPECT_EQ(Device.FCloses, 0) << "the device stays open while the component lives";
  Player.reset();
  ASSERT_TRUE(PumpUntil([&] { return TThread::Living() == FThreadsBefore; }));
  EXPECT_EQ(Device.FCloses, 1);
}

TEST_F(MemoryWavePlayerTest, AStarvedDeviceStartsAgainWithoutReopeningAndAsksAsTheFirstBlockDid) {
  int requests = 0;
  Player->OnNeedData = [&](TObject*) { ++requests; };
  Add(0);
  ASSERT_TRUE(PumpUntil([&] { return requests == 1; }));
  ASSERT_TRUE(Device.Finish());
  ASSERT_TRUE(PumpUntil([&] { return requests == 2; }));
  // Starved and silent; a format change does nothing to the open device.
  Player->SetSampleRate(22050);
  Player->SetStereo(false);
  Add(1);
  ASSERT_TRUE(PumpUntil([&] { return requests == 3; }));
  EXPECT_EQ(Device.FWritten, (std::vector<std::string>{Block(0), Block(1)}));
  ASSERT_EQ(Device.FFormats.size(), 1u);
  EXPECT_EQ(Device.FFormats[0].nSamplesPerSec, 44100u);
  EXPECT_EQ(Device.FFormats[0].nChannels, 2);
}

TEST_F(MemoryWavePlayerTest, AddBufferRefusesEmptyAndNegativeSizes) {
  const char data[4] = {};
  for (int size : {0, -1, -176400}) {
    SCOPED_TRACE(size);
    try {
      Player->AddBuffer(data, size);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "TMemoryWavePlayer::AddBuffer: Can't allocate sound buffer");
    }
  }
  EXPECT_EQ(VirtualAllocatedBlocks(), FBlocksBefore);
  EXPECT_TRUE(Device.FFormats.empty()) << "something reached the worker";
}

TEST_F(MemoryWavePlayerTest, ADeviceThatWillNotOpenEndsTheWorkerAndIsReportedOnce) {
  Device.Refuse = true;
  Add(0);
  Add(1);
  ASSERT_TRUE(PumpUntil([&] { return TThread::Living() == FThreadsBefore; }));
  ASSERT_TRUE(PumpUntil([&] { return !Reported.empty(); }));
  EXPECT_EQ(Reported, (std::vector<std::string>{"TPlayerThread: Can't open wave out device"}));
  // The component outlives its worker: adding does nothing, and releases its copy.
  Add(2);
  EXPECT_EQ(Device.FFormats.size(), 1u);
  EXPECT_EQ(VirtualAllocatedBlocks(), FBlocksBefore);
}

TEST_F(MemoryWavePlayerTest, AHandlerThatRaisesEndsTheWorkerAndStopsTheDevice) {
  Player->OnNeedData = [](TObject*) { throw Exception("TTest: no more data"); };
  Add(0);
  ASSERT_TRUE(PumpUntil([&] { return TThread::Living() == FThreadsBefore && !Reported.empty(); }));
  EXPECT_EQ(Reported, (std::vector<std::string>{"TTest: no more data"}));
  EXPECT_EQ(Device.FResets, 1);
  EXPECT_EQ(Device.FCloses, 1);
  EXPECT_EQ(VirtualAllocatedBlocks(), FBlocksBefore);
}

TEST_F(MemoryWavePlayerTest, DestroyingDuringPlaybackStopsTheDeviceWithoutAskingForMore) {
  int requests = 0;
  Player->OnNeedData = [&](TObject*) { ++requests; };
  Add(0);
  Add(1);
  ASSERT_TRUE(PumpUntil([&] { return requests == 1; }));
  ASSERT_TRUE(WaitPending(2));
  ASSERT_TRUE(Device.Finish());  // its request is queued when the component goes
  Player.reset();
  ASSERT_TRUE(PumpUntil([&] { return TThread::Living() == FThreadsBefore; }));
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(Device.FResets, 1);
  EXPECT_EQ(Device.FCloses, 1);
}

}  // namespace

namespace {

// Through the real device (SDL's dummy driver in the test run).
TEST(MemoryWavePlayerOnTheRealDevice, FormatsItRefusesEndTheWorkerWithItsError) {
  struct TCase {
    int Rate, Bits;
    bool Stereo;
  };
  for (const TCase& c : {TCase{0, 16, true}, TCase{44100, 0, true}, TCase{22050, 7, false},
                         TCase{8000, 12, false}}) {
    SCOPED_TRACE(testing::Message() << c.Rate << " Hz " << c.Bits << " bits");
    const int threadsBefore = TThread::Living();
    const std::int64_t blocksBefore = VirtualAllocatedBlocks();
    std::vector<std::string> reported;
    const TReportedExceptions reporter(reported);  // taken away again at the end of the case
    {
      auto player = New<TMemoryWavePlayer>(nullptr);
      player->SetSampleRate(c.Rate);
      player->SetBits(c.Bits);
      player->SetStereo(c.Stereo);
      const char block[64] = {1};
      player->AddBuffer(block, sizeof block);
      ASSERT_TRUE(
          PumpUntil([&] { return TThread::Living() == threadsBefore && !reported.empty(); }));
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"TPlayerThread: Can't open wave out device"}));
    EXPECT_EQ(VirtualAllocatedBlocks(), blocksBefore);
  }
}

}  // namespace
