// The automatic player's card supply: its rows, which door's room is made
// anew, and the struck open door in a room over a stand-in game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bot/bot.h"
#include "bot/field_rules.h"
#include "port/game.h"

namespace {

using namespace PortBot;

TEST(BotCardsRules, RowsInTheirOrder) {
    struct Case {
        const char* name;
        CardsView view;
        CardsChoice choice;
        const char* why;
    };
    // doorWaits, enemies, huntOver, remakeSide, roomCards, elsewhereSide, remakeElsewhereSide
    const Case cases[] = {
        {"no door waiting", {0, 3, 0, 2}, CARDS_GO_ON, "no door waits for cards"},
        {"enemies to win cards from", {1, 2, 0, 2}, CARDS_HUNT, "enemies in the room"},
        {"the hunt over, a door to strike", {1, 2, 1, 2}, CARDS_REMAKE, "a room next door to make anew"},
        {"nobody here, a door to strike", {1, 0, 0, 0}, CARDS_REMAKE, "a room next door to make anew"},
        {"room cards held: made anew first", {1, 0, 0, 0, 2, 1}, CARDS_REMAKE, "a room next door to make anew"},
        {"key cards only, enemies elsewhere", {1, 0, 0, 0, 0, 1}, CARDS_ELSEWHERE, "enemies left in another room"},
        {"no door to strike, enemies elsewhere", {1, 0, 0, -1, 2, 3}, CARDS_ELSEWHERE, "enemies left in another room"},
        {"nobody anywhere, a door to strike beyond",
         {1, 0, 0, -1, 2, -1, 3},
         CARDS_ELSEWHERE,
         "a room to make anew beyond another room"},
        {"enemies elsewhere before a door beyond",
         {1, 0, 0, -1, 2, 1, 3},
         CARDS_ELSEWHERE,
         "enemies left in another room"},
        {"key cards only, a door beyond", {1, 0, 0, -1, 0, -1, 3}, CARDS_GO_ON, "no door to make a room behind"},
        {"key cards only, nobody anywhere", {1, 0, 0, 0, 0, -1}, CARDS_GO_ON, "no room card to make a room with"},
        {"nobody here, no door", {1, 0, 0, -1}, CARDS_GO_ON, "no door to make a room behind"},
    };
    for (const Case& c : cases) {
        const char* why = nullptr;
        EXPECT_EQ(CardsRule(c.view, &why), c.choice) << c.name;
        EXPECT_STREQ(why, c.why) << c.name;
    }
}

// Room 2 (story door on side 0 into room 9, keys asked) next to room 0
// (side 3) and room 5, the exit room (side 1); the event room is 4.
PortBotFloor CardsFloor() {
    PortBotFloor f{};
    f.valid = 1;
    memset(f.links, 255, sizeof f.links);
    f.links[2][0] = 9, f.links[2][3] = 0, f.links[2][1] = 5, f.links[0][2] = 2;
    f.exitRoom = 5;
    f.eventDoorCount = 2;
    f.eventDoors[0] = {1, 255, 4, 2, 1, 3, 1};
    f.eventDoors[1] = {3, 0, 9, 0, 2, 1, 0};
    f.storyStepDoor = 2;
    f.roomFlags[0] = f.roomFlags[2] = f.roomFlags[5] = PORT_BOT_ROOM_VISITED;
    f.roomCardsHeld[0] = 1, f.roomCardsHeld[3] = 2;  // the rooms were made without cards
    return f;
}

PortBotField CardsField() {
    PortBotField fl{};
    fl.present = 1;
    fl.room = 2;
    fl.savePointTaught = 1;
    const uint16_t open = PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN;
    fl.doors[0] = {uint16_t(PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_EVENT), 4, 0, 9};
    fl.doors[1] = {open, 0, 5, 5};
    fl.doors[2] = {0, 0, 0, 255};
    fl.doors[3] = {open, 0, 2, 0};
    return fl;
}

struct BotCards : testing::Test {
    void SetUp() override { PortBotReset(); }
    void TearDown() override { PortBotReset(); }
};

TEST_F(BotCards, TheStoryDoorWaitsUntilMoreCardsAreHeld) {
    const PortBotFloor f = CardsFloor();
    gBotDoorTries.cards = 3;
    EXPECT_EQ(StoryDoorWaits(f), 0) << "never cancelled";
    EXPECT_EQ(DoorWaits(f), 0);
    gBotDoorTries.cardWait[0][2] = 4;
    EXPECT_EQ(StoryDoorWaits(f), 0);
    EXPECT_EQ(DoorWaits(f), 1) << "a door on the way waits";
    gBotDoorTries.cardWait[0][2] = 0;
    gBotDoorTries.cardWait[2][0] = 4;
    EXPECT_EQ(StoryDoorWaits(f), 1);
    gBotDoorTries.cards = 4;
    EXPECT_EQ(StoryDoorWaits(f), 0) << "a card more";
    gBotDoorTries.cards = 3;
    PortBotFloor other = f;
    other.storyStepDoor = 1;  // the event room's step: its door is done
    EXPECT_EQ(StoryDoorWaits(other), 0);
    EXPECT_EQ(DoorWaits(f), 1) << "the story door waits";
    StoryDoorWaitLess(f);
    EXPECT_EQ(gBotDoorTries.cardWait[2][0], 3);
    EXPECT_EQ(StoryDoorWaits(f), 0) << "a room made anew took a card";
    gBotDoorTries.cardWait[2][0] = 1;
    StoryDoorWaitLess(f);
    EXPECT_EQ(gBotDoorTries.cardWait[2][0], 1) << "not below one";
}

TEST_F(BotCards, TheRoomMadeAnewIsAnOpenOrdinaryRoomSeenBefore) {
    PortBotFloor f = CardsFloor();
    PortBotField fl = CardsField();
    EXPECT_EQ(RemakeSide(f, fl, 2), 3) << "room 0; the exit room and the story door are left alone";
    gBotDoorTries.cards = 2;
    gBotDoorTries.cardWait[2][3] = 3;
    EXPECT_EQ(RemakeSide(f, fl, 2), -1) << "its own card menu found no card";
    gBotDoorTries.cardWait[2][3] = 0;
    gBotDoor.skipSides = 1u << 3;
    EXPECT_EQ(RemakeSide(f, fl, 2), -1) << "given up in this visit";
    gBotDoor.skipSides = 0;
    fl.doors[3].flags = PORT_BOT_DOOR_PRESENT;
    EXPECT_EQ(RemakeSide(f, fl, 2), -1) << "a closed door is opened, not struck again";
    fl = CardsField();
    f.roomFlags[0] = 0;
    EXPECT_EQ(RemakeSide(f, fl, 2), -1) << "a room not seen is explored instead";
    f = CardsFloor();
    fl.doors[3].room = 7;
    EXPECT_EQ(RemakeSide(f, fl, 2), -1) << "the door records are another room's";
    EXPECT_EQ(RemakeSide(PortBotFloor{}, CardsField(), 2), -1) << "no floor graph";
}

// Each visit gives a door made anew one try (a short visit, bounced out
// and back): given up six times on the floor it is left there, until a card
// more is held.
TEST_F(BotCards, ADoorMadeAnewGivenUpSixTimesOnTheFloorIsLeft) {
    const PortBotFloor f = CardsFloor();
    const PortBotField fl = CardsField();
    gBotDoorTries.cards = 3;
    testing::internal::CaptureStderr();
    for (int i = 0; i < kRemakeFloorTries - 1; i++) NoteRemakeGivenUp(2, 3, 100 + i);
    EXPECT_EQ(RemakeSide(f, fl, 2), 3);
    NoteRemakeGivenUp(2, 3, 200);
    EXPECT_EQ(RemakeSide(f, fl, 2), -1);
    gBotDoorTries.cards = 4;
    EXPECT_EQ(RemakeSide(f, fl, 2), 3) << "a card more";
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 200 room 2 door side 3 left to make anew on this floor: its tries given up 6 "
                       "times\n"),
              std::string::npos)
        << log;
}

