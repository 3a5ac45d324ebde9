// The automatic player's deck: which weak weapon cards it swaps for held
// ones, and the editor's rows that make those swaps with a person's keys.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bot/bot.h"

namespace {

using namespace PortBot;

// The starter deck (weapon kind 0 and three other cards); kind k costs
// 10 + 5k at value 1, each value a tenth more, 0 the dearest.
PortBotDeck StarterDeck(int cp) {
    // Value-initialised, so the held counts, the pop-up and the editor's state start at zero and
    // each test sets just what it needs.
    PortBotDeck d{};
    d.valid = 1;
    d.cp = cp;
    // 0xFFFF marks an empty slot, so the slots after the fifteen cards stay empty; the editor test
    // writes the same value for a card taken out.
    for (uint16_t& c : d.deck) c = 0xFFFF;
    const uint16_t ids[] = {7, 6, 5, 5, 4, 3, 4, 3, 2, 2, 1, 0, 185, 386, 207};
    for (int i = 0; i < 15; i++) d.deck[i] = ids[i];
    for (int id = 0; id < PORT_BOT_WEAPON_IDS; id++) {
        // Digit 0 counts as value 10. The tenth is an integer division, so card 5 costs 10 + 1 * 4
        // = 14, card 15 costs 15 + 1 * 4 = 19 and card 45 costs 30 + 3 * 4 = 42.
        const int base = 10 + 5 * (id / 10), v = id % 10 == 0 ? 10 : id % 10;
        d.cost[id] = uint16_t(base + base / 10 * (v - 1));
    }
    // The first twelve slots hold the weapon cards, whose costs add up to 160; with the three
    // others the deck comes to 190.
    for (int i = 0; i < 12; i++) d.cpCost += d.cost[d.deck[i]];
    d.cpCost += 30;  // the three other cards
    d.cardCount = 15;
    return d;
}

TEST(BotDeckPlan, SwapsWeakCardsValueForValueWithinTheCp) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> held;  // id, count
        int cpSpare;                            // CP above the deck's total
        std::vector<DeckSwap> swaps;
    };
    // Each swap reads slot, card out, card in. Against a 5 at 14 CP, a 15 costs 5 more, a 25 costs
    // 14 more and a 45 costs 28 more. So a spare of 4 allows nothing, while a spare of 5 is spent
    // to the last point on the 15 and passes over the 45.
    const Case cases[] = {
        {"nothing held", {}, 100, {}},
        {"a stronger kind of a value in the deck", {{15, 1}}, 100, {{2, 5, 15}}},
        {"two copies take both cards of that value", {{15, 2}}, 100, {{2, 5, 15}, {3, 5, 15}}},
        {"the strongest kind of the value first", {{25, 1}, {45, 1}, {15, 1}}, 100, {{2, 5, 45}, {3, 5, 25}}},
        {"no card of that value in the deck", {{18, 1}}, 100, {}},
        {"no stronger than the deck's own", {{5, 3}}, 100, {}},
        {"over the CP", {{15, 1}}, 4, {}},
        {"the CP takes the cheaper kind", {{45, 1}, {15, 1}}, 5, {{2, 5, 15}}},
    };
    for (const Case& c : cases) {
        PortBotDeck d = StarterDeck(0);
        // The budget is set from the deck's own total, so cpSpare is what the swaps together may
        // add.
        d.cp = d.cpCost + c.cpSpare;
        for (auto [id, n] : c.held) d.held[id] = uint8_t(n);
        DeckSwap got[kDeckSwapsMax];
        const int n = PlanDeckSwaps(d, got, kDeckSwapsMax);
        // An assertion and not an expectation, since the loop below reads c.swaps up to n.
        ASSERT_EQ(n, int(c.swaps.size())) << c.name;
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(got[i].slot, c.swaps[i].slot) << c.name << " swap " << i;
            EXPECT_EQ(got[i].out, c.swaps[i].out) << c.name << " swap " << i;
            EXPECT_EQ(got[i].in, c.swaps[i].in) << c.name << " swap " << i;
        }
    }
}

// Nine cards of each kind-3 value are held and CP is plentiful, so the plan is limited by the size
// of the array passed in: 3 asked for gives 3.
TEST(BotDeckPlan, BoundedAndStrongerKindsKept) {
    PortBotDeck d = StarterDeck(0);
    d.cp = 9999;
    for (int v = 0; v < 10; v++) d.held[30 + v] = 9;
    DeckSwap got[kDeckSwapsMax];
    EXPECT_EQ(PlanDeckSwaps(d, got, 3), 3);
    // Every weapon card of the deck goes once, and a kind-3 deck card stays.
    EXPECT_EQ(PlanDeckSwaps(d, got, kDeckSwapsMax), kDeckSwapsMax);
    // Slot 0 held the deck's one value-7 card. It becomes a 37, and with no 37 left in hand the
    // slot must not appear in a swap.
    d.deck[0] = 37;
    d.held[37] = 0;
    int n = PlanDeckSwaps(d, got, kDeckSwapsMax);
    for (int i = 0; i < n; i++) EXPECT_NE(got[i].slot, 0) << "a kind-3 card is not swapped for kind 3";
    EXPECT_EQ(PlanDeckSwaps(PortBotDeck{}, got, kDeckSwapsMax), 0) << "no deck of the first story";
}

