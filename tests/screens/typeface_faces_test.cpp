// Every letter and digit of the faces the test cartridge draws from its
// typeface reads as itself: each glyph is compared with the typeface's own
// grey rendering of every letter at the same size, condensed as much as the
// face condensed the glyph (strokes kept), and must lie nearest to its own
// letter by a clear margin. The screen art's words, the typeface's own grey
// rendering in the palette's two levels, must lie nearest their own letter
// at every size the art uses.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "msg/text.h"
#include "port/font.h"
#include "screen_art_cart.h"
#include "sroll_cart.h"
#include "synthetic_cart.h"
#include "typeface_font.h"

namespace {

// Own letter over the nearest other by at least this much correlation.
constexpr double kMargin = 0.05;
// Letters the typeface itself draws this alike (O/Q at small sizes, I/l) are
// not held apart.
constexpr double kTwin = 0.95;

// A glyph's coverage (0-1), `base` rows above the baseline.
struct Glyph {
    int w = 0, h = 0, base = 0;
    std::vector<float> v;
    float At(int x, int y) const { return v[size_t(y * w + x)]; }
};

// The comparison grid: rows from kUp above the baseline to kDown below.
constexpr int kUp = 24, kDown = 12, kRows = kUp + kDown, kCols = 32, kLeft = 8;
using Grid = std::vector<float>;

double Correlation(const Grid& a, const Grid& b) {
    // Over the box where either has ink, so the empty margin does not count.
    int c0 = kCols, c1 = -1, r0 = kRows, r1 = -1;
    for (int y = 0; y < kRows; y++)
        for (int x = 0; x < kCols; x++)
            if (a[size_t(y * kCols + x)] > 0.02f || b[size_t(y * kCols + x)] > 0.02f) {
                c0 = std::min(c0, x), c1 = std::max(c1, x), r0 = std::min(r0, y), r1 = std::max(r1, y);
            }
    if (c1 < 0) return 0;
    // A pixel of background round it: a lone bar is not a flat window.
    c0 = std::max(0, c0 - 1), r0 = std::max(0, r0 - 1), c1 = std::min(kCols - 1, c1 + 1),
    r1 = std::min(kRows - 1, r1 + 1);
    double ma = 0, mb = 0, n = double((c1 - c0 + 1) * (r1 - r0 + 1));
    for (int y = r0; y <= r1; y++)
        for (int x = c0; x <= c1; x++) ma += a[size_t(y * kCols + x)], mb += b[size_t(y * kCols + x)];
    ma /= n, mb /= n;
    double s = 0, sa = 0, sb = 0;
    for (int y = r0; y <= r1; y++)
        for (int x = c0; x <= c1; x++) {
            const double p = a[size_t(y * kCols + x)] - ma, q = b[size_t(y * kCols + x)] - mb;
            s += p * q, sa += p * p, sb += q * q;
        }
    return sa > 0 && sb > 0 ? s / std::sqrt(sa * sb) : 0;
}

class Typeface {
public:
    Typeface() { ok_ = !FT_Init_FreeType(&lib_) && !FT_New_Face(lib_, kTestFontPath, 0, &face_); }
    ~Typeface() {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    bool Ok() const { return ok_; }
    void SetSize(int pixels) {
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels));
        stem_ = Width('l');
    }
    // The outline's width in pixels.
    double Width(uint32_t ch) {
        FT_Set_Transform(face_, nullptr, nullptr);
        FT_Load_Char(face_, ch, FT_LOAD_NO_HINTING);
        return face_->glyph->metrics.width / 64.0;
    }
    // The letter hinted and rendered grey, condensed by f with its upright
    // strokes kept as wide, its box centred on grid column cx.
    Grid Reference(uint32_t ch, double f, double cx) {
        FT_Matrix m = {FT_Fixed(0x10000 * f), 0, 0, 0x10000};
        FT_Set_Transform(face_, &m, nullptr);
        FT_Load_Char(face_, ch, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
        FT_Set_Transform(face_, nullptr, nullptr);
        FT_Outline* o = &face_->glyph->outline;
        if (f < 1) FT_Outline_EmboldenXY(o, FT_Pos(stem_ * (1 - f) * 64), 0);
        FT_BBox box;
        FT_Outline_Get_CBox(o, &box);
        FT_Outline_Translate(o, FT_Pos((cx - (box.xMin + box.xMax) / 128.0) * 64), 0);
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bm = face_->glyph->bitmap;
        Grid g(size_t(kCols * kRows), 0.f);
        for (unsigned y = 0; y < bm.rows; y++)
            for (unsigned x = 0; x < bm.width; x++) {
                const int gx = face_->glyph->bitmap_left + int(x), gy = int(y) - face_->glyph->bitmap_top + kUp;
                if (gx >= 0 && gx < kCols && gy >= 0 && gy < kRows)
                    g[size_t(gy * kCols + gx)] = bm.buffer[y * unsigned(bm.pitch) + x] / 255.f;
            }
        return g;
    }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
    double stem_ = 1;
};

// A glyph on the grid, the centre of its ink box (anti-aliased edges left out) and how much narrower than
// its letter's outline the face drew it.
struct Placed {
    Grid g;
    double cx = 0, f = 1;
};

Placed Place(const Glyph& m, double outlineWidth) {
    int x0 = m.w, x1 = 0;
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++)
            if (m.At(x, y) > 0.5f) x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
    Placed p;
    p.g.assign(size_t(kCols * kRows), 0.f);
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w && x + kLeft < kCols; x++) {
            const int gy = y - m.base + kUp;
            if (gy >= 0 && gy < kRows) p.g[size_t(gy * kCols + x + kLeft)] = m.At(x, y);
        }
    p.cx = kLeft + (x0 + x1) / 2.0;
    p.f = std::max(1, x1 - x0) / std::max(1.0, outlineWidth);
    return p;
}

