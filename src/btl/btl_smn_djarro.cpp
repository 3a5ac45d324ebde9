// The lamp spirit summon: floats after the enemies in turn and casts thunder,
// gravity or stop at each, one to three spells by level. The enemies stand
// still while it chooses.
#include "btl/btl_smn_common.h"
#include "fade.h"
#include "random.h"

// Distances are 24.8 pixels: 14080 is 55 pixels to the side, 10240 is 40 up, 28160 is 110 up and
// 20480 is 80 ahead.
#define DJARRO_SIDE_OFFSET 14080
#define DJARRO_START_LIFT 10240
#define DJARRO_IDLE_FRAMES 11
#define DJARRO_FOLLOW_FRAMES 41
#define DJARRO_SPEED_GAIN 76
#define DJARRO_CAST_FRAME 6
#define DJARRO_CAST_AHEAD 3328
#define DJARRO_CAST_LIFT 28160
#define DJARRO_NO_TARGET_AHEAD 20480

static constexpr SmnAnimSet kDjarroSets[] = {{0x09F594D0, 0x09F594F0, 0x088DC1A0}};
// Entry 0 loops while the spirit floats, and entry 1 plays once for each cast.
static constexpr SmnAnimEntry kDjarroEntries[] = {{0, 0}, {0, 1}};
static constexpr SmnArt kDjarroArt = {0x0954B184, kDjarroSets, kDjarroEntries, 2};

static BtlObj* SmnDjarroNextTarget(SmnDjarroWork* w) { return SmnNextTarget(w->mainSide, &w->targetIndex); }

// Gives null once the chosen enemy has left, so the callers never read a stale pointer.
static BtlObj* Target(const SmnDjarroWork* w) {
    return SmnTargetAlive(w->mainSide, w->target) ? w->target.get() : nullptr;
}

// A gentle bob around `lift` above the ground.
static void Float(SmnDjarroWork* w, s32 lift) {
    BtlObj* b = &w->body;
    // Smaller z is higher. The timer moves two table steps a frame, so a full wave would take 128
    // frames, but it starts over with each state.
    const s32 goal = b->groundZ - lift - gSineTable[(w->stateTimer & 0x7F) * 2] * 8;
    // Closes an eighth of the gap each frame: a gap of 800 moves it by 100.
    b->z += (goal - b->z) >> 3;
}

// Limits a wanted move to the current speed and raises that speed on each limited frame. From
// rest, a steady wish of 500 gives moves of 0, 76, 152 and so on. Once the wish fits, it is taken
// whole and the speed drops to its size, so the next chase builds up from there.
static s32 Step(s32 want, s32* speed) {
    const s32 size = want < 0 ? -want : want;
    if (size > *speed) {
        const s32 step = want < 0 ? -*speed : *speed;
        *speed += DJARRO_SPEED_GAIN;
        return step;
    }
    *speed = size;
    return want;
}

// Stays beside the target on the arena-centre side of it.
static void SmnDjarroFollowTarget(SmnDjarroWork* w) {
    BtlObj* b = &w->body;
    const BtlObj* t = Target(w);
    if (!t) return;
    SmnFace(b, t->x < b->x);
    // 0x10000 is x = 256 pixels. A target at 200 puts the goal at 255, and one at 300 puts it at
    // 245.
    const s32 goalX = t->x + (t->x <= 0x10000 ? DJARRO_SIDE_OFFSET : -DJARRO_SIDE_OFFSET);
    b->x += Step((goalX - b->x) >> 3, &w->speedX);
    b->y += Step((t->y - b->y) >> 3, &w->speedY);
}

// The spell's aim: the target's point, else a point ahead.
static void Aim(const SmnDjarroWork* w, s32* x, s32* y) {
    const BtlObj* b = &w->body;
    if (const BtlObj* t = Target(w)) {
        *x = t->x;
        *y = t->y;
    } else {
        *x = b->x + SmnToward(b, DJARRO_NO_TARGET_AHEAD);
        *y = b->y;
    }
}

