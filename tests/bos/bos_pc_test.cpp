// The pit-lurker: the attack and counter-card rules, and in a running battle
// 152 the step rule and animation lengths, hurts and stuns, card delays, the
// player's bound, bad records, the platforms' budget, stop and gimmick, the
// floor shake and damage, the defeat and the cut-scene entry.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "asset_addresses.h"
#include "bos/bos.h"
#include "bos/bos_pc.h"
#include "bos_fixture.h"
#include "btl/btl_attack.h"
#include "frame_wait.h"
#include "gba/memory.h"

namespace {

// Drives the boss frame by frame without the main loop: the fixture begins a battle, takes the
// boss's work record, and the tests call the task descriptors' update functions directly, one call
// standing for one frame. Boss, platforms, floor and floor damage are separate tasks that meet in
// the boss's shared fields and in gBtlWork, so a test must step each one it wants to move. States
// are entered by writing the work record, and hand-made animation steps or draw commands are
// placed in the scratch rows below.
constexpr u32 kScratch = 0x0993C000;  // free rows of the boss's cartridge range

TEST(BosPcAttack, TheColumnAndRowPickTheAttack) {
    // Cases sit on both sides of each edge: from column 266 the row picks the slam (324 to 353 is
    // the middle one), and columns 176 to 265 with rows 324 to 354 allow the tackle. Draw 0x0FF
    // still gives the beam there while 0x100 and 0x200 give the tackle, so the low byte alone does
    // not bring it.
    struct Case {
        s32 px, py;
        u16 draw;
        bool shrunk, gimmick;
        u16 anim;
    };
    // clang-format off
    const Case cases[] = {
        {266, 300, 0, false, false, BOS_PC_ANIM_SLAM_BACK},
        {300, 324, 0, false, false, BOS_PC_ANIM_SLAM_MID},
        {300, 353, 0, false, false, BOS_PC_ANIM_SLAM_MID},
        {300, 354, 0, false, false, BOS_PC_ANIM_SLAM_FRONT},
        {300, 340, 3, false, false, BOS_PC_ANIM_GIMMICK_SLAM},
        {300, 340, 3, true, false, BOS_PC_ANIM_SLAM_MID},
        {300, 340, 3, false, true, BOS_PC_ANIM_SLAM_MID},
        {175, 340, 0x300, false, false, BOS_PC_ANIM_BEAM},
        {200, 323, 0x300, false, false, BOS_PC_ANIM_BEAM},
        {200, 355, 0x300, false, false, BOS_PC_ANIM_BEAM},
        {176, 324, 0x100, false, false, BOS_PC_ANIM_TACKLE},
        {265, 354, 0x200, false, false, BOS_PC_ANIM_TACKLE},
        {220, 340, 0x0FF, false, false, BOS_PC_ANIM_BEAM},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py << " draw " << c.draw);
        EXPECT_EQ(BosPcChooseAttack(c.px, c.py, c.draw, c.shrunk, c.gimmick), c.anim);
    }
}

TEST(BosPcAttack, TheCounterCardComesMoreOftenAsHealthDrops) {
    // The mask folds r into 0 to 255, so each possible byte is tried. The limits checked here fit
    // draw > 96 + ratio * 160 / 256: 176 at ratio 128, 96 at ratio 0, and 256 at full health,
    // which a byte cannot exceed.
    for (u16 r = 0; r < 512; r++) EXPECT_FALSE(BosPcCounterCard(256, u16(r & 0xFF))) << "never at full health";
    EXPECT_FALSE(BosPcCounterCard(128, 176));
    EXPECT_TRUE(BosPcCounterCard(128, 177));
    EXPECT_FALSE(BosPcCounterCard(0, 96));
    EXPECT_TRUE(BosPcCounterCard(0, 97));
}

