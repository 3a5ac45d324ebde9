#pragma once
// Bordered boxes for synthetic menu art: a set of six 4-bit tiles from tile
// `first` (two backdrop shades, fill, top edge, left edge, corner) and a box
// drawn with them on a 32-column map, its right and bottom sides flipped.
#include <cstdint>
#include <vector>

enum : uint16_t { BOX_BACK_A, BOX_BACK_B, BOX_FILL, BOX_EDGE_TOP, BOX_EDGE_LEFT, BOX_CORNER };  // from `first`

struct BoxInks {
    int backA, backB, fill, border;
};

// Paints the six tiles into `tiles` (32 bytes a tile); edges and corner have a
// border two pixels wide.
void PaintBoxTiles(std::vector<uint8_t>& tiles, uint16_t first, BoxInks inks);

// The box over tile columns x0..x1 and rows y0..y1 in palette bank `bank`.
void DrawBox(std::vector<uint16_t>& map, uint16_t first, int x0, int y0, int x1, int y1, int bank);
