/*
 * Gives all 256 character codes a one-piece glyph, blank for the space and solid colour 1 for the
 * rest.
 */
#include "sio_cart.h"

#include "msg/text.h"

void PutLinkScreenText(SyntheticCart& cart) {
    for (uint32_t c = 0; c < 256; c++) {
        uint32_t frame = SIO_CART_FONT_FRAMES + 8 * c;
        cart.Put32(ROM_MSG_LATIN_FONT_FRAMES + 4 * c, frame);
        cart.Put16(frame, 1);
        cart.Put16(frame + 2, 0);
        cart.Put16(frame + 4, 0x4000);  // one 16x16 piece
        // Each glyph owns four 32-byte tiles, so code 65 starts at tile 260.
        cart.Put16(frame + 6, uint16_t(4 * c));
        for (uint32_t i = 0; i < GLYPH_TILE_BYTES; i++)
            cart.Put8(ROM_MSG_LATIN_FONT_TILES + 32 * 4 * c + i, c == ' ' ? 0 : 0x11);
    }
    // The white text palette: colour 1 white.
    cart.Put16(0x09547604u + 2, 0x7FFF);
}
