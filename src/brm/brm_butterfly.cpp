// Butterflies that flutter between two points, and the bees and butterflies
// that rise from spots on the map when something steps on them.
#include "brm/brm_effects.h"
#include "brm/brm_friends.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "brm/brm_tasks.h"
#include "engine_math.h"
#include "lib/m4a.h"

// Moves small flying creatures, in two independent halves. A butterfly of the pair flies back and
// forth between its points A and B, with one angle settling both its target and its picture; three
// tasks share the update, draw and destroy code and differ in which of the two they show. The
// other half is a source: a collider zone, registered while in view, that starts a bee or
// butterfly from its own pool when something stands on it. That creature rises until it is off the
// screen and then ends itself.
#define PX(v) ((v) << 8)
#define BFLY_HEIGHT 3584
#define BFLY_LEFT (-8)
#define BFLY_RIGHT 248
#define BFLY_TOP (-8)
#define BFLY_BOTTOM 168
#define SONG_BUZZ 386
#define MAP_BEE_RISE 204
#define MAP_BUTTERFLY_RISE 128
#define CREATURE_EXTENT 8

// ---- One butterfly ----

struct DirColumn {
    u8 column;
    bool mirror;
};
// Up, up-right, right, down-right, down, down-left, left, up-left.
static constexpr DirColumn kBflyColumns[8] = {{0, false}, {4, false}, {3, false}, {2, false},
                                              {1, false}, {2, true},  {3, true},  {4, true}};

// Angles from 128 up mean flying to A and those below mean flying to B, so a turn by 128 is enough
// to swap the target.
static void HeadForTarget(BrmBflyPart* p) {
    bool toA = p->angle >= 128;
    p->targetX = toA ? p->pointAX : p->pointBX;
    p->targetY = toA ? p->pointAY : p->pointBY;
}

void BrmBflyPartSetDir(BrmBflyPart* p) {
    // Adding 16 rounds to the nearest of eight steps of 32, and the mask wraps the top end: 96
    // gives 112 >> 5 = 3, while 250 gives 266 >> 5 = 8, which becomes 0.
    p->dirIndex = u8(((p->angle + 16) >> 5) & 7);
    p->flipped = kBflyColumns[p->dirIndex].mirror;
}

void BrmBflyPartSetAnimation(BrmBflyPart* p) {
    u8 row = gTrap01AnimDefs[kBflyColumns[p->dirIndex].column];
    // A row already showing plays on. Before the first start frames is null, so the id is not
    // looked at.
    if (p->sprite.anim.frames && AnimGetId(&p->sprite.anim) == row) return;
    BrmSpriteRestartRow(&p->sprite, row, ANIM_FLAG_LOOP);
}

void BrmBflyPartInit(BrmBflyPart* p, s32 x, s32 y, s32 z, s32 ax, s32 ay, s32 bx, s32 by, u8 angle) {
    BrmSpriteLoadFamily(&p->sprite, BRM_ART_BUTTERFLY, BRM_ART_TILE_BYTES);
    p->x = x;
    p->y = y;
    p->z = z;
    p->pointAX = ax;
    p->pointAY = ay;
    p->pointBX = bx;
    p->pointBY = by;
    p->angle = angle;
    p->timer = BRM_BFLY_LEG_FRAMES;
    // The order counts: target and dirIndex both come from the angle, and the animation comes from
    // dirIndex.
    HeadForTarget(p);
    BrmBflyPartSetDir(p);
    BrmBflyPartSetAnimation(p);
}

void BrmBflyPartUpdate(BrmBflyPart* p) {
    // The timer passed along is the number of frames left in the leg. The update that finds it at
    // 0 turns the butterfly round and does not move it.
    if (p->timer != 0) {
        ApproachValue(&p->x, p->targetX, p->timer);
        ApproachValue(&p->y, p->targetY, p->timer);
        p->timer--;
    } else {
        p->timer = BRM_BFLY_LEG_FRAMES;
        // Half a turn either way: 96 - 128 wraps to 224, and 224 - 128 is 96 again.
        p->angle = u8(p->angle - 128);
        HeadForTarget(p);
        BrmBflyPartSetDir(p);
        BrmBflyPartSetAnimation(p);
    }
    BrmSpriteAnimate(&p->sprite);
}

