// The name banner, the hit spark and the talk bubble (the last two share one
// sprite family, a tile block each).
#include "map/fld_spark.h"

#include "asset_addresses.h"
#include "bg.h"
#include "fade.h"
#include "pallet.h"
#include "fld_assets.h"
#include "game_state.h"
#include "gba/memory.h"
#include "map/fld_scene.h"

// Spark and bubble are animated sprites that share a work layout, InitSprite and ReleaseSprite;
// each update advances the animation and each draw asks a screen-position function where to put
// it. The banner instead loads a picture into BG0 once, at setup, and draws its text over it on
// every draw call. Its two descriptors differ only in the update: one stays until it is ended from
// outside, the other counts its own frames. The object given to a spark or bubble must outlive the
// task, since its position is read at every draw.
#define SPARK_DEPTH 80
#define SPARK_ANIM_BUBBLE 2

static void InitSprite(MapSparkWork* w, const void* arg) {
    w->obj = static_cast<FldObj*>(const_cast<void*>(arg));
    // The block is allocated without a source, which is attached only once the address has passed
    // the check.
    w->tiles = AllocObjTiles(FLD_SPARK_TILE_BYTES, nullptr);
    if (w->tiles && IsRomAddress(FLD_SPARK_TILES, FLD_SPARK_TILE_BYTES))
        SetObjTileSource(w->tiles, GBA_PTR(const void, FLD_SPARK_TILES));
    u32 pal = AssetAddr(ASSET_COMMON_OBJ_PALETTE);
    w->palette = IsRomAddress(pal, 32) ? LoadObjPalette(GBA_PTR(const void, pal), 32) : nullptr;
    // One check of the whole pointer table decides for both pointers, so the animation gets table
    // and frames together or neither.
    bool ok = IsRomAddress(FLD_SPARK_ANIMS, 4 * FLD_SPARK_ANIM_COUNT, 4);
    AnimInit(&w->anim, ok ? GBA_PTR(const AnimTableEntry, FLD_SPARK_ANIMS) : nullptr,
             ok ? GBA_PTR(const AnimGfxEntry, FLD_SPARK_FRAMES) : nullptr);
    w->side = 0;
}

