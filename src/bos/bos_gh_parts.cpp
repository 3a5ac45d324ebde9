// The dragon's fires, platform stack and debris.
#include "bos/bos_gh_parts.h"

#include <cstdint>

#include "bos/bos_ga.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_data.h"
#include "engine_math.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

// Runs three kinds of task for the dragon battle: floor fires, a falling stack of three platforms,
// and the debris knocked off it. The first fire creates the rest of its group; each then grows in,
// waits or moves by its pattern, and shrinks away. The stack drops its blocks one after another,
// then loses one per quake slam and spawns debris. Fires and stack share the boss's signal word:
// fires just read the clear signal, while the stack consumes the slam signal. An update that
// returns 0 ends its task, and the destroy function gives back what init loaded.
constexpr EmyKind kFireKind = {37, 1000, 16, 16, 0, 60, 1};
constexpr u32 kFirePalette = 0x09A9A460, kFlashPalette = 0x08F6611C, kFireTiles = 0x099F1600;
constexpr u32 kFireAnims = 0x09F8582C, kFireGfx = 0x09F8581C;
constexpr u16 kFireTileBytes = 2048, kFireSprites = 4;
constexpr u32 kDaiPalette = 0x09A9A480, kDaiTiles = 0x099A018C;
constexpr u16 kDaiTileBytes = 1152;
constexpr u32 kFallFrame = 0x099A00C8, kFallFrame2 = 0x099A00D8;
constexpr u32 kStackFrames = 0x09F851C0, kDebrisFrames = 0x09F851BC;
constexpr s32 kFloorTop = 0x13000;  // 304 px: the arena's far edge
// Positions are 8.8 fixed point, so one pixel is 256 units.
constexpr s32 kPx = 256;
constexpr u16 kMaxPieces = 128;  // one frame never needs more than the OAM holds

// Position in pixels, scaled by kPx on placement; delay counts updates spent waiting once the fire
// is fully grown.
struct GhFirePoint {
    s16 x, y;
    u16 delay, reserved;
};
struct GhFireDef {
    const GhFirePoint* points;
    s16 count;
};
// The delays are 90 apart, the same as the longest flight in BosGhFireUpdateMotion, so the shots
// follow one another.
constexpr GhFirePoint sGhFirePoints0[] = {{88, 288, 240, 0}, {56, 312, 330, 0}, {72, 336, 420, 0}, {104, 360, 510, 0}};
constexpr GhFirePoint sGhFirePoints1[] = {{128, 304, 0, 0}, {104, 324, 0, 0}, {144, 344, 0, 0}, {112, 364, 0, 0}};
constexpr GhFirePoint sGhFirePoints2[] = {{128, 288, 0, 0}, {156, 312, 0, 0}, {172, 336, 0, 0}, {144, 360, 0, 0}};
// Indexed by pattern. BosGhFirePlace looks up patterns 0 to 2 here and computes the places of 3 to
// 5 by formula.
constexpr GhFireDef sGhFireDefs[6] = {{sGhFirePoints0, 4}, {sGhFirePoints1, 4}, {sGhFirePoints2, 4},
                                      {sGhFirePoints0, 4}, {sGhFirePoints0, 4}, {sGhFirePoints0, 4}};

// The number is used unchanged as a pointer, so the data must be mapped at that very address.
const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
s32 Sin(u8 a) { return gSineTable[a]; }
// The index is widened before 64 is added and does not wrap, so it runs up to 255 + 64 = 319 and
// the sine table must hold a quarter turn beyond its full circle.
s32 Cos(u8 a) { return gSineTable[u32(a) + 64]; }

void Trace(const char* what) {
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u boss task_bos_gh %s", unsigned(gFrameCounter), what);
}

bool StackStands() { return gBtlWork->flags & BOS_GH_STACK_FLAG; }

// Drops the fraction of y and makes the key fall by 4 for each pixel of y. For y = 0x14F00 (335
// px), 335 * 4 = 0x53C, and -0x53C - 0x1004 gives 0xEAC0.
u16 PriorityKey(s32 y) { return u16((-((y >> 6) & 0xFFFC) - 0x1004) & 0xFFFF); }