// Room 2's neighbours 0 (side 3) and 5 (side 1); room 1 lies beyond room 0.
TEST_F(BotCards, TheNearestRoomSeenWithEnemiesLeft) {
    PortBotFloor f = CardsFloor();
    f.links[0][0] = 1, f.links[1][1] = 0;
    f.roomFlags[1] = PORT_BOT_ROOM_VISITED;
    int to = -1;
    EXPECT_EQ(EnemiesSide(f, 2, 0, &to), -1) << "every room's enemies fought";
    f.enemiesLeft[2] = 3;
    EXPECT_EQ(EnemiesSide(f, 2, 0, &to), -1) << "the room itself is hunted, not walked to";
    f.enemiesLeft[1] = 1;
    EXPECT_EQ(EnemiesSide(f, 2, 0, &to), 3);
    EXPECT_EQ(to, 1) << "through room 0";
    f.enemiesLeft[5] = 2;
    EXPECT_EQ(EnemiesSide(f, 2, 0, &to), 1);
    EXPECT_EQ(to, 5) << "the nearer room";
    EXPECT_EQ(EnemiesSide(f, 2, 1u << 1, &to), 3) << "its side given up in this visit";
    f.doorFlags[2][3] = PORT_BOT_DOOR_SEALED;
    EXPECT_EQ(EnemiesSide(f, 2, 1u << 1, &to), -1) << "never through a sealed door";
    f.doorFlags[2][3] = 0;
    f.enemiesLeft[9] = 1;
    f.enemiesLeft[5] = 0;
    EXPECT_EQ(EnemiesSide(f, 2, 0, &to), 3) << "room 9 not seen: room 1 beyond room 0";
    gBotDoorTries.cards = 4;
    gBotSupply.huntGivenUp = 1u << 1, gBotSupply.huntGivenUpCards = 4;
    EXPECT_EQ(EnemiesSide(f, 2, 0, &to), -1) << "its hunt given up";
    gBotDoorTries.cards = 5;
    EXPECT_EQ(EnemiesSide(f, 2, 0, &to), 3) << "until a card more is held";
}

