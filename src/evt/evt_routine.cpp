// Keyframe routines of event characters and the player-control update.
#include "evt/evt_routine.h"

#include "btl/btl_work.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "evt/evt_sound.h"
#include "gba/io_reg.h"
#include "key.h"
#include "lib/m4a.h"

#define SE_HOP_CHARA_10 324
#define SE_FADE_OUT_CHARA_3 330
#define SE_FADE_IN_CHARA_3 331
#define DPAD_KEYS (DPAD_UP | DPAD_DOWN | DPAD_LEFT | DPAD_RIGHT)

static EventCharaWork* W(void* work) { return static_cast<EventCharaWork*>(work); }
static const EventCharaKeyframe& Current(const EventCharaWork* w) { return w->keyframes.get()[w->keyframe]; }

// The two animations EventCharaToggleAnim alternates between, indexed by the low bit of
// effectLevel.
static const u16 sEventCharaToggleAnims[2] = {145, 167};

// The keyframe just entered takes over: its routine (called once) or the
// normal update, then its callback.
static void HandOver(EventCharaWork* w, Task* task) {
    const EventCharaKeyframe& k = Current(w);
    if (k.update) {
        // The new routine is installed before it is called because most routines install their own
        // ...Update function on that first call. In the reverse order this line would overwrite
        // it, and the start function would run again every frame.
        SetTaskUpdate(task, k.update);
        k.update(w, task);
    } else {
        // The normal update is only installed, not called, so it first runs on the task's next
        // update.
        SetTaskUpdate(task, event_chara_1);
    }
    if (k.callback) {
        k.callback(w);
        w->callbackActive = 1;
    } else {
        w->callbackActive = 0;
    }
}

// The step most routines here share. Keyframe movement needs an object, but the sounds of the
// current animation play either way.
static void Motion(EventCharaWork* w) {
    if (w->hasObj) UpdateEventCharaMotion(w);
    PlayEventCharaAnimSounds(w);
}

// Position on screen in whole pixels. Coordinates carry 8 fraction bits, and z is added to y
// because a negative z lifts the object up the screen. Without an event state the view counts as
// 0, 0.
static void ScreenPos(const EventCharaWork* w, s16* x, s16* y) {
    *x = s16((w->obj.x >> 8) - (gEventState ? gEventState->x >> 8 : 0));
    *y = s16(((w->obj.y + w->obj.z) >> 8) - (gEventState ? gEventState->y >> 8 : 0));
}

// ---- Hops ---------------------------------------------------------------------

static u8 StartHop(void* work, Task* task, s32 velocity, TaskUpdateFunc next) {
    // Shared start of the hops and the drop. The object doesn't move in this frame; `next` makes
    // the first step. baseZ records the height the hop begins at, which HopStep uses as the
    // ground.
    EventCharaWork* w = W(work);
    w->hopVelocity = velocity;
    w->hopAccel = 0;
    w->waitTimer = 0;
    w->baseZ = w->obj.z;
    TaskPoolUpdate(&w->tasks);
    SetTaskUpdate(task, next);
    return 1;
}

// One hop frame; `divide` scales the velocity by 1/4, `landVelocity` starts the next hop.
static void HopStep(EventCharaWork* w, bool divide, s32 landVelocity, s16 sx, s16 sy) {
    EvtObj& o = w->obj;
    // After a landing the object rests EVENT_HOP_WAIT frames. The sound comes on the last resting
    // frame, one frame before the next take-off.
    if (w->waitTimer > 0) {
        if (--w->waitTimer == 0 && EventCharaChara(w) == 10) {
            m4aSongNumStart(SE_HOP_CHARA_10);
            SetEventSoundPosition(SE_HOP_CHARA_10, sx, sy);
        }
        return;
    }
    // Height, velocity and acceleration are stepped in this order, and the acceleration itself
    // grows, so the fall gets steeper. With velocity 2048 and `divide`, z changes by -512, -512,
    // -509 while the velocity goes 2048, 2036, 2011. Only the steps are quartered; the growth of
    // 51 a frame is not.
    o.z -= divide ? w->hopVelocity / 4 : w->hopVelocity;
    w->hopVelocity -= divide ? w->hopAccel / 4 : w->hopAccel;
    w->hopAccel += EVENT_HOP_ACCEL;
    // Below the starting height means landed. z is clamped so that no overshoot adds up over
    // repeated hops, and the acceleration restarts at 0 for the next one.
    if (o.z > w->baseZ) {
        o.z = w->baseZ;
        w->hopVelocity = landVelocity;
        w->hopAccel = 0;
        w->waitTimer = EVENT_HOP_WAIT;
    }
}

