// The second side's plays: a card or its stock enters play or tries to break
// the play in force, enemy cards grant their effects, and the effects in
// force count down. The player's effect in force (gBtlWork) protects its own
// play; the second side's own effect is gDorranBtlWork's.
#include "card/card_battle.h"
#include "card/card_battle_dorran.h"
#include "card/card_hud.h"
#include "card/card_play.h"
#include "card/card_sleight.h"
#include "card/card_stock_value.h"
#include "lib/m4a.h"
#include "records/battle_work.h"

#define SOUND_TIE 204
#define SOUND_BREAK 531
#define PLAY_PRIORITY 50
// These names repeat enumerators of card_play.h, so the macros must stay below the includes:
// placed above, they would turn the enum's own lines into numbers. From here on each name is the
// plain number and has to agree with the enum.
#define UC_EFFECT_VALUE_UP 1
#define UC_EFFECT_GUARD_ATTACK 2
#define UC_EFFECT_STOCK_KEEPS_FIRST 15
#define UC_EFFECT_GUARD_CURE 20
#define UC_EFFECT_VALUE_DOWN 21
#define UC_EFFECT_NO_RELOAD_COUNT 25
#define UC_EFFECT_RELOAD_COUNT_DOWN 10
#define UC_EFFECT_GUARD_ITEMS 29
#define UC_EFFECT_RANDOM 37
#define UC_EFFECT_RELOAD_AT_ONCE 40
#define UC_EFFECT_DISPEL 41
#define UC_EFFECT_MIMIC 45
#define UC_EFFECT_RELOADS_AT_TWO 47
#define UC_EFFECT_LOWER_BREAKER 48
#define UC_EFFECT_COUNT_ON_PLAY 50
#define MOVE_CURE_1 22
#define BREAK_DIFFERENCE_MAX 9

static BtlWork* Own() { return gDorranBtlWork; }
// 0 stands for no effect and is also the answer when there is no second side.
static s32 OwnEffect() { return gDorranBtlWork ? gDorranBtlWork->ucEffect : 0; }
static s32 PlayerEffect() { return gBtlWork->ucEffect; }

// ---- Effects ----------------------------------------------------------------------

void ApplyDorranUcEffect(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    BtlWork* own = Own();
    BtlWork* player = gBtlWork;
    if (!s || !own) return;
    // A dispel of the player's in force swallows the new effect, in the stored state too.
    if (player->ucEffect == UC_EFFECT_DISPEL) {
        own->ucEffect = 0;
        s->dorranUcEffect = 0;
    } else {
        own->ucEffect = s->dorranUcEffect;
        if (s->dorranUcEffect == UC_EFFECT_DISPEL) {
            // A player in the middle of a doubled sleight loses the rest of the sequence. The test
            // needs the player's effect, so it comes before the clearing below.
            if (player->ucEffect == UC_EFFECT_RELOADS_AT_TWO && (player->flags & BTL_FLAG_PLAYER_CARD_ACTION))
                player->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
            s->keldanUcEffect = 0;
            // Dispel uses itself up: neither side has an effect in force or a count left.
            own->ucEffect = player->ucEffect = 0;
            own->ucEffectCount = player->ucEffectCount = 0;
        }
    }
    if (s->dorranUcEffect == UC_EFFECT_MIMIC) {
        if (player->ucEffect) {
            own->ucEffect = player->ucEffect;
            // The stored id follows the copied effect, so the state no longer says mimic.
            s->dorranUcEffect = s->keldanUcEffect;
        } else {
            s->dorranUcEffect = 0;
        }
    }
    if (own->ucEffect == UC_EFFECT_RELOADS_AT_TWO) work->reloadCounts[0] = work->reloadCounts[1] = 2;
}

// Copies the stored id without the dispel and mimic rules, and does nothing if either side of the
// copy is absent.
void SyncDorranUcEffect() {
    if (gCardBattleState && gDorranBtlWork) gDorranBtlWork->ucEffect = gCardBattleState->dorranUcEffect;
}

void TickDorranUcEffectOnReload() {
    if (BtlWork* own = Own())
        if (UcEffectCountsDownOnReload(own->ucEffect)) CountDownUcEffect(own);
}

void TickDorranUcEffectOnCardUse() {
    if (BtlWork* own = Own())
        if (own->ucEffect == UC_EFFECT_COUNT_ON_PLAY) CountDownUcEffect(own);
}

