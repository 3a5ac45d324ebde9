/*
 * Writes made-up graphics for the link screens into a synthetic cartridge: a block font, then
 * tiles, maps, palettes, sprite frames and animations built from flat inks and simple patterns.
 * Nearly all addresses come from the art table through Row, and small writers turn per-pixel or
 * per-cell functions into cartridge bytes. The art functions use these writers screen by screen,
 * and the tile numbers in maps and frames must agree with where the tiles were put. The pictures
 * differ by language, player or world in ink, position or shade, so that a wrong row tends to show
 * on screen.
 */
#include "sio_cart.h"

#include <functional>
#include <initializer_list>
#include <vector>

#include "asset_addresses.h"
#include "gba_compress.h"
#include "msg/text.h"
#include "sio/sio_screens.h"
#include "sio_assets.h"

void PutLinkScreenText(SyntheticCart& cart) {
    // A glyph is 16x16, so it takes four tiles and character c starts at tile 4 * c: 'A' (65)
    // starts at tile 260. Its frame record is 8 bytes, a count and one 6-byte piece, so records 8
    // bytes apart don't overlap.
    for (uint32_t c = 0; c < 256; c++) {
        uint32_t frame = SIO_CART_FONT_FRAMES + 8 * c;
        cart.Put32(ROM_MSG_LATIN_FONT_FRAMES + 4 * c, frame);
        cart.PutSpriteFrame(frame, {{0, 0, 0, 1, int(4 * c)}});  // one 16x16 piece
        // The byte 0x11 sets two neighbouring pixels to colour 1, making a solid block; a space
        // stays clear so that gaps between words can be seen.
        for (uint32_t i = 0; i < GLYPH_TILE_BYTES; i++)
            cart.Put8(ROM_MSG_LATIN_FONT_TILES + 32 * 4 * c + i, c == ' ' ? 0 : 0x11);
    }
    // The white text palette: colour 1 white.
    cart.Put16(AssetAddr(ASSET_TEXT_WHITE_PALETTE) + 2, 0x7FFF);
}

