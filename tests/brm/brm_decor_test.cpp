// The picture-book world's small tasks on the synthetic cartridge: prizes
// (timing, bounces, what they give), the marks that let a source drop once,
// the bee source's arming, the butterflies' legs, the gauge and the shadows.
#include <gtest/gtest.h>

#include <cstring>

#include "brm/brm_effects.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "brm/brm_tasks.h"
#include "brm_cart.h"
#include "engine_reset.h"
#include "fld_player_cart.h"
#include "game_state.h"
#include "key.h"
#include "mode_table.h"
#include "random.h"

namespace {

// Steps single tasks in a private pool while a resumed Bramble mode supplies the state they share:
// prize slots, player collider, scroll and drop marks. A test usually creates a task, places the
// player, then calls Frame and reads the work struct, the pool count or the game state. The mode's
// own update is not called here, so player and scroll stay where the test puts them. Prize values,
// butterfly legs, gauge and shadows are checked by calling their functions directly. Positions are
// 8.8 fixed point: PX(150) is 38400.
constexpr s32 PX(s32 v) { return v * 256; }

// The mode runs for its prize slots and the player's collider; the tasks
// under test run in their own pool, a frame as the mode runs it.
struct BrmDecorTest : ::testing::Test {
    TaskPool pool{};

    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutBrmCart(cart);
        PutFieldSprites(cart);
        cart.LoadIntoRom();
    }
    // Loads an empty cartridge, so a later suite in the same process does not read this one's
    // data.
    static void TearDownTestSuite() { SyntheticCart().LoadIntoRom(); }
    // State must be filled before the mode's init, which resumes from it and takes the player's
    // place from pos2. Two tests also call TearDown and SetUp by hand between cases or rely on a
    // fresh start, so the pair has to stay repeatable.
    void SetUp() override {
        ResetDisplayEngineForTest();
        ResetKeyState();
        memset(&gBrmState, 0, sizeof gBrmState);
        gBrmState.flags = 1u << BRM_FLAG_LOGO_SHOWN;
        gBrmState.pos2 = {PX(3000), PX(200), 0, 0};  // the player far away
        gModeBramble.init(BRM_MODE_RESUME);
        TaskPoolInit(&pool, 16);
        Scroll(0, 0);
    }
    // Undoes SetUp in reverse: the pool's tasks go while the mode they lean on is still up.
    void TearDown() override {
        TaskPoolDestroy(&pool);
        gModeBramble.exit();
    }
    void Scroll(s32 x, s32 y) {
        gBrmScrollX = u16(x);
        gBrmScrollY = u16(y);
    }
    // Sets both the actor and its collider, because no mode update runs here to carry one over to
    // the other.
    void PlacePlayer(s32 x, s32 y) {
        gBrmActor.pos = {x, y, 0, 0};
        ColliderSetPosition(gBrmKeldanCollider, x, y, 0);
    }
    // The order matters. Per-frame flags are cleared first, so afterwards the bee flag tells
    // whether this frame's tasks set it. Colliders run after the tasks, so an overlap found in one
    // frame is acted on in the next frame's update.
    void Frame(int n = 1) {
        for (int i = 0; i < n; i++) {
            gBrmAttackActive = 0;
            SetBrmMapBeeVisible(0);
            TaskPoolUpdate(&pool);
            ColliderUpdateAll();
            TaskPoolDraw(&pool);
        }
    }
    // The work belongs to its task, so the pointer must not be read once the task has ended. Null
    // means that no task was made.
    BrmPrizeWork* DropPrize(s32 x, s32 y, u32 kind) {
        BrmPrizeArgs args = {{x, y, 0, 0}, kind};
        Task* t = TaskCreate(&pool, &gTaskDescBrmPrize, &args);
        return t ? static_cast<BrmPrizeWork*>(t->work.get()) : nullptr;
    }
    u32 PoolCount() {
        u32 n = 0;
        for (auto* t = static_cast<Task*>(ListPoolFirst(&pool.head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
            n++;
        return n;
    }
};

TEST_F(BrmDecorTest, PrizeWaitsTwentyFramesBeforeItCanBeTaken) {
    gGameState.progression.pomkinPoints = 100;
    PlacePlayer(PX(120), PX(80));
    BrmPrizeWork* w = DropPrize(PX(120), PX(80), BRM_PRIZE_KIND_SHOP_SMALL);
    ASSERT_NE(w, nullptr);
    int takenAt = -1;
    for (int f = 1; f <= 40 && takenAt < 0; f++) {
        // A free prize would bounce and drift away; resetting its place and motion before each
        // frame keeps the overlap unbroken, so the delay alone decides when it is taken.
        w->x = PX(120), w->y = PX(80), w->z = 0, w->vz = 0, w->speed = 0;  // held under the player
        Frame();
        if (w->collected) takenAt = f;
    }
    // Armed at its 20th update; the collision is seen at the next one.
    EXPECT_EQ(takenAt, 21);
    // The points arrive on pickup, 100 + 4, before the closing spiral has played.
    EXPECT_EQ(gGameState.progression.pomkinPoints, 104u);
    Frame(61);
    EXPECT_EQ(PoolCount(), 1u) << "spirals into the player for 61 frames";
    Frame();
    EXPECT_EQ(PoolCount(), 0u);
}

TEST_F(BrmDecorTest, UntakenPrizeBlinksFrom420AndGoesAfter480) {
    // Far from the player at (3000, 200), so age alone can end it.
    BrmPrizeWork* w = DropPrize(PX(600), PX(600), 0);
    ASSERT_NE(w, nullptr);
    int firstHidden = -1;
    for (int f = 1; f <= 480; f++) {
        Frame();
        if (!w->visible && firstHidden < 0) firstHidden = f;
    }
    // Frame 420 still shows the prize. The loop may read the work up to frame 480, as the task
    // ends in the 481st update.
    EXPECT_EQ(firstHidden, 421);
    EXPECT_EQ(PoolCount(), 1u);
    Frame();
    EXPECT_EQ(PoolCount(), 0u);
}

TEST_F(BrmDecorTest, PrizeBouncesOffTheFloorAndOffBlockedTiles) {
    // The launch speeds and the turns are random; a fixed seed makes the run repeatable.
    SeedRandom(7);
    // Heading right at the blocked patch that starts at x = 160.
    BrmPrizeWork* w = DropPrize(PX(150), PX(240), 0);
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->vz, -1280);
    EXPECT_LE(w->vz, -512);
    EXPECT_GE(w->speed, 153);
    EXPECT_LE(w->speed, 307);
    // Angle 64 of 256 points right. At 300 a frame the 10 px gap is crossed on the ninth step:
    // 38400 + 9 * 300 = 41100, past the edge at 40960, so a turn must come first.
    w->angle = 64;
    w->speed = 300;
    int turns = 0, bounces = 0;
    for (int f = 0; f < 60; f++) {
        u8 angle = w->angle;
        // Gravity adds 56 before the move, so the landing is predicted from the values held before
        // the frame.
        s32 vz = w->vz + 56, speed = w->speed;
        bool landing = w->z + vz >= 0;
        Frame();
        EXPECT_LT(w->x, PX(160)) << "frame " << f;
        if (w->angle != angle) {
            // The u8 cast wraps the difference: from 200 to 44 is a turn of 100. The allowed span
            // is a half turn, 128, give or take 28.
            u8 turn = u8(w->angle - angle);
            EXPECT_GE(turn, 100);
            EXPECT_LE(turn, 156);
            turns++;
        }
        if (landing) {
            EXPECT_EQ(w->z, 0);
            // A fall at 512 rebounds at -358, and a speed of 300 drops to 248; both divisions
            // truncate.
            EXPECT_EQ(w->vz, -vz * 179 / 256);
            EXPECT_EQ(w->speed, speed * 212 / 256);
            bounces++;
        }
    }
    EXPECT_GE(turns, 1);
    EXPECT_GE(bounces, 2);
}

TEST_F(BrmDecorTest, PrizeKindsGiveTheirPointsUpToTheCaps) {
    struct Case {
        const char* name;
        u32 kind;
        s16 hp, maxHp;
        u32 points;
        s16 hpAfter;
        u32 pointsAfter;
    };
    const Case cases[] = {
        {"kind 1: 10 hit points", 1, 50, 100, 0, 60, 0},
        {"kind 0: 3 hit points", 0, 50, 100, 0, 53, 0},
        {"kind 9: 3 hit points", 9, 50, 100, 0, 53, 0},
        {"hit points stop at the maximum", 1, 95, 100, 0, 100, 0},
        {"kind 2: 4 shop points", 2, 50, 100, 10, 50, 14},
        {"kind 3: 10 shop points", 3, 50, 100, 10, 50, 20},
        {"shop points stop at 99999", 3, 50, 100, 99995, 50, 99999},
    };
    for (const Case& c : cases) {
        gGameState.hp = c.hp;
        gGameState.progression.maxHp = c.maxHp;
        gGameState.progression.pomkinPoints = c.points;
        // Health and points are both checked, so a kind that feeds one must leave the other alone.
        // The caps cut the sum: 95 + 10 stops at 100, and 99995 + 10 at 99999.
        GiveBrmPrize(c.kind, GetBrmPrizeAmount(c.kind));
        EXPECT_EQ(gGameState.hp, c.hpAfter) << c.name;
        EXPECT_EQ(gGameState.progression.pomkinPoints, c.pointsAfter) << c.name;
    }
}

// The leaf at (1104, 587): its zone 28 px right and 16 px below.
TEST_F(BrmDecorTest, LeafDropsOncePerMarkAndOnlyWhenAPrizeWasMade) {
    struct Case {
        const char* name;
        bool marked;
        u32 busySlots;
        u32 prizes;
        bool markedAfter;
    };
    // Twelve slots are the limit. With 11 busy one prize fits and the mark is set; with 12 none
    // fits and the mark stays clear, so the drop is not lost.
    const Case cases[] = {
        {"first visit", false, 0, 3, true},
        {"already dropped", true, 0, 0, true},
        {"slots nearly full", false, 11, 1, true},
        {"slots full", false, 12, 0, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Scroll(1104 - 100, 587 - 60);
        if (c.marked) SetBrmPrizeDropped(7);
        // Fills slots with prizes far from the player, so none is collected during the case.
        SpawnBrmPrizes(2, c.busySlots, PX(3000), PX(1800), 0);
        BrmSpawnArgs args = {{PX(1104), PX(587), 0, 0}, 7};
        ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmLeaf, &args), nullptr);
        PlacePlayer(PX(1104 + 28), PX(587 + 16));
        // One frame finds the overlap and a later one acts on it.
        Frame(3);
        EXPECT_EQ(CountBrmPrizes() - c.busySlots, c.prizes) << c.name;
        EXPECT_EQ(IsBrmPrizeDropped(7), c.markedAfter) << c.name;
    }
}

TEST_F(BrmDecorTest, SceneryDropsItsPrizeWhenSwiped) {
    Scroll(0, 0);
    BrmMapobjhitArgs args = {{PX(100), PX(60), 0, 0}, 4, 90};
    ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmMapobjhit, &args), nullptr);
    Frame();
    EXPECT_EQ(CountBrmPrizes(), 0u) << "no swipe, no prize";
    for (int i = 0; i < 2; i++) {
        // Frame clears the attack flag before its update, so the swiped frame is stepped by hand
        // with the point still set.
        SetBrmAttackPoint(PX(116), PX(72), 0);
        TaskPoolUpdate(&pool);
        ColliderUpdateAll();
        Frame(20);  // the row plays out
    }
    EXPECT_EQ(CountBrmPrizes(), 1u) << "the mark holds the second swipe";
    EXPECT_TRUE(IsBrmPrizeDropped(90));
    BrmMapobjhitArgs bad = {{PX(100), PX(60), 0, 0}, 10, 91};
    ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmMapobjhit, &bad), nullptr);
    Frame();
    // The refused task is created but gone after one frame; the one left is the first scenery
    // task.
    EXPECT_EQ(PoolCount(), 1u) << "kind 10 is refused";
}

