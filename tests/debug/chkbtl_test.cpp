// The battle launcher through the main loop: editing the rows, the battle id
// each entry starts, what A sets up, the refusal of bad start values, the
// reset and the test spawn's refusals; and a whole headless run from the
// developer start switch into the battle mode.
#include "debug_modes_fixture.h"

#include "child_process.h"
#include "debug/chkbtl.h"
#include "debug_flags.h"
#include "game_state.h"
#include "sio/vsbattle.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

struct ChkBtlTest : DebugModesTest {
    // The launcher with a chosen selection, started as the start switch does.
    void Enter(s16 enemy, s8 bg = 0, s8 floor = 0, s16 hp = 560) {
        // Boot comes first because it resets the globals; the record and game state are then
        // filled in before the launcher is entered and can read them.
        Boot(nullptr);
        ResetGameState();
        *gChkBtlWork = ChkBtlWork{0, bg, enemy, floor, hp};
        SwitchTo(&gModeChkbtl);  // Boot would put the globals back to power-on
    }
    // Gives the argument of the first battle request, or -1 if none was made. Zero can't mean
    // none, because battle 0 exists.
    s32 StartedBattle() {
        for (const ModeRequestSeen& r : requests)
            if (r.name == "mode_battle") return r.arg;
        return -1;
    }
};

TEST_F(ChkBtlTest, EachKindOfEntryStartsItsBattle) {
    struct Case {
        s16 entry;
        s32 battleId;
    };
    // Rows up to 143 start the battle of their own number. From 177 the id is the row less 29, so
    // 185 gives 156; from 186 it is the row less 28, giving 158, so 157 is passed over.
    const Case cases[] = {{0, 0},     {143, 143}, {144, 185}, {176, 185}, {177, 148}, {185, 156},
                          {186, 158}, {205, 177}, {206, 185}, {207, 178}, {208, 179}};
    for (const Case& c : cases) {
        // Each entry needs a fresh start, since A leaves the launcher.
        Enter(c.entry);
        Press({A_BUTTON});
        EXPECT_EQ(StartedBattle(), c.battleId) << "entry " << c.entry;
    }
}

// Enemy and stage wrap around, floor and hp stop at their limits. The first number of each start
// record is the cursor: 0 enemy, 1 stage, 2 floor, 3 hp.
TEST_F(ChkBtlTest, RowsEditWithWrapOrClamp) {
    struct Case {
        const char* what;
        ChkBtlWork start;
        std::vector<u16> keys;
        s16 enemy;
        s8 bg, floor;
        s16 hp;
    };
    const Case cases[] = {
        {"enemy right", {0, 0, 5, 0, 100}, Times(DPAD_RIGHT, 3), 8, 0, 0, 100},
        {"enemy wraps below 0", {0, 0, 0, 0, 100}, {DPAD_LEFT}, 208, 0, 0, 100},
        {"enemy wraps above 208", {0, 0, 208, 0, 100}, {DPAD_RIGHT}, 0, 0, 0, 100},
        {"stage wraps", {1, 12, 0, 0, 100}, {DPAD_RIGHT}, 0, 0, 0, 100},
        {"stage wraps below 0", {1, 0, 0, 0, 100}, {DPAD_LEFT}, 0, 12, 0, 100},
        {"floor stops at 12", {2, 0, 0, 11, 100}, Times(DPAD_RIGHT, 3), 0, 0, 12, 100},
        {"floor stops at 0", {2, 0, 0, 1, 100}, Times(DPAD_LEFT, 3), 0, 0, 0, 100},
        {"hp stops at 560", {3, 0, 0, 0, 558}, Times(DPAD_RIGHT, 4), 0, 0, 0, 560},
        {"hp stops at 1", {3, 0, 0, 0, 2}, Times(DPAD_LEFT, 4), 0, 0, 0, 1},
        {"cursor wraps up to hp", {0, 0, 0, 0, 100}, {DPAD_UP, DPAD_LEFT}, 0, 0, 0, 99},
        {"cursor wraps down to enemy", {3, 0, 0, 0, 100}, {DPAD_DOWN, DPAD_RIGHT}, 1, 0, 0, 100},
    };
    for (const Case& c : cases) {
        Enter(c.start.enemy, c.start.bg, c.start.floor, c.start.hp);
        // Enter leaves the cursor on row 0, so the row under test is selected afterwards.
        gChkBtlWork->cursor = c.start.cursor;
        Press(c.keys);
        EXPECT_EQ(gChkBtlWork->enemy, c.enemy) << c.what;
        EXPECT_EQ(gChkBtlWork->bg, c.bg) << c.what;
        EXPECT_EQ(gChkBtlWork->floor, c.floor) << c.what;
        EXPECT_EQ(gChkBtlWork->hp, c.hp) << c.what;
    }
}

