// The hopping summoner (kind 30): it hops toward its target, heals the most
// hurt companion and calls more of kind 9.
#include <cstdint>

#include "asset_addresses.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/btl_phase.h"
#include "btl/emy_kind.h"
#include "btl/emy_kinds.h"
#include "engine_math.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "main.h"
#include "player_progression.h"


namespace {

// Runs one enemy as a state machine in which EmyWork's state, stateTimer and current animation
// frame decide what happens each update. The task update first lets the shared reaction code ask
// for an attack, then runs Emy82Run for this kind's own states, and finally the shared states,
// whose result is the task's return value. The idle and hop states lead into each other, while the
// jump attack, heal and summon all leave through fall start, fall and land back to idle. Heights
// follow vz, where a negative value moves up, and kPx turns whole pixels into position units.
constexpr s32 kPx = EMY_PX;

}  // namespace

// --- kind 30: the hopping summoner ---------------------------------------------------------------

#define EMY82_SUMMON_KIND 9
// A limit over the summoner's whole life, not on how many are alive together: spawnCount rises
// with each successful spawn and is not lowered when one of them dies.
#define EMY82_SUMMON_MAX 3

// Picks a point beside the target and returns the angle to it, so that a hop ends near the target
// and not on top of it. Near the left or right edge of the floor the point is put on the inner
// side.
u8 GetEmyApproachAngle(EmyWork* work) {
    const BtlWork* b = gBtlWork;
    BtlObj* body = &work->actor;
    s32 tx, ty;
    EmyTarget(work, &tx, &ty);
    s32 aim;
    if (tx < b->xMin * kPx + 48 * kPx) {
        aim = tx + 40;
    } else if (tx > b->xMax * kPx - 48 * kPx) {
        aim = tx - 40;
    } else {
        const EmyDef* def = work->def;
        // The gap is attackOffset plus or minus attackRangeX, both ends included. With an offset
        // of 40 and a range of 8, the random part is 0 to 16 and the gap 32 to 48 pixels.
        s32 d = s32(def->attackOffset) - s32(def->attackRangeX) + EmyRandomMod(2 * u32(def->attackRangeX) + 1);
        // The point lies on the side where the summoner already is, so it need not cross the
        // target.
        aim = body->x < tx ? tx - d * kPx : tx + d * kPx;
    }
    return GetAngle(body->x, body->y, aim, ty);
}

static void task_emy_82_0(void* work, const void* arg) {
    Emy82Work* w = static_cast<Emy82Work*>(work);
    EmyInit(&w->e, &sEmy82Def, EmyObjOf(arg));
    w->e.idleState = EMY82_STATE_IDLE;
    w->spawnCount = 0;
}

// The other tangible enemy with the largest hp lost, a later one winning ties.
static BtlObj* MostHurtCompanion(const BtlObj* self) {
    BtlObj* best = nullptr;
    s32 most = 0;
    for (BtlObj* o = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); o;
         o = static_cast<BtlObj*>(ListPoolNext(&o->node))) {
        if (o == self || (o->flags & BTLOBJ_FLAG_INTANGIBLE)) continue;
        s32 lost = o->maxHp - o->hp;
        // Since most starts at 0 and equality counts, an unhurt companion can be chosen too. The
        // result is null only when there is no other tangible enemy in the pool.
        if (lost >= most) {
            most = lost;
            best = o;
        }
    }
    return best;
}

// The move's animation has ended: the fall back down, else one more frame.
static void FallOnceDone(EmyWork* e) {
    // While the animation runs, this raises stateTimer from 0, which keeps the moves' setup at
    // stateTimer 0 from starting the animation again.
    if (EmyAnimDone(e))
        EmyTo(e, EMY82_STATE_FALL_START);
    else
        e->stateTimer++;
}

// The hop at the start of the heal and the summon: up on frame 1 with its song.
static void HopOnFrameOne(EmyWork* e, u16 frame, bool first) {
    if (frame != 1 || !first) return;
    e->vz = -256;
    m4aSongNumStart(607);
}

