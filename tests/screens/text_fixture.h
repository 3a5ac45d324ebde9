#pragma once
// A synthetic Latin font in the cartridge region: character c's frame record
// (one 16x16 piece) sits at FONT_FRAME_BASE + 8c with tile number 4c, and its
// 128 tile bytes are filled with c. The small font's frames point at the
// same records. Also a fresh display engine for the text and screen tests.
#include <cstring>

#include "engine.h"
#include "engine_reset.h"
#include "gba/memory.h"
#include "heap.h"
#include "main.h"
#include "msg/text.h"

#define FONT_FRAME_BASE 0x09E00000u

inline void PutRom32(u32 addr, u32 v) { memcpy(GBA_PTR(u8, addr), &v, 4); }
inline void PutRom16(u32 addr, u16 v) { memcpy(GBA_PTR(u8, addr), &v, 2); }

inline void InstallSyntheticFont() {
    for (u32 c = 0; c < 256; c++) {
        u32 frame = FONT_FRAME_BASE + 8 * c;
        PutRom32(ROM_MSG_LATIN_FONT_FRAMES + 4 * c, frame);
        PutRom16(frame, 1);
        PutRom16(frame + 2, 0);
        PutRom16(frame + 4, 0x4000);  // 16x16
        PutRom16(frame + 6, u16(4 * c));
        memset(GBA_PTR(u8, ROM_MSG_LATIN_FONT_TILES + 32 * 4 * c), int(c), GLYPH_TILE_BYTES);
    }
    for (u32 c = 0; c < SMALL_FONT_CODE_COUNT; c++) PutRom32(ROM_SMALL_FONT_FRAMES + 4 * c, FONT_FRAME_BASE + 8 * c);
}

inline void InitScreenEngine() { ResetDisplayEngineForTest(); }

// The font tiles of a character code, as a sprite slot's source.
inline const u8* GlyphTilesOf(u8 c) { return GBA_PTR(const u8, ROM_MSG_LATIN_FONT_TILES + 32 * 4 * c); }

inline const u8* T(const char* s) { return reinterpret_cast<const u8*>(s); }

inline s32 Width(char c) { return PortLatinGlyphWidths()->widths[u8(c)]; }
