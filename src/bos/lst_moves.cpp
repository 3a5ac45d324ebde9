// The final boss's move modes: hover, ground, scythe, dash, drones and
// platform, each a step of its own on the mode's timer.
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

// Moves the boss by one step per BosLstUpdateMove call, which runs the handler of moveMode, then
// asks the battlefield for the matching picture and updates the bob. Handlers change mode through
// BosLstEnterMode, and the long ones keep a step of their own: dashStep, bitStep or platformStep.
// The timers and cardDelay pace card requests, while the state of the subs, the drones and the
// player decides when a mode ends. ApproachHome, shared by three modes, returns the result of the
// z approach alone, so x and y may still be under way.
bool ApproachHome(BosLstWork* w, s32 minX, s32 maxX, s32 minY, s32 maxY, s32 minZ, s32 maxZ, s32 z = -0x5400) {
    BosLstApproachValue(&w->x, BosLstHomeX(w), 0, minX, maxX);
    BosLstApproachValue(&w->y, 0x1F000, 0, minY, maxY);
    return BosLstApproachValue(&w->z, z, 0, minZ, maxZ);
}

void MoveHover(BosLstWork* w) {
    // The card delay stands still until the hover height is reached; MoveKama ticks it regardless.
    if (ApproachHome(w, 128, 512, 128, 512, 128, 1024)) BosLstTickCardDelay(w);
}

void MoveGround(BosLstWork* w) {
    if (!w->subsDefeated) {
        BosLstEnterMode(w, BOS_LST_MODE_KAMA, BOS_LST_ATTACK_KAMA);
        return;
    }
    if (w->facing == 1) {
        if (w->x < 0x14800) w->x += 192;
    } else if (w->x > 0xA800) {
        w->x -= 192;
    }
    // One swing takes 64 frames, 4 table entries each. The division comes before the scaling, so
    // the offset is in whole pixels: a table value of 256 gives -16 pixels.
    w->offsetX = -(gSineTable[(4 * (w->frameCount & 63) + 64) & 0xFF] / 16) * kBosLstPx;
    BosLstApproachValue(&w->y, 0x1F000, 0, 256, 512);
    BosLstApproachValue(&w->z, -0xA400, 1024, 1024, 1024);
    if (BosLstCountdown(w)) {
        w->groundVz = -4608;
        const BtlObj* p = BosLstPlayer();
        // With facing 1 and the player at 0x10000 the target is 0xEC00, 20 pixels to the side. The
        // clamp keeps it between 0xB000 and 0x14000, and without a player his own x is the base.
        s32 tx = (p ? p->x : w->x) - w->facing * 5120;
        w->groundTargetX = tx < 0xB000 ? 0xB000 : tx > 0x14000 ? 0x14000 : tx;
    }
}

void MoveKama(BosLstWork* w) {
    if (w->subsDefeated) {
        BosLstEnterMode(w, BOS_LST_MODE_DASH, BOS_LST_ATTACK_DASH);
        return;
    }
    ApproachHome(w, 128, 512, 128, 512, 128, 1024);
    BosLstTickCardDelay(w);
}

// Less health and more defeated subs put him higher: base 39 at hpRatio 256 gives -256 * 23 -
// 0x4000 = -22272. It adds to dashSpeed, so it may run only once per step.
void DashHeight(BosLstWork* w, s32 base, s32 vz) {
    if (w->sub[0].defeated) base += 8, w->dashSpeed += 256;
    if (w->sub[1].defeated) base += 8, w->dashSpeed += 256;
    w->z = -256 * (base - w->hpRatio / 16) - 0x4000;
    w->dashVz = vz;
}