// Adds one to the list's reload count, up to 2 and only for lists up to the magic list. Effect 25
// leaves the count as it was. Effect 10 takes 2 off after the increase and stops at 0, so a count
// of 1 goes to 2 and then to 0.
void ApplyDorranReloadCountRule(CardBattleWork* work) {
    u8 li = u8(work->listIndex);
    s32 e = OwnEffect();
    if (e != UC_EFFECT_NO_RELOAD_COUNT && li <= CARD_LIST_MAGIC && work->reloadCounts[li] < 2) work->reloadCounts[li]++;
    if (e == UC_EFFECT_RELOAD_COUNT_DOWN)
        work->reloadCounts[li] = s16(work->reloadCounts[li] - 2 < 0 ? 0 : work->reloadCounts[li] - 2);
}

// A new random effect for the second side when its effect 37 is in force.
static void DrawRandomEffect(CardBattleWork* work) {
    // OwnEffect gives 0 without a second side, so passing this test also proves that
    // gDorranBtlWork can be read below.
    if (OwnEffect() != UC_EFFECT_RANDOM || !gCardBattleState) return;
    gCardBattleState->dorranUcEffect = GetRandomUcEffect();
    ApplyDorranUcEffect(work);
    // Looked up for the effect that came out of ApplyDorranUcEffect, which may differ from the one
    // drawn, for example after a drawn dispel.
    gDorranBtlWork->ucEffectCount = GetUcEffectStartCount(gDorranBtlWork->ucEffect);
}

// The side's value rule: effect 21 lowers, effect 1 raises (up to 9) with a
// popup, shown for a card of 8 or less unless `alwaysPopup`.
static void ApplyValueRule(CardDisplayWork* card, bool alwaysPopup) {
    // Must run before the value is compared, summed or copied to activeValue. Lowering stops at 0;
    // raising takes 5 to 6, and both 8 and 9 to 9. The card is marked modified even if the value
    // could not move.
    s32 e = OwnEffect();
    if (e == UC_EFFECT_VALUE_DOWN) {
        if (card->value > 0) card->value--;
        card->valueModified = 1;
    } else if (e == UC_EFFECT_VALUE_UP) {
        if ((alwaysPopup || card->value <= 8) && gCardBattleState)
            TaskCreate(&gCardBattleState->tasks, &gTaskDescNumberPlus, &card->cardDef);
        card->value = card->value >= 8 ? 9 : u8(card->value + 1);
        card->valueModified = 1;
    }
}

// ---- Cards in play ----------------------------------------------------------------

static bool CardIs(const CardDisplayWork* c, bool (*test)(const CardDef*)) {
    // Lets the tests below take a definition that is never null: a missing card or a card without
    // a definition simply fails.
    return c && c->cardDef && test(c->cardDef);
}
// Goes by category, where IsItem goes by a flag, so the two are not interchangeable. Friend cards
// have to be shut out by their own flag.
static bool IsPlainItem(const CardDef* def) {
    return def->category == CARD_CATEGORY_ITEM && !(def->flags & CARD_DEF_FLAG_FRIEND);
}
static bool IsFirstCure(const CardDef* def) { return def->move == MOVE_CURE_1; }
static bool IsItem(const CardDef* def) { return def->flags & CARD_DEF_FLAG_ITEM; }

static bool InPlayHas(bool (*test)(const CardDef*)) {
    const CardBattleState* s = gCardBattleState;
    for (u8 i = 0; i < s->activeCardCount && i < 6; i++)
        if (CardIs(s->activeCards[i], test)) return true;
    return false;
}

// The player's effect in force that keeps its play from being broken.
static bool PlayerPlayProtected() {
    // Needs gCardBattleState to be set, which the callers check first.
    const CardBattleState* s = gCardBattleState;
    switch (PlayerEffect()) {
        case UC_EFFECT_GUARD_ATTACK: {
            const CardDisplayWork* first = s->activeCards[0];
            // Covers a single attack card only: the first card decides, and a player's stock in
            // play gets no cover.
            return first && first->cardDef && first->cardDef->category == CARD_CATEGORY_ATTACK && !s->keldanStockActive;
        }
        case UC_EFFECT_GUARD_ITEMS: return InPlayHas(IsPlainItem);
        case UC_EFFECT_GUARD_CURE: return InPlayHas(IsFirstCure);
        default: return false;
    }
}

