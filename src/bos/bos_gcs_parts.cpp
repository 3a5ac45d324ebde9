// The three-body boss's parts: the summon circle, the homing energy ball and
// the energy rain, the platform that carries the player to the head, and the
// rocks the drift blows across the stage.
#include <cstdint>

#include "asset_addresses.h"
#include "bos/bos.h"
#include "bos/bos_gcs_internal.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/prize_assets.h"
#include "engine_data.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "random.h"

namespace {

// Pixel offsets from x 220 and from kBosGcsBodyY, one pair for each boss frame from 21 to 27.
// CircleInit's start position is entry 0 worked out: 220 - 97 = 123, or 0x7B00, and 360 + 2 = 362,
// or 0x16A00. Change them together.
constexpr s8 kCircleOffsetsX[7] = {-97, -98, -98, -94, -92, -88, -82};
constexpr s8 kCircleOffsetsY[7] = {2, 2, 2, 0, 0, 0, -1};
// Updates each palette stays loaded. CircleUpdate wraps its index with & 7, so the table must keep
// eight entries.
constexpr s16 kCirclePaletteDurations[8] = {6, 12, 10, 9, 7, 8, 9, 10};
// Indexed by BosGcsItaState, so the order must match the enum.
const char* const kItaStates[] = {"ENTER", "WAIT", "CARRY", "FALL", "LEAVE", "END"};

// --- summon circle --------------------------------------------------------------

bool BossEnded(const GcsWork* w) { return w->state == BOS_GCS_STATE_DEFEATED || w->state == BOS_GCS_STATE_CARD_BROKEN; }

void CircleInit(void* work, const void* arg) {
    GcsCircleWork* c = static_cast<GcsCircleWork*>(work);
    c->gcs = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    c->x = 0x7B00, c->y = 0x16A00, c->z = 0;
    c->frame = 0;
    c->gfx = PrizeFrame(ASSET_BOS_GCS_CIRCLE_FRAMES, 0);
    c->paletteTimer = c->paletteFrame = c->endTimer = c->summonTimer = 0;
}

// Overwrites the colours of the bank w->palette already holds, so whatever else is drawn with that
// palette changes too. A palette is 32 bytes: 16 colours of two bytes. Does nothing when no
// palette is loaded.
void CirclePalette(GcsWork* w, u32 index) {
    if (ObjPalette* p = w->palette.get())
        LoadObjPaletteBank(p->index, BosGcsRom(AssetAddr(ASSET_BOS_GCS_CIRCLE_PALETTES) + 32 * index));
}

// Has no states of its own: it follows the boss's state and stateStep, and returns 0 as soon as
// the boss is in a state not handled here.
u8 CircleUpdate(void* work, Task*) {
    GcsCircleWork* c = static_cast<GcsCircleWork*>(work);
    GcsWork* w = c->gcs;
    if (w->state == BOS_GCS_STATE_DEFEATED) {
        BosGcsStopBgFx();
        return 0;
    }
    // The circle stays as it is for 66 more updates and ends on the 67th, or sooner if the boss
    // moves on to another state.
    if (w->state == BOS_GCS_STATE_RETURN || w->state == BOS_GCS_STATE_CARD_BROKEN) return ++c->endTimer < 67;
    if (w->state != BOS_GCS_STATE_SUMMON) return 0;
    switch (w->stateStep) {
        case 1:
        case 5: {
            // Ties the circle to the giant's pose. Boss frame 24 gives f = 3, so x is 220 - 94 =
            // 126 pixels and y is 360. Outside frames 21 to 27 the last pose is kept.
            s32 f = w->bgFrame - 21;
            if (f < 0 || f > 6) break;
            c->frame = s8(f);
            c->gfx = PrizeFrame(ASSET_BOS_GCS_CIRCLE_FRAMES, u32(f));
            c->x = 0xDC00 + kCircleOffsetsX[f] * 256;
            c->y = kBosGcsBodyY + kCircleOffsetsY[f] * 256;
            break;
        }
        case 3:
            if (++c->paletteTimer >= kCirclePaletteDurations[c->paletteFrame]) {
                c->paletteTimer = 0;
                c->paletteFrame = s16((c->paletteFrame + 1) & 7);
                CirclePalette(w, u32(c->paletteFrame));
            }
            c->summonTimer++;
            // summonTimer is never set back, so one circle makes at most two summons, 50 updates
            // apart. Each lands within 50 pixels of the circle in x and 8 in y.
            if (c->summonTimer == 60 || c->summonTimer == 110) {
                s32 x = c->x + s32(GetRandom() % 101) * 256 - 50 * 256;
                s32 y = c->y + s32(GetRandom() % 17) * 256 - 8 * 256;
                // A failed summon is logged and not tried again, as the timer has passed its mark
                // by the next update.
                if (!SpawnEnemy(0, x, y, 0)) PortLog("battle: three-body summon found no room");
            }
            break;
        // Puts the first palette back; otherwise the bank would keep whichever colours step 3
        // stopped on.
        case 4: CirclePalette(w, 0); break;
        case 6:
            c->frame = 0;
            c->gfx = PrizeFrame(ASSET_BOS_GCS_CIRCLE_FRAMES, 0);
            c->x = 0x7B00, c->y = 0x16A00;
            break;
        default: break;
    }
    return 1;
}

void CircleDraw(void* work) {
    GcsCircleWork* c = static_cast<GcsCircleWork*>(work);
    GcsWork* w = c->gcs;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, c->x, c->y, c->z);
    if (c->gfx.get() && w->tiles.get()) DrawSprite(sx, sy, c->gfx, w->tiles, w->palette, nullptr, 3072, 0xFFFF);
}

