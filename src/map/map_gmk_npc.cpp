// The gimmicks one talks to: the save point (opens the save menu), the shop
// keeper (the card shop) and the world-warp point of the fixed halls.
#include "fade.h"
#include "fld_player.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "lib/m4a.h"
#include "map/fld_scene.h"
#include "map/fld_spark.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "map/map_gmk_tasks.h"
#include "map/map_menu.h"
#include "map_gmk_assets.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "port/bot.h"

#define SONG_TALK 102
#define SONG_SHOP 207
#define MSG_SAVE_FIRST 103
#define MSG_SAVE_AGAIN 105
#define MSG_WARP_FIRST 132

// An address range outside the cartridge gives null, so callers leave that piece of art out
// instead of reading it.
static const void* Rom(u32 addr, u32 size) { return IsRomAddress(addr, size) ? GBA_PTR(const void, addr) : nullptr; }

// Set-up shared by all three gimmicks; only the record, the object kind and the collider radius
// differ. It leaves w->update alone, so each init must set a first state afterwards: NpcStep takes
// a null state as finished and would end the task on its first update.
static void NpcInit(MapGmkNpcWork* w, MapGmkPlacement* p, const MapGmkDef* def, u16 kind, u16 radius) {
    w->placement = p;
    w->obj = FldObj{};
    w->obj.fieldPosition = p->pos;
    w->obj.height = s16(def->height);
    w->obj.kind = kind;
    w->gfx = nullptr;
    w->targeted = w->firstVisit = 0;
    const void* pal = Rom(def->palette, 32);
    w->palette = pal ? LoadObjPalette(pal, 32) : nullptr;
    // The tile block is allocated without a source, which is attached only if the allocation
    // succeeded and the whole tile range lies in the cartridge.
    w->tiles = AllocObjTiles(def->tilesSize, nullptr);
    if (ObjTiles* t = w->tiles; t && Rom(def->tiles, def->tilesSize))
        SetObjTileSource(t, Rom(def->tiles, def->tilesSize));
    // One bad table rejects both. The animation then never starts, w->gfx stays null and
    // NpcDrawSprite draws nothing, while the collider and the talk logic still work.
    bool ok = IsRomAddress(def->anims, 4, 4) && IsRomAddress(def->gfxTable, 4, 4);
    AnimInit(&w->anim, ok ? GBA_PTR(const AnimTableEntry, def->anims) : nullptr,
             ok ? GBA_PTR(const AnimGfxEntry, def->gfxTable) : nullptr);
    if (w->anim.anims) {
        AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
        w->gfx = AnimGetGfx(&w->anim);
    }
    ColliderInit(&w->collider, COLLIDER_TYPE_NPC, radius, 24);
    ColliderSetPosition(&w->collider, w->obj.fieldPosition.x, w->obj.fieldPosition.y, w->obj.fieldPosition.z);
    TaskPoolInit(&w->tasks, 1);
    TaskPoolInit(&w->tasks2, 1);
    FldObjRegister(&w->obj);
}

static void NpcRelease(MapGmkNpcWork* w) {
    ReleaseObjGfx(&w->tiles, &w->palette);
    ColliderUnregister(&w->collider);
    TaskPoolDestroy(&w->tasks);
    TaskPoolDestroy(&w->tasks2);
    FldObjUnregister(&w->obj);
}

// Positions carry 8 fraction bits, so they are shifted to pixels before the camera is subtracted;
// height z is added to the screen y. The sort value falls by 4 for each pixel down the room: y 100
// gives -4500, stored as 61036, and y 101 gives 61032.
static void NpcDrawSprite(MapGmkNpcWork* w) {
    if (!w->gfx) return;
    const FldPos& o = w->obj.fieldPosition;
    s32 py = o.y >> 8;
    DrawSprite(s16((o.x >> 8) - (gFieldState->x >> 8)), s16(py + (o.z >> 8) - (gFieldState->y >> 8)), w->gfx, w->tiles,
               w->palette, nullptr, 0x800, u16(-4 * py - 4100));
}

static bool APressed() { return GetKeysPressed() & A_BUTTON; }
static bool LockedOn(const MapGmkNpcWork* w) { return gFieldState->lockonTarget.get() == &w->obj; }

// Runs the state; 0 once it became null (the gimmick handed over).
static u8 NpcStep(MapGmkNpcWork* w) {
    if (w->anim.frames) w->gfx = AnimUpdate(&w->anim);
    if (MapGmkNpcFn* f = w->update) f(w);
    // The state is read again because the call above may have cleared it; the task then ends in
    // this same update.
    return w->update ? 1 : 0;
}

// ---- Save point ----

static void SaveCheckTalk(MapGmkNpcWork* w);

