// The final boss's attacks: ground, scythe, dash, counter, drones and
// petals, started on card uses and ended into the next move mode.
#include <cstdint>
#include <initializer_list>

#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "bos/lst.h"
#include "bos/lst_internal.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_hud.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/divide.h"
#include "lib/m4a.h"
#include "main.h"
#include "pallet.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "vtrans.h"

namespace {

// Runs the boss's current attack one tick at a time. BosLstStartAttack resets the shared step and
// timer, then BosLstUpdateAttack passes each tick to the handler for attackKind until it reports
// an end. Handlers keep their progress in the work struct, so counts such as groundCount,
// kamaCount and bitRound carry over from one attack to the next and decide when the move mode
// changes. Any end puts the boss back in the move state with a new card delay; ATTACK_ENDED_BITS
// only selects a fixed delay instead of one scaled by hit points.
enum AttackEnd { ATTACK_RUNS, ATTACK_ENDED, ATTACK_ENDED_BITS };

// Null when no scythe is left; the caller must test it before reading the scythe's position.
LstSub* LivingSub(BosLstWork* w) {
    s32 i = BosLstFindActiveSub(w);
    return i >= 0 ? &w->sub[i] : nullptr;
}

// Two uses leap and strike; the third start resets the count, switches mode and ends without
// leaping. groundVz and groundTargetX must be set before the first tick, since nothing here
// initialises them.
AttackEnd AttackGround(BosLstWork* w) {
    const BtlObj* p = BosLstPlayer();
    if (w->step == 0 && w->timer == 0) {
        w->groundCount++;
        w->groundStep = 0;
        if (w->groundCount >= 3) {
            w->groundCount = 0;
            if (w->subsDefeated)
                BosLstEnterMode(w, BOS_LST_MODE_DASH, BOS_LST_ATTACK_DASH);
            else
                BosLstEnterMode(w, BOS_LST_MODE_KAMA, BOS_LST_ATTACK_KAMA);
            return ATTACK_ENDED;
        }
        m4aSongNumStart(281);
        // A nonzero step keeps the start block from running again, and counting another use, when
        // landing sets the timer back to 0.
        w->step = 1;
    }
    switch (w->groundStep) {
        case 0:  // leap
            BosLstApproachValue(&w->x, w->groundTargetX, 0, 0x180, 0x300);
            w->z += w->groundVz;
            w->groundVz += 0x140;
            // Negative z is up, so -0x5400 is 84 px high. Height alone is not enough: it would
            // also pass while the boss is still rising from that level or below.
            if (w->groundVz > 0 && w->z >= -0x5400) {
                w->z = -0x5400;
                w->groundStep = 1;
                w->timer = 0;
            }
            return ATTACK_RUNS;
        case 1:  // impact, then the shockwave's 19 frames
            if (w->timer == 0) {
                BgFxStartTessalyGround(w->x + w->facing * 0x1000, w->y, 0, 268);
                m4aSongNumStart(682);
            }
            w->timer++;
            // The box is centred on the player's own x and y, so moving sideways does not avoid
            // it; only height counts. The last argument shrinks with hit points: ratio 256 gives
            // 16, ratio 0 gives 8.
            if (w->timer <= 19 && p && ApplyAttackBox(268, p->x, p->y, 0, 32, 32, s16((w->hpRatio >> 5) + 8)))
                m4aSongNumStart(683);
            // Recovery shortens as hit points fall: the timer must reach 61 at ratio 256 but 31 at
            // ratio 0, and the effect must be over too.
            if (w->timer > 19 && !BgFxIsActive() && w->timer >= ((w->hpRatio * 30) >> 8) + 31) w->groundStep = 2;
            return ATTACK_RUNS;
        default:  // return
            return BosLstApproachValue(&w->z, -0x5400, 0, 256, 1024) ? ATTACK_ENDED : ATTACK_RUNS;
    }
}

// The scythe is looked up again on every tick, so losing the last one ends the attack at whatever
// step it has reached. Without a player, the boss's own position is the target.
AttackEnd AttackKama(BosLstWork* w) {
    const BtlObj* p = BosLstPlayer();
    LstSub* s = LivingSub(w);
    if (!s) return ATTACK_ENDED;
    s32 px = p ? p->x : w->x, py = p ? p->y : w->y;
    if (w->step == 0 && w->timer == 0) {
        w->kamaCount++;
        w->kamaStep = 0;
        w->step = 1;
    }
    switch (w->kamaStep) {
        case 0:  // windup
            if (w->timer == 0) m4aSongNumStart(712);
            BosLstSetSubAnim(w, 3);
            if (++w->timer >= 31) {
                w->kamaStep = 1;
                w->timer = 0;
                m4aSongNumStart(278);
            }
            break;
        case 1:  // ascend
            w->timer++;
            w->x += w->facing * 0x600;
            // The climb speeds up by 1 px per tick: 1 px, then 2, then 3, until the boss is more
            // than 480 px up.
            w->z -= 256 * w->timer;
            if (w->z < -0x1E000) {
                w->kamaStartY = w->y;
                w->kamaStartZ = w->z;
                // The boss reappears on one side of the player and dives across to the other,
                // ending 48 px away and facing back. With the player at x 200 it starts at 280 to
                // 319, faces right and aims for 152.
                if (px < 0xF800) {
                    w->x = 0x11800 + s32(GetRandom() % 40) * 256;
                    BosLstSetFacing(w, -1);
                } else {
                    w->x = 0xB000 + s32(GetRandom() % 41) * 256;
                    BosLstSetFacing(w, 1);
                }
                BosLstSetSubAnim(w, 5);
                w->kamaTargetX = px + w->facing * 0x3000;
                w->kamaTargetY = 0x1F000;
                w->kamaTargetZ = -0x5400;
                w->kamaStep = 2;
                w->timer = 0;
            }
            break;
        case 2: {  // dive
            // Sampled before this tick's descent, so the timer starts only on the tick after the
            // height is reached. Depth tracking stops on arrival, x tracking seven ticks later,
            // and the slash comes on the 17th tick, which leaves the player time to step away.
            bool arrived = w->z == w->kamaTargetZ;
            if (!arrived || w->timer < 7) ApproachValueHalfSteps(&w->kamaTargetX, px + w->facing * 0x3000, 8);
            if (!arrived) w->kamaTargetY += w->kamaTargetY < py ? 256 : w->kamaTargetY > py ? -256 : 0;
            BosLstApproachValue(&w->x, w->kamaTargetX, 0, 256, 0x800);
            w->y = w->kamaTargetY;
            BosLstApproachValue(&w->z, w->kamaTargetZ, 0, 0x1000, 0x1800);
            if (arrived && ++w->timer >= 17) {
                BosLstSetSubAnim(w, 4);
                BgFxStartKama(s->body.x, w->kamaTargetY, s->body.z + 0x2800, -w->facing * 0x3000, 266);
                m4aSongNumStart(684);
                w->kamaStep = 3;
                w->timer = 0;
            }
            break;
        }
        case 3: {  // slash
            // The hit is tested on the first tick only, 32 px in front of the scythe; the
            // remaining ticks are follow-through.
            if (w->timer == 0 &&
                ApplyAttackBox(266, s->body.x - w->facing * 0x2000, w->kamaTargetY, s->body.z, 48, 12, 64))
                m4aSongNumStart(685);
            s32 t = w->timer++;
            // In total the boss drifts back 23 px and sinks 46 px, then rises 9 px, which leaves
            // it 47 px up if it began at 84.
            if (t <= 3)
                w->x += w->facing * 0x200, w->z += 0x400;
            else if (t <= 6)
                w->x += w->facing * 0x300, w->z += 0x600;
            else if (t <= 9)
                w->x += w->facing * 0x200, w->z += 0x400;
            else if (t <= 11)
                w->z -= 0x300;
            else if (t <= 13)
                w->z -= 0x180;
            if (t > 13 && !BgFxIsActive()) {
                BosLstSetSubAnim(w, 0);
                w->kamaStep = 4;
            }
            break;
        }
        default:
            w->kamaStep = 0;
            // Unlike the ground attack, the third use is carried out in full before the mode
            // changes.
            if (w->kamaCount >= 3) {
                BosLstEnterMode(w, BOS_LST_MODE_DASH, BOS_LST_ATTACK_DASH);
                w->kamaCount = 0;
            }
            return ATTACK_ENDED;
    }
    return ATTACK_RUNS;
}

// Holds for 31 ticks, then flies in the facing direction, gaining 1/8 px per tick up to 8 px. The
// hit box is tested on every flying tick.
AttackEnd AttackDash(BosLstWork* w) {
    if (w->timer == 0) {
        BosLstSetAnim(w, 7, ANIM_FLAG_LOOP, false);
        m4aSongNumStart(279);
        m4aSongNumStart(280);
    }
    BosLstSpawnFal(w, BOS_LST_FAL_DASH);
    s32 t = w->timer++;
    if (t == 30) m4aSongNumStart(711);
    if (t < 31) return ATTACK_RUNS;
    w->dashSpeed = w->dashSpeed + 32 > 2048 ? 2048 : w->dashSpeed + 32;
    w->x -= w->facing * w->dashSpeed;
    // Together these two lines push the vertical speed further the way it already points: 16
    // becomes 24 and -16 becomes -24. Zero counts as upward and becomes -8.
    if (w->dashVz > 0) w->dashVz += 16;
    w->dashVz -= 8;
    w->z += w->dashVz;
    if (ApplyAttackBox(267, w->x, w->y, w->z + 0x4000, 12, 32, 64)) m4aSongNumStart(609);
    // The pass ends 128 px beyond the left edge or at 624 px on the right. The move mode stays as
    // it is; only the dash step records that the pass is over.
    if ((w->facing == 1 && w->x < -0x8000) || (w->facing != 1 && w->x > 0x26FFF)) {
        BosLstSetDashStep(w, BOS_LST_DASH_PASSED);
        BosLstIdleAnim(w);
        return ATTACK_ENDED;
    }
    return ATTACK_RUNS;
}

AttackEnd AttackCtr(BosLstWork* w) {
    s32 t = w->timer++;
    if (t == 0) {
        m4aSongNumStart(709);
        if (w->facing == 1)
            BgFxStartLstCtrFlipped(w->x - 6144, w->y - 1024, w->z, 256);
        else
            BgFxStartLstCtr(w->x + 6144, w->y - 1024, w->z, 256);
        BosLstSetAnim(w, 6, 0, false);
        m4aSongNumStart(279);
        return ATTACK_RUNS;
    }
    if (t == 32) {
        // The task list is shared with the drones, so it is emptied before the projectiles go in;
        // the wait below checks every entry in it.
        BosLstDestroyTasks(w);
        w->ctrCount = BosLstCtrCount(w);
        for (s32 i = 0; i < w->ctrCount; i++) {
            LstCtrArg a = {u16(w->ctrCount), u16(i), BosLstCtrDelay(w->hpRatio, i), w->x, w->y + 2048, w->z - 4096};
            BosLstKeepTask(w, w->lstPool ? TaskCreate(w->lstPool, &gTaskDescBosLstCtr, &a) : nullptr);
        }
        BosLstTrace("projectiles", w->lstTaskCount);
    }
    if (t < 32) return ATTACK_RUNS;
    // One active projectile keeps the attack running. If none could be created, the attack ends on
    // this same tick.
    for (s32 i = 0; i < w->lstTaskCount; i++)
        if (BosLstCtrIsActive(BosLstTaskAt(w, i))) return ATTACK_RUNS;
    BosLstDestroyTasks(w);
    BosLstEnterMode(w, BOS_LST_MODE_BITS, BOS_LST_ATTACK_BITS);
    return ATTACK_ENDED;
}

// One call sequence is one volley. The drones and bitRound outlive it, so a later attack continues
// the same set until the rounds run out or no drone is alive.
AttackEnd AttackBits(BosLstWork* w) {
    if (!BosLstAnyBitAlive(w)) {
        BosLstDestroyTasks(w);
        w->bitStep = BOS_LST_BITS_END;
        w->bitRound = 0;
        return ATTACK_ENDED_BITS;
    }
    if (!w->bitAttackStarted) {
        w->bitAttackStarted = 1;
        // The first two rounds fire at once; later ones hover for 60 ticks first.
        w->bitStep = w->bitRound < 2 ? BOS_LST_BITS_FIRE : BOS_LST_BITS_HOVER;
        w->timer = 0;
    }
    s16 shots = s16(1 + BosLstDefeatedSubs(w));
    s32 t = w->timer++;
    switch (w->bitStep) {
        case BOS_LST_BITS_HOVER:
            if (t == 0) BosLstHoverBits(w);
            if (t >= 60) {
                w->bitStep = BOS_LST_BITS_FIRE;
                w->timer = 0;
            }
            return ATTACK_RUNS;
        case BOS_LST_BITS_FIRE: {
            if (w->attackKind == BOS_LST_ATTACK_PLATFORM_BITS) {
                if (t == 0) BosLstFireBits(w, -1, shots);
            } else {
                // Drone 1 opens, drone 0 follows at tick 12 and drone 2 at tick 24. If drone 1 is
                // dead, busy or refuses, drone 0 opens instead, and at tick 12 it fires again only
                // if it has finished.
                if (t == 0 &&
                    !(BosLstBitIsAlive(BosLstTaskAt(w, 1)) && !BosLstAnyBitFiring(w, 1) &&
                      BosLstFireBits(w, 1, shots)) &&
                    !BosLstAnyBitFiring(w, 0))
                    BosLstFireBits(w, 0, shots);
                if (t == 12 && !BosLstAnyBitFiring(w, 0)) BosLstFireBits(w, 0, shots);
                if (t == 24 && w->lstTaskCount >= 3 && !BosLstAnyBitFiring(w, 2)) BosLstFireBits(w, 2, shots);
            }
            // Tested after the launches, so a drone started on tick 24 still holds the attack
            // open.
            if (t < 24 || BosLstAnyBitFiring(w, -1)) return ATTACK_RUNS;
            // Rounds 0 to 6 each end after their volley. The eighth volley, at round 7, sends the
            // drones back instead. Volleys in platform mode do not advance the count.
            if (w->bitRound > 6) {
                w->bitStep = BOS_LST_BITS_RETURN;
                w->timer = 0;
                return ATTACK_RUNS;
            }
            if (w->moveMode != BOS_LST_MODE_PLATFORM) w->bitRound++;
            return ATTACK_ENDED_BITS;
        }
        case BOS_LST_BITS_RETURN:
            // The drones get 45 ticks to fly back before the end step destroys them.
            if (t == 30) BosLstReturnBits(w);
            if (t >= 75) {
                w->bitStep = BOS_LST_BITS_END;
                w->timer = 0;
            }
            return ATTACK_RUNS;
        default:
            BosLstDestroyTasks(w);
            w->bitRound = 0;
            return ATTACK_ENDED_BITS;
    }
}

AttackEnd AttackHanabira(BosLstWork* w) {
    // Climbs 4 px per tick until at least 84 px up, while the windup is already running.
    if (w->z >= -0x53FF) w->z -= 1024;
    BosLstUpdateBob(w);
    s32 t = w->timer++;
    if (t == 0) {
        BosLstSetAnim(w, 4, 0, false);
        m4aSongNumStart(281);
    }
    if (w->step == 0) {
        // Both conditions must hold, so a long animation delays the effect past tick 121.
        if (t >= 121 && AnimIsFinished(&w->anim)) {
            BgFxStartHanabira(w->x, w->y, w->z - 8192, 270);
            m4aSongNumStart(686);
            w->step = 1;
        }
        return ATTACK_RUNS;
    }
    if (BgFxIsActive()) return ATTACK_RUNS;
    BosLstIdleAnim(w);
    if (w->subsDefeated)
        BosLstEnterMode(w, BOS_LST_MODE_GROUND, BOS_LST_ATTACK_GROUND);
    else
        BosLstEnterMode(w, BOS_LST_MODE_KAMA, BOS_LST_ATTACK_KAMA);
    return ATTACK_ENDED;
}


}  // namespace

