// The darkness opponent in a running battle: its move table, the hover
// heights, the eight eruptions under the target, the rush's five passes to
// the far edges and the guard of battle 177.
#include <gtest/gtest.h>

#include <vector>

#include "bos/bos.h"
#include "bos/hum_veyrad.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl/btl_effect.h"
#include "card/card_request.h"
#include "card/card_sleight.h"
#include "hum_boss_fixture.h"

namespace {

// Positions carry 8 fraction bits, so one pixel is 256 units; dividing by kPx drops the fraction
// toward zero.
constexpr s32 kPx = 256;

struct HumVeyrad : HumBossTest<VeyradWork> {
    void Begin(u32 battle) { HumBossTest::Begin(battle, "task_hum_veyrad"); }
    HumVeyrad() { placing = {FACING_AS_IS, false, BTL_FLAG_PLAYER_CARD_ACTION, 0}; }
    // Clears the flags a guard can leave on the actor, so a case that follows another in the same
    // battle starts unguarded and able to use cards.
    void BeforeState() override {
        h->actor.flags &= ~(BTLOBJ_FLAG_GUARD_PHYSICAL | BTLOBJ_FLAG_NO_DAMAGE | BTLOBJ_FLAG_CARD_USE_BLOCKED);
    }
    // Runs the opponent's own update once, outside the battle's loop. The background effect does
    // not advance with it, so a test that needs the wave to travel calls BgFxUpdate itself.
    void Step() { gTaskDescHumVeyrad.update(w, nullptr); }
};

TEST_F(HumVeyrad, EachCardMoveEntersItsState) {
    struct Case {
        u32 move;
        s32 state;
    };
    // A and C share one state and B and D another. A move without a state, here 18, must give -1.
    for (const Case& c : {Case{MOVE_BOSS_A, HUM_VEYRAD_STATE_GUARDIAN_STRIKE},
                          Case{MOVE_BOSS_C, HUM_VEYRAD_STATE_GUARDIAN_STRIKE}, Case{MOVE_BOSS_B, HUM_VEYRAD_STATE_WAVE},
                          Case{MOVE_BOSS_D, HUM_VEYRAD_STATE_WAVE}, Case{4198414243u, HUM_VEYRAD_STATE_GUARDIAN_SUMMON},
                          Case{4208900003u, HUM_VEYRAD_STATE_RUSH_START}, Case{18, -1}}) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(VeyradStateForMove(c.move), c.state);
    }
}

TEST_F(HumVeyrad, ItHoversLowAndRisesWhileReloading) {
    Begin(166);
    struct Case {
        u32 state;
        s32 z;  // px, the bob adds up to 8 either way
    };
    // Height is negative upward. The tolerance of 9 is the bob's 8 px plus one for the fraction
    // lost in the division.
    for (const Case& c : {Case{HUM_STATE_ENTER, -12}, Case{HUM_STATE_RELOAD, -80}}) {
        SCOPED_TRACE(c.state);
        Place(c.state, 300, 200);
        // Both cases start at the low height, so the reload has to climb 68 px within the 150
        // steps while the other only has to stay.
        w->hoverZ = -12 * kPx;
        for (int i = 0; i < 150; i++) {
            h->state = c.state;  // held there
            Step();
        }
        EXPECT_NEAR(h->actor.z / kPx, c.z, 9);
    }
}

