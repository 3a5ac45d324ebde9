// Fades, palette loading with the palette effect, colour transforms, the
// mosaic transition and background waves.
#include "display_fixture.h"
#include "engine_math.h"
#include "fade_wave.h"
#include "gba/divide.h"
#include "intr.h"

namespace {

// Checks the palette fades frame by frame, the colour formulas behind them, the palette effect
// applied on loading, the mosaic transition and the per-line background wave. Loading a palette
// also registers its source colours, and a fade computes each shown palette from that source, not
// from what is on screen. Frame runs one fade update and then flushes the queue, because palette
// RAM changes only at the flush. Colours are 15-bit with red in the low bits.
constexpr u16 Rgb(u32 r, u32 g, u32 b) { return u16(r | g << 5 | b << 10); }

// Provides two cartridge palettes in which every colour has some red, so a colour that reads 0
// after a fade to black was really changed.
struct FadeTest : DisplayTest {
    CartBuilder cart;
    u32 palette = 0;  // 16 colours
    u32 palette2 = 0;

    void SetUp() override {
        DisplayTest::SetUp();
        std::vector<u16> colors(16), colors2(16);
        for (u32 i = 0; i < 16; i++) {
            colors[i] = Rgb(i * 2 + 1, 31 - i, (i * 7) % 32);
            colors2[i] = Rgb(31, 31 - i, i);
        }
        palette = cart.Halfwords(colors);
        palette2 = cart.Halfwords(colors2);
        cart.Load();
    }
    const u16* Src(u32 address) { return At<const u16>(address); }
    u16* Bank(u32 n) { return At(PLTT_START + 32 * n); }
    void Frame() {
        FadeUpdate();
        FlushDma3Queue();
    }
    // The expected colours come from FadeColor itself, so this checks which amount is shown and
    // when; FadeModes checks the formulas against fixed numbers.
    void ExpectBank(u32 bank, const u16* colors, u32 mode, s32 f, const char* what) {
        for (u32 i = 0; i < 16; i++) ASSERT_EQ(Bank(bank)[i], FadeColor(colors[i], mode, f)) << what << " colour " << i;
    }
};

TEST_F(FadeTest, FadeOutTimeline) {
    LoadPalette(Src(palette), Bank(1), 32);
    FlushDma3Queue();
    FadeStartOut(FADE_MODE_BLACK, 16);
    for (u32 update = 1; update <= 16; update++) {
        Frame();
        // Each update shows the amount reached by the step before it.
        const s32 f = s32(0x1F0 * (update - 1)) >> 8;
        ExpectBank(1, Src(palette), FADE_MODE_BLACK, f, "update");
        EXPECT_TRUE(FadeIsActive()) << update;
    }
    // Full black needs a seventeenth update, and that same update ends the fade.
    Frame();
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(Bank(1)[i], 0) << i;
    EXPECT_FALSE(FadeIsActive());
    EXPECT_EQ(FadeGetAmount(), 31u);
}

TEST_F(FadeTest, FadeInEndsOnTheExactPalette) {
    LoadPalette(Src(palette), Bank(2), 32);
    FlushDma3Queue();
    FadeStartIn(FADE_MODE_GRAY, 7);
    Frame();
    ExpectBank(2, Src(palette), FADE_MODE_GRAY, 31, "first update");
    for (int i = 0; i < 6; i++) Frame();
    // Compared with the source itself rather than FadeColor at amount 0, so any rounding loss
    // would show. The exact colours appear on the seventh update, but the fade reports its end one
    // update later.
    EXPECT_EQ(memcmp(Bank(2), Src(palette), 32), 0);
    EXPECT_TRUE(FadeIsActive());
    Frame();
    EXPECT_FALSE(FadeIsActive());
}

TEST_F(FadeTest, LockedFadesCannotBeReplaced) {
    FadeStartOut(FADE_MODE_BLACK, 10);
    FadeLock();
    FadeStartIn(FADE_MODE_WHITE, 5);
    FadeToAmount(FADE_MODE_WHITE, 3, 5);
    // Both later requests were ignored: target and mode are still those of the locked fade.
    EXPECT_EQ(gFadeWork->target, u32(FADE_AMOUNT_FULL));
    EXPECT_EQ(gFadeWork->mode, u32(FADE_MODE_BLACK));
    // A fade of 10 frames needs 11 updates to end, and its lock goes with it.
    for (int i = 0; i < 11; i++) Frame();
    EXPECT_FALSE(FadeIsActive());
    FadeStartIn(FADE_MODE_WHITE, 5);  // the ended fade no longer blocks
    EXPECT_EQ(gFadeWork->mode, u32(FADE_MODE_WHITE));
    FadeStartOut(FADE_MODE_RED, 5);  // unlocked: replaced
    // An exact match with the active flag also shows that the old lock was not carried over.
    EXPECT_EQ(gFadeWork->flags, FADE_FLAG_ACTIVE);
    EXPECT_EQ(gFadeWork->mode, u32(FADE_MODE_RED));
    EXPECT_EQ(FadeGetColor(), 0x001F);
}

TEST_F(FadeTest, ExcludedSlotsFadeOnlyWithALockedFade) {
    LoadPalette(Src(palette), Bank(1), 32);
    LoadPalette(Src(palette2), Bank(2), 32);
    FadeSetPaletteExcluded(2, 1);
    FlushDma3Queue();
    FadeStartOut(FADE_MODE_BLACK, 2);
    for (int i = 0; i < 3; i++) Frame();
    EXPECT_EQ(Bank(1)[5], 0);
    EXPECT_EQ(memcmp(Bank(2), Src(palette2), 32), 0);
    // The same fade once more, now locked: the lock overrides the exclusion, so bank 2 goes black
    // as well.
    FadeStartOut(FADE_MODE_BLACK, 2);
    FadeLock();
    for (int i = 0; i < 3; i++) Frame();
    EXPECT_EQ(Bank(2)[5], 0);
}

TEST_F(FadeTest, PausedAndPartialFades) {
    FadeToAmount(FADE_MODE_BLACK, 16, 4);
    for (int i = 0; i < 2; i++) Frame();
    FadeSetPaused(1);
    // Going to 16 in 4 frames adds 4 per update, so the pause comes halfway, and two more updates
    // are enough to finish.
    const u32 held = gFadeWork->amount;
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_EQ(gFadeWork->amount, held);
    FadeSetPaused(0);
    for (int i = 0; i < 2; i++) Frame();
    EXPECT_EQ(FadeGetAmount(), 16u);
    FadeFromAmount(FADE_MODE_BLACK, 10, 2);
    // The raw field keeps the fraction bits, so 10 is stored as 0xA00, while FadeGetAmount returns
    // whole steps.
    EXPECT_EQ(gFadeWork->amount, 0xA00u);
    EXPECT_EQ(gFadeWork->target, 0u);
}

TEST_F(FadeTest, FadeModes) {
    struct Case {
        u32 mode;
        u16 color;
        s32 f;
        u16 expected;
    };
    // With f = 8, black subtracts 8 from each channel and stops at 0, giving (2, 12, 0); white
    // raises channels below 8 to 8; add-white adds 8 up to 31. Red, green and blue add to their
    // own channel and subtract from the other two. Dark red takes 8 from red and 16 from the
    // others, so white becomes (23, 15, 15). An unknown mode such as 11 returns the colour
    // unchanged.
    const u16 c = Rgb(10, 20, 5);
    // clang-format off
    const Case cases[] = {
        {FADE_MODE_BLACK, c, 8, Rgb(2, 12, 0)},        {FADE_MODE_WHITE, c, 8, Rgb(10, 20, 8)},
        {FADE_MODE_ADD_WHITE, c, 8, Rgb(18, 28, 13)},  {FADE_MODE_ADD_WHITE, c, 31, Rgb(31, 31, 31)},
        {FADE_MODE_RED, c, 8, Rgb(18, 12, 0)},         {FADE_MODE_BLUE, c, 8, Rgb(2, 12, 13)},
        {FADE_MODE_GREEN, c, 8, Rgb(2, 28, 0)},        {FADE_MODE_GRAY, c, 8, Rgb(9, 16, 5)},
        {FADE_MODE_WHITE_BLEND, c, 8, Rgb(12, 17, 10)}, {FADE_MODE_CONTRAST, c, 8, Rgb(7, 14, 3)},
        {FADE_MODE_CONTRAST, Rgb(20, 20, 20), 8, Rgb(22, 22, 22)},
        {FADE_MODE_DARK_MAGENTA, c, 8, Rgb(2, 4, 0)},  {FADE_MODE_DARK_RED, c, 8, Rgb(2, 4, 0)},
        {FADE_MODE_DARK_RED, Rgb(31, 31, 31), 8, Rgb(23, 15, 15)}, {11, c, 8, c},
    };
    // clang-format on
    for (const Case& k : cases) EXPECT_EQ(FadeColor(k.color, k.mode, k.f), k.expected) << "mode " << k.mode;

    struct Blank {
        u32 mode;
        u16 color;
    };
    for (Blank b : {Blank{0, 0}, Blank{1, 0x7FFF}, Blank{2, 0x7FFF}, Blank{3, 0x001F}, Blank{4, 0x7C00},
                    Blank{5, 0x03E0}, Blank{6, 0}, Blank{10, 0}}) {
        // Setting the mode directly is enough, because the colour is looked up without a fade
        // running.
        gFadeWork->mode = b.mode;
        EXPECT_EQ(FadeGetColor(), b.color) << b.mode;
    }
}

TEST_F(FadeTest, LoadingTransforms) {
    struct Case {
        u16 (*transform)(u16, u32);
        u16 color;
        u32 amount;
        u16 expected;
    };
    // Amounts count in 32nds. To black, 31 at 16 loses 15 and leaves 16; at 31 every non-zero
    // channel here still keeps 1. Brightening adds a share of the channel itself, so 1 at 300
    // gains 300 / 32 = 9 and 0 stays 0. Greying costs a level even at amount 0: 31 becomes 30.
    const Case cases[] = {
        {ColorToBlack, Rgb(20, 31, 0), 16, Rgb(10, 16, 0)},  {ColorToBlack, Rgb(20, 31, 1), 31, Rgb(1, 1, 1)},
        {ColorToWhite, Rgb(20, 31, 0), 16, Rgb(25, 31, 15)}, {ColorToGray, Rgb(31, 0, 0), 31, Rgb(6, 6, 6)},
        {ColorToGray, Rgb(31, 0, 0), 0, Rgb(30, 0, 0)},      {ColorBrighten, Rgb(10, 31, 0), 16, Rgb(15, 31, 0)},
        {ColorBrighten, Rgb(1, 30, 0), 300, Rgb(10, 31, 0)},
    };
    for (const Case& k : cases) EXPECT_EQ(k.transform(k.color, k.amount), k.expected) << std::hex << k.color;
}

TEST_F(FadeTest, PaletteEffectAppliesOnLoad) {
    // The sign picks the transform: negative values turn colours grey by their magnitude, positive
    // ones brighten, and 0 loads them unchanged.
    SetPaletteEffect(-31);
    const u16* colors = LoadPaletteWithEffect(Src(palette), Bank(3), 32);
    ASSERT_NE(colors, nullptr);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(colors[i], ColorToGray(Src(palette)[i], 31)) << i;
    // Pushing saves -31 and puts 0 in its place; the pop has to bring -31 back.
    PushPaletteEffect(0);
    EXPECT_EQ(LoadPaletteWithEffect(Src(palette), Bank(4), 32)[3], Src(palette)[3]);
    PopPaletteEffect();
    EXPECT_EQ(GetPaletteEffect(), -31);
    SetPaletteEffect(8);
    EXPECT_EQ(LoadPaletteWithEffect(Src(palette), Bank(4), 32)[3], ColorBrighten(Src(palette)[3], 8));
    FlushDma3Queue();
    EXPECT_EQ(Bank(3)[0], ColorToGray(Src(palette)[0], 31));
    EXPECT_EQ(GetPaletteBufferBank(4)[3], Bank(4)[3]);
    ResetPaletteEffect();
    EXPECT_EQ(GetPaletteEffect(), 0);
    // Outside palette RAM: refused.
    EXPECT_EQ(LoadPaletteWithEffect(Src(palette), At(PLTT_START + PLTT_SIZE - 16), 32), nullptr);
}

TEST_F(FadeTest, PaletteEntry0IsNeverLoaded) {
    PlttBase()[0] = 0x1234;
    // 64 bytes cover both test palettes, which lie back to back in the cartridge. Entry 0 must
    // survive this load and also the whole-palette fade at amount 0.
    LoadPalette(Src(palette), Bank(0), 64);
    FadeAllPalettesToBlack(GetPaletteBufferBank(0), 0);
    FlushDma3Queue();
    EXPECT_EQ(PlttBase()[0], 0x1234);
    EXPECT_EQ(memcmp(Bank(0) + 1, Src(palette) + 1, 30), 0);
    EXPECT_NE(gFadeWork->slots[1].src.get(), nullptr);  // 64 bytes: two banks registered
}

TEST_F(FadeTest, WholePaletteFadesTouchEnabledBanksOnly) {
    LoadPaletteBuffered(Src(palette2), Bank(5), 32);
    LoadPaletteBuffered(Src(palette2), Bank(6), 32);
    std::vector<u16> source(512);
    memcpy(source.data(), GetPaletteBufferBank(0), 1024);
    // Only bank 5 is opted in, so bank 6 must come through a full-strength fade unchanged.
    SetPaletteBankFadeEnabled(5, 1);
    FadeAllPalettesToWhite(source.data(), 31);
    FlushDma3Queue();
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(Bank(5)[i], ColorToWhite(Src(palette2)[i], 31)) << i;
    EXPECT_EQ(memcmp(Bank(6), Src(palette2), 32), 0);
}

TEST_F(FadeTest, MosaicSteps) {
    struct Case {
        bool out;
        u16 frames;
        u32 size;
        std::vector<u16> mosaic;
    };
    // The size grows or shrinks by size / frames per update: 8 / 4 = 2 outwards, 6 / 2 = 3
    // inwards. It fills all four nibbles, horizontal and vertical for backgrounds and sprites. One
    // extra update repeats the last value and ends the transition.
    const Case cases[] = {
        {true, 4, 8, {0x2222, 0x4444, 0x6666, 0x8888, 0x8888}},
        {false, 2, 6, {0x3333, 0x0000, 0x0000}},
    };
    for (const Case& c : cases) {
        for (u32 bg = 0; bg < 4; bg++) *BgCntShadow(bg) = 0;
        c.out ? MosaicStartOut(c.frames, c.size) : MosaicStartIn(c.frames, c.size);
        EXPECT_TRUE(MosaicIsActive());
        EXPECT_EQ(gSpriteWork->mosaicEnabled, 1);
        for (u32 bg = 0; bg < 4; bg++) EXPECT_EQ(*BgCntShadow(bg), 0x40);
        for (size_t i = 0; i < c.mosaic.size(); i++) {
            MosaicUpdate();
            EXPECT_EQ(gMosaic, c.mosaic[i]) << "size " << c.size << " update " << i + 1;
        }
        EXPECT_FALSE(MosaicIsActive());
        EXPECT_EQ(gSpriteWork->mosaicEnabled, 0);
    }
}

TEST_F(FadeTest, BackgroundWaveWritesHofsPerLine) {
    InitIntrTable();
    StartBgWave(HBlankIntrBgWave);
    EXPECT_EQ(*gIntrTableHBlank, HBlankIntrBgWave);
    EXPECT_TRUE(REG_IE & INTR_FLAG_HBLANK);
    SetBgWaveParams(1, 16, 2);
    EnableBgWave(1);
    gFrameCounter = 5;
    // BG0 has no wave enabled, so this marker must still be there at the end.
    REG_BGHOFS(0) = 0x55;
    // The next line's offset: sine((next line + frame) x 2) x 16 / 256, the
    // last line wrapping to line 0.
    struct Case {
        u32 line;
        s16 hofs;
    };
    const Case cases[] = {{0, 4}, {10, 11}, {159, 15}, {226, -14}, {227, 3}};
    for (const Case& c : cases) {
        // The line counter is set by hand and the handler called through the table, so no real
        // interrupt is needed.
        REG_VCOUNT = u16(c.line);
        (*gIntrTableHBlank)();
        EXPECT_EQ(REG_BGHOFS(1), u16(c.hofs)) << "line " << c.line;
    }
    EXPECT_EQ(REG_BGHOFS(0), 0x55);
    StopAllBgWaves();
    // Stopping must also put back the dummy handler and switch the interrupt off, not just clear
    // the wave's enabled flag.
    EXPECT_EQ(*gIntrTableHBlank, HBlankIntrDummy);
    EXPECT_FALSE(REG_IE & INTR_FLAG_HBLANK);
    EXPECT_EQ(gBgWaves[1].enabled, 0);
}

}  // namespace
