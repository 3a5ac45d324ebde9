#pragma once
// The pit-lurker boss: a huge body that never leaves the right of its arena,
// drawn as a background picture with up to 50 sprite pieces over it, and its
// arena: four platforms circling over a floor that hurts, the splash at the
// player's feet and the floor's damage ticker.
#include <cstddef>

#include "anim.h"
#include "btl/btl_collider.h"
#include "btl/btl_obj.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

enum BosPcState : s16 {
    BOS_PC_STATE_IDLE = 0,
    BOS_PC_STATE_ATTACK = 1,
    BOS_PC_STATE_BREAK = 2,
    BOS_PC_STATE_HURT = 3,
    BOS_PC_STATE_DEFEATED = 4,
    BOS_PC_STATE_REACTION = 5,
    BOS_PC_STATE_INACTIVE = 6,
    BOS_PC_STATE_EVENT = 7,
};
enum BosPcDefeatStep : s16 {
    BOS_PC_DEFEAT_STEP_BEGIN = 0,
    BOS_PC_DEFEAT_STEP_CLEAR_FLOATS = 1,
    BOS_PC_DEFEAT_STEP_SET_DEFEATED = 2,
    BOS_PC_DEFEAT_STEP_END = 3,
};
enum PcAnimOp : u16 { PC_ANIM_OP_FRAME = 0, PC_ANIM_OP_LOOP = 1, PC_ANIM_OP_END = 2 };
enum PcAnimEvent : u16 {
    PC_ANIM_EVENT_NONE = 0,
    PC_ANIM_EVENT_IMPACT_SMALL = 1,
    PC_ANIM_EVENT_IMPACT_BIG = 2,
    PC_ANIM_EVENT_SHRINK_FLOATS = 3,
    PC_ANIM_EVENT_BEAM = 4,
    PC_ANIM_EVENT_TACKLE_HIT = 5,
    PC_ANIM_EVENT_TACKLE_SOUND = 6,
};
enum PcSpriteCmdFlag : u8 {
    PC_SPRITE_CMD_STANDALONE = 1,
    PC_SPRITE_CMD_BODY_A = 4,
    PC_SPRITE_CMD_BODY_B = 8,
    PC_SPRITE_CMD_END = 0x80,
};
enum BosPcAnim : u16 {
    BOS_PC_ANIM_IDLE = 0,
    BOS_PC_ANIM_REACTION_SHORT = 1,
    BOS_PC_ANIM_REACTION_MID = 2,
    BOS_PC_ANIM_REACTION_LONG = 3,
    BOS_PC_ANIM_UNUSED_SLAM = 4,
    BOS_PC_ANIM_SLAM_BACK = 5,
    BOS_PC_ANIM_GIMMICK_SLAM = 6,
    BOS_PC_ANIM_BEAM = 7,
    BOS_PC_ANIM_TACKLE = 8,
    BOS_PC_ANIM_SLAM_MID = 9,
    BOS_PC_ANIM_SLAM_FRONT = 10,
    BOS_PC_ANIM_DEFEAT = 11,
    BOS_PC_ANIM_EVENT_POSE = 12,
    BOS_PC_ANIM_EVENT = 13,
};
enum BosPcFltState : u8 {
    BOS_PC_FLT_STATE_FLOAT = 0,
    BOS_PC_FLT_STATE_SINK = 1,
    BOS_PC_FLT_STATE_SINK_END = 2,
    BOS_PC_FLT_STATE_SUBMERGED = 3,
    BOS_PC_FLT_STATE_RISE = 4,
    BOS_PC_FLT_STATE_SHRINK = 5,
    BOS_PC_FLT_STATE_SHRUNK = 6,
    BOS_PC_FLT_STATE_REGROW = 7,
    BOS_PC_FLT_STATE_GIMMICK = 8,
};

#define BOS_PC_ANIM_COUNT 14
#define BOS_PC_GFX_SET_COUNT 43
#define BOS_PC_CMD_LIST_COUNT 96
#define BOS_PC_LAYER_FRAME_COUNT 40
#define BOS_PC_STANDALONE_FRAME_COUNT 19
#define BOS_PC_LAYER_COUNT 24
#define BOS_PC_MAX_CMDS 50
#define BOS_PC_MAX_LAYER_PIECES 49
#define BOS_PC_FLT_FRAME_COUNT 12
#define BOS_PC_FLT_ANIM_COUNT 21
#define BOS_PC_GIMMICK_FOREVER 216000
// Battle flag set while the gimmick runs and after the defeat: the floor is harmless.
#define BOS_PC_FLOOR_SAFE_FLAG (1ull << 20)

