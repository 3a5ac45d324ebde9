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
    if (shape.wordsOk && !shape.wordsOk(rom, table)) return false;
    for (u32 index = 0; index < shape.count; index++)
        if (!RowHolds(shape, rom, table, index)) return false;
    return !shape.tableOk || shape.tableOk(rom, table);
}

}  // namespace

namespace {

// One shape's search: its anchors as word tests and what it found so far.
struct Searcher {
    const RomTableShape* shape;
    u32 index;  // of the shape in the caller's list
    WordTest tests[kMaxAnchors];
    u32 testCount, tableBytes, end;
    u32 next;  // a second table cannot start inside a found one
    RomTableFind result;
};

// False when the shape cannot lie in the view at all.
bool StartSearch(Searcher& s, const RomTableShape& shape, u32 size) {
    s.shape = &shape;
    s.result = {0, 0};
    s.next = 0;
    s.tableBytes = shape.stride * shape.count;
    if (size < s.tableBytes) return false;
    s.end = size - s.tableBytes;
    // Anchors are read as whole words inside the table.
    s.testCount = 0;
    for (u32 i = 0; i < shape.anchorCount && s.testCount < kMaxAnchors; i++) {
        const RomAnchor& a = shape.anchors[i];
        if (a.offset + 4 <= s.tableBytes) s.tests[s.testCount++] = {a.offset, a.mask, a.value & a.mask};
    }
    if (!s.testCount) s.tests[s.testCount++] = {0, 0, 0};
    return true;
}

// Which of the addresses block .. block + 4 count pass a first anchor: bit i
// for block + 4 i. Tested for the whole block at once in a loop the compiler
// vectorises; the first anchor rejects nearly every address.
u64 FirstAnchorHits(const WordTest& t, const RomView& rom, u32 block, u32 count) {
    const u8* const first = rom.bytes + t.offset + block;
    u8 hit[kBlock] = {};
    for (u32 i = 0; i < count; i++) {
        u32 w;
        memcpy(&w, first + 4 * i, 4);
        hit[i] = (w & t.mask) == t.value;
    }
    u64 any = 0;
    for (u32 i = 0; i < kBlock; i += 8) {
        u64 eight;
        memcpy(&eight, hit + i, 8);
        any |= eight;
    }
    if (!any) return 0;
    u64 bits = 0;
    for (u32 i = 0; i < count; i++) bits |= u64(hit[i]) << i;
    return bits;
}

// The first-anchor hits of the block that lie where the shape may start.
u64 HitsInReach(const Searcher& s, u32 block, u64 bits) {
    if (block > s.end) return 0;
    const u32 count = std::min<u32>(kBlock, (s.end - block) / 4 + 1);
    return count < kBlock ? bits & ((u64(1) << count) - 1) : bits;
}

// A candidate at `off` once its anchors held: counted when the whole shape holds.
void TakeIfWhole(Searcher& s, const RomView& rom, u32 off) {
    if (off < s.next || !TableHolds(*s.shape, rom, rom.base + off)) return;
    if (s.result.candidates++ == 0) s.result.addr = rom.base + off;
    s.next = off + s.tableBytes;
}

// The rules of a row read what its first pointer leads to, at a place far
// from the row: asked for at every hit of the block before any is checked,
// those reads overlap instead of waiting one after another.
void PrefetchTargets(const Searcher& s, const RomView& rom, u32 block, u64 bits) {
    if (!s.shape->pointerCount) return;
    const u32 field = s.shape->pointers[0].offset;
    u8 any = 0;
    for (; bits; bits &= bits - 1) {
        const u32 target = rom.Word(rom.base + block + 4 * u32(__builtin_ctzll(bits)) + field);
        if (rom.Holds(target, 1)) any |= rom.Byte(target);
    }
    asm volatile("" : : "r"(any));
}

// The hits of the block in reach whose other anchors hold too.
u64 AnchoredHits(const Searcher& s, const RomView& rom, u32 block, u64 bits) {
    u64 kept = 0;
    for (bits = HitsInReach(s, block, bits); bits; bits &= bits - 1) {
        const u32 i = u32(__builtin_ctzll(bits));
        if (AnchorsHold(s.tests + 1, s.testCount - 1, rom.bytes + block + 4 * i)) kept |= u64(1) << i;
    }
    return kept;
}

// The whole shape at each address of the block whose first anchor held.
void CheckHits(Searcher& s, const RomView& rom, u32 block, u64 bits) {
    bits = AnchoredHits(s, rom, block, bits);
    if (s.shape->wordsOk)
        for (u64 left = bits; left; left &= left - 1) {
            const u32 i = u32(__builtin_ctzll(left));
            if (!s.shape->wordsOk(rom, rom.base + block + 4 * i)) bits &= ~(u64(1) << i);
        }
    PrefetchTargets(s, rom, block, bits);
    for (; bits; bits &= bits - 1) {
        const u32 off = block + 4 * u32(__builtin_ctzll(bits));
        TakeIfWhole(s, rom, off);
    }
}

// The same for every member of the kind of searchers[lead]: the layout is
// tested once, then only the member the record names.
void CheckKindHits(Searcher* searchers, u32 live, u32 lead, const RomView& rom, u32 block, u64 bits) {
    const Searcher& s = searchers[lead];
    bits = AnchoredHits(s, rom, block, bits);
    PrefetchTargets(s, rom, block, bits);
    for (; bits; bits &= bits - 1) {
        const u32 off = block + 4 * u32(__builtin_ctzll(bits));
        const s32 member = s.shape->kind->memberAt(rom, rom.base + off);
        if (member < 0) continue;
        for (u32 k = lead; k < live; k++)
            if (searchers[k].shape->kind == s.shape->kind && searchers[k].shape->member == u32(member)) {
                TakeIfWhole(searchers[k], rom, off);
                break;
            }
    }
}

bool SameTest(const WordTest& a, const WordTest& b) {
    return a.offset == b.offset && a.mask == b.mask && a.value == b.value;
}

}  // namespace

