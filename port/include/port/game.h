#pragma once
// Entry points of the game that the platform calls. The platform also reads
// the game's interrupt table gIntrTable (14 handlers, one slot per interrupt
// source), gSoftResetMarker and gFrameCounter (port/src/machine/game_globals.h).

#include <cstdint>

// The game's main loop; never returns.
void AgbMain();

// Modes, for the test harness: the game's mode records are opaque here.
struct Mode;
void ModeRequest(const Mode* mode, int32_t arg);
// The current mode's name, or null before the first.
const char* GetModeName();

// 1 while the current screen shows its menu background only (the status,
// map-inspect and deck screens). For the side bars' sliding menu header;
// not asked until the header sources are presented.
int PortMenuBackgroundOnly();
