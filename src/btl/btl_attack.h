#pragma once
// Attacks: an attack id names a row of the attack table; a box in world space
// picks the bodies of the attacked side, and each one it reaches gets the
// row's result as pending bits and values (nothing is subtracted here).
#include "btl/btl_obj.h"
#include "gba/types.h"

enum AttackFlag : u32 {
    ATTACK_FLAG_INFLICT_STOP = 0x100,
    ATTACK_FLAG_INFLICT_STUN = 0x200,
    ATTACK_FLAG_INFLICT_GRAVITY = 0x400,
    ATTACK_FLAG_SINGLE_TARGET = 0x800,
    ATTACK_FLAG_RADIAL_KNOCKBACK = 0x1000,
    ATTACK_FLAG_KIND_WEAPON = 0x2000,
    ATTACK_FLAG_KIND_MAGIC = 0x4000,
    ATTACK_FLAG_KIND_SUMMON = 0x8000,
    ATTACK_FLAG_KIND_FRIEND = 0x10000,
    ATTACK_FLAG_NO_DEATH_EFFECT = 0x20000,
    ATTACK_FLAG_WARP_AWAY = 0x40000,
    ATTACK_FLAG_NO_EXP = 0x80000,
    ATTACK_FLAG_INFLICT_TERROR = 0x100000,
    ATTACK_FLAG_INFLICT_CONFUSE = 0x200000,
    ATTACK_FLAG_INFLICT_BIND = 0x400000,
    ATTACK_FLAG_FORWARD_KNOCKBACK = 0x800000,
    ATTACK_FLAG_IS_SLEIGHT = 0x1000000,
    ATTACK_FLAG_ELEMENT_NEUTRAL = 0x8000000,
    ATTACK_FLAG_ELEMENT_FIRE = 0x10000000,
    ATTACK_FLAG_ELEMENT_BLIZZARD = 0x20000000,
    ATTACK_FLAG_ELEMENT_THUNDER = 0x40000000,
    ATTACK_FLAG_ELEMENT_PHYSICAL = 0x80000000,
};

// Attack ids the resolution treats by number.
enum AttackId : s32 {
    ATTACK_ID_WARP_SLEIGHT = 98,
    ATTACK_ID_TERROR = 110,
    ATTACK_ID_BIND = 115,
    ATTACK_ID_WARP_CARD = 164,
    ATTACK_ID_FORWARD_KNOCKBACK = 254,
};
#define BATTLE_ATTACK_COUNT 330

typedef void BtlHitEffectFunc(s32 x, s32 y, s32 z);

// One row of the attack table (constant program data).
struct BattleAttackDef {
    s32 power;  // 8.8 factor on the attacker's attack
    s32 knockbackSpeed;
    s32 knockbackLift;
    s32 hitStop;  // low byte used
    BtlHitEffectFunc* hitEffect;
    u32 flags;  // AttackFlag
};

// The row of an attack id; null (logged once) outside the table. The
// cartridge's own table is read when it was found.
const BattleAttackDef* GetBattleAttackDef(s32 attack);
// The data layer's row (attack within the table).
const BattleAttackDef* GetDataLayerAttackDef(s32 attack);
// The table's shape in the cartridge, and its row `attack` read into the form above.
extern const struct RomTableShape gAttackTableShape;
const BattleAttackDef* BattleAttackDefInCartridge(u32 table, s32 attack);

s32 ApplyAttackBox(s32 attack, s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ);
s32 ApplyAttackAt(s32 attack, s32 x, s32 y, s32 z);
s32 ApplyAttackInFront(BtlObj* body, s16 distance, s32 attack);
s32 ApplyAttackToBtlObj(s32 attack, BtlObj* body);
u8 TestAttackBox(s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ);
u8 CanAttackBoxHitBtlObj(const BtlObj* body, s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ);
void AbsorbAttack(BtlObj* target, const BtlObj* source, const BattleAttackDef* def);
s32 ResolveAttackHit(BtlObj* body, s32 attack);
