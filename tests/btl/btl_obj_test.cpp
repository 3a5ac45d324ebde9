// Battle bodies: one reaction a frame from the pending hits, enemy statistics
// by floor and battle, kind flags, hit flash, pops and friend-card drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "btl/btl_obj.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "game_state.h"
#include "player_progression.h"

namespace {

// Puts single battle bodies into a known state, calls one function of the body code and compares
// the fields it leaves behind. The fixture begins battle 147 before each test and ends it
// afterwards, so Player() is valid in every test body. Bodies from AddBody join the battle's list
// and count, while a plain zeroed BtlObj stays outside them and serves the functions that need
// only a few fields. The tests share the globals gBtlWork and gGameState with the code under test,
// so each one writes the fields it depends on before the call.
struct BattleBody : testing::Test {
    BattleStepper battle;
    void SetUp() override { battle.Begin(147); }
    void TearDown() override { battle.End(); }
    BtlObj* Player() { return gBtlWork->actor; }
};

// Splits the flag check of the reaction table in two: bits in this mask are requests that a
// reaction may use up or leave waiting, the rest are lasting states. Comparing them apart shows
// which kind went wrong.
constexpr u64 PENDING_ALL = BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_HEAL_PENDING |
                            BTLOBJ_FLAG_WARP_PENDING | BTLOBJ_FLAG_STOP_PENDING | BTLOBJ_FLAG_STUN_PENDING |
                            BTLOBJ_FLAG_GRAVITY_PENDING | BTLOBJ_FLAG_HAZARD_PENDING | BTLOBJ_FLAG_CARD_BREAK_PENDING |
                            BTLOBJ_FLAG_STATUS_PENDING;

// One row of the reaction table. The fields from pending to hitFlags are written to the body
// before the call, and those from reaction onwards are expected after it.
struct ReactionCase {
    const char* what;
    u64 pending;
    s32 status, statusTimer;
    s16 hp, damage;
    u32 hitFlags;
    s32 reaction;
    s16 hpAfter;
    // The whole flag word expected afterwards, not just the bits added. A request that must
    // survive the reaction is listed here too, as DAMAGE_PENDING is in the warp row.
    u64 flagsSet;
    s32 statusAfter, timerAfter;
    s16 hitStop;  // of the battle work afterwards (pendingHitStop is 7)
};

// Makes one UpdateBtlObjReaction call per row. The rows with several requests fix the order of
// precedence: a card break wins over a card action, a card action over a hit, and a warp over a
// hit. The loser is not always dropped: the warp leaves the damage request set, and the card break
// leaves the stun request but clears the other two.
TEST_F(BattleBody, ReactionTable) {
    // The flags that the damaging rows expect while the body still has hit points.
    constexpr u64 HIT = BTLOBJ_FLAG_HURT | BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_HIT_LOCKED;
    // Added to HIT when the damage uses up the hit points. Damage 25 on 10 hit points must give 0,
    // not -15.
    constexpr u64 DOWN = BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_DEFEATED;
    // Timers tell a fresh status from a repeated one: a new stun lasts 240, but a second stun
    // keeps the 100 that were left, and bind keeps its 77 in the same way. Terror and confuse go
    // back to 300. In the stop row the damage field carries the duration, so 90 becomes the timer
    // and the hit points stay at 50. The hit stop is the pending 7 where a hit or stop lands, 12
    // for a card break and 0 elsewhere.
    const ReactionCase cases[] = {
        {"nothing", 0, 0, 0, 50, 0, 0, BTL_REACTION_NONE, 50, 0, 0, 0, 0},
        {"plain hit", BTLOBJ_FLAG_DAMAGE_PENDING, 0, 0, 50, 20, 0, BTL_REACTION_HURT, 30, HIT, 0, 0, 7},
        {"plain hit ends a stun", BTLOBJ_FLAG_DAMAGE_PENDING, BAD_STATUS_STUN, 100, 50, 20, 0, BTL_REACTION_HURT, 30,
         HIT, 0, 0, 7},
        {"defeat", BTLOBJ_FLAG_DAMAGE_PENDING, BAD_STATUS_BIND, 9, 10, 25, 0, BTL_REACTION_DEFEATED, 0, HIT | DOWN, 0,
         0, 7},
        {"quiet defeat", BTLOBJ_FLAG_DAMAGE_PENDING, 0, 0, 10, 25, 0x20000, BTL_REACTION_DEFEATED, 0,
         HIT | DOWN | BTLOBJ_FLAG_QUIET_DEFEAT, 0, 0, 7},
        {"gravity defeat", BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_GRAVITY_PENDING, 0, 0, 10, 10, 0,
         BTL_REACTION_GRAVITY_DEFEATED, 0, HIT | DOWN, 0, 0, 7},
        {"gravity", BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_GRAVITY_PENDING, BAD_STATUS_TERROR, 5, 50, 10, 0,
         BTL_REACTION_GRAVITY, 40, HIT, 0, 0, 7},
        {"stun", BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_STUN_PENDING, 0, 0, 50, 1, 0, BTL_REACTION_STUNNED, 49, HIT,
         BAD_STATUS_STUN, 240, 7},
        {"second stun runs on", BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_STUN_PENDING, BAD_STATUS_STUN, 100, 50, 1, 0,
         BTL_REACTION_STUNNED, 49, HIT, BAD_STATUS_STUN, 100, 7},
        {"terror restarts", BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_TERROR_PENDING, BAD_STATUS_TERROR, 12, 50, 1, 0,
         BTL_REACTION_TERRIFIED, 49, HIT, BAD_STATUS_TERROR, 300, 7},
        {"confuse", BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_CONFUSE_PENDING, BAD_STATUS_CONFUSE, 1, 50, 1, 0,
         BTL_REACTION_HURT, 49, HIT, BAD_STATUS_CONFUSE, 300, 7},
        {"bind runs on", BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_BIND_PENDING, BAD_STATUS_BIND, 77, 50, 1, 0,
         BTL_REACTION_HURT, 49, HIT, BAD_STATUS_BIND, 77, 7},
        {"bind", BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_BIND_PENDING, 0, 0, 50, 1, 0, BTL_REACTION_HURT, 49, HIT,
         BAD_STATUS_BIND, 600, 7},
        {"heal", BTLOBJ_FLAG_HEAL_PENDING, 0, 0, 50, -9, 0, BTL_REACTION_HEALED, 50,
         BTLOBJ_FLAG_HIT_LOCKED | BTLOBJ_FLAG_CARD_USE_BLOCKED, 0, 0, 0},
        {"warp", BTLOBJ_FLAG_WARP_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING, 0, 0, 50, 9, 0x20000, BTL_REACTION_WARPED, 50,
         BTLOBJ_FLAG_QUIET_DEFEAT | BTLOBJ_FLAG_DAMAGE_PENDING, 0, 0, 0},
        {"hazard", BTLOBJ_FLAG_HAZARD_PENDING | BTLOBJ_FLAG_IN_CARD_ACTION, 0, 0, 50, 0, 0, BTL_REACTION_HAZARD, 50, 0,
         0, 0, 0},
        {"hazard on a defeated body", BTLOBJ_FLAG_HAZARD_PENDING | BTLOBJ_FLAG_IN_CARD_ACTION, 0, 0, 0, 0, 0,
         BTL_REACTION_NONE, 0, BTLOBJ_FLAG_IN_CARD_ACTION, 0, 0, 0},
        {"stop", BTLOBJ_FLAG_STOP_PENDING | BTLOBJ_FLAG_HURT, 0, 0, 50, 90, 0, BTL_REACTION_STOPPED, 50,
         BTLOBJ_FLAG_CARD_USE_BLOCKED, BAD_STATUS_STOP, 90, 7},
        {"card action beats a hit", BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING, 0, 0, 50, 20, 0,
         BTL_REACTION_CARD_ACTION, 50, BTLOBJ_FLAG_IN_CARD_ACTION | BTLOBJ_FLAG_HIT_LOCKED, 0, 0, 0},
        {"card break beats both",
         BTLOBJ_FLAG_CARD_BREAK_PENDING | BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING |
             BTLOBJ_FLAG_STUN_PENDING,
         0, 0, 50, 20, 0, BTL_REACTION_CARD_BROKEN, 50, BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_STUN_PENDING, 0, 0,
         12},
    };
    // Every row reuses the same body, so the row's inputs are all written again; what the previous
    // reaction left would otherwise decide the next one.
    for (const ReactionCase& c : cases) {
        SCOPED_TRACE(c.what);
        BtlObj* b = Player();  // a playable body: no friend-card draws
        b->flags = c.pending;
        b->badStatus = c.status;
        b->badStatusTimer = s16(c.statusTimer);
        b->hp = c.hp;
        b->damage = c.damage;
        b->hitFlags = s32(c.hitFlags);
        // Starting from 0 with 7 pending makes the result readable: 7 means the pending value was
        // taken over, 12 that the reaction chose its own, and 0 that neither happened.
        gBtlWork->hitStop = 0;
        gBtlWork->pendingHitStop = 7;
        EXPECT_EQ(UpdateBtlObjReaction(b), c.reaction);
        EXPECT_EQ(b->hp, c.hpAfter);
        // Compares the lasting flags for equality, so an unexpected extra flag fails as well as a
        // lacking one. IN_CARD_ACTION is left out here and has its own check below.
        EXPECT_EQ(b->flags & ~PENDING_ALL & ~BTLOBJ_FLAG_IN_CARD_ACTION,
                  c.flagsSet & ~PENDING_ALL & ~BTLOBJ_FLAG_IN_CARD_ACTION);
        EXPECT_EQ(b->flags & PENDING_ALL, c.flagsSet & PENDING_ALL) << "pending bits left";
        EXPECT_EQ(b->flags & BTLOBJ_FLAG_IN_CARD_ACTION, c.flagsSet & BTLOBJ_FLAG_IN_CARD_ACTION);
        EXPECT_EQ(b->badStatus, c.statusAfter);
        EXPECT_EQ(b->badStatusTimer, c.timerAfter);
        EXPECT_EQ(gBtlWork->hitStop, c.hitStop);
    }
}

// Two hits of 10 and 15 land during a stop and must only add up in delayedDamage. Once the status
// is cleared, the next reaction takes all 25 at once, 100 to 75, and reports a plain hurt.
TEST_F(BattleBody, StoppedBodiesGatherDamageAndTakeItWhenTheStopEnds) {
    BtlObj* b = Player();
    b->flags = 0;
    b->hp = 100;
    b->badStatus = BAD_STATUS_STOP;
    for (s16 d : {10, 15}) {
        // Each hit also asks for a stun, which must neither replace the stop nor take effect
        // later.
        b->flags |= BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_STUN_PENDING;
        b->damage = d;
        gBtlWork->pendingHitStop = 5;
        EXPECT_EQ(UpdateBtlObjReaction(b), BTL_REACTION_NONE);
        EXPECT_EQ(b->hp, 100) << "no damage while stopped";
        EXPECT_EQ(b->invincibleTimer, 29);  // set to 30, counted down in the same reaction
    }
    EXPECT_EQ(b->delayedDamage, 25);
    b->badStatus = BAD_STATUS_NONE;
    // A speed other than 0 is needed here, or the check for 0 below could not show that the
    // gathered damage cancels the knockback.
    b->knockbackSpeed = 500;
    // Only a stun is requested in this step, with no new damage request. The reaction must come
    // from delayedDamage and be HURT, not STUNNED.
    b->flags |= BTLOBJ_FLAG_STUN_PENDING;
    EXPECT_EQ(UpdateBtlObjReaction(b), BTL_REACTION_HURT);
    EXPECT_EQ(b->hp, 75);
    EXPECT_EQ(b->delayedDamage, 0);
    EXPECT_EQ(b->knockbackSpeed, 0);
    EXPECT_EQ(b->badStatus, BAD_STATUS_NONE) << "no status from the gathered damage";
}

// The call succeeds only if a card action is pending. It uses up that one request, sets the action
// and lock flags, and records the starting x in originX.
TEST_F(BattleBody, TryStartCardActionOnlyWithAPendingPlay) {
    BtlObj* b = Player();
    b->flags = BTLOBJ_FLAG_CARD_BREAK_PENDING;
    EXPECT_EQ(TryStartCardAction(b), 0);
    // The card break request stays set next to the play. TryStartCardAction does not weigh one
    // against the other, so the break is still there afterwards.
    b->flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
    b->x = 1234;
    EXPECT_EQ(TryStartCardAction(b), 1);
    EXPECT_EQ(b->flags, BTLOBJ_FLAG_CARD_BREAK_PENDING | BTLOBJ_FLAG_IN_CARD_ACTION | BTLOBJ_FLAG_HIT_LOCKED);
    EXPECT_EQ(b->originX, 1234);
}

// The first four fields choose the kind, floor, story and battle; the last three are the
// statistics the new body must have.
struct StatsCase {
    u32 kind;
    s8 floor;
    bool dorran;
    u32 battleId;
    s16 maxHp, attack;
    u16 exp;
};

// Kind 0 shows the scaling by floor, with other factors from floor 10 on than on floor 9. The rows
// with plain numbers expect fixed values for their kind and battle.
TEST_F(BattleBody, EnemyStatisticsScaleWithTheFloorOrComeFromTheBattle) {
    const EnemyBaseStats* base = GetEnemyBaseStats(0);
    // The rows below read through this pointer, so a null result has to end the test here.
    ASSERT_NE(base, nullptr);
    // The factor counts in 256ths, so floor 0 leaves a value as it is. With v 100, k 25 and f 9
    // the factor is 481, and 48100 >> 8 gives 187. The cut to 16 bits comes after the shift, so
    // the product itself needs the full 32 bits.
    auto scaled = [](s16 v, s32 k, s32 f) { return s32(u16((u32(s32(v)) * u32(k * f + 256)) >> 8)); };
    // Attack does not rise with hit points between the two floors: its factor is 102 * 9 + 256 =
    // 1174 on floor 9 but 76 * 10 + 256 = 1016 on floor 10.
    const StatsCase cases[] = {
        {0, 0, false, 0, base->hp, base->attack, u16(base->exp)},
        {0, 9, false, 0, s16(scaled(base->hp, 25, 9)), s16(scaled(base->attack, 102, 9)),
         u16(scaled(base->exp, 384, 9))},
        {0, 10, false, 0, s16(scaled(base->hp, 51, 10)), s16(scaled(base->attack, 76, 10)),
         u16(scaled(base->exp, 640, 10))},
        {37, 3, true, 0, 300, 4, 150},
        {45, 3, false, 165, 2240, 27, 13131},
        {48, 0, false, 162, 320, 2, 75},
        {53, 0, false, 177, 2240, 25, 0},
        {60, 5, false, 0, 30, 0, 1},  // no base statistics: the kind record's hit points
    };
    for (const StatsCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " floor " + std::to_string(c.floor));
        // Floor, story flag and battle id have to be in place before AddBody, because the body
        // already carries its statistics when that call returns.
        gGameState.floor = c.floor;
        gGameState.flags = c.dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        gBtlWork->battleId = c.battleId;
        // A copy, so that changing the id leaves the shared test kind as the other tests expect
        // it.
        EmyKind kind = gTestEmyKind;
        kind.id = c.kind;
        BtlObj* b = battle.AddBody(200 << 8, 380 << 8, 0, 0, &kind);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->maxHp, c.maxHp);
        EXPECT_EQ(b->hp, c.maxHp);
        EXPECT_EQ(b->attack, c.attack);
        EXPECT_EQ(b->exp, c.exp);
    }
    // The hit-point factor jumps from 481 on floor 9 to 766 on floor 10.
    EXPECT_EQ(25 * 9 + 256, 481);
    EXPECT_EQ(51 * 10 + 256, 766);
}