// Holds the running battle and a borrowed pointer to the boss's work, which belongs to its task
// and must not be used after the battle ends.
struct BosPc : testing::Test {
    HumBattle battle;
    PcWork* w = nullptr;
    void SetUp() override {
        battle.Begin(152);
        w = static_cast<PcWork*>(battle.TaskWork("task_bos_pc"));
        ASSERT_NE(w, nullptr);
        // The tests dereference the platforms' handles, so a missing last platform stops the test
        // here and not with a crash later.
        ASSERT_NE(w->flt[3].get(), nullptr);
    }
    void TearDown() override { battle.End(); }
    // Advances the boss alone; platforms and floor stand still unless their own updates are
    // called. The task argument is null, so a test that needs the task must call update itself.
    void Step(int n = 1) {
        for (int i = 0; i < n; i++) gTaskDescBosPc.update(w, nullptr);
    }
    // Leaves animation, card delay and shared timers as they were; a test that depends on them
    // sets them itself.
    void Enter(s16 state) {
        w->state = state;
        w->step = 0;
    }
    // Does not check the handle, so call it just while the platform lives; the defeat empties the
    // handles.
    PcFltWork* Flt(int i) { return static_cast<PcFltWork*>(w->flt[i].get()->work.get()); }
    // Reads each handle again on every frame, because a platform's task can end during the run.
    void StepFlts(int n = 1) {
        for (int f = 0; f < n; f++)
            for (int i = 0; i < 4; i++)
                if (Task* t = w->flt[i].get()) gTaskDescBosPcFlt.update(t->work.get(), t);
    }
    // Frames shown until animation `index` ends.
    int AnimLength(u16 index) {
        // Cleared so that the request starts from no current animation, whatever ran before.
        w->animSteps = 0;
        BosPcSetAnim(w, index);
        int n = 0;
        // The first update already shows a frame, and the one that turns the timer negative is not
        // counted: a one-frame step followed by END gives 1. The cap of 5000 ends the count for
        // animations that loop.
        for (BosPcUpdateAnim(w); w->animTimer >= 0 && n < 5000; BosPcUpdateAnim(w)) n++;
        return n;
    }
    // Step records written to free cartridge rows: {op, duration, gfxSet}.
    u32 PutSteps(const std::vector<std::vector<s16>>& steps) {
        // Each call overwrites the same rows, so an earlier list is lost. No end step is added:
        // the caller's list must close with END or LOOP.
        PcAnimStep* s = GBA_PTR(PcAnimStep, kScratch);
        for (size_t i = 0; i < steps.size(); i++) {
            s[i] = PcAnimStep{};
            s[i].op = u16(steps[i][0]);
            s[i].duration = steps[i][1];
            s[i].gfxSet = steps[i][2];
        }
        return kScratch;
    }
};

TEST_F(BosPc, EachAnimationRunsItsStatedFrames) {
    const std::pair<u16, int> cases[] = {
        {BOS_PC_ANIM_REACTION_SHORT, 344}, {BOS_PC_ANIM_REACTION_MID, 464}, {BOS_PC_ANIM_REACTION_LONG, 584},
        {BOS_PC_ANIM_SLAM_BACK, 110},      {BOS_PC_ANIM_GIMMICK_SLAM, 112}, {BOS_PC_ANIM_BEAM, 294},
        {BOS_PC_ANIM_TACKLE, 168},         {BOS_PC_ANIM_DEFEAT, 110},       {BOS_PC_ANIM_EVENT, 131},
    };
    for (auto [anim, frames] : cases) {
        SCOPED_TRACE(anim);
        EXPECT_EQ(AnimLength(anim), frames);
        EXPECT_TRUE(BosPcIsAnimDone(w));
    }
    AnimLength(BOS_PC_ANIM_IDLE);
    EXPECT_EQ(AnimLength(BOS_PC_ANIM_IDLE), 5000) << "the idle loops";
}

