// The save-record tool: the state of both copies of the six save records,
// each forced into "none", "damaged" or "present" at once with Left and
// Right. Rows whose text did not fit into a frame's text lines are printed in
// the frames after.
#include "debug_screen.h"
#include "gba/io_reg.h"
#include "key.h"
#include "mode_table.h"
#include "save.h"

// Shows one row for each copy of each record and edits the states in place. Entering the mode
// reads every state once; after that the screen works from sBackupStatStates and does not check
// the save again. A key press changes the cursor or a state and sets the row's bit in
// sBackupStatPending, and PrintPendingRows draws the marked rows and clears their bits.
#define BACKUPSTAT_ROW_COUNT 12
#define BACKUPSTAT_RECORD_COUNT 6
#define BACKUPSTAT_STATE_COUNT 3
#define BACKUPSTAT_NAME_X 12
#define BACKUPSTAT_COPY_X 75
#define BACKUPSTAT_STATE_X 120
#define BACKUPSTAT_ROW_PITCH 9

struct BackupStatEntry {
    const char* name;
    u32 unused;
};

// The order has to match sBackupStatEntryTable, since row / 2 selects from both. The label SYSTEM
// therefore stands for the header record, and SUSPEND for the one read by SaveCheckSystemSlot.
enum BackupRecord { BACKUP_HEADER, BACKUP_LARGE_0, BACKUP_LARGE_1, BACKUP_SMALL_0, BACKUP_SMALL_1, BACKUP_SYSTEM };

// Static, so that the constexpr table below can hold the addresses of these texts.
static constexpr auto kSystem = FullWidth("SYSTEM");
static constexpr auto kKeldan1 = FullWidth("KELDAN 1");
static constexpr auto kKeldan2 = FullWidth("KELDAN 2");
static constexpr auto kDorran1 = FullWidth("DORRAN 1");
static constexpr auto kDorran2 = FullWidth("DORRAN 2");
static constexpr auto kSuspend = FullWidth("SUSPEND");
static constexpr auto kCopy1 = FullWidth("-1");
static constexpr auto kCopy2 = FullWidth("-2");
static constexpr auto kCursor = FullWidth(">");
static constexpr auto kBlank = FullWidth(" ");

static constexpr BackupStatEntry sBackupStatEntryTable[BACKUPSTAT_RECORD_COUNT] = {
    {kSystem, 0}, {kKeldan1, 0}, {kKeldan2, 0}, {kDorran1, 0}, {kDorran2, 0}, {kSuspend, 0},
};

// "none", "damaged", "present" in hiragana, padded to one width.
static constexpr const char* sBackupStatStateNames[BACKUPSTAT_STATE_COUNT] = {
    "\x82\xC8\x82\xB5\x81\x40",  // nashi
    "\x82\xB1\x82\xED\x82\xEA",  // koware
    "\x82\xA0\x82\xE8\x81\x40",  // ari
};

static s8 sBackupStatCursor;
static s8 sBackupStatCount;
static s16 sBackupStatStates[BACKUPSTAT_ROW_COUNT];
static u16 sBackupStatPending;

// Row r is copy r % 2 of record r / 2.
static u8 ReadState(s32 row) {
    // Row 7, for instance, is copy 1 of record 3, so it reads SaveCheckFileSmallSlot(0, 1) and is
    // labelled DORRAN 1 with -2.
    u8 copy = u8(row & 1);
    switch (row / 2) {
        case BACKUP_HEADER: return SaveCheckHeaderSlot(copy);
        case BACKUP_LARGE_0: return SaveCheckFileLargeSlot(0, copy);
        case BACKUP_LARGE_1: return SaveCheckFileLargeSlot(1, copy);
        case BACKUP_SMALL_0: return SaveCheckFileSmallSlot(0, copy);
        case BACKUP_SMALL_1: return SaveCheckFileSmallSlot(1, copy);
        default: return SaveCheckSystemSlot(copy);
    }
}

