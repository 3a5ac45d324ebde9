// The field tutorial: two lessons on one state field, the barrel then the
// enemy. The task never ends a lesson itself: the tutorial battle leaves the
// field mode, and the battle's end marks the tutorial done.
#include "game_state.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "map/fld_spark.h"
#include "map/map_enm.h"
#include "map/map_fld_mode.h"
#include "map/map_gmk.h"
#include "map/map_prize.h"
#include "map/map_tutorial.h"
#include "map_enm_data.h"
#include "msg/msgwin.h"

#define MSG_BARREL 106
#define MSG_PRIZE_CARD 107
#define MSG_ENEMY 108
#define SONG_BARREL_LANDS 215
#define SONG_BARREL_BREAKS 144
#define SONG_ENEMY_STRUCK 117
#define BARREL_RADIUS 12
#define BARREL_HEIGHT 24
#define BARREL_HIT_SIZE 8
#define ENEMY_RADIUS 8
#define ENEMY_HEIGHT 16
#define ANIM_BREAK 1
#define SORT_BASE 4100

enum TutorialEnemyAnim : u8 { ENEMY_ANIM_APPEAR = 0, ENEMY_ANIM_IDLE = 1, ENEMY_ANIM_HIT = 4 };

static MapTutorialWork* W(void* work) { return static_cast<MapTutorialWork*>(work); }

// The new state first runs on the task's next update, as Task_MapTutorial_1 calls one state per
// frame.
static void SetState(MapTutorialWork* w, MapTutorialState* state, const char* name) {
    w->update = state;
    FldTrace("tutorial %s", name);
}
#define SET_STATE(w, state) SetState(w, state, #state)

// Both the table address and the pointer in its first word must lie in ROM. A null result leaves
// the barrel without animation, which the later states allow for.
static const AnimTableEntry* AnimTableAt(u32 a) {
    if (!IsRomAddress(a, 4, 4) || !IsRomAddress(*GBA_PTR(const u32, a), 6)) return nullptr;
    return GBA_PTR(const AnimTableEntry, a);
}

// A free floor point in view, resting on the floor.
static void PlaceOnFloorInView(FldPos* pos) {
    *pos = FldPos{};
    // Sprites are drawn at y + z, so moving the floor height from y into z keeps the picked screen
    // point: y 30000 on floor 2048 becomes y 27952 and z 2048. Smaller z is higher up.
    s32 y = 0;
    MapPickFreeFloorPosInView(pos, &y);
    pos->y = y;
    pos->z = 0;
    s32 floor = GetFldPosFloor(pos);
    pos->ground = pos->z = floor;
    pos->y -= floor;
}

// The collider holds its own position, so each move of the object has to be followed by this call.
static void FollowPosition(MapTutorialWork* w) {
    const FldPos& p = w->obj.fieldPosition;
    ColliderSetPosition(&w->collider, p.x, p.y, p.z);
}

// The tutorial enemy's front-facing animation `index` of the first field enemy kind.
static void SetEnemyAnim(MapTutorialWork* w, u8 index, u16 flags) {
    const AnimDef& d = gMapEnm00Def.animDef[index][1];
    AnimChangeWithTables(&w->anim, d.animId, flags, d.anims, d.gfxTable);
    if (w->tiles) SetObjTileSource(w->tiles, d.tiles);
}

// The freeze outlasts the message: the barrel's landing lifts it in lesson 1 and
// MapTutorialWaitEnemyMessage in lesson 2.
static void OpenMessage(MapTutorialWork* w, u16 id) {
    gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
    CreateCardMessageTask(&w->tasks, 0, id);
}

static void ReleaseSprite(MapTutorialWork* w) { ReleaseObjGfx(&w->tiles, &w->palette); }

// ---- Lesson 1: the barrel ----

u8 MapTutorialWaitStart(void* work, Task*) {
    MapTutorialWork* w = W(work);
    // The lesson holds back while a target is locked on, a menu is open or the save-point lesson
    // is still to come, and tests again each frame.
    if (gFieldState->lockonTarget || (gFieldState->flags & FIELD_FLAG_MENU_OPEN) ||
        (gMapRoomState->flags & ROOM_FLAG_SAVE_MENU_OPEN) ||
        !(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_SAVE_POINT))
        return 1;
    // Stays set until MapTutorialStartBattle clears it.
    gMapRoomState->flags |= ROOM_FLAG_TUTORIAL_ACTIVE;
    OpenMessage(w, MSG_BARREL);
    SET_STATE(w, MapTutorialDropBarrel);
    return 1;
}