TEST(BotDeckEditor, RowsDriveTheSwapsWithTheEditorsKeys) {
    // One swap: the 5 in slot 4 (row 1, column 1) for a 15 (kind 1).
    const DeckSwap swap{4, 5, 15};
    uint8_t want[PORT_BOT_WEAPON_IDS] = {};
    want[15] = 1;
    PortBotDeck out = StarterDeck(999);  // the 5 still in the deck
    // Slots 2 and 3 hold a 5 too, so the cursor has to go by the swap's slot: at row 1, column 0
    // it stands on slot 3, also a 5, and must still move right.
    out.deck[4] = 5;
    PortBotDeck gone = out;  // taken out, not yet replaced
    gone.deck[4] = 0xFFFF;
    PortBotDeck done = gone;
    done.deck[4] = 15;
    struct Case {
        const char* name;
        const PortBotDeck* deck;
        int view, col, row, scrollEnd, popup;
        uint16_t key;
        const char* why;
    };
    const Case cases[] = {
        {"a pop-up first", &out, PORT_BOT_DECK_VIEW_SELECT, 0, 0, 4, 1, PORT_BOT_KEY_A, "a pop-up is closed"},
        {"list: take out", &out, PORT_BOT_DECK_VIEW_SELECT, 0, 0, 4, 0, PORT_BOT_KEY_L, "weak cards to take out"},
        {"remove grid: down to its row", &out, PORT_BOT_DECK_VIEW_REMOVE_GRID, 0, 0, 4, 0, PORT_BOT_KEY_DOWN,
         "to the weak card"},
        {"remove grid: scrolled past it", &out, PORT_BOT_DECK_VIEW_REMOVE_GRID, 1, 0, 6, 0, PORT_BOT_KEY_UP,
         "to the weak card"},
        {"remove grid: along the row", &out, PORT_BOT_DECK_VIEW_REMOVE_GRID, 0, 1, 4, 0, PORT_BOT_KEY_RIGHT,
         "to the weak card"},
        {"remove grid: on it", &out, PORT_BOT_DECK_VIEW_REMOVE_GRID, 1, 1, 4, 0, PORT_BOT_KEY_A, "to the weak card"},
        {"remove grid: then add mode", &gone, PORT_BOT_DECK_VIEW_REMOVE_GRID, 1, 1, 4, 0, PORT_BOT_KEY_R,
         "on to the cards held"},
        {"list: put in", &gone, PORT_BOT_DECK_VIEW_SELECT, 0, 0, 4, 0, PORT_BOT_KEY_R, "stronger cards to put in"},
        {"add grid: to the kind's cell", &gone, PORT_BOT_DECK_VIEW_ADD_GRID, 0, 0, 4, 0, PORT_BOT_KEY_RIGHT,
         "to the stronger kind"},
        {"add grid: on it", &gone, PORT_BOT_DECK_VIEW_ADD_GRID, 1, 0, 4, 0, PORT_BOT_KEY_A, "to the stronger kind"},
        {"values: to column 1", &gone, PORT_BOT_DECK_VIEW_ADD_VALUE, 0, 0, 4, 0, PORT_BOT_KEY_RIGHT,
         "to the card's value"},
        {"values: up to row 0", &gone, PORT_BOT_DECK_VIEW_ADD_VALUE, 1, 3, 4, 0, PORT_BOT_KEY_UP,
         "to the card's value"},
        {"values: on it", &gone, PORT_BOT_DECK_VIEW_ADD_VALUE, 1, 0, 4, 0, PORT_BOT_KEY_A, "the card goes in"},
        {"values: done, back", &done, PORT_BOT_DECK_VIEW_ADD_VALUE, 1, 0, 4, 0, PORT_BOT_KEY_B,
         "no card of this kind to put in"},
        {"add grid: done, leave", &done, PORT_BOT_DECK_VIEW_ADD_GRID, 1, 0, 4, 0, 0x0008, "the deck is done"},
        {"list: done, leave", &done, PORT_BOT_DECK_VIEW_SELECT, 0, 0, 4, 0, 0x0008, "the deck is done"},
        {"another view: back", &done, 3, 0, 0, 4, 0, PORT_BOT_KEY_B, "back to the deck list"},
    };
    for (const Case& c : cases) {
        PortBotDeck d = *c.deck;
        d.editor = 1;
        d.shownIsActive = 1;
        // Slots lie three to a row. With scrollEnd 4 the cursor row is the deck row; with 6 the
        // rows on show start two further down, so cursor row 0 is already past row 1 and the key
        // is up.
        d.view = c.view, d.cursorCol = c.col, d.cursorRow = c.row, d.scrollRowEnd = c.scrollEnd, d.popup = c.popup;
        d.entryCount = 3;  // kinds 0, 1 and the 18th kind's magic
        d.entryKind[0] = 0, d.entryKind[1] = 1, d.entryKind[2] = 18;
        d.entryIndex = 1;
        // One copy of value 5 is left to put in until the 15 is in the deck, then none, which
        // sends the value view back.
        d.entryValues[5] = c.deck == &done ? 0 : 1;
        // No row expects 0xFFFF, so a rule that leaves keys unwritten fails here.
        uint16_t keys = 0xFFFF;
        EXPECT_STREQ(DeckEditorRule(d, &swap, 1, want, &keys), c.why) << c.name;
        EXPECT_EQ(keys, c.key) << c.name;
    }
    // The kind not offered: the editor is left rather than searched.
    PortBotDeck d = gone;
    // The one entry is of kind 0 by the zeroed entryKind, while the swap needs kind 1.
    d.editor = d.shownIsActive = 1, d.view = PORT_BOT_DECK_VIEW_ADD_GRID, d.scrollRowEnd = 4;
    d.entryCount = 1;
    uint16_t keys = 0;
    EXPECT_STREQ(DeckEditorRule(d, &swap, 1, want, &keys), "the stronger kind is not offered");
    EXPECT_EQ(keys, 0x0008);
}

}  // namespace
