/*
 * Draws a 256-code Latin font from a typeface into the test cartridge, and finds lines of the
 * cartridge's font in a rendered picture. PutTypefaceFont takes one 16x16 cell per code from
 * FaceCells, which fills a cache per typeface path through RenderTypefaceGlyph; that uses a
 * hand-drawn shape or else searches many thresholded renderings. The picture search reads the
 * glyph tiles back from the cartridge, not from the cache, so it matches whatever glyphs the
 * cartridge holds. The drawing helpers share one FT_Face whose pixel size and transform persist
 * between calls, so a helper that changes them for its own load puts them back.
 */
#include "typeface_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "asset_addresses.h"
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
constexpr uint32_t kTextPalettes[6] = {
    0x09547644u, AssetAddr(ASSET_TEXT_WHITE_PALETTE), 0x09547624u, 0x09547684u, 0x095476A4u, 0x09547664u};
constexpr uint8_t kTextColours[6][2][3] = {
    {{96, 56, 24}, {216, 192, 152}}, {{248, 248, 248}, {64, 64, 72}}, {{176, 176, 184}, {48, 48, 56}},
    {{248, 224, 96}, {80, 56, 8}},   {{128, 232, 128}, {16, 72, 24}}, {{128, 224, 248}, {16, 56, 80}},
};

// Packs 8-bit channels into 15 bits, red lowest, by dropping the low three bits of each: {96, 56,
// 24} becomes 12 | 7 << 5 | 3 << 10 = 0x0CEC.
uint16_t Rgb(const uint8_t (&c)[3]) { return uint16_t((c[0] >> 3) | (c[1] >> 3) << 5 | (c[2] >> 3) << 10); }

// The overlay's marks below 0x20: the arrows up, down, left, right and a circle.
constexpr uint16_t kMarks[5] = {0x2191, 0x2193, 0x2190, 0x2192, 0x25CB};
constexpr uint32_t kFirstMark = 10;

// Maps a font code to its Unicode character, with 0 meaning there is nothing to draw. Code 10
// gives 0x2191, 0x80 gives 0x20AC, 0x81 gives 0, and codes from 0xA0 up stand for themselves.
uint32_t Unicode(uint32_t code) {
    if (code >= kFirstMark && code < kFirstMark + 5) return kMarks[code - kFirstMark];
    if (code < 0x20) return 0;
    return code >= 0x80 && code < 0xA0 ? kHigh[code - 0x80] : code;
}

// A grey rendering: coverage 0-255, its first column `left` pixels right of
// the pen, its top row `top` pixels above the baseline.
struct GreyGlyph {
    int width = 0, rows = 0, left = 0, top = 0;
    std::vector<uint8_t> v;
};

