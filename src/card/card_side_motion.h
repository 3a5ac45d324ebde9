#pragma once
// Motions shared by the enemy card and the second side's card displays: the
// throw out of play, the fly-off, the break fall and the shrink at the end of
// a play. Each step returns 0 on the frame the card is done.
#include "card/card_battle.h"

#define CARD_PLAY_X (120 << 8)
#define CARD_PLAY_Y (132 << 8)

// x, y (24.8) approach the point over `timer` steps.
void CardMotionApproach(CardDisplayWork* d, s32 x, s32 y);
// Thrown: priority -4, an upward speed of 5 px, spin and angle as given.
void CardMotionThrow(CardDisplayWork* d, s32 ringAngle, u8 spinSpeed);
u8 CardMotionFlyOff(CardDisplayWork* d);
// Falls sideways by dx px a frame while flipping by `flip` (scaleX).
u8 CardMotionBreakFall(CardDisplayWork* d, s32 dx, s32 flip);
u8 CardMotionShrinkAway(CardDisplayWork* d);
// Clears VISIBLE and GFX_LOADED and releases the graphics.
void CardMotionHide(CardDisplayWork* d);
