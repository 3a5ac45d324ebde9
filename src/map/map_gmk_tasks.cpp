// The gimmick tasks made from placements: the decoration families (one frame
// written once, a state function per reaction), chests with their rising
// enemy, barrels with theirs, the jump pads and the tile holder. Every one
// ends when the field is interrupted and is made again from its placement.
#include "map/map_gmk_tasks.h"

#include "engine_math.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "map/fld_scene.h"
#include "map/fld_spark.h"
#include "map/map_enm.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "map/map_prize.h"
#include "emy_defs.h"
#include "map_enm_data.h"
#include "map_gmk_assets.h"
#include "msg/msgwin.h"
#include "port/port.h"
#include "port/wideview.h"
#include "random.h"

// Runs field gimmicks as tasks: an init function fills the work record, the update calls the state
// function held in `update`, and decorations, chests and barrels share one draw and one destroy
// function. States wait for a strike or for the player standing on the collider, then play
// animations, drop prizes or ask for a battle through flags in gMapRoomState. Progress that must
// outlast a task goes into the placement's flags, so a gimmick made again can start used or
// toggled. Decoration states that raise the room's hit flag hand over to one that lowers it.
#define GMK_HIT_HOLD 20  // frames a strike keeps the room's hit flag
#define GMK_HIT_RADIUS 8
// Depth falls by 4 for each pixel down the field: y 100 gives -4500, stored as 61036. The step of
// 4 lets GmkDraw put an overlay one below its base without reaching the next row.
#define GMK_DEPTH(ypx) u16(-4 * (ypx)-4100)
#define SONG_CHEST 208
#define SONG_BARREL 144
#define CHEST_TILE_BYTES 800
#define ENEMY_TILE_BYTES 1088       // the rising enemy of world 2
#define ENEMY_SMALL_TILE_BYTES 544  // and of the other worlds
#define RISING_ENEMY_BIG_WORLD 2
#define SPIDER_TILE_BYTES 1824
#define JUMP_TILE_BYTES 2432
#define BARREL_ENEMY_ROLL 1500
#define BARREL_CARD_ROLL 6000

// ---- Art ----

static const void* Rom(u32 addr, u32 size) { return IsRomAddress(addr, size) ? GBA_PTR(const void, addr) : nullptr; }

// Shared art loads the whole tile set once; otherwise the task gets its own block, with the ROM
// tiles set as its source for streaming. A tile address outside the ROM gives null shared tiles or
// a block without a source, and a bad palette address gives a null palette.
static void InitArt(AnimState* anim, GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette, u32 tileAddr, u32 bytes,
                    u32 paletteAddr, u32 gfxTable, u32 anims, bool shared) {
    const void* src = Rom(tileAddr, bytes);
    if (shared) {
        *tiles = src ? LoadObjTiles(src, bytes) : nullptr;
    } else {
        *tiles = AllocObjTiles(bytes, nullptr);
        if (ObjTiles* t = *tiles; t && src) SetObjTileSource(t, src);
    }
    const void* pal = Rom(paletteAddr, 32);
    *palette = pal ? LoadObjPalette(pal, 32) : nullptr;
    // The two tables are passed on together or not at all. With neither, StartAnim returns early
    // and `gfx` stays null, so nothing is drawn.
    bool ok = IsRomAddress(anims, 4, 4) && IsRomAddress(gfxTable, 4, 4);
    AnimInit(anim, ok ? GBA_PTR(const AnimTableEntry, anims) : nullptr,
             ok ? GBA_PTR(const AnimGfxEntry, gfxTable) : nullptr);
}

static u32 Addr(const void* p) { return u32(reinterpret_cast<uintptr_t>(p)); }

static void StartAnim(AnimState* anim, GbaPtr<const u16>* gfx, u16 id, u16 flags) {
    if (!anim->anims) return;
    AnimStart(anim, id, flags);
    *gfx = AnimGetGfx(anim);
}

// Pairs with AnimDone: without frames this does nothing and AnimDone reports the end, so a state
// waiting for its animation moves on even when the art is missing.
static void Advance(AnimState* anim, GbaPtr<const u16>* gfx) {
    if (anim->frames) *gfx = AnimUpdate(anim);
}

// Played once through (or nothing to play).
static bool AnimDone(const AnimState* anim) { return !anim->frames || AnimIsFinished(anim); }

// Positions carry 8 fraction bits. Height z moves the picture on screen but is left out of the
// depth, so an object in the air still sorts by its row y. At y 100, z -20 and a view y of 30
// pixels the picture lands at 50.
static void DrawObj(const FldObj& o, const u16* gfx, ObjTiles* tiles, ObjPalette* palette, u16 flags, u16 depthBias) {
    if (!gfx) return;
    s32 py = o.fieldPosition.y >> 8;
    DrawSprite(s16((o.fieldPosition.x >> 8) - (gFieldState->x >> 8)),
               s16(py + (o.fieldPosition.z >> 8) - (gFieldState->y >> 8)), gfx, tiles, palette, nullptr, flags,
               u16(GMK_DEPTH(py) - depthBias));
}

