// The journal: bars and title slide in, then a tree of menus over lists of
// records. Rows show unlocked records by name and locked ones as question
// marks; A opens a child or a record's page, B goes back up the tree.
#include "menu/pipwick.h"

#include <cstdlib>
#include <cstring>

#include "bg.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "map/fld_scene.h"
#include "menu/menu_anim.h"
#include "menu/menu_assets.h"
#include "menu/menu_trace.h"
#include "mode_table.h"
#include "pallet.h"
#include "player_progression.h"
#include "port/port.h"

// Length in frames of each slide and of the opening fade.
#define STEPS 16
#define PIPWICK_CURSOR_ANIM 2
#define FIXED(px) ((px)*256)
#define TITLE_HIDDEN_X FIXED(-128)
#define TOP_BAND_HIDDEN FIXED(-8)
#define BOTTOM_BAND_HIDDEN FIXED(160)
#define BOTTOM_BAND_SHOWN FIXED(152)
#define BG_TILE_BYTES 12128
#define BG_LANGUAGE_TILE_BYTES 4096
// This lies inside the 12128 bytes of the common tile set, so the language's tiles replace its end
// and must be requested after it.
#define BG_LANGUAGE_TILE_OFFSET 8192
#define BG_PALETTE_BYTES 512
#define MAP_BYTES 2048
#define TITLE_TILE_BYTES 2176
#define TITLE_LOCALIZED_TILE_BYTES 6016
#define SHEET_BYTES 4096
#define PORTRAIT_TILE_BYTES 2048
#define PORTRAIT_FRAMES 16  // the portrait's frame table; its animations follow it
#define TYPE_FRAMES 5
#define LIST_FADE_FRAMES 5
#define LEAVE_FADE_FRAMES 16
// Leaving waits until the fade amount is above this value, not until the fade reports its end.
#define LEAVE_FADE_AMOUNT 30

#define SONG_MOVE 101
#define SONG_OPEN 102
#define SONG_CLOSE 104

// Root and non-root list geometry.
#define ROOT_X 128
#define ROOT_Y 64
#define ROOT_ROW_HEIGHT 24
#define ROOT_ROWS 3
#define LIST_X 112
#define LIST_Y 58
#define LIST_ROW_HEIGHT 16
#define LIST_ROWS 4

// The prompt beneath the lists, in the first story only.
static constexpr LocalizedText gPipwickChooseEntryTextByLanguage = {
    // English stands for every language until the translations are known.
    {"Which page shall we read?", "Which page shall we read?", "Which page shall we read?", "Which page shall we read?",
     "Which page shall we read?"}};

// Entry n holds n + 1 question marks; GetPipwickHiddenText relies on that to match a name's
// length.
const char* const gPipwickHiddenTexts[PIPWICK_HIDDEN_TEXTS] = {
    "?",        "??",        "???",        "????",        "?????",        "??????",        "???????",
    "????????", "?????????", "??????????", "???????????", "????????????", "?????????????",
};

static GbaPtr<PipwickWork> sPipwickWork;
static u8 sPipwickFailed;    // no work record: back to the field
static u8 sPipwickReturned;  // ReturnToMap called

PipwickWork* GetPipwickWork() { return sPipwickWork; }
static bool IsDorran() { return (gGameState.flags & GAME_FLAG_DORRAN) != 0; }
// Each story has its own root entry, and with it its own tree, title and portrait.
static s32 Root() { return IsDorran() ? PIPWICK_DORRAN_ROOT : PIPWICK_KELDAN_ROOT; }
static bool ValidEntry(s32 entry) { return entry >= 0 && entry < PIPWICK_ENTRY_COUNT; }

const u16* PipwickFrame(u32 frame) { return MenuFrame(ASSET_PIPWICK_FRAMES, frame); }

// Restarts the timer and the step counter on each change, so a slide state begins with 16 steps
// without its caller setting them. It needs a work record.
void PipwickSetState(PipwickState state) {
    static const char* const kNames[10] = {"barsin",    "titlein",  "titleout", "barsout",    "exittomenu",
                                           "exittomap", "openlist", "list",     "opendetail", "detail"};
    PipwickWork* w = sPipwickWork;
    w->state = state;
    w->stateTimer = 0;
    w->steps = STEPS;
    MenuTrace("pipwick state %s", kNames[u32(state) < 10 ? state : 0]);
}

void PipwickSong(u16 song) {
    m4aSongNumStart(song);
    MenuTrace("pipwick sound %u", song);
}

// ---- Entry states ----

static PipwickEntryState ListState(const PipwickEntry& e) {
    s32 set = 0;
    const s32 n = e.count > 0 ? e.count : 1;
    for (s32 i = 0; i < n; i++) {
        if (IsPipwickFlagNew(e.flags[i])) return PIPWICK_ENTRY_STATE_NEW;
        set += IsPipwickFlagSet(e.flags[i]);
    }
    if (set == n) return PIPWICK_ENTRY_STATE_COMPLETE;
    return set == 0 ? PIPWICK_ENTRY_STATE_HIDDEN : PIPWICK_ENTRY_STATE_INCOMPLETE;
}

