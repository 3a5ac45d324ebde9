// The field debug mode and its flag-screen task. The room is built and runs
// as in the field mode; contact with an enemy never starts a battle, and
// Start switches to a free camera that leaves the player and enemies still.
#include "bg.h"
#include "btl/btl_collider.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "map/fld_lockon.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "map/map_anm.h"
#include "map/map_dbg.h"
#include "map/map_decor.h"
#include "map/map_enm.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "map/map_gmk.h"
#include "map/map_services.h"
#include "map/map_story.h"
#include "map/wlogo.h"
#include "mode_table.h"
#include "msg/text.h"
#include "port/port.h"
#include "random.h"

// Runs a generated room under two state machines that advance in the same frame. One is the
// sub-state in sMapDbg, which updates and draws the field; the other is the seed and world editor,
// a task in a pool of its own so that it goes on while the field stands still. They meet in
// sMapDbgEditing: the task raises it, the sub-state turns to MapDbgWaitEdit, and once it falls the
// mode is requested again to rebuild the room from the edited values. The editor's pool runs
// before the sub-state, so a change of the flag is seen in the same frame.
#define DISPCNT_BG1 0x200
#define DISPCNT_OBJ 0x1000

// Lives in the field's task pool. Non-null means the task exists, which keeps CreateAllmapRoom
// from making a second one.
static Task* sMapDbgAllmapRoomTask;
// Written by the editor task through MapDbgWork::editing, read by the sub-states. It stays 1 from
// the start of an edit, or of the switch to the flag screen, until the edit ends or the task is
// created anew.
static u8 sMapDbgEditing;
static TaskPool sMapDbgTasks;

// ---- Flag-screen and editor task ----

static bool LAndRHeld() { return (GetKeysHeld() & (L_BUTTON | R_BUTTON)) == (L_BUTTON | R_BUTTON); }

// Null when the current room number has no entry in the floor's table; the editor then shows seed
// 0 and leaves Up and Down without effect.
static MapFloorRoom* CurrentRoom() {
    return gMapFloorState.room < MAP_FLOOR_ROOM_COUNT ? GetMapFloorRoom(gMapFloorState.room) : nullptr;
}

static void FormatSeed(MapDbgWork* w) {
    const MapFloorRoom* r = CurrentRoom();
    w->seedTextLength = FormatSmallFontHex(r ? r->seed : 0, w->seedText);
    w->cursorTextLength = EncodeSmallFontString("-", &w->cursorText);
}

static void FormatCode(MapDbgWork* w) {
    w->codeTextLength = FormatSmallFontHex(GetMapRoomDebugCode(CurrentRoom()), w->codeText);
}

static void StartEditing(MapDbgWork* w) {
    if (w->editing) *w->editing = 1;
    // Loaded only when missing, so a set already held is not lost by loading over it.
    if (!w->tiles) w->tiles = LoadSmallFontTiles();
    if (!w->palette) w->palette = LoadSmallFontPalette();
    w->visible = 1;
    FormatSeed(w);
    FormatCode(w);
    FldTrace("debug: edit seed %08x world %u", unsigned(CurrentRoom() ? CurrentRoom()->seed : 0),
             unsigned(gMapFloorState.world));
    w->update = MapDbgEditSeed;
}

// A, B or Start end the editing; the mode then rebuilds the room.
static bool EndEditing(MapDbgWork* w) {
    if (!(GetKeysPressed() & (A_BUTTON | B_BUTTON | START_BUTTON))) return false;
    // Lets MapDbgWaitEdit go on; it runs later in this same frame and requests the mode again.
    if (w->editing) *w->editing = 0;
    w->visible = 0;
    FreeSmallFontResources(w->tiles, w->palette);
    w->tiles = nullptr;
    w->palette = nullptr;
    FldTrace("debug: edit done: seed %08x world %u code %08x", unsigned(CurrentRoom() ? CurrentRoom()->seed : 0),
             unsigned(gMapFloorState.world), unsigned(GetMapRoomDebugCode(CurrentRoom())));
    w->update = MapDbgWaitInput;
    return true;
}

