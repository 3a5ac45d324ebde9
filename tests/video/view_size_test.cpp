/*
 * Checks how PortComputeView turns an output size and the global gPortConfig into canvas, overlay
 * and HUD sizes. Each test sets the config fields it needs, calls the function and reads the
 * PortView only after a return of 1.
 */
#include <gtest/gtest.h>

#include "port/config.h"
#include "video/window.h"

namespace {

// gPortConfig outlives a test, so it is reset on both sides to keep one test's settings from the
// next.
struct ViewTest : testing::Test {
    void SetUp() override { PortConfigReset(); }
    void TearDown() override { PortConfigReset(); }
};

TEST_F(ViewTest, AutomaticViewTable) {
    struct Case {
        int aspect, hudSize, outW, outH, fit;
        int canvasW, canvasH, autoScale, overlayW, hudScale, hudW, hudH;
        float fitScale;
    };
    // Whole scales multiply back to the output: 480x270 at 4 and 384x216 at 5 both give 1920x1080.
    // The fitted row scales by 1080 / 160 = 6.75, and 1920 / 6.75 = 284.4 becomes 285.
    const Case cases[] = {
        {0, 1, 1920, 1080, 0, 480, 270, 4, 286, 5, 384, 216, 0},
        {0, 2, 1920, 1080, 0, 480, 270, 4, 286, 6, 320, 180, 0},
        {0, 0, 1920, 1080, 0, 480, 270, 4, 286, 0, 0, 0, 0},
        {1, 1, 2560, 1080, 0, 480, 270, 4, 286, 5, 384, 216, 0},  // limited to 16:9
        {4, 1, 1920, 1080, 0, 640, 180, 3, 570, 0, 0, 0, 0},      // at least 32:9: 1920x540
        {0, 1, 1920, 1080, 1, 285, 160, 0, 286, 0, 0, 0, 6.75f},  // one fitted frame
    };
    for (const Case& c : cases) {
        gPortConfig.aspect = c.aspect;
        gPortConfig.hudSize = c.hudSize;
        PortView v;
        ASSERT_EQ(PortComputeView(c.outW, c.outH, c.fit, &v), 1);
        SCOPED_TRACE(testing::Message() << "aspect " << c.aspect << " hud " << c.hudSize << " " << c.outW << "x"
                                        << c.outH << " fit " << c.fit);
        EXPECT_EQ(v.canvasW, c.canvasW);
        EXPECT_EQ(v.canvasH, c.canvasH);
        EXPECT_EQ(v.autoScale, c.autoScale);
        EXPECT_EQ(v.overlayW, c.overlayW);
        EXPECT_EQ(v.hudScale, c.hudScale);
        EXPECT_EQ(v.hudW, c.hudW);
        EXPECT_EQ(v.hudH, c.hudH);
        EXPECT_FLOAT_EQ(v.fitScale, c.fitScale);
    }
}

TEST_F(ViewTest, ZeroSizedOutputChangesNothing) {
    PortView v;
    EXPECT_EQ(PortComputeView(0, 1080, 0, &v), 0);
    EXPECT_EQ(PortComputeView(1920, -1, 0, &v), 0);
}

TEST_F(ViewTest, FixedPresetsIgnoreTheOutput) {
    gPortConfig.viewMode = PORT_VIEW_WIDE;
    PortView v;
    // A preset accepts the 0x0 output that automatic mode refuses, and fitScale stays 0 although
    // fit is 1.
    ASSERT_EQ(PortComputeView(0, 0, 1, &v), 1);
    EXPECT_EQ(v.canvasW, 284);
    EXPECT_EQ(v.canvasH, 160);
    EXPECT_EQ(v.overlayW, 240);
    EXPECT_EQ(v.hudScale, 0);
    EXPECT_FLOAT_EQ(v.fitScale, 0);
}

}  // namespace
