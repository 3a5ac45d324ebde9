// One event frame (the mode's update and draw, no rendering) with 16 walking
// shadowed tracks, three streamed layers scrolled as the camera would, and 10
// map objects; the goal is under 40 µs.
#include <benchmark/benchmark.h>

#include "bg.h"
#include "mode_table.h"
#include "sprite.h"
#include "story_cart.h"
#include "story_fixture.h"
#include "vtrans.h"

namespace {

constexpr u16 kEvent = 20;

void BM_EventFrame(benchmark::State& state) {
    StoryTables tables;
    StorySequenceBuilder b;
    for (u8 t = 0; t < 16; t++)
        b.Track(t, {Kf(0xFFFF, CHARA_MOTION_WALK | CHARA_KEYFRAME_FLAG_END, 40 + 12 * t, 60 + 6 * t, 0, t % 4,
                       u16(16 * t))});
    tables.SetSequence(kEvent, b.EndFrame(0xFFFF).Build());
    SyntheticCart cart = StoryCart();
    std::vector<StoryMapObject> objects;
    for (u8 i = 0; i < 10; i++) objects.push_back({20 + 20 * i, 40 + 9 * i, u8(i % 10)});
    PutStoryMapObjects(cart, STORY_MAP_OBJECTS_ADDR, objects);
    StoryBgOptions spec;
    spec.tiles2 = spec.maps2 = spec.maps3 = true;
    spec.width = spec.height = 2;
    spec.mapObjects = STORY_MAP_OBJECTS_ADDR;
    PutStoryBackground(cart, 0x09B0F000u, spec);
    tables.SetBackground(kEvent, 0x09B0F000u);
    StoryStepper st;
    st.BeginOn(cart, kEvent);
    st.Step(80);
    s32 scroll = 0;
    for (auto _ : state) {
        gEventState->frame = 100;
        // What the VBlank flush would empty: the sprite list and the transfer queue.
        gSpriteWork->entryCount = 0;
        VTransReset();
        scroll = (scroll + 1) & 255;
        for (s32 bg = 1; bg <= 3; bg++) ScrollBgMapTo(bg, scroll, scroll / 2);
        gModeEvent.update();
    }
    state.counters["sprites"] = gSpriteWork->entryCount;
    st.End();
}
BENCHMARK(BM_EventFrame);

}  // namespace
