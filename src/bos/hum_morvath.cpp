// The arena villain of battle 160 on the humanoid frame: the drift around the
// player, the calm shot, the enrage, and the enraged nail, fire ball and
// flame spread with its two flame columns.
#include "bos/hum_morvath.h"

#include <cstdint>

#include "bos/bos.h"
#include "bos_defs.h"
#include "btl/btl_attack.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "card/card_sleight.h"
#include "engine_math.h"
#include "hum_card_params.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"

namespace {

constexpr s32 kPx = 256;
// World z grows downward, so a negative height is above the floor: this is 10 px up, or -2560.
constexpr s32 kHoverZ = -10 * kPx;
constexpr s32 kBallFloor = -15 * kPx;
// The spread sets its ending flag on tick 180, then shrinks the columns over the next kSpreadSteps
// ticks, 181 to 188, and leaves its state on tick 188.
constexpr s32 kSpreadEndAt = 180;
constexpr u16 kSpreadSteps = 8;
// Indexed like flameTiles, from the hand to the tip. Each size must hold the frames of the
// animation Init gives that slot, and Init hands the entries out in reverse order.
constexpr u16 kFlameSlotBytes[MORVATH_FLAME_COUNT] = {128, 640, 928};

const HumSubDef sHumMorvathSubDef = {AssetAddr(ASSET_HUM_MORVATH_PALETTES), 75};
const u32 sHumMorvathStockMoves[3] = {MOVE_BOSS_A, MOVE_BOSS_A, MOVE_BOSS_A};
// Read through MorvathStateForMove while enraged, this is spread, nail, spread; the calm list
// above gives the shot three times.
const u32 sHumMorvathAngryStockMoves[3] = {MOVE_BOSS_B, MOVE_BOSS_A, MOVE_BOSS_B};

// Graphics frames 2-8, then every other frame.
constexpr MorvathHands kHands[8] = {
    {44, -50, 2, -44},  {44, -39, 33, -32}, {46, -42, 21, -32}, {46, -50, -3, -30},
    {48, -43, -2, -30}, {45, -43, 2, -31},  {42, -48, 19, -34}, {33, -49, 20, -41},
};

const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
// Turns y into four key steps per pixel with the low two bits clear, which leaves room to order
// sprites on one pixel row. For example, y = 100 px is 25600, 25600 / 64 = 400.
u16 DepthKey(s32 y) { return u16((y / 64) & ~3); }
bool Angry(const MorvathWork* w) { return w->morvathFlags & MORVATH_FLAG_ANGRY; }
// The columns need all three tile slots and the palette; if one is lacking, the spread runs
// without drawing them or hitting with them.
bool FlamesReady(const MorvathWork* w) {
    for (const auto& t : w->flameTiles)
        if (!t) return false;
    return w->flamePalette != nullptr;
}

void Anim(MorvathWork* w, u16 role, u16 flags, bool restart = false) {
    // A role past the table is logged and dropped, so the current animation stays and the table is
    // not read out of bounds.
    if (role >= HUM_MORVATH_ANIM_COUNT) {
        PortLog("battle: arena villain animation %u past its %u entries", unsigned(role),
                unsigned(HUM_MORVATH_ANIM_COUNT));
        return;
    }
    HumSetAnim(&w->h, gHumMorvathAnimDefs, role, flags);
    if (restart) AnimReset(&w->h.anim);
}
// Also asks for timer 0, so that a sound or a switch tied to a frame does not repeat on each tick
// the frame is held.
bool FirstTick(const AnimState* a, u16 frame) { return AnimGetFrame(a) == frame && a->timer == 0; }

// The flame layer restarted on `entry` and shown.
void ShowLayer(MorvathWork* w, u16 entry, u16 flags) {
    HumSub* s = &w->flameLayer;
    if (entry >= HUM_MORVATH_EFFECT_ANIM_COUNT) {
        PortLog("battle: arena villain flame layer animation %u past its %u entries", unsigned(entry),
                unsigned(HUM_MORVATH_EFFECT_ANIM_COUNT));
        return;
    }
    AnimChangeWithDef(gHumMorvathEffectAnimDefs, &s->anim, entry, flags, s->tiles);
    AnimReset(&s->anim);
    // Fetches the graphics at once, so the layer is not unhidden with a frame of its previous
    // animation.
    s->gfx = AnimGetGfx(&s->anim);
    s->flags &= ~HUM_SUB_FLAG_HIDDEN;
}
void HideLayer(MorvathWork* w) { w->flameLayer.flags |= HUM_SUB_FLAG_HIDDEN; }
void LayerAtBody(MorvathWork* w) {
    const BtlObj* b = &w->h.actor;
    w->flameLayer.x = b->x, w->flameLayer.y = b->y, w->flameLayer.z = b->z;
}
u16 LayerFrame(const MorvathWork* w) { return AnimGetFrame(&w->flameLayer.anim); }

void UseRecipe(MorvathWork* w, bool angry) {
    w->h.stockMoves = angry ? sHumMorvathAngryStockMoves : sHumMorvathStockMoves;
}
void UsePalette(MorvathWork* w, bool angry) {
    HumWork* h = &w->h;
    // Keeps the chosen address in paletteData as well as loading it, so the stored pointer and the
    // loaded colours agree.
    h->paletteData = RomPtr(h->def->palette + (angry ? 32 : 0));  // the enraged colours follow the calm ones
    HumLoadPalette(h, h->paletteData);
}

// The common end: at the end of the body animation the layer goes, IDLE.
void CommonEnd(MorvathWork* w) {
    // The body animation decides the end, not the layer's: a layer still playing is hidden all the
    // same.
    if (!AnimIsFinished(&w->h.anim)) return;
    HideLayer(w);
    HumReturnToIdle(&w->h);
}

// Steers toward a goal that circles the player, rather than placing him on the ellipse, so he can
// start from wherever the last state left him.
void Drift(MorvathWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    // The angle has 256 steps and loses 2 per tick, so a lap takes 128 ticks. At stateTimer 32 it
    // is u8(-64) = 192: the sine is at its minimum and the goal is at the far left, level with the
    // player in y.
    const u8 a = u8(-2 * h->stateTimer);
    const s32 gx = h->targetX + 90 * gSineTable[a];
    const s32 gy = h->targetY - 45 * gSineTable[u8(a + 64)];
    HumMoveToward(h, gx, gy, Angry(w) ? 819 : 320);
    HumFaceTarget(h, 5);
    const u16 id = h->anim.animId;
    // Forward or backward is chosen again only when a drift animation has finished or another one
    // was playing; a change of direction midway does not restart it.
    if ((id != MORVATH_ANIM_DRIFT && id != MORVATH_ANIM_DRIFT_BACK) || AnimIsFinished(&h->anim)) {
        const bool ahead = HumFacingLeft(h) ? gx < b->x : gx > b->x;
        Anim(w, ahead ? MORVATH_ANIM_DRIFT : MORVATH_ANIM_DRIFT_BACK, 0, true);
    }
    h->stateTimer++;
}

void Enrage(MorvathWork* w) {
    HumWork* h = &w->h;
    if (h->stateTimer == 0) {
        Anim(w, MORVATH_ANIM_ENRAGE, 0, true);
        ShowLayer(w, MORVATH_FX_ENRAGE, 0);
    }
    LayerAtBody(w);
    if (FirstTick(&w->flameLayer.anim, 1)) m4aSongNumStart(620);
    // The rage takes hold here, not on entry: palette, flag, recipe and ball counter change
    // together. If a hit cuts the state before body frame 5, he stays calm.
    if (FirstTick(&h->anim, 5)) {
        UsePalette(w, true);
        w->morvathFlags |= MORVATH_FLAG_ANGRY;
        UseRecipe(w, true);
        w->angryAttacks = 0;
    }
    // Counted before CommonEnd, which may change the state; the setup of a state depends on
    // finding stateTimer at 0.
    h->stateTimer++;
    CommonEnd(w);
}

void Shot(MorvathWork* w) {
    HumWork* h = &w->h;
    const BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, MORVATH_ANIM_SHOT, 0, true);
        ShowLayer(w, MORVATH_FX_SHOT, 0);
        // Placed once, so the flame stays where it was cast, while the attack box below is
        // measured from the body on each tick.
        LayerAtBody(w);
        m4aSongNumStart(253);
    }
    if (LayerFrame(w) == 2) ApplyAttackBox(286, b->x + HumFwd(h, 32), b->y, b->z, 24, 16, 60);
    if (FirstTick(&w->flameLayer.anim, 1)) m4aSongNumStart(622);
    h->stateTimer++;
    CommonEnd(w);
}

