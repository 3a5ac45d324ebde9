#pragma once
// The dragon boss: a background picture posed frame by frame with two sprites
// and one hittable object, biting, quaking and breathing fire that leaves
// burning fires on the floor; the battle's gimmick drops a stack of three
// platforms that the quakes knock down again.
#include <cstddef>

#include "anim.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

enum BosGhState : u32 {
    BOS_GH_STATE_IDLE = 0,
    BOS_GH_STATE_BITE = 1,
    BOS_GH_STATE_QUAKE = 2,
    BOS_GH_STATE_FIRE_BREATH = 3,
    BOS_GH_STATE_DEFEATED = 4,
};
enum BosGhPhase : u32 { BOS_GH_PHASE_ENTER = 0, BOS_GH_PHASE_UPDATE = 1, BOS_GH_PHASE_EXIT = 2 };
enum GhFlag : u16 { GH_FLAG_STATE_REQUESTED = 1 };
enum GhSignal : u16 { GH_SIGNAL_QUAKE_SLAM = 1, GH_SIGNAL_CLEAR_FIRES = 2 };
enum BosGhQuakeStep : u16 {
    BOS_GH_QUAKE_STEP_FIRST_SLAM = 0,
    BOS_GH_QUAKE_STEP_SECOND_SLAM = 1,
    BOS_GH_QUAKE_STEP_DONE = 2
};
enum BosGhFireBreathStep : u16 {
    BOS_GH_FIRE_BREATH_STEP_WINDUP = 0,
    BOS_GH_FIRE_BREATH_STEP_BREATHE = 1,
    BOS_GH_FIRE_BREATH_STEP_RECOVER = 2,
};
enum BosGhDefeatStep : u16 {
    BOS_GH_DEFEAT_STEP_WAIT_FADE = 0,
    BOS_GH_DEFEAT_STEP_DEATH_FX = 1,
    BOS_GH_DEFEAT_STEP_DEATH_FLASH = 2,
};
enum BosGhHurtState : u32 { BOS_GH_HURT_STATE_NONE = 0, BOS_GH_HURT_STATE_HIT = 2 };

enum BosGhFireState : u32 {
    BOS_GH_FIRE_STATE_APPEAR = 0,
    BOS_GH_FIRE_STATE_ACTIVE = 1,
    BOS_GH_FIRE_STATE_INERT = 2,
    BOS_GH_FIRE_STATE_HURT = 3,
    BOS_GH_FIRE_STATE_VANISH = 4,
};
enum BosGhFireMotion : s16 {
    BOS_GH_FIRE_MOTION_WAIT = 0,
    BOS_GH_FIRE_MOTION_SHOOT = 1,
    BOS_GH_FIRE_MOTION_CIRCLE = 2,
    BOS_GH_FIRE_MOTION_SWAY = 3,
};
enum BosGhFirePattern : s16 {
    BOS_GH_FIRE_PATTERN_POINTS_0 = 0,
    BOS_GH_FIRE_PATTERN_POINTS_1 = 1,
    BOS_GH_FIRE_PATTERN_POINTS_2 = 2,
    BOS_GH_FIRE_PATTERN_RING = 3,
    BOS_GH_FIRE_PATTERN_ROWS = 4,
    BOS_GH_FIRE_PATTERN_COLUMN = 5,
};
enum BosGhDaiState : u16 {
    BOS_GH_DAI_STATE_DROP_BOTTOM = 0,
    BOS_GH_DAI_STATE_DROP_MIDDLE = 1,
    BOS_GH_DAI_STATE_DROP_TOP = 2,
    BOS_GH_DAI_STATE_STACKED = 3,
};

