#pragma once
// The three-body boss: a giant drawn as background art in timed frames, with
// an unhittable anchor, a head that holds the hit points and a hand that
// shares them. It attacks in a fixed cycle, pushes the player with a drift and
// its gimmick is a platform that carries the player up to the head.
#include <cstddef>

#include "anim.h"
#include "btl/btl_collider.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

enum BosGcsState : u32 {
    BOS_GCS_STATE_RETURN = 0,
    BOS_GCS_STATE_IDLE = 1,
    BOS_GCS_STATE_ATTACK_START = 2,
    BOS_GCS_STATE_APPROACH = 3,
    BOS_GCS_STATE_SHOCKWAVE = 4,
    BOS_GCS_STATE_SUMMON = 5,
    BOS_GCS_STATE_ENERGY_HOMING = 6,
    BOS_GCS_STATE_ENERGY_RAIN = 7,
    BOS_GCS_STATE_CARD_BROKEN = 8,
    BOS_GCS_STATE_EVENT_IDLE = 9,
    BOS_GCS_STATE_UNUSED = 10,
    BOS_GCS_STATE_DEFEATED = 11,
};
enum GcsFlag : u16 {
    GCS_FLAG_HURT = 1,
    GCS_FLAG_DEFEAT_DONE = 2,
    GCS_FLAG_PLATFORM_ACTIVE = 8,
    GCS_FLAG_IN_EVENT = 16,
    GCS_FLAG_PLAYER_ON_PLATFORM = 32,
    GCS_FLAG_DRIFT_CHANGED = 64,
};
enum BosGcsHpPhase : s8 { BOS_GCS_HP_PHASE_HIGH = 0, BOS_GCS_HP_PHASE_MID = 1, BOS_GCS_HP_PHASE_LOW = 2 };
enum BosGcsBody : u32 { BOS_GCS_BODY_ANCHOR = 0, BOS_GCS_BODY_HEAD = 1, BOS_GCS_BODY_HAND = 2, BOS_GCS_BODY_COUNT = 3 };
enum BosGcsEnergy1State : u8 {
    BOS_GCS_ENERGY1_SPAWN = 0,
    BOS_GCS_ENERGY1_FORM = 1,
    BOS_GCS_ENERGY1_CHARGE = 2,
    BOS_GCS_ENERGY1_ARC = 3,
    BOS_GCS_ENERGY1_HOMING = 4,
    BOS_GCS_ENERGY1_STRAIGHT = 5,
};
enum BosGcsEnergy2State : u8 {
    BOS_GCS_ENERGY2_CHARGE = 0,
    BOS_GCS_ENERGY2_RISE = 1,
    BOS_GCS_ENERGY2_BURST = 2,
    BOS_GCS_ENERGY2_WAIT_BURST = 3,
    BOS_GCS_ENERGY2_FADE_OUT = 4,
    BOS_GCS_ENERGY2_SPAWN_DROP = 5,
    BOS_GCS_ENERGY2_FALL = 6,
    BOS_GCS_ENERGY2_NEXT_DROP = 7,
    BOS_GCS_ENERGY2_END = 8,
};
enum BosGcsItaState : u8 {
    BOS_GCS_ITA_ENTER = 0,
    BOS_GCS_ITA_WAIT = 1,
    BOS_GCS_ITA_CARRY = 2,
    BOS_GCS_ITA_FALL = 3,
    BOS_GCS_ITA_LEAVE = 4,
    BOS_GCS_ITA_END = 5,
};

#define BOS_GCS_FRAME_COUNT 47
#define BOS_GCS_BODY_TILE_SLOT 712  // background 1's tiles below the stage's

