// The placeholder screen that story events show where a scene is not built:
// a caption, and A or Start fades out and goes on as the entry says.
#include "asset_addresses.h"
#include "bg.h"
#include "debug_screen.h"
#include "evt/evt_mode.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "main.h"
#include "map/fld_scene.h"
#include "map/map_story.h"
#include "mode_table.h"
#include "msg/engine_calls.h"
#include "port/port.h"

// Shows one of ten captions over a drifting background and, after a fade to black, requests the
// mode that belongs to that caption. The mode argument picks a row of sDummyEntries; mode_dummy_0
// keeps it in sDummyEntryIndex and clears sDummyLeaving. mode_dummy_1 then moves sDummyLeaving
// from 0 to 2 and hands the row's action to RunAction once the fade-out has ended.
#define DUMMY_ENTRY_COUNT 10
#define DUMMY_BG_PALETTE_BYTES 32

enum DummyAction : u16 {
    DUMMY_ACTION_OPENING_MOVIE,
    DUMMY_ACTION_WORLD_SELECT,
    DUMMY_ACTION_NEXT_FLOOR,
    // The six event actions must stay consecutive and in the order of sDummyEvents, because
    // RunAction finds the event id by subtracting this value.
    DUMMY_ACTION_EVENT_6,
    DUMMY_ACTION_EVENT_20,
    DUMMY_ACTION_EVENT_28,
    DUMMY_ACTION_EVENT_44,
    DUMMY_ACTION_EVENT_61,
    DUMMY_ACTION_EVENT_73,
    DUMMY_ACTION_LANGUAGE,
};

struct DummyEntry {
    const char* name;
    const char* desc;
    u16 action;
};

// Captions of the scenes that belong here (any short full-width text serves).
static constexpr auto kOpening = FullWidth("OPENING MOVIE");
static constexpr auto kWorldSelect = FullWidth("WORLD SELECT");
static constexpr auto kNextFloor = FullWidth("NEXT FLOOR");
static constexpr auto kEvent6 = FullWidth("EVENT 6");
static constexpr auto kEvent20 = FullWidth("EVENT 20");
static constexpr auto kEvent28 = FullWidth("EVENT 28");
static constexpr auto kEvent44 = FullWidth("EVENT 44");
static constexpr auto kEvent61 = FullWidth("EVENT 61");
static constexpr auto kEvent73 = FullWidth("EVENT 73");
static constexpr auto kStaffRoll = FullWidth("STAFF ROLL");
static constexpr auto kDesc = FullWidth("NOT BUILT YET  A:NEXT");
// "erā: hikisū ga fusei" (error: invalid argument) in hiragana.
static const char kError[] =
    "\x82\xA6\x82\xE7\x81\x5B\x81\x46\x82\xD0\x82\xAB\x82\xB7\x82\xA4\x82\xAA\x82\xD3\x82\xB9\x82\xA2";

// The row number is the argument of the mode, so moving a row changes what existing callers get: 3
// shows EVENT 6.
static constexpr DummyEntry sDummyEntries[DUMMY_ENTRY_COUNT] = {
    {kOpening, kDesc, DUMMY_ACTION_OPENING_MOVIE}, {kWorldSelect, kDesc, DUMMY_ACTION_WORLD_SELECT},
    {kNextFloor, kDesc, DUMMY_ACTION_NEXT_FLOOR},  {kEvent6, kDesc, DUMMY_ACTION_EVENT_6},
    {kEvent20, kDesc, DUMMY_ACTION_EVENT_20},      {kEvent28, kDesc, DUMMY_ACTION_EVENT_28},
    {kEvent44, kDesc, DUMMY_ACTION_EVENT_44},      {kEvent61, kDesc, DUMMY_ACTION_EVENT_61},
    {kEvent73, kDesc, DUMMY_ACTION_EVENT_73},      {kStaffRoll, kDesc, DUMMY_ACTION_LANGUAGE},
};

