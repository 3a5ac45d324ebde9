// The fire opponent in a running battle: its move table, the slash combo's
// rounds, the thrown weapon and the warp to the mirrored point, the burning
// weapons' patterns, the quick recovery, the card break in the fire wall and
// the spark pool's limit.
#include <gtest/gtest.h>

#include "bos/bos.h"
#include "bos/hum_brannoch.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "card/card_play.h"
#include "card/card_request.h"
#include "card/card_sleight.h"
#include "hum_boss_fixture.h"

namespace {

// Positions are kept in 1/256 px, so 300 px is stored as 76800.
constexpr s32 kPx = 256;

// The tests put the opponent straight into a state with Place and then advance him with Step. The
// two zeros in the placing leave the battle flags as they are, where the base fixture's default
// would clear the player's card action and airborne flags.
struct HumBrannoch : HumBossTest<BrannochWork> {
    void SetUp() override { Begin(173, "task_hum_brannoch"); }
    // The player at (px, 390 px), the opponent at (x, 390 px) facing the player, in `state`.
    HumBrannoch() { placing = {FACING_PLAYER, false, 0, 0}; }
    // Runs after both are placed and before the state is entered, so the state starts from the new
    // origin, at rest, and without flags left by an earlier Place in the same battle.
    void BeforeState() override {
        gBtlWork->actor->z = 0;
        BtlObj* b = &h->actor;
        b->originX = b->x;
        b->originY = b->y;
        b->originZ = 0;
        b->vx = b->vy = 0;
        h->flags = 0;
    }
    // One call is one frame of the opponent alone. The player is not updated here, which is why
    // the tests write his fields by hand.
    void Step() { gTaskDescHumBrannoch.update(w, nullptr); }
};

TEST_F(HumBrannoch, EachCardMoveEntersItsState) {
    struct Case {
        u32 move;
        s32 state;
    };
    // The last two rows are moves without a state of their own. One of them is the CHAKRAM_IGNITE
    // key plus one, so a match that is merely close must still give -1.
    for (const Case& c :
         {Case{MOVE_BOSS_A, HUM_BRANNOCH_STATE_SLASH}, Case{MOVE_BOSS_C, HUM_BRANNOCH_STATE_SLASH},
          Case{MOVE_BOSS_B, HUM_BRANNOCH_STATE_THROW_APPROACH}, Case{MOVE_BOSS_D, HUM_BRANNOCH_STATE_THROW_APPROACH},
          Case{4061955873u, HUM_BRANNOCH_STATE_FIRE_WALL_WINDUP}, Case{4061966113u, HUM_BRANNOCH_STATE_CHAKRAM_IGNITE},
          Case{18, -1}, Case{4061966114u, -1}}) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(BrannochStateForMove(c.move), c.state);
    }
}

TEST_F(HumBrannoch, TheSlashComboEndsAfterThreeRoundsHoweverOftenItHits) {
    Place(HUM_BRANNOCH_STATE_SLASH, 300, 270);
    // Set by hand so that the count of rounds starts at none, whatever the block held before.
    w->rounds = 0;
    BtlObj* p = gBtlWork->actor;
    // Place has already entered the first slash, and the loop sees only changes of state, so that
    // one is counted in advance and the limit of 3 includes it.
    int slashes = 1, followups = 0;
    u32 last = h->state;
    for (int i = 0; i < 400 && h->state != HUM_STATE_IDLE; i++) {
        // Every strike finds the player where it stands.
        p->invincibleTimer = 0;
        // Full hit points before each step keep the repeated hits from defeating the player, which
        // would end the combo for another reason.
        p->hp = p->maxHp;
        p->x = h->actor.x - 32 * kPx;
        p->y = h->actor.y;
        Step();
        if (h->state != last) {
            slashes += h->state == HUM_BRANNOCH_STATE_SLASH;
            followups += h->state == HUM_BRANNOCH_STATE_SLASH_FOLLOWUP;
        }
        last = h->state;
    }
    EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    EXPECT_GE(followups, 1) << "the slashes hit";
    EXPECT_LE(slashes, 3);
}