// The face's outline for `ch`, condensed by `squeeze` (the upright strokes
// made as wide again as the condensing took off), moved right by `shift`
// pixels, hinted and rendered grey.
bool Grey(FT_Face face, FT_UInt index, double squeeze, double stem, double shift, GreyGlyph* out) {
    // The matrix is 16.16 fixed point and scales x alone, so condensing leaves heights and the
    // baseline as they were. The shift below is in 1/64 pixel: 0.375 becomes 24.
    FT_Matrix m = {FT_Fixed(0x10000 * squeeze), 0, 0, 0x10000};
    FT_Vector delta = {FT_Pos(shift * 64), 0};
    FT_Set_Transform(face, &m, &delta);
    const FT_Error err = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
    // The transform stays on the face until replaced, so it is cleared before the error check;
    // otherwise a failed load would leave later loads condensed and shifted.
    FT_Set_Transform(face, nullptr, nullptr);
    if (err || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // Widens only in x, in 1/64 pixel: a stem of 1.5 pixels squeezed to 0.8 gets back 1.5 * 0.2 *
    // 64, cut to 19 units. It has to come before rendering, which turns the outline into a bitmap.
    if (squeeze < 1) FT_Outline_EmboldenXY(&face->glyph->outline, FT_Pos(stem * (1 - squeeze) * 64), 0);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    out->width = int(bm.width), out->rows = int(bm.rows);
    out->left = face->glyph->bitmap_left, out->top = face->glyph->bitmap_top;
    out->v.resize(size_t(out->width * out->rows));
    // Copied row by row because the bitmap's pitch can differ from its width, and because the
    // glyph slot's bitmap is overwritten by the next load.
    for (int y = 0; y < out->rows; y++)
        for (int x = 0; x < out->width; x++) out->v[size_t(y * out->width + x)] = bm.buffer[y * bm.pitch + x];
    return true;
}

// Ink parts (8-connected) and holes (4-connected background closed in by ink).
struct Topology {
    int parts = 0, holes = 0;
    bool operator==(const Topology& o) const { return parts == o.parts && holes == o.holes; }
};

// Flood-fills each region of equal ink state once, using an explicit stack, and counts it as a
// part or a hole. A plain "8" gives one part and two holes, an "i" two parts and no hole.
Topology TopologyOf(int width, int rows, const std::function<bool(int, int)>& ink) {
    // One empty pixel round the picture so the outside is one region.
    const int w = width + 2, h = rows + 2;
    // Takes padded coordinates and shifts them back by one. Border cells answer false without
    // calling `ink`, so the callback never sees a position outside the picture.
    auto inked = [&](int x, int y) { return x > 0 && y > 0 && x <= width && y <= rows && ink(x - 1, y - 1); };
    std::vector<uint8_t> seen(size_t(w * h), 0);
    std::vector<int> todo;
    Topology t;
    for (int start = 0; start < w * h; start++) {
        if (seen[size_t(start)]) continue;
        const bool in = inked(start % w, start / w);
        bool outside = false;
        seen[size_t(start)] = 1;
        todo.push_back(start);
        while (!todo.empty()) {
            const int p = todo.back(), px = p % w, py = p / w;
            todo.pop_back();
            // Background that reaches the padded border is the outside and not a hole. Ink regions
            // never set this, as the border holds no ink.
            outside |= px == 0 || py == 0 || px == w - 1 || py == h - 1;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    const int nx = px + dx, ny = py + dy;
                    // Diagonal steps are allowed for ink only. If background could also pass
                    // diagonally, it would leak out between two ink pixels that touch at a corner,
                    // and a closed ring would lose its hole.
                    if ((!dx && !dy) || (!in && dx && dy) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    if (seen[size_t(ny * w + nx)] || inked(nx, ny) != in) continue;
                    seen[size_t(ny * w + nx)] = 1;
                    todo.push_back(ny * w + nx);
                }
        }
        if (in)
            t.parts++;
        else if (!outside)
            t.holes++;
    }
    return t;
}

// The letter's own parts and holes: its outline drawn eight times larger.
Topology OutlineTopology(FT_Face face, FT_UInt index, int pixels) {
    Topology t;
    // At eight times the size, thin gaps and counters survive the half-coverage threshold below. A
    // failed load leaves the counts at 0 and 0.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels * 8));
    if (!FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING)) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        t = TopologyOf(int(bm.width), int(bm.rows), [&](int x, int y) { return bm.buffer[y * bm.pitch + x] >= 128; });
    }
    // The caller's later loads rely on the face being at the real size again.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
    return t;
}

// Pearson correlation of two pictures of equal length, from -1 to 1. It ignores scale and offset,
// so 0/255 ink can be compared directly with grey coverage.
double Correlation(const std::vector<uint8_t>& grey, const std::vector<uint8_t>& ink) {
    double mg = 0, mi = 0;
    for (size_t i = 0; i < grey.size(); i++) mg += grey[i], mi += ink[i];
    mg /= double(grey.size()), mi /= double(grey.size());
    double s = 0, sg = 0, si = 0;
    for (size_t i = 0; i < grey.size(); i++) {
        const double a = grey[i] - mg, b = ink[i] - mi;
        s += a * b, sg += a * a, si += b * b;
    }
    // A picture of one flat value has no variance; it scores 0 instead of dividing by zero.
    return sg > 0 && si > 0 ? s / std::sqrt(sg * si) : 0;
}

