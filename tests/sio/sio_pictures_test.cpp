// The link screens' pictures on the synthetic cartridge's plain art: what
// each screen draws where, by language, player and state, what it loads
// into the backgrounds, and bad cartridge data refused.
#include "../debug/debug_modes_fixture.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "bg.h"
#include "engine_regs.h"
#include "heap.h"
#include "gba/bios.h"
#include "gba/memory.h"
#include "sio/sio_art.h"
#include "sio/sio_dbg_flg.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"
#include "rom_tables.h"
#include "rom_tables_cart.h"
#include "sio_cart.h"
#include "vtrans.h"

namespace {

constexpr int kMenuReady = 34;  // two 16-frame slides and the start step

// Built on first use and shared by all tests here. It is const, so a test that needs other data
// changes a copy and loads that.
const SyntheticCart& LinkCart() {
    static const SyntheticCart cart = [] {
        SyntheticCart c;
        PutLinkScreenText(c);
        PutLinkScreenArt(c);
        return c;
    }();
    return cart;
}

// One sprite entry as plain pointers. Nothing is owned, so the tiles and palette may be released
// while a Drawn still points at them; the error screen's test relies on that to look at them
// afterwards.
struct Drawn {
    const u16* sprite;
    s16 x, y;
    const ObjTiles* tiles;
    const ObjPalette* palette;
};

struct SioPicturesTest : DebugModesTest {
    std::vector<Drawn> drawn;  // the sprites of the last frame