// Shows what comes from where: the kind's id decides the elements, immunities and boss status,
// while the kind's own flags select or remove the collider. Kind 35 gets the boss collider with no
// kind flag set.
TEST_F(BattleBody, EnemyBodiesJoinTheListWithTheirKindsColliderAndFlags) {
    struct Case {
        u32 kind;
        u16 kindFlags;
        s32 colliderType;  // -1: none
        u64 flags;
    } cases[] = {
        {1, 0, COLLIDER_TYPE_ENEMY, BTLOBJ_FLAG_ABSORB_FIRE | BTLOBJ_FLAG_WEAK_BLIZZARD | BTLOBJ_FLAG_RESIST_THUNDER},
        {5, EMY_KIND_FLAG_NO_ENEMY_COLLISION, COLLIDER_TYPE_ENEMY_NO_ENEMY_COLLISION, BTLOBJ_FLAG_WEAK_THUNDER},
        {9, EMY_KIND_FLAG_NO_COLLIDER | EMY_KIND_FLAG_LARGE_BODY, -1, BTLOBJ_FLAG_LARGE_SHADOW},
        {35, 0, COLLIDER_TYPE_BOSS,
         BTLOBJ_FLAG_BOSS | BTLOBJ_FLAG_IMMUNE_STOP | BTLOBJ_FLAG_IMMUNE_GRAVITY | BTLOBJ_FLAG_IMMUNE_TERROR |
             BTLOBJ_FLAG_IMMUNE_WARP | BTLOBJ_FLAG_IMMUNE_CONFUSE | BTLOBJ_FLAG_IMMUNE_BIND | BTLOBJ_FLAG_RESIST_FIRE |
             BTLOBJ_FLAG_RESIST_BLIZZARD | BTLOBJ_FLAG_RESIST_THUNDER | BTLOBJ_FLAG_RESIST_NEUTRAL},
        {23, 0, COLLIDER_TYPE_ENEMY,
         BTLOBJ_FLAG_ABSORB_FIRE | BTLOBJ_FLAG_ABSORB_BLIZZARD | BTLOBJ_FLAG_ABSORB_THUNDER | BTLOBJ_FLAG_IMMUNE_STOP |
             BTLOBJ_FLAG_IMMUNE_GRAVITY},
    };
    // No body is released between rows, so the expected number of enemies grows by one with each
    // row.
    u8 count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        EmyKind kind = gTestEmyKind;
        kind.id = c.kind;
        kind.flags = c.kindFlags;
        BtlObj* b = battle.AddBody(200 << 8, 380 << 8, 0, 0, &kind);
        EXPECT_EQ(b->flags, c.flags);
        EXPECT_EQ(b->radiusY, kind.radius / 2);
        // A collider's self pointer leads back to the collider itself only if the body was given
        // one, which makes it the test for "has a collider". The type is compared only in that
        // case.
        EXPECT_EQ(b->collider.self.get() == &b->collider, c.colliderType >= 0);
        if (c.colliderType >= 0) {
            EXPECT_EQ(b->collider.type, c.colliderType);
        }
        EXPECT_EQ(gBtlWork->enemyCount, ++count);
        EXPECT_EQ(ListPoolLast(&gBtlWork->pool), b);
    }
}

