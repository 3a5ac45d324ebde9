// What the renderer captures for the HD layers: text tiles recognised,
// erased and listed with their visible columns, sprite glyphs, the HUD layer
// with its digits, and the sprite mask.
#include <iterator>
#include <vector>

#include "../renderer/renderer_fixture.h"
#include "video/window.h"

namespace {

constexpr uint32_t kChar = 0x4000;  // BG0 character block 1
constexpr int kMap = 8;             // BG0 map block

struct CaptureTest : PpuTest {
    int savedHdText = gPortConfig.hdText, savedHdHud = gPortConfig.hdHud;
    int savedHudW = gPortHudW, savedHudH = gPortHudH, savedHudScale = gPortHudScale, savedWorld = gPortWorldScale;

    void SetUp() override {
        PpuTest::SetUp();
        PortClearBgTextTiles();
    }
    void TearDown() override {
        gPortConfig.hdText = savedHdText;
        gPortConfig.hdHud = savedHdHud;
        gPortHudW = savedHudW;
        gPortHudH = savedHudH;
        gPortHudScale = savedHudScale;
        gPortWorldScale = savedWorld;
        PortClearBgTextTiles();
        PpuTest::TearDown();
    }

    // A glyph tile: panel index 1 everywhere, a face (3) bar on rows 2-5 of
    // columns 2-5 and its shadow (2) one column to the right.
    static std::vector<uint8_t> GlyphTile() {
        std::vector<uint8_t> t(32);
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++) {
                int idx = 1;
                if (r >= 2 && r <= 5 && c >= 2 && c <= 5)
                    idx = 3;
                else if (r >= 2 && r <= 5 && c == 6)
                    idx = 2;
                t[r * 4 + c / 2] |= uint8_t(idx << ((c & 1) * 4));
            }
        return t;
    }

    // BG0 shows tile 1 at map cell (cx, cy) (entry flags in `flags`), tile 0 elsewhere.
    void TextScene(int cx, int cy, uint16_t flags, bool registerTile = true) {
        std::vector<uint8_t> tile = GlyphTile();
        memcpy(GBA_PTR(uint8_t, VRAM_START + kChar + 32), tile.data(), 32);
        uint16_t* map = GBA_PTR(uint16_t, VRAM_START + kMap * 0x800);
        map[cy * 32 + cx] = uint16_t(1 | flags);
        Pal(1, 0x0010);  // panel
        Pal(2, 0x0000);  // shadow: black
        Pal(3, 0x7FFF);  // face: white
        Reg(REG_OFFSET_BG0CNT, 1 << 2 | kMap << 8);
        Reg(REG_OFFSET_DISPCNT, 0x1100);
        if (registerTile) PortRegisterBgTextTile(GBA_PTR(void, VRAM_START + kChar + 32), 'A', 0, tile.data());
    }

    static int Glyphs(std::vector<PortTextGlyph>* out, int layer) {
        out->assign(64, PortTextGlyph{});
        int n = PortPpuTextGlyphs(out->data(), 64, layer);
        out->resize(size_t(n));
        return n;
    }

    // A 8x8 16-colour sprite of one colour index in slot `slot`.
    void SolidSprite(int slot, int x, int y, int prio, int tile, int index) {
        SolidTile4(0x10000, tile, index);
        Obj(slot, uint16_t(y & 0xFF), uint16_t(x & 0x1FF), uint16_t(tile | prio << 10));
        PortOamSetPosition(slot, x, y);
    }
};

