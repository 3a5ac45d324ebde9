#pragma once
// Cartridge art of the link screens: one row per asset, with its size and,
// for sets by language or player, the distance between their rows.
//
// PLACEHOLDER DATA: the game's own addresses are not known; every row holds
// an address chosen for synthetic cartridges (tests/support/carts/sio_cart.cpp
// writes the art) in 0x09060000-0x090DFFFF, and sizes chosen with them where
// the game gives none. A complete data set replaces the values without
// touching the code that reads them. Frame and animation tables are arrays
// of 32-bit cartridge addresses; their size is 4 bytes per entry.
#include <cstdint>

enum SioArtId : uint16_t {
    // Link battle menu
    SIO_ART_MENU_BG_TILES,
    SIO_ART_MENU_BG_MAP,
    SIO_ART_MENU_BG_PALETTE,
    SIO_ART_MENU_BAR_TILES,
    SIO_ART_MENU_BAR_PALETTE,
    SIO_ART_MENU_BAR_FRAMES,  // panel, top bar, bottom bar
    SIO_ART_MENU_LABEL_TILES,  // by language
    SIO_ART_MENU_LABEL_PALETTE,
    SIO_ART_MENU_FRAMES,  // by language: the labels with cursor 0 and 1
    SIO_ART_MENU_SELECTED_FRAMES,  // by language: the highlight of item 0 and 1
    SIO_ART_MENU_CURSOR_TILES,
    SIO_ART_MENU_CURSOR_PALETTE,
    SIO_ART_MENU_CURSOR_FRAMES,
    SIO_ART_MENU_CURSOR_ANIMS,
    // Connect screen
    SIO_ART_CONNECT_BG_TILES,
    SIO_ART_CONNECT_BG_MAP,
    SIO_ART_CONNECT_BG_PALETTE,
    // Link error screen
    SIO_ART_ERROR_BG_TILES,
    SIO_ART_ERROR_BG_MAP,
    SIO_ART_ERROR_BG_PALETTE,
    SIO_ART_ERROR_WINDOW_PALETTE,
    SIO_ART_ERROR_WINDOW_TILES,
    SIO_ART_ERROR_WINDOW_MAP,
    SIO_ART_ERROR_WINDOW_MAP_FR_ES,  // French and Spanish
    // Option screen
    SIO_ART_OPTION_BG0_TILES,  // character block 0, holds the ready labels
    SIO_ART_OPTION_BG1_TILES,
    SIO_ART_OPTION_BG_PALETTE,  // banks 12 (BG0) and 13 (BG1)
    SIO_ART_OPTION_READY_TILES,  // by player: not-ready label, ready label
    SIO_ART_OPTION_BG0_MAP,  // by language
    SIO_ART_OPTION_BG1_MAP,  // by language
    SIO_ART_OPTION_OBJ_TILES,
    SIO_ART_OPTION_OBJ_PALETTE,
    SIO_ART_OPTION_GAUGE_PALETTE,  // entries 1-5 the lower side (5 nearest the centre), 6-10 the upper
    SIO_ART_OPTION_GAUGE_HIGHLIGHT_PALETTE,
    SIO_ART_OPTION_DIGIT_TILES,  // ten 8x8 digits
    SIO_ART_OPTION_OBJ_FRAMES,  // see SioOptionFrame
    SIO_ART_OPTION_MENU_FRAME,  // one frame over the menu tiles
    SIO_ART_OPTION_MENU_TILES,  // by language
    SIO_ART_OPTION_CHARA_IDLE_TILES,  // by player
    SIO_ART_OPTION_CHARA_READY_TILES,  // by player
    SIO_ART_OPTION_CHARA_PALETTE,  // by player
    SIO_ART_OPTION_CHARA_FRAMES,  // by player
    SIO_ART_OPTION_CHARA_ANIMS,  // by player: idle, ready
    // Result screen
    SIO_ART_CARDGET_BG_TILES,  // three steps of 8 KiB
    SIO_ART_CARDGET_BG_PALETTE,
    SIO_ART_CARDGET_1P_WIN_MAP,
    SIO_ART_CARDGET_2P_WIN_MAP,
    SIO_ART_CARDGET_BG1_MAP,  // by language, then the default map
    SIO_ART_CARDGET_CHARA_TILES,  // by player
    SIO_ART_CARDGET_CHARA_PALETTE,  // by player
    SIO_ART_CARDGET_CHARA_FRAMES,  // by player: winner pose, loser pose
    SIO_ART_CARDGET_LABEL_PALETTE,
    SIO_ART_CARDGET_LABEL_FRAMES,  // winner label, loser label
    SIO_ART_CARDGET_LABEL_TILES,  // by language

