// Playing a card of the player side. One play is in force for both sides
// together; a card played against the other side's play breaks it when its
// value is higher or 0 (equal values break each other). Enemy cards grant an
// effect that changes these rules for a while; breaks in the second story feed
// the dark points.
#include "card/card_battle.h"
#include "card/card_hud.h"
#include "card/card_play.h"
#include "card/card_reload.h"
#include "card/card_stock_value.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "records/battle_obj.h"
#include "records/battle_work.h"
#include "uc_effect_defs.h"

#define PLAY_PRIORITY 50
#define MOVE_CURE_1 22  // the first-grade cure spell

// The effects a side can draw under effect 37.
static constexpr u8 gRandomUcEffects[UC_RANDOM_EFFECT_COUNT] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25,
    26, 27, 28, 29, 30, 31, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44, 46, 47, 48, 49, 50, 51, 53,
};

// ---- Effects --------------------------------------------------------------------

bool IsHumOrVsBattle() { return gBtlWork->flags & (BTL_FLAG_HUM_BATTLE | BTL_FLAG_VS_BATTLE); }

// Reads as 0, no effect, when there is no second side, so callers need no null check of their own.
s32 OpponentUcEffect() { return gDorranBtlWork ? gDorranBtlWork->ucEffect : 0; }

void CountDownUcEffect(BtlWork* w) {
    if (w && w->ucEffectCount > 0) w->ucEffectCount--;  // 0 is the owner's to handle, never wrapped
}

// Does nothing without a second side, since CountDownUcEffect accepts null.
void CountDownOpponentUcEffect() { CountDownUcEffect(gDorranBtlWork); }

// The table leaves out 37 and 45, so a draw cannot give another random draw or a mimic. It can
// give 41, the dispel.
s32 GetRandomUcEffect() { return gRandomUcEffects[GetRandom() % UC_RANDOM_EFFECT_COUNT]; }

// Walks the table in order with the caller's cursor. The cursor is left in range: at 46 the last
// entry, 53, is returned and 0 is stored. A cursor already past the end starts over at the first
// entry.
s32 GetNextRandomUcEffect(u16* cursor) {
    if (*cursor >= UC_RANDOM_EFFECT_COUNT) *cursor = 0;
    s32 e = gRandomUcEffects[*cursor];
    *cursor = u16(*cursor + 1 >= UC_RANDOM_EFFECT_COUNT ? 0 : *cursor + 1);
    return e;
}

// Effects that last a number of reloads.
bool UcEffectCountsDownOnReload(s32 e) {
    // The listed effects are the exceptions; the others from 1 to 53 count down, while 0 and 54
    // fall outside the range. So 25 loses one per reload, but 50 does not, as it is counted per
    // card played, and 48 is counted when it lowers a breaking card.
    switch (e) {
        case 2:
        case 8:
        case 15:
        case 18:
        case 22:
        case 23:
        case 26:
        case 27:
        case 28:
        case 32:
        case 33:
        case 34:
        case 41:
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
        case 48:
        case 49:
        case 50:
        case 52: return false;
        default: return e >= 1 && e <= 53;
    }
}

void TickKeldanUcEffectOnReload() {
    if (UcEffectCountsDownOnReload(gBtlWork->ucEffect)) CountDownUcEffect(gBtlWork);
}

void TickKeldanUcEffectOnCardUse() {
    if (gBtlWork->ucEffect == UC_EFFECT_COUNT_PER_PLAY) CountDownUcEffect(gBtlWork);
}

// Copies the stored effect as it is, without the dispel and mimic rules of ApplyKeldanUcEffect.
void SyncKeldanUcEffect() {
    if (gCardBattleState) gBtlWork->ucEffect = gCardBattleState->keldanUcEffect;
}

