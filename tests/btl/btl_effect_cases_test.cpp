// Effect cases: single effects against bodies, the camera and the screen in
// the developer battle (the traces of each effect are in btl_effect_trace_test.cpp).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_effect_defs.h"
#include "btl_effect_trace.h"
#include "btl_effect_trace_fixture.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "engine_regs.h"
#include "fade.h"

namespace {

using namespace btl_effect_trace;

// Whirlwind: bodies near it spiral up, others keep their speed; bosses and
// rooted plants are never lifted.
TEST_F(BtlEffTrace, WhirlwindLiftsNearbyOrdinaryBodies) {
    BtlObj* near = battle.AddBody(X1 + 40 * PX, 380 * PX, 0);
    BtlObj* far = battle.AddBody(X1 + 80 * PX, 380 * PX, 0);
    BtlObj* boss = battle.AddBody(X1 + 20 * PX, 380 * PX, 0);
    BtlObj* plant = battle.AddBody(X1 + 30 * PX, 380 * PX, 0);
    battle.Step();
    boss->flags |= BTLOBJ_FLAG_BOSS;
    plant->kind = 31;
    BgFxStartTornado(X1, 380 * PX, 0, 113, 0);
    BgFxGet()->x = X1;
    const s32 nearZ = near->z, bossZ = boss->z, plantZ = plant->z;
    BgFxTornadoLiftOpponents(0, 1);
    far->knockbackSpeed = -300;
    BgFxTornadoLiftOpponents(8, 0);
    EXPECT_EQ(near->knockbackSpeed, -220);
    EXPECT_LT(near->z, nearZ);
    EXPECT_EQ(far->knockbackSpeed, -300);
    EXPECT_EQ(boss->z, bossZ);
    EXPECT_EQ(plant->z, plantZ);
}

// The sickle stands still while the battle is in hit-stop.
TEST_F(BtlEffTrace, SickleFreezesInHitStop) {
    EffectBoxRecorder boxes;
    boxes.answer = [](const EffectBoxCall&) { return 0; };
    BgFxStartKama(X1, Y0, 0, -40 * PX, 266);
    battle.Step(3);
    const s32 x = BgFxGet()->x, z = BgFxGet()->z;
    const size_t calls = boxes.calls.size();
    gBtlWork->hitStop = 6;
    battle.Step(5);
    EXPECT_EQ(BgFxGet()->x, x);
    EXPECT_EQ(BgFxGet()->z, z);
    EXPECT_EQ(boxes.calls.size(), calls);
    battle.Step(2);
    EXPECT_NE(BgFxGet()->x, x);
    // At the quarter turn it passes through x + dx on the ground line.
    gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    battle.Step();
    BgFxStartKama(X1, Y0, 0, -40 * PX, 266);
    battle.Step(64 / 3 + 1);
    EXPECT_EQ(BgFxGet()->angle, u8(-3 * (64 / 3 + 1)));
    EXPECT_NEAR(BgFxGet()->x, X1 - 40 * PX, 3 * PX);
}

// The dark wave runs out of the arena and stops 64 pixels past its edge.
TEST_F(BtlEffTrace, WaveStopsPastTheArena) {
    EffectBoxRecorder boxes;
    boxes.answer = [](const EffectBoxCall&) { return 0; };
    BgFxStartVeyradWave(X1, 380 * PX, 0, 1, 322);
    battle.Step(200);
    EXPECT_FALSE(BgFxIsActive());
    ASSERT_FALSE(boxes.calls.empty());
    const s32 edge = (s32(gBtlWork->xMin) << 8) - 64 * PX;
    EXPECT_GE(boxes.calls.back().x, edge);
    EXPECT_LT(boxes.calls.back().x - 1792, edge);
}

// The storm's dim stays through the strike that follows and ends with it.
TEST_F(BtlEffTrace, StormDimLastsUntilTheStrikeEnds) {
    gBtlWork->fadeAmount = 10;
    BgFxStartNethraThunder(X1, Y0, -96 * PX);
    EXPECT_EQ(gFadeWork->target / 256, 10u);
    battle.Step(30);
    EXPECT_FALSE(BgFxIsActive());
    EXPECT_EQ(gFadeWork->target / 256, 10u);
    BgFxStartThunderStrike(X1, Y0, 0, 244);
    battle.Step(30);
    EXPECT_FALSE(BgFxIsActive());
    EXPECT_EQ(gFadeWork->target / 256, 0u);
}

// The energy ball holds until its boss signals the end, then fades out.
TEST_F(BtlEffTrace, EnergyBallHoldsUntilSignalled) {
    BgFxStartGcsEnergy(X1, Y0, Z0, 300, 10, 4);
    battle.Step(60);
    EXPECT_TRUE(BgFxIsActive());
    EXPECT_EQ(BgFxGet()->state, BGFX_GCS_ENERGY_STATE_HOLD);
    EXPECT_EQ(gBldAlpha & 0x1F, 16);
    EXPECT_EQ(BgFxGet()->angle, u8(4 * 60));
    BgFxSignalEnd(3);
    battle.Step(17);
    EXPECT_EQ(BgFxGet()->state, BGFX_GCS_ENERGY_STATE_END);
    battle.Step(2);
    EXPECT_FALSE(BgFxIsActive());
}

// Sync outside versus battles: every ordinary body takes the hit points, capped
// by its own maximum; a boss keeps its own.
TEST_F(BtlEffTrace, SyncCopiesHitPointsToOrdinaryBodies) {
    BtlObj* a = battle.AddBody(X1, 380 * PX, 0);
    BtlObj* b = battle.AddBody(X1 + 20 * PX, 380 * PX, 0);
    BtlObj* boss = battle.AddBody(X1 + 40 * PX, 380 * PX, 0);
    battle.Step();
    a->maxHp = 50, a->hp = 50;
    b->maxHp = 10, b->hp = 3;
    boss->maxHp = 90, boss->hp = 90;
    boss->flags |= BTLOBJ_FLAG_BOSS;
    BgFxApplySyncHp(20);
    EXPECT_EQ(a->hp, 20);
    EXPECT_EQ(b->hp, 10);
    EXPECT_EQ(boss->hp, 90);
}

// The thunder beam drags a hurt player a quarter of the way to its tip.
TEST_F(BtlEffTrace, ThunderBeamDragsAHurtPlayer) {
    BtlObj* player = gBtlWork->actor;
    ASSERT_NE(player, nullptr);
    EffectBoxRecorder boxes;
    boxes.answer = [](const EffectBoxCall&) { return 0; };
    BgFxStartYsoldeBeam(player->x - 100 * PX, player->y, player->z - 16 * PX, 0, 310);
    EXPECT_EQ(BgFxGet()->scaleX, 100 * PX * 256 / 19200);
    for (bool hurt : {false, true}) {
        player->flags = hurt ? (player->flags | BTLOBJ_FLAG_HURT) : (player->flags & ~BTLOBJ_FLAG_HURT);
        const s32 x = player->x, z = player->z;
        BgFxUpdate();
        ASSERT_FALSE(boxes.calls.empty());
        const EffectBoxCall& tip = boxes.calls.back();
        EXPECT_EQ(player->x, hurt ? x + (tip.x - x) / 4 : x);
        EXPECT_EQ(player->z, hurt ? z + (tip.z - z) / 2 : z);
    }
    player->flags &= ~BTLOBJ_FLAG_HURT;
}

// A homing ball keeps its remaining steps: a destination moved late is
// still reached on the last flight step.
TEST_F(BtlEffTrace, MovedDestinationIsReachedOnTheLastStep) {
    EffectBoxRecorder boxes;
    boxes.answer = [](const EffectBoxCall&) { return 0; };
    BgFxStartFire(0, X0, Y0, Z0, X1, Y0, Z0, 0, 66);
    for (int f = 1; f <= 39; f++) {
        boxes.frame = f;
        if (f == 35) BgFxSetTarget(X1 + 40 * PX, Y0 + 8 * PX, Z0);
        battle.Step();
    }
    ASSERT_FALSE(boxes.calls.empty());
    const EffectBoxCall& last = boxes.calls.back();
    EXPECT_EQ(last.frame, 39);
    EXPECT_EQ(last.x, X1 + 40 * PX);
    EXPECT_EQ(last.y, Y0 + 8 * PX);
}

// The bolt reaches from the top of the screen down to its point.
TEST_F(BtlEffTrace, ThunderStretchFollowsTheScreenHeight) {
    for (s32 dz : {0, -120 * PX}) {
        gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
        battle.Step();
        EffectBoxRecorder boxes;
        boxes.answer = [](const EffectBoxCall&) { return 0; };
        BgFxStartThunderStrike(X1, Y0, dz, 72);
        s16 sx, sy;
        WorldToScreen(&sx, &sy, X1, Y0, dz);
        EXPECT_EQ(BgFxGet()->scaleY, sy < 60 ? 384 : sy * 256 / 40) << "screen y " << sy;
    }
}

// Two opponents in one box: one spark at their mean position.
TEST_F(BtlEffTrace, OneSparkAtTheMeanOfTheBodiesHit) {
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    const BtlObj* a = battle.AddBody(X1 - 8 * PX, 380 * PX, 0);
    const BtlObj* b = battle.AddBody(X1 + 8 * PX, 388 * PX, 0);
    battle.Step();
    ASSERT_NE(a->y, b->y);
    const BattleAttackDef* def = GetBattleAttackDef(12);
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->hitEffect, &BgFxStartKeldanHit);
    ASSERT_GT(ApplyAttackBox(12, (a->x + b->x) / 2, (a->y + b->y) / 2, 0, 40, 40, 40), 0);
    EXPECT_EQ(BgAnimGetCurrent(), &gBgAnimDefKeldanHit);
    EXPECT_EQ(BgFxGet()->x, (a->x + b->x) / 2);
    EXPECT_EQ(BgFxGet()->y, (a->y + b->y) / 2);
    EXPECT_EQ(BgFxGet()->z, (a->z + b->z) / 2 - 16 * PX);
}

