// The movie mode: its keys (soft reset, the opening's two-press skip), its
// subtitles (lists, timing, sprites, fades, the 48-glyph cap) and its states
// and exits, with a refused container so nothing blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../screens/text_fixture.h"
#include "evt/mode_movie.h"
#include "gba/io_reg.h"
#include "intr.h"
#include "lib/m4a.h"
#include "lib/movie.h"
#include "main.h"
#include "mode_table.h"
#include "port/ui.h"
#include "story_cart.h"

namespace {

struct MovieModeTest : testing::Test {
    void SetUp() override {
        InitScreenEngine();
        InstallSyntheticFont();
        gLanguage = 0;
        gDebugFlags = 0;
        // No sound engine, as at power-on: the movie switches the sound DMA
        // off and on only when one is set up.
        *GBA_PTR(u32, SOUND_INFO_PTR_ADDR) = 0;
    }
    void TearDown() override {
        gLanguage = 0;
        PortUiSkipPrompt(0);  // a movie left mid-way keeps its skip prompt up
    }
    // One callback with these keys held; its result.
    static int Frame(u16 keys = 0) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        return HandleMovieFrame(0);
    }
    static const u16* Oam(int slot) { return GBA_PTR(const u16, OAM_START) + 4 * slot; }
};

TEST(MovieText, CentredXBySumOfWidths) {
    const u16 w[] = {100, 100, 41, 1, 60};
    const struct {
        u32 count;
        s32 x;
    } kCases[] = {{0, 120}, {1, 70}, {2, 20}, {3, 0}, {4, 0}};  // 241 px -> 120 - 120; 242 px -> 0
    for (auto c : kCases) EXPECT_EQ(GetCenteredTextX(w, c.count), c.x) << c.count;
    EXPECT_EQ(CountNonSpaceChars("A B  C"), 3u);
    EXPECT_EQ(CountNonSpaceChars(""), 0u);
}

TEST(MovieText, ListsByMovieAndLanguage) {
    const struct {
        s32 movie;
        u32 language;
        u16 count;
    } kCases[] = {{1, 0, 3},  {1, 1, 4},  {1, 4, 4},  {1, 9, 4},  {2, 0, 0},  {3, 4, 0},  {4, 2, 14}, {5, 0, 10},
                  {5, 1, 12}, {5, 2, 11}, {5, 3, 10}, {5, 4, 11}, {5, 6, 11}, {0, 1, 12}, {9, 3, 10}};
    for (auto c : kCases)
        EXPECT_EQ(GetMovieSubList(c.movie, c.language).count, c.count) << c.movie << " " << c.language;
    EXPECT_EQ(GetMovieSubList(1, 5).subs, gMovieSubsOpening[4].subs) << "4 or more: Spanish";
}

// One A shows the prompt for 60 frames, a second within them skips; after
// them a press only shows the prompt again; a held A is no new press.
TEST_F(MovieModeTest, OpeningSkipTakesTwoPressesWithinSixtyFrames) {
    MovieModeBeginSubs(1);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(A_BUTTON), 0);
    EXPECT_EQ(GetMovieModeView().skipTimer, MOVIE_SKIP_FRAMES);
    for (int i = 0; i < 10; i++) EXPECT_EQ(Frame(A_BUTTON), 0) << "held, not pressed";
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(A_BUTTON), 1) << "second press within the time skips";

    MovieModeBeginSubs(1);
    Frame();
    Frame(A_BUTTON);
    for (int i = 0; i < MOVIE_SKIP_FRAMES; i++) Frame();
    EXPECT_EQ(GetMovieModeView().skipTimer, 0);
    EXPECT_EQ(Frame(A_BUTTON), 0) << "too late: the prompt again";
    EXPECT_EQ(GetMovieModeView().skipTimer, MOVIE_SKIP_FRAMES);
}

