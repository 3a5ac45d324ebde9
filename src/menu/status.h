#pragma once
// The status screen: the player's numbers, character, friend cards, deck name
// and the learned sleights in four tabs with a help window for the selected one.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "mode.h"
#include "sprite.h"
#include "taskpool.h"

#define STATUS_TAB_COUNT 4
#define STATUS_LIST_MAX 72
#define STATUS_VISIBLE_ROWS 8
#define STATUS_ITEM_NONE 72
#define STATUS_KELDAN_ITEMS 66       // items 0-65: the first story's sleights
#define STATUS_DORRAN_FIRST_ITEM 66  // items 66-69: the second story's
#define STATUS_DORRAN_ITEM_END 70
#define STATUS_HELP_INDEX_NONE 0xFFFF
#define STATUS_FRIEND_MAX 3
#define STATUS_DIGIT_STYLE 0x87102
#define STOCK_NAME_SPRITE_COUNT 85  // help indices 0-84

struct StatusEntry {
    s32 items[STATUS_LIST_MAX];
    u16 count;
};
static_assert(sizeof(StatusEntry) == 292);

struct StatusWork {
    TaskPool pool;
    u32 tab;
    s16 cursor;  // row 0-7, or ~tab on the tab header
    s16 scroll;
};
static_assert(sizeof(StatusWork) == 28);

struct StatusStocklistWork {
    StatusEntry entries[STATUS_TAB_COUNT];
    GbaPtr<ObjTiles> tiles2[STATUS_VISIBLE_ROWS];
    GbaPtr<ObjPalette> newPalette;
    GbaPtr<ObjTiles> newTiles;
    GbaPtr<const u16> newFrame;
    GbaPtr<u32> tab;
    u16 scroll;
    u16 timer;
    u8 blink;
};
static_assert(offsetof(StatusStocklistWork, tiles2) == 1168);
static_assert(sizeof(StatusStocklistWork) == 1224);

enum StatusBarState : s32 {
    STATUS_BAR_STATE_BARS_IN = 0,
    STATUS_BAR_STATE_TITLE_IN = 1,
    STATUS_BAR_STATE_IDLE = 2,
    STATUS_BAR_STATE_TITLE_OUT = 3,
    STATUS_BAR_STATE_BARS_OUT = 4,
    STATUS_BAR_STATE_EXIT = 5,
};

struct StatusBarWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    u16 steps;
    s32 y, targetY, y2, targetY2, x, targetX;  // 24.8
    u8 closing;
    u8 fadeStarted;
};
static_assert(sizeof(StatusBarWork) == 40);

struct StatusFriend {
    u16 flag;
    u16 cardId;
};

extern const TaskDesc gTaskDescStatus;
extern const TaskDesc gTaskDescStatusBar;
extern s32 gStatusBarState;

void SetStatusReturnToMenu(u8 flag);

// Number tiles: `value` clamped to 0 .. 10^digits - 1 (digits above 6 count
// as 6), most significant digit first; returns the address after them.
u8* CopyNumberTiles(u8* dst, s32 value, u32 digits);
void LoadStatusNumberTiles();
// The friend cards with the player (3 at most, 1 in the second story).
u32 LoadFriendCardSprites(ObjTiles** tiles, ObjPalette** palettes, const u16** gfx);

void StatusHandleInput(StatusWork* work);
void StatusStocklistLoadRows(u16 scroll);
void StatusStocklistScrollDown();
void StatusStocklistScrollUp();
ObjTiles* LoadStockNameTiles(u16 helpIndex);
void StatusBarStartClose(StatusBarWork* work);

u8 IsStatusMesWindowOpen();
s16 GetStatusSelectedIndex();
s16 GetStatusScroll();
u8 IsStatusBarIdle();
s32 GetStatusListItem(s32 index);
s32 GetStatusVisibleRowCount();
s32 GetStatusMaxScroll();
u8 StatusTabHasItems(u32 tab);
u32 GetStatusItemTab(s32 item);
u16 GetStatusItemStockIndex(s32 item);
void StatusEntryClear(StatusEntry* entry);
void StatusEntryAppend(StatusEntry* entry, s32 item);
s32 GetStatusScrollcursorY();
// The running screen's records (null while it is not running).
StatusWork* GetStatusWork();
StatusStocklistWork* GetStatusStocklistWork();