// Letters drawn by hand where the threshold search leaves them too like
// another at that size (a block for "W", "S" as "5", "B" as "8"): rows from
// the top, '#' ink, `top` rows above the baseline.
struct HandGlyph {
    int pixels;
    char ch;
    int top;
    const char* rows;
};
constexpr HandGlyph kHandDrawn[] = {
    // The message font.
    {10, 'A', 7, "..#../.#.#./.#.#./.#.#./#####/#...#/#...#"},
    {10, 'B', 7, "###../#..#./#..#./####./#...#/#...#/####."},
    {10, 'R', 7, "###../#..#./#..#./###../#.#../#..#./#...#"},
    {10, 'V', 7, "#...#/#...#/.#.#./.#.#./.#.#./..#../..#.."},
    {10, 'W', 7, "#..#..#/#..#..#/#.#.#.#/#.#.#.#/#.#.#.#/.#...#./.#...#."},
    {10, '8', 7, ".##./#..#/#..#/.##./#..#/#..#/.##."},
    {10, 'v', 5, "#...#/#...#/.#.#./.#.#./..#.."},
    {10, 'w', 5, "#..#..#/#..#..#/#.#.#.#/#.#.#.#/.#...#."},
    {10, '0', 7, ".##./##.#/#..#/#..#/#..#/#.##/.##."},
    // The staff roll's small font.
    {7, '8', 5, ".##./#..#/.##./#..#/.##."},
    {7, '9', 5, ".#./#.#/.##/..#/##."},
    {7, 'A', 5, "..#../.#.#./.#.#./#####/#...#"},
    {7, 'B', 5, "##../#.#./###./#..#/###."},
    {7, 'D', 5, "##../#.#./#..#/#.#./##.."},
    {7, 'M', 5, "#...#/##.##/#.#.#/#.#.#/#...#"},
    {7, 'N', 5, "#...#/##..#/#.#.#/#..##/#...#"},
    {7, 'P', 5, "###./#..#/###./#.../#..."},
    {7, 'S', 5, ".##/#../.#./..#/##."},
    {7, 'W', 5, "#.##.#/#.##.#/#.##.#/.#..#./.#..#."},
    {7, 'e', 4, ".#./###/#../.##"},
    {7, 'i', 5, "#/./#/#/#"},
    {7, 'j', 5, ".#/../.#/.#/.#/#."},
    {7, 's', 4, ".##/#../.##/##."},
    {7, 't', 5, ".#./###/.#./.#./.##"},
    {7, 'w', 4, "#.##.#/#.##.#/.#..#./.#..#."},
    // The staff roll's tall font.
    {12, '0', 9, "..##../.#..#./.#..#./#....#/#....#/#....#/.#..#./.#..#./..##.."},
    {12, 'B', 9, "###../#..#./#..#./#..#./####./#...#/#...#/#...#/####."},
};

// Parses the '/'-separated rows of the entry that matches both size and character: "#/./#/#/#"
// becomes one column by five rows. `left` stays 0. On false, `out` is untouched and the caller
// goes on to the outline search.
bool HandDrawn(uint32_t ch, int pixels, int maxWidth, TypefaceBitmap* out) {
    for (const HandGlyph& h : kHandDrawn) {
        // The cast through uint8_t keeps a signed char from turning into a huge value when
        // compared with the Unicode number.
        if (h.pixels != pixels || uint32_t(uint8_t(h.ch)) != ch) continue;
        TypefaceBitmap b;
        b.top = h.top;
        for (const char* r = h.rows; *r; r++) {
            int w = 0;
            for (; r[w] && r[w] != '/'; w++) b.ink.push_back(r[w] == '#');
            if (b.rows && w != b.width) return false;  // rows of one width only
            b.width = w, b.rows++;
            r += w;
            // `r` now stands on the '/' or on the terminator. The loop's own increment may step
            // over the first but must not step past the second.
            if (!*r) break;
        }
        // A drawing cannot be condensed, so one that is too wide gives way to the rendered
        // outline.
        if (b.width > maxWidth) return false;
        *out = std::move(b);
        return true;
    }
    return false;
}

}  // namespace