void MoveDash(BosLstWork* w) {
    if (!w->subsDefeated) {
        BosLstEnterMode(w, BOS_LST_MODE_HOVER, BOS_LST_ATTACK_CTR);
        return;
    }
    // These approaches run during every dash step, so the steps below move him on top of this pull
    // towards home.
    BosLstApproachValue(&w->x, BosLstHomeX(w), 0, 128, 256);
    BosLstApproachValue(&w->y, 0x1F000, 0, 256, 1024);
    BosLstApproachValue(&w->z, -0x5400, 0, 256, 1024);
    // A dash already under way skips the countdown.
    if (w->dashCount > 0) w->step = 1;
    if (w->step == 0) {
        if (BosLstCountdown(w)) {
            w->step = 1;
            w->dashCount++;
            w->dashSpeed = w->dashVz = 0;
            BosLstSetDashStep(w, BOS_LST_DASH_FLY_OFF);
        }
        return;
    }
    switch (w->dashStep) {
        case BOS_LST_DASH_FLY_OFF: {
            if ((w->timer & 7) == 0) BosLstSpawnFal(w, BOS_LST_FAL_DRIFT);
            w->timer++;
            // At the cap of 2048 he moves 4096 a frame on x and 1536 on z, more than the 256 and
            // 1024 by which the approaches above pull him back.
            w->dashSpeed = w->dashSpeed + 64 > 2048 ? 2048 : w->dashSpeed + 64;
            w->x -= w->facing * 2 * w->dashSpeed;
            w->z -= (w->dashSpeed * 192) >> 8;
            bool off = w->facing == 1 ? w->x < -0x7000 : w->x > 0x26000;
            if (w->z < -0x25400 || off) {
                // The turn comes first because the entry point reads the new facing: leaving at
                // low x with facing 1, he returns from -0x1000 with facing -1.
                BosLstSetFacing(w, s16(-w->facing));
                w->dashSpeed = w->sub[0].defeated ? 256 : 0;
                s32 h = 27;
                if (w->sub[1].defeated) {
                    h = 35;
                    w->dashSpeed = w->sub[0].defeated ? 512 : 256;
                }
                // h is 27 with no sub defeated, 35 with one and 43 with both, less a sixteenth of
                // hpRatio. Both defeated at hpRatio 128 give 35, so z is -25344.
                if (w->sub[0].defeated) h += 8;
                h -= w->hpRatio / 16;
                w->x = w->facing == 1 ? 0x20000 : -0x1000;
                w->y = 0x1F000;
                w->z = -256 * h - 0x4000;
                w->dashVz = 160;
                BosLstSetDashStep(w, BOS_LST_DASH_ENTER);
            }
            break;
        }
        case BOS_LST_DASH_ENTER:
            BosLstApproachValue(&w->x, w->facing == 1 ? 0x15800 : 0x9800, 0, 256, 1024);
            BosLstApproachValue(&w->y, 0x1F000, 0, 256, 1024);
            // The wait shortens with health: 151 frames at hpRatio 256, 91 at 0.
            if (++w->timer > ((w->hpRatio * 60) >> 8) + 90) BosLstSetDashStep(w, BOS_LST_DASH_REQUEST);
            break;
        case BOS_LST_DASH_REQUEST:
            BosLstRequestCardUse(w);
            w->timer = 0;
            // The second pass, with dashCount 1 and both subs defeated, starts from 512 + 512 =
            // 1024.
            w->dashSpeed = 256 * (w->dashCount + 1) + 256 * BosLstDefeatedSubs(w);
            break;
        case BOS_LST_DASH_HOLD:
        case BOS_LST_DASH_PASSED:
            // BosLstSetDashStep clears the timer, so the height is set on the first frame of a
            // step only.
            if (w->timer == 0) DashHeight(w, 39, 12);
            if (++w->timer >= 60) {
                w->dashCount++;
                if (w->dashCount < BosLstDashPasses(w->hpRatio)) {
                    BosLstSetDashStep(w, w->subsDefeated ? BOS_LST_DASH_REQUEST : BOS_LST_DASH_ENTER);
                    BosLstSetFacing(w, s16(-w->facing));
                } else {
                    BosLstSetDashStep(w, BOS_LST_DASH_RETURN);
                    const BtlObj* p = BosLstPlayer();
                    // He comes back in the half away from the player, high up, and faces him only
                    // once the new x is in place.
                    w->x = p && p->x >= 0xF800 ? 0xA800 : 0x14800;
                    BosLstFacePlayer(w);
                    w->y = 0x1F000;
                    w->z = -0x25400;
                }
            }
            break;
        case BOS_LST_DASH_RETURN:
            if (BosLstApproachValue(&w->z, -0x5400, 0, 512, 2048)) {
                BosLstEnterMode(w, BOS_LST_MODE_HOVER, BOS_LST_ATTACK_CTR);
                w->timer = 0;
                // A dashCount left above 0 would make the next dash skip its countdown.
                w->dashCount = 0;
                w->step = 0;
            }
            break;
        default: break;
    }
}

