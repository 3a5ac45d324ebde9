// The skeleton friend (sixth world): drops in and casts one to three spells
// (fire, blizzard, thunder or gravity), somersaulting in front of its owner
// before each further one.
#include "btl/btl_frd_common.h"
#include "btl/btl_hud_tasks.h"
#include "random.h"

// A state machine that loops through cast, recovery, windup, flip and landing until its repeats
// run out, then leaves. Setup takes the repeat count from the tier, and ChooseSpell picks a fresh
// target and spell after each landing. Flip drives position, height and rotation together, and the
// draw task reads that rotation to decide between the shared drawing and its own turned sprite.
// The field targetX serves in turn as landing goal, flip goal and exit goal.
#define GRIMSBY_WORLD 6
#define GRIMSBY_FLIP_AHEAD 11520
#define GRIMSBY_FLIP_VZ (-1280)
#define GRIMSBY_FLIP_STEPS 45
#define GRIMSBY_FLIP_TURN_STEPS 40
#define GRIMSBY_FLIP_RISING (-50)
#define GRIMSBY_PIVOT (40 * FRD_PX)

static constexpr FrdCaster kGrimsbyCaster = {
    44, 64, 74, 24, 40, 24, {133, 134, 135}, {136, 137, 138}, {139, 140, 141}, {142, 143, 144}};

static void ChooseSpell(FrdGrimsbyWork* w) {
    SelectLockonTarget();
    // The low two random bits give 0 to 3, added to the fire state, so the four cast states must
    // stay consecutive and in the order of kSpells.
    FrdSetState(w, FRD_GRIMSBY_STATE_CAST_FIRE + (GetRandom() & 3));
}

static void Flip(FrdGrimsbyWork* w) {
    BtlObj* b = &w->body;
    const BtlObj* owner = w->actor;
    if (w->stateTimer == 0) {
        // The goal is fixed from the owner's place and facing as the flip begins; later moves by
        // the owner do not bend the path.
        w->targetX = owner->x + SmnToward(owner, GRIMSBY_FLIP_AHEAD);
        w->targetY = owner->y;
        w->vz = GRIMSBY_FLIP_VZ;
        w->steps = GRIMSBY_FLIP_STEPS;
        // The turn goes the way it travels.
        w->rotationTarget = w->targetX < b->x ? 256 : -256;
    }
    if (w->steps > 0) {
        ApproachValueHalfSteps(&b->x, w->targetX, w->steps);
        ApproachValueHalfSteps(&b->y, w->targetY, w->steps);
        // Steps 45 down to 40 travel without turning, which gives six level frames before the turn
        // fills the remaining 39.
        if (w->steps < GRIMSBY_FLIP_TURN_STEPS) ApproachValue(&w->rotation, w->rotationTarget, w->steps);
        w->steps--;
    }
    // Chosen anew each frame from vz: animation 3 while it rises faster than 50 units a frame, 1
    // near the top and on the way down.
    FrdPlay(&sFrdGrimsbyAnimDefs, &w->anim, w->tiles, w->vz >= GRIMSBY_FLIP_RISING ? 1 : 3, 0, false);
    // Both must hold: touching down early must not cut the glide short, and finishing the glide
    // must not end the flip in midair.
    if (FrdApplyGravity(w) && w->steps <= 0) {
        // Without the reset the next flip would start from a whole turn and have either nothing or
        // two turns left to make.
        w->rotation = 0;
        FrdSetState(w, FRD_GRIMSBY_STATE_FLIP_LAND);
    }
}

static void task_frd_grimsby_0(void* work, const void* arg) {
    FrdGrimsbyWork* w = static_cast<FrdGrimsbyWork*>(work);
    if (!FrdCreate(w, arg, {&sFrdGrimsbyAnimDefs, 0x0954ACA4, 184, GRIMSBY_WORLD, 0, FRD_DROP_Z, 1, 0})) return;
    w->targetX = FrdLandingGoal(w);
    // Counts the casts after the first, so tier 0 gives one spell and tier 2 gives three.
    w->repeatsLeft = s16(FrdTier(w->variant));
}

