// The link loopback set-up's values, which the set-up screen
// (debug/sio_dbg_flg_screen.cpp) edits, and the player summaries made from them.
#include "sio_dbg_flg.h"

#include "game_state.h"
#include "sio/sio_link.h"

// Turns the editable globals into one summary per player, with no link transfer involved.
// SioDbgApplySettings fills player 1's into the send buffer and player 2's into the receive
// buffer. Later edits show up there at its next call.
#define SIO_DBG_ALL_STOCKS 0xFFFFFFFFFFFFFFFFull
#define SIO_DBG_AP 4
// Bit n stands for world n, so bit 0 stays clear.
#define SIO_DBG_WORLD_FLAGS 0x1FFE  // worlds 1-12
#define SIO_DBG_SEED 0x1234

u16 gSioDbgLevel1P = 1;
u16 gSioDbgHp1P = 80;
u16 gSioDbgCp = 275;
u16 gSioDbgWinCount1P;
u16 gSioDbgLoseCount1P;
u16 gSioDbgLevel2P = 1;
u16 gSioDbgHp2P = 80;
u16 gSioDbgCp2P = 275;
u16 gSioDbgWinCount2P;
u16 gSioDbgLoseCount2P;
s8 gSioDebugMode;

static void FillSummary(CharaLinkData* d, u16 level, u16 hp, u16 wins, u16 losses) {
    d->level = level;
    d->hp = hp;
    // One setting feeds both fields, so 80 gives 80 of 80.
    d->maxHp = hp;
    d->winCount = wins;
    d->loseCount = losses;
    d->learnedStocks = SIO_DBG_ALL_STOCKS;
    d->learnedStocks2 = SIO_DBG_ALL_STOCKS;
    d->ap = SIO_DBG_AP;
    d->worldFlags = SIO_DBG_WORLD_FLAGS;
    d->seed = SIO_DBG_SEED;
}

void SioDbgApplySettings() {
    FillSummary(&gCharaLinkSend, gSioDbgLevel1P, gSioDbgHp1P, gSioDbgWinCount1P, gSioDbgLoseCount1P);
    FillSummary(&gCharaLinkRecv, gSioDbgLevel2P, gSioDbgHp2P, gSioDbgWinCount2P, gSioDbgLoseCount2P);
    // FillSummary does not set CP; it goes straight into the game state.
    gGameState.progression.cp = s16(gSioDbgCp);
}
