// The status screen: bars and title slide in, the numbers sit in BG2, nine
// tasks draw the parts; the list of learned sleights is browsed in four tabs
// and the help window follows the selection.
#include "menu/status.h"

#include <cstdlib>

#include "asset_addresses.h"
#include "bg.h"
#include "card/card_def.h"
#include "card/deck.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "player_progression.h"
#include "map/fld_scene.h"
#include "menu/menu_anim.h"
#include "menu/menu_trace.h"
#include "menu/pomkin_shop.h"
#include "menu/stock_mes_disp.h"
#include "mode_table.h"
#include "msg/text.h"
#include "port/port.h"
#include "port/ppu.h"
#include "vtrans.h"

// Runs the status screen as a mode: mode_status_0 loads the graphics and creates the bar task and
// the status task, mode_status_1 updates and draws them, and mode_status_2 releases everything.
// The status task owns a second pool of part tasks, which follow its tab, cursor and scroll
// through pointers into StatusWork or through the query functions. Input acts only while
// gStatusBarState is idle, so the opening and closing slides cannot be disturbed. Leaving starts
// in BarUpdate; once the bar task has ended and the fade is over, mode_status_1 returns to the
// map.
#define TILE_BYTES 32
#define STEPS 16
// Sliding positions carry 8 fraction bits, and the draw functions shift them right by 8 to get
// pixels.
#define FIXED(px) ((px)*256)
#define TITLE_HIDDEN_X FIXED(-128)
#define TOP_BAR_HIDDEN FIXED(-8)
#define BOTTOM_BAR_HIDDEN FIXED(160)
// The screen is 160 pixels high, so the hidden bar sits just below it and the shown one covers the
// last 8 lines.
#define BOTTOM_BAR_SHOWN FIXED(152)
#define ROW_Y(row) (36 + 12 * (row))
#define THUMB_TOP 40
#define THUMB_RANGE 84
// The counter must exceed this value, so the mark switches every 25 updates.
#define BLINK_FRAMES 24
#define HELP_X 88
#define HELP_Y 98
#define STATUS_POOL_TASKS 4
#define STATUS_PART_TASKS 9
#define BG3_TILE_BYTES 8288
#define BG3_LANGUAGE_TILE_BYTES 3072
#define BG3_LANGUAGE_TILE_OFFSET 6144
#define BG_PALETTE_BYTES 160
#define BG_MAP_BYTES 2048
#define SHEET_BYTES 4096
#define FRIEND_CARD_TILE_BYTES 256
#define NUMBER_TILES_START 64

// Songs.
#define SONG_OPEN_HELP 102
#define SONG_CLOSE 104
#define SONG_REFUSED 105
#define SONG_TAB 101
#define SONG_MOVE 121

// Frames of the screen's sprite table.
enum StatusFrame {
    // The values index the address table that Frame reads, so they must keep its order. The title
    // takes 6 to 10, one for each of five languages, which is why the tabs start at 11.
    STATUS_FRAME_CURSOR,
    STATUS_FRAME_ROW_BAR,
    STATUS_FRAME_THUMB,
    STATUS_FRAME_NEW_MARK,
    STATUS_FRAME_TOP_BAR,
    STATUS_FRAME_BOTTOM_BAR,
    STATUS_FRAME_TITLE,     // + language
    STATUS_FRAME_TAB = 11,  // + tab
    STATUS_FRAME_TAB_SECOND = 15,
    STATUS_FRAME_KELDAN = 16,
    STATUS_FRAME_DORRAN = 17,
    STATUS_FRAME_TABLE_SIZE = 32,  // animations name frames up to here
};

// Entries of the language's row in the language frame table.
enum StatusLanguageFrame { STATUS_LANGUAGE_FRAME_NEW_MARK, STATUS_LANGUAGE_FRAME_TAB, STATUS_LANGUAGE_FRAMES = 5 };

// Animations of the screen's animation table.
enum StatusAnim : u16 { STATUS_ANIM_CURSOR, STATUS_ANIM_ROW_BAR, STATUS_ANIM_KELDAN, STATUS_ANIM_DORRAN };

// Indexed by list item, giving the index used for the item's name sprite and help text: item 0
// maps to 50 and item 9 to 0.
static constexpr u16 kStockIndices[STATUS_ITEM_NONE + 1] = {
    50, 46, 51, 52, 6,  5,  47, 48, 49, 0,  7,  1,  8,  2,  9,  3,  10, 11, 12, 4,  13, 44, 45,    61, 62,
    63, 64, 58, 59, 60, 75, 71, 70, 76, 65, 72, 79, 80, 54, 53, 78, 56, 55, 77, 69, 81, 66, 18,    24, 22,
    73, 28, 20, 26, 31, 30, 74, 16, 67, 15, 14, 32, 36, 34, 38, 40, 82, 83, 84, 42, 57, 68, 0xFFFF};

// Pairs a friend flag with a card id. The order here is the order on screen: with flags 1 and 2
// both set, card 240 comes before card 250.
static constexpr StatusFriend sStatusFriendTable[8] = {{2, 240},  {1, 250},  {4, 330},  {8, 340},
                                                       {16, 350}, {32, 360}, {64, 370}, {128, 670}};
// Fixed-point positions of the cursor above the four tabs: pixels -6, 11, 27 and 40.
static constexpr s32 sStatusTabCursorX[STATUS_TAB_COUNT] = {-1536, 2816, 6912, 10240};

s32 gStatusBarState;
static TaskPool sStatusPool;
// Set by StatusInit and cleared by StatusDestroy. The queries below can be called while it is
// null.
static GbaPtr<StatusWork> sStatusWork;
static GbaPtr<StatusStocklistWork> sStatusStocklistWork;
static GbaPtr<Task> sStatusBarTask;
static GbaPtr<ObjTiles> sStatusSheet;
static GbaPtr<ObjPalette> sStatusPalette;
// Shared state: StatusHandleInput sets and clears it, the help task reads it through a pointer,
// and BarUpdate and the deck name look at it directly.
static u8 sStatusMesWindowOpen;
// Scroll plus cursor, refreshed by StatusUpdate; negative while the cursor is on the tab header.
static s16 sStatusSelectedIndex;
// Handed to ReturnToMap when the screen ends: 1 after leaving with B, 0 after START.
static u8 sStatusReturnToMenu;
// Keeps mode_status_1 from calling ReturnToMap again on later frames.
static u8 sStatusLeaving;

static bool IsDorran() { return (gGameState.flags & GAME_FLAG_DORRAN) != 0; }
// The language tables have five entries per row, so a larger value falls back to 0 rather than
// reading into the next row.
static u32 Lang() { return gLanguage < 5 ? gLanguage : 0; }

