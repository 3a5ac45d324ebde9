// The generated rooms' gimmick kinds as the cartridge holds them: 67 records
// of 40 bytes {palette, tiles, u16 tiles size, frame table, animation table,
// u8 own tiles, u8 spot finder, s16 offsets x y z, u16 radius, height, hit
// song, task}. Every number is the game's (the data layer has them), kinds
// of one palette group share one palette and kinds run by one task share one
// task address. The task addresses belong to the handheld's program: each is
// mapped to our task by the kinds that share it, or the table is refused.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine_data.h"
#include "gba/memory.h"
#include "map/map_gmk.h"
#include "rom_table.h"
#include "rom_tables.h"

namespace {

enum GmkField : u32 {
    GMK_PALETTE = 0,
    GMK_TILES = 4,
    GMK_TILES_SIZE = 8,
    GMK_GFX = 12,
    GMK_ANIMS = 16,
    GMK_OWN_TILES = 20,
    GMK_SPOT = 21,
    GMK_OFFSET_X = 22,
    GMK_OFFSET_Y = 24,
    GMK_OFFSET_Z = 26,
    GMK_RADIUS = 28,
    GMK_HEIGHT = 30,
    GMK_HIT_SONG = 32,
    GMK_DESC = 36,
    GMK_BYTES = 40,
};

bool KindRowOk(const RomView& rom, u32, u32 row, u32 kind) {
    const MapGmkDef& d = gMapGmkDefs[kind];
    const u16 halves[][2] = {
        {GMK_TILES_SIZE, d.tilesSize},  {GMK_OFFSET_X, u16(d.offsetX)}, {GMK_OFFSET_Y, u16(d.offsetY)},
        {GMK_OFFSET_Z, u16(d.offsetZ)}, {GMK_RADIUS, d.radius},         {GMK_HEIGHT, d.height},
        {GMK_HIT_SONG, d.hitSong},
    };
    for (const auto& h : halves)
        if (rom.Half(row + h[0]) != h[1]) return false;
    const u32 desc = rom.Word(row + GMK_DESC);
    return rom.Byte(row + GMK_OWN_TILES) == d.ownTiles && rom.Byte(row + GMK_SPOT) == d.spotFinder &&
           (desc & 0xFE000003u) == 0x08000000u && rom.Holds(rom.Word(row + GMK_TILES), d.tilesSize);
}

// Kinds share a palette exactly when their groups are one, and a task
// address exactly when one task runs them.
bool KindTableOk(const RomView& rom, u32 table) {
    for (u32 i = 0; i < MAP_GMK_KIND_COUNT; i++)
        for (u32 j = i + 1; j < MAP_GMK_KIND_COUNT; j++) {
            const u32 a = table + GMK_BYTES * i, b = table + GMK_BYTES * j;
            const bool samePalette = rom.Word(a + GMK_PALETTE) == rom.Word(b + GMK_PALETTE);
            const bool sameTask = rom.Word(a + GMK_DESC) == rom.Word(b + GMK_DESC);
            if (samePalette != (gMapGmkDefs[i].palette == gMapGmkDefs[j].palette) ||
                sameTask != (gMapGmkDefs[i].desc == gMapGmkDefs[j].desc))
                return false;
        }
    return true;
}

constexpr RomPointerField kPointers[] = {
    {GMK_PALETTE, 2, 0, 32, nullptr, 0},
    {GMK_TILES, 1, 0, 32, nullptr, 0},
    {GMK_GFX, 4, 0, 4, nullptr, 0},
    {GMK_ANIMS, 4, 0, 4, nullptr, 0},
};
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_U16(GMK_TILES_SIZE, 2048),
    ROM_ANCHOR_U16(GMK_RADIUS, 16),
    ROM_ANCHOR_U16(GMK_HEIGHT, 88),
    ROM_ANCHOR_U16(GMK_HIT_SONG, 117),
    ROM_ANCHOR_U16(GMK_BYTES + GMK_TILES_SIZE, 2912),
    ROM_ANCHOR_U16(GMK_BYTES * 4 + GMK_HIT_SONG, 216),
};

MapGmkDef sKinds[MAP_GMK_KIND_COUNT];
u32 sKindsFrom;

u32 Word(u32 at) { return *GBA_PTR(const u32, at); }
u16 Half(u32 at) { return *GBA_PTR(const u16, at); }

// Each kind's art must lie in the cartridge data (its tiles whole); its task
// is the data layer's task of the same group.
bool LoadKinds(u32 table, char* why, u32 whySize) {
    for (u32 k = 0; k < MAP_GMK_KIND_COUNT; k++) {
        const u32 row = table + GMK_BYTES * k;
        const u16 tilesSize = Half(row + GMK_TILES_SIZE);
        if (!IsGameDataRange(GBA_PTR(const u8, Word(row + GMK_TILES)), tilesSize)) {
            snprintf(why, whySize, "kind %u's tiles (0x%08X) are not cartridge data", k, Word(row + GMK_TILES));
            return false;
        }
    }
    for (u32 k = 0; k < MAP_GMK_KIND_COUNT; k++) {
        const u32 row = table + GMK_BYTES * k;
        MapGmkDef d = gMapGmkDefs[k];
        d.palette = Word(row + GMK_PALETTE);
        d.tiles = Word(row + GMK_TILES);
        d.gfxTable = Word(row + GMK_GFX);
        d.anims = Word(row + GMK_ANIMS);
        sKinds[k] = d;
    }
    sKindsFrom = table;
    return true;
}

}  // namespace

// clang-format off
const RomTableShape gMapGmkKindTableShape = {
    "gimmick kinds", GMK_BYTES, MAP_GMK_KIND_COUNT, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers),
    KindRowOk, KindTableOk, LoadKinds,
};
// clang-format on

const MapGmkDef* MapGmkKindDef(u32 kind) {
    if (kind >= MAP_GMK_KIND_COUNT) return nullptr;
    const u32 found = RomTableAddr(ROM_TABLE_GIMMICK_KINDS);
    return found && found == sKindsFrom ? &sKinds[kind] : &gMapGmkDefs[kind];
}

int MapGmkKindOf(const MapGmkDef* def) {
    if (def >= gMapGmkDefs && def < gMapGmkDefs + MAP_GMK_KIND_COUNT) return int(def - gMapGmkDefs);
    if (def >= sKinds && def < sKinds + MAP_GMK_KIND_COUNT) return int(def - sKinds);
    return -1;
}
