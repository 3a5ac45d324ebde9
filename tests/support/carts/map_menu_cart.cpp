/*
 * Writes flat-coloured graphics for the pause and save-point menus at the addresses AssetAddr
 * gives. PutMapMenuArt fills the sprite tiles and palettes, then builds sprite frames and stores
 * their addresses in the menus' pointer tables, and ends with the dialog backgrounds. PutFrame
 * places frame records through the shared counter sNext, which has to be set before the first
 * frame. Many table entries share one frame.
 */
#include "map_menu_cart.h"

#include "asset_addresses.h"

namespace {

constexpr uint32_t kFrames = 0x09FA5000u;  // frame records, 0x40 apart
constexpr uint32_t kDialogMap = 0x09FA4000u;
constexpr uint32_t kGroupTiles = 16;

enum Shape { SQUARE = 0, WIDE = 1 };
using Piece = SpritePiece;

uint32_t sNext;

// Takes the next 0x40-byte slot and returns its address for a pointer table. The largest frame
// here is Bar's, with eight pieces.
uint32_t PutFrame(SyntheticCart& cart, std::initializer_list<Piece> pieces) {
    uint32_t at = sNext;
    sNext += 0x40;
    cart.PutSpriteFrame(at, pieces);
    return at;
}

// Eight 32 x 8 pieces run from x -128 to 127 as one unbroken strip. All reuse tile 16, the start
// of group 1, so the strip is in colour 2.
uint32_t Bar(SyntheticCart& cart) {
    return PutFrame(cart, {{-128, 0, WIDE, 1, 16},
                           {-96, 0, WIDE, 1, 16},
                           {-64, 0, WIDE, 1, 16},
                           {-32, 0, WIDE, 1, 16},
                           {0, 0, WIDE, 1, 16},
                           {32, 0, WIDE, 1, 16},
                           {64, 0, WIDE, 1, 16},
                           {96, 0, WIDE, 1, 16}});
}

// Group g starts at tile 16g, so group 3 gives tile 48. The default is a 32 x 16 piece; SQUARE
// with size 2 is 32 x 32 and uses the whole group.
uint32_t Block(SyntheticCart& cart, int group, int shape = WIDE, int size = 2) {
    return PutFrame(cart, {{0, 0, shape, size, group * int(kGroupTiles)}});
}

void PutTable(SyntheticCart& cart, AssetId id, std::initializer_list<uint32_t> frames) {
    uint32_t at = AssetAddr(id);
    for (uint32_t f : frames) {
        cart.Put32(at, f);
        at += 4;
    }
}

void PutBgDialog(SyntheticCart& cart, AssetId tiles, AssetId palette, uint16_t colour) {
    // Skips the 32 bytes of tile 0. Byte 0x11 is two 4-bit pixels of colour 1, the one palette
    // entry set below.
    for (uint32_t i = 0; i < 32; i++) cart.Put8(AssetAddr(tiles) + 32 + i, 0x11);
    cart.Put16(AssetAddr(palette) + 2, colour);
}

}  // namespace

