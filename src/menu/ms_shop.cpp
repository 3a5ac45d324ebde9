// The card-pack shop: rows of pack categories, a grid of up to four packs per
// row; buying spends the pack's price, rolls its cards and opens it.
#include <cstring>

#include "asset_addresses.h"
#include "bg.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "map/fld_scene.h"
#include "map/map_floor.h"
#include "menu/menu_anim.h"
#include "menu/menu_trace.h"
#include "menu/pomkin_shop.h"
#include "menu/stock_mes_disp.h"
#include "menu/ms_shop.h"
#include "mode_table.h"
#include "port/port.h"
#include "vtrans.h"

// Runs the shop as a mode with a start, a per-frame and an end function. The start function builds
// the pack list for the current floor and loads the graphics; each frame then runs the handler of
// the current state and draws. Control goes from the fade-in to picking a row, then a pack, then
// to the opening and back, or to the sold-out state once nothing is left. The row and pack cursors
// index the lists made by BuildPomkinPackList, so they must be corrected whenever those are
// rebuilt. A purchase is split: Buy takes the points and rolls the cards, and FinishOpening marks
// the pack as bought.
#define SHOP_MAP_BYTES 1280
#define SHOP_BG_PALETTE_BYTES 416
#define SHOP_BG_TILE_BYTES 26720
// A full screen map: 32 x 32 entries of two bytes.
#define SHOP_SCREEN_MAP_BYTES 2048
#define SHOP_CURSOR_TILE_BYTES 448
#define SHOP_POINT_DIGITS 5
#define SHOP_PRICE_DIGITS 3
#define SHOP_POINT_GLYPH_BYTES 32
#define SHOP_PRICE_GLYPH_BYTES 64
// The shop's own palette fills 416 / 32 = 13 banks, 0 to 12, so this is the first bank after it.
#define SHOP_OPENING_PALETTE_BANK 13
#define SONG_MOVE 101
#define SONG_BUY 102
#define SONG_LEAVE 104
#define SONG_REFUSED 105
// Fixed point with 8 fractional bits: 4 pixels become 1024.
#define FIXED(px) ((px)*256)

// The packs form a 2 x 2 grid, slots 0 and 1 above 2 and 3. Each sprite position is the tilemap
// cell times 8, for example cell 5,3 and pixel 40,24, so the two must be moved together.
const PomkinPackMenuEntry sPomkinPackMenuEntries[POMKIN_PACK_SLOTS] = {
    {-1, 2, 5, 1, 67, 16, 5, 3, 40, 24},
    {-1, 3, 0, -1, 163, 16, 17, 3, 136, 24},
    {0, -1, 5, 3, 67, 80, 5, 11, 40, 88},
    {1, -1, 2, -1, 163, 80, 17, 11, 136, 88},
};
// Where each tier's pack sprite sits in its grid cell.
static constexpr s16 kTierOffsets[POMKIN_TIER_COUNT][2] = {{10, 12}, {12, 13}, {12, 13}, {9, 7}};
// The packs' tiles follow the cursor's 448 bytes in one sheet, so these sizes also fix the
// offsets: 448, 1248, 1856 and 2464.
static constexpr u32 kTierTileBytes[POMKIN_TIER_COUNT] = {800, 608, 608, 896};

// Frames of the shop's frame table: the cursor, then one pack per tier.
enum { SHOP_FRAME_CURSOR, SHOP_FRAME_TIER, SHOP_FRAME_TABLE_SIZE = 16 };
// The cursor's animation in the shop's animation table.
enum { SHOP_ANIM_CURSOR };

static PomkinShopState sPomkinShopState;
static s16 sPomkinShopRowCursor;
static s16 sPomkinShopPackCursor;
// Result of the last BuildPomkinPackList; zero leads to the sold-out state.
static u8 sPomkinShopHasPacks;
// Chosen on leaving: 1 returns to the top menu (B), 0 to the map (Start).
static u8 sPomkinShopBackToTop;
// Set once the next mode has been requested, so that later frames in the exit state do not request
// it again.
static u8 sPomkinShopLeft;
// Current cursor position in 8-bit fixed point; it trails the target set in PomkinShopDraw.
static s32 sPomkinShopCursorX, sPomkinShopCursorY;
static GbaPtr<u16> sPomkinShopTilemap;
static GbaPtr<ObjTiles> sPomkinShopCursorTiles;
static GbaPtr<ObjPalette> sPomkinShopPalette;
static GbaPtr<ObjTiles> sPomkinShopTierTiles[POMKIN_TIER_COUNT] = {};
static GbaPtr<ObjPalette> sPomkinShopTierPalettes[POMKIN_TIER_COUNT] = {};
static AnimState sPomkinShopCursorAnim;

