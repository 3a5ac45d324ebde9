#include "deck_screen_art.h"

#include <vector>

#include "asset_addresses.h"
#include "box_art.h"
#include "deck_cart.h"
#include "deck_records.h"

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return uint16_t(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

// Digits 0-9, four columns by six rows, bit 3 the left column.
constexpr uint8_t kDigits[10][6] = {
    {0x6, 0x9, 0x9, 0x9, 0x9, 0x6}, {0x2, 0x6, 0x2, 0x2, 0x2, 0x7}, {0x6, 0x9, 0x1, 0x2, 0x4, 0xF},
    {0xE, 0x1, 0x6, 0x1, 0x1, 0xE}, {0x2, 0x6, 0xA, 0xF, 0x2, 0x2}, {0xF, 0x8, 0xE, 0x1, 0x1, 0xE},
    {0x6, 0x8, 0xE, 0x9, 0x9, 0x6}, {0xF, 0x1, 0x2, 0x4, 0x4, 0x4}, {0x6, 0x9, 0x6, 0x9, 0x9, 0x6},
    {0x6, 0x9, 0x9, 0x7, 0x1, 0x6},
};

// A digit cell: the panel index everywhere, the face from column 1 and row 1,
// its shadow one pixel right and down.
std::vector<uint8_t> DigitTile(int digit, int panel, int face, int shadow) {
    int px[8][8];
    for (auto& row : px)
        for (int& p : row) p = panel;
    auto ink = [&](int x, int y) { return y >= 0 && y < 6 && x >= 0 && x < 4 && (kDigits[digit][y] >> (3 - x) & 1); };
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            if (ink(x - 1, y - 1))
                px[y][x] = face;
            else if (ink(x - 2, y - 2))
                px[y][x] = shadow;
        }
    std::vector<uint8_t> t(32);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) t[y * 4 + x / 2] |= uint8_t(px[y][x] << ((x & 1) * 4));
    return t;
}

// Menu tiles: 0 clear, then the backdrop shades and a bordered box piece set.
enum : uint16_t { TILE_BACK_A = 200, TILE_BACK_B };
// Colour indices shared by the menu and panel banks; 12, 13 and 15 are
// the category digits' face, shadow and zero face, 3 the zero's shadow.
enum { INK_FILL = 1, INK_BACK_A = 5, INK_BACK_B = 6, INK_BORDER = 4, INK_FACE = 2, INK_SHADOW = 3 };
enum { BANK_MENU = 0, BANK_PANEL = 8 };  // panels: banks 8-10, one a deck

std::vector<uint8_t> MenuTiles() {
    std::vector<uint8_t> tiles(0x3800, 0);
    PaintBoxTiles(tiles, TILE_BACK_A, {INK_BACK_A, INK_BACK_B, INK_FILL, INK_BORDER});
    return tiles;
}

void Box(std::vector<uint16_t>& m, int x0, int y0, int x1, int y1, int bank) {
    DrawBox(m, TILE_BACK_A, x0, y0, x1, y1, bank);
}

// A counter's cells: `digits` character cells from tile `first`.
void Cells(std::vector<uint16_t>& m, int x, int y, int first, int digits, int bank) {
    for (int i = 0; i < digits; i++) m[size_t(y) * 32 + x + i] = uint16_t((first + i) | bank << 12);
}

void PutMap(SyntheticCart& cart, uint32_t address, const std::vector<uint16_t>& m) {
    cart.PutBytes(address, m.data(), 2 * m.size());
}

// Two 8x8 tiles of one colour: a block of w x h pixels from (x, y) in tile 0,
// the same block `shift` pixels further right in tile 1.
std::vector<uint8_t> BlockTiles(int colour, int x, int y, int w, int h, int shift) {
    std::vector<uint8_t> t(64, 0);
    for (int tile = 0; tile < 2; tile++)
        for (int py = y; py < y + h; py++)
            for (int px = x + shift * tile; px < x + shift * tile + w; px++)
                t[size_t(32 * tile + py * 4 + px / 2)] |= uint8_t(colour << ((px & 1) * 4));
    return t;
}

}  // namespace

