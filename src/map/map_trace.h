#pragma once
// Platform outlines: the back outline (wall bases) and the front outline
// (wall tops) of one platform, traced column by column into the grid.
#include "gba/types.h"

// Edge modes: 0 random slopes, 2 rising then falling, 3 fixed thirds.
#define MAP_EDGE_MODE_RANDOM 0
#define MAP_EDGE_MODE_HALVES 2
#define MAP_EDGE_MODE_THIRDS 3

void MapTracePlatformLeftToRight(u8 index, s16 left, s16 right, s16 startY, u8 edgeMode);
void MapTracePlatformRightToLeft(u8 index, s16 left, s16 right, s16 startY, u8 edgeMode);
void MapTracePlatformOutward(u8 index, s16 left, s16 right, s16 startX, s16 startY, u8 edgeMode);

// The top type of a base type (2 -> 1, 4 -> 3, 6 -> 5), 11 for any other.
u8 GetMatchingBottomEdgeType(u8 type);
s16 MapOutlineNextRowLeftToRight(u8 prev, u8 type, s16 y);
s16 MapOutlineNextRowRightToLeft(u8 prev, u8 type, s16 y);