TEST_F(BosPc, StepsOfNoDurationOrABadPictureAreSkippedAndLoopsRestart) {
    // Step 0 lasts two frames, step 1 has no duration, step 2 names a bad picture, and step 3
    // lasts one frame before the loop, hence 0, 0, 3 and again 0, 0, 3.
    w->animSteps = PutSteps({{PC_ANIM_OP_FRAME, 2, 0},
                             {PC_ANIM_OP_FRAME, 0, 0},
                             {PC_ANIM_OP_FRAME, 5, 43},
                             {PC_ANIM_OP_FRAME, 1, 0},
                             {PC_ANIM_OP_LOOP, 0, 0}});
    // Timer 0 at step 0 makes the next update load the first step of the new list.
    w->animIndex = w->animFrame = w->animTimer = 0;
    std::vector<s16> shown;
    // animFrame is the index of the step being shown, not its picture number.
    for (int i = 0; i < 6; i++) BosPcUpdateAnim(w), shown.push_back(w->animFrame);
    EXPECT_EQ(shown, (std::vector<s16>{0, 0, 3, 0, 0, 3}));
    EXPECT_FALSE(BosPcIsAnimDone(w));

    // Nothing to show and a loop: the animation gives up instead of spinning.
    w->animSteps = PutSteps({{PC_ANIM_OP_FRAME, 0, 0}, {PC_ANIM_OP_LOOP, 0, 0}});
    w->animIndex = w->animFrame = w->animTimer = 0;
    BosPcUpdateAnim(w);
    EXPECT_EQ(w->animTimer, -1);

    w->animSteps = PutSteps({{PC_ANIM_OP_FRAME, 1, 0}, {PC_ANIM_OP_END, 0, 0}});
    w->animIndex = w->animFrame = w->animTimer = 0;
    BosPcUpdateAnim(w);
    BosPcUpdateAnim(w);
    EXPECT_EQ(w->animTimer, -1);
    EXPECT_EQ(w->animIndex, 1) << "rests on the END step";
    EXPECT_EQ(w->animFrame, 0) << "keeps the last step shown";
}

