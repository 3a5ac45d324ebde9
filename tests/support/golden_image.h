#pragma once
// Stored reference pictures (PNG) for rendering tests.
#include <cstdint>
#include <string>

// Compares 32-bit XRGB pixels with the PNG at path and returns how many
// pixels differ (-1 when the file is missing or of another size). With
// VL_UPDATE_GOLDEN set in the environment the file is written first.
int CompareWithGolden(const std::string& path, const uint32_t* pixels, int w, int h);
