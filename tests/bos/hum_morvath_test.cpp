// The arena villain in a running battle: his move table by mood, the enrage
// and the calming after the fourth fire ball, the card pace, the drift round
// the player, the bouncing fire ball, the flame spread's hands, size and end,
// and what a card break stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <vector>

#include "bos/bos.h"
#include "bos/hum_morvath.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl_recorders.h"
#include "card/card_sleight.h"
#include "frame_wait.h"
#include "hum_boss_fixture.h"
#include "random_draws.h"

namespace {

// Fixed point, 256 units to a pixel, as in the positions and speeds below.
constexpr s32 kPx = 256;

struct HumMorvath : HumBossTest<MorvathWork> {
    void SetUp() override { Begin(160, "task_hum_morvath"); }
    // Facing the player on his right.
    HumMorvath() { placing = {FACING_RIGHT, false, 0, 0}; }
    // Stops him and copies the battle's target into his own, so that movement is measured from a
    // known point and no earlier velocity leaks in.
    void BeforeState() override {
        h->actor.vx = h->actor.vy = 0;
        h->targetX = gBtlWork->targetX, h->targetY = gBtlWork->targetY, h->targetZ = 0;
    }
    void Step() { gTaskDescHumMorvath.update(w, nullptr); }
    // The enraged palette starts 32 past the calm one. The tests compare addresses, not colours.
    const void* Palette(bool angry) const {
        return reinterpret_cast<const void*>(uintptr_t(h->def->palette + (angry ? 32 : 0)));
    }
    // Steps until the state is left (or `limit` frames).
    int RunOut(u32 state, int limit = 2000) {
        // Returns the number of steps taken. Reaching the limit looks like any other return, so
        // callers check the state afterwards.
        int n = 0;
        while (h->state == state && n < limit) Step(), n++;
        return n;
    }
};

TEST_F(HumMorvath, CardMovesByMood) {
    struct Case {
        u32 move;
        s32 calm, angry;
    } cases[] = {
        {MOVE_BOSS_A, HUM_MORVATH_STATE_FLAMERISE_SHOT, HUM_MORVATH_STATE_NAIL_OF_FLAME},
        {MOVE_BOSS_C, HUM_MORVATH_STATE_FLAMERISE_SHOT, HUM_MORVATH_STATE_NAIL_OF_FLAME},
        {MOVE_BOSS_B, HUM_MORVATH_STATE_FLAMERISE_SHOT, HUM_MORVATH_STATE_FLAME_SPREAD_START},
        {MOVE_BOSS_D, HUM_MORVATH_STATE_FLAMERISE_SHOT, HUM_MORVATH_STATE_FLAME_SPREAD_START},
        {3998979813u, HUM_MORVATH_STATE_ENRAGE, HUM_MORVATH_STATE_FLAMEPEAK_BALL_START},
        {4009465583u, HUM_MORVATH_STATE_ENRAGE, HUM_MORVATH_STATE_FLAMEPEAK_BALL_START},
        {4009465583u - 0x80000000u, -1, -1},  // the same low bits as a signed id
        {18, -1, -1},
    };
    // While calm, all four boss cards lead to the same shot and both large ids to the enrage. Once
    // angry, A and C split from B and D, and the large ids give the fire ball.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(MorvathStateForMove(c.move, false), c.calm);
        EXPECT_EQ(MorvathStateForMove(c.move, true), c.angry);
    }
}

