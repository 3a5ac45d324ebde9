// Card motions of the opponents' displays.
#include "card/card_battle.h"
#include "card/card_display.h"
#include "card/card_side_motion.h"
#include "engine_math.h"

// In 24.8 form like d->y, so 130 is the height in pixels.
#define CARD_SHRINK_Y (130 << 8)

void CardMotionApproach(CardDisplayWork* d, s32 x, s32 y) {
    ApproachValue(&d->x, x, d->timer);
    ApproachValue(&d->y, y, d->timer);
}

void CardMotionThrow(CardDisplayWork* d, s32 ringAngle, u8 spinSpeed) {
    d->priority = u8(d->priority - 4);
    // ringRadius now serves as the upward speed and timer as the amount it loses a frame.
    // CardMotionFlyOff moves the card up by 1280, 1024, 767, 509 and 250, then starts to drop it.
    d->ringRadius = 0x500;
    d->timer = 256;
    d->ringAngle = ringAngle;
    d->spinSpeed = spinSpeed;
}

void CardMotionHide(CardDisplayWork* d) {
    d->flags &= ~(CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_GFX_LOADED);
    ReleaseCardDisplayGfx(d);
}

u8 CardMotionFlyOff(CardDisplayWork* d) {
    d->command = CARD_DISP_COMMAND_NONE;
    d->y -= d->ringRadius;
    d->ringRadius -= d->timer;
    d->timer++;
    // The index runs from 64 to 319, so the table must reach a quarter turn past its 256 steps.
    d->x -= gSineTable[(d->ringAngle & 0xFF) + 64];
    d->angle = u8(d->angle + d->spinSpeed);
    d->scaleX -= 5;
    d->scaleY -= 5;
    if (!IsCardDisplayOffScreen(d)) return 1;
    CardMotionHide(d);
    return 0;
}

// The flip runs down to -256, then back up; a value near `flip` jumps to
// -flip on the way down and to flip on the way back.
static void StepBreakFlip(CardDisplayWork* d, s32 flip) {
    s32 jumpLow = flip - 2, jumpHigh = flip + 2;
    if (!(d->flags & CARD_DISP_FLAG_SPIN_MIRRORED)) {
        d->scaleX -= flip;
        // With flip 32 on the way down, 64 becomes 32, which lies within 30 to 34, and jumps to
        // -32 in the same step.
        if (d->scaleX >= jumpLow && d->scaleX <= jumpHigh) d->scaleX = -flip;
        if (d->scaleX <= -256) {
            d->scaleX = -256;
            d->flags |= CARD_DISP_FLAG_SPIN_MIRRORED;
        }
    } else {
        d->scaleX += flip;
        if (d->scaleX >= jumpLow && d->scaleX <= jumpHigh) d->scaleX = flip;
        if (d->scaleX >= 256) {
            d->scaleX = 256;
            d->flags &= ~CARD_DISP_FLAG_SPIN_MIRRORED;
        }
    }
}

u8 CardMotionBreakFall(CardDisplayWork* d, s32 dx, s32 flip) {
    d->command = CARD_DISP_COMMAND_NONE;
    d->y -= d->ringRadius;
    // Loses half of timer a frame, so from the same start the card rises longer than in
    // CardMotionFlyOff.
    d->ringRadius -= d->timer >> 1;
    d->timer++;
    d->x += dx << 8;
    d->angle = u8(d->angle + 16);
    StepBreakFlip(d, flip);
    if (!IsCardDisplayOffScreen(d)) return 1;
    CardMotionHide(d);
    return 0;
}

u8 CardMotionShrinkAway(CardDisplayWork* d) {
    ApproachValue(&d->y, CARD_SHRINK_Y, d->timer);
    // The clamp keeps a timer of 0 at 0 instead of wrapping to 65535. The shrink below therefore
    // starts once the approach is over.
    d->timer = u16((d->timer > 1 ? d->timer : 1) - 1);
    if (d->timer != 0) return 1;
    d->angle = u8(d->angle + d->spinSpeed);
    d->spinSpeed++;
    d->scaleX -= 25;
    d->scaleY -= 25;
    // From a scale of 256, the ninth shrink step leaves 31 and goes on; the tenth leaves 6 and
    // ends the motion.
    return d->scaleX >= 26;
}