static u8 HopFrame(void* work, Task* task, bool divide, s32 landVelocity, bool advanceFirst) {
    EventCharaWork* w = W(work);
    s16 sx, sy;
    // Taken before the keyframe and the motion change the object, so a hop sound is placed where
    // the object stood at the start of the frame.
    ScreenPos(w, &sx, &sy);
    u8 entered;
    // Both branches advance the keyframe first. The flag only decides whether the animation sounds
    // play before the motion or after it.
    if (advanceFirst) {
        entered = AdvanceEventCharaKeyframe(w);
        PlayEventCharaAnimSounds(w);
        if (w->hasObj) UpdateEventCharaMotion(w);
    } else {
        entered = AdvanceEventCharaKeyframe(w);
        Motion(w);
    }
    if (entered) {
        // The object goes back to its starting height before the handover. A following hop saves
        // obj.z as its own baseZ, so leaving in mid-air would raise its ground.
        w->obj.z = w->baseZ;
        HandOver(w, task);
    } else {
        HopStep(w, divide, landVelocity, sx, sy);
    }
    TaskPoolUpdate(&w->tasks);
    return !w->finished;
}

u8 EventCharaHop(void* work, Task* task) { return StartHop(work, task, 2048, EventCharaHopUpdate); }
u8 EventCharaHopUpdate(void* work, Task* task) { return HopFrame(work, task, true, 2048, false); }
u8 EventCharaHopHigh(void* work, Task* task) { return StartHop(work, task, 3072, EventCharaHopHighUpdate); }
// Landing with velocity 0 makes this a single high hop. After each rest the object sinks 3 units
// on the third frame and is clamped again, so it stays on the ground.
u8 EventCharaHopHighUpdate(void* work, Task* task) { return HopFrame(work, task, true, 0, false); }
u8 EventCharaHopLow(void* work, Task* task) { return StartHop(work, task, 768, EventCharaHopLowUpdate); }
// The first hop starts at 768 and later ones at 2048, all with undivided velocity.
u8 EventCharaHopLowUpdate(void* work, Task* task) { return HopFrame(work, task, false, 2048, true); }

u8 EventCharaDrop(void* work, Task* task) { return StartHop(work, task, 768, EventCharaDropUpdate); }
// A hop whose ground is z 0, not the baseZ that StartHop saved, so an object starting above the
// ground falls all the way down.
u8 EventCharaDropUpdate(void* work, Task* task) {
    EventCharaWork* w = W(work);
    u8 entered = AdvanceEventCharaKeyframe(w);
    Motion(w);
    if (entered) {
        HandOver(w, task);
    } else if (w->waitTimer > 0) {
        w->waitTimer--;
    } else {
        w->obj.z -= w->hopVelocity;
        w->hopVelocity -= w->hopAccel;
        w->hopAccel += EVENT_HOP_ACCEL;
    }
    // Checked after every branch, so it also limits the height on the frame that hands over to the
    // next keyframe.
    if (w->obj.z > 0) {
        w->obj.z = 0;
        w->waitTimer = EVENT_HOP_WAIT;
    }
    TaskPoolUpdate(&w->tasks);
    return !w->finished;
}

// ---- Sprite blends ------------------------------------------------------------------

