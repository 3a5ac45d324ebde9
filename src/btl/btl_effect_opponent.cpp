// Opponent effects of the effect slot: the bosses' and humanoids' beams,
// walls, waves, sickles, petal storms, energy balls and pictures.
#include <cstdlib>

#include "bg.h"
#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_effect_defs.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "main.h"

// Effect weight 16 - timer, timer + 1 up to 16, then the animation stops.
static void FadeOutStep(BgFx* fx) {
    // The timer must be 0 on the first call: weights then run 16, 15 and so on to 0, and the
    // seventeenth call stops the animation.
    BgFxSetEffectWeight(16 - fx->timer);
    if (fx->timer < 16)
        fx->timer++;
    else
        BgAnimStop();
}

// Gas puff: a picture only.
static void BgFxUpdateGas() {
    BgFx* fx = BgFxGet();
    if (fx->timer >= 20) {
        // Steps is derived from timer, so it needs no start value. At timer 20 steps is 0 and the
        // weight 16, at 40 they are 10 and 6, and at 52 they are 16 and 0, which stops the puff.
        fx->steps = s16(fx->timer / 2 - 10);
        BgFxSetEffectWeight(26 - fx->timer / 2);
        if (fx->steps > 15) BgAnimStop();
    }
    fx->timer++;
    BgFxUpdateBase();
}

void BgFxStartGas(s32 x, s32 y, s32 z, u8 facingLeft) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefGas, x, y, z);
    // The unflipped picture belongs to facing left, so the flag is set for the other direction;
    // several starters below follow the same rule.
    if (!facingLeft) fx->flags |= BGFX_FLAG_FLIP_X;
    // Looping from frame 3 keeps the puff playing until the fade, which depends on timer and not
    // on the frame, is over.
    BgAnimSetLoopStartFrame(3);
    m4aSongNumStart(610);
    fx->update = BgFxUpdateGas;
    BgFxDim();
}

// Energy ball: held until the boss signals its end.
static void BgFxUpdateGcsEnergy() {
    BgFx* fx = BgFxGet();
    // The cast keeps the spin modulo 256, so a spin of -3 is added as 253 and turns backwards by
    // 3.
    fx->angle += u8(fx->auxCounter);
    switch (fx->state) {
        case BGFX_GCS_ENERGY_STATE_CHARGE:
            // Steps is the number of updates left and must be passed before it is decremented; the
            // phase ends on the update that passes 1.
            ApproachValue(&fx->scaleX, fx->targetX, fx->steps);
            fx->scaleY = fx->scaleX;
            // auxValue holds the effect weight with 8 fraction bits, so 4096 is weight 16. This
            // lets the weight move smoothly over any number of steps.
            ApproachValue(&fx->auxValue, 4096, fx->steps);
            if (fx->steps-- <= 1) {
                fx->state = BGFX_GCS_ENERGY_STATE_HOLD;
                fx->timer = 0;
            }
            break;
        case BGFX_GCS_ENERGY_STATE_HOLD:
            // The hold has no time limit. A signal that arrives during the charge is not consumed
            // there, so it ends the hold on its first update.
            if (fx->endSignals) {
                fx->state = BGFX_GCS_ENERGY_STATE_FADE_OUT;
                fx->timer = 0;
                // The fade out has its own length of 16 updates, whatever length the charge had.
                fx->steps = 16;
            }
            break;
        case BGFX_GCS_ENERGY_STATE_FADE_OUT:
            ApproachValue(&fx->auxValue, 0, fx->steps);
            if (fx->steps-- <= 1) {
                fx->state = BGFX_GCS_ENERGY_STATE_END;
                fx->timer = 0;
                BgAnimStop();
            }
            break;
        default: break;
    }
    // Runs in every state, so the weight follows auxValue without each state having to set it.
    BgFxSetEffectWeight(fx->auxValue >> 8);
    BgFxUpdateBase();
}

