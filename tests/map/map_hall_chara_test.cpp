// The halls' characters and the floor banner, in a floor-only room with the
// player's body (enm_fixture.h) and the plain hall art of hall_art_cart.h.
#include <gtest/gtest.h>

#include <string>

#include "btl_recorders.h"
#include "card/map_card.h"
#include "enm_fixture.h"
#include "fade.h"
#include "frame_wait.h"
#include "gba/io_reg.h"
#include "key.h"
#include "main.h"
#include "map/map_floor.h"
#include "map/map_hall_chara.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/msgwin.h"

namespace {

// REG_KEYINPUT is active low: a held key reads as 0, so the wanted keys are inverted and masked to
// the real buttons. SetKeys(0) thus writes ones, meaning nothing is held.
void SetKeys(u16 keys) {
    REG_KEYINPUT = u16(~keys & KEYS_MASK);
    UpdateKeyState();
}

// Compares addresses and does not read through obj, so it can also be asked about a character
// whose task has ended.
bool OnObjectList(const FldObj* obj) {
    for (FldObj* o = static_cast<FldObj*>(ListPoolFirst(FldObjGetList())); o;
         o = static_cast<FldObj*>(ListPoolNext(&o->node)))
        if (o == obj) return true;
    return false;
}

struct HallCharaTest : EnemyTest {
    void SetUp() override {
        EnemyTest::SetUp();
        // The task pool is made after the base fixture's set-up and destroyed before its
        // tear-down, so the characters go while the field they stand in still exists.
        TaskPoolInit(&fieldState.tasks, 8);
        gGameState.flags = 0;
        gMessageWindowOpen = 0;
        gPendingMode = nullptr;
        SetKeys(0);
    }
    void TearDown() override {
        TaskPoolDestroy(&fieldState.tasks);
        // Cleared on the way out as well as in SetUp, so an open window, a pending mode or a held
        // key cannot reach the next test.
        gMessageWindowOpen = 0;
        gPendingMode = nullptr;
        SetKeys(0);
        EnemyTest::TearDown();
    }
    // Gives the task's work as a character, or null when no task could be made. The caller has to
    // set room, floor and progress first, because creation already picks the place to stand.
    MapCharaWork* Create(const TaskDesc& desc) {
        Task* t = TaskCreate(&fieldState.tasks, &desc, nullptr);
        return t ? static_cast<MapCharaWork*>(t->work.get()) : nullptr;
    }
    // Keys are set before the tasks run, so a press counts in the same frame; colliders are
    // updated after the tasks have moved. A call without keys lets go of all buttons.
    void Frame(u16 keys = 0) {
        SetKeys(keys);
        TaskPoolUpdate(&fieldState.tasks);
        ColliderUpdateAll();
    }
};

TEST_F(HallCharaTest, EachMemberStandsAndTalksByStoryFloorAndProgress) {
    // Positions carry 256 units to a pixel, so x 0x22300 is pixel 547. Rooms 254 and 253 are the
    // entrance and the exit hall.
    struct Case {
        const char* what;
        const TaskDesc* desc;
        u8 room;
        s8 floor;
        u8 progress;
        s32 x, y;
        u16 spriteFlags;
        bool targetable;
        u16 message;
    } const cases[] = {
        {"duck mage, floor 0 entrance", &gTaskDescMapQuillan, 254, 0, 1, 0x35000, 0x12000, 0x800, true, 1},
        {"duck mage, entrance", &gTaskDescMapQuillan, 254, 3, 7, 0x25000, 0x11000, 0x800, true, 7},
        {"duck mage, last exit hall", &gTaskDescMapQuillan, 253, 12, 25, 0x22300, 0xE600, 0x800, true, 24},
        {"duck mage, exit hall", &gTaskDescMapQuillan, 253, 11, 24, 0x28800, 0x10000, 0x800, true, 22},
        {"duck mage, progress 27", &gTaskDescMapQuillan, 253, 11, 27, 0x28800, 0x10000, 0x800, true, 23},
        {"duck mage, past the table", &gTaskDescMapQuillan, 253, 11, 40, 0x28800, 0x10000, 0x800, true, 23},
        {"knight, floor 0 entrance", &gTaskDescMapTumbrel, 254, 0, 0, 0x2C000, 0xE000, 0x800, true, 25},
        {"knight, entrance", &gTaskDescMapTumbrel, 254, 5, 21, 0x1E800, 0xD000, 0x800, true, 46},
        {"knight, last exit hall", &gTaskDescMapTumbrel, 253, 12, 27, 0x25000, 0x10A00, 0x800, true, 49},
        {"knight, exit hall", &gTaskDescMapTumbrel, 253, 4, 24, 0x20000, 0xB000, 0x800, true, 47},
        {"king, progress 20", &gTaskDescMapCorvin, 254, 10, 20, 0x1C800, 0xE000, 0x801, true, 63},
        {"king, progress 22", &gTaskDescMapCorvin, 253, 10, 22, 0x1C800, 0xE000, 0x801, true, 61},
        {"king, progress 23", &gTaskDescMapCorvin, 253, 10, 23, 0x1C800, 0xE000, 0x801, true, 62},
        {"girl, progress 27", &gTaskDescMapElowen, 253, 12, 27, 0x20D00, 0xD500, 0x800, true, 51},
        {"girl, progress 23", &gTaskDescMapElowen, 253, 11, 23, 0x27C00, 0xD400, 0x800, false, 50},
        {"girl, progress 25", &gTaskDescMapElowen, 253, 11, 25, 0x15200, 0xF800, 0x801, true, 50},
        {"replica, progress 27", &gTaskDescMapMirdorran, 253, 12, 27, 0x27C00, 0x10700, 0x800, true, 52},
        {"replica, progress 23", &gTaskDescMapMirdorran, 253, 11, 23, 0x24900, 0xD500, 0x800, false, 52},
        {"replica, progress 24", &gTaskDescMapMirdorran, 253, 11, 24, 0x17A00, 0x11000, 0x800, false, 52},
    };
    // One character at a time: the pool is destroyed and made anew after each case, so the object
    // list holds nothing from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gMapFloorState.room = c.room;
        gMapFloorState.progress = c.progress;
        gGameState.floor = c.floor;
        MapCharaWork* w = Create(*c.desc);
        ASSERT_NE(w, nullptr);
        const FldPos& p = w->obj.fieldPosition;
        EXPECT_EQ(p.x, c.x);
        // The table's y includes the ground height, which the field position keeps apart from y.
        // No frame has run yet, so these values come from creation alone.
        EXPECT_EQ(p.y + p.ground, c.y);
        EXPECT_EQ(p.z, p.ground);
        EXPECT_EQ(w->spriteFlags, c.spriteFlags);
        // Being on the object list is what makes a character targetable. The girl at progress 23
        // and the replica at 23 and 24 stand in the hall without being on it.
        EXPECT_EQ(OnObjectList(&w->obj), c.targetable);
        // The message id is answered even for a character that cannot be targeted, such as the
        // replica's 52 at progress 23.
        EXPECT_EQ(MapCharaMessageId(w), c.message);
        TaskPoolDestroy(&fieldState.tasks);
        TaskPoolInit(&fieldState.tasks, 8);
        // Destroying the task must take the object off the list, or the list would keep pointing
        // at a character that is gone. Only the address of w->obj is used here.
        EXPECT_FALSE(OnObjectList(&w->obj));
    }
}

