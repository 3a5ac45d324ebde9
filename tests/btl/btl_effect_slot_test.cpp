// The effect slot: priority rule, common tail and dim, stop from outside,
// stock-sequence release, depth placement, and the definition table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bg_anim.h"
#include "btl/btl_effect.h"
#include "btl/btl_work.h"
#include "btl_effect_defs.h"
#include "btl_fixture.h"
#include "engine_regs.h"
#include "fade.h"

namespace {

// Positions are fixed point with 256 units to the pixel, so 100 * PX is 25600.
constexpr s32 PX = 256;

struct BtlEffSlot : testing::Test {
    BattleStepper battle;
    void SetUp() override {
        battle.Begin(0);
        battle.PassIntro();
        // A nonzero amount gives the dim a value FadeTarget can see: the tests below expect 12
        // while a dimming effect runs and 0 afterwards. With 0 here the two states would look the
        // same.
        gBtlWork->fadeAmount = 12;
    }
    void TearDown() override { battle.End(); }
    // The low two bits of a GBA background control register are the layer priority, 0 being the
    // front. The value comes from the shadow copy of the register, for the layer the battle uses
    // for effects.
    static u16 LayerPriority() { return *BgCntShadow(gBtlWork->bg) & 3; }
    // The amount the scene's fade is heading for.
    static u32 FadeTarget() { return gFadeWork->target / 256; }
};

// One starter per priority.
void StartWithPriority(int priority) {
    // A lower number is the stronger priority. The pairing of number and effect here must stay the
    // same as in kDefOfPriority, because PriorityMatrix starts by one and compares by the other.
    switch (priority) {
        case 0: BgFxStartPotion(100 * PX, 300 * PX, 0); break;
        case 1: BgFxStartExplosion(100 * PX, 300 * PX, 0); break;
        case 2: BgFxStartEnemyHit(100 * PX, 300 * PX, 0); break;
        default: BgFxStartKeldanHit(100 * PX, 300 * PX, 0); break;
    }
}
const BgAnimationDef* const kDefOfPriority[4] = {&gBgAnimDefPotion, &gBgAnimDefExplosion, &gBgAnimDefEnemyHit,
                                                 &gBgAnimDefKeldanHit};

TEST_F(BtlEffSlot, PriorityMatrix) {
    // started[running + 1][new]: running -1 is an idle slot.
    const bool started[5][4] = {
        {true, true, true, true},     // idle
        {true, false, false, false},  // running 0
        {true, true, false, false},   // running 1
        {true, true, true, false},    // running 2
        {true, true, true, true},     // running 3
    };
    // The rows amount to one rule: a new effect gets in when its number is lower than or equal to
    // the running one. So 1 replaces 1 and 2, but not 0. Counting starts at -1 to cover the idle
    // slot.
    for (int running = -1; running < 4; running++) {
        for (int next = 0; next < 4; next++) {
            SCOPED_TRACE("running " + std::to_string(running) + ", new " + std::to_string(next));
            gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
            battle.Step();
            ASSERT_TRUE(BgAnimIsStopped());
            // The running effect gets one step first, so the new start falls in a later frame; the
            // same-frame case has its own test.
            if (running >= 0) {
                StartWithPriority(running);
                battle.Step();
            }
            StartWithPriority(next);
            // With running 1 and next 2, started[2][2] is false, so the explosion and priority 1
            // must remain. For running -1 the row is all true, so kDefOfPriority[-1] is never
            // evaluated.
            const BgAnimationDef* expected = started[running + 1][next] ? kDefOfPriority[next]
                                                                        : kDefOfPriority[running];
            EXPECT_EQ(BgAnimGetCurrent(), expected);
            EXPECT_EQ(BgFxGet()->priority, started[running + 1][next] ? next : running);
        }
    }
}

TEST_F(BtlEffSlot, LaterStartOfTheSameFrameWins) {
    BgFxStartFire(0, 0, 300 * PX, 0, 200 * PX, 300 * PX, 0, 0, 66);
    BgFxStartCure(1, 50 * PX, 300 * PX, 0);
    EXPECT_EQ(BgAnimGetCurrent(), &gBgAnimDefCure01);
    // A spark after the fire has ended starts again.
    BgFxStartEnemyHit(0, 300 * PX, 0);
    // The spark, priority 2, is turned away by the cure; after 60 more steps the cure is over and
    // the same call succeeds.
    EXPECT_EQ(BgAnimGetCurrent(), &gBgAnimDefCure01);
    battle.Step(60);
    EXPECT_FALSE(BgFxIsActive());
    BgFxStartEnemyHit(0, 300 * PX, 0);
    EXPECT_EQ(BgAnimGetCurrent(), &gBgAnimDefEnemyHit);
}

TEST_F(BtlEffSlot, EndOfAnimationFreesTheSlotAndUndoesTheDim) {
    BgFxStartExplosion(100 * PX, 300 * PX, 0);  // 8 x 6 frames, dims
    EXPECT_TRUE(BgFxIsActive());
    battle.Step(20);
    EXPECT_EQ(FadeTarget(), 12u);
    EXPECT_TRUE(BgFxIsActive());
    // The scale grows by 12 a step from 256, which makes 496 after 20 steps.
    EXPECT_EQ(BgFxGet()->scaleX, 256 + 20 * 12);
    battle.Step(40);
    EXPECT_FALSE(BgFxIsActive());
    EXPECT_EQ(BgFxGet()->update, nullptr);
    EXPECT_TRUE(BgAnimIsStopped());
    EXPECT_EQ(gBldAlpha, 16 << 8 | 16);
    battle.Step(10);
    EXPECT_EQ(FadeTarget(), 0u);
}

// Both ways an effect can vanish early must not leave the scene dark.
TEST_F(BtlEffSlot, StoppedOrReplacedEffectsDoNotLeaveTheDim) {
    BgFxStartExplosion(100 * PX, 300 * PX, 0);
    battle.Step(12);
    // The dim has to be there first, or the 0 expected later would prove nothing.
    ASSERT_EQ(FadeTarget(), 12u);
    gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    battle.Step();
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_STOP_BGFX);
    EXPECT_FALSE(BgFxIsActive());
    EXPECT_TRUE(BgAnimIsStopped());
    battle.Step(10);
    EXPECT_EQ(FadeTarget(), 0u);