TEST_F(HumMorvath, EnragesAtBodyFrameFiveAndCalmsAfterTheFourthFireBallOnly) {
    EXPECT_TRUE(h->actor.flags & BTLOBJ_FLAG_ABSORB_FIRE);
    EXPECT_TRUE(h->flags & HUM_FLAG_BOSS_DEATH);
    ASSERT_NE(h->stockMoves.get(), nullptr);
    // The stock is a bare array without a length, so exactly three entries are copied for the
    // comparison. They are 36, 36, 36 while calm and 37, 36, 37 while enraged.
    EXPECT_EQ(std::vector<u32>(h->stockMoves.get(), h->stockMoves.get() + 3), (std::vector<u32>{36, 36, 36}));
    Place(HUM_MORVATH_STATE_ENRAGE, 300, 200);
    int angryAt = -1;
    for (int f = 0; f < 400 && h->state == HUM_MORVATH_STATE_ENRAGE; f++) {
        Step();
        // The negative start value makes this run once, on the step where the flag first appears,
        // so the animation frame is read at that very moment.
        if (angryAt < 0 && (w->morvathFlags & MORVATH_FLAG_ANGRY)) {
            angryAt = f;
            EXPECT_EQ(AnimGetFrame(&h->anim), 5);
        }
    }
    EXPECT_GE(angryAt, 0);
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    EXPECT_TRUE(w->flameLayer.flags & HUM_SUB_FLAG_HIDDEN);
    EXPECT_EQ(h->paletteData.get(), Palette(true));
    EXPECT_EQ(std::vector<u32>(h->stockMoves.get(), h->stockMoves.get() + 3), (std::vector<u32>{37, 36, 37}));

    // Nail and spread attacks do not count; the fourth fire ball calms him.
    for (u32 s : {u32(HUM_MORVATH_STATE_NAIL_OF_FLAME), u32(HUM_MORVATH_STATE_FLAME_SPREAD_START)}) {
        // Place is expected to leave the mood alone: the rage won above has to carry through these
        // attacks and the balls that follow.
        Place(s, 300, 200);
        for (int f = 0; f < 600 && h->state != HUM_STATE_IDLE; f++) Step();
        EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
        EXPECT_EQ(w->angryAttacks, 0);
        EXPECT_TRUE(w->morvathFlags & MORVATH_FLAG_ANGRY);
    }
    for (int ball = 1; ball <= 4; ball++) {
        SCOPED_TRACE(ball);
        // Enters the ball state directly, skipping its start state, so the count of attacks has to
        // be kept by the ball itself.
        Place(HUM_MORVATH_STATE_FLAMEPEAK_BALL, 300, 200);
        RunOut(HUM_MORVATH_STATE_FLAMEPEAK_BALL);
        EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
        // Balls 1 to 3 leave him angry and the fourth clears the flag, after which palette and
        // stock must be the calm ones again.
        EXPECT_EQ(bool(w->morvathFlags & MORVATH_FLAG_ANGRY), ball < 4);
    }
    EXPECT_EQ(h->paletteData.get(), Palette(false));
    EXPECT_EQ(std::vector<u32>(h->stockMoves.get(), h->stockMoves.get() + 3), (std::vector<u32>{36, 36, 36}));
}

TEST_F(HumMorvath, EnragedHeDecidesOnDrawsOfThreeCalmOnlyOnFifteen) {
    // The pace's draw comes first: a multiple of his interval goes on to the
    // decision's own draws, any other draw ends it there.
    auto drawsWith = [&](bool angry, uint16_t first) {
        Place(HUM_STATE_ENTER, 300, 200);
        // Set after Place and in both directions, because the lambda is called with alternating
        // moods on the same boss.
        w->morvathFlags = angry ? MORVATH_FLAG_ANGRY : 0;
        RandomDrawCounter counter;
        {
            // The first scripted draw is the one under test and the zeros feed whatever the
            // decision draws after it. The inner block ends the script before the count is read.
            RandomScript script({first, 0, 0, 0, 0, 0});
            Step();
        }
        return counter.Count();
    };
    struct Case {
        uint16_t first;
        bool angry, calm;  // decides further
    } const cases[] = {
        {0, true, true},  {1, false, false}, {2, false, false},  {3, true, false}, {5, false, false},
        {6, true, false}, {9, true, false},  {14, false, false}, {15, true, true}, {30, true, true},
    };
    // A draw of 1 is a multiple of neither 3 nor 15, so this is the number of draws when the pace
    // stops him. Any higher count means he went on to decide.
    const auto ended = drawsWith(false, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // For example, 9 is a multiple of 3 but not of 15, so it lets him decide when enraged and
        // stops him when calm; 15 and 30 pass in both moods, 5 in neither.
        EXPECT_EQ(drawsWith(true, c.first) > ended, c.angry) << "enraged";
        EXPECT_EQ(drawsWith(false, c.first) > ended, c.calm) << "calm";
    }
}

TEST_F(HumMorvath, DriftsTowardThePointOfHisEllipseAtHisMoodsSpeed) {
    struct Case {
        s16 timer;
        bool angry;
        // A full turn is 256 angle units. Timer 32 gives -64, a quarter turn back, so the sine is
        // -1 and the goal lies 90 px to the left.
        s32 goalDx, goalDy;  // px from the target: (90 sin(-2t), -45 cos(-2t))
        s32 speed;
    } cases[] = {
        {0, false, 0, -45, 320},
        {32, false, -90, 0, 320},  // angle -64
        {96, true, 90, 0, 819},    // angle -192
        {64, true, 0, 45, 819},    // angle -128
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        Place(HUM_STATE_IDLE, 400, 200);
        h->actor.z = -10 * kPx;
        w->morvathFlags = c.angry ? MORVATH_FLAG_ANGRY : 0;
        // He starts away from the ellipse's centre, so the way to the goal is goalDx - 100 in x.
        // In y he is taken to be level with the target, so goalDy is used as it is.
        h->actor.x = h->targetX + 100 * kPx;  // 100 px right of the player
        const s32 x0 = h->actor.x, y0 = h->actor.y;
        // With timer 0 the way is (-100, -45), about 109.7 px long. At speed 320 the step is then
        // about -292 in x and -131 in y, in units of 1/256 px.
        const double dx = c.goalDx - 100, dy = c.goalDy, len = std::sqrt(dx * dx + dy * dy);
        h->stateTimer = c.timer;
        Step();
        // The tolerance of 64 is a quarter of a pixel.
        EXPECT_NEAR(h->actor.x - x0, c.speed * dx / len, 64)
            << "a step of his speed toward the goal (the angle is coarse)";
        EXPECT_NEAR(h->actor.y - y0, c.speed * dy / len, 64);
        EXPECT_EQ(h->stateTimer, c.timer + 1);
    }
}

