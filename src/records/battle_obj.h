/*
 * Defines the body record BtlObj, the kind record EmyKind and the values their fields take.
 * Pending bits in flags mark what has reached a body but has not been acted on, damage carries the
 * amount, and a reaction then consumes them. A lasting status sits apart from those bits, in
 * badStatus with its timer. The collider and the enemy-list node are embedded, so both share the
 * body's lifetime. Offsets are fixed by the assertions at the end.
 */
#pragma once
// The battle body record: the part of every fighter's work block that attacks
// reach, with its flags, reactions and statuses. z grows downward. Records
// only: the battle (btl/btl_obj.h) runs the bodies; the card side reads them.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "records/battle_work.h"
#include "records/collider.h"

// Both characters share this value, so kind alone cannot tell one from the other.
#define BTL_KIND_PLAYABLE 55  // both playable characters

// Bits run up to 58, so each constant needs 1ull, and a copy of the flags kept in a u32 loses
// everything from bit 32 on, including the terror, confuse and bind requests at 37, 40 and 42.
enum BtlObjFlag : u64 {
    BTLOBJ_FLAG_CARD_ACTION_PENDING = 1ull << 0,
    BTLOBJ_FLAG_DAMAGE_PENDING = 1ull << 1,
    BTLOBJ_FLAG_FACING_LEFT = 1ull << 2,
    BTLOBJ_FLAG_IN_CARD_ACTION = 1ull << 4,
    BTLOBJ_FLAG_HEAL_PENDING = 1ull << 5,
    BTLOBJ_FLAG_WARP_PENDING = 1ull << 6,
    BTLOBJ_FLAG_HIT_LOCKED = 1ull << 7,
    BTLOBJ_FLAG_INTANGIBLE = 1ull << 8,
    BTLOBJ_FLAG_CARD_USE_BLOCKED = 1ull << 9,
    BTLOBJ_FLAG_STOP_PENDING = 1ull << 11,
    BTLOBJ_FLAG_NEVER_USES_CARDS = 1ull << 12,
    BTLOBJ_FLAG_HURT = 1ull << 13,
    BTLOBJ_FLAG_STUN_PENDING = 1ull << 14,
    BTLOBJ_FLAG_GUARD_PHYSICAL = 1ull << 15,
    BTLOBJ_FLAG_CARD_BREAK_PENDING = 1ull << 16,
    BTLOBJ_FLAG_LARGE_SHADOW = 1ull << 17,
    BTLOBJ_FLAG_GRAVITY_PENDING = 1ull << 18,
    BTLOBJ_FLAG_SMALL_SHADOW = 1ull << 19,
    BTLOBJ_FLAG_ABSORB_FIRE = 1ull << 20,
    BTLOBJ_FLAG_ABSORB_BLIZZARD = 1ull << 21,
    BTLOBJ_FLAG_ABSORB_THUNDER = 1ull << 22,
    BTLOBJ_FLAG_IGNORE_BOUNDS = 1ull << 23,
    BTLOBJ_FLAG_UNHITTABLE = 1ull << 24,
    BTLOBJ_FLAG_HIDE_SHADOW = 1ull << 25,
    BTLOBJ_FLAG_IMMUNE_FIRE = 1ull << 26,
    BTLOBJ_FLAG_IMMUNE_BLIZZARD = 1ull << 27,
    BTLOBJ_FLAG_IMMUNE_THUNDER = 1ull << 28,
    BTLOBJ_FLAG_HAZARD_PENDING = 1ull << 29,
    BTLOBJ_FLAG_BOSS = 1ull << 30,
    BTLOBJ_FLAG_IMMUNE_STOP = 1ull << 31,
    BTLOBJ_FLAG_NO_DAMAGE = 1ull << 32,
    BTLOBJ_FLAG_IMMUNE_GRAVITY = 1ull << 33,
    BTLOBJ_FLAG_HIDE_SHADOW_2 = 1ull << 34,
    BTLOBJ_FLAG_QUIET_DEFEAT = 1ull << 35,
    BTLOBJ_FLAG_DEFEATED = 1ull << 36,
    BTLOBJ_FLAG_TERROR_PENDING = 1ull << 37,
    BTLOBJ_FLAG_IMMUNE_TERROR = 1ull << 38,
    BTLOBJ_FLAG_IMMUNE_WARP = 1ull << 39,
    BTLOBJ_FLAG_CONFUSE_PENDING = 1ull << 40,
    BTLOBJ_FLAG_IMMUNE_CONFUSE = 1ull << 41,
    BTLOBJ_FLAG_BIND_PENDING = 1ull << 42,
    BTLOBJ_FLAG_IMMUNE_BIND = 1ull << 43,
    BTLOBJ_FLAG_FREEZE_REQUEST = 1ull << 44,
    BTLOBJ_FLAG_NO_BREAK_POP = 1ull << 45,
    // Each resist bit lies four above its weak bit for fire, blizzard, thunder and physical (46
    // and 50, 49 and 53). Neutral breaks the pattern with 55 and 56, so one cannot be derived from
    // the other by a shift.
    BTLOBJ_FLAG_WEAK_FIRE = 1ull << 46,
    BTLOBJ_FLAG_WEAK_BLIZZARD = 1ull << 47,
    BTLOBJ_FLAG_WEAK_THUNDER = 1ull << 48,
    BTLOBJ_FLAG_WEAK_PHYSICAL = 1ull << 49,
    BTLOBJ_FLAG_RESIST_FIRE = 1ull << 50,
    BTLOBJ_FLAG_RESIST_BLIZZARD = 1ull << 51,
    BTLOBJ_FLAG_RESIST_THUNDER = 1ull << 52,
    BTLOBJ_FLAG_RESIST_PHYSICAL = 1ull << 53,
    BTLOBJ_FLAG_STUN_PROOF = 1ull << 54,
    BTLOBJ_FLAG_WEAK_NEUTRAL = 1ull << 55,
    BTLOBJ_FLAG_RESIST_NEUTRAL = 1ull << 56,
    BTLOBJ_FLAG_GUARD_NEUTRAL = 1ull << 57,
    BTLOBJ_FLAG_HEAVY = 1ull << 58,
};
// The three pending statuses, cleared together whenever a reaction consumes a hit.
#define BTLOBJ_FLAG_STATUS_PENDING (BTLOBJ_FLAG_TERROR_PENDING | BTLOBJ_FLAG_CONFUSE_PENDING | BTLOBJ_FLAG_BIND_PENDING)

