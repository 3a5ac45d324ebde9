#pragma once
// The deck editor's records on the test cartridge: the pop-up dialogs' box
// and text palette, the hand's frames, and card costs with which a new
// game's starter deck fits a new player's CP.
#include <cstdint>

#include "synthetic_cart.h"

// The dialogs' box: a bordered 176 x 64 panel centred on (120, 80), in the
// colours the battle HUD's card palette gives indices kDeckDialogFillIndex
// and kDeckDialogBorderIndex; their words in colour 1 (face) and 2 (shadow)
// of the dialog palette (white on brown).
constexpr uint8_t kDeckDialogFillIndex = 9, kDeckDialogBorderIndex = 2;
void PutDeckDialogArt(SyntheticCart& cart);
// The deck menu's sprite frame table, and the hand pointer's unless the
// cartridge has one: their entries (kDeckHandFrames, the hand's as many as fit
// before its animation table) lead to one 8x8 piece of tile 0.
// (PutDeckDialogArt writes them.)
constexpr uint32_t kDeckHandFrames = 16;
void PutDeckHandFrames(SyntheticCart& cart);

// The two magic groups of the starter deck cost 25 and 30 (the data layer's
// 35 and 45) in the catalogue written at `catalog`: the starter deck costs
// 271 of a new game's 275 CP.
constexpr uint16_t kTestCartStarterDeckCp = 271;
void PutTestCartCardCosts(SyntheticCart& cart, uint32_t catalog);
