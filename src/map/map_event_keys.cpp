// Story doors' key cards. Key lists are cartridge records: an index past the
// table, a list outside the cartridge and a door beyond the four that keep
// payments are refused with one log line (the door then opens as an ordinary
// door); a list longer than EVENT_KEY_COUNT_MAX keys is cut.
#include "map/map_event_keys.h"

#include "card/map_card.h"
#include "gba/memory.h"
#include "map/map_floor.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"
#include "port/port.h"

namespace {
// Looks up the unpaid key door for a room and side, tests map cards against its due key and books
// payments. FindKeyDoor picks the door, ReadKeyList checks its list, and the result points
// straight at cartridge keys and at the door's live progress in gMapFloorState. SelectEventDoor
// keeps that result in the statics below, and CountRemainingEventKeys, GetEventKey and PayEventKey
// work on it, so a select must come before them. The other queries search afresh and leave the
// selection alone. Keys are paid in list order, `paid` being the index of the due one.
struct KeyDoor {
    const EventKey* keys;
    u8 count;
    EventKeyProgress* progress;
};
}  // namespace

static const EventKey* sEventKeyList;
static u8 sEventKeyCount;
static EventKeyProgress* sEventKeyProgress;
// GetEventKey hands out this copy, so a partly paid total can be shown without touching the
// cartridge record; its next successful call overwrites it.
static EventKey sEventKey;
// The upper part tells the kind of problem and the low byte the index. Only repeats in a row are
// silenced; two alternating problems are logged each time.
static u32 sLastReport;

static void Report(u32 key, const char* what, u32 a, u32 b) {
    if (key == sLastReport) return;
    sLastReport = key;
    PortLog("field: %s (%u, %u); the door opens as an ordinary door", what, unsigned(a), unsigned(b));
}

static bool IsFixed() { return gMapRoomState && (gMapRoomState->flags & ROOM_FLAG_FIXED_ROOM); }

// The keys of list `index`, or false when the list is unusable.
static bool ReadKeyList(u8 index, KeyDoor* out) {
    u32 at = EVENT_KEY_LISTS_ADDR + sizeof(EventKeyList) * index;
    if (index >= EVENT_KEY_LIST_LIMIT || !IsRomAddress(at, sizeof(EventKeyList), 4)) {
        Report(0x100u | index, "key list index out of range (index, limit)", index, EVENT_KEY_LIST_LIMIT);
        return false;
    }
    const EventKeyList* list = GBA_PTR(const EventKeyList, at);
    u8 count = list->count;
    if (count > EVENT_KEY_COUNT_MAX) {
        if (sLastReport != (0x200u | index)) {
            sLastReport = 0x200u | index;
            PortLog("field: key list %u has %u keys; cut to %d", index, count, EVENT_KEY_COUNT_MAX);
        }
        count = EVENT_KEY_COUNT_MAX;
    }
    // An empty list is checked as if it held one key, so its address must still be readable.
    if (!IsRomAddress(list->keys, sizeof(EventKey) * (count ? count : 1))) {
        Report(0x300u | index, "key list's keys outside the cartridge (list, count)", index, count);
        return false;
    }
    out->keys = GBA_PTR(const EventKey, list->keys);
    out->count = count;
    return true;
}

// The floor's key door with this room and side whose keys are not all paid.
static bool FindKeyDoor(u8 room, u8 side, KeyDoor* out) {
    if (IsFixed()) return false;
    for (u8 i = 0; i < MAP_EVENT_DOOR_LIMIT; i++) {
        const MapEventDoor* d = GetMapEventDoor(i);
        // The first missing record ends the search; later indices are not tried.
        if (!d) return false;
        if (d->keyList == 255 || d->room != room || d->side != side) continue;
        if (i >= MAP_EVENT_KEY_DOOR_COUNT) {
            Report(0x400u | i, "event door index above 3 carries keys (door, room)", i, room);
            return false;
        }
        if (!ReadKeyList(d->keyList, out)) return false;
        // The first matching door decides. An empty list compares 0 < 0 and so counts as paid.
        // `out` is filled even then, so callers must go by the return value.
        out->progress = &gMapFloorState.eventKeyProgress[i];
        // All paid: no key is due any more.
        return out->progress->paid < out->count;
    }
    return false;
}

// The value the due key compares with: the rest of a partly paid total.
static u8 DueValue(const EventKey& k, const EventKeyProgress& p) {
    // With a total of 10 and a card of 4 paid, remaining is 6 and the next card is compared with
    // 6. A remaining of 0 means nothing is paid yet.
    return (k.rule == EVENT_KEY_RULE_TOTAL && p.remaining != 0) ? p.remaining : k.value;
}

u8 SelectEventDoor(u8 room, u8 side) {
    KeyDoor d;
    if (!FindKeyDoor(room, side, &d)) {
        // Clearing the selection keeps a later PayEventKey from paying into the door chosen
        // before.
        sEventKeyList = nullptr;
        sEventKeyCount = 0;
        sEventKeyProgress = nullptr;
        return 0;
    }
    sEventKeyList = d.keys;
    sEventKeyCount = d.count;
    sEventKeyProgress = d.progress;
    return 1;
}