// These numbers do not line up with BadStatus: stunned is 6 here and 1 there, so neither converts
// to the other by a cast. Defeat has two values, 3 and 8, the second for gravity.
enum BtlReaction : s32 {
    BTL_REACTION_NONE = 0,
    BTL_REACTION_HURT = 1,
    BTL_REACTION_HEALED = 2,
    BTL_REACTION_DEFEATED = 3,
    BTL_REACTION_CARD_BROKEN = 4,
    BTL_REACTION_CARD_ACTION = 5,
    BTL_REACTION_STUNNED = 6,
    BTL_REACTION_GRAVITY = 7,
    BTL_REACTION_GRAVITY_DEFEATED = 8,
    BTL_REACTION_HAZARD = 9,
    BTL_REACTION_STOPPED = 10,
    BTL_REACTION_WARPED = 11,
    BTL_REACTION_TERRIFIED = 12,
};

// A body has one badStatus field and one timer, so it holds a single status at a time, although
// several pending bits can be set together.
enum BadStatus : s32 {
    BAD_STATUS_NONE = 0,
    BAD_STATUS_STUN = 1,
    BAD_STATUS_STOP = 2,
    BAD_STATUS_CONFUSE = 3,
    BAD_STATUS_TERROR = 4,
    BAD_STATUS_BIND = 5,
};

