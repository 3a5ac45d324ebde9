/*
 * Gives each field test a freshly reset scene record published through gFieldState, and lets tests
 * shape single cells and find a scene point by its wall mask bit.
 */
#include "fld_fixture.h"

#include <cstring>

FieldState& FieldTestState() {
    static FieldState state;
    return state;
}

void FieldTest::SetUp() {
    MapTest::SetUp();
    fieldState = FieldState{};
    gFieldState = &fieldState;
    InitFieldState();
}

void FieldTest::TearDown() {
    gFieldState = nullptr;
    MapTest::TearDown();
}

MapCell* FieldTest::SetCell(s16 x, s16 y, u8 type, s32 upperZ, s32 lowerZ, u16 flags) {
    MapCell* c = MapCellAt(x, y);
    MapCellSetType(c, type, upperZ);
    c->lowerZ = lowerZ;
    c->flags = flags;
    return c;
}

bool FieldTest::PointWithMask(s16 x, s16 y, u8 bit, s32* px, s32* py) {
    const MapCell* c = MapCellAt(x, y);
    for (s32 j = 0; j < 16; j++)
        for (s32 i = 0; i < 32; i++) {
            // Adding 128 aims at the pixel's centre: cell 1, pixel 0 gives x = 8320.
            s32 sx = (x * 32 + i) * 256 + 128, sy = (y * 16 + j) * 256 + 128;
            if (MapCellMaskBitAt(c, sx, sy) == bit) {
                *px = sx;
                *py = sy;
                return true;
            }
        }
    return false;
}
