// The edges of a battle: the intro banner's timeline, the field hand-over
// that keeps the player's figure on screen, and battle 155's raised floor.
#include <gtest/gtest.h>

#include <vector>

#include "btl/btl_start.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "fade.h"
#include "game_state.h"
#include "heap.h"
#include "mode.h"
#include "sprite.h"

namespace {

// Drives a battle's opening and its edges through the real code and checks the global state left
// behind. The intro runs frame by frame, with camera zoom, fade and sound read after each step.
// The field hand-over is driven by calling its global callback by hand, first while it draws and
// then once the started flag makes it free itself. The pose and floor checks are plain tables
// passed to one function each. The tests share globals such as gBtlWork and gModeFlags, so each
// battle begun here is ended again.
constexpr s32 PX = 256;

TEST(BtlIntro, ZoomsInFlashesAndZoomsBackBeforeTheFight) {
    BattleStepper battle;
    battle.withFades = true;
    battle.Begin(0);
    SoundRecorder sounds;
    battle.Step();  // the intro is created
    BtlWork* w = gBtlWork;
    EXPECT_EQ(w->zoomScale, 512) << "the camera jumps to double size";
    EXPECT_EQ(sounds.songs, std::vector<u16>{143});
    // Frames t = 0, 1, ... of the intro's update follow.
    // The fade is restarted each frame up to 20 (one step of 40 is taken).
    const u32 restarted = FADE_AMOUNT_FULL - FADE_AMOUNT_FULL / 40;
    // Checks at t see the state after that frame's step. The 35 zoom steps set at t = 34 are used
    // up from t = 35 to 69, so running to 74 leaves the scale settled at 256.
    for (int t = 0; t <= 74; t++) {
        battle.Step();
        if (t <= 20) {
            EXPECT_EQ(gFadeWork->amount, restarted) << "dark at " << t;
        } else if (t == 22) {
            EXPECT_LT(gFadeWork->amount, restarted) << "fading in";
        } else if (t == 33) {
            EXPECT_EQ(w->zoomScale, 512);
        } else if (t == 34) {
            EXPECT_EQ(w->zoomScale, 256) << "zooming back";
            EXPECT_EQ(w->zoomSteps, 35) << "the stage task, which ran before, takes them from the next frame";
        } else if (t == 43) {
            EXPECT_EQ(gFadeWork->mode, u32(FADE_MODE_ADD_WHITE)) << "the white flash";
        }
    }
    EXPECT_EQ(w->scale, 256);
    battle.End();
}

TEST(FieldTransition, PosesByTheFieldFacing) {
    const struct {
        u8 angle;
        FieldTransitionPose pose;
        u8 mirrored;
    } cases[] = {
        {0, FIELD_POSE_BACK, 0},
        {45, FIELD_POSE_BACK_THREE_QUARTER, 1},
        {64, FIELD_POSE_SIDE, 1},
        {83, FIELD_POSE_FRONT_THREE_QUARTER, 1},
        {128, FIELD_POSE_FRONT, 0},
        {173, FIELD_POSE_FRONT_THREE_QUARTER, 0},
        {192, FIELD_POSE_SIDE, 0},
        {1, FIELD_POSE_BACK_THREE_QUARTER, 0},
        {255, FIELD_POSE_BACK_THREE_QUARTER, 0},
    };
    // Angles 1 and 255 show that the straight back pose needs exactly 0, and that both neighbours
    // stay unmirrored while 45 is mirrored.
    for (const auto& c : cases) {
        // 9 is neither valid answer, so a call that leaves the flag unwritten fails.
        u8 mirrored = 9;
        EXPECT_EQ(GetFieldTransitionPose(c.angle, &mirrored), c.pose) << int(c.angle);
        EXPECT_EQ(mirrored, c.mirrored) << int(c.angle);
    }
}

TEST(FieldTransition, KeepsTheFigureOnScreenUntilTheBattleStartsThenFreesItself) {
    BattleStepper battle;
    battle.Begin(0);
    battle.End();
    gGameState.fieldAngle = 64;
    // Taken after the battle has ended and before the transition allocates, so the final
    // comparison catches a leak.
    u32 freeBefore = EwramGetFreeTotal();
    gModeFlags = MODE_FLAG_DISPLAY_HELD;
    StartFieldTransition();
    ASSERT_TRUE(sFieldTransitionWork);
    EXPECT_EQ(gModeTransitionCallback, FieldTransitionUpdate);
    SpriteDrawRecorder draws;
    for (int i = 0; i < 3; i++) gModeTransitionCallback();
    ASSERT_EQ(draws.draws.size(), 3u);
    EXPECT_EQ(draws.draws[0].x, 120);
    EXPECT_EQ(draws.draws[0].y, 96);
    EXPECT_TRUE(draws.draws[0].flags & SPRITE_FLAG_HFLIP) << "the side pose at 64 is mirrored";
    EXPECT_NE(draws.draws[0].frame, nullptr);
    // The held flag stays set; adding the started flag alone ends the drawing. That call clears
    // the callback pointer, so it must not be called again.
    gModeFlags |= MODE_FLAG_STARTED;
    gModeTransitionCallback();
    EXPECT_EQ(sFieldTransitionWork, nullptr);
    EXPECT_EQ(gModeTransitionCallback, nullptr);
    EXPECT_EQ(EwramGetFreeTotal(), freeBefore);
    gModeFlags = 0;
}

TEST(BtlArena, Battle155sRaisedFloor) {
    const struct {
        s32 y, z;
        s32 y2, floor;
        u8 pushed;
    } cases[] = {
        {600, 0, 600, 0, 0},             // in front of the raised part
        {500, 0, 576, 0, 1},             // on the ground behind it: pushed out
        {500, -8191, 576, 0, 1},         // just below 32 px up
        {500, -8192, 500, -32 * PX, 0},  // exactly 32 px up stands on it
        {500, -20000, 500, -32 * PX, 0},
    };
    for (const auto& c : cases) {
        // Only y is scaled here: z is already 24.8, so -8192 is -32 * 256. The 77 proves that
        // floor is written even when the result is 0.
        s32 x = 200 * PX, y = c.y * PX, z = c.z, floor = 77;
        EXPECT_EQ(ClampBosGrubwellBounds(&x, &y, &z, &floor), c.pushed) << c.y << " " << c.z;
        EXPECT_EQ(y, c.y2 * PX) << c.y << " " << c.z;
        EXPECT_EQ(floor, c.floor) << c.y << " " << c.z;
        EXPECT_EQ(x, 200 * PX);
    }
}

}  // namespace
