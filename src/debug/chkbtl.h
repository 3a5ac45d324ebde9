#pragma once
// The battle launcher: any battle from one list of entries, with the stage,
// floor and hit points chosen (btl/btl_test_spawn.h keeps the choice and
// spawns its test enemy); and the reset that the game state calls.
#include "btl/btl_test_spawn.h"
#include "gba/types.h"

struct ChkBtlWorld {
    u8 world;
    const char* name;  // full-width; null: labelled by its index
};

#define CHKBTL_WORLD_COUNT 13
#define CHKBTL_BOSS_FIRST 177
#define CHKBTL_BOSS_LAST 205
#define CHKBTL_HP_MIN 1
#define CHKBTL_HP_MAX 560
#define CHKBTL_FLOOR_MAX 12
#define CHKBTL_FLOOR_MAX_DORRAN 11

// Data layer: the launcher's stage worlds.
extern const ChkBtlWorld gChkBtlWorlds[CHKBTL_WORLD_COUNT];

void ChkBtlReset();