// Room 2's own doors give nothing to make anew (room 5 is the exit room,
// room 9 not seen); room 0, beyond side 3, has an open door into room 1.
TEST_F(BotCards, TheNearestRoomWithADoorToMakeAnew) {
    PortBotFloor f = CardsFloor();
    f.links[0][0] = 1, f.links[1][1] = 0;
    f.roomFlags[1] = PORT_BOT_ROOM_VISITED;
    f.doorFlags[0][0] = PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN;
    f.doorFlags[2][1] = PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN;  // into the exit room
    int to = -1;
    EXPECT_EQ(RemakeElsewhereSide(f, 2, 0, &to), 3);
    EXPECT_EQ(to, 0) << "room 0's door into room 1";
    struct Case {
        const char* name;
        void (*edit)(PortBotFloor*);
        int side;
    } const cases[] = {
        {"its door closed", [](PortBotFloor* f) { f->doorFlags[0][0] = PORT_BOT_DOOR_PRESENT; }, -1},
        {"a story door", [](PortBotFloor* f) { f->doorFlags[0][0] |= PORT_BOT_DOOR_EVENT; }, -1},
        {"its own door is RemakeSide's",
         [](PortBotFloor* f) {
             f->links[2][2] = 1;
             f->doorFlags[2][2] = PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN;
         },
         3},
        {"a room behind it not seen", [](PortBotFloor* f) { f->roomFlags[1] = 0; }, -1},
        {"the room behind it a story room", [](PortBotFloor* f) { f->eventDoors[0].room = 1; }, -1},
        {"waiting for cards", [](PortBotFloor*) { gBotDoorTries.cardWait[0][0] = 9; }, -1},
        {"never through a sealed door", [](PortBotFloor* f) { f->doorFlags[2][3] |= PORT_BOT_DOOR_SEALED; }, -1},
    };
    for (const Case& c : cases) {
        PortBotFloor g = f;
        memset(gBotDoorTries.cardWait, 0, sizeof gBotDoorTries.cardWait);
        c.edit(&g);
        EXPECT_EQ(RemakeElsewhereSide(g, 2, 0, &to), c.side) << c.name;
    }
    EXPECT_EQ(RemakeElsewhereSide(f, 2, 1u << 3, &to), -1) << "its side given up in this visit";
}

