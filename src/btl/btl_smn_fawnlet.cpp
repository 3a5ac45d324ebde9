// The fawn summon: hops five times dropping healing orbs, or at sleight level
// stomps from enemy to enemy.
#include "btl/btl_attack.h"
#include "btl/btl_prize.h"
#include "btl/btl_smn_common.h"
#include "random.h"

// Places the fawn at a random arena spot, grows it in, then runs one state per frame until it
// vanishes. The summon's level picks the branch once, when the appear state ends. Both branches
// share the gravity step, where z grows downward and a negative speed means rising. The steps
// field is a countdown of travel frames while hopping but a count of bounces while stomping, so
// each state sets it on its first frame.
#define FAWN_HOPS 5
#define FAWN_HOP_STEPS 30
#define FAWN_HOP_LIFT_FRAME 5
#define FAWN_GRAVITY 51
#define FAWN_STOMPS 7
#define FAWN_SONG_HOP 566

static constexpr SmnAnimSet kFawnSets[] = {{0x09F593E8, 0x09F59408, 0x088D0402}};
static constexpr SmnAnimEntry kFawnEntries[] = {{0, 0}};
static constexpr SmnArt kFawnArt = {0x0954AEE4, kFawnSets, kFawnEntries, 1};

// The prize pickup's creation argument.
struct FawnPrizeArg {
    // The prize task receives this through an untyped pointer, so the compiler can't catch a
    // mismatch if the field order or sizes change.
    s32 x, y, z;
    u16 kind;
    u16 noTimeout;
    u8 reserved[10];
};
#define FAWN_PRIZE_HP_3 1
#define FAWN_PRIZE_HP_10 2

static BtlObj* SmnFawnletNextTarget(SmnFawnletWork* w) { return SmnNextTarget(w->mainSide, &w->targetIndex); }

static void SmnFawnletPickHopTarget(SmnFawnletWork* w) {
    // Aims up to 80 px away in x and 40 in y, an ellipse flattened for the tilted ground. The + 64
    // turns sine into cosine, so the table is read up to index 319.
    w->targetX = w->body.x + gSineTable[w->angle] * 80;
    w->targetY = w->body.y - gSineTable[w->angle + 64] * 40;
    // Turns 32 to 64 of 256, an eighth to a quarter turn, for the next hop; the current target has
    // already used the old angle.
    w->angle = u8(w->angle + GetRandom() % 33 + 32);
    SmnFace(&w->body, w->targetX <= w->body.x);
}

// True on the frame the fawn lands.
static bool SmnFawnletApplyGravity(SmnFawnletWork* w) {
    BtlObj* b = &w->body;
    b->z += w->vz;
    w->vz += FAWN_GRAVITY;
    // The floor is reset every frame before the bounds callback gets the chance to change it.
    b->groundZ = 0;
    ApplyBattleBounds(&b->x, &b->y, &b->z, &b->groundZ);
    if (b->z < b->groundZ) return false;
    // Tells a landing from standing still. At rest the speed is 0, gravity makes it exactly 51 and
    // this is false; only a body that was already falling has more than 51.
    const bool landed = w->vz > FAWN_GRAVITY;
    b->z = b->groundZ;
    w->vz = 0;
    return landed;
}

static void DropOrb(const SmnFawnletWork* w) {
    // Zeroing the whole argument also clears noTimeout and the reserved bytes.
    FawnPrizeArg arg = {};
    arg.x = w->body.x;
    arg.y = w->body.y;
    arg.z = w->body.z;
    arg.kind = w->variant == SUMMON_LEVEL_SINGLE ? FAWN_PRIZE_HP_3 : FAWN_PRIZE_HP_10;
    TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlPrize, &arg);
}

static void Hop(SmnFawnletWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        SmnPlay(&kFawnArt, &w->anim, w->tiles, 0, 0);
        SmnFawnletPickHopTarget(w);
        w->steps = FAWN_HOP_STEPS;
    }
    ApplyAttackBox(w->variant == SUMMON_LEVEL_TRIPLE ? 117 : 116, b->x, b->y, b->z, 8, 8, 8);
    // From a floor of 0, a speed of -768 with 51 added per frame peaks about 24 px up and lands on
    // the 32nd step, close to the 30 travel steps that start on this same frame.
    if (w->stateTimer == FAWN_HOP_LIFT_FRAME) {
        w->vz = -768;
        m4aSongNumStart(FAWN_SONG_HOP);
    }
    if (w->stateTimer >= FAWN_HOP_LIFT_FRAME && w->steps > 0) {
        ApproachValueHalfSteps(&b->x, w->targetX, w->steps);
        ApproachValueHalfSteps(&b->y, w->targetY, w->steps);
        w->steps--;
    }
    SmnFawnletApplyGravity(w);
    ClampBattlePosition(&b->x, &b->y, -16, 0);
    // The end of the animation, not the landing, ends the hop.
    if (!AnimIsFinished(&w->anim)) return;
    DropOrb(w);
    // Despite its name this counts finished hops: the fifth makes it 5 and leads to the vanish.
    w->hopTimer++;
    SmnSetState(w, w->hopTimer < FAWN_HOPS ? SMN_FAWNLET_STATE_HOP : SMN_FAWNLET_STATE_VANISH);
}

