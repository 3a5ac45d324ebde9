/*
 * Declares the per-hall storage that lets the field's loader and its readers share one set of
 * arrays. Halls 0 to 4 pair block-pointer tables, one per background, with a byte array of cell
 * types; BG1 tables exist for halls 0 and 4.
 */
#pragma once
// Native map-block and cell-type tables of the fixed halls. The cartridge's
// hall records point at them after relocation.
#include "gba/ptr.h"
#include "gba/types.h"

// Declarations and definitions both take their length from these two sizes, so whatever fills or
// indexes the tables must change with them.
#define MAP_FIXED_BLOCK_COUNT 12
#define MAP_FIXED_CELL_TYPES_SIZE 1536

// An entry is a pointer to 16-bit map data, not the data itself.
typedef GbaPtr<const u16> MapBlockPtr;

extern MapBlockPtr gMapFixed0Bg3Blocks[MAP_FIXED_BLOCK_COUNT];
extern MapBlockPtr gMapFixed0Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
extern MapBlockPtr gMapFixed0Bg1Blocks[MAP_FIXED_BLOCK_COUNT];
extern u8 gMapFixed0CellTypes[MAP_FIXED_CELL_TYPES_SIZE];
extern MapBlockPtr gMapFixed1Bg3Blocks[MAP_FIXED_BLOCK_COUNT];
extern MapBlockPtr gMapFixed1Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
extern u8 gMapFixed1CellTypes[MAP_FIXED_CELL_TYPES_SIZE];
extern MapBlockPtr gMapFixed2Bg3Blocks[MAP_FIXED_BLOCK_COUNT];
extern MapBlockPtr gMapFixed2Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
extern u8 gMapFixed2CellTypes[MAP_FIXED_CELL_TYPES_SIZE];
extern MapBlockPtr gMapFixed3Bg3Blocks[MAP_FIXED_BLOCK_COUNT];
extern MapBlockPtr gMapFixed3Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
extern u8 gMapFixed3CellTypes[MAP_FIXED_CELL_TYPES_SIZE];
extern MapBlockPtr gMapFixed4Bg3Blocks[MAP_FIXED_BLOCK_COUNT];
extern MapBlockPtr gMapFixed4Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
extern MapBlockPtr gMapFixed4Bg1Blocks[MAP_FIXED_BLOCK_COUNT];
extern u8 gMapFixed4CellTypes[MAP_FIXED_CELL_TYPES_SIZE];
extern MapBlockPtr gMapFixed5Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