static void ReleaseSprite(void* work) {
    MapSparkWork* w = static_cast<MapSparkWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

void MapSparkScreenPos(const FldObj* o, s16* x, s16* y) {
    const FldPos& p = o->fieldPosition;
    // The spark rises with the object's height up to the cap: height 20 puts it 20 pixels above
    // the feet, height 50 only 32.
    s32 rise = o->height < MAP_SPARK_MAX_RISE ? o->height : MAP_SPARK_MAX_RISE;
    *x = s16((p.x >> 8) - (gFieldState->x >> 8));
    *y = s16((p.y >> 8) + (p.z >> 8) - rise - (gFieldState->y >> 8));
}

void MapTalkScreenPos(const FldObj* o, u8 side, s16* x, s16* y) {
    // The bubble goes on the side away from the player: 16 pixels left of the character for side
    // 1, 16 right for side 0. The height is not capped as it is for the spark.
    const FldPos& p = o->fieldPosition;
    *x = s16((p.x >> 8) - (gFieldState->x >> 8) - 16 + (side ? 0 : 32));
    *y = s16((p.y >> 8) + (p.z >> 8) - (gFieldState->y >> 8) - o->height);
}

// ---- Spark ----

static void Task_MapSpark_0(void* work, const void* arg) {
    MapSparkWork* w = static_cast<MapSparkWork*>(work);
    InitSprite(w, arg);
    // The flag is read once, here, so a change during the spark does not switch its animation.
    if (w->anim.anims) AnimStart(&w->anim, (gGameState.flags & GAME_FLAG_DORRAN) ? 1 : 0, ANIM_FLAG_LOOP);
}

static u8 Task_MapSpark_1(void* work, Task*) {
    MapSparkWork* w = static_cast<MapSparkWork*>(work);
    AnimUpdate(&w->anim);
    // Returning 0 ends the task. The frames test ends a spark that has nothing to play instead of
    // leaving it idle in the pool.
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

const TaskDesc gTaskDescMapSpark = {"Task_MapSpark", Task_MapSpark_0, Task_MapSpark_1,
                                    Task_MapSpark_2, ReleaseSprite,   sizeof(MapSparkWork)};

// ---- Talk bubble ----

static void Task_MapTalk_0(void* work, const void* arg) {
    MapTalkWork* w = static_cast<MapTalkWork*>(work);
    InitSprite(w, arg);
    if (w->anim.anims) AnimStart(&w->anim, SPARK_ANIM_BUBBLE, 0);
}

static u8 Task_MapTalk_1(void* work, Task*) {
    MapTalkWork* w = static_cast<MapTalkWork*>(work);
    AnimUpdate(&w->anim);
    // A player exactly level with the character counts as being to the right.
    w->side = gFieldState->actor.fieldPosition.x >= w->obj->fieldPosition.x ? 1 : 0;
    // Chosen anew each tick so the bubble turns when the player walks past: animation 2 for side
    // 0, 3 for side 1. Side must be set first, as the draw uses it for the position too.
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

const TaskDesc gTaskDescMapTalk = {"Task_MapTalk", Task_MapTalk_0, Task_MapTalk_1,
                                   Task_MapTalk_2, ReleaseSprite,  sizeof(MapTalkWork)};

// ---- Name banner ----

#define BANNER_SCROLL_Y 0xFFD2  // 46 pixels up
#define BANNER_TEXT_Y 120
#define BANNER_TEXT_PRIORITY 50
#define BANNER_PALETTE_BANK 15

static void MapMsgInit(void* work, const void* arg) {
    MapMsgWork* w = static_cast<MapMsgWork*>(work);
    // Tiles, map and palette are each checked on their own, so one that fails does not keep the
    // others from loading.
    if (IsRomAddress(FLD_BANNER_TILES, FLD_BANNER_TILE_BYTES))
        LoadBgTiles(0, GBA_PTR(const void, FLD_BANNER_TILES), FLD_BANNER_TILE_BYTES);
    if (IsRomAddress(FLD_BANNER_MAP, FLD_BANNER_MAP_BYTES))
        LoadBgMap(0, GBA_PTR(const void, FLD_BANNER_MAP), FLD_BANNER_MAP_BYTES);
    EnableBg(0);
    SetBgScroll(0, 0, BANNER_SCROLL_Y);
    if (IsRomAddress(FLD_BANNER_PALETTE, 32))
        LoadPalette(GBA_PTR(const void, FLD_BANNER_PALETTE), GbaPtrFrom(BG_PLTT + 32u * BANNER_PALETTE_BANK), 32);
    InitTextSlots(w->textSlots, MAP_MSG_SLOTS);
    // At most one byte a slot, so a long text cannot run past the slots.
    const u8* text = CheckText(static_cast<const u8*>(arg));
    // One byte more than the slots, for the terminator: n stops at 48 at the latest. A null text
    // gives an empty line.
    u8 line[MAP_MSG_SLOTS + 1];
    u32 n = 0;
    while (text && n < MAP_MSG_SLOTS && text[n]) line[n] = text[n], n++;
    line[n] = 0;
    w->textSlotCount = LoadTextSlots(line, w->textSlots);
    w->palette = LoadTextPalette(1);
    // Sprite palettes follow the 16 background ones in the fade's numbering, so sprite palette 3
    // is number 19. While excluded, the text keeps its colours during a fade.
    if (w->palette) FadeSetPaletteExcluded(w->palette->index + 16u, 1);
    // Needs the slots loaded first. A text 100 pixels wide starts at (240 - 100) / 2 = 70; one
    // wider than the screen gets a negative start and is cut evenly on both sides.
    w->textX = s16((240 - GetTextSlotsWidth(w->textSlots, w->textSlotCount)) / 2);
    w->timer = 0;
}

static u8 Task_MapMsg_1(void*, Task*) { return 1; }

static u8 Task_MapMsg2_1(void* work, Task*) {
    MapMsgWork* w = static_cast<MapMsgWork*>(work);
    // Counts before comparing, so the 120th update returns 0 and ends the task.
    return ++w->timer < MAP_MSG2_FRAMES;
}

static void MapMsgDraw(void* work) {
    MapMsgWork* w = static_cast<MapMsgWork*>(work);
    DrawTextSlots(w->textX, BANNER_TEXT_Y, w->textSlots, w->palette, BANNER_TEXT_PRIORITY, w->textSlotCount);
}

static void MapMsgDestroy(void* work) {
    MapMsgWork* w = static_cast<MapMsgWork*>(work);
    // Room creation goes on using BG0.
    if (!(gFieldState && (gFieldState->flags & FIELD_FLAG_ROOM_CREATE))) DisableBg(0);
    if (w->palette) {
        // Must come before the release, because the number is read from the palette. Left set, it
        // would keep the next user of this palette out of fades.
        FadeSetPaletteExcluded(w->palette->index + 16u, 0);
        ReleaseObjPalette(w->palette);
    }
    // Covers all the slots, not just textSlotCount, matching InitTextSlots at setup.
    FreeTextSlots(w->textSlots, MAP_MSG_SLOTS);
}

const TaskDesc gTaskDescMapMsg = {"Task_MapMsg", MapMsgInit,    Task_MapMsg_1,
                                  MapMsgDraw,    MapMsgDestroy, sizeof(MapMsgWork)};
const TaskDesc gTaskDescMapMsg2 = {"Task_MapMsg2", MapMsgInit,    Task_MapMsg2_1,
                                   MapMsgDraw,     MapMsgDestroy, sizeof(MapMsgWork)};