void Nail(MorvathWork* w) {
    HumWork* h = &w->h;
    const BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, MORVATH_ANIM_NAIL, 0, true);
        ShowLayer(w, MORVATH_FX_NAIL, 0);
    }
    LayerAtBody(w);
    const u16 f = LayerFrame(w);
    // The box is tried on every tick of layer frames 2 to 4, and the sound plays only when it
    // reports a hit.
    if (f >= 2 && f <= 4 && ApplyAttackBox(287, b->x + HumFwd(h, 30), b->y, b->z, 30, 16, 60)) m4aSongNumStart(505);
    h->stateTimer++;
    CommonEnd(w);
}

// The arena limits are in pixels and x is in 1/256 px, hence the scaling. A point exactly on the
// widened limit still counts as inside.
bool OutsideArena(s32 x, s32 margin) {
    const BtlWork* b = gBtlWork;
    return x < (s32(b->xMin) - margin) * kPx || x > (s32(b->xMax) + margin) * kPx;
}

// Runs two states. In the first the layer is a casting effect held at the body, and its end, not
// the body's, releases the ball. In the second the same layer is the ball and moves on its own.
void FireBall(MorvathWork* w) {
    HumWork* h = &w->h;
    const BtlObj* b = &h->actor;
    HumSub* s = &w->flameLayer;
    if (h->state == HUM_MORVATH_STATE_FLAMEPEAK_BALL_START) {
        if (h->stateTimer++ == 0) {
            Anim(w, MORVATH_ANIM_BALL_CAST, 0, true);
            ShowLayer(w, MORVATH_FX_BALL_CAST, 0);
            m4aSongNumStart(252);
            m4aSongNumStart(693);
        }
        LayerAtBody(w);
        if (AnimIsFinished(&s->anim)) HumSetState(h, HUM_MORVATH_STATE_FLAMEPEAK_BALL);
        return;
    }
    if (h->stateTimer++ == 0) {
        ShowLayer(w, MORVATH_FX_BALL, ANIM_FLAG_LOOP);
        s->x = b->x + HumFwd(h, 10), s->y = b->y, s->z = b->z - 78 * kPx;
        w->subVz = 0;
        m4aSongNumStart(621);
    }
    s->x += HumFwd(h, 7);
    // Closes a sixteenth of the gap to the player's y per tick, so the ball curves toward him but
    // can be sidestepped.
    s->y += (h->targetY - s->y) >> 4;
    s->z += w->subVz;
    w->subVz += 89;
    // A bounce puts the ball back at 15 px above the floor and returns half its speed. Cast from a
    // body at z -2560, it starts at -22528 and passes -3840 on its 21st tick; subVz is then 1869
    // and becomes -934.
    if (s->z > kBallFloor) {
        s->z = kBallFloor;
        w->subVz = -(w->subVz / 2);
    }
    if (ApplyAttackBox(288, s->x, s->y, s->z, 16, 16, 16)) m4aSongNumStart(556);
    // A hit does not stop the ball. The attack ends only once the ball is more than 32 px past
    // either side.
    if (!OutsideArena(s->x, 32)) return;
    HideLayer(w);
    MorvathEndAttack(w);
}