static void Idle(SmnDjarroWork* w) {
    if (w->stateTimer == 0) {
        // Enemies may move through the idle and follow states. They are held only from the end of
        // Follow until the cast is over.
        gBtlWork->flags |= BTL_FLAG_ENEMY_MOVE_ENABLED;
        SmnPlay(&kDjarroArt, &w->anim, w->tiles, 0, ANIM_FLAG_LOOP);
    }
    Float(w, 3072);
    // The timer starts at 0, so the choice is made on the twelfth frame.
    if (w->stateTimer < DJARRO_IDLE_FRAMES) return;
    w->target = SmnDjarroNextTarget(w);
    // Having no hittable enemy ends the summon even with spells left.
    if (!w->target || w->attacksLeft <= 0) {
        SmnSetState(w, SMN_DJARRO_STATE_VANISH);
        return;
    }
    w->attacksLeft--;
    SmnSetState(w, SMN_DJARRO_STATE_FOLLOW);
}

static void Follow(SmnDjarroWork* w) {
    SmnDjarroFollowTarget(w);
    Float(w, 512);
    if (w->stateTimer < DJARRO_FOLLOW_FRAMES - 1) return;
    // Cleared before the cast begins, since a value left from the previous spell would make Cast
    // skip the launch.
    w->fired = 0;
    gBtlWork->flags &= ~BTL_FLAG_ENEMY_MOVE_ENABLED;
    static constexpr u32 kSpells[] = {SMN_DJARRO_STATE_CAST_THUNDER, SMN_DJARRO_STATE_CAST_GRAVITY,
                                      SMN_DJARRO_STATE_CAST_STOP};
    // The level sets how many spells are cast, not which ones.
    SmnSetState(w, kSpells[GetRandom() % 3]);
}

// Runs in two phases split by fired: first it waits for the right moment of the animation and
// launches once, then it waits for the background effect to end before going back to idle.
static void Cast(SmnDjarroWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        static constexpr u16 kSongs[] = {195, 196, 197};
        m4aSongNumStart(kSongs[w->state - SMN_DJARRO_STATE_CAST_THUNDER]);
        SmnPlay(&kDjarroArt, &w->anim, w->tiles, 1, 0);
    }
    if (w->fired) {
        if (w->stateTimer > 0 && !BgFxIsActive()) {
            // Undoes the fade-out started with gravity. The other two spells do not fade the
            // screen.
            if (w->state == SMN_DJARRO_STATE_CAST_GRAVITY) FadeStartIn(6, 8);
            SmnSetState(w, SMN_DJARRO_STATE_IDLE);
        }
        return;
    }
    const s32 fromX = b->x + SmnToward(b, DJARRO_CAST_AHEAD), fromZ = b->z - DJARRO_CAST_LIFT;
    s32 x, y;
    switch (w->state) {
        case SMN_DJARRO_STATE_CAST_THUNDER:
            // Thunder keeps following the target until the launch frame, while gravity holds its
            // place. Stop follows until the animation has finished.
            if (w->anim.frame < DJARRO_CAST_FRAME) {
                SmnDjarroFollowTarget(w);
                return;
            }
            // Aimed at the moment of launch, so a target lost during the windup turns into the
            // point ahead.
            Aim(w, &x, &y);
            BgFxStartThunder(1, fromX, b->y, fromZ, x, y, 0, 146);
            break;
        case SMN_DJARRO_STATE_CAST_GRAVITY:
            if (w->anim.frame < DJARRO_CAST_FRAME) return;
            Aim(w, &x, &y);
            BgFxStartGravity(1, fromX, b->y, fromZ, x, y, 0, SmnFacingLeft(b), 148);
            FadeStartOut(6, 8);
            break;
        default:
            if (!AnimIsFinished(&w->anim)) {
                SmnDjarroFollowTarget(w);
                return;
            }
            if (const BtlObj* t = Target(w))
                BgFxStartStop(1, t->x, t->y, t->z - t->centerHeight * SMN_PX, 147);
            else
                BgFxStartStop(1, b->x + SmnToward(b, DJARRO_NO_TARGET_AHEAD), b->y, -4096, 147);
            break;
    }
    // Reached only after a launch: the waiting branches return earlier and try again next frame.
    w->fired = 1;
}

