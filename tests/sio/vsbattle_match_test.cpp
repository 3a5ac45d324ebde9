// A whole link match between two whole units on the simulated cable, each
// running the game's main loop on its own memory with its own key stream:
// the title's link choice, the link menu, the load screen (each unit its own
// file), connect, options, deck exchange, a versus battle until one
// character falls, the result on both units and back to the options. Both
// units must run the same battle: a digest of it agrees on every battle
// frame. Then the cable is pulled and the parent ends on the link error
// screen. Shots of each screen, taken while it moves, show its pictures. In
// the battle, on the result and on the error screen both units save a state
// and load it back 20 frames later.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <cstring>

#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "btl_cart.h"
#include "btl_fixture.h"
#include "frame/frame.h"
#include "frame/state.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "port/config.h"
#include "sio/sio_link.h"
#include "save.h"
#include "sio/sio_screens.h"
#include "sio_cart.h"
#include "sio_units.h"
#include "temp_dir.h"
#include "ui/ui.h"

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
    static const u16 kParent[] = {DPAD_RIGHT, DPAD_RIGHT | A_BUTTON, B_BUTTON, DPAD_UP, L_BUTTON, A_BUTTON, 0,
                                  DPAD_LEFT};
    static const u16 kChild[] = {DPAD_LEFT, A_BUTTON,   DPAD_DOWN | B_BUTTON, R_BUTTON,
                                 0,         DPAD_RIGHT, L_BUTTON | R_BUTTON,  A_BUTTON};
    const int step = (frame / (player ? 7 : 5)) % 8;
    return player ? kChild[step] : kParent[step];
}

// Two files, the first (the parent's) the stronger.
void BuildMatchSave() {
    memset(GBA_PTR(u8, SRAM_START), 0xFF, SRAM_SIZE);
    gLanguage = 0;
    for (u8 file = 0; file < 2; file++) {
        GameStateBuilder().MaxHp(file == 0 ? 150 : 90).Attack(file == 0 ? 12 : 8).World(4).Apply();
        gGameState.flags |= GAME_FLAG_KELDAN_CLEAR | (file ? u32(GAME_FLAG_SECOND_FILE) : 0u);
        SaveWriteFileLarge(file);
    }
    SaveWriteHeader(-1);
    ResetGameState();
}

// Pixels of a shot unlike the other's.
size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
    return n;
}
size_t Lit(const std::vector<uint32_t>& a) {
    size_t n = 0;
    for (uint32_t p : a) n += p != 0;
    return n;
}
uint32_t Pixel(const std::vector<uint32_t>& shot, int x, int y) { return shot[size_t(240 * y + x)]; }

struct Waiter {
    SioUnits& units;
    // Frames with `keys` until both units run `mode` (at most `limit`).
    bool Mode(const std::string& mode, int limit, u16 keys0 = 0, u16 keys1 = 0) {
        for (int i = 0; i < limit; i++) {
            if (ModeName(units, 0) == mode && ModeName(units, 1) == mode && units.modeRan[0] && units.modeRan[1])
                return true;
            units.Frame(keys0, keys1);
        }
        return false;
    }
    void Frames(int n, u16 keys0 = 0, u16 keys1 = 0) {
        for (int i = 0; i < n; i++) units.Frame(i == 0 ? keys0 : 0, i == 0 ? keys1 : 0);
    }
};

// A save state on both units in the running link: both saved on one frame,
// one frame later the pictures; 20 frames on, both loaded back and one frame
// again with the same keys shows each unit the same picture as before.
void StatesLoadBack(SioUnits& units, const TempDir& dir, const char* screen, u16 keys0 = 0, u16 keys1 = 0) {
    SCOPED_TRACE(screen);
    PortConfigSetDataPath(dir.path.c_str());
    const auto serve = [&](int unit, bool save) {
        const std::string path = dir.File("unit" + std::to_string(unit) + ".vlst");
        units.Run(unit, [&] {
            gPortInMainLoop = 1;
            if (save)
                PortStateRequestSave(path.c_str());
            else
                PortStateRequestLoad(path.c_str());
            PortStateService();
            gPortInMainLoop = 0;
        });
        return std::string(PortUiNoticeText());
    };
    gPortStateSlot = 4;
    for (int u = 0; u < 2; u++) ASSERT_EQ(serve(u, true), "State 4 saved");
    units.Frame(keys0, keys1);
    const std::vector<uint32_t> saved[2] = {units.Shot(0), units.Shot(1)};
    for (int i = 0; i < 20; i++) units.Frame(0, 0);
    for (int u = 0; u < 2; u++) ASSERT_EQ(serve(u, false), "State 4 loaded");
    units.Frame(keys0, keys1);
    for (int u = 0; u < 2; u++) EXPECT_EQ(Differing(units.Shot(u), saved[u]), 0u) << "unit " << u;
}