// Walks one order of calls: release a, release it again, begin the boss defeat, release b, end the
// defeat. Neither the enemy count nor the lock-on may suffer from a release that comes twice or
// late.
TEST_F(BattleBody, ReleaseIsHarmlessTwiceAndAfterABossDefeat) {
    BtlObj* a = battle.AddBody(200 << 8, 380 << 8);
    BtlObj* b = battle.AddBody(220 << 8, 380 << 8);
    gBtlWork->actor2 = a;
    ReleaseEnemyBtlObj(a);
    EXPECT_EQ(gBtlWork->actor2.get(), nullptr) << "no lock-on left on a released body";
    // With the lock-on moved to b, the second release of a must leave it alone and must not lower
    // the count again, so 1 enemy remains.
    gBtlWork->actor2 = b;
    ReleaseEnemyBtlObj(a);
    EXPECT_EQ(gBtlWork->actor2.get(), b);
    EXPECT_EQ(gBtlWork->enemyCount, 1);
    EXPECT_EQ(ListPoolFirst(&gBtlWork->pool), b);
    // From here on b is gone from the list but has not been released, so the release that follows
    // meets a body the list no longer holds.
    BeginBossDefeat(b);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_BOSS_DEFEATING);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_END_REQUESTED);
    EXPECT_EQ(ListPoolFirst(&gBtlWork->pool), nullptr) << "walkers no longer see the enemies";
    ReleaseEnemyBtlObj(b);
    EXPECT_EQ(gBtlWork->enemyCount, 0) << "the count stays at 0";
    EndBossDefeat();
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_BOSS_DEFEATING);
}

