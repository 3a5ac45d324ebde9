#pragma once
// PC actions above the ten GBA keys, offered to the game by the input mapping.

// Platform key word bits beyond the GBA's ten.
#define PORT_KEY_STOCK 0x0400
#define PORT_KEY_DODGE 0x0800
#define PORT_KEY_UNSTOCK 0x1000

// A pending dodge roll: the direction bit (0x20 left, 0x10 right), or 0.
int PortTakeDodge(int held, int facingLeft);
// 1 once for a pending return-stocked-cards action.
int PortTakeUnstock();