// The menu goes into the field's pool, not w->tasks, because clearing the state ends this gimmick
// and NpcRelease destroys its own pools.
static void OpenSaveMenu(MapGmkNpcWork* w) {
    TaskCreate(&gFieldState->tasks, &gTaskDescMapSave, nullptr);
    w->update = nullptr;
}

// The freeze and tutorial flags stay set when the menu opens. The room flag is what tells
// SaveCheckFirstTalk, once the gimmick is made again, to go on with the second message.
static void SaveWaitMessage(MapGmkNpcWork* w) {
    if (!IsMessageWindowOpen()) OpenSaveMenu(w);
}

static void SaveWaitFirstTalkEnd(MapGmkNpcWork* w) {
    if (IsMessageWindowOpen()) return;
    // Only here does the first talk finish: both temporary flags are dropped and the progression
    // flag is set, so later inits start directly in SaveCheckTalk.
    gMapRoomState->flags &= ~u32(ROOM_FLAG_TUTORIAL_ACTIVE);
    gFieldState->flags &= ~u32(FIELD_FLAG_FREEZE_PLAYER);
    gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_SAVE_POINT;
    w->update = SaveCheckTalk;
}

// The first talk spans two lives of the task, told apart by the room flag. Flag clear: a lock-on
// alone, without A, shows message 103 and then the menu. Flag set: message 105 follows and
// ordinary talking begins.
static void SaveCheckFirstTalk(MapGmkNpcWork* w) {
    if (gMapRoomState->flags & ROOM_FLAG_TUTORIAL_ACTIVE) {
        gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
        CreateCardMessageTask(&w->tasks, 0, MSG_SAVE_AGAIN);
        w->update = SaveWaitFirstTalkEnd;
    } else if (LockedOn(w)) {
        gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
        gMapRoomState->flags |= ROOM_FLAG_TUTORIAL_ACTIVE;
        CreateCardMessageTask(&w->tasks, 0, MSG_SAVE_FIRST);
        w->update = SaveWaitMessage;
    }
}

static void SaveCheckTalk(MapGmkNpcWork* w) {
    if (gMapRoomState->flags & ROOM_FLAG_TUTORIAL_ACTIVE) return;
    if (!IsFldObjTalkTarget(&w->obj) || !APressed()) return;
    m4aSongNumStart(SONG_TALK);
    gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
    OpenSaveMenu(w);
}

static void SaveInit(void* work, const void* arg) {
    MapGmkNpcWork* w = static_cast<MapGmkNpcWork*>(work);
    NpcInit(w, static_cast<MapGmkPlacement*>(const_cast<void*>(arg)), &gMapGmk04Def, FLDOBJ_KIND_FIXTURE, 24);
    w->update = (gGameState.progression.tutorialFlags & TUTORIAL_FLAG_SAVE_POINT) ? SaveCheckTalk : SaveCheckFirstTalk;
    PortBotSavePoint(&w->obj.fieldPosition);
}

static u8 SaveUpdate(void* work, Task*) {
    MapGmkNpcWork* w = static_cast<MapGmkNpcWork*>(work);
    // The message pool runs before the interruption test, so it still gets its update in the frame
    // that ends the task.
    TaskPoolUpdate(&w->tasks);
    if (IsMapInterrupted()) return 0;
    return NpcStep(w);
}

static void SaveDraw(void* work) {
    MapGmkNpcWork* w = static_cast<MapGmkNpcWork*>(work);
    TaskPoolDraw(&w->tasks);
    NpcDrawSprite(w);
}

static void SaveDestroy(void* work) {
    // The bot was given a pointer into this work area, so it is withdrawn before the gimmick is
    // released.
    PortBotSavePoint(nullptr);
    NpcRelease(static_cast<MapGmkNpcWork*>(work));
}

const TaskDesc gTaskDescMapGmk04 = {"Task_MapGmk04", SaveInit,    SaveUpdate,
                                    SaveDraw,        SaveDestroy, sizeof(MapGmkNpcWork)};

// ---- Shop keeper ----

static void ShopEnter(MapGmkNpcWork* w) {
    // Polled every frame so that the mode changes only after the fade-out has ended.
    if (FadeIsActive()) return;
    MapFloorRoom* r = GetMapFloorRoom(gMapFloorState.room);
    // A room without a record counts as another visit. With a record, the first entry requests the
    // mode with 1 and marks the room; the next entry passes 0.
    bool first = r && !(r->flags & FLOOR_ROOM_FLAG_SHOP_VISITED);
    if (first) r->flags |= FLOOR_ROOM_FLAG_SHOP_VISITED;
    FldTrace("shop: %s visit", first ? "first" : "another");
    ModeRequest(&gModeMsTop, first ? 1 : 0);
    w->update = nullptr;
}

static void ShopCheckTalk(MapGmkNpcWork* w) {
    if (!w->targeted || !APressed()) return;
    gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
    RequestFieldResume();
    FadeStartOut(0, 16);
    m4aSongNumStart(SONG_SHOP);
    w->update = ShopEnter;
}

