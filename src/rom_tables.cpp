// The list of tables looked for in the cartridge, and what the log says of them.
#include "rom_tables.h"

#include <cstdio>
#include <cstring>

#include "btl/btl_attack.h"
#include "btl/btl_form.h"
#include "btl/emy_common.h"
#include "card/card_def.h"
#include "card/enemy_card.h"
#include "menu/mode_worldselect.h"
#include "evt/evt_data.h"
#include "msg/engine_calls.h"
#include "msg/msgwin.h"
#include "port/port.h"
#include "gba/memory.h"
#include "map/fld_player.h"
#include "menu/pipwick.h"
#include "map/map_gmk.h"
#include "map/map_grid.h"
#include "rom_table.h"
#include "rom_texts.h"
#include "sroll/sroll_mode.h"

// Zero in an entry means the data layer's rows are in use for that table. RomTablesLocate fills
// the whole array in one run, so read it through RomTableAddr, which first runs a search that is
// still pending.
u32 gRomTableAddr[ROM_TABLE_COUNT];
// Set by RomTablesDeferSearch, cleared by RomTablesLocate and RomTablesForget.
bool gRomTablesPending;
// Also the mark that a search has run: an empty first byte means none has since start-up or since
// RomTablesForget.
static char sSummary[1024];

// clang-format off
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
    &gEventSequenceTableShape,
    &gEventBgEffectTableShape,
    &gMapGmkKindTableShape,
    &gRomTextShapes[ROM_TEXT_LINK_FAILURE],
    &gRomTextShapes[ROM_TEXT_LINK_INVITATION],
    &gRomTextShapes[ROM_TEXT_LINK_WAITING],
    &gRomTextShapes[ROM_TEXT_LINK_READY],
    &gRomTextShapes[ROM_TEXT_LINK_SENDING_DECK],
    &gRomTextShapes[ROM_TEXT_TRADE_IN_QUESTION],
    &gRomTextShapes[ROM_TEXT_TRADE_IN_REFUSAL],
    &gRomTextShapes[ROM_TEXT_DELETE_CARD_QUESTION],
    &gRomTextShapes[ROM_TEXT_DELETE_CARD_REFUSAL],
    &gRomTextShapes[ROM_TEXT_YES],
    &gRomTextShapes[ROM_TEXT_NO],
};
// clang-format on
static_assert(ROM_TABLE_COUNT - ROM_TABLE_TEXT_FIRST == ROM_TEXT_COUNT);

// A soft reset keeps what the first search found.
void RomTablesDeferSearch() {
    // RomTablesLocate leaves a summary even when it finds nothing, so a second call after a
    // finished search changes nothing.
    if (!sSummary[0]) gRomTablesPending = true;
}

// Emptying the summary matters as much as zeroing the addresses: with text left in it,
// RomTablesDeferSearch would not ask for a search of the new cartridge. Texts already loaded are
// not touched, but CartridgeText ignores them while their address here is 0.
void RomTablesForget() {
    gRomTablesPending = false;
    for (u32& addr : gRomTableAddr) addr = 0;
    sSummary[0] = 0;
}

// One table: found and accepted, or the reason the data layer's rows stay.
static u32 LocateOne(const RomTableShape& shape, RomTableFind found) {
    // The address is 0 both when no place has the shape and when several do; the logged candidate
    // count tells the two apart.
    if (!found.addr) {
        PortLog("data: %s not found in the cartridge (%u candidates); using the data layer's rows", shape.name,
                found.candidates);
        return 0;
    }
    char why[128];
    // The order counts: load reads the records through their pointers, so it runs only after
    // RomTableAccept has passed them. Whichever of the two refuses has put its reason in `why`.
    if (!RomTableAccept(shape, found.addr, why, sizeof why) ||
        (shape.load && !shape.load(found.addr, why, sizeof why))) {
        PortLog("data: %s at 0x%08X refused: %s; using the data layer's rows", shape.name, found.addr, why);
        return 0;
    }
    PortLog("data: %s at 0x%08X", shape.name, found.addr);
    return found.addr;
}