void MapDbgWaitInput(MapDbgWork* w) {
    if (!LAndRHeld()) return;
    u16 trg = GetKeysPressed();
    // Start wins when both buttons go down together. The editor's first update comes a frame
    // later, so this press of Start does not also end it.
    if (trg & START_BUTTON) return StartEditing(w);
    if (!(trg & SELECT_BUTTON)) return;
    // No editor opens here: the flag merely holds the field in MapDbgWaitEdit until the mode
    // changes. Task_MapDbg_0 clears it when the debug mode comes back.
    if (w->editing) *w->editing = 1;
    FldTrace("debug: flag screen");
    RequestFieldResume();
    ModeRequest(&gModeDebflag, 1);
}

void MapDbgEditSeed(MapDbgWork* w) {
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    // Keeps the shift below at 28 bits or less; a cursor of 8 would shift a 32-bit value by 32,
    // which is undefined.
    if (w->seedCursor > 7) w->seedCursor = 0;
    // One unit of the chosen hex digit: cursor 3 gives 1 << 12 = 0x1000. The whole seed is added
    // to, so Up on 0x0000F000 carries into the next digit and gives 0x00010000.
    u32 step = 1u << (4 * w->seedCursor);
    if (MapFloorRoom* r = CurrentRoom()) {
        if (rep & DPAD_UP)
            r->seed += step;
        else if (rep & DPAD_DOWN)
            r->seed -= step;
    }
    // Left goes to the higher digit and Right to the lower. Adding 7 and masking with 7 is a step
    // of -1 that wraps from 0 to 7.
    if (trg & DPAD_LEFT)
        w->seedCursor = u8((w->seedCursor + 1) & 7);
    else if (trg & DPAD_RIGHT)
        w->seedCursor = u8((w->seedCursor + 7) & 7);
    FormatSeed(w);
    if (trg & SELECT_BUTTON) {
        gMapFloorState.world = u8(gMapFloorState.world >= MAPDBG_WORLD_MAX ? 0 : gMapFloorState.world + 1);
        FormatCode(w);
    }
    // Returns before EndEditing, so A, B or Start pressed in the same frame as L or R is ignored.
    if (trg & (L_BUTTON | R_BUTTON)) {
        w->update = MapDbgEditWorld;
        return;
    }
    EndEditing(w);
}

void MapDbgEditWorld(MapDbgWork* w) {
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    if (w->codeCursor == 0) {
        u8& world = gMapFloorState.world;
        // Up from 12 gives 0 and Down from 0 gives 12. A world above 12 is brought back into range
        // by one press, to 0 with Up or 12 with Down.
        if (rep & DPAD_UP)
            world = u8(world >= MAPDBG_WORLD_MAX ? 0 : world + 1);
        else if (rep & DPAD_DOWN)
            world = u8(world == 0 || world > MAPDBG_WORLD_MAX ? MAPDBG_WORLD_MAX : world - 1);
    }
    FormatCode(w);
    if (trg & (L_BUTTON | R_BUTTON)) {
        w->update = MapDbgEditSeed;
        return;
    }
    EndEditing(w);
}

static void Task_MapDbg_0(void* work, const void* arg) {
    MapDbgWork* w = static_cast<MapDbgWork*>(work);
    *w = MapDbgWork{};
    w->editing = static_cast<u8*>(const_cast<void*>(arg));
    // A flag left at 1 by the flag-screen path would send the new room straight into
    // MapDbgWaitEdit.
    if (w->editing) *w->editing = 0;
    w->update = MapDbgWaitInput;
}

static u8 Task_MapDbg_1(void* work, Task*) {
    MapDbgWork* w = static_cast<MapDbgWork*>(work);
    if (w->update) w->update(w);
    return 1;
}