    void SetUp() override {
        DebugModesTest::SetUp();
        // Loaded anew for each test, so another cartridge left in place by the test before has no
        // effect.
        LinkCart().LoadIntoRom();
    }
    void TearDown() override {
        // These globals outlive the fixture and would otherwise set the next test's player,
        // language or loopback.
        gSioDebugMode = 0;
        gSioPlayerId = 0;
        gLanguage = 0;
        gSystemFlags = 0;
        LeaveMode();
    }
    // One frame, keeping what it drew.
    void Step(u16 keys = 0) {
        // The key register is active low: the pressed keys are inverted and cut to the key bits.
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        MainLoopFrame();
        // Copied straight after the main loop's frame, before the VBlank handler runs. Since this
        // is what fills `drawn`, tests run most of their frames first and take the last one with
        // Step.
        Keep();
        if (gIntrTable[INTR_SLOT_VBLANK]) gIntrTable[INTR_SLOT_VBLANK]();
        gFrameCounter++;
    }
    void Keep() {
        drawn.clear();
        for (u16 i = 0; i < gSpriteWork->entryCount; i++) {
            const SpriteEntry& e = gSpriteWork->entries[i];
            drawn.push_back({e.sprite.get(), e.x, e.y, e.tiles.get(), e.palette.get()});
        }
    }
    // Gives the first match in entry order. A null sprite, as for a frame that could not be found,
    // never matches. The result points into `drawn`, so it must not be used after the next Step or
    // Draw, which refills the vector.
    const Drawn* Find(const u16* sprite) const {
        if (!sprite) return nullptr;
        for (const Drawn& d : drawn)
            if (d.sprite == sprite) return &d;
        return nullptr;
    }
    int Count(const u16* sprite) const {
        int n = 0;
        for (const Drawn& d : drawn) n += d.sprite == sprite;
        return n;
    }
};

bool VramHolds(const void* vram, const void* rom, size_t bytes) { return memcmp(vram, rom, bytes) == 0; }

// ---- Link menu ------------------------------------------------------------------

TEST_F(SioPicturesTest, MenuDrawsPanelBarsTheLanguagesLabelsAndTheCursorAtItsRow) {
    // The two rows are 28 pixels apart, at 51 and 79. Argument 1 puts the cursor on the first and
    // 0 on the second. Language 7 has no label set of its own and falls back to set 2.
    struct Case {
        u32 language;
        s32 arg;  // 1: a file is loaded, the cursor on VERSUS BATTLE
        u32 set;  // the label set used
        u32 item;
        s16 cursorY;
    } cases[] = {
        {0, 1, 0, 0, 51}, {3, 0, 3, 1, 79}, {7, 1, 2, 0, 51},  // another language: the German set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language);
        Boot(nullptr);
        gLanguage = c.language;
        gSioBattleFileLoaded = 0;
        SwitchTo(&gModeSioBattle, c.arg);
        Run(kMenuReady);
        Step();
        const Drawn* label = Find(SioArtFrame(SIO_ART_MENU_FRAMES, c.set, c.item));
        const Drawn* selected = Find(SioArtFrame(SIO_ART_MENU_SELECTED_FRAMES, c.set, c.item));
        ASSERT_TRUE(label && selected);
        // Both items expect the same coordinates: the row of a label lies in the frame chosen for
        // it, not in the position it is drawn at.
        EXPECT_EQ(label->x, 72);
        EXPECT_EQ(label->y, 48);
        EXPECT_EQ(selected->x, 72);
        EXPECT_EQ(selected->y, 48);
        EXPECT_EQ(label->tiles->src.get(), SioArt(SIO_ART_MENU_LABEL_TILES, c.set));
        const Drawn* panel = Find(SioArtFrame(SIO_ART_MENU_BAR_FRAMES, 0, 0));
        const Drawn* top = Find(SioArtFrame(SIO_ART_MENU_BAR_FRAMES, 0, 1));
        const Drawn* bottom = Find(SioArtFrame(SIO_ART_MENU_BAR_FRAMES, 0, 2));
        ASSERT_TRUE(panel && top && bottom);
        EXPECT_EQ(panel->x, 0);
        EXPECT_EQ(top->y, 0);
        // The bottom bar is 8 pixels high at the edge of the 160-line screen: 160 - 8 = 152.
        EXPECT_EQ(bottom->y, 152);
        bool cursor = false;
        // The cursor is recognised by its tiles and place together, as no frame of it is looked up
        // here.
        for (const Drawn& d : drawn)
            cursor |= d.x == 64 && d.y == c.cursorY && d.tiles->src.get() == SioArt(SIO_ART_MENU_CURSOR_TILES);
        EXPECT_TRUE(cursor);
    }
}

TEST_F(SioPicturesTest, MenuSlidesBarsFirstThenThePanelAndTheCursorEasesToItsNewRow) {
    Boot(nullptr);
    SwitchTo(&gModeSioBattle, 1);
    const u16* panelFrame = SioArtFrame(SIO_ART_MENU_BAR_FRAMES, 0, 0);
    const u16* topFrame = SioArtFrame(SIO_ART_MENU_BAR_FRAMES, 0, 1);
    // Seven frames in, the 16-frame slide of the bars is under way and the panel still waits at
    // -128. Seventeen frames later, at 24, the bars have arrived and the panel is about halfway.
    Run(6);
    Step();
    ASSERT_TRUE(Find(topFrame) && Find(panelFrame));
    EXPECT_GT(Find(topFrame)->y, -8);
    EXPECT_LT(Find(topFrame)->y, 0);
    EXPECT_EQ(Find(panelFrame)->x, -128);
    Run(16);
    Step();
    EXPECT_EQ(Find(topFrame)->y, 0);
    EXPECT_GT(Find(panelFrame)->x, -128);
    EXPECT_LT(Find(panelFrame)->x, 0);
    Run(kMenuReady);
    // A single frame after the press the cursor must lie strictly between the rows, which rules
    // out a jump. If no cursor is drawn, y stays 0 and the first check fails.
    Step(DPAD_DOWN);
    s16 y = 0;
    for (const Drawn& d : drawn)
        if (d.x == 64 && d.tiles->src.get() == SioArt(SIO_ART_MENU_CURSOR_TILES)) y = d.y;
    EXPECT_GT(y, 51);
    EXPECT_LT(y, 79);
}

TEST_F(SioPicturesTest, ConnectScreenShowsItsBackdrop) {
    Boot(nullptr);
    gSioDebugMode = 1;
    SwitchTo(&gModeSioBtlConnect, 0);
    Step();
    // 2048 bytes are one screen block: 32 by 32 entries of two bytes.
    EXPECT_TRUE(VramHolds(GetBgScreenBase(1), SioArt(SIO_ART_CONNECT_BG_MAP), 2048));
    EXPECT_TRUE(VramHolds(GetBgCharBase(1), SioArt(SIO_ART_CONNECT_BG_TILES), 8192));
    // The enable bits of the backgrounds follow each other, so BG0's bit shifted by one is BG1's.
    EXPECT_NE(gDispCnt & (DISPCNT_BG0_ON << 1), 0);
}

// ---- Error screen ---------------------------------------------------------------

TEST_F(SioPicturesTest, ErrorWindowByLanguage) {
    // Languages 1 and 4 share a window map of their own; the rest, including the out-of-range 9,
    // take the common one. On a map 256 pixels high, a scroll of 208 puts the window 48 lines down
    // and 205 puts it 51 down.
    struct Case {
        u32 language;
        SioArtId map;
        u16 scrollY;
    } cases[] = {
        {0, SIO_ART_ERROR_WINDOW_MAP, 208}, {1, SIO_ART_ERROR_WINDOW_MAP_FR_ES, 205},
        {2, SIO_ART_ERROR_WINDOW_MAP, 208}, {4, SIO_ART_ERROR_WINDOW_MAP_FR_ES, 205},
        {9, SIO_ART_ERROR_WINDOW_MAP, 208},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language);
        Boot(nullptr);
        gLanguage = c.language;
        SwitchTo(&gModeSioError, 0);
        Step();
        EXPECT_TRUE(VramHolds(GetBgScreenBase(0), SioArt(c.map), 2048));
        EXPECT_TRUE(VramHolds(GetBgScreenBase(1), SioArt(SIO_ART_ERROR_BG_MAP), 2048));
        // Scroll registers hold 9 bits, so -23 becomes 489 and moves the window 23 pixels to the
        // right. Masking both sides keeps the sign bits out of the comparison.
        EXPECT_EQ(gBg0HOfs & 0x1FF, u16(-23) & 0x1FF);
        EXPECT_EQ(gBg0VOfs, c.scrollY);
        EXPECT_NE(gDispCnt & DISPCNT_BG0_ON, 0);
    }
}