enum BlendKind : u8 { BLEND_FADE_OUT, BLEND_FADE_IN, BLEND_UP, BLEND_DOWN, BLEND_DOWN2, BLEND_TO_BLACK };
// What sets one blend apart from another; StartBlend and BlendFrame do the work for all of them.
struct BlendDef {
    u8 startLevel;
    u16 startAlpha;
    // Added to the level on every second frame.
    s8 step;
    u16 song;   // at entry for chara 3 without BLINK, 0 none
    bool fade;  // clears the semi-transparent flag at the end
    TaskUpdateFunc update;
};
// Indexed by BlendKind, so the rows must stay in the order of that enum.
static const BlendDef sBlends[] = {
    {16, 16, -1, SE_FADE_OUT_CHARA_3, true, EventCharaFadeOutUpdate},
    {0, 0x1000, 1, SE_FADE_IN_CHARA_3, true, EventCharaFadeInUpdate},
    {0, 16, 1, 0, false, EventCharaBlendUpUpdate},
    {16, 0x1010, -1, 0, false, EventCharaBlendDownUpdate},
    {16, 0, -1, 0, false, EventCharaBlendDown2Update},
    {16, 16, -1, 0, true, EventCharaFadeToBlackUpdate},
};

// Builds the blend weights in sixteenths: the sprite's in the low byte, the background's in the
// high byte. The two fades keep the sum at 16, so level 12 gives 0x040C. The fade to black gives
// the background no weight, so the sprite darkens instead of turning transparent. The others keep
// the sprite at 16 and add the background at `level`.
static u16 BlendAlpha(BlendKind kind, s32 level) {
    switch (kind) {
        case BLEND_FADE_OUT:
        case BLEND_FADE_IN: return u16(level | (16 - level) << 8);
        case BLEND_TO_BLACK: return u16(level);
        default: return u16(16 | level << 8);
    }
}

static u8 StartBlend(void* work, Task* task, BlendKind kind) {
    EventCharaWork* w = W(work);
    const BlendDef& d = sBlends[kind];
    Motion(w);
    // If the next keyframe is already due, it takes over before any blend register or sprite flag
    // is touched.
    if (AdvanceEventCharaKeyframe(w)) {
        HandOver(w, task);
        TaskPoolUpdate(&w->tasks);
        return !w->finished;
    }
    // Marks the sprite semi-transparent, which the hardware needs to treat it as the upper blend
    // layer.
    w->obj.drawFlags |= EVTOBJ_DRAW_BLEND;
    gBldCnt = EVENT_BLDCNT_SPRITE_BLEND;
    w->effectLevel = d.startLevel;
    gBldAlpha = d.startAlpha;
    w->effectTimer = 0;
    if (d.song && EventCharaChara(w) == 3 && !(Current(w).flags & CHARA_KEYFRAME_FLAG_BLINK)) m4aSongNumStart(d.song);
    SetTaskUpdate(task, d.update);
    return 1;
}

static u8 BlendFrame(void* work, Task* task, BlendKind kind) {
    EventCharaWork* w = W(work);
    const BlendDef& d = sBlends[kind];
    Motion(w);
    if (AdvanceEventCharaKeyframe(w)) {
        gBldCnt = 0;
        // Kinds without `fade` leave the sprite's blend flag set for the next keyframe; gBldCnt is
        // cleared for every kind.
        if (d.fade) w->obj.drawFlags &= u16(~EVTOBJ_DRAW_BLEND);
        HandOver(w, task);
    } else {
        // Odd frames step the level, so going from 16 to 0 takes 32 frames.
        if (w->effectTimer & 1) {
            // Computed as signed so that 0 - 1 is seen as -1 and rejected, where a u8 would wrap
            // to 255. Once at its limit the level holds until the next keyframe.
            s32 level = s32(w->effectLevel) + d.step;
            if (level >= 0 && level <= EVENT_BLEND_LEVELS) w->effectLevel = u8(level);
        }
        w->effectTimer++;
        gBldAlpha = BlendAlpha(kind, w->effectLevel);
    }
    TaskPoolUpdate(&w->tasks);
    return !w->finished;
}

