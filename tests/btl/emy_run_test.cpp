// Enemies in whole runs: the game program on the battle cartridge spawns a
// formation of several kinds; a battle of the battle mode in its own process
// is won by hits through the real attack path, with the battle's trace.
#include <gtest/gtest.h>

#include <string>

#include "btl/btl_attack.h"
#include "btl_cart.h"
#include "btl_fixture.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

const char* const kBad[] = {"FATAL", "error", "battle:", "could not", "no memory", "missing", "malformed"};

// Battle 0's list has kinds 0 and 21 (tasks emy_00 and emy_29).
TEST(EnemyRun, TheGameSpawnsAFormationOfSeveralKinds) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_MODE"] = "10:mode_battle:0";
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    o.env["TAVRO_QUIT"] = "900";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find(" enemy kind 0 spawned"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find(" enemy task_emy_29 spawned"), std::string::npos) << r.stderrText;
    for (const char* bad : kBad) EXPECT_EQ(r.stderrText.find(bad), std::string::npos) << bad << "\n" << r.stderrText;
}

// The player's side hits whatever enemy can be hit, as a weapon swing would
// during its card action, until the battle reaches its end.
TEST(EnemyRunChild, DISABLED_WinBattleZero) {
    BattleStepper battle;
    battle.withFades = true;
    battle.Begin(0, GameStateBuilder().MaxHp(999).Attack(40));
    constexpr s32 kSwing = 12;  // a weapon attack of the player's side
    for (int f = 0; f < 6000 && gBtlWork->phase != BTL_PHASE_END; f++) {
        battle.Step();
        if (gBtlWork->phase == BTL_PHASE_END) break;
        for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
             e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
            if (e->flags & (BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_HIT_LOCKED)) continue;
            u64 saved = gBtlWork->flags;
            gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
            ApplyAttackBox(kSwing, e->x, e->y, e->z - (e->centerHeight << 8), 24, 12, 40);
            gBtlWork->flags = (gBtlWork->flags & ~BTL_FLAG_PLAYER_CARD_ACTION) |
                              (saved & BTL_FLAG_PLAYER_CARD_ACTION);
            break;  // one swing a frame
        }
    }
    ASSERT_EQ(gBtlWork->phase, BTL_PHASE_END);
    battle.Step(30);
    battle.End();
}

TEST(EnemyRun, AFormationOfSeveralKindsIsWonThroughTheRealHitPath) {
    ChildOptions o = SelfTestOptions("EnemyRunChild.DISABLED_WinBattleZero");
    o.discardStderr = false;  // the trace
    o.env = {{"TAVRO_TRACE_BATTLE", "1"}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    o.timeoutSeconds = 120;
    ChildResult r = RunChild("/proc/self/exe", o);
    ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& t = r.stderrText;
    EXPECT_NE(t.find(" enemy kind 0 spawned"), std::string::npos) << t;
    EXPECT_NE(t.find(" enemy task_emy_29 spawned"), std::string::npos) << t;
    size_t defeats = 0;
    for (size_t at = t.find(" defeated"); at != std::string::npos; at = t.find(" defeated", at + 1)) defeats++;
    EXPECT_EQ(defeats, 7u) << t;
    EXPECT_NE(t.find("enemy kind 21 defeated"), std::string::npos) << t;
    EXPECT_NE(t.find("battle phase 4"), std::string::npos) << "the END phase\n" << t;
    for (const char* bad : kBad) EXPECT_EQ(t.find(bad), std::string::npos) << bad << "\n" << t;
}

}  // namespace
