#pragma once
// The doors' records on a synthetic cartridge: the story doors' key lists,
// the door and door-effect art (placeholder addresses) and the map-card
// selection's art at its addresses, all plain blocks of colour.
#include <cstdint>
#include <vector>

#include "map/map_event_keys.h"
#include "synthetic_cart.h"

// The closed door's colour (BGR555): a door standing in its wall.
constexpr uint16_t kDoorCartClosedColour = (7 * (2 + 3) * 0x0421u) & 0x7FFF;

// Where PutDoorCart puts the key lists' keys and the frames it makes.
#define DOOR_CART_KEYS_ADDR 0x09EEF000u
#define DOOR_CART_FRAMES_ADDR 0x09EEE000u

// Key lists of the synthetic cartridge: list 0 a total of 7 then a key card
// of kind 22; list 1 a red card of at least 5.
void PutDoorCart(SyntheticCart& cart);
// Colour i of a palette PutDoorCart writes with `seed` (BGR555; every 16th is clear).
constexpr uint16_t DoorCartColour(uint16_t seed, uint32_t i) {
    return uint16_t(i % 16 ? (seed * (i + 3) * 0x0421u) & 0x7FFF : 0);
}
// The door and key cards' value plates and white outlines (DOOR_CARD_PALETTE),
// and the map cards' backs.
constexpr uint16_t kDoorCardSeed = 19;
constexpr uint16_t kMapCardBackSeed = 29;
// The map-card selection's panel: stripes of colours 3 and 4 of its first
// background palette (seed 3).
constexpr uint16_t kMapSelectPanelSeed = 3;
// Replaces key list `index` with `keys` (placed at DOOR_CART_KEYS_ADDR + 0x100 * index).
void PutEventKeyList(SyntheticCart& cart, uint8_t index, const std::vector<EventKey>& keys);
