// A whole link match between two whole units on the simulated cable, each
// running the game's main loop on its own memory with its own key stream:
// connect, options, deck exchange, a versus battle until one character
// falls, the result on both units and back to the options. Both units must
// run the same battle: a digest of it agrees on every battle frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "btl_cart.h"
#include "btl_fixture.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "mode.h"
#include "mode_table.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"
#include "sio_units.h"

namespace {

// Positions and hp of the parent's and the child's character, and the phase.
// On the parent its character is side 0's (gBtlWork), on a child side 1's.
struct VsDigest {
    s32 x[2], y[2], z[2];
    s16 hp[2];
    s32 phase;
    bool operator==(const VsDigest&) const = default;
};

BtlObj* CharacterOf(int unit, int player) {
    BtlWork* w = (unit == player) ? gBtlWork : gDorranBtlWork;
    return w ? w->actor.get() : nullptr;
}

VsDigest Digest(int unit) {
    VsDigest d{};
    for (int player = 0; player < 2; player++)
        if (const BtlObj* a = CharacterOf(unit, player)) {
            d.x[player] = a->x;
            d.y[player] = a->y;
            d.z[player] = a->z;
            d.hp[player] = a->hp;
        }
    d.phase = gBtlWork ? gBtlWork->phase : -1;
    return d;
}

bool Requested(const SioUnits& units, int unit, const std::string& request) {
    const auto& r = units.requests[unit];
    return std::find(r.begin(), r.end(), request) != r.end();
}

std::string ModeName(SioUnits& units, int unit) {
    std::string name;
    units.Run(unit, [&] { name = gCurrentMode ? gCurrentMode->name : ""; });
    return name;
}

// A key stream of one player in the battle: walking, jumps, card use and
// the shoulder keys, different for each player.
u16 BattleKeys(int player, int frame) {
    static const u16 kParent[] = {DPAD_RIGHT, DPAD_RIGHT | A_BUTTON, B_BUTTON, DPAD_UP, L_BUTTON, A_BUTTON, 0, DPAD_LEFT};
    static const u16 kChild[] = {DPAD_LEFT, A_BUTTON, DPAD_DOWN | B_BUTTON, R_BUTTON, 0, DPAD_RIGHT, L_BUTTON | R_BUTTON, A_BUTTON};
    const int step = (frame / (player ? 7 : 5)) % 8;
    return player ? kChild[step] : kParent[step];
}

TEST(VsBattleMatchTest, TwoWholeUnitsPlayOneMatchAndAgreeOnEveryBattleFrame) {
    static const SyntheticCart cart = MakeBattleCart();
    cart.LoadIntoRom();
    // Two players with their own files: the parent the stronger.
    SioUnits units([](int unit) {
        GameStateBuilder().MaxHp(unit == 0 ? 150 : 90).Attack(unit == 0 ? 12 : 8).Apply();
        ModeRequest(&gModeSioBtlConnect, 0);
    });

    // Connect: A on both while they are on the connect screen.
    const std::string toOptions = "mode_sio_btl_option 0";
    for (int i = 0; i < 900 && !(Requested(units, 0, toOptions) && Requested(units, 1, toOptions)); i++) {
        const u16 a = i % 30 == 15 ? A_BUTTON : 0;
        units.Frame(Requested(units, 0, toOptions) ? 0 : a, Requested(units, 1, toOptions) ? 0 : a);
    }
    ASSERT_TRUE(Requested(units, 0, toOptions) && Requested(units, 1, toOptions));

    // The options: the parent takes the next world, both are ready, the child confirms.
    for (int i = 0; i < 90; i++) units.Frame(0, 0);
    ASSERT_EQ(ModeName(units, 0), "mode_sio_btl_option");
    ASSERT_EQ(ModeName(units, 1), "mode_sio_btl_option");
    // Each step waits for the commands to cross.
    const auto press = [&](u16 keys0, u16 keys1) {
        units.Frame(keys0, keys1);
        for (int i = 0; i < 20; i++) units.Frame(0, 0);
    };
    press(R_BUTTON, 0);
    for (int u = 0; u < 2; u++) units.Run(u, [] { EXPECT_EQ(gSioWorldCursor, 2); });
    press(A_BUTTON, 0);         // the parent's menu
    press(0, A_BUTTON);         // the child's menu
    press(A_BUTTON, A_BUTTON);  // OK: both ready
    press(0, A_BUTTON);         // the child confirms
    for (int i = 0; i < 600 && !(Requested(units, 0, "mode_vsbattle 0") && Requested(units, 1, "mode_vsbattle 1")); i++)
        units.Frame(0, 0);
    ASSERT_TRUE(Requested(units, 0, "mode_vsbattle 0")) << units.requests[0].back();
    ASSERT_TRUE(Requested(units, 1, "mode_vsbattle 1")) << units.requests[1].back();
    for (int u = 0; u < 2; u++)
        units.Run(u, [] {
            ASSERT_NE(gSioRecvDeck, nullptr);
            ASSERT_NE(gSioSendDeck, nullptr);
        });

    // The battle, on two key streams, until the child's character falls
    // (the hook deals it a blow on the same battle frame on both units).
    constexpr size_t kBlowFrame = 400;
    std::vector<VsDigest> digests[2];
    bool blown[2] = {};
    const std::string cardget[2] = {"mode_sio_btl_cardget 0", "mode_sio_btl_cardget 1"};
    int frame = 0;
    for (; frame < 2000 && !(Requested(units, 0, cardget[0]) && Requested(units, 1, cardget[1])); frame++) {
        units.Frame(BattleKeys(0, frame), BattleKeys(1, frame), [&](int u) {
            if (gCurrentMode != &gModeVsbattle || blown[u] || digests[u].size() != kBlowFrame) return;
            if (BtlObj* child = CharacterOf(u, 1)) {
                child->damage = s16(child->hp + 100);
                child->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
            }
            blown[u] = true;
        });
        for (int u = 0; u < 2; u++)
            if (units.modeRan[u]) units.Run(u, [&] {
                if (gCurrentMode == &gModeVsbattle && gBtlWork) digests[u].push_back(Digest(u));
            });
    }
    EXPECT_TRUE(blown[0] && blown[1]);
    // The parent's win is the child's loss.
    EXPECT_TRUE(Requested(units, 0, cardget[0])) << units.requests[0].back();
    EXPECT_TRUE(Requested(units, 1, cardget[1])) << units.requests[1].back();
    ASSERT_GT(digests[0].size(), kBlowFrame);
    // Each unit runs its player's summary (hp 150 and 90) on the right character.
    EXPECT_EQ(digests[0][0].hp[0], 150);
    EXPECT_EQ(digests[0][0].hp[1], 90);
    const size_t n = std::min(digests[0].size(), digests[1].size());
    EXPECT_LE(std::max(digests[0].size(), digests[1].size()) - n, 2u);
    for (size_t f = 0; f < n; f++) ASSERT_TRUE(digests[0][f] == digests[1][f]) << "battle frame " << f;
    // The fight moved both characters and ended in the END phase.
    EXPECT_NE(digests[0][n - 1].x[0], digests[0][0].x[0]);
    EXPECT_NE(digests[0][n - 1].x[1], digests[0][0].x[1]);
    EXPECT_EQ(digests[0][n - 1].phase, BTL_PHASE_END);
    EXPECT_LE(digests[0][n - 1].hp[1], 0);
    EXPECT_GT(digests[0][n - 1].hp[0], 0);

    // The result on both units; either player continues, back to the options.
    units.requests[0].clear();
    units.requests[1].clear();
    for (int i = 0; i < 900 && !(Requested(units, 0, toOptions) && Requested(units, 1, toOptions)); i++)
        units.Frame(i % 40 == 39 ? A_BUTTON : 0, 0);
    EXPECT_TRUE(Requested(units, 0, toOptions));
    EXPECT_TRUE(Requested(units, 1, toOptions));
}

}  // namespace
