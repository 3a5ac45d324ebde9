// The final boss's sub-objects and battlefield in a running battle 156: the
// drones' angle helpers, the lasers' travel, the lead drone, the particle
// cap, the projectiles' drop, the falling scythe, and the background's
// changes, line streams and camera modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bos/lst.h"
#include "bos_fixture.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "gba/io_reg.h"
#include "scanline_dma.h"

namespace {

// Gives each test its own battle 156. w is the boss's work and fld the work of the battlefield
// task that w->task points to; the asserts stop a test before a null pointer is used.
struct BosLstSub : testing::Test {
    HumBattle battle;
    BosLstWork* w = nullptr;
    LstFldWork* fld = nullptr;
    void SetUp() override {
        battle.Begin(156);
        w = static_cast<BosLstWork*>(battle.TaskWork("task_bos_lst"));
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->task.get(), nullptr);
        fld = static_cast<LstFldWork*>(w->task->work.get());
    }
    void TearDown() override { battle.End(); }
    // The pool in which the tests create their tasks. TaskKill has to be given the same one.
    TaskPool* Second() { return &gBtlWork->taskPools[BTL_POOL_HUD]; }
    // Creates a drone tied to the boss's own facing and particle counter, so what it throws shows
    // in w->falCount. Both points in the argument are the same, 192, 496 and -84 px.
    Task* Drone(s32 index, s32 kind = BOS_LST_BIT_BITS) {
        LstBitArg a = {kind, index, &w->facing, &w->falCount, 0xC000, 0x1F000, -0x5400, 0xC000, 0x1F000, -0x5400};
        return TaskCreate(Second(), &gTaskDescBosLstBit, &a);
    }
    static LstState* Bit(Task* t) { return static_cast<LstState*>(t->work.get()); }
    // Steps the battlefield alone. The boss and the drones stand still, so a change in fld comes
    // from its own update.
    void StepFld(int frames = 1) {
        for (int i = 0; i < frames; i++) gTaskDescBosLstFld.update(fld, w->task);
    }
};

TEST(BosLstAngles, AtanAndAngleBetweenOverAllOctants) {
    const s32 nine140[32] = {6,   12,  18,  25,  31,  37,  44,  50,  57,  64,  70,  77,  84,  91,  98,  106,
                             113, 121, 128, 136, 145, 153, 162, 171, 180, 189, 199, 210, 220, 232, 243, 256};
    // The values rise strictly from 6 to 256, so a larger ratio belongs to a larger index; 113
    // stands at index 16, which is what its lookup gives below.
    for (int i = 0; i < 32; i++) EXPECT_EQ(sBosLstBitTanTable[i], nine140[i]) << i;
    EXPECT_EQ(BosLstBitAtanLookup(0), 0);
    EXPECT_EQ(BosLstBitAtanLookup(6), 0);
    EXPECT_EQ(BosLstBitAtanLookup(113), 16);
    EXPECT_EQ(BosLstBitAtanLookup(256), 31) << "the last probe stops one short";
    // Goes through each ratio from 7 to 256 and demands that the result never falls, so a wrong
    // turn in the search shows even where no exact value is listed.
    for (s32 r = 7, last = 0; r <= 256; r++) {
        s32 a = BosLstBitAtanLookup(r);
        EXPECT_GE(a, last) << r;
        EXPECT_LE(a, 32) << r;
        last = a;
    }
    // Both sides of every octant (screen y grows downward), the diagonals and the zero cases.
    struct Case {
        s32 dx, dy;
        u8 angle;
    };
    // Off the axes the angle has 256 steps to a turn and runs clockwise on the screen. Turning
    // (10, -30) by quarters gives (30, 10), (-10, 30) and (-30, -10), and the angles 0x0E, 0x4E,
    // 0x8E and 0xCE are 0x40 apart.
    for (const Case& c : {Case{0, 0, 0x41}, Case{5, 0, 0x41}, Case{-5, 0, 0xC0}, Case{0, -5, 0x40}, Case{0, 5, 0x41},
                          Case{10, -10, 0x21}, Case{-10, -10, 0xE0}, Case{-10, 10, 0xA1}, Case{10, 10, 0x60},
                          Case{30, -10, 0x33}, Case{10, -30, 0x0E}, Case{-10, -30, 0xF3}, Case{-30, -10, 0xCE},
                          Case{-30, 10, 0xB3}, Case{-10, 30, 0x8E}, Case{10, 30, 0x73}, Case{30, 10, 0x4E}}) {
        // The angle is that of the first point seen from the second, so the offset is added to the
        // first pair.
        EXPECT_EQ(BosLstBitAngleBetween(100 + c.dx, 100 + c.dy, 100, 100), c.angle) << c.dx << ", " << c.dy;
    }
    // The difference is second minus first, wrapped to the short way round: 4 - 250 = -246, and
    // adding 256 gives 10.
    EXPECT_EQ(BosLstBitAngleDiff(250, 4), 10);
    EXPECT_EQ(BosLstBitAngleDiff(4, 250), -10);
}