// A floor's values climb along its rooms: room 1 (made with a 2) leads to
// room 3 (a 4) and on to room 4 (a 5), whose ordinary door on side 0 into
// room 6, not yet seen, takes only a card above 5 or a 0 and waits; room 4
// also opens on room 7 (a 6). Room 1 opens on room 2 (a 1) as well.
PortBotFloor ClimbingFloor() {
    PortBotFloor f{};
    f.valid = 1;
    memset(f.links, 255, sizeof f.links);
    f.exitRoom = 255;
    const auto link = [&f](int a, int sa, int b, int sb) {
        f.links[a][sa] = uint8_t(b), f.links[b][sb] = uint8_t(a);
        f.doorFlags[a][sa] = f.doorFlags[b][sb] = PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN;
    };
    link(1, 1, 3, 3);
    link(3, 1, 4, 3);
    link(4, 2, 7, 0);
    link(1, 2, 2, 0);
    f.links[4][0] = 6, f.doorFlags[4][0] = PORT_BOT_DOOR_PRESENT;
    const int values[][2] = {{1, 2}, {2, 1}, {3, 4}, {4, 5}, {7, 6}};
    for (const auto& rv : values) {
        f.roomValue[rv[0]] = uint8_t(rv[1]);
        f.roomFlags[rv[0]] = PORT_BOT_ROOM_VISITED;
    }
    return f;
}

// The cards a room made anew spends are weighed against the waiting door:
// what it would take (a 0, a card above its room's value) is kept; and the
// room that holds it is made anew first where the spare card lowers its
// value, walked to over the floor when the player's own room has none.
TEST_F(BotCards, CardsAreWeighedAgainstTheWaitingDoor) {
    struct Case {
        const char* name;
        uint8_t held[10];
        int from;       // the room the player is in
        int card;       // RemakeCard there
        int elsewhere;  // RemakeElsewhereSide from there, and the room it leads to
        int to;
    } const cases[] = {
        // Only 3s and 5s: nothing fits room 4's doors; room 3's take the 5,
        // which makes room 4 anew as a 5 (room 1 would be raised); room 1's
        // take the 3, which raises no room made room 3's way.
        {"room 4: no card above 5", {0, 0, 0, 2, 0, 3}, 4, -1, 3, 3},
        {"room 3: the 5 fits", {0, 0, 0, 2, 0, 3}, 3, 5, 3, 1},
        {"room 1: the 3 fits", {0, 0, 0, 2, 0, 3}, 1, 3, 1, 3},
        {"the zero kept for the waiting door", {1, 0, 0, 0, 0, 0}, 3, -1, -1, -1},
        // Room 3's doors would take only the 7: the 3 is spent from room 2,
        // the one room left whose doors take it.
        {"the 7 kept, the 3 spent", {0, 0, 0, 1, 0, 0, 0, 1}, 1, 3, 2, 2},
        {"only a kept card fits", {0, 0, 0, 0, 0, 0, 0, 1}, 3, -1, -1, -1},
    };
    for (const Case& c : cases) {
        PortBotFloor f = ClimbingFloor();
        memcpy(f.roomCardsHeld, c.held, sizeof c.held);
        PortBotReset();
        gBotDoorTries.cards = 5;
        gBotDoorTries.cardWait[4][0] = 6;
        EXPECT_EQ(RemakeCard(f, c.from), c.card) << c.name;
        int to = -1;
        EXPECT_EQ(RemakeElsewhereSide(f, c.from, 0, &to), c.elsewhere) << c.name;
        if (c.elsewhere >= 0) {
            EXPECT_EQ(to, c.to) << c.name;
        }
    }
    // In room 3 (its doors take the 5), the door into room 4 is made anew, not
    // the one back into room 1, once a card lower than room 4's is spare.
    PortBotFloor f = ClimbingFloor();
    f.roomValue[3] = 3;
    f.roomCardsHeld[4] = 1, f.roomCardsHeld[5] = 1;
    gBotDoorTries.cardWait[4][0] = 6;
    PortBotField fl{};
    fl.present = 1, fl.room = 3;
    for (int s = 0; s < 4; s++) fl.doors[s] = {f.doorFlags[3][s], 0, 0, f.links[3][s]};
    EXPECT_EQ(RemakeCard(f, 3), 4);
    EXPECT_EQ(RemakeSide(f, fl, 3), 1) << "room 4 made a 4: its door then takes the 5";
    f.roomCardsHeld[4] = 0;
    EXPECT_EQ(RemakeSide(f, fl, 3), 1) << "the 5 keeps room 4's value, where room 1's would be raised";
    fl.doors[1].flags = PORT_BOT_DOOR_PRESENT;
    EXPECT_EQ(RemakeSide(f, fl, 3), 3) << "with room 4's door closed, room 1 raised is all that is left";
    fl.doors[1].flags = f.doorFlags[3][1];
    f.roomCardsHeld[5] = 0;
    EXPECT_EQ(RemakeSide(f, fl, 3), -1) << "no card at all";
    // A story door asking for keys keeps no room card: a zero is spare.
    PortBotReset();
    gBotDoorTries.cards = 1;
    gBotDoorTries.cardWait[2][0] = 4;
    PortBotFloor keys = CardsFloor();
    keys.roomCardsHeld[3] = 0;
    EXPECT_EQ(RemakeCard(keys, 2), 0);
}

