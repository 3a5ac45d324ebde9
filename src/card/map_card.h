#pragma once
// Map cards: the catalog, the counts held per map-card id and the hand-off
// of the card chosen at a door.
#include <array>
#include <cstddef>

#include "gba/types.h"

#define MAP_CARD_ID_COUNT 270     // count slots, ids 0-269
#define MAP_CARD_DEF_COUNT 260    // catalog entries, ids 0-259
#define MAP_CARD_REGULAR_END 220  // ids below are room cards
#define MAP_CARD_ROOM_KIND_COUNT 22
#define MAP_CARD_KIND_COUNT 26
#define MAP_CARD_ROOM_LIMIT 99
#define MAP_CARD_PER_ID_LIMIT 9
#define MAP_CARD_BACK_COUNT 5
#define MAP_CARD_JOURNAL_FLAG_BASE 209

enum MapCardKind : u16 {
    MAP_CARD_NONE = 255,
};

enum MapCardColor : u16 {
    MAP_CARD_COLOR_NONE = 0,
    MAP_CARD_COLOR_GREEN = 1,
    MAP_CARD_COLOR_RED = 2,
    MAP_CARD_COLOR_BLUE = 3,
    MAP_CARD_COLOR_GOLD = 4,
};

struct MapCardAttributes {
    u16 kind;
    u16 value;
    u16 color;
};

// Art addresses are in the cartridge.
struct MapCardDef {
    u32 tiles, palette, sprites;
    u32 tiles2, palette2, sprites2;
    u16 tilesSize;
    u16 paletteSize;
    u16 tilesSize2;
    u8 backIndex;  // equal to the colour
    MapCardAttributes attributes;
};
static_assert(offsetof(MapCardDef, backIndex) == 30);
static_assert(offsetof(MapCardDef, attributes) == 32);

struct MapCardBackDef {
    u32 tiles, palette, sprites;
    u32 tiles2, sprites2;
    u16 tilesSize;
    u16 paletteSize;
    u16 tilesSize2;
};

extern const std::array<MapCardDef, MAP_CARD_DEF_COUNT> gMapCardDefs;
extern const MapCardBackDef gMapCardBackDefs[MAP_CARD_BACK_COUNT];
extern const u8 sMapCardKindBaseIds[28];
extern u8 gMapCardCounts[MAP_CARD_ID_COUNT];

// Localized room names by kind (data layer).
// By room-name id: the map-card kinds, then the unknown place and the hidden chamber.
#define ROOM_NAME_COUNT 28
extern const char* const gRoomNames[ROOM_NAME_COUNT][5];

void ClearMapCardInventory();
void InitMapCardInventory();
s32 AddMapCard(u16 id);
s32 RemoveMapCard(u16 id);
u8 HasMapCard(u16 id);
u16 CountMapCardsOfKind(u16 firstId);
u16 CountRegularMapCards();
u16 CountZeroValueMapCards();
u16 CountMapCards();
const char* GetRoomName(u16 kind);
void SetSelectedMapCard(const MapCardAttributes* card);
const MapCardAttributes* GetSelectedMapCard();
void SetMapCardDelivered(u8 delivered);
u8 IsMapCardDelivered();
void ResetSelectedMapCard();