// A sprite frame read through a table entry, or null when the entry or the
// frame's piece count points outside the game's data.
const u16* TableFrame(u32 table, u32 index) {
    const GbaPtr<const u16>* entry = static_cast<const GbaPtr<const u16>*>(Rom(table + 4 * index));
    if (!IsGameRecord(entry)) return nullptr;
    const u16* f = entry->get();
    // The order of the tests matters: the two bytes of the piece count must be readable before
    // f[0] is used, and the count must be sane before it sizes the second check. Each piece takes
    // 6 bytes, so 4 pieces need 26.
    if (!IsGameDataRange(f, 2, 2) || f[0] > kMaxPieces || !IsGameDataRange(f, 2u + 6u * f[0], 2)) return nullptr;
    return f;
}
// Same checks as TableFrame, for a frame whose address is known without a table entry.
const u16* DirectFrame(u32 address) {
    const u16* f = static_cast<const u16*>(Rom(address));
    if (!IsGameDataRange(f, 2, 2) || f[0] > kMaxPieces || !IsGameDataRange(f, 2u + 6u * f[0], 2)) return nullptr;
    return f;
}

// The fire's one animation: its header's frames must name sprites of the table.
bool FireAnimValid() {
    const AnimTableEntry* a = static_cast<const AnimTableEntry*>(Rom(kFireAnims));
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(Rom(kFireGfx));
    // The frame count is read after the tables have passed, because a[0] may not point anywhere
    // usable before that. An empty animation is refused as well.
    return AnimTablesValid(a, 1, g, kFireSprites) && a[0].get()->frameCount != 0;
}

// --- fires --------------------------------------------------------------------

void FireVanish(GhFireWork* f) {
    // Starts the shrinking phase; the task lives on for the 30 steps that BosGhFireUpdateMotion
    // counts down. Calling this again on a vanishing fire would restart the count.
    SetBtlObjUnhittable(&f->sub, 1);
    f->scaleSteps = 30;
    f->state = BOS_GH_FIRE_STATE_VANISH;
}

// Sets up one fire and, when the argument carries a pool, the rest of its group too.
void FireInit(void* work, const void* arg) {
    GhFireWork* f = static_cast<GhFireWork*>(work);
    const GhFireArg* a = static_cast<const GhFireArg*>(arg);
    f->flashTimer = f->contactCooldown = 0;
    f->scale = 25;
    f->scaleSteps = 30;
    f->state = BOS_GH_FIRE_STATE_APPEAR;
    f->x = f->y = f->z = f->vx = f->vy = 0;
    f->angle = 0;
    f->centerX = f->centerY = 0;
    f->pattern = a->pattern;
    f->index = s16(a->index);
    f->flags = a->flags;
    // Needs pattern and index already stored, and must come before the enemy object is set up,
    // which takes the position found here. The angle and centre are zeroed earlier so that they do
    // not overwrite what this sets.
    BosGhFirePlace(f);
    InitEnemyBtlObj(&f->sub, &kFireKind, f->x, f->y, f->z);
    ColliderInit(&f->sub.collider, COLLIDER_TYPE_ENEMY, 16, 16);
    f->sub.flags |= BTLOBJ_FLAG_NEVER_USES_CARDS;
    // Set after InitEnemyBtlObj so that these hit points are the ones that stand.
    f->sub.hp = f->sub.maxHp = 20;
    // Not hittable while growing in; BosGhFireUpdateMotion lifts this when the fire becomes
    // active.
    SetBtlObjUnhittable(&f->sub, 1);
    f->palette = LoadObjPalette(Rom(kFirePalette), 32);
    f->palette2 = LoadObjPalette(Rom(kFlashPalette), 32);
    f->tiles = LoadObjTiles(Rom(kFireTiles), kFireTileBytes);
    // Starts from an empty animation, so if the tables are refused, anim.frames stays null and
    // both update and draw skip the animation.
    AnimInit(&f->anim, nullptr, nullptr);
    if (FireAnimValid()) {
        AnimInit(&f->anim, static_cast<const AnimTableEntry*>(Rom(kFireAnims)),
                 static_cast<const AnimGfxEntry*>(Rom(kFireGfx)));
        AnimStart(&f->anim, 0, ANIM_FLAG_LOOP);
    } else if (a->pool) {
        PortLog("battle: dragon fire animation refused");
    }
    // The others are created with a null pool and stop here, which keeps the creation from
    // recursing.
    if (!a->pool) return;
    // Four fires for the point patterns, six for the rest. The loop starts at 1 because the fire
    // running this code is itself one of the group.
    const u16 n = f->pattern <= BOS_GH_FIRE_PATTERN_POINTS_2 ? 4 : 6;
    for (u16 i = 1; i < n; i++) {
        const GhFireArg next = {nullptr, f->pattern, i, a->flags};
        if (!TaskCreate(a->pool, &sTaskDescBosGhFire, &next)) {
            PortLog("battle: no slot for dragon fire %u", unsigned(i));
            break;
        }
    }
}

