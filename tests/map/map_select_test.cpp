// The map-card selection at a door, driven frame by frame with scripted keys
// on the doors' synthetic cartridge: pages of the kind row, the ordinary
// door's plate, the value grid, paying a story door's keys and the card
// handed to the field; and the event-key cards' plates.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "asset_addresses.h"
#include "btl_recorders.h"
#include "card/card_back.h"
#include "card_back_cart.h"
#include "card/map_card.h"
#include "map/map_select.h"
#include "door_cart.h"
#include "engine_reset.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "map/fld_scene.h"
#include "map/map_door.h"
#include "map_select_assets.h"
#include "sprite.h"

namespace {

// Runs the map-card selection panel as a real task and steers it with scripted key input. SetUp
// loads the cartridge, clears all state and places a floor and a door; a test then fills the card
// inventory and room values before Open creates the task. Each Frame writes the key register, then
// updates and draws the pool. Results are read from the task's work while it lives, and afterwards
// from the status byte, the inventory and the selected card.
constexpr u8 kFloor = 2;

// Built on the first call and kept for the whole run; SetUp only copies it into ROM again.
SyntheticCart& SelectCart() {
    static std::optional<SyntheticCart> cart;
    if (!cart) {
        cart.emplace();
        PutFloorRecords(*cart);
        PutDoorCart(*cart);
        PutCardBacks(*cart);
    }
    return *cart;
}

// Records that 32-bit pointers reach live in static storage.
struct Statics {
    FieldState field;
    MapRoomState room;
    FldObj door;
    u8 status;
    EventKeyCard keyCard;
};
Statics& S() {
    static Statics s;
    return s;
}

struct MapSelect : testing::Test {
    TaskPool pool;
    Task* task = nullptr;
    void SetUp() override {
        ResetDisplayEngineForTest();
        SelectCart().LoadIntoRom();
        gGameState = GameState{};
        // Must come before the door is placed, as it wipes the field, the room, the door and the
        // status byte together. Their addresses stay the same.
        S() = Statics{};
        gFieldState = &S().field;
        gMapRoomState = &S().room;
        S().door.fieldPosition = {PX(200), PX(60), 0, 0};
        S().room.door = &S().door;
        FloorStateBuilder().Floor(kFloor).World(3).At(1, 0).Apply();
        gGameState.progression.tutorialFlags = TUTORIAL_FLAG_MAP_SELECT | TUTORIAL_FLAG_MAP_SELECT_EVENT_DOOR;
        ClearMapCardInventory();
        ResetSelectedMapCard();
        TaskPoolInit(&pool, 2);
    }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        gFieldState = nullptr;
        gMapRoomState = nullptr;
        // The key register is active low, so all bits set means that no key is held. This keeps a
        // key from leaking into the next test.
        REG_KEYINPUT = KEYS_MASK;
        ResetKeyState();
    }
    static s32 PX(s32 v) { return v * 256; }
    void Open(u8 room = 0, u8 side = 0) {
        S().room.doorRoom = room;
        S().room.doorSide = side;
        task = TaskCreate(&pool, &gTaskDescMapSelect, &S().status);
        ASSERT_TRUE(task);
    }
    // Valid only while Alive() holds, since the work goes with the task.
    MapSelectWork* W() { return static_cast<MapSelectWork*>(task->work.get()); }
    bool Alive() { return IsTaskActive(task); }
    void Frame(u16 keys = 0) {
        // Inverts the mask for the active-low register: a held key is a 0 bit, so A, bit 0, gives
        // 0x3FE.
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        TaskPoolUpdate(&pool);
        TaskPoolDraw(&pool);
        UpdateSpriteOam();
    }
    // One press, then a frame without keys.
    void Press(u16 key) {
        Frame(key);
        // Without this empty frame two presses of the same key in a row would reach the register
        // as one long hold.
        Frame();
    }
    // Runs no frame if the state is already reached. The limit keeps a panel that never gets there
    // from hanging the test; the asserts then report whether it closed or stuck.
    void UntilState(u8 state, int limit = 200) {
        for (int i = 0; i < limit && Alive() && W()->state != state; i++) Frame();
        ASSERT_TRUE(Alive());
        ASSERT_EQ(W()->state, state);
    }
    void Frames(int n) {
        for (int i = 0; i < n && Alive(); i++) Frame();
    }
    // The inventory is indexed by block times 10 plus value, so 7 kinds with value 0 fill the
    // entries 0, 10, up to 60.
    void HoldKinds(int kinds, u16 value = 0) {
        for (int k = 0; k < kinds; k++) gMapCardCounts[k * 10 + value] = 1;
    }
    // Counts from 0 in list order and gives null past the end, so Card(6) is the seventh card.
    MapcardWork* Card(int i) {
        MapcardWork* c = static_cast<MapcardWork*>(ListPoolFirst(&W()->cards));
        while (c && i--) c = static_cast<MapcardWork*>(ListPoolNext(&c->node));
        return c;
    }
};

