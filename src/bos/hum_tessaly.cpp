// The scythe boss of battle 165 on the humanoid frame: the swoop, the
// retreat, the scythe wave, the sweep, the petal storm, the stamp and the
// flash dash, with her afterimages and petals; the petal sub-task.
#include "bos/hum_tessaly.h"

#include "bos/bos.h"
#include "bos_defs.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "card/card_sleight.h"
#include "engine_math.h"
#include "fade.h"
#include "hum_card_params.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

// World positions are fixed point with 256 units to the pixel, so a hover of -3 * kPx is -768
// units. Negative z is upward.
constexpr s32 kPx = 256;

// Each row is one recipe, picked by index in UseRecipe. Init starts her on row 1.
const u32 sHumTessalyStockMoves[2][3] = {
    {MOVE_BOSS_B, MOVE_BOSS_A, MOVE_BOSS_B},
    {MOVE_BOSS_A, MOVE_BOSS_B, MOVE_BOSS_C},
};
// Indices into the history in w->spawns, cycled one per drawn afterimage so the image flickers
// between older and newer poses. The largest is 8, so the history must hold at least 9 entries.
const u8 sAfterimageEntries[12] = {2, 4, 2, 4, 2, 6, 2, 4, 2, 6, 2, 8};
const HumSubDef sHumTessalySubDef = {HumPaletteAddr(HUM_DEF_TESSALY), 90};

const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
s32 Abs(s32 v) { return v < 0 ? -v : v; }
bool PlayerCardAction() { return gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION; }

// The states call this with restart set only on their first tick; on later ticks the animation
// must run on, or it would never reach its end. A role past the table is logged and the current
// animation stays.
void Anim(TessalyWork* w, u16 role, u16 flags, bool restart = false) {
    if (role >= HUM_TESSALY_ANIM_COUNT) {
        PortLog("battle: scythe boss animation %u past its %u entries", unsigned(role),
                unsigned(HUM_TESSALY_ANIM_COUNT));
        return;
    }
    HumSetAnim(&w->h, gHumTessalyAnimDefs, role, flags);
    if (restart) AnimReset(&w->h.anim);
}
// A frame is held for several ticks, so the timer test makes a sound or hit tied to a frame go off
// once and not on each tick of it.
bool FirstTick(const HumWork* h, u16 frame) { return AnimGetFrame(&h->anim) == frame && h->anim.timer == 0; }
// An index outside the two rows, a negative one included, leaves the current recipe in place.
void UseRecipe(TessalyWork* w, s32 recipe) {
    if (recipe >= 0 && recipe < 2) w->h.stockMoves = sHumTessalyStockMoves[recipe];
}
void Done(TessalyWork* w) { HumReturnToIdle(&w->h); }
void HideWave(TessalyWork* w) { w->sub.flags |= HUM_SUB_FLAG_HIDDEN; }
bool WaveShown(const TessalyWork* w) { return !(w->sub.flags & HUM_SUB_FLAG_HIDDEN); }
// The same state again from its first frame (the update's count brings the timer to 0).
void To(HumWork* h, u32 state) {
    HumSetState(h, state);
    h->stateTimer = -1;
}

// --- petal ---------------------------------------------------------------------