TEST(BosLstAngles, LaserTravelFramesBySquaredDistance) {
    struct Case {
        s32 d2;
        s16 frames;
    };
    // One frame for every 16 of distance, rounded down, but at least 2: 31 / 16 gives 1 and is
    // raised, 48 gives 3, and a root just under 161 still gives 10. A negative square also ends at
    // 2.
    for (const Case& c : {Case{0, 2}, Case{31 * 31, 2}, Case{32 * 32, 2}, Case{48 * 48, 3}, Case{160 * 160, 10},
                          Case{161 * 161 - 1, 10}, Case{-5, 2}})
        EXPECT_EQ(BosLstLsrDuration(c.d2), c.frames) << c.d2;
    EXPECT_EQ(BosLstLsrSqrt(0), 0);
    EXPECT_EQ(BosLstLsrSqrt(99), 9);
    // The largest input: 46340 squared still fits in 31 bits and 46341 squared does not, so the
    // search must not overflow on the way.
    EXPECT_EQ(BosLstLsrSqrt(0x7FFFFFFF), 46340);
}

TEST_F(BosLstSub, TheLeadPassesToTheNextLivingDrone) {
    w->lstTaskCount = 3;
    for (s32 i = 0; i < 3; i++) w->lstTasks[i] = Drone(i);
    Bit(w->lstTasks[0])->obj.hp = 0;
    s32 found = 0;
    // Each call gets the result of the one before. The dead drone passes the 0 on, the second
    // takes the lead and returns 1, and the third sees the 1 and keeps its index.
    for (s32 i = 0; i < 3; i++) found = BosLstBitMarkFirstAlive(w->lstTasks[i], found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Bit(w->lstTasks[1])->index, 0) << "the second drone leads";
    EXPECT_EQ(Bit(w->lstTasks[2])->index, 2);
    // An interrupt with destroy takes only the lead.
    Bit(w->lstTasks[1])->state = BOS_LST_BIT_HOVER;
    Bit(w->lstTasks[2])->state = BOS_LST_BIT_HOVER;
    // The lead is known by its index 0, so it dies and returns 1. The third drone gets the same
    // call, but returns 0 and only changes its state.
    EXPECT_EQ(BosLstBitInterrupt(w->lstTasks[1], 1), 1);
    EXPECT_EQ(Bit(w->lstTasks[1])->obj.hp, 0);
    EXPECT_EQ(BosLstBitInterrupt(w->lstTasks[2], 1), 0);
    EXPECT_EQ(Bit(w->lstTasks[2])->state, BOS_LST_BIT_INTERRUPTED);
    BosLstDestroyTasks(w);
}

