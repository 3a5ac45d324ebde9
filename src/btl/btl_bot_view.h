#pragma once
// The battle's side of the platform's developer aids (handed over in gPortGame).
#include "port/game.h"

void BtlBotBattle(PortBotBattle* out);
// The battle's gimmick `index` counts as used (TAVRO_GIMMICK).
void BtlGimmickUsed(int index);
