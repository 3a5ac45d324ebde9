#pragma once
// The battle stage pictures: ROM addresses of each stage's tiles, map and
// palette, the bands a wide view may show beside the arena, and the screen-dim
// amount of the background effects.
#include <cstdint>

struct BtlStageDef {
    uint32_t tiles;
    uint16_t tilesSize;  // raw tiles of this many bytes; 0: LZ77-compressed
    uint32_t map;        // always LZ77
    uint32_t palette;
    uint16_t paletteSize;  // bytes
    // Wide-view arena bands, px: left, right, left band width, right band start, right band width.
    int16_t bandLeft, bandRight, bandLeftWidth, bandRightStart, bandRightWidth;
    uint8_t fadeAmount;
};

enum BtlStageRow : uint8_t {
    BTL_STAGE_HUM_158,
    BTL_STAGE_HUM_159,
    BTL_STAGE_HUM_160,
    BTL_STAGE_HUM_165,
    BTL_STAGE_HUM_172_175,
    BTL_STAGE_HUM_177,
    BTL_STAGE_TUTORIAL_178_179,
    BTL_STAGE_HUM_OTHER,
    BTL_STAGE_120_AND_2,
    BTL_STAGE_1,
    BTL_STAGE_3,
    BTL_STAGE_4,
    BTL_STAGE_5,
    BTL_STAGE_7,
    BTL_STAGE_8,
    BTL_STAGE_9,
    BTL_STAGE_10,
    BTL_STAGE_11,
    BTL_STAGE_12,
    BTL_STAGE_13,
    BTL_STAGE_DEFAULT,  // stage 6 and any other stage
    BTL_STAGE_COUNT
};

extern const BtlStageDef gBtlStageDefs[BTL_STAGE_COUNT];
