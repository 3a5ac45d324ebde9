// The map launcher. Ten rows edited with the pad (mode, world, floor, the
// parameter switch, the room form and its five ranges); A or Start sets up
// the floor and enters it as the chosen mode says; B or Select leaves.
// Values that did not fit into a frame's text lines are printed in the
// frames after.
#include "mapchk.h"

#include "asset_addresses.h"
#include "card/deck.h"
#include "card/map_card.h"
#include "debug_screen.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "map/fld_scene.h"
#include "map/map_grid.h"
#include "map/map_story.h"
#include "mode_table.h"
#include "msg/engine_calls.h"
#include "port/port.h"
#include "save.h"

// Turns pad input into a floor set-up and a mode request. mode_mapchk_0 allocates the MapChkWork
// record and marks all value rows for printing; mode_mapchk_1 moves the cursor, changes values
// through EditRow and passes the record to StartMap. The sizes of the room form are not in the
// record but in the shared gMapForm, which EditRow changes directly. Editing only sets bits in
// sMapChkPending, and PrintPendingRows clears each bit when it prints that row.
#define MAPCHK_LABEL_X 24
#define MAPCHK_VALUE_X 80
#define MAPCHK_CURSOR_X 12
#define MAPCHK_BASEMENT_X 112
#define MAPCHK_BASEMENT_NUMBER_X 128
#define MAPCHK_VALUE_WIDTH 10
#define MAPCHK_ENTRY_SIDE 5
#define MAPCHK_TUTORIAL_WORLD 10
#define MAPCHK_NAME_BYTES 122  // a name is read up to 60 full-width characters

enum MapChkRow {
    MAPCHK_ROW_MODE,
    MAPCHK_ROW_WORLD,
    MAPCHK_ROW_FLOOR,
    MAPCHK_ROW_PARAM,
    MAPCHK_ROW_FORM,
    MAPCHK_ROW_WIDTH,
    MAPCHK_ROW_MIN_HEIGHT,
    MAPCHK_ROW_MAX_HEIGHT,
    MAPCHK_ROW_MIN_DEPTH,
    MAPCHK_ROW_MAX_DEPTH,
};

static MapChkWork* sMapChkWork;
static u16 sMapChkPending;  // value rows still to print, a bit per row

const MapChkWork* GetMapChkWork() { return sMapChkWork; }

static constexpr auto kTitle = FullWidth("UD:SELECT LR:SET A:START");
// Each label is padded to five characters so that all have the same type and fit in one array.
static constexpr FullWidthText<6> kLabels[] = {FullWidth("MODE "), FullWidth("WORLD"), FullWidth("FLOOR"),
                                               FullWidth("PARAM"), FullWidth("FORM "), FullWidth("WIDE "),
                                               FullWidth("HIGH "), FullWidth("DEEP ")};
// Eight labels serve ten rows: HIGH stands at row 6 and DEEP at row 8, and the maximum below each,
// in rows 7 and 9, has no label.
static constexpr u8 sLabelRows[] = {0, 1, 2, 3, 4, 5, 6, 8};
// Indexed by MapChkMode, so the order must match that enum.
static constexpr const char* sModeNames[MAPCHK_MODE_COUNT] = {"DEBUG", "FIELD", "START", "GOAL", "TUTORIAL"};
static constexpr const char* sFormNames[MAPCHK_FORM_COUNT] = {"DEFAULT", "RANDOM", "LOW",   "HIGH", "WIDE",
                                                              "FLAT",    "SMALL",  "TOWER", "PASS", "CLIFF",
                                                              "HEXAGON", "STAGE",  "FUNNEL"};
static constexpr auto kOn = FullWidth("ON ");
static constexpr auto kOff = FullWidth("OFF");
static constexpr auto kCursor = FullWidth(">");
static constexpr auto kBlank = FullWidth(" ");
static constexpr auto kBasement = FullWidth("(B   )");
static constexpr auto kNoBasement = FullWidth("(B---)");
static constexpr auto kUnknownName = FullWidth("?");

// Row 0 is at 32 and row 9 at 140, which keeps the last row on the 160-pixel screen.
static u8 RowY(s32 row) { return u8(32 + 12 * row); }