void BrmBflyPartDraw(const BrmBflyPart* p, ObjPalette* palette) {
    // The height counts for the place on screen but not for the depth key below, so rising does
    // not change what the butterfly passes in front of.
    s32 x = BrmScreenX(p->x), y = BrmScreenY(p->y + p->z);
    if (x < BFLY_LEFT || x > BFLY_RIGHT || y < BFLY_TOP || y > BFLY_BOTTOM) return;
    // A copy, so a palette from the caller serves this draw alone and the part's own sprite keeps
    // the one it has to release.
    BrmSprite s = p->sprite;
    if (palette != nullptr) s.palette = palette;
    BrmSpriteDrawAt(&s, x, y, nullptr, u16(BRM_DRAW_MAP | (p->flipped ? 1 : 0)), BrmDepthKey(p->y));
}

void BrmBflyPartRelease(BrmBflyPart* p) { BrmSpriteRelease(&p->sprite); }

// ---- The pair ----

enum BflyParts : u8 { BFLY_BOTH = 3, BFLY_FIRST = 1, BFLY_SECOND = 2 };

struct BrmButterflyWork {
    BrmBflyPart parts[2];
    s32 x, y, z;
    u8 shown;  // BflyParts
};

static void InitPair(BrmButterflyWork* w, const void* arg, u8 shown) {
    const BrmPos& p = static_cast<const BrmSpawnArgs*>(arg)->pos;
    w->x = p.x;
    w->y = p.y;
    w->z = p.z - BFLY_HEIGHT;
    w->shown = shown;
    // Both parts are set up whatever shown says, because DestroyPair releases both. The first
    // starts on its point A and at angle 96 heads for B, 22 pixels right and 7 down. The second
    // starts on its B and at 224 heads for A.
    BrmBflyPartInit(&w->parts[0], p.x - PX(16), p.y, w->z, p.x - 4096, p.y, p.x + 1536, p.y + 1792, 96);
    BrmBflyPartInit(&w->parts[1], p.x + PX(18), p.y, w->z, p.x - 256, p.y - 1792, p.x + 4608, p.y, 224);
}

static void task_brm_butterfly_0(void* work, const void* arg) {
    InitPair(static_cast<BrmButterflyWork*>(work), arg, BFLY_BOTH);
}
static void task_brm_butterflyRight_0(void* work, const void* arg) {
    InitPair(static_cast<BrmButterflyWork*>(work), arg, BFLY_SECOND);
}
static void task_brm_butterflyLeft_0(void* work, const void* arg) {
    InitPair(static_cast<BrmButterflyWork*>(work), arg, BFLY_FIRST);
}

static u8 UpdatePair(void* work, Task*) {
    auto* w = static_cast<BrmButterflyWork*>(work);
    // Bit i of shown stands for parts[i], so BFLY_SECOND, which is 2, picks parts[1].
    for (u32 i = 0; i < 2; i++)
        if (w->shown & (1u << i)) BrmBflyPartUpdate(&w->parts[i]);
    return 1;
}

static void DrawPair(void* work) {
    auto* w = static_cast<BrmButterflyWork*>(work);
    for (u32 i = 0; i < 2; i++)
        if (w->shown & (1u << i)) BrmBflyPartDraw(&w->parts[i], nullptr);
}

static void DestroyPair(void* work) {
    auto* w = static_cast<BrmButterflyWork*>(work);
    for (BrmBflyPart& p : w->parts) BrmBflyPartRelease(&p);
}

extern const TaskDesc gTaskDescBrmButterfly = {"task_brm_butterfly", task_brm_butterfly_0,         UpdatePair, DrawPair,
                                               DestroyPair,          s32(sizeof(BrmButterflyWork))};
extern const TaskDesc gTaskDescBrmButterflyRight = {
    "task_brm_butterflyRight",    task_brm_butterflyRight_0, UpdatePair, DrawPair, DestroyPair,
    s32(sizeof(BrmButterflyWork))};
extern const TaskDesc gTaskDescBrmButterflyLeft = {
    "task_brm_butterflyLeft",     task_brm_butterflyLeft_0, UpdatePair, DrawPair, DestroyPair,
    s32(sizeof(BrmButterflyWork))};

// ---- Creatures that rise ----

struct BrmMapCreatureWork {
    BrmSprite sprite;
    s32 x, y, z;
    u8 onScreen;
    u8 gone;    // left the view: ends at the next update
    u16 state;  // the bee's BrmMapBeeState
};

static void InitCreature(BrmMapCreatureWork* w, const void* arg) {
    // The argument is the bare position that UpdateBorn hands over, not the BrmSpawnArgs the pair
    // gets.
    const BrmPos& p = *static_cast<const BrmPos*>(arg);
    w->x = p.x;
    w->y = p.y;
    w->z = p.z;
    w->onScreen = 0;
    w->gone = 0;
    w->state = BRM_MAP_BEE_STATE_APPEAR;
}

