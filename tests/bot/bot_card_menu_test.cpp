// A door's card menu: the sweep over its kinds and values, and a menu that
// finds no card turning to hunting.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

TEST_F(BotTest, AStuckCardMenuTurnsToHunting) {
    InRoom(3);
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    sGame.field.menuOpen = 1;
    for (uint32_t f = 0; f < 700; f++) PortBotKeys(f);
    EXPECT_EQ(gBotVisit.needCards, 0);
    EXPECT_EQ(PortBotKeys(720), B) << "past 700 menu frames: B on 0-1 of 30";
    EXPECT_EQ(gBotVisit.needCards, 1);
    // Out of the menu, an enemy is hunted instead of a door being sought.
    sGame.field.menuOpen = 0;
    sGame.field.enemyCount = 2;
    sGame.field.enemies[0] = {200, 56, 0};
    sGame.field.enemies[1] = {90, 60, 0};  // the nearer
    EXPECT_EQ(PortBotKeys(730), A) << "beside it: A on 0-1 of 10";
    EXPECT_EQ(PortBotKeys(725), RIGHT | DOWN);
    sGame.field.enemies[1] = {150, 56, 0};
    EXPECT_EQ(PortBotKeys(726), RIGHT) << "farther: walked to along the cells";
    // Battle clears the need.
    sGame.mode = "mode_battle";
    sGame.battle = {1, 0, 0, 0, 0, 0};
    PortBotKeys(727);
    EXPECT_EQ(gBotVisit.needCards, 0);
}

// A door's card menu as the player sees it: a row of kinds (six to a page),
// each with its held values; A on a key kind offers that card, A on a room
// kind opens its grid, where RIGHT steps through the values, A offers one
// and B leaves; B on the row cancels. DOWN (from a full page) and UP turn
// the page, the cursor landing on the card of the new page nearest the one
// it was on. Keys count when newly pressed.
struct CardMenu {
    std::vector<std::vector<int>> kinds;  // held values; an empty list marks a key kind
    bool (*accepts)(int kind, int value);
    bool story = false;  // a story door's keys: the grid shows no fits
    int required = 0;    // the value the door asks for (0: its plate shows none)
    int view = PORT_BOT_CARD_KINDS, cursor = 0, value = 0;
    int chosenKind = -1, chosenValue = -1;
    bool cancelled = false;
    uint16_t held = 0;

    bool Open() const { return chosenKind < 0 && !cancelled; }
    void Show(PortBotField* f) const {
        f->menuOpen = Open();
        f->cardView = Open() ? view : PORT_BOT_CARD_NONE;
        f->cardKinds = int(kinds.size());
        f->cardCursor = cursor;
        f->cardValues = view == PORT_BOT_CARD_VALUES ? int(kinds[size_t(cursor)].size()) : 0;
        f->cardStoryDoor = story;
        f->cardFits = 0;
        f->cardValue = view == PORT_BOT_CARD_VALUES ? kinds[size_t(cursor)][size_t(value)] : 0;
        f->cardRequired = required;
        if (view == PORT_BOT_CARD_VALUES)
            for (int v : kinds[size_t(cursor)])
                if (accepts(cursor, v)) f->cardFits |= 1 << v;
    }
    void Press(uint16_t keys) {
        const uint16_t fresh = keys & ~held;
        held = keys;
        const std::vector<int>& values = kinds[size_t(cursor)];
        if (view == PORT_BOT_CARD_VALUES) {
            if (fresh == A && accepts(cursor, values[size_t(value)]))
                chosenKind = cursor, chosenValue = values[size_t(value)];
            else if (fresh == B)
                view = PORT_BOT_CARD_KINDS;
            else if (fresh == RIGHT)
                value = (value + 1) % int(values.size());
            return;
        }
        const int n = int(kinds.size());
        if (fresh == B)
            cancelled = true;
        else if (fresh == A && values.empty() && accepts(cursor, 1))
            chosenKind = cursor, chosenValue = 1;
        else if (fresh == A && !values.empty())
            view = PORT_BOT_CARD_VALUES, value = 0;
        else if (fresh == RIGHT && cursor % 6 < 5 && cursor + 1 < n)
            cursor++;
        else if (fresh == LEFT && cursor % 6 > 0)
            cursor--;
        else if (fresh == DOWN && cursor / 6 * 6 + 6 < n)
            cursor = std::min(cursor + 6, n - 1);
        else if (fresh == UP && cursor >= 6)
            cursor -= 6;
    }
};

