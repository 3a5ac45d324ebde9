// Plants that scatter when walked through (leaf piles, dandelions) and the
// scenery that wobbles when swiped; each drops its prizes once a visit.
#include "brm/brm_effects.h"
#include "brm/brm_friends.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "brm/brm_tasks.h"
#include "lib/m4a.h"
#include "port/port.h"

// Runs map scenery as tasks: plants that play when stood on and pieces that play when an attack
// touches them. Leaf and dandelion share their functions, and a constant record per kind supplies
// the zone, view extents and prizes. In both groups the update detects the trigger, loads the
// sprite, starts row 0 and drops prizes; later updates advance the row, and the draw function
// shows it only while `playing` is set. Positions are in 1/256 pixel, and z is added to y for
// drawing.
#define PX(v) ((v) << 8)
#define SOUND_RUSTLE 224
#define SOUND_KNOCK 326
#define KNOCK_KIND 4
#define TANPOPO_SEEDS_KEY 100
#define MAPOBJHIT_KINDS 10

// Drops the source's prizes unless its mark is set; the mark is set only
// when at least one prize was created.
static void DropPrizes(u32 prizeId, u32 count, s32 x, s32 y) {
    // The mark belongs to the prize id, not to the task, so sources given the same id share one
    // drop.
    if (IsBrmPrizeDropped(prizeId)) return;
    if (SpawnBrmPrizes(BRM_PRIZE_KIND_SHOP_SMALL, count, x, y, 0) > 0) SetBrmPrizeDropped(prizeId);
}

// ---- Leaf and dandelion ----

struct PlantKind {
    u32 art;
    s32 zoneX, zoneY;  // pixels from the point
    u16 radius;
    s32 bottom, right;  // view extents on the point
    u32 prizes;
    s32 prizeX, prizeY;
    bool rustles;
};
// The point is the upper left corner: the leaf reaches 56 pixels right and 32 down from it, with
// its zone centred at (28, 16) and three prizes appearing at (28, 32).
static const PlantKind kLeaf = {BRM_ART_LEAF, 28, 16, 28, 32, 56, 3, 28, 32, true};
static const PlantKind kTanpopo = {BRM_ART_TANPOPO, 24, 16, 24, 32, 48, 1, 24, 32, false};

struct BrmPlantWork {
    BrmSprite sprite;
    BrmSprite seeds;  // the dandelion's second sprite
    s32 x, y, z;
    Collider collider;
    u8 colliderActive;
    // Also stands for "sprites loaded": it goes to 1 together with LoadPlant and back to 0
    // together with ReleasePlant.
    u8 playing;
    u8 tanpopo;
    u16 prizeId;
};

static const PlantKind& KindOf(const BrmPlantWork* w) { return w->tanpopo ? kTanpopo : kLeaf; }

static void InitPlant(BrmPlantWork* w, const void* arg, bool tanpopo) {
    const auto* a = static_cast<const BrmSpawnArgs*>(arg);
    *w = BrmPlantWork{};
    w->tanpopo = tanpopo;
    w->x = a->pos.x;
    w->y = a->pos.y;
    w->z = a->pos.z;
    w->prizeId = u16(a->prizeId);
}

static void task_brm_leaf_0(void* work, const void* arg) { InitPlant(static_cast<BrmPlantWork*>(work), arg, false); }
static void task_brm_tanpopo_0(void* work, const void* arg) { InitPlant(static_cast<BrmPlantWork*>(work), arg, true); }

// The sprites hold sprite memory only while the plant plays: the map places
// far more plants than the memory has room for.
static void LoadPlant(BrmPlantWork* w) {
    // Loading resets the sprite without releasing what it held, so this must run only on a plant
    // at rest; otherwise its tiles and palette would be lost.
    BrmSpriteLoadFamily(&w->sprite, KindOf(w).art, BRM_ART_TILE_BYTES);
    if (w->tanpopo) BrmSpriteLoadFamily(&w->seeds, BRM_ART_TANPOPO, BRM_ART_TILE_BYTES);
}

