#pragma once
// Doors of a generated room as objects: striking one runs the room-creation
// sequence (approach, map-card choice, card pose, door opening, walking in),
// which raises FIELD_FLAG_EXIT_ROOM for the field mode; cancelling walks back.
#include <cstddef>

#include "btl/btl_collider.h"  // FldObj
#include "gba/ptr.h"
#include "gba/types.h"
#include "map/map_grid.h"
#include "sprite.h"
#include "taskpool.h"

#define MAP_DOOR_GFX_COUNT 14

// A world's door art (cartridge): palette, then closed and open tile sources
// for sides 0, 3, 2 and 1.
struct MapDoorGfx {
    u32 palette;
    u32 side0Closed, side0Open;
    u32 side3Closed, side3Open;
    u32 side2Closed, side2Open;
    u32 side1Closed, side1Open;
};
static_assert(sizeof(MapDoorGfx) == 36);

enum MapDoorState : u8 {
    MAP_DOOR_STATE_WAIT_HIT = 0,
    MAP_DOOR_STATE_WAIT_CARD = 1,
    MAP_DOOR_STATE_WAIT_OPEN = 2,
    MAP_DOOR_STATE_IDLE = 3,
};

struct MapDoorWork {
    GbaPtr<MapDoor> door;
    FldObj obj;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> sprite;
    u32 closedSrc, openSrc;
    GbaPtr<ObjTiles> tiles2;  // the story door's emblem
    GbaPtr<ObjPalette> palette2;
    GbaPtr<const u16> sprite2;
    u32 openSrc2, closedSrc2;
    u8 update;  // MapDoorState
    u8 visible;
    u8 triggered;
    TaskPool tasks;  // 2: the spark and the room creation
};
static_assert(offsetof(MapDoorWork, obj) == 4);

enum RoomCreateState : u8 {
    ROOM_CREATE_STATE_APPROACH = 0,
    ROOM_CREATE_STATE_SELECT_CARD = 1,
    ROOM_CREATE_STATE_WALK_BACK = 2,
    ROOM_CREATE_STATE_CARD_POSE = 3,
    ROOM_CREATE_STATE_OPEN_DOOR = 4,
    ROOM_CREATE_STATE_WAIT = 5,
    ROOM_CREATE_STATE_ENTER = 6,
    ROOM_CREATE_STATE_IDLE = 7,
};

struct RoomCreateWork {
    s32 x, y, z;     // the player at the start
    s32 x2, y2, z2;  // the door
    s32 frontX, frontY, frontZ;
    u8 angle;  // the door's facing
    u8 playerAngle;
    s16 timer;
    u8 spotLightEnd;
    u8 mapSelectStatus;  // MapSelectStatus, written by the selection
    TaskPool tasks;      // 3: spotlight, selection, effects
    u8 state;            // RoomCreateState
    u16 stateFrames;     // frames spent in the state (trace)
};

struct RomcriEffWork {
    s16 timer;
    u8 angle;
};

struct RomcriEff2Work {
    s16 timer;
    u8 angle;
    u8 frame;
};

extern const TaskDesc gTaskDescMapDoor;
extern const TaskDesc gTaskDescRoomcreate;
extern const TaskDesc gTaskDescRomcriEff;
extern const TaskDesc gTaskDescRomcriEff2;

// The door task for the room's door of `side` (argument: the MapDoor).
Task* CreateMapDoorTask(TaskPool* pool, u8 side);
// Where a door of `side` in cell (cellX, cellY) stands before its ground is
// applied (8.8), and the way it faces.
void MapDoorPlace(u8 side, u16 cellX, u16 cellY, FldPos* pos, u8* angle);
