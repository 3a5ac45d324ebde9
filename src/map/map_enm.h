#pragma once
// Field enemies: the seven kinds' definitions, the work block every enemy
// task starts with, the room's starting set and the spawner, contact and
// strikes that start a battle, the battle id, and the cache that carries
// enemies over a battle, a menu screen or a cancelled room creation.
#include <cstddef>

#include "anim.h"
#include "btl/btl_collider.h"
#include "btl/btl_space.h"  // AnimDef
#include "game_state.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "sprite.h"
#include "taskpool.h"

#define MAP_ENM_KIND_COUNT 7
#define MAP_ENM_TILE_BUDGET 256  // sprite tiles of all live enemies
#define MAP_ENM_POOL_SIZE 8      // gFieldState->tasks4
#define MAP_ENM_CACHE_COUNT 3
#define MAP_ENM_FIRST_BOSS_BATTLE 148  // boss and humanoid ids from here on
#define MAP_ENM_START_WAIT 46
#define MAP_ENM_SPAWN_WAIT 30

enum MapEnmDefFlag : u16 {
    MAP_ENM_DEF_FLAG_NO_SHADOW = 1,
    MAP_ENM_DEF_FLAG_AIRBORNE = 2,
    MAP_ENM_DEF_FLAG_SPAWN_ANYWHERE = 4,
    MAP_ENM_DEF_FLAG_GUARD = 8,
};

enum MapEnmFlag : u16 {
    MAP_ENM_FLAG_HFLIP = 1,
    MAP_ENM_FLAG_PERSISTENT = 2,  // kept when a battle starts
    MAP_ENM_FLAG_REMOVED = 4,     // vanished or fought: never kept
    MAP_ENM_FLAG_AGGRESSIVE = 8,
    MAP_ENM_FLAG_SLOW = 16,
    MAP_ENM_FLAG_ASLEEP = 32,
    MAP_ENM_FLAG_FIRST_STRIKE = 64,
    MAP_ENM_FLAG_WHITE_SPECIAL = 256,
    MAP_ENM_FLAG_BLACK_SPECIAL = 512,
};

enum MapEnmPlace : u8 {
    MAP_ENM_PLACE_ROOM = 0,
    MAP_ENM_PLACE_STAIRS = 2,
    MAP_ENM_PLACE_CHEST = 3,
};

enum MapEnmRoomType : u8 {
    ROOM_TYPE_AGGRESSIVE_ENEMIES = 4,
    ROOM_TYPE_SLOW_ENEMIES = 18,
    ROOM_TYPE_WHITE_SPECIAL = 20,
    ROOM_TYPE_BLACK_SPECIAL = 21,
};

struct MapEnmWork;
typedef void MapEnmUpdateFn(MapEnmWork* w);

// One kind (program data). animDef holds a back and a front def per index.
struct MapEnmDef {
    const AnimDef (*animDef)[2];
    u32 palette;  // cartridge address, 32 bytes
    u16 tileCount;
    u16 height, radius;
    const TaskDesc* desc;
    u16 flags;     // MapEnmDefFlag
    u8 animCount;  // indices of animDef
};

extern const MapEnmDef* const gMapEnmDefs[MAP_ENM_KIND_COUNT];
extern const MapEnmDef gMapEnm00Def, gMapEnm01Def, gMapEnm02Def, gMapEnm03Def, gMapEnm04Def, gMapEnm05Def, gMapEnm06Def;
extern const u8 gKeldanWorldBattleBase[14];
extern const u8 gDorranWorldBattleBase[14];

struct MapEnmArgs {
    const MapEnmDef* def;
    MapEnmUpdateFn* update;  // resume here, or null for a new enemy
    FldPos pos;
    u8 angle;
    s32 speed;
};

struct MapEnmWork {
    GbaPtr<const MapEnmDef> def;
    u16 flags;  // MapEnmFlag
    FldObj obj;
    Collider collider;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;  // null until the first animation frame
    s16 radius, height;
    GbaPtr<MapEnmUpdateFn> update;  // the behaviour; null ends the task
    u16 timer;
    s32 targetX, targetY, targetZ;
    s16 colliderDelay;
    TaskPool tasks;  // shadow and hit effects
};
static_assert(offsetof(MapEnmWork, obj) == 8);
static_assert(offsetof(MapEnmWork, collider) == 60);
static_assert(offsetof(MapEnmWork, anim) == 152);
static_assert(offsetof(MapEnmWork, update) == 192);
static_assert(offsetof(MapEnmWork, targetX) == 200);
static_assert(offsetof(MapEnmWork, tasks) == 216);
static_assert(sizeof(MapEnmWork) == 236);