TEST_F(MovieModeTest, OtherMoviesIgnoreAAndEveryMovieSoftResets) {
    for (s32 movie = 1; movie <= 5; movie++) {
        SCOPED_TRACE(movie);
        MovieModeBeginSubs(movie);
        if (movie != 1) {
            for (int i = 0; i < 6; i++) EXPECT_EQ(Frame(i & 1 ? A_BUTTON : 0), 0);
        }
        EXPECT_EQ(GetMovieModeView().flags & MOVIE_FLAG_SOFT_RESET, 0);
        EXPECT_EQ(Frame(A_BUTTON | B_BUTTON | SELECT_BUTTON), 0);
        EXPECT_EQ(Frame(A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON), 1);
        EXPECT_NE(GetMovieModeView().flags & MOVIE_FLAG_SOFT_RESET, 0);
    }
}

// An upper and a lower subtitle of one frame both start on it; the handler
// draws upper glyphs from slot 0 (tiles 512 + 4i), lower ones after (768 +
// 4i), hides and untags the rest to 96, and fades each line 0-16 by 4.
TEST_F(MovieModeTest, SubtitlesStartTogetherDrawAsGlyphSpritesAndFade) {
    static const MovieSub kSubs[] = {{2, 5, "AB C", 0, 3, 1}, {2, 0, "XY", 1, 6, 2}, {40, 0, "Z", 0, 1, 1}};
    MovieModeBeginSubs(4, kSubs, 3);
    memset(GBA_PTR(u8, OAM_START), 0xFF, 1024);
    Frame();
    Frame();
    MovieModeView v = GetMovieModeView();
    EXPECT_EQ(v.upper, nullptr);
    Frame();
    v = GetMovieModeView();
    ASSERT_EQ(v.upper, &kSubs[0]);
    ASSERT_EQ(v.lower, &kSubs[1]);
    EXPECT_EQ(v.upperLength, 3);
    EXPECT_EQ(v.lowerLength, 2);
    EXPECT_EQ(v.subIndex, 2);
    EXPECT_EQ(v.upperTimer, 2) << "duration, counted down once";

    REG_DISPCNT = 0;
    MovieVBlankIntr();
    v = GetMovieModeView();
    EXPECT_EQ(v.upperCodes[0], 'A');
    EXPECT_EQ(v.upperCodes[2], 'C');
    EXPECT_EQ(v.upperWidths[1], Width('B') + 3) << "the space widens the glyph before it";
    EXPECT_NE(REG_DISPCNT & 0x1000, 0);
    EXPECT_EQ(REG_BLDCNT, 0x0F10);
    s32 x = 5 + GetCenteredTextX(v.upperWidths, 3);
    EXPECT_EQ(Oam(0)[0], 0x200 | 116) << "level 0: hidden";
    EXPECT_EQ(Oam(0)[1], u16(x | 0x4000));
    EXPECT_EQ(Oam(0)[2], u16(1 << 12 | 512));
    EXPECT_EQ(Oam(1)[1], u16((x + v.upperWidths[0]) | 0x4000));
    EXPECT_EQ(Oam(2)[2], u16(1 << 12 | 520));
    EXPECT_EQ(Oam(3)[0], 0x200 | 132);
    EXPECT_EQ(Oam(3)[2], u16(2 << 12 | 768));
    EXPECT_EQ(Oam(4)[2], u16(2 << 12 | 772));
    EXPECT_EQ(Oam(5)[0], 0x200);
    EXPECT_EQ(Oam(95)[0], 0x200);
    EXPECT_EQ(Oam(96)[0], 0xFFFF) << "slots from 96 are not the subtitles'";
    EXPECT_EQ(GetMovieModeView().upperAlpha, 4);

    MovieVBlankIntr();
    EXPECT_EQ(Oam(0)[0], 0x400 | 116) << "level 4: semi-transparent";
    EXPECT_EQ(REG_BLDALPHA, 4 | 12 << 8);
    // Upper timer 2 runs out after two more callbacks; the level goes 8, 12 ... then down.
    u16 upper[8], lower[8];
    for (int i = 0; i < 8; i++) {
        Frame();
        MovieVBlankIntr();
        upper[i] = GetMovieModeView().upperAlpha;
        lower[i] = GetMovieModeView().lowerAlpha;
    }
    const u16 kUpper[] = {12, 8, 4, 0, 0, 0, 0, 0};
    const u16 kLower[] = {12, 16, 16, 16, 12, 8, 4, 0};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(upper[i], kUpper[i]) << i;
        EXPECT_EQ(lower[i], kLower[i]) << i;
    }
    EXPECT_EQ(GetMovieModeView().upperLength, 0) << "faded out: cleared";
    Frame();
    MovieVBlankIntr();
    Frame();
    MovieVBlankIntr();
    EXPECT_EQ(REG_DISPCNT & 0x1000, 0) << "no line up: sprites off";
}