TEST_F(BosLstSub, ParticlesAreCountedAndCappedAtThirtyTwo) {
    Task* d = Drone(1);
    LstState* bit = Bit(d);
    w->falCount = 0;
    // A hurt drone throws a particle while fewer than 32 are counted.
    for (u16 count : {u16(31), u16(32)}) {
        w->falCount = count;
        // A pending hit of 0 damage on 5 hp makes the drone react without dying, so both rounds go
        // through the same branch and only the counter differs.
        bit->obj.damage = 0;
        bit->obj.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        bit->obj.hp = 5;
        gTaskDescBosLstBit.update(bit, d);
        // From 31 the count goes to 32; from 32 it stays there, because no further particle is
        // made.
        EXPECT_EQ(w->falCount, count < 32 ? count + 1 : 32) << count;
    }
    // The counter follows the particles' lives.
    w->falCount = 0;
    // The particle is given the counter's address: creating it adds one and killing it takes one
    // away. The counter must therefore outlive its particles.
    Task* f = BosLstCreateFal(Second(), BOS_LST_FAL_DRIFT, 0xF800, 0x1F000, -0x4000, 0, 1, &w->falCount);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(w->falCount, 1);
    TaskKill(Second(), f);
    EXPECT_EQ(w->falCount, 0);
    TaskKill(Second(), d);
}

TEST_F(BosLstSub, ADropOfNoLengthLandsOnTheNextFrameAndTheScytheFallsAway) {
    // Aimed from the player's own x and y and 16 px up, so there is almost no way to travel.
    LstCtrArg a = {1, 0, 1, gBtlWork->actor->x, gBtlWork->actor->y, -0x1000};
    Task* t = TaskCreate(Second(), &gTaskDescBosLstCtr, &a);
    ASSERT_NE(t, nullptr);
    LstCtrWork* c = static_cast<LstCtrWork*>(t->work.get());
    gTaskDescBosLstCtr.update(c, t);
    ASSERT_EQ(c->state, BOS_LST_CTR_DROP);
    EXPECT_EQ(c->duration, 0) << "start and target within 9 screen pixels";
    // Even with duration 0 the drop takes one update before the landing, and the projectile still
    // counts as active there.
    gTaskDescBosLstCtr.update(c, t);
    EXPECT_EQ(c->state, BOS_LST_CTR_LAND);
    EXPECT_TRUE(BosLstCtrIsActive(t));
    TaskKill(Second(), t);

    LstSnpArg s = {gBtlWork->viewX, gBtlWork->viewY, -0x8000, 1};
    Task* snp = TaskCreate(Second(), &gTaskDescBosLstSnp, &s);
    ASSERT_NE(snp, nullptr);
    LstSnpWork* sw = static_cast<LstSnpWork*>(snp->work.get());
    int frames = 0;
    s16 sx = 0, sy = 0;
    while (frames < 500 && gTaskDescBosLstSnp.update(sw, snp)) frames++;
    // The update has returned 0, but the task is not yet killed, so its work still holds the final
    // position.
    WorldToScreen(&sx, &sy, sw->x, sw->y, sw->z);
    // Shows that the fall ended by itself and not at the loop's limit. The screen has 160 lines,
    // so 192 is 32 below its lower border.
    EXPECT_LT(frames, 500);
    EXPECT_GT(sy, 192) << "it ends below line 192";
    TaskKill(Second(), snp);
}