// In the game set up by SetupDorranNewGame the top floor is 11 instead of 12. Three presses from
// 10 would reach 13 without the stop.
TEST_F(ChkBtlTest, SecondStoryFloorStopsAt11) {
    Boot(nullptr);
    ResetGameState();
    // Has to come between the state reset and the launcher's start, which is why Enter isn't used
    // here.
    SetupDorranNewGame();
    *gChkBtlWork = ChkBtlWork{2, 0, 0, 10, 100};
    SwitchTo(&gModeChkbtl);
    Press(Times(DPAD_RIGHT, 3));
    EXPECT_EQ(gChkBtlWork->floor, 11);
}

TEST_F(ChkBtlTest, AStartsTheBattleWithTheChosenSetUp) {
    // Four different values, so that a mix-up between entry, stage, floor and hp would show in the
    // checks below.
    Enter(25, 3, 4, 321);
    EXPECT_TRUE(gDebugFlags & DEBUG_FLAG_CHKBTL);
    EXPECT_EQ(gGameState.progression.cp, 9999) << "the first entry builds the developer decks";
    EXPECT_EQ(gGameState.progression.friendFlags, 0xFFFF);
    // L goes down one frame ahead of A, so that it is already held when A is pressed.
    Frame(u16(L_BUTTON));
    Frame(u16(L_BUTTON | A_BUTTON));
    EXPECT_EQ(StartedBattle(), 25);
    EXPECT_EQ(gGameState.hp, 321);
    // The chosen hp becomes the maximum as well, so the battle starts at full health.
    EXPECT_EQ(gGameState.progression.maxHp, 321);
    EXPECT_EQ(gGameState.floor, 4);
    // The stage row sets only the battle's stage; the world comes from the chosen entry.
    EXPECT_EQ(gGameState.battleStage, gChkBtlWorlds[3].world);
    EXPECT_EQ(gGameState.world, gChkBtlEntries[25].world);
    EXPECT_TRUE(gGameState.flags & GAME_FLAG_FIRST_STRIKE) << "L held";

    // Back from the deck menu the flag is set: the decks are left alone.
    Run(5);
    // A marker value: building the decks again would put it back to 9999.
    gGameState.progression.cp = 5;
    SwitchTo(&gModeChkbtl);
    EXPECT_EQ(gGameState.progression.cp, 5);
    Press({A_BUTTON});
    // This start is made without L, so the flag left by the first one has to be gone.
    EXPECT_FALSE(gGameState.flags & GAME_FLAG_FIRST_STRIKE);
}

