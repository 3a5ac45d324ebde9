// The game's test-harness commands, in their lookup order (handed to the
// platform in PortGame; the platform tries the mode names after them). A
// command whose condition fails lets the lookup go on to the later rows; a
// name that no row serves answers -1, so the mode names get their turn.
#include "harness_commands.h"

#include <cstring>

#include "btl/btl_harness.h"
#include "fade_mosaic.h"
#include "map/map_harness.h"
#include "menu/menu_harness.h"

namespace {

// A row's command: 1 done, 0 its condition not met or refused.
typedef int (*HarnessFunc)(const char* name, int arg);

int HudHp(const char*, int arg) { return BtlHarnessHudHp(arg); }
int ExpText(const char* name, int arg) { return BtlHarnessExpText(name, arg); }
int Mosaic(const char*, int) {
    MosaicStartIn(16, 15);
    return 1;
}
int StatusNew(const char*, int arg) { return MenuHarnessStatusNew(arg); }
int WorldFloors(const char*, int arg) { return MenuHarnessWorldFloors(arg); }
int LevelUp(const char*, int) { return BtlHarnessEnd(1); }
int BattleEnd(const char*, int) { return BtlHarnessEnd(0); }
// The field's commands (map_harness.cpp).
int Field(const char* name, int arg) { return MapHarnessCommand(name, arg); }

struct HarnessRow {
    const char* name;
    HarnessFunc run;
};

constexpr HarnessRow kHarnessRows[] = {
    {"hudhp", HudHp},
    {"textdigits", ExpText},
    {"textlevel", ExpText},
    {"statusnew", StatusNew},
    {"worldfloors", WorldFloors},
    {"progress", Field},
    {"roomgraph", Field},
    {"roomgoto", Field},
    {"room", Field},
    {"roomdorran", Field},
    {"castle", Field},
    {"roomtransition", Field},
    {"fieldfreeze", Field},
    {"doortutorial", Field},
    {"doorpose", Field},
    {"spotlight", Field},
    {"gmkcount", Field},
    {"crystalview", Field},
    {"doorselect", Field},
    {"crystal", Field},
    {"mosaic", Mosaic},
    {"battlewin", Field},
    {"levelup", LevelUp},
    {"battleend", BattleEnd},
    {"mapsave", Field},
    // Developer commands beyond the table's rows.
    {"fieldbattle", Field},
};

}  // namespace

int HarnessCommand(const char* name, int arg) {
    if (!name) return -1;
    for (const HarnessRow& row : kHarnessRows)
        if (row.run && strcmp(row.name, name) == 0 && row.run(name, arg) == 1) return 1;
    return -1;
}