// The world table row `row` of the cartridge: the world id and its name.
static u8 WorldId(u8 row) { return u8(*GBA_PTR(const u32, AssetAddr(ASSET_MAPCHK_WORLD_NAMES) + 8u * row)); }
// A table entry is eight bytes, the id first and the name's address at offset 4: row 2 has its id
// at 16 and its address at 20.
static const char* WorldName(u8 row) {
    u32 addr = *GBA_PTR(const u32, AssetAddr(ASSET_MAPCHK_WORLD_NAMES) + 8u * row + 4);
    // The address must leave room for the longest name before the end of the ROM, so that reading
    // it cannot run past the cartridge.
    if (addr < ROM_START || addr > ROM_END - MAPCHK_NAME_BYTES) return kUnknownName;
    return GBA_PTR(const char, addr);
}

static void PrintRowValue(s32 row) {
    const MapChkWork* w = sMapChkWork;
    char ascii[16] = {};
    u8 y = RowY(row);
    switch (row) {
        case MAPCHK_ROW_MODE: DebugPrintAscii(MAPCHK_VALUE_X, y, sModeNames[w->mode], MAPCHK_VALUE_WIDTH); break;
        case MAPCHK_ROW_WORLD:
            // Blanks the field first, so that a short name does not leave the tail of a longer one
            // on screen.
            DebugPrintAscii(MAPCHK_VALUE_X, y, "", MAPCHK_VALUE_WIDTH + 6);
            DebugPrint(MAPCHK_VALUE_X, y, WorldName(w->world));
            break;
        case MAPCHK_ROW_FLOOR:
            DebugPrintAscii(MAPCHK_VALUE_X, y, DebugAppendNumber(ascii, sizeof ascii, w->floor + 1), 3);
            // Floors are stored from 0 and shown from 1. Stored floor 0 shows 1 with basement 12,
            // stored floor 11 shows 12 with basement 1, and from 12 on there is no basement
            // number.
            if (w->floor >= 12) {
                DebugPrint(MAPCHK_BASEMENT_X, y, kNoBasement);
            } else {
                DebugPrint(MAPCHK_BASEMENT_X, y, kBasement);
                // DebugAppendNumber adds to the text already there, so the floor number has to be
                // cleared before the basement number is built.
                ascii[0] = 0;
                DebugPrintAscii(MAPCHK_BASEMENT_NUMBER_X, y, DebugAppendNumber(ascii, sizeof ascii, 12 - w->floor));
            }
            break;
        case MAPCHK_ROW_PARAM: DebugPrint(MAPCHK_VALUE_X, y, w->useParams ? kOn.c_str() : kOff.c_str()); break;
        case MAPCHK_ROW_FORM: DebugPrintAscii(MAPCHK_VALUE_X, y, sFormNames[w->form], MAPCHK_VALUE_WIDTH); break;
        default: {
            // Rows 5-9 in order, so row 8 takes entry 3, minDepth. The width row shows the minimum
            // only. A new size row needs its field here at the same place.
            static constexpr u8 MapFormDef::*kFields[] = {&MapFormDef::minWidth, &MapFormDef::minHeight,
                                                          &MapFormDef::maxHeight, &MapFormDef::minDepth,
                                                          &MapFormDef::maxDepth};
            DebugPrintAscii(MAPCHK_VALUE_X, y, DebugAppendNumber(ascii, sizeof ascii, gMapForm.*kFields[row - 5]), 3);
            break;
        }
    }
}

// Lines each row's value takes.
static u32 RowLines(s32 row) { return row == MAPCHK_ROW_WORLD || row == MAPCHK_ROW_FLOOR ? 3 : 1; }

static void PrintPendingRows() {
    for (s32 row = 0; row < MAPCHK_ROW_COUNT; row++) {
        // A row without room keeps its bit for a later call. The loop goes on, since a row that
        // needs one line may still fit where one that needs three did not.
        if (!(sMapChkPending & (1u << row)) || !DebugTextHasRoom(RowLines(row))) continue;
        PrintRowValue(row);
        sMapChkPending &= u16(~(1u << row));
    }
}

static void MarkFormRows() {
    for (s32 row = MAPCHK_ROW_WIDTH; row <= MAPCHK_ROW_MAX_DEPTH; row++) sMapChkPending |= u16(1u << row);
}

