// The attack table as the cartridge holds it: its shape, for finding the
// user's own table, and the rows the battle reads once it is found. A row's
// hit effect is a routine of the handheld's program; it is taken only when it
// is one of the routines the table's known rows name, else the row stays the
// data layer's.
#include <cstddef>
#include <iterator>

#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "gba/memory.h"
#include "port/port.h"
#include "rom_table.h"

namespace {

struct AttackRomDef {
    s32 power, knockbackSpeed, knockbackLift, hitStop;
    u32 hitEffect;  // a routine's address in the handheld's program, or 0
    u32 flags;
};
static_assert(sizeof(AttackRomDef) == 24);
constexpr u32 kStride = sizeof(AttackRomDef);

constexpr u32 W = ATTACK_FLAG_KIND_WEAPON, M = ATTACK_FLAG_KIND_MAGIC, SLEIGHT = ATTACK_FLAG_IS_SLEIGHT,
              SINGLE = ATTACK_FLAG_SINGLE_TARGET, RADIAL = ATTACK_FLAG_RADIAL_KNOCKBACK,
              PHYS = ATTACK_FLAG_ELEMENT_PHYSICAL;

// The rows the game's table is known to hold; `effect` names the row whose
// routine this one shares (its own id), or -1 for none.
struct KnownRow {
    u16 id;
    s32 power, knockbackSpeed, knockbackLift, hitStop;
    s16 effect;
    u32 flags;
};
constexpr KnownRow kKnown[] = {
    {12, 256, 204, 0, 3, 12, W | PHYS},
    {14, 384, 384, 384, 16, 12, W | PHYS},
    {66, 1280, 51, 51, 15, -1, SINGLE | M | ATTACK_FLAG_ELEMENT_FIRE},
    {68, 3840, 128, 128, 20, -1, SINGLE | M | ATTACK_FLAG_ELEMENT_FIRE},
    {72, 768, 256, 256, 15, -1, RADIAL | M | ATTACK_FLAG_ELEMENT_THUNDER},
    {75, 51, 0, 0, 0, -1, ATTACK_FLAG_INFLICT_GRAVITY | M},
    {78, 512, 0, 0, 15, -1, ATTACK_FLAG_INFLICT_STOP | SINGLE | M},
    {87, 6400, 384, 0, 0, -1, RADIAL | M | ATTACK_FLAG_NO_DEATH_EFFECT | ATTACK_FLAG_ELEMENT_NEUTRAL},
    {98, 0, 0, 0, 20, -1, W | ATTACK_FLAG_WARP_AWAY | ATTACK_FLAG_NO_EXP | SLEIGHT},
    {110, 0, 0, 0, 0, -1, W | ATTACK_FLAG_INFLICT_TERROR | SLEIGHT},
    {115, 256, 0, 0, 8, -1, RADIAL | M | ATTACK_FLAG_INFLICT_BIND},
    {164, 1536, 0, 0, 0, -1, ATTACK_FLAG_WARP_AWAY},
    {165, 384, 256, 256, 8, 165, W | PHYS},
    {254, 384, 819, 435, 0, 165, W | ATTACK_FLAG_FORWARD_KNOCKBACK},
};

// The routines the rows identify: the second character's swings (rows 0-7),
// the player's weapon swings (rows 12-65) and the enemies' hits (row 165).
constexpr u16 kDorranRow = 0, kKeldanRow = 12, kEnemyRow = 165;
constexpr u32 kRowsWithoutEffect = 112, kMaxEffects = 8;

u32 EffectOf(const RomView& rom, u32 table, u32 id) {
    return rom.Word(table + id * kStride + offsetof(AttackRomDef, hitEffect));
}

// A routine of the handheld's program lies in the cartridge: Thumb code at an
// odd address, ARM code at a multiple of 4.
bool IsRoutineAddress(const RomView& rom, u32 addr) { return rom.Holds(addr & ~1u, 2) && ((addr & 1) || !(addr & 3)); }

bool KnownRowHolds(const RomView& rom, u32 table, const KnownRow& k) {
    const u32 row = table + k.id * kStride;
    if (s32(rom.Word(row)) != k.power || s32(rom.Word(row + 4)) != k.knockbackSpeed ||
        s32(rom.Word(row + 8)) != k.knockbackLift || s32(rom.Word(row + 12)) != k.hitStop ||
        rom.Word(row + offsetof(AttackRomDef, flags)) != k.flags)
        return false;
    const u32 effect = EffectOf(rom, table, k.id);
    return k.effect < 0 ? effect == 0 : effect != 0 && effect == EffectOf(rom, table, u32(k.effect));
}

bool AttackRowOk(const RomView& rom, u32 table, u32 row, u32 id) {
    const u32 effect = rom.Word(row + offsetof(AttackRomDef, hitEffect));
    if (effect && !IsRoutineAddress(rom, effect)) return false;
    if (id <= 7) return effect && effect == EffectOf(rom, table, kDorranRow);
    if (id >= 12 && id <= 65) return effect == EffectOf(rom, table, kKeldanRow);
    return true;
}

bool AttackTableOk(const RomView& rom, u32 table) {
    for (const KnownRow& k : kKnown)
        if (!KnownRowHolds(rom, table, k)) return false;
    const u32 dorran = EffectOf(rom, table, kDorranRow), keldan = EffectOf(rom, table, kKeldanRow),
              enemy = EffectOf(rom, table, kEnemyRow);
    if (dorran == keldan || dorran == enemy || keldan == enemy) return false;
    u32 none = 0, distinct = 0, seen[kMaxEffects];
    for (u32 id = 0; id < BATTLE_ATTACK_COUNT; id++) {
        const u32 e = EffectOf(rom, table, id);
        if (!e) {
            none++;
            continue;
        }
        u32 i = 0;
        while (i < distinct && seen[i] != e) i++;
        if (i == distinct) {
            if (distinct == kMaxEffects) return false;
            seen[distinct++] = e;
        }
    }
    return none == kRowsWithoutEffect;
}

constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_U32(87 * kStride, 6400),  ROM_ANCHOR_U32(12 * kStride + 4, 204),  ROM_ANCHOR_U32(75 * kStride, 51),
    ROM_ANCHOR_U32(164 * kStride, 1536), ROM_ANCHOR_U32(254 * kStride + 4, 819),
};

