#pragma once
// Entry points of the game that the platform calls.

// The game's main loop; never returns.
void AgbMain();
