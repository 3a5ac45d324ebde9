// Field enemies shared by every kind: the room's starting set, the spawner,
// placement, the task frame (init, animation, draw, teardown), contact and
// strikes that start a battle, the battle id, and the three-record cache.
#include "map/map_enm.h"

#include "engine_math.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "map/fld_spark.h"
#include "map/map_fld_mode.h"
#include "map/map_doors.h"
#include "map/map_floor.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"
#include "port/port.h"
#include "random.h"

// Runs the part of field enemies that does not depend on their kind. MapEnmInitRoom resets the
// shared counters and then either recreates cached enemies or spawns the room's fixed set, and
// MapEnmUpdateSpawner adds more over time. MapEnmInit raises the live count and tile total and
// MapEnmDestroy lowers them, so the two must stay paired for the limits to hold. In between,
// MapEnmRunTask calls the enemy's current update function and moves its collider after it. Contact
// leads to MapEnmStartBattle, whose flags are read again when the field resumes.
#define SONG_ENEMY_STRUCK 117
#define SONG_ENEMY_STRUCK_DORRAN 228
#define MAP_ENM_AIR_Z (-40960)  // 160 pixels above height 0
// Ties the limit a room shape may ask for to the size of the enemy pool.
#define MAP_ENM_MAX_ON_SCREEN_LIMIT MAP_ENM_POOL_SIZE

static u8 sMapEnmCount;
// Sum of the tile counts of all live enemies, which the spawner holds against its budget.
static u16 sMapEnmTileCount;
static u8 sMapEnmSpawnTimer;
// Positions of the first fixed spawns, indexed by the live count at that moment. MapEnmPlaceInRoom
// compares against them so that two enemies do not start on the same pixel.
static FldPos sMapEnmSpawnPositions[3];
// Result of the shape check made on entering the room; while it is 0, BelowLimits refuses every
// spawn.
static u8 sMapEnmShapeOk;

// One angle from each quarter turn: shifted right by 6 they give 2, 1, 3 and 0, so each selects a
// different mix of view and mirroring in MapEnmSetAnim.
static const u8 kSpawnAngles[4] = {173, 83, 211, 45};

u8 MapEnmGetCount() { return sMapEnmCount; }
u16 MapEnmGetTileCount() { return sMapEnmTileCount; }
u8 MapEnmGetSpawnTimer() { return sMapEnmSpawnTimer; }

u8 MapEnmKindOf(const MapEnmDef* def) {
    for (u8 k = 0; k < MAP_ENM_KIND_COUNT; k++)
        if (gMapEnmDefs[k] == def) return k;
    // 255 means the pointer is not in the table, which CreateCached uses to reject records that
    // hold no enemy.
    return 255;
}

// ---- The room's shape bytes ----

static const MapRoomShape* EnmShape() {
    // Without room state the type becomes 255, so the bound below turns it into null along with
    // unknown types.
    u8 type = gMapRoomState ? gMapRoomState->roomType : 255;
    if (type >= MAP_ROOM_SHAPE_COUNT) return nullptr;
    return GBA_PTR(const MapRoomShape, MAP_ROOM_SHAPES_ADDR + sizeof(MapRoomShape) * type);
}

static const u8* WorldBases() {
    return (gGameState.flags & GAME_FLAG_DORRAN) ? gDorranWorldBattleBase : gKeldanWorldBattleBase;
}

u8 MapEnmRoomShapeValid() {
    const MapRoomShape* s = EnmShape();
    u8 world = gMapFloorState.world;
    // The order matters: the world is checked before it indexes the base table. The last test
    // keeps ordinary battle ids below the first boss id, and min not above max keeps the modulo in
    // OrdinaryBattleId from being zero.
    return s && s->maxOnScreen <= MAP_ENM_MAX_ON_SCREEN_LIMIT && s->battleIdMin <= s->battleIdMax && world <= 13 &&
           WorldBases()[world] + s->battleIdMax < MAP_ENM_FIRST_BOSS_BATTLE;
}

