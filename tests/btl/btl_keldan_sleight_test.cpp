// Sleights whose course depends on keys, luck, position or the thrown blade's
// flight: the dash chain, the centre blast's failure, the hover shot's trigger,
// the warp sleight's chance, and the blade's bounce, ricochet and homing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "btl/btl_raid.h"
#include "btl_effect_trace.h"
#include "btl_keldan_fixture.h"
#include "frame_wait.h"
#include "random.h"

namespace {

// Positions are fixed point with 256 units to a pixel, so 4 * PX moves the actor four pixels and
// an x of 0x10000 is pixel 256.
constexpr s32 PX = 256;

TEST(KeldanSleight, TheDashChainGivesAtMostSevenDashesTheLastOneStronger) {
    KeldanBattle b;
    b.Fight();
    EffectBoxRecorder boxes;
    b.Play(s32(0xC0100401u));
    std::vector<u8> facings;
    std::vector<s32> attacks;
    // Starts at a count the first dash does not have, so the first pass records a facing too and
    // the length of facings equals the number of dashes.
    u8 dash = 0xFF;
    for (int i = 0; i < 800 && b.k->state == BTL_KELDAN_STATE_DASH_CHAIN; i++) {
        if (b.k->comboCount != dash) {
            dash = b.k->comboCount;
            facings.push_back(BtlKeldanFacingLeft(b.k));
        }
        // The size before and after a single frame tells whether that frame made a hit box;
        // waiting frames add nothing to attacks.
        const size_t before = boxes.calls.size();
        // A on the frame after 38, every dash.
        b.Frame(b.k->stateTimer == 40 ? BTL_ACTOR_KEY_A : 0);
        if (boxes.calls.size() > before) attacks.push_back(boxes.calls.back().attack);
    }
    EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_IDLE);
    ASSERT_EQ(facings.size(), 7u);
    for (size_t i = 1; i < facings.size(); i++) EXPECT_NE(facings[i], facings[i - 1]) << "dash " << i;
    // Stops the test here when no dash hit, because front() and back() on an empty vector are
    // undefined.
    ASSERT_FALSE(attacks.empty());
    EXPECT_EQ(attacks.front(), 84);
    EXPECT_EQ(attacks.back(), 85) << "the seventh dash";
    b.End();
}

TEST(KeldanSleight, TheCentreBlastFailsWhenTheLeapLandsOffCentre) {
    for (bool pushed : {false, true}) {
        KeldanBattle b;
        b.Fight();
        b.Play(104);
        ASSERT_GE(b.Until(BTL_KELDAN_STATE_CENTRE_BLAST_LEAP, 200), 0);
        b.Frame();
        // Stops on the frame the leap has run out of steps and the actor is down but the state has
        // not changed yet. The push below has to fall in this gap: the next frame decides between
        // blast and failure from the position.
        RunFramesWhile(
            [&] {
                return b.k->state == BTL_KELDAN_STATE_CENTRE_BLAST_LEAP && (b.k->steps != 0 || BtlKeldanInAir(b.k));
            },
            [&] { b.Frame(); }, 300, "in the centre blast's leap");
        if (pushed) b.k->actor.x += 4 * PX;
        b.Frame();
        if (pushed) {
            EXPECT_EQ(b.k->state, BTL_KELDAN_STATE_IDLE);
            const auto names = b.battle.TaskNames(BTL_POOL_ACTORS);
            EXPECT_NE(std::find(names.begin(), names.end(), "task_btl_pop"), names.end()) << "the miss pop";
        } else {
            EXPECT_GE(b.Until(BTL_KELDAN_STATE_CENTRE_BLAST_CHARGE, 60), 0);
            EXPECT_EQ(b.k->actor.x, 0x10000);
        }
        b.End();
    }
}

TEST(KeldanSleight, TheHoverShotFiresOnAFromFrameTenOrByItselfOnFrame121) {
    struct Case {
        int press;   // charge frame of the A press, -1 none
        int fireAt;  // charge frame it fires on
    };
    // A press on charge frame 5 comes too early and is dropped, not stored, so that case fires on
    // 121 just like the one without a press; a press on 30 fires in the same frame.
    for (const Case c : {Case{5, 121}, Case{-1, 121}, Case{30, 30}}) {
        KeldanBattle b;
        b.Fight();
        b.Play(103);
        ASSERT_GE(b.Until(BTL_KELDAN_STATE_HOVER_SHOT_CHARGE, 300), 0);
        int fired = -1;
        for (int i = 0; i < 200 && fired < 0; i++) {
            // Read before the frame runs, since the change to the fire state comes inside
            // b.Frame(). The press and fired are thus measured on the same count. A press of -1
            // never equals t, which is unsigned.
            const u16 t = b.k->stateTimer;
            b.Frame(t == c.press ? BTL_ACTOR_KEY_A : 0);
            if (b.k->state == BTL_KELDAN_STATE_HOVER_SHOT_FIRE) fired = t;
        }
        EXPECT_EQ(fired, c.fireAt) << "press " << c.press;
        b.End();
    }
}

