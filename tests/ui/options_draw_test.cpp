// Drawing of the options overlay: glyphs, bars and buttons, the fades, the
// pages and the wizard, the notice line, the prompts and the menu picture.
#include <algorithm>
#include <string>

#include "asset_addresses.h"
#include "gba/memory.h"
#include "golden_image.h"
#include "msg/text.h"
#include "options_fixture.h"
#include "overlay_cart.h"
#include "port/ppu.h"
#include "typeface_font.h"

using namespace ui;

namespace {

struct OptionsDraw : OptionsFixture {
    PortScreen savedScreen = gPortScreen;
    float savedAutoScale = gPortAutoScaleF;
    void SetUp() override {
        OptionsFixture::SetUp();
        static SyntheticCart* sCart = [] {
            auto* cart = new SyntheticCart();
            PutOverlayFont(*cart);
            PutMenuArt(*cart);
            return cart;
        }();
        sCart->LoadIntoRom();
        gPortScreen = PortScreen{240, 160, 0, 0, 0};
        int w, h, scale;
        PortConfigAutoView(1920, 1080, &w, &h, &scale);  // the zoom texts of a 1080p output
        DecodeMenuArt();
        // Prompts and notices an earlier test left on screen.
        PortUiSkipPrompt(0);
        PortUiSkipOwnLayer(0);
        static uint32_t notice[256 * 14];
        while (PortUiDrawNotice(notice, 256, 14) > 0) {
        }
    }
    void TearDown() override {
        gPortScreen = savedScreen;
        gPortAutoScaleF = savedAutoScale;
        PortUiSkipPrompt(0);
        OptionsFixture::TearDown();
    }
    void Clear(uint32_t c = 0xFF808080u) { frame.assign(frame.size(), c); }
    uint32_t At(int x, int y) const { return frame[size_t(y) * 240 + x]; }
    bool Untouched() const {
        for (uint32_t p : frame)
            if (p != 0xFF808080u) return false;
        return true;
    }
    static std::string Golden(const char* name) { return std::string(VL_TEST_SOURCE_DIR) + "/ui/golden/" + name; }
};

int Adv(int code) { return PortLatinGlyphWidths()->widths[code]; }

TEST_F(OptionsDraw, TextMeasuresDecodeUtf8AndMapTheArrows) {
    struct Case {
        const char* text;
        int width;
    } cases[] = {
        {"Ab", Adv('A') + Adv('b')},
        {"表示", 2 * Adv('?')},  // no glyphs above code 255
        {"←↑→↓○", Adv(12) + Adv(10) + Adv(13) + Adv(11) + Adv(14)},
        {"é", Adv(0xE9)},
        {"\xC3", Adv(0xC3)},     // a lead before the end is a byte of its own
        {"\xE2\x86", Adv(134)},  // one byte after a three-byte lead: the two-byte form
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TextWidth(c.text), c.width) << c.text;
}

TEST_F(OptionsDraw, GlyphsBarsAndButtonsMatchTheirPictures) {
    Clear(0xFFFFFFFFu);
    Target(frame.data(), 240, 160);
    EXPECT_EQ(DrawText("Options ÀÉ ←→", 4, 4, 0xFF080808u, 0xFFD8D8D8u), 4 + TextWidth("Options ÀÉ ←→"));
    DrawText("clipped at the edge", 200, 150, 0xFF080808u, 0xFFD8D8D8u);
    MenuBar(4, 24, 120, true);
    MenuBar(4, 40, 120, false);
    MenuBar(4, 56, 0, true);
    MenuButton(10, 80, "Slot 3", 0);
    MenuButton(10, 100, "Press again to skip the intro", 'A');
    MenuButton(230, 150, "clipped", '!');
    EXPECT_EQ(CompareWithGolden(Golden("glyphs_bars_buttons.png"), frame.data(), 240, 160), 0);

    // The bar's stated pixels.
    EXPECT_EQ(At(4, 24), 0xFF080808u);
    EXPECT_EQ(At(15, 24), 0xFFB5B5B5u);
    EXPECT_EQ(At(7, 27), 0xFF9C1000u);
    EXPECT_EQ(At(8, 28), 0xFFFF1000u);
    EXPECT_EQ(At(123, 33), 0xFF080808u);
    EXPECT_EQ(At(124, 34), 0xFFB5B5B5u);
    EXPECT_EQ(At(13, 40), 0xFFB5ADADu);
    EXPECT_EQ(At(14, 40), 0xFFFFFFFFu);
}

TEST_F(OptionsDraw, MissingGlyphsDrawNothing) {
    Clear();
    Target(frame.data(), 240, 160);
    RomWrite32(ROM_MSG_LATIN_FONT_FRAMES + 4 * 'B', 0);
    RomWrite32(ROM_MSG_LATIN_FONT_FRAMES + 4 * 'C', 0x01000000u);  // outside the cartridge
    for (int code : {0, int(' '), int('B'), int('C')}) DrawGlyph(code, 10, 10, 0xFF080808u, 0xFFD8D8D8u);
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(DrawText("BC", 0, 0, 0xFF080808u, 0xFFD8D8D8u), Adv('B') + Adv('C')) << "they still advance";
    DrawGlyph('A', -20, -20, 0xFF080808u, 0xFFD8D8D8u);
    EXPECT_TRUE(Untouched()) << "clipped";
}

TEST_F(OptionsDraw, FadesFollowTheBrightnessRamp) {
    // The game picture is grey 0x80; the page's top-left panel corner is white.
    std::vector<int> game, menu;
    PortUiOpenOptions();
    for (int i = 0; i < 8; i++) {
        Clear();
        PortUiDraw(frame.data(), 240, 160);
        game.push_back(int(At(2, 100) & 0xFF));
    }
    for (int i = 0; i < 9; i++) {
        Clear();
        PortUiDraw(frame.data(), 240, 160);
        menu.push_back(int(At(2, 100) & 0xFF));
    }
    Close();
    for (int i = 0; i < 8; i++) {
        Clear();
        PortUiDraw(frame.data(), 240, 160);
        menu.push_back(int(At(2, 100) & 0xFF));
    }
    EXPECT_EQ(PortUiActive(), 0);
    for (int i = 0; i < 9; i++) {
        Clear();
        PortUiDraw(frame.data(), 240, 160);
        game.push_back(int(At(2, 100) & 0xFF));
    }
    EXPECT_EQ(game, (std::vector<int>{112, 96, 80, 64, 48, 32, 16, 0, 0, 16, 32, 48, 64, 80, 96, 112, 128}));
    EXPECT_EQ(menu, (std::vector<int>{31, 63, 95, 127, 159, 191, 223, 255, 255, 223, 191, 159, 127, 95, 63, 31, 0}));
}

TEST_F(OptionsDraw, MainPageAndWizardMatchTheirPictures) {
    PortUiOpenOptions();
    gUi.cursor = 1;
    Draw(16);
    EXPECT_EQ(CompareWithGolden(Golden("main_page.png"), frame.data(), 240, 160), 0);
    PortUiForceClose();
    PortUiOpenNewGame();
    Draw(16);
    EXPECT_EQ(CompareWithGolden(Golden("wizard_version.png"), frame.data(), 240, 160), 0);
    // Centred: on a 240-pixel canvas the white area starts at x = 12.
    EXPECT_EQ(At(9, 80), 0xFF000000u);
    EXPECT_EQ(At(10, 80), 0xFFB5ADADu);
    EXPECT_EQ(At(12, 80), 0xFFFFFFFFu);
    EXPECT_EQ(At(227, 80), 0xFFFFFFFFu);
    EXPECT_EQ(At(229, 80), 0xFFB5ADADu);
    EXPECT_EQ(At(230, 80), 0xFF000000u);
    // The last page's help line names the key that starts.
    WizKey(WIZ_CONFIRM);
    Draw(1);
    EXPECT_EQ(CompareWithGolden(Golden("wizard_last.png"), frame.data(), 240, 160), 0);
}

// The quit key's hint stands on the title's row, whole, after the title and
// a blank before the up mark; the help line below ends before the down mark.
// In every language, on the main page scrolled to show both marks and on the
// remake page, whose long title leaves the hint the unused mark's place.
TEST_F(OptionsDraw, QuitHintAndHelpLineStandClearOfTheScrollMarks) {
    static const char* const kHints[6] = {"Alt+F4 Quit", "Alt+F4 Quitter", "Alt+F4 Beenden",
                                          "Alt+F4 Esci", "Alt+F4 Salir",   "Alt+F4 終了"};
    constexpr uint32_t kFace = 0xFF080808u, kGrey = 0xFF9C9494u;
    // The columns of `colour` on rows y0-y1, from x0 on: first and last, or -1.
    auto span = [&](uint32_t colour, int y0, int y1, int x0 = 0) {
        int first = -1, last = -1;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x < 240; x++)
                if (At(x, y) == colour) {
                    first = first < 0 || x < first ? x : first;
                    last = std::max(last, x);
                }
        return std::make_pair(first, last);
    };
    for (int lang = 0; lang < 6; lang++) {
        for (int page : {PAGE_MAIN, PAGE_REMAKE}) {
            SCOPED_TRACE(testing::Message() << "language " << lang << " page " << page);
            gLanguage = u8(lang);
            PortUiForceClose();
            OpenSteady();
            gUi.page = page;
            gUi.cursor = page == PAGE_MAIN ? 12 : ITEM_REMAKE_FIRST;
            Draw(1);
            const auto hint = span(kGrey, 2, 11);
            ASSERT_GE(hint.first, 0) << "the hint is drawn";
            // Whole: each glyph inked (this font's ink runs from a glyph's
            // second column to three before its advance; "A" leads).
            const std::string text = kHints[lang];
            for (size_t i = 0, next; i < text.size(); i = next) {
                for (next = i + 1; next < text.size() && (uint8_t(text[next]) & 0xC0) == 0x80;) next++;
                const int x0 = hint.first + TextWidth(text.substr(0, i).c_str()),
                          adv = TextWidth(text.substr(i, next - i).c_str());
                if (text[i] == ' ' || adv < 4) continue;
                const auto ink = span(kGrey, 2, 11, x0);
                EXPECT_TRUE(ink.first >= 0 && ink.first <= x0 + adv - 4) << "glyph " << i << " of " << text;
            }
            const auto faceInHint = span(kFace, 2, 11, hint.first);
            EXPECT_TRUE(faceInHint.first < 0 || faceInHint.first > hint.second + 1) << "nothing on the hint";
            const auto title = span(kFace, 2, 11);
            EXPECT_LT(title.first, hint.first) << "the title before it";
            if (page != PAGE_MAIN) continue;
            ASSERT_GT(gUi.scroll, 0);
            EXPECT_GE(faceInHint.first, 0) << "the up mark after it";
            const auto down = span(kFace, 140, 149), help = span(kGrey, 147, 156);
            ASSERT_GE(down.first, 0) << "the down mark";
            ASSERT_GE(help.first, 0) << "the help line";
            EXPECT_LT(help.second + 1, down.first) << "the help line ends before the down mark";
        }
    }
}

