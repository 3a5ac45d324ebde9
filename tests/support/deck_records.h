#pragma once
// The deck screens' cartridge records for synthetic cartridges: number tile
// strips whose every tile is filled with its own byte, card backs, frame
// tables of one 8x8 piece, per-language tables and card descriptions.
#include <cstdint>

#include "synthetic_cart.h"

// Fill bytes of the number strips' tiles.
#define DECK_CATEGORY_DIGIT_FILL 0xC0  // + digit
#define DECK_CATEGORY_ZERO_FILL 0xCE
#define DECK_COUNT_DIGIT_FILL 0xA0  // + digit
#define DECK_VALUE_DIGIT_FILL 0xB0  // + digit
#define DECK_VALUE_ZERO_FILL 0xBE
#define DECK_DIMMED_COLOUR 0x1234

void AddDeckRecords(SyntheticCart& cart);
// The same records written straight into the live cartridge region.
void InstallDeckRecordsIntoRom();