TEST_F(HallCharaTest, TalkTablesPastTheirEndLogOnce) {
    gMapFloorState.room = 254;
    gMapFloorState.progress = 99;
    gGameState.floor = 3;
    MapCharaWork* w = Create(gTaskDescMapTumbrel);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MapCharaMessageId(w), 48);
    // The second call gives the same message but must add nothing to the log, which is compared
    // whole below. Progress 99 falls back to entry 27, the last one.
    EXPECT_EQ(MapCharaMessageId(w), 48);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "field: story progress 99 is past the talk tables; entry 27 used\n");
}

TEST_F(HallCharaTest, TalkingFreezesThePlayerUntilTheWindowCloses) {
    gMapFloorState.room = 254;
    gGameState.floor = 2;
    gMapFloorState.progress = 4;
    MapCharaWork* w = Create(gTaskDescMapQuillan);
    ASSERT_NE(w, nullptr);
    Frame(A_BUTTON);  // not targeted: nothing
    // The update pointer is the character's state: MapCharaCheckTalk waits for a press, and
    // MapCharaWaitMessage holds until the window closes.
    EXPECT_EQ(w->update.get(), MapCharaCheckTalk);
    // A is let go for a frame, so the next Frame(A_BUTTON) is a fresh press and not a held key.
    Frame();
    fieldState.lockonTarget = &w->obj;
    Frame(A_BUTTON);
    EXPECT_EQ(w->targeted, 1);
    EXPECT_EQ(w->update.get(), MapCharaWaitMessage);
    EXPECT_TRUE(fieldState.flags & FIELD_FLAG_FREEZE_PLAYER);
    EXPECT_TRUE(IsMessageWindowOpen());
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_TRUE(fieldState.flags & FIELD_FLAG_FREEZE_PLAYER) << "held while the window is open";
    // Clearing the flag by hand plays the part of the window closing. The character notices it in
    // its next update, gives up the freeze and can be talked to again.
    gMessageWindowOpen = 0;
    Frame();
    EXPECT_FALSE(fieldState.flags & FIELD_FLAG_FREEZE_PLAYER);
    EXPECT_EQ(w->update.get(), MapCharaCheckTalk);
}

