// Background tile animation: a room's scripts (frame commands, loop, end, a
// list without entries, a loop that never yields) and the story's built-in
// animations, checked by the tile copies each tick queues.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bg.h"
#include "engine_reset.h"
#include "evt/evt_data.h"
#include "gba/memory.h"
#include "heap.h"
#include "main.h"
#include "evt/evt_map_anim.h"
#include "map/map_anm.h"
#include "synthetic_cart.h"
#include "vtrans.h"

namespace {

// Runs the two background animation tasks through their descriptors, init and then update, on one
// work buffer, and reads from the destination tiles which frame was copied. Scripts, lists and
// tile data are written to the synthetic cartridge first, and LoadIntoRom has to follow each
// change before init reads them. An update only queues its copy, so a tick marks the destination,
// updates, flushes the queue and looks at what replaced the mark. Tests of idle or stopped slots
// look at the slots or the queue count instead.
constexpr u32 kTiles = ROM_START + 0x1000;  // 4 frames of 64 bytes; byte i of frame f is 16 f + 1
constexpr u32 kScripts = ROM_START + 0x2000;
constexpr u32 kList = ROM_START + 0x3000;
constexpr u16 kFrameSize = 64;
// As 16-bit words these are 0xFF00 and 0xFF01, negative where the durations and frame numbers used
// here are not. The unknown word tested below, -254, is 0xFF02.
constexpr s16 kEnd = -256, kLoop = -255;  // control words: low byte 0 and 1

struct AnmTest : testing::Test {
    SyntheticCart cart;
    // Raw memory viewed as MapAnmWork, hence the alignment. It keeps its contents between init
    // calls within a test.
    alignas(4) u8 work[sizeof(MapAnmWork)] = {};
    void SetUp() override {
        ResetDisplayEngineForTest();
        // The frames hold 1, 17, 33 and 49, so one byte is enough to tell them apart and none
        // equals the 0xEE mark.
        for (u32 f = 0; f < 4; f++)
            for (u32 i = 0; i < kFrameSize; i++) cart.Put8(kTiles + f * kFrameSize + i, u8(16 * f + 1));
        // Slot destinations are built on background 2's character base, so it has to be set before
        // any init.
        SetupBg(2, 0, 29, 0);
    }
    // A tile takes 32 bytes, so a 64-byte frame covers two tiles, and entries at offsets 0 and 2
    // do not overlap.
    u8* Dest(u8 tileOffset) { return GetBgCharBase(2) + MAP_ANM_DEST_OFFSET + tileOffset * 32; }
    void PutScript(u32 at, std::vector<s16> words) {
        for (size_t i = 0; i < words.size(); i++) cart.Put16(at + 2 * u32(i), u16(words[i]));
    }
    void PutList(std::vector<MapAnmEntry> entries) {
        // An empty entry ends the list, so PutList({}) writes nothing but the end mark.
        entries.push_back({});
        cart.PutBytes(kList, entries.data(), entries.size() * sizeof(MapAnmEntry));
    }
    // One tick of the room task: the frame copied at `dest`, or -1 for none.
    int Tick(const TaskDesc& desc, u8* dest) {
        memset(dest, 0xEE, kFrameSize);
        desc.update(work, nullptr);
        // Without the flush the copy would still be waiting in the queue and every tick would read
        // as -1.
        FlushDma3Queue();
        return dest[0] == 0xEE ? -1 : (dest[0] - 1) / 16;
    }
    std::vector<int> Ticks(int n, u8 tileOffset = 0) {
        std::vector<int> out;
        for (int i = 0; i < n; i++) out.push_back(Tick(gTaskDescMapAnm, Dest(tileOffset)));
        return out;
    }
};

TEST_F(AnmTest, ScriptsCopyTheirFramesOnTheFirstTickOfEachCommand) {
    struct Case {
        const char* what;
        std::vector<s16> script;
        std::vector<int> copies;
    };
    // A command is a duration and a frame. In the last case (2, 1) copies frame 1 on tick 0 and
    // waits on tick 1, (1, 3) copies frame 3 on tick 2, and the end word leaves it there.
    const Case cases[] = {
        {"(3, 2) and loop: frame 2 every third tick", {3, 2, kLoop}, {2, -1, -1, 2, -1, -1, 2}},
        {"duration 0: the same frame every tick", {0, 1}, {1, 1, 1, 1}},
        {"two frames then end: the last stays, nothing more", {2, 1, 1, 3, kEnd}, {1, -1, 3, -1, -1}},
    };
    for (const Case& c : cases) {
        PutScript(kScripts, c.script);
        PutList({{kScripts, kTiles, kFrameSize, 4, 0}});
        cart.LoadIntoRom();
        gTaskDescMapAnm.init(work, GBA_PTR(const void, kList));
        EXPECT_EQ(Ticks(int(c.copies.size()), 4), c.copies) << c.what;
    }
}

TEST_F(AnmTest, EntriesFillSlotsInOrderAndAnEmptyListLeavesThemIdle) {
    PutScript(kScripts, {1, 0, kLoop});
    PutScript(kScripts + 0x100, {1, 3, kLoop});
    PutList({{kScripts, kTiles, kFrameSize, 0, 0}, {kScripts + 0x100, kTiles, kFrameSize, 2, 0}});
    cart.LoadIntoRom();
    gTaskDescMapAnm.init(work, GBA_PTR(const void, kList));
    const MapAnmWork* w = reinterpret_cast<const MapAnmWork*>(work);
    EXPECT_EQ(GbaAddr(w->slots[1].dest.get()), GbaAddr(Dest(2)));
    EXPECT_FALSE(w->slots[2].script);
    EXPECT_EQ(Ticks(1, 2), std::vector<int>{3});

    PutList({});
    cart.LoadIntoRom();
    // A list holding only its end mark and a null list must behave the same.
    for (const void* list : {GBA_PTR(const void, kList), static_cast<const void*>(nullptr)}) {
        gTaskDescMapAnm.init(work, list);
        // Slots 0 and 1 still held scripts from the first half, so this also shows that init
        // clears old ones.
        for (const MapAnmSlot& s : w->slots) EXPECT_FALSE(s.script);
        gTaskDescMapAnm.update(work, nullptr);
        EXPECT_EQ(gDma3Requests->requestCount, 0u);
    }
}

TEST_F(AnmTest, ALoopWithoutAFrameCommandStopsItsSlot) {
    // The loop word jumps back to itself without reaching a frame, which would keep a single
    // update running forever if the slot were not stopped.
    PutScript(kScripts, {kLoop});
    PutScript(kScripts + 0x100, {-254});  // a control word of an unknown kind
    PutList({{kScripts, kTiles, kFrameSize, 0, 0}, {kScripts + 0x100, kTiles, kFrameSize, 2, 0}});
    cart.LoadIntoRom();
    gTaskDescMapAnm.init(work, GBA_PTR(const void, kList));
    gTaskDescMapAnm.update(work, nullptr);
    const MapAnmWork* w = reinterpret_cast<const MapAnmWork*>(work);
    EXPECT_FALSE(w->slots[0].script) << "the spinning script ends";
    EXPECT_FALSE(w->slots[1].script) << "the unknown command ends";
}

TEST_F(AnmTest, EventAnimationsCopyAtTheTablesFrames) {
    // Definition 2: one track of five frames of 6 ticks, 896 bytes to BG3 + 0x7000 + 3072.
    for (u32 i = 0; i < 5 * 1024; i += 1024) cart.Put8(0x0951D324u + i, u8(0x10 + i / 1024));
    cart.LoadIntoRom();
    SetupBg(3, 0, 28, 0);
    u8* dest = GetBgCharBase(3) + MAP_TILE_ANIM_DEST_OFFSET + 3072;
    s32 index = 2;
    gTaskDescMapAnim.init(work, &index);
    std::vector<int> copies;
    // Five frames of 6 ticks take 30, so 36 ticks also cover the return to frame 0 and the next
    // copy of frame 1.
    for (int t = 0; t < 36; t++) {
        memset(dest, 0xEE, 1);
        gTaskDescMapAnim.update(work, nullptr);
        FlushDma3Queue();
        // Packs tick and frame into one number: 1102 is frame 2 on tick 11, and 2900 is frame 0 on
        // tick 29.
        if (dest[0] != 0xEE) copies.push_back(t * 100 + dest[0] - 0x10);
    }
    // Frame 0 is not copied at the start; frames 1-4 then 0 after 6 ticks each.
    EXPECT_EQ(copies, (std::vector<int>{501, 1102, 1703, 2304, 2900, 3501}));

    for (s32 bad : {5, 6, -1}) {
        index = bad;
        gTaskDescMapAnim.init(work, &index);
        // Nothing is flushed between these ticks, so a copy queued by any of them would still be
        // counted below.
        for (int t = 0; t < 80; t++) gTaskDescMapAnim.update(work, nullptr);
        EXPECT_EQ(gDma3Requests->requestCount, 0u) << "index " << bad;
    }
}

}  // namespace
