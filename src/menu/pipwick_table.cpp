// The journal's tree as the cartridge holds it: 21 entries of a list map, a
// list of item names, the item count, the parent, the children or flag list
// and the detail table's number. Everything but the maps and names is fixed,
// so those two are what a found tree gives.
#include <cstddef>
#include <cstdio>
#include <iterator>

#include "engine_data.h"
#include "gba/memory.h"
#include "menu/pipwick.h"
#include "msg/text.h"
#include "rom_table.h"
#include "rom_tables.h"

namespace {

// Checks a candidate journal tree in the cartridge against the built-in sPipwickEntries and builds
// a usable copy of it in sFound. EntryRowOk compares a row's fixed values and walks its names,
// EntryTableOk tests which rows share a name list, and the shape at the end bundles these tests
// with LoadEntries. LoadEntries turns cartridge addresses into pointers and marks the copy with
// its table's address. PipwickEntryOf serves the copy while that mark matches the current table,
// and the built-in tree otherwise.
struct PipwickEntryRom {
    u32 map, names;
    s16 count, parent;
    u32 children, flags;
    s32 detail;
};
// The row tests and anchors below use plain byte offsets and a stride of 24, so the layout must
// not change size.
static_assert(sizeof(PipwickEntryRom) == 24);
constexpr u32 kLanguages = 5, kLongestName = 64, kMapBytes = 2048;
constexpr u32 kItems = 338;  // the counts' sum

// A null known list matches just a zero address; any other must be halfword-aligned, in range and
// equal value by value.
bool ListMatches(const RomView& rom, u32 list, const u16* known, s16 count) {
    if (!known) return list == 0;
    if (list & 1 || !rom.Holds(list, 2 * u32(count))) return false;
    for (s16 i = 0; i < count; i++)
        if (rom.Half(list + 2 * u32(i)) != known[i]) return false;
    return true;
}

bool IsText(const RomView& rom, u32 s) {
    // The terminator must come within the first 64 bytes, so the longest text that passes has 63
    // characters. An empty string or a control byte fails.
    for (u32 i = 0; i < kLongestName && rom.Holds(s + i, 1); i++) {
        const u8 c = rom.Byte(s + i);
        if (c == 0) return i > 0;
        if (c < 0x20) return false;
    }
    return false;
}

// Each item name: five addresses of text.
bool NamesHold(const RomView& rom, u32 names, s16 count) {
    if (names & 3 || !rom.Holds(names, 4 * u32(count))) return false;
    for (s16 i = 0; i < count; i++) {
        const u32 text = rom.Word(names + 4 * u32(i));
        if (text & 3 || !rom.Holds(text, 4 * kLanguages)) return false;
        for (u32 l = 0; l < kLanguages; l++)
            if (!IsText(rom, rom.Word(text + 4 * l))) return false;
    }
    return true;
}

bool EntryRowOk(const RomView& rom, u32, u32 row, u32 index) {
    const PipwickEntry& e = sPipwickEntries[index];
    // The fixed values are compared first, so the longer walk through the names is reached just
    // for rows that already match.
    return s16(rom.Half(row + 8)) == e.count && s16(rom.Half(row + 10)) == e.parent &&
           s32(rom.Word(row + 20)) == e.detail && ListMatches(rom, rom.Word(row + 12), e.children, e.count) &&
           ListMatches(rom, rom.Word(row + 16), e.flags, e.count) && NamesHold(rom, rom.Word(row + 4), e.count);
}

// The second story's root and character menu share the first's names.
bool EntryTableOk(const RomView& rom, u32 table) {
    auto names = [&](u32 entry) { return rom.Word(table + entry * sizeof(PipwickEntryRom) + 4); };
    return names(14) == names(0) && names(17) == names(3);
}

constexpr RomPointerField kPointers[] = {
    {offsetof(PipwickEntryRom, map), 2, 0, kMapBytes, nullptr, 0},
    {offsetof(PipwickEntryRom, names), 4, 0, 4, nullptr, 0},
};
// Count and parent share one word with the count in the low half: the roots at rows 0 and 14 have
// count 3 and parent -1, giving 0xFFFF0003, while row 1 has count 17 and parent 0, giving 17.
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_U32(8, 3u | 0xFFFFu << 16),
    ROM_ANCHOR_U32(16, 0),
    ROM_ANCHOR_U32(24 + 8, 17u),
    ROM_ANCHOR_U32(24 + 20, 1),
    ROM_ANCHOR_U32(14 * 24 + 8, 3u | 0xFFFFu << 16),
};

// The found tree in the form the journal reads.
PipwickEntry sFound[PIPWICK_ENTRY_COUNT];
LocalizedText sFoundTexts[kItems];
const LocalizedText* sFoundNames[kItems];
u32 sFoundFrom;

bool LoadEntries(u32 table, char* why, u32 whySize) {
    const auto* rows = GBA_PTR(const PipwickEntryRom, table);
    u32 used = 0;
    for (u32 e = 0; e < PIPWICK_ENTRY_COUNT; e++) {
        sFound[e] = sPipwickEntries[e];
        sFound[e].map = rows[e].map;
        // A shared list is read once.
        u32 same = e;
        // Entries before e already have their names set, so the pointer of any match can be
        // copied.
        for (u32 k = 0; k < e; k++)
            if (rows[k].names == rows[e].names) same = k;
        if (same != e) {
            sFound[e].names = sFound[same].names;
            continue;
        }
        const u32 count = u32(sPipwickEntries[e].count);
        if (used + count > kItems) {
            snprintf(why, whySize, "entry %u holds more names than the tree", e);
            return false;
        }
        // The range must hold before the loop below reads addresses out of it.
        if (!IsGameDataRange(GBA_PTR(const u8, rows[e].names), 4 * count, 4)) {
            snprintf(why, whySize, "entry %u's names (0x%08X) are not cartridge data", e, rows[e].names);
            return false;
        }
        for (u32 i = 0; i < count; i++) {
            const u32* text = GBA_PTR(const u32, GBA_PTR(const u32, rows[e].names)[i]);
            if (!IsGameDataRange(text, 4 * kLanguages, 4)) {
                snprintf(why, whySize, "entry %u's name %u is not cartridge data", e, i);
                return false;
            }
            for (u32 l = 0; l < kLanguages; l++) {
                if (!IsGameDataRange(GBA_PTR(const u8, text[l]), 1)) {
                    snprintf(why, whySize, "entry %u's name %u (0x%08X) is not cartridge data", e, i, text[l]);
                    return false;
                }
                sFoundTexts[used + i].strings[l] = GBA_PTR(const char, text[l]);
            }
            sFoundNames[used + i] = &sFoundTexts[used + i];
        }
        sFound[e].names = &sFoundNames[used];
        used += count;
    }
    // Set last, so a load that stops early does not mark its half-filled copy as this table's.
    sFoundFrom = table;
    return true;
}

}  // namespace

// clang-format off
const RomTableShape gPipwickEntryTableShape = {
    "journal tree", sizeof(PipwickEntryRom), PIPWICK_ENTRY_COUNT, kAnchors, std::size(kAnchors), kPointers,
    std::size(kPointers), EntryRowOk, EntryTableOk, LoadEntries,
};
// clang-format on

const PipwickEntry& PipwickEntryOf(u32 entry) {
    if (entry >= PIPWICK_ENTRY_COUNT) entry = 0;
    // The test for zero matters: before a load both addresses can be 0, and equality alone would
    // serve the blank sFound.
    const u32 found = RomTableAddr(ROM_TABLE_JOURNAL_TREE);
    return found && found == sFoundFrom ? sFound[entry] : sPipwickEntries[entry];
}