static constexpr u16 sDummyEvents[] = {6, 20, 28, 44, 61, 73};

static u16 sDummyEntryIndex;
// 0 waits for a key, 1 waits for the fade-out to end, 2 means the next mode has been requested.
static u8 sDummyLeaving;

static const void* RomAsset(AssetId id) { return GBA_PTR(const void, AssetAddr(id)); }

static void mode_dummy_0(s32 index) {
    DebugScreenLogStart(index);
    FadeStartIn(FADE_MODE_BLACK, 16);
    DebugScreenInit();
    SetupBg(1, 2, 31, 0);
    SetBgPriority(1, 1);
    LoadBgTilesLz77(1, RomAsset(ASSET_DUMMY_BG_TILES));
    LoadBgMapLz77(1, RomAsset(ASSET_DUMMY_BG_MAP));
    LoadBgPalette(1, RomAsset(ASSET_DUMMY_BG_PALETTE), DUMMY_BG_PALETTE_BYTES);
    EnableBg(1);
    sDummyLeaving = 0;
    // A bad index still leaves a usable screen: it shows the error text, and the key then runs the
    // action of row 0.
    if (index < 0 || index >= DUMMY_ENTRY_COUNT) {
        PortLog("dummy: entry %d is out of range (0-%d); entry 0 instead", int(index), DUMMY_ENTRY_COUNT - 1);
        sDummyEntryIndex = 0;
        DebugPrint(0, 0, kError);
    } else {
        sDummyEntryIndex = u16(index);
        DebugPrint(0, 0, sDummyEntries[index].name);
        DebugPrint(16, 24, sDummyEntries[index].desc);
    }
    DebugScreenFlush();
}

static void RunAction(u16 action) {
    switch (action) {
        case DUMMY_ACTION_OPENING_MOVIE: ModeRequestHeapReset(&gModeMovie, 1); break;
        case DUMMY_ACTION_WORLD_SELECT:
            gGameState.availableWorlds = 0x200;
            ModeRequest(&gModeWorldselect, 0);
            break;
        case DUMMY_ACTION_NEXT_FLOOR:
            AdvanceFloorStory();
            RequestMapMode();
            break;
        case DUMMY_ACTION_EVENT_6:
        case DUMMY_ACTION_EVENT_20:
        case DUMMY_ACTION_EVENT_28:
        case DUMMY_ACTION_EVENT_44:
        case DUMMY_ACTION_EVENT_61:
        // DUMMY_ACTION_EVENT_28 is 5 and DUMMY_ACTION_EVENT_6 is 3, so index 2 gives event 28.
        case DUMMY_ACTION_EVENT_73: RequestEventMode(sDummyEvents[action - DUMMY_ACTION_EVENT_6]); break;
        // DUMMY_ACTION_LANGUAGE, the staff roll's action, has no case of its own and lands here.
        default: ModeRequest(&gModeLang, 0); break;
    }
}

static void mode_dummy_1() {
    // The division moves the background one pixel for every four counts of the frame counter.
    SetBgScroll(1, s32(gFrameCounter / 4), 0);
    UpdatePlayTime();
    if (!sDummyLeaving) {
        // Keys count only once the fade-in from mode_dummy_0 is over, so the fade-out does not
        // start on top of it.
        if ((GetKeysPressed() & (A_BUTTON | START_BUTTON)) && !FadeIsActive()) {
            FadeStartOut(FADE_MODE_BLACK, 16);
            sDummyLeaving = 1;
        }
    } else if (sDummyLeaving == 1 && !FadeIsActive()) {
        // Set before the action runs, so that further calls before the mode changes do not request
        // it again.
        sDummyLeaving = 2;
        RunAction(sDummyEntries[sDummyEntryIndex].action);
    }
    DebugScreenFlush();
}

static void mode_dummy_2() { DebugTextDestroy(); }

const Mode gModeDummy = {"mode_dummy", mode_dummy_0, mode_dummy_1, mode_dummy_2};
