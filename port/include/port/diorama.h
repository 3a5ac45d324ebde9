#pragma once
// The post-processing look: the finished picture turned into a stylised one
// three times its size (tilt-shift blur, bloom, grading, tint, vignette).
#include <cstdint>

// Nonzero while the "diorama" setting is on.
int PortDioramaActive();

// Processes a w x h picture (0xAARRGGBB) with its sprite mask (one byte per
// pixel: 0 background, 1 keep sharp, 2 keep exactly; null = all 0). Returns
// the 3w x 3h result, valid until the next call, and its size; on failure
// returns src itself with *outW = w and *outH = h.
const uint32_t* PortDioramaProcess(const uint32_t* src, const uint8_t* spriteMask, int w, int h, int* outW, int* outH);
