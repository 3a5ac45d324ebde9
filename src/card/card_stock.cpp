// The player side's stock: up to three cards put aside and played together
// with the sum of their values. A stock breaks the play in force like a card;
// when its cards form a sleight it is named before it is played. The first
// stocked card of a played stock is lost for the battle. An unplayed stock
// may be given back to the list.
#include "card/card_battle.h"
#include "card/card_display.h"
#include "card/card_hud.h"
#include "card/card_play.h"
#include "card/card_sleight.h"
#include "card/card_stock_value.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "records/battle_work.h"

#define STOCK_PRIORITY_BASE 38
#define STOCK_PLAY_PRIORITY 50
#define STOCK_PRIORITY_STEP 4
#define STOCK_VALUE_SLIDE_STEPS 8
#define STOCK_VALUE_POPUP_MAX 7         // a stocked 8 becomes 9 without a popup
#define CARD_DISP_FLAG_LOST (1u << 31)  // taken out by the value-sum sleight 52
#define STOCK_SLEIGHT_TAKE_CARDS 52

static void Refuse() { m4aSongNumStart(CARD_SOUND_REFUSE); }

// A display without a cardDef counts as no item card; the display pointer itself must not be null.
static bool IsItemCard(const CardDisplayWork* d) { return d->cardDef && (d->cardDef->flags & CARD_DEF_FLAG_ITEM); }

// Caps the count at the array size, so every loop bounded by this stays inside work->stock even if
// stockCount is larger.
static u8 StockSize(const CardBattleWork* work) {
    return work->stockCount < CARD_STOCK_MAX ? work->stockCount : CARD_STOCK_MAX;
}

// The stocked displays as native pointers, for the lookups.
struct StockView {
    // The conversion returns a pointer into this object. A temporary passed straight to a lookup
    // lives until that call ends, but a pointer kept from it afterwards would dangle.
    CardDisplayWork* cards[CARD_STOCK_MAX];
    operator CardDisplayWork* const*() const { return cards; }
};
static StockView StockCards(CardBattleWork* work) {
    // Entries past the stock size stay null.
    StockView v = {};
    for (u8 i = 0; i < StockSize(work); i++) v.cards[i] = work->stock[i];
    return v;
}

// Clears only the stocked mark, in every list that has slots. Used and removed stay as they are,
// so the cards' fate must be decided separately.
void ClearStockedCardSlots(CardBattleWork* work) {
    for (u8 l = 0; l < CARD_LIST_COUNT; l++) {
        CardSlot* slots = work->slots[l];
        if (!slots) continue;
        for (s16 i = 0; i < work->slotCounts[l]; i++) slots[i].stocked = 0;
    }
}

// ---- Stocking --------------------------------------------------------------------

void StockKeldanCard(CardBattleWork* work) {
    // Returns silently when no card is selected, the card is still moving or the stock is full;
    // only a gimmick card gets the refusal sound.
    CardDisplayWork* s = sKeldanSelectedCard;
    CardBattleState* state = gCardBattleState;
    if (!s || !state || !(s->flags & CARD_DISP_FLAG_SETTLED) || work->stockCount >= CARD_STOCK_MAX) return;
    if (s->cardDef && (s->cardDef->flags & CARD_DEF_FLAG_GIMMICK)) {
        Refuse();
        return;
    }
    // The list is read once here, so the count and the ring calls at the end all refer to the list
    // the card came from.
    u8 li = u8(work->listIndex);
    // The stock is about to change, so any earlier name no longer holds and UpdateKeldanStockName
    // must look again.
    work->stockNameChecked = 0;
    state->keldanStockNameShown = 0;
    m4aSongNumStart(CARD_SOUND_STOCK);
    // Without the settled flag a second call for the same card stops at the guard above.
    s->flags &= ~(CARD_DISP_FLAG_SETTLED | CARD_DISP_FLAG_SELECTED);
    s->flags |= CARD_DISP_FLAG_STOCKED;
    s->command = CARD_DISP_COMMAND_STOCK;
    // The index, the priority and the array position all use the count before it is raised. The
    // three cards get priorities 38, 42 and 46.
    s->stockIndex = work->stockCount;
    s->priority = u8(STOCK_PRIORITY_BASE + STOCK_PRIORITY_STEP * work->stockCount);
    work->stock[work->stockCount] = s;
    if (state->keldanStockedCount < CARD_STOCK_MAX) state->keldanStockedCards[state->keldanStockedCount] = s;
    if (CardSlot* slot = s->args.slot) slot->stocked = slot->used = 1;
    // The effect may change the card's value, so it has to run before the value is added to the
    // stock's sum.
    ApplyCardValueEffect(s, gBtlWork->ucEffect, STOCK_VALUE_POPUP_MAX);
    work->stockValue = u8(work->stockValue + s->value);
    work->stockCount++;
    state->keldanStockedCount++;
    if (work->stockValue != 0) {
        ShowKeldanStockValue(work);
        work->xSteps = STOCK_VALUE_SLIDE_STEPS;
    }
    work->cardsLeft[li]--;
    // A friend card is marked removed as soon as it is stocked, whereas an item card is marked
    // only when the stock is played. UnstockKeldanCards takes this mark back.
    if (s->cardDef && (s->cardDef->flags & CARD_DEF_FLAG_FRIEND) && s->args.slot) s->args.slot->removed = 1;
    // Drawn only after the current effect has been applied to this card, so the new draw counts
    // for the next one.
    if (gBtlWork->ucEffect == UC_EFFECT_RANDOM) DrawRandomKeldanUcEffect(work);
    TraceCardRule("stock value", work->stockValue);
    AdvanceKeldanRingAfterPlay(work, li);
    ReloadKeldanIfOnlyReloadCard(work, li, false);
}

