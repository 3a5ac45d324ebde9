// The redrawn HUD: a HUD sprite replaced by a picture found by its hash,
// placed at its ink box, clipped like the game's sprite and darkened with
// it; rejected pictures and the switch off leave the game's sprite; the
// label follows the language.
#include <SDL.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../renderer/renderer_fixture.h"
#include "hd/hd_hud.h"
#include "main.h"
#include "temp_dir.h"
#include "video/window.h"

#include <stb/stb_image_write.h>

namespace {

// Renders HUD frames with replacement pictures and checks the result in the sprite queue, in the
// 320x200 HUD layer and in the pixels of a software-rendered window. A sprite's picture is found
// by a hash of its pixels, so a test places the sprite first, writes a PNG under the returned
// hash, and then renders. The fixture owns the window surface, the renderer and a temporary data
// directory, and restores the globals it changes. Tests with several cases may call SetUp and
// TearDown themselves to start each case with a new renderer.
constexpr int WinW = 640, WinH = 400;  // the 320x200 HUD layer at scale 2 fills it

// The saved members are filled when the object is built, before SetUp changes the globals, so
// extra SetUp and TearDown calls within a test still restore the values from before it. The
// directory lives as long as the object: a picture written for one case is still there in the
// next.
struct HdHudTest : PpuTest {
    TempDir dir;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* r = nullptr;
    int savedHdHud = gPortConfig.hdHud;
    int savedHudW = gPortHudW, savedHudH = gPortHudH, savedHudScale = gPortHudScale, savedWorld = gPortWorldScale;
    uint32_t savedLanguage = gLanguage;
    std::vector<uint32_t> hud = std::vector<uint32_t>(320 * 200);

