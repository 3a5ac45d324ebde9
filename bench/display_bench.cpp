// One frame of sprite work (128 draw entries: draw, sort, OAM build) and the
// transfer-queue flush. Goal: under 30 us each.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "engine.h"
#include "engine_reset.h"
#include "gba/memory.h"
#include "main.h"
#include "heap.h"
#include "port/memory.h"
#include "port/ppu.h"

namespace {

// Times the sprite path and the transfer queue on data prepared before any benchmark runs. main
// fills the tile source and calls BuildFrames, which writes the frame records at kData and picks a
// position and priority for each of the 128 draws. BM_SpriteFrame draws from those tables, while
// the two flush benchmarks queue copies that read from the same area. Each benchmark resets the
// display engine first, so none depends on another's state.
constexpr u32 kData = EWRAM_START + 0x3C000;  // above the EWRAM heap
constexpr u32 kFrameCount = 16;

const u16* sFrames[kFrameCount];
ObjTiles* sTiles[4];
ObjPalette* sPalette;
u16 sPriorities[128];
s16 sX[128], sY[128];

void SetUpEngine() { ResetDisplayEngineForTest(); }

// Frames of 1 to 4 pieces of mixed shapes around the draw position.
void BuildFrames() {
    // The records take 16 count halfwords and 3 for each of 40 pieces, 272 bytes in all, which
    // stays below the tile data at kData + 0x1000.
    u16* p = GbaPtrFrom<u16>(kData);
    std::mt19937 rng(1);
    for (u32 f = 0; f < kFrameCount; f++) {
        sFrames[f] = p;
        const u16 pieces = u16(1 + f % 4);
        *p++ = pieces;
        for (u16 i = 0; i < pieces; i++) {
            // A piece is three halfwords in OAM attribute order. Shape stops at 2 because the
            // hardware prohibits 3. Offsets run from -16 to 15 and are masked to the field width:
            // -16 becomes 0xF0 for y and 0x1F0 for x.
            const u16 shape = u16(rng() % 3), size = u16(rng() % 3);
            *p++ = u16(shape << 14 | (u32(-16 + s32(rng() % 32)) & 0xFF));
            *p++ = u16(size << 14 | (u32(-16 + s32(rng() % 32)) & 0x1FF));
            *p++ = u16(rng() % 64 | (rng() % 4) << 10);
        }
    }
    for (u32 i = 0; i < 128; i++) {
        sPriorities[i] = u16(rng() % 200);
        // x runs from -20 to 259 and y from -20 to 179, so some sprites fall partly or wholly
        // outside the 240x160 screen.
        sX[i] = s16(rng() % 280) - 20;
        sY[i] = s16(rng() % 200) - 20;
    }
}

void BM_SpriteFrame(benchmark::State& state) {
    // The library may call this function several times to settle on an iteration count, so the
    // engine is reset before tiles and palette are allocated again.
    SetUpEngine();
    for (u32 i = 0; i < 3; i++) sTiles[i] = LoadObjTiles(GbaPtrFrom(kData + 0x1000 * (i + 1)), 64 * 32);
    sTiles[3] = AllocObjTiles(256 * 32, GbaPtrFrom(kData + 0x1000));
    sPalette = AllocObjPalette(32);
    ObjAffine* affine = nullptr;
    for (auto _ : state) {
        for (u32 i = 0; i < 128; i++) {
            // Eight matrices a frame, at i = 0, 16 up to 112, each used only by the sprite drawn
            // next. The angle wraps at 256: i = 64 gives 320, stored as 64.
            if (i % 16 == 0) affine = AllocObjAffine(u8(i * 5), 300, 200, i % 32 == 0);
            DrawSprite(sX[i], sY[i], sFrames[i % kFrameCount], sTiles[i % 3], sPalette, i % 16 == 0 ? affine : nullptr,
                       u16(i & 3), sPriorities[i]);
        }
        SortSprites();
        UpdateSpriteOam();
        benchmark::ClobberMemory();
    }
}

// A busy frame: 64 copies of 128 bytes, the strips and rectangles of a map
// scroll, palette writes and a clear.
void QueueFrame() {
    for (u32 i = 0; i < 64; i++)
        RequestDma3Copy(GbaPtrFrom(kData + 128 * i), GbaPtrFrom(VRAM_START + 0x4000 + 128 * i), 128);
    for (u32 i = 0; i < 16; i++) RequestDma3Copy(GbaPtrFrom(kData + 32 * i), GbaPtrFrom(PLTT_START + 32 * i), 32);
    for (u32 i = 0; i < 4; i++)
        RequestTilemapRectCopy(GbaPtrFrom(kData), GbaPtrFrom(VRAM_START + 0x3800), u8(i * 7), 3, u8(31 + i), 0, 1, 21);
    RequestTilemapRectCopy(GbaPtrFrom(kData), GbaPtrFrom(VRAM_START + 0x3800), 0, 30, 0, 21, 31, 2);
    RequestTilemapStripCopy(GbaPtrFrom(kData), GbaPtrFrom(VRAM_START + 0x3000), 5, 9, 1);
    RequestDma3Clear(GbaPtrFrom(VRAM_START + 0x8000), 1024);
}

void BM_TransferFlush(benchmark::State& state) {
    SetUpEngine();
    const bool cpu = state.range(0) != 0;
    for (auto _ : state) {
        QueueFrame();
        // Argument 0 times the normal flush and argument 1 the CPU one, on the same queue
        // contents.
        cpu ? FlushDma3QueueWithCpu() : FlushDma3Queue();
        benchmark::ClobberMemory();
    }
    // Counts 8192 + 512 + 1024 = 9728 bytes; the tilemap rectangles and the strip are left out of
    // the rate.
    state.SetBytesProcessed(state.iterations() * (64 * 128 + 16 * 32 + 1024));
}

// The queue at capacity: 256 copies of one tile each.
void BM_TransferFlushFull(benchmark::State& state) {
    SetUpEngine();
    for (auto _ : state) {
        for (u32 i = 0; i < 256; i++)
            RequestDma3Copy(GbaPtrFrom(kData + 32 * i), GbaPtrFrom(VRAM_START + 0x10000 + 32 * i), 32);
        FlushDma3Queue();
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_SpriteFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransferFlush)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransferFlushFull)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    PortMemoryInit();
    for (u32 i = 0; i < 0x4000; i++) GbaMem(kData + 0x1000)[i] = u8(i * 13 + 5);
    BuildFrames();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