TEST_F(BosPc, HitsEndInAStunByFireOrBackToIdle) {
    struct Case {
        s32 attack, flags;
        s16 state, reaction;
        int stun;
    };
    // The stun lengths are those of the short, middle and long reaction animations measured above;
    // the hit without the fire flag leads to no stun.
    const Case cases[] = {
        {68, ATTACK_FLAG_ELEMENT_FIRE, BOS_PC_STATE_REACTION, 3, 584},
        {67, ATTACK_FLAG_ELEMENT_FIRE, BOS_PC_STATE_REACTION, 2, 464},
        {12, ATTACK_FLAG_ELEMENT_FIRE, BOS_PC_STATE_REACTION, 1, 344},
        {13, 0, BOS_PC_STATE_IDLE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        // Far above both expected results, so counting down over these frames could not explain
        // the 100 left after a plain hurt: the delay must have been cut.
        w->cardDelay = 400;
        w->body.hitAttack = c.attack;
        w->body.hitFlags = c.flags;
        Enter(BOS_PC_STATE_HURT);
        int hurt = 0;
        while (w->state == BOS_PC_STATE_HURT && hurt < 100) Step(), hurt++;
        EXPECT_EQ(hurt, 17);
        EXPECT_EQ(w->state, c.state);
        if (c.state == BOS_PC_STATE_IDLE) {
            EXPECT_EQ(w->cardDelay, 100);
            continue;
        }
        EXPECT_EQ(w->reactionAnim, c.reaction);
        int stun = 0;
        while (w->state == BOS_PC_STATE_REACTION && stun < 1000) Step(), stun++;
        // Plus the frame that starts the animation and the one that sees its end.
        EXPECT_EQ(stun, c.stun + 2);
        EXPECT_EQ(w->state, BOS_PC_STATE_IDLE);
        EXPECT_EQ(w->cardDelay, 180);
    }
}

TEST_F(BosPc, IdleAsksForCardsSoonerAsHealthDrops) {
    struct Case {
        s16 hp;
        bool playerCard;
        s16 delay;
    };
    // The delays fit 360 + ratio * 240 / 256: 600 at 256, 480 at 128, and 360 at 1, where the
    // fraction is dropped. A card action of the player overrides this with 4 even at full health.
    for (const Case& c : {Case{256, false, 600}, Case{128, false, 480}, Case{1, false, 360}, Case{256, true, 4}}) {
        SCOPED_TRACE(c.hp);
        w->body.maxHp = 256;
        w->body.hp = c.hp;
        // The shared ratio is in 256ths and is set by hand to match the health written just
        // before.
        w->shared.hpRatio = s16(c.hp * 256 / w->body.maxHp);
        gBtlWork->flags = c.playerCard ? gBtlWork->flags | BTL_FLAG_PLAYER_CARD_ACTION
                                       : gBtlWork->flags & ~BTL_FLAG_PLAYER_CARD_ACTION;
        Enter(BOS_PC_STATE_IDLE);
        // An expired delay makes the request due on this very step, which then stores the next
        // delay.
        w->cardDelay = 0;
        Step();
        EXPECT_EQ(w->cardDelay, c.delay);
    }
}

TEST_F(BosPc, ThePlayerNeverPassesTheBoundUnlessBoundsAreIgnored) {
    BtlObj* p = gBtlWork->actor.get();
    p->x = 0x16000;
    Step();
    EXPECT_EQ(p->x, 0x15000);
    // Put back past the bound, since the step before pulled the player to 0x15000.
    p->x = 0x16000;
    p->flags |= BTLOBJ_FLAG_IGNORE_BOUNDS;
    Step();
    EXPECT_EQ(p->x, 0x16000);
}

TEST_F(BosPc, ABreakStopsThePlatformsFor240Frames) {
    Enter(BOS_PC_STATE_BREAK);
    Step();
    EXPECT_EQ(w->state, BOS_PC_STATE_IDLE);
    s32 x = Flt(1)->x;
    // With the step above this makes 240 boss frames, and the platform must not have moved in
    // them.
    for (int i = 0; i < 239; i++) Step(), StepFlts();
    EXPECT_EQ(Flt(1)->x, x);
    // Two more boss frames let the stop run out; eight platform frames give the motion time to
    // show in x.
    Step(2), StepFlts(8);
    EXPECT_NE(Flt(1)->x, x);
}

TEST_F(BosPc, APlatformStoodOnSinksAfter360FramesAndRisesWithHalfItsBudget) {
    PcFltWork* f = Flt(2);
    // Pointing at a platform's collider is what marks the player as standing on it.
    gBtlWork->platform = &f->collider;
    int frames = 0;
    while (f->state == BOS_PC_FLT_STATE_FLOAT && frames < 1000) StepFlts(), frames++;
    // Standing costs 2 of a budget of 720 per frame, so 360 frames use it up and one more sees it
    // empty.
    EXPECT_EQ(frames, 361);
    EXPECT_EQ(f->state, BOS_PC_FLT_STATE_SINK);
    // Stepping off does not save a platform that has begun to sink: it still goes under.
    gBtlWork->platform = nullptr;
    while (f->state != BOS_PC_FLT_STATE_SUBMERGED && frames < 2000) StepFlts(), frames++;
    EXPECT_GT(f->z, 0) << "under the surface";
    int under = 0;
    while (f->state == BOS_PC_FLT_STATE_SUBMERGED && under < 200) StepFlts(), under++;
    EXPECT_EQ(under, 61);
    EXPECT_EQ(f->sinkTimer, 360);

    // Each jump off costs 120 of the budget.
    PcFltWork* g = Flt(1);
    gBtlWork->platform = &g->collider;
    StepFlts(10);
    gBtlWork->platform = nullptr;
    StepFlts();
    // Ten frames stood on cost 20 and the jump off 120, leaving 580.
    EXPECT_EQ(g->sinkTimer, 720 - 20 - 120);
}

TEST_F(BosPc, TheGimmickSendsThePlatformsUnderAndBringsThemBack30FramesApart) {
    w->shared.gimmickTimer = 601;
    // -1 means not yet risen, so just the first frame of each rise is recorded.
    std::vector<int> back(4, -1);
    for (int frame = 0; frame < 700; frame++) {
        // The boss steps first, so the platforms see this frame's gimmick timer.
        Step();
        StepFlts();
        if (frame == 400) {
            for (int i = 0; i < 4; i++) {
                EXPECT_EQ(Flt(i)->state, BOS_PC_FLT_STATE_GIMMICK);
                EXPECT_TRUE(BosPcFltIsSubmerged(w->flt[i].get()));
            }
            EXPECT_TRUE(gBtlWork->flags & BOS_PC_FLOOR_SAFE_FLAG);
        }
        for (int i = 0; i < 4; i++)
            if (back[i] < 0 && Flt(i)->state == BOS_PC_FLT_STATE_RISE) back[i] = frame;
    }
    for (int i = 1; i < 4; i++) EXPECT_EQ(back[i] - back[i - 1], 30) << i;
    EXPECT_FALSE(gBtlWork->flags & BOS_PC_FLOOR_SAFE_FLAG);
}

TEST_F(BosPc, TheShrinkingSlamDrawsTheCircleInUnlessAGimmickRuns) {
    for (bool gimmick : {false, true}) {
        SCOPED_TRACE(gimmick);
        w->shared.fltShrunk = 0;
        w->shared.gimmickTimer = gimmick ? 300 : 0;
        Enter(BOS_PC_STATE_ATTACK);
        // Step 1 with the animation already set skips the state's opening step, so the slam chosen
        // here is the one that plays.
        w->step = 1;
        w->animSteps = 0;
        BosPcSetAnim(w, BOS_PC_ANIM_GIMMICK_SLAM);
        RunFramesWhile([&] { return w->state == BOS_PC_STATE_ATTACK; }, [&] { Step(); }, 1000, "in the slam");
        EXPECT_EQ(w->shared.fltShrunk, gimmick ? 0 : 1);
    }
    w->shared.gimmickTimer = 0;
    // Set by hand because the last pass, with the gimmick running, left it at 0.
    w->shared.fltShrunk = 1;
    StepFlts(200);
    // In 256ths the circle's centre is at column 260 and its radius is 52.
    EXPECT_EQ(Flt(0)->centerX, 0x10400u);
    EXPECT_EQ(Flt(0)->radiusX, 0x3400);
    EXPECT_EQ(Flt(0)->state, BOS_PC_FLT_STATE_SHRUNK);
}

TEST_F(BosPc, AnImpactShakesTheFloorOnlyWhenItIsAtRest) {
    Task* fld = w->fld.get();
    ASSERT_NE(fld, nullptr);
    BosPcFldStartShake(0);
    std::vector<s32> offsets;
    for (int i = 0; i < 40; i++) {
        gTaskDescBosPcFld.update(fld->work.get(), fld);
        offsets.push_back(BosPcFldGetShake());
    }
    EXPECT_NE(offsets[2], 0);
    EXPECT_NE(offsets[30], 0);
    // Entry 31 is read after the 32nd update, since each entry is taken after its update.
    EXPECT_EQ(offsets[31], 0) << "the 32-step pattern is over";

    // A slam's impact starts a shake only from rest: a running one goes on.
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        if (running) {
            BosPcFldStartShake(1);
            gTaskDescBosPcFld.update(fld->work.get(), fld);
            // Two updates bring the pattern to an offset other than 0, which the check of the
            // running case needs.
            gTaskDescBosPcFld.update(fld->work.get(), fld);
        }
        s32 before = BosPcFldGetShake();
        EXPECT_EQ(before != 0, running);
        w->animSteps = 0;
        BosPcSetAnim(w, BOS_PC_ANIM_SLAM_BACK);
        Enter(BOS_PC_STATE_ATTACK);
        w->step = 1;
        // Advances the animation without the state's code, so the impact is first seen by the step
        // that follows.
        for (int i = 0; i < 71; i++) BosPcUpdateAnim(w);
        Step();  // the impact step
        // The offset changes in the floor's own update, so a start made by the step shows after
        // the next one.
        EXPECT_EQ(BosPcFldGetShake(), before) << "no restart to 0";
        gTaskDescBosPcFld.update(fld->work.get(), fld);
        if (!running) {
            EXPECT_NE(BosPcFldGetShake(), 0) << "the impact started the small pattern";
        }
    }
}

