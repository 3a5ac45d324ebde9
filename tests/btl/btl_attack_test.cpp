// Attack boxes and hit resolution: the attack row, the target's element
// reactions, both sides' enemy-card effects and the damage scale decide the
// result, the pending damage and status, the knock-back and the pops.
#include <gtest/gtest.h>

#include <string>

#include "btl/btl_attack.h"
#include "btl/btl_keldan.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "heap.h"

namespace {

// Checks how one attack id becomes a hit on a body. The resolving tests put bodies in a stepped
// battle, set attack, flags and card effect on the shared gBtlWork, call ResolveAttackHit or
// ApplyAttackBox, and read the outcome from the body and gBtlWork. Resolving only leaves pending
// flags and a damage value, so hit points stay as set except where an effect drains them.
// BTL_FLAG_PLAYER_CARD_ACTION picks the side: set, the player attacks the enemies; clear, the
// player is the target. Positions are fixed point with 256 units to a pixel. The attack table is
// checked without a battle.
constexpr s32 PX = 256;

struct Attacks : testing::Test {
    BattleStepper battle;
    void SetUp() override {
        battle.Begin(147);
        // The player as in the fight: at 160 px, facing right, no longer intangible after its entrance.
        gBtlWork->actor->x = 160 * PX;
        // Box tests skip an intangible body, so a box laid over the player would miss while this
        // flag was still set.
        gBtlWork->actor->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
    }
    void TearDown() override { battle.End(); }
    BtlObj* Player() { return gBtlWork->actor; }
    // Counts every task in the actor pool, bodies included, so a number means something only as
    // the difference between two calls with no body added in between.
    size_t Pops() const { return BattleStepper().TaskNames(BTL_POOL_ACTORS).size(); }
};

// Mask for an exact comparison: a pending bit that a case does not expect fails it only when the
// bit lies in here, and an expected bit outside the mask could never match.
constexpr u64 PENDING = BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_HEAL_PENDING | BTLOBJ_FLAG_STUN_PENDING |
                        BTLOBJ_FLAG_STOP_PENDING | BTLOBJ_FLAG_GRAVITY_PENDING | BTLOBJ_FLAG_WARP_PENDING |
                        BTLOBJ_FLAG_STATUS_PENDING;

// One row of the table: the inputs first, then what the hit must leave on the target and in
// gBtlWork.
struct HitCase {
    const char* what;
    s32 attack;
    u64 targetFlags;
    s32 attackerEffect;  // ucEffect of the player's side
    // Fixed point with 256 as 1.0, so 512 doubles the damage; 0 means no scaling, not zero damage.
    s32 scale;           // damageScale
    s16 attackerPower;   // the player's attack
    // 1 is a hit, 2 a blocked hit, and 0 is what an accepted warp returns.
    s32 result;
    // Negative when the hit heals. It is compared only for rows whose pending bits include damage,
    // heal or stop.
    s16 damage;
    u64 pending;
    s32 knockbackSpeed;
    u16 pendingHitStop;
    // Tasks the hit adds to the actor pool.
    int pops;
};

// The player's card action: the player's attacks reach the enemies.
TEST_F(Attacks, HitResolutionTable) {
    // clang-format off
    const HitCase cases[] = {
        {"weapon", 12, 0, 0, 0, 10, 1, 10, BTLOBJ_FLAG_DAMAGE_PENDING, 204, 3, 0},
        {"finisher", 14, 0, 0, 0, 10, 1, 15, BTLOBJ_FLAG_DAMAGE_PENDING, 384, 16, 0},
        {"scale 2.0", 12, 0, 0, 512, 10, 1, 20, BTLOBJ_FLAG_DAMAGE_PENDING, 204, 3, 0},
        {"effect 43 with scale 0 takes its factor", 12, 0, 43, 0, 10, 1, 15, BTLOBJ_FLAG_DAMAGE_PENDING, 204, 3, 0},
        {"effect 43 times scale 2.0", 12, 0, 43, 512, 10, 1, 30, BTLOBJ_FLAG_DAMAGE_PENDING, 204, 3, 0},
        {"effect 4 leaves weapons alone", 12, 0, 4, 0, 10, 1, 10, BTLOBJ_FLAG_DAMAGE_PENDING, 204, 3, 0},
        {"effect 4 on fire", 66, 0, 4, 0, 10, 1, 75, BTLOBJ_FLAG_DAMAGE_PENDING, 51, 15, 0},
        {"effect 38 on magic", 66, 0, 38, 0, 10, 1, 64, BTLOBJ_FLAG_DAMAGE_PENDING, 51, 15, 0},
        {"guarded", 12, BTLOBJ_FLAG_GUARD_PHYSICAL, 0, 0, 10, 2, 0, 0, 0, 0, 1},
        {"resisted", 12, BTLOBJ_FLAG_RESIST_PHYSICAL, 0, 0, 10, 1, 5, BTLOBJ_FLAG_DAMAGE_PENDING, 204, 3, 0},
        {"weakness stuns", 12, BTLOBJ_FLAG_WEAK_PHYSICAL, 0, 0, 10, 1, 10,
         BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_STUN_PENDING, 204, 3, 0},
        {"heavy weakness hits harder", 12, BTLOBJ_FLAG_WEAK_PHYSICAL | BTLOBJ_FLAG_HEAVY, 0, 0, 10, 1, 15,
         BTLOBJ_FLAG_DAMAGE_PENDING, 204, 3, 0},
        {"stun-proof weakness", 66, BTLOBJ_FLAG_WEAK_FIRE | BTLOBJ_FLAG_STUN_PROOF, 0, 0, 10, 1, 75,
         BTLOBJ_FLAG_DAMAGE_PENDING, 51, 15, 0},
        {"heavy does not count for fire", 66, BTLOBJ_FLAG_WEAK_FIRE | BTLOBJ_FLAG_HEAVY, 0, 0, 10, 1, 50,
         BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_STUN_PENDING, 51, 15, 0},
        {"absorbed", 66, BTLOBJ_FLAG_ABSORB_FIRE, 0, 0, 10, 1, -50, BTLOBJ_FLAG_HEAL_PENDING, 0, 8, 0},
        {"immune", 66, BTLOBJ_FLAG_IMMUNE_FIRE, 0, 0, 10, 2, 0, 0, 0, 0, 1},
        {"stop", 78, 0, 0, 0, 10, 1, 120, BTLOBJ_FLAG_STOP_PENDING, 0, 15, 0},
        {"stop with scale", 78, 0, 0, 512, 10, 1, 240, BTLOBJ_FLAG_STOP_PENDING, 0, 15, 0},
        {"stop blocked", 78, BTLOBJ_FLAG_IMMUNE_STOP, 0, 0, 10, 2, 0, 0, 0, 0, 1},
        {"gravity takes a share", 75, 0, 0, 0, 10, 1, 59, BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_GRAVITY_PENDING, 0,
         0, 0},
        {"gravity on a heavy body", 75, BTLOBJ_FLAG_HEAVY, 0, 0, 10, 1, 17,
         BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_GRAVITY_PENDING, 0, 0, 0},
        {"gravity blocked", 75, BTLOBJ_FLAG_IMMUNE_GRAVITY, 0, 0, 10, 2, 0, 0, 0, 0, 1},
        {"warp", 98, 0, 0, 0, 10, 0, 0, BTLOBJ_FLAG_WARP_PENDING, 0, 0, 0},
        {"warp blocked", 98, BTLOBJ_FLAG_IMMUNE_WARP, 0, 0, 10, 2, 0, 0, 0, 0, 1},
        {"terror without damage", 110, 0, 0, 0, 10, 1, 0, BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_TERROR_PENDING, 0,
         0, 0},
        {"terror blocked", 110, BTLOBJ_FLAG_IMMUNE_TERROR, 0, 0, 10, 2, 0, 0, 0, 0, 1},
        {"bind", 115, 0, 0, 0, 10, 1, 10, BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_BIND_PENDING, 0, 8, 0},
        {"bind blocked", 115, BTLOBJ_FLAG_IMMUNE_BIND, 0, 0, 10, 2, 0, 0, 0, 0, 1},
        {"no damage", 12, BTLOBJ_FLAG_NO_DAMAGE, 0, 0, 10, 1, 0, 0, 0, 0, 1},
        {"a positive power never deals 0", 12, 0, 0, 0, 0, 1, 1, BTLOBJ_FLAG_DAMAGE_PENDING, 204, 3, 0},
        {"power 0 deals 0", 110, 0, 0, 0, 50, 1, 0, BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_TERROR_PENDING, 0, 0,
         0},
    };
    // clang-format on
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        BtlObj* e = battle.AddBody(200 * PX, 385 * PX);
        // A null body would crash the lines below, so this assertion ends the test instead of
        // going on.
        ASSERT_NE(e, nullptr);
        e->flags |= c.targetFlags;
        // Gravity works on these hit points rather than on the attacker's power: row 75 has power
        // 51, and 300 * 51 / 256 gives the 59 expected above.
        e->hp = 300;
        // Must not be 0, or the check that a warp clears it would prove nothing.
        e->exp = 40;
        // Damage is this times the row's power over 256: 10 with power 1280 (attack 66) gives 50,
        // and a factor of 1.5 makes it 75.
        Player()->attack = c.attackerPower;
        gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
        gBtlWork->ucEffect = c.attackerEffect;
        gBtlWork->damageScale = c.scale;
        // gBtlWork outlives each case, so a hit stop of 3 from one row would otherwise remain for
        // a later row that expects 0.
        gBtlWork->pendingHitStop = 0;
        // Taken after AddBody, so that the body's own task does not count as a pop.
        size_t popsBefore = Pops();
        EXPECT_EQ(ResolveAttackHit(e, c.attack), c.result);
        EXPECT_EQ(e->flags & PENDING, c.pending);
        // Rows without these bits, such as a guard or a warp, carry 0 in the damage column only as
        // a filler, so the field is not compared for them.
        if (c.pending & (BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_HEAL_PENDING | BTLOBJ_FLAG_STOP_PENDING)) {
            EXPECT_EQ(e->damage, c.damage);
        }
        EXPECT_EQ(e->knockbackSpeed, c.knockbackSpeed);
        EXPECT_EQ(gBtlWork->pendingHitStop, c.pendingHitStop);
        // The unsigned difference is cast to int so that a shrinking pool would show as a small
        // negative number.
        EXPECT_EQ(int(Pops() - popsBefore), c.pops);
        // The id is recorded on the target for every outcome, blocked hits and warps included.
        EXPECT_EQ(e->hitAttack, c.attack);
        // A block gives the target 30 frames of invincibility, while box tests turn away a body
        // whose timer is not 0.
        if (c.result == 2) {
            EXPECT_EQ(e->invincibleTimer, 30);
        }
        // An accepted warp takes away the target's experience at once, while the warp itself stays
        // pending.
        if (c.attack == 98 && c.result == 0) {
            EXPECT_EQ(e->exp, 0);
        }
        EXPECT_EQ(e->hp, 300) << "nothing is subtracted here";
        TaskPoolDestroy(BtlPool(BTL_POOL_ACTORS));  // a fresh enemy list for the next case
        // The pool has to be set up again before the next AddBody, and the Keldan task put back
        // into it, since destroying the pool removed all its tasks.
        TaskPoolInit(BtlPool(BTL_POOL_ACTORS), 40);
        TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlKeldan, nullptr);
    }
}

