// Stand-ins for the floor graph's door queries that the room generator
// calls, until the floor graph lands: the current floor's link table and
// the door flags of plain links (no story doors).
#include "game_state.h"
#include "gba/memory.h"
#include "map/map_floor.h"

#define WEAK __attribute__((weak))

WEAK u8 GetMapRoomLink(u8 room, u8 side) {
    u32 table = (gGameState.flags & GAME_FLAG_DORRAN) ? DORRAN_MAP_FLOOR_DEFS_ADDR : MAP_FLOOR_DEFS_ADDR;
    u8 floor = u8(gGameState.floor);
    if (floor >= GAME_FLOOR_COUNT || room >= MAP_FLOOR_ROOM_COUNT || side > 3) return MAP_ROOM_NONE;
    u32 links = RomRead32(table + 12u * floor + 4);
    if (!IsRomAddress(links + 4u * room + side)) return MAP_ROOM_NONE;
    return *GBA_PTR(const u8, links + 4u * room + side);
}

WEAK u16 GetMapDoorFlags(u8 room, u8 side) {
    u8 t = GetMapRoomLink(room, side);
    if (t == MAP_ROOM_NONE) return 0;
    if (t == MAP_ROOM_EXIT_HALL || t == MAP_ROOM_ENTRANCE_HALL) return DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN;
    if (t >= MAP_FLOOR_ROOM_COUNT) return 0;
    u16 f = gMapFloorState.rooms[t].flags;
    u16 flags = DOOR_FLAG_PRESENT;
    if (f & FLOOR_ROOM_FLAG_CREATED) flags |= DOOR_FLAG_OPEN;
    if (f & (FLOOR_ROOM_FLAG_LOCKED | FLOOR_ROOM_FLAG_EVENT_DONE)) flags |= DOOR_FLAG_SEALED;
    return flags;
}