u8 MapTutorialDropBarrel(void* work, Task*) {
    MapTutorialWork* w = W(work);
    if (IsMessageWindowOpen()) return 1;
    FldPos& p = w->obj.fieldPosition;
    PlaceOnFloorInView(&p);
    // Only z is raised; ground keeps the floor height that the fall is measured against and the
    // shadow is drawn on.
    p.z = p.ground - MAP_TUTORIAL_DROP_HEIGHT;
    w->obj.height = BARREL_HEIGHT;
    w->obj.speed = 2;
    // The room gimmicks' barrel art.
    const MapGmkDef& barrel = gMapGmkBarrelDef;
    w->tiles = IsRomAddress(barrel.tiles, barrel.tilesSize)
                   ? LoadObjTiles(GBA_PTR(const void, barrel.tiles), barrel.tilesSize)
                   : nullptr;
    w->palette = IsRomAddress(barrel.palette, 32) ? LoadObjPalette(GBA_PTR(const void, barrel.palette), 32) : nullptr;
    AnimInit(&w->anim, AnimTableAt(barrel.anims), GBA_PTR(const AnimGfxEntry, barrel.gfxTable));
    if (w->anim.anims) AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    ColliderInit(&w->collider, COLLIDER_TYPE_SOLID, BARREL_RADIUS, BARREL_HEIGHT);
    FollowPosition(w);
    w->shadowVisible = 1;
    TaskCreate(&w->tasks2, &gTaskDescFldShadow, &w->obj);
    w->visible = 1;
    SET_STATE(w, MapTutorialBarrelFall);
    return 1;
}

// Lands on the first frame whose step would take it past the floor.
u8 MapTutorialBarrelFall(void* work, Task*) {
    MapTutorialWork* w = W(work);
    FldPos& p = w->obj.fieldPosition;
    // Speed grows before it is used, so the steps are 58, 114, 170 and so on. After 37 steps the
    // barrel has fallen 39442 of the 40960 units, and the 38th would reach 41572, so it lands
    // then.
    w->obj.speed += MAP_TUTORIAL_GRAVITY;
    // The test is strict: a step ending exactly on the floor is still taken, and the landing
    // follows one frame later.
    if (p.z + w->obj.speed > p.ground) {
        // The player was frozen when the message opened and could not walk under the falling
        // barrel.
        gFieldState->flags &= ~u32(FIELD_FLAG_FREEZE_PLAYER);
        m4aSongNumStart(SONG_BARREL_LANDS);
        p.z = p.ground;
        w->obj.speed = 0;
        w->shadowVisible = 0;
        SET_STATE(w, MapTutorialWaitBarrelHit);
    } else {
        p.z += w->obj.speed;
    }
    FollowPosition(w);
    return 1;
}

u8 MapTutorialWaitBarrelHit(void* work, Task*) {
    MapTutorialWork* w = W(work);
    const FldPos& p = w->obj.fieldPosition;
    if (!IsHitByMapAttack(&p, BARREL_HIT_SIZE, BARREL_HIT_SIZE)) return 1;
    m4aSongNumStart(SONG_BARREL_BREAKS);
    TaskCreate(&gFieldState->tasks, &gTaskDescMapSpark, &w->obj);
    // Task_MapTutorial_0 set this flag to hold back random prizes; it is lifted just before the
    // barrel asks for its card.
    gMapRoomState->flags &= ~u32(ROOM_FLAG_NO_RANDOM_PRIZE);
    TryCreateRandomPrzCard(0, p.x, p.y, p.z);
    if (w->anim.anims) AnimStart(&w->anim, ANIM_BREAK, 0);
    // The broken barrel stops being solid while its animation plays. The same collider is set up
    // again for the enemy.
    ColliderUnregister(&w->collider);
    SET_STATE(w, MapTutorialBarrelBreak);
    return 1;
}

u8 MapTutorialBarrelBreak(void* work, Task*) {
    MapTutorialWork* w = W(work);
    // Without frames the animation counts as finished, so missing art cannot hold up the lesson.
    if (w->anim.frames && !AnimIsFinished(&w->anim)) return 1;
    SET_STATE(w, MapTutorialWaitPrizeCard);
    return 1;
}