// The wide strike falls at the camera centre on the arena's middle line, at
// the ground height given; the first grade covers 32 px each way, the others
// the whole arena; a grade outside the table strikes nothing.
TEST_F(BtlEffTrace, WideThunderStrikesAtTheCameraCentre) {
    struct Case {
        u16 tier;
        s16 halfX;  // 0: no strike
        u16 song;
    };
    for (const Case& c : {Case{0, 32, 513}, Case{1, 256, 514}, Case{2, 256, 515}, Case{3, 0, 0}}) {
        SCOPED_TRACE(c.tier);
        gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
        battle.Step();
        EffectBoxRecorder boxes;
        s32 viewX = 0;
        boxes.answer = [&](const EffectBoxCall&) { return viewX = gBtlWork->viewX, 0; };
        SoundRecorder sounds;
        BgFxStartWideThunder(c.tier, X0, Y0, Z0, -8 * PX, 74);
        battle.Step(33);  // the cast plays 8 x 4 frames
        EXPECT_TRUE(boxes.calls.empty());
        battle.Step();
        if (c.halfX == 0) {
            EXPECT_TRUE(boxes.calls.empty());
            EXPECT_EQ(sounds.songs, std::vector<u16>{512});
            battle.Step(2);
            EXPECT_FALSE(BgFxIsActive());
            continue;
        }
        ASSERT_EQ(boxes.calls.size(), 1u);
        const EffectBoxCall& b = boxes.calls[0];
        EXPECT_EQ(b.attack, 74);
        EXPECT_EQ(b.x, viewX);
        EXPECT_EQ(b.y, ARENA_MID_Y);
        EXPECT_EQ(b.z, -8 * PX);
        EXPECT_EQ(b.halfX, c.halfX);
        EXPECT_EQ(b.halfY, 256);
        EXPECT_EQ(b.halfZ, 256);
        EXPECT_EQ(sounds.songs, (std::vector<u16>{512, c.song}));
        const BgFx* fx = BgFxGet();
        EXPECT_EQ(fx->scaleX, 512);
        EXPECT_EQ(fx->releaseFrames, 20);
        EXPECT_TRUE(fx->flags & BGFX_FLAG_IGNORE_ZOOM);
        EXPECT_EQ(fx->angle, 0);
    }
}