TEST_F(BosPc, TheFloorHurtsAfter40FramesThenEvery60AndAtOnceOnLanding) {
    PcAcdDmgWork d{};
    BtlObj* p = gBtlWork->actor.get();
    gTaskDescPcAcddmg.init(&d, p);
    gBtlWork->flags &= ~(BOS_PC_FLOOR_SAFE_FLAG | BTL_FLAG_PLAYER_AIRBORNE);
    // Returns the frames on which damage was raised. The flag is cleared before each update so
    // that every hit counts anew, while d carries its timers from one call to the next, which
    // makes the order of the calls below matter.
    auto hurts = [&](int frames) {
        std::vector<int> at;
        for (int i = 0; i < frames; i++) {
            p->flags &= ~BTLOBJ_FLAG_HAZARD_PENDING;
            gTaskDescPcAcddmg.update(&d, nullptr);
            if (p->flags & BTLOBJ_FLAG_HAZARD_PENDING) at.push_back(i);
        }
        return at;
    };
    p->z = 0;
    EXPECT_EQ(hurts(170), (std::vector<int>{40, 100, 160}));
    // A jump from the floor: hurt again on landing.
    p->z = -0x1000;
    gBtlWork->flags |= BTL_FLAG_PLAYER_AIRBORNE;
    EXPECT_TRUE(hurts(10).empty());
    p->z = 0;
    EXPECT_EQ(hurts(1), (std::vector<int>{0}));
    // Off a platform: 40 frames of grace.
    p->z = -0x800;
    gBtlWork->flags &= ~BTL_FLAG_PLAYER_AIRBORNE;
    // One update off the floor without the airborne flag is enough for the next contact to count
    // as coming from a platform.
    hurts(1);
    p->z = 0;
    EXPECT_EQ(hurts(45), (std::vector<int>{40}));
    // Never while the gimmick runs.
    gBtlWork->flags |= BOS_PC_FLOOR_SAFE_FLAG;
    EXPECT_TRUE(hurts(200).empty());
}

