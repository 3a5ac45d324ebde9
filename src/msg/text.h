#pragma once
// Glyph text: byte strings of the Latin font laid out into glyph sprites or
// text slots, drawn one sprite per character and tagged with the character
// code for the redrawn-text layer; the small font, number formatters and the
// pickers of localized tables.
#include "asset_addresses.h"
#include <cstddef>

#include "engine_calls.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "port/font.h"

// Control bytes of the text encoding.
#define TEXT_END 0x00
#define TEXT_NEWLINE_IGNORED 0x0A
#define TEXT_HIGHLIGHT_ON 0x1D
#define TEXT_HIGHLIGHT_OFF 0x1E
#define TEXT_LINE_BREAK 0x1F
#define TEXT_SPACE 0x20

#define TEXT_GLYPH_POOL_SIZE 128
#define TEXT_LINE_HEIGHT 12
#define TEXT_WRAP_WIDTH 155
#define TEXT_PAGE_LINES 3
#define TEXT_SLOT_SPACE_ADVANCE 3
#define TEXT_SLOT_CODE_COUNT 512
// Longest text accepted from the cartridge before it counts as unterminated.
#define TEXT_MAX_LENGTH 4096

// Cartridge assets.
#define ROM_SMALL_FONT_FRAMES 0x09F7771Cu
#define ROM_SMALL_FONT_TILES 0x091A3808u
#define ROM_COMMON_OBJ_PALETTE AssetAddr(ASSET_COMMON_OBJ_PALETTE)
#define SMALL_FONT_TILES_SIZE 1440
#define SMALL_FONT_CODE_COUNT 45
#define GLYPH_TILE_BYTES 128

enum TextPalette : u8 {
    TEXT_PALETTE_BROWN = 0,
    TEXT_PALETTE_WHITE = 1,
    TEXT_PALETTE_GRAY = 2,
    TEXT_PALETTE_YELLOW = 3,
    TEXT_PALETTE_GREEN = 4,
    TEXT_PALETTE_CYAN = 5,
};

struct TextGlyphSprite {
    s32 x, y;  // 8.8 fixed point
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjPalette> alternatePalette;
    u8 useAlternatePalette;
    u8 visible;
};
static_assert(sizeof(TextGlyphSprite) == 24);
static_assert(sizeof(TextGlyphSprite) * TEXT_GLYPH_POOL_SIZE == 3072);

struct TextSlot {
    GbaPtr<ObjTiles> tiles;  // null with advance 0: line break; null otherwise: a blank glyph
    u8 useAlternatePalette;
    s8 advance;  // -1: space
};
static_assert(sizeof(TextSlot) == 8);

// One string per language: English, French, German, Italian, Spanish.
// Plain char strings, so that the tables stay constant-initialised.
struct LocalizedText {
    const char* strings[5];
};
struct LocalizedLineTable {
    const char* const* lines[5];
    u16 counts[5];
};

extern u16* gPortSubGlyphCodes;

s16 GetMsgTextWidth(const u8* text);
u16 GetTextLength(const u8* text);

// A text the game may read: null for null, and null (logged once) for an
// address outside the mapped memory or a text without a terminator within
// TEXT_MAX_LENGTH bytes.
const u8* CheckText(const u8* text);

// Glyph sprites of message text.
u16 InitMsgGlyphSprites(u8 mode);
u16 InitMsgGlyphSpritesAltPalette5(u8 mode);
u16 InitMsgGlyphSpritesAltPalette3(u8 mode);
u16 InitCardMsgGlyphSprites(u8 mode, u8 useCyan);
u8 LayoutMsgGlyphs(s32 x, s32 y, const u8* text);
u8 LayoutMsgGlyphsPage(s32 x, s32 y, const u8* text, const u8** nextText);
u8 LayoutCardMsgGlyphsPage(s32 x, s32 y, const u8* text, const u8** nextText);
void DrawMsgGlyphs(u8 n);
void DrawMsgGlyphsWithPalette(u8 n, ObjPalette* palette);
void DrawCardMsgGlyphs(u8 n);
void HideMsgGlyphs();
void FreeMsgGlyphSprites();
void FreeCardMsgGlyphSprites();
// Drops both glyph pools and the message windows (their flags too) without
// freeing them: their heap has been set up anew.
void ForgetMsgHeapState();
// The pools and their codes, for the windows and for tests.
TextGlyphSprite* GetMsgGlyphSprites();
TextGlyphSprite* GetCardMsgGlyphSprites();
const u16* GetMsgGlyphCodes();
const u16* GetCardMsgGlyphCodes();

// Text slots.
void InitTextSlots(TextSlot* slots, u8 n);
u8 LoadTextSlots(const u8* text, TextSlot* slots);
u8 LoadLatinTextSlots(const u8* text, TextSlot* slots);
u8 LoadTwoDigitTextSlots(u8 value, TextSlot* slots);
void FreeTextSlots(TextSlot* slots, u8 n);
s32 GetTextSlotsWidth(const TextSlot* slots, u8 n);
s32 GetTextSlotsMaxLineWidth(const TextSlot* slots, u8 n);
void DrawTextSlots(s16 x, s16 y, const TextSlot* slots, ObjPalette* palette, u16 priority, u8 n);
void DrawTextSlotsUnsorted(s16 x, s16 y, const TextSlot* slots, ObjPalette* palette, u16 priority, u8 n);
void DrawTextSlotsWithFlags(s16 x, s16 y, const TextSlot* slots, ObjPalette* palette, u16 flags, u16 priority, u8 n);
void DrawTextSlotsWithTwoPalettes(s16 x, s16 y, const TextSlot* slots, ObjPalette* palette,
                                  ObjPalette* alternatePalette, u16 priority, u8 n);
u16 GetTextSlotCode(const ObjTiles* tiles);
// Text palette n (TextPalette, 0-5); any other number is refused with a log
// line and gives null.
ObjPalette* LoadTextPalette(u8 n);

// Glyphs straight into sprite VRAM (movie subtitles).
u8 CopyLatinGlyphsToVram(const u8* text, u8* widths, u16 tile);

// The small font and number formatters.
ObjTiles* LoadSmallFontTiles();
ObjPalette* LoadSmallFontPalette();
void FreeSmallFontResources(ObjTiles* tiles, ObjPalette* palette);
u8 EncodeSmallFontString(const char* text, u8* out);
u8 FormatSmallFontDecimal(s32 value, u8* out);
u8 FormatSmallFontHex(u32 value, u8* out);
u8 FormatSmallFontHex16(u16 value, u8* out);
void DrawSmallFontString(s16 x, s16 y, const u8* codes, ObjTiles* tiles, ObjPalette* palette, u16 priority, u8 n);
u16 SplitFourDigits(u16 value, u8* out);

// Localized tables, picked by gLanguage (English outside 1-4).
const u8* GetLocalizedString(const LocalizedText* table);
const char* const* GetLocalizedLines(const LocalizedLineTable* table);
u16 GetLocalizedLineCount(const LocalizedLineTable* table);

// The Latin font's glyph tiles for one character code (shared per code),
// null when the cartridge's frame record is out of range or the sprite tiles
// are full. A glyph left blank is logged: once a run for a bad record, once
// for want of tiles until the next InitTextSlots or glyph pool.
ObjTiles* LoadLatinGlyphTiles(u8 code);
// Glyphs left blank for want of tiles are logged again from here on.
void ForgetBlankGlyphs();
const u16* GetLatinGlyphFrame();
