/*
 * Compares the zoom, target size and display mode lists with fixed tables. The functions get their
 * input as arguments, so no fixture or data folder is needed. BuildZoomList makes a list with the
 * largest zoom first; ZoomEntry turns a stored zoom into a position in it and ZoomLevel turns a
 * position back. The stored number is twice the label's, so x4 is 8.
 */
#include <gtest/gtest.h>

#include "display_lists.h"

namespace {

struct ZoomCase {
    DisplaySize target;
    int zmin, zmax;
    std::vector<std::string> labels;
};

TEST(DisplayLists, ZoomLists) {
    // The expected maximum is how many times 160 lines fit in the height: 720 gives 4, 1080 gives
    // 6 and 2160 gives 13. An empty target still gets one entry, x1. Empty labels here mean that
    // the texts are not compared.
    const ZoomCase cases[] = {
        {{1280, 720}, 1, 4, {"x4", "x3  (integer x2)", "x2", "x1  (demanding)"}},
        {{1920, 1080},
         1,
         6,
         {"x6  (integer x1)  !", "x5", "x4", "x3  (integer x2)", "x2  (demanding)", "x1  (demanding)"}},
        {{3840, 2160}, 2, 13, {}},
        {{240, 160}, 1, 1, {"x1"}},
        {{0, 0}, 1, 1, {"x1"}},
    };
    for (const ZoomCase& c : cases) {
        ZoomList list = BuildZoomList(c.target, false);
        EXPECT_EQ(list.zmin, c.zmin) << c.target.w << "x" << c.target.h;
        EXPECT_EQ(list.zmax, c.zmax) << c.target.w << "x" << c.target.h;
        EXPECT_EQ((int)list.labels.size(), c.zmax - c.zmin + 1);
        if (!c.labels.empty()) {
            EXPECT_EQ(list.labels, c.labels) << c.target.w << "x" << c.target.h;
        }
    }
    ZoomList big = BuildZoomList({3840, 2160}, false);
    EXPECT_EQ(big.labels.front(), "x13");
    EXPECT_EQ(big.labels.back(), "x2  (demanding)");
    EXPECT_EQ(BuildZoomList({1920, 1080}, true).labels[0], "x6  (\xC3\xADntegra x1)  !");
    EXPECT_EQ(BuildZoomList({1280, 720}, true).labels[3], "x1  (exigente)");
}

TEST(DisplayLists, ZoomEntriesAndLevels) {
    ZoomList list = BuildZoomList({1280, 720}, false);  // x4 .. x1
    // Odd levels round up: 7 counts as 8 and picks x4. Values outside the list go to its nearest
    // end, and the largest int must get there without overflowing.
    struct Case {
        int zoom, entry;
    } cases[] = {{8, 0}, {7, 0}, {6, 1}, {2, 3}, {1, 3}, {0, 3}, {-5, 3}, {100, 0}, {2147483647, 0}};
    for (const Case& c : cases) EXPECT_EQ(ZoomEntry(list, c.zoom), c.entry) << "zoom " << c.zoom;
    for (int entry = 0; entry < 4; ++entry) EXPECT_EQ(ZoomLevel(list, entry), 2 * (4 - entry));
}

TEST(DisplayLists, TargetSizes) {
    DisplaySize desktop{2560, 1440};
    EXPECT_EQ(TargetSize(0, 0, 0, desktop, 4, 4), (DisplaySize{1280, 720}));
    EXPECT_EQ(TargetSize(0, 0, 0, desktop, 0, 3), (DisplaySize{720, 480}));
    // The out-of-range index 99 still yields an ordinary size, as does 9 in the next line.
    EXPECT_EQ(TargetSize(0, 0, 0, desktop, 3, 99), (DisplaySize{3072, 1728}));
    EXPECT_EQ(TargetSize(0, 0, 0, desktop, 9, 0), (DisplaySize{320, 180}));
    EXPECT_EQ(TargetSize(1, 1920, 1080, desktop, 4, 4), (DisplaySize{1920, 1080}));
    // A custom size with a zero side falls back to the desktop's size.
    EXPECT_EQ(TargetSize(1, 1920, 0, desktop, 4, 4), desktop);
}

TEST(DisplayLists, DisplayModeOrder) {
    std::vector<DisplaySize> modes = {{1920, 1200}, {2560, 1080}, {640, 400},   {800, 600},
                                      {1920, 1200}, {1600, 1200}, {1920, 1000}, {320, 240}};
    // Wider comes first, then taller. The repeated 1920x1200 appears once, and 640x400 and 320x240
    // are left out while 800x600 stays.
    std::vector<DisplaySize> expected = {{2560, 1080}, {1920, 1200}, {1920, 1000}, {1600, 1200}, {800, 600}};
    EXPECT_EQ(SortDisplayModes(modes), expected);
}

}  // namespace
