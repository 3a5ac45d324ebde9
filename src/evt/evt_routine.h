/*
 * Most routines come as a pair: a start function prepares the character's work and installs its
 * ...Update partner, which runs each frame until a new keyframe takes over. The control and jump
 * updates switch to each other instead and don't advance keyframes. All of them share scratch
 * fields of EventCharaWork, such as hopAccel and baseZ, whose meaning changes with the routine. An
 * update therefore relies on its start function having run first.
 */
#pragma once
// Keyframe routines of event characters (hops, sprite blends, circles,
// trembling, alternating animations) and the player-control update in which
// the player walks, runs and jumps with a character during an event.
#include "evt/evt_chara.h"
#include "taskpool.h"

// Alpha blending over all four backgrounds. No upper layer is named, since semi-transparent
// sprites count as one by themselves.
#define EVENT_BLDCNT_SPRITE_BLEND 0x0F40
#define EVENT_HOP_WAIT 17
#define EVENT_HOP_ACCEL 51
#define EVENT_BLEND_LEVELS 16
#define EVENT_TOGGLE_FRAMES 12
#define EVENT_LAND_FRAMES 11
#define EVENT_ANGLE_NONE 255

// The values index the rows of the jump animation table, so they must stay consecutive from 0.
enum EventJumpPhase : u8 {
    EVENT_JUMP_START = 0,
    EVENT_JUMP_RISE = 1,
    EVENT_JUMP_APEX_RISE = 2,
    EVENT_JUMP_APEX_FALL = 3,
    EVENT_JUMP_FALL = 4,
    EVENT_JUMP_LAND = 5,
};

u8 EventCharaHop(void* work, Task* task);
u8 EventCharaHopUpdate(void* work, Task* task);
u8 EventCharaHopHigh(void* work, Task* task);
u8 EventCharaHopHighUpdate(void* work, Task* task);
u8 EventCharaHopLow(void* work, Task* task);
u8 EventCharaHopLowUpdate(void* work, Task* task);
u8 EventCharaDrop(void* work, Task* task);
u8 EventCharaDropUpdate(void* work, Task* task);
u8 EventCharaFadeOut(void* work, Task* task);
u8 EventCharaFadeOutUpdate(void* work, Task* task);
u8 EventCharaFadeIn(void* work, Task* task);
u8 EventCharaFadeInUpdate(void* work, Task* task);
u8 EventCharaBlendUp(void* work, Task* task);
u8 EventCharaBlendUpUpdate(void* work, Task* task);
u8 EventCharaBlendDown(void* work, Task* task);
u8 EventCharaBlendDownUpdate(void* work, Task* task);
u8 EventCharaBlendDown2(void* work, Task* task);
u8 EventCharaBlendDown2Update(void* work, Task* task);
u8 EventCharaFadeToBlack(void* work, Task* task);
u8 EventCharaFadeToBlackUpdate(void* work, Task* task);
u8 EventCharaCircleSlow(void* work, Task* task);
u8 EventCharaCircleSlowUpdate(void* work, Task* task);
u8 EventCharaCircleFast(void* work, Task* task);
u8 EventCharaCircleFastUpdate(void* work, Task* task);
u8 EventCharaJitter(void* work, Task* task);
u8 EventCharaJitterUpdate(void* work, Task* task);
u8 EventCharaToggleAnim(void* work, Task* task);
u8 EventCharaToggleAnimUpdate(void* work, Task* task);

// Installs UpdateEventCharaJump when B is pressed, which returns here after landing.
u8 UpdateEventCharaControl(void* work, Task* task);
u8 UpdateEventCharaJump(void* work, Task* task);
u8 ReadEventCharaDpadAngle(EventCharaWork* work);
void UpdateEventCharaAngle(EventCharaWork* work);
void SetEventCharaMoveAnim(EventCharaWork* work, u32 animId);