// The bee source at (312, 152): its zone at + (4, 24) px.
TEST_F(BrmDecorTest, BeeSourceRaisesOneBeeUntilTheZoneIsLeft) {
    Scroll(312 - 120, 152 - 60);
    BrmSpawnArgs args = {{PX(312), PX(152), 0, 0}, 0};
    ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmMapbeeborn, &args), nullptr);
    // Counts changes from hidden to visible, so a bee seen on 30 frames running counts once. Each
    // call starts from hidden, so a bee still out from an earlier call would count again.
    auto countAppearances = [&](int frames) {
        int n = 0;
        bool was = false;
        for (int f = 0; f < frames; f++) {
            Frame();
            bool now = IsBrmMapBeeVisible();
            n += now && !was;
            was = now;
        }
        return n;
    };
    PlacePlayer(PX(316), PX(176));
    EXPECT_EQ(countAppearances(400), 1) << "standing still raises one bee";
    // 84 px below the zone's point; two frames let the source notice that the player has gone.
    PlacePlayer(PX(316), PX(260));
    EXPECT_EQ(countAppearances(2), 0);
    PlacePlayer(PX(316), PX(176));
    EXPECT_EQ(countAppearances(10), 1) << "re-armed once the zone was left";
}

TEST_F(BrmDecorTest, ButterflyFliesLegsOf96FramesAndFacesItsWay) {
    static BrmBflyPart part;
    BrmBflyPartInit(&part, 0, 0, 0, PX(-16), 0, PX(6), PX(7), 96);
    EXPECT_EQ(part.targetX, PX(6)) << "below 128 it heads for B";
    for (int i = 0; i < 96; i++) BrmBflyPartUpdate(&part);
    EXPECT_EQ(part.x, PX(6));
    EXPECT_EQ(part.y, PX(7));
    // Arrival takes exactly 96 updates; the 97th picks the next leg. Its angle, 224, is not below
    // 128, so the target is now A.
    BrmBflyPartUpdate(&part);
    EXPECT_EQ(part.angle, 224);
    EXPECT_EQ(part.targetX, PX(-16));
    EXPECT_EQ(part.timer, 96);
    struct Case {
        u8 angle;
        u8 row;
        bool mirrored;
    };
    // Eight directions share five rows: an angle and 256 minus it use the same row, the upper one
    // mirrored, as 32 and 224 both use row 4.
    const Case cases[] = {{0, 0, false},   {32, 4, false}, {64, 3, false}, {96, 2, false},
                          {128, 1, false}, {160, 2, true}, {192, 3, true}, {224, 4, true}};
    for (const Case& c : cases) {
        part.angle = c.angle;
        BrmBflyPartSetDir(&part);
        BrmBflyPartSetAnimation(&part);
        EXPECT_EQ(AnimGetId(&part.sprite.anim), c.row) << "angle " << int(c.angle);
        EXPECT_EQ(part.flipped != 0, c.mirrored) << "angle " << int(c.angle);
    }
    BrmBflyPartRelease(&part);
}

