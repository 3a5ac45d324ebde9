// The generated-room field mode and its room task.
#include "map/map_fld_mode.h"

#include <cstdarg>
#include <cstdio>

#include "bg.h"
#include "btl/btl_collider.h"
#include "btl/btl_start.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "map/fld_lockon.h"
#include "map/fld_scene.h"
#include "map/map_anm.h"
#include "map/map_decor.h"
#include "map/map_door.h"
#include "map/map_enm.h"
#include "map/map_floor.h"
#include "map/map_generate.h"
#include "map/map_gmk.h"
#include "map/map_menu.h"
#include "map/map_services.h"
#include "map/map_story.h"
#include "map/map_tutorial.h"
#include "map/wlogo.h"
#include "mode_table.h"
#include "msg/engine_calls.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

#define SONG_ALLMAP_OPEN 103
// Event 81 is swapped for 85 in MapFldExitRoom once GAME_FLAG_GULPGAGE_BATTLE is set.
#define EVENT_GULPGAGE 81
#define EVENT_GULPGAGE_AFTER 85

// Both handles refer to tasks in pools inside gMapRoomState and gFieldState. They are cleared on
// mode entry and exit, since they would dangle once those blocks are freed.
static Task* sMapFldWorldLogoTask;
static Task* sMapFldAllmapRoomTask;

// The doors get a pool of their own so that they update, draw and end together with the room task.
struct MapRndWork {
    TaskPool tasks;  // door tasks
};

// Takes printf-style arguments and formats into 200 bytes, so a longer message is cut to 199
// characters plus the terminator.
void FldTrace(const char* fmt, ...) {
    if (!PortHarnessTraceField()) return;
    char line[200];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    PortLog("trace: field %s", line);
}

static void MapFldHandedOver();
// clang-format off
static const MapSubStateName kSubStates[] = {
    {MapFldShowWorldLogo, "logo"},         {MapFldMain, "main"},          {MapFldStartBattle, "battle"},
    {MapFldOpenAllmap, "allmap"},          {MapFldExitRoom, "exit"},      {MapFldWaitMenu, "menu"},
    {MapFldWaitRoomCreate, "roomcreate"},  {MapFldHandedOver, "handedover"},
};
// clang-format on

static MapSubState sMapFld = {nullptr, "state", kSubStates, u8(sizeof kSubStates / sizeof kSubStates[0])};

// A trace line is written only when f is non-null and differs from the current state; a function
// absent from the name table shows as "?". Null clears the state silently.
void MapSubStateSet(MapSubState* s, ModeFunc f) {
    if (f && f != s->update) {
        const char* name = "?";
        for (u32 i = 0; i < s->nameCount; i++)
            if (s->names[i].f == f) name = s->names[i].name;
        FldTrace("%s %s", s->trace, name);
    }
    s->update = f;
}

// Runs the new state in the same frame, so f must not be null. The state is stored before the
// call, so f may itself switch to another one and that choice stands.
void MapSubStateSetAndRun(MapSubState* s, ModeFunc f) {
    MapSubStateSet(s, f);
    f();
}

void MapFldSetUpdate(ModeFunc f) { MapSubStateSet(&sMapFld, f); }

void MapFldSetUpdateAndRun(ModeFunc f) { MapSubStateSetAndRun(&sMapFld, f); }

ModeFunc MapFldGetUpdate() { return sMapFld.update; }

// After a hand-over the mode only waits for the next mode to start.
static void MapFldHandedOver() { DrawMapField(); }

// Zero means the world has no boss battle: world 5 gives 152, while worlds 8 and 9 give 0. Callers
// must test for it before using the id.
u8 GetWorldBossBattle(u8 world) {
    switch (world) {
        case 1: return 149;
        case 2: return 151;
        case 3: return 160;
        case 4: return 150;
        case 5: return 152;
        case 6: return 155;
        case 7: return 158;
        case 10: return 148;
        default: return 0;
    }
}

// Requests nothing when the id is 0, which is why MapFldExitRoom checks the id first and otherwise
// treats the door as an ordinary one.
void StartWorldBossBattle() {
    u8 id = GetWorldBossBattle(gGameState.world);
    if (id) ModeRequest(&gModeBattle, id);
}

