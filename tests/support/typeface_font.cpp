#include "typeface_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

#include "msg/text.h"
#include "port/font.h"

const char* const kTestFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {

constexpr uint32_t kFrameBase = 0x09E20000u;  // one 8-byte frame per code
constexpr int kCell = 16;
constexpr int kBaseline = 11;  // the row under the capitals
constexpr int kPixelSize = 10;

// Windows-1252's 0x80-0x9F; 0 where the code page has no character.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The six text palettes' colours 1 (face) and 2 (shadow), in TextPalette order.
constexpr uint32_t kTextPalettes[6] = {0x09547644u, 0x09547604u, 0x09547624u, 0x09547684u, 0x095476A4u, 0x09547664u};
constexpr uint8_t kTextColours[6][2][3] = {
    {{96, 56, 24}, {216, 192, 152}}, {{248, 248, 248}, {64, 64, 72}}, {{176, 176, 184}, {48, 48, 56}},
    {{248, 224, 96}, {80, 56, 8}},   {{128, 232, 128}, {16, 72, 24}}, {{128, 224, 248}, {16, 56, 80}},
};

uint16_t Rgb(const uint8_t (&c)[3]) { return uint16_t((c[0] >> 3) | (c[1] >> 3) << 5 | (c[2] >> 3) << 10); }

// The overlay's marks below 0x20: the arrows up, down, left, right and a circle.
constexpr uint16_t kMarks[5] = {0x2191, 0x2193, 0x2190, 0x2192, 0x25CB};
constexpr uint32_t kFirstMark = 10;

uint32_t Unicode(uint32_t code) {
    if (code >= kFirstMark && code < kFirstMark + 5) return kMarks[code - kFirstMark];
    if (code < 0x20) return 0;
    return code >= 0x80 && code < 0xA0 ? kHigh[code - 0x80] : code;
}

// Renders one character as a 1-bit bitmap at most `maxWidth` wide; false when
// the face has no such glyph.
bool Render(FT_Face face, uint32_t ch, int maxWidth, FT_Bitmap* out, int* left, int* top) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (!index) return false;
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return false;
    int width = int(face->glyph->bitmap.width);
    if (width > maxWidth) {
        // Too wide for its advance: drawn again squeezed to fit.
        FT_Matrix squeeze = {FT_Fixed(0x10000L * maxWidth / width), 0, 0, 0x10000L};
        FT_Set_Transform(face, &squeeze, nullptr);
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME | FT_LOAD_NO_HINTING))
            return false;
    }
    *out = face->glyph->bitmap;
    *left = face->glyph->bitmap_left;
    *top = face->glyph->bitmap_top;
    return true;
}

}  // namespace

bool PutTypefaceFont(SyntheticCart& cart, const std::string& path) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return false;
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, kPixelSize)) {
        fprintf(stderr, "test font: %s could not be opened; the cartridge keeps its glyphs\n", path.c_str());
        FT_Done_FreeType(lib);
        return false;
    }
    for (int p = 0; p < 6; p++) {
        cart.Put16(kTextPalettes[p] + 2, Rgb(kTextColours[p][0]));
        cart.Put16(kTextPalettes[p] + 4, Rgb(kTextColours[p][1]));
    }
    const GlyphWidthTable* widths = PortLatinGlyphWidths();
    for (uint32_t c = 0; c < 256; c++) {
        const uint32_t frame = kFrameBase + 8 * c;
        cart.Put32(ROM_MSG_LATIN_FONT_FRAMES + 4 * c, frame);
        cart.PutSpriteFrame(frame, {{0, 0, 0, 1, int(4 * c)}});
        uint8_t face1[kCell][kCell] = {};
        FT_Bitmap bm;
        int left = 0, top = 0;
        // The face keeps the advance's last column for its shadow.
        const int maxWidth = std::max(1, int(widths->widths[c]) - 2);
        if (c != 0x20 && Unicode(c) && Render(face, Unicode(c), maxWidth, &bm, &left, &top)) {
            const int x0 = std::max(0, std::min(left, maxWidth - int(bm.width)));
            for (unsigned y = 0; y < bm.rows; y++)
                for (unsigned x = 0; x < bm.width; x++) {
                    const int cx = x0 + int(x), cy = kBaseline - top + int(y);
                    if (cx < 0 || cx >= kCell || cy < 0 || cy >= kCell) continue;
                    if (bm.buffer[y * unsigned(bm.pitch) + x / 8] & (0x80 >> (x % 8))) face1[cy][cx] = 1;
                }
        }
        uint8_t tiles[GLYPH_TILE_BYTES] = {};
        for (int cy = 0; cy < kCell; cy++)
            for (int cx = 0; cx < kCell; cx++) {
                int v = face1[cy][cx];
                if (!v && cx > 0 && cy > 0 && face1[cy - 1][cx - 1]) v = 2;
                uint8_t& byte = tiles[((cy / 8) * 2 + cx / 8) * 32 + (cy % 8) * 4 + (cx % 8) / 2];
                byte |= uint8_t((cx & 1) ? v << 4 : v);
            }
        cart.PutBytes(ROM_MSG_LATIN_FONT_TILES + GLYPH_TILE_BYTES * c, tiles, sizeof tiles);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return true;
}

int GlyphsInPicture(const SyntheticCart& cart, uint32_t code, const std::vector<uint32_t>& px, int w, int h,
                    uint32_t face) {
    std::vector<std::pair<int, int>> ink;
    const uint8_t* tiles = &cart.bytes[ROM_MSG_LATIN_FONT_TILES - 0x08000000u + GLYPH_TILE_BYTES * code];
    for (int cy = 3; cy <= 12; cy++)
        for (int cx = 0; cx < kCell; cx++) {
            const uint8_t byte = tiles[((cy / 8) * 2 + cx / 8) * 32 + (cy % 8) * 4 + (cx % 8) / 2];
            if (((cx & 1) ? byte >> 4 : byte & 0xF) == 1) ink.push_back({cx, cy - 3});
        }
    if (ink.empty()) return 0;
    int found = 0;
    for (int y = 0; y + 10 <= h; y++)
        for (int x = 0; x + kCell <= w; x++) {
            bool all = true;
            for (const auto& [dx, dy] : ink)
                if ((px[size_t(y + dy) * size_t(w) + size_t(x + dx)] & 0xFFFFFF) != (face & 0xFFFFFF)) {
                    all = false;
                    break;
                }
            found += all;
        }
    return found;
}
