// Background pieces, stairs and jump spots of a generated room. Variant
// choices draw random numbers in the order written; the BG1 steps draw none.
#include "map_pieces.h"

#include <initializer_list>

#include "gba/divide.h"
#include "gba/memory.h"
#include "port/port.h"

// Value of a BG2 piece's sheet field that selects the room's map2 sheet in MapCellSetBg2Piece;
// other values fall back to map3.
#define PIECE_SHEET_BG2 1
#define PIECE_ROWS_WIDTH 32  // entries per sheet row
#define PIECE_SPAN_BYTES 72  // a 4 x 2 piece spans 32 + 4 entries
// Masks a height difference: drops the 8 fraction bits and the top byte, so the limits below
// compare in 8.8 pixels, 48 * 256 = 0x3000 and 32 * 256 = 0x2000.
#define WALL_HEIGHT_BITS 0x00FFFF00
#define LOW_WALL 0x3000     // 48 pixels
#define SHORT_SLOPE 0x2000  // 32 pixels

// Each limits one log message to a single print until MapAssignCellPieces clears both; the stair
// code shares them through SheetPiece.
static u8 sLoggedEmptyPiece, sLoggedSheet;

// Definitions lie 4 bytes apart in the table, so piece 10 is read at table + 40. There is no range
// check here; the callers clamp the number first.
static const MapPieceDef* PieceDef(u32 table, u8 piece) { return GBA_PTR(const MapPieceDef, table + 4u * piece); }

// An out-of-range number reads definition 0, though the setters still store the number they were
// given in the cell.
static const MapPieceDef* Bg3Def(u8 p) { return PieceDef(MAP_BG3_PIECES_ADDR, p < MAP_BG3_PIECE_COUNT ? p : 0); }
static const MapPieceDef* Bg2Def(u8 p) { return PieceDef(MAP_BG2_PIECES_ADDR, p < MAP_BG2_PIECE_COUNT ? p : 0); }

// One draw: a variant of a piece. A piece with no variants gets none.
static u8 DrawVariant(const MapPieceDef* def) { return u8(ModU32(MapRandom(), def->variants)); }

// The first entry of a piece in a sheet: variant v, `shift` piece columns
// to the right. Null when the piece has no variants or leaves the cartridge.
static const u16* SheetPiece(u32 sheet, const MapPieceDef* def, u8 v, u32 shift, bool counted = true) {
    // Callers pass counted = false for BG1, whose pieces use variant 0 whatever their count says.
    if (counted && def->variants == 0) {
        if (!sLoggedEmptyPiece) PortLog("map: piece at 0x%08X has no variants; no tiles", GbaAddr(def));
        sLoggedEmptyPiece = 1;
        return nullptr;
    }
    // Variants wrap to a new piece row after eight, while shift is added after the wrap. With col
    // 1, row 2, v 10 and shift 3 this gives column 1 + 2 + 3 = 6 and row 2 + 1 = 3, so entry 3 *
    // 64 + 6 * 4 = 216, 432 bytes into the sheet.
    u32 col = def->col + v % 8 + shift;
    u32 row = def->row + v / 8;
    u32 addr = sheet + 2u * (row * 2 * PIECE_ROWS_WIDTH + col * 4);
    // A sheet of 0 means there is no room definition or it names no sheet. The span covers both
    // tile rows of the piece, so its last entry is checked as well as its first.
    if (!sheet || !IsRomAddress(addr, PIECE_SPAN_BYTES, 2)) {
        if (!sLoggedSheet) PortLog("map: piece at 0x%08X lies outside its sheet 0x%08X; no tiles", GbaAddr(def), sheet);
        sLoggedSheet = 1;
        return nullptr;
    }
    return GBA_PTR(const u16, addr);
}

static u32 Map3() { return MapGetRoomDef() ? MapGetRoomDef()->map3 : 0; }
static u32 Map2() { return MapGetRoomDef() ? MapGetRoomDef()->map2 : 0; }
static u32 Map1() { return MapGetRoomDef() ? MapGetRoomDef()->map : 0; }

// Uses one random number per existing cell and none for a null one, so adding or dropping a call
// shifts every later draw of the room.
void MapCellSetBg3Piece(MapCell* cell, u8 piece) {
    if (!cell) return;
    const MapPieceDef* def = Bg3Def(piece);
    u8 v = DrawVariant(def);
    cell->bg3Piece = piece;
    cell->bg3Map = SheetPiece(Map3(), def, v, 0);
}

