#pragma once
// The sound engine's mixing stage; its output buffer is the platform's gPortMix.
#include "gba/types.h"
#include "port/sound_glue.h"  // PortMixBuffer, gPortMix

// Mixes the engine's sample channels into gPortMix (third stage of SoundMain).
struct SoundInfo;
void SoundMixChannels(SoundInfo* si);
// Clears the mixer's history and volume ramps (tests and a fresh start).
void SoundMixReset();
