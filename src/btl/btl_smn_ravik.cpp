// The swordsman summon: slashes where it stands, dives from above three
// times, or thins into a line and reappears behind an enemy, by level.
#include "btl/btl_attack.h"
#include "btl/btl_smn_common.h"
#include "fade.h"
#include "random.h"

// Picks one of four attack routes by level once the swordsman has grown in, and all of them end in
// the same vanish. Ground slashes run on animation frames, the dive route alternates between
// climbing and diving until its count is used up, and the teleport route ends by joining the
// triple slash. Width and height scale separately, which lets the teleport squeeze the body to a
// line. Later hits call MakeOpponentsHittable first, since one summon strikes the same enemies
// repeatedly.
#define RAVIK_APPEAR_STEPS 12
#define RAVIK_TELEPORT_STEPS 8
#define RAVIK_SLASH_ATTACK 151
#define RAVIK_SLASH_REACH 10240
#define RAVIK_DIVE_ATTACK 152
#define RAVIK_DIVE_REACH 6144
#define RAVIK_RISE_Z (-51200)
#define RAVIK_RISE_EDGE 12800
#define RAVIK_DIVES 3
#define RAVIK_DIVE_LOWERED_CAMERA 8192
#define RAVIK_BEHIND 8192

static constexpr SmnAnimSet kRavikSets[] = {
    {0x09F59304, 0x09F5932C, 0x088B4668}, {0x09F59338, 0x09F59364, 0x088BAB3C}, {0x09F5936C, 0x09F59378, 0x088C13A2},
    {0x09F5937C, 0x09F59398, 0x088C2DB8}, {0x09F5939C, 0x09F593BC, 0x088C6AC8}, {0x09F593C0, 0x09F593E4, 0x088CB060},
};
static constexpr SmnAnimEntry kRavikEntries[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}, {1, 1}};
// The 8 is the number of entries and has to follow the table.
static constexpr SmnArt kRavikArt = {0x08F6A17C, kRavikSets, kRavikEntries, 8};

// Opener and finisher entries of the two slash attacks.
enum RavikEntry : u16 {
    RAVIK_ENTRY_TRIPLE_OPENER = 0,
    RAVIK_ENTRY_TRIPLE_FINISHER = 1,
    RAVIK_ENTRY_RISE = 2,
    RAVIK_ENTRY_DIVE = 3,  // 3, 4, 5 for the three dives
    RAVIK_ENTRY_DOUBLE_OPENER = 6,
    RAVIK_ENTRY_DOUBLE_FINISHER = 7,
};

static BtlObj* SmnRavikNextTarget(SmnRavikWork* w) { return SmnNextTarget(w->mainSide, &w->targetIndex); }

static void ZoomIn(const SmnRavikWork* w, s32 scale) {
    // Looks 32 px ahead of the body and 24 px above it; z is added to y as on screen.
    SetBattleZoom(6, scale, w->body.x + SmnToward(&w->body, 8192), w->body.y + w->body.z - 6144);
}
static void ZoomBack() { SetBattleZoom(6, 256, gBtlWork->x2, gBtlWork->y2); }

static s32 SlashBox(const SmnRavikWork* w) {
    return ApplyAttackBox(RAVIK_SLASH_ATTACK, w->body.x + SmnToward(&w->body, RAVIK_SLASH_REACH), w->body.y, w->body.z,
                          24, 24, 48);
}

// One of the three slash hits: the box, and on a hit the sound, a flash and a zoom.
static void SlashHit(SmnRavikWork* w, u16 song, u16 flash, s32 zoom) {
    // A miss skips the sound, flash and zoom, but the caller's later ZoomBack runs either way.
    if (!SlashBox(w)) return;
    m4aSongNumStart(song);
    FadeStartIn(2, flash);
    ZoomIn(w, zoom);
}

// Double and triple slash: opener then finisher; events on each new animation frame.
static void Slash(SmnRavikWork* w, bool triple) {
    const u16 opener = triple ? RAVIK_ENTRY_TRIPLE_OPENER : RAVIK_ENTRY_DOUBLE_OPENER;
    const u16 finisher = triple ? RAVIK_ENTRY_TRIPLE_FINISHER : RAVIK_ENTRY_DOUBLE_FINISHER;
    AnimState* a = &w->anim;
    if (w->stateTimer == 0) {
        w->attackPhase = SMN_RAVIK_ATTACK_PHASE_OPENER;
        SmnPlay(&kRavikArt, a, w->tiles, opener, 0);
    }
    if (w->attackPhase == SMN_RAVIK_ATTACK_PHASE_OPENER) {
        // When the opener ends there is no return: control drops through with the finisher just
        // started, so its frame 0 hit is tested in the same call.
        if (AnimIsFinished(a)) {
            w->attackPhase = SMN_RAVIK_ATTACK_PHASE_FINISHER;
            SmnPlay(&kRavikArt, a, w->tiles, finisher, 0);
        } else {
            if (SmnNewFrame(a, 2)) m4aSongNumStart(175);
            if (SmnNewFrame(a, 6)) SlashHit(w, 523, 20, 307);
            if (SmnNewFrame(a, 7)) ZoomBack();
            if (SmnNewFrame(a, 9)) m4aSongNumStart(176);
            return;
        }
    }
    if (AnimIsFinished(a)) {
        SmnSetState(w, SMN_RAVIK_STATE_VANISH);
        return;
    }
    if (SmnNewFrame(a, 0)) {
        MakeOpponentsHittable();
        SlashHit(w, 524, 20, 307);
    }
    if (SmnNewFrame(a, 1)) ZoomBack();
    // The double slash has no events past frame 1; the third hit belongs to the triple's finisher.
    if (!triple) return;
    if (SmnNewFrame(a, 4)) m4aSongNumStart(177);
    if (SmnNewFrame(a, 5)) {
        MakeOpponentsHittable();
        SlashHit(w, 525, 50, 512);
    }
    if (SmnNewFrame(a, 6)) ZoomBack();
}

