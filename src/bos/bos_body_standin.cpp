// Stand-in bodies of the bosses whose own behaviour is not built.
// Monster bosses: the generic body on the enemies' common layer. It spawns at
// the arena's far side, closes in, asks for an enemy card in reach, swings
// once in its card action, reacts to hits like an enemy and, at 0 hit points,
// runs the boss defeat and drops its experience.
#include "bos/bos.h"
#include "bos/bos_body.h"
#include "bos_defs.h"

#include <cstdint>

#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_prize.h"
#include "btl/emy_kind.h"
#include "engine_math.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"

namespace {

constexpr s32 kPx = EMY_PX;
constexpr s16 kDefeatFrames = 60;  // the defeat holds at least this long before the prizes
constexpr s32 kSwing = 165;        // the humanoids' stand-in blow
constexpr u16 kHitSoundHum = 578;
constexpr s16 kSwingDelay = 16, kSwingFrames = 12, kSwingRecovery = 24, kSwingReach = 40;

void BodyTrace(const BosWork* w, const char* what) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss kind %d %s, hp %d", unsigned(gFrameCounter), int(w->e.actor.kind), what,
                int(w->e.actor.hp));
}

// Far side of the arena from the player's start, in the middle of its depth.
void BodySpawnPoint(EmyObj* obj) {
    const BtlWork* b = gBtlWork;
    s32 x = b->xMax - 80;
    if (x < b->xMin) x = b->xMax;
    s32 y = (b->yMin + b->yMax) / 2;
    *obj = EmyObj{x * kPx, y * kPx, 0, 0, 0};
}

void BodyInit(BosWork* w, const BosDef* def) {
    BtlWork* b = gBtlWork;
    EmyObj obj;
    BodySpawnPoint(&obj);
    EmyInit(&w->e, &def->emy, &obj);
    b->pendingEnemies++;  // not one of a formation's announced enemies
    w->def = def;
    w->e.idleState = BOS_STATE_APPROACH;
    w->cardTimer = s16(def->emy.cardInterval);
    BodyTrace(w, "enters");
}

bool BodyInReach(const BosWork* w, s32 tx, s32 ty) {
    const BtlObj* body = &w->e.actor;
    const EmyDef& d = w->def->emy;
    s32 dx = body->x - tx, dy = body->y - ty;
    if (dx < 0) dx = -dx;
    if (dy < 0) dy = -dy;
    return dx <= s32(d.attackOffset + d.attackRangeX) * kPx && dy <= s32(d.attackRangeY) * kPx;
}

