// What a shop room sells and what a pack holds: the tiers by floor, the
// prices, the three card tables and the roll of five cards.
#include "card/card_collection.h"
#include "card/card_def.h"
#include "heap.h"
#include "map/map_floor.h"
#include "menu/menu_trace.h"
#include "menu/pomkin_shop.h"
#include "menu/stock_mes_disp.h"
#include "menu/ms_shop.h"
#include "player_progression.h"
#include "port/port.h"
#include "random.h"

// clang-format off
#define ROW_TIERS_0 {0, 0, -1, -1}
#define ROW_TIERS_1 {0, 0, 0, 0}
#define ROW_TIERS_6 {0, 1, 1, 2}
#define ROW_TIERS_10 {0, 1, 2, 3}
// Repeats one row of slot tiers for the four categories, so on a given floor they all offer the
// same tiers. In such a row -1 marks a slot with no pack.
#define FLOOR(row) {row, row, row, row}
// clang-format on

const s16 sPomkinPackTiers[POMKIN_FLOOR_COUNT][POMKIN_CATEGORY_COUNT][POMKIN_PACK_SLOTS] = {
    FLOOR(ROW_TIERS_0),  FLOOR(ROW_TIERS_1),  FLOOR(ROW_TIERS_1),  FLOOR(ROW_TIERS_1), FLOOR(ROW_TIERS_1),
    FLOOR(ROW_TIERS_1),  FLOOR(ROW_TIERS_6),  FLOOR(ROW_TIERS_6),  FLOOR(ROW_TIERS_6), FLOOR(ROW_TIERS_6),
    FLOOR(ROW_TIERS_10), FLOOR(ROW_TIERS_10), FLOOR(ROW_TIERS_10),
};

// Indexed by category, then tier. The category is the one stored in sPomkinShopRowCategory, not
// the row on screen.
const s16 sPomkinPackPrices[POMKIN_CATEGORY_COUNT][POMKIN_TIER_COUNT] = {
    {100, 200, 300, 500},
    {200, 250, 270, 300},
    {150, 200, 300, 350},
    {150, 200, 300, 400},
};

// Each row holds a card id, an unlock flag and one weight per tier. The id is the first of ten, as
// RollOne adds a value of 0 to 9. In each of the three tables every tier's weights sum to 100, so
// within a single category a weight reads as a percentage.
static constexpr PomkinPackCardDef sPomkinAttackPackCards[] = {
    {0, 0, {0, 0, 0, 0}},      {10, 1, {20, 14, 4, 4}},  {30, 3, {20, 14, 4, 4}},  {50, 5, {20, 14, 4, 4}},
    {100, 10, {20, 14, 4, 4}}, {80, 8, {20, 14, 4, 4}},  {70, 7, {0, 5, 10, 6}},   {20, 2, {0, 5, 10, 6}},
    {40, 4, {0, 5, 10, 6}},    {90, 9, {0, 5, 10, 6}},   {60, 6, {0, 5, 10, 6}},   {110, 11, {0, 5, 10, 6}},
    {120, 12, {0, 0, 5, 10}},  {130, 13, {0, 0, 5, 10}}, {140, 15, {0, 0, 5, 10}}, {150, 16, {0, 0, 5, 10}},
    {160, 14, {0, 0, 0, 4}},
};
static constexpr PomkinPackCardDef sPomkinMagicPackCards[] = {
    {170, 17, {15, 10, 5, 5}},  {180, 18, {15, 10, 5, 5}}, {190, 19, {15, 10, 5, 5}},  {210, 21, {0, 5, 10, 5}},
    {220, 22, {0, 5, 10, 5}},   {230, 23, {0, 5, 10, 5}},  {200, 20, {10, 5, 0, 0}},   {260, 24, {20, 5, 5, 5}},
    {270, 25, {10, 20, 8, 10}}, {280, 26, {0, 0, 8, 10}},  {290, 27, {10, 20, 8, 10}}, {300, 28, {0, 0, 8, 10}},
    {310, 29, {0, 0, 8, 10}},   {320, 30, {5, 5, 10, 15}},
};
static constexpr PomkinPackCardDef sPomkinItemPackCards[] = {
    {380, 31, {50, 40, 0, 0}}, {410, 34, {50, 40, 20, 15}}, {390, 32, {0, 10, 25, 20}}, {420, 35, {0, 10, 25, 20}},
    {400, 33, {0, 0, 15, 20}}, {430, 36, {0, 0, 15, 15}},   {440, 37, {0, 0, 0, 10}},
};

