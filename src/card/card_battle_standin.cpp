// Stand-ins for the card battle's parts that are built later: the side's
// stock-value sprite, the boss card, the second card side, playing with no
// break rules, reloads that refill at once, enemy cards, sleights, gimmick
// cards and prizes. Weak, so
// each owner's definition replaces its entry; the owner deletes its section.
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

// ---- The boss card, the second side ---------------------------------------------

WEAK extern const TaskDesc gTaskDescBosscard = {"task_bosscard", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK void ResetBossCardValue() {}
WEAK void RequestBossCardOpen() {}
WEAK void RequestBossCardClose() {}

static u8 DorranSideUpdate(void*, Task*) { return !gBtlWork || gBtlWork->phase != BTL_PHASE_END; }
WEAK extern const TaskDesc gTaskDescCardBattleDorran = {"task_cardbattle_dorran", nullptr, DorranSideUpdate,
                                                        nullptr, nullptr, 0};

// ---- Playing, stocking, reloading --------------------------------------------------

// A plain play: the card enters play when none is in play; no break rules,
// effects or item removals yet.
WEAK void UseKeldanCard(CardBattleWork* work) {
    CardDisplayWork* p = sKeldanSelectedCard;
    BtlWork* w = gBtlWork;
    CardBattleState* s = gCardBattleState;
    if (!p || !s || (w->flags & BTL_FLAG_CARD_ACTIVE)) return;
    u8 li = u8(work->listIndex);
    s->activeCards[0] = p;
    s->activeValue = p->value;
    s->activeCardCount = 1;
    p->flags |= CARD_DISP_FLAG_IN_PLAY;
    w->keldanOwnsPlay = 1;
    w->flags |= BTL_FLAG_PLAYER_CARD_BUSY | BTL_FLAG_CARD_PLAY_START | BTL_FLAG_CARD_ACTIVE;
    w->flags &= ~BTL_FLAG_CARD_PLAY_ENDED;
    work->cardsLeft[li]--;
    work->playedCards[0] = p;
    p->priority = 50;
    p->command = CARD_DISP_COMMAND_PLAY;
    if (p->args.slot) p->args.slot->used = 1;
    p->flags &= ~(CARD_DISP_FLAG_SETTLED | CARD_DISP_FLAG_SELECTED);
    AdvanceKeldanRingAfterPlay(work, li);
}

WEAK void UseKeldanUmbralsCard(CardBattleWork*) {}
WEAK void UseKeldanGimmickCard(CardBattleWork*) {}
WEAK void StockKeldanCard(CardBattleWork*) {}
WEAK void UseKeldanStock(CardBattleWork*) {}
WEAK void UnstockKeldanCards(CardBattleWork*) {}
WEAK void UpdateKeldanStockName(CardBattleWork*) {}

WEAK u8 StartKeldanChargedReload(CardBattleWork*) { return 0; }
WEAK void HandleKeldanItemRequest(CardBattleWork*, u32) {}
WEAK void AddPickedCardToKeldanDeck(CardBattleWork*) {}
WEAK void AddPickedGimmickCardToKeldanDeck(CardBattleWork*) {}
WEAK void CheckKeldanAutoReload(CardBattleWork*) {}

// No deal yet: the list is refilled at once and its ring rebuilt.
WEAK u8 BeginKeldanReloadDeal(CardBattleWork* work, Task*) {
    u8 li = u8(work->listIndex);
    CardSlot* slots = work->slots[li];
    if (!slots) return 0;
    s16 left = 0;
    for (s16 i = 0; i < work->slotCounts[li]; i++) {
        CardSlot& slot = slots[i];
        if (slot.cardId == CARD_ID_NONE) continue;  // reserved
        slot.used = 0;
        if (IsCardSlotAvailable(&slot)) left++;
    }
    work->cardsLeft[li] = left;
    work->reloadPending[li] = 0;
    work->cursors[li] = 0;
    gBtlWork->flags &= ~BTL_FLAG_RELOAD_DEAL;
    CreateKeldanCardRing(work, li);
    if (gCardBattleState && gCardBattleState->cardsOpen) OpenKeldanCards(work);
    return 0;
}

// ---- Enemy cards, sleights, gimmick cards, prizes ------------------------------------

WEAK void UseEnemyCard(u16) {}
// Steps through the effects in id order.
WEAK u16 GetNextRandomUcEffect(u16* index) { return u16(1 + (*index)++ % 53); }

WEAK u8 GetStockMoveCount() {
    const CardBattleState* s = gCardBattleState;
    return s && (s->keldanStockActive || s->dorranStockActive) ? s->stockMoveCount : 0;
}

WEAK void CreateGimmickCardTask(TaskPool*, s16, s16, s16, u16) {}
// A placeholder that stays where the boss prize card would be.
static const TaskDesc sTaskDescBossPrizeStandIn = {"task_prize_card_boss", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK void CreateBossPrizeCardTask(TaskPool* pool, const void*) {
    TaskCreate(pool, &sTaskDescBossPrizeStandIn, nullptr);
}

static u8 StandInEnds(void*, Task*) { return 0; }
WEAK extern const TaskDesc gTaskDescPremireChance = {"Premire Chance", nullptr, StandInEnds, nullptr, nullptr, 0};