// Turns the enemy object's reaction into a fire state. It runs before the motion step, so a new
// state already applies in the same update.
void FireHandleReaction(GhFireWork* f) {
    switch (UpdateBtlObjReaction(&f->sub)) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            // Also sets how long the hurt state lasts: with no further hit, a fire hit on one
            // update becomes active again 30 updates later.
            f->flashTimer = 30;
            f->state = BOS_GH_FIRE_STATE_HURT;
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            // The random draw comes first, so a number is used up even when a standing stack rules
            // out the card.
            if (GetRandom() % 100 < 50 && !StackStands()) DropGimmickCard(0, f->x, f->y, f->z);
            FireVanish(f);
            break;
        default: break;
    }
}

u8 FireUpdate(void* work, Task*) {
    GhFireWork* f = static_cast<GhFireWork*>(work);
    FireHandleReaction(f);
    if (!BosGhFireUpdateMotion(f)) return 0;
    if (f->flashTimer > 0) f->flashTimer--;
    // The position lives in three places; f->x, y and z are the source, and the battle object and
    // collider must be brought level after every move.
    f->sub.x = f->x;
    f->sub.y = f->y;
    f->sub.z = f->z;
    ColliderSetPosition(&f->sub.collider, f->x, f->y, f->z);
    if (f->anim.frames.get()) AnimUpdate(&f->anim);
    return 1;
}

// Without a frame or tiles nothing is drawn, but the fire still moves and can touch the player.
void FireDraw(void* work) {
    GhFireWork* f = static_cast<GhFireWork*>(work);
    const u16* frame = f->anim.frames.get() ? AnimGetGfx(&f->anim) : nullptr;
    if (!frame || !f->tiles.get()) return;
    // Flashes by switching to the second palette on odd frames while flashTimer runs.
    ObjPalette* pal = (f->flashTimer > 0 && (gFrameCounter & 1)) ? f->palette2.get() : f->palette.get();
    ObjAffine* affine = nullptr;
    if (f->state == BOS_GH_FIRE_STATE_APPEAR || f->state == BOS_GH_FIRE_STATE_VANISH) {
        s32 s = s32(f->scale);
        // The scale advances here, in drawing, while scaleSteps is counted down in the update, so
        // the two depend on running in step. It heads for 256 when appearing and 25, about a
        // tenth, when vanishing; in other states no affine is used.
        ApproachValue(&s, f->state == BOS_GH_FIRE_STATE_APPEAR ? 256 : 25, f->scaleSteps);
        f->scale = u32(s);
        affine = AllocObjAffine(0, s, s, 0);
    }
    s16 sx, sy;
    WorldToScreen(&sx, &sy, f->x, f->y, f->z);
    DrawSprite(sx, sy, frame, f->tiles, pal, affine, GetBattleSpritePriorityFlags(f->y), PriorityKey(f->y));
}

void FireDestroy(void* work) {
    GhFireWork* f = static_cast<GhFireWork*>(work);
    // The collider is part of f->sub, so it leaves the collision system before the object is
    // released.
    ColliderUnregister(&f->sub.collider);
    ReleaseEnemyBtlObj(&f->sub);
    ReleaseObjPalette(f->palette);
    ReleaseObjPalette(f->palette2);
    ReleaseObjTiles(f->tiles);
    f->palette = f->palette2 = nullptr;
    f->tiles = nullptr;
}

