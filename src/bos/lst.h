#pragma once
// The final boss of battle 156: the body with its two scythes (lst_boss.cpp),
// its drones, lasers, orbiting projectiles, particles and falling scythe
// (lst_sub.cpp) and the space background with the battle camera (lst_fld.cpp).
#include <cstddef>

#include "anim.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

// --- the boss ---------------------------------------------------------------

enum BosLstEventStep : u8 { BOS_LST_EVENT_WAIT = 0, BOS_LST_EVENT_APPROACH = 1 };
// clang-format off
enum BosLstState : s16 {
    BOS_LST_STATE_MOVE, BOS_LST_STATE_ATTACK, BOS_LST_STATE_BREAK, BOS_LST_STATE_HURT, BOS_LST_STATE_DEFEATED,
    BOS_LST_STATE_RECOVER, BOS_LST_STATE_INACTIVE, BOS_LST_STATE_EVENT,
};
enum BosLstMoveMode : s16 {
    BOS_LST_MODE_HOVER, BOS_LST_MODE_GROUND, BOS_LST_MODE_KAMA, BOS_LST_MODE_DASH, BOS_LST_MODE_BITS,
    BOS_LST_MODE_PLATFORM,
};
enum BosLstAttackKind : s16 {
    BOS_LST_ATTACK_GROUND, BOS_LST_ATTACK_KAMA, BOS_LST_ATTACK_DASH, BOS_LST_ATTACK_CTR, BOS_LST_ATTACK_BITS,
    BOS_LST_ATTACK_HANABIRA, BOS_LST_ATTACK_PLATFORM_BITS,
};
enum BosLstSubState : s16 {
    BOS_LST_SUB_IDLE, BOS_LST_SUB_CARD_ACTION, BOS_LST_SUB_CARD_BROKEN, BOS_LST_SUB_HURT, BOS_LST_SUB_DEFEATED,
    BOS_LST_SUB_RECOVER,
};
// clang-format on
enum BosLstPlatformStep : s16 { BOS_LST_PLATFORM_DESCEND, BOS_LST_PLATFORM_RIDE, BOS_LST_PLATFORM_LEAVE };
// clang-format off
enum BosLstDashStep : s16 {
    BOS_LST_DASH_FLY_OFF, BOS_LST_DASH_ENTER, BOS_LST_DASH_REQUEST, BOS_LST_DASH_HOLD, BOS_LST_DASH_PASSED,
    BOS_LST_DASH_RETURN,
};
enum BosLstDefeatStep : s16 {
    BOS_LST_DEFEAT_BEGIN, BOS_LST_DEFEAT_SHAKE_LIGHT, BOS_LST_DEFEAT_SHAKE_HEAVY, BOS_LST_DEFEAT_DARKEN,
    BOS_LST_DEFEAT_FLASHES, BOS_LST_DEFEAT_WAIT, BOS_LST_DEFEAT_END,
};
// clang-format on
enum BosLstBitsStep : s16 { BOS_LST_BITS_HOVER, BOS_LST_BITS_FIRE, BOS_LST_BITS_RETURN, BOS_LST_BITS_END };
#define BOS_LST_TASKS 32
#define BOS_LST_MAX_PARTICLES 32

struct LstSub {
    u8 defeated;
    u8 unk_001;  // 1: the first scythe
    u8 restartAnim;
    s16 state;  // BosLstSubState
    s16 timer;
    s16 hurtTimer;
    s16 animId;
    s16 curAnimId;
    GbaPtr<ObjTiles> tiles;
    BtlObj body;
    AnimState anim;
};
static_assert(offsetof(LstSub, body) == 24);
static_assert(sizeof(LstSub) == 328);