bool RenderTypefaceGlyph(FT_Face face, uint32_t ch, int pixels, int maxWidth, TypefaceBitmap* out) {
    if (HandDrawn(ch, pixels, maxWidth, out)) return true;
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    // Index 0 is FreeType's missing-glyph entry, so a character the face lacks is refused and no
    // placeholder box is drawn.
    if (!index || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels))) return false;
    const Topology want = OutlineTopology(face, index, pixels);
    FT_Set_Transform(face, nullptr, nullptr);
    double stem = 1, width = 0;
    // The "l" serves as a sample of one upright stroke; its width, converted from 1/64 pixel,
    // tells Grey how much to thicken condensed letters. The stem stays 1 pixel if it cannot be
    // loaded.
    if (!FT_Load_Char(face, 'l', FT_LOAD_NO_HINTING)) stem = face->glyph->metrics.width / 64.0;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING)) return false;
    width = face->glyph->metrics.width / 64.0;
    // Every sub-pixel position and level of each condensing that fits: the
    // first choice keeps the letter's parts and holes, then the nearest to
    // its grey rendering.
    bool found = false, foundKeeps = false;
    double foundScore = -2;
    for (double slack : {0.0, 0.5, 1.0, 1.5}) {
        // For an 8-pixel letter and 6 columns the four slacks give 0.75, 0.6875, 0.625 and 0.5625.
        // The tighter ones help when thickening or the sub-pixel shift spills ink into one more
        // column. With one column, slacks of 1.0 and 1.5 give zero or less and are skipped.
        const double squeeze = width > 0 ? std::min(1.0, (maxWidth - slack) / width) : 1.0;
        if (squeeze <= 0) continue;
        for (int phase = 0; phase < 8; phase++) {
            GreyGlyph g;
            if (!Grey(face, index, squeeze, stem, phase / 8.0, &g) || g.v.empty()) continue;
            // Eight levels from 51 to 142, about 20% to 56% coverage. With four slacks and eight
            // phases, that is up to 256 candidates per character.
            for (int level = 51; level <= 153; level += 13) {
                TypefaceBitmap b;
                b.rows = g.rows, b.top = g.top;
                int x0 = g.width, x1 = 0;
                for (int y = 0; y < g.rows; y++)
                    for (int x = 0; x < g.width; x++)
                        if (g.v[size_t(y * g.width + x)] >= level) x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                // `x1` is one past the last inked column. With no ink it stays 0 while `x0` stays
                // at the full width, so blank candidates drop out here together with those too
                // wide.
                if (x1 <= x0 || x1 - x0 > maxWidth) continue;
                std::vector<uint8_t> ink(g.v.size());
                for (size_t i = 0; i < ink.size(); i++) ink[i] = g.v[i] >= level ? 255 : 0;
                // Only columns are trimmed, and `left` moves by the same amount to keep the ink in
                // place. Rows are kept even when blank, so `top` still counts from the baseline.
                b.width = x1 - x0, b.left = g.left + x0;
                b.ink.resize(size_t(b.width * b.rows));
                for (int y = 0; y < b.rows; y++)
                    for (int x = 0; x < b.width; x++)
                        b.ink[size_t(y * b.width + x)] = ink[size_t(y * g.width + x0 + x)] ? 1 : 0;
                const bool keeps = TopologyOf(b.width, b.rows, [&](int x, int y) { return b.At(x, y); }) == want;
                const double score = Correlation(g.v, ink);
                // Keeping the topology outranks any score: a candidate that keeps it at 0.70 beats
                // one that does not at 0.95. Ties keep the earlier candidate, which is the one
                // with less slack, then the smaller shift, then the lower level.
                if (found && (foundKeeps > keeps || (foundKeeps == keeps && score <= foundScore))) continue;
                *out = b;
                found = true, foundKeeps = keeps, foundScore = score;
            }
        }
    }
    return found;
}