// Expects the caller to have claimed the slot already, because it writes the fields without asking
// BgFxBegin.
static void StartEnergy(const BgAnimationDef* def, s32 x, s32 y, s32 z, s32 scale, s16 steps, s16 spin) {
    BgFx* fx = BgFxStartAt(def, x, y, z);
    BgFxSetBothScales(fx, scale);
    // The target equals the starting scale, so the charge changes the weight and the spin but
    // leaves the size as it is.
    fx->targetX = scale;
    BgFxSetEffectWeight(0);
    fx->auxValue = 0;
    // A signal left from an earlier ball would otherwise skip the hold.
    fx->endSignals = 0;
    fx->auxCounter = spin;
    fx->steps = steps;
    fx->state = BGFX_GCS_ENERGY_STATE_CHARGE;
    fx->update = BgFxUpdateGcsEnergy;
}

void BgFxStartGcsEnergy(s32 x, s32 y, s32 z, s32 scale, s16 steps, s16 spinSpeed) {
    if (!BgFxBegin(0)) return;
    StartEnergy(&sBgAnimDefDarkGlow, x, y, z, scale, steps, spinSpeed);
    BgFxDim();
}

void BgFxStartPurpleEnergy(s32 x, s32 y, s32 z, s32 scale, u16 steps, u16 spinSpeed) {
    if (!BgFxBegin(0)) return;
    StartEnergy(&sBgAnimDefRagnarokChargePurple, x, y, z, scale, s16(steps), s16(spinSpeed));
    // The hold can last indefinitely, so the animation has to loop.
    BgAnimSetLoopStartFrame(0);
}

void BgFxStartGcsTransition(s32 x, s32 y, s32 z, s32 scale) {
    if (!BgFxBegin(1)) return;
    BgFxSetBothScales(BgFxStartAt(&gBgAnimDefGcsTransition, x, y, z), scale);
    BgFxGet()->update = BgFxUpdateBase;
}

// Fade in, hold `steps` frames, fade out.
static void BgFxUpdateFadeInOut() {
    BgFx* fx = BgFxGet();
    switch (fx->state) {
        case BGFX_FADE_IN_OUT_STATE_FADE_IN:
            BgFxSetEffectWeight(fx->timer);
            BgFxPhaseStep(fx, 15, BGFX_FADE_IN_OUT_STATE_HOLD);
            break;
        // Here steps is the length of the hold and stays constant, while timer does the counting.
        case BGFX_FADE_IN_OUT_STATE_HOLD: BgFxPhaseStep(fx, fx->steps, BGFX_FADE_IN_OUT_STATE_FADE_OUT); break;
        default: FadeOutStep(fx); break;
    }
    BgFxUpdateBase();
}

// Needs a claimed slot. It returns the slot so that the caller can set scale, angle or flip on top
// of the common start values.
static BgFx* StartFadeInOut(const BgAnimationDef* def, s32 x, s32 y, s32 z, s16 steps) {
    BgFx* fx = BgFxStartAt(def, x, y, z);
    BgFxSetEffectWeight(0);
    fx->steps = steps;
    fx->state = BGFX_FADE_IN_OUT_STATE_FADE_IN;
    fx->update = BgFxUpdateFadeInOut;
    return fx;
}

void BgFxStartGrubwellKaihuku(s32 x, s32 y, s32 z, s32 scale) {
    if (!BgFxBegin(0)) return;
    BgFxSetBothScales(StartFadeInOut(&gBgAnimDefGrubwellKaihuku, x, y, z, 30), scale);
    BgAnimSetLoopStartFrame(0);
    BgFxDim();
}

void BgFxStartVeyradRush(s32 x, s32 y, s32 z, u8 flip) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = StartFadeInOut(&gBgAnimDefVeyradRush, x, y, z, 45);
    // The sign of scaleX mirrors the picture, while the flag below records the direction; both are
    // set so that they agree.
    fx->scaleX = flip ? -256 : 256;
    if (flip) fx->flags |= BGFX_FLAG_FLIP_X;
    BgFxDim();
}

