// Glyph text: page layout, wrapping, highlight prefixes, the glyph pool's
// limit, text slots, the small font and number formatters, the check of
// cartridge texts and the redrawn-text tags.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game_state_services.h"
#include "text_fixture.h"

namespace {

// Shared setup for the glyph tests: a fresh display engine, the synthetic font in cartridge
// memory, and two separate glyph pools, one for messages and one for cards. Layout calls fill a
// pool's entries, which G() exposes; draw calls queue sprites in gSpriteWork, which Drawn() counts
// and Entry() reads. An Entry index means something only below Drawn(), so tests assert the count
// first.
struct TextTest : testing::Test {
    void SetUp() override {
        InitScreenEngine();
        InstallSyntheticFont();
        InitMsgGlyphSprites(0);
        InitCardMsgGlyphSprites(1, 1);
        gLanguage = 0;
    }
    int Drawn() { return gSpriteWork->entryCount; }
    const SpriteEntry& Entry(int i) { return gSpriteWork->entries[i]; }
    void TearDown() override {
        // Some tests have already freed this pool themselves, so the call must accept a pool that
        // is gone.
        FreeMsgGlyphSprites();
        FreeCardMsgGlyphSprites();
    }
    const TextGlyphSprite* G() { return GetMsgGlyphSprites(); }
};

TEST_F(TextTest, EmptyTextLaysOutNothing) {
    // Starts as a non-null pointer so that the null checks below prove the call wrote to it,
    // rather than finding a value that was null anyway.
    const u8* next = T("x");
    EXPECT_EQ(LayoutMsgGlyphs(0, 0, T("")), 0);
    EXPECT_EQ(LayoutMsgGlyphsPage(0, 0, T(""), &next), 0);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(LayoutMsgGlyphsPage(0, 0, nullptr, &next), 0);
    EXPECT_EQ(next, nullptr);
}

// Code 0x1F ends a line. The literals are split after it because a hex escape swallows every hex
// digit that follows: "\x1fC" would be one escape, not a break and a C. G is no hex digit, so the
// last break needs no split.
TEST_F(TextTest, ThreeLinePageContinuesOnTheNextPage) {
    // clang-format off
    const u8* text = T("AB\x1f" "CD\x1f" "E F\x1fGH");
    // clang-format on
    const u8* next = nullptr;
    ASSERT_EQ(LayoutMsgGlyphsPage(10 * 256, 20 * 256, text, &next), 7);  // the space takes an entry
    // Bytes 0 to 9 hold the three lines with their breaks, so the next page starts at offset 10,
    // on the G. The third break is consumed and does not open the new page with an empty line.
    EXPECT_EQ(next, text + 10);
    const std::vector<std::pair<s32, s32>> at = {{10, 20},
                                                 {10 + Width('A'), 20},
                                                 {10, 32},
                                                 {10 + Width('C'), 32},
                                                 {10, 44},
                                                 {10 + Width('E'), 44},
                                                 {10 + Width('E') + Width(' '), 44}};
    // Positions are in 1/256 pixel, hence the factor 256. Lines are 12 pixels apart, so y runs 20,
    // 32, 44.
    for (size_t i = 0; i < at.size(); i++) {
        EXPECT_EQ(G()[i].x, at[i].first * 256) << i;
        EXPECT_EQ(G()[i].y, at[i].second * 256) << i;
        EXPECT_EQ(G()[i].visible, 1);
    }
    EXPECT_EQ(G()[5].tiles, nullptr) << "a space has no sprite";
    EXPECT_EQ(GetMsgGlyphCodes()[5], ' ');
    // Passing next as both the input and the output walks a text page by page; null after the call
    // means that nothing remains.
    ASSERT_EQ(LayoutMsgGlyphsPage(0, 0, next, &next), 2);
    EXPECT_EQ(next, nullptr);
}

// A page closes as soon as its third line does, whether by a break code or by wrapping, before
// looking at what follows. Here only the terminator follows, so next points at the zero byte
// instead of being null, and a caller gets one more page with no glyphs before the end is
// reported.
TEST_F(TextTest, PageEndingExactlyAfterThreeLinesLeavesAnEmptyPage) {
    std::string wide(20, 'W');  // 20 × 8 = 160 pixels: the 20th glyph overflows
                                // clang-format off
    for (const std::string& s : {std::string("A\x1f" "B\x1f" "C\x1f"), "A\x1f" "B\x1f" + wide}) {
                                // clang-format on
        const u8* text = T(s.c_str());
        const u8* next = nullptr;
        LayoutMsgGlyphsPage(0, 0, text, &next);
        ASSERT_NE(next, nullptr) << s;
        EXPECT_EQ(*next, 0) << s;
        EXPECT_EQ(LayoutMsgGlyphsPage(0, 0, next, &next), 0) << s;
        EXPECT_EQ(next, nullptr) << s;
    }
}

// The width is tested after a glyph is placed, so the glyph that passes 155 pixels stays on its
// line and the next one wraps. With W 8 pixels wide, 19 glyphs make 152 and the 20th makes 160;
// for i at 2 pixels the 78th reaches 156, and for A at 6 pixels the 26th does.
TEST_F(TextTest, WrapsWhenALineExceeds155Pixels) {
    struct Case {
        char c;
        int perLine;  // glyphs on the first line: the overflowing one included
    };
    for (Case k : {Case{'W', 20}, Case{'i', 78}, Case{'A', 26}}) {
        std::string s(100, k.c);
        // 100 W's need five lines, so the unpaged layout has no three-line limit.
        ASSERT_EQ(LayoutMsgGlyphs(0, 0, T(s.c_str())), 100) << k.c;
        EXPECT_EQ(G()[k.perLine - 1].y, 0) << k.c;
        EXPECT_EQ(G()[k.perLine].y, 12 * 256) << k.c;
        EXPECT_EQ(G()[k.perLine].x, 0) << k.c;
    }
}

// Code 0x1D switches the highlight on and 0x1E switches it off. Neither takes a glyph entry, so
// the expected lists count letters only. The third case shows that the highlight carries over a
// line break.
TEST_F(TextTest, HighlightPrefixesSwitchThePalette) {
    struct Case {
        const char* text;
        std::vector<u8> highlighted;
    };
    // clang-format off
    const Case cases[] = {
        {"a\x1d" "bc\x1e" "d", {0, 1, 1, 0}},
        {"\x1d\x1e" "ab", {0, 0}},
        {"\x1d" "a\x1f" "b", {1, 1}},
    };
    // clang-format on
    for (const Case& k : cases) {
        u8 n = LayoutMsgGlyphs(0, 0, T(k.text));
        ASSERT_EQ(n, k.highlighted.size()) << k.text;
        for (u8 i = 0; i < n; i++)
            EXPECT_EQ(G()[i].useAlternatePalette, k.highlighted[i]) << k.text << " glyph " << int(i);
    }
}

TEST_F(TextTest, TextLongerThanThePoolIsCut) {
    std::string s(300, 'i');
    EXPECT_EQ(LayoutMsgGlyphs(0, 0, T(s.c_str())), 128);
    const u8* next = nullptr;
    // At 78 glyphs a line, 128 glyphs fill only two lines, so it is the pool that ends this page
    // and not the three-line limit. next then points at the first glyph that did not get an entry.
    EXPECT_EQ(LayoutMsgGlyphsPage(0, 0, T(s.c_str()), &next), 128);
    EXPECT_EQ(next, T(s.c_str()) + 128) << "the rest goes on the next page";
}

TEST_F(TextTest, OneTileAllocationPerCharacter) {
    LayoutMsgGlyphs(0, 0, T("abab"));
    EXPECT_NE(G()[0].tiles, nullptr);
    EXPECT_EQ(G()[0].tiles, G()[2].tiles);
    EXPECT_NE(G()[0].tiles, G()[1].tiles);
    // Kept so the tile record can still be inspected after the pool entries stop pointing to it.
    ObjTiles* a = G()[0].tiles;
    EXPECT_EQ(a->src.get(), GlyphTilesOf('a'));
    EXPECT_EQ(a->refCount, 1) << "one slot, two users";
    // Two letters overwrite only entries 0 and 1, yet the count for 'a' drops to 0 although entry
    // 2 used it as well: the pool holds one reference per character, not one per entry.
    LayoutMsgGlyphs(0, 0, T("xy"));
    EXPECT_EQ(a->refCount, 0) << "a reused entry releases its old tiles";
    FreeMsgGlyphSprites();
    EXPECT_EQ(a->self.get(), nullptr) << "freeing the pool releases every entry's tiles";
}

TEST_F(TextTest, EveryDrawnGlyphIsTaggedWithItsCode) {
    // clang-format off
    const char* text = "Hi \x1d" "yo";
    // clang-format on
    const u8* next;
    u8 n = LayoutCardMsgGlyphsPage(0, 0, T(text), &next);
    // Five entries for six bytes: the space takes one, the highlight code takes none.
    ASSERT_EQ(n, 5);
    const char text_codes[] = {'H', 'i', ' ', 'y', 'o'};
    for (int i = 0; i < 5; i++) EXPECT_EQ(GetCardMsgGlyphCodes()[i], text_codes[i]) << "the tag of glyph " << i;
    // A stale value set on purpose; without it the check for 0 would pass even if drawing never
    // touched the tag.
    gPortTextChar = 77;
    DrawCardMsgGlyphs(n);
    EXPECT_EQ(gPortTextChar, 0) << "no tag is left behind";
    ASSERT_EQ(Drawn(), 4) << "the space has no sprite";
    const char drawn[] = {'H', 'i', 'y', 'o'};
    for (int i = 0; i < 4; i++) EXPECT_EQ(Entry(i).tiles->src.get(), GlyphTilesOf(u8(drawn[i]))) << i;
    // Sprite numbers lag glyph numbers by one after the space, so sprite 2 is glyph 3, the
    // highlighted 'y'.
    EXPECT_EQ(Entry(2).palette.get(), GetCardMsgGlyphSprites()[3].alternatePalette.get());
    EXPECT_NE(Entry(2).palette.get(), Entry(1).palette.get());
}

TEST_F(TextTest, WidthAndLengthMeasures) {
    EXPECT_EQ(GetMsgTextWidth(T("AB")), Width('A') + Width('B'));
    // Newline, break and highlight codes add no width, and the widths of separate lines are summed
    // rather than compared.
    EXPECT_EQ(GetMsgTextWidth(T("A\nB\x1f\x1d")), Width('A') + Width('B'));
    // clang-format off
    EXPECT_EQ(GetTextLength(T("A\x1f" "B")), 3);
    // clang-format on
    EXPECT_EQ(GetTextLength(nullptr), 0);
}

TEST_F(TextTest, BadCartridgeTextsDrawNothingAndLogOnce) {
    // Fills the last 64 bytes of the cartridge with letters, so a scan for the terminator reaches
    // the end without finding one.
    u32 unterminated = ROM_END - 64;
    memset(GBA_PTR(u8, unterminated), 'A', 64);
    // One address past the cartridge, one in the I/O registers, and one inside the cartridge whose
    // text never ends.
    for (u32 addr : {0x0A000100u, 0x04000000u, unterminated}) {
        const u8* text = GBA_PTR(const u8, addr);
        testing::internal::CaptureStderr();
        const u8* next = T("x");
        EXPECT_EQ(LayoutMsgGlyphs(0, 0, text), 0);
        EXPECT_EQ(LayoutMsgGlyphsPage(0, 0, text, &next), 0);
        EXPECT_EQ(next, nullptr);
        EXPECT_EQ(GetMsgTextWidth(text), 0);
        std::string log = testing::internal::GetCapturedStderr();
        // Four calls read the same bad address, but only the first may log; searching again from
        // first + 1 would find a second line.
        size_t first = log.find("text: text at");
        EXPECT_NE(first, std::string::npos) << std::hex << addr;
        EXPECT_EQ(log.find("text: text at", first + 1), std::string::npos) << log;
    }
    // Clears the letters again, as cartridge memory is not something TearDown resets.
    memset(GBA_PTR(u8, unterminated), 0, 64);
}

TEST_F(TextTest, TextSlotsMeasureLinesAndRememberTheirCodes) {
    TextSlot slots[16];
    InitTextSlots(slots, 16);
    ASSERT_EQ(LoadLatinTextSlots(T("A B"), slots), 3);
    // A space is marked by advance -1 and counts as 3 pixels in slot widths, not as the font's own
    // width for a space.
    EXPECT_EQ(slots[1].advance, -1);
    EXPECT_EQ(GetTextSlotsWidth(slots, 3), Width('A') + 3 + Width('B'));
    EXPECT_EQ(GetTextSlotCode(slots[2].tiles), 'B');
    ASSERT_EQ(LoadLatinTextSlots(T("ab\x1fWWW"), slots), 6);
    // The break code takes a slot without tiles, which makes six slots for six bytes.
    // GetTextSlotsWidth stops at that slot, while GetTextSlotsMaxLineWidth goes on and finds the
    // wider second line.
    EXPECT_EQ(slots[2].tiles, nullptr);
    EXPECT_EQ(GetTextSlotsWidth(slots, 6), Width('a') + Width('b'));
    EXPECT_EQ(GetTextSlotsMaxLineWidth(slots, 6), 3 * Width('W'));
    // A number below ten gets one slot, with no leading zero; 42 gets two, tens first.
    EXPECT_EQ(LoadTwoDigitTextSlots(7, slots), 1);
    EXPECT_EQ(GetTextSlotCode(slots[0].tiles), '7');
    EXPECT_EQ(LoadTwoDigitTextSlots(42, slots), 2);
    EXPECT_EQ(GetTextSlotCode(slots[1].tiles), '2');
    FreeTextSlots(slots, 16);
    EXPECT_EQ(slots[0].tiles, nullptr);
}

TEST_F(TextTest, TextSlotsDrawWithLineBreaks) {
    TextSlot slots[8];
    InitTextSlots(slots, 8);
    // clang-format off
    u8 n = LoadLatinTextSlots(T("A B\x1f" "C"), slots);
    // clang-format on
    DrawTextSlots(50, 60, slots, LoadTextPalette(1), 7, n);
    ASSERT_EQ(Drawn(), 3);
    EXPECT_EQ(Entry(0).x, 50);
    // Slots are drawn 2 pixels above the y passed in, so 60 gives 58, and the line after the break
    // is at 58 + 12 = 70.
    EXPECT_EQ(Entry(0).y, 58);
    EXPECT_EQ(Entry(1).x, 50 + Width('A') + 3);
    EXPECT_EQ(Entry(1).tiles->src.get(), GlyphTilesOf('B'));
    EXPECT_EQ(Entry(2).x, 50);
    EXPECT_EQ(Entry(2).y, 70);
    EXPECT_EQ(Entry(2).priority, 7);
    EXPECT_EQ(gPortTextChar, 0);
    FreeTextSlots(slots, 8);
}

// Each glyph of a text drawn from slots starts where the text's own lines put
// it: rows 12 pixels apart from the break code on, and a line as wide as a
// 143-pixel panel stays whole on its row.
TEST_F(TextTest, TextSlotsStartALineAtTheBreakCode) {
    // At 8 pixels a W, 143 / 8 rounds down to 17 letters, or 136 pixels. Drawn from x 97 the line
    // ends at 233, within the 240-pixel screen.
    const std::string panel(143 / Width('W'), 'W');
    struct Case {
        std::string text;
        int rows;
        int widest;
    } const kCases[] = {
        {"A WORLD", 1, Width('A') + 3 + Width('W') + Width('O') + Width('R') + Width('L') + Width('D')},
        {"AB\x1f"
         "CDE",
         2, Width('C') + Width('D') + Width('E')},
        {panel + "\x1f"
                 "A",
         2, int(panel.size()) * Width('W')},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        TextSlot slots[64];
        InitTextSlots(slots, 64);
        const u8 n = LoadLatinTextSlots(T(c.text.c_str()), slots);
        EXPECT_EQ(GetTextSlotsMaxLineWidth(slots, n), c.widest);
        // Drops the sprites of the previous case so that this one's glyphs count from entry 0.
        gSpriteWork->entryCount = 0;
        DrawTextSlots(97, 56, slots, LoadTextPalette(TEXT_PALETTE_BROWN), 0, n);
        // Lay the text out by hand and compare every glyph's place.
        int x = 97, y = 54, rows = 1, drawn = 0;
        for (char ch : c.text) {
            if (ch == '\x1f') {
                x = 97;
                y += 12;
                rows++;
                continue;
            }
            if (ch == ' ') {
                x += 3;
                continue;
            }
            // Stops before reading an entry that was never queued; the count check after the loop
            // catches the opposite case, too many sprites.
            ASSERT_LT(drawn, Drawn());
            EXPECT_EQ(Entry(drawn).x, x) << "glyph " << drawn;
            EXPECT_EQ(Entry(drawn).y, y) << "glyph " << drawn;
            EXPECT_EQ(Entry(drawn).tiles->src.get(), GlyphTilesOf(u8(ch)));
            x += Width(ch);
            drawn++;
        }
        EXPECT_EQ(Drawn(), drawn);
        EXPECT_EQ(rows, c.rows);
        EXPECT_LE(97 + c.widest, 240) << "inside the screen";
        FreeTextSlots(slots, 64);
    }
}

// Text palettes are 0-5; any other number gives no palette and says so once.
TEST_F(TextTest, AnUnknownTextPaletteIsRefusedWithALogLine) {
    // 6 is the first number past the valid range and 255 the largest a u8 can hold.
    for (u8 n : {u8(6), u8(8), u8(255)}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadTextPalette(n), nullptr) << int(n);
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string line = "text: text palette " + std::to_string(n) + " refused";
        const size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << log;
        // Searches for the bare prefix, so any further text message fails the test, not just a
        // repeat of the same one.
        EXPECT_EQ(log.find("text:", at + 1), std::string::npos) << "one line: " << log;
    }
    ObjPalette* white = LoadTextPalette(TEXT_PALETTE_WHITE);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->src.get(), GBA_PTR(const void, 0x09547604u));
}

