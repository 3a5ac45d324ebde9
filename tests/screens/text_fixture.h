#pragma once
// A synthetic Latin font in the cartridge region: character c's frame record
// sits at FONT_FRAME_BASE + 8c with tile number 4c, and its 128 tile bytes
// are filled with c. The small font's frames are set up the same way.
#include <cstring>

#include "gba/memory.h"
#include "malloc.h"
#include "msg/text.h"

#define FONT_FRAME_BASE 0x09E00000u

inline void PutRom32(u32 addr, u32 v) { memcpy(GBA_PTR(u8, addr), &v, 4); }
inline void PutRom16(u32 addr, u16 v) { memcpy(GBA_PTR(u8, addr), &v, 2); }

inline void InstallSyntheticFont() {
    for (u32 c = 0; c < 256; c++) {
        u32 frame = FONT_FRAME_BASE + 8 * c;
        PutRom32(ROM_MSG_LATIN_FONT_FRAMES + 4 * c, frame);
        PutRom16(frame, 1);
        PutRom16(frame + 6, u16(4 * c));
        memset(GBA_PTR(u8, ROM_MSG_LATIN_FONT_TILES + 32 * 4 * c), int(c), GLYPH_TILE_BYTES);
    }
    for (u32 c = 0; c < SMALL_FONT_CODE_COUNT; c++) PutRom32(ROM_SMALL_FONT_FRAMES + 4 * c, FONT_FRAME_BASE + 0x1000 + 8 * c);
}

inline const u8* T(const char* s) { return reinterpret_cast<const u8*>(s); }

inline s32 Width(char c) { return PortLatinGlyphWidths()->widths[u8(c)]; }