void FlwInit(void* work, const void* arg) {
    TessalyFlwWork* p = static_cast<TessalyFlwWork*>(work);
    const s32* a = static_cast<const s32*>(arg);
    p->palette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_TESSALY_PETAL_PALETTE)), 32);
    p->tiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_TESSALY_PETAL_TILES)), 256);
    p->state = HUM_TESSALY_FLW_STATE_TOSS;
    // The argument is three s32 values, x, y and z in units. They are copied because the caller's
    // array is a local.
    p->x = a[0], p->y = a[1], p->z = a[2];
    // Sideways drift is -358 to 358 units a tick, about 1.4 px either way. The upward start is 102
    // to 640 units a tick.
    p->vx = s32(GetRandom() % 717) - 358;
    p->vz = -s32(GetRandom() % 539) - 102;
    AnimInit(&p->anim, static_cast<const AnimTableEntry*>(RomPtr(AssetAddr(ASSET_HUM_TESSALY_PETAL_ANIMS))),
             static_cast<const AnimGfxEntry*>(RomPtr(AssetAddr(ASSET_HUM_TESSALY_PETAL_GFX))));
    AnimStart(&p->anim, u16(GetRandom() & 1), ANIM_FLAG_LOOP);
    p->gfx = AnimGetGfx(&p->anim);
}
u8 FlwUpdate(void* work, Task*) {
    TessalyFlwWork* p = static_cast<TessalyFlwWork*>(work);
    p->x += p->vx;
    p->z += p->vz;
    if (p->state == HUM_TESSALY_FLW_STATE_TOSS) {
        // Gravity of 17 a tick turns the toss into a fall. A start of -640 passes 460 after 65
        // ticks, a start of -102 after 34.
        p->vz += 17;
        if (p->vz > 460) p->state = HUM_TESSALY_FLW_STATE_FLUTTER;
    } else {
        // The fall slows by 12 a tick until it would turn upward, then gets a new downward push of
        // 204 to 384 and a sideways speed of 128 to 384 in the other direction. This gives the
        // swaying drop, one sway lasting 18 to 33 ticks.
        p->vz -= 12;
        if (p->vz < 0) {
            p->vz = s32(GetRandom() % 181) + 204;
            const s32 size = s32(GetRandom() % 257) + 128;
            p->vx = p->vx > 0 ? -size : size;
        }
        // The floor is tested only while fluttering, so a petal tossed from low down still gets
        // its full arc. Here the speed is never upward, so z is sure to reach 0 and end the petal.
        if (p->z >= 0) return 0;
    }
    p->gfx = AnimUpdate(&p->anim);
    return 1;
}
void FlwDraw(void* work) {
    TessalyFlwWork* p = static_cast<TessalyFlwWork*>(work);
    if (!p->gfx || !p->tiles) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, p->x, p->y, p->z);
    // The last argument sorts by depth, falling by 4 for each pixel of y: at y = 64 px it is
    // 0xEFFC - 0x100 = 0xEEFC.
    DrawSprite(sx, sy, p->gfx, p->tiles, p->palette, nullptr, 0x800, u16(0xEFFC - 4 * (p->y >> 8)));
}
void FlwDestroy(void* work) {
    TessalyFlwWork* p = static_cast<TessalyFlwWork*>(work);
    ReleaseObjGfx(&p->tiles, &p->palette);
}

}  // namespace

// A const at namespace scope is local to its file in C++ unless marked extern, and this one has to
// sit outside the unnamed namespaces to be seen elsewhere. The size must be that of the type the
// callbacks cast to.
extern const TaskDesc gTaskDescHumTessalyFlw = {"task_hum_tessaly_flw", FlwInit, FlwUpdate, FlwDraw, FlwDestroy,
                                                sizeof(TessalyFlwWork)};

