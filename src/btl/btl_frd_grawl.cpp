// The brute friend (eighth world): charges across the arena, or at triple
// tier pounces on the lock-on target's spot first.
#include "btl/btl_frd_common.h"
#include "main.h"

// Setup stores a target spot, an attack number and a first state chosen by tier, then the update
// runs one state a frame until its return of 0 ends the friend. Tiers 0 and 1 start in the charge;
// tier 2 starts in the pounce, which hands over to the charge on landing. The pounce homes on the
// spot stored at creation, so a target that moves afterwards is not followed. The charge has no
// time limit and ends by position alone.
#define GRAWL_WORLD 8
#define GRAWL_LANGUAGE_ENGLISH 0
#define GRAWL_CHARGE_SPEED 896
#define GRAWL_BEYOND (40 * FRD_PX)
#define GRAWL_BOX_LIFT (24 * FRD_PX)
#define GRAWL_POUNCE_FRAME 2
#define GRAWL_POUNCE_VZ (-1024)
#define GRAWL_NO_TARGET_X (256 * FRD_PX)

static bool Box(const FrdGrawlWork* w, s32 attack) {
    const BtlObj* b = &w->body;
    return ApplyAttackBox(attack, b->x, b->y, b->z - GRAWL_BOX_LIFT, 40, 20, 16) != 0;
}

// False once it is past the far edge.
static bool Charge(FrdGrawlWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        FrdPlay(&sFrdGrawlAnimDefs, &w->anim, w->tiles, 1, ANIM_FLAG_LOOP);
        if (FrdTier(w->variant) < 2) m4aSongNumStart(189);  // the pounce roared already
    }
    const bool left = SmnFacingLeft(b);
    // The step comes before the hit test, so the box covers the new x.
    b->x += left ? -GRAWL_CHARGE_SPEED : GRAWL_CHARGE_SPEED;
    if (Box(w, w->attack)) m4aSongNumStart(623);
    FrdApplyGravity(w);
    return left ? b->x >= FrdEdgeX(true, GRAWL_BEYOND) : b->x <= FrdEdgeX(false, GRAWL_BEYOND);
}

static void Pounce(FrdGrawlWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        m4aSongNumStart(189);
        FrdPlay(&sFrdGrawlAnimDefs, &w->anim, w->tiles, 2, 0);
    }
    if (SmnNewFrame(&w->anim, GRAWL_POUNCE_FRAME)) {
        w->vz = GRAWL_POUNCE_VZ;
        m4aSongNumStart(624);
    }
    if (b->z < b->groundZ) {
        // Closes a sixteenth of the gap a frame while airborne: 1600 units away moves it 100. The
        // shift rounds down, so a positive gap under 16 adds nothing.
        b->x += (w->targetX - b->x) >> 4;
        b->y += (w->targetY - b->y) >> 4;
    }
    // Height grows towards negative z, so a positive vz limits the hit to the fall.
    if (w->vz > 0) Box(w, gBtlWork->battleId == 153 ? 163 : 162);
    // Ground contact can also hold before the leap frame, so the finished animation is needed to
    // tell the landing from the windup.
    if (FrdApplyGravity(w) && AnimIsFinished(&w->anim)) {
        BtlMapStartShake();
        w->attack = 161;
        FrdSetState(w, FRD_GRAWL_STATE_CHARGE);
    }
}

static void task_frd_grawl_0(void* work, const void* arg) {
    FrdGrawlWork* w = static_cast<FrdGrawlWork*>(work);
    const u16 voice = gLanguage == GRAWL_LANGUAGE_ENGLISH ? 186 : 171;
    if (!FrdCreate(w, arg, {&sFrdGrawlAnimDefs, 0x0954AD04, voice, GRAWL_WORLD, 0, 0, 1, BTLOBJ_FLAG_LARGE_SHADOW}))
        return;
    if (const BtlObj* t = FrdLockonTarget(w->mainSide)) {
        w->targetX = t->x;
        w->targetY = t->y;
    } else {
        w->targetX = GRAWL_NO_TARGET_X;
        w->targetY = w->actor->y;
    }
    static constexpr s32 kAttack[] = {160, 161, 161};
    const u16 tier = FrdTier(w->variant);
    // The tier indexes a table of three, so it has to lie in 0 to 2.
    w->attack = kAttack[tier];
    w->state = tier == 2 ? FRD_GRAWL_STATE_POUNCE : FRD_GRAWL_STATE_CHARGE;
}

static u8 task_frd_grawl_1(void* work, Task*) {
    FrdGrawlWork* w = static_cast<FrdGrawlWork*>(work);
    if (FrdDismissed(w, GRAWL_WORLD)) return 0;
    switch (w->state) {
        case FRD_GRAWL_STATE_CHARGE:
            if (!Charge(w)) return 0;
            break;
        case FRD_GRAWL_STATE_POUNCE: Pounce(w); break;
    }
    FrdEndFrame(w);
    return 1;
}

static void task_frd_grawl_2(void* work) { FrdDraw(static_cast<FrdGrawlWork*>(work)); }
static void task_frd_grawl_3(void* work) { FrdDestroy(static_cast<FrdGrawlWork*>(work)); }

extern const TaskDesc gTaskDescFrdGrawl = {"task_frd_grawl", task_frd_grawl_0, task_frd_grawl_1,
                                           task_frd_grawl_2, task_frd_grawl_3, sizeof(FrdGrawlWork)};