PomkinShopState GetPomkinShopState() { return sPomkinShopState; }
s16 GetPomkinShopRowCursor() { return sPomkinShopRowCursor; }
s16 GetPomkinShopPackCursor() { return sPomkinShopPackCursor; }

// Indexed by the state, so the order must match PomkinShopState.
static const char* const kStateNames[] = {"fadein", "soldout", "selectrow", "selectpack", "openpack", "exit"};

static void SetState(PomkinShopState s) {
    sPomkinShopState = s;
    MenuTrace("shop state %s", kStateNames[s]);
}

// Returns null unless the whole range lies in ROM; callers then leave out that graphic and carry
// on.
static const void* Asset(AssetId id, u32 size) {
    u32 a = AssetAddr(id);
    return IsRomAddress(a, size) ? GBA_PTR(const void, a) : nullptr;
}

// The table holds 32-bit addresses, so both the table entry and the frame it points to are checked
// before they are read.
static const u16* Frame(u32 index) {
    u32 at = AssetAddr(ASSET_MS_SHOP_FRAMES) + 4 * index;
    if (!IsRomAddress(at, 4, 4)) return nullptr;
    u32 f = *GBA_PTR(const u32, at);
    return IsRomAddress(f, 2, 2) ? GBA_PTR(const u16, f) : nullptr;
}

static s16 EntryPack(s32 row, s32 k) { return sPomkinShopPacks[row & 3][k & 3][0]; }
static s16 EntryTier(s32 row, s32 k) { return sPomkinShopPacks[row & 3][k & 3][1]; }

// ---- Backgrounds ----

void PomkinShopCopyTilemapRect(const u16* src, s32 sx, s32 sy, u16* dst, s32 dx, s32 dy, s32 w, s32 h) {
    for (s32 y = 0; y < h; y++)
        for (s32 x = 0; x < w; x++) {
            // Both maps are 32 entries wide; the source has 1024 entries, the target 640, that is
            // 20 rows. Entries outside either are skipped, but columns are not clipped: a
            // rectangle reaching past column 31 runs on into the next row.
            s32 from = (sy + y) * 32 + sx + x, to = (dy + y) * 32 + dx + x;
            if (from >= 0 && from < 1024 && to >= 0 && to < SHOP_MAP_BYTES / 2) dst[to] = src[from];
        }
}

// Writes five glyphs of 32 bytes from byte 32, which ends at 192, where the first price begins.
static void LoadPointDigits() {
    LoadDecimalDigitTiles(GetPomkinPoints(), Asset(ASSET_MS_SHOP_POINT_DIGIT_TILES, 10 * SHOP_POINT_GLYPH_BYTES),
                          GetBgCharBase(0) + 32, SHOP_POINT_GLYPH_BYTES, SHOP_POINT_DIGITS);
}

// The category picks the source column and the selection picks the source row: highlighted labels
// start at row 0, plain ones at row 3. Category 2 in unselected row 1 is copied from 12,3 to 0,6.
// Rows without a category are skipped, not erased, so the background must be reloaded first when a
// row disappears.
void DrawPomkinShopCategoryLabels(s32 row) {
    const u16* labels = static_cast<const u16*>(Asset(ASSET_MS_SHOP_LABEL_MAP, SHOP_SCREEN_MAP_BYTES));
    if (!labels) return;
    for (s32 r = 0; r < POMKIN_CATEGORY_COUNT; r++) {
        s16 c = sPomkinShopRowCategory[r];
        if (c < 0) continue;
        RequestTilemapRectCopy(labels, GetBgScreenBase(0), u8(6 * c), u8(r == row ? 0 : 3), 0, u8(3 + 3 * r), 6, 3);
    }
}

