#pragma once
// The journal: a tree of menus over lists of records unlocked by journal
// flags, and a detail page per record paged with L and R over the unlocked
// records of its list.
#include "anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "mode.h"
#include "msg/text.h"
#include "pipwick_data.h"
#include "sprite.h"

#define PIPWICK_LINES 8
#define PIPWICK_LINE_SLOTS 48
#define PIPWICK_MAX_ITEMS 100
#define PIPWICK_HIDDEN_TEXTS 13
#define PIPWICK_KELDAN_ROOT 0
#define PIPWICK_DORRAN_ROOT 14

enum PipwickState : s32 {
    PIPWICK_STATE_BARS_IN = 0,
    PIPWICK_STATE_TITLE_IN = 1,
    PIPWICK_STATE_TITLE_OUT = 2,
    PIPWICK_STATE_BARS_OUT = 3,
    PIPWICK_STATE_EXIT_TO_MENU = 4,
    PIPWICK_STATE_EXIT_TO_MAP = 5,
    PIPWICK_STATE_OPEN_LIST = 6,
    PIPWICK_STATE_LIST = 7,
    PIPWICK_STATE_OPEN_DETAIL = 8,
    PIPWICK_STATE_DETAIL = 9,
};

enum PipwickEntryState : u8 {
    PIPWICK_ENTRY_STATE_INCOMPLETE = 0,
    PIPWICK_ENTRY_STATE_NEW = 1,
    PIPWICK_ENTRY_STATE_COMPLETE = 2,
    PIPWICK_ENTRY_STATE_HIDDEN = 3,
};

enum PipwickDetailLayout : s32 {
    PIPWICK_DETAIL_LAYOUT_STORY = 0,
    PIPWICK_DETAIL_LAYOUT_CARD = 1,
    PIPWICK_DETAIL_LAYOUT_CHARACTER = 2,
};

enum PipwickFlag : u16 {
    PIPWICK_FLAG_SHOW_MESSAGE = 1,
    PIPWICK_FLAG_SHOW_TITLE = 2,
    PIPWICK_FLAG_SHOW_CURSOR = 4,
    PIPWICK_FLAG_SCROLL_UP = 8,
    PIPWICK_FLAG_SCROLL_DOWN = 16,
};

// Sprites of the journal's sheet and title, in the order of its frame table.
enum PipwickFrame : u32 {
    PIPWICK_FRAME_TITLE_KELDAN = 0,  // + language
    PIPWICK_FRAME_TITLE_DORRAN = 5,  // + language
    PIPWICK_FRAME_BAND_TOP = 10,     // English, then the other languages
    PIPWICK_FRAME_BAND_BOTTOM = 12,  // English, then the other languages
    PIPWICK_FRAME_BINDER_RING = 14,
    PIPWICK_FRAME_SCROLL_ARROW = 15,  // up, down, page left, page right
    PIPWICK_FRAME_ROW_COMPLETE = 19,
    PIPWICK_FRAME_ROW_NEW = 20,  // + language
    PIPWICK_FRAME_CURSOR = 25,
    PIPWICK_FRAME_COUNT = 26,
};

// A detail table number resolved: records, layout and count.
struct PipwickDetailTable {
    const PipwickDetail* records;
    PipwickDetailLayout layout;
    s16 count;
};

struct PipwickCursorPair {
    u16 cursor, cursorRow;
};