static void Rise(SmnRavikWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        SmnPlay(&kRavikArt, &w->anim, w->tiles, RAVIK_ENTRY_RISE, ANIM_FLAG_LOOP);
        w->speed = 0;
    }
    // Drifts toward a point 50 px inside the arena edge that it faces. The bounds are whole
    // pixels, hence the shift.
    const s32 edge = SmnFacingLeft(b) ? (s32(gBtlWork->xMin) << 8) + RAVIK_RISE_EDGE
                                      : (s32(gBtlWork->xMax) << 8) - RAVIK_RISE_EDGE;
    b->x += (edge - b->x) >> 4;
    w->speed += 128;
    const s32 dz = RAVIK_RISE_Z - b->z;
    // Steps by at most the growing speed and takes the exact remainder when that is smaller, so it
    // can't overshoot.
    b->z += dz > w->speed ? w->speed : dz < -w->speed ? -w->speed : dz;
    const s32 off = b->z - RAVIK_RISE_Z;
    // Within 16 px is close enough. Climbing from 0 by 128, 256, 384 and so on, it has covered
    // 48384 of 51200 on the 27th frame and the dive begins.
    if (off >= -4095 && off <= 4095) SmnSetState(w, SMN_RAVIK_STATE_DIVE);
}

static void Dive(SmnRavikWork* w) {
    BtlObj* b = &w->body;
    // Held to 0 to 2, because it offsets the song numbers and the animation entry.
    const u16 dive = w->attackCount < RAVIK_DIVES ? w->attackCount : RAVIK_DIVES - 1;
    if (w->stateTimer == 0) {
        BtlObj* t = SmnRavikNextTarget(w);
        // With nobody left to dive at, the remaining dives are dropped.
        if (!t) {
            SmnSetState(w, SMN_RAVIK_STATE_VANISH);
            return;
        }
        w->target = t;
        // The spot is fixed here, 16 px above the target, so an enemy that moves afterwards can
        // escape the dive.
        w->targetX = t->x;
        w->targetY = t->y;
        w->targetZ = t->z - 4096;
        MakeOpponentsHittable();
        m4aSongNumStart(u16(175 + dive));
        SmnPlay(&kRavikArt, &w->anim, w->tiles, u16(RAVIK_ENTRY_DIVE + dive), 0);
        SmnFace(b, t->x < b->x);
    }
    b->x += (w->targetX - b->x) >> 3;
    b->y += (w->targetY - b->y) >> 3;
    b->z += (w->targetZ - b->z) >> 3;
    // The first dive's blow falls one animation frame later than those of the other two.
    const u16 hitFrame = dive == 0 ? 4 : 3;
    if (SmnNewFrame(&w->anim, hitFrame)) {
        if (dive > 0) MakeOpponentsHittable();
        if (ApplyAttackBox(RAVIK_DIVE_ATTACK, b->x + SmnToward(b, RAVIK_DIVE_REACH), b->y, b->z, 40, 24, 48)) {
            m4aSongNumStart(u16(523 + dive));
            FadeStartIn(2, 20);
        }
    }
    // Waits at least 25 frames even if the animation is shorter. By then the eighth-of-the-gap
    // steps have left about 4% of the distance.
    if (w->stateTimer >= 24 && AnimIsFinished(&w->anim)) {
        w->attackCount++;
        SmnSetState(w, w->attackCount < RAVIK_DIVES ? SMN_RAVIK_STATE_RISE : SMN_RAVIK_STATE_VANISH);
    }
}

static bool ScaleSteps(SmnRavikWork* w, s32 targetX, s32 targetY) {
    ApproachValue(&w->scaleX, targetX, w->steps);
    ApproachValue(&w->scaleY, targetY, w->steps);
    // The count drops after both scales have used it, so 8 steps give true on the eighth call.
    if (w->steps > 0) w->steps--;
    return w->steps == 0;
}

