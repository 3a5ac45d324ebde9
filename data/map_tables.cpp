// Field tables the cartridge does not hold.
#include "map_tables.h"

// Rows 0-9: 8 x 8 pixel masks, one byte a pixel row, bit 7 leftmost.
// Rows 10-15: the cell types' mask tables, 8 indices into rows 0-9 for the
// cell's 4 x 2 tiles (upper tile row first).
const u8 gCellMasks[16][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {255, 255, 255, 255, 255, 255, 255, 255},
    {0, 0, 0, 0, 1, 7, 31, 127},
    {1, 7, 31, 127, 255, 255, 255, 255},
    {128, 224, 248, 254, 255, 255, 255, 255},
    {0, 0, 0, 0, 128, 224, 248, 254},
    {255, 255, 255, 255, 254, 248, 224, 128},
    {254, 248, 224, 128, 0, 0, 0, 0},
    {127, 31, 7, 1, 0, 0, 0, 0},
    {255, 255, 255, 255, 127, 31, 7, 1},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 1, 1, 1},
    {0, 0, 2, 3, 2, 3, 1, 1},
    {4, 5, 0, 0, 1, 1, 4, 5},
    {1, 1, 6, 7, 6, 7, 0, 0},
    {8, 9, 1, 1, 0, 0, 8, 9},
};

const u8 gDorranRoomTypes[MAP_DORRAN_ROOM_TYPE_COUNT] = {1, 2, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18};

// PLACEHOLDER DATA: the cartridge addresses of the worlds' room definitions
// and of the room codes are not known yet; these rows are chosen in an
// unused stretch of the cartridge. World 13 shares world 0's record.
#define MAP_ROOM_DEF_PLACEHOLDER(w) (0x09BF0000u + 0x40u * (w))
const u32 gMapRoomDefs[14] = {
    MAP_ROOM_DEF_PLACEHOLDER(0),  MAP_ROOM_DEF_PLACEHOLDER(1),  MAP_ROOM_DEF_PLACEHOLDER(2),
    MAP_ROOM_DEF_PLACEHOLDER(3),  MAP_ROOM_DEF_PLACEHOLDER(4),  MAP_ROOM_DEF_PLACEHOLDER(5),
    MAP_ROOM_DEF_PLACEHOLDER(6),  MAP_ROOM_DEF_PLACEHOLDER(7),  MAP_ROOM_DEF_PLACEHOLDER(8),
    MAP_ROOM_DEF_PLACEHOLDER(9),  MAP_ROOM_DEF_PLACEHOLDER(10), MAP_ROOM_DEF_PLACEHOLDER(11),
    MAP_ROOM_DEF_PLACEHOLDER(12), MAP_ROOM_DEF_PLACEHOLDER(0),
};
const u32 gMapRoomCodesAddr = 0x09BF1000u;  // placeholder
