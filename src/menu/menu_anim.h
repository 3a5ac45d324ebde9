#pragma once
// Field-menu sprites animated over their screen's frame table: a screen keeps
// animation tables whose frames name entries of that frame table. Without the
// tables on the cartridge a sprite keeps its still frame.
#include "anim.h"
#include "asset_addresses.h"
#include "gba/types.h"

// A frame count for a frame table of no known size: an animation is whole
// when every entry its frames name lies on the cartridge.
enum : u16 { MENU_ANIM_NAMED_FRAMES = 0 };

// Starts animation `id` of the table at `anims` over the first `frameCount`
// entries of the frame table at `frames`; false, leaving no animation, when
// the animation or the frame table is not whole on the cartridge.
bool MenuAnimStart(AnimState* anim, AssetId anims, u16 id, AssetId frames, u16 frameCount, u16 flags = ANIM_FLAG_LOOP);
// The same over the tables at two cartridge addresses (a language's set).
bool MenuAnimStartAt(AnimState* anim, u32 anims, u16 id, u32 frames, u16 frameCount, u16 flags = ANIM_FLAG_LOOP);
// Restarts a started animation with animation `id` of its table when that is
// not the one running and is whole over `frameCount` frames.
void MenuAnimChange(AnimState* anim, u16 id, u16 frameCount, u16 flags = ANIM_FLAG_LOOP);
// The frame to draw this display frame, advancing the animation; `still`
// when there is no animation.
const u16* MenuAnimStep(AnimState* anim, const u16* still);
// The frame shown now, without advancing.
const u16* MenuAnimFrame(const AnimState* anim, const u16* still);