TEST_F(OptionsDraw, ShortCanvasScrollsAndReachesEveryItem) {
    OpenSteady();
    for (int i = 0; i < 25; i++) {
        Offer(Key(SDLK_DOWN));
        Draw(1);
        EXPECT_GE(gUi.cursor, gUi.scroll);
        EXPECT_LT(gUi.cursor, gUi.scroll + 8) << "eight rows fit 160 lines";
    }
    gUi.cursor = 29;
    Draw(1);
    EXPECT_EQ(gUi.scroll, 22);
}

TEST_F(OptionsDraw, NoticeGivesWayToTheFrameRate) {
    std::vector<uint32_t> line(256 * 14);
    PortUiSetFps(59.7f, 59.7f);
    PortUiNotice("Slot 3");
    gPortConfig.showFps = 1;
    for (int i = 0; i < 120; i++) ASSERT_EQ(PortUiDrawNotice(line.data(), 256, 14), TextWidth("Slot 3") + 26) << i;
    EXPECT_EQ(PortUiDrawNotice(line.data(), 256, 14), TextWidth("59.7 FPS   59.7 Hz") + 26);
    gPortConfig.showFps = 0;
    EXPECT_EQ(PortUiDrawNotice(line.data(), 256, 14), 0);
    PortUiNotice(std::string(90, 'W').c_str());
    EXPECT_EQ(PortUiDrawNotice(line.data(), 256, 14), 256) << "at most the buffer's width";
}