TEST_F(BosPc, TheDefeatSinksThePlatformsThenGivesThePrizeOnce) {
    Enter(BOS_PC_STATE_DEFEATED);
    int frames = 0;
    // Stops before the step that records the defeat, so the platforms' end can be checked apart
    // from the prize.
    while (w->step < BOS_PC_DEFEAT_STEP_SET_DEFEATED && frames < 2000) {
        Step();
        for (int i = 0; i < 4; i++)
            if (Task* t = w->flt[i].get()) gTaskDescBosPcFlt.update(t->work.get(), t);
        frames++;
    }
    for (int i = 0; i < 4; i++) EXPECT_EQ(w->flt[i].get(), nullptr);
    EXPECT_TRUE(battle.HasTask("task_bos_pc_flt") == false);
    EXPECT_TRUE(w->body.flags & BTLOBJ_FLAG_UNHITTABLE);
    EXPECT_EQ(w->shared.gimmickTimer, BOS_PC_GIMMICK_FOREVER);
    // More steps than the ending needs, so a second run of it would show in the step number.
    Step(3);
    EXPECT_EQ(w->defeated, 1);
    EXPECT_EQ(w->step, BOS_PC_DEFEAT_STEP_END + 1) << "the defeat is ended once";
    EXPECT_EQ(w->palette2.get(), nullptr);
}

