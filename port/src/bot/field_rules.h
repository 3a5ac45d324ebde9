#pragma once
// The automatic player's field rules, shared by their files: one frame's
// view, the measures they share, and the rules each file offers the others.
#include <cstdint>

#include "bot/bot.h"
#include "port/bot.h"
#include "port/port.h"

namespace PortBot {

constexpr int kFarAway = 0x40000000;

// A door is struck (or walked through) from this near: its wall stops the
// player some 16-20 px short of the door's centre.
constexpr int kDoorReachX = 24, kDoorReachY = 16;
constexpr int kRemakeReachX = 36, kRemakeReachY = 22;
// Past the door's centre on its way out by more than this, the player stands
// beside the door's wall and goes round to its front first.
constexpr int kDoorPast = 12;

// Field frames without moving after which the player counts as held.
constexpr int kHeldFrames = 16;

// Keys that walk out through a door, by side.
constexpr uint16_t kDoorOut[4] = {KEY_UP | KEY_RIGHT, KEY_DOWN | KEY_LEFT, KEY_DOWN | KEY_RIGHT, KEY_UP | KEY_LEFT};
constexpr int kDoorOutX[4] = {1, -1, 1, -1}, kDoorOutY[4] = {-1, 1, 1, -1};
constexpr uint16_t kWander[4] = {KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_UP};

struct Pos {  // the game's FldPos
    int32_t x, y, z, ground;
};
inline const Pos* AsPos(const FldPos* p) { return reinterpret_cast<const Pos*>(p); }

inline int TargetHash(int x, int y) { return (x * 31 + y) & 63; }
inline bool Every300(uint32_t frame) { return frame % 300 == 0; }

// One frame of the field rules: the field as the game shows it, the player in
// pixels and cells, the room's cells fetched when a search first needs them.
struct Frame {
    uint32_t frame;
    PortBotField field;
    int px, py, pz;
    int cellX, cellY;
    bool gridLoaded;
};

// A landing this much lower than the floor left is a fall.
constexpr int kFallNoticed = 8;

// A slanting walk on a floor that would fall off it within the next eight
// frames (a diagonal walk moves about 2 px across and 1 down a frame, and
// the game keeps it slanting for five frames after one of its keys is let
// go), a fall the path did not ask for (the narrow band a rim leaves between
// its drop and a body or a wall): the keys along one of the two directions
// alone whose way keeps the player on its floor, the one across first; else
// the keys as they were.
constexpr int kAheadX = 16, kAheadY = 8, kAheadPoints = 4;

// Frames a menu without a card row is swept before it is cancelled with B,
// the frames B is pressed before the sweep starts again, and the frames any
// card menu may take.
constexpr int kMenuPatience = 700, kMenuCancel = 300, kMenuLimit = 20000;

// A value's place among the fitting ones, best first: the lowest above
// zero, zero (it fits any door) last; kNoFit when none fits.
constexpr int kNoFit = 11;

// Hung on a ledge whose pull-up a wall or a drop's edge bars, the player
// catches the ledge, climbs, falls and catches it again on one spot of the
// floor's plane while the keys toward the wall are held. Risen again twice
// after falling there (kFastFall px a frame or more: a climb on stairs moves
// at most 1.5), it lets go of the ledge: DOWN pressed every 8 frames (the
// player drops backwards, away from the wall).
constexpr int kHungRises = 2, kFastFall = 3;
// field.cpp: the frame.
extern PortBotGrid gBotGrid;  // the room's cells, fetched once a frame by Grid
extern PortBotFloor gBotFloor;
void StuckLine(uint32_t frame, const PortBotField& fl, const char* why);
const PortBotGrid& Grid(Frame& f);
const PortBotFloor& Floor();
// The game's status (its -1s where it has none).
PortBotStatus GameStatus();

// field_walk.cpp: walking the cells.
uint16_t StepKeys(Frame& f, int nx, int ny, int jump);
int LeapTarget(Frame& f, int* nx, int* ny, int* z);
uint16_t WalkTo(Frame& f, int tx, int ty, int tz);
uint16_t Detour(Frame& f, int dx, int dy, int dist);
bool CornerStep(Frame& f, int nx, int ny, int jump, int* cx, int* cy);
bool HungKeys(const Frame& f, uint16_t* keys);
bool WedgedKeys(const Frame& f, uint16_t* keys);
bool SteerLeap(Frame& f, uint16_t* keys);

// field_hall.cpp: the halls.
uint16_t SaveMenuKeys(const Frame& f);
uint16_t HallKeys(Frame& f);

// field_room.cpp: a room's rules.
bool IsDoorPoint(const PortBotRecords* rec, const PortBotPoint& p);
uint16_t Hunt(Frame& f);
bool LevelHuntStarts(const Frame& f);
uint16_t RoomKeys(Frame& f);

// field_door.cpp: seeking a door.
bool NoteStuckRoom(const Frame& f, int story, int held);
void WalkToDoorAfresh(int side, int pz);
bool DoorsAreTheRooms(const PortBotField& fl);
uint16_t SeekDoor(Frame& f);

// field_ways.cpp: the ways left out and searched again.
void NoteFall(Frame& f);
void NoteNoFloorToStand(Frame& f, int nx, int ny, int jump);
void NoteNoWalkOntoRim(Frame& f, int nx, int ny, int jump, int gx, int gy);
void NoteMissedJump(Frame& f);
void NotePadFlight(Frame& f);
void BlockCells(int room);
int SearchPastFalls(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps);
bool NoteNoWay(const Frame& f, int side, bool way);
void LeaveOutNoWaySides(const PortBotField& fl, PortBotFloor* f);
int SearchFromDoorCell(Frame& f, uint8_t floor, int gx, int gy, int* nx, int* ny, int* jump, int* steps);
int SearchByHighJump(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps);
int SearchByLedge(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps);

// field_strike.cpp: striking a door.
bool LoneStrikeKeys(const Frame& f, int side, int dx, int dy, uint16_t* keys);
bool OwnStandKeys(Frame& f, int side, bool inReach, int dx, int dy, int doorZ, uint16_t* keys);
bool WayThingKeys(const Frame& f, int side, int doorX, int doorY, int doorZ, uint16_t* keys);

// field_card_menu.cpp: a door's card menu.
uint16_t CardMenuKeys(const PortBotField& fl, uint32_t frame);
bool SweepPageByPage(const PortBotField& fl, uint32_t frame);
bool CardMenuSwept(const PortBotField& fl);
}  // namespace PortBot