namespace {

// Rows of one kind of art lie `stride` bytes apart; the row is a language, a player or another
// variant, depending on the art. There is no range check, so the caller must keep to the rows the
// table describes.
uint32_t Row(SioArtId id, uint32_t row = 0) { return gSioArtRows[id].addr + row * gSioArtRows[id].stride; }

// 4-bit tiles: ink(tile, x, y) for each pixel.
void PutTiles(SyntheticCart& cart, uint32_t at, uint32_t tiles, const std::function<int(int, int, int)>& ink) {
    // A byte holds two pixels, the left one in the low four bits. `ink` gets the tile counted from
    // `at`, not from the start of the sheet, so a shape spanning several tiles must work out its
    // own pixel position from t, x and y.
    for (uint32_t t = 0; t < tiles; t++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x += 2)
                cart.Put8(at + 32 * t + 4 * uint32_t(y) + uint32_t(x / 2),
                          uint8_t((ink(int(t), x, y) & 15) | (ink(int(t), x + 1, y) & 15) << 4));
}

void PutSolidTiles(SyntheticCart& cart, uint32_t at, uint32_t tiles, int ink) {
    PutTiles(cart, at, tiles, [ink](int, int, int) { return ink; });
}

void PutColours(SyntheticCart& cart, uint32_t at, std::initializer_list<uint16_t> colours) {
    // Zeros in the list are written too, so they serve to step over entries; a list of more than
    // 15 colours would run on into the next bank.
    uint32_t i = 1;  // entry 0 stays transparent
    for (uint16_t c : colours) cart.Put16(at + 2 * i++, c);
}

using Piece = SpritePiece;

// A frame record at `at`; returns the address after it.
uint32_t PutFrame(SyntheticCart& cart, uint32_t at, std::initializer_list<Piece> pieces) {
    // A piece is x, y, shape, size and first tile. Rounding up keeps the next record on a word
    // boundary: two pieces take 2 + 12 = 14 bytes, so the next frame starts 16 bytes on.
    return (cart.PutSpriteFrame(at, pieces) + 3) & ~3u;
}

// A frame table at `table` whose frames follow it.
class FrameTable {
public:
    // `entries` reserves the pointer table, and the first record goes right after it. It must
    // match the number of Add calls: one too many would write its pointer over the first frame
    // record, one too few leaves a pointer unset.
    FrameTable(SyntheticCart& cart, uint32_t table, uint32_t entries)
        : mCart(cart), mTable(table), mNext(table + 4 * entries) {}
    // The order of the calls gives the frame numbers, which the animations and screens use as
    // indices.
    void Add(std::initializer_list<Piece> pieces) {
        mCart.Put32(mTable + 4 * mCount++, mNext);
        mNext = PutFrame(mCart, mNext, pieces);
    }

private:
    SyntheticCart& mCart;
    uint32_t mTable, mNext, mCount = 0;
};

// An animation table of `anims` animations, each showing frames 0 and 1 for
// `durations[i]` frames each, headers after the table.
void PutTwoFrameAnims(SyntheticCart& cart, uint32_t table, std::initializer_list<int> durations) {
    // A header is 14 bytes, padded to 16: two zeros, the frame count 2, then a frame and duration
    // pair for each frame. With two durations the table takes 8 bytes, so the headers stand at
    // table + 8 and table + 24.
    uint32_t h = table + 4 * uint32_t(durations.size());
    uint32_t i = 0;
    for (int d : durations) {
        cart.Put32(table + 4 * i++, h);
        cart.Put16(h, 0);
        cart.Put16(h + 2, 0);
        cart.Put16(h + 4, 2);
        cart.Put16(h + 6, 0);
        cart.Put16(h + 8, uint16_t(d));
        cart.Put16(h + 10, 1);
        cart.Put16(h + 12, uint16_t(d));
        h += 16;
    }
}

// A 32x32 text map: entry(x, y).
void PutMap(SyntheticCart& cart, uint32_t at, const std::function<uint16_t(int, int)>& entry) {
    // The entry is written whole, so the callback has to supply the palette bank in bits 12-15
    // along with the tile number.
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) cart.Put16(at + 2 * uint32_t(32 * y + x), entry(x, y));
}

// A backdrop: tile 0 ink 1, tile 1 ink 2 in checks of 2x2 tiles, palette bank `bank`.
void PutBackdrop(SyntheticCart& cart, SioArtId tiles, SioArtId map, SioArtId palette, int bank, uint16_t a, uint16_t b,
                 int check) {
    // `bank` goes only into the map entries; the two colours are written at the start of the
    // palette asset, at entries 1 and 2.
    PutSolidTiles(cart, Row(tiles), 1, 1);
    PutSolidTiles(cart, Row(tiles) + 32, 1, 2);
    PutMap(cart, Row(map), [&](int x, int y) { return uint16_t(((x / check + y / check) & 1) | bank << 12); });
    PutColours(cart, Row(palette), {a, b});
}