// Worlds outside 1 to 12 fall back to logo 4, so both 0 and 13 give 4.
u8 MapFldWorldLogoId(u8 world) { return (world >= 1 && world <= 12) ? world : 4; }

// The logo goes into the room state's pool, which MapFldShowWorldLogo updates and draws by hand.
void MapFldCreateWorldLogo() {
    sMapFldWorldLogoTask = CreateWLogoTask(&gMapRoomState->tasks, MapFldWorldLogoId(gMapFloorState.world));
}

// The handle check keeps a second call from creating a duplicate, so states can call this on their
// way back to MapFldMain whether or not the task was killed.
static void CreateAllmapRoom() {
    if (!sMapFldAllmapRoomTask) sMapFldAllmapRoomTask = gMapServices.createAllmapRoomTask(&gFieldState->tasks);
}

void MapFldDestroyAllmapRoom() {
    if (sMapFldAllmapRoomTask) TaskKill(&gFieldState->tasks, sMapFldAllmapRoomTask);
    sMapFldAllmapRoomTask = nullptr;
}

void MapFldRestart() {
    DrawMapField();
    ModeRequest(&gModeMapFld, 0);
}

// ---- Room task ----

static void Task_MapRnd_0(void* work, const void*) {
    MapRndWork* w = static_cast<MapRndWork*>(work);
    TaskPoolInit(&w->tasks, 4);
    const MapRoomDef* def = nullptr;
    u8 world = gMapFloorState.world;
    // def stays null if the world is out of range or its record does not lie in ROM. Graphics
    // loading is then skipped, but the room is still generated.
    if (world < MAP_WORLD_COUNT && IsRomAddress(MapRoomDefAddr(world), sizeof(MapRoomDef), 4))
        def = GBA_PTR(const MapRoomDef, MapRoomDefAddr(world));
    if (def) {
        if (IsRomAddress(def->tiles, def->tilesSize)) {
            // BG3 and BG2 get the same tiles, while BG1 has its own set in tiles2.
            LoadBgTiles(3, GBA_PTR(const void, def->tiles), def->tilesSize);
            LoadBgTiles(2, GBA_PTR(const void, def->tiles), def->tilesSize);
        }
        if (IsRomAddress(def->tiles2, def->tilesSize2))
            LoadBgTiles(1, GBA_PTR(const void, def->tiles2), def->tilesSize2);
        if (IsRomAddress(def->palette, def->paletteSize)) {
            for (int bg = 1; bg <= 3; bg++) LoadBgPalette(bg, GBA_PTR(const void, def->palette), def->paletteSize);
        }
    }
    u16 cols = GetRandomMapWidth();
    gMapRoomState->cols = cols;
    gMapRoomState->rows = MAP_ROOM_ROWS;
    // Each room column is four tiles wide, so 20 columns give 80 tiles; the height is fixed at
    // 128.
    gFieldState->tileCols = u16(cols * 4);
    gFieldState->tileRows = 128;
    // Taken after the width is chosen, so the traced draw counts cover room generation and not the
    // width.
    u32 draws0 = gMapDrawCount;
    // A room number that is not a generated room was refused already: no grid.
    u8 built = 0;
    if (gMapFloorState.room < MAP_FLOOR_ROOM_COUNT) {
        built = MapGenerateRoom(cols, MAP_ROOM_ROWS);
    } else {
        MapSetGridSize(0, 0);
        MapSetRowBounds(0, 0);
        MapSetRoomDef(nullptr);
    }
    if (gGameState.fieldResume)
        FldTrace("room kept: floor %d room %u cols %u draws %u", int(gGameState.floor), gMapFloorState.room, cols,
                 unsigned(gMapDrawCount - draws0));
    else
        FldTrace(
            "room built: floor %d room %u world %u seed 0x%08X type %u form layout %u cols %u draws %u%s",
            int(gGameState.floor), gMapFloorState.room, world,
            unsigned(gMapFloorState.room < MAP_FLOOR_ROOM_COUNT ? gMapFloorState.rooms[gMapFloorState.room].seed : 0),
            gMapRoomState->roomType, gMapForm.layout, cols, unsigned(gMapDrawCount - draws0),
            built ? "" : " (refused)");
    // Doors that are absent or sealed get no task.
    for (u8 side = 0; side < MAP_DOOR_COUNT; side++) {
        const MapDoor* d = GetMapDoor(side);
        if (d && (d->flags & DOOR_FLAG_PRESENT) && !(d->flags & DOOR_FLAG_SEALED)) CreateMapDoorTask(&w->tasks, side);
    }
}