// Serves floor landings and hits alike, so a missed stomp also uses up one of the bounces and
// moves on to the next target.
static void Bounce(SmnFawnletWork* w, s32 vz) {
    w->vz = vz;
    m4aSongNumStart(FAWN_SONG_HOP);
    w->target = SmnFawnletNextTarget(w);
    w->steps++;
}

static void Stomp(SmnFawnletWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        SmnPlay(&kFawnArt, &w->anim, w->tiles, 0, 0);
        w->vz = -1152;
        m4aSongNumStart(FAWN_SONG_HOP);
        w->target = SmnFawnletNextTarget(w);
        w->steps = 0;
    }
    if (SmnFawnletApplyGravity(w)) Bounce(w, -1152);
    // The stomps stop on the first fall after the eighth: checked before the fall's hit.
    BtlObj* t = SmnTargetAlive(w->mainSide, w->target) ? w->target.get() : nullptr;
    if (!((w->vz <= 0 || w->steps <= FAWN_STOMPS) && t)) {
        SmnSetState(w, SMN_FAWNLET_STATE_VANISH);
        return;
    }
    SmnFace(b, t->x < b->x);
    // Closes a sixteenth of the gap each frame, so the fawn homes in on a moving target.
    b->x += (t->x - b->x) >> 4;
    b->y += (t->y - b->y) >> 4;
    ClampBattlePosition(&b->x, &b->y, 0, 0);
    // Hits are tried only while falling. The upward speed a hit gives closes this test until the
    // next fall, so one descent can't strike twice.
    if (w->vz > 0) {
        MakeOpponentsHittable();
        if (ApplyAttackBox(118, b->x, b->y, b->z - 1024, 8, 8, 2)) {
            BgFxStartFriendHit(b->x, b->y, b->z);
            AnimReset(&w->anim);
            Bounce(w, -1024);
            m4aSongNumStart(653);
        }
    }
}

// A random whole pixel from lo to hi.
static s32 RandomIn(s32 lo, s32 hi) {
    // The + 1 makes hi reachable: 10 to 12 gives a span of 3. A span of 0, when hi is lo - 1,
    // would divide by zero and yields lo instead.
    const u32 span = u32(hi - lo + 1);
    return lo + (span ? s32(GetRandom() % span) : 0);
}

static void task_smn_fawnlet_0(void* work, const void* arg) {
    SmnFawnletWork* w = static_cast<SmnFawnletWork*>(work);
    BtlObj* summoner = SmnCreate(w, arg, &kFawnArt, {true, 2, true, 0});
    if (!summoner) return;
    const BtlWork* bw = gBtlWork;
    BtlObj* b = &w->body;
    b->x = RandomIn(bw->xMin, bw->xMax) << 8;
    b->y = RandomIn(bw->yMin, bw->yMax) << 8;
    const bool summonerLeft = SmnFacingLeft(summoner);
    SmnFace(b, !summonerLeft);
    // 192 sends the first hop straight left and 64 straight right, the way the summoner faces.
    w->angle = summonerLeft ? 192 : 64;
    w->scale = SMN_START_SCALE;
    m4aSongNumStart(SMN_SONG_CALL);
}

static u8 task_smn_fawnlet_1(void* work, Task*) {
    SmnFawnletWork* w = static_cast<SmnFawnletWork*>(work);
    if (SmnDismissed(w)) return 0;
    BtlObj* b = &w->body;
    if (w->state == SMN_FAWNLET_STATE_APPEAR && w->mainSide) BtlMapFollowPosition(b->x, b->y, b->z);
    switch (w->state) {
        case SMN_FAWNLET_STATE_APPEAR:
            if (SmnAppear(w, &w->scale, SMN_APPEAR_STEPS))
                SmnSetState(w, w->variant == SUMMON_LEVEL_SLEIGHT ? SMN_FAWNLET_STATE_STOMP : SMN_FAWNLET_STATE_HOP);
            break;
        case SMN_FAWNLET_STATE_HOP: Hop(w); break;
        case SMN_FAWNLET_STATE_STOMP: Stomp(w); break;
        case SMN_FAWNLET_STATE_VANISH:
            if (SmnVanish(w, &w->scale, SMN_APPEAR_STEPS)) return 0;
            break;
    }
    if (b->z > b->groundZ) b->z = b->groundZ;
    SmnEndFrame(w);
    return 1;
}

static void task_smn_fawnlet_2(void* work) {
    SmnFawnletWork* w = static_cast<SmnFawnletWork*>(work);
    SmnDraw(w, w->scale);
}

static void task_smn_fawnlet_3(void* work) { SmnDestroy(static_cast<SmnFawnletWork*>(work)); }

// A namespace-scope const is internal to its file in C++, so extern is what lets other files link
// to it.
extern const TaskDesc gTaskDescSmnFawnlet = {"task_smn_fawnlet", task_smn_fawnlet_0, task_smn_fawnlet_1,
                                             task_smn_fawnlet_2, task_smn_fawnlet_3, sizeof(SmnFawnletWork)};
