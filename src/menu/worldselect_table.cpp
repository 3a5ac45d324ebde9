// World select's rows as the cartridge holds them: 13 records of the world's
// bit, number and opening events (all fixed), its card picture (palette,
// tiles, frame) and its name strip (the per-language tile table shared by
// every row, and the strip's offset in it).
#include <cstddef>
#include <iterator>

#include "menu/mode_worldselect.h"
#include "gba/memory.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "worldselect_art.h"

namespace {

struct WorldselectRomRow {
    u16 worldBit;
    s16 world, eventId, dorranEventId;
    u32 palette, tiles, gfx, nameTiles;
    u16 nameTilesOffset, pad;
};
static_assert(sizeof(WorldselectRomRow) == 28);
constexpr u32 kLanguages = 5;
constexpr u32 kNameBytes = 24576 + WORLDSELECT_NAME_BUFFER_SIZE;  // the last strip's end

bool WorldRowOk(const RomView& rom, u32 table, u32 row, u32 index) {
    const WorldselectWorldDef& d = WorldselectWorldDefOf(index);
    return rom.Half(row) == d.worldBit && s16(rom.Half(row + 2)) == d.world && s16(rom.Half(row + 4)) == d.eventId &&
           s16(rom.Half(row + 6)) == d.dorranEventId &&
           rom.Word(row + offsetof(WorldselectRomRow, nameTilesOffset)) == d.nameTilesOffset &&
           rom.Word(row + offsetof(WorldselectRomRow, nameTiles)) ==
               rom.Word(table + offsetof(WorldselectRomRow, nameTiles));
}

constexpr RomPointerField kNames[] = {
    {0, 2, 0, kNameBytes, nullptr, 0},  {4, 2, 0, kNameBytes, nullptr, 0},  {8, 2, 0, kNameBytes, nullptr, 0},
    {12, 2, 0, kNameBytes, nullptr, 0}, {16, 2, 0, kNameBytes, nullptr, 0},
};
constexpr RomPointerField kPointers[] = {
    {offsetof(WorldselectRomRow, palette), 2, 0, 32, nullptr, 0},
    {offsetof(WorldselectRomRow, tiles), 2, 0, WORLDSELECT_WORLD_TILES_SIZE, nullptr, 0},
    {offsetof(WorldselectRomRow, gfx), 2, 0, 4, nullptr, 0},
    {offsetof(WorldselectRomRow, nameTiles), 4, 0, 4 * kLanguages, kNames, u32(std::size(kNames))},
};
// Rows 0 and 7 (the first with a second story's event).
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_U32(0, 0x0001u | 1u << 16),
    ROM_ANCHOR_U32(4, 107u | 0xFFFFu << 16),
    ROM_ANCHOR_U32(7 * sizeof(WorldselectRomRow) + 4, 127u | 149u << 16),
    ROM_ANCHOR_U32(offsetof(WorldselectRomRow, nameTilesOffset), 8192),
};

const WorldselectRomRow* FoundRows() { return GBA_PTR(const WorldselectRomRow, RomTableAddr(ROM_TABLE_WORLD_SELECT)); }

}  // namespace

// clang-format off
const RomTableShape gWorldselectTableShape = {
    "world select", sizeof(WorldselectRomRow), WORLDSELECT_WORLD_COUNT, kAnchors, std::size(kAnchors), kPointers,
    std::size(kPointers), WorldRowOk, nullptr, nullptr,
};
// clang-format on

WorldselectArt WorldselectWorldArt(u32 row) {
    if (row >= WORLDSELECT_WORLD_COUNT) row = 0;
    if (const WorldselectRomRow* rows = FoundRows()) return {rows[row].palette, rows[row].tiles, rows[row].gfx};
    return {WORLDSELECT_WORLD_PALETTE(row), WORLDSELECT_WORLD_TILES(row), WORLDSELECT_WORLD_FRAME(row)};
}

u32 WorldselectNameTiles(u32 language) {
    if (language >= kLanguages) language = 0;
    if (const WorldselectRomRow* rows = FoundRows()) return GBA_PTR(const u32, rows[0].nameTiles)[language];
    return WORLDSELECT_NAME_TILES(language);
}
