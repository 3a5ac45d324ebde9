// Battle bodies: the per-frame reaction that turns pending hits into one
// result, the enemy and boss bodies with their floor-scaled statistics, and
// the small services the actors and bosses share around hits.
#include "btl/btl_attack.h"
#include "btl/btl_hud.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "btl/pickup_card.h"
#include "fade.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "player_progression.h"
#include "port/harness.h"
#include "port/reledge.h"
#include "random.h"

// Attacks leave pending bits, a damage value and hit flags on a body, and UpdateBtlObjReaction
// turns them into one reaction code per call. It first settles damage gathered during a stop, then
// tries a card break, a card play and last a hit, so a stronger event hides a weaker one in the
// same frame. Enemy bodies get their statistics from kind, battle or floor and are then linked
// into the battle's pool; creation and release must stay paired, because the list, the collider
// and the enemy count change together. The remaining services change the same flag word or start
// pops and friend-card drops from a body's position.
#define INVINCIBLE_AFTER_STOPPED_HIT 30
#define CARD_BREAK_HIT_STOP 12
#define STUN_FRAMES 240
#define TERROR_FRAMES 300
#define CONFUSE_FRAMES 300
#define BIND_FRAMES 600
#define POP_COOLDOWN 50
#define HIT_FLASH_FRAMES 24
// Positions are 24.8 fixed point, so this is 120 whole units; it is subtracted from z, which
// raises the card above the body.
#define FRIEND_DROP_LIFT (120 << 8)

// What every consumed hit clears.
static constexpr u64 kConsumed = BTLOBJ_FLAG_GRAVITY_PENDING | BTLOBJ_FLAG_STUN_PENDING | BTLOBJ_FLAG_STOP_PENDING |
                                 BTLOBJ_FLAG_STATUS_PENDING;

// Status and timer are written together, so a new status cannot run on the time left from the old
// one.
static void SetBadStatus(BtlObj* obj, BadStatus status, s16 timer) {
    obj->badStatus = status;
    obj->badStatusTimer = timer;
}

// While stopped, hits only gather damage; the first reaction after the stop
// lands it at once, without knock-back and without status.
static void StepStop(BtlObj* obj) {
    BtlWork* w = gBtlWork;
    if (obj->badStatus == BAD_STATUS_STOP) {
        // Without damage nothing is gathered, and bits such as a pending warp or heal stay for
        // ApplyBtlObjHit in the same call.
        if (!(obj->flags & BTLOBJ_FLAG_DAMAGE_PENDING)) return;
        // Removing the damage bit here keeps ApplyBtlObjHit from subtracting the hit now; the
        // amount lives on only in delayedDamage.
        obj->flags &= ~(kConsumed | BTLOBJ_FLAG_DAMAGE_PENDING);
        w->hitStop = s16(w->pendingHitStop);
        // The timer is lowered later in the same UpdateBtlObjReaction call, so the frame of the
        // hit ends with 29 left.
        obj->invincibleTimer = INVINCIBLE_AFTER_STOPPED_HIT;
        // The sum is kept to 16 bits. Hits of 12 and 20 during one stop leave 32 here.
        obj->delayedDamage = u16(obj->delayedDamage + obj->damage);
    } else if (obj->delayedDamage > 0) {
        // The gathered sum goes through the normal damage path as one hit: 32 gathered becomes
        // damage 32, with the usual scaling, defeat test and hurt flags.
        obj->damage = s16(obj->delayedDamage);
        // Cleared at once, otherwise the same sum would land again on the next frame.
        obj->delayedDamage = 0;
        // ApplyDamage copies this into hitStop, so the gathered damage lands without freezing the
        // battle.
        w->pendingHitStop = 0;
        obj->flags &= ~(BTLOBJ_FLAG_STOP_PENDING | BTLOBJ_FLAG_STUN_PENDING | BTLOBJ_FLAG_STATUS_PENDING);
        obj->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        // ApplyDamage reads these flags on a defeat; with zero, the gathered damage does not
        // itself ask for a quiet defeat.
        obj->hitFlags = 0;
        obj->knockbackSpeed = obj->knockbackLift = 0;
    }
}

