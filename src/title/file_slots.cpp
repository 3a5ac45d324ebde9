// Pieces shared by the new-game and load screens: the file slot summaries
// written into background characters, the characters beside the slots and
// the header bars.
#include <cstring>

#include "anim.h"
#include "engine_math.h"
#include "fld_player_anims.h"
#include "heap.h"
#include "main.h"
#include "mode_table.h"
#include "port/port.h"
#include "screens_common.h"
#include "title/file_screens.h"

static constexpr u32 SAVE_SLOT_DIGIT_TILES = 0x0996B050u;
static constexpr u32 SLOT_CURSOR_TILES = 0x09886222u;
static constexpr u32 SLOT_CURSOR_PALETTE = 0x09997BD0u;
static constexpr u32 SLOT_CURSOR_ANIMS = 0x09F84438u;
static constexpr u32 SLOT_CURSOR_FRAMES = 0x09F84428u;
static constexpr u32 WORLD_NAME_PALETTE[2] = {0x09997BF0u, 0x09997C30u};
// Floor strips by language, then first story, first selected, second story,
// second selected.
// clang-format off
static constexpr u32 FLOOR_STRIPS[5][4] = {
    {0x099563D0u, 0x09955250u, 0x099586D0u, 0x09957550u},
    {0x0995A9D0u, 0x09959850u, 0x0995CCD0u, 0x0995BB50u},
    {0x09967BD0u, 0x09966A50u, 0x09969ED0u, 0x09968D50u},
    {0x099635D0u, 0x09962450u, 0x099658D0u, 0x09964750u},
    {0x0995EFD0u, 0x0995DE50u, 0x099612D0u, 0x09960150u},
};
// clang-format on
static constexpr u32 DIGIT_OFFSETS[6] = {128, 160, 192, 224, 256, 288};

// Takes seconds. 363845 is 101 hours, 4 minutes and 5 seconds and gives 10, 1, 0, 4, 0, 5. The
// tens of hours stop at 255, as a larger value would wrap in the u8.
void SplitPlayTime(u32 playTime, u8 digits[6]) {
    u32 hours = playTime / 3600, minutes = playTime / 60 % 60, seconds = playTime % 60;
    u32 tens = playTime / 36000;
    digits[0] = u8(tens > 255 ? 255 : tens);
    digits[1] = u8(hours % 10);
    digits[2] = u8(minutes / 10);
    digits[3] = u8(minutes % 10);
    digits[4] = u8(seconds / 10);
    digits[5] = u8(seconds % 10);
}

// A language outside the table uses row 0, and any nonzero story or selected counts as 1. Language
// 1 with the second story unselected reads column 2, 0x0995CCD0.
u32 GetFloorStrip(u8 story, u8 selected) {
    u32 lang = gLanguage < 5 ? gLanguage : 0;
    return FLOOR_STRIPS[lang][(story ? 2 : 0) + (selected ? 1 : 0)];
}

// Zeros standing in for missing or cleared pieces of a summary.
static const u8 sBlankTiles[FILE_SLOT_FLOOR_BYTES] = {};

// Through the transfer queue, so the copies land after the screen's own
// background tiles that were queued before them.
static void CopyRom(u8* dst, u32 src, u32 size) {
    // Tests the first and last byte of the source, so size must not be 0. The zeros stand in when
    // either is missing, which limits size to the 320 bytes of sBlankTiles; that array is static,
    // so it outlives the queued request.
    if (RomPtr(src) && RomPtr(src + size - 1))
        RequestDma3Copy(GBA_PTR(const u8, src), dst, size);
    else
        RequestDma3Copy(sBlankTiles, dst, size);
}

// A digit is one 32-byte tile: 7 starts 224 bytes into the digit tiles.
static void PutDigit(u8* slot, u32 offset, u8 digit) {
    CopyRom(slot + offset, SAVE_SLOT_DIGIT_TILES + 32u * digit, 32);
}