struct BosLstWork {
    u8 inEvent;
    u8 eventStep;  // BosLstEventStep
    u8 hidden;
    s16 subsDefeated;
    s16 state;  // BosLstState
    s16 step;
    s16 moveMode;    // BosLstMoveMode
    s16 attackKind;  // BosLstAttackKind
    s16 bodyCycle;
    s16 facing;  // 1 faces left
    u16 flash, prevFlash;
    s32 hpRatio;
    u8 turned;
    s16 animId;
    u16 animFlags, animFacing;
    u16 bgFrame;
    s16 hittableTimer;
    GbaPtr<ObjTiles> tiles;
    AnimState anim;
    s32 x, y, z;
    s32 offsetX, offsetY, offsetZ;
    s32 actorX, actorY, actorZ;
    s16 timer;
    s16 bobFrame;
    u16 frameCount;
    s16 platformTimer;
    u16 cardRequests;
    s16 breakCount;
    u16 falCount;
    u16 hurtTimer;
    u16 unk_078;
    s16 defeatTimer;
    s32 cardDelay;
    s16 groundStep, groundCount;
    s32 groundVz, groundTargetX;
    s16 kamaStep, kamaCount;
    s32 kamaStartX, kamaStartY, kamaStartZ, kamaTargetX, kamaTargetY, kamaTargetZ;
    s16 dashStep, dashCount, unk_0AC;
    s32 dashSpeed, dashVz;
    s32 ctrCount;
    s16 bitStep, bitRound, bitAttackStarted;
    s32 lstTaskCount;
    u8 playerOnPlatform;
    s16 platformStep;  // BosLstPlatformStep
    s32 platformSpeed;
    GbaPtr<ObjPalette> palette;     // the upper body's
    GbaPtr<ObjPalette> subPalette;  // the scythes'
    BtlObj body;
    LstSub sub[2];
    Collider collider, collider2;
    Collider colliders[8];
    GbaPtr<Task> task;  // the background
    GbaPtr<Task> lstTasks[BOS_LST_TASKS];
    TaskPool tasks;            // the boss's own particles
    GbaPtr<TaskPool> lstPool;  // where the drones and projectiles live
    u16 bgMap[1024];
};
static_assert(offsetof(BosLstWork, body) == 216);
static_assert(sizeof(BosLstWork) % 4 == 0);

void BosLstAdvanceEventStep(Task* task);
void BosLstSetMode(BosLstWork* w, s16 moveMode, s16 attackKind);
void BosLstTickCardDelay(BosLstWork* w);
void BosLstDestroyTasks(BosLstWork* w);
s32 BosLstFindActiveSub(const BosLstWork* w);
s32 BosLstApproachValue(s32* value, s32 target, s32 speed, s32 minSpeed, s32 maxSpeed);
s32 BosLstGetPlatformY(const BosLstWork* w);
bool BosLstBodyHittable(const BosLstWork* w);
// The number of dash passes at a hit-point ratio.
s32 BosLstDashPasses(s32 hpRatio);
// The orbiting projectiles of a CTR attack, and projectile i's start delay.
s32 BosLstCtrCount(const BosLstWork* w);
// Drops the particle counter from every falling particle in `pool` that counts into it.
void BosLstForgetCounter(TaskPool* pool, const u16* falCount);
s32 BosLstCtrDelay(s32 hpRatio, s32 index);
// The lower-body frame for an upper-body graphic index (0 beyond the table).
u16 BosLstLowerFrame(u16 gfxIndex, u8 turned);
// The names the trace uses.
const char* BosLstModeName(s32 mode);
const char* BosLstAttackName(s32 kind);

// --- sub-objects ------------------------------------------------------------

enum BosLstBitKind : s32 { BOS_LST_BIT_BITS = 0, BOS_LST_BIT_PLATFORM = 1 };
// clang-format off
enum BosLstBitState : s16 {
    BOS_LST_BIT_ENTER, BOS_LST_BIT_HOVER, BOS_LST_BIT_CHARGE, BOS_LST_BIT_FIRE, BOS_LST_BIT_IMPACT,
    BOS_LST_BIT_RETURN, BOS_LST_BIT_HIDDEN, BOS_LST_BIT_INTERRUPTED,
};
// clang-format on
enum BosLstLsrState : s16 { BOS_LST_LSR_IDLE, BOS_LST_LSR_DELAY, BOS_LST_LSR_TRAVEL, BOS_LST_LSR_IMPACT };
enum BosLstCtrState : s16 {
    BOS_LST_CTR_ORBIT,
    BOS_LST_CTR_DROP,
    BOS_LST_CTR_LAND,
    BOS_LST_CTR_SLIDE,
    BOS_LST_CTR_DONE
};
enum BosLstEdgState : s16 {
    BOS_LST_EDG_WAIT,
    BOS_LST_EDG_THROW,
    BOS_LST_EDG_RETURN,
    BOS_LST_EDG_FINISH,
    BOS_LST_EDG_DONE
};
enum BosLstPtlState : s16 { BOS_LST_PTL_WAIT, BOS_LST_PTL_FALL, BOS_LST_PTL_DONE };
// clang-format off
enum BosLstFalKind : s32 {
    BOS_LST_FAL_DRIFT, BOS_LST_FAL_DASH, BOS_LST_FAL_HIGH, BOS_LST_FAL_PLATFORM, BOS_LST_FAL_DEFEAT_SPIRAL,
    BOS_LST_FAL_DEFEAT_BURST,
};
// clang-format on