static void Emy82Run(Emy82Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    BtlWork* b = gBtlWork;
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    u16 frame = EmyAnimFrame(e);
    // Frame and first tick are read here before a state changes the animation. A state that starts
    // or switches one must read them again, or it would act on the frame of the old animation.
    bool first = EmyFirstTick(e) && !EmyAnimDone(e);
    switch (e->state) {
        case EMY82_STATE_IDLE: {
            EmyCommonAnim(e, 0, ANIM_FLAG_LOOP);
            EmyTurnCheck(e, tx);
            u16 gfx = AnimGetGfxIndex(&e->anim);
            // The idle bounce leaves the ground on one tick of graphic 2, and each bounce is also
            // a chance to use an enemy card.
            if (gfx == 2 && EmyFirstTick(e) && EmyOnGround(e)) {
                e->vz = -1216;
                TryEnemyCardUse(body);
            }
            // Tying the roll to one timer value of graphic 0 gives one chance in moveInterval per
            // showing, not one on every tick.
            if (gfx == 0 && e->anim.timer == 5 && EmyOneIn(e->def->moveInterval)) {
                EmyTo(e, EMY82_STATE_HOP);
                e->angle = GetEmyApproachAngle(e);
            }
            break;
        }
        case EMY82_STATE_HOP:
            EmyCommonAnim(e, 2, ANIM_FLAG_LOOP);
            // The angle is fixed at take-off and followed in the air. On the ground, or while
            // enemy movement is disabled, the other branch prepares the next hop.
            if (!EmyOnGround(e) && (b->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) {
                EmyStepAlong(e, e->angle, e->speed);
                EmyTurnCheck(e, tx);
            } else {
                frame = EmyAnimFrame(e);
                if (frame == 1 && EmyFirstTick(e)) {
                    e->angle = GetEmyApproachAngle(e);
                    TryEnemyCardUse(body);
                    e->vz = -972;
                }
                // Rolled on every tick of frame 6 after the second, so the number of hops in a row
                // varies.
                if (frame == 6 && e->anim.timer > 2 && EmyOneIn(15)) EmyTo(e, e->idleState);
            }
            break;
        case EMY82_STATE_JUMP_ATTACK:
            if (e->stateTimer == 0) {
                EmyOwnAnim(e, sEmy82AnimDefs, 3, 0);
                e->vz = -1024;
                frame = EmyAnimFrame(e);
            }
            // The goal is measured from originX and not from the current x, so it does not run
            // ahead as the body moves.
            EmyMoveToward(&body->x, body->originX + EmyFront(e, 48), 4);
            // Stops the rise and holds the height while the two attack boxes of frames 4 and 5 are
            // out.
            if (frame >= 4) e->vz = 0;
            if (frame == 4 && ApplyAttackBox(222, body->x + EmyFront(e, 20), body->y, body->z + 8 * kPx, 10, 10, 20))
                m4aSongNumStart(529);
            if (frame == 5 && EmyBox(e, 222, 24, 35, 10, 10, 10, 0)) m4aSongNumStart(529);
            FallOnceDone(e);
            break;
        case EMY82_STATE_HEAL:
            if (e->stateTimer == 0) EmyOwnAnim(e, sEmy82AnimDefs, 4, 0);
            frame = EmyAnimFrame(e);
            first = EmyFirstTick(e) && !EmyAnimDone(e);
            // Holds the height reached by the hop of frame 1. The hop sets vz after this line, but
            // on a frame this test leaves alone.
            if (frame >= 2) e->vz = 0;
            HopOnFrameOne(e, frame, first);
            if (frame == 4 && first) {
                if (BtlObj* target = MostHurtCompanion(body)) {
                    m4aSongNumStart(516);
                    target->flags |= BTLOBJ_FLAG_HEAL_PENDING;
                    // Negative damage together with the pending flag marks this as a heal of 20
                    // for the companion's own update to apply.
                    target->damage = -20;
                } else {
                    CreateBtlPopTask(body, BTL_POP_MISS);
                }
            }
            FallOnceDone(e);
            break;
        case EMY82_STATE_SUMMON:
            if (e->stateTimer == 0) EmyOwnAnim(e, sEmy82AnimDefs, 5, 0);
            frame = EmyAnimFrame(e);
            first = EmyFirstTick(e) && !EmyAnimDone(e);
            // The hold ends at 23 so that the upward kick given on frame 24 is not wiped out on
            // the following ticks.
            if (frame >= 2 && frame <= 23) e->vz = 0;
            HopOnFrameOne(e, frame, first);
            if (frame == 24 && first) {
                e->vz = -896;
                if (b->enemyCount > 3 || w->spawnCount >= EMY82_SUMMON_MAX) {
                    CreateBtlPopTask(body, BTL_POP_MISS);
                } else {
                    // Counted before the call: a spawn that fails takes its count back.
                    b->pendingEnemies++;
                    if (SpawnEnemy(EMY82_SUMMON_KIND, body->x - EmyFront(e, 32), body->y, -12 * kPx))
                        w->spawnCount++;
                    else
                        CreateBtlPopTask(body, BTL_POP_MISS);
                }
            }
            FallOnceDone(e);
            break;
        case EMY82_STATE_FALL_START:
            EmyOwnAnim(e, sEmy82AnimDefs, 0, 0);
            // Cleared on every tick, so the body hangs in the air until this animation is over and
            // then starts to fall from rest.
            e->vz = 0;
            if (EmyAnimDone(e)) EmyTo(e, EMY82_STATE_FALL);
            break;
        case EMY82_STATE_FALL:
            EmyOwnAnim(e, sEmy82AnimDefs, 1, 0);
            if (EmyOnGround(e)) EmyTo(e, EMY82_STATE_LAND);
            break;
        case EMY82_STATE_LAND:
            EmyOwnAnim(e, sEmy82AnimDefs, 2, 0);
            if (EmyAnimFrame(e) == 1 && EmyFirstTick(e) && !EmyAnimDone(e)) e->vz = -819;
            if (EmyAnimDone(e)) EmyReturnToIdle(e);
            break;
        default: break;
    }
}

static u8 task_emy_82_1(void* work, Task*) {
    Emy82Work* w = static_cast<Emy82Work*>(work);
    EmyWork* e = &w->e;
    if (EmyUpdateReaction(e)) {
        u16 r = EmyRandomMod(3);
        // Each move has one chance in three, but a heal drawn while no other enemy is counted
        // becomes a jump attack, which then has two in three.
        if (r == 2)
            EmyTo(e, EMY82_STATE_SUMMON);
        else if (r == 1 && gBtlWork->enemyCount > 1)
            EmyTo(e, EMY82_STATE_HEAL);
        else
            EmyTo(e, EMY82_STATE_JUMP_ATTACK);
    }
    // Cuts off the song that HopOnFrameOne started when a card break interrupts the heal or
    // summon.
    if (e->state == EMY_STATE_CARD_BROKEN && e->stateTimer == 0) m4aSongNumStop(607);
    if (e->state >= EMY_STATE_KIND) Emy82Run(w);
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(82, gTaskDescEmy82, "task_emy_82", Emy82Work);