TEST_F(MapSelect, KindsArePagedBySix) {
    struct Case {
        int kinds;
        u8 lastPage;
    };
    // The last page is (kinds - 1) / 6 in whole numbers: 12 kinds give 11 / 6 = 1 and 13 give 12 /
    // 6 = 2.
    for (Case c : {Case{6, 0}, Case{7, 1}, Case{12, 1}, Case{13, 2}}) {
        SetUp();
        HoldKinds(c.kinds);
        Open();
        UntilState(MAP_SELECT_STATE_KINDS);
        EXPECT_EQ(W()->kindCount, c.kinds);
        EXPECT_EQ(W()->lastPage, c.lastPage) << c.kinds << " kinds";
        TearDown();
    }
    // The loop ended with TearDown, so the fixture is set up anew for the paging part and for the
    // TearDown that follows the test.
    SetUp();
    HoldKinds(7);
    Open();
    UntilState(MAP_SELECT_STATE_KINDS);
    Frames(20);  // the cards rise and load
    Press(DPAD_DOWN);
    EXPECT_EQ(W()->page, 1);
    EXPECT_EQ(Card(6)->x, PX(20)) << "the seventh card at slot 0";
    EXPECT_EQ(W()->card.get(), Card(6));
    // Cards of other pages stay in the list and are only parked outside the screen.
    EXPECT_EQ(Card(0)->x, MAP_SELECT_OFF_PAGE_X);
    Frames(20);
    Press(DPAD_DOWN);
    EXPECT_EQ(W()->page, 1) << "no eighth card";
    Press(DPAD_UP);
    EXPECT_EQ(W()->page, 0);
    EXPECT_EQ(Card(0)->x, PX(20));
    // Slots are 37 pixels apart: the sixth card stands at 20 + 5 * 37 = 205.
    EXPECT_EQ(Card(5)->x, PX(205));
    EXPECT_EQ(W()->card.get(), Card(0)) << "the card nearest the hand";
}

// A card must beat the room's value, so the plate asks for one more: 4 becomes 5 and 0 becomes 1.
// No value is above 9, and such a room has a requirement of 0 with a plate of its own.
TEST_F(MapSelect, AnOrdinaryDoorsPlateShowsTheValueNeeded) {
    struct Case {
        u8 roomValue;
        u16 required;
        u32 frame;  // index into the plate frames
    };
    for (Case c : {Case{9, 0, 0}, Case{4, 5, 1}, Case{0, 1, 1}}) {
        SetUp();
        gMapFloorState.rooms[1].cardValue = c.roomValue;
        HoldKinds(1);
        Open();
        EXPECT_EQ(W()->requiredValue, c.required);
        // The table holds 4-byte frame addresses, hence the step of 4.
        u32 frame = SelectCart().Get32(MAP_SELECT_KEY_VALUE_FRAMES + 4 * c.frame);
        EXPECT_EQ(W()->plateSprite.addr, frame) << "room value " << int(c.roomValue);
        ASSERT_TRUE(W()->tiles4);
        // A needed value is put together from two 128-byte blocks, the sign first and the digit
        // second; for 0 the strip is used as it is.
        const u8* plate = W()->tiles4->src.get();
        if (c.required == 0) {
            EXPECT_EQ(W()->tiles4->src.addr, MAP_SELECT_REQUIREMENT_TILES) << "the strip's own block";
        } else {
            EXPECT_EQ(plate[0], *GBA_PTR(const u8, MAP_SELECT_REQUIREMENT_TILES + 128 * 10)) << "at least";
            EXPECT_EQ(plate[128], *GBA_PTR(const u8, MAP_SELECT_REQUIREMENT_TILES + 128 * c.required));
        }
        TearDown();
    }
}

