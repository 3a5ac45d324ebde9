#pragma once
// The sprite pieces the OAM shows after a frame, as a person would count
// them: place, first tile, palette bank and size.
#include <cstdint>
#include <vector>

struct OamPiece {
    int x, y;  // top left, x from -256
    uint16_t tile;
    uint8_t bank, shape, size;
};

std::vector<OamPiece> ShownOamPieces();
// Whether sprite palette bank `bank` holds `colours` from colour 1 on.
bool ObjBankHolds(uint8_t bank, const std::vector<uint16_t>& colours);
