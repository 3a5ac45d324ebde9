// The elephant summon: sprays a wave of water ahead of it, as far as its level.
#include "btl/btl_smn_common.h"

// Steps through a fixed chain of states: grow in, wind up, spray, wind down, shrink away. The
// windup and wind-down last as long as their animations, while the spray lasts as long as the
// background effect it starts. The level only matters to that effect, which receives it together
// with the attack number, so no attack box is applied here.
#define FLAPWING_SONG_SPLASH 590
#define FLAPWING_ATTACK 156

static constexpr SmnAnimSet kFlapwingSets[] = {{0x09F594A0, 0x09F594C4, 0x088D78AC}};
static constexpr SmnAnimEntry kFlapwingEntries[] = {{0, 0}, {0, 1}, {0, 2}};
static constexpr SmnArt kFlapwingArt = {0x0954AE84, kFlapwingSets, kFlapwingEntries, 3};

static void task_smn_flapwing_0(void* work, const void* arg) {
    SmnFlapwingWork* w = static_cast<SmnFlapwingWork*>(work);
    // When creation fails the work is left alone, and the scale is not set.
    if (!SmnCreate(w, arg, &kFlapwingArt, {false, 1, true, BTLOBJ_FLAG_LARGE_SHADOW})) return;
    w->scale = SMN_START_SCALE;
}

static u8 task_smn_flapwing_1(void* work, Task*) {
    SmnFlapwingWork* w = static_cast<SmnFlapwingWork*>(work);
    if (SmnDismissed(w)) return 0;
    BtlObj* b = &w->body;
    // The camera follows in all states and for either side, not just while the elephant appears.
    BtlMapFollowPosition(b->x, b->y, b->z);
    switch (w->state) {
        case SMN_FLAPWING_STATE_APPEAR:
            if (SmnAppear(w, &w->scale, SMN_APPEAR_STEPS)) SmnSetState(w, SMN_FLAPWING_STATE_SPLASH_WINDUP);
            break;
        case SMN_FLAPWING_STATE_SPLASH_WINDUP:
            if (w->stateTimer == 0) SmnPlay(&kFlapwingArt, &w->anim, w->tiles, 0, 0);
            if (AnimIsFinished(&w->anim)) SmnSetState(w, SMN_FLAPWING_STATE_SPLASH);
            break;
        case SMN_FLAPWING_STATE_SPLASH:
            if (w->stateTimer == 0) {
                // Looped because the effect's length, not the animation's, decides when the spray
                // ends.
                SmnPlay(&kFlapwingArt, &w->anim, w->tiles, 1, ANIM_FLAG_LOOP);
                // Starts 28 px ahead of the body and 27 px above it (7168 and 6912 in 8.8). The
                // direction argument is true for right, the reverse of the facing test.
                BgFxStartFlapwingSplash(w->variant, b->x + SmnToward(b, 7168), b->y, b->z - 6912, !SmnFacingLeft(b),
                                        FLAPWING_ATTACK);
                m4aSongNumStart(FLAPWING_SONG_SPLASH);
            } else if (!BgFxIsActive()) {
                m4aSongNumStop(FLAPWING_SONG_SPLASH);
                SmnSetState(w, SMN_FLAPWING_STATE_SPLASH_END);
            }
            break;
        case SMN_FLAPWING_STATE_SPLASH_END:
            if (w->stateTimer == 0) SmnPlay(&kFlapwingArt, &w->anim, w->tiles, 2, 0);
            if (AnimIsFinished(&w->anim)) SmnSetState(w, SMN_FLAPWING_STATE_VANISH);
            break;
        case SMN_FLAPWING_STATE_VANISH:
            if (SmnVanish(w, &w->scale, SMN_APPEAR_STEPS)) return 0;
            break;
    }
    ApplyBattleBounds(&b->x, &b->y, &b->z, &b->groundZ);
    // Has to follow the bounds call, which may have just changed the floor. Larger z is lower, so
    // this lifts a sunken body back up.
    if (b->z > b->groundZ) b->z = b->groundZ;
    SmnEndFrame(w);
    return 1;
}

static void task_smn_flapwing_2(void* work) {
    SmnFlapwingWork* w = static_cast<SmnFlapwingWork*>(work);
    SmnDraw(w, w->scale);
}

static void task_smn_flapwing_3(void* work) { SmnDestroy(static_cast<SmnFlapwingWork*>(work), FLAPWING_SONG_SPLASH); }

extern const TaskDesc gTaskDescSmnFlapwing = {"task_smn_flapwing", task_smn_flapwing_0, task_smn_flapwing_1,
                                              task_smn_flapwing_2, task_smn_flapwing_3, sizeof(SmnFlapwingWork)};
