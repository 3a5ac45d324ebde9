// The field player under scripted keys on hand-made rooms, for both characters.
#include "engine_math.h"
#include "fld_player_fixture.h"
#include "random.h"

namespace {

// Each test starts on 10 by 10 cells of flat floor, 320 by 160 pixels, with no doors or walls
// unless it adds them.
struct FieldPlayerTest : FieldPlayerFixture {
    void SetUp() override {
        FieldPlayerFixture::SetUp();
        MakeFloorRoom(10, 10);
    }
};

// ---- Direction keys ----

struct DpadCase {
    const char* name;
    std::vector<std::pair<u16, int>> script;  // keys held, frames
    u8 start, expected;
};

// Each name starts with the number of the rule it covers. Two held keys give a diagonal. When one
// is let go, the diagonal survives a few frames and then the remaining key takes over: with left
// released, down still gives 173 after 4 frames but 128 after 5.
TEST_F(FieldPlayerTest, DpadRulesWithReleaseTimes) {
    const u16 U = DPAD_UP, D = DPAD_DOWN, L = DPAD_LEFT, R = DPAD_RIGHT;
    const DpadCase cases[] = {
        {"1 left+down", {{L | D, 1}}, 0, 173},
        {"2 up+left", {{U | L, 1}}, 0, 211},
        {"3 up+right", {{U | R, 1}}, 0, 45},
        {"4 right+down", {{R | D, 1}}, 0, 83},
        {"5 down, left let go 4 frames ago", {{D | L, 2}, {D, 4}}, 0, 173},
        {"5 down, left let go 5 frames ago", {{D | L, 2}, {D, 5}}, 0, 128},
        {"6 down, right let go", {{D | R, 2}, {D, 3}}, 0, 83},
        {"7 up, left let go", {{U | L, 2}, {U, 3}}, 0, 211},
        {"8 up, right let go", {{U | R, 2}, {U, 4}}, 0, 45},
        {"8 then rule 13", {{U | R, 2}, {U, 6}}, 0, 0},
        {"9 left, up let go", {{U | L, 2}, {L, 2}}, 0, 211},
        {"10 left, down let go", {{D | L, 2}, {L, 2}}, 0, 173},
        {"11 right, up let go", {{U | R, 2}, {R, 2}}, 0, 45},
        {"12 right, down let go", {{D | R, 2}, {R, 2}}, 0, 83},
        {"13 down", {{D, 1}}, 0, 128},
        {"13 up", {{U, 1}}, 128, 0},
        {"13 left", {{L, 1}}, 0, 192},
        {"13 right", {{R, 1}}, 0, 64},
        {"nothing held keeps the angle", {{U | R, 2}, {0, 10}}, 0, 45},
    };
    // The rule needs only an actor and the key state, so no player task is spawned.
    FldActor a{};
    for (const DpadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetKeyState();
        // Keys up long enough that no release counts as recent.
        for (int i = 0; i < 8; i++) {
            // The key register is active low: a set bit means the key is up.
            REG_KEYINPUT = KEYS_MASK;
            UpdateKeyState();
        }
        a.angle = c.start;
        for (const auto& [keys, n] : c.script)
            for (int i = 0; i < n; i++) {
                REG_KEYINPUT = u16(~keys & KEYS_MASK);
                UpdateKeyState();
                // Runs on every frame of the script, as in play, so the angle carries over from
                // one frame to the next and only the last result is compared.
                FldKeldanSetAngleFromDpad(&a);
            }
        EXPECT_EQ(a.angle, c.expected);
    }
}

// The turn is taken as a signed byte, which picks the shorter way round. From 0 to 173 is -83 and
// halves the speed; from 45 to 192 is 147, or -109, and stops the player. A turn of 83 steps still
// halves, so the limit lies between 83 and 109.
TEST_F(FieldPlayerTest, TurnRule) {
    const struct {
        u8 from;
        u16 keys;
        s32 speed;
    } cases[] = {
        {0, DPAD_UP | DPAD_RIGHT, 256},    // 45 steps: halved
        {0, DPAD_RIGHT | DPAD_DOWN, 256},  // 83
        {0, DPAD_DOWN, 0},                 // 128: stop
        {45, DPAD_LEFT, 0},                // 147 = -109: stop
        {0, DPAD_LEFT | DPAD_DOWN, 256},   // 173 = -83
        {0, DPAD_UP, 512},                 // no turn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << " keys " << c.keys);
        FldActor a{};
        a.angle = c.from;
        a.speed = 512;
        ResetKeyState();
        for (int i = 0; i < 8; i++) REG_KEYINPUT = KEYS_MASK, UpdateKeyState();
        REG_KEYINPUT = u16(~c.keys & KEYS_MASK);
        UpdateKeyState();
        FldKeldanTurn(&a);
        EXPECT_EQ(a.speed, c.speed);
    }
}

// ---- Walking ----

TEST_F(FieldPlayerTest, WalkingSpeedBuildsUpToTheCapAndDecays) {
    for (bool dorran : {false, true}) {
        SCOPED_TRACE(dorran ? "second character" : "first character");
        // The pool has room for one task, so the player of the round before must go before the
        // other character can be created.
        TaskPoolDestroy(&fieldState.tasks2);
        TaskPoolInit(&fieldState.tasks2, 1);
        Spawn(40, 80, 64, dorran);
        const s32 cap = dorran ? 768 : 614;
        std::vector<s32> speeds;
        for (int i = 0; i < 8; i++) {
            Frame(DPAD_RIGHT);
            speeds.push_back(body().speed);
        }
        EXPECT_EQ(speeds[0], 128);
        // Speed grows by 128 a frame, giving 512 after four. The fifth step would make 640, which
        // the first character's cap cuts to 614, while the second goes on to 768 one frame later.
        EXPECT_EQ(speeds[3], 512);
        EXPECT_EQ(speeds[4], dorran ? 640 : 614);
        EXPECT_EQ(speeds.back(), cap);
        Frame(0);
        EXPECT_EQ(body().speed, cap - 128);
        // Speed also falls by 128 a frame, so at most five more frames are needed from 768 - 128 =
        // 640.
        Frames(0, 10);
        EXPECT_EQ(body().speed, 0);
        EXPECT_EQ(w->state, FLD_STATE_GROUND);
    }
}

TEST_F(FieldPlayerTest, WallSlidesOnlyWithSpaceOnOneSide) {
    // A wall along row 3 except column 5.
    for (s16 x = 0; x < 10; x++)
        if (x != 5) SetCell(x, 3, MAP_CELL_TYPE_BACK_WALL_TOP, -8192, MAP_Z_NONE_BELOW);
    // Just left of the gap, walking up: the player slides into it.
    Spawn(5 * 32 - 1, 4 * 16 + 8, 0);
    // The start is at x = 159, one pixel short of column 5, which spans 160 to 191.
    s32 x0 = pos().x;
    Frames(DPAD_UP, 30);
    EXPECT_GT(pos().x, x0);
    // A row is 16 pixels, 4096 in scene units, so this line is the top of row 4 and the lower edge
    // of the wall.
    EXPECT_LT(pos().y, 4 * 4096) << "through the gap";
    // In the middle of a wall: stops, speed 0.
    TaskPoolDestroy(&fieldState.tasks2);
    TaskPoolInit(&fieldState.tasks2, 1);
    Spawn(2 * 32 + 16, 4 * 16 + 8, 0);
    Frames(DPAD_UP, 20);
    // With wall on both sides there is nothing to slide towards: x stays exactly where it was and
    // the speed drops to 0.
    EXPECT_EQ(pos().x, (2 * 32 + 16) * 256);
    EXPECT_GE(pos().y, 4 * 4096);
    EXPECT_EQ(body().speed, 0);
}

// A solid body just below the player shoves it up into a wall by more than
// the wall's slide offsets test: the walk along the wall goes on without
// the push (kept, the walk and the push went back together, for good).
TEST_F(FieldPlayerTest, ABodyPushingItIntoAWallDoesNotHoldItThere) {
    for (s16 x = 0; x < 10; x++) SetCell(x, 3, MAP_CELL_TYPE_BACK_WALL_TOP, -8192, MAP_Z_NONE_BELOW);
    for (bool dorran : {false, true}) {
        SCOPED_TRACE(dorran ? "second character" : "first character");
        TaskPoolDestroy(&fieldState.tasks2);
        TaskPoolInit(&fieldState.tasks2, 1);
        // The pools are emptied before the spawn, so that the player's collider is registered in
        // the new ones.
        ColliderPoolsInit();
        Spawn(3 * 32, 72, 64, dorran);  // 2 px short of the wall's test
        static Collider body;
        ColliderInit(&body, COLLIDER_TYPE_SOLID, 16, 32);
        ColliderSetPosition(&body, (3 * 32) << 8, 80 << 8, 0);  // 4 px of overlap: pushed 4 px up
        const s32 x0 = pos().x;
        for (int i = 0; i < 60; i++) {
            // Colliders are resolved first, so that the push is already waiting when the player
            // moves in the same round.
            ColliderUpdateAll();
            Frame(DPAD_RIGHT);
        }
        // Sixty frames are ample for 48 pixels at more than 2 pixels a frame, so only a player
        // held in place falls short.
        EXPECT_GT(pos().x, x0 + 48 * 256) << "walked on along the wall";
        EXPECT_FALSE(FldKeldanCheckBlocked(&pos()));
        // The body is static and is set up again for the next character, so it must leave the pool
        // first.
        ColliderUnregister(&body);
    }
}

TEST_F(FieldPlayerTest, WalkingOffAnEdgeFalls) {
    // A raised floor (rows 0-5 one row up) with the main floor below from row 6.
    for (s16 y = 0; y < 6; y++)
        for (s16 x = 0; x < 10; x++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, -4096, -4096);
    // The spawn point is where the player appears on the screen, and the height is looked up from
    // the floor there.
    Spawn(5 * 32, 5 * 16 + 8, 128);  // screen point on row 5: the body stands 16 px up
    EXPECT_EQ(pos().z, -4096);
    for (int i = 0; i < 40 && w->state == FLD_STATE_GROUND; i++) Frame(DPAD_DOWN);
    EXPECT_EQ(w->state, FLD_STATE_FALL);
    // The jumping flag covers every time in the air, so a plain fall sets it too, and landing
    // clears it.
    EXPECT_TRUE(fieldState.flags & FIELD_FLAG_PLAYER_JUMPING);
    for (int i = 0; i < 60 && w->state != FLD_STATE_GROUND; i++) Frame(0);
    EXPECT_EQ(w->state, FLD_STATE_GROUND);
    EXPECT_EQ(pos().z, 0);
    EXPECT_FALSE(fieldState.flags & FIELD_FLAG_PLAYER_JUMPING);
}

TEST_F(FieldPlayerTest, WalkingIntoAnOpenDoorLeavesTheRoom) {
    for (s16 x = 0; x < 10; x++) SetCell(x, 3, MAP_CELL_TYPE_BACK_WALL_TOP, -8192, MAP_Z_NONE_BELOW);
    *MapGetDoor(0) = MapDoor{DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN, 4, 3, 0, 9};
    // x = 144 is the middle of column 4, right below the door cell in row 3.
    Spawn(4 * 32 + 16, 4 * 16 + 4, 0);
    for (int i = 0; i < 30 && !(fieldState.flags & FIELD_FLAG_EXIT_ROOM); i++) Frame(DPAD_UP);
    ASSERT_TRUE(fieldState.flags & FIELD_FLAG_EXIT_ROOM);
    // The room number comes from the last field of the door record, and the side is the door's
    // index in the table.
    EXPECT_EQ(roomState.doorRoom, 9);
    EXPECT_EQ(roomState.doorSide, 0);
    EXPECT_FALSE(IsFldPosBlocked(&pos())) << "left at its last free position";
    EXPECT_NE(w->collider.y, pos().y) << "the collider is not moved in that frame";
}

// ---- Jumping ----

TEST_F(FieldPlayerTest, JumpTakeOffRiseAndLanding) {
    // A jump runs through start, rise and landing: one frame for the key, four more crouching,
    // take-off on the fifth. After touching down the player stays in the landing state for seven
    // more frames and is free on the eighth.
    for (bool dorran : {false, true}) {
        for (bool holdB : {true, false}) {
            SCOPED_TRACE(testing::Message() << (dorran ? "second" : "first") << (holdB ? " B held" : " B let go"));
            TaskPoolDestroy(&fieldState.tasks2);
            TaskPoolInit(&fieldState.tasks2, 1);
            fieldState.flags = 0;
            Spawn(100, 80, 0, dorran);
            Frame(B_BUTTON);
            EXPECT_EQ(w->state, FLD_STATE_JUMP_START);
            EXPECT_TRUE(fieldState.flags & FIELD_FLAG_PLAYER_JUMPING);
            Frames(holdB ? B_BUTTON : 0, 4);  // crouch frames 1-4
            EXPECT_EQ(w->state, FLD_STATE_JUMP_START);
            Frame(holdB ? B_BUTTON : 0);  // fifth: take-off
            const s32 vz0 = dorran ? -1536 : -1331;
            EXPECT_EQ(w->state, FLD_STATE_JUMP_RISE);
            EXPECT_EQ(pos().z, vz0);
            // The height is moved by the full take-off speed before gravity adds 66, which is why
            // z equals vz0 while vz has already changed.
            EXPECT_EQ(w->vz, vz0 + 66);
            Frame(holdB ? B_BUTTON : 0);
            // Letting go of B adds 64 on top of gravity, making the jump lower. In the first
            // character's second frame, -1331 + 132 = -1199 becomes -1135.
            EXPECT_EQ(w->vz, vz0 + 2 * 66 + (holdB ? 0 : 64));
            for (int i = 0; i < 120 && w->state != FLD_STATE_LAND; i++) Frame(holdB ? B_BUTTON : 0);
            EXPECT_EQ(w->state, FLD_STATE_LAND);
            EXPECT_EQ(pos().z, 0);
            Frames(0, 7);
            EXPECT_EQ(w->state, FLD_STATE_LAND);
            Frame(0);
            EXPECT_EQ(w->state, FLD_STATE_GROUND);
            EXPECT_FALSE(fieldState.flags & FIELD_FLAG_PLAYER_JUMPING);
        }
    }
}

TEST_F(FieldPlayerTest, AirAttackHangsAndStrikesInFramesThreeAndFour) {
    Spawn(100, 80, 64);
    Frame(B_BUTTON);
    // Five frames finish the crouch and lift off, which the air attack needs.
    Frames(B_BUTTON, 5);
    ASSERT_EQ(w->state, FLD_STATE_JUMP_RISE);
    Frame(A_BUTTON | B_BUTTON);
    ASSERT_EQ(w->state, FLD_STATE_AIR_ATTACK);
    s32 z = pos().z;
    std::vector<int> struck;
    for (int i = 0; i < 40 && w->state == FLD_STATE_AIR_ATTACK; i++) {
        // Read before the step, because the update acts on the current animation frame and may
        // then advance it.
        u16 frame = AnimGetFrame(&w->anim);
        Frame(B_BUTTON);
        if (roomState.attackActive) struck.push_back(frame);
        if (frame < 4) {
            EXPECT_EQ(pos().z, z) << "hangs in the air";
        }
    }
    ASSERT_FALSE(struck.empty());
    for (int f : struck) EXPECT_TRUE(f == 3 || f == 4) << f;
    // Two animation frames strike, each for its whole duration, so a gap or an extra frame changes
    // the count.
    EXPECT_EQ(struck.size(), size_t(2 * kFldPlayerCartFrameTime));
    EXPECT_TRUE(w->state == FLD_STATE_FALL || w->state == FLD_STATE_JUMP_RISE);
}

// ---- Attack ----

TEST_F(FieldPlayerTest, GroundAttackLungesAndPublishesItsPoint) {
    // lungeX adds up the steps of the whole attack. Facing right it is 1792 + 768 + 512 = 3072, or
    // 12 pixels, and facing left the same with the sign turned. Facing down, the steps leave the
    // player 2 pixels to the left.
    const struct {
        u8 angle;
        s32 reach;
        s32 lungeX;  // frames 0-2 and the final step
    } cases[] = {
        {64, 27, 1792 + 768 + 512},
        {45, 12, 1280 + 1280 + 512},
        {128, 20, -768 + 256 + 0 + 0},
        {192, 27, -(1792 + 768 + 512)},
    };
    for (bool dorran : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (dorran ? "second " : "first ") << int(c.angle));
            TaskPoolDestroy(&fieldState.tasks2);
            TaskPoolInit(&fieldState.tasks2, 1);
            Spawn(5 * 32, 5 * 16, c.angle, dorran);
            s32 x0 = pos().x;
            Frame(A_BUTTON);
            ASSERT_EQ(w->state, FLD_STATE_ATTACK);
            int published = 0;
            for (int i = 0; i < 40 && w->state == FLD_STATE_ATTACK; i++) {
                u16 frame = AnimGetFrame(&w->anim);
                Frame(0);
                if (roomState.attackActive) {
                    published++;
                    // The second character strikes one animation frame later; reach and lunge are
                    // the same for both.
                    EXPECT_EQ(frame, dorran ? 3 : 2);
                    // Angle 0 points up, so the sine gives the x part of the reach. At 128 it is
                    // zero and the point lies straight below the player.
                    EXPECT_EQ(roomState.attackX, pos().x + c.reach * gSineTable[c.angle]);
                    EXPECT_EQ(roomState.attackZ, pos().z - 2048);
                }
            }
            EXPECT_EQ(published, kFldPlayerCartFrameTime) << "every frame of that animation frame";
            EXPECT_EQ(w->state, FLD_STATE_GROUND);
            EXPECT_EQ(pos().x - x0, c.lungeX);
        }
    }
}

