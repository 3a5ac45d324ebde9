#pragma once
// Ordinary enemies: the work block every enemy task shares, the per-kind
// definition record, and the common layer (set-up, hit reactions, the common
// states, physics, the timed lunge, drawing and release) the kind files call.
// Positions are 24.8, scales 8.8, angles u8 (0 = toward -y, 64 = toward +x).
#include <cstddef>

#include "anim.h"
#include "btl/btl_hud.h"
#include "btl/btl_obj.h"
#include "btl/btl_prize.h"
#include "btl/btl_space.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

#define ENEMY_KIND_COUNT 54
#define ENEMY_KIND_TEST 28  // the test enemy carries kind 28's record
extern const u16 gEnemyTileCounts[ENEMY_KIND_COUNT];

enum EmyState : u32 {
    EMY_STATE_IDLE = 0,
    EMY_STATE_HURT = 1,
    EMY_STATE_HURT_RECOVER = 2,
    EMY_STATE_DEFEATED = 3,
    EMY_STATE_WALK = 4,
    EMY_STATE_CARD_BROKEN = 5,
    EMY_STATE_HEALED = 6,
    EMY_STATE_HOVER = 7,
    EMY_STATE_HOVER_MOVE = 8,
    EMY_STATE_STUNNED = 9,
    EMY_STATE_WARPED = 10,
    EMY_STATE_SPAWN = 11,
    EMY_STATE_STOPPED = 12,
    EMY_STATE_TERRIFIED = 13,
    EMY_STATE_FLEE = 14,
    EMY_STATE_GRAVITY_SQUASH = 15,
    EMY_STATE_GRAVITY_HOLD = 16,
    EMY_STATE_GRAVITY_RECOVER = 17,
    EMY_STATE_KIND = 18,  // first state of a kind
};

enum EmyFlag : u16 {
    EMY_FLAG_DARK_DEATH = 1,
    EMY_FLAG_AT_FIELD_EDGE = 2,
    EMY_FLAG_LUNGE_HIT = 4,
};

enum EmyDefFlag : u16 {
    EMY_DEF_FLAG_NO_SHADOW = 1,
    EMY_DEF_FLAG_NO_SCALE_IN = 2,
};

enum EmyLungeResult : s16 {
    EMY_LUNGE_ACTIVE = 0,
    EMY_LUNGE_HIT = 1,
    EMY_LUNGE_FINISHED = 2,
};

// Constant, in read-only data.
struct EmyDef {
    u32 palette;             // ROM address, 16 colours
    const AnimDef* animDef;  // common animations: 0 idle, 1 hurt, 2 move
    s32 speed;
    u16 moveInterval;
    u16 turnInterval;
    u16 hitStunFrames;
    u16 attackOffset;  // px
    u16 attackRangeX;  // px
    u16 attackRangeY;  // px
    u16 cardInterval;
    u16 flags;  // EmyDefFlag
    EmyKind kind;
};

// The creation argument: the spawn point, then the spawn-in work's flags and tiles.
struct EmyObj {
    s32 x, y, z;
    u16 flags;  // 1: large enemy
    u16 tileCount;
};
static_assert(sizeof(EmyObj) == 16);

struct EmyWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjPalette> palette2;  // hit flash
    GbaPtr<const u16> gfx;
    AnimState anim;
    TaskPool tasks;  // shadow, status icon
    BtlObj actor;
    u32 state;  // EmyState or a kind state
    u32 idleState;
    s16 stateTimer;
    s16 steps;
    u16 flags;  // EmyFlag
    u8 visible;
    GbaPtr<const EmyDef> def;
    u8 angle;
    u16 spriteFlags;
    s32 speed;
    s32 vz;
    u32 fxScale;
    s32 x, y;
    s32 hoverZ;
    s32 scaleX, scaleY;
};
static_assert(offsetof(EmyWork, anim) == 16);
static_assert(offsetof(EmyWork, tasks) == 40);
static_assert(offsetof(EmyWork, actor) == 64);
static_assert(offsetof(EmyWork, state) == 344);
static_assert(offsetof(EmyWork, def) == 360);
static_assert(offsetof(EmyWork, speed) == 368);
static_assert(sizeof(EmyWork) == 400);

