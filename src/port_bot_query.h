#pragma once
// The automatic player's queries of the game (handed over in PortGame).
#include "port/bot_query.h"
#include "port/game.h"

void BotStatus(PortBotStatus* out);
void BotField(PortBotField* out);
void BotFloor(PortBotFloor* out);
void BotGrid(PortBotGrid* out);
int BotCellAim(int cx, int cy, int* x, int* y);
int BotCellReached(int x, int sy, int z, int cx, int cy);
int BotFallsAt(int x, int sy, int z);
void BotBramble(PortBotBramble* out);
void BotDeck(PortBotDeck* out);
