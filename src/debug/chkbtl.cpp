// The battle launcher: four rows (enemy entry, stage, floor, hp) edited with
// the pad; A or Start starts the chosen battle, Select opens the deck menu
// (which comes back here while the launcher's flag is set), B leaves.
#include "chkbtl.h"

#include "card/deck.h"
#include "debug_flags.h"
#include "debug_screen.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "key.h"
#include "main.h"
#include "mode_table.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "sio/vsbattle.h"

// Edits the battle selection in gChkBtlWork and copies it into the game state when a battle
// starts. Entering the mode first repairs the selection, then prepares the debug decks if
// DEBUG_FLAG_CHKBTL is clear, and prints every row. After that, EditRow reprints just the values a
// key can have changed. The selection and the flag outlive the mode, so coming back from the deck
// menu keeps both the choice and the decks; ChkBtlReset resets them.
#define CHKBTL_ROW_COUNT 4
#define CHKBTL_ROW_X 24
#define CHKBTL_VALUE_X 62
#define CHKBTL_CURSOR_X 12
#define CHKBTL_VALUE_WIDTH 20  // glyphs: wider than any value, so a shorter one blanks the rest
#define CHKBTL_DEBUG_CP 9999

// The values serve as cursor positions, screen rows and indexes into kRowLabels, so the labels
// must keep this order.
enum ChkBtlRow { CHKBTL_ROW_ENEMY, CHKBTL_ROW_BG, CHKBTL_ROW_FLOOR, CHKBTL_ROW_HP };

static constexpr auto kTitle = FullWidth("DECK-SELECT BUTTON");
static constexpr auto kRowEnemy = FullWidth("ENM:");
static constexpr auto kRowBg = FullWidth("BG :");
static constexpr auto kRowFloor = FullWidth("FL :");
static constexpr auto kRowHp = FullWidth("HP :");
static constexpr const char* kRowLabels[CHKBTL_ROW_COUNT] = {kRowEnemy, kRowBg, kRowFloor, kRowHp};
static constexpr auto kCursor = FullWidth(">");
static constexpr auto kBlank = FullWidth(" ");
// Written as Shift-JIS bytes, so the text does not depend on the encoding of the source.
static const char kNoStage[] = "\x81\x5C\x81\x5C";  // "――"

// Rows are 12 pixels apart from y 32: 32, 44, 56 and 68.
static u8 RowY(s32 row) { return u8(32 + 12 * row); }

// Depends on a game flag, so it is asked for at each use instead of being stored.
static s32 FloorMax() { return gGameState.flags & GAME_FLAG_DORRAN ? CHKBTL_FLOOR_MAX_DORRAN : CHKBTL_FLOOR_MAX; }

// Takes hp from the game state, so maxHp must be set before the call. With the flag cleared, the
// next entry sets up the debug decks again.
void ChkBtlReset() {
    *gChkBtlWork = ChkBtlWork{0, 0, 0, 0, gGameState.progression.maxHp};
    gDebugFlags &= ~DEBUG_FLAG_CHKBTL;
    gVsBattleHalfWidth = 152;
    gVsBattleMinY = 352;
    gVsBattleMaxY = 418;
}

// The selection may come from the developer start switch: anything outside
// the lists is refused with one line and replaced by the first row.
static void CheckSelection(ChkBtlWork* w) {
    if (w->enemy < 0 || w->enemy >= CHKBTL_ENTRY_COUNT) {
        PortLog("chkbtl: battle entry %d is out of range (0-%d); entry 0 instead", int(w->enemy),
                CHKBTL_ENTRY_COUNT - 1);
        w->enemy = 0;
    }
    // A stored byte of 200 reads as -56 in the signed field, fails the first test and is logged as
    // 200.
    if (w->bg < 0 || w->bg >= CHKBTL_WORLD_COUNT) {
        // The start switch stores its byte 0-255 in the signed field.
        PortLog("chkbtl: stage %d is out of range (0-%d); stage 0 instead", int(u8(w->bg)), CHKBTL_WORLD_COUNT - 1);
        w->bg = 0;
    }
    if (w->cursor < 0 || w->cursor >= CHKBTL_ROW_COUNT) w->cursor = 0;
    if (w->floor < 0) w->floor = 0;
    // A floor of 12 kept from an earlier visit drops to 11 if GAME_FLAG_DORRAN has been set since.
    if (w->floor > FloorMax()) w->floor = s8(FloorMax());
    if (w->hp < CHKBTL_HP_MIN) w->hp = CHKBTL_HP_MIN;
    if (w->hp > CHKBTL_HP_MAX) w->hp = CHKBTL_HP_MAX;
}

