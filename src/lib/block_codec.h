#pragma once
// Block codec of the streamed song: 512-sample blocks coded with a period
// predictor and small transform-coded corrections, decoded into a ring.
#include <array>

#include "gba/ptr.h"
#include "gba/types.h"

#define AUDIO_RING_SAMPLES 2048
#define AUDIO_RING_MIRROR 16  // samples 0-15 repeated after the end
#define AUDIO_BLOCK_SAMPLES 512
#define AUDIO_SUBBLOCK_SAMPLES 16

// Bit reader: the next byte, the fetched bits and how many are unread; the
// reader never fetches at or beyond the limit (it feeds zeros and marks it).
extern GbaPtr<const u8> gAudioCodecSrc;
extern GbaPtr<const u8> gAudioCodecSrcEnd;
extern u32 gAudioCodecBitBuffer;
extern s32 gAudioCodecBitCount;
extern u8 gAudioCodecOverrun;

extern GbaPtr<s32> gAudioCodecSamples;  // the ring being written (2064 entries)
extern s32 gAudioCodecResiduals[8];
extern s32 gAudioCodecTransformBuf[16];

// Entry k = floor(sqrt(k)).
extern const std::array<u8, 4096> gAudioCodecSqrtTable;

u32 PeekAudioBits8();

// Decodes 512 samples of the block data at `position` (a multiple of 16 with
// room for 512 samples) of `ring`. Returns 0 when the position is out of range
// or the bit stream reached `end`, else 1.
int DecodeAudioBlock(const u8* data, const u8* end, s32* ring, int position);
void DecodeAudioSubblock(int position);
void DecodeAudioUnitShort(int position);
void DecodeAudioUnitTransform(int position);
void DecodeAudioUnitLong(int position);

void AudioInverseTransform(const s32* coefficients, s32* output, const s32* shifts);
void AudioForwardTransform(const s32* samples, s32* output);
void AudioExpandTransform(const s32* coefficients, s32* output);
