// Audio output.
#include "audio_out.h"

// All three entry points are empty, so calling them produces no sound.
void PortAudioInit() {}
void PortAudioFrame() {}
void PortAudioShutdown() {}