// The card was collected or vanished.
u8 MapTutorialWaitPrizeCard(void* work, Task*) {
    MapTutorialWork* w = W(work);
    if (gMapRoomState->flags & ROOM_FLAG_PRIZE_CARD_ACTIVE) return 1;
    // Recorded before lesson 2, so a task created in a later room goes straight to the enemy.
    gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_MAP_BARREL;
    // The broken barrel gives way to the enemy.
    ReleaseSprite(w);
    // Stops the animation and drawing until MapTutorialSpawnEnemy has loaded new art into the same
    // fields.
    w->visible = 0;
    OpenMessage(w, MSG_PRIZE_CARD);
    SET_STATE(w, MapTutorialSpawnEnemy);
    return 1;
}

// ---- Lesson 2: the enemy ----

u8 MapTutorialSpawnEnemy(void* work, Task*) {
    // Reached after the barrel or directly from Task_MapTutorial_0; on both paths the player is
    // already frozen.
    MapTutorialWork* w = W(work);
    if (IsMessageWindowOpen()) return 1;
    FldPos& p = w->obj.fieldPosition;
    PlaceOnFloorInView(&p);
    w->obj.height = ENEMY_HEIGHT;
    w->obj.speed = 0;
    // Chosen once from the side the player stands on; the enemy does not turn afterwards.
    w->flip = p.x < gFieldState->actor.fieldPosition.x ? 1 : 0;
    const MapEnmDef& def = gMapEnm00Def;
    // Room for one animation frame set at 32 bytes a tile. It has to exist before SetEnemyAnim,
    // which connects the tile source only when there are tiles.
    w->tiles = AllocObjTiles(def.tileCount * 32u, nullptr);
    w->palette = IsRomAddress(def.palette, 32) ? LoadObjPalette(GBA_PTR(const void, def.palette), 32) : nullptr;
    AnimInit(&w->anim, nullptr, nullptr);
    SetEnemyAnim(w, ENEMY_ANIM_APPEAR, 0);
    ColliderInit(&w->collider, COLLIDER_TYPE_ENEMY, ENEMY_RADIUS, ENEMY_HEIGHT);
    // No contact counts while the enemy appears and the message is open.
    ColliderSetDisabled(&w->collider, 1);
    FollowPosition(w);
    w->visible = 1;
    SET_STATE(w, MapTutorialEnemyAppear);
    return 1;
}

u8 MapTutorialEnemyAppear(void* work, Task*) {
    MapTutorialWork* w = W(work);
    if (w->anim.frames && !AnimIsFinished(&w->anim)) return 1;
    SetEnemyAnim(w, ENEMY_ANIM_IDLE, ANIM_FLAG_LOOP);
    // Opened without OpenMessage because the player is still frozen.
    CreateCardMessageTask(&w->tasks, 0, MSG_ENEMY);
    SET_STATE(w, MapTutorialWaitEnemyMessage);
    return 1;
}

u8 MapTutorialWaitEnemyMessage(void* work, Task*) {
    MapTutorialWork* w = W(work);
    if (IsMessageWindowOpen()) return 1;
    // The player and the collider are released in the same frame, so contact starts to count just
    // when the player can move.
    gFieldState->flags &= ~u32(FIELD_FLAG_FREEZE_PLAYER);
    ColliderSetDisabled(&w->collider, 0);
    SET_STATE(w, MapTutorialEnemyUpdate);
    return 1;
}

// The battle is on its way: the enemy stands until the field mode leaves.
static u8 WaitBattle(void*, Task*) { return 1; }

// Shared by the touch and the strike. A strike must set GAME_FLAG_FIRST_STRIKE beforehand, as the
// trace line reads it here.
void MapTutorialStartBattle() {
    gFieldState->flags |= FIELD_FLAG_FREEZE_ENEMIES;
    gMapRoomState->battleId = MAP_TUTORIAL_BATTLE;
    gMapRoomState->flags &= ~u32(ROOM_FLAG_TUTORIAL_ACTIVE);
    gMapRoomState->flags |= ROOM_FLAG_START_BATTLE;
    FldTrace("tutorial battle %d%s", MAP_TUTORIAL_BATTLE,
             (gGameState.flags & GAME_FLAG_FIRST_STRIKE) ? " (first strike)" : "");
}

