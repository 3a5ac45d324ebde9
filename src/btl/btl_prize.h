#pragma once
// Prizes of a defeated enemy or boss: experience and healing orbs that bounce
// on the floor and spiral into the player when touched, and the premium-card
// pickup that starts the roulette at the end of the battle. Every live orb and
// pickup counts in prizeCount of gBtlWork; the victory waits for 0.
#include <cstddef>

#include "anim.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

enum BtlPrizeKind : u16 {
    BTL_PRIZE_EXP_1400 = 0,
    BTL_PRIZE_HP_3 = 1,
    BTL_PRIZE_HP_10 = 2,
    BTL_PRIZE_EXP_1 = 3,
    BTL_PRIZE_EXP_10 = 4,
    BTL_PRIZE_EXP_60 = 5,
    BTL_PRIZE_EXP_5 = 6,
    BTL_PRIZE_EXP_30 = 7,
    BTL_PRIZE_EXP_199 = 8,
    BTL_PRIZE_KIND_COUNT = 9,
};

// Creation argument of an orb or pickup (positions 24.8).
struct BtlPrizeSrc {
    s32 x, y, z;
    u16 kind;       // BtlPrizeKind
    u16 noTimeout;  // 1: never vanishes
    u8 reserved[10];
};
static_assert(offsetof(BtlPrizeSrc, kind) == 12);
static_assert(offsetof(BtlPrizeSrc, reserved) == 16);

enum BtlPrizeFlag : u16 {
    BTL_PRIZE_FLAG_VISIBLE = 1,
    BTL_PRIZE_FLAG_IN_AIR = 2,
    BTL_PRIZE_FLAG_FROZEN = 4,
    BTL_PRIZE_FLAG_NO_TIMEOUT = 8,
    BTL_PRIZE_FLAG_COLLECTABLE = 0x10,
};

struct BtlPrizeRow {
    u16 exp;
    s16 heal;
    s32 bounceSpeed;
    s32 launchSpeed;
    u8 frame;
};
extern const BtlPrizeRow gBtlPrizeRows[BTL_PRIZE_KIND_COUNT];

struct BtlPrizeWork {
    s32 x, y, z, groundZ;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;   // orb frame
    GbaPtr<const u16> gfx2;  // shadow frame
    s32 vz;
    s32 bounceSpeed;
    s16 timer;
    u8 spinSpeed;
    u16 flags;  // BtlPrizeFlag
    s32 collected;
    s32 orbitRadius;
    u16 exp;
    s16 healAmount;
    s32 vx, vy;
    u8 angle;
    GbaPtr<BtlObj> actor;  // the collecting body
};
static_assert(offsetof(BtlPrizeWork, vz) == 32);
static_assert(offsetof(BtlPrizeWork, actor) == 72);
static_assert(sizeof(BtlPrizeWork) == 76);

struct BtlPremireWork {
    s32 x, y, z, groundZ;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    GbaPtr<const u16> gfx2;
    s32 vz;
    s32 bounceSpeed;
    s16 timer;
    u8 spinSpeed;
    u16 flags;
    s32 collected;
    s32 orbitRadius;
    s32 vx, vy;
    u8 angle;
    GbaPtr<BtlObj> actor;
    AnimState anim;
};
static_assert(offsetof(BtlPremireWork, anim) == 72);
static_assert(sizeof(BtlPremireWork) == 96);

// Enemy-card drop chance in percent by enemy kind (kind 8 never drops).
#define BTL_ENEMY_CARD_KINDS 32
extern const u8 gEnemyCardDropChances[BTL_ENEMY_CARD_KINDS];

void DropEnemyPrizes(const BtlObj* enemy);
void DropBossPrizes(const BtlObj* boss);
void CreateBtlPrizeTasks(BtlPrizeSrc* src, u16 kind, s16 value, s16* remaining);
u8 CreateBtlPrizeTasksCapped(BtlPrizeSrc* src, u16 kind, s16 value, s16* remaining, s16* count);
void TryDropPremireCard(const BtlObj* enemy);
// 1 when the enemy card of the last enemy is drawn (the player's map cards,
// the kind, the story and the room effect decide the odds).
u8 DrawEnemyCardDrop(u16 kind);

extern const TaskDesc gTaskDescBtlPrize;
extern const TaskDesc gTaskDescBtlPremire;
