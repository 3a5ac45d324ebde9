// The shield knight friend: drops in, then charges ahead with its shield, or
// at triple tier spins around its owner for three seconds.
#include "btl/btl_frd_common.h"
#include "main.h"
#include "random.h"

// The language numbers serve the voice choice in task_frd_tumbrel_0. The reach and ahead distances
// are in the units of the body's x, and the start and spin values are counts of stateTimer.
#define TUMBREL_LANGUAGE_FRENCH 1
#define TUMBREL_LANGUAGE_ITALIAN 3
#define TUMBREL_CHARGE_REACH 0x8500
#define TUMBREL_CHARGE_START 40
#define TUMBREL_CHARGE_AHEAD 3840
#define TUMBREL_SPIN_FRAMES 180
#define TUMBREL_SONG_HIT 522

// Reached from LAND for tiers other than 2, so the attack number is 120 plus the tier, while
// Tornado uses 122. Animation 2 is played without looping, and its end, not a frame count, closes
// the charge.
static void Charge(FrdTumbrelWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        FrdPlay(&sFrdTumbrelAnimDefs, &w->anim, w->tiles, 2, 0);
        w->targetX = b->x + SmnToward(b, TUMBREL_CHARGE_REACH);
        w->targetY = b->y;
    }
    // The owner's row is sampled once, at frame 40, so an owner who moves later is not followed.
    if (w->stateTimer == TUMBREL_CHARGE_START) w->targetY = w->actor->y;
    if (w->stateTimer >= TUMBREL_CHARGE_START) {
        // Covers a sixteenth of the remaining distance each frame, fast at first and then slower.
        // With 34048 units to go, the first step is 2128 and the next 1995.
        b->x += (w->targetX - b->x) >> 4;
        b->y += (w->targetY - b->y) >> 4;
        if (ApplyAttackBox(120 + FrdTier(w->variant), b->x + SmnToward(b, TUMBREL_CHARGE_AHEAD), b->y, b->z, 30, 12,
                           48))
            m4aSongNumStart(TUMBREL_SONG_HIT);
        // targetX is not clamped itself, so near an edge the body has to be held inside the field
        // after each step.
        ClampBattlePosition(&b->x, &b->y, 0, 0);
    }
    if (AnimIsFinished(&w->anim)) FrdSetState(w, FRD_TUMBREL_STATE_ATTACK_END);
}

// Circles the owner on an ellipse 64 px wide and 32 px deep, following it.
static void Tornado(FrdTumbrelWork* w) {
    BtlObj* b = &w->body;
    const BtlObj* owner = w->actor;
    if (w->stateTimer == 0) {
        FrdPlay(&sFrdTumbrelAnimDefs, &w->anim, w->tiles, 4, ANIM_FLAG_LOOP);
        // A random start angle makes the knight enter the circle at a different point each time.
        w->angle = u8(GetRandom());
    }
    w->targetX = owner->x + gSineTable[w->angle] * 64;
    // The angle has 256 steps to a turn, so 64 entries further on is a quarter turn, the cosine.
    // The index reaches 255 + 64 = 319, which the table must cover.
    w->targetY = owner->y - gSineTable[w->angle + 64] * 32;
    b->x += (w->targetX - b->x) >> 3;
    b->y += (w->targetY - b->y) >> 3;
    // Four steps a frame make a full turn in 64 frames, and the cast to u8 wraps the angle from
    // 252 back to 0.
    w->angle = u8(w->angle + 4);
    if (ApplyAttackBox(122, b->x, b->y, b->z, 35, 28, 48)) m4aSongNumStart(TUMBREL_SONG_HIT);
    if (w->stateTimer >= TUMBREL_SPIN_FRAMES - 1) FrdSetState(w, FRD_TUMBREL_STATE_ATTACK_END);
}

static void task_frd_tumbrel_0(void* work, const void* arg) {
    FrdTumbrelWork* w = static_cast<FrdTumbrelWork*>(work);
    const u16 voice = (gLanguage == TUMBREL_LANGUAGE_FRENCH || gLanguage == TUMBREL_LANGUAGE_ITALIAN) ? 171 : 174;
    // When creation fails, the landing goal is left unset; FrdLandingGoal works on the record that
    // FrdCreate fills.
    if (!FrdCreate(w, arg, {&sFrdTumbrelAnimDefs, 0x08F648DC, voice, FRD_ANY_WORLD, 0, FRD_DROP_Z, 1, 0})) return;
    w->targetX = FrdLandingGoal(w);
}

// Runs one state a frame: ENTER, LAND, then CHARGE or the windup and TORNADO, then ATTACK_END and
// LEAVE. States start their animation when stateTimer is 0, so a state must see 0 on its first
// frame. Both returns of 0 skip FrdEndFrame.
static u8 task_frd_tumbrel_1(void* work, Task*) {
    FrdTumbrelWork* w = static_cast<FrdTumbrelWork*>(work);
    if (FrdDismissed(w, FRD_ANY_WORLD)) return 0;
    BtlObj* b = &w->body;
    switch (w->state) {
        case FRD_TUMBREL_STATE_ENTER:
            if (w->stateTimer == 0) FrdPlay(&sFrdTumbrelAnimDefs, &w->anim, w->tiles, 0, 0);
            b->x += (w->targetX - b->x) >> 4;
            ClampBattlePosition(&b->x, &b->y, -16, 0);
            if (FrdApplyGravity(w)) {
                m4aSongNumStart(178);
                FrdSetState(w, FRD_TUMBREL_STATE_LAND);
            }
            break;
        case FRD_TUMBREL_STATE_LAND:
            if (w->stateTimer == 0) FrdPlay(&sFrdTumbrelAnimDefs, &w->anim, w->tiles, 1, 0);
            if (AnimIsFinished(&w->anim))
                FrdSetState(w, FrdTier(w->variant) == 2 ? FRD_TUMBREL_STATE_TORNADO_WINDUP : FRD_TUMBREL_STATE_CHARGE);
            break;
        case FRD_TUMBREL_STATE_CHARGE: Charge(w); break;
        case FRD_TUMBREL_STATE_TORNADO_WINDUP:
            if (w->stateTimer == 0) FrdPlay(&sFrdTumbrelAnimDefs, &w->anim, w->tiles, 3, 0);
            if (AnimIsFinished(&w->anim)) FrdSetState(w, FRD_TUMBREL_STATE_TORNADO);
            break;
        case FRD_TUMBREL_STATE_TORNADO: Tornado(w); break;
        case FRD_TUMBREL_STATE_ATTACK_END:
            if (w->stateTimer == 0) FrdPlay(&sFrdTumbrelAnimDefs, &w->anim, w->tiles, 1, 0);
            if (AnimIsFinished(&w->anim)) FrdSetState(w, FRD_TUMBREL_STATE_LEAVE);
            break;
        case FRD_TUMBREL_STATE_LEAVE:
            // Forwards: off the edge it faces.
            if (FrdLeave(w, &sFrdTumbrelAnimDefs, 0, SmnFacingLeft(b), &w->targetX)) return 0;
            break;
    }
    FrdEndFrame(w);
    return 1;
}

static void task_frd_tumbrel_2(void* work) { FrdDraw(static_cast<FrdTumbrelWork*>(work)); }
static void task_frd_tumbrel_3(void* work) { FrdDestroy(static_cast<FrdTumbrelWork*>(work)); }

extern const TaskDesc gTaskDescFrdTumbrel = {"task_frd_tumbrel", task_frd_tumbrel_0, task_frd_tumbrel_1,
                                             task_frd_tumbrel_2, task_frd_tumbrel_3, sizeof(FrdTumbrelWork)};