// The numbers do not follow the kinds in order, and some kinds have no flag: 7 sets 111, 8 sets
// none and 9 sets 85.
TEST_F(BattleBody, PipwickFlagsOfDefeatedKinds) {
    const struct {
        s32 kind;
        int flag;  // -1: none
    } cases[] = {{0, 84}, {7, 111}, {8, -1}, {9, 85}, {25, 86}, {32, 115}, {33, -1}, {34, 117}, {38, 118}, {39, -1}};
    for (const auto& c : cases) {
        gGameState.progression.pipwickFlags[0] = gGameState.progression.pipwickFlags[1] = 0;
        BtlObj b{};
        b.kind = c.kind;
        SetEnemyPipwickFlag(&b);
        // Checks the whole range from 84 to 118, so a wrong additional flag fails too. For a kind
        // with -1 no number matches and all of them must be clear.
        for (int f = 84; f <= 118; f++) EXPECT_EQ(IsPipwickFlagSet(u32(f)) != 0, f == c.flag) << c.kind << " " << f;
    }
}

// Runs 30 frames, 6 more than the flash lasts, so the totals also prove that it ends. The solid
// form is lit for all 24 frames, the blinking one for 12 of them.
TEST_F(BattleBody, HitFlashBlinksOrHoldsFor24Frames) {
    BtlObj* b = Player();
    for (bool solid : {false, true}) {
        b->flags = BTLOBJ_FLAG_HURT;
        b->hitFlashFrames = 0;
        int lit = 0;
        for (int i = 0; i < 30; i++) lit += solid ? StepHitFlashSolid(b) : StepHitFlash(b);
        EXPECT_EQ(lit, solid ? 24 : 12);
        // Starting the count again gives the flash frames left to show, so the 0 that follows is
        // due to the pause and not to a flash that has run out.
        b->hitFlashFrames = 0;
        gBtlWork->paused = 1;
        EXPECT_EQ(solid ? StepHitFlashSolid(b) : StepHitFlash(b), 0);
        gBtlWork->paused = 0;
    }
}