void PutMenuArt(SyntheticCart& cart) {
    PutBackdrop(cart, SIO_ART_MENU_BG_TILES, SIO_ART_MENU_BG_MAP, SIO_ART_MENU_BG_PALETTE, 4, 0x2800, 0x3000, 2);
    // Bars: tiles 0-3 top (ink 1), 4-7 bottom (ink 2); panel tiles 8-23 (ink 3, ink 4 border).
    const uint32_t bars = Row(SIO_ART_MENU_BAR_TILES);
    PutSolidTiles(cart, bars, 4, 1);
    PutSolidTiles(cart, bars + 4 * 32, 4, 2);
    // The sixteen tiles form one 32x32 square, four to a row, with a border two pixels wide:
    // pixels 0-1 and 30-31 on each side.
    PutTiles(cart, bars + 8 * 32, 16, [](int t, int x, int y) {
        const int px = (t % 4) * 8 + x, py = (t / 4) * 8 + y;
        return px < 2 || py < 2 || px > 29 || py > 29 ? 4 : 3;
    });
    PutColours(cart, Row(SIO_ART_MENU_BAR_PALETTE), {0x7E00, 0x03E0, 0x4210, 0x7FFF});
    FrameTable barFrames(cart, Row(SIO_ART_MENU_BAR_FRAMES), 3);
    // Frame 0 is the panel: sixteen 32x32 pieces that all reuse tile 8, covering 128x128 pixels
    // from y 16, so the border shows around each square.
    barFrames.Add({{0, 16, 0, 2, 8},
                   {32, 16, 0, 2, 8},
                   {64, 16, 0, 2, 8},
                   {96, 16, 0, 2, 8},
                   {0, 48, 0, 2, 8},
                   {32, 48, 0, 2, 8},
                   {64, 48, 0, 2, 8},
                   {96, 48, 0, 2, 8},
                   {0, 80, 0, 2, 8},
                   {32, 80, 0, 2, 8},
                   {64, 80, 0, 2, 8},
                   {96, 80, 0, 2, 8},
                   {0, 112, 0, 2, 8},
                   {32, 112, 0, 2, 8},
                   {64, 112, 0, 2, 8},
                   {96, 112, 0, 2, 8}});
    for (int bar = 0; bar < 2; bar++) {
        const int tile = 4 * bar;
        // Eight 32x8 pieces span 256 pixels, centred on the sprite's point, which is wider than
        // the 240-pixel screen. Each takes four tiles, hence tile 0 for the top bar and 4 for the
        // bottom one.
        barFrames.Add({{-128, 0, 1, 1, tile},
                       {-96, 0, 1, 1, tile},
                       {-64, 0, 1, 1, tile},
                       {-32, 0, 1, 1, tile},
                       {0, 0, 1, 1, tile},
                       {32, 0, 1, 1, tile},
                       {64, 0, 1, 1, tile},
                       {96, 0, 1, 1, tile}});
    }
    // Labels: tiles 0-7 one item (ink 5 + language), 8-15 its highlight (ink 9 border).
    for (uint32_t lang = 0; lang < 5; lang++) {
        const uint32_t at = Row(SIO_ART_MENU_LABEL_TILES, lang);
        // The clear diagonals let the backdrop show through. Inks repeat after four languages, so
        // languages 0 and 4 both use ink 5.
        PutTiles(cart, at, 8, [lang](int t, int x, int y) { return (x + y + t) % 4 == 0 ? 0 : int(5 + lang % 4); });
        PutTiles(cart, at + 8 * 32, 8, [](int t, int x, int y) {
            const int px = (t % 4) * 8 + x, py = (t / 4) * 8 + y;
            return px < 1 || py < 1 || px > 30 || py > 14 ? 9 : 0;
        });
        for (int set = 0; set < 2; set++) {
            FrameTable frames(cart, Row(set ? SIO_ART_MENU_SELECTED_FRAMES : SIO_ART_MENU_FRAMES, lang), 2);
            for (int item = 0; item < 2; item++) {
                // A plain frame shows both items at once, at y 0 and 28, and is the same for
                // either item. A selected frame holds only the highlight, moved down 28 pixels for
                // item 1 so that it falls on the second row.
                if (set)
                    frames.Add({{0, 28 * item, 1, 2, 8}, {32, 28 * item, 1, 2, 8}});
                else
                    frames.Add({{0, 0, 1, 2, 0}, {32, 0, 1, 2, 0}, {0, 28, 1, 2, 0}, {32, 28, 1, 2, 0}});
            }
        }
    }
    // The four zeros fill entries 1-4, so that the language inks land on 5-8 and the highlight's
    // border on 9.
    PutColours(cart, Row(SIO_ART_MENU_LABEL_PALETTE), {0, 0, 0, 0, 0x7FFF, 0x6F7B, 0x5EF7, 0x4E73, 0x03FF});
    // Cursor: two 16x16 frames, ink 1 then ink 2, 8 frames each.
    PutSolidTiles(cart, Row(SIO_ART_MENU_CURSOR_TILES), 4, 1);
    PutSolidTiles(cart, Row(SIO_ART_MENU_CURSOR_TILES) + 4 * 32, 4, 2);
    PutColours(cart, Row(SIO_ART_MENU_CURSOR_PALETTE), {0x001F, 0x7C1F});
    FrameTable cursor(cart, Row(SIO_ART_MENU_CURSOR_FRAMES), 2);
    cursor.Add({{-8, -8, 0, 1, 0}});
    // The second frame also stands two pixels further right, so the cursor moves as well as
    // changing colour.
    cursor.Add({{-6, -8, 0, 1, 4}});
    PutTwoFrameAnims(cart, Row(SIO_ART_MENU_CURSOR_ANIMS), {8});
}

