#pragma once
// The room generator's records on a synthetic cartridge and the text picture
// of a generated room.
//
// Forms 0-27 (forms 0-14 cover layouts 0-7 and the widths the tests need; the
// launcher's 15-27 repeat them), a room shape per room type, the three piece
// tables, and per world a room definition with its own three piece sheets
// (the BG2 sheet holds the filler entry 832, the BG1 sheet entry 272) over a
// block of plain single-colour tiles and a palette, so that rooms show. The BG1
// pieces above a near rim are a thin lip at their foot, so that an actor on the
// rim shows.
#include <cstdint>
#include <string>

#include "random_draws.h"
#include "synthetic_cart.h"

// Form records used by the tests: layout, widths, height steps, depths.
struct FieldCartForm {
    uint8_t layout, minWidth, maxWidth, minHeight, maxHeight, minDepth, maxDepth;
};
extern const FieldCartForm kFieldCartForms[28];

// Sheet bases of a world's room definition.
uint32_t FieldCartMap3(int world);
uint32_t FieldCartMap2(int world);
uint32_t FieldCartMap1(int world);
// The tile value every sheet entry of a piece holds (a BG1 piece above a near
// rim: its colour, as a lip), and the fillers.
uint16_t FieldCartPieceTile(int layer, int piece, int world);
constexpr uint16_t kFieldCartBg2Filler = 0x17;
constexpr uint16_t kFieldCartBg1Filler = 0x1F;
// The highest battle offset of a room shape: a world's ordinary battles are
// its base plus 0-9.
constexpr uint8_t kFieldCartBattleOffsetMax = 9;

// Colour c (0-63) of the rooms' palette (BGR555).
constexpr uint16_t FieldCartRoomColour(int c) { return uint16_t((c * 0x0421 + 0x1234) & 0x7FFF); }

// Forms, room shapes, piece tables, room definitions, sheets, tiles, palette.
void PutFieldCart(SyntheticCart& cart);
// Floor 0 of the first story for generator tests: room 0 leads through its
// sides 0-3 to `links`; the other rooms lead nowhere. Not part of PutFieldCart
// (the floor graph's own fixture owns the floor tables).
void PutGeneratorFloor(SyntheticCart& cart, const uint8_t (&links)[4]);
// Where that floor's link table lies (room 0's four links first).
uint32_t FieldCartFloorLinks();
// The map launcher's world table and a debug font that shows every glyph.
void PutMapLauncherArt(SyntheticCart& cart);

// The text picture of the current grid (MapDumpGrid) as a string.
std::string DumpMapGrid();
// One room as the developer switch builds it: header line and picture; empty
// when refused.
std::string GenerateRoomText(int world, int roomType, uint32_t seed, uint32_t* draws = nullptr);
