#pragma once
// The field players' sprite animations: per action row and facing column the
// cartridge addresses of the family's frame table, animation table and tiles,
// and the animation id inside the family. Columns: back, front, front-left,
// left, back-left (the right-facing angles mirror the left columns).
//
// PLACEHOLDER DATA: only the first character's standing family seen from the
// back (row 0, column 0) has its cartridge addresses; every other row holds
// an address chosen for synthetic cartridges (FLD_PLAYER_ASSET_ADDR), to be
// replaced by the dump's own without touching the code.
#include <cstdint>

struct FldAnimRef {
    uint32_t frames, anims, tiles;
    uint8_t animId;
};

#define FLD_ANIM_ACTIONS 15
#define FLD_ANIM_COLUMNS 5
// Placeholder family slots: slot n holds its frame table at +0, its animation
// table at +0x100 and its tiles at +0x200.
#define FLD_PLAYER_ASSET_BASE 0x09E40000u
#define FLD_PLAYER_ASSET_STRIDE 0x400u
#define FLD_PLAYER_ASSET_ADDR(n) (FLD_PLAYER_ASSET_BASE + FLD_PLAYER_ASSET_STRIDE * (n))
#define FLD_PLAYER_FAMILY_SLOTS 96  // slots 0-47 the first character, 48-95 the second

extern const FldAnimRef gFldKeldanAnimDefs[FLD_ANIM_ACTIONS][FLD_ANIM_COLUMNS];
extern const FldAnimRef gFldDorranAnimDefs[FLD_ANIM_ACTIONS][FLD_ANIM_COLUMNS];

#define FLD_KELDAN_PALETTE 0x08F648FCu
#define FLD_DORRAN_PALETTE 0x0954B004u