static void ShopInit(void* work, const void* arg) {
    MapGmkNpcWork* w = static_cast<MapGmkNpcWork*>(work);
    NpcInit(w, static_cast<MapGmkPlacement*>(const_cast<void*>(arg)), &gMapGmk05Def, FLDOBJ_KIND_NPC, 16);
    // Shadow and talk tasks sit in separate pools so that ShopDraw can always draw the first and
    // draw the second only while the keeper is targeted.
    TaskCreate(&w->tasks, &gTaskDescFldShadow, &w->obj);
    TaskCreate(&w->tasks2, &gTaskDescMapTalk, &w->obj);
    w->update = ShopCheckTalk;
}

static u8 ShopUpdate(void* work, Task*) {
    MapGmkNpcWork* w = static_cast<MapGmkNpcWork*>(work);
    if (IsMapInterrupted()) return 0;
    TaskPoolUpdate(&w->tasks);
    TaskPoolUpdate(&w->tasks2);
    // Must come before NpcStep, since ShopCheckTalk reads this value in the same frame; ShopDraw
    // uses it too.
    w->targeted = IsFldObjTalkTarget(&w->obj) ? 1 : 0;
    return NpcStep(w);
}

static void ShopDraw(void* work) {
    MapGmkNpcWork* w = static_cast<MapGmkNpcWork*>(work);
    NpcDrawSprite(w);
    // The shadow fields are filled in before the pool that holds the shadow task is drawn. The
    // shadow lies at ground height and sorts one above the sprite: at y 100, 61037 against 61036.
    w->obj.shadowZ = w->obj.fieldPosition.ground;
    w->obj.shadowPriority = u16(-4 * (w->obj.fieldPosition.y >> 8) - 4099);
    TaskPoolDraw(&w->tasks);
    if (w->targeted) TaskPoolDraw(&w->tasks2);
}

static void ShopDestroy(void* work) { NpcRelease(static_cast<MapGmkNpcWork*>(work)); }

const TaskDesc gTaskDescMapGmk05 = {"Task_MapGmk05", ShopInit,    ShopUpdate,
                                    ShopDraw,        ShopDestroy, sizeof(MapGmkNpcWork)};

// ---- World-warp point ----

static void WarpCheckTalk(MapGmkNpcWork* w);

static void WarpEnter(MapGmkNpcWork* w) {
    if (FadeIsActive()) return;
    ModeRequest(&gModeWorldwarp, 0);
    w->update = nullptr;
}

static void WarpWaitMessage(MapGmkNpcWork* w) {
    if (IsMessageWindowOpen()) {
        // Renewed on every frame the window is open, so the delay is not used up while the player
        // reads.
        gFieldState->lockonDelay = 30;
        return;
    }
    gFieldState->flags &= ~u32(FIELD_FLAG_FREEZE_PLAYER);
    gMapRoomState->flags &= ~u32(ROOM_FLAG_TUTORIAL_ACTIVE);
    gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_WARP_POINT;
    w->update = WarpCheckTalk;
}

static void WarpCheckTalk(MapGmkNpcWork* w) {
    // The introduction needs only a lock-on and takes precedence over A. Once WarpWaitMessage has
    // set the progression flag, this branch is closed and A starts the warp.
    if (LockedOn(w) && !(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_WARP_POINT)) {
        gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
        gMapRoomState->flags |= ROOM_FLAG_TUTORIAL_ACTIVE;
        CreateCardMessageTask(&w->tasks, 0, MSG_WARP_FIRST);
        gFieldState->lockonDelay = 30;
        w->update = WarpWaitMessage;
    } else if (IsFldObjTalkTarget(&w->obj) && APressed()) {
        m4aSongNumStart(SONG_TALK);
        gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
        RequestFieldResume();
        FadeStartOut(0, 16);
        w->update = WarpEnter;
    }
}

static void WarpInit(void* work, const void* arg) {
    MapGmkNpcWork* w = static_cast<MapGmkNpcWork*>(work);
    NpcInit(w, static_cast<MapGmkPlacement*>(const_cast<void*>(arg)), &gMapGmk06Def, FLDOBJ_KIND_FIXTURE, 24);
    w->placement = nullptr;  // the warp keeps no placement
    w->update = WarpCheckTalk;
}

static void WarpDestroy(void* work) { NpcRelease(static_cast<MapGmkNpcWork*>(work)); }

// Update and draw are the save point's, as they touch only shared fields. Destroy is separate
// because SaveDestroy would also clear the bot's save point, which the warp never sets.
const TaskDesc gTaskDescMapGmk06 = {"Task_MapGmk06", WarpInit,    SaveUpdate,
                                    SaveDraw,        WarpDestroy, sizeof(MapGmkNpcWork)};
