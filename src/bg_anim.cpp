// The background animation player.
#include "bg_anim.h"

#include "bg.h"
#include "engine_data.h"
#include "engine_regs.h"
#include "gba/bios.h"
#include "gba/divide.h"
#include "pallet.h"
#include "port/port.h"
#include "vtrans.h"

// Plays one tile animation at a time on one background layer. BgAnimInit picks the layer and its
// text or affine form, BgAnimStart checks a definition and loads its palette and tilemap, and each
// BgAnimUpdate positions the layer, queues the current frame's tiles when that frame begins, and
// advances the clock. The state is shared through file-level variables, so BgAnimInit must come
// before BgAnimStart. Loop, stop, duration and affine transform settings must follow BgAnimStart,
// which resets them.
#define BG_ANIM_CHUNK_BYTES 0x8000

static s32 sBgAnimBg;
static const BgAnimationDef* sBgAnimCurrent;
static s16 sBgAnimScrollX, sBgAnimScrollY;
static u8 sBgAnimStopped = 1;
static u8 sBgAnimAffine;
static u16 sBgAnimMapSize;
static u8 sBgAnimRotation;
static u32 sBgAnimScaleX, sBgAnimScaleY;
static u16 sBgAnimFrameBytes, sBgAnimFramesPerChunk;
static s16 sBgAnimLoopStartFrame, sBgAnimStopFrame;
static u16 sBgAnimFrameTimer, sBgAnimFrame, sBgAnimFrameDuration;
static u8 sLoggedBadDef;
static u8 sLoggedBadChunk;

void BgAnimInit(s32 bg, u16 size, u16 colorMode) {
    static const u16 kTextMapBytes[4] = {2048, 4096, 4096, 8192};
    static const u16 kAffineMapBytes[4] = {256, 1024, 4096, 16384};
    sBgAnimBg = bg;
    sBgAnimCurrent = nullptr;
    sBgAnimStopped = 1;
    sBgAnimScrollX = sBgAnimScrollY = 0;
    sBgAnimAffine = colorMode != 0;
    SetBgSize(bg, size);
    // The top two bits of size select the entry: 0x4000 gives index 1, which is 4096 bytes for a
    // text layer but 1024 for an affine one, whose map entries are single bytes.
    sBgAnimMapSize = (sBgAnimAffine ? kAffineMapBytes : kTextMapBytes)[(size >> 14) & 3];
    DisableBg(bg);
}

// A text layer is scrolled so that the definition's origin lands on (x, y): originX 30 and x 100
// give 4 * 30 - 100 = 20. An affine layer only stores the negated position, which BgAnimUpdate
// negates back and passes on as the screen centre.
static void PlaceAt(const BgAnimationDef* def, s32 x, s32 y) {
    if (sBgAnimAffine) {
        sBgAnimScrollX = s16(-x);
        sBgAnimScrollY = s16(-y);
    } else {
        sBgAnimScrollX = s16(4 * (def ? def->originX : 0) - x);
        sBgAnimScrollY = s16(4 * (def ? def->originY : 0) - y);
    }
}

void BgAnimStart(const BgAnimationDef* def, s32 x, s32 y) {
    if (!def || u32(sBgAnimBg) > 3) return;
    const u32 frameBytes = u32(def->tilesPerFrame) * (sBgAnimAffine ? 64 : 32);
    // A frame that fits no chunk cannot be streamed.
    if (frameBytes == 0 || frameBytes > BG_ANIM_CHUNK_BYTES || !def->chunks) {
        if (!sLoggedBadDef) {
            sLoggedBadDef = 1;
            PortLog("bg_anim: animation with %u tiles per frame cannot be played", def->tilesPerFrame);
        }
        return;
    }
    sBgAnimCurrent = def;
    PlaceAt(def, x, y);
    sBgAnimFrameBytes = u16(frameBytes);
    // A frame of 256 text tiles takes 8192 bytes, so a chunk holds 4. The test above rules out a
    // zero divisor and a quotient of zero, which StreamFrame divides by.
    sBgAnimFramesPerChunk = u16(BG_ANIM_CHUNK_BYTES / frameBytes);
    sBgAnimLoopStartFrame = sBgAnimStopFrame = -1;
    sBgAnimFrame = 0;
    sBgAnimFrameTimer = 0;
    sBgAnimStopped = 0;
    sBgAnimFrameDuration = def->frameDuration;
    if (sBgAnimAffine) {
        sBgAnimRotation = 0;
        sBgAnimScaleX = sBgAnimScaleY = 256;
    }
    PushPaletteEffect(0);
    LoadBgPalette(sBgAnimBg, def->palette, def->paletteSize);
    PopPaletteEffect();
    LoadBgMap(sBgAnimBg, def->tilemap, sBgAnimMapSize);
}

