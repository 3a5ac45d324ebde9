// The friends' talk registry, the exit towards a friend's event and Bramble's
// ring of stumps.
#include "brm/brm_friends.h"
#include "brm/brm_mode.h"
#include "heap.h"
#include "player_progression.h"
#include "port/port.h"

// Keeps the list of colliders that can be talked to, each with its message, and finds the one an
// attack hits; it also leaves the world for a friend's event and counts Bramble's way around four
// stumps. The list lives on the heap between InitBrambleInteractions and FreeBrambleInteractions;
// outside that span adding gives no id and searching gives no message.
static BrambleInteractionRegistry* sBrmInteractions;

void InitBrambleInteractions() {
    // A block still held from before is used again and only emptied, which makes ids handed out
    // earlier stale.
    if (sBrmInteractions == nullptr)
        sBrmInteractions = static_cast<BrambleInteractionRegistry*>(EwramAlloc(sizeof(BrambleInteractionRegistry)));
    if (sBrmInteractions == nullptr) {
        PortLog("bramble: no room for the talk registry");
        return;
    }
    *sBrmInteractions = BrambleInteractionRegistry{};
}

void FreeBrambleInteractions() {
    if (sBrmInteractions != nullptr) EwramFree(sBrmInteractions);
    sBrmInteractions = nullptr;
}

const BrambleInteractionRegistry* GetBrambleInteractions() { return sBrmInteractions; }

u16 AddBrambleInteraction(const Collider* collider, u16 message) {
    BrambleInteractionRegistry* r = sBrmInteractions;
    if (r == nullptr || r->count >= BRM_INTERACTION_MAX) return BRM_INTERACTION_NONE;
    r->entries[r->count] = {collider, message, 1};
    // The id is the entry's index, so entries are disabled, not removed, and ids stay good until
    // the next init.
    return r->count++;
}

// Ids beyond the count (the "no id" of a full registry among them) are ignored.
void SetBrambleInteractionEnabled(u16 id, u8 enabled) {
    BrambleInteractionRegistry* r = sBrmInteractions;
    if (r == nullptr || id >= r->count) return;
    r->entries[id].enabled = enabled;
}

void SetBrmBurrowTalkBlocked(u8 blocked) {
    if (sBrmInteractions != nullptr) sBrmInteractions->burrowTalkBlocked = blocked;
}

u16 FindBrambleInteractionMessage() {
    const BrambleInteractionRegistry* r = sBrmInteractions;
    if (r == nullptr) return BRM_MESSAGE_NONE;
    for (u32 i = 0; i < r->count; i++) {
        const BrambleInteraction& e = r->entries[i];
        if (!e.enabled || !e.collider) continue;
        if (e.message == BRM_MESSAGE_BURROW_BEFORE && r->burrowTalkBlocked) continue;
        if (BrmAttackHitsCollider(e.collider)) return e.message;
    }
    return BRM_MESSAGE_NONE;
}

bool ExitBrambleModeForEvent(u32 event, u32 eventBit, u32 journalFlag) {
    // The bits are set only once the exit is accepted, so a refused one can be tried again later.
    if (!ExitBrambleMode(event)) return false;
    SetBrmEventDone(eventBit);
    SetPipwickFlag(journalFlag);
    return true;
}

// ---- Bramble's ring: top, left, bottom, right ----

static const s32 kRingStumps[BRM_RING_STUMPS][2] = {
    {0x90E00, 0x4D100}, {0x8EA00, 0x4E300}, {0x90E00, 0x4F500}, {0x93200, 0x4E300}};

// Needs the exact platform point, not one nearby: the stumps lie 36 pixels left and right of
// (2318, 1251) and 18 above and below.
s32 GetBrmRingStumpAt(s32 x, s32 y) {
    for (s32 i = 0; i < BRM_RING_STUMPS; i++)
        if (kRingStumps[i][0] == x && kRingStumps[i][1] == y) return i;
    return BRM_STUMP_OTHER;
}

s32 GetBrambleStumpIndex(const BrambleWork* work) {
    const Collider& c = work->collider;
    if (!(c.standFlags & COLLIDER_STAND_OVER_PLATFORM)) return BRM_STUMP_OTHER;
    return GetBrmRingStumpAt(c.platformX, c.platformY);
}

void ResetBrambleStumpCount(BrambleWork* work) {
    work->stumpCount = 0;
    work->stumpIndex = GetBrambleStumpIndex(work);
}

s32 NextBrambleStumpIndex(s32 index) { return (index + 1) % BRM_RING_STUMPS; }

// Call once per landing: a second call on the same stump is no advance and sets the count back to
// 0.
void UpdateBrambleStumpCircle(BrambleWork* work) {
    s32 index = GetBrambleStumpIndex(work);
    // From a stump off the ring nothing counts as an advance.
    if (work->stumpIndex != BRM_STUMP_OTHER && index == NextBrambleStumpIndex(work->stumpIndex)) {
        work->stumpIndex = index;
        work->stumpCount++;
        // Starting on stump 0 with count 0, the landings on 1, 2, 3 and 0 bring it to 4, a full
        // circle.
        if (work->stumpCount > 3 && !IsBrmEventDone(BRM_EVENT_BOUNDER))
            ExitBrambleModeForEvent(139, BRM_EVENT_BOUNDER, 82);
        return;
    }
    work->stumpCount = 0;
    work->stumpIndex = index;
}