void BgFxStartZqMajinBeam(s32 x, s32 y, s32 z, s32 scaleY, u8 angle, u16 steps) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = StartFadeInOut(&gBgAnimDefZqMajinBeam, x, y, z, s16(steps));
    fx->scaleY = scaleY;
    fx->angle = angle;
    BgAnimSetLoopStartFrame(0);
    BgFxDim();
}

// Cage boss shot: grows, flies to its target, drifts up as it fades.
static void BgFxUpdatePcShot() {
    BgFx* fx = BgFxGet();
    switch (fx->state) {
        case BGFX_PC_SHOT_STATE_GROW:
            BgFxSetEffectWeight(fx->timer);
            // Remaining steps run from 17 at timer 0 to 1 at timer 16, so the size arrives on the
            // same update as weight 16.
            ApproachValueHalfSteps(&fx->scaleX, 256, 17 - fx->timer);
            fx->scaleY = fx->scaleX;
            if (fx->timer < 16) {
                fx->timer++;
            } else {
                // From here timer counts down as the frames left in flight. It is set to 0 again
                // before the fade, which counts up.
                fx->timer = fx->steps;
                fx->state = BGFX_PC_SHOT_STATE_FLY;
            }
            break;
        case BGFX_PC_SHOT_STATE_FLY:
            ApproachValue(&fx->x, fx->targetX, fx->timer);
            ApproachValue(&fx->y, fx->targetY, fx->timer);
            ApproachValue(&fx->z, fx->targetZ, fx->timer);
            ApproachValue(&fx->scaleX, fx->auxValue, fx->timer);
            fx->scaleY = fx->scaleX;
            // The last approach, with timer at 0, makes no box test: the shot has arrived and goes
            // straight to its fade.
            if (fx->timer > 0) {
                // The box follows the drawn size: scale 256 gives 12 pixels, scale 512 gives 24.
                const s16 h = s16(fx->scaleX * 3 / 64);
                if (ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, h, h, h)) {
                    m4aSongNumStart(639);
                    // A hit ends the flight at once, so the shot strikes on one update at most and
                    // fades where it hit.
                    fx->state = BGFX_PC_SHOT_STATE_FADE_OUT;
                    fx->timer = 0;
                } else {
                    fx->timer--;
                }
            } else {
                fx->state = BGFX_PC_SHOT_STATE_FADE_OUT;
                fx->timer = 0;
            }
            break;
        default:
            BgFxSetEffectWeight(16 - fx->timer);
            if (fx->timer < 16) {
                fx->scaleX += 7, fx->scaleY += 7;
                // The rise equals the scale read as a position: at scale 256 it is one pixel a
                // frame, and it quickens as the shot grows.
                fx->z -= fx->scaleX;
                fx->timer++;
            } else {
                BgAnimStop();
            }
            break;
    }
    BgFxUpdateBase();
}

void BgFxStartPcShot(s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, s32 attack, u16 steps,
                     s32 targetScale) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefPcShot, x, y, z);
    BgFxSetBothScales(fx, 25);
    BgFxSetEffectWeight(0);
    fx->targetX = targetX, fx->targetY = targetY, fx->targetZ = targetZ;
    fx->attack = attack;
    fx->steps = s16(steps);
    // auxValue carries the size to be reached at the end of the flight; the growth before it goes
    // to 256 regardless.
    fx->auxValue = targetScale;
    fx->state = BGFX_PC_SHOT_STATE_GROW;
    BgAnimSetLoopStartFrame(0);
    fx->update = BgFxUpdatePcShot;
    BgFxDim();
}

// Sea-witch beam: its damage is the boss's own.
static void BgFxUpdateNethraBeam() {
    BgFx* fx = BgFxGet();
    switch (fx->state) {
        case BGFX_NETHRA_BEAM_STATE_GROW:
            // The beam starts half visible: 8 at timer 0, 12 at 8 and 15 at 15.
            BgFxSetEffectWeight(fx->timer / 2 + 8);
            ApproachValueHalfSteps(&fx->scaleX, fx->targetX, 17 - fx->timer);
            ApproachValueHalfSteps(&fx->scaleY, fx->targetY, 17 - fx->timer);
            BgFxPhaseStep(fx, 15, BGFX_NETHRA_BEAM_STATE_HOLD);
            break;
        case BGFX_NETHRA_BEAM_STATE_HOLD: BgFxPhaseStep(fx, fx->steps, BGFX_NETHRA_BEAM_STATE_FADE_OUT); break;
        default: FadeOutStep(fx); break;
    }
    BgFxUpdateBase();
}

