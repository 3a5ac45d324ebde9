#pragma once
// Art of the halls' characters and the floor banner, and the floors' names.
//
// PLACEHOLDER DATA: none of this art has a known cartridge address. Each
// sprite family gets one slot (frames table +0, animation table +0x100, tiles
// +0x200, 32-byte palette +0x700); the floor names are placeholder texts. A
// complete data set replaces the addresses and rows without touching the code.
#include "msg/text.h"

#define MAP_HALL_ART_BASE 0x09ED8000u
#define MAP_HALL_ART_STRIDE 0x800u
#define MAP_HALL_ART_FRAMES(slot) (MAP_HALL_ART_BASE + MAP_HALL_ART_STRIDE * (slot))
#define MAP_HALL_ART_ANIMS(slot) (MAP_HALL_ART_FRAMES(slot) + 0x100u)
#define MAP_HALL_ART_TILES(slot) (MAP_HALL_ART_FRAMES(slot) + 0x200u)
#define MAP_HALL_ART_PALETTE(slot) (MAP_HALL_ART_FRAMES(slot) + 0x700u)
#define MAP_HALL_ART_TILE_BYTES 0x400u

// Family slots. The characters' animations: 0 idle; the replica's 1 its idle
// set's second animation and 2 its scene before event 59.
enum MapHallArtSlot : u8 {
    MAP_HALL_ART_QUILLAN = 0,    // the duck mage
    MAP_HALL_ART_TUMBREL = 1,    // the knight
    MAP_HALL_ART_CORVIN = 2,     // the king
    MAP_HALL_ART_ELOWEN = 3,     // the girl
    MAP_HALL_ART_MIRDORRAN = 4,  // the replica
    // slot 5 is free: the tutorial's barrel is the room gimmicks' barrel
    MAP_HALL_ART_SLOT_COUNT = 6,
};
#define MAP_HALL_ART_SCRATCH MAP_HALL_ART_FRAMES(MAP_HALL_ART_SLOT_COUNT)  // test cartridges' frames

// The floor banner: its bar tiles (2048 bytes), palette and frames table.
#define MAP_NAME_BAR_TILES 0x09EDC000u
#define MAP_NAME_BAR_TILE_BYTES 2048u
#define MAP_FLOOR_NAME_PALETTE 0x09EDC800u
#define MAP_NAME_BAR_FRAMES 0x09EDC820u
// The room-name banner's own palette (32 bytes); it shares the bar's tiles and frames.
#define MAP_ROOM_NAME_PALETTE 0x09EDC840u

#define MAP_FLOOR_NAME_COUNT 13
#define MAP_BASEMENT_FLOOR_NAME_COUNT 12
extern const LocalizedText gFloorNames[MAP_FLOOR_NAME_COUNT];
extern const LocalizedText gBasementFloorNames[MAP_BASEMENT_FLOOR_NAME_COUNT];
