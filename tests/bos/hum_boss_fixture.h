#pragma once
// A humanoid opponent's work block in a running battle, placed on the ground
// facing the player.
#include <gtest/gtest.h>

#include "bos_fixture.h"
#include "card/card_request.h"

template <class Work>
struct HumBossTest : testing::Test {
    HumBattle hum;
    Work* w = nullptr;
    HumWork* h = nullptr;
    // Battle `battleId` with the work block of the task named `task` at hand.
    void Begin(u32 battleId, const char* task, const GameStateBuilder& state = {}) {
        hum.Begin(battleId, state);
        w = static_cast<Work*>(hum.TaskWork(task));
        ASSERT_NE(w, nullptr);
        h = &w->h;
    }
    void TearDown() override {
        sDorranCardRequest = sDorranCardReloadRequest = CARD_REQUEST_NONE;
        hum.End();
    }
    // The player at (px, 390 px) with the battle's target on it, the opponent
    // at rest at (x, 390 px) on the ground.
    void PlaceBoth(s32 x, s32 px) {
        constexpr s32 kPx = 256;
        BtlObj* p = gBtlWork->actor;
        p->x = p->prevX = px * kPx;
        p->y = p->prevY = 390 * kPx;
        gBtlWork->targetX = p->x, gBtlWork->targetY = p->y, gBtlWork->targetZ = 0;
        BtlObj* b = &h->actor;
        b->x = b->prevX = x * kPx;
        b->y = b->prevY = 390 * kPx;
        b->z = 0;
        h->vz = 0;
    }
};
