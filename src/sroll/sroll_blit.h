#pragma once
// Width-specific glyph row blitters of the staff roll. The cartridge's two
// blitter tables point at them after relocation.
#include "gba/ptr.h"
#include "gba/types.h"

struct SrollBlit {
    s32 x;
    s32 width;
    GbaPtr<const u8> src;
    GbaPtr<u32> dst;
    GbaPtr<const u32> colors;
    u32 buf[32];
};

typedef void SrollBlitFunc(SrollBlit* blit);

SrollBlitFunc SrollBlit1bppWidth0, SrollBlit1bppWidth1, SrollBlit1bppWidth2, SrollBlit1bppWidth3, SrollBlit1bppWidth4,
    SrollBlit1bppWidth5, SrollBlit1bppWidth6, SrollBlit1bppWidth7, SrollBlit1bppWidth8;
SrollBlitFunc SrollBlit2bppWidth0, SrollBlit2bppWidth1, SrollBlit2bppWidth2, SrollBlit2bppWidth3, SrollBlit2bppWidth4,
    SrollBlit2bppWidth5, SrollBlit2bppWidth6, SrollBlit2bppWidth7, SrollBlit2bppWidth8;