void MapCellSetFloorBg3Piece(MapCell* cell) {
    if (!cell) return;
    // Bit 0 wins when both flag bits are set.
    u8 piece = (cell->flags & 1) ? 1 : (cell->flags & 2) ? 2 : 0;
    MapCellSetBg3Piece(cell, piece);
}

// Takes the variant from the caller and draws nothing, so neighbouring cells can share one
// variant.
void MapCellSetBg2Piece(MapCell* cell, u8 piece, u8 variant) {
    if (!cell) return;
    const MapPieceDef* def = Bg2Def(piece);
    // The sheet holds four runs of n variants side by side: plain, left edge, right edge, both.
    // With n = 2 and variant 1, a right-edge cell takes column 4 + 1 = 5, and a cell with both
    // edges column 6 + 1 = 7.
    u32 n = def->variants, shift = 0;
    if (cell->flags & MAP_CELL_FLAG_EDGE_LEFT) shift += n;
    if (cell->flags & MAP_CELL_FLAG_EDGE_RIGHT) shift += 2 * n;
    cell->bg2Piece = piece;
    cell->bg2Map = SheetPiece(def->sheet == PIECE_SHEET_BG2 ? Map2() : Map3(), def, variant, shift);
}

// For wall faces. A cell without an edge flag only has its piece number recorded: bg2Map keeps its
// old value and no random number is used.
void MapCellSetBg2EdgePiece(MapCell* cell, u8 piece) {
    if (!cell) return;
    cell->bg2Piece = piece;
    u16 edges = cell->flags & (MAP_CELL_FLAG_EDGE_LEFT | MAP_CELL_FLAG_EDGE_RIGHT);
    if (!edges) return;
    const MapPieceDef* def = Bg2Def(piece);
    u8 v = DrawVariant(def);
    u32 n = def->variants;
    // The run order differs from MapCellSetBg2Piece: left edge first, then right, then both, with
    // no plain run. With n = 3 a right edge starts at column 3 and both edges at column 6.
    u32 shift = edges == MAP_CELL_FLAG_EDGE_RIGHT                               ? n
                : edges == (MAP_CELL_FLAG_EDGE_LEFT | MAP_CELL_FLAG_EDGE_RIGHT) ? 2 * n
                                                                                : 0;
    cell->bg2Map = SheetPiece(Map3(), def, v, shift);
}

void MapCellSetBg2CornerPiece(MapCell* cell, u8 piece) {
    if (!cell) return;
    const MapPieceDef* def = Bg2Def(piece);
    // The piece number decides which edge flag counts: 23-25 and 32-34 look at the left edge,
    // 26-31 at the right. Other numbers, such as 35 and 36, are not shifted. Corner pieces use
    // variant 0 and draw nothing.
    bool leftSet = (piece >= 23 && piece <= 25) || (piece >= 32 && piece <= 34);
    bool rightSet = piece >= 26 && piece <= 31;
    bool edge = (leftSet && (cell->flags & MAP_CELL_FLAG_EDGE_LEFT)) ||
                (rightSet && (cell->flags & MAP_CELL_FLAG_EDGE_RIGHT));
    cell->bg2Piece = piece;
    cell->bg2Map = SheetPiece(Map2(), def, 0, edge ? def->variants : 0);
}

// Variant 255 asks for a draw; other values are used as given. Edge flags are ignored here, unlike
// in MapCellSetBg2Piece.
void MapCellSetBg2PieceVariant(MapCell* cell, u8 piece, u8 variant) {
    if (!cell) return;
    const MapPieceDef* def = Bg2Def(piece);
    if (variant == 255) variant = DrawVariant(def);
    cell->bg2Piece = piece;
    cell->bg2Map = SheetPiece(Map2(), def, variant, 0);
}

// Lets a caller draw once and pass the result to several pieces that must match, as MapBuildStairs
// does.
u8 GetRandomPieceVariant(u8 piece) { return DrawVariant(Bg2Def(piece)); }

// Uses one draw, for BG3. A position without a cell is harmless because both setters skip null.
void MapSetCornerCellPieces(s16 x, s16 y, u8 bg3Piece, u8 bg2Piece) {
    MapCell* c = MapCellAt(x, y);
    MapCellSetBg3Piece(c, bg3Piece);
    MapCellSetBg2CornerPiece(c, bg2Piece);
}

