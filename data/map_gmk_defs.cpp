// The gimmick kinds of the generated rooms, the world gimmicks and the single
// kinds. The numbers are the game's; the art addresses are placeholders
// (map_gmk_assets.h).
#include "map_gmk_assets.h"
#include "map/map_gmk.h"

// These names keep a table row on one line. A row stores only the descriptor's address, so several
// kinds can share one: kinds 14, 15 and 17 to 21 all point at GP07.
#define GP00 &gTaskDescMapGmkGP00
#define GP01 &gTaskDescMapGmkGP01
#define GP02 &gTaskDescMapGmkGP02
#define GP03 &gTaskDescMapGmkGP03
#define GP04 &gTaskDescMapGmkGP04
#define GP05 &gTaskDescMapGmkGP05
#define GP06 &gTaskDescMapGmkGP06
#define GP07 &gTaskDescMapGmkGP07
#define GP08 &gTaskDescMapGmkGP08
#define GP09 &gTaskDescMapGmkGP09
// The rows that take this descriptor all have own 0 and song 117. The reverse does not hold: kind
// 1 has both values and takes GP09.
#define T00 &gTaskDescMapGmk00

// group, bytes, own, spot, offsets, radius, height, song, task; tile slot.
#define KF(slot, pal, bytes, frames, own, spot, ox, oy, oz, radius, height, song, task)                       \
    {MAP_GMK_PALETTE_ADDR(pal), MAP_GMK_TILES_ADDR(slot), bytes, frames, MAP_GMK_ANIMS, own, spot, ox, oy, oz, \
     radius, height, song, task}
// Adds the shared frame table and passes the rest on to KF. The first two arguments are numbers,
// not addresses: K(5, 4, ...) gives tiles at 0x09E71000 + 32 * 5 = 0x09E710A0 and a palette at
// 0x09E70000 + 32 * 4 = 0x09E70080. An entry with another frame table has to call KF itself.
#define K(slot, pal, bytes, own, spot, ox, oy, oz, radius, height, song, task) \
    KF(slot, pal, bytes, MAP_GMK_FRAMES, own, spot, ox, oy, oz, radius, height, song, task)

