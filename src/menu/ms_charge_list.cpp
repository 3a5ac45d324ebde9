// The selling list and the sale of a card. The list is rebuilt from the
// collection; a sale changes the line, the counts and the collection slot.
#include "card/card_collection.h"
#include "card/card_def.h"
#include "menu/menu_trace.h"
#include "menu/pomkin_shop.h"
#include "menu/stock_mes_disp.h"
#include "menu/ms_charge.h"

// Builds the selling list from the collection and keeps it in step with each sale, so no rebuild
// is needed in between. MsChargeBuildCardList folds the loose cards into lines, sorts them and
// derives where each category starts. MsChargeSellCard then lowers the counts and frees the
// collection slot but leaves the line standing; MsChargeRemoveCard takes the line out and shifts
// the category starts. Apart from the list, the shopkeeper's functions run a small timer that
// MsChargeStepPomkin counts down once a frame.
static u32 SortKey(u8 premium, u32 category, u16 catalogNumber) {
    // Category 0 gives 0x01000000 plain and 0x03000000 premium, category 1 gives 0x04000000 and
    // 0x0C000000, so no two groups overlap. Category 3 premium reaches 0xC0000000, the most that
    // fits in 32 bits, so the category must stay below 4.
    return (u32(premium ? 3 : 1) << 24 << (2 * category)) + catalogNumber;
}

static void ClearLine(MsCard* c) {
    *c = MsCard{};
    c->kind = MS_CARD_KIND_EMPTY;
    c->cardId = MS_CARD_ID_EMPTY;
}

// Only the kind decides: a line whose counts have all dropped to 0 is not empty until it is
// removed.
u8 MsCardIsEmpty(const MsCard* card) { return card->kind == MS_CARD_KIND_EMPTY; }

// Stable: a line moves only past lines with a greater key.
static void SortLines(MsCard* cards, s32 n) {
    for (s32 i = 1; i < n; i++) {
        MsCard c = cards[i];
        s32 j = i - 1;
        for (; j >= 0 && cards[j].sortKey > c.sortKey; j--) cards[j + 1] = cards[j];
        cards[j + 1] = c;
    }
}

void MsChargeBuildCardList(MsChargeList* list) {
    for (s32 i = 0; i < MS_CARD_LINES; i++) ClearLine(&list->cards[i]);
    list->deckCardCount = s16(CountCardsInDecks());
    list->collectionCount = CountCollectionCards();
    for (s32 c = 0; c < 4; c++) list->categoryStart[c] = list->categoryEntryCount[c] = list->categoryCardCount[c] = 0;
    list->cardTotal = 0;
    // An empty collection leaves cleared lines and zero counts.
    if (gCardCount == 0) return;
    // Line of each kind and premium state, -1 before the first card.
    s16 lineOf[MS_CARD_KIND_EMPTY][2];
    for (auto& l : lineOf) l[0] = l[1] = -1;
    s32 lines = 0;
    u16 count = gCardCount < CARD_COLLECTION_SIZE ? gCardCount : CARD_COLLECTION_SIZE;
    for (u16 slot = 0; slot < count; slot++) {
        u16 id = gCardCollection[slot];
        u16 index = id & CARD_INDEX_MASK;
        // Cards in a deck are passed over, so they can be neither listed nor sold.
        if (index == CARD_ID_EMPTY_SLOT || (id & CARD_FLAG_IN_ANY_DECK) || index > MS_CARD_INDEX_MAX) continue;
        const CardDef* d = GetCardDef(id);
        // These bounds protect the arrays indexed below: 4 categories, 143 kinds and 10 values.
        if (!d || d->category >= 4 || d->kind >= MS_CARD_KIND_EMPTY || d->value > 9) continue;
        u8 premium = (id & CARD_FLAG_PREMIUM) != 0;
        list->categoryCardCount[d->category]++;
        list->cardTotal++;
        s16& line = lineOf[d->kind][premium];
        if (line < 0) {
            // 143 kinds in two premium states make exactly 286 lines, so the limit holds every
            // combination.
            if (lines >= MS_CARD_LINES) continue;
            line = s16(lines++);
            MsCard& c = list->cards[line];
            c.kind = d->kind;
            c.cardId = d->catalogNumber;
            c.category = d->category;
            c.premium = premium;
            c.sortKey = SortKey(premium, d->category, d->catalogNumber);
            list->categoryEntryCount[d->category]++;
        }
        MsCard& c = list->cards[line];
        c.values[d->value][0]++;
        c.values[d->value][1] = s16(index);
    }
    // Running sums: entry counts of 5, 3, 0 and 2 give starts 0, 5, 8 and 8. They match the lines
    // once these are sorted by category.
    for (s32 c = 1; c < 4; c++)
        list->categoryStart[c] = s16(list->categoryStart[c - 1] + list->categoryEntryCount[c - 1]);
    // Sorting must come last, because lineOf holds positions from before it.
    SortLines(list->cards, lines);
}