// Composes the row's pack pictures in the work buffer and loads it to BG 2 in one go. Clearing the
// buffer first is what removes the pictures of sold packs and of the previous row.
void DrawPomkinShopPacks(s32 row) {
    u16* map = sPomkinShopTilemap;
    if (!map) return;
    memset(map, 0, SHOP_MAP_BYTES);
    s16 c = sPomkinShopRowCategory[row & 3];
    const u16* pictures = static_cast<const u16*>(
        Asset(c >= 2 ? ASSET_MS_SHOP_ITEM_PACK_MAP : ASSET_MS_SHOP_ATTACK_PACK_MAP, SHOP_SCREEN_MAP_BYTES));
    const void* glyphs = Asset(ASSET_MS_SHOP_PRICE_DIGIT_TILES, 10 * SHOP_PRICE_GLYPH_BYTES);
    // With no category the loop does not run, and the blank map is still loaded below.
    for (s32 k = 0; c >= 0 && k < POMKIN_PACK_SLOTS; k++) {
        if (EntryPack(row, k) < 0) continue;
        u32 price = u32(sPomkinPackPrices[c][EntryTier(row, k)]);
        // Each price takes three digits of 64 bytes, hence the step of 192: slot 2 starts at 192 +
        // 384 = 576.
        LoadDecimalDigitTiles(price, glyphs, GetBgCharBase(2) + 192 + 192 * k, SHOP_PRICE_GLYPH_BYTES,
                              SHOP_PRICE_DIGITS);
        const PomkinPackMenuEntry& e = sPomkinPackMenuEntries[k];
        // One picture map serves two categories, the odd one in its lower half, and each slot has
        // a 12 x 8 block there. Category 3, slot 3 reads from 12,24.
        s32 sx = k % 2 ? 12 : 0, sy = (c % 2 ? 16 : 0) + (k >= 2 ? 8 : 0);
        if (pictures) PomkinShopCopyTilemapRect(pictures, sx, sy, map, e.tilemapX, e.tilemapY, 12, 8);
    }
    LoadBgMap(2, map, SHOP_MAP_BYTES);
}

// Each slot has its own full-screen map marking the selection. This also turns BG 1 on, so callers
// that want it hidden must disable it afterwards.
void LoadPomkinPackSelectionTilemap(s32 pack) {
    u32 a = AssetAddr(ASSET_MS_SHOP_SELECTION_MAPS) + u32(pack & 3) * SHOP_SCREEN_MAP_BYTES;
    if (IsRomAddress(a, SHOP_SCREEN_MAP_BYTES)) LoadBgMap(1, GBA_PTR(const void, a), SHOP_SCREEN_MAP_BYTES);
    EnableBg(1);
}

static void LoadShopBackground() {
    if (const void* m = Asset(ASSET_MS_SHOP_MAP, SHOP_SCREEN_MAP_BYTES)) LoadBgMap(0, m, SHOP_SCREEN_MAP_BYTES);
}

static void Redraw() {
    DrawPomkinShopCategoryLabels(sPomkinShopRowCursor);
    DrawPomkinShopPacks(sPomkinShopRowCursor);
}

// ---- Input ----

struct MenuKeys {
    u16 trg, rep;
};

// Buttons count only on the frame they are pressed, while directions repeat when held.
static MenuKeys PomkinShopReadMenuKeys() {
    u16 trg = GetKeysPressed() & (A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON);
    u16 rep = GetKeysRepeat() & (DPAD_UP | DPAD_DOWN | DPAD_LEFT | DPAD_RIGHT | L_BUTTON | R_BUTTON);
    return {trg, rep};
}

// Returns true when leaving has begun, and the caller must then ignore the other keys. If B and
// Start come together, B decides.
static bool HandleLeave(const MenuKeys& k) {
    if (!(k.trg & (B_BUTTON | START_BUTTON))) return false;
    m4aSongNumStart(SONG_LEAVE);
    FadeStartOut(FADE_MODE_BLACK, 16);
    sPomkinShopBackToTop = (k.trg & B_BUTTON) ? 1 : 0;
    SetState(POMKIN_SHOP_STATE_EXIT);
    return true;
}