// Turns the effect id stored in the battle state into the one in force in gBtlWork. The order
// matters: dispel is settled first, then mimic may replace the result, and the reload counts are
// set last from what came out. With the opponent on 47, a mimic ends as 47 and sets both reload
// counts to 2.
void ApplyKeldanUcEffect(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    BtlWork* opp = gDorranBtlWork;
    s32 e = s->keldanUcEffect;
    bool duel = IsHumOrVsBattle();
    if (!duel) {
        // Dispel and mimic both need an opposing effect to act on, so outside a duel they leave
        // nothing in force.
        w->ucEffect = e == UC_EFFECT_DISPEL || e == UC_EFFECT_MIMIC ? 0 : e;
    } else if (OpponentUcEffect() == UC_EFFECT_DISPEL) {
        // The opponent's dispel swallows the new effect, in the stored state as well as in force.
        w->ucEffect = 0;
        s->keldanUcEffect = 0;
    } else {
        w->ucEffect = e;
        if (e == UC_EFFECT_DISPEL) {
            // An opponent in the middle of a doubled sleight loses the rest of its sequence along
            // with the effect. This has to be tested before the opponent's effect is cleared
            // below.
            if (opp && opp->ucEffect == UC_EFFECT_DOUBLE_SLEIGHT && (w->flags & BTL_FLAG_OPPONENT_CARD_ACTION))
                opp->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
            s->dorranUcEffect = 0;
            w->ucEffect = 0;
            w->ucEffectCount = 0;
            if (opp) opp->ucEffect = opp->ucEffectCount = 0;
        }
    }
    if (s->keldanUcEffect == UC_EFFECT_MIMIC) {
        if (OpponentUcEffect() != 0) {
            // Both the effect in force and the stored id are taken over, so the state no longer
            // says mimic.
            w->ucEffect = OpponentUcEffect();
            s->keldanUcEffect = s->dorranUcEffect;
        } else {
            w->ucEffect = 0;
            s->dorranUcEffect = 0;
        }
    }
    if (duel && w->ucEffect == UC_EFFECT_DOUBLE_SLEIGHT) work->reloadCounts[0] = work->reloadCounts[1] = 2;
}

// An id below 0 or past the table gives 0.
u16 GetUcEffectStartCount(s32 effect) {
    return effect >= 0 && effect < UC_EFFECT_DEF_COUNT ? gUcEffectDefs[effect].count : 0;
}

void DrawRandomKeldanUcEffect(CardBattleWork* work) {
    gCardBattleState->keldanUcEffect = u16(GetRandomUcEffect());
    ApplyKeldanUcEffect(work);
    // The count is looked up for the effect that came out of ApplyKeldanUcEffect, not for the one
    // drawn. A drawn 41, for example, leaves 0 in force, and the count is then that of entry 0.
    gBtlWork->ucEffectCount = GetUcEffectStartCount(gBtlWork->ucEffect);
}

// Changes the card's own value, so it has to run before the value is compared or copied to
// activeValue. Lowering stops at 0 and raising at 9: 3 becomes 4, 8 becomes 9, and 9 stays. The
// card is marked as modified even when its value was already at the limit.
void ApplyCardValueEffect(CardDisplayWork* card, s32 effect, u8 popupMax) {
    if (effect == UC_EFFECT_VALUE_DOWN) {
        if (card->value > 0) card->value--;
        card->valueModified = 1;
    } else if (effect == UC_EFFECT_VALUE_UP) {
        static u8 sLoggedPopup;
        // Tests the value before it rises. With popupMax 8, as the callers here pass, an 8 gets a
        // popup and a 9 gets none. A failed popup is logged once and the value rises all the same.
        if (card->value <= popupMax && !TaskCreate(&gCardBattleState->tasks, &gTaskDescNumberPlus, &card->cardDef) &&
            !sLoggedPopup) {
            sLoggedPopup = 1;
            PortLog("card: could not create the value popup");
        }
        card->value = card->value >= CARD_VALUE_MAX - 1 ? CARD_VALUE_MAX : u8(card->value + 1);
        card->valueModified = 1;
    }
}

// ---- Dark points ---------------------------------------------------------------

// Steps shared by the player's breaks and AddBreakDarkPoints; true when dark
// mode becomes ready.
static bool FeedDarkPoints() {
    // Adds breakDifference, which must be set beforehand, only in the story marked by
    // GAME_FLAG_DORRAN; otherwise it just tests the points already held. In dark mode gains are
    // ignored and losses still count. Points stay within 0 to 999: 28 with a difference of 4 gives
    // 32 and reports ready, 998 with 5 gives 999, and 3 with -4 gives 0.
    BtlWork* w = gBtlWork;
    bool darkMode = w->flags & BTL_FLAG_DARK_MODE;
    if (gGameState.flags & GAME_FLAG_DORRAN) {
        s32 points = w->darkPoints;
        if (!(darkMode && w->breakDifference >= 0)) points += w->breakDifference;
        if (points > DARK_POINTS_MAX) {
            w->darkPoints = DARK_POINTS_MAX;
            return !darkMode;
        }
        if (points < 0) {
            w->darkPoints = 0;
            return false;
        }
        w->darkPoints = s16(points);
    }
    return w->darkPoints >= DARK_POINTS_READY && !darkMode;
}

