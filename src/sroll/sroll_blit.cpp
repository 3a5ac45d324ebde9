// The width-specific glyph row blitters: each builds the 4-bit row value of a
// glyph's first `W` pixels and ORs it, shifted to the blit's pixel offset, into
// the working words of the first tile and, spilled, of the next one.
#include "gba/memory.h"
#include "sroll/sroll_text.h"

// Turns 1bpp or 2bpp glyph rows into 4-bit tile pixels in the blit's buf. One template does the
// work and the named functions only fix its width and depth, so each can be called through a
// SrollBlitFunc pointer; width 0 draws nothing. Rows are ORed in, so what buf[0..15] held before
// the call stays, and the caller has to prepare it.
static const SrollShift* Shifts() { return GbaPtrFrom<const SrollShift>(SROLL_BLIT_SHIFTS_ADDR); }

template <int W, int BPP>
static void BlitRows(SrollBlit* blit) {
    const SrollShift sh = Shifts()[blit->x & 7];
    const u8* src = blit->src;
    const u32* colors = blit->colors;
    for (int row = 0; row < 8; row++) {
        u32 value = 0;
        if (BPP == 1) {
            u32 bits = src[row];
            // Bit 7 is the leftmost pixel and lands in the lowest nibble.
            for (int p = 0; p < W; p++) value |= (colors[(bits >> (7 - p)) & 1] & 15) << (4 * p);
        } else {
            u32 bits = u32(src[2 * row]) | u32(src[2 * row + 1]) << 8;
            for (int p = 0; p < W; p++) {
                // Pixels 0 to 3 sit in the first byte, high bits first: p = 0 reads from bit 6, p
                // = 3 from bit 0, p = 4 from bit 14.
                u32 at = p < 4 ? 6 - 2 * p : 14 - 2 * (p - 4);
                value |= (colors[(bits >> at) & 3] & 15) << (4 * p);
            }
        }
        // Shifting a u32 by 32 or more is undefined in C++, so such a table entry adds nothing.
        blit->buf[row] |= sh.shift < 32 ? value << sh.shift : 0;
        blit->buf[row + 8] |= sh.spillShift < 32 ? value >> sh.spillShift : 0;
    }
}

void SrollBlit1bppWidth0(SrollBlit*) {}
void SrollBlit1bppWidth1(SrollBlit* b) { BlitRows<1, 1>(b); }
void SrollBlit1bppWidth2(SrollBlit* b) { BlitRows<2, 1>(b); }
void SrollBlit1bppWidth3(SrollBlit* b) { BlitRows<3, 1>(b); }
void SrollBlit1bppWidth4(SrollBlit* b) { BlitRows<4, 1>(b); }
void SrollBlit1bppWidth5(SrollBlit* b) { BlitRows<5, 1>(b); }
void SrollBlit1bppWidth6(SrollBlit* b) { BlitRows<6, 1>(b); }
void SrollBlit1bppWidth7(SrollBlit* b) { BlitRows<7, 1>(b); }
void SrollBlit1bppWidth8(SrollBlit* b) { BlitRows<8, 1>(b); }
void SrollBlit2bppWidth0(SrollBlit*) {}
void SrollBlit2bppWidth1(SrollBlit* b) { BlitRows<1, 2>(b); }
void SrollBlit2bppWidth2(SrollBlit* b) { BlitRows<2, 2>(b); }
void SrollBlit2bppWidth3(SrollBlit* b) { BlitRows<3, 2>(b); }
void SrollBlit2bppWidth4(SrollBlit* b) { BlitRows<4, 2>(b); }
void SrollBlit2bppWidth5(SrollBlit* b) { BlitRows<5, 2>(b); }
void SrollBlit2bppWidth6(SrollBlit* b) { BlitRows<6, 2>(b); }
void SrollBlit2bppWidth7(SrollBlit* b) { BlitRows<7, 2>(b); }
void SrollBlit2bppWidth8(SrollBlit* b) { BlitRows<8, 2>(b); }
