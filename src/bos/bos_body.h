#pragma once
// The monster bosses' enemy-layer records (data/bos_defs.cpp): their rows
// number the bosses' palettes and test colours.
#include "btl/emy_common.h"

struct BosDef {
    EmyDef emy;  // art, speed, reach and card pause, the kind record
    s32 attack;  // attack table row of the swing
    u16 hitSound;
};