// Has to run while activeCards still holds the player's cards, before the second side's card or
// stock replaces them.
static void BreakCardsInPlay() {
    CardBattleState* s = gCardBattleState;
    for (u8 i = 0; i < s->activeCardCount && i < 6; i++)
        if (CardDisplayWork* c = s->activeCards[i]) c->flags |= CARD_DISP_FLAG_BROKEN;
    gBtlWork->flags |= BTL_FLAG_CARD_BREAK;
}

// The second side's breaks count against the player: 0 or negative, at most 9.
static s8 BreakDifference(s32 v, s32 a) {
    // The lower bound is enough, since a breaker either beats `a` or is a 0. A 7 against 5 gives
    // -2, a 0 against 8 gives -8, and a stock of 15 against 3 gives -12, cut to -9.
    s32 d = v > 0 ? a - v : -a;
    return s8(d < -BREAK_DIFFERENCE_MAX ? -BREAK_DIFFERENCE_MAX : d);
}

static void LowerByPlayerBreaker(CardDisplayWork* card, s32 a) {
    // The player's effect 48 weakens whatever breaks its play: a 7 that broke a 5 goes on as a 2.
    // A use is spent even on a card worth 0.
    if (PlayerEffect() != UC_EFFECT_LOWER_BREAKER) return;
    if (card->value != 0) card->value = u8(card->value - a < 0 ? 0 : card->value - a);
    CountDownUcEffect(gBtlWork);
}

void TryDorranCardBreak(CardBattleWork*) {
    CardDisplayWork* p = sDorranSelectedCard;
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    if (!p || !s) return;
    ApplyValueRule(p, false);
    // Taken after the side's own value rule and before the player's effect 48, so that effect
    // weakens the winner without changing who wins.
    s32 v = p->value, a = s->activeValue;
    if ((v != 0 && v < a) || PlayerPlayProtected()) return;  // spent without entering play
    BreakCardsInPlay();
    if (v == a) {
        LowerByPlayerBreaker(p, a);
        w->breakDifference = 0;
        // After a tie no play counts as active, and the next card of either side enters unopposed.
        w->flags &= ~(BTL_FLAG_CARD_ACTIVE | BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_PLAY_START);
        m4aSongNumStart(SOUND_TIE);
    } else {
        // Set before AddBreakDarkPoints below, which reads it from gBtlWork.
        w->breakDifference = BreakDifference(v, a);
        m4aSongNumStart(SOUND_BREAK);
        w->flags &= ~BTL_FLAG_CARD_PLAY_ENDED;
        w->flags |= BTL_FLAG_CARD_ACTIVE | BTL_FLAG_CARD_PLAY_START;
        p->flags |= CARD_DISP_FLAG_IN_PLAY;
        LowerByPlayerBreaker(p, a);
    }
    w->keldanOwnsPlay = 0;
    s->activeCards[0] = p;
    s->activeCardCount = 1;
    // Copied last, so the play in force has the value left after LowerByPlayerBreaker.
    s->activeValue = p->value;
    // The difference is negative here, so in the story that keeps dark points the player loses
    // some: 20 with -2 becomes 18. A tie changes nothing.
    if (v != a) AddBreakDarkPoints();  // the second side never makes dark mode ready
}

// Item cards in play, friend cards and premium cards leave the list for the
// battle; the last premium attack card stays.
static void RemoveSpentCard(CardBattleWork* work, CardDisplayWork* p) {
    CardSlot* slot = p->args.slot;
    if (!slot || !p->cardDef) return;
    const CardDef* def = p->cardDef;
    // IN_PLAY is missing on an item that was spent or tied, so that item stays in the list.
    if ((IsItem(def) && (p->flags & CARD_DISP_FLAG_IN_PLAY)) || (def->flags & CARD_DEF_FLAG_FRIEND)) slot->removed = 1;
    if (p->premium) {
        slot->removed = 1;
        // Counts with this slot already marked removed; 0 means it was the last attack card, and
        // it is put back.
        if (CountRemainingAttackCards(work, CARD_LIST_MAIN) == 0) slot->removed = 0;
    }
}

// After a play or a stock: the next card is shown; under effect 40 a list
// with only its reload card left reloads at once. The spent card keeps
// SELECTED so that it carries out its command instead of narrowing away.
static void ShowNextAfter(CardBattleWork* work, u8 li, CardDisplayWork* spent) {
    CardDisplayWork* next = ShowNextDorranCard(work, li, s16(spent->args.index));
    // cardsLeft was lowered by the caller, so 1 means that the card now shown is the last of its
    // list.
    if (OwnEffect() == UC_EFFECT_RELOAD_AT_ONCE && work->cardsLeft[li] == 1 && next &&
        (next->flags & CARD_DISP_FLAG_RELOAD_CARD))
        ReloadDorranListNow(work, li);
}

