#pragma once
// The map-card inspect screen: the map cards held, one cell per kind under
// tabs by colour; single cards can be thrown away while more than 20 remain.
#include <cstddef>

#include "gba/types.h"
#include "menu/card_grid.h"
#include "mode.h"

#define MAP_INSPECT_ENTRIES 27
#define MAP_INSPECT_EMPTY_TYPE 27
#define MAP_INSPECT_KEEP_CARDS 20  // cards that cannot be thrown away
#define MAP_INSPECT_GOLD_CATEGORY 3

struct MapCardInventoryEntry {
    u16 cardType;   // the kind; MAP_INSPECT_EMPTY_TYPE marks an empty entry
    u16 cardIndex;  // map-card id of value 0
    u16 category;   // 0-3
    s16 countsByValue[10];
    u16 spare;
};
static_assert(sizeof(MapCardInventoryEntry) == 28);

struct MapInspectInventory {
    MapCardInventoryEntry* entries;  // MAP_INSPECT_ENTRIES
    s16 categoryStart[4];
    s16 categoryEntryCount[4];
    s16 categoryCardCount[4];
    s16 cardTotal;  // categories 0-2
};

enum MapInspectState : u8 {
    MAP_INSPECT_STATE_BARS_IN,
    MAP_INSPECT_STATE_TITLE_IN,
    MAP_INSPECT_STATE_MENU,
    MAP_INSPECT_STATE_TITLE_OUT,
    MAP_INSPECT_STATE_BARS_OUT,
    MAP_INSPECT_STATE_EXIT,
};

enum MapInspectMenuState : u8 {
    MAP_INSPECT_MENU_STATE_GRID,
    MAP_INSPECT_MENU_STATE_TAB,
    MAP_INSPECT_MENU_STATE_VALUE,
    MAP_INSPECT_MENU_STATE_CONFIRM,
    MAP_INSPECT_MENU_STATE_NOTICE,
};

extern const u16 sMapCardCategoryTypes[4];
extern const CardGridTabRing sMapCardCategoryDefs;
extern const u8 sMapCardCategoryDisplayIndex[CARD_GRID_TABS];

void MapInspectBuildInventory(MapInspectInventory* inv);
u8 MapCardEntryIsEmpty(const MapCardInventoryEntry* entry);
u8 MapInspectCanDelete(const MapInspectInventory* inv);
// Throws one card of `value` of entry `index` away; 1 when one went.
u8 MapInspectDeleteCard(MapInspectInventory* inv, s32 index, s32 value);
// Drops an emptied entry; the entries after it move up.
void MapInspectRemoveEntry(MapInspectInventory* inv, s32 index);

extern const Mode gModeMapinspect;
MapInspectState GetMapInspectState();
MapInspectMenuState GetMapInspectMenuState();
const CardGrid* GetMapInspectGrid();
const MapInspectInventory* GetMapInspectInventory();
s16 GetMapInspectConfirmCursor();
s32 GetMapInspectScrollMarkerY();
