// Glyph sprites of message text: two pools of 128 laid-out glyphs, wrapped at
// 155 pixels, paged by three lines, drawn one sprite per character.
#include <cstring>

#include "gba/memory.h"
#include "heap.h"
#include "port/port.h"
#include "msgwin_internal.h"
#include "text.h"

static TextGlyphSprite* sMsgGlyphSprites;
static TextGlyphSprite* sCardMsgGlyphSprites;
static u16 sMsgGlyphCodes[TEXT_GLYPH_POOL_SIZE];
static u16 sCardMsgGlyphCodes[TEXT_GLYPH_POOL_SIZE];
static u8 sTextEntryCount;
u16* gPortSubGlyphCodes;

static u32 ReadRom32(u32 addr) {
    u32 v;
    memcpy(&v, GBA_PTR(const u8, addr), 4);
    return v;
}

static u16 ReadRom16(u32 addr) {
    u16 v;
    memcpy(&v, GBA_PTR(const u8, addr), 2);
    return v;
}

static bool InRom(u32 addr, u32 size) { return addr >= ROM_START && addr < ROM_END && ROM_END - addr >= size; }

// The frame record of a character, or 0 when the cartridge's pointer is bad.
static u32 LatinGlyphFrameAddr(u8 code) {
    u32 frame = ReadRom32(ROM_MSG_LATIN_FONT_FRAMES + 4u * code);
    return InRom(frame, 8) ? frame : 0;
}

const u16* GetLatinGlyphFrame() {
    u32 frame = LatinGlyphFrameAddr(0);
    return frame ? GBA_PTR(const u16, frame) : nullptr;
}

// The tile data of a character's glyph, or null when the cartridge's frame
// record or tile number is out of range.
static const u8* LatinGlyphTilesSrc(u8 code) {
    u32 frame = LatinGlyphFrameAddr(code);
    if (!frame) return nullptr;
    u32 src = ROM_MSG_LATIN_FONT_TILES + 32u * ReadRom16(frame + 6);
    return InRom(src, GLYPH_TILE_BYTES) ? GBA_PTR(const u8, src) : nullptr;
}

// Codes already logged as left blank: for want of sprite tiles (forgotten
// when a screen sets its text up again) and for a bad font record (a fault of
// the cartridge, logged once a run).
static u32 sNoRoomLogged[256 / 32];
static u32 sBadRecordLogged[256 / 32];

void ForgetBlankGlyphs() { memset(sNoRoomLogged, 0, sizeof sNoRoomLogged); }

static void LogOnce(u32* logged, u8 code, const char* why) {
    if (code == TEXT_SPACE) return;  // drawn as room only
    u32& word = logged[code / 32];
    const u32 bit = 1u << (code % 32);
    if (word & bit) return;
    word |= bit;
    if (code > TEXT_SPACE && code < 0x7F)
        PortLog("text: glyph '%c' (0x%02X) left blank: %s", code, code, why);
    else
        PortLog("text: glyph 0x%02X left blank: %s", code, why);
}

// A glyph's tiles, or null (logged) when its font record is bad or the
// sprite tiles have no room for it.
static ObjTiles* LoadGlyphTiles(const u8* src, u8 code) {
    if (!src) {
        LogOnce(sBadRecordLogged, code, "its font record is out of the cartridge");
        return nullptr;
    }
    ObjTiles* tiles = LoadObjTiles(src, GLYPH_TILE_BYTES);
    if (!tiles) LogOnce(sNoRoomLogged, code, "no room left in the sprite tiles");
    return tiles;
}

ObjTiles* LoadLatinGlyphTiles(u8 code) { return LoadGlyphTiles(LatinGlyphTilesSrc(code), code); }

static void FreePool(TextGlyphSprite** pool) {
    if (!*pool) return;
    for (int i = 0; i < TEXT_GLYPH_POOL_SIZE; i++) {
        TextGlyphSprite* e = &(*pool)[i];
        ReleaseObjGfx(&e->tiles, &e->palette);
        ReleaseObjPalette(e->alternatePalette);
    }
    EwramFree(*pool);
    *pool = nullptr;
}

