// Bramble's depth key and shadow by where he stands: open ground, on a
// platform, on the wagon, in front of or behind it, and the stump climb.
#include <gtest/gtest.h>

#include "brm/brm_bramble.h"
#include "brm/brm_friends.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "brm/brm_node.h"
#include "brm_world_fixture.h"
#include "btl_recorders.h"
#include "gba/io_reg.h"
#include "key.h"

namespace {

constexpr s32 PX(s32 v) { return v * 256; }

// What a key or shadow is expected to be, relative to what the scene gives.
enum Expect {
    GROUND,         // -4 y - 4100
    PLATFORM,       // -4 (platform y) - 4106
    WAGON_LESS_4,   // the wagon's first key - 4
    WAGON_LESS_3,   // the wagon's first key - 3
    WAGON_PLUS_1,   // the wagon's first key + 1
    WAGON2_LESS_6,  // the wagon's second key - 6
    KEY_PLUS_1,     // the sprite key + 1
    FLAT_GROUND,    // 0xFFF0
    NONE,           // 0
    ANY,
};

struct BrmBrambleKeysTest : BrmWorldTest {
    TaskPool pool{};
    BrambleWork* w = nullptr;

    void SetUp() override {
        ResetBrmWorld();
        gBrmState.gauge = 3;
        gBrmState.gaugeTimer = BRM_GAUGE_TIMER_FULL;
        gBrambleRequest = BRAMBLE_REQUEST_NONE;
        TaskPoolInit(&pool, 4);
    }
    void TearDown() override { TaskPoolDestroy(&pool); }
    void Frame() {
        REG_KEYINPUT = KEYS_MASK;
        UpdateKeyState();
        gBrmAttackActive = 0;
        TaskPoolUpdate(&pool);
        UpdateBrmCameraCenter();
        ScrollBrmCamera();
        ColliderUpdateAll();
        TaskPoolDraw(&pool);
    }
    // Bramble's sprite key as drawn by one more draw of the pool.
    u16 DrawnKey() {
        SpriteDrawRecorder rec;
        TaskPoolDraw(&pool);
        for (const SpriteDraw& d : rec.draws)
            if (d.frame == w->gfx.get()) return d.priority;
        ADD_FAILURE() << "Bramble not drawn";
        return 0;
    }
};

TEST_F(BrmBrambleKeysTest, KeyAndShadowFollowWhereHeStands) {
    constexpr s32 kStumpX = 2318, kStumpY = 1233;
    const s32 wx = 0x2AE00 >> 8, wy = 0x17700 >> 8;
    struct Case {
        const char* name;
        s32 action;
        s32 x, y, z;  // pixels
        s32 px, py;   // the player
        Expect key;
        bool abovePlayer;  // + 4 on the key
        Expect shadow;
    };
    const Case cases[] = {
        {"open ground", BRAMBLE_ACTION_LOOK, 600, 500, 0, 660, 500, GROUND, false, FLAT_GROUND},
        {"open ground, sitting down hides the shadow", BRAMBLE_ACTION_SIT_DOWN, 600, 500, 0, 660, 500, GROUND, false,
         NONE},
        {"on a stump, above the player", BRAMBLE_ACTION_STUMP_WAIT, kStumpX, kStumpY, -14, kStumpX + 40, kStumpY + 40,
         PLATFORM, true, ANY},
        {"waiting on the wagon", BRAMBLE_ACTION_WAGON_WAIT, wx, wy, 0, 600, 500, WAGON_LESS_4, false, WAGON_LESS_3},
        {"in front of the wagon, above the player", BRAMBLE_ACTION_LOOK, wx, wy - 25, 0, 600, 500, WAGON_PLUS_1, true,
         KEY_PLUS_1},
        {"behind the wagon, above the player", BRAMBLE_ACTION_LOOK, wx, wy + 15, 0, 600, 500, WAGON2_LESS_6, true,
         KEY_PLUS_1},
        {"behind the wagon, below the player", BRAMBLE_ACTION_LOOK, wx, wy + 15, 0, 600, 300, WAGON2_LESS_6, false,
         KEY_PLUS_1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        gBrmState.pos2 = {PX(c.px), PX(c.py), 0, 0};
        gBrmState.pos = {PX(c.x), PX(c.y), PX(c.z), 0};
        gBrmState.brambleAction = c.action;
        ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmKeldan, nullptr), nullptr);
        ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmWagon, nullptr), nullptr);
        Task* t = TaskCreate(&pool, &gTaskDescBrmBramble, nullptr);
        ASSERT_NE(t, nullptr);
        w = static_cast<BrambleWork*>(t->work.get());
        BrmSpawnArgs stump = {{PX(kStumpX), PX(kStumpY), 0, 0}, 0};
        ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmBramblestump, &stump), nullptr);
        CenterBrmCameraAtInit();
        Frame();
        Frame();
        Frame();
        ASSERT_EQ(w->action, c.action);
        u16 key = DrawnKey();
        s32 plus = c.abovePlayer ? 4 : 0;
        u16 wagon = GetBrmWagonPriority(), wagon2 = GetBrmWagonPriority2();
        s32 want = 0;
        switch (c.key) {
            case GROUND: want = -4 * c.y - 4100; break;
            case PLATFORM: want = -4 * kStumpY - 4106; break;
            case WAGON_LESS_4: want = wagon - 4; break;
            case WAGON_PLUS_1: want = wagon + 1; break;
            case WAGON2_LESS_6: want = wagon2 - 6; break;
            default: break;
        }
        EXPECT_EQ(key, u16(want + plus));
        s32 shadow = -1;
        switch (c.shadow) {
            case FLAT_GROUND: shadow = 0xFFF0; break;
            case NONE: shadow = 0; break;
            case WAGON_LESS_3: shadow = u16(wagon - 3); break;
            case KEY_PLUS_1: shadow = u16(key + 1); break;
            default: break;
        }
        if (shadow >= 0) {
            EXPECT_EQ(w->shadowInfo.priority, shadow);
            EXPECT_EQ(w->shadowInfo.z, 0);
        }
    }
}

// Climbing a stump in column 1 he sorts by the stump's place: in front of it
// until row frame 5, then behind it.
TEST_F(BrmBrambleKeysTest, StumpClimbSortsByTheStumpUntilFrame5) {
    gBrmState.pos2 = {PX(660), PX(500), 0, 0};
    gBrmState.pos = {PX(600), PX(500), 0, 0};
    gBrmState.brambleAction = BRAMBLE_ACTION_LOOK;
    ASSERT_NE(TaskCreate(&pool, &gTaskDescBrmKeldan, nullptr), nullptr);
    Task* t = TaskCreate(&pool, &gTaskDescBrmBramble, nullptr);
    ASSERT_NE(t, nullptr);
    w = static_cast<BrambleWork*>(t->work.get());
    CenterBrmCameraAtInit();
    Frame();
    gBrambleRequestY = PX(520);
    w->action = BRAMBLE_ACTION_STUMP_CLIMB;
    w->dirIndex = 1;
    const s32 k = -4 * (520 - 5);
    w->anim.frame = 4;
    EXPECT_EQ(DrawnKey(), u16(k - 4099));
    w->anim.frame = 5;
    EXPECT_EQ(DrawnKey(), u16(k - 4101));
    w->dirIndex = 0;  // the other column sorts as on open ground
    EXPECT_EQ(DrawnKey(), u16(-4 * 500 - 4100));
}

}  // namespace
