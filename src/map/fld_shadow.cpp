// Small field sprites: the ground shadow under a body, the attack-area marker
// and the stun stars.
#include "asset_addresses.h"
#include "fld_assets.h"
#include "gba/memory.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"

// Three kinds of small sprite task share one pattern: a setup function loads graphics into the
// task's work, an update returns 1 to stay alive, a draw places the sprite relative to the view
// position in gFieldState, and a last function releases the graphics. The TaskDesc at the end of
// each section ties the four together. The shadow and the stars follow a FldObj passed as the
// argument, which must outlive the task because its position is read on later ticks. The marker
// takes no argument and reads gMapRoomState instead. No update here returns 0, so these tasks end
// only from outside.
#define SHADOW_TILE_BYTES 256
#define AREA_TILE_BYTES 224
#define STUN_TILE_BYTES 128
#define PALETTE_BYTES 32
#define MARKER_HOLD 19
#define AREA_HALF 0x1400

static ObjPalette* LoadCommonPalette() {
    u32 a = AssetAddr(ASSET_COMMON_OBJ_PALETTE);
    return IsRomAddress(a, PALETTE_BYTES) ? LoadObjPalette(GBA_PTR(const void, a), PALETTE_BYTES) : nullptr;
}

static ObjTiles* LoadTilesAt(u32 a, u32 size) {
    return IsRomAddress(a, size) ? LoadObjTiles(GBA_PTR(const void, a), size) : nullptr;
}

// An animation table whose first animation lies on the cartridge, else none.
static const AnimTableEntry* AnimTableAt(u32 a) {
    // The order matters: the table's first word is read as a pointer only after the table itself
    // has passed the check. Callers get null on failure and then skip AnimStart.
    if (!IsRomAddress(a, 4, 4) || !IsRomAddress(*GBA_PTR(const u32, a), 6)) return nullptr;
    return GBA_PTR(const AnimTableEntry, a);
}

// Positions carry 8 fraction bits. Both terms are cut to whole pixels before subtracting, so x
// 0x1280 with the view at 0x02C0 gives 18 - 2 = 16; subtracting first would give 15.
static s16 ScreenX(s32 x) { return s16((x >> 8) - (gFieldState->x >> 8)); }
// Height is added to y, so a more negative z lies higher on the screen.
static s16 ScreenY(s32 y, s32 z) { return s16((y >> 8) + (z >> 8) - (gFieldState->y >> 8)); }

// ---- Shadow ----

struct FldShadowWork {
    // Position as of the last update; the draw reads the heights directly from the body.
    s32 x, y;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<FldObj> actor;
    AnimState anim;
};

s32 FldShadowScale(s32 d) {
    // d is how far the body is above its shadow, and 0 stands for no scaling at all. The scale
    // drops by 1 for every 128 of d: 0x1000 gives 256 - 32 = 224. From k = 231 on it stays at 25,
    // which is where the line has arrived by then, so there is no jump.
    if (d <= 0) return 0;
    s32 k = d / 128;
    return k <= 230 ? 256 - k : 25;
}

static void task_fld_shadow_0(void* work, const void* arg) {
    FldShadowWork* w = static_cast<FldShadowWork*>(work);
    FldObj* body = static_cast<FldObj*>(const_cast<void*>(arg));
    w->actor = body;
    w->x = body->fieldPosition.x;
    w->y = body->fieldPosition.y;
    w->tiles = LoadTilesAt(AssetAddr(ASSET_BTL_SHADOW_TILES), SHADOW_TILE_BYTES);
    w->palette = LoadCommonPalette();
    AnimInit(&w->anim, AnimTableAt(FLD_SHADOW_ANIMS), GBA_PTR(const AnimGfxEntry, AssetAddr(ASSET_BTL_SHADOW_FRAMES)));
    if (w->anim.anims) AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
}

static u8 task_fld_shadow_1(void* work, Task*) {
    FldShadowWork* w = static_cast<FldShadowWork*>(work);
    w->x = w->actor->fieldPosition.x;
    w->y = w->actor->fieldPosition.y;
    return 1;
}

static void task_fld_shadow_2(void* work) {
    FldShadowWork* w = static_cast<FldShadowWork*>(work);
    const FldObj* body = w->actor;
    // A priority of 0 hides the shadow. Returning before AnimUpdate also holds the animation still
    // until the shadow shows again.
    if (body->shadowPriority == 0) return;
    const u16* gfx = AnimUpdate(&w->anim);
    s32 scale = FldShadowScale(body->shadowZ - body->fieldPosition.z);
    ObjAffine* affine = scale ? AllocObjAffine(0, scale, scale, 0) : nullptr;
    // The shadow takes x and y from the body but its height from shadowZ, so it stays on the
    // ground while the body rises.
    if (gfx)
        DrawSprite(ScreenX(w->x), ScreenY(w->y, body->shadowZ), gfx, w->tiles, w->palette, affine, 0x800,
                   body->shadowPriority);
}