TEST_F(BrmDecorTest, GaugeFrameAndWarningFollowTheGaugeAndTimer) {
    struct Case {
        u16 gauge, timer;
        u32 blink;
        u32 frame;
        bool warning;
    };
    // The steady frame is 3 minus the gauge, and 0 for a gauge of 7. At a timer of 461 the later
    // blink counts show the next frame: gauge 1 gives 2 at blink 10 and 3 at blink 30. At 462 it
    // holds still. The warning needs a low timer and a gauge of 1 or 0, whatever the blink.
    const Case cases[] = {
        {3, 1851, 25, 0, false}, {3, 461, 5, 0, false},   {3, 461, 25, 1, false}, {3, 462, 25, 0, false},
        {2, 461, 25, 2, false},  {1, 461, 10, 2, true},   {1, 461, 30, 3, true},  {1, 900, 30, 2, false},
        {0, 0, 30, 3, true},     {0, 1851, 30, 3, false}, {7, 1851, 0, 0, false},
    };
    for (const Case& c : cases) {
        gBrambleGauge = c.gauge;
        gBrambleGaugeTimer = c.timer;
        EXPECT_EQ(GetBrmGaugeFrame(c.blink), c.frame) << c.gauge << "/" << c.timer << " blink " << c.blink;
        EXPECT_EQ(IsBrmGaugeWarning(), c.warning) << c.gauge << "/" << c.timer;
    }
}

