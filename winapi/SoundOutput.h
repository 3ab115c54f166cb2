#pragma once
// Where decoded sounds go: the real output plays through SDL2; a test may put a recording
// output in its place. Any thread may play; one sound plays at a time.

#include <cstddef>
#include <cstdint>

// A sound as 16-bit samples, interleaved by channel, read in pieces so that a long sound is
// never held in memory whole.
class TPcmSource {
 public:
  virtual ~TPcmSource() = default;
  virtual int SampleRate() const = 0;
  virtual int Channels() const = 0;
  // Fills up to MaxFrames frames (a frame is one sample per channel); 0 at the end.
  virtual std::size_t Read(std::int16_t* Frames, std::size_t MaxFrames) = 0;
};

class ISoundOutput {
 public:
  virtual ~ISoundOutput() = default;
  // Plays Sound to its end. Blocks until the last sample has been played (or at once when
  // there is no device). False when nothing could be played.
  virtual bool Play(TPcmSource& Sound) = 0;
};

// The output that PlaySoundA uses: the real one, or the one a test has set.
ISoundOutput& SoundOutput();
// Replaces the output; null puts the real one back. The caller keeps ownership and makes
// sure nothing plays while it swaps.
void SetSoundOutput(ISoundOutput* Output);

// For benchmarks: Hook runs on the audio thread each time the real output hands the first
// sample of a sound to the device. It must not block. Null for none.
void SetSoundStartHook(void (*Hook)());
