#pragma once
// The journal's content: the tree of menus and lists and the detail tables.
#include "gba/types.h"
#include "msg/text.h"

#define PIPWICK_ENTRY_COUNT 21
#define PIPWICK_DETAIL_TABLE_COUNT 16

// One node of the tree: a menu (children) or a list of records (flags).
struct PipwickEntry {
    u32 map;  // BG1 map, 2048 bytes
    const LocalizedText* const* names;
    s16 count;
    s16 parent;  // -1 for a root
    const u16* children;
    const u16* flags;
    s32 detail;  // list nodes: detail table 1-16; 0 for menus
};

// One record's page. Cartridge addresses; tiles 0 = no such picture.
struct PipwickDetail {
    const LocalizedText* name;
    const LocalizedLineTable* text;
    u32 sprite, palette, tiles;
    u32 sprite2, palette2, tiles2;
    u32 bgMap, bgPalette, bgTiles;
    s16 paletteSize;  // bytes of bgPalette: 32, 64 or 96
    u16 tileSize;     // bytes of bgTiles
    s16 x, y;         // offset of the main picture
};

extern const PipwickEntry sPipwickEntries[PIPWICK_ENTRY_COUNT];
extern const LocalizedText* const* const gPipwickRootNames;

extern const PipwickDetail sPipwickEntry01Details[17];
extern const PipwickDetail sPipwickEntry04Details[17];
extern const PipwickDetail sPipwickEntry05Details[14];
extern const PipwickDetail sPipwickEntry06Details[7];
extern const PipwickDetail sPipwickEntry07Details[7];
extern const PipwickDetail sPipwickEntry08Details[49];
extern const PipwickDetail sPipwickEntry09Details[26];
extern const PipwickDetail sPipwickEntry10Details[1];
extern const PipwickDetail sPipwickEntry11Details[25];
extern const PipwickDetail sPipwickEntry12Details[40];
extern const PipwickDetail sPipwickEntry13Details[35];
extern const PipwickDetail sPipwickEntry15Details[6];
extern const PipwickDetail sPipwickEntry16Details[22];
extern const PipwickDetail sPipwickEntry18Details[14];
extern const PipwickDetail sPipwickEntry19Details[6];
extern const PipwickDetail sPipwickEntry20Details[33];