static void task_smn_djarro_0(void* work, const void* arg) {
    SmnDjarroWork* w = static_cast<SmnDjarroWork*>(work);
    // The pool of one holds the shadow task.
    BtlObj* summoner = SmnCreate(w, arg, &kDjarroArt, {false, 1, true, BTLOBJ_FLAG_LARGE_SHADOW});
    if (!summoner) return;
    BtlObj* b = &w->body;
    // Replaces the position set by SmnCreate with one 55 pixels behind the summoner. groundZ must
    // be set too, because Float measures its height from it.
    b->x = summoner->originX + (SmnFacingLeft(summoner) ? DJARRO_SIDE_OFFSET : -DJARRO_SIDE_OFFSET);
    b->z = summoner->originZ - DJARRO_START_LIFT;
    b->groundZ = summoner->originZ;
    w->scale = SMN_START_SCALE;
    static constexpr s16 kSpells[] = {1, 2, 3, 3};
    // The mask keeps the index inside the table. Triple and sleight both give three spells.
    w->attacksLeft = kSpells[w->variant & 3];
}

static u8 task_smn_djarro_1(void* work, Task*) {
    SmnDjarroWork* w = static_cast<SmnDjarroWork*>(work);
    if (SmnDismissed(w)) return 0;
    BtlObj* b = &w->body;
    BtlMapFollowPosition(b->x, b->y, b->z);
    if (gBtlWork->boundsCallback) {
        ApplyBattleBounds(&b->x, &b->y, &b->z, &b->groundZ);
        // The bounds may change the ground height, so the body is lifted back to it if it ended up
        // below.
        if (b->z > b->groundZ) b->z = b->groundZ;
    }
    switch (w->state) {
        case SMN_DJARRO_STATE_APPEAR:
            if (SmnAppear(w, &w->scale, SMN_APPEAR_STEPS)) SmnSetState(w, SMN_DJARRO_STATE_IDLE);
            break;
        case SMN_DJARRO_STATE_IDLE: Idle(w); break;
        case SMN_DJARRO_STATE_FOLLOW: Follow(w); break;
        case SMN_DJARRO_STATE_CAST_THUNDER:
        case SMN_DJARRO_STATE_CAST_GRAVITY:
        case SMN_DJARRO_STATE_CAST_STOP: Cast(w); break;
        case SMN_DJARRO_STATE_VANISH:
            if (SmnVanish(w, &w->scale, SMN_APPEAR_STEPS)) return 0;
            break;
    }
    // Clamped before SmnEndFrame updates the pool, so the shadow works from the final position.
    ClampBattlePosition(&b->x, &b->y, 0, -10);
    SmnEndFrame(w);
    return 1;
}

static void task_smn_djarro_2(void* work) {
    SmnDjarroWork* w = static_cast<SmnDjarroWork*>(work);
    SmnDraw(w, w->scale);
}

// The enemies move again whatever state it ended in.
static void task_smn_djarro_3(void* work) {
    // A dismissal in mid-cast never gets back to Idle, which would otherwise set this flag.
    if (gBtlWork) gBtlWork->flags |= BTL_FLAG_ENEMY_MOVE_ENABLED;
    SmnDestroy(static_cast<SmnDjarroWork*>(work));
}

extern const TaskDesc gTaskDescSmnDjarro = {"task_smn_djarro", task_smn_djarro_0, task_smn_djarro_1,
                                            task_smn_djarro_2, task_smn_djarro_3, sizeof(SmnDjarroWork)};
