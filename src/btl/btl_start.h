#pragma once
// The edges of a battle: the field's hand-over to the battle mode and the
// intro banner. Positions are 24.8 unless marked px.
#include "anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

#define FIELD_TRANSITION_TILE_BYTES 2560

struct FieldTransitionWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s16 initialized;
    u8 flipped;
};
static_assert(sizeof(FieldTransitionWork) == 36);

struct BtlStartWork {
    s16 timer;
};
static_assert(sizeof(BtlStartWork) == 2);

// The poses of the player's figure in the field hand-over.
enum FieldTransitionPose : u16 {
    FIELD_POSE_BACK = 0,
    FIELD_POSE_BACK_THREE_QUARTER = 1,
    FIELD_POSE_SIDE = 2,
    FIELD_POSE_FRONT_THREE_QUARTER = 3,
    FIELD_POSE_FRONT = 4,
};
// The pose and mirroring for a field facing (`fieldAngle`).
FieldTransitionPose GetFieldTransitionPose(u8 angle, u8* mirrored);

// Called by the field just before it requests the battle mode.
void StartFieldTransition();
void FieldTransitionInit();
void FieldTransitionUpdate();
extern FieldTransitionWork* sFieldTransitionWork;

extern const TaskDesc gTaskDescBtlStart;
u8 ClampBosGrubwellBounds(s32* x, s32* y, s32* z, s32* floorZ);