// A cartridge holding the message's record: each language's glyphs are the
// record's text, one sprite per letter.
TEST_F(SioPicturesTest, ErrorTextIsTheCartridgesInEveryLanguage) {
    SyntheticCart cart = LinkCart();
    CartSpace space(12);
    PutRomText(cart, ROM_TEXT_LINK_FAILURE, space.Take(cart, kRomTextBytes), space);
    cart.LoadIntoRom();
    for (u32 language : {0u, 1u, 2u, 4u}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        Boot(nullptr);
        // Locations found earlier are dropped first, so that the search has to find the text in
        // the cartridge loaded now.
        RomTablesForget();
        testing::internal::CaptureStderr();
        RomTablesLocate();
        const std::string log = testing::internal::GetCapturedStderr();
        // Cartridge ROM starts at 0x08000000, so the log line must name an address there.
        EXPECT_NE(log.find("data: link failure text at 0x08"), std::string::npos) << log;
        gLanguage = language;
        SwitchTo(&gModeSioError, 0);
        Step();
        size_t letters = 0;
        // Spaces and 0x1F draw no sprite. The total must match exactly, so the screen may draw no
        // sprites besides its letters.
        for (char c : RomTextInCart(ROM_TEXT_LINK_FAILURE, language)) letters += c != ' ' && c != '\x1F';
        EXPECT_EQ(drawn.size(), letters);
    }
    // The locations belong to this test's own cartridge and must not be used with the next one.
    RomTablesForget();
}

// The error screen draws its message from (36, 57) in the white text
// palette; its end releases that palette, the glyphs' tiles and its work.
TEST_F(SioPicturesTest, ErrorTextStandsAtItsPlaceAndItsEndReleasesIt) {
    Boot(nullptr);
    // Taken before the screen opens, to show that it holds heap memory while it is up.
    const u32 heapFree = EwramGetFreeTotal();
    SwitchTo(&gModeSioError, 0);
    Step();
    ASSERT_FALSE(drawn.empty());
    // Both start at the largest s16, so the first sprite replaces them.
    s16 left = 0x7FFF, top = 0x7FFF;
    ObjPalette* white = LoadTextPalette(TEXT_PALETTE_WHITE);  // the screen's, shared
    for (const Drawn& d : drawn) {
        left = std::min(left, d.x), top = std::min(top, d.y);
        EXPECT_EQ(d.palette, white);
    }
    // The load above added a user of the shared palette. It has to be given back before the screen
    // ends, or the palette would outlive the exit and the release check below would fail.
    ReleaseObjPalette(white);
    EXPECT_EQ(left, 36);
    EXPECT_EQ(top, 57 - 2) << "a glyph's cell starts two rows above its line";
    const u32 showing = EwramGetFreeTotal();
    EXPECT_LT(showing, heapFree) << "its work held while it shows";
    // The exit is called directly rather than through a mode switch, so the state right after it
    // can be examined.
    gModeSioError.exit();
    // At least 1736 bytes must come back; more is accepted, since other blocks may be freed with
    // the work.
    EXPECT_GE(EwramGetFreeTotal(), showing + 1736) << "its work freed";
    // A released palette or tile object has a null `self`, which is what this check and the one on
    // the glyphs read.
    EXPECT_EQ(white->self.get(), nullptr) << "the palette released";
    for (const Drawn& d : drawn) EXPECT_EQ(d.tiles->self.get(), nullptr) << "a glyph's tiles kept at " << d.x;
    gCurrentMode = nullptr;  // its end has run
}

