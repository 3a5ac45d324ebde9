#pragma once
// The friend cards' sprite animations: per friend, one cartridge animation
// set (graphics table, animation table, tiles) and the animations its states
// play. Cartridge addresses.
#include <cstdint>

struct FrdAnimSet {
    uint32_t gfxTable, anims, tiles;
    uint8_t animCount;  // animations the friend plays: 0 .. animCount - 1
};

extern const FrdAnimSet sFrdQuillanAnimDefs;
extern const FrdAnimSet sFrdTumbrelAnimDefs;
extern const FrdAnimSet sFrdRashadelAnimDefs;
extern const FrdAnimSet sFrdLirienneAnimDefs;
extern const FrdAnimSet sFrdGrimsbyAnimDefs;
extern const FrdAnimSet sFrdLarkAnimDefs;
extern const FrdAnimSet sFrdGrawlAnimDefs;
extern const FrdAnimSet sFrdBrambleAnimDefs;