void MapCellSetBg1Piece(s16 x, s16 y, u8 piece) {
    MapCell* c = MapCellAt(x, y);
    if (!c) return;
    c->bg1Piece = piece;
    c->bg1Map = SheetPiece(Map1(), PieceDef(MAP_BG1_PIECES_ADDR, piece < MAP_BG1_PIECE_COUNT ? piece : 0), 0, 0, false);
}

// ---- BG3 and BG2 -----------------------------------------------------------

static bool IsCorner(s16 x, s16 y) {
    const MapCell* c = MapCellAt(x, y);
    return c && (c->flags & MAP_CELL_FLAG_CORNER);
}

// A sloping rim (type 3 or 5) and the face and floor below it.
static void AssignSlopeRim(MapCell* c, s16 x, s16 y, u32 h, bool left) {
    // Either cell may be null near the room's end; the setters below skip it.
    MapCell* below = MapCellAt(x, s16(y + 1));
    MapCell* twoBelow = MapCellAt(x, s16(y + 2));
    u8 face = left ? 4 : 5;
    u8 base = left ? 15 : 20;  // the base piece the floor below takes
    if (c->flags & MAP_CELL_FLAG_CORNER) {
        u8 corner = left ? 23 : 29;
        MapCellSetFloorBg3Piece(c);
        MapCellSetBg2CornerPiece(c, corner);
        // On a short slope the face row sits directly on the base, so the rim lays all three rows
        // itself. Setting BG3 in the lower two makes the downward scan in MapAssignCellPieces pass
        // over them.
        if (h <= SHORT_SLOPE) {
            MapCellSetBg3Piece(below, face);
            MapCellSetBg2CornerPiece(below, u8(corner + 2));
            // A corner base has its own pieces, so it is left for AssignSlopeBase.
            if (!IsCorner(x, s16(y + 2))) {
                MapCellSetFloorBg3Piece(twoBelow);
                MapCellSetBg2Piece(twoBelow, base, 0);
            }
        } else {
            MapCellSetBg3Piece(below, face);
            MapCellSetBg2CornerPiece(below, u8(corner + 1));
        }
        return;
    }
    u8 rim = left ? 13 : 18;
    // One variant, drawn from the rim's count, serves the whole column so that its pieces match.
    // It is not reduced to the other pieces' counts. It must be drawn before the floor's variant
    // to keep the random order.
    u8 v = DrawVariant(Bg2Def(rim));
    MapCellSetFloorBg3Piece(c);
    MapCellSetBg2Piece(c, rim, v);
    // Changes only BG2 of the row above. That row was scanned earlier, so this replaces the BG2
    // piece it received then.
    MapCellSetBg2Piece(MapCellAt(x, s16(y - 1)), left ? 47 : 49, v);
    if (h <= SHORT_SLOPE) {
        // With a corner base two rows down, the face between is left alone too: AssignSlopeBase
        // writes it when the scan reaches that corner.
        if (!IsCorner(x, s16(y + 2))) {
            MapCellSetBg3Piece(below, face);
            MapCellSetBg2Piece(below, left ? 17 : 22, v);
            MapCellSetFloorBg3Piece(twoBelow);
            MapCellSetBg2Piece(twoBelow, base, v);
        }
    } else {
        MapCellSetBg3Piece(below, face);
        MapCellSetBg2Piece(below, left ? 14 : 19, v);
    }
}

// A sloping base (type 4 or 6) and the face above it.
static void AssignSlopeBase(MapCell* c, s16 x, s16 y, u32 h, bool left) {
    MapCell* above = MapCellAt(x, s16(y - 1));
    u8 face = left ? 4 : 5;
    if (c->flags & MAP_CELL_FLAG_CORNER) {
        u8 corner = left ? 26 : 32;
        MapCellSetFloorBg3Piece(c);
        MapCellSetBg2CornerPiece(c, corner);
        MapCellSetBg3Piece(above, face);
        // On a short slope this same cell touches both ends. 35 or 36 joins a corner rim to a
        // corner base; otherwise 28 or 34 is used. It replaces what the rim or face wrote there
        // earlier.
        if (h <= SHORT_SLOPE)
            MapCellSetBg2CornerPiece(above, IsCorner(x, s16(y - 2)) ? (left ? 35 : 36) : u8(corner + 2));
        else
            MapCellSetBg2CornerPiece(above, u8(corner + 1));
        return;
    }
    u8 base = left ? 15 : 20;
    u8 v = DrawVariant(Bg2Def(base));
    MapCellSetFloorBg3Piece(c);
    MapCellSetBg2Piece(c, base, v);
    // On a short slope the row above belongs to the rim, which has already chosen its piece.
    if (h > SHORT_SLOPE) {
        MapCellSetBg3Piece(above, face);
        MapCellSetBg2Piece(above, u8(base + 1), v);
    }
}

