#pragma once
// Background animation: one layer shows a fixed tilemap while its tiles are
// replaced every few frames by the next frame's graphics from the cartridge.
// Only one animation plays at a time.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"

// Cartridge record: graphics of up to 0x8000 bytes of consecutive frames.
struct BgAnimationChunk {
    GbaPtr<const u8> data;
    u16 size;  // bytes
};
static_assert(sizeof(BgAnimationChunk) == 8);

// Static definition in the program, pointing into the cartridge.
struct BgAnimationDef {
    const BgAnimationChunk* chunks;
    const void* tilemap;
    const void* palette;
    u16 paletteSize;       // bytes
    u16 tilesPerFrame;     // tiles replaced per frame
    u16 originX, originY;  // units of 4 pixels
    u16 frameCount;
    u16 frameDuration;  // display frames per animation frame
};

void BgAnimInit(s32 bg, u16 size, u16 colorMode);
void BgAnimStart(const BgAnimationDef* def, s32 x, s32 y);
void BgAnimUpdate();
void BgAnimSetPosition(s32 x, s32 y);
void BgAnimSetTransform(u8 rotation, u32 scaleX, u32 scaleY);
void BgAnimSetFrameDuration(u16 d);
void BgAnimSetLoopStartFrame(s16 f);
void BgAnimSetStopFrame(s16 f);
void BgAnimStop();
u8 BgAnimIsStopped();
const BgAnimationDef* BgAnimGetCurrent();
void BgAnimGetFrameState(u16* frame, u16* timer);
u32 BgAnimGetDuration(const BgAnimationDef* def);
void BgAnimApplyAffineTransform(s32 bg, u8 rotation, u32 sx, u32 sy, s32 cx, s32 cy);