static u8 MaxOnScreen() {
    const MapRoomShape* s = EnmShape();
    return s ? s->maxOnScreen : 0;
}

static u8 EnemiesLeft() {
    const MapFloorRoom* r = GetMapFloorRoom(gMapFloorState.room);
    return r ? r->enemiesLeft : 0;
}

// Whether another enemy may live: the room's shape, its live cap and what is left.
static bool BelowLimits() { return sMapEnmShapeOk && sMapEnmCount < MaxOnScreen() && sMapEnmCount < EnemiesLeft(); }

// ---- Cache ----

static void ResetCache() {
    // Forgets all records by rebuilding the pool and putting each one on the free list with a
    // cleared node. Callers must have read the records they want beforehand.
    ListPool* pool = &gGameState.enemyCachePool;
    ListPoolInit(pool);
    for (MapEnmCache& c : gGameState.enemyCache) {
        c.node = ListNode{};
        ListPoolAddFree(&c.node, pool, &c);
    }
}

void MapEnmSaveToCache(MapEnmWork* w) {
    MapEnmCache* c = static_cast<MapEnmCache*>(ListPoolFirstFree(&gGameState.enemyCachePool));
    // With every record in use, the enemy is dropped without notice.
    if (!c) return;
    c->def = w->def;
    c->update = w->update;
    // Only the definition, update function, position, angle and speed are kept. Timers, flags and
    // animation start afresh through MapEnmInit.
    c->pos = w->obj.fieldPosition;
    c->angle = w->obj.angle;
    c->speed = w->obj.speed;
    ListPoolActivate(&c->node, &gGameState.enemyCachePool);
}

static Task* CreateEnemy(const MapEnmArgs* args) {
    const MapEnmDef* def = args->def;
    if (!def || !def->desc) return nullptr;
    return TaskCreate(&gFieldState->tasks4, def->desc, args);
}

// Creates every cached enemy in list order; answers how many.
static u8 CreateCached() {
    u8 n = 0;
    for (MapEnmCache* c = static_cast<MapEnmCache*>(ListPoolFirst(&gGameState.enemyCachePool)); c;
         c = static_cast<MapEnmCache*>(ListPoolNext(&c->node))) {
        MapEnmArgs args{c->def, c->update, c->pos, c->angle, c->speed};
        // The record is skipped rather than ending the loop, so later valid ones are still
        // created.
        if (MapEnmKindOf(args.def) == 255) continue;  // not an enemy record
        if (CreateEnemy(&args)) n++;
    }
    return n;
}

void MapEnmRestoreFromCache() {
    u8 n = CreateCached();
    FldTrace("enemies restored from the cache: %u", n);
    // Emptied only after the enemies exist again, so the next save starts with all records free.
    ResetCache();
}

// ---- Room set ----

void MapEnmInitRoom() {
    // The counters must be zeroed before any enemy is created, since MapEnmInit adds to them.
    sMapEnmCount = 0;
    sMapEnmTileCount = 0;
    sMapEnmSpawnTimer = MAP_ENM_START_WAIT;
    sMapEnmShapeOk = MapEnmRoomShapeValid();
    if (!sMapEnmShapeOk) {
        const MapRoomShape* s = EnmShape();
        PortLog("field: room type %u's enemy shape refused (on screen %u, battle offsets %u-%u, world %u): no enemies",
                gMapRoomState ? gMapRoomState->roomType : 255, s ? s->maxOnScreen : 0, s ? s->battleIdMin : 0,
                s ? s->battleIdMax : 0, gMapFloorState.world);
    }
    // On resuming the field the earlier enemies come back from the cache, and the fixed set is not
    // spawned again.
    if (gGameState.fieldResume) {
        u8 n = CreateCached();
        FldTrace("enemies restored from the cache: %u", n);
        if (gGameState.flags & GAME_FLAG_MAP_ENEMY_BATTLE) {
            // Cleared at once so that one battle is counted only once. The room loses an enemy
            // only if the battle was won, and the count never drops below zero.
            gGameState.flags &= ~u32(GAME_FLAG_MAP_ENEMY_BATTLE);
            MapFloorRoom* r = GetMapFloorRoom(gMapFloorState.room);
            if (!(gGameState.flags & GAME_FLAG_BATTLE_NOT_WON) && r && r->enemiesLeft > 0) r->enemiesLeft--;
            FldTrace("enemies left in room %u: %u", gMapFloorState.room, r ? r->enemiesLeft : 0);
        }
    } else {
        MapEnmSpawnRoomSet();
    }
    ResetCache();
}