namespace {

// --- the boss ------------------------------------------------------------------

void Strike(HumWork* h) {
    // The close-range hit shared by the wave and the sweep, placed 40 px ahead of her. The sound
    // plays only if the box reports a hit.
    const BtlObj* b = &h->actor;
    if (ApplyAttackBox(315, b->x + HumFwd(h, 40), b->y, b->z, 40, 12, 64)) m4aSongNumStart(525);
}

void Idle(TessalyWork* w) {
    HumWork* h = &w->h;
    Anim(w, TESSALY_ANIM_FLOAT, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    // Card moves set the hover to 0, so it is put back here.
    w->hoverZ = -3 * kPx;
    // The order is the priority: a 1 in 80 chance per tick to walk if the target is over 40 px
    // away, then leaving the edge for x = 256 px, then dodging a card action. TessalyTryJumpAway
    // changes the state itself, so she turns to the target only when it declines.
    if (Abs(h->targetX - h->actor.x) > 40 * kPx && GetRandom() % 80 == 0)
        HumSetState(h, HUM_STATE_MOVE);
    else if (HumIsNearAreaEdge(h, 40))
        TessalySwingTo(w, 256 * kPx, 48);
    else if (!(PlayerCardAction() && TessalyTryJumpAway(w)))
        HumFaceTarget(h, 8);
}

void Move(TessalyWork* w) {
    HumWork* h = &w->h;
    Anim(w, TESSALY_ANIM_GLIDE, ANIM_FLAG_LOOP);
    if (HumMoveToward(h, h->targetX, h->targetY, 358))
        HumSetState(h, HUM_STATE_IDLE);
    else if (!(PlayerCardAction() && TessalyTryJumpAway(w)))
        HumFaceTarget(h, 30);
}

void Reload(TessalyWork* w) {
    HumWork* h = &w->h;
    const BtlWork* bw = gBtlWork;
    Anim(w, TESSALY_ANIM_FLOAT, ANIM_FLAG_LOOP);
    if (PlayerCardAction() && TessalyTryJumpAway(w)) return;
    // She reloads in place until the target comes within 80 px, then swings to the far side: with
    // the target at x = 300 px she heads for 60 px inside the left edge, otherwise for 60 px
    // inside the right one.
    if (Abs(h->actor.x - h->targetX) > 80 * kPx) return;
    TessalySwingTo(w, h->targetX > 255 * kPx ? (s32(bw->xMin) + 60) * kPx : (s32(bw->xMax) - 60) * kPx, 48);
}

// Crosses to goalX along half a sine wave in depth. Enter it through TessalySwingTo, which sets
// the goal and amplitude that the first tick does not.
void Swing(TessalyWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        w->swingSteps = 60;
        w->angle = 0;
        w->swingBaseY = b->y;
        const s32 midY = (s32(gBtlWork->yMin) + s32(gBtlWork->yMax)) / 2 * kPx;
        // The arc bows toward the middle of the field's depth, so a swing begun near the front or
        // back edge does not carry her out over it.
        if (midY >= b->y)
            w->flags |= TESSALY_FLAG_SWING_DOWN;
        else
            w->flags &= u16(~TESSALY_FLAG_SWING_DOWN);
        Anim(w, TESSALY_ANIM_GLIDE, ANIM_FLAG_LOOP);
    }
    TessalySpawnFlower(w);
    if (w->swingSteps > 0) {
        ApproachValueHalfSteps(&b->x, w->goalX, w->swingSteps);
        ApproachValueHalfSteps(&w->angle, 128, w->swingSteps);
        // The angle runs from 0 to 128, half of the 256-step circle, so the offset is 0 at both
        // ends. With an amplitude of 48 the peak at angle 64 is 48 * 256 units, or 48 px. It is
        // added to the saved start y, as b->y is overwritten each tick.
        const s32 d = w->swingAmplitude * gSineTable[w->angle & 0xFF];  // px x 256 = units
        b->y = w->swingBaseY + ((w->flags & TESSALY_FLAG_SWING_DOWN) ? d : -d);
        w->swingSteps--;
        HumFaceTarget(h, 3);
        return;
    }
    HumSetState(h, HUM_STATE_IDLE);
}

void Retreat(TessalyWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    Anim(w, TESSALY_ANIM_GLIDE, 0);
    // Each tick covers a sixteenth of what is left, so 128 px begins with an 8 px step and then
    // slows.
    b->x += (w->goalX - b->x) >> 4;
    b->y += (w->goalY - b->y) >> 4;
    // Such an approach never quite arrives, hence the 8 px margin. The goal is not clamped to the
    // field, so touching the edge has to end the move too. Depth is not waited for.
    if ((h->flags & HUM_FLAG_AT_FIELD_EDGE) || Abs(b->x - w->goalX) < 8 * kPx) {
        HumSetState(h, HUM_STATE_IDLE);
        return;
    }
    HumFaceTarget(h, 1);
    TessalySpawnFlower(w);
}

void Wave(TessalyWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    HumSub* s = &w->sub;
    const BtlWork* bw = gBtlWork;
    if (h->stateTimer == 0) {
        Anim(w, TESSALY_ANIM_WAVE_SWING, 0, true);
        w->flags &= u16(~TESSALY_FLAG_EFFECT_LAUNCHED);
        s->x = b->x + HumFwd(h, 70);
        s->y = b->y;
        s->z = 0;
        w->subSpeed = 0;
        m4aSongNumStart(281);
    }
    const u16 f = AnimGetFrame(&h->anim);
    if (!(w->flags & TESSALY_FLAG_EFFECT_LAUNCHED)) {
        // Until frame 4 she closes a quarter of the depth gap each tick and the blade's start
        // follows. From then on neither y changes, so the target can step out of the blade's lane.
        if (f <= 3) {
            b->y += (h->targetY - b->y) >> 2;
            s->y = b->y;
        }
        if (FirstTick(h, 4)) {
            AnimChangeWithDef(gHumTessalyWaveAnimDefs, &s->anim, 0, 0, s->tiles);
            AnimReset(&s->anim);
            s->gfx = AnimGetGfx(&s->anim);
            w->flags |= TESSALY_FLAG_EFFECT_LAUNCHED;
            s->flags &= u16(~HUM_SUB_FLAG_HIDDEN);
            m4aSongNumStart(548);
            Strike(h);
            TessalySpawnFlower(w);
            HumTraceSub(h, "wave", "LAUNCHED");
        }
        // Flight starts on the tick after the launch; everything below assumes a launched blade.
        return;
    }
    if (f == 5 || f == 6) TessalySpawnFlower(w);
    // The blade gains 25 units a tick from rest: after 40 ticks it has covered 25 * 820 = 20500
    // units, about 80 px.
    w->subSpeed += 25;
    s->x += HumFacingLeft(h) ? -w->subSpeed : w->subSpeed;
    // From its fifth frame on, the blade's box becomes wider but much lower.
    const bool late = AnimGetFrame(&s->anim) >= 5;
    if (ApplyAttackBox(315, s->x, s->y, s->z, late ? 16 : 8, 4, late ? 20 : 64)) m4aSongNumStart(652);
    // The move lasts as long as the blade, not her animation: she returns to idle only once it is
    // 32 px outside the field.
    if (s->x < (s32(bw->xMin) - 32) * kPx || s->x > (s32(bw->xMax) + 32) * kPx) {
        HideWave(w);
        HumTraceSub(h, "wave", "GONE");
        Done(w);
    }
}

// The end of the effect moves: the animation over and the effect slot free.
void EndWithEffect(TessalyWork* w) {
    // Her animation may finish well before the background effect; waiting for both keeps her from
    // starting another move over it.
    if (w->h.stateTimer > 0 && AnimIsFinished(&w->h.anim) && !BgFxIsActive()) Done(w);
}

// The sweep runs through four states in order, wind-up, charge, release and slash, each but the
// charge waiting for its animation.
void Kama(TessalyWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    const bool first = h->stateTimer == 0;
    switch (h->state) {
        case HUM_TESSALY_STATE_KAMA_WINDUP:
            Anim(w, TESSALY_ANIM_CHARGE_START, 0, first);
            if (!first && AnimIsFinished(&h->anim)) To(h, HUM_TESSALY_STATE_KAMA_CHARGE);
            break;
        case HUM_TESSALY_STATE_KAMA_CHARGE:
            Anim(w, TESSALY_ANIM_CHARGE, ANIM_FLAG_LOOP, first);
            // Depth is followed only during the charge, a quarter of the gap per tick: 64 px
            // shrinks to 48, 36, 27. After it her line is fixed.
            b->y += (h->targetY - b->y) >> 2;
            if (h->stateTimer >= 60) To(h, HUM_TESSALY_STATE_KAMA_RELEASE);
            break;
        case HUM_TESSALY_STATE_KAMA_RELEASE:
            Anim(w, TESSALY_ANIM_RELEASE, 0, first);
            if (!first && AnimIsFinished(&h->anim)) To(h, HUM_TESSALY_STATE_KAMA_SLASH);
            break;
        // Update sends only the four sweep states here, so this is the slash.
        default:
            if (first) {
                Anim(w, TESSALY_ANIM_SWEEP, 0, true);
                m4aSongNumStart(278);
            }
            if (FirstTick(h, 1)) {
                // She turns first, so that the effect, which takes the signed x distance to the
                // target, and the strike on the next frame agree with her facing.
                HumFaceTarget(h, 1);
                BgFxStartKama(b->x, b->y, b->z, h->targetX - b->x, 316);
            }
            if (FirstTick(h, 2)) Strike(h);
            EndWithEffect(w);
            break;
    }
}

void PetalStorm(TessalyWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, TESSALY_ANIM_PETAL_STORM, 0, true);
        // The flag is shared with the scythe wave, so a value left from an earlier move must be
        // cleared; otherwise petals would fall before the storm begins.
        w->flags &= u16(~TESSALY_FLAG_EFFECT_LAUNCHED);
        m4aSongNumStart(279);
    }
    if (FirstTick(h, 4)) {
        BgFxStartHanabira(b->x, b->y, b->z - 77 * kPx, 318);
        w->flags |= TESSALY_FLAG_EFFECT_LAUNCHED;
    }
    if (w->flags & TESSALY_FLAG_EFFECT_LAUNCHED) TessalySpawnFlower(w);
    EndWithEffect(w);
}