static void AssignCell(MapCell* c, s16 x, s16 y) {
    // Z grows downwards, so lower minus upper is the wall's height in 8.8 pixels.
    u32 h = u32(c->lowerZ - c->upperZ) & WALL_HEIGHT_BITS;
    switch (c->type) {
        case MAP_CELL_TYPE_FLOOR: MapCellSetFloorBg3Piece(c); break;
        case MAP_CELL_TYPE_BACK_WALL_TOP: {
            // The shared variant is drawn before the floor's BG3 variant; swapping the two would
            // change the generated room.
            u8 v = DrawVariant(Bg2Def(7));
            MapCellSetBg2Piece(MapCellAt(x, s16(y - 1)), 48, v);
            MapCellSetFloorBg3Piece(c);
            // Up to 48 pixels, one piece (9) does for the top. A higher wall takes 7 with 8 below
            // it, and the BG3 piece set below keeps the scan from assigning that row again.
            if (h <= LOW_WALL) {
                MapCellSetBg2Piece(c, 9, v);
            } else {
                MapCellSetBg2Piece(c, 7, v);
                MapCell* below = MapCellAt(x, s16(y + 1));
                MapCellSetBg3Piece(below, 3);
                MapCellSetBg2Piece(below, 8, v);
            }
            break;
        }
        case MAP_CELL_TYPE_BACK_WALL_BASE: {
            u8 v = DrawVariant(Bg2Def(10));
            MapCellSetFloorBg3Piece(c);
            if (h <= LOW_WALL) {
                MapCellSetBg2Piece(c, 12, v);
            } else {
                MapCellSetBg2Piece(c, 10, v);
                // The row above was visited earlier in the scan, so its face pieces are
                // overwritten here, after any random numbers they used.
                MapCell* above = MapCellAt(x, s16(y - 1));
                MapCellSetBg3Piece(above, 3);
                MapCellSetBg2Piece(above, 11, v);
            }
            break;
        }
        case MAP_CELL_TYPE_LEFT_WALL_TOP: AssignSlopeRim(c, x, y, h, true); break;
        case MAP_CELL_TYPE_RIGHT_WALL_TOP: AssignSlopeRim(c, x, y, h, false); break;
        case MAP_CELL_TYPE_LEFT_WALL_BASE: AssignSlopeBase(c, x, y, h, true); break;
        case MAP_CELL_TYPE_RIGHT_WALL_BASE: AssignSlopeBase(c, x, y, h, false); break;
        case MAP_CELL_TYPE_BACK_WALL_FACE:
        case MAP_CELL_TYPE_LEFT_WALL_FACE:
        case MAP_CELL_TYPE_RIGHT_WALL_FACE: {
            // Relies on the three face types being consecutive in the order back, left, right: a
            // right face gives k = 2, BG3 piece 5 and BG2 piece 6.
            u8 k = u8(c->type - MAP_CELL_TYPE_BACK_WALL_FACE);
            MapCellSetBg3Piece(c, u8(3 + k));
            MapCellSetBg2EdgePiece(c, u8(4 + k));
            break;
        }
        default: break;
    }
}

// Walks each column from top to bottom, and cells handle their neighbours on that assumption: rows
// filled from above are skipped, rows already passed are overwritten. Only cells whose BG3 piece
// is still unset are assigned, so pieces placed beforehand stay.
void MapAssignCellPieces() {
    sLoggedEmptyPiece = sLoggedSheet = 0;
    s16 cols = s16(MapGetCols()), rows = s16(MapGetRows());
    for (s16 x = 0; x < cols; x++) {
        for (s16 y = 0; y < rows; y++) {
            MapCell* c = MapCellAt(x, y);
            if (c && c->bg3Piece == MAP_BG3_PIECE_UNSET) AssignCell(c, x, y);
        }
    }
}

// ---- BG1 -------------------------------------------------------------------

static bool Bounded(s32 x, s32 y) { return !MapCellIsUnbounded(s16(x), s16(y)); }
static bool HasType(s32 x, s32 y, u8 type) { return MapCellHasType(s16(x), s16(y), type); }
static void Bg1(s32 x, s32 y, u8 piece) { MapCellSetBg1Piece(s16(x), s16(y), piece); }
static void Bg1Pair(s32 x, s32 y, u8 upper, u8 lower) {
    Bg1(x, y, upper);
    Bg1(x, y + 1, lower);
}