// False once the creature has been out of view for a whole update.
static bool KeepInView(BrmMapCreatureWork* w) {
    // Ending takes two updates: the one that finds the creature off screen sets gone and still
    // returns true, and the next returns false even if the view has moved back over it.
    if (w->gone) return false;
    w->onScreen = !IsRectOutsideScreen(BrmScreenX(w->x), BrmScreenY(w->y + w->z), CREATURE_EXTENT, CREATURE_EXTENT,
                                       CREATURE_EXTENT, CREATURE_EXTENT);
    if (!w->onScreen) w->gone = 1;
    return true;
}

static void DrawCreature(void* work) {
    auto* w = static_cast<BrmMapCreatureWork*>(work);
    if (w->onScreen)
        BrmSpriteDrawAt(&w->sprite, BrmScreenX(w->x), BrmScreenY(w->y + w->z), nullptr, BRM_DRAW_MAP,
                        BrmDepthKey(w->y));
}

static void task_brm_mapbee_0(void* work, const void* arg) {
    auto* w = static_cast<BrmMapCreatureWork*>(work);
    InitCreature(w, arg);
    m4aSongNumStart(SONG_BUZZ);
    BrmSpriteLoadFamily(&w->sprite, BRM_ART_MAP_BEE, BRM_ART_TILE_BYTES);
    BrmSpriteRestartRow(&w->sprite, 0, 0);
}

static u8 task_brm_mapbee_1(void* work, Task*) {
    auto* w = static_cast<BrmMapCreatureWork*>(work);
    // Row 0 plays once. When it ends the looping row 1 takes over, and the climb starts in the
    // same update because the next test already sees the new state.
    if (w->state == BRM_MAP_BEE_STATE_APPEAR && BrmSpriteRowEnded(&w->sprite)) {
        w->state = BRM_MAP_BEE_STATE_FLY_AWAY;
        BrmSpriteRestartRow(&w->sprite, 1, ANIM_FLAG_LOOP);
    }
    if (w->state == BRM_MAP_BEE_STATE_FLY_AWAY) w->z -= MAP_BEE_RISE;
    BrmSpriteAnimate(&w->sprite);
    if (!KeepInView(w)) return 0;
    if (w->onScreen) SetBrmMapBeeVisible(1);
    return 1;
}

// The calm bees by the honeycomb keep the buzzing going while they show.
static void task_brm_mapbee_3(void* work) {
    BrmSpriteRelease(&static_cast<BrmMapCreatureWork*>(work)->sprite);
    if (!IsBrmBeeAfterEventVisible()) m4aSongNumStop(SONG_BUZZ);
}

extern const TaskDesc gTaskDescBrmMapbee = {"task_brm_mapbee", task_brm_mapbee_0, task_brm_mapbee_1,
                                            DrawCreature,      task_brm_mapbee_3, s32(sizeof(BrmMapCreatureWork))};

static void task_brm_mapbutterfly_0(void* work, const void* arg) {
    auto* w = static_cast<BrmMapCreatureWork*>(work);
    InitCreature(w, arg);
    BrmSpriteLoadFamily(&w->sprite, BRM_ART_MAP_BUTTERFLY, BRM_ART_TILE_BYTES);
    BrmSpriteRestartRow(&w->sprite, 0, ANIM_FLAG_LOOP);
}

static u8 task_brm_mapbutterfly_1(void* work, Task*) {
    auto* w = static_cast<BrmMapCreatureWork*>(work);
    // Half a pixel up per update, from the first one on, as there is no opening row to wait for.
    w->z -= MAP_BUTTERFLY_RISE;
    BrmSpriteAnimate(&w->sprite);
    return KeepInView(w) ? 1 : 0;
}

static void task_brm_mapbutterfly_3(void* work) { BrmSpriteRelease(&static_cast<BrmMapCreatureWork*>(work)->sprite); }

extern const TaskDesc gTaskDescBrmMapbutterfly = {"task_brm_mapbutterfly", task_brm_mapbutterfly_0,
                                                  task_brm_mapbutterfly_1, DrawCreature,
                                                  task_brm_mapbutterfly_3, s32(sizeof(BrmMapCreatureWork))};

// ---- Their sources ----

