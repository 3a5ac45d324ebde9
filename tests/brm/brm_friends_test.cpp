// The friends of the picture-book world on the synthetic cartridge: the talk
// registry, Bramble's ring, Nubbin's stroll, Bounder's hops, Kip's ride, the
// cabbage pile and the wagon, each event reached through the mode's exit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "brm/brm_friend_works.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_map_task.h"
#include "brm/brm_mode.h"
#include "brm/brm_tasks.h"
#include "brm_cart.h"
#include "btl_recorders.h"
#include "engine_reset.h"
#include "fade.h"
#include "fld_player_cart.h"
#include "game_state.h"
#include "mode.h"
#include "mode_table.h"
#include "player_progression.h"

namespace {

constexpr s32 PX(s32 v) { return v * 256; }

// Static: tasks and colliders keep 32-bit pointers to them.
BrmPos sBramble;
Collider sBrambleBody;  // Bramble's body, placed by hand
Collider sTalkers[7];

struct BrmFriendsTest : ::testing::Test {
    TaskPool pool{};
    bool entered = false;

    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutBrmCart(cart);
        PutFieldSprites(cart);
        cart.LoadIntoRom();
    }
    static void TearDownTestSuite() { SyntheticCart().LoadIntoRom(); }
    void SetUp() override {
        ResetDisplayEngineForTest();
        ResetGameState();  // the journal flags
        memset(&gBrmState, 0, sizeof gBrmState);
        gBrmState.flags = 1u << BRM_FLAG_LOGO_SHOWN;
        gPendingMode = nullptr;
        sBrambleBody = Collider{};
    }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        if (entered) gModeBramble.exit();
        entered = false;
        gPendingMode = nullptr;
        gBramblePos = nullptr;
    }
    // The mode on the record, past its fade; the local pool for the tasks under test.
    void Enter(s32 px, s32 py) {
        gBrmState.pos2 = {PX(px), PX(py), 0, 0};
        gModeBramble.init(BRM_MODE_RESUME);
        entered = true;
        for (int i = 0; i < 40 && FadeIsActive(); i++) ModeFrame();
        sBramble = {PX(px), PX(py), 0, 0};
        gBramblePos = &sBramble;
        TaskPoolInit(&pool, 40);
    }
    void ModeFrame() {
        gModeBramble.update();
        FadeUpdate();
    }
    void PlaceBramble(s32 x, s32 y) {
        sBramble.x = x, sBramble.y = y;
        if (sBrambleBody.self.get() != &sBrambleBody) ColliderInit(&sBrambleBody, COLLIDER_TYPE_BRAMBLE, 6, 16);
        ColliderSetPosition(&sBrambleBody, x, y, 0);
    }
    // One frame of the local pool as the mode runs it.
    void Frame() {
        gBrmAttackActive = 0;
        TaskPoolUpdate(&pool);
        TaskPoolDraw(&pool);
        ColliderUpdateAll();
    }
    template <typename W>
    W* Spawn(const TaskDesc* desc, const void* args = nullptr) {
        Task* t = TaskCreate(&pool, desc, args);
        EXPECT_NE(t, nullptr);
        return t ? static_cast<W*>(t->work.get()) : nullptr;
    }
    void ExpectEvent(u32 bit, u32 flag, bool done) {
        EXPECT_EQ(IsBrambleModeExiting(), done);
        EXPECT_EQ(IsBrmEventDone(bit), done);
        EXPECT_EQ(IsPipwickFlagSet(flag) != 0, done);
    }
};