// Entries with flags are judged by their records, the others by their children, recursively. A
// single new child makes each entry above it new, which leads the player down to the record.
PipwickEntryState GetPipwickEntryState(s32 entry) {
    if (!ValidEntry(entry)) return PIPWICK_ENTRY_STATE_HIDDEN;
    const PipwickEntry& e = PipwickEntryOf(u32(entry));
    if (e.flags) return ListState(e);
    s32 complete = 0, hidden = 0;
    for (s32 i = 0; i < e.count; i++) {
        // Children sit below their parent, so the walk always ends.
        const s32 child = e.children[i];
        // A child whose index is not above its parent's is counted as hidden instead of being
        // followed, so a loop in the table cannot recurse without end.
        const PipwickEntryState s = child > entry ? GetPipwickEntryState(child) : PIPWICK_ENTRY_STATE_HIDDEN;
        if (s == PIPWICK_ENTRY_STATE_NEW) return s;
        complete += s == PIPWICK_ENTRY_STATE_COMPLETE;
        hidden += s == PIPWICK_ENTRY_STATE_HIDDEN;
    }
    // An incomplete child adds to neither count, which makes the parent incomplete too. An entry
    // without children has 0 == 0 here and counts as complete.
    if (complete == e.count) return PIPWICK_ENTRY_STATE_COMPLETE;
    return hidden == e.count ? PIPWICK_ENTRY_STATE_HIDDEN : PIPWICK_ENTRY_STATE_INCOMPLETE;
}

// ---- Rows ----

u16 GetPipwickTextLength(const u8* text) { return GetTextLength(text); }

const u8* GetPipwickHiddenText(const u8* name) {
    const s32 len = GetPipwickTextLength(name);
    // The marks match the name's length up to the table's last entry: a name of 5 characters gives
    // n = 4 and five marks. Names of 0 or 1 characters give a single mark.
    const s32 n = len < 2 ? 0 : len - 1 < PIPWICK_HIDDEN_TEXTS - 1 ? len - 1 : PIPWICK_HIDDEN_TEXTS - 1;
    return reinterpret_cast<const u8*>(gPipwickHiddenTexts[n]);
}

// A row's slots hold at most 47 characters; longer texts are cut.
static void LoadRowText(s32 row, const u8* text) {
    PipwickWork* w = sPipwickWork;
    // The buffer starts as zeros and at least the last byte stays zero, so a cut text still ends
    // properly. A text that CheckText rejects leaves the row empty.
    u8 buf[PIPWICK_LINE_SLOTS] = {};
    if ((text = CheckText(text))) {
        u32 len = 0;
        while (len < PIPWICK_LINE_SLOTS - 1 && text[len]) len++;
        memcpy(buf, text, len);
    }
    w->textSlotCounts[row] = LoadTextSlots(buf, w->lines[row]);
}

void PipwickLoadHiddenRow(s32 row, const u8* itemText) { LoadRowText(row, GetPipwickHiddenText(itemText)); }

// The counts are cleared along with the slots, so a second call does not free them again. Rows go
// back to incomplete, the state that draws no mark and still lets A open a row.
void PipwickFreeRows() {
    PipwickWork* w = sPipwickWork;
    if (!w) return;
    for (u32 i = 0; i < PIPWICK_LINES; i++) {
        FreeTextSlots(w->lines[i], w->textSlotCounts[i]);
        w->textSlotCounts[i] = 0;
        w->rowStates[i] = PIPWICK_ENTRY_STATE_INCOMPLETE;
    }
}

void PipwickLoadRows(s16 visibleRows, s16 itemCount, const GbaPtr<const u8>* itemTexts, const u16* itemFlags,
                     const u16* itemChildren) {
    PipwickWork* w = sPipwickWork;
    if (!w) return;
    PipwickFreeRows();
    s32 n = visibleRows < itemCount ? visibleRows : itemCount;
    if (n > PIPWICK_LINES) n = PIPWICK_LINES;
    // The window on the list follows from the cursor: with item 5 selected on row 3, the rows show
    // items 2 to 5. Callers must therefore set cursor and cursorRow before loading rows.
    const s32 first = w->cursor - w->cursorRow;
    for (s32 row = 0; row < n; row++) {
        const s32 item = first + row;
        if (item < 0 || item >= itemCount) continue;
        const u8* text = itemTexts[item];
        if (itemFlags) {
            const u16 flag = itemFlags[item];
            // A locked record shows question marks but its row state stays incomplete, so
            // ListUpdate tests the flag itself for such lists. Rows with children do get the
            // hidden state and are tested by it.
            if (!IsPipwickFlagSet(flag)) {
                PipwickLoadHiddenRow(row, text);
                continue;
            }
            if (IsPipwickFlagNew(flag)) w->rowStates[row] = PIPWICK_ENTRY_STATE_NEW;
        } else if (itemChildren) {
            w->rowStates[row] = GetPipwickEntryState(itemChildren[item]);
            if (w->rowStates[row] == PIPWICK_ENTRY_STATE_HIDDEN) {
                PipwickLoadHiddenRow(row, text);
                continue;
            }
        }
        LoadRowText(row, text);
    }
}

