// The field debug mode's free-camera keys, the flag-screen chord of its task
// and the seed and world editor.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "gamestate_fixture.h"
#include "gba/io_reg.h"
#include "engine_regs.h"
#include "fade.h"
#include "key.h"
#include "map/fld_scene.h"
#include "map/map_dbg.h"
#include "map/map_floor.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/text.h"

namespace {

// Each test gets its own zeroed FieldState, which gFieldState points to only while the test runs.
// gPendingMode starts null, so a mode found there later was requested by the code under test.
struct DbgTest : GameStateTest {
    FieldState field{};
    void SetUp() override {
        GameStateTest::SetUp();
        gFieldState = &field;
        gPendingMode = nullptr;
        ResetKeyState();
    }
    void TearDown() override {
        // field is a member and dies with the test object, so the global must not keep pointing at
        // it.
        gFieldState = nullptr;
        gPendingMode = nullptr;
        GameStateTest::TearDown();
    }
    // Feeds one frame of input. The register is active low, so a held key is a 0 bit. A key counts
    // as newly pressed only if the previous call left it out, hence the Keys(0) before most
    // presses.
    void Keys(u16 keys) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
    }
};

TEST_F(DbgTest, FreeCameraMovesAndToggles) {
    struct Case {
        u16 keys;
        s32 dx, dy;
    };
    // The axes are independent, so a diagonal moves both by the full 1024. With opposite keys held
    // together, right wins over left and down over up.
    const Case cases[] = {
        {DPAD_RIGHT, 1024, 0},
        {DPAD_LEFT, -1024, 0},
        {DPAD_DOWN, 0, 1024},
        {DPAD_UP, 0, -1024},
        {DPAD_RIGHT | DPAD_LEFT, 1024, 0},
        {DPAD_DOWN | DPAD_UP, 0, 1024},
        {DPAD_RIGHT | DPAD_DOWN, 1024, 1024},
    };
    for (const Case& c : cases) {
        field.x2 = 5000;
        field.y2 = 6000;
        Keys(0);
        Keys(c.keys);
        MapDbgFreeCameraInput();
        EXPECT_EQ(field.x2, 5000 + c.dx) << c.keys;
        EXPECT_EQ(field.y2, 6000 + c.dy) << c.keys;
    }
    // All four backgrounds and sprites start on (bits 8 to 12). A flips bit 9, giving 0x1D00, and
    // B flips bit 12, giving 0x0D00.
    gDispCnt = 0x1F00;
    Keys(0);
    Keys(A_BUTTON);
    MapDbgFreeCameraInput();
    EXPECT_EQ(gDispCnt, 0x1D00) << "A hides BG1";
    // No Keys(0) here on purpose: A stays held across two frames.
    Keys(A_BUTTON);
    MapDbgFreeCameraInput();
    EXPECT_EQ(gDispCnt, 0x1D00) << "only a new press toggles";
    Keys(B_BUTTON);
    MapDbgFreeCameraInput();
    EXPECT_EQ(gDispCnt, 0x0D00) << "B hides sprites";
    // After a release both keys are new, so one call flips both bits back: 0x0D00 becomes 0x1F00.
    Keys(0);
    Keys(A_BUTTON | B_BUTTON);
    MapDbgFreeCameraInput();
    EXPECT_EQ(gDispCnt, 0x1F00);
}

