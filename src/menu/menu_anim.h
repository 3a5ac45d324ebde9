#pragma once
// Field-menu sprites animated over their screen's frame table: a screen keeps
// animation tables whose frames name entries of that frame table. Without the
// tables on the cartridge a sprite keeps its still frame.
#include "anim.h"
#include "asset_addresses.h"

// Starts animation `id` of the table at `anims` over the first `frameCount`
// entries of the frame table at `frames`; false, leaving no animation, when
// the animation or the frame table is not whole on the cartridge.
bool MenuAnimStart(AnimState* anim, AssetId anims, u16 id, AssetId frames, u16 frameCount, u16 flags = ANIM_FLAG_LOOP);
// Restarts a started animation with animation `id` of its table when that is
// not the one running and is whole over `frameCount` frames.
void MenuAnimChange(AnimState* anim, u16 id, u16 frameCount, u16 flags = ANIM_FLAG_LOOP);
// The frame to draw this display frame, advancing the animation; `still`
// when there is no animation.
const u16* MenuAnimStep(AnimState* anim, const u16* still);
// The frame shown now, without advancing.
const u16* MenuAnimFrame(const AnimState* anim, const u16* still);

// A menu sprite that plays one animation of a cartridge set: the set's
// animation and frame tables come from the asset table, the tiles and the
// palette stay with the screen that draws it.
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
