// The automatic player's records of field objects (the notifier calls).
#include <cstring>

#include "port/bot.h"
#include "bot/bot.h"
#include "port/frame.h"

namespace {
PortBotRecords sBot;
}  // namespace

using PortBot::AsPos;
using PortBot::Pos;

void PortBotStrikeable(const FldPos* pos) { PortBotStrikeableAt(PortFrameCount(), pos); }

void PortBotStrikeableAt(uint32_t frame, const FldPos* pos) {
    if (!pos) return;
    // The first report of a frame shifts the lists: slot 0 is being filled, slot 1 holds the frame
    // that reported before it.
    if (frame != sBot.strikeFrame) {
        // A new frame: the current list becomes the previous one.
        memcpy(sBot.strike[1], sBot.strike[0], sizeof sBot.strike[0]);
        sBot.strikeCount[1] = sBot.strikeCount[0];
        sBot.strikeCount[0] = 0;
        // Kept so that the reader can tell whether slot 1 is exactly one frame old.
        sBot.strikeFramePrev = sBot.strikeFrame;
        sBot.strikeFrame = frame;
    }
    const Pos* p = AsPos(pos);
    const PortBotPoint pt = {p->x >> 8, p->y >> 8, p->z >> 8};
    // Height is not compared: the first report at an x, y stays.
    for (int i = 0; i < sBot.strikeCount[0]; i++)
        if (sBot.strike[0][i].x == pt.x && sBot.strike[0][i].y == pt.y) return;  // one entry a place
    if (sBot.strikeCount[0] >= PORT_BOT_STRIKE_MAX) return;
    sBot.strike[0][sBot.strikeCount[0]++] = pt;
}

const PortBotPoint* PortBotStrikeList(uint32_t frame, int* count) {
    *count = 0;
    // Asked in frame 101 before any report of 101: slot 0 still holds all of frame 100.
    if (sBot.strikeFrame == frame - 1) {
        *count = sBot.strikeCount[0];
        return sBot.strike[0];
    }
    // Frame 101 has already reported, so 100's list moved to slot 1; otherwise the count stays 0.
    if (sBot.strikeFrame == frame && sBot.strikeFramePrev == frame - 1) *count = sBot.strikeCount[1];
    return sBot.strike[1];
}

// The pointer is kept, not the position, so the object must outlive its use here.
void PortBotSavePoint(FldPos* pos) { sBot.savePoint = pos; }

void PortBotPrize(int x, int y, int ground) {
    sBot.prizeX = x;
    sBot.prizeY = y;
    sBot.prizeZ = ground;
    // PrizeKeys ignores a prize more than 2 frames old, so a card must keep being reported.
    sBot.prizeFrame = PortFrameCount();
    sBot.prizeSeen = 1;
}

void PortBotStair(int angle, FldPos* pos) {
    if (angle == 45) sBot.stairForward = pos;
}

void PortBotDoor(int side, FldPos* pos) {
    if (side >= 0 && side < 4) sBot.doorPos[side] = pos;
}

const PortBotRecords* PortBotGetRecords() { return &sBot; }
void PortBotResetRecords() { sBot = PortBotRecords{}; }