// With the sprite tiles all but full, a text of many different letters gets
// tiles for those that fit; each one left blank is logged once, and a blank
// slot keeps its room on the line. A bad font record is logged once a run.
TEST_F(TextTest, GlyphsWithoutRoomForTheirTilesAreLoggedOnce) {
    TextSlot slots[8];
    InitTextSlots(slots, 8);
    // These slots hold 'a' and 'b' in 2 × 4 = 8 tiles until near the end of the test, so both
    // letters stay available once the rest of the tile memory is taken.
    ASSERT_EQ(LoadLatinTextSlots(T("ab"), slots), 2);
    // A tile is 32 bytes and a glyph takes four. Leaving out the 8 tiles in use and 5 × 4 more
    // leaves room for exactly five new letters.
    ObjTiles* rest = AllocObjTiles(32 * (OBJ_TILE_LIMIT - 8 - 5 * 4), nullptr);
    ASSERT_NE(rest, nullptr);
    testing::internal::CaptureStderr();
    const char* text = "Choose the world for this floor";  // 12 different letters
    const u8 n = LayoutMsgGlyphs(0, 0, T(text));
    // The second layout meets the same shortage, which shows that a letter already reported is not
    // logged again.
    LayoutMsgGlyphs(0, 0, T(text));
    std::string log = testing::internal::GetCapturedStderr();
    std::string blank;
    for (u8 i = 0; i < n; i++) {
        // The text has no control codes, so glyph i is byte i of the text.
        const char ch = text[i];
        if (ch == ' ') continue;
        if (G()[i].tiles) {
            EXPECT_EQ(G()[i].tiles->src.get(), GlyphTilesOf(u8(ch))) << i;
        } else if (blank.find(ch) == std::string::npos) {
            blank += ch;
        }
    }
    // Letters get tiles in reading order: C, h, o, s and e use up the room, and the seven others
    // are listed by first appearance.
    EXPECT_EQ(blank, "twrldfi") << "five letters fit: C h o s e";
    for (char ch : blank) {
        const std::string line = std::string("text: glyph '") + ch + "'";
        const size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "once: " << line;
    }
    EXPECT_NE(log.find("left blank: no room left in the sprite tiles"), std::string::npos) << log;

    // A slot that cannot hold its glyph keeps its advance: the line goes on.
    TextSlot line[8];
    InitTextSlots(line, 8);
    testing::internal::CaptureStderr();
    // Tile memory is full here, so 'a' and 'b' can be drawn only by sharing the tiles that the
    // earlier slots still hold; 'X' has none to share and stays blank.
    u8 m = LoadLatinTextSlots(T("aXb"), line);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("text: glyph 'X'"), std::string::npos) << log;
    EXPECT_EQ(GetTextSlotsWidth(line, m), Width('a') + Width('X') + Width('b'));
    gSpriteWork->entryCount = 0;
    DrawTextSlots(10, 20, line, LoadTextPalette(TEXT_PALETTE_WHITE), 0, m);
    ASSERT_EQ(Drawn(), 2);
    EXPECT_EQ(Entry(1).x, 10 + Width('a') + Width('X'));
    EXPECT_EQ(Entry(1).y, Entry(0).y) << "b stays on the line";
    FreeTextSlots(line, 8);
    FreeTextSlots(slots, 8);
    // Gives the room back before the next check, so that a shortage of tiles is not what leaves
    // 'Z' blank.
    ReleaseAllocatedObjTiles(rest);

    // A glyph whose font record lies outside the cartridge is a fault of the
    // cartridge: said once a run, not again for each new screen.
    PutRom32(ROM_MSG_LATIN_FONT_FRAMES + 4 * 'Z', 0x0A000000u);
    testing::internal::CaptureStderr();
    LayoutMsgGlyphs(0, 0, T("ZZ"));
    // Sets the pool up again as a new screen would; the message must still not repeat, so its
    // memory cannot live in the pool.
    InitMsgGlyphSprites(0);
    LayoutMsgGlyphs(0, 0, T("Z"));
    log = testing::internal::GetCapturedStderr();
    // Replaces the bad frame pointer written above, which lies in the cartridge region and not in
    // anything TearDown frees.
    InstallSyntheticFont();
    const size_t at = log.find("text: glyph 'Z' (0x5A) left blank: its font record is out of the cartridge");
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("text: glyph 'Z'", at + 1), std::string::npos) << log;
    EXPECT_EQ(G()[0].tiles, nullptr);
}

