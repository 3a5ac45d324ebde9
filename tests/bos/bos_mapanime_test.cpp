// Frame-timed background tile animation: when each step uploads, when the
// definition reports its end, and a deferred upload.
#include <gtest/gtest.h>

#include <vector>

#include "bg.h"
#include "bos/bos_mapanime.h"
#include "engine_reset.h"
#include "vtrans.h"

namespace {

// Static, below 4 GiB: the definition and the queued copies keep 32-bit
// pointers to these records.
struct MapanimeRecords {
    u8 source[4 * 64];
    BosMapanimeFrame steps[2];
    BosMapanimeFrame one;
    BosMapanimeDef def;
    BosMapanimeState state;
};
MapanimeRecords gRecords;

struct Mapanime : testing::Test {
    // These references give the tests short names for the static records, whose addresses must fit
    // in 32 bits.
    u8 (&source)[4 * 64] = gRecords.source;
    BosMapanimeFrame (&steps)[2] = gRecords.steps;
    BosMapanimeFrame& one = gRecords.one;
    BosMapanimeDef& def = gRecords.def;
    BosMapanimeState& state = gRecords.state;
    void SetUp() override {
        // The records outlive each test, so they are wiped first; the definition has to be filled
        // in after this.
        gRecords = MapanimeRecords{};
        steps[0] = {5, 1};
        steps[1] = {5, 3};
        one = {0, 2};
        ResetDisplayEngineForTest();
        def.frames = steps;
        def.frameCount = 2;
        def.tiles = source;
        def.destOffset = 0x40;
        def.copySize = 32;
        def.frameSize = 64;
        def.bg = 1;
        gDma3Requests->requestCount = 0;
    }
    // The source frame of the copy this update queued, or -1 for none.
    int Update(u8 defer = 0) {
        // The queue is not emptied between updates, so the count before the call is also the index
        // of a newly queued copy.
        const u16 before = gDma3Requests->requestCount;
        EXPECT_EQ(BosMapanimeUpdate(&state, &def, defer), defer) << "the result is the defer argument";
        if (gDma3Requests->requestCount == before) return -1;
        EXPECT_EQ(gDma3Requests->requestCount, before + 1);
        const Dma3Request& r = gDma3Requests->requests[before];
        EXPECT_EQ(r.size, 32);
        EXPECT_EQ(static_cast<u8*>(r.dst.get()), GetBgCharBase(1) + 0x40);
        // Frames lie 64 bytes apart although only 32 are copied, so a source offset of 192 means
        // frame 3.
        return int((static_cast<const u8*>(r.src.get()) - source) / 64);
    }
};

// A step of duration 5 takes six updates, the upload and five more, so uploads fall on 1, 7 and
// 13, where the animation has wrapped to step 0.
TEST_F(Mapanime, StepsOfFiveUploadOnUpdatesOneSevenAndThirteen) {
    BosMapanimeInit(&state, &def);
    std::vector<std::pair<int, int>> uploads;  // update, frame
    std::vector<int> ends;
    for (int u = 1; u <= 13; u++) {
        int frame = Update();
        if (frame >= 0) uploads.push_back({u, frame});
        if (BosMapanimeIsAtEnd(&state)) ends.push_back(u);
    }
    EXPECT_EQ(uploads, (std::vector<std::pair<int, int>>{{1, 1}, {7, 3}, {13, 1}}));
    EXPECT_EQ(ends, std::vector<int>{12}) << "only the last update of the last step";
    EXPECT_EQ(BosMapanimeGetFrameIndex(&state), 0);
}

TEST_F(Mapanime, ADeferredStepUploadsNextUpdateAndRunsInFull) {
    BosMapanimeInit(&state, &def);
    // Six updates use up step 0, so the seventh is the one that would upload frame 3.
    for (int u = 1; u <= 6; u++) Update();
    EXPECT_EQ(Update(1), -1) << "step 1 begins deferred";
    EXPECT_EQ(state.uploadPending, 1);
    EXPECT_EQ(Update(), 3) << "uploaded without advancing";
    EXPECT_EQ(state.timer, 0);
    // Counts the updates without a copy before frame 1 comes round again; the limit of 20 keeps a
    // stalled animation from looping forever.
    int more = 0;
    while (Update() < 0 && more < 20) more++;
    EXPECT_EQ(more, 5) << "then its whole duration";
}

TEST_F(Mapanime, AOneStepZeroDurationAnimationEndsOnItsUpload) {
    def.frames = &one;
    def.frameCount = 1;
    // With duration 0 the first update is also the last of the step, so the copy and the end show
    // on the same update.
    BosMapanimeInit(&state, &def);
    EXPECT_EQ(Update(), 2);
    EXPECT_TRUE(BosMapanimeIsAtEnd(&state));
    // No steps: nothing is queued.
    def.frameCount = 0;
    EXPECT_EQ(Update(), -1);
}

}  // namespace
