// The humanoid opponents' card logic: the decision that presses one virtual
// card key, and the handlers that turn the pressed keys into requests of the
// second card side one battle frame later.
#include <cstdint>

#include "bos/hum_common.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "gba/bios.h"
#include "hum_card_params.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

// Decides which virtual card key the opponent presses in a frame, if it presses one, and looks up
// the card settings of a battle. The entry function first snapshots the selected card into a view,
// and the decision then tests item cards, the reload card, the enemy list and stocking in that
// order, so the first rule that applies ends the search. Keys are only OR-ed into the shared
// battle work. A result of 1 means the stock key was pressed on a full stock or with fewer than
// two cards left.
constexpr u8 kStockCountMax = CARD_STOCK_MAX;

void Press(u8 key) { gBtlWork->dorranKeys |= key; }

// A draw of GetRandom() modulo n; a zero n gives 0, as the handheld's division did.
u32 DrawMod(u32 n) { return u32(DivRem(s32(GetRandom()), s32(n))); }

// The main list's last rule: play in reach, or answer the player's card in play.
void ReachRule(HumWork* w, u8 value, u8 active, s16 offset, u16 width, u16 depth) {
    bool inReach = HumIsTargetInReach(w, offset, width, depth);
    if (!(gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION)) {
        if (inReach) Press(DORRAN_KEY_USE_CARD);
        return;
    }
    // With a player's 5 in play, an opponent in reach answers with 0 or with 5 and up, while one
    // out of reach answers only with an equal 5.
    bool plays = inReach ? (value == 0 || value >= active) : value == active;
    if (plays) Press(DORRAN_KEY_USE_CARD);
}

}  // namespace

HumCardView HumReadCardView() {
    HumCardView v;
    v.value = GetDorranSelectedCardValue();
    v.stocked = GetDorranStockCount();
    v.left = GetDorranCardsLeft();
    v.list = GetDorranCardListIndex();
    v.move = GetDorranSelectedMove();
    v.reloadSelected = IsDorranReloadCardSelected();
    v.activeValue = GetActiveCardValue();
    return v;
}

u8 HumChooseCardAction(HumWork* w, u16 interval, s16 offset, u16 width, u16 depth) {
    BtlWork* b = gBtlWork;
    BtlWork* d = gDorranBtlWork;
    if (!b || !d) return 0;
    if ((b->flags & BTL_FLAG_OPPONENT_CARD_ACTION) || d->listSwitchTimer > 0) return 0;
    HumCardView view = HumReadCardView();
    return HumDecideCardAction(w, &view, interval, offset, width, depth);
}

u8 HumDecideCardAction(HumWork* w, const HumCardView* v, u16 interval, s16 offset, u16 width, u16 depth) {
    BtlWork* b = gBtlWork;
    BtlWork* d = gDorranBtlWork;
    if ((b->flags & BTL_FLAG_OPPONENT_CARD_ACTION) || d->listSwitchTimer > 0) return 0;
    // Interval 3 lets about one call in three through; 1 and 0 let each call through, since the
    // draw is then 0.
    if (DrawMod(interval) != 0) return 0;
    const u8 value = v->value, stocked = v->stocked, left = v->left;
    const u32 move = v->move;

    if (move >= HUM_ITEM_MOVE_FIRST && move <= HUM_ITEM_MOVE_LAST) {
        // Fewer cards make use likelier: 7 left gives n = 3, so one chance in three, and 3 or
        // fewer gives n = 1, a certain use.
        u32 n = left / 2 ? left / 2 : 1;
        Press(DrawMod(n) == 0 ? DORRAN_KEY_USE_CARD : DORRAN_KEY_NEXT_CARD);
        return 0;
    }
    if (v->reloadSelected) {
        if (left >= 2 && DrawMod(20) == 0) Press(DORRAN_KEY_NEXT_CARD);
        return 0;
    }
    if (v->list == CARD_LIST_ENEMY) {
        if ((GetRandom() & 3) == 0) {
            if (left > 0) {
                Press(DORRAN_KEY_USE_CARD);
                // Set as the last enemy card is used, because the flag stops the rule further down
                // from switching back to an empty list.
                if (left == 1) w->flags |= HUM_FLAG_ENEMY_CARDS_SPENT;
            } else {
                w->flags |= HUM_FLAG_ENEMY_CARDS_SPENT;
                Press(DORRAN_KEY_SWITCH_LIST);
            }
        } else if (left >= 2) {
            Press(DORRAN_KEY_NEXT_CARD);
        }
        return 0;
    }
    if (!(w->flags & HUM_FLAG_ENEMY_CARDS_SPENT) && d->ucEffect == 0 && DrawMod(60) == 0) {
        Press(DORRAN_KEY_SWITCH_LIST);
        return 0;
    }
    u16 r = GetRandom();
    if (stocked >= kStockCountMax) {
        if (r % 6 == 0) {
            Press(DORRAN_KEY_STOCK);
            return 1;
        }
    } else if (!(r & 1)) {
        if (left < 2 && stocked >= 1) {
            Press(DORRAN_KEY_STOCK);
            return 1;
        }
        const u32* recipe = w->stockMoves;
        // The stock count indexes the recipe, so with two cards stocked the third entry must match
        // the selected move. The full stock was handled above, which keeps the index below the
        // maximum. Zero cards are passed over.
        if (value == 0)
            Press(DORRAN_KEY_NEXT_CARD);
        else if (recipe && recipe[stocked] == move)
            Press(DORRAN_KEY_STOCK);
        else
            Press(DORRAN_KEY_NEXT_CARD);
        return 0;
    }
    ReachRule(w, value, v->activeValue, offset, width, depth);
    return 0;
}

const HumCardParams* HumGetCardParams(u32 battleId) {
    for (const HumCardParams& p : gHumCardParams)
        if (p.battleId == battleId) return &p;
    return nullptr;
}

// Gives an index from 0 to 3 for recipes A to D, or -1 without params or a drawing rule.
s32 HumPickNewRecipe(const HumCardParams* p) {
    if (!p) return -1;
    switch (p->newRecipe) {
        case HUM_RECIPE_A: return 0;
        case HUM_RECIPE_A_OR_B: return GetRandom() & 1;
        case HUM_RECIPE_A_C_D: {
            static const s8 kPick[3] = {0, 2, 3};
            return kPick[GetRandom() % 3];
        }
        case HUM_RECIPE_A_B_D: {
            static const s8 kPick[3] = {0, 1, 3};
            return kPick[GetRandom() % 3];
        }
        default: return -1;
    }
}
