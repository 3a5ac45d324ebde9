// The objects that stop or lure Bramble, with him and the player on the
// synthetic cartridge's map: the trap's request, the pile's hits, the honey
// pot's eating, the trap balloon taken or popped, the view they keep to.
#include <gtest/gtest.h>

#include <cstring>

#include "brm/brm_bramble.h"
#include "brm/brm_keldan.h"
#include "brm/brm_lures.h"
#include "brm/brm_map_task.h"
#include "brm/brm_mode.h"
#include "brm_art.h"
#include "brm_cart.h"
#include "brm_world_fixture.h"
#include "engine_reset.h"
#include "fld_player_cart.h"
#include "gba/io_reg.h"
#include "key.h"
#include "random.h"
#include "sprite.h"

namespace {

// Positions are 8.8 fixed point, 256 to the pixel. Multiplying keeps the sign for negative pixels,
// where a left shift would be less plain.
constexpr s32 PX(s32 v) { return v * 256; }

// Each test puts Bramble and the player down with Spawn, adds an object to the same task pool, and
// steps it with Frame. Results are read from shared state: gBrambleRequest, the collider pools,
// Bramble's action and whether the object's task still lives.
struct BrmLuresTest : BrmPoolTest {
    // Null until Spawn has run, so a test calls Spawn before it touches this.
    BrambleWork* w = nullptr;

    void SetUp() override {
        StartBrmPool(8);
        // Starting at 1 leaves room for the honey test to watch the gauge climb to BRM_GAUGE_FULL.
        gBrmState.gauge = 1;
        gBrmState.gaugeTimer = 100;
        // The request is a global that outlives a test; without this a trap request from one test
        // could be read in the next.
        gBrambleRequest = BRAMBLE_REQUEST_NONE;
    }
    // The player and Bramble (sitting still unless told otherwise).
    void Spawn(s32 bx, s32 by, s32 action = BRAMBLE_ACTION_SIT) {
        // The player stands 70 px right of Bramble and 20 px below him: Spawn(600, 500) puts the
        // player at (670, 520).
        w = SpawnBrmPair(action, bx, by, bx + 70, by + 20);
        // A fatal gtest assertion needs a void function and returns from that function alone,
        // which is why the result goes into w instead of being returned.
        ASSERT_NE(w, nullptr);
    }
    // Takes whole pixels and returns what TaskCreate gave, unchecked; callers that depend on the
    // object test the pointer themselves.
    Task* Object(const TaskDesc& desc, s32 x, s32 y) {
        BrmSpawnArgs args = {{PX(x), PX(y), 0, 0}, 0};
        return TaskCreate(&pool, &desc, &args);
    }
    static bool PoolEmpty(s32 type) { return ListPoolFirst(ColliderGetPool(type)) == nullptr; }
};

TEST_F(BrmLuresTest, TrapPostsItsRequestEveryTouchingFrame) {
    Spawn(600, 500);
    Object(gTaskDescBrmTrap, 600, 500);
    Frame();  // in view: its collider
    Frame();  // the first contact
    for (int i = 0; i < 3; i++) {
        // Cleared before the step, so the value checked afterwards must have been posted in this
        // very frame and not left from the one before.
        gBrambleRequest = BRAMBLE_REQUEST_NONE;
        Frame();
        EXPECT_EQ(gBrambleRequest, BRAMBLE_REQUEST_TRAP) << "frame " << i;
        EXPECT_EQ(gBrambleRequestX, PX(600));
    }
    EXPECT_EQ(w->action, BRAMBLE_ACTION_SIT) << "sitting, he does not act on it";
}

// The trap and the pit load 256 bytes of tiles: every graphic of theirs on
// the test cartridge fits them (a larger one would spill past the slot).
TEST_F(BrmLuresTest, TrapAndPitGraphicsFitTheirTiles) {
    for (uint32_t family : {BRM_LURE_ART_TRAP, BRM_LURE_ART_PIT})
        for (uint32_t g = 0; g < 16; g++) {
            // The family starts with a table of 32-bit addresses, so graphic 5 has its address at
            // byte 20.
            const uint32_t frame = *GBA_PTR(const uint32_t, BrmFamilyAddr(family) + 4 * g);
            // Fatal on purpose: the next line reads through this address, so a bad one has to end
            // the test first.
            ASSERT_TRUE(IsRomAddress(frame, 2, 2)) << family << " " << g;
            EXPECT_LE(GetSpriteTileBytes(GBA_PTR(const u16, frame)), 256u) << family << " graphic " << g;
        }
}

TEST_F(BrmLuresTest, PileFallsAfterItsHitsEachWaitingForItsRow) {
    struct Case {
        u32 stage;
        int hits;
    };
    // The hits follow the chain in NextBrmPileStage down to stage 7. From 0 it runs 1, 3, 5, 7,
    // which is four hits; from 4 it runs 5, 7, which is two.
    const Case cases[] = {{0, 4}, {2, 3}, {4, 2}, {6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // gtest has already run SetUp once, so the case first tears that pool down and then builds
        // its own; a pile left from the last case would spoil the count.
        TearDown();
        SetUp();
        Spawn(500, 400);
        BrmPileArgs args = {{PX(600), PX(480), 0, 0}, c.stage};
        ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmPile, &args), nullptr);
        attack = args.pos;
        Frame();
        ASSERT_FALSE(PoolEmpty(COLLIDER_TYPE_PLATFORM));
        // The attack stays on for the whole loop, so the spacing between hits comes from the pile
        // waiting and not from the test.
        attacking = true;
        // With -100 a hit at f = 0 counts as 100 frames after the last one, so the spacing check
        // does not trip on the first hit.
        int hits = 0, lastHit = -100;
        for (int f = 0; f < 200 && !PoolEmpty(COLLIDER_TYPE_PLATFORM); f++) {
            const Collider* pile = static_cast<const Collider*>(ListPoolFirst(ColliderGetPool(COLLIDER_TYPE_PLATFORM)));
            // Copied out before the step, since Frame may change or release the collider that the
            // pointer refers to.
            s32 height = pile->height;
            Frame();
            const Collider* after = static_cast<const Collider*>(
                ListPoolFirst(ColliderGetPool(COLLIDER_TYPE_PLATFORM)));
            // A hit shows as a new height or as a vanished collider. Both are needed: the last
            // step, from stage 5 to 7, has height 9 on both sides, so there the missing collider
            // is the sign.
            if (after == nullptr || after->height != height) {
                EXPECT_GE(f - lastHit, int(kBrmPileCartHitFrames * kBrmLureCartFrameTime))
                    << "a hit before the row ended";
                hits++;
                lastHit = f;
            }
        }
        EXPECT_EQ(hits, c.hits);
        EXPECT_TRUE(PoolEmpty(COLLIDER_TYPE_PLATFORM)) << "flat: no collider";
    }
}