struct BornKind {
    s32 zoneX, zoneY;  // from the spawn point, pixels
    u16 radius;
    const TaskDesc* creature;
    // If false, the creature outlives the zone's time in view and goes on rising until it leaves
    // the screen itself.
    bool killsOnLeave;
};
static const BornKind kBeeBorn = {4, 24, 28, &gTaskDescBrmMapbee, true};
static const BornKind kButterflyBorn = {16, 24, 40, &gTaskDescBrmMapbutterfly, false};

struct BrmMapBornWork {
    s32 x, y, z;  // the zone's centre
    BrmPos pos;   // where the creature starts
    Collider collider;
    TaskPool tasks;
    GbaPtr<Task> task;
    u8 colliderActive;
    // Set while nothing stands on the zone and cleared by a spawn, so staying on it does not call
    // up one creature after another.
    u8 armed;
    u8 bee;
};

static const BornKind& KindOf(const BrmMapBornWork* w) { return w->bee ? kBeeBorn : kButterflyBorn; }

static void InitBorn(BrmMapBornWork* w, const void* arg, bool bee) {
    const BrmPos& p = static_cast<const BrmSpawnArgs*>(arg)->pos;
    // Has to come before KindOf, which reads it.
    w->bee = bee;
    const BornKind& k = KindOf(w);
    w->pos = p;
    // The zone is set off from the spawn point, but the creature starts at the point itself: a bee
    // appears 4 pixels left of and 24 above the centre of its zone.
    w->x = p.x + PX(k.zoneX);
    w->y = p.y + PX(k.zoneY);
    w->z = p.z;
    w->colliderActive = 0;
    w->armed = 0;
    w->task = nullptr;
    TaskPoolInit(&w->tasks, 1);
}

static void task_brm_mapbeeborn_0(void* work, const void* arg) {
    InitBorn(static_cast<BrmMapBornWork*>(work), arg, true);
}
static void task_brm_mapbutterflyborn_0(void* work, const void* arg) {
    InitBorn(static_cast<BrmMapBornWork*>(work), arg, false);
}

// The handle stays set after a creature has ended by itself, so a null test alone would not do.
static bool CreatureLives(const BrmMapBornWork* w) { return w->task != nullptr && IsTaskActive(w->task); }

static u8 UpdateBorn(void* work, Task*) {
    auto* w = static_cast<BrmMapBornWork*>(work);
    const BornKind& k = KindOf(w);
    bool inView = !IsRectOutsideScreen(BrmScreenX(w->x), BrmScreenY(w->y + w->z), 0, 24, 0, 32);
    if (inView) {
        if (!w->colliderActive) {
            ColliderInit(&w->collider, COLLIDER_TYPE_SOLID, k.radius, 0);
            ColliderSetPosition(&w->collider, w->x, w->y, w->z);
            w->colliderActive = 1;
            w->armed = 1;
        }
        if (!(w->collider.standFlags & COLLIDER_STAND_STOOD_ON)) {
            // Stepping on spawns a creature and disarms; stepping off arms again. A second step
            // while the first creature still flies spawns nothing but leaves the zone armed, so
            // the next one comes as soon as the first has ended, if the zone is still stood on.
            w->armed = 1;
        } else if (w->armed && !CreatureLives(w)) {
            w->armed = 0;
            w->task = TaskCreate(&w->tasks, k.creature, &w->pos);
        }
    } else if (w->colliderActive) {
        ColliderUnregister(&w->collider);
        w->colliderActive = 0;
        w->armed = 0;
        if (k.killsOnLeave && CreatureLives(w)) TaskKill(&w->tasks, w->task);
    }
    // Also runs out of view, or a butterfly left alive there would stop in mid-air and hold the
    // single place in the pool.
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void DrawBorn(void* work) { TaskPoolDraw(&static_cast<BrmMapBornWork*>(work)->tasks); }

static void DestroyBorn(void* work) {
    auto* w = static_cast<BrmMapBornWork*>(work);
    // The collider is part of this work, so it has to be unregistered before the work goes, but
    // only if UpdateBorn had it registered.
    if (w->colliderActive) ColliderUnregister(&w->collider);
    w->colliderActive = 0;
    TaskPoolDestroy(&w->tasks);
}

extern const TaskDesc gTaskDescBrmMapbeeborn = {"task_brm_mapbeeborn", task_brm_mapbeeborn_0,      UpdateBorn, DrawBorn,
                                                DestroyBorn,           s32(sizeof(BrmMapBornWork))};
extern const TaskDesc gTaskDescBrmMapbutterflyborn = {
    "task_brm_mapbutterflyborn", task_brm_mapbutterflyborn_0, UpdateBorn, DrawBorn, DestroyBorn,
    s32(sizeof(BrmMapBornWork))};
