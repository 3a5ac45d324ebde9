// Stand-ins for the card battle's parts that are built later: the side's
// stock-value sprite, gimmick cards and prizes. Weak, so each owner's
// definition replaces its entry; the owner deletes its section.
#include <cstdint>

#include "btl/btl_work.h"
#include "card/card_battle.h"
#include "card/card_battle_neighbours.h"
#include "card/card_request.h"
#include "engine_math.h"

#define WEAK __attribute__((weak))

static u8 StandInStays(void*, Task*) { return 1; }

// ---- Graphics ----------------------------------------------------------------------

WEAK void LoadCardSideGfx(CardBattleWork*) {}
WEAK void FreeCardSideGfx(CardBattleWork*) {}
WEAK void DrawStockValue(CardBattleWork*) {}
WEAK void ShowKeldanStockValue(CardBattleWork*) {}


// ---- Gimmick cards, prizes ------------------------------------------------------------

WEAK void CreateGimmickCardTask(TaskPool*, s16, s16, s16, u16) {}
// A placeholder that stays where the boss prize card would be.
static const TaskDesc sTaskDescBossPrizeStandIn = {"task_prize_card_boss", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK void CreateBossPrizeCardTask(TaskPool* pool, const void*) {
    TaskCreate(pool, &sTaskDescBossPrizeStandIn, nullptr);
}

static u8 StandInEnds(void*, Task*) { return 0; }
WEAK extern const TaskDesc gTaskDescPremireChance = {"Premire Chance", nullptr, StandInEnds, nullptr, nullptr, 0};