// Gives null when the whole range does not lie in the cartridge; the loaders test for that and
// skip their copy.
static const void* Asset(AssetId id, u32 size) {
    u32 a = AssetAddr(id);
    return IsRomAddress(a, size) ? GBA_PTR(const void, a) : nullptr;
}

// Both the table slot and the address found in it are checked before use, so a bad index or entry
// gives null, which DrawFrame ignores.
static const u16* Frame(u32 index) {
    u32 at = AssetAddr(ASSET_STATUS_FRAMES) + 4 * index;
    if (!IsRomAddress(at, 4, 4)) return nullptr;
    u32 f = *GBA_PTR(const u32, at);
    return IsRomAddress(f, 2, 2) ? GBA_PTR(const u16, f) : nullptr;
}

// The language's own new mark or tab; the shared frame `still` without the language table.
static const u16* LanguageFrame(u32 entry, u32 still) {
    // Each language has a row of five addresses. Language 2 with tab 1 asks for entry 2, so the
    // index is 2 * 5 + 2 = 12, at byte 48.
    const u32 at = AssetAddr(ASSET_STATUS_LANGUAGE_FRAMES) + 4 * (Lang() * STATUS_LANGUAGE_FRAMES + entry);
    const u32 f = IsRomAddress(at, 4, 4) ? *GBA_PTR(const u32, at) : 0;
    return IsRomAddress(f, 2, 2) ? GBA_PTR(const u16, f) : Frame(still);
}

// A missing frame or sheet means nothing is drawn, so callers can pass the result of Frame
// unchecked.
static void DrawFrame(s16 x, s16 y, const u16* f, u16 priority, u16 flags = 0) {
    if (f && sStatusSheet) DrawSpriteSharedTiles(x, y, f, sStatusSheet, sStatusPalette, nullptr, flags, priority);
}

static void DrawPart(s16 x, s16 y, u32 frame, u16 priority, u16 flags = 0) {
    DrawFrame(x, y, Frame(frame), priority, flags);
}

static void StartAnim(AnimState* anim, u16 id) {
    MenuAnimStart(anim, ASSET_STATUS_ANIMS, id, ASSET_STATUS_FRAMES, STATUS_FRAME_TABLE_SIZE);
}

void SetStatusReturnToMenu(u8 flag) { sStatusReturnToMenu = flag; }
StatusWork* GetStatusWork() { return sStatusWork; }
StatusStocklistWork* GetStatusStocklistWork() { return sStatusStocklistWork; }

// ---- Lists and queries ----

void StatusEntryClear(StatusEntry* entry) { entry->count = 0; }

void StatusEntryAppend(StatusEntry* entry, s32 item) {
    // Items past the capacity are dropped without a sign to the caller.
    if (entry->count < STATUS_LIST_MAX) entry->items[entry->count++] = item;
}

// Gives tab 1, 2 or 3, since tab 0 holds the full list: items 8 and below go to 1, 9 to 46 go to
// 2, and 47 upward to 3.
u32 GetStatusItemTab(s32 item) {
    if (item <= 8) return 1;
    if (item <= 46) return 2;
    return 3;
}

u16 GetStatusItemStockIndex(s32 item) {
    if (item < 0) return STATUS_HELP_INDEX_NONE;
    // STATUS_ITEM_NONE itself is still inside the table; larger items get 46, the same index as
    // item 1.
    if (item > STATUS_ITEM_NONE) return 46;
    return kStockIndices[item];
}

// Null before the list task exists, after it is gone, or for a tab out of range. Count then gives
// 0 and GetStatusListItem gives STATUS_ITEM_NONE.
static const StatusEntry* CurrentEntry() {
    StatusStocklistWork* s = sStatusStocklistWork;
    StatusWork* w = sStatusWork;
    if (!s || !w || w->tab >= STATUS_TAB_COUNT) return nullptr;
    return &s->entries[w->tab];
}

static s32 Count() {
    const StatusEntry* e = CurrentEntry();
    return e ? e->count : 0;
}

u8 StatusTabHasItems(u32 tab) {
    StatusStocklistWork* s = sStatusStocklistWork;
    return s && tab < STATUS_TAB_COUNT && s->entries[tab].count > 0;
}

// Takes an index into the whole list of the current tab, not a visible row; callers add the scroll
// first.
s32 GetStatusListItem(s32 index) {
    const StatusEntry* e = CurrentEntry();
    if (!e || index < 0 || index >= e->count) return STATUS_ITEM_NONE;
    return e->items[index];
}

s32 GetStatusVisibleRowCount() {
    s32 n = Count();
    return n < STATUS_VISIBLE_ROWS ? n : STATUS_VISIBLE_ROWS;
}

s32 GetStatusMaxScroll() {
    s32 n = Count() - STATUS_VISIBLE_ROWS;
    return n > 0 ? n : 0;
}

u8 IsStatusMesWindowOpen() { return sStatusMesWindowOpen; }
s16 GetStatusSelectedIndex() { return sStatusSelectedIndex; }
s16 GetStatusScroll() { return sStatusWork ? sStatusWork->scroll : 0; }
u8 IsStatusBarIdle() { return gStatusBarState == STATUS_BAR_STATE_IDLE; }

s32 GetStatusScrollcursorY() {
    s32 n = Count();
    // A list that fits keeps the thumb at the top, and leaving here also avoids dividing by zero
    // when the list exactly fills the rows.
    if (n <= STATUS_VISIBLE_ROWS) return THUMB_TOP;
    // With 4 items beyond the visible rows, scroll 1 gives 40 + 84 / 4 = 61 and the last scroll,
    // 4, gives 124.
    return THUMB_TOP + GetStatusScroll() * THUMB_RANGE / (n - STATUS_VISIBLE_ROWS);
}

// ---- Numbers ----

static bool NumericTraceOn() { return getenv("TAVRO_NUMERIC_TRACE") != nullptr; }

// Writes a fixed-width number with leading zeros, one tile per digit, and returns the place after
// it so that calls can be chained. Negative values show as 0 and values too large for the width as
// all nines: 1234 in three digits becomes 999.
u8* CopyNumberTiles(u8* dst, s32 value, u32 digits) {
    if (digits > 6) digits = 6;
    s32 limit = 1;
    for (u32 i = 0; i < digits; i++) limit *= 10;
    if (value < 0) value = 0;
    if (value > limit - 1) value = limit - 1;
    const u8* glyphs = static_cast<const u8*>(Asset(ASSET_STATUS_DIGIT_TILES, 10 * TILE_BYTES));
    for (u32 i = 0; i < digits; i++) {
        // Takes the digits from the highest place down. For 42 in three digits the limit goes 100,
        // 10, 1 and the digits are 0, 4, 2.
        limit /= 10;
        u32 d = u32(value / limit);
        value %= limit;
        u8* at = dst + i * TILE_BYTES;
        // Without the glyphs the tile keeps its old contents, but the returned address still moves
        // on, so the other numbers keep their places.
        if (glyphs) {
            RequestDma3Copy(glyphs + TILE_BYTES * d, at, TILE_BYTES);
            PortRegisterBgTextTile(at, int('0' + d), STATUS_DIGIT_STYLE, glyphs + TILE_BYTES * d);
        }
        if (NumericTraceOn())
            PortLog("numeric-text: family=status byte=%u code=%u destination=%p size=32 style=%x",
                    unsigned(TILE_BYTES * d), unsigned('0' + d), static_cast<void*>(at), unsigned(STATUS_DIGIT_STYLE));
    }
    return dst + digits * TILE_BYTES;
}

