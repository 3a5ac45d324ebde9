#pragma once
// What the game state, the cards and the save record call of the runtime
// core (clock, switches, language, random numbers, heap) and of the battle.
#include "gba/types.h"
#include "heap.h"
#include "main.h"
#include "port/reledge.h"
#include "random.h"

// Developer switches of gDebugFlags used here.
#include "debug_flags.h"
#define DEBUG_FLAG_DORRAN_START DEBUG_FLAG_DORRAN
#define DEBUG_FLAG_CLEAR_ON_RESET DEBUG_FLAG_DEBUG_MENU

// Field: ResetMapFloors, InitStartFloor (map/map_floor.h).

// Battle core.
// The running battle's count of level-ups not yet chosen (pendingLevelUps of
// gBtlWork), or null outside a battle.
u8* BtlPendingLevelUps();

// Optional gameplay modes' per-save record: PortReledgeSaved/Loaded (port/reledge.h).

#define LANGUAGE_ENGLISH 0
#define LANGUAGE_COUNT 5
