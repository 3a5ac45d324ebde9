#pragma once
// The automatic player's field rules, shared by their files: one frame's
// view, the measures they share, and the rules each file offers the others.
#include <cstdint>

#include "bot/bot.h"
#include "port/bot.h"
#include "port/port.h"

namespace PortBot {

// Field frames without moving after which the player counts as held.
constexpr int kHeldFrames = 16;

// Keys that walk out through a door, by side.
constexpr uint16_t kDoorOut[4] = {KEY_UP | KEY_RIGHT, KEY_DOWN | KEY_LEFT, KEY_DOWN | KEY_RIGHT, KEY_UP | KEY_LEFT};
constexpr int kDoorOutX[4] = {1, -1, 1, -1}, kDoorOutY[4] = {-1, 1, 1, -1};

inline int TargetHash(int x, int y) { return (x * 31 + y) & 63; }
inline bool Every300(uint32_t frame) { return frame % 300 == 0; }

// One frame of the field rules: the field as the game shows it, the player in
// pixels and cells, the room's cells fetched when a search first needs them,
// and the rules the room's searches take (WaysForRoom).
struct Frame {
    uint32_t frame;
    PortBotField field;
    int px, py, pz;
    int cellX, cellY;
    bool gridLoaded;
    PathRules paths;
};

// The field rules' memories, each record owned by the file of its rule.

// The frame's own memory (field.cpp): the switch, the status lines, the player's motion, an event's
// question, a shop.
struct BotFrameState {
    int enabled = -1;      // until the first frame reads TAVRO_BOT
    uint32_t lastLog = 0;  // the frame of the last status line
    int stuck = 0;         // the walk has ended: no key is pressed again
    // The floor, story, cards and level of the last status line, and the
    // frame they last changed.
    uint64_t stillMark = 0;
    uint32_t stillSince = 0;
    int lastX = 0, lastY = 0;  // the player's pixel position in the last field frame
    int lastZ = 0;             // and its height
    int still = 0;             // field frames it has not moved
    // An event's question: one is open, the answer chosen for it (0 yes,
    // 1 no), and the hundred-foes battle's tries in a row on this story step.
    bool inQuestion = false;
    int questionAnswer = 0;
    int retryTries = 0, retryStep = -1;
    int shopFrames = 0;  // frames in a shop's screens since it was entered
};
extern BotFrameState gBotFrame;

// Getting loose (field_walk.cpp): wedged by a body's push, hung on a ledge.
struct BotLoose {
    // Field frames the player has stood on one spot (of the floor's plane)
    // since a solid body pushed it there, and whether the full jumps out of
    // that spot were given up.
    int wedged = 0;
    int wedgeGivenUp = 0;
    int wedgeX = -1, wedgeY = -1;
    // In the air on one spot of the floor's plane: the times it rose again
    // after a fast fall there, whether it fell so since, frames letting go.
    int hungRises = 0, hungFalling = 0, hung = 0;
};
extern BotLoose gBotLoose;

// Walking the cells (field_walk.cpp): directions tried when held, the leap the way asked for, a diagonal step round a
// corner.
struct BotWalk {
    int escapeFrames = 0;    // frames left of a direction tried while held on a walk
    int escapeTurn = 0;      // the last of the eight directions tried
    bool wantDrop = false;   // the path asked for a drop
    bool wantJump = false;   // the path asked for a jump up a wall
    uint16_t ledgeKeys = 0;  // that wall is climbed by its ledge: the keys held in the air (0: a plain jump)
    uint32_t leapFrame = 0;  // the frame a path's step was last taken on the ground
    int groundNext = -1;     // the cell the path asked for from the last floor cell
    // A diagonal step held: its room and cells (from, to), the corner cell
    // walked through, the frames left on it and the corner to try next.
    int cornerRoom = -1, cornerFrom = -1, cornerTo = -1, cornerX = 0, cornerY = 0, cornerFrames = 0, cornerTurn = 0;
};
extern BotWalk gBotWalk;

// The halls (field_hall.cpp).
struct BotHall {
    // The hall's target (its stair, a thing to strike): the nearest the player
    // came and the frames since; once given up, frames of wandering left.
    int hallBest = kFarAway;
    int hallSince = 0;
    int hallWander = 0;
};
extern BotHall gBotHall;

// The save point and its menu (field_hall.cpp).
struct BotSave {
    int saveUsed = 0;        // the room's save menu was seen (or its point given up) in this visit
    int saveFrames = 0;      // frames spent going to the save point in this visit
    int saveMenuFrames = 0;  // frames the save menu has been open
    int saveSkip = 0;        // the save point given up for this visit
};
extern BotSave gBotSave;

// A room's visit (field_room.cpp): the room, the hunt for cards no card menu found, prize cards, enemies on the way.
struct BotVisit {
    int lastRoom = -1;  // the room of the last field frame
    // No card opened the door: the room's enemies hunted for more, frames so.
    uint8_t needCards = 0;
    int needFrames = 0;
    int prizeFrames = 0;       // frames spent going to prize cards in this visit
    int prizeSkip = 0;         // the room's prize cards given up for this visit
    int fightBest = kFarAway;  // the nearest a field enemy on the way came in this visit
    int fightSince = 0;
    int fightSkip = 0;  // the room's enemies left for this visit
};
extern BotVisit gBotVisit;

// The levelling hunt under way in the room (field_room.cpp).
struct BotLevelHunt {
    int levelHunt = 0;         // under way
    int levelFrames = 0;       // its field frames
    int levelBest = kFarAway;  // the nearest the hunt came to an enemy, and the frames since
    int levelSince = 0;
    int levelSkip = 0;  // the room's enemies given up for this visit
};
extern BotLevelHunt gBotLevelHunt;

// A door's card menu (field_card_menu.cpp).
struct BotCardMenu {
    int menuFrames = 0;  // frames the menu has been open, its lessons' messages aside
    // The card menu's sweep: kinds tried, values tried in the open grid, the
    // cursor to move on before the next A, the row's direction (1 left) and
    // the frames B has been pressed after a sweep that opened nothing.
    int kindTries = 0;
    int gridTries = 0;
    int cardMove = 0;
    int cardLeft = 0;
    int menuCancel = 0;
    int cardBest = 11;       // the best fit seen in an ordinary door's grids (FitRank)
    int cardTurned = 0;      // the sweep has reached the row's end once
    uint16_t cardKey = 0;    // the key pressed on the period's first frame
    uint32_t cardTried = 0;  // the kinds of the row tried in this menu, by place
    int cardPaged = 0;       // the row is being swept again page by page
};
extern BotCardMenu gBotCardMenu;

// Striking (field_strike.cpp): things struck, a door's own stand.
struct BotStrikes {
    uint8_t struck[64] = {};  // strike attempts by target hash
    int wayThing = -1;        // the hash of the thing in a door's way last struck (logged once)
    uint16_t reach[64] = {};  // frames spent approaching by target hash
    // A closed door struck from a stand of its own (the usual strikes not
    // landing): the room and side, frames within reach, swings made, swings
    // left (held short of their stand or missing from it, by bit), the swing
    // chosen (-1 none), its stand and the frames held on the way there.
    int ownRoom = -1, ownSide = -1, ownFrames = 0, ownSwings = 0;
    uint8_t ownTried = 0;
    int ownSwing = -1, ownX = 0, ownY = 0, ownHeld = 0;
};
extern BotStrikes gBotStrikes;

// Cells and moves left out of a room's ways (field_ways.cpp).
struct BotFalls {
    // Falls off the path: the last floor cell stood on (its room, height);
    // the floor whose rooms these are and the cells fallen off by room, by
    // bit, for the rest of the floor.
    int fallRoom = -1, groundCell = -1, groundZ = 0;
    // Jumps up a wall that came down short of their landing cell: the last
    // frame's airborne mark, the cell missed and the misses in a row.
    bool wasAirborne = false;
    int missRoom = -1, missCell = -1, missCount = 0;
    int fallFloor = -1;
    uint8_t fellFrom[PORT_BOT_ROOMS][PORT_BOT_GRID_CELLS / 8] = {};
    uint16_t fellCount[PORT_BOT_ROOMS] = {};
    bool fallsWalkedAgain = false;  // the cells left out were walked again in this visit
    // The moves (from, to) fallen off by room once their cells are walked again.
    uint16_t fellMoves[PORT_BOT_ROOMS][PORT_BOT_FELL_MOVES][2] = {};
    uint8_t fellMoveCount[PORT_BOT_ROOMS] = {};
    // Rims left out as no walk joins them, on this floor (room, cell): each once.
    int noWalkFloor = -1, noWalkCount = 0;
    uint16_t noWalkRims[PORT_BOT_NO_WALK_RIMS][2] = {};
    // Stair cells fallen off once on this floor (room, cell), kept in the paths.
    int stairsFellCount = 0;
    uint16_t stairsFell[PORT_BOT_NO_WALK_RIMS][2] = {};
};
extern BotFalls gBotFalls;

// Jump pads' flights (field_ways.cpp).
struct BotPads {
    // Pad flights seen by room (the pad cell left, the cell landed on), for
    // the rest of the floor; the pad cell of a flight under way (-1 none)
    // and its floor's height; the last flight's pad cell in this visit, the
    // height it landed at and the frame.
    uint16_t padFlights[PORT_BOT_ROOMS][PORT_BOT_PAD_FLIGHTS][2] = {};
    uint8_t padFlightCount[PORT_BOT_ROOMS] = {};
    int padFrom = -1, padZ = 0;
    int padLastFrom = -1, padLastZ = 0;
    uint32_t padLastFrame = 0;
};
extern BotPads gBotPads;

// Doors with no way to them, and the searches made again (field_ways.cpp).
struct BotNoWay {
    int highJumpRoom = -1;  // the room the high jump's search last found the way in
    int ledgeRoom = -1;     // the room the ledge climbs' search last found the way in
    int overDoorRoom = -1;  // the room the search over open doors' cells last found the way in
    // Doors with no way to them from the part of their room the player
    // stood in, by room (a bit a side), for the floor while the room stays
    // as it was made (its seed and type); the frames of no way in a row.
    uint8_t noWaySides[PORT_BOT_ROOMS] = {};
    uint32_t noWayRoom[PORT_BOT_ROOMS] = {};
    int noWayFrames = 0;
};
extern BotNoWay gBotNoWay;

// A landing this much lower than the floor left is a fall.
constexpr int kFallNoticed = 8;

// field.cpp: the frame.
extern PortBotGrid gBotGrid;  // the room's cells, fetched once a frame by Grid
extern PortBotFloor gBotFloor;
// A cell's floor mark or flags for the frame's searches; what it was.
uint8_t SetCellFloor(int cell, uint8_t walkable);
uint16_t SetCellFlags(int cell, uint16_t flags);
void StuckLine(uint32_t frame, const PortBotField& fl, const char* why);  // the walk ended, with its line
const PortBotGrid& Grid(Frame& f);
const PortBotFloor& Floor();

// field_walk.cpp: walking the cells.
uint16_t StepKeys(Frame& f, int nx, int ny, int jump);
int LeapTarget(Frame& f, int* nx, int* ny, int* z);
uint16_t WalkTo(Frame& f, int tx, int ty, int tz);
bool CornerStep(Frame& f, int nx, int ny, int jump, int* cx, int* cy);
// The rises again after fast falls on one spot in the air, from the last
// frame's place; once they show the player hung on a ledge, it lets go.
void NoteHung(const Frame& f, int lastX, int lastY, int lastZ);
bool HungKeys(const Frame& f, uint16_t* keys);
bool WedgedKeys(const Frame& f, uint16_t* keys);
bool SteerLeap(Frame& f, uint16_t* keys);

// field_hall.cpp: the halls, the save point and its menu.
uint16_t SaveMenuKeys(const Frame& f);
bool SavePointKeys(Frame& f, uint16_t* keys);  // a room's save point walked to and talked to
uint16_t HallKeys(Frame& f);
void SaveNewVisit();    // the save point afresh for a room's visit
void SaveMenuClosed();  // its frames counted afresh
void HallLeft();        // out of the hall: its targets afresh next time

// field_room.cpp: a room's rules.
bool IsDoorPoint(const PortBotRecords* rec, const PortBotPoint& p);
uint16_t Hunt(Frame& f);
bool LevelHuntStarts(const Frame& f);
uint16_t RoomKeys(Frame& f);
// The visit's hunt for cards no card menu found, begun or over; after a
// battle, that hunt over and the field's enemies afresh; a hall's frame
// (no hunt), true in a new visit.
void NeedCards(bool need);
void VisitAfterBattle();
bool HallVisit(int room);

// field_door.cpp: seeking a door.
bool NoteStuckRoom(const Frame& f, int story, int held);
void StuckCountAfresh();  // a stuck room's count starts afresh
void WalkToDoorAfresh(int side, int pz);
void AimAtDoor(int side, int goalKind);  // the door sought and its goal (as BotDoorSeek::goalKind)
void LeaveDoor();                        // none sought: chosen afresh
void LeaveOutDoor(int side);             // left out for the rest of the room's visit
bool DoorsAreTheRooms(const PortBotField& fl);
uint16_t SeekDoor(Frame& f);
void DoorNewVisit();  // no door chosen, none given up, for a room's visit

// field_ways.cpp: the ways left out and searched again.
void NoteFall(Frame& f);
void NoteNoFloorToStand(Frame& f, int nx, int ny, int jump);
void NoteNoWalkOntoRim(Frame& f, int nx, int ny, int jump, int gx, int gy);
void NoteMissedJump(Frame& f);
void NotePadFlight(Frame& f);  // a flight kept goes into the frame's rules too
void BlockCells(int room);
int SearchPastFalls(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps);
bool NoteNoWay(const Frame& f, int side, bool way);
void LeaveOutNoWaySides(const PortBotField& fl, PortBotFloor* f);
int SearchFromDoorCell(Frame& f, uint8_t floor, int gx, int gy, int* nx, int* ny, int* jump, int* steps);
int SearchByHighJump(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps);
int SearchByLedge(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps);
int SearchOverOpenDoors(Frame& f, int room, const int* cells, const uint8_t* floors, int count, int gx, int gy, int* nx,
                        int* ny, int* jump, int* steps);
// What is kept for a floor (true when `floor` is a new one), and for a
// room's visit, afresh; the rules the room's searches take (its moves fallen
// off and pad flights seen among them); the floor last stood on forgotten
// out of the field.
bool WaysForFloor(int floor);
void WaysNewVisit();
PathRules WaysForRoom(int room);
void ForgetGround();

// field_strike.cpp: striking a door.
bool LoneStrikeKeys(const Frame& f, int side, int dx, int dy, uint16_t* keys);
bool OwnStandKeys(Frame& f, int side, bool inReach, int dx, int dy, int doorZ, uint16_t* keys);
bool WayThingKeys(const Frame& f, int side, int doorX, int doorY, int doorZ, uint16_t* keys);
void StrikesNewVisit();  // no door's own stand, for a room's visit
// Things struck (a door never is), by TargetHash: each left once struck
// more than kThingStrikes times or approached longer than
// kThingApproachFrames; all of them struck afresh.
constexpr int kThingStrikes = 5, kThingApproachFrames = 600;
bool ThingLeft(int x, int y);
void ThingStruck(int h);
bool ThingApproached(int h);  // a frame on the way to it; true once it is left
void ThingsAfresh();

// card_supply.cpp: while a door waits for cards, the room's enemies hunted,
// else a door struck to make its room anew, or another room walked to.
bool CardsSupply(Frame& f, uint16_t* keys);
uint16_t RemakeStrikeKeys(const Frame& f, int side, int dx, int dy);  // at a door to make its room anew

// field_card_menu.cpp: a door's card menu.
uint16_t CardMenuKeys(const PortBotField& fl, uint32_t frame);
bool SweepPageByPage(const PortBotField& fl, uint32_t frame);
bool CardMenuSwept(const PortBotField& fl);
// The keys while a menu is open (a door's card menu, or the field menu):
// the sweep, else the menu cancelled, the door left until more cards are
// held; its memory afresh once it is closed.
uint16_t MenuKeys(const PortBotField& fl, uint32_t frame);
void CardMenuClosed();
// The hall's messages and menus count on the card menu's clock: one frame
// more, and whether it had counted `limit` before; afresh once none is open.
bool MenuFrameCounted(int limit);
void MenuFramesAfresh();
}  // namespace PortBot
