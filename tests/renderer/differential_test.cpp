// Our renderer against the reference GBA renderer on generated states: the
// 240x160 pictures must match exactly in 15-bit colour.
//
// Cases the generator (tests/support/video_state.cpp) leaves out, one line each.
// Where the picture renderer departs from the GBA on purpose:
// - a lone backdrop that is first and second target blends with itself in alpha mode;
// - no per-line sprite time: every sprite of a line is drawn (states stay within the GBA's);
// - a sprite never wraps from the bottom of the picture to its top;
// - a later sprite's transparent pixels do not lend an earlier one their priority;
// - 2D-mapped sprites run on past the end of a 32-tile character row;
// - vertical sprite mosaic blocks count from the sprite's top (the reference's
//   from the picture's; states start mosaic sprites on a block).
// Where the reference is known to differ from the GBA or from itself:
// - partial edge tiles of text backgrounds past the 64 KiB background area;
// - brightness effects on semi-transparent sprites (and 8-bit rounding: it is given
//   the 5-bit results for everything else);
// - the backdrop inside the object window takes the outside's effect bit;
// - window pieces narrower than a tile, window spans ending past the edge and
//   starting beyond their end, horizontal background mosaic with windows;
// - horizontal mosaic of affine and bitmap backgrounds and of sprites, texel
//   rounding of affine sprites with vertical mosaic, sprites starting inside a
//   mosaic block.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "port/config.h"
#include "port/ppu.h"
#include "reference_renderer.h"
#include "video_state.h"

namespace {

void OurRender(const VideoState& s, uint16_t* out) {
    gPortConfig.colorCorrection = 0;
    PortPpuSetResolution(240, 160);
    PortCanvasAlloc();
    LoadVideoState(s);
    PortPpuRenderFrame();
    for (int i = 0; i < 240 * 160; i++) {
        uint32_t p = gPortFrame[i];
        out[i] = uint16_t(((p >> 19) & 31) | ((p >> 11) & 31) << 5 | ((p >> 3) & 31) << 10);
    }
}

struct Case {
    const char* name;
    unsigned features;
    int states;
};

const Case kCases[] = {
    {"TextBackgrounds", VF_TEXT, 300},
    {"AffineBackgrounds", VF_AFFINE, 300},
    {"TextAndAffine", VF_TEXT | VF_AFFINE, 200},
    {"BitmapModes", VF_BITMAP | VF_SPRITES, 300},
    {"BackgroundMosaic", VF_TEXT | VF_AFFINE | VF_MOSAIC, 200},
    {"Sprites", VF_TEXT | VF_SPRITES, 300},
    {"AffineSprites", VF_TEXT | VF_AFFINE_OBJ, 300},
    {"SpriteMosaic", VF_SPRITES | VF_AFFINE_OBJ | VF_MOSAIC, 200},
    {"SemiTransparentSprites", VF_TEXT | VF_SPRITES | VF_SEMI_OBJ, 300},
    {"Windows", VF_TEXT | VF_SPRITES | VF_SEMI_OBJ | VF_WINDOWS, 300},
    {"ColourEffects", VF_TEXT | VF_AFFINE | VF_SPRITES | VF_EFFECTS, 300},
    {"Everything",
     VF_TEXT | VF_AFFINE | VF_SPRITES | VF_AFFINE_OBJ | VF_SEMI_OBJ | VF_WINDOWS | VF_EFFECTS | VF_MOSAIC |
         VF_FORCED_BLANK,
     300},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Differential : public testing::TestWithParam<Case> {};

TEST_P(Differential, MatchesReference) {
    const Case& c = GetParam();
    auto state = std::make_unique<VideoState>();
    std::vector<uint16_t> ref(240 * 160), ours(240 * 160);
    int failures = 0;
    for (int seed = 1; seed <= c.states && failures < 3; seed++) {
        MakeVideoState(state.get(), uint32_t(seed), c.features);
        ReferenceRender(*state, ref.data());
        OurRender(*state, ours.data());
        for (int i = 0; i < 240 * 160; i++) {
            if (ref[i] == ours[i]) continue;
            int bad = 0;
            for (int j = 0; j < 240 * 160; j++) bad += ref[j] != ours[j];
            ADD_FAILURE() << c.name << " seed " << seed << ": first difference at x " << i % 240 << " y " << i / 240
                          << ": reference 0x" << std::hex << ref[i] << ", ours 0x" << ours[i] << std::dec << " (" << bad
                          << " pixels differ)";
            failures++;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, Differential, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
