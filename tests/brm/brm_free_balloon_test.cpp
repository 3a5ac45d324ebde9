// The free balloon left by a popped trap balloon or a finished ride: its two
// sprites' paths, what is drawn and when the task ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "brm/brm_map.h"
#include "brm/brm_tasks.h"
#include "brm_world_fixture.h"
#include "btl_recorders.h"

namespace {

constexpr s32 PX(s32 v) { return v * 256; }

struct Drawn {
    s32 x, y;
    u16 key;
    bool operator==(const Drawn&) const = default;
};

// Where the balloon's paths put a sprite t frames on from a start (8.8), with
// dir +1 right or -1 left; nothing when out of the drawing window.
std::vector<Drawn> Expected(const BrmPos& start, s32 t, s32 dir, std::vector<Drawn> out) {
    s32 x = start.x + dir * PX(t);
    s32 y = start.y + start.z - t * t * 8;  // rising t^2/32 px
    s32 sx = (x >> 8) - s16(gBrmScrollX), sy = (y >> 8) - s16(gBrmScrollY);
    if (sx >= -64 && sx <= 304 && sy >= -64 && sy <= 224) out.push_back({sx, sy, u16(-4 * (y >> 8) - 4100)});
    return out;
}

struct BrmFreeBalloonTest : BrmWorldTest {
    TaskPool pool{};
    void SetUp() override {
        ResetBrmWorld();
        TaskPoolInit(&pool, 1);
    }
    void TearDown() override { TaskPoolDestroy(&pool); }
};

TEST_F(BrmFreeBalloonTest, OneDriftsRightAtOnceTheOtherLeftAfterFiveFramesBothRising) {
    struct Case {
        const char* name;
        s32 sx, sy, z;  // the start on the screen, and its height (pixels)
        int lastFrame;  // the last frame the task lives
    };
    const Case cases[] = {
        // The first leaves the top after 72 frames, the second 5 frames later.
        {"from mid-screen", 120, 100, 0, 77},
        {"from high up, the height counts", 120, 100 + 20, -20, 77},
        // The first is out at once on the right; the second flies on alone.
        {"at the right edge", 300, 100, 0, 77},
        {"both below the screen: gone at once", 120, 260, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        gBrmScrollX = 1000;
        gBrmScrollY = 400;
        static BrmPos src;  // the source may move on; the start is copied
        src = {PX(1000 + c.sx), PX(400 + c.sy), PX(c.z), 0};
        const BrmPos start = src;
        ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmFreeballoon, &src), nullptr);
        src.x += PX(50);
        int last = 0;
        for (s32 t = 1; t <= 200 && ListPoolFirst(&pool.head) != nullptr; t++) {
            SpriteDrawRecorder rec;
            TaskPoolUpdate(&pool);
            TaskPoolDraw(&pool);
            if (ListPoolFirst(&pool.head) == nullptr) break;
            last = t;
            std::vector<Drawn> got;
            for (const SpriteDraw& d : rec.draws) got.push_back({d.x, d.y, d.priority});
            std::vector<Drawn> want = Expected(start, t, 1, {});
            want = Expected(start, std::max(t - 5, 0), -1, want);
            ASSERT_EQ(got, want) << "frame " << t;
        }
        EXPECT_EQ(last, c.lastFrame);
    }
}

}  // namespace