// A guard pop asked for by a part starts the cooldown of 50 on its parent, and the parent's own
// miss pop is then refused. A card break pop gets through during that cooldown, unless
// NO_BREAK_POP is set.
TEST_F(BattleBody, PopsKeepTheirCooldownExceptCardBreaks) {
    BtlObj* b = Player();
    BtlObj part{};
    part.parent = b;
    // Counts the tasks in the actor pool less the one that is there before any pop.
    auto pops = [] { return BattleStepper().TaskNames(BTL_POOL_ACTORS).size() - 1; };
    CreateBtlPopTask(&part, BTL_POP_GUARD);
    CreateBtlPopTask(b, BTL_POP_MISS);
    EXPECT_EQ(pops(), 1u) << "the parent keeps the cooldown";
    EXPECT_EQ(b->popCooldown, 50);
    CreateBtlPopTask(b, BTL_POP_CARD_BREAK);
    EXPECT_EQ(pops(), 2u);
    b->flags |= BTLOBJ_FLAG_NO_BREAK_POP;
    CreateBtlPopTask(b, BTL_POP_CARD_BREAK);
    EXPECT_EQ(pops(), 2u);
    gGameState.flags |= GAME_FLAG_DORRAN;  // the second story shows the break margin
    gBtlWork->breakDifference = -4;
    CreateBtlPopTask(b, BTL_POP_CARD_BREAK);
    EXPECT_EQ(BattleStepper().TaskNames(BTL_POOL_ACTORS).back(), "task_btl_pop_cb");
}

