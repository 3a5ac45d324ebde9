#pragma once
// The battle space: the arena rectangle and its clamps, the mapping of world
// points to the screen (scroll, zoom, rotation), sprite priority by depth, and
// the stage task that shows the arena's picture and runs the camera.
#include "anim.h"
#include "gba/types.h"
#include "taskpool.h"

struct ObjTiles;

enum BattleEdge : u8 {
    BATTLE_EDGE_NONE = 0,
    BATTLE_EDGE_LEFT = 1,
    BATTLE_EDGE_RIGHT = 2,
    BATTLE_EDGE_TOP = 3,
    BATTLE_EDGE_BOTTOM = 4,
};

// The stage task's work: camera limits (24.8), eased during zooms.
struct BtlMapWork {
    s32 xMin, xMax, yMin, yMax;
};
static_assert(sizeof(BtlMapWork) == 16);

// One sprite animation of an actor: its ROM tables and tile source.
struct AnimDef {
    const AnimGfxEntry* gfxTable;
    const AnimTableEntry* anims;
    const void* tiles;
    u8 animId;
};

// The camera's start, the centre the follow leans to, and the view's centre on screen.
#define BTL_CAMERA_START_X (256 << 8)
#define BTL_CAMERA_START_Y (352 << 8)
#define BTL_FOLLOW_CENTER_Y (324 << 8)
#define BTL_SCREEN_CENTER_X 120
#define BTL_SCREEN_CENTER_Y 80

void SetBattleBounds(s32 xMin, s32 xMax, s32 yMin, s32 yMax);
u8 ClampBattlePosition(s32* x, s32* y, s32 radiusX, s32 radiusY);
u8 ApplyBattleBounds(s32* x, s32* y, s32* z, s32* floorZ);
void WorldToScreen(s16* outX, s16* outY, s32 x, s32 y, s32 z);
u16 GetBattleSpritePriorityFlags(s32 y);
void SetBattleZoom(u16 steps, s32 scale, s32 x, s32 y);
void BtlMapSetCameraTarget(s32 x, s32 y);
void BtlMapFollowPosition(s32 x, s32 y, s32 z);
void BtlMapStartShake();
void BtlMapResetShake();
void BtlMapUpdateShake();
s32 BtlMapGetShake();
void AnimChangeWithDef(const AnimDef* defs, AnimState* anim, u16 index, u16 flags, ObjTiles* tiles);

extern const TaskDesc gTaskDescBtlMap;