// The seed with a mark under the digit being edited, and the room's code.
static void Task_MapDbg_2(void* work) {
    MapDbgWork* w = static_cast<MapDbgWork*>(work);
    if (!w->visible || !w->tiles) return;
    DrawSmallFontString(8, 8, w->seedText, w->tiles, w->palette, 0, w->seedTextLength);
    // The seed text starts at x 8 with 8 pixels a glyph, and its lowest digit is glyph 9. Cursor 0
    // puts the mark at x 80, cursor 7 at x 24, just after the "0x".
    if (w->update.get() == MapDbgEditSeed)
        DrawSmallFontString(s16(8 + 8 * (9 - w->seedCursor)), 16, &w->cursorText, w->tiles, w->palette, 0,
                            w->cursorTextLength);
    DrawSmallFontString(8, 24, w->codeText, w->tiles, w->palette, 0, w->codeTextLength);
}

static void Task_MapDbg_3(void* work) {
    MapDbgWork* w = static_cast<MapDbgWork*>(work);
    FreeSmallFontResources(w->tiles, w->palette);
    w->tiles = nullptr;
    w->palette = nullptr;
}

const TaskDesc gTaskDescMapDbg = {"Task_MapDbg", Task_MapDbg_0, Task_MapDbg_1,
                                  Task_MapDbg_2, Task_MapDbg_3, sizeof(MapDbgWork)};

// World 3, event step 2, room 5, card value 7, room type 9 and floor 1 give 0x10970523. With a
// null room the card value and room type stay 0.
u32 GetMapRoomDebugCode(const MapFloorRoom* room) {
    const MapFloorState& f = gMapFloorState;
    u32 code = (f.world & 0xFu) | (f.eventStep & 0xFu) << 4 | u32(f.room) << 8;
    if (room) code |= (room->cardValue & 0xFu) << 16 | u32(room->roomType) << 20;
    return code | (u32(gGameState.floor) & 0xFu) << 28;
}

// ---- Sub-states ----

static const MapSubStateName kSubStates[] = {
    {MapDbgMain, "main"},     {MapDbgExitRoom, "exit"}, {MapDbgFreeCameraMode, "freecamera"},
    {MapDbgWaitEdit, "edit"}, {MapDbgWaitMenu, "menu"}, {MapDbgWaitRoomCreate, "roomcreate"},
};

static MapSubState sMapDbg = {nullptr, "debug state", kSubStates, u8(sizeof kSubStates / sizeof kSubStates[0])};

void MapDbgSetUpdate(void (*f)()) { MapSubStateSet(&sMapDbg, f); }

void MapDbgSetUpdateAndRun(void (*f)()) { MapSubStateSetAndRun(&sMapDbg, f); }

static void CreateAllmapRoom() {
    if (!sMapDbgAllmapRoomTask) sMapDbgAllmapRoomTask = gMapServices.createAllmapRoomTask(&gFieldState->tasks);
}

static void KillAllmapRoom() {
    if (sMapDbgAllmapRoomTask) TaskKill(&gFieldState->tasks, sMapDbgAllmapRoomTask);
    sMapDbgAllmapRoomTask = nullptr;
}

static void LeaveRoom() {
    // The fade must start first: MapDbgExitRoom is run at once and leaves the room as soon as it
    // finds no fade active.
    FadeStartOut(FADE_MODE_BLACK, 16);
    MapDbgSetUpdateAndRun(MapDbgExitRoom);
}