// Also gives 0 when there are no rows at all, so a caller that counts rows has to check
// sPomkinShopHasPacks first.
static s16 LastRow() {
    s16 last = 0;
    for (s16 r = 0; r < POMKIN_CATEGORY_COUNT; r++)
        if (sPomkinShopRowCategory[r] >= 0) last = r;
    return last;
}

void PomkinShopHandleRowInput() {
    MenuKeys k = PomkinShopReadMenuKeys();
    if (HandleLeave(k)) return;
    s16 row = sPomkinShopRowCursor;
    if (k.rep & DPAD_UP) {
        row = row > 0 ? s16(row - 1) : LastRow();
    } else if (k.rep & DPAD_DOWN) {
        row = s16(row + 1);
        // The range test comes first, so a step down from the last possible row never reads past
        // the array. With three rows, down from row 2 finds row 3 empty and wraps to 0.
        if (row >= POMKIN_CATEGORY_COUNT || sPomkinShopRowCategory[row] < 0) row = 0;
    } else if (k.rep & DPAD_RIGHT) {
        // Entry 0 is filled in any listed row because the packs are closed up to the left.
        sPomkinShopPackCursor = 0;
        LoadPomkinPackSelectionTilemap(0);
        m4aSongNumStart(SONG_MOVE);
        SetState(POMKIN_SHOP_STATE_SELECT_PACK);
        return;
    }
    // With a single row, up and down wrap onto the same row, so nothing is redrawn and no sound
    // plays.
    if (row != sPomkinShopRowCursor) {
        sPomkinShopRowCursor = row;
        Redraw();
        m4aSongNumStart(SONG_MOVE);
    }
}

// An empty entry or a failed payment changes nothing but the sound. After payment the cards are
// rolled at once, but the pack stays in the list until FinishOpening, which still needs the
// cursors to identify it.
static void Buy() {
    s32 row = sPomkinShopRowCursor, k = sPomkinShopPackCursor;
    if (EntryPack(row, k) < 0) {
        m4aSongNumStart(SONG_REFUSED);
        return;
    }
    s16 category = sPomkinShopRowCategory[row];
    s16 tier = EntryTier(row, k);
    u32 price = u32(sPomkinPackPrices[category][tier]);
    u32 before = GetPomkinPoints();
    if (!SpendPomkinPoints(price)) {
        MenuTrace("shop refused category %d tier %d price %u points %u", int(category), int(tier), unsigned(price),
                  unsigned(before));
        m4aSongNumStart(SONG_REFUSED);
        return;
    }
    MenuTrace("shop buy category %d pack %d tier %d price %u points %u -> %u", int(category), int(EntryPack(row, k)),
              int(tier), unsigned(price), unsigned(before), unsigned(GetPomkinPoints()));
    RollPomkinPackCards(category, tier);
    // The position follows the slot: 72 or 168 across, 48 or 80 down, so slot 3 opens at 168,80.
    InitPomkinPackOpening(k % 2 ? 168 : 72, k / 2 ? 80 : 48);
    // Must come before the partial fade, so that this bank keeps its brightness while the shop
    // behind darkens.
    FadeSetPaletteExcluded(SHOP_OPENING_PALETTE_BANK, 1);
    FadeToAmount(FADE_MODE_BLACK, 16, 8);
    m4aSongNumStart(SONG_BUY);
    SetState(POMKIN_SHOP_STATE_OPEN_PACK);
}

void PomkinShopHandlePackInput() {
    MenuKeys k = PomkinShopReadMenuKeys();
    // A is tested first, so pressing A and B together buys and does not leave.
    if (k.trg & A_BUTTON) {
        Buy();
        return;
    }
    if (HandleLeave(k)) return;
    const PomkinPackMenuEntry& e = sPomkinPackMenuEntries[sPomkinShopPackCursor & 3];
    s8 next = -1;
    if (k.rep & DPAD_UP)
        next = e.up;
    else if (k.rep & DPAD_DOWN)
        next = e.down;
    else if (k.rep & DPAD_LEFT)
        next = e.left;
    else if (k.rep & DPAD_RIGHT)
        next = e.right;
    else
        return;
    // Tested before the lookup below, as EntryPack masks its index to 0-3 and would take this
    // value for a slot.
    if (next == POMKIN_ENTRY_BACK_TO_ROWS) {
        DisableBg(1);
        m4aSongNumStart(SONG_MOVE);
        SetState(POMKIN_SHOP_STATE_SELECT_ROW);
        return;
    }
    // Moves onto an empty entry are ignored. With three packs, down from entry 1 leads to the
    // empty entry 3, so the cursor stays.
    if (next < 0 || EntryPack(sPomkinShopRowCursor, next) < 0) return;
    sPomkinShopPackCursor = next;
    LoadPomkinPackSelectionTilemap(next);
    m4aSongNumStart(SONG_MOVE);
}