// The sweep finds the card a door takes wherever it lies: a later value of
// the first kind, a kind after one that no value opens, a key card at the
// row's end or on the second page; with none it cancels and goes hunting.
// At an ordinary door the lowest fitting value of the whole row is taken,
// a zero (it fits every door) only when nothing else fits.
TEST_F(BotTest, TheCardMenuSweepFindsTheCardTheDoorTakes) {
    // clang-format off
    struct Case {
        const char* name;
        std::vector<std::vector<int>> kinds;
        bool (*accepts)(int kind, int value);
        bool story;
        int kind, value;  // the card chosen, -1 none
    } cases[] = {
        {"ordinary door asking 2: the first kind's second value", {{1, 3}}, [](int, int v) { return v >= 2; }, false,
         0, 3},
        {"the first kind holds only a 1: the next kind's 4", {{1}, {4}}, [](int, int v) { return v >= 2; }, false, 1,
         4},
        {"the lowest fit of the row, not the first", {{5, 8}, {2, 9}, {7}}, [](int, int v) { return v >= 2; }, false,
         1, 2},
        {"the lowest fit in the row's last kind", {{5}, {6}, {3}}, [](int, int v) { return v >= 2; }, false, 2, 3},
        {"the lowest fit before key kinds on the next page", {{0}, {5}, {0}, {0, 6}, {}, {}, {}},
         [](int k, int v) { return k < 4 && v != 3; }, false, 1, 5},
        {"zero kept while another value fits", {{0, 1}, {4}}, [](int, int v) { return v == 0 || v >= 3; }, false, 1,
         4},
        {"zero when nothing else fits", {{0, 1}, {2}}, [](int, int v) { return v == 0 || v >= 3; }, false, 0, 0},
        {"a story door's key card after two room kinds", {{1, 2}, {3}, {}}, [](int k, int) { return k == 2; }, true,
         2, 1},
        {"a key card on the second page", {{1}, {2}, {3}, {4}, {5}, {6}, {}}, [](int k, int) { return k == 6; }, true,
         6, 1},
        {"a key card inside the third page of four",
         {{1}, {1}, {1}, {1}, {1}, {1}, {2}, {2}, {2}, {2}, {2}, {2}, {3}, {}, {3}, {3}, {3}, {3}, {4}},
         [](int k, int) { return k == 13; }, true, 13, 1},
        {"a room kind inside the second page of four",
         {{1}, {1}, {1}, {1}, {1}, {1}, {2}, {2}, {5}, {2}, {2}, {2}, {3}, {3}, {3}, {3}, {3}, {3}, {4}},
         [](int k, int v) { return k == 8 && v == 5; }, false, 8, 5},
        {"a key card before the room kind the door takes", {{}, {5}}, [](int k, int) { return k == 1; }, true, 1, 5},
        {"nothing opens the door", {{1}, {}}, [](int, int) { return false; }, false, -1, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        InRoom(3);
        PortBotReset();
        PlaceAtCell(2, 3);
        MakeGrid(&sGrid, {"......", "......", "......"});
        CardMenu menu{c.kinds, c.accepts, c.story};
        testing::internal::CaptureStderr();
        uint32_t f = 0;
        for (; f < 30000 && menu.Open(); f++) {
            menu.Show(&sGame.field);
            menu.Press(PortBotKeys(f));
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(menu.chosenKind, c.kind) << c.name;
        EXPECT_EQ(menu.chosenValue, c.value) << c.name;
        EXPECT_EQ(menu.cancelled, c.kind < 0) << c.name;
        EXPECT_EQ(gBotVisit.needCards, c.kind < 0 ? 1 : 0) << c.name;
        if (c.kind < 0)
            EXPECT_NE(log.find("card menu of room 3 cancelled"), std::string::npos) << c.name;
        else
            EXPECT_LT(f, c.kinds.size() > 12 ? 20000u : 40u * 40) << c.name << ": found within a sweep";
        // Past two pages the first sweep's page turns skip kinds: those are
        // found when the row is swept again page by page.
        EXPECT_EQ(log.find("kinds not tried, swept again page by page") != std::string::npos, c.kinds.size() > 12)
            << c.name << log;
    }
    // The very value the door asks for is taken at once, in the first grid.
    InRoom(3);
    PortBotReset();
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"......", "......", "......"});
    CardMenu menu{{{0, 2}, {3}}, [](int, int v) { return v == 0 || v >= 2; }};
    menu.required = 2;
    bool moved = false;
    for (uint32_t f = 0; f < 30000 && menu.Open(); f++) {
        menu.Show(&sGame.field);
        menu.Press(PortBotKeys(f));
        moved = moved || menu.cursor != 0;
    }
    EXPECT_EQ(menu.chosenKind, 0);
    EXPECT_EQ(menu.chosenValue, 2);
    EXPECT_FALSE(moved) << "taken before the row was looked along";
}

}  // namespace