void Spread(MorvathWork* w) {
    HumWork* h = &w->h;
    switch (h->state) {
        case HUM_MORVATH_STATE_FLAME_SPREAD_START:
            if (h->stateTimer++ == 0) Anim(w, MORVATH_ANIM_SPREAD_START, 0, true);
            // Moves on at body frame 4 without waiting for the animation to finish; the next state
            // starts its own looping one.
            if (AnimGetFrame(&h->anim) >= 4) HumSetState(h, HUM_MORVATH_STATE_FLAME_SPREAD);
            break;
        case HUM_MORVATH_STATE_FLAME_SPREAD: MorvathSpreadFrame(w); break;
        case HUM_MORVATH_STATE_FLAME_SPREAD_END:
            if (h->stateTimer++ == 0) Anim(w, MORVATH_ANIM_SPREAD_END, 0, true);
            if (AnimIsFinished(&h->anim)) HumReturnToIdle(h);
            break;
        default: break;
    }
}

void TakeCardMove(MorvathWork* w) {
    HumWork* h = &w->h;
    u32 move;
    // With no move resolved the state is left as it was. A move outside the table passes -1 on to
    // HumEnterMoveState.
    if (!HumResolveTracedCardMove(h, &move)) return;
    HumEnterMoveState(h, MorvathStateForMove(move, Angry(w)));
}