// The x test uses the object's point, not its width, and both edges count as in view. The last
// test compares y + z with the player's: at a height of 16, the object drops out once it is more
// than 80 pixels below the player.
u8 FldObjIsOutOfView(const FldObj* obj) {
    const FldPos& p = obj->fieldPosition;
    s32 margin = PortScreenMarginX() * 256;  // wide views: what shows is in view
    if (p.x < gFieldState->x - margin || p.x > gFieldState->x + 240 * 256 + margin) return 1;
    const FldPos& pl = gFieldState->actor.fieldPosition;
    s32 top = p.y + p.z;
    if (top < gFieldState->y) return 1;
    return top - (pl.y + pl.z) > (obj->height + 64) * 256 ? 1 : 0;
}

// Sparks read their object every frame: one whose object goes must go too.
static void EndSparksOf(const FldObj* obj) {
    TaskPool* pool = &gFieldState->tasks;
    Task* t = static_cast<Task*>(ListPoolFirst(&pool->head));
    while (t) {
        const MapSparkWork* s = t->desc.get() == &gTaskDescMapSpark ? static_cast<MapSparkWork*>(t->work.get())
                                                                    : nullptr;
        // TaskDestroy gives back the task to go on with; the destroyed task's own link must not be
        // followed any more.
        t = s && s->obj.get() == obj ? TaskDestroy(pool, t) : static_cast<Task*>(ListPoolNext(&t->node));
    }
}

static void Spark(FldObj* obj) { TaskCreate(&gFieldState->tasks, &gTaskDescMapSpark, obj); }

static bool IsStoodOn(const Collider* c) {
    return ColliderIsTouchingType(c, COLLIDER_TYPE_PLAYER) && (c->standFlags & COLLIDER_STAND_STOOD_ON);
}

// ---- The common frame ----

static const MapGmkDef* Def(const MapGmkWork* w) { return w->placement->def; }
static u16& Flags(MapGmkWork* w) { return w->placement->flags; }
static void SetState(MapGmkWork* w, GmkStateFn* f) { w->update = f; }

// Sets the whole record and leaves `update` null, so an init has to set its first state after this
// call. The const is cast away because states write their progress into the placement's flags.
static void GmkInit(MapGmkWork* w, const void* arg, bool shared, u16 anim, u16 animFlags) {
    MapGmkPlacement* p = static_cast<MapGmkPlacement*>(const_cast<void*>(arg));
    const MapGmkDef* def = p->def;
    w->placement = p;
    w->obj = FldObj{};
    w->obj.fieldPosition = p->pos;
    w->obj.fieldPosition.x += def->offsetX * 256;
    w->obj.fieldPosition.y += def->offsetY * 256;
    w->obj.fieldPosition.z += def->offsetZ * 256;
    w->obj.height = s16(def->height);
    w->obj.kind = FLDOBJ_KIND_FIXTURE;
    w->gfx = w->gfx2 = nullptr;
    w->timer = 0;
    w->visible = 1;
    w->overlayVisible = w->stoodOn = 0;
    w->hitSong = def->hitSong;
    InitArt(&w->anim, &w->tiles, &w->palette, def->tiles, def->tilesSize, def->palette, def->gfxTable, def->anims,
            shared);
    // Copied before StartAnim, so the overlay has the same tables but no animation running until
    // GP08 or GP09 starts one.
    w->anim2 = w->anim;
    StartAnim(&w->anim, &w->gfx, anim, animFlags);
    ColliderInit(&w->collider, COLLIDER_TYPE_SOLID, def->radius, def->height);
    const FldPos& o = w->obj.fieldPosition;
    ColliderSetPosition(&w->collider, o.x, o.y, o.z);
    w->update = nullptr;
}

// Switches both ways: a collider disabled for another reason comes back as soon as the object is
// in view. Families whose broken object must stay passable therefore keep this call out of their
// later states.
static void ViewSwitch(MapGmkWork* w) { ColliderSetDisabled(&w->collider, FldObjIsOutOfView(&w->obj)); }

static bool Struck(MapGmkWork* w) { return IsHitByMapAttack(&w->obj.fieldPosition, GMK_HIT_RADIUS, GMK_HIT_RADIUS); }

// The flag sits in the placement, so a task made again from it gives no second prize.
static void PrizeOnce(MapGmkWork* w) {
    if (Flags(w) & GMK_FLAG_USED) return;
    Flags(w) |= GMK_FLAG_USED;
    DropMapGmkPrize(&w->obj.fieldPosition);
}

// A strike's common reaction: song, spark, the prize once, the room's hit flag.
static void React(MapGmkWork* w, bool prize) {
    m4aSongNumStart(w->hitSong);
    Spark(&w->obj);
    if (prize) PrizeOnce(w);
    // Stays up until ClearHit, so the states that follow a strike have to call it.
    gMapRoomState->flags |= ROOM_FLAG_ATTACK_HIT;
}

static void ClearHit() { gMapRoomState->flags &= ~u32(ROOM_FLAG_ATTACK_HIT); }

// Returning 0 ends the task. With a null `update` it stays alive and can still be drawn, which
// keeps a spent gimmick in the room until the field is interrupted.
static u8 GmkRun(MapGmkWork* w, bool viewSwitch) {
    if (IsMapInterrupted()) return 0;
    if (viewSwitch) ViewSwitch(w);
    if (GmkStateFn* f = w->update) f(w);
    return 1;
}

