/*
 * Checks a rendered picture against a stored PNG, pixel by pixel. Both sides are reduced to three
 * bytes per pixel in red, green, blue order, so the top byte of the input never counts.
 */
#include "golden_image.h"

#include <cstdlib>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

int CompareWithGolden(const std::string& path, const uint32_t* pixels, int w, int h) {
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int i = 0; i < w * h; i++) {
        rgb[3 * i] = uint8_t(pixels[i] >> 16);
        rgb[3 * i + 1] = uint8_t(pixels[i] >> 8);
        rgb[3 * i + 2] = uint8_t(pixels[i]);
    }
    // A failed write ends here, before an older picture could be compared.
    if (getenv("VL_UPDATE_GOLDEN") && !stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) return -1;
    int gw, gh, channels;
    uint8_t* ref = stbi_load(path.c_str(), &gw, &gh, &channels, 3);
    if (!ref) return -1;
    int differing = -1;
    if (gw == w && gh == h) {
        differing = 0;
        // The ORs make a pixel count once, however many of its channels differ.
        for (size_t i = 0; i < rgb.size(); i += 3)
            differing += ref[i] != rgb[i] || ref[i + 1] != rgb[i + 1] || ref[i + 2] != rgb[i + 2];
    }
    stbi_image_free(ref);
    return differing;
}