static void TraceSpawn(const MapEnmArgs* args, const char* place) {
    FldTrace("enemy spawn: kind %u %s at (%d, %d, %d)", MapEnmKindOf(args->def), place, int(args->pos.x >> 8),
             int(args->pos.y >> 8), int(args->pos.z >> 8));
}

// Records the fixed spawn and creates its task.
static void CreateFixed(MapEnmArgs* args, const char* place) {
    // Stored before CreateEnemy, because the index is the live count and MapEnmInit raises it.
    if (sMapEnmCount < 3) sMapEnmSpawnPositions[sMapEnmCount] = args->pos;
    args->speed = 0;
    args->update = nullptr;
    TraceSpawn(args, place);
    CreateEnemy(args);
}

void MapEnmSpawnRoomSet() {
    MapEnmArgs args{};
    switch (gMapRoomState->roomType) {
        case ROOM_TYPE_GUARDED_CHEST:
            if (!BelowLimits()) return;
            args.def = gMapEnmDefs[3];
            if (MapEnmPlaceAboveGmk01(&args)) CreateFixed(&args, "above the chest");
            // The limits are checked again because the enemy above the chest may have used up the
            // room's allowance.
            if (!BelowLimits()) return;
            args = MapEnmArgs{};
            args.def = gMapEnmDefs[2];
            if (MapEnmPlaceAtStairs(&args)) CreateFixed(&args, "at the stairs");
            return;
        case ROOM_TYPE_SLEEPING_ENEMIES:
            // Three attempts, not three guaranteed enemies: a failed placement is not retried.
            for (int i = 0; i < 3; i++) {
                // World 2 takes kind 4 without a draw; elsewhere one random bit picks kind 0 or 1.
                u8 kind = gMapFloorState.world == 2 ? 4 : (GetRandom() & 1) ? 0 : 1;
                MapEnmSpawnFixed(&args, kind, MAP_ENM_PLACE_ROOM);
            }
            return;
        default: return;
    }
}

void MapEnmSpawnFixed(MapEnmArgs* args, u8 kind, u8 place) {
    // Leaves the caller's args untouched when the limits refuse; past the kind check they are
    // cleared and refilled.
    if (!BelowLimits()) return;
    if (kind >= MAP_ENM_KIND_COUNT) {
        PortLog("field: enemy kind %u refused", kind);
        return;
    }
    *args = MapEnmArgs{};
    args->def = gMapEnmDefs[kind];
    const char* where = "in the room";
    if (place == MAP_ENM_PLACE_CHEST) {
        if (!MapEnmPlaceAboveGmk01(args)) return;
        where = "above the chest";
    } else if (place == MAP_ENM_PLACE_STAIRS) {
        if (!MapEnmPlaceAtStairs(args)) return;
        where = "at the stairs";
    } else if (!MapEnmPlaceInRoom(args)) {
        return;
    }
    CreateFixed(args, where);
}

// ---- Placement ----

