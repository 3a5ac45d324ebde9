// The events' background effects as the cartridge holds them: eight
// addresses, the last null, each other leading to a 24-byte record {map,
// tiles, palette, u16 tiles size, u16 palette size, frame list or null,
// u8 frame count, s8 loop frame}, a frame {u16 duration, u16 tiles offset}.
// The table is told by its effects' shapes: a still picture, five one-shot
// animations of 8, 8, 10, 10 and 16 frames and one of 6 looping from frame 2,
// every frame lasting 6. A table found is read into the game's records.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine_data.h"
#include "evt/evt_data.h"
#include "gba/memory.h"
#include "rom_table.h"
#include "rom_tables.h"

namespace {

constexpr u32 kEffects = EVENT_BG_EFFECT_COUNT - 1, kRecordBytes = 24, kFrameBytes = 4;
constexpr u8 kFrameCounts[kEffects] = {0, 8, 8, 10, 10, 16, 6};
constexpr s8 kLoopFrames[kEffects] = {-1, -1, -1, -1, -1, -1, 2};
constexpr u16 kFrameDuration = 6;
constexpr u32 kMapBytes = 2048, kPaletteBytes = 32, kMaxFrames = 16;

// The still picture has no frame list; each animation its frames, all of one duration.
bool EffectRowOk(const RomView& rom, u32, u32 row, u32 effect) {
    const u32 def = rom.Word(row);
    if (effect == kEffects || def == 0) return effect == kEffects && def == 0;
    const u32 frames = rom.Word(def + 16);
    if (rom.Half(def + 12) == 0) return false;
    if (effect == 0) return frames == 0;
    if (rom.Byte(def + 20) != kFrameCounts[effect] || s8(rom.Byte(def + 21)) != kLoopFrames[effect]) return false;
    if (!rom.Holds(frames, kFrameBytes * kFrameCounts[effect])) return false;
    for (u32 f = 0; f < kFrameCounts[effect]; f++)
        if (rom.Half(frames + kFrameBytes * f) != kFrameDuration) return false;
    return true;
}

constexpr RomPointerField kRecord[] = {
    {0, 1, 0, kMapBytes, nullptr, 0},
    {4, 1, 0, 1, nullptr, 0},
    {8, 1, 0, kPaletteBytes, nullptr, 0},
    {16, 2, 1, kFrameBytes, nullptr, 0},
};
constexpr RomPointerField kPointers[] = {{0, 4, 1, kRecordBytes, kRecord, std::size(kRecord)}};
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_ROM_WORD(0),
    ROM_ANCHOR_ROM_WORD(4 * 6),
    ROM_ANCHOR_U32(4 * kEffects, 0),
};

struct EffectTable {
    EventBgEffectDef defs[kEffects];
    EventBgEffectFrame frames[kEffects][kMaxFrames];
    const EventBgEffectDef* byId[EVENT_BG_EFFECT_COUNT];
    u32 from;
};
EffectTable sEffects;

bool IsData(u32 addr, u32 size, u32 align) { return IsGameDataRange(GBA_PTR(const u8, addr), size, align); }

// Every effect's picture, palette and frames must lie in the cartridge data,
// each frame's tiles inside the effect's tiles.
bool LoadEffects(u32 table, char* why, u32 whySize) {
    EffectTable t{};
    for (u32 e = 0; e < kEffects; e++) {
        const u32 def = *GBA_PTR(const u32, table + 4 * e);
        const u8* r = GBA_PTR(const u8, def);
        u32 maps, tiles, palette, frames;
        u16 tilesSize, paletteSize;
        memcpy(&maps, r, 4);
        memcpy(&tiles, r + 4, 4);
        memcpy(&palette, r + 8, 4);
        memcpy(&tilesSize, r + 12, 2);
        memcpy(&paletteSize, r + 14, 2);
        memcpy(&frames, r + 16, 4);
        const u8 count = e ? r[20] : 0;
        u32 tilesEnd = tilesSize;
        if (frames && (count > kMaxFrames || !IsData(frames, kFrameBytes * count, 2))) {
            snprintf(why, whySize, "effect %u's frames (0x%08X) are not cartridge data", e, frames);
            return false;
        }
        for (u32 f = 0; frames && f < count; f++) {
            memcpy(&t.frames[e][f], GBA_PTR(const u8, frames + kFrameBytes * f), kFrameBytes);
            tilesEnd = std::max<u32>(tilesEnd, u32(t.frames[e][f].tilesOffset) + tilesSize);
        }
        if (!IsData(maps, kMapBytes, 1) || !IsData(tiles, tilesEnd, 1) || !IsData(palette, kPaletteBytes, 1)) {
            snprintf(why, whySize, "effect %u's picture is not cartridge data", e);
            return false;
        }
        t.defs[e] = {maps, tiles, palette, tilesSize, paletteSize, frames ? t.frames[e] : nullptr, count, s8(r[21])};
        t.byId[e] = &t.defs[e];
    }
    // The records point into the kept table, not the local one.
    sEffects = t;
    for (u32 e = 0; e < kEffects; e++) {
        if (sEffects.defs[e].frames) sEffects.defs[e].frames = sEffects.frames[e];
        sEffects.byId[e] = &sEffects.defs[e];
    }
    sEffects.from = table;
    return true;
}

}  // namespace

// clang-format off
const RomTableShape gEventBgEffectTableShape = {
    "event background effects", 4, EVENT_BG_EFFECT_COUNT, kAnchors, std::size(kAnchors), kPointers,
    std::size(kPointers), EffectRowOk, nullptr, LoadEffects,
};
// clang-format on

const EventBgEffectDef* EventBgEffectDefOf(u32 effect) {
    if (effect >= EVENT_BG_EFFECT_COUNT) return nullptr;
    const u32 found = RomTableAddr(ROM_TABLE_EVENT_BG_EFFECTS);
    return found && found == sEffects.from ? sEffects.byId[effect] : gEventBgEffectDefs[effect];
}
