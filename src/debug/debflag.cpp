// The flag screen. From the developer menu it lists fourteen switches and
// returns there; from the field (argument non-zero) seven, and returns to the
// field. Rows whose text did not fit into a frame's text lines are printed in
// the frames after, so every row appears.
#include "debflag.h"

#include "debug_flags.h"
#include "debug_screen.h"
#include "gba/io_reg.h"
#include "key.h"
#include "main.h"
#include "map/fld_scene.h"
#include "mode_table.h"
#include "msg/engine_calls.h"

// Shows a list of debug flags and toggles the one under the cursor directly in gDebugFlags. The
// init handler picks the list from its argument and marks every row as pending; key handling only
// marks the rows it changes. PrintPendingRows then prints what there is room for and leaves the
// other bits for later frames. The list, its length, the cursor and the pending bits are file
// statics, set again on each entry.
#define DEBFLAG_LABEL_X 12
#define DEBFLAG_VALUE_X 120
#define DEBFLAG_ROW_PITCH 9

static constexpr auto kMuteki = FullWidth("MUTEKI     :");
static constexpr auto kEnemyMuteki = FullWidth("ENEMYMUTEKI:");
static constexpr auto kGentleEnemy = FullWidth("GENTLEENEMY:");
static constexpr auto kDispDmg = FullWidth("DISPDMG    :");
static constexpr auto kAllAbility = FullWidth("ALLABILITY :");
static constexpr auto kLevelMax = FullWidth("LEVELMAX   :");
static constexpr auto kNoEncont = FullWidth("NOENCONT   :");
static constexpr auto kNoEncount = FullWidth("NOENCOUNT  :");
static constexpr auto kAllBtlCard = FullWidth("ALLBTLCARD :");
static constexpr auto kAllMapCard = FullWidth("ALLMAPCARD :");
static constexpr auto kPremium = FullWidth("PREMIUM    :");
static constexpr auto kCompMemo = FullWidth("COMPMEMO   :");
static constexpr auto kDorran = FullWidth("DORRAN     :");
static constexpr auto kYamiDorran = FullWidth("YAMIDORRAN :");
static constexpr auto kEnemyCard = FullWidth("ENEMYCARD  :");
static constexpr auto kOn = FullWidth("ON ");
static constexpr auto kOff = FullWidth("OFF");
static constexpr auto kCursor = FullWidth(">");
static constexpr auto kBlank = FullWidth(" ");

static constexpr DebugFlag sDebugFlagList[DEBFLAG_FULL_COUNT] = {
    {kMuteki, DEBUG_FLAG_INVINCIBLE},        {kEnemyMuteki, DEBUG_FLAG_ENEMY_INVINCIBLE},
    {kGentleEnemy, DEBUG_FLAG_GENTLE_ENEMY}, {kDispDmg, DEBUG_FLAG_DISP_DMG},
    {kAllAbility, DEBUG_FLAG_ALL_ABILITY},   {kLevelMax, DEBUG_FLAG_LEVEL_MAX},
    {kNoEncont, DEBUG_FLAG_NO_ENCOUNT},      {kAllBtlCard, DEBUG_FLAG_ALL_BTL_CARD},
    {kAllMapCard, DEBUG_FLAG_ALL_MAP_CARD},  {kPremium, DEBUG_FLAG_PREMIUM},
    {kCompMemo, DEBUG_FLAG_COMP_MEMO},       {kDorran, DEBUG_FLAG_DORRAN},
    {kYamiDorran, DEBUG_FLAG_YAMI_DORRAN},   {kEnemyCard, DEBUG_FLAG_ENEMY_CARD},
};

// A shorter choice with the same masks, so a flag switched here also shows as switched in the full
// list.
static constexpr DebugFlag sDebugFlagListMap[DEBFLAG_MAP_COUNT] = {
    {kMuteki, DEBUG_FLAG_INVINCIBLE},        {kEnemyMuteki, DEBUG_FLAG_ENEMY_INVINCIBLE},
    {kGentleEnemy, DEBUG_FLAG_GENTLE_ENEMY}, {kDispDmg, DEBUG_FLAG_DISP_DMG},
    {kNoEncount, DEBUG_FLAG_NO_ENCOUNT},     {kPremium, DEBUG_FLAG_PREMIUM},
    {kEnemyCard, DEBUG_FLAG_ENEMY_CARD},
};