// Overhangs seven rows above a wall that reaches the top of the room.
static void MapAssignWallTopPieces(s16 x, s16 y) {
    // The wall is looked up seven rows below the cell being painted: a wall at row 12 puts its
    // overhang at row 5, and for bases at row 6 as well.
    const MapCell* b = MapCellAt(x, s16(y + 7));
    if (!b || b->upperZ != MAP_Z_NONE_ABOVE || b->type < 2 || b->type > 9) return;
    bool rowAbove = y + 6 < MapGetRows();
    switch (b->type) {
        case MAP_CELL_TYPE_BACK_WALL_BASE:
            // The right neighbour is tested first, so a wall with bounded cells on both sides
            // takes the right-hand pair.
            if (Bounded(x + 1, y + 7))
                Bg1Pair(x, y, 2, 34);
            else if (Bounded(x - 1, y + 7))
                Bg1Pair(x, y, 3, 35);
            else
                Bg1Pair(x, y, 1, 4);
            break;
        case MAP_CELL_TYPE_LEFT_WALL_BASE:
            if (Bounded(x + 1, y + 6))
                Bg1Pair(x, y, 18, 19);
            else if (x > 0 && Bounded(x - 1, y + 7))
                Bg1Pair(x, y, 26, 27);
            else
                Bg1Pair(x, y, 6, 7);
            break;
        case MAP_CELL_TYPE_RIGHT_WALL_BASE:
            if (x > 0 && Bounded(x - 1, y + 6))
                Bg1Pair(x, y, 20, 21);
            else if (Bounded(x + 1, y + 7))
                Bg1Pair(x, y, 28, 29);
            else
                Bg1Pair(x, y, 8, 9);
            break;
        case MAP_CELL_TYPE_BACK_WALL_FACE:
        case MAP_CELL_TYPE_LEFT_WALL_FACE:
        case MAP_CELL_TYPE_RIGHT_WALL_FACE:
            // A sloping base diagonally above the wall cell decides first; the plain side tests
            // apply only when there is none. Faces paint one cell, not a pair.
            if (rowAbove && x > 0 && HasType(x - 1, y + 6, MAP_CELL_TYPE_RIGHT_WALL_BASE))
                Bg1(x, y, 15);
            else if (rowAbove && HasType(x + 1, y + 6, MAP_CELL_TYPE_LEFT_WALL_BASE))
                Bg1(x, y, 14);
            else if (Bounded(x + 1, y + 7))
                Bg1(x, y, 2);
            else
                Bg1(x, y, Bounded(x - 1, y + 7) ? 3 : 1);
            break;
        default: break;  // sloping rims: nothing
    }
}

