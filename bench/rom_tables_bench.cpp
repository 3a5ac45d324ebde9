// Every search (in one pass, as at start-up) for the game's tables over one 32 MiB dump, on one core: the
// test cartridge (mostly empty, the tables in it), random bytes, and bytes
// that pass the cheap first tests everywhere.
#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <random>

#include "gba/memory.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "port/port.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

void SearchAll(benchmark::State& state, const SyntheticCart& cart, u32 expectFound) {
    const RomView rom = {cart.bytes.data(), ROM_START, u32(cart.bytes.size())};
    const RomTableShape* shapes[ROM_TABLE_COUNT];
    for (u32 id = 0; id < ROM_TABLE_COUNT; id++) shapes[id] = &RomTableShapeOf(RomTableId(id));
    for (auto _ : state) {
        RomTableFind finds[ROM_TABLE_COUNT];
        RomTableSearchAll(shapes, ROM_TABLE_COUNT, rom, finds);
        u32 found = 0;
        for (const RomTableFind& f : finds) found += f.addr != 0;
        benchmark::DoNotOptimize(found);
        if (found != expectFound) state.SkipWithError("unexpected tables found");
    }
}

const SyntheticCart& RandomCart() {
    static const SyntheticCart cart = [] {
        SyntheticCart c;
        std::mt19937 rng(7);
        for (size_t i = 0; i + 4 <= c.bytes.size(); i += 4) {
            u32 v = rng();
            memcpy(&c.bytes[i], &v, 4);
        }
        return c;
    }();
    return cart;
}

void BM_LocateInTestCart(benchmark::State& state) {
    static const SyntheticCart cart = MakeTestCart();
    SearchAll(state, cart, ROM_TABLE_COUNT);
}
BENCHMARK(BM_LocateInTestCart)->Unit(benchmark::kMillisecond);

// What the start-up does with the tables found in the test cartridge after
// the search: the engine's checks and each table's reading (the enemy
// definitions' pass over the whole dump among them).
void BM_TakeFoundTables(benchmark::State& state) {
    static const SyntheticCart cart = MakeTestCart();
    cart.LoadIntoRom();
    const RomView rom = {cart.bytes.data(), ROM_START, u32(cart.bytes.size())};
    const RomTableShape* shapes[ROM_TABLE_COUNT];
    for (u32 id = 0; id < ROM_TABLE_COUNT; id++) shapes[id] = &RomTableShapeOf(RomTableId(id));
    RomTableFind finds[ROM_TABLE_COUNT];
    RomTableSearchAll(shapes, ROM_TABLE_COUNT, rom, finds);
    for (auto _ : state) {
        u32 taken = 0;
        char why[128];
        for (u32 id = 0; id < ROM_TABLE_COUNT; id++)
            taken += finds[id].addr && RomTableAccept(*shapes[id], finds[id].addr, why, sizeof why) &&
                     (!shapes[id]->load || shapes[id]->load(finds[id].addr, why, sizeof why));
        benchmark::DoNotOptimize(taken);
        if (taken != ROM_TABLE_COUNT) state.SkipWithError("a table refused");
    }
}
BENCHMARK(BM_TakeFoundTables)->Unit(benchmark::kMillisecond);

// The whole start-up step on the test cartridge (digest, search or kept
// result, checks, reading): searching, and with the result kept beside the dump.
void LocateAtStart(benchmark::State& state, bool kept) {
    static const SyntheticCart cart = MakeTestCart();
    cart.LoadIntoRom();
    TempDir dir;
    snprintf(gPortRomTableCachePath, sizeof gPortRomTableCachePath, "%s",
             kept ? dir.File("cart.gba.tables").c_str() : "");
    RomTablesLocate();  // keeps the result when asked to
    for (auto _ : state) {
        RomTablesForget();
        RomTablesLocate();
    }
    gPortRomTableCachePath[0] = 0;
    RomTablesForget();
}
void BM_LocateAtStartUp(benchmark::State& state) { LocateAtStart(state, false); }
void BM_LocateFromTheKeptResult(benchmark::State& state) { LocateAtStart(state, true); }
BENCHMARK(BM_LocateAtStartUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocateFromTheKeptResult)->Unit(benchmark::kMillisecond);

