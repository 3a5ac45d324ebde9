// The battle space: arena bounds and clamps, world-to-screen mapping, sprite
// priority by depth, zoom and camera targets, and sprite animation changes.
#include "btl/btl_space.h"

#include "btl/btl_work.h"
#include "engine_math.h"
#include "sprite.h"

#define GIMMICK_TARGET_Z (-32 << 8)
#define FOLLOW_CENTER_X (256 << 8)
#define FOLLOW_REACH (48 << 8)

void SetBattleBounds(s32 xMin, s32 xMax, s32 yMin, s32 yMax) {
    BtlWork* w = gBtlWork;
    w->xMin = s16(xMin);
    w->xMax = s16(xMax);
    w->yMin = s16(yMin);
    w->yMax = s16(yMax);
    w->gimmickX = (xMin + xMax) * 128;
    w->gimmickY = (yMin + yMax) * 128;
    w->gimmickZ = GIMMICK_TARGET_Z;
}

// Positive radii widen the arena, negative ones shrink it; an x clamp wins.
u8 ClampBattlePosition(s32* x, s32* y, s32 radiusX, s32 radiusY) {
    const BtlWork* w = gBtlWork;
    s32 rx = s16(radiusX), ry = s16(radiusY);
    u8 edge = BATTLE_EDGE_NONE;
    s32 lo = (w->yMin - ry) << 8, hi = (w->yMax + ry) << 8;
    if (*y < lo) {
        *y = lo;
        edge = BATTLE_EDGE_TOP;
    } else if (*y > hi) {
        *y = hi;
        edge = BATTLE_EDGE_BOTTOM;
    }
    lo = (w->xMin - rx) << 8;
    hi = (w->xMax + rx) << 8;
    if (*x < lo) {
        *x = lo;
        edge = BATTLE_EDGE_LEFT;
    } else if (*x > hi) {
        *x = hi;
        edge = BATTLE_EDGE_RIGHT;
    }
    return edge;
}

u8 ApplyBattleBounds(s32* x, s32* y, s32* z, s32* floorZ) {
    BtlBoundsFunc* bounds = gBtlWork->boundsCallback;
    return bounds ? bounds(x, y, z, floorZ) : 0;
}

void WorldToScreen(s16* outX, s16* outY, s32 x, s32 y, s32 z) {
    const BtlWork* w = gBtlWork;
    s32 sx = s16((x >> 8) - (w->viewX >> 8));
    s32 sy = s16((y >> 8) + (z >> 8) - (w->viewY >> 8));
    if (w->scale != 256) {
        sx = (sx * w->scale) >> 8;
        sy = (sy * w->scale) >> 8;
    }
    if (u8 r = w->rotation) {
        s32 s = gSineTable[r], c = gSineTable[r + 64];
        s32 rx = (sx * c - sy * s) >> 8;
        sy = (sy * c + sx * s) >> 8;
        sx = rx;
    }
    *outX = s16(sx + BTL_SCREEN_CENTER_X);
    *outY = s16(sy + BTL_SCREEN_CENTER_Y);
}

// Bodies behind the boss line draw behind the effect layer. Outside a battle
// (the field prize card shares the battle card's drawing) there is no line:
// the field's own class, as its bodies draw.
u16 GetBattleSpritePriorityFlags(s32 y) {
    const BtlWork* w = gBtlWork;
    if (!w) return 0x800;
    return y < w->bossY + (s32(w->bossPriorityOffset) << 8) ? 0x800 : 0x400;
}

void SetBattleZoom(u16 steps, s32 scale, s32 x, s32 y) {
    BtlWork* w = gBtlWork;
    w->zoomSteps = s16(steps);
    w->zoomScale = scale;
    w->zoomX = x;
    w->zoomY = y;
}

void BtlMapSetCameraTarget(s32 x, s32 y) {
    gBtlWork->x2 = x;
    gBtlWork->y2 = y;
}

// Half way between the point and the centre, but never more than 48 px from the point.
static s32 FollowAxis(s32 v, s32 center) {
    s32 t = (v + center) / 2;
    if (v - t > FOLLOW_REACH)
        t = v - FOLLOW_REACH;
    else if (t - v > FOLLOW_REACH)
        t = v + FOLLOW_REACH;
    return t;
}

void BtlMapFollowPosition(s32 x, s32 y, s32 z) {
    gBtlWork->x2 = FollowAxis(x, FOLLOW_CENTER_X);
    gBtlWork->y2 = FollowAxis(y, BTL_FOLLOW_CENTER_Y) + z;
}

void AnimChangeWithDef(const AnimDef* defs, AnimState* anim, u16 index, u16 flags, ObjTiles* tiles) {
    const AnimDef& d = defs[index];
    AnimChangeWithTables(anim, d.animId, flags, d.anims, d.gfxTable);
    if (tiles) SetObjTileSource(tiles, d.tiles);
}