void PutConnectAndErrorArt(SyntheticCart& cart) {
    PutBackdrop(cart, SIO_ART_CONNECT_BG_TILES, SIO_ART_CONNECT_BG_MAP, SIO_ART_CONNECT_BG_PALETTE, 4, 0x0150, 0x01A0,
                4);
    PutBackdrop(cart, SIO_ART_ERROR_BG_TILES, SIO_ART_ERROR_BG_MAP, SIO_ART_ERROR_BG_PALETTE, 4, 0x0008, 0x0010, 1);
    // The window: tile 1 its body, tile 2 its border, over map rows 0-9.
    PutSolidTiles(cart, Row(SIO_ART_ERROR_WINDOW_TILES) + 32, 1, 1);
    // The map's tile 0 is not written here; map cells outside the window point to it.
    PutSolidTiles(cart, Row(SIO_ART_ERROR_WINDOW_TILES) + 64, 1, 2);
    PutColours(cart, Row(SIO_ART_ERROR_WINDOW_PALETTE), {0x1084, 0x7FFF});
    for (int own = 0; own < 2; own++)
        PutMap(cart, Row(own ? SIO_ART_ERROR_WINDOW_MAP_FR_ES : SIO_ART_ERROR_WINDOW_MAP), [](int x, int y) {
            // Both returns need the same type, or the lambda's return type could not be deduced.
            // The window is 27 by 10 tiles, its border on columns 0 and 26 and rows 0 and 9.
            if (x > 26 || y > 9) return uint16_t(0);
            return uint16_t(x == 0 || y == 0 || x == 26 || y == 9 ? 2 : 1);
        });
}

