#pragma once
// A menu sprite that plays one animation of a cartridge set: the set's
// animation and frame tables come from the asset table, the tiles and the
// palette stay with the screen that draws it.
#include "anim.h"
#include "asset_addresses.h"
#include "gba/types.h"

struct MenuAnim {
    AnimState anim;
    u8 ready;  // both tables lie in the cartridge
};

// Takes the set's tables and starts animation `id`, looping.
void MenuAnimInit(MenuAnim* a, AssetId anims, AssetId frames, u16 id);
// The same over the tables at two cartridge addresses (a language's set).
void MenuAnimInitAt(MenuAnim* a, u32 anims, u32 frames, u16 id);
// Starts `id` unless it is the one playing.
void MenuAnimPlay(MenuAnim* a, u16 id);
u16 MenuAnimId(const MenuAnim* a);
// One display frame on: the frame to draw now, null without the set.
const u16* MenuAnimStep(MenuAnim* a);
