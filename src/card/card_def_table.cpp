// The shape of the card catalog as the cartridge holds it, so that the
// user's own catalog (art, names and numbers) is found and used.
#include <cstddef>
#include <iterator>

#include "card/card_def.h"
#include "rom_table.h"

namespace {

// What every entry of an index range holds.
struct CardRange {
    u16 end;  // first index past the range
    u8 categoryLo, categoryHi;
    u16 flags;
    u16 kindLo, kindHi;
};
constexpr CardRange kRanges[] = {
    {170, CARD_CATEGORY_ATTACK, CARD_CATEGORY_ATTACK, 0, 0, 16},
    {240, CARD_CATEGORY_MAGIC, CARD_CATEGORY_MAGIC, 0, 18, 24},
    {260, CARD_CATEGORY_ITEM, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_FRIEND, 39, 40},
    {330, CARD_CATEGORY_MAGIC, CARD_CATEGORY_MAGIC, CARD_DEF_FLAG_SUMMON, 25, 31},
    {380, CARD_CATEGORY_ITEM, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_FRIEND, 41, 45},
    {450, CARD_CATEGORY_ITEM, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_ITEM, 32, 38},
    {655, CARD_CATEGORY_ENEMY, CARD_CATEGORY_ENEMY, 0, 47, 97},  // the enemy kinds run to 97
    {660, CARD_CATEGORY_ITEM, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_GIMMICK, 98, 102},
    {670, CARD_CATEGORY_ATTACK, CARD_CATEGORY_ATTACK, 0, 17, 17},
    {680, CARD_CATEGORY_ITEM, CARD_CATEGORY_ITEM, CARD_DEF_FLAG_FRIEND, 46, 46},
    {CARD_DEF_COUNT, CARD_CATEGORY_ATTACK, CARD_CATEGORY_MAGIC, 0, 105, 141},
};

const CardRange& RangeOf(u32 index) {
    u32 r = 0;
    while (index >= kRanges[r].end) r++;
    return kRanges[r];
}

bool CardRowOk(const RomView& rom, u32 table, u32 row, u32 index) {
    const CardRange& r = RangeOf(index);
    const u16 kind = rom.Half(row + offsetof(CardDef, kind));
    const u8 category = rom.Byte(row + offsetof(CardDef, category));
    const u8 value = rom.Byte(row + offsetof(CardDef, value));
    if (kind < r.kindLo || kind > r.kindHi || rom.Half(row + offsetof(CardDef, flags)) != r.flags) return false;
    if (category < r.categoryLo || category > r.categoryHi || value > 9) return false;
    // The move is read as a 16-bit number everywhere.
    if (rom.Word(row + offsetof(CardDef, move)) > 0xFFFF) return false;
    if (index >= CARD_PLAYER_INDEX_END) return true;
    // A player group: ten values in order, one catalog number, one cost.
    const u32 group = index / 10;
    const u32 first = table + group * 10 * sizeof(CardDef);
    return value == index % 10 && rom.Half(row + offsetof(CardDef, catalogNumber)) == group * 10 + 1 &&
           rom.Half(row + offsetof(CardDef, cpCost)) == rom.Half(first + offsetof(CardDef, cpCost));
}

constexpr u32 kRow1 = sizeof(CardDef);
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_U16(offsetof(CardDef, catalogNumber), 1),
    ROM_ANCHOR_U8(kRow1 + offsetof(CardDef, value), 1),
    ROM_ANCHOR_U16(kRow1 + offsetof(CardDef, catalogNumber), 1),
    ROM_ANCHOR_U8(offsetof(CardDef, value), 0),
    ROM_ANCHOR_U32(offsetof(CardDef, kind), 0),  // kind 0, no flags
    ROM_ANCHOR_U8(offsetof(CardDef, category), CARD_CATEGORY_ATTACK),
};

// The art as the card screens load it: frames, 16 tiles, one palette.
constexpr RomPointerField kPointers[] = {
    {offsetof(CardDef, gfx), 2, 1, 2, nullptr, 0},       {offsetof(CardDef, tiles), 4, 1, 512, nullptr, 0},
    {offsetof(CardDef, palette), 2, 1, 32, nullptr, 0},  {offsetof(CardDef, name), 1, 1, 1, nullptr, 0},
    {offsetof(CardDef, gfx2), 2, 1, 2, nullptr, 0},      {offsetof(CardDef, tiles2), 4, 1, 512, nullptr, 0},
    {offsetof(CardDef, palette2), 2, 1, 32, nullptr, 0},
};

}  // namespace

// clang-format off
const RomTableShape gCardDefTableShape = {
    "card catalogue", sizeof(CardDef), CARD_DEF_COUNT, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers),
    CardRowOk, nullptr, nullptr,
};
// clang-format on