void PomkinShopHandleSoldOutInput() {
    MenuKeys k = PomkinShopReadMenuKeys();
    // A press that includes A is ignored; otherwise B or Start leaves.
    if (!(k.trg & A_BUTTON)) HandleLeave(k);
}

// The opening has closed: the pack is sold, the list and cursors follow.
static void FinishOpening() {
    ReleasePomkinPackOpening();
    FadeSetPaletteExcluded(SHOP_OPENING_PALETTE_BANK, 0);
    // Category and original slot are read before the rebuild, which may move other packs under the
    // same cursor. The flag must also be set before it, or the sold pack would be listed again.
    s16 category = sPomkinShopRowCategory[sPomkinShopRowCursor];
    s16 pack = EntryPack(sPomkinShopRowCursor, sPomkinShopPackCursor);
    u32 room = gMapFloorState.room;
    SetPomkinPackBought(room, u32(category), u32(pack));
    MenuTrace("shop flag room %u category %d pack %d", unsigned(room), int(category), int(pack));
    sPomkinShopHasPacks = BuildPomkinPackList(gGameState.floor);
    // Reloading the map wipes the label of a row that is gone. If the row sold out, the next
    // category has moved up under the cursor, which steps back only when it was the last row.
    LoadShopBackground();
    while (sPomkinShopRowCursor > 0 && sPomkinShopRowCategory[sPomkinShopRowCursor] < 0) sPomkinShopRowCursor--;
    Redraw();
    if (sPomkinShopHasPacks) {
        // Buying the last of three packs leaves entry 2 empty, so the cursor falls back to entry
        // 1. Entry 0 ends the search.
        while (sPomkinShopPackCursor > 0 && EntryPack(sPomkinShopRowCursor, sPomkinShopPackCursor) < 0)
            sPomkinShopPackCursor--;
        LoadPomkinPackSelectionTilemap(sPomkinShopPackCursor);
    } else {
        DisableBg(1);
    }
    // Redrawn only now, so the figure includes both the price paid and any points for refused
    // cards.
    LoadPointDigits();
    DisableBg(3);
    FadeToOriginal(FADE_MODE_BLACK, 8);
    SetState(sPomkinShopHasPacks ? POMKIN_SHOP_STATE_SELECT_PACK : POMKIN_SHOP_STATE_SOLD_OUT);
}

// ---- Drawing ----

