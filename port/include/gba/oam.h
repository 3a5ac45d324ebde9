#pragma once
// The fields of an object's three OAM attribute words, each named once.
#include <cstdint>

// Attribute 0.
constexpr int OamY(uint16_t a0) { return a0 & 0xFF; }
constexpr bool OamAffine(uint16_t a0) { return a0 & 0x100; }
// Bits 8-9 together: 0 regular, 1 affine, 2 hidden, 3 affine at double size.
constexpr int OamAffineMode(uint16_t a0) { return (a0 >> 8) & 3; }
#define OAM_AFFINE_MODE_HIDDEN 2
#define OAM_AFFINE_MODE_DOUBLE 3
// 0 normal, 1 semi-transparent, 2 object window, 3 not allowed.
constexpr int OamMode(uint16_t a0) { return (a0 >> 10) & 3; }
#define OAM_MODE_SEMI_TRANSPARENT 1
#define OAM_MODE_WINDOW 2
#define OAM_MODE_NOT_ALLOWED 3
constexpr bool OamMosaic(uint16_t a0) { return a0 & 0x1000; }
constexpr bool OamColor256(uint16_t a0) { return a0 & 0x2000; }
// 0 square, 1 wide, 2 tall, 3 not allowed.
constexpr int OamShape(uint16_t a0) { return a0 >> 14; }
#define OAM_SHAPE_NOT_ALLOWED 3

// Attribute 1.
constexpr int OamX(uint16_t a1) { return a1 & 0x1FF; }
// The 9-bit x as a signed position (-256..255).
constexpr int OamSignedX(uint16_t a1) { return int(uint32_t(a1) << 23) >> 23; }
constexpr int OamAffineIndex(uint16_t a1) { return (a1 >> 9) & 31; }
constexpr bool OamHFlip(uint16_t a1) { return a1 & 0x1000; }
constexpr bool OamVFlip(uint16_t a1) { return a1 & 0x2000; }
// Both flips: bit 0 horizontal, bit 1 vertical.
constexpr int OamFlip(uint16_t a1) { return (a1 >> 12) & 3; }
constexpr int OamSize(uint16_t a1) { return a1 >> 14; }

// Attribute 2.
constexpr int OamTile(uint16_t a2) { return a2 & 0x3FF; }
constexpr int OamPriority(uint16_t a2) { return (a2 >> 10) & 3; }
constexpr int OamPalette(uint16_t a2) { return a2 >> 12; }