struct LstBitArg {
    s32 kind, index;
    GbaPtr<s16> facing;
    GbaPtr<u16> falCount;
    s32 x, y, z, x2, y2, z2;
};
struct LstLsrArg {
    s32 kind;
    GbaPtr<s16> facing;
    GbaPtr<u16> falCount;
};
struct LstCtrArg {
    u16 count, index;
    s32 delay;
    s32 x, y, z;
};
struct LstFalArg {
    s32 kind;
    s32 x, y, z;
    u8 angle;
    s16 facing;
    GbaPtr<u16> falCount;
};
struct LstSnpArg {
    s32 x, y, z;
    s16 facing;
};
struct LstEdgArg {
    s32 delay;
    s32 x, y, z;
};
struct LstPtlArg {
    u16 delay;
    s32 x, y;  // screen, 8.8
};

struct LstLsrWork {
    s16 state;
    u8 angle;
    s32 kind;
    GbaPtr<s16> facing;
    GbaPtr<u16> falCount;
    s16 timer, delay, duration;
    s32 x, y, z;     // origin
    s32 x2, y2, z2;  // target
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
};

struct LstState {
    s16 state;
    s16 timer;
    s16 hurtTimer;
    s16 bobFrame;
    s16 kind, index;
    s16 shots;
    s16 falTimer;
    u16 angle;
    u8 fireAngle, aimAngle;
    GbaPtr<s16> facing;
    GbaPtr<u16> falCount;
    s32 x, y, z;
    s32 orbitX, orbitY, orbitZ;
    s32 bobZ;
    s32 targetX, targetY, targetZ;
    s32 fireX, fireY, fireZ;
    u32 actorX, actorY, actorZ;
    u32 scaleX, scaleY;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    BtlObj obj;
    TaskPool tasks;
    GbaPtr<Task> lsrTask, lsrTask2, lsrTask3;
};

struct LstCtrWork {
    u16 count, index;
    s16 state, step, timer;
    s32 delay;
    s32 unk_010;  // 0x80: flipped
    s32 duration;
    s32 curX, curY, curZ;
    s32 orbitX, orbitZ;
    s32 x, y, z;
    s32 x2, y2, z2;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
};

struct LstFalWork {
    s32 kind;
    s32 x, y, z;
    s32 vx, vz, lift;
    GbaPtr<u16> falCount;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
};

struct LstSnpWork {
    u8 angle;
    s32 x, y, z, vx, vz;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
};

struct LstEdgWork {
    s16 state, step, timer;
    s32 delay;
    s32 x, y, z;
    s32 homeX, homeY, homeZ;
    s32 targetX, targetY, targetZ;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
};

struct LstPtlWork {
    s16 state, step, timer;
    s32 delay;
    s32 x, y;  // screen, 8.8
    s32 wobbleX, wobbleY;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
};

extern const TaskDesc gTaskDescBosLstBit;  // argument: LstBitArg
extern const TaskDesc gTaskDescBosLstLsr;  // argument: LstLsrArg
extern const TaskDesc gTaskDescBosLstCtr;  // argument: LstCtrArg
extern const TaskDesc gTaskDescBosLstFal;  // argument: LstFalArg
extern const TaskDesc gTaskDescBosLstSnp;  // argument: LstSnpArg
// Nothing in the game starts these two: the edge thrown at the player and
// back, and a petal falling across the screen. Both stay DONE at the end.
extern const TaskDesc gTaskDescBosLstEdg;  // argument: LstEdgArg
extern const TaskDesc gTaskDescBosLstPtl;  // argument: LstPtlArg

extern const s32 sBosLstBitTanTable[32];
extern const u32 sBosLstCtrAngles[6][5];

u8 BosLstBitAtanLookup(s32 r);
u8 BosLstBitAngleBetween(s32 x0, s32 y0, s32 x1, s32 y1);
s32 BosLstBitAngleDiff(u8 from, u8 to);
s32 BosLstLsrSqrt(s32 n);
// The laser's travel frames over a screen distance squared.
s16 BosLstLsrDuration(s32 distanceSquared);

