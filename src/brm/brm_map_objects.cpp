// The placed objects of the picture-book map, in creation order (pixels).
#include "brm/brm_map_task.h"

#include "brm/brm_tasks.h"

// Supplies fixed placement data for the map: which task goes where, where the tile pieces lie, and
// where the leaf piles stand. Positions are whole pixels, so they need a shift by 8 before they
// can be compared with 8.8 actor positions. Spawns 70 to 84 sit exactly on tile entries, such as
// spawn 71 and tile 58 at (600, 296), so moving one without the other parts them. The stumps at 9
// to 12 form a diamond around (1673, 933), 64 px out sideways and 32 px up and down. The stage
// table at the end holds BrmPileStage values, leaving out the three HIT stages.
const BrmSpawnDesc gBrmSpawns[BRM_SPAWN_COUNT] = {
    {511, 388, &gTaskDescBrmHoney},               // 0
    {872, 509, &gTaskDescBrmTrapballoon},         // 1
    {898, 598, &gTaskDescBrmTrapballoon},         // 2
    {982, 559, &gTaskDescBrmPitAndButterfly},     // 3
    {948, 623, &gTaskDescBrmTrap},                // 4
    {1031, 636, &gTaskDescBrmHoney},              // 5
    {1090, 684, &gTaskDescBrmTrap},               // 6
    {1191, 654, &gTaskDescBrmTrap},               // 7
    {1179, 714, &gTaskDescBrmTrapballoon},        // 8
    {1737, 933, &gTaskDescBrmBounderstump},       // 9
    {1609, 933, &gTaskDescBrmBounderstump},       // 10
    {1673, 965, &gTaskDescBrmBounderstump},       // 11
    {1673, 901, &gTaskDescBrmBounderstump},       // 12
    {1721, 905, &gTaskDescBrmBounderBoard},       // 13
    {1590, 854, &gTaskDescBrmHoney},              // 14
    {1809, 1041, &gTaskDescBrmTrap},              // 15
    {1862, 981, &gTaskDescBrmPitAndButterfly},    // 16
    {1962, 1027, &gTaskDescBrmTrap},              // 17
    {1911, 1084, &gTaskDescBrmPitAndButterfly},   // 18
    {1891, 1037, &gTaskDescBrmTrapballoon},       // 19
    {2025, 1061, &gTaskDescBrmHoney},             // 20
    {2535, 1311, &gTaskDescBrmHoney},             // 21
    {2354, 1251, &gTaskDescBrmBramblestump},      // 22
    {2282, 1251, &gTaskDescBrmBramblestump},      // 23
    {2318, 1233, &gTaskDescBrmBramblestump},      // 24
    {2318, 1269, &gTaskDescBrmBramblestump},      // 25
    {2354, 1231, &gTaskDescBrmBounderBoard},      // 26
    {2289, 1195, &gTaskDescBrmBramblestump},      // 27
    {2240, 1287, &gTaskDescBrmBramblestump},      // 28
    {2211, 1271, &gTaskDescBrmBramblestump},      // 29
    {2413, 1248, &gTaskDescBrmBramblestump},      // 30
    {1104, 587, &gTaskDescBrmLeaf},               // 31
    {2000, 1115, &gTaskDescBrmLeaf},              // 32
    {624, 400, &gTaskDescBrmTanpopo},             // 33
    {760, 448, &gTaskDescBrmTanpopo},             // 34
    {784, 464, &gTaskDescBrmButterfly},           // 35
    {656, 472, &gTaskDescBrmTanpopo},             // 36
    {680, 488, &gTaskDescBrmButterflyRight},      // 37
    {776, 520, &gTaskDescBrmTanpopo},             // 38
    {1264, 656, &gTaskDescBrmTanpopo},            // 39
    {1224, 704, &gTaskDescBrmTanpopo},            // 40
    {1264, 752, &gTaskDescBrmTanpopo},            // 41
    {1304, 712, &gTaskDescBrmTanpopo},            // 42
    {1328, 728, &gTaskDescBrmButterflyRight},     // 43
    {1368, 712, &gTaskDescBrmTanpopo},            // 44
    {1320, 744, &gTaskDescBrmTanpopo},            // 45
    {1400, 744, &gTaskDescBrmTanpopo},            // 46
    {1176, 768, &gTaskDescBrmTanpopo},            // 47
    {1272, 832, &gTaskDescBrmTanpopo},            // 48
    {1368, 776, &gTaskDescBrmTanpopo},            // 49
    {1464, 784, &gTaskDescBrmTanpopo},            // 50
    {1416, 800, &gTaskDescBrmTanpopo},            // 51
    {1496, 824, &gTaskDescBrmTanpopo},            // 52
    {1448, 832, &gTaskDescBrmTanpopo},            // 53
    {1528, 856, &gTaskDescBrmTanpopo},            // 54
    {1464, 864, &gTaskDescBrmTanpopo},            // 55
    {1400, 880, &gTaskDescBrmTanpopo},            // 56
    {1512, 896, &gTaskDescBrmTanpopo},            // 57
    {1464, 912, &gTaskDescBrmTanpopo},            // 58
    {1528, 944, &gTaskDescBrmTanpopo},            // 59
    {1544, 800, &gTaskDescBrmTanpopo},            // 60
    {1584, 864, &gTaskDescBrmTanpopo},            // 61
    {1576, 968, &gTaskDescBrmTanpopo},            // 62
    {1224, 784, &gTaskDescBrmTanpopo},            // 63
    {1272, 792, &gTaskDescBrmTanpopo},            // 64
    {1320, 776, &gTaskDescBrmTanpopo},            // 65
    {1344, 808, &gTaskDescBrmTanpopo},            // 66
    {1368, 824, &gTaskDescBrmButterflyLeft},      // 67
    {1392, 832, &gTaskDescBrmTanpopo},            // 68
    {1336, 840, &gTaskDescBrmTanpopo},            // 69
    {312, 152, &gTaskDescBrmMapbeeborn},          // 70
    {600, 296, &gTaskDescBrmMapbeeborn},          // 71
    {2184, 1088, &gTaskDescBrmMapbeeborn},        // 72
    {2472, 1232, &gTaskDescBrmMapbeeborn},        // 73
    {2760, 1376, &gTaskDescBrmMapbeeborn},        // 74
    {3048, 1520, &gTaskDescBrmMapbeeborn},        // 75
    {512, 248, &gTaskDescBrmMapbutterflyborn},    // 76
    {1088, 536, &gTaskDescBrmMapbutterflyborn},   // 77
    {1376, 680, &gTaskDescBrmMapbutterflyborn},   // 78
    {2096, 1040, &gTaskDescBrmMapbutterflyborn},  // 79
    {2384, 1184, &gTaskDescBrmMapbutterflyborn},  // 80
    {2672, 1328, &gTaskDescBrmMapbutterflyborn},  // 81
    {2960, 1472, &gTaskDescBrmMapbutterflyborn},  // 82
    {3104, 1544, &gTaskDescBrmMapbutterflyborn},  // 83
    {3248, 1616, &gTaskDescBrmMapbutterflyborn},  // 84
};