// The lock stops the player's breaks from changing the points at all, not just from making dark
// mode ready.
void AddKeldanBreakDarkPoints() {
    if (gGameState.flags & GAME_FLAG_DARK_POINTS_LOCKED) return;
    if (FeedDarkPoints()) gCardBattleState->darkModeReady = 1;
}

// Unlike the player's version this ignores the lock and leaves darkModeReady alone; the caller
// gets the answer instead.
u8 AddBreakDarkPoints() { return FeedDarkPoints() ? 1 : 0; }

// ---- Breaking --------------------------------------------------------------------

bool IsPlayProtectedFromKeldan() {
    // Only an opposing side can hold a guarding effect, so outside a duel each play can be broken.
    if (!IsHumOrVsBattle()) return false;
    const CardBattleState* s = gCardBattleState;
    s32 e = OpponentUcEffect();
    // A play is read up to six cards, whatever the count says.
    u8 n = s->activeCardCount < 6 ? s->activeCardCount : 6;
    for (u8 i = 0; i < n; i++) {
        const CardDisplayWork* d = s->activeCards[i];
        const CardDef* def = d ? d->cardDef.get() : nullptr;
        if (!def) continue;
        // The attack guard looks at the first card alone and gives no cover to a stock.
        if (e == UC_EFFECT_GUARD_ATTACK && i == 0 && def->category == CARD_CATEGORY_ATTACK && !s->dorranStockActive)
            return true;
        // Friend cards share the item category and are told apart by their flag, so this guard
        // does not cover them.
        if (e == UC_EFFECT_GUARD_ITEMS && def->category == CARD_CATEGORY_ITEM && !(def->flags & CARD_DEF_FLAG_FRIEND))
            return true;
        if (e == UC_EFFECT_GUARD_CURE && def->move == MOVE_CURE_1) return true;
    }
    return false;
}

static bool ValueBreakApplies() { return IsHumOrVsBattle() && OpponentUcEffect() == UC_EFFECT_VALUE_BREAK; }

// A 0 is left alone and the result stops at 0: 7 against 5 leaves 2, and 3 against 5 leaves 0.
static void LowerCardByActiveValue(CardDisplayWork* card, s16 a) {
    if (card->value != 0) card->value = u8(card->value - a < 0 ? 0 : card->value - a);
}

// Uses activeValue as it stands, so it has to come before the card itself enters play. One use of
// the opponent's effect is spent even if the card was already 0.
void ApplyJestgiantToKeldanCard() {
    CardDisplayWork* p = sKeldanSelectedCard;
    if (!p || !gCardBattleState || !ValueBreakApplies()) return;
    LowerCardByActiveValue(p, gCardBattleState->activeValue);
    CountDownOpponentUcEffect();
}

void TraceCardRule(const char* what, s32 value) {
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u card %s %d", unsigned(gFrameCounter), what, int(value));
}

// Marks the cards of the play being broken, so it must run before Enter overwrites activeCards.
static void BreakActiveCards() {
    CardBattleState* s = gCardBattleState;
    for (u8 i = 0; i < s->activeCardCount && i < 6; i++)
        if (CardDisplayWork* d = s->activeCards[i]) d->flags |= CARD_DISP_FLAG_BROKEN;
    gBtlWork->flags |= BTL_FLAG_CARD_BREAK;
}

// Makes the card the sole play in force. activeValue is copied here, so a value lowered by the
// opponent's effect 48 has to be lowered first.
static void Enter(CardDisplayWork* p) {
    CardBattleState* s = gCardBattleState;
    s->activeCards[0] = p;
    s->activeCardCount = 1;
    s->activeValue = p->value;
    gBtlWork->keldanOwnsPlay = 1;
}