// Uses the texts and tables remembered by PipwickOpenList, so scrolling needs no new lookup of
// names.
void PipwickReloadRows() {
    PipwickWork* w = sPipwickWork;
    PipwickLoadRows(w->visibleRows, w->itemCount, w->resolvedTexts, w->itemFlags, w->itemChildren);
}

void PipwickReloadPlainRows() {
    PipwickWork* w = sPipwickWork;
    PipwickLoadRows(w->visibleRows, w->itemCount, w->resolvedTexts, nullptr, nullptr);
}

// A remembered cursor that no longer fits its list starts at the top.
static void ClampCursor(PipwickWork* w) {
    const s32 rows = w->visibleRows < w->itemCount ? w->visibleRows : w->itemCount;
    // The last test catches a row beyond the item: cursor 1 on row 2 would make the list start at
    // item -1. In an empty list any cursor fails and becomes 0.
    if (w->cursor < 0 || w->cursor >= w->itemCount || w->cursorRow < 0 || w->cursorRow >= rows ||
        w->cursorRow > w->cursor)
        w->cursor = w->cursorRow = 0;
}

// Counts are cut to the sizes of the work record's arrays, which the row and text loops index
// without further checks.
static void SetListGeometry(PipwickWork* w, s16 visibleRows, s16 itemCount, s16 listX, s16 listY, s16 rowHeight) {
    w->visibleRows = visibleRows < PIPWICK_LINES ? visibleRows : PIPWICK_LINES;
    w->itemCount = itemCount < PIPWICK_MAX_ITEMS ? itemCount : PIPWICK_MAX_ITEMS;
    if (w->itemCount < 0) w->itemCount = 0;
    w->listX = listX;
    w->listY = listY;
    w->rowHeight = rowHeight;
}

// Names are looked up once in the current language. The flag and child tables are kept as
// pointers, so they must outlive the list. The cursor is checked before the hand is placed and the
// rows are loaded, as both depend on it.
void PipwickOpenList(s16 visibleRows, s16 itemCount, const LocalizedText* const* names, const u16* itemFlags,
                     const u16* itemChildren, s16 listX, s16 listY, s16 rowHeight) {
    PipwickWork* w = sPipwickWork;
    SetListGeometry(w, visibleRows, itemCount, listX, listY, rowHeight);
    for (s32 i = 0; i < w->itemCount; i++) w->resolvedTexts[i] = GetLocalizedString(names[i]);
    w->itemFlags = itemFlags;
    w->itemChildren = itemChildren;
    ClampCursor(w);
    PipwickInitCursor(listX, listY, rowHeight);
    PipwickReloadRows();
}

void PipwickOpenPlainList(s16 visibleRows, s16 itemCount, const char* const* itemTexts, s16 listX, s16 listY,
                          s16 rowHeight) {
    PipwickWork* w = sPipwickWork;
    // Without texts the list is opened with no items. The cursor starts at the top and the hand's
    // position is left alone.
    SetListGeometry(w, visibleRows, itemTexts ? itemCount : 0, listX, listY, rowHeight);
    for (s32 i = 0; i < w->itemCount; i++) w->resolvedTexts[i] = reinterpret_cast<const u8*>(itemTexts[i]);
    w->itemFlags = nullptr;
    w->itemChildren = nullptr;
    w->cursor = w->cursorRow = 0;
    PipwickReloadPlainRows();
}

// ---- Cursor and list input ----

static s32 CursorTargetY(s16 y, s16 rowHeight) { return FIXED(y - 4 + rowHeight * sPipwickWork->cursorRow); }

// Puts the hand straight on its row, for a newly opened list; PipwickUpdateCursor moves it there
// gradually after that.
void PipwickInitCursor(s16 x, s16 y, s16 rowHeight) {
    PipwickWork* w = sPipwickWork;
    w->cursorX = FIXED(x - 24);
    w->cursorY = CursorTargetY(y, rowHeight);
}

void PipwickUpdateCursor(s16 x, s16 y, s16 rowHeight) {
    PipwickWork* w = sPipwickWork;
    w->cursorX = FIXED(x - 24);
    ApproachValueHalf(&w->cursorY, CursorTargetY(y, rowHeight));
}

static void StartPortraitAnim(PipwickWork* w, u16 id) { MenuAnimChange(&w->anim, id, PORTRAIT_FRAMES); }

static void SetFlag(PipwickWork* w, u16 flag, bool on) { w->flags = on ? u16(w->flags | flag) : u16(w->flags & ~flag); }

// The state is set first so that PipwickUpdateLeave can tell the two ways out apart when the fade
// has gone far enough.
void PipwickStartLeave(PipwickState state) {
    PipwickSetState(state);
    FadeStartOut(0, LEAVE_FADE_FRAMES);
    FadeLock();
}

