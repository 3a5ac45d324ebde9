// The battle space: arena clamps, world-to-screen mapping, sprite priority,
// the camera's follow, zoom and shake, and the stage picture each battle shows.
#include <gtest/gtest.h>

#include <string>

#include <cstring>

#include "btl/btl_space.h"
#include "btl_cart.h"
#include "sprite.h"
#include "btl_fixture.h"
#include "gba/memory.h"

namespace {

constexpr s32 PX = 256;

struct BattleSpace : testing::Test {
    BattleStepper battle;
    void TearDown() override {
        if (gBtlWork) battle.End();
    }
};

TEST_F(BattleSpace, ClampBattlePositionTable) {
    battle.Begin(0);  // arena 104-408 by 352-418
    const struct {
        s32 x, y, rx, ry;
        s32 outX, outY;
        u8 edge;
    } cases[] = {
        {50, 300, 0, 0, 104, 352, BATTLE_EDGE_LEFT},  // outside in x and y: x wins
        {450, 430, 0, 0, 408, 418, BATTLE_EDGE_RIGHT},
        {200, 340, 0, 0, 200, 352, BATTLE_EDGE_TOP},
        {200, 430, 0, 0, 200, 418, BATTLE_EDGE_BOTTOM},
        {104, 352, 0, 0, 104, 352, BATTLE_EDGE_NONE},  // on the bound
        {100, 350, 8, 8, 100, 350, BATTLE_EDGE_NONE},  // positive radii widen
        {100, 350, -8, -8, 112, 360, BATTLE_EDGE_LEFT},
        {100, 350, 0x10008, 0x10008, 100, 350, BATTLE_EDGE_NONE},  // only the low 16 bits count
    };
    for (const auto& c : cases) {
        s32 x = c.x * PX, y = c.y * PX;
        EXPECT_EQ(ClampBattlePosition(&x, &y, c.rx, c.ry), c.edge) << c.x << "," << c.y;
        EXPECT_EQ(x, c.outX * PX);
        EXPECT_EQ(y, c.outY * PX);
    }
    EXPECT_EQ(gBtlWork->gimmickX, 256 * PX);
    EXPECT_EQ(gBtlWork->gimmickY, 385 * PX);
    EXPECT_EQ(gBtlWork->gimmickZ, -32 * PX);
}

u8 RaiseFloor(s32*, s32*, s32*, s32* floorZ) {
    *floorZ = -32 * PX;
    return 7;
}

TEST_F(BattleSpace, ApplyBattleBoundsCallsTheBattlesClamp) {
    battle.Begin(0);
    s32 x = 0, y = 0, z = 0, floorZ = 0;
    EXPECT_EQ(ApplyBattleBounds(&x, &y, &z, &floorZ), 0);
    gBtlWork->boundsCallback = RaiseFloor;
    EXPECT_EQ(ApplyBattleBounds(&x, &y, &z, &floorZ), 7);
    EXPECT_EQ(floorZ, -32 * PX);
}

TEST_F(BattleSpace, WorldToScreenWithZoomAndRotation) {
    battle.Begin(148);  // no stage task: the view is where it is put
    BtlWork* w = gBtlWork;
    w->viewX = 256 * PX;
    w->viewY = 352 * PX;
    // clang-format off
    const struct {
        s32 scale;
        u8 rotation;
        s32 x, y, z;  // 24.8
        s16 sx, sy;
    } cases[] = {
        {256, 0, 256 * PX, 352 * PX, 0, 120, 80},
        {256, 0, 300 * PX, 352 * PX, -20 * PX, 164, 60},
        {256, 0, 256 * PX - 128, 352 * PX, 0, 119, 80},  // pixels are whole first
        {512, 0, 300 * PX, 362 * PX, 0, 208, 100},
        {128, 0, 300 * PX, 352 * PX, 0, 142, 80},
        {256, 64, 266 * PX, 357 * PX, 0, 115, 90},  // a quarter turn
        {256, 128, 266 * PX, 357 * PX, 0, 110, 75},
    };
    // clang-format on
    for (const auto& c : cases) {
        w->scale = c.scale;
        w->rotation = c.rotation;
        s16 sx = 0, sy = 0;
        WorldToScreen(&sx, &sy, c.x, c.y, c.z);
        EXPECT_EQ(sx, c.sx) << c.scale << " " << int(c.rotation);
        EXPECT_EQ(sy, c.sy) << c.scale << " " << int(c.rotation);
    }
}

TEST_F(BattleSpace, SpritePriorityByTheBossLine) {
    battle.Begin(0);
    gBtlWork->bossY = 300 * PX;
    gBtlWork->bossPriorityOffset = 10;
    EXPECT_EQ(GetBattleSpritePriorityFlags(310 * PX - 1), 0x800);
    EXPECT_EQ(GetBattleSpritePriorityFlags(310 * PX), 0x400);
    battle.End();
    // The field prize card draws through it with no battle running.
    ASSERT_EQ(gBtlWork, nullptr);
    EXPECT_EQ(GetBattleSpritePriorityFlags(310 * PX), 0x800);
}

TEST_F(BattleSpace, FollowLeansToTheCentreWithin48Pixels) {
    battle.Begin(0);
    const struct {
        s32 x, y, z, tx, ty;
    } cases[] = {{256, 324, 0, 256, 324},
                 {400, 324, 0, 352, 324},
                 {100, 324, 0, 148, 324},
                 {256, 324, -10, 256, 314},
                 {256, 424, 0, 256, 376}};
    for (const auto& c : cases) {
        BtlMapFollowPosition(c.x * PX, c.y * PX, c.z * PX);
        EXPECT_EQ(gBtlWork->x2, c.tx * PX) << c.x;
        EXPECT_EQ(gBtlWork->y2, c.ty * PX) << c.y;
    }
    BtlMapSetCameraTarget(1, 2);
    EXPECT_EQ(gBtlWork->x2, 1);
    EXPECT_EQ(gBtlWork->y2, 2);
}

TEST_F(BattleSpace, CameraTraceFollowZoomAndShake) {
    battle.Begin(0);
    BtlWork* w = gBtlWork;
    battle.PassIntro();
    w->actor->x = 160 * PX;
    // After the intro's zoom the player actor at 160 px leads the camera to
    // 208 px, and the view stays 120 px inside the arena.
    battle.Step(100);
    EXPECT_NEAR(w->x, 208 * PX, 8);  // an eighth of the way each frame
    EXPECT_EQ(w->viewX, 224 * PX);

    // Zoom in over 8 frames: the scale and the camera arrive exactly, the
    // limits open to the fixed box, and the camera no longer follows.
    SetBattleZoom(8, 512, 300 * PX, 380 * PX);
    s32 lastScale = w->scale;
    for (int i = 0; i < 8; i++) {
        battle.Step();
        EXPECT_GE(w->scale, lastScale);
        lastScale = w->scale;
    }
    EXPECT_EQ(w->zoomSteps, 0);
    EXPECT_EQ(w->scale, 512);
    EXPECT_EQ(w->x, 300 * PX);
    EXPECT_EQ(w->y, 380 * PX);
    battle.Step(10);
    EXPECT_EQ(w->x, 300 * PX) << "zoomed in, the camera does not follow";
    SetBattleZoom(1, 256, w->x2, w->y2);
    battle.Step();
    EXPECT_EQ(w->scale, 256);

    // The shake: 32 steps of the pattern, tilting the screen while it runs.
    BtlMapStartShake();
    battle.Step();
    EXPECT_EQ(BtlMapGetShake(), 2048);
    EXPECT_EQ(w->rotation, 2);
    battle.Step(30);
    EXPECT_NE(BtlMapGetShake(), 0);
    battle.Step();
    EXPECT_EQ(BtlMapGetShake(), 0);
    EXPECT_EQ(w->rotation, 0);
}

TEST_F(BattleSpace, TheViewsUpperEdgeIsAConstant) {
    battle.Begin(0);
    gBtlWork->yMin = 10;                        // however far the arena reaches back
    TaskPoolDestroy(BtlPool(BTL_POOL_ACTORS));  // no actor to lead the camera
    TaskPoolInit(BtlPool(BTL_POOL_ACTORS), 40);
    BtlMapSetCameraTarget(256 * PX, 0);
    battle.Step(200);
    EXPECT_EQ(gBtlWork->viewY, 224 * PX);
}

TEST_F(BattleSpace, EachBattleShowsItsStagePicture) {
    const struct {
        u32 id;
        u8 stage;
        u8 fade;
        bool rawTiles;
    } cases[] = {
        {158, 1, 9, false}, {159, 1, 10, true},  {165, 1, 20, false}, {172, 1, 10, false}, {177, 1, 5, false},
        {178, 1, 5, true},  {180, 1, 20, false}, {162, 1, 20, false}, {120, 9, 10, true},  {3, 8, 5, true},
        {3, 12, 20, true},  {3, 6, 11, true},    {3, 200, 11, true},  {3, 2, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("battle " + std::to_string(c.id) + " stage " + std::to_string(c.stage));
        battle.Begin(c.id, GameStateBuilder().Stage(c.stage));
        battle.Step();
        EXPECT_EQ(gBtlWork->fadeAmount, c.fade);
        const u8* tiles = GBA_PTR(const u8, VRAM_START);
        EXPECT_NE(tiles[64], 0) << "the stage's tiles are loaded";
        EXPECT_EQ(tiles[4096] != 0, c.rawTiles);
        EXPECT_NE(GBA_PTR(const u16, PLTT_START)[1], 0) << "and its palette";
        battle.End();
    }
}

TEST_F(BattleSpace, AnimChangeWithDefSwitchesTablesAndTiles) {
    battle.Begin(0);
    constexpr u32 kAt = 0x08400000;
    SyntheticCart scratch;
    CartAnimSet set = PutAnimSet(scratch, kAt, {3, 5});
    memcpy(RomBase() + (kAt - ROM_START), scratch.bytes.data() + (kAt - ROM_START), set.end - kAt);
    const AnimDef defs[] = {
        {GbaPtrFrom<const AnimGfxEntry>(set.gfxTable), GbaPtrFrom<const AnimTableEntry>(set.anims),
         GbaPtrFrom<const void>(set.tiles), 0},
        {GbaPtrFrom<const AnimGfxEntry>(set.gfxTable), GbaPtrFrom<const AnimTableEntry>(set.anims),
         GbaPtrFrom<const void>(set.tiles + 64), 1},
    };
    ObjTiles* tiles = LoadObjTiles(GbaPtrFrom<const void>(set.tiles), set.tileBytes);
    ASSERT_NE(tiles, nullptr);
    AnimState anim{};
    AnimChangeWithDef(defs, &anim, 1, ANIM_FLAG_LOOP, tiles);
    EXPECT_EQ(AnimGetId(&anim), 1);
    EXPECT_EQ(anim.frameCount, 5);
    EXPECT_EQ(AnimGetGfxIndex(&anim), 3) << "the second animation's first frame";
    EXPECT_EQ(GbaAddr(tiles->src.get()), set.tiles + 64);
    AnimChangeWithDef(defs, &anim, 0, 0, nullptr);  // without tiles only the animation changes
    EXPECT_EQ(anim.frameCount, 3);
    ReleaseObjTiles(tiles);
}

}  // namespace