void BgFxStartNethraBeam(s32 x, s32 y, s32 z, u8 facingLeft, s32 targetScale, u16 steps) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefNethraBeam, x, y, z);
    fx->scaleX = facingLeft ? 76 : -76;
    fx->scaleY = 76;
    // The target has the same sign as the starting scale, so the beam grows from its source and
    // never passes through zero width.
    fx->targetX = facingLeft ? targetScale : -targetScale;
    fx->targetY = targetScale;
    fx->steps = s16(steps);
    fx->state = BGFX_NETHRA_BEAM_STATE_GROW;
    BgAnimSetLoopStartFrame(0);
    m4aSongNumStart(642);
    fx->update = BgFxUpdateNethraBeam;
    BgFxDim();
}

// The storm darkens the screen for the strike that follows; that strike undoes it.
void BgFxStartNethraThunder(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFxStartAt(&gBgAnimDefNethraThunder, x, y, z);
    BgFxGet()->update = BgFxUpdateBase;
    FadeToAmount(0, gBtlWork->fadeAmount, 8);
}

// Dark humanoid wave: runs along the ground until 64 px past the arena.
static void BgFxUpdateVeyradWave() {
    BgFx* fx = BgFxGet();
    const BtlWork* w = gBtlWork;
    // 1792 is 7 pixels a frame; the flipped wave runs towards plus x.
    fx->x += BgFxFlipped(fx) ? 1792 : -1792;
    // Arena limits are whole pixels and are shifted to position units. The limit is tested before
    // the box, so a wave that has left does not strike; a hit, by contrast, does not stop it.
    if (fx->x < (s32(w->xMin) << 8) - 16384 || fx->x > (s32(w->xMax) << 8) + 16384)
        BgAnimStop();
    else if (ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, 16, 16, 48))
        m4aSongNumStart(639);
    BgFxUpdateBase();
}

void BgFxStartVeyradWave(s32 x, s32 y, s32 z, u8 facingLeft, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefVeyradWave, x, y, z);
    if (!facingLeft) {
        fx->scaleX = -256;
        fx->flags |= BGFX_FLAG_FLIP_X;
    }
    fx->attack = attack;
    BgAnimSetLoopStartFrame(0);
    m4aSongNumStart(638);
    fx->update = BgFxUpdateVeyradWave;
    BgFxDim();
}

// The last report of a wave being prepared. It lives outside the effect slot, because the wave
// does not occupy the slot yet.
static struct {
    u32 frame;
    s32 x, y;
    bool towardPlusX, seen;
    int framesLeft;
} sVeyradWaveGathering;

void BgFxVeyradWaveGathers(s32 x, s32 y, bool towardPlusX, int framesLeft) {
    // The frame stamp makes the report expire by itself, so it has to be repeated while the
    // gathering lasts.
    sVeyradWaveGathering = {gFrameCounter, x, y, towardPlusX, true, framesLeft};
}

bool BgFxVeyradWaveGathering(s32* x, s32* y, bool* towardPlusX, int* framesLeft) {
    const auto& g = sVeyradWaveGathering;
    // A report from frame 100 counts in frames 100 and 101 and is stale in 102. Seen covers the
    // time before the first report, when the zero stamp could look recent. The outputs stay
    // unwritten when the answer is false.
    if (!g.seen || gFrameCounter - g.frame > 1) return false;
    *x = g.x, *y = g.y, *towardPlusX = g.towardPlusX, *framesLeft = g.framesLeft;
    return true;
}

