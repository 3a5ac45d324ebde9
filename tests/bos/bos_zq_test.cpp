// The sorcerer boss: the pillar geometry (bounds callback and ground query),
// the shake, the picture clipping, the lamp's targets, the rock's pillar test,
// and in a running battle 149 the attack choice and card values, the pillar
// shifts and their phases, a hit ending an attack, the sweep beam and the
// gimmick.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "bos/bos.h"
#include "bos/bos_zq.h"
#include "bos_fixture.h"
#include "btl/btl_phase.h"
#include "card/boss_card.h"
#include "random.h"

namespace {

// Works on the boss inside a real battle 149. SetUp fetches the boss task's work and, through it,
// the giant's work; both belong to the running battle, so they must not be used once the boss task
// has ended.
struct BosZq : testing::Test {
    HumBattle battle;
    ZqWork* w = nullptr;
    ZqMajinWork* m = nullptr;
    void SetUp() override {
        battle.Begin(149);
        w = static_cast<ZqWork*>(battle.TaskWork("task_bos_zq"));
        ASSERT_NE(w, nullptr);
        m = BosZqMajinWork(w);
        ASSERT_NE(m, nullptr);
    }
    void TearDown() override { battle.End(); }
    // Calls the boss task's update directly, without a battle step. The player and the other
    // battle actors stand still meanwhile, so a change seen in them after Step was made by the
    // boss.
    void Step(int n = 1) {
        for (int i = 0; i < n; i++) gTaskDescBosZq.update(w, nullptr);
    }
    // Puts the boss at the start of a state. The step and its timer must be cleared with it, or
    // the new state would go on from wherever the last one had got to.
    void Enter(u32 state) {
        w->state = state;
        w->stateStep = w->stepTimer = 0;
    }
    // Steps until the boss leaves the state and returns the frames it took. A state that does not
    // end gives n, so callers that ignore the result rely on their later checks to notice it.
    int FramesIn(u32 state, int n = 3000) {
        int f = 0;
        while (w->state == state && f < n) Step(), f++;
        return f;
    }
    BtlObj* Player() { return gBtlWork->actor.get(); }
    // The boss's hit points are read from this second body and not from w->body: the tests set its
    // hp to pick the high or low half, and put damage on it to hurt or defeat the boss.
    BtlObj* Lamp() { return &w->sub; }
    void FaceLeft(bool left) {
        if (left)
            w->body.flags |= BTLOBJ_FLAG_FACING_LEFT;
        else
            w->body.flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    }
};

// The shape depends on how neighbours compare and not on the levels themselves: (7, 0, 0) and (14,
// 7, 7) both have a higher left pillar beside two equal ones and give the same shape.
TEST(BosZqPillars, TheShapeFollowsTheThreeLevels) {
    struct Case {
        s16 l, m, r, shape;
    };
    // The start levels (7, 0, 0) have equal middle and right pillars.
    for (const Case& c : {Case{7, 0, 0, BOS_ZQ_PILLAR_SHAPE_LEFT_HIGH}, Case{14, 7, 0, BOS_ZQ_PILLAR_SHAPE_DESCENDING},
                          Case{7, 0, 7, BOS_ZQ_PILLAR_SHAPE_VALLEY}, Case{14, 7, 7, BOS_ZQ_PILLAR_SHAPE_LEFT_HIGH},
                          Case{0, 7, 0, BOS_ZQ_PILLAR_SHAPE_PEAK}, Case{0, 7, 14, BOS_ZQ_PILLAR_SHAPE_ASCENDING},
                          Case{0, 7, 7, BOS_ZQ_PILLAR_SHAPE_LEFT_LOW}, Case{7, 7, 0, BOS_ZQ_PILLAR_SHAPE_RIGHT_LOW},
                          Case{0, 0, 7, BOS_ZQ_PILLAR_SHAPE_RIGHT_HIGH}, Case{14, 14, 14, BOS_ZQ_PILLAR_SHAPE_FLAT}}) {
        EXPECT_EQ(BosZqClassifyPillars(c.l, c.m, c.r), c.shape) << c.l << " " << c.m << " " << c.r;
    }
    // Each level lifts the top by 0x800 from a base of -0x800, and up is negative: level 7 gives
    // -0x800 - 7 * 0x800 = -0x4000, and level 14 gives -0x7800.
    EXPECT_EQ(BosZqPillarTop(0), -0x800);
    EXPECT_EQ(BosZqPillarTop(7), -0x4000);
    EXPECT_EQ(BosZqPillarTop(14), -0x7800);
}

TEST_F(BosZq, TheBoundsGiveThePillarTopAsFloorAndWallOffTheHigherPillars) {
    // A result of 1 means that the wall rule applied, not that x moved: on levels (0, 7, 14) a
    // player at 0x1DA00 already stands at the wall, gets 1 and keeps the same x. The field hidden
    // is the shadow flag that the callback leaves on the player when standing on top close to a
    // drop.
    struct Case {
        s16 l, m, r;
        s32 x, z;
        u8 result;
        s32 xAfter, floor;
        bool hidden;
    };
    const s32 t0 = BosZqPillarTop(0), t7 = BosZqPillarTop(7), t14 = BosZqPillarTop(14);
    const Case cases[] = {
        // The start levels: walking left on the middle pillar meets the left one's wall.
        {7, 0, 0, 0x1F000, -0x1000, 1, 0x1F600, t0, false},
        {7, 0, 0, 0x1F600, t7, 0, 0x1F600, t7, true},  // on top, within 16 px of its drop-off
        {7, 0, 0, 0x1E000, t7, 0, 0x1E000, t7, false},
        {7, 0, 0, 0x1F601, -0x1000, 0, 0x1F601, t0, false},
        {7, 0, 0, 0x23000, 0, 0, 0x23000, t0, false},
        // Descending: below the middle top the right pillar's floor ends at its wall.
        {14, 7, 0, 0x22000, -0x1000, 1, 0x22E00, t0, false},
        {14, 7, 0, 0x22000, t7, 0, 0x22000, t7, true},
        // Peak: below the middle top the player is pushed out on their side of 0x20600.
        {0, 7, 0, 0x205FF, 0, 1, 0x1DA00, t0, false},
        {0, 7, 0, 0x20600, 0, 1, 0x22E00, t0, false},
        {0, 7, 0, 0x20600, t7, 0, 0x20600, t7, false},
        {0, 7, 0, 0x1E000, t7, 0, 0x1E000, t7, true},
        // Ascending: the right pillar walls a player below its top.
        {0, 7, 14, 0x21300, t7, 1, 0x21200, t7, false},
        {0, 7, 14, 0x21300, t14, 0, 0x21300, t14, true},
        {0, 7, 14, 0x1DA00, t0, 1, 0x1DA00, t0, false},
        {0, 7, 14, 0x1D9FF, t0, 0, 0x1D9FF, t0, false},
        // Right-high and flat.
        {0, 0, 7, 0x211FF, 0, 0, 0x211FF, t0, false},
        {0, 0, 7, 0x22200, t7, 0, 0x22200, t7, false},
        {14, 14, 14, 0x1C000, t14, 0, 0x1C000, t14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l << "," << c.m << "," << c.r << " x " << std::hex << c.x);
        BosZqSetPillarLevels(c.l, c.m, c.r);
        // The floor starts at 1, which is no pillar top, so a callback that failed to write it
        // would be caught. The levels must be set before the call, as the result is worked out
        // from them.
        s32 x = c.x, y = 0x16000, z = c.z, floor = 1;
        EXPECT_EQ(ClampBosZqBounds(&x, &y, &z, &floor), c.result);
        EXPECT_EQ(x, c.xAfter);
        EXPECT_EQ(floor, c.floor);
        EXPECT_EQ(bool(Player()->flags & BTLOBJ_FLAG_HIDE_SHADOW), c.hidden);
        EXPECT_EQ(gBosZqPillarShape, BosZqClassifyPillars(c.l, c.m, c.r));
    }
}

TEST_F(BosZq, TheGroundQueryMarksTheStripsAtPillarEdges) {
    // The query returns 0 in a strip on both sides of an edge, while the ground is still that of
    // the pillar under x. At the right pillar's outer edge 0x25800 gives its top and 0x25A00 gives
    // ground 0, both with clear 0; at 0x26000 clear is 1 again.
    struct Case {
        s32 x, ground;
        u8 clear;
    };
    BosZqSetPillarLevels(7, 0, 14);
    const s32 zL = BosZqPillarTop(7), zM = BosZqPillarTop(0), zR = BosZqPillarTop(14);
    for (const Case& c : {Case{0x26000, 0, 1}, Case{0x25A00, 0, 0}, Case{0x25800, zR, 0}, Case{0x23000, zR, 1},
                          Case{0x22400, zR, 0}, Case{0x1F000, zM, 1}, Case{0x1EC00, zM, 0}, Case{0x21F00, zM, 0},
                          Case{0x1C000, zL, 1}, Case{0x1B400, zL, 0}, Case{0x1A000, 0, 1}, Case{0x1B000, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.x);
        s32 x = c.x, y = 0, z = 0, ground = 1;
        EXPECT_EQ(BosZqGetGroundZ(&x, &y, &z, &ground), c.clear);
        EXPECT_EQ(ground, c.ground);
    }
    BosZqSetPillarLevels(7, 7, 7);  // level neighbours leave no edge between them
    // The same x gave 0 above, where the left and middle levels differed. With all three equal
    // there is no step there, so the spot counts as clear.
    s32 x = 0x1EC00, y = 0, z = 0, ground = 0;
    EXPECT_EQ(BosZqGetGroundZ(&x, &y, &z, &ground), 1);
}

TEST(BosZqShake, ASixtyFrameShakeLeavesTheOffsetLowUntilTheNext) {
    // While active, the offset swings between 0x200 and -0x200. When the shake runs out the last
    // low value stays, and further updates keep returning it, so users of the offset do not get 0
    // back by themselves.
    BosZqStartShake(60);
    s32 highs = 0, lows = 0;
    for (int i = 0; i < 60; i++) {
        s32 o = BosZqUpdateShake();
        highs += o == 0x200;
        lows += o == -0x200;
    }
    EXPECT_EQ(gBosZqShakeActive, 0);
    EXPECT_EQ(BosZqUpdateShake(), -0x200);
    EXPECT_EQ(BosZqUpdateShake(), -0x200);
    EXPECT_GT(highs, 20);
    EXPECT_GT(lows, 20);
    // A new start sets the offset to 0, dropping the low value left by the last shake, and its
    // first update goes high.
    BosZqStartShake(10);
    EXPECT_EQ(gBosZqShakeOffset, 0);
    EXPECT_EQ(BosZqUpdateShake(), 0x200);
}

TEST(BosZqPicture, RowsAreCutFromTheBottomAsTheGiantSinks) {
    struct Case {
        s32 z, extra, rows;
    };
    // One more row is cut for each 0x800 that z grows, beginning with 1 at -0x8000: z 0 gives
    // 0x8000 / 0x800 + 1 = 17. Above that start the answer is 0 and extra is not added. There is
    // no upper limit: 0xA000 gives 37, more than the 32 rows of the map, so the caller has to cope
    // with that.
    for (const Case& c : {Case{-0x8001, 0, 0}, Case{-0x10000, 1, 0}, Case{-0x8000, 0, 1}, Case{-0x3800, 0, 10},
                          Case{0, 0, 17}, Case{0, 1, 18}, Case{0x7800, 0, 32}, Case{0xA000, 0, 37}}) {
        EXPECT_EQ(BosZqMajinClipRows(c.z, c.extra), c.rows) << std::hex << c.z;
    }
}

TEST_F(BosZq, ThePictureBufferKeepsOnlyTheUnclippedRows) {
    struct Case {
        s32 z;
        int keptRows;
    };
    for (const Case& c : {Case{-0x9000, 32}, Case{0, 15}, Case{0x7800, 0}, Case{0xA000, 0}}) {
        SCOPED_TRACE(c.z);
        w->body.z = c.z;
        BosZqMajinCopyBgMap(8, m);
        const u16* buf = BosZqMajinMapBuffer();
        ASSERT_NE(buf, nullptr);
        int kept = 0;
        // Column 10 stands for its whole row. At z 0, 17 rows are cut and rows 0 to 14 stay; the
        // picture begins at row 4, so 11 entries are left, which is 15 - 4. At 0xA000 the cut
        // exceeds the buffer's 32 rows and must leave it empty.
        for (int r = 0; r < 32; r++) kept += buf[32 * r + 10] != 0;
        // The synthetic picture fills rows 4-31 of its column 10.
        EXPECT_EQ(kept, c.keptRows > 4 ? c.keptRows - 4 : 0);
    }
}

// Of the stage's four background palettes only the giant's (bank 0) stays
// out of the battle's fades; the lamp's three sprite palettes stay out too.
TEST_F(BosZq, OnlyTheGiantsBankAndTheLampStayOutOfFades) {
    // The lamp is a task in the boss's own list, so it is found by its descriptor, and the walk
    // stops at the first match.
    const ZqLampWork* lamp = nullptr;
    for (auto* t = static_cast<Task*>(ListPoolFirst(&w->tasks.head)); t && !lamp;
         t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescBosZqLamp) lamp = static_cast<const ZqLampWork*>(t->work.get());
    ASSERT_NE(lamp, nullptr);
    const ObjPalette* p = lamp->palette.get();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->count, 3);
    // In the exclusion mask the low bits are background banks and sprite palettes start at bit 16.
    // The low four bits being exactly 1 shows that bank 0 is kept out and banks 1 to 3 are not.
    const u32 excluded = u32(gBtlWork->fadeExcludedPalettes);
    EXPECT_EQ(excluded & 0xF, 1u) << "background banks 0-3";
    for (u32 i = 0; i < 3; i++) EXPECT_TRUE(excluded & (1u << (16 + p->index + i))) << "lamp palette " << i;
}

TEST_F(BosZq, TheLampFliesToTargetsByShapeAndFacing) {
    // A bare work with just its link to the boss is enough here, because the choice is made from
    // the boss's facing and the global shape. The last case, 9, is a value outside the shapes and
    // yields 0.
    ZqLampWork lamp{};
    lamp.zq = w;
    struct Case {
        bool left;
        s16 shape;
        s32 x;
    };
    for (const Case& c :
         {Case{true, BOS_ZQ_PILLAR_SHAPE_VALLEY, 0x21800}, Case{true, BOS_ZQ_PILLAR_SHAPE_LEFT_LOW, 0x27800},
          Case{true, BOS_ZQ_PILLAR_SHAPE_PEAK, 0x24600}, Case{false, BOS_ZQ_PILLAR_SHAPE_LEFT_HIGH, 0x1F400},
          Case{false, BOS_ZQ_PILLAR_SHAPE_RIGHT_HIGH, 0x19400}, Case{false, BOS_ZQ_PILLAR_SHAPE_VALLEY, 0x1CE00},
          Case{true, 9, 0}}) {
        FaceLeft(c.left);
        gBosZqPillarShape = c.shape;
        EXPECT_EQ(BosZqLampChooseTargetX(&lamp), c.x) << c.left << " " << c.shape;
    }
    FaceLeft(false);
    gBosZqPillarShape = BOS_ZQ_PILLAR_SHAPE_FLAT;
    std::set<s32> seen;
    // On level pillars the target is drawn at random, so repeated draws are gathered in a set.
    // Facing right, the three results are the same places that the right-high, valley and
    // left-high shapes choose outright.
    for (int i = 0; i < 60; i++) seen.insert(BosZqLampChooseTargetX(&lamp));
    EXPECT_EQ(seen, (std::set<s32>{0x19400, 0x1CE00, 0x1F400}));
}

TEST_F(BosZq, TheRockBurstsOnAPillarTopWithinItsSpan) {
    BosZqSetPillarLevels(7, 0, 14);
    struct Case {
        s32 x, z;
        u8 hit;
    };
    // The rock bursts once its centre is no more than 0x1C00 above a top. For the middle pillar at
    // level 0 that is -0x800 - 0x1C00 = -0x2400, and for the right one at 14 it is -0x9400. One
    // unit higher over the left pillar is still a miss, and x 0x19600 misses at any such depth
    // since it lies outside the pillar's span.
    const s32 t7 = BosZqPillarTop(7);
    for (const Case& c :
         {Case{0x1A000, t7 - 0x1C00, BOS_ZQ_ROCK_HIT_PILLAR}, Case{0x1A000, t7 - 0x1C01, BOS_ZQ_ROCK_HIT_NONE},
          Case{0x19600, 0, BOS_ZQ_ROCK_HIT_NONE}, Case{0x22000, -0x2400, BOS_ZQ_ROCK_HIT_PILLAR},
          Case{0x26000, -0x9800, BOS_ZQ_ROCK_HIT_NONE}, Case{0x26000, -0x9400, BOS_ZQ_ROCK_HIT_PILLAR},
          Case{0x12500, -0x9000, BOS_ZQ_ROCK_HIT_OUT_OF_BOUNDS},
          Case{0x17000, 0x1C01, BOS_ZQ_ROCK_HIT_OUT_OF_BOUNDS}}) {
        EXPECT_EQ(BosZqRockTestPillars(c.x, 0, c.z), c.hit) << std::hex << c.x << " " << c.z;
    }
}

TEST_F(BosZq, TheAttackFollowsHitPointsAndThePlayersThird) {
    struct Case {
        bool high;
        s32 playerX;
        std::set<u32> attacks;
    };
    BosZqSetPillarLevels(7, 0, 0);
    FaceLeft(true);  // the giant at the right end: near is x >= 0x22200
    const Case cases[] = {
        {true, 0x1C000, {BOS_ZQ_STATE_SWITCH_SIDE, BOS_ZQ_STATE_ROCK_THROW}},
        {true, 0x1EA00, {BOS_ZQ_STATE_ROCK_THROW, BOS_ZQ_STATE_BEAM}},
        {true, 0x22200, {BOS_ZQ_STATE_SLAM, BOS_ZQ_STATE_BEAM}},
        {false, 0x1C000, {BOS_ZQ_STATE_SWITCH_SIDE, BOS_ZQ_STATE_ROCK_THROW}},
        {false, 0x20000, {BOS_ZQ_STATE_ROCK_THROW}},
        {false, 0x24000, {BOS_ZQ_STATE_SLAM, BOS_ZQ_STATE_BEAM, BOS_ZQ_STATE_ROCK_THROW}},
    };
    SeedRandom(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.high << " " << std::hex << c.playerX);
        // Half of the maximum less one puts the lamp just inside the low half, where the choice of
        // attacks differs.
        Lamp()->hp = c.high ? Lamp()->maxHp : s16(Lamp()->maxHp / 2 - 1);
        Player()->x = c.playerX;
        std::set<u32> seen;
        for (int i = 0; i < 300; i++) {
            // State and attackState are both put back before each draw, so that a value left by
            // the draw before cannot be counted again. A side switch is read from state, while the
            // other attacks are read from attackState. The fixed seed makes the 300 draws
            // repeatable.
            Enter(BOS_ZQ_STATE_IDLE);
            w->attackState = BOS_ZQ_STATE_IDLE;
            BosZqMajinChooseAttack(m);
            seen.insert(w->state == BOS_ZQ_STATE_SWITCH_SIDE ? w->state : w->attackState);
        }
        EXPECT_EQ(seen, c.attacks);
    }
    // The far third from the other end.
    FaceLeft(false);
    // Distance is counted from the giant, so turning it round swaps the ends: 0x24000 was in the
    // near third while it faced left and is now in the far one.
    Player()->x = 0x24000;
    EXPECT_EQ(BosZqMajinGetActorPillarDistance(m), BOS_ZQ_PILLAR_DISTANCE_FAR);
    Player()->x = 0x1EA00;
    EXPECT_EQ(BosZqMajinGetActorPillarDistance(m), BOS_ZQ_PILLAR_DISTANCE_NEAR);
}

