// The redrawn text: synthetic glyph lists drawn headless on a software
// renderer and read back; the fonts, glyph shapes and caches behind them.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hd/hd_text.h"
#include "hd/hd_text_internal.h"
#include "port/config.h"
#include "temp_dir.h"
#include "typeface_font.h"

namespace {

// Lays out glyph records as the game would, draws them with the outline font, and compares both
// the recorded placements and the pixels read back with positions worked out from the font's own
// metrics. Rec and Word build the records, the fixture's Draw passes them on, and each drawn glyph
// leaves an entry in `placed`. The font tests skip the drawing and inspect glyph bitmaps or cached
// glyphs directly. Fonts, caches, the recording target and the list of hidden letters outlive a
// single test, so the fixture resets them around each one.
constexpr int W = 640, H = 360;
// Face and shadow use separate channels, so each can be measured alone even where edges are
// blended.
constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF;

// Fields not named here stay zero. With clip0 and clip1 both zero a small glyph is drawn whole, as
// the small-text test relies on.
PortTextGlyph Rec(int x, int y, int code, int style = PORT_TEXT_FLOWING, uint32_t face = RED, uint32_t shadow = BLUE) {
    PortTextGlyph g = {};
    g.x = x;
    g.y = y;
    g.code = uint16_t(code);
    g.style = uint8_t(style);
    g.face = face;
    g.shadow = shadow;
    return g;
}

// Records for a word as the game lays it out: each glyph at the previous
// one's x plus its game advance; a blank leaves a gap and no record.
void Word(std::vector<PortTextGlyph>* out, int* x, int y, const char* text, int style = PORT_TEXT_FLOWING) {
    // On return *x is the end of the word in game pixels, which callers use to place the next word
    // or to find the middle of the line.
    for (const char* c = text; *c; c++) {
        // The cast keeps codes above 127 positive: 0x97 must arrive as 151, not as -105 where char
        // is signed.
        if (*c != ' ') out->push_back(Rec(*x, y, uint8_t(*c), style));
        int code = uint8_t(*c);
        *x += HdGameAdvance(style == PORT_TEXT_SUBTITLE && code == 151 ? 25 : code);  // the dash is glyph 25
    }
}

// HdTextRecord is given the addresses of `placed` and `placedCount`, so the vector must not be
// resized while recording is on.
struct HdTextFixture : testing::Test {
    TempDir dir;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* r = nullptr;
    std::vector<HdPlacement> placed = std::vector<HdPlacement>(512);
    int placedCount = 0;