void BM_LocateInRandomBytes(benchmark::State& state) {
    const SyntheticCart& cart = RandomCart();
    SearchAll(state, cart, 0);
}
BENCHMARK(BM_LocateInRandomBytes)->Unit(benchmark::kMillisecond);

// Every halfword 1 and every byte 3 at once is impossible; these are the
// patterns the card and message anchors look for first.
void BM_LocateInAnchorBytes(benchmark::State& state) {
    static const SyntheticCart cart = [] {
        SyntheticCart c;
        for (size_t i = 0; i + 2 <= c.bytes.size(); i += 2) {
            c.bytes[i] = (i & 2) ? 3 : 1;
            c.bytes[i + 1] = 0;
        }
        return c;
    }();
    SearchAll(state, cart, 0);
}
BENCHMARK(BM_LocateInAnchorBytes)->Unit(benchmark::kMillisecond);

// Every word a cartridge address, as in the dump's many tables of addresses:
// the first test of every shape that starts with one passes everywhere. In
// large pages, as the game holds the dump.
const u8* CartridgeAddressWords() {
    static u8* const bytes = [] {
        void* p = mmap(nullptr, ROM_SIZE + (2u << 20), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        u8* at = reinterpret_cast<u8*>((reinterpret_cast<uintptr_t>(p) + (2u << 20) - 1) & ~uintptr_t((2u << 20) - 1));
        madvise(at, ROM_SIZE, MADV_HUGEPAGE);
        std::mt19937 rng(9);
        for (size_t i = 0; i + 4 <= ROM_SIZE; i += 4) {
            const u32 v = ROM_START | (rng() & 0x01FFFFFCu);
            memcpy(at + i, &v, 4);
        }
        return at;
    }();
    return bytes;
}

void BM_LocateInCartridgeAddresses(benchmark::State& state) {
    const RomView rom = {CartridgeAddressWords(), ROM_START, ROM_SIZE};
    const RomTableShape* shapes[ROM_TABLE_COUNT];
    for (u32 id = 0; id < ROM_TABLE_COUNT; id++) shapes[id] = &RomTableShapeOf(RomTableId(id));
    for (auto _ : state) {
        RomTableFind finds[ROM_TABLE_COUNT];
        RomTableSearchAll(shapes, ROM_TABLE_COUNT, rom, finds);
        benchmark::DoNotOptimize(finds);
    }
}
BENCHMARK(BM_LocateInCartridgeAddresses)->Unit(benchmark::kMillisecond);

// What each shape costs alone there (the argument is its RomTableId).
void BM_OneShapeInCartridgeAddresses(benchmark::State& state) {
    const RomView rom = {CartridgeAddressWords(), ROM_START, ROM_SIZE};
    const RomTableShape& shape = RomTableShapeOf(RomTableId(state.range(0)));
    state.SetLabel(shape.name);
    for (auto _ : state) benchmark::DoNotOptimize(RomTableSearch(shape, rom));
}
BENCHMARK(BM_OneShapeInCartridgeAddresses)->DenseRange(0, ROM_TABLE_COUNT - 1)->Unit(benchmark::kMillisecond);

}  // namespace

// The same random bytes searched shape by shape, one pass each: the cost the
// single pass saves.
void BM_LocateShapeByShape(benchmark::State& state) {
    const SyntheticCart& cart = RandomCart();
    const RomView rom = {cart.bytes.data(), ROM_START, u32(cart.bytes.size())};
    for (auto _ : state) {
        u32 found = 0;
        for (u32 id = 0; id < ROM_TABLE_COUNT; id++)
            found += RomTableSearch(RomTableShapeOf(RomTableId(id)), rom).addr != 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LocateShapeByShape)->Unit(benchmark::kMillisecond);