// An unknown kind counts as ended, so the boss returns to moving instead of being stuck in the
// attack state. Step and timer are cleared after the handler, which may already have chosen the
// next mode.
void BosLstUpdateAttack(BosLstWork* w) {
    AttackEnd end = ATTACK_ENDED;
    switch (w->attackKind) {
        case BOS_LST_ATTACK_GROUND: end = AttackGround(w); break;
        case BOS_LST_ATTACK_KAMA: end = AttackKama(w); break;
        case BOS_LST_ATTACK_DASH: end = AttackDash(w); break;
        case BOS_LST_ATTACK_CTR: end = AttackCtr(w); break;
        case BOS_LST_ATTACK_BITS:
        case BOS_LST_ATTACK_PLATFORM_BITS: end = AttackBits(w); break;
        case BOS_LST_ATTACK_HANABIRA: end = AttackHanabira(w); break;
        default: break;
    }
    if (end == ATTACK_RUNS) return;
    ClearBtlObjActionFlags(&w->body);
    w->state = BOS_LST_STATE_MOVE;
    w->step = 0;
    w->timer = 0;
    if (end == ATTACK_ENDED_BITS) {
        w->cardDelay = 0x5A00;
    } else {
        // The delay is 8.8 with the fraction dropped: ratio 256 gives 240, ratio 100 gives 93
        // (24000 / 256 is 93.75), and anything below 64 gives 60. The drone attacks use a flat 90.
        s32 r = w->hpRatio < 64 ? 64 : w->hpRatio;
        w->cardDelay = (r * 240) & ~255;
    }
}

// attackKind must be set before this call. Step and timer both have to be 0, because the ground
// and scythe handlers recognise their first tick by that pair.
void BosLstStartAttack(BosLstWork* w) {
    w->state = BOS_LST_STATE_ATTACK;
    w->step = 0;
    w->timer = 0;
    // Makes the next tick choose between hovering and firing again; bitRound is left alone so that
    // the volley count continues.
    if (w->attackKind == BOS_LST_ATTACK_BITS || w->attackKind == BOS_LST_ATTACK_PLATFORM_BITS) w->bitAttackStarted = 0;
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_lst attack %s", unsigned(gFrameCounter),
                BosLstAttackName(w->attackKind));
}
