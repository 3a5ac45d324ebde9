#pragma once
// The EWRAM and IWRAM heaps: 32-byte block headers, first fit over a free list
// ordered by recency, blocks split from the end of a free block and merged
// with both neighbours on free.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"

// Header in front of every block; the block's memory follows it directly.
struct HeapBlock {
    s32 size;  // bytes including the header; positive free, negative allocated
    GbaPtr<HeapBlock> prevFree;
    GbaPtr<HeapBlock> nextFree;
    GbaPtr<HeapBlock> prev;
    GbaPtr<HeapBlock> next;
    u32 allocFlag;
    GbaPtr<const char> name;
    GbaPtr<HeapBlock> self;  // the header itself while allocated
};
static_assert(sizeof(HeapBlock) == 32);
static_assert(offsetof(HeapBlock, prevFree) == 4);
static_assert(offsetof(HeapBlock, next) == 16);
static_assert(offsetof(HeapBlock, name) == 24);
static_assert(offsetof(HeapBlock, self) == 28);

struct Heap {
    GbaPtr<HeapBlock> start;  // start sentinel at the heap's first byte
    GbaPtr<HeapBlock> end;    // end sentinel in the last 32 bytes
    u8 allocFlag;
    GbaPtr<const char> name;
};
static_assert(sizeof(Heap) == 16);

void HeapInit(void* addr, u32 size, Heap* heap);
void* HeapAlloc(u32 size, Heap* heap);
void HeapFree(void* ptr, Heap* heap);
u32 HeapGetBlockSize(const void* ptr, const Heap* heap);
u32 HeapGetFreeTotal(const Heap* heap);
bool HeapContains(const void* ptr, const Heap* heap);
HeapBlock* HeapFindFreeBlock(s32 size, const Heap* heap);
void HeapUnlinkFreeBlock(HeapBlock* block);

void EwramHeapInit(void* addr, u32 size);
void* EwramAlloc(u32 size);
void EwramFree(void* ptr);
u32 EwramGetBlockSize(const void* ptr);
u32 EwramGetFreeTotal();
void SetEwramHeapName(const char* label);
const char* GetEwramHeapName();
void SetEwramHeapAllocFlag(u8 flag);

void IwramHeapInit(void* addr, u32 size);
void* IwramAlloc(u32 size);
void IwramFree(void* ptr);
u32 IwramGetBlockSize(const void* ptr);
u32 IwramGetFreeTotal();
void SetIwramHeapName(const char* label);
const char* GetIwramHeapName();
void SetIwramHeapAllocFlag(u8 flag);

void* GetEwramHeapStart();
u32 GetEwramHeapSize();
void* GetIwramHeapStart();
u32 GetIwramHeapSize();

// After a state load: null when both heaps hold together, else what does not.
const char* HeapStateCheck();