TEST_F(MapSelect, ACardChosenInTheGridFliesToTheDoorAndIsHandedOver) {
    // The excess is dropped from the inventory itself and not only from the number shown.
    gMapCardCounts[10 + 4] = 12;  // block 1 (kind 0), value 4: shown and kept as 9
    gMapCardCounts[10 + 7] = 1;
    Open(0, 0);
    UntilState(MAP_SELECT_STATE_KINDS);
    Press(A_BUTTON);
    UntilState(MAP_SELECT_STATE_VALUES);
    EXPECT_EQ(W()->valueCounts[4], 9);
    EXPECT_EQ(gMapCardCounts[14], 9);
    EXPECT_EQ(W()->valueColumn, 4) << "the first held value";
    // The grid has five columns, so a value stands at column value % 5 and row value / 5: 4 is at
    // column 4, row 0, and 7 at column 2, row 1. Right skips the empty values between them.
    Press(DPAD_RIGHT);
    EXPECT_EQ(W()->valueColumn, 2);
    EXPECT_EQ(W()->valueRow, 1) << "7: the next held value, on the other row";
    Press(A_BUTTON);
    EXPECT_EQ(S().status, MAP_SELECT_STATUS_CARD_CHOSEN);
    // The card leaves the inventory at the key press, while the field gets it only when the flight
    // ends.
    EXPECT_EQ(gMapCardCounts[17], 0);
    EXPECT_EQ(GetSelectedMapCard(), nullptr) << "not before it reaches the door";
    for (int i = 0; i < 300 && Alive(); i++) Frame();
    EXPECT_FALSE(Alive());
    EXPECT_EQ(S().status, MAP_SELECT_STATUS_CLOSED);
    ASSERT_NE(GetSelectedMapCard(), nullptr);
    EXPECT_EQ(GetSelectedMapCard(), &gMapCardDefs[17].attributes);
}

TEST_F(MapSelect, GridMovesAndRefusals) {
    // Values 1 (row 0) and 5 (row 1, column 0) of block 0.
    gMapCardCounts[1] = 1;
    gMapCardCounts[5] = 1;
    gMapFloorState.rooms[1].cardValue = 3;  // values up to 3 are refused
    Open();
    UntilState(MAP_SELECT_STATE_KINDS);
    Press(A_BUTTON);
    UntilState(MAP_SELECT_STATE_VALUES);
    ASSERT_EQ(W()->valueColumn, 1);
    // The cell below value 1 is value 6, which is not held, so the hand stays where it is.
    Press(DPAD_DOWN);
    EXPECT_EQ(W()->valueColumn, 1);
    EXPECT_EQ(W()->valueRow, 0) << "only column 0 is held on the other row";
    Press(A_BUTTON);
    EXPECT_EQ(S().status, MAP_SELECT_STATUS_OPEN) << "value 1 in a value-3 room";
    EXPECT_EQ(gMapCardCounts[1], 1);
    // B steps back one level at a time: from the values to the kinds, and from there it closes the
    // panel.
    Press(B_BUTTON);
    UntilState(MAP_SELECT_STATE_KINDS);
    W()->inTutorial = 1;
    Press(B_BUTTON);
    EXPECT_EQ(W()->state, MAP_SELECT_STATE_KINDS) << "B is refused in the tutorial";
    W()->inTutorial = 0;
    Press(B_BUTTON);
    EXPECT_EQ(W()->state, MAP_SELECT_STATE_CLOSE);
    for (int i = 0; i < 100 && Alive(); i++) Frame();
    EXPECT_FALSE(Alive());
    // The status is CLOSED with and without a chosen card; only the selected card tells the two
    // endings apart.
    EXPECT_EQ(S().status, MAP_SELECT_STATUS_CLOSED);
    EXPECT_EQ(GetSelectedMapCard(), nullptr);
}

