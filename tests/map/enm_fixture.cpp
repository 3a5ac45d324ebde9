/*
 * Builds a floor-only room and runs enemy tasks in it against one player collider. SetUp makes the
 * grid, room record and player; Create puts enemies into fieldState.tasks4, which Frame updates
 * and Enemies reads back. The collider is static and outlives each test, so SetUp clears it and
 * TearDown unregisters it.
 */
#include "enm_fixture.h"

#include <cstring>

#include "engine_reset.h"
#include "synthetic_cart.h"

Collider& EnemyTest::PlayerCollider() {
    static Collider collider;
    return collider;
}

void EnemyTest::SetUpTestSuite() { MapTest::SetUpTestSuite(); }

void EnemyTest::SetUp() {
    FieldTest::SetUp();
    ResetDisplayEngineForTest();
    ColliderPoolsInit();
    MakeGrid(20, 14);
    for (s16 y = 0; y < 14; y++)
        for (s16 x = 0; x < 20; x++) SetCell(x, y, MAP_CELL_TYPE_FLOOR, 0, 0);
    memset(MapGetDoor(0), 0, sizeof(MapDoor) * MAP_DOOR_COUNT);
    roomState.topRow = 1;
    roomState.bottomRow = 13;
    gMapFloorState.room = kRoom;
    SetRoomType(1, 3);
    player = Collider{};
    ColliderInit(&player, COLLIDER_TYPE_PLAYER, 8, 24);
    // The middle of the grid: 20 columns of 32 pixels by 14 rows of 16 make 640 by 224.
    PlacePlayer(320, 112);
}

void EnemyTest::TearDown() {
    TaskPoolDestroy(&fieldState.tasks4);
    ColliderUnregister(&player);
    FieldTest::TearDown();
}

void EnemyTest::SetRoomType(u8 type, u8 enemiesLeft) {
    roomState.roomType = type;
    room().roomType = type;
    room().enemiesLeft = enemiesLeft;
}

void EnemyTest::PlacePlayer(s32 x, s32 y, s32 ground) {
    FldPos& p = fieldState.actor.fieldPosition;
    // Pixels become 8.8 fixed point, so 320 is stored as 81920; ground is 8.8 already.
    p.x = x * 256;
    p.y = y * 256;
    p.z = p.ground = ground;
    ColliderSetPosition(&player, p.x, p.y, p.z);
}

MapEnmWork* EnemyTest::Create(u8 kind, s32 x, s32 y, s32 z, u8 angle, MapEnmUpdateFn* update) {
    MapEnmArgs args{gMapEnmDefs[kind], update, {x * 256, y * 256, z, 0}, angle, 0};
    Task* t = TaskCreate(&fieldState.tasks4, gMapEnmDefs[kind]->desc, &args);
    return t ? static_cast<MapEnmWork*>(t->work.get()) : nullptr;
}

void EnemyTest::Frame() {
    TaskPoolUpdate(&fieldState.tasks4);
    ColliderUpdateAll();
    MapEnmUpdateSpawner();
}

void EnemyTest::Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
}

std::vector<MapEnmWork*> EnemyTest::Enemies() {
    // The tasks own these works, so the pointers go stale once their tasks end.
    std::vector<MapEnmWork*> out;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&fieldState.tasks4.head)); t;
         t = static_cast<Task*>(ListPoolNext(&t->node)))
        out.push_back(static_cast<MapEnmWork*>(t->work.get()));
    return out;
}

void EnemyTest::ClearEnemies() {
    TaskPoolDestroy(&fieldState.tasks4);
    // Set up again after the destroy so that Create can be called next.
    TaskPoolInit(&fieldState.tasks4, MAP_ENM_POOL_SIZE);
}
