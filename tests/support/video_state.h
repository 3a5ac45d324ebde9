#pragma once
// Generated GBA picture states for the renderer's tests and benchmarks: the
// display registers, palette, VRAM and OAM, built from a seed.
#include <cstdint>

struct VideoState {
    uint16_t io[0x58 / 2];  // 0x04000000..0x04000056
    uint16_t palette[512];
    uint8_t vram[0x18000];
    uint16_t oam[512];
};

enum VideoFeature : unsigned {
    VF_TEXT = 1u << 0,          // text backgrounds, 4 and 8 bpp, flips, all map sizes
    VF_AFFINE = 1u << 1,        // affine backgrounds (modes 1 and 2)
    VF_BITMAP = 1u << 2,        // bitmap modes 3, 4, 5 with page flip
    VF_MOSAIC = 1u << 3,        // background and sprite mosaic
    VF_SPRITES = 1u << 4,       // regular sprites, 1D and 2D mapping
    VF_AFFINE_OBJ = 1u << 5,    // affine and double-size sprites
    VF_SEMI_OBJ = 1u << 6,      // semi-transparent and object-window sprites
    VF_WINDOWS = 1u << 7,       // windows 0, 1 and the object window
    VF_EFFECTS = 1u << 8,       // alpha, brighten, darken, clamped coefficients
    VF_FORCED_BLANK = 1u << 9,  // forced blank on some states
    VF_BUSY = 1u << 10,         // benchmark scene: four text layers, 128 sprites, alpha
};

// Fills s from seed. Sprites stay within the GBA's per-line drawing budget
// and never wrap from the bottom of the picture back to its top.
void MakeVideoState(VideoState* s, uint32_t seed, unsigned features);
// Copies the state into the live GBA region.
void LoadVideoState(const VideoState& s);