// --- energy balls ---------------------------------------------------------------

void DrawMarker(GcsWork* w, s32 x, s32 y, s32 z) {
    const u16* gfx = PrizeFrame(ASSET_BOS_GCS_MARKER_FRAMES, 0);
    if (!gfx || !w->tiles3.get()) return;
    s16 sx, sy;
    // Projected with z = 0, so the marker stays on the floor under the ball; the height changes
    // only its scale.
    WorldToScreen(&sx, &sy, x, y, 0);
    ObjAffine* affine = nullptr;
    if (z < 0 || gBtlWork->zoomScale != 0x100) {
        // Height is -z. The scale value is 512 at the floor and drops by 1 for every 128 units up:
        // at z = -0x2400, up is 72 and the scale 440. From 0xC000 up it stays at 128.
        s32 up = -z / 128;
        s32 scale = up >= 384 ? 128 : 512 - up;
        affine = AllocObjAffine(0, scale, scale, -z < 0x8000);
    }
    DrawSprite(sx, sy, gfx, w->tiles3, w->palette4, affine, 3072, 0xFFF0);
}

void Energy1Init(void* work, const void* arg) {
    GcsEnergy1Work* e = static_cast<GcsEnergy1Work*>(work);
    e->gcs = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    e->x = 0xBC00, e->y = kBosGcsBodyY, e->z = -0x2400;
    // Angles have 256 steps, with 0 straight up and 192 to the left, and negative z is up. 0xF4 is
    // therefore 12 steps left of vertical.
    e->angle = e->targetAngle = 0xF4;
    e->speed = 2048;
    e->vx = BosGcsSin(e->angle) * e->speed >> 8;
    e->vy = 0;
    e->vz = -(BosGcsCos(e->angle) * e->speed) >> 8;
    e->state = BOS_GCS_ENERGY1_SPAWN;
    e->chargeTime = 15;
    e->timer = e->retargetTimer = 0;
    e->gfx = nullptr;
    e->visible = 0;
}

// The ball itself is a background effect, which has to be told of each move; Energy1Draw adds only
// the floor marker.
void Energy1Move(GcsEnergy1Work* e) {
    e->x += e->vx;
    e->y += e->vy;
    e->z += e->vz;
    BgFxSetPosition(e->x, e->y, e->z);
}

// The turn toward the target by at most 10, between plain 0-255 values.
u8 TurnToward(u8 angle, u8 target) {
    // The difference is not wrapped at 256: from 250 toward 5 it is -245, limited to -10, giving
    // 240. Within 10 steps the target is reached exactly.
    s32 d = s32(target) - s32(angle);
    if (d > 10) d = 10;
    if (d < -10) d = -10;
    return u8(angle + d);
}

