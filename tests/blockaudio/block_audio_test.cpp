// The streamed song: pre-decoding, the PCM player's registers and alternating
// buffers, the update's room check, the end of the chain and bad chains.
#include "lib/block_audio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "block_encoder.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "intr.h"
#include "lib/block_codec.h"
#include "lib/m4a.h"
#include "main.h"
#include "audio/sound_fifo.h"
#include "synthetic_cart.h"

namespace {

struct BlockAudioTest : testing::Test {
    SyntheticCart cart;
    std::vector<uint32_t> blockAddrs;

    void SetUp() override {
        gSoftResetMarker = 0;
        InitSystem();
        sBlockAudioBadDataLogged = 0;
    }
    void TearDown() override {
        sBlockAudioPlaying = 0;
        ResetVBlankCallback();
        // The FIFO streams the test fed stop with it.
        PortDirectSoundReset();
    }

    // Places framed blocks one after the other from `at`, then a non-'S' end.
    uint32_t PutChain(uint32_t at, const std::vector<std::vector<uint8_t>>& blocks) {
        uint32_t first = at;
        for (const auto& data : blocks) {
            std::vector<uint8_t> framed = FramedBlock(data);
            cart.PutBytes(at, framed.data(), framed.size());
            blockAddrs.push_back(at);
            at += uint32_t(framed.size());
        }
        cart.Put8(at, 0);
        return first;
    }

    static std::vector<std::vector<uint8_t>> Mixed(int count) {
        std::vector<std::vector<uint8_t>> v;
        for (int i = 0; i < count; i++) v.push_back(MixedBlock(i + 1));
        return v;
    }

    // The samples of the blocks decoded in order, as the stream's ring sees them.
    static std::vector<s32> Reference(const std::vector<std::vector<uint8_t>>& blocks) {
        s32* ring = GBA_PTR(s32, 0x02040000);
        u8* data = GBA_PTR(u8, 0x02050000);
        memset(ring, 0, 2064 * sizeof(s32));
        std::vector<s32> out;
        for (size_t b = 0; b < blocks.size(); b++) {
            memcpy(data, blocks[b].data(), blocks[b].size());
            int p = int(512 * (b % 4));
            EXPECT_EQ(DecodeAudioBlock(data, data + blocks[b].size(), ring, p), 1);
            out.insert(out.end(), ring + p, ring + p + 512);
        }
        return out;
    }

