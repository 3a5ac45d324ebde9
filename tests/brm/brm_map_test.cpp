// The picture-book map rules: tiles and exits, the camera, wall sliding, the
// screen box and the wagon deck.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "brm/brm_map.h"
#include "brm/brm_map_tables.h"
#include "btl/btl_space.h"

namespace {

// Whole pixels to 8.8 fixed point. The largest value used here, 0x7FFFFF, becomes 0x7FFFFF00 and
// still fits an s32.
constexpr s32 PX(s32 v) { return v * 256; }

// One map block is 32 by 32 tiles of 8 px, so 256 px square, stored row by row: the tile at row r,
// column c is at r * 32 + c.
struct Block {
    u16 tiles[32 * 32];
};

// Static because the map table holds bare pointers to them; they have to outlive SetUp.
Block sWalk, sBlocked, sExit, sPattern;

void Fill(Block* b, u16 tile) {
    for (u16& t : b->tiles) t = tile;
}

// Builds a small world from four kinds of block in a table 16 blocks wide, indexed row * 16 +
// column. Most of it is open ground, with two exit blocks, one patterned, one solid and one absent
// block placed where the tests look for them. The scroll, shake and camera flags are globals, so
// SetUp puts them back too; otherwise a frozen or following camera would carry over into the next
// test.
struct BrmMapTest : ::testing::Test {
    BrmPos bramble{};
    void SetUp() override {
        Fill(&sWalk, 1);
        Fill(&sBlocked, 0);
        Fill(&sExit, 955);
        Fill(&sPattern, 0x401);  // tile 1 with a flip bit
        // A single blocked tile at row 3, column 5. Being off the diagonal, it shows up code that
        // swaps x and y.
        sPattern.tiles[3 * 32 + 5] = 74;
        for (auto& b : gBrmBg3MapBlocks) b = sWalk.tiles;
        // Both exit blocks use the same tile, 955, at rows 1 and 2 of column 0. They meet at y =
        // 512, so which exit a point belongs to is decided by its height on the map and not by the
        // tile.
        gBrmBg3MapBlocks[1 * 16 + 0] = sExit.tiles;
        gBrmBg3MapBlocks[2 * 16 + 0] = sExit.tiles;
        gBrmBg3MapBlocks[3 * 16 + 3] = sPattern.tiles;
        gBrmBg3MapBlocks[4 * 16 + 4] = sBlocked.tiles;
        // A null entry stands for a block with no map data; it has to read as blocked.
        gBrmBg3MapBlocks[5 * 16 + 5] = nullptr;
        // The map code reads Bramble's position through this pointer, so a test moves him by
        // writing to the fixture's member. TearDown clears the pointer before that member dies.
        gBramblePos = &bramble;
        gBrmScrollX = gBrmScrollY = 0;
        BtlMapResetShake();
        UnfreezeBrmCamera();
        StopBrmCameraFollowBramble();
    }
    void TearDown() override {
        for (auto& b : gBrmBg3MapBlocks) b = nullptr;
        gBramblePos = nullptr;
    }
};

// The cases test both ends of four walkable runs, 1-9, 32-41, 64-73 and 480-575, with the tiles
// just outside them. The last two carry bits above the low ten: 0x401 counts as tile 1 and 0xC20
// as tile 32.
TEST_F(BrmMapTest, TileRules) {
    struct Case {
        u32 tile;
        bool walkable;
    };
    const Case cases[] = {{0, false},   {1, true},    {9, true},     {10, false},   {31, false},
                          {32, true},   {41, true},   {42, false},   {63, false},   {64, true},
                          {73, true},   {74, false},  {479, false},  {480, true},   {575, true},
                          {576, false}, {955, false}, {1023, false}, {0x401, true}, {0xC20, true}};
    for (const Case& c : cases) EXPECT_EQ(IsBrmTileWalkable(c.tile), c.walkable) << "tile " << c.tile;
}

TEST_F(BrmMapTest, PointsMapToTilesAndExits) {
    struct Case {
        const char* name;
        s32 px, py;
        bool blocked;
        u32 exit;
    };
    // For the first pattern case x is 815 and y is 792. Both fall in block 3 (768 and up), leaving
    // 47 and 24, so column 5 and row 3: the blocked tile. The case after it swaps the offsets and
    // lands on open ground. The points outside use a map of 16 by 9 blocks, 4096 by 2304 px.
    const Case cases[] = {
        {"open ground", 100, 100, false, BRM_EXIT_NONE},
        {"exit just above 512", 100, 511, true, BRM_EXIT_UPPER},
        {"exit at 512", 100, 512, true, BRM_EXIT_LOWER},
        {"pattern row 3 col 5", 3 * 256 + 5 * 8 + 7, 3 * 256 + 3 * 8, true, BRM_EXIT_NONE},
        {"pattern row 5 col 3", 3 * 256 + 3 * 8, 3 * 256 + 5 * 8, false, BRM_EXIT_NONE},
        {"blocked block", 4 * 256 + 10, 4 * 256 + 10, true, BRM_EXIT_NONE},
        {"missing block", 5 * 256, 5 * 256, true, BRM_EXIT_NONE},
        {"left of the map", -1, 100, true, BRM_EXIT_NONE},
        {"above the map", 100, -1, true, BRM_EXIT_NONE},
        {"right of the map", 4096, 100, true, BRM_EXIT_NONE},
        {"below the map", 100, 2304, true, BRM_EXIT_NONE},
        {"far off", 0x7FFFFF, 0x7FFFFF, true, BRM_EXIT_NONE},
    };
    for (const Case& c : cases) {
        BrmPos pos = {PX(c.px), PX(c.py), -PX(40), 0};  // height plays no part
        EXPECT_EQ(IsBrmPosBlocked(&pos), c.blocked) << c.name;
        EXPECT_EQ(GetBrmExitAt(&pos), c.exit) << c.name;
    }
    // Takes whole pixels, not 8.8, and returns the raw entry: the second check still has the flip
    // bit in 0x401, so a caller that wants the tile number masks it off.
    EXPECT_EQ(GetBrmMapTile(3 * 256 + 5 * 8, 3 * 256 + 3 * 8), 74);
    EXPECT_EQ(GetBrmMapTile(3 * 256, 3 * 256), 0x401);
    // y = 600 lies in the exit block below 512; y = 300 lies in the one above, which is an exit as
    // well but not the lower one.
    bramble = {PX(10), PX(600), 0, 0};
    EXPECT_TRUE(IsBrambleAtLowerExit());
    bramble.y = PX(300);
    EXPECT_FALSE(IsBrambleAtLowerExit());
}

TEST_F(BrmMapTest, CameraFramesBothOrSnapsToThePlayer) {
    struct Case {
        const char* name;
        s32 bdx, bdy, bz;
        bool midpoint;
    };
    // The limits are 0xF000 and 0xA000, which is 240 and 160 px, one screen. Reaching either of
    // them drops the midpoint on both axes. Height counts with y: 0xA000 with z = -0x100 gives
    // 0x9F00, which is inside again.
    const Case cases[] = {
        {"together", 0x1000, 0x800, 0, true},
        {"x at the limit", 0xEFFF, 0, 0, true},
        {"x beyond", 0xF000, 0, 0, false},
        {"x beyond, left", -0xF000, 0, 0, false},
        {"y at the limit", 0, 0x9FFF, 0, true},
        {"y beyond", 0, 0xA000, 0, false},
        {"height brings y back", 0, 0xA000, -0x100, true},
    };
    for (const Case& c : cases) {
        s32 fx = PX(1000), fy = PX(800);
        bramble = {fx + c.bdx, fy + c.bdy, c.bz, 0};
        SetBrmCameraFocus(fx, fy);
        UpdateBrmCameraCenter();
        s32 ex = c.midpoint ? (fx + fx + c.bdx) / 2 : fx;
        s32 ey = c.midpoint ? (fy + fy + c.bdy + c.bz) / 2 : fy;
        EXPECT_EQ(gBrmCameraX, ex) << c.name;
        EXPECT_EQ(gBrmCameraY, ey) << c.name;
    }
}

TEST_F(BrmMapTest, CameraFlagsFreezeAndFollow) {
    bramble = {PX(500), PX(500), 0, 0};
    SetBrmCameraFocus(PX(520), PX(500));
    UpdateBrmCameraCenter();
    EXPECT_EQ(gBrmCameraX, PX(510));
    // Freezing holds the centre at 510 even though the focus set next is 3000; the focus itself is
    // still stored.
    FreezeBrmCamera();
    SetBrmCameraFocus(PX(3000), PX(500));
    UpdateBrmCameraCenter();
    EXPECT_EQ(gBrmCameraX, PX(510));
    UnfreezeBrmCamera();
    // While following, the update overwrites the focus with Bramble's position, so the midpoint of
    // the two is Bramble himself and the stored 3000 is lost.
    StartBrmCameraFollowBramble();
    UpdateBrmCameraCenter();
    EXPECT_EQ(gBrmCameraFocusX, PX(500));
    EXPECT_EQ(gBrmCameraX, PX(500));
}

TEST_F(BrmMapTest, ScrollEasesWithDeadZoneAndStepLimit) {
    struct Case {
        s32 gap;  // target minus scroll, 8.8
        s32 moved;
    };
    // A step is an eighth of the gap. 408 / 8 = 51 passes the dead zone but is under a pixel, so
    // it gives 0, while -51 rounds down to -1. PX(16) / 8 is 2 px, and PX(1000) is cut to 3 px.
    const Case cases[] = {
        {400, 0},                                                              // step 50: dead zone
        {408, 0},                                                              // step 51 rounds down to no whole pixel
        {PX(8), 1},    {PX(16), 2},     {PX(1000), 3}, {-400, 0}, {-408, -1},  // rounds toward minus infinity
        {-PX(16), -2}, {-PX(1000), -3},
    };
    for (const Case& c : cases) {
        gBrmScrollX = 500;
        gBrmScrollY = 500;
        // The scroll is the screen's top left corner, so its target is the camera centre less half
        // a screen, 120 and 80 px.
        gBrmCameraX = PX(500 + 120) + c.gap;
        gBrmCameraY = PX(500 + 80) + c.gap;
        ScrollBrmCamera();
        // Read as s16 because the scroll can go below zero, as the case without a left limit
        // shows.
        EXPECT_EQ(s16(gBrmScrollX), 500 + c.moved) << "gap " << c.gap;
        EXPECT_EQ(s16(gBrmScrollY), 500 + c.moved) << "gap " << c.gap;
    }
}

// The easing stops short of a far target (less than a pixel a step rounds
// away), so the limits are checked as never passed.
TEST_F(BrmMapTest, ScrollLimits) {
    struct Case {
        const char* name;
        s32 camX, camY;
        s32 minX, maxX, minY, maxY;
    };
    // The ranges are lopsided because of the rounding. Moving right or down, the scroll stops up
    // to 8 px short: target 2000 - 120 = 1880 allows 1872-1880. Moving left or up, rounding down
    // carries it to within 2 px: target 500 - 80 = 420 allows 420-422.
    const Case cases[] = {
        {"right and bottom", PX(9000), PX(9000), 3559, 3567, 1928, 1936},
        {"top", PX(2000), PX(10), 1872, 1880, 0, 2},
        {"no left limit", PX(20), PX(500), -102, -92, 420, 422},
    };
    for (const Case& c : cases) {
        gBrmScrollX = 1000;
        gBrmScrollY = 1000;
        gBrmCameraX = c.camX;
        gBrmCameraY = c.camY;
        // At 3 px a step the longest way, from 1000 to 3567, takes under 900 steps, so 3000 leave
        // time to settle. The limits are tested inside the loop so that a brief overshoot is
        // caught too.
        for (int i = 0; i < 3000; i++) {
            ScrollBrmCamera();
            ASSERT_LE(s16(gBrmScrollX), 3567) << c.name;
            ASSERT_LE(s16(gBrmScrollY), 1936) << c.name;
            ASSERT_GE(s16(gBrmScrollY), 0) << c.name;
        }
        EXPECT_GE(s16(gBrmScrollX), c.minX) << c.name;
        EXPECT_LE(s16(gBrmScrollX), c.maxX) << c.name;
        EXPECT_GE(s16(gBrmScrollY), c.minY) << c.name;
        EXPECT_LE(s16(gBrmScrollY), c.maxY) << c.name;
    }
}

TEST_F(BrmMapTest, InitCentresAndMoveStopsAtTheStartingHeight) {
    bramble = {PX(272), PX(248), 0, 0};
    SetBrmCameraFocus(PX(304), PX(232));
    // Unlike the eased scroll, this jumps at once: the centre is the midpoint (288, 240) and the
    // scroll is that less (120, 80).
    CenterBrmCameraAtInit();
    EXPECT_EQ(gBrmCameraX, PX(288));
    EXPECT_EQ(gBrmCameraY, PX(240));
    EXPECT_EQ(s16(gBrmScrollX), 168);
    EXPECT_EQ(s16(gBrmScrollY), 160);
    // Down is refused, since y already is at its starting 240, while x still moves by 10. The move
    // up that follows is taken in full: 240 - 40 - 80 = 120.
    MoveBrmCamera(PX(10), PX(50));
    EXPECT_EQ(gBrmCameraY, PX(240));
    EXPECT_EQ(s16(gBrmScrollX), 178);
    MoveBrmCamera(0, -PX(40));
    EXPECT_EQ(s16(gBrmScrollY), 120);
}

// The position given is where the actor has already moved to; the place it came from is passed to
// the slide and constrain calls separately. Angle 0 is up, and speed is 8.8 pixels a frame.
BrmActor MovedActor(s32 x, s32 y, u8 angle, s32 speed) {
    BrmActor a{};
    a.pos = {x, y, 0, 0};
    a.angle = angle;
    a.speed = speed;
    return a;
}

TEST_F(BrmMapTest, WallSlide) {
    // The blocked block spans 1024-1279 px on both axes.
    s32 ox = 7, oy = 7;
    BrmActor free = MovedActor(PX(100), PX(100), 0, 256);
    EXPECT_FALSE(GetBrmWallSlide(&free, PX(100), PX(101), &ox, &oy));

    // Walking up into the block's bottom edge: the quarter turn right is open.
    BrmActor up = MovedActor(PX(1100), PX(1279), 0, 1024);
    ASSERT_TRUE(GetBrmWallSlide(&up, PX(1100), PX(1282), &ox, &oy));
    EXPECT_EQ(ox, 512);  // speed capped at 2 px
    EXPECT_EQ(oy, 0);

    // Walking up into an inside corner (blocked above and to the right).
    BrmActor corner = MovedActor(PX(1277), PX(1279), 0, 256);
    // The wall on the right is the absent block at column 5, row 5, which begins at x = 1280. With
    // right closed the slide goes left at the actor's own speed, 256 or 1 px, below the cap.
    ASSERT_TRUE(GetBrmWallSlide(&corner, PX(1277), PX(1283), &ox, &oy));
    EXPECT_EQ(ox, -256);
    EXPECT_EQ(oy, 0);

    // Standing in the blocked block: nothing is open, so the actor stays.
    BrmActor stuck = MovedActor(PX(1150), PX(1150), 0, 256);
    ConstrainBrmActorMove(&stuck, PX(1150), PX(1151));
    EXPECT_EQ(stuck.pos.x, PX(1150));
    // Staying means going back to the old position passed in, y = 1151, not keeping the 1150
    // already written to the actor.
    EXPECT_EQ(stuck.pos.y, PX(1151));
}

TEST_F(BrmMapTest, ScreenBoxHoldsActorsOnScreen) {
    struct Case {
        const char* name;
        s32 oldX, oldY, newX, newY;
        s32 endX, endY;
    };
    // clang-format off
    const Case cases[] = {
        {"inside", 100, 100, 103, 101, 103, 101},
        {"right edge", 256, 100, 262, 100, 258, 100},
        {"bottom edge", 100, 205, 100, 215, 100, 208},
        {"left edge", -16, 100, -25, 100, -18, 100},
        {"top edge", 100, 2, 100, -4, 100, 0},
        {"outside stays", 300, 100, 250, 100, 300, 100},
    };
    // clang-format on
    gBrmScrollX = 0;
    gBrmScrollY = 0;
    for (const Case& c : cases) {
        // The open ground lies at 0-1023 px; this screen shows 0-239.
        BrmActor a = MovedActor(PX(c.newX + 400), PX(c.newY + 400), 0, 256);
        // The cases are written in screen pixels and 400 is added to both the points and the
        // scroll. For the right edge the actor goes from map x 656 to 662 and is put at 658, which
        // is 258 on screen. The box is thus -18 to 258 by 0 to 208. An actor that begins outside
        // it is held at its old place, even when the new one is inside.
        gBrmScrollX = 400;
        gBrmScrollY = 400;
        ConstrainBrmActorMove(&a, PX(c.oldX + 400), PX(c.oldY + 400));
        EXPECT_EQ(a.pos.x, PX(c.endX + 400)) << c.name;
        EXPECT_EQ(a.pos.y, PX(c.endY + 400)) << c.name;
    }
}

TEST_F(BrmMapTest, ScreenOverflow) {
    s32 ox, oy;
    EXPECT_FALSE(GetBrmScreenOverflow(PX(100), PX(100), PX(16), 0, PX(6), PX(6), &ox, &oy));
    // The offsets are what has to be added to come back on screen. x = -10 with an extent of 4 px
    // is 6 px off the left, so +6; y = 170 is 10 px past the bottom at 160, so -10.
    EXPECT_TRUE(GetBrmScreenOverflow(PX(-10), PX(170), 0, 0, 0, PX(4), &ox, &oy));
    EXPECT_EQ(ox, PX(6));
    EXPECT_EQ(oy, -PX(10));
}

// Works in 8.8 offsets from the wagon's origin. The state is cleared before the origin is read, as
// the wagon depends on the events done.
struct WagonTest : BrmMapTest {
    s32 wx = 0, wy = 0;
    void SetUp() override {
        BrmMapTest::SetUp();
        memset(&gBrmState, 0, sizeof gBrmState);
        GetBrmWagonPos(&wx, &wy);
    }
    BrmPos At(s32 X, s32 Y) { return {wx + X, wy + Y, 0, 0}; }
};

TEST_F(WagonTest, DeckAndBoardingAreas) {
    struct Case {
        s32 X, Y;
        bool deck, boarding, deckSunk;
    };
    // With the wagon's event done the deck ends sooner. For (0, 6000), Y - X/2 is 6000: inside the
    // raised limit of 6528 but past the sunk one of 5504. For (8400, 6900) that value is just
    // 2700, so it is the sum X + Y that rules the point out.
    const Case cases[] = {
        {0, 0, true, true, true},
        {-3328, -3328, true, true, true},  // Y + X = -6656
        {-3329, -3328, false, false, false},
        {0, -4480, true, true, true},  // Y - X/2 = -4480
        {1, -4480, true, true, true},  // X/2 truncates to 0
        {0, -4481, false, false, false},
        {0, 6000, true, true, false},      // Y - X/2 within 5504 + 1024
        {8000, 6000, true, false, true},   // Y + X = 14000: deck, not boarding
        {8400, 6900, true, false, false},  // Y + X = 15300: only with the raised deck
        {8500, 6900, false, false, false},
    };
    for (const Case& c : cases) {
        BrmPos p = At(c.X, c.Y);
        gBrmState.eventsDone = 0;
        EXPECT_EQ(IsInBrmWagonArea(&p), c.deck) << c.X << "," << c.Y;
        EXPECT_EQ(IsInBrmWagonAreaForBramble(&p), c.boarding) << c.X << "," << c.Y;
        SetBrmEventDone(BRM_EVENT_WAGON);
        // The origin is read again after the flag changes and again after it is cleared, so that
        // the offsets are measured from the wagon in its present state.
        GetBrmWagonPos(&wx, &wy);
        p = At(c.X, c.Y);
        EXPECT_EQ(IsInBrmWagonArea(&p), c.deckSunk) << "sunk " << c.X << "," << c.Y;
        gBrmState.eventsDone = 0;
        GetBrmWagonPos(&wx, &wy);
    }
}

// Every point, inside the deck or far from it, is pulled onto the outline:
// a corner or one of the four edge lines within their rounding. The upper
// right and lower left edges run on up to 5 px past their corners before the
// neighbouring edge takes over.
TEST_F(WagonTest, ClampEndsOnTheOutline) {
    for (s32 Y = -9000; Y <= 9000; Y += 250) {
        for (s32 X = -12000; X <= 12000; X += 250) {
            s32 tx, ty;
            GetBrmWagonOutlineTarget(X, Y, &tx, &ty);
            bool corner = (tx == -2816 && ty == -3456) || (tx == -3840 && ty == -1152) || (tx == 3840 && ty == 2688) ||
                          (tx == 4864 && ty == 384);
            // The right and left ends of this edge and of the one above it meet the corners
            // exactly: for X = -3840, -1920 + 768 = -1152. The tolerance of 1 covers the halving
            // of odd values.
            bool onUR = std::abs(ty - (tx / 2 - 2048)) <= 1;
            bool onLL = std::abs(ty - (tx / 2 + 768)) <= 1;
            bool onUL = std::abs(ty - (-2 * tx - 8960)) <= 1;
            bool onLR = std::abs(ty - (10240 - 2 * tx)) <= 1;
            // The edge tests describe endless lines, so a point far out along one would pass them;
            // the box bounds how far past a corner the result may lie.
            bool inBox = tx >= -5900 && tx <= 6150 && ty >= -3500 && ty <= 3100;
            ASSERT_TRUE(inBox && (corner || onUR || onLL || onUL || onLR))
                << "from " << X << "," << Y << " to " << tx << "," << ty;
        }
    }
    s32 x = wx + 9000, y = wy - 9000;
    // The clamp works on map positions, so its result less the wagon's origin has to equal the
    // outline target found for the same offset.
    ClampToBrmWagonArea(&x, &y, 1);
    s32 tx, ty;
    GetBrmWagonOutlineTarget(9000, -9000, &tx, &ty);
    EXPECT_EQ(x - wx, tx);
    EXPECT_EQ(y - wy, ty);
}

TEST_F(WagonTest, SidesAndDeckLine) {
    // The first three points lie 1/256 px past 67 px to the right, 61 to the left and 31 above,
    // and get side 0, while the nearest side is still one of 45, 83, 173 and 211. The two answers
    // can also differ close by: (-5000, 0) gives 83 and 45, so one call cannot replace the other.
    struct Case {
        s32 X, Y;
        u8 side, nearest;
    };
    // clang-format off
    const Case cases[] = {
        {17153, 0, 0, 173},     {-15617, 0, 0, 45},    {0, -7937, 0, 173},
        {-5000, 0, 83, 45},     {7000, 2000, 211, 211}, {1000, 0, 173, 173},
        {0, 1000, 45, 45},      {-3000, -3400, 173, 83},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(GetBrmWagonSide(wx + c.X, wy + c.Y), c.side) << c.X << "," << c.Y;
        EXPECT_EQ(GetBrmWagonNearestSide(wx + c.X, wy + c.Y), c.nearest) << c.X << "," << c.Y;
    }
    s32 x = wx + 9000, y = wy;
    SnapToBrmWagonLine(&x, &y, 1);
    // The point 9000 to the right is brought in to X = 2560, and Y follows from the line Y = X/2 -
    // 768, here 512.
    EXPECT_EQ(x, wx + 2560);
    EXPECT_EQ(y, wy + 1280 - 768);
}

}  // namespace