bool BgFxVeyradWaveAt(s32* x, s32* y, bool* towardPlusX) {
    const BgFx* fx = BgFxGet();
    // The slot is shared by many effects, so the installed update function is what identifies the
    // wave. One whose animation has stopped no longer counts.
    if (!BgFxIsActive() || fx->update.get() != BgFxUpdateVeyradWave || BgAnimIsStopped()) return false;
    *x = fx->x, *y = fx->y, *towardPlusX = BgFxFlipped(fx);
    return true;
}

// Ice fall: a swaying full-screen picture at the screen centre.
static void BgFxUpdateCalderIceFall() {
    BgFx* fx = BgFxGet();
    const s32 t = fx->auxCounter;
    // With a sine range of -256 to 256 the angle swings 40 either side of 15, from -25 to 55; the
    // cast wraps negative angles. Dividing t by 3 makes the tilt slower than the stretch.
    const u8 angle = u8(((gSineTable[(t / 3) & 255] * 5) >> 5) + 15);
    // 78592 is 307 times 256, so the height is 307 when the sine is 0 and 460 when it peaks. The
    // absolute value makes it stretch twice in 256 updates.
    const s32 scaleY = ((std::abs(gSineTable[t & 255]) >> 1) * 307 + 78592) >> 8;
    BgAnimSetTransform(angle, 307, u32(scaleY));
    // Takes care of fade, hold and release. It restarts timer between phases, which is why the
    // sway counts in auxCounter instead.
    BgFxUpdateFullscreen();
    fx->auxCounter++;
}

void BgFxStartCalderIceFall(u16 steps) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxGet();
    fx->steps = s16(steps);
    fx->auxCounter = 0;
    fx->z = 0;
    fx->flags |= BGFX_FLAG_ABOVE_SPRITES;
    fx->state = BGFX_FULLSCREEN_STATE_FADE_IN;
    BgAnimStart(&gBgAnimDefCalderIceFall, BTL_SCREEN_CENTER_X, BTL_SCREEN_CENTER_Y);
    BgAnimSetTransform(10, 307, 307);
    BgAnimSetLoopStartFrame(0);
    fx->update = BgFxUpdateCalderIceFall;
}

// Fire wall: advances 55 px, burns until it hits or the player passes it.
static void BgFxUpdateBrannochFireWall() {
    BgFx* fx = BgFxGet();
    const bool flipped = BgFxFlipped(fx);
    switch (fx->state) {
        case BGFX_BRANNOCH_FIRE_WALL_STATE_ADVANCE:
            ApproachValue(&fx->x, fx->targetX, fx->steps);
            ApproachValue(&fx->scaleX, flipped ? -256 : 256, fx->steps);
            // The height follows the width without its sign, so a mirrored wall does not turn
            // upside down.
            fx->scaleY = std::abs(fx->scaleX);
            if (fx->steps-- <= 1) {
                fx->state = BGFX_BRANNOCH_FIRE_WALL_STATE_BURN;
                // Burning leaves steps alone, so this 16 is still there when the fade begins and
                // serves as its first weight.
                fx->steps = 16;
            }
            break;
        case BGFX_BRANNOCH_FIRE_WALL_STATE_BURN: {
            // The two boxes lie on a diagonal, 16 pixels left and right of the centre and 32
            // pixels to opposite sides in depth. Flipping swaps the diagonal to match the mirrored
            // picture.
            const s32 dy = flipped ? 8192 : -8192;
            if (ApplyAttackBox(fx->attack, fx->x - 4096, fx->y + dy, 0, 20, 32, 64) ||
                ApplyAttackBox(fx->attack, fx->x + 4096, fx->y - dy, 0, 20, 32, 64)) {
                m4aSongNumStart(505);
                fx->state = BGFX_BRANNOCH_FIRE_WALL_STATE_FADE_OUT;
            } else if (const BtlObj* player = gBtlWork->actor) {
                // A flipped wall has moved towards plus x, so a player at a smaller x is behind
                // it. With no player the wall goes on burning.
                if (flipped ? player->x < fx->x : player->x > fx->x) fx->state = BGFX_BRANNOCH_FIRE_WALL_STATE_FADE_OUT;
            }
            break;
        }
        default:
            // Steps is the weight itself: 16 down to 0, and the update that finds 0 stops the
            // animation.
            BgFxSetEffectWeight(fx->steps);
            if (fx->steps >= 1)
                fx->steps--;
            else
                BgAnimStop();
            break;
    }
    BgFxUpdateBase();
}

