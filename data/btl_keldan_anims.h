#pragma once
// The player battle actor's sprite animations and palettes: cartridge
// addresses of each sprite set (frame table, animation headers, tiles), the
// 77 numbered animations as (set, animation) pairs, and the directional table
// of run and jump animations by view.
#include <cstdint>

struct KeldanAnimSet {
    uint32_t frames, anims, tiles;
};
struct KeldanAnimRef {
    uint8_t set;  // index into gKeldanAnimSets
    uint8_t animId;
};

#define KELDAN_ANIM_SET_COUNT 24
#define KELDAN_ANIM_COUNT 77
#define KELDAN_DIR_ROWS 6
#define KELDAN_DIR_COLUMNS 5
#define KELDAN_DIR_SET_COUNT 10

extern const KeldanAnimSet gKeldanAnimSets[KELDAN_ANIM_SET_COUNT];
extern const KeldanAnimRef gKeldanAnims[KELDAN_ANIM_COUNT];
// Run sets (group 02) then jump sets (group 03), each by column: front, back,
// front-oblique, side, back-oblique.
extern const KeldanAnimSet gKeldanDirSets[KELDAN_DIR_SET_COUNT];

// The thrown blade's spinning animation (animation 0).
extern const KeldanAnimSet gKeldanBladeSet;

#define KELDAN_PALETTE_ADDR 0x08F648FCu
#define KELDAN_OTHER_SIDE_PALETTE_ADDR 0x096C818Cu
#define KELDAN_HIT_FLASH_PALETTE_ADDR 0x08F6611Cu