// The fixture floor's walk-in door (room 9 from room 2, side 0) takes key
// list 0: a total of 7, then a key card of kind 22.
TEST_F(MapSelect, AStoryDoorTakesItsKeysOneAfterAnother) {
    gMapCardCounts[3] = 1;    // kind 1, value 3
    gMapCardCounts[5] = 1;    // kind 1, value 5
    gMapCardCounts[221] = 1;  // key card of kind 22
    Open(9, 0);
    ASSERT_EQ(W()->isEventDoor, 1);
    UntilState(MAP_SELECT_STATE_KINDS);
    ASSERT_TRUE(W()->eventKey);
    EXPECT_EQ(W()->remainingKeys, 2);
    {
        // The red card's colour mark over its corner, and no ordinary-door plate.
        Frames(20);
        SpriteDrawRecorder draws;
        // A draw without an update: the panel does not advance, and the recorder sees the sprites
        // where the card stands now.
        TaskPoolDraw(&pool);
        MapcardWork* c = W()->card.get();
        bool mark = false, plate = false;
        for (const SpriteDraw& d : draws.draws) {
            // Card positions carry 8 fraction bits and the draws are in pixels, so the position is
            // shifted down before the mark's offset of 4 right and 32 up is added.
            mark |= d.priority == 20 && d.x == (c->x >> 8) + 4 && d.y == (c->y >> 8) - 32;
            plate |= d.priority == 60;
        }
        EXPECT_TRUE(mark);
        EXPECT_FALSE(plate);
        // Finishes the extra draw in the way Frame does after each of its own.
        UpdateSpriteOam();
    }
    Press(A_BUTTON);
    UntilState(MAP_SELECT_STATE_VALUES);
    Press(A_BUTTON);  // 3 of 7
    EXPECT_EQ(gMapCardCounts[3], 0);
    // The total is paid in parts: 7 - 3 leaves 4 on the floor's record, outside the panel.
    EXPECT_EQ(gMapFloorState.eventKeyProgress[2].remaining, 4);
    Frame();
    EXPECT_EQ(W()->eventKey->cards[0].total, 4) << "the key row shows the rest";
    EXPECT_EQ(W()->eventKey->paidCount, 0);
    EXPECT_EQ(S().status, MAP_SELECT_STATUS_OPEN);
    ASSERT_EQ(W()->state, MAP_SELECT_STATE_VALUES);
    // Value 5 is at column 0, row 1, so the hand has moved there without a key press.
    EXPECT_EQ(W()->valueColumn, 0);
    EXPECT_EQ(W()->valueRow, 1) << "moved to the value left";
    Press(A_BUTTON);  // 5 pays the rest
    // A 5 against the remaining 4 is accepted, so the last card may go over the total.
    EXPECT_EQ(W()->remainingKeys, 1);
    EXPECT_EQ(W()->eventKey->paidCount, 1);
    EXPECT_EQ(S().status, MAP_SELECT_STATUS_OPEN) << "the panel stays open";
    // The next key needs another kind of card, so the panel goes back from the values to the kinds
    // by itself.
    UntilState(MAP_SELECT_STATE_KINDS);
    EXPECT_EQ(W()->kindCount, 1) << "the spent kind left the row";
    EXPECT_EQ(W()->card->args.baseCardId, 220);
    // A key card has no value to choose: one press on its kind pays the last key, and only now
    // does the status change.
    Press(A_BUTTON);  // the key card
    EXPECT_EQ(S().status, MAP_SELECT_STATUS_CARD_CHOSEN);
    EXPECT_EQ(gMapFloorState.eventKeyProgress[2].paid, 2);
    for (int i = 0; i < 300 && Alive(); i++) Frame();
    EXPECT_FALSE(Alive());
    ASSERT_NE(GetSelectedMapCard(), nullptr);
    // The field is handed the card that paid the last key, not those that paid the total.
    EXPECT_EQ(GetSelectedMapCard()->kind, 22);
}

// The only card pays 3 of 7 and leaves nothing to go on with, so the panel closes without a key
// press. The payment is kept: 4 remain.
TEST_F(MapSelect, RunningOutOfCardsWhilePayingClosesWithoutACard) {
    gMapCardCounts[3] = 1;
    Open(9, 0);
    UntilState(MAP_SELECT_STATE_KINDS);
    Press(A_BUTTON);
    UntilState(MAP_SELECT_STATE_VALUES);
    Press(A_BUTTON);
    for (int i = 0; i < 20 && Alive(); i++) Frame();
    EXPECT_FALSE(Alive());
    EXPECT_EQ(S().status, MAP_SELECT_STATUS_CLOSED);
    EXPECT_EQ(GetSelectedMapCard(), nullptr);
    EXPECT_EQ(gMapFloorState.eventKeyProgress[2].remaining, 4);
}

