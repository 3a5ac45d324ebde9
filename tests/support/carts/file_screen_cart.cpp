#include "file_screen_cart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "asset_addresses.h"
#include "box_art.h"
#include "overlay_cart.h"

namespace {

// The screens' own cartridge addresses.
constexpr uint32_t kNewTiles = 0x0996B190u, kNewPalette = 0x09997D30u;
constexpr uint32_t kNewBackdropMap = 0x09992F30u, kNewPanelMap = 0x09995730u;  // slot maps follow the backdrop
constexpr uint32_t kLoadTiles = 0x0994B3F0u, kLoadPalette = 0x099979B0u;
constexpr uint32_t kLoadBackdropMap = 0x0998CF30u, kLoadCharWindowMap = 0x0998D730u;
constexpr uint32_t kLoadSlotMaps[2] = {0x0998DF30u, 0x0998E730u};
constexpr uint32_t kLoadFourSlotMaps[4] = {0x0998EF30u, 0x0998F730u, 0x0998FF30u, 0x09990730u};
// The slot summaries' pieces: the digit strip and the floor strips (floors
// 0-12 and the empty slot's picture), by language, story and selection.
constexpr uint32_t kSlotDigitTiles = 0x0996B050u;
constexpr uint32_t kFloorStrips[5][4] = {
    {0x099563D0u, 0x09955250u, 0x099586D0u, 0x09957550u}, {0x0995A9D0u, 0x09959850u, 0x0995CCD0u, 0x0995BB50u},
    {0x09967BD0u, 0x09966A50u, 0x09969ED0u, 0x09968D50u}, {0x099635D0u, 0x09962450u, 0x099658D0u, 0x09964750u},
    {0x0995EFD0u, 0x0995DE50u, 0x099612D0u, 0x09960150u},
};
constexpr int kSlotTiles = 19;  // a row's summary characters, from 19 x row
constexpr uint32_t kWhiteTextPalette = AssetAddr(ASSET_TEXT_WHITE_PALETTE);
constexpr uint32_t kWorldNamePalettes[2] = {0x09997BF0u, 0x09997C30u};

// Art tiles sit above the characters the slot summaries overwrite: the box
// pieces, then the backdrop's blocks (four tiles each, by corner).
enum : uint16_t {
    TILE_CHECK_A = 128,
    TILE_BLOCK_A = TILE_CHECK_A + BOX_CORNER + 1,
    TILE_BLOCK_B = TILE_BLOCK_A + 4,
    TILE_LEVEL = TILE_BLOCK_B + 4,  // "Lv" over two tiles
    TILE_COLON = TILE_LEVEL + 2,
};
// Colour indices inside a tile; banks recolour fill and border.
enum {
    INK_CHECK_A = 1,
    INK_CHECK_B = 2,
    INK_FILL = 3,
    INK_BORDER_DARK = 4,
    INK_BORDER = 5,
    INK_FILL_SHADE = 6,
    INK_CHECK_LIGHT = 7,
    INK_CHECK_DARK = 8,
};
// Banks of the palette picture; each screen loads it from its layer's first
// bank on (new game: layer 3, bank 12; load: layer 1, bank 4).
enum { BANK_BOX = 0, BANK_PANEL = 1, BANK_SELECTED = 2 };
constexpr int kNewFirstBank = 12, kLoadFirstBank = 4;

constexpr uint16_t Rgb(int r, int g, int b) { return uint16_t(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

using Map = std::vector<uint16_t>;  // 32 x 32 entries

// The box pieces with a border of a light and a dark line and a shade inside
// it; the backdrop's 16 x 16 blocks lit on the top and left, dark on the
// bottom and right.
std::vector<uint8_t> ArtTiles(size_t bytes) {
    std::vector<uint8_t> tiles(bytes, 0);
    auto pixel = [&](int tile, int x, int y, int v) { SetTilePixel(tiles, size_t(tile), 1, x, y, v); };
    constexpr int kFirst = TILE_CHECK_A;
    const int border[3] = {INK_BORDER, INK_BORDER_DARK, INK_FILL_SHADE};
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            const int top = y < 3 ? border[y] : INK_FILL, left = x < 3 ? border[x] : INK_FILL;
            const int corner = x < 3 || y < 3 ? border[std::min(x, y)] : INK_FILL;
            pixel(kFirst + BOX_BACK_A, x, y, INK_CHECK_A);
            pixel(kFirst + BOX_BACK_B, x, y, INK_CHECK_B);
            pixel(kFirst + BOX_FILL, x, y, INK_FILL);
            pixel(kFirst + BOX_EDGE_TOP, x, y, top);
            pixel(kFirst + BOX_EDGE_LEFT, x, y, left);
            pixel(kFirst + BOX_CORNER, x, y, corner);
        }
    for (int b = 0; b < 2; b++)
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                const int ink = x + y < 15 && (x == 0 || y == 0) ? INK_CHECK_LIGHT
                                : x == 15 || y == 15             ? INK_CHECK_DARK
                                : b                              ? INK_CHECK_B
                                                                 : INK_CHECK_A;
                SetTilePixel(tiles, b ? TILE_BLOCK_B : TILE_BLOCK_A, 2, x, y, ink);
            }
    // "Lv" and a colon in the border's light ink on the fill.
    static const char* const kLevel[7] = {"        ", "#       ", "#       ", "#   # #",
                                          "#   # #",  "#    # ",  "####  # "};
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++) {
            const bool ink = y >= 1 && y <= 6 && x >= 2 && x - 2 < 8 && kLevel[y][x - 2] == '#';
            SetTilePixel(tiles, TILE_LEVEL, 2, x, y, ink ? INK_BORDER : INK_FILL);
        }
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            SetTilePixel(tiles, TILE_COLON, 1, x, y, (x == 3 || x == 4) && (y == 2 || y == 5) ? INK_BORDER : INK_FILL);
    return tiles;
}

