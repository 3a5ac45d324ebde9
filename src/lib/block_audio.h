#pragma once
// The streamed song: a chain of codec blocks in the cartridge, decoded a block
// per frame into a ring and played as 8-bit PCM through DMA 1 and FIFO A from
// two alternating buffers, while the sound engine is switched off.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"

#define BLOCK_AUDIO_DATA_ADDR 0x09AB93BCu
#define BLOCK_AUDIO_SAMPLE_RATE 21024
#define BLOCK_AUDIO_TAG 0x53  // 'S'
#define BLOCK_AUDIO_HEADER_SIZE 4
#define PCM_OUTPUT_BUFFER_SIZE 704

#define PCM_SOUNDCNT_H 0x0B06u
#define PCM_DMA_CONTROL 0x36400000u
#define PCM_DMA_ENABLE 0x80000000u

// One row of the rate table.
struct SoundEntry {
    u32 sampleRate;
    u32 samplesPerBuffer;
    u32 timerReload;
};
static_assert(sizeof(SoundEntry) == 12);
static_assert(offsetof(SoundEntry, samplesPerBuffer) == 4);
static_assert(offsetof(SoundEntry, timerReload) == 8);

extern s32 sDecodedAudioBuffer[2064];
extern s32 sDecodedAudioWritePosition;
extern s32 sDecodedAudioReadPosition;
extern GbaPtr<const u8> sAudioBlockNext;
extern u8 sBlockAudioPlaying;
extern s8 sPcmOutputBufferA[PCM_OUTPUT_BUFFER_SIZE];
extern s8 sPcmOutputBufferB[PCM_OUTPUT_BUFFER_SIZE];
extern u32 sPcmSamplesPerBuffer;
extern u32 sPcmActiveBufferIndex;
extern const SoundEntry sPcmPlaybackConfigs[13];

void BlockAudioStart();
int BlockAudioUpdate();  // whether the stream still plays
void BlockAudioVBlank();
void BlockAudioStop();

// Pre-decodes four blocks from `first` into a cleared ring, without output.
int AudioBlockStreamInit(const u8* first);
// Decodes the next block when the ring has room; 0 once the chain ended.
int AudioBlockStreamUpdate();
// Checks the tag of the block at sAudioBlockNext and moves past it; returns
// the block, or null at the end of the chain or on a bad block.
const u8* ReadNextAudioBlock();
u32 GetBlockAudioSampleRate();
const u8* GetBlockAudioData();

const SoundEntry* LookupPcmPlaybackConfig(u32 rate);
int PcmPlaybackInit(u32 rate);
void PcmPlaybackStart();
void PcmPlaybackStop();
void PcmPlaybackUpdate();

s32* GetDecodedAudioBuffer();
s32 GetDecodedAudioReadPosition();
void SetDecodedAudioReadPosition(s32 position);

// Bad cartridge data is logged once per stream; tests clear the mark.
extern u8 sBlockAudioBadDataLogged;