s32 FindMsCard(const MsChargeList* list, u16 kind, u8 premium, s32 count) {
    for (s32 i = 0; i < count && i < MS_CARD_LINES; i++)
        if (list->cards[i].kind == kind && list->cards[i].premium == premium) return i;
    return -1;
}

// The id carries no deck flag, so the comparison in MsChargeSellCard does not match a copy that is
// in a deck.
static u16 LineCardId(const MsCard& c, s32 value) {
    return u16(c.values[value][1] | (c.premium ? CARD_FLAG_PREMIUM : 0));
}

static const MsCard* Line(const MsChargeList* list, s32 index, s32 value) {
    if (index < 0 || index >= MS_CARD_LINES || value < 0 || value > 9) return nullptr;
    const MsCard* c = &list->cards[index];
    return MsCardIsEmpty(c) ? nullptr : c;
}

u16 GetMsChargeCardPoints(const MsChargeList* list, s32 index, s32 value) {
    const MsCard* c = Line(list, index, value);
    return c ? GetCardPomkinPointValue(LineCardId(*c, value)) : 0;
}

MsChargeSaleOutcome GetMsChargeSaleOutcome(const MsChargeList* list, s32 index, s32 value) {
    // With 99000 points a card worth 999 may go, reaching 99999, while one worth 1000 is refused.
    if (GetPomkinPoints() + GetMsChargeCardPoints(list, index, value) >= MS_CHARGE_POINTS_LIMIT)
        return MS_CHARGE_SALE_REFUSED;
    return list->collectionCount > 1 ? MS_CHARGE_SALE_QUESTION : MS_CHARGE_SALE_NOTICE;
}

u8 MsChargeSellCard(MsChargeList* list, s32 index, s32 value) {
    const MsCard* line = Line(list, index, value);
    if (!line || line->values[value][0] <= 0) return 0;
    MsCard& c = list->cards[index];
    u16 id = LineCardId(c, value);
    u16 count = gCardCount < CARD_COLLECTION_SIZE ? gCardCount : CARD_COLLECTION_SIZE;
    for (u16 slot = 0; slot < count; slot++) {
        // Nothing has changed up to here, so a failed search leaves list and points as they were.
        if (gCardCollection[slot] != id) continue;
        u32 before = GetPomkinPoints();
        AddPomkinPoints(GetCardPomkinPointValue(id));
        list->categoryCardCount[c.category & 3]--;
        list->cardTotal--;
        list->collectionCount--;
        c.values[value][0]--;
        ClearCardCollectionSlot(&gCardCollection[slot]);
        MenuTrace("charge sold card %u slot %u points %u -> %u", unsigned(id), unsigned(slot), unsigned(before),
                  unsigned(GetPomkinPoints()));
        return 1;
    }
    return 0;
}

void MsChargeRemoveCard(MsChargeList* list, s32 index) {
    if (index < 0 || index >= MS_CARD_LINES) return;
    // Read before the shift, which overwrites this line.
    u32 category = list->cards[index].category & 3;
    for (s32 i = index; i + 1 < MS_CARD_LINES; i++) list->cards[i] = list->cards[i + 1];
    // After the shift the last two lines are equal, so the last one is cleared.
    ClearLine(&list->cards[MS_CARD_LINES - 1]);
    for (u32 c = category + 1; c < 4; c++) list->categoryStart[c]--;
    list->categoryEntryCount[category]--;
}

void MsChargeSetPomkinPose(MsChargePomkin* p, s16 pose) { p->pending = pose; }

void MsChargeStartSale(MsChargePomkin* p) { p->timer = MS_CHARGE_SALE_FRAMES; }

s16 MsChargeStepPomkin(MsChargePomkin* p) {
    if (p->timer > 0) {
        s16 start = -1;
        if (p->anim != MS_CHARGE_SALE_ANIM) {
            // The pose shown when the sale began comes back after it.
            if (p->pending < 0) p->pending = p->anim;
            p->anim = start = MS_CHARGE_SALE_ANIM;
        }
        // On the last sale frame the code falls through, so the waiting pose starts in that same
        // frame.
        if (--p->timer > 0) return start;
    }
    if (p->pending < 0) return -1;
    s16 pose = p->pending;
    p->pending = -1;
    // A pose already showing is not started again.
    if (pose == p->anim) return -1;
    p->anim = pose;
    return pose;
}