TEST_F(BrmFriendsTest, RegistryFindsTheFirstEnabledTalkAndRefusesASeventh) {
    InitBrambleInteractions();
    ColliderPoolsInit();
    Collider* c = sTalkers;
    const u16 messages[7] = {54, 59, 56, 57, 58, 60, 61};
    for (u32 i = 0; i < 7; i++) {
        ColliderInit(&c[i], COLLIDER_TYPE_BRAMBLE_OBJECT, 16, 16);
        ColliderSetPosition(&c[i], PX(100), PX(100), 0);
        EXPECT_EQ(AddBrambleInteraction(&c[i], messages[i]), i < 6 ? i : BRM_INTERACTION_NONE) << i;
    }
    SetBrambleInteractionEnabled(BRM_INTERACTION_NONE, 0);  // no id: nothing is written
    EXPECT_EQ(GetBrambleInteractions()->count, 6);
    SetBrmAttackPoint(PX(100), PX(100), 0);
    struct Step {
        u16 disable;  // id, or NONE
        u8 blocked;
        u16 expect;
    };
    const Step steps[] = {
        {BRM_INTERACTION_NONE, 0, 54}, {0, 0, 59}, {BRM_INTERACTION_NONE, 1, 56}, {2, 1, 57}, {3, 1, 58}, {4, 1, 60},
        {5, 1, BRM_MESSAGE_NONE},
    };
    for (const Step& s : steps) {
        SetBrambleInteractionEnabled(s.disable, 0);
        SetBrmBurrowTalkBlocked(s.blocked);
        EXPECT_EQ(FindBrambleInteractionMessage(), s.expect);
    }
    SetBrmAttackPoint(PX(400), PX(100), 0);  // out of reach
    SetBrambleInteractionEnabled(0, 1);
    EXPECT_EQ(FindBrambleInteractionMessage(), BRM_MESSAGE_NONE);
    FreeBrambleInteractions();
    EXPECT_EQ(FindBrambleInteractionMessage(), BRM_MESSAGE_NONE);
}

TEST_F(BrmFriendsTest, OnlyTheRingOrderFromTheTopEarnsBoundersEvent) {
    struct Case {
        const char* name;
        std::vector<s32> landings;  // the first is the climb; 4: a stump off the ring
        bool bounderDone;
        bool exits;
    };
    const Case cases[] = {
        {"top left bottom right top", {0, 1, 2, 3, 0}, false, true},
        {"from the right", {3, 0, 1, 2, 3}, false, true},
        {"three advances only", {0, 1, 2, 3}, false, false},
        {"the opposite way", {0, 3, 2, 1, 0}, false, false},
        {"an off-ring stump between", {0, 1, 4, 2, 3, 0}, false, false},
        {"off the ring, then on", {4, 1, 2, 3, 0}, false, false},
        {"after the event", {0, 1, 2, 3, 0}, true, false},
    };
    static const s32 kStumps[5][2] = {
        {0x90E00, 0x4D100}, {0x8EA00, 0x4E300}, {0x90E00, 0x4F500}, {0x93200, 0x4E300}, {PX(2289), PX(1195)}};
    for (const Case& c : cases) {
        SetUp();
        if (c.bounderDone) SetBrmEventDone(BRM_EVENT_BOUNDER);
        Enter(2300, 1250);
        BrambleWork w{};
        w.collider.standFlags = COLLIDER_STAND_OVER_PLATFORM;
        for (size_t i = 0; i < c.landings.size(); i++) {
            w.collider.platformX = kStumps[c.landings[i]][0];
            w.collider.platformY = kStumps[c.landings[i]][1];
            if (i == 0)
                ResetBrambleStumpCount(&w);
            else
                UpdateBrambleStumpCircle(&w);
        }
        EXPECT_EQ(IsBrambleModeExiting(), c.exits) << c.name;
        if (!c.bounderDone) ExpectEvent(BRM_EVENT_BOUNDER, 82, c.exits);
        TearDown();
    }
}