    static const s8* FilledBuffer() { return sPcmActiveBufferIndex == 2 ? sPcmOutputBufferA : sPcmOutputBufferB; }
};

TEST_F(BlockAudioTest, StartPreDecodesFourBlocksAndProgramsThePlayer) {
    auto blocks = Mixed(5);
    PutChain(BLOCK_AUDIO_DATA_ADDR, blocks);
    cart.LoadIntoRom();
    BlockAudioStart();

    std::vector<s32> ref = Reference(blocks);
    for (int i = 0; i < 2048; i++) ASSERT_EQ(sDecodedAudioBuffer[i], ref[i]) << i;
    for (int i = 0; i < 16; i++) EXPECT_EQ(sDecodedAudioBuffer[2048 + i], ref[i]) << i;
    EXPECT_EQ(sAudioBlockNext.addr, blockAddrs[4]);
    EXPECT_EQ(sDecodedAudioWritePosition, 0);
    EXPECT_EQ(sDecodedAudioReadPosition, 0);
    EXPECT_EQ(sBlockAudioPlaying, 1);

    EXPECT_EQ(REG16(REG_OFFSET_SOUNDCNT_H), 0x0B06);
    EXPECT_EQ(REG16(REG_OFFSET_SOUNDCNT_X), 0x80);
    EXPECT_EQ(REG_DMA_DAD(1), REG_ADDR(REG_OFFSET_FIFO_A));
    EXPECT_EQ(REG_DMA_SAD(1), GbaAddr(sPcmOutputBufferA));
    EXPECT_EQ(REG_DMA_CNT(1), 0xB6400000u);
    EXPECT_EQ(REG16(REG_OFFSET_TM0CNT_L), u16(-798));
    EXPECT_EQ(REG16(REG_OFFSET_TM0CNT_H), 0x80);
    EXPECT_EQ(gVBlankCallback, VBlankIntrBlockAudio);
    EXPECT_EQ(sPcmSamplesPerBuffer, 352u);
    for (int i = 0; i < 352; i++) ASSERT_TRUE(sPcmOutputBufferA[i] == 0 && sPcmOutputBufferB[i] == 0) << i;
}

TEST_F(BlockAudioTest, ShortChainLeavesTheRestSilent) {
    auto blocks = Mixed(2);
    PutChain(BLOCK_AUDIO_DATA_ADDR, blocks);
    cart.LoadIntoRom();
    EXPECT_EQ(AudioBlockStreamInit(GetBlockAudioData()), 0);
    std::vector<s32> ref = Reference(blocks);
    for (int i = 0; i < 1024; i++) ASSERT_EQ(sDecodedAudioBuffer[i], ref[i]) << i;
    for (int i = 1024; i < 2048; i++) ASSERT_EQ(sDecodedAudioBuffer[i], 0) << i;
    EXPECT_EQ(sDecodedAudioWritePosition, 0);
}

TEST_F(BlockAudioTest, VBlankPlaysTheRingThroughAlternatingBuffers) {
    PutChain(BLOCK_AUDIO_DATA_ADDR, Mixed(4));
    cart.LoadIntoRom();
    BlockAudioStart();
    for (int i = 0; i < 2048; i++) sDecodedAudioBuffer[i] = i * 256 + 0x7F;
    // The top byte is bits 8-15, without clamping.
    const s32 wide[][2] = {{0x18000, -128}, {-1, -1}, {0x7FFF, 127}, {-32768, -128}, {0x12345, 0x23}};
    for (int k = 0; k < 5; k++) sDecodedAudioBuffer[k] = wide[k][0];

    BlockAudioVBlank();  // buffer B (silent) plays, A is filled
    EXPECT_EQ(REG_DMA_SAD(1), GbaAddr(sPcmOutputBufferB));
    EXPECT_EQ(REG_DMA_CNT(1), 0xB6400000u);
    EXPECT_EQ(sPcmActiveBufferIndex, 2u);
    for (int k = 0; k < 5; k++) EXPECT_EQ(sPcmOutputBufferA[k], wide[k][1]) << k;
    for (int i = 5; i < 352; i++) ASSERT_EQ(sPcmOutputBufferA[i], s8(i)) << i;
    EXPECT_EQ(sDecodedAudioReadPosition, 352);

    VBlankIntrBlockAudio();  // through the handler: A plays from now on
    EXPECT_EQ(REG_DMA_SAD(1), GbaAddr(sPcmOutputBufferA));
    EXPECT_EQ(sPcmActiveBufferIndex, 1u);
    for (int i = 0; i < 352; i++) ASSERT_EQ(sPcmOutputBufferB[i], s8(352 + i)) << i;

    SetDecodedAudioReadPosition(1900);  // wraps at 2048
    BlockAudioVBlank();
    for (int i = 0; i < 352; i++)
        ASSERT_EQ(sPcmOutputBufferA[i], s8(u32(sDecodedAudioBuffer[(1900 + i) % 2048]) >> 8)) << i;
    EXPECT_EQ(sPcmOutputBufferA[148], -128);  // ring[0]
    EXPECT_EQ(sDecodedAudioReadPosition, 1900 + 352 - 2048);

    SetDecodedAudioReadPosition(2048 + 5);  // positions are taken mod 2048
    EXPECT_EQ(GetDecodedAudioReadPosition(), 5);
    sPcmSamplesPerBuffer = 100000;  // a count beyond the buffers is cut to them
    BlockAudioVBlank();
    EXPECT_EQ(sDecodedAudioReadPosition, 5 + PCM_OUTPUT_BUFFER_SIZE);

    sBlockAudioPlaying = 0;
    u32 sad = REG_DMA_SAD(1);
    BlockAudioVBlank();
    EXPECT_EQ(REG_DMA_SAD(1), sad);
}

// The sound hardware's FIFO path plays the buffer DMA 1 points at, 352
// samples a frame at 21024 Hz, and nothing past the end of the memory.
TEST_F(BlockAudioTest, TheFifoPathPlaysTheActiveBuffer) {
    PutChain(BLOCK_AUDIO_DATA_ADDR, Mixed(4));
    cart.LoadIntoRom();
    BlockAudioStart();
    PortDirectSoundReset();
    static float a[1200], b[1200];
    BlockAudioVBlank();
    BlockAudioVBlank();  // buffer A, with the first samples, plays now
    DirectSoundFrame f = PortDirectSoundFrame(a, b, 1.0f, 1.0f);
    EXPECT_EQ(f.fromEngine, 0);
    EXPECT_EQ(f.rate, 21024);
    EXPECT_EQ(f.count, 352);
    for (int i = 0; i < 352; i++) ASSERT_EQ(a[i], float(s8(u32(sDecodedAudioBuffer[i]) >> 8))) << i;

    // A stream left running past the end of the GBA memory plays silence there.
    const u32 start = GBA_SPACE_END - 100;
    memset(GbaPtrFrom<s8>(start), 5, 100);
    REG_DMA_SAD(1) = start;
    f = PortDirectSoundFrame(a, b, 1.0f, 1.0f);
    ASSERT_EQ(f.count, 352);
    for (int i = 0; i < 100; i++) ASSERT_EQ(a[i], 5.0f) << i;
    for (int i = 100; i < 352; i++) ASSERT_EQ(a[i], 0.0f) << i;
    f = PortDirectSoundFrame(a, b, 1.0f, 1.0f);
    for (int i = 0; i < f.count; i++) ASSERT_EQ(a[i], 0.0f) << i;
}

TEST_F(BlockAudioTest, PlaysTheWholeChainInOrderAndEndsAtItsEnd) {
    auto blocks = Mixed(9);
    PutChain(BLOCK_AUDIO_DATA_ADDR, blocks);
    cart.LoadIntoRom();
    std::vector<s32> ref = Reference(blocks);

    BlockAudioStart();
    std::vector<s8> played;
    int frames = 0;
    while (BlockAudioUpdate() && frames < 100) {
        BlockAudioVBlank();
        played.insert(played.end(), FilledBuffer(), FilledBuffer() + 352);
        frames++;
    }
    EXPECT_EQ(sBlockAudioPlaying, 0);
    // Ends when the decoder meets the chain's end, with up to three blocks
    // still unplayed; every sample played so far is the reference's.
    EXPECT_GE(played.size(), size_t(9 - 4) * 512);
    EXPECT_LT(played.size(), size_t(9) * 512);
    for (size_t i = 0; i < played.size(); i++) ASSERT_EQ(played[i], s8(u32(ref[i]) >> 8)) << i;
    std::set<s8> levels(played.begin(), played.end());
    EXPECT_GT(levels.size(), 20u);  // the fixture's song is not flat
    EXPECT_EQ(sBlockAudioBadDataLogged, 0);

    // The stop sequence: the engine owns the sound DMA and VBlank again.
    EXPECT_EQ(gVBlankCallback, VBlankIntr);
    EXPECT_EQ(*gIntrTableVBlank, VBlankIntr);
    EXPECT_EQ(REG_DMA_SAD(1), GbaAddr(&gSoundInfo.pcmBuffer[0]));
    EXPECT_EQ(REG16(REG_OFFSET_TM0CNT_H), 0x80);

    // Further updates decode nothing and set nothing up again.
    REG_DMA_SAD(1) = 0;
    s32 w = sDecodedAudioWritePosition;
    SetDecodedAudioReadPosition(1500);
    EXPECT_EQ(BlockAudioUpdate(), 0);
    BlockAudioVBlank();
    EXPECT_EQ(REG_DMA_SAD(1), 0u);
    EXPECT_EQ(sDecodedAudioWritePosition, w);
}

TEST_F(BlockAudioTest, StopEndsThePlayer) {
    PutChain(BLOCK_AUDIO_DATA_ADDR, Mixed(6));
    cart.LoadIntoRom();
    BlockAudioStart();
    BlockAudioStop();
    EXPECT_EQ(sBlockAudioPlaying, 0);
    EXPECT_EQ(*gIntrTableVBlank, VBlankIntr);
    EXPECT_TRUE(REG16(REG_OFFSET_SOUNDCNT_H) & 0x0800);  // set by the engine's init too
    EXPECT_EQ(REG_DMA_SAD(1), GbaAddr(&gSoundInfo.pcmBuffer[0]));
    EXPECT_EQ(BlockAudioUpdate(), 0);

    PcmPlaybackInit(21024);
    PcmPlaybackStart();
    PcmPlaybackStop();
    EXPECT_EQ(REG_DMA_CNT(1), 0u);
    EXPECT_EQ(REG16(REG_OFFSET_TM0CNT_H), 0);
    EXPECT_EQ(REG16(REG_OFFSET_SOUNDCNT_H), 0x0B06 | 0x0800);
}

TEST(BlockAudioRates, PlaybackConfigs) {
    struct {
        u32 rate;
        int ok;
        u32 samples;
        u16 reload;
    } cases[] = {
        {21024, 1, 352, u16(-798)},  {5734, 1, 96, u16(-2926)}, {42048, 1, 704, u16(-399)},
        {13379, 1, 224, u16(-1254)}, {22050, 0, 0, 0},          {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        sPcmSamplesPerBuffer = 7;
        EXPECT_EQ(PcmPlaybackInit(c.rate), c.ok) << c.rate;
        if (!c.ok) {
            EXPECT_EQ(LookupPcmPlaybackConfig(c.rate), nullptr);
            EXPECT_EQ(sPcmSamplesPerBuffer, 7u) << c.rate;
            continue;
        }
        EXPECT_EQ(sPcmSamplesPerBuffer, c.samples) << c.rate;
        EXPECT_EQ(REG16(REG_OFFSET_TM0CNT_L), c.reload) << c.rate;
    }
    EXPECT_EQ(GetBlockAudioSampleRate(), 21024u);
}

// Bad chains end the stream with one log line; nothing loops or reads past
// the cartridge.
TEST_F(BlockAudioTest, BadChainsEndTheStream) {
    std::vector<uint8_t> good = FramedBlock(LongUnitBlock(0, 1));
    ASSERT_EQ(good.size(), 68u);
    struct {
        const char* name;
        uint32_t first;
        std::vector<uint8_t> bytes;
        int decodedBlocks;  // blocks whose samples are in the ring
    } cases[] = {
        {"zero length", 0x09000000, {'S', 0, 0, 0}, 0},
        {"length 4: no data", 0x09000000, {'S', 0, 0, 1}, 0},
        {"block runs past the cartridge", ROM_END - 256, {'S', 0, 1, 0}, 0},
        {"chain walks off the cartridge", ROM_END - 68, good, 1},
        {"data runs past the cartridge", ROM_END - 36, {'S', 0, 0, 9}, 0},
        {"chain starts outside the cartridge", 0x0A000000, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticCart fresh;
        if (c.first < ROM_END) fresh.PutBytes(c.first, c.bytes.data(), c.bytes.size());
        if (c.first == ROM_END - 36) fresh.PutBytes(c.first + 4, good.data() + 4, 32);  // cut short
        fresh.LoadIntoRom();
        sBlockAudioBadDataLogged = 0;
        for (int i = 0; i < 2064; i++) sDecodedAudioBuffer[i] = 12345;
        EXPECT_EQ(AudioBlockStreamInit(GbaPtrFrom<const u8>(c.first)), 0);
        EXPECT_EQ(sBlockAudioBadDataLogged, 1);
        EXPECT_EQ(sAudioBlockNext.addr, 0u);
        EXPECT_EQ(sDecodedAudioBuffer[0], c.decodedBlocks ? 256 : 0);
        EXPECT_EQ(sDecodedAudioBuffer[2048], sDecodedAudioBuffer[0]);
        for (int i = 512; i < 2064 - 16; i++) ASSERT_EQ(sDecodedAudioBuffer[i], 0) << i;
    }
}

TEST_F(BlockAudioTest, ABadBlockMidStreamStopsIt) {
    auto blocks = Mixed(5);
    PutChain(BLOCK_AUDIO_DATA_ADDR, blocks);
    uint32_t bad = blockAddrs.back() + uint32_t(FramedBlock(blocks.back()).size());
    const uint8_t zeroLength[] = {'S', 0, 0, 0};
    cart.PutBytes(bad, zeroLength, 4);
    cart.LoadIntoRom();
    BlockAudioStart();
    int frames = 0;
    while (BlockAudioUpdate() && frames < 1000) {
        BlockAudioVBlank();
        frames++;
    }
    EXPECT_LT(frames, 20);
    EXPECT_EQ(sBlockAudioPlaying, 0);
    EXPECT_EQ(sBlockAudioBadDataLogged, 1);
    EXPECT_EQ(*gIntrTableVBlank, VBlankIntr);
}

}  // namespace
