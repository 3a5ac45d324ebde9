// Heaps: block sizes, first fit, splitting, merging, the free-list order and
// refusal of frees that are not live blocks of the heap.
#include <gtest/gtest.h>

#include <vector>

#include "gba/memory.h"
#include "heap.h"

namespace {

// A small heap of its own in EWRAM, apart from the game's.
struct HeapTest : testing::Test {
    static constexpr u32 kAddr = EWRAM_START + 0x38000;
    static constexpr u32 kSize = 0x1000;
    Heap heap{};

    void SetUp() override {
        heap.name = "TEST";
        HeapInit(GbaPtrFrom(kAddr), kSize, &heap);
    }
    HeapBlock* Header(void* p) { return static_cast<HeapBlock*>(p) - 1; }
    // Sizes of the free list in order, sentinels excluded.
    std::vector<s32> FreeList() {
        std::vector<s32> sizes;
        for (HeapBlock* b = heap.start->nextFree; b && b != heap.end.get(); b = b->nextFree) sizes.push_back(b->size);
        return sizes;
    }
    // Walks the address chain and checks that it covers the heap exactly.
    void ExpectChainConsistent() {
        u32 total = 0;
        HeapBlock* prev = nullptr;
        for (HeapBlock* b = heap.start; b; b = b->next) {
            EXPECT_EQ(b->prev.get(), prev);
            total += b == heap.end.get() ? 32 : u32(b->size < 0 ? -b->size : b->size);
            prev = b;
        }
        EXPECT_EQ(prev, heap.end.get());
        EXPECT_EQ(total, kSize);
    }
};

TEST_F(HeapTest, InitialLayout) {
    HeapBlock* start = heap.start;
    HeapBlock* free = start->next;
    EXPECT_EQ(GbaAddr(start), kAddr);
    EXPECT_EQ(start->size, -32);
    EXPECT_EQ(free->size, s32(kSize - 64));
    EXPECT_EQ(GbaAddr(heap.end.get()), kAddr + kSize - 32);
    EXPECT_EQ(heap.end->size, -1);
    EXPECT_EQ(free->nextFree.get(), heap.end.get());
    EXPECT_EQ(heap.end->prevFree.get(), free);
    EXPECT_STREQ(free->name.get(), "TEST");
    EXPECT_EQ(HeapGetFreeTotal(&heap), kSize - 64);
}

TEST_F(HeapTest, BlockSizeIsHeaderPlusRoundedRequest) {
    struct Case {
        u32 request;
        u32 block;
    } cases[] = {{1, 64}, {32, 64}, {33, 96}, {64, 96}, {100, 160}};
    for (const Case& c : cases) {
        void* p = HeapAlloc(c.request, &heap);
        ASSERT_NE(p, nullptr) << c.request;
        EXPECT_EQ(HeapGetBlockSize(p, &heap), c.block) << c.request;
        EXPECT_EQ(GbaAddr(p) % 32, 0u) << c.request;
        HeapFree(p, &heap);
    }
    EXPECT_EQ(HeapGetFreeTotal(&heap), kSize - 64);
}

TEST_F(HeapTest, SplitsFromTheEndOfTheFreeBlock) {
    HeapBlock* free = heap.start->next;
    u8* a = static_cast<u8*>(HeapAlloc(32, &heap));
    u8* b = static_cast<u8*>(HeapAlloc(32, &heap));
    EXPECT_EQ(GbaAddr(a), kAddr + kSize - 32 - 64 + 32);
    EXPECT_EQ(b + 64, a);
    EXPECT_EQ(free->size, s32(kSize - 64 - 128));  // stays in place, shrunk
    EXPECT_EQ(Header(a)->self.get(), Header(a));
    EXPECT_EQ(Header(a)->size, -64);
    ExpectChainConsistent();
}

TEST_F(HeapTest, ExactFitAndRemainderRule) {
    // Leave a free block of exactly need + 32: handed out whole.
    u32 total = kSize - 64;
    void* big = HeapAlloc(total - 96 - 32, &heap);  // cuts total - 96 from the end
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(FreeList(), (std::vector<s32>{96}));
    void* whole = HeapAlloc(32, &heap);  // need 64, block 96 < 64 + 64
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(HeapGetBlockSize(whole, &heap), 96u);
    EXPECT_TRUE(FreeList().empty());
    HeapFree(whole, &heap);
    HeapFree(big, &heap);

    // A free block of need + 64 is split, leaving 64.
    big = HeapAlloc(total - 128 - 32, &heap);
    ASSERT_EQ(FreeList(), (std::vector<s32>{128}));
    void* split = HeapAlloc(32, &heap);
    EXPECT_EQ(HeapGetBlockSize(split, &heap), 64u);
    EXPECT_EQ(FreeList(), (std::vector<s32>{64}));
    ExpectChainConsistent();
}

TEST_F(HeapTest, FreeMergesNeighboursAndPutsTheResultFirst) {
    void* a = HeapAlloc(32, &heap);  // highest address
    void* b = HeapAlloc(32, &heap);
    void* c = HeapAlloc(32, &heap);
    void* guard = HeapAlloc(32, &heap);  // keeps c apart from the big free block
    HeapFree(a, &heap);
    HeapFree(c, &heap);
    // Recency order: c (freed last) first, then a, then the initial remainder.
    EXPECT_EQ(FreeList(), (std::vector<s32>{64, 64, s32(kSize - 64 - 256)}));
    EXPECT_EQ(heap.start->nextFree.get(), Header(c));
    HeapFree(b, &heap);  // between two free blocks: all three merge
    EXPECT_EQ(FreeList(), (std::vector<s32>{192, s32(kSize - 64 - 256)}));
    EXPECT_EQ(heap.start->nextFree.get(), Header(c));
    ExpectChainConsistent();
    HeapFree(guard, &heap);
    EXPECT_EQ(FreeList(), (std::vector<s32>{s32(kSize - 64)}));
    ExpectChainConsistent();
}

TEST_F(HeapTest, FirstFitTakesTheMostRecentlyFreedBlock) {
    void* a = HeapAlloc(64, &heap);
    void* gap = HeapAlloc(32, &heap);
    void* b = HeapAlloc(64, &heap);
    void* gap2 = HeapAlloc(32, &heap);
    HeapFree(a, &heap);
    HeapFree(b, &heap);
    EXPECT_EQ(HeapAlloc(64, &heap), b);
    EXPECT_EQ(HeapAlloc(64, &heap), a);
    (void)gap;
    (void)gap2;
}

TEST_F(HeapTest, RefusedFreesLeaveTheHeapIntact) {
    void* a = HeapAlloc(100, &heap);
    void* b = HeapAlloc(100, &heap);
    Heap other{};
    other.name = "OTHER";
    HeapInit(GbaPtrFrom(kAddr + kSize), 0x400, &other);
    void* foreign = HeapAlloc(32, &other);
    std::vector<s32> before = FreeList();

    HeapFree(a, &heap);
    std::vector<s32> afterOne = FreeList();
    HeapFree(a, &heap);                                // double free
    HeapFree(static_cast<u8*>(b) + 32, &heap);         // middle of a block
    HeapFree(foreign, &heap);                          // the other heap's block
    HeapFree(nullptr, &heap);                          // null
    HeapFree(GbaPtrFrom(kAddr + 32), &heap);           // would name the start sentinel
    HeapFree(GbaPtrFrom(kAddr + kSize), &heap);        // just past the end sentinel
    HeapFree(GbaPtrFrom(EWRAM_START + 0x100), &heap);  // outside
    EXPECT_NE(before, afterOne);
    EXPECT_EQ(FreeList(), afterOne);
    EXPECT_EQ(HeapGetBlockSize(b, &heap), 160u);
    EXPECT_EQ(HeapGetBlockSize(a, &heap), 0u);  // freed
    EXPECT_EQ(HeapGetBlockSize(foreign, &heap), 0u);
    EXPECT_EQ(HeapGetBlockSize(foreign, &other), 64u);
    EXPECT_EQ(heap.start->size, -32);
    ExpectChainConsistent();
}

TEST_F(HeapTest, ZeroHugeAndExhaustion) {
    EXPECT_EQ(HeapAlloc(0, &heap), nullptr);
    EXPECT_EQ(HeapAlloc(kSize, &heap), nullptr);
    EXPECT_EQ(HeapAlloc(0xFFFFFFFFu, &heap), nullptr);
    EXPECT_EQ(HeapAlloc(0xFFFFFFE0u, &heap), nullptr);
    std::vector<void*> blocks;
    while (void* p = HeapAlloc(200, &heap)) blocks.push_back(p);
    EXPECT_EQ(blocks.size(), size_t((kSize - 64) / 256));
    EXPECT_EQ(HeapAlloc(200, &heap), nullptr);
    for (void* p : blocks) HeapFree(p, &heap);
    EXPECT_EQ(FreeList(), (std::vector<s32>{s32(kSize - 64)}));
    ExpectChainConsistent();
}

TEST(EwramHeap, LargestRequestAndLabels) {
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    EXPECT_STREQ(GetEwramHeapName(), "HEAP_SYSTEM");
    EXPECT_EQ(EwramAlloc(0x34000 - 64 - 32 + 1), nullptr);
    void* p = EwramAlloc(0x34000 - 64 - 32);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(EwramGetFreeTotal(), 0u);
    EwramFree(p);
    EXPECT_EQ(EwramGetFreeTotal(), 0x34000u - 64);

    SetEwramHeapName("VTRANS");
    SetEwramHeapAllocFlag(5);
    void* q = EwramAlloc(8);
    EXPECT_STREQ(static_cast<HeapBlock*>(q)[-1].name.get(), "VTRANS");
    EXPECT_EQ(static_cast<HeapBlock*>(q)[-1].allocFlag, 1u);
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    EXPECT_STREQ(GetEwramHeapName(), "HEAP_SYSTEM");

    IwramHeapInit(GetIwramHeapStart(), GetIwramHeapSize());
    EXPECT_STREQ(GetIwramHeapName(), "HEAPCPU_SYSTEM");
    void* i = IwramAlloc(16);
    EXPECT_EQ(GbaAddr(i) >> 24, 3u);
    EXPECT_EQ(EwramGetBlockSize(i), 0u);  // not of this heap
    EwramFree(i);                         // refused
    EXPECT_EQ(IwramGetBlockSize(i), 64u);
    EXPECT_EQ(IwramGetFreeTotal(), 0x6800u - 64 - 64);
}

}  // namespace