// --- platform stack ---------------------------------------------------------------

void DaiInit(void* work, const void* arg) {
    GhDaiWork* d = static_cast<GhDaiWork*>(work);
    const GhDaiArg* a = static_cast<const GhDaiArg*>(arg);
    // Raised as soon as the first block starts to fall, not when the stack is complete; DaiDestroy
    // lowers it.
    gBtlWork->flags |= BOS_GH_STACK_FLAG;
    d->pool = a->pool;
    d->flags = a->flags;
    d->level = 0;
    d->state = BOS_GH_DAI_STATE_DROP_BOTTOM;
    d->dropSteps = 20;
    // The stack stands at x 128 px, y 335 px, and the first block starts 96 px up (negative z is
    // up).
    d->x = 0x8000;
    d->y = 0x14F00;
    d->z = 0;
    d->dropZ = -0x6000;
    ColliderInit(&d->collider, COLLIDER_TYPE_PLATFORM, 24, 24);
    ColliderSetPosition(&d->collider, d->x, d->y, d->z);
    // Nothing can be stood on until the first block lands and Land enables the collider.
    ColliderSetDisabled(&d->collider, 1);
    d->palette = LoadObjPalette(Rom(kDaiPalette), 32);
    d->tiles = LoadObjTiles(Rom(kDaiTiles), kDaiTileBytes);
}

// One block falls toward `target`; true when it has landed.
bool Drop(GhDaiWork* d, s32 target) {
    // The remaining steps are passed before being counted down, so they go 20, 19 and on to 1, and
    // the twentieth call reports the landing.
    ApproachValue(&d->dropZ, target, d->dropSteps);
    return --d->dropSteps <= 0;
}

// Makes the landed blocks solid up to `height` and readies the next block, which starts 160 px
// above the floor.
void Land(GhDaiWork* d, u16 height, u16 next) {
    ColliderSetDisabled(&d->collider, 0);
    ColliderSetHeight(&d->collider, height);
    m4aSongNumStart(680);
    d->level++;
    d->state = next;
    d->dropSteps = 20;
    d->dropZ = d->z - 0xA000;
}

u8 DaiUpdate(void* work, Task*) {
    GhDaiWork* d = static_cast<GhDaiWork*>(work);
    u16* signals = d->flags.get();
    switch (d->state) {
        case BOS_GH_DAI_STATE_DROP_BOTTOM:
            if (Drop(d, 0)) Land(d, 8, BOS_GH_DAI_STATE_DROP_MIDDLE);
            break;
        case BOS_GH_DAI_STATE_DROP_MIDDLE:
            // The targets rise by 0xE00, 14 px a block, to match the drawn blocks, while the
            // collider grows by 8 a block.
            if (Drop(d, -0xE00)) Land(d, 16, BOS_GH_DAI_STATE_DROP_TOP);
            break;
        case BOS_GH_DAI_STATE_DROP_TOP:
            if (!Drop(d, -0x1C00)) break;
            Land(d, 24, BOS_GH_DAI_STATE_STACKED);
            // A slam while the blocks fell does not count.
            if (signals) *signals &= ~GH_SIGNAL_QUAKE_SLAM;
            Trace("dai STACKED");
            break;
        // Stacked: waits for slams. The state does not change again, so lost blocks are not
        // replaced.
        default: {
            if (!signals || !(*signals & GH_SIGNAL_QUAKE_SLAM)) break;
            *signals &= ~GH_SIGNAL_QUAKE_SLAM;
            // Three to five pieces of debris.
            const u32 n = GetRandom() % 3 + 3;
            // Uses the level before it is lowered, so the debris starts at the block being knocked
            // off: with three blocks, z is -2 * 0xE00 = -0x1C00.
            const GhHahenArg at = {d->x, d->y, -(d->level - 1) * 0xE00};
            for (u32 i = 0; i < n; i++)
                if (!d->pool.get() || !TaskCreate(d->pool, &sTaskDescBosGhHahen, &at)) break;
            d->level--;
            Trace("dai knocked");
            // The last block is gone: returning 0 ends the task, and DaiDestroy then clears the
            // stack flag.
            if (d->level <= 0) {
                ColliderSetDisabled(&d->collider, 1);
                return 0;
            }
            ColliderSetHeight(&d->collider, u16(d->level * 8));
            break;
        }
    }
    return 1;
}