// Has to split the row the same way as ReadState, or a key press would change a record other than
// the one shown.
static void ForceState(s32 row, u8 state) {
    u8 copy = u8(row & 1);
    switch (row / 2) {
        case BACKUP_HEADER: SaveSetHeaderState(copy, state); break;
        case BACKUP_LARGE_0: SaveSetFileLargeState(0, copy, state); break;
        case BACKUP_LARGE_1: SaveSetFileLargeState(1, copy, state); break;
        case BACKUP_SMALL_0: SaveSetFileSmallState(0, copy, state); break;
        case BACKUP_SMALL_1: SaveSetFileSmallState(1, copy, state); break;
        default: SaveSetSystemState(copy, state); break;
    }
}

static void PrintPendingRows() {
    for (s32 row = 0; row < sBackupStatCount; row++) {
        // A row prints four texts, so it is drawn only when there is room for all four; otherwise
        // its bit stays set and a later frame tries again.
        if (!(sBackupStatPending & (1u << row)) || !DebugTextHasRoom(4)) continue;
        u8 y = u8(BACKUPSTAT_ROW_PITCH * row);
        s16 state = sBackupStatStates[row];
        DebugPrint(0, y, row == sBackupStatCursor ? kCursor.c_str() : kBlank.c_str());
        DebugPrint(BACKUPSTAT_NAME_X, y, sBackupStatEntryTable[row / 2].name);
        DebugPrint(BACKUPSTAT_COPY_X, y, row & 1 ? kCopy2.c_str() : kCopy1.c_str());
        // A state outside 0 to 2 is shown as state 0, which keeps the lookup inside the name
        // table.
        DebugPrint(BACKUPSTAT_STATE_X, y,
                   sBackupStatStateNames[state >= 0 && state < BACKUPSTAT_STATE_COUNT ? state : 0]);
        sBackupStatPending &= u16(~(1u << row));
    }
}

static void mode_backupstat_0(s32 arg) {
    DebugScreenLogStart(arg);
    sBackupStatCursor = 0;
    sBackupStatCount = BACKUPSTAT_ROW_COUNT;
    for (s32 row = 0; row < BACKUPSTAT_ROW_COUNT; row++) sBackupStatStates[row] = ReadState(row);
    // Twelve rows give 0xFFF, one bit for each row.
    sBackupStatPending = (1u << BACKUPSTAT_ROW_COUNT) - 1;
    DebugScreenInit();
    PrintPendingRows();
    DebugScreenFlush();
}

static void mode_backupstat_1() {
    u16 rep = GetKeysRepeat();
    u16 trg = GetKeysPressed();
    s32 cursor = sBackupStatCursor;
    if (rep & (DPAD_UP | DPAD_DOWN)) {
        // The row being left is drawn again too, so that a blank replaces its cursor mark.
        sBackupStatPending |= u16(1u << cursor);
        cursor = DebugWrap(cursor, rep & DPAD_UP ? -1 : 1, 0, sBackupStatCount - 1);
        sBackupStatCursor = s8(cursor);
        sBackupStatPending |= u16(1u << cursor);
    }
    // Comes after the cursor move, so Left or Right pressed in the same frame acts on the new row.
    // The record's other copy is not touched.
    if (trg & (DPAD_LEFT | DPAD_RIGHT)) {
        s16 state = s16(DebugWrap(sBackupStatStates[cursor], trg & DPAD_LEFT ? -1 : 1, 0, BACKUPSTAT_STATE_COUNT - 1));
        sBackupStatStates[cursor] = state;
        ForceState(cursor, u8(state));
        sBackupStatPending |= u16(1u << cursor);
    }
    if (trg & (A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON)) ModeRequest(&gModeDebug, 0);
    PrintPendingRows();
    DebugScreenFlush();
}

static void mode_backupstat_2() { DebugTextDestroy(); }

const Mode gModeBackupstat = {"mode_backupstat", mode_backupstat_0, mode_backupstat_1, mode_backupstat_2};