// The order must match the category numbers, since GatherCandidates compares the index with the
// category. The counts are typed by hand and must follow the arrays.
const PomkinPackCardTable sPomkinPackCardTables[3] = {
    {sPomkinAttackPackCards, 17},
    {sPomkinMagicPackCards, 14},
    {sPomkinItemPackCards, 7},
};

// First cards by catalog category: attack, magic, item.
static constexpr u16 kFallbackFirstCards[3] = {0, 200, 380};
// Upper ends (exclusive) of the value cuts of a roll 0-99.
static constexpr u8 kValueCuts[9] = {5, 20, 35, 51, 65, 75, 85, 91, 96};

// Category shown in each screen row. Filled rows come first without gaps, which the shop's cursor
// code relies on.
s16 sPomkinShopRowCategory[POMKIN_CATEGORY_COUNT];
// For each row, the packs still on sale, closed up to the left: [0] is the original slot, [1] the
// tier, both -1 when empty.
s16 sPomkinShopPacks[POMKIN_CATEGORY_COUNT][POMKIN_PACK_SLOTS][2];
u16 sPomkinPackCardIds[POMKIN_PACK_CARDS];

// Rebuilds both lists from the floor's tiers and the room's bought flags, and returns 1 if
// anything is left. On floor 6 the tiers are 0, 1, 1, 2; with slot 0 bought, the row becomes
// (1,1), (2,1), (3,2) and one empty entry.
u8 BuildPomkinPackList(s32 floor) {
    for (s32 r = 0; r < POMKIN_CATEGORY_COUNT; r++) {
        sPomkinShopRowCategory[r] = POMKIN_ROW_NONE;
        for (s32 k = 0; k < POMKIN_PACK_SLOTS; k++) sPomkinShopPacks[r][k][0] = sPomkinShopPacks[r][k][1] = -1;
    }
    if (floor < 0 || floor >= POMKIN_FLOOR_COUNT) {
        PortLog("shop: floor %d is out of range (0-12); nothing is sold", int(floor));
        return 0;
    }
    u32 room = gMapFloorState.room;
    s32 rows = 0;
    for (s32 c = 0; c < POMKIN_CATEGORY_COUNT; c++) {
        s32 n = 0;
        for (s32 p = 0; p < POMKIN_PACK_SLOTS; p++) {
            s16 tier = sPomkinPackTiers[floor][c][p];
            // A room past the flag words counts as not bought.
            bool bought = room < 32 && IsPomkinPackBought(room, u32(c), u32(p));
            if (tier < 0 || bought) continue;
            // The original slot is kept because the bought flags are keyed by it, while the
            // position n shifts as packs sell.
            sPomkinShopPacks[rows][n][0] = s16(p);
            sPomkinShopPacks[rows][n][1] = tier;
            n++;
        }
        // A category with nothing left takes no row, so the next one moves up into its place.
        if (n) sPomkinShopRowCategory[rows++] = s16(c);
    }
    return rows > 0;
}

// Counts the cuts at or below the roll: 0-4 gives 0, 50 passes 5, 20 and 35 and gives 3, 96-99
// gives 9.
u16 GetPomkinCardValueForRoll(u32 roll) {
    roll %= 100;
    u16 v = 0;
    while (v < 9 && roll >= kValueCuts[v]) v++;
    return v;
}

u16 RollPomkinCardValue() { return GetPomkinCardValueForRoll(GetRandom()); }

static s32 CatalogCategory(u16 id) {
    const CardDef* d = GetCardDef(id);
    return d ? d->category : -1;
}

