// The effect slot's work in its busiest frame: a falling thunder bolt whose
// animation streams a new frame every display frame, scales and turns the
// layer, and applies its attack box to 8 bodies. Goal: under 30 µs a frame.
#include <benchmark/benchmark.h>

#include "bg_anim.h"
#include "btl/btl_effect.h"
#include "btl/btl_obj.h"
#include "btl_fixture.h"
#include "mode_table.h"
#include "port/memory.h"

namespace {

constexpr s32 PX = 256;

void StartBolt() {
    // Hovering in the middle of the bodies; it falls after 31 frames.
    BgFxStartFallingThunder(240 * PX, 380 * PX, -8 * PX, 260 * PX, 0);
    BgAnimSetFrameDuration(1);
}

void BM_EffectFrame(benchmark::State& state) {
    BattleStepper battle;
    battle.Begin(0);
    for (int i = 0; i < 8; i++) battle.AddBody((200 + 12 * i) * PX, (370 + 3 * i) * PX, 0);
    gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
    battle.Step(30);
    StartBolt();
    int frames = 0;
    for (auto _ : state) {
        MakeOpponentsHittable();
        BgFxUpdate();
        if (++frames == 30) {  // restart before the fall so every frame stays in reach
            frames = 0;
            StartBolt();
        }
    }
    battle.End();
}
BENCHMARK(BM_EffectFrame);

}  // namespace

int main(int argc, char** argv) {
    PortMemoryInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
