// Both players under load from the GUI thread while sounds play: thousands of requests,
// clears, notifications, creations and destructions in a fixed pseudo-random order. Run
// under ThreadSanitizer and AddressSanitizer; here it checks that notifications reach only
// living components, that every worker ends and that every block is released.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "common/FakeWaveOut.h"
#include "common/PacedOutput.h"
#include "common/Pump.h"
#include "common/TestSounds.h"
#include "sound/MemoryWavePlayer.h"
#include "sound/WaveQueuePlayer.h"
#include "winapi/WinBase.h"

namespace {

TEST(PlayerStress, QueuePlayersTakeThousandsOfRequestsWhileSoundsPlay) {
  // Baselines, so the end can check that every worker and block created here is gone.
  const int threadsBefore = TThread::Living();
  const std::int64_t blocksBefore = VirtualAllocatedBlocks();
  TTestSounds sounds;
  TPacedOutput output(20);
  // A fixed seed repeats the same sequence on every run.
  std::minstd_rand random(4);
  std::vector<TOwned<TWaveQueuePlayer>> players;
  std::set<TObject*> living;
  int notified = 0, strays = 0;
  const char* names[] = {"ALPHA", "beta", "start_press", "", "none"};

  // pick < 3 creates (up to four players), 3 to 5 destroys, 6 to 54 enqueues a name, 55 to 64 a
  // number, 65 to 79 a notification, 80 to 94 clears, and the rest polls Idle and synchronizes.
  for (int step = 0; step < 4000; ++step) {
    const unsigned pick = random() % 100;
    // An empty list always gets a player, so there is always one to pick.
    if (players.empty() || (pick < 3 && players.size() < 4)) {
      players.push_back(New<TWaveQueuePlayer>(nullptr));
      living.insert(players.back().get());
      players.back()->OnNotification = [&](TObject* Sender) {
        ++notified;
        // A sender missing from living means a notification reached a destroyed player.
        strays += !living.count(Sender);
      };
      continue;
    }
    TWaveQueuePlayer& player = *players[random() % players.size()];
    if (pick < 6) {
      auto it =
          std::find_if(players.begin(), players.end(), [&](auto& p) { return p.get() == &player; });
      // Removed from living before destruction, so any later notification from it counts as a
      // stray.
      living.erase(&player);
      players.erase(it);
    } else if (pick < 55) {
      player.Enqueue(names[random() % std::size(names)]);
    } else if (pick < 65) {
      player.Enqueue(static_cast<int>(random() % 4));
    } else if (pick < 80) {
      player.EnqueueNotification();
    } else if (pick < 95) {
      player.ClearQueue();
    } else {
      (void)player.Idle();
      CheckSynchronize(1);
    }
    // Runs the queued GUI-thread work now and then, as the message loop would.
    if (step % 50 == 0) CheckSynchronize();
  }
  players.clear();
  living.clear();
  ASSERT_TRUE(
      PumpUntil([&] { return TThread::Living() == threadsBefore; }, std::chrono::seconds(120)));
  EXPECT_EQ(VirtualAllocatedBlocks(), blocksBefore);
  EXPECT_EQ(strays, 0);
  EXPECT_GT(notified, 0);
  EXPECT_GT(output.Plays().size(), 0u);
}

TEST(PlayerStress, MemoryPlayersStreamWhileTheDeviceFinishesBuffersOnItsOwnThread) {
  const int threadsBefore = TThread::Living();
  const std::int64_t blocksBefore = VirtualAllocatedBlocks();
  TFakeWaveOut device;
  std::atomic<bool> stop{false};
  // The audio thread: finishes whatever is at the device as fast as it comes.
  std::thread audio([&] {
    // Yields only when nothing was finished, so buffers are finished as soon as they arrive.
    while (!stop) {
      if (!device.Finish()) std::this_thread::yield();
    }
  });
  std::minstd_rand random(7);
  std::vector<TOwned<TMemoryWavePlayer>> players;
  std::set<TObject*> living;
  int requests = 0, strays = 0;
  const std::vector<char> block(441 * 4, 3);

  for (int step = 0; step < 3000; ++step) {
    const unsigned pick = random() % 100;
    if (players.empty() || (pick < 3 && players.size() < 3)) {
      players.push_back(New<TMemoryWavePlayer>(nullptr));
      TMemoryWavePlayer* player = players.back().get();
      living.insert(player);
      // Only a living player is given more data, which keeps the stream going until it is
      // destroyed.
      player->OnNeedData = [&, player](TObject* Sender) {
        ++requests;
        strays += !living.count(Sender);
        if (living.count(Sender)) player->AddBuffer(block.data(), static_cast<int>(block.size()));
      };
      continue;
    }
    const std::size_t index = random() % players.size();
    if (pick < 6) {
      living.erase(players[index].get());
      players.erase(players.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (pick < 70) {
      players[index]->AddBuffer(block.data(), static_cast<int>(block.size()));
    } else {
      CheckSynchronize(1);
    }
  }
  players.clear();
  living.clear();
  const bool ended =
      PumpUntil([&] { return TThread::Living() == threadsBefore; }, std::chrono::seconds(120));
  // The audio thread stops only after the workers have ended, so buffers still at the device keep
  // finishing while the players shut down.
  stop = true;
  audio.join();
  ASSERT_TRUE(ended);
  EXPECT_EQ(VirtualAllocatedBlocks(), blocksBefore);
  EXPECT_EQ(strays, 0);
  EXPECT_GT(requests, 0);
}

}  // namespace
