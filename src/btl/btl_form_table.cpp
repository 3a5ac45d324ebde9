// The wave formations as the cartridge holds them: one list address per
// battle id; a list is {s16 count, u32 entries, s16 threshold}, its entries
// array holds `count` entry addresses, an entry is {s16 count, u32 steps,
// u16 delay} and a step {u32 kind, s16 x, y, z, delay}. A table found is read
// once into records of the data layer's shape, which the formation task uses.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "btl/btl_form.h"
#include "btl/emy_common.h"
#include "engine_data.h"
#include "gba/memory.h"
#include "rom_table.h"
#include "rom_tables.h"

namespace {

constexpr u32 kListBytes = 12, kEntryBytes = 12, kStepBytes = 12;
constexpr u32 kMaxEntries = 32, kMaxSteps = 32;  // per list, per entry
constexpr u16 kEntryDelay = 60;
constexpr s16 kThresholds[] = {256, 64, 128, 164, 196, 266};
constexpr u32 kDistinctLists = 144, kBudget256Lists = 139;
constexpr u32 kHundredFoes = 121, kHundredFoesEntries = 14, kHundredFoesEnemies = 53;

bool KnownThreshold(s16 t) {
    for (s16 k : kThresholds)
        if (k == t) return true;
    return false;
}

// One list: its counts, delays and kinds as every list has them; the number
// of entries and of enemies, and the kinds used, for the rows the rules name.
struct ListFacts {
    u32 entries, enemies;
    u32 kinds;  // bit k: kind k of the first 32 used
    u8 entryCounts[4];
};

bool ReadList(const RomView& rom, u32 list, ListFacts* facts) {
    if ((list & 3) || !rom.Holds(list, kListBytes)) return false;
    const s16 count = s16(rom.Half(list));
    const u32 entries = rom.Word(list + 4);
    if (count < 1 || u32(count) > kMaxEntries || !KnownThreshold(s16(rom.Half(list + 8)))) return false;
    if ((entries & 3) || !rom.Holds(entries, 4 * u32(count))) return false;
    *facts = {u32(count), 0, 0, {}};
    for (u32 e = 0; e < u32(count); e++) {
        const u32 entry = rom.Word(entries + 4 * e);
        if ((entry & 3) || !rom.Holds(entry, kEntryBytes)) return false;
        const s16 steps = s16(rom.Half(entry));
        const u32 stepsAt = rom.Word(entry + 4);
        if (steps < 1 || u32(steps) > kMaxSteps || rom.Half(entry + 8) != kEntryDelay) return false;
        if ((stepsAt & 3) || !rom.Holds(stepsAt, kStepBytes * u32(steps))) return false;
        // A group comes out one enemy a frame: step i spawns at frame i.
        for (u32 s = 0; s < u32(steps); s++) {
            const u32 step = stepsAt + kStepBytes * s;
            const u32 kind = rom.Word(step);
            if (kind >= ENEMY_KIND_COUNT || rom.Half(step + 10) != s) return false;
            if (kind < 32) facts->kinds |= 1u << kind;
        }
        facts->enemies += u32(steps);
        if (e < 4) facts->entryCounts[e] = u8(steps);
    }
    return true;
}

// Battle 0: four entries of two, two, two and one enemies of kinds 0 and 21,
// budget 256; battle 121: fourteen entries of kind 0, 53 enemies.
bool FormRowOk(const RomView& rom, u32, u32 row, u32 id) {
    const u32 list = rom.Word(row);
    ListFacts f;
    if (!ReadList(rom, list, &f)) return false;
    if (id == 0) {
        const u8 counts[4] = {2, 2, 2, 1};
        for (u32 e = 0; e < 4; e++)
            if (f.entryCounts[e] != counts[e]) return false;
        return f.entries == 4 && f.kinds == ((1u << 0) | (1u << 21)) && s16(rom.Half(list + 8)) == 256;
    }
    if (id == kHundredFoes) return f.entries == kHundredFoesEntries && f.enemies == kHundredFoesEnemies && f.kinds == 1;
    return true;
}

// 144 distinct lists: 139 with a budget of 256, one each of the others.
bool FormTableOk(const RomView& rom, u32 table) {
    u32 seen[BTL_FORM_LIST_COUNT];
    u32 distinct = 0, budgets[std::size(kThresholds)] = {};
    for (u32 id = 0; id < BTL_FORM_LIST_COUNT; id++) {
        const u32 list = rom.Word(table + 4 * id);
        bool again = false;
        for (u32 i = 0; i < distinct && !again; i++) again = seen[i] == list;
        if (again) continue;
        seen[distinct++] = list;
        const s16 t = s16(rom.Half(list + 8));
        for (u32 k = 0; k < std::size(kThresholds); k++)
            if (kThresholds[k] == t) budgets[k]++;
    }
    if (distinct != kDistinctLists || budgets[0] != kBudget256Lists) return false;
    for (u32 k = 1; k < std::size(kThresholds); k++)
        if (budgets[k] != 1) return false;
    return true;
}

constexpr RomPointerField kPointers[] = {{0, 4, 0, kListBytes, nullptr, 0}};
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_ROM_WORD(0),
    ROM_ANCHOR_ROM_WORD(4 * kHundredFoes),
    ROM_ANCHOR_ROM_WORD(4 * (BTL_FORM_LIST_COUNT - 1)),
};

