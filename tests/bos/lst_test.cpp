// The final boss in a running battle 156: its card countdown, when its body
// can be hit, the cycle of move modes and attacks, the dash passes, the
// platform's surface, the orbiting projectiles' counts, the ground attack's
// shockwave and the defeat show's steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "asset_addresses.h"
#include "bos/bos.h"
#include "bos/lst.h"
#include "bos_fixture.h"
#include "bos_lst_cart.h"
#include "btl_recorders.h"
#include "btl/btl_work.h"
#include "gba/memory.h"
#include "sprite.h"

namespace {

// Most tests pose one moment by writing the boss's work fields directly, run one or more frames,
// then read back the state, timers or positions. Single moments go through Step, which updates the
// boss and the HUD pool alone; the mode cycles go through Fight, which runs the whole battle so
// that cards are granted too. Pure helpers such as the dash pass count are called without any
// frame. Positions, speeds and card delays are fixed point, 256 to a pixel or a frame.
constexpr s32 kPx = 256;

struct BosLst : testing::Test {
    HumBattle battle;
    BosLstWork* w = nullptr;
    void SetUp() override {
        battle.Begin(156);
        w = static_cast<BosLstWork*>(battle.TaskWork("task_bos_lst"));
        ASSERT_NE(w, nullptr);
        // The card countdown runs twice as fast during the player's card action and never asks for
        // a card, so each test starts with the flag cleared.
        gBtlWork->flags &= ~BTL_FLAG_PLAYER_CARD_ACTION;
    }
    void TearDown() override { battle.End(); }
    BtlObj* Player() { return gBtlWork->actor; }
    // One frame of the boss and of the battle's second pool (its drones, projectiles, battlefield).
    u8 Step() {
        // The boss is updated by hand before the pool, so the drones and projectiles run after it
        // in the same frame. The value returned turns 0 on the frame that ends the boss's task.
        u8 alive = gTaskDescBosLst.update(w, nullptr);
        TaskPoolUpdate(&gBtlWork->taskPools[BTL_POOL_HUD]);
        return alive;
    }
    void DefeatScythes() {
        for (LstSub& s : w->sub) s.defeated = 1, s.body.hp = 0;
    }
    std::string Mode() const {
        return std::string(BosLstModeName(w->moveMode)) + "/" + BosLstAttackName(w->attackKind);
    }
    // Runs whole battle frames (the card battle grants the boss's cards), letting
    // `hook` act before each; the modes taken, each once per change, and the
    // attacks started ("+KIND").
    std::vector<std::string> Fight(int frames, const std::function<bool()>& hook) {
        // The list opens with the mode held before the first frame, so LastMode has an entry to
        // compare with from the start.
        std::vector<std::string> seen = {Mode()};
        s16 state = w->state;
        for (int i = 0; i < frames; i++) {
            // The hook runs before the frame, and a true result ends the run there. The mode that
            // made it stop was already recorded at the end of the frame before.
            if (hook && hook()) break;
            Player()->hp = Player()->maxHp;  // the player outlasts every attack
            battle.battle.Step();
            // Only the change into the attack state counts, so a long attack gives one entry,
            // while two attacks of one kind with a moving frame between them give two.
            if (w->state == BOS_LST_STATE_ATTACK && state != BOS_LST_STATE_ATTACK)
                seen.push_back(std::string("+") + BosLstAttackName(w->attackKind));
            state = w->state;
            // The comparison skips the "+" entries; otherwise the unchanged mode would be added
            // again after each attack.
            if (Mode() != LastMode(seen)) seen.push_back(Mode());
        }
        return seen;
    }
    static std::string LastMode(const std::vector<std::string>& seen) {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if ((*it)[0] != '+') return *it;
        return "";
    }
    // Only the hit points are emptied and the tasks stay in place, so the drones' defeat plays out
    // in the frames that follow. Slots without a task are passed over.
    void KillDrones() {
        for (s32 i = 0; i < w->lstTaskCount; i++)
            if (w->lstTasks[i]) static_cast<LstState*>(w->lstTasks[i]->work.get())->obj.hp = 0;
    }
};

// The upper body's and the scythes' tile slots hold their largest frame.
TEST_F(BosLst, TheTileSlotsHoldTheLargestFrame) {
    // A 16-colour tile takes 32 bytes, so the division turns the frame's bytes into tiles: 1024
    // bytes are 32 tiles.
    auto largest = [](AssetId gfx, u32 frame) {
        return GetSpriteTileBytes(GBA_PTR(const AnimGfxEntry, AssetAddr(gfx))[frame].get()) / 32;
    };
    const u32 body = largest(ASSET_BOS_LST_ANIM_GFX, kLstWideBodyFrame);
    const u32 sub = largest(ASSET_BOS_LST_SUB_ANIM_GFX, kLstWideSubFrame);
    // The frame sizes are pinned first, since a frame that read as empty would let any slot count
    // pass the checks below.
    ASSERT_EQ(body, 32u);
    ASSERT_EQ(sub, 32u);
    EXPECT_GE(w->tiles->count, body) << "upper body";
    for (const LstSub& s : w->sub) EXPECT_GE(s.tiles->count, sub) << "scythe";
}

TEST_F(BosLst, CardCountdownByPlayerActionAndPlace) {
    struct Case {
        bool cardAction, behind;
        s32 expected;
    };
    // A frame takes 256, the player's card action 256 more and a place behind the boss 128 more,
    // so both together take 640 and leave 1408.
    for (const Case& c : {Case{false, false, 2048 - 256}, Case{true, false, 2048 - 512}, Case{false, true, 2048 - 384},
                          Case{true, true, 2048 - 640}}) {
        SCOPED_TRACE(testing::Message() << "card action " << c.cardAction << " behind " << c.behind);
        gBtlWork->flags = c.cardAction ? gBtlWork->flags | BTL_FLAG_PLAYER_CARD_ACTION
                                       : gBtlWork->flags & ~BTL_FLAG_PLAYER_CARD_ACTION;
        // Behind is the side that facing's sign points to. The value 0x1001 lies one unit past 16
        // px, while the other place is 48 px off on the opposite side.
        Player()->x = w->x + w->facing * (c.behind ? 0x1001 : -0x3000);
        w->cardDelay = 2048;
        BosLstTickCardDelay(w);
        EXPECT_EQ(w->cardDelay, c.expected);
    }
    // During the player's card action the countdown never asks: it starts over at 1024.
    Player()->x = w->x - w->facing * 0x3000;
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    w->cardRequests = 0;
    w->cardDelay = 100;
    BosLstTickCardDelay(w);
    EXPECT_EQ(w->cardDelay, 1024) << "100 less 512 is below 0";
    // At 512 a frame the delay goes 1024, 512, 0, -512 and starts over, so twenty calls pass the
    // restart several times without a request.
    for (int i = 0; i < 20; i++) BosLstTickCardDelay(w);
    EXPECT_EQ(w->cardRequests, 0);
    gBtlWork->flags &= ~BTL_FLAG_PLAYER_CARD_ACTION;
    w->cardDelay = 1024;
    int frames = 0;
    while (w->cardRequests == 0 && frames < 10) BosLstTickCardDelay(w), frames++;
    EXPECT_EQ(frames, 5) << "1024 at 256 a frame drops below 0 on the fifth";
    EXPECT_EQ(w->cardDelay, 1024);
}

TEST_F(BosLst, HitsOnTheBodyOrAScytheCutTheCountdown) {
    w->cardDelay = 0x10000;
    w->sub[0].body.damage = 1;
    w->sub[0].body.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    Step();
    // A hit leaves three quarters: 65536 less the frame's 256 is 65280, which becomes 48960. The
    // body's own hit below gives 49152, because that frame takes no countdown first.
    EXPECT_EQ(w->cardDelay, (0x10000 - 256) * 3 / 4) << "the frame's countdown, then the scythe's hit";
    DefeatScythes();
    // With both scythes down the body still can't be hit in this mode unless the timer is above 0.
    w->hittableTimer = 60;
    w->cardDelay = 0x10000;
    w->body.damage = 1;
    w->body.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    Step();
    EXPECT_EQ(w->state, BOS_LST_STATE_HURT);
    EXPECT_EQ(w->cardDelay, 0x10000 * 3 / 4);
}

TEST_F(BosLst, CardDelaysAfterAnAttackTheDronesAndABreak) {
    w->hpRatio = 255;
    w->body.hp = w->body.maxHp;
    // A break: half of 240 x hpRatio (to whole frames) plus 120 frames.
    w->body.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step();
    // 255 x 240 is 61200, and half of it, 30600, is cut to 119 whole frames or 30464. The 120
    // frames added make 61184.
    EXPECT_EQ(w->cardDelay, (((255 * 240) >> 1) & ~255) + 0x7800);
    EXPECT_EQ(w->state, BOS_LST_STATE_MOVE);
    // A scythe attack ending: 240 x hpRatio to whole frames.
    w->state = BOS_LST_STATE_ATTACK;
    w->attackKind = BOS_LST_ATTACK_KAMA;
    // These two steps place the scythe attack at its very end, so a single frame finishes it and
    // sets the delay.
    w->kamaStep = 4;
    w->step = 1;
    Step();
    EXPECT_EQ(w->cardDelay, (255 * 240) & ~255);
    // The drones' attack ending without drones: 90 frames.
    w->state = BOS_LST_STATE_ATTACK;
    w->attackKind = BOS_LST_ATTACK_BITS;
    w->moveMode = BOS_LST_MODE_BITS;
    w->lstTaskCount = 0;
    Step();
    EXPECT_EQ(w->cardDelay, 0x5A00);
    // A weak boss still waits at least 64/255 of the longest delay.
    w->hpRatio = 10;
    w->body.hp = 1;
    w->state = BOS_LST_STATE_ATTACK;
    w->attackKind = BOS_LST_ATTACK_KAMA;
    w->moveMode = BOS_LST_MODE_KAMA;
    w->kamaStep = 4;
    w->step = 1;
    Step();
    // The ratio of 10 is raised to 64, which gives 15360 or exactly 60 frames; 10 itself would
    // have left only 9.
    EXPECT_EQ(w->cardDelay, (64 * 240) & ~255);
}

TEST_F(BosLst, TheBodyIsHitOnlyAfterBothScythesAndABreakOrTheTurn) {
    struct Case {
        u8 sub0, sub1;
        s16 mode, hittableTimer;
        u8 turned;
        bool hittable;
    };
    // In the hover mode the timer alone decides once both scythes are down. On the platform the
    // timer counts for nothing, and only the turned body can be hit.
    for (const Case& c :
         {Case{0, 0, BOS_LST_MODE_HOVER, 120, 0, false}, Case{1, 0, BOS_LST_MODE_HOVER, 120, 0, false},
          Case{1, 1, BOS_LST_MODE_HOVER, 0, 0, false}, Case{1, 1, BOS_LST_MODE_HOVER, 1, 0, true},
          Case{1, 1, BOS_LST_MODE_PLATFORM, 30, 0, false}, Case{1, 1, BOS_LST_MODE_PLATFORM, 0, 1, true}}) {
        w->sub[0].defeated = c.sub0, w->sub[1].defeated = c.sub1;
        w->moveMode = c.mode, w->hittableTimer = c.hittableTimer, w->turned = c.turned;
        EXPECT_EQ(BosLstBodyHittable(w), c.hittable)
            << c.sub0 << c.sub1 << " mode " << c.mode << " timer " << c.hittableTimer << " turned " << int(c.turned);
    }
    // In the frame: a break after both scythes opens 120 frames.
    w->sub[0].defeated = w->sub[1].defeated = 0;
    DefeatScythes();
    w->moveMode = BOS_LST_MODE_HOVER;
    w->attackKind = BOS_LST_ATTACK_CTR;
    w->turned = 0;
    w->hittableTimer = 0;
    Step();
    EXPECT_TRUE(w->body.flags & BTLOBJ_FLAG_UNHITTABLE);
    w->body.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step();
    int open = 0;
    // The loop runs well past 120 frames so that the closing is seen too, and stops early if the
    // boss leaves the hover mode.
    for (int i = 0; i < 200 && w->state == BOS_LST_STATE_MOVE && w->moveMode == BOS_LST_MODE_HOVER; i++) {
        Step();
        open += !(w->body.flags & BTLOBJ_FLAG_UNHITTABLE);
    }
    EXPECT_EQ(open, 119) << "the break's own frame counts the first";
}

TEST_F(BosLst, ModeCycleWithAScytheAlive) {
    // The drones are emptied only once all three are out and the boss is moving again. The hook
    // never stops the run, so all 5000 frames are played.
    std::vector<std::string> seen = Fight(5000, [&] {
        if (w->moveMode == BOS_LST_MODE_BITS && w->state == BOS_LST_STATE_MOVE && w->lstTaskCount == 3 &&
            w->bitStep == 1)
            KillDrones();
        return false;
    });
    const std::vector<std::string> expected = {"KAMA/KAMA",      "+KAMA",     "+KAMA",    "+KAMA",
                                               "DASH/DASH",      "HOVER/CTR", "+CTR",     "BITS/BITS",
                                               "HOVER/HANABIRA", "+HANABIRA", "KAMA/KAMA"};
    // This must stop the test on a short list, because the range built next would run past its
    // end. Only the opening entries are compared, as the run continues into another cycle.
    ASSERT_GE(seen.size(), expected.size()) << testing::PrintToString(seen);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + expected.size()), expected)
        << testing::PrintToString(seen);
}

