// Text layout: a full three-line page of message text into the glyph pool
// (goal: under 20 µs).
#include <benchmark/benchmark.h>

#include <cstring>

#include "gba/memory.h"
#include "malloc.h"
#include "msg/text.h"
#include "port/memory.h"

namespace {

void InstallFont() {
    for (u32 c = 0; c < 256; c++) {
        u32 frame = 0x09E00000u + 8 * c;
        memcpy(GBA_PTR(u8, ROM_MSG_LATIN_FONT_FRAMES + 4 * c), &frame, 4);
        u16 tile = u16(4 * c);
        memcpy(GBA_PTR(u8, frame + 6), &tile, 2);
    }
}

// Three lines that each wrap at the 155-pixel width, with highlights.
const char kPage[] =
    "The \x1dhooded guide\x1e waits beyond the door. Choose a map card "
    "to shape the room ahead, then step through and face what waits.";

void BM_LayoutThreeLinePage(benchmark::State& state) {
    const u8* text = reinterpret_cast<const u8*>(kPage);
    for (auto _ : state) {
        const u8* next;
        benchmark::DoNotOptimize(LayoutCardMsgGlyphsPage(16 * 256, 12 * 256, text, &next));
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_LayoutThreeLinePage);

}  // namespace

int main(int argc, char** argv) {
    PortMemoryInit();
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    InstallFont();
    InitCardMsgGlyphSprites(0, 0);
    const u8* next;
    u8 n = LayoutCardMsgGlyphsPage(0, 0, reinterpret_cast<const u8*>(kPage), &next);
    if (n < 60 || !next) return 1;  // the page must really fill three lines
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