// Handles what the lists share: typing the prompt, moving the cursor and leaving with Start. True
// tells the caller to do nothing more in this frame, either because a fade is running or because
// the journal is closing.
bool PipwickHandleListInput() {
    PipwickWork* w = sPipwickWork;
    if (FadeIsActive()) return true;
    // One more character of the prompt every 5 frames. The caller advances stateTimer at its end,
    // so typing stands still during a fade. The portrait runs animation 1 while text is still
    // appearing and 0 after that.
    if (w->stateTimer % TYPE_FRAMES == 0 && w->shownChars < w->charCount) w->shownChars++;
    StartPortraitAnim(w, w->shownChars < w->charCount ? 1 : 0);
    // Up is possible when the first shown item is not item 0. Down compares what lies below the
    // cursor: with 6 items in 4 rows, item 3 on row 3 gives 1 < 3 and shows the arrow, item 5 on
    // row 3 gives 1 < 1 and hides it.
    SetFlag(w, PIPWICK_FLAG_SCROLL_UP, w->cursorRow < w->cursor);
    SetFlag(w, PIPWICK_FLAG_SCROLL_DOWN, w->visibleRows - w->cursorRow < w->itemCount - w->cursor);
    const u16 repeat = GetKeysRepeat();
    if (repeat & DPAD_UP) {
        if (w->cursor > 0) {
            w->cursor--;
            PipwickSong(SONG_MOVE);
            // On the top row the list scrolls and its rows are reloaded around the new cursor;
            // elsewhere the hand moves and the rows stay. Moving down works the same way at the
            // bottom row.
            if (w->cursorRow == 0)
                PipwickReloadRows();
            else
                w->cursorRow--;
        }
    } else if (repeat & DPAD_DOWN) {
        if (w->cursor < w->itemCount - 1) {
            w->cursor++;
            PipwickSong(SONG_MOVE);
            if (w->cursorRow < w->visibleRows - 1)
                w->cursorRow++;
            else
                PipwickReloadRows();
        }
    }
    PipwickUpdateCursor(w->listX, w->listY, w->rowHeight);
    if (GetKeysPressed() & START_BUTTON) {
        PipwickSong(SONG_CLOSE);
        PipwickStartLeave(PIPWICK_STATE_EXIT_TO_MAP);
        return true;
    }
    return false;
}

// ---- Opening a node ----

static void LayoutPrompt(PipwickWork* w) {
    w->charCount = LayoutMsgGlyphs(FIXED(72), FIXED(124), GetLocalizedString(&gPipwickChooseEntryTextByLanguage));
    w->shownChars = 0;
}

void PipwickLoadMap(s32 bg, u32 addr) {
    // Both the first and the last byte must lie in ROM; otherwise the background keeps its present
    // map.
    if (const void* map = MenuRom(addr); map && MenuRom(addr + MAP_BYTES - 1)) LoadBgMap(bg, map, MAP_BYTES);
}

// Turns w->entry into a shown list: map, colours, arrow positions, then the rows with the cursor
// last used in that entry. The caller chooses the entry and sets the open-list state beforehand.
static void OpenEntry(PipwickWork* w) {
    if (!ValidEntry(w->entry)) {
        PortLog("pipwick: entry %d is not in the tree; the root is opened", int(w->entry));
        w->entry = Root();
    }
    const PipwickEntry& e = PipwickEntryOf(u32(w->entry));
    LayoutPrompt(w);
    DisableBg(3);
    DisableBg(0);
    // Restored before the list is opened, because PipwickOpenList checks the cursor against the
    // new list's size.
    w->cursor = s16(w->pairs[w->entry].cursor);
    w->cursorRow = s16(w->pairs[w->entry].cursorRow);
    const bool root = e.parent < 0;
    if (root) {
        PipwickLoadMap(1, IsDorran() ? AssetAddr(ASSET_PIPWICK_DORRAN_ROOT_MAP) : e.map);
        // palette3 borrows one of two palettes that the record owns under other names, so
        // switching it releases nothing.
        w->palette3 = w->rootListPalette;
        w->x = w->x2 = 184;
        w->y = 54;
        w->y2 = 124;
    } else {
        PipwickLoadMap(1, e.map);
        w->palette3 = w->listPalette;
        w->x = w->x2 = 168;
        w->y = 48;
        w->y2 = 118;
    }
    SetFlag(w, PIPWICK_FLAG_SHOW_CURSOR, true);
    SetFlag(w, PIPWICK_FLAG_SHOW_TITLE | PIPWICK_FLAG_SCROLL_UP | PIPWICK_FLAG_SCROLL_DOWN, false);
    if (root)
        PipwickOpenList(ROOT_ROWS, e.count, e.names, e.flags, e.children, ROOT_X, ROOT_Y, ROOT_ROW_HEIGHT);
    else
        PipwickOpenList(LIST_ROWS, e.count, e.names, e.flags, e.children, LIST_X, LIST_Y, LIST_ROW_HEIGHT);
    MenuTrace("pipwick open entry %d cursor %d row %d state %u", int(w->entry), w->cursor, w->cursorRow,
              unsigned(GetPipwickEntryState(w->entry)));
    PipwickSetState(PIPWICK_STATE_LIST);
}

