#pragma once
// Room decor: small multi-cell pictures laid over walls and floors where the
// surrounding pieces match a world's patterns. Layer-1 rules dress BG2,
// layer-2 rules BG1. Applied once after a room is built, before the player
// spawns; a kept room already carries its decor.
#include <cstddef>

#include "gba/types.h"

// Pieces that mark a cell as covered, so later patterns see the decor.
#define MAP_DECOR_BG2_MARK 50
#define MAP_DECOR_BG1_MARK 38
#define MAP_DECOR_ANY_BG3 7
#define MAP_DECOR_ROWS_ABOVE_TOP 7  // layer-1 anchors start this far above the top floor row

// Records of a longer list than these are not read (one log line).
#define MAP_DECOR_RULE_LIMIT 64
#define MAP_DECOR_PATTERN_LIMIT 64
#define MAP_DECOR_CHOICE_LIMIT 32

// A rule (cartridge); a world's list ends with a rule whose pattern is 0.
struct MapDecorRule {
    u32 pattern;
    u8 width;   // columns the decor may need from the anchor
    u8 height;  // rows it may need (layer 2 only)
    u8 chance;  // percent per fitting anchor
    u8 unused_07;
    u32 pieces;   // the decor choices
    u32 tilemap;  // the sheet the decor tiles come from
};
static_assert(sizeof(MapDecorRule) == 16);
static_assert(offsetof(MapDecorRule, pieces) == 8);

// A layer-1 pattern cell (cartridge); the list ends with bg3Piece 255.
struct MapCellPattern {
    s16 dx, dy;
    u8 bg3Piece;  // MAP_DECOR_ANY_BG3: any
    u8 bg2Piece;
    u16 edgeFlags;
    u16 edgeIgnoreMask;
    u16 unused_0A;
};
static_assert(sizeof(MapCellPattern) == 12);

// A decor choice (cartridge), in order of increasing threshold.
struct MapDecorChoice {
    u8 threshold;  // cumulative percent
    u8 col, row;   // sheet position of the top-left piece
    u8 width, height;
    u8 shape;  // MapDecorShape, layer 1 only
    u8 unused[2];
};
static_assert(sizeof(MapDecorChoice) == 8);

enum MapDecorShape : u8 {
    MAP_DECOR_SHAPE_RECT = 0,
    MAP_DECOR_SHAPE_RISING = 1,   // each column one row lower to the left
    MAP_DECOR_SHAPE_FALLING = 2,  // each column one row lower to the right
};

void MapApplyRoomDecor();
void MapApplyLayer1DecorRules(u32 list);
void MapApplyLayer2DecorRules(u32 list);
void MapApplyLayer1DecorRule(const MapDecorRule* rule);
void MapApplyLayer2DecorRule(const MapDecorRule* rule);
u8 MapPatternFits(s16 x, s16 y, const MapCellPattern* pattern);
u8 MapDecorCheckFits(s16 x, s16 y, const u8* pattern);
void MapPlaceLayer1DecorPiece(s16 x, s16 y, u32 pieces, u32 tilemap);
void MapPlaceLayer2DecorPiece(s16 x, s16 y, u32 pieces, u32 tilemap);
