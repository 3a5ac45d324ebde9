// The field debug mode's free-camera keys and the flag-screen chord of its
// task.
#include <gtest/gtest.h>

#include "gamestate_fixture.h"
#include "gba/io_reg.h"
#include "engine_regs.h"
#include "key.h"
#include "map/fld_scene.h"
#include "map/map_dbg.h"
#include "mode.h"
#include "mode_table.h"

namespace {

struct DbgTest : GameStateTest {
    FieldState field{};
    void SetUp() override {
        GameStateTest::SetUp();
        gFieldState = &field;
        gPendingMode = nullptr;
        ResetKeyState();
    }
    void TearDown() override {
        gFieldState = nullptr;
        gPendingMode = nullptr;
        GameStateTest::TearDown();
    }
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
    const Case cases[] = {
        {DPAD_RIGHT, 1024, 0},         {DPAD_LEFT, -1024, 0},          {DPAD_DOWN, 0, 1024},
        {DPAD_UP, 0, -1024},           {DPAD_RIGHT | DPAD_LEFT, 1024, 0}, {DPAD_DOWN | DPAD_UP, 0, 1024},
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
    gDispCnt = 0x1F00;
    Keys(0);
    Keys(A_BUTTON);
    MapDbgFreeCameraInput();
    EXPECT_EQ(gDispCnt, 0x1D00) << "A hides BG1";
    Keys(A_BUTTON);
    MapDbgFreeCameraInput();
    EXPECT_EQ(gDispCnt, 0x1D00) << "only a new press toggles";
    Keys(B_BUTTON);
    MapDbgFreeCameraInput();
    EXPECT_EQ(gDispCnt, 0x0D00) << "B hides sprites";
    Keys(0);
    Keys(A_BUTTON | B_BUTTON);
    MapDbgFreeCameraInput();
    EXPECT_EQ(gDispCnt, 0x1F00);
}

TEST_F(DbgTest, LRSelectOpensTheFlagScreenWithTheResumeMark) {
    // The task keeps a 32-bit pointer to the flag: static storage, below 4 GiB.
    static u8 editing;
    editing = 7;
    alignas(4) static u8 work[sizeof(MapDbgWork)];
    gTaskDescMapDbg.init(work, &editing);
    EXPECT_EQ(editing, 0);
    struct Case {
        u16 held, pressed;
        bool opens;
    };
    for (const Case& c : {Case{L_BUTTON, SELECT_BUTTON, false}, Case{R_BUTTON, SELECT_BUTTON, false},
                          Case{L_BUTTON | R_BUTTON, START_BUTTON, false},
                          Case{L_BUTTON | R_BUTTON, SELECT_BUTTON, true}}) {
        gPendingMode = nullptr;
        gGameState.fieldResume = 0;
        editing = 0;
        Keys(0);
        Keys(c.held);
        gTaskDescMapDbg.update(work, nullptr);
        Keys(u16(c.held | c.pressed));
        EXPECT_EQ(gTaskDescMapDbg.update(work, nullptr), 1);
        EXPECT_EQ(gPendingMode, c.opens ? &gModeDebflag : nullptr) << c.held << " " << c.pressed;
        EXPECT_EQ(editing, c.opens ? 1 : 0);
        EXPECT_EQ(gGameState.fieldResume, c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(gPendingModeArg, 1);
        }
    }
}

}  // namespace