TEST_F(HallCharaTest, HiddenAndStillWhileTheFieldIsInterrupted) {
    gMapFloorState.room = 253;
    gGameState.floor = 2;
    MapCharaWork* w = Create(gTaskDescMapTumbrel);
    ASSERT_NE(w, nullptr);
    // The character is already the target and A is pressed below, so the interruption is the only
    // thing that keeps the talk from starting.
    fieldState.lockonTarget = &w->obj;
    for (u32 flag : {u32(FIELD_FLAG_MENU_OPEN), u32(FIELD_FLAG_ROOM_CREATE)}) {
        fieldState.flags |= flag;
        Frame(A_BUTTON);
        EXPECT_EQ(w->visible, 0);
        EXPECT_EQ(w->update.get(), MapCharaCheckTalk) << "no talk while interrupted";
        SpriteDrawRecorder rec;
        TaskPoolDraw(&fieldState.tasks);
        EXPECT_TRUE(rec.draws.empty());
        // Once the flag is gone, a single frame makes the character visible and drawn again.
        fieldState.flags &= ~flag;
        Frame();
        EXPECT_EQ(w->visible, 1);
        SpriteDrawRecorder again;
        TaskPoolDraw(&fieldState.tasks);
        EXPECT_FALSE(again.draws.empty());
    }
}

TEST_F(HallCharaTest, TheReplicaStartsEventFiftyNineWhenThePlayerComesClose) {
    gMapFloorState.room = 253;
    gGameState.floor = 11;
    gMapFloorState.progress = 23;
    MapCharaWork* w = Create(gTaskDescMapMirdorran);
    ASSERT_NE(w, nullptr);
    const FldPos& me = w->obj.fieldPosition;
    // The player stands level with the replica, 0x3100 / 256 = 49 pixels to the left, then 47
    // pixels below. The reach therefore ends between those two distances.
    PlacePlayer((me.x - 0x3100) >> 8, me.y >> 8);  // just out of reach
    for (int i = 0; i < 3; i++) Frame();
    EXPECT_EQ(w->update.get(), MapMirdorranWaitApproach);
    PlacePlayer((me.x - 0x2F00) >> 8, me.y >> 8);
    Frame();
    EXPECT_EQ(w->update.get(), MapMirdorranStartEvent);
    EXPECT_TRUE(fieldState.flags & FIELD_FLAG_FREEZE_PLAYER);
    EXPECT_TRUE(FadeIsActive());
    // The mode change waits for the fade, so frames run until gPendingMode is set, at most 40 of
    // them.
    RunFramesWhile([] { return gPendingMode == nullptr; },
                   [&] {
                       // Frame() runs tasks and colliders but not the fade, which has to be
                       // stepped here or the wait would not end.
                       FadeUpdate();
                       Frame();
                   },
                   40, "the fade before event 59");
    EXPECT_EQ(gPendingMode, &gModeEvent);
    EXPECT_EQ(gPendingModeArg, 59);
    // With no update function left, the replica cannot start the event a second time.
    EXPECT_EQ(w->update.get(), nullptr);
}