void BgFxStartBrannochFireWall(s32 x, u8 facingLeft, s32 attack) {
    if (!BgFxBegin(0)) return;
    const BtlWork* w = gBtlWork;
    // Multiplying the sum by 128 takes the middle of the arena and converts it to position units
    // in one go: limits 100 and 180 give 35840, which is pixel 140.
    BgFx* fx = BgFxStartAt(&gBgAnimDefBrannochFireWall, x, (s32(w->yMin) + w->yMax) * 128, 0);
    fx->steps = 20;
    if (facingLeft) {
        fx->scaleX = 10;
        // 14080 is the 55 pixels of the advance, covered in the 20 steps set above.
        fx->targetX = x - 14080;
    } else {
        fx->scaleX = -10;
        fx->flags |= BGFX_FLAG_FLIP_X;
        fx->targetX = x + 14080;
    }
    fx->scaleY = 10;
    fx->attack = attack;
    fx->state = BGFX_BRANNOCH_FIRE_WALL_STATE_ADVANCE;
    fx->flags |= BGFX_FLAG_BELOW_SPRITES;
    BgAnimSetLoopStartFrame(0);
    fx->update = BgFxUpdateBrannochFireWall;
}

// Ground wave: a flat ring that widens while the first five frames play.
static void BgFxUpdateGround() {
    BgFx* fx = BgFxGet();
    ApproachValue(&fx->scaleX, 768, fx->steps);
    fx->scaleY = fx->scaleX;
    fx->steps--;
    u16 frame;
    BgAnimGetFrameState(&frame, nullptr);
    // The box is applied on each update of the first five frames, so the strike ends before the
    // picture does. Its extents grow with the ring: scale 256 gives 40 by 4 pixels, scale 768
    // gives 120 by 12.
    if (frame <= 4 && !BgAnimIsStopped() &&
        ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, s16(fx->scaleX * 5 / 32), s16(fx->scaleX / 64), 1))
        m4aSongNumStart(683);
    BgFxUpdateBase();
}

static void StartGround(const BgAnimationDef* def, s32 x, s32 y, s32 z, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(def, x, y, z);
    BgFxSetBothScales(fx, 128);
    // Taking the animation's own length as the step count lets the ring reach its full width as
    // the picture ends.
    fx->steps = s16(BgAnimGetDuration(def));
    fx->attack = attack;
    fx->flags |= BGFX_FLAG_BELOW_SPRITES;
    fx->update = BgFxUpdateGround;
    BgFxDim();
}

void BgFxStartTessalyGround(s32 x, s32 y, s32 z, s32 attack) { StartGround(&gBgAnimDefTessalyGround, x, y, z, attack); }
void BgFxStartGrummondGround(s32 x, s32 y, s32 z, s32 attack) {
    StartGround(&sBgAnimDefGrummondGround, x, y, z, attack);
}

// Petal storm: swirls 51 frames, then one arena-wide box.
static void BgFxUpdateHanabira() {
    BgFx* fx = BgFxGet();
    // targetX is no position here but the turning speed with 8 fraction bits. It starts at 256,
    // one angle unit a frame, and after nine updates is 526, which makes two.
    fx->targetX += 30;
    fx->angle += u8(fx->targetX >> 8);
    BgFxSetBothScales(fx, fx->scaleX + 10);
    switch (fx->state) {
        case BGFX_HANABIRA_STATE_SWIRL:
            if (fx->timer < 51) {
                fx->timer++;
            } else {
                fx->state = BGFX_HANABIRA_STATE_STRIKE;
                fx->timer = 0;
            }
            break;
        case BGFX_HANABIRA_STATE_STRIKE:
            // The state moves on before the box is tried, so the storm strikes on a single update
            // whether it hits or not.
            fx->state = BGFX_HANABIRA_STATE_FADE_OUT;
            if (ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, 256, 256, 256)) m4aSongNumStart(687);
            break;
        default: FadeOutStep(fx); break;
    }
    BgFxUpdateBase();
}

