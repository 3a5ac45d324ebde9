// The search for a table of known shape and the checks of the one found.
#include "rom_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine_data.h"
#include "gba/memory.h"

namespace {

// An anchor as one masked word compare, the test run at every address.
struct WordTest {
    u32 offset, mask, value;
};
constexpr u32 kMaxAnchors = 8;
constexpr u32 kBlock = 64;  // addresses whose first anchor is tested together

bool AnchorsHold(const WordTest* tests, u32 count, const u8* table) {
    for (u32 i = 0; i < count; i++) {
        u32 w;
        memcpy(&w, table + tests[i].offset, 4);
        if ((w & tests[i].mask) != tests[i].value) return false;
    }
    return true;
}

bool PointerHolds(const RomPointerField& f, const RomView& rom, u32 addr) {
    if (addr == 0) return f.nullable;
    if (addr % f.align != 0 || !rom.Holds(addr, f.size)) return false;
    for (u32 i = 0; i < f.innerCount; i++) {
        const RomPointerField& in = f.inner[i];
        if (!rom.Holds(addr + in.offset, 4) || !PointerHolds(in, rom, rom.Word(addr + in.offset))) return false;
    }
    return true;
}

// The engine's own check of one address the table leads to.
bool IsDataAt(u32 addr, u32 size, u32 align) { return IsGameDataRange(GBA_PTR(const u8, addr), size, align); }

bool RowHolds(const RomTableShape& shape, const RomView& rom, u32 table, u32 index) {
    const u32 row = table + index * shape.stride;
    for (u32 i = 0; i < shape.pointerCount; i++)
        if (!PointerHolds(shape.pointers[i], rom, rom.Word(row + shape.pointers[i].offset))) return false;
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
    // Anchors are read as whole words inside the table.
    WordTest tests[kMaxAnchors];
    u32 testCount = 0;
    for (u32 i = 0; i < shape.anchorCount && testCount < kMaxAnchors; i++) {
        const RomAnchor& a = shape.anchors[i];
        if (a.offset + 4 <= tableBytes) tests[testCount++] = {a.offset, a.mask, a.value & a.mask};
    }
    if (!testCount) tests[testCount++] = {0, 0, 0};
    // The first anchor rejects nearly every address: it is tested for a block
    // of addresses at once, in a loop the compiler vectorises.
    const u8* const first = rom.bytes + tests[0].offset;
    const u32 mask = tests[0].mask, value = tests[0].value, end = size - tableBytes;
    u32 next = 0;  // a second table cannot start inside a found one
    for (u32 block = 0; block <= end; block += 4 * kBlock) {
        const u32 count = std::min<u32>(kBlock, (end - block) / 4 + 1);
        u8 hit[kBlock] = {};
        for (u32 i = 0; i < count; i++) {
            u32 w;
            memcpy(&w, first + block + 4 * i, 4);
            hit[i] = (w & mask) == value;
        }
        u64 any = 0;
        for (u32 i = 0; i < kBlock; i += 8) {
            u64 eight;
            memcpy(&eight, hit + i, 8);
            any |= eight;
        }
        if (!any) continue;
        for (u32 i = 0; i < count; i++) {
            const u32 off = block + 4 * i;
            if (!hit[i] || off < next) continue;
            if (!AnchorsHold(tests + 1, testCount - 1, rom.bytes + off) || !TableHolds(shape, rom, rom.base + off))
                continue;
            if (result.candidates++ == 0) result.addr = rom.base + off;
            next = off + tableBytes;
        }
    }
    if (result.candidates != 1) result.addr = 0;
    return result;
}

// The engine's own check of a pointer field at `at` and of what it leads to;
// false with the reason for the first that fails.
static bool PointerAccepted(const RomPointerField& f, u32 at, const char* where, char* why, u32 whySize) {
    const u32 addr = *GBA_PTR(const u32, at);
    if (addr == 0 && f.nullable) return true;
    if (!IsDataAt(addr, f.size, f.align)) {
        snprintf(why, whySize, "%s (0x%08X) is not cartridge data", where, addr);
        return false;
    }
    for (u32 i = 0; i < f.innerCount; i++)
        if (!PointerAccepted(f.inner[i], addr + f.inner[i].offset, where, why, whySize)) return false;
    return true;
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
            char where[48];
            snprintf(where, sizeof where, "row %u's field at +%u", index, f.offset);
            if (!PointerAccepted(f, row + f.offset, where, why, whySize)) return false;
        }
    }
    return true;
}
