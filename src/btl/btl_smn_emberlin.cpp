// The dragon summon: rides above its summoner and breathes fire ahead of it
// for two, four or eight seconds by level.
#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_smn_common.h"

// 24.8 units: the dragon rides 34 pixels above the summoner, and its fire starts 56 pixels ahead
// and aims 200 pixels ahead.
#define EMBERLIN_RIDE_HEIGHT 8704
#define EMBERLIN_FIRE_GFX 5
#define EMBERLIN_FIRE_AHEAD 0x3800
#define EMBERLIN_FIRE_REACH 51200
#define EMBERLIN_FIRE_FOLLOW_FRAMES 4  // the flame follows while its picture is on frames 0-3

static constexpr SmnAnimSet kEmberlinSets[] = {{0x09F5946C, 0x09F5948C, 0x088D6456}};
static constexpr SmnAnimEntry kEmberlinEntries[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
static constexpr SmnArt kEmberlinArt = {0x0954AF24, kEmberlinSets, kEmberlinEntries, 4};

// Also identifies the dragon's own flame: Ride compares it with the running effect, so both must
// get the number from here.
static s32 FireAttack(const SmnEmberlinWork* w) {
    return w->variant == SUMMON_LEVEL_SINGLE ? 157 : w->variant == SUMMON_LEVEL_PAIR ? 158 : 159;
}

// False when the summoner has left the battle.
static bool Ride(SmnEmberlinWork* w) {
    const BtlObj* s = w->actor;
    // The stored pointer is compared with the side's current actor before anything is read through
    // it.
    if (!s || s != SmnSummoner(w->mainSide)) return false;
    BtlObj* b = &w->body;
    // The old position is kept so that the flame can be moved by the same difference: a summoner
    // who steps 2 pixels right shifts it by 512.
    const s32 x = b->x, y = b->y, z = b->z;
    b->x = s->x;
    b->y = s->y;
    b->z = s->z - EMBERLIN_RIDE_HEIGHT;
    b->groundZ = s->groundZ;
    SmnFace(b, SmnFacingLeft(s));
    // A flame still forming at the mouth moves with the dragon.
    const BgFx* fx = BgFxGet();
    // Another attack's background effect is left where it is.
    if (!fx || !BgFxIsActive() || fx->attack != FireAttack(w)) return true;
    u16 frame, timer;
    BgAnimGetFrameState(&frame, &timer);
    if (frame < EMBERLIN_FIRE_FOLLOW_FRAMES) BgFxAddPosition(b->x - x, b->y - y, b->z - z);
    return true;
}

// Relaunches the flame each time the looping animation comes round to the fire picture, until the
// counter runs out.
static void Fire(SmnEmberlinWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        SmnPlay(&kEmberlinArt, &w->anim, w->tiles, 3, ANIM_FLAG_LOOP);
        // 120, 240 or 480 frames. The first one is counted off in this same call, so the state
        // lasts exactly that long.
        w->scaleSteps = w->variant == SUMMON_LEVEL_SINGLE ? 120 : w->variant == SUMMON_LEVEL_PAIR ? 240 : 480;
    }
    // Both tests are needed: the picture stays up for several frames, and without the first test
    // the flame would restart on each of them.
    if (SmnOnNewFrame(&w->anim) && AnimGetGfxIndex(&w->anim) == EMBERLIN_FIRE_GFX) {
        MakeOpponentsHittable();
        m4aSongNumStart(589);
        BgFxStartFire(0, b->x + SmnToward(b, EMBERLIN_FIRE_AHEAD), b->y, b->z - 2048,
                      b->x + SmnToward(b, EMBERLIN_FIRE_REACH), b->y, 0, SmnFacingLeft(b), FireAttack(w));
    }
    if (--w->scaleSteps <= 0) SmnSetState(w, SMN_EMBERLIN_STATE_VANISH);
}

static void task_smn_emberlin_0(void* work, const void* arg) {
    SmnEmberlinWork* w = static_cast<SmnEmberlinWork*>(work);
    // Uses the main battle work's second tile slot, not the side's player slot, and has no shadow.
    BtlObj* summoner = SmnCreate(w, arg, &kEmberlinArt, {true, 3, false, 0});
    if (!summoner) return;
    w->actor = summoner;
    // SmnCreate places the body at the summoner's origin. The dragon belongs above the summoner's
    // present position, so that is replaced.
    w->body.x = summoner->x;
    w->body.y = summoner->y;
    w->body.z = summoner->z - EMBERLIN_RIDE_HEIGHT;
    w->body.groundZ = summoner->groundZ;
    w->scale = SMN_START_SCALE;
    m4aSongNumStart(SMN_SONG_CALL);
}

static u8 task_smn_emberlin_1(void* work, Task*) {
    SmnEmberlinWork* w = static_cast<SmnEmberlinWork*>(work);
    // Ride comes before the state code, so a flame starts from this frame's position. It also
    // keeps the dragon with its summoner while it appears and vanishes.
    if (SmnDismissed(w) || !Ride(w)) return 0;
    switch (w->state) {
        case SMN_EMBERLIN_STATE_APPEAR:
            if (SmnAppear(w, &w->scale, SMN_APPEAR_STEPS)) SmnSetState(w, SMN_EMBERLIN_STATE_FIRE_WINDUP);
            break;
        case SMN_EMBERLIN_STATE_FIRE_WINDUP:
            // Played without the loop flag, because the next step waits for the animation to
            // finish.
            if (w->stateTimer == 0) SmnPlay(&kEmberlinArt, &w->anim, w->tiles, 2, 0);
            if (AnimIsFinished(&w->anim)) SmnSetState(w, SMN_EMBERLIN_STATE_FIRE);
            break;
        case SMN_EMBERLIN_STATE_FIRE: Fire(w); break;
        case SMN_EMBERLIN_STATE_VANISH:
            if (SmnVanish(w, &w->scale, SMN_APPEAR_STEPS)) return 0;
            break;
    }
    SmnEndFrame(w);
    return 1;
}

static void task_smn_emberlin_2(void* work) {
    SmnEmberlinWork* w = static_cast<SmnEmberlinWork*>(work);
    // The base is one higher than the default, so the dragon's priority is one lower than that of
    // another summon at the same y.
    SmnDraw(w, w->scale, SMN_PRIORITY_BASE + 1, false);
}

static void task_smn_emberlin_3(void* work) { SmnDestroy(static_cast<SmnEmberlinWork*>(work)); }

extern const TaskDesc gTaskDescSmnEmberlin = {"task_smn_emberlin", task_smn_emberlin_0, task_smn_emberlin_1,
                                              task_smn_emberlin_2, task_smn_emberlin_3, sizeof(SmnEmberlinWork)};