// SPAWN, FORM and an unfinished CHARGE return early, so the hit, range and boss tests below the
// switch start with the update that ends the charge.
u8 Energy1Update(void* work, Task*) {
    GcsEnergy1Work* e = static_cast<GcsEnergy1Work*>(work);
    GcsWork* w = e->gcs;
    BtlWork* b = gBtlWork;
    switch (e->state) {
        case BOS_GCS_ENERGY1_SPAWN:
            BgFxStartEnemySpawn(e->x, e->y, e->z, 256);
            e->state = BOS_GCS_ENERGY1_FORM;
            return 1;
        case BOS_GCS_ENERGY1_FORM:
            // Waits for the spawn effect to finish before the energy effect is started in its
            // place.
            if (BgFxIsActive()) return 1;
            BgFxStartGcsEnergy(e->x, e->y, e->z, 256, 15, 0);
            m4aSongNumStart(701);
            e->state = BOS_GCS_ENERGY1_CHARGE;
            return 1;
        case BOS_GCS_ENERGY1_CHARGE:
            if (++e->timer < e->chargeTime) return 1;
            e->visible = 1;
            // The depth is aimed once, at where the target is now. This speed holds for the 17 arc
            // moves and the first homing move, then becomes 0, so the homing turns only in x and
            // z.
            e->vy = (b->targetY - e->y) / 15;
            e->timer = 0;
            e->state = BOS_GCS_ENERGY1_ARC;
            break;
        case BOS_GCS_ENERGY1_ARC:
            // Over 17 updates the speed falls from 2048 to 756 and the angle from 244 to 193, so
            // the ball rises, slows and bends over until it heads almost level to the left.
            e->vx = BosGcsSin(e->angle) * e->speed >> 8;
            e->vz = -(BosGcsCos(e->angle) * e->speed) >> 8;
            e->speed -= 76;
            e->angle = u8(e->angle - 3);
            Energy1Move(e);
            if (++e->timer >= 17) e->state = BOS_GCS_ENERGY1_HOMING, e->timer = 0;
            break;
        case BOS_GCS_ENERGY1_HOMING:
            // The first homing update still uses the arc's last velocity. After that the ball
            // turns by at most 10 steps an update and gains 25 in speed, starting from the 756 the
            // arc left.
            if (e->timer++ > 0) {
                e->targetAngle = GetAngle(e->x, e->z, b->targetX, b->targetZ);
                e->angle = TurnToward(e->angle, e->targetAngle);
                e->vx = BosGcsSin(e->angle) * e->speed >> 8;
                e->vy = 0;
                e->vz = -(BosGcsCos(e->angle) * e->speed) >> 8;
                e->speed += 25;
            }
            Energy1Move(e);
            break;
        default: Energy1Move(e); break;
    }
    if (ApplyAttackBox(258, e->x, e->y, e->z, 16, 16, 16)) {
        BosGcsStopBgFx();
        m4aSongNumStart(673);
        return 0;
    }
    // Ends the ball 8 pixels above the floor or once x is outside -32 to 288 pixels.
    if (e->z >= -2048 || e->x < -0x2000 || e->x > 0x12000 || BossEnded(w)) {
        BosGcsStopBgFx();
        return 0;
    }
    return 1;
}

void Energy1Draw(void* work) {
    GcsEnergy1Work* e = static_cast<GcsEnergy1Work*>(work);
    if (e->visible) DrawMarker(e->gcs, e->x, e->y, e->z);
}

void Energy2Init(void* work, const void* arg) {
    GcsEnergy2Work* e = static_cast<GcsEnergy2Work*>(work);
    GcsWork* w = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    e->gcs = w;
    e->x = 0xBC00, e->y = kBosGcsBodyY, e->z = -0x2C00;
    e->scaleX = e->scaleY = 128;
    e->vx = e->vy = e->vz = 0;
    BgFxStartGcsEnergy(e->x, e->y, e->z, 128, 15, 0);
    m4aSongNumStart(704);
    e->state = BOS_GCS_ENERGY2_CHARGE;
    e->timer = 0;
    e->chargeTime = 15;
    e->dropCount = 0;
    // Read once at the start, so a phase change during the rain does not alter the number of
    // drops.
    e->dropTotal = s16(w->hpPhase == BOS_GCS_HP_PHASE_LOW ? 7 : w->hpPhase == BOS_GCS_HP_PHASE_MID ? 5 : 3);
    e->gfx = nullptr;
    e->visible = 0;
}

