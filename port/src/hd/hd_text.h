#pragma once
// The redrawn dialogue text: the glyphs the picture renderer captured, drawn
// with outline fonts at window resolution over the scaled picture.
#include <SDL.h>

#include <cstdint>

// Layers of PortHdTextDraw, as PortPpuTextGlyphs numbers them.
enum PortHdTextLayer { PORT_HD_LAYER_PICTURE = 0, PORT_HD_LAYER_HUD = 1, PORT_HD_LAYER_OVERLAY = 2 };

// Draws this frame's glyphs of one layer whose canvas sits at (originX,
// originY) in the window at `scale`. Nothing unless `hd_text` is on.
void PortHdTextDraw(SDL_Renderer* r, int layer, float originX, float originY, float scale);
// The HUD's digits in the outline font, masked to where the game's digits
// show. Nothing unless `hd_hud` is on.
void PortHdTextHudDigits(SDL_Renderer* r, float originX, float originY, float scale);
// The two-byte Shift-JIS code (lead byte high) of a code point, or 0.
uint16_t PortCodepointToSjis(uint32_t cp);
// 1 when a font for the redrawn text opens; else the game's own glyphs stay in
// the picture as with `hd_text` off. Decided and logged once.
int PortHdTextUsable();
// Drops every cached font and glyph texture; call before the renderer goes.
void PortHdTextReset();