static u8 GmkUpdate(void* work, Task*) { return GmkRun(static_cast<MapGmkWork*>(work), true); }
static u8 GmkUpdateNoSwitch(void* work, Task*) { return GmkRun(static_cast<MapGmkWork*>(work), false); }

static void GmkDraw(void* work) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    if (!w->visible) return;
    DrawObj(w->obj, w->gfx, w->tiles, w->palette, 0x800, 0);
    if (w->overlayVisible) DrawObj(w->obj, w->gfx2, w->tiles, w->palette, 0x800, 1);
}

static void GmkDestroy(void* work) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    // Sparks live in the field's pool, not in this task, and would go on reading the object after
    // the record is gone.
    EndSparksOf(&w->obj);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ColliderUnregister(&w->collider);
}

// The hold after a strike: the hit flag for 20 frames, then `next`.
static void HoldHit(MapGmkWork* w, GmkStateFn* next) {
    // With the timer set to 20, the next 20 calls count down and the 21st lowers the flag and
    // changes state. A null `next` leaves the gimmick without a state.
    if (w->timer == 0) {
        ClearHit();
        SetState(w, next);
        return;
    }
    w->timer--;
}

// ---- GP00: shared tiles, a still frame, a strike holds the hit flag ----

static void Gp00Wait(MapGmkWork* w);
static void Gp00Hold(MapGmkWork* w) { HoldHit(w, Gp00Wait); }
static void Gp00Wait(MapGmkWork* w) {
    if (!Struck(w)) return;
    React(w, true);
    w->timer = GMK_HIT_HOLD;
    SetState(w, Gp00Hold);
}
static void Gp00Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    GmkInit(w, arg, true, 0, 0);
    SetState(w, Gp00Wait);
}

// ---- GP01: breaks on its one strike and is never made again ----

static void Gp01Break(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    if (!AnimDone(&w->anim)) return;
    ClearHit();
    w->visible = 0;
    SetState(w, nullptr);
}
static void Gp01Wait(MapGmkWork* w) {
    // Called from this state and not from the update, because after the break it would switch the
    // collider on again.
    ViewSwitch(w);
    Advance(&w->anim, &w->gfx);
    if (!Struck(w)) return;
    m4aSongNumStart(w->hitSong);
    Spark(&w->obj);
    DropMapGmkPrize(&w->obj.fieldPosition);
    gMapRoomState->flags |= ROOM_FLAG_ATTACK_HIT;
    // Written at the strike, not when the animation ends, so an interruption in between does not
    // bring the object back.
    Flags(w) |= GMK_FLAG_DESTROYED;
    ColliderSetDisabled(&w->collider, 1);
    StartAnim(&w->anim, &w->gfx, 1, 0);
    SetState(w, Gp01Break);
}
static void Gp01Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    GmkInit(w, arg, false, 0, ANIM_FLAG_LOOP);
    SetState(w, Gp01Wait);
}

// ---- GP02: a strike plays animation 1 ----

static void Gp02Wait(MapGmkWork* w);
// The hit flag stays up as long as animation 1 lasts, with no fixed hold. Strikes are not tested
// in that time.
static void Gp02HitAnim(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    if (!AnimDone(&w->anim)) return;
    ClearHit();
    StartAnim(&w->anim, &w->gfx, 0, 0);
    SetState(w, Gp02Wait);
}
static void Gp02Wait(MapGmkWork* w) {
    if (!Struck(w)) return;
    React(w, true);
    StartAnim(&w->anim, &w->gfx, 1, 0);
    SetState(w, Gp02HitAnim);
}
static void Gp02Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    GmkInit(w, arg, false, 0, 0);
    SetState(w, Gp02Wait);
}

// ---- GP03: animation 1, the prize, animation 2 ----

static void Gp03Wait(MapGmkWork* w);
static void Gp03Anim2(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    if (!AnimDone(&w->anim)) return;
    ClearHit();
    StartAnim(&w->anim, &w->gfx, 0, 0);
    SetState(w, Gp03Wait);
}
static void Gp03Anim1(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    if (!AnimDone(&w->anim)) return;
    // Later strikes still play both animations but drop nothing. The hit flag stays up until
    // Gp03Anim2 ends.
    PrizeOnce(w);
    StartAnim(&w->anim, &w->gfx, 2, 0);
    SetState(w, Gp03Anim2);
}
static void Gp03Wait(MapGmkWork* w) {
    if (!Struck(w)) return;
    React(w, false);
    StartAnim(&w->anim, &w->gfx, 1, 0);
    SetState(w, Gp03Anim1);
}
static void Gp03Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    GmkInit(w, arg, false, 0, 0);
    SetState(w, Gp03Wait);
}

// ---- GP04: one strike switches it on for good ----

