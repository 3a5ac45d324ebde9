// Modes: the first mode after start-up, the start options, the switch
// timeline, transitions, the soft-reset chord and the developer cycle. The
// test drives the main loop one frame at a time and delivers VBlank as the
// platform does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gba/io_reg.h"
#include "heap.h"
#include "intr.h"
#include "key.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "port/port.h"
#include "debug/chkbtl.h"
#include "frame_wait.h"

namespace {

std::vector<std::string> gEvents;
bool gSawCommit;

// Each event carries its frame number, so comparing the whole list checks order and timing
// together.
void Event(const std::string& what) { gEvents.push_back(std::to_string(gFrameCounter) + ":" + what); }

struct GameTest : testing::Test {
    void TearDown() override {
        gPortIntroRequested = 0;
        gPortStartupLanguage = -1;
        gPortMovieTest = -1;
        gPortBattleTest = -1;
        gPortEventTest = -1;
    }
    // The soft-reset marker has to be set before InitSystem, which chooses the first mode by it.
    // The counters are cleared there too, so that frame numbers in the events start from 0. The
    // log is cleared afterwards and leaves out anything recorded during start-up.
    void Boot(bool softReset = false) {
        gSoftResetMarker = softReset ? SOFT_RESET_MARKER : 0;
        gFrameCounter = 0;
        gVBlankCounter = 0;
        gSystemFlags = 0;
        InitSystem();
        EnableVBlankIntr();
        gEvents.clear();
        gSawCommit = false;
    }
    // One pass of the main loop with these keys held, then VBlank.
    void Frame(u16 keys = 0) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        MainLoopFrame();
        // The handler runs only when the master enable, the IE bit and the DISPSTAT bit are all
        // set and the slot is filled. The frame counter moves on after it, so events logged in
        // VBlank bear the same number as the loop pass before them.
        if ((REG_IME & 1) && (REG_IE & INTR_FLAG_VBLANK) && (REG_DISPSTAT & DISPSTAT_VBLANK_INTR) &&
            gIntrTable[INTR_SLOT_VBLANK])
            gIntrTable[INTR_SLOT_VBLANK]();
        gFrameCounter++;
    }
    // The frame named is itself included: after Boot, RunUntil(2) runs frames 0, 1 and 2, and a
    // request made next is first seen by frame 3.
    void RunUntil(u32 frame) {
        RunFramesWhile([&] { return gFrameCounter <= frame; }, [&] { Frame(); }, 1000, "short of the frame");
    }
};

// The old mode requests the new one on its update of frame 6, with or
// without a heap reset; both modes keep EWRAM blocks.
bool gRequestWithHeapReset;
// Its init logs the argument it was given and the free EWRAM, which shows whether the old mode's
// blocks were still there when it ran.
const Mode gTestModeNew = {
    "test_new",
    [](s32 arg) {
        Event("new init " + std::to_string(arg));
        Event("free " + std::to_string(EwramGetFreeTotal()));
        ModeSetVBlankCallback([] {
            // The callback runs again on later frames, so gSawCommit keeps the event to the first
            // frame that is ready and no longer held back from the display.
            if (!gSawCommit && (gFrameSyncFlags & FRAME_SYNC_FRAME_READY) && !(gModeFlags & MODE_FLAG_DISPLAY_HELD)) {
                gSawCommit = true;
                Event("commit");
            }
        });
    },
    [] { Event("new update"); },
    nullptr,
};
const Mode gTestModeOld = {
    "test_old",
    [](s32) { EwramAlloc(1000); },
    [] {
        Event("old update");
        if (gFrameCounter != 6) return;
        if (gRequestWithHeapReset)
            ModeRequestHeapReset(&gTestModeNew, 7);
        else
            ModeRequest(&gTestModeNew, 7);
    },
    [] {
        // The exit hook allocates as well, so a heap reset that came before it would leave this
        // block in use and show in the free total.
        Event("old exit");
        EwramAlloc(500);
    },
};

TEST_F(GameTest, SwitchTimeline) {
    const u32 full = GetEwramHeapSize() - 64;
    for (bool heapReset : {false, true}) {
        gRequestWithHeapReset = heapReset;
        Boot();
        ModeRequest(&gTestModeOld, 0);  // carried out by the update of frame 2
        RunUntil(9);
        // Without a reset both blocks of the old mode remain: 1000 bytes asked for take 1056 from
        // the heap, and 500 take 544. With a reset the total is that of a fresh heap.
        u32 kept = heapReset ? full : full - 1056 - 544;
        // The request made on frame 6 is carried out on frame 7, where exit, the heap reset if
        // asked for, and init run in that order. The picture is released in the VBlank of frame 8
        // and the first update follows on frame 9.
        std::vector<std::string> expected = {
            "4:old update", "5:old update", "6:old update",
            "7:old exit",   "7:new init 7", "7:free " + std::to_string(kept),
            "8:commit",     "9:new update",
        };
        EXPECT_EQ(gEvents, expected) << "heap reset " << heapReset;
        EXPECT_EQ(gCurrentMode, &gTestModeNew);
        EXPECT_STREQ(GetModeName(), "test_new");
        EXPECT_EQ(gModeFlags, MODE_FLAG_STARTED);
    }
}

