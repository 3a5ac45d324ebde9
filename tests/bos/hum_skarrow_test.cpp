// The pirate in a running battle: his move table, the rolling deck and its
// slides, the bombs (their bounces, their end with the card action, the
// handles of ended bombs), the flurry into the scatter, the barrage of six,
// the evasive jump and the moon's backdrop colour.
#include <gtest/gtest.h>

#include <vector>

#include "bos/bos.h"
#include "bos/hum_skarrow.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl/btl_effect.h"
#include "btl_recorders.h"
#include "card/card_sleight.h"
#include "engine_math.h"
#include "fade.h"
#include "hum_boss_fixture.h"

namespace {

// The tests check the boss's pure lookup functions against tables of cases, and his states by
// stepping the real update functions by hand. The roll, the bombs and the boss can each be
// advanced alone, which keeps one from disturbing the measurement of another. Bombs live in a task
// pool and are reached through handles, so a test asks the handle whether its bomb is still live
// before relying on it. Battle flags set or cleared between steps stand for the player's and the
// opponent's card actions. Positions count 256 units to a pixel.
constexpr s32 kPx = 256;

struct HumSkarrow : HumBossTest<SkarrowWork> {
    void SetUp() override { Begin(158, "task_hum_skarrow"); }
    HumSkarrow() {
        placing = {FACING_AS_IS, true, BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_PLAYER_AIRBORNE,
                   BTL_FLAG_OPPONENT_CARD_ACTION};
    }
    // One work serves every placement in a test, so the start x and the step count are set afresh
    // here rather than carried over from the state that ran before.
    void BeforeState() override {
        w->startX = h->actor.x;
        h->steps = 0;
    }
    // The boss's frame and the effect slot's (an explosion ends there).
    void Step() {
        gTaskDescHumSkarrow.update(w, nullptr);
        BgFxUpdate();
    }
    // The boss's own update is left out, so he can't throw or change state while a bomb is being
    // followed.
    void StepBombs() {
        TaskPoolUpdate(&w->bombs);
        BgFxUpdate();
    }
    // Counts through the boss's own handles only: a bomb whose handle is kept in a test's local
    // variable is not included.
    int LiveBombs() const {
        int n = 0;
        for (const SkarrowBombRef& r : w->bomb) n += SkarrowBombLive(r);
        return n;
    }
};

TEST_F(HumSkarrow, EachCardMoveEntersItsState) {
    struct Case {
        u32 move;
        s32 state;
    };
    // The move has to match exactly: 3977967293 gives the flurry, while the next number up gives
    // -1, the answer for a move he has no state for.
    for (const Case& c : {Case{MOVE_BOSS_A, HUM_SKARROW_STATE_SLASH}, Case{MOVE_BOSS_B, HUM_SKARROW_STATE_DASH_SLASH},
                          Case{MOVE_BOSS_C, HUM_SKARROW_STATE_LUNGE}, Case{MOVE_BOSS_D, HUM_SKARROW_STATE_BOMB_THROW},
                          Case{3977967293u, HUM_SKARROW_STATE_FLURRY},
                          Case{3977977543u, HUM_SKARROW_STATE_BOMB_BARRAGE}, Case{3977967294u, -1}, Case{18, -1}}) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(SkarrowStateForMove(c.move), c.state);
    }
}

TEST_F(HumSkarrow, TheRollFollowsTheLevelsAmplitude) {
    struct Case {
        u16 angle, level;
        s32 rotation;  // signed
    };
    // A full roll is 512 angle steps and the sine table is read at half the angle, so angle 64
    // uses entry 32. Level 5 peaks at 10 for angle 128 and at -10 for 384, and 640 repeats 128.
    // Level 0 stays flat.
    for (const Case& c : {Case{128, 0, 0}, Case{128, 1, 4}, Case{128, 5, 10}, Case{128, 7, 6}, Case{384, 5, -10},
                          Case{0, 5, 0}, Case{64, 4, 8 * gSineTable[32] / 256}, Case{640, 5, 10}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " level " << c.level);
        // The cast reads the low byte as signed, so 246 compares as -10.
        EXPECT_EQ(s8(SkarrowRollRotation(c.angle, c.level)), c.rotation);
    }
}

