// Field enemies: the spawner and the room's starting set, placement, the
// battle id, the cache across a battle, a menu screen and a room creation,
// and the shared animation frame changes.
#include <cstring>

#include "engine_math.h"
#include "enm_fixture.h"
#include "map/map_doors.h"
#include "random_draws.h"

namespace {

// Checks how field enemies come into a room, which battle they start and how they outlive a change
// of scene. A test sets the world and room type first and then calls MapEnmInitRoom, which places
// a room's fixed enemies and begins the spawner's wait. Scripted draws then decide whether an
// enemy appears, its kind and its battle. Limits are tried by patching the room type's shape bytes
// in the cartridge image. The cache tests take the scene down and start it again, then compare the
// enemies that return with those that left.
constexpr u32 kShape = MAP_ROOM_SHAPES_ADDR;

// A room type's shape bytes replaced for one test.
struct ShapePatch : RomPatch {
    // A shape takes 8 bytes and the patch covers bytes 1 to 4 of it; for type 20 it starts at 8 *
    // 20 + 1 = 161. The temporary vector lives until the RomPatch constructor has returned.
    ShapePatch(u8 type, u8 maxOnScreen, u8 min, u8 max)
        : RomPatch(kShape + 8u * type + 1, Bytes(maxOnScreen, min, max).data(), 4) {}
    // Static because it is called before the base is constructed. The second byte is written as 3
    // for every patch.
    static std::vector<u8> Bytes(u8 maxOnScreen, u8 min, u8 max) { return {maxOnScreen, 3, min, max}; }
};

using MapEnmSpawnerTest = EnemyTest;

TEST_F(MapEnmSpawnerTest, WaitsThenSpawnsOnDrawsOf8000To9999) {
    MapEnmInitRoom();
    {
        RandomDrawCounter draws;
        Frames(46);
        EXPECT_EQ(draws.Count(), 0u) << "the first 46 frames draw nothing";
    }
    // 7999 and 32767 (2767) fail; 18000 passes, then the kind's draw and the placement.
    {
        // Draws count modulo 10000. The two failing frames use one draw each and the third uses
        // both 18000 and 1, so three frames empty a script of four.
        RandomScript script({7999, 32767, 18000, 1});
        Frames(3);
        EXPECT_EQ(script.Left(), 0u);
    }
    ASSERT_EQ(MapEnmGetCount(), 1);
    EXPECT_EQ(MapEnmKindOf(Enemies()[0]->def), 0) << "a draw not divisible by 3 gives the walker";
    EXPECT_EQ(MapEnmGetSpawnTimer(), 30);
    Frames(30);
    EXPECT_EQ(MapEnmGetSpawnTimer(), 0);
    EXPECT_EQ(MapEnmGetCount(), 1) << "no draw while the 30 frames run";
}

struct KindCase {
    u8 roomType, world;
    u16 kindDraw;
    u8 kind;
};

// The room type goes before the world and the world before the draw: type 20 gives kind 5 even in
// world 2. The rows settled by type or world use draw 0, which is divisible by 3 and would
// otherwise give the flyer, kind 1.
TEST_F(MapEnmSpawnerTest, KindByRoomTypeWorldAndDraw) {
    const KindCase cases[] = {
        {20, 1, 0, 5}, {21, 1, 0, 6}, {1, 2, 0, 4}, {20, 2, 0, 5}, {1, 1, 3, 1}, {1, 1, 30000, 1}, {1, 1, 4, 0},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "room type " << int(c.roomType) << " world " << int(c.world));
        ClearEnemies();
        gMapFloorState.world = c.world;
        SetRoomType(c.roomType, 3);
        MapEnmInitRoom();
        Frames(46);
        // 8000 is the lowest draw that passes, so the spawn comes on the first frame after the
        // wait.
        RandomScript script({8000, c.kindDraw});
        Frame();
        ASSERT_EQ(MapEnmGetCount(), 1);
        EXPECT_EQ(MapEnmKindOf(Enemies()[0]->def), c.kind);
    }
}

