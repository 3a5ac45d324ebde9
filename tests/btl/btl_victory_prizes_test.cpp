// A won battle's end, played through: the last enemies' orbs and the premium
// pickup are collected, the roulette runs and turns a card premium, a level
// is chosen, and the battle leaves for the next mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl/btl_prize.h"
#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "card/card_collection.h"
#include "card/card_def.h"
#include "card/deck.h"
#include "card/map_card.h"
#include "child_process.h"
#include "btl_cart.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "temp_dir.h"

namespace {

const std::vector<u16> kTenCards = {3, 12, 21, 32, 180, 3, 12, 21, 32, 180};

TEST(VictoryPrizes, OrbsThenRouletteThenALevelUpThenTheNextMode) {
    BattleStepper battle;
    battle.withFades = true;
    gPendingMode = nullptr;
    battle.Begin(0);
    SetEquippedDeck(kTenCards);
    SeedBattleRandom(5);
    for (int i = 0; i < 200 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
    ASSERT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
    gDebugFlags = 1;  // the battle returns to the checker
    gGameState.progression.maxHp = 100;

    // The last enemy falls: its orbs and a premium pickup.
    BtlObj enemy{};
    enemy.x = 300 << 8;
    enemy.y = 390 << 8;
    enemy.exp = 95;
    gBtlWork->enemyCount = 2;  // no map card in this run
    DropEnemyPrizes(&enemy);
    TryDropPremireCard(&enemy);
    ASSERT_EQ(gBtlWork->prizeCount, 4);
    const u32 exp0 = gGameState.progression.exp;
    // The orbs' experience reaches exactly one level; the player levels up on collecting it.
    gGameState.progression.nextExp = exp0 + 95;
    gBtlWork->flags |= BTL_FLAG_END_REQUESTED;

    std::vector<std::string> screens;
    BtlObj* player = gBtlWork->actor;
    int f = 0;
    for (; f < 3000 && !gPendingMode; f++) {
        // The player walks onto whatever is left on the floor; A is tapped.
        const TaskPool* p = BtlPool(BTL_POOL_ACTORS);
        for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node))) {
            if (t->desc.get() != &gTaskDescBtlPrize && t->desc.get() != &gTaskDescBtlPremire) continue;
            const s32* pos = static_cast<const s32*>(t->work.get());
            player->x = pos[0];
            player->y = pos[1];
            player->z = pos[2];
            break;
        }
        FeedKeys(f % 2 ? 0 : A_BUTTON);
        battle.Step();
        for (const std::string& name : battle.TaskNames(BTL_POOL_HUD))
            if ((name == "Premire Chance" || name == "Level_Up") && (screens.empty() || screens.back() != name))
                screens.push_back(name);
    }
    FeedKeys(0);
    EXPECT_EQ(gGameState.progression.exp - exp0, 95u) << "every orb was collected";
    EXPECT_EQ(screens, (std::vector<std::string>{"Premire Chance", "Level_Up"}));
    u16 premium = 0;
    for (u16 i = 0; i < kTenCards.size(); i++)
        premium += (gCardCollection[GetActiveDeck()->cards[i]] & CARD_FLAG_PREMIUM) != 0;
    EXPECT_EQ(premium, 1) << "one deck card turned premium";
    EXPECT_EQ(gGameState.progression.maxHp, 115) << "the first row was chosen";
    EXPECT_EQ(gPendingMode, &gModeChkbtl) << "left after " << f << " frames";
    battle.End();
    gDebugFlags = 0;
    gPendingMode = nullptr;
}

// The level-up test mode shows the screen in the whole program; A chooses
// and, after the result, closes it.
TEST(VictoryPrizes, TheLevelUpTestModeRunsInTheProgram) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_MODE"] = "10:Mode_Premire:0";
    o.env["TAVRO_KEYS"] = "150-151:A,400-401:A,0";
    o.env["TAVRO_QUIT"] = "520";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("mode: Mode_Premire arg 0"), std::string::npos) << r.stderrText;
    for (const char* bad : {"FATAL", "error", "could not", "no memory"})
        EXPECT_EQ(r.stderrText.find(bad), std::string::npos) << bad << "\n" << r.stderrText;
}

}  // namespace
