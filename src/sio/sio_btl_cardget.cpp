// The link result screen: who won, the connection's win and loss counts,
// either player continues, both summaries are sent again and the option
// screen comes back for the next match.
#include <cstring>

#include "bg.h"
#include "debug/sio_dbg_flg.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "port/port.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"

enum SioBtlCardgetState : s8 {
    SIO_BTL_CARDGET_STATE_LOAD_BG_TILES = 0,
    SIO_BTL_CARDGET_STATE_LOAD_BG = 1,
    SIO_BTL_CARDGET_STATE_SHOW_RESULT = 2,
    SIO_BTL_CARDGET_STATE_START_COMMANDS = 3,
    SIO_BTL_CARDGET_STATE_PAUSE = 4,
    SIO_BTL_CARDGET_STATE_WAIT_INPUT = 5,
    SIO_BTL_CARDGET_STATE_START_EXCHANGE = 6,
    SIO_BTL_CARDGET_STATE_EXCHANGE = 7,
    SIO_BTL_CARDGET_STATE_RESUME_COMMANDS = 8,
    SIO_BTL_CARDGET_STATE_RETURN = 9,
    SIO_BTL_CARDGET_STATE_DONE = 10,
};

struct SioBtlCardgetWork {
    s8 state;
    s16 timer;
    s8 lost;
    u8 winner;  // 1: player 1 (the parent), 2: player 2
};

static SioBtlCardgetWork* sSioBtlCardgetWork;

static void CountResult(u16* count) {
    if (*count < SIO_COUNT_MAX) ++*count;
}

static void mode_sio_btl_cardget_0(s32 arg) {
    PortLog("mode: mode_sio_btl_cardget arg %d", int(arg));
    if (!gSioDebugMode) gSystemFlags |= SYSTEM_FLAG_DMA3_FLUSH_CPU;
    if (gLinkDecksAllocated == 1) {
        FreeLinkDecks();
        gLinkDecksAllocated = 0;
    }
    auto* w = static_cast<SioBtlCardgetWork*>(EwramAlloc(sizeof(SioBtlCardgetWork)));
    sSioBtlCardgetWork = w;
    if (!w) {
        PortLog("sio: no memory for the result screen; back to the options");
        ModeRequestHeapReset(&gModeSioBtlOption, 0);
        return;
    }
    memset(w, 0, sizeof *w);
    w->lost = arg != 0;
    SetBgMode0();
    w->state = SIO_BTL_CARDGET_STATE_LOAD_BG_TILES;
}

// Both units pick the same winner: the parent's win is the child's loss.
static u8 Winner(const SioBtlCardgetWork* w) {
    bool parent = gSioPlayerId == 0;
    return (parent && !w->lost) || (!parent && w->lost) ? 1 : 2;
}

static bool AfterDelay(SioBtlCardgetWork* w) {
    if (++w->timer < SIO_STEP_DELAY) return false;
    w->timer = 0;
    return true;
}

static bool ContinueSeen() {
    if (gSioDebugMode) return GetKeysPressed() & (A_BUTTON | B_BUTTON | START_BUTTON);
    return gSioCommandRecv[1][0] == SIO_CMD_BTL_CARDGET_CONTINUE || gSioCommandRecv[1][1] == SIO_CMD_BTL_CARDGET_CONTINUE;
}

static void CardgetStep(SioBtlCardgetWork* w) {
    switch (w->state) {
    case SIO_BTL_CARDGET_STATE_LOAD_BG_TILES:
    case SIO_BTL_CARDGET_STATE_LOAD_BG:
        w->state++;
        break;
    case SIO_BTL_CARDGET_STATE_SHOW_RESULT:
        FadeStartIn(FADE_MODE_BLACK, SIO_FADE_FRAMES);
        EnableBg(1);
        EnableBg(2);
        CountResult(w->lost ? &gSioLoseCount : &gSioWinCount);
        w->winner = Winner(w);
        gGameState.hp = s16(gCharaLinkSend.hp);
        gGameState.world = gSioSavedWorld;
        SioTrace("result lost %d winner %u wins %u losses %u", int(w->lost), unsigned(w->winner),
                 unsigned(gSioWinCount), unsigned(gSioLoseCount));
        w->state = SIO_BTL_CARDGET_STATE_START_COMMANDS;
        break;
    case SIO_BTL_CARDGET_STATE_START_COMMANDS:
        if (!AfterDelay(w)) break;
        if (!gSioDebugMode) {
            SioSetLinkCallbacks(SioCommandSend, SioCommandRecv);
            SioCommandReset();
        }
        w->state = SIO_BTL_CARDGET_STATE_PAUSE;
        break;
    case SIO_BTL_CARDGET_STATE_PAUSE:
        if (AfterDelay(w)) w->state = SIO_BTL_CARDGET_STATE_WAIT_INPUT;
        break;
    case SIO_BTL_CARDGET_STATE_WAIT_INPUT:
        if (GetKeysPressed() & (A_BUTTON | B_BUTTON | START_BUTTON)) gSioCommandSend[1] = SIO_CMD_BTL_CARDGET_CONTINUE;
        if (!ContinueSeen()) break;
        m4aSongNumStart(SIO_SE_CONNECTED);
        w->state = SIO_BTL_CARDGET_STATE_START_EXCHANGE;
        break;
    case SIO_BTL_CARDGET_STATE_START_EXCHANGE:
        if (gSioDebugMode) {
            w->state = SIO_BTL_CARDGET_STATE_EXCHANGE;
            break;
        }
        if (!AfterDelay(w)) break;
        SioSetLinkCallbacks(SioExchangeSend, SioExchangeRecv);
        SioPrepareCharaLinkExchange();
        w->state = SIO_BTL_CARDGET_STATE_EXCHANGE;
        break;
    case SIO_BTL_CARDGET_STATE_EXCHANGE:
        if (!gSioDebugMode && gSioLinkResult != SIO_LINK_RESULT_EXCHANGE_DONE) break;
        if (!gSioDebugMode) SioCheckPartnerSummary(&gCharaLinkRecv);
        w->state = SIO_BTL_CARDGET_STATE_RESUME_COMMANDS;
        break;
    case SIO_BTL_CARDGET_STATE_RESUME_COMMANDS:
        if (!AfterDelay(w)) break;
        if (!gSioDebugMode) {
            SioSetLinkCallbacks(SioCommandSend, SioCommandRecv);
            SioCommandReset();
        }
        w->state = SIO_BTL_CARDGET_STATE_RETURN;
        break;
    case SIO_BTL_CARDGET_STATE_RETURN:
        ModeRequestHeapReset(&gModeSioBtlOption, 0);
        w->state = SIO_BTL_CARDGET_STATE_DONE;
        break;
    default:
        break;
    }
}

static void mode_sio_btl_cardget_1() {
    if (sSioBtlCardgetWork) CardgetStep(sSioBtlCardgetWork);
}

// The work goes with the heap reset that leaves this screen.
static void mode_sio_btl_cardget_2() { sSioBtlCardgetWork = nullptr; }

const Mode gModeSioBtlCardget = {"mode_sio_btl_cardget", mode_sio_btl_cardget_0, mode_sio_btl_cardget_1,
                                 mode_sio_btl_cardget_2};

// For tests: the winner shown (1 or 2), 0 before the result is shown.
u8 SioBtlCardgetWinner() { return sSioBtlCardgetWork ? sSioBtlCardgetWork->winner : 0; }
