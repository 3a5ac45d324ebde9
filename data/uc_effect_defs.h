#pragma once
// The enemy-card effects' definitions, by effect id (0-54): the name banner's
// art (cartridge addresses) and the count an effect starts with.
#include "gba/types.h"

#define UC_EFFECT_DEF_COUNT 55
#define UC_EFFECT_LANGUAGES 5

struct UcEffectDef {
    u32 tiles;
    u32 sprites[UC_EFFECT_LANGUAGES];  // sprite-frame table per language
    u16 spriteIndex;
    u16 count;  // the count the effect starts with; 0 for effect 0
};

extern const UcEffectDef gUcEffectDefs[UC_EFFECT_DEF_COUNT];
