// Fade slots and the eleven fade modes.
#include "fade.h"

#include <cstring>

#include "engine_heap.h"
#include "gba/divide.h"
#include "gba/memory.h"
#include "port/port.h"
#include "vtrans.h"

// Fades the screen by recalculating registered palettes from their unfaded colours and queueing
// the results for palette RAM. The start functions only fill in the shared gFadeWork; FadeUpdate
// then applies the current amount and moves it towards the target, one step per call. FadeInit
// must run before a fade or a palette slot can be set, since those calls do nothing while
// gFadeWork is null.
FadeWork* gFadeWork;

void FadeInit() {
    gFadeWork = static_cast<FadeWork*>(EngineIwramAlloc("FADE", sizeof(FadeWork)));
    if (!gFadeWork) {
        PortLog("fade: no memory for the fade work");
        return;
    }
    memset(gFadeWork, 0, sizeof(FadeWork));
}

void FadeFree() {
    if (gFadeWork) IwramFree(gFadeWork);
    gFadeWork = nullptr;
}

void FadeReset() {
    if (gFadeWork) memset(gFadeWork, 0, sizeof(FadeWork));
}

static s32 Clamp31(s32 v) { return v < 0 ? 0 : v > 31 ? 31 : v; }

// Splits the colour into three 5-bit channels, works on them as signed numbers and clamps at the
// end, so a mode may overshoot: black at f 10 turns a channel of 6 into -4, which becomes 0.
u16 FadeColor(u16 color, u32 mode, s32 f) {
    s32 c[3] = {color & 31, (color >> 5) & 31, (color >> 10) & 31};
    // Taken before the loop changes any channel, so all three use the same original brightness.
    const s32 sum = c[0] + c[1] + c[2];
    for (int i = 0; i < 3; i++) {
        s32& v = c[i];
        switch (mode) {
            case FADE_MODE_BLACK: v -= f; break;
            case FADE_MODE_WHITE: v = v > f ? v : f; break;
            case FADE_MODE_ADD_WHITE: v += f; break;
            case FADE_MODE_RED: v += i == 0 ? f : -f; break;
            case FADE_MODE_BLUE: v += i == 2 ? f : -f; break;
            case FADE_MODE_GREEN: v += i == 1 ? f : -f; break;
            // Divides by 4 and 32 with shifts, so the result is slightly dark: full white at f 31
            // gives (31 * 23) >> 5 = 22.
            case FADE_MODE_GRAY: v = (v * (31 - f) + f * (sum >> 2)) >> 5; break;
            // At f 31 each channel ends as 31 - v, the inverse colour.
            case FADE_MODE_WHITE_BLEND: v = (v * (31 - f) + (31 - v) * f) / 31; break;
            // Colours with a channel sum of 39 or more move to white, the others to black.
            case FADE_MODE_CONTRAST: v = sum >= 39 ? (v * (31 - f) + 31 * f) / 31 : v * (31 - f) / 31; break;
            case FADE_MODE_DARK_MAGENTA: v -= i == 1 ? 2 * f : f; break;
            case FADE_MODE_DARK_RED: v -= i == 0 ? f : 2 * f; break;
            default: break;
        }
    }
    return u16(Clamp31(c[0]) | Clamp31(c[1]) << 5 | Clamp31(c[2]) << 10);
}

void FadeUpdate() {
    FadeWork* w = gFadeWork;
    if (!w) return;
    u32 used = 0;
    if (w->amount != 0 || w->target != 0) {
        used = w->amount;
        const s32 f = s32(w->amount >> 8);
        for (PaletteSlot& s : w->slots) {
            if (!s.src) continue;
            // A locked fade also covers the excluded palettes.
            if (s.excluded && !(w->flags & FADE_FLAG_LOCKED)) continue;
            // A dirty palette is recalculated even when the amount has not changed since the last
            // update.
            if (s.dirty)
                s.dirty = 0;
            else if (w->amount == w->lastAmount)
                continue;
            const u16* src = s.src;
            for (int i = 0; i < 16; i++) s.buffer[i] = FadeColor(src[i], w->mode, f);
            RequestDma3Copy(s.buffer, s.dst, sizeof s.buffer);
        }
    }
    w->lastAmount = used;
    // The flags are cleared one update after the last step, once the final amount has been
    // applied. The lock and the pause end with them.
    if (w->timer == 0) {
        w->flags = 0;
        return;
    }
    if (w->flags & FADE_FLAG_PAUSED) return;
    // Divides the remaining distance by the remaining frames, so the last step lands exactly on
    // the target: 0 to 7936 in 4 frames goes 1984, 3968, 5952, 7936. The signed casts let the
    // amount fall as well as rise.
    w->amount = u32(s32(w->amount) + DivS32(s32(w->target - w->amount), w->timer));
    w->timer--;
    // Restore the exact palettes: the last faded step may be off by rounding.
    if (w->timer == 0 && w->amount == 0)
        for (PaletteSlot& s : w->slots)
            if (s.src) RequestDma3Copy(s.src, s.dst, sizeof s.buffer);
}

