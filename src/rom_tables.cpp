// The list of tables looked for in the cartridge, and what the log says of them.
#include "rom_tables.h"

#include <cstdio>

#include "btl/btl_attack.h"
#include "btl/btl_form.h"
#include "btl/emy_common.h"
#include "card/card_def.h"
#include "card/enemy_card.h"
#include "card/mode_worldselect.h"
#include "evt/evt_data.h"
#include "msg/engine_calls.h"
#include "msg/msgwin.h"
#include "port/port.h"
#include "gba/memory.h"
#include "map/fld_player.h"
#include "menu/pipwick.h"
#include "map/map_grid.h"
#include "rom_table.h"
#include "sroll/sroll_mode.h"

u32 gRomTableAddr[ROM_TABLE_COUNT];
bool gRomTablesPending;
static char sSummary[512];

static const RomTableShape* const sShapes[ROM_TABLE_COUNT] = {
    &gCardDefTableShape,
    &gCardMessageTableShape,
    &gEventBackgroundTableShape,
    &gAttackTableShape,
    &gStaffRollLineTableShape,
    &gEnemyCardListTableShape,
    &gBtlFormTableShape,
    &gMapRoomDefTableShape,
    &gEmyDefTableShape,
    &gFldKeldanAnimTableShape,
    &gFldDorranAnimTableShape,
    &gEvtObjAnimTableShape,
    &gMsgFaceTableShape,
    &gWorldselectTableShape,
    &gPipwickEntryTableShape,
};

// A soft reset keeps what the first search found.
void RomTablesDeferSearch() {
    if (!sSummary[0]) gRomTablesPending = true;
}

void RomTablesForget() {
    gRomTablesPending = false;
    for (u32& addr : gRomTableAddr) addr = 0;
    sSummary[0] = 0;
}

// One table: found and accepted, or the reason the data layer's rows stay.
static u32 LocateOne(const RomTableShape& shape, RomTableFind found) {
    if (!found.addr) {
        PortLog("data: %s not found in the cartridge (%u candidates); using the data layer's rows", shape.name,
                found.candidates);
        return 0;
    }
    char why[128];
    if (!RomTableAccept(shape, found.addr, why, sizeof why) || (shape.load && !shape.load(found.addr, why, sizeof why))) {
        PortLog("data: %s at 0x%08X refused: %s; using the data layer's rows", shape.name, found.addr, why);
        return 0;
    }
    PortLog("data: %s at 0x%08X", shape.name, found.addr);
    return found.addr;
}

void RomTablesLocate() {
    gRomTablesPending = false;
    const RomView rom = {GBA_PTR(const u8, ROM_START), ROM_START, ROM_SIZE};
    RomTableFind found[ROM_TABLE_COUNT];
    RomTableSearchAll(sShapes, ROM_TABLE_COUNT, rom, found);
    u32 taken = 0;
    char placeholders[384] = "";
    size_t used = 0;
    for (u32 id = 0; id < ROM_TABLE_COUNT; id++) {
        gRomTableAddr[id] = LocateOne(*sShapes[id], found[id]);
        if (gRomTableAddr[id]) {
            taken++;
        } else if (used < sizeof placeholders) {
            int n = snprintf(placeholders + used, sizeof placeholders - used, "%s%s", used ? ", " : "",
                             sShapes[id]->name);
            if (n > 0) used += size_t(n);
        }
    }
    snprintf(sSummary, sizeof sSummary, "data: %u of %u tables from the dump; placeholders: %s", taken,
             u32(ROM_TABLE_COUNT), used ? placeholders : "none");
    PortLog("%s", sSummary);
}

const char* RomTablesSummary() { return sSummary; }

const RomTableShape& RomTableShapeOf(RomTableId id) { return *sShapes[id]; }
