// The dice boss: the roll, the face attacks' numbers, and in a running battle
// 155 the dice breaks and the fence, the gimmick, the face handover, the
// explosion die, the tile animation and the defeat.
#include <gtest/gtest.h>

#include "fade.h"
#include "gba/memory.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_grubwell.h"
#include "bos_fixture.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "random.h"

namespace {

// The low two bits of the first draw pick the face. 0, 1 and 2 give heal, knives and disk at once,
// while 3 needs a second draw whose remainder by 3 picks summon A, B or C. The predicates must
// stand in the order the roll makes its draws.
TEST(BosGrubwellRoll, EachFaceComesFromItsDraws) {
    struct Case {
        std::vector<std::function<bool(u16)>> draws;
        u8 face;
    };
    auto low = [](u16 v) { return [v](u16 r) { return (r & 3) == v; }; };
    auto third = [](u16 v) { return [v](u16 r) { return r % 3 == v; }; };
    const Case cases[] = {
        {{low(0)}, BOS_GRUBWELL_DICE_FACE_HEAL},
        {{low(1)}, BOS_GRUBWELL_DICE_FACE_KNIVES},
        {{low(2)}, BOS_GRUBWELL_DICE_FACE_DISK},
        {{low(3), third(0)}, BOS_GRUBWELL_DICE_FACE_SUMMON_A},
        {{low(3), third(1)}, BOS_GRUBWELL_DICE_FACE_SUMMON_B},
        {{low(3), third(2)}, BOS_GRUBWELL_DICE_FACE_SUMMON_C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.face));
        ScriptDraws(c.draws);
        EXPECT_EQ(RollGrubwellDice(nullptr), c.face);
    }
}

TEST(BosGrubwellFaces, DiskSpeedsAndKnifeFallsFollowTheHitPointThird) {
    struct Case {
        s32 hp;
        s32 vx, vy, gravity, bounce;
    };
    // The cases sit on both sides of the thirds of 300: 200 still gets the first row, 199 the
    // second, 100 still the second and 99 the third. Speeds and gravity are the first row times 1,
    // 2 and 3 (614, 1228, 1842), while the bounce grows by 640 a step.
    for (const Case& c :
         {Case{300, 614, 307, 66, -1280}, Case{200, 614, 307, 66, -1280}, Case{199, 1228, 614, 132, -1920},
          Case{100, 1228, 614, 132, -1920}, Case{99, 1842, 921, 198, -2560}}) {
        SCOPED_TRACE(c.hp);
        s32 vx, vy, g, b;
        BosGrubwellDiskSpeed(c.hp, 300, &vx, &vy);
        BosGrubwellKnifeFall(c.hp, 300, &g, &b);
        EXPECT_EQ(vx, c.vx);
        EXPECT_EQ(vy, c.vy);
        EXPECT_EQ(g, c.gravity);
        EXPECT_EQ(b, c.bounce);
    }
}

TEST(BosGrubwellFaces, KnifeRowsStartOffOneSideAndHealsAreCapped) {
    // Positions are 24.8 fixed point. A row starts outside on one side and its knives stand
    // 0x6800, or 104 pixels, apart: -0x4000 + 0x6800 = 0x2800, and from the other side 0x23000 -
    // 0x6800 = 0x1C800.
    const s32 right[5] = {-0x4000, 0x2800, 0x9000, 0xF800, 0x16000};
    const s32 left[5] = {0x23000, 0x1C800, 0x16000, 0xF800, 0x9000};
    for (u32 i = 0; i < 5; i++) {
        EXPECT_EQ(BosGrubwellKnifeStartX(true, i), right[i]) << i;
        EXPECT_EQ(BosGrubwellKnifeStartX(false, i), left[i]) << i;
    }
    // With a maximum of 200 the heal is worth 12 points, so 100 becomes 112, but 195 stops at 200
    // instead of reaching 207. A boss already at full hit points stays there.
    EXPECT_EQ(BosGrubwellHealedHp(100, 200), 112);
    EXPECT_EQ(BosGrubwellHealedHp(195, 200), 200);
    EXPECT_EQ(BosGrubwellHealedHp(15, 15), 15);
}

