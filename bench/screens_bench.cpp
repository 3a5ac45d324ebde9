// Text layout: a full three-line page of message text into the glyph pool
// (goal: under 20 µs).
#include <benchmark/benchmark.h>

#include <cstring>

#include "gba/memory.h"
#include "engine.h"
#include "heap.h"
#include "main.h"
#include "msg/text.h"
#include "port/memory.h"

namespace {

void InstallFont() {
    for (u32 c = 0; c < 256; c++) {
        u32 frame = 0x09E00000u + 8 * c;
        memcpy(GBA_PTR(u8, ROM_MSG_LATIN_FONT_FRAMES + 4 * c), &frame, 4);
        const u16 record[4] = {1, 0, 0x4000, u16(4 * c)};  // one 16x16 piece
        memcpy(GBA_PTR(u8, frame), record, sizeof record);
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
        VTransReset();  // the tile copies would wait for the next VBlank
    }
}
BENCHMARK(BM_LayoutThreeLinePage);

// Two different pages in turn, so that most entries change glyph each time.
const char kOtherPage[] =
    "Your deck is ready. Break the enemy's cards with higher values, and "
    "stock three cards to unleash a \x1dsleight\x1e when the moment is right.";

void BM_LayoutAlternatingPages(benchmark::State& state) {
    const u8* pages[2] = {reinterpret_cast<const u8*>(kPage), reinterpret_cast<const u8*>(kOtherPage)};
    int i = 0;
    for (auto _ : state) {
        const u8* next;
        benchmark::DoNotOptimize(LayoutCardMsgGlyphsPage(16 * 256, 12 * 256, pages[i ^= 1], &next));
        VTransReset();
    }
}
BENCHMARK(BM_LayoutAlternatingPages);

}  // namespace

int main(int argc, char** argv) {
    PortMemoryInit();
    IwramHeapInit(GetIwramHeapStart(), GetIwramHeapSize());
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    VTransInit();
    SpriteInit();
    FadeInit();
    PalletInit();
    SpriteReset();
    InstallFont();
    InitCardMsgGlyphSprites(0, 0);
    const u8* next;
    u8 n = LayoutCardMsgGlyphsPage(0, 0, reinterpret_cast<const u8*>(kPage), &next);
    if (n < 60 || !next) return 1;  // the page must really fill three lines
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