// A kind's number is its row's position, not the first argument, which only picks the tile
// address: rows 33 and 34 pass slot 32. Moving or removing a row therefore renumbers the kinds
// after it. Related kinds can differ by placement alone: 8, 9 and 10 share tile bytes, radius and
// height but have spots 6, 7 and 8 and offsets of their own. A palette group can serve many rows,
// as group 4 does for kinds 4 to 11, so changing its colours affects all of them.
const MapGmkDef gMapGmkDefs[MAP_GMK_KIND_COUNT] = {
    K(0, 1, 2048, 0, 9, 0, 0, 0, 16, 88, 117, T00),
    K(1, 2, 2912, 0, 9, 0, 0, 0, 32, 24, 117, GP09),
    K(2, 3, 2048, 0, 1, 0, 0, 0, 32, 32, 117, T00),
    K(3, 3, 2048, 0, 1, 0, 0, 0, 32, 32, 117, T00),
    K(4, 4, 4096, 0, 11, 0, 0, 0, 28, 74, 216, GP00),
    K(5, 4, 2560, 0, 9, 0, 0, 0, 30, 24, 117, T00),
    K(6, 4, 2048, 1, 9, 0, 0, 0, 22, 24, 217, GP02),
    K(7, 4, 512, 1, 9, 0, 0, 0, 14, 20, 217, GP02),
    K(8, 4, 512, 0, 6, 16, 8, 14, 24, 4, 117, T00),
    K(9, 4, 512, 0, 7, 0, 12, 2, 20, 4, 117, T00),
    K(10, 4, 512, 0, 8, -16, 8, 14, 24, 4, 117, T00),
    K(11, 4, 2048, 0, 9, 0, 0, 0, 28, 24, 117, T00),
    K(12, 5, 2048, 0, 9, 0, 0, 0, 28, 24, 117, T00),
    K(13, 6, 2048, 0, 9, 0, 0, 0, 28, 24, 117, T00),
    K(14, 7, 2048, 1, 11, 0, 0, 0, 40, 32, 117, GP07),
    K(15, 7, 1280, 1, 9, 0, 0, 0, 20, 20, 117, GP07),
    K(16, 7, 6144, 0, 12, 0, 0, 0, 44, 96, 117, T00),
    K(17, 8, 3712, 1, 11, 0, 0, 0, 40, 20, 117, GP07),
    K(18, 9, 4352, 1, 5, -6, 10, 0, 30, 20, 117, GP07),
    K(19, 10, 4352, 1, 4, 6, 10, 0, 30, 20, 117, GP07),
    K(20, 11, 4224, 1, 11, 0, 0, 0, 42, 40, 117, GP07),
    K(21, 12, 960, 1, 9, 0, 0, 0, 24, 20, 117, GP07),
    K(22, 13, 5056, 0, 11, 0, 0, 0, 32, 44, 232, GP08),
    K(23, 13, 5056, 0, 11, 0, 0, 0, 32, 44, 232, GP08),
    K(24, 14, 2048, 1, 11, 0, 0, 0, 32, 16, 216, GP04),
    K(25, 14, 2048, 1, 11, 0, 0, 0, 32, 32, 216, GP04),
    K(26, 14, 2464, 0, 11, 0, 0, 0, 32, 44, 234, GP08),
    K(27, 15, 3712, 1, 11, 0, 0, 0, 32, 44, 233, GP02),
    K(28, 15, 2048, 0, 11, 0, 0, 0, 32, 44, 117, T00),
    K(29, 14, 3072, 0, 3, 0, -8, 0, 30, 64, 117, T00),
    K(30, 14, 3072, 0, 1, 0, -8, 0, 30, 64, 117, T00),
    K(31, 14, 3072, 0, 2, 0, -8, 0, 30, 64, 117, T00),
    K(32, 14, 2048, 1, 3, 0, -6, 0, 28, 104, 215, GP02),
    K(32, 14, 2048, 1, 1, 0, -6, 0, 28, 104, 215, GP02),  // the tiles of 32
    K(32, 14, 2048, 1, 2, 0, -6, 0, 28, 104, 215, GP02),  // the tiles of 32
    K(35, 16, 1632, 0, 9, 0, 0, 0, 16, 72, 216, GP08),
    K(36, 16, 1632, 0, 9, 0, 0, 0, 16, 72, 216, GP08),
    K(37, 17, 2048, 0, 9, 0, 0, 0, 32, 24, 117, T00),
    K(38, 18, 2048, 0, 9, 0, 0, 0, 28, 16, 117, T00),
    K(39, 19, 2560, 0, 9, 0, 0, 0, 32, 48, 117, T00),
    K(40, 20, 992, 0, 9, 0, 0, 0, 20, 32, 216, GP08),
    K(41, 20, 1760, 0, 9, 0, 0, 0, 20, 44, 216, GP08),
    K(42, 20, 3296, 0, 9, 0, 0, 0, 20, 60, 216, GP08),
    K(43, 20, 2528, 0, 9, 0, 0, 0, 24, 48, 216, GP08),
    K(44, 21, 2048, 0, 9, 0, 0, 0, 24, 40, 117, T00),
    K(45, 22, 2304, 1, 9, 0, 0, 0, 24, 28, 208, GP03),
    K(46, 23, 1664, 1, 0, 0, 0, 0, 16, 16, 208, GP03),
    K(47, 24, 4192, 0, 9, 0, 0, 0, 20, 32, 231, GP08),
    K(48, 24, 1536, 0, 9, 0, 0, 0, 32, 24, 117, T00),
    K(49, 24, 2048, 0, 9, 0, 0, 0, 24, 32, 117, T00),
    K(50, 25, 7232, 0, 11, 0, 0, 0, 34, 24, 229, GP08),
    K(51, 26, 9376, 0, 12, 0, 0, 0, 52, 24, 235, GP08),
    K(52, 27, 3072, 1, 11, 0, 0, 0, 32, 28, 144, GP05),
    K(53, 28, 2048, 0, 9, 0, 0, 0, 16, 24, 117, T00),
    K(54, 28, 2048, 0, 9, 0, 0, 0, 24, 16, 117, T00),
    K(55, 28, 2304, 0, 11, 0, 0, 0, 32, 20, 117, T00),
    K(56, 29, 6496, 0, 9, 0, 0, 0, 24, 96, 230, GP08),
    K(57, 30, 1280, 1, 9, 0, 0, 0, 12, 64, 214, GP06),
    K(58, 31, 2048, 0, 9, 0, 0, 0, 32, 32, 117, T00),
    K(59, 32, 2048, 0, 9, 0, 0, 0, 28, 16, 117, T00),
    K(60, 33, 1152, 1, 9, 0, 0, 0, 16, 48, 216, GP06),
    K(61, 34, 2400, 0, 11, 0, 0, 0, 32, 32, 117, T00),
    K(62, 35, 3520, 0, 0, 0, 0, 0, 16, 26, 117, T00),  // 62, 65, 66: fixed halls only
    K(63, 35, 2176, 0, 9, 0, 0, 0, 32, 32, 117, T00),
    K(64, 36, 1536, 1, 9, 0, 0, 0, 20, 13, 218, GP05),
    K(65, 35, 768, 0, 0, 0, 0, 0, 16, 26, 117, T00),
    K(66, 35, 2176, 0, 9, 0, 0, 0, 32, 32, 117, T00),
};