static const char* KindLabel(const ChkBtlEntry& e) {
    switch (e.kind) {
        case CHKBTL_KIND_FORMATION: return "FORM";
        case CHKBTL_KIND_BOSS: return "BOSS";
        // Entries of the remaining kinds are tests if they bring their own task or use the enemy
        // test battle; the others are tutorials by label.
        default: return e.taskDesc || e.battleId == CHKBTL_ENEMY_TEST_BATTLE ? "TEST" : "TUTO";
    }
}

static void PrintValue(s32 row) {
    const ChkBtlWork* w = gChkBtlWork;
    char ascii[32];
    // A full-width glyph takes two bytes: 2 * 20 + 2 = 42 leaves room for the widest value and its
    // end.
    char text[2 * CHKBTL_VALUE_WIDTH + 2];
    const char* shown = nullptr;
    switch (row) {
        case CHKBTL_ROW_ENEMY: {
            const ChkBtlEntry& e = gChkBtlEntries[w->enemy];
            if (e.name) {
                shown = e.name;
            } else {
                ascii[0] = 0;
                DebugAppendNumber(ascii, sizeof ascii, w->enemy, 3);
                DebugAppend(ascii, sizeof ascii, " ");
                DebugAppend(ascii, sizeof ascii, KindLabel(e));
                DebugAppend(ascii, sizeof ascii, " ");
                DebugAppendNumber(ascii, sizeof ascii, e.battleId);
                shown = DebugFullWidth(text, sizeof text, ascii, CHKBTL_VALUE_WIDTH);
            }
            break;
        }
        case CHKBTL_ROW_BG:
            if (w->enemy >= CHKBTL_BOSS_FIRST && w->enemy <= CHKBTL_BOSS_LAST) {
                // The two dashes are shorter than a stage name, so the whole field is blanked
                // before they are printed over it.
                shown = DebugFullWidth(text, sizeof text, "", CHKBTL_VALUE_WIDTH);
                DebugPrint(CHKBTL_VALUE_X, RowY(row), shown);
                shown = kNoStage;
            } else if (gChkBtlWorlds[w->bg].name) {
                shown = gChkBtlWorlds[w->bg].name;
            } else {
                ascii[0] = 0;
                DebugAppend(ascii, sizeof ascii, "WORLD ");
                DebugAppendNumber(ascii, sizeof ascii, gChkBtlWorlds[w->bg].world, 2);
                shown = DebugFullWidth(text, sizeof text, ascii, CHKBTL_VALUE_WIDTH);
            }
            break;
        case CHKBTL_ROW_FLOOR:
            ascii[0] = 0;
            // Floors are stored from 0 but shown from 1, so 12 reads as 13.
            DebugAppendNumber(ascii, sizeof ascii, w->floor + 1);
            shown = DebugFullWidth(text, sizeof text, ascii, 4);
            break;
        default:
            ascii[0] = 0;
            DebugAppendNumber(ascii, sizeof ascii, w->hp);
            // Four glyphs cover the longest value, 560, and blank the digit left when 100 becomes
            // 99.
            shown = DebugFullWidth(text, sizeof text, ascii, 4);
            break;
    }
    DebugPrint(CHKBTL_VALUE_X, RowY(row), shown);
}

// Prints all four rows, so the blanks remove the arrow from the row it left.
static void PrintCursor() {
    for (s32 row = 0; row < CHKBTL_ROW_COUNT; row++)
        DebugPrint(CHKBTL_CURSOR_X, RowY(row), row == gChkBtlWork->cursor ? kCursor.c_str() : kBlank.c_str());
}

