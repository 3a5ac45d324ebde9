#pragma once
// The battle's side of the platform's developer aids (handed over in gPortGame).
#include "gba/types.h"
#include "port/game.h"

void BtlBotBattle(PortBotBattle* out);
// A prize card on the floor at (x, y), z up above the ground negative, this
// frame (8.8, the bodies' space).
void BtlBotPrizeAt(s32 x, s32 y, s32 z);
// The battle's gimmick `index` counts as used (TAVRO_GIMMICK).
void BtlGimmickUsed(int index);