    SIO_ART_COUNT
};

// Entries of the option screen's frame table.
enum SioOptionFrame : uint8_t {
    SIO_OPTION_FRAME_LEFT_ARROW,
    SIO_OPTION_FRAME_RIGHT_ARROW,
    SIO_OPTION_FRAME_CURSOR,
    SIO_OPTION_FRAME_MESSAGE_WINDOW,
    SIO_OPTION_FRAME_GAUGE,
    SIO_OPTION_FRAME_MARKER,
    SIO_OPTION_FRAME_STATS,  // over a panel's own 14 digit tiles: level 2, HP 3 (of 4), wins 4, losses 4
    SIO_OPTION_FRAME_COUNT
};

struct SioArtRow {
    SioArtId id;
    const char* name;
    uint32_t addr;
    uint32_t size;    // bytes of one row
    uint32_t stride;  // between rows of a set, 0 for one
    uint8_t rows;
};

#define SIO_ART_AT(slot, offset) (0x090A0000u + 0x1000u * (slot) + (offset))

inline constexpr SioArtRow gSioArtRows[] = {
    {SIO_ART_MENU_BG_TILES, "gSioBattleBgTiles", SIO_ART_AT(0, 0), 8192, 0, 1},
    {SIO_ART_MENU_BG_MAP, "gSioBattleBgMap", SIO_ART_AT(2, 0), 2048, 0, 1},
    {SIO_ART_MENU_BG_PALETTE, "gSioBattleBgPalette", SIO_ART_AT(2, 0x800), 32, 0, 1},
    {SIO_ART_MENU_BAR_TILES, "gSioBattleBarTiles", SIO_ART_AT(3, 0), 2048, 0, 1},
    {SIO_ART_MENU_BAR_PALETTE, "gSioBattleBarPalette", SIO_ART_AT(3, 0x800), 32, 0, 1},
    {SIO_ART_MENU_BAR_FRAMES, "gSioBattleBarFrames", SIO_ART_AT(3, 0xC00), 12, 0, 1},
    {SIO_ART_MENU_LABEL_TILES, "gSioBattleMenuTiles", SIO_ART_AT(4, 0), 2048, 0x800, 5},
    {SIO_ART_MENU_LABEL_PALETTE, "gSioBattleMenuPalette", SIO_ART_AT(6, 0xC00), 32, 0, 1},
    {SIO_ART_MENU_FRAMES, "gSioBattleMenuFrames", SIO_ART_AT(7, 0), 8, 0x100, 5},
    {SIO_ART_MENU_SELECTED_FRAMES, "gSioBattleMenuSelectedFrames", SIO_ART_AT(7, 0x800), 8, 0x100, 5},
    {SIO_ART_MENU_CURSOR_TILES, "gSioBattleCursorTiles", SIO_ART_AT(8, 0), 512, 0, 1},
    {SIO_ART_MENU_CURSOR_PALETTE, "gSioBattleCursorPalette", SIO_ART_AT(8, 0x400), 32, 0, 1},
    {SIO_ART_MENU_CURSOR_FRAMES, "gSioBattleCursorFrames", SIO_ART_AT(8, 0x600), 8, 0, 1},
    {SIO_ART_MENU_CURSOR_ANIMS, "gSioBattleCursorAnims", SIO_ART_AT(8, 0x800), 4, 0, 1},
    {SIO_ART_CONNECT_BG_TILES, "gSioBtlConnectBgTiles", SIO_ART_AT(9, 0), 8192, 0, 1},
    {SIO_ART_CONNECT_BG_MAP, "gSioBtlConnectBgMap", SIO_ART_AT(11, 0), 2048, 0, 1},
    {SIO_ART_CONNECT_BG_PALETTE, "gSioBtlConnectBgPalette", SIO_ART_AT(11, 0x800), 32, 0, 1},
    {SIO_ART_ERROR_BG_TILES, "gSioErrorBgTiles", SIO_ART_AT(12, 0), 8192, 0, 1},
    {SIO_ART_ERROR_BG_MAP, "gSioErrorBgMap", SIO_ART_AT(14, 0), 2048, 0, 1},
    {SIO_ART_ERROR_BG_PALETTE, "gSioErrorBgPalette", SIO_ART_AT(14, 0x800), 32, 0, 1},
    {SIO_ART_ERROR_WINDOW_PALETTE, "gSioErrorWindowPalette", SIO_ART_AT(14, 0xA00), 32, 0, 1},
    {SIO_ART_ERROR_WINDOW_TILES, "gSioErrorWindowTiles", SIO_ART_AT(15, 0), 2048, 0, 1},
    {SIO_ART_ERROR_WINDOW_MAP, "gSioErrorWindowMap", SIO_ART_AT(16, 0), 2048, 0, 1},
    {SIO_ART_ERROR_WINDOW_MAP_FR_ES, "gSioErrorWindowMapFrEs", SIO_ART_AT(16, 0x800), 2048, 0, 1},
    {SIO_ART_OPTION_BG0_TILES, "gSioBtlOptionBg0Tiles", SIO_ART_AT(17, 0), 4096, 0, 1},
    {SIO_ART_OPTION_BG1_TILES, "gSioBtlOptionBg1Tiles", SIO_ART_AT(18, 0), 8192, 0, 1},
    {SIO_ART_OPTION_BG_PALETTE, "gSioBtlOptionBgPalette", SIO_ART_AT(20, 0), 64, 0, 1},
    {SIO_ART_OPTION_READY_TILES, "gSioBtlOptionReadyTiles", SIO_ART_AT(20, 0x800), 0x800, 0, 1},
    {SIO_ART_OPTION_BG0_MAP, "gSioBtlOptionBg0Map", SIO_ART_AT(21, 0), 2048, 0x800, 5},
    {SIO_ART_OPTION_BG1_MAP, "gSioBtlOptionBg1Map", SIO_ART_AT(24, 0), 2048, 0x800, 5},
    {SIO_ART_OPTION_OBJ_TILES, "gSioBtlOptionObjTiles", SIO_ART_AT(27, 0), 4096, 0, 1},
    {SIO_ART_OPTION_OBJ_PALETTE, "gSioBtlOptionObjPalette", SIO_ART_AT(28, 0), 32, 0, 1},
    {SIO_ART_OPTION_GAUGE_PALETTE, "gSioBtlOptionGaugePalette", SIO_ART_AT(28, 0x40), 32, 0, 1},
    {SIO_ART_OPTION_GAUGE_HIGHLIGHT_PALETTE, "gSioBtlOptionGaugeHighlightPalette", SIO_ART_AT(28, 0x80), 32, 0, 1},
    {SIO_ART_OPTION_DIGIT_TILES, "gSioBtlOptionDigitTiles", SIO_ART_AT(28, 0x100), 320, 0, 1},
    {SIO_ART_OPTION_OBJ_FRAMES, "gSioBtlOptionObjFrames", SIO_ART_AT(28, 0x400), 4 * SIO_OPTION_FRAME_COUNT, 0, 1},
    {SIO_ART_OPTION_MENU_FRAME, "gSioBtlOptionMenuFrame", SIO_ART_AT(28, 0x800), 4, 0, 1},
    {SIO_ART_OPTION_MENU_TILES, "gSioBtlOptionMenuTiles", SIO_ART_AT(29, 0), 1024, 0x400, 5},
    {SIO_ART_OPTION_CHARA_IDLE_TILES, "gSioBtlOptionCharaTiles", SIO_ART_AT(31, 0), 2048, 0x800, 2},
    {SIO_ART_OPTION_CHARA_READY_TILES, "gSioBtlOptionCharaReadyTiles", SIO_ART_AT(32, 0), 2048, 0x800, 2},
    {SIO_ART_OPTION_CHARA_PALETTE, "gSioBtlOptionCharaPalette", SIO_ART_AT(33, 0), 32, 0x20, 2},
    {SIO_ART_OPTION_CHARA_FRAMES, "gSioBtlOptionCharaFrames", SIO_ART_AT(33, 0x100), 8, 0x200, 2},
    {SIO_ART_OPTION_CHARA_ANIMS, "gSioBtlOptionCharaAnims", SIO_ART_AT(33, 0x800), 8, 0x200, 2},
    {SIO_ART_CARDGET_BG_TILES, "gSioBtlCardgetBgTiles", SIO_ART_AT(34, 0), 0x6000, 0, 1},
    {SIO_ART_CARDGET_BG_PALETTE, "gSioBtlCardgetBgPalette", SIO_ART_AT(40, 0), 512, 0, 1},
    {SIO_ART_CARDGET_1P_WIN_MAP, "gSioBtlCardget1PWinMap", SIO_ART_AT(41, 0), 2048, 0, 1},
    {SIO_ART_CARDGET_2P_WIN_MAP, "gSioBtlCardget2PWinMap", SIO_ART_AT(41, 0x800), 2048, 0, 1},
    {SIO_ART_CARDGET_BG1_MAP, "gSioBtlCardgetBg1Map", SIO_ART_AT(42, 0), 2048, 0x800, 6},
    {SIO_ART_CARDGET_CHARA_TILES, "gSioBtlCardgetCharaTiles", SIO_ART_AT(45, 0), 2048, 0x800, 2},
    {SIO_ART_CARDGET_CHARA_PALETTE, "gSioBtlCardgetCharaPalette", SIO_ART_AT(46, 0), 32, 0x20, 2},
    {SIO_ART_CARDGET_CHARA_FRAMES, "gSioBtlCardgetCharaFrames", SIO_ART_AT(46, 0x100), 8, 0x200, 2},
    {SIO_ART_CARDGET_LABEL_PALETTE, "gSioBtlCardgetLabelPalette", SIO_ART_AT(46, 0x800), 32, 0, 1},
    {SIO_ART_CARDGET_LABEL_FRAMES, "gSioBtlCardgetLabelFrames", SIO_ART_AT(46, 0xC00), 8, 0, 1},
    {SIO_ART_CARDGET_LABEL_TILES, "gSioBtlCardgetLabelTiles", SIO_ART_AT(47, 0), 2048, 0x800, 5},
};
static_assert(sizeof(gSioArtRows) / sizeof(gSioArtRows[0]) == SIO_ART_COUNT, "one row per asset");