void PutOptionArt(SyntheticCart& cart) {
    // BG0: the labels at tiles 1-6 and 24-29 (ink 1), a frame tile 7; BG1: a band tile 1.
    PutSolidTiles(cart, Row(SIO_ART_OPTION_BG0_TILES) + 32, 6, 1);
    PutSolidTiles(cart, Row(SIO_ART_OPTION_BG0_TILES) + 24 * 32, 6, 1);
    PutSolidTiles(cart, Row(SIO_ART_OPTION_BG0_TILES) + 7 * 32, 1, 2);
    PutTiles(cart, Row(SIO_ART_OPTION_BG1_TILES) + 32, 1, [](int, int x, int y) { return (x + y) % 4 < 2 ? 1 : 2; });
    // Banks 12 (BG0) and 13 (BG1).
    PutColours(cart, Row(SIO_ART_OPTION_BG_PALETTE), {0x294A, 0x6318});
    // 32 bytes on is the next bank of 16 colours, the one the BG1 map selects as bank 13.
    PutColours(cart, Row(SIO_ART_OPTION_BG_PALETTE) + 32, {0x1CE7, 0x2D6B});
    // Ready labels: not ready ink 1 (grey), ready ink 3 (gold), by player.
    const uint32_t ready = Row(SIO_ART_OPTION_READY_TILES);
    for (uint32_t p = 0; p < 2; p++) {
        PutSolidTiles(cart, ready + 0x400 * p, 6, 1);
        // Six tiles take 6 * 32 = 0xC0 bytes, so the ready label follows directly on the not ready
        // one; the second player's pair starts 0x400 bytes later.
        PutSolidTiles(cart, ready + 0x400 * p + 0xC0, 6, 3);
    }
    // The ready label's ink 3 needs its own write, as the list above sets only entries 1 and 2.
    cart.Put16(Row(SIO_ART_OPTION_BG_PALETTE) + 2 * 3, 0x03FF);  // bank 12 entry 3
    for (uint32_t lang = 0; lang < 5; lang++) {
        PutMap(cart, Row(SIO_ART_OPTION_BG0_MAP, lang), [lang](int x, int y) {
            uint16_t tile = 0;
            if (y == 13 && x >= 5 && x < 11) tile = uint16_t(1 + x - 5);
            if (y == 13 && x >= 20 && x < 26) tile = uint16_t(24 + x - 20);
            // Tile 7 stands at column 1 and at column 16 + lang, for instance 19 for language 3,
            // so each language's map can be told apart.
            if (y == 17 && (x < 15 ? x == 1 : x == 16 + int(lang))) tile = 7;
            return uint16_t(tile | 12 << 12);
        });
        PutMap(cart, Row(SIO_ART_OPTION_BG1_MAP, lang),
               [](int, int y) { return uint16_t((y < 3 || y >= 17 ? 1 : 0) | 13 << 12); });
    }
    // Sprites of the sheet, by SioOptionFrame.
    const uint32_t obj = Row(SIO_ART_OPTION_OBJ_TILES);
    // Two tiles to a row make 16x16 shapes: this one fills the upper left triangle, 16 pixels on
    // the top row down to one on the last, and the next fills the upper right.
    PutTiles(cart, obj, 4, [](int t, int x, int y) { return (t % 2) * 8 + x < 16 - ((t / 2) * 8 + y) ? 1 : 0; });
    PutTiles(cart, obj + 4 * 32, 4, [](int t, int x, int y) { return (t % 2) * 8 + x >= (t / 2) * 8 + y ? 1 : 0; });
    PutSolidTiles(cart, obj + 8 * 32, 4, 2);
    PutTiles(cart, obj + 12 * 32, 32,
             [](int t, int, int y) { return (t / 8) * 8 + y < 2 || (t / 8) * 8 + y > 29 ? 4 : 3; });
    // The gauge: ten segments of 6 pixels, entries 5-1 left of pixel 33, 6-10 right.
    PutTiles(cart, obj + 44 * 32, 8, [](int t, int x, int y) {
        // Pixels 3-8 get entry 1, 27-32 entry 5, 33-38 entry 6 and 57-62 entry 10. The left side
        // counts back from pixel 32 because the segments meet at the centre, leaving three clear
        // pixels at the left end and one at the right.
        const int px = t * 8 + x;
        if (y == 0 || y == 7) return 0;
        if (px < 33) return px < 3 ? 0 : 5 - (32 - px) / 6;
        return px >= 63 ? 0 : 6 + (px - 33) / 6;
    });
    PutTiles(cart, obj + 52 * 32, 1, [](int, int x, int y) { return x >= y && x < 8 - y ? 11 : 0; });
    PutColours(cart, Row(SIO_ART_OPTION_OBJ_PALETTE),
               {0x7FFF, 0x001F, 0x1084, 0x7BDE, 0, 0, 0, 0, 0, 0, 0x03E0, 0x7FE0});
    std::vector<uint16_t> base(10, SIO_CART_GAUGE_BASE), highlight(10, SIO_CART_GAUGE_HIGHLIGHT);
    for (uint32_t i = 0; i < 10; i++) {
        // Adding i to one palette and taking it from the other gives each segment its own value,
        // so a swapped or shifted entry can be noticed.
        cart.Put16(Row(SIO_ART_OPTION_GAUGE_PALETTE) + 2 * (i + 1), uint16_t(base[i] + i));
        cart.Put16(Row(SIO_ART_OPTION_GAUGE_HIGHLIGHT_PALETTE) + 2 * (i + 1), uint16_t(highlight[i] - i));
    }
    // Digit n lights its top n + 1 rows in ink 12.
    PutTiles(cart, Row(SIO_ART_OPTION_DIGIT_TILES), 10, [](int t, int x, int y) { return y <= t && x > 0 ? 12 : 0; });
    cart.Put16(Row(SIO_ART_OPTION_OBJ_PALETTE) + 24, 0x7FFF);
    FrameTable frames(cart, Row(SIO_ART_OPTION_OBJ_FRAMES), SIO_OPTION_FRAME_COUNT);
    frames.Add({{-8, 0, 0, 1, 0}});
    frames.Add({{-8, 0, 0, 1, 4}});
    frames.Add({{-8, -8, 0, 1, 8}});
    // Three 64x32 pieces share the same tiles and make a 192x32 strip; its border runs only along
    // the top and bottom, so no seams show between them.
    frames.Add({{-96, -16, 1, 3, 12}, {-32, -16, 1, 3, 12}, {32, -16, 1, 3, 12}});
    frames.Add({{0, 0, 1, 1, 44}, {32, 0, 1, 1, 48}});
    frames.Add({{-4, -8, 0, 0, 52}});
    frames.Add({{0, 0, 1, 0, 0}, {0, 10, 1, 1, 0}, {0, 20, 1, 1, 0}, {0, 30, 1, 1, 0}});
    // The menu: 64x64 over its language's tiles.
    for (uint32_t lang = 0; lang < 5; lang++)
        PutTiles(cart, Row(SIO_ART_OPTION_MENU_TILES, lang), 32,
                 [lang](int t, int, int y) { return ((t / 8) * 8 + y) % 18 < 12 ? (lang % 2 ? 4 : 1) : 3; });
    FrameTable menu(cart, Row(SIO_ART_OPTION_MENU_FRAME), 1);
    // Both 64x32 pieces start at tile 0, so the language's 32 tiles appear twice, one above the
    // other.
    menu.Add({{0, 0, 1, 3, 0}, {0, 32, 1, 3, 0}});
    // Characters: 32x32 frames 0 (tiles 0-15) and 1 (16-31); idle ink 1/2, ready ink 3/4.
    for (uint32_t p = 0; p < 2; p++) {
        for (int set = 0; set < 2; set++)
            PutTiles(cart, Row(set ? SIO_ART_OPTION_CHARA_READY_TILES : SIO_ART_OPTION_CHARA_IDLE_TILES, p), 32,
                     [set](int t, int x, int) { return t < 16 ? 1 + 2 * set : (x < 4 ? 0 : 2 + 2 * set); });
        PutColours(cart, Row(SIO_ART_OPTION_CHARA_PALETTE, p),
                   {uint16_t(p ? 0x7C00 : 0x001F), uint16_t(p ? 0x5000 : 0x0014), 0x03FF, 0x02BF});
        FrameTable chara(cart, Row(SIO_ART_OPTION_CHARA_FRAMES, p), 2);
        chara.Add({{-16, -32, 0, 2, 0}});
        // Frame 1 sits two pixels lower than frame 0, which gives the character a small bob.
        chara.Add({{-16, -30, 0, 2, 16}});
        PutTwoFrameAnims(cart, Row(SIO_ART_OPTION_CHARA_ANIMS, p), {12, 4});
    }
}

