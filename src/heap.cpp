// The EWRAM and IWRAM heaps.
#include "heap.h"

#include <initializer_list>

#include "gba/memory.h"
#include "port/port.h"
#include "taskpool.h"

// Two separate heaps run on one set of routines that take a Heap, with thin EWRAM and IWRAM
// wrappers passing their own. Each heap is a chain of adjoining blocks between two sentinels, and
// a second chain threads through the free ones. Allocation takes the first free block that fits,
// and freeing merges a block with its free neighbours and puts it at the front of the free chain.
// A pointer coming back is checked against its header before anything is written. HeapInit has to
// run first; until then an allocation returns null.
#define HEAP_BLOCK_ALIGN 32
#define EWRAM_HEAP_SIZE 0x34000u
#define IWRAM_HEAP_SIZE 0x6800u

static Heap sEwramHeap;
static Heap sIwramHeap;
static u32 sRefusedFrees;

// Inverse of DataOf: the header lies directly below the memory handed out. The result is only
// arithmetic, so LiveBlock has to check it before it is used.
static HeapBlock* BlockOf(const void* ptr) {
    return reinterpret_cast<HeapBlock*>(reinterpret_cast<uintptr_t>(ptr) - sizeof(HeapBlock));
}

static void* DataOf(HeapBlock* block) { return block + 1; }

void HeapInit(void* addr, u32 size, Heap* heap) {
    // Rounded down, so the end sentinel stays inside the given memory. With 0x6800 bytes the one
    // free block gets 26624 - 64 = 26560.
    size &= ~u32(HEAP_BLOCK_ALIGN - 1);
    HeapBlock* start = static_cast<HeapBlock*>(addr);
    HeapBlock* free = start + 1;
    HeapBlock* end = reinterpret_cast<HeapBlock*>(static_cast<u8*>(addr) + size - sizeof(HeapBlock));

    // Both sentinels have a negative size, so HeapFree never takes them for free neighbours and
    // never merges across the heap's ends.
    start->size = -HEAP_BLOCK_ALIGN;
    start->prevFree = nullptr;
    start->nextFree = free;
    start->prev = nullptr;
    start->next = free;

    free->size = s32(size) - 2 * HEAP_BLOCK_ALIGN;
    free->prevFree = start;
    free->nextFree = end;
    free->prev = start;
    free->next = end;

    end->size = -1;
    end->prevFree = free;
    end->nextFree = nullptr;
    end->prev = free;
    end->next = nullptr;

    for (HeapBlock* b : {start, free, end}) {
        b->allocFlag = 0;
        b->name = heap->name;
        b->self = b;
    }
    heap->start = start;
    heap->end = end;
    heap->allocFlag = 0;
}

bool HeapContains(const void* ptr, const Heap* heap) {
    const u8* p = static_cast<const u8*>(ptr);
    // Both ends are exclusive: the sentinels' own addresses do not count as inside, and neither
    // does null.
    return p && p > reinterpret_cast<const u8*>(heap->start.get()) && p < reinterpret_cast<const u8*>(heap->end.get());
}

// The size wanted includes the header. The walk starts at the most recently freed block and takes
// the first that fits, not the best one; null when none does.
HeapBlock* HeapFindFreeBlock(s32 size, const Heap* heap) {
    HeapBlock* end = heap->end;
    for (HeapBlock* b = heap->start->nextFree; b && b != end; b = b->nextFree) {
        if (b->size >= size) return b;
    }
    return nullptr;
}

// The block's own two links keep their old values; the caller overwrites them or gives up the
// header.
void HeapUnlinkFreeBlock(HeapBlock* block) {
    HeapBlock* prev = block->prevFree;
    HeapBlock* next = block->nextFree;
    if (prev) prev->nextFree = next;
    if (next) next->prevFree = prev;
}

void* HeapAlloc(u32 size, Heap* heap) {
    if (size == 0 || !heap->start) return nullptr;
    // Larger than any heap: also keeps the rounding below from wrapping.
    if (size > 0x7FFFFF00u) return nullptr;
    // Adds the 32-byte header and rounds up to 32: 28 bytes need 64, 33 bytes need 96.
    s32 need = s32((size + 63) & ~u32(HEAP_BLOCK_ALIGN - 1));

    HeapBlock* block = HeapFindFreeBlock(need, heap);
    if (!block) return nullptr;

    // A remainder below 64 bytes is not split off but goes with the block. With need 64, a block
    // of 96 is handed out whole, while one of 128 is split into 64 and 64.
    if (block->size < need + 2 * HEAP_BLOCK_ALIGN) {
        HeapUnlinkFreeBlock(block);
    } else {
        // Cut from the end so the free block keeps its place in both lists.
        block->size -= need;
        // Relies on the size already being reduced: a free block of 256 with need 64 shrinks to
        // 192, and the cut begins 192 bytes in.
        HeapBlock* cut = reinterpret_cast<HeapBlock*>(reinterpret_cast<u8*>(block) + block->size);
        cut->size = need;
        cut->prev = block;
        cut->next = block->next;
        if (cut->next) cut->next->prev = cut;
        block->next = cut;
        block = cut;
    }
    // The negative size and the self word together mark the block as live; LiveBlock demands both.
    block->size = -block->size;
    block->prevFree = nullptr;
    block->nextFree = nullptr;
    block->allocFlag = heap->allocFlag ? 1 : 0;
    block->name = heap->name;
    block->self = block;
    return DataOf(block);
}

