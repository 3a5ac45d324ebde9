/*
 * Sets up and inspects the card side of a battle through the game's global collection, decks and
 * task pools. SetEquippedDeck overwrites all decks and the collection. ViewRing needs a non-null
 * record, such as FindKeldanCardSide returns while the player's card task runs.
 */
#include "btl_cards.h"

#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "card/card_collection.h"
#include "card/deck.h"
#include "gba/io_reg.h"
#include "key.h"

void SetEquippedDeck(const std::vector<u16>& cardIds) {
    for (u8 d = 0; d < DECK_COUNT; d++) ClearDeck(d);
    for (u16& slot : gCardCollection) slot = CARD_ID_EMPTY_SLOT;
    gCardCount = CARD_COLLECTION_START_COUNT;
    for (u16 i = 0; i < cardIds.size(); i++) {
        gCardCollection[i] = cardIds[i];
        // The deck receives the collection slot, not the card id: for {0x0003, 0x000C} it is given
        // 0 and 1.
        AddCardToDeck(i, 0);
    }
    SetActiveDeckIndex(0);
}

CardBattleWork* FindKeldanCardSide() {
    if (!gBtlWork) return nullptr;
    const TaskPool* pool = &gBtlWork->taskPools[BTL_POOL_HUD];
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescCardBattleKeldan) return static_cast<CardBattleWork*>(t->work.get());
    return nullptr;
}

RingView ViewRing(CardBattleWork* work, u8 list) {
    // Positions without a settled display stay -1. Displays still carrying out a command are
    // skipped.
    RingView v = {{-1, -1, -1, -1}};
    for (auto* d = static_cast<CardDisplayWork*>(ListPoolFirst(&work->cardDisplays[list])); d;
         d = static_cast<CardDisplayWork*>(ListPoolNext(&d->node)))
        if (d->ringIndex >= 0 && d->ringIndex < 4 && d->command == CARD_DISP_COMMAND_NONE)
            v.at[d->ringIndex] = d->args.index;
    return v;
}

void FeedKeys(u16 keys) {
    REG_KEYINPUT = u16(~keys & KEYS_MASK);
    UpdateKeyState();
}

// Needs a running battle. Enemies that join later are not flagged.
void HoldArenaEnemyCards() {
    for (auto* b = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); b;
         b = static_cast<BtlObj*>(ListPoolNext(&b->node)))
        if (b != gBtlWork->actor.get()) b->flags |= BTLOBJ_FLAG_NEVER_USES_CARDS;
    gBtlWork->actor4 = nullptr;
}