// ---- Room creation and resume ----

TEST_F(FieldPlayerTest, WaitsWhileARoomIsCreated) {
    Spawn(100, 80, 64);
    Frames(DPAD_RIGHT, 3);
    fieldState.flags |= FIELD_FLAG_ROOM_CREATE;
    Frames(DPAD_RIGHT, 3);
    // Measured only after three frames of waiting, so that the player has come to rest first.
    s32 x = pos().x;
    Frames(DPAD_RIGHT, 5);
    EXPECT_EQ(pos().x, x);
    EXPECT_EQ(body().speed, 0);
    // Clearing the flag is enough to let the player walk again; the key was held all along.
    fieldState.flags &= ~u32(FIELD_FLAG_ROOM_CREATE);
    Frames(DPAD_RIGHT, 5);
    EXPECT_GT(pos().x, x);
}

TEST_F(FieldPlayerTest, AStoredJumpResumesInTheAirForBothCharacters) {
    for (bool dorran : {false, true}) {
        SCOPED_TRACE(dorran ? "second" : "first");
        TaskPoolDestroy(&fieldState.tasks2);
        TaskPoolInit(&fieldState.tasks2, 1);
        fieldState.flags = 0;
        // With the mark set, the new player starts from the stored position, state and angle, and
        // the zeros passed to Spawn go unused. The mark is cleared afterwards so that it affects
        // nothing but this spawn.
        gGameState.fieldResume = 1;
        gGameState.fieldPosition = FldPos{100 * 256, 80 * 256, -6000, 0};
        gGameState.fieldState = FLD_STATE_JUMP_RISE;
        gGameState.fieldVz = -400;
        gGameState.fieldAngle = 64;
        Spawn(0, 0, 0, dorran);
        gGameState.fieldResume = 0;
        EXPECT_TRUE(fieldState.flags & FIELD_FLAG_PLAYER_JUMPING);
        EXPECT_EQ(body().angle, 64);
        Frame(0);
        EXPECT_EQ(w->state, FLD_STATE_JUMP_RISE);
        // Negative z is up, and the stored speed of -400 still carries the player higher than
        // -6000.
        EXPECT_LT(pos().z, -6000);
        // Stored attack states come back on the ground.
        TaskPoolDestroy(&fieldState.tasks2);
        TaskPoolInit(&fieldState.tasks2, 1);
        gGameState.fieldResume = 1;
        gGameState.fieldPosition = FldPos{100 * 256, 80 * 256, 0, 0};
        // An attack cannot be resumed halfway, so it comes back as the ground state.
        gGameState.fieldState = FLD_STATE_ATTACK;
        Spawn(0, 0, 0, dorran);
        gGameState.fieldResume = 0;
        EXPECT_EQ(w->state, FLD_STATE_GROUND);
    }
}