// A rim or face with open void below it.
static void MapAssignLedgePieces(s16 x, s16 y) {
    const MapCell* e = MapCellAt(x, y);
    // A cell that already has a BG1 piece is skipped, so an overhang just placed here, or a side
    // piece written from the column to the left, takes precedence. The writes to neighbours below
    // make no such check.
    if (!e || e->lowerZ != MAP_Z_NONE_BELOW || e->bg1Piece != 0 || e->type < 1 || e->type > 9) return;
    bool rowBelow = y + 1 < MapGetRows();
    switch (e->type) {
        case MAP_CELL_TYPE_BACK_WALL_TOP:
            Bg1(x, y, 1);
            if (y > 0) Bg1(x, y - 1, 5);
            if (x > 0 && Bounded(x - 1, y)) {
                Bg1(x - 1, y, 3);
                Bg1(x - 1, y - 1, 37);
            }
            if (Bounded(x + 1, y)) {
                Bg1(x + 1, y, 2);
                Bg1(x + 1, y - 1, 36);
            }
            break;
        case MAP_CELL_TYPE_LEFT_WALL_TOP:
            Bg1(x, y, 12);
            if (y > 0) Bg1(x, y - 1, 13);
            if (rowBelow && x > 0 && Bounded(x - 1, y + 1)) {
                Bg1(x, y + 1, 1);
                Bg1(x - 1, y + 1, 24);
                Bg1(x - 1, y, 25);
            }
            // The bounded side gets a strip of four cells. A rim at (5, 9) puts 33 at (6, 7), 32
            // at (6, 8), 2 at (6, 9), and at (6, 10) either 2 or 16 depending on whether that cell
            // is bounded.
            if (Bounded(x + 1, y)) {
                Bg1(x + 1, y - 1, 32);
                Bg1(x + 1, y - 2, 33);
                Bg1(x + 1, y, 2);
                Bg1(x + 1, y + 1, Bounded(x + 1, y + 1) ? 2 : 16);
            }
            break;
        case MAP_CELL_TYPE_RIGHT_WALL_TOP:
            Bg1(x, y, 10);
            if (y > 0) Bg1(x, y - 1, 11);
            if (rowBelow && Bounded(x + 1, y + 1)) {
                Bg1(x, y + 1, 1);
                Bg1(x + 1, y + 1, 22);
                Bg1(x + 1, y, 23);
            }
            // Mirror of the left rim's strip, in column x - 1.
            if (x > 0 && Bounded(x - 1, y)) {
                Bg1(x - 1, y - 1, 30);
                Bg1(x - 1, y - 2, 31);
                Bg1(x - 1, y, 3);
                Bg1(x - 1, y + 1, Bounded(x - 1, y + 1) ? 3 : 17);
            }
            break;
        case MAP_CELL_TYPE_BACK_WALL_FACE:
        case MAP_CELL_TYPE_LEFT_WALL_FACE:
        case MAP_CELL_TYPE_RIGHT_WALL_FACE:
            Bg1(x, y, 1);
            if (rowBelow) {
                // A sloping rim one row down and to the side continues this face, so the pair
                // covers the neighbour at both rows. The bounded tests that follow may overwrite
                // its upper cell.
                if (x > 0 && HasType(x - 1, y + 1, MAP_CELL_TYPE_LEFT_WALL_TOP)) Bg1Pair(x - 1, y, 3, 17);
                if (HasType(x + 1, y + 1, MAP_CELL_TYPE_RIGHT_WALL_TOP)) Bg1Pair(x + 1, y, 2, 16);
            }
            if (x > 0 && Bounded(x - 1, y)) {
                // Directly under a left rim the neighbour takes the same 24 and 25 that the rim
                // uses beside its own lower row, so the two agree whichever is written last.
                if (y > 0 && HasType(x, y - 1, MAP_CELL_TYPE_LEFT_WALL_TOP)) {
                    Bg1(x - 1, y, 24);
                    Bg1(x - 1, y - 1, 25);
                } else {
                    Bg1(x - 1, y, 3);
                }
            }
            if (Bounded(x + 1, y)) {
                if (y > 0 && HasType(x, y - 1, MAP_CELL_TYPE_RIGHT_WALL_TOP)) {
                    Bg1(x + 1, y, 22);
                    Bg1(x + 1, y - 1, 23);
                } else {
                    Bg1(x + 1, y, 2);
                }
            }
            break;
        default: break;  // bases: nothing
    }
}

// The room's side frame: a left or right column cell takes the frame piece
// unless its overhang already joins the edge.
static void ReplaceBorderPiece(s16 x, s16 y, const u8 (&from)[9], const u8 (&to)[9]) {
    const MapCell* c = MapCellAt(x, y);
    if (!c) return;
    for (u32 i = 0; i < 9; i++) {
        if (c->bg1Piece == from[i]) {
            Bg1(x, y, to[i]);
            return;
        }
    }
}

static void MapAssignLeftBorderPiece(s16 y) {
    static constexpr u8 kFrom[9] = {0, 6, 7, 10, 11, 18, 19, 22, 23};
    // An empty cell (0) becomes 2, 6 becomes 14 and 10 becomes 16; the other listed pieces become
    // 2.
    static constexpr u8 kTo[9] = {2, 14, 2, 16, 2, 2, 2, 2, 2};
    ReplaceBorderPiece(0, y, kFrom, kTo);
}

static void MapAssignRightBorderPiece(s16 y) {
    // Mirror of the left table: 0 becomes 3, 8 becomes 15 and 12 becomes 17.
    static constexpr u8 kFrom[9] = {0, 8, 9, 12, 13, 20, 21, 24, 25};
    static constexpr u8 kTo[9] = {3, 15, 3, 17, 3, 3, 3, 3, 3};
    ReplaceBorderPiece(s16(MapGetCols() - 1), y, kFrom, kTo);
}

