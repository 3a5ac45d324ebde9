#pragma once
// The rock boss: a heavy fighter who shrugs off hits, swings a two-part combo,
// throws and recalls his weapon, tilts the arena with a quake, and raises a
// boulder that he shatters into twelve bouncing pieces.
#include <cstddef>

#include "bos/hum_common.h"

enum HumGrummondState : u32 {
    HUM_GRUMMOND_STATE_COMBO = HUM_STATE_OWN + 2,  // 19 and 20 are not his
    HUM_GRUMMOND_STATE_COMBO_FINISH,
    HUM_GRUMMOND_STATE_AXE_THROW,
    HUM_GRUMMOND_STATE_AXE_RECALL,
    HUM_GRUMMOND_STATE_ROCK_RAISE,
    HUM_GRUMMOND_STATE_ROCK_SMASH,
    HUM_GRUMMOND_STATE_QUAKE,
};

constexpr u32 kMoveGrummondBoulder = 4166926213u;

enum GrummondFlag : u16 {
    GRUMMOND_FLAG_ATTACK_HIT = 1,
    GRUMMOND_FLAG_COMBO_FOLLOWUP = 2,
    GRUMMOND_FLAG_WEAPON_THROWN = 4,
};
enum HumGruTmhState : s32 { HUM_GRU_TMH_STATE_FLY = 0, HUM_GRU_TMH_STATE_BOUNCE = 1 };
enum HumGruRockState : u16 {
    HUM_GRU_ROCK_STATE_EMERGE = 0,
    HUM_GRU_ROCK_STATE_EMERGE_WAIT = 1,
    HUM_GRU_ROCK_STATE_LIFT = 2,
    HUM_GRU_ROCK_STATE_HOLD = 3,
    HUM_GRU_ROCK_STATE_SMASH_WAIT = 4,
    HUM_GRU_ROCK_STATE_SHATTER = 5,
    HUM_GRU_ROCK_STATE_SCATTER = 6,
};

#define GRUMMOND_POOL 3
#define GRU_ROCK_PIECES 12

struct GrummondWork {
    HumWork h;
    s32 hoverZ;
    u16 flags;  // GrummondFlag
    s16 scaleSteps;
    s32 targetScaleX, targetScaleY;
    TaskPool tasks;
    GbaPtr<Task> task;     // the current sub-task
    s32 tilt, targetTilt;  // view roll in 1/256 of the 8-bit angle
    u16 tiltSteps;
    u16 pad;
    s32 tiltSlide;
    s32 cameraBaseY;
    GbaPtr<const HumCardParams> params;
};
static_assert(offsetof(GrummondWork, hoverZ) == 400);
static_assert(offsetof(GrummondWork, tasks) == 416);

struct GruTmhWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, z;
    u8 facingLeft;
    u8 done;
    u8 flyLeft;
    u8 pad;
    s32 state;  // HumGruTmhState
    s32 targetX, targetY;
    s32 vz;
    GbaPtr<ObjTiles> shadowTiles;
    GbaPtr<ObjPalette> shadowPalette;
    s16 timer;
    GbaPtr<const u16> gfx;
};

struct GruTmh0Work {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, z;
    u8 facingLeft;
    s32 scale;
    s16 steps;
};

struct GruRockSub {
    u8 hasHit;
    s32 x, y, z, vz, vx, vy;
};

struct GruRockWork {
    GbaPtr<ObjTiles> tiles[GRU_ROCK_PIECES];
    GbaPtr<ObjPalette> palette;
    AnimState anim[GRU_ROCK_PIECES];
    s32 x, y, z;
    u8 facingLeft;
    u8 blinking;
    u16 state;      // HumGruRockState
    u16 rockCount;  // sprites: 0, 1 or 12
    s16 timer;
    GruRockSub sub[GRU_ROCK_PIECES];
    GbaPtr<ObjTiles> shadowTiles;
    GbaPtr<ObjPalette> shadowPalette;
};

// What the three sub-tasks are created with.
struct GruSubArgs {
    s32 x, y, z;
    s32 facingLeft;
};

// The move table: the state a card move enters, or -1.
s32 GrummondStateForMove(u32 move);
// The combo's step (1/256 px) at animation frame f: forward and in y.
s32 GrummondComboStepX(u16 f);
s32 GrummondComboStepY(u16 f);
// The view's tilt and the player's slide, one frame.
void GrummondTilt(GrummondWork* w);
