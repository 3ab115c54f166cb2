#pragma once
// Windows multimedia stand-in: PlaySoundA, decoding with libsndfile and playing through SDL2.

#include "winapi/Windows.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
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