void Stamp(TessalyWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, TESSALY_ANIM_STAMP, 0, true);
        m4aSongNumStart(281);
    }
    if (FirstTick(h, 4)) {
        m4aSongNumStart(681);
        // The ground effect starts 23 px behind her and at z = 0, whatever her own height.
        BgFxStartTessalyGround(b->x - HumFwd(h, 23), b->y, 0, 317);
    }
    if (FirstTick(h, 5)) m4aSongNumStart(682);
    EndWithEffect(w);
}

void Dash(TessalyWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    const bool first = h->stateTimer == 0;
    switch (h->state) {
        case HUM_TESSALY_STATE_DASH_WINDUP:
            if (first) {
                Anim(w, TESSALY_ANIM_DASH_WINDUP, 0, true);
                m4aSongNumStart(281);
            }
            // She creeps forward about 1 px a tick during the wind-up.
            b->x += HumFacingLeft(h) ? -261 : 261;
            if (!first && AnimIsFinished(&h->anim)) To(h, HUM_TESSALY_STATE_DASH_SLASH);
            break;
        case HUM_TESSALY_STATE_DASH_SLASH:
            if (first) {
                Anim(w, TESSALY_ANIM_DASH, 0, true);
                FadeStartIn(FADE_MODE_ADD_WHITE, 20);
                FadeLock();
                m4aSongNumStart(706);
                gBtlWork->pendingHitStop = 20;
                // She jumps 80 px in a single tick, so the attack box is put at the midpoint of
                // the path, 40 px from the old x. Placed from the new x it would miss what she
                // passed through.
                const s32 oldX = b->x;
                b->x += HumFwd(h, 80);
                ApplyAttackBox(319, oldX + HumFwd(h, 40), b->y, 0, 40, 16, 40);
            }
            if (h->stateTimer >= 60) To(h, HUM_TESSALY_STATE_DASH_END);
            break;
        default:
            Anim(w, TESSALY_ANIM_DASH_END, 0, first);
            if (!first && AnimIsFinished(&h->anim)) Done(w);
            break;
    }
}