// Both sides start locked, so each call shows which side it frees. Without a player's card action
// that is the player; with one it is the enemy, whose invincible time is also cut from 20 to 0.
TEST_F(BattleBody, MakeOpponentsHittableFollowsThePlay) {
    BtlObj* e = battle.AddBody(200 << 8, 380 << 8);
    e->flags |= BTLOBJ_FLAG_HIT_LOCKED;
    e->invincibleTimer = 20;
    Player()->flags |= BTLOBJ_FLAG_HIT_LOCKED;
    MakeOpponentsHittable();
    EXPECT_FALSE(Player()->flags & BTLOBJ_FLAG_HIT_LOCKED);
    EXPECT_TRUE(e->flags & BTLOBJ_FLAG_HIT_LOCKED);
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    MakeOpponentsHittable();
    EXPECT_FALSE(e->flags & BTLOBJ_FLAG_HIT_LOCKED);
    EXPECT_EQ(e->invincibleTimer, 0);
}

TEST_F(BattleBody, SurvivingEnemiesMayDropFriendCards) {
    // Over many seeded hits: which journal flags can appear.
    auto journalsSeen = [&](u8 world, u16 friends, bool dorran) {
        // Each run sets world, friends and story, clears the flags and seeds the generator again,
        // so its result does not depend on the runs before it. The 400 draws give a rare drop room
        // to appear. Flags are tested in rising order, which lets the result be compared directly
        // with a sorted list.
        std::vector<int> seen;
        gGameState.world = world;
        gGameState.progression.friendFlags = friends;
        gGameState.flags = dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        for (int w = 0; w < 4; w++) gGameState.progression.pipwickFlags[w] = 0;
        SeedBattleRandom(7);
        for (int i = 0; i < 400; i++) DropFriendCard(0, 0, 0);
        for (int f : {157, 158, 159, 160, 161, 162, 163, 244})
            if (IsPipwickFlagSet(u32(f))) seen.push_back(f);
        return seen;
    };
    // Bits 0 to 2 of the friend flags lead to journals 157 to 159 in world 1. In world 3 bit 2
    // yields nothing, and in the second story only bit 7 counts, with journal 244.
    EXPECT_EQ(journalsSeen(1, 0x07, false), (std::vector<int>{157, 158, 159}));
    EXPECT_EQ(journalsSeen(1, 0x04, false), (std::vector<int>{159}));
    EXPECT_EQ(journalsSeen(3, 0xFF, false), (std::vector<int>{157, 158})) << "world 3 has no friend of its own";
    EXPECT_EQ(journalsSeen(3, 0x00, false), (std::vector<int>{}));
    EXPECT_EQ(journalsSeen(3, 0x80, true), (std::vector<int>{244}));
    EXPECT_EQ(journalsSeen(3, 0x7F, true), (std::vector<int>{}));
    // This flag stays set for the rest of the battle, so the tutorial check has to come last.
    gBtlWork->flags |= BTL_FLAG_TUTORIAL;
    EXPECT_EQ(journalsSeen(1, 0xFF, false), (std::vector<int>{})) << "never in a tutorial";
}

// The factor is in 256ths, so 512 doubles the base value. A factor of 0 would leave no hit points,
// and the result is raised to 1.
TEST_F(BattleBody, SetEnemyHpFromStatsScalesTheBaseHitPoints) {
    BtlObj b{};
    SetEnemyHpFromStats(&b, 0, 512);
    EXPECT_EQ(b.maxHp, GetEnemyBaseStats(0)->hp * 2);
    EXPECT_EQ(b.hp, b.maxHp);
    SetEnemyHpFromStats(&b, 0, 0);
    EXPECT_EQ(b.hp, 1);
    // The body still has the 1 from the call before, so any write for this kind would show.
    SetEnemyHpFromStats(&b, 54, 256);
    EXPECT_EQ(b.hp, 1) << "no statistics: unchanged";
}

}  // namespace