// Call this once a frame for each body: both timers count calls, not time. StepStop has to come
// first, because it takes damage away from a stopped body or puts gathered damage back before the
// hit is judged.
s32 UpdateBtlObjReaction(BtlObj* obj) {
    StepStop(obj);
    if (obj->invincibleTimer > 0) obj->invincibleTimer--;
    if (obj->popCooldown > 0) obj->popCooldown--;
    // A card break beats a card play, which beats a pending hit.
    if (obj->flags & BTLOBJ_FLAG_CARD_BREAK_PENDING) {
        // The break drops a waiting card play and a waiting hit and ends the action in progress.
        // Heal, warp and stop bits are not in this mask and wait for a later call.
        obj->flags &= ~(BTLOBJ_FLAG_CARD_BREAK_PENDING | BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING |
                        BTLOBJ_FLAG_IN_CARD_ACTION | BTLOBJ_FLAG_HIT_LOCKED | BTLOBJ_FLAG_HURT);
        // The body cannot play cards until ClearBtlObjActionFlags or a hazard reaction takes this
        // bit away.
        obj->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
        CreateBtlPopTask(obj, BTL_POP_CARD_BREAK);
        gBtlWork->hitStop = CARD_BREAK_HIT_STOP;
        return BTL_REACTION_CARD_BROKEN;
    }
    if (!TryStartCardAction(obj)) return ApplyBtlObjHit(obj);
    return BTL_REACTION_CARD_ACTION;
}

// Starts a waiting card play and returns 1, or returns 0 with the body unchanged. Damage, healing,
// stun and gravity that arrived in the same frame are discarded, so starting a card wins over
// being hit.
u8 TryStartCardAction(BtlObj* obj) {
    if (!(obj->flags & BTLOBJ_FLAG_CARD_ACTION_PENDING)) return 0;
    obj->flags &= ~(BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_HEAL_PENDING |
                    BTLOBJ_FLAG_HURT | BTLOBJ_FLAG_STUN_PENDING | BTLOBJ_FLAG_GRAVITY_PENDING);
    // StepCardPlay in the battle state watches the first bit: the play lasts while a body carries
    // it.
    obj->flags |= BTLOBJ_FLAG_IN_CARD_ACTION | BTLOBJ_FLAG_HIT_LOCKED;
    // Records where the action began, before any movement of the action changes x, y and z.
    obj->originX = obj->x;
    obj->originY = obj->y;
    obj->originZ = obj->z;
    return 1;
}

// The status a surviving damaging hit leaves; a plain hit ends any bad status.
static s32 ApplyStatus(BtlObj* obj) {
    // The copy is needed because the next line wipes the very bits that are tested below. Several
    // bits may be set at once; the order of the tests decides, with gravity first and bind last.
    u64 f = obj->flags;
    obj->flags &= ~kConsumed;
    if (f & BTLOBJ_FLAG_GRAVITY_PENDING) {
        SetBadStatus(obj, BAD_STATUS_NONE, 0);
        return BTL_REACTION_GRAVITY;
    }
    if (f & BTLOBJ_FLAG_STUN_PENDING) {
        // A second stun does not restart the 240 frames already running, but it still returns the
        // stunned reaction. Bind follows the same rule.
        if (obj->badStatus != BAD_STATUS_STUN) SetBadStatus(obj, BAD_STATUS_STUN, STUN_FRAMES);
        return BTL_REACTION_STUNNED;
    }
    if (f & BTLOBJ_FLAG_TERROR_PENDING) {
        // Unlike stun and bind, terror and confusion start their full time again on every new hit.
        SetBadStatus(obj, BAD_STATUS_TERROR, TERROR_FRAMES);
        return BTL_REACTION_TERRIFIED;
    }
    if (f & BTLOBJ_FLAG_CONFUSE_PENDING) {
        SetBadStatus(obj, BAD_STATUS_CONFUSE, CONFUSE_FRAMES);
        return BTL_REACTION_HURT;
    }
    if (f & BTLOBJ_FLAG_BIND_PENDING) {
        if (obj->badStatus != BAD_STATUS_BIND) SetBadStatus(obj, BAD_STATUS_BIND, BIND_FRAMES);
        return BTL_REACTION_HURT;
    }
    SetBadStatus(obj, BAD_STATUS_NONE, 0);
    return BTL_REACTION_HURT;
}

