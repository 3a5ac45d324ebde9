// The map-card inventory: counts per map-card id, the add and remove rules
// and the card handed to the field at a door.
#include <initializer_list>

#include "card/map_card.h"

#include "game_state_services.h"
#include "player_progression.h"

// Keeps a one-byte count for each map-card id and answers questions about them, such as totals,
// totals per group of ten and whether an id is held. InitMapCardInventory clears the counts and
// fills them through AddMapCard, so the starting cards obey the same limits and set their journal
// flags. The selected card and the delivered flag are held apart from the counts, and
// ResetSelectedMapCard clears both together.
u8 gMapCardCounts[MAP_CARD_ID_COUNT];
static const MapCardAttributes* sSelectedMapCard;
static u8 sMapCardDelivered;

void ClearMapCardInventory() {
    for (u8& c : gMapCardCounts) c = 0;
}

u16 CountRegularMapCards() {
    u16 sum = 0;
    for (u16 id = 0; id < MAP_CARD_REGULAR_END; id++) sum += gMapCardCounts[id];
    return sum;
}

// Ids 260-269 have no catalog entry and are never added.
s32 AddMapCard(u16 id) {
    if (id >= MAP_CARD_DEF_COUNT) return 0;
    u16 kind = gMapCardDefs[id].attributes.kind;
    u8& count = gMapCardCounts[id];
    // With 99 room cards held, kinds 0-21 are refused, while kinds 22-25 still go in up to 255 per
    // id.
    if (CountRegularMapCards() < MAP_CARD_ROOM_LIMIT) {
        if (count >= MAP_CARD_PER_ID_LIMIT) return 0;
    } else {
        if (kind < MAP_CARD_ROOM_KIND_COUNT) return 0;
        if (count == 0xFF) return 0;  // the count is one byte
    }
    count++;
    if (kind < MAP_CARD_KIND_COUNT) SetPipwickFlag(MAP_CARD_JOURNAL_FLAG_BASE + kind);
    return 1;
}

s32 RemoveMapCard(u16 id) {
    if (id >= MAP_CARD_ID_COUNT || gMapCardCounts[id] == 0) return 0;
    gMapCardCounts[id]--;
    return 1;
}

u8 HasMapCard(u16 id) { return id < MAP_CARD_ID_COUNT && gMapCardCounts[id] > 0; }

// Takes the first id of a group, not its kind: 170 sums ids 170-179.
u16 CountMapCardsOfKind(u16 firstId) {
    u16 sum = 0;
    for (u16 id = firstId; id < firstId + 10 && id < MAP_CARD_ID_COUNT; id++) sum += gMapCardCounts[id];
    return sum;
}

// A card's value is id % 10, so steps of ten visit the value 0 card of each group.
u16 CountZeroValueMapCards() {
    u16 sum = 0;
    for (u16 id = 0; id < MAP_CARD_ID_COUNT; id += 10) sum += gMapCardCounts[id];
    return sum;
}

u16 CountMapCards() {
    // A total of 260 comes back as 4.
    u8 sum = 0;  // kept in 8 bits, as the callers expect
    for (u8 c : gMapCardCounts) sum += c;
    return sum;
}

void InitMapCardInventory() {
    ClearMapCardInventory();
    if (!(gDebugFlags & DEBUG_FLAG_ALL_MAP_CARD)) {
        AddMapCard(191);
        return;
    }
    AddMapCard(211);
    AddMapCard(191);
    for (u16 g = 0; g < MAP_CARD_ROOM_KIND_COUNT; g++)
        if (CountMapCards() <= 98) AddMapCard(g * 10);
    for (u16 id : {221, 231, 241, 251}) AddMapCard(id);
}

const char* GetRoomName(u16 kind) {
    if (kind >= ROOM_NAME_COUNT) return "";
    return gRoomNames[kind][gLanguage < LANGUAGE_COUNT ? gLanguage : LANGUAGE_ENGLISH];
}

// Keeps the pointer, not a copy, so the attributes must outlive the selection.
void SetSelectedMapCard(const MapCardAttributes* card) { sSelectedMapCard = card; }
const MapCardAttributes* GetSelectedMapCard() { return sSelectedMapCard; }
void SetMapCardDelivered(u8 delivered) { sMapCardDelivered = delivered; }
u8 IsMapCardDelivered() { return sMapCardDelivered; }

void ResetSelectedMapCard() {
    sSelectedMapCard = nullptr;
    sMapCardDelivered = 0;
}