TEST_F(BrmDecorTest, SparkPlaysItsRowOnceAndEnds) {
    static const BrmPos at = {PX(100), PX(60), 0, 0};
    ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmSpark, &at), nullptr);
    // The row's length in frames; the task outlives its last frame by one update.
    const int rowFrames = kBrmArtCartRowFrames * kBrmArtCartFrameTime;
    Frame(rowFrames);
    EXPECT_EQ(PoolCount(), 1u);
    Frame();
    EXPECT_EQ(PoolCount(), 0u);
}

TEST_F(BrmDecorTest, ShadowsShrinkAsTheirOwnerRises) {
    struct Case {
        s32 z, floor;
        s32 scaled, platform;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 166, 166},          {PX(4), 0, 166, 166},    {-128 * 10, 0, 156, 156},
        {-128 * 140, 0, 26, 26},   {-128 * 141, 0, 25, 25}, {-128 * 200, 0, 25, 25},
        {PX(-20), PX(-20), 166, 166}, {PX(-30), PX(-20), 146, 146},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Scale starts at 166 and loses 1 for each 128 units, half a pixel, above the floor, down
        // to 25. At -30 px over a floor of -20 px the rise is 2560, so 166 - 20 = 146. An owner
        // below its floor keeps 166.
        EXPECT_EQ(GetBrmShadowScale(BRM_SHADOW_SCALE, c.z, c.floor), c.scaled) << c.z << " over " << c.floor;
        EXPECT_EQ(GetBrmShadowdodaiScale(c.z, c.floor), c.platform) << c.z << " over " << c.floor;
    }
}

}  // namespace
