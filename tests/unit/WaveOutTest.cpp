// The waveOut functions over the real SDL2 device (SDL's dummy driver in the test run): the
// formats it refuses, buffers reported done once each and in order, reset and close.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "winapi/MMSystem.h"

namespace {

// Collects the device's callback messages, which arrive on another thread, under Mutex. Changed
// wakes WaitDone after each one.
struct TReports {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::vector<std::pair<UINT, DWORD_PTR>> Got;  // message, first parameter

  // Instance is the TReports pointer given to waveOutOpen as its instance value. For WOM_DONE,
  // Param1 is the address of the finished WAVEHDR.
  static void Proc(HWAVEOUT, UINT Msg, DWORD_PTR Instance, DWORD_PTR Param1, DWORD_PTR) {
    auto* self = reinterpret_cast<TReports*>(Instance);
    std::lock_guard lock(self->Mutex);
    self->Got.emplace_back(Msg, Param1);
    self->Changed.notify_all();
  }
  // Returns Param1 of each WOM_DONE in arrival order, that is, the header addresses.
  std::vector<DWORD_PTR> Done() {
    std::lock_guard lock(Mutex);
    std::vector<DWORD_PTR> done;
    for (auto [msg, param] : Got)
      if (msg == WOM_DONE) done.push_back(param);
    return done;
  }
  // Waits at most 10 seconds for at least Count WOM_DONE messages and returns false on timeout.
  // The predicate is checked again after every wake.
  bool WaitDone(std::size_t Count) {
    std::unique_lock lock(Mutex);
    return Changed.wait_for(lock, std::chrono::seconds(10), [&] {
      std::size_t n = 0;
      for (auto [msg, param] : Got) n += msg == WOM_DONE;
      return n >= Count;
    });
  }
};

WAVEFORMATEX Pcm(WORD Channels, DWORD Rate, WORD Bits) {
  // For example, 2 channels of 16 bits give an align of 4 and, at 44100 Hz, 176400 bytes per
  // second. One channel of 7 bits gives 7 / 8 = 0.
  const WORD align = static_cast<WORD>(Channels * Bits / 8);
  return {WAVE_FORMAT_PCM, Channels, Rate, Rate * align, align, Bits, 0};
}

TEST(WaveOut, RefusesFormatsTheDeviceCannotPlay) {
  WAVEFORMATEX twelve = Pcm(1, 8000, 12);
  // Pcm gives 12 bits an align of 1 and 8000 bytes per second. This sets 12000 bytes per second,
  // keeping only the bit depth unplayable.
  twelve.nAvgBytesPerSec = 12000;
  twelve.nBlockAlign = 1;
  WAVEFORMATEX inconsistent = Pcm(2, 44100, 16);
  // Should be 4 for 2 channels of 16 bits.
  inconsistent.nBlockAlign = 2;
  WAVEFORMATEX notPcm = Pcm(2, 44100, 16);
  // Any tag other than WAVE_FORMAT_PCM.
  notPcm.wFormatTag = 3;
  const WAVEFORMATEX cases[] = {
      Pcm(2, 0, 16), Pcm(2, 44100, 0), Pcm(1, 44100, 7), Pcm(0, 44100, 16), twelve, inconsistent,
      notPcm};
  for (const WAVEFORMATEX& format : cases) {
    SCOPED_TRACE(testing::Message() << format.nChannels << " ch " << format.nSamplesPerSec << " Hz "
                                    << format.wBitsPerSample << " bits");
    HWAVEOUT device = nullptr;
    EXPECT_NE(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // A refused open must leave the handle null.
    EXPECT_EQ(device, nullptr);
  }
}

TEST(WaveOut, ReportsEachBufferDoneOnceInOrderAndResetReportsTheRest) {
  TReports reports;
  for (const WAVEFORMATEX& format : {Pcm(2, 44100, 16), Pcm(1, 11025, 8)}) {
    SCOPED_TRACE(format.nSamplesPerSec);
    // The same TReports serves both formats, so the first format's messages are dropped before the
    // next open.
    reports.Got.clear();
    HWAVEOUT device = nullptr;
    ASSERT_EQ(
        waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(&TReports::Proc),
                    reinterpret_cast<DWORD_PTR>(&reports), CALLBACK_FUNCTION),
        MMSYSERR_NOERROR);
    // 10 ms each, then one of a minute that the reset cuts short.
    std::vector<char> shortData(format.nAvgBytesPerSec / 100, 1),
        longData(format.nAvgBytesPerSec * 60, 2);
    WAVEHDR headers[4] = {};
    for (int i = 0; i < 4; ++i) {
      // Three short buffers and one long one, queued in index order. The short ones are 1764 bytes
      // at 44100 Hz stereo and 110 bytes at 11025 Hz mono.
      headers[i].lpData = i < 3 ? shortData.data() : longData.data();
      headers[i].dwBufferLength = static_cast<DWORD>(i < 3 ? shortData.size() : longData.size());
      headers[i].dwUser = static_cast<DWORD_PTR>(i);
      ASSERT_EQ(waveOutPrepareHeader(device, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
      ASSERT_EQ(waveOutWrite(device, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    // Only the three short buffers can finish. The long one is still playing.
    ASSERT_TRUE(reports.WaitDone(3));
    // Closing with a buffer still queued is refused with WAVERR_STILLPLAYING, and the device stays
    // open.
    EXPECT_EQ(waveOutClose(device), WAVERR_STILLPLAYING);
    // The reset reports the long buffer done as well, so all four header addresses appear once, in
    // write order.
    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    const std::vector<DWORD_PTR> done = reports.Done();
    std::vector<DWORD_PTR> expected;
    for (auto& h : headers) expected.push_back(reinterpret_cast<DWORD_PTR>(&h));
    EXPECT_EQ(done, expected);
    for (auto& h : headers) EXPECT_TRUE(h.dwFlags & WHDR_DONE);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    // WOM_OPEN comes first and WOM_CLOSE last.
    EXPECT_EQ(reports.Got.front().first, WOM_OPEN);
    EXPECT_EQ(reports.Got.back().first, WOM_CLOSE);
  }
}

TEST(WaveOut, AnUnpreparedHeaderIsNotWritten) {
  WAVEFORMATEX format = Pcm(1, 22050, 16);
  HWAVEOUT device = nullptr;
  ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  char data[64] = {};
  WAVEHDR header{};
  header.lpData = data;
  header.dwBufferLength = sizeof data;
  // The header never went through waveOutPrepareHeader, so the write is refused.
  EXPECT_EQ(waveOutWrite(device, &header, sizeof header), WAVERR_UNPREPARED);
  EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
}

}  // namespace