// The new page fades in over 5 frames, and PipwickHandleListInput ignores keys while the fade is
// active, so one press cannot act on two pages.
void PipwickFadeToNext() {
    FadeStartIn(0, LIST_FADE_FRAMES);
    FadeLock();
}

static void ListUpdate(PipwickWork* w) {
    if (PipwickHandleListInput()) return;
    // Remembered for each entry, so going down into a child and back up lands on the same row.
    w->pairs[w->entry] = {u16(w->cursor), u16(w->cursorRow)};
    const PipwickEntry& e = PipwickEntryOf(u32(w->entry));
    const u16 pressed = GetKeysPressed();
    if (pressed & B_BUTTON) {
        PipwickSong(SONG_CLOSE);
        // B climbs one level. At the root there is no parent, so the cover map and title come back
        // and the closing slides begin.
        if (e.parent >= 0) {
            w->entry = e.parent;
            PipwickSetState(PIPWICK_STATE_OPEN_LIST);
            PipwickFadeToNext();
        } else {
            PipwickSetState(PIPWICK_STATE_TITLE_OUT);
            SetFlag(w, PIPWICK_FLAG_SHOW_TITLE, true);
            SetFlag(w, PIPWICK_FLAG_SHOW_CURSOR, false);
            PipwickLoadMap(1, AssetAddr(ASSET_PIPWICK_COVER_MAP));
        }
        return;
    }
    // The bound keeps A from reading the tables of an empty list.
    if ((pressed & A_BUTTON) && w->cursor < w->itemCount) {
        // The flags are indexed by item, the row states by visible row; after scrolling these two
        // numbers differ.
        const bool allowed = e.flags ? IsPipwickFlagSet(e.flags[w->cursor]) != 0
                                     : w->rowStates[w->cursorRow] != PIPWICK_ENTRY_STATE_HIDDEN;
        if (allowed) {
            PipwickSong(SONG_OPEN);
            PipwickFadeToNext();
            // A list with flags holds records, so the page gets the index and tables it needs and
            // the mode's update changes to PipwickDetailUpdate. A list with children opens the
            // child as another list.
            if (e.flags) {
                w->detailIndex = w->cursor;
                w->detailFlags = e.flags;
                w->detailFlagCount = w->itemCount;
                w->detailTable = e.detail;
                PipwickSetState(PIPWICK_STATE_OPEN_DETAIL);
                SetModeUpdate(PipwickDetailUpdate);
            } else {
                w->entry = e.children[w->cursor];
                PipwickSetState(PIPWICK_STATE_OPEN_LIST);
            }
            return;
        }
    }
    // Reached when no key led away from the list; each such frame moves the prompt's typing on.
    w->stateTimer++;
}

// ---- Slides and leaving ----

// A slide's step counter starts at 16 and the state changes after the step
// taken at 1.
static bool SlideDone(PipwickWork* w) { return w->steps-- <= 1; }

// Opening runs bars, title, list; closing runs the same slides backwards, title then bars, and
// ends in the fade to the menu. Both bands use one step count and so arrive together.
static void UpdateSlides(PipwickWork* w) {
    switch (w->state) {
        case PIPWICK_STATE_BARS_IN:
            ApproachValue(&w->topY, 0, w->steps);
            ApproachValue(&w->bottomY, BOTTOM_BAND_SHOWN, w->steps);
            if (SlideDone(w)) PipwickSetState(PIPWICK_STATE_TITLE_IN);
            break;
        case PIPWICK_STATE_TITLE_IN:
            ApproachValue(&w->titleX, 0, w->steps);
            if (SlideDone(w)) PipwickSetState(PIPWICK_STATE_OPEN_LIST);
            break;
        case PIPWICK_STATE_TITLE_OUT:
            ApproachValue(&w->titleX, TITLE_HIDDEN_X, w->steps);
            if (SlideDone(w)) PipwickSetState(PIPWICK_STATE_BARS_OUT);
            break;
        case PIPWICK_STATE_BARS_OUT:
            ApproachValue(&w->topY, TOP_BAND_HIDDEN, w->steps);
            ApproachValue(&w->bottomY, BOTTOM_BAND_HIDDEN, w->steps);
            if (SlideDone(w)) PipwickStartLeave(PIPWICK_STATE_EXIT_TO_MENU);
            break;
        default: break;
    }
}

void PipwickUpdateLeave() {
    PipwickWork* w = sPipwickWork;
    // The return is requested once, after the screen has darkened enough. Closing with B from the
    // root passes 1 to ReturnToMap, Start passes 0.
    if (sPipwickReturned || FadeGetAmount() <= LEAVE_FADE_AMOUNT) return;
    sPipwickReturned = 1;
    const s32 toMenu = w->state == PIPWICK_STATE_EXIT_TO_MENU ? 1 : 0;
    MenuTrace("pipwick ReturnToMap %d", int(toMenu));
    ReturnToMap(toMenu);
}

