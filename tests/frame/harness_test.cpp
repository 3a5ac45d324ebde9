// The harness commands reach the game only through its record.
#include <gtest/gtest.h>

#include <cstring>

#include "mode.h"
#include "mode_table.h"
#include "port/game.h"
#include "port/harness.h"

namespace {

// Gives the platform small made-up game records and checks that harness commands act only through
// the functions and names those records hold. Request and Song note their calls in the shared
// variables, which SetUp resets before each test. The last test uses the real game record instead,
// and so works on the game's own pending mode.
const Mode kFirst = {"first", nullptr, nullptr, nullptr};
const Mode kSecond = {"second", nullptr, nullptr, nullptr};
// "two" is listed twice with different modes, so a lookup must stop at the first match and give
// kSecond.
const PortModeName kNames[] = {{&kFirst, "one"}, {&kSecond, "two"}, {&kFirst, "two"}};

const Mode* sRequested;
int32_t sArg;
int sSongs;
void Request(const Mode* mode, int32_t arg) {
    sRequested = mode;
    sArg = arg;
}
const char* Named() { return "named"; }
void Song(uint16_t) { sSongs++; }

class Harness : public testing::Test {
protected:
    void SetUp() override {
        sRequested = nullptr;
        sArg = -1;
        sSongs = 0;
    }
    // The tests' records are locals, so the platform must not keep pointing at them after the test
    // body.
    void TearDown() override { PortSetGame(&gPortGame); }
};

TEST_F(Harness, ModeCommandsUseTheRecordsNamesInOrder) {
    const PortGame game = {
        .modeRequest = Request, .modeName = Named, .harnessModes = kNames, .harnessModeCount = 3, .songStart = Song};
    PortSetGame(&game);
    struct Case {
        const char* name;
        int done;
        const Mode* mode;
    } cases[] = {{"one", 1, &kFirst}, {"two", 1, &kSecond}, {"three", 0, nullptr}, {nullptr, 0, nullptr}};
    for (const Case& c : cases) {
        // Cleared for each case, so an unknown or null name shows as no request at all.
        sRequested = nullptr;
        EXPECT_EQ(PortHarnessMode(c.name, 7), c.done) << (c.name ? c.name : "null");
        EXPECT_EQ(sRequested, c.mode) << (c.name ? c.name : "null");
    }
    EXPECT_EQ(sArg, 7);
    EXPECT_STREQ(PortHarnessModeName(), "named");
    PortHarnessSong(3);
    EXPECT_EQ(sSongs, 1);
}

TEST_F(Harness, MissingPartsOfTheRecordDoNothing) {
    const PortGame empty = {};
    const PortGame namesOnly = {.harnessModes = kNames, .harnessModeCount = 3};
    // The third record has names but no request function: "one" is found there, yet the command
    // must still return 0.
    for (const PortGame* g : {static_cast<const PortGame*>(nullptr), &empty, &namesOnly}) {
        PortSetGame(g);
        EXPECT_EQ(PortHarnessMode("one", 0), 0);
        EXPECT_STREQ(PortHarnessModeName(), "none");
        PortHarnessSong(1);
    }
    EXPECT_EQ(sRequested, nullptr);
    EXPECT_EQ(sSongs, 0);
}

TEST_F(Harness, GameRecordStartsItsModesByName) {
    // Saved and put back at the end, because this test changes the game's real request.
    const Mode* pending = gPendingMode;
    const s32 pendingArg = gPendingModeArg;
    EXPECT_EQ(PortHarnessMode("mode_debug", 5), 1);
    EXPECT_EQ(gPendingMode, &gModeDebug);
    EXPECT_EQ(gPendingModeArg, 5);
    EXPECT_EQ(PortHarnessMode("WORLDSELECT", 0), 1);
    EXPECT_EQ(gPendingMode, &gModeRouletteTest);
    gPendingMode = pending;
    gPendingModeArg = pendingArg;
}

}  // namespace
