#pragma once
// Developer switches: the bits of gDebugFlags. The developer screens set
// them; the battle, field and card code read them.
#include "gba/types.h"

enum DebugFlagBit : u32 {
    DEBUG_FLAG_CHKBTL = 0x1,  // the battle was started from the battle launcher
    DEBUG_FLAG_INVINCIBLE = 0x2,
    DEBUG_FLAG_DISP_DMG = 0x4,
    DEBUG_FLAG_ALL_MAP_CARD = 0x8,
    DEBUG_FLAG_ALL_BTL_CARD = 0x10,
    DEBUG_FLAG_ALL_ABILITY = 0x20,
    DEBUG_FLAG_ENEMY_INVINCIBLE = 0x40,
    DEBUG_FLAG_PREMIUM = 0x80,
    DEBUG_FLAG_LEVEL_MAX = 0x100,
    DEBUG_FLAG_GENTLE_ENEMY = 0x200,
    DEBUG_FLAG_NO_ENCOUNT = 0x400,
    DEBUG_FLAG_DORRAN = 0x800,
    DEBUG_FLAG_YAMI_DORRAN = 0x1000,
    DEBUG_FLAG_COMP_MEMO = 0x2000,
    DEBUG_FLAG_ENEMY_CARD = 0x4000,
    DEBUG_FLAG_DEBUG_MENU = 0x8000,  // the game was started from the developer menu
};