void MoveBits(BosLstWork* w) {
    ApproachHome(w, 128, 512, 128, 512, 128, 1024);
    // bitRound lets the drones be created once. 0xC000 then lasts 192 frames at 256 a frame.
    if (w->bitRound == 0) {
        BosLstCreateBits(w, BOS_LST_BIT_BITS, 2048, 2048, 5120, 1024);
        w->bitStep = 0;
        w->bitRound++;
        w->cardDelay = 0xC000;
        w->timer = 0;
        BosLstSetAnim(w, 5, ANIM_FLAG_LOOP, false);
        m4aSongNumStart(279);
    }
    if (BosLstAnyBitAlive(w)) {
        if (w->bitStep == 0) {
            if (++w->timer >= 31) w->bitStep = 1;
        } else if (w->bitStep == 1) {
            w->cardDelay -= 256;
            if (w->cardDelay <= 0) {
                // If a drone is scaling or the player is using a card, the request is tried again
                // 4 frames later.
                w->cardDelay = 1024;
                if (!BosLstAnyBitScaling(w) && !BosLstPlayerCardAction()) {
                    BosLstRequestCardUse(w);
                    w->bitAttackStarted = 0;
                }
            } else if ((w->cardDelay & 0x3F00) == 0) {
                BosLstHoverBits(w);
            }
        } else {
            BosLstReturnBits(w);
        }
        return;
    }
    BosLstDestroyTasks(w);
    w->bitStep = 0;
    BosLstEnterMode(w, BOS_LST_MODE_HOVER, BOS_LST_ATTACK_HANABIRA);
    BosLstIdleAnim(w);
}


void PlatformLeave(BosLstWork* w) {
    BosLstReturnBits(w);
    w->platformStep = BOS_LST_PLATFORM_LEAVE;
    BosLstTrace("platform leaves");
}