struct GcsWork {
    BtlObj body[BOS_GCS_BODY_COUNT];
    u32 lastState;
    u32 state;  // BosGcsState
    u32 attackState;
    s16 attackCycle;
    u32 bodyX, bodyY, bodyZ;
    u16 hitCount;
    u16 timer;
    s16 stateStep, stepTimer;
    s16 bgFrame, bgFrameTimer;
    s16 flags;   // GcsFlag
    s8 hpPhase;  // BosGcsHpPhase
    s32 driftX;  // 8.8 a frame
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;
    GbaPtr<ObjPalette> palette2, palette3;
    GbaPtr<ObjTiles> tiles3;
    GbaPtr<ObjPalette> palette4;
    TaskPool tasks;
};

struct GcsMainWork {
    GbaPtr<GcsWork> gcs;
    u16 moveSteps;
    s16 stepTimer;
    u8 step;
    s16 baseFrame;
    GbaPtr<ObjTiles> tiles, tiles2;
    GbaPtr<const u16> gfx, gfx2;
    AnimState anim, anim2;
    GbaPtr<ObjPalette> palette, palette2;
    s8 spriteVisible;
    TaskPool tasks;
    GbaPtr<Task> energy2Task;
    s8 lastBreakDifference;
    BtlObj body;
    GbaPtr<Task> energy1Task, energy1Task2, energy1Task3;
};

struct GcsCircleWork {
    GbaPtr<GcsWork> gcs;
    GbaPtr<const u16> gfx;
    s32 x, y, z;
    s16 paletteTimer;
    s16 paletteFrame;
    s16 endTimer;
    s8 frame;
    s16 summonTimer;
};

struct GcsEnergy1Work {
    GbaPtr<GcsWork> gcs;
    s32 x, y, z;
    s32 vx, vy, vz;
    u8 angle, targetAngle;
    s32 speed;
    u8 state;  // BosGcsEnergy1State
    s16 timer;
    s16 chargeTime;
    s16 retargetTimer;
    GbaPtr<const u16> gfx;
    u8 visible;
};

struct GcsEnergy2Work {
    GbaPtr<GcsWork> gcs;
    s32 x, y, z;
    s32 scaleX, scaleY;
    s32 vx, vy, vz;
    u8 state;  // BosGcsEnergy2State
    s16 timer;
    s16 chargeTime;
    s16 dropCount, dropTotal;
    GbaPtr<const u16> gfx;
    u8 visible;
};

struct GcsItaWork {
    GbaPtr<GcsWork> gcs;
    Collider collider;
    s32 x, y, z;
    s32 vz;
    s32 gravity;
    s16 moveSteps;
    s16 lifeTimer;
    s16 offTimer;
    u8 state;  // BosGcsItaState
    GbaPtr<const u16> gfx, gfx2;
};

struct GcsRockWork {
    GbaPtr<GcsWork> gcs;
    s32 x, y, z;
    s32 vx, vz;
    GbaPtr<const u16> gfx;
    u8 front;
};

extern const TaskDesc gTaskDescBosGcsMain;
extern const TaskDesc gTaskDescBosGcsMap;
extern const TaskDesc gTaskDescBosGcsCircle;
extern const TaskDesc gTaskDescBosGcsEnergy1;
extern const TaskDesc gTaskDescBosGcsEnergy2;
extern const TaskDesc gTaskDescBosGcsIta;
extern const TaskDesc gTaskDescBosGcsRock;

extern const s16 gBosGcsFrameDurations[BOS_GCS_FRAME_COUNT];

// The card value shown for a choice at `hp` of `maxHp`; sets the phase.
u8 BosGcsChooseCardValue(GcsWork* w, s32 hp, s32 maxHp);
// The drift after a change of the break difference to `difference`.
s32 BosGcsDriftFor(s32 difference, s32 driftX);
// Loads a body frame's map and, unless 0, tileCount tiles; false (nothing
// loaded) for a frame or count out of range or art outside the cartridge.
bool BosGcsSetBgFrame(s32 frame, u16 tileCount);
// Starts the copy of `count` tiles in steps to background 1's tile 0.
bool BosGcsStartTileTransfer(TaskPool* pool, u16 count, u16 frames, u32 src);
// The pieces of the frame task a test reaches.
GcsMainWork* BosGcsMainWork(GcsWork* w);
