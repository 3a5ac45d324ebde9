// Stand-ins for the card battle's parts that are built later: the card
// displays (graphics-free: they move to their ring targets, settle, go to
// their stock slot, charge the reload card while the use button is held, and
// end when removed or when their play is over), the
// value popup, banners and counters, the stock-value digit, the boss card,
// the second card side, enemy cards, gimmick cards and prizes. Weak, so each
// owner's definition replaces its entry; the owner deletes its section.
#include <cstdint>

#include "btl/btl_work.h"
#include "card/card_battle.h"
#include "card/card_battle_neighbours.h"
#include "card/card_request.h"
#include "engine_math.h"

#define WEAK __attribute__((weak))

static u8 StandInStays(void*, Task*) { return 1; }
static u8 StandInEnds(void*, Task*) { return 0; }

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
        if (slot->cardId == CARD_ID_RELOAD) d->flags |= CARD_DISP_FLAG_RELOAD_CARD | CARD_DISP_FLAG_RELOAD_GAUGE;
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

// A played card stays until the play is over, then lets the next play in; a
// card spent without entering play, or broken, leaves at once.
static u8 UpdatePlayed(CardDisplayWork* d) {
    LeaveRing(d);
    BtlWork* w = gBtlWork;
    CardBattleState* s = gCardBattleState;
    if (!w || !s) return 0;
    if (!(d->flags & CARD_DISP_FLAG_IN_PLAY)) {
        w->flags &= ~BTL_FLAG_PLAYER_CARD_BUSY;
        return 0;
    }
    if (d->flags & CARD_DISP_FLAG_BROKEN) {
        s->keldanStockActive = 0;
        return 0;
    }
    if (!(w->flags & BTL_FLAG_CARD_PLAY_ENDED)) return 1;
    if (s->activeCardCount > 0) s->activeCardCount--;
    s->activeValue = 0;
    if (s->activeCardCount == 0) w->flags &= ~(BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_ACTIVE);
    s->keldanStockActive = 0;
    w->flags &= ~BTL_FLAG_PLAYER_CARD_BUSY;
    return 0;
}

// A stocked card flies to its slot and holds there until it is played.
#define STOCK_SLOT_FRAMES 8
WEAK u8 KeldanStockHold(void* w, Task*) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    if (d->command == CARD_DISP_COMMAND_PLAY) return UpdatePlayed(d);
    return (d->flags & CARD_DISP_FLAG_REMOVE) ? 0 : 1;
}
WEAK u8 KeldanStockMoveToSlot(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    if (d->command == CARD_DISP_COMMAND_PLAY) return UpdatePlayed(d);
    if (d->timer > 0) {
        d->timer--;
        d->flags &= ~CARD_DISP_FLAG_SETTLED;
        return 1;
    }
    d->flags |= CARD_DISP_FLAG_SETTLED;
    SetTaskUpdate(task, KeldanStockHold);
    return 1;
}

// The reload card's gauge fills while the use button is held on it.
#define RELOAD_CHARGE_FRAMES 30
static void ChargeReloadGauge(CardDisplayWork* d) {
    CardBattleState* s = gCardBattleState;
    if (!s || d != sKeldanSelectedCard || (d->flags & CARD_DISP_FLAG_RELOAD_DONE)) return;
    d->spinSpeed = s->keldanReloadCharging ? u8(d->spinSpeed + 1) : 0;
    s->keldanReloadCharging = 0;  // set again each frame the button stays held
    if (d->spinSpeed >= RELOAD_CHARGE_FRAMES) d->flags |= CARD_DISP_FLAG_RELOAD_DONE;
}

static u8 DisplayUpdate(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    switch (d->command) {
        case CARD_DISP_COMMAND_REMOVE:
        case CARD_DISP_COMMAND_FLY_OFF:
        case CARD_DISP_COMMAND_SLIDE_OUT:
        case CARD_DISP_COMMAND_UMBRALS:
        case CARD_DISP_COMMAND_GIMMICK: return 0;
        case CARD_DISP_COMMAND_PLAY: return UpdatePlayed(d);
        case CARD_DISP_COMMAND_STOCK:
            LeaveRing(d);
            d->timer = STOCK_SLOT_FRAMES;
            d->flags |= CARD_DISP_FLAG_STOCKED;
            SetTaskUpdate(task, KeldanStockMoveToSlot);
            return 1;
        default: break;
    }
    if (d->flags & CARD_DISP_FLAG_REMOVE) return 0;
    if (d->flags & CARD_DISP_FLAG_RELOAD_GAUGE) ChargeReloadGauge(d);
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

// ---- Popups, banners, the stock-value digit --------------------------------------

WEAK extern const TaskDesc gTaskDescNumberPlus = {"NumberPlus", nullptr, StandInEnds, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescStockNameKeldan = {"StockNameKeldan", nullptr, StandInEnds, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescRELOAD = {"RELOAD", nullptr, StandInEnds, nullptr, nullptr, 0};
WEAK void ShowKeldanStockValue(CardBattleWork*) {}

// ---- Enemy cards, sleights, gimmick cards, prizes ------------------------------------

WEAK void UseEnemyCard(u16) {}

WEAK void CreateGimmickCardTask(TaskPool*, s16, s16, s16, u16) {}
// A placeholder that stays where the boss prize card would be.
static const TaskDesc sTaskDescBossPrizeStandIn = {"task_prize_card_boss", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK void CreateBossPrizeCardTask(TaskPool* pool, const void*) {
    TaskCreate(pool, &sTaskDescBossPrizeStandIn, nullptr);
}

WEAK extern const TaskDesc gTaskDescPremireChance = {"Premire Chance", nullptr, StandInEnds, nullptr, nullptr, 0};