// Nothing in the game starts the edge or the petal: created here directly.
TEST_F(BosLstSub, TheEdgeAndThePetalRunTheirCourseAndStayDone) {
    const BtlObj* p = gBtlWork->actor;
    // Starts 96 px to the side of the player and 32 px up. With a first argument of 3 the throw
    // begins on the third update.
    LstEdgArg e = {3, p->x + 0x6000, p->y, -0x2000};
    Task* edg = TaskCreate(Second(), &gTaskDescBosLstEdg, &e);
    ASSERT_NE(edg, nullptr);
    LstEdgWork* ew = static_cast<LstEdgWork*>(edg->work.get());
    // Each entry gives how many more updates to run and the state expected after them. Added up,
    // the throw lasts from update 3 to 52, the return from 53 to 102, the finish is 103 and from
    // 104 on it is done.
    struct Step {
        int frames;
        s16 state;
    } const kEdge[] = {{2, BOS_LST_EDG_WAIT},   {1, BOS_LST_EDG_THROW},   {49, BOS_LST_EDG_THROW},
                       {1, BOS_LST_EDG_RETURN}, {49, BOS_LST_EDG_RETURN}, {1, BOS_LST_EDG_FINISH},
                       {1, BOS_LST_EDG_DONE},   {30, BOS_LST_EDG_DONE}};
    int ran = 0;
    s32 nearest = 0x7FFFFFFF;
    for (const Step& k : kEdge) {
        for (int i = 0; i < k.frames; i++, ran++) {
            // The update returns 1 even when done, so the task does not end itself; whoever
            // created it has to kill it.
            EXPECT_EQ(gTaskDescBosLstEdg.update(ew, edg), 1) << "it never ends";
            // Keeps the smallest sideways distance seen during the throw, since the closest frame
            // need not be the last one. Less than 0x800 means within 8 px.
            if (ew->state == BOS_LST_EDG_THROW) nearest = std::min(nearest, std::abs(ew->x - p->x));
        }
        EXPECT_EQ(ew->state, k.state) << "after " << ran << " frames";
    }
    EXPECT_EQ(ew->targetZ, p->z - 0x1000) << "thrown at the player's chest";
    EXPECT_LT(nearest, 0x800) << "it reaches the player";
    EXPECT_LT(std::abs(ew->x - e.x), 0x800) << "and comes home";
    EXPECT_FALSE(BosLstEdgIsActive(edg));
    TaskKill(Second(), edg);

    LstPtlArg a = {2, 200 * 256, 0};
    Task* ptl = TaskCreate(Second(), &gTaskDescBosLstPtl, &a);
    ASSERT_NE(ptl, nullptr);
    LstPtlWork* pw = static_cast<LstPtlWork*>(ptl->work.get());
    gTaskDescBosLstPtl.update(pw, ptl);
    EXPECT_EQ(pw->state, BOS_LST_PTL_WAIT);
    gTaskDescBosLstPtl.update(pw, ptl);
    EXPECT_EQ(pw->state, BOS_LST_PTL_FALL);
    EXPECT_TRUE(BosLstPtlIsActive(ptl));
    int falling = 0;
    while (falling < 400 && pw->state == BOS_LST_PTL_FALL) gTaskDescBosLstPtl.update(pw, ptl), falling++;
    EXPECT_EQ(falling, 169) << "a pixel a frame down to line 169";
    // It drifts half a pixel to the left with each update: 169 * 128 = 21632 units, or 84.5 px, so
    // it ends at x 115.5.
    EXPECT_EQ(pw->x, 200 * 256 - 128 * 169);
    EXPECT_EQ(gTaskDescBosLstPtl.update(pw, ptl), 1);
    EXPECT_EQ(pw->state, BOS_LST_PTL_DONE);
    EXPECT_FALSE(BosLstPtlIsActive(ptl));
    TaskKill(Second(), ptl);
}

TEST_F(BosLstSub, BackgroundChangesRestartOnlyForAnotherModeAndInstallAtStep31) {
    BosLstFldSetBgMode(w->task, BOS_LST_FLD_HORIZON, 1);
    // More updates than the change has steps: fadeStep stops at 64, which means that no change is
    // running.
    StepFld(70);
    ASSERT_EQ(fld->fadeStep, 64);
    BosLstFldSetBgMode(w->task, BOS_LST_FLD_TUNNEL, 1);
    // One step per update, so the change to TUNNEL is given up at step 10, before it was ever
    // installed.
    StepFld(10);
    BosLstFldSetBgMode(w->task, BOS_LST_FLD_TUNNEL, 1);  // the same: no restart
    EXPECT_EQ(fld->fadeStep, 10);
    BosLstFldSetBgMode(w->task, BOS_LST_FLD_STAR_DRIFT, -1);  // another: from step 0
    EXPECT_EQ(fld->fadeStep, 0);
    // After 31 updates the old mode is still shown; the 32nd finds the step at 31 and installs the
    // new mode together with its direction.
    StepFld(31);
    EXPECT_EQ(fld->bgMode, BOS_LST_FLD_HORIZON);
    StepFld();
    EXPECT_EQ(fld->bgMode, BOS_LST_FLD_STAR_DRIFT);
    EXPECT_EQ(fld->scrollDir, -1);
    std::vector<s32> factors;
    for (s32 step = 0; step < 64; step++) factors.push_back(BosLstFldFadeFactor(step));
    std::vector<s32> expected;
    // Steps 0 to 30 count down from 30 to 0, step 31 stays at 0 and steps 32 to 63 climb from 0 to
    // 31. The install at step 31 thus falls where the factor is 0.
    for (s32 f = 30; f >= 0; f--) expected.push_back(f);
    expected.push_back(0);
    for (s32 f = 0; f <= 31; f++) expected.push_back(f);
    EXPECT_EQ(factors, expected);
    std::vector<s32> lines;
    for (s32 line : {0, 23, 24, 31, 32, 40, 48, 56, 64, 72, 79, 80, 159}) lines.push_back(BosLstFldHorizonFactor(line));
    EXPECT_EQ(lines, (std::vector<s32>{48, 48, 47, 47, 46, 44, 42, 40, 38, 36, 36, 64, 64}));
}

