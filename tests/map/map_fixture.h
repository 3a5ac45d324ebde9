#pragma once
// Room generator tests: the field cartridge loaded once, a fresh heap, game
// state and room state per test, and hand-made grids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_cart.h"
#include "game_state.h"
#include "gba/types.h"
#include "map/map_floor.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"

// Room 0's links on floor 0 of the generator cartridge: all four sides lead on.
constexpr uint8_t kMapTestLinks[4] = {1, 2, 3, 254};

// Bytes of the loaded cartridge changed for one test and put back after it.
struct RomPatch {
    uint32_t address;
    std::vector<uint8_t> saved;
    RomPatch(uint32_t address, const void* data, size_t size);
    ~RomPatch();
};

// The room record lives in static storage, below 4 GiB, where 32-bit
// pointer fields can reach it.
MapRoomState& MapTestRoomState();

struct MapTest : testing::Test {
    MapRoomState& roomState = MapTestRoomState();
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // An empty grid of cols x rows unset cells with fresh platforms, the
    // world's room definition and the given form.
    void MakeGrid(u16 cols, u16 rows, const MapFormDef& form = {0, 8, 8, 3, 5, 3, 9, 0});
    // Writes cells from text rows: one character a cell, the type's character
    // of the dump ("0"-"9", "-" none, "." unset); upperZ `z` for every cell.
    void PaintGrid(const std::vector<std::string>& rows, s32 z = 0);
    // The types of the grid as such text rows.
    std::vector<std::string> GridTypes() const;
};