// Serves the leaf as well: its `seeds` never received tiles or a palette, and releasing empty
// handles does nothing.
static void ReleasePlant(BrmPlantWork* w) {
    BrmSpriteRelease(&w->sprite);
    BrmSpriteRelease(&w->seeds);
}

// The zone is held only in view.
static void HoldZone(BrmPlantWork* w) {
    const PlantKind& k = KindOf(w);
    bool inView = !IsRectOutsideScreen(BrmScreenX(w->x), BrmScreenY(w->y), 0, k.bottom, 0, k.right);
    if (inView && !w->colliderActive) {
        ColliderInit(&w->collider, COLLIDER_TYPE_SOLID, k.radius, 0);
        // The position is set only on registering, which is enough because a plant's point never
        // changes after InitPlant.
        ColliderSetPosition(&w->collider, w->x + PX(k.zoneX), w->y + PX(k.zoneY), w->z);
        w->colliderActive = 1;
    } else if (!inView && w->colliderActive) {
        ColliderUnregister(&w->collider);
        w->colliderActive = 0;
    }
}

static u8 UpdatePlant(void* work, Task*) {
    auto* w = static_cast<BrmPlantWork*>(work);
    const PlantKind& k = KindOf(w);
    HoldZone(w);
    // Out of view there is no zone, so the plant counts as not stood on and a running row can
    // still finish and be released.
    bool stoodOn = w->colliderActive && (w->collider.standFlags & COLLIDER_STAND_STOOD_ON);
    // Starts only from rest. Someone who stays on the plant keeps `playing` set after the row has
    // ended, so it replays only once they have stepped off and come back.
    if (stoodOn && !w->playing) {
        w->playing = 1;
        LoadPlant(w);
        BrmSpriteRestartRow(&w->sprite, 0, 0);
        if (w->tanpopo) BrmSpriteRestartRow(&w->seeds, 1, 0);
        if (k.rustles) m4aSongNumStart(SOUND_RUSTLE);
        DropPrizes(w->prizeId, k.prizes, w->x + PX(k.prizeX), w->y + PX(k.prizeY));
    } else if (w->playing) {
        BrmSpriteAnimate(&w->sprite);
        if (w->tanpopo) BrmSpriteAnimate(&w->seeds);
        if (BrmSpriteRowEnded(&w->sprite) && !stoodOn) {
            w->playing = 0;
            ReleasePlant(w);
        }
    }
    return 1;
}

// Not playing, the background shows the plant.
static void DrawPlant(void* work) {
    auto* w = static_cast<BrmPlantWork*>(work);
    if (!w->playing) return;
    s32 x = BrmScreenX(w->x), y = BrmScreenY(w->y + w->z);
    BrmSpriteDrawAt(&w->sprite, x, y, nullptr, BRM_DRAW_MAP, BRM_KEY_SCENERY);
    // The seeds disappear when their own row ends, while the plant itself is drawn until `playing`
    // is cleared.
    if (w->tanpopo && !BrmSpriteRowEnded(&w->seeds))
        BrmSpriteDrawAt(&w->seeds, x, y, nullptr, BRM_DRAW_MAP, TANPOPO_SEEDS_KEY);
}

static void DestroyPlant(void* work) {
    auto* w = static_cast<BrmPlantWork*>(work);
    // The collider lies inside the work, so it has to be unregistered before the work goes away.
    if (w->colliderActive) ColliderUnregister(&w->collider);
    w->colliderActive = 0;
    ReleasePlant(w);
}

extern const TaskDesc gTaskDescBrmLeaf = {"task_brm_leaf", task_brm_leaf_0, UpdatePlant,
                                          DrawPlant,       DestroyPlant,    s32(sizeof(BrmPlantWork))};
extern const TaskDesc gTaskDescBrmTanpopo = {"task_brm_tanpopo", task_brm_tanpopo_0, UpdatePlant,
                                             DrawPlant,          DestroyPlant,       s32(sizeof(BrmPlantWork))};

// ---- Swiped scenery ----

