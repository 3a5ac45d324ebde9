// The tutorial room's door: struck, it opens the map-card choice; once a room
// is made behind it, it shows open, and stepping onto it enters the world.
#include "card/map_card.h"
#include "fade.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "map/fld_scene.h"
#include "map/fld_spark.h"
#include "map/map_door.h"
#include "map/map_floor.h"
#include "map/map_gmk_tasks.h"
#include "map_gmk_assets.h"

// Runs the door as a chain of states: wait for a strike, wait for the card choice, wait for the
// door to open, then idle. A strike starts the room-creation task in the door's own pool and
// points the room state at the door. A chosen card makes the room; a choice ended without one
// leads back to waiting. Each update tests for the player on the opened door, then runs the state,
// then the pool.
#define SONG_DOOR_STRUCK 220
#define DOOR_TILE_BYTES 1024
#define DOOR_FRAME_CLOSED 0
#define DOOR_FRAME_OPEN 1

struct MapGmkTutorialWork;
typedef void MapGmkTutorialFn(MapGmkTutorialWork* w);

struct MapGmkTutorialWork {
    FldObj obj;
    Collider collider;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    u8 spare[4];
    u8 opened;
    GbaPtr<MapGmkTutorialFn> update;
    TaskPool tasks;
};

static const u16* DoorFrame(u32 index) {
    // The table holds 4-byte ROM addresses, so frame 1 is read at offset 4. The entry and the
    // address in it are both checked before use.
    u32 at = MAP_GMK_FRAMES + 4 * index;
    if (!IsRomAddress(at, 4, 4)) return nullptr;
    u32 frame = *GBA_PTR(const u32, at);
    return IsRomAddress(frame, 2, 2) ? GBA_PTR(const u16, frame) : nullptr;
}

static void ShowFrame(MapGmkTutorialWork* w, u32 index) {
    u32 src = MAP_GMK_TILES_ADDR(MAP_GMK_TUTORIAL_DOOR_TILE_SLOT);
    if (ObjTiles* t = w->tiles; t && DoorFrame(index) && IsRomAddress(src, DOOR_TILE_BYTES))
        UpdateSpriteFrameTiles(t, DoorFrame(index), GBA_PTR(const void, src));
}

static void PaletteExcluded(MapGmkTutorialWork* w, u8 on) {
    // The 16 sprite palettes follow the 16 background ones, so sprite palette 3 is number 19 to
    // the fade.
    if (ObjPalette* p = w->palette) FadeSetPaletteExcluded(u32(p->index) + 16, on);
}

static void TutorialWaitHit(MapGmkTutorialWork* w);

static void TutorialIdle(MapGmkTutorialWork*) {}

static void TutorialWaitOpen(MapGmkTutorialWork* w) {
    if (!(gFieldState->flags & FIELD_FLAG_DOOR_OPENED)) return;
    ShowFrame(w, DOOR_FRAME_OPEN);
    w->opened = 1;
    w->update = TutorialIdle;
}

static void TutorialWaitCard(MapGmkTutorialWork* w) {
    if (const MapCardAttributes* card = GetSelectedMapCard()) {
        u8 entry = IsRomAddress(MAP_FLOOR_DEFS_ADDR) ? *GBA_PTR(const u8, MAP_FLOOR_DEFS_ADDR) : 0;
        CreateMapRoom(entry, card);
        // Changed before the tests below, so the last one can tell a made room from a choice that
        // ended empty.
        w->update = TutorialWaitOpen;
    }
    if (gFieldState->flags & FIELD_FLAG_ROOM_CREATE) return;
    gMapRoomState->flags &= ~u32(ROOM_FLAG_ATTACK_HIT);
    PaletteExcluded(w, 0);
    // The choice ended without a card: the door can be struck again.
    if (w->update.get() == TutorialWaitCard) w->update = TutorialWaitHit;
}