TEST_F(HumVeyrad, TheGuardianEruptsEightTimesUnderTheTarget) {
    Begin(166);
    Place(HUM_VEYRAD_STATE_GUARDIAN_ERUPT, 360, 240);
    w->repeatCount = 0;
    std::vector<s32> offsets;
    // The limit of 3000 only keeps a state that never ends from hanging the test; the state check
    // after the loop catches that case.
    for (int i = 0; i < 3000 && h->state == HUM_VEYRAD_STATE_GUARDIAN_ERUPT; i++) {
        // Timer and height are read before the step: timer 0 marks the first frame of an eruption,
        // and the step that ends one may already have set the guardian up for the next.
        bool first = h->stateTimer == 0;
        s32 z = w->guardian.z;
        Step();
        if (first) offsets.push_back((w->guardian.x - h->targetX) / kPx);
        if (h->state != HUM_VEYRAD_STATE_GUARDIAN_ERUPT || h->stateTimer == 0) {
            // The bound is -76800 + 4096 = -72704 units, so the last height before an eruption
            // ends must be above 284 px, 16 px short of 300.
            EXPECT_LT(z, -300 * kPx + 4096) << "an eruption ends high up";
        }
    }
    EXPECT_EQ(h->state, u32(HUM_VEYRAD_STATE_GUARDIAN_RETURN));
    ASSERT_EQ(offsets.size(), 8u);
    for (s32 d : offsets) EXPECT_LE(d < 0 ? -d : d, 32);
}

// What a person sees of the wave: 20 frames of gathering at the body, then
// the wave running from there the way the body faces.
TEST_F(HumVeyrad, ItsWaveIsSeenGatheringThenRunning) {
    Begin(166);
    Place(HUM_VEYRAD_STATE_WAVE, 300, 200);
    s32 x, y;
    bool right = false, gatheredRight = false;
    int left = -1;
    // The counter is checked after the step, so it reads 20 on the first pass and 1 on the last,
    // with no wave reported in between. The step after the loop releases it.
    for (int i = 0; i < 20; i++) {
        Step();
        ASSERT_TRUE(BgFxVeyradWaveGathering(&x, &y, &gatheredRight, &left)) << i;
        EXPECT_EQ(left, 20 - i);
        EXPECT_EQ(x, h->actor.x);
        EXPECT_FALSE(BgFxVeyradWaveAt(&x, &y, &right)) << i;
    }
    Step();
    ASSERT_TRUE(BgFxVeyradWaveAt(&x, &y, &right));
    EXPECT_EQ(right, gatheredRight);
    EXPECT_EQ(right, !(h->actor.flags & BTLOBJ_FLAG_FACING_LEFT));
    const s32 start = x;
    // The wave moves in BgFxUpdate, not in the opponent's update: one call carries it 7 px, or
    // 1792 units, in its direction.
    BgFxUpdate();
    ASSERT_TRUE(BgFxVeyradWaveAt(&x, &y, &right));
    EXPECT_EQ(x - start, right ? 7 * kPx : -7 * kPx);
}

TEST_F(HumVeyrad, TheRushEndsEachPassInsideTheFarEdge) {
    Begin(166);
    Place(HUM_VEYRAD_STATE_RUSH, 300, 200);
    w->repeatCount = 0;
    std::vector<s32> ends;
    for (int i = 0; i < 600 && h->state == HUM_VEYRAD_STATE_RUSH; i++) {
        Step();
        // A pass is over when the timer is back at 0 or the state has been left; the second test
        // is what records the last pass.
        if (h->stateTimer == 0 || h->state != HUM_VEYRAD_STATE_RUSH) ends.push_back(h->actor.x / kPx);
    }
    EXPECT_EQ(h->state, u32(HUM_VEYRAD_STATE_RUSH_END));
    // The goal is 48 px inside the far edge; the body's own 50-px margin holds it 2 px short.
    const s32 lo = gBtlWork->xMin + 48, hi = gBtlWork->xMax - 48;
    ASSERT_EQ(ends.size(), 5u);
    // Passes 0, 2 and 4 end at the low edge and 1 and 3 at the high one, so the direction has to
    // turn after each pass.
    for (size_t i = 0; i < ends.size(); i++) EXPECT_NEAR(ends[i], i % 2 ? hi : lo, 2) << "pass " << i;
}

