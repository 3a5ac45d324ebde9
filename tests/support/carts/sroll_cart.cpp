#include "sroll_cart.h"

#include <cstdio>
#include <vector>

#include "asset_addresses.h"
#include "sroll/sroll_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "typeface_font.h"

uint32_t SrollCartGlyph(uint8_t byte) {
    if (byte < 0x20 || byte > 0x7E) return 0;
    return byte == '|' ? 255 : uint32_t(byte - 0x20 + 1);
}

namespace {

// The printable bytes of both fonts drawn from the test typeface: font 0 at
// 7 pixels, the face in value 1 with a value-2 shadow one pixel down and
// right; font 1 at 12 pixels, the face alone. A glyph too wide for the
// blitters' 8 pixels is condensed to fit. "^" keeps a pattern of all
// four values and a zero width.
struct SrollGlyphs {
    uint8_t px[2][0x5F][16][8] = {};
    uint8_t width[2][0x5F] = {};
};

// Font 0's eight rows: six above the baseline for the ascenders, two below
// for the descenders.
constexpr int kSizes[2] = {7, 12}, kBaselines[2] = {6, 12}, kRows[2] = {8, 16};

void RenderFont(FT_Face face, int font, SrollGlyphs& g) {
    const int maxFace = font == 0 ? 6 : 7;
    for (int b = 0x21; b <= 0x7E; b++) {
        TypefaceBitmap bm;
        if (!RenderTypefaceGlyph(face, uint32_t(b), kSizes[font], maxFace, &bm)) continue;
        const int top = kBaselines[font] - bm.top;
        auto& px = g.px[font][b - 0x20];
        for (int y = 0; y < bm.rows; y++)
            for (int x = 0; x < bm.width; x++)
                if (y + top >= 0 && y + top < kRows[font] && bm.At(x, y)) px[y + top][x] = 1;
        if (font == 0)
            for (int y = kRows[font] - 1; y > 0; y--)
                for (int x = 7; x > 0; x--)
                    if (!px[y][x] && px[y - 1][x - 1] == 1) px[y][x] = 2;
        g.width[font][b - 0x20] = uint8_t(std::min(8, bm.width + 2));
    }
    g.width[font][0] = uint8_t(font == 0 ? 3 : 4);
    g.width[font]['^' - 0x20] = 0;
    for (int r = 0; r < kRows[font]; r++)
        for (int c = 0; c < 8; c++) g.px[font]['^' - 0x20][r][c] = uint8_t((r + c + '^') % (font == 0 ? 4 : 2));
}

const SrollGlyphs& Glyphs() {
    static const SrollGlyphs glyphs = [] {
        SrollGlyphs g;
        FT_Library lib;
        FT_Face face;
        if (FT_Init_FreeType(&lib)) return g;
        if (FT_New_Face(lib, kTestFontPath, 0, &face)) {
            fprintf(stderr, "staff roll font: %s could not be opened; the glyphs stay empty\n", kTestFontPath);
        } else {
            for (int font = 0; font < 2; font++) RenderFont(face, font, g);
            FT_Done_Face(face);
        }
        FT_Done_FreeType(lib);
        return g;
    }();
    return glyphs;
}

}  // namespace

uint32_t SrollCartWidth(uint8_t byte, uint32_t font) {
    if (byte < 0x20 || byte > 0x7E) return 0;
    return Glyphs().width[font ? 1 : 0][byte - 0x20];
}

uint32_t SrollCartPixel(uint32_t font, uint8_t byte, uint32_t r, uint32_t c) {
    if (byte < 0x20 || byte > 0x7E || r >= 16 || c >= 8) return 0;
    return Glyphs().px[font ? 1 : 0][byte - 0x20][r][c];
}

