#pragma once
// SDL2's audio, started once for the whole process by whichever output needs it first.

// True when SDL's audio could be started (with no sound server and no SDL_AUDIODRIVER, it
// cannot). Thread-safe; never shut down, since a worker may still play at exit.
bool SdlAudioReady();

// Says once, on the terminal, that sounds stay silent for want of a device; nothing when a
// sound has been heard already (a device missing after that is a sound server restarting,
// and the sounds come back). Thread-safe.
void ReportNoSoundDevice();
// Notes that a device has taken a sound's samples. Lock-free: the audio callback calls it.
void NoteSoundHeard();

// Frames per device buffer for Rate: the smallest power of two (at least 64) that lasts
// Milliseconds or more.
int SdlBufferFrames(int Rate, int Milliseconds);