TEST_F(BosZq, LevelPillarsBringTheSweepBeamMostlyInTheLowHalf) {
    BosZqSetPillarLevels(7, 7, 7);
    Player()->x = 0x20000;
    for (bool high : {true, false}) {
        Lamp()->hp = high ? Lamp()->maxHp : 1;
        int sweeps = 0;
        std::set<u8> values;
        for (int i = 0; i < 1000; i++) {
            Enter(BOS_ZQ_STATE_IDLE);
            BosZqMajinChooseAttack(m);
            sweeps += w->attackState == BOS_ZQ_STATE_SWEEP_BEAM;
            values.insert(gBossCardRequestValue);
        }
        if (high) {
            // The expected share is 200 of 1000 draws in the high half and 800 in the low. For
            // independent draws the standard deviation is about 13, so a margin of 60 leaves
            // chance little room. The card value 2 turns up in the high half and must be absent in
            // the low one.
            EXPECT_NEAR(sweeps, 200, 60);
            EXPECT_EQ(values, (std::set<u8>{1, 2, 3, 4, 5, 6, 7, 8}));
        } else {
            EXPECT_NEAR(sweeps, 800, 60);
            EXPECT_EQ(values, (std::set<u8>{1, 3, 4, 5, 6, 7, 8}));
        }
    }
}

