// Every summon and friend, called in a running battle on the synthetic
// cartridge, draws, acts and ends (by itself or on the dismiss flag) without
// a single error line. The battle runs in a child of the test program so that
// its log can be read whole.
#include <gtest/gtest.h>

#include <string>

#include "btl/btl_frd.h"
#include "btl/btl_smn.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "btl_run.h"
#include "game_state.h"

namespace {

struct Call {
    const TaskDesc* desc;
    u8 world;
    u16 level;
};
// clang-format off
const Call kCalls[] = {
    {&gTaskDescSmnRavik, 1, SUMMON_LEVEL_SINGLE},    {&gTaskDescSmnRavik, 1, SUMMON_LEVEL_TRIPLE},
    {&gTaskDescSmnRavik, 1, SUMMON_LEVEL_SLEIGHT},   {&gTaskDescSmnFawnlet, 1, SUMMON_LEVEL_PAIR},
    {&gTaskDescSmnFawnlet, 1, SUMMON_LEVEL_SLEIGHT}, {&gTaskDescSmnFlapwing, 1, SUMMON_LEVEL_TRIPLE},
    {&gTaskDescSmnDjarro, 1, SUMMON_LEVEL_PAIR},     {&gTaskDescSmnKing, 1, SUMMON_LEVEL_SINGLE},
    {&gTaskDescSmnEmberlin, 1, SUMMON_LEVEL_SINGLE}, {&gTaskDescSmnMahrex, 1, SUMMON_LEVEL_PAIR},
    {&gTaskDescSmnFiz, 1, SUMMON_LEVEL_SINGLE},      {&gTaskDescFrdQuillan, 1, 1},
    {&gTaskDescFrdQuillan, 1, 3},                    {&gTaskDescFrdTumbrel, 1, 0},
    {&gTaskDescFrdTumbrel, 1, 2},                    {&gTaskDescFrdRashadel, 1, 1},
    {&gTaskDescFrdLirienne, 2, 2},                   {&gTaskDescFrdGrimsby, 6, 2},
    {&gTaskDescFrdLark, 7, 0},                       {&gTaskDescFrdGrawl, 8, 2},
    {&gTaskDescFrdBrambleEu, 1, 0},
};
// clang-format on

}  // namespace

// The child: one battle, every call in turn; the longest are dismissed.
CHILD_BODY(SmnRunChild, EveryAllyInABattle) {
    BattleStepper battle;
    battle.withFades = true;
    battle.Begin(BATTLE_NONE);
    SeedBattleRandom(3);
    battle.Step(120);
    battle.AddBody(gBtlWork->actor->x + 60 * 256, gBtlWork->actor->y, 0);
    for (const Call& c : kCalls) {
        gGameState.world = c.world;
        BtlObj* actor = gBtlWork->actor;
        actor->originX = actor->x;
        actor->originY = actor->y;
        actor->originZ = actor->z;
        gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
        const SmnArgs args = {c.level, 1};
        ASSERT_NE(TaskCreate(BtlPool(BTL_POOL_ACTORS), c.desc, &args), nullptr);
        for (int f = 0; f < 900 && (gBtlWork->flags & BTL_FLAG_SUMMON_ACTIVE); f++) battle.Step();
        gBtlWork->flags |= BTL_FLAG_DISMISS_SUMMONS;
        battle.Step(2);
        gBtlWork->flags &= ~(BTL_FLAG_DISMISS_SUMMONS | BTL_FLAG_PLAYER_CARD_ACTION);
        ASSERT_FALSE(gBtlWork->flags & BTL_FLAG_SUMMON_ACTIVE) << c.desc->name;
        fprintf(stderr, "called %s\n", c.desc->name);
    }
    battle.End();
}

TEST(SmnRun, EveryAllyRunsToItsEndWithoutAnErrorLine) {
    ChildOptions o = SelfTestOptions("SmnRunChild.EveryAllyInABattle");
    o.discardStderr = false;
    o.timeoutSeconds = 120;
    ChildResult r = RunChild("/proc/self/exe", o);
    ExpectCleanExit(r);
    for (const Call& c : kCalls)
        EXPECT_NE(r.stderrText.find(std::string("called ") + c.desc->name), std::string::npos) << c.desc->name;
    ExpectNoErrorLine(r.stderrText, {"battle:", "anim:", "task:", "sprite:"});
}