constexpr bool SioArtRowsInOrder() {
    for (uint32_t i = 0; i < SIO_ART_COUNT; i++)
        if (gSioArtRows[i].id != i) return false;
    return true;
}
static_assert(SioArtRowsInOrder(), "rows in the order of SioArtId");

// Placeholder rows never overlap one another.
constexpr bool SioArtRowsApart() {
    for (uint32_t i = 0; i < SIO_ART_COUNT; i++)
        for (uint32_t j = 0; j < SIO_ART_COUNT; j++) {
            const SioArtRow &a = gSioArtRows[i], &b = gSioArtRows[j];
            const uint32_t aEnd = a.addr + (a.rows - 1) * a.stride + a.size;
            const uint32_t bEnd = b.addr + (b.rows - 1) * b.stride + b.size;
            if (i != j && a.addr < bEnd && b.addr < aEnd) return false;
        }
    return true;
}
static_assert(SioArtRowsApart(), "placeholder rows overlap");

// The arena worlds' art, by world entry 0-12.
#define SIO_WORLD_TILES(e) (0x09060000u + 0x4000u * (e))
#define SIO_WORLD_MAP(e) (0x09094000u + 0x800u * (e))
#define SIO_WORLD_PALETTE(e) (0x0909A800u + 0x200u * (e))
