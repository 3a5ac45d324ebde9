/*
 * Checks the record kept for each save slot of how its game was started, and the rules those
 * options switch: damage scaling, fast text and the three quick buttons. Saving packs the current
 * options into a number of bits for the slot of a bank and file and writes it to a text file in
 * the data folder; loading sets the options from that number. The tests call the port's functions
 * in their own process, so they share its global settings and the record table, which the fixture
 * resets around each test. A further reset inside a test stands for a new run, after which the
 * records come from the file again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "port/config.h"
#include "port/reledge.h"
#include "temp_dir.h"
#include "ui/ui.h"

namespace {

// Whole files are compared with this text, so a change to the header the program writes has to be
// made here too.
const char* kHeader =
    "; ReTavro: how each save file's game was started (never inside the save itself)\n"
    "; slot = (bank - 1) * 8 + file + 1; bits: 1 set, 2 Re:LoE, 4-8 difficulty, 16 HD text, 32 QoL buttons\n"
    "; 64 individual options recorded, 128 dodge, 256 stock, 512 unstock, 1024 fast dialogue\n";

struct ReledgeTest : testing::Test {
    TempDir dir;
    void SetUp() override {
        // The path comes before the resets, so that records are looked for in this test's empty
        // folder and not in the previous one's.
        PortConfigSetDataPath(dir.path.c_str());
        PortConfigReset();
        PortReledgeReset();
        // A value inherited from the shell that runs the tests must not reach them.
        unsetenv("TAVRO_DAMAGELOG");
    }
    void TearDown() override {
        PortReledgeReset();
        PortConfigReset();
    }
    // Sets the options a record holds, without limiting them: a difficulty of 3 goes in as it is,
    // which the tests use to see it limited later.
    void Options(int active, int difficulty, int hd, int dodge, int stock, int unstock, int fast) {
        PortReledgeSetActive(active);
        gPortConfig.remakeDifficulty = difficulty;
        gPortConfig.hdText = hd;
        gPortConfig.dodgeButton = dodge;
        gPortConfig.stockButton = stock;
        gPortConfig.unstockButton = unstock;
        gPortConfig.remakeFastText = fast;
    }
};

// The expected values fit factors of 1.5 (player 1) and 0.75 (player 0) at difficulty 2, where 7
// gives 10 and 5, and of 0.5 and 1.25 at difficulty 1, where 10 gives 5 and 12. Fractions are
// dropped, but a damage of 1 stays 1. Zero and negative damage pass unchanged, and INT_MAX stays
// at INT_MAX instead of overflowing.
TEST_F(ReledgeTest, DamageScalesByDifficultyOnlyUnderTheRemakeRules) {
    // clang-format off
    struct Case {
        int active, difficulty, damage, player, expected;
    } cases[] = {
        {1, 2, 7, 1, 10},  {1, 2, 7, 0, 5},   {1, 1, 1, 1, 1},   {1, 1, 10, 1, 5},
        {1, 1, 10, 0, 12}, {1, 2, 1, 0, 1},   {1, 0, 7, 1, 7},   {0, 2, 7, 1, 7},
        {1, 2, 0, 1, 0},   {1, 2, -3, 0, -3}, {1, 2, INT_MAX, 1, INT_MAX},
    };
    // clang-format on
    for (const Case& c : cases) {
        PortReledgeSetActive(c.active);
        gPortConfig.remakeDifficulty = c.difficulty;
        EXPECT_EQ(PortScaleDamage(c.damage, c.player), c.expected)
            << "active " << c.active << " difficulty " << c.difficulty << " damage " << c.damage << " player "
            << c.player;
    }
}

TEST_F(ReledgeTest, FastTextNeedsTheRemakeRulesAndQolButtonsGoTogether) {
    gPortConfig.remakeFastText = 1;
    EXPECT_EQ(PortFastText(), 0);
    // Any value but 0 counts as on and reads back as 1.
    PortReledgeSetActive(5);
    EXPECT_EQ(PortReledgeActive(), 1);
    EXPECT_EQ(PortFastText(), 1);
    gPortConfig.remakeFastText = 0;
    EXPECT_EQ(PortFastText(), 0);

    PortSetQolButtons(0);
    EXPECT_EQ(PortQolButtons(), 0);
    // Two of the three buttons are not enough: the common switch reads as on only when unstock is
    // on as well.
    gPortConfig.dodgeButton = gPortConfig.stockButton = 1;
    EXPECT_EQ(PortQolButtons(), 0);
    PortSetQolButtons(7);
    EXPECT_EQ(gPortConfig.unstockButton, 1);
    EXPECT_EQ(PortQolButtons(), 1);
}

// Unpaced runs without a scripted wizard skip it.
TEST_F(ReledgeTest, NewGameWithoutTheWizardPlaysTheOriginalRules) {
    setenv("TAVRO_FAST", "1", 1);
    // Turned on first, so that the 0 below can only come from opening the new game.
    PortReledgeSetActive(1);
    PortUiOpenNewGame();
    EXPECT_EQ(PortReledgeActive(), 0);
    EXPECT_EQ(PortUiActive(), 0);
    // TearDown does not clear this variable, and later tests in the same process would inherit it.
    unsetenv("TAVRO_FAST");
}

// Bank 3, file 1 gives (3 - 1) * 8 + 1 + 1 = 18. Values out of range are limited first: bank 9
// counts as 5 and bank 0 as 1, file -7 as -1 and file 40 as 6, so the results stay within 0 to 39.
TEST_F(ReledgeTest, SlotOfBankAndFile) {
    struct Case {
        int bank, file, slot;
    } cases[] = {
        {3, 1, 18}, {1, -1, 0}, {1, 0, 1}, {2, 2, 11}, {5, 6, 39}, {9, 6, 39}, {0, 3, 4}, {1, -7, 0}, {1, 40, 7},
    };
    for (const Case& c : cases) {
        gPortConfig.saveBank = c.bank;
        EXPECT_EQ(PortReledgeSlot(c.file), c.slot) << "bank " << c.bank << " file " << c.file;
    }
}

// Bit 32 is recorded only when all three buttons are on, as in the first case; the third has two
// of them and lacks it. The last case saves difficulty 3, which is recorded as 2 (bit 8 alone).
TEST_F(ReledgeTest, SavedOptionsComeBackPerSlotInALaterRun) {
    struct Case {
        int bank, file, active, difficulty, hd, dodge, stock, unstock, fast, value;
    } cases[] = {
        {1, -1, 1, 2, 1, 1, 1, 1, 1, 1 + 2 + 8 + 16 + 32 + 64 + 128 + 256 + 512 + 1024},
        {3, 1, 0, 0, 0, 0, 0, 0, 0, 1 + 64},
        {2, 3, 1, 1, 0, 1, 0, 1, 0, 1 + 2 + 4 + 64 + 128 + 512},
        {5, 0, 0, 3, 0, 0, 1, 0, 1, 1 + 8 + 64 + 256 + 1024},
    };
    for (const Case& c : cases) {
        gPortConfig.saveBank = c.bank;
        Options(c.active, c.difficulty, c.hd, c.dodge, c.stock, c.unstock, c.fast);
        PortReledgeSaved(c.file);
        EXPECT_EQ(PortReledgeRecord(PortReledgeSlot(c.file)), c.value);
    }
    PortReledgeReset();  // a new run reads the file back
    for (const Case& c : cases) {
        gPortConfig.saveBank = c.bank;
        // The switches are set to the opposite of what was saved, so one that loading forgets to
        // set shows up.
        Options(!c.active, 0, !c.hd, !c.dodge, !c.stock, !c.unstock, !c.fast);
        PortReledgeLoaded(c.file);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PortReledgeActive(), c.active);
        EXPECT_EQ(gPortConfig.remakeDifficulty, c.difficulty > 2 ? 2 : c.difficulty);
        EXPECT_EQ(gPortConfig.hdText, c.hd);
        EXPECT_EQ(gPortConfig.dodgeButton, c.dodge);
        EXPECT_EQ(gPortConfig.stockButton, c.stock);
        EXPECT_EQ(gPortConfig.unstockButton, c.unstock);
        EXPECT_EQ(gPortConfig.remakeFastText, c.fast);
    }
}

// Slot 18 is saved before slot 0, yet the file lists them by number. The value 65 is 1 (set) plus
// 64 (individual options recorded).
TEST_F(ReledgeTest, FileIsTheHeaderAndTheSetSlotsInOrder) {
    Options(0, 0, 0, 0, 0, 0, 0);
    gPortConfig.saveBank = 3;
    PortReledgeSaved(1);
    gPortConfig.saveBank = 1;
    PortReledgeSaved(-1);
    EXPECT_EQ(dir.Read(PORT_RELEDGE_FILE), std::string(kHeader) + "slot0=65\nslot18=65\n");
    EXPECT_FALSE(dir.Exists(PORT_RELEDGE_FILE ".tmp"));

    // Unchanged options do not rewrite the file; changed ones do.
    dir.Write(PORT_RELEDGE_FILE, "marker\n");
    // The options are compared with the table in memory, not with the file, so the marker stays.
    // The next real change writes the whole table, which brings slot 18 back as well.
    PortReledgeSaved(-1);
    EXPECT_EQ(dir.Read(PORT_RELEDGE_FILE), "marker\n");
    PortReledgeSetActive(1);
    PortReledgeSaved(-1);
    EXPECT_EQ(dir.Read(PORT_RELEDGE_FILE), std::string(kHeader) + "slot0=67\nslot18=65\n");
}

TEST_F(ReledgeTest, LoadingWithoutARecordOnlyTurnsTheRemakeRulesOff) {
    Options(1, 2, 1, 0, 1, 0, 1);
    PortReledgeLoaded(2);
    EXPECT_EQ(PortReledgeActive(), 0);
    EXPECT_EQ(gPortConfig.remakeDifficulty, 2);
    EXPECT_EQ(gPortConfig.hdText, 1);
    EXPECT_EQ(gPortConfig.dodgeButton, 0);
    EXPECT_EQ(gPortConfig.stockButton, 1);
    EXPECT_EQ(gPortConfig.remakeFastText, 1);
}

TEST_F(ReledgeTest, OlderRecordSetsAllThreeButtonsAndKeepsFastText) {
    // 33 is 1 + 32, without the 64 of newer records: the buttons then follow bit 32 together, and
    // the missing 1024 does not mean that fast text is off.
    dir.Write(PORT_RELEDGE_FILE, "slot5=33\nslot6=13\n");
    Options(1, 1, 1, 0, 0, 0, 1);
    PortReledgeLoaded(4);  // bank 1, file 4: slot 5
    EXPECT_EQ(PortReledgeActive(), 0);
    EXPECT_EQ(PortQolButtons(), 1);
    EXPECT_EQ(gPortConfig.remakeFastText, 1);
    EXPECT_EQ(gPortConfig.remakeDifficulty, 0);
    EXPECT_EQ(gPortConfig.hdText, 0);

    PortReledgeLoaded(5);  // slot 6: 13 = set, difficulty 3 reads as 2, no buttons
    EXPECT_EQ(gPortConfig.remakeDifficulty, 2);
    EXPECT_EQ(PortQolButtons(), 0);
    EXPECT_EQ(gPortConfig.dodgeButton + gPortConfig.stockButton + gPortConfig.unstockButton, 0);
}

// Bad slot numbers, missing values and a leading space make a line count for nothing, while a
// value too large for an int becomes INT_MAX. The last line shows that a space before the number,
// a plus sign and a carriage return are accepted, and that reading goes on through all the junk
// before it.
TEST_F(ReledgeTest, DamagedFileKeepsItsGoodRecords) {
    std::string text = "slot1=3\n";
    text += "slot40=5\nslot-1=5\nslot2=\nslot=4\nslotx=1\n slot3=5\nslot4=99999999999999\n";
    text += std::string(63, 'x') + "slot9=1\n";  // tail of an over-long line
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end.
    text += std::string("\0\xff\x01slot10=1\n", 13);
    for (int i = 0; i < 200000; i++) text += "garbage\x80\xfe line of junk\r\n";
    text += "slot 7=+9\r\n";
    dir.Write(PORT_RELEDGE_FILE, text);
    int expected[PORT_RELEDGE_SLOTS] = {};
    expected[1] = 3;
    expected[4] = INT_MAX;
    expected[7] = 9;
    for (int s = 0; s < PORT_RELEDGE_SLOTS; s++) EXPECT_EQ(PortReledgeRecord(s), expected[s]) << "slot " << s;
    EXPECT_EQ(PortReledgeRecord(40), 0);
    EXPECT_EQ(PortReledgeRecord(-1), 0);

    Options(0, 0, 0, 0, 0, 0, 0);
    PortReledgeSaved(-1);
    // Saving one slot writes the file anew from the table, so the damaged lines are gone and only
    // the records that could be read remain.
    EXPECT_EQ(dir.Read(PORT_RELEDGE_FILE), std::string(kHeader) + "slot0=65\nslot1=3\nslot4=2147483647\nslot7=9\n");
}

TEST_F(ReledgeTest, FailedWriteKeepsTheOldFileAndTheTableValue) {
    dir.Write(PORT_RELEDGE_FILE, "slot3=65\n");
    // A folder under the temporary file's name cannot be opened for writing, which makes the save
    // fail.
    std::filesystem::create_directory(dir.File(PORT_RELEDGE_FILE ".tmp"));
    Options(1, 0, 0, 0, 0, 0, 0);
    PortReledgeSaved(-1);
    EXPECT_EQ(dir.Read(PORT_RELEDGE_FILE), "slot3=65\n");
    EXPECT_EQ(PortReledgeRecord(0), 1 + 2 + 64);

    // A record file that cannot be read is never overwritten in that run.
    TempDir other;
    std::filesystem::create_directory(other.File(PORT_RELEDGE_FILE));
    PortConfigSetDataPath(other.path.c_str());
    // Drops the table of the first folder and turns the remake rules off, which is why the record
    // below lacks the 2.
    PortReledgeReset();
    PortReledgeSaved(-1);
    EXPECT_TRUE(std::filesystem::is_directory(other.File(PORT_RELEDGE_FILE)));
    EXPECT_FALSE(other.Exists(PORT_RELEDGE_FILE ".tmp"));
    EXPECT_EQ(PortReledgeRecord(0), 1 + 64);
}

}  // namespace