// The guard sound depends on the body's kind and on the attack together: kind 52 gives 531 against
// attack 12 but 544 against attack 87, and kind 0 gives 544 even against attack 12.
TEST_F(Attacks, GuardSoundsByKind) {
    const struct {
        s32 kind, attack;
        u16 song;
    } cases[] = {{7, 12, 531}, {28, 12, 531}, {52, 12, 531}, {0, 12, 544}, {52, 87, 544}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        BtlObj* e = battle.AddBody(200 * PX, 385 * PX);
        e->kind = c.kind;
        // Attack 12 is physical and attack 87 neutral, so both guards are needed for every case to
        // end in a block.
        e->flags |= BTLOBJ_FLAG_GUARD_PHYSICAL | BTLOBJ_FLAG_GUARD_NEUTRAL;
        gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
        // Made anew in each case and only after the body exists, so the list holds just the sounds
        // of this hit.
        SoundRecorder sounds;
        EXPECT_EQ(ResolveAttackHit(e, c.attack), 2);
        EXPECT_EQ(sounds.songs, std::vector<u16>{c.song});
        // Takes the body away again, so that the cases do not pile up bodies in the battle.
        ReleaseEnemyBtlObj(e);
    }
}

// The enemy side attacks the player, whose card side carries the effects.
TEST_F(Attacks, TargetSideEffects) {
    BtlObj* enemy = battle.AddBody(200 * PX, 385 * PX);
    enemy->attack = 10;
    // The attacker's card side, in GBA memory like every record a body points at.
    BtlWork& opponentSide = *static_cast<BtlWork*>(EwramAlloc(sizeof(BtlWork)));
    // Starts the block from zeros, so the attacker's side has no card effect until the test sets
    // one.
    opponentSide = BtlWork{};
    enemy->btl = &opponentSide;
    // With no card action of the player running, this is the enemy whose attack and card side the
    // hit is worked out from.
    gBtlWork->actor3 = enemy;
    BtlObj* p = Player();

    // Attack 165 deals 15 here without effects, and half of that is cut down to 7.
    gBtlWork->ucEffect = 14;  // physical hits halved, with GUARD
    size_t pops = Pops();
    EXPECT_EQ(ResolveAttackHit(p, 165), 1);
    EXPECT_EQ(p->damage, 7);
    EXPECT_EQ(Pops(), pops + 1);

    gBtlWork->ucEffect = 46;  // magic halved, uses counted
    gBtlWork->ucEffectCount = 2;
    EXPECT_EQ(ResolveAttackHit(p, 298), 1);
    EXPECT_EQ(p->damage, 10);
    // A hit that the effect softened costs one use.
    EXPECT_EQ(gBtlWork->ucEffectCount, 1);

    gBtlWork->ucEffect = 26;  // survives a hit that would empty it
    gBtlWork->ucEffectCount = 3;
    // The coming 22 damage is more than these 10 hit points, which is what brings the effect into
    // play; it lowers the damage to 9 so that 1 remains.
    p->hp = 10;
    opponentSide.ucEffect = 43;  // the attacker's weapon effect: 22 damage
    EXPECT_EQ(ResolveAttackHit(p, 165), 1);
    EXPECT_EQ(p->damage, 9);
    // The rescue also gives 60 frames of invincibility, so that a following hit does not finish
    // the body.
    EXPECT_EQ(p->invincibleTimer, 60);
    EXPECT_EQ(gBtlWork->ucEffectCount, 2);
    p->hp = 1;
    // Cleared so that the last check can tell whether the second hit sets it again.
    p->invincibleTimer = 0;
    EXPECT_EQ(ResolveAttackHit(p, 165), 1);
    EXPECT_EQ(p->damage, 22) << "never saves a body with 1 hp";
    EXPECT_EQ(p->invincibleTimer, 0);
}