static u8 Task_MapRnd_1(void* work, Task*) {
    // The camera moves first, so the door tasks run against this frame's camera position.
    MapUpdateCamera(gFieldState->x2, gFieldState->y2);
    TaskPoolUpdate(&static_cast<MapRndWork*>(work)->tasks);
    return 1;
}

static void Task_MapRnd_2(void* work) { TaskPoolDraw(&static_cast<MapRndWork*>(work)->tasks); }

static void Task_MapRnd_3(void* work) {
    // The door tasks end before the room data is freed.
    TaskPoolDestroy(&static_cast<MapRndWork*>(work)->tasks);
    MapFreeRoom();
}

const TaskDesc gTaskDescMapRnd = {"Task_MapRnd", Task_MapRnd_0, Task_MapRnd_1,
                                  Task_MapRnd_2, Task_MapRnd_3, sizeof(MapRndWork)};

// ---- Mode ----

static const u8 kEntryFacing[4] = {173, 45, 211, 83};

// Expects gFieldState and gMapRoomState to be allocated already. The room task is created ahead of
// the gimmicks, enemies, decor and player, which are set up for the room it builds. The result can
// be null, so callers must check it before reading the song.
const MapRoomDef* MapSetUpRoomScene(bool dimmed) {
    UpdateGameWorld();

    SetupFieldBgs(2);
    SetBackdropColor(6, 31, 31);
    if (dimmed) SetBlendAlpha(6, 10);

    InitFieldState();
    ColliderPoolsInit();
    CreateMapRndTask();
    MapGmkInitRoom();
    MapEnmInitRoom();
    MapApplyRoomDecor();
    SpawnMapPlayer();

    TaskCreate(&gFieldState->tasks, &gTaskDescLockon, nullptr);
    const MapRoomDef* def = MapGetRoomDef();
    TaskCreate(&gFieldState->tasks, &gTaskDescMapAnm, def ? GBA_PTR(const void, def->tileAnims) : nullptr);
    return def;
}

static void Mode_MapFld_0(s32 arg) {
    PortLog("mode: %s arg %d", gModeMapFld.name, int(arg));
    sMapFld.update = nullptr;
    // Turning the player and starting the transition are for ordinary door entries; a floor's
    // first room and a resumed field skip both. Side 2 gives facing 211, and a side of 4 or more
    // leaves the angle unchanged.
    if ((gMapFloorState.flags & FLOOR_FLAG_LOGO_SHOWN) && !gGameState.fieldResume) {
        if (gMapFloorState.entrySide < 4) gGameState.fieldAngle = kEntryFacing[gMapFloorState.entrySide];
        StartFieldTransition();
    }
    gFieldState = static_cast<FieldState*>(EwramAlloc(sizeof(FieldState)));
    gMapRoomState = static_cast<MapRoomState*>(EwramAlloc(sizeof(MapRoomState)));
    *gFieldState = FieldState{};
    *gMapRoomState = MapRoomState{};
    sMapFldWorldLogoTask = nullptr;
    sMapFldAllmapRoomTask = nullptr;
    const MapRoomDef* def = MapSetUpRoomScene(false);
    FieldState* f = gFieldState;
    if (!(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_MAP))
        TaskCreate(&f->tasks, &gTaskDescMapTutorial, nullptr);

    // The floor's first room holds back lock-on and enemy spawning. MapFldShowWorldLogo lifts both
    // and creates the all-map room task when the logo ends.
    if (!(gMapFloorState.flags & FLOOR_FLAG_LOGO_SHOWN)) {
        MapFldSetUpdate(MapFldShowWorldLogo);
        f->flags |= FIELD_FLAG_NO_LOCKON | FIELD_FLAG_NO_ENEMY_SPAWN;
        MapSetCameraTarget(f->spawnX, f->spawnY);
        MapFldCreateWorldLogo();
    } else if (gGameState.fieldResume) {
        const FldPos& p = gGameState.fieldPosition;
        // Height is added to y because both move the view vertically: y 25600 with z -5120 aims
        // the camera at 20480.
        MapSetCameraTarget(p.x, p.y + p.z);
        // A cursor of 255 means there is no map menu to go back to; other values reopen the menu
        // over the resumed field.
        if (gGameState.mapMenuCursor == 255) {
            CreateAllmapRoom();
            MapFldSetUpdate(MapFldMain);
        } else {
            // Bit 12 of the display control register enables sprites, so they are switched off
            // before the menu task is created.
            gDispCnt &= u16(~0x1000);
            TaskCreate(&f->tasks, &gTaskDescMapMenu, nullptr);
            MapFldSetUpdate(MapFldWaitMenu);
        }
    } else {
        CreateAllmapRoom();
        MapSetCameraTarget(f->spawnX, f->spawnY);
        MapFldSetUpdate(MapFldMain);
    }
    // Must follow the branches above, which set the target the camera jumps to.
    MapSnapCamera();
    // Cleared last, because the room setup and the branches above still read the resume state.
    ClearFieldResume();
    // Reseeding after the room is built makes later draws depend on the frame counter instead of
    // the state generation left behind.
    SeedRandom(gFrameCounter);
    if (def) m4aSongNumStartOrContinue(def->song);
    FadeStartIn(FADE_MODE_BLACK, 16);
}