TEST_F(HallCharaTest, TheBannerFreezesPlayerAndEnemiesForExactly120Frames) {
    for (bool dorran : {false, true}) {
        SCOPED_TRACE(dorran ? "second story" : "first story");
        gGameState.flags = dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        gGameState.floor = 2;
        // The floor counts from 0 and the name from 1, so floor 2 reads as 3 in both stories.
        EXPECT_STREQ(reinterpret_cast<const char*>(GetFloorName()), dorran ? "BASEMENT 3" : "FLOOR 3");
        Task* t = TaskCreate(&fieldState.tasks, &gTaskDescMapFloor, nullptr);
        ASSERT_NE(t, nullptr);
        const u32 freeze = FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_FREEZE_ENEMIES;
        int frozen = 0;
        // The banner's task removes itself when it is done, which empties the list; the limit of
        // 200 ends the loop if it does not.
        while (ListPoolFirst(&fieldState.tasks.head) && frozen < 200) {
            // Checked before each frame, the first included, so the freeze has to begin with the
            // banner's creation.
            EXPECT_EQ(fieldState.flags & freeze, freeze);
            Frame();
            frozen++;
        }
        EXPECT_EQ(frozen, MAP_FLOOR_BANNER_FRAMES);
        EXPECT_EQ(fieldState.flags & freeze, 0u);
    }
}

// Nothing in the game starts the room-name banner: created here directly.
TEST_F(HallCharaTest, TheRoomNameBannerWaitsOpensHoldsAndClosesInItsFrames) {
    // The parameter is the room name's number carried in a pointer, not an address to read from.
    Task* t = TaskCreate(&fieldState.tasks, &gTaskDescRoomName,
                         reinterpret_cast<const void*>(uintptr_t(ROOM_NAME_HIDDEN_CHAMBER)));
    ASSERT_NE(t, nullptr);
    RoomNameWork* w = static_cast<RoomNameWork*>(t->work.get());
    EXPECT_GT(w->textSlotCount, 0);
    // The banner waits 40 frames, opens for 20, holds for 180 and closes for 20. While opening,
    // every second frame adds 25 to the scale and takes 153 from textY: nine steps by frame 59
    // give 25 + 9 * 25 = 250, and the tenth stops at 256 instead of 275. Closing runs the same
    // steps back, down to 256 - 9 * 25 = 31.
    struct Step {
        int frame;
        u8 state;
        s32 scale, textY;
    } const kSteps[] = {
        {39, MAP_ROOM_NAME_WAIT, 25, 138 * 256},
        {40, MAP_ROOM_NAME_OPEN, 25, 138 * 256},
        {42, MAP_ROOM_NAME_OPEN, 50, 138 * 256 - 153},
        {59, MAP_ROOM_NAME_OPEN, 250, 138 * 256 - 9 * 153},
        {60, MAP_ROOM_NAME_HOLD, 256, 138 * 256 - 10 * 153},
        {239, MAP_ROOM_NAME_HOLD, 256, 138 * 256 - 10 * 153},
        {240, MAP_ROOM_NAME_CLOSE, 256, 138 * 256 - 10 * 153},
        {242, MAP_ROOM_NAME_CLOSE, 231, 138 * 256 - 9 * 153},
        {259, MAP_ROOM_NAME_CLOSE, 31, 138 * 256 - 153},
    };
    int ran = 0;
    for (const Step& k : kSteps) {
        while (ran < k.frame) Frame(), ran++;
        SCOPED_TRACE(k.frame);
        // The task must still be on the list before its work is read; after the last frame w no
        // longer belongs to a running banner.
        ASSERT_EQ(ListPoolFirst(&fieldState.tasks.head), static_cast<void*>(t));
        EXPECT_EQ(w->state, k.state);
        EXPECT_EQ(w->scale, k.scale);
        EXPECT_EQ(w->textY, k.textY);
    }
    Frame();
    EXPECT_EQ(ListPoolFirst(&fieldState.tasks.head), nullptr) << "260 frames in all";

    // An open menu or a room being made ends it at once; an id past the names is refused.
    struct Case {
        u32 flags, id;
        const char* line;
    } const kEnds[] = {{FIELD_FLAG_MENU_OPEN, 3, nullptr},
                       {FIELD_FLAG_ROOM_CREATE, 3, nullptr},
                       {0, ROOM_NAME_COUNT, "field: room name 28 does not exist; no banner"}};
    for (const Case& c : kEnds) {
        fieldState.flags |= c.flags;
        testing::internal::CaptureStderr();
        // Creation succeeds even for an id past the names. The refusal shows in the log and in the
        // task being gone after one frame.
        ASSERT_NE(TaskCreate(&fieldState.tasks, &gTaskDescRoomName, reinterpret_cast<const void*>(uintptr_t(c.id))),
                  nullptr);
        Frame();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ListPoolFirst(&fieldState.tasks.head), nullptr) << c.id;
        if (c.line) {
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        }
        // Only this case's flag is taken back, so the next case starts with a field that is not
        // interrupted.
        fieldState.flags &= ~c.flags;
    }
}

}  // namespace