namespace {

// The face pixels of one code's 16x16 cell.
struct FaceCell {
    uint8_t px[kCell][kCell] = {};
};

// Every code's cell drawn from the typeface (once per typeface: the search
// for the best threshold is slow); empty when it cannot be opened.
const std::vector<FaceCell>& FaceCells(const std::string& path) {
    static std::mutex sLock;
    static std::map<std::string, std::vector<FaceCell>> sCells;
    // Held through the whole search, so a second caller waits for the finished cells. The returned
    // reference stays valid after the unlock because map entries do not move when others are
    // added.
    std::lock_guard<std::mutex> hold(sLock);
    // The empty entry goes in first, so a typeface that fails to open is remembered as empty and
    // not tried again.
    auto [it, added] = sCells.try_emplace(path);
    if (!added) return it->second;
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return it->second;
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), 0, &face)) {
        FT_Done_FreeType(lib);
        return it->second;
    }
    std::vector<FaceCell> cells(256);
    const GlyphWidthTable* widths = PortLatinGlyphWidths();
    for (uint32_t c = 0; c < 256; c++) {
        // The face leaves the advance's last column to its shadow.
        const int maxWidth = std::max(1, int(widths->widths[c]) - 1);
        TypefaceBitmap bm;
        if (c == 0x20 || !Unicode(c) || !RenderTypefaceGlyph(face, Unicode(c), kPixelSize, maxWidth, &bm)) continue;
        // Moves the glyph left if its right edge would pass `maxWidth`, and never starts it before
        // column 0: width 5 in 6 columns with `left` 2 starts at column 1.
        const int x0 = std::max(0, std::min(bm.left, maxWidth - bm.width));
        for (int y = 0; y < bm.rows; y++)
            for (int x = 0; x < bm.width; x++) {
                // A capital with `top` 7 fills rows 4 to 10, just above row 11; descenders
                // continue from row 11 down. Pixels outside the cell are dropped.
                const int cx = x0 + x, cy = kBaseline - bm.top + y;
                if (cx >= 0 && cx < kCell && cy >= 0 && cy < kCell && bm.At(x, y)) cells[c].px[cy][cx] = 1;
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    it->second = std::move(cells);
    return it->second;
}

}  // namespace

bool PutTypefaceFont(SyntheticCart& cart, const std::string& path) {
    const std::vector<FaceCell>& cells = FaceCells(path);
    // Tested before the first write, which is what leaves the cartridge unchanged on failure.
    if (cells.empty()) {
        fprintf(stderr, "test font: %s could not be opened; the cartridge keeps its glyphs\n", path.c_str());
        return false;
    }
    for (int p = 0; p < 6; p++) {
        // Colours take two bytes each, so offsets 2 and 4 are entries 1 and 2; entry 0 is not
        // touched.
        cart.Put16(kTextPalettes[p] + 2, Rgb(kTextColours[p][0]));
        cart.Put16(kTextPalettes[p] + 4, Rgb(kTextColours[p][1]));
    }
    for (uint32_t c = 0; c < 256; c++) {
        const uint32_t frame = kFrameBase + 8 * c;
        cart.Put32(ROM_MSG_LATIN_FONT_FRAMES + 4 * c, frame);
        // The last value steps by four per code because a 16x16 cell takes four 8x8 tiles.
        cart.PutSpriteFrame(frame, {{0, 0, 0, 1, int(4 * c)}});
        const auto& face1 = cells[c].px;
        uint8_t tiles[GLYPH_TILE_BYTES] = {};
        for (int cy = 0; cy < kCell; cy++)
            for (int cx = 0; cx < kCell; cx++) {
                int v = face1[cy][cx];
                // The shadow is the face moved one pixel right and down, and face pixels win where
                // the two meet.
                if (!v && cx > 0 && cy > 0 && face1[cy - 1][cx - 1]) v = 2;
                // Tiles run left to right, then down, with 32 bytes each and two pixels per byte,
                // the left one in the low nibble. Pixel (9, 10) is in tile 3, at byte 96 + 8 + 0 =
                // 104, in the high nibble. TextInPicture decodes the same layout.
                uint8_t& byte = tiles[((cy / 8) * 2 + cx / 8) * 32 + (cy % 8) * 4 + (cx % 8) / 2];
                byte |= uint8_t((cx & 1) ? v << 4 : v);
            }
        cart.PutBytes(ROM_MSG_LATIN_FONT_TILES + GLYPH_TILE_BYTES * c, tiles, sizeof tiles);
    }
    return true;
}

