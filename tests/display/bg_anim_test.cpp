// Background animation playback and the background tile transfer task.
#include "acgtrans.h"
#include "bg_anim.h"
#include "display_fixture.h"

namespace {

// Plays a four-frame tile animation from a synthetic cartridge and checks frame timing, queued
// copies, scroll and visibility, then runs the task that spreads a tile transfer over several
// updates. SetUp builds the records, picks the mode 0 layout and clears the layer bits; a test may
// still alter def before BgAnimStart. Starting queues palette and tilemap copies of its own, so
// tests that count copies flush first. Frame bytes encode both frame and offset, so one VRAM byte
// tells which frame arrived.
struct BgAnimTest : DisplayTest {
    CartBuilder cart;
    BgAnimationDef def{};
    u32 frames = 0;  // 4 frames of 64 bytes; byte i of frame f is 16 f + i

    void SetUp() override {
        DisplayTest::SetUp();
        std::vector<u8> bytes(4 * 64);
        for (u32 i = 0; i < bytes.size(); i++) bytes[i] = u8(16 * (i / 64) + i % 64);
        frames = cart.Bytes(bytes.data(), u32(bytes.size()));
        const u32 chunk = cart.Words({frames, 4 * 64});
        const u32 tilemap = cart.Pattern(2048, 0x30);
        const u32 palette = cart.Pattern(32, 0x70);
        cart.Load();
        def.chunks = At<const BgAnimationChunk>(chunk);
        def.tilemap = At<const void>(tilemap);
        def.palette = At<const void>(palette);
        def.paletteSize = 32;
        def.tilesPerFrame = 2;
        def.originX = 30;  // 120 pixels
        def.originY = 20;
        def.frameCount = 4;
        def.frameDuration = 3;
        SetBgMode0();
        // With the layer bits clear, Shown() can turn true only through a later call.
        gDispCnt = 0x40;
    }
    u8* Tiles() { return At<u8>(VRAM_START + 0x4000); }  // BG1's character base
    bool Shown() { return gDispCnt & 0x200; }
    // One display frame: returns the number of copies the update queued.
    u32 Update() {
        BgAnimUpdate();
        // Read before the flush, which empties the queue, so the result belongs to this update
        // alone.
        const u32 n = gDma3Requests->requestCount;
        FlushDma3Queue();
        return n;
    }
};

TEST_F(BgAnimTest, FourFramesOfDurationThreeEndOnThe13thUpdate) {
    BgAnimInit(1, 0, 0);
    BgAnimStart(&def, 120, 80);
    FlushDma3Queue();
    EXPECT_EQ(memcmp(At(VRAM_START + 15 * 0x800), def.tilemap, 2048), 0);
    EXPECT_EQ(GetBgScrollX(1), 0u);
    for (u32 update = 1; update <= 12; update++) {
        const u32 frame = (update - 1) / 3;
        // A frame is copied on the first of its three updates: 1, 4, 7 and 10 queue one copy, the
        // rest none. On update 4 the frame is 1, so byte 5 reads 16 + 5 = 21.
        EXPECT_EQ(Update(), (update - 1) % 3 == 0 ? 1u : 0u) << "update " << update;
        EXPECT_EQ(Tiles()[5], u8(16 * frame + 5)) << "update " << update;
        EXPECT_TRUE(Shown());
        EXPECT_FALSE(BgAnimIsStopped());
    }
    u16 frame, timer;
    BgAnimGetFrameState(&frame, &timer);
    // The twelfth update already moved the counter past the last frame, yet the animation still
    // counts as running; the thirteenth stops it and hides the layer.
    EXPECT_EQ(frame, 4);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(Update(), 0u);
    EXPECT_TRUE(BgAnimIsStopped());
    EXPECT_EQ(BgAnimGetCurrent(), nullptr);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(BgAnimGetDuration(&def), 12u);
}

TEST_F(BgAnimTest, LoopStartResumesAfterOneIdleUpdate) {
    BgAnimInit(1, 0, 0);
    BgAnimStart(&def, 120, 80);
    BgAnimSetLoopStartFrame(1);
    FlushDma3Queue();
    for (int i = 0; i < 12; i++) Update();
    EXPECT_EQ(Update(), 0u);  // back to frame 1, nothing advances
    u16 frame, timer;
    BgAnimGetFrameState(&frame, &timer);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(timer, 0);
    // The copy of frame 1 comes on the fourteenth update, one later than an unbroken loop would
    // give.
    EXPECT_EQ(Update(), 1u);
    EXPECT_EQ(Tiles()[0], 16);
}

TEST_F(BgAnimTest, StopFrameHoldsTheAnimation) {
    BgAnimInit(1, 0, 0);
    BgAnimStart(&def, 120, 80);
    BgAnimSetStopFrame(2);
    // At one update per frame, ten updates would run past all four frames, so frame 2 can only be
    // the hold. A held animation counts as running until BgAnimStop.
    BgAnimSetFrameDuration(1);
    for (int i = 0; i < 10; i++) Update();
    u16 frame;
    BgAnimGetFrameState(&frame, nullptr);
    EXPECT_EQ(frame, 2);
    EXPECT_FALSE(BgAnimIsStopped());
    BgAnimStop();
    EXPECT_TRUE(BgAnimIsStopped());
    EXPECT_FALSE(Shown());
}

TEST_F(BgAnimTest, OutOfRangeScrollHidesTheLayerAndStreamsNothing) {
    BgAnimInit(1, 0, 0);
    def.originX = 50;  // scroll = 200 - x
    def.frameDuration = 1;
    BgAnimStart(&def, 0, 80);
    FlushDma3Queue();
    EXPECT_EQ(Update(), 0u);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Tiles()[1], 0);
    BgAnimSetPosition(100, 80);  // scroll 100
    EXPECT_EQ(Update(), 1u);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(GetBgScrollX(1), 100u);
    EXPECT_EQ(Tiles()[1], 16 + 1);  // the hidden update still advanced the frame
}