u8 EventCharaFadeOut(void* w, Task* t) { return StartBlend(w, t, BLEND_FADE_OUT); }
u8 EventCharaFadeOutUpdate(void* w, Task* t) { return BlendFrame(w, t, BLEND_FADE_OUT); }
u8 EventCharaFadeIn(void* w, Task* t) { return StartBlend(w, t, BLEND_FADE_IN); }
u8 EventCharaFadeInUpdate(void* w, Task* t) { return BlendFrame(w, t, BLEND_FADE_IN); }
u8 EventCharaBlendUp(void* w, Task* t) { return StartBlend(w, t, BLEND_UP); }
u8 EventCharaBlendUpUpdate(void* w, Task* t) { return BlendFrame(w, t, BLEND_UP); }
u8 EventCharaBlendDown(void* w, Task* t) { return StartBlend(w, t, BLEND_DOWN); }
u8 EventCharaBlendDownUpdate(void* w, Task* t) { return BlendFrame(w, t, BLEND_DOWN); }
u8 EventCharaBlendDown2(void* w, Task* t) { return StartBlend(w, t, BLEND_DOWN2); }
u8 EventCharaBlendDown2Update(void* w, Task* t) { return BlendFrame(w, t, BLEND_DOWN2); }
u8 EventCharaFadeToBlack(void* w, Task* t) { return StartBlend(w, t, BLEND_TO_BLACK); }
u8 EventCharaFadeToBlackUpdate(void* w, Task* t) { return BlendFrame(w, t, BLEND_TO_BLACK); }

// ---- Circles, trembling, alternating animations --------------------------------------

static u8 StartCircle(void* work, Task* task, TaskUpdateFunc next) {
    // The circle borrows the hop fields: hopAccel is the angle (256 to a turn) and baseZ the
    // radius, which must start at 0 to widen gradually.
    EventCharaWork* w = W(work);
    w->hopAccel = 0;
    w->baseZ = 0;
    w->startX = w->obj.x;
    w->startZ = w->obj.z;
    SetTaskUpdate(task, next);
    return 1;
}

static u8 CircleFrame(void* work, Task* task, s32 step) {
    EventCharaWork* w = W(work);
    u8 entered = AdvanceEventCharaKeyframe(w);
    Motion(w);
    if (entered) {
        HandOver(w, task);
    } else {
        // The sine and its quarter-turn shift are added as movement, not set as a position, so the
        // path starts wherever the object is.
        s32 index = w->hopAccel & 0xFF;
        w->obj.x += gSineTable[index] * (w->baseZ >> 8);
        // The y radius is shifted one bit further than x, which makes the path about twice as wide
        // as it is high.
        w->obj.y -= gSineTable[(index + 64) & 0xFF] * (w->baseZ >> 9);
        w->hopAccel = (w->hopAccel + step) & 0xFF;
        // The radius stops at 525 after 21 frames. Because of the shifts, x begins to move on
        // frame 12 (radius 275) and y on frame 22.
        if (w->baseZ < 512) w->baseZ += 25;
    }
    TaskPoolUpdate(&w->tasks);
    return !w->finished;
}

u8 EventCharaCircleSlow(void* w, Task* t) { return StartCircle(w, t, EventCharaCircleSlowUpdate); }
// A step of 2 takes 128 frames for a turn; the fast circle's 6 takes about 43.
u8 EventCharaCircleSlowUpdate(void* w, Task* t) { return CircleFrame(w, t, 2); }
u8 EventCharaCircleFast(void* w, Task* t) { return StartCircle(w, t, EventCharaCircleFastUpdate); }
u8 EventCharaCircleFastUpdate(void* w, Task* t) { return CircleFrame(w, t, 6); }

u8 EventCharaJitter(void* work, Task* task) {
    EventCharaWork* w = W(work);
    // Here hopAccel is the direction of the next shake, 1 or -1, and baseZ counts the frames
    // between shakes.
    w->hopAccel = 1;
    w->baseZ = 0;
    SetTaskUpdate(task, EventCharaJitterUpdate);
    return 1;
}

u8 EventCharaJitterUpdate(void* work, Task* task) {
    EventCharaWork* w = W(work);
    u8 entered = AdvanceEventCharaKeyframe(w);
    Motion(w);
    if (entered) {
        HandOver(w, task);
    } else if (w->baseZ == 2) {
        // Every third frame the object moves 1024 units, or 4 pixels, first down and then back up.
        w->obj.z += w->hopAccel * 1024;
        w->hopAccel = -w->hopAccel;
        w->baseZ = 0;
    } else {
        w->baseZ++;
    }
    TaskPoolUpdate(&w->tasks);
    return !w->finished;
}