// World e: 8-bit tiles 0-3 of colours 1-4, checks of 4 tiles over a 64x64
// map, its colours a shade of its own.
void PutWorldArt(SyntheticCart& cart) {
    for (uint32_t e = 0; e < 13; e++) {
        const SioWorldEntry& w = gSioWorldEntries[e];
        // An 8-bit tile takes 64 bytes. The left half has colour 1 + t and the right half 4 - t,
        // so tile 0 is 1 beside 4 and tile 1 is 2 beside 3; a mirrored tile would show.
        for (uint32_t t = 0; t < 4; t++)
            for (uint32_t i = 0; i < 64; i++) cart.Put8(w.tiles + 64 * t + i, uint8_t(1 + (i % 8 < 4 ? t : 3 - t)));
        // Map entries here are single bytes holding just a tile number, without bank or flip bits.
        // Only the map is packed; the tiles and palette are written as they are.
        std::vector<uint8_t> map(64 * 64);
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) map[size_t(64 * y + x)] = uint8_t(((x / 4) + (y / 4)) % 4);
        const std::vector<uint8_t> packed = EncodeLz77(map);
        cart.PutBytes(w.map, packed.data(), packed.size());
        // The ranges keep each part within five bits over the 13 worlds: world 0 gives (4, 30, 0)
        // and world 12 gives (28, 6, 22). Colour c is c quarters of that, so colour 1 of world 12
        // is (7, 1, 5).
        const uint16_t r = uint16_t(4 + 2 * e), g = uint16_t(30 - 2 * e), b = uint16_t(e * 7 % 31);
        for (uint16_t c = 1; c <= 4; c++)
            cart.Put16(w.palette + 2 * c, uint16_t((r * c / 4) | (g * c / 4) << 5 | (b * c / 4) << 10));
    }
}