TEST(BrmPileRules, StagesAndHeights) {
    // Indexed by the current stage. Even stages join the odd chain at their first hit, and 7 leads
    // to itself, so a further hit changes nothing.
    const u16 next[] = {1, 3, 3, 5, 5, 7, 7, 7};
    const s32 height[] = {32, 24, 24, 16, 16, 9, 9, 9};
    for (u16 s = 0; s < 8; s++) {
        EXPECT_EQ(NextBrmPileStage(s), next[s]) << s;
        EXPECT_EQ(GetBrmPileHeight(s), height[s]) << s;
    }
    // A fixed seed makes the draws the same on each run. Of 400 draws about 100 fall on each even
    // stage, so a floor of 50 leaves a wide margin.
    SeedRandom(3);
    int seen[8] = {};
    for (int i = 0; i < 400; i++) seen[GetRandomBrmPileStage()]++;
    for (u16 s : {1, 3, 5, 7}) EXPECT_EQ(seen[s], 0) << s;
    for (u16 s : {0, 2, 4, 6}) EXPECT_GT(seen[s], 50) << "a quarter each, " << s;
}

TEST_F(BrmLuresTest, HoneyPotIsEatenAndRefillsTheGaugeAtItsEatingFrame) {
    // Bramble sits on the spot beside the pot: pot + (11, -10) px.
    Spawn(611, 490);
    Task* pot = Object(gTaskDescBrmHoney, 600, 500);
    Frame();
    Frame();
    EXPECT_EQ(gBrambleRequest, BRAMBLE_REQUEST_HONEY);
    // The eating action is set by hand, skipping the approach, and its animation is started with
    // it so that the frames counted below begin at the row's start.
    w->action = BRAMBLE_ACTION_EAT_HONEY_2;
    SetBrambleAnimation(w, w->action);
    int framesToRefill = 0;
    for (int f = 0; f < 60 && gBrambleGauge != BRM_GAUGE_FULL; f++) {
        Frame();
        framesToRefill++;
    }
    EXPECT_EQ(gBrambleGauge, BRM_GAUGE_FULL);
    EXPECT_EQ(gBrambleGaugeTimer, BRM_GAUGE_TIMER_FULL);
    // Graphic 8 is the eighth of the row's frames.
    EXPECT_GE(framesToRefill, 7 * kBrmLureCartFrameTime - 1);
    // Seven frames of the row must pass before the eighth shows; one update of slack on either
    // side allows for where in the step the counting begins.
    EXPECT_LE(framesToRefill, 7 * kBrmLureCartFrameTime + 1);
    for (int f = 0; f < 60 && IsTaskActive(pot); f++) Frame();
    EXPECT_FALSE(IsTaskActive(pot)) << "the pot ends with its row";
}