TEST_F(HumSkarrow, TheLevelStepsEvery512FramesWrapsToOneAndStopsAtNoHp) {
    Place(HUM_STATE_IDLE, 300, 100);
    w->angle = 0;
    w->rollLevel = 6;
    // Starting from angle 0, 512 calls make one full roll, which raises the level once.
    for (int i = 0; i < 512; i++) SkarrowRoll(w);
    EXPECT_EQ(w->rollLevel, 7);
    for (int i = 0; i < 512; i++) SkarrowRoll(w);
    // The wrap goes from 7 to 1 and not to 0, since level 0 has no amplitude and would leave the
    // deck still.
    EXPECT_EQ(w->rollLevel, 1);
    w->angle = 128 * 2;
    h->actor.hp = 0;
    // A marker value: with no hit points left the roll must return before it touches either the
    // angle or the rotation.
    gBtlWork->rotation = 3;
    SkarrowRoll(w);
    EXPECT_EQ(w->angle, 256);
    EXPECT_EQ(gBtlWork->rotation, 3);
}

TEST_F(HumSkarrow, TheDeckSlidesThePlayerOnlyOnTheGroundOutsideItsCardAction) {
    struct Case {
        u64 flags;
        bool slides;
    };
    for (const Case& c :
         {Case{0, true}, Case{BTL_FLAG_PLAYER_AIRBORNE, false}, Case{BTL_FLAG_PLAYER_CARD_ACTION, false}}) {
        SCOPED_TRACE(c.flags);
        Place(HUM_STATE_IDLE, 300, 100);
        // Set after Place, so that the placement can't overwrite the flag under test.
        gBtlWork->flags |= c.flags;
        // Angle 128 at level 5 is the steepest tilt in the roll table, 10, so a player who is free
        // to slide has a slope to slide on.
        w->angle = 128;
        w->rollLevel = 5;
        w->playerSlide = 0;
        const s32 x0 = gBtlWork->actor->x;
        for (int i = 0; i < 4; i++) SkarrowRoll(w);
        EXPECT_EQ(gBtlWork->actor->x != x0, c.slides);
        EXPECT_EQ(w->playerSlide != 0, c.slides);
    }
}

TEST_F(HumSkarrow, AScatterBombBouncesFourToEightTimesAndAllEndWithTheCardAction) {
    Place(HUM_STATE_IDLE, 300, 100);
    gBtlWork->actor->y = gBtlWork->actor->prevY = 200 * kPx;  // out of the bombs' way
    // `seed` only labels the pass. Nothing is reseeded, so the six bombs take whatever draws come
    // next.
    for (int seed = 0; seed < 6; seed++) {
        SCOPED_TRACE(seed);
        SkarrowBombRef r = SkarrowThrowBomb(w, 300 * kPx, 390 * kPx, -28 * kPx, true, HUM_SKARROW_BOMB_SCATTER);
        ASSERT_NE(static_cast<Task*>(r.task), nullptr);
        auto* b = static_cast<SkarrowBombWork*>(static_cast<void*>(r.task->work));
        // Each bomb carries its own limit, so it is read from the new bomb and kept for the
        // comparison with the bounces it really makes.
        const s16 most = b->maxBounces;
        EXPECT_GE(most, 4);
        EXPECT_LE(most, 8);
        for (int i = 0; i < 2000 && b->state == HUM_SKARROW_BOMB_STATE_BOUNCE; i++) StepBombs();
        EXPECT_EQ(b->state, HUM_SKARROW_BOMB_STATE_EXPLODE);
        EXPECT_EQ(b->bounceCount, most);
        // The bomb stays live while it explodes, and the explosion ends in the effect slot, which
        // is why StepBombs updates that as well.
        for (int i = 0; i < 300 && SkarrowBombLive(r); i++) StepBombs();
        EXPECT_FALSE(SkarrowBombLive(r));
    }
    for (SkarrowBombRef& r : w->bomb) r = SkarrowThrowBomb(w, 300 * kPx, 390 * kPx, 0, true, HUM_SKARROW_BOMB_AIMED);
    EXPECT_EQ(LiveBombs(), 3);
    gBtlWork->flags &= ~BTL_FLAG_OPPONENT_CARD_ACTION;
    // A single pool update with the flag cleared must end all three bombs, without waiting for
    // their bounces or explosions.
    TaskPoolUpdate(&w->bombs);
    EXPECT_EQ(LiveBombs(), 0);
}

