// The flying boy friend (seventh world): flies to the arena middle, then
// swoops back and forth after the lock-on target for two, four or eight
// seconds, leaving sparkles, and flies off.
#include "btl/btl_frd_common.h"
#include "btl/btl_hud_tasks.h"
#include "fade.h"

// Height is steered indirectly: the states move hoverZ, and FrdLarkHover eases the body towards it
// with a bob on top. Each frame the update first settles the arena bounds, then runs one state,
// then may drop a sparkle. The states run in a fixed line from entry through windup, attack and
// recovery to a short hover and the exit. Attack darkens or restores nothing by itself at its end;
// the fade it starts is undone when the recovery animation finishes.
#define LARK_WORLD 7
#define LARK_START_Z (-8192)
#define LARK_MIDDLE 0x10000
#define LARK_ENTER_STEPS 30
#define LARK_SWING_STEPS 70
#define LARK_SWING_SPEED 2048
#define LARK_RISE 1024
#define LARK_FLOOR_HOVER 4096

// The sparkle reads a body's head: a word it skips, then x, y, z.
struct LarkSparkleSource {
    s32 unused;
    s32 x, y, z;
};
// The sparkle is handed this struct in place of a body, so the build must stop if the position
// fields of BtlObj move.
static_assert(offsetof(LarkSparkleSource, x) == offsetof(BtlObj, x));
static_assert(offsetof(LarkSparkleSource, z) == offsetof(BtlObj, z));

static void FrdLarkHover(FrdLarkWork* w) {
    // Covers a quarter of the remaining height a frame. The bob repeats every 128 frames, and
    // because a state change restarts its phase, the easing also smooths out that jump.
    w->body.z += (w->hoverZ + gSineTable[(w->stateTimer & 0x7F) * 2] * 16 - w->body.z) >> 2;
}

void FrdLarkSpawnSparkle(FrdLarkWork* w) {
    // One sparkle for every three counts of the state timer.
    if (w->stateTimer % 3 != 0) return;
    const BtlObj* b = &w->body;
    const u16 g = AnimGetGfxIndex(&w->anim);
    s32 behind = 16, up = 16;
    // The trailing point depends on the graphic shown, so these offsets must be revisited if the
    // frames are reordered.
    if (g == 3 || g == 4) {
        behind = 32;
        up = 24;
    } else if (g == 1 || g == 2) {
        behind = 0;
        up = 8;
    }
    // This is a local, so the new task must take what it needs from it during creation and not
    // keep the pointer.
    const LarkSparkleSource src = {0, b->x - SmnToward(b, behind * FRD_PX), b->y, b->z - up * FRD_PX};
    TaskCreate(&w->tasks, &gTaskDescSmnFizeff, &src);
}

static void Attack(FrdLarkWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        FrdPlay(&sFrdLarkAnimDefs, &w->anim, w->tiles, 2, ANIM_FLAG_LOOP);
        w->steps = LARK_SWING_STEPS;
        w->flyLeft = SmnFacingLeft(b);
        FadeToAmount(0, gBtlWork->fadeAmount, 8);
    }
    // The body followed: the other fighter, else the target as the frame began, else the owner.
    const BtlObj* followed = FrdLockonTarget(w->mainSide);
    SelectLockonTarget();
    // In a versus battle the opposing summoner replaces the lock-on target outright.
    if (gBtlWork->flags & BTL_FLAG_VS_BATTLE) followed = SmnSummoner(!w->mainSide);
    if (!followed) followed = w->actor;
    // Depth and height close by 1/32 a frame, so a gap of 3200 units shrinks by 100: it drifts
    // after the followed body and does not snap to it.
    b->y += (followed->y - b->y) >> 5;
    w->hoverZ += (followed->z - w->hoverZ) >> 5;
    FrdLarkHover(w);
    // Speed, not position, is steered: each swing of 70 frames pulls vx to the opposite limit. The
    // counter is still at least 1 here, as it is lowered and refilled below.
    ApproachValue(&w->vx, w->flyLeft ? -LARK_SWING_SPEED : LARK_SWING_SPEED, w->steps);
    b->x += w->vx;
    if (--w->steps <= 0) {
        w->steps = LARK_SWING_STEPS;
        w->flyLeft = !w->flyLeft;
    }
    // Facing follows the actual velocity, so it turns round when vx changes sign and not when
    // flyLeft flips.
    SmnFace(b, w->vx < 0);
    if (ApplyAttackBox(150, b->x + SmnToward(b, 28 * FRD_PX), b->y, b->z - 20 * FRD_PX, 20, 20, 20))
        m4aSongNumStart(594);
    // The timer starts at 0, so a duration of 120 ends on count 119, after 120 frames.
    if (w->stateTimer >= w->duration - 1) FrdSetState(w, FRD_LARK_STATE_ATTACK_END);
}

