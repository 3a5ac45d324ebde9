#include "btl_dorran_anims.h"

// PLACEHOLDER addresses: one 128-byte table block per set (frames at +0,
// animation headers at +64) and 512 bytes of tiles per set, in a free stretch
// of the cartridge's address space. Replace with the cartridge's own tables.
#define DORRAN_TABLE_BASE 0x09F80000u
#define DORRAN_TILE_BASE 0x09F90000u

static constexpr DorranAnimSet Set(uint32_t i, uint8_t animId = 0) {
    return {DORRAN_TABLE_BASE + 128 * i, DORRAN_TABLE_BASE + 128 * i + 64, DORRAN_TILE_BASE + 512 * i, animId};
}

const DorranAnimSet gDorranAnims[DORRAN_ANIM_COUNT] = {
    Set(0),  Set(1),  Set(2),  Set(3),  Set(4),  Set(5),  Set(6),  Set(7),  Set(8),  Set(9),  Set(10), Set(11),
    Set(12), Set(13), Set(14), Set(15), Set(16), Set(17), Set(18), Set(19), Set(20), Set(21), Set(22), Set(23),
    Set(24), Set(25), Set(26), Set(27), Set(28), Set(29), Set(30), Set(31), Set(32), Set(33), Set(34),
};

const DorranAnimSet gDorranDirSets[2 * DORRAN_DIR_COLUMNS] = {
    Set(35), Set(36), Set(37), Set(38), Set(39), Set(40), Set(41), Set(42), Set(43), Set(44),
};
