// A small scene from synthetic cartridge graphics run frame by frame through
// the engine as the main loop and VBlank drive it: a background, ten
// animated sprites and a fade in. The OAM, VRAM, palette and register images
// are the check.
#include "anim.h"
#include "display_fixture.h"
#include "port/ppu.h"

#include <string>

#include "golden_image.h"

namespace {

constexpr u16 kSpriteCount = 10;

struct SceneTest : DisplayTest {
    CartBuilder cart;
    u32 bgTiles = 0, bgMap = 0, bgPalette = 0, objTiles = 0, objPalette = 0, anims = 0, gfxTable = 0;
    AnimState anim[kSpriteCount]{};
    ObjTiles* tiles = nullptr;
    ObjPalette* palette = nullptr;

    void Build() {
        bgTiles = cart.Pattern(8 * 32, 0x11);
        std::vector<u16> map(32 * 32);
        for (u32 i = 0; i < map.size(); i++) map[i] = u16(i % 8 | (i & 0x20 ? 0x400 : 0));
        bgMap = cart.Halfwords(map);
        bgPalette = cart.Halfwords(
            {0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x1234, 0x4321, 0x0F0F, 0x7777, 0, 0, 0, 0, 0, 0, 0, 0x5555});
        objTiles = cart.Pattern(16 * 32, 0x80);
        objPalette = cart.Halfwords(
            {0, 0x03FF, 0x7C1F, 0x7FE0, 0x2108, 0x4210, 0x6318, 0x7FFF, 1, 2, 3, 4, 5, 6, 7, 8});
        u32 frames[4];
        // Frame k: one 16x16 piece centred on the draw position, tiles 4k-4k+3.
        for (u16 k = 0; k < 4; k++) frames[k] = cart.Halfwords({1, u16(0xF8), u16(1 << 14 | 0x1F8), u16(4 * k)});
        gfxTable = cart.Words({frames[0], frames[1], frames[2], frames[3]});
        const u32 walk = cart.Halfwords({0, 0, 2, 0, 2, 1, 2});
        const u32 spin = cart.Halfwords({0, 0, 2, 2, 3, 3, 3});
        anims = cart.Words({walk, spin});
        cart.Load();
    }
    static s16 X(u32 i) { return s16(20 + 20 * i); }
    static s16 Y(u32 i) { return s16(40 + (i % 3) * 30); }

    void Init() {
        SetBgMode0();
        LoadBgTiles(0, At(bgTiles), 8 * 32);
        LoadBgMap(0, At(bgMap), 2048);
        LoadBgPalette(0, At(bgPalette), 32);
        SetBackdropColor(0, 0, 8);
        tiles = LoadObjTiles(At(objTiles), 16 * 32);
        palette = LoadObjPalette(At(objPalette), 32);
        for (u16 i = 0; i < kSpriteCount; i++) {
            AnimInit(&anim[i], At<const AnimTableEntry>(anims), At<const AnimGfxEntry>(gfxTable));
            AnimStart(&anim[i], i % 2, ANIM_FLAG_LOOP);
        }
        FadeStartIn(FADE_MODE_BLACK, 8);
    }
    void Update() {
        for (u16 i = 0; i < kSpriteCount; i++)
            DrawSprite(X(i), Y(i), AnimUpdate(&anim[i]), tiles, palette, nullptr, i % 2 ? SPRITE_FLAG_HFLIP : 0,
                       u16(kSpriteCount - i));
        FadeUpdate();
        MosaicUpdate();
        SortSprites();
    }
    void VBlank() {
        FlushDma3Queue();
        UpdateSpriteOam();
        CommitDisplayRegs();
    }
};

TEST_F(SceneTest, BackgroundTenAnimatedSpritesAndAFade) {
    gPortViewLeft = 0, gPortViewTop = 0, gPortViewRight = 240, gPortViewBottom = 160;
    Build();
    Init();
    FlushDma3QueueWithCpu();  // the first update after a mode start
    const u32 kFrames = 20;
    for (u32 frame = 1; frame <= kFrames; frame++) {
        Update();
        VBlank();
        if (frame == 1) {
            EXPECT_EQ(At(PLTT_START)[1], 0) << "the fade starts fully black";
        }
    }

    EXPECT_EQ(REG_DISPCNT, 0x1140);
    EXPECT_EQ(PlttBase()[0], 8 << 10);
    EXPECT_EQ(memcmp(At(PLTT_START + 2), At(bgPalette + 2), 30), 0);
    EXPECT_EQ(memcmp(At(OBJ_PLTT), At(objPalette), 32), 0);
    EXPECT_EQ(memcmp(At(VRAM_START), At(bgTiles), 8 * 32), 0);
    EXPECT_EQ(memcmp(At(VRAM_START + 7 * 0x800), At(bgMap), 2048), 0);
    EXPECT_EQ(memcmp(At(OBJ_VRAM0 + 32 * tiles->index), At(objTiles), 16 * 32), 0);

    // The drawn frame of update n is the one before its advance: walk changes
    // every 2 updates between frames 0 and 1, spin every 3 between 2 and 3.
    const u16* oam = At(OAM_START);
    for (u32 slot = 0; slot < kSpriteCount; slot++) {
        const u32 i = kSpriteCount - 1 - slot;  // highest index has the lowest sort key
        const u32 k = i % 2 ? 2 + ((kFrames - 1) / 3) % 2 : ((kFrames - 1) / 2) % 2;
        const u16 a0 = u16(((Y(i) - 8) & 0xFF));
        const u16 a1 = u16(1 << 14 | ((X(i) - 8) & 0x1FF) | (i % 2 ? 0x1000 : 0));
        const u16 a2 = u16((tiles->index + 4 * k) | palette->index << 12);
        EXPECT_EQ(oam[4 * slot + 0], a0) << "sprite " << i;
        EXPECT_EQ(oam[4 * slot + 1], a1) << "sprite " << i;
        EXPECT_EQ(oam[4 * slot + 2], a2) << "sprite " << i;
    }
    for (u32 slot = kSpriteCount; slot < 128; slot++) ASSERT_EQ(oam[4 * slot], 0x200) << slot;
    EXPECT_FALSE(FadeIsActive());

    // The rendered picture equals the stored one (VL_UPDATE_GOLDEN=1 rewrites it).
    PortCanvasAlloc();
    PortPpuSetResolution(240, 160);
    PortPpuRenderFrame();
    EXPECT_EQ(CompareWithGolden(std::string(VL_TEST_SOURCE_DIR) + "/display/golden/scene.png", gPortFrame, 240, 160),
              0);
}

}  // namespace
