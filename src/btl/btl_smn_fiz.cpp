// The fairy summon: circles its summoner leaving sparkles and heals it over
// three to seven seconds by level.
#include "btl/btl_smn_common.h"
#include "random.h"

// Runs two independent things each frame: a flight pattern that switches at random between
// hovering, circling and looping, and a heal that counts down from creation. The flight never
// decides when the summon ends; the heal's last frame does, by forcing the vanish state from
// whichever state is active. The heal keeps its total in 8.8 fixed point in the work and writes
// the whole part to the summoner. The summoner must stay the side's current one, or the task ends.
#define FIZ_START_LIFT 0x3000
#define FIZ_VANISH_STEPS 20
#define FIZ_SONG_LOOP 591
#define FIZ_HOVER_FRAMES 30
#define FIZ_ORBIT_CHOICE 60
#define FIZ_LOOP_SPEED 640
#define FIZ_LOOP_TURN 7
#define FIZ_HEAL_BOOST_EFFECT 39

static constexpr SmnAnimSet kFizSets[] = {{0x09F7A80C, 0x09F7A840, 0x093A253E}};
static constexpr SmnAnimEntry kFizEntries[] = {{0, 1}, {0, 2}, {0, 3}};
static constexpr SmnArt kFizArt = {0x0954AF84, kFizSets, kFizEntries, 3};

// Heal rate (8.8 of max hp) and length by level.
struct FizHeal {
    s32 rate;
    s16 frames;
};
// 76/256 is about 30% of max hp, 153/256 about 60% and 256/256 all of it. The last row repeats the
// third so that a level masked with 3 always finds an entry.
static constexpr FizHeal kFizHeal[] = {{76, 180}, {153, 300}, {256, 420}, {256, 420}};

static void SmnFizSpawnSparkle(SmnFizWork* w) { TaskCreate(&w->tasks, &gTaskDescSmnFizeff, &w->body); }

static s32 Clamp(s32 v, s32 limit) { return v > limit ? limit : v < -limit ? -limit : v; }

static void Hover(SmnFizWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        SmnPlay(&kFizArt, &w->anim, w->tiles, 0, ANIM_FLAG_LOOP);
        w->hoverZ = b->z;
    }
    // Moves a quarter of the way to a point swinging around the starting height. In 30 frames the
    // phase only reaches 29 of 256, so that point sinks to about 8 px below it.
    b->z += (w->hoverZ + gSineTable[w->stateTimer & 0xFF] * 12 - b->z) >> 2;
    SmnFace(b, w->actor->x < b->x);
    if (w->stateTimer >= FIZ_HOVER_FRAMES - 1) SmnSetState(w, SMN_FIZ_STATE_ORBIT);
}

static void Orbit(SmnFizWork* w) {
    BtlObj* b = &w->body;
    const BtlObj* s = w->actor;
    const s32 t = w->stateTimer;
    if (t == 0) SmnPlay(&kFizArt, &w->anim, w->tiles, 1, ANIM_FLAG_LOOP);
    // One circle takes 64 frames, 32 px wide and 16 deep to each side. The height swings 16 px
    // over 128 frames around a point 30 px above the summoner.
    const s32 aimX = s->x + gSineTable[(t & 0x3F) * 4] * 32;
    const s32 aimY = s->y - gSineTable[(t & 0x3F) * 4 + 64] * 16;
    const s32 aimZ = s->z + gSineTable[(t & 0x7F) * 2] * 16 - 7680;
    // The limits of 4 px per frame in x and 2 in y keep the fairy from darting when the summoner
    // moves far or a loop left it off the circle.
    b->x += Clamp((aimX - b->x) >> 3, 1024);
    b->y += Clamp((aimY - b->y) >> 3, 512);
    b->z += (aimZ - b->z) >> 3;
    SmnFace(b, aimX < b->x);
    // Frame 0 passes too, so an orbit entered from the hover may change state at once; after that
    // the choice comes every 60 frames.
    if (t % FIZ_ORBIT_CHOICE != 0) return;
    switch (GetRandom() % 3) {
        case 1: SmnSetState(w, SMN_FIZ_STATE_HOVER); break;
        case 0:
            w->speed = FIZ_LOOP_SPEED;
            SmnSetState(w, SMN_FIZ_STATE_LOOP_THE_LOOP);
            break;
        default: break;
    }
}