u8 EventCharaToggleAnim(void* work, Task* task) {
    EventCharaWork* w = W(work);
    w->effectLevel = 0;
    w->effectTimer = 0;
    SetTaskUpdate(task, EventCharaToggleAnimUpdate);
    return 1;
}

u8 EventCharaToggleAnimUpdate(void* work, Task* task) {
    EventCharaWork* w = W(work);
    // Motion isn't called in this routine, so keyframe movement and animation sounds pause while
    // it runs.
    if (AdvanceEventCharaKeyframe(w)) {
        // The next keyframe's routine or the normal update; no callback.
        const EventCharaKeyframe& k = Current(w);
        SetTaskUpdate(task, k.update ? k.update : event_chara_1);
        if (k.update) k.update(w, task);
    } else {
        u32 anim = sEventCharaToggleAnims[w->effectLevel & 1];
        // Set only when it differs, since setting it every frame would keep restarting the
        // animation.
        if (w->obj.animEntry.get() != GetEvtObjAnim(anim)) EvtObjSetAnim(&w->obj, anim);
        // Each animation shows for EVENT_TOGGLE_FRAMES frames before the low bit flips to the
        // other one.
        if (++w->effectTimer >= EVENT_TOGGLE_FRAMES) {
            w->effectTimer = 0;
            w->effectLevel ^= 1;
        }
    }
    TaskPoolUpdate(&w->tasks);
    return !w->finished;
}

// ---- Player control ----------------------------------------------------------------

// Animations by d-pad angle (0, 45, 64, 83, 128, 173, 192, 211).
static const u8 sControlAngles[8] = {0, 45, 64, 83, 128, 173, 192, 211};
// One entry per slot of sControlAngles, where 0 is up and 64 is right. The right-facing slots 1 to
// 3 reuse the animations of the left-facing slots 7 to 5 and are mirrored when drawn.
static const u8 sWalkAnims[8] = {5, 9, 8, 7, 6, 7, 8, 9};
static const u8 sRunAnims[8] = {10, 14, 13, 12, 11, 12, 13, 14};
static const u8 sStandAnims[8] = {0, 4, 3, 2, 1, 2, 3, 4};
// One row per EventJumpPhase, so the rows follow that enum; the two apex phases share the same
// poses.
static const u8 sJumpAnims[6][8] = {
    {38, 62, 56, 50, 44, 50, 56, 62}, {39, 63, 57, 51, 45, 51, 57, 63}, {40, 64, 58, 52, 46, 52, 58, 64},
    {40, 64, 58, 52, 46, 52, 58, 64}, {41, 65, 59, 53, 47, 53, 59, 65}, {42, 66, 60, 54, 48, 54, 60, 66},
};

// An angle that isn't one of the eight d-pad angles falls back to slot 0, facing up.
static s32 AngleSlot(u8 angle) {
    for (s32 i = 0; i < 8; i++)
        if (sControlAngles[i] == angle) return i;
    return 0;
}

static bool Mirrored(u8 angle) { return angle == 45 || angle == 64 || angle == 83; }

// The flip is set on every call, outside the id check: turning from left to right keeps the same
// animation id, so only the flip shows the turn.
void SetEventCharaMoveAnim(EventCharaWork* w, u32 animId) {
    if (Mirrored(w->angle))
        w->obj.drawFlags |= EVTOBJ_DRAW_HFLIP;
    else
        w->obj.drawFlags &= u16(~EVTOBJ_DRAW_HFLIP);
    if (s32(animId) != w->animId) {
        w->animId = s32(animId);
        EvtObjSetAnim(&w->obj, animId);
    }
}

static bool Released(u16 key, u8 within) { return GetKeyReleaseTime(key) <= within; }