// Held notices of unwritten files: one line when the words fit, else the
// reason from a line of its own; two notices stack, each its own box.
TEST_F(OptionsDraw, UnsavedNoticesWrapAtTheReasonAndStack) {
    enum { W = 512, H = 160 };
    std::vector<uint32_t> buf(size_t(W) * H);
    int used = -1;
    EXPECT_EQ(PortUiDrawUnsaved(buf.data(), W, H, 500, &used), 0);
    EXPECT_EQ(used, 0);
    const char* head = "tavro.sav could not be saved:";
    const char* why = "not a regular file";
    const int whole = TextWidth("tavro.sav could not be saved: not a regular file");
    PortUiUnsavedShow(PORT_UI_UNSAVED_BATTERY, "tavro.sav", why);
    // The right end of the words' ink on rows y0-y1 (the block left of x 15
    // is of the same colour).
    auto inkEnd = [&](int y0, int y1) {
        int right = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = 15; x < W; x++)
                if (buf[size_t(y) * W + x] == 0xFF080808u) right = std::max(right, x);
        return right;
    };
    struct Case {
        int maxWidth, height, width;
    } cases[] = {
        {whole + 26, 14, 3 + whole + 23},            // one line
        {whole + 25, 26, 3 + TextWidth(head) + 23},  // the reason below
    };
    for (const Case& c : cases) {
        buf.assign(buf.size(), 0);
        EXPECT_EQ(PortUiDrawUnsaved(buf.data(), W, H, c.maxWidth, &used), c.height) << c.maxWidth;
        EXPECT_EQ(used, c.width) << c.maxWidth;
    }
    // Text from x 19: the head on the first line, the reason on the second
    // (each ending within its last word).
    EXPECT_GT(inkEnd(0, 9), 19 + TextWidth("tavro.sav could not be"));
    EXPECT_LE(inkEnd(0, 9), 19 + TextWidth(head));
    EXPECT_GT(inkEnd(12, 21), 19 + TextWidth("not a regular"));
    EXPECT_LE(inkEnd(12, 21), 19 + TextWidth(why));

    PortUiUnsavedShow(PORT_UI_UNSAVED_SETTINGS, "tavro.ini", "Permission denied");
    buf.assign(buf.size(), 0);
    EXPECT_EQ(PortUiDrawUnsaved(buf.data(), W, H, 500, &used), 32) << "two boxes of one line, 4 apart";
    EXPECT_EQ(buf[size_t(15) * W + 1] >> 24, 0u) << "nothing between the boxes";
    EXPECT_EQ(buf[size_t(21) * W + 1] >> 24, 0xFFu) << "the second box";
    PortUiUnsavedClear(PORT_UI_UNSAVED_BATTERY);
    EXPECT_EQ(PortUiDrawUnsaved(buf.data(), W, H, 500, &used), 14);
    PortUiUnsavedDismiss();
    EXPECT_EQ(PortUiUnsavedShown(), 0);
}