void PutMapMenuArt(SyntheticCart& cart) {
    // Restarting the counter gives each call the same frame addresses.
    sNext = kFrames;
    // Sheet: group g (16 tiles) is filled with colour g + 1.
    uint32_t sheet = AssetAddr(ASSET_MAP_MENU_SPRITE_TILES);
    // Tile 35 is in group 2, so its bytes are 0x33.
    for (uint32_t t = 0; t < 128; t++)
        for (uint32_t b = 0; b < 32; b++) cart.Put8(sheet + t * 32 + b, uint8_t(0x11 * (t / kGroupTiles + 1)));
    for (uint32_t i = 0; i < 9; i++) {
        cart.Put16(AssetAddr(ASSET_MAP_MENU_PALETTES) + 2 * i, kMapMenuPanelColours[i]);
        // The second palette flips the bit worth 8 in red, green and blue: 0x7C00 becomes 0x5D08.
        cart.Put16(AssetAddr(ASSET_MAP_MENU_PALETTES) + 32 + 2 * i, uint16_t(kMapMenuPanelColours[i] ^ 0x2108));
    }
    for (uint32_t d = 0; d < 10; d++)
        for (uint32_t b = 0; b < 32; b++)
            cart.Put8(AssetAddr(ASSET_MAP_MENU_DIGIT_TILES) + d * 32 + b, uint8_t(0x11 * (d % 8 + 1)));

    uint32_t bar = Bar(cart);
    PutTable(cart, ASSET_MAP_MENU_BARS_FRAMES, {bar, bar});
    uint32_t title = Block(cart, kMapMenuTitleGroup);
    PutTable(cart, ASSET_MAP_MENU_TITLE_FRAMES, {title, title, title, title, title});
    PutTable(cart, ASSET_MAP_MENU_CHARA_WIN_FRAMES, {Block(cart, kMapMenuCharaWindowGroup, SQUARE, 2)});
    uint32_t status = Block(cart, kMapMenuStatusGroup);
    // Seven 16 x 8 pieces of two tiles each, four above three, cover tiles 0-13.
    uint32_t digits = PutFrame(cart, {{0, 16, WIDE, 0, 0},
                                      {16, 16, WIDE, 0, 2},
                                      {32, 16, WIDE, 0, 4},
                                      {48, 16, WIDE, 0, 6},
                                      {0, 24, WIDE, 0, 8},
                                      {16, 24, WIDE, 0, 10},
                                      {32, 24, WIDE, 0, 12}});
    uint32_t panel = Block(cart, kMapMenuPanelGroup);
    for (AssetId id : {ASSET_MAP_MENU_KELDAN_STATUS_FRAMES, ASSET_MAP_MENU_DORRAN_STATUS_FRAMES})
        for (uint32_t lang = 0; lang < 5; lang++) {
            uint32_t at = AssetAddr(id) + lang * 16;
            cart.Put32(at, status);
            cart.Put32(at + 4, digits);
            cart.Put32(at + 8, panel);
            cart.Put32(at + 12, panel);
        }
    uint32_t list = Block(cart, kMapMenuListGroup, SQUARE, 2);
    for (uint32_t i = 0; i < 40; i++) cart.Put32(AssetAddr(ASSET_MAP_MENU_COMMANDS_FRAMES) + 4 * i, list);
    // Frame i lies 4i pixels down, from 0 to 24, so its height tells the entries apart.
    for (uint32_t i = 0; i < 7; i++)
        cart.Put32(AssetAddr(ASSET_MAP_MENU_COMMAND_HIGHLIGHT_FRAMES) + 4 * i,
                   PutFrame(cart, {{0, int(i) * 4, WIDE, 1, 7 * int(kGroupTiles)}}));
    uint32_t cursor = Block(cart, 2, SQUARE, 0);
    PutTable(cart, ASSET_MAP_MENU_CURSOR_FRAMES, {cursor, cursor});
    for (uint32_t lang = 0; lang < 5; lang++) {
        uint32_t at = AssetAddr(ASSET_MAP_SAVE_TITLE_FRAMES) + lang * 12;
        cart.Put32(at, title);
        cart.Put32(at + 4, bar);
        cart.Put32(at + 8, bar);
    }
    // The summary window is a frame itself, not a table.
    uint32_t win = AssetAddr(ASSET_SAVE_SLOT_CHARA_WIN_FRAME0);
    cart.PutSpriteFrame(win, {{0, 16, SQUARE, 2, 3 * kGroupTiles}});

    // Dialog backgrounds: tile 1 plain, a window of it in the middle rows.
    PutBgDialog(cart, ASSET_MAP_MENU_CONFIRM_TILES, ASSET_MAP_MENU_CONFIRM_PALETTE, 0x6318);
    PutBgDialog(cart, ASSET_MAP_SAVE_DIALOG_TILES, ASSET_MAP_SAVE_DIALOG_PALETTE, 0x5294);
    // The window is 24 x 8 tiles: columns 4-27, rows 7-14.
    for (uint32_t y = 7; y < 15; y++)
        for (uint32_t x = 4; x < 28; x++) {
            cart.Put16(AssetAddr(ASSET_MAP_MENU_CONFIRM_MAP) + 2 * (y * 32 + x), 0xF001);  // palette 15
            cart.Put16(kDialogMap + 2 * (y * 32 + x), 0xB001);                             // palette 11
        }
    for (uint32_t s = 0; s < 4; s++) cart.Put32(AssetAddr(ASSET_MAP_SAVE_DIALOG_MAPS) + 4 * s, kDialogMap);
}
