#pragma once
// The link loopback set-up: both players' level, hit points, card points and
// win and lose counts for a versus battle against the unit itself.
#include "gba/types.h"

extern u16 gSioDbgLevel1P, gSioDbgHp1P, gSioDbgCp, gSioDbgWinCount1P, gSioDbgLoseCount1P;
extern u16 gSioDbgLevel2P, gSioDbgHp2P, gSioDbgCp2P, gSioDbgWinCount2P, gSioDbgLoseCount2P;
extern s8 gSioDebugMode;

#define SIO_DBG_ROW_COUNT 11
#define SIO_DBG_GAP_ROW 5

// Fills both player summaries from the settings (the 2P card points are not used).
void SioDbgApplySettings();