struct BrmMapObjHitWork {
    BrmSprite sprite;  // loaded only while shown
    s32 x, y, z;
    Collider collider;  // never registered: tested against the attack point only
    u8 playing;
    u8 loaded;
    s32 kind;
    u16 prizeId;
};

static void task_brm_mapobjhit_0(void* work, const void* arg) {
    auto* w = static_cast<BrmMapObjHitWork*>(work);
    const auto* a = static_cast<const BrmMapobjhitArgs*>(arg);
    *w = BrmMapObjHitWork{};
    w->x = a->pos.x;
    w->y = a->pos.y;
    w->z = a->pos.z;
    w->kind = s32(a->kind);
    w->prizeId = u16(a->prizeId);
    w->collider.type = COLLIDER_TYPE_SOLID;
    // Written straight into the fields in 1/256 pixel, so a radius of 16 pixels is stored as 4096.
    w->collider.radius = PX(16);
    w->collider.height = PX(24);
    ColliderSetPosition(&w->collider, w->x + PX(16), w->y + PX(12), w->z);
    AnimInit(&w->sprite.anim, nullptr, nullptr);
}

static void ShowHit(BrmMapObjHitWork* w) {
    if (!w->loaded) {
        BrmSpriteLoadFamily(&w->sprite, BRM_ART_MAPOBJHIT + u32(w->kind), BRM_ART_TILE_BYTES);
        w->loaded = 1;
    }
}

static void HideHit(BrmMapObjHitWork* w) {
    if (!w->loaded) return;
    BrmSpriteRelease(&w->sprite);
    w->loaded = 0;
}

static u8 task_brm_mapobjhit_1(void* work, Task*) {
    auto* w = static_cast<BrmMapObjHitWork*>(work);
    // The kind is added to BRM_ART_MAPOBJHIT to choose the art, so only 0 to 9 may pass: kind -1
    // would select the entry just before the first.
    if (w->kind < 0 || w->kind >= MAPOBJHIT_KINDS) {
        PortLog("bramble: scenery kind %d refused", int(w->kind));
        return 0;
    }
    // The flag is rebuilt by update and draw together: cleared here, then set in the draw function
    // by a piece that is playing on screen. It depends on updates running before draws.
    SetBrmBurrowTalkBlocked(0);
    // A swipe during the wobble is ignored. A later one plays the row again, but DropPrizes then
    // stops at the mark if a prize came out before.
    if (gBrmAttackActive && !w->playing && BrmAttackHitsCollider(&w->collider)) {
        w->playing = 1;
        ShowHit(w);
        BrmSpriteRestartRow(&w->sprite, 0, 0);
        m4aSongNumStart(w->kind == KNOCK_KIND ? SOUND_KNOCK : SOUND_RUSTLE);
        DropPrizes(w->prizeId, 1, w->x + PX(16), w->y + PX(24));
    } else if (w->playing) {
        BrmSpriteAnimate(&w->sprite);
        if (BrmSpriteRowEnded(&w->sprite)) w->playing = 0;
    }
    return 1;
}

static void task_brm_mapobjhit_2(void* work) {
    auto* w = static_cast<BrmMapObjHitWork*>(work);
    s32 x = BrmScreenX(w->x), y = BrmScreenY(w->y + w->z);
    if (!w->playing || IsRectOutsideScreen(x, y, 0, 24, 0, 32)) {
        HideHit(w);
        return;
    }
    ShowHit(w);
    BrmSpriteDrawAt(&w->sprite, x, y, nullptr, BRM_DRAW_MAP, BRM_KEY_SCENERY);
    SetBrmBurrowTalkBlocked(1);
}

static void task_brm_mapobjhit_3(void* work) { HideHit(static_cast<BrmMapObjHitWork*>(work)); }

extern const TaskDesc gTaskDescBrmMapobjhit = {"task_brm_mapobjhit", task_brm_mapobjhit_0,
                                               task_brm_mapobjhit_1, task_brm_mapobjhit_2,
                                               task_brm_mapobjhit_3, s32(sizeof(BrmMapObjHitWork))};