// A held notice's words in a typeface's letters stand as far below the
// box's top as their descenders stand above its dark underline, in every
// language, on one line or wrapped.
TEST_F(OptionsDraw, UnsavedNoticeWordsHaveEvenRoomInTheirBox) {
    static SyntheticCart* sFont = [] {
        auto* cart = new SyntheticCart();
        return PutTypefaceFont(*cart) ? cart : nullptr;
    }();
    ASSERT_NE(sFont, nullptr) << "no typeface at " << kTestFontPath;
    sFont->LoadIntoRom();
    enum { W = 512, H = 160 };
    std::vector<uint32_t> buf(size_t(W) * H);
    auto face = [&](int x, int y) { return buf[size_t(y) * W + x] == 0xFF080808u; };
    const char* const whys[] = {"a folder named tavro.sav.tmp is in the way", "no permission to write in its folder"};
    for (int lang = 0; lang < LANGUAGE_COUNT; lang++) {
        gLanguage = u32(lang);
        for (const char* why : whys) {
            for (int maxWidth : {500, 200}) {
                SCOPED_TRACE(testing::Message() << "language " << lang << ", " << why << ", width " << maxWidth);
                PortUiUnsavedDismiss();
                PortUiUnsavedShow(PORT_UI_UNSAVED_BATTERY, "tavro.sav", why);
                buf.assign(buf.size(), 0);
                int used = 0;
                const int height = PortUiDrawUnsaved(buf.data(), W, H, maxWidth, &used);
                ASSERT_GT(height, 0);
                ASSERT_EQ(buf[1] >> 24, 0xFFu) << "the box from the first row";
                // The underline: the first face-coloured row right of the words.
                int rule = 0;
                while (rule < height && !face(used - 5, rule)) rule++;
                int top = H, bottom = -1;
                for (int y = 0; y < rule; y++)
                    for (int x = 19; x < used - 5; x++)
                        if (face(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
                ASSERT_LT(rule, height);
                ASSERT_GE(bottom, top);
                EXPECT_GE(top, 1);
                EXPECT_EQ(top, rule - 1 - bottom)
                    << "rows above the words and below them, top " << top << ", underline " << rule;
            }
        }
    }
    gLanguage = 0;
    PortUiUnsavedDismiss();
}

TEST_F(OptionsDraw, TitleHintAndSkipPrompt) {
    PortUiTitleHint();
    for (int i = 0; i < 3; i++) {
        Clear();
        PortUiDraw(frame.data(), 240, 160);
        EXPECT_EQ(Untouched(), i == 2) << "frame " << i;
        if (i < 2) {
            EXPECT_EQ(At(216 - TextWidth("SELECT  Options"), 6), 0xFF080808u) << "top right";
        }
    }
    PortUiSkipPrompt(1);
    PortUiSkipOwnLayer(1);
    Clear();
    PortUiDraw(frame.data(), 240, 160);
    EXPECT_TRUE(Untouched()) << "the presentation's own layer draws it";
    int rect[4];
    int tw = TextWidth("Press again to skip the intro");
    ASSERT_EQ(PortUiDrawSkipLayer(frame.data(), 240, 160, rect), 1);
    EXPECT_EQ(rect[0], 199 - tw);
    EXPECT_EQ(rect[1], 143);
    EXPECT_EQ(rect[2], tw + Adv('A') + 30);
    EXPECT_EQ(rect[3], 14);
    EXPECT_EQ(At(202 - tw, 145), 0xFF080808u) << "bottom right";
    PortUiSkipOwnLayer(0);
    Clear();
    PortUiDraw(frame.data(), 240, 160);
    EXPECT_FALSE(Untouched());
    PortUiOpenOptions();
    EXPECT_EQ(PortUiDrawSkipLayer(frame.data(), 240, 160, rect), 0);
}

TEST_F(OptionsDraw, MenuArtDecodesAndRefusesStreamsThatDoNotFit) {
    const uint32_t* art = MenuArt();
    EXPECT_EQ(art[0], 0xFFFFFFFFu) << "colour 0 is white";
    EXPECT_EQ(art[8], 0xFFFF0000u);
    EXPECT_EQ(art[16], 0xFF00FF00u);
    EXPECT_EQ(art[17], 0xFF0000FFu);
    EXPECT_EQ(art[40], 0xFF0000FFu) << "flipped tile";

    struct Case {
        AssetId asset;
        uint32_t header;
    } cases[] = {
        {ASSET_DEBUG_MENU_BG_TILES, 0x10u | 32769u << 8},
        {ASSET_DEBUG_MENU_BG_MAP, 0x10u | 2050u << 8},
        {ASSET_DEBUG_MENU_BG_MAP, 0x30u | 2048u << 8},  // not LZ77
    };
    for (const Case& c : cases) {
        uint32_t saved = RomRead32(AssetAddr(c.asset));
        RomWrite32(AssetAddr(c.asset), c.header);
        DecodeMenuArt();
        for (int i = 0; i < 240 * 160; i++) ASSERT_EQ(art[i], 0xFFFFFFFFu) << "asset " << c.asset << " pixel " << i;
        RomWrite32(AssetAddr(c.asset), saved);
    }
}

}  // namespace
