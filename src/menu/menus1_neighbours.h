#pragma once
// What these screens call of the shop state, the stock help window and the
// map-card inspect screen (built beside them).
#include "gba/types.h"
#include "taskpool.h"

// Shop points and the shop room flags.
u32 GetPomkinPoints();
u8 SpendPomkinPoints(u32 points);
u8 AddPomkinPoints(u32 points);
void SetPomkinPackBought(u32 room, u32 category, u32 pack);
u8 IsPomkinPackBought(u32 room, u32 category, u32 pack);
void SetPomkinFreePackFlag(u32 room);
u8 GetPomkinFreePackFlag(u32 room);
void ClearPomkinRoomFlags();
void LoadDecimalDigitTiles(u32 value, const void* glyphs, void* dst, u32 stride, u32 count);

// The stock help window.
Task* CreateStockMesDispTask(TaskPool* pool, u16 helpIndex, u16 textIndex, s16 x, s16 y);
u8 GetStockMesDispTextIndex();