// Zero is a real pop-up here, not an empty value as in the two enums above.
enum BtlPopKind : u16 {
    BTL_POP_GUARD = 0,
    BTL_POP_COUNTER = 1,
    BTL_POP_MISS = 2,
    BTL_POP_OVERWRITE = 3,
    BTL_POP_TIME_BREAK = 4,
    BTL_POP_25_PERCENT_UP = 5,
    BTL_POP_50_PERCENT_UP = 6,
    BTL_POP_25_PERCENT_DOWN = 7,
    BTL_POP_50_PERCENT_DOWN = 8,
    BTL_POP_CARD_BREAK = 9,
    BTL_POP_RECOVER = 10,
};

// Separate bits, so they combine: 5 means no collider and a large body.
enum EmyKindFlag : u16 {
    EMY_KIND_FLAG_NO_COLLIDER = 1,
    EMY_KIND_FLAG_LARGE_BODY = 4,
    EMY_KIND_FLAG_NO_ENEMY_COLLISION = 8,
};

// The constant kind record that every enemy definition and boss record embeds.
struct EmyKind {
    u32 id;     // EnemyKind
    // Unsigned here but s16 in BtlObj, so values above 32767 do not fit the body's field.
    u16 maxHp;  // only without base statistics
    s16 height;
    s16 radius;
    u16 centerHeight;
    u16 spare;
    u16 flags;  // EmyKindFlag
};
static_assert(sizeof(EmyKind) == 16);

struct BtlObj {
    s32 kind;
    s32 x, y, z;
    // As z grows downward, a body above the ground has z less than groundZ.
    s32 groundZ;
    s32 originX, originY, originZ;
    // A positive value may be damage or a stop length, so the sign alone does not settle its
    // meaning.
    s16 damage;  // damage (> 0), healing (< 0) or stop length
    s32 hitFlags;
    s32 hitAttack;
    s16 hp, maxHp, attack;
    // Aligned to 8 bytes: attack ends at offset 50, and six bytes of padding put this at 56.
    u64 flags;  // BtlObjFlag
    u16 kindFlags;
    // Carries its own list node, so the body can be on a collision pool and on the enemy list at
    // once.
    Collider collider;
    u16 height;
    u16 radiusX, radiusY;
    s16 centerHeight;
    s16 centerOffsetX;
    s32 knockbackSpeed, knockbackLift;
    u8 angle;
    u16 cardInterval;
    u16 exp;
    ListNode node;  // on the enemy list
    u16 shadowPriority;
    s16 attackOffset, attackRangeX, attackRangeY;
    s32 floorZ;
    GbaPtr<BtlObj> parent;  // takes this body's hits (boss parts)
    GbaPtr<BtlObj> self;    // set while registered
    u16 delayedDamage;
    s16 invincibleTimer;
    GbaPtr<BtlWork> btl;  // card side of playable actors and humanoid opponents
    s32 badStatus;        // BadStatus
    s16 badStatusTimer;
    s32 confuseTargetX, confuseTargetY, confuseTargetZ;
    s32 prevX, prevY;
    s16 popCooldown;
    s16 hitFlashFrames;
    s32 vx, vy;
};
// A field added, resized or moved ahead of a checked one stops the build here. For example, the
// collider starts at 68 and takes 92 bytes, which puts height at 160.
static_assert(offsetof(BtlObj, damage) == 32);
static_assert(offsetof(BtlObj, hp) == 44);
static_assert(offsetof(BtlObj, flags) == 56);
static_assert(offsetof(BtlObj, collider) == 68);
static_assert(offsetof(BtlObj, height) == 160);
static_assert(offsetof(BtlObj, knockbackSpeed) == 172);
static_assert(offsetof(BtlObj, node) == 188);
static_assert(offsetof(BtlObj, parent) == 220);
static_assert(offsetof(BtlObj, btl) == 232);
static_assert(offsetof(BtlObj, popCooldown) == 264);
static_assert(offsetof(BtlObj, vy) == 272);
// vy ends at 276; the u64 flags round the size up to a multiple of 8.
static_assert(sizeof(BtlObj) == 280);
