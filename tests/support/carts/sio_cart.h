#pragma once
// The link screens' records in a synthetic cartridge: a Latin font whose
// glyphs are solid blocks (frame records at 0x09A00000-0x09A007FF) and a
// white text palette, so the screens' texts show in pictures; and plain art
// for every row of data/sio_assets.h and the arena worlds.
#include "synthetic_cart.h"

#define SIO_CART_FONT_FRAMES 0x09A00000u

void PutLinkScreenText(SyntheticCart& cart);
// Backdrops as two-colour patterns, sprites as blocks of one ink each; the
// label, menu and character sets differ by language and player, the worlds
// by colour. Digit n of the panels lights n + 1 rows.
void PutLinkScreenArt(SyntheticCart& cart);

// Colours of the art's sprite and background palettes.
#define SIO_CART_GAUGE_BASE 0x4210u       // gauge entries 1-10
#define SIO_CART_GAUGE_HIGHLIGHT 0x03FFu  // their highlight