static void task_fld_shadow_3(void* work) {
    FldShadowWork* w = static_cast<FldShadowWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescFldShadow = {"task_fld_shadow", task_fld_shadow_0, task_fld_shadow_1,
                                     task_fld_shadow_2, task_fld_shadow_3, sizeof(FldShadowWork)};

// ---- Attack-area marker ----

struct MapDmgWork {
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;
    u8 visible;
    u8 enabled;
    // Updates left for which the marker stays up after the attack.
    u16 timer;
};

static void Task_MapDmg_0(void* work, const void*) {
    MapDmgWork* w = static_cast<MapDmgWork*>(work);
    w->visible = 0;
    w->palette = LoadCommonPalette();
    w->tiles = LoadTilesAt(FLD_AREA_TILES, AREA_TILE_BYTES);
    w->timer = 0;
    w->enabled = 1;
}

static u8 Task_MapDmg_1(void* work, Task*) {
    MapDmgWork* w = static_cast<MapDmgWork*>(work);
    // Disabling hides the marker at once but leaves the timer alone, so a hold in progress is not
    // lost.
    if (!w->enabled) {
        w->visible = 0;
        return 1;
    }
    // The timer is reloaded on every tick of the attack, so the hold counts from its last tick.
    if (gMapRoomState->attackActive || (gMapRoomState->flags & ROOM_FLAG_ENEMY_STRUCK)) {
        w->visible = 1;
        w->timer = MARKER_HOLD;
    } else {
        // Visibility is taken before the decrement: a timer of 19 gives 19 more visible updates,
        // the last one with the timer at 1, and the next update hides the marker.
        w->visible = w->timer != 0;
        if (w->timer > 0) w->timer--;
    }
    return 1;
}

static void Task_MapDmg_2(void* work) {
    MapDmgWork* w = static_cast<MapDmgWork*>(work);
    if (!w->visible) return;
    const MapRoomState& r = *gMapRoomState;
    // Offsets in units of AREA_HALF, 20 pixels: an attack at pixel 100 puts the corner pieces at
    // 80 and 120. The last entry sits on the centre.
    static const struct {
        u32 frame;
        s8 dx, dy;
    } kCorners[] = {{FLD_AREA_FRAME0, -1, -1},
                    {FLD_AREA_FRAME1, 1, -1},
                    {FLD_AREA_FRAME3, -1, 1},
                    {FLD_AREA_FRAME2, 1, 1},
                    {FLD_AREA_FRAME5, 0, 0}};
    for (const auto& c : kCorners) {
        // A piece that fails the check is left out and the others are still drawn.
        if (!IsRomAddress(c.frame, 2, 2)) continue;
        DrawSprite(ScreenX(r.attackX + c.dx * AREA_HALF), ScreenY(r.attackY + c.dy * AREA_HALF, r.attackZ),
                   GBA_PTR(const u16, c.frame), w->tiles, w->palette, nullptr, 0x800, 0x101);
    }
}

static void Task_MapDmg_3(void* work) {
    MapDmgWork* w = static_cast<MapDmgWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescMapDmg = {"Task_MapDmg", Task_MapDmg_0, Task_MapDmg_1,
                                  Task_MapDmg_2, Task_MapDmg_3, sizeof(MapDmgWork)};

// ---- Stun stars ----

struct MapFaintWork {
    GbaPtr<FldObj> obj;
    AnimState anim;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    u8 spare[4];
};

static void Task_MapFaint_0(void* work, const void* arg) {
    MapFaintWork* w = static_cast<MapFaintWork*>(work);
    w->obj = static_cast<FldObj*>(const_cast<void*>(arg));
    w->tiles = AllocObjTiles(STUN_TILE_BYTES, GBA_PTR(const void, FLD_STUN_TILES));
    w->palette = LoadCommonPalette();
    AnimInit(&w->anim, AnimTableAt(FLD_STUN_ANIMS), GBA_PTR(const AnimGfxEntry, FLD_STUN_FRAMES));
    if (w->anim.anims) AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
}

static u8 Task_MapFaint_1(void* work, Task*) {
    // The animation advances here, and the draw only reads the current frame, unlike the shadow,
    // which advances in its draw.
    AnimUpdate(&static_cast<MapFaintWork*>(work)->anim);
    return 1;
}

static void Task_MapFaint_2(void* work) {
    MapFaintWork* w = static_cast<MapFaintWork*>(work);
    const FldObj* o = w->obj;
    const FldPos& p = o->fieldPosition;
    const u16* gfx = AnimGetGfx(&w->anim);
    // The stars sit 8 pixels above the top of the object. The priority falls by 4 for each pixel
    // row down the field, and the mask drops the fraction: y 0x6400 is row 100, so 0xEFFB - 400 =
    // 0xEE6B.
    if (gfx)
        DrawSprite(ScreenX(p.x), s16(ScreenY(p.y, p.z) - o->height - 8), gfx, w->tiles, w->palette, nullptr, 0x800,
                   u16(0xEFFB - ((p.y >> 6) & 0xFFFC)));
}

static void Task_MapFaint_3(void* work) {
    MapFaintWork* w = static_cast<MapFaintWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescMapFaint = {"Task_MapFaint", Task_MapFaint_0, Task_MapFaint_1,
                                    Task_MapFaint_2, Task_MapFaint_3, sizeof(MapFaintWork)};
