#pragma once
// List pools: records linked through an embedded node, either in the free
// list or in the active list, so creating and destroying never allocates.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"

#define LIST_NODE_ACTIVE 1
#define LIST_NODE_SKIP 2  // stays in the list but the walks pass over it

struct ListNode {
    GbaPtr<void> owner;  // the record that holds this node
    GbaPtr<ListNode> prev;
    GbaPtr<ListNode> next;
    u16 flags;
    GbaPtr<ListNode> self;  // set when activated
};
static_assert(sizeof(ListNode) == 20);
static_assert(offsetof(ListNode, flags) == 12);
static_assert(offsetof(ListNode, self) == 16);

struct ListPool {
    GbaPtr<ListNode> freeHead;
    GbaPtr<ListNode> freeTail;
    GbaPtr<ListNode> activeHead;
    GbaPtr<ListNode> activeTail;
};
static_assert(sizeof(ListPool) == 16);

// Primitives on any head/tail pair.
void ListAppend(ListNode* node, GbaPtr<ListNode>* head, GbaPtr<ListNode>* tail);
void ListInsertAfter(ListNode* node, GbaPtr<ListNode>* head, GbaPtr<ListNode>* tail, ListNode* after);
void ListInsertBefore(ListNode* node, GbaPtr<ListNode>* head, GbaPtr<ListNode>* tail, ListNode* before);
void ListRemove(ListNode* node, GbaPtr<ListNode>* head, GbaPtr<ListNode>* tail);

void ListPoolInit(ListPool* pool);
void ListPoolAddFree(ListNode* item, ListPool* pool, void* owner);
void ListNodeInit(ListNode* item, ListPool* pool, void* owner);
void ListPoolActivate(ListNode* item, ListPool* pool);
void ListPoolActivateAfter(ListNode* item, ListPool* pool, ListNode* position);
void ListPoolActivateBefore(ListNode* item, ListPool* pool, ListNode* position);
void* ListPoolRelease(ListNode* item, ListPool* pool);
void ListPoolAppend(ListNode* item, ListPool* pool);
void ListPoolInsertAfter(ListNode* item, ListPool* pool, ListNode* position);
void ListPoolInsertBefore(ListNode* item, ListPool* pool, ListNode* position);
void* ListPoolRemove(ListNode* item, ListPool* pool);

void* ListPoolFirst(const ListPool* pool);
void* ListPoolNext(const ListNode* item);
void* ListPoolLast(const ListPool* pool);
void* ListPoolPrev(const ListNode* item);
void* ListPoolFirstFree(const ListPool* pool);
