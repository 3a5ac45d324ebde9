// The rock boss in a running battle: his move table, the short hurt with its
// invincibility, the combo's steps and its follow-up, the quake's tilt and
// its roll-back (also on a card break), the boulder waiting for the smash and
// its pieces hitting at most once, and his sub-objects' end with the card action.
#include <gtest/gtest.h>

#include <cstring>

#include "bos/bos.h"
#include "bos/hum_grummond.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl/btl_effect.h"
#include "btl_effect_trace.h"
#include "card/card_play.h"
#include "card/card_sleight.h"
#include "hum_boss_fixture.h"

// The last test creates these three sub-objects directly in his task pool, so it needs their
// descriptors without playing the attacks.
extern const TaskDesc sTaskDescHumGruTmh, sTaskDescHumGruTmh0, sTaskDescHumGruRock;

namespace {

// Positions and steps are fixed point with 256 units to a pixel; expectations written in pixels
// are multiplied by this.
constexpr s32 kPx = 256;

struct HumGrummond : HumBossTest<GrummondWork> {
    void SetUp() override { Begin(167, "task_hum_grummond"); }
    // gtest constructs the fixture before it calls SetUp, so these values are in place before
    // Begin runs.
    HumGrummond() {
        placing = {FACING_LEFT, true, BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_PLAYER_AIRBORNE,
                   BTL_FLAG_OPPONENT_CARD_ACTION};
    }
    // Calls his update directly, then the background effects. The boulder test never updates the
    // task pool itself, so it relies on his update to run the sub-objects too.
    void Step() {
        gTaskDescHumGrummond.update(w, nullptr);
        BgFxUpdate();
    }
    int Subs() const {
        int n = 0;
        for (int i = 0; i < GRUMMOND_POOL; i++) n += IsTaskActive(&static_cast<Task*>(w->tasks.tasks)[i]);
        return n;
    }
    // Finds the boulder by task name among the active slots and returns null once it has ended.
    // The pointer leads into the task's own slot, so it must not be used after that task ends.
    GruRockWork* Boulder() const {
        for (int i = 0; i < GRUMMOND_POOL; i++) {
            Task* t = &static_cast<Task*>(w->tasks.tasks)[i];
            if (IsTaskActive(t) && std::strcmp(GetTaskName(t), "task_hum_gru_rock") == 0)
                return static_cast<GruRockWork*>(static_cast<void*>(t->work));
        }
        return nullptr;
    }
};

TEST_F(HumGrummond, EachCardMoveEntersItsState) {
    struct Case {
        u32 move;
        s32 state;
    };
    // C and D share the quake. The last two ids differ by one, which shows that the rock move is
    // matched exactly and that an unknown move gives -1.
    for (const Case& c : {Case{MOVE_BOSS_A, HUM_GRUMMOND_STATE_COMBO}, Case{MOVE_BOSS_B, HUM_GRUMMOND_STATE_AXE_THROW},
                          Case{MOVE_BOSS_C, HUM_GRUMMOND_STATE_QUAKE}, Case{MOVE_BOSS_D, HUM_GRUMMOND_STATE_QUAKE},
                          Case{4166926213u, HUM_GRUMMOND_STATE_ROCK_RAISE}, Case{4166926214u, -1}}) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(GrummondStateForMove(c.move), c.state);
    }
    // Pixels per animation frame. Frames 3 to 5 carry him 9 + 13 + 6 = 28 forward and frame 7
    // takes 21 back, a net 7 in x, while the 6 in y cancels out.
    const s32 x[] = {0, 0, 0, 9, 13, 6, 0, -21, 0}, y[] = {0, 0, 0, 0, 0, 6, 0, -6, 0};
    for (u16 f = 0; f < 9; f++) {
        EXPECT_EQ(GrummondComboStepX(f), x[f] * kPx) << f;
        EXPECT_EQ(GrummondComboStepY(f), y[f] * kPx) << f;
    }
}