static u8 task_frd_grimsby_1(void* work, Task*) {
    FrdGrimsbyWork* w = static_cast<FrdGrimsbyWork*>(work);
    if (FrdDismissed(w, GRIMSBY_WORLD)) return 0;
    BtlObj* b = &w->body;
    switch (w->state) {
        case FRD_GRIMSBY_STATE_ENTER:
            if (w->stateTimer == 0) FrdPlay(&sFrdGrimsbyAnimDefs, &w->anim, w->tiles, 1, 0);
            b->x += (w->targetX - b->x) >> 4;
            ClampBattlePosition(&b->x, &b->y, -16, 0);
            if (FrdApplyGravity(w)) {
                m4aSongNumStart(193);
                FrdSetState(w, FRD_GRIMSBY_STATE_LAND);
            }
            break;
        case FRD_GRIMSBY_STATE_LAND:
        case FRD_GRIMSBY_STATE_FLIP_LAND:
            if (w->stateTimer == 0) FrdPlay(&sFrdGrimsbyAnimDefs, &w->anim, w->tiles, 2, 0);
            // The first landing and those after a flip share this path, so a new target and spell
            // are picked both times.
            if (AnimIsFinished(&w->anim)) ChooseSpell(w);
            break;
        case FRD_GRIMSBY_STATE_CAST_FIRE:
        case FRD_GRIMSBY_STATE_CAST_BLIZZARD:
        case FRD_GRIMSBY_STATE_CAST_THUNDER:
        case FRD_GRIMSBY_STATE_CAST_GRAVITY: {
            static constexpr FrdSpell kSpells[] = {FRD_SPELL_FIRE, FRD_SPELL_BLIZZARD, FRD_SPELL_THUNDER,
                                                   FRD_SPELL_GRAVITY};
            if (w->stateTimer == 0) FrdPlay(&sFrdGrimsbyAnimDefs, &w->anim, w->tiles, 0, 0);
            if (FrdCastStep(b, w->actor, w->mainSide, &kGrimsbyCaster, kSpells[w->state - FRD_GRIMSBY_STATE_CAST_FIRE],
                            FrdTier(w->variant), w->stateTimer))
                FrdSetState(w, FRD_GRIMSBY_STATE_ATTACK_END);
            break;
        }
        case FRD_GRIMSBY_STATE_ATTACK_END:
            if (w->stateTimer == 0) FrdPlay(&sFrdGrimsbyAnimDefs, &w->anim, w->tiles, 2, 0);
            if (!AnimIsFinished(&w->anim)) break;
            // With 2 left, the count passes 2, 1, 0: two flips are made, and the third recovery
            // leads to the exit.
            if (w->repeatsLeft > 0) {
                w->repeatsLeft--;
                FrdSetState(w, FRD_GRIMSBY_STATE_FLIP_WINDUP);
            } else {
                FrdSetState(w, FRD_GRIMSBY_STATE_LEAVE);
            }
            break;
        case FRD_GRIMSBY_STATE_FLIP_WINDUP:
            if (w->stateTimer == 0) FrdPlay(&sFrdGrimsbyAnimDefs, &w->anim, w->tiles, 4, 0);
            if (AnimIsFinished(&w->anim)) {
                m4aSongNumStart(193);
                FrdSetState(w, FRD_GRIMSBY_STATE_FLIP);
            }
            break;
        case FRD_GRIMSBY_STATE_FLIP: Flip(w); break;
        case FRD_GRIMSBY_STATE_LEAVE:
            // The exit lies on the side behind it, hence the negated facing.
            if (FrdLeave(w, &sFrdGrimsbyAnimDefs, 1, !SmnFacingLeft(b), &w->targetX)) return 0;
            break;
    }
    FrdEndFrame(w);
    return 1;
}

// Turned by its rotation about a point 40 px above its feet.
static void task_frd_grimsby_2(void* work) {
    FrdGrimsbyWork* w = static_cast<FrdGrimsbyWork*>(work);
    if (w->state == SMN_STATE_DEAD) return;
    const u8 r = u8(w->rotation);
    if (r == 0) {
        FrdDraw(w);
        return;
    }
    BtlObj* b = &w->body;
    // Clearing the low two bits after the shift groups y in bands of 256 units; a larger y gives a
    // smaller priority number for both body and shadow.
    const s32 depth = (b->y >> 6) & 0xFFFC;
    b->shadowPriority = u16(-depth - SMN_SHADOW_PRIORITY_BASE);
    if (const u16* gfx = AnimGetGfx(&w->anim)) {
        s16 sx, sy;
        WorldToScreen(&sx, &sy, b->x, b->y, b->z);
        const bool left = SmnFacingLeft(b);
        // Swings the sprite round the pivot: a sine peak of 256 times 5/32 is the 40 px radius.
        // The sideways part changes sign with the facing, in step with the mirrored zoom below.
        const s32 shift = gSineTable[r] * 5 / 32;
        sx = s16(sx + (left ? -shift : shift));
        // The index r + 64 is the cosine, a quarter turn on, and reaches 319, so the table must
        // run past one full circle. At r = 128 the cosine is -256, giving -40 - 40: the sprite's
        // origin sits 80 px higher, as it is upside down.
        sy = s16(sy + gSineTable[r + 64] * 5 / 32 - GRIMSBY_PIVOT / FRD_PX);
        const s32 zoom = gBtlWork->scale;
        ObjAffine* affine = AllocObjAffine(r, left ? zoom : -zoom, zoom, 1);
        DrawSprite(sx, sy, gfx, w->tiles, w->palette, affine, GetBattleSpritePriorityFlags(b->y),
                   u16(-depth - SMN_PRIORITY_BASE));
    }
    // Child tasks are drawn even when the animation has no graphic to show.
    TaskPoolDraw(&w->tasks);
}

static void task_frd_grimsby_3(void* work) { FrdDestroy(static_cast<FrdGrimsbyWork*>(work)); }

extern const TaskDesc gTaskDescFrdGrimsby = {"task_frd_grimsby", task_frd_grimsby_0, task_frd_grimsby_1,
                                             task_frd_grimsby_2, task_frd_grimsby_3, sizeof(FrdGrimsbyWork)};