TEST_F(BrmFriendsTest, NubbinStrollsOutAndBackAndBrambleTouchingHimEndsTheVisit) {
    Enter(690, 560);
    // The mode's own Nubbin is there too; the one under test runs alone.
    auto* w = Spawn<BrmNubbinWork>(&gTaskDescBrmNubbin);
    ASSERT_NE(w, nullptr);
    std::vector<s32> xs;
    for (int i = 0; i < 700; i++) {
        Frame();
        xs.push_back(w->pos.x);
    }
    EXPECT_EQ(xs[208], 0x2A500) << "he waits 210 frames";
    EXPECT_EQ(xs[210], 0x2A500 + 90) << "then walks at 128 along the diagonal";
    s32 far = 0;
    size_t back = 0;
    for (size_t i = 211; i < xs.size(); i++) {
        if (xs[i] > far) far = xs[i];
        if (!back && xs[i] == 0x2A500) back = i;
    }
    EXPECT_GT(far, 0x2C8FF);
    ASSERT_NE(back, 0u) << "he comes back exactly to his place";
    EXPECT_EQ(xs[back + 100], 0x2A500) << "and waits again";
    EXPECT_FALSE(IsBrambleModeExiting());
    PlaceBramble(0x2A500, 0x21100);
    for (int i = 0; i < 3; i++) Frame();
    ExpectEvent(BRM_EVENT_NUBBIN, 78, true);
    EXPECT_EQ(gBrambleRequest, BRAMBLE_REQUEST_NUBBIN);
}

TEST_F(BrmFriendsTest, AfterHisEventNubbinTalksAndIsNotAnExit) {
    SetBrmEventDone(BRM_EVENT_NUBBIN);
    Enter(690, 560);
    PlaceBramble(0x2A500, 0x21100);
    for (int i = 0; i < 5; i++) ModeFrame();
    EXPECT_FALSE(IsBrambleModeExiting());
    SetBrmAttackPoint(0x2A500, 0x21100, 0);
    EXPECT_EQ(FindBrambleInteractionMessage(), BRM_MESSAGE_NUBBIN_AFTER);
}

// Each hop lasts the row (8 frames of 4) and arcs 20 px above the stump tops.
TEST_F(BrmFriendsTest, BounderHopsTheRingTopLeftBottomRight) {
    Enter(1673, 941);
    auto* w = Spawn<BrmBounderWork>(&gTaskDescBrmBounder);
    ASSERT_NE(w, nullptr);
    const s32 hop = kBrmHopCartFrames * kBrmFriendCartFrameTime;
    EXPECT_EQ(w->heading, 173);
    EXPECT_EQ(w->hopTimer, hop);
    EXPECT_EQ(w->pos.x, 0x68900);  // the top corner
    EXPECT_EQ(w->pos.y, 0x38D00);
    struct Leg {
        u8 heading;
        s32 endX, endY;
    };
    const Leg legs[] = {
        {173, 0x64900, 0x3AD00}, {83, 0x68900, 0x3CD00}, {45, 0x6C900, 0x3AD00}, {211, 0x68900, 0x38D00}};
    for (const Leg& l : legs) {
        EXPECT_EQ(w->heading, l.heading);
        s32 top = 0;
        for (s32 i = 0; i < hop; i++) {
            if (i == hop - 1) {
                EXPECT_NEAR(w->pos.x, l.endX, 256) << int(l.heading);
                EXPECT_NEAR(w->pos.y, l.endY, 256) << int(l.heading);
            }
            Frame();
            if (-w->pos.z > top) top = -w->pos.z;
        }
        EXPECT_EQ(w->pos.x, l.endX) << "the next hop starts where this one ended";
        EXPECT_EQ(w->pos.y, l.endY);
        EXPECT_EQ(w->pos.z, -6144);
        EXPECT_NEAR(top, 6144 + 5120, 256) << int(l.heading);
    }
    EXPECT_EQ(w->heading, 173);
    EXPECT_EQ(w->flipped, 0);
}

