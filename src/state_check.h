#pragma once
// The game's part of a state load's checks (src/state_check.cpp).

// Null when the loaded globals hold together, else what does not, for the log.
const char* GameStateCheck();
