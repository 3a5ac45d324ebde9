// The continue screen: keys are ignored during the white fade-in, Up and Down
// move between the rows (with a sound only when the cursor moves), A is read
// held, and the choice leads to the field or, in the whole program, to a soft
// reset back to the first screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl/continue.h"
#include "btl_cards.h"
#include "btl_cart.h"
#include "btl_recorders.h"
#include "child_process.h"
#include "engine_reset.h"
#include "frame_wait.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "mode.h"
#include "mode_table.h"
#include "temp_dir.h"

namespace {

struct Continue : testing::Test {
    void SetUp() override {
        ResetDisplayEngineForTest();
        static const SyntheticCart cart = MakeBattleCart();
        cart.LoadIntoRom();
        gGameState = {};
        gPendingMode = nullptr;
        gModeContinue.init(0);
        ASSERT_TRUE(GetContinueWork());
    }
    void TearDown() override {
        gModeContinue.exit();
        gPendingMode = nullptr;
    }
    void Frame(u16 keys) {
        FeedKeys(keys);
        gModeContinue.update();
        FadeUpdate();
        ModeFlushDisplay();
    }
    ContinueWork* W() { return GetContinueWork(); }
};

TEST_F(Continue, KeysWaitForTheFadeInThenUpAndDownMoveBetweenTheRows) {
    SoundRecorder sounds;
    Frame(A_BUTTON);
    Frame(DPAD_DOWN);
    EXPECT_EQ(W()->state, CONTINUE_STATE_FADE_IN) << "the white fade-in ignores keys";
    EXPECT_EQ(W()->cursor, CONTINUE_CURSOR_CONTINUE);
    RunFramesWhile([&] { return W()->state == CONTINUE_STATE_FADE_IN; }, [&] { Frame(0); }, 200, "in the fade-in");
    struct Step {
        u16 keys;
        s32 cursor;
        size_t sounds;
    };
    const Step steps[] = {
        {DPAD_UP, CONTINUE_CURSOR_CONTINUE, 0},  // already on the top row
        {0, CONTINUE_CURSOR_CONTINUE, 0},       {DPAD_DOWN, CONTINUE_CURSOR_QUIT, 1},
        {0, CONTINUE_CURSOR_QUIT, 1},           {DPAD_DOWN, CONTINUE_CURSOR_QUIT, 1},
        {0, CONTINUE_CURSOR_QUIT, 1},           {DPAD_UP, CONTINUE_CURSOR_CONTINUE, 2},
    };
    for (const Step& s : steps) {
        Frame(s.keys);
        EXPECT_EQ(W()->cursor, s.cursor);
        EXPECT_EQ(sounds.songs.size(), s.sounds);
    }
    EXPECT_EQ(sounds.songs, (std::vector<u16>{101, 101}));
    // The cursor eases an eighth of the way toward its row each frame.
    s32 y = W()->y;
    Frame(0);
    EXPECT_EQ(W()->y, y + ((64 << 8) - y) / 8);
}

TEST_F(Continue, AHeldChoosesAndContinueLeadsToTheField) {
    RunFramesWhile([&] { return W()->state == CONTINUE_STATE_FADE_IN; }, [&] { Frame(A_BUTTON); }, 200,
                   "in the fade-in");
    EXPECT_EQ(W()->state, CONTINUE_STATE_CHOOSE);
    SoundRecorder sounds;
    Frame(A_BUTTON);  // still held from the fade-in: read as held
    EXPECT_EQ(W()->state, CONTINUE_STATE_FADE_OUT);
    EXPECT_EQ(sounds.songs, std::vector<u16>{102});
    Frame(DPAD_DOWN);
    EXPECT_EQ(W()->cursor, CONTINUE_CURSOR_CONTINUE) << "no keys while fading out";
    const int frames = RunFramesWhile([] { return !gPendingMode; }, [&] { Frame(0); }, 200, "in the fade-out");
    EXPECT_EQ(W()->state, CONTINUE_STATE_DONE);
    EXPECT_EQ(gPendingMode, &gModeMapFld);
    EXPECT_GE(frames, 95) << "after the 96-frame fade";
}

// Whole program (reached through the developer menu's last item): the quit row
// soft-resets the game, the continue row goes to the field.
TEST(ContinueRun, QuitGoesBackToTheFirstScreensAndContinueToTheField) {
    struct Case {
        const char* keys;
        const char* next;
    } cases[] = {
        {"30:UP,40:A,90:DOWN,100-101:A,0", "start: soft reset"},
        {"30:UP,40:A,100-101:A,0", "mode: Mode_MapFix arg 0"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.env["TAVRO_MODE"] = "10:mode_debug:0";  // its last item is the continue screen
        o.env["TAVRO_KEYS"] = c.keys;
        o.env["TAVRO_QUIT"] = "320";
        o.timeoutSeconds = 60;
        ChildResult r = RunChild(TavroPath(), o);
        EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
        size_t shown = r.stderrText.find("mode: Continue arg 0");
        ASSERT_NE(shown, std::string::npos) << r.stderrText;
        const std::string after = r.stderrText.substr(shown);
        EXPECT_NE(after.find(c.next), std::string::npos) << c.keys << "\n" << r.stderrText;
        for (const char* bad : {"FATAL", "error", "could not", "no memory", "anim:", "sprite:"})
            EXPECT_EQ(after.find(bad), std::string::npos) << bad << "\n" << r.stderrText;
    }
}

}  // namespace