// Digits 0-9, four columns by six rows, bit 3 the left column.
constexpr uint8_t kSlotDigits[10][6] = {
    {0x6, 0x9, 0x9, 0x9, 0x9, 0x6}, {0x2, 0x6, 0x2, 0x2, 0x2, 0x7}, {0x6, 0x9, 0x1, 0x2, 0x4, 0xF},
    {0xE, 0x1, 0x6, 0x1, 0x1, 0xE}, {0x2, 0x6, 0xA, 0xF, 0x2, 0x2}, {0xF, 0x8, 0xE, 0x1, 0x1, 0xE},
    {0x6, 0x8, 0xE, 0x9, 0x9, 0x6}, {0xF, 0x1, 0x2, 0x4, 0x4, 0x4}, {0x6, 0x9, 0x6, 0x9, 0x9, 0x6},
    {0x6, 0x9, 0x9, 0x7, 0x1, 0x6},
};

// The summaries' digits in the border's light ink on the fill.
std::vector<uint8_t> SlotDigitTiles() {
    std::vector<uint8_t> tiles(320, 0);
    for (int d = 0; d < 10; d++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                const bool ink = y >= 1 && y <= 6 && x >= 2 && x <= 5 && (kSlotDigits[d][y - 1] >> (5 - x) & 1);
                SetTilePixel(tiles, size_t(d), 1, x, y, ink ? INK_BORDER : INK_FILL);
            }
    return tiles;
}

// Letters of the floor names, as the digits are drawn.
uint8_t SlotLetterRow(char c, int y) {
    static const uint8_t kF[6] = {0xF, 0x8, 0xE, 0x8, 0x8, 0x8}, kL[6] = {0x8, 0x8, 0x8, 0x8, 0x8, 0xF},
                         kO[6] = {0x6, 0x9, 0x9, 0x9, 0x9, 0x6}, kR[6] = {0xE, 0x9, 0xE, 0xA, 0x9, 0x9},
                         kN[6] = {0x9, 0xD, 0xD, 0xB, 0xB, 0x9}, kI[6] = {0x7, 0x2, 0x2, 0x2, 0x2, 0x7},
                         kE[6] = {0xF, 0x8, 0xE, 0x8, 0x8, 0xF};
    switch (c) {
        case 'F': return kF[y];
        case 'L': return kL[y];
        case 'O': return kO[y];
        case 'R': return kR[y];
        case 'N': return kN[y];
        case 'I': return kI[y];
        case 'E': return kE[y];
        default: return c >= '0' && c <= '9' ? kSlotDigits[c - '0'][y] : 0;
    }
}

