#pragma once
// The test cartridge's songs: a full song table of short placeholder songs,
// so that every song number the game starts plays something.
#include <cstdint>

#include "synthetic_cart.h"

// Where the table and its songs lie (the song table's own address, where the
// game looks first).
uint32_t TestSongTableAddr();

// Music (songs 0-99, player 0): one of four short looping tunes on a square
// voice. Sounds (100 and up): a two-note blip on the other players.
void PutTestSongs(SyntheticCart& cart);