void BgFxStartHanabira(s32 x, s32 y, s32 z, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefHanabira, x, y, z);
    BgFxSetBothScales(fx, 5);
    fx->targetX = 256;
    fx->attack = attack;
    fx->state = BGFX_HANABIRA_STATE_SWIRL;
    fx->flags |= BGFX_FLAG_ABOVE_SPRITES;
    m4aSongNumStart(686);
    fx->update = BgFxUpdateHanabira;
    BgFxDim();
}

// Sickle: sweeps a circle through the point x + dx; hit-stop freezes it.
static void BgFxUpdateKama() {
    BgFx* fx = BgFxGet();
    // During hit-stop the angle, the box and the fade counters all stand still, while the common
    // tail below keeps running.
    if (gBtlWork->hitStop == 0) {
        fx->angle += BgFxFlipped(fx) ? 3 : -3;
        const s32 r = fx->auxValue;
        // targetX and targetZ are the centre of the circle and auxValue its radius. Angle 0 is the
        // top; a quarter turn is 64, so the index plus 64 reads the cosine, and the table has to
        // reach that far past a full turn.
        fx->x = fx->targetX + ((gSineTable[fx->angle] * r) >> 8);
        fx->z = fx->targetZ - ((gSineTable[fx->angle + 64] * r) >> 8);
        // Applied on every moving update, the two fades included.
        if (ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, 10, 5, 72)) m4aSongNumStart(685);
        switch (fx->state) {
            case BGFX_KAMA_STATE_FADE_IN:
                // Doubling gives the full weight 16 at timer 8, so the fade in takes nine updates.
                BgFxSetEffectWeight(2 * fx->timer);
                if (fx->timer < 8) {
                    fx->timer++;
                } else {
                    fx->state = BGFX_KAMA_STATE_HOLD;
                    fx->timer = 0;
                }
                break;
            case BGFX_KAMA_STATE_HOLD:
                if (fx->timer < 31) {
                    fx->timer++;
                } else {
                    fx->state = BGFX_KAMA_STATE_FADE_OUT;
                    fx->timer = 0;
                }
                break;
            default:
                BgFxSetEffectWeight(16 - 2 * fx->timer);
                if (fx->timer < 8)
                    fx->timer++;
                else
                    BgAnimStop();
                break;
        }
    }
    BgFxUpdateBase();
}

void BgFxStartKama(s32 x, s32 y, s32 z, s32 dx, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxGet();
    if (dx > 0) {
        fx->flags |= BGFX_FLAG_FLIP_X;
        fx->scaleX = -384;
        fx->targetX = x - 16384;
        // The centre lies 64 pixels behind x and the radius makes up for it: with dx 8192 the
        // radius is 24576, and a quarter turn later the sickle is at x + 8192. The other branch
        // mirrors this and also takes dx 0.
        fx->auxValue = std::abs(dx + 16384);
    } else {
        fx->scaleX = 384;
        fx->targetX = x + 16384;
        fx->auxValue = std::abs(dx - 16384);
    }
    fx->scaleY = 384;
    fx->targetZ = z;
    fx->angle = 0;
    fx->attack = attack;
    fx->state = BGFX_KAMA_STATE_FADE_IN;
    // Called after the fields above because the start position needs them: one radius above the
    // centre, which is where angle 0 puts the sickle.
    BgFxStartAt(&gBgAnimDefKama, fx->targetX, y, z - fx->auxValue);
    BgFxSetEffectWeight(0);
    m4aSongNumStart(684);
    fx->update = BgFxUpdateKama;
    BgFxDim();
}

