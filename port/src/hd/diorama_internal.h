#pragma once
// The steps of the post-processing look that tests and the benchmark reach.
#include <cstdint>

constexpr int DIORAMA_MAX_W = 2560, DIORAMA_MAX_H = 1440;

// Blur radius (0-8) of output row y of an H-row picture: in focus around 0.56 H.
int DioramaBlurRadius(int y, int H);
// Mean luminance of every 7th pixel, times 256.
int DioramaBrightness(const uint32_t* src, int w, int h);
// Bloom gain for that brightness: darker pictures bloom more (40-256).
int DioramaBloomGain(int brightness);
// Strength of the warm tint over the top rows (0-256).
int DioramaTintStrength(int brightness);
// How many times the vignette table was built (it follows the output size).
int DioramaVignetteBuilds();
// Makes the next buffer allocations fail while set (tests only).
void DioramaFailAllocations(bool fail);
// Runs the plain loops instead of the vector ones while off (tests only).
void DioramaUseVectors(bool on);
// Releases the buffers (tests and the benchmark).
void DioramaRelease();
