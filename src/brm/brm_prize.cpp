// Prizes: they bounce out of their source, can be picked up by the player
// after a moment, blink before they vanish, and once taken spiral into him.
#include "brm/brm_effects.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "brm/brm_tasks.h"
#include "engine_math.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "random.h"

// A prize lives in two phases, told apart by which update function its task runs. While bouncing
// it moves, tests for the player and counts down its life; on contact Collect pays out at once and
// switches the task to the spiral, which is only for show. Both phases share the timer, which
// Collect restarts, and both end the task by returning 0. Positions are in 1/256 pixel and heights
// are negative upwards.
#define PRIZE_GRAVITY 56
#define PRIZE_BOUNCE 179    // of 256, vertical speed kept at a bounce
#define PRIZE_FRICTION 212  // of 256, ground speed kept at a bounce
#define PRIZE_RADIUS 16
#define PRIZE_HEIGHT 50
#define PRIZE_ARMED_AT 20
#define PRIZE_BLINK_AFTER 420
#define PRIZE_GONE_AFTER 480
#define PRIZE_COLLECT_FRAMES 61
#define PRIZE_EXTENT 8
#define PRIZE_SHADOW_FRAME 4
#define PRIZE_SOUND 107
#define SHOP_POINTS_MAX 99999u


static bool IsShopPrize(u32 kind) { return kind == BRM_PRIZE_KIND_SHOP_SMALL || kind == BRM_PRIZE_KIND_SHOP_LARGE; }

u16 GetBrmPrizeAmount(u32 kind) {
    switch (kind) {
        case BRM_PRIZE_KIND_HP_LARGE: return 10;
        case BRM_PRIZE_KIND_SHOP_SMALL: return 4;
        case BRM_PRIZE_KIND_SHOP_LARGE: return 10;
        default: return 3;
    }
}

void GiveBrmPrize(u32 kind, u32 amount) {
    if (IsShopPrize(kind)) {
        u32& points = gGameState.progression.pomkinPoints;
        // The total stops at 99999, so 99998 plus 4 gives 99999. A total already above the limit
        // is kept, not lowered.
        points = points + amount > SHOP_POINTS_MAX ? (points > SHOP_POINTS_MAX ? points : SHOP_POINTS_MAX)
                                                   : points + amount;
        return;
    }
    s32 max = gGameState.progression.maxHp;
    s32 hp = gGameState.hp;
    // Health at or above the maximum is left alone. With 48 of 50, a prize of 10 fills up to 50
    // and the rest is lost.
    if (hp < max) gGameState.hp = s16(hp + s32(amount) > max ? max : hp + s32(amount));
}

static void task_brm_prize_0(void* work, const void* arg) {
    auto* w = static_cast<BrmPrizeWork*>(work);
    const auto* a = static_cast<const BrmPrizeArgs*>(arg);
    *w = BrmPrizeWork{};
    w->x = a->pos.x;
    w->y = a->pos.y;
    w->z = a->pos.z;
    w->ground = a->pos.ground;
    w->kind = u16(a->kind);
    // The upward start speed lies between 512 and 1280, which is 2 to 5 pixels a frame. The ground
    // speed below lies between 153 and 307.
    w->vz = -s32(GetRandom() % 769) - 512;
    w->speed = s32(GetRandom() % 155) + 153;
    w->angle = u8(GetRandom());
    w->amount = GetBrmPrizeAmount(w->kind);
    w->scale = 256;
    BrmSpriteLoadFamily(&w->sprite, BRM_ART_PRIZE, BRM_ART_TILE_BYTES);
    // The shadow picture is selected first only to keep its graphics pointer; the second selection
    // must follow, or the prize would be drawn as its own shadow. Kinds from 4 up use picture 0,
    // because 4 is the shadow.
    BrmSpriteSetGfx(&w->sprite, PRIZE_SHADOW_FRAME);
    w->gfx2 = w->sprite.gfx;
    BrmSpriteSetGfx(&w->sprite, u16(w->kind < PRIZE_SHADOW_FRAME ? w->kind : 0));
    ColliderInit(&w->collider, COLLIDER_TYPE_PICKUP, PRIZE_RADIUS, PRIZE_HEIGHT);
    ColliderSetPosition(&w->collider, w->x, w->y, w->z);
    // Off until the timer reaches 20, so a prize cannot be picked up the moment it appears.
    ColliderSetDisabled(&w->collider, 1);
    w->visible = 1;
    if (BrmTraceOn())
        PortLog("trace: bramble prize dropped kind %u at (%d, %d)", unsigned(w->kind), int(w->x >> 8), int(w->y >> 8));
}

static void Collect(BrmPrizeWork* w, Task* task) {
    m4aSongNumStart(PRIZE_SOUND);
    // Paid before the spiral starts, so ending the task midway loses nothing.
    GiveBrmPrize(w->kind, w->amount);
    if (BrmTraceOn())
        PortLog("trace: bramble prize collected kind %u amount %u", unsigned(w->kind), unsigned(w->amount));
    SetTaskUpdate(task, BrmPrizeUpdateCollect);
    w->timer = 0;
    // The angle from the player to the prize, so the spiral begins on the side where the prize
    // lies.
    w->angle = GetAngle(gBrmActor.pos.x, gBrmActor.pos.y, w->x, w->y);
    w->collected = 1;
    w->spin = u8(GetRandom() % 6 + 5);
    ColliderSetDisabled(&w->collider, 1);
}

