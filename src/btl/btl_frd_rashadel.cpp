// The street thief friend (first world): drops in, follows its owner and
// slashes ahead of it for two, four or eight seconds.
#include "btl/btl_frd_common.h"
#include "btl/btl_hud_tasks.h"

// Entry, landing, attack and exit follow one another, with the tier setting just how long the
// attack lasts. In the attack the body is tied to its owner: it copies the facing, trails a point
// ahead and swings on chosen animation frames. Height in all moving states goes through a local
// gravity step, which also applies the arena's bounds and tells the entry when it has landed. The
// target x is the landing goal at first and the exit goal at the end.
#define RASHADEL_WORLD 1
#define RASHADEL_AHEAD_OF_OWNER (40 * FRD_PX)
#define RASHADEL_SLASH_AHEAD 7680
#define RASHADEL_BOUNCE_VZ (-512)

// Limits v to the range from -limit to limit, so limit must not be negative.
static s32 Clamp(s32 v, s32 limit) { return v > limit ? limit : v < -limit ? -limit : v; }

// Its own gravity: a hazard of the arena's bounds throws it up.
static bool FrdRashadelApplyGravity(FrdRashadelWork* w) {
    BtlObj* b = &w->body;
    // The throw replaces the speed it had, and gravity is left out for that frame. The bounds may
    // also change the position and the ground height, so they come before the ground test.
    if (ApplyBattleBounds(&b->x, &b->y, &b->z, &b->groundZ))
        w->vz = RASHADEL_BOUNCE_VZ;
    else
        w->vz += FRD_GRAVITY;
    b->z += w->vz;
    // Level with the ground still counts as airborne. A body at rest is pushed below by gravity
    // and set back, so it reports true on each standing frame.
    if (b->z <= b->groundZ) return false;
    b->z = b->groundZ;
    w->vz = 0;
    return true;
}

static void Attack(FrdRashadelWork* w) {
    BtlObj* b = &w->body;
    const BtlObj* owner = w->actor;
    if (w->stateTimer == 0) FrdPlay(&sFrdRashadelAnimDefs, &w->anim, w->tiles, 2, ANIM_FLAG_LOOP);
    SelectLockonTarget();
    const bool left = SmnFacingLeft(owner);
    SmnFace(b, left);
    const s32 goalX = owner->x + (left ? -RASHADEL_AHEAD_OF_OWNER : RASHADEL_AHEAD_OF_OWNER);
    // An eighth of the gap, at most 1024 a frame: 16000 units away would give 2000 and is cut to
    // 1024. Division rounds towards zero, so it rests once within 7 units on either side.
    b->x += Clamp((goalX - b->x) / 8, 1024);
    // Depth follows more slowly, with a 32nd of the gap and half the cap.
    b->y += Clamp((owner->y - b->y) / 32, 512);
    const u16 f = w->anim.frame;
    // Tests the box once as an animation frame begins, not on each game frame it is held, and just
    // for the four listed frames.
    if (SmnOnNewFrame(&w->anim) && (f == 0 || f == 1 || f == 5 || f == 6)) {
        if (ApplyAttackBox(149, b->x + SmnToward(b, RASHADEL_SLASH_AHEAD), b->y, b->z, 20, 20, 50))
            m4aSongNumStart(593);
    }
    FrdRashadelApplyGravity(w);
    // The owner may stand near an edge, which would put the point ahead of it outside the arena.
    ClampBattlePosition(&b->x, &b->y, 0, 0);
    if (w->stateTimer >= w->duration - 1) FrdSetState(w, FRD_RASHADEL_STATE_LEAVE);
}

static void task_frd_rashadel_0(void* work, const void* arg) {
    FrdRashadelWork* w = static_cast<FrdRashadelWork*>(work);
    if (!FrdCreate(w, arg, {&sFrdRashadelAnimDefs, 0x0954AC84, 188, RASHADEL_WORLD, 0, FRD_DROP_Z, 1, 0})) return;
    w->targetX = FrdLandingGoal(w);
    static constexpr s16 kDuration[] = {120, 240, 480};
    // In frames, indexed by tier 0 to 2.
    w->duration = kDuration[FrdTier(w->variant)];
}

static u8 task_frd_rashadel_1(void* work, Task*) {
    FrdRashadelWork* w = static_cast<FrdRashadelWork*>(work);
    if (FrdDismissed(w, RASHADEL_WORLD)) return 0;
    BtlObj* b = &w->body;
    switch (w->state) {
        case FRD_RASHADEL_STATE_ENTER:
            if (w->stateTimer == 0) FrdPlay(&sFrdRashadelAnimDefs, &w->anim, w->tiles, 0, 0);
            // Closes a sixteenth of the gap to the landing goal a frame while it falls.
            b->x += (w->targetX - b->x) >> 4;
            ClampBattlePosition(&b->x, &b->y, -16, 0);
            if (FrdRashadelApplyGravity(w)) {
                m4aSongNumStart(192);
                FrdSetState(w, FRD_RASHADEL_STATE_LAND);
            }
            break;
        case FRD_RASHADEL_STATE_LAND:
            if (w->stateTimer == 0) FrdPlay(&sFrdRashadelAnimDefs, &w->anim, w->tiles, 1, 0);
            if (AnimIsFinished(&w->anim)) FrdSetState(w, FRD_RASHADEL_STATE_ATTACK);
            break;
        case FRD_RASHADEL_STATE_ATTACK: Attack(w); break;
        case FRD_RASHADEL_STATE_LEAVE:
            if (w->stateTimer == 0) {
                FrdPlay(&sFrdRashadelAnimDefs, &w->anim, w->tiles, 0, 0);
                // The side behind it, judged by the facing it last copied from the owner.
                w->targetX = FrdEdgeX(!SmnFacingLeft(b), FRD_LEAVE_OUTSIDE);
                w->vz = FRD_LEAVE_VZ;
                w->steps = FRD_LEAVE_STEPS;
            }
            ApproachValue(&b->x, w->targetX, w->steps);
            // The leap out uses the same gravity step, so a hazard can still throw it up on the
            // way.
            FrdRashadelApplyGravity(w);
            // Lowered after the move, so the last approach is made with 1 step left and not 0.
            if (--w->steps <= 0) return 0;
            break;
    }
    FrdEndFrame(w);
    return 1;
}

static void task_frd_rashadel_2(void* work) { FrdDraw(static_cast<FrdRashadelWork*>(work)); }
static void task_frd_rashadel_3(void* work) { FrdDestroy(static_cast<FrdRashadelWork*>(work)); }

extern const TaskDesc gTaskDescFrdRashadel = {"task_frd_rashadel", task_frd_rashadel_0, task_frd_rashadel_1,
                                              task_frd_rashadel_2, task_frd_rashadel_3, sizeof(FrdRashadelWork)};
