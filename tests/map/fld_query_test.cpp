// Position queries of the field on hand-made cells.
#include <cstring>

#include "fld_fixture.h"
#include "port/bot.h"
#include "random.h"

namespace {

constexpr s32 kUpper = -4096;  // one row above the main floor
constexpr s32 kLower = 0;

struct GroundCase {
    u8 type;
    u8 maskBit;
    bool refAbove;  // reference height below the cell's top (upperZ < z)
    s32 expected;
};

TEST_F(FieldTest, SurfaceHeightByTypeMaskAndReference) {
    MakeGrid(4, 4);
    const GroundCase cases[] = {
        // A reference below the top: wall bases follow the mask, others give the top.
        {MAP_CELL_TYPE_LEFT_WALL_BASE, 1, true, kUpper},
        {MAP_CELL_TYPE_LEFT_WALL_BASE, 0, true, kLower},
        {MAP_CELL_TYPE_RIGHT_WALL_BASE, 1, true, kUpper},
        {MAP_CELL_TYPE_RIGHT_WALL_BASE, 0, true, kLower},
        {MAP_CELL_TYPE_LEFT_WALL_TOP, 1, true, kUpper},
        {MAP_CELL_TYPE_FLOOR, 0, true, kUpper},
        // A reference at or above the top: wall tops follow the mask (set: lower).
        {MAP_CELL_TYPE_LEFT_WALL_TOP, 1, false, kLower},
        {MAP_CELL_TYPE_LEFT_WALL_TOP, 0, false, kUpper},
        {MAP_CELL_TYPE_RIGHT_WALL_TOP, 1, false, kLower},
        {MAP_CELL_TYPE_RIGHT_WALL_TOP, 0, false, kUpper},
        {MAP_CELL_TYPE_LEFT_WALL_BASE, 1, false, kLower},
        {MAP_CELL_TYPE_FLOOR, 0, false, kLower},
    };
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " bit " << int(c.maskBit) << " above "
                                        << c.refAbove);
        SetCell(1, 1, c.type, kUpper, kLower);
        s32 x, y;
        ASSERT_TRUE(PointWithMask(1, 1, c.maskBit, &x, &y));
        EXPECT_EQ(FieldGroundAt(x, y, c.refAbove ? 0 : kUpper), c.expected);
    }
    // Outside the room: 0, also for the floor query.
    EXPECT_EQ(FieldGroundAt(-1 * 8192 * 3, 100, 0), 0);
    EXPECT_EQ(FieldFloorAt(4 * 8192 + 5, 0, 0), 0);
}

TEST_F(FieldTest, FloorAtFollowsTheBaseMaskTheOtherWay) {
    MakeGrid(4, 4);
    SetCell(1, 1, MAP_CELL_TYPE_RIGHT_WALL_BASE, kUpper, kLower);
    s32 x, y;
    ASSERT_TRUE(PointWithMask(1, 1, 1, &x, &y));
    EXPECT_EQ(FieldFloorAt(x, y, 0), kLower);
    ASSERT_TRUE(PointWithMask(1, 1, 0, &x, &y));
    EXPECT_EQ(FieldFloorAt(x, y, 0), kUpper);
    SetCell(1, 1, MAP_CELL_TYPE_LEFT_WALL_TOP, kUpper, 1234);
    EXPECT_EQ(FieldFloorAt(x, y, 0), 1234);
}

TEST_F(FieldTest, BlockingAndRevertingAMove) {
    MakeGrid(4, 4);
    for (s16 y = 0; y < 4; y++)
        for (s16 x = 0; x < 4; x++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 0, 0);
    // Outside every cell: blocked.
    FldPos out{-8192 * 2, 4096, 0, 0};
    EXPECT_EQ(IsFldPosBlocked(&out), 1);
    // A solid wall with nothing below is blocked; with a floor under the top, free.
    SetCell(2, 1, MAP_CELL_TYPE_BACK_WALL_TOP, -8192, MAP_Z_NONE_BELOW);
    FldPos wall{2 * 8192 + 4096, 4096 + 2048, 0, 0};
    EXPECT_EQ(IsFldPosBlocked(&wall), 1);
    SetCell(2, 1, MAP_CELL_TYPE_BACK_WALL_TOP, 0, 0);
    EXPECT_EQ(IsFldPosBlocked(&wall), 0);

    // A step up onto a higher cell whose row, seen from the new height, is a wall.
    SetCell(2, 2, MAP_CELL_TYPE_FLOOR, kUpper, 0);
    SetCell(2, 1, MAP_CELL_TYPE_BACK_WALL_TOP, -8192, MAP_Z_NONE_BELOW);
    FldPos p{1 * 8192 + 4096, 2 * 4096 + 2048, 0, 0};
    s32 oldX = p.x, oldY = p.y;
    p.x += 8192;
    EXPECT_EQ(FldPosRevertIfBlocked(&p, oldX, oldY), 1);
    EXPECT_EQ(p.x, oldX);
    EXPECT_EQ(p.y, oldY);
    EXPECT_EQ(p.ground, 0);  // the old ground is back
    // The same step with free space above is taken and the ground follows.
    SetCell(2, 1, MAP_CELL_TYPE_FLOOR, kUpper, 0);
    p.x += 8192;
    EXPECT_EQ(FldPosRevertIfBlocked(&p, oldX, oldY), 0);
    EXPECT_EQ(p.x, oldX + 8192);
    EXPECT_EQ(p.ground, kUpper);
    // Blocked at the current ground: refused before the ground is looked at.
    p = FldPos{oldX, oldY, 0, 0};
    SetCell(2, 2, MAP_CELL_TYPE_BACK_WALL_TOP, -8192, MAP_Z_NONE_BELOW);
    p.x += 8192;
    EXPECT_EQ(FldPosRevertIfBlocked(&p, oldX, oldY), 1);
    EXPECT_EQ(p.ground, 0);
}

