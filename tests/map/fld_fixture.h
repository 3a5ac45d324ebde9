#pragma once
// Field scene tests: the generator's fixture plus a live scene record, and
// helpers to shape single cells.
#include "map/fld_scene.h"
#include "map_fixture.h"

// The scene record lives in static storage, below 4 GiB, as records that the
// game links by 32-bit pointers (the player's shadow, colliders) point into it.
FieldState& FieldTestState();

struct FieldTest : MapTest {
    FieldState& fieldState = FieldTestState();
    void SetUp() override;
    void TearDown() override;
    // The cell at (x, y) of the grid made by MakeGrid: type, heights, flags.
    MapCell* SetCell(s16 x, s16 y, u8 type, s32 upperZ, s32 lowerZ, u16 flags = 0);
    // A scene point (8.8) inside cell (x, y) where the cell's wall mask bit is
    // `bit`; false when the cell has no such pixel.
    bool PointWithMask(s16 x, s16 y, u8 bit, s32* px, s32* py);
};