static void mode_mapchk_0(s32 arg) {
    DebugScreenLogStart(arg);
    SaveLoadHeader();
    // Cleared on entry; StartMap sets it again from the PARAM row, so a setting from an earlier
    // start does not linger.
    gMapChkUseParams = 0;
    MapChkWork* w = static_cast<MapChkWork*>(EwramAlloc(sizeof(MapChkWork)));
    sMapChkWork = w;
    DebugScreenInit();
    // Without the record the screen stays blank, and the other two mode functions check the
    // pointer for null before they use it.
    if (!w) {
        PortLog("mapchk: no memory for the map launcher");
        return;
    }
    *w = MapChkWork{0, MAPCHK_MODE_DEBUG, 0, 1, 0, 0};
    gGameState.roomEffect = 0;
    LoadMapForm(0);
    DebugPrint(0, 0, kTitle);
    for (u32 i = 0; i < sizeof sLabelRows; i++) DebugPrint(MAPCHK_LABEL_X, RowY(sLabelRows[i]), kLabels[i]);
    DebugPrint(MAPCHK_CURSOR_X, RowY(0), kCursor);
    // Ten rows give 1023, a set bit for each.
    sMapChkPending = (1u << MAPCHK_ROW_COUNT) - 1;
    PrintPendingRows();
    DebugScreenFlush();
    FadeStartIn(FADE_MODE_BLACK, 8);
    m4aMPlayAllStop();
}

static s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// step is -1 or 1. Mode, world, floor and form wrap around at their ends, while the size rows stop
// at their limits.
static void EditRow(MapChkWork* w, s32 step) {
    MapFormDef& f = gMapForm;
    switch (w->cursor) {
        case MAPCHK_ROW_MODE: w->mode = u8(DebugWrap(w->mode, step, 0, MAPCHK_MODE_COUNT - 1)); break;
        case MAPCHK_ROW_WORLD: w->world = u8(DebugWrap(w->world, step, 0, MAPCHK_WORLD_COUNT - 1)); break;
        case MAPCHK_ROW_FLOOR: w->floor = u8(DebugWrap(w->floor, step, 0, MAPCHK_FLOOR_COUNT - 1)); break;
        case MAPCHK_ROW_PARAM: w->useParams ^= 1; break;
        case MAPCHK_ROW_FORM:
            w->form = u8(DebugWrap(w->form, step, 0, MAPCHK_FORM_COUNT - 1));
            // The launcher's own forms start at MAPCHK_FORM_BASE, so form 2 loads form 17. Loading
            // replaces sizes edited by hand, which is why all five size rows are printed again.
            LoadMapForm(u8(w->form + MAPCHK_FORM_BASE));
            MarkFormRows();
            break;
        // One row sets both ends of the width, so the first edit turns a range into a fixed width
        // taken from its minimum.
        case MAPCHK_ROW_WIDTH: f.minWidth = f.maxWidth = u8(Clamp(f.minWidth + step, 8, 48)); break;
        case MAPCHK_ROW_MIN_HEIGHT:
            f.minHeight = u8(Clamp(f.minHeight + step, 2, 10));
            // Keeps the minimum from passing the maximum by pulling the other end along: 5-5
            // raised by one becomes 6-6. The three cases below do the same, and both ends may
            // change, so both must be reprinted.
            if (f.maxHeight < f.minHeight) f.maxHeight = f.minHeight;
            MarkFormRows();
            break;
        case MAPCHK_ROW_MAX_HEIGHT:
            f.maxHeight = u8(Clamp(f.maxHeight + step, 2, 10));
            if (f.minHeight > f.maxHeight) f.minHeight = f.maxHeight;
            MarkFormRows();
            break;
        case MAPCHK_ROW_MIN_DEPTH:
            f.minDepth = u8(Clamp(f.minDepth + step, 3, 48));
            if (f.maxDepth < f.minDepth) f.maxDepth = f.minDepth;
            MarkFormRows();
            break;
        default:
            f.maxDepth = u8(Clamp(f.maxDepth + step, 3, 48));
            if (f.minDepth > f.maxDepth) f.minDepth = f.maxDepth;
            MarkFormRows();
            break;
    }
    // Changing the form or a size switches the parameters on, as the edit would otherwise not be
    // passed on as in use. The PARAM row lies above this range, so it can still be switched off by
    // hand.
    if (w->cursor >= MAPCHK_ROW_FORM && !w->useParams) {
        w->useParams = 1;
        sMapChkPending |= 1u << MAPCHK_ROW_PARAM;
    }
    sMapChkPending |= u16(1u << w->cursor);
}

