#pragma once
// Windows multimedia stand-in: PlaySoundA, decoding with libsndfile and playing through SDL2;
// the waveOut functions over an SDL2 callback device (winapi/WaveOutDevice.h).

#include <cstdint>

#include "winapi/Windows.h"

constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_FILENAME = 0x00020000;
constexpr DWORD SND_RESOURCE = 0x00040004;

// Plays a sound to its end before returning (only synchronous play is offered). With
// SND_FILENAME, pszSound names a sound file (WAV, FLAC, Ogg, MP3; the menu file's '\' and
// case rules apply). With SND_RESOURCE, it names a WAVE resource of module hmod, by name
// (without regard to case) or as MAKEINTRESOURCEA of its number. A file or resource that is
// missing or cannot be played gives the desktop's default sound instead unless SND_NODEFAULT
// is set. A null or empty name plays nothing (so does number 0). Without a sound device it
// plays nothing and returns at once. TRUE when a sound was handed to the output.
BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);

// Ours, no Windows call: PlaySoundA on a thread of its own, waited for at most MaxWaitMs.
// Blocks until the sound has ended or the wait is over, whichever comes first; a sound still
// playing then plays on to its end, and a sound played after it waits for it (one sound plays
// at a time). TRUE when the sound ended within the wait.
BOOL PlaySoundWaitA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound, DWORD MaxWaitMs);

// ---- waveOut ----------------------------------------------------------------------------

using DWORD_PTR = std::uintptr_t;
using MMRESULT = UINT;
using HWAVEOUT = struct TWaveOut*;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

constexpr UINT WAVE_MAPPER = 0xFFFFFFFF;
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;
constexpr UINT WOM_OPEN = 0x3BB;
constexpr UINT WOM_CLOSE = 0x3BC;
constexpr UINT WOM_DONE = 0x3BD;

constexpr WORD WAVE_FORMAT_PCM = 1;
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};

constexpr DWORD WHDR_DONE = 0x01;
constexpr DWORD WHDR_PREPARED = 0x02;
constexpr DWORD WHDR_INQUEUE = 0x10;
struct WAVEHDR {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR* lpNext;  // the device's own, while the buffer is queued
  DWORD_PTR reserved;
};
using LPWAVEHDR = WAVEHDR*;

// The callback of CALLBACK_FUNCTION; called from the device's thread with WOM_DONE and the
// finished header in dwParam1, and on the opening and closing thread with WOM_OPEN, WOM_CLOSE.
using TWaveOutProc = void (*)(HWAVEOUT hwo, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                              DWORD_PTR dwParam2);

// Opens the preferred device (WAVE_MAPPER or 0) for a PCM format. MMSYSERR_NOERROR and the
// handle in *phwo, or WAVERR_BADFORMAT when the format or the device is refused. Does not
// block for long.
MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen);
// Readies a header whose lpData and dwBufferLength are set. cbwh is sizeof(WAVEHDR).
MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
// Appends a prepared buffer: buffers play back to back in the order written, and each is
// reported done (WHDR_DONE, then WOM_DONE) once, in that order, when its last byte has been
// handed to the device. The buffer and header belong to the device until then.
MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
// Stops at once: every buffer not yet reported is reported done before this returns.
MMRESULT waveOutReset(HWAVEOUT hwo);
// Closes the device; WAVERR_STILLPLAYING while buffers are queued. Blocks up to a few
// buffer periods.
MMRESULT waveOutClose(HWAVEOUT hwo);
