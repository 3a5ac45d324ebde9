// Crafted state files: a state the game wrote, one field set to a hostile
// value and resealed with the installation's own key, is still refused by the
// pointer checks and the machine keeps every byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_out.h"
#include "brm/brm_map_tables.h"
#include "frame/frame.h"
#include "frame/state.h"
#include "gba/memory.h"
#include "heap.h"
#include "intr.h"
#include "machine/raw_copy.h"
#include "machine_bytes.h"
#include "mode.h"
#include "mode_table.h"
#include "port/config.h"
#include "port/irq.h"
#include "port/port.h"
#include "port/ppu.h"
#include "port/wideview.h"
#include "taskpool.h"
#include "temp_dir.h"
#include "ui/ui.h"

namespace {

u8 CraftUpdate(void*, Task*) { return 1; }
void CraftCallback() {}
const TaskDesc kCraftTask = {"CRAFT", nullptr, CraftUpdate, nullptr, nullptr, 16};

const size_t kHeader = PORT_STATE_HEADER_SIZE;


std::vector<char> Machine() { return MachineBytes(); }
void PutMachine(const std::vector<char>& m) { PutMachineBytes(m); }

// Where the bytes at `p` (handheld memory or a game global) lie in a state file.
size_t FileOffset(const void* p) {
    const size_t at = PortStateFileOffset(p);
    if (!at) ADD_FAILURE() << "no place in a state for " << p;
    return at;
}

void Serve() {
    gPortInMainLoop = 1;
    PortStateService();
    gPortInMainLoop = 0;
}

// Sealed with this data folder's key: the checks behind the digest see it.
std::string Resealed(std::string file) {
    EXPECT_TRUE(PortStateSeal(file.data(), file.size()));
    return file;
}

struct CraftedState : testing::Test {
    TempDir dir;
    std::vector<char> before;
    TaskPool* pool = nullptr;
    Task* task = nullptr;

    void SetUp() override {
        PortConfigSetDataPath(dir.path.c_str());
        before = Machine();
        PutMachine(FreshMachineBytes());
        // A small running game: both heaps, a pool with one task, a mode and
        // its callbacks, the interrupt table, a menu sprite source.
        EwramHeapInit(GbaMem(EWRAM_START), 0x34000);
        IwramHeapInit(GbaMem(IWRAM_START), 0x6800);
        pool = static_cast<TaskPool*>(EwramAlloc(sizeof(TaskPool)));
        TaskPoolInit(pool, 4);
        task = TaskCreate(pool, &kCraftTask, nullptr);
        ASSERT_NE(task, nullptr);
        InitIntrTable();
        gCurrentMode = &gModeTitle;
        gCurrentModeUpdate = CraftCallback;
        gPendingMode = nullptr;
        gModeVBlankCallback = CraftCallback;
        PortMenuHeaderSource(GbaPtrFrom(ROM_START + 0x1000), GbaPtrFrom(ROM_START + 0x2000),
                             GbaPtrFrom(ROM_START + 0x3000));
    }
    void TearDown() override {
        if (pool) TaskPoolDestroy(pool);
        PutMachine(before);
    }

    std::string Save() {
        std::string path = dir.File("slot.vlst");
        PortStateRequestSave(path.c_str());
        Serve();
        return dir.Read("slot.vlst");
    }

