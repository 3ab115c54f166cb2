#pragma once
// Decoding sound files with libsndfile: WAV, FLAC, Ogg Vorbis, Opus, MP3.

#include <cstddef>
#include <memory>
#include <string>

#include "winapi/SoundOutput.h"

// The decoded sound of a file, or null when the file is missing or is no sound that the
// decoder can read (wrong data, no samples, an absurd rate or channel count, or longer than
// MAX_SOUND_SECONDS).
std::unique_ptr<TPcmSource> OpenSoundFile(const std::string& FileName);

// The same for a sound held in memory (an embedded resource), which must outlive the result.
std::unique_ptr<TPcmSource> OpenSoundMemory(const void* Data, std::size_t Size);

// Longer sounds are taken as damaged: a player plays each sound to its end, and one of hours
// would hold up everything behind it.
constexpr int MAX_SOUND_SECONDS = 600;

// The desktop's default sound: its sound theme's bell where one is installed, else a short
// built-in tone. Never null.
std::unique_ptr<TPcmSource> DefaultSound();