void MapAssignBg1Pieces() {
    s16 cols = s16(MapGetCols()), rows = s16(MapGetRows());
    for (s16 x = 0; x < cols; x++) {
        for (s16 y = 0; y < rows; y++) {
            MapAssignWallTopPieces(x, y);
            MapAssignLedgePieces(x, y);
        }
    }
    // Runs after the full scan because cells in the next column also write into the border
    // columns; replacing earlier could be undone.
    for (s16 y = 0; y < rows; y++) {
        MapAssignLeftBorderPiece(y);
        MapAssignRightBorderPiece(y);
    }
}

// ---- Stairs and jump spots ---------------------------------------------------

static bool HasEdgeOrCorner(const MapCell* c) {
    // The cell must not be null.
    return c->flags & (MAP_CELL_FLAG_EDGE_LEFT | MAP_CELL_FLAG_EDGE_RIGHT | MAP_CELL_FLAG_CORNER);
}

// Whether a candidate whose rim is as high as the best so far wins the tie.
static bool WinsTie(const MapPlatform* p, s16 x) {
    u16 r = MapRandom();
    // Picks a random limit from left to right and accepts columns before it. With left 10, right
    // 14 and r % 5 = 3 the limit is 13, so x = 12 wins and x = 13 loses. Columns further left win
    // more often.
    return x < p->left + ModS32(r, s32(p->right) - p->left + 1);
}

// A lower rim (shorter climb) wins; equal heights are settled by a draw.
static bool Prefer(const MapPlatform* p, const MapCell* t, s16 x) {
    // Z grows downwards, so the larger upperZ is the lower rim. Only equal heights use a random
    // number.
    if (t->upperZ > p->spotUpperZ) return true;
    if (t->upperZ < p->spotUpperZ) return false;
    return WinsTie(p, x);
}

static void TakeSpot(MapPlatform* p, const MapCell* t, s16 x, s16 ty, bool stairs) {
    // Stores the rim's position, not the base's; MapBuildStairs and MapMarkJumpSpot both start
    // there and work down.
    p->x = u16(x);
    p->y = u16(ty);
    p->spotType = t->type;
    p->spotUpperZ = t->upperZ;
    p->spotLowerZ = t->lowerZ;
    if (stairs) p->hasStairs = 1;
}

void MapFindPlatformStairs(MapPlatform* p) {
    s16 top = s16(MapGetTopRow()), bottom = s16(MapGetBottomRow());
    for (s16 x = s16(p->left); x < p->right; x++) {
        for (s16 y = top; y < bottom; y++) {
            const MapCell* c = MapCellAt(x, y);
            if (!c || (c->type != MAP_CELL_TYPE_LEFT_WALL_BASE && c->type != MAP_CELL_TYPE_RIGHT_WALL_BASE)) continue;
            // The base must stand on this platform's floor and its wall must have a real top.
            if (c->upperZ == MAP_Z_NONE_ABOVE || c->lowerZ != p->z) continue;
            s32 wall = p->z - c->upperZ;
            // Walls of 48 pixels or less get neither stairs nor a jump spot.
            if ((u32(wall) & WALL_HEIGHT_BITS) <= LOW_WALL) continue;
            // Climbs one row for each MAP_Z_ROW of wall to reach the rim cell in the same column.
            s16 ty = s16(y - DivS32(wall, MAP_Z_ROW));
            const MapCell* t = MapCellAt(x, ty);
            if (!t) continue;
            // Stairs need both ends free of edges and corners. The first such place wins outright,
            // even over a lower jump spot, and without a draw; later ones must be preferred to it.
            if (!HasEdgeOrCorner(c) && !HasEdgeOrCorner(t)) {
                if (!p->hasStairs || Prefer(p, t, x)) TakeSpot(p, t, x, ty, true);
            } else if (!p->hasStairs && Prefer(p, t, x)) {
                TakeSpot(p, t, x, ty, false);
            }
        }
    }
}

static void KeepClear(s32 x, s32 y) {
    MapCell* c = MapCellAt(s16(x), s16(y));
    if (c) c->flags |= MAP_CELL_FLAG_KEEP_CLEAR;
}

static void StairPiece(MapCell* c, u8 piece, u8 v) {
    if (!c) return;
    // Replaces the wall's BG2 piece and leaves BG3 alone, so the wall pieces have to be assigned
    // before the stairs.
    MapCellSetBg2PieceVariant(c, piece, v);
    c->flags |= MAP_CELL_FLAG_STAIRS;
}

