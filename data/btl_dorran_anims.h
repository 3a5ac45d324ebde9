#pragma once
// The second playable actor's sprite animations and palettes: for each of the
// 35 numbered animations and the directional walk and jump sets, the
// cartridge addresses of its frame table, animation headers and tiles.
#include <cstdint>

struct DorranAnimSet {
    uint32_t frames, anims, tiles;
    uint8_t animId;
};

#define DORRAN_ANIM_COUNT 35
#define DORRAN_DIR_ROWS 6
#define DORRAN_DIR_COLUMNS 5

extern const DorranAnimSet gDorranAnims[DORRAN_ANIM_COUNT];
// Walk sets by column (front, back, front-oblique, side, back-oblique), then
// the jump sets by column: rows 1-5 are animations 0-4 of the column's set.
extern const DorranAnimSet gDorranDirSets[2 * DORRAN_DIR_COLUMNS];

#define DORRAN_PALETTE_ADDR 0x0954B004u
#define DORRAN_DARK_PALETTE_ADDR 0x08F6A25Cu
#define DORRAN_OTHER_SIDE_PALETTE_ADDR 0x096C818Cu