TEST_F(HumVeyrad, ItGuardsOnlyInBattle177DuringThePlayersCardAction) {
    struct Case {
        u32 battle;
        u32 state;
        bool cardAction;
        u16 oneIn;  // 0: one random bit
        bool guards;
    };
    // Each case without a guard differs from a guarding one only in the battle number or the card
    // action, so that difference alone must prevent it.
    const Case cases[] = {
        {177, HUM_STATE_IDLE, true, 15, true},         {177, HUM_STATE_IDLE, false, 15, false},
        {166, HUM_STATE_IDLE, true, 15, false},        {177, HUM_STATE_HURT_RECOVER, true, 0, true},
        {166, HUM_STATE_HURT_RECOVER, true, 0, false}, {177, HUM_STATE_MOVE, true, 30, true},
    };
    u32 begun = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.battle << " state " << c.state);
        // A new battle is begun only when the number changes. In this order that happens five
        // times, since the first two cases share battle 177.
        if (c.battle != begun) {
            hum.End();
            Begin(c.battle);
            begun = c.battle;
        }
        Place(c.state, 300, 200);
        h->stateTimer = 1;  // MOVE past its first frame
        w->goalX = 300 * kPx, w->goalY = 300 * kPx;
        if (c.cardAction) gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
        w->params = nullptr;  // no card decision drawing first
        // The guard draw hits; a draw in its place (MOVE's 1 in 80) does not.
        const u16 oneIn = c.oneIn;
        // The filter picks random values that meet both conditions. With oneIn 15 the value 15
        // passes but 0 does not, as 0 % 80 is 0; with oneIn 0 the value 1 passes. The draw hits in
        // the unguarded cases too, so luck cannot explain their result.
        ScriptDraws({[oneIn](u16 r) { return (oneIn ? r % oneIn == 0 : (r & 1) != 0) && r % 80 != 0; }});
        Step();
        EXPECT_EQ(h->state == HUM_VEYRAD_STATE_GUARD, c.guards);
    }
}

TEST_F(HumVeyrad, TheGuardBlocksCardsUntilTimer25AndACardBreakDropsIt) {
    Begin(177);
    Place(HUM_VEYRAD_STATE_GUARD, 300, 200);
    BtlObj* b = &h->actor;
    int guardedFrom = -1, unblockedAt = -1;
    for (int t = 0; t < 60 && h->state == HUM_VEYRAD_STATE_GUARD; t++) {
        // Read before the step, so it is the timer value the update acted on; the 25 and 51 below
        // are meant that way.
        s16 timer = h->stateTimer;
        Step();
        if (guardedFrom < 0 && (b->flags & BTLOBJ_FLAG_GUARD_PHYSICAL)) guardedFrom = AnimGetFrame(&w->guardian.anim);
        // BeforeState has cleared the block, so a result of 25 also proves that the guard set it
        // on its first step and kept it until then.
        if (unblockedAt < 0 && !(b->flags & BTLOBJ_FLAG_CARD_USE_BLOCKED)) unblockedAt = timer;
        if (h->state != HUM_VEYRAD_STATE_GUARD) {
            EXPECT_EQ(timer, 51);
        }
    }
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    EXPECT_EQ(unblockedAt, 25);
    EXPECT_GE(guardedFrom, 1);
    EXPECT_FALSE(b->flags & BTLOBJ_FLAG_GUARD_PHYSICAL);
    // Broken in the middle of a guard.
    Place(HUM_VEYRAD_STATE_GUARD, 300, 200);
    // Twelve steps are enough for the guard to be up and still well before timer 25, so the break
    // meets a full guard.
    for (int i = 0; i < 12; i++) Step();
    ASSERT_TRUE(b->flags & BTLOBJ_FLAG_GUARD_PHYSICAL);
    // The break is only flagged here. The very next update has to drop both protections and change
    // the state.
    b->flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step();
    EXPECT_FALSE(b->flags & (BTLOBJ_FLAG_GUARD_PHYSICAL | BTLOBJ_FLAG_NO_DAMAGE));
    EXPECT_EQ(h->state, u32(HUM_STATE_CARD_BROKEN));
}

}  // namespace
