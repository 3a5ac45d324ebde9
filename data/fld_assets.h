#pragma once
// Cartridge addresses of the field's small sprites: the shadow's animation,
// the attack-area marker and the stun stars (the shadow's tiles and frames
// and the common palette are rows of asset_addresses.h).
#include <cstdint>

#define FLD_SHADOW_ANIMS 0x09F5BF9Cu
#define FLD_AREA_TILES 0x08B4A324u  // 224 bytes
#define FLD_AREA_FRAME0 0x08B4A298u
#define FLD_AREA_FRAME1 0x08B4A2A2u
#define FLD_AREA_FRAME2 0x08B4A2ACu
#define FLD_AREA_FRAME3 0x08B4A2B6u
#define FLD_AREA_FRAME5 0x08B4A2CAu
#define FLD_STUN_TILES 0x08B4C9AEu
#define FLD_STUN_ANIMS 0x09F5BEFCu
#define FLD_STUN_FRAMES 0x09F5BEECu
