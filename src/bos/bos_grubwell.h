#pragma once
// The dice boss of battle 155: it walks a raised stage behind a fence, throws
// three dice whose main die's face starts a disk, a knife row, a healing orb
// or a summons, and can only be hit while the fence stands open and the
// player is up on the stage.
#include "anim.h"
#include "bos/bos_mapanime.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

enum BosGrubwellState : s32 {
    BOS_GRUBWELL_STATE_IDLE = 0,
    BOS_GRUBWELL_STATE_CARD_ACTION = 1,
    BOS_GRUBWELL_STATE_CARD_BROKEN = 2,
    BOS_GRUBWELL_STATE_HURT = 3,
    BOS_GRUBWELL_STATE_DEFEATED = 4,
    BOS_GRUBWELL_STATE_DICE_FACE = 5,
    BOS_GRUBWELL_STATE_SUMMON = 6,
    BOS_GRUBWELL_STATE_DICE_FACE_END = 7,
    BOS_GRUBWELL_STATE_WAIT_TASK = 8,
    BOS_GRUBWELL_STATE_DICE_THROW = 9,
    BOS_GRUBWELL_STATE_ATTACK_HIT = 10,
    BOS_GRUBWELL_STATE_WALK = 11,
};
enum BosGrubwellDefeatStep : u32 {
    BOS_GRUBWELL_DEFEAT_STEP_DELAY = 0,
    BOS_GRUBWELL_DEFEAT_STEP_BEGIN = 1,
    BOS_GRUBWELL_DEFEAT_STEP_START_DEATH_FX = 2,
    BOS_GRUBWELL_DEFEAT_STEP_DEATH_FX = 3,
    BOS_GRUBWELL_DEFEAT_STEP_FLASH = 4,
};
enum BosGrubwellDiceFace : u8 {
    BOS_GRUBWELL_DICE_FACE_DISK = 0,
    BOS_GRUBWELL_DICE_FACE_SUMMON_A = 1,
    BOS_GRUBWELL_DICE_FACE_SUMMON_B = 2,
    BOS_GRUBWELL_DICE_FACE_KNIVES = 3,
    BOS_GRUBWELL_DICE_FACE_SUMMON_C = 4,
    BOS_GRUBWELL_DICE_FACE_HEAL = 5,
    BOS_GRUBWELL_DICE_FACE_COUNT = 6,
};
enum BosGrubwellDiceState : u32 {
    BOS_GRUBWELL_DICE_STATE_BROKEN = 0,
    BOS_GRUBWELL_DICE_STATE_TUMBLE = 1,
    BOS_GRUBWELL_DICE_STATE_DESTROYED = 2,
    BOS_GRUBWELL_DICE_STATE_THROWN = 3,
    BOS_GRUBWELL_DICE_STATE_SHOW_FACE = 4,
    BOS_GRUBWELL_DICE_STATE_FACE_WAIT = 5,
    BOS_GRUBWELL_DICE_STATE_SQUASH = 6,
    BOS_GRUBWELL_DICE_STATE_SQUASH_WAIT = 7,
    BOS_GRUBWELL_DICE_STATE_JUMP = 8,
    BOS_GRUBWELL_DICE_STATE_VANISH = 9,
    BOS_GRUBWELL_DICE_STATE_WAIT_CARD = 10,
    BOS_GRUBWELL_DICE_STATE_NONE = 11,
};
enum BosGrubwellDiskState : u32 {
    BOS_GRUBWELL_DISK_STATE_ATTACK = 0,
    BOS_GRUBWELL_DISK_STATE_KNOCKED_DOWN = 1,
    BOS_GRUBWELL_DISK_STATE_WAIT_CARD = 2,
};
enum BosGrubwellKnifereaderState : u32 {
    BOS_GRUBWELL_KNIFEREADER_STATE_ATTACK = 0,
    BOS_GRUBWELL_KNIFEREADER_STATE_RETRACT = 1,
    BOS_GRUBWELL_KNIFEREADER_STATE_WAIT_CARD = 2,
};
enum BosGrubwellKnifeState : u32 {
    BOS_GRUBWELL_KNIFE_STATE_DROP = 0,
    BOS_GRUBWELL_KNIFE_STATE_HOP = 1,
    BOS_GRUBWELL_KNIFE_STATE_RETRACT = 2,
};
enum BosGrubwellKaihukuState : u32 {
    BOS_GRUBWELL_KAIHUKU_STATE_HEAL = 0,
    BOS_GRUBWELL_KAIHUKU_STATE_KNOCKED_DOWN = 1,
    BOS_GRUBWELL_KAIHUKU_STATE_WAIT_CARD = 2,
};
enum BosGrubwellExplosiondiceState : u32 { BOS_GRUBWELL_EXPLOSIONDICE_STATE_FALL = 0 };

// One animation of a sprite set: its table, frame table, tile source and id.
struct StatusAnimDef {
    u32 anims, gfx, tiles;  // cartridge addresses
    u16 id;
};

struct GrubwellWork {
    s32 state;  // BosGrubwellState
    s16 timer;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    AnimState anim;
    TaskPool tasks;
    BtlObj actor;
    s32 vx, vy, vz;
    s32 animationIndex;
    GbaPtr<Task> dice, dice2, dice3;
    GbaPtr<Task> task;
    u32 defeatStep;  // BosGrubwellDefeatStep
    u8 cardRequested;
    u8 diceFollower;
};