// Subtracts the damage and returns the reaction. A defeat is settled before any status is
// considered, so ApplyStatus only sees bodies that still have hit points.
static s32 ApplyDamage(BtlObj* obj) {
    BtlWork* w = gBtlWork;
    obj->flags &= ~(BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_WARP_PENDING);
    // The second argument tells the scaling whether the player's own body is hit. The scaled
    // amount is stored back, so later readers of damage see what was really subtracted.
    if (obj->damage > 0) obj->damage = s16(PortScaleDamage(obj->damage, obj == w->actor.get()));
    // Worked out in 32 bits and then held at zero: 30 hit points less 45 damage gives 0, not -15.
    s32 hp = obj->hp - obj->damage;
    obj->hp = s16(hp > 0 ? hp : 0);
    w->hitStop = s16(w->pendingHitStop);
    obj->flags |= BTLOBJ_FLAG_HURT | BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_HIT_LOCKED;
    // Restarts the flash that StepHitFlash counts, so each damaging hit flashes for its full
    // length.
    obj->hitFlashFrames = 0;
    if (obj->hp <= 0) {
        obj->flags &= ~(BTLOBJ_FLAG_STUN_PENDING | BTLOBJ_FLAG_HEAL_PENDING);
        obj->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_DEFEATED;  // no second hit lands
        SetBadStatus(obj, BAD_STATUS_NONE, 0);
        if (u32(obj->hitFlags) & ATTACK_FLAG_NO_DEATH_EFFECT) obj->flags |= BTLOBJ_FLAG_QUIET_DEFEAT;
        // A defeat by a gravity hit has its own reaction code, so the owner can tell it from an
        // ordinary defeat.
        if (obj->flags & BTLOBJ_FLAG_GRAVITY_PENDING) {
            obj->flags &= ~BTLOBJ_FLAG_GRAVITY_PENDING;
            return BTL_REACTION_GRAVITY_DEFEATED;
        }
        return BTL_REACTION_DEFEATED;
    }
    // One surviving hit in eight on a body that is not playable may drop a friend card. The kind
    // is tested first, so hits on a playable body draw no random number here.
    if (obj->kind != BTL_KIND_PLAYABLE && (GetRandom() & 7) == 0)
        DropFriendCard(obj->x, obj->y, obj->z - FRIEND_DROP_LIFT);
    return ApplyStatus(obj);
}

// Picks one pending effect in the order warp, damage, heal, hazard, stop. The branches clear
// different sets of bits, and a bit that is left set is judged again on the next call; a heal that
// arrives with a damaging hit the body survives is reported one call later.
s32 ApplyBtlObjHit(BtlObj* obj) {
    u64 f = obj->flags;
    if (f & BTLOBJ_FLAG_WARP_PENDING) {
        obj->flags &= ~BTLOBJ_FLAG_WARP_PENDING;
        if (u32(obj->hitFlags) & ATTACK_FLAG_NO_DEATH_EFFECT) obj->flags |= BTLOBJ_FLAG_QUIET_DEFEAT;
        return BTL_REACTION_WARPED;
    }
    if (f & BTLOBJ_FLAG_DAMAGE_PENDING) return ApplyDamage(obj);
    if (f & BTLOBJ_FLAG_HEAL_PENDING) {
        // The owner adds the healing, -damage.
        obj->flags &= ~(BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_HEAL_PENDING |
                        BTLOBJ_FLAG_WARP_PENDING);
        obj->flags |= BTLOBJ_FLAG_HIT_LOCKED | BTLOBJ_FLAG_CARD_USE_BLOCKED;
        return BTL_REACTION_HEALED;
    }
    if (f & BTLOBJ_FLAG_HAZARD_PENDING) {
        obj->flags &= ~(BTLOBJ_FLAG_HAZARD_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_HEAL_PENDING |
                        BTLOBJ_FLAG_WARP_PENDING);
        // A body without hit points takes no hazard reaction, but the pending bits are already
        // gone, so the hazard does not come back.
        if (obj->hp <= 0) return BTL_REACTION_NONE;
        // A hazard breaks off a running card action and lifts the locks, so the body can be hit
        // and play cards again.
        obj->flags &= ~(BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_IN_CARD_ACTION | BTLOBJ_FLAG_HIT_LOCKED |
                        BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_HURT);
        return BTL_REACTION_HAZARD;
    }
    if (f & BTLOBJ_FLAG_STOP_PENDING) {
        obj->flags &= ~(BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_HEAL_PENDING | BTLOBJ_FLAG_WARP_PENDING |
                        BTLOBJ_FLAG_STOP_PENDING | BTLOBJ_FLAG_STUN_PENDING | BTLOBJ_FLAG_HAZARD_PENDING |
                        BTLOBJ_FLAG_STATUS_PENDING);
        gBtlWork->hitStop = s16(gBtlWork->pendingHitStop);
        obj->flags &= ~(BTLOBJ_FLAG_HURT | BTLOBJ_FLAG_IN_CARD_ACTION | BTLOBJ_FLAG_HIT_LOCKED);
        obj->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
        // For a stop, damage carries a number of frames and is not subtracted: a value of 180
        // stops the body for 180. A body already stopped keeps its running timer.
        if (obj->badStatus != BAD_STATUS_STOP) SetBadStatus(obj, BAD_STATUS_STOP, obj->damage);  // the stop length
        return BTL_REACTION_STOPPED;
    }
    return BTL_REACTION_NONE;
}