// Effect 35 moves hit points from target to attacker during the hit itself, unlike damage, which
// stays pending. Effect 36 doubles the damage when both bodies face the same way with the attacker
// behind.
TEST_F(Attacks, DrainAndFromBehind) {
    BtlObj* p = Player();
    BtlObj* e = battle.AddBody(200 * PX, 385 * PX);
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    p->attack = 10;
    p->maxHp = 100;
    p->hp = 95;
    e->hp = 80;
    e->exp = 40;
    gBtlWork->ucEffect = 35;
    EXPECT_EQ(ResolveAttackHit(e, 12), 1);
    EXPECT_EQ(p->hp, 100) << "capped at the maximum";
    // The target loses the full 10 although the player had room for only 5; its experience falls
    // by the same 10.
    EXPECT_EQ(e->hp, 70);
    EXPECT_EQ(e->exp, 30);
    // The hit's damage is the same 10 as before but only 1 is drained, so the amount follows the
    // target's hit points: 10 from 80, 1 from 4.
    e->hp = 4;
    ResolveAttackHit(e, 12);
    EXPECT_EQ(e->hp, 3) << "at least 1 drained, never below 1";
    e->hp = 400;
    e->badStatus = BAD_STATUS_STOP;
    ResolveAttackHit(e, 12);
    EXPECT_EQ(e->hp, 400) << "no drain from a stopped body";

    gBtlWork->ucEffect = 36;
    e->badStatus = BAD_STATUS_NONE;
    e->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    p->flags &= ~BTLOBJ_FLAG_FACING_LEFT;  // both face right, the player behind
    ResolveAttackHit(e, 12);
    EXPECT_EQ(e->damage, 20);
    e->flags |= BTLOBJ_FLAG_FACING_LEFT;  // face to face
    ResolveAttackHit(e, 12);
    EXPECT_EQ(e->damage, 10);
}

