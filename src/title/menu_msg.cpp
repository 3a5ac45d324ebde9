// The message screen: a blank screen with one system message, shown after
// the save check cleared a damaged record (then back to the notice) and
// after a quick save (then to the title). A quick save whose file is
// unwritten shows no done text: the screen stays blank while the window's
// notice says why, then goes on to the title.
#include <cstring>

#include "heap.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "port/port.h"
#include "port/sram.h"
#include "screens_common.h"
#include "title/file_screens.h"

static MenuMsgWork* sMenuMsgWork;

static void StepWaitMessage(MenuMsgWork* w);
static void StepWaitNotice(MenuMsgWork* w);
static void StepWaitFade(MenuMsgWork* w);

static u8 FadeMode(const MenuMsgWork* w) { return w->toTitle ? FADE_MODE_BLACK : FADE_MODE_WHITE; }

static void mode_menu_msg_0(s32 arg) {
    ScreenLogStart("Mode_MenuMsg", arg);
    auto* w = static_cast<MenuMsgWork*>(EwramAlloc(sizeof(MenuMsgWork)));
    sMenuMsgWork = w;
    if (!w) {
        PortLog("menu_msg: no memory for the message screen");
        ModeRequest(arg ? &gModeTitle : &gModeCopyright1, 0);
        return;
    }
    memset(w, 0, sizeof *w);
    w->toTitle = arg != 0;
    SetBgMode0();
    TaskPoolInit(&w->pool, 1);
    BackdropFadeSetColor(0, 0, 0);
    w->update = StepWaitMessage;
    if (!w->toTitle) {
        CreateSysmsgwinTask(&w->pool, CARD_MSG_SAVE_DATA_LOST);
        BackdropFadeStartIn(FADE_MODE_WHITE, 16);
        FadeStartIn(FADE_MODE_WHITE, 16);
    } else {
        if (PortSramUnwritten()) {
            PortLog("menu_msg: %s unwritten, no done text", PortSaveName());
            w->update = StepWaitNotice;
        } else {
            CreateSysmsgwinTask(&w->pool, CARD_MSG_QUICK_SAVE_COMPLETE);
        }
        BackdropFadeStartIn(FADE_MODE_BLACK, 1);
        FadeStartIn(FADE_MODE_BLACK, 1);
    }
    FadeLock();
}

static void StartFadeOut(MenuMsgWork* w) {
    BackdropFadeStartOut(FadeMode(w), 16);
    FadeStartOut(FadeMode(w), 16);
    w->update = StepWaitFade;
}

static void StepWaitMessage(MenuMsgWork* w) {
    if (!IsMessageWindowOpen()) StartFadeOut(w);
}

// A later good write makes the done text true; a notice taken away by a
// key leaves the file unwritten and the screen goes on without it.
static void StepWaitNotice(MenuMsgWork* w) {
    if (!PortSramUnwritten()) {
        PortLog("menu_msg: %s written, done text", PortSaveName());
        CreateSysmsgwinTask(&w->pool, CARD_MSG_QUICK_SAVE_COMPLETE);
        w->update = StepWaitMessage;
    } else if (!PortSramNoticeShown()) {
        PortLog("menu_msg: notice gone, %s still unwritten", PortSaveName());
        StartFadeOut(w);
    }
}

static void StepWaitFade(MenuMsgWork* w) {
    if (FadeIsActive()) return;
    w->update = nullptr;
    if (w->toTitle)
        ModeRequest(&gModeTitle, 0);
    else
        ModeRequest(&gModeCopyright1, 0);  // the save check now passes
}

static void mode_menu_msg_1() {
    MenuMsgWork* w = sMenuMsgWork;
    if (!w) return;
    if (w->update) w->update.get()(w);
    TaskPoolUpdate(&w->pool);
    TaskPoolDraw(&w->pool);
    BackdropFadeUpdate();
}

static void mode_menu_msg_2() {
    MenuMsgWork* w = sMenuMsgWork;
    if (!w) return;
    TaskPoolDestroy(&w->pool);
    EwramFree(w);
    sMenuMsgWork = nullptr;
}

const Mode gModeMenuMsg = {"Mode_MenuMsg", mode_menu_msg_0, mode_menu_msg_1, mode_menu_msg_2};