struct GrubwellSakuWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    u16 openTimer;
    GbaPtr<GrubwellWork> grubwell;
    TaskPool tasks;
    GbaPtr<Task> task;
    u8 closePending;
};

struct GrubwellMapWork {
    u32 unused;
};

struct GrubwellMapanimeWork {
    BosMapanimeState anims[3];
};

struct GrubwellDiceWork {
    u32 state;  // BosGrubwellDiceState
    s16 timer;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    AnimState anim;
    TaskPool tasks;
    BtlObj obj;
    s32 vz;
    s32 speed;
    u8 angle;
    s32 scaleX, scaleY;
    s32 y;  // draw offset, 8.8 pixels down the screen
    u8 counted;
    GbaPtr<GrubwellWork> parent;
    u8 follower;
};

struct GrubwellDiskWork {
    u32 state;  // BosGrubwellDiskState
    u16 timer;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    AnimState anim;
    TaskPool tasks;
    BtlObj obj;
    s32 vz, vx, vy;
    u8 angle;
};

struct GrubwellKnifereaderWork {
    u32 state;  // BosGrubwellKnifereaderState
    u16 timer;
    TaskPool tasks;
    BtlObj obj;
    GbaPtr<Task> knives[5];
};

struct GrubwellKnifeWork {
    u32 state;  // BosGrubwellKnifeState
    u16 timer;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    AnimState anim;
    BtlObj obj;  // position and collider only
    s32 vz, vx;
    u32 scaleX;
    u32 drawOffsetX;
    s32 gravity, bounceVz;
};

struct GrubwellKaihukuWork {
    u32 state;  // BosGrubwellKaihukuState
    u16 timer;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    AnimState anim;
    BtlObj obj;
    u32 vz;
    GbaPtr<GrubwellWork> grubwell;
};

struct GrubwellExplosiondiceWork {
    u32 state;
    u16 timer;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette, palette2;
    AnimState anim;
    TaskPool tasks;
    BtlObj obj;  // position and collider only
    s32 vz;
    GbaPtr<GrubwellWork> grubwell;
};

// Module state shared by the boss and its dice.
extern GrubwellWork* sGrubwellWork;
extern BtlObj* gBosGrubwellActor;
extern u16 gBosGrubwellDiceBreakCount;
extern u16 gBosGrubwellSakuOpenTime;
extern u8 gBosGrubwellDiceFace;
extern u8 gBosGrubwellDiceFaceReady;
extern u8 gBosGrubwellGimmickCardDropped;
extern u8 gBosGrubwellAttackHit;
extern u8 gBosGrubwellTaskKnockedDown;
extern u8 gBosGrubwellKnivesRetract;
extern u8 gBosGrubwellKnivesMoveRight;

extern const TaskDesc gTaskDescBosGrubwellMap;  // argument: const BosMapConfig*
extern const TaskDesc gTaskDescBosGrubwellMapanime;
extern const TaskDesc gTaskDescBosGrubwellSaku;  // argument: the boss work
extern const TaskDesc gTaskDescBosGrubwellDice;  // argument: the boss work
extern const TaskDesc gTaskDescBosGrubwellDisk;  // argument: the boss's BtlObj
extern const TaskDesc gTaskDescBosGrubwellKnifereader;
extern const TaskDesc gTaskDescBosGrubwellKaihuku;        // argument: the boss work
extern const TaskDesc sTaskDescBosGrubwellKnife;          // argument: const s32* start x
extern const TaskDesc sTaskDescBosGrubwellExplosiondice;  // argument: the boss work

// The boss.
void SetGrubwellAnimation(GrubwellWork* w, s32 index, u16 flags);
bool ClampGrubwellPosition(s32* x, s32* y);
void BosGrubwellApplyDiceFace(GrubwellWork* w);
void BosGrubwellRemoveOtherEnemies();
void BosGrubwellApplyGimmick();
u32 GetGrubwellDiceState();
bool BosGrubwellIsActorPastSaku();

// The dice and the face tasks.
u8 RollGrubwellDice(GrubwellDiceWork* die);
void BosGrubwellDiceGrow(GrubwellDiceWork* die);
bool BosGrubwellDiceIsHeld(const GrubwellDiceWork* die);
bool ClampGrubwellDicePosition(s32* x, s32* y, s32 marginX, s32 marginY);
bool ClampGrubwellDiskPosition(s32* x, s32* y, s32 marginX, s32 offsetY);
// Disk speeds (vx magnitude, vy) for the boss's hit points.
void BosGrubwellDiskSpeed(s32 hp, s32 maxHp, s32* vx, s32* vy);
// Knife gravity and bounce for the boss's hit points.
void BosGrubwellKnifeFall(s32 hp, s32 maxHp, s32* gravity, s32* bounceVz);
// The start x of knife i of a row moving right or left.
s32 BosGrubwellKnifeStartX(bool right, u32 i);
// The healing orb's new hit points.
s16 BosGrubwellHealedHp(s16 hp, s16 maxHp);
void BosGrubwellSpawnKnives(GrubwellKnifereaderWork* reader);
bool BosGrubwellAnyKnifeActive(const GrubwellKnifereaderWork* reader);
void BosGrubwellKnifeAttack(GrubwellKnifeWork* knife);
bool BosGrubwellKnifeIsLanded(const GrubwellKnifeWork* knife);

// Trace lines of the boss (the run checks them).
void BosGrubwellTrace(const char* what);