static void task_frd_lark_0(void* work, const void* arg) {
    FrdLarkWork* w = static_cast<FrdLarkWork*>(work);
    if (!FrdCreate(w, arg,
                   {&sFrdLarkAnimDefs, 0x0954ACC4, 185, LARK_WORLD, 0, LARK_START_Z, 15, BTLOBJ_FLAG_LARGE_SHADOW}))
        return;
    // Matches the starting height, so the entry bobs in place without first climbing or sinking.
    w->hoverZ = LARK_START_Z;
    static constexpr s16 kDuration[] = {120, 240, 480};
    w->duration = kDuration[FrdTier(w->variant)];
}

static u8 task_frd_lark_1(void* work, Task*) {
    FrdLarkWork* w = static_cast<FrdLarkWork*>(work);
    if (FrdDismissed(w, LARK_WORLD)) return 0;
    BtlObj* b = &w->body;
    if (gBtlWork->boundsCallback) {
        // A copy is passed so that a changed floor can be told from the stored one. Just a change
        // resets hoverZ; doing it each frame would wipe out the height Attack is following.
        s32 floor = b->groundZ;
        ApplyBattleBounds(&b->x, &b->y, &b->z, &floor);
        if (floor != b->groundZ) {
            w->hoverZ = b->groundZ - LARK_FLOOR_HOVER;
            b->groundZ = floor;
        }
    }
    switch (w->state) {
        case FRD_LARK_STATE_ENTER:
            if (w->stateTimer == 0) w->steps = LARK_ENTER_STEPS;
            ApproachValueHalfSteps(&b->x, LARK_MIDDLE, w->steps);
            FrdLarkHover(w);
            if (--w->steps <= 0) FrdSetState(w, FRD_LARK_STATE_ATTACK_WINDUP);
            break;
        case FRD_LARK_STATE_ATTACK_WINDUP:
            if (w->stateTimer == 0) FrdPlay(&sFrdLarkAnimDefs, &w->anim, w->tiles, 1, 0);
            FrdLarkHover(w);
            if (AnimIsFinished(&w->anim)) {
                m4aSongNumStart(191);
                FrdSetState(w, FRD_LARK_STATE_ATTACK);
            }
            break;
        case FRD_LARK_STATE_ATTACK: Attack(w); break;
        case FRD_LARK_STATE_ATTACK_END:
            if (w->stateTimer == 0) FrdPlay(&sFrdLarkAnimDefs, &w->anim, w->tiles, 3, 0);
            FrdLarkHover(w);
            if (AnimIsFinished(&w->anim)) {
                // Ends the fade that Attack began.
                FadeToOriginal(0, 8);
                FrdSetState(w, FRD_LARK_STATE_HOVER);
            }
            break;
        case FRD_LARK_STATE_HOVER:
            if (w->stateTimer == 0) FrdPlay(&sFrdLarkAnimDefs, &w->anim, w->tiles, 0, 0);
            FrdLarkHover(w);
            if (AnimIsFinished(&w->anim)) FrdSetState(w, FRD_LARK_STATE_LEAVE);
            break;
        case FRD_LARK_STATE_LEAVE:
            // Off past the edge it came in by, rising.
            if (w->stateTimer == 0) {
                // The owner's facing decides the side, because the swoops have left its own facing
                // arbitrary.
                w->targetX = FrdEdgeX(!SmnFacingLeft(w->actor), FRD_LEAVE_OUTSIDE);
                w->steps = FRD_LEAVE_STEPS;
            }
            // Moving the hover height and not z lets the easing turn the climb into a smooth
            // start.
            w->hoverZ -= LARK_RISE;
            FrdLarkHover(w);
            ApproachValue(&b->x, w->targetX, w->steps);
            if (--w->steps <= 0) return 0;
            break;
    }
    FrdLarkSpawnSparkle(w);
    FrdEndFrame(w);
    return 1;
}

static void task_frd_lark_2(void* work) { FrdDraw(static_cast<FrdLarkWork*>(work)); }
static void task_frd_lark_3(void* work) { FrdDestroy(static_cast<FrdLarkWork*>(work)); }

extern const TaskDesc gTaskDescFrdLark = {"task_frd_lark", task_frd_lark_0, task_frd_lark_1,
                                          task_frd_lark_2, task_frd_lark_3, sizeof(FrdLarkWork)};