// ---- Result screen --------------------------------------------------------------

TEST_F(SioPicturesTest, ResultShowsTheSameWinnerSetOnBothUnits) {
    // The winner is the unit's own player if it did not lose and the other one if it did. The
    // first two cases are the two ends of one match, player 1 winning and player 2 losing, and
    // must show the same picture; so are the last two.
    struct Case {
        u32 playerId;
        s32 lost;
        u32 winner;  // 0: player 1
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.playerId << " lost " << c.lost);
        Boot(nullptr);
        // Loopback lets the screen run on one unit without a partner.
        gSioDebugMode = 1;
        gSioPlayerId = c.playerId;
        SwitchTo(&gModeSioBtlCardget, c.lost);
        Run(3);
        Step();
        const SioArtId map = c.winner == 0 ? SIO_ART_CARDGET_1P_WIN_MAP : SIO_ART_CARDGET_2P_WIN_MAP;
        EXPECT_TRUE(VramHolds(GetBgScreenBase(2), SioArt(map), 2048));
        EXPECT_TRUE(VramHolds(GetBgScreenBase(1), SioArt(SIO_ART_CARDGET_BG1_MAP, 0), 2048));
        // 0x6000 bytes are more than the 0x4000 of one character block, so the tiles run on into
        // the next.
        EXPECT_TRUE(VramHolds(GetBgCharBase(1), SioArt(SIO_ART_CARDGET_BG_TILES), 0x6000));
        for (u32 p = 0; p < 2; p++) {
            // Pose 0 is the winner's and pose 1 the loser's. Player 1 stands at x 60 and player 2
            // at x 180, whoever won.
            const u32 pose = p == c.winner ? 0 : 1;
            const Drawn* chara = Find(SioArtFrame(SIO_ART_CARDGET_CHARA_FRAMES, p, pose));
            ASSERT_TRUE(chara) << "player " << p + 1;
            EXPECT_EQ(chara->x, p ? 180 : 60);
            EXPECT_EQ(chara->y, 116);
            EXPECT_EQ(chara->tiles->src.get(), SioArt(SIO_ART_CARDGET_CHARA_TILES, p));
        }
        // Label 0 goes to the winner's side, so the two labels change places when player 2 wins
        // while the positions 13 and 135 stay.
        const Drawn* left = Find(SioArtFrame(SIO_ART_CARDGET_LABEL_FRAMES, 0, c.winner == 0 ? 0 : 1));
        const Drawn* right = Find(SioArtFrame(SIO_ART_CARDGET_LABEL_FRAMES, 0, c.winner == 0 ? 1 : 0));
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->x, 13);
        EXPECT_EQ(right->x, 135);
        EXPECT_EQ(left->y, 36);
    }
}

TEST_F(SioPicturesTest, ResultBg1MapByLanguageWithADefault) {
    for (u32 language : {2u, 6u}) {
        Boot(nullptr);
        gSioDebugMode = 1;
        gLanguage = language;
        SwitchTo(&gModeSioBtlCardget, 0);
        Run(3);
        // Languages 0 to 4 have a map each. A higher one takes entry 5, so 6 is checked against
        // that, while 2 uses its own.
        EXPECT_TRUE(VramHolds(GetBgScreenBase(1), SioArt(SIO_ART_CARDGET_BG1_MAP, language < 5 ? language : 5), 2048))
            << "language " << language;
    }
}

// ---- Option screen --------------------------------------------------------------

