// Pictures of the battle HUD on the synthetic art, compared with stored ones
// (VL_UPDATE_GOLDEN=1 rewrites them): the whole HUD drawn in the test program
// (ring, both gauges, pops, shadows), and a scripted battle of the game
// itself, whose screenshot shows the ring, both gauges and a pop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "btl/btl_hud.h"
#include "btl/btl_work.h"
#include "btl_cart.h"
#include "btl_fixture.h"
#include "btl_run.h"
#include "card/card_battle.h"
#include "card/card_display.h"
#include "golden_image.h"
#include "heap.h"
#include "mode.h"
#include "port/ppu.h"
#include "temp_dir.h"

namespace {

constexpr s32 PX = 256;

struct Hud {
    TaskPool tasks;
    ListPool ring;
    CardSlot slots[3];
};

TEST(BtlHudGolden, TheWholeHudOverTheStage) {
    BattleStepper battle;
    battle.Begin(0);
    battle.PassIntro();
    Hud* h = static_cast<Hud*>(EwramAlloc(sizeof(Hud)));
    memset(h, 0, sizeof *h);
    TaskPoolInit(&h->tasks, 24);
    ListPoolInit(&h->ring);
    CreateCardBattleState();
    static constexpr u32 kCards[3] = {0x0003, 0x8015, 0x00B4};
    static constexpr s32 kAngles[3] = {0, 4096, -8192};
    for (u16 i = 0; i < 3; i++) {
        h->slots[i] = {kCards[i], i, 0, 0, 0, 0, 0};
        CardDisplayArgs args = {&h->ring, &h->slots[i], 0, i, 0, 0};
        Task* t = TaskCreate(&h->tasks, &gTaskDescCardKeldan, &args);
        CardDisplayWork* d = static_cast<CardDisplayWork*>(t->work.get());
        d->swingAngle = d->swingAngleTarget = 8192;
        d->ringAngle = d->ringAngleTarget = kAngles[i];
        d->priority = i == 0 ? 50 : 60;
        d->flags |= CARD_DISP_FLAG_VISIBLE;
    }
    gBtlWork->actor = battle.AddBody(200 * PX, 360 * PX);
    gBtlWork->actor->maxHp = 120;
    gBtlWork->actor->hp = 70;
    gBtlWork->actor2 = battle.AddBody(300 * PX, 360 * PX);
    gBtlWork->actor2->maxHp = 900;
    gBtlWork->actor2->hp = 700;
    TaskCreate(&h->tasks, &gTaskDescBtlHpenm, nullptr);
    TaskCreate(&h->tasks, &gTaskDescBtlHpply, nullptr);
    for (int i = 0; i < 4; i++) {
        BtlObj* b = battle.AddBody((140 + 30 * i) * PX, (350 + 6 * i) * PX, i % 2 ? -24 * PX : 0);
        b->shadowPriority = u16(100 + i);
        TaskCreate(&h->tasks, &gTaskDescBtlShadow, b);
    }
    for (int i = 0; i < 10; i++) {
        ModeFlushDisplay();
        TaskPoolUpdate(&h->tasks);
    }
    BtlPopArgs pop = {240 * PX, 360 * PX, -40 * PX, BTL_POP_GUARD};
    TaskCreate(&h->tasks, &gTaskDescBtlPop, &pop);
    TaskPoolDraw(&h->tasks);
    ModeFlushDisplay();
    PortCanvasAlloc();
    PortPpuSetResolution(240, 160);
    PortPpuRenderFrame();
    EXPECT_EQ(CompareWithGolden(std::string(VL_TEST_SOURCE_DIR) + "/btl/golden/hud.png", gPortFrame, 240, 160), 0);
    TaskPoolDestroy(&h->tasks);
    TaskPoolDestroy(&gCardBattleState->tasks);
    FreeCardBattleStateGfx(gCardBattleState);
    EwramFree(gCardBattleState);
    gCardBattleState = nullptr;
    EwramFree(h);
    battle.End();
}

// The player holds A five frames out of six from frame 300: each press plays a
// card. At frame 649 a played card breaks the flying enemy's card, whose CARD
// BREAK pop rises for 50 frames; the swing at frame 676 hits. The shot at 680
// shows the ring, the played card, the player's gauge, the target's gauge in
// the top right corner, the lock-on cursor and the pop.
TEST(BtlHudGolden, AScriptedBattleShowsTheRingTheGaugesAndAPop) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    // The launcher's first entry (A at frame 30 starts it) sets up a new game:
    // the player's hit points come from it.
    ChildOptions o = BattleRunOptions(dir.path, "0", "30:A" + KeyPresses(300, 679, 6, "A", 4), 682);
    o.env["TAVRO_SHOTS"] = "680";
    o.timeoutSeconds = 60;
    ChildResult r = RunChild(TavroPath(), o);
    ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
    ExpectNoErrorLine(r.stderrText, {"missing"});
    const size_t pop = r.stderrText.find("trace: frame 649 card break ");
    EXPECT_NE(pop, std::string::npos) << "the card break whose pop shows\n" << r.stderrText;
    EXPECT_NE(r.stderrText.find("trace: frame 676 keldan swing 0 attack 12 result 1", pop), std::string::npos)
        << "the hit before the shot\n"
        << r.stderrText;
    int w = 0, h = 0;
    std::vector<uint32_t> px = LoadShot(dir.File("shot_00680.bmp"), &w, &h);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(CompareWithGolden(std::string(VL_TEST_SOURCE_DIR) + "/btl/golden/battle_hud_shot.png", px.data(), w, h),
              0);
}

}  // namespace