// Angles run 256 to the turn, with 64 to the right and 192 to the left. The attack row decides
// what the push is measured from: the attacker's position, its facing, or the centre of the box.
TEST_F(Attacks, KnockBackDirection) {
    BtlObj* p = Player();  // at x 160 px
    BtlObj* e = battle.AddBody(200 * PX, 385 * PX);
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    ResolveAttackHit(e, 12);
    EXPECT_EQ(e->angle, 64) << "away from the attacker";
    p->flags |= BTLOBJ_FLAG_FACING_LEFT;
    // Row 254 carries the forward knock-back flag, so the body flies left with the attacker's
    // facing, even though it stands to the attacker's right.
    ResolveAttackHit(e, 254);
    EXPECT_EQ(e->angle, 192) << "the way the attacker faces";
    EXPECT_EQ(e->knockbackSpeed, 819);
    EXPECT_EQ(e->knockbackLift, 435);
    // ApplyAttackBox stores the box centre in these fields. Resolving directly skips that step, so
    // the test fills them in. The centre lies 60 px right of the body and pushes it left, where
    // the player's position would push it right.
    gBtlWork->x3 = 260 * PX;
    gBtlWork->y3 = 385 * PX;
    ResolveAttackHit(e, 72);
    EXPECT_EQ(e->angle, 192) << "away from the box centre";
}

