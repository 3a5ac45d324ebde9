// Stand-ins for the card battle's parts that are built later: the card
// displays (graphics-free: they move to their ring targets, settle, and end
// when removed or when their play is over), the counters and banners, the
// boss card, the second card side, playing with no break rules, reloads that
// refill at once, enemy cards, sleights, gimmick cards and prizes. Weak, so
// each owner's definition replaces its entry; the owner deletes its section.
#include <cstdint>

#include "btl/btl_work.h"
#include "card/card_battle.h"
#include "card/card_battle_neighbours.h"
#include "card/card_request.h"
#include "engine_math.h"

#define WEAK __attribute__((weak))

static u8 StandInStays(void*, Task*) { return 1; }

// ---- Graphics --------------------------------------------------------------------

WEAK void LoadCardBattleStateGfx(CardBattleState*) {}
WEAK void FreeCardBattleStateGfx(CardBattleState*) {}
WEAK void StepCardBattleStateGfx(CardBattleState*) {}
WEAK void LoadCardSideGfx(CardBattleWork*) {}
WEAK void FreeCardSideGfx(CardBattleWork*) {}
WEAK void DrawStockValue(CardBattleWork*) {}

// ---- Card displays -----------------------------------------------------------------

static void DisplayInit(void* w, const void* arg) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    *d = CardDisplayWork{};
    d->args = *static_cast<const CardDisplayArgs*>(arg);
    const CardSlot* slot = d->args.slot;
    if (slot && d->args.index != 0xFFFF) {
        if (slot->cardId == CARD_ID_RELOAD) d->flags |= CARD_DISP_FLAG_RELOAD_CARD;
        if (const CardDef* def = GetCardDef(u16(slot->cardId)); def && slot->cardId < CARD_ID_RELOAD) {
            d->cardDef = def;
            d->value = def->value;
            d->premium = (slot->cardId & CARD_FLAG_PREMIUM) ? 1 : 0;
        }
    }
    if (gCardBattleState && gCardBattleState->cardsOpen) d->flags |= CARD_DISP_FLAG_OPEN;
    ListNodeInit(&d->node, d->args.pool, d);
    if (d->args.pool) ListPoolAppend(&d->node, d->args.pool);
}

static void LeaveRing(CardDisplayWork* d) {
    if (d->args.pool && (d->node.flags & LIST_NODE_ACTIVE)) ListPoolRemove(&d->node, d->args.pool);
}

// A played card stays until the play is over, then lets the next play in.
static u8 UpdatePlayed(CardDisplayWork* d) {
    LeaveRing(d);
    BtlWork* w = gBtlWork;
    if (!w || !(w->flags & BTL_FLAG_CARD_PLAY_ENDED)) return 1;
    w->flags &= ~(BTL_FLAG_CARD_ACTIVE | BTL_FLAG_PLAYER_CARD_BUSY);
    if (gCardBattleState) gCardBattleState->activeCardCount = 0;
    return 0;
}

static u8 DisplayUpdate(void* w, Task*) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    switch (d->command) {
        case CARD_DISP_COMMAND_REMOVE:
        case CARD_DISP_COMMAND_FLY_OFF:
        case CARD_DISP_COMMAND_SLIDE_OUT: return 0;
        case CARD_DISP_COMMAND_PLAY: return UpdatePlayed(d);
        default: break;
    }
    if (d->flags & CARD_DISP_FLAG_REMOVE) return 0;
    if (d->timer > 0) {
        ApproachValue(&d->ringAngle, d->ringAngleTarget, d->timer);
        d->timer--;
    } else {
        d->ringAngle = d->ringAngleTarget;
    }
    if (d->swingSteps > 0) {
        ApproachValue(&d->swingAngle, d->swingAngleTarget, d->swingSteps);
        d->swingSteps--;
    } else {
        d->swingAngle = d->swingAngleTarget;
    }
    if (d->timer == 0 && d->swingSteps == 0) {
        d->flags |= CARD_DISP_FLAG_SETTLED;
        if (d->ringIndex == 3) return 0;  // turned out of the ring at the back
    } else {
        d->flags &= ~CARD_DISP_FLAG_SETTLED;
    }
    return 1;
}

static void DisplayDestroy(void* w) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    LeaveRing(d);
    ForgetCardDisplay(d);
}

WEAK extern const TaskDesc gTaskDescCardKeldan = {"task_card_keldan", DisplayInit, DisplayUpdate, nullptr,
                                                  DisplayDestroy, sizeof(CardDisplayWork)};
WEAK extern const TaskDesc gTaskDescCardReload = {"task_card_reload", DisplayInit, DisplayUpdate, nullptr,
                                                  DisplayDestroy, sizeof(CardDisplayWork)};
WEAK extern const TaskDesc gTaskDescCardNotHave = {"task_card_not_have", DisplayInit, DisplayUpdate, nullptr,
                                                   DisplayDestroy, sizeof(CardDisplayWork)};

// ---- Counters, banners, the boss card, the second side ---------------------------

// The cards-left counter: up while its shown flag stays set.
struct RevCountStandIn {
    GbaPtr<u8> visible;
};
static void RevCountInit(void* w, const void* arg) {
    static_cast<RevCountStandIn*>(w)->visible = static_cast<u8*>(const_cast<void*>(arg));
}
static u8 RevCountUpdate(void* w, Task*) { return *static_cast<RevCountStandIn*>(w)->visible.get() != 0; }
static const TaskDesc sTaskDescRevCountStandIn = {"task_revcount", RevCountInit, RevCountUpdate, nullptr, nullptr,
                                                  sizeof(RevCountStandIn)};

WEAK Task* CreateREVCOUNTTask(TaskPool* pool, s8*, s16*, u8* visible, u8) {
    *visible = 1;
    return TaskCreate(pool, &sTaskDescRevCountStandIn, visible);
}

WEAK extern const TaskDesc gTaskDescDarkPoint = {"task_dark_point", nullptr, StandInStays, nullptr, nullptr, 0};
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

// ---- Enemy cards and sleights ------------------------------------------------------

WEAK void UseEnemyCard(u16) {}

WEAK u8 GetStockMoveCount() {
    const CardBattleState* s = gCardBattleState;
    return s && (s->keldanStockActive || s->dorranStockActive) ? s->stockMoveCount : 0;
}

