// Text slots: one glyph per slot for labels, menus and counts, with the
// table that remembers which character a slot's shared tiles hold.
#include <cstdint>

#include "port/port.h"
#include "text.h"

// Turns a string into slots of one glyph each, measures them and draws them as sprites. Loading
// checks the text, releases what a slot held, loads the glyph's tiles and records the character
// under the tile address; drawing looks that code up again for gPortTextChar. Slots must be
// initialised before their first load, because loading releases the old tiles pointer. The count a
// load returns is the n to pass when measuring, drawing or freeing.
struct SlotCode {
    uintptr_t tiles;
    u16 code;
};
// A zero tiles address marks a free entry. Entries are overwritten but never removed, so a probe
// may stop at the first free one.
static SlotCode sSlotCodes[TEXT_SLOT_CODE_COUNT];

static constexpr u32 TEXT_PALETTES[] = {
    0x09547644u, AssetAddr(ASSET_TEXT_WHITE_PALETTE), 0x09547624u, 0x09547684u, 0x095476A4u, 0x09547664u};

ObjPalette* LoadTextPalette(u8 n) {
    if (n >= sizeof TEXT_PALETTES / sizeof TEXT_PALETTES[0]) {
        PortLog("text: text palette %u refused; the text palettes are 0-5", n);
        return nullptr;
    }
    return LoadObjPalette(reinterpret_cast<const void*>(uintptr_t(TEXT_PALETTES[n])), 32);
}

// The top 9 bits of the 32-bit product give a first index of 0-511. It is used without a modulo,
// so the table needs at least 512 entries.
static u32 SlotCodeStart(const ObjTiles* tiles) {
    return (u32(reinterpret_cast<uintptr_t>(tiles)) * 0x9E3779B1u) >> 23;
}

static void RecordSlotCode(const ObjTiles* tiles, u16 code) {
    uintptr_t key = reinterpret_cast<uintptr_t>(tiles);
    u32 i = SlotCodeStart(tiles);
    for (int probe = 0; probe < TEXT_SLOT_CODE_COUNT; probe++, i = (i + 1) % TEXT_SLOT_CODE_COUNT) {
        // Tiles reused for another character find their old entry here and get the new code. If
        // all entries belong to other tiles, nothing is recorded and the lookup returns 0.
        if (sSlotCodes[i].tiles == 0 || sSlotCodes[i].tiles == key) {
            sSlotCodes[i] = {key, code};
            return;
        }
    }
}

u16 GetTextSlotCode(const ObjTiles* tiles) {
    if (!tiles) return 0;
    uintptr_t key = reinterpret_cast<uintptr_t>(tiles);
    u32 i = SlotCodeStart(tiles);
    for (int probe = 0; probe < TEXT_SLOT_CODE_COUNT; probe++, i = (i + 1) % TEXT_SLOT_CODE_COUNT) {
        if (sSlotCodes[i].tiles == 0) return 0;
        if (sSlotCodes[i].tiles == key) return sSlotCodes[i].code;
    }
    return 0;
}

// Clears the pointers without releasing anything, so slots that still hold tiles must go through
// FreeTextSlots first.
void InitTextSlots(TextSlot* slots, u8 n) {
    ForgetBlankGlyphs();
    for (int i = 0; i < n; i++) {
        slots[i].tiles = nullptr;
        slots[i].advance = 0;
    }
}

u8 LoadLatinTextSlots(const u8* text, TextSlot* slots) {
    text = CheckText(text);
    if (!text || !slots) return 0;
    const GlyphWidthTable* widths = PortLatinGlyphWidths();
    u8 n = 0;
    // The count is a u8, so loading stops at 255 slots. The array needs room for the whole text,
    // line breaks included; slots past the end of a shorter text keep their former glyphs.
    for (; *text && n < 255; text++, n++) {
        TextSlot* s = &slots[n];
        u8 c = *text;
        ReleaseObjTiles(s->tiles);
        s->tiles = nullptr;
        if (c == TEXT_LINE_BREAK) {
            s->advance = 0;
            continue;
        }
        // -1 marks a space, whose real advance comes from SlotAdvance. Tiles are requested for it
        // too, but DrawSlots skips them.
        s->advance = c == TEXT_SPACE ? -1 : s8(widths->widths[c]);
        s->tiles = LoadLatinGlyphTiles(c);
        s->useAlternatePalette = 0;
        if (s->tiles) RecordSlotCode(s->tiles, c);
    }
    return n;
}