static void LoopTheLoop(SmnFizWork* w) {
    BtlObj* b = &w->body;
    const bool left = SmnFacingLeft(b);
    if (w->stateTimer == 0) {
        SmnPlay(&kFizArt, &w->anim, w->tiles, 2, 0);
        w->flyAngle = left ? 192 : 64;
    }
    // Both turns bend upward: left goes 192 to 199, right 64 to 57, and both give a positive
    // cosine that lowers z. A full circle takes about 37 frames.
    w->flyAngle = u16(w->flyAngle + (left ? FIZ_LOOP_TURN : -FIZ_LOOP_TURN));
    const u8 a = u8(w->flyAngle);
    b->x += (gSineTable[a] * w->speed) >> 8;
    b->z -= (gSineTable[a + 64] * w->speed) >> 8;
    if (!AnimIsFinished(&w->anim)) return;
    // The orbit is resumed past its frame 0, which would have started this animation, so it is
    // started here. That also skips the frame 0 choice and gives a stretch of plain circling.
    SmnPlay(&kFizArt, &w->anim, w->tiles, 1, ANIM_FLAG_LOOP);
    w->state = SMN_FIZ_STATE_ORBIT;
    w->stateTimer = 0;  // the orbit goes on at its timer 1
}

static void task_smn_fiz_0(void* work, const void* arg) {
    SmnFizWork* w = static_cast<SmnFizWork*>(work);
    BtlObj* summoner = SmnCreate(w, arg, &kFizArt, {true, 15, true, BTLOBJ_FLAG_SMALL_SHADOW});
    if (!summoner) return;
    w->actor = summoner;
    w->body.z -= FIZ_START_LIFT;
    w->body.groundZ = 0;
    w->scale = SMN_START_SCALE;
    m4aSongNumStart(SMN_SONG_CALL);
    const FizHeal& h = kFizHeal[w->variant & 3];
    s32 rate = h.rate;
    const BtlWork* side = SmnSide(w->mainSide);
    // 332/256 is about 1.3: a rate of 76 becomes 98.
    if (side->ucEffect == FIZ_HEAL_BOOST_EFFECT) rate = rate * 332 >> 8;
    w->healHp = summoner->hp * 256;
    // With 50 of 100 hp and rate 76: 12800 + 7600 = 20400, which ends as 79 hp. The cap is 25600,
    // full health.
    const s32 target = w->healHp + rate * summoner->maxHp, full = summoner->maxHp * 256;
    w->healTarget = target < full ? target : full;
    w->healFrames = h.frames;
}

static u8 task_smn_fiz_1(void* work, Task*) {
    SmnFizWork* w = static_cast<SmnFizWork*>(work);
    // Must stay ahead of the states and the heal, which use the actor without checking it.
    if (SmnDismissed(w) || w->actor.get() != SmnSummoner(w->mainSide)) return 0;
    BtlObj* b = &w->body;
    // Depends on the enum's order: a state numbered below HOVER leaves no sparkles. The rhythm
    // uses frameCount, which state changes don't restart.
    if (w->state >= SMN_FIZ_STATE_HOVER && w->frameCount % 3 == 0) SmnFizSpawnSparkle(w);
    switch (w->state) {
        case SMN_FIZ_STATE_APPEAR:
            if (SmnAppear(w, &w->scale, SMN_APPEAR_STEPS)) {
                m4aSongNumStart(FIZ_SONG_LOOP);
                SmnSetState(w, SMN_FIZ_STATE_HOVER);
            }
            break;
        case SMN_FIZ_STATE_HOVER: Hover(w); break;
        case SMN_FIZ_STATE_ORBIT: Orbit(w); break;
        case SMN_FIZ_STATE_LOOP_THE_LOOP: LoopTheLoop(w); break;
        case SMN_FIZ_STATE_VANISH:
            if (SmnVanish(w, &w->scale, FIZ_VANISH_STEPS)) return 0;
            break;
    }
    if (w->healFrames > 0) {
        ApproachValue(&w->healHp, w->healTarget, w->healFrames);
        // Set from the running total rather than added to, so the fraction dropped by the shift is
        // not lost between frames.
        w->actor->hp = s16(w->healHp >> 8);
        if (--w->healFrames == 0 && w->state != SMN_FIZ_STATE_VANISH) {
            m4aSongNumStop(FIZ_SONG_LOOP);
            SmnSetState(w, SMN_FIZ_STATE_VANISH);
        }
    }
    ClampBattlePosition(&b->x, &b->y, -16, 0);
    w->frameCount++;
    SmnEndFrame(w);
    return 1;
}

static void task_smn_fiz_2(void* work) {
    SmnFizWork* w = static_cast<SmnFizWork*>(work);
    SmnDraw(w, w->scale);
}

// A dismissal returns before the heal's end can stop the looping song, so the song number is
// passed on here too.
static void task_smn_fiz_3(void* work) { SmnDestroy(static_cast<SmnFizWork*>(work), FIZ_SONG_LOOP); }

extern const TaskDesc gTaskDescSmnFiz = {"task_smn_fiz", task_smn_fiz_0, task_smn_fiz_1,
                                         task_smn_fiz_2, task_smn_fiz_3, sizeof(SmnFizWork)};
