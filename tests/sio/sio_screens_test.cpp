// The link menu, the connect screen, the result screen and the error screen
// through the game's main loop, without a partner.
#include "../debug/debug_modes_fixture.h"

#include "btl_recorders.h"
#include "game_state.h"
#include "sio/sio_dbg_flg.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"

// Row 0 opens the connect screen when confirmed, and row 1 opens the load screen.
s32 SioBattleMenuCursor();
// Gives the winner as a player number, 1 or 2, so both units can report the same value for one
// match.
u8 SioBtlCardgetWinner();

namespace {

constexpr int kMenuReady = 34;  // two 16-frame slides and the start step

struct SioScreensTest : DebugModesTest {
    // These globals outlive a test. A loopback flag left at 1 would still be set for the next
    // test, whose screens are meant to wait for a real partner.
    void TearDown() override {
        gSioDebugMode = 0;
        gSioPlayerId = 0;
        gSystemFlags = 0;
        LeaveMode();
    }
};

// Argument 0 keeps the file flag and the cursor follows it: flag 0 gives row 1, flag 1 gives row
// 0. Arguments 1, 2 and 3 set the flag even when it was 0, and put the cursor on row 0.
TEST_F(SioScreensTest, MenuArgumentSetsCursorAndFileFlag) {
    struct Case {
        u8 flagBefore;
        s32 arg;
        s32 cursor;
        u8 flagAfter;
    } cases[] = {
        {0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 1}, {0, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << int(c.flagBefore) << " arg " << c.arg);
        Boot(nullptr);
        gSioBattleFileLoaded = c.flagBefore;
        // Set before the switch so that the 0 checked below can only come from the menu's own
        // start.
        gSioDebugMode = 1;
        SwitchTo(&gModeSioBattle, c.arg);
        EXPECT_EQ(SioBattleMenuCursor(), c.cursor);
        EXPECT_EQ(gSioBattleFileLoaded, c.flagAfter);
        EXPECT_EQ(gSioDebugMode, 0);  // the menu always leaves the loopback
    }
}

TEST_F(SioScreensTest, WithoutAFileTheCursorStaysOnLoad) {
    Boot(nullptr);
    gSioBattleFileLoaded = 0;
    SwitchTo(&gModeSioBattle, 0);
    Run(kMenuReady);
    // Created after the slides, so the exact comparison below covers only the sounds of the two
    // key presses.
    SoundRecorder sounds;
    Press({DPAD_UP, DPAD_DOWN});
    EXPECT_EQ(SioBattleMenuCursor(), 1);
    EXPECT_EQ(sounds.songs, (std::vector<u16>{SIO_SE_BUZZ, SIO_SE_BUZZ}));
    Press({A_BUTTON});
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().name, "Mode_MenuLoad");
    EXPECT_EQ(requests.back().arg, 1);
}

TEST_F(SioScreensTest, WithAFileUpAndDownWrapAndAOpensTheConnectScreen) {
    Boot(nullptr);
    // Argument 1 marks a file as loaded and starts on row 0, so the first Down gives 1 and the
    // second wraps to 0.
    SwitchTo(&gModeSioBattle, 1);
    Run(kMenuReady);
    SoundRecorder sounds;
    Press({DPAD_DOWN});
    EXPECT_EQ(SioBattleMenuCursor(), 1);
    Press({DPAD_DOWN});
    EXPECT_EQ(SioBattleMenuCursor(), 0);
    EXPECT_EQ(sounds.songs, (std::vector<u16>{SIO_SE_CURSOR, SIO_SE_CURSOR}));
    Press({START_BUTTON});
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().name, "mode_sio_btl_connect");
}

TEST_F(SioScreensTest, BOnTheMenuSlidesOutToTheTitle) {
    Boot(nullptr);
    SwitchTo(&gModeSioBattle, 1);
    Run(kMenuReady);
    Frame(B_BUTTON);
    // With the B frame that makes 32 frames without a request; the request must come on exactly
    // the 33rd.
    Run(31);
    EXPECT_TRUE(requests.empty());
    Frame();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, "mode_title");
}

TEST_F(SioScreensTest, ConnectScreenWaitsInTheHandshakeAndBLeavesNineFramesLater) {
    Boot(nullptr);
    SwitchTo(&gModeSioBtlConnect, 0);
    for (int i = 0; i < 120; i++) {
        Frame();
        ASSERT_EQ(gSioWork.state, SIO_STATE_HANDSHAKE);
        ASSERT_EQ(gSioStatus & SIO_STATUS_CONNECTED, 0u);
    }
    EXPECT_TRUE(requests.empty());
    Frame(B_BUTTON);
    Run(3);
    Frame(B_BUTTON);  // a second press restarts the delay
    // Counting the first B as frame 0, the second falls on frame 4. The first delay would have
    // ended on frame 9, yet nothing is requested up to frame 12, and the request comes on frame
    // 13, nine after the second press.
    Run(8);
    EXPECT_TRUE(requests.empty());
    Frame();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, "mode_sio_battle");
    EXPECT_EQ(requests[0].arg, 2);
    EXPECT_EQ(*gIntrTableSerial, SerialIntrDummy);  // the driver was shut down
}