// Who a box can reach depends on the acting side, and its return value sums up all bodies: 0 for
// none reached, 1 for a hit, 2 as soon as one of them guarded.
TEST_F(Attacks, BoxesReachBodiesBySide) {
    BtlObj* p = Player();
    BtlObj* a = battle.AddBody(200 * PX, 385 * PX);
    BtlObj* b = battle.AddBody(220 * PX, 385 * PX);
    AttackBoxRecorder boxes;
    // Outside the player's card action only the player is attacked.
    EXPECT_EQ(ApplyAttackBox(165, 200 * PX, 385 * PX, 0, 20, 10, 10), 0);
    EXPECT_EQ(ApplyAttackBox(165, 160 * PX, 385 * PX, 0, 4, 4, 4), 1);
    EXPECT_TRUE(p->flags & BTLOBJ_FLAG_DAMAGE_PENDING);
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    EXPECT_EQ(ApplyAttackBox(12, 210 * PX, 385 * PX, 0, 30, 10, 10), 1);
    EXPECT_TRUE(a->flags & BTLOBJ_FLAG_DAMAGE_PENDING);
    EXPECT_TRUE(b->flags & BTLOBJ_FLAG_DAMAGE_PENDING);
    // A single-target spell stops at the first body it hits.
    a->flags = b->flags = 0;
    // Both bodies are 10 px from the box centre, so distance cannot separate them; the one added
    // first takes the hit.
    EXPECT_EQ(ApplyAttackBox(66, 210 * PX, 385 * PX, 0, 30, 10, 10), 1);
    EXPECT_TRUE(a->flags & BTLOBJ_FLAG_DAMAGE_PENDING);
    EXPECT_FALSE(b->flags & BTLOBJ_FLAG_DAMAGE_PENDING);
    // Two hits and a guard: the guard wins the result, the hits stand.
    a->flags = b->flags = 0;
    BtlObj* g = battle.AddBody(215 * PX, 385 * PX);
    g->flags |= BTLOBJ_FLAG_GUARD_PHYSICAL;
    EXPECT_EQ(ApplyAttackBox(12, 210 * PX, 385 * PX, 0, 30, 10, 10), 2);
    EXPECT_TRUE(a->flags & BTLOBJ_FLAG_DAMAGE_PENDING);
    EXPECT_TRUE(b->flags & BTLOBJ_FLAG_DAMAGE_PENDING);
    // One record for each of the five calls above, including the first one, which reached nobody.
    ASSERT_EQ(boxes.boxes.size(), 5u);
    EXPECT_EQ(gBtlWork->areaUpdated, 1);
    // The area fields describe the latest box only.
    EXPECT_EQ(gBtlWork->x3, 210 * PX);
    EXPECT_EQ(gBtlWork->areaHalfX, 30);
}