// One strip: 14 names of 80 x 8 pixels (ten tiles in a row each), the
// floors' and the empty slot's; a selected strip's names in the fill's
// shade on the border's light ink, so the chosen row stands out.
std::vector<uint8_t> FloorStrip(bool selected) {
    std::vector<uint8_t> out;
    const int back = selected ? INK_BORDER : INK_FILL, ink = selected ? INK_FILL_SHADE : INK_BORDER;
    for (int entry = 0; entry < 14; entry++) {
        const std::string name = entry == 13 ? "NO FILE" : "FLOOR " + std::to_string(entry);
        std::vector<uint8_t> px(80 * 8, uint8_t(back));
        const int x0 = (80 - 5 * int(name.size()) + 1) / 2;
        for (size_t i = 0; i < name.size(); i++)
            for (int y = 0; y < 6; y++)
                for (int x = 0; x < 4; x++)
                    if (SlotLetterRow(name[i], y) >> (3 - x) & 1)
                        px[size_t(y + 1) * 80 + size_t(x0 + 5 * int(i) + x)] = uint8_t(ink);
        std::vector<uint8_t> tiles(320, 0);
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 80; x++) SetTilePixel(tiles, 0, 10, x, y, px[size_t(y) * 80 + size_t(x)]);
        out.insert(out.end(), tiles.begin(), tiles.end());
    }
    return out;
}

std::vector<uint8_t> ArtPalette() {
    std::vector<uint16_t> colours(256);
    for (int bank = 0; bank < 16; bank++) {
        uint16_t* c = &colours[size_t(bank) * 16];
        c[0] = Rgb(16, 24, 56);
        c[INK_CHECK_A] = Rgb(40, 56, 104);
        c[INK_CHECK_B] = Rgb(48, 68, 124);
        c[INK_CHECK_LIGHT] = Rgb(72, 92, 152);
        c[INK_CHECK_DARK] = Rgb(24, 32, 72);
        c[INK_FILL] = bank == BANK_PANEL      ? Rgb(16, 16, 40)
                      : bank == BANK_SELECTED ? Rgb(104, 72, 152)
                                              : Rgb(56, 40, 88);
        c[INK_FILL_SHADE] = bank == BANK_PANEL      ? Rgb(8, 8, 24)
                            : bank == BANK_SELECTED ? Rgb(80, 52, 120)
                                                    : Rgb(40, 28, 64);
        c[INK_BORDER] = bank == BANK_PANEL ? Rgb(160, 176, 208) : Rgb(232, 216, 160);
        c[INK_BORDER_DARK] = bank == BANK_PANEL ? Rgb(96, 108, 144) : Rgb(168, 136, 72);
    }
    std::vector<uint8_t> bytes(512);
    for (int i = 0; i < 256; i++) {
        bytes[2 * i] = uint8_t(colours[i]);
        bytes[2 * i + 1] = uint8_t(colours[i] >> 8);
    }
    return bytes;
}

// Blocks of 2 x 2 tiles in two shades.
Map Backdrop(int firstBank) {
    Map m(1024);
    for (int ty = 0; ty < 32; ty++)
        for (int tx = 0; tx < 32; tx++) {
            const int block = (tx / 2 + ty / 2) % 2 ? TILE_BLOCK_B : TILE_BLOCK_A;
            m[ty * 32 + tx] = uint16_t((block + (ty % 2) * 2 + tx % 2) | firstBank << 12);
        }
    return m;
}

// A bordered box over tile columns x0..x1 and rows y0..y1.
void Box(Map& m, int x0, int y0, int x1, int y1, int bank) { DrawBox(m, TILE_CHECK_A, x0, y0, x1, y1, bank); }

// The summary's characters of slot row `row` in a box from tile row `top`:
// the floor's name and the level on the first line inside, the play time
// (h:mm:ss) on `timeLine`.
void SlotSummary(Map& m, int row, int top, int timeLine, int bank) {
    const int base = kSlotTiles * row;
    auto cell = [&](int x, int y, int tile) { m[size_t(y) * 32 + size_t(x)] = uint16_t(tile | bank << 12); };
    for (int i = 0; i < 10; i++) cell(12 + i, top + 1, base + 10 + i);
    cell(23, top + 1, TILE_LEVEL);
    cell(24, top + 1, TILE_LEVEL + 1);
    cell(25, top + 1, base + 2);
    cell(26, top + 1, base + 3);
    const int time[8] = {base + 4, base + 5, TILE_COLON, base + 6, base + 7, TILE_COLON, base + 8, base + 9};
    for (int i = 0; i < 8; i++) cell(kFileSlotTimeX / 8 + i, top + timeLine, time[i]);
}