TEST_F(CaptureTest, RegisteredTextTilesAreListedAndErasedOnlyWhenTheyStillMatch) {
    struct Case {
        const char* name;
        int hdText;
        uint16_t flags;
        bool overwrite;
        bool listed;
    } cases[] = {
        {"hd text on", 1, 0, false, true},
        {"hd text off", 0, 0, false, false},
        {"tile overwritten after registration", 1, 0, true, false},
        {"drawn flipped", 1, 0x400, false, false},
        {"drawn flipped vertically", 1, 0x800, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gPortConfig.hdText = c.hdText;
        TextScene(3, 2, c.flags);
        if (c.overwrite) GBA_PTR(uint8_t, VRAM_START + kChar + 32)[0] ^= 0x11;
        PortPpuRenderFrame();
        std::vector<PortTextGlyph> g;
        ASSERT_EQ(Glyphs(&g, 0), c.listed ? 1 : 0);
        // Cell (3, 2) starts at GBA pixel (24, 16); the face bar at rows 2-5, columns 2-5.
        uint16_t face = C15(Px(24 + (c.flags & 0x400 ? 5 : 2), 16 + 3));
        if (c.listed) {
            EXPECT_EQ(g[0].code, 'A');
            EXPECT_EQ(g[0].x, 24);
            EXPECT_EQ(g[0].y, 16);
            EXPECT_EQ(g[0].cap, 3);
            EXPECT_EQ(g[0].base, 5);
            EXPECT_EQ(g[0].clip0, 0);
            EXPECT_EQ(g[0].clip1, 0);
            EXPECT_EQ(g[0].face, sColorLut[0x7FFF]);  // the brighter of the two
            EXPECT_EQ(g[0].shadow, sColorLut[0]);
            EXPECT_EQ(face, 0x0010) << "glyph pixels take the panel colour";
            EXPECT_EQ(C15(Px(24 + 6, 16 + 3)), 0x0010);
        } else {
            EXPECT_EQ(face, 0x7FFF) << "drawn as it is";
        }
        TearDown();
    }
}

TEST_F(CaptureTest, StyleWordChoosesTheIndicesAndAnalysisFindsThem) {
    gPortConfig.hdText = 1;
    TextScene(0, 0, 0, false);
    std::vector<uint8_t> tile = GlyphTile();
    // Face 2 and shadow 3 told by the style word: the roles swap, the panel
    // index 1 is taken from bits 16-19.
    PortRegisterBgTextTile(GBA_PTR(void, VRAM_START + kChar + 32), 0x8250,
                           PortTextTileStyle(PORT_TEXT_SUBTITLE, 2, 3, 1), tile.data());
    PortPpuRenderFrame();
    std::vector<PortTextGlyph> g;
    ASSERT_EQ(Glyphs(&g, 0), 1);
    EXPECT_EQ(g[0].code, 0x8250);
    EXPECT_EQ(g[0].style, 1);
    EXPECT_EQ(g[0].face, sColorLut[0x7FFF]);
    // Misaligned or outside background VRAM: ignored.
    PortClearBgTextTiles();
    PortRegisterBgTextTile(GBA_PTR(void, VRAM_START + kChar + 33), 'B', 0, tile.data());
    PortRegisterBgTextTile(GBA_PTR(void, VRAM_START + 0x10000), 'B', 0, tile.data());
    PortRegisterBgTextTile(GBA_PTR(void, VRAM_START + kChar + 32), 'B', 0, nullptr);
    PortPpuRenderFrame();
    EXPECT_EQ(Glyphs(&g, 0), 0);
    EXPECT_EQ(C15(Px(3, 3)), 0x7FFF);
}

TEST_F(CaptureTest, AGlyphHalfCoveredByASpriteReportsItsVisibleColumns) {
    gPortConfig.hdText = 1;
    TextScene(3, 2, 0);
    Reg(REG_OFFSET_BG0CNT, 1 << 2 | kMap << 8 | 1);  // priority 1
    Pal(256 + 1, 0x03E0);
    // A priority-0 sprite over the glyph cell's columns 0-3 (GBA 24-27).
    SolidSprite(0, 24 - 4, 16, 0, 1, 1);
    PortPpuRenderFrame();
    std::vector<PortTextGlyph> g;
    ASSERT_EQ(Glyphs(&g, 0), 1);
    EXPECT_EQ(g[0].clip0, 4);
    EXPECT_EQ(g[0].clip1, 8);
    // Covering the cell's centre hides the glyph.
    SolidSprite(0, 24, 16, 0, 1, 1);
    PortPpuRenderFrame();
    EXPECT_EQ(Glyphs(&g, 0), 0);
}

TEST_F(CaptureTest, SpriteGlyphsAreLeftToTheTextLayerExceptSmallOnesWhichLoseTheirOutline) {
    gPortConfig.hdText = 1;
    Reg(REG_OFFSET_DISPCNT, 0x1000);
    for (int i = 1; i < 16; i++) Pal(256 + i, uint16_t(i * 0x21));
    SolidSprite(0, 40, 40, 0, 1, 14);
    SolidSprite(1, 80, 40, 0, 2, 1);
    PortOamSetText(0, 'x', PORT_TEXT_SMALL);
    PortOamSetText(1, 'y', PORT_TEXT_FLOWING);
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(42, 42)), 13 * 0x21) << "outline shade takes the body colour";
    EXPECT_EQ(C15(Px(82, 42)), 0) << "left to the text layer";
    std::vector<PortTextGlyph> g;
    ASSERT_EQ(Glyphs(&g, 0), 2);
    EXPECT_EQ(g[0].code, 'y');  // slots from 127 down
    EXPECT_EQ(g[0].x, 80);
    EXPECT_EQ(g[0].face, sColorLut[1 * 0x21]);
    EXPECT_EQ(g[0].shadow, sColorLut[2 * 0x21]);
    EXPECT_EQ(g[1].code, 'x');
    EXPECT_EQ(g[1].face, sColorLut[15 * 0x21]);
    // Codes that are no glyph stay in the picture.
    PortOamSetText(1, 0x81, 0);
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(82, 42)), 0x21);
    gPortConfig.hdText = 0;
    PortOamSetText(1, 'y', 0);
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(82, 42)), 0x21);
    EXPECT_EQ(Glyphs(&g, 0), 0);
}

