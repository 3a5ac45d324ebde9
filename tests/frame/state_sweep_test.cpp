// The sweep of hostile states: a state of a game running in the field, each
// host-pointer word of its game sections set to 0x41414141, and each function
// entry of the program as the mode's VBlank callback, every file sealed with
// the key of another data folder. Every one is refused with the same
// sentence, and the machine keeps every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "intr.h"
#include "key.h"
#include "machine_bytes.h"
#include "main.h"
#include "map/map_harness.h"
#include "mode.h"
#include "port/config.h"
#include "port/port.h"
#include "port/state_check.h"
#include "temp_dir.h"
#include "test_cart.h"
#include "ui/ui.h"
#include "test_reset.h"

namespace {

const char kSweepRefusal[] = "State 7: refused, made by another installation of the game or changed";

struct MappedRange {
    uintptr_t start, end;
};

// The process's mappings: what a host pointer can point into.
std::vector<MappedRange> ProcessMappings() {
    std::vector<MappedRange> out;
    FILE* f = fopen("/proc/self/maps", "r");
    if (!f) return out;
    unsigned long start, end;
    char line[512];
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "%lx-%lx", &start, &end) == 2) out.push_back({start, end});
    fclose(f);
    return out;
}

bool PointsIntoProcess(const std::vector<MappedRange>& maps, uint64_t v) {
    for (const MappedRange& r : maps)
        if (v >= r.start && v < r.end) return true;
    return false;
}

void ServeStateRequests() {
    gPortInMainLoop = 1;
    PortStateService();
    gPortInMainLoop = 0;
}

struct StateSweep : testing::Test {
    TempDir dir, other;
    std::vector<char> before;
    bool started = false;  // the field runs: its mode is left at the end

    void SetUp() override {
        before = MachineBytes();
        PortConfigSetDataPath(dir.path.c_str());
    }
    void TearDown() override {
        if (started) ModeCallExit();
        gCurrentMode = nullptr;
        PutMachineBytes(before);
        gPortStateSlot = 1;
    }

    // The test cartridge's first room, 40 frames in.
    void PlayInTheField() {
        static const SyntheticCart cart = MakeTestCart();
        cart.LoadIntoRom();
        PutMachineBytes(FreshMachineBytes());
        ColdBootForTest();
        started = true;
        ASSERT_EQ(MapHarnessCommand("room", 10101), 1);
        for (int i = 0; i < 40; i++) {
            REG_KEYINPUT = KEYS_MASK;
            MainLoopFrame();
            if (gIntrTable[INTR_SLOT_VBLANK]) gIntrTable[INTR_SLOT_VBLANK]();
            gFrameCounter++;
        }
    }
};

TEST_F(StateSweep, HostileStatesFromAnotherInstallationAreAllRefused) {
    PlayInTheField();
    ASSERT_NE(gCurrentMode, nullptr);
    gPortStateSlot = 7;
    const std::string path = dir.File("own.vlst");
    PortStateRequestSave(path.c_str());
    ServeStateRequests();
    ASSERT_STREQ(PortUiNoticeText(), "State 7 saved");
    const std::string own = dir.Read("own.vlst");

    // The 8-byte words of the game sections that point into the process.
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    const std::vector<MappedRange> maps = ProcessMappings();
    std::vector<size_t> words;
    for (auto [start, size] : {std::pair{data, dataSize}, std::pair{bss, bssSize}}) {
        const size_t at = PortStateFileOffset(start);
        ASSERT_NE(at, 0u);
        for (size_t i = (8 - reinterpret_cast<uintptr_t>(start) % 8) % 8; i + 8 <= size; i += 8) {
            uint64_t v;
            memcpy(&v, &own[at + i], 8);
            if (v && PointsIntoProcess(maps, v)) words.push_back(at + i);
        }
    }
    EXPECT_GT(words.size(), 50u) << "a running game holds host pointers";
    size_t count;
    const uintptr_t* entries = PortFunctionEntries(&count);
    std::vector<uintptr_t> functions(entries, entries + count);
    functions.erase(std::unique(functions.begin(), functions.end()), functions.end());
    ASSERT_GT(functions.size(), 1000u);

    // Every slot the program calls through: the entries are dealt to them,
    // one file per round.
    std::vector<size_t> slots;
    for (IntrFunc* f : {&gCurrentModeUpdate, &gModeTransitionCallback, &gModeVBlankCallback, &gVBlankCallback,
                        &gHBlankCallback, &gVCountCallback, &gVBlankHandlerOverride})
        slots.push_back(PortStateFileOffset(f));
    for (IntrFunc& f : gIntrTable) slots.push_back(PortStateFileOffset(&f));
    ASSERT_EQ(std::count(slots.begin(), slots.end(), 0u), 0);

    // Each hostile file is the saved one with a few words changed, sealed in
    // the other folder (its key made once, then kept); the file on disk gets
    // only the changed bytes.
    const std::vector<char> running = MachineBytes();
    std::string file = own;
    dir.Write("x.vlst", file);
    FILE* out = fopen(dir.File("x.vlst").c_str(), "r+b");
    ASSERT_NE(out, nullptr);
    const auto put = [&](size_t at, size_t n) {
        fseek(out, long(at), SEEK_SET);
        fwrite(&file[at], 1, n, out);
    };
    size_t refused = 0, cases = 0;
    std::vector<char> now;
    const auto loadForeign = [&](const std::vector<std::pair<size_t, uint64_t>>& changes) {
        for (auto [at, value] : changes) {
            memcpy(&file[at], &value, 8);
            put(at, 8);
        }
        PortConfigSetDataPath(other.path.c_str());
        const bool sealed = PortStateSeal(file.data(), file.size());
        PortConfigSetDataPath(dir.path.c_str());
        put(0, PORT_STATE_HEADER_SIZE);
        fflush(out);
        PortStateRequestLoad(dir.File("x.vlst").c_str());
        ServeStateRequests();
        MachineBytesInto(now);
        const bool ok = sealed && strcmp(PortUiNoticeText(), kSweepRefusal) == 0 && now == running;
        cases++;
        refused += ok;
        if (!ok && cases - refused <= 5) ADD_FAILURE() << "file at " << changes[0].first << ": " << PortUiNoticeText();
        for (const auto& change : changes) {
            memcpy(&file[change.first], &own[change.first], 8);
            put(change.first, 8);
        }
    };
    // A sanitizer build takes about 24 cases of each kind, spread over them
    // (a case costs it most of a second); the plain build takes them all.
#ifdef VL_SANITIZE_BUILD
    const size_t wordStep = std::max<size_t>(1, words.size() / 24);
    const size_t roundStep = std::max<size_t>(1, functions.size() / slots.size() / 24);
#else
    const size_t wordStep = 1, roundStep = 1;
#endif
    for (size_t w = 0; w < words.size(); w += wordStep) loadForeign({{words[w], 0x41414141}});
    for (size_t i = 0; i < functions.size(); i += slots.size() * roundStep) {
        std::vector<std::pair<size_t, uint64_t>> changes;
        for (size_t s = 0; s < slots.size() && i + s < functions.size(); s++)
            changes.push_back({slots[s], functions[i + s]});
        loadForeign(changes);
    }
    fclose(out);
    EXPECT_EQ(refused, cases);
    // The state as this installation wrote it loads.
    PortStateRequestLoad(path.c_str());
    ServeStateRequests();
    EXPECT_STREQ(PortUiNoticeText(), "State 7 loaded");
}

}  // namespace