// The best correlation over a little slack in the condensing and a row up or
// down, the same for every letter compared.
double Similarity(Typeface& tf, const Placed& p, uint32_t ch) {
    double best = -2;
    for (double k : {0.85, 1.0, 1.15}) {
        const Grid r = tf.Reference(ch, p.f * k, p.cx);
        for (int dy = -1; dy <= 1; dy++) {
            Grid s(r.size(), 0.f);
            for (int y = std::max(0, dy); y < kRows + std::min(0, dy); y++)
                std::copy_n(&r[size_t((y - dy) * kCols)], kCols, &s[size_t(y * kCols)]);
            best = std::max(best, Correlation(p.g, s));
        }
    }
    return best;
}

std::string Letters() {
    std::string s;
    for (char c = '0'; c <= '9'; c++) s += c;
    for (char c = 'A'; c <= 'Z'; c++) s += c;
    for (char c = 'a'; c <= 'z'; c++) s += c;
    return s;
}

std::string Picture(const Glyph& g) {
    std::string s;
    for (int y = 0; y < g.h; y++) {
        s += "    ";
        for (int x = 0; x < g.w; x++) s += g.At(x, y) >= 0.75f ? '#' : g.At(x, y) > 0.1f ? '+' : '.';
        s += '\n';
    }
    return s;
}

struct Reading {
    double own = 0, next = -2;
    char nearest = '?';
};

// Either letter of the typeface taken for the other.
bool Twins(Typeface& tf, char a, char b) {
    for (char x : {a, b}) {
        Placed self;
        self.cx = kCols / 2.0;
        self.g = tf.Reference(uint8_t(x), 1.0, self.cx);
        if (Similarity(tf, self, uint8_t(x == a ? b : a)) >= kTwin) return true;
    }
    return false;
}

// How the glyph drawn for `letter` reads against every letter of the typeface.
Reading Read(Typeface& tf, int pixels, const Glyph& g, char letter) {
    tf.SetSize(pixels);
    const Placed p = Place(g, tf.Width(uint8_t(letter)));
    Reading r;
    r.own = Similarity(tf, p, uint8_t(letter));
    for (char other : Letters()) {
        if (other == letter || Twins(tf, letter, other)) continue;
        const double s = Similarity(tf, p, uint8_t(other));
        if (s > r.next) r.next = s, r.nearest = other;
    }
    return r;
}

// ---- the faces ----

struct Face {
    const char* name;
    int pixels;
    std::function<Glyph(char)> glyph;
    double margin = kMargin;
};

// The message font's 16x16 cell rows [first, last] (colour 1, the face),
// the baseline under row 10.
Glyph LatinGlyph(const SyntheticCart& cart, char c, int first, int last) {
    const uint8_t* tiles = &cart.bytes[ROM_MSG_LATIN_FONT_TILES - 0x08000000u + GLYPH_TILE_BYTES * uint8_t(c)];
    Glyph g;
    g.w = 16, g.h = last - first + 1, g.base = 11 - first;
    g.v.assign(size_t(g.w * g.h), 0.f);
    for (int cy = first; cy <= last; cy++)
        for (int cx = 0; cx < 16; cx++) {
            const uint8_t byte = tiles[((cy / 8) * 2 + cx / 8) * 32 + (cy % 8) * 4 + (cx % 8) / 2];
            if (((cx & 1) ? byte >> 4 : byte & 0xF) == 1) g.v[size_t((cy - first) * 16 + cx)] = 1.f;
        }
    return g;
}

Glyph SrollGlyph(uint32_t font, char c) {
    Glyph g;
    g.w = 8, g.h = font == 0 ? 8 : 16, g.base = font == 0 ? 6 : 12;
    g.v.assign(size_t(g.w * g.h), 0.f);
    for (int y = 0; y < g.h; y++)
        for (int x = 0; x < g.w; x++)
            if (SrollCartPixel(font, uint8_t(c), uint32_t(y), uint32_t(x)) == 1) g.v[size_t(y * g.w + x)] = 1.f;
    return g;
}