TEST_F(MapEnmSpawnerTest, LimitsStopTheSpawner) {
    struct Case {
        const char* name;
        u8 enemiesLeft;
        u32 fieldFlags;
        int alive;  // created first
        bool spawns;
    } cases[] = {
        {"below both limits", 3, 0, 2, true},
        {"maxOnScreen 3 reached", 5, 0, 3, false},
        {"enemiesLeft 1 reached", 1, 0, 1, false},
        {"enemiesLeft 0", 0, 0, 0, false},
        {"room creation", 3, FIELD_FLAG_ROOM_CREATE, 0, false},
        {"no spawn", 3, FIELD_FLAG_NO_ENEMY_SPAWN, 0, false},
        {"frozen", 3, FIELD_FLAG_FREEZE_ENEMIES, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEnemies();
        SetRoomType(1, c.enemiesLeft);
        MapEnmInitRoom();
        // Created before the flags are set, and after MapEnmInitRoom has set up the room.
        for (int i = 0; i < c.alive; i++) Create(2, 40 + 60 * i, 40);
        fieldState.flags = c.fieldFlags;
        // Calls the spawner itself instead of running whole frames: a frame with the room creation
        // flag would move the enemies to the cache and spoil the count.
        for (int i = 0; i < 46; i++) MapEnmUpdateSpawner();
        RandomScript script({8000, 1, 0, 0, 0, 0});
        MapEnmUpdateSpawner();
        EXPECT_EQ(MapEnmGetCount(), c.alive + (c.spawns ? 1 : 0));
        // Cleared so that the next row is set up without this row's flag.
        fieldState.flags = 0;
    }
}

TEST_F(MapEnmSpawnerTest, TileBudgetDefersTheSpawn) {
    // Raises maxOnScreen to 8, so that three enemies are below the count limit and only the tiles
    // can stop the spawn.
    ShapePatch patch(1, 8, 1, 3);
    SetRoomType(1, 8);
    MapEnmInitRoom();
    Create(2, 40, 40);
    MapEnmWork* guard = Create(2, 100, 40);
    Create(4, 160, 40);
    // Two of kind 2 at 106 tiles and one of kind 4 at 34.
    ASSERT_EQ(MapEnmGetTileCount(), 246);
    for (int i = 0; i < 46; i++) MapEnmUpdateSpawner();
    {
        RandomScript script({8000, 0});  // a flyer: 17 tiles, 263 > 256
        MapEnmUpdateSpawner();
    }
    EXPECT_EQ(MapEnmGetCount(), 3);
    EXPECT_EQ(MapEnmGetSpawnTimer(), 0) << "deferred, not dropped: the next frame tries again";
    // Tasks are searched by the enemy they own. The break is needed: going on would read the next
    // link of a task just destroyed.
    for (Task* t = static_cast<Task*>(ListPoolFirst(&fieldState.tasks4.head)); t;
         t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->work.get() == guard) {
            TaskDestroy(&fieldState.tasks4, t);
            break;
        }
    RandomScript script({8000, 0});
    MapEnmUpdateSpawner();
    // Still three, but now two old ones and the flyer; the tile count of 157 tells this apart from
    // a spawn that failed again.
    EXPECT_EQ(MapEnmGetCount(), 3);
    EXPECT_EQ(MapEnmGetTileCount(), 246 - 106 + 17);
}

// ---- Starting sets ----

TEST_F(MapEnmSpawnerTest, SleepingRoomGetsEnemiesLeftSleepers) {
    // World 2 makes the sleepers kind 4, so it has to be set before MapEnmInitRoom places them.
    gMapFloorState.world = 2;
    SetRoomType(ROOM_TYPE_SLEEPING_ENEMIES, 2);
    MapEnmInitRoom();
    ASSERT_EQ(MapEnmGetCount(), 2) << "the third fixed spawn does nothing";
    for (MapEnmWork* w : Enemies()) {
        EXPECT_EQ(MapEnmKindOf(w->def), 4);
        EXPECT_EQ(w->flags & (MAP_ENM_FLAG_ASLEEP | MAP_ENM_FLAG_PERSISTENT),
                  MAP_ENM_FLAG_ASLEEP | MAP_ENM_FLAG_PERSISTENT);
        EXPECT_EQ(static_cast<MapEnmUpdateFn*>(w->update), MapEnm01Stand);
        // Facing the player.
        const FldPos& p = w->obj.fieldPosition;
        EXPECT_EQ(w->obj.angle, GetAngle(p.x, p.y, fieldState.actor.fieldPosition.x, fieldState.actor.fieldPosition.y));
    }
    EXPECT_EQ(ListPoolFirst(&gGameState.enemyCachePool), nullptr) << "the cache is left empty";
}

TEST_F(MapEnmSpawnerTest, SecondFixedSpawnOnTheSamePixelIsNotCreated) {
    // One free cell: both searches find it.
    for (s16 y = 0; y < 14; y++)
        for (s16 x = 0; x < 20; x++) MapCellAt(x, y)->flags |= MAP_CELL_FLAG_OCCUPIED;
    MapCellAt(7, 5)->flags = 0;
    SetRoomType(ROOM_TYPE_SLEEPING_ENEMIES, 3);
    // Up to three sleepers are allowed here, so the count of one comes from the shared position
    // and not from enemiesLeft.
    MapEnmInitRoom();
    ASSERT_EQ(MapEnmGetCount(), 1);
    // The middle of column 7: 7 * 32 + 16 = 240 pixels.
    EXPECT_EQ(Enemies()[0]->obj.fieldPosition.x, 7 * 8192 + 4096);
}

// The stair guard's expected place and facing for one wall type: 24 pixels into column 9 at a left
// wall base, 8 pixels into it at a right one.
struct GuardCase {
    u8 wallType;
    s32 x;
    u8 angle;
};

TEST_F(MapEnmSpawnerTest, GuardedChestRoomPlacesGuardsAboveTheChestAndAtTheStairs) {
    for (const GuardCase& c : {GuardCase{MAP_CELL_TYPE_LEFT_WALL_BASE, 9 * 8192 + 6144, 83},
                               GuardCase{MAP_CELL_TYPE_RIGHT_WALL_BASE, 9 * 8192 + 2048, 173}}) {
        SCOPED_TRACE(int(c.wallType));
        ClearEnemies();
        MapPlatform* p0 = GetMapPlatform(0);
        MapPlatform* p1 = GetMapPlatform(1);
        // The right bound is exclusive, so the platforms meet at column 8 without sharing it: the
        // chest in column 4 is on the first, the stairs in column 9 on the second.
        p0->left = 2, p0->right = 8, p0->z = 0;
        p1->left = 8, p1->right = 14, p1->z = 0;
        MapCellAt(4, 3)->flags = MAP_CELL_FLAG_CHEST;
        SetCell(9, 4, c.wallType, 0, 0, MAP_CELL_FLAG_STAIRS);
        SetRoomType(ROOM_TYPE_GUARDED_CHEST, 2);
        MapEnmInitRoom();
        std::vector<MapEnmWork*> e = Enemies();
        // The indexes below rely on creation order, the chest's guard first and the stairs' guard
        // second.
        ASSERT_EQ(e.size(), 2u);
        EXPECT_EQ(MapEnmKindOf(e[0]->def), 3);
        // The left edge of the chest's column, not its middle.
        EXPECT_EQ(e[0]->obj.fieldPosition.x, 4 * 8192);
        EXPECT_EQ(e[0]->obj.fieldPosition.z, -8192) << "32 pixels above its floor";
        EXPECT_EQ(e[0]->flags & MAP_ENM_FLAG_PERSISTENT, MAP_ENM_FLAG_PERSISTENT);
        EXPECT_EQ(MapEnmKindOf(e[1]->def), 2);
        EXPECT_EQ(e[1]->obj.fieldPosition.x, c.x);
        // Rows are 16 pixels high, so this is 64 + 24 = 88 pixels, one and a half rows below the
        // top of row 4.
        EXPECT_EQ(e[1]->obj.fieldPosition.y, 4 * 4096 + 6144);
        EXPECT_EQ(e[1]->obj.angle, c.angle);
    }
}

// ---- Battle id ----

struct BattleIdCase {
    const char* name;
    u8 roomType, world;
    bool dorran, struck;
    u8 min, max;
    u16 draw;
    u8 id;
};

// Ordinary rows follow base + min + draw % (max - min + 1). World 1 has base 40: 40 + 3 + 7 % 3 =
// 44. World 8 has base 100 in the first story and 134 in the second, so draw 5 gives 134 + 3 + 2 =
// 139. Room types 20 and 21 have ids of their own from 128 and 131: draw 32767 leaves 1 and gives
// 129.
TEST_F(MapEnmSpawnerTest, BattleIdTable) {
    const BattleIdCase cases[] = {
        {"white touched", 20, 1, false, false, 1, 3, 0, 128},
        {"white struck", 20, 1, false, true, 1, 3, 32767, 129},
        {"white struck, last", 20, 1, false, true, 1, 3, 2, 130},
        {"black touched", 21, 1, false, false, 1, 3, 0, 131},
        {"black struck", 21, 1, false, true, 1, 3, 5, 133},
        {"world 8, first story, lowest", 1, 8, false, false, 3, 5, 0, 103},
        {"world 8, first story, highest", 1, 8, false, true, 3, 5, 2, 105},
        {"world 8, second story, lowest", 1, 8, true, false, 3, 5, 3, 137},
        {"world 8, second story, highest", 1, 8, true, false, 3, 5, 5, 139},
        {"world 1, offset from the draw", 1, 1, false, false, 3, 5, 7, 44},
        {"world 9, base 0", 1, 9, false, true, 0, 0, 12345, 0},
    };
    for (const BattleIdCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShapePatch patch(c.roomType, 3, c.min, c.max);
        ClearEnemies();
        // Assigns the whole word, which also drops the battle and first strike flags left by the
        // row before.
        gGameState.flags = c.dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        gMapFloorState.world = c.world;
        SetRoomType(c.roomType, 3);
        roomState.flags = 0;
        MapEnmInitRoom();
        MapEnmWork* w = Create(0, 100, 100);
        // The strike is recorded on the enemy; MapEnmStartBattle passes it on to the game's first
        // strike flag.
        if (c.struck) w->flags |= MAP_ENM_FLAG_FIRST_STRIKE;
        {
            RandomScript script({c.draw});
            MapEnmStartBattle(w);
        }
        EXPECT_EQ(roomState.battleId, c.id);
        EXPECT_TRUE(roomState.flags & ROOM_FLAG_START_BATTLE);
        EXPECT_TRUE(fieldState.flags & FIELD_FLAG_FREEZE_ENEMIES);
        EXPECT_TRUE(w->flags & MAP_ENM_FLAG_REMOVED);
        EXPECT_TRUE(gGameState.flags & GAME_FLAG_MAP_ENEMY_BATTLE);
        EXPECT_EQ((gGameState.flags & GAME_FLAG_FIRST_STRIKE) != 0, c.struck);
        // GetRandomBattleId is compared for ordinary rooms only. It must pick the id without
        // touching the game flags, unlike MapEnmStartBattle.
        if (c.roomType < 20) {
            u32 flags = gGameState.flags;
            RandomScript script({c.draw});
            EXPECT_EQ(GetRandomBattleId(), c.id) << "the same draw, the same id";
            EXPECT_EQ(gGameState.flags, flags);
        }
        // MapEnmStartBattle froze the enemies; the next row must start without that.
        fieldState.flags = 0;
    }
}

// The test cartridge's room shapes: in every world of both stories a field
// enemy of any room type starts one of the world's ten ordinary battles,
// never an event battle (a room of world 12 once started the hundred foes).
TEST_F(MapEnmSpawnerTest, TheTestCartridgesFieldBattlesAreTheWorldsOwn) {
    for (bool dorran : {false, true}) {
        const u8* bases = dorran ? gDorranWorldBattleBase : gKeldanWorldBattleBase;
        gGameState.flags = dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        for (u8 world = 0; world <= 13; world++) {
            gMapFloorState.world = world;
            for (u8 type = 0; type < MAP_ROOM_SHAPE_COUNT; type++) {
                SCOPED_TRACE(testing::Message() << (dorran ? "second" : "first") << " story, world " << int(world)
                                                << ", room type " << int(type));
                SetRoomType(type, 3);
                // Needed before the range check: a refused shape gives id 0, which would pass
                // unnoticed in a world whose base is 0.
                ASSERT_TRUE(MapEnmRoomShapeValid());
                // Three draws in a row reach every id of a shape whose maximum is at most 2 above
                // its minimum.
                for (u16 draw : {0, 1, 2}) {
                    RandomScript script({draw});
                    const int id = GetRandomBattleId();
                    EXPECT_GE(id, bases[world]);
                    EXPECT_LE(id, bases[world] + 9);
                }
            }
        }
    }
}

// The sleeping room places its enemies within MapEnmInitRoom, so a refusal shows in the count at
// once, without waiting for the spawner. The last two rows sit on either side of the limit: with
// base 134, a maximum of 13 reaches 147 and is accepted, 14 reaches 148 and is refused.
TEST_F(MapEnmSpawnerTest, BadRoomShapesAreRefusedAndPlaceNoEnemies) {
    struct Case {
        const char* name;
        u8 maxOnScreen, min, max;
        bool dorran;
        bool valid;
    } cases[] = {
        {"maximum below minimum", 3, 5, 4, false, false},
        {"maxOnScreen above the pool", 9, 1, 3, false, false},
        {"second story world 8 reaching 148", 3, 1, 14, true, false},
        {"second story world 8 up to 147", 3, 1, 13, true, true},
    };
    gMapFloorState.world = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapePatch patch(ROOM_TYPE_SLEEPING_ENEMIES, c.maxOnScreen, c.min, c.max);
        ClearEnemies();
        gGameState.flags = c.dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        SetRoomType(ROOM_TYPE_SLEEPING_ENEMIES, 3);
        MapEnmInitRoom();
        EXPECT_EQ(MapEnmRoomShapeValid(), c.valid);
        EXPECT_EQ(MapEnmGetCount() > 0, c.valid);
        if (!c.valid) {
            EXPECT_EQ(GetRandomBattleId(), 0);
        }
    }
}

