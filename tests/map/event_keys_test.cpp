// Story doors' keys on the floor fixture's cartridge with a graph of key
// doors: which card each door takes, payment over several cards, the door
// found by room and side, the story step's key kind, and bad key lists.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "card/map_card.h"
#include "door_cart.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "map/map_event_keys.h"
#include "map/map_floor.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"
#include "map_tables.h"

namespace {

constexpr u32 kStepsAddr = 0x09EEF800u;
constexpr u8 kFloor = 2;

// Event doors: 0 room 4 side 2 (list 0: a total of 7, then a kind-22 key
// card); 1 room 7 side 2 (list 1: red, at least 5); 2 room 9 side 0
// (list 2: at most 3, then exactly 4); 3 room 10 side 1 (list 200, past the
// table); 4 room 12 side 3 (list 0, but beyond the four payment records).
SyntheticCart& KeyCart() {
    static std::optional<SyntheticCart> cart;
    if (!cart) {
        cart.emplace();
        PutFloorRecords(*cart);
        PutDoorCart(*cart);
        PutEventKeyList(
            *cart, 2,
            {{EVENT_KEY_KIND_ANY, 0, EVENT_KEY_RULE_AT_MOST, 3}, {EVENT_KEY_KIND_ANY, 0, EVENT_KEY_RULE_EXACT, 4}});
        PutEventKeyList(*cart, 3, {{EVENT_KEY_KIND_ANY, 0, 0, 0}, {EVENT_KEY_KIND_ANY, 0, 0, 0}});
        FloorGraph g = DefaultFloorGraph(false);
        g.eventDoors = {
            {EVENT_DOOR_EVENT_ROOM, 0, 4, 2, 1, 2, {}},   {EVENT_DOOR_HIDDEN_CHAMBER, 1, 7, 2, 6, 2, {}},
            {EVENT_DOOR_WALK_IN, 2, 9, 0, 2, 0, {}},      {EVENT_DOOR_BOSS_ROOM, 200, 10, 1, 5, 1, {}},
            {EVENT_DOOR_EVENT_ROOM, 0, 12, 3, 11, 3, {}},
        };
        PutFloorGraph(*cart, false, kFloor, g);
        // Story steps: 0 through door 0, 1 without a door, 2 through door 2, 3 through door 1.
        const u8 steps[] = {0, 40, 0, 0, 255, 41, 0, 0, 2, 42, 0, 0, 1, 43, 0, 0};
        cart->PutBytes(kStepsAddr, steps, sizeof steps);
        for (u32 def : gMapRoomDefs) cart->Put32(def + offsetof(MapRoomDef, keldanEvents), kStepsAddr);
    }
    return *cart;
}

MapRoomState& KeyRoomState() {
    static MapRoomState state;
    return state;
}

struct EventKeys : testing::Test {
    MapRoomState& room = KeyRoomState();
    void SetUp() override {
        KeyCart().LoadIntoRom();
        gGameState = GameState{};
        room = MapRoomState{};
        gMapRoomState = &room;
        FloorStateBuilder().Floor(kFloor).World(3).At(1, 0).Apply();
    }
    void TearDown() override { gMapRoomState = nullptr; }
    void AtDoor(u8 r, u8 side) {
        room.doorRoom = r;
        room.doorSide = side;
    }
};

MapCardAttributes Card(u16 kind, u16 value, u16 color = MAP_CARD_COLOR_GREEN) { return {kind, value, color}; }

TEST_F(EventKeys, WhichCardsADoorTakes) {
    struct Case {
        const char* what;
        u8 room, side;
        MapCardAttributes card;
        u8 accepted;
        u8 roomValue = 0;  // the card value of the room the player stands in
    };
    const Case cases[] = {
        {"total: any room card of a non-zero value", 4, 2, Card(3, 2), 1},
        {"total: a value-0 card pays nothing", 4, 2, Card(3, 0), 0},
        {"kind 255 refuses every key card", 4, 2, Card(22, 5), 0},
        {"kind 255: room kind 21 is the last accepted", 4, 2, Card(21, 5), 1},
        {"colour 0 accepts any colour", 4, 2, Card(5, 5, MAP_CARD_COLOR_GOLD), 1},
        {"red at least 5: red 5", 7, 2, Card(1, 5, MAP_CARD_COLOR_RED), 1},
        {"red at least 5: red 4", 7, 2, Card(1, 4, MAP_CARD_COLOR_RED), 0},
        {"red at least 5: green 9", 7, 2, Card(1, 9, MAP_CARD_COLOR_GREEN), 0},
        {"at most 3: 3", 9, 0, Card(1, 3), 1},
        {"at most 3: 4", 9, 0, Card(1, 4), 0},
        {"the door is found by room and side: another side is ordinary", 4, 1, Card(3, 2), 1},
        {"ordinary door in a value-5 room: 5 refused", 0, 0, Card(3, 5), 0, 5},
        {"ordinary door in a value-5 room: 6 accepted", 0, 0, Card(3, 6), 1, 5},
        {"ordinary door in a value-5 room: 0 accepted", 0, 0, Card(3, 0), 1, 5},
        {"ordinary door: key cards refused", 0, 0, Card(23, 0), 0},
        {"list past the table: an ordinary door", 10, 1, Card(3, 1), 1},
        {"door 4 has no payment record: an ordinary door", 12, 3, Card(22, 1), 0},
    };
    for (const Case& c : cases) {
        gMapFloorState.rooms[1].cardValue = c.roomValue;
        AtDoor(c.room, c.side);
        EXPECT_EQ(DoorAcceptsMapCard(&c.card), c.accepted) << c.what;
    }
}

TEST_F(EventKeys, ATotalIsPaidOverSeveralCardsThenTheNextKeyIsDue) {
    AtDoor(4, 2);
    ASSERT_EQ(SelectCurrentEventDoor(), 1);
    EXPECT_EQ(CountRemainingEventKeys(), 2);
    EXPECT_EQ(GetCurrentEventDoorKeyKind(), EVENT_KEY_KIND_ANY);
    MapCardAttributes three = Card(2, 3), five = Card(2, 5);
    EXPECT_EQ(PayEventKey(&three), 0);
    EXPECT_EQ(gMapFloorState.eventKeyProgress[0].remaining, 4);
    EXPECT_EQ(GetEventKey(0)->value, 4) << "the rest of the total";
    EXPECT_EQ(GetEventKey(1)->kind, 22);
    EXPECT_EQ(PayEventKey(&five), 1);
    EXPECT_EQ(gMapFloorState.eventKeyProgress[0].paid, 1);
    EXPECT_EQ(gMapFloorState.eventKeyProgress[0].remaining, 0);
    EXPECT_EQ(CountRemainingEventKeys(), 1);
    EXPECT_EQ(GetCurrentEventDoorKeyKind(), 22);
    MapCardAttributes key = Card(22, 1, MAP_CARD_COLOR_GOLD);
    EXPECT_EQ(DoorAcceptsMapCard(&key), 1);
    EXPECT_EQ(DoorAcceptsMapCard(&three), 0);
    EXPECT_EQ(GetEventKey(1), nullptr) << "no key after the last";
    EXPECT_EQ(PayEventKey(&key), 1);
    EXPECT_EQ(CountRemainingEventKeys(), 0);
    // All paid: an ordinary door (no key is read past the list).
    EXPECT_EQ(IsEventDoor(4, 2), 0);
    EXPECT_EQ(SelectCurrentEventDoor(), 0);
    EXPECT_EQ(GetCurrentEventDoorKeyKind(), EVENT_KEY_KIND_ANY);
    EXPECT_EQ(DoorAcceptsMapCard(&three), 1);
    EXPECT_EQ(DoorAcceptsMapCard(&key), 0);
    EXPECT_EQ(PayEventKey(&three), 0);
}

TEST_F(EventKeys, PaymentsAreKeptPerDoorAndFixedRoomsHaveNone) {
    gMapFloorState.eventKeyProgress[2].paid = 1;
    AtDoor(9, 0);
    ASSERT_EQ(SelectCurrentEventDoor(), 1);
    EXPECT_EQ(CountRemainingEventKeys(), 1);
    MapCardAttributes four = Card(1, 4), three = Card(1, 3);
    EXPECT_EQ(DoorAcceptsMapCard(&four), 1) << "exactly 4 is due now";
    EXPECT_EQ(DoorAcceptsMapCard(&three), 0);
    room.flags |= ROOM_FLAG_FIXED_ROOM;
    EXPECT_EQ(IsEventDoor(9, 0), 0);
    EXPECT_EQ(SelectCurrentEventDoor(), 0);
    EXPECT_EQ(CountRemainingEventKeys(), 0);
}

// A story placed past a step counts its door's keys as paid: the door then
// opens as an ordinary door; other doors are left.
TEST_F(EventKeys, KeysMarkedPaidLeaveAnOrdinaryDoor) {
    gMapFloorState.eventKeyProgress[0].remaining = 3;
    MarkEventKeysPaid(0);
    EXPECT_EQ(gMapFloorState.eventKeyProgress[0].paid, 2);
    EXPECT_EQ(gMapFloorState.eventKeyProgress[0].remaining, 0);
    EXPECT_EQ(IsEventDoor(4, 2), 0);
    AtDoor(4, 2);
    MapCardAttributes key = Card(22, 1, MAP_CARD_COLOR_GOLD);
    EXPECT_EQ(DoorAcceptsMapCard(&key), 0) << "no key card on an ordinary door";
    MarkEventKeysPaid(4);  // past the four payment records: nothing to mark
    EXPECT_EQ(IsEventDoor(7, 2), 1) << "another door's keys still due";
}

TEST_F(EventKeys, TheStepsKeyKind) {
    struct Case {
        u8 step, kind;
    };
    // Door 0's list has kind 22 after a kind-255 key; step 1 has no door;
    // door 2's keys are all kind 255; door 1's too.
    for (const Case& c : {Case{0, 22}, Case{1, 255}, Case{2, 255}, Case{3, 255}}) {
        gMapFloorState.eventStep = c.step;
        EXPECT_EQ(GetEventStepKeyKind(), c.kind) << "step " << int(c.step);
    }
}

TEST_F(EventKeys, BadListsAreRefusedOnceAndLongListsCut) {
    testing::internal::CaptureStderr();
    AtDoor(10, 1);
    MapCardAttributes card = Card(3, 1);
    for (int i = 0; i < 3; i++) DoorAcceptsMapCard(&card);
    AtDoor(12, 3);
    for (int i = 0; i < 3; i++) DoorAcceptsMapCard(&card);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("key list index out of range"), std::string::npos) << log;
    EXPECT_NE(log.find("event door index above 3"), std::string::npos) << log;
    size_t lines = 0;
    for (size_t at = log.find("field: "); at != std::string::npos; at = log.find("field: ", at + 1)) lines++;
    EXPECT_EQ(lines, 2u) << log;

    // Twelve keys in list 0: the door asks eight.
    std::vector<EventKey> keys(12, EventKey{EVENT_KEY_KIND_ANY, 0, 0, 0});
    SyntheticCart cart = KeyCart();
    PutEventKeyList(cart, 0, keys);
    cart.LoadIntoRom();
    AtDoor(4, 2);
    testing::internal::CaptureStderr();
    ASSERT_EQ(SelectCurrentEventDoor(), 1);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountRemainingEventKeys(), EVENT_KEY_COUNT_MAX);
    EXPECT_NE(log.find("cut to 8"), std::string::npos) << log;
}

}  // namespace