// Thunder on a body rides 8 px above it for as long as it is not replaced,
// silently; without a body nothing starts.
TEST_F(BtlEffTrace, ThunderOnABodyFollowsIt) {
    BtlObj* body = battle.AddBody(X1, 380 * PX, 0);
    battle.Step();
    SoundRecorder sounds;
    BgFxStartActorThunder(body);
    EXPECT_EQ(BgFxGet()->scaleX, 307);
    EXPECT_EQ(BgFxGet()->scaleY, 307);
    EXPECT_EQ(gFadeWork->target / 256, gBtlWork->fadeAmount);
    body->x += 30 * PX;
    battle.Step(100);
    EXPECT_TRUE(BgFxIsActive());
    EXPECT_EQ(BgFxGet()->x, body->x);
    EXPECT_EQ(BgFxGet()->y, body->y);
    EXPECT_EQ(BgFxGet()->z, body->z - 2048);
    EXPECT_TRUE(sounds.songs.empty());

    gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    battle.Step();
    BgFxStartActorThunder(nullptr);
    battle.Step(2);
    EXPECT_FALSE(BgFxIsActive());
}

// The juggler's shot takes its destination from the player once, at the
// start: a player who moves away is missed.
TEST_F(BtlEffTrace, FireShotAimsWhereThePlayerStoodAtTheStart) {
    BtlObj* player = gBtlWork->actor;
    ASSERT_NE(player, nullptr);
    const s32 px = player->x, py = player->y, pz = player->z;
    EffectBoxRecorder boxes;
    boxes.answer = [](const EffectBoxCall&) { return 0; };
    BgFxStartFireAtPlayer(px + 100 * PX, py, pz - 16 * PX, 0, 0, 70, 6);
    player->x += 40 * PX;
    battle.Step(30);  // forming to frame 24, then 6 flight steps
    player->x = px;
    ASSERT_EQ(boxes.calls.size(), 15u + 6u);
    const EffectBoxCall& last = boxes.calls.back();
    EXPECT_EQ(last.x, px);
    EXPECT_EQ(last.y, py);
    EXPECT_EQ(last.z, pz);
    EXPECT_TRUE(BgFxIsActive());  // fading out
    battle.Step(17);
    EXPECT_FALSE(BgFxIsActive());
}