void PutResultArt(SyntheticCart& cart) {
    // Backdrop: tiles 0-2 in each 8 KiB step (so a missing step shows), BG1
    // a frame band per language, BG2 the winner's side lit.
    const uint32_t tiles = Row(SIO_ART_CARDGET_BG_TILES);
    // A step of 0x2000 bytes is 256 tiles, so the solid tiles written are numbers 1, 257 and 513,
    // in inks 1, 2 and 3. The maps below use exactly these numbers.
    for (uint32_t step = 0; step < 3; step++) PutSolidTiles(cart, tiles + 0x2000 * step + 32, 1, int(1 + step));
    PutColours(cart, Row(SIO_ART_CARDGET_BG_PALETTE), {0x4210, 0x6318, 0x2108});
    // Entry 19 is entry 3 of bank 1. Tile 513 is drawn in ink 3, so the same tile is lit when a
    // map cell picks bank 1 and dark in bank 0.
    cart.Put16(Row(SIO_ART_CARDGET_BG_PALETTE) + 2 * 19, 0x7C00);  // bank 1: the winner's side
    for (uint32_t row = 0; row < 6; row++)
        PutMap(cart, Row(SIO_ART_CARDGET_BG1_MAP, row),
               [row](int x, int y) { return uint16_t(y < 3 || y > 17 ? ((x + int(row)) % 2 ? 257 : 1) : 0); });
    // Winner 0 lights columns 0-14 and winner 1 the columns from 15 on, by setting 0x1000, bank 1,
    // in those cells.
    for (int winner = 0; winner < 2; winner++)
        PutMap(cart, Row(winner ? SIO_ART_CARDGET_2P_WIN_MAP : SIO_ART_CARDGET_1P_WIN_MAP),
               [winner](int x, int) { return uint16_t((x < 15) == (winner == 0) ? 0x1000 | 513 : 513); });
    for (uint32_t p = 0; p < 2; p++) {
        PutTiles(cart, Row(SIO_ART_CARDGET_CHARA_TILES, p), 32,
                 [](int t, int, int y) { return t < 16 ? 1 : (y < 4 ? 0 : 2); });
        PutColours(cart, Row(SIO_ART_CARDGET_CHARA_PALETTE, p), {uint16_t(p ? 0x7C00 : 0x001F), 0x4210});
        FrameTable chara(cart, Row(SIO_ART_CARDGET_CHARA_FRAMES, p), 2);
        chara.Add({{-16, -32, 0, 2, 0}});   // winner: standing
        // Both frames have their foot at y 0, so winner and loser stand on the same line.
        chara.Add({{-16, -16, 1, 2, 16}});  // loser: a low 32x16
    }
    for (uint32_t lang = 0; lang < 5; lang++) {
        PutSolidTiles(cart, Row(SIO_ART_CARDGET_LABEL_TILES, lang), 32, int(1 + lang % 2));
        // A 64x32 label takes 32 tiles, so the second label starts at tile 32, where frame 1 of
        // the label table points.
        PutSolidTiles(cart, Row(SIO_ART_CARDGET_LABEL_TILES, lang) + 32 * 32, 32, 3);
    }
    PutColours(cart, Row(SIO_ART_CARDGET_LABEL_PALETTE), {0x03FF, 0x03E0, 0x6318});
    FrameTable labels(cart, Row(SIO_ART_CARDGET_LABEL_FRAMES), 2);
    labels.Add({{0, 0, 1, 3, 0}});
    labels.Add({{0, 0, 1, 3, 32}});
}

}  // namespace

// The font and the white text palette are not part of this; PutLinkScreenText writes them, so a
// cartridge that needs both takes both calls.
void PutLinkScreenArt(SyntheticCart& cart) {
    PutMenuArt(cart);
    PutConnectAndErrorArt(cart);
    PutOptionArt(cart);
    PutWorldArt(cart);
    PutResultArt(cart);
}
