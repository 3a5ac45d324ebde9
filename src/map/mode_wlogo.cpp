// The field's world logo task (the camera pans while the logo plays) and the
// developer viewer that lists the worlds and plays the chosen logo.
#include <cstring>

#include "bg.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "map/fld_scene.h"
#include "map/map_services.h"
#include "map/wlogo.h"
#include "mode_table.h"
#include "msg/text.h"
#include "pallet.h"
#include "port/port.h"
#include "sprite.h"
#include "story_trace.h"

#define WLOGO_NAME_SLOTS 20
#define WLOGO_RESTART_FRAMES 10
#define WLOGO_LIST_BG_TILES 0x096769CCu
#define WLOGO_LIST_BG_TILES_SIZE 3008
#define WLOGO_LIST_BG_PALETTE 0x096C8F2Cu
#define WLOGO_LIST_BG_MAP 0x096BD18Cu
#define WLOGO_NAME_PALETTE 0x096C91ECu

// Turns a list position into a logo number; each number 0-12 occurs once. Position 3 plays logo 2
// and position 10 plays logo 0. Names go by position, while backgrounds and logo tasks go by logo
// number, so the two must not be mixed.
const u8 sWLogoWorldIds[WLOGO_COUNT] = {4, 5, 6, 2, 7, 3, 8, 9, 1, 10, 0, 11, 12};

// The worlds' names by list position.
// PLACEHOLDER DATA: the game's own names are not known yet.
static const LocalizedText sWorldNames[WLOGO_COUNT] = {
    {{"MAZE", "LABYRINTHE", "LABYRINTH", "LABIRINTO", "LABERINTO"}},
    {{"WHALE", "BALEINE", "WAL", "BALENA", "BALLENA"}},
    {{"SPOOKY", "HANTE", "SPUK", "SPETTRI", "FANTASMAS"}},
    {{"SEA", "MER", "MEER", "MARE", "MAR"}},
    {{"SKY", "CIEL", "HIMMEL", "CIELO", "CIELO"}},
    {{"ARENA", "ARENE", "ARENA", "ARENA", "ARENA"}},
    {{"CASTLE", "CHATEAU", "SCHLOSS", "CASTELLO", "CASTILLO"}},
    {{"ISLANDS", "ILES", "INSELN", "ISOLE", "ISLAS"}},
    {{"DESERT", "DESERT", "WUESTE", "DESERTO", "DESIERTO"}},
    {{"FIRST", "PREMIER", "ERSTE", "PRIMO", "PRIMERO"}},
    {{"PICTURE BOOK", "LIVRE", "BILDERBUCH", "LIBRO", "LIBRO"}},
    {{"MEMORY TOWN", "VILLE", "STADT", "CITTA", "CIUDAD"}},
    {{"THE CASTLE", "LE CHATEAU", "DIE BURG", "IL CASTELLO", "EL CASTILLO"}},
};

// ---- The field's logo task.

static TaskPool sTaskWLogoTasks;
// The pool and this pointer are shared statics and not part of the task's work, so just one field
// logo can run at a time.
static Task* sTaskWLogoTask;

// World 0 is moved through the book camera service, the others through the map's camera target.
static void MoveCamera(u8 world, s32 dy) {
    if (world == 0)
        gMapServices.moveBookCamera(0, dy);
    else
        MapMoveCameraTarget(0, dy);
}

static void task_wLogo_0(void* work, const void* arg) {
    WLogoTaskWork* w = static_cast<WLogoTaskWork*>(work);
    // A missing argument or an index past the list falls back to the default logo.
    u32 index = arg ? *static_cast<const u32*>(arg) : WLOGO_INDEX_DEFAULT;
    if (index >= WLOGO_COUNT) index = WLOGO_INDEX_DEFAULT;
    w->worldId = u8(index);
    w->cameraOffsetY = WLOGO_CAMERA_START;
    w->timer = 0;
    TaskPoolInit(&sTaskWLogoTasks, 2);
    sTaskWLogoTask = TaskCreate(&sTaskWLogoTasks, GetWlogoTask(index), nullptr);
    // The camera jumps to its starting offset here, and task_wLogo_1 then moves it step by step.
    MoveCamera(w->worldId, w->cameraOffsetY);
}

static u8 task_wLogo_1(void* work, Task*) {
    WLogoTaskWork* w = static_cast<WLogoTaskWork*>(work);
    w->timer++;
    // The timer is raised first, so it runs from 1 and the pan makes exactly WLOGO_CAMERA_FRAMES
    // steps if the logo lasts that long.
    if (w->timer <= WLOGO_CAMERA_FRAMES) MoveCamera(w->worldId, WLOGO_CAMERA_STEP);
    // Tested before the update, so the task ends on the frame after the logo's last one.
    if (!IsTaskActive(sTaskWLogoTask)) return 0;
    TaskPoolUpdate(&sTaskWLogoTasks);
    // The logo is drawn from the update function, which is why the draw function below is empty.
    TaskPoolDraw(&sTaskWLogoTasks);
    return 1;
}

static void task_wLogo_2(void*) {}

