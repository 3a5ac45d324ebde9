/*
 * Writes two made-up fonts, a character map and the blit mask and shift tables into a synthetic
 * cartridge. Glyph number, width and pixels of a byte come from plain formulas, so a test can work
 * out the expected picture from the same functions that PutFont packs it with.
 */
#include "sroll_cart.h"

#include <vector>

#include "sroll/sroll_text.h"

// 'A' (0x41) gives 34; bytes outside 0x20-0x7E give the clear glyph 0, and '|' gives 255, which
// PutFont never draws.
uint32_t SrollCartGlyph(uint8_t byte) {
    if (byte < 0x20 || byte > 0x7E) return 0;
    return byte == '|' ? 255 : uint32_t(byte - 0x20 + 1);
}

uint32_t SrollCartWidth(uint8_t byte) {
    if (byte == ' ') return 4;
    if (byte == '^') return 0;
    return 3 + byte % 6;
}

uint32_t SrollCartPixel(uint32_t font, uint8_t byte, uint32_t r, uint32_t c) {
    uint32_t w = SrollCartWidth(byte);
    // A zero-width glyph such as '^' can still have ink in all 8 columns.
    if (byte == ' ' || c >= (w ? w : 8)) return 0;
    return font == 0 ? (r + c + byte) % 4 : (r + c + byte) % 2;
}

static void PutFont(SyntheticCart& cart, uint32_t font, uint32_t pages, uint32_t widths, uint32_t glyphs) {
    for (uint32_t p = 0; p < 128; p++) {
        // Only page 1 is present; its glyph bytes start at 512, right after the 128 four-byte page
        // entries.
        cart.Put16(pages + 4 * p, p == 1 ? 512 : 0xFFFF);
        cart.Put16(pages + 4 * p + 2, 0);
    }
    for (uint32_t low = 64; low < 256; low++) {
        uint32_t byte = low - 64;
        uint32_t g = byte >= 0x20 && byte <= 0x7E ? SrollCartGlyph(uint8_t(byte)) : 255;
        if (byte == 0) g = 0;  // the clear glyph
        cart.Put8(pages + 512 + low - 64, uint8_t(g));
    }
    for (uint32_t g = 0; g < SROLL_CART_FONT_WIDTH_COUNT; g++) cart.Put8(widths + g, 0);
    uint32_t bpp = font == 0 ? 2 : 1, height = font == 0 ? 1 : 2;
    for (uint32_t byte = 0x20; byte <= 0x7E; byte++) {
        uint32_t g = SrollCartGlyph(uint8_t(byte));
        if (g == 255) continue;
        cart.Put8(widths + g, uint8_t(SrollCartWidth(uint8_t(byte))));
        uint32_t at = glyphs + g * bpp * height * 8;
        for (uint32_t r = 0; r < height * 8; r++) {
            uint32_t row = 0;
            for (uint32_t c = 0; c < 8; c++) {
                uint32_t v = SrollCartPixel(font, uint8_t(byte), r, c);
                // Two-bit rows keep the left four pixels in the low byte, leftmost on top: shifts
                // 6, 4, 2, 0, then 14, 12, 10, 8.
                if (bpp == 1)
                    row |= v << (7 - c);
                else
                    row |= v << (c < 4 ? 6 - 2 * c : 14 - 2 * (c - 4));
            }
            if (bpp == 1)
                cart.Put8(at + r, uint8_t(row));
            else
                cart.Put16(at + 2 * r, uint16_t(row));
        }
    }
    uint32_t rec = SROLL_FONTS_ADDR + 24 * font;
    cart.Put16(rec, uint16_t(bpp));
    cart.Put16(rec + 2, uint16_t(height));
    cart.Put32(rec + 4, pages);
    cart.Put32(rec + 8, glyphs);
    cart.Put32(rec + 12, widths);
    cart.Put32(rec + 16, SROLL_CART_FONT_WIDTH_COUNT);
    cart.Put8(rec + 20, uint8_t(font + 1));
}

// A shift by 32 is undefined, so eight pixels get their own case.
static uint32_t LowPixels(uint32_t n) { return n >= 8 ? 0xFFFFFFFFu : (1u << (4 * n)) - 1; }

void PutSrollText(SyntheticCart& cart) {
    PutFont(cart, 0, SROLL_CART_FONT0_PAGES, SROLL_CART_FONT0_WIDTHS, SROLL_CART_FONT0_GLYPHS);
    PutFont(cart, 1, SROLL_CART_FONT1_PAGES, SROLL_CART_FONT1_WIDTHS, SROLL_CART_FONT1_GLYPHS);
    for (uint32_t b = 0; b < 256; b++) cart.Put16(SROLL_CHAR_MAP_ADDR + 2 * b, SrollCartCode(uint8_t(b)));
    for (uint32_t w = 0; w <= 8; w++)
        for (uint32_t x = 0; x < 8; x++) {
            // Set bits mark pixels outside the glyph: x = 6, w = 5 gives 0x00FFFFFF left of it,
            // 0xFFFFF000 after the three pixels that spill into the next word, and 0 to its right.
            uint32_t at = SROLL_BLIT_MASKS_ADDR + w * 96 + x * 12;
            cart.Put32(at, LowPixels(x));
            cart.Put32(at + 4, x + w > 8 ? ~LowPixels(x + w - 8) : 0xFFFFFFFFu);
            cart.Put32(at + 8, x + w < 8 ? ~LowPixels(x + w) : 0);
        }
    for (uint32_t x = 0; x < 8; x++) {
        cart.Put32(SROLL_BLIT_SHIFTS_ADDR + 8 * x, 4 * x);
        cart.Put32(SROLL_BLIT_SHIFTS_ADDR + 8 * x + 4, 32 - 4 * x);
    }
}