// A line of more than 48 glyphs shows 48 and writes nothing past the arrays.
TEST_F(MovieModeTest, LongSubtitleIsCutToFortyEightGlyphs) {
    static const std::string kLong(70, 'Q');
    static const MovieSub kSubs[] = {{0, 0, kLong.c_str(), 0, 20, 1}};
    MovieModeBeginSubs(5, kSubs, 1);
    Frame();
    EXPECT_EQ(GetMovieModeView().upperLength, MOVIE_SUB_MAX_GLYPHS);
    memset(GBA_PTR(u8, OBJ_VRAM1 + 32 * 4 * 48), 0xEE, 128);
    MovieVBlankIntr();
    EXPECT_EQ(*GBA_PTR(u8, OBJ_VRAM1 + 32 * 4 * 48), 0xEE) << "glyph 49 not rendered";
    EXPECT_EQ(Oam(47)[2] & 0x3FF, 512 + 4 * 47);
    EXPECT_EQ(Oam(48)[0], 0x200);
}

// CLEAR, WAIT, PLAY (a refused container: closed, rebuilt) and EXIT, which
// requests the movie's next mode; no VBlank override is left.
TEST_F(MovieModeTest, StatesAndExitsWithARefusedContainer) {
    StoryCart().LoadIntoRom();
    const struct {
        s32 movie;
        u32 debug;
        const Mode* mode;
        s32 arg;
    } kCases[] = {{1, 0, &gModeEvent, 0},
                  {2, 0, &gModeEvent, 26},
                  {3, 0, &gModeEvent, 57},
                  {4, 0, &gModeStaffRoll, 0},
                  {5, 0, &gModeStaffRoll, 0},
                  {7, 0, &gModeDebug, 0},
                  {2, 0x8000, &gModeMovieDebugEu, 0}};
    for (auto c : kCases) {
        SCOPED_TRACE(c.movie);
        gDebugFlags = c.debug;
        gPendingMode = nullptr;
        for (u32 i = 0; i < MOVIE_COUNT; i++) memset(GBA_PTR(u8, gMovieContainers[i]), 0, MOVIE_HEADER_SIZE);
        *GBA_PTR(u16, VRAM_START + 0x100) = 0x1234;
        gModeMovie.init(c.movie);
        gModeMovie.update();
        EXPECT_EQ(*GBA_PTR(u16, VRAM_START + 0x100), 0) << "VRAM cleared";
        EXPECT_EQ(GetMovieModeView().state, MOVIE_MODE_STATE_WAIT);
        gModeMovie.update();
        gModeMovie.update();
        EXPECT_EQ(gVBlankHandlerOverride, nullptr);
        EXPECT_STREQ(GetEwramHeapName(), "MOVIE");
        EXPECT_EQ(gPendingMode, nullptr);
        gModeMovie.update();
        EXPECT_EQ(gPendingMode, c.mode);
        EXPECT_EQ(gPendingModeArg, c.arg);
        gModeMovie.update();
        EXPECT_EQ(GetMovieModeView().state, 4) << "above 3: idle";
        gModeMovie.exit();
    }
}

}  // namespace