static void Gp04Hold(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    HoldHit(w, nullptr);
}
static void Gp04Wait(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    // A used one comes through here just to keep its loop running; the flag is tested before the
    // strike, so hitting it does nothing.
    if ((Flags(w) & GMK_FLAG_USED) || !Struck(w)) return;
    React(w, true);
    StartAnim(&w->anim, &w->gfx, 1, ANIM_FLAG_LOOP);
    w->timer = GMK_HIT_HOLD;
    SetState(w, Gp04Hold);
}
static void Gp04Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    // Read before GmkInit, which needs the starting animation: 1 when an earlier task already used
    // this placement, 0 otherwise.
    bool used = static_cast<const MapGmkPlacement*>(arg)->flags & GMK_FLAG_USED;
    GmkInit(w, arg, false, used ? 1 : 0, ANIM_FLAG_LOOP);
    SetState(w, Gp04Wait);
}

// ---- GP05: one strike, animation 1, then its used frame ----

static void Gp05Anim1(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    if (!AnimDone(&w->anim)) return;
    ClearHit();
    // Animation 2 is started but not advanced, as the state is dropped at once: the frame fetched
    // here stays as the used picture.
    StartAnim(&w->anim, &w->gfx, 2, 0);
    SetState(w, nullptr);
}
static void Gp05Wait(MapGmkWork* w) {
    if ((Flags(w) & GMK_FLAG_USED) || !Struck(w)) return;
    React(w, true);
    StartAnim(&w->anim, &w->gfx, 1, 0);
    SetState(w, Gp05Anim1);
}
static void Gp05Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    bool used = static_cast<const MapGmkPlacement*>(arg)->flags & GMK_FLAG_USED;
    GmkInit(w, arg, false, used ? 2 : 0, 0);
    SetState(w, used ? nullptr : Gp05Wait);
}

// ---- GP06: a switch that flips on every strike ----

static void Gp06Wait(MapGmkWork* w);
static void Gp06Hold(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    HoldHit(w, Gp06Wait);
}
static void Gp06Wait(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    if (!Struck(w)) return;
    React(w, true);
    // Flips first, then picks the animation: a clear flag becomes set and shows 1, the next strike
    // clears it and shows 0. The prize does not follow the switch; PrizeOnce gives it on the first
    // strike alone.
    Flags(w) ^= GMK_FLAG_TOGGLED;
    StartAnim(&w->anim, &w->gfx, (Flags(w) & GMK_FLAG_TOGGLED) ? 1 : 0, ANIM_FLAG_LOOP);
    w->timer = GMK_HIT_HOLD;
    SetState(w, Gp06Hold);
}
static void Gp06Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    bool toggled = static_cast<const MapGmkPlacement*>(arg)->flags & GMK_FLAG_TOGGLED;
    GmkInit(w, arg, false, toggled ? 1 : 0, ANIM_FLAG_LOOP);
    SetState(w, Gp06Wait);
}

// ---- GP07: pressed by standing on it ----

static void Gp07Wait(MapGmkWork* w);
static void Gp07Release(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    if (!AnimDone(&w->anim)) return;
    StartAnim(&w->anim, &w->gfx, 0, ANIM_FLAG_LOOP);
    SetState(w, Gp07Wait);
}
static void Gp07Pressed(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    // Release needs animation 1 to have run out and the player to have lost contact. Any touch
    // keeps it pressed, though pressing it took standing on it.
    if (!AnimDone(&w->anim) || ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_PLAYER)) return;
    StartAnim(&w->anim, &w->gfx, 2, 0);
    SetState(w, Gp07Release);
}
static void Gp07Wait(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    if (!IsStoodOn(&w->collider)) return;
    // A press raises no hit flag, so none of this family's states calls ClearHit.
    PrizeOnce(w);
    StartAnim(&w->anim, &w->gfx, 1, 0);
    SetState(w, Gp07Pressed);
}
static void Gp07Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    GmkInit(w, arg, false, 0, ANIM_FLAG_LOOP);
    SetState(w, Gp07Wait);
}

// ---- GP08: an overlay animation over a still base frame ----

static void Gp08Wait(MapGmkWork* w);
static void Gp08Overlay(MapGmkWork* w) {
    Advance(&w->anim2, &w->gfx2);
    if (!AnimDone(&w->anim2)) return;
    w->overlayVisible = 0;
    ClearHit();
    SetState(w, Gp08Wait);
}
static void Gp08Wait(MapGmkWork* w) {
    if (!Struck(w)) return;
    React(w, true);
    StartAnim(&w->anim2, &w->gfx2, 1, 0);
    w->overlayVisible = 1;
    SetState(w, Gp08Overlay);
}
static void Gp08Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    // Shared tiles hold the whole set, which the base and overlay frames draw from at the same
    // time.
    GmkInit(w, arg, true, 0, 0);
    SetState(w, Gp08Wait);
}

// ---- GP09: the overlay shows while it is stood on ----