// The registers hold the texture step per screen pixel, the inverse of the magnification: sx 512
// gives 0x10000 / 512 = 128, half a texel per pixel, so double size. Layers 0 and 1 have no affine
// registers.
static void ApplyAffine(s32 bg, u8 rotation, u32 sx, u32 sy, s32 cx, s32 cy) {
    if (bg != 2 && bg != 3) return;
    const BgAnimationDef* def = sBgAnimCurrent;
    BgAffineSrcData src = {
        s32(4 * (def ? def->originX : 0)) << 8,
        s32(4 * (def ? def->originY : 0)) << 8,
        s16(cx),
        s16(cy),
        s16(DivU32(0x10000, sx)),
        s16(DivU32(0x10000, sy)),
        u16(((-rotation) & 0xFF) << 8),
    };
    BgAffineDstData dst;
    BgAffineSet(&src, &dst, 1);
    if (bg == 2) {
        gBg2PA = dst.pa, gBg2PB = dst.pb, gBg2PC = dst.pc, gBg2PD = dst.pd;
        gBg2X = dst.dx, gBg2Y = dst.dy;
    } else {
        gBg3PA = dst.pa, gBg3PB = dst.pb, gBg3PC = dst.pc, gBg3PD = dst.pd;
        gBg3X = dst.dx, gBg3Y = dst.dy;
    }
}

void BgAnimApplyAffineTransform(s32 bg, u8 rotation, u32 sx, u32 sy, s32 cx, s32 cy) {
    ApplyAffine(bg, rotation, sx, sy, cx, cy);
}

// Streams the tiles of the current frame; bytes past the chunk's end are cleared.
static void StreamFrame(const BgAnimationDef* def) {
    // With 4 frames of 8192 bytes per chunk, frame 6 is in chunk 1 at offset 2 * 8192 = 16384.
    const u32 chunkIndex = DivU32(sBgAnimFrame, sBgAnimFramesPerChunk);
    const u32 offset = ModU32(sBgAnimFrame, sBgAnimFramesPerChunk) * sBgAnimFrameBytes;
    const BgAnimationChunk* chunk = def->chunks + chunkIndex;
    u8* dst = GetBgCharBase(sBgAnimBg);
    if (!IsGameRecord(chunk) || !IsGameDataRange(chunk->data, chunk->size)) {
        if (!sLoggedBadChunk) {
            sLoggedBadChunk = 1;
            PortLog("bg_anim: chunk %u of the animation is missing", chunkIndex);
        }
        return;
    }
    const u32 size = chunk->size;
    // If that chunk holds 20000 bytes, 3616 are copied and the other 4576 cleared, so no tiles of
    // the previous frame remain.
    const u32 copy = offset >= size ? 0 : (size - offset < sBgAnimFrameBytes ? size - offset : sBgAnimFrameBytes);
    if (copy) RequestDma3Copy(chunk->data + offset, dst, copy);
    if (copy < sBgAnimFrameBytes) RequestDma3Clear(dst + copy, sBgAnimFrameBytes - copy);
}

void BgAnimUpdate() {
    const BgAnimationDef* def = sBgAnimCurrent;
    if (!def) return;
    // The end is noticed one update after the last frame has run out. Looping spends that update
    // on the reset alone, and the loop frame's tiles are queued by the next one.
    if (sBgAnimFrame >= def->frameCount) {
        if (sBgAnimLoopStartFrame >= 0) {
            sBgAnimFrame = u16(sBgAnimLoopStartFrame);
            sBgAnimFrameTimer = 0;
        } else {
            BgAnimStop();
        }
        return;
    }
    bool shown = true;
    if (sBgAnimAffine) {
        ApplyAffine(sBgAnimBg, sBgAnimRotation, sBgAnimScaleX, sBgAnimScaleY, -sBgAnimScrollX, -sBgAnimScrollY);
    } else {
        SetBgScroll(sBgAnimBg, sBgAnimScrollX, sBgAnimScrollY);
        // Outside this range the layer is hidden and no tiles are streamed, but the clock below
        // keeps running.
        if (sBgAnimScrollX < -255 || sBgAnimScrollX > 127 || sBgAnimScrollY < -255 || sBgAnimScrollY > 127) {
            DisableBg(sBgAnimBg);
            shown = false;
        }
    }
    if (shown) {
        EnableBg(sBgAnimBg);
        if (sBgAnimFrameTimer == 0) StreamFrame(def);
    }
    if (++sBgAnimFrameTimer >= sBgAnimFrameDuration) {
        sBgAnimFrameTimer = 0;
        // A stop frame holds the animation while the timer still wraps, so its tiles are queued
        // again every period. The default -1 never matches, because the frame number is unsigned.
        if (s32(sBgAnimFrame) != sBgAnimStopFrame) sBgAnimFrame++;
    }
}

void BgAnimSetPosition(s32 x, s32 y) { PlaceAt(sBgAnimCurrent, x, y); }

void BgAnimSetTransform(u8 rotation, u32 scaleX, u32 scaleY) {
    sBgAnimRotation = rotation;
    sBgAnimScaleX = scaleX;
    sBgAnimScaleY = scaleY;
}

void BgAnimSetFrameDuration(u16 d) { sBgAnimFrameDuration = d; }
void BgAnimSetLoopStartFrame(s16 f) { sBgAnimLoopStartFrame = f; }
void BgAnimSetStopFrame(s16 f) { sBgAnimStopFrame = f; }

void BgAnimStop() {
    sBgAnimCurrent = nullptr;
    sBgAnimStopped = 1;
    DisableBg(sBgAnimBg);
}

u8 BgAnimIsStopped() { return sBgAnimStopped; }
const BgAnimationDef* BgAnimGetCurrent() { return sBgAnimCurrent; }

void BgAnimGetFrameState(u16* frame, u16* timer) {
    if (frame) *frame = sBgAnimFrame;
    if (timer) *timer = sBgAnimFrameTimer;
}

u32 BgAnimGetDuration(const BgAnimationDef* def) { return def ? u32(def->frameCount) * def->frameDuration : 0; }
