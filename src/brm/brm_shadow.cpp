// Shadows on the picture-book map: the scaled one that shrinks as its owner
// rises, the plain one (a scaled one in its own pool) and the platform one
// that lies on whatever floor its owner reports.
#include "brm/brm_effects.h"

// Draws ground shadows whose size depends on how far the owner is above a floor. The scaled and
// platform tasks keep pointers to the owner's data, copy x and y in the update and read the height
// while drawing; the plain task merely forwards its calls to a scaled one in its own pool. The
// owner's position must therefore outlive its shadow task. Height grows towards negative z, so an
// owner is in the air when z is below the floor value.
#define SHADOWDODAI_HEIGHT_MAX 140

struct BrmScaleWork {
    s32 x, y;
    GbaPtr<const BrmPos> pos;
    s32 scale;
    BrmSprite sprite;
};

struct BrmShadowWork {
    s32 x, y;
    GbaPtr<const BrmPos> pos;
    GbaPtr<const BrmShadowInfo> shadowInfo;
    BrmSprite sprite;
};

// The plain shadow: one scaled shadow in its own pool.
struct BrmPlainShadowWork {
    TaskPool tasks;
};

// One pixel of height is 256 units and takes 2 off the scale. With base 102, z -8192 and floor 0
// the result is 102 - 64 = 38, unless BRM_SHADOW_SCALE_MIN is larger. At or below the floor the
// base is returned unchanged.
s32 GetBrmShadowScale(s32 base, s32 z, s32 floor) {
    if (z >= floor) return base;
    s32 scale = base - (floor - z) / 128;
    return scale < BRM_SHADOW_SCALE_MIN ? BRM_SHADOW_SCALE_MIN : scale;
}

s32 GetBrmShadowdodaiScale(s32 z, s32 floor) {
    if (z >= floor) return BRM_SHADOW_SCALE;
    s32 height = (floor - z) / 128;
    // The limit is on the height, not on the result: up to 140 steps, about 70 pixels, the scale
    // falls by one per step, and above that it is the minimum.
    return height <= SHADOWDODAI_HEIGHT_MAX ? BRM_SHADOW_SCALE - height : BRM_SHADOW_SCALE_MIN;
}

// Every shadow shows the same picture: one copy in sprite memory serves all.
static void LoadShadowSprite(BrmSprite* s) {
    // The order matters: BrmSpriteInit clears the sharing flag, and the flag must be set before
    // the load, which chooses between shared and private tiles by it.
    BrmSpriteInit(s, BRM_ART_SHADOW, BRM_ART_TILE_BYTES);
    BrmSpriteShareTiles(s);
    BrmSpriteLoad(s);
    BrmSpriteSetGfx(s, 0);
}

// ---- Scaled ----

static void task_brm_shadowscale_0(void* work, const void* arg) {
    auto* w = static_cast<BrmScaleWork*>(work);
    const auto* a = static_cast<const BrmShadowArgs*>(arg);
    w->pos = a->pos;
    w->scale = a->scale;
    // `pos` is read at once, so it must be valid when the task is created; only the pointer and
    // the scale are kept from the arguments.
    w->x = a->pos->x;
    w->y = a->pos->y;
    LoadShadowSprite(&w->sprite);
}

static u8 task_brm_shadowscale_1(void* work, Task*) {
    auto* w = static_cast<BrmScaleWork*>(work);
    w->x = w->pos->x;
    w->y = w->pos->y;
    return 1;
}

static void task_brm_shadowscale_2(void* work) {
    auto* w = static_cast<BrmScaleWork*>(work);
    s32 scale = GetBrmShadowScale(w->scale, w->pos->z, 0);
    // Drawn at the owner's y without its z, so the shadow stays on the ground while the owner
    // rises.
    BrmSpriteDrawAt(&w->sprite, BrmScreenX(w->x), BrmScreenY(w->y), AllocObjAffine(0, scale, scale, 0), BRM_DRAW_MAP,
                    BRM_KEY_SHADOW);
}