void UseDorranCard(CardBattleWork* work) {
    CardDisplayWork* p = sDorranSelectedCard;
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    if (!p || !s) return;
    u8 li = u8(work->listIndex);
    if (w->flags & BTL_FLAG_CARD_ACTIVE) {
        if (!w->keldanOwnsPlay) {
            // The side's own play is still in force: the card is not spent, and its command is
            // cleared so that it stays as it was.
            p->command = CARD_DISP_COMMAND_NONE;
            return;
        }
        // The break may fail, but the steps below use the card up either way.
        TryDorranCardBreak(work);
        w->flags |= BTL_FLAG_OPPONENT_CARD_BUSY;
    } else {
        s->activeCards[0] = p;
        // The value rule comes before activeValue is copied. `true` asks for the popup even on a 9
        // that cannot rise.
        ApplyValueRule(p, true);
        s->activeValue = s16(p->value > 9 ? 9 : p->value);
        s->activeCardCount = 1;
        p->flags |= CARD_DISP_FLAG_IN_PLAY;
        w->keldanOwnsPlay = 0;
        w->flags |= BTL_FLAG_OPPONENT_CARD_BUSY | BTL_FLAG_CARD_PLAY_START | BTL_FLAG_CARD_ACTIVE;
    }
    work->cardsLeft[li]--;
    // Depends on IN_PLAY, which the branches above set.
    RemoveSpentCard(work, p);
    work->playedCards[0] = p;
    p->priority = PLAY_PRIORITY;
    p->command = CARD_DISP_COMMAND_PLAY;
    if (p->args.slot) p->args.slot->used = 1;
    p->flags &= ~CARD_DISP_FLAG_SETTLED;
    // Drawn before the count-down, so a new effect 50 already loses one use to this play.
    DrawRandomEffect(work);
    TickDorranUcEffectOnCardUse();
    ShowNextAfter(work, li, p);
}

void UseDorranUmbralsCard(CardBattleWork* work) {
    CardDisplayWork* e = sDorranSelectedCard;
    CardBattleState* s = gCardBattleState;
    if (!e || (e->flags & CARD_DISP_FLAG_NO_CARD) || !s || !e->cardDef) return;
    u8 li = u8(work->listIndex);
    // Has to look at the old id before the next line overwrites it.
    if (s->dorranUcEffect) s->dorranUcEffectReplaced = 1;
    // An enemy card's move field is its effect id.
    s->dorranUcEffect = u16(e->cardDef->move);
    ApplyDorranUcEffect(work);
    // Enemy cards are gone for the battle once used, whatever their flags say.
    if (CardSlot* slot = e->args.slot) slot->removed = slot->used = 1;
    e->priority = PLAY_PRIORITY;
    e->command = CARD_DISP_COMMAND_UMBRALS;
    e->flags &= ~CARD_DISP_FLAG_SETTLED;
    if (work->stockValue > 1) {
        ShowDorranStockValue(work);
        work->xSteps = 8;
    }
    work->cardsLeft[li]--;
    if (CardDisplayWork* next = ShowNextDorranCard(work, li, s16(e->args.index))) {
        // The next card is put in place at once, visible, settled and selected.
        next->timer = 0;
        next->flags |= CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_SETTLED | CARD_DISP_FLAG_SELECTED;
    } else {
        CreateDorranCardDisplay(work, li);  // the list has nothing left: the no-card display
    }
}

// ---- The stock --------------------------------------------------------------------

