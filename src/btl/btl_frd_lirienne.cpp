// The mermaid friend (second world): swims across the arena one, two or five
// times, each pass able to hit the same enemy again.
#include "btl/btl_frd_common.h"

// Three states run in order: slide in, accelerate, charge. The tier selects a row of kPasses that
// fixes both the number of crossings and their speed. Charge covers all crossings within one state
// by turning the body round and restarting the state timer, and its false result ends the friend.
// Movement is along the facing throughout the last two states, so changing the facing is what
// reverses the swim.
#define LIRIENNE_WORLD 2
#define LIRIENNE_HOVER_Z (-4096)
#define LIRIENNE_ENTER_FRAMES 21
#define LIRIENNE_INSIDE (48 * FRD_PX)
#define LIRIENNE_ACCELERATE_STEPS 12
#define LIRIENNE_ACCELERATE_FRAME 3
#define LIRIENNE_VOICE_FRAME 20

struct LiriennePasses {
    s16 passes;
    s32 speed;
};
// Indexed by tier, so rows and tiers must match: higher tiers make more passes and swim each one
// faster.
static constexpr LiriennePasses kPasses[] = {{1, 1280}, {2, 2048}, {5, 3072}};

// Forward is the way it faces.
static s32 Forward(const BtlObj* b, s32 d) { return SmnFacingLeft(b) ? -d : d; }

static void Accelerate(FrdLirienneWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        FrdPlay(&sFrdLirienneAnimDefs, &w->anim, w->tiles, 2, 0);
        w->steps = LIRIENNE_ACCELERATE_STEPS;
        w->speed = 0;
    }
    // It stays put until animation frame 3, then gains speed over 12 steps.
    if (w->anim.frame >= LIRIENNE_ACCELERATE_FRAME && w->steps > 0) {
        ApproachValue(&w->speed, w->passSpeed, w->steps);
        w->steps--;
    }
    b->x += Forward(b, w->speed);
    // The animation may outlast the speed-up; it then keeps swimming at full speed until both are
    // done.
    if (w->steps == 0 && AnimIsFinished(&w->anim)) FrdSetState(w, FRD_LIRIENNE_STATE_CHARGE);
}

// False when the last pass is over.
static bool Charge(FrdLirienneWork* w) {
    BtlObj* b = &w->body;
    const BtlObj* owner = w->actor;
    if (w->stateTimer == 0) FrdPlay(&sFrdLirienneAnimDefs, &w->anim, w->tiles, 0, ANIM_FLAG_LOOP);
    if (ApplyAttackBox(119, b->x, b->y, b->z, 16, 16, 16)) m4aSongNumStart(592);
    b->x += Forward(b, w->passSpeed);
    // Height is set outright from the fixed hover line, with a bob that repeats every 32 frames.
    b->z = w->hoverZ + gSineTable[(w->stateTimer & 31) * 8] * 8;
    b->y += (owner->y - b->y) >> 4;
    if (w->stateTimer == LIRIENNE_VOICE_FRAME) m4aSongNumStart(190);
    const bool left = SmnFacingLeft(b);
    // The test looks at the edge ahead. After a turn that is the opposite edge, so the new pass
    // does not end at once.
    const bool past = left ? b->x < FrdEdgeX(true, LIRIENNE_INSIDE) : b->x > FrdEdgeX(false, LIRIENNE_INSIDE);
    if (!past) return true;
    // Tested before the count drops: five passes start with 4 left, turn four times and stop at
    // the end of the fifth.
    if (w->passesLeft <= 0) return false;
    w->passesLeft--;
    SmnFace(b, !left);
    // One below zero, so the timer's next step brings 0; the loop animation, bob and voice cue
    // then start over for the new pass.
    w->stateTimer = -1;
    b->y = owner->y;
    // Without this an enemy struck on one pass could not be struck on the next.
    MakeOpponentsHittable();
    return true;
}

static void task_frd_lirienne_0(void* work, const void* arg) {
    FrdLirienneWork* w = static_cast<FrdLirienneWork*>(work);
    if (!FrdCreate(w, arg, {&sFrdLirienneAnimDefs, 0x0954ACE4, 187, LIRIENNE_WORLD, 1, LIRIENNE_HOVER_Z, 1, 0})) return;
    const LiriennePasses& p = kPasses[FrdTier(w->variant)];
    w->hoverZ = LIRIENNE_HOVER_Z;
    w->passesLeft = s16(p.passes - 1);
    w->passSpeed = p.speed;
}

static u8 task_frd_lirienne_1(void* work, Task*) {
    FrdLirienneWork* w = static_cast<FrdLirienneWork*>(work);
    if (FrdDismissed(w, LIRIENNE_WORLD)) return 0;
    BtlObj* b = &w->body;
    switch (w->state) {
        case FRD_LIRIENNE_STATE_ENTER: {
            // 48 px inside the edge it came in by, which lies behind its facing.
            const s32 goal = FrdEdgeX(!SmnFacingLeft(b), -LIRIENNE_INSIDE);
            // Closes an eighth of the gap a frame; after the 21 frames about 6% of the distance is
            // left.
            b->x += (goal - b->x) >> 3;
            if (w->stateTimer >= LIRIENNE_ENTER_FRAMES - 1) FrdSetState(w, FRD_LIRIENNE_STATE_ACCELERATE);
            break;
        }
        case FRD_LIRIENNE_STATE_ACCELERATE: Accelerate(w); break;
        case FRD_LIRIENNE_STATE_CHARGE:
            if (!Charge(w)) return 0;
            break;
    }
    FrdEndFrame(w);
    return 1;
}

static void task_frd_lirienne_2(void* work) { FrdDraw(static_cast<FrdLirienneWork*>(work)); }
static void task_frd_lirienne_3(void* work) { FrdDestroy(static_cast<FrdLirienneWork*>(work)); }

extern const TaskDesc gTaskDescFrdLirienne = {"task_frd_lirienne", task_frd_lirienne_0, task_frd_lirienne_1,
                                              task_frd_lirienne_2, task_frd_lirienne_3, sizeof(FrdLirienneWork)};