TEST_F(SioScreensTest, LoopbackConnectGoesToTheOptionsWithTheDefaults) {
    Boot(nullptr);
    gSioDebugMode = 1;
    SwitchTo(&gModeSioBtlConnect, 0);
    // Written after the switch, so the centre value checked below shows a reset made later than
    // the screen's start.
    gSioHandicaps[0] = 3;
    Press({A_BUTTON});
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().name, "mode_sio_btl_option");
    EXPECT_EQ(gSioHandicaps[0], SIO_HANDICAP_CENTRE);
    EXPECT_EQ(gSioWorldCursor, 1);
    EXPECT_EQ(gSioWorldCount, SIO_WORLD_COUNT);
    EXPECT_EQ(gSioWorldList[12], 12);
}

TEST_F(SioScreensTest, LoopbackOptionsReachTheVersusBattle) {
    Boot(nullptr);
    gSioDebugMode = 1;
    // The test enters the options directly, so it sets up by hand the defaults and world list that
    // the connect screen otherwise leaves behind. The world cursor then starts at 1, and one R
    // press makes it 2.
    SioApplyOptionDefaults();
    SioInitWorldList();
    SwitchTo(&gModeSioBtlOption, 0);
    Run(30);
    Press({R_BUTTON});  // the world changes at once in loopback
    Run(30);
    EXPECT_EQ(gSioWorldCursor, 2);
    Press({A_BUTTON, A_BUTTON});  // the menu, then OK: player 1 ready
    Press({A_BUTTON});            // player 2 ready
    Press({A_BUTTON});            // confirm
    Run(10 + 60 + 2);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().name, "mode_vsbattle");
    EXPECT_EQ(requests.back().arg, 0);
    EXPECT_NE(gSystemFlags & SYSTEM_FLAG_LINK_ACTIVE, 0);
    EXPECT_EQ(gSioLinkRecvCallback, SioRandomPartnerRecv);
    EXPECT_EQ(gGameState.battleStage, gSioWorldEntries[2].world);
    EXPECT_EQ(gRandomPartnerATimer, 120);
}

TEST_F(SioScreensTest, ResultCountsStopAt9999AndBothUnitsShowTheSameWinner) {
    struct Case {
        u32 playerId;
        s32 lost;
        u16 winsBefore, lossesBefore;
        // Follows from the player id and the lost flag: id 0 with lost 0 and id 1 with lost 1 both
        // give 1, while the two mixed pairs give 2.
        u8 winner;
        u16 wins, losses;
    } cases[] = {
        {0, 0, 5, 0, 1, 6, 0},        // the parent won
        {1, 1, 0, 5, 1, 0, 6},        // the same match on the child
        {1, 0, 9999, 0, 2, 9999, 0},  // held at 9999
        {0, 1, 0, 9999, 2, 0, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.playerId << " lost " << c.lost);
        Boot(nullptr);
        gSioDebugMode = 1;
        gSioPlayerId = c.playerId;
        gSioWinCount = c.winsBefore;
        gSioLoseCount = c.lossesBefore;
        // The hp sent over the link and the saved world are given distinct values, to show that
        // the result screen copies both back into the game state.
        gCharaLinkSend.hp = 77;
        gSioSavedWorld = 4;
        SwitchTo(&gModeSioBtlCardget, c.lost);
        Run(3);
        EXPECT_EQ(SioBtlCardgetWinner(), c.winner);
        EXPECT_EQ(gSioWinCount, c.wins);
        EXPECT_EQ(gSioLoseCount, c.losses);
        EXPECT_EQ(gGameState.hp, 77);
        EXPECT_EQ(gGameState.world, 4);
    }
}

TEST_F(SioScreensTest, LoopbackResultContinuesToTheOptions) {
    Boot(nullptr);
    gSioDebugMode = 1;
    SwitchTo(&gModeSioBtlCardget, 0);
    Run(15);
    EXPECT_TRUE(requests.empty());
    Press({A_BUTTON});
    Run(10);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, "mode_sio_btl_option");
    EXPECT_TRUE(requests[0].heapReset);
}

TEST_F(SioScreensTest, ErrorScreenClosesTheLinkAndIgnoresTheSoftResetChord) {
    Boot(nullptr);
    // Raised first so that the check after the switch proves the error screen clears it.
    gSystemFlags |= SYSTEM_FLAG_LINK_ACTIVE;
    SwitchTo(&gModeSioError, 0);
    EXPECT_EQ(gSystemFlags & SYSTEM_FLAG_LINK_ACTIVE, 0);
    EXPECT_NE(gSystemFlags & SYSTEM_FLAG_NO_SOFT_RESET, 0);
    const u16 chord = A_BUTTON | B_BUTTON | SELECT_BUTTON;
    Frame(chord);
    // START joins keys already held since the previous frame, completing the chord; the mode must
    // stay and nothing may be requested.
    Frame(chord | START_BUTTON);
    Run(5);
    EXPECT_EQ(gCurrentMode, &gModeSioError);
    EXPECT_TRUE(requests.empty());
}

}  // namespace