void PomkinShopDraw() {
    if (sPomkinShopState == POMKIN_SHOP_STATE_OPEN_PACK) {
        DrawPomkinPackOpening();
        return;
    }
    // Starting from the current position keeps the cursor still in states that set no target.
    s32 tx = sPomkinShopCursorX, ty = sPomkinShopCursorY;
    if (sPomkinShopState == POMKIN_SHOP_STATE_SELECT_PACK) {
        const PomkinPackMenuEntry& e = sPomkinPackMenuEntries[sPomkinShopPackCursor & 3];
        tx = FIXED(e.cursorX);
        ty = FIXED(e.cursorY);
    } else if (sPomkinShopState == POMKIN_SHOP_STATE_SELECT_ROW && sPomkinShopHasPacks) {
        tx = FIXED(4);
        // Rows are 24 pixels apart, the height of a three-tile label: row 2 lies at 56.
        ty = FIXED(8 + 24 * sPomkinShopRowCursor);
    }
    // Covers half of the remaining distance each frame: from 4 to 67 pixels the first step is
    // 31.5.
    sPomkinShopCursorX += (tx - sPomkinShopCursorX) >> 1;
    sPomkinShopCursorY += (ty - sPomkinShopCursorY) >> 1;
    if (const u16* f = MenuAnimStep(&sPomkinShopCursorAnim, Frame(SHOP_FRAME_CURSOR)); f && sPomkinShopCursorTiles)
        DrawSprite(s16(sPomkinShopCursorX >> 8), s16(sPomkinShopCursorY >> 8), f, sPomkinShopCursorTiles,
                   sPomkinShopPalette, nullptr, 0x400, 1000);
    for (s32 k = 0; k < POMKIN_PACK_SLOTS; k++) {
        s16 tier = EntryTier(sPomkinShopRowCursor, k);
        // The tier is checked before it serves as an index, and a tier whose tiles failed to load
        // is not drawn.
        if (EntryPack(sPomkinShopRowCursor, k) < 0 || tier < 0 || !sPomkinShopTierTiles[tier]) continue;
        const u16* f = Frame(SHOP_FRAME_TIER + u32(tier));
        const PomkinPackMenuEntry& e = sPomkinPackMenuEntries[k];
        if (f)
            DrawSprite(s16(e.spriteX + kTierOffsets[tier][0]), s16(e.spriteY + kTierOffsets[tier][1]), f,
                       sPomkinShopTierTiles[tier], sPomkinShopTierPalettes[tier], nullptr, 0x400, 1010);
    }
}

// ---- Mode ----

static ObjTiles* LoadTiles(AssetId id, u32 offset, u32 size) {
    u32 a = AssetAddr(id) + offset;
    return IsRomAddress(a, size) ? LoadObjTiles(GBA_PTR(const void, a), size) : nullptr;
}

static void mode_ms_shop_0(s32 arg) {
    PortLog("mode: mode_ms_shop arg %d", int(arg));
    sPomkinShopTilemap = static_cast<u16*>(EwramAlloc(SHOP_MAP_BYTES));
    if (!sPomkinShopTilemap) PortLog("shop: no memory for the pack pictures; they are not shown");
    SpriteReset();
    FadeStartIn(FADE_MODE_BLACK, 16);
    SetBgMode0();
    for (s32 bg = 0; bg < 4; bg++) {
        // The four backgrounds get consecutive maps, 28 to 31. Priorities run the other way, so BG
        // 3 is in front and BG 0 at the back.
        SetupBg(bg, 0, u8(28 + bg), 0);
        SetBgPriority(bg, u16(3 - bg));
    }
    SetState(POMKIN_SHOP_STATE_FADE_IN);
    sPomkinShopLeft = 0;
    sPomkinShopRowCursor = sPomkinShopPackCursor = 0;
    sPomkinShopHasPacks = BuildPomkinPackList(gGameState.floor);
    MenuTrace("shop open floor %d room %u points %u rows %u", int(gGameState.floor), unsigned(gMapFloorState.room),
              unsigned(GetPomkinPoints()), unsigned(sPomkinShopHasPacks ? LastRow() + 1 : 0));
    if (const void* p = Asset(ASSET_MS_SHOP_BG_PALETTE, SHOP_BG_PALETTE_BYTES))
        LoadBgPalette(0, p, SHOP_BG_PALETTE_BYTES);
    if (const void* t = Asset(ASSET_MS_SHOP_BG_TILES, SHOP_BG_TILE_BYTES)) LoadBgTiles(0, t, SHOP_BG_TILE_BYTES);
    // Must follow the tile load above, which covers the same tiles and would overwrite the digits.
    LoadPointDigits();
    LoadShopBackground();
    DrawPomkinShopCategoryLabels(0);
    if (sPomkinShopHasPacks) LoadPomkinPackSelectionTilemap(0);
    DrawPomkinShopPacks(0);
    if (const void* m = Asset(ASSET_MS_SHOP_INFO_MAP, SHOP_SCREEN_MAP_BYTES)) LoadBgMap(3, m, SHOP_SCREEN_MAP_BYTES);
    sPomkinShopCursorTiles = LoadTiles(ASSET_MS_SHOP_SPRITE_TILES, 0, SHOP_CURSOR_TILE_BYTES);
    // Walks the sheet in tier order; it advances even if a load fails, so the later tiers still
    // find their tiles.
    u32 offset = SHOP_CURSOR_TILE_BYTES;
    const u8* tierPalettes = static_cast<const u8*>(Asset(ASSET_MS_SHOP_TIER_PALETTES, 32 * POMKIN_TIER_COUNT));
    for (u32 t = 0; t < POMKIN_TIER_COUNT; t++) {
        sPomkinShopTierTiles[t] = LoadTiles(ASSET_MS_SHOP_SPRITE_TILES, offset, kTierTileBytes[t]);
        offset += kTierTileBytes[t];
        if (tierPalettes) sPomkinShopTierPalettes[t] = LoadObjPalette(tierPalettes + 32 * t, 32);
    }
    if (const void* p = Asset(ASSET_MS_SHOP_SPRITE_PALETTE, 32)) sPomkinShopPalette = LoadObjPalette(p, 32);
    MenuAnimStart(&sPomkinShopCursorAnim, ASSET_MS_SHOP_ANIMS, SHOP_ANIM_CURSOR, ASSET_MS_SHOP_FRAMES,
                  SHOP_FRAME_TABLE_SIZE);
    EnableBg(0);
    EnableBg(2);
    // Loading the selection map above turned BG 1 on; it stays hidden until a pack is being
    // picked.
    DisableBg(1);
    DisableBg(3);
}

