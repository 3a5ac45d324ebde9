#pragma once
// A thrown battle card on the field (position x, y, z in 24.8 field units);
// touched, it is obtained (ids up to 449, or any world prize) and flies to the
// screen centre. While it is out the room's prize-card flag is set; a field interruption
// ends it; a world prize is collectable at once and does not count against
// the room's prize cards. The random form picks a map card of the current
// world and spawns nothing when none is left to give.
#include "btl/prize_card.h"
#include "gba/types.h"
#include "taskpool.h"

extern const TaskDesc gTaskDescFieldPrizeCard;
Task* CreateFieldPrizeCardTask(TaskPool* pool, const PrizeCardTaskArgs* args);
Task* SpawnFieldPrizeCard(TaskPool* pool, s32 x, s32 y, s32 z, u16 cardId);
Task* SpawnRandomFieldPrizeCard(TaskPool* pool, s32 x, s32 y, s32 z);

// The field's name banner with the card's name, in the card's own pool.
Task* CreateFieldPrizeCardName(TaskPool* pool, u16 cardId);
// Where a collected card shrinks to: the player's screen point (pixels x 256).
void GetFieldPrizeCardTarget(s32* x, s32* y);

// Whether the field's menus or a room change end a prize card on the field now.
bool IsFieldPrizeCardInterrupted();