// Fixes own at 1, the spot at the 2x2 floor search and the offsets at 0. The tile slot is 67 + i,
// so rows 0 to 6 use slots 67 to 73; an eighth row would land on 74, the chest's. The palette
// stays an argument because row 6 takes group 35, shared with kinds 62, 63, 65 and 66 above.
#define W(i, pal, bytes, radius, height, song, task) \
    K(MAP_GMK_WORLD_TILE_SLOT(i), pal, bytes, 1, MAP_GMK_FIND_FLOOR_2X2, 0, 0, 0, radius, height, song, task)

// The rows are not in world order, and world 8 has two of them, so a world number cannot serve as
// the index here.
const MapGmkDef gWorldMapGmkDefs[MAP_GMK_WORLD_KIND_COUNT] = {
    W(0, MAP_GMK_WORLD_PALETTE_GROUP(0), 2048, 28, 32, 144, GP01),  // world 10
    W(1, MAP_GMK_WORLD_PALETTE_GROUP(1), 1056, 12, 36, 221, GP03),  // world 4
    W(2, MAP_GMK_WORLD_PALETTE_GROUP(2), 1824, 16, 8, 208, GP03),   // world 2
    W(3, MAP_GMK_WORLD_PALETTE_GROUP(3), 1280, 16, 12, 144, GP01),  // world 6
    W(4, MAP_GMK_WORLD_PALETTE_GROUP(4), 1024, 16, 16, 223, GP02),  // world 8, odd draw
    W(5, MAP_GMK_WORLD_PALETTE_GROUP(5), 1280, 16, 32, 223, GP02),  // world 8, even draw
    W(6, 35, 1088, 16, 26, 219, GP01),                              // world 12
};

// Serves kinds that have a definition of their own instead of a table row. The spot stays an
// argument because the barrel's differs from the others'.
#define S(slot, pal, bytes, spot, radius, height, song, task) \
    K(slot, pal, bytes, 1, spot, 0, 0, 0, radius, height, song, task)

// Slot 74 and group 43 follow directly on the world kinds' ranges and give tiles at 0x09E71940 and
// a palette at 0x09E70560.
const MapGmkDef gMapGmk01Def = S(MAP_GMK_CHEST_TILE_SLOT, MAP_GMK_CHEST_PALETTE_GROUP, 512, 13, 16, 16, 208,
                                 &gTaskDescMapGmk01);
// Has spot 0, like kinds 46, 62 and 65 of the first table, where the other four single kinds have
// 13.
const MapGmkDef gMapGmkBarrelDef = S(MAP_GMK_BARREL_TILE_SLOT, MAP_GMK_BARREL_PALETTE_GROUP, 1024, 0, 12, 24, 144,
                                     &gTaskDescMapGmkBarrel);
const MapGmkDef gMapGmk04Def = S(MAP_GMK_SAVE_TILE_SLOT, MAP_GMK_SAVE_PALETTE_GROUP, 1024, 13, 24, 62, 102,
                                 &gTaskDescMapGmk04);
// Calls KF directly because S would give it the shared frame table. Its 256 tile bytes are only 8
// tiles of 32 bytes, so the frame table has to match a block that small.
const MapGmkDef gMapGmk05Def = KF(MAP_GMK_SHOP_TILE_SLOT, MAP_GMK_SHOP_PALETTE_GROUP, 256, MAP_GMK_SHOP_FRAMES, 1, 13,
                                  0, 0, 0, 16, 24, 207, &gTaskDescMapGmk05);
// Equal to the save definition in tile bytes, spot, radius and song; the height is 54 against 62,
// and the art and task are its own.
const MapGmkDef gMapGmk06Def = S(MAP_GMK_WARP_TILE_SLOT, MAP_GMK_WARP_PALETTE_GROUP, 1024, 13, 24, 54, 102,
                                 &gTaskDescMapGmk06);