// The objects stand at (2400, 1400), far more than a 240 by 160 screen away from the pair near
// (600, 500).
TEST_F(BrmLuresTest, ObjectsOutOfViewHoldNoColliderOrNode) {
    Spawn(600, 500);
    for (const TaskDesc* d : {&gTaskDescBrmTrap, &gTaskDescBrmHoney, &gTaskDescBrmTrapballoon})
        ASSERT_NE(Object(*d, 2400, 1400), nullptr) << d->name;
    BrmPileArgs args = {{PX(2400), PX(1400), 0, 0}, 0};
    ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmPile, &args), nullptr);
    for (int i = 0; i < 3; i++) Frame();
    EXPECT_TRUE(PoolEmpty(COLLIDER_TYPE_BRAMBLE_OBJECT));
    EXPECT_TRUE(PoolEmpty(COLLIDER_TYPE_PLATFORM));
    BrmPos there = {PX(2400), PX(1400), 0, 0};
    BrmNode* node = FindBrambleTargetNode(&there);
    // Keldan's node does not belong to these objects, so finding it, or nothing, both show that
    // they registered none.
    EXPECT_TRUE(node == nullptr || node == GetBrmKeldanNode());
}

TEST_F(BrmLuresTest, TrapBalloonIsTakenByAWalkingBramble) {
    Spawn(600, 500, BRAMBLE_ACTION_WALK);
    Task* balloon = Object(gTaskDescBrmTrapballoon, 600, 500);
    for (int f = 0; f < 6 && w->action != BRAMBLE_ACTION_BALLOON; f++) {
        // The action and lookTimer are set again before each step, so Bramble's own behaviour
        // cannot have taken him out of walking when the balloon tests for contact.
        if (w->action != BRAMBLE_ACTION_BALLOON) w->action = BRAMBLE_ACTION_WALK;
        w->lookTimer = 100;
        Frame();
    }
    EXPECT_EQ(w->action, BRAMBLE_ACTION_BALLOON);
    EXPECT_FALSE(IsTaskActive(balloon));
}

TEST_F(BrmLuresTest, TrapBalloonIsPoppedOnlyByTheAttackPoint) {
    Spawn(600, 500);
    Task* balloon = Object(gTaskDescBrmTrapballoon, 600, 500);
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_FALSE(PoolEmpty(COLLIDER_TYPE_BRAMBLE_OBJECT)) << "sitting on it, he neither takes nor pops it";
    EXPECT_EQ(gBrambleRequest, BRAMBLE_REQUEST_NONE);
    // The point lies on the balloon itself and is active for a single frame, which is enough to
    // pop it.
    attack = {PX(600), PX(500), 0, 0};
    attacking = true;
    Frame();
    attacking = false;
    EXPECT_TRUE(IsTaskActive(balloon)) << "it lives while its free balloon flies";
    // The bound of 400 frames turns a balloon that never leaves into a failed check instead of an
    // endless loop.
    for (int f = 0; f < 400 && IsTaskActive(balloon); f++) Frame();
    EXPECT_FALSE(IsTaskActive(balloon));
    EXPECT_TRUE(PoolEmpty(COLLIDER_TYPE_BRAMBLE_OBJECT));
}

}  // namespace
