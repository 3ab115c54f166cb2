#pragma once
// Where the waveOut functions play: the real output is an SDL2 callback device; a test may put
// its own in its place.

#include <functional>
#include <memory>

#include "winapi/MMSystem.h"

// Called once for each buffer written, in order, when its last byte has been handed on (or at
// Reset); from the device's thread. It must not block.
using TWaveDone = std::function<void(WAVEHDR* Header)>;

class IWaveOutDevice {
 public:
  // Closes the device; nothing is reported afterwards.
  virtual ~IWaveOutDevice() = default;
  // Appends a buffer (lpData, dwBufferLength) behind those written before. Does not block
  // for long.
  virtual void Write(WAVEHDR* Header) = 0;
  // Stops at once; every buffer not yet reported is reported before this returns.
  virtual void Reset() = 0;
};

class IWaveOutDriver {
 public:
  virtual ~IWaveOutDriver() = default;
  // A device playing Format, or null when the format or the device is refused.
  virtual std::unique_ptr<IWaveOutDevice> Open(const WAVEFORMATEX& Format, TWaveDone Done) = 0;
};

// The driver that waveOutOpen uses: the real one, or the one a test has set.
IWaveOutDriver& WaveOutDriver();
// Replaces the driver; null puts the real one back. The caller keeps ownership and swaps it
// while no device is open.
void SetWaveOutDriver(IWaveOutDriver* Driver);