void TakeCardMove(TessalyWork* w) {
    HumWork* h = &w->h;
    u32 move;
    // With no move resolved, state and hover stay as they were.
    if (!HumResolveTracedCardMove(h, &move)) return;
    w->hoverZ = 0;
    HumEnterMoveState(h, TessalyStateForMove(move));
}

void Init(void* work, const void*) {
    TessalyWork* w = static_cast<TessalyWork*>(work);
    HumWork* h = &w->h;
    HumInit(h, &gHumDefs[HUM_DEF_TESSALY]);
    HumSubInit(h, &w->sub, &sHumTessalySubDef);
    w->sub.flags = HUM_SUB_FLAG_IN_FRONT | HUM_SUB_FLAG_HIDDEN;
    w->flags = 0;
    w->hoverZ = -3 * kPx;
    w->afterimageTimer = 0;
    w->swingAmplitude = 0;
    w->swingSteps = 0;
    w->angle = 0;
    w->subSpeed = 0;
    // Needs HumInit to have placed the actor first.
    w->goalX = h->actor.x, w->goalY = h->actor.y;
    Anim(w, TESSALY_ANIM_FLOAT, ANIM_FLAG_LOOP);
    // Fills the whole history with the starting pose, so an afterimage drawn in the first ticks
    // never reads an unset entry.
    for (DorranSpawn& s : w->spawns) DorranSaveAfterimage(h, &s);
    TaskPoolInit(&w->petals, TESSALY_PETAL_POOL);
    w->params = HumGetCardParams(gBtlWork->battleId);
    UseRecipe(w, 1);
}

