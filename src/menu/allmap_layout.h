#pragma once
// The all-map's floor plan: rooms laid out on a grid of 24-pixel steps at 45
// degrees, the view's bounds and scroll, each room's tile shape and palette,
// and the rules that decide which rooms have doors or keys to tell about.
// Side 0 leads up-right (x+1, y-1), 1 down-left, 2 down-right, 3 up-left.
#include "gba/types.h"
#include "map/map_floor.h"

#define ALLMAP_ROOMS MAP_FLOOR_ROOM_COUNT
#define ALLMAP_NO_ROOM 255
#define ALLMAP_START_CELL 32
#define ALLMAP_STEP 24
#define ALLMAP_SHAPE_UNVISITED 0
#define ALLMAP_SHAPE_EVENT 1
#define ALLMAP_SHAPE_EVENT_DONE 17
#define ALLMAP_KEY_CARDS_MAX 4
// Both BG maps: 2 x 4 blocks of 32 x 32 entries.
#define ALLMAP_BG_MAP_ENTRIES 8192

enum AllmapDoorSprite : u8 {
    ALLMAP_DOOR_SPRITE_NONE = 0,
    ALLMAP_DOOR_SPRITE_HALL = 1,
    ALLMAP_DOOR_SPRITE_CLOSED = 2,
};

struct AllmapLayout {
    u32 placed;  // bit per room on the map
    u16 x[ALLMAP_ROOMS], y[ALLMAP_ROOMS];
    u16 minX, maxX, minY, maxY;
    s16 width, height;
    s16 originX, originY;
    s16 scrollX, scrollY;
};

struct AllmapRoomLook {
    u16 shape;          // 0-17
    u8 doorSprites[4];  // AllmapDoorSprite by side
};

// Lays out every room reachable from room 0 (at cell 32, 32) over the floor's
// links; only links to rooms 0-31 are followed.
void AllmapLayoutRooms(AllmapLayout* l);
u8 AllmapRoomPlaced(const AllmapLayout* l, u8 room);
// The room at grid cell (x, y), or ALLMAP_NO_ROOM.
u8 GetAllmapRoomAt(const AllmapLayout* l, s32 x, s32 y);

// Size, origin and the scroll that shows `room` (the start-up form).
void AllmapSetBounds(AllmapLayout* l, u8 room);
// The scroll that shows `room` again after the cursor moved.
void AllmapCenterOnRoom(AllmapLayout* l, u8 room);

// The room the map starts on: the current room, or room 0 in a hall.
u8 GetAllmapStartRoom();

u8 AllmapDoorExists(u8 room, u8 side);
u8 AllmapDoorIsOpen(u8 room, u8 side);
u8 AllmapDoorLeadsToHall(u8 room, u8 side);
u16 TestAllmapRoomFlag(u8 room, u16 flag);
u16 GetAllmapRoomPaletteOffset(u8 room);
AllmapRoomLook GetAllmapRoomLook(u8 room);
// The palette bits (12-15) of a room's tile entries.
u16 GetAllmapRoomTilePalette(const AllmapLayout* l, u8 room, u16 shape, u8 selected);
// Writes a room's 4 x 4 tile block into BG0's map (odd x) or BG1's (even x).
void AllmapDrawRoomTiles(const AllmapLayout* l, u16* bg0Map, u16* bg1Map, u8 room, u8 selected);

// The cell one direction key moves to from (x, y); 0 when the keys are not
// exactly one direction.
u8 GetAllmapInputCell(u16 keys, s32 x, s32 y, s32* outX, s32* outY);

// The door and key panel's rules (neighbour N, its side s facing the room).
u8 AllmapDoorHasCardInfo(u8 neighbour, u8 side);
u8 AllmapDoorHasKeyInfo(u8 neighbour, u8 side);
u8 AllmapHasDoorInfo(const AllmapLayout* l, s32 x, s32 y);
// The neighbour of cell (x, y) in panel direction j (0-3) and the side it faces back with.
u8 GetAllmapNeighbour(const AllmapLayout* l, s32 x, s32 y, u8 j, u8* side);
// x (8.8) of key card `index` of a row of `count` (1-4).
s32 GetAllmapKeyCardX(u8 count, u8 index);
// The key-value digit set's face for a stored card value: 9 blank (0), 0-8 digits 1-9.
u8 GetAllmapDoorCardFace(s32 storedValue);