TEST_F(BosLst, ModeCycleWithBothScythesDownAndTheBreakInTheDash) {
    DefeatScythes();
    bool broke = false, inDash = false;
    int dashVisits = 0;
    std::vector<std::string> seen = Fight(20000, [&] {
        if (w->moveMode == BOS_LST_MODE_BITS && w->state == BOS_LST_STATE_MOVE && w->lstTaskCount == 3 &&
            w->bitStep == 1)
            KillDrones();
        bool dash = w->moveMode == BOS_LST_MODE_DASH;
        // This counts entries into the dash mode, not frames spent in it, by comparing with the
        // frame before.
        dashVisits += dash && !inDash;
        inDash = dash;
        // The second time in the dash mode: the player breaks its card.
        if (!broke && dashVisits == 2 && w->state == BOS_LST_STATE_MOVE) {
            w->body.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
            broke = true;
        }
        // HOVER/CTR also comes up before the break, so the stop needs both conditions. Ending
        // there lets the whole list be compared, not just its start.
        return broke && w->moveMode == BOS_LST_MODE_HOVER && w->attackKind == BOS_LST_ATTACK_CTR;
    });
    // Full hit points: three dash passes, the fly-off and two dash attacks. The
    // third ground card switches to the dash mode without an attack.
    const std::vector<std::string> expected = {
        "KAMA/KAMA",      "DASH/DASH", "+DASH",         "+DASH",   "HOVER/CTR", "+CTR",      "BITS/BITS",
        "HOVER/HANABIRA", "+HANABIRA", "GROUND/GROUND", "+GROUND", "+GROUND",   "DASH/DASH", "PLATFORM/PLATFORM_BITS",
        "HOVER/CTR"};
    EXPECT_EQ(seen, expected) << testing::PrintToString(seen);
}