// Over a stump of his ring Bounder's shadow lies on the stump's top, keyed
// just behind him, not on the ground under the ring; near a stump's edge
// there is none.
TEST_F(BrmFriendsTest, BoundersShadowLiesOnTheStumpTop) {
    Enter(1673, 941);
    const s32 kStumps[4][2] = {{1737, 941}, {1609, 941}, {1673, 973}, {1673, 909}};
    for (const auto& p : kStumps) {
        BrmSpawnArgs a = {{PX(p[0]), PX(p[1] - 8), 0, 0}, 0};
        Spawn<void>(&gTaskDescBrmBounderstump, &a);
    }
    Frame();  // the stumps' colliders
    auto* w = Spawn<BrmBounderWork>(&gTaskDescBrmBounder);
    ASSERT_NE(w, nullptr);
    int onTop = 0;
    for (int f = 0; f < 4 * kBrmHopCartFrames * kBrmFriendCartFrameTime; f++) {
        const Collider c = w->collider;  // as the last frame's collisions left it for this draw
        SpriteDrawRecorder rec;
        Frame();
        SCOPED_TRACE(f);
        // The stumps' keys are multiples of 4: a shadow's key is the ground's or his own | 1.
        const u16 key = u16(-4 * (c.platformY >> 8) - 4106 + (w->pos.y < gBrmActor.pos.y ? 4 : 0));
        std::vector<SpriteDraw> ground, top;
        for (const SpriteDraw& d : rec.draws) {
            if (d.priority == 0xFFF0) ground.push_back(d);
            if (w->onCollider && d.priority == (key | 1)) top.push_back(d);
        }
        if (!w->onCollider) continue;  // his first frame, before the colliders have met
        EXPECT_TRUE(ground.empty()) << "no shadow on the ground under a stump";
        if (c.radius >= c.penetration) {
            EXPECT_TRUE(top.empty()) << "none at a stump's edge";
            continue;
        }
        ASSERT_EQ(top.size(), 1u);
        onTop++;
        EXPECT_EQ(top[0].y, s16(((w->pos.y + c.platformZ) >> 8) - s16(gBrmScrollY)));
    }
    EXPECT_GT(onTop, kBrmHopCartFrames * kBrmFriendCartFrameTime) << "about half of every hop";
}

// Kip hangs 6 px left of and 31 px under Bramble, lets go once Bramble sinks
// below his jump height, and the visit ends when Bramble is down.
TEST_F(BrmFriendsTest, KipHangsJumpsOffAndEndsTheVisitWhenBrambleLands) {
    Enter(1191, 654);
    sBramble = {0x4A700, 0x28E00, 0, 0};
    auto* w = Spawn<BrmKipWork>(&gTaskDescBrmKip, &sBramble);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->state, BRM_KIP_STATE_TRAPPED);
    for (int i = 0; i < 12; i++) Frame();
    ASSERT_EQ(w->state, BRM_KIP_STATE_HANG);
    for (s32 z = 0; z > -30000; z -= 600) {  // the balloon rises
        sBramble.z = z;
        Frame();
        EXPECT_EQ(w->state, BRM_KIP_STATE_HANG);
        EXPECT_EQ(w->pos.x, sBramble.x - PX(6));
        EXPECT_EQ(w->pos.z, z + 7936);
    }
    s32 let = 0;
    for (s32 z = -30000; w->state == BRM_KIP_STATE_HANG && z < 0; z += 300) {  // and sinks
        sBramble.z = z;
        Frame();
        let = z;
    }
    ASSERT_EQ(w->state, BRM_KIP_STATE_JUMP_OFF);
    EXPECT_GE(let + 7936, -8448);
    EXPECT_LT(let + 7936 - 300, -8448);
    EXPECT_FALSE(IsBrambleModeExiting());
    sBramble.z = -200;
    Frame();
    EXPECT_FALSE(IsBrambleModeExiting()) << "not while Bramble is in the air";
    sBramble.z = 0;
    Frame();
    ExpectEvent(BRM_EVENT_KIP, 80, true);
}

