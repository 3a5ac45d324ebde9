// The player's task in the picture-book world on the synthetic cartridge's
// map: his start and the place he leaves, the jump's states and heights, the
// air swipe's hang, the swipe, the call, a fall from a height, the wagon deck
// and the sprite's depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "brm/brm_keldan.h"
#include "brm/brm_map_task.h"
#include "brm/brm_mode.h"
#include "brm_cart.h"
#include "brm_world_fixture.h"
#include "btl_recorders.h"
#include "engine_reset.h"
#include "fld_player_cart.h"
#include "gba/io_reg.h"
#include "key.h"
#include "map/fld_scene.h"

namespace {

// Drives the player's task through a real task pool one frame at a time and checks where he is,
// which state he is in and what he draws. Spawn writes the start place into the saved record,
// because the task reads its position from there, and keeps the work pointer whose state the tests
// watch. From then on held keys go in through Frame, and results come out through gBrmActor, the
// work and the recorded sprites. Tests that loop over cases call SetUp and TearDown themselves, so
// each case gets a new pool and TearDown has to bear running twice in a row.
constexpr s32 PX(s32 v) { return v * 256; }

// Bramble's place, static: the player's call reads it through a 32-bit pointer.
BrmPos sBramble;

struct BrmKeldanTaskTest : BrmPoolTest {
    Task* task = nullptr;
    BrmKeldanWork* w = nullptr;