// Play time advances in every sub-state, including the wait after a hand-over.
static void Mode_MapFld_1() {
    if (sMapFld.update) sMapFld.update();
    UpdatePlayTime();
}

// The field is torn down before its memory is freed, because its task pool lives in that memory.
// Gimmick placements are kept when the field will be resumed, so the return finds the same ones.
void MapFreeRoomScene() {
    DestroyMapField();
    if (!gGameState.fieldResume) MapGmkFreePlacements();
    EwramFree(gFieldState);
    EwramFree(gMapRoomState);
    gFieldState = nullptr;
    gMapRoomState = nullptr;
}

static void Mode_MapFld_2() {
    MapFreeRoomScene();
    sMapFld.update = nullptr;
    sMapFldWorldLogoTask = nullptr;
    sMapFldAllmapRoomTask = nullptr;
}

const Mode gModeMapFld = {"Mode_MapFld", Mode_MapFld_0, Mode_MapFld_1, Mode_MapFld_2};

// ---- Sub-states ----

void MapFldShowWorldLogo() {
    // While the logo runs, only the two task pools are updated; colliders and the enemy spawner
    // stand still.
    if (sMapFldWorldLogoTask && IsTaskActive(sMapFldWorldLogoTask)) {
        TaskPoolUpdate(&gMapRoomState->tasks);
        TaskPoolDraw(&gMapRoomState->tasks);
        TaskPoolUpdate(&gFieldState->tasks);
        DrawMapField();
        return;
    }
    // Set once the logo has finished, so later rooms of the floor take the door path in
    // Mode_MapFld_0.
    gMapFloorState.flags |= FLOOR_FLAG_LOGO_SHOWN;
    sMapFldWorldLogoTask = nullptr;
    CreateAllmapRoom();
    gFieldState->flags &= ~u32(FIELD_FLAG_NO_LOCKON | FIELD_FLAG_NO_ENEMY_SPAWN);
    MapFldSetUpdateAndRun(MapFldMain);
}

// Starts the fade that the battle, all-map and exit states wait out before they request the next
// mode.
static void FadeOutLocked() {
    FadeStartOut(FADE_MODE_BLACK, 16);
    FadeLock();
}