TEST_F(HumMorvath, TheFireBallBouncesAboveFifteenPixelsAndLeavesOnHisFacingSide) {
    Place(HUM_MORVATH_STATE_FLAMEPEAK_BALL, 200, 150);
    w->morvathFlags = MORVATH_FLAG_ANGRY;
    AttackBoxRecorder boxes;
    // Height is negative upwards, so the largest z is the lowest point of the flight and the
    // search starts from the smallest value.
    s32 lowest = INT32_MIN, lastX = 0;
    bool bounced = false;
    int frames = 0;
    while (h->state == HUM_MORVATH_STATE_FLAMEPEAK_BALL && frames < 2000) {
        Step(), frames++;
        // On the frame that ends the attack the layer is no longer in flight, so its position is
        // not sampled.
        if (h->state != HUM_MORVATH_STATE_FLAMEPEAK_BALL) break;
        lowest = std::max(lowest, w->flameLayer.z);
        // A negative vertical speed means the ball is rising again.
        bounced |= w->subVz < 0;
        EXPECT_GT(w->flameLayer.x, lastX) << "forward, to his right";
        lastX = w->flameLayer.x;
    }
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    EXPECT_EQ(lowest, -15 * kPx);
    EXPECT_TRUE(bounced);
    // The flight ends 32 px beyond the right edge. The last sampled position must lie within the
    // final 7 px before that limit, which leaves room for one frame's travel.
    EXPECT_GT(lastX, (s32(gBtlWork->xMax) + 32 - 7) * kPx);
    EXPECT_LE(lastX, (s32(gBtlWork->xMax) + 32) * kPx);
    EXPECT_TRUE(w->flameLayer.flags & HUM_SUB_FLAG_HIDDEN);
    EXPECT_EQ(w->angryAttacks, 1);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().halfX, 16);
}

TEST_F(HumMorvath, HandOffsetsByGraphicsFrameWithEveryOtherFrameOnTheLastColumn) {
    struct Case {
        u16 frame;
        MorvathHands hands;
    } cases[] = {
        {2, {44, -50, 2, -44}},  {3, {44, -39, 33, -32}}, {4, {46, -42, 21, -32}},      {5, {46, -50, -3, -30}},
        {6, {48, -43, -2, -30}}, {7, {45, -43, 2, -31}},  {8, {42, -48, 19, -34}},      {0, {33, -49, 20, -41}},
        {1, {33, -49, 20, -41}}, {9, {33, -49, 20, -41}}, {0xFFFF, {33, -49, 20, -41}},
    };
    // Frames 2 to 8 have their own offsets. Frames 0, 1 and 9 share the fallback, and 0xFFFF shows
    // that a frame far out of range gets it too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        MorvathHands m = MorvathHandOffsets(c.frame);
        EXPECT_EQ(m.farX, c.hands.farX);
        EXPECT_EQ(m.farZ, c.hands.farZ);
        EXPECT_EQ(m.nearX, c.hands.nearX);
        EXPECT_EQ(m.nearZ, c.hands.nearZ);
    }
}