    void SetUp() override {
        PpuTest::SetUp();
        // A test body may call SetUp after the framework already has; freeing first keeps the
        // earlier surface and renderer from leaking.
        Release();
        PortConfigSetDataPath(dir.path.c_str());
        surface = SDL_CreateRGBSurfaceWithFormat(0, WinW, WinH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        r = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(r, nullptr);
        Clear();
        gPortConfig.hdHud = 1;
        // The 240x160 screen sits centred on the canvas: (480 - 240) / 2 = 120 and (270 - 160) / 2
        // = 55.
        Canvas(480, 270, 1);  // origin 120, 55
        gPortHudW = 320;
        gPortHudH = 200;
        gPortHudScale = 2;
        gPortWorldScale = 2;
        // Bit 12 turns the sprite layer on; the backgrounds stay off.
        Reg(REG_OFFSET_DISPCNT, 0x1000);
    }
    // Frees the textures, then the renderer, then the surface it draws on. The pointers are
    // cleared because the framework runs TearDown again after a test has called it.
    void Release() {
        PortHdHudShutdown();  // before the renderer takes the textures with it
        if (r) SDL_DestroyRenderer(r);
        if (surface) SDL_FreeSurface(surface);
        r = nullptr;
        surface = nullptr;
    }
    void TearDown() override {
        Release();
        gPortConfig.hdHud = savedHdHud;
        gPortHudW = savedHudW;
        gPortHudH = savedHudH;
        gPortHudScale = savedHudScale;
        gPortWorldScale = savedWorld;
        gLanguage = savedLanguage;
        PpuTest::TearDown();
    }
    void Clear() {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    // The pitch counts bytes, hence the division by 4; the mask drops alpha, so results compare
    // with plain 0xRRGGBB values.
    uint32_t Window(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
    }

    // An RGBA picture w x h, transparent with an opaque block [x0, x1) x [y0, y1).
    void WritePng(const std::string& name, int w, int h, int x0, int y0, int x1, int y1, uint32_t abgr) {
        std::vector<uint32_t> px(size_t(w) * h, 0);
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) px[size_t(y) * w + x] = abgr;
        // The PNG writer creates no directories, so the parent path has to exist first.
        std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
        // The writer takes bytes in the order R, G, B, A. On a little-endian machine 0xFFFF0000
        // lies in memory as 00 00 FF FF, which is opaque blue.
        ASSERT_TRUE(stbi_write_png(dir.File(name).c_str(), w, h, 4, px.data(), w * 4));
    }

    // A right/bottom-anchored 8x8 HUD sprite at GBA (200, 140): red in
    // columns 1-4. Returns the hash of its pixels as the HUD layer sees them.
    uint64_t HudSprite(int flip) {
        PortPpuRenderFrame();  // the colour table
        // Sprite palettes start at entry 256, so this is colour 1 of the first one; red is in the
        // lowest five bits.
        Pal(256 + 1, 0x001F);
        // Sprite tiles start at 0x10000 in VRAM and a 16-colour tile takes 32 bytes, so this is
        // tile 1, the one given to Obj below.
        uint8_t* t = GBA_PTR(uint8_t, VRAM_START + 0x10000 + 32);
        memset(t, 0, 32);
        for (int row = 0; row < 8; row++) {
            // A byte holds two pixels with the left one in the low nibble, so 0x10 leaves column 0
            // clear and sets column 1.
            t[row * 4 + 0] = 0x10;  // column 1
            t[row * 4 + 1] = 0x11;  // columns 2, 3
            t[row * 4 + 2] = 0x01;  // column 4
        }
        // Canvas position: 200 + 120 = 320 and 140 + 55 = 195. Bit 12 beside the x is the
        // horizontal flip.
        Obj(0, 195, uint16_t(320 | flip << 12), 1);
        PortOamSetPosition(0, 320, 195);
        sOamTag[0].hud = 1;
        sOamTag[0].ax = 1;
        sOamTag[0].ay = 1;
        std::vector<uint32_t> px(64, 0);
        // The pixels are listed unflipped whatever `flip` is, so both directions share one hash
        // and one picture. Clear pixels are 0, and the red must come from the colour table to
        // match what the HUD layer hashes.
        for (int row = 0; row < 8; row++)
            for (int c = 1; c <= 4; c++) px[size_t(row) * 8 + c] = sColorLut[0x001F];
        return PortHdHudHash(px.data(), 8, 8);
    }
    static std::string SpriteFile(uint64_t hash) {
        char name[64];
        snprintf(name, sizeof name, "assets/hd-hud/sprites/%016llx.png", static_cast<unsigned long long>(hash));
        return name;
    }
    // Prepare comes first because it hands over the renderer that pictures are loaded with. The
    // last call fills `hud`, rows of 320 pixels; drawing into the window is left to the test.
    void Frame() {
        PortHdHudPrepare(r);
        PortPpuRenderFrame();
        PortPpuRenderHud(hud.data());
    }
};

// HUD position of the sprite: x - originX + (W - 240), y - originY + (H - 160).
constexpr int HX = 200 + 80, HY = 140 + 40;

TEST_F(HdHudTest, AReplacedSpriteIsDrawnFromItsPictureAtItsInkBox) {
    for (int flip : {0, 1}) {
        SCOPED_TRACE(flip);
        SetUp();
        // The opaque 8x8 block lands in an ink box of 4x8, so the picture is fitted to the
        // sprite's ink and not drawn at its own size.
        WritePng(SpriteFile(HudSprite(flip)), 10, 10, 1, 1, 9, 9, 0xFFFF0000);  // blue
        Frame();
        int asset, x, y, w, h, f;
        ASSERT_TRUE(PortHdHudQueued(0, &asset, &x, &y, &w, &h, &f));
        // Ink columns 1 to 4 mirror to 3 to 6 in an 8-pixel sprite, so the box starts at 281
        // unflipped and at 283 flipped; its width stays 4.
        EXPECT_EQ(x, HX + (flip ? 7 - 4 : 1));
        EXPECT_EQ(y, HY);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 8);
        EXPECT_EQ(f, flip);
        EXPECT_EQ(hud[size_t(HY + 2) * 320 + x + 1], 0u) << "left out of the HUD layer";
        PortHdHudDrawSprites(r, WinW, WinH);
        EXPECT_EQ(Window((x + 1) * 2, (HY + 2) * 2), 0x0000FFu);
        // The box covers x to x + 3, so x + 4 is the first column to its right.
        EXPECT_EQ(Window((x + 4) * 2, (HY + 2) * 2), 0u) << "outside the ink box";
        TearDown();
    }
}

TEST_F(HdHudTest, PicturesDarkenWithTheGameSprites) {
    WritePng(SpriteFile(HudSprite(0)), 10, 10, 1, 1, 9, 9, 0xFFFF0000);
    // The blue left is 255 * (16 - evy) / 16: at 8 that is 127.5, and at 16 nothing remains.
    struct Case {
        int evy;
        uint32_t blue;
    } cases[] = {{0, 255}, {8, 127}, {16, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.evy);
        // 0xC0 selects the fade to black and 0x10 makes sprites its target; BLDY holds the
        // strength in sixteenths.
        Reg(REG_OFFSET_BLDCNT, 0xC0 | 0x10);
        Reg(REG_OFFSET_BLDY, uint16_t(c.evy));
        Frame();
        // The cases share one surface, so the previous case's pixels are wiped before this one is
        // drawn.
        Clear();
        PortHdHudDrawSprites(r, WinW, WinH);
        // Blue is the lowest byte, so the whole pixel value can be compared; stray red or green
        // would push it far past the tolerance.
        EXPECT_NEAR(double(Window((HX + 2) * 2, (HY + 2) * 2)), double(c.blue), 1.0);
    }
}

TEST_F(HdHudTest, TheGameSpriteStaysWhenThereIsNoUsablePicture) {
    // The case without a picture has to come first: the directory is kept between cases, and the
    // later ones write under the same hash.
    struct Case {
        const char* name;
        bool write;
        int x0;  // opaque block's left edge; 0 touches the border
        int hdHud;
    } cases[] = {
        {"no picture", false, 1, 1},
        {"an opaque border pixel", true, 0, 1},
        {"hd_hud off", true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Set after SetUp, which turns the switch on.
        gPortConfig.hdHud = c.hdHud;
        uint64_t hash = HudSprite(0);
        if (c.write) WritePng(SpriteFile(hash), 10, 10, c.x0, 1, 9, 9, 0xFFFF0000);
        Frame();
        int asset, x, y, w, h, f;
        EXPECT_FALSE(PortHdHudQueued(0, &asset, &x, &y, &w, &h, &f));
        EXPECT_EQ(hud[size_t(HY + 2) * 320 + HX + 2], sColorLut[0x001F]) << "the game's sprite";
        TearDown();
    }
}

TEST_F(HdHudTest, TheLabelIsReloadedWhenTheLanguageChanges) {
    // The opaque block is 16x6; the crop logged below is 18x8, two more each way.
    WritePng("assets/hd-hud/pilot/enemy-hp-frame-v2.png", 20, 10, 2, 2, 18, 8, 0xFF00FF00);
    WritePng("assets/hd-hud/pilot/label-hp-v2.png", 12, 6, 1, 1, 11, 5, 0xFFFFFFFF);
    WritePng("assets/hd-hud/pilot/label-lp-v1.png", 12, 6, 1, 1, 11, 5, 0xFFFFFFFF);
    gLanguage = 0;
    testing::internal::CaptureStderr();
    PortHdHudPrepare(r);
    PortHdHudPrepare(r);  // the same language: nothing reloaded
    gLanguage = 2;
    PortHdHudPrepare(r);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("HD HUD: cached transparent enemy HP pilot (18x8 crop)"), std::string::npos) << log;
    size_t en = log.find("HD HUD: cached label assets/hd-hud/pilot/label-hp-v2.png");
    size_t de = log.find("HD HUD: cached label assets/hd-hud/pilot/label-lp-v1.png");
    ASSERT_NE(en, std::string::npos) << log;
    ASSERT_NE(de, std::string::npos) << log;
    EXPECT_LT(en, de);
    // The text matched at `en` is 56 characters long, so a search from 60 on skips that mention
    // and finds only a second load.
    EXPECT_EQ(log.find("label-hp-v2.png", en + 60), std::string::npos) << "loaded once";
    EXPECT_TRUE(PortHdHudEnemy(1, 0, 0));
    EXPECT_FALSE(PortHdHudEnemy(0, 0, 0));
}

TEST_F(HdHudTest, AFramePictureWithAVisibleExteriorIsRefused) {
    WritePng("assets/hd-hud/pilot/enemy-hp-frame-v2.png", 20, 10, 0, 2, 18, 8, 0xFF00FF00);
    testing::internal::CaptureStderr();
    PortHdHudPrepare(r);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("HD HUD: exterior is not transparent; original HUD retained"), std::string::npos) << log;
    // The same call returns true in the language test, where the frame picture has a clear border.
    EXPECT_FALSE(PortHdHudEnemy(1, 0, 0));
}