// Undoes the fade begun in ENERGY2_FADE_OUT, both after the last drop and when the boss ends
// during the rain.
void FadeBack() { FadeToOriginal(0, 8); }

// One task plays the whole attack. The ball charges, rises and bursts, then the same position
// fields serve each drop in turn, looping through SPAWN_DROP, FALL and NEXT_DROP until dropTotal
// is reached.
u8 Energy2Update(void* work, Task*) {
    GcsEnergy2Work* e = static_cast<GcsEnergy2Work*>(work);
    GcsWork* w = e->gcs;
    BtlWork* b = gBtlWork;
    u8 alive = 1;
    switch (e->state) {
        case BOS_GCS_ENERGY2_CHARGE:
            // Fifteen steps of 25 take the scale from 128 to 503.
            e->scaleX += 25, e->scaleY += 25;
            BgFxSetScale(e->scaleX, e->scaleY);
            if (++e->timer >= e->chargeTime) e->state = BOS_GCS_ENERGY2_RISE, e->timer = 0;
            break;
        case BOS_GCS_ENERGY2_RISE:
            // From -0x2C00 this takes 40 updates to pass -0xF000. The camera follows at y + z,
            // since height moves a point up the screen just as depth does.
            e->z -= 1280;
            BgFxSetPosition(e->x, e->y, e->z);
            BosGcsCameraOn(e->x, e->y + e->z);
            if (e->z < -0xF000) e->state = BOS_GCS_ENERGY2_BURST;
            break;
        case BOS_GCS_ENERGY2_BURST:
            BosGcsStopBgFx();
            BgFxStartTessalyGround(e->x, e->y, e->z, 259);
            m4aSongNumStart(705);
            e->state = BOS_GCS_ENERGY2_WAIT_BURST;
            break;
        case BOS_GCS_ENERGY2_WAIT_BURST:
            if (!BgFxIsActive()) e->state = BOS_GCS_ENERGY2_FADE_OUT;
            break;
        case BOS_GCS_ENERGY2_FADE_OUT:
            FadeToAmount(0, b->fadeAmount, 8);
            e->state = BOS_GCS_ENERGY2_SPAWN_DROP;
            break;
        case BOS_GCS_ENERGY2_SPAWN_DROP: {
            const BtlObj* p = BosGcsPlayer();
            // Without a player the drops fall around a fixed point.
            s32 px = p ? p->x : 0x8000, py = p ? p->y : kBosGcsBodyY;
            s32 r = GetRandom() & 0x7FFF;
            // Aims up to 64 pixels either side of the player. If that x would be -0x1000 or less,
            // or above 0x10FFF, the drop falls right on the player's x instead: with px = 0x2000,
            // r = 0x1000 gives 0x2000, but r = 0x1001 gives -0xFFF.
            e->x = (px + r < 0x3001 || px + r > 0x14FFF) ? px : px + r - 0x4000;
            // From 36 pixels less to 28 pixels more than the player's depth.
            e->y = py + s32(GetRandom() % 16385) - 0x2400;
            e->z = -0xF000;
            e->vz = 1536;
            BgFxStartGcsEnergy(e->x, e->y, e->z, 256, 15, 0);
            e->visible = 1;
            e->state = BOS_GCS_ENERGY2_FALL;
            break;
        }
        case BOS_GCS_ENERGY2_FALL: {
            e->z += e->vz;
            BgFxSetPosition(e->x, e->y, e->z);
            bool hit = ApplyAttackBox(260, e->x, e->y, e->z, 16, 16, 16);
            if (hit)
                m4aSongNumStart(670);
            else if (e->z >= -2048)
                m4aSongNumStart(703);
            // A hit or the floor ends the drop, so one drop hits at most once. A drop that misses
            // falls for 39 updates, from -0xF000 to -2048 or beyond at 1536 each.
            if (hit || e->z >= -2048) {
                BosGcsStopBgFx();
                e->visible = 0;
                e->dropCount++;
                e->timer = 0;
                e->state = BOS_GCS_ENERGY2_NEXT_DROP;
            }
            break;
        }
        // Between drops there is a pause of 50 updates. After the last one the task waits until no
        // background effect is active, restores the fade and ends on the next update.
        case BOS_GCS_ENERGY2_NEXT_DROP:
            if (e->dropCount < e->dropTotal) {
                if (++e->timer >= 50) e->state = BOS_GCS_ENERGY2_SPAWN_DROP;
            } else if (!BgFxIsActive()) {
                BosGcsStopBgFx();
                FadeBack();
                e->state = BOS_GCS_ENERGY2_END;
            }
            break;
        default: alive = 0; break;
    }
    // Tested after the switch, so that an effect started in this same update is stopped as well.
    if (BossEnded(w)) {
        if (BgFxIsActive()) {
            BosGcsStopBgFx();
            FadeBack();
        }
        e->visible = 0;
        return 0;
    }
    return alive;
}