// ---- Playing the stock -----------------------------------------------------------

// Effect 48: the stock loses the value it broke, first card first.
static void LowerStockBy(CardBattleWork* work, s16 a) {
    if (work->stockValue == 0 || work->stockCount == 0) return;
    s32 left = a;
    for (u8 i = 0; i < StockSize(work) && left > 0; i++) {
        CardDisplayWork* d = work->stock[i];
        if (!d) continue;
        s32 old = d->value;
        d->value = u8(old - left < 0 ? 0 : old - left);
        left -= old;
    }
}

// Must run while activeValue still holds the value of the play being broken, hence before
// EnterStock overwrites it. The opponent's effect is counted down only when it was applied.
void ApplyJestgiantToKeldanStock(CardBattleWork* work) {
    if (!gCardBattleState || !IsHumOrVsBattle() || OpponentUcEffect() != UC_EFFECT_VALUE_BREAK) return;
    LowerStockBy(work, gCardBattleState->activeValue);
    CountDownOpponentUcEffect();
}

// Makes the stocked cards the active play. The value is summed afresh from the cards instead of
// taken from stockValue, so a reduction by LowerStockBy counts. It reads work->stock, so the
// caller may empty that only afterwards.
static void EnterStock(CardBattleWork* work, u32 flags) {
    CardBattleState* s = gCardBattleState;
    s16 sum = 0;
    for (u8 i = 0; i < StockSize(work); i++) {
        CardDisplayWork* d = work->stock[i];
        if (!d) continue;
        s->activeCards[i] = d;
        d->flags |= flags;
        sum = s16(sum + d->value);
        if (IsItemCard(d) && d->args.slot) d->args.slot->removed = 1;
    }
    s->activeCardCount = StockSize(work);
    s->activeValue = sum;
    gBtlWork->keldanOwnsPlay = 1;
    s->keldanStockActive = 1;
}

