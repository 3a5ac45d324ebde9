#pragma once
// The link play records the link set-up screen fills. Until link play lands
// they are weak definitions in sio_standin.cpp; link play's own header
// replaces this one.
#include <cstddef>

#include "gba/types.h"

// The player summary two linked units exchange.
struct CharaLinkData {
    u16 hp;
    u16 maxHp;
    u16 level;
    u16 winCount;
    u16 loseCount;
    u16 ap;
    u64 learnedStocks __attribute__((packed));
    u64 learnedStocks2 __attribute__((packed));
    u16 worldFlags;
    u16 seed;
};
static_assert(offsetof(CharaLinkData, learnedStocks) == 12);
static_assert(offsetof(CharaLinkData, worldFlags) == 28);
static_assert(sizeof(CharaLinkData) == 32);

extern CharaLinkData gCharaLinkSend;
extern CharaLinkData gCharaLinkRecv;
