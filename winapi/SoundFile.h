#pragma once
// Decoding sound files with libsndfile: WAV, FLAC, Ogg Vorbis, Opus, MP3.

#include <memory>
#include <string>

#include "winapi/SoundOutput.h"

// The decoded sound of a file, or null when the file is missing or is no sound that the
// decoder can read (wrong data, no samples, an absurd rate or channel count).
std::unique_ptr<TPcmSource> OpenSoundFile(const std::string& FileName);

// The desktop's default sound: its sound theme's bell where one is installed, else a short
// built-in tone. Never null.
std::unique_ptr<TPcmSource> DefaultSound();
