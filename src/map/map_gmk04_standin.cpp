// Stand-in for the save-point gimmick until the gimmicks land: the task
// keeps its placement and stays; it shows nothing and opens no menu. Weak;
// the owner deletes this file and its header.
#include "map/map_gmk04_standin.h"

#define WEAK __attribute__((weak))

struct MapGmkDef {
    u8 unused;
};

struct Gmk04StandinWork {
    GbaPtr<MapGmkPlacement> placement;
};

static void Gmk04Init(void* work, const void* arg) {
    static_cast<Gmk04StandinWork*>(work)->placement = static_cast<MapGmkPlacement*>(const_cast<void*>(arg));
}
static u8 Gmk04Update(void*, Task*) { return 1; }

WEAK extern const MapGmkDef gMapGmk04Def = {0};
WEAK extern const TaskDesc gTaskDescMapGmk04 = {"Task_MapGmk04", Gmk04Init, Gmk04Update, nullptr, nullptr,
                                                sizeof(Gmk04StandinWork)};
static const TaskDesc* sKeptGmkDesc;
WEAK const TaskDesc* PortMapKeepGmkDesc(const TaskDesc* desc) {
    sKeptGmkDesc = desc;
    return sKeptGmkDesc;
}