static void TutorialWaitHit(MapGmkTutorialWork* w) {
    const FldPos& pl = gFieldState->actor.fieldPosition;
    if ((gFieldState->flags & FIELD_FLAG_PLAYER_JUMPING) || pl.z != pl.ground) return;
    if (!IsHitByMapAttack(&w->obj.fieldPosition, 0, 8)) return;
    TaskCreate(&w->tasks, &gTaskDescMapSpark, &w->obj);
    m4aSongNumStart(SONG_DOOR_STRUCK);
    gMapRoomState->flags |= ROOM_FLAG_ATTACK_HIT;
    // This and the door pointer lead into the work record, so they are valid as long as the task
    // lives.
    gFieldState->lockonTarget = &w->obj;
    gMapRoomState->door = &w->obj;
    gMapRoomState->doorRoom = 0;
    gMapRoomState->doorSide = 0;
    PaletteExcluded(w, 1);
    // TutorialUpdate runs the pool right after this state, before TutorialWaitCard first looks at
    // FIELD_FLAG_ROOM_CREATE.
    TaskCreate(&w->tasks, &gTaskDescRoomcreate, nullptr);
    w->update = TutorialWaitCard;
}

static void TutorialInit(void* work, const void*) {
    MapGmkTutorialWork* w = static_cast<MapGmkTutorialWork*>(work);
    w->obj = FldObj{};
    FldPos& o = w->obj.fieldPosition;
    o.x = 400 * 256;
    o.y = 170 * 256;
    o.z = 0;
    // Moving y by the floor height below keeps y + z at 170: a floor of -16 pixels gives y 186 and
    // z -16.
    o.ground = o.z = GetFldPosFloor(&o);
    o.y -= o.z;
    w->obj.angle = 173;
    w->obj.height = 32;
    u32 pal = MAP_GMK_PALETTE_ADDR(MAP_GMK_TUTORIAL_DOOR_PALETTE_GROUP);
    w->palette = IsRomAddress(pal, 32) ? LoadObjPalette(GBA_PTR(const void, pal), 32) : nullptr;
    w->tiles = AllocSpriteFrameTiles(DOOR_TILE_BYTES);
    ShowFrame(w, DOOR_FRAME_CLOSED);
    ColliderInit(&w->collider, COLLIDER_TYPE_SOLID, 16, 0);
    ColliderSetPosition(&w->collider, o.x, o.y, o.z);
    w->opened = 0;
    w->update = TutorialWaitHit;
    TaskPoolInit(&w->tasks, 2);
}

// No interruption test: the door stays through its own room creation.
static u8 TutorialUpdate(void* work, Task*) {
    MapGmkTutorialWork* w = static_cast<MapGmkTutorialWork*>(work);
    // Tested before the state runs, so a door opened in this update can be entered from the next
    // one.
    if (w->opened && (w->collider.standFlags & COLLIDER_STAND_STOOD_ON) &&
        w->collider.otherType == COLLIDER_TYPE_PLAYER)
        gMapRoomState->flags |= ROOM_FLAG_ENTER_WORLD;
    if (MapGmkTutorialFn* f = w->update) f(w);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void TutorialDraw(void* work) {
    MapGmkTutorialWork* w = static_cast<MapGmkTutorialWork*>(work);
    const FldPos& o = w->obj.fieldPosition;
    // The depth used below is 32 above GMK_DEPTH for the same y, as if the door stood 8 pixels
    // further up: y 170 gives -4748, not -4780.
    s32 py = o.y >> 8;
    if (ObjTiles* t = w->tiles)
        DrawSpriteFrameTiles(s16((o.x >> 8) - (gFieldState->x >> 8)), s16(py + (o.z >> 8) - (gFieldState->y >> 8)), t,
                             w->palette, nullptr, 0x800, u16(-4 * py - 4068));
    TaskPoolDraw(&w->tasks);
}

static void TutorialDestroy(void* work) {
    MapGmkTutorialWork* w = static_cast<MapGmkTutorialWork*>(work);
    if (ObjTiles* t = w->tiles) ReleaseSpriteFrameTiles(t);
    if (ObjPalette* p = w->palette) ReleaseObjPalette(p);
    ColliderUnregister(&w->collider);
    // The spark lives in this pool, so it ends together with the object it reads.
    TaskPoolDestroy(&w->tasks);
}

const TaskDesc gTaskDescMapGmkTutorial = {"Task_MapGmkTutorial", TutorialInit,    TutorialUpdate,
                                          TutorialDraw,          TutorialDestroy, sizeof(MapGmkTutorialWork)};
