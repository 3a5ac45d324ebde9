// The connect screen: an invitation text while the driver looks for a
// partner. Connected, it swaps the player summaries and opens the option
// screen; B leaves for the link menu.
#include <cstring>

#include "bg.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "gba/ptr.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode_table.h"
#include "port/port.h"
#include "sio/sio_art.h"
#include "sio/sio_dbg_flg.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"
#include "rom_texts.h"

// Waits for a link partner, swaps player summaries and moves on to the option screen. The driver's
// callback moves the state from CONNECT to START_EXCHANGE; from there ConnectStep installs the
// exchange callbacks, waits for the result, checks the partner's summary and hands the link to
// command words. In loopback, LoopbackStep replaces all of that with a key press and the debug
// settings. Both ways end in StartOptions, and the text is drawn on each update.
enum SioBtlConnectState : s8 {
    SIO_BTL_CONNECT_STATE_CONNECT = 0,
    SIO_BTL_CONNECT_STATE_START_EXCHANGE = 1,
    SIO_BTL_CONNECT_STATE_EXCHANGE = 2,
    SIO_BTL_CONNECT_STATE_START_OPTIONS = 3,
};

#define SIO_CONNECT_TEXT_SLOTS 180
#define SIO_CONNECT_TEXT_Y 63
#define SIO_CONNECT_TEXT_Y_FRENCH 68
#define SIO_LANGUAGE_FRENCH 1

struct SioBtlConnectWork {
    s16 timer;
    s8 state;
    u8 textSlotCount;
    TextSlot textSlots[SIO_CONNECT_TEXT_SLOTS];
    GbaPtr<ObjPalette> palette;
};
static_assert(sizeof(SioBtlConnectWork) == 1448);

static SioBtlConnectWork* sSioBtlConnectWork;

static void SioBtlConnectOnConnect() {
    m4aSongNumStart(SIO_SE_CONNECTED);
    // The null test covers a call made while no work exists.
    if (sSioBtlConnectWork) sSioBtlConnectWork->state = SIO_BTL_CONNECT_STATE_START_EXCHANGE;
    SioTrace("connected as player %u", unsigned(gSioPlayerId));
}

static void SioBtlConnectOnCancel() {
    m4aSongNumStart(SIO_SE_CANCEL);
    // The argument is nonzero, so the menu counts a file as loaded and starts on VERSUS BATTLE.
    ModeRequest(&gModeSioBattle, 2);
    SioTrace("connect cancelled");
}

static void mode_sio_btl_connect_0(s32 arg) {
    PortLog("mode: mode_sio_btl_connect arg %d", int(arg));
    auto* w = static_cast<SioBtlConnectWork*>(EwramAlloc(sizeof(SioBtlConnectWork)));
    sSioBtlConnectWork = w;
    if (!w) {
        PortLog("sio: no memory for the connect screen; back to the link menu");
        ModeRequest(&gModeSioBattle, 2);
        return;
    }
    memset(w, 0, sizeof *w);
    FadeStartIn(FADE_MODE_BLACK, SIO_FADE_FRAMES);
    SetBgMode0();
    SioLoadBgTiles(1, SIO_ART_CONNECT_BG_TILES);
    SioLoadBgMap(1, SIO_ART_CONNECT_BG_MAP);
    SioLoadBgPalette(1, SIO_ART_CONNECT_BG_PALETTE);
    EnableBg(1);
    w->palette = LoadTextPalette(TEXT_PALETTE_WHITE);
    InitTextSlots(w->textSlots, SIO_CONNECT_TEXT_SLOTS);
    w->textSlotCount = LoadTextSlots(GetLocalizedString(&CartridgeText(gSioBtlConnectTextByLanguage)), w->textSlots);
    if (!gSioDebugMode) {
        // The work is set up and cleared before the driver starts, because the connect callback
        // writes its state; clearing it later would lose that change.
        SioReset();
        SioConnectInit(SioBtlConnectOnConnect, SioBtlConnectOnCancel, SIO_CONNECT_MODE_BATTLE);
    }
}

static void StartOptions() {
    SioApplyOptionDefaults();
    ModeRequest(&gModeSioBtlOption, 0);
}

static void ConnectStep(SioBtlConnectWork* w) {
    switch (w->state) {
        case SIO_BTL_CONNECT_STATE_CONNECT: SioConnectUpdate(); break;
        case SIO_BTL_CONNECT_STATE_START_EXCHANGE:
            // The connection is still serviced during the delay, before the exchange callbacks are
            // installed.
            SioConnectUpdate();
            if (++w->timer < SIO_STEP_DELAY) break;
            w->timer = 0;
            SioSetLinkCallbacks(SioExchangeSend, SioExchangeRecv);
            SioPrepareCharaLinkExchange();
            gSystemFlags |= SYSTEM_FLAG_LINK_ACTIVE | SYSTEM_FLAG_DMA3_FLUSH_CPU;
            w->state = SIO_BTL_CONNECT_STATE_EXCHANGE;
            break;
        case SIO_BTL_CONNECT_STATE_EXCHANGE:
            if (gSioLinkResult != SIO_LINK_RESULT_EXCHANGE_DONE) break;
            SioCheckPartnerSummary(&gCharaLinkRecv);
            w->timer = 0;
            SioInitWorldList();
            w->state = SIO_BTL_CONNECT_STATE_START_OPTIONS;
            break;
        case SIO_BTL_CONNECT_STATE_START_OPTIONS:
            if (++w->timer < SIO_STEP_DELAY) break;
            SioSetLinkCallbacks(SioCommandSend, SioCommandRecv);
            SioCommandReset();
            // The counts start over with a new connection. The result screen goes straight to the
            // options without passing here, so they add up over several matches.
            gSioWinCount = gSioLoseCount = 0;
            StartOptions();
            break;
    }
}

static void LoopbackStep() {
    if (!(GetKeysPressed() & (A_BUTTON | START_BUTTON))) return;
    // Debug settings stand in for the summaries that no partner sends; the world list is built
    // after them, as it is after the exchange on a real link.
    SioDbgApplySettings();
    SioInitWorldList();
    StartOptions();
}

static void mode_sio_btl_connect_1() {
    SioBtlConnectWork* w = sSioBtlConnectWork;
    if (!w) return;
    if (gSioDebugMode)
        LoopbackStep();
    else
        ConnectStep(w);
    // Centred on the 240-pixel screen: a text 100 wide starts at 120 - 50 = 70.
    s32 width = GetTextSlotsMaxLineWidth(w->textSlots, w->textSlotCount);
    s16 y = gLanguage == SIO_LANGUAGE_FRENCH ? SIO_CONNECT_TEXT_Y_FRENCH : SIO_CONNECT_TEXT_Y;
    DrawTextSlots(s16(120 - width / 2), y, w->textSlots, w->palette, 50, w->textSlotCount);
}

static void mode_sio_btl_connect_2() {
    SioBtlConnectWork* w = sSioBtlConnectWork;
    if (!w) return;
    // Palette and text slots are reached through the work, so they go first.
    ReleaseObjPalette(w->palette);
    FreeTextSlots(w->textSlots, SIO_CONNECT_TEXT_SLOTS);
    EwramFree(w);
    sSioBtlConnectWork = nullptr;
}

const Mode gModeSioBtlConnect = {"mode_sio_btl_connect", mode_sio_btl_connect_0, mode_sio_btl_connect_1,
                                 mode_sio_btl_connect_2};