u8 Update(void* work, Task*) {
    TessalyWork* w = static_cast<TessalyWork*>(work);
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    // The target comes first, because the state handlers below steer by it.
    GetEnemyTargetPosition(b, &h->targetX, &h->targetY, &h->targetZ);
    // Decided afresh each tick from the state the handlers leave behind.
    w->flags &= u16(~TESSALY_FLAG_AFTERIMAGE);
    const s32 r = HumUpdateReaction(h);
    if (r == BTL_REACTION_CARD_BROKEN) {
        // A broken card takes her out of the wave state before the blade reaches its own end, so
        // it has to be hidden here.
        HideWave(w);
    } else if (r == BTL_REACTION_CARD_ACTION) {
        // The move begins in this same tick, and the handlers do their one-time setup only at
        // timer 0.
        h->stateTimer = 0;
        TakeCardMove(w);
    }
    if (HumDecidesNewRecipe(h, w->params)) UseRecipe(w, HumPickNewRecipe(w->params));
    const u32 state = h->state;
    switch (state) {
        case HUM_STATE_IDLE: Idle(w); break;
        case HUM_STATE_HURT:
            TessalySpawnFlower(w);
            Anim(w, TESSALY_ANIM_HURT, 0);
            break;
        case HUM_STATE_DEFEATED:
        case HUM_STATE_CARD_BROKEN:
        case HUM_STATE_STUNNED:
        case HUM_STATE_GRAVITY: Anim(w, TESSALY_ANIM_HURT, 0); break;
        case HUM_STATE_MOVE: Move(w); break;
        case HUM_STATE_ENTER:
        case HUM_STATE_USE_ITEM: Anim(w, TESSALY_ANIM_FLOAT, ANIM_FLAG_LOOP); break;
        case HUM_STATE_RELOAD: Reload(w); break;
        case HUM_TESSALY_STATE_SWING: Swing(w); break;
        case HUM_TESSALY_STATE_RETREAT: Retreat(w); break;
        case HUM_TESSALY_STATE_SCYTHE_WAVE: Wave(w); break;
        case HUM_TESSALY_STATE_KAMA_WINDUP:
        case HUM_TESSALY_STATE_KAMA_CHARGE:
        case HUM_TESSALY_STATE_KAMA_RELEASE:
        case HUM_TESSALY_STATE_KAMA_SLASH: Kama(w); break;
        case HUM_TESSALY_STATE_PETAL_STORM: PetalStorm(w); break;
        case HUM_TESSALY_STATE_STAMP: Stamp(w); break;
        case HUM_TESSALY_STATE_DASH_WINDUP:
        case HUM_TESSALY_STATE_DASH_SLASH:
        case HUM_TESSALY_STATE_DASH_END: Dash(w); break;
        default: break;
    }
    // Counted only if the handler stayed in its state, so that a state it has just entered keeps
    // the timer value set on entry.
    if (state >= HUM_STATE_OWN && h->state == state) h->stateTimer++;
    const bool wave = h->state == HUM_TESSALY_STATE_SCYTHE_WAVE && (w->flags & TESSALY_FLAG_EFFECT_LAUNCHED);
    // This relies on the order of the enum: states from the swing upward leave afterimages. A
    // launched wave is left out because the blade and the afterimage share w->sub.
    if (h->state >= HUM_TESSALY_STATE_SWING && !wave) w->flags |= TESSALY_FLAG_AFTERIMAGE;
    HumHover(h, w->hoverZ, 3, 4);
    TaskPoolUpdate(&w->petals);
    return HumUpdateAndPublish(h);
}

void Draw(void* work) {
    TessalyWork* w = static_cast<TessalyWork*>(work);
    HumDraw(&w->h);
    TessalyDrawTail(w);
}

void Destroy(void* work) {
    TessalyWork* w = static_cast<TessalyWork*>(work);
    HumReleaseResources(&w->h);
    TaskPoolDestroy(&w->petals);
}

}  // namespace

// For the moves made of several states this gives the first one; Kama and Dash step through the
// rest.
s32 TessalyStateForMove(u32 move) {
    switch (move) {
        case MOVE_BOSS_A: return HUM_TESSALY_STATE_SCYTHE_WAVE;
        case MOVE_BOSS_B: return HUM_TESSALY_STATE_STAMP;
        case MOVE_BOSS_C:
        case MOVE_BOSS_D: return HUM_TESSALY_STATE_DASH_WINDUP;
        case kMoveTessalyPetals: return HUM_TESSALY_STATE_PETAL_STORM;
        case kMoveTessalySweep: return HUM_TESSALY_STATE_KAMA_WINDUP;
        default: return -1;
    }
}

