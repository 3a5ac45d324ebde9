#pragma once
// The host frame cycle as the game sees it.
#include <cstdint>

// Host frames completed since start (kept across soft resets).
uint32_t PortFrameCount();
// One host frame without the save-state point; the movie player runs its
// frames through it.
void PortMovieFrame();