TEST(SmallFont, EncodesAndFormats) {
    struct Case {
        std::string got;
        std::vector<u8> want;
    };
    // Runs a formatter on a local buffer and returns just the codes it wrote. The length is passed
    // explicitly because code 0 is a valid digit and would otherwise end the string.
    auto enc = [](auto f) {
        u8 out[16];
        u8 n = f(out);
        return std::string(reinterpret_cast<char*>(out), n);
    };
    auto v = [](std::vector<u8> x) { return std::string(x.begin(), x.end()); };
    // Digits map to 0-9, letters of either case to 10-35, and the symbols follow from 36 in the
    // order given here.
    EXPECT_EQ(enc([](u8* o) { return EncodeSmallFontString("a9Z/-_.+!?#%", o); }),
              v({10, 9, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44}));
    // An unknown character repeats the code before it, or gives 0 when there is none: the first
    // space becomes 0, the second repeats the 11 of B.
    EXPECT_EQ(enc([](u8* o) { return EncodeSmallFontString(" B C", o); }), v({0, 11, 11, 12})) << "unknown repeats";
    EXPECT_EQ(EncodeSmallFontString("abc", nullptr), 0);
    EXPECT_EQ(enc([](u8* o) { return FormatSmallFontDecimal(0, o); }), v({0}));
    EXPECT_EQ(enc([](u8* o) { return FormatSmallFontDecimal(-305, o); }), v({37, 3, 0, 5}));
    // The most negative int has no positive counterpart in int, so a plain negation would
    // overflow. The result is a minus sign and ten digits.
    EXPECT_EQ(enc([](u8* o) { return FormatSmallFontDecimal(INT_MIN, o); }).size(), 11u);
    // The full form starts with the codes of 0 and X (10 + 23 = 33) and keeps leading zeros up to
    // eight digits; the 16-bit form is four digits with no prefix.
    EXPECT_EQ(enc([](u8* o) { return FormatSmallFontHex(0x00AB12FFu, o); }), v({0, 33, 0, 0, 10, 11, 1, 2, 15, 15}));
    EXPECT_EQ(enc([](u8* o) { return FormatSmallFontHex16(0xBEEF, o); }), v({11, 14, 14, 15}));
}