// ---- In a room, over a stand-in game ----

PortBotField sCardsRoomField;
PortBotFloor sCardsRoomFloor;
PortBotStatus sCardsStatus;
PortBotGrid sCardsGrid;
const PortGame kCardsGame = {
    .modeName = [] { return "Mode_MapFld"; },
    .botStatus = [](PortBotStatus* out) { *out = sCardsStatus; },
    .botField = [](PortBotField* out) { *out = sCardsRoomField; },
    .botFloor = [](PortBotFloor* out) { *out = sCardsRoomFloor; },
    .botGrid = [](PortBotGrid* out) { *out = sCardsGrid; },
};

struct BotCardsRoom : BotCards {
    void SetUp() override {
        BotCards::SetUp();
        setenv("TAVRO_BOT", "1", 1);
        PortSetGame(&kCardsGame);
        sCardsRoomField = CardsField();
        sCardsRoomField.x = (2 * 32 + 16) << 8, sCardsRoomField.y = (2 * 16 + 8) << 8;
        sCardsRoomFloor = CardsFloor();
        sCardsStatus = {3, 0, 2, 1, 1, 80, -1, 0, -1};  // three cards, floor 0, room 2
        sCardsGrid.cols = sCardsGrid.rows = 6;
        for (PortBotCell& c : sCardsGrid.cells) c = {0, 0, 1};
    }
    void TearDown() override {
        unsetenv("TAVRO_BOT");
        PortSetGame(&gPortGame);
        BotCards::TearDown();
    }
};