void TryKeldanStockBreak(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    s16 v = work->stockValue, a = s->activeValue;
    // A stock worth 0 passes this test against any value, while a lower stock above 0 fails. On
    // failure the play in force is untouched, yet UseKeldanStock still goes on to use up the
    // stock.
    if ((v != 0 && v < a) || IsPlayProtectedFromKeldan()) return;  // spent
    // EnterStock overwrites activeCards, so the broken cards are copied first for the sleight 52
    // check at the end.
    CardDisplayWork* before[6];
    u8 beforeCount = s->activeCardCount < 6 ? s->activeCardCount : 6;
    for (u8 i = 0; i < beforeCount; i++) before[i] = s->activeCards[i];
    for (u8 i = 0; i < beforeCount; i++)
        if (before[i]) before[i]->flags |= CARD_DISP_FLAG_BROKEN;
    w->flags |= BTL_FLAG_CARD_BREAK;
    // On a tie neither side stays in play: the active flags are cleared and EnterStock is not
    // called, so the stock never becomes the active play.
    if (v == a) {
        w->breakDifference = 0;
        ApplyJestgiantToKeldanStock(work);
        m4aSongNumStart(CARD_SOUND_TIE);
        w->flags &= ~(BTL_FLAG_CARD_ACTIVE | BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_PLAY_START);
        s->keldanStockActive = 0;
        w->keldanOwnsPlay = 1;
        TraceCardRule("stock tie", 0);
        return;
    }
    // The margin is capped at CARD_VALUE_MAX. A stock of 12 against 7 gives 5; a stock of 0
    // against 5 also gives 5, because the zero case uses the broken value itself.
    w->breakDifference = s8(v > 0 ? (v - a < CARD_VALUE_MAX ? v - a : CARD_VALUE_MAX)
                                  : (a < CARD_VALUE_MAX ? a : CARD_VALUE_MAX));
    AddKeldanBreakDarkPoints();
    w->flags &= ~BTL_FLAG_CARD_PLAY_ENDED;
    w->flags |= BTL_FLAG_PLAYER_CARD_BUSY | BTL_FLAG_CARD_PLAY_START | BTL_FLAG_CARD_ACTIVE;
    // The order matters: the cards are lowered by the old activeValue, then EnterStock replaces it
    // with their new sum.
    ApplyJestgiantToKeldanStock(work);
    EnterStock(work, CARD_DISP_FLAG_IN_PLAY);
    m4aSongNumStart(CARD_SOUND_BREAK);
    TraceCardRule("stock break", w->breakDifference);
    if (IsHumOrVsBattle()) TakeCardsBrokenBySleight52(work, before, beforeCount, LINK_SIDE_SELF);
}

// Looks the sleight up from work->stock, so it must be called before UseKeldanStock empties the
// stock. In a versus battle the lookup also needs the side.
void TakeCardsBrokenBySleight52(CardBattleWork* work, CardDisplayWork* const* before, u8 beforeCount, s32 linkSide) {
    StockKeys keys;
    for (s32& k : keys.keys) k = -1;
    u8 flag = 1;
    bool vs = gBtlWork->flags & BTL_FLAG_VS_BATTLE;
    u16 sleight = vs ? LookupLinkStockName(StockCards(work), StockSize(work), work->stockValue, &keys, &flag, linkSide)
                     : LookupStockName(StockCards(work), StockSize(work), work->stockValue, &keys, &flag);
    if (sleight != STOCK_SLEIGHT_TAKE_CARDS) return;
    for (u8 i = 0; i < beforeCount; i++) {
        CardDisplayWork* d = before[i];
        // Cards without a slot, or whose slot is not marked used, are passed over.
        if (!d || !d->args.slot || !d->args.slot->used) continue;
        d->args.slot->removed = 1;
        d->flags |= CARD_DISP_FLAG_LOST;
    }
    TraceCardRule("stock takes the broken cards", beforeCount);
}