    // A dimming spell replaced by a plain effect: the dim ends with the new one.
    BgFxStartFire(0, 0, 300 * PX, 0, 200 * PX, 300 * PX, 0, 0, 66);
    battle.Step(12);
    BgFxStartGroundImpact(100 * PX, 300 * PX);  // priority 0, does not dim
    battle.Step(10);
    EXPECT_EQ(FadeTarget(), 12u);
    battle.Step(30);
    EXPECT_FALSE(BgFxIsActive());
    battle.Step(10);
    EXPECT_EQ(FadeTarget(), 0u);
}

TEST_F(BtlEffSlot, StockSequenceReleasesTheSlotBeforeTheEnd) {
    // The potion plays 9 x 5 = 45 frames and gives the slot up 20 before its end.
    for (bool stock : {false, true}) {
        SCOPED_TRACE(stock ? "stock sequence" : "single play");
        gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
        battle.Step();
        if (stock) {
            gBtlWork->flags |= BTL_FLAG_STOCK_SEQUENCE;
            gBtlWork->stockMove = -1;  // moves still to come
        }
        BgFxStartPotion(100 * PX, 300 * PX, 0);
        battle.Step(25);
        EXPECT_TRUE(BgFxIsActive());
        battle.Step();
        // 45 - 20 = 25, so the 26th step is the first one with the slot released. Releasing
        // differs from ending: the animation plays on, but the priority goes to 2, which lets a
        // spark of equal priority replace it.
        EXPECT_EQ(BgFxIsActive(), stock ? 0 : 1);
        EXPECT_FALSE(BgAnimIsStopped());
        EXPECT_EQ(BgFxGet()->priority, stock ? 2 : 0);
        BgFxStartEnemyHit(0, 300 * PX, 0);  // priority 2
        EXPECT_EQ(BgAnimGetCurrent(), stock ? &gBgAnimDefEnemyHit : &gBgAnimDefPotion);
        gBtlWork->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
    }
}

TEST_F(BtlEffSlot, ReleaseEarlyWithinTheGivenFrames) {
    BgFxStartExplosion(100 * PX, 300 * PX, 0);  // 48 frames
    battle.Step(10);
    // After 10 steps 38 frames are left, more than 20, so the call changes nothing. After 28 steps
    // 48 - 28 = 20 are left and the same call releases the slot.
    BgFxReleaseEarly(20);
    EXPECT_TRUE(BgFxIsActive());
    battle.Step(18);
    BgFxReleaseEarly(20);
    EXPECT_FALSE(BgFxIsActive());
    EXPECT_EQ(BgFxGet()->priority, 2);
}

