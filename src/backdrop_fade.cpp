// Backdrop colour fade. Each update writes the colour of the amount reached
// in the previous frame, so a fade of n frames ends on its n + 1th update.
#include "backdrop_fade.h"

#include "bg.h"
#include "engine_math.h"

// Tints a stored base colour by an amount that moves toward a target over a number of frames. A
// start function sets the mode, timer and target, and BackdropFadeUpdate, called once per frame,
// writes the colour and then moves the amount. Starting a fade replaces the one in progress.
// BackdropFadeReset keeps the base colour.
static u16 sBackdropFadeColor;
static u32 sBackdropFadeAmount;
static u32 sBackdropFadeTarget;
static u32 sBackdropFadeLastAmount;
static u16 sBackdropFadeTimer;
static u32 sBackdropFadeMode;
static u8 sBackdropFadeActive;

static s32 Clamp31(s32 v) { return v < 0 ? 0 : v > 31 ? 31 : v; }
static s32 Max(s32 a, s32 b) { return a > b ? a : b; }

u16 BackdropFadeTint(u16 base, u32 mode, s32 a) {
    // Signed, so a component may leave 0-31 until Clamp31 brings it back. White 0x7FFF in black
    // mode at level 10 gives 21 in each component, 0x56B5.
    s32 r = base & 31, g = base >> 5 & 31, b = base >> 10 & 31;
    switch (mode) {
        case BACKDROP_FADE_BLACK: r -= a, g -= a, b -= a; break;
        case BACKDROP_FADE_GREY: r = Max(r, a), g = Max(g, a), b = Max(b, a); break;
        case BACKDROP_FADE_RED: r += a, g -= a, b -= a; break;
        case BACKDROP_FADE_BLUE: r -= a, g -= a, b += a; break;
        case BACKDROP_FADE_GREEN: r -= a, g += a, b -= a; break;
        default: r += a, g += a, b += a; break;
    }
    return u16(Clamp31(r) | Clamp31(g) << 5 | Clamp31(b) << 10);
}

void BackdropFadeReset() {
    sBackdropFadeAmount = 0;
    sBackdropFadeTarget = 0;
    sBackdropFadeLastAmount = 0;
    sBackdropFadeTimer = 0;
    sBackdropFadeMode = 0;
    sBackdropFadeActive = 0;
}

// Each component kept to 5 bits, so a stray high bit cannot reach the next.
void BackdropFadeSetColor(u8 r, u8 g, u8 b) {
    SetBackdropColor(r, g, b);
    sBackdropFadeColor = u16((r & 31) | (g & 31) << 5 | (b & 31) << 10);
}

// Leaves the amount to the caller. With 0 frames the amount does not move, and the next update
// ends the fade.
static void Start(u8 mode, u16 frames) {
    sBackdropFadeActive = 1;
    sBackdropFadeTimer = frames;
    sBackdropFadeMode = mode;
}

void BackdropFadeStartIn(u8 mode, u16 frames) {
    Start(mode, frames);
    sBackdropFadeAmount = BACKDROP_FADE_FULL;
    sBackdropFadeTarget = 0;
    // Differs from the full amount, so the first update already writes the fully tinted colour.
    sBackdropFadeLastAmount = 0;
}

void BackdropFadeStartOut(u8 mode, u16 frames) {
    Start(mode, frames);
    sBackdropFadeAmount = 0;
    sBackdropFadeTarget = BACKDROP_FADE_FULL;
    sBackdropFadeLastAmount = 0;
}

// Keeps the current amount, so the fade goes on from the level already reached instead of jumping.
void BackdropFadeToOriginal(u8 mode, u16 frames) {
    Start(mode, frames);
    sBackdropFadeTarget = 0;
}

void BackdropFadeToAmount(u8 mode, u16 amount, u16 frames) {
    Start(mode, frames);
    // Levels are 8.8 fixed point: 16 becomes 0x1000, and the update shifts it back to 16.
    sBackdropFadeTarget = u32(amount) << 8;
}

void BackdropFadeFromAmount(u8 mode, u16 amount, u16 frames) {
    Start(mode, frames);
    sBackdropFadeAmount = u32(amount) << 8;
    sBackdropFadeTarget = 0;
    sBackdropFadeLastAmount = 0;
}

bool BackdropFadeIsActive() { return sBackdropFadeActive != 0; }

void BackdropFadeUpdate() {
    // Once the timer is 0 the last amount is no longer brought level, so updates after a fade that
    // moved go on writing its final colour.
    if (sBackdropFadeAmount != sBackdropFadeLastAmount) {
        u16 c = BackdropFadeTint(sBackdropFadeColor, sBackdropFadeMode, s32(sBackdropFadeAmount >> 8));
        SetBackdropColor(c & 31, c >> 5 & 31, c >> 10 & 31);
    }
    if (sBackdropFadeTimer != 0) {
        sBackdropFadeLastAmount = sBackdropFadeAmount;
        s32 amount = s32(sBackdropFadeAmount);
        // Gets the frames left, this one included, so the timer is at least 1 here and is lowered
        // only afterwards.
        ApproachValue(&amount, s32(sBackdropFadeTarget), sBackdropFadeTimer);
        sBackdropFadeAmount = u32(amount);
        sBackdropFadeTimer--;
        return;
    }
    sBackdropFadeActive = 0;
}