TEST_F(HumSkarrow, AnEndedBombsHandleStaysEndedWhenItsTaskIsReused) {
    Place(HUM_STATE_IDLE, 300, 100);
    SkarrowBombRef old = SkarrowThrowBomb(w, 300 * kPx, 390 * kPx, 0, true, HUM_SKARROW_BOMB_AIMED);
    ASSERT_TRUE(SkarrowBombLive(old));
    gBtlWork->flags &= ~BTL_FLAG_OPPONENT_CARD_ACTION;
    TaskPoolUpdate(&w->bombs);
    // Put back before the new throws, because a bomb updated without this flag ends at once.
    gBtlWork->flags |= BTL_FLAG_OPPONENT_CARD_ACTION;
    // The pool's three records all in use again: one of them is the old bomb's.
    bool reused = false;
    for (int i = 0; i < 3; i++) {
        SkarrowBombRef fresh = SkarrowThrowBomb(w, 300 * kPx, 390 * kPx, 0, true, HUM_SKARROW_BOMB_AIMED);
        ASSERT_TRUE(SkarrowBombLive(fresh));
        reused |= static_cast<Task*>(fresh.task) == static_cast<Task*>(old.task);
    }
    EXPECT_TRUE(reused);
    // The old handle points at a task that is running again, so the pointer and the task's
    // activity can't decide this alone: the handle must also tell one use of the record from the
    // next.
    EXPECT_FALSE(SkarrowBombLive(old));
    // A full pool makes no bomb: an empty handle, never live.
    SkarrowBombRef none = SkarrowThrowBomb(w, 300 * kPx, 390 * kPx, 0, true, HUM_SKARROW_BOMB_AIMED);
    EXPECT_EQ(static_cast<Task*>(none.task), nullptr);
    EXPECT_FALSE(SkarrowBombLive(none));
}

TEST_F(HumSkarrow, TheBarrageThrowsSixAndWaitsOnlyOnTheLastLiveBomb) {
    Place(HUM_SKARROW_STATE_BOMB_BARRAGE, 300, 150);
    int throws = 0, frames = 0;
    for (; frames < 2000 && h->state == HUM_SKARROW_STATE_BOMB_BARRAGE; frames++) {
        u16 before = w->flags & SKARROW_FLAG_BOMB_THROWN;
        Step();
        // Counts the flag's change from clear to set, so a flag that stays up for several frames
        // is one throw.
        throws += !before && (w->flags & SKARROW_FLAG_BOMB_THROWN);
    }
    EXPECT_EQ(throws, 6);
    // The counter is 5 after six throws: it starts at 0 and is not raised after the last one.
    EXPECT_EQ(h->steps, 5);
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    EXPECT_FALSE(SkarrowBombLive(w->bomb[0]));
}

TEST_F(HumSkarrow, TheFlurryChasesFor121FramesThenFinishesIntoThreeScatterBombs) {
    Place(HUM_SKARROW_STATE_FLURRY, 300, 150);
    std::vector<std::pair<u32, int>> spans;
    int most = 0;
    for (int i = 0; i < 3000 && h->state != HUM_STATE_IDLE; i++) {
        u32 s = h->state;
        Step();
        if (spans.empty() || spans.back().first != s) spans.push_back({s, 0});
        spans.back().second++;
        // Uses the state from before the step and keeps the peak, because the bombs may already
        // have ended by the time he is idle.
        if (s == HUM_SKARROW_STATE_BOMB_SCATTER && LiveBombs() > most) most = LiveBombs();
    }
    // Exactly three spans: he passes straight from one state to the next, with no idle frame or
    // repeat between them.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0], (std::pair<u32, int>{HUM_SKARROW_STATE_FLURRY, 121}));
    EXPECT_EQ(spans[1].first, u32(HUM_SKARROW_STATE_FLURRY_FINISH));
    EXPECT_EQ(spans[2].first, u32(HUM_SKARROW_STATE_BOMB_SCATTER));
    EXPECT_EQ(most, 3);
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    EXPECT_LT(std::abs(h->actor.x - (gBtlWork->actor->x + 16 * kPx)), 40 * kPx);  // caught up on its side
}

