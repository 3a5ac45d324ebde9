#pragma once
// Work records of the gimmick tasks (map_gmk_tasks.cpp, map_gmk_npc.cpp).
#include <cstddef>

#include "anim.h"
#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "map/map_gmk.h"
#include "sprite.h"
#include "taskpool.h"

struct MapGmkWork;
typedef void GmkStateFn(MapGmkWork* w);

// The decoration families, chests and barrels: one record for all, the
// overlay animation used by GP08 and GP09 only.
struct MapGmkWork {
    GbaPtr<MapGmkPlacement> placement;
    FldObj obj;
    Collider collider;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    GbaPtr<const u16> gfx2;  // overlay frame
    AnimState anim2;
    u16 hitSong;
    u16 timer;
    GbaPtr<GmkStateFn> update;  // null: no state any more (the task lives on)
    u8 visible, overlayVisible, stoodOn;
};

struct MapGmkEnmWork;
typedef void MapGmkEnmFn(MapGmkEnmWork* w);

// The rising enemy of a trapped chest and the barrel's enemy.
struct MapGmkEnmWork {
    FldObj obj;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    GbaPtr<MapGmkEnmFn> update;
    u8 flipX;
    s32 targetZ;
    u16 timer;
};

enum MapGmkJumpState : u8 {
    MAP_GMK_JUMP_STATE_WAIT_STEP = 0,
    MAP_GMK_JUMP_STATE_WAIT_JUMP = 1,
    MAP_GMK_JUMP_STATE_LAUNCH = 2,
};

struct MapGmkJumpWork {
    FldObj obj;
    Collider collider;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    u8 state;  // MapGmkJumpState
    u8 angle;
    s32 jumpHeight;
};

struct MapGmkDmyWork {
    GbaPtr<ObjTiles> tiles;
};

struct MapGmkNpcWork;
typedef void MapGmkNpcFn(MapGmkNpcWork* w);

// The save point, the shop keeper and the world-warp point.
struct MapGmkNpcWork {
    GbaPtr<MapGmkPlacement> placement;
    FldObj obj;
    Collider collider;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;
    AnimState anim;
    GbaPtr<const u16> gfx;
    GbaPtr<MapGmkNpcFn> update;
    u8 targeted;
    u8 firstVisit;
    TaskPool tasks;
    TaskPool tasks2;
};

// Out of view: beside the (visible) view, above it, or far below the player.
u8 FldObjIsOutOfView(const FldObj* obj);