    void SetUp() override {
        StartBrmPool(2);
        sBramble = {PX(600), PX(300), 0, 0};
        gBramblePos = &sBramble;
    }
    void TearDown() override {
        BrmPoolTest::TearDown();
        // gBramblePos is a global that outlives the fixture, so it is cleared here or the next
        // test would still find a Bramble.
        gBramblePos = nullptr;
    }
    // Takes whole pixels. Up is negative z, so z = -20 starts him 20 px above the floor.
    void Spawn(s32 x, s32 y, s32 z = 0) {
        gBrmState.pos2 = {PX(x), PX(y), PX(z), 0};
        task = TaskCreate(&pool, &gTaskDescBrmKeldan, nullptr);
        ASSERT_NE(task, nullptr);
        w = static_cast<BrmKeldanWork*>(task->work.get());
        CenterBrmCameraAtInit();
    }
    BrmPos& pos() { return gBrmActor.pos; }
};

TEST_F(BrmKeldanTaskTest, StartsAtTheSavedPlaceAndLeavesItsPlaceBehind) {
    Spawn(1200, 800);
    EXPECT_EQ(pos().x, PX(1200));
    EXPECT_EQ(pos().y, PX(800));
    EXPECT_EQ(gBrmActor.angle, 173);
    EXPECT_EQ(gBrmKeldanWork, w);
    ASSERT_NE(GetBrmKeldanNode(), nullptr);
    EXPECT_EQ(GetBrmNodeWeight(GetBrmKeldanNode()), BRM_NODE_WEIGHT_PLAYER);
    ASSERT_NE(gFieldState, nullptr);
    EXPECT_EQ(gFieldState->x, PX(s16(gBrmScrollX))) << "the scroll is mirrored for the shadow";
    EXPECT_EQ(gFieldState->y, PX(s16(gBrmScrollY)));
    // With the walk ramp of 128, 256, 384, 512 and then 614 a frame, twenty frames add up to about
    // 43 px, so the 30 px asked for leaves some slack.
    for (int i = 0; i < 20; i++) Frame(DPAD_RIGHT);
    EXPECT_GT(pos().x, PX(1230));
    // Taken before the pool is destroyed, since it is the destruction that writes pos2. The memcmp
    // then covers the whole struct, not just x and y.
    BrmPos last = pos();
    TaskPoolDestroy(&pool);
    EXPECT_EQ(memcmp(&gBrmState.pos2, &last, sizeof last), 0);
    EXPECT_EQ(gFieldState, nullptr);
    EXPECT_EQ(gBrmKeldanWork, nullptr);
    EXPECT_EQ(GetBrmKeldanNode(), nullptr);
}

TEST_F(BrmKeldanTaskTest, JumpRisesFallsAndLands) {
    struct Case {
        const char* name;
        bool held;
        s32 peak;  // pixels
    };
    // Held: vz from -1331 under 66 a frame; let go: 130 a frame, about half.
    const Case cases[] = {{"held", true, 55}, {"let go at once", false, 29}};
    // The state is sampled before each frame, so the number of samples of a state is the number of
    // frames it lasted. At least two samples are taken before STAND may end the loop.
    for (const Case& c : cases) {
        SetUp();
        Spawn(600, 500);
        Frame();
        Frame(B_BUTTON);
        std::vector<u32> states;
        s32 peak = 0;
        for (int i = 0; i < 80 && !(states.size() > 1 && w->state == BRM_KELDAN_STATE_STAND); i++) {
            states.push_back(w->state);
            Frame(c.held ? B_BUTTON : 0);
            if (-pos().z > peak) peak = -pos().z;
        }
        // Runs of the same state shrink to one entry, which leaves the order of the states to
        // compare.
        std::vector<u32> order;
        for (u32 s : states)
            if (order.empty() || order.back() != s) order.push_back(s);
        EXPECT_EQ(order, (std::vector<u32>{BRM_KELDAN_STATE_JUMP_START, BRM_KELDAN_STATE_JUMP_RISE,
                                           BRM_KELDAN_STATE_JUMP_FALL, BRM_KELDAN_STATE_JUMP_LAND}))
            << c.name;
        EXPECT_EQ(std::count(states.begin(), states.end(), BRM_KELDAN_STATE_JUMP_START), 5) << c.name;
        EXPECT_EQ(std::count(states.begin(), states.end(), BRM_KELDAN_STATE_JUMP_LAND), 8) << c.name;
        // The shift drops the fraction. Held, 1331 + 1265 + ... + 11 = 14091, or 55 px; let go,
        // 1331 + 1201 + ... + 31 = 7491, or 29 px.
        EXPECT_EQ(peak >> 8, c.peak) << c.name;
        EXPECT_EQ(pos().z, 0) << c.name;
        TearDown();
    }
}

TEST_F(BrmKeldanTaskTest, PressingBOnLandingJumpsAtOnce) {
    Spawn(600, 500);
    Frame();
    Frame(B_BUTTON);
    for (int i = 0; i < 80 && w->state != BRM_KELDAN_STATE_JUMP_LAND; i++) Frame();
    ASSERT_EQ(w->state, BRM_KELDAN_STATE_JUMP_LAND);
    Frame();
    // Landing lasts 8 frames, so a press on its second frame still falls inside it and has to cut
    // it short.
    Frame(B_BUTTON);
    EXPECT_EQ(w->state, BRM_KELDAN_STATE_JUMP_START);
}

TEST_F(BrmKeldanTaskTest, AirSwipeHangsThenFalls) {
    Spawn(600, 500);
    Frame();
    Frame(B_BUTTON);
    // The start of the jump takes 5 frames, so ten more frames put him well into the rise but
    // short of its top.
    for (int i = 0; i < 10; i++) Frame(B_BUTTON);
    ASSERT_EQ(w->state, BRM_KELDAN_STATE_JUMP_RISE);
    Frame(A_BUTTON);
    ASSERT_EQ(w->state, BRM_KELDAN_STATE_AIR_ATTACK);
    s32 hang = pos().z;
    // The row's first four frames (three ticks each): he hangs.
    std::vector<s32> heights;
    bool reached = false;
    // Four frames of three ticks make 12; the frame that pressed A was the first of them, which
    // leaves 11 at one height.
    for (int i = 0; i < 11; i++) {
        Frame();
        heights.push_back(pos().z);
        reached |= gBrmAttackActive != 0;
    }
    EXPECT_EQ(heights, std::vector<s32>(11, hang));
    EXPECT_TRUE(reached) << "the swipe reaches during its frames 3 and 4";
    for (int i = 0; i < 6; i++) Frame();
    EXPECT_GT(pos().z, hang) << "falling again";
    for (int i = 0; i < 80 && w->state != BRM_KELDAN_STATE_STAND; i++) Frame();
    EXPECT_EQ(w->state, BRM_KELDAN_STATE_STAND);
    EXPECT_EQ(pos().z, 0);
}

TEST_F(BrmKeldanTaskTest, SwipeLungesForItsAngleAndReachesLate) {
    struct Case {
        u16 face;  // a direction held for one frame
        u8 angle;
        s32 dx, dy;  // pixels: the four steps and the end step
    };
    const Case cases[] = {
        {DPAD_UP, 0, -1, -10},
        {DPAD_RIGHT, 64, 12, 1},
        {DPAD_RIGHT | DPAD_DOWN, 83, 12, 6},
        {DPAD_LEFT | DPAD_UP, 211, -12, -6},
    };
    for (const Case& c : cases) {
        SetUp();
        Spawn(600, 500);
        Frame(c.face);
        // One frame of walking leaves a speed of 128, which has to run out first. Any speed left
        // would add to the lunge, and the distances below are exact.
        for (int i = 0; i < 10; i++) Frame();  // stopped again
        ASSERT_EQ(gBrmActor.angle, c.angle);
        ASSERT_EQ(gBrmActor.speed, 0);
        s32 x = pos().x, y = pos().y;
        Frame(A_BUTTON);
        ASSERT_EQ(w->state, BRM_KELDAN_STATE_ATTACK);
        // The press itself is not counted: frames is 1 during the first Frame after it, so a
        // firstReach of 16 is the sixteenth frame after the press.
        int frames = 1, firstReach = 0;
        for (; frames < 40 && w->state == BRM_KELDAN_STATE_ATTACK; frames++) {
            Frame();
            if (gBrmAttackActive && !firstReach) firstReach = frames;
        }
        EXPECT_EQ(w->state, BRM_KELDAN_STATE_STAND);
        EXPECT_EQ(pos().x - x, PX(c.dx)) << int(c.angle);
        EXPECT_EQ(pos().y - y, PX(c.dy)) << int(c.angle);
        EXPECT_EQ(firstReach, 16) << "the 16th frame of the swipe";
        TearDown();
    }
}

TEST_F(BrmKeldanTaskTest, CallFacesBrambleAndRepeatsWhileHeld) {
    Spawn(300, 300);
    // Straight to the right of him, so the angle to face is exactly 64.
    sBramble = {PX(400), PX(300), 0, 0};
    Frame();
    std::vector<int> starts;
    for (int i = 0; i < 70; i++) {
        Frame(R_BUTTON);
        if (IsBrmKeldanCallStarting()) starts.push_back(i);
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 31, 62}));
    EXPECT_EQ(gBrmActor.angle, 64) << "turned towards Bramble";
    int i = 0;
    for (; i < 40 && IsBrmKeldanCalling(); i++) Frame();
    EXPECT_EQ(w->state, BRM_KELDAN_STATE_STAND);
    // The last call began in frame 62, and frames 63 to 69 made 7 of its 31 steps. 24 remain, and
    // the + 1 is there because the starting frame is not a step.
    EXPECT_EQ(i, 31 - (70 - 62) + 1) << "the call in progress ends first";
}