TEST_F(FieldPlayerTest, TeardownStoresThePlayerForTheReturn) {
    Spawn(100, 80, 64);
    Frames(DPAD_RIGHT, 4);
    FldPos p = pos();
    // Must be set before the pool is destroyed, since the player is written to the game state
    // while its task is torn down.
    gGameState.fieldResume = 1;
    TaskPoolDestroy(&fieldState.tasks2);
    // The fixture destroys this pool once more at the end, so it is left in a valid state.
    TaskPoolInit(&fieldState.tasks2, 1);
    EXPECT_EQ(gGameState.fieldPosition.x, p.x);
    // Four frames of walking at 128 each give 512.
    EXPECT_EQ(gGameState.fieldSpeed, 512);
    EXPECT_EQ(gGameState.fieldAngle, 64);
    gGameState.fieldResume = 0;
}

// ---- Shadow and marker ----

TEST_F(FieldPlayerTest, ShadowScale) {
    EXPECT_EQ(FldShadowScale(0), 0) << "standing on its shadow: unscaled";
    EXPECT_EQ(FldShadowScale(-100), 0);
    // The scale is 256 less one for every 128 units of height: 8192 / 128 = 64 leaves 192, and 230
    // steps leave 26. At or below zero the result is 0, which means unscaled.
    EXPECT_EQ(FldShadowScale(8192), 192);
    EXPECT_EQ(FldShadowScale(230 * 128), 26);
    EXPECT_EQ(FldShadowScale(231 * 128), 25);
}

TEST_F(FieldPlayerTest, MarkerStaysTwentyFramesAfterAOneFrameAttack) {
    Task* marker = TaskCreate(&fieldState.tasks, &gTaskDescMapDmg, nullptr);
    ASSERT_NE(marker, nullptr);
    // Repeats the layout of the marker task's own work record to reach its visible field, so the
    // order and types here must match that record.
    struct Work {
        GbaPtr<ObjPalette> palette;
        GbaPtr<ObjTiles> tiles;
        u8 visible;
    };
    const Work* m = static_cast<const Work*>(marker->work.get());
    SetMapAttackBox(1000, 1000, 0);
    int shown = 0;
    for (int i = 0; i < 40; i++) {
        TaskPoolUpdate(&fieldState.tasks);
        // Dropped after the first update, so the marker sees the attack for one frame and has to
        // count the remaining ones itself.
        roomState.attackActive = 0;
        shown += m->visible;
    }
    EXPECT_EQ(shown, 20);
}

}  // namespace