// Fixed statistics of the humanoid opponents that fight with an enemy body.
struct HumStats {
    u16 battleId;
    s16 maxHp, attack;
    u16 exp;
};
static constexpr HumStats kHumStats[] = {
    {161, 1120, 5, 2775},  {162, 320, 2, 75},     {163, 1120, 5, 2325},  {164, 1120, 15, 4125},
    {166, 400, 3, 133},    {167, 1680, 15, 6517}, {168, 1120, 5, 3225},  {169, 1120, 8, 5700},
    {170, 1680, 10, 6825}, {171, 1120, 5, 1875},  {172, 1680, 10, 5700}, {173, 1680, 15, 6825},
    {174, 1680, 15, 6263}, {175, 1120, 20, 5700}, {176, 1120, 3, 975},   {177, 2240, 25, 0},
};
// Used when the battle has no row above, for example battle 165, and when there is no battle at
// all.
static constexpr HumStats kHumStatsDefault = {0, 2240, 27, 13131};

static bool IsHumanoidKind(u32 kind) { return kind == 45 || (kind >= 48 && kind <= 53); }
static bool IsBossKind(u32 kind) { return kind >= 32 && kind <= 40; }

// The id is wider than the lookup's 16 bits. Without the range test 0x10005 would be cut to 5 and
// return the statistics of another kind.
static const EnemyBaseStats* BaseStats(u32 kind) { return kind < 0x10000 ? GetEnemyBaseStats(u16(kind)) : nullptr; }

// value × (k·f + 256) >> 8 in unsigned 32 bits, kept to 16 bits.
static u16 ScaleByFloor(s16 value, s32 k, s32 floor) { return u16((u32(s32(value)) * u32(k * floor + 256)) >> 8); }

// Fills maxHp, attack and exp only; InitEnemyBtlObj copies maxHp into hp afterwards. A kind
// without base statistics takes its hit points from the kind record, has no attack and is worth 1
// experience.
static void SetEnemyStats(BtlObj* obj, const EmyKind* kind) {
    const EnemyBaseStats* base = BaseStats(kind->id);
    if (!base) {
        obj->maxHp = s16(kind->maxHp);
        obj->attack = 0;
        obj->exp = 1;
        return;
    }
    if (IsHumanoidKind(kind->id)) {
        const HumStats* s = &kHumStatsDefault;
        // The opponent is chosen by battle, not by kind, so the same kind can be stronger in
        // another battle. Battle ids must stay unique in the table, since the last match would
        // win.
        for (const HumStats& row : kHumStats)
            if (gBtlWork && row.battleId == gBtlWork->battleId) s = &row;
        obj->maxHp = s->maxHp;
        obj->attack = s->attack;
        obj->exp = s->exp;
        return;
    }
    // This kind has fixed numbers in this story and skips the floor scaling below.
    if (kind->id == 37 && (gGameState.flags & GAME_FLAG_DORRAN)) {
        obj->maxHp = 300;
        obj->attack = 4;
        obj->exp = 150;
        return;
    }
    s32 f = gGameState.floor;
    // The factors change at floor 10. A base of 100 hit points gives 187 on floor 9 with factor 25
    // and 299 on floor 10 with factor 51.
    bool high = f >= 10;
    obj->maxHp = s16(ScaleByFloor(base->hp, high ? 51 : 25, f));
    obj->attack = s16(ScaleByFloor(base->attack, high ? 76 : 102, f));
    obj->exp = ScaleByFloor(base->exp, high ? 640 : 384, f);
}

// The developer cap on the hit points of bosses and humanoid opponents
// (battles 148-184); their maximum is kept.
static void CapBossHp(BtlObj* obj) {
    const BtlWork* w = gBtlWork;
    if (!w || w->battleId < BATTLE_BOSS_FIRST || w->battleId > BATTLE_TUTORIAL_LAST) return;
    const int cap = PortHarnessBossHpCap();
    // A negative cap means no cap. Hit points are only ever lowered: with a cap of 1 a boss at
    // 2240 starts at 1, while one already below the cap is left as it is.
    if (cap >= 0 && obj->hp > cap) obj->hp = s16(cap);
}

