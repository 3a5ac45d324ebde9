/*
 * Checks the card table and the two functions that price a card id from it. One test walks
 * gCardDefs directly, by groups of ten and then by index ranges; the other passes ids, flag bits
 * included, to the pricing functions. Both only read shared data, so neither needs a battle or a
 * game state.
 */
#include <gtest/gtest.h>

#include "card/card_def.h"

namespace {

TEST(CardDef, CatalogKeepsTheGroupRules) {
    for (u16 i = 0; i < CARD_PLAYER_INDEX_END; i++) {
        const CardDef& d = gCardDefs[i];
        // Cards come in tens that share a kind and a cost base. Index 27, for example, is compared
        // with 20 and must have value 7 and catalog number 21.
        const CardDef& first = gCardDefs[i - i % 10];
        EXPECT_EQ(d.value, i % 10) << i;
        EXPECT_EQ(d.catalogNumber, (i / 10) * 10 + 1) << i;
        EXPECT_EQ(d.cpCost, first.cpCost) << i;
        EXPECT_EQ(d.kind, first.kind) << i;
    }
    struct Range {
        u16 first, last;
        u8 category;
        u16 flags, kindLo, kindHi;
    } ranges[] = {
        {0, 169, CARD_CATEGORY_ATTACK, 0, 0, 16},
        {170, 239, CARD_CATEGORY_MAGIC, 0, 18, 24},
        {240, 259, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_FRIEND, 39, 40},
        {260, 329, CARD_CATEGORY_MAGIC, CARD_DEF_FLAG_SUMMON, 25, 31},
        {330, 379, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_FRIEND, 41, 45},
        {380, 449, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_ITEM, 32, 38},
        {655, 659, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_GIMMICK, 98, 102},
        {660, 669, CARD_CATEGORY_ATTACK, 0, 17, 17},
        {670, 679, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_FRIEND, 46, 46},
    };
    for (const Range& r : ranges) {
        for (u16 i = r.first; i <= r.last; i++) {
            EXPECT_EQ(gCardDefs[i].category, r.category) << i;
            EXPECT_EQ(gCardDefs[i].flags, r.flags) << i;
            EXPECT_GE(gCardDefs[i].kind, r.kindLo) << i;
            EXPECT_LE(gCardDefs[i].kind, r.kindHi) << i;
        }
    }
    EXPECT_EQ(gCardDefs[0].cpCost, 10);
}

TEST(CardDef, CostAndShopValue) {
    // The cost is the base plus a step for each value above 1, with 0 counted as 10. The step is 1
    // for base 10 and 2 for base 25: value 0 on base 10 costs 10 + 9 x 1 = 19, value 9 on base 25
    // costs 25 + 8 x 2 = 41.
    struct Case {
        u16 id;
        u16 cost, value;
    } cases[] = {
        {0x0001, 10, 4},           // value 1 costs the base
        {0x0005, 14, 4},           // base 10 + 1 x 4
        {0x0000, 19, 6},           // value 0 counts as 10
        {0x8005, 10, 14},          // premium costs the base but keeps its shop value
        {0x1005 | 0x4000, 14, 4},  // deck bits change nothing
        {39, 41, 16},              // base 25, value 9
        {30, 43, 16},              // base 25, value 0
        {CARD_ID_NONE, 0, 0},      // holes cost nothing
        {CARD_ID_EMPTY_SLOT, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetCardCpCost(c.id), c.cost) << std::hex << c.id;
        EXPECT_EQ(GetCardPomkinPointValue(c.id), c.value) << std::hex << c.id;
    }
    // From index 450 the base is the cost whatever the value.
    for (u16 i : {450, 459, 541, 949}) {
        EXPECT_EQ(GetCardCpCost(i), gCardDefs[i].cpCost) << i;
        EXPECT_EQ(GetCardCpCost(i | CARD_FLAG_PREMIUM), gCardDefs[i].cpCost) << i;
    }
}

}  // namespace
