// PLACEHOLDER DATA: the friends' animation tables are copied from the
// cartridge-side data, which is not known here. Each row is an address chosen
// for synthetic cartridges (an unused stretch of the last megabyte), one set
// per friend 0x100 bytes apart; a complete data set replaces the addresses.
#include "btl_frd_anims.h"

#define FRD_ANIM_BASE 0x09FE0000u
#define FRD_ANIM_SET(n, count) {FRD_ANIM_BASE + (n) * 0x100, FRD_ANIM_BASE + (n) * 0x100 + 0x60, FRD_ANIM_BASE + (n) * 0x100 + 0xC0, count}

const FrdAnimSet sFrdQuillanAnimDefs = FRD_ANIM_SET(0, 6);   // placeholder
const FrdAnimSet sFrdTumbrelAnimDefs = FRD_ANIM_SET(1, 5);   // placeholder
const FrdAnimSet sFrdRashadelAnimDefs = FRD_ANIM_SET(2, 3);  // placeholder
const FrdAnimSet sFrdLirienneAnimDefs = FRD_ANIM_SET(3, 3);  // placeholder
const FrdAnimSet sFrdGrimsbyAnimDefs = FRD_ANIM_SET(4, 5);   // placeholder
const FrdAnimSet sFrdLarkAnimDefs = FRD_ANIM_SET(5, 4);      // placeholder
const FrdAnimSet sFrdGrawlAnimDefs = FRD_ANIM_SET(6, 3);     // placeholder
const FrdAnimSet sFrdBrambleAnimDefs = FRD_ANIM_SET(7, 18);  // placeholder
