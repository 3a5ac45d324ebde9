// The link set-up screen. Rows 0-4 are player 1, 6-10 player 2; Left and
// Right step the cursor row's value within its range. On entry it queues 22
// text lines, so the last two values first show when the cursor reaches them.
#include "card/deck.h"
#include "debug/debug_screen.h"
#include "gba/io_reg.h"
#include "key.h"
#include "mode_table.h"
#include "sio/sio_dbg_flg.h"

// Edits the battle values of both players through one table, sSioDbgRows, which gives each row its
// label, its variable, its range and its step. mode_sio_dbg_flg_0 draws the whole table, and
// mode_sio_dbg_flg_1 moves the cursor, changes the value under it and leads on to the link
// connection mode. Edits go straight into the gSioDbg variables, so there is no copy to confirm or
// discard.
#define SIO_DBG_LABEL_X 20
#define SIO_DBG_VALUE_X 120
#define SIO_DBG_CURSOR_X 8

static s8 sSioDbgCursor;

struct SioDbgRow {
    // Null in the gap row between the two players, as is value; code that walks the table must
    // test for it.
    const char* label;
    u16* value;
    u16 min, max, step;
};

static constexpr auto kTitle = FullWidth("BATTLE CONFIG");
static constexpr auto kLevel = FullWidth("LEVEL");
static constexpr auto kHp = FullWidth("HP");
static constexpr auto kCp = FullWidth("CP");
static constexpr auto kWin = FullWidth("WIN NUM");
static constexpr auto kLose = FullWidth("LOSE NUM");
static constexpr auto kCursor = FullWidth(">");
static constexpr auto kBlank = FullWidth(" ");

// clang-format off
static constexpr SioDbgRow sSioDbgRows[SIO_DBG_ROW_COUNT] = {
    {kLevel, &gSioDbgLevel1P, 1, 99, 1},       {kHp, &gSioDbgHp1P, 80, 560, 15},
    {kCp, &gSioDbgCp, 275, 975, 25},           {kWin, &gSioDbgWinCount1P, 1, 999, 1},
    {kLose, &gSioDbgLoseCount1P, 1, 999, 1},   {nullptr, nullptr, 0, 0, 0},
    {kLevel, &gSioDbgLevel2P, 1, 99, 1},       {kHp, &gSioDbgHp2P, 80, 560, 15},
    {kCp, &gSioDbgCp2P, 275, 975, 25},         {kWin, &gSioDbgWinCount2P, 1, 999, 1},
    {kLose, &gSioDbgLoseCount2P, 1, 999, 1},
};
// clang-format on

static u8 RowY(s32 row) { return u8(36 + 9 * row); }

// Reads through the pointer unchecked, so the gap row must not be passed.
static void PrintValue(s32 row) {
    DebugTextPrintNumber(SIO_DBG_VALUE_X, RowY(row), DEBUG_SCREEN_FONT, *sSioDbgRows[row].value);
}

static void mode_sio_dbg_flg_0(s32 arg) {
    DebugScreenLogStart(arg);
    sSioDbgCursor = 0;
    DebugScreenInit();
    DebugPrint(12, 18, kTitle);
    DebugPrint(SIO_DBG_CURSOR_X, RowY(0), kCursor);
    for (s32 row = 0; row < SIO_DBG_ROW_COUNT; row++)
        if (sSioDbgRows[row].label) DebugPrint(SIO_DBG_LABEL_X, RowY(row), sSioDbgRows[row].label);
    for (s32 row = 0; row < SIO_DBG_ROW_COUNT; row++)
        if (sSioDbgRows[row].value) PrintValue(row);
    DebugScreenFlush();
}

static void mode_sio_dbg_flg_1() {
    u16 rep = GetKeysRepeat();
    u16 trg = GetKeysPressed();
    if (rep & (DPAD_UP | DPAD_DOWN)) {
        s32 step = rep & DPAD_UP ? -1 : 1;
        s32 cursor = DebugWrap(sSioDbgCursor, step, 0, SIO_DBG_ROW_COUNT - 1);
        // Steps over the gap in the direction of travel: down from row 4 goes to 6, up from 6 to
        // 4. Since the gap is not at either end, this stays inside the table.
        if (cursor == SIO_DBG_GAP_ROW) cursor += step;
        DebugPrint(SIO_DBG_CURSOR_X, RowY(sSioDbgCursor), kBlank);
        sSioDbgCursor = s8(cursor);
        DebugPrint(SIO_DBG_CURSOR_X, RowY(cursor), kCursor);
    }
    const SioDbgRow& row = sSioDbgRows[sSioDbgCursor];
    // Testing before the change keeps the value in range and the u16 from wrapping below 0. HP at
    // 80 would need 95 to go down, so it stays.
    if ((rep & DPAD_LEFT) && *row.value >= row.min + row.step)
        *row.value = u16(*row.value - row.step);
    else if ((rep & DPAD_RIGHT) && *row.value + row.step <= row.max)
        *row.value = u16(*row.value + row.step);
    PrintValue(sSioDbgCursor);
    // All three buttons go on with the current values. The debug flag and the decks are set before
    // the connection mode is requested.
    if (trg & (A_BUTTON | B_BUTTON | START_BUTTON)) {
        gSioDebugMode = 1;
        InitDebugDecks();
        ModeRequest(&gModeSioBtlConnect, 0);
    }
    DebugScreenFlush();
}

static void mode_sio_dbg_flg_2() { DebugTextDestroy(); }

const Mode gModeSioDbgFlg = {"mode_sio_dbg_flg", mode_sio_dbg_flg_0, mode_sio_dbg_flg_1, mode_sio_dbg_flg_2};
