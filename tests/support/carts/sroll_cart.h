#pragma once
// The staff roll's records on a synthetic cartridge: two fonts (2 bpp one
// tile row high, 1 bpp two rows high) with page and width tables, the
// character map, the blit masks and shifts, the credit lines, a short
// block-coded song, the scene pictures, the sprites and the name blocks.
#include <cstdint>
#include <string>

#include "synthetic_cart.h"

// Font tables (placeholders).
#define SROLL_CART_FONT0_PAGES 0x09FB0000u
#define SROLL_CART_FONT0_WIDTHS 0x09FB0400u
#define SROLL_CART_FONT0_GLYPHS 0x09FB0800u
#define SROLL_CART_FONT1_PAGES 0x09FB2000u
#define SROLL_CART_FONT1_WIDTHS 0x09FB2400u
#define SROLL_CART_FONT1_GLYPHS 0x09FB2800u
#define SROLL_CART_FONT_WIDTH_COUNT 160u

// Queue code of a printable byte on this cartridge (bytes below 0x20 and "@"
// map to themselves): page 1, low byte 64 + byte.
inline uint16_t SrollCartCode(uint8_t byte) { return byte < 0x20 || byte == '@' ? byte : uint16_t(0x0140 + byte); }
// Glyph number and advance of a printable byte in font 0 or 1; "|" has no
// glyph (offset 255) and "^" a zero width. The glyphs are the test typeface's
// letters (font 0 with a shadow); "^" is a pattern of every pixel value.
uint32_t SrollCartGlyph(uint8_t byte);
uint32_t SrollCartWidth(uint8_t byte, uint32_t font = 0);
// The glyph's pixel value (0-3; 0-1 for font 1) at row r, column c.
uint32_t SrollCartPixel(uint32_t font, uint8_t byte, uint32_t r, uint32_t c);

// Fonts, character map, masks and shifts; the blitter words are left to the relocation.
void PutSrollText(SyntheticCart& cart);
// The credits' text colours on this cartridge (RGB555): 15 a near white
// face, 13 a dark shadow, 14 a blue edge; the accents 7 gold, 5 dark brown.
#define SROLL_CART_TEXT_FG 0x77DEu
#define SROLL_CART_TEXT_SHADOW 0x1CA5u
#define SROLL_CART_TEXT_EDGE 0x7C00u
#define SROLL_CART_ACCENT_FG 0x335Fu

// The text of credits line `row` on this cartridge.
std::string CreditLine(uint32_t row);

// Everything the staff roll reads.
void PutStaffRollArt(SyntheticCart& cart);