TEST_F(HumBrannoch, TheThrowEndsWithTheOpponentAtThePointMirroredThroughThePlayer) {
    // With the target at 300 px, a throw from 420 px would mirror to 2 * 300 - 420 = 180 px.
    Place(HUM_BRANNOCH_STATE_THROW_APPROACH, 420, 300);
    s32 windupGoalX = 0, windupGoalY = 0, throwFrom = 0;
    s32 jumped = 0;
    for (int i = 0; i < 300 && h->state != HUM_BRANNOCH_STATE_CATCH; i++) {
        // Read before the step, so that the step that leaves the windup still records its goal;
        // the last one recorded is what the throw must reach.
        bool windup = h->state == HUM_BRANNOCH_STATE_THROW_WINDUP;
        s32 x = h->actor.x;
        Step();
        if (windup) windupGoalX = 2 * h->targetX - h->actor.x, windupGoalY = 2 * h->targetY - h->actor.y;
        if (h->state == HUM_BRANNOCH_STATE_THROW && h->stateTimer == 1) throwFrom = w->weapon.x;
        // Counts the frames on which he moves during the throw. A slide would give many; exactly
        // one means he is set down at the goal in a single step.
        if (h->state == HUM_BRANNOCH_STATE_THROW && h->actor.x != x) jumped++;
    }
    ASSERT_EQ(h->state, u32(HUM_BRANNOCH_STATE_CATCH));
    EXPECT_EQ(jumped, 1) << "one jump during the throw";
    EXPECT_EQ(w->goalX, windupGoalX);
    EXPECT_EQ(h->actor.x, windupGoalX);
    EXPECT_EQ(h->actor.y, windupGoalY);
    // The weapon closes in over 30 steps and is caught with 4 of them left.
    s32 dx = w->weapon.x - windupGoalX, span = throwFrom - windupGoalX;
    // Four of 30 equal steps leave at most 4/30 of the way, plus 1 px for rounding. Over 240 px
    // that is 32 + 1 = 33 px. Both distances are made positive because the throw may go either
    // way.
    EXPECT_LE(dx < 0 ? -dx : dx, (span < 0 ? -span : span) * 4 / 30 + kPx);
    Step();
    EXPECT_TRUE(w->weapon.flags & HUM_SUB_FLAG_HIDDEN) << "caught";
}

TEST_F(HumBrannoch, TheBurningWeaponsPickTheirPatternByHpAndDistance) {
    struct Case {
        s16 hp;
        s32 px;  // the target point's x; the opponent stands at 300 px
        u32 state;
        int frames;  // until CHAKRAM_EXIT; 0 when it leaves another way
    };
    // The rows sit on both limits. At 49 of 100 hit points he bounces; at 50 the distance decides,
    // 81 px (300 - 219) giving the sweep and 80 px the orbit.
    for (const Case& c :
         {Case{49, 280, HUM_BRANNOCH_STATE_CHAKRAM_BOUNCE, 301}, Case{50, 219, HUM_BRANNOCH_STATE_CHAKRAM_SWEEP, 0},
          Case{50, 220, HUM_BRANNOCH_STATE_CHAKRAM_ORBIT, 200}}) {
        SCOPED_TRACE(c.state);
        Place(HUM_STATE_IDLE, 300, c.px);
        h->actor.maxHp = 100;
        h->actor.hp = c.hp;
        // Written directly because no step runs between Place and the choice.
        h->targetX = c.px * kPx;
        ASSERT_EQ(BrannochChakramPattern(h), c.state);
        if (!c.frames) continue;
        HumSetState(h, c.state);
        int n = 0;
        while (h->state == c.state && n < 400) Step(), n++;
        EXPECT_EQ(h->state, u32(HUM_BRANNOCH_STATE_CHAKRAM_EXIT));
        // n includes the step that leaves the pattern. The loop's cap of 400 lies above the
        // longest, 301, so a pattern that never ends shows as a wrong count.
        EXPECT_EQ(n, c.frames);
        if (c.state == HUM_BRANNOCH_STATE_CHAKRAM_ORBIT) {
            EXPECT_EQ(w->orbitRadius, 40 * kPx);
        }
    }
}

