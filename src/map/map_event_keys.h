#pragma once
// Story doors' key cards: the cartridge's key lists, the door being opened,
// the test whether a map card fits it and the payment, kept per door in
// gMapFloorState.eventKeyProgress.
#include "gba/types.h"

struct MapCardAttributes;
struct EventKeyProgress;

#define EVENT_KEY_LISTS_ADDR 0x098298A0u
#define EVENT_KEY_LIST_LIMIT 64  // list indices above are refused
#define EVENT_KEY_COUNT_MAX 8    // longer lists are cut
#define EVENT_KEY_KIND_ANY 255   // any ordinary room card (kinds 0-21)

enum EventKeyRule : u8 {
    EVENT_KEY_RULE_NONE = 0,
    EVENT_KEY_RULE_AT_LEAST = 1,
    EVENT_KEY_RULE_AT_MOST = 2,
    EVENT_KEY_RULE_EXACT = 3,
    EVENT_KEY_RULE_TOTAL = 4,
};

struct EventKey {
    u8 kind;   // map-card kind, EVENT_KEY_KIND_ANY
    u8 color;  // MapCardColor, 0 any
    u8 rule;   // EventKeyRule
    u8 value;  // compared value; the sum to pay for the total rule
};
static_assert(sizeof(EventKey) == 4);

struct EventKeyList {
    u8 count;
    u8 unused[3];
    u32 keys;  // GBA address of `count` keys
};
static_assert(sizeof(EventKeyList) == 8);

u8 SelectEventDoor(u8 room, u8 side);
u8 SelectCurrentEventDoor();
u8 IsEventDoor(u8 room, u8 side);
u8 CountRemainingEventKeys();
EventKey* GetEventKey(u8 index);
u8 GetCurrentEventDoorKeyKind();
u8 GetEventStepKeyKind();
u8 DoorAcceptsMapCard(const MapCardAttributes* card);
s32 PayEventKey(const MapCardAttributes* card);
// Every key of event door `door` (0-3) counts as paid; no-op for a door without keys.
void MarkEventKeysPaid(u8 door);
