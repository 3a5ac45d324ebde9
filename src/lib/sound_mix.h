#pragma once
// The sound engine's mixing stage; its output buffer is the platform's gPortMix.
#include "gba/types.h"
#include "port/sound_glue.h"  // PortMixBuffer, gPortMix

// Mixes the engine's sample channels into gPortMix (third stage of SoundMain).
struct SoundInfo;
void SoundMixChannels(SoundInfo* si);
// Clears the mixer's history and volume ramps (tests and a fresh start).
void SoundMixReset();
// out = in clamped to [-32768, 32767]: the frame as the reverb keeps it.
void SoundMixClamp16(const s32* in, s32* out, int n);

// Where a channel is in its sample, and its two volumes: each ramps from
// acc by step per output sample, used as acc >> 16 (16.16 fixed point).
struct SoundMixVoice {
    const s8* start;
    const s8* loop;
    u32 size;
    u32 loopLen;  // 0: the sample plays once
    const s8* cur;
    u32 rem;  // samples from cur to the sample's end
    u64 fw;   // position between cur and the next sample, 23 fraction bits
    s64 accR, stepR, accL, stepL;
};
// Adds count samples of one channel, resampled by step (23 fraction bits),
// to right and left, linear or cubic; false when a one-shot sample ended.
bool SoundMixResample(SoundMixVoice* voice, int count, u64 step, bool cubic, s32* right, s32* left);