// Plays the whole stock, either into an empty field or against the opponent's play. Nothing is
// used up while a card is still moving or while the player's own play is in force. Past those
// checks the stock is spent, whether it wins, ties or fails.
void UseKeldanStock(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    u8 n = StockSize(work);
    if (!s || n == 0 || !AreCardsSettled(StockCards(work), n)) return;
    s->keldanStockNameShown = 0;
    work->stockNameChecked = 0;
    if (w->flags & BTL_FLAG_CARD_ACTIVE) {
        if (w->keldanOwnsPlay == 1) return;
        TryKeldanStockBreak(work);
        w->flags |= BTL_FLAG_PLAYER_CARD_BUSY;
    } else {
        // With nothing to break there is no comparison, and the cards enter flagged as unopposed.
        EnterStock(work, CARD_DISP_FLAG_IN_PLAY | CARD_DISP_FLAG_UNOPPOSED);
        for (u8 i = 0; i < n; i++)
            if (CardDisplayWork* d = work->stock[i]) d->priority = u8(STOCK_PLAY_PRIORITY + STOCK_PRIORITY_STEP * i);
        w->flags |= BTL_FLAG_PLAYER_CARD_BUSY | BTL_FLAG_CARD_PLAY_START | BTL_FLAG_CARD_ACTIVE;
        TraceCardRule("stock play value", s->activeValue);
    }
    // The first stocked card is lost for the battle (an attack or magic card
    // stays under effect 15); item cards always go.
    for (u8 i = 0; i < n; i++) {
        CardDisplayWork* d = work->stock[i];
        CardSlot* slot = d ? d->args.slot.get() : nullptr;
        if (!slot) continue;
        slot->stocked = 0;
        // Effect 15 can spare only the first card. For a stock of attack, item, attack without
        // that effect, the first two slots are removed and the third merely loses its stocked
        // mark.
        bool keep = i == 0 && !IsItemCard(d) && w->ucEffect == UC_EFFECT_KEEP_FIRST_STOCKED;
        if ((i == 0 && !keep) || IsItemCard(d)) slot->removed = 1;
    }
    // Has to follow the removals above. If they leave no attack card in the main list, the first
    // stocked card from that list is given back, whatever its kind, even if it was an item card.
    if (CountRemainingAttackCards(work, CARD_LIST_MAIN) == 0)
        for (u8 i = 0; i < n; i++) {
            CardDisplayWork* d = work->stock[i];
            if (!d || !d->args.slot || d->args.listIndex != CARD_LIST_MAIN) continue;
            d->args.slot->removed = 0;
            break;
        }
    // The displays move on to playedCards before the stock entries are cleared, so they can still
    // be reached after the stock is empty.
    for (u8 i = 0; i < n; i++) {
        CardDisplayWork* d = work->stock[i];
        work->playedCards[i] = d;
        if (d) d->command = CARD_DISP_COMMAND_PLAY;
        work->stock[i] = nullptr;
    }
    // Comes after the loop that reads ucEffect, so the keep rule sees the effect under which the
    // stock was played.
    TickKeldanUcEffectOnCardUse();
    work->stockCount = 0;
    s->keldanStockedCount = 0;
    work->stockValue = 0;
    s->stockUseScratch = 0;
    ClearStockedCardSlots(work);
    work->stockNameChecked = 0;
}

// ---- Naming the stock ------------------------------------------------------------

static void NameStock(CardBattleWork* work, u16 sleight) {
    CardBattleState* s = gCardBattleState;
    s->keldanStockName = sleight;
    for (u8 i = 0; i < StockSize(work); i++)
        if (CardDisplayWork* d = work->stock[i]) d->flags |= CARD_DISP_FLAG_STOCK_NAMED;
    if (!s->keldanStockNameShown) {
        if (!TaskCreate(&work->tasks, &gTaskDescStockNameKeldan, nullptr))
            PortLog("card: could not create the sleight name");
        s->keldanStockNameShown = 1;
    }
    TraceCardRule("stock name", sleight);
}

// Does its lookup once per stock: stockNameChecked blocks further calls until stocking, playing or
// unstocking clears it. While cards are still moving it returns without setting the mark, so a
// later call tries again.
void UpdateKeldanStockName(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    if (!s || work->stockNameChecked) return;
    u8 n = StockSize(work);
    if (!AreCardsSettled(StockCards(work), n)) return;
    StockKeys keys;
    for (s32& k : keys.keys) k = -1;
    u8 flag = 1;
    u16 r = (gBtlWork->flags & BTL_FLAG_VS_BATTLE)
                ? LookupLinkStockName(StockCards(work), n, work->stockValue, &keys, &flag, LINK_SIDE_SELF)
                : LookupStockName(StockCards(work), n, work->stockValue, &keys, &flag);
    // Leaves stockNameChecked clear, so the next call runs the lookup again.
    if (r == STOCK_DARK_MODE) return;
    s->keldanStockName = r;
    if (r <= STOCK_LAST_SLEIGHT) {
        NameStock(work, r);
    } else if (n == 3) {
        // The pair lookup wants plain catalog numbers, so they replace whatever the first lookup
        // left in the keys. Numbers 12, 7, 7 contain a neighbouring pair, but 7, 12, 7 do not. A
        // card without a definition counts as 0.
        for (u8 i = 0; i < 3; i++) {
            const CardDisplayWork* d = work->stock[i];
            keys.keys[i] = d && d->cardDef ? d->cardDef->catalogNumber : 0;
        }
        u8 out = 0;
        u16 pair = LookupStockPairName(&keys, &out, 3);
        if (IsPairStockName(pair)) {
            NameStock(work, pair);
        } else {
            // Three cards without any sleight lose the mark they may carry from an earlier name,
            // and a later name may be shown again.
            for (u8 i = 0; i < n; i++)
                if (CardDisplayWork* d = work->stock[i]) d->flags &= ~CARD_DISP_FLAG_STOCK_NAMED;
            s->keldanStockNameShown = 0;
        }
    }
    work->stockNameChecked = 1;
}

