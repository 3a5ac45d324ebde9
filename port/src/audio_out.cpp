// Audio output.
#include "audio_out.h"

void PortAudioInit() {}
void PortAudioShutdown() {}