// The records read from the cartridge. The totals of the game's lists are 445
// entries and 960 steps; room for more keeps a longer table readable.
constexpr u32 kEntryRoom = 1024, kStepRoom = 2048;
struct FormTable {
    BtlFormList lists[BTL_FORM_LIST_COUNT];
    const BtlFormList* byId[BTL_FORM_LIST_COUNT];
    BtlFormEntry entries[kEntryRoom];
    const BtlFormEntry* entryRefs[kEntryRoom];
    BtlFormStep steps[kStepRoom];
    u32 listAt[BTL_FORM_LIST_COUNT];
    u32 listCount, entryCount, stepCount;
};
FormTable sForm;

bool IsData(u32 addr, u32 size) { return IsGameDataRange(GBA_PTR(const u8, addr), size, 4); }

// One list into sForm; a list read before is shared, as in the cartridge.
const BtlFormList* ReadListInto(u32 list) {
    for (u32 i = 0; i < sForm.listCount; i++)
        if (sForm.listAt[i] == list) return &sForm.lists[i];
    if (!IsData(list, kListBytes)) return nullptr;
    const u8* p = GBA_PTR(const u8, list);
    s16 count, threshold;
    u32 entriesAt;
    memcpy(&count, p, 2);
    memcpy(&entriesAt, p + 4, 4);
    memcpy(&threshold, p + 8, 2);
    if (count < 1 || !IsData(entriesAt, 4 * u32(count)) || sForm.entryCount + u32(count) > kEntryRoom) return nullptr;
    const u32 firstEntry = sForm.entryCount;
    for (u32 e = 0; e < u32(count); e++) {
        const u32 entryAt = GBA_PTR(const u32, entriesAt)[e];
        if (!IsData(entryAt, kEntryBytes)) return nullptr;
        const u8* q = GBA_PTR(const u8, entryAt);
        s16 steps;
        u32 stepsAt;
        u16 delay;
        memcpy(&steps, q, 2);
        memcpy(&stepsAt, q + 4, 4);
        memcpy(&delay, q + 8, 2);
        if (steps < 1 || !IsData(stepsAt, kStepBytes * u32(steps)) || sForm.stepCount + u32(steps) > kStepRoom)
            return nullptr;
        BtlFormStep* out = &sForm.steps[sForm.stepCount];
        for (u32 s = 0; s < u32(steps); s++) {
            const u8* r = GBA_PTR(const u8, stepsAt + kStepBytes * s);
            memcpy(&out[s].id, r, 4);
            memcpy(&out[s].x, r + 4, 2);
            memcpy(&out[s].y, r + 6, 2);
            memcpy(&out[s].z, r + 8, 2);
            memcpy(&out[s].delay, r + 10, 2);
        }
        sForm.stepCount += u32(steps);
        sForm.entries[sForm.entryCount] = {steps, out, delay};
        sForm.entryRefs[sForm.entryCount] = &sForm.entries[sForm.entryCount];
        sForm.entryCount++;
    }
    const u32 i = sForm.listCount++;
    sForm.listAt[i] = list;
    sForm.lists[i] = {count, &sForm.entryRefs[firstEntry], threshold};
    return &sForm.lists[i];
}

// The whole table, or false with the reason when a record fails the checks.
bool ReadFormTable(u32 table, char* why, u32 whySize) {
    sForm.listCount = sForm.entryCount = sForm.stepCount = 0;
    for (u32 id = 0; id < BTL_FORM_LIST_COUNT; id++) {
        sForm.byId[id] = ReadListInto(GBA_PTR(const u32, table)[id]);
        if (!sForm.byId[id]) {
            snprintf(why, whySize, "battle %u's list is not cartridge data", id);
            return false;
        }
    }
    return true;
}

}  // namespace

// clang-format off
const RomTableShape gBtlFormTableShape = {
    "formations", 4, BTL_FORM_LIST_COUNT, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers), FormRowOk,
    FormTableOk, ReadFormTable,
};
// clang-format on

const BtlFormList* GetBtlFormList(u32 battleId) {
    if (battleId >= BTL_FORM_LIST_COUNT) return nullptr;
    if (RomTableAddr(ROM_TABLE_FORMATIONS)) return sForm.byId[battleId];
    return gBtlFormListByBattleId[battleId];
}