static void task_wLogo_3(void*) {
    TaskPoolDestroy(&sTaskWLogoTasks);
    sTaskWLogoTask = nullptr;
    // Drops the blend so that it does not carry over into the field once the logo is gone.
    SetBgBlend(0, 0, 16);
}

const TaskDesc gTaskDescWLogo = {"task_wLogo", task_wLogo_0, task_wLogo_1,
                                 task_wLogo_2, task_wLogo_3, sizeof(WLogoTaskWork)};

// Passes the address of its own parameter, which is gone after the return; task_wLogo_0 copies the
// value and does not keep the pointer.
Task* CreateWLogoTask(TaskPool* pool, u32 index) { return TaskCreate(pool, &gTaskDescWLogo, &index); }

// ---- The viewer.

struct WLogoBackground {
    // Tiles and palette are loaded as they are with their byte sizes; the map is LZ77 data and
    // needs no size here.
    u32 tiles, tilesSize, palette, paletteSize, map;
};
// Indexed by logo number, not by list position. Logos 0 and 4 share one background.
static const WLogoBackground kWLogoBackgrounds[WLOGO_COUNT] = {
    {0x08CA8D3Cu, 0x4000, 0x08F64E5Cu, 192, 0x08F7A224u}, {0x08CB4D3Cu, 0x4000, 0x08F650DCu, 256, 0x08F7B498u},
    {0x08CACD3Cu, 0x4000, 0x08F64F1Cu, 192, 0x08F7A7A8u}, {0x08CA0D3Cu, 0x4000, 0x08F64C3Cu, 224, 0x08F79960u},
    {0x08CA8D3Cu, 0x4000, 0x08F64E5Cu, 192, 0x08F7A224u}, {0x08CB0D3Cu, 0x4000, 0x08F64FDCu, 256, 0x08F7ADFCu},
    {0x08CB8D3Cu, 0x4000, 0x08F651DCu, 224, 0x08F7B958u}, {0x08CBCD3Cu, 0x3EC0, 0x08F652BCu, 320, 0x08F7BE78u},
    {0x08CC4BFCu, 0x4000, 0x08F6551Cu, 224, 0x08F7C6CCu}, {0x08CC0BFCu, 0x4000, 0x08F653FCu, 288, 0x08F7C274u},
    {0x08C9CD3Cu, 0x4000, 0x08F64B7Cu, 192, 0x08F79520u}, {0x08CC8BFCu, 0x4000, 0x08F655FCu, 320, 0x08F7CB08u},
    {0x08CCCBFCu, 0x4000, 0x08F6573Cu, 224, 0x08F7CFB4u},
};

// The list position, not the logo number. It is handed back as the mode's argument on a restart,
// so the list reopens on the same name.
static s8 sWLogoWorld;
static u8 sWLogoState;
static u8 sWLogoTimer;
static TextSlot sWLogoNameSlots[WLOGO_NAME_SLOTS] = {};
static u8 sWLogoNameLength;
static ObjPalette* sWLogoNamePalette;
static TaskPool sModeWLogoTasks;
static Task* sModeWLogoTask;

const Mode gModeWLogo = {"mode_wLogo", mode_wLogo_0, mode_wLogo_1, mode_wLogo_2};

// The old name's slots are freed before they are initialised again; the other way round their
// contents would be lost without being released.
static void LoadName() {
    FreeTextSlots(sWLogoNameSlots, WLOGO_NAME_SLOTS);
    InitTextSlots(sWLogoNameSlots, WLOGO_NAME_SLOTS);
    sWLogoNameLength = LoadTextSlots(GetLocalizedString(&sWorldNames[sWLogoWorld]), sWLogoNameSlots);
}

void WLogoInitWorldSelect() {
    FadeStartIn(0, 16);
    SetBgMode0();
    SetupBg(1, 2, 31, 0);
    SetBgSize(1, 0);
    LoadBgTiles(1, GBA_PTR(const void, WLOGO_LIST_BG_TILES), WLOGO_LIST_BG_TILES_SIZE);
    LoadBgPalette(1, GBA_PTR(const void, WLOGO_LIST_BG_PALETTE), 64);
    LoadBgMap(1, GBA_PTR(const void, WLOGO_LIST_BG_MAP), 2048);
    DisableBg(0);
    EnableBg(1);
    sWLogoState = WLOGO_MODE_STATE_SELECT;
    sWLogoTimer = 0;
    // Initialised without a free, since mode_wLogo_2 has already released the slots of an earlier
    // visit.
    InitTextSlots(sWLogoNameSlots, WLOGO_NAME_SLOTS);
    sWLogoNameLength = LoadTextSlots(GetLocalizedString(&sWorldNames[sWLogoWorld]), sWLogoNameSlots);
    sWLogoNamePalette = LoadObjPalette(GBA_PTR(const void, WLOGO_NAME_PALETTE), 32);
}