// A FIFO named as a sprite picture or a pilot picture is refused at once (an
// open that waited for a writer would freeze the game) and the game's HUD stays.
TEST_F(HdHudTest, FifosAsPicturesAreRefusedAtOnce) {
    uint64_t hash = HudSprite(0);
    std::filesystem::create_directories(dir.File("assets/hd-hud/sprites"));
    std::filesystem::create_directories(dir.File("assets/hd-hud/pilot"));
    // One name is found through the sprite hash and the other is fixed, so both ways of loading
    // meet a FIFO.
    for (const std::string& name : {SpriteFile(hash), std::string("assets/hd-hud/pilot/enemy-hp-frame-v2.png")})
        ASSERT_EQ(mkfifo(dir.File(name.c_str()).c_str(), 0644), 0) << name;
    testing::internal::CaptureStderr();
    Frame();
    std::string log = testing::internal::GetCapturedStderr();
    int asset, x, y, w, h, f;
    EXPECT_FALSE(PortHdHudQueued(0, &asset, &x, &y, &w, &h, &f));
    EXPECT_EQ(hud[size_t(HY + 2) * 320 + HX + 2], sColorLut[0x001F]) << "the game's sprite";
    EXPECT_FALSE(PortHdHudEnemy(1, 0, 0));
    EXPECT_NE(log.find("HD HUD: refused " + SpriteFile(hash)), std::string::npos) << log;
}