// Each column's point moves a fraction toward its goal: x forward, z up from the body.
void Toward(const HumWork* h, s32* x, s32* y, s32* z, s32 fwd, s32 up, u8 shift) {
    // The shift sets the lag: 1 covers half of the remaining gap per tick, 4 only a sixteenth.
    // Larger shifts toward the tip make the column trail behind the hand.
    const BtlObj* b = &h->actor;
    *x += (b->x + HumFwd(h, fwd) - *x) >> shift;
    *y += (b->y - *y) >> shift;
    *z += (b->z + up * kPx - *z) >> shift;
}

// Stacks all three points of a column near its hand, so they unfold from there instead of sweeping
// in from where the last spread ended.
void StartColumns(MorvathWork* w) {
    const HumWork* h = &w->h;
    const BtlObj* b = &h->actor;
    const s32 starts[2][2] = {{40, -54}, {-6, -52}};
    for (int c = 0; c < 2; c++) {
        MorvathSub* col = &w->columns[c];
        const s32 x = b->x + HumFwd(h, starts[c][0]), z = b->z + starts[c][1] * kPx;
        col->groundY = b->y;
        col->x = col->x2 = col->x3 = x;
        col->y = col->y2 = col->y3 = b->y;
        col->z = col->z2 = col->z3 = z;
    }
}

void Init(void* work, const void*) {
    MorvathWork* w = static_cast<MorvathWork*>(work);
    HumWork* h = &w->h;
    HumInit(h, &gHumDefs[HUM_DEF_MORVATH]);
    HumSubInit(h, &w->flameLayer, &sHumMorvathSubDef);
    w->flameLayer.flags = HUM_SUB_FLAG_IN_FRONT | HUM_SUB_FLAG_HIDDEN;
    h->actor.flags |= BTLOBJ_FLAG_ABSORB_FIRE;
    h->flags |= HUM_FLAG_BOSS_DEATH;
    w->morvathFlags = 0;
    w->angryAttacks = 0;
    w->hoverZ = kHoverZ;
    w->subVz = 0;
    w->scale = 256;
    w->spreadSteps = 0;
    w->pad = 0;
    for (auto& c : w->columns) c = MorvathSub{};
    // Slot i plays entry 2 - i, so slot 0 at the hand gets the last entry. A slot without tiles
    // keeps null graphics, which DrawColumns skips.
    for (int i = 0; i < MORVATH_FLAME_COUNT; i++) {
        w->flameTiles[i] = AllocObjTiles(kFlameSlotBytes[i], nullptr);
        AnimInit(&w->flameAnims[i], nullptr, nullptr);
        w->flameGfx[i] = nullptr;
        if (!w->flameTiles[i]) continue;
        AnimChangeWithDef(gHumMorvathFlameAnimDefs, &w->flameAnims[i], u16(MORVATH_FLAME_COUNT - 1 - i), ANIM_FLAG_LOOP,
                          w->flameTiles[i]);
        w->flameGfx[i] = AnimGetGfx(&w->flameAnims[i]);
    }
    w->flamePalette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_MORVATH_FLAME_PALETTE)), 32);
    if (!FlamesReady(w)) PortLog("battle: arena villain flame slots not allocated; no flame columns");
    w->params = HumGetCardParams(gBtlWork->battleId);
    UseRecipe(w, false);
    Anim(w, MORVATH_ANIM_DRIFT_BACK, ANIM_FLAG_LOOP);
}

