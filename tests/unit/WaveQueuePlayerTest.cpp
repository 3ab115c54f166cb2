// TWaveQueuePlayer with an output whose sounds take real time: order, no overlap, Idle, the
// clear pass, notifications, identifiers, destruction while sounds wait, a failing handler.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "common/PacedOutput.h"
#include "common/PcmSamples.h"
#include "common/Pump.h"
#include "common/ReportedExceptions.h"
#include "common/TestSounds.h"
#include "sound/WaveQueuePlayer.h"
#include "vcl/Exception.h"
#include "winapi/SoundFile.h"
#include "winapi/WinBase.h"

namespace {

class WaveQueuePlayerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Output.Release();
    Player.reset();
    // Each worker ends and releases every block it was handed, before the output goes.
    EXPECT_TRUE(PumpUntil([&] { return TThread::Living() == FThreadsBefore; }));
    EXPECT_EQ(VirtualAllocatedBlocks(), FBlocksBefore);
  }

  std::vector<int> Markers() const {
    std::vector<int> markers;
    for (const auto& play : Output.Plays()) markers.push_back(TTestSounds::MarkerOf(play.Samples));
    return markers;
  }
  // Queues a notification and waits for it: everything queued before has played by then.
  void Drain() {
    int fired = 0;
    Player->OnNotification = [&](TObject*) { ++fired; };
    Player->EnqueueNotification();
    ASSERT_TRUE(PumpUntil([&] { return fired == 1; }));
    Player->OnNotification = nullptr;
  }

  const int FThreadsBefore = TThread::Living();
  const std::int64_t FBlocksBefore = VirtualAllocatedBlocks();
  TTestSounds Sounds;
  TPacedOutput Output;
  TOwned<TWaveQueuePlayer> Player = New<TWaveQueuePlayer>(nullptr);
  std::vector<std::string> Reported;
  TReportedExceptions FReporter{Reported};
};

TEST_F(WaveQueuePlayerTest, IsIdleUntilASoundArrivesAndAgainWhenItHasPlayed) {
  EXPECT_TRUE(Player->Idle());
  Output.Probe = [this] { return Player->Idle(); };
  Player->Enqueue("start_glow");
  ASSERT_TRUE(Output.WaitForPlays(1));
  EXPECT_TRUE(PumpUntil([&] { return Player->Idle(); }));

  const auto plays = Output.Plays();
  EXPECT_FALSE(plays[0].Probe) << "Idle while the sound played";
  // The resource START_GLOW, found whatever the case of its name, sample for sample.
  EXPECT_EQ(plays[0].Samples, TTestSounds::EmbeddedSamples("START_GLOW"));
}

TEST_F(WaveQueuePlayerTest, PlaysQueuedSoundsInOrderOneAfterAnother) {
  Output.Hold();
  Player->Enqueue("ALPHA");
  ASSERT_TRUE(Output.WaitForStarts(1));
  Player->Enqueue("beta");
  Player->Enqueue("Gamma");
  Player->Enqueue("DELTA");
  EXPECT_FALSE(Player->Idle());
  Output.Release();
  ASSERT_TRUE(Output.WaitForPlays(4));

  EXPECT_EQ(Markers(), (std::vector<int>{201, 202, 203, 204}));
  EXPECT_FALSE(Output.Overlapped());
  const auto plays = Output.Plays();
  for (std::size_t i = 1; i < plays.size(); ++i) EXPECT_GE(plays[i].Start, plays[i - 1].End);
}

TEST_F(WaveQueuePlayerTest, ClearDropsWhatWaitsOnceThePlayingSoundHasEnded) {
  Output.Hold();
  Player->Enqueue("ALPHA");
  ASSERT_TRUE(Output.WaitForStarts(1));
  Player->Enqueue("BETA");
  Player->Enqueue("GAMMA");
  Player->ClearQueue();
  Player->Enqueue("DELTA");
  // The two dropped name copies are released with the pass, not at the end.
  Output.Release();
  Drain();
  EXPECT_EQ(Markers(), (std::vector<int>{201, 204}));
  EXPECT_EQ(VirtualAllocatedBlocks(), FBlocksBefore);
}

TEST_F(WaveQueuePlayerTest, EachClearPassStopsAtItsOwnClear) {
  Output.Hold();
  Player->Enqueue("ALPHA");
  ASSERT_TRUE(Output.WaitForStarts(1));
  Player->Enqueue("BETA");
  Player->ClearQueue();
  Player->Enqueue("GAMMA");
  Player->ClearQueue();
  Player->Enqueue("DELTA");
  Output.Release();
  Drain();
  EXPECT_EQ(Markers(), (std::vector<int>{201, 204}));
}

TEST_F(WaveQueuePlayerTest, ClearOnAnIdlePlayerChangesNothing) {
  Player->ClearQueue();
  Player->Enqueue("ALPHA");
  Drain();
  EXPECT_EQ(Markers(), (std::vector<int>{201}));
}