// A live block of this heap: inside it, after the start sentinel, with its
// self word and a negative size. Anything else is not ours to touch.
static HeapBlock* LiveBlock(const void* ptr, const Heap* heap) {
    if (!ptr || !heap->start || !HeapContains(ptr, heap)) return nullptr;
    HeapBlock* block = BlockOf(ptr);
    // A pointer to the first 32 bytes after the start sentinel passes HeapContains, yet its header
    // would be the sentinel itself.
    if (block <= heap->start.get()) return nullptr;
    if (block->self.get() != block || block->size >= 0) return nullptr;
    return block;
}

void HeapFree(void* ptr, Heap* heap) {
    if (!ptr) return;
    HeapBlock* block = LiveBlock(ptr, heap);
    if (!block) {
        // Only the first 16 refusals are logged, counted over both heaps together.
        if (sRefusedFrees++ < 16)
            PortLog("heap: refused free of %08x (%s)", unsigned(GbaAddr(ptr)), heap->name ? heap->name.get() : "?");
        return;
    }
    // A pool in the freed memory is gone even if its owner never destroyed it.
    TaskPoolForgetRange(ptr, reinterpret_cast<u8*>(block) + u32(-block->size));
    // The sign may change only after the range above is computed, since that negates the still
    // negative size.
    block->size = -block->size;

    HeapBlock* prev = block->prev;
    // Free blocks of 64 and 128 around a freed one of 96 end up as a single block of 288. Each
    // neighbour leaves the free list before it is absorbed, because the merged block is linked in
    // anew below.
    if (prev && prev->size > 0) {
        HeapUnlinkFreeBlock(prev);
        prev->size += block->size;
        prev->next = block->next;
        if (block->next) block->next->prev = prev;
        block->prev = nullptr;
        block->next = nullptr;
        // The absorbed header now lies inside a larger block; without its self word, a later free
        // through the old pointer is refused.
        block->self = nullptr;
        block = prev;
    }
    // Read after the merge above, when block may already be the previous one with its link moved
    // on.
    HeapBlock* next = block->next;
    if (next && next->size > 0) {
        HeapUnlinkFreeBlock(next);
        block->size += next->size;
        block->next = next->next;
        if (next->next) next->next->prev = block;
        next->prev = nullptr;
        next->next = nullptr;
        next->self = nullptr;
    }

    // Goes in right behind the start sentinel, so the next search tries this block first.
    HeapBlock* start = heap->start;
    block->prevFree = start;
    block->nextFree = start->nextFree;
    if (start->nextFree) start->nextFree->prevFree = block;
    start->nextFree = block;
    block->self = nullptr;
}

// Counts the header and any remainder that was not split off, so it is larger than the size asked
// for. 0 for a pointer that is no live block.
u32 HeapGetBlockSize(const void* ptr, const Heap* heap) {
    HeapBlock* block = LiveBlock(ptr, heap);
    return block ? u32(-block->size) : 0;
}

// Headers are included and the blocks may lie apart, so a single allocation of this size cannot
// succeed.
u32 HeapGetFreeTotal(const Heap* heap) {
    if (!heap->start) return 0;
    u32 total = 0;
    HeapBlock* end = heap->end;
    for (HeapBlock* b = heap->start->nextFree; b && b != end; b = b->nextFree) total += u32(b->size);
    return total;
}

void EwramHeapInit(void* addr, u32 size) {
    // The name comes before HeapInit, which copies it into the first three headers.
    sEwramHeap.name = "HEAP_SYSTEM";
    HeapInit(addr, size, &sEwramHeap);
    TaskPoolForgetRange(addr, static_cast<u8*>(addr) + size);
}
void* EwramAlloc(u32 size) { return HeapAlloc(size, &sEwramHeap); }
void EwramFree(void* ptr) { HeapFree(ptr, &sEwramHeap); }
u32 EwramGetBlockSize(const void* ptr) { return HeapGetBlockSize(ptr, &sEwramHeap); }
u32 EwramGetFreeTotal() { return HeapGetFreeTotal(&sEwramHeap); }
// Applies to blocks allocated from now on; existing ones keep their label. Only the pointer is
// stored, so the text has to outlive the blocks that carry it.
void SetEwramHeapName(const char* label) { sEwramHeap.name = label; }
const char* GetEwramHeapName() { return sEwramHeap.name; }
void SetEwramHeapAllocFlag(u8 flag) { sEwramHeap.allocFlag = flag; }

