// The journal's detail page: a record's name on its plate, its lines in a
// scrolling list, its pictures and a page counter; L and R page through the
// unlocked records of the list, wrapping at its ends.
#include <cstring>

#include "bg.h"
#include "brm/brm_state.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "key.h"
#include "lib/m4a.h"
#include "menu/menu_assets.h"
#include "menu/menu_trace.h"
#include "menu/mode_worldselect.h"
#include "menu/pipwick.h"
#include "pallet.h"
#include "player_progression.h"
#include "port/port.h"
#include "vtrans.h"

#define SONG_PAGE 103
#define SONG_CLOSE 104
#define SONG_SCROLL 121
#define DETAIL_ROWS 4
#define DETAIL_X 8
#define DETAIL_Y 58
#define DETAIL_ROW_HEIGHT 16
// Counted from 1 like the other table numbers, so it selects row 8 of kDetailTables.
#define FALLBACK_TABLE 9
#define PICTURE_TILE_BYTES 8192
#define LAYER_TILE_BYTES 2048
#define MAP_BYTES 2048
#define DIGIT_BYTES 32
// Sixteen screen entries of two bytes each, which is half a screen row.
#define PLATE_ROW_BYTES 32
// A screen row is 32 entries of two bytes, 64 bytes in all, so 128 puts the plate on the third
// row.
#define PLATE_SCREEN_OFFSET 128
#define BG3_TILE_OFFSET 0x4000
// BG3's picture tiles may run up to the first screen block in use (28).
#define BG3_TILE_LIMIT (28 * 0x800 - BG3_TILE_OFFSET)

struct DetailTableRow {
    const PipwickDetail* records;
    PipwickDetailLayout layout;
    s16 count;
};

// The row order is the table numbering, with table 1 in row 0, so moving a row changes which
// records a list opens. The count bounds every index used on the records and must not exceed the
// length of the array.
static const DetailTableRow kDetailTables[PIPWICK_DETAIL_TABLE_COUNT] = {
    {sPipwickEntry01Details, PIPWICK_DETAIL_LAYOUT_STORY, 17},
    {sPipwickEntry04Details, PIPWICK_DETAIL_LAYOUT_CARD, 17},
    {sPipwickEntry05Details, PIPWICK_DETAIL_LAYOUT_CARD, 14},
    {sPipwickEntry06Details, PIPWICK_DETAIL_LAYOUT_CARD, 7},
    {sPipwickEntry07Details, PIPWICK_DETAIL_LAYOUT_CARD, 7},
    {sPipwickEntry08Details, PIPWICK_DETAIL_LAYOUT_CARD, 49},
    {sPipwickEntry09Details, PIPWICK_DETAIL_LAYOUT_CARD, 26},
    {sPipwickEntry10Details, PIPWICK_DETAIL_LAYOUT_CARD, 1},
    {sPipwickEntry11Details, PIPWICK_DETAIL_LAYOUT_CHARACTER, 25},
    {sPipwickEntry12Details, PIPWICK_DETAIL_LAYOUT_CHARACTER, 40},
    {sPipwickEntry13Details, PIPWICK_DETAIL_LAYOUT_CHARACTER, 35},
    {sPipwickEntry15Details, PIPWICK_DETAIL_LAYOUT_STORY, 6},
    {sPipwickEntry16Details, PIPWICK_DETAIL_LAYOUT_CARD, 22},
    {sPipwickEntry18Details, PIPWICK_DETAIL_LAYOUT_CHARACTER, 14},
    {sPipwickEntry19Details, PIPWICK_DETAIL_LAYOUT_CHARACTER, 6},
    {sPipwickEntry20Details, PIPWICK_DETAIL_LAYOUT_CHARACTER, 33},
};

// Table numbers start at 1. A number out of range, such as 0, gives the fallback table instead of
// reading outside the array.
PipwickDetailTable GetPipwickDetailTable(s32 table) {
    if (table < 1 || table > PIPWICK_DETAIL_TABLE_COUNT) table = FALLBACK_TABLE;
    const DetailTableRow& r = kDetailTables[table - 1];
    return {r.records, r.layout, r.count};
}