TEST(SioGaugeColours, HighlightsOutwardsFromTheCentre) {
    u16 base[16], highlight[16];
    // No value occurs twice in the two palettes, so a wrong colour shows both which palette and
    // which entry it came from.
    for (int i = 0; i < 16; i++) base[i] = u16(i), highlight[i] = u16(0x100 + i);
    // Below 6 the highlight covers entries h to 5, above 6 it covers 6 to h - 1: 3 gives 3 to 5,
    // and 9 gives 6 to 8. The centre, 6, highlights nothing, and neither do 0 and 12, which lie
    // outside the range.
    struct Case {
        s32 handicap;
        int first, last;  // highlighted entries, first > last for none
    } cases[] = {
        {1, 1, 5}, {3, 3, 5}, {5, 5, 5}, {6, 1, 0}, {7, 6, 6}, {9, 6, 8}, {11, 6, 10}, {0, 1, 0}, {12, 1, 0},
    };
    for (const Case& c : cases) {
        u16 out[16];
        SioHandicapGaugeColors(c.handicap, base, highlight, out);
        // All 16 entries are compared, so a write outside the gauge's ten colours would show too.
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(out[i], i >= c.first && i <= c.last ? highlight[i] : base[i])
                << "handicap " << c.handicap << " entry " << i;
    }
}

// The option screen's work on its own, with its pictures loaded.
struct SioOptionWorkTest : SioPicturesTest {
    std::unique_ptr<SioBtlOptionWork> w = std::make_unique<SioBtlOptionWork>();
    void Open() {
        // The defaults and the world list come before Init, as in the two-unit tests. The screen
        // is stepped by hand here, without the main loop, so the queued copies are flushed
        // explicitly to get the pictures into video memory.
        Boot(nullptr);
        SioApplyOptionDefaults();
        SioInitWorldList();
        SioBtlOptionInit(w.get(), 0);
        SioBtlOptionStep(w.get());  // the backdrops
        SioBtlOptionStep(w.get());  // the sprites
        FlushDma3Queue();
    }
    void TearDown() override {
        // The work is released before the base class leaves the mode and while `w` still exists.
        SioBtlOptionRelease(w.get());
        SioPicturesTest::TearDown();
    }
    // The entry count is cleared before drawing so that `drawn` holds this call's sprites alone,
    // and after it so that repeated calls don't pile up in the sprite list.
    void Draw() {
        gSpriteWork->entryCount = 0;
        SioBtlOptionDraw(w.get());
        Keep();
        gSpriteWork->entryCount = 0;
    }
};

TEST_F(SioOptionWorkTest, MarkerSitsOverTheHandicapOfThisUnitsGaugeAndBobs) {
    // x is the gauge's left end plus the marker table's offset: 44 + 21 = 65 for player 1 at
    // handicap 6, 145 + 21 = 166 for player 2. y changes between 21 and 22 every 16 frames, so
    // counts 16 and 31 give 22 and count 32 gives 21 again.
    struct Case {
        u32 playerId;
        s8 handicap;
        u16 frameCount;
        s16 x, y;
    } cases[] = {
        {0, 6, 0, 65, 21}, {0, 1, 16, 44, 22}, {0, 11, 31, 86, 22}, {1, 6, 32, 166, 21}, {1, 2, 0, 149, 21},
    };
    Open();
    const u16* marker = SioArtFrame(SIO_ART_OPTION_OBJ_FRAMES, 0, SIO_OPTION_FRAME_MARKER);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.playerId << " handicap " << int(c.handicap));
        gSioPlayerId = c.playerId;
        w->handicap = c.handicap;
        w->frameCount = c.frameCount;
        w->handicapMarkerVisible = 1;
        Draw();
        const Drawn* d = Find(marker);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->x, c.x);
        EXPECT_EQ(d->y, c.y);
        // The same state is drawn again with the flag off, so the flag alone accounts for the
        // marker's absence.
        w->handicapMarkerVisible = 0;
        Draw();
        EXPECT_FALSE(Find(marker));
    }
}

