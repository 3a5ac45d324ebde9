// The field lock-on: range, floor level, the facing cone (wider for all but
// fixtures), the nearest of several, the seven-candidate limit, the hold,
// the delay, and the two vector helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "asset_addresses.h"
#include "engine_reset.h"
#include "fld_fixture.h"
#include "fld_player_cart.h"
#include "hall_cart.h"
#include "sprite.h"
#include "map/fld_lockon.h"

namespace {

// Positions carry 8 fraction bits: 0x40000 / 256 = 1024.
constexpr s32 kPx = 0x40000, kPy = 0x40000;  // the player, (1024, 1024)
// A full turn has 256 steps with 0 pointing up the screen, so a quarter turn clockwise is 64.
constexpr u8 kFacingRight = 64;

// Objects in static storage: the list links them by 32-bit pointers.
FldObj sObjs[9];
LockonWork sWork;

// Calls the lock-on task's init, update, draw and destroy hooks directly on sWork, without a task
// pool. A test registers objects with Put, then reads the result of Update from the scene record.
struct LockonTest : FieldTest {
    void SetUp() override {
        FieldTest::SetUp();
        // The objects are static, so the links and positions of the test before must be wiped.
        for (FldObj& o : sObjs) o = FldObj{};
        fieldState.actor.fieldPosition = FldPos{kPx, kPy, 0, 0};
        fieldState.actor.angle = kFacingRight;
        sWork = LockonWork{};
        gTaskDescLockon.init(&sWork, nullptr);
    }
    void TearDown() override {
        // The task is destroyed while gFieldState still points to the scene; the base class sets
        // it to null.
        gTaskDescLockon.destroy(&sWork);
        FieldTest::TearDown();
    }
    // Object i at `pixels` from the player in direction `degrees` (0 = the facing).
    FldObj* Put(int i, double pixels, double degrees, u16 kind = FLDOBJ_KIND_ENEMY, s32 ground = 0) {
        FldObj* o = &sObjs[i];
        double r = degrees * M_PI / 180;
        // Facing right makes 0 degrees run along x, and positive degrees turn down the screen. For
        // 40 pixels at 0 degrees, x becomes (1024 + 40) * 256.
        o->fieldPosition = FldPos{kPx + s32(std::lround(pixels * 256 * std::cos(r))),
                                  kPy + s32(std::lround(pixels * 256 * std::sin(r))), ground, ground};
        o->kind = kind;
        FldObjRegister(o);
        return o;
    }
    // A fresh scene for the next row of a table.
    void Fresh() {
        // One teardown and one setup leave the pair balanced for the teardown that the test
        // framework still runs at the end.
        TearDown();
        SetUp();
    }
    FldObj* Update() {
        gTaskDescLockon.update(&sWork, nullptr);
        return fieldState.lockonTarget;
    }
};

// The rows bracket each limit: 40 pixels is in range and 50 is not, and 75 degrees is too far
// aside for a fixture but not for an enemy. The height of -0x2000 is 32 pixels up, which rules out
// an enemy that is otherwise in range.
TEST_F(LockonTest, RangeLevelAndFacingCone) {
    struct Case {
        const char* name;
        double pixels, degrees;
        u16 kind;
        s32 ground;
        bool chosen;
    };
    const Case cases[] = {
        {"enemy 40 px ahead", 40, 0, FLDOBJ_KIND_ENEMY, 0, true},
        {"enemy 50 px ahead", 50, 0, FLDOBJ_KIND_ENEMY, 0, false},
        {"enemy 40 px ahead, another height", 40, 0, FLDOBJ_KIND_ENEMY, -0x2000, false},
        {"door 45 degrees off", 40, 45, FLDOBJ_KIND_FIXTURE, 0, true},
        {"door 75 degrees off", 40, 75, FLDOBJ_KIND_FIXTURE, 0, false},
        {"enemy 75 degrees off", 40, 75, FLDOBJ_KIND_ENEMY, 0, true},
        {"enemy behind", 30, 180, FLDOBJ_KIND_ENEMY, 0, false},
    };
    for (const Case& c : cases) {
        Fresh();
        FldObj* o = Put(0, c.pixels, c.degrees, c.kind, c.ground);
        EXPECT_EQ(Update(), c.chosen ? o : nullptr) << c.name;
        // The chosen index has to agree with the published target, with -1 standing for none.
        EXPECT_EQ(sWork.selected, c.chosen ? 0 : -1) << c.name;
    }
}

TEST_F(LockonTest, FacingDotsOfTheDoorAngles) {
    FldObj* d45 = Put(0, 40, 45, FLDOBJ_KIND_FIXTURE);
    FldObj* d75 = Put(1, 40, 75, FLDOBJ_KIND_FIXTURE);
    EXPECT_TRUE(LockonIsInFront(kFacingRight, kPx, kPy, d45));
    EXPECT_FALSE(LockonIsInFront(kFacingRight, kPx, kPy, d75));
    EXPECT_FALSE(LockonIsInFront(kFacingRight, kPx, kPy, nullptr));
}

// In the first scene slot 1 wins by distance, 20 pixels against 30. In the second both stand 25
// pixels away at mirrored angles, so the order of registration decides.
TEST_F(LockonTest, NearestInFrontWinsAndTiesGoToTheLowerSlot) {
    Put(0, 30, 10);
    FldObj* near = Put(1, 20, -10);
    EXPECT_EQ(Update(), near);
    Fresh();
    FldObj* first = Put(0, 25, 20);
    Put(1, 25, -20);
    EXPECT_EQ(Update(), first);
    EXPECT_EQ(LockonPickNearest(kPx, kPy, &sWork, 0, nullptr), -1);
}

// The limit counts candidates before their direction is tested. Seven enemies behind the player
// fill all the places although none can be chosen, and the nearer one right ahead is never looked
// at.
TEST_F(LockonTest, OnlySevenCandidatesAreConsidered) {
    for (int i = 0; i < 7; i++) Put(i, 20 + i, 180);  // all behind
    Put(7, 10, 0);                                    // the eighth, right ahead
    EXPECT_EQ(Update(), nullptr);
    EXPECT_EQ(sWork.targetCount, 7);
}

TEST_F(LockonTest, HoldKeepsTheTargetAndTheDelayDropsIt) {
    FldObj* o = Put(0, 30, 0);
    ASSERT_EQ(Update(), o);
    fieldState.flags |= FIELD_FLAG_HOLD_LOCKON;
    // 64 + 128 = 192 turns the player's back to the object. Only the hold flag can keep the target
    // now, which the next update without the flag confirms.
    fieldState.actor.angle = u8(kFacingRight + 128);
    EXPECT_EQ(Update(), o);
    fieldState.flags &= ~u32(FIELD_FLAG_HOLD_LOCKON);
    EXPECT_EQ(Update(), nullptr);
    // Facing the object again leaves the no-lock-on flag as the only reason for an empty result.
    fieldState.actor.angle = kFacingRight;
    fieldState.flags |= FIELD_FLAG_NO_LOCKON;
    EXPECT_EQ(Update(), nullptr);
}

TEST_F(LockonTest, AFixtureInRangeGivesTheDoorPosition) {
    fieldState.x = 0x3C000;  // camera at (960, 900)
    fieldState.y = 0x38400;
    FldObj* door = Put(0, 40, 0, FLDOBJ_KIND_FIXTURE);
    // A height of -0x1000 is 16 pixels up and moves the expected row by the same amount: 1024 - 16
    // - 900 - 24 = 84.
    door->fieldPosition.z = -0x1000;
    Update();
    s32 x, y;
    LockonGetDoorScreenPos(&x, &y);
    EXPECT_EQ(x, 1064 - 960);
    EXPECT_EQ(y, 1024 - 16 - 900 - 24);
}

// The cursor over a fixture in front: the family's first frame in the common
// sprite palette (the shadow's), 40 pixels below the top of the object's
// height from its screen row, in front of the field's bodies.
struct LockonCursorTest : LockonTest {
    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutFieldSprites(cart);
        PutHallRecords(cart);
        cart.LoadIntoRom();
    }
    void SetUp() override {
        LockonTest::SetUp();
        // The base setup has already run init once. That work is destroyed before the display
        // engine is reset, then built again, so that its graphics belong to the new engine state.
        gTaskDescLockon.destroy(&sWork);
        ResetDisplayEngineForTest();
        sWork = LockonWork{};
        gTaskDescLockon.init(&sWork, nullptr);
    }
};