TEST_F(BosLstSub, EachModeQueuesItsLinesForItsRegister) {
    const uintptr_t hofs = REG_ADDR(REG_OFFSET_BG0HOFS), vofs = hofs + 2;
    struct Case {
        s32 mode;
        uintptr_t reg;
    };
    for (const Case& c : {Case{BOS_LST_FLD_HORIZON, hofs}, Case{BOS_LST_FLD_TUNNEL, hofs},
                          Case{BOS_LST_FLD_STAR_DRIFT, vofs}, Case{BOS_LST_FLD_STAR_STREAM, vofs}}) {
        SCOPED_TRACE(c.mode);
        // Equal to no mode, so the request counts as a change even when that mode is already set.
        fld->nextBgMode = -1;
        BosLstFldSetBgMode(w->task, c.mode, 1);
        // Past the install on the 32nd update, so the new mode has been queueing its own lines for
        // several frames.
        StepFld(40);
        const DmaStream* s = GetScanlineDmaStream();
        EXPECT_EQ(uintptr_t(s->dst.get()), c.reg);
        EXPECT_EQ(s->cnt, BOS_LST_FLD_DMA_CONTROL);
        EXPECT_TRUE(s->enabled);
        // The stream has two sources; the one that srcIdx does not point to is the one queued
        // last.
        const u16* queued = static_cast<const u16*>(s->src[s->srcIdx ^ 1].get());
        switch (c.mode) {
            case BOS_LST_FLD_HORIZON:
                // The buffers alternate with the frame count, so new lines are not written over
                // those queued the frame before.
                EXPECT_EQ(queued, fld->scanlineBuf[fld->frameCount & 1]);
                EXPECT_EQ(queued[0], ((fld->scrollX * 48u) >> 6) & 0x1FF);
                EXPECT_EQ(queued[100], fld->scrollX & 0x1FF);
                break;
            // Nothing is computed per line here: the source is a window into the table that slides
            // on by one entry a frame and starts again after 1024.
            case BOS_LST_FLD_TUNNEL: EXPECT_EQ(queued, fld->hofsTable + (fld->frameCount & 0x3FF)); break;
            case BOS_LST_FLD_STAR_DRIFT:
                EXPECT_EQ(queued, fld->scanlineBuf[fld->frameCount & 1]);
                EXPECT_EQ(queued[0], fld->scrollY & 0x1FF);
                EXPECT_EQ(queued[128], (fld->scrollY - 3 + 2) & 0x1FF);
                break;
            default: EXPECT_EQ(queued, fld->vofsTable + (fld->frameCount & 0xFF)); break;
        }
    }
    BosLstFldSetBgMode(w->task, BOS_LST_FLD_BLANK, 1);
    StepFld(40);
    EXPECT_FALSE(GetScanlineDmaStream()->enabled) << "nothing in BLANK";
}

