// What a room's ways leave out and learn: cells fallen off, jumps missed,
// rims no walk joins, pad flights seen, doors with no way; and the searches
// made again past falls, from a door's cell, by the high jump, by a ledge.
#include "bot/field_rules.h"

#include <cstring>

namespace PortBot {

constinit BotNoWay gBotNoWay;

constinit BotPads gBotPads;

constinit BotFalls gBotFalls;

namespace {

// Appends the pair (from, to) to a list of `cap` pairs holding `n`, the
// oldest dropped when it is full.
void KeepPair(uint16_t (*pairs)[2], uint8_t& n, int cap, int from, int to) {
    if (n == cap) {
        memmove(pairs[0], pairs[1], sizeof pairs[0] * (cap - 1));
        n--;
    }
    pairs[n][0] = uint16_t(from);
    pairs[n][1] = uint16_t(to);
    n++;
}

// The move fallen off, kept.
void NoteFallenMove(int room, int from, int to) {
    if (to < 0 || to == from) return;
    KeepPair(gBotFalls.fellMoves[room], gBotFalls.fellMoveCount[room], PORT_BOT_FELL_MOVES, from, to);
}
}  // namespace

namespace {
// A stair cell fallen off for the first time on this floor: noted, and true
// (it stays in the paths); false the second time, or with the list full.
bool KeepStairsFallenOnce(int room, int cell) {
    for (int i = 0; i < gBotFalls.stairsFellCount; i++)
        if (gBotFalls.stairsFell[i][0] == room && gBotFalls.stairsFell[i][1] == cell) return false;
    if (gBotFalls.stairsFellCount == PORT_BOT_NO_WALK_RIMS) return false;
    gBotFalls.stairsFell[gBotFalls.stairsFellCount][0] = uint16_t(room);
    gBotFalls.stairsFell[gBotFalls.stairsFellCount][1] = uint16_t(cell);
    gBotFalls.stairsFellCount++;
    return true;
}
}  // namespace

// A fall the path did not ask for (landed lower than the floor walked on,
// with no drop wanted, or lower than the floor a drop was to land on): the
// cell walked off is left out of the room's paths for the rest of the
// floor, with one log line. A stair cell is kept the first time: the stairs
// may be the only climb between two floors, and a way past them found
// instead might be none; fallen off again, it is left out too.
void NoteFall(Frame& f) {
    const PortBotGrid& g = Grid(f);
    if (f.field.airborne || g.cols <= 0 || f.field.room < 0 || f.field.room >= PORT_BOT_ROOMS) return;
    int dropX = 0, dropY = 0, dropZ = 0;
    const bool missed = !gBotWalk.wantDrop || (LeapTarget(f, &dropX, &dropY, &dropZ) && f.pz > dropZ + kFallNoticed);
    const int room = f.field.room, cell = gBotFalls.groundCell;
    if (gBotFalls.fallRoom == room && cell >= 0 && f.pz > gBotFalls.groundZ + kFallNoticed && missed &&
        !(gBotFalls.fellFrom[room][cell >> 3] & (1 << (cell & 7)))) {
        if ((g.cells[cell].flags & PORT_BOT_CELL_STAIRS) && KeepStairsFallenOnce(room, cell)) {
            PortLog("bot: frame %u fell off the stairs' cell %d,%d of room %d: kept in its paths once",
                    unsigned(f.frame), cell % g.cols, cell / g.cols, room);
        } else {
            gBotFalls.fellFrom[room][cell >> 3] |= uint8_t(1 << (cell & 7));
            gBotFalls.fellCount[room]++;
            NoteFallenMove(room, cell, gBotWalk.groundNext);
            PortLog("bot: frame %u fell off cell %d,%d of room %d: left out of its paths", unsigned(f.frame),
                    cell % g.cols, cell / g.cols, room);
        }
    }
    gBotFalls.fallRoom = f.field.room;
    gBotFalls.groundCell = f.cellX >= 0 && f.cellY >= 0 && f.cellX < g.cols && f.cellY < g.rows
                               ? f.cellY * g.cols + f.cellX
                               : -1;
    gBotFalls.groundZ = f.pz;
}

// A next cell at the floor's own height, with no body on it, where the
// game's probes find no point to stand (a sliver of a rim): once the walk
// onto it is held, it is left out of the room's paths as a cell fallen off
// is, with one log line.
void NoteNoFloorToStand(Frame& f, int nx, int ny, int jump) {
    const PortBotGrid& g = Grid(f);
    const int room = f.field.room;
    if (jump || f.field.airborne || gBotFrame.still < kHeldFrames || room < 0 || room >= PORT_BOT_ROOMS) return;
    if (nx < 0 || ny < 0 || nx >= g.cols || ny >= g.rows || (nx == f.cellX && ny == f.cellY)) return;
    int z = 0, flags = 0, hereZ = 0, hereFlags = 0;
    if (!PortBot::CellFloor(g, nx, ny, &z, &flags) || !PortBot::CellFloor(g, f.cellX, f.cellY, &hereZ, &hereFlags))
        return;
    constexpr int kBodyOrClimb = PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID | PORT_BOT_CELL_STAIRS |
                                 PORT_BOT_CELL_JUMP_PAD;
    if (Abs(z - hereZ) > kFallNoticed || (flags & kBodyOrClimb)) return;
    int ax = 0, ay = 0;
    if (!gPortGameCalls || !gPortGameCalls->botCellAim || gPortGameCalls->botCellAim(nx, ny, &ax, &ay)) return;
    const int cell = ny * g.cols + nx;
    if (gBotFalls.fellFrom[room][cell >> 3] & (1 << (cell & 7))) return;
    gBotFalls.fellFrom[room][cell >> 3] |= uint8_t(1 << (cell & 7));
    gBotFalls.fellCount[room]++;
    PortLog("bot: frame %u no floor to stand on in cell %d,%d of room %d: left out of its paths", unsigned(f.frame), nx,
            ny, room);
}

// A walk held on its way onto a rim beside it at the floor's own height
// (only part of the rim is floor), whose floor the game's probes do not join
// to the player's (a pit's edge meets a wall between them): while the room
// has another way to (gx, gy), the rim is left out of the room's paths as a
// cell fallen off is, with one log line; each rim once a floor, a few a
// floor. Asked once each kHeldFrames of the hold.
void NoteNoWalkOntoRim(Frame& f, int nx, int ny, int jump, int gx, int gy) {
    const int room = f.field.room;
    if (jump || f.field.airborne || gBotFrame.still < kHeldFrames || gBotFrame.still % kHeldFrames || room < 0 ||
        room >= PORT_BOT_ROOMS)
        return;
    if (Abs(nx - f.cellX) > 1 || Abs(ny - f.cellY) > 1 || (nx == f.cellX && ny == f.cellY)) return;
    int z = 0, flags = 0;
    if (!PortBot::CellFloor(Grid(f), nx, ny, &z, &flags)) return;
    constexpr int kBodyOrClimb = PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID | PORT_BOT_CELL_STAIRS |
                                 PORT_BOT_CELL_JUMP_PAD;
    if (z != f.pz || !(flags & PORT_BOT_CELL_RIM) || (flags & kBodyOrClimb)) return;
    if (gBotFalls.noWalkFloor != gBotFalls.fallFloor)
        gBotFalls.noWalkFloor = gBotFalls.fallFloor, gBotFalls.noWalkCount = 0;
    const int cell = ny * gBotGrid.cols + nx;
    for (int i = 0; i < gBotFalls.noWalkCount; i++)
        if (gBotFalls.noWalkRims[i][0] == room && gBotFalls.noWalkRims[i][1] == cell) return;
    if (gBotFalls.noWalkCount == PORT_BOT_NO_WALK_RIMS || !gPortGameCalls || !gPortGameCalls->botCellReached ||
        gPortGameCalls->botCellReached(f.px, f.py + f.pz, z, nx, ny))
        return;
    const uint16_t was = SetCellFlags(cell, uint16_t(gBotGrid.cells[cell].flags | PORT_BOT_CELL_FALLEN));
    int wx = 0, wy = 0, wjump = 0;
    const bool otherWay = PortBot::NextCell(gBotGrid, f.cellX, f.cellY, gx, gy, &wx, &wy, &wjump, nullptr, f.paths);
    SetCellFlags(cell, was);
    if (!otherWay) return;
    gBotFalls.noWalkRims[gBotFalls.noWalkCount][0] = uint16_t(room),
    gBotFalls.noWalkRims[gBotFalls.noWalkCount][1] = uint16_t(cell);
    gBotFalls.noWalkCount++;
    gBotFalls.fellFrom[room][cell >> 3] |= uint8_t(1 << (cell & 7));
    gBotFalls.fellCount[room]++;
    PortLog("bot: frame %u no walk from cell %d,%d onto the rim in cell %d,%d of room %d: left out of its paths",
            unsigned(f.frame), f.cellX, f.cellY, nx, ny, room);
}
namespace {

// A jump up a wall the path asked for that comes down lower than its
// landing cell (back on the floor it left) misses that cell; after this
// many misses of one cell in a row the cell is left out of the room's paths
// for the rest of the floor, as one fallen off, with one log line (walked
// again when it is the only way on).
constexpr int kJumpMisses = 3;
}  // namespace

void NoteMissedJump(Frame& f) {
    const PortBotGrid& g = Grid(f);
    const bool landed = gBotFalls.wasAirborne && !f.field.airborne;
    gBotFalls.wasAirborne = f.field.airborne;
    const int room = f.field.room;
    if (!landed || !gBotWalk.wantJump || g.cols <= 0 || room < 0 || room >= PORT_BOT_ROOMS) return;
    int nx = 0, ny = 0, z = 0;
    if (!LeapTarget(f, &nx, &ny, &z) || f.pz <= z + kFallNoticed) {
        gBotFalls.missCount = 0;  // up there
        return;
    }
    const int cell = ny * g.cols + nx;
    gBotFalls.missCount = gBotFalls.missRoom == room && gBotFalls.missCell == cell ? gBotFalls.missCount + 1 : 1;
    gBotFalls.missRoom = room, gBotFalls.missCell = cell;
    if (gBotFalls.missCount < kJumpMisses || (gBotFalls.fellFrom[room][cell >> 3] & (1 << (cell & 7)))) return;
    gBotFalls.fellFrom[room][cell >> 3] |= uint8_t(1 << (cell & 7));
    gBotFalls.fellCount[room]++;
    gBotFalls.missCount = 0;
    PortLog("bot: frame %u jumps onto cell %d,%d of room %d missed %d times: left out of its paths", unsigned(f.frame),
            nx, ny, room, kJumpMisses);
}
namespace {

// A pad's flight: the pad cell stood on last, and once the player is on
// the ground again on a higher floor, that floor's cell. In a room where a
// door has been given up on this floor, a second flight in the visit from
// the same pad onto the same floor, soon after the first (the way on led
// straight back down to the pad), is kept for the rest of the floor, with
// one log line; the searches take it for the pad's flights. (A pad throws
// the player its own way, not always up the column.)
constexpr uint32_t kPadLoopFrames = 400;

bool DoorGivenUpIn(int room) {
    for (int s = 0; s < 4; s++)
        if (gBotDoorTries.triedSide[room][s]) return true;
    return false;
}
}  // namespace

void NotePadFlight(Frame& f) {
    const PortBotGrid& g = Grid(f);
    const int room = f.field.room;
    if (f.field.airborne || room < 0 || room >= PORT_BOT_ROOMS) return;
    int z = 0, flags = 0;
    const bool floor = PortBot::CellFloor(g, f.cellX, f.cellY, &z, &flags);
    const int here = f.cellY * g.cols + f.cellX;
    if (floor && (flags & PORT_BOT_CELL_JUMP_PAD)) {
        gBotPads.padFrom = here, gBotPads.padZ = f.pz;
        return;
    }
    if (!floor) return;  // a cell the grid gives no floor: the landing is the first floor cell walked onto
    const int from = gBotPads.padFrom;
    gBotPads.padFrom = -1;
    if (from < 0 || f.pz >= gBotPads.padZ - kFallNoticed) return;  // walked off, or no flight up
    const int last = gBotPads.padLastFrom;
    const bool again = last >= 0 && f.frame - gBotPads.padLastFrame <= kPadLoopFrames &&
                       Abs(last % g.cols - from % g.cols) <= 1 && Abs(last / g.cols - from / g.cols) <= 1 &&
                       Abs(gBotPads.padLastZ - f.pz) <= 4;
    gBotPads.padLastFrom = from, gBotPads.padLastZ = f.pz, gBotPads.padLastFrame = f.frame;
    if (!again || !DoorGivenUpIn(room)) return;
    uint8_t& n = gBotPads.padFlightCount[room];
    for (int i = 0; i < n; i++)
        if (gBotPads.padFlights[room][i][0] == from && gBotPads.padFlights[room][i][1] == here) return;
    KeepPair(gBotPads.padFlights[room], n, PORT_BOT_PAD_FLIGHTS, from, here);
    PortBot::SeePadFlights(&f.paths, gBotPads.padFlights[room], n);
    PortLog("bot: frame %u pad flight from cell %d,%d of room %d landed on cell %d,%d", unsigned(f.frame),
            from % g.cols, from / g.cols, room, f.cellX, f.cellY);
}

// The cells fallen off in this room, marked for the path search.
void BlockCells(int room) {
    if (room < 0 || room >= PORT_BOT_ROOMS || !gBotFalls.fellCount[room]) return;
    const uint8_t* bits = gBotFalls.fellFrom[room];
    for (int i = 0; i < gBotGrid.cols * gBotGrid.rows && i < PORT_BOT_GRID_CELLS; i++)
        if (bits[i >> 3] & (1 << (i & 7))) SetCellFlags(i, uint16_t(gBotGrid.cells[i].flags | PORT_BOT_CELL_FALLEN));
}

// No way on but over cells fallen off: they are walked again (more
// carefully, a person would say), with one log line. The search is made
// again without them; when that finds no way either, they stay (-1 while
// it runs).
int SearchPastFalls(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps) {
    if (room < 0 || room >= PORT_BOT_ROOMS || !gBotFalls.fellCount[room] || gBotFalls.fallsWalkedAgain) return 0;
    for (int i = 0; i < gBotGrid.cols * gBotGrid.rows && i < PORT_BOT_GRID_CELLS; i++)
        SetCellFlags(i, uint16_t(gBotGrid.cells[i].flags & ~PORT_BOT_CELL_FALLEN));
    const int path = PortBot::NextCellWithin(gBotGrid, f.cellX, f.cellY, gx, gy, PortBot::kSearchBudget, nx, ny, jump,
                                             steps, f.paths);
    if (path <= 0) {
        BlockCells(room);
        return path;  // -1 while that search runs
    }
    PortLog("bot: frame %u no way to %d,%d in room %d but over %d cells fallen off: they are walked again",
            unsigned(f.frame), gx, gy, room, gBotFalls.fellCount[room]);
    memset(gBotFalls.fellFrom[room], 0, sizeof gBotFalls.fellFrom[room]);
    gBotFalls.fellCount[room] = 0;
    gBotFalls.fallsWalkedAgain = true;
    return path;
}
namespace {

// The room as it was made: a door with no way to it is known for that room.
uint32_t RoomMake(const PortBotField& fl) { return fl.roomSeed * 31u + uint32_t(fl.roomType) + 1u; }

// No way to the door from where the player stands on the ground once the
// cells left out were walked again in this visit and left out again (the
// only way ran over a cell no one stands on or that was fallen off), for
// kNoWayFrames in a row: the door is left out of the floor's ways from this
// room while the room stays as made, with one log line. True when it was.
constexpr int kNoWayFrames = 120;
}  // namespace

bool NoteNoWay(const Frame& f, int side, bool way) {
    const int room = f.field.room;
    if (way || f.field.airborne || room < 0 || room >= PORT_BOT_ROOMS || !gBotFalls.fallsWalkedAgain ||
        !gBotFalls.fellCount[room]) {
        gBotNoWay.noWayFrames = 0;
        return false;
    }
    if (++gBotNoWay.noWayFrames < kNoWayFrames) return false;
    gBotNoWay.noWayFrames = 0;
    if (gBotNoWay.noWayRoom[room] != RoomMake(f.field))
        gBotNoWay.noWaySides[room] = 0, gBotNoWay.noWayRoom[room] = RoomMake(f.field);
    gBotNoWay.noWaySides[room] |= uint8_t(1u << side);
    LeaveOutDoor(side);
    PortLog(
        "bot: frame %u no way to door side %d of room %d from cell %d,%d: left out of the floor's ways while the "
        "room stays as made",
        unsigned(f.frame), side, room, f.cellX, f.cellY);
    return true;
}

// The sides with no way to them, unlinked in the floor's ways (those of
// the player's own room while it stays as made), the exit room's way into
// the exit hall with its goal.
void LeaveOutNoWaySides(const PortBotField& fl, PortBotFloor* f) {
    if (fl.room >= 0 && fl.room < PORT_BOT_ROOMS && gBotNoWay.noWayRoom[fl.room] != RoomMake(fl))
        gBotNoWay.noWaySides[fl.room] = 0;
    if (!f->valid) return;
    for (int r = 0; r < PORT_BOT_ROOMS; r++)
        for (int s = 0; s < 4; s++) {
            if (!(gBotNoWay.noWaySides[r] & (1u << s))) continue;
            // The exit room is no goal while its way out is left out.
            if (f->links[r][s] == PORT_BOT_EXIT_HALL && f->exitRoom == r) f->exitRoom = 255;
            f->links[r][s] = 255;
        }
}

// No way on from the floor beside the player while it stands on an open
// door's cell (the one it came in by): the search is made again from that
// cell itself, which is left though never walked onto (the first floor
// beside it may be a spur with no way on). `floor` is the cell's own mark
// (0: not on such a cell); -1 while the search runs.
int SearchFromDoorCell(Frame& f, uint8_t floor, int gx, int gy, int* nx, int* ny, int* jump, int* steps) {
    if (!floor) return 0;
    const int cell = f.cellY * gBotGrid.cols + f.cellX;
    SetCellFloor(cell, floor);
    const int path = PortBot::NextCellWithin(gBotGrid, f.cellX, f.cellY, gx, gy, PortBot::kSearchBudget, nx, ny, jump,
                                             steps, f.paths);
    if (path <= 0) SetCellFloor(cell, 0);
    return path;
}

// No way on for a player whose jump rises higher than the first
// character's: the search is made again with walls up to his jump's height
// climbed (a whole search: it would take the budgeted one's place), with one
// log line as another room needs it.
int SearchByHighJump(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps) {
    if (!f.field.highJump) return 0;
    PortBot::PathRules rules = f.paths;
    rules.jumpRise = PortBot::kHighJumpRise;
    const int path = PortBot::NextCellKept(gBotGrid, f.cellX, f.cellY, gx, gy, nx, ny, jump, steps, rules);
    if (path > 0 && gBotNoWay.highJumpRoom != room) {
        gBotNoWay.highJumpRoom = room;
        PortLog("bot: frame %u no way to %d,%d in room %d but up a wall only the high jump clears", unsigned(f.frame),
                gx, gy, room);
    }
    return path;
}

// No way on by any jump that clears a wall: the search is made again with
// walls climbed by a jump whose fall catches their ledge (up to
// kLedgeRise), with one log line as another room needs it.
int SearchByLedge(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps) {
    PortBot::PathRules rules = f.paths;
    rules.jumpRise = PortBot::kLedgeRise;
    const int path = PortBot::NextCellKept(gBotGrid, f.cellX, f.cellY, gx, gy, nx, ny, jump, steps, rules);
    if (path > 0 && gBotNoWay.ledgeRoom != room) {
        gBotNoWay.ledgeRoom = room;
        PortLog("bot: frame %u no way to %d,%d in room %d but up a wall climbed by its ledge", unsigned(f.frame), gx,
                gy, room);
    }
    return path;
}
// No way on at all but over the cell of another open door (the one the
// player came in by, or a story door left open): the search is made again
// with those cells as floor. The game takes a door only when the walk
// pushes into a wall with the door's cell just ahead, and on such a cell
// the step is taken into the room (OffTheDoorKeys), so a walk across one
// stays in the room. A whole search, with one log line as another room
// needs it.
int SearchOverOpenDoors(Frame& f, int room, const int* cells, const uint8_t* floors, int count, int gx, int gy, int* nx,
                        int* ny, int* jump, int* steps) {
    bool any = false;
    for (int i = 0; i < count; i++) any = any || floors[i];
    if (!any) return 0;
    for (int i = 0; i < count; i++) SetCellFloor(cells[i], floors[i]);
    const int path = PortBot::NextCellKept(gBotGrid, f.cellX, f.cellY, gx, gy, nx, ny, jump, steps, f.paths);
    if (path <= 0)
        for (int i = 0; i < count; i++) SetCellFloor(cells[i], 0);
    if (path > 0 && gBotNoWay.overDoorRoom != room) {
        gBotNoWay.overDoorRoom = room;
        PortLog("bot: frame %u no way to %d,%d in room %d but over an open door's cell", unsigned(f.frame), gx, gy,
                room);
    }
    return path;
}

bool WaysForFloor(int floor) {
    if (floor == gBotFalls.fallFloor) return false;
    gBotFalls.fallFloor = floor;
    memset(gBotFalls.fellFrom, 0, sizeof gBotFalls.fellFrom);
    memset(gBotFalls.fellCount, 0, sizeof gBotFalls.fellCount);
    memset(gBotFalls.fellMoveCount, 0, sizeof gBotFalls.fellMoveCount);
    gBotFalls.stairsFellCount = 0;
    memset(gBotNoWay.noWaySides, 0, sizeof gBotNoWay.noWaySides);
    memset(gBotPads.padFlightCount, 0, sizeof gBotPads.padFlightCount);
    return true;
}

void ForgetGround() { gBotFalls.fallRoom = -1; }

void WaysNewVisit() {
    gBotFalls.fallsWalkedAgain = false;
    gBotNoWay.noWayFrames = 0;
    gBotPads.padFrom = gBotPads.padLastFrom = -1;
}

PortBot::PathRules WaysForRoom(int room) {
    const bool inRoom = room >= 0 && room < PORT_BOT_ROOMS;
    PortBot::PathRules rules;
    if (!inRoom) return rules;
    PortBot::BarMoves(&rules, gBotFalls.fellMoves[room], gBotFalls.fellMoveCount[room]);
    PortBot::SeePadFlights(&rules, gBotPads.padFlights[room], gBotPads.padFlightCount[room]);
    // Where a door was given up, no leap onto a body's cell while bodies are
    // walked round: such a way can lead round and round.
    rules.landOffBodies = DoorGivenUpIn(room);
    return rules;
}

}  // namespace PortBot