// The candidates of a roll: rows with a weight for the tier, in table order.
static u32 GatherCandidates(const PomkinPackCardDef** out, s32 category, s32 tier) {
    u32 n = 0;
    for (s32 t = 0; t < 3; t++) {
        if (category != POMKIN_CATEGORY_MIXED && t != category) continue;
        const PomkinPackCardTable& table = sPomkinPackCardTables[t];
        for (s32 i = 0; i < table.count; i++)
            if (table.cards[i].weights[tier]) {
                // A null out makes this a pure count. The caller sizes its buffer with that pass
                // and fills it with a second, so both must apply the same test.
                if (out) out[n] = &table.cards[i];
                n++;
            }
    }
    return n;
}

// Weighted pick; needs at least one candidate and total equal to the sum of their weights. For a
// tier 1 item pack the weights are 40, 40, 10, 10: r = 85 passes the sums 40 and 80 and stops at
// 90, the third candidate, card 390.
static u16 RollOne(const PomkinPackCardDef* const* candidates, u32 count, u32 total, s32 tier) {
    u32 r = GetRandom() % total;
    u32 sum = 0;
    const PomkinPackCardDef* pick = candidates[count - 1];
    for (u32 i = 0; i < count; i++) {
        sum += candidates[i]->weights[tier];
        if (sum > r) {
            pick = candidates[i];
            break;
        }
    }
    u16 base = pick->cardId;
    // A kind not yet obtained is swapped for the first card of its catalog category, or for card 0
    // if the category is not one of the three.
    if (!IsCardKindObtained(pick->unlockFlag)) {
        s32 c = CatalogCategory(pick->cardId);
        base = c >= 0 && c < 3 ? kFallbackFirstCards[c] : 0;
    }
    u16 id = u16(base + RollPomkinCardValue());
    s32 c = CatalogCategory(id);
    // The category is read before the flag changes the id. Other categories skip the premium draw,
    // so they use one random number less.
    if ((c == CARD_CATEGORY_ATTACK || c == CARD_CATEGORY_MAGIC) && GetRandom() % 100 < 10) id |= CARD_FLAG_PREMIUM;
    return id;
}

u32 RollPomkinPackCards(s32 category, s32 tier) {
    // Cleared before any check, so every early return leaves no cards from an earlier pack.
    for (u16& id : sPomkinPackCardIds) id = CARD_ID_NONE;
    if (category < 0 || category >= POMKIN_CATEGORY_COUNT || tier < 0 || tier >= POMKIN_TIER_COUNT) {
        PortLog("shop: pack category %d tier %d is out of range; no cards", int(category), int(tier));
        return 0;
    }
    u32 count = GatherCandidates(nullptr, category, tier);
    if (!count) return 0;  // a pack without candidates holds nothing, not the last pack's cards
    auto** candidates = static_cast<const PomkinPackCardDef**>(EwramAlloc(count * sizeof(void*)));
    if (!candidates) {
        PortLog("shop: no memory for the pack's candidates; no cards");
        return 0;
    }
    GatherCandidates(candidates, category, tier);
    u32 total = 0;
    for (u32 i = 0; i < count; i++) total += candidates[i]->weights[tier];
    for (u16& id : sPomkinPackCardIds) {
        id = RollOne(candidates, count, total, tier);
        // The cards enter the collection here, before the opening is shown. A refused card pays
        // its point value instead, and its id stays in the list.
        if (ObtainCard(id) < 0) {
            u16 value = GetCardPomkinPointValue(id);
            AddPomkinPoints(value);
            MenuTrace("shop card %u refused: %u points, now %u", unsigned(id), unsigned(value),
                      unsigned(GetPomkinPoints()));
        }
    }
    EwramFree(candidates);
    MenuTrace("shop pack category %d tier %d: cards %u %u %u %u %u", int(category), int(tier),
              unsigned(sPomkinPackCardIds[0]), unsigned(sPomkinPackCardIds[1]), unsigned(sPomkinPackCardIds[2]),
              unsigned(sPomkinPackCardIds[3]), unsigned(sPomkinPackCardIds[4]));
    return POMKIN_PACK_CARDS;
}