void LoadStatusNumberTiles() {
    const GameState& g = gGameState;
    const PlayerProgression& p = g.progression;
    // The offset is in bytes, so the first digit lands two tiles into the character block.
    u8* at = GetBgCharBase(2) + NUMBER_TILES_START;
    at = CopyNumberTiles(at, p.level, 2);
    at = CopyNumberTiles(at, g.hp, 3);
    at = CopyNumberTiles(at, p.maxHp, 3);
    // The four tiles of CP are skipped rather than closed up, so both experience numbers sit at
    // the same tiles for either character.
    if (IsDorran())
        at += 4 * TILE_BYTES;
    else
        at = CopyNumberTiles(at, p.cp, 4);
    at = CopyNumberTiles(at, s32(p.exp), 6);
    at = CopyNumberTiles(at, s32(p.nextExp), 6);
    // Level to next experience fill tiles 0 to 23 counted from the level's first digit. AP and DP
    // then take 30 to 34, while the shop points take 25 to 29, so the two layouts never share a
    // tile here.
    if (IsDorran()) {
        at = CopyNumberTiles(at + 6 * TILE_BYTES, p.ap, 2);
        CopyNumberTiles(at, p.dp, 3);
    } else {
        CopyNumberTiles(at + TILE_BYTES, s32(p.pomkinPoints), 5);
    }
}

// ---- Friend cards ----

u32 LoadFriendCardSprites(ObjTiles** tiles, ObjPalette** palettes, const u16** gfx) {
    // Fills the three arrays from index 0 without gaps and returns how many entries are set, at
    // most one for Dorran. The caller owns the loaded tiles and palettes and has to release them,
    // as FriendDestroy does. The arrays need room for STATUS_FRIEND_MAX entries.
    u32 max = IsDorran() ? 1 : STATUS_FRIEND_MAX;
    u32 n = 0;
    for (const StatusFriend& f : sStatusFriendTable) {
        if (n >= max) break;
        if (!(gGameState.progression.friendFlags & f.flag)) continue;
        const CardDef* d = GetCardDef(f.cardId);
        // A card without a definition takes no slot, whereas one with unusable graphics below
        // still does, with null pointers that FriendDraw tests for.
        if (!d) continue;
        tiles[n] = IsRomAddress(d->tiles, FRIEND_CARD_TILE_BYTES)
                       ? LoadObjTiles(GBA_PTR(const void, d->tiles), FRIEND_CARD_TILE_BYTES)
                       : nullptr;
        palettes[n] = IsRomAddress(d->palette, 32) ? LoadObjPalette(GBA_PTR(const void, d->palette), 32) : nullptr;
        gfx[n] = IsRomAddress(d->gfx, 2, 2) ? GBA_PTR(const u16, d->gfx) : nullptr;
        MenuTrace("status friend %u card %u", unsigned(n), unsigned(f.cardId));
        n++;
    }
    return n;
}

// ---- Stock list ----

struct StockNameSprite {
    // One cartridge record of 12 bytes: the addresses of the frame and the tiles, and the size of
    // the tiles.
    u32 frame, tiles, tileBytes;
};

ObjTiles* LoadStockNameTiles(u16 helpIndex) {
    // Indices beyond the sprite table give null, which the list treats as an empty row.
    if (helpIndex >= STOCK_NAME_SPRITE_COUNT) return nullptr;
    // Five records per name, one for each language: index 9 in language 2 is record 47, at byte
    // 564.
    u32 at = AssetAddr(ASSET_STOCK_HELP_NAME_SPRITES) + (helpIndex * 5 + Lang()) * sizeof(StockNameSprite);
    if (!IsRomAddress(at, sizeof(StockNameSprite), 4)) return nullptr;
    const StockNameSprite* s = GBA_PTR(const StockNameSprite, at);
    if (!IsRomAddress(s->tiles, s->tileBytes) || !IsRomAddress(s->frame, 2, 2) || s->tileBytes == 0) return nullptr;
    ObjTiles* t = LoadObjTiles(GBA_PTR(const void, s->tiles), s->tileBytes);
    // The frame travels with the tiles, so a row needs one pointer and StocklistDraw finds both
    // through it.
    if (t) t->sprite = GBA_PTR(u16, s->frame);
    return t;
}

// Clearing the pointer makes a second call on the same row do nothing, which lets reload and
// destroy run over rows that are already empty.
static void ReleaseRow(StatusStocklistWork* s, u32 row) {
    if (s->tiles2[row]) ReleaseObjTiles(s->tiles2[row]);
    s->tiles2[row] = nullptr;
}

static ObjTiles* LoadRow(StatusStocklistWork* s, s32 index) {
    const StatusEntry& e = s->entries[*s->tab];
    // Rows past the end of a short list stay null and are not drawn.
    if (index < 0 || index >= e.count) return nullptr;
    return LoadStockNameTiles(GetStatusItemStockIndex(e.items[index]));
}

// Rebuilds every visible row for the current tab. The old rows are released first, because their
// pointers are overwritten and nothing else here keeps them. The list reads the tab through a
// pointer, so the tab must be changed before this call.
void StatusStocklistLoadRows(u16 scroll) {
    StatusStocklistWork* s = sStatusStocklistWork;
    if (!s) return;
    for (u32 i = 0; i < STATUS_VISIBLE_ROWS; i++) ReleaseRow(s, i);
    s->scroll = scroll;
    for (u32 i = 0; i < STATUS_VISIBLE_ROWS; i++) s->tiles2[i] = LoadRow(s, scroll + s32(i));
}

// Moves the rows up by one and loads just the name that comes into view. InputDown raises the
// scroll in StatusWork beside this call, and the two scroll values have to stay equal.
void StatusStocklistScrollDown() {
    StatusStocklistWork* s = sStatusStocklistWork;
    if (!s) return;
    // Row 0 must be released before the shift overwrites its pointer.
    ReleaseRow(s, 0);
    for (u32 i = 0; i + 1 < STATUS_VISIBLE_ROWS; i++) s->tiles2[i] = s->tiles2[i + 1];
    s->scroll++;
    // After the shift the last two rows hold the same pointer, so the last one is replaced without
    // a release; releasing it would free the tiles that the row above now uses.
    s->tiles2[STATUS_VISIBLE_ROWS - 1] = LoadRow(s, s->scroll + STATUS_VISIBLE_ROWS - 1);
}