const Mode gTestModeThird = {"test_third", [](s32) { Event("third init"); }, nullptr, nullptr};
const Mode gTestModeRequestsInInit = {
    "test_requests",
    [](s32) {
        Event("init");
        ModeRequest(&gTestModeThird, 0);
    },
    [] { Event("update"); },
    [] { Event("exit"); },
};

TEST_F(GameTest, ARequestFromInitWaitsForTheDisplayHoldFrames) {
    Boot();
    RunUntil(2);  // language mode running
    ModeRequest(&gTestModeRequestsInInit, 0);
    RunUntil(6);
    // Init runs on frame 3 and the hold lasts until frame 5. The pending request is then taken in
    // place of the first update, so the exit is logged with no update before it.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"3:init", "5:exit", "5:third init"}));
}

int gTransitionCalls;
const Mode gTestModeTransition = {
    "test_transition",
    [](s32) {
        gTransitionCalls = 0;
        ModeSetTransitionCallback([] { Event("transition start"); },
                                  [] {
                                      Event("transition");
                                      // The count is matched exactly, so the mode has to be marked
                                      // as started by the third call for the callback to clear
                                      // itself.
                                      if (++gTransitionCalls == 3 && IsModeStarted()) ModeClearTransitionCallback();
                                  });
    },
    [] { Event("update"); },
    nullptr,
};

TEST_F(GameTest, TransitionCallbackHoldsTheSwitchUntilItClears) {
    Boot();
    RunUntil(2);
    ModeRequest(&gTestModeTransition, 0);
    RunUntil(8);
    // The start hook and the first step share frame 3, the third step on frame 5 clears the
    // callback, and updates begin two frames later on 7.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"3:transition start", "3:transition", "4:transition", "5:transition",
                                                 "7:update", "8:update"}));
}

TEST_F(GameTest, FirstModeAfterColdStartAndSoftReset) {
    Boot(false);
    EXPECT_EQ(gCurrentMode, &gModeLang);
    EXPECT_EQ(gModeFlags, MODE_FLAG_BLANK_PENDING | MODE_FLAG_DISPLAY_HELD | MODE_FLAG_STARTED);
    EXPECT_EQ(gPendingMode, nullptr);
    Boot(true);
    EXPECT_EQ(gCurrentMode, &gModeCopyright1);
    // The interrupt table and the heaps are set up.
    EXPECT_EQ(gIntrTable[INTR_SLOT_VBLANK], VBlankIntr);
    EXPECT_EQ(gIntrTable[INTR_SLOT_SERIAL], SerialIntrDummy);
    // The vector word must hold the handler's handheld address and not a host pointer, hence the
    // conversion.
    EXPECT_EQ(GbaPtrFrom<u32>(INTR_VECTOR_ADDR)[0], GbaAddr(gIntrHandler));
    EXPECT_EQ(EwramGetFreeTotal(), GetEwramHeapSize() - 64);
    EXPECT_STREQ(GetIwramHeapName(), "HEAPCPU_SYSTEM");
}

