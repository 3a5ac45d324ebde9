#pragma once
// What field objects tell the automatic player: positions it may strike, walk
// to or leave by. Recorded whether or not the player runs; no effect on play.
#include <cstdint>

struct FldPos;  // the game's field position: x, y, z, ground (s32, 8.8)

void PortBotStrikeable(const FldPos* pos);
void PortBotSavePoint(FldPos* pos);  // null: the save point went away
void PortBotPrize(int x, int y, int z);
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
    uint32_t strikeFrame;
    FldPos* savePoint;
    int prizeX, prizeY, prizeZ;
    uint32_t prizeFrame;
    FldPos* stairForward;  // the stair whose angle is 45
    FldPos* doorPos[4];
};
const PortBotRecords* PortBotGetRecords();
void PortBotResetRecords();
