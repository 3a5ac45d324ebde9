#pragma once
// Audio output of the emulated sound hardware.

void PortAudioInit();
void PortAudioShutdown();