// Kinds 1 and 4.
struct MapEnm01Work {
    MapEnmWork base;
    u8 wasOnScreen;
};
static_assert(sizeof(MapEnm01Work) == 240);

// Kind 3.
struct MapEnm03Work {
    MapEnmWork base;
    FldPos home;
};
static_assert(sizeof(MapEnm03Work) == 252);

// Field modes.
void MapEnmInitRoom();
void MapEnmUpdateSpawner();
void MapEnmRestoreFromCache();

// Placement.
void MapEnmPlaceInView(MapEnmArgs* args);
void MapEnmPlaceInViewAbove(MapEnmArgs* args);
s32 MapEnmPlaceInRoom(MapEnmArgs* args);
u8 MapEnmPlaceAtStairs(MapEnmArgs* args);
u8 MapEnmPlaceAboveGmk01(MapEnmArgs* args);
void MapEnmSetupArgs(MapEnmArgs* args, const MapEnmDef* def);
void MapEnmSpawnFixed(MapEnmArgs* args, u8 kind, u8 place);
void MapEnmSpawnRoomSet();

// The task frame every kind uses.
void MapEnmInit(MapEnmWork* w, const MapEnmArgs* args);
void MapEnmApplyRoomFlags(MapEnmWork* w);
void MapEnmSetAnim(MapEnmWork* w, u8 index, u16 flags);
void MapEnmUpdateAnim(MapEnmWork* w);
void MapEnmDraw(MapEnmWork* w);
void MapEnmDestroy(MapEnmWork* w);
void MapEnmSaveToCache(MapEnmWork* w);
// One frame of an enemy task: the room-creation save, the struck freeze
// (`hit` is the kind's Hit behaviour; null: the kind ignores the freeze),
// the behaviour and the collider's position. 0 ends the task.
u8 MapEnmRunTask(MapEnmWork* w, MapEnmUpdateFn* hit);
// The animation has played once (or there is none to play).
u8 MapEnmAnimDone(const MapEnmWork* w);

// Battle start.
void MapEnmCheckContact(MapEnmWork* w);
s32 MapEnmCheckAttacked(MapEnmWork* w);
void MapEnmStartBattle(MapEnmWork* w);
u8 GetRandomBattleId();

// Scene counters (developer trace, tests).
u8 MapEnmGetCount();
u16 MapEnmGetTileCount();
u8 MapEnmGetSpawnTimer();
// The kind of a def, 255 for none.
u8 MapEnmKindOf(const MapEnmDef* def);
// Whether the current room type's shape bytes may place enemies.
u8 MapEnmRoomShapeValid();

// Behaviours.
MapEnmUpdateFn MapEnm00Appear, MapEnm00Idle, MapEnm00Wander, MapEnm00Chase, MapEnm00Pursue, MapEnm00Stand, MapEnm00Hit,
    MapEnm00Vanish;
MapEnmUpdateFn MapEnm01Idle, MapEnm01Fly, MapEnm01Stand, MapEnm01Hit;
MapEnmUpdateFn MapEnm02Idle;
MapEnmUpdateFn MapEnm03Guard, MapEnm03Charge, MapEnm03Return;
MapEnmUpdateFn MapEnm05Appear, MapEnm05Idle, MapEnm05Hit, MapEnm05Vanish;
void MapEnm00Move(MapEnmWork* w, s32 accel, s32 maxSpeed);
s32 MapEnm00SpotPlayer(MapEnmWork* w);
void MapEnm00CheckBlocked(MapEnmWork* w, s32 x, s32 y);
s32 MapEnm00CheckOffscreen(MapEnmWork* w);
void MapEnm01UpdateHover(MapEnmWork* w, s32 moving);
void MapEnm01PickTarget(MapEnmWork* w, s32 atPlayer);
s32 MapEnm03MoveToTarget(MapEnmWork* w);
s32 MapEnm03IsPlayerNearHome(MapEnmWork* w, s32 limit);
void MapEnm01CheckOffscreen(MapEnmWork* w);

extern const TaskDesc gTaskDescMapEnm00, gTaskDescMapEnm01, gTaskDescMapEnm02, gTaskDescMapEnm03, gTaskDescMapEnm04,
    gTaskDescMapEnm05, gTaskDescMapEnm06;