    void SetUp() override {
        // The path is set before the reset, so the fonts loaded next are looked for in this test's
        // own directory.
        PortConfigSetDataPath(dir.path.c_str());
        PortHdTextReset();
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        r = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        HdTextRecord(placed.data(), int(placed.size()), &placedCount);
    }
    void TearDown() override {
        // Recording stops before the members it points to are destroyed.
        HdTextRecord(nullptr, 0, nullptr);
        // Shows the hidden letters again, or the next test would run with a font that lacks them.
        HdTextHideFromMain(nullptr, 0);
        PortHdTextReset();  // before the renderer takes the textures with it
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
    }
    // Places game pixel (x, y) at (x * scale + ox, y * scale + oy). The count restarts, so a test
    // that draws several times reads the placements of its last list only.
    void Draw(const std::vector<PortTextGlyph>& list, float ox, float oy, float scale) {
        placedCount = 0;
        HdTextDrawList(r, 0, list.data(), int(list.size()), ox, oy, scale);
    }
    uint32_t Pixel(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
    }
    // Bounding box of the pixels whose dominant channel is `colour`.
    SDL_Rect Ink(uint32_t colour) const {
        // Starts as an inverted box, so that the first hit sets all four sides. With no hit the
        // result has a negative size, {640, 360, -640, -360}.
        int x0 = W, y0 = H, x1 = -1, y1 = -1;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                uint32_t p = Pixel(x, y);
                // Half strength is the limit, which leaves out faint edge pixels; any colour but
                // RED is measured in the blue channel.
                bool hit = colour == RED ? (p >> 16 & 0xFF) > 128 : (p & 0xFF) > 128;
                if (!hit) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // The outline font's advance in window pixels, as opposed to HdGameAdvance, which counts game
    // pixels.
    int Advance(float scale, int style, int code) {
        return HdGlyphLatin(r, HdFontForScale(scale, style), code)->advance;
    }
};

using HdTextDraw = HdTextFixture;
using HdTextFont = HdTextFixture;

TEST_F(HdTextDraw, OutlineInkLiesAtThePenPositions) {
    std::vector<PortTextGlyph> list;
    int x = 16;
    Word(&list, &x, 20, "Hello");
    const float scale = 3, ox = 10, oy = 5;
    Draw(list, ox, oy, scale);
    ASSERT_EQ(placedCount, 5);
    // The run starts at the game's first x and moves by the outline advances.
    float pen = 16 * scale + ox;
    // The baseline lies 11 game pixels below the record's y: (20 + 11) * 3 + 5 = 98.
    int baseline = int((20 + 11) * scale + oy);
    for (int i = 0; i < placedCount; i++) {
        const HdGlyph* g = HdGlyphLatin(r, HdFontForScale(scale, 0), list[size_t(i)].code);
        // The pen starts at 16 * 3 + 10 = 58; it is rounded to a whole pixel before the glyph's
        // left bearing is added.
        EXPECT_EQ(placed[size_t(i)].dst.x, int(std::floor(pen + 0.5f)) + g->left) << "glyph " << i;
        // `top` counts rows above the baseline, so h - top is how far the glyph reaches below it.
        EXPECT_EQ(placed[size_t(i)].dst.y + placed[size_t(i)].dst.h, baseline + (g->h - g->top)) << "glyph " << i;
        pen += float(g->advance);
    }
    // Face ink inside the placed boxes only, and some in each.
    int outside = 0;
    std::vector<int> inBox(static_cast<size_t>(placedCount));
    for (int y = 0; y < H; y++)
        for (int x2 = 0; x2 < W; x2++) {
            // Shadow pixels have no red and are passed over here.
            if ((Pixel(x2, y) >> 16 & 0xFF) <= 128) continue;
            bool in = false;
            for (int i = 0; i < placedCount; i++) {
                SDL_Point p = {x2, y};
                if (SDL_PointInRect(&p, &placed[size_t(i)].dst)) {
                    in = true;
                    // Boxes may overlap, so a pixel can count for more than one glyph; `outside`
                    // counts those in none.
                    inBox[size_t(i)]++;
                }
            }
            outside += !in;
        }
    EXPECT_EQ(outside, 0);
    for (int i = 0; i < placedCount; i++) EXPECT_GT(inBox[size_t(i)], 0) << "glyph " << i;
}

TEST_F(HdTextDraw, ShadowSitsHalfAScaleRightAndDown) {
    struct Case {
        float scale;
        int offset;
    };
    // Half the scale, rounded down: 3 gives 1 and 5 gives 2.
    for (Case c : {Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 2}}) {
        SDL_RenderClear(r);
        Draw({Rec(40, 40, 'I')}, 0, 0, c.scale);
        SDL_Rect face = Ink(RED), shadow = Ink(BLUE);
        // The right and bottom edges are compared because that is where the shadow shows from
        // under the face.
        EXPECT_EQ(shadow.x + shadow.w, face.x + face.w + c.offset) << "scale " << c.scale;
        EXPECT_EQ(shadow.y + shadow.h, face.y + face.h + c.offset) << "scale " << c.scale;
    }
}

TEST_F(HdTextFont, CapitalHIsSevenGamePixelsPerScale) {
    for (float scale : {2.0f, 3.0f, 4.0f, 6.0f}) {
        HdFont* f = HdFontForScale(scale, PORT_TEXT_FLOWING);
        ASSERT_NE(f, nullptr);
        HdBitmap b;
        ASSERT_TRUE(HdRenderLatin(f, 'H', &b));
        // At scale 3 the letter should be 21 rows high; one row either way is left for rounding.
        EXPECT_NEAR(b.h, 7 * scale, 1) << "scale " << scale;
    }
}

TEST_F(HdTextDraw, WordGapsBecomeOutlineBlanks) {
    const float scale = 3;
    const int S = HdGameAdvance(' ');
    const int space = Advance(scale, 0, ' ');
    struct Case {
        int gap;     // game pixels between the words
        int blanks;  // outline blanks expected, -1: the second word starts at its own x
    };
    // Up to two game blanks count as word spacing and become as many outline blanks. One pixel
    // more, 2 * S + 1, already makes the second word start at its own position.
    for (Case c : {Case{S, 1}, Case{2 * S, 2}, Case{2 * S + 1, -1}, Case{40, -1}}) {
        std::vector<PortTextGlyph> list;
        int x = 8;
        Word(&list, &x, 30, "mm");
        int second = x + c.gap;
        x = second;
        Word(&list, &x, 30, "ab");
        Draw(list, 0, 0, scale);
        ASSERT_EQ(placedCount, 4);
        float pen = 8 * scale + 2 * Advance(scale, 0, 'm');
        // A word that starts at its own x is still kept at least one outline blank from the
        // previous word, whose outline may be wider than the game's glyphs.
        float expected = c.blanks < 0 ? std::max(second * scale, pen + space) : pen + c.blanks * space;
        const HdGlyph* a = HdGlyphLatin(r, HdFontForScale(scale, 0), 'a');
        EXPECT_EQ(placed[2].dst.x, int(std::floor(expected + 0.5f)) + a->left) << "gap " << c.gap;
    }
    // A new line starts again at the game's x.
    std::vector<PortTextGlyph> list;
    int x = 8;
    Word(&list, &x, 30, "mm");
    x = 50;
    Word(&list, &x, 46, "ab");
    Draw(list, 0, 0, scale);
    const HdGlyph* a = HdGlyphLatin(r, HdFontForScale(scale, 0), 'a');
    // The records are 16 game pixels lower, so the pen left by "mm" no longer matters: 50 * 3 =
    // 150 plus the bearing.
    EXPECT_EQ(placed[2].dst.x, int(50 * scale) + a->left);
}

TEST_F(HdTextDraw, SubtitleLineIsCentredOnTheGameLine) {
    const float scale = 3, ox = 7;
    // The hex escape ends at 97 because z is no hex digit.
    for (const char* text : {"Hi", "Wide words here", "a\x97z"}) {  // 0x97: the dash stored as 151
        std::vector<PortTextGlyph> list;
        int x = 60;
        Word(&list, &x, 100, text, PORT_TEXT_SUBTITLE);
        Draw(list, ox, 0, scale);
        // Blanks leave no record, so there is one placement for each visible glyph.
        ASSERT_EQ(placedCount, int(list.size())) << text;
        HdFont* f = HdFontForScale(scale, PORT_TEXT_SUBTITLE);
        const HdGlyph* first = HdGlyphLatin(r, f, list.front().code);
        const HdGlyph* last = HdGlyphLatin(r, f, list.back().code);
        // Taking off the bearing gives the pen position, so the line is measured from first pen to
        // last pen plus advance and not by its ink.
        float left = float(placed[0].dst.x - first->left);
        float right = float(placed[size_t(placedCount) - 1].dst.x - last->left + last->advance);
        // The game's line runs from 60 to the x that Word left behind; its middle is scaled and
        // shifted like any other point.
        EXPECT_NEAR((left + right) / 2, (60 + x) / 2.0f * scale + ox, 1.0f) << text;
    }
}

TEST_F(HdTextDraw, SmallTextIsCentredInItsCellAndClipped) {
    const float scale = 4;
    PortTextGlyph g = Rec(40, 40, 'M', PORT_TEXT_SMALL);
    Draw({g}, 0, 0, scale);
    ASSERT_EQ(placedCount, 1);
    SDL_Rect whole = Ink(RED);
    // A capital is 7 game pixels high at full scale, so 5 / 7 of it makes a capital of 5, or 20
    // window pixels at scale 4.
    const HdGlyph* m = HdGlyphLatin(r, HdFontForScale(5 / 7.0f * scale, PORT_TEXT_SMALL), 'M');
    // The cell is 8 game pixels wide, so half of what the advance leaves of 32 window pixels goes
    // to the left.
    EXPECT_EQ(placed[0].dst.x - m->left, int(std::floor(40 * scale + (8 * scale - m->advance) / 2 + 0.5f)));
    // Small text has its baseline 7 game pixels below y: (40 + 7) * 4 = 188.
    EXPECT_EQ(placed[0].dst.y + m->top, int((40 + 7) * scale));

    SDL_RenderClear(r);
    g.clip0 = 0;
    // Only the first four columns of the cell may show, so the ink has to end by (40 + 4) * 4 =
    // 176 while its left edge stays put.
    g.clip1 = 4;
    Draw({g}, 0, 0, scale);
    SDL_Rect clipped = Ink(RED);
    EXPECT_EQ(clipped.x, whole.x);
    EXPECT_LE(clipped.x + clipped.w, int((40 + 4) * scale));
    EXPECT_LT(clipped.w, whole.w);
}

// Shapes the main font is made to lack, as a face without those letters.
// The accent comes from the fallback face, here the same face as the main.
TEST_F(HdTextFont, MissingLettersAreComposedFromBaseAndAccent) {
    // These are Unicode code points, unlike the codes in the cases below. 0x131 is the dotless i:
    // with it hidden too, the main face cannot supply the bare stem for 0xEE.
    static const uint32_t kHidden[] = {0xEE, 0x131, 0xC7, 0xE9};
    HdTextHideFromMain(kHidden, 4);
    HdFont* f = HdFontForScale(3, PORT_TEXT_FLOWING);
    ASSERT_NE(f, nullptr);
    const int g = 3;  // one game pixel
    struct Case {
        int code, base, accent;  // Windows-1252 codes
    };
    for (Case c : {Case{0xE9, 'e', 0xB4}, Case{0xEE, 'i', 0x88}, Case{0xC7, 'C', 0xB8}}) {
        HdBitmap out, base, mark;
        ASSERT_TRUE(HdRenderLatin(f, c.code, &out)) << c.code;
        ASSERT_TRUE(HdRenderLatin(f, c.base, &base));
        ASSERT_TRUE(HdRenderLatin(f, c.accent, &mark));
        EXPECT_EQ(out.advance, base.advance) << c.code;
        // The accent is centred on the base's ink, not on its advance.
        int markLeft = base.left + (base.w - mark.w) / 2;
        int markTop;  // where the accent's top row lands
        if (c.accent == 0xB8) {
            // base.top - base.h is the level of the foot; g / 2 is 1, so the cedilla overlaps the
            // letter by one row.
            markTop = base.top - base.h + g / 2;  // hangs from the foot
            EXPECT_EQ(out.top, base.top) << c.code;
        } else if (c.base == 'i') {
            // The bitmap of 'i' includes the dot, so the stem's height is not known here and only
            // an upper limit can be checked.
            markTop = out.top;  // above the dotless stem, lower than over the dot
            EXPECT_LT(out.top, base.top + g + mark.h) << c.code;
        } else {
            // One clear game pixel, 3 rows at this scale, lies between the letter's top and the
            // accent.
            markTop = base.top + g + mark.h;
            EXPECT_EQ(out.top, markTop) << c.code;
        }
        // The accent's own coverage, centred over the base's ink.
        int ox = markLeft - out.left, oy = out.top - markTop, differ = 0;
        // The result may be darker than the accent where the base adds ink, but never lighter.
        for (int y = 0; y < mark.h; y++)
            for (int x = 0; x < mark.w; x++)
                if (out.a[size_t((oy + y) * out.w + ox + x)] < mark.a[size_t(y * mark.w + x)]) differ++;
        EXPECT_EQ(differ, 0) << c.code;
        // The cedilla touches the letter, so there is no clear band to check.
        if (c.accent == 0xB8) continue;
        // A clear band of at least one game pixel between accent and base.
        for (int y = mark.h; y < mark.h + g; y++)
            for (int x = 0; x < out.w; x++) EXPECT_LE(out.a[size_t(y * out.w + x)], 24) << c.code << " row " << y;
    }
}

TEST_F(HdTextFont, InvertedMarksAreTurnedWhenTheFontLacksThem) {
    static const uint32_t kHidden[] = {0xBF, 0xA1};
    HdTextHideFromMain(kHidden, 2);
    HdFont* f = HdFontForScale(3, PORT_TEXT_FLOWING);
    ASSERT_NE(f, nullptr);
    for (auto [inverted, upright] : {std::pair{0xBF, '?'}, std::pair{0xA1, '!'}}) {
        HdBitmap turned, plain;
        ASSERT_TRUE(HdRenderLatin(f, inverted, &turned));
        ASSERT_TRUE(HdRenderLatin(f, upright, &plain));
        // Reversing the row-by-row coverage turns the picture by 180 degrees, since it swaps rows
        // and columns at once.
        std::vector<uint8_t> reversed(plain.a.rbegin(), plain.a.rend());
        EXPECT_EQ(turned.a, reversed) << inverted;
        // The height of a capital at scale 3 is 21, and 21 * 0.72 = 15.12 rounds to 15 rows above
        // the baseline.
        EXPECT_EQ(turned.top, int(std::floor(21 * 0.72 + 0.5))) << inverted;
        EXPECT_EQ(turned.advance, plain.advance);
    }
}

TEST(HdTextSjis, CodePointsMapToTwoByteCodes) {
    struct Case {
        uint32_t cp;
        uint16_t sjis;
    };
    const Case cases[] = {
        {0x3042, 0x82A0},  // hiragana a
        {0x6F22, 0x8ABF},  // kanji
        {0x3002, 0x8142},  // ideographic full stop
        {0xFF21, 0x8260},  // full-width A
        {0xFF5E, 0x8160},  // full-width tilde, as code page 932 maps it
        {'A', 0},          // one byte
        {0xFF71, 0},       // half-width katakana: one byte
        {0x1F600, 0},      // none
        {0, 0},
    };
    // A result of 0 means that the character has no two-byte code.
    for (const Case& c : cases) EXPECT_EQ(PortCodepointToSjis(c.cp), c.sjis) << std::hex << "U+" << c.cp;
}

TEST_F(HdTextFont, JapaneseTableHoldsAThousandCodes) {
    HdFont* f = HdFontForScale(2, PORT_TEXT_FLOWING);
    ASSERT_NE(f, nullptr);
    std::vector<const HdGlyph*> first;
    // Runs from 0x8140 to 0x853F without skipping values, so each one takes an entry of its own.
    for (int i = 0; i < 1024; i++) {
        const HdGlyph* g = HdGlyphJp(r, f, uint16_t(0x8140 + i));
        EXPECT_TRUE(g->ready) << i;
        first.push_back(g);
    }
    // The same address comes back, so filling the table did not move earlier entries.
    EXPECT_EQ(HdGlyphJp(r, f, 0x8140 + 5), first[5]);  // found again
    // A full table still returns an entry that can be read; its `ready` flag says not to draw it.
    EXPECT_FALSE(HdGlyphJp(r, f, 0x9000)->ready);      // full: nothing drawn
}

TEST_F(HdTextDraw, ThreeScalesInOneFrameStayCached) {
    std::vector<PortTextGlyph> list;
    int x = 8;
    Word(&list, &x, 20, "Cached text");
    for (int frame = 0; frame < 3; frame++) {
        // The first frame may build the fonts. From the second on the count must stand still,
        // which fails if one scale pushes another out of the cache.
        int before = HdTextFontBuilds();
        for (float scale : {2.0f, 3.0f, 4.5f}) Draw(list, 0, 0, scale);
        if (frame > 0) {
            EXPECT_EQ(HdTextFontBuilds(), before) << "frame " << frame;
        }
    }
}

TEST_F(HdTextFont, BadBundledFontIsRefusedWithOneLine) {
    // A good face to cut short and then to load whole: the build's own
    // (build.sh installs it).
    std::string good;
    {
        std::ifstream in(kTestFontPath, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The truncated case keeps 2000 bytes, so the whole font has to be longer than that.
    ASSERT_GT(good.size(), 2000u) << kTestFontPath << " is missing";
    struct Case {
        const char* what;
        std::string contents;
        off_t size;  // > 0: a sparse file of that size; < 0: a FIFO
    };
    const Case cases[] = {
        {"malformed", std::string(4096, 'x'), 0},
        {"truncated", good.substr(0, 2000), 0},
        {"huge", "", 64L << 20},
        {"empty", "", 0},
        {"fifo", "", -1},  // refused at once, never waited on
    };
    for (const Case& c : cases) {
        // Forgets the font of the previous case, so the file is looked up and judged again.
        PortHdTextReset();
        unlink(dir.File("assets/fonts/VLMenu.otf").c_str());
        dir.Write("assets/fonts/VLMenu.otf", c.contents);
        if (c.size < 0) {
            // mkfifo fails on a name that exists, so the file just written is removed first.
            unlink(dir.File("assets/fonts/VLMenu.otf").c_str());
            ASSERT_EQ(mkfifo(dir.File("assets/fonts/VLMenu.otf").c_str(), 0644), 0);
        } else if (c.size) {
            // Extends the empty file to 64 MiB without writing the data.
            ASSERT_EQ(truncate(dir.File("assets/fonts/VLMenu.otf").c_str(), c.size), 0);
        }
        testing::internal::CaptureStderr();
        HdFont* f = HdFontForScale(3, PORT_TEXT_FLOWING);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(f, nullptr) << c.what << ": the fallback face serves";
        std::string expected = "HD text: unable to load " + dir.File("assets/fonts/VLMenu.otf") + "; using fallback\n";
        size_t at = log.find(expected);
        EXPECT_NE(at, std::string::npos) << c.what << "\n" << log;
        // Searches behind the expected line, so any further mention of the file counts as a second
        // message.
        EXPECT_EQ(log.find("VLMenu.otf", at + expected.size()), std::string::npos) << c.what << ": one line\n" << log;
    }
    PortHdTextReset();
    // The last case left a FIFO under this name; opening it for writing would wait for a reader.
    unlink(dir.File("assets/fonts/VLMenu.otf").c_str());
    dir.Write("assets/fonts/VLMenu.otf", good);
    testing::internal::CaptureStderr();
    EXPECT_NE(HdFontForScale(3, PORT_TEXT_FLOWING), nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("HD text: font " + dir.File("assets/fonts/VLMenu.otf")), std::string::npos) << log;
}

}  // namespace