// Within a slot the level is at bytes 64 to 127, the play time at 128 to 319 and the floor picture
// at 320 to 639. Rows are 608 bytes apart, so the picture's last tile lies in the first tile of
// the next row. No digit is hit, because nothing here writes a row's own first 64 bytes.
void DrawFileSlotSummary(u8 bg, u8 row, const SaveFileSummary* summary, u8 story, u8 selected) {
    u8* slot = GetBgCharBase(bg) + FILE_SLOT_TILE_BYTES * row;
    u32 strip = GetFloorStrip(story, selected);
    // A slot whose level is 0 is empty, whatever else its summary holds.
    if (!summary || summary->level == 0) {
        // Blanks 256 bytes, the two level digits and the six time digits, up to where the picture
        // starts.
        RequestDma3Copy(sBlankTiles, slot + 64, 64 + 6 * 32);
        CopyRom(slot + 320, strip + FILE_SLOT_FLOOR_BYTES * FILE_SLOT_EMPTY_ENTRY, FILE_SLOT_FLOOR_BYTES);
        return;
    }
    PutDigit(slot, 64, u8(summary->level / 10 % 10));  // levels past 99 show their last two digits
    PutDigit(slot, 96, u8(summary->level % 10));
    u8 digits[6];
    SplitPlayTime(summary->playTime, digits);
    for (int i = 0; i < 6; i++) PutDigit(slot, DIGIT_OFFSETS[i], digits[i]);
    CopyRom(slot + 320, strip + FILE_SLOT_FLOOR_BYTES * summary->floor, FILE_SLOT_FLOOR_BYTES);
}

// max is at most 255 and the buffer starts zeroed, so the copy keeps a terminating 0 even when the
// text is cut. The cut counts bytes.
u8 LoadFileTextSlots(const u8* text, TextSlot* slots, u8 max) {
    text = CheckText(text);
    if (!text) return 0;
    u8 buffer[256] = {};
    for (u32 i = 0; i < max && text[i]; i++) buffer[i] = text[i];
    return LoadLatinTextSlots(buffer, slots);
}

static const FldAnimRef* FieldSprite(FileScreenCharacter c) {
    const FileScreenSprite& s = gFileScreenCharacters[c];
    return s.field ? s.field() : nullptr;
}

// The same size serves the range check and the allocation, so the tiles are known to lie on the
// cartridge for as many bytes as are reserved.
ObjTiles* LoadFileCharacterTiles(FileScreenCharacter c) {
    const FldAnimRef* r = FieldSprite(c);
    const u32 size = gFileScreenCharacters[c].size;
    return r && IsRomAddress(r->tiles, size) ? AllocObjTiles(size, GBA_PTR(const void, r->tiles)) : nullptr;
}

ObjPalette* LoadFileCharacterPalette(FileScreenCharacter c) {
    const u32 palette = gFileScreenCharacters[c].palette;
    return IsRomAddress(palette, 32) ? LoadObjPalette(GBA_PTR(const void, palette), 32) : nullptr;
}

// Builds a fresh animation state on every call, which is why the picture stays on the first frame.
// Null when a table or the animation itself is not on the cartridge; DrawCharacter then draws
// nothing.
const u16* GetFileCharacterFrame(FileScreenCharacter c) {
    const FldAnimRef* r = FieldSprite(c);
    if (!r || !IsRomAddress(r->frames, 4, 4) || !IsRomAddress(r->anims + 4u * r->animId, 4, 4)) return nullptr;
    // The animation's address is read from the table here, so the table entry had to pass the
    // check above first.
    if (!IsRomAddress(*GBA_PTR(const u32, r->anims + 4u * r->animId), 6)) return nullptr;
    AnimState anim{};
    AnimInit(&anim, GBA_PTR(const AnimTableEntry, r->anims), GBA_PTR(const AnimGfxEntry, r->frames));
    AnimStart(&anim, r->animId, 0);
    return AnimGetGfx(&anim);
}

// A character without art gets null entries and the others still load; DrawCharacter skips one
// that has no tiles.
void LoadFileCharacters(FileCharacters* c) {
    for (int i = 0; i < 4; i++) {
        c->tiles[i] = LoadFileCharacterTiles(FileScreenCharacter(i));
        c->palettes[i] = LoadFileCharacterPalette(FileScreenCharacter(i));
    }
}

void ReleaseFileCharacters(FileCharacters* c) {
    for (int i = 0; i < 4; i++) {
        ReleaseObjGfx(&c->tiles[i], &c->palettes[i]);
    }
}

static void DrawCharacter(const FileCharacters* c, FileScreenCharacter i, s16 x, s16 y, u16 flags, u16 priority) {
    const u16* frame = GetFileCharacterFrame(i);
    if (frame && c->tiles[i])
        DrawSprite(x, y, frame, c->tiles[i], c->palettes[i], nullptr, u16(0x400 | flags), priority);
}

void DrawFileCharacters(const FileCharacters* c, bool dorran) {
    if (dorran) {
        DrawCharacter(c, FILE_CHAR_DORRAN, 56, 112, 0, 81);
        return;
    }
    DrawCharacter(c, FILE_CHAR_PROTAGONIST, 56, 112, 0, 80);
    DrawCharacter(c, FILE_CHAR_COMPANION_1, 72, 96, SPRITE_FLAG_HFLIP, 81);
    DrawCharacter(c, FILE_CHAR_COMPANION_2, 40, 96, 0, 81);
}