void mode_wLogo_0(s32 position) {
    PortLog("mode: %s arg %d", gModeWLogo.name, int(position));
    // Any other position would read past the name table, so the list opens on its first entry.
    if (position < 0 || position >= WLOGO_COUNT) {
        PortLog("wlogo: no list position %d, showing 0", int(position));
        position = 0;
    }
    sWLogoWorld = s8(position);
    sModeWLogoTask = nullptr;
    // Cleared only; the pool is not initialised until WLogoStartLogo, which mode_wLogo_2 has to
    // take into account.
    sModeWLogoTasks = TaskPool{};
    WLogoInitWorldSelect();
}

// Takes a logo number. In video mode 1 layer 0 is a text layer, used for the logo, and layer 2 is
// the affine layer that holds the world's background.
void WLogoStartLogo(u32 index) {
    if (index >= WLOGO_COUNT) return;
    FadeStartIn(0, 16);
    SetBgMode1();
    SetupBg(0, 0, 7, WLOGO_BG_PALETTE);
    SetBgPriority(0, 0);
    SetBgSize(0, 0);
    SetupBg(2, 2, 24, 0);
    SetBgPriority(2, 2);
    SetBgSize(2, 0x8000);
    gBg0Cnt |= 0x2000;
    // On an affine layer this control bit makes the picture wrap around at its edges instead of
    // ending.
    gBg2Cnt |= 0x2000;
    TaskPoolInit(&sModeWLogoTasks, 2);
    const WLogoBackground& bg = kWLogoBackgrounds[index];
    LoadBgTiles(2, GBA_PTR(const void, bg.tiles), bg.tilesSize);
    LoadBgPalette(2, GBA_PTR(const void, bg.palette), bg.paletteSize);
    LoadBgMapLz77(2, GBA_PTR(const void, bg.map));
    sModeWLogoTask = TaskCreate(&sModeWLogoTasks, GetWlogoTask(index), nullptr);
    SetBgAffine(2, 0, 256, 256, 0x10000, 0x16800);
}

void mode_wLogo_1() {
    switch (sWLogoState) {
        case WLOGO_MODE_STATE_SELECT: {
            // Runs as a chain of states, one per frame. In the list, left wins over right, then A,
            // then B when several keys are pressed together.
            DrawTextSlots(35, 75, sWLogoNameSlots, sWLogoNamePalette, 20, sWLogoNameLength);
            u16 pressed = GetKeysPressed();
            if (pressed & DPAD_LEFT) {
                // The list wraps: left from position 0 goes to 12, and right from 12 goes to 0.
                sWLogoWorld = s8(sWLogoWorld <= 0 ? WLOGO_COUNT - 1 : sWLogoWorld - 1);
                LoadName();
            } else if (pressed & DPAD_RIGHT) {
                sWLogoWorld = s8(sWLogoWorld >= WLOGO_COUNT - 1 ? 0 : sWLogoWorld + 1);
                LoadName();
            } else if (pressed & A_BUTTON) {
                FadeStartOut(0, 16);
                DisableBg(0);
                DisableBg(1);
                // The logo is loaded on the next frame, after both list layers have been switched
                // off.
                sWLogoState = WLOGO_MODE_STATE_START;
            } else if (pressed & B_BUTTON) {
                ModeRequest(&gModeDebug, 0);
            }
            break;
        }
        case WLOGO_MODE_STATE_START:
            EVT_TRACE("story: logo viewer plays position %d (logo %d)", int(sWLogoWorld),
                      int(sWLogoWorldIds[sWLogoWorld]));
            // This is where the list position becomes a logo number; passing the position itself
            // would play the wrong logo.
            WLogoStartLogo(sWLogoWorldIds[sWLogoWorld]);
            sWLogoState = WLOGO_MODE_STATE_PLAY;
            break;
        case WLOGO_MODE_STATE_PLAY:
            if (sModeWLogoTask && IsTaskActive(sModeWLogoTask)) {
                TaskPoolUpdate(&sModeWLogoTasks);
                TaskPoolDraw(&sModeWLogoTasks);
            } else {
                // Reached when the logo's task has ended or could not be created.
                sWLogoState = WLOGO_MODE_STATE_RESTART;
            }
            break;
        case WLOGO_MODE_STATE_RESTART:
            // The timer starts at 0 when the mode is entered, so the request comes on the 10th
            // frame in this state.
            if (++sWLogoTimer >= WLOGO_RESTART_FRAMES) ModeRequest(&gModeWLogo, sWLogoWorld);
            break;
        default: break;
    }
}

void mode_wLogo_2() {
    FreeTextSlots(sWLogoNameSlots, WLOGO_NAME_SLOTS);
    if (sWLogoNamePalette) ReleaseObjPalette(sWLogoNamePalette);
    sWLogoNamePalette = nullptr;
    // The pool is initialised only after a logo has started. Leaving with B happens in the list
    // state, where there is nothing to destroy.
    if (sWLogoState == WLOGO_MODE_STATE_RESTART) TaskPoolDestroy(&sModeWLogoTasks);
    sModeWLogoTask = nullptr;
}

WLogoModeView GetWLogoModeView() { return {sWLogoWorld, sWLogoState, sWLogoTimer, sModeWLogoTask, sWLogoNameLength}; }
