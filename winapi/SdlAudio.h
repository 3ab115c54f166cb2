#pragma once
// SDL2's audio, started once for the whole process by whichever output needs it first.

// True when SDL's audio could be started (with no sound server and no SDL_AUDIODRIVER, it
// cannot). Thread-safe; never shut down, since a worker may still play at exit.
bool SdlAudioReady();

// Says once, on the terminal, that sounds stay silent for want of a device. Thread-safe.
void ReportNoSoundDevice();

// Frames per device buffer for Rate: the smallest power of two (at least 64) that lasts
// Milliseconds or more.
int SdlBufferFrames(int Rate, int Milliseconds);