TEST_F(BgAnimTest, ShortChunkClearsTheRestOfTheFrame) {
    def.chunks = At<const BgAnimationChunk>(cart.Words({frames, 100}));  // frame 1 has 36 bytes in it
    // The new chunk record was added after SetUp loaded the cartridge, so the image has to be
    // loaded again.
    cart.Load();
    BgAnimInit(1, 0, 0);
    def.frameDuration = 1;
    BgAnimStart(&def, 120, 80);
    FlushDma3Queue();
    // Marker bytes show where writing ends: bytes 36-63 must be zeroed, not left over from frame
    // 0, and byte 64 belongs to the next frame's size and must survive.
    memset(Tiles(), 0xEE, 128);
    Update();
    Update();
    EXPECT_EQ(Tiles()[35], 16 + 35);
    EXPECT_EQ(Tiles()[36], 0);
    EXPECT_EQ(Tiles()[63], 0);
    EXPECT_EQ(Tiles()[64], 0xEE);
}

TEST_F(BgAnimTest, AffineLayerSetsTheMatrix) {
    SetBgMode1();
    BgAnimInit(2, 0x4000, 1);
    EXPECT_EQ(gBg2Cnt & 0xC000, 0x4000);
    def.tilesPerFrame = 1;  // 64 bytes of 256-colour tiles
    BgAnimStart(&def, 30, 10);
    EXPECT_EQ(gDma3Requests->requestCount, 2);  // palette and map
    // An affine map has one byte per entry, so 32 x 32 tiles take 1024 bytes against 2048 for a
    // text map.
    EXPECT_EQ(gDma3Requests->requests[1].size, 1024);
    FlushDma3Queue();
    Update();
    EXPECT_EQ(gBg2PA, 256);
    EXPECT_EQ(gBg2PB, 0);
    EXPECT_EQ(gBg2X, (120 << 8) - 30 * 256);
    EXPECT_EQ(gBg2Y, (80 << 8) - 10 * 256);
    EXPECT_TRUE(gDispCnt & 0x400);
    // 64 is a quarter turn of a 256-step circle, so the cosine in PA drops from 256 to 0.
    BgAnimSetTransform(64, 256, 256);
    Update();
    EXPECT_EQ(gBg2PA, 0);
}

TEST_F(BgAnimTest, UnplayableDefinitionsAreRefused) {
    BgAnimInit(1, 0, 0);
    def.tilesPerFrame = 0;
    BgAnimStart(&def, 0, 0);
    EXPECT_TRUE(BgAnimIsStopped());
    def.tilesPerFrame = 0x401;  // more than one chunk per frame
    BgAnimStart(&def, 0, 0);
    EXPECT_EQ(BgAnimGetCurrent(), nullptr);
}

TEST_F(BgAnimTest, TileTransferSpreadsOverFrames) {
    EXPECT_STREQ(gTaskDescAcgtrans.name, "task_acgtrans");
    EXPECT_EQ(gTaskDescAcgtrans.workSize, 20);
    TaskPool pool;
    TaskPoolInit(&pool, 4);
    struct Case {
        u16 frames;
        std::vector<u32> bytes;
    };
    // Ten tiles are 320 bytes. Over 3 frames that is 106 per update, and the remainder of 2 needs
    // a fourth update; 0 and 1 both send everything at once.
    const Case cases[] = {{3, {106, 106, 106, 2}}, {0, {320}}, {1, {320}}};
    for (const Case& c : cases) {
        memset(Tiles(), 0, 0x400);
        EnableBg(1);
        // The 320 bytes run 64 past the frame data into the records laid out after it, which is
        // fine because the final compare reads the same source.
        Task* task = CreateBgTileTransferTask(&pool, 1, 3, 10, c.frames, At(frames));
        ASSERT_NE(task, nullptr);
        EXPECT_FALSE(Shown());
        for (size_t u = 0; u < c.bytes.size(); u++) {
            ASSERT_TRUE(IsTaskActiveNamed(task, gTaskDescAcgtrans.name))
                << "frames " << c.frames << " update " << u + 1;
            TaskPoolUpdate(&pool);
            FlushDma3Queue();
            EXPECT_EQ(GetVTransTransferredBytes(), c.bytes[u]) << "frames " << c.frames << " update " << u + 1;
            EXPECT_FALSE(Shown());
        }
        EXPECT_FALSE(IsTaskActive(task)) << "frames " << c.frames;
        EXPECT_EQ(memcmp(Tiles() + 96, At(frames), 320), 0) << "frames " << c.frames;
    }
}

}  // namespace
