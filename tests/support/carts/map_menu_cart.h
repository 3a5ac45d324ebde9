#pragma once
// Plain art of the field's pause and save-point menus on a synthetic
// cartridge: one sprite sheet of single-colour tile groups, the frames of
// every panel, digit tiles and the two dialogs' backgrounds.
#include "synthetic_cart.h"

void PutMapMenuArt(SyntheticCart& cart);
// The colour index a tile group of the sheet is filled with (group + 1).
constexpr int kMapMenuBarGroup = 1;
// The menus' first sprite palette (BGR555): the sheet's groups show colours 1-8.
constexpr uint16_t kMapMenuPanelColours[9] = {0, 0x7C00, 0x03FF, 0x7FE0, 0x001F, 0x03E0, 0x7C1F, 0x4210, 0x7FFF};
// The groups of the pause menu's pieces.
enum MapMenuGroup {
    kMapMenuTitleGroup = 2,
    kMapMenuCharaWindowGroup,
    kMapMenuStatusGroup,
    kMapMenuPanelGroup,
    kMapMenuListGroup
};