TEST_F(HumGrummond, HisHurtLastsFiveFramesAndLeavesHimInvincibleFor30) {
    Place(HUM_STATE_HURT, 300, 200);
    // Cleared first, so that the time found at the end can come from the hurt alone.
    h->actor.invincibleTimer = 0;
    int frames = 0;
    while (h->state == HUM_STATE_HURT && frames < 50) Step(), frames++;
    EXPECT_EQ(frames, 5);
    // The timer may already have been counting down during the five hurt frames, so at least 25
    // must be left.
    EXPECT_GE(h->actor.invincibleTimer, 30 - 5);
}

TEST_F(HumGrummond, TheQuakeTiltsTo8In10StepsAndRollsBackIn420OrAtACardBreak) {
    Place(HUM_GRUMMOND_STATE_QUAKE, 300, 200);
    int tilting = 0;
    s32 most = 0;
    for (int i = 0; i < 300 && h->state == HUM_GRUMMOND_STATE_QUAKE; i++) {
        Step();
        // `most` still holds the previous frames' maximum here, so the step that reaches 2048 is
        // counted and the frames resting at full tilt are not. A zero targetTilt marks the
        // roll-back, which is left out.
        if (w->tilt != 0 && w->targetTilt != 0 && most < 2048) tilting++;
        if (w->tilt > most) most = w->tilt;
        // The tilt has 8 fraction bits: 2048 / 256 gives the rotation of 8.
        if (w->tilt == 2048) {
            EXPECT_EQ(gBtlWork->rotation, 8);
        }
    }
    EXPECT_EQ(tilting, 10);
    EXPECT_EQ(most, 2048);
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    EXPECT_EQ(w->targetTilt, 0);
    EXPECT_EQ(w->tiltSteps, 419);  // the first step back is taken in the quake's last frame
    int back = 0;
    while (w->tiltSteps > 0 && back < 1000) GrummondTilt(w), back++;
    EXPECT_EQ(back, 419);
    EXPECT_EQ(gBtlWork->rotation, 0);
    // A card break in the middle of the tilt starts the roll-back at once.
    w->tilt = 2048;
    // Sets up a finished tilt at rest, with no steps left, so any steps found after the update
    // were started by the card break.
    w->targetTilt = 2048;
    w->tiltSteps = 0;
    h->actor.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step();
    EXPECT_EQ(w->targetTilt, 0);
    EXPECT_GE(w->tiltSteps, 418);
}

TEST_F(HumGrummond, TheComboFollowsUpAfterAHitAtFrame6Timer19) {
    Place(HUM_GRUMMOND_STATE_COMBO, 300, 240);
    Step();
    // Stands in for a landed blow; the follow-up is then reached by jumping to frame 6, timer 19,
    // instead of playing the whole animation.
    w->flags |= GRUMMOND_FLAG_ATTACK_HIT;
    AnimSetFrame(&h->anim, 6);
    h->anim.timer = 19;
    Step();
    EXPECT_EQ(h->state, u32(HUM_GRUMMOND_STATE_COMBO_FINISH));
    EXPECT_EQ(h->steps, 1);
    EXPECT_TRUE(w->flags & GRUMMOND_FLAG_COMBO_FOLLOWUP);
    for (int i = 0; i < 300 && h->state != HUM_STATE_IDLE; i++) Step();
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
}