static void task_brm_shadowscale_3(void* work) { BrmSpriteRelease(&static_cast<BrmScaleWork*>(work)->sprite); }

extern const TaskDesc gTaskDescBrmShadowscale = {"task_brm_shadowscale", task_brm_shadowscale_0,
                                                 task_brm_shadowscale_1, task_brm_shadowscale_2,
                                                 task_brm_shadowscale_3, s32(sizeof(BrmScaleWork))};

Task* CreateBrmShadowscaleTask(TaskPool* pool, const BrmPos* pos, s32 scale) {
    // `args` lives only during this call, which is enough because the init function copies its
    // fields and keeps no pointer to it. The scaled shadow has no use for floor data, hence the
    // null.
    BrmShadowArgs args = {pos, nullptr, scale};
    return TaskCreate(pool, &gTaskDescBrmShadowscale, &args);
}

// ---- Plain ----

static void task_brm_shadow_0(void* work, const void* arg) {
    auto* w = static_cast<BrmPlainShadowWork*>(work);
    // Room for one task, the scaled shadow; the functions below must pass on update, draw and
    // destroy or it would neither follow its owner nor be released.
    TaskPoolInit(&w->tasks, 1);
    CreateBrmShadowscaleTask(&w->tasks, static_cast<const BrmShadowArgs*>(arg)->pos, BRM_SHADOW_SCALE);
}

static u8 task_brm_shadow_1(void* work, Task*) {
    TaskPoolUpdate(&static_cast<BrmPlainShadowWork*>(work)->tasks);
    return 1;
}

static void task_brm_shadow_2(void* work) { TaskPoolDraw(&static_cast<BrmPlainShadowWork*>(work)->tasks); }
static void task_brm_shadow_3(void* work) { TaskPoolDestroy(&static_cast<BrmPlainShadowWork*>(work)->tasks); }

extern const TaskDesc gTaskDescBrmShadow = {"task_brm_shadow", task_brm_shadow_0, task_brm_shadow_1,
                                            task_brm_shadow_2, task_brm_shadow_3, s32(sizeof(BrmPlainShadowWork))};

// ---- Platform ----

static void task_brm_shadowdodai_0(void* work, const void* arg) {
    auto* w = static_cast<BrmShadowWork*>(work);
    const auto* a = static_cast<const BrmShadowArgs*>(arg);
    w->pos = a->pos;
    w->shadowInfo = a->shadowInfo;
    w->x = a->pos->x;
    w->y = a->pos->y;
    LoadShadowSprite(&w->sprite);
}

static u8 task_brm_shadowdodai_1(void* work, Task*) {
    auto* w = static_cast<BrmShadowWork*>(work);
    w->x = w->pos->x;
    w->y = w->pos->y;
    return 1;
}

static void task_brm_shadowdodai_2(void* work) {
    auto* w = static_cast<BrmShadowWork*>(work);
    const BrmShadowInfo* info = w->shadowInfo;
    // Priority 0 means that there is no floor to draw on. Any other value is handed on as the
    // drawing key.
    if (info == nullptr || info->priority == 0) return;
    s32 scale = GetBrmShadowdodaiScale(w->pos->z, info->z);
    // Adding the floor's z puts the shadow on the platform's surface instead of on the ground.
    BrmSpriteDrawAt(&w->sprite, BrmScreenX(w->x), BrmScreenY(w->y + info->z), AllocObjAffine(0, scale, scale, 0),
                    BRM_DRAW_MAP, info->priority);
}

static void task_brm_shadowdodai_3(void* work) { BrmSpriteRelease(&static_cast<BrmShadowWork*>(work)->sprite); }

extern const TaskDesc gTaskDescBrmShadowdodai = {"task_brm_shadowdodai", task_brm_shadowdodai_0,
                                                 task_brm_shadowdodai_1, task_brm_shadowdodai_2,
                                                 task_brm_shadowdodai_3, s32(sizeof(BrmShadowWork))};