// Writes hundreds, tens and units, leading zeros included: 47 gives 0, 4, 7. Values are clamped to
// 0 to 999 first, so 1234 gives 9, 9, 9 and each result stays a single digit that can index the
// digit tiles.
void SplitThreeDecimalDigits(s32 value, u8* out) {
    if (value < 0) value = 0;
    if (value > 999) value = 999;
    out[0] = u8(value / 100);
    out[1] = u8(value / 10 % 10);
    out[2] = u8(value % 10);
}

// ---- Paging ----

// The record's journal flag; a table longer than its list has no flags past it.
static bool RecordUnlocked(const PipwickWork* w, s32 index) {
    // A list opened without flags locks nothing, so paging covers its whole table.
    if (!w->detailFlags) return true;
    return index < w->detailFlagCount && IsPipwickFlagSet(w->detailFlags[index]);
}

// Works out the page counter and the L and R targets for the open record. With five records, 0, 1
// and 3 unlocked and 3 open, the count is 3, the zero-based position is 2, the next is 0 (4 is
// locked, then it wraps) and the previous is 1. It needs detailCount and a valid detailIndex to be
// set beforehand.
static void FindNeighbours(PipwickWork* w) {
    const s32 n = w->detailCount, open = w->detailIndex;
    w->unlockedCount = 0;
    w->unlockedPosition = 0;
    for (s32 i = 0; i < n; i++) {
        if (!RecordUnlocked(w, i)) continue;
        if (i == open) w->unlockedPosition = w->unlockedCount;
        w->unlockedCount++;
    }
    // Both start at the open record, so they still hold a valid index when no other record is
    // unlocked.
    w->nextDetail = w->prevDetail = s16(open);
    for (s32 step = 1; step < n; step++) {
        const s32 i = (open + step) % n;
        if (RecordUnlocked(w, i)) {
            w->nextDetail = s16(i);
            break;
        }
    }
    for (s32 step = 1; step < n; step++) {
        // Adding n keeps the left side positive, because % of a negative number would give a
        // negative index. The step stays below n, so the sum is at least 1.
        const s32 i = (open - step + n) % n;
        if (RecordUnlocked(w, i)) {
            w->prevDetail = s16(i);
            break;
        }
    }
}

// ---- Building the page ----

static void CopyRom(u32 src, void* dst, u32 size) {
    // The first and last byte must both resolve through MenuRom. Otherwise nothing is requested
    // and the destination keeps its contents.
    if (size && MenuRom(src) && MenuRom(src + size - 1)) RequestDma3Copy(MenuRom(src), dst, size);
}

// Picks a plate wide enough for the name and copies its three rows onto BG0's screen. A 50 pixel
// name takes plate 50 / 8 - 1 = 5 in the character layout and (50 + 12) / 8 = 7 in the others.
static void LoadNamePlate(PipwickDetailLayout layout, const u8* name) {
    const bool character = layout == PIPWICK_DETAIL_LAYOUT_CHARACTER;
    const u32 sheet = AssetAddr(character ? ASSET_PIPWICK_CHARACTER_NAME_PLATE_MAP : ASSET_PIPWICK_NAME_PLATE_MAP);
    const s32 width = GetMsgTextWidth(name);
    s32 plate;
    bool twice = false;
    if (character) {
        // Names under 8 pixels would give -1 here, hence the clamp to 0 on the next line.
        plate = width / 8 - 1;
        plate = plate < 0 ? 0 : plate > 13 ? 13 : plate;
    } else {
        const s32 q = (width + 12) / 8;
        plate = q < 3 ? 3 : q > 15 ? 15 : q;
        twice = q > 15;  // the longest names take the widest plate one tile further right too
    }
    // Plates lie in two columns of the sheet map, ten in the left one and the rest 32 bytes to the
    // right. Each is three rows of 64 bytes, so 192 apart: plate 12 starts at 32 + 192 * 2 = 416.
    const u32 src = sheet + (plate < 10 ? 192u * u32(plate) : 32u + 192u * u32(plate - 10));
    u8* dst = reinterpret_cast<u8*>(GetBgScreenBase(0)) + PLATE_SCREEN_OFFSET + (character ? 14 : 0);
    for (u32 row = 0; row < 3; row++) {
        CopyRom(src + 64 * row, dst + 64 * row, PLATE_ROW_BYTES);
        // The second copy starts one entry later and overwrites all but the first entry of the
        // first copy. The result is 17 tiles wide with both ends intact, which depends on this
        // order.
        if (twice) CopyRom(src + 64 * row, dst + 64 * row + 2, PLATE_ROW_BYTES);
    }
    MenuTrace("pipwick plate %d%s width %d", int(plate), twice ? " twice" : "", int(width));
}