// The warp sleight moves the nearest enemy away half the time, never in a boss battle.
TEST(KeldanSleight, BlinkfluxWorksHalfTheTimeAndNeverInABossBattle) {
    for (bool boss : {false, true}) {
        int warped = 0;
        for (u32 seed = 1; seed <= 16; seed++) {
            KeldanBattle b;
            b.Fight();
            SeedBattleRandom(seed);
            for (u32 i = 0; i < seed * 7; i++) GetRandom();  // the generator's low bit needs a run-in
            if (boss) gBtlWork->flags |= BTL_FLAG_BOSS_BATTLE;
            // The farther body is added first, so a sleight that took the first body added instead
            // of the nearest would warp this one and leave hit false.
            b.battle.AddBody(b.k->actor.x + 120 * PX, b.k->actor.y);
            BtlObj* near = b.battle.AddBody(b.k->actor.x + 40 * PX, b.k->actor.y);
            b.Play(109);
            bool hit = false;
            for (int i = 0; i < 60 && b.k->state == BTL_KELDAN_STATE_BLINKFLUX; i++) {
                b.Frame();
                // Collected with |= so that a warp seen on one frame still counts if a later frame
                // changes lastReaction. The cast relies on the BtlObj from AddBody being the start
                // of a TestBodyWork.
                hit |= reinterpret_cast<TestBodyWork*>(near)->lastReaction == BTL_REACTION_WARPED;
            }
            warped += hit;
            b.End();
        }
        if (boss)
            EXPECT_EQ(warped, 0);
        else
            EXPECT_TRUE(warped > 2 && warped < 14) << warped << " of 16";
    }
}

// Null until the actor's task is active, which lets callers poll for the throw. The cast checks
// nothing, so call it only in a sleight where k->task is the blade.
BtlRaidWork* Blade(BtlKeldanWork* k) {
    Task* t = k->task;
    return IsTaskActive(t) ? static_cast<BtlRaidWork*>(t->work.get()) : nullptr;
}

TEST(KeldanSleight, ABladeBouncesOffTheSideEdgeWithItsFlightTimeMirrored) {
    KeldanBattle b;
    b.Fight(BATTLE_ENEMY_TEST);  // no enemy for the blade to home in on
    // Sixty pixels short of the right edge, so the blade meets the edge while still in its throw.
    // xMax is in whole pixels and needs scaling.
    b.k->actor.x = gBtlWork->xMax * PX - 60 * PX;
    b.Play(100);
    ASSERT_GE(b.Until(BTL_KELDAN_STATE_RAID, 10), 0);
    BtlRaidWork* w = nullptr;
    for (int i = 0; i < 60 && !w; i++) b.Frame(), w = Blade(b.k);
    ASSERT_NE(w, nullptr);
    RunFramesWhile([&] { return w->state == BTL_RAID_STATE_THROW; }, [&] { b.Frame(); }, 300, "in the blade's throw");
    ASSERT_EQ(w->state, BTL_RAID_STATE_BOUNCE);
    // Taken as the bounce begins, because the throw resumes at 100 minus this value: a blade that
    // bounces at 30 goes on from 70, with as much flight left as it had used.
    const s16 timer = w->timer;
    RunFramesWhile([&] { return w->state == BTL_RAID_STATE_BOUNCE; }, [&] { b.Frame(); }, 300, "in the blade's bounce");
    EXPECT_EQ(w->state, BTL_RAID_STATE_THROW);
    EXPECT_EQ(w->timer, 100 - timer);
    EXPECT_GE(b.Until(BTL_KELDAN_STATE_IDLE, 300), 0) << "caught, then the raid ends";
    b.End();
}

TEST(KeldanSleight, AReflectBladeRicochetsUntilItsFirstWallAfterFrame180) {
    KeldanBattle b;
    b.Fight();
    b.Play(115);
    BtlRaidWork* w = nullptr;
    for (int i = 0; i < 80 && !w; i++) b.Frame(), w = Blade(b.k);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->state, BTL_RAID_STATE_RICOCHET);
    // The cap of 400 on the timer ends the wait before the 500-frame limit, so a blade that never
    // returns fails on the state check below.
    RunFramesWhile([&] { return w->state == BTL_RAID_STATE_RICOCHET && w->timer < 400; }, [&] { b.Frame(); }, 500,
                   "in the blade's ricochet");
    EXPECT_EQ(w->state, BTL_RAID_STATE_RETURN);
    EXPECT_GT(w->timer, 180);
    EXPECT_GE(b.Until(BTL_KELDAN_STATE_IDLE, 100), 0);
    b.End();
}

TEST(KeldanSleight, AJudgmentBladeFliesStraightForTwentyFramesAfterADamagingHit) {
    KeldanBattle b;
    b.Fight();
    BtlObj* t = b.battle.AddBody(b.k->actor.x + 80 * PX, b.k->actor.y);
    // The lock-on target is set by hand, so the blade homes in on this body.
    gBtlWork->actor2 = t;
    b.Play(114);
    BtlRaidWork* w = nullptr;
    for (int i = 0; i < 80 && !w; i++) b.Frame(), w = Blade(b.k);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->state, BTL_RAID_STATE_HOMING);
    bool straight = false;
    for (int i = 0; i < 150 && w->state == BTL_RAID_STATE_HOMING && !straight; i++) {
        b.Frame();
        // The step count reads 20 right after the frame of the hit, so looking after every single
        // frame catches the start of the straight flight.
        straight = w->steps == 20;
    }
    ASSERT_TRUE(straight) << "the blade hit its target";
    const u16 angle = w->angle;
    // Nineteen frames, one fewer than the count, keep each comparison inside the straight stretch,
    // before homing may turn the blade again.
    for (int i = 0; i < 19; i++) {
        b.Frame();
        EXPECT_EQ(w->angle, angle) << "frame " << i;
    }
    b.End();
}

}  // namespace
