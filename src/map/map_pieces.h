#pragma once
// Background pieces of a completed grid (BG3 floors and faces, BG2 rims,
// bases, corners and stairs, BG1 overhangs and the side frame), then stairs
// or a jump spot per platform.
#include "gba/types.h"
#include "map_grid.h"

#define MAP_BG3_PIECES_ADDR 0x09829CE8u
#define MAP_BG2_PIECES_ADDR 0x09829D00u
#define MAP_BG1_PIECES_ADDR 0x09829DCCu
#define MAP_BG3_PIECE_COUNT 6
#define MAP_BG2_PIECE_COUNT 50
#define MAP_BG1_PIECE_COUNT 38

// A piece table record (4 bytes, indexed by piece id).
struct MapPieceDef {
    u8 sheet;     // BG2 table only: 1 = the BG2 sheet, else the BG3 sheet
    u8 col, row;  // variant 0, in pieces
    u8 variants;
};
static_assert(sizeof(MapPieceDef) == 4);

void MapAssignCellPieces();
void MapAssignBg1Pieces();
void MapFindPlatformStairs(MapPlatform* p);
void MapBuildStairs(u16 x, u16 y);
void MapMarkJumpSpot(MapPlatform* p);
void MapPlacePlatformStairs();

void MapCellSetBg3Piece(MapCell* cell, u8 piece);
void MapCellSetFloorBg3Piece(MapCell* cell);
void MapCellSetBg2Piece(MapCell* cell, u8 piece, u8 variant);
void MapCellSetBg2EdgePiece(MapCell* cell, u8 piece);
void MapCellSetBg2CornerPiece(MapCell* cell, u8 piece);
void MapCellSetBg2PieceVariant(MapCell* cell, u8 piece, u8 variant);  // 255 draws one
u8 GetRandomPieceVariant(u8 piece);
void MapSetCornerCellPieces(s16 x, s16 y, u8 bg3Piece, u8 bg2Piece);
void MapCellSetBg1Piece(s16 x, s16 y, u8 piece);