// Swiped cabbages fly to the pile places in order; the one of stack index 13
// ends the visit, later ones land off the pile without counting.
TEST_F(BrmFriendsTest, CabbagesStackInOrderAndTheFourteenthEndsTheGame) {
    SetBrmEventDone(BRM_EVENT_WAGON);
    Enter(2620, 1340);
    Spawn<u8>(&gTaskDescBrmCabbageborn);  // resets both counts
    Frame();
    TaskPoolDestroy(&pool);
    TaskPoolInit(&pool, 40);
    auto Swipe = [&](u32 expectIndex, u32 expectCount) {
        auto* c = Spawn<BrmCabbageWork>(&gTaskDescBrmCabbage);
        ASSERT_NE(c, nullptr);
        Frame();
        SetBrmAttackPoint(c->pos.x, c->pos.y, c->pos.z);
        TaskPoolUpdate(&pool);  // the attack point stays set for this update
        EXPECT_EQ(c->state, BRM_CABBAGE_STATE_FLY_TO_STACK);
        EXPECT_EQ(c->stackIndex, expectIndex);
        EXPECT_EQ(GetBrmCabbageCount(), expectCount);
        if (expectIndex < 14) {
            s32 x, y, z;
            GetBrmCabbageStackSpot(expectIndex, &x, &y, &z);
            EXPECT_EQ(c->targetX, x);
            EXPECT_EQ(c->targetY, y);
            EXPECT_EQ(c->targetZ, z);
        } else {
            EXPECT_GE(c->targetY, 0x57100);  // one of the four places off the pile
        }
    };
    for (u32 i = 0; i < 13; i++) Swipe(i, i + 1);
    for (int i = 0; i < 60; i++) Frame();
    EXPECT_FALSE(IsBrambleModeExiting());
    EXPECT_EQ(GetBrmCabbageLandedCount(), 13);
    Swipe(13, 14);
    for (int i = 0; i < 40 && !IsBrambleModeExiting(); i++) Frame();
    ExpectEvent(BRM_EVENT_BURROW, 83, true);
    Swipe(14, 14);
}

TEST_F(BrmFriendsTest, CabbagesComeOnlyOnceTheWagonSankAndTheViewFramesTheField) {
    struct Case {
        const char* name;
        bool wagon;
        s32 px, py;  // the player, whom the view frames
        bool spawns;
    };
    const Case cases[] = {
        {"the field", true, 2740, 1420, true},
        {"before the wagon sank", false, 2740, 1420, false},
        {"view outside the field", true, 1800, 1000, false},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.wagon) SetBrmEventDone(BRM_EVENT_WAGON);
        Enter(c.px, c.py);
        PlaceBramble(PX(c.px), PX(c.py));
        EXPECT_EQ(CanSpawnBrmCabbage(), c.spawns)
            << c.name << " scroll " << s16(gBrmScrollX) << "," << s16(gBrmScrollY);
        TearDown();
    }
}

// Standing on the deck dips the wagon a pixel; stepping off lifts it back.
TEST_F(BrmFriendsTest, WagonDipsUnderThePlayerAndBrambleBoardsOnce) {
    Enter(687, 375);
    // The mode's wagon is the live one; move the player onto its deck.
    s32 wx, wy;
    GetBrmWagonPos(&wx, &wy);
    EXPECT_EQ(wx, 0x2AE00);
    EXPECT_EQ(wy, 0x17700);
    gBrmActor.pos = {wx, wy, 0, 0};
    ASSERT_TRUE(IsInBrmWagonArea(&gBrmActor.pos));
    gBrambleRequest = BRAMBLE_REQUEST_NONE;
    sBramble = {wx, wy, 0, 0};
    ModeFrame();
    GetBrmWagonPos(&wx, &wy);
    EXPECT_EQ(wy, 0x17700 + 256);
    EXPECT_EQ(gBrambleRequest, BRAMBLE_REQUEST_WAGON);
    gBrambleRequest = BRAMBLE_REQUEST_NONE;
    ModeFrame();
    EXPECT_EQ(gBrambleRequest, BRAMBLE_REQUEST_NONE) << "once per boarding";
    GetBrmWagonPos(&wx, &wy);
    EXPECT_EQ(wy, 0x17700 + 256) << "it stays down while he stands";
    gBrmActor.pos.z = -PX(4);  // a jump
    ModeFrame();
    GetBrmWagonPos(&wx, &wy);
    EXPECT_EQ(wy, 0x17700);
    EXPECT_FALSE(IsBrmEventDone(BRM_EVENT_WAGON));
}

}  // namespace