TEST_F(BosZq, TheGimmickRaisesEveryPillarCarriesThePlayerAndOpensAWindow) {
    BosZqSetPillarLevels(7, 0, 0);
    BtlObj* p = Player();
    p->x = 0x20000;  // the middle pillar
    p->z = BosZqPillarTop(0);
    gBtlWork->phase = BTL_PHASE_START;  // no attack in between
    // The request is a bit in the battle's gimmick flags, which the boss's next update picks up by
    // entering its gimmick state.
    gBtlWork->gimmickFlags |= 1;
    Step();
    EXPECT_EQ(w->state, u32(BOS_ZQ_STATE_GIMMICK));
    int frames = 0;
    while (w->state != BOS_ZQ_STATE_IDLE && frames < 400) {
        Step();
        frames++;
        if (w->pillarPhase == BOS_ZQ_PILLAR_PHASE_GIMMICK) {
            // The check runs on each frame of the rise and not just at its end: the player's z has
            // to follow the middle pillar's level step by step. Since Step runs the boss alone, it
            // is the boss that moves the player.
            EXPECT_EQ(p->z, BosZqPillarTop(gBosZqMiddlePillarLevel));
        }
    }
    EXPECT_EQ(gBosZqLeftPillarLevel, 14);
    EXPECT_EQ(gBosZqMiddlePillarLevel, 14);
    EXPECT_EQ(gBosZqRightPillarLevel, 14);
    EXPECT_EQ(p->z, BosZqPillarTop(14)) << "carried up";
    EXPECT_EQ(w->pillarPhase, BOS_ZQ_PILLAR_PHASE_START);
    EXPECT_GT(w->gimmickTimer, 290);
    // Inside the window a shift ends at once.
    Enter(BOS_ZQ_STATE_SHIFT_PILLARS);
    Step();
    EXPECT_EQ(w->state, u32(BOS_ZQ_STATE_IDLE));
    EXPECT_EQ(gBosZqMiddlePillarLevel, 14);
}