// Sets up the body, its collider and its place in the pool. The order matters: statistics before
// hp, and kind and the boss flags before SetEnemyKindFlags, which reads the kind and adds to the
// flags.
void InitEnemyBtlObj(BtlObj* obj, const EmyKind* kind, s32 x, s32 y, s32 z) {
    BtlWork* w = gBtlWork;
    SetEnemyStats(obj, kind);
    // Defaults for TryEnemyCardUse: the reach is centred 80 units in front of the body and extends
    // 32 each way, and the interval makes card use one chance in 100 for each counted enemy.
    obj->attackOffset = 80;
    obj->attackRangeX = 32;
    obj->attackRangeY = 32;
    obj->cardInterval = 100;
    obj->hp = obj->maxHp;
    // The pointer to itself marks the body as set up; ReleaseEnemyBtlObj checks it and clears it.
    obj->self = obj;
    obj->x = x;
    obj->y = y;
    obj->z = z;
    obj->groundZ = 0;
    obj->flags = 0;
    obj->kindFlags = kind->flags;
    obj->height = u16(kind->height);
    obj->centerHeight = s16(kind->centerHeight);
    obj->centerOffsetX = 0;
    obj->radiusX = u16(kind->radius);
    // The depth radius is half the width radius, so a kind of radius 24 gets 12 here.
    obj->radiusY = u16(kind->radius / 2);
    obj->kind = s32(kind->id);
    obj->damage = 0;
    obj->floorZ = 0;
    obj->parent = nullptr;
    obj->delayedDamage = 0;
    obj->invincibleTimer = 0;
    obj->shadowPriority = 0xFFF1;
    obj->btl = nullptr;
    SetBadStatus(obj, BAD_STATUS_NONE, 0);
    const BtlObj* player = w ? w->actor.get() : nullptr;
    // A confused enemy aims at this point, which is where the player stood when the enemy
    // appeared.
    obj->confuseTargetX = player ? player->x : 0;
    obj->confuseTargetY = player ? player->y : 0;
    obj->confuseTargetZ = player ? player->z : 0;
    obj->vx = obj->vy = 0;
    obj->popCooldown = 0;

    bool collider = !(kind->flags & EMY_KIND_FLAG_NO_COLLIDER);
    if (IsBossKind(kind->id)) {
        // This assigns instead of adding, so flags set before this point would be lost. Bosses
        // resist every listed status from the start.
        obj->flags = BTLOBJ_FLAG_BOSS | BTLOBJ_FLAG_IMMUNE_STOP | BTLOBJ_FLAG_IMMUNE_GRAVITY |
                     BTLOBJ_FLAG_IMMUNE_TERROR | BTLOBJ_FLAG_IMMUNE_WARP | BTLOBJ_FLAG_IMMUNE_CONFUSE |
                     BTLOBJ_FLAG_IMMUNE_BIND;
        if (collider) ColliderInit(&obj->collider, COLLIDER_TYPE_BOSS, u16(kind->radius), u16(kind->height));
    } else if (collider) {
        s32 type = (kind->flags & EMY_KIND_FLAG_NO_ENEMY_COLLISION) ? COLLIDER_TYPE_ENEMY_NO_ENEMY_COLLISION
                                                                    : COLLIDER_TYPE_ENEMY;
        ColliderInit(&obj->collider, type, u16(kind->radius), u16(kind->height));
    }
    SetEnemyKindFlags(obj);
    if (kind->flags & EMY_KIND_FLAG_LARGE_BODY) obj->flags |= BTLOBJ_FLAG_LARGE_SHADOW;
    CapBossHp(obj);
    // Without a battle the body has its values and collider but is neither listed nor counted.
    if (!w) return;
    ListNodeInit(&obj->node, &w->pool, obj);
    ListPoolAppend(&obj->node, &w->pool);
    w->enemyCount++;
}

void ReleaseEnemyBtlObj(BtlObj* obj) {
    if (obj->self.get() != obj) return;  // not registered: a second release is harmless
    BtlWork* w = gBtlWork;
    if (w) ListPoolRemove(&obj->node, &w->pool);
    // No lock-on outlives its body (the dice and the boss's other parts are
    // released by their own tasks, not by the enemy's common end).
    if (w && w->actor2.get() == obj) w->actor2 = nullptr;
    // Tests the same kind bit that decided about the collider in InitEnemyBtlObj, so only a
    // collider that was set up is removed.
    if (!(obj->kindFlags & EMY_KIND_FLAG_NO_COLLIDER)) ColliderUnregister(&obj->collider);
    // A boss defeat zeroes the count before its parts are released.
    if (w && w->enemyCount > 0) w->enemyCount--;
    obj->self = nullptr;
}

// hpScale is in 256ths: base 300 with scale 384 gives 450. The result is at least 1, so a small
// scale cannot create a body that is already defeated. Unknown kinds keep their current hit
// points.
void SetEnemyHpFromStats(BtlObj* obj, u16 kind, s32 hpScale) {
    const EnemyBaseStats* base = GetEnemyBaseStats(kind);
    if (!base) return;
    s32 hp = (base->hp * hpScale) >> 8;
    obj->maxHp = obj->hp = s16(hp < 1 ? 1 : hp);
    CapBossHp(obj);
}