// Entries are grouped by their third number, not sorted along the map. Within a group the places
// lie on one 2:1 slope, in steps that are multiples of (144, 72): entries 0 and 1 are (288, 144)
// apart, entries 1 and 2 (576, 288). A new entry in a group should keep to that step to stay in
// line with the rest. The trailing numbers are the array indices, so an insertion shifts those
// after it. The count must match BRM_TILE_DESC_COUNT: too many entries fail to compile, but too
// few leave zeroed ones at the end without an error.
const BrmTileDesc gBrmTileDescs[BRM_TILE_DESC_COUNT] = {
    {416, 192, 3},    // 0
    {704, 336, 3},    // 1
    {1280, 624, 3},   // 2
    {2000, 984, 3},   // 3
    {2288, 1128, 3},  // 4
    {2576, 1272, 3},  // 5
    {3008, 1488, 3},  // 6
    {848, 408, 5},    // 7
    {992, 480, 5},    // 8
    {1136, 552, 5},   // 9
    {1424, 696, 5},   // 10
    {1568, 768, 5},   // 11
    {1712, 840, 5},   // 12
    {1856, 912, 5},   // 13
    {2144, 1056, 5},  // 14
    {2432, 1200, 5},  // 15
    {2720, 1344, 5},  // 16
    {3152, 1560, 5},  // 17
    {512, 248, 8},    // 18
    {800, 392, 8},    // 19
    {1088, 536, 8},   // 20
    {1520, 752, 8},   // 21
    {1376, 680, 8},   // 22
    {1808, 896, 8},   // 23
    {2096, 1040, 8},  // 24
    {2384, 1184, 8},  // 25
    {2672, 1328, 8},  // 26
    {2960, 1472, 8},  // 27
    {3104, 1544, 8},  // 28
    {3248, 1616, 9},  // 29
    {368, 176, 4},    // 30
    {656, 320, 4},    // 31
    {944, 464, 4},    // 32
    {1232, 608, 4},   // 33
    {1664, 824, 4},   // 34
    {1952, 968, 4},   // 35
    {2528, 1256, 4},  // 36
    {2816, 1400, 4},  // 37
    {456, 224, 1},    // 38
    {888, 440, 1},    // 39
    {1176, 584, 1},   // 40
    {1320, 656, 1},   // 41
    {1464, 728, 1},   // 42
    {1896, 944, 1},   // 43
    {2040, 1016, 1},  // 44
    {2328, 1160, 1},  // 45
    {2616, 1304, 1},  // 46
    {2904, 1448, 1},  // 47
    {3192, 1592, 1},  // 48
    {472, 248, 0},    // 49
    {760, 392, 0},    // 50
    {1192, 608, 0},   // 51
    {1336, 680, 0},   // 52
    {1480, 752, 0},   // 53
    {2056, 1040, 0},  // 54
    {2344, 1184, 0},  // 55
    {2632, 1328, 0},  // 56
    {2920, 1472, 0},  // 57
    {600, 296, 6},    // 58
    {744, 368, 6},    // 59
    {1032, 512, 6},   // 60
    {1608, 800, 6},   // 61
    {1752, 872, 6},   // 62
    {2184, 1088, 6},  // 63
    {2472, 1232, 6},  // 64
    {2760, 1376, 6},  // 65
    {3048, 1520, 6},  // 66
    {312, 152, 7},    // 67
    {328, 176, 2},    // 68
    {616, 320, 2},    // 69
    {904, 464, 2},    // 70
    {1048, 536, 2},   // 71
    {1624, 824, 2},   // 72
    {1768, 896, 2},   // 73
    {1912, 968, 2},   // 74
    {2200, 1112, 2},  // 75
    {2488, 1256, 2},  // 76
    {2776, 1400, 2},  // 77
    {3064, 1544, 2},  // 78
    {3208, 1616, 2},  // 79
};

// clang-format off
const BrmPileDesc gBrmPileDescs[BRM_PILE_COUNT] = {
    {2389, 1325, 4},
    {2419, 1341, 3},
    {2449, 1357, 2},
    {2479, 1373, 1},
    {2509, 1389, 2},
    {2539, 1405, 3},
    {2569, 1421, 4},
    {2984, 1522, 0},
    {2967, 1556, 0},
    {2948, 1585, 0},
    {2919, 1609, 0},
    {2887, 1628, 0},
};
// clang-format on

const u8 gBrmPileKindStages[6] = {8, 0, 2, 4, 6, 7};