TEST_F(DbgTest, LRSelectOpensTheFlagScreenWithTheResumeMark) {
    // The task keeps a 32-bit pointer to the flag: static storage, below 4 GiB.
    static u8 editing;
    // A nonzero start shows that init itself clears the flag.
    editing = 7;
    alignas(4) static u8 work[sizeof(MapDbgWork)];
    gTaskDescMapDbg.init(work, &editing);
    EXPECT_EQ(editing, 0);
    struct Case {
        u16 held, pressed;
        bool opens, edits;
    };
    // One shoulder button is not enough for either chord. With both held, Start begins editing and
    // Select opens the flag screen.
    for (const Case& c :
         {Case{L_BUTTON, SELECT_BUTTON, false, false}, Case{R_BUTTON, SELECT_BUTTON, false, false},
          Case{L_BUTTON, START_BUTTON, false, false}, Case{L_BUTTON | R_BUTTON, START_BUTTON, false, true},
          Case{L_BUTTON | R_BUTTON, SELECT_BUTTON, true, false}}) {
        gPendingMode = nullptr;
        gGameState.fieldResume = 0;
        editing = 0;
        // The Start chord leaves the task in MapDbgEditSeed, so the state is put back before each
        // case.
        reinterpret_cast<MapDbgWork*>(work)->update = MapDbgWaitInput;
        Keys(0);
        Keys(c.held);
        gTaskDescMapDbg.update(work, nullptr);
        // The held keys were already down in the previous frame, so only the second key of the
        // chord is a new press.
        Keys(u16(c.held | c.pressed));
        EXPECT_EQ(gTaskDescMapDbg.update(work, nullptr), 1);
        EXPECT_EQ(gPendingMode, c.opens ? &gModeDebflag : nullptr) << c.held << " " << c.pressed;
        EXPECT_EQ(editing, c.opens || c.edits ? 1 : 0) << c.held << " " << c.pressed;
        EXPECT_EQ(reinterpret_cast<MapDbgWork*>(work)->update.get() == MapDbgEditSeed, c.edits);
        EXPECT_EQ(gGameState.fieldResume, c.opens ? 1 : 0);
        // The argument is not reset between cases, so it is checked only where a mode was
        // requested.
        if (c.opens) {
            EXPECT_EQ(gPendingModeArg, 1);
        }
    }
    gTaskDescMapDbg.destroy(work);
}

// Walking out of a debug room: a hall is entered in the normal hall mode, any
// other room is built by the debug mode again.
TEST_F(DbgTest, ADoorToAHallLeavesTheDebugMode) {
    MapRoomState room{};
    gMapRoomState = &room;
    FadeReset();  // no fade running
    TaskPoolInit(&field.tasks, 1);
    TaskPoolInit(&field.tasks2, 1);
    TaskPoolInit(&field.tasks3, 1);
    TaskPoolInit(&field.tasks4, 1);
    TaskPoolInit(&field.tasks5, 1);
    struct Case {
        u8 door;
        const Mode* mode;
    };
    for (const Case& c :
         {Case{MAP_ROOM_ENTRANCE_HALL, &gModeMapFix}, Case{MAP_ROOM_EXIT_HALL, &gModeMapFix}, Case{4, &gModeMapDbg}}) {
        // Each exit overwrites the room number, so every case starts again from room 3, which is
        // no case's destination.
        gMapFloorState = MapFloorState{};
        gMapFloorState.world = 2;
        gMapFloorState.room = 3;
        room.doorRoom = c.door;
        room.doorSide = 0;
        gPendingMode = nullptr;
        MapDbgExitRoom();
        EXPECT_EQ(gMapFloorState.room, c.door);
        EXPECT_EQ(gPendingMode, c.mode) << int(c.door);
    }
    for (TaskPool* p : {&field.tasks, &field.tasks2, &field.tasks3, &field.tasks4, &field.tasks5}) TaskPoolDestroy(p);
    // room is a local of this test, so the global is cleared before it goes out of scope.
    gMapRoomState = nullptr;
}

