// One frame of the versus battle's link part on two units: each unit's link
// step with the key exchange (send, receive, the parent's relay, both key
// states fed), then VBlank and the burst of five transfers on the simulated
// cable, whose swapping of each unit's link state is included. The battle's
// own frame is not built yet. (Goal for the whole versus frame: under 60 µs.)
#include <benchmark/benchmark.h>

#include "gba/io_reg.h"
#include "heap.h"
#include "intr.h"
#include "key.h"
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

}  // namespace

int main(int argc, char** argv) {
    PortMemoryInit();
    IwramHeapInit(GetIwramHeapStart(), GetIwramHeapSize());
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
