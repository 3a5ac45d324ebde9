// The card collection and the rule by which a card is obtained.
#include "card/card_collection.h"

#include "card/card_def.h"
#include "game_state.h"
#include "game_state_services.h"
#include "port/port.h"

// Keeps the player's cards as an array of 16-bit entries, each holding a card index plus premium
// and deck bits, or the empty-slot value. A card's kind decides which obtained mark, stocks and
// journal flags come with it, and a journal flag not yet set also means one more usable slot.
// Obtaining a card therefore reads that flag to grow the capacity before storing the card and
// setting the flag. The counting and listing functions walk the usable slots and filter by deck
// bits; the repair pass restores the same rules on loaded data.
u16 gCardCollection[CARD_COLLECTION_SIZE];
// The number of usable slots, not of cards held. Slots from here to the array's end must stay
// empty, because growing the capacity exposes them as they are.
u16 gCardCount;

// A capacity read from a damaged save never lets a walk leave the array.
static u16 UsableSlots() { return gCardCount < CARD_COLLECTION_SIZE ? gCardCount : CARD_COLLECTION_SIZE; }

static bool IsEmptySlot(u16 entry) { return entry == CARD_ID_EMPTY_SLOT; }

// Clears the whole array, not just the starting capacity, so slots opened later are already empty.
void InitCardCollection() {
    for (u16& slot : gCardCollection) slot = CARD_ID_EMPTY_SLOT;
    gCardCount = CARD_COLLECTION_START_COUNT;
}

// Journal flags of the enemy-card kinds 47-97 (-1: kind 95, which has none).
static constexpr s16 sEnemyCardJournalFlags[] = {
    164, 172, 188, 165, 166, 167, 168, 173, 174, 175, 176, 189, 177, 178, 169, 179, 190,  // 47-63
    180, 181, 182, 183, 184, 191, 185, 186, 187, 170, 171, 194, 192, 193, 195, 201, 197,  // 64-80
    204, 246, 246, 196, 198, 200, 199, 202, 203, 247, 206, 205, 207, 208, -1,  248, 249,  // 81-97
};
// One entry for each kind from 47 to 97, since the lookup indexes with kind - 47 and has no other
// bound check.
static_assert(sizeof(sEnemyCardJournalFlags) / sizeof(s16) == 51);

static constexpr CardKindEffect sNoEffect = {-1, -1, -1, {-1, -1}};

// Summon kinds 25-31: obtained kind, journal flag, further flag, stocks.
static constexpr CardKindEffect sSummonEffects[] = {
    {24, 143, 23, {47, -1}}, {25, 144, -1, {52, -1}}, {26, 145, 25, {49, 50}}, {27, 146, 24, {48, -1}},
    {28, 147, -1, {53, -1}}, {29, 148, 26, {51, -1}}, {30, 149, -1, {54, 55}},
};

// Fields left at -1 mean "nothing to mark". Kinds outside the handled ranges, such as 17 or 39-46,
// return all -1.
CardKindEffect GetCardKindEffect(u16 kind) {
    CardKindEffect effect = sNoEffect;
    if (kind <= 13) {
        effect.obtainedKind = kind;
        effect.journalFlag = 119 + kind;
    } else if (kind == 14 || kind == 15) {
        // The obtained order differs from the kind order here: kinds 14 and 15 become 15 and 16,
        // and kind 16 becomes 14.
        effect.obtainedKind = kind + 1;
        effect.journalFlag = 120 + kind;
    } else if (kind == 16) {
        effect.obtainedKind = 14;
        effect.journalFlag = 133;
    } else if (kind >= 18 && kind <= 24) {
        effect.obtainedKind = kind - 1;
        effect.journalFlag = 136 + (kind - 18);
        // Two consecutive stocks per kind: kind 18 gives 9 and 10, kind 24 gives 21 and 22.
        effect.stocks[0] = 2 * kind - 27;
        effect.stocks[1] = 2 * kind - 26;
    } else if (kind >= 25 && kind <= 31) {
        return sSummonEffects[kind - 25];
    } else if (kind >= 32 && kind <= 38) {
        effect.obtainedKind = kind - 1;
        effect.journalFlag = 150 + (kind - 32);
    } else if (kind >= 47 && kind <= 97) {
        effect.journalFlag = sEnemyCardJournalFlags[kind - 47];
    }
    return effect;
}

