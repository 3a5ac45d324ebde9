// The search for a table of known shape and the checks of the one found.
#include "rom_table.h"

#include <cstdio>

#include "engine_data.h"
#include "gba/memory.h"

namespace {

u32 FieldAt(const RomView& rom, u32 addr, u8 width) {
    return width == 1 ? rom.Byte(addr) : width == 2 ? rom.Half(addr) : rom.Word(addr);
}

bool AnchorsHold(const RomTableShape& shape, const RomView& rom, u32 table) {
    for (u32 i = 0; i < shape.anchorCount; i++) {
        const RomAnchor& a = shape.anchors[i];
        if (FieldAt(rom, table + a.offset, a.width) != a.value) return false;
    }
    return true;
}

bool PointerHolds(const RomPointerField& f, const RomView& rom, u32 addr) {
    if (addr == 0) return f.nullable;
    if (addr % f.align != 0 || !rom.Holds(addr, f.size) || !rom.Holds(addr, 4u * f.innerWords)) return false;
    for (u32 i = 0; i < f.innerWords; i++)
        if (!rom.Holds(rom.Word(addr + 4 * i), 1)) return false;
    return true;
}

// The engine's own check of one address the table leads to.
bool IsDataAt(u32 addr, u32 size, u32 align) { return IsGameDataRange(GBA_PTR(const u8, addr), size, align); }

bool IsKnownRoutine(const RomCodeField& f, u32 addr) {
    for (u32 i = 0; i < f.knownCount; i++)
        if (f.known[i] == addr) return true;
    return false;
}

bool RowHolds(const RomTableShape& shape, const RomView& rom, u32 table, u32 index) {
    const u32 row = table + index * shape.stride;
    for (u32 i = 0; i < shape.pointerCount; i++)
        if (!PointerHolds(shape.pointers[i], rom, rom.Word(row + shape.pointers[i].offset))) return false;
    for (u32 i = 0; i < shape.codeCount; i++)
        if (!IsKnownRoutine(shape.code[i], rom.Word(row + shape.code[i].offset))) return false;
    return !shape.rowOk || shape.rowOk(rom, table, row, index);
}

bool TableHolds(const RomTableShape& shape, const RomView& rom, u32 table) {
    for (u32 index = 0; index < shape.count; index++)
        if (!RowHolds(shape, rom, table, index)) return false;
    return !shape.tableOk || shape.tableOk(rom, table);
}

}  // namespace

RomTableFind RomTableSearch(const RomTableShape& shape, const RomView& rom) {
    RomTableFind result = {0, 0};
    const u32 tableBytes = shape.stride * shape.count;
    const u32 size = rom.size & ~3u;
    if (size < tableBytes) return result;
    const u32 last = rom.base + (size - tableBytes);
    for (u32 at = rom.base; at <= last; at += 4) {
        if (!AnchorsHold(shape, rom, at) || !TableHolds(shape, rom, at)) continue;
        if (result.candidates++ == 0) result.addr = at;
        // A second table cannot start inside this one.
        at += tableBytes - 4;
    }
    if (result.candidates != 1) result.addr = 0;
    return result;
}

bool RomTableAccept(const RomTableShape& shape, u32 table, char* why, u32 whySize) {
    for (u32 index = 0; index < shape.count; index++) {
        const u32 row = table + index * shape.stride;
        if (!IsDataAt(row, shape.stride, 4)) {
            snprintf(why, whySize, "row %u lies outside the cartridge", index);
            return false;
        }
        for (u32 i = 0; i < shape.pointerCount; i++) {
            const RomPointerField& f = shape.pointers[i];
            const u32 addr = *GBA_PTR(const u32, row + f.offset);
            if (addr == 0 && f.nullable) continue;
            if (!IsDataAt(addr, f.size, f.align) || !IsDataAt(addr, 4u * f.innerWords, 4)) {
                snprintf(why, whySize, "row %u's field at +%u (0x%08X) is not cartridge data", index, f.offset,
                         addr);
                return false;
            }
            for (u32 w = 0; w < f.innerWords; w++) {
                const u32 inner = *GBA_PTR(const u32, addr + 4 * w);
                if (!IsDataAt(inner, 1, 1)) {
                    snprintf(why, whySize, "row %u's field at +%u leads to 0x%08X, not cartridge data", index,
                             f.offset, inner);
                    return false;
                }
            }
        }
        for (u32 i = 0; i < shape.codeCount; i++) {
            const u32 addr = *GBA_PTR(const u32, row + shape.code[i].offset);
            if (!IsKnownRoutine(shape.code[i], addr)) {
                snprintf(why, whySize, "row %u's routine at +%u (0x%08X) is not one of ours", index,
                         shape.code[i].offset, addr);
                return false;
            }
        }
    }
    return true;
}