// One pose: a background picture with its scroll offset, two sprites and the
// hit object's offset (pixels).
struct GhFrameSprite {
    s16 x, y, z;
    u32 src;  // tile source (ROM address)
    u32 srcSize;
    u32 sprite;  // sprite frame (ROM address)
};
struct GhFramePos {
    s16 x, y, z, reserved;
};
struct GhFrameDef {
    s16 bgOffsetX, bgOffsetY;
    u32 tiles;
    u16 tilesSize;
    u32 blocks[4];
    GhFrameSprite desc[2];
    GhFramePos pos[1];
};
struct GhAnimFrame {
    s16 gfxIndex;
    u16 duration;
};
struct GhAnimDef {
    const GhAnimFrame* frames;
    u16 frameCount;
};
struct GhAnim {
    u16 animId;
    GbaPtr<const GhAnimFrame> frames;
    s16 frameCount, frame, timer;
};
struct GhGfx {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<const u8> src;
    GbaPtr<const u16> sprite;
    s16 x, y, z;
};

struct GhWork {
    u32 state, nextState, statePhase;
    u16 step;
    u32 hurtState;
    u16 flags;
    s16 timer;
    u16 stepsLeft;
    s16 hurtTimer;
    u8 bgVisible;
    GbaPtr<ObjPalette> palette, palette2;
    GbaPtr<const u16> bgPalette;
    TaskPool tasks;   // fires
    TaskPool tasks2;  // the platform stack
    TaskPool tasks3;  // debris
    BtlObj sub[1];
    u16 bgOffsetX, bgOffsetY;
    GhGfx gfx[2];
    GhAnim anim;
    u16 signals;
};
static_assert(offsetof(GhWork, tasks) % 4 == 0);
static_assert(offsetof(GhWork, sub) % 4 == 0);

struct GhFireArg {
    TaskPool* pool;  // the first fire creates the others here
    s16 pattern;
    u16 index;
    u16* flags;  // the boss's signals
};
struct GhFireWork {
    u32 state;
    s16 timer, flashTimer, contactCooldown;
    GbaPtr<ObjPalette> palette, palette2;
    GbaPtr<ObjTiles> tiles;
    AnimState anim;
    u32 scale;
    s16 scaleSteps;
    BtlObj sub;
    s32 x, y, z, vx, vy;
    s16 motion, pattern, index;
    u8 angle;
    u32 centerX, centerY;
    GbaPtr<u16> flags;
};
struct GhDaiArg {
    TaskPool* pool;  // debris
    u16* flags;
};
struct GhDaiWork {
    s32 x, y, z;
    s32 dropZ;
    s16 dropSteps;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;
    Collider collider;
    GbaPtr<u16> flags;
    s16 level;
    u16 state;
    GbaPtr<TaskPool> pool;
};
struct GhHahenArg {
    s32 x, y, z;
};
struct GhHahenWork {
    s32 x, y, z, vx, vy, vz;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<const u16> gfx;
    u16 timer;
};

// Size of the streaming slot of the first sprite; a pose whose source is
// larger is refused.
#define BOS_GH_SPRITE_SLOT_BYTES 2432
#define BOS_GH_FRAME_DEF_COUNT 41
#define BOS_GH_ANIM_COUNT 11
// Set while a platform stack stands: the boss asks for cards at a steadier
// rate and a defeated fire drops no gimmick card.
#define BOS_GH_STACK_FLAG BTL_FLAG_BONUS_CONDITION

extern const GhFrameDef sGhFrameDefs[BOS_GH_FRAME_DEF_COUNT];
extern const GhAnimDef sGhAnimDefs[BOS_GH_ANIM_COUNT];

// A request is ignored once the boss is defeated or a defeat is pending.
void BosGhRequestState(GhWork* w, u32 state);
// The attack for a card action: player x (8.8) and a draw a (0-99).
u32 BosGhAttackFor(s32 playerX, u32 a);
// The move the live dragon's pose shows (its state, defeat counted as
// idle) and the frames since it began, for the automatic player; -1
// without a dragon.
s32 BosGhBotMove(u32* frames);
// The bite animation (7 near, 8 far, 9 double) for player x and one draw.
u16 BosGhBiteAnimFor(s32 playerX, u16 draw);
// The idle card countdown from two draws.
s16 BosGhIdleCountdown(bool stack, s32 hp, s32 maxHp, u16 r1, u16 r2);
