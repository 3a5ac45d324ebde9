// The worlds' room definitions as the cartridge holds them: 14 record
// addresses, world 13 sharing world 0's record, each record 60 bytes of
// graphics addresses and sizes, decor and animation lists, both stories'
// step lists and the field song.
#include <iterator>

#include "gba/memory.h"
#include "map/map_grid.h"
#include "rom_table.h"
#include "rom_tables.h"

namespace {

constexpr u32 kLastWorld = MAP_WORLD_COUNT - 1;
constexpr u32 kMaxPalette = 512;  // the background palette's bytes

// The sizes a record gives: a palette of whole 16-colour banks, whole tiles,
// each inside the cartridge behind its address.
bool RoomRowOk(const RomView& rom, u32, u32 row, u32) {
    const u32 def = rom.Word(row);
    const u32 palette = rom.Word(def), paletteSize = rom.Half(def + 4);
    if (paletteSize == 0 || paletteSize % 32 || paletteSize > kMaxPalette || !rom.Holds(palette, paletteSize))
        return false;
    for (u32 at : {8u, 16u}) {
        const u32 tiles = rom.Word(def + at), size = rom.Half(def + at + 4);
        if (size == 0 || size % 32 || !rom.Holds(tiles, size)) return false;
    }
    return true;
}

// World 13 plays in world 0's rooms; the thirteen others each have their own.
bool RoomWordsOk(const RomView& rom, u32 table) { return rom.Word(table) == rom.Word(table + 4 * kLastWorld); }

bool RoomTableOk(const RomView& rom, u32 table) {
    for (u32 a = 0; a < kLastWorld; a++)
        for (u32 b = a + 1; b < kLastWorld; b++)
            if (rom.Word(table + 4 * a) == rom.Word(table + 4 * b)) return false;
    return true;
}

// The record's addresses: graphics and piece sheets always, the decor,
// animation and step lists when the world has them.
constexpr RomPointerField kRecordPointers[] = {
    {0, 2, 0, 32, nullptr, 0}, {8, 4, 0, 32, nullptr, 0}, {16, 4, 0, 32, nullptr, 0}, {24, 2, 0, 2, nullptr, 0},
    {28, 2, 0, 2, nullptr, 0}, {32, 2, 0, 2, nullptr, 0}, {36, 1, 1, 1, nullptr, 0},  {40, 1, 1, 1, nullptr, 0},
    {44, 2, 1, 2, nullptr, 0}, {48, 1, 1, 4, nullptr, 0}, {52, 1, 1, 4, nullptr, 0},
};
constexpr RomPointerField kPointers[] = {
    {0, 4, 0, sizeof(MapRoomDef), kRecordPointers, u32(std::size(kRecordPointers))}};
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_ROM_WORD(0),
    ROM_ANCHOR_ROM_WORD(4 * kLastWorld),
};

}  // namespace

// clang-format off
const RomTableShape gMapRoomDefTableShape = {
    "world rooms", 4, MAP_WORLD_COUNT, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers), RoomRowOk,
    RoomTableOk, nullptr, nullptr, 0, RoomWordsOk,
};
// clang-format on

u32 MapRoomDefAddr(u8 world) {
    if (world >= MAP_WORLD_COUNT) return 0;
    if (const u32 found = RomTableAddr(ROM_TABLE_WORLD_ROOMS)) return GBA_PTR(const u32, found)[world];
    return gMapRoomDefs[world];
}