struct PipwickWork {
    PipwickState state;
    GbaPtr<ObjTiles> tiles;  // title
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;  // the sheet: ring, arrows, marks, cursor
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjPalette> palette3;  // list text: root or list palette
    GbaPtr<ObjPalette> rootListPalette, listPalette;
    GbaPtr<ObjTiles> tiles3;  // speaker portrait
    GbaPtr<ObjPalette> palette4;
    GbaPtr<ObjTiles> tiles7;  // detail main picture
    GbaPtr<ObjPalette> palette8;
    GbaPtr<ObjTiles> tiles8;  // detail second layer
    GbaPtr<ObjPalette> palette9;
    s16 stateTimer, steps;
    s32 titleX, topY, bottomY, cursorX, cursorY;  // 8.8
    TextSlot lines[PIPWICK_LINES][PIPWICK_LINE_SLOTS];
    u8 textSlotCounts[PIPWICK_LINES];
    u8 rowStates[PIPWICK_LINES];
    u8 shownChars, charCount;
    s16 cursor, cursorRow;
    s16 itemCount, visibleRows;
    AnimState anim;   // the portrait
    AnimState anim2;  // the hand cursor
    u16 flags;
    s16 listX, listY, rowHeight;
    GbaPtr<const u16> itemFlags, itemChildren;  // the current list's; null for menus or plain lists
    s16 moveDelay;
    s16 x, y, x2, y2;  // up and down scroll arrows
    GbaPtr<const PipwickDetail> detail;
    s16 detailCount, detailIndex, nextDetail, prevDetail;
    s16 unlockedCount, unlockedPosition;
    GbaPtr<const u16> detailFlags;  // the flags of the list the page was opened from
    s16 detailFlagCount;
    u8 nameChars;
    PipwickCursorPair pairs[PIPWICK_ENTRY_COUNT];
    s32 entry;
    PipwickDetailLayout detailLayout;
    s32 detailTable;
    u16 detailTimer;
    u16 frame;
    GbaPtr<const u8> resolvedTexts[PIPWICK_MAX_ITEMS];  // the current list's item texts
};

extern const Mode gModePipwick;
extern const char* const gPipwickHiddenTexts[PIPWICK_HIDDEN_TEXTS];

void mode_pipwick_1();
void PipwickDetailUpdate();

PipwickEntryState GetPipwickEntryState(s32 entry);
// An entry of the tree: the cartridge's maps and names when its tree was found.
const PipwickEntry& PipwickEntryOf(u32 entry);
extern const struct RomTableShape gPipwickEntryTableShape;
// The hidden text shown for a locked name: as many question marks as the
// name has characters, 1 to 13.
const u8* GetPipwickHiddenText(const u8* name);
PipwickDetailTable GetPipwickDetailTable(s32 table);
void PipwickLoadRows(s16 visibleRows, s16 itemCount, const GbaPtr<const u8>* itemTexts, const u16* itemFlags,
                     const u16* itemChildren);
void PipwickReloadRows();
void PipwickReloadPlainRows();
void PipwickLoadHiddenRow(s32 row, const u8* itemText);
void PipwickFreeRows();
void PipwickOpenList(s16 visibleRows, s16 itemCount, const LocalizedText* const* names, const u16* itemFlags,
                     const u16* itemChildren, s16 listX, s16 listY, s16 rowHeight);
void PipwickOpenPlainList(s16 visibleRows, s16 itemCount, const char* const* itemTexts, s16 listX, s16 listY,
                          s16 rowHeight);
bool PipwickHandleListInput();
void PipwickInitCursor(s16 x, s16 y, s16 rowHeight);
void PipwickUpdateCursor(s16 x, s16 y, s16 rowHeight);
u16 GetPipwickTextLength(const u8* text);
void SplitThreeDecimalDigits(s32 value, u8* out);

// Shared between the list and the detail page.
PipwickWork* GetPipwickWork();
void PipwickSetState(PipwickState state);
void PipwickSong(u16 song);
void PipwickDrawRows();
void PipwickDrawScrollArrows(s16 upOffset);
const u16* PipwickFrame(u32 frame);
void PipwickUpdateLeave();
void PipwickStartLeave(PipwickState state);
void PipwickFadeToNext();
void PipwickReleaseDetailPictures(PipwickWork* w);
// The detail page's main picture: the record's own, or, for the picture-book
// world's picture once its alternate is earned, the alternate with two banks.
struct PipwickPictureSource {
    u32 palette, paletteBytes, tiles;
};
PipwickPictureSource GetPipwickDetailPicture(const PipwickDetail& d);
void PipwickLoadMap(s32 bg, u32 addr);