u8 LoadTextSlots(const u8* text, TextSlot* slots) { return LoadLatinTextSlots(text, slots); }

u8 LoadTwoDigitTextSlots(u8 value, TextSlot* slots) {
    u8 text[3] = {};
    // 107 becomes 7 and fills one slot, without a leading zero; 42 fills two.
    value %= 100;
    if (value >= 10) {
        text[0] = u8('0' + value / 10);
        text[1] = u8('0' + value % 10);
    } else {
        text[0] = u8('0' + value);
    }
    return LoadLatinTextSlots(text, slots);
}

void FreeTextSlots(TextSlot* slots, u8 n) {
    for (int i = 0; i < n; i++) {
        ReleaseObjTiles(slots[i].tiles);
        slots[i].tiles = nullptr;
        slots[i].advance = 0;
    }
}

static s32 SlotAdvance(const TextSlot* s) { return s->advance == -1 ? TEXT_SLOT_SPACE_ADVANCE : s->advance; }

// A glyph that could not be loaded keeps its advance: only a slot without
// tiles and advance is a line break.
static bool IsLineBreak(const TextSlot* s) { return !s->tiles && s->advance == 0; }

s32 GetTextSlotsWidth(const TextSlot* slots, u8 n) {
    s32 width = 0;
    for (int i = 0; i < n && !IsLineBreak(&slots[i]); i++) width += SlotAdvance(&slots[i]);
    return width;
}

// For AB, a line break and ABC, at 6 pixels a letter, this gives 18, while GetTextSlotsWidth stops
// at the break with 12.
s32 GetTextSlotsMaxLineWidth(const TextSlot* slots, u8 n) {
    s32 widest = 0, width = 0;
    for (int i = 0; i < n; i++) {
        if (IsLineBreak(&slots[i])) {
            width = 0;
            continue;
        }
        width += SlotAdvance(&slots[i]);
        if (width > widest) widest = width;
    }
    return widest;
}

enum SlotDrawKind { SLOT_DRAW_SORTED, SLOT_DRAW_UNSORTED };

static void DrawSlots(s16 x, s16 y, const TextSlot* slots, ObjPalette* palette, ObjPalette* alternatePalette, u16 flags,
                      u16 priority, u8 n, SlotDrawKind kind) {
    if (!slots) return;
    const u16* frame = GetLatinGlyphFrame();
    s32 px = x, py = y - 2;
    for (int i = 0; i < n; i++) {
        const TextSlot* s = &slots[i];
        if (IsLineBreak(s)) {
            px = x;
            py += TEXT_LINE_HEIGHT;
            continue;
        }
        if (s->advance == -1 || !s->tiles) {
            px += SlotAdvance(s);
            continue;
        }
        // Set before the draw call so that it matches the glyph being submitted, and cleared after
        // the loop so that no stale character remains.
        gPortTextChar = GetTextSlotCode(s->tiles);
        ObjPalette* p = alternatePalette && s->useAlternatePalette ? alternatePalette : palette;
        if (frame) {
            if (kind == SLOT_DRAW_UNSORTED)
                DrawSpriteUnsorted(s16(px), s16(py), frame, s->tiles, p, flags);
            else
                DrawSprite(s16(px), s16(py), frame, s->tiles, p, nullptr, flags, priority);
        }
        px += s->advance;
    }
    gPortTextChar = 0;
}

void DrawTextSlots(s16 x, s16 y, const TextSlot* slots, ObjPalette* palette, u16 priority, u8 n) {
    DrawSlots(x, y, slots, palette, nullptr, 0, priority, n, SLOT_DRAW_SORTED);
}
void DrawTextSlotsUnsorted(s16 x, s16 y, const TextSlot* slots, ObjPalette* palette, u16 priority, u8 n) {
    DrawSlots(x, y, slots, palette, nullptr, 0, priority, n, SLOT_DRAW_UNSORTED);
}
void DrawTextSlotsWithFlags(s16 x, s16 y, const TextSlot* slots, ObjPalette* palette, u16 flags, u16 priority, u8 n) {
    DrawSlots(x, y, slots, palette, nullptr, flags, priority, n, SLOT_DRAW_SORTED);
}
void DrawTextSlotsWithTwoPalettes(s16 x, s16 y, const TextSlot* slots, ObjPalette* palette,
                                  ObjPalette* alternatePalette, u16 priority, u8 n) {
    DrawSlots(x, y, slots, palette, alternatePalette, 0, priority, n, SLOT_DRAW_SORTED);
}