TEST_F(HumSkarrow, DuringThePlayersCardActionHeJumpsAwayWheneverInReach) {
    struct Case {
        s32 px;
        bool airborne, oddDraw;
        s32 goalDx;  // from his x, or from the player's x for the jump beside it
        s32 takeOff;
    };
    // With the player at 260 the goals are 300 + 99 = 399 for an airborne player, 260 - 40 = 220
    // for an odd draw and 300 + 80 = 380 for an even one. The odd draw carries him over to the
    // player's far side and has the strongest take-off; negative speeds go up.
    for (const Case& c :
         {Case{260, true, false, 99, -640}, Case{260, false, true, -40, -1664}, Case{260, false, false, 80, -1280}}) {
        SCOPED_TRACE(testing::Message() << c.airborne << c.oddDraw);
        Place(HUM_STATE_IDLE, 300, c.px);
        gBtlWork->actor->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        if (c.airborne) gBtlWork->flags |= BTL_FLAG_PLAYER_AIRBORNE;
        if (!c.airborne) ScriptDraws({[](u16) { return true; }, [&c](u16 r) { return (r & 1) == u16(c.oddDraw); }});
        ASSERT_TRUE(SkarrowTryJumpAway(w));
        EXPECT_EQ(h->state, u32(HUM_SKARROW_STATE_JUMP_CROUCH));
        EXPECT_EQ(w->speed, c.takeOff);
        if (c.oddDraw)
            EXPECT_EQ(w->goalX, gBtlWork->actor->x + c.goalDx * kPx);
        else
            EXPECT_EQ(w->goalX, 300 * kPx + c.goalDx * kPx);  // back, away from the player on his left
    }
    Place(HUM_STATE_IDLE, 300, 560);  // out of the player's reach box
    EXPECT_FALSE(SkarrowTryJumpAway(w));
}

TEST_F(HumSkarrow, TheBackdropColourFollowsTheFade) {
    // Packs five bits for each channel, red lowest.
    auto rgb = [](int r, int g, int b) { return u16(r | g << 5 | b << 10); };
    struct Case {
        u32 mode;
        s32 c;
        u16 colour;
    };
    // The backdrop starts from blue 9. Black subtracts from it, 9 - 4 = 5, and stops at 0; a
    // colour fade adds to its own channel, so blue 10 gives 19 and blue 22 gives 31, the channel's
    // limit. White adds to all three, so 21 gives 21, 21 and 30.
    for (const Case& c : {Case{FADE_MODE_BLACK, 0, rgb(0, 0, 9)}, Case{FADE_MODE_BLACK, 4, rgb(0, 0, 5)},
                          Case{FADE_MODE_BLACK, 20, rgb(0, 0, 0)}, Case{FADE_MODE_RED, 7, rgb(7, 0, 9)},
                          Case{FADE_MODE_GREEN, 12, rgb(0, 12, 9)}, Case{FADE_MODE_BLUE, 10, rgb(0, 0, 19)},
                          Case{FADE_MODE_BLUE, 22, rgb(0, 0, 31)}, Case{FADE_MODE_WHITE, 21, rgb(21, 21, 30)},
                          Case{FADE_MODE_WHITE, 31, rgb(31, 31, 31)}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.c);
        EXPECT_EQ(SkarrowBackdropColour(c.mode, c.c), c.colour);
    }
}

}  // namespace