// Entries are masked but the argument is not, so pass a bare card index without flag bits.
u16 CountCardsById(u16 cardId) {
    u16 n = 0;
    for (u16 i = 0; i < UsableSlots(); i++)
        if ((gCardCollection[i] & CARD_INDEX_MASK) == cardId) n++;
    return n;
}

// Adds a slot only while the kind's journal flag is unset, so call it before that flag is set.
// Kinds sharing a flag, such as 82 and 83 with 246, add one slot between them.
void ExpandCardCollectionForNewCard(u16 cardId) {
    const CardDef* def = GetCardDef(cardId);
    if (def) {
        s16 flag = GetCardKindEffect(def->kind).journalFlag;
        if (flag >= 0 && !IsPipwickFlagSet(flag)) gCardCount++;
    }
    if (gCardCount > CARD_COLLECTION_SIZE) gCardCount = CARD_COLLECTION_SIZE;
}

// Second-story boss cards also mark the obtained kind their first-story twin has.
static constexpr struct {
    u8 kind, obtainedKind;
} sDorranBossKinds[] = {{78, 38}, {79, 42}, {80, 40}, {81, 44}, {84, 50}, {85, 39}, {86, 45},
                        {87, 41}, {88, 48}, {89, 43}, {90, 51}, {93, 54}, {96, 57}};

