#pragma once
// The battle launcher: any battle from one list of entries, with the stage,
// floor and hit points chosen; and the reset and test spawn that the game
// state and the battle mode call.
#include "gba/types.h"
#include "taskpool.h"

struct ChkBtlWork {
    s8 cursor;  // row 0-3: enemy, stage, floor, hp
    s8 bg;      // stage, 0-12
    s16 enemy;  // entry, 0-208
    s8 floor;
    s16 hp;
};
extern ChkBtlWork* gChkBtlWork;

enum ChkBtlKind : s32 {
    CHKBTL_KIND_FORMATION = 0,
    CHKBTL_KIND_TEST_SPAWN = 1,
    CHKBTL_KIND_BOSS = 2,
};

struct ChkBtlEntry {
    u8 world;
    s32 kind;  // ChkBtlKind
    s32 battleId;
    const TaskDesc* taskDesc;  // the enemy of a test spawn
    const char* name;          // full-width; null: labelled by kind and id
};

struct ChkBtlWorld {
    u8 world;
    const char* name;  // full-width; null: labelled by its index
};

#define CHKBTL_ENTRY_COUNT 209
#define CHKBTL_WORLD_COUNT 13
#define CHKBTL_BOSS_FIRST 177
#define CHKBTL_BOSS_LAST 205
#define CHKBTL_HP_MIN 1
#define CHKBTL_HP_MAX 560
#define CHKBTL_FLOOR_MAX 12
#define CHKBTL_FLOOR_MAX_DORRAN 11
#define CHKBTL_ENEMY_TEST_BATTLE 185


// Data layer: the launcher's entries and stage worlds.
extern const ChkBtlEntry gChkBtlEntries[CHKBTL_ENTRY_COUNT];
extern const ChkBtlWorld gChkBtlWorlds[CHKBTL_WORLD_COUNT];

void ChkBtlReset();
void ChkBtlSpawnEnemy();

// The versus arena that the reset sets (owned by the link battle).
extern u16 gVsBattleHalfWidth;
extern u16 gVsBattleMinY;
extern u16 gVsBattleMaxY;

// The battle's actor pool (task pool 0 of the battle work), or null outside
// a battle.
TaskPool* ChkBtlActorPool();