void MovePlatform(BosLstWork* w) {
    // Set again on each call, so it cannot run out during this mode.
    w->hittableTimer = 30;
    BtlObj* p = BosLstPlayer();
    if (w->platformStep == BOS_LST_PLATFORM_DESCEND) {
        // The colliders stay as they are until he has arrived; the ride then begins in the same
        // call.
        if (!BosLstApproachValue(&w->z, -0x2000, 0x400, 0x400, 0x400)) return;
        w->platformStep = BOS_LST_PLATFORM_RIDE;
        w->platformTimer = 0;
        w->playerOnPlatform = 0;
        w->platformSpeed = 256;
        w->bitRound = 0;
        BosLstSetPlatformColliders(w, 1);
        BosLstTrace("platform rides");
    }
    if (w->platformStep == BOS_LST_PLATFORM_RIDE) {
        if (w->platformTimer == 0) {
            // Set to 1 by hand because the timer pauses while the summon is away, and a timer
            // still at 0 would create drones on each call.
            w->platformTimer = 1;
            BosLstCreateBits(w, BOS_LST_BIT_PLATFORM, 0x800, 0x800, 0x1400, 0x400);
        }
        if (!BosLstSummonAway()) w->platformTimer++;
        bool on = false;
        for (const Collider& c : w->colliders) on |= IsPlayerOnPlatform(&c) != 0;
        if (on) {
            if (!w->playerOnPlatform) BosLstSetAnim(w, 2, 0, false);
            // Stays set after the player jumps off, so the ride goes on, but the platform rises
            // only while he stands on it.
            w->playerOnPlatform = 1;
            BosLstApproachValue(&w->z, -0x16800, 0, 256, 1024);
        }
        if (w->playerOnPlatform) {
            if (BosLstAnyBitAlive(w)) {
                // A reload of 0x2000 lasts 33 frames at 256 and 17 at 512, since the value has to
                // drop below zero.
                w->cardDelay -= BosLstPlayerCardAction() ? 512 : 256;
                if (BosLstPlayerBehind(w)) w->cardDelay -= 128;
                if (w->cardDelay < 0) {
                    w->cardDelay = 0x2000;
                    BosLstRequestCardUse(w);
                    w->bitAttackStarted = 0;
                } else if ((w->platformTimer & 31) == 0) {
                    BosLstHoverBits(w);
                }
            } else {
                // With the drones gone the speed grows by 2 a frame instead of 1, up to the cap
                // below.
                w->platformSpeed++;
            }
            w->platformSpeed = w->platformSpeed + 1 > 0x900 ? 0x900 : w->platformSpeed + 1;
            BosLstFldSetScrollSpeed(w->task, w->platformSpeed);
        } else if (w->platformTimer > 180) {
            w->platformSpeed = 0;
            PlatformLeave(w);
        }
        // The step is tested again because the branch above may already have called PlatformLeave.
        // The ride ends at 1200 ticks, or when the player drops more than 24 pixels below the
        // platform; z grows downwards.
        if (w->platformStep == BOS_LST_PLATFORM_RIDE &&
            (w->platformTimer > 1199 ||
             (w->playerOnPlatform && !BosLstSummonAway() && p && p->z > w->z + w->offsetZ + 0x1800)))
            PlatformLeave(w);
        BosLstApproachValue(&w->y, 0x1F000, 0x100, 0x100, 0x100);
        return;
    }
    // LEAVE
    BosLstSetPlatformColliders(w, 0);
    ApproachValueHalfSteps(&w->z, -0x16800, 48);
    w->x += w->facing == 1 ? -0x800 : 0x800;
    // Only off screen are the drones destroyed and the ride state reset for the next visit. He is
    // put high above the half away from the player, and the hover mode brings him down.
    if (w->x < -0x7000 || w->x > 0x26000) {
        BosLstDestroyTasks(w);
        w->bitRound = 0;
        w->x = p && p->x < 0xF800 ? 0x14800 : 0xA800;
        BosLstFacePlayer(w);
        w->y = 0x1F000;
        w->z = -0x26800;
        BosLstEnterMode(w, BOS_LST_MODE_HOVER, BOS_LST_ATTACK_CTR);
        w->breakCount = 0;
        w->playerOnPlatform = 0;
        w->platformStep = BOS_LST_PLATFORM_DESCEND;
        w->platformTimer = 0;
        w->cardRequests = 0;
        w->turned = 0;
        BosLstIdleAnim(w);
    }
}


}  // namespace

// step must be 0 to 5, as it indexes the names when tracing. Clearing the timer here is what
// restarts each step's wait.
void BosLstSetDashStep(BosLstWork* w, s16 step) {
    w->dashStep = step;
    w->timer = 0;
    static const char* const kNames[] = {"FLY_OFF", "ENTER", "REQUEST", "HOLD", "PASSED", "RETURN"};
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_lst dash %s", unsigned(gFrameCounter), kNames[step]);
}

void BosLstSetPlatformColliders(BosLstWork* w, u8 on) {
    for (Collider& c : w->colliders) ColliderSetDisabled(&c, !on);
}

void BosLstUpdateMove(BosLstWork* w) {
    // Indexed by moveMode, so the order must follow the mode values. Neighbours with the same
    // picture change over without a fade.
    static const s32 kBgModes[6] = {BOS_LST_FLD_STAR_DRIFT, BOS_LST_FLD_TUNNEL,     BOS_LST_FLD_TUNNEL,
                                    BOS_LST_FLD_HORIZON,    BOS_LST_FLD_STAR_DRIFT, BOS_LST_FLD_STAR_STREAM};
    switch (w->moveMode) {
        case BOS_LST_MODE_HOVER: MoveHover(w); break;
        case BOS_LST_MODE_GROUND: MoveGround(w); break;
        case BOS_LST_MODE_KAMA: MoveKama(w); break;
        case BOS_LST_MODE_DASH: MoveDash(w); break;
        case BOS_LST_MODE_BITS: MoveBits(w); break;
        case BOS_LST_MODE_PLATFORM: MovePlatform(w); break;
        default: break;
    }
    // Read after the switch, so a mode entered during this call asks for its picture at once.
    if (w->moveMode >= 0 && w->moveMode < 6) BosLstFldSetBgMode(w->task, kBgModes[w->moveMode], w->facing);
    BosLstUpdateBob(w);
}