TEST(VsBattleMatchTest, TwoWholeUnitsFromTheTitleThroughOneMatchAgreeOnEveryBattleFrame) {
    static const SyntheticCart cart = [] {
        SyntheticCart c = MakeBattleCart();
        PutLinkScreenText(c);
        PutLinkScreenArt(c);
        return c;
    }();
    cart.LoadIntoRom();
    BuildMatchSave();
    SioUnits units([](int) { ModeRequest(&gModeTitle, 0); });
    Waiter wait{units};
    TempDir states;

    // The title: A through its opening, then the link choice.
    ASSERT_TRUE(wait.Mode("mode_title", 60));
    for (int i = 0; i < 100; i++) units.Frame(i % 8 == 0 ? A_BUTTON : 0, i % 8 == 0 ? A_BUTTON : 0);
    wait.Frames(140);
    wait.Frames(10, DPAD_DOWN, DPAD_DOWN);
    wait.Frames(1, A_BUTTON, A_BUTTON);
    // The link menu: its bars slide in, then the panel.
    ASSERT_TRUE(wait.Mode("mode_sio_battle", 200));
    const auto menuStart = units.Shot(0, "menu_start");
    wait.Frames(24);
    const auto menuSliding = units.Shot(0, "menu_sliding");
    EXPECT_GT(Differing(menuStart, menuSliding), 2000u);
    wait.Frames(16);
    const auto menu = units.Shot(0, "menu");
    EXPECT_GT(Differing(menuSliding, menu), 2000u);
    EXPECT_NE(Pixel(menu, 120, 2), Pixel(menuStart, 120, 2));  // the top bar
    // LOAD, each unit its own file, back with VERSUS BATTLE, then connect.
    wait.Frames(10, A_BUTTON, A_BUTTON);
    ASSERT_TRUE(wait.Mode("Mode_MenuLoad", 100));
    wait.Frames(60);
    wait.Frames(10, 0, DPAD_DOWN);
    wait.Frames(1, A_BUTTON, A_BUTTON);
    ASSERT_TRUE(wait.Mode("mode_sio_battle", 200));
    wait.Frames(40);
    wait.Frames(1, A_BUTTON, A_BUTTON);
    ASSERT_TRUE(wait.Mode("mode_sio_btl_connect", 100));
    const auto connectStart = units.Shot(1, "connect_start");
    wait.Frames(12);
    const auto connect = units.Shot(1, "connect");
    EXPECT_GT(Differing(connectStart, connect), 5000u);

    // Connect: A on both while they are on the connect screen.
    const std::string toOptions = "mode_sio_btl_option 0";
    for (int i = 0; i < 900 && !(Requested(units, 0, toOptions) && Requested(units, 1, toOptions)); i++) {
        const u16 a = i % 30 == 15 ? A_BUTTON : 0;
        units.Frame(Requested(units, 0, toOptions) ? 0 : a, Requested(units, 1, toOptions) ? 0 : a);
    }
    ASSERT_TRUE(Requested(units, 0, toOptions) && Requested(units, 1, toOptions));

    // The options: the parent takes the next world, both are ready, the child confirms.
    for (int i = 0; i < 86; i++) units.Frame(0, 0);
    ASSERT_EQ(ModeName(units, 0), "mode_sio_btl_option");
    ASSERT_EQ(ModeName(units, 1), "mode_sio_btl_option");
    const auto options = units.Shot(0, "options");
    wait.Frames(8);  // the world arrows move
    const auto optionsLater = units.Shot(0, "options_later");
    EXPECT_GT(Differing(options, optionsLater), 20u);
    // Each step waits for the commands to cross.
    const auto press = [&](u16 keys0, u16 keys1) {
        units.Frame(keys0, keys1);
        for (int i = 0; i < 20; i++) units.Frame(0, 0);
    };
    units.Frame(R_BUTTON, 0);
    for (int i = 0; i < 8; i++) units.Frame(0, 0);
    const auto worldFading = units.Shot(1, "options_world_fading");
    EXPECT_GT(Differing(optionsLater, worldFading), 2000u);
    for (int i = 0; i < 12; i++) units.Frame(0, 0);
    for (int u = 0; u < 2; u++) units.Run(u, [] { EXPECT_EQ(gSioWorldCursor, 2); });
    wait.Frames(20);
    const auto newWorld = units.Shot(1, "options_new_world");
    EXPECT_GT(Differing(options, newWorld), 2000u);
    press(A_BUTTON, 0);  // the parent's menu
    press(0, A_BUTTON);  // the child's menu
    units.Shot(0, "options_menu");
    press(A_BUTTON, A_BUTTON);  // OK: both ready
    const auto ready = units.Shot(1, "options_ready");
    EXPECT_GT(Differing(newWorld, ready), 200u);
    EXPECT_NE(Pixel(ready, 50, 106), Pixel(newWorld, 50, 106));  // player 1's label
    EXPECT_NE(Pixel(ready, 190, 106), Pixel(newWorld, 190, 106));
    press(0, A_BUTTON);  // the child confirms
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
    std::vector<uint32_t> battle;
    for (; frame < 2000 && !(Requested(units, 0, cardget[0]) && Requested(units, 1, cardget[1])); frame++) {
        units.Frame(BattleKeys(0, frame), BattleKeys(1, frame), [&](int u) {
            if (gCurrentMode != &gModeVsbattle || blown[u] || digests[u].size() != kBlowFrame) return;
            if (BtlObj* child = CharacterOf(u, 1)) {
                child->damage = s16(child->hp + 100);
                child->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
            }
            blown[u] = true;
        });
        if (digests[0].size() == 200 && battle.empty()) {
            battle = units.Shot(0, "battle");
            StatesLoadBack(units, states, "versus battle", BattleKeys(0, frame), BattleKeys(1, frame));
        }
        for (int u = 0; u < 2; u++)
            if (units.modeRan[u])
                units.Run(u, [&] {
                    if (gCurrentMode == &gModeVsbattle && gBtlWork) digests[u].push_back(Digest(u));
                });
    }
    EXPECT_TRUE(blown[0] && blown[1]);
    EXPECT_GT(Lit(battle), 10000u);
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
    ASSERT_TRUE(wait.Mode("mode_sio_btl_cardget", 60));
    const auto resultStart = units.Shot(1, "result_start");
    wait.Frames(20);
    const auto result = units.Shot(1, "result");
    EXPECT_GT(Differing(resultStart, result), 5000u);
    EXPECT_GT(Lit(result), 20000u);
    EXPECT_NE(Pixel(result, 20, 100), Pixel(result, 220, 100));  // player 1's side lit
    StatesLoadBack(units, states, "result");
    units.requests[0].clear();
    units.requests[1].clear();
    for (int i = 0; i < 900 && !(Requested(units, 0, toOptions) && Requested(units, 1, toOptions)); i++)
        units.Frame(i % 40 == 39 ? A_BUTTON : 0, 0);
    EXPECT_TRUE(Requested(units, 0, toOptions));
    EXPECT_TRUE(Requested(units, 1, toOptions));

    // The cable pulled: the parent's link fails and ends on the error screen.
    units.bus.childUnplugged = true;
    int errorAt = -1;
    for (int i = 0; i < 600 && errorAt < 0; i++) {
        units.Frame(0, 0);
        if (ModeName(units, 0) == "mode_sioError" && units.modeRan[0]) errorAt = i;
    }
    ASSERT_GE(errorAt, 0);
    const auto errorStart = units.Shot(0, "error_start");
    wait.Frames(16);
    const auto error = units.Shot(0, "error");
    EXPECT_GT(Differing(errorStart, error), 5000u);
    EXPECT_NE(Pixel(error, 120, 60), Pixel(error, 120, 150));  // the window over the backdrop
    StatesLoadBack(units, states, "link error");
}

}  // namespace