static void LiftOntoFloor(FldPos* p, s32 py) {
    // Turns a point given as seen on screen into a floor position. The floor is looked up at
    // height 0, then y is corrected so that y plus z is still py. For py 20480 and a floor of
    // -4096, z becomes -4096 and y 24576, which again add up to 20480. The caller must have set x.
    p->y = py;
    p->z = 0;
    s32 g = GetFldPosFloor(p);
    p->ground = p->z = g;
    p->y -= g;
}

void MapEnmPlaceInView(MapEnmArgs* args) {
    s32 py;
    MapPickFreeFloorPosInView(&args->pos, &py);
    LiftOntoFloor(&args->pos, py);
}

void MapEnmPlaceInViewAbove(MapEnmArgs* args) {
    MapEnmPlaceInView(args);
    // Only z changes; ground and y keep the floor values, so the shadow stays on the floor beneath
    // the enemy.
    args->pos.z = MAP_ENM_AIR_Z;
}

s32 MapEnmPlaceInRoom(MapEnmArgs* args) {
    s32 py;
    u8 found = MapPickFreeFloorPos(&args->pos, &py);
    LiftOntoFloor(&args->pos, py);
    const FldPos& pl = gFieldState->actor.fieldPosition;
    args->angle = GetAngle(args->pos.x, args->pos.y, pl.x, pl.y);
    if (!found) return 0;
    for (u8 i = 0; i < sMapEnmCount && i < 3; i++) {
        const FldPos& s = sMapEnmSpawnPositions[i];
        // Compared in whole pixels, as the low 8 bits are the fraction. The caller gets 0 for such
        // a clash just as for no free position, although args has already been written.
        if ((s.x >> 8) == (args->pos.x >> 8) && (s.y >> 8) == (args->pos.y >> 8)) return 0;
    }
    return 1;
}

// The scan of a platform's span: rows from topRow, columns from its left edge.
template <typename Match>
static bool ScanPlatform(const MapPlatform* p, Match match) {
    if (!p || !gMapRoomState) return false;
    // The last rows and columns are left out: with topRow 4 and bottomRow 14 the scan covers rows
    // 4 to 11, and a platform from 2 to 10 is scanned over columns 2 to 7.
    s32 rows = s32(gMapRoomState->bottomRow) - gMapRoomState->topRow - 2;
    s32 cols = s32(p->right) - p->left - 2;
    if (rows <= 0 || cols <= 0) return false;
    for (s32 i = 0; i < rows; i++)
        for (s32 j = 0; j < cols; j++) {
            s32 r = gMapRoomState->topRow + i, c = p->left + j;
            const MapCell* cell = MapCellAt(s16(c), s16(r));
            // The match function also fills in the position, so the scan stops at the first cell
            // it accepts.
            if (cell && match(cell, c, r)) return true;
        }
    return false;
}

u8 MapEnmPlaceAtStairs(MapEnmArgs* args) {
    const MapPlatform* p = GetMapPlatform(1);
    return ScanPlatform(p, [&](const MapCell* cell, s32 c, s32 r) {
        // The stairs must start at this platform's own height; stair cells with another lower
        // floor are passed over.
        if (cell->lowerZ != p->z || !(cell->flags & MAP_CELL_FLAG_STAIRS)) return false;
        if (cell->type == MAP_CELL_TYPE_LEFT_WALL_BASE) {
            // The enemy stands 24 pixels into the cell beside a left wall and 8 pixels into it
            // beside a right wall, each with its own facing.
            args->pos.x = c * FLD_CELL_W + 6144;
            args->angle = 83;
        } else if (cell->type == MAP_CELL_TYPE_RIGHT_WALL_BASE) {
            args->pos.x = c * FLD_CELL_W + 2048;
            args->angle = 173;
        } else {
            return false;
        }
        LiftOntoFloor(&args->pos, r * FLD_CELL_H + 6144);
        return true;
    });
}