static void mode_ms_shop_1() {
    UpdatePlayTime();
    switch (sPomkinShopState) {
        case POMKIN_SHOP_STATE_FADE_IN:
            // No input is read until the fade-in has ended. The cursor is then put straight on its
            // row, so it does not glide in from an old position.
            if (FadeIsActive()) break;
            sPomkinShopCursorX = FIXED(4);
            sPomkinShopCursorY = FIXED(8 + 24 * sPomkinShopRowCursor);
            SetState(sPomkinShopHasPacks ? POMKIN_SHOP_STATE_SELECT_ROW : POMKIN_SHOP_STATE_SOLD_OUT);
            break;
        case POMKIN_SHOP_STATE_SOLD_OUT: PomkinShopHandleSoldOutInput(); break;
        case POMKIN_SHOP_STATE_SELECT_ROW: PomkinShopHandleRowInput(); break;
        case POMKIN_SHOP_STATE_SELECT_PACK: PomkinShopHandlePackInput(); break;
        case POMKIN_SHOP_STATE_OPEN_PACK:
            // A zero result means the opening is over.
            if (!UpdatePomkinPackOpening(0)) FinishOpening();
            break;
        case POMKIN_SHOP_STATE_EXIT:
            // Waits until the screen has faded out before asking for the next mode.
            if (FadeIsActive() || sPomkinShopLeft) break;
            sPomkinShopLeft = 1;
            MenuTrace("shop leave to %s points %u", sPomkinShopBackToTop ? "top" : "field",
                      unsigned(GetPomkinPoints()));
            if (sPomkinShopBackToTop)
                ModeRequest(&gModeMsTop, 2);
            else
                RequestMapMode();
            break;
    }
    // Drawn after the state update, so a key press shows in the same frame.
    PomkinShopDraw();
}

// Releases what the start function loaded. Each pointer is cleared as well, because the next start
// assigns some of them only if their asset is found, and a stale one would be drawn with or
// released twice.
static void mode_ms_shop_2() {
    if (sPomkinShopCursorTiles) ReleaseObjTiles(sPomkinShopCursorTiles);
    for (GbaPtr<ObjTiles>& t : sPomkinShopTierTiles) {
        if (t) ReleaseObjTiles(t);
        t = nullptr;
    }
    for (GbaPtr<ObjPalette>& p : sPomkinShopTierPalettes) {
        if (p) ReleaseObjPalette(p);
        p = nullptr;
    }
    if (sPomkinShopPalette) ReleaseObjPalette(sPomkinShopPalette);
    if (sPomkinShopTilemap) EwramFree(sPomkinShopTilemap);
    sPomkinShopCursorTiles = nullptr;
    sPomkinShopPalette = nullptr;
    sPomkinShopTilemap = nullptr;
}

const Mode gModeMsShop = {"mode_ms_shop", mode_ms_shop_0, mode_ms_shop_1, mode_ms_shop_2};