// Every entry holds a reference to the base palette (and the highlight
// palette); both stay out of screen fades so text keeps its colour.
static u16 InitPool(TextGlyphSprite** pool, u8 mode, s8 alternate) {
    FreePool(pool);
    ForgetBlankGlyphs();
    sTextEntryCount = 0;
    auto* p = static_cast<TextGlyphSprite*>(EwramAlloc(sizeof(TextGlyphSprite) * TEXT_GLYPH_POOL_SIZE));
    if (!p) {
        PortLog("text: no memory for the glyph sprites");
        return 0;
    }
    memset(p, 0, sizeof(TextGlyphSprite) * TEXT_GLYPH_POOL_SIZE);
    for (int i = 0; i < TEXT_GLYPH_POOL_SIZE; i++) {
        p[i].palette = LoadTextPalette(mode);
        if (alternate >= 0) p[i].alternatePalette = LoadTextPalette(u8(alternate));
    }
    *pool = p;
    u16 bank = p[0].palette ? p[0].palette->index : 0;
    if (p[0].palette) FadeSetPaletteExcluded(u8(bank + 16), 1);
    if (p[0].alternatePalette) FadeSetPaletteExcluded(u8(p[0].alternatePalette->index + 16), 1);
    return bank;
}

u16 InitMsgGlyphSprites(u8 mode) { return InitPool(&sMsgGlyphSprites, mode, -1); }
u16 InitMsgGlyphSpritesAltPalette5(u8 mode) { return InitPool(&sMsgGlyphSprites, mode, TEXT_PALETTE_CYAN); }
u16 InitMsgGlyphSpritesAltPalette3(u8 mode) { return InitPool(&sMsgGlyphSprites, mode, TEXT_PALETTE_YELLOW); }
u16 InitCardMsgGlyphSprites(u8 mode, u8 useCyan) {
    return InitPool(&sCardMsgGlyphSprites, mode, useCyan ? TEXT_PALETTE_CYAN : TEXT_PALETTE_YELLOW);
}

void ForgetMsgHeapState() {
    sMsgGlyphSprites = nullptr;
    sCardMsgGlyphSprites = nullptr;
    sActiveSysmsgwin = nullptr;  // the windows lived there too
    ResetMessageWindowFlags();
}

void FreeMsgGlyphSprites() { FreePool(&sMsgGlyphSprites); }
void FreeCardMsgGlyphSprites() { FreePool(&sCardMsgGlyphSprites); }

TextGlyphSprite* GetMsgGlyphSprites() { return sMsgGlyphSprites; }
TextGlyphSprite* GetCardMsgGlyphSprites() { return sCardMsgGlyphSprites; }
const u16* GetMsgGlyphCodes() { return sMsgGlyphCodes; }
const u16* GetCardMsgGlyphCodes() { return sCardMsgGlyphCodes; }

#define WRAP_OFFSET (TEXT_WRAP_WIDTH * 256)

// Lays out `text` from (x, y) (8.8). A page stops after three lines and
// leaves in *nextText where the next page starts (null at the end). A text
// that needs more than the pool's 128 entries is cut there; a page then
// continues with the rest on the next page.
static u8 Layout(TextGlyphSprite* pool, u16* codes, s32 x, s32 y, const u8* text, const u8** nextText) {
    sTextEntryCount = 0;
    if (nextText) *nextText = nullptr;
    text = CheckText(text);
    if (!pool || !text) return 0;
    const GlyphWidthTable* widths = PortLatinGlyphWidths();
    const u8* p = text;
    u8 count = 0;
    u8 highlight = 0;
    s32 line = 0;
    s32 offset = 0;
    bool lineStart = true;
    for (;;) {
        if (nextText && lineStart && *p == TEXT_END) break;
        if (count == TEXT_GLYPH_POOL_SIZE) {
            if (nextText && *p != TEXT_END) *nextText = p;
            break;
        }
        lineStart = false;
        TextGlyphSprite* e = &pool[count];
        e->x = x + offset;
        e->y = y + TEXT_LINE_HEIGHT * 256 * line;
        e->visible = 1;
        if (*p == TEXT_HIGHLIGHT_ON) {
            highlight = 1;
            p++;
        }
        if (*p == TEXT_HIGHLIGHT_OFF) {
            highlight = 0;
            p++;
        }
        e->useAlternatePalette = highlight;
        u8 c = *p;
        if (c == TEXT_END) break;
        p++;
        bool newLine = false;
        if (c == TEXT_LINE_BREAK) {
            newLine = true;  // the entry is reused by the next glyph
        } else {
            codes[count] = c;
            const u8* src = c != TEXT_SPACE ? LatinGlyphTilesSrc(c) : nullptr;
            // An entry that already holds this glyph keeps its reference:
            // releasing and loading it again would only churn the slot.
            ObjTiles* old = e->tiles;
            bool keep = old && src && old->self.get() == old && old->src.get() == src;
            if (!keep) {
                ReleaseObjTiles(e->tiles);
                e->tiles = c != TEXT_SPACE ? LoadGlyphTiles(src, c) : nullptr;
            }
            count++;
            offset += widths->widths[c] * 256;
            // Words are not kept together: the overflowing glyph stays.
            newLine = offset > WRAP_OFFSET;
        }
        if (newLine) {
            offset = 0;
            line++;
            lineStart = true;
            if (nextText && line == TEXT_PAGE_LINES) {
                *nextText = p;
                break;
            }
        } else if (nextText && *p == TEXT_END) {
            break;
        }
    }
    sTextEntryCount = count;
    return count;
}

