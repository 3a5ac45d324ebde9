// The battle's single background-effect slot: start protocol, priority rule,
// per-frame step with depth placement, and the common tail of every effect.
#include "bg.h"
#include "bg_anim.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_effect_defs.h"
#include "card/card_sleight.h"
#include "fade.h"
#include "heap.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"

// Keeps the one effect a battle can show on its background layer. BgFxInit allocates the shared
// slot and BgFxFree drops it; a starter claims it through BgFxBegin, plays an animation with
// BgFxStartAt and installs an update function. BgFxUpdate runs that function, places the layer
// against the sprites, then advances the animation. Update functions hand over to BgFxUpdateBase,
// which positions the picture and closes the slot once the animation has stopped. While the slot
// is null, BgFxBegin refuses every start.
static BgFx* sBgFx;

BgFx* BgFxGet() { return sBgFx; }

static u16 LayerPriority() { return (gBtlWork->flags & BTL_FLAG_BOSS_BATTLE) ? 0 : 1; }

void BgFxUndoDim() { FadeToOriginal(0, 8); }

void BgFxInit(u16 colorMode, u16 bg) {
    sBgFx = static_cast<BgFx*>(EwramAlloc(sizeof(BgFx)));
    BgFx* fx = sBgFx;
    if (!fx) {
        PortLog("battle: no memory for the effect slot; effects are not shown");
        return;
    }
    for (u32 slot = 10; slot < 16; slot++) FadeSetPaletteExcluded(slot, 1);
    if (colorMode)
        BgAnimInit(bg, 0x8000, 128);
    else
        BgAnimInit(bg, 0xC000, 0);
    SetBgBlend(bg, 16, 16);
    fx->update = nullptr;
    // 255 is the weakest value, because a lower number wins.
    fx->priority = 255;
    fx->bg = bg;
    SetBgPriority(bg, LayerPriority());
    fx->scaleX = fx->scaleY = 256;
    fx->angle = 0;
    fx->timer = 0;
    fx->z = 0;
    fx->releaseFrames = 0;
    fx->flags = 0;
    fx->endSignals = 0;
}

void BgFxFree() {
    if (sBgFx) EwramFree(sBgFx);
    sBgFx = nullptr;
}

u8 BgFxIsActive() { return sBgFx && (sBgFx->flags & BGFX_FLAG_ACTIVE) ? 1 : 0; }

// A lower number wins and a tie is let through: while priority 2 plays, 3 is refused but 2 and 1
// may take over. A stopped animation protects nothing. This is more than a query, since an
// unblocked call already records the new priority.
u8 BgFxIsBlocked(u8 priority) {
    if (!sBgFx) return 1;
    if (!BgAnimIsStopped() && sBgFx->priority < priority) return 1;
    sBgFx->priority = priority;
    return 0;
}

// Leaves state, steps, targets, attack and endSignals as the last effect set them, so a starter
// must fill in those its update reads. A flag, scale or timer set before this call would be lost.
void BgFxReset() {
    BgFx* fx = sBgFx;
    if (!fx) return;
    SetBgPriority(fx->bg, LayerPriority());
    SetBgBlend(fx->bg, 16, 16);
    fx->scaleX = fx->scaleY = 256;
    fx->angle = 0;
    fx->update = nullptr;
    fx->timer = 0;
    fx->z = 0;
    // A dim still in force passes to the new effect, which undoes it when it ends.
    fx->flags = BGFX_FLAG_ACTIVE | (fx->flags & BGFX_FLAG_SCREEN_DIMMED);
    fx->releaseFrames = 0;
}

// Priority 0 takes the slot even from a running effect; other values must pass BgFxIsBlocked. On
// false the slot's effect is unchanged and the starter must return at once.
bool BgFxBegin(u8 priority) {
    if (!sBgFx) return false;
    if (priority == 0) {
        BgAnimIsStopped();
        sBgFx->priority = 0;
    } else if (BgFxIsBlocked(priority)) {
        return false;
    }
    BgFxReset();
    return true;
}