// A lock blocks new fades only while a fade is active.
static bool FadeLocked() {
    return gFadeWork &&
           (gFadeWork->flags & (FADE_FLAG_ACTIVE | FADE_FLAG_LOCKED)) == (FADE_FLAG_ACTIVE | FADE_FLAG_LOCKED);
}

// Replaces all flags, so a new fade also ends a pause. With 0 frames the amount stays at its start
// value and never moves to the target.
static void FadeStart(u32 mode, u32 amount, u32 target, u16 frames, bool resetLast) {
    FadeWork* w = gFadeWork;
    w->amount = amount;
    w->target = target;
    w->timer = frames;
    w->mode = mode;
    w->flags = FADE_FLAG_ACTIVE;
    if (resetLast) w->lastAmount = 0;
}

void FadeStartOut(u32 mode, u16 frames) {
    if (gFadeWork && !FadeLocked()) FadeStart(mode, 0, FADE_AMOUNT_FULL, frames, true);
}
void FadeStartIn(u32 mode, u16 frames) {
    if (gFadeWork && !FadeLocked()) FadeStart(mode, FADE_AMOUNT_FULL, 0, frames, true);
}
// Starts from the current amount, so a fade can turn back halfway without a jump.
void FadeToOriginal(u32 mode, u16 frames) {
    if (gFadeWork && !FadeLocked()) FadeStart(mode, gFadeWork->amount, 0, frames, false);
}
// The amount is given in whole levels, 0 to 31, and scaled to 8.8.
void FadeToAmount(u32 mode, u32 amount, u16 frames) {
    if (gFadeWork && !FadeLocked()) FadeStart(mode, gFadeWork->amount, amount * 256, frames, false);
}
void FadeFromAmount(u32 mode, u32 amount, u16 frames) {
    if (gFadeWork && !FadeLocked()) FadeStart(mode, amount * 256, 0, frames, true);
}

void FadeLock() {
    if (gFadeWork) gFadeWork->flags |= FADE_FLAG_LOCKED;
}

void FadeSetPaused(u8 on) {
    if (!gFadeWork) return;
    if (on)
        gFadeWork->flags |= FADE_FLAG_PAUSED;
    else
        gFadeWork->flags &= u16(~FADE_FLAG_PAUSED);
}

void FadeSetPaletteExcluded(u32 slot, u8 value) {
    if (gFadeWork && slot < FADE_SLOT_COUNT) gFadeWork->slots[slot].excluded = value;
}

u8 FadeIsActive() { return gFadeWork && (gFadeWork->flags & FADE_FLAG_ACTIVE) ? 1 : 0; }
u32 FadeGetAmount() { return gFadeWork ? gFadeWork->amount / 256 : 0; }

u16 FadeGetColor() {
    if (!gFadeWork) return 0;
    switch (gFadeWork->mode) {
        case FADE_MODE_WHITE:
        case FADE_MODE_ADD_WHITE: return 0x7FFF;
        case FADE_MODE_RED: return 0x001F;
        case FADE_MODE_BLUE: return 0x7C00;
        case FADE_MODE_GREEN: return 0x03E0;
        default: return 0;
    }
}

// The colours are read through src at later updates, so they must stay valid while the slot is
// registered. A palette takes 32 bytes, so slot 16 lands at offset 0x200, the first sprite
// palette.
void FadeSetPaletteSlot(u32 slot, const u16* src) {
    if (!gFadeWork || slot >= FADE_SLOT_COUNT) return;
    PaletteSlot& s = gFadeWork->slots[slot];
    s.src = src;
    s.dst = GbaPtrFrom<u16>(PLTT_START + 32 * slot);
}

void FadeClearPaletteSlot(u32 slot) {
    if (gFadeWork && slot < FADE_SLOT_COUNT) gFadeWork->slots[slot].src = nullptr;
}