TEST_F(BosZq, InTheLowHalfAStartLayoutGoesFlatThenStairs) {
    gBtlWork->phase = BTL_PHASE_START;
    Lamp()->hp = 1;
    // In the low half each shift moves the layout on by one phase, from start to flat and from
    // flat to stairs, so the second shift needs the phase that the first one left behind.
    w->pillarPhase = BOS_ZQ_PILLAR_PHASE_START;
    Enter(BOS_ZQ_STATE_SHIFT_PILLARS);
    FramesIn(BOS_ZQ_STATE_SHIFT_PILLARS);
    EXPECT_EQ(w->pillarPhase, BOS_ZQ_PILLAR_PHASE_FLAT);
    EXPECT_EQ(gBosZqLeftPillarLevel, gBosZqMiddlePillarLevel);
    EXPECT_EQ(gBosZqMiddlePillarLevel, gBosZqRightPillarLevel);
    Enter(BOS_ZQ_STATE_SHIFT_PILLARS);
    FramesIn(BOS_ZQ_STATE_SHIFT_PILLARS);
    EXPECT_EQ(w->pillarPhase, BOS_ZQ_PILLAR_PHASE_STAIRS);
    EXPECT_NE(BosZqClassifyPillars(gBosZqLeftPillarLevel, gBosZqMiddlePillarLevel, gBosZqRightPillarLevel),
              BOS_ZQ_PILLAR_SHAPE_FLAT);
}