void DaiDraw(void* work) {
    GhDaiWork* d = static_cast<GhDaiWork*>(work);
    if (!d->tiles.get()) return;
    const u16 flags = GetBattleSpritePriorityFlags(d->y);
    const u16 key = PriorityKey(d->y);
    s16 sx, sy;
    // While blocks are still falling, the moving one is drawn from three sprites, with kFallFrame
    // used twice, on top of whatever has already landed.
    if (d->state != BOS_GH_DAI_STATE_STACKED) {
        WorldToScreen(&sx, &sy, d->x, d->y, d->z + d->dropZ);
        const u16* a = DirectFrame(kFallFrame);
        const u16* b = DirectFrame(kFallFrame2);
        if (a) DrawSprite(sx, s16(sy + 24), a, d->tiles, d->palette, nullptr, flags, key);
        if (b) DrawSprite(sx, sy, b, d->tiles, d->palette, nullptr, flags, key);
        if (a) DrawSprite(s16(sx + 8), s16(sy - 16), a, d->tiles, d->palette, nullptr, flags, key);
    }
    // The level is the table index, so it is held to 1 to 3; at 0 there is no landed block to
    // draw.
    if (d->level > 0 && d->level <= 3) {
        WorldToScreen(&sx, &sy, d->x, d->y, d->z);
        if (const u16* f = TableFrame(kStackFrames, u32(d->level)))
            DrawSprite(sx, sy, f, d->tiles, d->palette, nullptr, flags, key);
    }
}

void DaiDestroy(void* work) {
    GhDaiWork* d = static_cast<GhDaiWork*>(work);
    ColliderUnregister(&d->collider);
    ReleaseObjPalette(d->palette);
    ReleaseObjTiles(d->tiles);
    d->palette = nullptr;
    d->tiles = nullptr;
    // Clearing the flag here covers a stack ended from outside as well as one knocked down. Debris
    // has its own tasks and resources and is not touched.
    gBtlWork->flags &= ~BOS_GH_STACK_FLAG;
}

// --- debris ---------------------------------------------------------------------

void HahenInit(void* work, const void* arg) {
    GhHahenWork* h = static_cast<GhHahenWork*>(work);
    const GhHahenArg* a = static_cast<const GhHahenArg*>(arg);
    h->x = a->x;
    h->y = a->y;
    h->z = a->z;
    const u8 r = u8(GetRandom());
    // A speed of 256 to 767 units, from 1 to just under 3 px per update; the upward speed below
    // has the same range.
    const s32 s = (GetRandom() & 0x1FF) + 0x100;
    h->vx = -(Cos(r) * s) >> 8;
    h->vy = (Sin(r) * s) >> 8;
    h->vz = -s32((GetRandom() & 0x1FF) + 0x100);
    // Counts floor contacts: the piece bounces twice and disappears on the third.
    h->timer = 3;
    // One of two pictures at random; null if the table is refused, in which case HahenDraw shows
    // nothing.
    h->gfx = TableFrame(kDebrisFrames, GetRandom() & 1);
    h->palette = LoadObjPalette(Rom(kDaiPalette), 32);
    h->tiles = LoadObjTiles(Rom(kDaiTiles), kDaiTileBytes);
}

u8 HahenUpdate(void* work, Task*) {
    GhHahenWork* h = static_cast<GhHahenWork*>(work);
    h->x += h->vx;
    h->y += h->vy;
    // Turning the speed round is enough without moving y: the next step undoes this one and brings
    // the piece back to where it was.
    if (h->y < kFloorTop) h->vy = -h->vy;
    h->z += h->vz;
    // Gravity of 102 units, about 0.4 px, per update; it is added before the floor test, so the
    // bounce includes it.
    h->vz += 0x66;
    if (h->z > 0) {
        h->z = 0;
        // Each bounce keeps eight tenths of the speed: falling at 500 becomes rising at 400.
        h->vz = -(h->vz * 8 / 10);
        if (--h->timer == 0) return 0;
    }
    return 1;
}

