#pragma once
// The scythe boss: she floats low, swoops in arcs, sheds petals, leaves
// afterimages, throws a scythe wave across the arena, stamps, dashes with a
// flash, and has two combinations: a charged sweep and a petal storm.
#include <cstddef>

#include "bos/hum_common.h"
#include "bos/hum_dorran.h"

enum HumTessalyState : u32 {
    HUM_TESSALY_STATE_SWING = HUM_STATE_OWN,
    HUM_TESSALY_STATE_RETREAT,
    HUM_TESSALY_STATE_SCYTHE_WAVE,
    HUM_TESSALY_STATE_KAMA_WINDUP,
    HUM_TESSALY_STATE_KAMA_CHARGE,
    HUM_TESSALY_STATE_KAMA_RELEASE,
    HUM_TESSALY_STATE_KAMA_SLASH,
    HUM_TESSALY_STATE_PETAL_STORM,
    HUM_TESSALY_STATE_STAMP,
    HUM_TESSALY_STATE_DASH_WINDUP,
    HUM_TESSALY_STATE_DASH_SLASH,
    HUM_TESSALY_STATE_DASH_END,
};

constexpr u32 kMoveTessalyPetals = 4145913713u;
constexpr u32 kMoveTessalySweep = 4156409703u;

enum TessalyFlag : u16 {
    TESSALY_FLAG_SWING_DOWN = 1,
    TESSALY_FLAG_AFTERIMAGE = 2,
    TESSALY_FLAG_EFFECT_LAUNCHED = 4,
};
enum HumTessalyFlwState : s32 { HUM_TESSALY_FLW_STATE_TOSS = 0, HUM_TESSALY_FLW_STATE_FLUTTER = 1 };

#define TESSALY_PETAL_POOL 22

struct TessalyWork {
    HumWork h;
    HumSub sub;  // the scythe wave; its tile slot also serves the afterimages
    s32 hoverZ;
    s16 swingAmplitude;  // px
    u16 swingSteps;
    s32 angle;  // arc phase, 0 to 128
    u16 flags;  // TessalyFlag
    s16 afterimageTimer;
    s32 swingBaseY;
    DorranSpawn spawns[DORRAN_SPAWN_COUNT];
    s32 subSpeed;
    TaskPool petals;
    s32 goalX, goalY;
    GbaPtr<const HumCardParams> params;
};
static_assert(offsetof(TessalyWork, sub) == 400);
static_assert(offsetof(TessalyWork, hoverZ) == 456);

struct TessalyFlwWork {
    s32 state;  // HumTessalyFlwState
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 vz, vx;
    s32 x, y, z;
    GbaPtr<const u16> gfx;
};

// The move table: the state a card move enters, or -1.
s32 TessalyStateForMove(u32 move);
void TessalySwingTo(TessalyWork* w, s32 x, s16 amplitude);
void TessalyJumpOffset(TessalyWork* w, s32 distance);
bool TessalyTryJumpAway(TessalyWork* w);
// A petal on frames whose counter is a multiple of 5; false when none was made.
bool TessalySpawnFlower(TessalyWork* w);
// The history entry the afterimage at this timer is drawn from.
u16 TessalyAfterimageEntry(s16 afterimageTimer);
// Draw's tail: the afterimage (unless the wave layer shows), the history shift, the petals.
void TessalyDrawTail(TessalyWork* w);