namespace {

// The search's result as kept beside the dump, for the dump of that digest
// searched for these shapes.
struct RomTableCache {
    // Seven characters and the closing zero fill the eight bytes, which ReadCache compares in
    // full. The struct is stored as raw bytes, so a change of its layout needs a new kCacheMagic.
    char magic[8];
    u64 dump, shapes;
    RomTableFind found[ROM_TABLE_COUNT];
};
constexpr char kCacheMagic[8] = "VLTBL01";

// Multiplying after the exclusive-or makes the result depend on the order of the values, not just
// on which ones occur. Overflow wraps, as unsigned arithmetic does.
u64 Mix(u64 h, u64 v) { return (h ^ v) * 0x100000001B3ull; }

// A digest of the whole dump: four independent lanes, then mixed.
u64 DumpDigest(const RomView& rom) {
    u64 lane[4] = {0xCBF29CE484222325ull, 1, 2, 3};
    const u32 words = rom.size / 8;
    u32 i = 0;
    // Word i + k goes to lane k. With 10 words the loop runs for i = 0 and i = 4, and words 8 and
    // 9 are left to the last loop.
    for (; i + 4 <= words; i += 4)
        for (u32 k = 0; k < 4; k++) {
            u64 v;
            memcpy(&v, rom.bytes + 8 * (i + k), 8);
            lane[k] = Mix(lane[k], v);
        }
    // The size is mixed in as well, so dumps of different length start the tail from different
    // values.
    u64 h = Mix(Mix(Mix(Mix(lane[0], lane[1]), lane[2]), lane[3]), rom.size);
    for (; i < words; i++) {
        u64 v;
        memcpy(&v, rom.bytes + 8 * i, 8);
        h = Mix(h, v);
    }
    return h;
}

// What the shapes look for: a changed shape makes an old result foreign.
u64 ShapesDigest() {
    u64 h = 0xCBF29CE484222325ull;
    for (const RomTableShape* s : sShapes) {
        // Name, stride, count, anchors, and the offset and size of each pointer field go in, in
        // the order of sShapes. Reordering that list therefore changes the digest too, which it
        // must, since the kept results are stored by position.
        for (const char* c = s->name; *c; c++) h = Mix(h, u8(*c));
        h = Mix(Mix(h, s->stride), s->count);
        for (u32 a = 0; a < s->anchorCount; a++)
            h = Mix(Mix(Mix(h, s->anchors[a].offset), s->anchors[a].mask), s->anchors[a].value);
        for (u32 p = 0; p < s->pointerCount; p++) h = Mix(Mix(h, s->pointers[p].offset), s->pointers[p].size);
    }
    return h;
}

// The kept result when it is this dump's and every table it names still lies there.
bool ReadCache(const RomView& rom, u64 dump, RomTableFind* found) {
    RomTableCache c;
    if (!PortRomTableCacheRead(&c, sizeof c)) return false;
    // The magic is compared first, then the dump's digest, then the shapes', which is worked out
    // only when the first two agree.
    if (memcmp(c.magic, kCacheMagic, sizeof c.magic) != 0 || c.dump != dump || c.shapes != ShapesDigest()) {
        PortLog("data: the kept search result is not this dump's; searching again");
        return false;
    }
    for (u32 id = 0; id < ROM_TABLE_COUNT; id++) {
        const RomTableFind f = c.found[id];
        // An address must come with exactly one candidate and still have the shape there. An
        // address of 0 with one candidate contradicts itself and is refused. A table kept as not
        // found, with 0 or 2 candidates say, is taken without a new search, on the strength of the
        // two digests.
        if ((f.addr && (f.candidates != 1 || !RomTableHoldsAt(*sShapes[id], rom, f.addr))) ||
            (!f.addr && f.candidates == 1)) {
            PortLog("data: the kept search result does not match the dump; searching again");
            return false;
        }
        // A later entry may still fail, leaving `found` partly filled; the caller then has the
        // search fill it anew.
        found[id] = f;
    }
    return true;
}

}  // namespace

void RomTablesLocate() {
    // Cleared before the work starts: a call of RomTableAddr made while tables are being loaded
    // would otherwise start the whole search again from inside itself.
    gRomTablesPending = false;
    const RomView rom = {GBA_PTR(const u8, ROM_START), ROM_START, ROM_SIZE};
    RomTableFind found[ROM_TABLE_COUNT];
    const u64 dump = DumpDigest(rom);
    if (ReadCache(rom, dump, found)) {
        PortLog("data: the search result kept beside the dump is used");
    } else {
        RomTableSearchAll(sShapes, ROM_TABLE_COUNT, rom, found);
        RomTableCache c;
        memset(&c, 0, sizeof c);
        memcpy(c.magic, kCacheMagic, sizeof c.magic);
        c.dump = dump;
        c.shapes = ShapesDigest();
        // What is kept is the bare search result, before any table is accepted or refused.
        // LocateOne therefore runs on a kept result just as on a fresh one, and the load functions
        // fill their data either way.
        memcpy(c.found, found, sizeof found);
        PortRomTableCacheWrite(&c, sizeof c);
    }
    // The texts are many small records: the summary counts those missing.
    u32 taken = 0, textsMissing = 0;
    char placeholders[768] = "";
    size_t used = 0;
    for (u32 id = 0; id < ROM_TABLE_COUNT; id++) {
        gRomTableAddr[id] = LocateOne(*sShapes[id], found[id]);
        if (gRomTableAddr[id]) {
            taken++;
        } else if (id >= ROM_TABLE_TEXT_FIRST) {
            textsMissing++;
        } else if (used < sizeof placeholders) {
            // snprintf returns the length the text would have had, so `used` can pass the buffer's
            // size when a name is cut off. The check before each call then skips further names and
            // keeps the remaining size from wrapping below zero.
            int n = snprintf(placeholders + used, sizeof placeholders - used, "%s%s", used ? ", " : "",
                             sShapes[id]->name);
            if (n > 0) used += size_t(n);
        }
    }
    // Missing texts share one entry at the end, such as "3 of 11 texts", while the 18 other tables
    // are listed by name.
    if (textsMissing && used < sizeof placeholders) {
        int n = snprintf(placeholders + used, sizeof placeholders - used, "%s%u of %u texts", used ? ", " : "",
                         textsMissing, u32(ROM_TEXT_COUNT));
        if (n > 0) used += size_t(n);
    }
    snprintf(sSummary, sizeof sSummary, "data: %u of %u tables from the dump; placeholders: %s", taken,
             u32(ROM_TABLE_COUNT), used ? placeholders : "none");
    PortLog("%s", sSummary);
}

// Empty before the first search and after RomTablesForget. The pointer is to the static buffer, so
// its text changes with the next search.
const char* RomTablesSummary() { return sSummary; }

// The id is not checked; it must be below ROM_TABLE_COUNT.
const RomTableShape& RomTableShapeOf(RomTableId id) { return *sShapes[id]; }
