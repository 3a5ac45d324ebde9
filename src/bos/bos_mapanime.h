#pragma once
// Frame-timed animation of background tiles: the map stays, and each step
// copies another frame's tiles over a stretch of the layer's character memory
// through the queued VRAM transfers. The caller owns the state record.
#include "gba/ptr.h"
#include "gba/types.h"

struct BosMapanimeFrame {
    u16 duration;  // the step lasts duration + 1 updates
    u16 frame;     // tile frame, in frameSize units from the source
};

struct BosMapanimeDef {
    GbaPtr<const BosMapanimeFrame> frames;
    u16 frameCount;
    GbaPtr<const u8> tiles;
    u16 destOffset;  // bytes into the layer's character base
    u16 copySize;
    u16 frameSize;
    s32 bg;
};

struct BosMapanimeState {
    u16 timer;
    u16 frameIndex;
    u8 uploadPending;
    GbaPtr<const BosMapanimeDef> def;
};

void BosMapanimeInit(BosMapanimeState* state, const BosMapanimeDef* def);
// One update; returns `defer`, so a chain of pieces passes it on.
u8 BosMapanimeUpdate(BosMapanimeState* state, const BosMapanimeDef* def, u8 defer);
u8 BosMapanimeIsAtEnd(const BosMapanimeState* state);
u16 BosMapanimeGetFrameIndex(const BosMapanimeState* state);