TEST_F(SioOptionWorkTest, DrawsArrowsGaugesCharactersMenuAndWindowWhereTheyBelong) {
    Open();
    const auto frame = [](SioOptionFrame f) { return SioArtFrame(SIO_ART_OPTION_OBJ_FRAMES, 0, f); };
    for (u16 count : {0, 8, 24, 32}) {
        w->frameCount = count;
        Draw();
        // The arrows move outwards one pixel every 8 frames and start over after four steps: 0, 8,
        // 24 and 32 give offsets 0, 1, 3 and 0.
        const s16 b = s16((count / 8) % 4);
        ASSERT_TRUE(Find(frame(SIO_OPTION_FRAME_LEFT_ARROW)) && Find(frame(SIO_OPTION_FRAME_RIGHT_ARROW)));
        EXPECT_EQ(Find(frame(SIO_OPTION_FRAME_LEFT_ARROW))->x, 88 - b);
        EXPECT_EQ(Find(frame(SIO_OPTION_FRAME_RIGHT_ARROW))->x, 224 + b);
        EXPECT_EQ(Find(frame(SIO_OPTION_FRAME_RIGHT_ARROW))->y, 2);
    }
    // These checks use the last draw of the loop, made with the menu closed and no message
    // showing.
    EXPECT_EQ(Count(frame(SIO_OPTION_FRAME_GAUGE)), 2);
    EXPECT_EQ(Count(frame(SIO_OPTION_FRAME_STATS)), 2);
    EXPECT_FALSE(Find(frame(SIO_OPTION_FRAME_MESSAGE_WINDOW)));
    EXPECT_FALSE(Find(SioArtFrame(SIO_ART_OPTION_MENU_FRAME, 0, 0)));
    int characters = 0;
    // The characters are counted by where they stand, one for each player.
    for (const Drawn& d : drawn)
        if (d.y == 88 && (d.x == 60 || d.x == 180)) characters++;
    EXPECT_EQ(characters, 2);
    // The flags are set directly, so that the menu and the window appear without key presses or a
    // link.
    w->menuOpen = 1;
    w->messageVisible = 1;
    Draw();
    const Drawn* menu = Find(SioArtFrame(SIO_ART_OPTION_MENU_FRAME, 0, 0));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->x, 72);
    EXPECT_EQ(menu->y, 38);
    ASSERT_TRUE(Find(frame(SIO_OPTION_FRAME_CURSOR)));
    EXPECT_EQ(Find(frame(SIO_OPTION_FRAME_CURSOR))->x, 64);
    ASSERT_TRUE(Find(frame(SIO_OPTION_FRAME_MESSAGE_WINDOW)));
    EXPECT_EQ(Find(frame(SIO_OPTION_FRAME_MESSAGE_WINDOW))->x, 120);
    EXPECT_EQ(Find(frame(SIO_OPTION_FRAME_MESSAGE_WINDOW))->y, 131);
}

TEST_F(SioOptionWorkTest, StatisticsPanelsShowEachPlayersSummaryAsDigitTiles) {
    // The left panel belongs to player 1. It shows the sent summary when this unit is player 1 or
    // in loopback, and the received one when this unit is player 2 on a real link.
    struct Case {
        u32 playerId;
        u8 loopback;
        bool leftIsSend;
    } cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}};
    const u8* glyphs = static_cast<const u8*>(SioArt(SIO_ART_OPTION_DIGIT_TILES));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.playerId << " loopback " << int(c.loopback));
        Open();
        gCharaLinkSend = {};
        gCharaLinkRecv = {};
        // The values test both ends of each field: too many digits lose the leading ones, as 123
        // becomes 23, and too few are padded with zeros, as 7 becomes 0007.
        gCharaLinkSend.level = 123;   // two digits: 23
        gCharaLinkSend.maxHp = 1456;  // three: 456
        gCharaLinkSend.winCount = 9999;
        gCharaLinkSend.loseCount = 7;
        gCharaLinkRecv.level = 5;
        gCharaLinkRecv.maxHp = 90;
        gCharaLinkRecv.winCount = 12;
        gCharaLinkRecv.loseCount = 3040;
        gSioPlayerId = c.playerId;
        gSioDebugMode = c.loopback;
        SioBtlOptionDrawStats(w.get());
        FlushDma3Queue();
        // clang-format off
        const char* digits[2] = {"23" "456" "?" "9999" "0007", "05" "090" "?" "0012" "3040"};
        // clang-format on
        for (u32 p = 0; p < 2; p++) {
            // String 0 is the sent summary and string 1 the received one. With leftIsSend false,
            // panel 0 takes string 1 and panel 1 string 0.
            const char* want = digits[(p == 0) == c.leftIsSend ? 0 : 1];
            const u8* tiles = GBA_PTR(const u8, OBJ_VRAM0 + 32u * w->statsTiles[p]->index);
            for (int t = 0; t < SIO_STATS_TILES; t++) {
                // The place marked '?' between the HP and the win count is not a digit and is not
                // compared.
                if (want[t] == '?') continue;
                // A tile takes 32 bytes, and the glyphs lie in order from 0 to 9, so the digit
                // itself is the index.
                EXPECT_TRUE(VramHolds(tiles + 32 * t, glyphs + 32 * (want[t] - '0'), 32))
                    << "panel " << p << " tile " << t;
            }
        }
        // Released and cleared, so that the next Open starts from an empty work. TearDown releases
        // it once more, by then in its cleared state.
        SioBtlOptionRelease(w.get());
        *w = {};
    }
}