static void TraceEffect(const BgAnimationDef* def, s16 sx, s16 sy) {
    if (!PortHarnessTraceBattle()) return;
    const char* name = "?";
    for (const BgFxDefEntry& e : gBgFxDefTable)
        if (e.def == def) name = e.name;
    PortLog("trace: frame %u effect %s at %d, %d", unsigned(gFrameCounter), name, int(sx), int(sy));
}

void BgFxPlay(const BgAnimationDef* def, s32 x, s32 y, s32 z) {
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, z);
    TraceEffect(def, sx, sy);
    BgAnimStart(def, sx, sy);
}

// Does not test the slot, so call it only after BgFxBegin has returned true.
BgFx* BgFxStartAt(const BgAnimationDef* def, s32 x, s32 y, s32 z) {
    BgFx* fx = sBgFx;
    fx->x = x, fx->y = y, fx->z = z;
    BgFxPlay(def, x, y, z);
    return fx;
}

void BgFxSetEffectWeight(s32 weight) { SetBlendAlpha(16, u16(weight)); }

// Counts one phase and returns 1 on the call that enters the next. With the timer at 0 and last =
// 3, four calls return 0 and the fifth switches the state.
u8 BgFxPhaseStep(BgFx* fx, s32 last, u16 next) {
    if (fx->timer <= last) {
        fx->timer++;
        return 0;
    }
    fx->state = next;
    fx->timer = 0;
    return 1;
}

void BgFxDim() {
    FadeToAmount(0, gBtlWork->fadeAmount, 8);
    sBgFx->flags |= BGFX_FLAG_SCREEN_DIMMED;
}

// Clearing the flag first makes the undo happen once, however many of the stop, release and end
// paths are reached.
static void EndDim() {
    if (sBgFx->flags & BGFX_FLAG_SCREEN_DIMMED) {
        sBgFx->flags &= ~BGFX_FLAG_SCREEN_DIMMED;
        BgFxUndoDim();
    }
}

void BgFxUpdate() {
    BgFx* fx = sBgFx;
    if (!fx) return;
    BtlWork* w = gBtlWork;
    if (w->flags & BTL_FLAG_STOP_BGFX) {
        w->flags &= ~BTL_FLAG_STOP_BGFX;
        fx->flags &= ~BGFX_FLAG_ACTIVE;
        fx->update = nullptr;
        BgAnimStop();
        SetBgBlend(fx->bg, 16, 16);
        // A stopped effect never reaches its tail, so its dim is undone here.
        EndDim();
    }
    // Boss battles skip the placement below. Elsewhere the above flag wins over the below flag,
    // and with neither set the layer keeps its priority and only the offset changes.
    if (BgFxUpdateFunc* update = fx->update) {
        update();
        if (!(w->flags & BTL_FLAG_BOSS_BATTLE)) {
            w->bossY = fx->y;
            if (fx->flags & BGFX_FLAG_ABOVE_SPRITES) {
                SetBgPriority(fx->bg, 0);
            } else if (fx->flags & BGFX_FLAG_BELOW_SPRITES) {
                SetBgPriority(fx->bg, 1);
                w->bossPriorityOffset = -256;
            } else {
                w->bossPriorityOffset = 8;
            }
        }
    }
    BgAnimUpdate();
}

// Display frames left in the playing animation (a held frame never ends).
static s32 TimeLeft() {
    const BgAnimationDef* def = BgAnimGetCurrent();
    if (!def) return 0;
    u16 frame, tick;
    BgAnimGetFrameState(&frame, &tick);
    return s32(BgAnimGetDuration(def)) - (s32(frame) * def->frameDuration + tick);
}

// Opens the slot while the animation is still playing: update stays installed, so the picture
// keeps following its position, but priorities 0 to 2 may now replace it.
static void Release() {
    BgFx* fx = sBgFx;
    fx->flags &= ~BGFX_FLAG_ACTIVE;
    fx->priority = 2;
    EndDim();
}