// ---- Drawing ----

static void DrawSheet(s16 x, s16 y, u32 frame, u16 flags, u16 priority) {
    PipwickWork* w = sPipwickWork;
    if (const u16* f = PipwickFrame(frame); f && w->tiles2)
        DrawSpriteSharedTiles(x, y, f, w->tiles2, w->palette2, nullptr, flags, priority);
}

// The hand cursor plays its animation; without one it is the sheet's still frame.
static void DrawCursor(PipwickWork* w) {
    const s16 x = s16(w->cursorX >> 8), y = s16(w->cursorY >> 8);
    if (!w->anim2.frames) return DrawSheet(x, y, PIPWICK_FRAME_CURSOR, 0, 8);
    if (const u16* f = MenuAnimStep(&w->anim2, nullptr); f && w->tiles2)
        DrawSpriteSharedTiles(x, y, f, w->tiles2, w->palette2, nullptr, 0, 8);
}

void PipwickDrawRows() {
    PipwickWork* w = sPipwickWork;
    // A slot count of 0 marks an empty row, which is how rows past the end of a short list are
    // left out.
    for (s32 i = 0; i < PIPWICK_LINES; i++)
        if (w->textSlotCounts[i])
            DrawTextSlots(w->listX, s16(w->listY + w->rowHeight * i), w->lines[i], w->palette3, 20,
                          w->textSlotCounts[i]);
}

void PipwickDrawScrollArrows(s16 upOffset) {
    PipwickWork* w = sPipwickWork;
    // Takes the values 0 to 3, one step every 8 frames. It is subtracted for the upper arrow and
    // added for the lower one, so both drift outwards and then jump back, every 32 frames.
    const s16 b = s16((w->frame >> 3) & 3);
    if (w->flags & PIPWICK_FLAG_SCROLL_UP) DrawSheet(w->x, s16(w->y + upOffset - b), PIPWICK_FRAME_SCROLL_ARROW, 0, 10);
    if (w->flags & PIPWICK_FLAG_SCROLL_DOWN) DrawSheet(w->x2, s16(w->y2 + b), PIPWICK_FRAME_SCROLL_ARROW + 1, 0, 10);
}

static void DrawTitle(PipwickWork* w) {
    const u32 lang = MenuLanguage();
    const u32 title = (IsDorran() ? PIPWICK_FRAME_TITLE_DORRAN : PIPWICK_FRAME_TITLE_KELDAN) + lang;
    if (const u16* f = PipwickFrame(title); f && w->tiles)
        DrawSpriteSharedTiles(s16(w->titleX >> 8), 0, f, w->tiles, w->palette, nullptr, 0, 5);
    DrawSheet(88, 152, PIPWICK_FRAME_BINDER_RING, 0, 6);
    // The title has a frame for each language, but the bands have two: one for language 0 and one
    // shared by the others.
    const u32 band = lang == 0 ? 0 : 1;
    DrawSheet(128, s16(w->topY >> 8), PIPWICK_FRAME_BAND_TOP + band, 0, 7);
    DrawSheet(128, s16(w->bottomY >> 8), PIPWICK_FRAME_BAND_BOTTOM + band, 0, 7);
}

// Complete and new rows get a mark, the latter in the player's language. Hidden and incomplete
// rows get none, nor do unused rows, since PipwickFreeRows sets those to incomplete.
static void DrawRowMarks(PipwickWork* w) {
    for (s32 i = 0; i < PIPWICK_LINES; i++) {
        const s16 y = s16(w->listY + w->rowHeight * i - 2);
        if (w->rowStates[i] == PIPWICK_ENTRY_STATE_COMPLETE)
            DrawSheet(217, y, PIPWICK_FRAME_ROW_COMPLETE, 4, u16(-2));
        else if (w->rowStates[i] == PIPWICK_ENTRY_STATE_NEW)
            DrawSheet(217, y, PIPWICK_FRAME_ROW_NEW + MenuLanguage(), 4, u16(-2));
    }
}

static void DrawList(PipwickWork* w) {
    // The pulse repeats every 128 frames. The two weights add up to 16 whatever the sine gives, so
    // one side gains what the other loses.
    const s16 a = s16(abs(gSineTable[2 * (w->frame % 128)]) * 15 / 256);
    // Sprites are the upper blend target and BG 0 to 3 the lower, with no general effect chosen;
    // on this hardware that blends just the sprites drawn as semi-transparent.
    gBldCnt = 0x0F10;
    SetBlendAlpha(u16(16 - a), u16(a));
    if (w->flags & PIPWICK_FLAG_SHOW_MESSAGE) {
        EnableBg(2);
        DrawMsgGlyphs(w->shownChars);
        if (const u16* gfx = MenuAnimStep(&w->anim, nullptr); gfx && w->tiles3)
            DrawSprite(35, 118, gfx, w->tiles3, w->palette4, nullptr, 0, 30);
    } else {
        DisableBg(2);
    }
    PipwickDrawRows();
    if (w->flags & PIPWICK_FLAG_SHOW_TITLE) DrawTitle(w);
    // Arrows, marks and hand belong to a list that takes input. The row texts above are drawn in
    // the other states too, so they stay visible during slides and fades.
    if (w->state == PIPWICK_STATE_LIST) {
        PipwickDrawScrollArrows(0);
        DrawRowMarks(w);
        if ((w->flags & PIPWICK_FLAG_SHOW_CURSOR) && !FadeIsActive()) DrawCursor(w);
    }
    UpdatePlayTime();
    // Drives both the arrows' movement and the blend pulse.
    w->frame++;
}