void Energy2Draw(void* work) {
    GcsEnergy2Work* e = static_cast<GcsEnergy2Work*>(work);
    if (e->visible) DrawMarker(e->gcs, e->x + 256, e->y, e->z);
}

// --- platform -------------------------------------------------------------------

void TraceIta(u8 state) {
    if (state < sizeof kItaStates / sizeof kItaStates[0])
        BosGcsTrace("trace: frame %u boss task_bos_gcs platform %s", kItaStates[state]);
}

void ItaInit(void* work, const void* arg) {
    GcsItaWork* p = static_cast<GcsItaWork*>(work);
    p->gcs = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    // Starts at x 300, 120 pixels up. ENTER brings it to x 20, 20 pixels up, in 30 steps; y stays
    // put until the platform carries the player.
    p->x = 0x12C00, p->y = 0x17C00, p->z = -0x7800;
    p->vz = 0x100;
    p->gravity = 25;
    p->moveSteps = 30;
    p->lifeTimer = p->offTimer = 0;
    p->state = BOS_GCS_ITA_ENTER;
    p->gfx = PrizeFrame(ASSET_BOS_GCS_ITA_FRAMES, 0);
    p->gfx2 = PrizeFrame(ASSET_BOS_GCS_ITA_FRAMES, 1);
    ColliderInit(&p->collider, COLLIDER_TYPE_PLATFORM, 32, 3);
    ColliderSetPosition(&p->collider, p->x, p->y, p->z);
    TraceIta(p->state);
}

// Moves over the steps left toward (x, z); true when there.
bool ItaMoveToward(GcsItaWork* p, s32 x, s32 z) {
    // With no steps left it reports arrival without moving, so moveSteps must be refilled before
    // another glide.
    if (p->moveSteps <= 0) return true;
    ApproachValue(&p->x, x, p->moveSteps);
    ApproachValue(&p->z, z, p->moveSteps);
    return --p->moveSteps <= 0;
}

void ItaSetState(GcsItaWork* p, u8 state) {
    p->state = state;
    TraceIta(state);
}

// Counts in WAIT, CARRY and FALL and is never set back, so the platform leaves after 600 such
// updates even with the player aboard. Called last in those states, so LEAVE overrides a change
// made in the same update.
void ItaUpdateLifetime(GcsItaWork* p) {
    if (++p->lifeTimer < 600) return;
    p->moveSteps = 30;
    ItaSetState(p, BOS_GCS_ITA_LEAVE);
}

// Keeps the flag in the boss's shared work up to date. It runs before the state switch, which
// decides by it, and ItaDraw reads the same flag.
void ItaUpdateRider(GcsItaWork* p) {
    GcsWork* w = p->gcs;
    if (gBtlWork->platform.get() == &p->collider)
        w->flags |= GCS_FLAG_PLAYER_ON_PLATFORM;
    else
        w->flags &= ~GCS_FLAG_PLAYER_ON_PLATFORM;
}

// Covers half the distance, at most 5 pixels an update: from 0x1400 to 0x8000 the first step is
// cut from 0x3600 to 0x500, giving 0x1900. It slows down near the goal.
s32 Toward(s32 from, s32 to) {
    s32 d = (to - from) / 2;
    if (d > 0x500) d = 0x500;
    if (d < -0x500) d = -0x500;
    return from + d;
}

