#pragma once
// A waveOut driver that keeps what it is given instead of playing it: the formats opened, the
// bytes of every buffer written, in order. Buffers finish only when the test says so (Finish),
// from the test's thread or one standing for the audio thread. Installed for its lifetime.

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "winapi/WaveOutDevice.h"

class TFakeWaveOut final : public IWaveOutDriver {
 public:
  TFakeWaveOut() { SetWaveOutDriver(this); }
  ~TFakeWaveOut() override { SetWaveOutDriver(nullptr); }
  TFakeWaveOut(const TFakeWaveOut&) = delete;
  TFakeWaveOut& operator=(const TFakeWaveOut&) = delete;

  std::unique_ptr<IWaveOutDevice> Open(const WAVEFORMATEX& Format, TWaveDone Done) override {
    std::lock_guard lock(FMutex);
    FFormats.push_back(Format);
    if (Refuse) return nullptr;
    return std::make_unique<TDevice>(*this, std::move(Done));
  }

  // Reports the oldest buffer of any open device done; false when none is at a device.
  bool Finish() {
    // Reported under the lock, as a real device reports inside its locked callback: a Reset
    // never misses a buffer that is being reported.
    std::lock_guard lock(FMutex);
    if (FPending.empty()) return false;
    const TPending oldest = FPending.front();
    FPending.pop_front();
    (*oldest.Done)(oldest.Header);
    return true;
  }

  // Whether Check holds on the recorded state now.
  template <class Condition>
  bool Holds(Condition&& Check) {
    std::lock_guard lock(FMutex);
    return Check(*this);
  }

  // Read these inside Holds, or once the workers have ended.
  std::vector<WAVEFORMATEX> FFormats;
  std::vector<std::string> FWritten;  // the bytes of each buffer, in the order written
  std::size_t FPendingCount() const { return FPending.size(); }
  std::size_t FMostPending = 0;
  int FResets = 0;
  int FCloses = 0;
  bool Refuse = false;  // set before the device opens

 private:
  class TDevice final : public IWaveOutDevice {
   public:
    TDevice(TFakeWaveOut& Driver, TWaveDone Done) : FDriver(Driver), FDone(std::move(Done)) {}
    ~TDevice() override {
      std::lock_guard lock(FDriver.FMutex);
      ++FDriver.FCloses;
    }
    void Write(WAVEHDR* Header) override {
      std::lock_guard lock(FDriver.FMutex);
      FDriver.FWritten.emplace_back(Header->lpData, Header->dwBufferLength);
      FDriver.FPending.push_back({Header, &FDone});
      FDriver.FMostPending = std::max(FDriver.FMostPending, FDriver.FPending.size());
    }
    void Reset() override {
      std::vector<WAVEHDR*> mine;
      {
        std::lock_guard lock(FDriver.FMutex);
        auto& all = FDriver.FPending;
        for (auto it = all.begin(); it != all.end();) {
          if (it->Done == &FDone) {
            mine.push_back(it->Header);
            it = all.erase(it);
          } else {
            ++it;
          }
        }
        ++FDriver.FResets;
      }
      for (WAVEHDR* header : mine) FDone(header);
    }

   private:
    TFakeWaveOut& FDriver;
    TWaveDone FDone;
  };

  struct TPending {
    WAVEHDR* Header = nullptr;
    TWaveDone* Done = nullptr;  // of the device it was written to
  };

  std::mutex FMutex;
  std::deque<TPending> FPending;
};