// The checks run in priority order: battle, room exit, buttons, save menu, room creation, then an
// ordinary frame. A battle therefore wins over an exit flagged in the same frame. Each early
// return has to draw the field itself or through the state it runs.
void MapFldMain() {
    FieldState* f = gFieldState;
    MapRoomState* r = gMapRoomState;
    if (r->flags & ROOM_FLAG_START_BATTLE) {
        FadeOutLocked();
        MapFldSetUpdate(MapFldStartBattle);
        FldTrace("battle %u requested", r->battleId);
        DrawMapField();
        if (!FadeIsActive()) MapFldStartBattle();
        return;
    }
    if (f->flags & FIELD_FLAG_EXIT_ROOM) {
        FadeOutLocked();
        MapFldSetUpdateAndRun(MapFldExitRoom);
        return;
    }
    // Buttons are ignored during a fade, before the room-creation tutorial is done, while the
    // player is frozen or creating a room, and after an enemy has been struck.
    if (!FadeIsActive() && (gGameState.progression.tutorialFlags & TUTORIAL_FLAG_ROOM_CREATE) &&
        !(f->flags & (FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_ROOM_CREATE)) && !(r->flags & ROOM_FLAG_ENEMY_STRUCK)) {
        u16 pressed = GetKeysPressed();
        if (pressed & SELECT_BUTTON) {
            m4aSongNumStart(SONG_ALLMAP_OPEN);
            FadeOutLocked();
            MapFldSetUpdate(MapFldOpenAllmap);
            DrawMapField();
            if (!FadeIsActive()) MapFldOpenAllmap();
            return;
        }
        if (pressed & START_BUTTON) {
            MapFldDestroyAllmapRoom();
            TaskCreate(&f->tasks, &gTaskDescMapMenu, nullptr);
            // MapFldWaitMenu runs at once and returns to MapFldMain if no menu flag is set, so
            // creating the menu task must already have raised one.
            MapFldSetUpdateAndRun(MapFldWaitMenu);
            return;
        }
    }
    if (r->flags & ROOM_FLAG_SAVE_MENU_OPEN) {
        MapFldSetUpdateAndRun(MapFldWaitMenu);
        return;
    }
    if (f->flags & FIELD_FLAG_ROOM_CREATE) {
        MapFldDestroyAllmapRoom();
        MapFldSetUpdateAndRun(MapFldWaitRoomCreate);
        return;
    }
    UpdateMapField();
    DrawMapField();
    // Collisions are tested after the update, on this frame's positions.
    ColliderUpdateAll();
    MapEnmUpdateSpawner();
}

void MapFldStartBattle() {
    DrawMapField();
    if (FadeIsActive()) return;
    // Requested before the mode change, so that MapFreeRoomScene keeps the placements and the next
    // entry resumes here.
    RequestFieldResume();
    u8 id = gMapRoomState->battleId;
    // The tutorial battle replaces the normal one while the Dorran flag is set and its tutorial is
    // not yet done; both receive the same battle id.
    bool tutorial = (gGameState.flags & GAME_FLAG_DORRAN) &&
                    !(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_DORRAN_BATTLE);
    const FldPos& p = gFieldState->actor.fieldPosition;
    // Positions carry eight fraction bits, so 25728 is traced as 100.
    FldTrace("battle hand-over: %s %u, player at (%d, %d, %d)", tutorial ? "tutorial" : "battle", id, int(p.x >> 8),
             int(p.y >> 8), int(p.z >> 8));
    ModeRequest(tutorial ? &gModeDorranBtlTutorial : &gModeBattle, id);
    MapFldSetUpdate(MapFldHandedOver);
}

void MapFldOpenAllmap() {
    DrawMapField();
    if (FadeIsActive()) return;
    RequestFieldResume();
    ModeRequest(&gModeAllmap, 1);
    MapFldSetUpdate(MapFldHandedOver);
}