static void PutFont(SyntheticCart& cart, uint32_t font, uint32_t pages, uint32_t widths, uint32_t glyphs) {
    for (uint32_t p = 0; p < 128; p++) {
        cart.Put16(pages + 4 * p, p == 1 ? 512 : 0xFFFF);
        cart.Put16(pages + 4 * p + 2, 0);
    }
    for (uint32_t low = 64; low < 256; low++) {
        uint32_t byte = low - 64;
        uint32_t g = byte >= 0x20 && byte <= 0x7E ? SrollCartGlyph(uint8_t(byte)) : 255;
        if (byte == 0) g = 0;  // the clear glyph
        cart.Put8(pages + 512 + low - 64, uint8_t(g));
    }
    for (uint32_t g = 0; g < SROLL_CART_FONT_WIDTH_COUNT; g++) cart.Put8(widths + g, 0);
    uint32_t bpp = font == 0 ? 2 : 1, height = font == 0 ? 1 : 2;
    for (uint32_t byte = 0x20; byte <= 0x7E; byte++) {
        uint32_t g = SrollCartGlyph(uint8_t(byte));
        if (g == 255) continue;
        cart.Put8(widths + g, uint8_t(SrollCartWidth(uint8_t(byte), font)));
        uint32_t at = glyphs + g * bpp * height * 8;
        for (uint32_t r = 0; r < height * 8; r++) {
            uint32_t row = 0;
            for (uint32_t c = 0; c < 8; c++) {
                uint32_t v = SrollCartPixel(font, uint8_t(byte), r, c);
                if (bpp == 1)
                    row |= v << (7 - c);
                else
                    row |= v << (c < 4 ? 6 - 2 * c : 14 - 2 * (c - 4));
            }
            if (bpp == 1)
                cart.Put8(at + r, uint8_t(row));
            else
                cart.Put16(at + 2 * r, uint16_t(row));
        }
    }
    uint32_t rec = SROLL_FONTS_ADDR + 24 * font;
    cart.Put16(rec, uint16_t(bpp));
    cart.Put16(rec + 2, uint16_t(height));
    cart.Put32(rec + 4, pages);
    cart.Put32(rec + 8, glyphs);
    cart.Put32(rec + 12, widths);
    cart.Put32(rec + 16, SROLL_CART_FONT_WIDTH_COUNT);
    cart.Put8(rec + 20, uint8_t(font + 1));
}

static uint32_t LowPixels(uint32_t n) { return n >= 8 ? 0xFFFFFFFFu : (1u << (4 * n)) - 1; }

void PutSrollText(SyntheticCart& cart) {
    PutFont(cart, 0, SROLL_CART_FONT0_PAGES, SROLL_CART_FONT0_WIDTHS, SROLL_CART_FONT0_GLYPHS);
    PutFont(cart, 1, SROLL_CART_FONT1_PAGES, SROLL_CART_FONT1_WIDTHS, SROLL_CART_FONT1_GLYPHS);
    for (uint32_t b = 0; b < 256; b++) cart.Put16(SROLL_CHAR_MAP_ADDR + 2 * b, SrollCartCode(uint8_t(b)));
    for (uint32_t w = 0; w <= 8; w++)
        for (uint32_t x = 0; x < 8; x++) {
            uint32_t at = SROLL_BLIT_MASKS_ADDR + w * 96 + x * 12;
            cart.Put32(at, LowPixels(x));
            cart.Put32(at + 4, x + w > 8 ? ~LowPixels(x + w - 8) : 0xFFFFFFFFu);
            cart.Put32(at + 8, x + w < 8 ? ~LowPixels(x + w) : 0);
        }
    for (uint32_t x = 0; x < 8; x++) {
        cart.Put32(SROLL_BLIT_SHIFTS_ADDR + 8 * x, 4 * x);
        cart.Put32(SROLL_BLIT_SHIFTS_ADDR + 8 * x + 4, 32 - 4 * x);
    }
}

// ---- Pictures, sprites, lines and the song ----------------------------------------------

#include "../../blockaudio/block_encoder.h"
#include "lib/block_audio.h"
#include "screen_art_cart.h"
#include "sroll/sroll_mode.h"
#include "sroll/sroll_task.h"
#include "sroll_data.h"