// The edges count as reached, unlike collider contact. In x the limit is radius 16 plus half size
// 16, so 200 + 32 = 232; in y it is 8 + 16, so 404. Height goes towards negative z: the body spans
// 0 to -32, and the box adds 16 at either end, giving -48 and 16.
TEST_F(Attacks, ReachTestEdges) {
    BtlObj* e = battle.AddBody(200 * PX, 380 * PX, 0);  // radius 16, depth radius 8, height 32
    struct Case {
        const char* what;
        s32 x, y, z;
        u64 flags;
        s16 invincible;
        bool reached;
    } cases[] = {
        {"x edge", 232, 380, 0, 0, 0, true},
        {"x beyond", 233, 380, 0, 0, 0, false},
        {"y edge", 200, 404, 0, 0, 0, true},
        {"y beyond", 200, 405, 0, 0, 0, false},
        {"above the head", 200, 380, -48, 0, 0, true},
        {"over it", 200, 380, -49, 0, 0, false},
        {"below the feet", 200, 380, 16, 0, 0, true},
        {"under it", 200, 380, 17, 0, 0, false},
        {"hit-locked", 200, 380, 0, BTLOBJ_FLAG_HIT_LOCKED, 0, false},
        {"intangible", 200, 380, 0, BTLOBJ_FLAG_INTANGIBLE, 0, false},
        {"unhittable", 200, 380, 0, BTLOBJ_FLAG_UNHITTABLE, 0, false},
        {"invincible", 200, 380, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        // Assigned rather than added, so no flag carries over from the previous case.
        e->flags = c.flags;
        e->invincibleTimer = c.invincible;
        EXPECT_EQ(CanAttackBoxHitBtlObj(e, c.x * PX, c.y * PX, c.z * PX, 16, 16, 16), c.reached) << c.what;
    }
    // A part is reached only while its parent can be hit.
    BtlObj* part = battle.AddBody(200 * PX, 380 * PX, 0);
    part->parent = e;
    e->flags = BTLOBJ_FLAG_INTANGIBLE;
    e->invincibleTimer = 0;
    EXPECT_FALSE(CanAttackBoxHitBtlObj(part, 200 * PX, 380 * PX, 0, 16, 16, 16));
    // TestAttackBox picks its targets by side as ApplyAttackBox does, so the enemies are looked at
    // only with this flag.
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    EXPECT_EQ(TestAttackBox(200 * PX, 380 * PX, 0, 4, 4, 4), 0);
    e->flags = 0;
    EXPECT_EQ(TestAttackBox(200 * PX, 380 * PX, 0, 4, 4, 4), 1);
    EXPECT_FALSE(part->flags & BTLOBJ_FLAG_DAMAGE_PENDING) << "testing resolves nothing";
}

// The box is placed ahead of the body by its facing. Ids outside the table are refused with 0
// before any box is recorded or damage set.
TEST_F(Attacks, InFrontOfTheBodyAndBadIds) {
    BtlObj* p = Player();
    AttackBoxRecorder boxes;
    ApplyAttackInFront(p, 20, 12);
    p->flags |= BTLOBJ_FLAG_FACING_LEFT;
    ApplyAttackInFront(p, 20, 12);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].x, p->x + 20 * PX);
    EXPECT_EQ(boxes.boxes[1].x, p->x - 20 * PX);
    // Height is in whole pixels, so shifting by 7 instead of 8 converts and halves at once; up is
    // negative z.
    EXPECT_EQ(boxes.boxes[0].z, p->z - (s32(p->height) << 7));  // half the body's height
    EXPECT_EQ(boxes.boxes[0].halfX, 16);
    // Clears the pending bits, so the check below can only see damage from the bad ids.
    p->flags = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ApplyAttackBox(330, p->x, p->y, p->z, 16, 16, 16), 0);
    EXPECT_EQ(ResolveAttackHit(p, -1), 0);
    // Has to be called even though the text is not checked, because it ends the capture and gives
    // stderr back.
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_FALSE(p->flags & BTLOBJ_FLAG_DAMAGE_PENDING);
    EXPECT_EQ(GetBattleAttackDef(329) != nullptr, true);
    (void)log;  // logged once per run, so an earlier test may have taken the line
}