// ---- Cache ----

struct CacheTest : EnemyTest {
    // The scene's teardown as the field mode does it when leaving for a battle
    // or a screen, and the next scene's start.
    void LeaveAndReturn(u32 gameFlags) {
        gGameState.fieldResume = 1;
        ClearEnemies();
        TaskPoolInit(&fieldState.tasks4, 8);
        roomState.flags = 0;
        fieldState.flags = 0;
        gGameState.flags |= gameFlags;
        MapEnmInitRoom();
        gGameState.fieldResume = 0;
    }
    int Cached() {
        int n = 0;
        for (void* c = ListPoolFirst(&gGameState.enemyCachePool); c;
             c = ListPoolNext(&static_cast<MapEnmCache*>(c)->node))
            n++;
        return n;
    }
};

TEST_F(CacheTest, BattleKeepsOnlyPersistentEnemiesNotFought) {
    SetRoomType(ROOM_TYPE_SLEEPING_ENEMIES, 3);
    MapEnmInitRoom();
    MapEnmWork* plain = nullptr;
    {
        // Changes the room type just for this one creation, since an enemy made in the sleeping
        // room would be persistent.
        SetRoomType(1, 3);
        plain = Create(0, 60, 60);  // not persistent
        SetRoomType(ROOM_TYPE_SLEEPING_ENEMIES, 3);
    }
    ASSERT_NE(plain, nullptr);
    std::vector<MapEnmWork*> e = Enemies();
    ASSERT_EQ(e.size(), 4u);
    // A copy, taken because the enemy itself is gone after the return. Enemy 0 is fought, so enemy
    // 1 should come back first.
    const FldPos kept = e[1]->obj.fieldPosition;
    MapEnmStartBattle(e[0]);
    LeaveAndReturn(0);
    ASSERT_EQ(MapEnmGetCount(), 2) << "the other sleepers come back, the fought one and the plain walker do not";
    EXPECT_EQ(Enemies()[0]->obj.fieldPosition.x, kept.x);
    EXPECT_EQ(Enemies()[0]->obj.fieldPosition.y, kept.y);
    EXPECT_EQ(room().enemiesLeft, 2) << "one lower after a won battle";
    EXPECT_EQ(Cached(), 0);
    EXPECT_FALSE(gGameState.flags & GAME_FLAG_MAP_ENEMY_BATTLE);

    // The list is fetched again because the earlier pointers belong to the scene that was taken
    // down. Of the two left, one is fought and one returns.
    MapEnmStartBattle(Enemies()[0]);
    LeaveAndReturn(GAME_FLAG_BATTLE_NOT_WON);
    EXPECT_EQ(MapEnmGetCount(), 1);
    EXPECT_EQ(room().enemiesLeft, 2) << "a battle not won leaves the count";
}

