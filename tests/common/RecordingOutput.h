#pragma once
// A sound output that keeps what it is given instead of playing it; installed for its
// lifetime. Play runs a probe first, so a test can see the state of things at that moment.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "common/PcmSamples.h"
#include "winapi/SoundOutput.h"

class TRecordingOutput final : public ISoundOutput {
 public:
  struct TPlay {
    int SampleRate = 0;
    int Channels = 0;
    std::vector<std::int16_t> Samples;
    bool Probe = false;
  };

  TRecordingOutput() { SetSoundOutput(this); }
  ~TRecordingOutput() override { SetSoundOutput(nullptr); }
  TRecordingOutput(const TRecordingOutput&) = delete;
  TRecordingOutput& operator=(const TRecordingOutput&) = delete;

  bool Play(TPcmSource& Sound) override {
    TPlay play;
    play.SampleRate = Sound.SampleRate();
    play.Channels = Sound.Channels();
    play.Probe = Probe ? Probe() : false;
    play.Samples = AllSamples(Sound);
    std::lock_guard lock(FMutex);
    FPlays.push_back(std::move(play));
    return true;
  }

  std::vector<TPlay> Plays() const {
    std::lock_guard lock(FMutex);
    return FPlays;
  }

  std::function<bool()> Probe;

 private:
  mutable std::mutex FMutex;
  std::vector<TPlay> FPlays;
};