u8 MapEnmPlaceAboveGmk01(MapEnmArgs* args) {
    return ScanPlatform(GetMapPlatform(0), [&](const MapCell* cell, s32 c, s32 r) {
        if (!(cell->flags & MAP_CELL_FLAG_CHEST)) return false;
        args->pos.x = c * FLD_CELL_W;
        LiftOntoFloor(&args->pos, r * FLD_CELL_H);
        // Raised 32 pixels above the floor just found; this has to follow LiftOntoFloor, which
        // sets z to the ground.
        args->pos.z = args->pos.ground - 8192;
        // Left open by the placement: the guard starts facing the player.
        const FldPos& pl = gFieldState->actor.fieldPosition;
        args->angle = GetAngle(args->pos.x, args->pos.y, pl.x, pl.y);
        return true;
    });
}

void MapEnmSetupArgs(MapEnmArgs* args, const MapEnmDef* def) {
    s32 py;
    if (!(def->flags & MAP_ENM_DEF_FLAG_SPAWN_ANYWHERE)) {
        MapPickFreeFloorPosInView(&args->pos, &py);
        LiftOntoFloor(&args->pos, py);
        // The height is applied after the floor lookup, so ground still holds the real floor.
        if (def->flags & MAP_ENM_DEF_FLAG_AIRBORNE) args->pos.z = MAP_ENM_AIR_Z;
    } else if (MapPickFreeFloorPos(&args->pos, &py)) {
        LiftOntoFloor(&args->pos, py);
    }
    args->angle = kSpawnAngles[GetRandom() & 3];
    args->speed = 0;
    args->def = def;
    args->update = nullptr;
}

// ---- Spawner ----

void MapEnmUpdateSpawner() {
    FieldState* f = gFieldState;
    // Cleared before any early return, because MapEnmUpdateAnim lets one enemy per pass change its
    // frame and depends on this reset.
    f->flags &= ~u32(FIELD_FLAG_ENEMY_FRAME_CHANGED);
    if (sMapEnmSpawnTimer > 0) {
        // The step that brings the timer to 0 also returns, so the first attempt comes one call
        // later.
        sMapEnmSpawnTimer--;
        return;
    }
    if (!BelowLimits()) return;
    if (f->flags & (FIELD_FLAG_ROOM_CREATE | FIELD_FLAG_NO_ENEMY_SPAWN | FIELD_FLAG_FREEZE_ENEMIES)) return;
    // Passes for roughly one call in five, so the spawn moment varies after the wait has run out.
    if (GetRandom() % 10000 < 8000) return;
    u8 type = gMapRoomState->roomType;
    // Special rooms and world 2 fix the kind without a draw; otherwise kind 1 comes up about one
    // time in three and kind 0 the rest.
    u8 kind = type == ROOM_TYPE_WHITE_SPECIAL   ? 5
              : type == ROOM_TYPE_BLACK_SPECIAL ? 6
              : gMapFloorState.world == 2       ? 4
              : GetRandom() % 3 == 0            ? 1
                                                : 0;
    const MapEnmDef* def = gMapEnmDefs[kind];
    // Returns before the timer is set again, so a kind that is too large for the moment does not
    // cost a full wait.
    if (sMapEnmTileCount + def->tileCount > MAP_ENM_TILE_BUDGET) return;
    sMapEnmSpawnTimer = MAP_ENM_SPAWN_WAIT;
    MapEnmArgs args{};
    MapEnmSetupArgs(&args, def);
    TraceSpawn(&args, "by the spawner");
    CreateEnemy(&args);
}

// ---- Task frame ----