struct BosGrubwell : testing::Test {
    HumBattle battle;
    GrubwellWork* w = nullptr;
    void SetUp() override {
        battle.Begin(155);
        w = static_cast<GrubwellWork*>(battle.TaskWork("task_bos_grubwell"));
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { battle.End(); }
    // Runs the boss's update alone, without the rest of the battle. Its dice and fence still move,
    // because that update also runs the tasks in the boss's own pool.
    void Step(int n = 1) {
        for (int i = 0; i < n; i++) gTaskDescBosGrubwell.update(w, nullptr);
    }
    template <typename T>
    T* Work(const GbaPtr<Task>& t) {
        // A reference can outlast its task, so the task must be active before its work is used.
        // Null therefore also means that the task has ended, which is how the tests notice that a
        // die is gone.
        return t.get() && IsTaskActive(t.get()) ? static_cast<T*>(t->work.get()) : nullptr;
    }
    // The boss throws: three dice waiting for their card.
    void Throw() {
        // The flag is shared by the three dice and has to be set before each creation it applies
        // to: 0 makes the first die the main one, 1 makes the next two followers.
        w->diceFollower = 0;
        w->dice = TaskCreate(&w->tasks, &gTaskDescBosGrubwellDice, w);
        w->diceFollower = 1;
        w->dice2 = TaskCreate(&w->tasks, &gTaskDescBosGrubwellDice, w);
        w->dice3 = TaskCreate(&w->tasks, &gTaskDescBosGrubwellDice, w);
        ASSERT_NE(Work<GrubwellDiceWork>(w->dice3), nullptr);
    }
    GrubwellDiceWork* Main() { return Work<GrubwellDiceWork>(w->dice); }
    // The fence is found by its descriptor in the boss's pool. Callers use the result unchecked,
    // so they rely on the fence task living as long as the boss.
    GrubwellSakuWork* Saku() {
        for (auto* t = static_cast<Task*>(ListPoolFirst(&w->tasks.head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            if (t->desc.get() == &gTaskDescBosGrubwellSaku) return static_cast<GrubwellSakuWork*>(t->work.get());
        return nullptr;
    }
    BtlObj* Player() { return gBtlWork->actor.get(); }
    // Steps until the fence has opened (at most n frames).
    void OpenFence(int n = 200) {
        for (int i = 0; i < n && Saku()->openTimer == 0; i++) Step();
        ASSERT_GT(Saku()->openTimer, 0);
    }
};

TEST_F(BosGrubwell, TheBossWalksTheStageBetweenItsEnds) {
    gBtlWork->enemyTileCount = 1;  // no card asked for
    bool walked = false, left = false, right = false;
    for (int i = 0; i < 3000; i++) {
        Step();
        walked |= w->state == BOS_GRUBWELL_STATE_WALK;
        left |= w->actor.x == 0xA000;
        // The right end counts only once a walk has been seen, so a boss that merely starts there
        // doesn't pass. The walk flag is updated first, in the same frame. The ends are 160 and
        // 336 pixels.
        right |= w->actor.x == 0x15000 && walked;
        ASSERT_GE(w->actor.x, 0xA000);
        ASSERT_LE(w->actor.x, 0x15000);
        ASSERT_EQ(w->actor.y, 0x22800);
    }
    EXPECT_TRUE(walked && left && right) << walked << left << right;
}

TEST_F(BosGrubwell, AMainDieBreakCountsOnceAndFollowersOnlyTumble) {
    Throw();
    Main()->obj.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    Step();
    EXPECT_EQ(gBosGrubwellDiceBreakCount, 1);
    // One broken main die is worth 180 frames of open fence. The followers go to their broken
    // state in the same update as the main die, without adding to the count or the time.
    EXPECT_EQ(gBosGrubwellSakuOpenTime, 180);
    EXPECT_EQ(Work<GrubwellDiceWork>(w->dice2)->state, u32(BOS_GRUBWELL_DICE_STATE_BROKEN));
    EXPECT_EQ(Work<GrubwellDiceWork>(w->dice3)->state, u32(BOS_GRUBWELL_DICE_STATE_BROKEN));
    Step(400);
    EXPECT_EQ(gBosGrubwellDiceBreakCount, 1) << "followers add nothing";
    EXPECT_EQ(Main(), nullptr);
    EXPECT_FALSE(gBosGrubwellDiceFaceReady) << "a broken die hands over no face";
}

TEST_F(BosGrubwell, ThreeBreaksOpenTheFenceAndOnlyAPlayerOnTheStageCanHit) {
    for (int i = 0; i < 3; i++) {
        Throw();
        Main()->obj.flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
        Step();
        // The wait lets the broken dice finish before the next throw replaces the references. It
        // is left out after the third break, so that the full 3 * 180 = 540 frames can be read
        // before the fence uses them up.
        if (i < 2) Step(400);
    }
    EXPECT_EQ(gBosGrubwellSakuOpenTime, 540);
    OpenFence();
    EXPECT_EQ(gBtlWork->yMin, 552);
    // 0x24000 is 576 pixels, the bound of the shut fence, and a player standing there leaves the
    // boss unhittable. 0x23EFF is one 1/256 pixel short of 575, which counts as being on the
    // stage.
    Player()->y = 0x24000;
    Step();
    EXPECT_TRUE(w->actor.flags & BTLOBJ_FLAG_UNHITTABLE);
    Player()->y = 0x23EFF;
    Step();
    EXPECT_FALSE(w->actor.flags & BTLOBJ_FLAG_UNHITTABLE);
}

TEST_F(BosGrubwell, TheGimmickOpensTheFenceOnceAndBreaksFlyingDice) {
    Throw();
    Main()->obj.flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
    Step();
    ASSERT_EQ(Main()->state, u32(BOS_GRUBWELL_DICE_STATE_THROWN));
    gBosGrubwellGimmickCardDropped = 1;
    SetGimmickFlag(0);
    Step();
    // The gimmick gives the time of three breaks, 540 frames. The die it breaks in flight raises
    // the count to 4 but adds no 180 of its own, or this would read 720.
    EXPECT_EQ(gBosGrubwellSakuOpenTime, 540);
    EXPECT_EQ(gBosGrubwellDiceBreakCount, 4) << "three from the gimmick, one from the thrown die";
    EXPECT_EQ(gBosGrubwellGimmickCardDropped, 0);
    SetGimmickFlag(0);
    Step();
    EXPECT_EQ(gBosGrubwellSakuOpenTime, 540) << "a second gimmick adds no open time";
}

TEST_F(BosGrubwell, AShutOverThePlayerDropsOneDieAndTheBoundsWaitForIt) {
    gBosGrubwellDiceBreakCount = 3;
    // Two frames of open time make the fence shut almost at once. The player is then put at 560
    // pixels, inside the strip between the open bound 552 and the shut bound 576.
    gBosGrubwellSakuOpenTime = 2;
    OpenFence();
    Player()->y = 0x23000;
    int created = 0, frames = 0;
    bool was = false;
    // Runs until a die has appeared and gone again. Comparing with the previous frame counts
    // appearances, so a die that lives for many frames counts as one and a second die would show
    // up as two.
    for (; frames < 200 && (created == 0 || was); frames++) {
        Step();
        const bool now = Work<GrubwellExplosiondiceWork>(Saku()->task) != nullptr;
        created += now && !was;
        was = now;
        if (now) {
            EXPECT_EQ(gBosGrubwellDiceBreakCount, 0);
            EXPECT_EQ(gBtlWork->yMin, 552) << "the shut bounds wait for the die";
        }
    }
    EXPECT_EQ(created, 1);
    Step(60);
    EXPECT_EQ(Work<GrubwellExplosiondiceWork>(Saku()->task), nullptr);
    EXPECT_EQ(gBtlWork->yMin, 576);
    EXPECT_TRUE(w->actor.flags & BTLOBJ_FLAG_UNHITTABLE);
}

TEST_F(BosGrubwell, TheMainDieHandsOverItsFaceUnlessTheCountIsThreeOrNoCardCame) {
    struct Case {
        u16 breaks;
        bool played;
        bool handed;
    };
    for (const Case& c : {Case{0, true, true}, Case{3, true, false}, Case{0, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.breaks << " " << c.played);
        // The open time is set far above the loop's cap of 600 frames, so it doesn't run out while
        // a die is still in play.
        gBosGrubwellSakuOpenTime = 60000;
        Throw();
        if (c.played) Main()->obj.flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
        int frames = 0;
        for (; Main() && frames < 600; frames++) {
            // The count is written again before every update, so it has the case's value in
            // whichever frame the die decides about its face.
            gBosGrubwellDiceBreakCount = c.breaks;
            Step();
        }
        ASSERT_EQ(Main(), nullptr);
        if (!c.played) {
            EXPECT_EQ(frames, 31);
        }
        EXPECT_EQ(gBosGrubwellDiceFaceReady, c.handed);
        gBosGrubwellDiceFaceReady = 0;
        // The followers can outlive the main die and must be gone before the next case throws
        // again.
        for (GbaPtr<Task>* t : {&w->dice2, &w->dice3})
            if (t->get() && IsTaskActive(t->get())) TaskKill(&w->tasks, t->get());
    }
}

TEST_F(BosGrubwell, EachFaceStartsItsTaskOrItsSummons) {
    struct Case {
        u8 face;
        s32 state;
        const TaskDesc* task;
    };
    for (const Case& c :
         {Case{BOS_GRUBWELL_DICE_FACE_DISK, BOS_GRUBWELL_STATE_WAIT_TASK, &gTaskDescBosGrubwellDisk},
          Case{BOS_GRUBWELL_DICE_FACE_KNIVES, BOS_GRUBWELL_STATE_WAIT_TASK, &gTaskDescBosGrubwellKnifereader},
          Case{BOS_GRUBWELL_DICE_FACE_HEAL, BOS_GRUBWELL_STATE_WAIT_TASK, &gTaskDescBosGrubwellKaihuku},
          Case{BOS_GRUBWELL_DICE_FACE_SUMMON_A, BOS_GRUBWELL_STATE_SUMMON, nullptr},
          Case{BOS_GRUBWELL_DICE_FACE_SUMMON_C, BOS_GRUBWELL_STATE_SUMMON, nullptr}}) {
        SCOPED_TRACE(int(c.face));
        // Cleared so that a task left from the case before can't pass for the one this face should
        // start.
        w->task = nullptr;
        const size_t actors = battle.battle.TaskNames(BTL_POOL_ACTORS).size();
        gBosGrubwellDiceFace = c.face;
        BosGrubwellApplyDiceFace(w);
        EXPECT_EQ(w->state, c.state);
        if (c.task) {
            ASSERT_NE(w->task.get(), nullptr);
            EXPECT_EQ(w->task->desc.get(), c.task);
            TaskKill(&w->tasks, w->task.get());
        } else {
            EXPECT_EQ(battle.battle.TaskNames(BTL_POOL_ACTORS).size(), actors + 2) << "two summoned";
        }
    }
    // The face is still the summon of the last case, so an unchanged idle state shows that the
    // count of 3 holds it back.
    gBosGrubwellDiceBreakCount = 3;
    w->state = BOS_GRUBWELL_STATE_IDLE;
    BosGrubwellApplyDiceFace(w);
    EXPECT_EQ(w->state, BOS_GRUBWELL_STATE_IDLE) << "no face while the fence is open";
}

TEST_F(BosGrubwell, OnlyOneGimmickCardDropsUntilItIsUsed) {
    auto destroyMain = [&] {
        Throw();
        Main()->obj.hp = 1;
        Main()->obj.damage = 5;
        Main()->obj.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        // These flags would keep the prepared hit from landing. The cast stands inside the
        // complement so that the mask is 64 bits wide; a 32-bit unsigned mask would be
        // zero-extended and also clear the upper flags of a 64-bit field.
        Main()->obj.flags &= ~u64(BTLOBJ_FLAG_UNHITTABLE | BTLOBJ_FLAG_INTANGIBLE);
        const u8 before = gBosGrubwellGimmickCardDropped;
        Step();
        EXPECT_EQ(Main(), nullptr);
        gBosGrubwellDiceFaceReady = 0;
        for (GbaPtr<Task>* t : {&w->dice2, &w->dice3})
            if (t->get() && IsTaskActive(t->get())) TaskKill(&w->tasks, t->get());
        // A drop shows as a change of the flag. Once it is 1, later kills leave it alone and count
        // as none, until the gimmick sets it back to 0.
        return gBosGrubwellGimmickCardDropped != before;
    };
    int drops = 0;
    for (int i = 0; i < 30; i++) drops += destroyMain();
    EXPECT_EQ(drops, 1);
    BosGrubwellApplyGimmick();
    EXPECT_EQ(gBosGrubwellGimmickCardDropped, 0);
    drops = 0;
    for (int i = 0; i < 30; i++) drops += destroyMain();
    EXPECT_EQ(drops, 1) << "the gimmick's use lets another drop";
}

TEST_F(BosGrubwell, OnlyThePiecesFromTheBreakCountOnAnimate) {
    GrubwellMapanimeWork* m = nullptr;
    for (auto* t = static_cast<Task*>(ListPoolFirst(&w->tasks.head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescBosGrubwellMapanime) m = static_cast<GrubwellMapanimeWork*>(t->work.get());
    ASSERT_NE(m, nullptr);
    for (u16 count : {0, 1, 2, 3}) {
        SCOPED_TRACE(count);
        for (auto& a : m->anims) a.frameIndex = 0, a.timer = 0, a.uploadPending = 0;
        gBosGrubwellDiceBreakCount = count;
        // Seven updates are enough for a running piece to leave frame 0. With a count of 1, piece
        // 0 must still show frame 0 while pieces 1 and 2 have moved on.
        for (int i = 0; i < 7; i++) gTaskDescBosGrubwellMapanime.update(m, nullptr);
        for (u16 i = 0; i < 3; i++) EXPECT_EQ(m->anims[i].frameIndex != 0, i >= count) << i;
    }
}

// The stage view keeps y in the stage's own window, not the arena's bounds.
TEST_F(BosGrubwell, TheStageViewKeepsItsOwnVerticalWindow) {
    BtlWork* b = gBtlWork;
    Task* map = nullptr;
    const TaskPool* p = &b->taskPools[BTL_POOL_HUD];
    for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescBosGrubwellMap) map = t;
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        s32 y, viewY;  // 24.8
        u32 scrollY;
    };
    // The window runs from 476 to 552 pixels: 256 is raised to 476, 512 passes unchanged and 768
    // is lowered to 552. The scroll is the clamped view less 264, as in 476 - 264 = 212.
    const Case cases[] = {{"above the window", 0x10000, 0x1DC00, 212},
                          {"inside it", 0x20000, 0x20000, 248},
                          {"below it", 0x30000, 0x22800, 288}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->x = b->x2 = 0xF800;
        b->y = b->y2 = c.y;
        BtlMapResetShake();
        map->desc->update(map->work.get(), map);
        EXPECT_EQ(b->viewX, 0xF800);
        EXPECT_EQ(b->viewY, c.viewY);
        EXPECT_EQ(GetBgMapX(0), 256u);
        EXPECT_EQ(GetBgMapY(0), c.scrollY);
    }
}

TEST_F(BosGrubwell, TheDefeatIgnoresAFaceAndEndsTheTask) {
    w->actor.hp = 1;
    w->actor.damage = 5;
    w->actor.flags &= ~u64(BTLOBJ_FLAG_UNHITTABLE);
    w->actor.flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    Step();
    ASSERT_EQ(w->state, BOS_GRUBWELL_STATE_DEFEATED);
    // A face waiting to be used must not pull the boss out of its defeat.
    gBosGrubwellDiceFaceReady = 1;
    int dimmed = -1;  // frames into the death effect when the body shows darkened
    for (int i = 0; i < 3000 && battle.HasTask("task_bos_grubwell"); i++) {
        battle.battle.Step();
        // The task may have ended during this very step, and its work must not be read after that.
        if (battle.HasTask("task_bos_grubwell")) {
            ASSERT_EQ(w->state, BOS_GRUBWELL_STATE_DEFEATED);
            const ObjPalette* p = w->palette.get();
            // Samples once, at frame 30 of the death effect; -1 marks that no sample was taken,
            // which also fails the last check. The 16 background palettes come first in the fade
            // slots, hence 16 + index. Colour 0 is skipped because sprites show it as transparent.
            if (dimmed < 0 && p && w->defeatStep == BOS_GRUBWELL_DEFEAT_STEP_DEATH_FX && w->timer == 30) {
                EXPECT_FALSE(gFadeWork->slots[16 + p->index].excluded) << "the body fades with the screen";
                const u16* shown = GBA_PTR(const u16, OBJ_PLTT) + 16 * p->index;
                dimmed = 0;
                for (int c = 1; c < 16; c++) dimmed += shown[c] != p->src.get()[c];
            }
        }
    }
    EXPECT_FALSE(battle.HasTask("task_bos_grubwell"));
    EXPECT_GT(dimmed, 0) << "the body's colours darkened during the death effect";
}

}  // namespace