// An 8x8 sprite of its own: pixel (n % 64) is opaque, the rest clear.
std::vector<uint32_t> DistinctSprite(int n) {
    std::vector<uint32_t> px(64, 0);
    // The colour differs for each n, so the hashes would differ even where n % 64 repeats a
    // position.
    px[size_t(n % 64)] = 0xFF000000u | uint32_t(n + 1);
    return px;
}

TEST_F(HdHudTest, TheTextureCacheStaysUnderItsChargeAndReloadsOnDemand) {
    // Each picture charges 256 x 256 x 8 bytes: sixteen fill the 8 MiB.
    std::vector<std::vector<uint32_t>> sprites;
    // One picture more than the cache can hold. The clear one-pixel border is not charged: 258 - 2
    // = 256.
    for (int n = 0; n < 17; n++) {
        sprites.push_back(DistinctSprite(n));
        WritePng(SpriteFile(PortHdHudHash(sprites.back().data(), 8, 8)), 258, 258, 1, 1, 257, 257, 0xFF0000FF);
    }
    PortHdHudPrepare(r);
    testing::internal::CaptureStderr();
    PortHdHudSpriteBegin();
    for (int n = 0; n < 16; n++) EXPECT_EQ(PortHdHudSpriteRegister(sprites[n].data(), 8, 8, n, 0, 0, 0, 255), 1) << n;
    EXPECT_EQ(PortHdHudSpriteRegister(sprites[16].data(), 8, 8, 16, 0, 0, 0, 255), 0)
        << "nothing drawn this frame may be evicted";
    // Starting a new frame releases the sixteen pictures of the last one, so the seventeenth can
    // now push one out.
    PortHdHudSpriteBegin();  // the next frame
    EXPECT_EQ(PortHdHudSpriteRegister(sprites[16].data(), 8, 8, 16, 0, 0, 0, 255), 1) << "the oldest made room";
    // Sprite 0 was registered first and so was the one evicted; its file has to be read again.
    EXPECT_EQ(PortHdHudSpriteRegister(sprites[0].data(), 8, 8, 0, 0, 0, 0, 255), 1) << "reloaded on demand";
    std::string log = testing::internal::GetCapturedStderr();
    char line[64];
    snprintf(line, sizeof line, "HD HUD: cached sprite %016llx",
             static_cast<unsigned long long>(PortHdHudHash(sprites[0].data(), 8, 8)));
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(line, first + 1), std::string::npos) << "loaded twice";
}

TEST_F(HdHudTest, AMalformedPictureIsRefusedWithOneLogLine) {
    uint64_t hash = HudSprite(0);
    std::filesystem::create_directories(dir.File("assets/hd-hud/sprites"));
    // The signature is valid but no chunk follows, so the file passes for a PNG until it is
    // decoded.
    dir.Write(SpriteFile(hash), std::string("\x89PNG\r\n\x1a\n", 8) + "truncated");
    testing::internal::CaptureStderr();
    Frame();
    // The second frame meets the same file again; the refusal must be remembered for the log to
    // stay at one line.
    Frame();
    std::string log = testing::internal::GetCapturedStderr();
    size_t at = log.find("HD HUD: refused assets/hd-hud/sprites/");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("HD HUD: refused", at + 1), std::string::npos) << "logged once";
    EXPECT_EQ(hud[size_t(HY + 2) * 320 + HX + 2], sColorLut[0x001F]) << "the game's sprite";
}

TEST_F(HdHudTest, TheExportSwitchWritesEachSpriteOnce) {
    setenv("TAVRO_HUD_EXPORT", "1", 1);
    uint64_t hash = HudSprite(0);
    Frame();
    Frame();
    // The variable belongs to the whole process and would reach the tests that run after this one.
    unsetenv("TAVRO_HUD_EXPORT");
    char name[64];
    snprintf(name, sizeof name, "hud-source/%016llx.bmp", static_cast<unsigned long long>(hash));
    EXPECT_TRUE(dir.Exists(name));
    char row[80];
    snprintf(row, sizeof row, "%016llx,8,8,0,1,1\n", static_cast<unsigned long long>(hash));
    // Comparing the whole file shows that the second frame added no row and that there is no
    // header.
    EXPECT_EQ(dir.Read("hud-source/index.csv"), row);
}

}  // namespace