TEST_F(BosZq, AHitEndsAnAttackWhenTheFlashEndsButNotAShift) {
    struct Case {
        u32 state;
        bool ends;
    };
    gBtlWork->phase = BTL_PHASE_START;
    for (const Case& c : {Case{BOS_ZQ_STATE_BEAM, true}, Case{BOS_ZQ_STATE_SLAM, true},
                          Case{BOS_ZQ_STATE_SHIFT_PILLARS, false}, Case{BOS_ZQ_STATE_SWITCH_SIDE, false}}) {
        SCOPED_TRACE(c.state);
        // A running gimmick window would end the pillar shift at once, and that case would then
        // seem to be ended by the hit.
        w->gimmickTimer = 0;
        Enter(c.state);
        Lamp()->hp = Lamp()->maxHp;
        Lamp()->damage = 1;
        Lamp()->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        Step();
        ASSERT_TRUE(w->flags & ZQ_FLAG_HURT);
        // The hit is taken in the first update and the flash lasts through 18 more. The next
        // update clears the hurt flag and, in the same call, sends a beam or slam to idle, so the
        // state must still be unchanged here.
        Step(18);
        EXPECT_EQ(w->state, c.state);
        Step();
        EXPECT_FALSE(w->flags & ZQ_FLAG_HURT);
        EXPECT_EQ(w->state == BOS_ZQ_STATE_IDLE, c.ends) << w->state;
    }
}