// One row covers the kinds from first to last, both included.
struct KindFlags {
    u8 first, last;
    u64 flags;
};
constexpr u64 kResistElements = BTLOBJ_FLAG_RESIST_FIRE | BTLOBJ_FLAG_RESIST_BLIZZARD | BTLOBJ_FLAG_RESIST_THUNDER;
constexpr u64 kAbsorbAll = BTLOBJ_FLAG_ABSORB_FIRE | BTLOBJ_FLAG_ABSORB_BLIZZARD | BTLOBJ_FLAG_ABSORB_THUNDER;
static constexpr KindFlags kKindFlags[] = {
    {1, 1, BTLOBJ_FLAG_ABSORB_FIRE | BTLOBJ_FLAG_WEAK_BLIZZARD | BTLOBJ_FLAG_RESIST_THUNDER},
    {2, 2, BTLOBJ_FLAG_ABSORB_BLIZZARD | BTLOBJ_FLAG_WEAK_FIRE | BTLOBJ_FLAG_RESIST_THUNDER},
    {3, 3, BTLOBJ_FLAG_ABSORB_THUNDER},
    {16, 16, BTLOBJ_FLAG_ABSORB_THUNDER},
    {27, 27, BTLOBJ_FLAG_ABSORB_THUNDER},
    {4, 4, kAbsorbAll},
    {5, 5, BTLOBJ_FLAG_WEAK_THUNDER},
    {7, 7,
     kResistElements | BTLOBJ_FLAG_RESIST_PHYSICAL | BTLOBJ_FLAG_IMMUNE_TERROR | BTLOBJ_FLAG_IMMUNE_WARP |
         BTLOBJ_FLAG_IMMUNE_CONFUSE},
    {23, 23, kAbsorbAll | BTLOBJ_FLAG_IMMUNE_STOP | BTLOBJ_FLAG_IMMUNE_GRAVITY},
    {32, 38, kResistElements | BTLOBJ_FLAG_RESIST_NEUTRAL},
    {39, 40, kResistElements | BTLOBJ_FLAG_RESIST_NEUTRAL | BTLOBJ_FLAG_WEAK_PHYSICAL},
    {42, 42,
     BTLOBJ_FLAG_IMMUNE_THUNDER | BTLOBJ_FLAG_IMMUNE_STOP | BTLOBJ_FLAG_RESIST_BLIZZARD | BTLOBJ_FLAG_RESIST_NEUTRAL |
         BTLOBJ_FLAG_IMMUNE_GRAVITY},
    {43, 43, BTLOBJ_FLAG_IMMUNE_STOP | kResistElements | BTLOBJ_FLAG_RESIST_NEUTRAL | BTLOBJ_FLAG_IMMUNE_GRAVITY},
    {52, 52, BTLOBJ_FLAG_IMMUNE_STOP | kResistElements | BTLOBJ_FLAG_RESIST_NEUTRAL | BTLOBJ_FLAG_IMMUNE_GRAVITY},
    {44, 44,
     BTLOBJ_FLAG_ABSORB_FIRE | BTLOBJ_FLAG_IMMUNE_THUNDER | BTLOBJ_FLAG_IMMUNE_STOP | BTLOBJ_FLAG_RESIST_NEUTRAL |
         BTLOBJ_FLAG_IMMUNE_GRAVITY},
    {45, 45, BTLOBJ_FLAG_IMMUNE_STOP | kResistElements | BTLOBJ_FLAG_IMMUNE_GRAVITY},
    {46, 47, BTLOBJ_FLAG_WEAK_FIRE},
    {48, 48,
     BTLOBJ_FLAG_ABSORB_FIRE | BTLOBJ_FLAG_IMMUNE_STOP | BTLOBJ_FLAG_RESIST_THUNDER | BTLOBJ_FLAG_RESIST_NEUTRAL |
         BTLOBJ_FLAG_IMMUNE_GRAVITY},
    {49, 49,
     BTLOBJ_FLAG_ABSORB_THUNDER | BTLOBJ_FLAG_IMMUNE_STOP | BTLOBJ_FLAG_RESIST_FIRE | BTLOBJ_FLAG_RESIST_BLIZZARD |
         BTLOBJ_FLAG_IMMUNE_GRAVITY},
    {50, 50,
     BTLOBJ_FLAG_ABSORB_BLIZZARD | BTLOBJ_FLAG_IMMUNE_STOP | BTLOBJ_FLAG_RESIST_THUNDER | BTLOBJ_FLAG_RESIST_NEUTRAL |
         BTLOBJ_FLAG_IMMUNE_GRAVITY},
    {51, 51,
     BTLOBJ_FLAG_IMMUNE_STOP | kResistElements | BTLOBJ_FLAG_WEAK_PHYSICAL | BTLOBJ_FLAG_RESIST_NEUTRAL |
         BTLOBJ_FLAG_IMMUNE_GRAVITY},
    {53, 53,
     BTLOBJ_FLAG_IMMUNE_BLIZZARD | BTLOBJ_FLAG_IMMUNE_STOP | BTLOBJ_FLAG_RESIST_FIRE | BTLOBJ_FLAG_RESIST_THUNDER |
         BTLOBJ_FLAG_RESIST_PHYSICAL | BTLOBJ_FLAG_IMMUNE_GRAVITY},
};

