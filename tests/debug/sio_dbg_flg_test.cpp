// The link set-up screen through the main loop: the cursor skips the gap row
// and wraps, values step within their ranges, the last two values wait for
// the cursor, and the settings fill both player summaries.
#include "debug_modes_fixture.h"

#include "bg.h"
#include "game_state.h"
#include "sio/sio_dbg_flg.h"
#include "sio/sio_link.h"

namespace {

struct SioDbgFlgTest : DebugModesTest {
    void Enter() {
        gSioDbgLevel1P = gSioDbgLevel2P = 1;
        gSioDbgHp1P = gSioDbgHp2P = 80;
        gSioDbgCp = gSioDbgCp2P = 275;
        gSioDbgWinCount1P = gSioDbgLoseCount1P = gSioDbgWinCount2P = gSioDbgLoseCount2P = 0;
        gSioDebugMode = 0;
        Boot(&gModeSioDbgFlg);
    }
    // The cell holding the bottom rows of a row's value (x 120, y 36 + 9 row + 7)
    // shows a tile; for the last row no other row reaches that cell.
    static bool ValueBottomShown(int row) {
        int y = 36 + 9 * row + 7;
        return GetBgScreenBase(0)[15 + 32 * (y / 8)] != 0;
    }
};

TEST_F(SioDbgFlgTest, ValuesStepWithinTheirRanges) {
    struct Case {
        const char* what;
        std::vector<u16> keys;
        const u16* value;
        u16 expected;
    };
    const Case cases[] = {
        {"level up", Times(DPAD_RIGHT, 3), &gSioDbgLevel1P, 4},
        {"level stays at 1", Times(DPAD_LEFT, 3), &gSioDbgLevel1P, 1},
        {"hp by 15 up to 560", std::vector<u16>{DPAD_DOWN} + Times(DPAD_RIGHT, 40), &gSioDbgHp1P, 560},
        {"cp by 25", Times(DPAD_DOWN, 2) + Times(DPAD_RIGHT, 2), &gSioDbgCp, 325},
        {"wins leave 0 only upwards", Times(DPAD_DOWN, 3) + std::vector<u16>{DPAD_LEFT, DPAD_RIGHT, DPAD_LEFT},
         &gSioDbgWinCount1P, 1},
        {"down skips the gap", Times(DPAD_DOWN, 5) + std::vector<u16>{DPAD_RIGHT}, &gSioDbgLevel2P, 2},
        {"up wraps to the last row", std::vector<u16>{DPAD_UP, DPAD_RIGHT}, &gSioDbgLoseCount2P, 1},
        {"up skips the gap", std::vector<u16>{DPAD_UP} + Times(DPAD_UP, 5) + std::vector<u16>{DPAD_RIGHT},
         &gSioDbgLoseCount1P, 1},
    };
    for (const Case& c : cases) {
        Enter();
        Press(c.keys);
        EXPECT_EQ(*c.value, c.expected) << c.what;
    }
}

TEST_F(SioDbgFlgTest, TheLastTwoValuesWaitForTheCursor) {
    Enter();
    EXPECT_TRUE(ValueBottomShown(0));
    EXPECT_FALSE(ValueBottomShown(10));
    Press({DPAD_UP});  // 0 -> 10
    EXPECT_TRUE(ValueBottomShown(10));
}

TEST_F(SioDbgFlgTest, AStartsTheLoopbackWithTheSettings) {
    Enter();
    Press(Times(DPAD_RIGHT, 9) + std::vector<u16>{DPAD_DOWN, DPAD_RIGHT, DPAD_DOWN, DPAD_RIGHT});
    gSioDbgWinCount2P = 7;
    gSioDbgCp2P = 900;
    Press({B_BUTTON});
    EXPECT_EQ(gSioDebugMode, 1);
    EXPECT_EQ(LastRequest(), "mode_sio_btl_connect");
    SioDbgApplySettings();
    EXPECT_EQ(gCharaLinkSend.level, 10);
    EXPECT_EQ(gCharaLinkSend.hp, 95);
    EXPECT_EQ(gCharaLinkSend.maxHp, 95);
    EXPECT_EQ(gCharaLinkRecv.winCount, 7);
    EXPECT_EQ(gCharaLinkRecv.hp, 80);
    for (const CharaLinkData* d : {&gCharaLinkSend, &gCharaLinkRecv}) {
        EXPECT_EQ(u64(d->learnedStocks), ~0ull);
        EXPECT_EQ(u64(d->learnedStocks2), ~0ull);
        EXPECT_EQ(d->ap, 4);
        EXPECT_EQ(d->worldFlags, 0x1FFE);
        EXPECT_EQ(d->seed, 0x1234);
    }
    EXPECT_EQ(gGameState.progression.cp, 300) << "the 1P card points; 2P's are not applied";
}

}  // namespace
