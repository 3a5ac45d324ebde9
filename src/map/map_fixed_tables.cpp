// The fixed halls' native tables. Their contents are filled by the field.
#include "map/map_fixed_tables.h"

// None of these have initialisers, so the cell type arrays read as zero until the field fills
// them. They are left non-const because they are written at run time.
MapBlockPtr gMapFixed0Bg3Blocks[MAP_FIXED_BLOCK_COUNT];
MapBlockPtr gMapFixed0Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
MapBlockPtr gMapFixed0Bg1Blocks[MAP_FIXED_BLOCK_COUNT];
u8 gMapFixed0CellTypes[MAP_FIXED_CELL_TYPES_SIZE];
MapBlockPtr gMapFixed1Bg3Blocks[MAP_FIXED_BLOCK_COUNT];
MapBlockPtr gMapFixed1Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
u8 gMapFixed1CellTypes[MAP_FIXED_CELL_TYPES_SIZE];
MapBlockPtr gMapFixed2Bg3Blocks[MAP_FIXED_BLOCK_COUNT];
MapBlockPtr gMapFixed2Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
u8 gMapFixed2CellTypes[MAP_FIXED_CELL_TYPES_SIZE];
MapBlockPtr gMapFixed3Bg3Blocks[MAP_FIXED_BLOCK_COUNT];
MapBlockPtr gMapFixed3Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
u8 gMapFixed3CellTypes[MAP_FIXED_CELL_TYPES_SIZE];
MapBlockPtr gMapFixed4Bg3Blocks[MAP_FIXED_BLOCK_COUNT];
MapBlockPtr gMapFixed4Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
MapBlockPtr gMapFixed4Bg1Blocks[MAP_FIXED_BLOCK_COUNT];
u8 gMapFixed4CellTypes[MAP_FIXED_CELL_TYPES_SIZE];
// This last set has a BG2 table alone, so code that walks the sets by number cannot expect BG3
// blocks or cell types here.
MapBlockPtr gMapFixed5Bg2Blocks[MAP_FIXED_BLOCK_COUNT];
