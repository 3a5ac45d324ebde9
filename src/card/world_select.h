#pragma once
// The card ring of the field player's walk-out and the two developer screens
// of the card subsystem (roulette and level-up over a battle background).
#include "gba/ptr.h"
#include "gba/types.h"
#include "mode.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

#define WORLD_SEL_CARDS 6
#define WORLD_SEL_ANIM_COUNT 30

struct WorldSelBeforeArgs {
    s32 x, y, z;  // 8.8 field coordinates
};

struct WorldSelAnim {
    u8 palette, duration;
};
extern const WorldSelAnim gWorldSelAnims[WORLD_SEL_ANIM_COUNT];

struct WorldSelBeforeWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;
    GbaPtr<ObjPalette> palette2;
    WorldSelBeforeArgs pos;
    u8 animStep, animTimer;
    s32 cardX[10], cardY[10], cardZ[10];
    u8 angle[10];
    u8 spriteCount;
    u8 risenCount;
};
static_assert(sizeof(WorldSelBeforeWork) == 164);

extern const TaskDesc gTaskDescWorldSelBefore;
Task* CreateWorldSelBeforeTask(TaskPool* pool, s32 x, s32 y, s32 z);

// The field camera the ring is drawn against (8.8; 0, 0 outside the field).
void GetWorldSelCamera(s32* x, s32* y);
