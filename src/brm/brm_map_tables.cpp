// The picture-book world's native block tables; the mini-game fills them.
#include "brm/brm_map_tables.h"

GbaPtr<const u16> gBrmBg3MapBlocks[BRM_MAP_BLOCK_COUNT] = {};
GbaPtr<const u16> gBrmBg2MapBlocks[BRM_MAP_BLOCK_COUNT] = {};
GbaPtr<const u16> gBrmBg1MapBlocks[BRM_MAP_BLOCK_COUNT] = {};