void MapEnmInit(MapEnmWork* w, const MapEnmArgs* args) {
    const MapEnmDef* def = args->def;
    w->def = def;
    w->update = args->update;
    // Cleared here because the guard test and MapEnmApplyRoomFlags further down only add bits.
    w->flags = 0;
    w->colliderDelay = 30;
    w->obj = FldObj{};
    w->obj.fieldPosition = args->pos;
    w->obj.angle = args->angle;
    w->obj.speed = args->speed;
    w->obj.height = s16(def->height);
    w->obj.kind = FLDOBJ_KIND_ENEMY;
    w->radius = s16(def->radius);
    w->height = s16(def->height);
    w->timer = 0;
    // The target starts at the enemy's own position, so there is no distance to cover until an
    // update sets another.
    w->targetX = args->pos.x;
    w->targetY = args->pos.y;
    w->targetZ = args->pos.z;
    sMapEnmCount++;
    sMapEnmTileCount = u16(sMapEnmTileCount + def->tileCount);
    // 32 bytes per tile, the size of a 16-colour GBA tile. No source is given yet; MapEnmSetAnim
    // supplies it.
    w->tiles = AllocObjTiles(def->tileCount * 32u, nullptr);
    w->palette = IsRomAddress(def->palette, 32) ? LoadObjPalette(GBA_PTR(const void, def->palette), 32) : nullptr;
    w->gfx = nullptr;
    AnimInit(&w->anim, nullptr, nullptr);
    // Two slots: the shadow made here and the spark that MapEnmCheckAttacked adds.
    TaskPoolInit(&w->tasks, 2);
    if (!(def->flags & MAP_ENM_DEF_FLAG_NO_SHADOW)) TaskCreate(&w->tasks, &gTaskDescFldShadow, &w->obj);
    s32 type = COLLIDER_TYPE_ENEMY;
    if (def->flags & MAP_ENM_DEF_FLAG_GUARD) {
        w->flags |= MAP_ENM_FLAG_PERSISTENT;
        type = COLLIDER_TYPE_ENEMY_NO_ENEMY_COLLISION;
    }
    ColliderInit(&w->collider, type, def->radius, def->height);
    ColliderSetPosition(&w->collider, args->pos.x, args->pos.y, args->pos.z);
    // The collider starts disabled, so a new enemy cannot start a battle by contact until
    // something enables it.
    ColliderSetDisabled(&w->collider, 1);
    MapEnmApplyRoomFlags(w);
}

void MapEnmApplyRoomFlags(MapEnmWork* w) {
    switch (gMapRoomState->roomType) {
        case ROOM_TYPE_AGGRESSIVE_ENEMIES: w->flags |= MAP_ENM_FLAG_AGGRESSIVE; break;
        case ROOM_TYPE_SLEEPING_ENEMIES: w->flags |= MAP_ENM_FLAG_ASLEEP | MAP_ENM_FLAG_PERSISTENT; break;
        case ROOM_TYPE_SLOW_ENEMIES: w->flags |= MAP_ENM_FLAG_SLOW; break;
        case ROOM_TYPE_WHITE_SPECIAL: w->flags |= MAP_ENM_FLAG_WHITE_SPECIAL; break;
        case ROOM_TYPE_BLACK_SPECIAL: w->flags |= MAP_ENM_FLAG_BLACK_SPECIAL; break;
        default: break;
    }
}

void MapEnmSetAnim(MapEnmWork* w, u8 index, u16 flags) {
    const MapEnmDef* def = w->def;
    if (index >= def->animCount) {
        PortLog("field: enemy kind %u has no animation %u", MapEnmKindOf(def), index);
        return;
    }
    // The top two bits of the angle give the quarter turn. Quarters 1 and 2 use view 1, and
    // quarters 0 and 1 are mirrored: 83 gives view 1 mirrored, 173 view 1 plain, 211 view 0 plain
    // and 45 view 0 mirrored. This is worked out only here, so turning the enemy shows once an
    // animation is set again.
    u8 quarter = w->obj.angle >> 6;
    bool front = quarter == 1 || quarter == 2;
    if (quarter <= 1)
        w->flags |= MAP_ENM_FLAG_HFLIP;
    else
        w->flags &= u16(~MAP_ENM_FLAG_HFLIP);
    const AnimDef& d = def->animDef[index][front ? 1 : 0];
    AnimChangeWithTables(&w->anim, d.animId, flags, d.anims, d.gfxTable);
    if (w->tiles) SetObjTileSource(w->tiles, d.tiles);
}

