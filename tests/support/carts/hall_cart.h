#pragma once
// The six hall records on a synthetic cartridge, at their own addresses, with
// their art, cell tables, gimmick lists and colliders in the placeholder
// range 0x09EF0000-0x09EFFFFF.
//
// Every hall is 3 x 2 blocks (768 x 512 pixels, 24 x 32 cells): two rows of
// back wall face, the rest floor. The first stair stands at kHallStair, the
// second at kHallStair2 (hall 4, the tutorial room, has none), the hall's own
// point at kHallSpawn; the BG3 map shows each stair the hall has (a landing
// centred on its point, steps down toward the front). Hall 0 (floor 0's
// entrance hall) lists two gimmicks and one collider (the others an empty list
// and none); halls 0 and 4 have a front layer (BG1); hall 5 shares hall 1's
// BG3 blocks and cell table; hall 2 keeps its tiles compressed.
// Also the field lock-on cursor's art, at its own addresses.
#include <cstdint>

#include "synthetic_cart.h"

constexpr uint8_t kHallWidth = 3, kHallHeight = 2;
constexpr int32_t kHallStairX = 0x1C000, kHallStairY = 0x14000;    // (448, 320)
constexpr int32_t kHallStair2X = 0x08000, kHallStair2Y = 0x1A000;  // (128, 416)
constexpr int32_t kHallSpawnX = 0x18000, kHallSpawnY = 0x14000;    // (384, 320)
constexpr uint8_t kHallGimmickKinds[2] = {3, 7};
constexpr uint16_t kHallSong = 27;

// Colour i (0-15) of the halls' palette (BGR555; 0 is clear).
uint16_t HallCartColour(int i);
uint32_t HallRecordAddr(int hall);
void PutHallRecords(SyntheticCart& cart);
