// Enemies in whole runs: the game program on the battle cartridge spawns a
// formation of several kinds, and a scripted player wins one with its own
// swings; a battle of the battle mode in its own process is won by hits
// through the real attack path, with the battle's trace.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "btl/btl_attack.h"
#include "btl_cart.h"
#include "btl_fixture.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

constexpr std::initializer_list<const char*> kMoreErrorLines = {"battle:", "missing", "malformed"};

// Battle 0's list has kinds 0 and 21 (tasks emy_00 and emy_29).
TEST(EnemyRun, TheGameSpawnsAFormationOfSeveralKinds) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = BattleRunOptions(dir.path, "", "", 900);
    o.env["TAVRO_MODE"] = "10:mode_battle:0";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find(" enemy kind 0 spawned"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find(" enemy task_emy_29 spawned"), std::string::npos) << r.stderrText;
    ExpectNoErrorLine(r.stderrText, kMoreErrorLines);
}

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// Battle 2's list is one group of kinds 0, 1 and 9 (tasks emy_00, emy_01 and
// emy_14). The player holds A five frames out of six: each new press plays the
// selected card (a swing at the locked-on enemy) and, once the deck is
// spent, the held A charges the reload.
TEST(EnemyRun, AScriptedPlayerWinsAFormationOfSeveralKinds) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    // The win comes near frame 1425; the rest is slack.
    ChildOptions o = BattleRunOptions(dir.path, "2", "30:A" + KeyPresses(300, 2999, 6, "A", 4), 3000);
    o.terminateWhenSeen = " battle phase 4\n";
    o.timeoutSeconds = 120;
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    // Up to the END phase: the launcher may start the battle again before the quit lands.
    const size_t end = r.stderrText.find(" battle phase 4\n");
    ASSERT_NE(end, std::string::npos) << "the END phase\n" << r.stderrText;
    const std::string t = r.stderrText.substr(0, end);
    for (const char* spawn : {" enemy kind 0 spawned", " enemy task_emy_01 spawned", " enemy task_emy_14 spawned"})
        EXPECT_EQ(CountOf(t, spawn), 1u) << spawn << "\n" << t;
    // The enemies fall to the player's own swings: hits land before the first defeat.
    const size_t firstHit = t.find(" result 1\n");
    ASSERT_NE(firstHit, std::string::npos) << t;
    for (const char* kind : {"kind 0", "kind 1", "kind 9"}) {
        const size_t defeat = t.find(std::string(" enemy ") + kind + " defeated");
        ASSERT_NE(defeat, std::string::npos) << kind << "\n" << t;
        EXPECT_LT(firstHit, defeat) << kind;
    }
    EXPECT_GE(CountOf(t, " result 1\n"), 3u) << t;
    EXPECT_EQ(CountOf(t, " defeated"), 3u) << t;
    EXPECT_NE(t.find(" gone, 0 left, 0 due\n"), std::string::npos) << "the last enemy ends the battle\n" << t;
    ExpectNoErrorLine(r.stderrText, kMoreErrorLines);
}

// The player's side hits whatever enemy can be hit, as a weapon swing would
// during its card action, until the battle reaches its end.
CHILD_BODY(EnemyRunChild, WinBattleZero) {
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
            gBtlWork->flags = (gBtlWork->flags & ~BTL_FLAG_PLAYER_CARD_ACTION) | (saved & BTL_FLAG_PLAYER_CARD_ACTION);
            break;  // one swing a frame
        }
    }
    ASSERT_EQ(gBtlWork->phase, BTL_PHASE_END);
    battle.Step(30);
    battle.End();
}

TEST(EnemyRun, AFormationOfSeveralKindsIsWonThroughTheRealHitPath) {
    ChildOptions o = SelfTestOptions("EnemyRunChild.WinBattleZero");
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
    ExpectNoErrorLine(t, kMoreErrorLines);
}

}  // namespace
