// The credits' line table as the cartridge holds it: one string address per
// 8-pixel row, the last row without text.
#include <iterator>

#include "gba/memory.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "sroll/sroll_mode.h"
#include "sroll_data.h"

namespace {

constexpr u32 kLastRow = STAFF_ROLL_LINE_COUNT - 1;
constexpr u32 kLongestLine = 128;  // a line ends within this many bytes

bool LineRowOk(const RomView& rom, u32, u32 row, u32 index) {
    const u32 line = rom.Word(row);
    if (index == kLastRow) return line == 0;
    // A NUL-terminated string of text in the cartridge.
    for (u32 i = 0; i < kLongestLine && rom.Holds(line + i, 1); i++) {
        const u8 c = rom.Byte(line + i);
        if (c == 0) return true;
        if (c < 0x20) return false;
    }
    return false;
}

// Some rows hold text (a run of addresses of zeros is no credits).
bool LineTableOk(const RomView& rom, u32 table) {
    for (u32 index = 0; index < kLastRow; index++)
        if (rom.Byte(rom.Word(table + 4 * index))) return true;
    return false;
}

constexpr RomPointerField kPointers[] = {{0, 1, 1, 1, nullptr, 0}};
// A line's address: in the cartridge, any alignment.
// clang-format off
#define LINE_ANCHOR(offset) {(offset), 0xFE000000u, 0x08000000u}
// clang-format on
constexpr RomAnchor kAnchors[] = {
    LINE_ANCHOR(4 * kLastRow - 4),
    ROM_ANCHOR_U32(4 * kLastRow, 0),
    LINE_ANCHOR(0),
    LINE_ANCHOR(4),
};

}  // namespace

// clang-format off
const RomTableShape gStaffRollLineTableShape = {
    "credits lines", 4, STAFF_ROLL_LINE_COUNT, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers),
    LineRowOk, LineTableOk, nullptr,
};
// clang-format on

u32 StaffRollLineAddr(u32 row) {
    if (const u32 found = RomTableAddr(ROM_TABLE_STAFF_ROLL_LINES)) return GBA_PTR(const u32, found)[row];
    return sStaffRollLines.rows[row];
}