// ---- Giving the stock back -------------------------------------------------------

static Task* FindDisplayTask(CardBattleWork* work, const CardDisplayWork* d) {
    for (Task* t = static_cast<Task*>(ListPoolFirst(&work->tasks.head)); t;
         t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->work.get() == d) return t;
    return nullptr;
}

// Every stocked card has reached its stock slot (or is on its way there).
static bool StockIsResting(CardBattleWork* work) {
    // An empty entry or a card without a task counts as not resting. After a true result the
    // caller may therefore use every stocked display without a null check.
    for (u8 i = 0; i < StockSize(work); i++) {
        Task* t = work->stock[i] ? FindDisplayTask(work, work->stock[i]) : nullptr;
        if (!t) return false;
        TaskUpdateFunc update = t->update.get();
        if (update != KeldanStockMoveToSlot && update != KeldanStockHold) return false;
    }
    return true;
}

static bool UnstockRefused(CardBattleWork* work) {
    s32 e = gBtlWork->ucEffect;
    return work->stockCount > CARD_STOCK_MAX || work->listIndex == CARD_LIST_ENEMY ||
           (gGameState.flags & GAME_FLAG_DORRAN) || gCardBattleState->keldanStockActive || e == UC_EFFECT_VALUE_UP ||
           e == UC_EFFECT_VALUE_DOWN || e == UC_EFFECT_RANDOM;
}

// Undoes StockKeldanCard for all cards at once and rebuilds the ring. A refusal changes nothing
// but plays the sound; an empty stock is ignored silently.
void UnstockKeldanCards(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    if (!s || work->stockCount == 0) return;
    if (UnstockRefused(work) || !StockIsResting(work)) {
        Refuse();
        return;
    }
    const CardDisplayWork* sel = sKeldanSelectedCard;
    // Read before the stock entries are cleared. The cursor stays on the selected card, or goes to
    // the first stocked card when nothing is selected or its index is 0xFFFF.
    work->cursors[CARD_LIST_MAIN] = sel && sel->args.index != 0xFFFF ? s16(sel->args.index)
                                                                     : s16(work->stock[0]->args.index);
    u8 n = StockSize(work);
    for (u8 i = 0; i < n; i++) {
        CardDisplayWork* d = work->stock[i];
        // The slot must be free again before the ring is rebuilt below. Only friend cards need
        // removed cleared, since stocking set it for them alone.
        if (CardSlot* slot = d->args.slot) {
            slot->stocked = slot->used = 0;
            if (d->cardDef && (d->cardDef->flags & CARD_DEF_FLAG_FRIEND)) slot->removed = 0;
        }
        if (Task* t = FindDisplayTask(work, d)) TaskDestroy(&work->tasks, t);
        work->stock[i] = nullptr;
        s->keldanStockedCards[i] = nullptr;
    }
    work->cardsLeft[CARD_LIST_MAIN] = s16(work->cardsLeft[CARD_LIST_MAIN] + n);
    work->stockCount = 0;
    work->stockValue = 0;
    work->xSteps = 0;
    work->stockNameChecked = 0;
    s->keldanStockedCount = 0;
    s->keldanStockNameShown = 0;
    // The old displays get the remove command and the tasks are run at once, before the new ring
    // is created, so the command reaches none of the new displays.
    for (auto* d = static_cast<CardDisplayWork*>(ListPoolFirst(&work->cardDisplays[CARD_LIST_MAIN])); d;
         d = static_cast<CardDisplayWork*>(ListPoolNext(&d->node)))
        d->command = CARD_DISP_COMMAND_REMOVE;
    TaskPoolUpdate(&work->tasks);
    CreateKeldanCardRing(work, CARD_LIST_MAIN);
    // The counter is created only if it is not already shown, which avoids a second one.
    if (!work->revCountShown[CARD_LIST_MAIN])
        CreateREVCOUNTTask(&work->tasks, &work->listIndex, &work->cardsLeft[CARD_LIST_MAIN],
                           &work->revCountShown[CARD_LIST_MAIN], CARD_SIDE_KELDAN);
    m4aSongNumStart(CARD_SOUND_RELOAD);
    TraceCardRule("unstock", n);
}