// A dialogue glyph over an opaque background is listed when the GBA would
// show it: its priority at most the background's (a tie goes to the sprite)
// and no earlier sprite over it.
TEST_F(CaptureTest, ASpriteGlyphOverABackgroundIsListedWhenItWouldShow) {
    struct Case {
        int bgPriority, glyphPriority;
        bool spriteInFront;
        bool listed;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, false, true}, {1, 0, false, true}, {0, 1, false, false},
        {2, 2, false, true}, {0, 0, true, false},
    };
    // clang-format on
    gPortConfig.hdText = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bg " << c.bgPriority << " glyph " << c.glyphPriority << " front "
                                        << c.spriteInFront);
        SolidTile4(kChar, 1, 1);
        uint16_t* map = GBA_PTR(uint16_t, VRAM_START + kMap * 0x800);
        for (int i = 0; i < 32 * 32; i++) map[i] = 1;
        Pal(1, 0x0010);
        Pal(256 + 1, 0x7C00);
        Reg(REG_OFFSET_BG0CNT, uint16_t(1 << 2 | kMap << 8 | c.bgPriority));
        Reg(REG_OFFSET_DISPCNT, 0x1100);
        for (int i = 0; i < 128; i++) Obj(i, 0x200, 0, 0);
        SolidSprite(5, 80, 40, c.glyphPriority, 2, 1);
        PortOamSetText(5, 'y', 0);
        if (c.spriteInFront) SolidSprite(1, 80, 40, 0, 3, 2);
        PortPpuRenderFrame();
        std::vector<PortTextGlyph> g;
        EXPECT_EQ(Glyphs(&g, 0), c.listed ? 1 : 0);
        EXPECT_NE(C15(Px(84, 44)), 0x7C00) << "the glyph sprite itself is left out";
        PortOamSetText(5, 0, 0);
    }
}

struct HudCaptureTest : CaptureTest {
    // A wide 480x270 canvas (origin 120, 55) and a 320x200 HUD layer at scale 2.
    void Wide() {
        Canvas(480, 270, 1);
        gPortHudW = 320;
        gPortHudH = 200;
        gPortHudScale = 2;
        gPortWorldScale = 2;
        Reg(REG_OFFSET_DISPCNT, 0x1000);
    }
    // A HUD sprite anchored right/bottom at GBA (x, y), as the wide OAM builder places it.
    void HudSprite(int slot, int x, int y, int prio, int tile, int index, int digit) {
        SolidSprite(slot, x + 120, y + 55, prio, tile, index);
        sOamTag[slot].hud = 1;
        sOamTag[slot].ax = 1;
        sOamTag[slot].ay = 1;
        sOamTag[slot].digit = uint8_t(digit);
    }
};

