// The streamed song: block chain walking, the decoded ring and the PCM player
// that feeds FIFO A from two alternating 8-bit buffers.
#include "block_audio.h"

#include <cstring>

#include "block_codec.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "intr.h"
#include "lib/m4a.h"
#include "port/port.h"

// Follows a chain of blocks in the cartridge, decodes them into a 2048-sample ring and turns the
// ring into buffers of 8-bit output. BlockAudioUpdate is the producer and moves the write
// position; BlockAudioVBlank is the consumer and moves the read position. Both work on the same
// ring, so a block is decoded only over samples already played. BlockAudioStart fills the ring and
// sets up the hardware before output begins, and BlockAudioStop gives the sound hardware back to
// the sequenced engine.
s32 sDecodedAudioBuffer[AUDIO_RING_SAMPLES + AUDIO_RING_MIRROR];
s32 sDecodedAudioWritePosition;
s32 sDecodedAudioReadPosition;
GbaPtr<const u8> sAudioBlockNext;
u8 sBlockAudioPlaying;
alignas(4) s8 sPcmOutputBufferA[PCM_OUTPUT_BUFFER_SIZE];
alignas(4) s8 sPcmOutputBufferB[PCM_OUTPUT_BUFFER_SIZE];
u32 sPcmSamplesPerBuffer;
u32 sPcmActiveBufferIndex;
u8 sBlockAudioBadDataLogged;

static_assert(sizeof sDecodedAudioBuffer == 2064 * 4);

// clang-format off
#define PCM_ROW(rate, samples) {rate, samples, u32(u16(-(280896 / (samples))))}
// clang-format on
const SoundEntry sPcmPlaybackConfigs[13] = {
    PCM_ROW(5734, 96),   PCM_ROW(7884, 132),  PCM_ROW(10512, 176), PCM_ROW(13379, 224), PCM_ROW(15768, 264),
    PCM_ROW(18157, 304), PCM_ROW(21024, 352), PCM_ROW(26758, 448), PCM_ROW(31536, 528), PCM_ROW(36314, 608),
    PCM_ROW(40137, 672), PCM_ROW(42048, 704), {0, 0, 0},
};

#define RING_MASK (AUDIO_RING_SAMPLES - 1)

// ---- The block chain ----

static void BadBlockData(u32 address, const char* what) {
    if (!sBlockAudioBadDataLogged)
        PortLog("BlockAudio: %s at %08X; the stream ends", what, static_cast<unsigned>(address));
    sBlockAudioBadDataLogged = 1;
}

u32 GetBlockAudioSampleRate() { return BLOCK_AUDIO_SAMPLE_RATE; }
const u8* GetBlockAudioData() { return GbaPtrFrom<const u8>(BLOCK_AUDIO_DATA_ADDR); }

const u8* ReadNextAudioBlock() {
    u32 at = sAudioBlockNext.addr;
    // Clearing the link first makes every early return below end the chain for good; a valid block
    // sets it again.
    sAudioBlockNext = nullptr;
    if (!at) return nullptr;
    if (!IsRomAddress(at, BLOCK_AUDIO_HEADER_SIZE)) {
        BadBlockData(at, "block chain leaves the cartridge");
        return nullptr;
    }
    const u8* block = GbaPtrFrom<const u8>(at);
    if (block[0] != BLOCK_AUDIO_TAG) return nullptr;  // the end of the chain
    // The length includes the header: bytes 2 and 3 holding 1 and 3 give 1024 + 12 = 1036. Four or
    // less would leave no data, and zero would link the block to itself.
    u32 length = block[2] * 1024u + block[3] * 4u;
    if (length <= BLOCK_AUDIO_HEADER_SIZE) {
        BadBlockData(at, "bad block header");
        return nullptr;
    }
    if (!IsRomAddress(at, length)) {
        BadBlockData(at, "block leaves the cartridge");
        return nullptr;
    }
    sAudioBlockNext = GbaPtr<const u8>::FromAddress(at + length);
    return block;
}

// Decodes the next block of the chain at `position`; 0 when there is none.
static int DecodeNextAudioBlock(int position) {
    const u8* block = ReadNextAudioBlock();
    if (!block) return 0;
    s32* ring = sDecodedAudioBuffer;
    if (!DecodeAudioBlock(block + BLOCK_AUDIO_HEADER_SIZE, GbaPtrFrom<const u8>(ROM_END), ring, position)) {
        // The bit stream ran off the cartridge: silence what it wrote.
        memset(&ring[position], 0, AUDIO_BLOCK_SAMPLES * sizeof(s32));
        // Only position 0 passes this test, since blocks start at multiples of 512; its first 16
        // samples also stand in the mirror.
        if (position < AUDIO_RING_MIRROR) memset(&ring[AUDIO_RING_SAMPLES], 0, AUDIO_RING_MIRROR * sizeof(s32));
        BadBlockData(GbaAddr(block), "block data leaves the cartridge");
        sAudioBlockNext = nullptr;
        return 0;
    }
    return 1;
}

int AudioBlockStreamInit(const u8* first) {
    memset(sDecodedAudioBuffer, 0, sizeof sDecodedAudioBuffer);
    sAudioBlockNext = first;
    for (int i = 0; i < AUDIO_RING_SAMPLES / AUDIO_BLOCK_SAMPLES; i++)
        if (!DecodeNextAudioBlock(i * AUDIO_BLOCK_SAMPLES)) break;
    // Four blocks of 512 fill the ring exactly, so the next write is due at 0, where reading also
    // starts.
    sDecodedAudioWritePosition = 0;
    sDecodedAudioReadPosition = 0;
    return sAudioBlockNext.addr != 0;
}