namespace {

// Placeholders shared by every sprite set: one animation of two frames and a
// 16x16 frame, and the name blocks' tiles.
constexpr uint32_t kAnimHeader = 0x09FC0000u;
constexpr uint32_t kSpriteFrame = 0x09FC0100u;
constexpr uint32_t kNameTiles = 0x09FC1000u;  // 0x200 bytes a name
constexpr uint32_t kNameTileBytes = 0x200;
// The scene labels' own animation and 64x16 frame (two 32x16 halves).
constexpr uint32_t kNameAnim = 0x09FC0200u;
constexpr uint32_t kNameFrame = 0x09FC0300u;

// Other subsystems' placeholder records may sit on the staff roll's
// addresses: a block is written only where the cartridge is still empty.
bool Free(const SyntheticCart& cart, uint32_t addr, uint32_t size) {
    for (uint32_t i = 0; i < size; i++)
        if (cart.bytes[addr - 0x08000000u + i]) return false;
    return true;
}

void Fill(SyntheticCart& cart, uint32_t addr, uint32_t size, uint8_t seed) {
    if (!Free(cart, addr, size)) return;
    for (uint32_t i = 0; i < size; i++) cart.Put8(addr + i, uint8_t(0x11 * (1 + (i / 4 + seed) % 15)));
}

// 8-bit tiles: every pixel non-zero.
void Fill256(SyntheticCart& cart, uint32_t addr, uint32_t size, uint8_t seed) {
    if (!Free(cart, addr, size)) return;
    for (uint32_t i = 0; i < size; i++) cart.Put8(addr + i, uint8_t(1 + (i / 8 + seed) % 255));
}

void Palette(SyntheticCart& cart, uint32_t addr, uint32_t bytes, uint16_t base) {
    if (!Free(cart, addr, bytes)) return;
    for (uint32_t i = 0; i < bytes / 2; i++)
        cart.Put16(addr + 2 * i, uint16_t(i % 16 == 0 ? 0 : base + 0x421 * (i % 16)));
}

void Map(SyntheticCart& cart, uint32_t addr, uint32_t bytes, uint32_t tiles) {
    if (!Free(cart, addr, bytes)) return;
    for (uint32_t i = 0; i < bytes / 2; i++) cart.Put16(addr + 2 * i, uint16_t(i % tiles));
}

// A picture scene's palette: dark shades (no channel above 48 of 255), each
// scene's own, so that the scene's name label stands out as the one line of
// words.
void ScenePalette(SyntheticCart& cart, uint32_t addr, uint32_t bytes, int scene) {
    if (!Free(cart, addr, bytes)) return;
    for (uint32_t i = 0; i < bytes / 2; i++) {
        const int k = int(i % 16);
        const int r = k / 3, g = (k + scene) % 6, b = 2 + k / 4;
        cart.Put16(addr + 2 * i, uint16_t(k == 0 ? 0 : r | g << 5 | b << 10));
    }
}

// An animation table of `count` entries and a one-entry frame table.
void SpriteSet(SyntheticCart& cart, uint32_t anims, uint32_t frames, uint32_t count) {
    if (Free(cart, anims, 4 * count))
        for (uint32_t i = 0; i < count; i++) cart.Put32(anims + 4 * i, kAnimHeader);
    if (Free(cart, frames, 4)) cart.Put32(frames, kSpriteFrame);
}

// The scene labels' names: "Name 1" to "Name 20" in light letters on a dark
// plate, 64x16 each, in the first bank of the labels' palette.
void PutNameLabels(SyntheticCart& cart) {
    for (uint32_t table : {0x09F86F78u, 0x09F87320u})
        for (uint32_t i = 0; i < 3; i++) cart.Put32(table + 4 * i, kNameAnim);
    for (uint32_t table : {0x09F86F3Cu, 0x09F872E4u}) cart.Put32(table, kNameFrame);
    const uint16_t header[5] = {8, 8, 1, 0, 60};
    cart.PutBytes(kNameAnim, header, sizeof header);
    cart.PutSpriteFrame(kNameFrame, {{-32, -8, 1, 2, 0}, {0, -8, 1, 2, 8}});
    enum : uint8_t { kPlate = 1, kEdge = 2, kShade = 3, kInk = 15 };
    const uint16_t colours[16] = {0, 0x1442, 0x18C6, 0x0421, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x6F7D};
    for (uint32_t c = 0; c < 16; c++) cart.Put16(0x09DDCCA0 + 2 * c, colours[c]);
    for (uint32_t i = 0; i < SROLL_NAME_COUNT; i++) {
        TextCanvas name;
        name.Fill(0, 0, 63, 15, kPlate);
        name.Text("Name " + std::to_string(i + 1), 11, 32, 1, kInk, kEdge, kShade);
        std::vector<uint8_t> tiles;
        for (int half = 0; half < 2; half++)
            for (int ty = 0; ty < 2; ty++)
                for (int tx = 0; tx < 4; tx++)
                    for (int y = 0; y < 8; y++)
                        for (int x = 0; x < 8; x += 2) {
                            const size_t at = size_t(ty * 8 + y) * 256 + size_t(half * 32 + tx * 8 + x);
                            tiles.push_back(uint8_t(name.px[at] | name.px[at + 1] << 4));
                        }
        cart.Put32(SROLL_NAME_BLOCKS_ADDR + 8 * i, kNameTiles + kNameTileBytes * i);
        cart.Put16(SROLL_NAME_BLOCKS_ADDR + 8 * i + 4, kNameTileBytes);
        cart.PutBytes(kNameTiles + kNameTileBytes * i, tiles.data(), tiles.size());
    }
}

void PutSprites(SyntheticCart& cart) {
    cart.Put16(kAnimHeader, 8);
    cart.Put16(kAnimHeader + 2, 8);
    cart.Put16(kAnimHeader + 4, 2);
    cart.Put16(kAnimHeader + 6, 0);
    cart.Put16(kAnimHeader + 8, 8);
    cart.Put16(kAnimHeader + 10, 0);
    cart.Put16(kAnimHeader + 12, 8);
    cart.PutSpriteFrame(kSpriteFrame, {{-8, -8, 0, 1, 0}});
    // Labels: ornament (a thin rule), name and glow (a name in words on a
    // dark plate); name blocks.
    SpriteSet(cart, 0x09F86F34, 0x09F86F2C, 2);
    PutNameLabels(cart);
    if (Free(cart, 0x09CC09CE, 0x460))
        for (uint32_t t = 0; t < 4; t++)
            for (uint32_t x = 0; x < 8; x += 2) {
                // Rows 7 and 8 of the 16x16 ornament: tiles 0-1 row 7, 2-3 row 0.
                const uint32_t row = t < 2 ? 7 : 0;
                cart.Put8(0x09CC09CE + 32 * t + 4 * row + x / 2, 0xFF);
            }
    for (uint32_t i = 0; i < 8; i++) Palette(cart, 0x09DDCCC0 + 32 * i, 32, uint16_t(0x0800 + i));
    // Headings, the closing heading and logos.
    for (const SrollSecnSprite& s : gSrollSecnSprites) {
        SpriteSet(cart, s.anims, s.frames, 2);
        Fill(cart, s.tiles, s.tileBytes, 3);
    }
    Palette(cart, SROLL_SECN_PALETTES_ADDR, SROLL_SECN_PALETTES_SIZE, 0x2000);
    SpriteSet(cart, 0x09F875A8, 0x09F8759C, 1);
    Fill(cart, 0x09CE6070, 19392, 4);
    Palette(cart, 0x09DDCE60, 32, 0x0400);
    SpriteSet(cart, 0x09F874A0, 0x09F87494, 3);
    Fill(cart, 0x09CE23B0, 3008, 5);
    Palette(cart, 0x09DDBD60, 64, 0x3000);
    // Effects.
    SpriteSet(cart, 0x09F7AF1C, 0x09F7AE90, 7);
    SpriteSet(cart, 0x09F5943C, 0x09F5940C, 3);
    Fill(cart, 0x093EFE1E, 0x80, 6);
    Fill(cart, 0x088D169E, 0x80, 7);
    Palette(cart, AssetAddr(ASSET_COMMON_OBJ_PALETTE), 32, 0x0200);
    // The character pictures of every language.
    static const uint32_t kChars[10][3] = {
        {0x09CEBADA, 4928, 0x09F8772C}, {0x09CED85A, 4672, 0x09F87848}, {0x09CEF9E8, 5376, 0x09F879D4},
        {0x09CF1B7E, 5056, 0x09F87AF0}, {0x09CF86A2, 4544, 0x09F87F24}, {0x09CFA56C, 5184, 0x09F88040},
        {0x09CF3FEE, 5344, 0x09F87C7C}, {0x09CF6334, 5952, 0x09F87D98}, {0x09CFCB38, 6016, 0x09F881CC},
        {0x09CFEFA8, 6080, 0x09F882E8},
    };
    static const uint32_t kCharFrames[10] = {0x09F875B4, 0x09F87740, 0x09F8785C, 0x09F879E8, 0x09F87DAC,
                                             0x09F87F38, 0x09F87B04, 0x09F87C90, 0x09F88054, 0x09F881E0};
    for (int i = 0; i < 10; i++) {
        Fill(cart, kChars[i][0], kChars[i][1], uint8_t(8 + i));
        SpriteSet(cart, kChars[i][2], kCharFrames[i], 5);
    }
    Palette(cart, 0x09DDCE80, 224, 0x1800);
    Palette(cart, 0x09DDCF60, 224, 0x1C00);
}

void PutPictures(SyntheticCart& cart) {
    const StaffRollScene* tables[2] = {sStaffRollKeldanScenes, sStaffRollDorranScenes};
    for (const StaffRollScene* t : tables)
        for (int i = 0; i < STAFF_ROLL_SCENE_COUNT; i++) {
            const StaffRollScene& s = t[i];
            if (s.color256) {
                Fill256(cart, s.tiles, s.tilesSize, uint8_t(i));
                Map(cart, s.map, s.mapSize, s.tilesSize / 64);
            } else {
                Fill(cart, s.tiles, s.tilesSize, uint8_t(i));
                Map(cart, s.map, s.mapSize, s.tilesSize / 32);
            }
            ScenePalette(cart, s.palette, s.paletteSize, i);
        }
    // Title background: 8-bit tiles and a 32 x 32 affine map.
    Fill256(cart, 0x097ADE00, 0x3F00, 9);
    for (uint32_t i = 0; i < 1024; i++) cart.Put8(0x09814A40 + i, uint8_t(i % 252));
    Palette(cart, 0x0981ECC0, 160, 0x1400);
    // Story pictures.
    static const uint32_t kPics[5][4] = {{0x09D799A0, 0x7200, 0x09DD11A0, 4096},
                                         {0x09D80BA0, 21440, 0x09DD21A0, 2048},
                                         {0x09D85F60, 21440, 0x09DD29A0, 2048},
                                         {0x09D8B320, 21440, 0x09DD31A0, 2048},
                                         {0x09D906E0, 21440, 0x09DD39A0, 2048}};
    static const uint32_t kPicPalettes[5] = {0x09DDBEA0, 0x09DDC0A0, 0x09DDC2A0, 0x09DDC4A0, 0x09DDC6A0};
    for (int i = 0; i < 5; i++) {
        Fill256(cart, kPics[i][0], kPics[i][1], uint8_t(20 + i));
        Map(cart, kPics[i][2], kPics[i][3], kPics[i][1] / 64);
        Palette(cart, kPicPalettes[i], 512, uint16_t(0x0100 * (i + 1)));
    }
    // End screens.
    for (uint32_t lang = 0; lang < 5; lang++) {
        Map(cart, StaffRollEndScreenMap(lang, false), 2048, 0x5140 / 64);
        Map(cart, StaffRollEndScreenMap(lang, true), 2048, 0x45C0 / 64);
    }
    Fill256(cart, 0x09D95AA0, 0x5140, 30);
    Fill256(cart, 0x09D9ABE0, 0x45C0, 31);
    Palette(cart, 0x09DDC8A0, 512, 0x2400);
    Palette(cart, 0x09DDCAA0, 512, 0x2800);
}

void PutCredits(SyntheticCart& cart) {
    for (uint32_t row = 0; row + 1 < STAFF_ROLL_LINE_COUNT; row++) {
        std::string line = CreditLine(row);
        cart.PutBytes(sStaffRollLines.rows[row], line.c_str(), line.size() + 1);
    }
    cart.PutBytes(STAFF_ROLL_SPACE_TEXT_ADDR, " ", 2);
    // Text colours no picture uses: 15 the face, 13 its shadow, 14 the edge;
    // the accents 7, 5 and 6.
    static const uint16_t kText[16] = {0,
                                       0x0842,
                                       0x0842,
                                       0x0842,
                                       0x0842,
                                       0x0886,
                                       0x7C1F,
                                       SROLL_CART_ACCENT_FG,
                                       0x0842,
                                       0x0842,
                                       0x0842,
                                       0x0842,
                                       0x0842,
                                       SROLL_CART_TEXT_SHADOW,
                                       SROLL_CART_TEXT_EDGE,
                                       SROLL_CART_TEXT_FG};
    if (Free(cart, STAFF_ROLL_TEXT_PALETTE_ADDR, 32))
        for (uint32_t i = 0; i < 16; i++) cart.Put16(STAFF_ROLL_TEXT_PALETTE_ADDR + 2 * i, kText[i]);
}

// A chain of eight blocks, then the end.
void PutSong(SyntheticCart& cart) {
    uint32_t at = BLOCK_AUDIO_DATA_ADDR;
    for (int i = 0; i < 8; i++) {
        std::vector<uint8_t> block = FramedBlock(LongUnitBlock(uint32_t(100 + 40 * i), i % 5 - 2));
        cart.PutBytes(at, block.data(), block.size());
        at += uint32_t(block.size());
    }
    cart.Put32(at, 0);
}

}  // namespace

// A line for every row: each code in turn, the headings spread over the roll.
std::string CreditLine(uint32_t row) {
    if (row % 32 == 10 && row / 32 < SROLL_SECN_COUNT) return "<";
    if (row == 670) return "[";
    if (row % 64 == 40) return std::string("*") + "DSJ"[row / 64 % 3];
    // A line of the tall font covers its row and the next: the next row is
    // a "!" that keeps it whole.
    static const char* const kLines[] = {
        "=Staff", "", "+Right side", "-Left side", "@Accent name", "#1=Tall", "!", "~Role~Name", "!", "#0@+Both",
    };
    return kLines[row % 10];
}

void PutStaffRollArt(SyntheticCart& cart) {
    PutSrollText(cart);
    PutSprites(cart);
    PutPictures(cart);
    PutCredits(cart);
    PutSong(cart);
}