// Decides the contest between the selected card and the play in force. A 7 against 5 breaks it
// with a difference of 2, a 0 against 8 with 8, a 5 against 5 or a 0 against 0 ties, and a 4
// against 5 is spent with no effect on the play.
void TryKeldanCardBreak() {
    CardDisplayWork* p = sKeldanSelectedCard;
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    if (!p || !s) return;
    ApplyCardValueEffect(p, w->ucEffect, CARD_VALUE_MAX - 1);
    // Read after the side's own effect but before the opponent's lowering, so a 5 raised to 6
    // beats a 5, while effect 48 cannot change who wins.
    s16 v = p->value, a = s->activeValue;
    if ((v != 0 && v < a) || IsPlayProtectedFromKeldan()) return;  // spent
    BreakActiveCards();
    if (v == a) {
        if (ValueBreakApplies()) {
            LowerCardByActiveValue(p, a);
            CountDownOpponentUcEffect();
        }
        w->breakDifference = 0;
        // After a tie no play counts as active, so the next card meets no resistance. The card is
        // still recorded by Enter but does not get the IN_PLAY flag.
        w->flags &= ~(BTL_FLAG_CARD_ACTIVE | BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_PLAY_START);
        m4aSongNumStart(CARD_SOUND_TIE);
        Enter(p);
        TraceCardRule("tie", 0);
        return;
    }
    // Capped at 9, as a stock in play can be worth more than one card: a 0 against 20 counts as 9.
    w->breakDifference = s8(v > 0 ? (v - a < CARD_VALUE_MAX ? v - a : CARD_VALUE_MAX)
                                  : (a < CARD_VALUE_MAX ? a : CARD_VALUE_MAX));
    m4aSongNumStart(CARD_SOUND_BREAK);
    w->flags &= ~BTL_FLAG_CARD_PLAY_ENDED;
    w->flags |= BTL_FLAG_CARD_ACTIVE | BTL_FLAG_CARD_PLAY_START;
    p->flags |= CARD_DISP_FLAG_IN_PLAY;
    // Under effect 48 the winner stays in play weakened: the 7 that broke a 5 goes on as a 2.
    if (ValueBreakApplies()) {
        LowerCardByActiveValue(p, a);
        CountDownOpponentUcEffect();
    }
    Enter(p);
    AddKeldanBreakDarkPoints();
    TraceCardRule("break", w->breakDifference);
}

// ---- Playing ---------------------------------------------------------------------

void ReloadKeldanIfOnlyReloadCard(CardBattleWork* work, u8 li, bool dealFlag) {
    const CardDisplayWork* sel = sKeldanSelectedCard;
    // Expects the ring to have advanced already, so that the selected card is the next one and
    // cardsLeft no longer counts the card just played.
    if (gBtlWork->ucEffect != UC_EFFECT_INSTANT_RELOAD || !sel || !(sel->flags & CARD_DISP_FLAG_RELOAD_CARD) ||
        work->cardsLeft[li] != 1)
        return;
    RemoveKeldanCardDisplays(work);
    // The displays were just removed, so the selection must not keep pointing at one.
    sKeldanSelectedCard = nullptr;
    if (dealFlag) gBtlWork->flags |= BTL_FLAG_RELOAD_DEAL;
    work->cardsLeft[CARD_LIST_MAIN] = 0;
    work->reloadPending[CARD_LIST_MAIN] = 1;
    m4aSongNumStart(CARD_SOUND_RELOAD);
    StartReloadFade();
}

// A played card leaves the list for the battle when it is an item used in
// play, a friend card or premium; the last premium attack card stays.
static void RemovePlayedSlot(CardBattleWork* work, CardDisplayWork* p) {
    CardSlot* slot = p->args.slot;
    const CardDef* def = p->cardDef;
    if (!slot || !def) return;
    // IN_PLAY is set only when a card wins or meets no opposition. An item that was spent or tied
    // therefore stays in the list.
    bool item = (def->flags & CARD_DEF_FLAG_ITEM) && (p->flags & CARD_DISP_FLAG_IN_PLAY);
    if (item || (def->flags & CARD_DEF_FLAG_FRIEND) || p->premium) slot->removed = 1;
    // Counted with this slot already marked removed, so a count of 0 means it was the last attack
    // card, and the mark is taken back.
    if (p->premium && CountRemainingAttackCards(work, CARD_LIST_MAIN) == 0) slot->removed = 0;
}