TEST_F(FieldTest, ClimbDirectionAndLedgeAngleByType) {
    MakeGrid(4, 4);
    const struct {
        u8 type, climb;
        s32 ledge;
    } cases[] = {
        {0, 0, 128}, {1, 0, 0}, {2, 0, 0},   {3, 2, 211}, {4, 2, 211},  {5, 1, 45},
        {6, 1, 45},  {7, 0, 0}, {8, 2, 211}, {9, 1, 45},  {10, 0, 128},
    };
    FldPos p{8192 + 100, 4096 + 100, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        SetCell(1, 1, c.type, 0, 0, MAP_CELL_FLAG_STAIRS);
        EXPECT_EQ(GetFldPosClimbDir(&p), c.climb);
        EXPECT_EQ(GetLedgeAngleAt(p.x, p.y, 0), c.ledge);
        SetCell(1, 1, c.type, 0, 0, 0);
        EXPECT_EQ(GetFldPosClimbDir(&p), 0);
    }
    EXPECT_EQ(GetLedgeAngleAt(-100000, 0, 0), 128);
}

struct DoorCase {
    const char* name;
    u16 flags;
    bool tutorialDone;
    s32 z;  // the player's height, ground 0
    bool fixedRoom;
    u8 found;
};

TEST_F(FieldTest, OpenDoorUnderThePlayer) {
    MakeGrid(6, 6);
    memset(MapGetDoor(0), 0, sizeof(MapDoor) * MAP_DOOR_COUNT);
    const DoorCase cases[] = {
        {"open", DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN, true, 0, false, 1},
        {"closed", DOOR_FLAG_PRESENT, true, 0, false, 0},
        {"open but sealed", DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN | DOOR_FLAG_SEALED, true, 0, false, 0},
        {"before the room-creation tutorial", DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN, false, 0, false, 0},
        {"jumping", DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN, true, -2048, false, 0},
        {"fixed room", DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN, true, 0, true, 0},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        MapDoor* d = MapGetDoor(2);
        *d = MapDoor{c.flags, 3, 4, MAP_DOOR_SIDE_DOWN_RIGHT, 7};
        gGameState.progression.tutorialFlags = c.tutorialDone ? TUTORIAL_FLAG_ROOM_CREATE : 0;
        roomState.flags = c.fixedRoom ? u32(ROOM_FLAG_FIXED_ROOM) : 0u;
        roomState.doorRoom = roomState.doorSide = 0;
        // Cell (3, 4) at the player's screen point (y + z).
        FldPos p{3 * 8192 + 100, 4 * 4096 + 100 - c.z, c.z, 0};
        EXPECT_EQ(MapFindOpenDoor(&p), c.found);
        EXPECT_EQ(roomState.doorRoom, c.found ? 7 : 0);
        EXPECT_EQ(roomState.doorSide, c.found ? 2 : 0);
    }
    // The target door: only the door that doorRoom/doorSide name.
    roomState.flags = 0;
    gGameState.progression.tutorialFlags = TUTORIAL_FLAG_ROOM_CREATE;
    *MapGetDoor(2) = MapDoor{DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN, 3, 4, 2, 7};
    FldPos p{3 * 8192 + 100, 4 * 4096 + 100, 0, 0};
    roomState.doorRoom = 7, roomState.doorSide = 2;
    EXPECT_EQ(IsAtTargetDoor(&p), 1);
    roomState.doorRoom = 8;
    EXPECT_EQ(IsAtTargetDoor(&p), 0);
    EXPECT_EQ(roomState.doorRoom, 8);  // nothing stored
    // The first door ever opened ends the room-creation tutorial by being
    // walked through, so the target door counts before that tutorial's flag.
    roomState.doorRoom = 7;
    gGameState.progression.tutorialFlags = 0;
    EXPECT_EQ(IsAtTargetDoor(&p), 1);
    EXPECT_EQ(MapFindOpenDoor(&p), 0) << "other open doors wait for the tutorial";
    gGameState.progression.tutorialFlags = TUTORIAL_FLAG_ROOM_CREATE;
    // In a fixed room the world-entry flag decides.
    roomState.flags = ROOM_FLAG_FIXED_ROOM;
    EXPECT_EQ(IsAtTargetDoor(&p), 0);
    roomState.flags |= ROOM_FLAG_ENTER_WORLD;
    EXPECT_EQ(IsAtTargetDoor(&p), 1);
}