TEST_F(TextTest, SmallFontDrawsItsCodes8PixelsApart) {
    ObjTiles* tiles = LoadSmallFontTiles();
    ObjPalette* palette = LoadSmallFontPalette();
    ASSERT_NE(tiles, nullptr);
    u8 codes[12];
    u8 n = FormatSmallFontDecimal(-42, codes);
    // Appended after the three codes of -42, so n is 4 while only three sprites are expected.
    codes[n++] = 200;  // not a small-font code: skipped
    DrawSmallFontString(30, 40, codes, tiles, palette, 5, n);
    ASSERT_EQ(Drawn(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(Entry(i).x, 30 + 8 * i);
        // The synthetic small font points at the same 8-byte records as the Latin one, so a code's
        // frame address follows directly from its number.
        EXPECT_EQ(Entry(i).sprite.get(), GBA_PTR(const u16, FONT_FRAME_BASE + 8 * codes[i]));
    }
    FreeSmallFontResources(tiles, palette);
}

TEST(SmallFont, SplitFourDigits) {
    // Filled with 9s to show that 0x8000 is handed back without writing any digits.
    u8 out[4] = {9, 9, 9, 9};
    EXPECT_EQ(SplitFourDigits(0x8000, out), 0x8000);
    EXPECT_EQ(std::vector<u8>(out, out + 4), (std::vector<u8>{9, 9, 9, 9}));
    SplitFourDigits(4207, out);
    EXPECT_EQ(std::vector<u8>(out, out + 4), (std::vector<u8>{4, 2, 0, 7}));
}

TEST(Localized, PicksTheLanguageOrEnglish) {
    static const char en[] = "en", fr[] = "fr", it[] = "it";
    const LocalizedText text = {{en, fr, nullptr, it, nullptr}};
    static const char* const frLines[] = {fr, fr};
    const LocalizedLineTable lines = {{nullptr, frLines, nullptr, nullptr, nullptr}, {1, 2, 3, 4, 5}};
    const struct {
        u32 language;
        const char* string;
        // Counts differ per language, so a wrong index shows up. Values past the five entries,
        // including the largest u32, must fall back to English instead of indexing the table.
        u16 count;
    } cases[] = {{0, en, 1}, {1, fr, 2}, {3, it, 4}, {5, en, 1}, {0xFFFFFFFF, en, 1}};
    for (auto k : cases) {
        gLanguage = k.language;
        // T only casts, so this compares addresses: the result must be the table's own string, not
        // a copy.
        EXPECT_EQ(GetLocalizedString(&text), T(k.string)) << k.language;
        EXPECT_EQ(GetLocalizedLineCount(&lines), k.count) << k.language;
    }
    gLanguage = 1;
    EXPECT_EQ(GetLocalizedLines(&lines), frLines);
    // This test has no fixture to reset the language, so it restores the global itself.
    gLanguage = 0;
}

TEST_F(TextTest, CopyGlyphsToVramForSubtitles) {
    memset(GBA_PTR(u8, OBJ_VRAM1), 0, 1024);
    u8 widths[8] = {};
    u16 codes[8] = {};
    gPortSubGlyphCodes = codes;
    // Only letters take a glyph slot, so six bytes give three. A space widens the letter before it
    // by 3 pixels, and the leading one, with no letter before it, adds nothing.
    u8 n = CopyLatinGlyphsToVram(T(" ab c\x1f"), widths, 4);
    // The hook points at a local array, so it must be cleared before the function returns.
    gPortSubGlyphCodes = nullptr;
    ASSERT_EQ(n, 3);
    EXPECT_EQ(widths[0], Width('a'));
    EXPECT_EQ(widths[1], Width('b') + 3);
    EXPECT_EQ(widths[2], Width('c'));
    EXPECT_EQ(widths[3], 0);
    EXPECT_EQ(codes[0], 'a');
    EXPECT_EQ(codes[2], 'c');
    // The last argument of the copy, 4, is a tile offset, so the glyphs start 32 × 4 bytes in and
    // follow each other at 128 bytes. Checking the last byte of 'b' shows that its whole block was
    // copied.
    const u8* vram = GBA_PTR(const u8, OBJ_VRAM1 + 32 * 4);
    EXPECT_EQ(vram[0], 'a');
    EXPECT_EQ(vram[128 + 127], 'b');
    EXPECT_EQ(vram[256], 'c');
}

}  // namespace
