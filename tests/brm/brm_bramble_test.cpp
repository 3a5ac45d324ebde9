// Bramble on the synthetic cartridge's map: direction folding, the trip and
// get-up steps, the gauge, the action machine frame by frame, calls, the
// trip odds and what his task leaves in the record.
#include <gtest/gtest.h>

#include <cstring>

#include "brm/brm_bramble.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map_task.h"
#include "brm/brm_mode.h"
#include "brm_cart.h"
#include "brm_world_fixture.h"
#include "engine_reset.h"
#include "fld_player_cart.h"
#include "gba/io_reg.h"
#include "key.h"
#include "random.h"

namespace {

// Pixels to 8.8 fixed point: PX(600) is 0x25800.
constexpr s32 PX(s32 v) { return v * 256; }

// Spawn sets w, so a test that rebuilds the world must call Spawn again before using it.
struct BrmBrambleTest : BrmPoolTest {
    BrambleWork* w = nullptr;

    // The gauge is set in the record, which Bramble's task reads when it starts. Tests that need
    // another gauge change it between SetUp and Spawn.
    void SetUp() override {
        StartBrmPool(3);
        gBrmState.gauge = 3;
        gBrmState.gaugeTimer = BRM_GAUGE_TIMER_FULL;
    }
    // The player at (px, py), Bramble at (x, y) in the given action.
    void Spawn(s32 action, s32 x = 600, s32 y = 500, s32 px = 660, s32 py = 500) {
        w = SpawnBrmPair(action, x, y, px, py);
        ASSERT_NE(w, nullptr);
    }
    // Frames until the action is reached, or -1 within the limit.
    int FramesUntil(s32 action, int limit) {
        // The action is checked after each frame, so the result is the number of frames run and is
        // at least 1. The -1 for a miss fails any lower bound the caller checks.
        for (int i = 1; i <= limit; i++) {
            Frame();
            if (w->action == action) return i;
        }
        return -1;
    }
};

// A full turn is 256, so each of the eight directions spans 32 and is centred on a multiple of 32.
// The edge 16 below still belongs to the direction; for direction 0 it wraps round to 240.
TEST(BrambleDirections, FoldEachRuleForTheEightDirections) {
    struct Case {
        const char* rule;
        BrambleDir (*fold)(u8);
        s32 columns[8];
        u8 mirrored[8];
    };
    // Rule 8 has a column for each direction. The two rules of 5 share columns 2 to 4 between left
    // and right, and differ only in which side is mirrored. Rule 2 puts directions 7, 0 and 1 in
    // column 0, the rest in column 1, and mirrors directions 0 to 3.
    const Case cases[] = {
        {"8", SetBrambleDir8, {0, 4, 3, 2, 1, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"5 right", SetBrambleDir5Right, {0, 4, 3, 2, 1, 2, 3, 4}, {0, 0, 0, 0, 0, 1, 1, 1}},
        {"5 left", SetBrambleDir5Left, {0, 4, 3, 2, 1, 2, 3, 4}, {0, 1, 1, 1, 0, 0, 0, 0}},
        {"2", SetBrambleDir2, {0, 0, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        for (int d = 0; d < 8; d++) {
            // The middle of each direction and its edge 16 below.
            for (u8 angle : {u8(d * 32), u8(d * 32 - 16)}) {
                BrambleDir r = c.fold(angle);
                EXPECT_EQ(r.column, c.columns[d]) << c.rule << " angle " << int(angle);
                EXPECT_EQ(r.flipped, c.mirrored[d]) << c.rule << " angle " << int(angle);
            }
        }
    // Column 1 covers 100 to 156, which is 28 either side of 128. Just outside it both sides use
    // column 3, mirrored only on the lower side.
    EXPECT_EQ(SetBrambleDir3(99).column, 3);
    EXPECT_EQ(SetBrambleDir3(99).flipped, 1);
    EXPECT_EQ(SetBrambleDir3(100).column, 1);
    EXPECT_EQ(SetBrambleDir3(156).column, 1);
    EXPECT_EQ(SetBrambleDir3(157).column, 3);
    EXPECT_EQ(SetBrambleDir3(157).flipped, 0);
}

// Column 2 is straight ahead, and a quarter turn of 64 moves two columns. The side depends on the
// body's facing as well: a look 64 below the body gives column 0 when he faces up, but column 4
// when he faces down-left.
TEST(BrambleDirections, HeadColumnFollowsTheLookAndKeepsItOnThree) {
    struct Case {
        u8 body, look, previous, column;
    };
    const Case cases[] = {
        {0, 0, 0, 2},     // straight ahead
        {0, 64, 0, 4},    // body up, looks right: +2
        {0, 192, 0, 0},   // looks left: -2
        {0, 128, 1, 1},   // behind him: the previous column stays
        {160, 96, 0, 4},  // facing down-left, looking down-right: +2
    };
    for (const Case& c : cases) {
        BrambleWork w{};
        w.angle = c.body;
        w.lookAngle = c.look;
        // The previous column is an input, since a look from behind returns it unchanged. That row
        // uses 1, which a fresh work's 0 could not produce by chance.
        w.lookColumn = c.previous;
        EXPECT_EQ(GetBrambleLookColumn(&w), c.column) << int(c.body) << "/" << int(c.look);
    }
}

// Mirroring negates x alone: (-4, 5) becomes (4, 5). A collision drops the x and y steps but still
// applies z, so he keeps rising or falling against an obstacle.
TEST(BrambleSteps, TripAndGetUpStepsMirrorAndHoldWhileColliding) {
    struct Case {
        const char* name;
        void (*apply)(BrambleWork*);
        s32 column, frame;
        u8 flipped, colliding;
        s32 dx, dy, dz;  // pixels
    };
    const Case cases[] = {
        {"trip", ApplyBramble04FrameOffset, 2, 3, 0, 0, -4, 5, 0},
        {"trip mirrored", ApplyBramble04FrameOffset, 2, 3, 1, 0, 4, 5, 0},
        {"trip colliding keeps z", ApplyBramble04FrameOffset, 3, 3, 0, 1, 0, 0, 1},
        {"trip last column", ApplyBramble04FrameOffset, 4, 8, 0, 0, -1, -1, 0},
        {"get up", ApplyBramble04aFrameOffset, 3, 8, 0, 0, 3, 0, 0},
        {"get up mirrored", ApplyBramble04aFrameOffset, 1, 5, 1, 0, 1, 0, 0},
        {"get up zeros", ApplyBramble04aFrameOffset, 0, 15, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A zeroed work starts at the origin, so the position afterwards is exactly the step that
        // was applied.
        BrambleWork w{};
        w.dirIndex = c.column;
        w.anim.frame = u16(c.frame);
        w.flipped = c.flipped;
        w.collider.colliding = c.colliding;
        c.apply(&w);
        EXPECT_EQ(w.pos.x, PX(c.dx)) << c.name;
        EXPECT_EQ(w.pos.y, PX(c.dy)) << c.name;
        EXPECT_EQ(w.pos.z, PX(c.dz)) << c.name;
    }
}

TEST(BrambleGauge, EachStepLasts1851WalkingFramesAndEmptyMakesHimSit) {
    BrambleWork w{};
    w.action = BRAMBLE_ACTION_WALK;
    // No task runs here, so the live gauge is set directly instead of through the record.
    gBrambleGauge = 2;
    gBrambleGaugeTimer = BRM_GAUGE_TIMER_FULL;
    // 1850 updates must leave the gauge alone; the next one takes a step off and refills the
    // timer.
    for (int i = 0; i < 1850; i++) UpdateBrambleGauge(&w);
    EXPECT_EQ(gBrambleGauge, 2);
    UpdateBrambleGauge(&w);
    EXPECT_EQ(gBrambleGauge, 1);
    EXPECT_EQ(gBrambleGaugeTimer, BRM_GAUGE_TIMER_FULL);
    w.action = BRAMBLE_ACTION_SIT;  // only walking drains it
    UpdateBrambleGauge(&w);
    EXPECT_EQ(gBrambleGaugeTimer, BRM_GAUGE_TIMER_FULL);
    w.action = BRAMBLE_ACTION_WALK;
    // The loop stops as soon as he leaves walking. When the last step goes, the timer stays at 0
    // instead of refilling, and he sits down.
    for (int i = 0; i < 1851 && w.action == BRAMBLE_ACTION_WALK; i++) UpdateBrambleGauge(&w);
    EXPECT_EQ(gBrambleGauge, 0);
    EXPECT_EQ(gBrambleGaugeTimer, 0);
    EXPECT_EQ(w.action, BRAMBLE_ACTION_SIT_DOWN);
}

// Each row starts him in one action and bounds the frames until the next. The sit lasts 120
// frames, so the change comes on frame 121. The two trap rows differ by one pixel in x, 0x4A7
// against 0x4A8, which alone decides whether he is trapped with Kip.
TEST_F(BrmBrambleTest, ActionsLeadToTheirNextActions) {
    struct Case {
        const char* name;
        s32 action;
        u16 gauge;
        s32 x, y, z;
        s32 next;
        int minFrames, maxFrames;
    };
    // clang-format off
    const Case cases[] = {
        {"sit 120 frames", BRAMBLE_ACTION_SIT, 3, 600, 500, 0, BRAMBLE_ACTION_LIE_DOWN, 121, 121},
        {"think plays three times", BRAMBLE_ACTION_THINK_START, 3, 600, 500, 0, BRAMBLE_ACTION_LOOK, 20, 30},
        {"honey, gauge 1", BRAMBLE_ACTION_SIT_FOR_HONEY, 1, 600, 500, 0, BRAMBLE_ACTION_EAT_HONEY_1, 6, 7},
        {"honey, gauge 2", BRAMBLE_ACTION_SIT_FOR_HONEY, 2, 600, 500, 0, BRAMBLE_ACTION_EAT_HONEY_2, 6, 7},
        {"honey, gauge 3", BRAMBLE_ACTION_SIT_FOR_HONEY, 3, 600, 500, 0, BRAMBLE_ACTION_EAT_HONEY_3, 6, 7},
        {"eaten: stands up", BRAMBLE_ACTION_EAT_HONEY_2, 2, 600, 500, 0, BRAMBLE_ACTION_STAND_UP, 12, 13},
        {"trap at Kip's place", BRAMBLE_ACTION_TRAP_FALL, 3, 0x4A7, 0x28E, 0, BRAMBLE_ACTION_TRAPPED_WITH_KIP, 12,
         13},
        {"trap elsewhere", BRAMBLE_ACTION_TRAP_FALL, 3, 0x4A8, 0x28E, 0, BRAMBLE_ACTION_TRAPPED, 12, 13},
        {"idle in the air falls", BRAMBLE_ACTION_IDLE, 3, 600, 500, -8, BRAMBLE_ACTION_FALL, 1, 1},
        {"scared jump lands fleeing", BRAMBLE_ACTION_JUMP_SCARED, 3, 600, 500, 0, BRAMBLE_ACTION_FLEE_BEES_1, 10, 10},
        {"trip gets up", BRAMBLE_ACTION_TRIP, 3, 600, 500, 0, BRAMBLE_ACTION_GET_UP, 63, 63},
        {"strix balloon descends", BRAMBLE_ACTION_STRIX_BALLOON, 3, 600, 500, 0, BRAMBLE_ACTION_STRIX_DESCENT, 268,
         268},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one test, so the world is rebuilt by hand; otherwise a row would inherit
        // the last one's tasks and record.
        TearDown();
        SetUp();
        gBrmState.gauge = c.gauge;
        Spawn(c.action, c.x, c.y, c.x + 60, c.y);
        // Height is set after spawning. Negative z is up, so -8 puts him eight pixels in the air.
        w->pos.z = PX(c.z);
        // Searching five frames past the maximum lets a slightly late change report its real count
        // instead of -1.
        int n = FramesUntil(c.next, c.maxFrames + 5);
        EXPECT_GE(n, c.minFrames);
        EXPECT_LE(n, c.maxFrames);
    }
}

TEST_F(BrmBrambleTest, CallsWakeHimOnlyWithEnergyLeft) {
    struct Case {
        const char* name;
        s32 action;
        u16 gauge;
        s32 expected;  // after the call
    };
    const Case cases[] = {
        {"sitting, gauge left", BRAMBLE_ACTION_SIT, 2, BRAMBLE_ACTION_STAND_UP},
        {"sitting, empty", BRAMBLE_ACTION_SIT, 0, BRAMBLE_ACTION_SIT},
        {"asleep, gauge left", BRAMBLE_ACTION_SLEEP, 1, BRAMBLE_ACTION_WAKE_UP},
        {"asleep, empty", BRAMBLE_ACTION_SLEEP, 0, BRAMBLE_ACTION_SLEEP},
        {"on a stump", BRAMBLE_ACTION_STUMP_WAIT, 3, BRAMBLE_ACTION_STUMP_WALK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        gBrmState.gauge = c.gauge;
        // An empty gauge goes with a timer of 0, the same pair that walking it empty leaves
        // behind.
        gBrmState.gaugeTimer = c.gauge ? BRM_GAUGE_TIMER_FULL : 0;
        Spawn(c.action);
        Frame();
        Frame(R_BUTTON);
        // Read straight after the frame with R held, so the call has to take effect within that
        // frame.
        EXPECT_EQ(w->action, c.expected);
    }
}

TEST_F(BrmBrambleTest, EmptyGaugeSleeps1801FramesForOneStep) {
    gBrmState.gauge = 0;
    gBrmState.gaugeTimer = 0;
    Spawn(BRAMBLE_ACTION_SLEEP);
    for (int i = 0; i < 1800; i++) Frame();
    EXPECT_EQ(gBrambleGauge, 0);
    // This is frame 1801, which carries the call and also adds the step. He sleeps on because the
    // call still counted against the empty gauge.
    Frame(R_BUTTON);
    EXPECT_EQ(w->action, BRAMBLE_ACTION_SLEEP) << "no waking on an empty gauge";
    EXPECT_EQ(gBrambleGauge, 1);
    EXPECT_EQ(gBrambleGaugeTimer, BRM_GAUGE_TIMER_FULL);
    for (int i = 0; i < 40; i++) Frame();  // the player's call ends
    Frame(R_BUTTON);
    EXPECT_EQ(w->action, BRAMBLE_ACTION_WAKE_UP);
}

TEST_F(BrmBrambleTest, BalloonRideRisesDriftsAndLands) {
    Spawn(BRAMBLE_ACTION_BALLOON);
    s32 x0 = w->pos.x;
    // Counting from 0, this runs 61 frames. Each lifts him 204/256 of a pixel, about 48.6 pixels
    // in all.
    for (int t = 0; t <= 60; t++) Frame();
    EXPECT_EQ(w->pos.z, -61 * 204);
    EXPECT_EQ(w->pos.x, x0) << "no drift up to 60 frames";
    for (int t = 61; t <= 79; t++) Frame();
    EXPECT_EQ(w->pos.z, -80 * 204);
    // Frames 61 to 79 are 19 frames of drift at half a pixel each, 9.5 pixels in all.
    EXPECT_EQ(w->pos.x, x0 + 19 * 128);
    Frame();
    EXPECT_EQ(w->pos.z, -79 * 204) << "from 80 frames it sinks";
    // He sinks at the speed he rose, so the 79 units of height left take 79 frames.
    EXPECT_EQ(FramesUntil(BRAMBLE_ACTION_IDLE, 100), 79);
    EXPECT_EQ(w->pos.z, 0);
}

// Out of 256 tries, one in two expects 128 trips and one in 128 expects 2; the bounds leave room
// for chance around those. Both rows use the same place, so only the wagon event tells them apart.
TEST_F(BrmBrambleTest, TripOddsAreOneInTwoInTheCabbageFieldElseOneIn128) {
    struct Case {
        const char* name;
        bool field;
        int lo, hi;  // trips in 256 seeded tries
    };
    const Case cases[] = {{"cabbage field", true, 96, 160}, {"elsewhere", false, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.field) SetBrmEventDone(BRM_EVENT_WAGON);
        Spawn(BRAMBLE_ACTION_WALK, 1500, 1900, 1560, 1900);
        for (int i = 0; i < 30; i++) Frame();
        // The camera has to scroll beyond this row before the tries begin; the 30 frames above
        // give it time to get there.
        ASSERT_GT(s16(gBrmScrollY), 1273);
        // A fixed seed makes the number of trips the same on every run.
        SeedRandom(7);
        int trips = 0;
        for (int i = 0; i < 256; i++) {
            // A trip changes his action and any try may move him, so action, y and animation are
            // put back before each one. Starting each walk at frame 8 gives every try the same
            // point in the step.
            w->action = BRAMBLE_ACTION_WALK;
            w->pos.y = PX(1900);
            SetBrambleAnimation(w, BRAMBLE_ACTION_WALK);
            AnimSetFrame(&w->anim, 8);
            Frame(A_BUTTON);
            trips += w->action == BRAMBLE_ACTION_TRIP;
            Frame();
        }
        EXPECT_GE(trips, c.lo);
        EXPECT_LE(trips, c.hi);
    }
}

// Most of the record is his live state, but an action that belongs to a finished scene is stored
// as idle, at a place where play can go on. The strix descent stores y 8192 further down, 32
// pixels, so 500 becomes 532.
TEST_F(BrmBrambleTest, RecordKeepsPlaceActionAndGaugeWithTheSceneEndsRewritten) {
    struct Case {
        const char* name;
        s32 action;
        s32 storedAction;
        s32 x, y;  // stored, 8.8
    };
    const Case cases[] = {
        {"sitting", BRAMBLE_ACTION_SIT, BRAMBLE_ACTION_SIT, PX(600), PX(500)},
        {"bee chase over", BRAMBLE_ACTION_BEE_CHASE_OVER, BRAMBLE_ACTION_IDLE, 0x7F700, 0x47E00},
        {"strix descent", BRAMBLE_ACTION_STRIX_DESCENT, BRAMBLE_ACTION_IDLE, PX(600), PX(500) + 8192},
        {"stored action out of range", 40, BRAMBLE_ACTION_IDLE, PX(600), PX(500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        gBrmState.gauge = 7;  // clamped to 3
        gBrmState.gaugeTimer = 100;
        Spawn(c.action);
        // A height other than 0 is needed here, or the check for a stored z of 0 would prove
        // nothing.
        w->pos.z = -PX(20);
        if (c.action == BRAMBLE_ACTION_STRIX_DESCENT) w->pos.z = -PX(40);
        // Destroying the pool ends his task, and that is what writes the record. From here on w
        // must not be used, so the checks read only globals.
        TaskPoolDestroy(&pool);
        TaskPoolInit(&pool, 3);
        EXPECT_EQ(gBrmState.brambleAction, c.storedAction);
        EXPECT_EQ(gBrmState.pos.x, c.x);
        EXPECT_EQ(gBrmState.pos.y, c.y);
        // Only the two scene rows are checked for z 0. The sitting row keeps its action, and
        // action 40 is merely replaced by idle.
        if (c.storedAction != c.action && c.action < 40) {
            EXPECT_EQ(gBrmState.pos.z, 0);
        }
        EXPECT_EQ(gBrmState.gauge, 3);
        EXPECT_EQ(gBrmState.gaugeTimer, 100);
        // Both globals point into his work, so they must be null once the task is gone.
        EXPECT_EQ(GetBrmBrambleWork(), nullptr);
        EXPECT_EQ(gBramblePos, nullptr);
    }
}

}  // namespace
