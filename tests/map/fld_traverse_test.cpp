// The field player's climbing, ledges, jump-pad flights and walk-out under
// scripted keys, entered the way the ground and jump updates enter them.
#include "engine_math.h"
#include "fld_player_fixture.h"
#include "map/map_floor.h"

namespace {

// Drives the field player's traversal states frame by frame and checks the height, speed, angle,
// flags and update function that come out. Most tests spawn a player, call Enter to start directly
// in one state, then step frames with scripted keys; the jump-pad and walk-out tests instead let
// the ground update make the switch. Heights are in 1/256 pixel and grow downward, so a rise makes
// pos().z smaller. Tests that go through several cases rebuild the task pool before each spawn, so
// that every case starts from a fresh player.
struct TraverseTest : FieldPlayerFixture {
    void SetUp() override {
        FieldPlayerFixture::SetUp();
        ColliderPoolsInit();
        MakeFloorRoom(40, 24);
    }
    // Puts the player into `state` under `update`, as the entering update does.
    void Enter(u32 state, TaskUpdateFunc update) {
        // State, timer and update function change together, because the handler picks its branch
        // by the state and the timed waits, such as the ledge's, count from timer 0.
        w->state = state;
        w->timer = 0;
        SetTaskUpdate(task, update);
    }
    // Leaving a state can also change the handler, so tests compare this with the expected
    // function as well as checking w->state.
    TaskUpdateFunc update() const { return reinterpret_cast<TaskUpdateFunc>(task->update.get()); }
};

// ---- Climb ----

TEST_F(TraverseTest, ClimbHoldsInsideTheDeadZoneAndStepsToward) {
    struct Case {
        // A step is 16 * 256 = 4096 units. 48 units off the goal holds still, while 50 moves by
        // 25, half the distance; 1000 moves by 384, less than half.
        s32 z;      // start height; the goal is its 16-pixel step
        s32 after;  // height after one frame
        bool springs;
    } cases[] = {{48, 48, false}, {-4096 + 48, -4096 + 48, false}, {50, 25, true}, {1000, 616, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        TaskPoolDestroy(&fieldState.tasks2);
        TaskPoolInit(&fieldState.tasks2, 1);
        Spawn(100, 100, FLD_ANGLE_UP_RIGHT);
        pos().z = c.z;
        w->targetX = pos().x, w->targetY = pos().y;
        Enter(FLD_STATE_CLIMB, FldPlayerClimb);
        Frame(0);
        EXPECT_EQ(pos().z, c.after);
        // Moving up with nothing above the goal springs over at once.
        EXPECT_EQ(w->state, c.springs ? FLD_STATE_CLIMB_OVER : FLD_STATE_CLIMB);
        if (c.springs) {
            // The spring's starting values: vz is negative because up is negative, and 1408 / 256
            // makes 5.5 pixels a frame.
            EXPECT_EQ(body().speed, 204);
            EXPECT_EQ(w->vz, -1408);
            EXPECT_TRUE(w->flags & FLD_FLAG_NO_AIR_TURN);
        }
    }
}

TEST_F(TraverseTest, ClimbSnapsToTheCellAndSpringsOverIntoAFall) {
    Spawn(100, 100, FLD_ANGLE_UP_RIGHT);
    // The 1000 and 77 are offsets inside a cell of 8192 by 4096 units. The snap drops them and
    // adds half a cell, so x goes from 25576 to 28672.
    w->targetX = 3 * 8192 + 1000, w->targetY = 5 * 4096 + 77;
    Enter(FLD_STATE_CLIMB, FldPlayerClimb);
    Frame(0);
    EXPECT_EQ(pos().x, 3 * 8192 + 4096) << "the middle of the cell column";
    EXPECT_EQ(pos().y, 5 * 4096 + 2048) << "the middle of the row";
    Frame(DPAD_UP);  // the next goal one step up
    Frame(DPAD_UP);
    ASSERT_EQ(w->state, FLD_STATE_CLIMB_OVER);
    int n = 0;
    // The limit of 60 frames turns a state that never ends into a failed check rather than a hang.
    while (w->state == FLD_STATE_CLIMB_OVER && n < 60) {
        Frame(0);
        n++;
    }
    EXPECT_EQ(w->state, FLD_STATE_FALL);
    EXPECT_EQ(update(), FldPlayerJump);
    // Gravity adds 66 a frame: after 21 frames vz is -1408 + 1386 = -22, still rising, and the
    // 22nd makes it 44.
    EXPECT_EQ(n, 1408 / 66 + 1) << "rises until vz turns positive";
}

TEST_F(TraverseTest, ClimbDownToTheFloorTurnsAwayTenPixelsOff) {
    Spawn(100, 100, FLD_ANGLE_UP_RIGHT);
    w->targetX = pos().x, w->targetY = pos().y;
    Enter(FLD_STATE_CLIMB, FldPlayerClimb);
    Frame(0);
    // Read after the first frame, which has moved the player to the middle of the cell; the ten
    // pixels below are measured from there.
    const s32 x0 = pos().x, y0 = pos().y;
    Frame(DPAD_DOWN);  // goal one step down
    Frame(DPAD_DOWN);  // the floor (height 0) is reached
    EXPECT_EQ(w->state, FLD_STATE_GROUND);
    EXPECT_EQ(update(), FldPlayerGround);
    // Angles have 256 steps to a turn, so flipping bit 7 turns the player by exactly half a turn,
    // away from the wall.
    EXPECT_EQ(body().angle, FLD_ANGLE_UP_RIGHT ^ 128);
    EXPECT_EQ(pos().z, 0);
    // A full-scale table entry is one pixel, so ten of them give the distance. The y line reads a
    // quarter turn (64) further on for the cosine, and u8 wraps the sum at 256.
    EXPECT_EQ(pos().x, x0 + gSineTable[u8(FLD_ANGLE_UP_RIGHT ^ 128)] * 10);
    EXPECT_EQ(pos().y, y0 - gSineTable[u8((FLD_ANGLE_UP_RIGHT ^ 128) + 64)] * 10);
}

TEST_F(TraverseTest, BOffTheWallDropsBackwardsWithoutAirTurn) {
    Spawn(100, 100, FLD_ANGLE_UP_LEFT);
    // 48 units lies inside the climb's dead zone, so the frame without keys leaves the player on
    // the wall and the next one takes B.
    pos().z = 48;
    w->targetX = pos().x, w->targetY = pos().y;
    Enter(FLD_STATE_CLIMB, FldPlayerClimb);
    Frame(0);
    Frame(B_BUTTON);
    EXPECT_EQ(w->state, FLD_STATE_FALL);
    EXPECT_EQ(update(), FldPlayerJump);
    EXPECT_EQ(body().angle, FLD_ANGLE_UP_LEFT ^ 128);
    EXPECT_EQ(body().speed, 128);
    EXPECT_TRUE(w->flags & FLD_FLAG_NO_AIR_TURN);
    u8 angle = body().angle;
    Frame(DPAD_RIGHT);
    EXPECT_EQ(body().angle, angle) << "no steering in the air";
}

// ---- Ledges ----

TEST_F(TraverseTest, LedgeIgnoresInputFor16FramesThenPullsUp) {
    Spawn(100, 100, FLD_ANGLE_UP_RIGHT);
    // An arbitrary height that the first frame must replace: the hang height comes from the floor,
    // 43 * 256 = 11008 below it, and not from where the player was.
    pos().z = -2000;
    Enter(FLD_STATE_LEDGE_CATCH, FldPlayerHangLedge);
    int n = 0;
    while (w->state == FLD_STATE_LEDGE_CATCH && n < 40) {
        // Up is held from the very first frame, so an early pull-up would end the loop with a
        // smaller count.
        Frame(DPAD_UP);
        if (n == 0) {
            EXPECT_EQ(pos().z, 11008) << "43 pixels below the floor above the edge";
        }
        // A catch animation longer than the wait.
        w->anim.frame = 0, w->anim.timer = 0, w->anim.flags &= u16(~ANIM_FLAG_FINISHED);
        n++;
    }
    EXPECT_EQ(n, 17) << "the 17th frame (timer 16) takes the input";
    EXPECT_EQ(w->state, FLD_STATE_LEDGE_CLIMB);
    EXPECT_EQ(body().speed, 307);
    EXPECT_TRUE(w->flags & FLD_FLAG_NO_AIR_TURN);
    n = 0;
    while (w->state == FLD_STATE_LEDGE_CLIMB && n < 60) {
        Frame(0);
        n++;
    }
    EXPECT_EQ(w->state, FLD_STATE_FALL);
    EXPECT_EQ(update(), FldPlayerJump);
}

TEST_F(TraverseTest, LedgeLetGoFallsTurnedAround) {
    // Left while facing up-right lets go as B and Down do.
    for (u16 key : {u16(B_BUTTON), u16(DPAD_DOWN), u16(DPAD_LEFT)}) {
        SCOPED_TRACE(key);
        TaskPoolDestroy(&fieldState.tasks2);
        TaskPoolInit(&fieldState.tasks2, 1);
        Spawn(100, 100, FLD_ANGLE_UP_RIGHT);
        Enter(FLD_STATE_LEDGE_CATCH, FldPlayerHangLedge);
        // Twenty frames without keys outlast the ignored ones, so the key sent next is acted on at
        // once.
        Frames(0, 20);
        ASSERT_EQ(w->state, FLD_STATE_LEDGE_HANG);
        // Set again so that Left has a known meaning, away from the ledge, whatever the hang did
        // to the angle.
        body().angle = FLD_ANGLE_UP_RIGHT;
        u8 angle = body().angle;
        Frame(key);
        EXPECT_EQ(w->state, FLD_STATE_FALL);
        // Letting go starts the fall from rest, unlike the climb's spring.
        EXPECT_EQ(w->vz, 0);
        EXPECT_EQ(body().angle, u8(angle - 128));
    }
}

// ---- Jump pad ----

TEST_F(TraverseTest, JumpPadFlightEasesUpAndDropsNearTheTop) {
    Spawn(100, 100, FLD_ANGLE_DOWN);
    Frame(B_BUTTON);  // crouch
    Frames(0, 4);
    // A pad under the player sets the height after the scene cleared it.
    REG_KEYINPUT = KEYS_MASK;
    // The key register reads 0 for a held key, so the full mask just written releases everything,
    // B included.
    UpdateKeyState();
    gMapRoomState->jumpGmkHeight = 0x8000;
    gMapRoomState->jumpGmkAngle = FLD_ANGLE_UP_RIGHT;
    // The pool is stepped directly instead of through Frame, which would clear the pad height
    // before the player could read it.
    TaskPoolUpdate(&fieldState.tasks2);
    ASSERT_EQ(update(), FldPlayerGmkJump);
    // The pad gives its height as a positive number; the goal is negative because up is: 0x8000 is
    // 128 pixels.
    EXPECT_EQ(w->targetZ, -0x8000);
    EXPECT_EQ(body().angle, FLD_ANGLE_UP_RIGHT);
    s32 lastRise = 0;
    int n = 0;
    while (update() == FldPlayerGmkJump && n < 200) {
        s32 z0 = pos().z;
        Frame(0);
        // Positive while rising. After the loop it holds the rise of the flight's last frame,
        // which shows whether the flight slowed down before it dropped.
        lastRise = z0 - pos().z;
        n++;
    }
    EXPECT_GT(n, 10);
    EXPECT_EQ(w->state, FLD_STATE_FALL);
    EXPECT_TRUE(w->flags & FLD_FLAG_NO_AIR_TURN);
    // It stops rising once the rest toward 15 pixels above the goal is under about 2 pixels.
    EXPECT_LE(pos().z - (-0x8000 - 3840), 2 * 256 + 66 * 8);
    EXPECT_LT(lastRise, 3 * 256);
}

// ---- Walk-out ----

struct WalkOutCase {
    bool dorran;
    s8 floor;
    // In pixels. The walk's target lies 8192 units, or 32 pixels, further right: 800 gives 832 and
    // 544 gives 576.
    s32 startX;
};

TEST_F(TraverseTest, WalkOutStartsByCharacterAndFloor) {
    for (const WalkOutCase& c : {WalkOutCase{false, 0, 800}, WalkOutCase{false, 1, 544}, WalkOutCase{true, 0, 544}}) {
        SCOPED_TRACE(c.floor);
        TaskPoolDestroy(&fieldState.tasks2);
        TaskPoolInit(&fieldState.tasks2, 1);
        gGameState.floor = c.floor;
        // Any floor with a world ends in the walk to the exit; world 0 leads to the world select
        // pose, tested below.
        gMapFloorState.world = 3;
        Spawn(100, 100, FLD_ANGLE_DOWN, c.dorran);
        gMapRoomState->flags |= ROOM_FLAG_WALK_OUT;
        // This frame sees the room flag and hands the task to FldPlayerWalkOut; the targets are
        // read after one more.
        Frame(0);
        ASSERT_EQ(update(), FldPlayerWalkOut);
        Frame(0);
        EXPECT_EQ(w->targetX, (c.startX << 8) + 8192);
        EXPECT_EQ(w->targetY, (240 << 8) - 4096);
        EXPECT_TRUE(w->flags & FLD_FLAG_WALK_OUT);
        Frames(0, 29);
        EXPECT_EQ(w->state, FLD_STATE_WALK_OUT_TO_EXIT) << "a floor with a world walks into it";
        EXPECT_EQ(pos().x, (c.startX << 8) + 8192);
        EXPECT_EQ(pos().z, -10240);
        // The flag belongs to the room state and not to the player, so it is taken back before the
        // next case spawns.
        gMapRoomState->flags &= ~u32(ROOM_FLAG_WALK_OUT);
    }
}

TEST_F(TraverseTest, WorldSelectPoseMakesTheEffectIn41stFrameAndEndsAfter142) {
    gGameState.floor = 0;
    gMapFloorState.world = 0;
    Spawn(100, 100, FLD_ANGLE_DOWN);
    gMapRoomState->flags |= ROOM_FLAG_WALK_OUT;
    int n = 0;
    while (w->state != FLD_STATE_WORLD_SELECT_POSE && n < 200) {
        Frame(0);
        n++;
    }
    ASSERT_EQ(w->state, FLD_STATE_WORLD_SELECT_POSE);
    EXPECT_TRUE(w->flags & FLD_FLAG_TO_WORLD_SELECT);
    // Counted from 1, with 0 meaning that no effect has been seen yet, so only the first growth of
    // the list is recorded.
    int effectFrame = 0, poseFrames = 0;
    while (w->state == FLD_STATE_WORLD_SELECT_POSE && poseFrames < 300) {
        // The player's own task list is counted before and after each frame; a longer list means
        // that the frame made the effect.
        u32 before = 0;
        for (void* t = ListPoolFirst(&w->tasks.head); t; t = ListPoolNext(&static_cast<Task*>(t)->node)) before++;
        Frame(0);
        poseFrames++;
        u32 after = 0;
        for (void* t = ListPoolFirst(&w->tasks.head); t; t = ListPoolNext(&static_cast<Task*>(t)->node)) after++;
        if (after > before && !effectFrame) effectFrame = poseFrames;
    }
    EXPECT_EQ(effectFrame, 41);
    EXPECT_EQ(poseFrames, 142);
    EXPECT_EQ(w->state, FLD_STATE_WALK_OUT_END);
    Frame(0);
    EXPECT_FALSE(gMapRoomState->flags & ROOM_FLAG_WALK_OUT) << "the hall takes over";
}

}  // namespace