TEST_F(GameTest, StartOptionsRequestTheirFirstMode) {
    struct Case {
        const char* name;
        int language, intro, movie, battle, event;
        const Mode* mode;
        s32 arg;
        u32 gameLanguage;
    } cases[] = {
        {"none", -1, 0, -1, -1, -1, nullptr, 0, 0},
        {"language", 2, 0, -1, -1, -1, nullptr, 0, 2},
        {"intro", -1, 1, -1, -1, -1, &gModeMovie, 1, 0},
        {"movie", -1, 0, 3, -1, -1, &gModeMovie, 3, 0},
        {"battle", -1, 0, -1, 0x10305, -1, &gModeChkbtl, 0, 0},
        {"event", -1, 0, -1, -1, 0x0203, &gModeEventselect, 0, 0},
        {"all: event wins", 4, 1, 2, 7, 0x0101, &gModeEventselect, 0, 4},
    };
    for (const Case& c : cases) {
        gPortStartupLanguage = c.language;
        gPortIntroRequested = c.intro;
        gPortMovieTest = c.movie;
        gPortBattleTest = c.battle;
        gPortEventTest = c.event;
        *gChkBtlWork = ChkBtlWork{};
        Boot();
        EXPECT_EQ(gPendingMode, c.mode) << c.name;
        if (c.mode) {
            EXPECT_EQ(gPendingModeArg, c.arg) << c.name;
            EXPECT_TRUE(gModeFlags & MODE_FLAG_HEAP_RESET) << c.name;
        }
        EXPECT_EQ(gLanguage, c.gameLanguage) << c.name;
        // Start-up uses each option up, putting it back to its not-given value, so a later Boot
        // does not act on it again.
        EXPECT_EQ(gPortIntroRequested, 0) << c.name;
        EXPECT_EQ(gPortMovieTest, -1) << c.name;
        EXPECT_EQ(gPortBattleTest, -1) << c.name;
        EXPECT_EQ(gPortEventTest, -1) << c.name;
        // The first update after the display hold starts it.
        RunUntil(2);
        EXPECT_EQ(gCurrentMode, c.mode ? c.mode : &gModeLang) << c.name;
    }
    gPortBattleTest = 0x10305;
    Boot();
    // 0x10305 is split by bytes: the low byte 0x05 is the enemy and the next, 0x03, the
    // background.
    EXPECT_EQ(gChkBtlWork->enemy, 5);
    EXPECT_EQ(gChkBtlWork->bg, 3);
    EXPECT_EQ(gChkBtlWork->hp, 560);
}

TEST_F(GameTest, SoftResetChordNeedsAFreshPressAndCanBeBlocked) {
    // A reset leaves this process; here only the cases that must not reset.
    const u16 abSelect = A_BUTTON | B_BUTTON | SELECT_BUTTON;
    Boot();
    // With this flag set, even a fresh START press on top of the other three must not reset.
    gSystemFlags |= SYSTEM_FLAG_NO_SOFT_RESET;
    Frame(abSelect);
    Frame(abSelect | START_BUTTON);
    gSystemFlags &= u16(~SYSTEM_FLAG_NO_SOFT_RESET);
    Frame(abSelect | START_BUTTON);  // all four held from before: no new press
    Frame(abSelect | START_BUTTON);
    Frame(A_BUTTON | SELECT_BUTTON | START_BUTTON);  // B missing
    Frame(abSelect | START_BUTTON);                  // B newly pressed: not a chord key
    EXPECT_EQ(gSoftResetMarker, 0u);
    EXPECT_EQ(gFrameCounter, 6u);
}

TEST_F(GameTest, DebugModeCycleWrapsBothWays) {
    Boot();
    // Select alone is sampled first, so that the shoulder key counts as newly pressed on the
    // second update.
    REG_KEYINPUT = u16(~SELECT_BUTTON & KEYS_MASK);
    UpdateKeyState();
    REG_KEYINPUT = u16(~(SELECT_BUTTON | L_BUTTON) & KEYS_MASK);
    UpdateKeyState();
    UpdateDebugModeSelect();
    // One step back gives 23 and one step forward from there gives 0, so the cycle holds 24
    // entries.
    EXPECT_EQ(gDebugModeIndex, 23);
    EXPECT_EQ(gPendingMode, &gModeMapinspect);
    REG_KEYINPUT = u16(~SELECT_BUTTON & KEYS_MASK);
    UpdateKeyState();
    REG_KEYINPUT = u16(~(SELECT_BUTTON | R_BUTTON) & KEYS_MASK);
    UpdateKeyState();
    UpdateDebugModeSelect();
    EXPECT_EQ(gDebugModeIndex, 0);
    EXPECT_EQ(gPendingMode, &gModeDebug);
    REG_KEYINPUT = u16(~R_BUTTON & KEYS_MASK);  // without Select: nothing
    UpdateKeyState();
    ModeRequest(nullptr, 0);
    UpdateDebugModeSelect();
    EXPECT_EQ(gPendingMode, nullptr);
}

TEST(ModeTable, NamesAndScreenHooks) {
    int count = 0;
    for (const Mode* m : gModeTable) {
        ASSERT_NE(m, nullptr);
        EXPECT_NE(m->name, nullptr);
        count++;
    }
    EXPECT_EQ(count, 52);
    EXPECT_STREQ(gModeRouletteTest.name, "WORLDSELECT");
    EXPECT_STREQ(gModeMovieDebugEu.name, "mode_chkmov");
    EXPECT_STREQ(gModeEventDebug.name, gModeEvent.name);
    for (const Mode* m : {&gModeStatus, &gModeMapinspect, &gModeDeck, &gModeTitle}) {
        gCurrentMode = m;
        EXPECT_EQ(PortMenuBackgroundOnly(), m != &gModeTitle) << m->name;
    }
}

}  // namespace