// The story door waits: enemies are hunted first; with none left the open
// door into room 0 is struck (A, no step toward it) instead of walked out
// of, a 3 taken in its grid (the zero kept), and the story door waits for a
// card less once the new room is entered.
TEST_F(BotCardsRoom, HuntThenStrikeAnOpenDoorAndKeepTheZero) {
    gBotVisit.lastRoom = 2, gBotFalls.fallFloor = 0;
    gBotDoorTries.cardWait[2][0] = 4;
    sCardsRoomField.enemyCount = 1;
    sCardsRoomField.enemies[0] = {230, 40, 0};  // beyond the fight on the way
    testing::internal::CaptureStderr();
    PortBotKeys(1);
    EXPECT_EQ(gBotSupply.cardsHunt, 1);
    EXPECT_EQ(gBotSupply.remakeSide, -1);
    sCardsRoomField.enemyCount = 0;
    uint32_t f = 2;
    PortBotKeys(f++);
    EXPECT_EQ(gBotSupply.remakeSide, 3);
    EXPECT_EQ(gBotDoor.targetSide, 3);
    // Before the door, in the reach of a strike but not of a walk-out.
    sCardsRoomField.x = (0 * 32 + 16 + 30) << 8, sCardsRoomField.y = (2 * 16 + 8) << 8;
    bool struck = false;
    for (; f < 40; f++) {
        const uint16_t keys = PortBotKeys(f);
        EXPECT_EQ(keys & (PORT_BOT_KEY_UP | PORT_BOT_KEY_LEFT | PORT_BOT_KEY_DOWN | PORT_BOT_KEY_RIGHT), 0) << f;
        struck = struck || keys == PORT_BOT_KEY_A;
    }
    EXPECT_TRUE(struck);
    // Its menu: the open grid holds a zero and a 3 that fit; the 3 is taken.
    sCardsRoomField.menuOpen = 1;
    sCardsRoomField.cardView = PORT_BOT_CARD_VALUES;
    sCardsRoomField.cardKinds = 1;
    sCardsRoomField.cardFits = 1 | 1 << 3;
    sCardsRoomField.cardValue = 3;
    EXPECT_EQ(PortBotKeys(40), PORT_BOT_KEY_A);
    sCardsRoomField.cardValue = 0;
    EXPECT_EQ(PortBotKeys(80), PORT_BOT_KEY_RIGHT) << "on to the 3";
    sCardsRoomField = CardsField();
    sCardsRoomField.room = 0;
    sCardsRoomField.menuOpen = 1;  // (so that no door is chosen in the new room)
    PortBotKeys(81);
    EXPECT_EQ(gBotDoorTries.cardWait[2][0], 3);
    EXPECT_EQ(gBotSupply.remakeSide, -1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 1 hunts for cards in room 2: enemies in the room\n"), std::string::npos) << log;
    EXPECT_NE(log.find("bot: frame 2 room 2: a room next door to make anew by side 3, for cards\n"), std::string::npos)
        << log;
}

// Struck facing across the door's way, the open door's strikes miss: only
// after they have been given up twice in the visit is the player turned to
// it by a tap before each strike (never walked); facing it, they go on
// untouched.
TEST_F(BotCardsRoom, StrikesGivenUpTwiceFacingAcrossTurnToTheDoor) {
    gBotVisit.lastRoom = 2, gBotFalls.fallFloor = 0;
    gBotDoorTries.cardWait[2][0] = 4;
    sCardsRoomField.x = (0 * 32 + 16 + 30) << 8, sCardsRoomField.y = (2 * 16 + 8 - 6) << 8;
    sCardsRoomField.angle = 128;  // facing down: the door lies 30 px left and 6 px below
    constexpr uint16_t kWalk = PORT_BOT_KEY_UP | PORT_BOT_KEY_LEFT | PORT_BOT_KEY_DOWN | PORT_BOT_KEY_RIGHT;
    testing::internal::CaptureStderr();
    uint32_t f = 1;
    int misses = 0;
    for (; misses < 2 && f < 4000; f++) {
        EXPECT_EQ(PortBotKeys(f) & kWalk, 0) << f;
        misses = gBotSupply.remakeMisses;
        gBotDoor.skipSides = 0;  // (freed again, as in a room with no other way on)
    }
    ASSERT_EQ(misses, 2);
    int taps = 0;
    bool struck = false;
    for (const uint32_t end = f + 48; f < end; f++) {
        const uint16_t keys = PortBotKeys(f);
        EXPECT_EQ(keys & kWalk & ~PORT_BOT_KEY_LEFT, 0) << f;
        taps += (keys & PORT_BOT_KEY_LEFT) != 0;
        struck = struck || keys == (PORT_BOT_KEY_A | PORT_BOT_KEY_LEFT);
    }
    EXPECT_TRUE(struck);
    EXPECT_GE(taps, 4);
    EXPECT_LE(taps, 12) << "three frames of twelve";
    sCardsRoomField.angle = 192;  // facing the door
    for (const uint32_t end = f + 24; f < end; f++) EXPECT_EQ(PortBotKeys(f) & kWalk, 0) << f;
    // A new room's visit starts the count again.
    sCardsRoomField.room = 0;
    sCardsRoomField.menuOpen = 1;
    PortBotKeys(f++);
    EXPECT_EQ(gBotSupply.remakeMisses, 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("room 2: turns to door side 3 before each strike, 2 tries given up\n"), std::string::npos)
        << log;
}

// Visits too short for two tries (bounced out and back): the tries given up
// on the floor count, and the first strike of a new visit is turned.
TEST_F(BotCardsRoom, StrikesGivenUpOnTheFloorTurnToTheDoorInANewVisit) {
    gBotVisit.lastRoom = 2, gBotFalls.fallFloor = 0;
    gBotDoorTries.cardWait[2][0] = 4;
    sCardsRoomField.x = (0 * 32 + 16 + 30) << 8, sCardsRoomField.y = (2 * 16 + 8 - 6) << 8;
    sCardsRoomField.angle = 128;  // facing down: the door lies 30 px left
    gBotDoorTries.cards = 3;
    NoteRemakeGivenUp(2, 3, 1);
    NoteRemakeGivenUp(2, 3, 2);
    testing::internal::CaptureStderr();
    bool turned = false;
    for (uint32_t f = 10; f < 60; f++) turned = turned || PortBotKeys(f) == (PORT_BOT_KEY_A | PORT_BOT_KEY_LEFT);
    EXPECT_TRUE(turned);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("room 2: turns to door side 3 before each strike, 2 tries given up\n"), std::string::npos)
        << log;
}

