// The common enemy layer on the developer test enemy and on a kind that only
// lunges (kind 9): appearance, wandering, reactions, defeat and release.
#include <gtest/gtest.h>

#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/emy_common.h"
#include "emy_defs.h"
#include "emy_fixture.h"
#include "game_state.h"
#include "player_progression.h"

namespace {

// Actor positions and heights are fixed-point with 256 units to the pixel, while Spawn takes whole
// pixels. A height of -20 px is therefore written as -20 * 256 = -5120.
constexpr s32 kPx = 256;

// The tests share one rhythm: Begin a battle, Spawn, Settle until the enemy is at rest, raise a
// pending flag on the actor, then Step so that the enemy reacts. TearDown ends the battle, so a
// test that calls End itself has to Begin another before it returns.
struct EmyFramework : testing::Test {
    EnemyBattle b;
    void TearDown() override { b.End(); }
    // A plain damaging hit as the hit resolution leaves it, knock-back included
    // (none): a fresh enemy's body keeps whatever its memory last held there.
    static void Hit(EmyWork* e, s16 damage, u32 hitFlags = 0) {
        // This only files the request; hp and state change in the next Step. Further pending
        // flags, such as stun or gravity, are added after the call and before that Step.
        e->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        e->actor.damage = damage;
        e->actor.hitFlags = s32(hitFlags);
        // A test that wants knock-back must write it after calling Hit, as the defeat test does,
        // because these lines clear it.
        e->actor.knockbackSpeed = 0;
        e->actor.knockbackLift = 0;
        e->actor.angle = 0;
    }
};

TEST_F(EmyFramework, CatalogueHasEveryKindWithNonZeroIntervalsAndItsTileCount) {
    for (const EmyDef* d : gEmyDefs) {
        SCOPED_TRACE(d->kind.id);
        EXPECT_GT(d->moveInterval, 0);
        EXPECT_GT(d->turnInterval, 0);
        // This one is an ASSERT because the id indexes gEnemyTileCounts below, and an id out of
        // range must stop the test before that read.
        ASSERT_LT(d->kind.id, u32(ENEMY_KIND_COUNT));
        EXPECT_NE(d->kind.id, 8u) << "kind 8 has no definition";
        EXPECT_GE(gEnemyTileCounts[d->kind.id], 24);
    }
    // A few rows as tabled.
    EXPECT_EQ(sEmy00Def.palette, 0x08F65CFCu);
    EXPECT_EQ(sEmy00Def.flags, EMY_DEF_FLAG_NO_SHADOW | EMY_DEF_FLAG_NO_SCALE_IN);
    EXPECT_EQ(sEmy22Def.kind.spare, 15);
    EXPECT_EQ(sEmy82Def.moveInterval, 3);
    EXPECT_EQ(sEmyTestDef.kind.id, 28u);
    EXPECT_EQ(sEmyTestDef.hitStunFrames, 60);
    // The tile counts are indexed by kind number, gaps included, so kind 8 has a count although no
    // definition uses it.
    EXPECT_EQ(gEnemyTileCounts[8], 32);
    EXPECT_EQ(gEnemyTileCounts[46], 80);
    EXPECT_EQ(gEnemyTileCounts[53], 128);
}

// Half size, intangible and unable to use cards until the 18-frame scale-in ends;
// facing the player from either side.
TEST_F(EmyFramework, SpawnsAtHalfSizeFacingThePlayerAndScalesIn) {
    b.Begin();
    struct Case {
        s32 x;
        bool facingLeft;
    } cases[] = {{EMY_PLAYER_X + 60, true}, {EMY_PLAYER_X - 40, false}};
    for (const Case& c : cases) {
        // Both cases spawn into the same battle and the first enemy stays, so the counters are
        // read again on each pass and compared as differences.
        s16 pendingBefore = gBtlWork->pendingEnemies, tilesBefore = gBtlWork->enemyTileCount;
        EmyWork* e = b.Spawn(&gTaskDescEmyTest, c.x, EMY_PLAYER_Y);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->actor.hp, 3000);
        EXPECT_EQ(e->scaleX, 128);
        EXPECT_EQ(e->state, EMY_STATE_SPAWN);
        EXPECT_TRUE(e->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
        EXPECT_TRUE(e->actor.flags & BTLOBJ_FLAG_CARD_USE_BLOCKED);
        EXPECT_EQ(bool(e->actor.flags & BTLOBJ_FLAG_FACING_LEFT), c.facingLeft);
        EXPECT_EQ(gBtlWork->pendingEnemies, pendingBefore - 1);
        EXPECT_EQ(gBtlWork->enemyTileCount, tilesBefore + 100);
        // The scale-in lasts 18 frames: after 17 steps the enemy is still spawning, and the single
        // step that follows finishes it.
        b.Step(17);
        EXPECT_EQ(e->state, EMY_STATE_SPAWN);
        b.Step();
        EXPECT_EQ(e->state, EMY_STATE_IDLE);
        EXPECT_EQ(e->scaleX, 256);
        EXPECT_EQ(e->scaleY, 256);
        // The mask tests both bits at once, so either one left set fails the check.
        EXPECT_FALSE(e->actor.flags & (BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED));
    }
}

TEST_F(EmyFramework, FirstStrikeEndsTheSpawnWithAStunnedHit) {
    struct Case {
        // The first case is the control without a first strike. The damage is a fraction of 3000
        // hp in 256ths, rounded down: 3000 * 25 >> 8 is 292 and leaves 2708, while room effect 3
        // gives 3000 * 204 >> 8 = 2390 and leaves 610.
        u32 flags, roomEffect;
        s16 hp;
    } cases[] = {{0, 0, 3000},
                 {GAME_FLAG_FIRST_STRIKE, 0, 3000 - (3000 * 25 >> 8)},
                 {GAME_FLAG_FIRST_STRIKE, 3, 3000 - (3000 * 204 >> 8)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomEffect);
        b.Begin(GameStateBuilder().Flags(c.flags).RoomEffect(c.roomEffect));
        EmyWork* e = b.Spawn(&gTaskDescEmyTest, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
        // One step more than the 18-frame scale-in, so the control case has already reached idle.
        b.Step(19);
        EXPECT_EQ(e->actor.hp, c.hp);
        EXPECT_EQ(e->state, c.flags ? EMY_STATE_STUNNED : EMY_STATE_IDLE);
        b.End();
    }
    b.Begin();  // for TearDown
}

// A destination past a bound turns into the point (attackOffset + attackRangeX)
// px on the other side of the target; without the move flag nothing moves.
TEST_F(EmyFramework, WalkDestinationFallsBackInsideTheArenaAndWaitsForTheMoveFlag) {
    struct Case {
        s32 offsetPx;
        int direction;  // of the steps taken
    } cases[] = {{300, -1}, {-300, +1}};
    for (const Case& c : cases) {
        b.Begin();
        SeedBattleRandom(7);
        EmyWork* e = b.Spawn(&gTaskDescEmy14, 200, EMY_PLAYER_Y);
        ASSERT_TRUE(b.Settle(e));
        // The walk is forced instead of waiting for the enemy to choose one. Here e->x is the
        // walk's destination and e->actor.x is where the enemy stands.
        e->state = EMY_STATE_WALK;
        e->x = c.offsetPx * kPx;
        s32 x0 = e->actor.x;
        b.Step(8);
        EXPECT_EQ(e->state, EMY_STATE_WALK);
        EXPECT_EQ(e->actor.x > x0 ? 1 : -1, c.direction) << c.offsetPx;

        // The flag is cleared in the middle of a walk: the enemy must keep its WALK state and
        // stand still, not drop back to idle.
        gBtlWork->flags &= ~BTL_FLAG_ENEMY_MOVE_ENABLED;
        s32 x1 = e->actor.x;
        b.Step(8);
        EXPECT_EQ(e->state, EMY_STATE_WALK);
        EXPECT_EQ(e->actor.x, x1);
        b.End();
    }
    b.Begin();
}

TEST_F(EmyFramework, HurtStaysForTheStunFramesThenRecovers) {
    b.Begin();
    EmyWork* e = b.Spawn(&gTaskDescEmyTest, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    // The test enemy has 60 hit-stun frames. The step that takes the hit and the 59 after it are
    // all spent in HURT, and the next one leaves it.
    Hit(e, 10);
    b.Step();
    EXPECT_EQ(e->state, EMY_STATE_HURT);
    EXPECT_EQ(e->actor.hp, 2990);
    b.Step(59);
    EXPECT_EQ(e->state, EMY_STATE_HURT);
    EXPECT_TRUE(b.StepUntil([e] { return e->state != EMY_STATE_HURT; }, 1));
    // Leaving HURT need not mean idle at once, so the return to idle gets its own limit of 80
    // frames.
    EXPECT_TRUE(b.StepUntil([e] { return e->state == EMY_STATE_IDLE; }, 80));
}

TEST_F(EmyFramework, StunLastsWhileTheStatusDoesAndMashShortensIt) {
    b.Begin();
    // The extra timer ticks are drawn at random; a fixed seed makes the comparison below
    // repeatable.
    SeedBattleRandom(3);
    EmyWork* e = b.Spawn(&gTaskDescEmyTest, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    Hit(e, 1, ATTACK_FLAG_INFLICT_STUN);
    e->actor.flags |= BTLOBJ_FLAG_STUN_PENDING;
    b.Step();
    ASSERT_EQ(e->state, EMY_STATE_STUNNED);
    // Read after the step that starts the stun. Forty more steps take 40 off in any case, so the
    // strict comparison needs at least one extra tick.
    s16 timer = e->actor.badStatusTimer;
    b.Step(40);
    EXPECT_EQ(e->state, EMY_STATE_STUNNED);
    EXPECT_LT(e->actor.badStatusTimer, timer - 40) << "1 in 10 frames take one more off";
    // Clearing the status by hand ends the stun on the next step, which shows that the state
    // follows badStatus.
    e->actor.badStatus = BAD_STATUS_NONE;
    b.Step();
    EXPECT_EQ(e->state, EMY_STATE_IDLE);
}

// Stopped: no animation step and no fall; a heal is dropped; afterwards back to idle.
TEST_F(EmyFramework, StopFreezesTheEnemyAndDropsAHeal) {
    b.Begin();
    EmyWork* e = b.Spawn(&gTaskDescEmy14, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    // Leaves room below the maximum, so that a heal wrongly applied would show in hp.
    e->actor.hp = e->actor.maxHp - 10;
    e->actor.flags |= BTLOBJ_FLAG_STOP_PENDING;
    // DAMAGE_PENDING is not raised, so this 120 is not taken from hp: the final check still finds
    // maxHp - 10.
    e->actor.damage = 120;
    // Negative z is up. The enemy hangs 20 px above the ground, so any fall during the stop would
    // change z.
    e->actor.z = -20 * kPx;
    b.Step();
    ASSERT_EQ(e->state, EMY_STATE_STOPPED);
    u16 frame = e->anim.frame, timer = e->anim.timer;
    s32 z = e->actor.z;
    e->actor.flags |= BTLOBJ_FLAG_HEAL_PENDING;
    // A heal is a negative damage value together with HEAL_PENDING.
    e->actor.damage = -20;
    b.Step(50);
    EXPECT_EQ(e->state, EMY_STATE_STOPPED);
    EXPECT_EQ(e->anim.frame, frame);
    EXPECT_EQ(e->anim.timer, timer);
    EXPECT_EQ(e->actor.z, z);
    EXPECT_EQ(e->actor.hp, e->actor.maxHp - 10) << "the heal is not shown";
    e->actor.badStatus = BAD_STATUS_NONE;
    b.Step();
    EXPECT_EQ(e->state, EMY_STATE_IDLE);
}

TEST_F(EmyFramework, HealArrivesAtFrameFortyCappedAtMaxHp) {
    b.Begin();
    EmyWork* e = b.Spawn(&gTaskDescEmy14, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    // Only 5 hp are missing and the heal is worth 30, so reaching exactly maxHp proves the cap.
    e->actor.hp = e->actor.maxHp - 5;
    e->actor.flags |= BTLOBJ_FLAG_HEAL_PENDING;
    e->actor.damage = -30;
    b.Step();
    ASSERT_EQ(e->state, EMY_STATE_HEALED);
    // Counted after the step that enters HEALED: 39 steps leave hp alone, and the 40th both
    // applies the heal and returns to idle.
    b.Step(39);
    EXPECT_EQ(e->actor.hp, e->actor.maxHp - 5);
    b.Step();
    EXPECT_EQ(e->actor.hp, e->actor.maxHp);
    EXPECT_EQ(e->state, EMY_STATE_IDLE);
}

TEST_F(EmyFramework, TerrorShakesThenFleesAwayFromThePlayer) {
    b.Begin();
    EmyWork* e = b.Spawn(&gTaskDescEmy14, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    Hit(e, 1);
    e->actor.flags |= BTLOBJ_FLAG_TERROR_PENDING;
    b.Step();
    ASSERT_EQ(e->state, EMY_STATE_TERRIFIED);
    // The length of the shake is not pinned down, only that fleeing starts within 120 frames.
    ASSERT_TRUE(b.StepUntil([e] { return e->state == EMY_STATE_FLEE; }, 120));
    s32 x0 = e->actor.x;
    b.Step(10);
    EXPECT_GT(e->actor.x, x0) << "away from the player on its left";
    e->actor.badStatus = BAD_STATUS_NONE;
    b.Step();
    EXPECT_EQ(e->state, EMY_STATE_IDLE);
}

TEST_F(EmyFramework, GravityFlattensHoldsAndRecoversOrDefeats) {
    // Against 3000 hp, 10 is survived and 5000 is fatal. The fatal hit goes through the same
    // squash and hold, and defeat comes only when the hold ends.
    for (s16 damage : {10, 5000}) {
        SCOPED_TRACE(damage);
        b.Begin();
        EmyWork* e = b.Spawn(&gTaskDescEmyTest, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
        ASSERT_TRUE(b.Settle(e));
        Hit(e, damage);
        e->actor.flags |= BTLOBJ_FLAG_GRAVITY_PENDING;
        b.Step();
        ASSERT_EQ(e->state, EMY_STATE_GRAVITY_SQUASH);
        EXPECT_TRUE(e->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
        // Nine steps bring scaleY from the squash down to 64, a quarter of the full 256. After 46
        // more the hold is over, and a survivor needs another 10 to regain its height.
        b.Step(9);
        EXPECT_EQ(e->state, EMY_STATE_GRAVITY_HOLD);
        EXPECT_EQ(e->scaleY, 64);
        b.Step(46);
        if (damage < 3000) {
            EXPECT_EQ(e->state, EMY_STATE_GRAVITY_RECOVER);
            b.Step(10);
            EXPECT_EQ(e->state, EMY_STATE_IDLE);
            EXPECT_EQ(e->scaleY, 256);
            EXPECT_FALSE(e->actor.flags & BTLOBJ_FLAG_INTANGIBLE);
        } else {
            EXPECT_EQ(e->state, EMY_STATE_DEFEATED);
        }
        b.End();
    }
    b.Begin();
}

// The last enemy's defeat: vanish effect once it rests, then the journal flag,
// the defeat flag and the battle's end; a quiet defeat skips the effect.
TEST_F(EmyFramework, DefeatVanishesThenRequestsTheEndAsTheLastEnemy) {
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        b.Begin();
        EmyWork* e = b.Spawn(&gTaskDescEmyTest, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
        ASSERT_TRUE(b.Settle(e));
        Hit(e, 5000, quiet ? u32(ATTACK_FLAG_NO_DEATH_EFFECT) : 0u);
        // Set after Hit, which zeroes them. The slide is what the vanish effect has to wait for.
        e->actor.knockbackSpeed = 512;
        e->actor.angle = 64;
        b.Step();
        ASSERT_EQ(e->state, EMY_STATE_DEFEATED);
        if (!quiet) {
            EXPECT_NE(e->actor.vx, 0) << "sliding: the effect waits";
            EXPECT_EQ(e->stateTimer, 0);
            // stateTimer stays at 0 during the slide and starts to count once the enemy rests. The
            // quiet case skips this wait and is gone one step after the hit, despite its
            // knock-back.
            ASSERT_TRUE(b.StepUntil([e] { return e->stateTimer > 0; }, 120));
            EXPECT_EQ(e->actor.vx, 0);
            EXPECT_TRUE(BgFxIsActive()) << "the vanish effect";
        }
        EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_END_REQUESTED);
        b.Step();
        EXPECT_FALSE(EnemyAlive(e));
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_ENEMY_DEFEATED);
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_END_REQUESTED);
        EXPECT_TRUE(IsPipwickFlagSet(106)) << "kind 28's journal entry";
        // The only enemy has given its tiles back, so the battle's total returns to zero.
        EXPECT_EQ(gBtlWork->enemyTileCount, 0);
        b.End();
    }
    b.Begin();
}

TEST_F(EmyFramework, WarpedEnemyRisesFadesAndLeavesWithoutTheDefeatFlag) {
    b.Begin();
    EmyWork* e = b.Spawn(&gTaskDescEmyTest, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
    // A second enemy keeps the battle going, so the missing end request can be checked below.
    b.Spawn(&gTaskDescEmyTest, EMY_PLAYER_X + 100, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    e->actor.flags |= BTLOBJ_FLAG_WARP_PENDING;
    b.Step();
    ASSERT_EQ(e->state, EMY_STATE_WARPED);
    // With the step that entered WARPED this makes 15 frames: the enemy is still there and has
    // risen, and the next step removes it.
    b.Step(14);
    EXPECT_TRUE(EnemyAlive(e));
    EXPECT_LT(e->actor.z, 0);
    b.Step();
    EXPECT_FALSE(EnemyAlive(e));
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_ENEMY_DEFEATED);
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_END_REQUESTED) << "another enemy is left";
}

TEST_F(EmyFramework, NoEndWhenThePlayerIsDownOrTheFieldHides) {
    b.Begin();
    EmyWork* e = b.Spawn(&gTaskDescEmyTest, EMY_PLAYER_X + 60, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e));
    // Both conditions are in place before the same step; that step alone removes the enemy, with
    // no defeat sequence.
    gBtlWork->actor->hp = 0;
    gBtlWork->flags |= BTL_FLAG_FIELD_HIDDEN;
    b.Step();
    EXPECT_FALSE(EnemyAlive(e));
    EXPECT_FALSE(gBtlWork->flags & (BTL_FLAG_END_REQUESTED | BTL_FLAG_ENEMY_DEFEATED));
}

// At most one ordinary enemy moves to a new sprite frame per battle frame.
TEST_F(EmyFramework, OnlyOneEnemyChangesItsFrameAFrame) {
    b.Begin();
    EmyWork* e[3];
    for (int i = 0; i < 3; i++) e[i] = b.Spawn(&gTaskDescEmyTest, 200 + 40 * i, EMY_PLAYER_Y);
    ASSERT_TRUE(b.Settle(e[2]));
    int changedTotal[3] = {};
    for (int f = 0; f < 60; f++) {
        u16 before[3], anim[3];
        // The animation id is saved with the frame, because a frame number can be compared only
        // within the same animation.
        for (int i = 0; i < 3; i++) before[i] = e[i]->anim.frame, anim[i] = e[i]->anim.animId;
        b.Step();
        int changed = 0;
        for (int i = 0; i < 3; i++) {
            // A new animation (idle to walk) starts at its first frame: that is no step.
            if (e[i]->anim.animId == anim[i] && e[i]->anim.frame != before[i]) {
                changed++;
                changedTotal[i]++;
            }
        }
        // The limit applies to the three enemies together, which is why the count starts again at
        // zero on every battle frame.
        EXPECT_LE(changed, 1) << "frame " << f;
    }
    // The first in the pool wins the token; the next one takes the frames it leaves.
    EXPECT_GT(changedTotal[0], 0);
    EXPECT_GT(changedTotal[1], 0);
}

}  // namespace
