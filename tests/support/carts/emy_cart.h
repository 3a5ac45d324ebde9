#pragma once
// The enemies' records on a synthetic cartridge: the animation set every
// enemy kind's animation tables point at (animations of 28 frames, frame f
// showing sprite frame f, so graphics indices equal frame numbers).
#include "synthetic_cart.h"

#define EMY_CART_ANIM_COUNT 14
#define EMY_CART_ANIM_FRAMES 28
#define EMY_CART_FRAME_DURATION 3

void PutEnemyAnims(SyntheticCart& cart);
