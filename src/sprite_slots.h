#pragma once
// First-fit placement of tile and palette slots over a pool's active list,
// which stays in ascending index order.
#include "sprite.h"

// The position for `count` units and the live slot to insert after (null:
// before the first live slot, or into an empty list); false when none fits.
template <typename Slot>
bool FindObjSlotPlace(const ObjListPool* pool, u32 count, u16* index, Slot** after) {
    const s32 start = pool->rangeStart, end = pool->rangeEnd;
    Slot* first = static_cast<Slot*>(ListPoolFirst(&pool->pool));
    *after = nullptr;
    // A request larger than the whole range never fits, even with no live slot.
    if (!first) {
        if (start + s32(count) > end) return false;
        *index = u16(start);
        return true;
    }
    if (s32(first->index) - start >= s32(count)) {
        *index = u16(start);
        return true;
    }
    for (Slot* s = first; s; s = static_cast<Slot*>(ListPoolNext(&s->node))) {
        const s32 candidate = s32(s->index) + s->count;
        if (candidate + s32(count) > end) return false;
        Slot* next = static_cast<Slot*>(ListPoolNext(&s->node));
        const s32 limit = next ? s32(next->index) : end;
        if (limit - candidate >= s32(count)) {
            *index = u16(candidate);
            *after = s;
            return true;
        }
    }
    return false;
}

// Takes a free slot and links it at its place; null when no slot or place is free.
template <typename Slot>
Slot* TakeObjSlot(ObjListPool* pool, u32 count) {
    Slot* slot = static_cast<Slot*>(ListPoolFirstFree(&pool->pool));
    if (!slot) return nullptr;
    u16 index;
    Slot* after;
    if (!FindObjSlotPlace(pool, count, &index, &after)) return nullptr;
    Slot* first = static_cast<Slot*>(ListPoolFirst(&pool->pool));
    if (after)
        ListPoolActivateAfter(&slot->node, &pool->pool, &after->node);
    else if (first)
        ListPoolActivateBefore(&slot->node, &pool->pool, &first->node);
    else
        ListPoolActivate(&slot->node, &pool->pool);
    slot->index = index;
    slot->count = u16(count);
    slot->refCount = 0;
    slot->self = slot;
    return slot;
}

// Returns a live slot to the free list; a slot that is not live is left alone
// so that a double release cannot corrupt the lists.
template <typename Slot>
void ReleaseObjSlot(ObjListPool* pool, Slot* slot) {
    if (!(slot->node.flags & LIST_NODE_ACTIVE)) return;
    slot->self = nullptr;
    ListPoolRelease(&slot->node, &pool->pool);
}