// `rows` slot boxes from tile row `top`, `step` rows apart and `height` tall,
// with their summaries; `selected` lit.
Map SlotRows(int firstBank, int top, int selected, int rows = 2, int step = 6, int height = 5) {
    Map m(1024, 0);
    for (int row = 0; row < rows; row++) {
        const int bank = firstBank + (row == selected ? BANK_SELECTED : BANK_BOX);
        Box(m, 11, top + step * row, 28, top + step * row + height - 1, bank);
        SlotSummary(m, row, top + step * row, height - 2, bank);
    }
    return m;
}

void PutMap(SyntheticCart& cart, uint32_t address, const Map& m) { cart.PutBytes(address, m.data(), 2 * m.size()); }

// Face at index 1 and shadow at index 2, as glyph sprites use them.
void PutTextPalette(SyntheticCart& cart, uint32_t address, uint16_t face, uint16_t shadow) {
    cart.Put16(address + 2, face);
    cart.Put16(address + 4, shadow);
}

}  // namespace

void PutFileScreenArt(SyntheticCart& cart) {
    PutOverlayFont(cart);
    PutTextPalette(cart, kWhiteTextPalette, Rgb(248, 248, 248), Rgb(64, 64, 72));
    for (uint32_t p : kWorldNamePalettes) PutTextPalette(cart, p, Rgb(248, 224, 120), Rgb(72, 48, 16));
    std::vector<uint8_t> palette = ArtPalette();

    // New game: the backdrop, the slot maps of both stories by selected row
    // (layer 1 scrolls 9 or 6 pixels down), and the prompt's panel (4 down).
    std::vector<uint8_t> tiles = ArtTiles(8096);
    cart.PutBytes(kNewTiles, tiles.data(), tiles.size());
    cart.PutBytes(kNewPalette, palette.data(), palette.size());
    PutMap(cart, kNewBackdropMap, Backdrop(kNewFirstBank));
    for (int story = 0; story < 2; story++)
        for (int row = 0; row < 2; row++)
            PutMap(cart, kNewBackdropMap + 2048u * (1 + 2 * story + row), SlotRows(kNewFirstBank, 3, row));
    Map panel(1024, 0);
    Box(panel, 1, 15, 28, 18, kNewFirstBank + BANK_PANEL);
    PutMap(cart, kNewPanelMap, panel);

    // Load: the backdrop, the character window and the two-slot maps.
    tiles = ArtTiles(32768);
    cart.PutBytes(kLoadTiles, tiles.data(), tiles.size());
    cart.PutBytes(kLoadPalette, palette.data(), palette.size());
    PutMap(cart, kLoadBackdropMap, Backdrop(kLoadFirstBank));
    Map window(1024, 0);
    Box(window, 1, 3, 9, 16, kLoadFirstBank + BANK_PANEL);
    PutMap(cart, kLoadCharWindowMap, window);
    for (int row = 0; row < 2; row++) PutMap(cart, kLoadSlotMaps[row], SlotRows(kLoadFirstBank, 5, row));
    for (int row = 0; row < 4; row++) PutMap(cart, kLoadFourSlotMaps[row], SlotRows(kLoadFirstBank, 2, row, 4, 4, 4));

    // The summaries' digits and floor names.
    const std::vector<uint8_t> digits = SlotDigitTiles();
    cart.PutBytes(kSlotDigitTiles, digits.data(), digits.size());
    for (int selected = 0; selected < 2; selected++) {
        const std::vector<uint8_t> strip = FloorStrip(selected);
        for (const auto& language : kFloorStrips)
            for (int story = 0; story < 2; story++)
                cart.PutBytes(language[2 * story + selected], strip.data(), strip.size());
    }
}

SyntheticCart MakeFileScreenCart() {
    SyntheticCart cart;
    PutFileScreenArt(cart);
    return cart;
}