TEST_F(BosLstSub, TunnelWrapsWithoutAJumpAndTheStreamScrollsThirteenPixels) {
    // A window that starts near entry 1023 reads on past 1024, so the first 160 entries have to be
    // repeated there.
    for (s32 i = 0; i < 160; i++) EXPECT_EQ(sBosLstFldHofsTable[1024 + i], sBosLstFldHofsTable[i]) << i;
    // One window crosses the join right after its first entry, the other is the last one that ends
    // before it.
    for (s32 start : {1023, 1024 - 160}) {
        const u16* window = sBosLstFldHofsTable + start;
        for (s32 i = 1; i < 160; i++) {
            s32 d = s32(window[i]) - s32(window[i - 1]);
            // Offsets wrap at 512, so a step over the wrap is brought back to its short form: from
            // 511 to 1 is -510, and adding 512 gives 2.
            if (d > 256) d -= 512;
            if (d < -256) d += 512;
            EXPECT_LE(std::abs(d), 2) << start << " " << i;
        }
    }
    BosLstFldSetScrollSpeed(w->task, 0x900);
    EXPECT_EQ(fld->scrollSpeed, 13);
    fld->bgMode = BOS_LST_FLD_STAR_STREAM;
    fld->scrollDir = 1;
    // Mode, direction and a finished fade are written directly, so the single step below scrolls
    // without a change running.
    fld->fadeStep = 64;
    fld->scrollX = 100;
    StepFld();
    // Direction 1 lowers the offset: 100 - 13 = 87.
    EXPECT_EQ(fld->scrollX, 87);
}

TEST_F(BosLstSub, TheCameraFollowsItsModeAndTheDestroyStopsTheStream) {
    BtlWork* b = gBtlWork;
    BtlObj* p = b->actor;
    struct Case {
        s32 mode;
        u64 flags;
        s32 playerZ;
        s32 dy;  // expected y change
    };
    const s32 y0 = 0x1F000;
    // The camera goes an eighth of the way to its goal each update: in the first case 0x800 >> 3 =
    // 256. Bit 49 puts y2 in the player's place. A summon holds the camera still with the player 8
    // px up, but not at 176 px. The slow mode moves one pixel where an eighth would be -3584.
    for (const Case& c :
         {Case{BOS_LST_CAMERA_FOLLOW_PLAYER, 0, -0x800, (0x20000 - 0x800 - y0) >> 3},
          Case{BOS_LST_CAMERA_FOLLOW_PLAYER, 1ull << 49, -0x800, (0x18000 - y0) >> 3},
          Case{BOS_LST_CAMERA_FOLLOW_PLAYER, BTL_FLAG_SUMMON_ACTIVE, -0x800, 0},
          Case{BOS_LST_CAMERA_FOLLOW_PLAYER, BTL_FLAG_SUMMON_ACTIVE, -0xB000, (0x20000 - 0xB000 - y0) >> 3},
          Case{BOS_LST_CAMERA_FOLLOW_BOSS, 0, 0, (0x10000 - 0x4000 - y0) >> 3},
          Case{BOS_LST_CAMERA_FOLLOW_PLAYER_SLOW, 0, -0x8000, -256}}) {
        SCOPED_TRACE(c.mode);
        // Takes out both flags the cases use before adding this one's, so none is carried over;
        // the battle's other flags stay.
        b->flags = (b->flags & ~((1ull << 49) | BTL_FLAG_SUMMON_ACTIVE)) | c.flags;
        p->y = 0x20000, p->z = c.playerZ;
        b->y2 = 0x18000;
        b->bossX = b->x, b->bossY = 0x10000, b->bossZ = -0x4000;
        // Set again for each case, because the update before has moved it.
        b->y = y0;
        BosLstFldSetCameraMode(w->task, c.mode);
        // The boss's own update would publish its place; only the battlefield steps here.
        gTaskDescBosLstFld.update(fld, w->task);
        EXPECT_EQ(b->y - y0, c.dy);
    }
    // The stream can point into fld's own line buffers, so the destroy has to switch it off and
    // clear its target before that work is gone.
    gTaskDescBosLstFld.destroy(fld);
    const DmaStream* s = GetScanlineDmaStream();
    EXPECT_EQ(s->cnt, 0u);
    EXPECT_FALSE(s->enabled);
    EXPECT_EQ(s->dst.get(), nullptr);
}

}  // namespace