void EmyInit(EmyWork* work, const EmyDef* def, EmyObj* obj);
// The kind's definition as the cartridge holds it when it was found, else `def`.
const EmyDef* EmyDefInCartridge(const EmyDef* def);
extern const struct RomTableShape gEmyDefTableShape;
u8 EmyUpdateReaction(EmyWork* work);
s32 EmyUpdateCommonStates(EmyWork* work);
s16 EmyLungeAttack(EmyWork* work, s16 delay, s16 duration, s16 recovery, s32 attack, s16 distance, u16 song, s16 dx,
                   s16 dz, u16 halfSize);
void EmyReturnToIdle(EmyWork* work);
void EmyStartKnockback(EmyWork* work);
void EmyFinishSpawn(EmyWork* work);
void EmyDraw(EmyWork* work);
void EmyReleaseResources(EmyWork* work);
// The burrowers' draw: scale by scaleY alone, depth key 0xEFFC - 4 y (0xFFFF while sunk,
// unless flashing), an optional rotation.
void EmyDrawBurrower(EmyWork* work, bool sunk, u8 rotation);

// Helpers the kind files share.
bool EmyFacingLeft(const EmyWork* work);
void EmyFaceTarget(EmyWork* work, s32 tx);
void EmyTurnCheck(EmyWork* work, s32 tx);
s32 EmyWalkPick(const EmyWork* work, u16* firstDraw);  // signed px offset
void EmyCommonAnim(EmyWork* work, u16 index, u16 flags);
void EmyOwnAnim(EmyWork* work, const AnimDef* defs, u16 index, u16 flags);
u8 EmyAnimDone(const EmyWork* work);
u16 EmyAnimFrame(const EmyWork* work);
bool EmyFirstTick(const EmyWork* work);  // the animation's frame timer is 0
void EmyTarget(EmyWork* work, s32* tx, s32* ty, s32* tz = nullptr);
s32 EmyFront(const EmyWork* work, s32 px);  // x offset of a point px in front, 24.8
void EmyStepAlong(EmyWork* work, u8 angle, s32 speed);
void EmyMoveToward(s32* value, s32 target, s32 shift);  // value += (target - value) >> shift
s32 EmyBox(EmyWork* work, s32 attack, s32 frontPx, s32 upPx, s16 hx, s16 hy, s16 hz, u16 song);
void EmyLastEnemyFade(bool stopBgAnim);
u16 EmyRandomMod(u32 n);

// The draw's depth key: 0xEFFF - 4 * (y px), as 16 bits.
static inline u16 EmyDepthKey(u16 base, s32 y) { return u16(base - 4 * (y >> 8)); }

// Task descriptions of every kind (SpawnEnemy's table), the card soldiers and the test enemy.
extern const TaskDesc gTaskDescEmy00, gTaskDescEmy01, gTaskDescEmy02, gTaskDescEmy03, gTaskDescEmy04;
extern const TaskDesc gTaskDescEmy06, gTaskDescEmy07, gTaskDescEmy08;
extern const TaskDesc gTaskDescEmy14, gTaskDescEmy15, gTaskDescEmy16, gTaskDescEmy18, gTaskDescEmy19;
extern const TaskDesc gTaskDescEmy21, gTaskDescEmy22, gTaskDescEmy23, gTaskDescEmy25, gTaskDescEmy26;
extern const TaskDesc gTaskDescEmy27, gTaskDescEmy28, gTaskDescEmy29, gTaskDescEmy30, gTaskDescEmy31;
extern const TaskDesc gTaskDescEmy37, gTaskDescEmy38, gTaskDescEmy39, gTaskDescEmy41, gTaskDescEmy44;
extern const TaskDesc gTaskDescEmy81, gTaskDescEmy82, gTaskDescEmy83;
extern const TaskDesc gTaskDescEmyTrumpS, gTaskDescEmyTrumpH, gTaskDescEmyTest;
