#pragma once
// Field calls and records of the developer modes that the field has not
// built yet: weak defaults in field_standin.cpp until their owners land.
// The floor record and its moves are the field's own (map/map_floor.h).
#include <cstddef>

#include "gba/types.h"
#include "map/map_floor.h"

// A room form: the ranges the room generator draws from (cartridge record).
struct MapFormDef {
    u8 layout;
    u8 minWidth, maxWidth;
    u8 minHeight, maxHeight;
    u8 minDepth, maxDepth;
    u8 unused;
};
static_assert(sizeof(MapFormDef) == 8);
#define MAP_FORM_DEFS_ADDR 0x09829BC8u

extern MapFormDef gMapForm;

void AdvanceFloorStory();
void LoadMapForm(u8 form);
void EnterFloorWorld();
