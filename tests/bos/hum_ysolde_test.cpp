// The lightning boss in a running battle: her move table by hp, the swing
// steps, the combo's one repeat, the five-swing chain with its strike on the
// fifth hit only, the teleport chain's length, the knives (their timers,
// riding the player, their end with the card action) and the glide's steps.
#include <gtest/gtest.h>

#include <vector>

#include "bos/bos.h"
#include "bos/hum_ysolde.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl/btl_effect.h"
#include "btl_effect_trace.h"
#include "card/card_play.h"
#include "card/card_sleight.h"
#include "hum_boss_fixture.h"

namespace {

constexpr s32 kPx = 256;

struct HumYsolde : HumBossTest<YsoldeWork> {
    void SetUp() override { Begin(174, "task_hum_ysolde"); }
    HumYsolde() {
        placing = {FACING_LEFT, true, BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_PLAYER_AIRBORNE,
                   BTL_FLAG_OPPONENT_CARD_ACTION};
    }
    // Clears the hover height left by an earlier placement in the same battle, so each placed
    // state starts from 0.
    void BeforeState() override { w->hoverZ = 0; }
    // Hides the base Place to add the step count. It is written after the base call so that
    // nothing done there can overwrite it.
    void Place(u32 state, s32 x, s32 px, s16 steps = 0) {
        HumBossTest::Place(state, x, px);
        h->steps = steps;
    }
    // Advances her and the background effect together, so a strike started through BgFx runs on.
    // The knives are not updated here; their tests call TaskPoolUpdate.
    void Step() {
        gTaskDescHumYsolde.update(w, nullptr);
        BgFxUpdate();
    }
    // Counts the live slots by walking the pool as an array of YSOLDE_KNIFE_POOL tasks.
    int Knives() const {
        int n = 0;
        for (int i = 0; i < YSOLDE_KNIFE_POOL; i++) n += IsTaskActive(&static_cast<Task*>(w->knives.tasks)[i]);
        return n;
    }
};

TEST_F(HumYsolde, EachCardMoveEntersItsStateAndLowHpTurnsTheLightningIntoTheChain) {
    struct Case {
        u32 move;
        s32 hp, state;
    };
    // Of 99 hp, 49 (half, rounded down) still gives the windup and 48 gives the chain, for C and D
    // alike. The last case is one above a known move and must give -1, so the match is exact.
    for (const Case& c :
         {Case{MOVE_BOSS_A, 99, HUM_YSOLDE_STATE_COMBO}, Case{MOVE_BOSS_B, 99, HUM_YSOLDE_STATE_KNIFE_THROW},
          Case{MOVE_BOSS_C, 50, HUM_YSOLDE_STATE_THUNDER_WINDUP},
          Case{MOVE_BOSS_D, 49, HUM_YSOLDE_STATE_THUNDER_WINDUP}, Case{MOVE_BOSS_D, 48, HUM_YSOLDE_STATE_THUNDER_COMBO},
          Case{MOVE_BOSS_C, 10, HUM_YSOLDE_STATE_THUNDER_COMBO}, Case{4103939893u, 99, HUM_YSOLDE_STATE_BEAM_WINDUP},
          Case{4082958143u, 99, HUM_YSOLDE_STATE_WARP_SLASH}, Case{4082958144u, 99, -1}}) {
        SCOPED_TRACE(testing::Message() << c.move << " at " << c.hp);
        EXPECT_EQ(YsoldeStateForMove(c.move, c.hp, 99), c.state);
    }
}

TEST_F(HumYsolde, TheSwingStepsByGraphicsFrame) {
    // Pixels for graphics frames 0 to 11. Frame 2 steps 13 px one way and the later ones take back
    // 1 + 4 + 3 + 2 + 3 = 13, so the table sums to 0.
    const s32 px[] = {0, 0, 13, -1, -4, -3, 0, 0, 0, -2, -3, 0};
    for (u16 g = 0; g < 12; g++) EXPECT_EQ(YsoldeSwingStep(g), px[g] * kPx) << g;
}

TEST_F(HumYsolde, TheComboRepeatsOnceAfterAHitAndTheChainStrikesOnlyOnItsFifthHit) {
    struct Case {
        u32 state;
        bool hits;
        int swings;
    };
    for (const Case& c :
         {Case{HUM_YSOLDE_STATE_COMBO, false, 1}, Case{HUM_YSOLDE_STATE_COMBO, true, 2},
          Case{HUM_YSOLDE_STATE_THUNDER_COMBO, false, 1}, Case{HUM_YSOLDE_STATE_THUNDER_COMBO, true, 5}}) {
        SCOPED_TRACE(testing::Message() << c.state << " hits " << c.hits);
        Place(c.state, 300, 280);
        EffectBoxRecorder boxes;
        // Only attacks 305 and 306 are reported as hits; any other box misses, so the strike's own
        // attack, 311, cannot feed the count.
        boxes.answer = [&c](const EffectBoxCall& call) {
            return s32(c.hits && (call.attack == 305 || call.attack == 306));
        };
        int strikes = 0, swings = 0, strikeSwing = -1;
        // Matches no state, so the first pass of the loop counts as an entry and the first swing
        // is not lost.
        u32 last = 0xFFFF;
        for (int i = 0; i < 3000 && h->state != HUM_STATE_IDLE; i++) {
            // A swing begins when the state is entered or its timer is back at 0. This is read
            // before the step, while the 0 can still be seen.
            if (h->state == c.state && (last != c.state || h->stateTimer == 0)) swings++;
            last = h->state;
            // Compared with the state after the step, so a strike that stays active for many
            // frames is counted once, when it appears.
            const bool before = BgFxIsActive() && BgFxGet()->attack == 311;
            Step();
            if (!before && BgFxIsActive() && BgFxGet()->attack == 311) strikes++, strikeSwing = swings;
        }
        EXPECT_EQ(swings, c.swings);
        const bool chainHit = c.state == HUM_YSOLDE_STATE_THUNDER_COMBO && c.hits;
        EXPECT_EQ(strikes > 0, chainHit);
        if (chainHit) {
            EXPECT_EQ(strikeSwing, 5);
        }
    }
}

TEST_F(HumYsolde, TheTeleportChainPerformsItsStepsOfActions) {
    for (s16 n : {4, 7}) {
        SCOPED_TRACE(n);
        Place(HUM_YSOLDE_STATE_WARP_SLASH, 300, 200, n);
        int actions = 0;
        for (int i = 0; i < 5000 && h->state != HUM_STATE_IDLE; i++) {
            // Slashes and throws both count as actions, each at timer 0. The states between them
            // do not, so the total must equal the steps given to Place.
            if (h->stateTimer == 0 &&
                (h->state == HUM_YSOLDE_STATE_WARP_SLASH || h->state == HUM_YSOLDE_STATE_WARP_THROW))
                actions++;
            Step();
        }
        EXPECT_EQ(actions, n);
        EXPECT_EQ(h->state, u32(HUM_STATE_IDLE));
    }
}

TEST_F(HumYsolde, SixKnivesAtTheirTimersAndAllGoWithTheCardAction) {
    Place(HUM_YSOLDE_STATE_KNIFE_THROW, 400, 100);
    std::vector<int> made;
    for (int i = 0; i < 60; i++) {
        int before = Knives();
        Step();
        // The step has already advanced the timer, so one less is the value that made the knife.
        // They come in two groups of three, 4 apart, with a gap of 8 between the groups.
        if (Knives() > before) made.push_back(h->stateTimer - 1);
    }
    EXPECT_EQ(made, (std::vector<int>{28, 32, 36, 44, 48, 52}));
    gBtlWork->flags &= ~BTL_FLAG_OPPONENT_CARD_ACTION;
    TaskPoolUpdate(&w->knives);
    EXPECT_EQ(Knives(), 0);
}

TEST_F(HumYsolde, AStuckKnifeRidesThePlayerFor31Frames) {
    Place(HUM_STATE_IDLE, 300, 200);
    EffectBoxRecorder boxes;
    // Reports a hit for attack 307, so the knife sticks in the player on its first update instead
    // of flying on.
    boxes.answer = [](const EffectBoxCall& call) { return s32(call.attack == 307); };
    ASSERT_TRUE(CreateHumYsoldeKnfTask(w, 38, 11));
    Task* t = w->knives.tasks;
    YsoldeKnfWork* k = nullptr;
    for (int i = 0; i < YSOLDE_KNIFE_POOL && !k; i++)
        if (IsTaskActive(&t[i])) k = static_cast<YsoldeKnfWork*>(static_cast<void*>(t[i].work));
    ASSERT_NE(k, nullptr);
    TaskPoolUpdate(&w->knives);
    ASSERT_EQ(k->state, HUM_YSOLDE_KNF_STATE_STUCK);
    int frames = 0;
    BtlObj* p = gBtlWork->actor;
    while (Knives() > 0 && frames < 100) {
        const s32 kx = k->x;
        // The player moves 2 px before each update and the knife must show the same 2 px after it,
        // without lagging a frame.
        p->x += 2 * kPx;
        TaskPoolUpdate(&w->knives);
        frames++;
        // The update that ends the knife is still counted in the 31, but its position is no longer
        // checked because the slot has been given up.
        if (Knives() > 0) {
            EXPECT_EQ(k->x, kx + 2 * kPx);
        }
    }
    EXPECT_EQ(frames, 31);
}

TEST_F(HumYsolde, TheGlideTakes12StepsWithTheDashEffectElse25) {
    for (bool dash : {false, true}) {
        SCOPED_TRACE(dash);
        Place(HUM_STATE_MOVE, 300, 100);
        // Set after Place and before the first step, so the whole glide runs under the same
        // effect.
        gDorranBtlWork->ucEffect = dash ? UC_EFFECT_DASH : 0;
        int frames = 0;
        while (h->state == HUM_STATE_MOVE && frames < 100) Step(), frames++;
        EXPECT_EQ(frames, dash ? 12 : 25);
        // The stored hover height must match the actor's real height when the glide ends, or the
        // next state would start from another height.
        EXPECT_EQ(w->hoverZ, h->actor.z);
    }
    // The effect lives in a global work and not in hers, so it is put back for whatever runs next.
    gDorranBtlWork->ucEffect = 0;
}

}  // namespace
