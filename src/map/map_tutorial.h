#pragma once
// The field tutorial: in every generated room until the lesson is over, after
// the save-point lesson, a barrel drops from above for the player to break,
// then a weak enemy appears whose touch or strike starts tutorial battle 10.
#include <cstddef>

#include "anim.h"
#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "sprite.h"
#include "taskpool.h"

#define MAP_TUTORIAL_BATTLE 10
#define MAP_TUTORIAL_DROP_HEIGHT 40960  // 160 pixels above the floor
#define MAP_TUTORIAL_GRAVITY 56

typedef u8 MapTutorialState(void* work, Task* task);

struct MapTutorialWork {
    FldObj obj;
    Collider collider;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    u8 visible;
    u8 shadowVisible;
    u8 flip;
    GbaPtr<MapTutorialState> update;
    TaskPool tasks;   // 1: message windows
    TaskPool tasks2;  // 1: the shadow
};
static_assert(offsetof(MapTutorialWork, collider) == 52);
static_assert(offsetof(MapTutorialWork, anim) == 144);
static_assert(offsetof(MapTutorialWork, visible) == 180);
static_assert(offsetof(MapTutorialWork, update) == 184);
static_assert(sizeof(MapTutorialWork) == 228);

extern const TaskDesc gTaskDescMapTutorial;

MapTutorialState MapTutorialWaitStart, MapTutorialDropBarrel, MapTutorialBarrelFall, MapTutorialWaitBarrelHit,
    MapTutorialBarrelBreak, MapTutorialWaitPrizeCard, MapTutorialSpawnEnemy, MapTutorialEnemyAppear,
    MapTutorialWaitEnemyMessage, MapTutorialEnemyUpdate, MapTutorialEnemyHit;
void MapTutorialStartBattle();
