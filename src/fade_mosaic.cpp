// Mosaic transition, stepped once per frame by the mode update.
#include "fade_mosaic.h"

#include "bg.h"
#include "engine_regs.h"
#include "gba/divide.h"
#include "sprite.h"

// Moves one mosaic size from a start to a target in 8.8 steps and puts it into the gMosaic shadow.
// The start calls switch mosaic on for the backgrounds and sprites, and MosaicUpdate does one step
// per call.
static u32 sMosaicSize;  // 8.8
static u32 sMosaicTarget;
static u16 sMosaicTimer;
static u8 sMosaicActive;

static void MosaicStart(u16 frames, u32 from, u32 to) {
    sMosaicSize = from << 8;
    sMosaicTarget = to << 8;
    sMosaicTimer = frames;
    sMosaicActive = 1;
    for (u32 bg = 0; bg < 4; bg++) *BgCntShadow(bg) |= BGCNT_MOSAIC;
    if (gSpriteWork) gSpriteWork->mosaicEnabled = 1;
}

void MosaicStartIn(u16 frames, u32 size) { MosaicStart(frames, size, 0); }
void MosaicStartOut(u16 frames, u32 size) { MosaicStart(frames, 0, size); }
u8 MosaicIsActive() { return sMosaicActive; }

void MosaicReset() {
    sMosaicSize = sMosaicTarget = 0;
    sMosaicTimer = 0;
    sMosaicActive = 0;
}

void MosaicUpdate() {
    if (sMosaicTimer) {
        sMosaicSize = u32(s32(sMosaicSize) + DivS32(s32(sMosaicTarget - sMosaicSize), sMosaicTimer));
        sMosaicTimer--;
        // The whole part, limited to 0-15, fills all four size fields: 5 becomes 0x5555.
        const u16 s = u16((sMosaicSize >> 8) & 0xF);
        gMosaic = u16(s | s << 4 | s << 8 | s << 12);
    } else if (sMosaicActive) {
        // Reached one update after the last step. The background mosaic bits stay set.
        sMosaicActive = 0;
        if (gSpriteWork) gSpriteWork->mosaicEnabled = 0;
    }
}