int AudioBlockStreamUpdate() {
    s32 w = sDecodedAudioWritePosition;
    s32 r = sDecodedAudioReadPosition;
    // With w at 0, a reader at 352 must wait, while one at 704 has left samples 0-511 behind and
    // they can be replaced. The second case serves a reader that has wrapped, such as w at 1536
    // and r at 100.
    if (r > w + AUDIO_BLOCK_SAMPLES) {
        if (!sAudioBlockNext) return 0;
    } else if (!(r < w && sAudioBlockNext)) {
        return 1;  // no room yet
    }
    int decoded = DecodeNextAudioBlock(w);
    sDecodedAudioWritePosition = (w + AUDIO_BLOCK_SAMPLES) & RING_MASK;
    return decoded;
}

// ---- The stream ----

void BlockAudioStart() {
    sBlockAudioPlaying = 1;
    sBlockAudioBadDataLogged = 0;
    AudioBlockStreamInit(GetBlockAudioData());
    PcmPlaybackInit(GetBlockAudioSampleRate());
    SetVBlankCallback(VBlankIntrBlockAudio);
    PcmPlaybackStart();
}

void BlockAudioStop() {
    // Cleared first, so that BlockAudioVBlank cannot switch DMA 1 on again after PcmPlaybackStop
    // has switched it off.
    sBlockAudioPlaying = 0;
    ResetVBlankCallback();
    PcmPlaybackStop();
    m4aSoundInit();
    m4aSoundVSyncOn();
}

int BlockAudioUpdate() {
    if (!sBlockAudioPlaying) return 0;
    if (!AudioBlockStreamUpdate()) BlockAudioStop();
    return sBlockAudioPlaying;
}

void BlockAudioVBlank() {
    if (sBlockAudioPlaying) PcmPlaybackUpdate();
}

s32* GetDecodedAudioBuffer() { return sDecodedAudioBuffer; }
s32 GetDecodedAudioReadPosition() { return sDecodedAudioReadPosition; }
void SetDecodedAudioReadPosition(s32 position) { sDecodedAudioReadPosition = position & RING_MASK; }

// ---- PCM output ----

const SoundEntry* LookupPcmPlaybackConfig(u32 rate) {
    for (const SoundEntry* e = sPcmPlaybackConfigs; e->sampleRate; e++)
        if (e->sampleRate == rate) return e;
    return nullptr;
}

int PcmPlaybackInit(u32 rate) {
    const SoundEntry* e = LookupPcmPlaybackConfig(rate);
    if (!e) return 0;
    sPcmSamplesPerBuffer = e->samplesPerBuffer;
    REG16(REG_OFFSET_SOUNDCNT_H) = PCM_SOUNDCNT_H;
    REG16(REG_OFFSET_SOUNDCNT_X) = 0x80;
    REG_DMA_DAD(1) = REG_ADDR(REG_OFFSET_FIFO_A);
    // The timer overflows once per sample: 352 samples in a frame of 280896 cycles make 798 cycles
    // each, so the reload is 65536 - 798 = 64738.
    REG16(REG_OFFSET_TM0CNT_L) = u16(e->timerReload);
    REG_DMA_CNT(1) = PCM_DMA_CONTROL;
    memset(sPcmOutputBufferA, 0, sPcmSamplesPerBuffer);
    memset(sPcmOutputBufferB, 0, sPcmSamplesPerBuffer);
    // Index 1 stands for buffer A playing and 2 for B. Both begin silent, so decoded samples are
    // first heard from the second update on.
    sPcmActiveBufferIndex = 1;
    REG_DMA_SAD(1) = GbaAddr(sPcmOutputBufferA);
    return 1;
}

void PcmPlaybackStart() {
    REG16(REG_OFFSET_TM0CNT_H) = 0x80;
    REG_DMA_CNT(1) = REG_DMA_CNT(1) | PCM_DMA_ENABLE;
}

void PcmPlaybackStop() {
    REG_DMA_CNT(1) = 0;
    REG16(REG_OFFSET_TM0CNT_H) = 0;
    // Resets FIFO A, so that leftover samples are not played later.
    REG16(REG_OFFSET_SOUNDCNT_H) = REG16(REG_OFFSET_SOUNDCNT_H) | 0x0800;
}

// Points DMA 1 at the buffer filled last frame and fills the other one.
void PcmPlaybackUpdate() {
    bool first = sPcmActiveBufferIndex == 1;
    // DMA takes over a new source address only when its enable bit goes from 0 to 1, hence the
    // order off, address, on.
    REG_DMA_CNT(1) = REG_DMA_CNT(1) & ~PCM_DMA_ENABLE;
    REG_DMA_SAD(1) = GbaAddr(first ? sPcmOutputBufferB : sPcmOutputBufferA);
    REG_DMA_CNT(1) = REG_DMA_CNT(1) | PCM_DMA_ENABLE;
    s8* fill = first ? sPcmOutputBufferA : sPcmOutputBufferB;
    u32 count = sPcmSamplesPerBuffer;
    if (count > PCM_OUTPUT_BUFFER_SIZE) count = PCM_OUTPUT_BUFFER_SIZE;
    s32 r = sDecodedAudioReadPosition & RING_MASK;
    for (u32 i = 0; i < count; i++) {
        // Bits 8 to 15 become the output byte: 0x1234 plays as 0x12.
        fill[i] = s8(u32(sDecodedAudioBuffer[r]) >> 8);
        r = (r + 1) & RING_MASK;
    }
    sDecodedAudioReadPosition = r;
    sPcmActiveBufferIndex = first ? 2 : 1;
}
