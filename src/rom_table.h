#pragma once
// Finding a constant table of the game in the user's cartridge by its shape:
// records of a fixed stride, fields with fixed values or ranges, and fields
// that must be cartridge pointers. A table is taken only when exactly one
// place in the whole cartridge has that shape.
#include <cstring>

#include "gba/types.h"

// A read-only view of cartridge bytes at their handheld addresses.
struct RomView {
    const u8* bytes;
    u32 base, size;

    bool Holds(u32 addr, u32 len) const { return addr - base < size && len <= size - (addr - base); }
    u8 Byte(u32 addr) const { return bytes[addr - base]; }
    u16 Half(u32 addr) const {
        u16 v;
        memcpy(&v, bytes + (addr - base), 2);
        return v;
    }
    u32 Word(u32 addr) const {
        u32 v;
        memcpy(&v, bytes + (addr - base), 4);
        return v;
    }
};

// A field of every record that holds a cartridge address: aligned, with
// `size` bytes inside the cartridge behind it; 0 allowed when `nullable`.
// The record behind may hold pointer fields of its own, checked the same way.
struct RomPointerField {
    u16 offset;
    u8 align;
    u8 nullable;
    u32 size;
    const RomPointerField* inner;
    u32 innerCount;
};

// A word of row 0 (or of a later row, by its offset from the table's start)
// whose masked bits never vary: the first, cheap test of every address.
struct RomAnchor {
    u32 offset;
    u32 mask;
    u32 value;
};
// clang-format off
#define ROM_ANCHOR_U8(offset, value) {(offset), 0xFFu, (value)}
#define ROM_ANCHOR_U16(offset, value) {(offset), 0xFFFFu, (value)}
#define ROM_ANCHOR_U32(offset, value) {(offset), 0xFFFFFFFFu, (value)}
// clang-format on
// A cartridge address, 4-aligned.
// clang-format off
#define ROM_ANCHOR_ROM_WORD(offset) {(offset), 0xFE000003u, 0x08000000u}
// clang-format on

// Shapes of one kind: records of one layout, told apart by their content
// (texts of the same record layout, each with its own English). The search
// tests the layout once at each address, and `memberAt` names the one member
// (by its shape's `member`) whose record may lie there, or -1.
struct RomTableKind {
    s32 (*memberAt)(const RomView& rom, u32 table);
};

struct RomTableShape {
    const char* name;  // for the log: "card catalogue"
    u32 stride, count;
    const RomAnchor* anchors;
    u32 anchorCount;
    const RomPointerField* pointers;
    u32 pointerCount;
    // The rules of row `index` beyond its pointers; null when there are none.
    bool (*rowOk)(const RomView& rom, u32 table, u32 row, u32 index);
    // Rules over the whole table (counts of rows of a kind), once every row holds; null when none.
    bool (*tableOk)(const RomView& rom, u32 table);
    // Reads an accepted table's records into the game's own form; false with
    // the reason refuses the table. Null when the game reads the rows in place.
    bool (*load)(u32 table, char* why, u32 whySize);
    // The kind this shape belongs to and its number there; null for a shape
    // of its own. Members of a kind have the same stride, count, anchors and pointers.
    const RomTableKind* kind = nullptr;
    u32 member = 0;
    // Rules of the table's own words, tested before any row (nothing a
    // pointer leads to is read); null when there are none.
    bool (*wordsOk)(const RomView& rom, u32 table) = nullptr;
};

struct RomTableFind {
    u32 addr;        // the table's address when exactly one was found, else 0
    u32 candidates;  // how many places have the whole shape
};

// Every 4-aligned address of the view with the table's whole shape.
RomTableFind RomTableSearch(const RomTableShape& shape, const RomView& rom);
// The same for several shapes in one pass over the view: found[i] for shapes[i].
void RomTableSearchAll(const RomTableShape* const* shapes, u32 count, const RomView& rom, RomTableFind* found);

// Whether the table's whole shape lies at addr (a result kept from an
// earlier search is taken only when it still does).
bool RomTableHoldsAt(const RomTableShape& shape, const RomView& rom, u32 addr);

// The checks a found table must pass before the game reads it: every pointer
// of every row passes the engine's cartridge-data check. On refusal, `why`
// says which field of which row. (A table holding routines of the handheld's
// program maps each to one of ours when it reads its rows, or keeps the data
// layer's row.)
bool RomTableAccept(const RomTableShape& shape, u32 table, char* why, u32 whySize);