// The only other door is the story door, waiting for cards; room 0 behind
// side 3 leads on to room 1, not yet seen. The walk to side 3 (to make room 0
// anew) gets no nearer and is given up out of strike reach: the remake rule
// leaves that door for the visit (the walk there to explore is the door
// choice's), until a card more is held.
TEST_F(BotCardsRoom, ADoorWhoseWalkWasGivenUpIsNotMadeAnewAgainInTheVisit) {
    gBotVisit.lastRoom = 2, gBotFalls.fallFloor = 0;
    gBotDoorTries.cardWait[2][0] = 9;
    sCardsRoomField.doors[1] = {0, 0, 0, 255};
    sCardsRoomFloor.links[2][1] = 255;
    sCardsRoomFloor.links[0][0] = 1;
    testing::internal::CaptureStderr();
    uint32_t f = 1;
    for (const uint32_t end = f + 3 * kDoorPatience; f < end; f++) PortBotKeys(f);
    EXPECT_EQ(gBotSupply.remakeSide, -1);
    sCardsStatus.cards = 4;  // a card more: the door may be made anew again
    for (const uint32_t end = f + 2; f < end; f++) PortBotKeys(f);
    EXPECT_EQ(gBotSupply.remakeSide, 3);
    const std::string log = testing::internal::GetCapturedStderr();
    size_t picks = 0;
    for (size_t at = log.find("make anew by side 3"); at != std::string::npos;
         at = log.find("make anew by side 3", at + 1))
        picks++;
    EXPECT_EQ(picks, 2u) << log;
    EXPECT_NE(log.find("room 2 door side 3 left to make anew in this visit: its walk given up out of strike reach\n"),
              std::string::npos)
        << log;
}