TEST_F(SioOptionWorkTest, WorldBackdropLoadsTilesMapColoursAndNameAndRefusesAMapTooLarge) {
    Open();
    SioBtlOptionStep(w.get());  // the world
    SioBtlOptionStep(w.get());  // the fade starts, the rest of its tiles
    FlushDma3Queue();
    const SioWorldEntry& e = gSioWorldEntries[1];
    EXPECT_TRUE(VramHolds(GetBgCharBase(2), GBA_PTR(const void, e.tiles), e.tilesSize));
    // 0x1000 bytes are two screen blocks, the room that the world's map has. The map is unpacked a
    // second time into ordinary memory as the reference.
    std::vector<u8> map(0x1000);
    LZ77UnCompVram(GBA_PTR(const void, e.map), map.data());
    EXPECT_TRUE(VramHolds(GetBgScreenBase(2), map.data(), map.size()));
    EXPECT_GT(w->worldNameSlotCount, 0);
    EXPECT_EQ(w->worldNameSlotCount, LoadTextSlots(GetLocalizedString(e.text), w->worldNameSlots));

    // A map that unpacks past its screen blocks is refused with one line.
    SyntheticCart bad = LinkCart();
    const SioWorldEntry& next = gSioWorldEntries[2];
    // An LZ77 header has 0x10 in its low byte and the unpacked size in the upper 24 bits. The size
    // given here, 0x2000, is twice the room.
    bad.Put32(next.map, 0x10 | (0x2000u << 8));
    bad.LoadIntoRom();
    // A pattern placed over the start of the map; it is still there at the end if nothing was
    // unpacked over it.
    memset(GetBgScreenBase(2), 0xAB, 16);
    testing::internal::CaptureStderr();
    // The request is written where a received command would be, and cleared after the first step
    // so that it counts once.
    gSioCommandRecv[2][0] = 2;  // player 1 asks for world 2
    w->state = SIO_BTL_OPTION_STATE_IDLE;
    for (int i = 0; i < 20; i++) {
        SioBtlOptionStep(w.get());
        gSioCommandRecv[2][0] = 0;
    }
    FlushDma3Queue();
    const std::string log = testing::internal::GetCapturedStderr();
    // The change of world itself goes through; it is the map alone that is refused.
    EXPECT_EQ(gSioWorldCursor, 2);
    EXPECT_NE(log.find("unpacks past its screen blocks"), std::string::npos) << log;
    EXPECT_EQ(GetBgScreenBase(2)[0], 0xABAB);
    LinkCart().LoadIntoRom();
}

// ---- Option screen through the main loop (loopback) -----------------------------

TEST_F(SioPicturesTest, ReadyLabelsAndCharactersTurnReadyAndBackOnCancel) {
    Boot(nullptr);
    gSioDebugMode = 1;
    SioApplyOptionDefaults();
    SioInitWorldList();
    SwitchTo(&gModeSioBtlOption, 0);
    Run(30);
    const u8* art = static_cast<const u8*>(SioArt(SIO_ART_OPTION_READY_TILES));
    // The labels' tiles are in the first background character block, from tile 1 for player 1 and
    // tile 24 for player 2. Each is 192 bytes, or 6 tiles. In the art, the ready version follows
    // the plain one by 0xC0 bytes, and player 2's pair starts at 0x400.
    const u8* block0 = GBA_PTR(const u8, BG_VRAM);
    const auto label = [&](u32 player) { return block0 + 32 * (player ? 24 : 1); };
    const auto charaTiles = [&](u32 player) -> const void* {
        for (const Drawn& d : drawn)
            if (d.y == 88 && d.x == (player ? 180 : 60)) return d.tiles->src.get();
        return nullptr;
    };
    Step();
    EXPECT_EQ(charaTiles(0), SioArt(SIO_ART_OPTION_CHARA_IDLE_TILES, 0));
    // Checked before any key press, so the match below proves that the label was changed by READY.
    EXPECT_FALSE(VramHolds(label(0), art + 0xC0, 192));
    Press({A_BUTTON, A_BUTTON});  // the menu, then OK: player 1 ready
    Step();
    EXPECT_TRUE(VramHolds(label(0), art + 0xC0, 192));
    EXPECT_FALSE(VramHolds(label(1), art + 0x4C0, 192));
    EXPECT_EQ(charaTiles(0), SioArt(SIO_ART_OPTION_CHARA_READY_TILES, 0));
    EXPECT_EQ(charaTiles(1), SioArt(SIO_ART_OPTION_CHARA_IDLE_TILES, 1));
    // In loopback one set of keys serves both players, so the next A makes player 2 ready.
    Press({A_BUTTON});  // player 2 ready
    Step();
    EXPECT_TRUE(VramHolds(label(1), art + 0x4C0, 192));
    EXPECT_EQ(charaTiles(1), SioArt(SIO_ART_OPTION_CHARA_READY_TILES, 1));
    Press({B_BUTTON});  // cancel
    Step();
    // One cancel must put back the plain label and the idle character for both players, not just
    // the last to become ready.
    EXPECT_TRUE(VramHolds(label(0), art, 192));
    EXPECT_TRUE(VramHolds(label(1), art + 0x400, 192));
    EXPECT_EQ(charaTiles(0), SioArt(SIO_ART_OPTION_CHARA_IDLE_TILES, 0));
    EXPECT_EQ(charaTiles(1), SioArt(SIO_ART_OPTION_CHARA_IDLE_TILES, 1));
}

