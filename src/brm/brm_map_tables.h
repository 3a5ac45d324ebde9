#pragma once
// Native map-block tables of the picture-book world (16 x 9 blocks per layer).
#include "gba/ptr.h"
#include "gba/types.h"

#define BRM_MAP_BLOCK_COUNT 144

extern GbaPtr<const u16> gBrmBg3MapBlocks[BRM_MAP_BLOCK_COUNT];
extern GbaPtr<const u16> gBrmBg2MapBlocks[BRM_MAP_BLOCK_COUNT];
extern GbaPtr<const u16> gBrmBg1MapBlocks[BRM_MAP_BLOCK_COUNT];