// One of the first ten hittable enemies near its height, or the other fighter.
static BtlObj* SmnRavikPickTeleportTarget(const SmnRavikWork* w) {
    if (gBtlWork->flags & BTL_FLAG_VS_BATTLE) {
        // In a versus battle the only candidate is the other side's fighter, and only while it has
        // hp.
        BtlObj* other = SmnSummoner(!w->mainSide);
        return other && other->hp > 0 ? other : nullptr;
    }
    BtlObj* found[10];
    s32 count = 0;
    // The count test in the loop also keeps found from running past its ten slots.
    for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e && count < 10;
         e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
        if (e->flags & BTLOBJ_FLAG_UNHITTABLE) continue;
        const s32 dz = e->z - w->body.z;
        if (dz >= -0x3000 && dz <= 0x3000) found[count++] = e;
    }
    // The count check avoids a modulo by zero when nobody qualifies.
    return count ? found[GetRandom() % count] : nullptr;
}

static void TeleportIn(SmnRavikWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        // With no target it stays where it is and still goes on to slash.
        if (BtlObj* t = SmnRavikPickTeleportTarget(w)) {
            const bool left = SmnFacingLeft(t);
            // A target facing left has its back to the right, so it lands 32 px to the right and
            // faces left as well, toward that back. The slash box, centred 40 px ahead, then falls
            // on the target.
            b->x = left ? t->x + RAVIK_BEHIND : t->x - RAVIK_BEHIND;
            SmnFace(b, left);
            b->y = t->y;
            b->z = t->groundZ;
        }
        w->steps = RAVIK_TELEPORT_STEPS;
    }
    if (ScaleSteps(w, 256, 256)) SmnSetState(w, SMN_RAVIK_STATE_TRIPLE_SLASH);
}

static void task_smn_ravik_0(void* work, const void* arg) {
    SmnRavikWork* w = static_cast<SmnRavikWork*>(work);
    if (!SmnCreate(w, arg, &kRavikArt, {true, 2, true, 0})) return;
    w->scaleX = w->scaleY = SMN_START_SCALE;
}

static u8 task_smn_ravik_1(void* work, Task*) {
    SmnRavikWork* w = static_cast<SmnRavikWork*>(work);
    if (SmnDismissed(w)) return 0;
    BtlObj* b = &w->body;
    // During a dive the camera aims 32 px lower than the body.
    BtlMapFollowPosition(b->x, b->y, b->z + (w->state == SMN_RAVIK_STATE_DIVE ? RAVIK_DIVE_LOWERED_CAMERA : 0));
    switch (w->state) {
        case SMN_RAVIK_STATE_APPEAR: {
            if (!SmnAppear(w, &w->scaleX, RAVIK_APPEAR_STEPS, &w->scaleY)) break;
            // Indexed by level, so the order matters; the mask keeps the index within the four
            // entries.
            static constexpr u32 kFirst[] = {SMN_RAVIK_STATE_DOUBLE_SLASH, SMN_RAVIK_STATE_TRIPLE_SLASH,
                                             SMN_RAVIK_STATE_RISE, SMN_RAVIK_STATE_TELEPORT_OUT};
            SmnSetState(w, kFirst[w->variant & 3]);
            break;
        }
        case SMN_RAVIK_STATE_DOUBLE_SLASH: Slash(w, false); break;
        case SMN_RAVIK_STATE_TRIPLE_SLASH: Slash(w, true); break;
        case SMN_RAVIK_STATE_RISE: Rise(w); break;
        case SMN_RAVIK_STATE_DIVE: Dive(w); break;
        case SMN_RAVIK_STATE_TELEPORT_OUT:
            if (w->stateTimer == 0) w->steps = RAVIK_TELEPORT_STEPS;
            // Narrows x to the starting scale while stretching y to 512, twice the normal height.
            if (ScaleSteps(w, SMN_START_SCALE, 512)) {
                m4aSongNumStart(668);
                SmnSetState(w, SMN_RAVIK_STATE_TELEPORT_IN);
            }
            break;
        case SMN_RAVIK_STATE_TELEPORT_IN: TeleportIn(w); break;
        case SMN_RAVIK_STATE_VANISH:
            if (SmnVanish(w, &w->scaleX, SMN_APPEAR_STEPS, &w->scaleY)) return 0;
            break;
    }
    // Reset each frame so that a floor set by the bounds callback doesn't carry over to the next.
    b->groundZ = 0;
    ApplyBattleBounds(&b->x, &b->y, &b->z, &b->groundZ);
    if (b->z > b->groundZ) b->z = b->groundZ;
    SmnEndFrame(w);
    return 1;
}

static void task_smn_ravik_2(void* work) {
    SmnRavikWork* w = static_cast<SmnRavikWork*>(work);
    if (w->state == SMN_STATE_DEAD) return;
    // Drawn directly because the other summons' draw call takes a single scale. The task pool
    // follows separately.
    SmnDrawBody(&w->anim, w->tiles, w->palette, &w->body, w->scaleX, w->scaleY, SMN_PRIORITY_BASE, true);
    TaskPoolDraw(&w->tasks);
}

static void task_smn_ravik_3(void* work) { SmnDestroy(static_cast<SmnRavikWork*>(work)); }

extern const TaskDesc gTaskDescSmnRavik = {"task_smn_ravik", task_smn_ravik_0, task_smn_ravik_1,
                                           task_smn_ravik_2, task_smn_ravik_3, sizeof(SmnRavikWork)};