static void Gp09Wait(MapGmkWork* w);
static void Gp09WaitOff(MapGmkWork* w) {
    // Waits for contact to end, so staying on it does not play the overlay again and again.
    if (ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_PLAYER)) return;
    StartAnim(&w->anim2, &w->gfx2, 0, ANIM_FLAG_LOOP);
    SetState(w, Gp09Wait);
}
static void Gp09Overlay(MapGmkWork* w) {
    Advance(&w->anim2, &w->gfx2);
    if (!AnimDone(&w->anim2)) return;
    // The overlay goes when animation 1 has run once, even if the player still stands there.
    w->overlayVisible = 0;
    SetState(w, Gp09WaitOff);
}
static void Gp09Wait(MapGmkWork* w) {
    Advance(&w->anim2, &w->gfx2);  // unseen while waiting
    if (!IsStoodOn(&w->collider)) return;
    PrizeOnce(w);
    StartAnim(&w->anim2, &w->gfx2, 1, 0);
    w->overlayVisible = 1;
    SetState(w, Gp09Overlay);
}
static void Gp09Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    GmkInit(w, arg, true, 0, 0);
    StartAnim(&w->anim2, &w->gfx2, 0, ANIM_FLAG_LOOP);
    SetState(w, Gp09Wait);
}

// ---- Task_MapGmk00: a prize on the first standing ----

static void Gmk00Init(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    GmkInit(w, arg, true, 0, 0);
    // Sets the collider's state at creation, so a gimmick made out of view is not solid before its
    // first update.
    ViewSwitch(w);
}
static u8 Gmk00Update(void* work, Task*) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    if (IsMapInterrupted()) return 0;
    ViewSwitch(w);
    if (Flags(w) & GMK_FLAG_USED) return 1;
    bool on = IsStoodOn(&w->collider);
    // Reacts to the change from not standing to standing; `stoodOn` holds the answer of the update
    // before.
    if (on && !w->stoodOn) PrizeOnce(w);
    w->stoodOn = on;
    return 1;
}

// clang-format off
#define GP_DESC(name, init, update) {name, init, update, GmkDraw, GmkDestroy, sizeof(MapGmkWork)}
// clang-format on
const TaskDesc gTaskDescMapGmkGP00 = GP_DESC("Task_MapGmk_GP00", Gp00Init, GmkUpdate);
const TaskDesc gTaskDescMapGmkGP01 = GP_DESC("Task_MapGmk_GP01", Gp01Init, GmkUpdateNoSwitch);
const TaskDesc gTaskDescMapGmkGP02 = GP_DESC("Task_MapGmk_GP02", Gp02Init, GmkUpdate);
const TaskDesc gTaskDescMapGmkGP03 = GP_DESC("Task_MapGmk_GP03", Gp03Init, GmkUpdate);
const TaskDesc gTaskDescMapGmkGP04 = GP_DESC("Task_MapGmk_GP04", Gp04Init, GmkUpdate);
const TaskDesc gTaskDescMapGmkGP05 = GP_DESC("Task_MapGmk_GP05", Gp05Init, GmkUpdate);
const TaskDesc gTaskDescMapGmkGP06 = GP_DESC("Task_MapGmk_GP06", Gp06Init, GmkUpdate);
const TaskDesc gTaskDescMapGmkGP07 = GP_DESC("Task_MapGmk_GP07", Gp07Init, GmkUpdate);
const TaskDesc gTaskDescMapGmkGP08 = GP_DESC("Task_MapGmk_GP08", Gp08Init, GmkUpdate);
const TaskDesc gTaskDescMapGmkGP09 = GP_DESC("Task_MapGmk_GP09", Gp09Init, GmkUpdate);
const TaskDesc gTaskDescMapGmk00 = GP_DESC("Task_MapGmk00", Gmk00Init, Gmk00Update);

// ---- Enemies out of a chest or a barrel ----

// The enemy's field sprite set: tiles streamed into an own block, its palette
// and animation 0.
static void EnemyInit(MapGmkEnmWork* w, const FldPos& pos, const AnimDef& set, u32 paletteAddr, u32 tileBytes,
                      u16 animFlags) {
    w->obj = FldObj{};
    w->obj.fieldPosition = pos;
    w->gfx = nullptr;
    InitArt(&w->anim, &w->tiles, &w->palette, Addr(set.tiles), tileBytes, paletteAddr, Addr(set.gfxTable),
            Addr(set.anims), false);
    StartAnim(&w->anim, &w->gfx, 0, animFlags);
    // Flips the picture when the player is level with the enemy or to its right. Decided once here
    // and not followed later.
    w->flipX = gFieldState->actor.fieldPosition.x >= pos.x ? 1 : 0;
}

// Leaves the request in the room state and freezes the field's enemies. Callers then drop their
// state, so the request is made once.
static void StartGmkBattle(u8 id) {
    gMapRoomState->flags |= ROOM_FLAG_START_BATTLE;
    gFieldState->flags |= FIELD_FLAG_FREEZE_ENEMIES;
    gMapRoomState->battleId = id;
    FldTrace("gimmick battle %u", id);
}

static void EnmRise(MapGmkEnmWork* w) {
    if (w->timer) {
        Advance(&w->anim, &w->gfx);
        // The frames left go in as the third argument. Starting from EnmInit's 8 these are 8 down
        // to 1, and the ninth call asks for the battle.
        ApproachValue(&w->obj.fieldPosition.z, w->targetZ, w->timer);
        w->timer--;
        return;
    }
    StartGmkBattle(GetRandomBattleId());
    w->update = nullptr;
}

