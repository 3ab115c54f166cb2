#pragma once
// A sound output whose sounds take real time, as a device's do: each Play lasts the sound's
// own length. It records every play (its samples, when it started and ended) and can hold
// sounds at their start until the test lets them go, so that a test can act while one plays.
// Installed for its lifetime.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "common/PcmSamples.h"
#include "winapi/SoundOutput.h"

class TPacedOutput final : public ISoundOutput {
 public:
  using TClock = std::chrono::steady_clock;
  struct TPlay {
    std::vector<std::int16_t> Samples;
    TClock::time_point Start, End;
    bool Probe = false;
  };

  // Speed above 1 plays that many times faster than the sound's own length.
  explicit TPacedOutput(int Speed = 1) : FSpeed(Speed) { SetSoundOutput(this); }
  ~TPacedOutput() override { SetSoundOutput(nullptr); }
  TPacedOutput(const TPacedOutput&) = delete;
  TPacedOutput& operator=(const TPacedOutput&) = delete;

  bool Play(TPcmSource& Sound) override {
    TPlay play;
    play.Samples = AllSamples(Sound);
    const auto length = std::chrono::microseconds(
        1'000'000LL * static_cast<long long>(play.Samples.size()) /
        (static_cast<long long>(Sound.SampleRate()) * Sound.Channels() * FSpeed));
    {
      std::unique_lock lock(FMutex);
      if (++FPlaying > 1) FOverlapped = true;
      ++FStarted;
      FChanged.notify_all();
      FChanged.wait(lock, [&] { return !FHeld; });
    }
    play.Probe = Probe ? Probe() : false;
    play.Start = TClock::now();
    std::this_thread::sleep_for(length);  // the device playing it
    play.End = TClock::now();
    std::lock_guard lock(FMutex);
    --FPlaying;
    FPlays.push_back(std::move(play));
    FChanged.notify_all();
    return true;
  }

  // From now on, a sound that starts waits at its start until Release.
  void Hold() {
    std::lock_guard lock(FMutex);
    FHeld = true;
  }
  void Release() {
    std::lock_guard lock(FMutex);
    FHeld = false;
    FChanged.notify_all();
  }

  // Wait until Count sounds have started, or finished; false after Timeout.
  bool WaitForStarts(std::size_t Count, std::chrono::seconds Timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, Timeout, [&] { return FStarted >= Count; });
  }
  bool WaitForPlays(std::size_t Count, std::chrono::seconds Timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, Timeout, [&] { return FPlays.size() >= Count; });
  }

  std::vector<TPlay> Plays() const {
    std::lock_guard lock(FMutex);
    return FPlays;
  }
  bool Overlapped() const {
    std::lock_guard lock(FMutex);
    return FOverlapped;
  }

  // Runs on the playing thread as each sound starts; its result is kept with the play.
  std::function<bool()> Probe;

 private:
  const int FSpeed;
  mutable std::mutex FMutex;
  std::condition_variable FChanged;
  std::vector<TPlay> FPlays;
  std::size_t FStarted = 0;
  int FPlaying = 0;
  bool FOverlapped = false;
  bool FHeld = false;
};
