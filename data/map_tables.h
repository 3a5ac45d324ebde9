#pragma once
// Field tables the cartridge does not hold: the wall masks, the second
// story's random room types and the addresses of the room tables.
#include "gba/types.h"

#define MAP_DORRAN_ROOM_TYPE_COUNT 13
#define MAP_ROOM_CODE_COUNT 26  // one 4-byte code per map-card kind 0-25

extern const u8 gCellMasks[16][8];
extern const u8 gDorranRoomTypes[MAP_DORRAN_ROOM_TYPE_COUNT];
extern const u32 gMapRoomDefs[14];
extern const u32 gMapRoomCodesAddr;