// ---- Mode ----

static ObjTiles* LoadTiles(AssetId id, u32 size) {
    const void* src = MenuAsset(id);
    // Checks the last byte as well as the start, so an asset that runs past the ROM is not loaded
    // and the pointer stays null.
    return src && MenuRom(AssetAddr(id) + size - 1) ? LoadObjTiles(src, size) : nullptr;
}

static ObjPalette* LoadPaletteAsset(AssetId id) {
    const void* src = MenuAsset(id);
    return src ? LoadObjPalette(src, 32) : nullptr;
}

static void SetupBackgrounds() {
    SetBgMode0();
    static constexpr u8 kScreens[4] = {29, 30, 31, 28};
    static constexpr u16 kPriorities[4] = {0, 1, 0, 0};
    for (s32 bg = 0; bg < 4; bg++) {
        SetupBg(bg, 0, kScreens[bg], bg == 3 ? 13 : 0);
        SetBgPriority(bg, kPriorities[bg]);
    }
    if (MenuRom(AssetAddr(ASSET_PIPWICK_BG_TILES) + BG_TILE_BYTES - 1))
        LoadBgTiles(1, MenuAsset(ASSET_PIPWICK_BG_TILES), BG_TILE_BYTES);
    if (const u32 lang = MenuLanguage(); lang != 0) {
        // Language 0 uses the common tiles, so the sets start with language 1: language 2 is found
        // 4096 bytes into the asset.
        const u32 src = AssetAddr(ASSET_PIPWICK_BG_LANGUAGE_TILES) + BG_LANGUAGE_TILE_BYTES * (lang - 1);
        if (MenuRom(src) && MenuRom(src + BG_LANGUAGE_TILE_BYTES - 1))
            RequestDma3Copy(MenuRom(src), GetBgCharBase(1) + BG_LANGUAGE_TILE_OFFSET, BG_LANGUAGE_TILE_BYTES);
    }
    if (const void* pal = MenuAsset(ASSET_PIPWICK_BG_PALETTE)) LoadPalette(pal, GbaPtrFrom(BG_PLTT), BG_PALETTE_BYTES);
    PipwickLoadMap(1, AssetAddr(ASSET_PIPWICK_COVER_MAP));
    PipwickLoadMap(2, AssetAddr(ASSET_PIPWICK_MESSAGE_MAP));
    DisableBg(0);
    DisableBg(3);
}

static void LoadSprites(PipwickWork* w) {
    if (MenuLanguage() == 0)
        w->tiles = LoadTiles(ASSET_PIPWICK_TITLE_TILES, TITLE_TILE_BYTES);
    else
        w->tiles = LoadTiles(ASSET_PIPWICK_TITLE_LOCALIZED_TILES, TITLE_LOCALIZED_TILE_BYTES);
    w->palette = LoadPaletteAsset(ASSET_PIPWICK_TITLE_PALETTE);
    // Sprite palettes come after the 16 background ones in the fade's numbering. The title's
    // colours are kept out of fades until mode_pipwick_2 undoes this.
    if (ObjPalette* p = w->palette) FadeSetPaletteExcluded(16 + p->index, 1);
    w->tiles2 = LoadTiles(ASSET_PIPWICK_SPRITE_TILES, SHEET_BYTES);
    w->palette2 = LoadPaletteAsset(ASSET_PIPWICK_SPRITE_PALETTE);
    w->rootListPalette = LoadPaletteAsset(ASSET_PIPWICK_ROOT_LIST_PALETTE);
    w->listPalette = LoadPaletteAsset(ASSET_PIPWICK_LIST_PALETTE);
    w->palette3 = w->rootListPalette;
    w->tiles3 = LoadTiles(IsDorran() ? ASSET_PIPWICK_DORRAN_PORTRAIT_TILES : ASSET_PIPWICK_KELDAN_PORTRAIT_TILES,
                          PORTRAIT_TILE_BYTES);
    w->palette4 = LoadPaletteAsset(ASSET_PIPWICK_PORTRAIT_PALETTE);
    const u32 frames = AssetAddr(ASSET_PIPWICK_PORTRAIT_FRAMES);
    // The animations begin right after the 16 frame addresses of 4 bytes each, 64 bytes into the
    // asset.
    MenuAnimStartAt(&w->anim, frames + 4 * PORTRAIT_FRAMES, 0, frames, PORTRAIT_FRAMES);
    MenuAnimStart(&w->anim2, ASSET_PIPWICK_CURSOR_ANIMS, PIPWICK_CURSOR_ANIM, ASSET_PIPWICK_CURSOR_FRAMES,
                  MENU_ANIM_NAMED_FRAMES);
}