// Only adds flags, so what InitEnemyBtlObj set for a boss is kept. Kinds without a row get
// nothing.
void SetEnemyKindFlags(BtlObj* obj) {
    for (const KindFlags& row : kKindFlags)
        if (obj->kind >= row.first && obj->kind <= row.last) obj->flags |= row.flags;
}

// Journal flags of the defeated kinds 0-38 (0: nothing recorded).
static constexpr u8 kPipwickFlags[39] = {
    84,  87,  88,  89,  90,  98,  110, 111, 0,                                               // 0-8
    85,  91,  92,  93,  94,  96,  97,  99,  101, 102, 103, 104, 105, 107, 108, 109, 86, 95,  // 9-26
    100, 106, 113, 114, 112, 115,                                                            // 27-32
    0,   117, 0,   116, 0,   118,                                                            // 33-38
};

void SetEnemyPipwickFlag(BtlObj* obj) {
    // The entries are single bytes, so sizeof is the number of kinds, 39. Kinds from 39 up are not
    // recorded.
    if (obj->kind < 0 || obj->kind >= s32(sizeof kPipwickFlags)) return;
    if (u8 flag = kPipwickFlags[obj->kind]) SetPipwickFlag(flag);
}

// The end request moves the battle to its end phase, while the defeating flag holds StepEnd back
// until EndBossDefeat is called. A boss that begins its defeat must therefore also end it, or the
// battle never leaves.
void BeginBossDefeat(BtlObj* boss) {
    BtlWork* w = gBtlWork;
    w->flags |= BTL_FLAG_DISMISS_SUMMONS | BTL_FLAG_BOSS_DEFEATING | BTL_FLAG_END_REQUESTED;
    SetEnemyPipwickFlag(boss);
    m4aMPlayFadeOut(&gMPlayInfo_BGM, 12);
    FadeStartIn(FADE_MODE_ADD_WHITE, 20);
    FadeLock();
    // List walkers no longer see the enemies.
    for (ListNode* n = w->pool.activeHead; n; n = n->next) n->flags |= LIST_NODE_SKIP;
    // With a count of zero TryEnemyCardUse lets nobody play.
    w->enemyCount = 0;
}

void EndBossDefeat() { gBtlWork->flags &= ~BTL_FLAG_BOSS_DEFEATING; }

static void ClearHitLocked(BtlObj* obj) {
    if (obj) obj->flags &= ~BTLOBJ_FLAG_HIT_LOCKED;
}

// Unlocks the side that is being attacked, so the next hit of a running card play can land. In a
// versus battle that is the other side's single body, otherwise the player or every listed enemy.
void MakeOpponentsHittable() {
    BtlWork* w = gBtlWork;
    bool playerPlays = w->flags & BTL_FLAG_PLAYER_CARD_ACTION;
    if (w->flags & BTL_FLAG_VS_BATTLE) {
        ClearHitLocked(playerPlays ? (gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr) : w->actor.get());
        return;
    }
    if (!playerPlays) {
        ClearHitLocked(w->actor);
        return;
    }
    // Enemies also lose their invincible time, which would otherwise outlast the lock.
    for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&w->pool)); e;
         e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
        e->flags &= ~BTLOBJ_FLAG_HIT_LOCKED;
        e->invincibleTimer = 0;
    }
}

// Ends the action and hurt states together. Pending bits are untouched, so a hit that is already
// waiting still gets its reaction.
void ClearBtlObjActionFlags(BtlObj* obj) {
    obj->flags &= ~(BTLOBJ_FLAG_IN_CARD_ACTION | BTLOBJ_FLAG_HIT_LOCKED | BTLOBJ_FLAG_CARD_USE_BLOCKED |
                    BTLOBJ_FLAG_HURT);
}

