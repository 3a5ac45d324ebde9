// A battle on screen: with effect art on the synthetic cartridge, a hit spark,
// a spell and an enemy's defeat burst each change the rendered picture, and
// only through the effect layer; nothing is logged as an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_work.h"
#include "btl_cart.h"
#include "btl_effect_defs.h"
#include "btl_effect_trace.h"
#include "btl_fixture.h"
#include "gba/io_reg.h"
#include "port/ppu.h"
#include "synthetic_cart.h"

namespace {

constexpr s32 PX = 256;

struct BtlEffScene : testing::Test {
    BattleStepper battle;
    void SetUp() override {
        SyntheticCart cart = MakeBattleCart();
        for (const BgAnimationDef* def : {&gBgAnimDefKeldanHit, &gBgAnimDefFire00, &gBgAnimDefEnemyDeath})
            PutEffectArt(cart, *def);
        battle.Begin(0);
        cart.LoadIntoRom();
        PortPpuSetResolution(240, 160);
        PortCanvasAlloc();
    }
    void TearDown() override { battle.End(); }

    // The GBA picture of the frame the battle last flushed, with or without
    // the effect layer.
    static std::vector<u32> Shot(bool effectLayer = true) {
        const u16 dispCnt = REG16(REG_OFFSET_DISPCNT);
        if (!effectLayer) REG16(REG_OFFSET_DISPCNT) = u16(dispCnt & ~(0x100 << gBtlWork->bg));
        PortPpuRenderFrame();
        REG16(REG_OFFSET_DISPCNT) = dispCnt;
        std::vector<u32> px;
        for (int y = 0; y < 160; y++)
            for (int x = 0; x < 240; x++)
                px.push_back(gPortFrame[size_t(y + gPortScreen.originY) * gPortScreen.width + x + gPortScreen.originX]);
        return px;
    }
    static int Differing(const std::vector<u32>& a, const std::vector<u32>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
        return n;
    }
};

TEST_F(BtlEffScene, SparkSpellAndDefeatBurstShowOnTheEffectLayer) {
    BtlObj* enemy = battle.AddBody(230 * PX, 380 * PX, 0);
    ASSERT_NE(enemy, nullptr);
    gBtlWork->fadeAmount = 0;  // no dim: the scene behind stays as it was
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    battle.Step(90);  // the camera settles
    const std::vector<u32> plain = Shot();
    battle.Step();
    ASSERT_EQ(Differing(plain, Shot()), 0) << "the plain stage stands still";

    testing::internal::CaptureStderr();
    struct Scene {
        const char* name;
        void (*start)(BtlObj* enemy);
        int frames;
    };
    const Scene scenes[] = {
        {"hit spark",
         [](BtlObj* e) {
             MakeOpponentsHittable();
             ASSERT_GT(ApplyAttackBox(12, e->x, e->y, e->z, 24, 24, 40), 0);
             ASSERT_EQ(BgAnimGetCurrent(), &gBgAnimDefKeldanHit);
         },
         1},
        {"spell", [](BtlObj* e) { BgFxStartFire(0, e->x - 60 * PX, e->y, e->z - 16 * PX, e->x, e->y, e->z, 0, 66); },
         4},
        {"defeat burst", [](BtlObj* e) { BgFxStartEnemyDeath(e->x, e->y, e->z, 256); }, 2},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
        battle.Step();
        s.start(enemy);
        battle.Step(s.frames);
        EXPECT_TRUE(BgFxIsActive());
        const std::vector<u32> shot = Shot();
        EXPECT_GT(Differing(shot, plain), 100);
        EXPECT_EQ(Differing(Shot(false), plain), 0);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* bad : {"FATAL", "error", "battle:", "bg_anim:", "could not"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

}  // namespace