TEST_F(FieldTest, WalkOutMode) {
    const struct {
        const char* name;
        bool flag;
        u8 world;
        s8 floor;
        bool dorran;
        u8 mode, worldAfter;
    } cases[] = {
        {"no walk-out", false, 3, 5, false, 0, 3},           {"into the world", true, 3, 5, false, 2, 3},
        {"to world select", true, 0, 5, false, 1, 0},        {"floor 12", true, 0, 12, false, 2, 12},
        {"floor 12, second story", true, 0, 12, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        roomState.flags = c.flag ? u32(ROOM_FLAG_WALK_OUT) : 0u;
        gMapFloorState.world = c.world;
        gGameState.floor = c.floor;
        gGameState.flags = c.dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        gGameState.floors[12].world = 0;
        EXPECT_EQ(GetMapWalkOutMode(), c.mode);
        EXPECT_EQ(gMapFloorState.world, c.worldAfter);
        EXPECT_EQ(gGameState.floors[12].world, c.worldAfter == 12 && c.world == 0 ? 12 : 0);
    }
    roomState.flags = ROOM_FLAG_WALK_OUT | ROOM_FLAG_BG1_FROZEN;
    EndMapWalkOut();
    EXPECT_EQ(roomState.flags, u32(ROOM_FLAG_BG1_FROZEN));
}

TEST_F(FieldTest, FreeFloorSearch) {
    MakeGrid(5, 8);
    for (s16 y = 0; y < 8; y++)
        for (s16 x = 0; x < 5; x++) SetCell(x, y, MAP_CELL_TYPE_BACK_WALL_TOP, 0, 0);
    roomState.topRow = 2;
    roomState.bottomRow = 6;
    fieldState.actor.fieldPosition = FldPos{1111, 2222, -300, -400};
    FldPos pos{};
    s32 y = 0;
    // No free cell, and cells on the bottom row, on a jump pad or reserved do not count.
    SetCell(3, 6, MAP_CELL_TYPE_FLOOR, 0, 0);
    SetCell(1, 3, MAP_CELL_TYPE_FLOOR, 0, 0, MAP_CELL_FLAG_JUMP_PAD);
    SetCell(2, 3, MAP_CELL_TYPE_FLOOR, 0, 0, MAP_CELL_FLAG_GMK_RESERVED);
    SetCell(4, 3, MAP_CELL_TYPE_FLOOR, 0, 0, MAP_CELL_FLAG_OCCUPIED);
    EXPECT_EQ(MapPickFreeFloorPos(&pos, &y), 0);
    EXPECT_EQ(pos.x, 1111);
    EXPECT_EQ(y, 2222 - 400);
    // One free cell between the bounds: its centre, whatever the draws.
    SetCell(0, 5, MAP_CELL_TYPE_FLOOR, 0, 0);
    for (u32 seed : {1u, 2u, 77u}) {
        SeedRandom(seed);
        EXPECT_EQ(MapPickFreeFloorPos(&pos, &y), 1);
        EXPECT_EQ(pos.x, 4096);
        EXPECT_EQ(y, 5 * 4096 + 2048);
    }
    // Placing lifts the object onto the surface found there.
    SetCell(0, 5, MAP_CELL_TYPE_FLOOR, kUpper, kUpper);
    FldPosPlaceOnFreeFloor(&pos);
    EXPECT_EQ(pos.z, kUpper);
    EXPECT_EQ(pos.ground, kUpper);
    EXPECT_EQ(pos.y, 5 * 4096 + 2048 - kUpper);
    // No span (no rows between the bounds): the player's position.
    roomState.bottomRow = 2;
    EXPECT_EQ(MapPickFreeFloorPos(&pos, &y), 0);
    EXPECT_EQ(pos.x, 1111);
}

TEST_F(FieldTest, FreeFloorInViewAvoidsThePlayer) {
    MakeGrid(10, 12);
    for (s16 y = 0; y < 12; y++)
        for (s16 x = 0; x < 10; x++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 0, 0);
    roomState.topRow = 0;
    roomState.bottomRow = 12;
    fieldState.x = fieldState.y = 0;  // base cell (1, 2)
    // Cells near the player are passed over; the cell taken lies in the view's block.
    fieldState.actor.fieldPosition = FldPos{3 * 8192 + 4096, 5 * 4096 + 2048, 0, 0};
    FldPos pos{};
    s32 y = 0;
    for (u32 seed = 1; seed < 6; seed++) {
        SeedRandom(seed);
        u8 found = MapPickFreeFloorPosInView(&pos, &y);
        ASSERT_EQ(found, 1);
        s32 col = pos.x / 8192, row = y / 4096;
        EXPECT_GE(col, 1);
        EXPECT_LE(col, 6);
        EXPECT_GE(row, 2);
        EXPECT_LE(row, 9);
        const FldPos& pl = fieldState.actor.fieldPosition;
        bool near = pl.x > col * 8192 - 0x3000 && pl.x < col * 8192 + 0x5000 && pl.y > row * 4096 - 0x1800 &&
                    pl.y < row * 4096 + 0x2800;
        EXPECT_FALSE(near);
    }
    // Nothing free in view: the room-wide search answers, reported as 0.
    for (s16 y2 = 0; y2 < 12; y2++)
        for (s16 x = 0; x < 10; x++) SetCell(x, y2, MAP_CELL_TYPE_BACK_WALL_TOP, 0, 0);
    SetCell(9, 0, MAP_CELL_TYPE_FLOOR, 0, 0);
    EXPECT_EQ(MapPickFreeFloorPosInView(&pos, &y), 0);
    EXPECT_EQ(pos.x, 9 * 8192 + 4096);
}

TEST_F(FieldTest, AttackBoxEdges) {
    SetMapAttackBox(0x10000, 0x20000, -0x1000);
    const s16 r = 4, h = 16;
    const s32 rr = r * 256, hh = h * 256;
    const struct {
        const char* name;
        s32 dx, dy, z, ground;
        u8 hit;
    } cases[] = {
        {"centre", 0, 0, -0x1000, 0, 1},
        {"right edge", 0x1400 + rr, 0, -0x1000, 0, 1},
        {"past the right edge", 0x1400 + rr + 1, 0, -0x1000, 0, 0},
        {"left edge", -(0x1400 + rr), 0, -0x1000, 0, 1},
        {"past the far edge", 0, -(0x1400 + rr + 1), -0x1000, 0, 0},
        {"32 px above", 0, 0, -0x1000 - 0x2000, 0, 1},
        {"higher still", 0, 0, -0x1000 - 0x2001, 0, 0},
        {"8 px below plus the height", 0, 0, -0x1000 + 0x800 + hh, 0x10000, 1},
        {"lower still", 0, 0, -0x1000 + 0x800 + hh + 1, 0x10000, 0},
        {"ground above the attack", 0, 0, -0x1000, -0x1001, 0},
        {"ground at the attack", 0, 0, -0x1000, -0x1000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FldPos p{0x10000 + c.dx, 0x20000 + c.dy, c.z, c.ground};
        EXPECT_EQ(IsHitByMapAttack(&p, r, h), c.hit);
    }
    // Every tested object is reported to the automatic player.
    EXPECT_GT(PortBotGetRecords()->strikeCount[0], 0);
    FldPos p{0x10000, 0x20000, -0x1000, 0};
    roomState.flags |= ROOM_FLAG_ATTACK_HIT;
    EXPECT_EQ(IsHitByMapAttack(&p, r, h), 0);
    roomState.flags = 0;
    roomState.attackActive = 0;
    EXPECT_EQ(IsHitByMapAttack(&p, r, h), 0);
}

TEST_F(FieldTest, PlaceAtCellStandsOnTheSurface) {
    MakeGrid(4, 4);
    SetCell(2, 1, MAP_CELL_TYPE_FLOOR, -8192, -8192);
    FldPos p{};
    FldPosPlaceAtCell(&p, 2, 1, 1, 1);
    EXPECT_EQ(p.x, 2 * 8192 + 4096);
    EXPECT_EQ(p.z, -8192);
    EXPECT_EQ(p.ground, -8192);
    EXPECT_EQ(p.y, 4096 + 2048 + 8192);
    // Height above ground in rows of 16.
    FldPos q{0, 0, -0x1000 * 2 - 256, 0};
    EXPECT_EQ(FldPosHeightExceeds(&q, 2), 1);
    q.z = -0x1000 * 2;
    EXPECT_EQ(FldPosHeightExceeds(&q, 2), 0);
}

}  // namespace