u8 Update(void* work, Task*) {
    MorvathWork* w = static_cast<MorvathWork*>(work);
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    GetEnemyTargetPosition(b, &h->targetX, &h->targetY, &h->targetZ);
    // Taken before HumUpdateReaction, which can change the state; comparing both shows whether an
    // attack was cut short.
    const u32 before = h->state;
    s32 r = HumUpdateReaction(h);
    // A card break puts his fire out; so does any reaction that ends an attack
    // (a hit, the defeat), or the layer and the columns would hang where they were.
    const bool attackCut = before >= HUM_STATE_OWN && h->state < HUM_STATE_OWN;
    if (r == BTL_REACTION_CARD_BROKEN || (attackCut && r != BTL_REACTION_CARD_ACTION)) {
        HideLayer(w);
        if (w->morvathFlags & MORVATH_FLAG_FLAMES_ACTIVE) HumTraceSub(h, "flames", "OFF");
        // Only the flames go out. MORVATH_FLAG_ANGRY stays, so a hit does not end the rage, and a
        // leftover ending flag is cleared when the next spread starts.
        w->morvathFlags &= ~MORVATH_FLAG_FLAMES_ACTIVE;
    } else if (r == BTL_REACTION_CARD_ACTION) {
        // Cleared before the move is taken, since the attack states do their setup on timer 0.
        h->stateTimer = 0;
        TakeCardMove(w);
    }
    if (const HumCardParams* p = w->params) {
        // Works on a copy because the parameters are const. An enragedInterval of 0 keeps the calm
        // interval.
        HumCardParams paced = *p;
        if (Angry(w) && p->enragedInterval) paced.interval = p->enragedInterval;
        HumDecidesNewRecipe(h, &paced);  // his recipe changes only with his rage
    }
    // Set anew each tick; the hurt states and the spread lower it to 0 in the switch, and
    // MorvathHover then applies the result.
    w->hoverZ = kHoverZ;
    switch (h->state) {
        case HUM_STATE_IDLE:
        case HUM_STATE_MOVE: Drift(w); break;
        case HUM_STATE_HURT:
        case HUM_STATE_DEFEATED:
        case HUM_STATE_CARD_BROKEN:
        case HUM_STATE_STUNNED:
        case HUM_STATE_GRAVITY:
            w->hoverZ = 0;
            Anim(w, MORVATH_ANIM_HURT, 0);
            break;
        case HUM_STATE_ENTER:
        case HUM_STATE_RELOAD:
        case HUM_STATE_USE_ITEM: Anim(w, MORVATH_ANIM_DRIFT_BACK, ANIM_FLAG_LOOP); break;
        case HUM_MORVATH_STATE_ENRAGE: Enrage(w); break;
        case HUM_MORVATH_STATE_FLAMERISE_SHOT: Shot(w); break;
        case HUM_MORVATH_STATE_NAIL_OF_FLAME: Nail(w); break;
        case HUM_MORVATH_STATE_FLAMEPEAK_BALL_START:
        case HUM_MORVATH_STATE_FLAMEPEAK_BALL: FireBall(w); break;
        case HUM_MORVATH_STATE_FLAME_SPREAD_START:
        case HUM_MORVATH_STATE_FLAME_SPREAD:
        case HUM_MORVATH_STATE_FLAME_SPREAD_END: Spread(w); break;
        default: break;
    }
    MorvathHover(w);
    // The flame animations advance only while the columns are out, and a null result keeps the
    // last graphics.
    if (w->morvathFlags & MORVATH_FLAG_FLAMES_ACTIVE)
        for (int i = 0; i < MORVATH_FLAME_COUNT; i++)
            if (const u16* f = AnimUpdate(&w->flameAnims[i])) w->flameGfx[i] = f;
    return HumUpdateAndPublish(h);
}

