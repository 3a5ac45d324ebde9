#pragma once
// The automatic player: a key word each platform frame that plays by simple
// rules while TAVRO_BOT holds a non-zero number. Built so far: the battle
// rules and the status line; elsewhere it presses A now and then.
#include <cstdint>

#include "port/game.h"

// The key word of this frame (0 when the player is off).
uint16_t PortBotKeys(uint32_t frame);
// The battle rules alone, for a battle view.
uint16_t PortBotBattleKeys(uint32_t frame, const PortBotBattle& view);