void SetBtlObjUnhittable(BtlObj* obj, u8 on) {
    if (on)
        obj->flags |= BTLOBJ_FLAG_UNHITTABLE;
    else
        obj->flags &= ~BTLOBJ_FLAG_UNHITTABLE;
}

// CreateBtlPopTask keeps the pop cooldown on the parent, so parts with the same parent share it.
void SetBtlObjParent(BtlObj* obj, BtlObj* parent) { obj->parent = parent; }

// The flash has its own limit of 24 frames and stops there even if the body is still hurt. A pause
// freezes the count.
static bool HitFlashRuns(const BtlObj* obj) {
    return !gBtlWork->paused && (obj->flags & BTLOBJ_FLAG_HURT) && obj->hitFlashFrames < HIT_FLASH_FRAMES;
}

// Returns 1 on counts 0, 2, 4 and so on up to 22, which makes the body blink. Each call advances
// the count, so call one of the two step functions once a frame.
u8 StepHitFlash(BtlObj* obj) {
    if (!HitFlashRuns(obj)) return 0;
    return (obj->hitFlashFrames++ & 1) == 0;
}

u8 StepHitFlashSolid(BtlObj* obj) {
    if (!HitFlashRuns(obj)) return 0;
    obj->hitFlashFrames++;
    return 1;
}

static void CreatePop(const TaskDesc* desc, const BtlObj* obj, s16 value) {
    // Height is in whole units and z in 24.8, so shifting by 7 gives half the height: 64 becomes
    // 8192, which is 32 units. The record is local, which is enough because the pop's init copies
    // it.
    BtlPopArgs args = {obj->x, obj->y, obj->z - (s32(obj->height) << 7), value};  // at half its height
    TaskCreate(BtlPool(BTL_POOL_ACTORS), desc, &args);
}

// Break pops ignore the cooldown and do not start it. Other pops are dropped while the cooldown of
// the body, or of its parent, still runs.
void CreateBtlPopTask(BtlObj* obj, u16 kind) {
    if (!gBtlWork) return;
    if (kind == BTL_POP_CARD_BREAK) {
        if (gGameState.flags & GAME_FLAG_DORRAN) {
            // The sign only tells which side was ahead; the number shown is the size of the
            // difference.
            s32 d = gBtlWork->breakDifference;
            CreatePop(&gTaskDescBtlPopCb, obj, s16(d < 0 ? -d : d));
        } else if (!(obj->flags & BTLOBJ_FLAG_NO_BREAK_POP)) {
            CreatePop(&gTaskDescBtlPop, obj, s16(kind));
        }
        return;
    }
    BtlObj* holder = obj->parent ? obj->parent.get() : obj;
    if (holder->popCooldown > 0) return;
    holder->popCooldown = POP_COOLDOWN;
    CreatePop(&gTaskDescBtlPop, obj, s16(kind));
}

struct WorldFriend {
    u8 world, index, journal;
};
static constexpr WorldFriend kWorldFriends[] = {{1, 2, 159}, {2, 3, 160}, {6, 4, 161}, {7, 5, 162}, {8, 6, 163}};

// The friend card a hit may drop (index, journal flag); false when none.
static bool ChooseFriendCard(u8* index, u8* journal) {
    u16 friends = gGameState.progression.friendFlags;
    if (gGameState.flags & GAME_FLAG_DORRAN) {
        if (!(friends & 0x80)) return false;
        *index = 7;
        *journal = 244;
        return true;
    }
    // Three times in four the friend of the current world is tried first. If the world has none,
    // or that friend's bit is not set, the choice goes on to the two general cards below.
    if (GetRandom() & 3) {
        for (const WorldFriend& f : kWorldFriends) {
            if (f.world == gGameState.world && (friends & (1u << f.index))) {
                *index = f.index;
                *journal = f.journal;
                return true;
            }
        }
    }
    u8 fallback = (GetRandom() & 1) ? 0 : 1;
    // Only the card drawn is checked. If its bit is missing nothing drops, even when the other one
    // is available.
    if (!(friends & (1u << fallback))) return false;
    *index = fallback;
    *journal = fallback == 0 ? 158 : 157;
    return true;
}

void DropFriendCard(s32 x, s32 y, s32 z) {
    if (!gBtlWork || (gBtlWork->flags & BTL_FLAG_TUTORIAL)) return;
    u8 index, journal;
    if (!ChooseFriendCard(&index, &journal)) return;
    // The journal entry is made when the card drops, whether or not it is picked up.
    SetPipwickFlag(journal);
    // The card task takes whole units, so the 24.8 position loses its fraction here.
    CreateFriendCardTask(BtlPool(BTL_POOL_ACTORS), s16(x >> 8), s16(y >> 8), s16(z >> 8), index);
}