// y and y2 are 8.8 fixed point, so 152 * 256 draws at 152. A missing frame drops its own bar and
// leaves the other.
void DrawFileHeaderBars(u32 frameTable, ObjTiles* tiles, ObjPalette* palette, s32 y, s32 y2) {
    if (!tiles) return;
    const u16* bars[2] = {RomTableEntry(frameTable, 1), RomTableEntry(frameTable, 2)};
    s32 ys[2] = {y, y2};
    int margin = PortScreenMarginX();
    int shifts[3] = {-margin, 0, margin};
    // Without a margin just the middle copy is drawn; with a margin of 40 the copies are shifted
    // by -40, 0 and 40.
    int first = margin > 0 ? 0 : 1, last = margin > 0 ? 2 : 1;
    for (int b = 0; b < 2; b++) {
        if (!bars[b]) continue;
        for (int s = first; s <= last; s++) {
            gPortSpriteShiftX = shifts[s];
            DrawSprite(128, s16(ys[b] / 256), bars[b], tiles, palette, nullptr, 0x0C00, 90);
        }
    }
    // The shift is global, so leaving it set would move sprites drawn later.
    gPortSpriteShiftX = 0;
}

void LoadFileSlotCursor(AnimState* anim, GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette) {
    *tiles = LoadObjTiles(RomPtr(SLOT_CURSOR_TILES), 288);
    *palette = LoadObjPalette(RomPtr(SLOT_CURSOR_PALETTE), 32);
    AnimInit(anim, static_cast<const AnimTableEntry*>(RomPtr(SLOT_CURSOR_ANIMS)),
             static_cast<const AnimGfxEntry*>(RomPtr(SLOT_CURSOR_FRAMES)));
    AnimStart(anim, 0, ANIM_FLAG_LOOP);
}

ObjPalette* LoadFileWorldNamePalette(u8 story) { return LoadObjPalette(RomPtr(WORLD_NAME_PALETTE[story ? 1 : 0]), 32); }

u8 LoadFileWorldName(const SaveFileSummary* s, u8 story, TextSlot* slots, ObjPalette* palette) {
    // Frees the previous name before anything else, so moving to an empty file also drops the old
    // text.
    FreeTextSlots(slots, FILE_WORLD_NAME_SLOTS);
    if (!s->level) return 0;
    const u8 count = LoadFileTextSlots(GetMapWorldName(s->world), slots, FILE_WORLD_NAME_SLOTS);
    // Rewrites the colours in the bank the palette already holds, as the newly selected file may
    // belong to the other story.
    if (palette) LoadObjPaletteBank(u8(palette->index), RomPtr(WORLD_NAME_PALETTE[story ? 1 : 0]));
    return count;
}

// rowY is in pixels and *cursorY in 8.8, hence the factor of 256. The cursor eases over several
// frames, but the name is placed from rowY and so appears at its new row at once.
void DrawFileSlotCursor(AnimState* anim, s32* cursorY, s32 rowY, ObjTiles* tiles, ObjPalette* palette, u16 flags,
                        TextSlot* name, ObjPalette* namePalette, u8 nameCount) {
    ApproachValueHalf(cursorY, rowY * 256);
    const u16* cursor = AnimUpdate(anim);
    if (cursor && tiles) DrawSprite(76, s16(*cursorY / 256), cursor, tiles, palette, nullptr, flags, 70);
    DrawTextSlots(FILE_WORLD_NAME_X, s16(rowY + 22), name, namePalette, 50, nameCount);
}

void* AllocFileScreenWork(u32 size, const char* who) {
    void* w = EwramAlloc(size);
    if (!w) {
        PortLog("%s: no memory for the screen; back to the title", who);
        ModeRequest(&gModeTitle, 0);
        return nullptr;
    }
    // The block is cleared here, so the screen starts with null pointers and zero counts and can
    // release or test them before loading anything.
    memset(w, 0, size);
    return w;
}

// The timer belongs to the caller and must start at 1 or more, since 0 would wrap to 65535. It is
// passed on before it is counted down, so the last frame still passes 1. Sliding out ends 8 pixels
// beyond the resting places: from 0 to -8 and from 152 to 160, the height of the GBA screen.
bool SlideFileHeaderBars(s32* y, s32* y2, u16* timer, bool in) {
    ApproachValue(y, in ? 0 : -8 * 256, *timer);
    ApproachValue(y2, in ? 152 * 256 : 160 * 256, *timer);
    return --*timer == 0;
}