TEST_F(LockonCursorTest, DrawnOverTheTargetInTheCommonPalette) {
    fieldState.x = 0x3C000;  // camera at (960, 900)
    fieldState.y = 0x38400;
    FldObj* save = Put(0, 40, 0, FLDOBJ_KIND_FIXTURE);
    save->height = 62;
    ASSERT_EQ(Update(), save);
    // Emptying the sprite list first means the single entry found afterwards is the cursor's.
    gSpriteWork->entryCount = 0;
    gTaskDescLockon.draw(&sWork);
    ASSERT_EQ(gSpriteWork->entryCount, 1u);
    const SpriteEntry& e = gSpriteWork->entries[0];
    ASSERT_NE(e.palette.get(), nullptr);
    EXPECT_EQ(GbaAddr(e.palette->src.get()), AssetAddr(ASSET_COMMON_OBJ_PALETTE));
    EXPECT_EQ(e.sprite.get(), sWork.gfx.get());
    EXPECT_EQ(e.x, 1064 - 960);
    // The screen row is 1024 - 900 = 124; less the height of 62 and plus 40 it gives 102.
    EXPECT_EQ(e.y, 1024 - 900 - 62 + 40);
    EXPECT_EQ(e.flags, 0x400);
    EXPECT_EQ(e.priority, 0xEFF2);
}

// Normalizing scales the vector to length 256, drops the fraction towards zero and returns the old
// length. For (3, 4) that is 3 * 256 / 5 = 153.6, stored as 153, and -300 of 500 likewise gives
// -153. A zero vector has no direction and stays zero.
TEST(VectorOps, LengthAndNormalize) {
    EXPECT_EQ(VectorLength2D(3, 4), 5);
    s32 x = 3, y = 4;
    EXPECT_EQ(NormalizeVector2D8(&x, &y), 5);
    EXPECT_EQ(x, 153);
    EXPECT_EQ(y, 204);
    x = y = 0;
    EXPECT_EQ(NormalizeVector2D8(&x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    x = -300, y = 400;
    EXPECT_EQ(NormalizeVector2D8(&x, &y), 500);
    EXPECT_EQ(x, -153);
    EXPECT_EQ(y, 204);
}

}  // namespace