TEST_F(BosZq, TheSweepBeamTurnsOutward26StepsAndRestsAfter81Frames) {
    struct Case {
        bool left;
        u8 endAngle;
    };
    gBtlWork->phase = BTL_PHASE_START;
    // The two end angles add up to 256, a full turn of an eight-bit angle, so the sweep facing
    // left is the mirror image of the one facing right. The body is placed at the matching end of
    // the stage first.
    for (const Case& c : {Case{false, 82}, Case{true, 174}}) {
        SCOPED_TRACE(c.left);
        FaceLeft(c.left);
        w->body.x = c.left ? 0x2A200 : 0x16A00;
        Enter(BOS_ZQ_STATE_SWEEP_BEAM);
        int sweepFrames = 0;
        for (int i = 0; i < 600 && w->state == BOS_ZQ_STATE_SWEEP_BEAM; i++) {
            Step();
            // The step is read after the update, so the frame that enters step 4 counts as its
            // first.
            sweepFrames += m->step == 4;
        }
        EXPECT_EQ(w->state, u32(BOS_ZQ_STATE_SHIFT_PILLARS));
        EXPECT_EQ(m->beamLength, 26);
        EXPECT_EQ(m->beamAngle, c.endAngle);
        EXPECT_EQ(m->beamScale, 563u);
        EXPECT_EQ(sweepFrames, 81) << "from the firing frame to the 81st of the sustain";
        w->gimmickTimer = 1;  // skip the shift
        Step();
    }
}

TEST_F(BosZq, TheDefeatLowersThePillarsAndEndsTheBoss) {
    Lamp()->damage = Lamp()->hp;
    Lamp()->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    int frames = 0;
    // The whole battle is stepped here, as the task has to be run and removed by its pool. The
    // work is read again only after HasTask confirms that the task still lives, because w points
    // into it.
    while (battle.HasTask("task_bos_zq") && frames < 1500) {
        battle.battle.Step();
        frames++;
        if (battle.HasTask("task_bos_zq")) {
            EXPECT_NE(w->state, u32(BOS_ZQ_STATE_IDLE)) << frames;
        }
    }
    EXPECT_FALSE(battle.HasTask("task_bos_zq"));
    EXPECT_GE(frames, 122);
    // The battle opens with levels 7, 0 and 0, so a sum of 0 shows that the raised pillar has been
    // lowered before the task ended.
    EXPECT_EQ(gBosZqLeftPillarLevel + gBosZqMiddlePillarLevel + gBosZqRightPillarLevel, 0);
}

}  // namespace
