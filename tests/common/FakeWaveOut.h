#pragma once
// A waveOut driver that keeps what it is given instead of playing it: the formats opened, the
// bytes of every buffer written, in order. Buffers finish only when the test says so (Finish),
// from the test's thread, as the audio thread would report them. Installed for its lifetime.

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
    FDone = std::move(Done);
    return std::make_unique<TDevice>(*this);
  }

  // Reports the oldest buffer done; false when none is at the device.
  bool Finish() {
    WAVEHDR* header;
    TWaveDone done;
    {
      std::lock_guard lock(FMutex);
      if (FPending.empty()) return false;
      header = FPending.front();
      FPending.pop_front();
      done = FDone;
    }
    done(header);
    return true;
  }

  // Whether Condition holds on the recorded state now.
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
    explicit TDevice(TFakeWaveOut& Driver) : FDriver(Driver) {}
    ~TDevice() override {
      std::lock_guard lock(FDriver.FMutex);
      ++FDriver.FCloses;
    }
    void Write(WAVEHDR* Header) override {
      std::lock_guard lock(FDriver.FMutex);
      FDriver.FWritten.emplace_back(Header->lpData, Header->dwBufferLength);
      FDriver.FPending.push_back(Header);
      FDriver.FMostPending = std::max(FDriver.FMostPending, FDriver.FPending.size());
    }
    void Reset() override {
      std::deque<WAVEHDR*> pending;
      {
        std::lock_guard lock(FDriver.FMutex);
        pending.swap(FDriver.FPending);
        ++FDriver.FResets;
        }
      for (WAVEHDR* header : pending) FDriver.FDone(header);
    }

   private:
    TFakeWaveOut& FDriver;
  };

  std::mutex FMutex;
  std::deque<WAVEHDR*> FPending;
  TWaveDone FDone;
};
