// The map-card catalog: 26 groups of ten cards sharing art, kind and colour.
#include <array>

#include "card/map_card.h"

namespace {

// Builds the 260-entry card catalog at compile time from 26 rows, one per group of ten ids that
// differ only in value. BuildMapCardDefs turns each id into a row and a value, and the result
// becomes gMapCardDefs. The table of card backs is indexed by the colour that each entry stores as
// its backIndex, and a last table leads from a kind back to the first id of its group.
struct MapCardGroup {
    u16 kind;
    u16 color;
    u32 tiles, palette, sprites;
    u32 tiles2, palette2, sprites2;
};

// A row's place fixes its ids: row n covers n * 10 to n * 10 + 9, so moving a row renumbers its
// cards and sMapCardKindBaseIds must follow. The first 22 rows have to hold kinds 0-21, because
// CountRegularMapCards picks room cards by id below 220 while AddMapCard picks them by kind below
// 22.
constexpr MapCardGroup kGroups[MAP_CARD_DEF_COUNT / 10] = {
    {1, 2, 0x094BE904, 0x0954B4A4, 0x09F7C194, 0x094C17D0, 0x0954B784, 0x09F7C24C},
    {0, 2, 0x094BE6F0, 0x0954B484, 0x09F7C18C, 0x094C16BC, 0x0954B764, 0x09F7C244},
    {6, 2, 0x094BF368, 0x0954B544, 0x09F7C1BC, 0x094C1D34, 0x0954B824, 0x09F7C274},
    {7, 2, 0x094BF57C, 0x0954B564, 0x09F7C1C4, 0x094C1E48, 0x0954B844, 0x09F7C27C},
    {4, 2, 0x094BEF40, 0x0954B504, 0x09F7C1AC, 0x094C1B0C, 0x0954B7E4, 0x09F7C264},
    {3, 2, 0x094BED2C, 0x0954B4E4, 0x09F7C1A4, 0x094C19F8, 0x0954B7C4, 0x09F7C25C},
    {19, 2, 0x094C0E6C, 0x0954B6E4, 0x09F7C224, 0x094C2B38, 0x0954B9C4, 0x09F7C2DC},
    {20, 2, 0x094C1080, 0x0954B704, 0x09F7C22C, 0x094C2C4C, 0x0954B9E4, 0x09F7C2E4},
    {21, 2, 0x094C1294, 0x0954B724, 0x09F7C234, 0x094C2D60, 0x0954BA04, 0x09F7C2EC},
    {12, 1, 0x094BFFE0, 0x0954B604, 0x09F7C1EC, 0x094C23AC, 0x0954B8E4, 0x09F7C2A4},
    {11, 1, 0x094BFDCC, 0x0954B5E4, 0x09F7C1E4, 0x094C2298, 0x0954B8C4, 0x09F7C29C},
    {13, 1, 0x094C01F4, 0x0954B624, 0x09F7C1F4, 0x094C24C0, 0x0954B904, 0x09F7C2AC},
    {14, 1, 0x094C0408, 0x0954B644, 0x09F7C1FC, 0x094C25D4, 0x0954B924, 0x09F7C2B4},
    {18, 1, 0x094C0C58, 0x0954B6C4, 0x09F7C21C, 0x094C2A24, 0x0954B9A4, 0x09F7C2D4},
    {16, 1, 0x094C0830, 0x0954B684, 0x09F7C20C, 0x094C27FC, 0x0954B964, 0x09F7C2C4},
    {17, 1, 0x094C0A44, 0x0954B6A4, 0x09F7C214, 0x094C2910, 0x0954B984, 0x09F7C2CC},
    {8, 3, 0x094BF790, 0x0954B584, 0x09F7C1CC, 0x094C1F5C, 0x0954B864, 0x09F7C284},
    {2, 3, 0x094BEB18, 0x0954B4C4, 0x09F7C19C, 0x094C18E4, 0x0954B7A4, 0x09F7C254},
    {9, 3, 0x094BF9A4, 0x0954B5A4, 0x09F7C1D4, 0x094C2070, 0x0954B884, 0x09F7C28C},
    {5, 3, 0x094BF154, 0x0954B524, 0x09F7C1B4, 0x094C1C20, 0x0954B804, 0x09F7C26C},
    {15, 3, 0x094C061C, 0x0954B664, 0x09F7C204, 0x094C26E8, 0x0954B944, 0x09F7C2BC},
    {10, 3, 0x094BFBB8, 0x0954B5C4, 0x09F7C1DC, 0x094C2184, 0x0954B8A4, 0x09F7C294},
    {22, 4, 0x094C34D8, 0x0954BAC4, 0x09F7C31C, 0x094C2F88, 0x0954BA44, 0x09F7C2FC},
    {23, 4, 0x094C36EC, 0x0954BAE4, 0x09F7C324, 0x094C309C, 0x0954BA64, 0x09F7C304},
    {24, 4, 0x094C3900, 0x0954BB04, 0x09F7C32C, 0x094C31B0, 0x0954BA84, 0x09F7C30C},
    {25, 4, 0x094C14A8, 0x0954B744, 0x09F7C23C, 0x094C2E74, 0x0954BA24, 0x09F7C2F4},
};

constexpr std::array<MapCardDef, MAP_CARD_DEF_COUNT> BuildMapCardDefs() {
    std::array<MapCardDef, MAP_CARD_DEF_COUNT> defs{};
    for (u16 id = 0; id < MAP_CARD_DEF_COUNT; id++) {
        // Id 173 takes row 17, which is kind 2 in blue, and gets value 3; the base id of kind 2 is
        // 170 to match.
        const MapCardGroup& g = kGroups[id / 10];
        defs[id] = MapCardDef{g.tiles,
                              g.palette,
                              g.sprites,
                              g.tiles2,
                              g.palette2,
                              g.sprites2,
                              512,
                              32,
                              256,
                              u8(g.color),
                              {g.kind, u16(id % 10), g.color}};
    }
    return defs;
}

}  // namespace

// With constinit the build fails if the catalog can't be computed at compile time, so other static
// initialisers can read it at any point.
constinit const std::array<MapCardDef, MAP_CARD_DEF_COUNT> gMapCardDefs = BuildMapCardDefs();

#define BORDER_PALETTE 0x0954BC64
// One entry per MapCardColor value, in that order, starting with the entry for no colour.
const MapCardBackDef gMapCardBackDefs[MAP_CARD_BACK_COUNT] = {
    {0x094C583A, BORDER_PALETTE, 0x09F7C3CC, 0x090EB1DA, 0x09F74C74, 640, 32, 640},
    {0x094C5302, BORDER_PALETTE, 0x09F7C3BC, 0x090E9682, 0x09F74BE4, 640, 32, 640},
    {0x094C559E, BORDER_PALETTE, 0x09F7C3C4, 0x090EA46E, 0x09F74C2C, 640, 32, 640},
    {0x094C583A, BORDER_PALETTE, 0x09F7C3CC, 0x090E7AAA, 0x09F74B54, 640, 32, 640},
    {0x094C5AD6, BORDER_PALETTE, 0x09F7C3D4, 0x090EB1DA, 0x09F74C74, 640, 32, 640},
};

// First id of each kind's group; kinds 26 and 27 have no cards.
const u8 sMapCardKindBaseIds[28] = {
    10,  0,   170, 50,  40,  190, 20, 30, 160, 180, 210, 100, 90, 110,
    120, 200, 140, 150, 130, 60,  70, 80, 220, 230, 240, 250, 10, 250,
};