static void mode_chkbtl_0(s32 arg) {
    DebugScreenLogStart(arg);
    ChkBtlWork* w = gChkBtlWork;
    // Must come before the first PrintValue, which uses the selection as table indexes without
    // checks.
    CheckSelection(w);
    FadeStartIn(FADE_MODE_BLACK, 8);
    DebugScreenInit();
    // Done once per launcher session. Running it again on return from the deck menu would
    // overwrite a deck edited there.
    if (!(gDebugFlags & DEBUG_FLAG_CHKBTL)) {
        InitDebugDecks();
        gGameState.progression.cp = CHKBTL_DEBUG_CP;
        gGameState.progression.friendFlags = 0xFFFF;
        gDebugFlags |= DEBUG_FLAG_CHKBTL;
    }
    DebugPrint(0, 0, kTitle);
    for (s32 row = 0; row < CHKBTL_ROW_COUNT; row++) {
        DebugPrint(CHKBTL_ROW_X, RowY(row), kRowLabels[row]);
        PrintValue(row);
    }
    PrintCursor();
    DebugScreenFlush();
}

static void StartBattle() {
    ChkBtlWork* w = gChkBtlWork;
    const ChkBtlEntry& e = gChkBtlEntries[w->enemy];
    SeedRandomFromFrame();
    gGameState.battleStage = gChkBtlWorlds[w->bg].world;
    gGameState.floor = w->floor;
    gGameState.hp = w->hp;
    // The maximum follows the chosen value, so the battle starts with full hp.
    gGameState.progression.maxHp = w->hp;
    gGameState.world = e.world;
    // Holding L while starting gives the first strike. The other branch clears the flag, so it
    // does not carry over from an earlier battle.
    if (GetKeysHeld() & L_BUTTON)
        gGameState.flags |= GAME_FLAG_FIRST_STRIKE;
    else
        gGameState.flags &= ~GAME_FLAG_FIRST_STRIKE;
    if (gGameState.flags & GAME_FLAG_DORRAN) InitDorranDeckForWorld(u8(w->floor));
    PortLog("chkbtl: entry %d starts battle %d", int(w->enemy), int(e.battleId));
    ModeRequest(&gModeBattle, e.battleId);
}

static void EditRow(s32 step) {
    ChkBtlWork* w = gChkBtlWork;
    switch (w->cursor) {
        case CHKBTL_ROW_ENEMY:
            w->enemy = s16(DebugWrap(w->enemy, step, 0, CHKBTL_ENTRY_COUNT - 1));
            // Done on every change of entry, so the stage name also comes back when the selection
            // leaves the boss range.
            PrintValue(CHKBTL_ROW_BG);  // the stage shows "――" for bosses
            break;
        case CHKBTL_ROW_BG: w->bg = s8(DebugWrap(w->bg, step, 0, CHKBTL_WORLD_COUNT - 1)); break;
        case CHKBTL_ROW_FLOOR: {
            s32 floor = w->floor + step;
            // Stops at the ends, while the enemy and stage rows wrap. The sum is made in 32 bits
            // and limited before it is narrowed.
            w->floor = s8(floor < 0 ? 0 : floor > FloorMax() ? FloorMax() : floor);
            break;
        }
        default: {
            s32 hp = w->hp + step;
            w->hp = s16(hp < CHKBTL_HP_MIN ? CHKBTL_HP_MIN : hp > CHKBTL_HP_MAX ? CHKBTL_HP_MAX : hp);
            break;
        }
    }
    PrintValue(w->cursor);
}

static void mode_chkbtl_1() {
    ChkBtlWork* w = gChkBtlWork;
    u16 rep = GetKeysRepeat();
    u16 trg = GetKeysPressed();
    if (rep & DPAD_UP) {
        w->cursor = s8(DebugWrap(w->cursor, -1, 0, CHKBTL_ROW_COUNT - 1));
        PrintCursor();
    } else if (rep & DPAD_DOWN) {
        w->cursor = s8(DebugWrap(w->cursor, 1, 0, CHKBTL_ROW_COUNT - 1));
        PrintCursor();
    }
    // Comes after the cursor move, so Up and Right in the same frame edit the row just reached.
    if (rep & DPAD_LEFT)
        EditRow(-1);
    else if (rep & DPAD_RIGHT)
        EditRow(1);
    // The else chain allows one mode request a frame: Select goes before B, and B before A or
    // Start.
    if (trg & SELECT_BUTTON)
        ModeRequest(&gModeDeck, 0);
    else if (trg & B_BUTTON)
        ModeRequest(&gModeDebug, 0);
    else if (trg & (A_BUTTON | START_BUTTON))
        StartBattle();
    DebugScreenFlush();
}

static void mode_chkbtl_2() { DebugTextDestroy(); }

const Mode gModeChkbtl = {"mode_chkbtl", mode_chkbtl_0, mode_chkbtl_1, mode_chkbtl_2};
