// The message viewer: every character message in turn, one after the other,
// for as long as it runs.
#include "bg.h"
#include "debug/chk_viewers.h"
#include "menu/menu_trace.h"
#include "msg/msgwin.h"
#include "port/port.h"

// Steps through character messages by number: setup prepares background 0 and a one-task pool, and
// each update opens the next number once the message window has closed, then runs and draws the
// pool.
#define TEXT_CHECK_BG 0
#define TEXT_CHECK_SCREEN 28
#define TEXT_CHECK_PALETTE_BANK 14

u32 sTextCheckMessageId;
static TaskPool sTextCheckTasks;

static void OpenMessage() {
    MenuTrace("textcheck message %u", unsigned(sTextCheckMessageId));
    CreateCardMessageTask(&sTextCheckTasks, TEXT_CHECK_BG, u16(sTextCheckMessageId));
}

static void mode_textcheck_0(s32 arg) {
    PortLog("mode: Mode_textcheck arg %d", int(arg));
    SetBgMode0();
    SetupBg(TEXT_CHECK_BG, 0, TEXT_CHECK_SCREEN, TEXT_CHECK_PALETTE_BANK);
    TaskPoolInit(&sTextCheckTasks, 1);
    sTextCheckMessageId = 0;
    OpenMessage();
}

static void mode_textcheck_1() {
    if (!IsMessageWindowOpen()) {
        // The limit is tested before the increment, so the last message is still shown and the
        // step after it returns to message 0.
        sTextCheckMessageId = sTextCheckMessageId >= TEXT_CHECK_MESSAGE_LAST ? 0 : sTextCheckMessageId + 1;
        OpenMessage();
    }
    TaskPoolUpdate(&sTextCheckTasks);
    TaskPoolDraw(&sTextCheckTasks);
}

static void mode_textcheck_2() { TaskPoolDestroy(&sTextCheckTasks); }

const Mode gModeTextCheck = {"Mode_textcheck", mode_textcheck_0, mode_textcheck_1, mode_textcheck_2};