// The found table's rows in the form the battle reads.
BattleAttackDef sFoundDefs[BATTLE_ATTACK_COUNT];
u32 sFoundFrom;

void ReadFoundTable(u32 table) {
    const auto* rows = GBA_PTR(const AttackRomDef, table);
    struct Routine {
        u32 addr;
        BtlHitEffectFunc* ours;
    };
    const Routine routines[] = {
        {0, nullptr},
        {rows[kDorranRow].hitEffect, BgFxStartDorranHit},
        {rows[kKeldanRow].hitEffect, BgFxStartKeldanHit},
        {rows[kEnemyRow].hitEffect, BgFxStartEnemyHit},
    };
    u32 kept = 0;
    for (u32 id = 0; id < BATTLE_ATTACK_COUNT; id++) {
        const AttackRomDef& r = rows[id];
        const Routine* match = nullptr;
        for (const Routine& routine : routines)
            if (routine.addr == r.hitEffect) match = &routine;
        if (!match) {
            sFoundDefs[id] = *GetDataLayerAttackDef(s32(id));
            kept++;
            continue;
        }
        sFoundDefs[id] = {r.power, r.knockbackSpeed, r.knockbackLift, r.hitStop, match->ours, r.flags};
    }
    sFoundFrom = table;
    if (kept) PortLog("data: attack table: %u rows keep the data layer's (their hit effect is not identified)", kept);
}

}  // namespace

// clang-format off
const RomTableShape gAttackTableShape = {
    "attack table", kStride, BATTLE_ATTACK_COUNT, kAnchors, std::size(kAnchors), nullptr, 0, AttackRowOk,
    AttackTableOk, nullptr,
};
// clang-format on

const BattleAttackDef* BattleAttackDefInCartridge(u32 table, s32 attack) {
    if (sFoundFrom != table) ReadFoundTable(table);
    return &sFoundDefs[attack];
}