void MapDbgMain() {
    FieldState* f = gFieldState;
    MapRoomState* r = gMapRoomState;
    // The two hit flags go with the battle request. Left set, ROOM_FLAG_ENEMY_STRUCK would keep
    // the doors from accepting a hit.
    if (r->flags & ROOM_FLAG_START_BATTLE) {
        FldTrace("debug: battle %u not started", r->battleId);
        r->flags &= ~u32(ROOM_FLAG_START_BATTLE | ROOM_FLAG_ENEMY_STRUCK | ROOM_FLAG_ATTACK_HIT);
    }
    if (f->flags & FIELD_FLAG_EXIT_ROOM) return LeaveRoom();
    if (r->flags & ROOM_FLAG_SAVE_MENU_OPEN) {
        // The all-map task is absent while the menu or a room creation runs; MapDbgWaitMenu and
        // MapDbgWaitRoomCreate make it again before returning here.
        KillAllmapRoom();
        return MapDbgSetUpdateAndRun(MapDbgWaitMenu);
    }
    if (f->flags & FIELD_FLAG_ROOM_CREATE) {
        KillAllmapRoom();
        return MapDbgSetUpdateAndRun(MapDbgWaitRoomCreate);
    }
    if (sMapDbgEditing) return MapDbgSetUpdateAndRun(MapDbgWaitEdit);
    UpdateMapField();
    DrawMapField();
    ColliderUpdateAll();
    MapEnmUpdateSpawner();
    // With L and R held, Start and Select belong to the editor task in MapDbgWaitInput.
    if (LAndRHeld()) return;
    u16 trg = GetKeysPressed();
    if (trg & START_BUTTON)
        MapDbgSetUpdate(MapDbgFreeCameraMode);
    else if (trg & SELECT_BUTTON)
        ModeRequest(&gModeMapChk, 0);
}

void MapDbgExitRoom() {
    DrawMapField();
    if (FadeIsActive()) return;
    MapRoomState* r = gMapRoomState;
    u8 room = r->doorRoom;
    // With no sub-state set, Mode_MapDbg_1 skips this step, so the mode is not requested a second
    // time.
    MapDbgSetUpdate(nullptr);
    SetCurrentMapRoom(room, r->doorSide);
    FldTrace("debug: exit to room %u", room);
    if (room == MAP_ROOM_EXIT_HALL || room == MAP_ROOM_ENTRANCE_HALL)
        RequestMapMode();
    else
        ModeRequest(&gModeMapDbg, 0);
}

void MapDbgFreeCameraInput() {
    u16 held = GetKeysHeld(), trg = GetKeysPressed();
    s32 dx = 0, dy = 0;
    if (held & DPAD_RIGHT)
        dx = MAPDBG_CAMERA_STEP;
    else if (held & DPAD_LEFT)
        dx = -MAPDBG_CAMERA_STEP;
    if (held & DPAD_DOWN)
        dy = MAPDBG_CAMERA_STEP;
    else if (held & DPAD_UP)
        dy = -MAPDBG_CAMERA_STEP;
    // The step of 1024 in 8.8 is 4 pixels a frame on each axis. Right wins over Left and Down over
    // Up when both are held.
    if (dx || dy) MapMoveCameraTarget(dx, dy);
    if (trg & A_BUTTON) gDispCnt ^= DISPCNT_BG1;
    if (trg & B_BUTTON) gDispCnt ^= DISPCNT_OBJ;
}

void MapDbgFreeCameraMode() {
    if (sMapDbgEditing) return MapDbgSetUpdateAndRun(MapDbgWaitEdit);
    MapDbgFreeCameraInput();
    // UpdateMapField, the colliders and the enemy spawner are left out here. Room exits, menus and
    // battle requests are not looked at either until MapDbgMain runs again.
    TaskPoolUpdate(&gFieldState->tasks);
    DrawMapField();
    if (LAndRHeld()) return;
    u16 trg = GetKeysPressed();
    if (trg & START_BUTTON)
        MapDbgSetUpdate(MapDbgMain);
    else if (trg & SELECT_BUTTON)
        ModeRequest(&gModeMapChk, 0);
}

void MapDbgWaitEdit() {
    DrawMapField();
    if (sMapDbgEditing) return;
    MapDbgSetUpdate(nullptr);
    ModeRequest(&gModeMapDbg, 0);
}