static void StartMap(const MapChkWork* w) {
    // The floor records hold floors 0-12; the launcher's fourteenth floor has none.
    if (w->floor >= GAME_FLOOR_COUNT) {
        PortLog("mapchk: floor %d has no floor record; not started", w->floor + 1);
        return;
    }
    // The first story's decks are set up only when the second story's flag is clear; otherwise the
    // decks stay as they are.
    if (!(gGameState.flags & GAME_FLAG_DORRAN)) InitKeldanDecks();
    InitMapCardInventory();
    gGameState.progression.tutorialFlags |= 0x0778;
    gGameState.progression.friendFlags |= 0x0003;
    gMapChkUseParams = w->useParams;
    u8 world = WorldId(w->world);
    switch (w->mode) {
        // Both ways share the floor set-up. The field way also marks the logo as shown, before
        // EnterFloorWorld, and goes to the normal map mode instead of the developer one.
        case MAPCHK_MODE_DEBUG:
        case MAPCHK_MODE_FIELD:
            gGameState.floors[w->floor].world = world;
            MapChkSetFloorProgress(w->floor, 0);
            GoToFloor(w->floor);
            SetFloorWorld(world);
            if (w->mode == MAPCHK_MODE_FIELD) gMapFloorState.flags |= FLOOR_FLAG_LOGO_SHOWN;
            EnterFloorWorld();
            if (w->mode == MAPCHK_MODE_DEBUG)
                ModeRequest(&gModeMapDbg, 0);
            else
                RequestMapMode();
            break;
        case MAPCHK_MODE_START:
        case MAPCHK_MODE_GOAL: {
            // The goal way keeps the chosen world and sets progress 1; the start way stores world
            // 0 and progress 0. Room and entry side are written after GoToFloor, so that these
            // values are the ones that stand.
            bool goal = w->mode == MAPCHK_MODE_GOAL;
            gGameState.floors[w->floor].world = goal ? world : 0;
            MapChkSetFloorProgress(w->floor, goal ? 1 : 0);
            GoToFloor(w->floor);
            gMapFloorState.room = goal ? MAP_ROOM_EXIT_HALL : MAP_ROOM_ENTRANCE_HALL;
            gMapFloorState.entrySide = MAPCHK_ENTRY_SIDE;
            RequestMapMode();
            break;
        }
        // The tutorial ignores the chosen world and floor and uses floor 0, but the chosen floor
        // must still pass the check at the top.
        default:
            gGameState.floors[0].world = MAPCHK_TUTORIAL_WORLD;
            GoToFloor(0);
            SetFloorWorld(MAPCHK_TUTORIAL_WORLD);
            gMapFloorState.room = MAP_ROOM_TUTORIAL;
            gMapFloorState.entrySide = MAPCHK_ENTRY_SIDE;
            RequestMapMode();
            break;
    }
}

static void mode_mapchk_1() {
    MapChkWork* w = sMapChkWork;
    if (!w) return;
    u16 rep = GetKeysRepeat();
    u16 trg = GetKeysPressed();
    if (rep & (DPAD_UP | DPAD_DOWN)) {
        // The old mark is blanked while w->cursor still holds the old row; after the next line its
        // place would be lost.
        DebugPrint(MAPCHK_CURSOR_X, RowY(w->cursor), kBlank);
        w->cursor = u8(DebugWrap(w->cursor, rep & DPAD_UP ? -1 : 1, 0, MAPCHK_ROW_COUNT - 1));
        DebugPrint(MAPCHK_CURSOR_X, RowY(w->cursor), kCursor);
    }
    // Runs after the cursor has moved, so a diagonal press changes the row just reached.
    if (rep & DPAD_LEFT)
        EditRow(w, -1);
    else if (rep & DPAD_RIGHT)
        EditRow(w, 1);
    // Uses fresh presses, not repeats, so holding the button does not start the map again. When
    // StartMap refuses the floor, the launcher simply goes on.
    if (trg & (A_BUTTON | START_BUTTON))
        StartMap(w);
    else if (trg & (B_BUTTON | SELECT_BUTTON))
        ModeRequest(&gModeDebug, 0);
    PrintPendingRows();
    DebugScreenFlush();
}

static void mode_mapchk_2() {
    DebugTextDestroy();
    if (sMapChkWork) EwramFree(sMapChkWork);
    // Makes GetMapChkWork return null once the launcher has ended.
    sMapChkWork = nullptr;
}

const Mode gModeMapChk = {"Mode_MapChk", mode_mapchk_0, mode_mapchk_1, mode_mapchk_2};