TEST_F(BtlEffSlot, DepthPlacement) {
    struct Case {
        const char* what;
        bool boss;
        void (*start)();
        u16 layer;
        s16 offset;  // bossPriorityOffset, or left alone (77)
    };
    const Case cases[] = {
        {"ordinary", false, [] { BgFxStartEnemyHit(10 * PX, 320 * PX, 0); }, 1, 8},
        {"above sprites", false, [] { BgFxStartExplosion(10 * PX, 320 * PX, 0); }, 0, 77},
        {"below sprites", false, [] { BgFxStartDorranLimit(10 * PX, 320 * PX, 0, 0); }, 1, -256},
        {"boss battle", true, [] { BgFxStartEnemyHit(10 * PX, 320 * PX, 0); }, 0, 77},
        {"boss battle, below", true, [] { BgFxStartDorranLimit(10 * PX, 320 * PX, 0, 0); }, 0, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
        battle.Step();
        // The battle kind has to be set before BgFxReset, which picks the layer from it, and the
        // reset has to come before the start, which may change that layer again.
        gBtlWork->flags = c.boss ? (gBtlWork->flags | BTL_FLAG_BOSS_BATTLE) : (gBtlWork->flags & ~BTL_FLAG_BOSS_BATTLE);
        // 77 and 5 are marker values: finding them afterwards shows that the effect wrote nothing
        // there. In an ordinary battle bossY takes the effect's depth, 320 * PX.
        gBtlWork->bossPriorityOffset = 77;
        gBtlWork->bossY = 5;
        BgFxReset();  // sets the layer for the battle kind
        c.start();
        battle.Step();
        EXPECT_EQ(LayerPriority(), c.layer);
        EXPECT_EQ(gBtlWork->bossPriorityOffset, c.offset);
        EXPECT_EQ(gBtlWork->bossY, c.boss ? 5 : 320 * PX);
    }
}

TEST_F(BtlEffSlot, FrozenSlotNeitherMovesNorAnimates) {
    BgFxStartShockwave(100 * PX, 320 * PX, 0);
    battle.Step(3);
    const s32 x = BgFxGet()->x;
    const s16 timer = BgFxGet()->timer;
    u16 frame, tick;
    BgAnimGetFrameState(&frame, &tick);
    gBtlWork->flags |= BTL_FLAG_BGFX_FROZEN;
    battle.Step(5);
    u16 frame2, tick2;
    BgAnimGetFrameState(&frame2, &tick2);
    EXPECT_EQ(BgFxGet()->x, x);
    EXPECT_EQ(BgFxGet()->timer, timer);
    EXPECT_EQ(frame2 * 1000 + tick2, frame * 1000 + tick);
    gBtlWork->flags &= ~BTL_FLAG_BGFX_FROZEN;
    battle.Step();
    // Thawing resumes with one normal step of 768, 3 pixels; the five frozen steps are not made
    // up.
    EXPECT_EQ(BgFxGet()->x, x + 768);
}

// Every definition's frames lie in its chunks; palettes are 96 colours.
TEST(BtlEffDefs, DefinitionsAgreeWithTheChunkTable) {
    std::set<std::string> names, framesPastData;
    for (const BgFxDefEntry& e : gBgFxDefTable) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(names.insert(e.name).second);
        const BgAnimationDef* d = e.def;
        ASSERT_LT(e.firstChunk, BGFX_CHUNK_COUNT);
        EXPECT_EQ(d->chunks, &sBgAnimationChunks[e.firstChunk]);
        // Sizes are in bytes at two per colour: 192 is 96 colours, and the one exception has 32.
        EXPECT_EQ(d->paletteSize, std::string(e.name) == "gBgAnimDefDarkDeath" ? 64 : 192);
        const u32 frameBytes = d->tilesPerFrame * 64u;
        // Together these two bounds keep perChunk at 1 or more, so neither of the divisions that
        // follow is by zero.
        ASSERT_GT(frameBytes, 0u);
        ASSERT_LE(frameBytes, 0x8000u);
        ASSERT_GT(d->frameCount, 0);
        // A frame does not straddle chunks. With 100 tiles a frame takes 6400 bytes, five fit in
        // 0x8000, and frame 7 starts at byte 12800 of the second chunk.
        const u32 perChunk = 0x8000 / frameBytes;
        for (u32 f = 0; f < d->frameCount; f++) {
            const u32 chunk = e.firstChunk + f / perChunk;
            ASSERT_LT(chunk, u32(BGFX_CHUNK_COUNT)) << "frame " << f;
            // Compares the offset of the frame's first byte with the data size, so a frame counts
            // as past the data when none of it is stored.
            if ((f % perChunk) * frameBytes >= sBgAnimationChunks[chunk].size) framesPastData.insert(e.name);
        }
        // The pointers hold GBA cartridge addresses; 0x08000000 up to 0x0A000000 is the 32 MB
        // cartridge window.
        const u32 tilemap = u32(reinterpret_cast<uintptr_t>(d->tilemap));
        const u32 palette = u32(reinterpret_cast<uintptr_t>(d->palette));
        EXPECT_TRUE(tilemap >= 0x08000000 && tilemap < 0x0A000000);
        EXPECT_TRUE(palette >= 0x08000000 && palette < 0x0A000000);
        if (d->frameCount == 1) {
            EXPECT_EQ(d->frameDuration, 65535);
        }
    }
    EXPECT_EQ(names.size(), size_t(BGFX_DEF_COUNT));
    for (const BgAnimationChunk& c : sBgAnimationChunks) {
        EXPECT_GT(c.size, 0);
        EXPECT_LE(c.size, 0x8000);
        EXPECT_GE(c.data.addr, 0x08000000u);
        EXPECT_LT(c.data.addr + c.size, 0x0A000000u);
    }
    // Known inconsistency: this row's frames 3 and 4 lie past its chunk's data
    // (they show cleared tiles); it is kept as the table has it.
    EXPECT_EQ(framesPastData, std::set<std::string>{"sBgAnimDefRagnarokChargePurple"});
}

}  // namespace