void HahenDraw(void* work) {
    GhHahenWork* h = static_cast<GhHahenWork*>(work);
    // Drawn on even frames alone, which makes the debris flicker.
    if ((gFrameCounter & 1) || !h->gfx.get() || !h->tiles.get()) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, h->x, h->y, h->z);
    DrawSprite(sx, sy, h->gfx, h->tiles, h->palette, nullptr, GetBattleSpritePriorityFlags(h->y), PriorityKey(h->y));
}

// Each piece loaded its own palette and tiles, so releasing them leaves the stack's handles alone.
// The frame pointer refers to game data and needs no release.
void HahenDestroy(void* work) {
    GhHahenWork* h = static_cast<GhHahenWork*>(work);
    ReleaseObjPalette(h->palette);
    ReleaseObjTiles(h->tiles);
    h->palette = nullptr;
    h->tiles = nullptr;
}

}  // namespace

// Gives a fire its starting place and waiting time by pattern. All patterns begin in the waiting
// motion; BosGhFireUpdateMotion chooses the real one when the timer runs out.
void BosGhFirePlace(GhFireWork* f) {
    const s32 i = f->index;
    switch (f->pattern) {
        case BOS_GH_FIRE_PATTERN_POINTS_0:
        case BOS_GH_FIRE_PATTERN_POINTS_1:
        case BOS_GH_FIRE_PATTERN_POINTS_2: {
            const GhFireDef& d = sGhFireDefs[f->pattern];
            // An index past the end of the list falls back to the first point.
            const GhFirePoint& p = d.points[i < d.count ? i : 0];
            f->x = p.x * kPx;
            f->y = p.y * kPx;
            f->timer = s16(p.delay);
            break;
        }
        case BOS_GH_FIRE_PATTERN_RING:
            // Spreads six fires over a 256-step circle: 0, 42, 85, 128, 170 and 213. Angle 0 lies
            // on the side of smaller y.
            f->angle = u8(256 * i / 6);
            f->centerX = 128 * kPx;
            f->centerY = 328 * kPx;
            f->x = s32(f->centerX) + Sin(f->angle) * 40;
            f->y = s32(f->centerY) - Cos(f->angle) * 40;
            f->timer = 60;
            break;
        case BOS_GH_FIRE_PATTERN_ROWS:
            // A random x from 152 to 247 px; each row is 16 px further along y and waits 60
            // updates longer, from 240 to 540.
            f->x = (152 + GetRandom() % 96) * kPx;
            f->y = (280 + 16 * i) * kPx;
            f->timer = s16(240 + 60 * i);
            break;
        default:
            f->angle = 0;
            f->centerX = 152 * kPx;
            f->x = 152 * kPx;
            f->y = (280 + 16 * i) * kPx;
            // Waits of 60, 102, 145, 188, 230 and 273. Swaying advances the angle by 1 per update,
            // so neighbours run about a sixth of a cycle apart and the column moves as a wave.
            f->timer = s16(60 + 256 * i / 6);
            break;
    }
    f->motion = BOS_GH_FIRE_MOTION_WAIT;
}

