// List pools and the doubly linked list primitives under them.
#include "listpool.h"

// Links the node in as the new tail; on an empty list it becomes the head too. Its old prev and
// next are overwritten unread, so it must already be out of any other list.
void ListAppend(ListNode* node, GbaPtr<ListNode>* head, GbaPtr<ListNode>* tail) {
    ListNode* last = *tail;
    node->prev = last;
    node->next = nullptr;
    if (last)
        last->next = node;
    else
        *head = node;
    *tail = node;
}

// A null after means the end of the list.
void ListInsertAfter(ListNode* node, GbaPtr<ListNode>* head, GbaPtr<ListNode>* tail, ListNode* after) {
    if (!after) {
        ListAppend(node, head, tail);
        return;
    }
    ListNode* next = after->next;
    node->prev = after;
    node->next = next;
    if (next)
        next->prev = node;
    else
        *tail = node;
    after->next = node;
}

// A null before also puts the node at the end, not at the head.
void ListInsertBefore(ListNode* node, GbaPtr<ListNode>* head, GbaPtr<ListNode>* tail, ListNode* before) {
    if (!before) {
        ListAppend(node, head, tail);
        return;
    }
    ListNode* prev = before->prev;
    node->next = before;
    node->prev = prev;
    if (prev)
        prev->next = node;
    else
        *head = node;
    before->prev = node;
}

// Closes the gap from the node's own links, so head and tail must belong to the list it is in:
// removing a sole node sets both to null. The node keeps its stale prev and next.
void ListRemove(ListNode* node, GbaPtr<ListNode>* head, GbaPtr<ListNode>* tail) {
    ListNode* prev = node->prev;
    ListNode* next = node->next;
    if (prev)
        prev->next = next;
    else
        *head = next;
    if (next)
        next->prev = prev;
    else
        *tail = prev;
}

void ListPoolInit(ListPool* pool) {
    pool->freeHead = nullptr;
    pool->freeTail = nullptr;
    pool->activeHead = nullptr;
    pool->activeTail = nullptr;
}

// Leaves the links and self untouched; clearing flags also drops LIST_NODE_SKIP.
void ListNodeInit(ListNode* item, ListPool*, void* owner) {
    item->owner = owner;
    item->flags = 0;
}

void ListPoolAddFree(ListNode* item, ListPool* pool, void* owner) {
    ListNodeInit(item, pool, owner);
    ListAppend(item, &pool->freeHead, &pool->freeTail);
}

static void MarkActive(ListNode* item) {
    item->flags |= LIST_NODE_ACTIVE;
    item->self = item;
}

// The item must be in the free list. Removal comes first because appending overwrites the links
// that ListRemove reads.
void ListPoolActivate(ListNode* item, ListPool* pool) {
    ListRemove(item, &pool->freeHead, &pool->freeTail);
    ListAppend(item, &pool->activeHead, &pool->activeTail);
    MarkActive(item);
}

// position must be an active node, or null for the end.
void ListPoolActivateAfter(ListNode* item, ListPool* pool, ListNode* position) {
    ListRemove(item, &pool->freeHead, &pool->freeTail);
    ListInsertAfter(item, &pool->activeHead, &pool->activeTail, position);
    MarkActive(item);
}

void ListPoolActivateBefore(ListNode* item, ListPool* pool, ListNode* position) {
    ListRemove(item, &pool->freeHead, &pool->freeTail);
    ListInsertBefore(item, &pool->activeHead, &pool->activeTail, position);
    MarkActive(item);
}

static void* OwnerOf(const ListNode* node) { return node ? node->owner.get() : nullptr; }

void* ListPoolRelease(ListNode* item, ListPool* pool) {
    // Read before the append below, which sets item->next to null.
    ListNode* next = item->next;
    ListRemove(item, &pool->activeHead, &pool->activeTail);
    ListAppend(item, &pool->freeHead, &pool->freeTail);
    // Only the active bit goes; LIST_NODE_SKIP survives into the next activation.
    item->flags &= ~LIST_NODE_ACTIVE;
    // Lets a walk go on after the release, but unlike ListPoolNext it can return a node marked
    // LIST_NODE_SKIP.
    return OwnerOf(next);
}

// For a node in neither list: nothing is unlinked from the free list here.
void ListPoolAppend(ListNode* item, ListPool* pool) {
    ListAppend(item, &pool->activeHead, &pool->activeTail);
    MarkActive(item);
}

void ListPoolInsertAfter(ListNode* item, ListPool* pool, ListNode* position) {
    ListInsertAfter(item, &pool->activeHead, &pool->activeTail, position);
    MarkActive(item);
}

void ListPoolInsertBefore(ListNode* item, ListPool* pool, ListNode* position) {
    ListInsertBefore(item, &pool->activeHead, &pool->activeTail, position);
    MarkActive(item);
}

// Unlike ListPoolRelease, leaves the item in neither list.
void* ListPoolRemove(ListNode* item, ListPool* pool) {
    ListNode* next = item->next;
    ListRemove(item, &pool->activeHead, &pool->activeTail);
    item->flags &= ~LIST_NODE_ACTIVE;
    return OwnerOf(next);
}

// Returns the given node itself when it is not marked, and null when the list runs out.
static const ListNode* SkipForward(const ListNode* node) {
    while (node && (node->flags & LIST_NODE_SKIP)) node = node->next;
    return node;
}

static const ListNode* SkipBackward(const ListNode* node) {
    while (node && (node->flags & LIST_NODE_SKIP)) node = node->prev;
    return node;
}

void* ListPoolFirst(const ListPool* pool) { return OwnerOf(SkipForward(pool->activeHead)); }
void* ListPoolNext(const ListNode* item) { return OwnerOf(SkipForward(item->next)); }
void* ListPoolLast(const ListPool* pool) { return OwnerOf(SkipBackward(pool->activeTail)); }
void* ListPoolPrev(const ListNode* item) { return OwnerOf(SkipBackward(item->prev)); }
// Only peeks: the node stays free until activated. Null means no free node is left.
void* ListPoolFirstFree(const ListPool* pool) { return OwnerOf(pool->freeHead); }