TEST_F(HudCaptureTest, HudSpritesGoToTheHudLayerWithTheirDigits) {
    Wide();
    gPortConfig.hdHud = 1;
    Pal(256 + 1, 0x7FFF);                // a bright digit colour
    Pal(256 + 2, 0x0421);                // dark, not a digit pixel
    HudSprite(0, 200, 140, 0, 1, 1, 4);  // digit "3"
    HudSprite(1, 180, 140, 0, 2, 2, 0);
    PortPpuRenderFrame();
    ASSERT_EQ(PortPpuHudActive(), 1);
    EXPECT_EQ(C15(Px(322, 197)), 0) << "not in the main picture";
    std::vector<uint32_t> hud(320 * 200, 0xDEADBEEF);
    PortPpuRenderHud(hud.data());
    // Right/bottom anchor: x - originX + (W - 240), y - originY + (H - 160) - raise.
    const int raise = 0;  // not a battle screen
    const int hx = 180 + 80, hy = 140 + 40 - raise;
    EXPECT_EQ(hud[size_t(hy + 3) * 320 + hx + 3], sColorLut[0x0421]);
    EXPECT_EQ(hud[0], 0u) << "cleared";
    PortHudDigit d[4];
    ASSERT_EQ(PortPpuHudDigits(d, 4), 1);
    EXPECT_EQ(d[0].code, '3');
    EXPECT_EQ(d[0].slot, 0);
    EXPECT_EQ(d[0].x, 200 + 80);
    EXPECT_EQ(d[0].y, hy);
    EXPECT_EQ(d[0].w, 8);
    EXPECT_EQ(d[0].h, 8);
    EXPECT_EQ(hud[size_t(hy + 3) * 320 + 280 + 3], 0u) << "digit pixels are left to the text layer";
    EXPECT_EQ(PortPpuHudDigitVisible(0, 283, hy + 3), 1);
    EXPECT_EQ(PortPpuHudSpriteVisible(0, 283, hy + 3), 1);
    EXPECT_EQ(PortPpuHudSpriteVisible(1, 283, hy + 3), 0) << "behind slot 0";
    EXPECT_EQ(PortPpuHudDigitVisible(0, -1, 0), 0);
}