TEST_F(BrmKeldanTaskTest, StartingAboveTheFloorFalls) {
    Spawn(600, 500, -20);
    Frame();
    EXPECT_EQ(w->state, BRM_KELDAN_STATE_JUMP_FALL);
    for (int i = 0; i < 40 && w->state == BRM_KELDAN_STATE_JUMP_FALL; i++) Frame();
    EXPECT_EQ(w->state, BRM_KELDAN_STATE_JUMP_LAND);
    EXPECT_EQ(pos().z, 0);
}

TEST_F(BrmKeldanTaskTest, WagonDeckRefusedFromTheGroundBoardedFromAJump) {
    s32 wx, wy;
    GetBrmWagonPos(&wx, &wy);
    Spawn((wx >> 8) - 60, wy >> 8);
    // Sixty frames of walking would cover about 139 px, far more than the 60 px to the wagon, so
    // it is the refusal that keeps him off.
    for (int i = 0; i < 60; i++) {
        Frame(DPAD_RIGHT);
        ASSERT_FALSE(IsInBrmWagonArea(&pos())) << "frame " << i;
    }
    EXPECT_LT(pos().x, wx);
    // Back, then over the edge in a jump.
    for (int i = 0; i < 20; i++) Frame(DPAD_LEFT);
    for (int i = 0; i < 20; i++) Frame();
    Frame(DPAD_RIGHT | B_BUTTON);
    for (int i = 0; i < 80 && w->state != BRM_KELDAN_STATE_STAND; i++) Frame(DPAD_RIGHT | B_BUTTON);
    ASSERT_TRUE(IsInBrmWagonArea(&pos()));
    s32 X = pos().x - wx;
    // The deck line drops one pixel for every two to the right and runs 3 px above the wagon's own
    // y. At X = 10 px that gives wy + 5 - 3, or wy + 2 px.
    EXPECT_NEAR(pos().y, wy + X / 2 - 768, 256) << "drawn onto the deck line";
}

TEST_F(BrmKeldanTaskTest, DrawsAtItsDepthMirroredWhenFacingRight) {
    Spawn(600, 500);
    Frame(DPAD_RIGHT);
    // Made after Frame, so the list holds just the one draw pass that follows.
    SpriteDrawRecorder sprites;
    TaskPoolDraw(&pool);
    // At y = 500 this is -2000 - 4104 = -6104. He draws at -6105 and his shadow at -6103, both
    // wrapped to 16 bits.
    s32 k = -4 * (pos().y >> 8) - 4104;
    ASSERT_FALSE(sprites.draws.empty());
    const SpriteDraw& d = sprites.draws[0];
    EXPECT_EQ(d.priority, u16(k - 1));
    EXPECT_EQ(d.flags & 1, 1) << "mirrored";
    EXPECT_EQ(d.x, (pos().x >> 8) - s16(gBrmScrollX));
    EXPECT_EQ(GetBrmKeldanPriority(), u16(k - 1));
    EXPECT_EQ(gBrmActor.shadowPriority, u16(k + 1));
    EXPECT_EQ(gBrmActor.shadowZ, 0);
    ASSERT_GE(sprites.draws.size(), 2u) << "the shadow";
    EXPECT_EQ(sprites.draws[1].priority, u16(k + 1));
}

}  // namespace
