#pragma once
// Audio output of the emulated sound hardware.

void PortAudioInit();
// Produces this host frame's audio (once per frame cycle, after the VBlank handler).
void PortAudioFrame();
void PortAudioShutdown();
