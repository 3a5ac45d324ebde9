// The map's tile animation: both stretches of BG3's tiles step through their
// four frames every 19 frames.
#include <gtest/gtest.h>

#include "asset_addresses.h"
#include "bg.h"
#include "brm/brm_tasks.h"
#include "brm_cart.h"
#include "engine_reset.h"
#include "taskpool.h"
#include "vtrans.h"

namespace {

// The one test loads its own cartridge into ROM before Start creates the task. TearDown destroys
// the pool and then loads a plain cartridge, so later tests do not see the animation's data.
struct BrmMapanime : testing::Test {
    TaskPool pool{};
    void SetUp() override { ResetDisplayEngineForTest(); }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        SyntheticCart().LoadIntoRom();
    }
    void Start() {
        TaskPoolInit(&pool, 1);
        ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmMapanime, nullptr), nullptr);
    }
    void Frame() {
        TaskPoolUpdate(&pool);
        // The update leaves its tile copy in the DMA queue; without the flush, At would read tiles
        // from before the step.
        FlushDma3Queue();
    }
    static u8 At(u32 offset) { return GetBgCharBase(3)[offset]; }
};

TEST_F(BrmMapanime, BothStretchesStepEveryNineteenFramesAndLoop) {
    SyntheticCart cart;
    PutBrmCart(cart);
    cart.LoadIntoRom();
    Start();
    struct Case {
        int frame;  // updates run so far
        u8 value;   // the animation frame's colour pair
    } const kCases[] = {{1, 0x77}, {19, 0x77}, {20, 0x88}, {39, 0x99}, {58, 0xAA}, {77, 0x77}};
    // Changes fall on updates 1, 20, 39, 58 and 77, which is 1 + 19n; at 77 the fourth frame has
    // ended and the first returns.
    int ran = 0;
    for (const Case& c : kCases) {
        while (ran < c.frame) Frame(), ran++;
        SCOPED_TRACE(c.frame);
        // The last byte of a stretch has to be written and the bytes just before and after it left
        // at zero.
        for (u32 dest : {0x2080u, 0x3880u}) {
            EXPECT_EQ(At(dest), c.value);
            EXPECT_EQ(At(dest + 0x23F), c.value);
            EXPECT_EQ(At(dest + 0x240), 0) << "0x240 bytes a frame";
            EXPECT_EQ(At(dest - 1), 0);
        }
    }
}

}  // namespace
