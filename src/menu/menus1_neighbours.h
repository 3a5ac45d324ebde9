#pragma once
// What these screens call of the shop state, the stock help window and the
// map-card inspect screen (built beside them).
#include "gba/types.h"
#include "taskpool.h"

Task* CreateStockMesDispTask(TaskPool* pool, u16 helpIndex, u16 textIndex, s16 x, s16 y);
u8 GetStockMesDispTextIndex();