TEST_F(HumGrummond, TheBoulderHoldsUntilTheSmashAndEachPieceHitsAtMostOnce) {
    Place(HUM_GRUMMOND_STATE_ROCK_RAISE, 300, 240);
    EffectBoxRecorder boxes;
    // Answers a hit for attack 328, the pieces' attack, and a miss for everything else.
    boxes.answer = [](const EffectBoxCall& c) { return s32(c.attack == 328); };
    GruRockWork* r = nullptr;
    for (int i = 0; i < 400 && h->state == HUM_GRUMMOND_STATE_ROCK_RAISE; i++) {
        Step();
        // Looked up until first found, then kept. The check below reads it every frame, so the
        // boulder has to stay alive for the whole raise.
        if (!r) r = Boulder();
        if (r) {
            EXPECT_NE(r->state, HUM_GRU_ROCK_STATE_SCATTER) << "no smash yet";
        }
    }
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(h->state, u32(HUM_GRUMMOND_STATE_ROCK_SMASH));
    Step();
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_BONUS_CONDITION);
    int frames = 0;
    while (Boulder() && frames < 400) Step(), frames++;
    EXPECT_EQ(Boulder(), nullptr);
    int pieceHits = 0;
    // This counts box calls, not hits. Every such call is answered as a hit, so a piece that asked
    // a second time would push the count above GRU_ROCK_PIECES.
    for (const EffectBoxCall& c : boxes.calls) pieceHits += c.attack == 328;
    EXPECT_EQ(pieceHits, GRU_ROCK_PIECES);  // answered hit once each, then never asked again
    for (int i = 0; i < 100 && h->state != HUM_STATE_IDLE; i++) Step();
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
}

TEST_F(HumGrummond, UnderWarpBreakTheFinisherWarpsAndEachPartSpendsAUse) {
    struct Case {
        s32 effect;
        s32 attack;
        u16 countLeft;
    };
    ASSERT_NE(gDorranBtlWork, nullptr);
    // Under warp break the finisher uses attack 329 and the count falls from 3 to 1, one use for
    // each of two parts. Without the effect it is 325 and the count stays 3.
    for (const Case& c : {Case{UC_EFFECT_WARP_BREAK, 329, 1}, Case{0, 325, 3}}) {
        SCOPED_TRACE(c.effect);
        gDorranBtlWork->ucEffect = c.effect;
        // Refilled for each case, since the first one spends from it.
        gDorranBtlWork->ucEffectCount = 3;
        Place(HUM_GRUMMOND_STATE_COMBO, 300, 240);
        EffectBoxRecorder boxes;
        Step();
        w->flags |= GRUMMOND_FLAG_ATTACK_HIT;  // the combo's blow landed
        AnimSetFrame(&h->anim, 6);
        h->anim.timer = 19;
        for (int i = 0; i < 400 && h->state != HUM_STATE_IDLE; i++) Step();
        EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
        s32 finisher = -1;
        for (const EffectBoxCall& call : boxes.calls)
            if (call.attack == 325 || call.attack == 329) finisher = call.attack;
        EXPECT_EQ(finisher, c.attack);
        EXPECT_EQ(gDorranBtlWork->ucEffectCount, c.countLeft);
    }
    gDorranBtlWork->ucEffect = 0;
}

TEST_F(HumGrummond, HisWeaponsAndTheBoulderGoWithTheCardAction) {
    Place(HUM_STATE_IDLE, 300, 240);
    const GruSubArgs a = {300 * kPx, 390 * kPx, 0, 1};
    ASSERT_NE(TaskCreate(&w->tasks, &sTaskDescHumGruTmh, &a), nullptr);
    ASSERT_NE(TaskCreate(&w->tasks, &sTaskDescHumGruTmh0, &a), nullptr);
    ASSERT_NE(TaskCreate(&w->tasks, &sTaskDescHumGruRock, &a), nullptr);
    // With the card action still on, an update must leave all three alive; otherwise the zero
    // below would prove nothing.
    TaskPoolUpdate(&w->tasks);
    EXPECT_EQ(Subs(), 3);
    // Clearing this one flag is the whole trigger: a single pool update, without his own, must end
    // them all.
    gBtlWork->flags &= ~BTL_FLAG_OPPONENT_CARD_ACTION;
    TaskPoolUpdate(&w->tasks);
    EXPECT_EQ(Subs(), 0);
}

}  // namespace