std::vector<TextPlace> TextInPicture(const SyntheticCart& cart, const std::vector<uint32_t>& codes,
                                     const std::vector<uint32_t>& px, int w, int h, uint32_t face, bool shadowed) {
    // Every face pixel of the laid-out glyphs, from the pen's start (the
    // game's advances place them), and, when shadowed, their shadow pixels
    // that no face covers, which must not be of the face colour.
    std::set<std::pair<int, int>> ink, shadow;
    int pen = 0;
    for (uint32_t code : codes) {
        const uint8_t* tiles = &cart.bytes[ROM_MSG_LATIN_FONT_TILES - 0x08000000u + GLYPH_TILE_BYTES * (code & 0xFF)];
        for (int cy = 3; cy <= 12; cy++)
            for (int cx = 0; cx < kCell; cx++) {
                const uint8_t byte = tiles[((cy / 8) * 2 + cx / 8) * 32 + (cy % 8) * 4 + (cx % 8) / 2];
                const int v = (cx & 1) ? byte >> 4 : byte & 0xF;
                // Positions are relative to the pen's start and to cell row 3. Sets merge the
                // pixels where neighbouring glyphs overlap.
                if (v) (v == 1 ? ink : shadow).insert({pen + cx, cy - 3});
            }
        pen += PortLatinGlyphWidths()->widths[code & 0xFF];
    }
    if (shadowed)
        for (const auto& p : ink) shadow.erase(p);
    else
        shadow.clear();
    std::vector<TextPlace> found;
    // Without ink there is nothing to compare, and every position would count as a match.
    if (ink.empty()) return found;
    // The rightmost column needed, by face or shadow, bounds the scan below; past it, a lookup
    // would run into the next picture row.
    int right = 0;
    for (const auto& p : ink) right = std::max(right, p.first);
    for (const auto& p : shadow) right = std::max(right, p.first);
    // The top byte is masked off on both sides, so only the 24 colour bits are compared.
    auto is = [&](int x, int y) { return (px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF) == (face & 0xFFFFFF); };
    for (int y = 0; y + 10 <= h; y++)
        for (int x = 0; x + right < w; x++) {
            bool all = true;
            for (const auto& [dx, dy] : ink)
                if (!is(x + dx, y + dy)) {
                    all = false;
                    break;
                }
            // Rejects the place at the first shadow pixel that has the face colour; `all` in the
            // condition also skips this check when the face has already failed.
            for (auto it = shadow.begin(); all && it != shadow.end(); ++it) all = !is(x + it->first, y + it->second);
            if (all) found.push_back({x, y, pen});
        }
    return found;
}

int GlyphsInPicture(const SyntheticCart& cart, uint32_t code, const std::vector<uint32_t>& px, int w, int h,
                    uint32_t face) {
    // With shadows off only face pixels are tested, so what surrounds the glyph does not matter
    // and overlapping matches each count.
    return int(TextInPicture(cart, {code}, px, w, h, face, false).size());
}