TEST_F(SioPicturesTest, GaugeColoursFollowTheHandicap) {
    Boot(nullptr);
    gSioDebugMode = 1;
    SioApplyOptionDefaults();
    SioInitWorldList();
    SwitchTo(&gModeSioBtlOption, 0);
    Run(30);
    Press({A_BUTTON, DPAD_UP, A_BUTTON});             // the menu, HANDICAP
    // Both handicaps start at 6: three steps left give 3, and in loopback R raises player 2's,
    // here by two to 8.
    Press(Times(DPAD_LEFT, 3) + Times(R_BUTTON, 2));  // player 1 to 3, player 2 to 8
    Step();
    const u16* gauge = SioArtFrame(SIO_ART_OPTION_OBJ_FRAMES, 0, SIO_OPTION_FRAME_GAUGE);
    const u16* base = static_cast<const u16*>(SioArt(SIO_ART_OPTION_GAUGE_PALETTE));
    const u16* highlight = static_cast<const u16*>(SioArt(SIO_ART_OPTION_GAUGE_HIGHLIGHT_PALETTE));
    EXPECT_EQ(gSioHandicaps[0], 3);
    EXPECT_EQ(gSioHandicaps[1], 8);
    int seen = 0;
    for (const Drawn& d : drawn) {
        if (d.sprite != gauge) continue;
        // Player 1's gauge is drawn at x 32; the other one is player 2's.
        const s32 h = d.x == 32 ? 3 : 8;
        // Each object palette is 16 colours of two bytes, hence 32 bytes for each index.
        const u16* pal = GBA_PTR(const u16, OBJ_PLTT + 32u * d.palette->index);
        u16 want[16];
        SioHandicapGaugeColors(h, base, highlight, want);
        // Entries 1 to 10 are the ones that a handicap can highlight.
        for (int i = 1; i < 11; i++) EXPECT_EQ(pal[i], want[i]) << "gauge at " << d.x << " entry " << i;
        seen++;
    }
    // Without this count the test would pass with no gauge drawn at all.
    EXPECT_EQ(seen, 2);
}

// ---- Bad cartridge data ---------------------------------------------------------

TEST_F(SioPicturesTest, ABadFrameEntryIsSkippedWithOneLine) {
    SyntheticCart bad = LinkCart();
    // The first word of the frame table is replaced by an address that lies outside the cartridge.
    bad.Put32(gSioArtRows[SIO_ART_MENU_FRAMES].addr, 0x12345678u);  // English label with cursor 0
    bad.LoadIntoRom();
    Boot(nullptr);
    testing::internal::CaptureStderr();
    SwitchTo(&gModeSioBattle, 1);
    Run(kMenuReady);
    Step();
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string line = "bad frame entry of gSioBattleMenuFrames";
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // The menu is drawn over many frames, yet the table's name must not occur again after the
    // first line.
    EXPECT_EQ(log.find("gSioBattleMenuFrames", first + line.size()), std::string::npos) << log;
    EXPECT_TRUE(Find(SioArtFrame(SIO_ART_MENU_SELECTED_FRAMES, 0, 0)));  // the rest is drawn
    // The intact cartridge goes back in before TearDown leaves the mode.
    LinkCart().LoadIntoRom();
}

}  // namespace