void TessalySwingTo(TessalyWork* w, s32 x, s16 amplitude) {
    w->goalX = x;
    w->swingAmplitude = amplitude;
    HumSetState(&w->h, HUM_TESSALY_STATE_SWING);
}

void TessalyJumpOffset(TessalyWork* w, s32 distance) {
    HumWork* h = &w->h;
    const BtlWork* bw = gBtlWork;
    // Backward is measured from her facing, so she must already face the target, as
    // TessalyTryJumpAway sees to.
    w->goalX = h->actor.x - HumFwd(h, distance);
    w->hoverZ = -3 * kPx;
    // Picks the depth edge away from the target: if her y is the smaller, she goes to 16 px inside
    // yMin.
    w->goalY = h->actor.y < h->targetY ? (s32(bw->yMin) + 16) * kPx : (s32(bw->yMax) - 16) * kPx;
    HumSetState(h, HUM_TESSALY_STATE_RETREAT);
}

// True means a dodge state has been entered and the caller must leave the state alone. False means
// the player is out of reach, and only her target and facing were updated.
bool TessalyTryJumpAway(TessalyWork* w) {
    HumWork* h = &w->h;
    GetEnemyTargetPosition(&h->actor, &h->targetX, &h->targetY, &h->targetZ);
    HumFaceTarget(h, 1);
    if (!HumIsInPlayerReach(h, 256, 256, 256)) return false;
    // An airborne player always makes her retreat; otherwise it is an even chance between
    // retreating and swinging past.
    if ((gBtlWork->flags & BTL_FLAG_PLAYER_AIRBORNE) || !(GetRandom() & 1)) {
        TessalyJumpOffset(w, 128);
    } else {
        const BtlObj* p = gBtlWork->actor;
        const bool left = p && (p->flags & BTLOBJ_FLAG_FACING_LEFT);
        // Aims 40 px behind the player's back: to the right of one facing left, to the left of one
        // facing right. Without an actor the target's x is used as if facing right.
        TessalySwingTo(w, (p ? p->x : h->targetX) + (left ? 40 : -40) * kPx, 48);
    }
    return true;
}

bool TessalySpawnFlower(TessalyWork* w) {
    // Callers may ask on every tick; the global frame counter thins this to one petal in five
    // frames. False therefore means either not due or no petal made.
    if (gFrameCounter % 5 != 0) return false;
    const BtlObj* b = &w->h.actor;
    // Scatter around her body's centre: 32 px either way in x, 16 in y, and from 16 px above to 24
    // below.
    const s32 dx = s32(GetRandom() % 65) - 32, dy = s32(GetRandom() % 33) - 16, dz = s32(GetRandom() % 41) - 16;
    const s32 pos[3] = {b->x + dx * kPx, b->y + dy * kPx, b->z - s32(b->centerHeight) * kPx + dz * kPx};
    return TaskCreate(&w->petals, &gTaskDescHumTessalyFlw, pos) != nullptr;
}

// The timer is an s16 that wraps to negative values. Read as u16 it stays a valid index: 32767
// gives 7 and the next value, -32768, reads as 32768 and gives 8.
u16 TessalyAfterimageEntry(s16 afterimageTimer) { return sAfterimageEntries[u16(afterimageTimer) % 12]; }

void TessalyDrawTail(TessalyWork* w) {
    if ((w->flags & TESSALY_FLAG_AFTERIMAGE) && !WaveShown(w)) {
        // Drawing comes before the history shifts, so entry 0 is still the pose of the previous
        // draw and entry 2 that of three draws ago.
        DorranDrawAfterimageBlend(&w->h, &w->sub, &w->spawns[TessalyAfterimageEntry(w->afterimageTimer)], 4, 14);
        w->afterimageTimer++;
    }
    // Runs from the oldest entry down, so each is copied before it is overwritten; the other way
    // round, entry 0 would spread through the whole history. It is kept up even when no afterimage
    // shows, so that the next one starts from recent poses.
    for (int i = DORRAN_SPAWN_COUNT - 1; i > 0; i--) w->spawns[i] = w->spawns[i - 1];
    DorranSaveAfterimage(&w->h, &w->spawns[0]);
    TaskPoolDraw(&w->petals);
}

extern const TaskDesc gTaskDescHumTessaly = {"task_hum_tessaly", Init, Update, Draw, Destroy, sizeof(TessalyWork)};