// A letter of the screen art's words: ink full, the anti-aliased edge half.
Glyph ArtGlyph(int pixels, char c) {
    constexpr uint8_t kInk = 1, kEdge = 2;
    TextCanvas canvas;
    canvas.Text(std::string(1, c), pixels, 128, 100, kInk, kEdge);
    FT_Library lib;
    FT_Face face;
    int ascender = 0;
    if (!FT_Init_FreeType(&lib)) {
        if (!FT_New_Face(lib, kTestFontPath, 0, &face)) {
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
            ascender = int(face->size->metrics.ascender >> 6);
            FT_Done_Face(face);
        }
        FT_Done_FreeType(lib);
    }
    Glyph g;
    g.w = 32, g.h = 32, g.base = 20;
    g.v.assign(size_t(g.w * g.h), 0.f);
    const int top = 100 + ascender - g.base;
    for (int y = 0; y < g.h; y++)
        for (int x = 0; x < g.w; x++) {
            const uint8_t px = canvas.px[size_t(top + y) * 256 + size_t(112 + x)];
            g.v[size_t(y * g.w + x)] = px == kInk ? 1.f : px == kEdge ? 0.5f : 0.f;
        }
    return g;
}

const SyntheticCart& FontCart() {
    static const SyntheticCart cart = [] {
        SyntheticCart c;
        PutTypefaceFont(c);
        return c;
    }();
    return cart;
}

std::vector<Face> Faces() {
    std::vector<Face> faces = {
        {"message font", 10, [](char c) { return LatinGlyph(FontCart(), c, 0, 15); }},
        // The options overlay draws the message font's rows 3-12.
        {"overlay", 10, [](char c) { return LatinGlyph(FontCart(), c, 3, 12); }},
        {"staff roll font 0", 7, [](char c) { return SrollGlyph(0, c); }},
        {"staff roll font 1", 12, [](char c) { return SrollGlyph(1, c); }},
    };
    // The art's words: at these sizes its two levels leave letters the typeface
    // draws much alike (0/D/O, B/8, R/P) closer than the fonts' margin.
    for (int pixels : {10, 11, 12, 16})
        faces.push_back({"screen art", pixels, [pixels](char c) { return ArtGlyph(pixels, c); }, 0.0});
    return faces;
}

TEST(TypefaceFaces, EveryLetterAndDigitReadsAsItself) {
    Typeface tf;
    ASSERT_TRUE(tf.Ok()) << kTestFontPath;
    for (const Face& face : Faces())
        for (char c : Letters()) {
            const Glyph g = face.glyph(c);
            const Reading r = Read(tf, face.pixels, g, c);
            EXPECT_GT(r.own - r.next, face.margin) << face.name << " " << face.pixels << " px '" << c << "' reads "
                                                   << r.own << ", '" << r.nearest << "' " << r.next << "\n"
                                                   << Picture(g);
        }
}

// The letters the fonts once drew as others, and the letter each was taken
// for: the message font (and so the overlay) thresholded at one level, the
// staff roll's fonts before their hand-drawn letters.
TEST(TypefaceFaces, FormerConfusionsAreGone) {
    struct Case {
        const char* face;
        char letter, takenFor;
    };
    constexpr const char* kMsg = "message font";
    constexpr Case kCases[] = {
        {kMsg, 'k', 't'},
        {kMsg, 'f', 'l'},
        {kMsg, 'o', 'a'},
        {kMsg, 'o', 'q'},
        {kMsg, '0', 'D'},
        {kMsg, '1', '3'},
        {kMsg, '6', 'B'},
        {kMsg, 'M', 'H'},
        {kMsg, 'R', '8'},
        {kMsg, 'h', '0'},
        {kMsg, 'm', 'w'},
        {kMsg, 'n', '0'},
        {kMsg, 'w', 'W'},
        {kMsg, 'O', 'C'},
        {kMsg, 't', 'L'},
        {kMsg, 'E', 'F'},
        {kMsg, 'B', '8'},
        {kMsg, '0', 'O'},
        {"staff roll font 0", '9', 'B'},
        {"staff roll font 0", '8', 'B'},
        {"staff roll font 0", 'B', '8'},
        {"staff roll font 0", 'D', 'O'},
        {"staff roll font 0", 'P', 'F'},
        {"staff roll font 0", 'S', '6'},
        {"staff roll font 0", 'S', '5'},
        {"staff roll font 1", '0', 'O'},
        {"staff roll font 1", 'B', '8'},
    };
    Typeface tf;
    ASSERT_TRUE(tf.Ok()) << kTestFontPath;
    const std::vector<Face> faces = Faces();
    for (const Case& c : kCases) {
        const auto face = std::find_if(faces.begin(), faces.end(),
                                       [&](const Face& f) { return f.name == std::string(c.face); });
        ASSERT_NE(face, faces.end()) << c.face;
        tf.SetSize(face->pixels);
        const Glyph g = face->glyph(c.letter);
        const Placed p = Place(g, tf.Width(uint8_t(c.letter)));
        const double own = Similarity(tf, p, uint8_t(c.letter)), other = Similarity(tf, p, uint8_t(c.takenFor));
        EXPECT_GE(own - other, kMargin) << c.face << " '" << c.letter << "' " << own << " against '" << c.takenFor
                                        << "' " << other << "\n"
                                        << Picture(g);
    }
}

}  // namespace
