// Our renderer against the reference GBA renderer on generated states: the
// 240x160 pictures must match exactly in 15-bit colour.
#include <gtest/gtest.h>

#include <memory>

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
    {"Everything", VF_TEXT | VF_AFFINE | VF_SPRITES | VF_AFFINE_OBJ | VF_SEMI_OBJ | VF_WINDOWS | VF_EFFECTS |
                       VF_MOSAIC | VF_FORCED_BLANK, 300},
};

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
            ADD_FAILURE() << c.name << " seed " << seed << ": first difference at x " << i % 240 << " y "
                          << i / 240 << ": reference 0x" << std::hex << ref[i] << ", ours 0x" << ours[i] << std::dec
                          << " (" << bad << " pixels differ)";
            failures++;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, Differential, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
