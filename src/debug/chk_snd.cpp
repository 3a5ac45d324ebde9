// The sound test: pick a song row and start it.
#include "bg.h"
#include "debug/chk_viewers.h"
#include "debug/print_layer.h"
#include "gba/io_reg.h"
#include "key.h"
#include "lib/m4a.h"
#include "menu/menu_trace.h"
#include "mode_table.h"
#include "port/port.h"

// Moves a row index through the song table, starts the chosen song on A and prints its number and
// name each frame. The index is a global that outlives the mode, so the test reopens on the last
// row and other code can preset it; the init handler checks its range before the frame handler
// looks anything up. The task pool is static, so there is no work block to allocate or free.
s16 sChkSndIndex;
static TaskPool sChkSndTasks;

static void mode_chksnd_0(s32 arg) {
    PortLog("mode: mode_chksnd arg %d", int(arg));
    SetBgMode0();
    TaskPoolInit(&sChkSndTasks, 1);
    TaskCreate(&sChkSndTasks, &gTaskDescPrint, nullptr);
    if (sChkSndIndex < 0 || sChkSndIndex >= CHKSND_ENTRY_COUNT) {
        PortLog("chksnd: song row %d is out of range (0-%d); row 0 instead", int(sChkSndIndex), CHKSND_ENTRY_COUNT - 1);
        sChkSndIndex = 0;
    }
}

static void mode_chksnd_1() {
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    // Wraps at both ends: 632 goes to 0 and 0 to 632.
    if (rep & DPAD_RIGHT) sChkSndIndex = s16(sChkSndIndex + 1 < CHKSND_ENTRY_COUNT ? sChkSndIndex + 1 : 0);
    if (rep & DPAD_LEFT) sChkSndIndex = s16(sChkSndIndex > 0 ? sChkSndIndex - 1 : CHKSND_ENTRY_COUNT - 1);
    if (trg & A_BUTTON) {
        MenuTrace("chksnd song %u", unsigned(sChkSndEntries[sChkSndIndex].songNum));
        m4aSongNumStart(sChkSndEntries[sChkSndIndex].songNum);
    }
    if (trg & B_BUTTON) ModeRequest(&gModeDebug, 0);
    TaskPoolUpdate(&sChkSndTasks);
    TaskPoolDraw(&sChkSndTasks);
    PrintString(0, 0, 0, "                              ");
    PrintNumber(0, 0, 0, sChkSndEntries[sChkSndIndex].songNum);
    PrintString(5, 0, 0, ": ");
    PrintString(7, 0, 0, sChkSndEntries[sChkSndIndex].name);
}

static void mode_chksnd_2() {
    // Keeps a song started here from playing on in the next mode.
    m4aMPlayAllStop();
    TaskPoolDestroy(&sChkSndTasks);
}

const Mode gModeChksnd = {"mode_chksnd", mode_chksnd_0, mode_chksnd_1, mode_chksnd_2};