TEST_F(BosPc, ABadCommandListIsNotDrawnAndTheBodyKeepsItsDefaultPlace) {
    // A list of 51 commands without its end marker.
    PcSpriteCmd* cmds = GBA_PTR(PcSpriteCmd, kScratch + 0x400);
    for (int i = 0; i < 51; i++) cmds[i] = PcSpriteCmd{4, 0, 8, 10, 10, 0, 0};
    u32* table = GBA_PTR(u32, AssetAddr(ASSET_BOS_PC_SPRITE_CMD_LISTS));
    // Every entry points at the same bad list, so whichever one the boss asks for is refused.
    for (int i = 0; i < BOS_PC_CMD_LIST_COUNT; i++) table[i] = kScratch + 0x400;
    BosPcPlaceBodies(w);
    EXPECT_EQ(w->body.x, w->x);
    EXPECT_EQ(w->body.z, w->z + 3 * 256);
    BosPcDraw(w);
    for (const PcOam& o : w->oam) EXPECT_EQ(o.count, 0);
}

TEST_F(BosPc, TheDrawGathersPiecesByLayerAndCullsRowsOffScreen) {
    w->animSteps = 0;
    BosPcSetAnim(w, BOS_PC_ANIM_IDLE);
    BosPcUpdateAnim(w);
    BosPcDraw(w);
    int pieces = 0;
    for (int i = 0; i < BOS_PC_LAYER_COUNT; i++) {
        pieces += w->oam[i].count;
        // The idle's 14 pieces lie in these five layers; a piece in another one means the
        // gathering went wrong.
        if (i != 8 && i != 12 && i != 16 && i != 22 && i != 23) {
            EXPECT_EQ(w->oam[i].count, 0) << i;
        }
    }
    EXPECT_EQ(pieces, 14);
    // Far below the screen every piece is culled.
    w->y += 0x40000;
    BosPcDraw(w);
    for (const PcOam& o : w->oam) EXPECT_EQ(o.count, 0);
}

TEST_F(BosPc, TheCutSceneSignalPlaysTheEventAnimationOnlyOnThisBoss) {
    Task* self = nullptr;
    // The call takes a task, not a work record, so the boss's task is found by walking the actor
    // pool for the one that owns w.
    for (Task* t = static_cast<Task*>(ListPoolFirst(&BtlPool(BTL_POOL_ACTORS)->head)); t;
         t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->work.get() == w) self = t;
    ASSERT_NE(self, nullptr);
    BosPcStartEventAnim(self);
    EXPECT_EQ(w->animSteps, BosPcAnimAddr(BOS_PC_ANIM_EVENT));
    EXPECT_EQ(w->animTimer, 1);
    // Neither a platform's task nor null may disturb the boss's animation.
    BosPcStartEventAnim(w->flt[0].get());
    BosPcStartEventAnim(nullptr);
    EXPECT_EQ(w->animSteps, BosPcAnimAddr(BOS_PC_ANIM_EVENT));
}

TEST_F(BosPc, WithACutScenePoolTheBossWaitsWithoutPlatforms) {
    TaskPool pool;
    TaskPoolInit(&pool, 4);
    // The pool passed as the creation argument is what puts the new boss into the event state, in
    // contrast to the battle's own boss.
    Task* t = TaskCreate(&pool, &gTaskDescBosPc, &pool);
    ASSERT_NE(t, nullptr);
    PcWork* e = static_cast<PcWork*>(t->work.get());
    EXPECT_EQ(e->state, BOS_PC_STATE_EVENT);
    EXPECT_EQ(e->shared.inEvent, 1);
    for (auto& f : e->flt) EXPECT_EQ(f.get(), nullptr);
    EXPECT_EQ(gBtlWork->actor->x, 0xFE00);
    EXPECT_EQ(gBtlWork->actor->y, 0x15D00);
    for (int i = 0; i < 30; i++) gTaskDescBosPc.update(e, t);
    EXPECT_EQ(e->state, BOS_PC_STATE_EVENT);
    // The pool is a local, so its tasks must be gone before the test returns.
    TaskPoolDestroy(&pool);
}

}  // namespace
