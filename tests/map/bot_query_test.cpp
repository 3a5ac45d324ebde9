// What the automatic player is told of the game: the field, the room's cells
// and the floor, and "none" for records that do not exist.
#include <gtest/gtest.h>

#include <cstring>

#include "btl/btl_collider.h"
#include "card/map_card.h"
#include "fld_fixture.h"
#include "game_state.h"
#include "map/fld_player.h"
#include "map/map_enm.h"
#include "map/map_gmk.h"
#include "port_bot_query.h"

namespace {

struct BotQueryTest : FieldTest {
    // Two columns: a floor, then a 48 px drop down a back wall to the floor below.
    void MakeRimOverDrop() {
        MakeGrid(2, 8);
        for (s16 x = 0; x < 2; x++) {
            SetCell(x, 0, MAP_CELL_TYPE_FLOOR, 0, 0);
            SetCell(x, 1, MAP_CELL_TYPE_BACK_WALL_TOP, 0, 0x3000);
            SetCell(x, 2, MAP_CELL_TYPE_BACK_WALL_FACE, 0, 0x3000);
            SetCell(x, 3, MAP_CELL_TYPE_BACK_WALL_FACE, 0, 0x3000);
            SetCell(x, 4, MAP_CELL_TYPE_BACK_WALL_BASE, 0, 0x3000);
            for (s16 y = 5; y < 8; y++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 0x3000, 0x3000);
        }
    }
};

TEST_F(BotQueryTest, NoFieldMeansNone) {
    gFieldState = nullptr;
    PortBotField f;
    memset(&f, 0x55, sizeof f);
    BotField(&f);
    EXPECT_EQ(f.present, 0);
    EXPECT_EQ(f.enemyCount, 0);
    static PortBotGrid g;
    g.cols = g.rows = 9;
    BotGrid(&g);
    EXPECT_EQ(g.cols * g.rows, 0);
    PortBotStatus s;
    BotStatus(&s);
    EXPECT_EQ(s.hp, -1);
    static PortBotFloor floor;
    gGameState.floor = 99;  // no such floor: no graph
    testing::internal::CaptureStderr();
    BotFloor(&floor);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(floor.valid, 0);
    EXPECT_EQ(floor.links[0][0], 255);
    EXPECT_EQ(floor.eventDoorCount, 0);
}

// Floors and the rims along wall tops are walked on; wall faces and cells
// without a height are not.
TEST_F(BotQueryTest, CellsAreWalkableOnAFloorOrRimWithAHeight) {
    MakeGrid(6, 2);
    SetCell(0, 0, MAP_CELL_TYPE_FLOOR, -0x800, 0, MAP_CELL_FLAG_STAIRS);
    SetCell(1, 0, MAP_CELL_TYPE_FLOOR, 0x00100000, 0);
    SetCell(2, 0, MAP_CELL_TYPE_FLOOR, s32(0xFFF00000u), 0);
    SetCell(3, 0, MAP_CELL_TYPE_BACK_WALL_TOP, 0, 0);
    SetCell(4, 0, MAP_CELL_TYPE_FLOOR, 0, 0, MAP_CELL_FLAG_JUMP_PAD);
    SetCell(5, 0, MAP_CELL_TYPE_LEFT_WALL_FACE, 0x2000, 0x5000, MAP_CELL_FLAG_STAIRS);
    static PortBotGrid g;
    BotGrid(&g);
    ASSERT_EQ(g.cols, 6);
    ASSERT_EQ(g.rows, 2);
    const struct {
        int walkable, z, flags;
    } want[6] = {{1, -8, MAP_CELL_FLAG_STAIRS},  {0, 0, 0}, {0, 0, 0}, {1, 0, 0},
                 {1, 0, MAP_CELL_FLAG_JUMP_PAD}, {0, 0, 0}};
    for (int x = 0; x < 6; x++) {
        EXPECT_EQ(g.cells[x].walkable, want[x].walkable) << x;
        if (!want[x].walkable) {
            if (x == 5) {
                EXPECT_EQ(g.cells[x].flags, MAP_CELL_FLAG_STAIRS) << "a stair face keeps its flag";
            }
            continue;
        }
        EXPECT_EQ(g.cells[x].z, want[x].z) << x;
        EXPECT_EQ(g.cells[x].flags, want[x].flags) << x;
    }
}

// A back wall's base is the floor at the wall's foot (its lower height); a
// side wall's base and a base over no floor are not walked.
TEST_F(BotQueryTest, ABackWallsBaseIsFloorAtTheWallsFoot) {
    MakeGrid(3, 1);
    SetCell(0, 0, MAP_CELL_TYPE_BACK_WALL_BASE, -0x4000, 0x3000);
    SetCell(1, 0, MAP_CELL_TYPE_LEFT_WALL_BASE, -0x4000, 0x3000);
    SetCell(2, 0, MAP_CELL_TYPE_BACK_WALL_BASE, -0x4000, 0x00100000);
    static PortBotGrid g;
    BotGrid(&g);
    ASSERT_EQ(g.cols, 3);
    EXPECT_EQ(g.cells[0].walkable, 1);
    EXPECT_EQ(g.cells[0].z, 0x30);
    EXPECT_EQ(g.cells[1].walkable, 0);
    EXPECT_EQ(g.cells[2].walkable, 0);
}

// A body marks the cells whose standing point it covers: a floor's middle,
// and on a back wall's base the line along the wall's foot the walk keeps
// to, which a body just below the wall closes though the cell's middle is
// clear.
TEST_F(BotQueryTest, ABodyClosesTheWalkAlongAWallsFoot) {
    MakeGrid(3, 3);
    for (s16 x = 0; x < 3; x++) {
        SetCell(x, 0, MAP_CELL_TYPE_BACK_WALL_BASE, s32(0xFFF00000u), 0);
        for (s16 y = 1; y < 3; y++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 0, 0);
    }
    ColliderPoolsInit();
    static Collider body;
    body = Collider{};
    ColliderInit(&body, COLLIDER_TYPE_SOLID, 32, 32);
    ColliderSetPosition(&body, 16 << 8, 34 << 8, 0);  // 18 px below the wall's foot
    static PortBotGrid g;
    BotGrid(&g);
    ColliderUnregister(&body);
    ASSERT_EQ(g.cols, 3);
    const struct { int x, y, solid; } want[] = {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {1, 0, 0}, {2, 0, 0}};
    for (const auto& w : want)
        EXPECT_EQ((g.cells[w.y * 3 + w.x].flags & PORT_BOT_CELL_SOLID) != 0, w.solid != 0) << w.x << "," << w.y;
}

// A body marks the floors it covers whole apart from those whose middle
// alone it covers: the cell under its middle, not the cells beside it,
// whose far parts stay free to stand on.
TEST_F(BotQueryTest, ABodyMarksTheFloorItCoversWhole) {
    MakeGrid(3, 3);
    for (s16 x = 0; x < 3; x++)
        for (s16 y = 0; y < 3; y++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 0, 0);
    ColliderPoolsInit();
    static Collider body;
    body = Collider{};
    ColliderInit(&body, COLLIDER_TYPE_SOLID, 32, 32);
    ColliderSetPosition(&body, 48 << 8, 24 << 8, 0);  // the middle of cell (1, 1)
    static PortBotGrid g;
    BotGrid(&g);
    ColliderUnregister(&body);
    ASSERT_EQ(g.cols, 3);
    const struct {
        int x, y, solid, covered;
    } want[] = {{1, 1, 1, 1}, {0, 1, 1, 0}, {2, 1, 1, 0}, {1, 0, 1, 0}, {1, 2, 1, 0}, {0, 0, 0, 0}};
    for (const auto& w : want) {
        const int flags = g.cells[w.y * 3 + w.x].flags;
        EXPECT_EQ((flags & PORT_BOT_CELL_SOLID) != 0, w.solid != 0) << w.x << "," << w.y;
        EXPECT_EQ((flags & PORT_BOT_CELL_COVERED) != 0, w.covered != 0) << w.x << "," << w.y;
    }
}

// A body switched off stays a body while it is only out of view (paused);
// the body of a thing broken in the room (its placement marked so) is gone.
TEST_F(BotQueryTest, ABrokenThingsBodyIsNoBody) {
    MakeGrid(3, 3);
    for (s16 x = 0; x < 3; x++)
        for (s16 y = 0; y < 3; y++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 0, 0);
    const struct {
        const char* what;
        bool off, broken;
        int brokenX;  // the broken placement's x, pixels
        bool solid;
    } cases[] = {
        {"standing", false, false, 48, true},
        {"out of view", true, false, 48, true},
        {"broken", true, true, 48, false},
        {"another thing broken", true, true, 80, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gMapGmkPlacements = nullptr;
        ASSERT_TRUE(MapGmkBeginPlacements());
        const MapGmkDef& def = gWorldMapGmkDefs[0];
        const FldPos at = {(c.brokenX - def.offsetX) << 8, (24 - def.offsetY) << 8, -def.offsetZ << 8, 0};
        ASSERT_NE(MapGmkAddPlacement(&def, c.broken ? GMK_FLAG_DESTROYED : 0, &at), nullptr);
        ColliderPoolsInit();
        static Collider body;
        body = Collider{};
        ColliderInit(&body, COLLIDER_TYPE_SOLID, def.radius, def.height);
        ColliderSetPosition(&body, 48 << 8, 24 << 8, 0);  // the middle of cell (1, 1)
        ColliderSetDisabled(&body, c.off);
        static PortBotGrid g;
        BotGrid(&g);
        ColliderUnregister(&body);
        MapGmkFreePlacements();
        ASSERT_EQ(g.cols, 3);
        EXPECT_EQ((g.cells[1 * 3 + 1].flags & PORT_BOT_CELL_SOLID) != 0, c.solid);
    }
}

// A rim over a drop is marked (only part of it is floor) and its standing
// point lies where the player's probes find the floor above: on a back
// wall's top, its top six rows. A plain floor's point is its centre.
TEST_F(BotQueryTest, ARimsStandingPointIsOnItsFloorSide) {
    MakeRimOverDrop();
    static PortBotGrid g;
    BotGrid(&g);
    EXPECT_EQ(g.cells[0].flags & PORT_BOT_CELL_RIM, 0);
    EXPECT_EQ(g.cells[2].flags & PORT_BOT_CELL_RIM, PORT_BOT_CELL_RIM);
    EXPECT_EQ(g.cells[2].walkable, 1);
    int x = -1, y = -1;
    ASSERT_EQ(BotCellAim(0, 0, &x, &y), 1);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 8);
    ASSERT_EQ(BotCellAim(1, 1, &x, &y), 1);
    EXPECT_LE(y, 5) << "the floor above is under the probe 6 px up";
    FldPos p = {(32 + x) << 8, (16 + y) << 8, 0, 0};
    EXPECT_EQ(FldKeldanProbeGround(&p), 0) << "no fall from there";
    EXPECT_EQ(BotCellAim(1, 2, &x, &y), 0) << "a wall's face has nowhere to stand";
    EXPECT_EQ(BotCellAim(5, 0, &x, &y), 0) << "outside the room";
}

// A fall is told where the player's probes find only the floor below: on a
// back wall's rim from six pixels down (the band above stands on the floor
// behind it); not on a floor, on the floor below at its own height, or
// outside the room.
TEST_F(BotQueryTest, AFallIsToldWhereTheProbesFindOnlyTheFloorBelow) {
    MakeRimOverDrop();
    const struct {
        const char* name;
        int x, y, z, falls;
    } cases[] = {
        {"the floor", 16, 8, 0, 0},
        {"the rim's band", 16, 21, 0, 0},
        {"the rim past its band", 48, 22, 0, 1},
        {"the rim's last row", 16, 31, 0, 1},
        {"the floor below at its height", 16, 104, 48, 0},
        {"outside the room", 16, 200, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(BotFallsAt(c.x, c.y, c.z), c.falls) << c.name;
}

// A walk toward a rim's standing point strays a couple of pixels: the
// point keeps clear of the drop below and of a body that narrows the band
// above it, so that the strayed point still stands on the floor above.
TEST_F(BotQueryTest, ARimsStandingPointKeepsClearOfTheDropAndOfBodies) {
    struct Case {
        const char* name;
        int bodyY;  // the body's screen middle over cell (1, 0), or -1 none
    } cases[] = {
        {"the rim alone", -1},
        {"a body over the floor above narrows the band", 4},
    };
    constexpr int kRadius = 16, kReach = kRadius + 4;
    int plainY = -1;  // the point without the body
    for (const Case& c : cases) {
        MakeRimOverDrop();
        ColliderPoolsInit();
        static Collider body;
        body = Collider{};
        if (c.bodyY >= 0) {
            ColliderInit(&body, COLLIDER_TYPE_SOLID, kRadius, 32);
            ColliderSetPosition(&body, 48 << 8, (2 * c.bodyY) << 8, 0);
        }
        int x = -1, y = -1;
        const int found = BotCellAim(1, 1, &x, &y);
        if (c.bodyY >= 0) ColliderUnregister(&body);
        ASSERT_EQ(found, 1) << c.name;
        if (c.bodyY < 0) {
            plainY = y;
        } else {
            EXPECT_GT(y, plainY) << c.name << ": the body moves the point down, off it";
        }
        for (int stray = -2; stray <= 2; stray += 4) {
            const int px = 32 + x, sy = 16 + y + stray;
            FldPos p = {px << 8, sy << 8, 0, 0};
            EXPECT_EQ(FldKeldanProbeGround(&p), 0) << c.name << ": strayed " << stray << " px, no fall";
            if (c.bodyY < 0) continue;
            const int dx = px - 48, dy = 2 * (sy - c.bodyY);
            EXPECT_GE(dx * dx + dy * dy, kReach * kReach)
                << c.name << ": strayed " << stray << " px, clear of the body";
        }
    }
}

// A ledge one row deep in front of a 48 px block, a pit below it (cells as a
// generated room made them): the pit's edge meets the block's foot in the
// middle of the ledge, so each half of it joins only the floor on its side.
TEST_F(BotQueryTest, ARimIsReachedOnlyOverFloorThePlayerStandsOn) {
    static const char* const kTypes[] = {"0069898", "0006464", "0003500", "0038950", "3188991"};
    static const char* const kUpper[] = {"33^0000", "3330000", "3333333", "3333333", "3333333"};
    static const char* const kLower[] = {"3333333", "3333333", "333vv33", "33vvvv3", "vvvvvvv"};
    const auto height = [](char c) {
        return c == '^' ? s32(0xFFF00000u) : c == 'v' ? s32(0x00100000) : s32(c - '0') * 0x1000;
    };
    MakeGrid(7, 5);
    for (s16 y = 0; y < 5; y++)
        for (s16 x = 0; x < 7; x++) SetCell(x, y, u8(kTypes[y][x] - '0'), height(kUpper[y][x]), height(kLower[y][x]));
    const struct {
        const char* name;
        int fromX, toX;  // cells of the ledge's row
        int reached;
    } cases[] = {
        {"the ledge's right half from the floor beside it", 5, 4, 1},
        {"its left half from the floor beside it", 2, 3, 1},
        {"across the pit's edge at the block's foot", 4, 3, 0},
        {"back across it", 3, 4, 0},
    };
    for (const auto& c : cases) {
        int ax = 0, ay = 0;
        ASSERT_EQ(BotCellAim(c.fromX, 2, &ax, &ay), 1) << c.name;
        EXPECT_EQ(BotCellReached(c.fromX * 32 + ax, 32 + ay, 48, c.toX, 2), c.reached) << c.name;
    }
    EXPECT_EQ(BotCellReached(16, 40, 0, 0, 2), 1) << "not standing at that height: cannot tell";
}

// A field enemy's task for the query: its record with a kind and a def.
struct EnemyArg {
    FldPos pos;
    u16 kind;
    bool def;
};
void InitEnemy(void* work, const void* arg) {
    const EnemyArg* a = static_cast<const EnemyArg*>(arg);
    MapEnmWork* w = static_cast<MapEnmWork*>(work);
    memset(w, 0, sizeof *w);
    w->obj.fieldPosition = a->pos;
    w->obj.kind = a->kind;
    if (a->def) w->def = &gMapEnm00Def;
}
u8 Keep(void*, Task*) { return 1; }
const TaskDesc kEnemyDesc = {"test_enemy", InitEnemy, Keep, nullptr, nullptr, s32(sizeof(MapEnmWork))};
const TaskDesc kSmallDesc = {"test_small", nullptr, Keep, nullptr, nullptr, 8};

TEST_F(BotQueryTest, TheFieldAsThePlayerSeesIt) {
    MakeGrid(4, 4);
    gMapFloorState.room = 3;
    gMapFloorState.rooms[3].enemiesLeft = 2;
    gMapFloorState.rooms[3].przCardsLeft = 1;
    gMapFloorState.rooms[3].flags = FLOOR_ROOM_FLAG_VISITED;
    fieldState.actor.fieldPosition = {0x1234, 0x5600, -0x200, 0};
    fieldState.flags = FIELD_FLAG_ROOM_CREATE;
    roomState.flags = ROOM_FLAG_SAVE_MENU_OPEN;
    roomState.attackActive = 1;
    roomState.attackX = 40 << 8, roomState.attackY = 50 << 8, roomState.attackZ = -(2 << 8);
    gGameState.progression.tutorialFlags = 0x10;
    GetMapDoor(2)->flags = DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN;
    GetMapDoor(2)->cellX = 3, GetMapDoor(2)->cellY = 1, GetMapDoor(2)->room = 7;
    const EnemyArg living{{10 << 8, 20 << 8, -(1 << 8), 0}, 1, true};
    const EnemyArg asleep{{30 << 8, 20 << 8, 0, 0}, 2, true};
    const EnemyArg gone{{50 << 8, 20 << 8, 0, 0}, 1, false};
    for (const EnemyArg* a : {&living, &asleep, &gone}) ASSERT_TRUE(TaskCreate(&fieldState.tasks4, &kEnemyDesc, a));
    ASSERT_TRUE(TaskCreate(&fieldState.tasks4, &kSmallDesc, nullptr));

    PortBotField f;
    BotField(&f);
    EXPECT_EQ(f.present, 1);
    EXPECT_EQ(f.room, 3);
    EXPECT_EQ(f.x, 0x1234);
    EXPECT_EQ(f.y, 0x5600);
    EXPECT_EQ(f.z, -0x200);
    EXPECT_EQ(f.menuOpen, 1);
    EXPECT_EQ(f.saveMenuOpen, 1);
    EXPECT_EQ(f.savePointTaught, 1);
    EXPECT_EQ(f.attackActive, 1);
    EXPECT_EQ(f.attackX, 40);
    EXPECT_EQ(f.attackZ, -2);
    EXPECT_EQ(f.doors[2].flags, DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN);
    EXPECT_EQ(f.doors[2].cellX, 3);
    EXPECT_EQ(f.doors[2].room, 7);
    EXPECT_EQ(f.roomEnemiesLeft, 2);
    EXPECT_EQ(f.roomPrizesLeft, 1);
    EXPECT_EQ(f.roomFlags, FLOOR_ROOM_FLAG_VISITED);
    EXPECT_EQ(f.enemyTasks, 4);
    ASSERT_EQ(f.enemyCount, 1) << "only a living enemy of kind 1 in a full record";
    EXPECT_EQ(f.enemies[0].x, 10);
    EXPECT_EQ(f.enemies[0].z, -1);

    // Without the room record and in a hall: no save menu, no floor record.
    gMapRoomState = nullptr;
    gMapFloorState.room = MAP_ROOM_ENTRANCE_HALL;
    BotField(&f);
    EXPECT_EQ(f.saveMenuOpen, 0);
    EXPECT_EQ(f.roomFlags, -1);
    gMapRoomState = &roomState;
    PortBotStatus s;
    gGameState.hp = 42;
    BotStatus(&s);
    EXPECT_EQ(s.hp, 42);
    EXPECT_EQ(s.room, unsigned(MAP_ROOM_ENTRANCE_HALL));
}

// Each room's card value and the ordinary room cards held by value, which
// tell the player which doors its cards open; other kinds are not counted.
TEST_F(BotQueryTest, TheFloorTellsRoomValuesAndTheRoomCardsHeld) {
    gGameState.floor = 0;
    gMapFloorState.rooms[4].cardValue = 5;
    memset(gMapCardCounts, 0, sizeof gMapCardCounts);
    u16 room7 = 0xFFFF, room3 = 0xFFFF, other = 0xFFFF;
    for (u16 id = 0; id < MAP_CARD_DEF_COUNT; id++) {
        const MapCardAttributes& a = gMapCardDefs[id].attributes;
        if (a.kind < MAP_CARD_ROOM_KIND_COUNT && a.value == 7 && room7 == 0xFFFF) room7 = id;
        if (a.kind < MAP_CARD_ROOM_KIND_COUNT && a.value == 3 && room7 != 0xFFFF && room3 == 0xFFFF) room3 = id;
        if (a.kind >= MAP_CARD_ROOM_KIND_COUNT && a.value == 3 && other == 0xFFFF) other = id;
    }
    ASSERT_NE(room7, 0xFFFF);
    ASSERT_NE(room3, 0xFFFF);
    ASSERT_NE(other, 0xFFFF);
    gMapCardCounts[room7] = 2, gMapCardCounts[room3] = 1, gMapCardCounts[other] = 4;
    static PortBotFloor floor;
    BotFloor(&floor);
    ASSERT_EQ(floor.valid, 1);
    EXPECT_EQ(floor.roomValue[4], 5);
    EXPECT_EQ(floor.roomValue[5], 0);
    EXPECT_EQ(floor.roomCardsHeld[7], 2);
    EXPECT_EQ(floor.roomCardsHeld[3], 1) << "a key card of value 3 is no room card";
    EXPECT_EQ(floor.roomCardsHeld[0], 0);
    memset(gMapCardCounts, 0, sizeof gMapCardCounts);
}

}  // namespace