TEST_F(BosLst, DashPassesCtrCountsAndPlatformSurface) {
    // Each quarter of the 256 steps lost adds a pass, and both edges of each quarter are tried:
    // 192 still gives 3, 191 gives 4.
    for (auto [ratio, passes] :
         std::vector<std::pair<s32, s32>>{{255, 3}, {192, 3}, {191, 4}, {128, 4}, {127, 5}, {64, 5}, {63, 6}, {0, 6}})
        EXPECT_EQ(BosLstDashPasses(ratio), passes) << ratio;
    struct Ctr {
        s16 breaks;
        u8 sub0, sub1;
        s32 count;
    };
    // Breaks lower the count from 3 to no less than 1, and each scythe down then adds one. Three
    // breaks with both down give 1 + 2 = 3, so the floor comes before the scythes.
    for (const Ctr& c : {Ctr{0, 0, 0, 3}, Ctr{2, 0, 0, 1}, Ctr{5, 0, 0, 1}, Ctr{0, 1, 0, 4}, Ctr{3, 1, 1, 3}}) {
        w->breakCount = c.breaks, w->sub[0].defeated = c.sub0, w->sub[1].defeated = c.sub1;
        EXPECT_EQ(BosLstCtrCount(w), c.count) << c.breaks << c.sub0 << c.sub1;
    }
    EXPECT_EQ(BosLstCtrDelay(255, 0), 90);
    EXPECT_EQ(BosLstCtrDelay(255, 2), 90 + 2 * 59);
    EXPECT_EQ(BosLstCtrDelay(64, 1), 90 + 45) << "an interval of at least 45";
    // A full turn is 256, shared evenly among n projectiles. Uneven shares are whole numbers:
    // thirds are 86 and 171, fifths step by 51. Row 0 is filler, as the loop starts at 1.
    const u32 angles[6][5] = {{0}, {0}, {0, 128}, {0, 86, 171}, {0, 64, 128, 192}, {0, 51, 102, 153, 204}};
    for (int n = 1; n < 6; n++)
        for (int i = 0; i < n; i++) EXPECT_EQ(sBosLstCtrAngles[n][i], angles[n][i]) << n << " " << i;
    // The surface under the player by its distance from the body.
    w->y = 0x1F000, w->offsetZ = -0x200, w->x = 0x10000;
    const s32 base = 0x1F000 - 0x200;
    struct Surface {
        s32 d, y;
    };
    // The pairs straddle each edge of the surface. From 24 to 83 px it changes by one pixel per
    // three, whole pixels only: 83 gives 27. At 144 the last slope starts level with the flat
    // part, 36 px less 40 being the same -0x400.
    for (const Surface& s :
         {Surface{0, base + 0x1A00}, Surface{23, base + 0x1A00}, Surface{24, base + 0x1A00 - 8 * 256},
          Surface{83, base + 0x1A00 - 27 * 256}, Surface{84, base - 0x400}, Surface{143, base - 0x400},
          Surface{144, base + ((144 * 64) & ~255) - 0x2800}, Surface{200, base + 12800 - 0x2800}}) {
        Player()->x = w->x - s.d * kPx;
        EXPECT_EQ(BosLstGetPlatformY(w), s.y) << s.d;
    }
}

