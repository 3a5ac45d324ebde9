// Animation records stepping through synthetic cartridge animation tables.
#include "anim.h"
#include "display_fixture.h"

namespace {

// Builds a small set of animation tables in a synthetic cartridge and points one AnimState at
// them. The builder hands back cartridge addresses, which the At helpers turn into pointers, so
// tests can compare the graphics pointer an update returns with a known G(i).
struct AnimTest : DisplayTest {
    CartBuilder cart;
    u32 gfx[3] = {};
    u32 anims = 0, gfxTable = 0;
    AnimState anim{};

    void SetUp() override {
        DisplayTest::SetUp();
        for (u32 i = 0; i < 3; i++) gfx[i] = cart.Halfwords({0, u16(i)});
        gfxTable = cart.Words({gfx[0], gfx[1], gfx[2], 0x0F000000});  // the last one points nowhere
        // The third halfword is the frame count, followed by a graphics index and a duration for
        // each frame: here graphics 0 for 2 updates, then graphics 1 for 3.
        const u32 twoFrames = cart.Halfwords({4, 8, 2, 0, 2, 1, 3});
        const u32 empty = cart.Halfwords({0, 0, 0});
        const u32 zeroDurations = cart.Halfwords({0, 0, 3, 2, 0, 0, 1, 1, 1});
        const u32 badGfx = cart.Halfwords({0, 0, 1, 3, 1});
        // A record's position in this table is the animation id the tests pass: 0 has two frames,
        // 1 none, 2 three, 3 a bad header pointer and 4 a bad graphics pointer.
        anims = cart.Words({twoFrames, empty, zeroDurations, 0x0F000000, badGfx});
        cart.Load();
        AnimInit(&anim, Table(), Gfx());
    }
    const AnimTableEntry* Table() { return At<const AnimTableEntry>(anims); }
    const AnimGfxEntry* Gfx() { return At<const AnimGfxEntry>(gfxTable); }
    const u16* G(u32 i) { return At<const u16>(gfx[i]); }
};

// Durations 2 and 3 mean updates 1-2 show frame 0 and updates 3-5 frame 1. The animation counts as
// finished on update 5, while its last frame is still showing, and stays so even when it loops.
// Without the loop flag the last frame is held.
TEST_F(AnimTest, StepsThroughDurationsWithAndWithoutLoop) {
    struct Case {
        u16 flags;
        std::vector<u32> frames;
        u32 finishedAt;
    };
    const Case cases[] = {
        {0, {0, 0, 1, 1, 1, 1, 1, 1}, 5},
        {ANIM_FLAG_LOOP, {0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0}, 5},
    };
    for (const Case& c : cases) {
        AnimStart(&anim, 0, c.flags);
        EXPECT_EQ(anim.frameCount, 2);
        for (u32 u = 0; u < c.frames.size(); u++) {
            EXPECT_EQ(AnimUpdate(&anim), G(c.frames[u])) << "flags " << c.flags << " update " << u + 1;
            EXPECT_EQ(AnimIsFinished(&anim), u + 1 >= c.finishedAt ? 1 : 0)
                << "flags " << c.flags << " update " << u + 1;
        }
    }
}

// Frame 0 of this animation has duration 0 but is still shown for one update before graphics 0 and
// 1 follow.
TEST_F(AnimTest, ZeroDurationsActAsOne) {
    AnimStart(&anim, 2, ANIM_FLAG_LOOP);
    for (u32 expected : {2u, 0u, 1u, 2u}) EXPECT_EQ(AnimUpdate(&anim), G(expected));
}

TEST_F(AnimTest, ChangeStartAndKeepFrame) {
    AnimStart(&anim, 0, 0);
    AnimUpdate(&anim);
    AnimUpdate(&anim);
    AnimUpdate(&anim);  // frame 1, timer 1
    // The id is already running, so the call changes nothing; even the new loop flag is not taken
    // over.
    AnimChange(&anim, 0, ANIM_FLAG_LOOP);
    EXPECT_EQ(AnimGetFrame(&anim), 1);
    EXPECT_EQ(anim.timer, 1);
    EXPECT_EQ(anim.flags, 0);
    // Unlike AnimChange, AnimStart always switches, and this flag carries over both frame and
    // timer.
    AnimStart(&anim, 2, ANIM_FLAG_KEEP_FRAME);
    EXPECT_EQ(AnimGetFrame(&anim), 1);
    EXPECT_EQ(anim.timer, 1);
    EXPECT_EQ(AnimGetId(&anim), 2);
    EXPECT_EQ(AnimGetGfxIndex(&anim), 0);
    AnimChangeWithTables(&anim, 2, 0, Table(), Gfx());  // same tables and id: nothing
    EXPECT_EQ(anim.timer, 1);
    AnimChange(&anim, 0, 0);
    EXPECT_EQ(AnimGetFrame(&anim), 0);
    EXPECT_EQ(anim.timer, 0);
    // A kept frame past a shorter animation is brought back inside it.
    AnimStart(&anim, 2, 0);
    AnimSetFrame(&anim, 2);
    // Animation 0 has only frames 0 and 1, so the kept frame 2 becomes 1.
    AnimStart(&anim, 0, ANIM_FLAG_KEEP_FRAME);
    EXPECT_EQ(AnimGetFrame(&anim), 1);
    EXPECT_EQ(AnimGetGfx(&anim), G(1));
}

TEST_F(AnimTest, FrameEndingSetFrameAndReset) {
    AnimStart(&anim, 0, 0);
    EXPECT_EQ(AnimIsFrameEnding(&anim), 0);
    AnimUpdate(&anim);
    // Frame 0 lasts two updates; after the first, the next one is its last.
    EXPECT_EQ(AnimIsFrameEnding(&anim), 1);
    for (int i = 0; i < 4; i++) AnimUpdate(&anim);
    EXPECT_TRUE(AnimIsFinished(&anim));
    EXPECT_EQ(AnimIsFrameEnding(&anim), 0);  // finished and not looping
    AnimSetFrame(&anim, 2);                  // beyond the frames: ignored
    EXPECT_TRUE(AnimIsFinished(&anim));
    // A frame inside the range also clears the finished state, so the animation can run on.
    AnimSetFrame(&anim, 1);
    EXPECT_FALSE(AnimIsFinished(&anim));
    AnimUpdate(&anim);
    AnimReset(&anim);
    EXPECT_EQ(AnimGetFrame(&anim), 0);
    EXPECT_EQ(anim.timer, 0);
    EXPECT_EQ(AnimGetGfx(&anim), G(0));
}

TEST_F(AnimTest, RandomStartStaysInside) {
    // Repeated because a single random pick could land inside the range by luck.
    for (int i = 0; i < 20; i++) {
        AnimStart(&anim, 2, ANIM_FLAG_RANDOM_START);
        EXPECT_LT(AnimGetFrame(&anim), 3);
        EXPECT_EQ(anim.timer, 0);
    }
}

// With no frames or a bad header the frame pointer itself is null. With a bad graphics pointer the
// frames are found and only the graphics come back null, so callers must check the result of each
// update.
TEST_F(AnimTest, MissingAndMalformedAnimationsYieldNothing) {
    AnimStart(&anim, 1, ANIM_FLAG_LOOP);  // no frames
    EXPECT_EQ(anim.frames.get(), nullptr);
    EXPECT_EQ(AnimUpdate(&anim), nullptr);
    EXPECT_EQ(AnimGetGfx(&anim), nullptr);
    EXPECT_EQ(AnimIsFrameEnding(&anim), 0);
    AnimStart(&anim, 3, 0);  // header pointer outside game data
    EXPECT_EQ(anim.frames.get(), nullptr);
    EXPECT_EQ(AnimUpdate(&anim), nullptr);
    AnimStart(&anim, 4, 0);  // graphics pointer outside game data
    EXPECT_NE(anim.frames.get(), nullptr);
    EXPECT_EQ(AnimUpdate(&anim), nullptr);
    AnimInit(&anim, nullptr, nullptr);
    AnimStart(&anim, 0, 0);
    EXPECT_EQ(AnimUpdate(&anim), nullptr);
}

// Odd cartridge pointers where records are read: refused like pointers
// outside game data, never read misaligned.
TEST_F(AnimTest, MisalignedRecordsAreRefused) {
    const u32 good = cart.Halfwords({0, 0, 1, 0, 1, 0});  // header, then one frame
    // Read from this odd address, the frame count would come out as 0x0100 instead of zero, so
    // null frames here mean a refusal and not an empty animation.
    const u32 oddHeader = cart.Halfwords({0, 0, 0, 1, 0, 1, 0}) + 1;
    // Two bytes on is even, but still off the four-byte boundary that the table's 32-bit pointers
    // need.
    const u32 oddGfxTable = cart.Words({gfx[0], gfx[1]}) + 2;
    const u32 oddGfx = cart.Words({gfx[0] + 1});
    const u32 table = cart.Words({good, oddHeader});
    // SetUp loaded the cartridge before these records were added, so it has to be loaded again.
    cart.Load();
    // clang-format off
    struct Case {
        const char* name;
        u32 anims, gfxTable;
        u16 id;
        bool frames;
    } cases[] = {
        {"aligned", table, gfxTable, 0, true},
        {"odd table", table + 1, gfxTable, 0, false},
        {"odd header", table, gfxTable, 1, false},
        {"odd graphics table", table, oddGfxTable, 0, true},
        {"odd graphics", table, oddGfx, 0, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        AnimInit(&anim, At<const AnimTableEntry>(c.anims), At<const AnimGfxEntry>(c.gfxTable));
        AnimStart(&anim, c.id, 0);
        EXPECT_EQ(anim.frames.get() != nullptr, c.frames) << c.name;
        const u16* shown = AnimUpdate(&anim);
        // Graphics are expected only where both the frames and the intact graphics table are in
        // use, which is the aligned case alone.
        EXPECT_EQ(shown, c.frames && c.gfxTable == gfxTable ? G(0) : nullptr) << c.name;
    }
}

}  // namespace