static void EnmInit(void* work, const void* arg) {
    MapGmkEnmWork* w = static_cast<MapGmkEnmWork*>(work);
    // A copy, so the shifts below do not move the placement. They put the enemy 8 pixels down the
    // field, which lowers its depth value, and 16 pixels up.
    FldPos p = *static_cast<const FldPos*>(arg);
    p.y += 8 * 256;
    p.z -= 16 * 256;
    if (gMapFloorState.world == RISING_ENEMY_BIG_WORLD)
        EnemyInit(w, p, sMapEnm04AnimDefs[0][0], MAP_ENM04_PALETTE, ENEMY_TILE_BYTES, ANIM_FLAG_LOOP);
    else
        EnemyInit(w, p, sMapEnm01AnimDefs[0][0], MAP_ENM01_PALETTE, ENEMY_SMALL_TILE_BYTES, ANIM_FLAG_LOOP);
    w->obj.height = 16;
    w->timer = 8;
    // Another 16 pixels up: from a placement z of 0 the enemy starts at -4096 and ends at -8192.
    w->targetZ = p.z - 16 * 256;
    w->update = EnmRise;
}

static void SpiderStartBattle(MapGmkEnmWork* w) {
    Advance(&w->anim, &w->gfx);
    if (!AnimDone(&w->anim)) return;
    StartGmkBattle(u8(125 + GetRandom() % 3));
    w->update = nullptr;
}

// Takes the placement, unlike EnmInit, which takes a bare position. `timer` and `targetZ` are left
// alone, since SpiderStartBattle reads neither. Animation 0 starts without the loop flag because
// the battle waits for its end.
static void SpiderInit(void* work, const void* arg) {
    MapGmkEnmWork* w = static_cast<MapGmkEnmWork*>(work);
    EnemyInit(w, static_cast<const MapGmkPlacement*>(arg)->pos, sEmy21Def.animDef[0], sEmy21Def.palette,
              SPIDER_TILE_BYTES, 0);
    w->obj.height = 24;
    w->update = SpiderStartBattle;
}

static u8 EnmUpdate(void* work, Task*) {
    MapGmkEnmWork* w = static_cast<MapGmkEnmWork*>(work);
    if (IsMapInterrupted()) return 0;
    if (MapGmkEnmFn* f = w->update) f(w);
    return 1;
}

static void EnmDraw(void* work) {
    MapGmkEnmWork* w = static_cast<MapGmkEnmWork*>(work);
    DrawObj(w->obj, w->gfx, w->tiles, w->palette, u16(0x800 | (w->flipX ? 1 : 0)), 0);
}

