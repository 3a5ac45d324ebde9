#pragma once
// The card shop's lasting state: shop points (in the progression record),
// which packs were bought in which room of the floor and whether a room's free
// pack was taken, and the digit-tile writer the shop screens share.
// The pack flags are one 512-bit string, bit room * 16 + category * 4 + pack;
// the save format reaches them through Clear/Save/LoadPomkinShopFlags
// (save_slices.h).
#include "gba/types.h"

#define POMKIN_POINTS_MAX 99999
#define POMKIN_FLAG_ROOMS 32

u32 GetPomkinPoints();
void SetPomkinPoints(u32 points);
// 1 and the points taken when enough are held; 0 and nothing changed otherwise.
u8 SpendPomkinPoints(u32 points);
// Stores the sum capped at 99999; 0 when the cap was hit.
u8 AddPomkinPoints(u32 points);

// Bit indices above 511 are ignored by the setters and read as not set.
void SetPomkinPackBought(u16 room, u16 category, u16 pack);
void ClearPomkinPackBought(u16 room, u16 category, u16 pack);
u8 IsPomkinPackBought(u16 room, u16 category, u16 pack);

// Rooms above 31 are ignored and read as not set.
void SetPomkinFreePackFlag(u16 room);
void ClearPomkinFreePackFlag(u16 room);
u8 GetPomkinFreePackFlag(u16 room);

// Clears the bought packs and the free pack of the field's current room.
void ClearPomkinRoomFlags();

// Writes `count` decimal digits of `value`, leading zeros, right-aligned:
// glyph d is the `stride` bytes at glyphs + d * stride, the units digit goes to
// dst + stride * (count - 1) and each higher digit one stride to the left.
void LoadDecimalDigitTiles(u32 value, const void* glyphs, void* dst, u32 stride, u32 count);
