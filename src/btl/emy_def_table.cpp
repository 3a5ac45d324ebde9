// The ordinary enemies' definitions as the cartridge holds them: one 44-byte
// record per kind, its numbers those of the data layer, its second word the
// address of the kind's three common animations. The first kind's record is
// the one the search looks for (its idle animation is known to the byte); the
// others are then taken wherever exactly one record has their numbers.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "btl/emy_common.h"
#include "emy_defs.h"
#include "engine_data.h"
#include "gba/memory.h"
#include "port/port.h"
#include "rom_table.h"
#include "rom_tables.h"

namespace {

struct EmyRomDef {
    u32 palette;
    u32 animDef;  // three EmyRomAnim
    s32 speed;
    u16 moveInterval, turnInterval, hitStunFrames, attackOffset, attackRangeX, attackRangeY, cardInterval, flags;
    EmyKind kind;
};
static_assert(sizeof(EmyRomDef) == 44 && offsetof(EmyRomDef, kind) == 28);

struct EmyRomAnim {
    u32 gfxTable, anims, tiles;
    u32 animId;  // the id in the low byte, zero padding
};
static_assert(sizeof(EmyRomAnim) == 16);
constexpr u32 kAnimCount = 3, kAnimBytes = kAnimCount * sizeof(EmyRomAnim);

// The first kind's idle animation.
constexpr EmyRomAnim kIdle0 = {0x09F5A48Cu, 0x09F5A4B4u, 0x08982BB4u, 0};

// The record's numbers as the data layer gives them; the animation address aside.
EmyRomDef RomFormOf(const EmyDef& d) {
    return {d.palette,      0,
            d.speed,        d.moveInterval,
            d.turnInterval, d.hitStunFrames,
            d.attackOffset, d.attackRangeX,
            d.attackRangeY, d.cardInterval,
            d.flags,        d.kind};
}

bool NumbersMatch(const RomView& rom, u32 at, const EmyDef& d) {
    if (!rom.Holds(at, sizeof(EmyRomDef))) return false;
    EmyRomDef want = RomFormOf(d), have;
    memcpy(&have, rom.bytes + (at - rom.base), sizeof have);
    want.animDef = have.animDef;
    return memcmp(&want, &have, sizeof want) == 0;
}

// Three animations inside the cartridge: tables of addresses, whole tiles, an id.
bool AnimsHold(const RomView& rom, u32 anims) {
    if (anims & 3 || !rom.Holds(anims, kAnimBytes)) return false;
    for (u32 i = 0; i < kAnimCount; i++) {
        const u32 e = anims + i * sizeof(EmyRomAnim);
        if (rom.Word(e + 12) > 0xFF) return false;
        for (u32 f = 0; f < 3; f++) {
            const u32 addr = rom.Word(e + 4 * f);
            if (addr & 3 || !rom.Holds(addr, f == 2 ? 32 : 4)) return false;
        }
    }
    return true;
}

bool AnimsAccepted(u32 anims) {
    if (!IsGameDataRange(GBA_PTR(const u8, anims), kAnimBytes, 4)) return false;
    const auto* e = GBA_PTR(const EmyRomAnim, anims);
    for (u32 i = 0; i < kAnimCount; i++)
        if (!IsGameDataRange(GBA_PTR(const u8, e[i].gfxTable), 4, 4) ||
            !IsGameDataRange(GBA_PTR(const u8, e[i].anims), 4, 4) ||
            !IsGameDataRange(GBA_PTR(const u8, e[i].tiles), 32, 4))
            return false;
    return true;
}

bool FirstKindOk(const RomView& rom, u32, u32 row, u32) {
    const u32 anims = rom.Word(row + offsetof(EmyRomDef, animDef));
    if (!AnimsHold(rom, anims)) return false;
    EmyRomAnim idle;
    memcpy(&idle, rom.bytes + (anims - rom.base), sizeof idle);
    return memcmp(&idle, &kIdle0, sizeof idle) == 0 && NumbersMatch(rom, row, *gEmyDefs[0]);
}

// The found definitions in the form the framework reads.
EmyDef sFound[EMY_DEF_COUNT];
AnimDef sFoundAnims[EMY_DEF_COUNT][kAnimCount];
bool sTaken[EMY_DEF_COUNT];
u32 sFoundFrom;

bool IsPaletteOfAKind(u32 w) {
    for (const EmyDef* d : gEmyDefs)
        if (d->palette == w) return true;
    return false;
}

// Every other kind: the one record in the cartridge with its numbers.
bool LoadDefs(u32 table, char* why, u32 whySize) {
    const RomView rom = {GBA_PTR(const u8, ROM_START), ROM_START, ROM_SIZE};
    u32 at[EMY_DEF_COUNT] = {}, seen[EMY_DEF_COUNT] = {};
    at[0] = table, seen[0] = 1;
    // The palettes lie in two places: a cheap test passes only their words.
    u32 lo = ~0u, hi = 0;
    for (const EmyDef* d : gEmyDefs) lo = d->palette < lo ? d->palette : lo, hi = d->palette > hi ? d->palette : hi;
    for (u32 off = 0; off + sizeof(EmyRomDef) <= rom.size; off += 4) {
        u32 w;
        memcpy(&w, rom.bytes + off, 4);
        if (w - lo > hi - lo || !IsPaletteOfAKind(w)) continue;
        const u32 addr = rom.base + off;
        for (u32 i = 1; i < EMY_DEF_COUNT; i++)
            if (gEmyDefs[i]->palette == w && NumbersMatch(rom, addr, *gEmyDefs[i]) &&
                AnimsHold(rom, rom.Word(addr + offsetof(EmyRomDef, animDef))) && seen[i]++ == 0)
                at[i] = addr;
    }
    u32 taken = 0;
    for (u32 i = 0; i < EMY_DEF_COUNT; i++) {
        const u32 anims = at[i] ? GBA_PTR(const EmyRomDef, at[i])->animDef : 0;
        sTaken[i] = seen[i] == 1 && IsGameDataRange(GBA_PTR(const u8, at[i]), sizeof(EmyRomDef), 4) &&
                    AnimsAccepted(anims);
        if (i == 0 && !sTaken[i]) {
            snprintf(why, whySize, "its animations (0x%08X) are not cartridge data", anims);
            return false;
        }
        if (!sTaken[i]) continue;
        taken++;
        sFound[i] = *gEmyDefs[i];
        const auto* e = GBA_PTR(const EmyRomAnim, anims);
        for (u32 k = 0; k < kAnimCount; k++)
            sFoundAnims[i][k] = {GBA_PTR(const AnimGfxEntry, e[k].gfxTable), GBA_PTR(const AnimTableEntry, e[k].anims),
                                 GBA_PTR(const void, e[k].tiles), u8(e[k].animId)};
        sFound[i].animDef = sFoundAnims[i];
    }
    sFoundFrom = table;
    if (taken < EMY_DEF_COUNT)
        PortLog("data: enemy definitions: %u of %u kinds found; the others keep the data layer's", taken,
                u32(EMY_DEF_COUNT));
    return true;
}

constexpr RomPointerField kAnimPointers[] = {
    {0, 4, 0, 4, nullptr, 0},  {4, 4, 0, 4, nullptr, 0},  {8, 4, 0, 32, nullptr, 0},
    {16, 4, 0, 4, nullptr, 0}, {20, 4, 0, 4, nullptr, 0}, {24, 4, 0, 32, nullptr, 0},
    {32, 4, 0, 4, nullptr, 0}, {36, 4, 0, 4, nullptr, 0}, {40, 4, 0, 32, nullptr, 0},
};
constexpr RomPointerField kPointers[] = {
    {offsetof(EmyRomDef, animDef), 4, 0, kAnimBytes, kAnimPointers, u32(std::size(kAnimPointers))},
};
// The first kind's numbers (its row of the data layer, checked whole by FirstKindOk).
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_U32(0, 0x08F65CFCu),     ROM_ANCHOR_U32(8, 384), ROM_ANCHOR_U32(12, 130 | 10u << 16),
    ROM_ANCHOR_U32(16, 20 | 64u << 16), ROM_ANCHOR_ROM_WORD(4),
};

}  // namespace

// clang-format off
const RomTableShape gEmyDefTableShape = {
    "enemy definitions", sizeof(EmyRomDef), 1, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers),
    FirstKindOk, nullptr, LoadDefs,
};
// clang-format on

const EmyDef* EmyDefInCartridge(const EmyDef* def) {
    if (!RomTableAddr(ROM_TABLE_ENEMY_DEFS) || sFoundFrom != RomTableAddr(ROM_TABLE_ENEMY_DEFS)) return def;
    for (u32 i = 0; i < EMY_DEF_COUNT; i++)
        if (gEmyDefs[i] == def) return sTaken[i] ? &sFound[i] : def;
    return def;
}