// Overwrites tiles 1 to 6 of BG0's characters with the digits, three for the position and three
// for the count. Page 12 of 40 loads 0, 1, 2, 0, 4, 0.
static void LoadPageDigits(s32 position, s32 count) {
    u8 digits[6];
    SplitThreeDecimalDigits(position, digits);
    SplitThreeDecimalDigits(count, digits + 3);
    const u32 glyphs = AssetAddr(ASSET_PIPWICK_DIGIT_TILES);
    u8* chars = GetBgCharBase(0);
    for (u32 i = 0; i < 6; i++) CopyRom(glyphs + DIGIT_BYTES * digits[i], chars + DIGIT_BYTES * (i + 1), DIGIT_BYTES);
}

static void LoadBackdrop(const PipwickDetail& d) {
    DisableBg(2);
    if (!d.bgTiles) {
        DisableBg(3);
        return;
    }
    // The limit is 57344 - 16384 = 40960 bytes. A larger picture would run into the screen blocks
    // and corrupt the maps, so the page goes without a backdrop.
    if (d.tileSize > BG3_TILE_LIMIT) {
        PortLog("pipwick: backdrop of %u bytes refused", unsigned(d.tileSize));
        DisableBg(3);
        return;
    }
    EnableBg(3);
    CopyRom(d.bgTiles, GetBgCharBase(3) + BG3_TILE_OFFSET, d.tileSize);
    // The palette is placed so that it ends with bank 15, the last one: 64 bytes fill banks 14 and
    // 15, 96 bytes fill 13 to 15, and any other size loads a single bank.
    const u32 bank = d.paletteSize == 64 ? 14 : d.paletteSize == 96 ? 13 : 15;
    const u32 bytes = d.paletteSize == 64 || d.paletteSize == 96 ? u32(d.paletteSize) : 32;
    if (MenuRom(d.bgPalette) && MenuRom(d.bgPalette + bytes - 1))
        LoadPalette(MenuRom(d.bgPalette), GbaPtrFrom(BG_PLTT + 32 * bank), bytes);
    CopyRom(d.bgMap, GetBgScreenBase(3), MAP_BYTES);
}

PipwickPictureSource GetPipwickDetailPicture(const PipwickDetail& d) {
    // The check for nonzero tiles keeps a record without a picture from matching.
    if (d.tiles && d.tiles == WorldselectWorldArt(WORLDSELECT_ALT_ROW).tiles && IsBrmAltImageActive())
        return {AssetAddr(ASSET_BRM_ALT_IMAGE_PALETTES), 64, AssetAddr(ASSET_BRM_ALT_IMAGE_TILES)};
    return {d.palette, 32, d.tiles};
}

static void LoadPictures(PipwickWork* w, const PipwickDetail& d) {
    // Each page turn comes through here again, so the old pictures are released before their
    // handles are overwritten.
    PipwickReleaseDetailPictures(w);
    const PipwickPictureSource p = GetPipwickDetailPicture(d);
    if (MenuRom(p.tiles) && MenuRom(p.tiles + PICTURE_TILE_BYTES - 1)) {
        w->tiles7 = LoadObjTiles(MenuRom(p.tiles), PICTURE_TILE_BYTES);
        if (MenuRom(p.palette)) w->palette8 = LoadObjPalette(MenuRom(p.palette), p.paletteBytes);
    }
    if (MenuRom(d.tiles2) && MenuRom(d.tiles2 + LAYER_TILE_BYTES - 1)) {
        w->tiles8 = LoadObjTiles(MenuRom(d.tiles2), LAYER_TILE_BYTES);
        if (MenuRom(d.palette2)) w->palette9 = LoadObjPalette(MenuRom(d.palette2), 32);
    }
}