void BodyApproach(BosWork* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    const BtlWork* b = gBtlWork;
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    EmyFaceTarget(e, tx);
    if (!(b->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) {
        EmyCommonAnim(e, 0, ANIM_FLAG_LOOP);
        return;
    }
    // Stand in front of the target at the swing's reach.
    s32 reach = s32(w->def->emy.attackOffset) * kPx;
    s32 sx = body->x > tx ? tx + reach : tx - reach, sy = ty;
    s32 dx = sx - body->x, dy = sy - body->y;
    if (dx > 4 * kPx || dx < -4 * kPx || dy > 4 * kPx || dy < -4 * kPx) {
        EmyCommonAnim(e, 2, ANIM_FLAG_LOOP);
        EmyStepAlong(e, GetAngle(body->x, body->y, sx, sy), e->speed);
    } else {
        EmyCommonAnim(e, 0, ANIM_FLAG_LOOP);
    }
    if (w->cardTimer > 0) {
        w->cardTimer--;
    } else if (BodyInReach(w, tx, ty)) {
        RequestEnemyCardUse(body);
        w->cardTimer = s16(body->cardInterval);
    }
}

void BodySwing(BosWork* w) {
    EmyWork* e = &w->e;
    const BosDef* def = w->def;
    if (e->stateTimer == 0) BodyTrace(w, "card action");
    EmyOwnAnim(e, def->emy.animDef, 3, 0);
    EmyLungeAttack(e, kSwingDelay, kSwingFrames, kSwingRecovery, def->attack, kSwingReach, def->hitSound, 24, -16,
                   24);
}

// Returns 0 when the body has gone.
u8 BodyDefeat(BosWork* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    BtlWork* b = gBtlWork;
    s16& t = e->stateTimer;
    if (t == 0) {
        ClearBtlObjActionFlags(body);
        SetBtlObjUnhittable(body, 1);
        body->flags |= BTLOBJ_FLAG_INTANGIBLE;
        body->vx = body->vy = 0;
        EmyCommonAnim(e, 1, 0);
        BeginBossDefeat(body);
        BodyTrace(w, "defeated");
    } else if (t == 1) {
        // The burst takes the slot from whatever still runs there.
        if (BgFxIsActive()) {
            b->flags |= BTL_FLAG_STOP_BGFX;
            return 1;
        }
        BgFxStartBossDeath(body->x, body->y);
    } else if (t == kDefeatFrames) {
        b->flags |= BTL_FLAG_STOP_BGFX;  // the burst loops until it is stopped
    } else if (t > kDefeatFrames && (!BgFxIsActive() || t > kDefeatFrames + kDefeatFrames)) {
        DropBossPrizes(body);
        EndBossDefeat();
        BodyTrace(w, "gone");
        return 0;
    }
    t++;
    return 1;
}

u8 BodyUpdate(BosWork* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    BtlWork* b = gBtlWork;
    if (e->state != BOS_STATE_DEFEAT) {
        if (EmyUpdateReaction(e)) EmyTo(e, BOS_STATE_ATTACK);
        // The enemies' own end (with their prizes) never runs for a boss.
        if (e->state == EMY_STATE_DEFEATED || e->state == EMY_STATE_WARPED) EmyTo(e, BOS_STATE_DEFEAT);
    }
    switch (e->state) {
        case BOS_STATE_APPROACH: BodyApproach(w); break;
        case BOS_STATE_ATTACK: BodySwing(w); break;
        case BOS_STATE_DEFEAT:
            if (!BodyDefeat(w)) return 0;
            break;
        default: break;
    }
    if (b->flags & BTL_FLAG_BOSS_BATTLE) {
        b->bossX = body->x;
        b->bossY = body->y;
        b->bossZ = body->z;
    }
    return u8(EmyUpdateCommonStates(e));
}

void BodyDestroy(BosWork* w) { EmyReleaseResources(&w->e); }

}  // namespace

// One task per record.
#define BOS_TASK(desc, name, def)                                                                    \
    static void desc##_0(void* work, const void*) { BodyInit(static_cast<BosWork*>(work), &gBosDefs[def]); } \
    static u8 desc##_1(void* work, Task*) { return BodyUpdate(static_cast<BosWork*>(work)); }              \
    static void desc##_2(void* work) { EmyDraw(&static_cast<BosWork*>(work)->e); }                     \
    static void desc##_3(void* work) { BodyDestroy(static_cast<BosWork*>(work)); }                         \
    extern const TaskDesc desc = {name, desc##_0, desc##_1, desc##_2, desc##_3, sizeof(BosWork)};

BOS_TASK(gTaskDescBosZq, "task_bos_zq", BOS_DEF_ZQ)
BOS_TASK(gTaskDescBosPc, "task_bos_pc", BOS_DEF_PC)
BOS_TASK(gTaskDescBosGrubwell, "task_bos_grubwell", BOS_DEF_GRUBWELL)
#undef BOS_TASK

// The cage boss's acid on the player is not built: the task ends at once.
static u8 PcAcddmgUpdate(void*, Task*) { return 0; }
extern const TaskDesc gTaskDescPcAcddmg = {"task_pc_acddmg", nullptr, PcAcddmgUpdate, nullptr, nullptr, 0};