// The reverse of scrolling down. The caller must make sure that the scroll is above 0, as InputUp
// does.
void StatusStocklistScrollUp() {
    StatusStocklistWork* s = sStatusStocklistWork;
    if (!s) return;
    ReleaseRow(s, STATUS_VISIBLE_ROWS - 1);
    // Runs from the bottom so that each pointer is copied before it is overwritten.
    for (u32 i = STATUS_VISIBLE_ROWS - 1; i > 0; i--) s->tiles2[i] = s->tiles2[i - 1];
    s->scroll--;
    s->tiles2[0] = LoadRow(s, s->scroll);
}

static void StocklistInit(void* work, const void* arg) {
    StatusStocklistWork* s = static_cast<StatusStocklistWork*>(work);
    // Must be set before StatusStocklistLoadRows is called below, since that function works
    // through this pointer.
    sStatusStocklistWork = s;
    // Kept as a pointer to the tab in StatusWork, so a tab change is seen without telling this
    // task.
    s->tab = const_cast<u32*>(static_cast<const u32*>(arg));
    for (StatusEntry& e : s->entries) StatusEntryClear(&e);
    // Dorran's items all go into tab 0, and StatusHandleInput ignores left and right for him.
    if (IsDorran()) {
        for (s32 i = STATUS_DORRAN_FIRST_ITEM; i < STATUS_DORRAN_ITEM_END; i++)
            if (IsStockLearned(u32(i))) StatusEntryAppend(&s->entries[0], i);
    } else {
        for (s32 i = 0; i < STATUS_KELDAN_ITEMS; i++) {
            if (!IsStockLearned(u32(i))) continue;
            // Each learned item is listed twice, in the full list and in its own tab: item 9 goes
            // to tabs 0 and 2.
            StatusEntryAppend(&s->entries[0], i);
            StatusEntryAppend(&s->entries[GetStatusItemTab(i)], i);
        }
    }
    MenuTrace("status list %u %u %u %u", unsigned(s->entries[0].count), unsigned(s->entries[1].count),
              unsigned(s->entries[2].count), unsigned(s->entries[3].count));
    StatusStocklistLoadRows(0);
    s->newPalette = sStatusPalette;
    s->newFrame = LanguageFrame(STATUS_LANGUAGE_FRAME_NEW_MARK, STATUS_FRAME_NEW_MARK);
}

static u8 StocklistUpdate(void* work, Task*) {
    StatusStocklistWork* s = static_cast<StatusStocklistWork*>(work);
    if (++s->timer > BLINK_FRAMES) {
        s->timer = 0;
        s->blink ^= 1;
    }
    return 1;
}

// Draws the names from the rows loaded earlier, while the new mark is looked up on each draw, so
// it disappears as soon as the help task clears it.
static void StocklistDraw(void* work) {
    StatusStocklistWork* s = static_cast<StatusStocklistWork*>(work);
    const StatusEntry& e = s->entries[*s->tab];
    for (u32 row = 0; row < STATUS_VISIBLE_ROWS; row++) {
        ObjTiles* t = s->tiles2[row];
        if (!t) continue;
        s32 index = s->scroll + s32(row);
        // The index is checked against the count before the item is read from the list.
        if (s->blink && index < e.count && IsStockNew(u32(e.items[index])))
            DrawFrame(0, s16(ROW_Y(row)), s->newFrame, u16(13 + row));
        if (t->sprite) DrawSprite(1, s16(ROW_Y(row)), t->sprite, t, sStatusPalette, nullptr, 0, u16(21 + row));
    }
}

static void StocklistDestroy(void* work) {
    StatusStocklistWork* s = static_cast<StatusStocklistWork*>(work);
    for (u32 i = 0; i < STATUS_VISIBLE_ROWS; i++) ReleaseRow(s, i);
    // Cleared only when it still points at this work, so a list created in the meantime would keep
    // its pointer.
    if (sStatusStocklistWork == s) sStatusStocklistWork = nullptr;
}

static const TaskDesc sTaskDescStatusStocklist = {"Task_StatusStocklist", StocklistInit,
                                                  StocklistUpdate,        StocklistDraw,
                                                  StocklistDestroy,       sizeof(StatusStocklistWork)};

// ---- Input ----

static void Song(u16 song) { m4aSongNumStart(song); }

// Just drops the flag. The window's task stays in its pool, neither updated nor drawn, and appears
// again if help is reopened on the same item.
static void CloseHelp() { sStatusMesWindowOpen = 0; }

static void ToHeader(StatusWork* w) {
    // Any negative cursor means the header, and the inverted tab makes it so: tab 0 gives -1 and
    // tab 2 gives -3. The tab must therefore be set before this call.
    w->cursor = s16(~s32(w->tab));
    CloseHelp();
}

// On a lower row the cursor moves; on the top row the list scrolls first, and at its start the
// cursor goes to the header. For Dorran it stops there, and a press that changes nothing makes no
// sound.
static void InputUp(StatusWork* w) {
    if (w->cursor > 0) {
        w->cursor--;
    } else if (w->cursor == 0 && w->scroll > 0) {
        // Lowered together with the list task's own scroll, which StatusStocklistScrollUp changes.
        w->scroll--;
        StatusStocklistScrollUp();
    } else if (w->cursor == 0 && !IsDorran()) {
        ToHeader(w);
    } else {
        return;
    }
    Song(SONG_MOVE);
}

static void InputDown(StatusWork* w) {
    // The cursor moves as far as the last visible row; after that it stays put and the list
    // scrolls under it until the maximum scroll.
    if (w->cursor < GetStatusVisibleRowCount() - 1) {
        if (w->cursor >= 0) {
            w->cursor++;
        } else if (StatusTabHasItems(w->tab)) {
            w->cursor = 0;
        } else {
            Song(SONG_REFUSED);
            return;
        }
    } else if (w->scroll < GetStatusMaxScroll()) {
        w->scroll++;
        StatusStocklistScrollDown();
    } else {
        return;
    }
    Song(SONG_MOVE);
}

