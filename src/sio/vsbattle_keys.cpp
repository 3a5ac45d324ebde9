// The versus battle's L/R reading per side: a tap fires on the frame after
// its release, a hold on its fifth frame, each press once; a chord (one key
// newly pressed while the other is held) suppresses both single events until
// each key has been up for two frames.
#include "sio/vsbattle.h"

#include "gba/io_reg.h"

VsKeyCounters gVsKeyCounters;

static const u16 kVsBattleSongs[14] = {3, 1, 3, 23, 17, 9, 20, 16, 11, 40, 26, 12, 39, 43};
#define VS_DEFAULT_SONG 3

// Keys start as released long ago: a zero release count would make the first
// frame without L or R look like a tap of both.
void VsKeyCountersReset() {
    gVsKeyCounters = VsKeyCounters{};
    for (u32 side = 0; side < VS_SIDES; side++) gVsKeyCounters.releaseL[side] = gVsKeyCounters.releaseR[side] = 255;
}

u16 VsBattleSong(u32 stage) { return stage >= 1 && stage <= 13 ? kVsBattleSongs[stage] : VS_DEFAULT_SONG; }

static void CountKey(bool held, u16* hold, u16* release) {
    if (held) {
        if (++*hold == VS_HOLD_CYCLE_END) *hold = VS_HOLD_CYCLE_START;
        *release = 0;
    } else {
        *hold = 0;
        if (*release < 255) ++*release;
    }
}

void UpdateVsKeyHoldTimes(u16 held, u32 side) {
    side &= 1;
    VsKeyCounters& c = gVsKeyCounters;
    CountKey(held & L_BUTTON, &c.holdL[side], &c.releaseL[side]);
    CountKey(held & R_BUTTON, &c.holdR[side], &c.releaseR[side]);
}

u16 ReadVsKeyChord(u16 held, u16 pressed, u32 side) {
    side &= 1;
    VsKeyCounters& c = gVsKeyCounters;
    UpdateVsKeyHoldTimes(held, side);
    u16& latch = c.chordLatch[side];
    if (c.releaseL[side] == VS_CHORD_RELEASE_FRAMES) latch &= u16(~VS_CHORD_L);
    if (c.releaseR[side] == VS_CHORD_RELEASE_FRAMES) latch &= u16(~VS_CHORD_R);
    if (((held & R_BUTTON) && (pressed & L_BUTTON)) || ((held & L_BUTTON) && (pressed & R_BUTTON))) {
        latch |= VS_CHORD_LR;
        return VS_CHORD_LR;
    }
    u16 event = 0;
    if (!(latch & VS_CHORD_L) && (c.releaseL[side] == 1 || c.holdL[side] == VS_HOLD_EVENT_FRAME)) {
        latch |= VS_CHORD_L;
        event = VS_CHORD_L;
    }
    // R wins when both fire.
    if (!(latch & VS_CHORD_R) && (c.releaseR[side] == 1 || c.holdR[side] == VS_HOLD_EVENT_FRAME)) {
        latch |= VS_CHORD_R;
        event = VS_CHORD_R;
    }
    return event;
}