void UseKeldanCard(CardBattleWork* work) {
    CardDisplayWork* p = sKeldanSelectedCard;
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    if (!p || !s) return;
    u8 li = u8(work->listIndex);
    if (w->flags & BTL_FLAG_CARD_ACTIVE) {
        // With the player's own play still in force the card is kept and nothing changes.
        if (w->keldanOwnsPlay == 1) return;
        // Whether the break succeeds or not, the card is used up by the steps below.
        TryKeldanCardBreak();
        w->flags |= BTL_FLAG_PLAYER_CARD_BUSY;
    } else {
        ApplyCardValueEffect(p, w->ucEffect, CARD_VALUE_MAX - 1);
        if (p->value > CARD_VALUE_MAX) p->value = CARD_VALUE_MAX;
        s->activeCards[0] = p;
        s->activeValue = p->value;
        s->activeCardCount = 1;
        p->flags |= CARD_DISP_FLAG_IN_PLAY;
        w->keldanOwnsPlay = 1;
        w->flags |= BTL_FLAG_PLAYER_CARD_BUSY | BTL_FLAG_CARD_PLAY_START | BTL_FLAG_CARD_ACTIVE;
        TraceCardRule("play value", p->value);
    }
    work->cardsLeft[li]--;
    // Reads IN_PLAY, so it has to follow the break or the entry into play above.
    RemovePlayedSlot(work, p);
    work->playedCards[0] = p;
    p->priority = PLAY_PRIORITY;
    p->command = CARD_DISP_COMMAND_PLAY;
    if (p->args.slot) p->args.slot->used = 1;
    p->flags &= ~(CARD_DISP_FLAG_SETTLED | CARD_DISP_FLAG_SELECTED);
    // The draw comes before the count-down, so a freshly drawn effect 50 already loses one use to
    // this very play.
    if (w->ucEffect == UC_EFFECT_RANDOM) DrawRandomKeldanUcEffect(work);
    TickKeldanUcEffectOnCardUse();
    // Moves the selection on, which the reload check below depends on; `p` still holds the played
    // card.
    AdvanceKeldanRingAfterPlay(work, li);
    ReloadKeldanIfOnlyReloadCard(work, li, true);
}

// ---- Enemy and gimmick cards -------------------------------------------------------

static bool ShowsNoCard(const CardDisplayWork* d) { return !d || (d->flags & CARD_DISP_FLAG_NO_CARD); }

// The card leaves the ring for the battle; the ring turns past it.
static void SpendSelectedCard(CardBattleWork* work, CardDisplayWork* card, u8 command) {
    // Ends enemy and gimmick cards alike. The slot is removed whatever the card's flags say, and
    // neither activeCards nor playedCards is touched, so a play in force goes on undisturbed.
    u8 li = u8(work->listIndex);
    if (CardSlot* slot = card->args.slot) slot->removed = slot->used = 1;
    card->command = command;
    card->priority = PLAY_PRIORITY;
    card->flags &= ~(CARD_DISP_FLAG_SETTLED | CARD_DISP_FLAG_SELECTED);
    work->cardsLeft[li]--;
    AdvanceKeldanRingAfterPlay(work, li);
}

void UseKeldanUmbralsCard(CardBattleWork* work) {
    CardDisplayWork* e = sKeldanSelectedCard;
    CardBattleState* s = gCardBattleState;
    if (ShowsNoCard(e) || !s || !e->cardDef) return;
    m4aSongNumStart(CARD_SOUND_ENEMY_CARD);
    // Has to be noted before the new id overwrites the old one.
    bool replaced = s->keldanUcEffect != 0;
    // For an enemy card the definition's move field holds the effect id.
    s->keldanUcEffect = u16(e->cardDef->move);
    ApplyKeldanUcEffect(work);
    if (replaced) s->keldanUcEffectReplaced = 1;
    TraceCardRule("enemy card effect", s->keldanUcEffect);
    if (work->stockValue != 0) {
        ShowKeldanStockValue(work);
        work->xSteps = 8;
    }
    SpendSelectedCard(work, e, CARD_DISP_COMMAND_UMBRALS);
    // The ring has advanced by now; with no card selected the list shows its no-card display
    // instead.
    if (!sKeldanSelectedCard) ShowKeldanNoCard(work, u8(work->listIndex));
}

void UseKeldanGimmickCard(CardBattleWork* work) {
    CardDisplayWork* g = sKeldanSelectedCard;
    if (ShowsNoCard(g) || !gCardBattleState) return;
    gBtlWork->flags |= BTL_FLAG_GIMMICK_CARD_FLYING;
    m4aSongNumStart(CARD_SOUND_ENEMY_CARD);
    SpendSelectedCard(work, g, CARD_DISP_COMMAND_GIMMICK);
    // The count stops at 0 instead of wrapping.
    if (gCardBattleState->gimmickCardCount > 0) gCardBattleState->gimmickCardCount--;
}