TEST_F(MapSelect, KeyCardsShowTheirRequirement) {
    struct Case {
        EventKey key;
        u8 frame;
        u8 blocks[3];
    };
    // A digit's block has the digit's own number, and 10, 11 and 12 are the signs for at least, at
    // most and exact. A total has no sign, so 12 needs just the blocks 1 and 2, while at most 12
    // needs 11, 1 and 2. Frame 255 means no plate.
    const Case cases[] = {
        {{EVENT_KEY_KIND_ANY, 2, EVENT_KEY_RULE_AT_LEAST, 5}, 1, {10, 5}},
        {{EVENT_KEY_KIND_ANY, 2, EVENT_KEY_RULE_AT_MOST, 12}, 3, {11, 1, 2}},
        {{EVENT_KEY_KIND_ANY, 2, EVENT_KEY_RULE_EXACT, 7}, 1, {12, 7}},
        {{EVENT_KEY_KIND_ANY, 2, EVENT_KEY_RULE_TOTAL, 12}, 2, {1, 2}},
        {{EVENT_KEY_KIND_ANY, 2, EVENT_KEY_RULE_TOTAL, 7}, 0, {7}},
        {{EVENT_KEY_KIND_ANY, 2, EVENT_KEY_RULE_NONE, 7}, 255, {}},
    };
    EventKeyCard& card = S().keyCard;
    for (const Case& c : cases) {
        InitEventKeyCard(&card, &c.key);
        EXPECT_EQ(card.plateFrame, c.frame) << int(c.key.rule) << " " << int(c.key.value);
        if (c.frame != 255) {
            // All three bytes are compared, so unused places must be 0, like the ones the table
            // leaves out.
            EXPECT_EQ(memcmp(card.plateBlocks, c.blocks, 3), 0);
            EXPECT_TRUE(card.sprite.tiles3);
        }
        EXPECT_FALSE(card.sprite.tiles) << "no face for any room card";
        EXPECT_TRUE(card.sprite.tiles2) << "the colour's outline";
        // The same card record serves every case, so its tiles are given back before the next
        // InitEventKeyCard.
        ReleaseLayeredCardSprite(&card.sprite);
    }
    // A total of 12 redrawn as 7, in place.
    EventKey total{EVENT_KEY_KIND_ANY, 0, EVENT_KEY_RULE_TOTAL, 12};
    InitEventKeyCard(&card, &total);
    ObjTiles* plate = card.sprite.tiles3.get();
    card.total = 7;
    // Going from 12 to 7 drops a digit, so the plate changes from frame 2 to frame 0 while its
    // tile object stays the same one.
    UpdateEventKeyTotal(&card);
    EXPECT_EQ(card.drawnTotal, 7);
    EXPECT_EQ(card.plateFrame, 0);
    EXPECT_EQ(card.sprite.tiles3.get(), plate);
    // Block 7 starts at byte 128 * 7 = 896 of the strip.
    EXPECT_EQ(card.plate[0], *GBA_PTR(const u8, MAP_SELECT_REQUIREMENT_TILES + 128 * 7));
    ReleaseLayeredCardSprite(&card.sprite);
    // Any room card of any colour without a rule: only the white back.
    EventKey any{EVENT_KEY_KIND_ANY, 0, EVENT_KEY_RULE_NONE, 0};
    InitEventKeyCard(&card, &any);
    EXPECT_FALSE(card.sprite.tiles);
    EXPECT_FALSE(card.sprite.tiles3);
    ASSERT_TRUE(card.sprite.tiles2);
    const auto* white = GBA_PTR(const CardBackRecord, AssetAddr(ASSET_CARD_BACKS) + 24 * 4);
    EXPECT_EQ(card.sprite.tiles2->src.addr, white->tiles);
    EXPECT_EQ(GbaAddr(card.sprite.gfx2.get()), white->gfx) << "the white back's frame";
    ReleaseLayeredCardSprite(&card.sprite);
    // A kind's key: that kind's value-0 face and its border, no plate.
    EventKey kind{3, 0, EVENT_KEY_RULE_AT_LEAST, 5};
    InitEventKeyCard(&card, &kind);
    ASSERT_TRUE(card.sprite.tiles);
    // The kind is turned into a card id through its base id, which is the card with value 0.
    EXPECT_EQ(card.sprite.tiles->src.addr, gMapCardDefs[sMapCardKindBaseIds[3]].tiles);
    EXPECT_TRUE(card.sprite.tiles2);
    EXPECT_FALSE(card.sprite.tiles3);
    ReleaseLayeredCardSprite(&card.sprite);
}

}  // namespace