u8 ItaUpdate(void* work, Task*) {
    GcsItaWork* p = static_cast<GcsItaWork*>(work);
    GcsWork* w = p->gcs;
    ItaUpdateRider(p);
    bool riding = w->flags & GCS_FLAG_PLAYER_ON_PLATFORM;
    // The state test matters: setting END back to LEAVE on every update would keep the task from
    // ever ending.
    if (BosGcsDefeated(w) && p->state < BOS_GCS_ITA_LEAVE) ItaSetState(p, BOS_GCS_ITA_LEAVE);
    switch (p->state) {
        case BOS_GCS_ITA_ENTER:
            if (ItaMoveToward(p, 0x1400, -0x1400)) ItaSetState(p, BOS_GCS_ITA_WAIT);
            break;
        case BOS_GCS_ITA_WAIT:
            if (riding) ItaSetState(p, BOS_GCS_ITA_CARRY);
            ItaUpdateLifetime(p);
            break;
        case BOS_GCS_ITA_CARRY:
            if (riding) {
                const BtlObj* h = BosGcsHead(w);
                // The goal is 50 pixels left of the head, at its depth and 5 pixels lower, and is
                // taken afresh each update because the head can move.
                p->x = Toward(p->x, h->x - 0x3200);
                p->y = Toward(p->y, h->y);
                // Updates spent off the platform add up over one carry; stepping back on does not
                // clear them, but boarding again during FALL does.
                p->z = Toward(p->z, h->z + 0x500);
            } else if (++p->offTimer >= 50) {
                ItaSetState(p, BOS_GCS_ITA_FALL);
            }
            ItaUpdateLifetime(p);
            break;
        case BOS_GCS_ITA_FALL:
            if (riding) {
                p->offTimer = 0;
                ItaSetState(p, BOS_GCS_ITA_CARRY);
            } else if (p->z < 0) {
                // Falls by 256, then 281, then 306 and so on, and stops at the floor.
                p->z += p->vz;
                p->vz += p->gravity;
                if (p->z > 0) p->z = 0;
            }
            ItaUpdateLifetime(p);
            break;
        case BOS_GCS_ITA_LEAVE:
            if (ItaMoveToward(p, -0x5000, -0x1400)) ItaSetState(p, BOS_GCS_ITA_END);
            break;
        // Reached one update after END is set. The active flag is cleared here, so it stays set
        // while the platform is still leaving.
        default: w->flags &= ~GCS_FLAG_PLATFORM_ACTIVE; return 0;
    }
    // Done after the move, so that the collider stands where the platform is drawn.
    ColliderSetPosition(&p->collider, p->x, p->y, p->z);
    return 1;
}

void ItaDraw(void* work) {
    GcsItaWork* p = static_cast<GcsItaWork*>(work);
    GcsWork* w = p->gcs;
    if (!w->tiles2.get()) return;
    s16 sx, sy;
    bool ridden = w->flags & GCS_FLAG_PLAYER_ON_PLATFORM;
    if (p->gfx.get()) {
        WorldToScreen(&sx, &sy, p->x, p->y, p->z);
        u16 flags = ridden ? 2048 : GetBattleSpritePriorityFlags(p->y);
        // The sort value drops by 4 for each whole pixel of depth, as the mask removes the
        // fraction: y = 380 pixels gives 1520, and -1520 - 4096 is 59920 as a u16.
        DrawSprite(sx, sy, p->gfx, w->tiles2, w->palette2, nullptr, flags, u16(-((p->y >> 6) & 0xFFFC) - 0x1000));
    }
    if (p->gfx2.get()) {
        // The second sprite lies on the floor below, scaled by height: at 20 pixels up the value
        // is 256 - 40 = 216, and it never goes under 128.
        s32 scale = 256 - (-p->z / 128);
        if (scale < 128) scale = 128;
        WorldToScreen(&sx, &sy, p->x, p->y, 0);
        DrawSprite(sx, sy, p->gfx2, w->tiles2, w->palette3, AllocObjAffine(0, scale, scale, 0), 3072, 0xFFF0);
    }
}

// The collider lives inside the task's work, so it must be unregistered before that memory goes
// away.
void ItaDestroy(void* work) { ColliderUnregister(&static_cast<GcsItaWork*>(work)->collider); }