TEST_F(BosLst, ThePlatformCarriesThePlayerBehindTheBody) {
    DefeatScythes();
    w->moveMode = BOS_LST_MODE_PLATFORM;
    w->attackKind = BOS_LST_ATTACK_PLATFORM_BITS;
    w->platformStep = BOS_LST_PLATFORM_RIDE;
    w->platformTimer = 5;
    w->playerOnPlatform = 1;
    w->platformSpeed = 0x900;
    w->facing = 1;
    w->x = 0x10000;
    Player()->x = w->x + 0x4000;
    s32 before = Player()->x;
    Step();
    // 2304 x 70 / 256 is 630 units, about two and a half pixels in the frame.
    EXPECT_EQ(Player()->x, before + ((0x900 * 70) >> 8)) << "carried by the speed";
    Player()->x = w->x - 0x1000;
    const s32 bodyX = w->x;
    Step();
    EXPECT_EQ(Player()->x, bodyX + 0x2000) << "kept 32 px behind";
    // The flags are wider than 32 bits, so the constant must be 64-bit for a shift by 49. The
    // player is put back where the first step carried it, so standing still can only come from the
    // flag.
    gBtlWork->flags |= 1ull << 49;  // away to call a summon: no carrying
    Player()->x = w->x + 0x4000;
    before = Player()->x;
    Step();
    EXPECT_EQ(Player()->x, before);
}