// Thunder beam: reaches for the player and drags a hurt player to its tip.
static void BgFxUpdateYsoldeBeam() {
    BgFx* fx = BgFxGet();
    const bool flipped = BgFxFlipped(fx);
    if (fx->state == BGFX_YSOLDE_BEAM_STATE_EXTEND) {
        ApproachValueHalfSteps(&fx->scaleX, flipped ? -204 : 204, fx->steps);
        if (fx->steps-- <= 1) {
            fx->state = BGFX_YSOLDE_BEAM_STATE_FADE_OUT;
            // FadeOutStep needs a timer of 0, while the extension has been counting it up.
            fx->timer = 0;
        } else {
            fx->timer++;
        }
    } else {
        FadeOutStep(fx);
    }
    // The beam's length in pixels, 80 at scale 256; the full extension of 204 gives 63.
    const s32 r = (std::abs(fx->scaleX) * 20480) >> 16;
    // 64 points towards plus x and 192 towards minus x. With the starting angles 8 and 248 this
    // gives 72 and 184, both tilted slightly downwards, so the tip matches the rotated picture.
    const u8 a = u8((flipped ? 192 : 64) + fx->angle);
    const s32 tipX = fx->x + gSineTable[a] * r;
    const s32 tipZ = fx->z - r * gSineTable[a + 64];
    ApplyAttackBox(fx->attack, tipX, fx->y, tipZ, 32, 16, 16);
    if (BtlObj* player = gBtlWork->actor) {
        // The pull depends on the hurt flag and not on the result of the box above, so it goes on
        // between hits. A player 4096 units away in x moves 1024 closer, then 768, and twice as
        // fast in z.
        if (player->flags & BTLOBJ_FLAG_HURT) {
            player->x += (tipX - player->x) / 4;
            player->y += (fx->y - player->y) / 4;
            player->z += (tipZ - player->z) / 2;
        }
    }
    BgFxUpdateBase();
}

void BgFxStartYsoldeBeam(s32 x, s32 y, s32 z, u8 flip, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefYsoldeBeam, x, y, z);
    fx->timer = 0;
    fx->steps = 80;
    fx->attack = attack;
    fx->state = BGFX_YSOLDE_BEAM_STATE_EXTEND;
    if (flip) {
        fx->flags |= BGFX_FLAG_FLIP_X;
        fx->angle = 248;
    } else {
        fx->angle = 8;
    }
    const BtlObj* player = gBtlWork->actor;
    // The distance counts along the beam's direction, so a player behind it gives a negative
    // value, and a missing one is treated the same way.
    const s32 d = player ? (flip ? x - player->x : player->x - x) : -1;
    if (d < 0) {
        // With nobody in front the extension is skipped, and the fade starts from the timer of 0
        // set above.
        fx->state = BGFX_YSOLDE_BEAM_STATE_FADE_OUT;
    } else {
        // The beam starts out at a length that depends on the player's distance: 75 pixels give
        // 256, half of that gives 128. The update then brings it to 204 from either side.
        fx->scaleX = d * 256 / 19200;
        if (flip) fx->scaleX = -fx->scaleX;
    }
    BgAnimSetLoopStartFrame(3);
    fx->update = BgFxUpdateYsoldeBeam;
    BgFxDim();
}

// Pictures only: the bosses apply damage or healing themselves.
static void StartPicture(const BgAnimationDef* def, s32 x, s32 y, s32 z, s32 scaleX, s32 scaleY) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(def, x, y, z);
    fx->scaleX = scaleX;
    fx->scaleY = scaleY;
    fx->update = BgFxUpdateBase;
    BgFxDim();
}

void BgFxStartLstCtr(s32 x, s32 y, s32 z, s32 scale) { StartPicture(&gBgAnimDefLstCtr, x, y, z, scale, scale); }
// Mirrored through the negative scaleX alone; the flip flag stays as it is.
void BgFxStartLstCtrFlipped(s32 x, s32 y, s32 z, s32 scale) { StartPicture(&gBgAnimDefLstCtr, x, y, z, -scale, scale); }
void BgFxStartDragonFire(s32 x, s32 y, s32 z, s32 scale) { StartPicture(&gBgAnimDefDragonFire, x, y, z, scale, scale); }
