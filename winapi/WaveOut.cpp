/*
 * Makes each waveOut handle a heap TWaveOut that owns a device from the current driver and
 * forwards that device's completions to the caller's callback. waveOutWrite marks a header as
 * queued and raises Queued before handing the header to the device. The device's done callback
 * then marks the header done, lowers Queued and reports WOM_DONE. waveOutClose refuses while any
 * write is unreported; waveOutReset has the device report every pending buffer, after which close
 * succeeds.
 */
#include <atomic>
#include <memory>

#include "winapi/MMSystem.h"
#include "winapi/WaveOutDevice.h"

// What an HWAVEOUT points to.
struct TWaveOut {
  TWaveOutProc Callback = nullptr;
  DWORD_PTR Instance = 0;
  std::atomic<int> Queued{0};  // written and not yet reported done
  std::unique_ptr<IWaveOutDevice> Device;

  void Report(UINT Msg, DWORD_PTR Param1) {
    if (Callback) Callback(this, Msg, Instance, Param1, 0);
  }
};

MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen) {
  if (phwo == nullptr || pwfx == nullptr) return MMSYSERR_INVALPARAM;
  if (uDeviceID != WAVE_MAPPER && uDeviceID != 0) return MMSYSERR_BADDEVICEID;
  if (fdwOpen != CALLBACK_FUNCTION && fdwOpen != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  auto wave = std::make_unique<TWaveOut>();
  if (fdwOpen == CALLBACK_FUNCTION) wave->Callback = reinterpret_cast<TWaveOutProc>(dwCallback);
  wave->Instance = dwInstance;
  TWaveOut* raw = wave.get();
  // Captures the raw pointer: the device is destroyed before the TWaveOut is freed, and a
  // destroyed device reports nothing more.
  wave->Device = WaveOutDriver().Open(*pwfx, [raw](WAVEHDR* Header) {
    Header->dwFlags = (Header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    raw->Queued.fetch_sub(1);
    raw->Report(WOM_DONE, reinterpret_cast<DWORD_PTR>(Header));
  });
  // A refused format frees the TWaveOut here, before any WOM_OPEN is reported.
  if (!wave->Device) return WAVERR_BADFORMAT;
  wave->Report(WOM_OPEN, 0);
  // The caller owns the device from here until waveOutClose.
  *phwo = wave.release();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
  if (hwo == nullptr) return MMSYSERR_INVALHANDLE;
  if (pwh == nullptr || pwh->lpData == nullptr || cbwh < sizeof(WAVEHDR))
    return MMSYSERR_INVALPARAM;
  pwh->dwFlags = WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
  if (hwo == nullptr) return MMSYSERR_INVALHANDLE;
  if (pwh == nullptr || cbwh < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if (!(pwh->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (pwh->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  // Clears DONE left from an earlier play, so a reused header reads as pending until the device
  // reports it.
  pwh->dwFlags = (pwh->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  pwh->lpNext = nullptr;
  hwo->Queued.fetch_add(1);
  hwo->Device->Write(pwh);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT hwo) {
  if (hwo == nullptr) return MMSYSERR_INVALHANDLE;
  hwo->Device->Reset();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT hwo) {
  if (hwo == nullptr) return MMSYSERR_INVALHANDLE;
  // Closing is refused while any written buffer has not yet been reported done, because the device
  // would then report into a freed TWaveOut.
  if (hwo->Queued.load() > 0) return WAVERR_STILLPLAYING;
  std::unique_ptr<TWaveOut> wave(hwo);
  wave->Device.reset();
  wave->Report(WOM_CLOSE, 0);
  return MMSYSERR_NOERROR;
}