// L+R+Start edits the room's seed digit by digit and the floor's world; A,
// B or Start end the editing, which the mode answers by rebuilding the room.
TEST_F(DbgTest, EditorChangesTheSeedAndTheWorld) {
    static u8 editing;
    alignas(4) static u8 work[sizeof(MapDbgWork)];
    MapDbgWork* w = reinterpret_cast<MapDbgWork*>(work);
    gMapFloorState = MapFloorState{};
    gMapFloorState.room = 2;
    gMapFloorState.world = 11;
    gMapFloorState.rooms[2].seed = 0x12345678;
    gTaskDescMapDbg.init(work, &editing);
    // The task is updated only on the press frame, not on the release. The release lets the same
    // key count again in the next step.
    auto press = [&](u16 keys) {
        Keys(0);
        Keys(keys);
        gTaskDescMapDbg.update(work, nullptr);
    };
    Keys(L_BUTTON | R_BUTTON);
    gTaskDescMapDbg.update(work, nullptr);
    Keys(L_BUTTON | R_BUTTON | START_BUTTON);
    gTaskDescMapDbg.update(work, nullptr);
    ASSERT_EQ(editing, 1);
    EXPECT_EQ(w->seedTextLength, 10);
    // A reference to the room's own seed, so the steps check the live floor state and not a copy
    // held by the task.
    u32& seed = gMapFloorState.rooms[2].seed;
    struct Step {
        u16 keys;
        u32 seed;
        u8 cursor, world;
    };
    // The steps build on each other. Cursor 0 is the lowest hex digit and 7 the highest. Down at
    // cursor 2 takes 0x100 off, turning 0x12345679 into 0x12345579. Right from 0 wraps to 7, where
    // up adds 0x10000000, and left from 7 wraps to 0. Select steps the world from 11 to 12, then
    // wraps to 0.
    const Step steps[] = {
        {DPAD_UP, 0x12345679, 0, 11},       {DPAD_LEFT, 0x12345679, 1, 11},    {DPAD_LEFT, 0x12345679, 2, 11},
        {DPAD_DOWN, 0x12345579, 2, 11},     {DPAD_RIGHT, 0x12345579, 1, 11},   {DPAD_RIGHT, 0x12345579, 0, 11},
        {DPAD_RIGHT, 0x12345579, 7, 11},    {DPAD_UP, 0x22345579, 7, 11},      {DPAD_LEFT, 0x22345579, 0, 11},
        {SELECT_BUTTON, 0x22345579, 0, 12}, {SELECT_BUTTON, 0x22345579, 0, 0},
    };
    for (const Step& s : steps) {
        press(s.keys);
        EXPECT_EQ(seed, s.seed) << s.keys;
        EXPECT_EQ(w->seedCursor, s.cursor) << s.keys;
        EXPECT_EQ(gMapFloorState.world, s.world) << s.keys;
    }
    press(L_BUTTON);
    ASSERT_EQ(w->update.get(), MapDbgEditWorld);
    // The world is 0 after the last Select, so down wraps to 12 and up wraps back to 0 before
    // reaching 1.
    for (auto [keys, world] : {std::pair<u16, u8>{DPAD_DOWN, 12}, {DPAD_UP, 0}, {DPAD_UP, 1}}) {
        press(keys);
        EXPECT_EQ(gMapFloorState.world, world) << keys;
    }
    u8 code[10];
    // The code is formatted afresh from the room and compared with the text the task kept while
    // the world changed.
    ASSERT_EQ(FormatSmallFontHex(GetMapRoomDebugCode(&gMapFloorState.rooms[2]), code), w->codeTextLength);
    EXPECT_EQ(memcmp(code, w->codeText, 10), 0) << "the room's code follows the world";
    EXPECT_EQ(seed, 0x22345579u) << "the world editor leaves the seed";
    // R only switches editors; the editing flag stays set.
    press(R_BUTTON);
    EXPECT_EQ(w->update.get(), MapDbgEditSeed);
    EXPECT_EQ(editing, 1);
    press(B_BUTTON);
    EXPECT_EQ(editing, 0);
    EXPECT_EQ(w->update.get(), MapDbgWaitInput);
    // Ending the edit requests no mode from the task: the cleared flag is the only signal.
    EXPECT_EQ(gPendingMode, nullptr);
    gTaskDescMapDbg.destroy(work);
}

}  // namespace
