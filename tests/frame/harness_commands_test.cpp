// The harness commands as the platform reaches them: one table of command x
// condition (nothing running, a battle, a field, a battle in its mode) ->
// result, then the effects of the battle commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "btl/btl_hud_tasks.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "fade_mosaic.h"
#include "game_state.h"
#include "map/fld_scene.h"
#include "mode.h"
#include "mode_table.h"
#include "port/game.h"
#include "port/harness.h"

namespace {

// Sends commands through PortHarnessMode with the real game record set, and checks both the
// returned 0 or 1 and the game state left behind. The fixture's Enter builds one condition from
// the global pointers for battle, field and mode, and Leave takes it down again. Each Enter in a
// loop needs its Leave before the next one, because both work on the same globals. The later tests
// run in a plain battle and seed fields first, so that a change by the command shows.
enum Cond { NONE, BATTLE, FIELD, BATTLE_MODE, COND_COUNT };
const char* const kCondNames[COND_COUNT] = {"none", "battle", "field", "battle in mode_battle"};

FieldState sField;  // the field condition needs only the record

struct HarnessCommands : testing::Test {
    BattleStepper battle;
    const Mode* savedMode = nullptr;
    void SetUp() override {
        PortSetGame(&gPortGame);
        savedMode = gCurrentMode;
    }
    // A test that stops early on an ASSERT skips its own Leave, so the teardown runs it too; after
    // a normal Leave the second call finds no battle to end.
    void TearDown() override { Leave(); }
    // BATTLE and BATTLE_MODE differ only in gCurrentMode, which is why battlewin can give 0 in the
    // first and 1 in the second.
    void Enter(Cond c) {
        gCurrentMode = nullptr;
        if (c == BATTLE || c == BATTLE_MODE) battle.Begin(0, GameStateBuilder{}.MaxHp(120));
        if (c == BATTLE_MODE) gCurrentMode = &gModeBattle;
        if (c == FIELD) {
            // A fresh record drops the flags an earlier fieldfreeze set, so the exact comparison
            // of flags holds.
            sField = FieldState{};
            gFieldState = &sField;
        }
    }
    void Leave() {
        if (gBtlWork) battle.End();
        gFieldState = nullptr;
        gCurrentMode = savedMode;
        // Commands such as mode_status only leave a request here; clearing it keeps one case's
        // request from satisfying the next case's check.
        gPendingMode = nullptr;
        MosaicReset();
    }
    // Walks the HUD pool's list and adds 1 for each task whose descriptor is the experience
    // counter's.
    int ExpCounters() const {
        int n = 0;
        for (Task* t = static_cast<Task*>(ListPoolFirst(&BtlPool(BTL_POOL_HUD)->head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            n += t->desc.get() == &gTaskDescBtlExp;
        return n;
    }
};

TEST_F(HarnessCommands, ResultsByCondition) {
    // clang-format off
    struct Case {
        const char* name;
        int arg;
        int result[COND_COUNT];  // none, battle, field, battle in mode_battle
    } cases[] = {
        {"hudhp", 50, {0, 1, 0, 1}},
        {"hudhp", 101, {0, 0, 0, 0}},
        {"hudhp", -1, {0, 0, 0, 0}},
        {"textdigits", 123, {0, 1, 0, 1}},
        {"textlevel", 7, {0, 1, 0, 1}},
        {"mosaic", 0, {1, 1, 1, 1}},
        {"levelup", 0, {0, 1, 0, 1}},
        {"battleend", 0, {0, 1, 0, 1}},
        {"battlewin", 0, {0, 0, 0, 1}},
        {"fieldfreeze", 0, {0, 0, 1, 0}},
        {"progress", 0, {1, 1, 1, 1}},
        {"room", 11305, {0, 0, 0, 0}},  // world row 13
        {"room", 9999, {0, 0, 0, 0}},
        {"mode_status", 3, {1, 1, 1, 1}},
        {"no such thing", 0, {0, 0, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases)
        for (int cond = 0; cond < COND_COUNT; cond++) {
            // The condition is rebuilt for every command, since commands like battleend change the
            // battle they run in.
            Enter(Cond(cond));
            testing::internal::CaptureStderr();
            EXPECT_EQ(PortHarnessMode(c.name, c.arg), c.result[cond])
                << c.name << " " << c.arg << " with " << kCondNames[cond];
            // Ends the capture and drops the text; googletest allows one stderr capture at a time,
            // so the next pass could not start its own otherwise.
            testing::internal::GetCapturedStderr();
            if (strcmp(c.name, "mode_status") == 0) {
                EXPECT_EQ(gPendingMode, &gModeStatus);
            } else if (strcmp(c.name, "mosaic") == 0) {
                EXPECT_TRUE(MosaicIsActive());
            } else if (strcmp(c.name, "battlewin") == 0 && c.result[cond]) {
                // Checked only where the command is expected to work, which also keeps gBtlWork
                // from being read with no battle running.
                EXPECT_EQ(gBtlWork->pendingEnemies, 0);
            } else if (strcmp(c.name, "fieldfreeze") == 0 && cond == FIELD) {
                EXPECT_EQ(sField.flags, u32(FIELD_FLAG_FREEZE_ENEMIES | FIELD_FLAG_NO_ENEMY_SPAWN));
            }
            Leave();
        }
    // Leave has put the saved mode back, and the name reads "none" only without a current mode;
    // TearDown restores it again.
    gCurrentMode = nullptr;
    EXPECT_STREQ(PortHarnessModeName(), "none");
}

// The argument is a percentage of the maximum 120: 50 gives 60, and 1 gives 1.2, cut to 1. An
// argument of 0 still leaves 1 HP, and 101 is refused.
TEST_F(HarnessCommands, HudHpSetsAShareOfTheMaximum) {
    struct Case {
        int arg, done, hp;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {50, 1, 60}, {100, 1, 120}, {101, 0, 77}};
    for (const Case& c : cases) {
        Enter(BATTLE);
        BtlObj* player = gBtlWork->actor.get();
        ASSERT_TRUE(player);
        // 77 is none of the values a successful case expects, so a refused command shows as HP
        // left alone.
        player->hp = 77;
        player->invincibleTimer = 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(PortHarnessMode("hudhp", c.arg), c.done) << c.arg;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(player->hp, c.hp) << c.arg;
        EXPECT_EQ(player->invincibleTimer, c.done ? 3000 : 0) << c.arg;
        if (c.done) {
            EXPECT_NE(log.find("harness: hudhp " + std::to_string(c.hp) + "/120\n"), std::string::npos) << log;
        }
        Leave();
    }
}

TEST_F(HarnessCommands, ExpTextCreatesTheCounterOnceAndShowsTheNumber) {
    Enter(BATTLE);
    gGameState.progression.level = 12;
    gGameState.progression.exp = 3456;
    const int before = ExpCounters();
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortHarnessMode("textdigits", 123456), 1);
    // A battle may already start with a counter, so the expected count is the earlier one, or 1 if
    // there was none.
    EXPECT_EQ(ExpCounters(), before ? before : 1) << "created when missing";
    EXPECT_EQ(PortHarnessMode("textlevel", 42), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ExpCounters(), before ? before : 1) << "reused";
    // Only the last five digits of 123456 are shown.
    EXPECT_NE(log.find("harness: textdigits 23456\n"), std::string::npos) << log;
    EXPECT_NE(log.find("harness: textlevel 42\n"), std::string::npos) << log;
    BtlExpWork* w = nullptr;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&BtlPool(BTL_POOL_HUD)->head)); t;
         t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescBtlExp) w = static_cast<BtlExpWork*>(t->work.get());
    ASSERT_TRUE(w);
    // Level 12 was set above, so the counter holds 11, while lastExp equals the current 3456.
    EXPECT_EQ(w->level, 11) << "textlevel: one below the level";
    EXPECT_EQ(w->lastExp, 3456u);
    EXPECT_EQ(w->state, u32(BTL_EXP_STATE_GAIN));
    EXPECT_EQ(w->timer, 0);
    EXPECT_EQ(w->gfx.get(), BtlExpNextLevelFrame());
    // The number is right-aligned: 42 puts 4 in the last place but one and 2 in the last, and the
    // first place has no graphic.
    EXPECT_EQ(w->gfx2[BTL_EXP_PLACES - 2].get(), GetExpDigitGfx(4, 0));
    EXPECT_EQ(w->gfx2[BTL_EXP_PLACES - 1].get(), GetExpDigitGfx(2, 0));
    EXPECT_EQ(w->gfx2[0].get(), nullptr) << "leading places blank";
}

// Both commands do the same work except for the pending level-up, so the loop variable is also the
// expected count, 0 or 1.
TEST_F(HarnessCommands, LevelUpAndBattleEndPrepareTheEnd) {
    for (int levelUp = 0; levelUp <= 1; levelUp++) {
        Enter(BATTLE);
        // These start values are non-zero so that the zeros expected below must come from the
        // command.
        gGameState.progression.levelMilestone = 9;
        gBtlWork->prizeCount = 3;
        gBtlWork->phaseStep = 5;
        EXPECT_EQ(PortHarnessMode(levelUp ? "levelup" : "battleend", 0), 1);
        EXPECT_EQ(gGameState.progression.maxHp, 80);
        EXPECT_EQ(gGameState.progression.cp, 275);
        EXPECT_EQ(gGameState.progression.levelMilestone, 0);
        EXPECT_EQ(gBtlWork->pendingLevelUps, levelUp);
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_END);
        EXPECT_EQ(gBtlWork->phaseStep, 0);
        EXPECT_EQ(gBtlWork->prizeCount, 0);
        EXPECT_EQ(gBtlWork->hitStop, 0x7FFF);
        // The shift needs a 64-bit operand, as bit 57 is beyond a 32-bit integer.
        EXPECT_TRUE(gBtlWork->flags & (1ull << 57));
        Leave();
    }
}

}  // namespace