void DrawColumns(MorvathWork* w) {
    const HumWork* h = &w->h;
    const bool left = HumFacingLeft(h);
    for (const MorvathSub& c : w->columns) {
        // Priority and depth use the ground line, not the height of each flame, so a whole column
        // sorts as one object standing at groundY.
        u16 flags = GetBattleSpritePriorityFlags(c.groundY);
        ObjAffine* affine = nullptr;
        // At full size no affine matrix is taken; while growing or shrinking, one matrix serves
        // all three sprites of a column.
        if (w->scale == 256) {
            if (!left) flags |= SPRITE_FLAG_HFLIP;
        } else {
            affine = AllocObjAffine(0, left ? -w->scale : w->scale, w->scale, 0);
        }
        const s32 pts[MORVATH_FLAME_COUNT][3] = {{c.x, c.y, c.z}, {c.x2, c.y2, c.z2}, {c.x3, c.y3, c.z3}};
        for (int j = 0; j < MORVATH_FLAME_COUNT; j++) {
            if (!w->flameGfx[j] || !w->flameTiles[j]) continue;
            s16 sx, sy;
            WorldToScreen(&sx, &sy, pts[j][0], pts[j][1], pts[j][2]);
            // The base key ends in binary 11, so taking away j (0 to 2) stays within one DepthKey
            // step. At groundY 100 px the three keys are 61035, 61034 and 61033.
            DrawSprite(sx, sy, w->flameGfx[j], w->flameTiles[j], w->flamePalette, affine, flags,
                       u16(0xEFFB - j - DepthKey(c.groundY)));
        }
    }
}

void Draw(void* work) {
    MorvathWork* w = static_cast<MorvathWork*>(work);
    HumDraw(&w->h);
    if (w->morvathFlags & MORVATH_FLAG_FLAMES_ACTIVE) DrawColumns(w);
}

void Destroy(void* work) {
    MorvathWork* w = static_cast<MorvathWork*>(work);
    for (auto& t : w->flameTiles) {
        ReleaseObjTiles(t);
        t = nullptr;
    }
    ReleaseObjPalette(w->flamePalette);
    w->flamePalette = nullptr;
    HumReleaseResources(&w->h);
}

}  // namespace

// Frame 5 reads entry 3, {46, -50, -3, -30}; frames 0, 1 and those past 8 share the last entry.
MorvathHands MorvathHandOffsets(u16 frame) { return kHands[frame >= 2 && frame <= 8 ? frame - 2 : 7]; }

// The same card does different things by mood. Calm, the four single moves all give the shot and a
// combination enrages him; enraged, a combination throws the fire ball.
s32 MorvathStateForMove(u32 move, bool angry) {
    switch (move) {
        case MOVE_BOSS_A:
        case MOVE_BOSS_C: return angry ? HUM_MORVATH_STATE_NAIL_OF_FLAME : HUM_MORVATH_STATE_FLAMERISE_SHOT;
        case MOVE_BOSS_B:
        case MOVE_BOSS_D: return angry ? HUM_MORVATH_STATE_FLAME_SPREAD_START : HUM_MORVATH_STATE_FLAMERISE_SHOT;
        case kMoveMorvathCombination:
        case kMoveMorvathCombination2: return angry ? HUM_MORVATH_STATE_FLAMEPEAK_BALL_START : HUM_MORVATH_STATE_ENRAGE;
        default: return -1;
    }
}

void MorvathEndAttack(MorvathWork* w) {
    // Enrage sets the counter to 0, so balls one to three raise it to 3 and the fourth calms him.
    // FireBall calls this after the ball has left the arena, so a ball cut off by a hit is not
    // counted.
    if (w->angryAttacks < MORVATH_CALM_AFTER) {
        w->angryAttacks++;
    } else {
        UsePalette(w, false);
        w->morvathFlags &= ~MORVATH_FLAG_ANGRY;
        UseRecipe(w, false);
    }
    HumReturnToIdle(&w->h);
}

void MorvathHover(MorvathWork* w) { HumHover(&w->h, w->hoverZ, 4, 4); }

