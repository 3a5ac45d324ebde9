// The field players' animation tables as the cartridge holds them: 15 action
// rows of 5 facing columns, each cell a family's frame table, animation table
// and tiles with an animation id. The rows that share a family (the jump's
// five phases, the ledge's three, the climb in every column, the card pose)
// and the first character's standing family seen from the back fix the shape.
#include <cstddef>
#include <iterator>

#include "fld_player_anims.h"
#include "gba/memory.h"
#include "map/fld_player.h"
#include "rom_table.h"
#include "rom_tables.h"

static_assert(sizeof(FldAnimRef) == 16 && offsetof(FldAnimRef, animId) == 12, "a cell as the cartridge holds it");

namespace {

constexpr u32 kCell = sizeof(FldAnimRef), kRow = kCell * FLD_ANIM_COLUMNS;
// The first character's standing family, back column.
constexpr u32 kStandFrames = 0x09F5998Cu, kStandAnims = 0x09F59990u, kStandTiles = 0x0890767Cu;

// The family a cell shares with another: the row and column whose assets it
// repeats, and its animation id.
struct CellRule {
    u8 row, column, animId;
};

CellRule RuleOf(u32 row, u32 column) {
    if (row >= 3 && row <= 7) return {3, u8(column), u8(row - 3)};
    if (row == 8) return {8, 0, 0};
    if (row >= 9 && row <= 11) return {9, u8(column ? 1 : 0), u8(row - 9)};
    if (row == 12) return {12, u8(column == 4 ? 0 : column ? 1 : 0), 0};
    return {u8(row), u8(column), 0};
}

u32 CellAt(u32 table, u32 row, u32 column) { return table + row * kRow + column * kCell; }

bool SameFamily(const RomView& rom, u32 a, u32 b) {
    return rom.Word(a) == rom.Word(b) && rom.Word(a + 4) == rom.Word(b + 4) && rom.Word(a + 8) == rom.Word(b + 8);
}

bool PlayerRowOk(const RomView& rom, u32 table, u32 row, u32 action) {
    for (u32 column = 0; column < FLD_ANIM_COLUMNS; column++) {
        const CellRule rule = RuleOf(action, column);
        const u32 cell = row + column * kCell;
        if (rom.Word(cell + 12) != rule.animId) return false;  // the id, then zero padding
        if ((rule.row != action || rule.column != column) &&
            !SameFamily(rom, cell, CellAt(table, rule.row, rule.column)))
            return false;
    }
    return true;
}

// Every family of its own is another: no two of the 36 share their tables.
bool PlayerTableOk(const RomView& rom, u32 table) {
    u32 anims[FLD_ANIM_ACTIONS * FLD_ANIM_COLUMNS], count = 0;
    for (u32 row = 0; row < FLD_ANIM_ACTIONS; row++)
        for (u32 column = 0; column < FLD_ANIM_COLUMNS; column++) {
            const CellRule rule = RuleOf(row, column);
            if (rule.row != row || rule.column != column) continue;
            const u32 cell = CellAt(table, row, column);
            for (u32 i = 0; i < count; i++)
                if (anims[i] == rom.Word(cell + 4) || anims[i] == rom.Word(cell)) return false;
            anims[count++] = rom.Word(cell + 4);
            anims[count++] = rom.Word(cell);
        }
    return true;
}

bool SecondPlayerTableOk(const RomView& rom, u32 table) {
    return rom.Word(table) != kStandFrames && PlayerTableOk(rom, table);
}

// Each cell's frame table and animation table hold at least one address,
// its tiles at least one tile.
// clang-format off
#define FLD_CELL_POINTERS(c) {(c) * kCell, 4, 0, 4, nullptr, 0}, {(c) * kCell + 4, 4, 0, 4, nullptr, 0}, \
                             {(c) * kCell + 8, 4, 0, 32, nullptr, 0}
// clang-format on
constexpr RomPointerField kPointers[] = {FLD_CELL_POINTERS(0), FLD_CELL_POINTERS(1), FLD_CELL_POINTERS(2),
                                         FLD_CELL_POINTERS(3), FLD_CELL_POINTERS(4)};
#undef FLD_CELL_POINTERS

constexpr RomAnchor kFirstAnchors[] = {
    ROM_ANCHOR_U32(0, kStandFrames),
    ROM_ANCHOR_U32(4, kStandAnims),
    ROM_ANCHOR_U32(8, kStandTiles),
    ROM_ANCHOR_U32(12, 0),
};
// The second character's: the jump's fourth and fifth phases, the ledge hang.
constexpr RomAnchor kSecondAnchors[] = {
    ROM_ANCHOR_U32(7 * kRow + 12, 4), ROM_ANCHOR_U32(6 * kRow + 12, 3), ROM_ANCHOR_U32(10 * kRow + 12, 1),
    ROM_ANCHOR_ROM_WORD(0),           ROM_ANCHOR_ROM_WORD(4),
};

using Rows = const FldAnimRef (*)[FLD_ANIM_COLUMNS];

}  // namespace

// clang-format off
const RomTableShape gFldKeldanAnimTableShape = {
    "first field player", kRow, FLD_ANIM_ACTIONS, kFirstAnchors, std::size(kFirstAnchors), kPointers,
    std::size(kPointers), PlayerRowOk, PlayerTableOk, nullptr,
};
// clang-format on
// clang-format off
const RomTableShape gFldDorranAnimTableShape = {
    "second field player", kRow, FLD_ANIM_ACTIONS, kSecondAnchors, std::size(kSecondAnchors), kPointers,
    std::size(kPointers), PlayerRowOk, SecondPlayerTableOk, nullptr,
};
// clang-format on

const FldAnimRef (*FldPlayerAnimRows(const FldPlayerDef* def))[FLD_ANIM_COLUMNS] {
    const RomTableId id = def == &gFldDorranDef ? ROM_TABLE_FIELD_PLAYER_2 : ROM_TABLE_FIELD_PLAYER;
    if (const u32 found = RomTableAddr(id)) return reinterpret_cast<Rows>(static_cast<uintptr_t>(found));
    return def->anims;
}
