// The match options, the world list and the link trace.
#include "sio/sio_screens.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "sio/sio_link.h"

// Holds the state the link screens share and gives most of it its starting values.
// SioInitWorldList numbers the worlds, and SioApplyOptionDefaults resets the cursors, the
// handicaps and the deck name buffers. SioTrace formats a message for the log. The table at the
// end lists these globals by address and size.
s8 gSioWorldCursor;
s8 gSioPrevWorldCursor;
s8 gSioWorldList[SIO_WORLD_LIST_SIZE];
u8 gSioWorldCount;
u8 gSioHandicaps[2];
s8 gSioDeckNameChunk;
u8 gSioDeckNameRecvBuf[2][SIO_DECK_NAME_SIZE];
u8 gSioDeckNameRecv[2][SIO_DECK_NAME_SIZE];
u8 gSioDeckNames[2][SIO_DECK_NAME_SIZE];
s8 gSioDebugReady[2];
u8 gSioSavedWorld;

// World numbers start at 1: entry 0 is 0 and entries 1 to 12 hold their own index, so
// gSioWorldList[3] is 3.
void SioInitWorldList() {
    for (int i = 0; i < 13; i++) gSioWorldList[i] = 0;
    for (int i = 1; i <= SIO_WORLD_COUNT; i++) gSioWorldList[i] = s8(i);
    gSioWorldCount = SIO_WORLD_COUNT;
}

void SioApplyOptionDefaults() {
    gSioWorldCursor = 1;
    gSioPrevWorldCursor = 1;
    gSioDeckNameChunk = 1;
    gSioHandicaps[0] = gSioHandicaps[1] = SIO_HANDICAP_CENTRE;
    memset(gSioDeckNameRecv, 0, sizeof gSioDeckNameRecv);
    memset(gSioDeckNameRecvBuf, 0, sizeof gSioDeckNameRecvBuf);
    memset(gSioDeckNames, 0, sizeof gSioDeckNames);
}

void SioTrace(const char* fmt, ...) {
    if (!PortHarnessTraceLink()) return;
    char line[160];
    va_list ap;
    va_start(ap, fmt);
    // At most 159 characters and the terminator are written, so a longer message is cut off
    // instead of overrunning the buffer.
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    PortLog("trace: frame %u link %s", unsigned(gFrameCounter), line);
}

// clang-format off
#define SIO_BLOCK(g) {&g, sizeof g}
// clang-format on
const SioStateBlock gSioScreenStateBlocks[] = {
    SIO_BLOCK(gSioWorldCursor),     SIO_BLOCK(gSioPrevWorldCursor), SIO_BLOCK(gSioWorldList),
    SIO_BLOCK(gSioWorldCount),      SIO_BLOCK(gSioHandicaps),       SIO_BLOCK(gSioDeckNameChunk),
    SIO_BLOCK(gSioDeckNameRecvBuf), SIO_BLOCK(gSioDeckNameRecv),    SIO_BLOCK(gSioDeckNames),
    SIO_BLOCK(gSioDebugReady),      SIO_BLOCK(gSioSavedWorld),
};
const size_t gSioScreenStateBlockCount = sizeof gSioScreenStateBlocks / sizeof gSioScreenStateBlocks[0];
