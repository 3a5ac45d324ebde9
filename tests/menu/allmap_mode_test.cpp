// The all-map mode run frame by frame in this process: the key panel of story
// rooms (keys left, more than four, a hidden chamber, a boss room with none),
// and directions held back while a panel is open.
#include <gtest/gtest.h>

#include <vector>

#include "btl_cards.h"
#include "door_cart.h"
#include "engine_reset.h"
#include "fade.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "intr.h"
#include "menu/allmap.h"
#include "menu_cart.h"
#include "mode_table.h"
#include "sprite.h"

namespace {

// Runs gModeAllmap through its own init, update and exit, with no main loop around it, on a cart
// built in memory. Start lays out a small floor, resets the engine and game state, and steps
// frames until the map is active. The tests then feed keys through Press and read the mode's
// globals and the panel's work to see what changed. After init, exit has to run once before the
// next Start or the end of the test, and the open flag tracks whether it is still due.
constexpr u8 UR = MAP_DOOR_SIDE_UP_RIGHT, DL = MAP_DOOR_SIDE_DOWN_LEFT, DR = MAP_DOOR_SIDE_DOWN_RIGHT;
constexpr u8 EVENT_ROOM = 1, CHAMBER = 2, BOSS_ROOM = 3;

struct AllmapModeTest : testing::Test {
    SyntheticCart cart;
    bool open = false;