// A diagonal is hard to let go of with both keys at once. If the other key's release time is 4 or
// less, the diagonal is kept, so the character stops facing 45 and not 64. With no key, or
// opposite keys together, the old angle stays.
u8 ReadEventCharaDpadAngle(EventCharaWork* w) {
    u16 held = GetKeysHeld() & DPAD_KEYS;
    u8 a = w->angle;
    switch (held) {
        case DPAD_RIGHT: a = Released(DPAD_UP, 4) ? 45 : Released(DPAD_DOWN, 4) ? 83 : 64; break;
        case DPAD_LEFT: a = Released(DPAD_UP, 4) ? 211 : Released(DPAD_DOWN, 4) ? 173 : 192; break;
        case DPAD_UP: a = Released(DPAD_LEFT, 4) ? 211 : Released(DPAD_RIGHT, 4) ? 45 : 0; break;
        case DPAD_DOWN: a = Released(DPAD_LEFT, 4) ? 173 : Released(DPAD_RIGHT, 4) ? 83 : 128; break;
        case DPAD_RIGHT | DPAD_UP: a = 45; break;
        case DPAD_LEFT | DPAD_UP: a = 211; break;
        case DPAD_RIGHT | DPAD_DOWN: a = 83; break;
        case DPAD_LEFT | DPAD_DOWN: a = 173; break;
        default: break;
    }
    w->angle = a;
    return a;
}

void UpdateEventCharaAngle(EventCharaWork* w) {
    u8 before = w->angle;
    ReadEventCharaDpadAngle(w);
    // Without a turn the speed is left alone; the penalty below applies once per change of
    // direction.
    if (w->angle == before) return;
    s32 diff = GetAngleDiff(w->angle, before);
    if (diff < 0) diff = -diff;
    // Turning in the air costs speed. From 0 to 64 halves it, while a reversal from 64 to 192
    // differs by 128 and stops the character.
    w->speed = diff <= 100 ? w->speed / 2 : 0;
}

// Moves along the facing angle. The index isn't masked, so the sine table must reach a quarter
// turn past 256: angle 211 reads entry 275. The minus sits inside the shift, so fractions of y
// round up the screen.
static void MoveBy(EventCharaWork* w, s32 speed) {
    w->obj.x += (speed * gSineTable[w->angle]) >> 8;
    w->obj.y += (-(speed * gSineTable[w->angle + 64])) >> 8;
}

// Keeps the battle actor under character 0, in coordinates offset by half a screen. z is held at
// 0, so a jump doesn't lift the actor.
static void FollowActor(EventCharaWork* w) {
    if (EventCharaChara(w) == 0 && gBtlWork && gBtlWork->actor) {
        BtlObj* a = gBtlWork->actor;
        a->x = w->obj.x - EVENT_HALF_SCREEN_X;
        a->y = w->obj.y - EVENT_HALF_SCREEN_Y;
        a->z = 0;
    }
}

static const EventCharaParams& Params(const EventCharaWork* w) {
    u8 chara = EventCharaChara(w);
    // A character number outside the table uses the parameters of character 0.
    return gEventCharaParams[chara < EVENT_CHARA_OBJ_COUNT ? chara : 0];
}

u8 UpdateEventCharaControl(void* work, Task* task) {
    EventCharaWork* w = W(work);
    u16 held = GetKeysHeld();
    ReadEventCharaDpadAngle(w);
    s32 slot = AngleSlot(w->angle);
    // Holding A slows the character to a walk; running is the default.
    w->moveMode = (held & A_BUTTON) ? EVENT_CHARA_MOVE_MODE_WALK : EVENT_CHARA_MOVE_MODE_RUN;
    if (held & DPAD_KEYS) {
        SetEventCharaMoveAnim(w, w->moveMode == EVENT_CHARA_MOVE_MODE_WALK ? sWalkAnims[slot] : sRunAnims[slot]);
        s32 cap = w->moveMode == EVENT_CHARA_MOVE_MODE_RUN ? Params(w).fastSpeed : Params(w).slowSpeed;
        // Speeds up by 51 a frame to the cap, so changing from running to walking cuts the speed
        // at once.
        w->speed += 51;
        if (w->speed > cap) w->speed = cap;
    } else {
        // Slows by 102 a frame and ends at exactly 0: 200 becomes 98, then 0. The test keeps the
        // speed from going negative, which would move the character backwards.
        w->speed = w->speed >= 103 ? w->speed - 102 : 0;
        SetEventCharaMoveAnim(w, sStandAnims[slot]);
    }
    if (GetKeysPressed() & B_BUTTON) {
        w->jumpPhase = EVENT_JUMP_START;
        w->waitTimer = 0;
        // The jump begins on the next update; this frame still moves at full ground speed.
        SetTaskUpdate(task, UpdateEventCharaJump);
    }
    MoveBy(w, w->speed);
    FollowActor(w);
    w->lastAngle = w->angle;
    w->lastMoveMode = w->moveMode;
    TaskPoolUpdate(&w->tasks);
    return 1;
}