TEST_F(HumBrannoch, QuickRecoveryCutsTheHurtWithInvincibility) {
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick);
        Place(HUM_STATE_HURT, 300, 200);
        BtlWork* d = gDorranBtlWork;
        ASSERT_NE(d, nullptr);
        // The count is 1 in both passes, so the pass without the effect also shows that an
        // ordinary recovery, 11 steps instead of 5, spends nothing.
        d->ucEffect = quick ? UC_EFFECT_QUICK_RECOVERY : 0;
        d->ucEffectCount = 1;
        h->actor.invincibleTimer = 0;
        int n = 0;
        while (h->state == HUM_STATE_HURT && n < 40) Step(), n++;
        EXPECT_EQ(n, quick ? 5 : 11);
        EXPECT_EQ(d->ucEffectCount, quick ? 0 : 1);
        // Compared with the flag itself, so the long invincibility must be there with the effect
        // and absent without it.
        EXPECT_EQ(h->actor.invincibleTimer > 20, quick);
    }
}

TEST_F(HumBrannoch, TheWarpSqueezesThenJumps) {
    Place(HUM_STATE_IDLE, 300, 200);
    BrannochMoveTo(w, 350 * kPx, 400 * kPx);
    int jumpAt = -1;
    s32 scaleXAtJump = 0, scaleYAtJump = 0;
    for (int i = 0; i < 60 && h->state == HUM_BRANNOCH_STATE_WARP; i++) {
        // Timer and scales are taken before the step, so they describe the frame from which he
        // jumps, not the one on which he arrives.
        s16 t = h->stateTimer;
        s32 sx = h->scaleX, sy = h->scaleY;
        Step();
        if (jumpAt < 0 && h->actor.x != 300 * kPx) jumpAt = t, scaleXAtJump = sx, scaleYAtJump = sy;
    }
    EXPECT_EQ(jumpAt, 7);
    // Full size is 256: he is under a quarter of his width and over one and a half times his
    // height when he jumps.
    EXPECT_LT(scaleXAtJump, 64);
    EXPECT_GT(scaleYAtJump, 400);
    EXPECT_EQ(h->actor.x, 350 * kPx);
    for (int i = 0; i < 20; i++) Step();
    EXPECT_EQ(h->scaleX, 256);
}

TEST_F(HumBrannoch, ACardBreakInTheFireWallPutsTheOpponentBackInFront) {
    Place(HUM_BRANNOCH_STATE_FIRE_WALL, 300, 200);
    Step();
    ASSERT_TRUE(h->flags & HUM_FLAG_BEHIND_BG_FX);
    ASSERT_TRUE(h->actor.flags & BTLOBJ_FLAG_HIDE_SHADOW);
    // Stands for a weapon still out and a body still squeezed when the break comes, so the second
    // step has both to put right.
    w->weapon.flags = 0;
    h->scaleX = 40;
    h->actor.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step();
    EXPECT_EQ(h->state, u32(HUM_STATE_CARD_BROKEN));
    EXPECT_FALSE(h->flags & HUM_FLAG_BEHIND_BG_FX);
    EXPECT_FALSE(h->actor.flags & BTLOBJ_FLAG_HIDE_SHADOW);
    Step();
    EXPECT_TRUE(w->weapon.flags & HUM_SUB_FLAG_HIDDEN) << "caught";
    EXPECT_EQ(h->scaleX, 256);
}

TEST_F(HumBrannoch, SparksComeOneInSixIntoAPoolOfSixteen) {
    int made = 0;
    // At one in six, 600 tries would make about 100 sparks, far more than 16. The pool is not
    // updated inside the loop, so none is freed and the sum must stop at its size.
    for (int i = 0; i < 600; i++) made += BrannochSpawnParticle(w, &w->weapon);
    EXPECT_EQ(made, BRANNOCH_PARTICLE_COUNT) << "a full pool makes no spark";
    // Their animations end and free the pool.
    for (int i = 0; i < 60; i++) TaskPoolUpdate(&w->particles);
    made = 0;
    for (int i = 0; i < 600; i++) made += BrannochSpawnParticle(w, &w->weapon);
    EXPECT_EQ(made, BRANNOCH_PARTICLE_COUNT);
}

}  // namespace
