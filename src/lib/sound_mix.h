#pragma once
// The sound engine's per-frame stereo mix, handed to the audio output.
#include "gba/types.h"

#define PORT_MIX_MAX_SAMPLES 1200

struct PortMixBuffer {
    s32 right[PORT_MIX_MAX_SAMPLES];
    s32 left[PORT_MIX_MAX_SAMPLES];
    int count;       // samples in this frame
    int rate;        // their rate in Hz
    int ready;       // 1 once the engine mixed this frame
    int oversample;  // output-rate multiple of the engine's rate
    float musicGain;
    float sfxGain;
};

// Lives in the platform layer, so a soft reset keeps the output's settings.
extern PortMixBuffer gPortMix;

// Mixes the engine's sample channels into gPortMix (third stage of SoundMain).
struct SoundInfo;
void SoundMixChannels(SoundInfo* si);
// Clears the mixer's history and volume ramps (tests and a fresh start).
void SoundMixReset();