TEST_F(WaveQueuePlayerTest, NotificationFiresOnTheGuiThreadOnceTheSoundsAheadHavePlayed) {
  std::vector<std::size_t> playedWhenFired;
  TObject* sender = nullptr;
  bool onMainThread = false;
  Player->OnNotification = [&](TObject* Sender) {
    sender = Sender;
    onMainThread = IsMainThread();
    playedWhenFired.push_back(Output.Plays().size());
  };
  Player->Enqueue("ALPHA");
  Player->Enqueue("BETA");
  Player->EnqueueNotification();
  ASSERT_TRUE(PumpUntil([&] { return !playedWhenFired.empty(); }));
  EXPECT_EQ(playedWhenFired, (std::vector<std::size_t>{2}));
  EXPECT_EQ(sender, Player.get());
  EXPECT_TRUE(onMainThread);
}

TEST_F(WaveQueuePlayerTest, NotificationAheadOfAClearNeverFires) {
  std::vector<int> fired;
  Output.Hold();
  Player->Enqueue("ALPHA");
  ASSERT_TRUE(Output.WaitForStarts(1));
  Player->OnNotification = [&](TObject*) { fired.push_back(1); };
  Player->EnqueueNotification();
  Player->ClearQueue();
  Player->EnqueueNotification();
  Output.Release();
  ASSERT_TRUE(PumpUntil([&] { return !fired.empty(); }));
  Drain();
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(WaveQueuePlayerTest, IdentifiersUseTheirLow16Bits) {
  struct TCase {
    int Identifier;
    std::vector<int> Played;  // markers; 0 for a sound that is no test sound
  };
  const TCase cases[] = {
      {1, {101}},       {2, {102}}, {65537, {101}},
      {0x20002, {102}}, {0, {}},    {65536, {}},  // low 16 bits 0: a null sound, nothing plays
      {77, {0}},                                  // no such resource: the default sound
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Identifier);
    const std::size_t before = Output.Plays().size();
    Player->Enqueue(c.Identifier);
    Drain();
    std::vector<int> markers = Markers();
    EXPECT_EQ(
        std::vector<int>(markers.begin() + static_cast<std::ptrdiff_t>(before), markers.end()),
        c.Played);
  }
}

TEST_F(WaveQueuePlayerTest, NamesAreMatchedWithoutRegardToCase) {
  struct TCase {
    const char* Name;
    const char* Resource;  // the embedded sound expected; null: the default sound; "": none
  };
  const TCase cases[] = {
      {"start_glow", "START_GLOW"},
      {"START_UNGLOW", "START_UNGLOW"},
      {"Start_Press", "START_PRESS"},
      {"start_unpress", "START_UNPRESS"},
      {"start_glow ", nullptr},
      {"no_such_sound", nullptr},
      {"", ""},  // an empty name plays nothing, as an empty file name does
  };
  const std::vector<std::int16_t> bell = AllSamples(*DefaultSound());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::size_t before = Output.Plays().size();
    Player->Enqueue(std::string(c.Name));
    Drain();
    const auto plays = Output.Plays();
    if (c.Resource && *c.Resource == '\0') {
      EXPECT_EQ(plays.size(), before);
      continue;
    }
    ASSERT_EQ(plays.size(), before + 1);
    EXPECT_EQ(plays.back().Samples, c.Resource ? TTestSounds::EmbeddedSamples(c.Resource) : bell);
  }
}

TEST_F(WaveQueuePlayerTest, DestroyingReturnsAtOnceAndTheWorkerPlaysWhatWasQueued) {
  std::atomic<int> fired{0};
  Output.Hold();
  Player->OnNotification = [&](TObject*) { ++fired; };
  Player->Enqueue("ALPHA");
  ASSERT_TRUE(Output.WaitForStarts(1));
  Player->Enqueue("BETA");
  Player->EnqueueNotification();
  Player->Enqueue(2);
  // The first sound is held: the destructor can only return if it does not wait for it.
  Player.reset();
  Output.Release();
  ASSERT_TRUE(PumpUntil([&] { return TThread::Living() == FThreadsBefore; }));
  EXPECT_EQ(Markers(), (std::vector<int>{201, 202, 102}));
  EXPECT_EQ(fired, 0) << "a notification reached a destroyed component";
}

TEST_F(WaveQueuePlayerTest, AHandlerThatRaisesEndsTheWorkerAndIsReportedOnce) {
  Player->OnNotification = [](TObject*) { throw Exception("TTest: handler failed"); };
  Player->EnqueueNotification();
  Player->Enqueue("ALPHA");  // may reach the worker before it ends, or after: never plays
  ASSERT_TRUE(PumpUntil([&] { return TThread::Living() == FThreadsBefore; }));
  ASSERT_TRUE(PumpUntil([&] { return !Reported.empty(); }));
  EXPECT_EQ(Reported, (std::vector<std::string>{"TTest: handler failed"}));

  // The component outlives its worker: everything still works and does nothing.
  Player->Enqueue("BETA");
  Player->Enqueue(1);
  Player->EnqueueNotification();
  Player->ClearQueue();
  EXPECT_TRUE(Player->Idle());
  EXPECT_TRUE(Output.Plays().empty());
  EXPECT_EQ(VirtualAllocatedBlocks(), FBlocksBefore);
  Player.reset();
  CheckSynchronize();
  EXPECT_EQ(Reported.size(), 1u);
}

}  // namespace
