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

    // How Place sets the opponent down: its facing, whether its card choice
    // is left out of the frames (no card parameters), the battle flags it
    // clears and sets. A fixture sets its own in its constructor.
    enum Facing { FACING_AS_IS, FACING_LEFT, FACING_RIGHT, FACING_PLAYER };
    struct Placing {
        Facing facing = FACING_AS_IS;
        bool noCardDecision = false;
        u32 flagsCleared = BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_PLAYER_AIRBORNE;
        u32 flagsSet = 0;
    };
    Placing placing;
    // What one boss needs set before its state starts.
    virtual void BeforeState() {}
    // Both placed (PlaceBoth), then the opponent in `state` as `placing` says.
    void Place(u32 state, s32 x, s32 px) {
        PlaceBoth(x, px);
        BtlObj* b = &h->actor;
        if (placing.facing != FACING_AS_IS) {
            const bool left = placing.facing == FACING_LEFT || (placing.facing == FACING_PLAYER && px < x);
            if (left)
                b->flags |= BTLOBJ_FLAG_FACING_LEFT;
            else
                b->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        }
        if constexpr (requires { w->params; }) {
            if (placing.noCardDecision) w->params = nullptr;
        }
        BeforeState();
        HumSetState(h, state);
        gBtlWork->flags = (gBtlWork->flags & ~placing.flagsCleared) | placing.flagsSet;
    }
};