TEST_F(ChkBtlTest, SelectOpensTheDecksAndBLeaves) {
    Enter(0);
    Press({SELECT_BUTTON});
    EXPECT_EQ(LastRequest(), "Mode_Deck");
    // Entered again because SELECT has already led out of the launcher.
    Enter(0);
    Press({B_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_debug");
}

// A refused entry or stage becomes 0 while the other value is kept: 7 with stage 200 starts entry
// 7 on stage 0.
TEST_F(ChkBtlTest, OutOfRangeStartValuesAreRefusedWithOneLine) {
    struct Case {
        // The entry is in the low byte and the stage in the bits above it, so 5 | 3 << 8 means
        // entry 5 on stage 3.
        s32 value;  // as the start switch encodes it
        int lines;
        s16 enemy;
        s8 bg;
        const char* line;
    };
    const Case cases[] = {
        {5 | 3 << 8, 0, 5, 3, ""},
        {220, 1, 0, 0, "chkbtl: battle entry 220 is out of range (0-208); entry 0 instead\n"},
        {208 | 12 << 8, 0, 208, 12, ""},
        {7 | 200 << 8, 1, 7, 0, "chkbtl: stage 200 is out of range (0-12); stage 0 instead\n"},
    };
    for (const Case& c : cases) {
        // The start is done by hand instead of through Boot, so that the start value can be put in
        // place before InitSystem runs.
        LeaveMode();
        started = true;
        testing::internal::CaptureStderr();
        gSoftResetMarker = 0;
        gDebugFlags = 0;
        gPortIntroRequested = 0;
        // The other start requests are set to -1, which leaves the battle request as the only one.
        gPortStartupLanguage = gPortMovieTest = gPortEventTest = -1;
        gPortBattleTest = c.value;
        InitSystem();
        EnableVBlankIntr();
        // Gives the launcher time to come up and report before the captured text is taken.
        for (int i = 0; i < 10; i++) Frame();
        std::string log = testing::internal::GetCapturedStderr();
        int lines = 0;
        // Each search resumes one character past the last match, otherwise the same match would be
        // found forever.
        for (size_t at = log.find("chkbtl:"); at != std::string::npos; at = log.find("chkbtl:", at + 1)) lines++;
        EXPECT_EQ(lines, c.lines) << std::hex << c.value << "\n" << log;
        // An empty string is found in any log, so for accepted values only the line count above
        // tells anything.
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(gChkBtlWork->enemy, c.enemy);
        EXPECT_EQ(gChkBtlWork->bg, c.bg);
        EXPECT_EQ(gChkBtlWork->hp, 560);
        // Drops the requests made during the start, leaving only what A causes.
        requests.clear();
        Press({A_BUTTON});
        EXPECT_EQ(StartedBattle(), gChkBtlEntries[c.enemy].battleId);
    }
}

TEST_F(ChkBtlTest, ResetAndTestSpawnRefusals) {
    // An unusual maximum, so the check below can tell that the reset copies hp from it and doesn't
    // use the 560 of the start switch.
    gGameState.progression.maxHp = 123;
    gDebugFlags = DEBUG_FLAG_CHKBTL | DEBUG_FLAG_PREMIUM;
    *gChkBtlWork = ChkBtlWork{3, 4, 5, 6, 7};
    ChkBtlReset();
    EXPECT_EQ(gChkBtlWork->cursor, 0);
    EXPECT_EQ(gChkBtlWork->bg, 0);
    EXPECT_EQ(gChkBtlWork->enemy, 0);
    EXPECT_EQ(gChkBtlWork->floor, 0);
    EXPECT_EQ(gChkBtlWork->hp, 123);
    // Only the launcher's own flag is cleared; the other one set above must survive.
    EXPECT_EQ(gDebugFlags, u32(DEBUG_FLAG_PREMIUM));
    EXPECT_EQ(gVsBattleHalfWidth, 152);
    EXPECT_EQ(gVsBattleMinY, 352);
    EXPECT_EQ(gVsBattleMaxY, 418);

    // A formation spawns nothing; a test entry without an enemy task or a
    // battle says so once; an entry out of range is refused with one line.
    testing::internal::CaptureStderr();
    gChkBtlWork->enemy = 10;
    ChkBtlSpawnEnemy();
    // Row 150 does name an enemy task, but no battle is running here for it to join.
    gChkBtlWork->enemy = 150;
    ChkBtlSpawnEnemy();
    gChkBtlWork->enemy = 999;
    ChkBtlSpawnEnemy();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "chkbtl: entry 150 has no enemy to spawn\nchkbtl: entry 999 is out of range, nothing spawned\n");
}

// The kind follows from the row range: below 144 formations, then the boss range, and test spawns
// for the rest. Other code and tests rely on these fixed positions.
TEST(ChkBtlEntries, KindsAndIdsFollowTheRows) {
    for (int row = 0; row < CHKBTL_ENTRY_COUNT; row++) {
        const ChkBtlEntry& e = gChkBtlEntries[row];
        if (row < 144) {
            EXPECT_EQ(e.kind, CHKBTL_KIND_FORMATION) << row;
            EXPECT_EQ(e.battleId, row);
        } else if (row >= CHKBTL_BOSS_FIRST && row <= CHKBTL_BOSS_LAST) {
            EXPECT_EQ(e.kind, CHKBTL_KIND_BOSS) << row;
            // Needs its own check because 157 lies inside the range allowed below.
            EXPECT_NE(e.battleId, 157) << row;
            EXPECT_GE(e.battleId, 148) << row;
            EXPECT_LE(e.battleId, 177) << row;
        } else {
            EXPECT_EQ(e.kind, CHKBTL_KIND_TEST_SPAWN) << row;
            // Rows 207 and 208 have battles of their own; the other test rows share one.
            EXPECT_EQ(e.battleId, row == 207 ? 178 : row == 208 ? 179 : CHKBTL_ENEMY_TEST_BATTLE) << row;
        }
    }
}

// Runs the real program as a child process in a temporary folder with a generated cartridge file,
// and judges it by its trace on stderr.
TEST(ChkBtlRun, StartSwitchAndAReachTheBattleHeadless) {
    TempDir dir;
    ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_BATTLE"] = "42:2";
    o.env["TAVRO_KEYS"] = "30:A";
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.env["TAVRO_QUIT"] = "600";
    // Ends the run as soon as the battle mode appears; the quit setting and the timeout bound a
    // run that never gets there.
    o.terminateWhenSeen = " mode mode_battle\n";
    o.timeoutSeconds = 60;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    size_t launcher = log.find(" mode mode_chkbtl\n");
    size_t start = log.find("chkbtl: entry 42 starts battle 42\nmode: mode_battle");
    size_t battle = log.find(" mode mode_battle\n");
    // These checks must stand beside the order checks: npos is the largest value, so a missing
    // battle line would still count as coming after the start.
    EXPECT_NE(launcher, std::string::npos) << log;
    EXPECT_NE(start, std::string::npos) << log;
    EXPECT_NE(battle, std::string::npos) << log;
    EXPECT_LT(launcher, start) << log;
    EXPECT_LT(start, battle) << log;
    // Searched from the start message on, so an earlier line with the same argument can't satisfy
    // it.
    EXPECT_NE(log.find("arg 42\n", start), std::string::npos) << log;
    // The last two are the beginnings of the launcher's refusal messages, so the values given must
    // have been accepted.
    for (const char* bad : {"FATAL", "error", "chkbtl: battle entry", "chkbtl: stage"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

}  // namespace