// Builds the whole page in one update. FindNeighbours must run before the page digits are loaded,
// and the overlay map must go in before the name plate, which is written over part of it.
static void OpenDetail(PipwickWork* w) {
    const PipwickDetailTable t = GetPipwickDetailTable(w->detailTable);
    w->detail = t.records;
    w->detailLayout = t.layout;
    w->detailCount = t.count;
    if (w->detailIndex < 0 || w->detailIndex >= t.count) w->detailIndex = 0;
    // Opening a record counts as having seen it. The index is checked because the table can be
    // longer than the list's flags.
    if (w->detailFlags && w->detailIndex < w->detailFlagCount) ClearPipwickFlagNew(w->detailFlags[w->detailIndex]);
    FindNeighbours(w);
    const PipwickDetail& d = t.records[w->detailIndex];
    const bool character = t.layout == PIPWICK_DETAIL_LAYOUT_CHARACTER;
    const u8* name = GetLocalizedString(d.name);
    w->nameChars = LayoutMsgGlyphs(character ? 10240 : 1024, 5632, name);
    PipwickOpenPlainList(DETAIL_ROWS, s16(GetLocalizedLineCount(d.text)), GetLocalizedLines(d.text), DETAIL_X, DETAIL_Y,
                         DETAIL_ROW_HEIGHT);
    PipwickLoadMap(
        0, AssetAddr(character ? ASSET_PIPWICK_CHARACTER_DETAIL_OVERLAY_MAP : ASSET_PIPWICK_DETAIL_OVERLAY_MAP));
    static constexpr AssetId kLayoutMaps[3] = {ASSET_PIPWICK_STORY_DETAIL_MAP, ASSET_PIPWICK_CARD_DETAIL_MAP,
                                               ASSET_PIPWICK_CHARACTER_DETAIL_MAP};
    PipwickLoadMap(1, AssetAddr(kLayoutMaps[t.layout]));
    LoadPictures(w, d);
    LoadNamePlate(t.layout, name);
    LoadPageDigits(w->unlockedPosition + 1, w->unlockedCount);
    LoadBackdrop(d);
    w->detailTimer = 5;
    SetBlendAlpha(16, 0);
    MenuTrace("pipwick detail table %d record %d page %d of %d prev %d next %d lines %d", int(w->detailTable),
              w->detailIndex, w->unlockedPosition + 1, w->unlockedCount, w->prevDetail, w->nextDetail, w->itemCount);
    PipwickSetState(PIPWICK_STATE_DETAIL);
}

// ---- Input ----

static void SetFlag(PipwickWork* w, u16 flag, bool on) { w->flags = on ? u16(w->flags | flag) : u16(w->flags & ~flag); }

// The delay makes the next DetailInput skip scrolling, so the lines move at most every second
// frame.
static void Scroll(PipwickWork* w, s32 by) {
    w->cursor = s16(w->cursor + by);
    PipwickReloadPlainRows();
    PipwickSong(SONG_SCROLL);
    w->moveDelay = 1;
}

static void DetailInput(PipwickWork* w) {
    if (FadeIsActive()) return;
    const u16 repeat = GetKeysRepeat(), pressed = GetKeysPressed();
    // The delay holds back only Up and Down; paging, B and Start still work on that frame.
    if (w->moveDelay) {
        w->moveDelay = 0;
    } else if ((repeat & DPAD_UP) && w->cursor > 0) {
        Scroll(w, -1);
    } else if ((repeat & DPAD_DOWN) && w->itemCount - w->cursor > DETAIL_ROWS) {
        Scroll(w, 1);
    }
    // Set after the move, so the arrows match the new position.
    SetFlag(w, PIPWICK_FLAG_SCROLL_UP, w->cursor > 0);
    SetFlag(w, PIPWICK_FLAG_SCROLL_DOWN, w->itemCount - w->cursor > DETAIL_ROWS);
    const bool paging = w->unlockedCount > 1;
    if (paging && (repeat & (L_BUTTON | R_BUTTON))) {
        // L wins when both are held. OpenDetail builds the new page on the next update.
        w->detailIndex = (repeat & L_BUTTON) ? w->prevDetail : w->nextDetail;
        PipwickSong(SONG_PAGE);
        PipwickSetState(PIPWICK_STATE_OPEN_DETAIL);
    } else if (pressed & B_BUTTON) {
        PipwickSong(SONG_CLOSE);
        // The pictures are gone from here on, and the OPEN_LIST state set below makes
        // PipwickDetailUpdate skip DrawDetail.
        PipwickReleaseDetailPictures(w);
        DisableBg(3);
        PipwickSetState(PIPWICK_STATE_OPEN_LIST);
        PipwickFadeToNext();
        SetModeUpdate(mode_pipwick_1);
    } else if (pressed & START_BUTTON) {
        PipwickSong(SONG_CLOSE);
        PipwickStartLeave(PIPWICK_STATE_EXIT_TO_MAP);
    }
}