void RomTableSearchAll(const RomTableShape* const* shapes, u32 count, const RomView& rom, RomTableFind* found) {
    constexpr u32 kMaxShapes = 32;
    const u32 size = rom.size & ~3u;
    // The view is read once: each stretch of it is tested for every shape
    // while it is in the cache, and shapes with the same first anchor share
    // its test.
    constexpr u32 kStretch = 16 * 1024;
    for (u32 first = 0; first < count; first += kMaxShapes) {
        Searcher searchers[kMaxShapes];
        u32 live = 0;
        const u32 group = std::min(kMaxShapes, count - first);
        for (u32 i = 0; i < group; i++) {
            found[first + i] = {0, 0};
            searchers[live].index = first + i;
            if (StartSearch(searchers[live], *shapes[first + i], size)) live++;
        }
        // Groups of searchers by first anchor: leader[k] is the first of k's group.
        u32 leader[kMaxShapes], groupEnd[kMaxShapes];
        for (u32 k = 0; k < live; k++) {
            leader[k] = k;
            for (u32 j = 0; j < k; j++)
                if (leader[j] == j && SameTest(searchers[j].tests[0], searchers[k].tests[0])) {
                    leader[k] = j;
                    break;
                }
        }
        // kindLead[k]: the first searcher of k's kind, which tests for the whole kind.
        u32 kindLead[kMaxShapes];
        for (u32 k = 0; k < live; k++) {
            kindLead[k] = k;
            for (u32 j = 0; j < k && searchers[k].shape->kind; j++)
                if (searchers[j].shape->kind == searchers[k].shape->kind) {
                    kindLead[k] = j;
                    break;
                }
        }
        for (u32 k = 0; k < live; k++) groupEnd[k] = 0;
        for (u32 k = 0; k < live; k++) groupEnd[leader[k]] = std::max(groupEnd[leader[k]], searchers[k].end);
        for (u32 stretch = 0; stretch < size; stretch += kStretch)
            for (u32 g = 0; g < live; g++) {
                if (leader[g] != g) continue;
                for (u32 block = stretch; block < stretch + kStretch && block <= groupEnd[g]; block += 4 * kBlock) {
                    const u64 bits = FirstAnchorHits(searchers[g].tests[0], rom, block,
                                                     std::min<u32>(kBlock, (groupEnd[g] - block) / 4 + 1));
                    if (!bits) continue;
                    for (u32 k = g; k < live; k++) {
                        if (leader[k] != g || kindLead[k] != k) continue;
                        if (searchers[k].shape->kind)
                            CheckKindHits(searchers, live, k, rom, block, bits);
                        else
                            CheckHits(searchers[k], rom, block, bits);
                    }
                }
            }
        for (u32 k = 0; k < live; k++) {
            RomTableFind r = searchers[k].result;
            if (r.candidates != 1) r.addr = 0;
            found[searchers[k].index] = r;
        }
    }
}

bool RomTableHoldsAt(const RomTableShape& shape, const RomView& rom, u32 addr) {
    Searcher s;
    if (addr % 4 || addr < rom.base || !StartSearch(s, shape, rom.size & ~3u) || addr - rom.base > s.end) return false;
    const u8* at = rom.bytes + (addr - rom.base);
    return AnchorsHold(s.tests, s.testCount, at) && TableHolds(shape, rom, addr);
}

RomTableFind RomTableSearch(const RomTableShape& shape, const RomView& rom) {
    const RomTableShape* one = &shape;
    RomTableFind found;
    RomTableSearchAll(&one, 1, rom, &found);
    return found;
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