// The tabs do not wrap around. A cursor on a row moves to the first row of the new tab, and the
// help window stays open; with an empty tab or from the header it goes to the header, which closes
// the window.
static void InputTab(StatusWork* w, s32 step) {
    s32 tab = s32(w->tab) + step;
    if (tab < 0 || tab >= STATUS_TAB_COUNT) return;
    bool onRow = w->cursor >= 0;
    // Written before the checks and calls below, which all read the new tab.
    w->tab = u32(tab);
    if (onRow && StatusTabHasItems(w->tab))
        w->cursor = 0;
    else
        ToHeader(w);
    // The old scroll belongs to another list, so it is reset together with the reloaded rows.
    w->scroll = 0;
    StatusStocklistLoadRows(0);
    Song(SONG_TAB);
    MenuTrace("status tab %u", unsigned(w->tab));
}

void StatusHandleInput(StatusWork* w) {
    if (!IsStatusBarIdle()) return;
    // Moving uses the repeating keys so that a held direction keeps going; SELECT, A and B act
    // once per press.
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    // One direction is taken per frame, with up before down, left and right.
    if (rep & DPAD_UP)
        InputUp(w);
    else if (rep & DPAD_DOWN)
        InputDown(w);
    else if ((rep & DPAD_LEFT) && !IsDorran())
        InputTab(w, -1);
    else if ((rep & DPAD_RIGHT) && !IsDorran())
        InputTab(w, 1);
    // Jumps from any row to the header and winds the list back to its start.
    if ((trg & SELECT_BUTTON) && w->cursor >= 0) {
        ToHeader(w);
        w->scroll = 0;
        StatusStocklistLoadRows(0);
        Song(SONG_MOVE);
    }
    // Read after the movement above, since the tab may have changed in this same call.
    bool hasItems = StatusTabHasItems(w->tab);
    if ((trg & A_BUTTON) && w->cursor >= 0 && hasItems && !sStatusMesWindowOpen) {
        sStatusMesWindowOpen = 1;
        Song(SONG_OPEN_HELP);
        MenuTrace("status help open item %d", int(GetStatusListItem(w->scroll + w->cursor)));
    } else if (sStatusMesWindowOpen && ((trg & B_BUTTON) || !hasItems)) {
        CloseHelp();
        Song(SONG_CLOSE);
        MenuTrace("status help close");
    }
}

// ---- Parts ----

struct CursorWork {
    // Both point into StatusWork, so the cursor follows the input without being told.
    GbaPtr<s16> cursor;
    GbaPtr<u32> tab;
    s32 x, y;
    AnimState anim, barAnim;
};

// Gives the place the cursor should be heading for, in fixed point: above the current tab when the
// cursor is negative, at its row otherwise. Row 2 gives y = 36 + 24 = 60 pixels.
static void CursorTarget(const CursorWork* c, s32* x, s32* y) {
    if (*c->cursor < 0) {
        *x = sStatusTabCursorX[*c->tab & 3];
        *y = FIXED(16);
    } else {
        *x = FIXED(24);
        *y = FIXED(ROW_Y(*c->cursor));
    }
}

static void CursorInit(void* work, const void* arg) {
    CursorWork* c = static_cast<CursorWork*>(work);
    StatusWork* w = const_cast<StatusWork*>(static_cast<const StatusWork*>(arg));
    c->cursor = &w->cursor;
    c->tab = &w->tab;
    // Starts at the target, so the cursor does not glide in from a corner when the screen opens.
    CursorTarget(c, &c->x, &c->y);
    StartAnim(&c->anim, STATUS_ANIM_CURSOR);
    StartAnim(&c->barAnim, STATUS_ANIM_ROW_BAR);
}

static u8 CursorUpdate(void* work, Task*) {
    CursorWork* c = static_cast<CursorWork*>(work);
    s32 x, y;
    CursorTarget(c, &x, &y);
    // Only the drawn position lags behind; the selection itself has already changed.
    ApproachValueHalf(&c->x, x);
    ApproachValueHalf(&c->y, y);
    MenuAnimStep(&c->anim, nullptr);
    MenuAnimStep(&c->barAnim, nullptr);
    return 1;
}

static void CursorDraw(void* work) {
    CursorWork* c = static_cast<CursorWork*>(work);
    if (FadeIsActive()) return;
    // Dorran has no tabs, so with an empty list there is nothing to point at.
    if (IsDorran() && !StatusTabHasItems(0)) return;
    s16 x = s16(c->x >> 8), y = s16(c->y >> 8);
    DrawFrame(x, s16(y - 16), MenuAnimFrame(&c->anim, Frame(STATUS_FRAME_CURSOR)), 0);
    // The bar marks a selected row and is left out on the header.
    if (*c->cursor >= 0) DrawFrame(1, s16(y + 3), MenuAnimFrame(&c->barAnim, Frame(STATUS_FRAME_ROW_BAR)), 1);
}

static const TaskDesc sTaskDescStatusCursor = {"Task_StatusCursor", CursorInit, CursorUpdate,
                                               CursorDraw,          nullptr,    sizeof(CursorWork)};

static void ScrollcursorDraw(void*) {
    // Reads the global work instead of its argument, as this task has no data of its own. An empty
    // tab shows no thumb.
    if (sStatusWork && StatusTabHasItems(sStatusWork->tab))
        DrawPart(84, s16(GetStatusScrollcursorY()), STATUS_FRAME_THUMB, 6);
}

static const TaskDesc sTaskDescStatusScrollcursor = {"Task_StatusScrollcursor", nullptr, nullptr,
                                                     ScrollcursorDraw,          nullptr, 0};

struct KeldanWork {
    AnimState anim;  // the character's idle
};

static void KeldanInit(void* work, const void*) {
    // The same character test picks the animation here and the place and still frame in
    // KeldanDraw, so the two choices have to agree.
    StartAnim(&static_cast<KeldanWork*>(work)->anim, IsDorran() ? STATUS_ANIM_DORRAN : STATUS_ANIM_KELDAN);
}

static u8 KeldanUpdate(void* work, Task*) {
    MenuAnimStep(&static_cast<KeldanWork*>(work)->anim, nullptr);
    return 1;
}

static void KeldanDraw(void* work) {
    const AnimState* anim = &static_cast<KeldanWork*>(work)->anim;
    if (IsDorran())
        DrawFrame(160, 65, MenuAnimFrame(anim, Frame(STATUS_FRAME_DORRAN)), 12);
    else
        DrawFrame(140, 56, MenuAnimFrame(anim, Frame(STATUS_FRAME_KELDAN)), 12);
}

static const TaskDesc sTaskDescStatusKeldan = {"Task_StatusKeldan", KeldanInit, KeldanUpdate,
                                               KeldanDraw,          nullptr,    sizeof(KeldanWork)};

struct FriendWork {
    // The first count entries of the three arrays belong together, one friend at each index.
    GbaPtr<ObjTiles> tiles[STATUS_FRIEND_MAX];
    GbaPtr<ObjPalette> palettes[STATUS_FRIEND_MAX];
    GbaPtr<const u16> gfx[STATUS_FRIEND_MAX];
    u32 count;
};