// Advances the fire's state by one update and returns false once it has finished shrinking.
bool BosGhFireUpdateMotion(GhFireWork* f) {
    const u16* signals = f->flags.get();
    // The signal is read and left set, since the other fires must see it too. Vanishing fires are
    // left out, or their countdown would restart on each update while it stays set.
    if (signals && (*signals & GH_SIGNAL_CLEAR_FIRES) && f->state != BOS_GH_FIRE_STATE_VANISH) FireVanish(f);
    switch (f->state) {
        case BOS_GH_FIRE_STATE_APPEAR:
            // Thirty updates of growing before the fire can be hit or can hurt.
            if (--f->scaleSteps <= 0) {
                SetBtlObjUnhittable(&f->sub, 0);
                f->state = BOS_GH_FIRE_STATE_ACTIVE;
            }
            break;
        case BOS_GH_FIRE_STATE_ACTIVE: {
            switch (f->motion) {
                case BOS_GH_FIRE_MOTION_WAIT: {
                    // A fire whose delay is 0 never leaves.
                    if (f->timer <= 0 || --f->timer > 0) break;
                    if (f->pattern == BOS_GH_FIRE_PATTERN_RING) {
                        f->motion = BOS_GH_FIRE_MOTION_CIRCLE;
                    } else if (f->pattern == BOS_GH_FIRE_PATTERN_COLUMN) {
                        f->motion = BOS_GH_FIRE_MOTION_SWAY;
                    } else {
                        // The aim is taken once, at launch, so the shot does not follow the
                        // player; without a player it uses angle 0, toward smaller y.
                        const BtlObj* p = gBtlWork->actor.get();
                        const u8 a = u8(p ? BosGaGetAngle(f->x, f->y, p->x, p->y) : 0);
                        f->vx = Sin(a) * 3;
                        f->vy = -Cos(a) * 3;
                        // The waiting timer is reused as the flight time, at most 90 updates.
                        f->timer = 90;
                        f->motion = BOS_GH_FIRE_MOTION_SHOOT;
                    }
                    break;
                }
                case BOS_GH_FIRE_MOTION_SHOOT:
                    f->x += f->vx;
                    f->y += f->vy;
                    if (--f->timer <= 0 || f->y < kFloorTop) FireVanish(f);
                    break;
                case BOS_GH_FIRE_MOTION_CIRCLE:
                    // One full circle takes 256 updates, and the u8 wraps by itself.
                    f->angle = u8(f->angle + 1);
                    f->x = s32(f->centerX) + Sin(f->angle) * 40;
                    f->y = s32(f->centerY) - Cos(f->angle) * 40;
                    break;
                default:
                    f->angle = u8(f->angle + 1);
                    // Sways along x alone, around centerX; y keeps its starting value.
                    f->x = s32(f->centerX) + Sin(f->angle) * 32;
                    break;
            }
            // A shot that has just ended is already vanishing and must not hurt the player on the
            // same update.
            if (f->state != BOS_GH_FIRE_STATE_ACTIVE) break;
            BtlObj* player = gBtlWork->actor.get();
            // The collider still holds the position from the end of the previous update, because
            // FireUpdate moves it after this call.
            if (f->contactCooldown < 1 && player && ColliderIsTouchingType(&f->sub.collider, COLLIDER_TYPE_PLAYER)) {
                m4aSongNumStart(714);
                player->flags |= BTLOBJ_FLAG_HAZARD_PENDING;
                // With constant contact, the next 60 updates count this down and the one after
                // them hurts again.
                f->contactCooldown = 60;
            } else if (f->contactCooldown > 0) {
                f->contactCooldown--;  // held at 0: a long wait must not wrap it
            }
            break;
        }
        case BOS_GH_FIRE_STATE_HURT:
            // Waiting, moving and contact all belong to the active state, so a hit pauses them,
            // the launch delay included.
            if (f->flashTimer <= 0) {
                f->state = BOS_GH_FIRE_STATE_ACTIVE;
                ClearBtlObjActionFlags(&f->sub);
            }
            break;
        case BOS_GH_FIRE_STATE_VANISH:
            if (--f->scaleSteps <= 0) return false;
            break;
        default: break;
    }
    return true;
}

// A namespace-scope const is local to its file by default; extern gives the descriptor a name
// other files can link to. The size must match the work struct that the four functions cast to.
extern const TaskDesc sTaskDescBosGhFire = {"task_bos_gh_fire", FireInit,    FireUpdate,
                                            FireDraw,           FireDestroy, sizeof(GhFireWork)};
extern const TaskDesc sTaskDescBosGhDai = {"task_bos_gh_dai", DaiInit,    DaiUpdate,
                                           DaiDraw,           DaiDestroy, sizeof(GhDaiWork)};
extern const TaskDesc sTaskDescBosGhHahen = {"task_bos_gh_hahen", HahenInit,    HahenUpdate,
                                             HahenDraw,           HahenDestroy, sizeof(GhHahenWork)};
