// The Latin font's width table, text measures, the check of texts read from
// the cartridge, and the pickers of localized tables.
#include <cstdint>

#include "game_state_services.h"
#include "gba/memory.h"
#include "port/port.h"
#include "text.h"

static constexpr GlyphWidthTable sLatinGlyphWidths = {{
    0, 4, 4, 5, 5, 6, 8, 8, 8, 6,  6, 6, 8, 8, 8, 8,  // 0x00
    8, 8, 7, 8, 8, 8, 8, 8, 6, 12, 0, 0, 0, 0, 0, 0,  // 0x10
    3, 2, 5, 8, 6, 7, 7, 3, 4, 4,  6, 6, 3, 6, 3, 5,  // 0x20
    6, 4, 6, 6, 6, 6, 6, 6, 6, 6,  3, 3, 5, 6, 5, 6,  // 0x30
    8, 6, 6, 6, 6, 5, 5, 6, 6, 4,  6, 6, 6, 7, 6, 6,  // 0x40
    6, 6, 6, 6, 6, 6, 6, 8, 7, 6,  6, 3, 5, 3, 6, 6,  // 0x50
    3, 6, 6, 5, 6, 6, 5, 6, 6, 2,  4, 5, 3, 6, 6, 6,  // 0x60
    6, 6, 5, 6, 5, 6, 6, 8, 6, 6,  6, 4, 2, 4, 8, 7,  // 0x70
    7, 7, 3, 6, 5, 9, 6, 6, 5, 9,  6, 4, 9, 4, 6, 7,  // 0x80
    7, 3, 3, 5, 5, 7, 7, 8, 5, 9,  6, 4, 8, 7, 6, 6,  // 0x90
    0, 2, 6, 7, 5, 6, 2, 5, 4, 8,  4, 6, 6, 4, 8, 6,  // 0xA0
    5, 6, 5, 5, 3, 7, 7, 3, 3, 4,  4, 6, 7, 7, 8, 5,  // 0xB0
    6, 6, 6, 6, 6, 6, 9, 6, 5, 5,  5, 5, 3, 3, 4, 4,  // 0xC0
    7, 6, 6, 6, 6, 6, 6, 7, 8, 6,  6, 6, 6, 6, 5, 6,  // 0xD0
    6, 6, 6, 6, 6, 6, 8, 5, 6, 6,  6, 6, 3, 3, 4, 4,  // 0xE0
    6, 6, 6, 6, 6, 6, 6, 8, 6, 6,  6, 6, 6, 6, 5, 6,  // 0xF0
}};

const GlyphWidthTable* PortLatinGlyphWidths() { return &sLatinGlyphWidths; }

s16 GetMsgTextWidth(const u8* text) {
    text = CheckText(text);
    if (!text) return 0;
    s32 width = 0;
    for (; *text; text++) {
        if (*text < TEXT_SPACE) continue;  // control bytes, 0x0A included, take no room
        width += sLatinGlyphWidths.widths[*text];
    }
    return s16(width);
}

u16 GetTextLength(const u8* text) {
    text = CheckText(text);
    if (!text) return 0;
    u16 n = 0;
    while (text[n]) n++;
    return n;
}

// End of the memory area a text at `addr` may run through, or 0 when texts
// cannot live there. Program data (above the GBA region) is trusted to be
// terminated; everything the game reads from the cartridge is not.
static uintptr_t TextAreaEnd(uintptr_t addr) {
    if (addr >= ROM_START && addr < ROM_END) return ROM_END;
    if (addr >= EWRAM_START && addr < EWRAM_START + EWRAM_SIZE) return EWRAM_START + EWRAM_SIZE;
    if (addr >= IWRAM_START && addr < IWRAM_START + IWRAM_SIZE) return IWRAM_START + IWRAM_SIZE;
    if (addr >= 0x10000000u) return UINTPTR_MAX;
    return 0;
}

static uintptr_t sBadTextLogged;

const u8* CheckText(const u8* text) {
    if (!text) return nullptr;
    uintptr_t addr = reinterpret_cast<uintptr_t>(text);
    uintptr_t end = TextAreaEnd(addr);
    const char* fault = nullptr;
    if (end == 0) {
        fault = "outside the cartridge and memory";
    } else {
        uintptr_t limit = end - addr < TEXT_MAX_LENGTH ? end - addr : TEXT_MAX_LENGTH;
        uintptr_t n = 0;
        while (n < limit && text[n]) n++;
        if (n == limit) fault = "without a terminator";
    }
    if (!fault) return text;
    // One line per bad text, not one per frame that tries to draw it.
    if (sBadTextLogged != addr) {
        sBadTextLogged = addr;
        PortLog("text: text at 0x%08lX is %s; nothing drawn", static_cast<unsigned long>(addr), fault);
    }
    return nullptr;
}

static u32 LocalizedIndex() { return gLanguage >= 1 && gLanguage <= 4 ? gLanguage : 0; }

const u8* GetLocalizedString(const LocalizedText* table) {
    return table ? reinterpret_cast<const u8*>(table->strings[LocalizedIndex()]) : nullptr;
}

const char* const* GetLocalizedLines(const LocalizedLineTable* table) {
    return table ? table->lines[LocalizedIndex()] : nullptr;
}

u16 GetLocalizedLineCount(const LocalizedLineTable* table) { return table ? table->counts[LocalizedIndex()] : 0; }