void BgFxReleaseEarly(s16 frames) {
    if (sBgFx && (sBgFx->flags & BGFX_FLAG_ACTIVE) && TimeLeft() <= frames) Release();
}

void BgFxUpdateBase() {
    BgFx* fx = sBgFx;
    BtlWork* w = gBtlWork;
    // Tested before anything is drawn, so an update that wants a second animation must start it
    // before calling this function.
    if (BgAnimIsStopped()) {
        SetBgBlend(fx->bg, 16, 16);
        fx->update = nullptr;
        fx->flags &= ~BGFX_FLAG_ACTIVE;
        EndDim();
        return;
    }
    // In a versus battle, unless the player's card action is running, the other side's work
    // decides whether more stock moves are waiting. If so, the slot is released releaseFrames
    // before the animation ends.
    BtlWork* side = w;
    if ((w->flags & BTL_FLAG_VS_BATTLE) && !(w->flags & BTL_FLAG_PLAYER_CARD_ACTION) && gDorranBtlWork)
        side = gDorranBtlWork;
    if ((side->flags & BTL_FLAG_STOCK_SEQUENCE) && side->stockMove < GetStockMoveCount() &&
        (fx->flags & BGFX_FLAG_ACTIVE) && TimeLeft() <= fx->releaseFrames)
        Release();
    s16 sx, sy;
    WorldToScreen(&sx, &sy, fx->x, fx->y, fx->z);
    BgAnimSetPosition(sx, sy);
    s32 scaleX = fx->scaleX, scaleY = fx->scaleY;
    // Scales are fixed point with 256 as full size: 384 at a battle scale of 128 gives 192. A
    // negative scaleX mirrors the picture and keeps its sign here.
    if (!(fx->flags & BGFX_FLAG_IGNORE_ZOOM)) {
        scaleX = (scaleX * w->scale) >> 8;
        scaleY = (scaleY * w->scale) >> 8;
    }
    BgAnimSetTransform(u8(w->rotation + fx->angle), u32(scaleX), u32(scaleY));
}

// The setters act on whatever holds the slot; outside a battle there is none.
void BgFxSetPosition(s32 x, s32 y, s32 z) {
    if (sBgFx) sBgFx->x = x, sBgFx->y = y, sBgFx->z = z;
}
void BgFxAddPosition(s32 dx, s32 dy, s32 dz) {
    if (sBgFx) sBgFx->x += dx, sBgFx->y += dy, sBgFx->z += dz;
}
void BgFxSetTarget(s32 x, s32 y, s32 z) {
    if (sBgFx) sBgFx->targetX = x, sBgFx->targetY = y, sBgFx->targetZ = z;
}
void BgFxGetPosition(s32* x, s32* y, s32* z) {
    if (!sBgFx) return;
    if (x) *x = sBgFx->x;
    if (y) *y = sBgFx->y;
    if (z) *z = sBgFx->z;
}
void BgFxSetAngle(u8 angle) {
    if (sBgFx) sBgFx->angle = angle;
}
void BgFxSetScale(s32 scaleX, s32 scaleY) {
    if (sBgFx) sBgFx->scaleX = scaleX, sBgFx->scaleY = scaleY;
}
// Bits add up until something clears them; starting another effect does not.
void BgFxSignalEnd(u8 bit) {
    if (sBgFx && bit < 16) sBgFx->endSignals |= u16(1u << bit);
}

// Effect weight 16 - timer over the unchanged scene, then the animation stops.
void BgFxUpdateFadeOut() {
    // Expects the timer at 0. Weights run from 16 down to 0 over 17 calls, and on the last one the
    // tail sees the stopped animation and closes the slot.
    BgFx* fx = sBgFx;
    SetBlendAlpha(16, u16(16 - fx->timer));
    if (fx->timer < 16)
        fx->timer++;
    else
        BgAnimStop();
    BgFxUpdateBase();
}
