// Card cost and shop value.
#include "card/card_def.h"

#include "gba/memory.h"
#include "rom_tables.h"

const CardDef* GetCardDef(u16 cardId) {
    s32 i = CardIndexOf(cardId);
    if (i < 0) return nullptr;
    const u32 found = RomTableAddr(ROM_TABLE_CARD_DEFS);
    return found ? GBA_PTR(const CardDef, found) + i : &gCardDefs[i];
}

// The cost without the premium rule: a player card's cost grows by a tenth of
// its base per value step, the value-0 card costing the most.
static u16 GetPlainCpCost(const CardDef* def, u16 index) {
    u16 base = def->cpCost;
    if (index >= CARD_PLAYER_INDEX_END) return base;
    u32 v = def->value == 0 ? 10 : def->value;
    return u16(base + (base / 10) * (v - 1));
}

// Holes, empty slots and other ids past the catalog cost nothing.
u16 GetCardCpCost(u16 cardId) {
    const CardDef* def = GetCardDef(cardId);
    if (!def) return 0;
    if (cardId & CARD_FLAG_PREMIUM) return def->cpCost;
    return GetPlainCpCost(def, cardId & CARD_INDEX_MASK);
}

u16 GetCardPomkinPointValue(u16 cardId) {
    const CardDef* def = GetCardDef(cardId);
    if (!def) return 0;
    u32 c = GetPlainCpCost(def, cardId & CARD_INDEX_MASK);
    u32 value = 2 * (c / 5);
    if (cardId & CARD_FLAG_PREMIUM) value += 10;
    return u16(value);
}