static void FriendInit(void* work, const void*) {
    FriendWork* f = static_cast<FriendWork*>(work);
    // LoadFriendCardSprites fills arrays of plain pointers, while the work holds GbaPtr fields, so
    // the results pass through these locals.
    ObjTiles* t[STATUS_FRIEND_MAX] = {};
    ObjPalette* p[STATUS_FRIEND_MAX] = {};
    const u16* g[STATUS_FRIEND_MAX] = {};
    f->count = LoadFriendCardSprites(t, p, g);
    for (u32 i = 0; i < f->count; i++) {
        f->tiles[i] = t[i];
        f->palettes[i] = p[i];
        f->gfx[i] = g[i];
    }
}

static void FriendDraw(void* work) {
    FriendWork* f = static_cast<FriendWork*>(work);
    s16 x0 = IsDorran() ? 216 : 186;
    // Cards stand 20 pixels apart: Keldan's first is at x 186 and his second at 206. Entries
    // without a frame or tiles leave their place empty.
    for (u32 i = 0; i < f->count; i++)
        if (f->gfx[i] && f->tiles[i])
            DrawSprite(s16(x0 + 20 * s32(i)), 45, f->gfx[i], f->tiles[i], f->palettes[i], nullptr, 0, u16(7 + i));
}

static void FriendDestroy(void* work) {
    FriendWork* f = static_cast<FriendWork*>(work);
    for (u32 i = 0; i < f->count; i++) {
        ReleaseObjGfx(&f->tiles[i], &f->palettes[i]);
    }
}

static const TaskDesc sTaskDescStatusFriend = {"Task_StatusFriend", FriendInit,    nullptr,
                                               FriendDraw,          FriendDestroy, sizeof(FriendWork)};

static void TabDraw(void* work) {
    const u32* tab = *static_cast<GbaPtr<u32>*>(work);
    // The mask keeps the index within the four tabs, and the shared frame of the same tab is used
    // where the language has none.
    DrawFrame(0, 16, LanguageFrame(STATUS_LANGUAGE_FRAME_TAB + (*tab & 3), STATUS_FRAME_TAB + (*tab & 3)), 10);
    DrawPart(0, 16, STATUS_FRAME_TAB_SECOND, 11);
}

// The work is one pointer and nothing else, which is why the descriptor below asks for 4 bytes.
static void PointerInit(void* work, const void* arg) { *static_cast<GbaPtr<void>*>(work) = const_cast<void*>(arg); }

static const TaskDesc sTaskDescStatusTab = {"Task_StatusTab", PointerInit, nullptr, TabDraw, nullptr, 4};

#define DECK_NAME_SLOTS 16

struct DecknameWork {
    TextSlot slots[DECK_NAME_SLOTS];
    GbaPtr<ObjPalette> palette;
    u8 count;
};

static void DecknameInit(void* work, const void*) {
    DecknameWork* d = static_cast<DecknameWork*>(work);
    InitTextSlots(d->slots, DECK_NAME_SLOTS);
    // A missing name gives a count of 0, and nothing is drawn.
    const u8* name = GetDeckName(GetActiveDeckIndex());
    d->count = name ? LoadTextSlots(name, d->slots) : 0;
    // Bounds what DecknameDraw reads from the slots.
    if (d->count > DECK_NAME_SLOTS) d->count = DECK_NAME_SLOTS;
    d->palette = LoadTextPalette(0);
}

static void DecknameDraw(void* work) {
    DecknameWork* d = static_cast<DecknameWork*>(work);
    // The deck name gives way while the help window is open.
    if (!sStatusMesWindowOpen && d->count) DrawTextSlots(144, 142, d->slots, d->palette, 4, d->count);
}

static void DecknameDestroy(void* work) {
    DecknameWork* d = static_cast<DecknameWork*>(work);
    FreeTextSlots(d->slots, DECK_NAME_SLOTS);
    if (d->palette) ReleaseObjPalette(d->palette);
}

static const TaskDesc sTaskDescStatusDeckname = {"Task_StatusDeckname", DecknameInit,    nullptr,
                                                 DecknameDraw,          DecknameDestroy, sizeof(DecknameWork)};

// The help window follows the selection, keeping its page from stock to stock.
struct MeswindowWork {
    // A pool of its own lets the window be replaced without touching the other parts.
    TaskPool pool;
    GbaPtr<Task> window;
    s32 item;
    GbaPtr<u8> open;
    u8 textIndex;
};

static void MeswindowInit(void* work, const void* arg) {
    MeswindowWork* m = static_cast<MeswindowWork*>(work);
    TaskPoolInit(&m->pool, 2);
    m->window = nullptr;
    // No real item is shown yet, so the first opening on a row creates a window.
    m->item = STATUS_ITEM_NONE;
    m->open = const_cast<u8*>(static_cast<const u8*>(arg));
    m->textIndex = 0;
}

static u8 MeswindowUpdate(void* work, Task*) {
    MeswindowWork* m = static_cast<MeswindowWork*>(work);
    // While closed, the window and the remembered item stay as they are.
    if (!*m->open) return 1;
    s32 index = GetStatusSelectedIndex();
    s32 item = index >= 0 ? GetStatusListItem(index) : STATUS_ITEM_NONE;
    // A new window is made only when the selection has reached a different item; on the header the
    // old one is kept.
    if (index >= 0 && item != m->item) {
        m->item = item;
        if (m->window) {
            // The page has to be read while the old window still exists; the new one is then
            // opened on the same page.
            m->textIndex = GetStockMesDispTextIndex();
            TaskKill(&m->pool, m->window);
        }
        m->window = CreateStockMesDispTask(&m->pool, GetStatusItemStockIndex(item), m->textIndex, HELP_X, HELP_Y);
        // Showing an item's help counts as having seen it, which removes its new mark from the
        // list.
        if (item >= 0 && item < STATUS_ITEM_NONE) ClearStockNew(u32(item));
        MenuTrace("status help item %d index %u page %u", int(item), unsigned(GetStatusItemStockIndex(item)),
                  unsigned(m->textIndex));
    }
    TaskPoolUpdate(&m->pool);
    return 1;
}

static void MeswindowDraw(void* work) {
    MeswindowWork* m = static_cast<MeswindowWork*>(work);
    if (*m->open) {
        // BG0 holds the frame around the help text, so it is switched together with the window.
        EnableBg(0);
        TaskPoolDraw(&m->pool);
    } else {
        DisableBg(0);
    }
}

static void MeswindowDestroy(void* work) { TaskPoolDestroy(&static_cast<MeswindowWork*>(work)->pool); }

static const TaskDesc sTaskDescStatusMeswindow = {"Task_StatusMeswindow", MeswindowInit,    MeswindowUpdate,
                                                  MeswindowDraw,          MeswindowDestroy, sizeof(MeswindowWork)};

