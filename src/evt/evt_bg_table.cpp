// The events' background table as the cartridge holds it: one address per
// event, null for exactly the events without a background of their own, each
// other leading to a background record.
#include <cstddef>
#include <iterator>

#include "evt/evt_data.h"
#include "rom_table.h"

namespace {

constexpr u16 kNoBackground[] = {8, 70, 77, 78, 92, 105, 113, 178};

bool HasNoBackground(u32 event) {
    for (u16 e : kNoBackground)
        if (e == event) return true;
    return false;
}

bool BackgroundRowOk(const RomView& rom, u32, u32 row, u32 event) {
    const u32 def = rom.Word(row);
    if (HasNoBackground(event)) return def == 0;
    if (def == 0) return false;
    // The record's numbers the readers act on keep their ranges.
    return rom.Word(def + offsetof(EventBackgroundDef, mapAnim)) <= 5 &&
           rom.Byte(def + offsetof(EventBackgroundDef, isAffine)) <= 1 &&
           rom.Byte(def + offsetof(EventBackgroundDef, groundType)) <= 3 &&
           rom.Byte(def + offsetof(EventBackgroundDef, flags)) <= 3 &&
           rom.Byte(def + offsetof(EventBackgroundDef, compression)) <= 3;
}

// What a background record leads to: graphics, palette, map-block tables, map objects.
constexpr RomPointerField kRecord[] = {
    {offsetof(EventBackgroundDef, tiles), 1, 1, 1, nullptr, 0},
    {offsetof(EventBackgroundDef, tiles2), 1, 1, 1, nullptr, 0},
    {offsetof(EventBackgroundDef, palette), 1, 1, 1, nullptr, 0},
    {offsetof(EventBackgroundDef, maps), 4, 1, 4, nullptr, 0},
    {offsetof(EventBackgroundDef, maps2), 4, 1, 4, nullptr, 0},
    {offsetof(EventBackgroundDef, maps3), 4, 1, 4, nullptr, 0},
    {offsetof(EventBackgroundDef, mapObjects), 4, 1, sizeof(EventMapObjectDef), nullptr, 0},
};
constexpr RomPointerField kPointers[] = {
    {0, 4, 1, sizeof(EventBackgroundDef), kRecord, std::size(kRecord)},
};
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_ROM_WORD(0),    ROM_ANCHOR_U32(4 * 8, 0),  ROM_ANCHOR_ROM_WORD(4 * 7),
    ROM_ANCHOR_U32(4 * 70, 0), ROM_ANCHOR_U32(4 * 77, 0), ROM_ANCHOR_U32(4 * 78, 0),
};

}  // namespace

// clang-format off
const RomTableShape gEventBackgroundTableShape = {
    "event backgrounds", 4, EVENT_COUNT, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers),
    BackgroundRowOk, nullptr, nullptr,
};
// clang-format on