TEST_F(BosLst, TheGroundAttacksShockwaveLastsNineteenFrames) {
    DefeatScythes();
    w->moveMode = BOS_LST_MODE_GROUND;
    w->attackKind = BOS_LST_ATTACK_GROUND;
    w->groundVz = -4608;
    w->groundTargetX = w->x;
    w->body.flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
    AttackBoxRecorder boxes;
    for (int i = 0; i < 400; i++) {
        Step();
        if (w->state == BOS_LST_STATE_MOVE) break;
    }
    int shock = 0;
    // The half sizes of 32 by 32 pick out the shockwave among the attack's boxes, and one box a
    // frame makes the count its length in frames.
    for (const AttackBox& b : boxes.boxes) shock += b.halfX == 32 && b.halfY == 32;
    EXPECT_EQ(shock, 19);
    EXPECT_EQ(w->groundCount, 1);
}

TEST_F(BosLst, DefeatStepsRunToTheirEndOnceWithoutPrizes) {
    DefeatScythes();
    w->body.hp = 0;
    w->body.damage = 1;
    w->hittableTimer = 100;
    w->body.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    std::vector<std::pair<s16, int>> steps;
    int frame = 0;
    s16 prizes = gBtlWork->prizeCount;
    // The frame on which the task ends returns 0 and isn't counted, so the total stops one short
    // of it.
    while (frame < 1000 && Step()) {
        frame++;
        // A step is noted after the frame that switched to it, so its own first run is the frame
        // after. That is why END shows 210 further frames and ends on its 211th run.
        if (w->state == BOS_LST_STATE_DEFEATED && (steps.empty() || steps.back().first != w->step))
            steps.push_back({w->step, frame});
    }
    ASSERT_GE(steps.size(), 6u);
    // A step that never came gives -1, which throws the differences below off instead of passing
    // unnoticed.
    auto at = [&](s16 step) {
        for (auto& s : steps)
            if (s.first == step) return s.second;
        return -1;
    };
    EXPECT_EQ(at(BOS_LST_DEFEAT_SHAKE_HEAVY) - at(BOS_LST_DEFEAT_SHAKE_LIGHT), 63) << "64 with BEGIN's own frame";
    EXPECT_EQ(at(BOS_LST_DEFEAT_DARKEN) - at(BOS_LST_DEFEAT_SHAKE_HEAVY), 181);
    EXPECT_EQ(at(BOS_LST_DEFEAT_WAIT) - at(BOS_LST_DEFEAT_FLASHES), 200);
    EXPECT_EQ(at(BOS_LST_DEFEAT_END) - at(BOS_LST_DEFEAT_WAIT), 91);
    EXPECT_EQ(frame - at(BOS_LST_DEFEAT_END), 210) << "the 211th frame of END ends the task";
    EXPECT_TRUE(w->hidden);
    EXPECT_EQ(gBtlWork->prizeCount, prizes);
}

