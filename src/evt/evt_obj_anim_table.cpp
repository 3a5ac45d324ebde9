// The event objects' animations as the cartridge holds them: 931 rows of a
// definition's address, an animation id and start flags, every definition one
// of the 500 12-byte records of one table (its frame table, animation table
// and tiles).
#include <cstddef>
#include <iterator>

#include "anim.h"
#include "evt/evt_data.h"
#include "gba/memory.h"
#include "port/port.h"
#include "rom_table.h"
#include "rom_tables.h"

namespace {

struct EvtObjAnimRom {
    u32 animDef;
    u16 animId, flags;
};
static_assert(sizeof(EvtObjAnimRom) == 8 && sizeof(EvtAnimDef) == 12);
constexpr u32 kStride = sizeof(EvtObjAnimRom), kDefBytes = sizeof(EvtAnimDef);
constexpr u32 kStartFlags = ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START | ANIM_FLAG_KEEP_FRAME;

bool AnimRowOk(const RomView& rom, u32, u32 row, u32) {
    return !(rom.Half(row + 6) & ~kStartFlags) && rom.Half(row + 4) <= 0xFF;
}

// Every row's definition lies in one table of 500 records.
bool AnimTableOk(const RomView& rom, u32 table) {
    u32 lo = ~0u, hi = 0;
    for (u32 i = 0; i < EVT_OBJ_ANIM_COUNT; i++) {
        const u32 def = rom.Word(table + i * kStride);
        lo = def < lo ? def : lo;
        hi = def > hi ? def : hi;
    }
    if (hi - lo > (EVT_ANIM_DEF_COUNT - 1) * kDefBytes) return false;
    for (u32 i = 0; i < EVT_OBJ_ANIM_COUNT; i++)
        if ((rom.Word(table + i * kStride) - lo) % kDefBytes) return false;
    return true;
}

constexpr RomPointerField kDefPointers[] = {
    {offsetof(EvtAnimDef, gfxTable), 4, 0, 4, nullptr, 0},
    {offsetof(EvtAnimDef, anims), 4, 0, 4, nullptr, 0},
    {offsetof(EvtAnimDef, tiles), 4, 0, 32, nullptr, 0},
};
constexpr RomPointerField kPointers[] = {{0, 4, 0, kDefBytes, kDefPointers, u32(std::size(kDefPointers))}};
// A definition's address, then an id below 256 and flags among the start flags.
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_ROM_WORD(0), {4, 0xFFF8FF00u, 0},  {12, 0xFFF8FF00u, 0},
    ROM_ANCHOR_ROM_WORD(8), {20, 0xFFF8FF00u, 0}, ROM_ANCHOR_ROM_WORD(16),
};

// The found rows in the form the event objects read.
EvtObjAnim sFound[EVT_OBJ_ANIM_COUNT];
u32 sFoundFrom;

bool LoadAnims(u32 table, char*, u32) {
    const auto* rows = GBA_PTR(const EvtObjAnimRom, table);
    for (u32 i = 0; i < EVT_OBJ_ANIM_COUNT; i++)
        sFound[i] = {GBA_PTR(const EvtAnimDef, rows[i].animDef), rows[i].animId, rows[i].flags};
    sFoundFrom = table;
    return true;
}

const EvtObjAnim* Rows() {
    const u32 found = RomTableAddr(ROM_TABLE_EVENT_OBJ_ANIMS);
    return found && found == sFoundFrom ? sFound : gEvtObjAnims;
}

}  // namespace

// clang-format off
const RomTableShape gEvtObjAnimTableShape = {
    "event object animations", kStride, EVT_OBJ_ANIM_COUNT, kAnchors, std::size(kAnchors), kPointers,
    std::size(kPointers), AnimRowOk, AnimTableOk, LoadAnims,
};
// clang-format on

const EvtObjAnim* GetEvtObjAnim(u32 anim) {
    if (anim >= EVT_OBJ_ANIM_COUNT) {
        PortLog("event: no object animation %u", unsigned(anim));
        return nullptr;
    }
    return &Rows()[anim];
}

u32 EvtObjAnimIndex(const EvtObjAnim* entry) {
    const EvtObjAnim* rows = Rows();
    return entry >= rows && entry < rows + EVT_OBJ_ANIM_COUNT ? u32(entry - rows) : 0;
}
