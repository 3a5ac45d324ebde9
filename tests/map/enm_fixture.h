#pragma once
// Field enemy tests: a floor-only room with the current room's record, the
// player's body at a chosen point (with a player collider), enemies created
// straight into the enemy pool, and one frame as the field mode runs it.
#include <vector>

#include "fld_fixture.h"
#include "map/map_enm.h"

struct EnemyTest : FieldTest {
    static constexpr u8 kRoom = 4;
    Collider& player = PlayerCollider();  // static: registered colliders link by 32-bit pointers
    static Collider& PlayerCollider();
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    MapFloorRoom& room() { return gMapFloorState.rooms[kRoom]; }
    void SetRoomType(u8 type, u8 enemiesLeft);
    // The player's body at (x, y) pixels on floor height `ground` (8.8).
    void PlacePlayer(s32 x, s32 y, s32 ground = 0);
    // An enemy of `kind` at (x, y) pixels, z 8.8 relative to its floor.
    MapEnmWork* Create(u8 kind, s32 x, s32 y, s32 z = 0, u8 angle = 0, MapEnmUpdateFn* update = nullptr);
    // One field frame: enemies, colliders, spawner.
    void Frame();
    void Frames(int n);
    std::vector<MapEnmWork*> Enemies();
    // Ends every enemy task and leaves an empty pool.
    void ClearEnemies();
};
