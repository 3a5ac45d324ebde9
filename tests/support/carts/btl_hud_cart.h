#pragma once
// The battle HUD's art on a synthetic cartridge: card backs, faces, digits
// and premium overlays, the reload card and its gauge, counters, banners, the
// HP gauges and portraits, pops, shadows and status icons. Every piece is a
// one-piece sprite of solid colour tiles, so each shows on screen.
#include "synthetic_cart.h"

void PutBattleHudArt(SyntheticCart& cart);

// Colour i (1-15) of a palette this art writes with `tint` (the shared card
// palette's is 4).
uint16_t BattleHudColour(uint16_t tint, int i);
constexpr uint16_t kBattleHudCard00Tint = 4;