// --- rocks ----------------------------------------------------------------------

void RockInit(void* work, const void* arg) {
    GcsRockWork* r = static_cast<GcsRockWork*>(work);
    GcsWork* w = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    const BtlWork* b = gBtlWork;
    r->gcs = w;
    r->front = u8(GetRandom() & 1);
    // Frames 0 and 1 of this set are the platform's, 2 to 4 the rocks', which is why RockDraw uses
    // the platform's tiles2 and palette2.
    r->gfx = PrizeFrame(ASSET_BOS_GCS_ITA_FRAMES, 2 + GetRandom() % 3);
    // A front rock comes from the right while the drift blows left; a back rock the other way.
    bool fromRight = (w->driftX <= 0) == bool(r->front);
    // Starts 136 pixels from viewX, exactly on the limit RockUpdate still accepts. A drift of 0
    // counts as leftward.
    r->x = b->viewX + (fromRight ? 0x8800 : -0x8800);
    r->y = (r->front ? b->yMax : b->yMin) * 256 - 0x8C00;
    r->z = s32(GetRandom() % 101) * 256;
    // The directions mirror each other: 186 to 198 around 192 for left, 58 to 70 around 64 for
    // right, so a rock flies level or up to 6 steps above or below it.
    u32 d = GetRandom() % 13;
    u8 angle = u8(fromRight ? 198 - d : 58 + d);
    // Front rocks move at 7 to 10 pixels an update, back rocks at 4 to 6. The OR acts as an
    // addition here, because the random part is at most 512.
    s32 speed = r->front ? 1792 + s32(GetRandom() % 769) : s32((GetRandom() % 513) | 0x400);
    r->vx = speed * BosGcsSin(angle) >> 8;
    r->vz = -(speed * BosGcsCos(angle)) >> 8;
}

u8 RockUpdate(void* work, Task*) {
    GcsRockWork* r = static_cast<GcsRockWork*>(work);
    const BtlWork* b = gBtlWork;
    // Turns the rock back along its own path, without moving it in this update. The flag has to be
    // up for a single update, or the rock would flip again on the next.
    if (r->gcs->flags & GCS_FLAG_DRIFT_CHANGED) {
        r->vx = -r->vx;
        r->vz = -r->vz;
    } else {
        r->x += r->vx;
        r->z += r->vz;
    }
    return r->x >= b->viewX - 0x8800 && r->x <= b->viewX + 0x8800;
}

void RockDraw(void* work) {
    GcsRockWork* r = static_cast<GcsRockWork*>(work);
    GcsWork* w = r->gcs;
    if (!r->gfx.get() || !w->tiles2.get()) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, r->x, r->y, r->z);
    if (r->front)
        DrawSprite(sx, sy, r->gfx, w->tiles2, w->palette2, nullptr, 1024, 10);
    else
        DrawSprite(sx, sy, r->gfx, w->tiles2, w->palette2, AllocObjAffine(0, 89, 89, 0), 3072, 245);
}

}  // namespace

extern const TaskDesc gTaskDescBosGcsCircle = {"task_bos_gcs_circle", CircleInit, CircleUpdate, CircleDraw, nullptr,
                                               sizeof(GcsCircleWork)};
extern const TaskDesc gTaskDescBosGcsEnergy1 = {
    "task_bos_gcs_energy1", Energy1Init, Energy1Update, Energy1Draw, nullptr, sizeof(GcsEnergy1Work)};
extern const TaskDesc gTaskDescBosGcsEnergy2 = {
    "task_bos_gcs_energy2", Energy2Init, Energy2Update, Energy2Draw, nullptr, sizeof(GcsEnergy2Work)};
// The platform is the one task here with a destroy function, as it alone has a collider to
// unregister.
extern const TaskDesc gTaskDescBosGcsIta = {"task_bos_gcs_ita", ItaInit,           ItaUpdate, ItaDraw,
                                            ItaDestroy,         sizeof(GcsItaWork)};
extern const TaskDesc gTaskDescBosGcsRock = {"task_bos_gcs_rock", RockInit, RockUpdate, RockDraw, nullptr,
                                             sizeof(GcsRockWork)};
