#pragma once
// Completing a traced grid: floors and wall faces between the outlines,
// surface heights, the rows that hold floor, seams and floor looks. No draws.
#include "gba/types.h"

void MapFillOutlineCells();
void MapComputeCellHeights();
void MapComputeRowBounds();  // into the grid's top and bottom rows
void MapMarkCellEdges();
void MapMarkFloorVariants();