void MorvathSpreadFrame(MorvathWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    const s16 t = h->stateTimer;
    if (t == 0) {
        Anim(w, MORVATH_ANIM_SPREAD, ANIM_FLAG_LOOP, true);
        // Starts tiny and grows toward 256 over eight ticks, the first step being taken on this
        // same tick.
        w->scale = 10;
        w->spreadSteps = kSpreadSteps;
        w->morvathFlags &= ~MORVATH_FLAG_FLAMES_ENDING;
        if (FlamesReady(w)) {
            w->morvathFlags |= MORVATH_FLAG_FLAMES_ACTIVE;
            HumTraceSub(h, "flames", "ON");
        }
        StartColumns(w);
        m4aSongNumStart(694);
    }
    // Read before tick 180 sets the flag, so shrinking begins on tick 181.
    const bool ending = w->morvathFlags & MORVATH_FLAG_FLAMES_ENDING;
    w->hoverZ = 0;
    if (w->spreadSteps > 0) {
        ApproachValue(&w->scale, ending ? 10 : 256, w->spreadSteps);
        w->spreadSteps--;
    }
    if (t == kSpreadEndAt) {
        w->morvathFlags |= MORVATH_FLAG_FLAMES_ENDING;
        w->spreadSteps = kSpreadSteps;
    }
    HumFaceTarget(h, 8);
    b->y += (h->targetY - b->y) >> 4;
    // Added to x on every tick, so the sine acts as a speed: he slides one way for the first 128
    // ticks, then back until the spread ends.
    b->x += gSineTable[u8(t)];  // a small sway, in 1/256 px
    const MorvathHands hand = MorvathHandOffsets(AnimGetFrame(&h->anim));
    const s32 s = w->scale;
    // The offsets grow with the scale. At 10 every added term shifts down to 0 and the points
    // gather at the hand. At 256 with body frame 2, the far column aims at (44, -50), (58, -40)
    // and (82, -20): forward and downward from the hand.
    const s32 reach[2][6] = {
        // first, second and third points: forward, up
        {hand.farX, hand.farZ, hand.farX + (7 * s >> 7), hand.farZ + (10 * s >> 8),
         hand.farX + (7 * s >> 7) + (3 * s >> 5), hand.farZ + (10 * s >> 8) + (5 * s >> 6)},
        {hand.nearX, hand.nearZ, hand.nearX + (s >> 5), hand.nearZ + (3 * s >> 6), hand.nearX + (s >> 5) + (5 * s >> 7),
         hand.nearZ + (3 * s >> 6) + (5 * s >> 6)},
    };
    const bool active = w->morvathFlags & MORVATH_FLAG_FLAMES_ACTIVE;
    for (int c = 0; c < 2; c++) {
        MorvathSub* col = &w->columns[c];
        col->groundY = b->y;
        Toward(h, &col->x, &col->y, &col->z, reach[c][0], reach[c][1], 1);
        Toward(h, &col->x2, &col->y2, &col->z2, reach[c][2], reach[c][3], 3);
        Toward(h, &col->x3, &col->y3, &col->z3, reach[c][4], reach[c][5], 4);
        // Only the tip hits, and only at exactly full size, so growing and shrinking columns do no
        // harm.
        if (active && s == 256 && ApplyAttackBox(289, col->x3, col->groundY, col->z3, 16, 16, 16)) m4aSongNumStart(505);
    }
    h->stateTimer++;
    // On tick 180 the flag is already set but eight steps remain, so this returns; the state ends
    // when the last step is used up.
    if (!(w->morvathFlags & MORVATH_FLAG_FLAMES_ENDING) || w->spreadSteps > 0) return;
    if (active) HumTraceSub(h, "flames", "OFF");
    w->morvathFlags &= ~MORVATH_FLAG_FLAMES_ACTIVE;
    HumSetState(h, HUM_MORVATH_STATE_FLAME_SPREAD_END);
}

// A const object at namespace scope has internal linkage by default; extern lets other sources
// refer to this descriptor. The size must be that of MorvathWork, since each callback casts its
// work block to it.
extern const TaskDesc gTaskDescHumMorvath = {"task_hum_morvath", Init, Update, Draw, Destroy, sizeof(MorvathWork)};