// ---- The status task ----

static void StatusInit(void* work, const void*) {
    StatusWork* w = static_cast<StatusWork*>(work);
    // Set before the parts are created, because the queries they use go through this pointer.
    sStatusWork = w;
    w->tab = 0;
    w->cursor = 0;
    w->scroll = 0;
    // Statics outlive the screen, so leftovers from an earlier visit are reset here.
    sStatusMesWindowOpen = 0;
    sStatusSelectedIndex = 0;
    TaskPoolInit(&w->pool, STATUS_PART_TASKS);
    TaskCreate(&w->pool, &sTaskDescStatusFriend, nullptr);
    TaskCreate(&w->pool, &sTaskDescStatusKeldan, nullptr);
    // Dorran's screen has neither tabs nor a deck name.
    if (!IsDorran()) {
        TaskCreate(&w->pool, &sTaskDescStatusTab, &w->tab);
        TaskCreate(&w->pool, &sTaskDescStatusDeckname, &sStatusMesWindowOpen);
    }
    // The parts get addresses inside this work, so their pool must not outlive it. The list is
    // built when this task starts, and the check at the end of this function needs it.
    if (!TaskCreate(&w->pool, &sTaskDescStatusStocklist, &w->tab)) PortLog("status: no room for the sleight list");
    TaskCreate(&w->pool, &sTaskDescStatusScrollcursor, &w->scroll);
    TaskCreate(&w->pool, &sTaskDescStatusMeswindow, &sStatusMesWindowOpen);
    TaskCreate(&w->pool, &sTaskDescStatusCursor, w);
    // With nothing learned there is no row to stand on, so the cursor starts at -1, the header of
    // tab 0.
    if (!StatusTabHasItems(0)) w->cursor = s16(~0);
}

static u8 StatusUpdate(void* work, Task*) {
    StatusWork* w = static_cast<StatusWork*>(work);
    StatusHandleInput(w);
    // Computed between input and the parts, so the help task sees this frame's selection. Scroll 3
    // with cursor 2 is item 5; on a header the scroll is 0 and the result is negative.
    sStatusSelectedIndex = s16(w->scroll + w->cursor);
    TaskPoolUpdate(&w->pool);
    return 1;
}

static void StatusDraw(void* work) { TaskPoolDraw(&static_cast<StatusWork*>(work)->pool); }

static void StatusDestroy(void* work) {
    StatusWork* w = static_cast<StatusWork*>(work);
    // The parts go first, while the work they point into still exists.
    TaskPoolDestroy(&w->pool);
    if (sStatusWork == w) sStatusWork = nullptr;
}

const TaskDesc gTaskDescStatus = {"Task_Status", StatusInit,    StatusUpdate,
                                  StatusDraw,    StatusDestroy, sizeof(StatusWork)};

// ---- Bars and title ----

static void SetBarState(s32 state) {
    // Indexed by the state, so the names must follow the order of the STATUS_BAR_STATE values.
    static const char* const kNames[] = {"barsin", "titlein", "idle", "titleout", "barsout", "exit"};
    gStatusBarState = state;
    MenuTrace("status bar %s", kNames[state]);
}

static void LoadBg3Map(AssetId id) {
    if (const void* m = Asset(id, BG_MAP_BYTES)) LoadBgMap(3, m, BG_MAP_BYTES);
}

void StatusBarStartClose(StatusBarWork* b) {
    b->closing = 1;
    // If the bars are still coming in, the title has not appeared yet and its slide out is
    // skipped.
    SetBarState(gStatusBarState == STATUS_BAR_STATE_BARS_IN ? STATUS_BAR_STATE_BARS_OUT : STATUS_BAR_STATE_TITLE_OUT);
    // From idle the steps have run out and a full slide begins; a slide cut short goes back in the
    // steps it had left.
    if (b->steps == 0) b->steps = STEPS;
    // BarDraw leaves out the bar sprites while idle and draws them again from now on, so the title
    // map gives way to the plain one.
    LoadBg3Map(ASSET_STATUS_PLAIN_MAP);
    b->targetY = TOP_BAR_HIDDEN;
    b->targetY2 = BOTTOM_BAR_HIDDEN;
    b->targetX = TITLE_HIDDEN_X;
}

static void BarInit(void* work, const void*) {
    // Both bars and the title start just off the screen, with their targets already set; the title
    // waits until the bars have arrived.
    StatusBarWork* b = static_cast<StatusBarWork*>(work);
    b->steps = STEPS;
    b->x = TITLE_HIDDEN_X;
    b->targetX = 0;
    b->y = TOP_BAR_HIDDEN;
    b->targetY = 0;
    b->y2 = BOTTOM_BAR_HIDDEN;
    b->targetY2 = BOTTOM_BAR_SHOWN;
    b->closing = 0;
    b->fadeStarted = 0;
    SetBarState(STATUS_BAR_STATE_BARS_IN);
}

// One step of a slide: 1 when the steps have run out.
static bool StepBars(StatusBarWork* b) {
    // Both bars share one step count, so it is lowered once, after both have moved.
    ApproachValueHalfSteps(&b->y, b->targetY, b->steps);
    ApproachValueHalfSteps(&b->y2, b->targetY2, b->steps);
    if (b->steps) b->steps--;
    if (b->steps) return false;
    // Sets the exact target, so no rounding from the slide remains. With 16 steps this happens on
    // the sixteenth call.
    b->y = b->targetY;
    b->y2 = b->targetY2;
    return true;
}

static bool StepTitle(StatusBarWork* b) {
    ApproachValueHalfSteps(&b->x, b->targetX, b->steps);
    if (b->steps) b->steps--;
    if (b->steps) return false;
    b->x = b->targetX;
    return true;
}