// Follows one column down from the rim and stops at the first sloping base, at a position without
// a cell or at the last row.
void MapBuildStairs(u16 x, u16 yStart) {
    s16 cx = s16(x);
    for (s32 y = yStart; y < MapGetRows();) {
        MapCell* c = MapCellAt(cx, s16(y));
        if (!c) return;
        MapCell* below = MapCellAt(cx, s16(y + 1));
        MapCell* above = MapCellAt(cx, s16(y - 1));
        switch (c->type) {
            case MAP_CELL_TYPE_LEFT_WALL_TOP:
            case MAP_CELL_TYPE_RIGHT_WALL_TOP: {
                s32 side = c->type == MAP_CELL_TYPE_LEFT_WALL_TOP ? -1 : 1;
                u8 piece = c->type == MAP_CELL_TYPE_LEFT_WALL_TOP ? 38 : 43;
                // Keeps the upper landing free. For a left rim at (8, 5) these are (8, 4), (7, 5)
                // and (7, 4).
                KeepClear(cx, y - 1);
                KeepClear(cx + side, y);
                KeepClear(cx + side, y - 1);
                u8 v = GetRandomPieceVariant(piece);
                StairPiece(c, piece, v);
                StairPiece(below, u8(piece + 1), v);
                // The row below already has its stair piece, so the walk skips it.
                y += 2;
                break;
            }
            case MAP_CELL_TYPE_LEFT_WALL_FACE:
            case MAP_CELL_TYPE_RIGHT_WALL_FACE: {
                u8 piece = c->type == MAP_CELL_TYPE_LEFT_WALL_FACE ? 37 : 42;
                StairPiece(c, piece, GetRandomPieceVariant(piece));
                y++;
                break;
            }
            case MAP_CELL_TYPE_LEFT_WALL_BASE:
            case MAP_CELL_TYPE_RIGHT_WALL_BASE: {
                s32 side = c->type == MAP_CELL_TYPE_LEFT_WALL_BASE ? 1 : -1;
                u8 piece = c->type == MAP_CELL_TYPE_LEFT_WALL_BASE ? 40 : 45;
                // Keeps the lower landing free, on the opposite side from the rim's.
                KeepClear(cx, y + 1);
                KeepClear(cx + side, y);
                KeepClear(cx + side, y + 1);
                u8 v = GetRandomPieceVariant(piece);
                StairPiece(c, piece, v);
                // Overwrites the middle piece the walk has just put in the row above.
                StairPiece(above, u8(piece + 1), v);
                return;
            }
            default: y++; break;
        }
    }
}

void MapMarkJumpSpot(MapPlatform* p) {
    s16 x = s16(p->x);
    s32 r = p->y;
    const MapCell* c = nullptr;
    // Bounded by the last row: a column without a sloping base marks nothing.
    for (; r < MapGetRows(); r++) {
        c = MapCellAt(x, s16(r));
        if (c && (c->type == MAP_CELL_TYPE_LEFT_WALL_BASE || c->type == MAP_CELL_TYPE_RIGHT_WALL_BASE)) break;
        // Cleared so that c is non-null after the loop only if a base was found.
        c = nullptr;
    }
    if (!c) {
        PortLog("map: no wall base below the jump spot at (%d, %d); not marked", p->x, p->y);
        return;
    }
    s16 other = c->type == MAP_CELL_TYPE_RIGHT_WALL_BASE ? s16(x - 1) : s16(x + 1);
    // Marks a block of two by two cells: the base, its neighbour on the open side and the row
    // below both.
    for (s16 cx : {x, other}) {
        for (s32 cy = r; cy <= r + 1; cy++) {
            MapCell* m = MapCellAt(cx, s16(cy));
            if (m) m->flags |= MAP_CELL_FLAG_JUMP_PAD;
        }
    }
    // Moves the spot from the rim to the block's lower right cell. A left base at (8, 12) marks
    // columns 8-9 and gives (9, 13); a right base there marks columns 7-8 and gives (8, 13).
    p->x = u16(c->type == MAP_CELL_TYPE_RIGHT_WALL_BASE ? x : x + 1);
    p->y = u16(r + 1);
}

void MapPlacePlatformStairs() {
    // Searching and building both use random numbers, so the order from last platform to first is
    // part of the generated result.
    for (s32 i = MAP_PLATFORM_COUNT - 1; i >= 0; i--) {
        MapPlatform* p = GetMapPlatform(u8(i));
        if (p->z != MAP_PLATFORM_UNUSED) MapFindPlatformStairs(p);
        if (p->hasStairs)
            MapBuildStairs(p->x, p->y);
        else if (p->spotLowerZ != MAP_Z_NONE_BELOW)
            MapMarkJumpSpot(p);
    }
}