void MapDbgWaitMenu() {
    if (MapRunFieldWhile(MapMenuOpen())) return;
    CreateAllmapRoom();
    MapGmkCreateTasks();
    MapDbgSetUpdateAndRun(MapDbgMain);
}

void MapDbgWaitRoomCreate() {
    FieldState* f = gFieldState;
    // Must come before the wait: the walk into the new room sets the exit flag but leaves
    // FIELD_FLAG_ROOM_CREATE set, so the wait below would not end.
    if (f->flags & FIELD_FLAG_EXIT_ROOM) return LeaveRoom();
    if (MapRunFieldWhile(f->flags & FIELD_FLAG_ROOM_CREATE)) return;
    MapRestoreCreatedRoom();
    CreateAllmapRoom();
    MapDbgSetUpdateAndRun(MapDbgMain);
}

// ---- Mode ----

static void Mode_MapDbg_0(s32 arg) {
    PortLog("mode: %s arg %d", gModeMapDbg.name, int(arg));
    sMapDbg.update = nullptr;
    sMapDbgAllmapRoomTask = nullptr;
    gFieldState = static_cast<FieldState*>(EwramAlloc(sizeof(FieldState)));
    gMapRoomState = static_cast<MapRoomState*>(EwramAlloc(sizeof(MapRoomState)));
    // Either block may be the one that failed, so the other is given back. Both pointers end as
    // null, which tells Mode_MapDbg_2 that there is no room scene to free.
    if (!gFieldState || !gMapRoomState) {
        PortLog("field: no memory for the debug room; back to the map launcher");
        if (gFieldState) EwramFree(gFieldState);
        if (gMapRoomState) EwramFree(gMapRoomState);
        gFieldState = nullptr;
        gMapRoomState = nullptr;
        ModeRequest(&gModeMapChk, 0);
        return;
    }
    *gFieldState = FieldState{};
    *gMapRoomState = MapRoomState{};
    const MapRoomDef* def = MapSetUpRoomScene(true);
    FieldState* f = gFieldState;
    CreateAllmapRoom();
    if (gGameState.fieldResume) {
        const FldPos& p = gGameState.fieldPosition;
        // Height is added to y because the view works in screen positions, where y + z is the
        // drawn row.
        MapSetCameraTarget(p.x, p.y + p.z);
    } else {
        MapSetCameraTarget(f->spawnX, f->spawnY);
    }
    MapDbgSetUpdate(MapDbgMain);
    MapSnapCamera();
    // Cleared once the camera choice has read it; left set, MapApplyRoomDecor would skip the decor
    // of the next room.
    ClearFieldResume();
    SeedRandom(gFrameCounter);
    if (def) m4aSongNumStartOrContinue(def->song);
    TaskPoolInit(&sMapDbgTasks, 1);
    TaskCreate(&sMapDbgTasks, &gTaskDescMapDbg, &sMapDbgEditing);
    TaskCreate(&f->tasks, &gTaskDescMapDmg, nullptr);
    FadeStartIn(FADE_MODE_BLACK, 16);
}

static void Mode_MapDbg_1() {
    TaskPoolUpdate(&sMapDbgTasks);
    TaskPoolDraw(&sMapDbgTasks);
    if (sMapDbg.update) sMapDbg.update();
    UpdatePlayTime();
}

static void Mode_MapDbg_2() {
    if (gFieldState) MapFreeRoomScene();
    gFieldState = nullptr;
    gMapRoomState = nullptr;
    sMapDbg.update = nullptr;
    sMapDbgAllmapRoomTask = nullptr;
    TaskPoolDestroy(&sMapDbgTasks);
}

const Mode gModeMapDbg = {"Mode_MapDbg", Mode_MapDbg_0, Mode_MapDbg_1, Mode_MapDbg_2};