// Cartridge records.
struct PcAnimStep {
    u16 op;
    u16 reserved0;
    s16 body2X, body2Y, body2Z;
    u16 reserved1;
    u16 anchorCmd;
    s16 hitX, hitY, hitZ;
    s16 hitHalfX, hitHalfY, hitHalfZ;
    u16 reserved2;
    u16 event;
    s16 gfxSet;
    s16 cmdList;
    s16 duration;
};
static_assert(sizeof(PcAnimStep) == 36);
struct PcSpriteCmd {
    u8 flags;
    u8 gfxIndex;
    s16 layer;
    s16 x, y;
    s16 height;
    u16 reserved;
};
static_assert(sizeof(PcSpriteCmd) == 12);
struct PcSpriteDef {
    u16 count;
    u16 attr0, attr1, attr2;
};
struct PcGfxSet {
    u32 tiles;
    u16 tilesSize, reserved0;
    u32 map;
    u16 mapSize, reserved1;
};
static_assert(sizeof(PcGfxSet) == 16);
struct PcShot {
    s32 targetX, targetY;
    u16 steps;
    s32 targetScale;
};

struct PcShared {
    s16 hpRatio;
    u8 fltShrunk;
    u8 forceRipple;
    u8 inEvent;
    s32 fltStopTimer;
    s32 gimmickTimer;
};
struct PcOam {
    u16 count;
    u16 attr[149];  // count again, then the triples
};

struct PcWork {
    s16 state, step;
    s16 cardDelay, hurtTimer, reactionAnim;
    s16 flash, prevFlash;
    s32 hitAttack, hitFlags;
    u8 defeated;
    s32 actorMaxX;
    s32 x, y, z;
    u32 animSteps;  // cartridge address of the step list; 0 none
    s16 animIndex, animFrame, animTimer, bgFrame;
    u8 paletteCycle;
    s16 paletteIndex, paletteTimer;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjTiles> tiles2[2];
    GbaPtr<ObjPalette> palette, palette2;
    BtlObj body, body2;
    Collider collider;
    GbaPtr<Task> fld;
    GbaPtr<Task> flt[4];
    GbaPtr<Task> acd;
    PcShared shared;
    PcOam oam[BOS_PC_LAYER_COUNT];
};
static_assert(offsetof(PcWork, body) % 4 == 0);

struct PcFltFrameDef {
    s8 drawY, z, radius;
    u8 nextAnim;
};
extern const PcFltFrameDef sBosPcFltFrameDefs[BOS_PC_FLT_FRAME_COUNT];

struct PcFltInit {
    u8 index;
    u16 angle;
    u32 x, y, z;
    PcShared* shared;
};
struct PcFltWork {
    u16 playerOnPlatform;
    s16 timer;
    u8 index, state;
    u16 orbitAngle;
    u32 centerX, centerY;
    u16 radiusX, radiusY;
    s16 sinkTimer;
    u32 baseX, baseY, baseZ;
    s32 x, y, z;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<PcShared> shared;
    Collider collider;
    AnimState anim;
};
struct PcFldWork {
    u8 paletteCycle;
    s16 paletteIndex, paletteTimer;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    Collider collider;
};
struct PcAcdWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    s32 x, y, z;
    u8 acdOff;
    GbaPtr<PcShared> shared;
    AnimState anim;
};
struct PcAcdDmgWork {
    s16 timer, groundFrames;
    GbaPtr<BtlObj> actor;
    u8 grounded;
};

extern const TaskDesc gTaskDescBosPcFld;
extern const TaskDesc gTaskDescBosPcFlt;
extern const TaskDesc gTaskDescBosPcAcd;

// Boss.
void BosPcSetAnim(PcWork* w, u16 index);
void BosPcUpdateAnim(PcWork* w);
bool BosPcIsAnimDone(const PcWork* w);
void BosPcStartEventAnim(Task* task);
void BosPcPlaceBodies(PcWork* w);
void BosPcDraw(PcWork* w);
// The attack animation for the player at (px, py) whole pixels and one draw.
u16 BosPcChooseAttack(s32 px, s32 py, u16 draw, bool shrunk, bool gimmick);
// The counter card's test: a draw r (0-511) against the hit-point ratio.
bool BosPcCounterCard(s16 hpRatio, u16 r);
// Cartridge address of animation `index`'s step list (0 when unreadable).
u32 BosPcAnimAddr(u16 index);

// Arena.
void BosPcFldStartShake(s16 pattern);
s32 BosPcFldGetShake();
void BosPcFldEnableObject(Task* fld, bool on);
void BosPcFltGetPosition(Task* flt, s32* x, s32* y, s32* z);
bool BosPcFltIsSubmerged(Task* flt);
bool BosPcFltIsPlayerOn(Task* flt);
void BosPcAcdSetOff(Task* acd, bool off);