// The boss white-out: the glow grows at the screen centre for 32 frames, the
// screen fades out, then back in, and the slot frees itself.
TEST_F(BtlEffTrace, BossWhiteOutEndsAfterTheScreenFade) {
    battle.withFades = true;
    SoundRecorder sounds;
    BgFxStartBossDeathFlash();
    const BgFx* fx = BgFxGet();
    EXPECT_EQ(fx->priority, 0);
    EXPECT_TRUE(fx->flags & BGFX_FLAG_ABOVE_SPRITES);
    EXPECT_EQ(sounds.songs, std::vector<u16>{635});
    battle.Step();
    EXPECT_EQ(fx->scaleX, 45);
    EXPECT_EQ(fx->scaleY, 45);
    battle.Step(29);
    EXPECT_EQ(fx->state, BGFX_BOSS_DEATH_FLASH_STATE_GLOW);
    battle.Step(3);
    EXPECT_EQ(fx->state, BGFX_BOSS_DEATH_FLASH_STATE_WHITE_OUT);
    EXPECT_TRUE(FadeIsActive());
    int frames = 33;
    while (BgFxIsActive() && frames < 200) battle.Step(), frames++;
    EXPECT_FALSE(BgFxIsActive());
    EXPECT_GE(frames, 33 + 60);
    EXPECT_LE(frames, 33 + 64);
    EXPECT_EQ(fx->update, nullptr);
    EXPECT_TRUE(FadeIsActive());  // the screen fades back in
}

}  // namespace