// An enemy with no animation loaded counts as finished, so waiting on this cannot hang for lack of
// frames.
u8 MapEnmAnimDone(const MapEnmWork* w) { return !w->anim.frames || AnimIsFinished(&w->anim); }

void MapEnmUpdateAnim(MapEnmWork* w) {
    if (AnimIsFrameEnding(&w->anim)) {
        // Another enemy has already changed its frame in this pass, so this one holds its current
        // picture and tries again next time.
        if (gFieldState->flags & FIELD_FLAG_ENEMY_FRAME_CHANGED) return;
        gFieldState->flags |= FIELD_FLAG_ENEMY_FRAME_CHANGED;
    }
    w->gfx = AnimUpdate(&w->anim);
}

void MapEnmDraw(MapEnmWork* w) {
    // Nothing is drawn, not even the shadow, until MapEnmUpdateAnim has produced a picture.
    if (!w->gfx) return;
    FldObj& o = w->obj;
    s32 py = o.fieldPosition.y >> 8;
    o.shadowZ = o.fieldPosition.ground;
    // Priority follows the y position in steps of 4, and the shadow sits one value from the body.
    // At y 100 the body gets 61036 and the shadow 61037. Height is left out, so an airborne enemy
    // sorts by the spot beneath it.
    o.shadowPriority = u16(0xEFFD - 4 * py);
    DrawSprite(s16((o.fieldPosition.x >> 8) - (gFieldState->x >> 8)),
               s16((o.fieldPosition.z >> 8) + py - (gFieldState->y >> 8)), w->gfx, w->tiles, w->palette, nullptr,
               u16(0x800 | ((w->flags & MAP_ENM_FLAG_HFLIP) ? 1 : 0)), u16(0xEFFC - 4 * py));
    TaskPoolDraw(&w->tasks);
}

void MapEnmDestroy(MapEnmWork* w) {
    // Saved only when the field will be resumed. The enemy that started the battle is marked
    // removed and left out, and once a battle is starting only persistent enemies are kept.
    if (gGameState.fieldResume && !(w->flags & MAP_ENM_FLAG_REMOVED) &&
        ((w->flags & MAP_ENM_FLAG_PERSISTENT) || !(gMapRoomState->flags & ROOM_FLAG_START_BATTLE)))
        MapEnmSaveToCache(w);
    sMapEnmCount--;
    // Reads the definition's tile count, the same amount MapEnmInit added.
    sMapEnmTileCount = u16(sMapEnmTileCount - w->def->tileCount);
    ColliderUnregister(&w->collider);
    ReleaseObjGfx(&w->tiles, &w->palette);
    TaskPoolDestroy(&w->tasks);
}

u8 MapEnmRunTask(MapEnmWork* w, MapEnmUpdateFn* hit) {
    // While a room is being created the enemy stores itself and answers 0 without updating;
    // MapEnmRestoreFromCache can bring it back.
    if (gFieldState->flags & FIELD_FLAG_ROOM_CREATE) {
        MapEnmSaveToCache(w);
        return 0;
    }
    // After a strike, enemies whose update is not the hit routine stand still but stay alive.
    // Passing null for hit turns this freeze off.
    if (hit && (gMapRoomState->flags & ROOM_FLAG_ENEMY_STRUCK) && w->update != hit) return 1;
    if (!w->update) return 0;
    static_cast<MapEnmUpdateFn*>(w->update)(w);
    // An update ends its enemy by clearing w->update, so it has to be tested again after the call.
    if (!w->update) return 0;
    ColliderSetPosition(&w->collider, w->obj.fieldPosition.x, w->obj.fieldPosition.y, w->obj.fieldPosition.z);
    return 1;
}

// ---- Contact, strikes and the battle ----

