// The hit spark and the talk bubble: one sprite family, a tile block each.
#include "map/fld_spark.h"

#include "asset_addresses.h"
#include "fld_assets.h"
#include "game_state.h"
#include "gba/memory.h"
#include "map/fld_scene.h"

#define SPARK_DEPTH 80
#define SPARK_ANIM_BUBBLE 2

static void InitSprite(MapSparkWork* w, const void* arg) {
    w->obj = static_cast<FldObj*>(const_cast<void*>(arg));
    w->tiles = AllocObjTiles(FLD_SPARK_TILE_BYTES, nullptr);
    if (w->tiles && IsRomAddress(FLD_SPARK_TILES, FLD_SPARK_TILE_BYTES))
        SetObjTileSource(w->tiles, GBA_PTR(const void, FLD_SPARK_TILES));
    u32 pal = AssetAddr(ASSET_COMMON_OBJ_PALETTE);
    w->palette = IsRomAddress(pal, 32) ? LoadObjPalette(GBA_PTR(const void, pal), 32) : nullptr;
    bool ok = IsRomAddress(FLD_SPARK_ANIMS, 4 * FLD_SPARK_ANIM_COUNT, 4);
    AnimInit(&w->anim, ok ? GBA_PTR(const AnimTableEntry, FLD_SPARK_ANIMS) : nullptr,
             ok ? GBA_PTR(const AnimGfxEntry, FLD_SPARK_FRAMES) : nullptr);
    w->side = 0;
}

static void ReleaseSprite(void* work) {
    MapSparkWork* w = static_cast<MapSparkWork*>(work);
    if (w->tiles) ReleaseObjTiles(w->tiles);
    if (w->palette) ReleaseObjPalette(w->palette);
}

void MapSparkScreenPos(const FldObj* o, s16* x, s16* y) {
    const FldPos& p = o->fieldPosition;
    s32 rise = o->height < MAP_SPARK_MAX_RISE ? o->height : MAP_SPARK_MAX_RISE;
    *x = s16((p.x >> 8) - (gFieldState->x >> 8));
    *y = s16((p.y >> 8) + (p.z >> 8) - rise - (gFieldState->y >> 8));
}

void MapTalkScreenPos(const FldObj* o, u8 side, s16* x, s16* y) {
    const FldPos& p = o->fieldPosition;
    *x = s16((p.x >> 8) - (gFieldState->x >> 8) - 16 + (side ? 0 : 32));
    *y = s16((p.y >> 8) + (p.z >> 8) - (gFieldState->y >> 8) - o->height);
}

// ---- Spark ----

static void Task_MapSpark_0(void* work, const void* arg) {
    MapSparkWork* w = static_cast<MapSparkWork*>(work);
    InitSprite(w, arg);
    if (w->anim.anims) AnimStart(&w->anim, (gGameState.flags & GAME_FLAG_DORRAN) ? 1 : 0, ANIM_FLAG_LOOP);
}

static u8 Task_MapSpark_1(void* work, Task*) {
    MapSparkWork* w = static_cast<MapSparkWork*>(work);
    AnimUpdate(&w->anim);
    return w->anim.frames && !AnimIsFinished(&w->anim);
}

static void Task_MapSpark_2(void* work) {
    MapSparkWork* w = static_cast<MapSparkWork*>(work);
    const u16* gfx = AnimGetGfx(&w->anim);
    if (!gfx) return;
    s16 x, y;
    MapSparkScreenPos(w->obj, &x, &y);
    DrawSprite(x, y, gfx, w->tiles, w->palette, nullptr, 0x400, SPARK_DEPTH);
}

const TaskDesc gTaskDescMapSpark = {"Task_MapSpark", Task_MapSpark_0, Task_MapSpark_1, Task_MapSpark_2, ReleaseSprite,
                                    sizeof(MapSparkWork)};

// ---- Talk bubble ----

static void Task_MapTalk_0(void* work, const void* arg) {
    MapTalkWork* w = static_cast<MapTalkWork*>(work);
    InitSprite(w, arg);
    if (w->anim.anims) AnimStart(&w->anim, SPARK_ANIM_BUBBLE, 0);
}

static u8 Task_MapTalk_1(void* work, Task*) {
    MapTalkWork* w = static_cast<MapTalkWork*>(work);
    AnimUpdate(&w->anim);
    w->side = gFieldState->actor.fieldPosition.x >= w->obj->fieldPosition.x ? 1 : 0;
    if (w->anim.anims) AnimStart(&w->anim, u16(SPARK_ANIM_BUBBLE + w->side), 0);
    return 1;
}

static void Task_MapTalk_2(void* work) {
    MapTalkWork* w = static_cast<MapTalkWork*>(work);
    const u16* gfx = AnimGetGfx(&w->anim);
    if (!gfx) return;
    s16 x, y;
    MapTalkScreenPos(w->obj, w->side, &x, &y);
    DrawSprite(x, y, gfx, w->tiles, w->palette, nullptr, 0x400, SPARK_DEPTH);
}

const TaskDesc gTaskDescMapTalk = {"Task_MapTalk", Task_MapTalk_0, Task_MapTalk_1, Task_MapTalk_2, ReleaseSprite,
                                   sizeof(MapTalkWork)};