// Returns the slot used, or -1 when the card is unknown, already at the copy limit, without a free
// slot, or flagged as a friend card.
s16 ObtainCard(u16 cardId) {
    const CardDef* def = GetCardDef(cardId);
    if (!def) return -1;  // not a catalog card: it would poison every lookup
    if (CountCardsById(cardId) >= CARD_MAX_COPIES) return -1;
    // Must come before the slot search: a first-time card can then take the newly opened slot even
    // if the others are occupied.
    ExpandCardCollectionForNewCard(cardId);
    s32 slot = -1;
    for (u16 i = 0; i < UsableSlots(); i++) {
        if (IsEmptySlot(gCardCollection[i])) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return -1;
    if (def->flags & CARD_DEF_FLAG_FRIEND) return -1;
    gCardCollection[slot] = cardId;

    const CardKindEffect effect = GetCardKindEffect(def->kind);
    if (effect.obtainedKind >= 0) SetCardKindObtained(effect.obtainedKind);
    for (s16 stock : effect.stocks)
        if (stock >= 0) LearnStock(stock);
    if (effect.journalFlag >= 0) SetPipwickFlag(effect.journalFlag);
    if (effect.furtherJournalFlag >= 0) SetPipwickFlag(effect.furtherJournalFlag);

    if (gGameState.flags & GAME_FLAG_DORRAN) {
        for (const auto& boss : sDorranBossKinds)
            if (boss.kind == def->kind) SetCardKindObtained(boss.obtainedKind);
    }
    return s16(slot);
}

// Tests the current capacity only; a first-time card may still fit, as obtaining it can open a
// slot.
u8 IsCardCollectionFull() {
    for (u16 i = 0; i < UsableSlots(); i++)
        if (IsEmptySlot(gCardCollection[i])) return 0;
    return 1;
}

u16 CountCollectionCards() {
    u16 n = 0;
    for (u16 i = 0; i < UsableSlots(); i++)
        if (!IsEmptySlot(gCardCollection[i])) n++;
    return n;
}

// Counts slots, so a card placed in several decks counts once.
u16 CountCardsInDecks() {
    u16 n = 0;
    for (u16 i = 0; i < UsableSlots(); i++)
        if (gCardCollection[i] & CARD_FLAG_IN_ANY_DECK) n++;
    return n;
}

u8 CollectionHasCard(u16 id) {
    // With this game flag set the answer is 0, whatever the slots hold.
    if (gGameState.flags & GAME_FLAG_DORRAN) return 0;
    return CountCardsById(id) != 0;
}

void ClearCardCollectionSlot(u16* slot) { *slot = CARD_ID_EMPTY_SLOT; }

// The deck bits that hide a slot: one deck's bit, any deck's, or none.
static u16 DeckMask(u8 deck) {
    // Decks 0-2 select their own bit, 3 selects all deck bits, and higher values hide nothing.
    if (deck <= 2) return CARD_FLAG_IN_DECK_1 << deck;
    return deck == 3 ? CARD_FLAG_IN_ANY_DECK : 0;
}

// Clears the totals itself, unlike the count by kind.
void CountCardsNotInDeckByCategory(u8 deck, u16 out[4]) {
    for (int c = 0; c < CARD_CATEGORY_COUNT; c++) out[c] = 0;
    u16 mask = DeckMask(deck);
    for (u16 i = 0; i < UsableSlots(); i++) {
        u16 entry = gCardCollection[i];
        if (IsEmptySlot(entry) || (entry & mask)) continue;
        const CardDef* def = GetCardDef(entry);
        if (def && def->category < CARD_CATEGORY_COUNT) out[def->category]++;
    }
}

static u16 KindListMask(u8 deck, u8 thisDeckOnly) {
    if (!thisDeckOnly) return CARD_FLAG_IN_ANY_DECK;
    return deck <= 2 ? CARD_FLAG_IN_DECK_1 << deck : 0;
}

// The list row of a slot's card, or -1 when the slot is skipped.
static s32 KindListRow(u16 entry, u16 mask) {
    if (IsEmptySlot(entry) || (entry & mask)) return -1;
    const CardDef* def = GetCardDef(entry);
    // Kinds at or above the premium offset would collide with the premium rows.
    if (!def || def->kind >= CARD_KIND_PREMIUM_ROW) return -1;
    return def->kind + ((entry & CARD_FLAG_PREMIUM) ? CARD_KIND_PREMIUM_ROW : 0);
}

// Adds to the counts already in the rows, so the caller must zero them first.
void CountCardsNotInDeckByKind(CardKindEntry* out, u8 deck, u8 thisDeckOnly) {
    u16 mask = KindListMask(deck, thisDeckOnly);
    for (u16 i = 0; i < UsableSlots(); i++) {
        s32 r = KindListRow(gCardCollection[i], mask);
        if (r < 0) continue;
        out[r].kind = u16(r);
        out[r].count++;
    }
}

// Second pass after the count by kind: each row's count sizes its array, so use the same deck
// arguments for both. Returns the number of arrays allocated.
u16 ListCardsNotInDeckByKind(CardKindEntry* out, u8 deck, u8 thisDeckOnly, u16 entryCount) {
    if (entryCount > CARD_KIND_LIST_ROWS) entryCount = CARD_KIND_LIST_ROWS;
    u16 lists = 0;
    for (u16 r = 0; r < entryCount; r++) {
        out[r].indices = nullptr;
        if (out[r].count == 0) continue;
        u16* indices = static_cast<u16*>(EwramAlloc(out[r].count * sizeof(u16)));
        if (!indices) {
            PortLog("card: no memory for the list of kind row %u", unsigned(r));
            continue;
        }
        out[r].indices = indices;
        out[r].indexCount = 0;
        lists++;
    }
    u16 mask = KindListMask(deck, thisDeckOnly);
    for (u16 i = 0; i < UsableSlots(); i++) {
        u16 entry = gCardCollection[i];
        s32 r = KindListRow(entry, mask);
        if (r < 0 || r >= entryCount) continue;
        CardKindEntry* row = &out[r];
        u16 index = entry & CARD_INDEX_MASK;
        u8 value = index >= CARD_PLAYER_INDEX_END ? 0 : GetCardDef(index)->value;
        if (value < 10) row->valueCounts[value]++;
        // Stores the slot number, not the card id. The bound keeps writes inside the array if more
        // cards match than were counted.
        if (row->indices && row->indexCount < row->count) row->indices.get()[row->indexCount++] = i;
    }
    return lists;
}

// Returns the number of corrections, with a capacity fix counting as one.
u32 RepairLoadedCardCollection() {
    u32 repairs = 0;
    if (gCardCount < CARD_COLLECTION_START_COUNT || gCardCount > CARD_COLLECTION_SIZE) {
        gCardCount = gCardCount < CARD_COLLECTION_START_COUNT ? CARD_COLLECTION_START_COUNT : CARD_COLLECTION_SIZE;
        repairs++;
    }
    // Walks the full array, after the capacity is corrected, so that leftovers beyond it are
    // emptied too.
    for (u16 i = 0; i < CARD_COLLECTION_SIZE; i++) {
        u16 entry = gCardCollection[i];
        if (IsEmptySlot(entry)) continue;
        const CardDef* def = GetCardDef(entry);
        if (i >= gCardCount || !def) {
            gCardCollection[i] = CARD_ID_EMPTY_SLOT;
            repairs++;
        }
    }
    return repairs;
}