static s8 sDebflagCursor;
static s8 sDebflagCount;
static const DebugFlag* sDebflagList;
// Sixteen bits limit a list to sixteen rows; the longer one has fourteen.
static u16 sDebflagPending;  // rows still to print, a bit per row
u8 gDebflagReturnToMap;

// The fourteenth row starts at 13 * 9 = 117, well inside the 160-pixel screen.
static u8 RowY(s32 row) { return u8(DEBFLAG_ROW_PITCH * row); }

static void PrintPendingRows() {
    for (s32 row = 0; row < sDebflagCount; row++) {
        // A row takes three prints: cursor, label and value. Without room for all three it is left
        // whole for a later frame, so no row appears half printed.
        if (!(sDebflagPending & (1u << row)) || !DebugTextHasRoom(3)) continue;
        DebugPrint(0, RowY(row), row == sDebflagCursor ? kCursor.c_str() : kBlank.c_str());
        DebugPrint(DEBFLAG_LABEL_X, RowY(row), sDebflagList[row].name);
        DebugPrint(DEBFLAG_VALUE_X, RowY(row), gDebugFlags & sDebflagList[row].mask ? kOn.c_str() : kOff.c_str());
        // Cleared only after all three parts are printed.
        sDebflagPending &= u16(~(1u << row));
    }
}

static void mode_debflag_0(s32 fromMap) {
    DebugScreenLogStart(fromMap);
    // Kept because the exit keys are read in later frames, where the argument is no longer at
    // hand.
    gDebflagReturnToMap = fromMap ? 1 : 0;
    sDebflagList = fromMap ? sDebugFlagListMap : sDebugFlagList;
    sDebflagCount = fromMap ? DEBFLAG_MAP_COUNT : DEBFLAG_FULL_COUNT;
    sDebflagCursor = 0;
    // Sets one bit per row: fourteen rows give 0x3FFF, seven give 0x7F.
    sDebflagPending = u16((1u << sDebflagCount) - 1);
    DebugScreenInit();
    PrintPendingRows();
    DebugScreenFlush();
}

static void MoveCursor(s32 step) {
    // The row being left is marked before the cursor moves, or its arrow would stay on screen. The
    // new row is marked after the move to get one.
    sDebflagPending |= u16(1u << sDebflagCursor);
    sDebflagCursor = s8(DebugWrap(sDebflagCursor, step, 0, sDebflagCount - 1));
    sDebflagPending |= u16(1u << sDebflagCursor);
}

static void mode_debflag_1() {
    u16 rep = GetKeysRepeat();
    u16 trg = GetKeysPressed();
    if (rep & DPAD_UP)
        MoveCursor(-1);
    else if (rep & DPAD_DOWN)
        MoveCursor(1);
    // A flag has two states, so Left and Right do the same. Using the press and not the repeat
    // keeps a held key from flipping it back and forth.
    if (trg & (DPAD_LEFT | DPAD_RIGHT)) {
        gDebugFlags ^= sDebflagList[sDebflagCursor].mask;
        sDebflagPending |= u16(1u << sDebflagCursor);
    }
    // Each of these keys just leaves; the toggles have already taken effect, so there is nothing
    // to confirm or cancel.
    if (trg & (A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON)) {
        if (gDebflagReturnToMap)
            RequestMapMode();
        else
            ModeRequest(&gModeDebug, 0);
    }
    // Comes after the keys, so a change can show in the same frame, and runs every frame to finish
    // rows still waiting.
    PrintPendingRows();
    DebugScreenFlush();
}

static void mode_debflag_2() { DebugTextDestroy(); }

const Mode gModeDebflag = {"mode_debflag", mode_debflag_0, mode_debflag_1, mode_debflag_2};