void IwramHeapInit(void* addr, u32 size) {
    sIwramHeap.name = "HEAPCPU_SYSTEM";
    HeapInit(addr, size, &sIwramHeap);
    TaskPoolForgetRange(addr, static_cast<u8*>(addr) + size);
}
void* IwramAlloc(u32 size) { return HeapAlloc(size, &sIwramHeap); }
void IwramFree(void* ptr) { HeapFree(ptr, &sIwramHeap); }
u32 IwramGetBlockSize(const void* ptr) { return HeapGetBlockSize(ptr, &sIwramHeap); }
u32 IwramGetFreeTotal() { return HeapGetFreeTotal(&sIwramHeap); }
void SetIwramHeapName(const char* label) { sIwramHeap.name = label; }
const char* GetIwramHeapName() { return sIwramHeap.name; }
void SetIwramHeapAllocFlag(u8 flag) { sIwramHeap.allocFlag = flag; }

void* GetEwramHeapStart() { return GbaPtrFrom(EWRAM_START); }
u32 GetEwramHeapSize() { return EWRAM_HEAP_SIZE; }
void* GetIwramHeapStart() { return GbaPtrFrom(IWRAM_START); }
u32 GetIwramHeapSize() { return IWRAM_HEAP_SIZE; }


// ---- state checks ----

// A heap restored from a state file: the block chain runs from the start
// sentinel to the end sentinel inside [lo, hi), every block where the one
// before it ends, linked both ways, a live block naming itself; the free list
// holds only free blocks of that chain and ends at the end sentinel.
static const char* CheckHeap(const Heap* heap, u32 lo, u32 hi) {
    if (!heap->start && !heap->end) return nullptr;  // not made yet
    const u32 s = heap->start.addr, e = heap->end.addr;
    if (s < lo || s >= e || e > hi - HEAP_BLOCK_ALIGN || s % HEAP_BLOCK_ALIGN || e % HEAP_BLOCK_ALIGN)
        return "heap bounds";
    const u32 slots = (e - s) / HEAP_BLOCK_ALIGN + 1;
    // Sized for EWRAM, the larger region, so it also covers the IWRAM heap.
    u8 isBlock[EWRAM_SIZE / HEAP_BLOCK_ALIGN / 8] = {};  // a bit per 32-byte slot
    u32 prev = 0;
    for (u32 b = s;;) {
        const HeapBlock* block = GbaPtrFrom<HeapBlock>(b);
        if (block->prev.addr != prev) return "heap block back link";
        // A block 320 bytes in is slot 10, which is bit 2 of byte 1.
        isBlock[(b - s) / HEAP_BLOCK_ALIGN / 8] |= u8(1 << ((b - s) / HEAP_BLOCK_ALIGN % 8));
        if (b == e) {
            if (block->next) return "heap end link";
            break;
        }
        const s32 size = block->size;
        // Negated as unsigned, so even the lowest s32 value does not overflow.
        const u32 len = size < 0 ? 0u - u32(size) : u32(size);
        // A length of at least 32 that never passes the end makes each step advance, so the walk
        // stops at the end sentinel even on damaged data.
        if (len < HEAP_BLOCK_ALIGN || len % HEAP_BLOCK_ALIGN || len > e - b) return "heap block size";
        if (block->next.addr != b + len) return "heap block link";
        if (size < 0 && b != s && block->self.addr != b) return "heap block self";
        prev = b;
        b += len;
    }
    u32 back = s, steps = 0;
    for (u32 f = heap->start->nextFree.addr; f != e; f = GbaPtrFrom<HeapBlock>(f)->nextFree.addr) {
        // The step limit ends a looping list, and the range and alignment tests come before the
        // bit lookup and before the block is read.
        if (++steps > slots || f <= s || f > e || (f - s) % HEAP_BLOCK_ALIGN ||
            !(isBlock[(f - s) / HEAP_BLOCK_ALIGN / 8] >> ((f - s) / HEAP_BLOCK_ALIGN % 8) & 1))
            return "heap free list link";
        const HeapBlock* block = GbaPtrFrom<HeapBlock>(f);
        if (block->size <= 0 || block->prevFree.addr != back) return "heap free list block";
        back = f;
    }
    // With no free block left, the end sentinel has to point back at the start sentinel.
    if (heap->end->prevFree.addr != back) return "heap free list tail";
    return nullptr;
}

const char* HeapStateCheck() {
    if (const char* why = CheckHeap(&sEwramHeap, EWRAM_START, EWRAM_START + EWRAM_SIZE)) return why;
    return CheckHeap(&sIwramHeap, IWRAM_START, IWRAM_START + IWRAM_SIZE);
}