bool BosLstBitIsAlive(const Task* t);
bool BosLstBitHasShots(const Task* t);
bool BosLstBitIsScaling(const Task* t);
s32 BosLstBitMarkFirstAlive(Task* t, s32 found);
void BosLstBitStartHover(Task* t);
void BosLstBitStartFiring(Task* t, s16 shots);
void BosLstBitStartReturn(Task* t);
s32 BosLstBitInterrupt(Task* t, s32 destroy);
void BosLstLsrFire(Task* t, s32 x, s32 y, s32 z, s32 x2, s32 y2, s32 z2, u8 angle, s16 delay);
void BosLstLsrStop(Task* t);
bool BosLstLsrIsFiring(const Task* t);
bool BosLstCtrIsActive(const Task* t);
bool BosLstEdgIsActive(const Task* t);
bool BosLstPtlIsActive(const Task* t);
s32 BosLstBitSquare(s32 x);
s32 BosLstBitSquare2(s32 x);
s32 BosLstCtrSqrt(s32 n);
// A falling particle in `pool`, counted in *falCount; null when the pool refuses it.
Task* BosLstCreateFal(TaskPool* pool, s32 kind, s32 x, s32 y, s32 z, u8 angle, s16 facing, u16* falCount);

// --- the battlefield --------------------------------------------------------

enum BosLstFldCameraMode : s32 {
    BOS_LST_CAMERA_FOLLOW_PLAYER,
    BOS_LST_CAMERA_FOLLOW_BOSS,
    BOS_LST_CAMERA_FOLLOW_PLAYER_SLOW
};
// clang-format off
enum BosLstFldBgMode : s32 {
    BOS_LST_FLD_HORIZON, BOS_LST_FLD_TUNNEL, BOS_LST_FLD_STAR_DRIFT, BOS_LST_FLD_STAR_STREAM, BOS_LST_FLD_BLANK,
};
// clang-format on
#define BOS_LST_FLD_DMA_CONTROL 0xA2600001u
#define BOS_LST_FLD_HOFS_ENTRIES 1184
#define BOS_LST_FLD_VOFS_ENTRIES 832

struct LstFldArg {
    u32 tiles;  // ROM addresses
    u16 tilesSize;
    u32 palette;
    u16 paletteSize;
};

struct LstFldWork {
    s32 cameraMode;
    s32 bgMode;
    s32 fadeStep;
    s32 scrollDir;
    s32 nextBgMode, nextScrollDir;
    s32 frameCount;
    s32 scrollSpeed;
    u16 scrollX, scrollY;
    u16 paletteBuf[80];
    u16 vofsTable[BOS_LST_FLD_VOFS_ENTRIES];
    u16 hofsTable[BOS_LST_FLD_HOFS_ENTRIES];
    u16 scanlineBuf[2][160];
};
static_assert(offsetof(LstFldWork, paletteBuf) == 36);
static_assert(sizeof(LstFldWork) == 36 + 2 * (80 + 832 + 1184 + 320));

extern const TaskDesc gTaskDescBosLstFld;  // argument: LstFldArg
extern const LstFldArg sBosLstBattleBackgroundDef;
extern const u16 sBosLstFldHofsTable[BOS_LST_FLD_HOFS_ENTRIES];
extern const u16 sBosLstFldVofsTable[BOS_LST_FLD_VOFS_ENTRIES];
extern const s32 sBosLstFldFadeLevels[64];

void BosLstFldSetBgMode(Task* task, s32 mode, s32 scrollDir);
void BosLstFldSetCameraMode(Task* task, s32 mode);
void BosLstFldSetScrollSpeed(Task* task, s32 speed);
void BosLstFldDarkenPalette(u16* dst, const u16* src, s32 count, s32 level);
// The background's own shake does nothing (the battle map's shake moves it):
// these keep the calls of the battlefield family.
void BosLstFldResetShake();
void BosLstFldSetShake(s32 amount);
void BosLstFldUpdateShake();
s32 BosLstFldGetShake();
s32 BosLstFldSquare(s32 x);
s32 BosLstFldSquare2(s32 x);
// The fade factor (0-31) of a fade step.
s32 BosLstFldFadeFactor(s32 step);
// The HORIZON line factor (in 64ths) of a line.
s32 BosLstFldHorizonFactor(s32 line);