TEST_F(Attacks, AbsorbHealsByTheSourcesAttack) {
    BtlObj* e = battle.AddBody(200 * PX, 385 * PX);
    // A bare record with only its attack set, which shows the amount comes from the source passed
    // in: 10 * 1280 / 256 = 50, stored as -50 because it heals.
    BtlObj src{};
    src.attack = 10;
    AbsorbAttack(e, &src, GetBattleAttackDef(66));
    EXPECT_EQ(e->damage, -50);
    EXPECT_TRUE(e->flags & BTLOBJ_FLAG_HEAL_PENDING);
    // Absorbing uses its own hit stop of 8 in place of the row's 15.
    EXPECT_EQ(gBtlWork->pendingHitStop, 8);
}

// Pins down sample rows and the patterns across the table. The hit tests above build on these
// values, so a changed row shows up here first.
TEST(AttackTable, GivenRowsAndGroupRules) {
    struct Row {
        s32 id, power, speed, lift, hitStop;
        u32 flags;
        bool effect;
    } rows[] = {
        {12, 256, 204, 0, 3, ATTACK_FLAG_KIND_WEAPON | ATTACK_FLAG_ELEMENT_PHYSICAL, true},
        {14, 384, 384, 384, 16, ATTACK_FLAG_KIND_WEAPON | ATTACK_FLAG_ELEMENT_PHYSICAL, true},
        {66, 1280, 51, 51, 15, ATTACK_FLAG_SINGLE_TARGET | ATTACK_FLAG_KIND_MAGIC | ATTACK_FLAG_ELEMENT_FIRE, false},
        {75, 51, 0, 0, 0, ATTACK_FLAG_INFLICT_GRAVITY | ATTACK_FLAG_KIND_MAGIC, false},
        {87, 6400, 384, 0, 0,
         ATTACK_FLAG_RADIAL_KNOCKBACK | ATTACK_FLAG_KIND_MAGIC | ATTACK_FLAG_NO_DEATH_EFFECT |
             ATTACK_FLAG_ELEMENT_NEUTRAL,
         false},
        {164, 1536, 0, 0, 0, ATTACK_FLAG_WARP_AWAY, false},
        {254, 384, 819, 435, 0, ATTACK_FLAG_KIND_WEAPON | ATTACK_FLAG_FORWARD_KNOCKBACK, true},
    };
    for (const Row& r : rows) {
        const BattleAttackDef* d = GetBattleAttackDef(r.id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->power, r.power) << r.id;
        EXPECT_EQ(d->knockbackSpeed, r.speed) << r.id;
        EXPECT_EQ(d->knockbackLift, r.lift) << r.id;
        EXPECT_EQ(d->hitStop, r.hitStop) << r.id;
        EXPECT_EQ(d->flags, r.flags) << r.id;
        EXPECT_EQ(d->hitEffect != nullptr, r.effect) << r.id;
    }
    int withoutEffect = 0;
    // Each comparison adds 1 for a row without a hit effect.
    for (s32 id = 0; id < BATTLE_ATTACK_COUNT; id++) withoutEffect += GetBattleAttackDef(id)->hitEffect == nullptr;
    EXPECT_EQ(withoutEffect, 112);
    // These 54 rows form 18 groups of three, the third being the finisher: id 14 gives (14 - 12) %
    // 3 = 2, so it has hit stop 16 and speed 384, while 12 and 13 have 3 and 204.
    for (s32 id = 12; id <= 65; id++) {
        bool finisher = (id - 12) % 3 == 2;
        EXPECT_EQ(GetBattleAttackDef(id)->hitStop, finisher ? 16 : 3) << id;
        EXPECT_EQ(GetBattleAttackDef(id)->knockbackSpeed, finisher ? 384 : 204) << id;
    }
    // The count itself is one past the last id and must give null rather than a row beyond the
    // table.
    EXPECT_EQ(GetBattleAttackDef(BATTLE_ATTACK_COUNT), nullptr);
}

}  // namespace
