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

// Animated records (hand, cursor frames, sparkles, key cursor): two frames,
// each shown this many display frames; the hand's and the cursor frames'
// even frames show tile 0 of their tiles, the odd ones tile 1.
constexpr uint16_t kDeckAnimStep = 4;
// Colour 1 of category c's palette is kDeckCategoryInk + 2c, colour 2 the
// next; the text palette's colours 1 and 2.
constexpr uint16_t kDeckCategoryInk = 0x0100, kDeckTextFace = 0x7FFF, kDeckTextShadow = 0x0421;

void AddDeckRecords(SyntheticCart& cart);
// The same records written straight into the live cartridge region.
void InstallDeckRecordsIntoRom();
