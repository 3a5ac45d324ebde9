#pragma once
// Cartridge assets that the game knows by name but whose address the game
// program does not carry. One table for all of them.
//
// PLACEHOLDER DATA: rows marked `placeholder` hold an address chosen for
// synthetic cartridges, not the dump's own; a complete data set replaces the
// value without touching the code that reads it. Subsystems add their rows in
// their own section, keeping the enumeration and the table in the same order.
#include <cstddef>
#include <cstdint>

enum AssetId : uint16_t {
    // Sound
    ASSET_SONG_TABLE,

    // Developer modes
    ASSET_DEBUG_FONT_PALETTE,
    ASSET_DEBUG_FONT_8PX,
    ASSET_DEBUG_FONT_10PX,
    ASSET_DEBUG_FONT2_BANK0,
    ASSET_DEBUG_FONT2_BANK1,
    ASSET_PRINT_FONT_TILES,
    ASSET_PRINT_FONT_MAP,
    ASSET_PRINT_FONT_PALETTE,
    ASSET_DEBUG_MENU_BG_TILES,
    ASSET_DEBUG_MENU_BG_MAP,
    ASSET_DEBUG_MENU_BG_PALETTE,
    ASSET_DEBUG_CURSOR_TILES,
    ASSET_DEBUG_CURSOR_PALETTE,
    ASSET_DEBUG_CURSOR_ANIMS,
    ASSET_DEBUG_CURSOR_GFX,
    ASSET_DUMMY_BG_TILES,
    ASSET_DUMMY_BG_MAP,
    ASSET_DUMMY_BG_PALETTE,
    ASSET_MAPCHK_WORLD_NAMES,

    ASSET_COUNT
};

struct AssetAddress {
    AssetId id;
    const char* name;
    uint32_t addr;
    bool placeholder;
};

inline constexpr AssetAddress gAssetAddresses[] = {
    // Sound
    {ASSET_SONG_TABLE, "gSongTable", 0x08F00000u, true},

    // Developer modes (fonts: 32 bytes a glyph; the 10-pixel font's rows 8-9
    // lie 1024 bytes on; the print font is one tile per character code)
    {ASSET_DEBUG_FONT_PALETTE, "gDebugFontPalette", 0x09F00000u, true},
    {ASSET_DEBUG_FONT_8PX, "gDebugFont8", 0x09F00100u, true},
    {ASSET_DEBUG_FONT_10PX, "gDebugFont10", 0x09F04100u, true},
    {ASSET_DEBUG_FONT2_BANK0, "gDebugFont2Banks[0]", 0x09F10000u, true},
    {ASSET_DEBUG_FONT2_BANK1, "gDebugFont2Banks[1]", 0x09F18000u, true},
    {ASSET_PRINT_FONT_TILES, "gPrintFontTiles", 0x09F20000u, true},
    {ASSET_PRINT_FONT_MAP, "gPrintFontMap", 0x09F21C00u, true},
    {ASSET_PRINT_FONT_PALETTE, "gPrintFontPalette", 0x09F22400u, true},
    {ASSET_DEBUG_MENU_BG_TILES, "gDebugMenuBgTiles", 0x09F22500u, true},
    {ASSET_DEBUG_MENU_BG_MAP, "gDebugMenuBgMap", 0x09F2A500u, true},
    {ASSET_DEBUG_MENU_BG_PALETTE, "gDebugMenuBgPalette", 0x09F2AD00u, true},
    {ASSET_DEBUG_CURSOR_TILES, "gDebugCursorTiles", 0x09F2AF00u, true},
    {ASSET_DEBUG_CURSOR_PALETTE, "gDebugCursorPalette", 0x09F2B000u, true},
    {ASSET_DEBUG_CURSOR_ANIMS, "gDebugCursorAnims", 0x09F2B020u, true},
    {ASSET_DEBUG_CURSOR_GFX, "gDebugCursorGfx", 0x09F2B040u, true},
    {ASSET_DUMMY_BG_TILES, "gDummyBgTiles", 0x09F2B100u, true},
    {ASSET_DUMMY_BG_MAP, "gDummyBgMap", 0x09F33100u, true},
    {ASSET_DUMMY_BG_PALETTE, "gDummyBgPalette", 0x09F33900u, true},
    {ASSET_MAPCHK_WORLD_NAMES, "gMapChkWorldNames", 0x09F33B00u, true},
};

static_assert(sizeof(gAssetAddresses) / sizeof(gAssetAddresses[0]) == ASSET_COUNT, "one row per asset");

constexpr bool AssetTableInOrder() {
    for (size_t i = 0; i < ASSET_COUNT; i++)
        if (gAssetAddresses[i].id != i) return false;
    return true;
}
static_assert(AssetTableInOrder(), "rows in enumeration order");

constexpr uint32_t AssetAddr(AssetId id) { return gAssetAddresses[id].addr; }