u8 SelectCurrentEventDoor() {
    if (!gMapRoomState) return SelectEventDoor(MAP_ROOM_NONE, MAP_DOOR_SIDE_NONE);
    return SelectEventDoor(gMapRoomState->doorRoom, gMapRoomState->doorSide);
}

u8 IsEventDoor(u8 room, u8 side) {
    KeyDoor d;
    return FindKeyDoor(room, side, &d) ? 1 : 0;
}

u8 CountRemainingEventKeys() {
    if (!sEventKeyProgress || sEventKeyProgress->paid >= sEventKeyCount) return 0;
    return u8(sEventKeyCount - sEventKeyProgress->paid);
}

EventKey* GetEventKey(u8 index) {
    if (!sEventKeyProgress) return nullptr;
    // `index` counts from the due key: with 2 keys paid, index 1 is list entry 3. The sum is taken
    // in 32 bits, so it cannot wrap.
    u32 at = u32(sEventKeyProgress->paid) + index;
    if (at >= sEventKeyCount) return nullptr;
    sEventKey = sEventKeyList[at];
    if (index == 0 && sEventKey.rule == EVENT_KEY_RULE_TOTAL && sEventKeyProgress->remaining != 0)
        sEventKey.value = sEventKeyProgress->remaining;
    return &sEventKey;
}

u8 GetCurrentEventDoorKeyKind() {
    KeyDoor d;
    if (!gMapRoomState || !FindKeyDoor(gMapRoomState->doorRoom, gMapRoomState->doorSide, &d)) return EVENT_KEY_KIND_ANY;
    // In range, because FindKeyDoor is true only while paid < count.
    return d.keys[d.progress->paid].kind;
}

u8 GetEventStepKeyKind() {
    // The step's first byte is the event door index. Payments are ignored here: the first key that
    // names a kind is returned, paid or not.
    const u8* step = GetMapRoomEvent(gMapFloorState.eventStep);
    const MapEventDoor* door = step ? GetMapEventDoor(step[0]) : nullptr;
    KeyDoor d;
    if (!door || door->keyList == 255 || !ReadKeyList(door->keyList, &d)) return EVENT_KEY_KIND_ANY;
    for (u8 i = 0; i < d.count; i++)
        if (d.keys[i].kind != EVENT_KEY_KIND_ANY) return d.keys[i].kind;
    return EVENT_KEY_KIND_ANY;
}

u8 DoorAcceptsMapCard(const MapCardAttributes* card) {
    if (!card) return 0;
    KeyDoor d;
    if (gMapRoomState && FindKeyDoor(gMapRoomState->doorRoom, gMapRoomState->doorSide, &d)) {
        const EventKey& k = d.keys[d.progress->paid];
        u8 v = DueValue(k, *d.progress);
        if (k.kind == EVENT_KEY_KIND_ANY ? card->kind > MAP_CARD_ROOM_KIND_COUNT - 1 : card->kind != k.kind) return 0;
        if (k.color != 0 && card->color != k.color) return 0;
        switch (k.rule) {
            case EVENT_KEY_RULE_AT_LEAST: return card->value >= v;
            case EVENT_KEY_RULE_AT_MOST: return card->value <= v;
            case EVENT_KEY_RULE_EXACT: return card->value == v;
            // Any non-zero value lowers the rest of a total, while a zero would pay nothing.
            case EVENT_KEY_RULE_TOTAL: return card->value != 0;
            default: return 1;
        }
    }
    if (card->kind >= MAP_CARD_ROOM_KIND_COUNT) return 0;
    // Without a due key a zero card always fits, and other cards must beat the room's value:
    // against 5, a 6 opens and a 5 does not.
    if (card->value == 0) return 1;
    return GetMapRoomCardValue(gMapFloorState.room) < s32(card->value) ? 1 : 0;
}

// Returns 1 only when a key is paid in full. Kind, color and the other rules are not tested here,
// so DoorAcceptsMapCard must have accepted the card first.
s32 PayEventKey(const MapCardAttributes* card) {
    if (!card || !sEventKeyProgress || sEventKeyProgress->paid >= sEventKeyCount) return 0;
    EventKeyProgress& p = *sEventKeyProgress;
    const EventKey& k = sEventKeyList[p.paid];
    if (k.rule == EVENT_KEY_RULE_TOTAL) {
        u8 v = DueValue(k, p);
        // For a total of 9, a card of 4 leaves 5 and returns 0; a following 7 completes the key,
        // and the surplus 2 is lost.
        if (card->value < v) {
            p.remaining = u8(v - card->value);
            sEventKey.value = p.remaining;
            return 0;
        }
        p.remaining = 0;
    }
    p.paid++;
    return 1;
}

void MarkEventKeysPaid(u8 door) {
    const MapEventDoor* d = door < MAP_EVENT_KEY_DOOR_COUNT ? GetMapEventDoor(door) : nullptr;
    KeyDoor k;
    if (!d || d->keyList == 255 || !ReadKeyList(d->keyList, &k)) return;
    gMapFloorState.eventKeyProgress[door] = {k.count, 0, {}};
}