TEST_F(BosLst, AGravityDefeatIsADefeat) {
    DefeatScythes();
    // The open timer lets the hit count; the gravity flag is set beside the damage flag, and the
    // hit must still lead to the defeat state.
    w->hittableTimer = 100;
    w->body.hp = 0;
    w->body.flags |= BTLOBJ_FLAG_GRAVITY_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING;
    w->body.damage = 1;
    Step();
    EXPECT_EQ(w->state, BOS_LST_STATE_DEFEATED);
}

}  // namespace

namespace {

TEST_F(BosLst, TheSceneEntryWaitsThenApproachesOnTheSignal) {
    TaskPool* pool = &gBtlWork->taskPools[BTL_POOL_HUD];
    // Created with the pool as its argument, the boss starts in the event state, waiting for a
    // signal. It is a second task beside the fixture's boss, so it is updated and killed by hand
    // here.
    Task* t = TaskCreate(pool, &gTaskDescBosLst, pool);
    ASSERT_NE(t, nullptr);
    BosLstWork* e = static_cast<BosLstWork*>(t->work.get());
    EXPECT_EQ(e->state, BOS_LST_STATE_EVENT);
    EXPECT_EQ(e->x, 0x1D000);
    EXPECT_EQ(e->z, -0x14400);
    LstFldWork* fld = static_cast<LstFldWork*>(e->task->work.get());
    gTaskDescBosLst.update(e, t);
    EXPECT_EQ(fld->nextBgMode, BOS_LST_FLD_BLANK);
    EXPECT_EQ(e->offsetZ, -256 - 6144) << "the bob, 6144 higher";
    BosLstAdvanceEventStep(t);
    // A null task must be accepted and change nothing: the step stays at the approach that the
    // first call set.
    BosLstAdvanceEventStep(nullptr);
    EXPECT_EQ(e->eventStep, BOS_LST_EVENT_APPROACH);
    // The 300 frames are enough to cover 123 px in x and 192 px in z, and the exact end values
    // show that it stops there.
    for (int i = 0; i < 300; i++) gTaskDescBosLst.update(e, t);
    EXPECT_EQ(e->x, 0x15500);
    EXPECT_EQ(e->z, -0x8400);
    EXPECT_EQ(fld->nextBgMode, BOS_LST_FLD_HORIZON);
    TaskKill(pool, t);
}

}  // namespace

namespace {

TEST(BosLstFrames, LowerBodyFrameByGraphicWithinItsTable) {
    struct Case {
        u16 gfx;
        u8 turned;
        u16 frame;
    };
    // Graphics 28 to 41 map to frames from 0 up, but frame 8 is left out for the turned body: 35
    // gives 7, 36 gives 9. Numbers outside that range fall back to 0, so the table is never read
    // past its ends.
    for (const Case& c : {Case{0, 0, 0}, Case{27, 0, 0}, Case{28, 0, 0}, Case{35, 0, 7}, Case{36, 0, 9},
                          Case{41, 0, 14}, Case{42, 0, 0}, Case{0xFFFF, 0, 0}, Case{30, 1, 8}})
        EXPECT_EQ(BosLstLowerFrame(c.gfx, c.turned), c.frame) << c.gfx << " turned " << int(c.turned);
}

}  // namespace
