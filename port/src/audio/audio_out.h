#pragma once
// Audio output of the emulated sound hardware.
#include <cstddef>

// Sets up the mix buffer and opens the playback device (48 kHz stereo
// float, paused until primed). 0 when there is no device: the game then
// runs without sound output.
int PortAudioInit();
// Produces and queues this host frame's audio (once per frame cycle, after
// the VBlank handler).
void PortAudioFrame();
void PortAudioShutdown();
// At program exit: the output is silenced, the dump closed, and the device
// left open for the exit to close. SDL's close waits out its audio thread's
// sleep and a drain of two buffers (about 60 ms), so SDL's audio subsystem
// must then stay up (see PortQuit). 1 when a device was left open.
int PortAudioQuit();
// After a save state was loaded: drops the queue and primes again.
void PortAudioReset();
// Visits the sound hardware's state for save states.
void PortAudioVisitState(void (*visit)(void* bytes, size_t count));
// 1 when the sound hardware's state (as a state file restored it) can be run.
int PortAudioCheckState();
// The last frame's interleaved output (left, right) with its count and rate.
const float* PortAudioOutput(int* count, int* rate);