TEST_F(CacheTest, MenuKeepsEveryLivingEnemyUpToThree) {
    MapEnmInitRoom();
    // Walkers and flyers in turn, none of them persistent: leaving without a battle keeps these
    // too, and the fourth is lost to the limit of three.
    for (int i = 0; i < 4; i++) Create(u8(i % 2), 40 + 40 * i, 60);
    MapEnmWork* vanishing = Create(0, 250, 60);
    vanishing->flags |= MAP_ENM_FLAG_REMOVED;
    LeaveAndReturn(0);
    EXPECT_EQ(MapEnmGetCount(), 3);
    EXPECT_EQ(room().enemiesLeft, 3) << "only a battle lowers the count";
    // The vanishing enemy at 250 must neither return nor use up one of the three places.
    for (MapEnmWork* w : Enemies()) EXPECT_NE(w->obj.fieldPosition.x, 250 * 256);
}

TEST_F(CacheTest, RoomCreationSavesAndACancelRestores) {
    MapEnmInitRoom();
    MapEnmWork* a = Create(0, 60, 60, 0, 45, MapEnm00Wander);
    a->obj.speed = 100;
    Create(5, 120, 60);
    // The frame that sees this flag moves both enemies into the cache and ends them; the flag is
    // cleared again before they are restored.
    fieldState.flags |= FIELD_FLAG_ROOM_CREATE;
    Frame();
    EXPECT_EQ(MapEnmGetCount(), 0);
    EXPECT_EQ(Cached(), 2);
    fieldState.flags = 0;
    MapEnmRestoreFromCache();
    EXPECT_EQ(Cached(), 0);
    std::vector<MapEnmWork*> e = Enemies();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(static_cast<MapEnmUpdateFn*>(e[0]->update), MapEnm00Wander) << "a walker resumes its state";
    EXPECT_EQ(e[0]->obj.angle, 45);
    EXPECT_EQ(e[0]->obj.speed, 100);
    // Still the starting column although the walker had a speed: it was saved before taking a
    // step.
    EXPECT_EQ(e[0]->obj.fieldPosition.x, 60 * 256);
    // Unlike the walker, kind 5 starts over with its appearance.
    EXPECT_EQ(static_cast<MapEnmUpdateFn*>(e[1]->update), MapEnm05Appear);
}

// ---- Shared frame changes ----

TEST_F(MapEnmSpawnerTest, EightEnemiesWhoseFramesEndTogetherAdvanceOneAFrame) {
    MapEnmInitRoom();
    // Eight of one kind created together, in two rows of four, so their animation frames run out
    // at the same moment.
    for (int i = 0; i < 8; i++) Create(2, 30 + 70 * (i % 4), 30 + 60 * (i / 4));
    std::vector<MapEnmWork*> e = Enemies();
    ASSERT_EQ(e.size(), 8u);
    std::vector<u16> frames(8, 0);
    int changedTotal = 0;
    for (int f = 0; f < 40; f++) {
        Frame();
        int changed = 0;
        for (int i = 0; i < 8; i++) {
            if (e[i]->anim.frame != frames[i]) changed++;
            frames[i] = e[i]->anim.frame;
        }
        // Enemies take turns: without that, all eight would change on one frame and then none for
        // a while.
        EXPECT_LE(changed, 1) << "frame " << f;
        changedTotal += changed;
    }
    EXPECT_GE(changedTotal, 8) << "every one moves on in turn";
}

}  // namespace
