// One frame of the versus battle on two units joined by the simulated cable:
// each unit's link step with the key exchange (send, receive, the parent's
// relay, both key states fed), then VBlank and the burst of five transfers,
// whose swapping of each unit's link state is included. The second variant
// adds the parent's battle frame (both actors and card sides, all pools, no
// display flush); its goal is under 60 µs.
#include <benchmark/benchmark.h>

#include "btl/btl_work.h"
#include "btl_cart.h"
#include "btl_fixture.h"
#include "engine_reset.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "intr.h"
#include "key.h"
#include "main.h"
#include "mode_table.h"
#include "port/memory.h"
#include "sio/sio_link.h"
#include "sio_bus.h"

namespace {

void NoCallback() {}

SioBus* sBus;

bool Connected(SioBus& bus, int u) {
    bool c = false;
    bus.Run(u, [&] { c = gSioConnected == 1; });
    return c;
}

void BM_VersusLinkFrame(benchmark::State& state) {
    SioBus& bus = *sBus;
    u16 keys = 0;
    for (auto _ : state) {
        keys = u16((keys * 5 + 1) & KEYS_MASK);
        bus.RunWithKeys(0, keys, [] { SioLinkUpdate(); });
        bus.RunWithKeys(1, u16(~keys & KEYS_MASK), [] { SioLinkUpdate(); });
        bus.VBlank();
    }
    state.counters["transfers"] = double(bus.transfers());
}
BENCHMARK(BM_VersusLinkFrame);

void BM_VersusBattleFrame(benchmark::State& state) {
    SioBus& bus = *sBus;
    u16 keys = 0;
    for (auto _ : state) {
        keys = u16((keys * 5 + 1) & KEYS_MASK);
        bus.RunWithKeys(0, keys, [] {
            SioLinkUpdate();
            gModeVsbattle.update();
        });
        bus.RunWithKeys(1, u16(~keys & KEYS_MASK), [] { SioLinkUpdate(); });
        bus.VBlank();
        // The fight goes on: no fall ends it.
        gBtlWork->actor->hp = gBtlWork->actor->maxHp;
        gDorranBtlWork->actor->hp = gDorranBtlWork->actor->maxHp;
        gBtlWork->flags &= ~BTL_FLAG_GAME_OVER;
    }
    state.counters["phase"] = double(gBtlWork->phase);
}
BENCHMARK(BM_VersusBattleFrame);

}  // namespace

int main(int argc, char** argv) {
    PortMemoryInit();
    ResetDisplayEngineForTest();
    const SyntheticCart cart = MakeBattleCart();
    cart.LoadIntoRom();
    GameStateBuilder().Apply();
    gGameState.linkMaxHp = gGameState.linkPartnerMaxHp = 100;
    gGameState.linkAp = gGameState.linkPartnerAp = 10;
    InitIntrTable();
    SioKeyInit();
    SioBus bus;
    sBus = &bus;
    for (int u = 0; u < 2; u++)
        bus.Run(u, [] {
            SioReset();
            SioConnectInit(NoCallback, NoCallback, SIO_CONNECT_MODE_BATTLE);
        });
    for (int i = 0; i < 40 && !(Connected(bus, 0) && Connected(bus, 1)); i++) {
        u16 keys = i == 20 ? A_BUTTON : 0;
        for (int u = 0; u < 2; u++) bus.RunWithKeys(u, keys, [] { SioConnectUpdate(); });
        bus.VBlank();
    }
    if (!Connected(bus, 0) || !Connected(bus, 1)) return 1;
    for (int u = 0; u < 2; u++) bus.Run(u, [] { SioSetLinkCallbacks(SioKeySyncSend, SioKeySyncRecv); });
    // The parent's versus battle, past its fade-in and into the fight.
    bus.Run(0, [] { gModeVsbattle.init(0); });
    for (int i = 0; i < 90; i++) {
        bus.Run(0, [] {
            SioLinkUpdate();
            gModeVsbattle.update();
            FadeUpdate();
        });
        bus.Run(1, [] { SioLinkUpdate(); });
        bus.VBlank();
    }
    if (!gBtlWork || gBtlWork->phase != BTL_PHASE_IDLE) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
