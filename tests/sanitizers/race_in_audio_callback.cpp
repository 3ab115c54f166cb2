// A deliberate data race inside our own waveOut callback, which SDL's audio thread runs below
// SDL's frames. Run under ThreadSanitizer with the project's suppressions, the race must be
// reported: the test passes on the report naming RacyWaveOutProc, so a suppression broad
// enough to hide our own code under SDL fails it.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "winapi/MMSystem.h"

namespace {

int gRacy = 0;  // written by both threads with no order between them: the race
// Relaxed: counts the callbacks without ordering anything, so it hides no race.
std::atomic<int> gDone{0};

void RacyWaveOutProc(HWAVEOUT, UINT uMsg, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  if (uMsg != WOM_DONE) return;
  gRacy = gRacy + 1;
  gDone.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

int main() {
  const WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
  HWAVEOUT wave = nullptr;
  if (waveOutOpen(&wave, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(&RacyWaveOutProc), 0,
                  CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
    std::fprintf(stderr, "race_in_audio_callback: no sound device\n");
    return 2;
  }
  std::vector<char> samples(4410);  // 50 ms of silence in each buffer
  WAVEHDR headers[8]{};
  for (WAVEHDR& h : headers) {
    h.lpData = samples.data();
    h.dwBufferLength = static_cast<DWORD>(samples.size());
    waveOutPrepareHeader(wave, &h, sizeof h);
    waveOutWrite(wave, &h, sizeof h);
  }
  // Written here after the last waveOutWrite, with nothing that orders it against the
  // callback's writes; a deadline in case the device never plays.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (gDone.load(std::memory_order_relaxed) < 4 && std::chrono::steady_clock::now() < deadline)
    gRacy = gRacy + 1;
  waveOutReset(wave);
  waveOutClose(wave);
  std::printf("callbacks: %d\n", gDone.load(std::memory_order_relaxed));
  return 0;
}