void MapEnmCheckContact(MapEnmWork* w) {
    if (!ColliderIsColliding(&w->collider)) return;
    // A strike already under way blocks contact battles; the enemy can then still be pushed out of
    // solid things.
    if (!(gMapRoomState->flags & ROOM_FLAG_ENEMY_STRUCK) &&
        ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_PLAYER)) {
        FldTrace("enemy contact: kind %u", MapEnmKindOf(w->def));
        MapEnmStartBattle(w);
    } else if (ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_SOLID)) {
        w->obj.fieldPosition.x += w->collider.pushX;
        w->obj.fieldPosition.y += w->collider.pushY;
    }
}

s32 MapEnmCheckAttacked(MapEnmWork* w) {
    // Tests against half the enemy's radius and height, so a strike has to reach well into its
    // body.
    if (!IsHitByMapAttack(&w->obj.fieldPosition, s16(w->radius / 2), s16(w->height / 2))) return 0;
    // Setting the struck flag is what freezes the other enemies in MapEnmRunTask and blocks
    // contact battles. The battle itself is not started here; the caller learns of the hit from
    // the result.
    gMapRoomState->flags |= ROOM_FLAG_ATTACK_HIT | ROOM_FLAG_ENEMY_STRUCK;
    TaskCreate(&w->tasks, &gTaskDescMapSpark, &w->obj);
    m4aSongNumStart((gGameState.flags & GAME_FLAG_DORRAN) ? SONG_ENEMY_STRUCK_DORRAN : SONG_ENEMY_STRUCK);
    FldTrace("enemy struck: kind %u", MapEnmKindOf(w->def));
    return 1;
}

// The ordinary id of the room: the world's base plus an offset of the room type.
static u8 OrdinaryBattleId(u16 r) {
    const MapRoomShape* s = EnmShape();
    if (!s || !MapEnmRoomShapeValid()) return 0;
    u8 min = s->battleIdMin, max = s->battleIdMax;
    // Both ends of the range can come up. With offsets 2 to 5 and r 10, 10 % 4 is 2, so the id is
    // the world's base plus 4.
    return u8(WorldBases()[gMapFloorState.world] + min + r % (max - min + 1));
}

u8 GetRandomBattleId() { return OrdinaryBattleId(GetRandom()); }

void MapEnmStartBattle(MapEnmWork* w) {
    gGameState.flags |= GAME_FLAG_MAP_ENEMY_BATTLE;
    // Switched off so that the same enemy cannot touch the player again and start a second battle.
    ColliderSetDisabled(&w->collider, 1);
    gMapRoomState->flags |= ROOM_FLAG_START_BATTLE;
    gFieldState->flags |= FIELD_FLAG_FREEZE_ENEMIES;
    // Keeps MapEnmDestroy from caching this enemy, so it does not return after the battle.
    w->flags |= MAP_ENM_FLAG_REMOVED;
    bool first = w->flags & MAP_ENM_FLAG_FIRST_STRIKE;
    if (first) gGameState.flags |= GAME_FLAG_FIRST_STRIKE;
    // One draw serves all three cases: white special rooms give ids 128 to 130, black special
    // rooms 131 to 133, and the others an ordinary id.
    u16 r = GetRandom();
    u8 id;
    if (w->flags & MAP_ENM_FLAG_WHITE_SPECIAL)
        id = u8(128 + r % 3);
    else if (w->flags & MAP_ENM_FLAG_BLACK_SPECIAL)
        id = u8(131 + r % 3);
    else
        id = OrdinaryBattleId(r);
    gMapRoomState->battleId = id;
    const MapRoomShape* s = EnmShape();
    FldTrace("enemy battle %u: kind %u world %u room type %u offsets %u-%u first strike %u", id, MapEnmKindOf(w->def),
             gMapFloorState.world, gMapRoomState->roomType, s ? s->battleIdMin : 0, s ? s->battleIdMax : 0,
             first ? 1 : 0);
}