static u8 BarUpdate(void* work, Task*) {
    StatusBarWork* b = static_cast<StatusBarWork*>(work);
    switch (gStatusBarState) {
        case STATUS_BAR_STATE_BARS_IN:
            if (StepBars(b)) {
                // StepBars has used up the count, and the title needs a full one for its own
                // slide.
                b->steps = STEPS;
                SetBarState(STATUS_BAR_STATE_TITLE_IN);
            }
            break;
        case STATUS_BAR_STATE_TITLE_IN:
            if (StepTitle(b)) {
                // Loaded as the state becomes idle, when BarDraw stops drawing the bar sprites.
                LoadBg3Map(ASSET_STATUS_TITLE_MAP);
                SetBarState(STATUS_BAR_STATE_IDLE);
            }
            break;
        case STATUS_BAR_STATE_IDLE: {
            if (b->closing) break;
            u16 trg = GetKeysPressed();
            // START leaves at once with a fade and no slide, even while help is open. The exit
            // state falls to the default case, which ends the task when the fade is over.
            if (trg & START_BUTTON) {
                Song(SONG_CLOSE);
                FadeStartOut(FADE_MODE_BLACK, 16);
                SetStatusReturnToMenu(0);
                // Leaving idle also stops StatusHandleInput from acting on further keys.
                SetBarState(STATUS_BAR_STATE_EXIT);
            } else if ((trg & B_BUTTON) && !sStatusMesWindowOpen) {
                // With help open, B belongs to StatusHandleInput and the screen stays.
                Song(SONG_CLOSE);
                StatusBarStartClose(b);
                SetStatusReturnToMenu(1);
            }
            break;
        }
        case STATUS_BAR_STATE_TITLE_OUT:
            if (StepTitle(b)) {
                b->steps = STEPS;
                SetBarState(STATUS_BAR_STATE_BARS_OUT);
            }
            break;
        case STATUS_BAR_STATE_BARS_OUT:
            // The fade runs alongside the last slide. The flag stops it from starting again if it
            // ends before the bars do.
            if (!b->fadeStarted && !FadeIsActive()) {
                FadeStartOut(FADE_MODE_BLACK, 16);
                b->fadeStarted = 1;
            }
            // Returning 0 ends the task, which is the sign mode_status_1 waits for.
            if (StepBars(b)) return 0;
            break;
        default:
            if (!FadeIsActive()) return 0;
            break;
    }
    return 1;
}

static void BarDraw(void* work) {
    StatusBarWork* b = static_cast<StatusBarWork*>(work);
    // One title frame per language, from frame 6 for language 0 to frame 10 for language 4.
    const u16* title = Frame(STATUS_FRAME_TITLE + Lang());
    if (title && sStatusSheet)
        DrawMenuHeader(s16(b->x >> 8), 0, title, sStatusSheet, sStatusPalette, nullptr, 0xC00, 29);
    if (gStatusBarState != STATUS_BAR_STATE_IDLE) {
        DrawPart(128, s16(b->y >> 8), STATUS_FRAME_TOP_BAR, 30, 0xC00);
        DrawPart(128, s16(b->y2 >> 8), STATUS_FRAME_BOTTOM_BAR, 31, 0xC00);
    }
}

const TaskDesc gTaskDescStatusBar = {"Task_StatusBar", BarInit, BarUpdate, BarDraw, nullptr, sizeof(StatusBarWork)};

// ---- Mode ----

static void LoadBackgrounds() {
    SetBgMode0();
    SetupBg(0, 0, 31, 0);
    SetupBg(2, 0, 30, 0);
    SetupBg(3, 0, 29, 0);
    SetBgPriority(0, 1);
    SetBgPriority(2, 2);
    SetBgPriority(3, 3);
    if (const void* t = Asset(ASSET_STATUS_BG3_TILES, BG3_TILE_BYTES)) LoadBgTiles(3, t, BG3_TILE_BYTES);
    u32 lang = Lang();
    if (lang >= 1) {
        // Language 0 uses the base tiles, so the table starts with language 1: language 3 is found
        // 2 * 3072 = 6144 bytes in. The copy must follow the base tiles, which also cover bytes
        // from 6144 on and would overwrite it.
        u32 a = AssetAddr(ASSET_STATUS_BG3_LANGUAGE_TILES) + (lang - 1) * BG3_LANGUAGE_TILE_BYTES;
        if (IsRomAddress(a, BG3_LANGUAGE_TILE_BYTES))
            RequestDma3Copy(GBA_PTR(const void, a), GetBgCharBase(3) + BG3_LANGUAGE_TILE_OFFSET,
                            BG3_LANGUAGE_TILE_BYTES);
    }
    if (const void* p = Asset(ASSET_STATUS_BG_PALETTE, BG_PALETTE_BYTES)) LoadBgPalette(3, p, BG_PALETTE_BYTES);
    LoadBg3Map(ASSET_STATUS_PLAIN_MAP);
    AssetId map = IsDorran() ? ASSET_STATUS_DORRAN_MAP : ASSET_STATUS_KELDAN_MAP;
    if (const void* m = Asset(map, BG_MAP_BYTES)) LoadBgMap(2, m, BG_MAP_BYTES);
    if (const void* m = Asset(ASSET_STATUS_HELP_FRAME_MAP, BG_MAP_BYTES)) LoadBgMap(0, m, BG_MAP_BYTES);
    // The help frame is loaded but stays hidden until MeswindowDraw turns BG0 on.
    DisableBg(0);
}

static void mode_status_0(s32 arg) {
    PortLog("mode: mode_status arg %d", int(arg));
    MenuTrace("status open return %u", unsigned(sStatusReturnToMenu));
    sStatusLeaving = 0;
    // Done before LoadStatusNumberTiles, which registers this screen's digits.
    PortClearBgTextTiles();
    LoadBackgrounds();
    // The sheet and palette must be ready before the tasks are created, because StocklistInit
    // keeps its own copy of the palette pointer.
    if (const void* s = Asset(ASSET_STATUS_SPRITE_TILES, SHEET_BYTES)) sStatusSheet = LoadObjTiles(s, SHEET_BYTES);
    if (const void* p = Asset(ASSET_STATUS_SPRITE_PALETTE, 32)) sStatusPalette = LoadObjPalette(p, 32);
    LoadStatusNumberTiles();
    TaskPoolInit(&sStatusPool, STATUS_POOL_TASKS);
    // The bar task has to see a B press before the status task does. In the other order the help
    // would close first, and the same press would then find no window and close the screen too.
    sStatusBarTask = TaskCreate(&sStatusPool, &gTaskDescStatusBar, nullptr);
    if (!TaskCreate(&sStatusPool, &gTaskDescStatus, nullptr)) PortLog("status: no room for the status task");
    FadeStartIn(FADE_MODE_BLACK, 16);
}

static void mode_status_1() {
    UpdatePlayTime();
    TaskPoolUpdate(&sStatusPool);
    TaskPoolDraw(&sStatusPool);
    // Waits for both the bar task and the fade, so the map does not appear before the picture is
    // dark.
    if (sStatusLeaving || IsTaskActiveNamed(sStatusBarTask, gTaskDescStatusBar.name) || FadeIsActive()) return;
    sStatusLeaving = 1;
    MenuTrace("status leave return %u", unsigned(sStatusReturnToMenu));
    ReturnToMap(sStatusReturnToMenu);
}

static void mode_status_2() {
    PortClearBgTextTiles();
    // The tasks go before the sheet and palette that they draw with.
    TaskPoolDestroy(&sStatusPool);
    ReleaseObjGfx(&sStatusSheet, &sStatusPalette);
    sStatusBarTask = nullptr;
}

const Mode gModeStatus = {"mode_status", mode_status_0, mode_status_1, mode_status_2};
