#include "fld_player_anims.h"

#define P(n, id) {FLD_PLAYER_ASSET_ADDR(n), FLD_PLAYER_ASSET_ADDR(n) + 0x100u, FLD_PLAYER_ASSET_ADDR(n) + 0x200u, (id)}

// Row 0 column 0 of the first character is the cartridge's own; the rest are placeholder rows.
const FldAnimRef gFldKeldanAnimDefs[FLD_ANIM_ACTIONS][FLD_ANIM_COLUMNS] = {
    {{0x09F5998Cu, 0x09F59990u, 0x0890767Cu, 0}, P(1, 0), P(2, 0), P(3, 0), P(4, 0)},  // 0 stand: gKel1bb00 gKel1ff00 gKel1fl00 gKel1ll00 gKel1bl00
    {P(5, 0), P(6, 0), P(7, 0), P(8, 0), P(9, 0)},  // 1 auto walk: gKel1bb01 gKel1ff01 gKel1fl01 gKel1ll01 gKel1bl01
    {P(10, 0), P(11, 0), P(12, 0), P(13, 0), P(14, 0)},  // 2 walk: gKel1bb02 gKel1ff02 gKel1fl02 gKel1ll02 gKel1bl02
    {P(15, 0), P(16, 0), P(17, 0), P(18, 0), P(19, 0)},  // 3 jump crouch: gKel1bb03 gKel1ff03 gKel1fl03 gKel1ll03 gKel1bl03
    {P(15, 1), P(16, 1), P(17, 1), P(18, 1), P(19, 1)},  // 4 rising: gKel1bb03 gKel1ff03 gKel1fl03 gKel1ll03 gKel1bl03
    {P(15, 2), P(16, 2), P(17, 2), P(18, 2), P(19, 2)},  // 5 near the apex: gKel1bb03 gKel1ff03 gKel1fl03 gKel1ll03 gKel1bl03
    {P(15, 3), P(16, 3), P(17, 3), P(18, 3), P(19, 3)},  // 6 falling fast: gKel1bb03 gKel1ff03 gKel1fl03 gKel1ll03 gKel1bl03
    {P(15, 4), P(16, 4), P(17, 4), P(18, 4), P(19, 4)},  // 7 landing: gKel1bb03 gKel1ff03 gKel1fl03 gKel1ll03 gKel1bl03
    {P(20, 0), P(20, 0), P(20, 0), P(20, 0), P(20, 0)},  // 8 climbing: gKel1bl05
    {P(21, 0), P(22, 0), P(22, 0), P(22, 0), P(22, 0)},  // 9 ledge catch: gKel1bb11 gKel1bl11
    {P(21, 1), P(22, 1), P(22, 1), P(22, 1), P(22, 1)},  // 10 ledge hang: gKel1bb11 gKel1bl11
    {P(21, 2), P(22, 2), P(22, 2), P(22, 2), P(22, 2)},  // 11 ledge climb: gKel1bb11 gKel1bl11
    {P(23, 0), P(24, 0), P(24, 0), P(24, 0), P(23, 0)},  // 12 card pose: gKel1bl15 gKel1fl15
    {P(25, 0), P(26, 0), P(27, 0), P(28, 0), P(29, 0)},  // 13 attack: gKel1bb10 gKel1ff10 gKel1fl10 gKel1ll10 gKel1bl10
    {P(30, 0), P(31, 0), P(32, 0), P(33, 0), P(34, 0)},  // 14 air attack: gKel1bb61 gKel1ff61 gKel1fl61 gKel1ll61 gKel1bl61
};

// Placeholder rows.
const FldAnimRef gFldDorranAnimDefs[FLD_ANIM_ACTIONS][FLD_ANIM_COLUMNS] = {
    {P(48, 0), P(48, 0), P(48, 0), P(48, 0), P(48, 0)},  // 0 stand: gDorranBb00
    {P(49, 0), P(50, 0), P(51, 0), P(52, 0), P(53, 0)},  // 1 auto walk: gDor1bb01 gDor1ff01 gDor1fl01 gDor1ll01 gDor1bl01
    {P(54, 0), P(55, 0), P(56, 0), P(57, 0), P(58, 0)},  // 2 walk: gDor1bb02 gDor1ff02 gDor1fl02 gDor1ll02 gDor1bl02
    {P(59, 0), P(60, 0), P(61, 0), P(62, 0), P(63, 0)},  // 3 jump crouch: gDor1bb03 gDor1ff03 gDor1fl03 gDor1ll03 gDor1bl03
    {P(59, 1), P(60, 1), P(61, 1), P(62, 1), P(63, 1)},  // 4 rising: gDor1bb03 gDor1ff03 gDor1fl03 gDor1ll03 gDor1bl03
    {P(59, 2), P(60, 2), P(61, 2), P(62, 2), P(63, 2)},  // 5 near the apex: gDor1bb03 gDor1ff03 gDor1fl03 gDor1ll03 gDor1bl03
    {P(59, 3), P(60, 3), P(61, 3), P(62, 3), P(63, 3)},  // 6 falling fast: gDor1bb03 gDor1ff03 gDor1fl03 gDor1ll03 gDor1bl03
    {P(59, 4), P(60, 4), P(61, 4), P(62, 4), P(63, 4)},  // 7 landing: gDor1bb03 gDor1ff03 gDor1fl03 gDor1ll03 gDor1bl03
    {P(64, 0), P(64, 0), P(64, 0), P(64, 0), P(64, 0)},  // 8 climbing: gDorranClimb
    {P(65, 0), P(66, 0), P(66, 0), P(66, 0), P(66, 0)},  // 9 ledge catch: gDorranLedgeBack gDorranLedge
    {P(65, 1), P(66, 1), P(66, 1), P(66, 1), P(66, 1)},  // 10 ledge hang: gDorranLedgeBack gDorranLedge
    {P(65, 2), P(66, 2), P(66, 2), P(66, 2), P(66, 2)},  // 11 ledge climb: gDorranLedgeBack gDorranLedge
    {P(67, 0), P(68, 0), P(68, 0), P(68, 0), P(67, 0)},  // 12 card pose: gDorranCardPoseBack gDorranCardPose
    {P(69, 0), P(70, 0), P(71, 0), P(72, 0), P(73, 0)},  // 13 attack: gDor1bb10 gDor1ff10 gDor1fl10 gDorranBt11 gDor1bl10
    {P(74, 0), P(74, 0), P(74, 0), P(74, 0), P(74, 0)},  // 14 air attack: gDorranBb17
};

#undef P