u8 LayoutMsgGlyphs(s32 x, s32 y, const u8* text) {
    return Layout(sMsgGlyphSprites, sMsgGlyphCodes, x, y, text, nullptr);
}

u8 LayoutMsgGlyphsPage(s32 x, s32 y, const u8* text, const u8** nextText) {
    const u8* next;
    u8 n = Layout(sMsgGlyphSprites, sMsgGlyphCodes, x, y, text, &next);
    if (nextText) *nextText = next;
    return n;
}

u8 LayoutCardMsgGlyphsPage(s32 x, s32 y, const u8* text, const u8** nextText) {
    const u8* next;
    u8 n = Layout(sCardMsgGlyphSprites, sCardMsgGlyphCodes, x, y, text, &next);
    if (nextText) *nextText = next;
    return n;
}

enum GlyphDrawKind { GLYPH_DRAW_UNSORTED, GLYPH_DRAW_SORTED };

static void DrawPool(const TextGlyphSprite* pool, const u16* codes, u8 n, ObjPalette* normal, GlyphDrawKind kind) {
    if (!pool) return;
    const u16* frame = GetLatinGlyphFrame();
    if (n > TEXT_GLYPH_POOL_SIZE) n = TEXT_GLYPH_POOL_SIZE;
    for (int i = 0; i < n; i++) {
        const TextGlyphSprite* e = &pool[i];
        if (e->visible != 1) continue;
        gPortTextChar = codes[i];
        if (!e->tiles || !frame) continue;
        ObjPalette* palette = e->useAlternatePalette && e->alternatePalette ? e->alternatePalette.get()
                              : normal                                      ? normal
                                                                            : e->palette.get();
        s16 sx = s16(e->x / 256);
        s16 sy = s16(e->y / 256);
        if (kind == GLYPH_DRAW_SORTED)
            DrawSprite(sx, sy, frame, e->tiles, palette, nullptr, 0, 0);
        else
            DrawSpriteUnsorted(sx, sy, frame, e->tiles, palette, 0);
    }
    gPortTextChar = 0;
}

void DrawMsgGlyphs(u8 n) { DrawPool(sMsgGlyphSprites, sMsgGlyphCodes, n, nullptr, GLYPH_DRAW_UNSORTED); }
void DrawMsgGlyphsWithPalette(u8 n, ObjPalette* palette) {
    DrawPool(sMsgGlyphSprites, sMsgGlyphCodes, n, palette, GLYPH_DRAW_UNSORTED);
}
void DrawCardMsgGlyphs(u8 n) { DrawPool(sCardMsgGlyphSprites, sCardMsgGlyphCodes, n, nullptr, GLYPH_DRAW_SORTED); }

void HideMsgGlyphs() {
    if (!sMsgGlyphSprites) return;
    for (int i = 0; i < TEXT_GLYPH_POOL_SIZE; i++) sMsgGlyphSprites[i].visible = 0;
}

u8 CopyLatinGlyphsToVram(const u8* text, u8* widths, u16 tile) {
    text = CheckText(text);
    if (!text || !widths) return 0;
    const GlyphWidthTable* table = PortLatinGlyphWidths();
    u8* dst = GBA_PTR(u8, OBJ_VRAM1 + 32u * tile);
    u8* vramEnd = GBA_PTR(u8, VRAM_START + VRAM_SIZE);
    u8 n = 0;
    for (; *text; text++) {
        u8 c = *text;
        if (c == TEXT_SPACE) {
            if (n > 0) widths[n - 1] = u8(widths[n - 1] + TEXT_SLOT_SPACE_ADVANCE);
            continue;
        }
        if (c == TEXT_LINE_BREAK) {
            widths[n] = 0;
            continue;
        }
        if (n == 255 || dst + GLYPH_TILE_BYTES > vramEnd) break;
        u32 frame = LatinGlyphFrameAddr(c);
        if (frame) {
            u32 src = ROM_MSG_LATIN_FONT_TILES + 32u * ReadRom16(frame + 6);
            if (InRom(src, GLYPH_TILE_BYTES)) memcpy(dst, GBA_PTR(const u8, src), GLYPH_TILE_BYTES);
        }
        widths[n] = u8(table->widths[c]);
        if (gPortSubGlyphCodes) *gPortSubGlyphCodes++ = c;
        dst += GLYPH_TILE_BYTES;
        n++;
    }
    return n;
}