// The story door waits; the room's enemies are all fought and only a story
// door's key cards are held, which no ordinary door takes: the open door into
// room 0 is not struck to make it anew (its card menu would find no card) but
// walked out of, on the way to room 5, whose enemies are not all fought.
TEST_F(BotCardsRoom, KeyCardsOnlyLeaveForAnotherRoomsEnemies) {
    gBotVisit.lastRoom = 2, gBotFalls.fallFloor = 0;
    gBotDoorTries.cardWait[2][0] = 9;
    sCardsStatus.cards = 4, sCardsStatus.roomCards = 0;
    sCardsRoomFloor.links[0][0] = 1;
    sCardsRoomFloor.links[0][1] = 5, sCardsRoomFloor.links[5][3] = 0;
    sCardsRoomField.doors[1] = {0, 0, 0, 255};
    sCardsRoomFloor.links[2][1] = 255;
    sCardsRoomFloor.enemiesLeft[5] = 1;
    testing::internal::CaptureStderr();
    PortBotKeys(1);
    EXPECT_EQ(gBotSupply.remakeSide, -1);
    EXPECT_EQ(gBotDoor.targetSide, 3);
    // Before the open door: walked out of (LEFT), never struck.
    sCardsRoomField.x = (0 * 32 + 16 + 6) << 8, sCardsRoomField.y = (2 * 16 + 8) << 8;
    bool out = false;
    for (uint32_t f = 2; f < 40; f++) {
        const uint16_t keys = PortBotKeys(f);
        EXPECT_EQ(keys & PORT_BOT_KEY_A, 0) << f;
        out = out || (keys & PORT_BOT_KEY_LEFT);
    }
    EXPECT_TRUE(out);
    // Room 5 entered (its hunt is the hunt rule's) and left: not walked to
    // again until a card more is held.
    sCardsRoomField.room = 5;
    sCardsRoomField.menuOpen = 1;
    PortBotKeys(40);
    sCardsRoomField = CardsField();
    sCardsRoomField.doors[1] = {0, 0, 0, 255};
    sCardsRoomField.x = (2 * 32 + 16) << 8, sCardsRoomField.y = (2 * 16 + 8) << 8;
    for (uint32_t f = 41; f < 44; f++) PortBotKeys(f);
    EXPECT_EQ(gBotSupply.elsewhereSide, -1);
    sCardsStatus.cards = 5;
    PortBotKeys(44);
    EXPECT_EQ(gBotSupply.elsewhereSide, 3) << "a card more";
    sCardsStatus.roomCards = 1;  // a room card: room 0 is made anew again
    PortBotKeys(45);
    EXPECT_EQ(gBotSupply.remakeSide, 3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 1 room 2: enemies left in another room, room 5, out by side 3 for cards (4 held, "
                       "0 of them room cards)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("bot: frame 44 room 2: enemies left in another room, room 5"), std::string::npos) << log;
}

// No held card fits a door: room 2 was made with a 5 and its story door (no
// keys asked) takes a card above 5 or a 0, room 0 was made with a 6, and only
// 1s and 4s are held; no enemy is left. No room is made anew (no menu opened
// for a card it would not find) and the walk ends with its stuck line within
// the road's patience.
TEST_F(BotCardsRoom, NoCardFitsAnyDoorAndNoEnemyIsLeftEndsTheWalk) {
    gBotVisit.lastRoom = 2, gBotFalls.fallFloor = 0;
    sCardsRoomFloor.eventDoors[1].keyList = 255;
    sCardsRoomFloor.roomValue[2] = 5, sCardsRoomFloor.roomValue[0] = 6;
    memset(sCardsRoomFloor.roomCardsHeld, 0, sizeof sCardsRoomFloor.roomCardsHeld);
    sCardsRoomFloor.roomCardsHeld[1] = 3, sCardsRoomFloor.roomCardsHeld[4] = 2;
    sCardsStatus.cards = sCardsStatus.roomCards = 5;
    gBotDoorTries.cardWait[2][0] = 6;
    sCardsRoomField.floor = 2, sCardsRoomField.world = 3, sCardsRoomField.roomType = 12;
    sCardsRoomField.roomSeed = 2090653913u;
    testing::internal::CaptureStderr();
    uint32_t f = 1, stopped = 0;
    for (; f <= kStuckStill + 600 && !stopped; f++) {
        PortBotKeys(f);
        ASSERT_EQ(gBotSupply.remakeSide, -1) << f;
        if (gBotFrame.stuck) stopped = f;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(stopped, 0u) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_EQ(PortBotKeys(f), 0) << "no key once the walk ended";
    EXPECT_EQ(log.find(" for cards\n"), std::string::npos) << "no room to make anew";
    EXPECT_NE(log.find("bot: frame " + std::to_string(stopped) +
                       " stuck: floor 2 world 3 room 2 (TAVRO_MAPGEN=3:12:2090653913), "),
              std::string::npos)
        << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
}

TEST_F(BotCardsRoom, TheHuntForCardsIsBounded) {
    gBotVisit.lastRoom = 2, gBotFalls.fallFloor = 0;
    gBotDoorTries.cardWait[2][0] = 4;
    sCardsRoomField.enemyCount = 1;
    sCardsRoomField.enemies[0] = {230, 40, 0};  // beyond the fight on the way
    testing::internal::CaptureStderr();
    uint32_t f = 1;
    for (; f <= uint32_t(kCardsHuntFrames) + 1; f++) PortBotKeys(f);
    EXPECT_EQ(gBotSupply.cardsHuntOver, 1);
    PortBotKeys(f);
    EXPECT_EQ(gBotSupply.remakeSide, 3) << "the room's enemies left: a room made anew";
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("hunt for cards in room 2 given up after 2401 frames\n"), std::string::npos) << log;
}

}  // namespace
