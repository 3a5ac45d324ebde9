#pragma once
// The battle launcher's choice (its enemy entry, stage, floor and hit points)
// and the test enemy a launched battle spawns from it.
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

#define CHKBTL_ENTRY_COUNT 209
#define CHKBTL_ENEMY_TEST_BATTLE 185

// Data layer: the launcher's entries.
extern const ChkBtlEntry gChkBtlEntries[CHKBTL_ENTRY_COUNT];

// Creates the chosen entry's test enemy in the battle's actor pool (entries
// of the test battle only).
void ChkBtlSpawnEnemy();