void MapFldExitRoom() {
    DrawMapField();
    if (FadeIsActive()) return;
    MapRoomState* r = gMapRoomState;
    u8 room = r->doorRoom;
    u8 side = r->doorSide;
    // Set before the branches, so whichever exit is taken, later frames only draw until the next
    // mode starts.
    MapFldSetUpdate(MapFldHandedOver);
    if (room == MAP_ROOM_EXIT_HALL) {
        FldTrace("exit to the exit hall");
        EnterExitHall();
        return;
    }
    if (room == MAP_ROOM_ENTRANCE_HALL) {
        FldTrace("exit to the entrance hall");
        EnterEntranceHall();
        return;
    }
    const u8* step = GetMapRoomEvent(gMapFloorState.eventStep);
    // A first byte of 255 marks a step without a story door.
    if (step && step[0] != 255) {
        const MapEventDoor* door = GetMapEventDoor(step[0]);
        // Both room and side must match; any other door leads on as an ordinary one even while a
        // story step is pending.
        if (door && door->room == room && door->side == side) {
            gGameState.roomEffect = 0;
            switch (door->kind) {
                case EVENT_DOOR_EVENT_ROOM:
                case EVENT_DOOR_WALK_IN: {
                    u16 event = step[1];
                    if (event == EVENT_GULPGAGE && (gGameState.flags & GAME_FLAG_GULPGAGE_BATTLE))
                        event = EVENT_GULPGAGE_AFTER;
                    FldTrace("story door kind %u: event %u", door->kind, event);
                    RequestEventMode(event);
                    return;
                }
                // Only traced here; the switch then ends and the chamber is entered through the
                // ordinary room change below.
                case EVENT_DOOR_HIDDEN_CHAMBER: FldTrace("story door kind 2: room %u", room); break;
                case EVENT_DOOR_BOSS_ROOM:
                    // A world without a boss battle leaves the switch too, so the door still leads
                    // somewhere.
                    if (GetWorldBossBattle(gGameState.world)) {
                        FldTrace("story door kind 4: boss battle %u", GetWorldBossBattle(gGameState.world));
                        StartWorldBossBattle();
                        return;
                    }
                    PortLog("field: world %u has no boss battle; the story door leads on as an ordinary door",
                            gGameState.world);
                    break;
                default: PortLog("field: story door of kind %u; it leads on as an ordinary door", door->kind); break;
            }
        }
    }
    FldTrace("exit through side %u to room %u", side, room);
    // The room is stored before the mode is requested, because Mode_MapFld_0 builds whichever room
    // is current.
    SetCurrentMapRoom(room, side);
    ModeRequest(&gModeMapFld, 0);
}

bool MapMenuOpen() {
    return (gFieldState->flags & FIELD_FLAG_MENU_OPEN) || (gMapRoomState->flags & ROOM_FLAG_SAVE_MENU_OPEN);
}

// Returns true after running one field frame, which tells the caller to stay in its state.
// Colliders and the enemy spawner are not run here, unlike in MapFldMain.
bool MapRunFieldWhile(bool waiting) {
    if (!waiting) return false;
    UpdateMapField();
    DrawMapField();
    return true;
}

void MapRestoreBg0() {
    SetupBg(0, 3, 31, 14);
    SetBgPriority(0, 0);
}

void MapRestoreCreatedRoom() {
    // Zero turns off all colour blending.
    gBldCnt = 0;
    SetBgPriority(0, 0);
    MapGmkCreateTasks();
    MapEnmRestoreFromCache();
}

void MapFldWaitMenu() {
    if (MapRunFieldWhile(MapMenuOpen())) return;
    MapRestoreBg0();
    MapGmkCreateTasks();
    // After the save menu the task may still exist, since that path never killed it; the call then
    // does nothing.
    CreateAllmapRoom();
    MapFldSetUpdateAndRun(MapFldMain);
}

void MapFldWaitRoomCreate() {
    FieldState* f = gFieldState;
    // Leaving is checked before the creation flag, so an exit is taken even if that flag is still
    // set.
    if (f->flags & FIELD_FLAG_EXIT_ROOM) {
        FadeOutLocked();
        MapFldSetUpdateAndRun(MapFldExitRoom);
        // Completes the room-creation tutorial, which unlocks the SELECT and START buttons in
        // MapFldMain.
        gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_ROOM_CREATE;
        return;
    }
    if (MapRunFieldWhile(f->flags & FIELD_FLAG_ROOM_CREATE)) return;
    // Reached once the creation flag has dropped; gimmicks and enemies must be back before
    // MapFldMain updates the field again.
    MapRestoreCreatedRoom();
    CreateAllmapRoom();
    MapFldSetUpdateAndRun(MapFldMain);
}
