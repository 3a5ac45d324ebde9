/*
 * Sets up and takes down the state that room tests share. The suite loads one cartridge; each test
 * then gets a fresh heap, cleared game, floor and room state and the same random seed. The room
 * state is a single static object, so SetUp clears it before use, and MakeGrid has to run before
 * cells can be painted or read.
 */
#include "map_fixture.h"

#include "map/map_floor.h"
#include "gba/memory.h"
#include "heap.h"
#include "main.h"
#include "map/map_generate.h"
#include "random.h"

#include <cstring>

RomPatch::RomPatch(uint32_t a, const void* data, size_t size) : address(a), saved(size) {
    // Old bytes are saved before the new ones go in, so overlapping patches must be undone in
    // reverse order.
    memcpy(saved.data(), GBA_PTR(u8, a), size);
    memcpy(GBA_PTR(u8, a), data, size);
}
RomPatch::~RomPatch() { memcpy(GBA_PTR(u8, address), saved.data(), saved.size()); }

void MapTest::SetUpTestSuite() {
    SyntheticCart cart;
    PutFieldCart(cart);
    PutGeneratorFloor(cart, kMapTestLinks);
    cart.LoadIntoRom();
}

MapRoomState& MapTestRoomState() {
    static MapRoomState state;
    return state;
}

void MapTest::SetUp() {
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    gGameState = GameState{};
    gMapFloorState = MapFloorState{};
    gMapFloorState.world = 1;
    gMapChkUseParams = 0;  // the rooms take their forms from the cartridge
    roomState = MapRoomState{};
    gMapRoomState = &roomState;
    SeedRandom(1);
}

void MapTest::TearDown() {
    gGameState.fieldResume = 0;
    MapFreeRoom();
    MapSetGridSize(0, 0);
    MapSetRowBounds(0, 0);
    gMapRoomState = nullptr;
}

void MapTest::MakeGrid(u16 cols, u16 rows, const MapFormDef& form) {
    gMapForm = form;
    ASSERT_TRUE(MapAllocGrid(cols, rows));
    MapSetGridSize(cols, rows);
    MapSetRoomDef(GBA_PTR(const MapRoomDef, gMapRoomDefs[gMapFloorState.world]));
}

void MapTest::PaintGrid(const std::vector<std::string>& rows, s32 z) {
    // A character's index is its cell type: "7" is 7, "-" is 10 and "." is 11.
    static const std::string kChars = "0123456789-.";
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; x < rows[y].size(); x++)
            MapCellSetType(MapCellAt(s16(x), s16(y)), u8(kChars.find(rows[y][x])), z);
}

std::vector<std::string> MapTest::GridTypes() const {
    static const char kChars[] = "0123456789-.";
    std::vector<std::string> out;
    for (s16 y = 0; y < MapGetRows(); y++) {
        std::string row;
        for (s16 x = 0; x < MapGetCols(); x++) row += kChars[MapCellAt(x, y)->type];
        out.push_back(row);
    }
    return out;
}
