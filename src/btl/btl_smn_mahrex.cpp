// The lion summon: one roar that shakes the arena and knocks back everything
// ahead of it.
#include "btl/btl_attack.h"
#include "btl/btl_smn_common.h"
#include "fade.h"

// Plays a single animation and hangs everything on its timing: the camera closes in at the start,
// the attack goes off partway through, and the end restores the view and starts the vanish. The
// level changes only the sound and the attack number, not the reach or the sequence.
#define MAHREX_ROAR_FRAME 50
#define MAHREX_MOUTH 5120
#define MAHREX_REACH 0x8000

static constexpr SmnAnimSet kMahrexSets[] = {{0x09F59448, 0x09F59468, 0x088D1946}};
static constexpr SmnAnimEntry kMahrexEntries[] = {{0, 0}};
static constexpr SmnArt kMahrexArt = {0x0954AF04, kMahrexSets, kMahrexEntries, 1};

static void Roar(SmnMahrexWork* w) {
    BtlObj* b = &w->body;
    // The offset 0 to 2 selects songs 586 to 588 and attacks 153 to 155, so both runs must stay
    // consecutive.
    const s32 level = w->variant == SUMMON_LEVEL_SINGLE ? 0 : w->variant == SUMMON_LEVEL_PAIR ? 1 : 2;
    if (w->stateTimer == 0) {
        SmnPlay(&kMahrexArt, &w->anim, w->tiles, 0, 0);
        // Zooms to 307/256, about 1.2 times, on a point 20 px ahead and 20 px up. Height is added
        // to y because the screen's vertical position is y + z.
        SetBattleZoom(30, 307, b->x + SmnToward(b, MAHREX_MOUTH), b->y + b->z - MAHREX_MOUTH);
    }
    // An exact match fires once. The animation has to outlast this frame, or the state ends
    // without a roar.
    if (w->stateTimer == MAHREX_ROAR_FRAME) {
        m4aSongNumStart(u16(586 + level));
        BtlMapStartShake();
        FadeFromAmount(5, 8, 20);
        // Pulls out to 204/256, about 0.8 times, around the fixed point 256, 350 px.
        SetBattleZoom(30, 204, 0x10000, 89600);
        BgFxStartShockwave(b->x + SmnToward(b, MAHREX_MOUTH), b->y + b->z - MAHREX_MOUTH, SmnFacingLeft(b));
        // The centre lies 128 px ahead, the same number as the box's x size; change the two
        // together.
        ApplyAttackBox(153 + level, b->x + SmnToward(b, MAHREX_REACH), b->y, b->z, 128, 256, 256);
    }
    if (AnimIsFinished(&w->anim)) {
        // Returns to normal scale at the camera target that the follow call refreshed earlier this
        // frame.
        SetBattleZoom(8, 256, gBtlWork->x2, gBtlWork->y2);
        SmnSetState(w, SMN_MAHREX_STATE_VANISH);
    }
}

static void task_smn_mahrex_0(void* work, const void* arg) {
    SmnMahrexWork* w = static_cast<SmnMahrexWork*>(work);
    if (!SmnCreate(w, arg, &kMahrexArt, {false, 2, true, BTLOBJ_FLAG_LARGE_SHADOW})) return;
    w->scale = SMN_START_SCALE;
}

static u8 task_smn_mahrex_1(void* work, Task*) {
    SmnMahrexWork* w = static_cast<SmnMahrexWork*>(work);
    if (SmnDismissed(w)) return 0;
    BtlObj* b = &w->body;
    BtlMapFollowPosition(b->x, b->y, b->z);
    switch (w->state) {
        case SMN_MAHREX_STATE_APPEAR:
            if (SmnAppear(w, &w->scale, SMN_APPEAR_STEPS)) SmnSetState(w, SMN_MAHREX_STATE_ROAR);
            break;
        case SMN_MAHREX_STATE_ROAR: Roar(w); break;
        case SMN_MAHREX_STATE_VANISH:
            if (SmnVanish(w, &w->scale, SMN_APPEAR_STEPS)) return 0;
            break;
    }
    ApplyBattleBounds(&b->x, &b->y, &b->z, &b->groundZ);
    // Uses the floor as the bounds call left it, so the two lines can't be swapped.
    if (b->z > b->groundZ) b->z = b->groundZ;
    SmnEndFrame(w);
    return 1;
}

static void task_smn_mahrex_2(void* work) {
    SmnMahrexWork* w = static_cast<SmnMahrexWork*>(work);
    SmnDraw(w, w->scale);
}

static void task_smn_mahrex_3(void* work) { SmnDestroy(static_cast<SmnMahrexWork*>(work)); }

extern const TaskDesc gTaskDescSmnMahrex = {"task_smn_mahrex", task_smn_mahrex_0, task_smn_mahrex_1,
                                            task_smn_mahrex_2, task_smn_mahrex_3, sizeof(SmnMahrexWork)};
