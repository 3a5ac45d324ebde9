#pragma once
// What field objects tell the automatic player: positions it may strike, walk
// to or leave by. Recorded whether or not the player runs; no effect on play.
#include <cstdint>

struct FldPos;  // the game's field position: x, y, z, ground (s32, 8.8)

void PortBotStrikeable(const FldPos* pos);
void PortBotSavePoint(FldPos* pos);  // null: the save point went away
// A prize card: its point on the floor's plane and the height of the floor
// under it, in pixels.
void PortBotPrize(int x, int y, int ground);
void PortBotStair(int angle, FldPos* pos);  // null: the stair went away
void PortBotDoor(int side, FldPos* pos);    // null: the door went away

// The records, for the automatic player and tests.
struct PortBotPoint {
    int32_t x, y, z;  // pixels
};
#define PORT_BOT_STRIKE_MAX 24
struct PortBotRecords {
    PortBotPoint strike[2][PORT_BOT_STRIKE_MAX];  // this platform frame, the previous one
    int strikeCount[2];
    uint32_t strikeFrame;      // frame of the current list
    uint32_t strikeFramePrev;  // frame of the previous one
    FldPos* savePoint;
    int prizeX, prizeY, prizeZ;  // pixels: the plane's point, the floor's height
    uint32_t prizeFrame;
    int prizeSeen;         // a prize card has reported at all
    FldPos* stairForward;  // the stair whose angle is 45
    FldPos* doorPos[4];
};
const PortBotRecords* PortBotGetRecords();
// The strike list of the platform frame before `frame`; empty when no object
// reported in that frame.
const PortBotPoint* PortBotStrikeList(uint32_t frame, int* count);
void PortBotResetRecords();