u8 BrmPrizeUpdateBounce(void* work, Task* task) {
    auto* w = static_cast<BrmPrizeWork*>(work);
    w->vz += PRIZE_GRAVITY;
    w->z += w->vz;
    // 256 angle steps make a full circle and adding 64 turns sine into cosine. The angle can be
    // 255, so the table is read up to index 319.
    s32 nx = w->x + w->speed * gSineTable[w->angle] / 256;
    s32 ny = w->y - w->speed * gSineTable[w->angle + 64] / 256;
    // Off a blocked tile: it stays where it was and flies off another way.
    if (IsBrmTileWalkable(GetBrmMapTile(nx >> 8, ny >> 8))) {
        w->x = nx;
        w->y = ny;
    } else {
        // Turns by 100 to 156 steps, about 141 to 219 degrees, which sends it roughly back the way
        // it came.
        w->angle = u8(w->angle + 100 + GetRandom() % 57);
    }
    if (w->z >= w->ground) {
        w->z = w->ground;
        // About 70 percent of the fall speed comes back as upward speed: 1000 becomes -699. A
        // ground speed of 200 drops to 165 at the same contact.
        w->vz = -w->vz * PRIZE_BOUNCE / 256;
        w->speed = w->speed * PRIZE_FRICTION / 256;
    }
    // Tested before the lifetime check, so a touch on the very last frame still collects the
    // prize.
    if (ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_PLAYER)) {
        Collect(w, task);
        return 1;
    }
    ColliderSetPosition(&w->collider, w->x, w->y, w->z);
    w->timer++;
    if (w->timer == PRIZE_ARMED_AT) ColliderSetDisabled(&w->collider, 0);
    // Visibility flips every frame from 421 on, and the task ends when the timer reaches 481.
    if (w->timer > PRIZE_BLINK_AFTER) w->visible ^= 1;
    return w->timer > PRIZE_GONE_AFTER ? 0 : 1;
}

u8 BrmPrizeUpdateCollect(void* work, Task*) {
    auto* w = static_cast<BrmPrizeWork*>(work);
    const BrmPos& p = gBrmActor.pos;
    w->angle = u8(w->angle + w->spin);
    // The goal runs around the player on an ellipse, wider than it is high, and moves along with
    // him. The ring tightens as the scale drops by 2 a frame, from 256 to 134 after 61 frames, and
    // the goal rises one pixel every two frames.
    s32 tx = p.x + w->scale * gSineTable[w->angle] * 32 / 256;
    s32 ty = p.y - w->scale * gSineTable[w->angle + 64] * 22 / 256;
    s32 tz = p.z - ((w->timer / 2) << 8);
    // Closes a quarter of the gap each frame, so a gap of 1024 shrinks by 256 and the motion eases
    // in.
    w->x += (tx - w->x) / 4;
    w->y += (ty - w->y) / 4;
    w->z += (tz - w->z) / 4;
    w->scale -= 2;
    w->timer++;
    return w->timer > PRIZE_COLLECT_FRAMES ? 0 : 1;
}

static void task_brm_prize_2(void* work) {
    auto* w = static_cast<BrmPrizeWork*>(work);
    if (!w->visible) return;
    s32 x = BrmScreenX(w->x), y = BrmScreenY(w->y + w->z);
    if (IsRectOutsideScreen(x, y, PRIZE_EXTENT, PRIZE_EXTENT, PRIZE_EXTENT, PRIZE_EXTENT)) return;
    // The hardware has only 32 affine slots, so one is requested only once the prize has begun to
    // shrink.
    ObjAffine* affine = w->scale != 256 ? AllocObjAffine(0, w->scale, w->scale, 0) : nullptr;
    BrmSpriteDrawAt(&w->sprite, x, y, affine, BRM_DRAW_MAP, BrmDepthKey(w->y));
    if (w->collected || w->gfx2 == nullptr) return;
    BrmSprite shadow = w->sprite;
    shadow.gfx = w->gfx2;
    // Uses the ground height instead of z, which keeps the shadow on the floor while the prize is
    // in the air.
    BrmSpriteDrawAt(&shadow, x, BrmScreenY(w->y + w->ground), nullptr, BRM_DRAW_MAP, BRM_KEY_SHADOW);
}

static void task_brm_prize_3(void* work) {
    auto* w = static_cast<BrmPrizeWork*>(work);
    // The collider lies inside the work record, so it must be unregistered before that record goes
    // away.
    ColliderUnregister(&w->collider);
    BrmSpriteRelease(&w->sprite);
}

extern const TaskDesc gTaskDescBrmPrize = {"task_brm_prize", task_brm_prize_0, BrmPrizeUpdateBounce,
                                           task_brm_prize_2, task_brm_prize_3, s32(sizeof(BrmPrizeWork))};