static void EnmDestroy(void* work) {
    MapGmkEnmWork* w = static_cast<MapGmkEnmWork*>(work);
    EndSparksOf(&w->obj);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

static const TaskDesc sTaskDescMapGmkEnm = {"Task_MapGmkEnm", EnmInit,    EnmUpdate,
                                            EnmDraw,          EnmDestroy, sizeof(MapGmkEnmWork)};
static const TaskDesc sTaskDescMapGmkSpider = {"Task_MapGmkSpider", SpiderInit,           EnmUpdate, EnmDraw,
                                               EnmDestroy,          sizeof(MapGmkEnmWork)};

// ---- Chest ----

static void ChestWaitPrize(MapGmkWork* w) {
    // The count stands still while a message window is open. From 20, the twentieth counted call
    // falls through and lowers the flag in that same call.
    if (!IsMessageWindowOpen() && w->timer) w->timer--;
    if (w->timer) return;
    ClearHit();
    SetState(w, nullptr);
}

// Runs on the update after the strike, with the opened picture already set. A chest with an enemy
// hands over to the enemy's task and stops; the others make their prize at the player's position,
// not at the chest's.
static void ChestOpen(MapGmkWork* w) {
    if (Flags(w) & GMK_FLAG_HAS_ENEMY) {
        gMapRoomState->flags |= ROOM_FLAG_ENEMY_STRUCK;
        Flags(w) |= GMK_FLAG_USED;
        TaskCreate(&gFieldState->tasks, &sTaskDescMapGmkEnm, &w->placement->pos);
        SetState(w, nullptr);
        return;
    }
    gMapRoomState->flags &= ~u32(ROOM_FLAG_NO_RANDOM_PRIZE);
    const FldPos& pl = gFieldState->actor.fieldPosition;
    CreateWorldPrize(pl.x, pl.y, pl.z);
    if (MapFloorRoom* r = GetMapFloorRoom(gMapFloorState.room)) r->flags |= FLOOR_ROOM_FLAG_CHEST_OPENED;
    Flags(w) |= GMK_FLAG_USED;
    w->timer = GMK_HIT_HOLD;
    SetState(w, ChestWaitPrize);
}

static void ChestWaitHit(MapGmkWork* w) {
    if (!Struck(w)) return;
    gMapRoomState->flags |= ROOM_FLAG_ATTACK_HIT;
    m4aSongNumStart(SONG_CHEST);
    // No chest state calls Advance, so the chest keeps the frame fetched here.
    StartAnim(&w->anim, &w->gfx, 1, ANIM_FLAG_LOOP);
    const MapGmkDef* def = Def(w);
    if (ObjTiles* t = w->tiles; t && Rom(def->tiles, CHEST_TILE_BYTES))
        SetObjTileSource(t, Rom(def->tiles, CHEST_TILE_BYTES));
    SetState(w, ChestOpen);
}

static void ChestInit(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    const MapGmkPlacement* p = static_cast<const MapGmkPlacement*>(arg);
    bool used = p->flags & GMK_FLAG_USED;
    GmkInit(w, arg, false, used ? 1 : 0, ANIM_FLAG_LOOP);
    if (ObjTiles* t = w->tiles) {  // the chest streams from an 800-byte block
        // Given back before the new block is asked for, so the two do not take up tile memory
        // together.
        ReleaseObjTiles(t);
        w->tiles = AllocObjTiles(CHEST_TILE_BYTES, nullptr);
        if (ObjTiles* n = w->tiles; n && Rom(p->def->tiles, CHEST_TILE_BYTES))
            SetObjTileSource(n, Rom(p->def->tiles, CHEST_TILE_BYTES));
    }
    // A used chest keeps the null state from GmkInit, so it cannot be struck and does not hold
    // back random prizes.
    if (!used) {
        gMapRoomState->flags |= ROOM_FLAG_NO_RANDOM_PRIZE;
        SetState(w, ChestWaitHit);
    }
}

// Nothing switches this collider by view, so a chest stays solid whether or not it is on screen.
const TaskDesc gTaskDescMapGmk01 = {"Task_MapGmk01", ChestInit,  GmkUpdateNoSwitch,
                                    GmkDraw,         GmkDestroy, sizeof(MapGmkWork)};

// ---- Barrel ----

static void BarrelBreak(MapGmkWork* w) {
    Advance(&w->anim, &w->gfx);
    if (!AnimDone(&w->anim)) return;
    ClearHit();
    w->visible = 0;
    SetState(w, nullptr);
}

static void BarrelWaitHit(MapGmkWork* w) {
    if (!Struck(w)) {
        // Switched here and not in BarrelUpdate, so a broken barrel's collider stays off.
        ViewSwitch(w);
        return;
    }
    // One roll from 0 to 9999 decides: below 1500 the enemy, 1500 to 5999 a card, from 6000 the
    // barrel's prizes. So 1200 gives the enemy, 4200 tries a card and 7300 goes straight to the
    // prizes.
    u16 r = GetRandom() % 10000;
    m4aSongNumStart(SONG_BARREL);
    if (r < BARREL_ENEMY_ROLL) {
        gMapRoomState->flags |= ROOM_FLAG_ATTACK_HIT | ROOM_FLAG_ENEMY_STRUCK;
        Flags(w) |= GMK_FLAG_DESTROYED;
        // The spark shows at the enemy: the barrel's object goes with its task.
        if (Task* t = TaskCreate(&gFieldState->tasks, &sTaskDescMapGmkSpider, w->placement.get()))
            Spark(&static_cast<MapGmkEnmWork*>(t->work.get())->obj);
        // The state is still BarrelWaitHit, and with the timer no longer 0 BarrelUpdate returns 0
        // in this same call. The other paths leave the timer at the 0 set by GmkInit.
        w->timer = 1;  // ends the task
        return;
    }
    Spark(&w->obj);
    const FldPos& p = w->obj.fieldPosition;
    // The card is tried just for rolls below 6000; when none could be made, the barrel's prizes
    // drop instead.
    if (r >= BARREL_CARD_ROLL || !TryCreateRandomPrzCard(0, p.x, p.y, p.z)) MapGmkBarrelDropPrizes(&p);
    gMapRoomState->flags |= ROOM_FLAG_ATTACK_HIT;
    Flags(w) |= GMK_FLAG_DESTROYED;
    ColliderSetDisabled(&w->collider, 1);
    StartAnim(&w->anim, &w->gfx, 1, 0);
    SetState(w, BarrelBreak);
}

static void BarrelInit(void* work, const void* arg) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    GmkInit(w, arg, false, 0, ANIM_FLAG_LOOP);
    SetState(w, BarrelWaitHit);
}

static u8 BarrelUpdate(void* work, Task* task) {
    MapGmkWork* w = static_cast<MapGmkWork*>(work);
    if (!GmkUpdateNoSwitch(work, task)) return 0;
    // State and timer together mean that the enemy has taken over. A barrel broken the normal way
    // is no longer in BarrelWaitHit, so its task stays until the field is interrupted.
    return w->update.get() == BarrelWaitHit && w->timer ? 0 : 1;
}

const TaskDesc gTaskDescMapGmkBarrel = {"Task_MapGmkBarrel", BarrelInit,        BarrelUpdate, GmkDraw,
                                        GmkDestroy,          sizeof(MapGmkWork)};

// ---- Jump pad ----

static void JumpSetAnim(MapGmkJumpWork* w, u8 state, u16 anim) {
    w->state = state;
    StartAnim(&w->anim, &w->gfx, anim, ANIM_FLAG_LOOP);
}

// The room state has one pair of values for all pads, so the pad that wrote last is the one that
// counts.
static void JumpWrite(const MapGmkJumpWork* w) {
    gMapRoomState->jumpGmkHeight = w->jumpHeight;
    gMapRoomState->jumpGmkAngle = w->angle;
}