u8 MapTutorialEnemyUpdate(void* work, Task*) {
    MapTutorialWork* w = W(work);
    FldPos& p = w->obj.fieldPosition;
    // The strike is tested before the touch, so an attack that lands in the frame of contact still
    // earns the first strike.
    if (IsHitByMapAttack(&p, ENEMY_RADIUS, ENEMY_HEIGHT)) {
        gMapRoomState->flags |= ROOM_FLAG_ATTACK_HIT | ROOM_FLAG_ENEMY_STRUCK;
        TaskCreate(&gFieldState->tasks, &gTaskDescMapSpark, &w->obj);
        m4aSongNumStart(SONG_ENEMY_STRUCK);
        SetEnemyAnim(w, ENEMY_ANIM_HIT, 0);
        SET_STATE(w, MapTutorialEnemyHit);
        return 1;
    }
    if (!ColliderIsColliding(&w->collider)) return 1;
    // Contact with anything but the player, or any contact once an enemy has been struck, just
    // pushes the enemy out of the way.
    if ((gMapRoomState->flags & ROOM_FLAG_ENEMY_STRUCK) ||
        !ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_PLAYER)) {
        p.x += w->collider.pushX;
        p.y += w->collider.pushY;
        FollowPosition(w);
        return 1;
    }
    // Turned off so that the same contact cannot start the battle twice.
    ColliderSetDisabled(&w->collider, 1);
    MapTutorialStartBattle();
    w->update = WaitBattle;
    return 1;
}

u8 MapTutorialEnemyHit(void* work, Task*) {
    MapTutorialWork* w = W(work);
    // The battle waits for the hit animation to end.
    if (w->anim.frames && !AnimIsFinished(&w->anim)) return 1;
    ColliderSetDisabled(&w->collider, 1);
    gGameState.flags |= GAME_FLAG_FIRST_STRIKE;
    MapTutorialStartBattle();
    w->update = WaitBattle;
    return 1;
}

// ---- Task ----

static void Task_MapTutorial_0(void* work, const void*) {
    MapTutorialWork* w = W(work);
    *w = MapTutorialWork{};
    TaskPoolInit(&w->tasks, 1);
    TaskPoolInit(&w->tasks2, 1);
    gMapRoomState->flags |= ROOM_FLAG_NO_RANDOM_PRIZE;
    AnimInit(&w->anim, nullptr, nullptr);
    // The barrel lesson was finished earlier. No message opens on this path before the enemy
    // appears, so the freeze is set by hand.
    if (gGameState.progression.tutorialFlags & TUTORIAL_FLAG_MAP_BARREL) {
        gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
        TaskCreate(&w->tasks2, &gTaskDescFldShadow, &w->obj);
        w->visible = 1;
        SET_STATE(w, MapTutorialSpawnEnemy);
    } else {
        SET_STATE(w, MapTutorialWaitStart);
    }
}

static u8 Task_MapTutorial_1(void* work, Task* task) {
    MapTutorialWork* w = W(work);
    TaskPoolUpdate(&w->tasks);
    TaskPoolUpdate(&w->tasks2);
    // The state's return value is ignored; the task lives as long as update is set, and no state
    // clears it.
    if (MapTutorialState* state = w->update.get()) state(work, task);
    if (w->visible) w->gfx = AnimUpdate(&w->anim);
    return w->update ? 1 : 0;
}

static void Task_MapTutorial_2(void* work) {
    MapTutorialWork* w = W(work);
    // Drawn before the visibility test, so messages still show while the sprite is hidden.
    TaskPoolDraw(&w->tasks);
    if (!w->visible) return;
    FldObj& o = w->obj;
    const FldPos& p = o.fieldPosition;
    s32 row = p.y >> 8;
    // Rows lower on the screen get smaller keys, 4 apart: row 100 gives -4500, stored as 61036.
    // The shadow's key is one higher, 61037, which no other row's sprite can have.
    u16 key = u16(-4 * row - SORT_BASE);
    if (w->gfx)
        DrawSprite(s16((p.x >> 8) - (gFieldState->x >> 8)), s16(((p.y + p.z) >> 8) - (gFieldState->y >> 8)), w->gfx,
                   w->tiles, w->palette, nullptr, u16(0x800 | w->flip), key);
    if (!w->shadowVisible) return;
    // The shadow task was created on this object and takes its height from here, so the shadow
    // stays on the floor while the barrel is in the air.
    o.shadowZ = p.ground;
    o.shadowPriority = u16(key | 1);
    TaskPoolDraw(&w->tasks2);
}

static void Task_MapTutorial_3(void* work) {
    MapTutorialWork* w = W(work);
    ReleaseSprite(w);
    ColliderUnregister(&w->collider);
    TaskPoolDestroy(&w->tasks);
    TaskPoolDestroy(&w->tasks2);
}

const TaskDesc gTaskDescMapTutorial = {"Task_MapTutorial", Task_MapTutorial_0, Task_MapTutorial_1,
                                       Task_MapTutorial_2, Task_MapTutorial_3, sizeof(MapTutorialWork)};
