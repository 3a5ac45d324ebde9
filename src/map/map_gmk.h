#pragma once
// Gimmick placements: the lasting record of a room's gimmicks, from which
// their tasks are created again after every interruption.
#include <cstddef>

#include "game_state.h"  // FldPos
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

#define MAP_GMK_PLACEMENT_COUNT 16
#define MAP_GMK_KIND_COUNT 67

enum GmkFlag : u16 {
    GMK_FLAG_DESTROYED = 1,
    GMK_FLAG_USED = 2,
    GMK_FLAG_TOGGLED = 4,
    GMK_FLAG_HAS_ENEMY = 8,
};

// One gimmick kind (program data; cartridge references as addresses).
struct MapGmkDef {
    u32 palette;
    u32 tiles;
    u16 tilesSize;
    u32 gfxTable;
    u32 anims;
    u8 ownTiles;
    u8 spotFinder;
    s16 offsetX, offsetY, offsetZ;
    u16 radius, height;
    u16 hitSong;
    const TaskDesc* desc;
};

struct MapGmkPlacement {
    u16 flags;  // GmkFlag
    FldPos pos;
    GbaPtr<const MapGmkDef> def;
};
static_assert(offsetof(MapGmkPlacement, pos) == 4);
static_assert(sizeof(MapGmkPlacement) == 24);

// The room's placements (EWRAM, 16 records), null while no room holds any.
extern MapGmkPlacement* gMapGmkPlacements;
extern const MapGmkDef gMapGmkDefs[MAP_GMK_KIND_COUNT];
extern const MapGmkDef gMapGmk04Def;  // the save point
extern const MapGmkDef gMapGmk06Def;  // the world warp

extern const TaskDesc gTaskDescMapGmk00;
extern const TaskDesc gTaskDescMapGmk04;
extern const TaskDesc gTaskDescMapGmk06;
extern const TaskDesc gTaskDescMapGmkTutorial;

// Ends the hall gimmicks' tasks (kinds 00, 04 and 06) in the field's pool.
void PortMapReplaceFixedGimmicks();
