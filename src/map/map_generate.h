#pragma once
// The room generator: a room is rebuilt from its seed, its form and its
// floor's world. The order and number of draws is the stored rooms' identity.
#include "gba/types.h"

// Builds the room of the current world into the grid and writes its floor
// rows to the room state. With the resume mark set the kept grid stays as
// it is. 0 when the room was refused (no grid: every cell is outside).
u8 MapGenerateRoom(u16 cols, u16 rows);
void MapFreeRoom();

void MapGenerateLayout();
void MapAddLowerPlatforms(u8 start, u8 end);
u8 MapFindSpanBelowPlatforms(s16* left, s16* right, s16* row, s16* z);
void MapFindLowestEdgeRightward(u8 type, s16* x, s16* y, s16* z, s16 lo, s16 hi);
void MapFindLowestEdgeLeftward(u8 type, s16* x, s16* y, s16* z, s16 lo, s16 hi);
void MapSetPlatform(u8 index, u16 left, u16 right, s16 zRows);