    void Load(const std::string& file) {
        dir.Write("crafted.vlst", file);
        PortStateRequestLoad(dir.File("crafted.vlst").c_str());
        Serve();
    }
};

template <typename T>
void Put(std::string* file, size_t at, T value) {
    memcpy(&(*file)[at], &value, sizeof value);
}

TEST_F(CraftedState, EachHostileFieldRefusesTheWholeFile) {
    const std::string good = Save();
    ASSERT_GT(good.size(), kHeader);
    // The renderer's pointers sit in its device block: found by their value.
    const u64 headerFrame = ROM_START + 0x1000;
    const size_t frameAt = good.rfind(std::string(reinterpret_cast<const char*>(&headerFrame), 8));
    ASSERT_NE(frameAt, std::string::npos);

    struct Case {
        const char* name;
        size_t at;
        u64 value;
        int bytes;
    };
    HeapBlock* taskBlock = reinterpret_cast<HeapBlock*>(pool->tasks.get()) - 1;
    const Case cases[] = {
        {"VBlank callback", FileOffset(&gModeVBlankCallback), 0x41414141, 8},
        {"mode update to data", FileOffset(&gCurrentModeUpdate), reinterpret_cast<uintptr_t>(&kCraftTask), 8},
        {"mode record inside a record", FileOffset(&gCurrentMode), reinterpret_cast<uintptr_t>(&gModeTitle) + 8, 8},
        {"pending mode not a mode", FileOffset(&gPendingMode), reinterpret_cast<uintptr_t>(&kCraftTask), 8},
        {"interrupt handler", FileOffset(&gIntrTable[1]), 0x41414141, 8},
        {"interrupt slot pointer", FileOffset(&gIntrTableVBlank), reinterpret_cast<uintptr_t>(&gIntrTable[1]) + 4, 8},
        {"task descriptor", FileOffset(&task->desc), GbaAddr(&gModeTitle), 4},
        {"task update", FileOffset(&task->update), 0x41414141, 4},
        {"task work", FileOffset(&task->work), EWRAM_START + 0x100, 4},
        {"pool link", FileOffset(&task->node.next), EWRAM_START + 0x30000, 4},
        {"pool list head", FileOffset(&pool->head.activeHead), 0x41414141, 4},
        {"pool array", FileOffset(&pool->tasks), GbaAddr(pool->tasks.get()) + 4, 4},
        {"heap block link", FileOffset(&taskBlock->next), GbaAddr(taskBlock) + 64, 4},
        {"heap block size", FileOffset(&taskBlock->size), 0x7FFFFFE0, 4},
        {"host buffer pointer", frameAt, 0x41414141, 8},
        {"host buffer in the program", frameAt, reinterpret_cast<uintptr_t>(&kCraftTask), 8},
    };
    gPortStateSlot = 3;
    const std::vector<char> running = Machine();
    for (const Case& c : cases) {
        std::string file = good;
        if (c.bytes == 4)
            Put(&file, c.at, u32(c.value));
        else
            Put(&file, c.at, c.value);
        Load(Resealed(file));
        EXPECT_STREQ(PortUiNoticeText(), "State 3: damaged") << c.name;
        EXPECT_TRUE(Machine() == running) << c.name;
    }
    // The file as written loads.
    Load(good);
    EXPECT_STREQ(PortUiNoticeText(), "State 3 loaded");
}

// The renderer's latched block tables load where the background engine
// draws from (the picture-book world's tables are the game's own globals),
// and nowhere else.
TEST_F(CraftedState, LatchedMapsLoadWhereTheEngineDrawsFrom) {
    struct Case {
        const char* name;
        u32 map;
        const char* notice;
    } cases[] = {
        {"handheld memory", EWRAM_START + 0x100, "State 3 loaded"},
        {"the game's own block table", GbaAddr(gBrmBg1MapBlocks), "State 3 loaded"},
        {"misaligned", GbaAddr(gBrmBg1MapBlocks) + 2, "State 3: damaged"},
        {"host memory outside the program", 0x41414140, "State 3: damaged"},
    };
    gPortStateSlot = 3;
    for (const Case& c : cases) {
        u8 entries[4 * PORT_BGENTRY_SIZE] = {};
        u8* e = entries + 1 * PORT_BGENTRY_SIZE;
        memcpy(e + PORT_BGENTRY_MAP, &c.map, 4);
        e[PORT_BGENTRY_WIDTH] = 2;
        e[PORT_BGENTRY_HEIGHT] = 2;
        PortLatchBgMaps(reinterpret_cast<const BgEntry*>(entries));
        Load(Save());
        EXPECT_STREQ(PortUiNoticeText(), c.notice) << c.name;
    }
    PortLatchBgMaps(nullptr);
}

}  // namespace