static void JumpInit(void* work, const void* arg) {
    MapGmkJumpWork* w = static_cast<MapGmkJumpWork*>(work);
    const MapPlatform* p = static_cast<const MapPlatform*>(arg);
    w->obj = FldObj{};
    FldPos& o = w->obj.fieldPosition;
    o.x = p->x * 32 * 256;
    o.y = p->y * 16 * 256;
    o.z = 0;
    // The floor is looked up with z 0, then y is moved by the floor height so that y + z, the
    // place on screen, stays the same. Cell y 10 is 160 pixels; over a floor of -32 it becomes y
    // 192 and z -32.
    o.ground = o.z = GetFldPosFloor(&o);
    o.y -= o.z;
    w->angle = p->spotType == MAP_CELL_TYPE_LEFT_WALL_TOP ? 211 : p->spotType == MAP_CELL_TYPE_RIGHT_WALL_TOP ? 45 : 0;
    // Up is negative in z, so lower minus upper comes out positive: 0 and -64 give 64.
    w->jumpHeight = p->spotLowerZ - p->spotUpperZ;
    w->gfx = nullptr;
    InitArt(&w->anim, &w->tiles, &w->palette, MAP_GMK_TILES_ADDR(MAP_GMK_JUMP_TILE_SLOT), JUMP_TILE_BYTES,
            MAP_GMK_PALETTE_ADDR(MAP_GMK_JUMP_PALETTE_GROUP), MAP_GMK_FRAMES, MAP_GMK_ANIMS, true);
    JumpSetAnim(w, MAP_GMK_JUMP_STATE_WAIT_STEP, 0);
    ColliderInit(&w->collider, COLLIDER_TYPE_SOLID, 16, 0);
    ColliderSetPosition(&w->collider, o.x, o.y, o.z);
}

static u8 JumpUpdate(void* work, Task*) {
    MapGmkJumpWork* w = static_cast<MapGmkJumpWork*>(work);
    if (IsMapInterrupted()) return 0;
    ColliderSetDisabled(&w->collider, FldObjIsOutOfView(&w->obj));
    switch (w->state) {
        case MAP_GMK_JUMP_STATE_WAIT_STEP:
            Advance(&w->anim, &w->gfx);
            if (IsStoodOn(&w->collider)) {
                JumpWrite(w);
                JumpSetAnim(w, MAP_GMK_JUMP_STATE_WAIT_JUMP, 1);
            }
            break;
        case MAP_GMK_JUMP_STATE_WAIT_JUMP: {
            if (ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_PLAYER)) {
                // Written again on each update with contact, so the values are this pad's when the
                // player leaves it.
                JumpWrite(w);
                break;
            }
            const FldPos& pl = gFieldState->actor.fieldPosition;
            // Contact is gone: a z equal to the ground height means the player is still on the
            // floor, a different one that he is in the air, which plays the launch.
            if (pl.z == pl.ground)
                JumpSetAnim(w, MAP_GMK_JUMP_STATE_WAIT_STEP, 0);  // walked off
            else
                JumpSetAnim(w, MAP_GMK_JUMP_STATE_LAUNCH, 2);
            break;
        }
        // The launch state. Standing on the pad is not tested until this animation has come round
        // once.
        default:
            Advance(&w->anim, &w->gfx);
            // Looping: once through is the frame that wraps to the first again.
            if (!w->anim.frames || (w->anim.frame == 0 && w->anim.timer == 0))
                JumpSetAnim(w, MAP_GMK_JUMP_STATE_WAIT_STEP, 0);
            break;
    }
    return 1;
}

static void JumpDraw(void* work) {
    MapGmkJumpWork* w = static_cast<MapGmkJumpWork*>(work);
    DrawObj(w->obj, w->gfx, w->tiles, w->palette, 0x800, 0);
}

static void JumpDestroy(void* work) {
    MapGmkJumpWork* w = static_cast<MapGmkJumpWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ColliderUnregister(&w->collider);
}

const TaskDesc gTaskDescMapGmkJump = {"Task_MapGmkJump", JumpInit,    JumpUpdate,
                                      JumpDraw,          JumpDestroy, sizeof(MapGmkJumpWork)};

// ---- Tile holder: gimmicks and this block hold the whole budget ----

static void DmyInit(void* work, const void*) {
    MapGmkDmyWork* w = static_cast<MapGmkDmyWork*>(work);
    // Takes what is free at the moment it runs, so gimmicks that need tiles have to be made before
    // it. The count is in tiles of 32 bytes: 10 free tiles make a 320-byte block, and 0 makes
    // none.
    u16 free = MapGmkGetFreeTiles();
    w->tiles = free ? AllocObjTiles(free * 32u, nullptr) : nullptr;
}
static u8 DmyUpdate(void*, Task*) { return IsMapInterrupted() ? 0 : 1; }
static void DmyDestroy(void* work) {
    MapGmkDmyWork* w = static_cast<MapGmkDmyWork*>(work);
    if (ObjTiles* t = w->tiles) ReleaseObjTiles(t);
    w->tiles = nullptr;
}

const TaskDesc gTaskDescMapGmkDmy = {"Task_MapGmkDmy", DmyInit, DmyUpdate, nullptr, DmyDestroy, sizeof(MapGmkDmyWork)};