// ---- Drawing ----

static void DrawPicture(ObjTiles* tiles, ObjPalette* palette, u32 frame, s32 x, s32 y, u16 flags, u16 priority) {
    const u16* f = static_cast<const u16*>(MenuRom(frame));
    if (f && tiles) DrawSprite(s16(x), s16(y), f, tiles, palette, nullptr, flags, priority);
}

static void DrawDetail(PipwickWork* w) {
    DrawMsgGlyphs(w->nameChars);
    PipwickDrawRows();
    PipwickDrawScrollArrows(4);
    if (w->unlockedCount > 1) {
        // Steps through 0 to 3, one step every 8 frames, moving the page arrows apart before they
        // snap back. At frame 20 it is 2, giving x 152 and 226.
        const s16 b = s16((w->frame >> 3) & 3);
        if (const u16* f = PipwickFrame(PIPWICK_FRAME_SCROLL_ARROW + 2); f && w->tiles2)
            DrawSpriteSharedTiles(s16(154 - b), 5, f, w->tiles2, w->palette2, nullptr, 0, 10);
        if (const u16* f = PipwickFrame(PIPWICK_FRAME_SCROLL_ARROW + 3); f && w->tiles2)
            DrawSpriteSharedTiles(s16(224 + b), 5, f, w->tiles2, w->palette2, nullptr, 0, 10);
    }
    if (w->detail && w->detailIndex < w->detailCount) {
        const PipwickDetail& d = w->detail[w->detailIndex];
        switch (w->detailLayout) {
            case PIPWICK_DETAIL_LAYOUT_CHARACTER:
                DrawPicture(w->tiles7, w->palette8, d.sprite, d.x + 196, d.y + 116, 4, 1);
                DrawPicture(w->tiles8, w->palette9, d.sprite2, 20, 37, 0x404, 0);
                break;
            case PIPWICK_DETAIL_LAYOUT_CARD:
                // Both layers of a card share one fixed position so that they line up; the other
                // layouts shift the main picture by the record's own x and y.
                DrawPicture(w->tiles7, w->palette8, d.sprite, 194, 94, 4, 1);
                DrawPicture(w->tiles8, w->palette9, d.sprite2, 194, 94, 4, 0);
                break;
            default: DrawPicture(w->tiles7, w->palette8, d.sprite, d.x + 200, d.y + 92, 4, 1); break;
        }
    }
    if (w->detailTimer) w->detailTimer--;
    UpdatePlayTime();
    w->frame++;
}

// Runs one step of the page: OPEN_DETAIL builds it and moves on to DETAIL, and a page turn there
// goes back to OPEN_DETAIL.
void PipwickDetailUpdate() {
    PipwickWork* w = GetPipwickWork();
    if (!w) return;
    switch (w->state) {
        case PIPWICK_STATE_OPEN_DETAIL: OpenDetail(w); break;
        case PIPWICK_STATE_DETAIL: DetailInput(w); break;
        // The page is still drawn below while it leaves for the map.
        case PIPWICK_STATE_EXIT_TO_MAP: PipwickUpdateLeave(); break;
        default: break;
    }
    // B leaves for the list: the list's update draws from the next frame.
    if (w->state != PIPWICK_STATE_OPEN_LIST) DrawDetail(w);
}