TEST_F(HudCaptureTest, GaugeAndFramePartsAreCapturedInsteadOfDrawn) {
    // clang-format off
    struct Case {
        int part;
        bool drawn;
        int playerBar, enemyBar, enemyRect, fullHp;
    } cases[] = {
        {0, true, 0, 0, 0, 0},
        {4, false, 1, 0, 0, 0},
        {6, false, 1, 0, 0, 1},
        {3, false, 0, 1, 0, 0},
        {1, true, 0, 0, 1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        SetUp();
        Wide();
        gPortConfig.hdHud = 1;
        Pal(256 + 1, 0x001F);  // red: colourful
        // Left/top anchored at GBA (10, 4): the game placed it at (10 - 120, 4 - 55).
        SolidSprite(0, 10 - 120, 4 - 55, 0, 1, 1);
        sOamTag[0].hud = 1;
        sOamTag[0].ax = -1;
        sOamTag[0].ay = -1;
        sOamTag[0].hdHudPart = uint8_t(c.part);
        PortPpuRenderFrame();
        std::vector<uint32_t> hud(320 * 200);
        PortPpuRenderHud(hud.data());
        EXPECT_EQ(hud[6 * 320 + 12] != 0, c.drawn);
        int rect[4] = {};
        uint32_t rows[32] = {};
        EXPECT_EQ(PortPpuPlayerHudBar(rect, rows), c.playerBar);
        if (c.playerBar) {
            EXPECT_EQ(rect[0], 10);
            EXPECT_EQ(rect[1], 4);
            EXPECT_EQ(rect[2], 17);
            EXPECT_EQ(rect[3], 11);
            EXPECT_EQ(rows[5], sColorLut[0x001F]);
            EXPECT_EQ(PortPpuPlayerHudBarVisible(12, 6), 1);
            EXPECT_EQ(PortPpuPlayerHudBarVisible(30, 6), 0);
        }
        EXPECT_EQ(PortPpuEnemyHudBar(rect, rows), c.enemyBar);
        EXPECT_EQ(PortPpuEnemyHudRect(rect), c.enemyRect);
        EXPECT_EQ(PortPpuPlayerHudFullHp(), c.fullHp);
        TearDown();
    }
}

TEST_F(HudCaptureTest, ADigitHiddenBehindThePictureLeavesNoRecord) {
    Wide();
    gPortConfig.hdHud = 1;
    Pal(256 + 1, 0x7FFF);
    // BG0 priority 0 covers the whole picture; the digit sprite has priority 1.
    SolidTile4(kChar, 0, 5);
    Pal(5, 0x001F);
    Reg(REG_OFFSET_BG0CNT, 1 << 2 | kMap << 8);
    Reg(REG_OFFSET_DISPCNT, 0x1100);
    HudSprite(0, 100, 80, 1, 1, 1, 2);  // inside the GBA picture, behind BG0
    PortPpuRenderFrame();
    std::vector<uint32_t> hud(320 * 200);
    PortPpuRenderHud(hud.data());
    PortHudDigit d[4];
    EXPECT_EQ(PortPpuHudDigits(d, 4), 0);
}

// The picture is recorded only about the HUD sprites: a HUD sprite still
// hides behind what is in front of it there, also when it moved a few pixels
// after the frame was composed (as the OAM built at VBlank moves it), and a
// HUD sprite elsewhere shows.
TEST_F(HudCaptureTest, HudSpritesHideBehindThePictureInFrontOfThem) {
    struct Case {
        const char* what;
        int hudPrio, frontSlot, moved;
        bool shown;
    } cases[] = {
        {"in front of everything", 0, -1, 0, true},
        {"behind a sprite of a lower slot", 0, 0, 0, false},
        {"in front of a sprite of a higher slot", 0, 6, 0, true},
        {"moved out of its box after the frame, still behind", 0, 0, 8, false},
        {"behind a priority-0 background", 1, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Wide();
        Pal(256 + 1, 0x7FFF);
        Pal(256 + 3, 0x001F);
        SolidTile4(kChar, 1, 5);
        Pal(5, 0x03E0);
        constexpr int kOwnMap = 16;  // clear of the characters
        uint16_t* map = GBA_PTR(uint16_t, VRAM_START + kOwnMap * 0x800);
        for (int i = 0; i < 32 * 32; i++) map[i] = 1;
        Reg(REG_OFFSET_BG0CNT, 1 << 2 | kOwnMap << 8);
        Reg(REG_OFFSET_DISPCNT, 0x1100);
        for (int i = 0; i < 128; i++) Obj(i, 0x200, 0, 0);
        // Boxes at GBA (60, 25) and, far from it, (220, 115).
        HudSprite(3, 60 - 120, 25 - 55, c.hudPrio, 1, 1, 0);
        HudSprite(4, 220 - 120, 115 - 55, 0, 1, 1, 0);
        if (c.frontSlot >= 0) {
            SolidSprite(c.frontSlot, 60, 25, 0, 2, 3);
            SolidSprite(c.frontSlot + 1, 68, 33, 0, 2, 3);
        }
        PortPpuRenderFrame();
        if (c.moved) HudSprite(3, 60 - 120 + c.moved, 25 - 55 + c.moved, c.hudPrio, 1, 1, 0);
        std::vector<uint32_t> hud(320 * 200);
        PortPpuRenderHud(hud.data());
        // Right/bottom anchor: box x - originX + (W - 240), y - originY + (H - 160).
        const int hx = 60 + c.moved - 120 + 80, hy = 25 + c.moved - 55 + 40;
        EXPECT_EQ(hud[size_t(hy + 1) * 320 + hx + 1] != 0, c.shown);
        EXPECT_EQ(hud[size_t(115 - 55 + 40 + 1) * 320 + 220 - 120 + 80 + 1], sColorLut[0x7FFF]);
        TearDown();
    }
}

TEST_F(HudCaptureTest, ALayerDrawnOverTheLastClearsJustWhatTheLastDrew) {
    Wide();
    Pal(256 + 1, 0x001F);
    Pal(256 + 2, 0x03E0);
    // Sprite 0 moves, sprite 1 goes, then sprite 0 comes back over its old place.
    struct Step {
        int x0, y0;
        bool second;
    } steps[] = {{180, 140, true}, {-40, -30, false}, {170, 136, false}};
    auto show = [&](const Step& st) {
        HudSprite(0, st.x0, st.y0, 0, 1, 1, 0);
        HudSprite(1, 100, 90, 0, 2, 2, 0);
        if (!st.second) Obj(1, 0x0200, 0, 0);  // hidden
        PortPpuRenderFrame();
    };
    std::vector<std::vector<uint32_t>> want;
    for (const Step& st : steps) {
        show(st);
        want.emplace_back(320 * 200, 0xDEADBEEF);
        PortPpuRenderHud(want.back().data());
    }
    std::vector<uint32_t> hud(320 * 200, 0);
    for (size_t i = 0; i < std::size(steps); i++) {
        SCOPED_TRACE(i);
        show(steps[i]);
        PortPpuRenderHud(hud.data(), true);
        EXPECT_TRUE(hud == want[i]);
        const int* rows = PortPpuHudRows(hud.data(), 320, 200);
        const uint64_t* groups = PortPpuHudRowGroups(hud.data(), 320, 200);
        ASSERT_TRUE(rows && groups);
        int outside = 0, inside = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) {
                const bool in = x >= rows[2 * y] && x < rows[2 * y + 1] && (groups[y] >> (x / kPortHudGroup) & 1);
                (in ? inside : outside) += hud[size_t(y) * 320 + x] != 0;
            }
        EXPECT_EQ(outside, 0) << "a drawn pixel beside its row's columns or groups";
        EXPECT_GT(inside, 0);
    }
    EXPECT_EQ(PortPpuHudRows(want[0].data(), 320, 200), nullptr) << "another buffer's rows";
}

TEST_F(HudCaptureTest, WithoutTheHudLayerHudSpritesStayInThePicture) {
    Canvas(240, 160, 0);  // not wide: no HUD layer
    gPortHudW = 320;
    gPortHudH = 200;
    gPortHudScale = 2;
    Reg(REG_OFFSET_DISPCNT, 0x1000);
    Pal(256 + 1, 0x7FFF);
    SolidSprite(0, 200, 140, 0, 1, 1);
    sOamTag[0].hud = 1;
    PortPpuRenderFrame();
    EXPECT_EQ(PortPpuHudActive(), 0);
    EXPECT_EQ(C15(Px(202, 142)), 0x7FFF);
    std::vector<uint32_t> hud(320 * 200, 0xDEADBEEF);
    PortPpuRenderHud(hud.data());
    for (uint32_t p : hud) ASSERT_EQ(p, 0u);
}

TEST_F(CaptureTest, SpriteMaskMarksSpritesInFront) {
    gPortConfig.hdText = 1;  // occlusion is recorded
    SolidTile4(kChar, 0, 5);
    Pal(5, 0x001F);
    Pal(256 + 1, 0x7FFF);
    Reg(REG_OFFSET_BG0CNT, 1 << 2 | kMap << 8 | 1);
    Reg(REG_OFFSET_DISPCNT, 0x1100);
    SolidSprite(0, 10, 10, 0, 1, 1);  // in front of BG0
    SolidSprite(1, 50, 10, 2, 2, 1);  // behind BG0
    PortPpuRenderFrame();
    std::vector<uint8_t> mask(240 * 160);
    PortPpuSpriteMask(mask.data());
    EXPECT_EQ(mask[12 * 240 + 12], 1);
    EXPECT_EQ(mask[12 * 240 + 52], 0);
    EXPECT_EQ(mask[100 * 240 + 100], 0);
}

}  // namespace
