#pragma once
// Card ids, the card catalog and the two numbers derived from it.
#include <cstddef>

#include "gba/types.h"

#define CARD_INDEX_MASK 0x0FFF
#define CARD_FLAG_IN_DECK_1 0x1000
#define CARD_FLAG_IN_DECK_2 0x2000
#define CARD_FLAG_IN_DECK_3 0x4000
#define CARD_FLAG_IN_ANY_DECK 0x7000
#define CARD_FLAG_PREMIUM 0x8000

enum CardIdSentinel : u16 {
    CARD_ID_NONE = 0xFFFF,    // no card; a hole in a deck
    CARD_ID_RELOAD = 0xFFFE,  // the battle ring's reload card
    CARD_ID_EMPTY_SLOT = 0x0FFF,
};

#define CARD_DEF_COUNT 950
#define CARD_PLAYER_INDEX_END 450  // indices below follow index = group * 10 + value
#define CARD_GROUP_COUNT 45
#define CARD_KIND_COUNT 142

enum CardDefFlag : u16 {
    CARD_DEF_FLAG_ITEM = 2,
    CARD_DEF_FLAG_SUMMON = 4,
    CARD_DEF_FLAG_FRIEND = 8,
    CARD_DEF_FLAG_GIMMICK = 16,
};

enum CardCategory : u8 {
    CARD_CATEGORY_ATTACK = 0,
    CARD_CATEGORY_MAGIC = 1,
    CARD_CATEGORY_ITEM = 2,
    CARD_CATEGORY_ENEMY = 3,
    CARD_CATEGORY_COUNT = 4,
};

// One catalog entry. The art and the name text are cartridge addresses.
struct CardDef {
    u32 gfx, tiles, palette;
    u32 name;
    u32 gfx2, tiles2, palette2;
    u16 kind;
    u16 flags;
    u8 value;  // 0-9, 0 the highest
    u32 move;
    u16 catalogNumber;
    u8 category;
    u16 cpCost;
    u8 unk_2E[6];
};
static_assert(offsetof(CardDef, kind) == 0x1C);
static_assert(offsetof(CardDef, value) == 0x20);
static_assert(offsetof(CardDef, move) == 0x24);
static_assert(offsetof(CardDef, category) == 0x2A);
static_assert(offsetof(CardDef, cpCost) == 0x2C);
static_assert(offsetof(CardDef, unk_2E) == 0x2E);
static_assert(sizeof(CardDef) == 0x34);

// The data layer's catalog; GetCardDef reads the cartridge's own when it was found.
extern const CardDef gCardDefs[CARD_DEF_COUNT];
// The catalog's shape, for finding it in the cartridge.
extern const struct RomTableShape gCardDefTableShape;

// The catalog entry of a card id, or null for an index past the catalog.
const CardDef* GetCardDef(u16 cardId);
// The catalog index of a card id when it names a catalog entry, else -1.
static inline s32 CardIndexOf(u16 cardId) {
    u16 i = cardId & CARD_INDEX_MASK;
    return i < CARD_DEF_COUNT ? i : -1;
}

u16 GetCardCpCost(u16 cardId);
u16 GetCardPomkinPointValue(u16 cardId);