TEST_F(HumMorvath, TheSpreadGrowsToFullSizeStrikesWithBothColumnsAndEndsFromTimer180) {
    Place(HUM_MORVATH_STATE_FLAME_SPREAD, 200, 300);
    w->morvathFlags = MORVATH_FLAG_ANGRY;
    AttackBoxRecorder boxes;
    std::vector<s32> scales;
    for (int f = 0; f < 9; f++) {
        // Called directly instead of through his update, so the growth, the timer and the change
        // of state seen below all come from this function.
        MorvathSpreadFrame(w);
        scales.push_back(w->scale);
    }
    // The first step adds 246 / 8 = 30 after truncation, giving 40. Eight such steps would stop at
    // 250, so the next check for exactly 256 also proves that the remainder is not lost.
    EXPECT_EQ(scales.front(), 10 + (256 - 10) / 8);
    EXPECT_EQ(scales[7], 256);
    EXPECT_TRUE(w->morvathFlags & MORVATH_FLAG_FLAMES_ACTIVE);
    EXPECT_EQ(boxes.boxes.size(), 4u) << "two columns on the two frames at full size";
    // The first points sit at the hands of the body's frame (0 here: the last column), the tips beyond.
    const BtlObj* b = &h->actor;
    ASSERT_EQ(AnimGetFrame(&h->anim), 0);
    // Column 0 belongs to the far hand and column 1 to the near one. The difference is cut to
    // whole pixels, and 3 px are allowed for that and the sway.
    EXPECT_NEAR((w->columns[0].x - b->x) / kPx, 33, 3);
    EXPECT_NEAR((w->columns[0].z - b->z) / kPx, -49, 3);
    EXPECT_NEAR((w->columns[1].x - b->x) / kPx, 20, 3);
    EXPECT_NEAR((w->columns[1].z - b->z) / kPx, -41, 3);
    // At timer 128 the sway stands still; the tips, a sixteenth a frame, trail by a few px.
    RunFramesWhile([&] { return h->stateTimer < 128; }, [&] { MorvathSpreadFrame(w); }, 200, "before timer 128");
    // Each sum is the hand's offset plus two further offsets along the column, here 33 + 14 + 24 =
    // 71 px from his body. The wider tolerance covers the trailing tip.
    EXPECT_NEAR((w->columns[0].x3 - b->x) / kPx, 33 + 14 + 24, 8);
    EXPECT_NEAR((w->columns[0].z3 - b->z) / kPx, -49 + 10 + 20, 8);
    EXPECT_NEAR((w->columns[1].x3 - b->x) / kPx, 20 + 8 + 10, 8);
    EXPECT_NEAR((w->columns[1].z3 - b->z) / kPx, -41 + 12 + 20, 8);
    // The column's ground line is his own y, not the target's.
    EXPECT_EQ(w->columns[0].groundY, b->y);
    // Runs through timer 180 and stops at 181, the first value at which the ending must have
    // begun.
    RunFramesWhile([&] { return h->stateTimer <= 180; }, [&] { MorvathSpreadFrame(w); }, 200, "before timer 181");
    EXPECT_TRUE(w->morvathFlags & MORVATH_FLAG_FLAMES_ENDING);
    int more = 0;
    while (h->state == HUM_MORVATH_STATE_FLAME_SPREAD && more < 100) MorvathSpreadFrame(w), more++;
    // Shrinking takes eight frames, as growing did, and stops at the starting scale of 10 before
    // the state changes.
    EXPECT_EQ(more, 8);
    EXPECT_EQ(h->state, u32(HUM_MORVATH_STATE_FLAME_SPREAD_END));
    EXPECT_EQ(w->scale, 10);
    EXPECT_FALSE(w->morvathFlags & MORVATH_FLAG_FLAMES_ACTIVE);
}

TEST_F(HumMorvath, ACardBreakOrAHitHidesTheLayerAndStopsTheColumnsButKeepsHisRage) {
    struct Case {
        const char* name;
        bool cardBreak;
        u32 state;
    } cases[] = {{"card break", true, HUM_STATE_CARD_BROKEN}, {"hit", false, HUM_STATE_HURT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(HUM_MORVATH_STATE_FLAME_SPREAD, 300, 200);
        // Set after Place, so the rage checked at the end is known to have been there before the
        // interruption.
        w->morvathFlags = MORVATH_FLAG_ANGRY;
        // Three frames are enough to light the columns. The assertion makes sure there is
        // something to stop.
        for (int i = 0; i < 3; i++) Step();
        ASSERT_TRUE(w->morvathFlags & MORVATH_FLAG_FLAMES_ACTIVE);
        // Shown by hand, because the spread may leave the layer hidden and the check below would
        // then pass without the interruption doing anything.
        w->flameLayer.flags &= ~HUM_SUB_FLAG_HIDDEN;
        // Both interruptions are posted as pending flags, and his next update has to act on them
        // within that one step.
        if (c.cardBreak) {
            h->actor.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
            Step();
        } else {
            h->actor.damage = 1;
            h->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
            Step();
        }
        EXPECT_EQ(h->state, c.state);
        EXPECT_TRUE(w->flameLayer.flags & HUM_SUB_FLAG_HIDDEN);
        EXPECT_FALSE(w->morvathFlags & MORVATH_FLAG_FLAMES_ACTIVE);
        EXPECT_TRUE(w->morvathFlags & MORVATH_FLAG_ANGRY);
    }
}

}  // namespace