    // Room 0 (visited) with an event room behind its down-right door (key
    // list 0), a hidden chamber up-right (list 1) and a boss room down-left
    // (no keys); none of the three made, so their doors are closed.
    void Start(u8 cursorRoom, const std::vector<EventKey>& eventKeys) {
        PutFloorRecords(cart);
        PutDoorCart(cart);
        PutEventKeyList(cart, 0, eventKeys);
        PutEventKeyList(cart, 1, {{EVENT_KEY_KIND_ANY, 0, EVENT_KEY_RULE_AT_LEAST, 3}});
        PutFieldMenuScreensArt(cart);
        FloorGraph g;
        // Room 0 is a real room, so a link that leads nowhere needs the explicit none value
        // instead of a zero.
        for (auto& room : g.links) room.fill(MAP_ROOM_NONE);
        // Flipping the low bit of a side gives the side the neighbour uses, so each connection is
        // written into both rooms.
        auto connect = [&](u8 a, u8 side, u8 b) { g.links[a][side] = b, g.links[b][side ^ 1] = a; };
        connect(0, DR, EVENT_ROOM);
        connect(0, UR, CHAMBER);
        connect(0, DL, BOSS_ROOM);
        // The second field picks the key list: 0 and 1 are the lists put above, 255 means no list.
        g.eventDoors = {{EVENT_DOOR_EVENT_ROOM, 0, EVENT_ROOM, DR, 0, DR, {}},
                        {EVENT_DOOR_HIDDEN_CHAMBER, 1, CHAMBER, UR, 0, UR, {}},
                        {EVENT_DOOR_BOSS_ROOM, 255, BOSS_ROOM, DL, 0, DL, {}}};
        PutFloorGraph(cart, false, 2, g);
        cart.LoadIntoRom();
        EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
        ResetDisplayEngineForTest();
        InitIntrTable();
        ResetGameState();
        // The position is the room under test, so the cursor starts there without walking,
        // although only room 0 has been made.
        FloorStateBuilder().Created(0, FLOOR_ROOM_FLAG_VISITED).At(cursorRoom, DL).Apply();
        FeedKeys(0);
        gModeAllmap.init(0);
        // Set before the assertion below can return early, so TearDown still calls exit when the
        // map never becomes active.
        open = true;
        for (int f = 0; f < 200 && gAllmapModeState != ALLMAP_MODE_STATE_ACTIVE; f++) Frame();
        Frame();  // the first active frame sets up the name and the prompt
        ASSERT_EQ(gAllmapModeState, ALLMAP_MODE_STATE_ACTIVE);
    }
    void TearDown() override {
        if (open) gModeAllmap.exit();
        FeedKeys(0);
    }
    static void Frame() {
        FadeUpdate();
        // Nothing here draws the sprite list, so it is emptied by hand before each update;
        // otherwise the entries of successive frames would add up.
        if (gSpriteWork) gSpriteWork->entryCount = 0;
        gModeAllmap.update();
    }
    // The keys are down for a single frame, and the frames after it let a panel finish flying in
    // or out before the test looks.
    static void Press(u16 keys, int framesAfter = 12) {
        FeedKeys(keys);
        Frame();
        FeedKeys(0);
        for (int f = 0; f < framesAfter; f++) Frame();
    }
    static const AllmapDoorinfoWork* Panel() {
        // The open check comes first because the task and the type of its work are relied on only
        // while a panel is up.
        if (!IsAllmapDoorinfoOpen()) return nullptr;
        return static_cast<const AllmapDoorinfoWork*>(gAllmapPushaWork->task->work.get());
    }
};

EventKey AnyKey(u8 value) { return {EVENT_KEY_KIND_ANY, 0, EVENT_KEY_RULE_AT_LEAST, value}; }

TEST_F(AllmapModeTest, StoryRoomPanelsShowTheKeysLeft) {
    struct Case {
        const char* name;
        u8 room;
        std::vector<EventKey> keys;  // list 0, the event room's
        std::vector<int> xs;
    };
    // The keys stand 32 pixels apart, centred on x 120: the first is at 120 - 16 * (n - 1), so 120
    // for one key, 104 for two and 72 for four.
    const Case cases[] = {
        {"two keys", EVENT_ROOM, {AnyKey(2), AnyKey(5)}, {104, 136}},
        {"six keys: the first four",
         EVENT_ROOM,
         {AnyKey(1), AnyKey(2), AnyKey(3), AnyKey(4), AnyKey(5), AnyKey(6)},
         {72, 104, 136, 168}},
        {"hidden chamber: its one key", CHAMBER, {AnyKey(2)}, {120}},
        {"boss room without keys: the room alone", BOSS_ROOM, {AnyKey(2)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cart = SyntheticCart();
        Start(c.room, c.keys);
        ASSERT_NE(gAllmapPushaWork, nullptr) << "a visited room's closed door into it: a prompt";
        Press(A_BUTTON);
        const AllmapDoorinfoWork* p = Panel();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->keyMode, 1);
        EXPECT_EQ(p->steps, 0) << "flown in";
        ASSERT_EQ(p->count, c.xs.size());
        for (size_t i = 0; i < c.xs.size(); i++) {
            // Sprite positions carry eight fraction bits, so pixel 104 is stored as 26624.
            EXPECT_EQ(p->doors[i].sprite.x, c.xs[i] << 8) << i;
            EXPECT_EQ(p->doors[i].sprite.y, 104 << 8) << i;
        }
        gModeAllmap.exit();
        // The case has closed its own map, so TearDown must not call exit a second time.
        open = false;
    }
}

TEST_F(AllmapModeTest, DirectionsWaitWhileAPanelIsOpenAndBClosesItFirst) {
    Start(EVENT_ROOM, {AnyKey(2)});
    Press(A_BUTTON);
    ASSERT_NE(Panel(), nullptr);
    Press(DPAD_LEFT);  // toward room 0
    EXPECT_EQ(gAllmapCursorRoom, EVENT_ROOM);
    EXPECT_NE(Panel(), nullptr);
    Press(B_BUTTON);
    EXPECT_EQ(Panel(), nullptr) << "B closed the panel";
    EXPECT_EQ(gAllmapModeState, ALLMAP_MODE_STATE_ACTIVE) << "and only the panel";
    // The same key now moves the cursor, which shows that the open panel was what held it back.
    Press(DPAD_LEFT);
    EXPECT_EQ(gAllmapCursorRoom, 0);
    // One frame after the key instead of twelve, so the state is read while the bars are still
    // sliding.
    Press(B_BUTTON, 1);
    EXPECT_EQ(gAllmapModeState, ALLMAP_MODE_STATE_BAR_SLIDE) << "the second B closes the map";
}

}  // namespace