u8 UpdateEventCharaJump(void* work, Task* task) {
    EventCharaWork* w = W(work);
    EvtObj& o = w->obj;
    u16 held = GetKeysHeld();
    if (held & DPAD_KEYS) w->speed += 5;
    // The phase is read once, so a change made in the switch shows in the animation and in the
    // steering only from the next frame.
    u8 phase = w->jumpPhase;
    // Steering works only in the air. During take-off and landing the angle stays fixed.
    if (phase >= EVENT_JUMP_RISE && phase <= EVENT_JUMP_FALL) UpdateEventCharaAngle(w);
    SetEventCharaMoveAnim(w, sJumpAnims[phase][AngleSlot(w->angle)]);
    // The vertical speed borrows hopAccel; negative is upward.
    s32& vz = w->hopAccel;
    switch (phase) {
        case EVENT_JUMP_START:
            // For the 5 take-off frames the character moves at a quarter of its speed, then
            // launches from the height saved in baseZ.
            MoveBy(w, w->speed >> 2);
            if (++w->waitTimer >= 5) {
                w->jumpPhase = EVENT_JUMP_RISE;
                vz = -1344;
                w->baseZ = o.z;
            }
            break;
        case EVENT_JUMP_RISE:
        case EVENT_JUMP_APEX_RISE:
            MoveBy(w, w->speed);
            vz += EVENT_HOP_ACCEL;
            o.z += vz;
            // Letting go of B adds 64 to the usual 51, which makes the jump shorter. The apex
            // phase comes after 17 frames with B held but after 8 without it.
            if (!(held & B_BUTTON)) vz += 64;
            if (phase == EVENT_JUMP_RISE && vz >= -511) w->jumpPhase = EVENT_JUMP_APEX_RISE;
            if (phase == EVENT_JUMP_APEX_RISE && vz > 0) w->jumpPhase = EVENT_JUMP_APEX_FALL;
            break;
        case EVENT_JUMP_APEX_FALL:
        case EVENT_JUMP_FALL:
            MoveBy(w, w->speed);
            o.z += vz;
            vz += EVENT_HOP_ACCEL;
            if (phase == EVENT_JUMP_APEX_FALL && vz >= 512) w->jumpPhase = EVENT_JUMP_FALL;
            // Only this phase tests for the ground, and it is entered once the fall is at least
            // 512 a frame.
            if (phase == EVENT_JUMP_FALL && o.z > w->baseZ) {
                o.z = w->baseZ;
                w->jumpPhase = EVENT_JUMP_LAND;
                w->waitTimer = 0;
            }
            break;
        default:  // landing
            // Keeps about 80 percent of the speed each frame: 512 becomes 408.
            w->speed = (w->speed * 204) >> 8;
            // Pressing B while landing jumps again at once, skipping the take-off frames and
            // keeping the baseZ of the first jump.
            if (GetKeysPressed() & B_BUTTON) {
                w->jumpPhase = EVENT_JUMP_RISE;
                vz = -1344;
            } else if (++w->waitTimer >= EVENT_LAND_FRAMES) {
                // 255 equals none of the eight d-pad angles, so no real direction matches it.
                w->lastAngle = EVENT_ANGLE_NONE;
                SetTaskUpdate(task, UpdateEventCharaControl);
            }
            break;
    }
    FollowActor(w);
    TaskPoolUpdate(&w->tasks);
    return 1;
}
