#include "map_enm_data.h"

#include "map/map_enm.h"

// Placeholder rows (see the header): slot `k`, animation 2i (back) and 2i + 1 (front).
// Constant addresses: these fold into the read-only table (no constructor).
#define MAP_ENM_ANIM(k, id)                                                                  \
    {reinterpret_cast<const AnimGfxEntry*>(uintptr_t(MAP_ENM_ASSET_ADDR(k))),                \
     reinterpret_cast<const AnimTableEntry*>(uintptr_t(MAP_ENM_ASSET_ADDR(k) + 0x100u)),     \
     reinterpret_cast<const void*>(uintptr_t(MAP_ENM_ASSET_ADDR(k) + 0x200u)), u8(id)}
#define MAP_ENM_PAIR(k, i) {MAP_ENM_ANIM(k, 2 * (i)), MAP_ENM_ANIM(k, 2 * (i) + 1)}

const AnimDef sMapEnm00AnimDefs[5][2] = {
    MAP_ENM_PAIR(0, 0),  // appear: gEmy00L06
    MAP_ENM_PAIR(0, 1),  // idle: gEmy00L00Back, gEmy00L00
    MAP_ENM_PAIR(0, 2),  // walk: gEmy00L02Back, gEmy00L02
    MAP_ENM_PAIR(0, 3),  // vanish: gEmy00L07Back, gEmy00L07
    MAP_ENM_PAIR(0, 4),  // hit: gEmy00L09
};
const AnimDef sMapEnm01AnimDefs[3][2] = {
    MAP_ENM_PAIR(1, 0),  // idle: gEmy01L00 id 0
    MAP_ENM_PAIR(1, 1),  // fly: gEmy01L00 id 2
    MAP_ENM_PAIR(1, 2),  // hit: gEmy01L00 id 3
};
const AnimDef sMapEnm02AnimDefs[1][2] = {
    MAP_ENM_PAIR(2, 0),  // idle: gEmy3800
};
const AnimDef sMapEnm03AnimDefs[2][2] = {
    MAP_ENM_PAIR(3, 0),  // guard: gEmy2900
    MAP_ENM_PAIR(3, 1),  // charge and return: gEmy2900
};
const AnimDef sMapEnm04AnimDefs[3][2] = {
    MAP_ENM_PAIR(4, 0),  // idle: gEmy0600Back, gEmy0600
    MAP_ENM_PAIR(4, 1),  // fly: gEmy0600Back, gEmy0600
    MAP_ENM_PAIR(4, 2),  // hit: gEmy0603
};
const AnimDef sMapEnm05AnimDefs[4][2] = {
    MAP_ENM_PAIR(5, 0),  // appear: gEmy07Fl01
    MAP_ENM_PAIR(5, 1),  // idle: gEmy07Fl00
    MAP_ENM_PAIR(5, 2),  // vanish: gEmy07Fl02
    MAP_ENM_PAIR(5, 3),  // hit: gEmy07Fl03
};
const AnimDef sMapEnm06AnimDefs[4][2] = {
    MAP_ENM_PAIR(6, 0), MAP_ENM_PAIR(6, 1), MAP_ENM_PAIR(6, 2), MAP_ENM_PAIR(6, 3),
};

const u8 gKeldanWorldBattleBase[14] = {40, 40, 50, 30, 20, 80, 60, 70, 100, 0, 10, 90, 110, 40};
const u8 gDorranWorldBattleBase[14] = {40, 40, 50, 30, 20, 80, 60, 70, 134, 0, 10, 90, 110, 40};