void StockDorranCard(CardBattleWork* work) {
    CardDisplayWork* c = sDorranSelectedCard;
    CardBattleState* s = gCardBattleState;
    // A card still moving or the no-card display cannot be stocked, nor can a card once the stock
    // is full.
    if (!c || !s || !(c->flags & CARD_DISP_FLAG_SETTLED) || (c->flags & CARD_DISP_FLAG_NO_CARD)) return;
    if (work->stockCount >= CARD_STOCK_MAX) return;
    u8 li = u8(work->listIndex);
    work->stockNameChecked = 0;
    s->dorranStockNameShown = 0;
    c->flags &= ~CARD_DISP_FLAG_SETTLED;
    c->flags |= CARD_DISP_FLAG_STOCKED;
    c->command = CARD_DISP_COMMAND_STOCK;
    // The old count is the card's place in the stock; it is raised only after the place, priority
    // and array entries have been written.
    c->stockIndex = work->stockCount;
    // Later cards get lower numbers: 62, 58, 54.
    c->priority = u8(62 - 4 * work->stockCount);
    work->stock[work->stockCount] = c;
    if (s->dorranStockedCount < CARD_STOCK_MAX) s->dorranStockedCards[s->dorranStockedCount] = c;
    if (CardSlot* slot = c->args.slot) slot->stocked = slot->used = 1;
    // Runs before the sum, so the stock is worth the changed values: a 4 and a 5 under effect 1
    // add up to 5 + 6 = 11.
    ApplyValueRule(c, true);
    work->stockValue = u8(work->stockValue + c->value);
    work->stockCount++;
    s->dorranStockedCount++;
    if (work->stockValue != 0) {
        ShowDorranStockValue(work);
        work->xSteps = 8;
    }
    work->cardsLeft[li]--;
    // A friend card is lost for the battle as soon as it is stocked, even if the stock is not
    // played.
    if (c->cardDef && (c->cardDef->flags & CARD_DEF_FLAG_FRIEND) && c->args.slot) c->args.slot->removed = 1;
    DrawRandomEffect(work);
    // Comes after cardsLeft was lowered, because the effect 40 reload tests that count.
    ShowNextAfter(work, li, c);
}

// Goes through all lists, not only the current one, since the stocked cards may come from
// different lists. Lists without slots are skipped.
static void ClearStockedSlots(CardBattleWork* work) {
    for (u8 l = 0; l < CARD_LIST_COUNT; l++)
        for (s16 i = 0; work->slots[l] && i < work->slotCounts[l]; i++) work->slots[l][i].stocked = 0;
}

// Effect 48 of the player: each stocked card in turn absorbs what is left of a.
static void LowerStock(CardBattleWork* work, s32 a) {
    if (PlayerEffect() != UC_EFFECT_LOWER_BREAKER) return;
    // A use is spent before the stock is looked at, so even a stock worth 0 costs the player one.
    CountDownUcEffect(gBtlWork);
    if (work->stockValue == 0 || work->stockCount == 0) return;
    for (u8 i = 0; i < work->stockCount && a > 0; i++) {
        CardDisplayWork* c = work->stock[i];
        if (!c) continue;
        s32 old = c->value;
        // With a = 10 and cards 4, 3, 8 the first two drop to 0 and leave 3, which takes the last
        // to 5. `a` goes down by the old value, and the loop ends once it is no longer above 0.
        c->value = u8(old - a < 0 ? 0 : old - a);
        a -= old;
    }
}

// Adds the cards up anew because LowerStock changes their values but not stockValue.
static s32 StockSum(CardBattleWork* work) {
    s32 sum = 0;
    for (u8 i = 0; i < work->stockCount; i++)
        if (const CardDisplayWork* c = work->stock[i]) sum += c->value;
    return sum;
}

// Replaces the play in force with the whole stock. An empty place is copied as null, so readers of
// activeCards have to test each entry. The caller sets activeValue and the battle flags.
static void StockEntersPlay(CardBattleWork* work, bool unopposed) {
    CardBattleState* s = gCardBattleState;
    s->activeCardCount = work->stockCount;
    for (u8 i = 0; i < work->stockCount; i++) {
        CardDisplayWork* c = work->stock[i];
        s->activeCards[i] = c;
        if (!c) continue;
        c->flags |= CARD_DISP_FLAG_IN_PLAY;
        if (unopposed) {
            // An unopposed stock spreads its cards over priorities 50, 54 and 58; after a break
            // they keep those they had.
            c->priority = u8(PLAY_PRIORITY + 4 * i);
            c->flags |= CARD_DISP_FLAG_UNOPPOSED;
        }
        if (CardIs(c, IsItem) && c->args.slot) c->args.slot->removed = 1;
    }
    gBtlWork->keldanOwnsPlay = 0;
    s->dorranStockActive = 1;
}