// Also called when the mode ends, whichever page was open; pointers that were not loaded still
// hold the zeros written by mode_pipwick_0.
void PipwickReleaseDetailPictures(PipwickWork* w) {
    ReleaseObjGfx(&w->tiles7, nullptr);
    ReleaseObjGfx(nullptr, &w->palette8);
    ReleaseObjGfx(&w->tiles8, nullptr);
    ReleaseObjGfx(nullptr, &w->palette9);
}

static void mode_pipwick_0(s32 arg) {
    sPipwickFailed = sPipwickReturned = 0;
    PipwickWork* w = static_cast<PipwickWork*>(EwramAlloc(sizeof(PipwickWork)));
    sPipwickWork = w;
    if (!w) {
        PortLog("pipwick: out of memory for the journal; back to the field");
        // Lets mode_pipwick_1 go back to the map on its first update, since nothing else can run
        // without the record.
        sPipwickFailed = 1;
        return;
    }
    // The zeros matter: the first PipwickOpenList frees the rows before loading them, and zero
    // counts tell it that there is nothing to free. They also start each entry's remembered cursor
    // at the top.
    memset(w, 0, sizeof *w);
    SetupBackgrounds();
    LoadSprites(w);
    w->titleX = TITLE_HIDDEN_X;
    w->topY = TOP_BAND_HIDDEN;
    w->bottomY = BOTTOM_BAND_HIDDEN;
    PipwickSetState(PIPWICK_STATE_BARS_IN);
    FadeStartIn(0, STEPS);
    InitMsgGlyphSprites(TEXT_PALETTE_BROWN);
    LayoutPrompt(w);
    w->entry = Root();
    const PipwickEntry& root = PipwickEntryOf(u32(w->entry));
    w->palette3 = w->rootListPalette;
    w->x = w->x2 = 184;
    w->y = 54;
    w->y2 = 124;
    // Opened already now so that the root's rows are drawn during the slides. OpenEntry opens the
    // same list again when the slides are over, and keys are handled from then on.
    PipwickOpenList(ROOT_ROWS, root.count, root.names, nullptr, root.children, ROOT_X, ROOT_Y, ROOT_ROW_HEIGHT);
    // The prompt and portrait belong to the Keldan story; without the flag DrawList turns BG 2
    // off.
    w->flags = PIPWICK_FLAG_SHOW_TITLE | (IsDorran() ? 0 : PIPWICK_FLAG_SHOW_MESSAGE);
    MenuTrace("pipwick open arg %d root %d", int(arg), int(w->entry));
}

void mode_pipwick_1() {
    PipwickWork* w = sPipwickWork;
    if (!w) {
        if (sPipwickFailed && !sPipwickReturned) {
            sPipwickReturned = 1;
            ReturnToMap(0);
        }
        return;
    }
    switch (w->state) {
        case PIPWICK_STATE_OPEN_LIST:
            // OpenEntry leaves the list state set, so the list is updated and drawn in the same
            // frame and no frame passes without it.
            OpenEntry(w);
            ListUpdate(w);
            break;
        case PIPWICK_STATE_LIST: ListUpdate(w); break;
        case PIPWICK_STATE_EXIT_TO_MENU:
        case PIPWICK_STATE_EXIT_TO_MAP: PipwickUpdateLeave(); break;
        default: UpdateSlides(w); break;
    }
    DrawList(w);
}

static void mode_pipwick_2() {
    PipwickWork* w = sPipwickWork;
    if (!w) return;
    FreeMsgGlyphSprites();
    // Needs the palette's index, so it comes before the palette is released.
    if (ObjPalette* p = w->palette) FadeSetPaletteExcluded(16 + p->index, 0);
    ReleaseObjGfx(&w->tiles, nullptr);
    ReleaseObjGfx(nullptr, &w->palette);
    ReleaseObjGfx(&w->tiles2, nullptr);
    ReleaseObjGfx(nullptr, &w->palette2);
    ReleaseObjGfx(nullptr, &w->rootListPalette);
    ReleaseObjGfx(nullptr, &w->listPalette);
    ReleaseObjGfx(&w->tiles3, nullptr);
    ReleaseObjGfx(nullptr, &w->palette4);
    PipwickReleaseDetailPictures(w);
    // The rows' slots are listed in the record and found through sPipwickWork, so they are freed
    // before the record goes and the pointer is cleared. palette3 is not released, as it points to
    // one of the two list palettes above.
    PipwickFreeRows();
    EwramFree(w);
    sPipwickWork = nullptr;
}

const Mode gModePipwick = {"mode_pipwick", mode_pipwick_0, mode_pipwick_1, mode_pipwick_2};