void PutDeckScreenArt(SyntheticCart& cart) {
    AddDeckRecords(cart);
    // The pop-ups' box and the menu palette (its colour 1 white, 2 brown).
    PutDeckDialogArt(cart);
    // The hand: a brown block, three pixels further right in its odd frames;
    // the grid's cursor frame the same in white; the button labels a white
    // block.
    const std::vector<uint8_t> hand = BlockTiles(kDeckHandColour, 1, 1, 4, 6, kDeckHandStep);
    cart.PutBytes(AssetAddr(ASSET_HAND_CURSOR_TILES), hand.data(), hand.size());
    const std::vector<uint8_t> cursor = BlockTiles(1, 0, 0, 3, 3, kDeckHandStep);
    cart.PutBytes(AssetAddr(ASSET_DECK_CARD_CURSOR_TILES), cursor.data(), cursor.size());
    const std::vector<uint8_t> label = BlockTiles(1, 0, 2, 8, 4, 0);
    for (uint32_t l = 0; l < 5; l++)
        cart.PutBytes(cart.Get32(AssetAddr(ASSET_DECK_BUTTON_LABEL_TILES_BY_LANGUAGE) + 4 * l), label.data(),
                      label.size());
    cart.PutBytes(AssetAddr(ASSET_DECK_MENU_TILES), MenuTiles().data(), 0x3800);

    // Palettes: the menu in bank 0, a deck panel per bank 8-10, and the shown
    // deck's brighter panel.
    std::vector<uint16_t> pal(15 * 16, 0);
    for (int bank : {int(BANK_MENU), BANK_PANEL + 0, BANK_PANEL + 1, BANK_PANEL + 2}) {
        uint16_t* c = &pal[size_t(bank) * 16];
        c[INK_FILL] = bank == BANK_MENU ? Rgb(32, 48, 64) : Rgb(24, 32, 80);
        c[INK_FACE] = Rgb(248, 248, 248);
        c[INK_SHADOW] = Rgb(16, 16, 24);
        c[INK_BORDER] = Rgb(168, 184, 216);
        c[INK_BACK_A] = Rgb(56, 88, 96);
        c[INK_BACK_B] = Rgb(64, 100, 108);
        c[12] = Rgb(248, 240, 176);
        c[13] = Rgb(40, 32, 16);
        c[15] = Rgb(144, 144, 152);
    }
    cart.PutBytes(AssetAddr(ASSET_DECK_MENU_PALETTES), pal.data(), 2 * pal.size());
    uint16_t shown[16] = {};
    shown[INK_FILL] = Rgb(48, 72, 152);
    shown[INK_FACE] = Rgb(248, 248, 248);
    shown[INK_SHADOW] = Rgb(16, 16, 24);
    shown[INK_BORDER] = Rgb(240, 208, 112);
    cart.PutBytes(AssetAddr(ASSET_DECK_TAB_HIGHLIGHT_PALETTE), shown, sizeof shown);

    // Number strips as digits: count digits analysed (panel most, then face,
    // then shadow), category digits and their zero in their styles' indices.
    for (int d = 0; d < 10; d++) {
        std::vector<uint8_t> count = DigitTile(d, INK_FILL, INK_FACE, INK_SHADOW);
        cart.PutBytes(AssetAddr(ASSET_DECK_COUNT_DIGIT_TILES) + 32 * (d + 1), count.data(), 32);
        std::vector<uint8_t> category = DigitTile(d, INK_FILL, 12, 13);
        cart.PutBytes(AssetAddr(ASSET_DECK_CATEGORY_DIGIT_TILES) + 32 * (d + 1), category.data(), 32);
    }
    std::vector<uint8_t> zero = DigitTile(0, INK_FILL, 15, INK_SHADOW);
    cart.PutBytes(AssetAddr(ASSET_DECK_CATEGORY_ZERO_TILES), zero.data(), 32);

    // The menu and the deck list: a checked backdrop and a box of the four
    // category counts (cells 27-34) on the left.
    std::vector<uint16_t> menu(1024);
    for (int ty = 0; ty < 32; ty++)
        for (int tx = 0; tx < 32; tx++) menu[size_t(ty) * 32 + tx] = (tx / 2 + ty / 2) % 2 ? TILE_BACK_B : TILE_BACK_A;
    Box(menu, 1, 2, 9, 15, BANK_MENU);
    for (int c = 0; c < 4; c++) Cells(menu, 6, 4 + 3 * c, 27 + 2 * c, 2, BANK_MENU);
    PutMap(cart, AssetAddr(ASSET_DECK_MENU_MAP), menu);
    PutMap(cart, AssetAddr(ASSET_DECK_REVIEW_GRID_MAP), menu);  // the deck list's backdrop

    // Deck panels, six rows each, plain then shown: a box with the card count
    // (cells 352 + 27 d) on row 2, right of the deck's name.
    const AssetId panels[3] = {ASSET_DECK1_PANEL_MAP, ASSET_DECK2_PANEL_MAP, ASSET_DECK3_PANEL_MAP};
    for (int d = 0; d < 3; d++) {
        std::vector<uint16_t> m(192, 0);
        Box(m, 0, 0, 18, 5, BANK_PANEL + d);
        Cells(m, 14, 2, 352 + 27 * d, 2, BANK_PANEL + d);
        PutMap(cart, AssetAddr(panels[d]), m);
        PutMap(cart, AssetAddr(panels[d]) + 384, m);
    }
}