void TryDorranStockBreak(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    s32 v = work->stockValue, a = s->activeValue;
    if ((v != 0 && v < a) || PlayerPlayProtected()) return;
    // The broken cards are remembered here because StockEntersPlay overwrites activeCards, and the
    // sleight 52 rule at the end still needs them.
    CardDisplayWork* before[6];
    u8 beforeCount = s->activeCardCount < 6 ? s->activeCardCount : 6;
    for (u8 i = 0; i < beforeCount; i++) before[i] = s->activeCards[i];
    BreakCardsInPlay();
    if (v == a) {
        w->breakDifference = 0;
        LowerStock(work, a);
        m4aSongNumStart(SOUND_TIE);
        w->flags &= ~(BTL_FLAG_CARD_ACTIVE | BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_PLAY_START);
        // A tied stock does not enter play: both sides' plays are over, and activeCards is left as
        // it was.
        s->dorranStockActive = 0;
        w->keldanOwnsPlay = 0;
        return;
    }
    w->breakDifference = BreakDifference(v, a);
    AddBreakDarkPoints();
    w->flags &= ~BTL_FLAG_CARD_PLAY_ENDED;
    w->flags |= BTL_FLAG_OPPONENT_CARD_BUSY | BTL_FLAG_CARD_PLAY_START | BTL_FLAG_CARD_ACTIVE;
    // The order counts: the difference uses the full stock, then the cards are lowered, then
    // summed. A stock of 4 and 5 against 5 gives -4; under the player's effect 48 the cards become
    // 0 and 4, so activeValue is 4.
    LowerStock(work, a);
    s->activeValue = s16(StockSum(work));
    StockEntersPlay(work, false);
    m4aSongNumStart(SOUND_BREAK);
    TakeCardsBrokenBySleight52(work, before, beforeCount, LINK_SIDE_PARTNER);
}

void UseDorranStock(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    if (!s || work->stockCount == 0) return;
    CardDisplayWork* stocked[CARD_STOCK_MAX];
    for (u8 i = 0; i < CARD_STOCK_MAX; i++) stocked[i] = work->stock[i];
    // Leaves the stock untouched until its cards are settled, so the call can simply be repeated.
    if (!AreCardsSettled(stocked, work->stockCount)) return;
    // The side cannot play over itself; the stock is kept for later.
    if ((w->flags & BTL_FLAG_CARD_ACTIVE) && !w->keldanOwnsPlay) return;
    s->dorranStockNameShown = 0;
    work->stockNameChecked = 0;
    if (w->flags & BTL_FLAG_CARD_ACTIVE) {
        // A failed or tied break still falls through to the steps below, which use up the stock.
        TryDorranStockBreak(work);
        w->flags |= BTL_FLAG_OPPONENT_CARD_BUSY;
    } else {
        StockEntersPlay(work, true);
        s->activeValue = work->stockValue;
        w->flags |= BTL_FLAG_OPPONENT_CARD_BUSY | BTL_FLAG_CARD_PLAY_START | BTL_FLAG_CARD_ACTIVE;
    }
    // The first card of a played stock is lost for the battle (not under
    // effect 15 unless it is an item); items among the rest are too.
    CardSlot* firstSlot = nullptr;
    for (u8 i = 0; i < work->stockCount; i++) {
        CardDisplayWork* c = work->stock[i];
        CardSlot* slot = c ? c->args.slot.get() : nullptr;
        if (!slot) continue;
        slot->stocked = 0;
        bool item = CardIs(c, IsItem);
        if (i == 0) {
            // Remembered only for a card of the main list, as that is the list whose attack cards
            // are counted below.
            firstSlot = c->args.listIndex == CARD_LIST_MAIN ? slot : nullptr;
            if (item || OwnEffect() != UC_EFFECT_STOCK_KEEPS_FIRST) slot->removed = 1;
        } else if (item) {
            slot->removed = 1;
        }
    }
    // Runs after all removals are marked. If they leave no attack card in the main list, the first
    // card is given back.
    if (firstSlot && CountRemainingAttackCards(work, CARD_LIST_MAIN) == 0) firstSlot->removed = 0;
    // Hands the cards from the stock to playedCards, so each is held in one of the two and not
    // both.
    for (u8 i = 0; i < work->stockCount; i++) {
        work->playedCards[i] = work->stock[i];
        if (CardDisplayWork* c = work->stock[i]) c->command = CARD_DISP_COMMAND_PLAY;
        work->stock[i] = nullptr;
    }
    // A whole stock counts as one play for effect 50, however many cards it had.
    TickDorranUcEffectOnCardUse();
    // Emptied only now, because the loops above and StockEntersPlay still need the count and the
    // value.
    work->stockCount = 0;
    s->dorranStockedCount = 0;
    work->stockValue = 0;
    ClearStockedSlots(work);
    work->stockNameChecked = 0;
}
