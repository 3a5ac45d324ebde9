// Seeking a door: the door chosen for the visit, given up, walked to along
// the room's way, dropped to, struck, or walked out through.
#include "bot/field_rules.h"

#include <cstdio>
#include <cstring>

namespace PortBot {

constinit BotStuckRoom gBotStuckRoom;

constinit BotDoorSeek gBotDoor;

// Every door the room holds (not sealed) tried afresh and given up twice
// again with nothing changed (the story, the floor, the cards, the level, a
// battle), or, with none freed, the doors given up five times a door on the
// whole (those left out after three tries no more chosen): from then on
// kStuckWait frames more of that end the walk, with one line that names the
// room, how to build it again (TAVRO_MAPGEN) and the player's cell. True
// once the walk has ended.
bool NoteStuckRoom(const Frame& f, int story, int held) {
    const PortBotField& fl = f.field;
    if (story != gBotStuckRoom.progressStory || held != gBotStuckRoom.progressHeld) {
        gBotStuckRoom.progressStory = story, gBotStuckRoom.progressHeld = held;
        memset(gBotStuckRoom.giveUps, 0, sizeof gBotStuckRoom.giveUps);
        memset(gBotStuckRoom.afresh, 0, sizeof gBotStuckRoom.afresh);
        gBotStuckRoom.stuckSince = 0;
        return false;
    }
    if (fl.room < 0 || fl.room >= PORT_BOT_ROOMS) return false;
    const bool afresh = gBotStuckRoom.afresh[fl.room];
    const int needed = afresh ? PortBot::kStuckGiveUps : PortBot::kStuckGiveUpsUnfreed;
    int doors = 0, least = 255, all = 0;
    for (int s = 0; s < 4; s++) {
        if ((fl.doors[s].flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED)) != PORT_BOT_DOOR_PRESENT) continue;
        const int n = gBotStuckRoom.giveUps[fl.room][s];
        least = n < least ? n : least;
        all += n;
        doors++;
    }
    if (!doors || (afresh ? least < needed : all < needed * doors)) {
        gBotStuckRoom.stuckSince = 0;
        return false;
    }
    if (!gBotStuckRoom.stuckSince) gBotStuckRoom.stuckSince = f.frame | 1;
    if (f.frame - gBotStuckRoom.stuckSince < PortBot::kStuckWait) return false;
    char why[128];
    snprintf(why, sizeof why,
             afresh ? "each of its %d doors given up %d times more after they were tried afresh, nothing changed"
                    : "each of its %d doors given up %d times a door, none freed, nothing changed",
             doors, needed);
    StuckLine(f.frame, fl, why);
    return true;
}
namespace {

// A door is struck (or walked through) from this near: its wall stops the
// player some 16-20 px short of the door's centre.
constexpr int kDoorReachX = 24, kDoorReachY = 16;
constexpr int kRemakeReachX = 36, kRemakeReachY = 22;
// Past the door's centre on its way out by more than this, the player stands
// beside the door's wall and goes round to its front first.
constexpr int kDoorPast = 12;

// A door given up: one log line, its side left for the rest of the visit
// and counted a failure, and after three the story doors behind it too.
void GiveUpDoor(const Frame& f, int side) {
    const int room = f.field.room;
    const uint32_t frame = f.frame;
    PortLog("bot: frame %u room %d door side %d given up: no nearer than %d px for %d frames, %d on it",
            unsigned(frame), room, side, gBotDoor.doorBest, gBotDoor.doorSince, gBotDoor.doorFrames);
    gBotDoor.noProgress = gBotDoor.detour = 0;
    LeaveOutDoor(side);
    if (room >= 0 && room < PORT_BOT_ROOMS && gBotStuckRoom.giveUps[room][side] < 255)
        gBotStuckRoom.giveUps[room][side]++;
    if (side == gBotSupply.remakeSide) PortBot::RemakeStrikesGivenUp(room, side, frame);
    PortBot::NoteDoorTried(Floor(), room, side);
}
}  // namespace

// The door to walk to from here (-1 none): how near it came and how the
// walk was held counted from now.
void StuckCountAfresh() { gBotStuckRoom.progressStory = -1; }

void RoomDoorsAfresh(int room) {
    gBotStuckRoom.afresh[room] = 1;
    memset(gBotStuckRoom.giveUps[room], 0, sizeof gBotStuckRoom.giveUps[room]);
}

void AimAtDoor(int side, int goalKind) {
    gBotDoor.targetSide = side;
    gBotDoor.goalKind = goalKind;
}

void NoteDoorGoal(int goalKind) { gBotDoor.goalKind = goalKind; }

void LeaveDoor() { gBotDoor.targetSide = -1; }

void LeaveOutDoor(int side) {
    gBotDoor.skipSides |= uint8_t(1u << side);
    gBotDoor.targetSide = -1;
}

void WalkToDoorAfresh(int side, int pz) {
    gBotDoor.targetSide = side;
    gBotDoor.bestDist = gBotDoor.doorBest = kFarAway;
    gBotDoor.noProgress = gBotDoor.doorSince = gBotDoor.doorFrames = 0;
    gBotDoor.highest = pz;
    gBotDoor.detour = 0;
}
namespace {

// The door to walk to with the sides in `skip` left out (a door the room
// does not hold, or a sealed one, is always left out).
int ChooseDoorWithout(const PortBotField& fl, uint8_t skip) {
    for (int s = 0; s < 4; s++)
        if ((fl.doors[s].flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED)) != PORT_BOT_DOOR_PRESENT)
            skip |= uint8_t(1u << s);
    PortBotField open = fl;
    PortBotFloor f = Floor();
    LeaveOutNoWaySides(fl, &f);
    if (fl.room >= 0 && fl.room < PORT_BOT_ROOMS) skip |= gBotNoWay.noWaySides[fl.room];
    for (int s = 0; s < 4; s++) {
        if (!(skip & (1u << s))) continue;
        open.doors[s].flags = 0;
        // Unlinked, the side is no way on and its story door no goal.
        if (f.valid && fl.room >= 0 && fl.room < PORT_BOT_ROOMS) f.links[fl.room][s] = 255;
    }
    return PortBot::ChooseDoor(f, open, fl.room);
}
}  // namespace

// The room's door records are this room's: each side that links somewhere
// names that room. On the first frame of a new room they are still the last
// room's.
bool DoorsAreTheRooms(const PortBotField& fl) {
    const PortBotFloor& f = Floor();
    if (!f.valid || fl.room < 0 || fl.room >= PORT_BOT_ROOMS) return true;
    for (int s = 0; s < 4; s++)
        if (f.links[fl.room][s] != 255 && fl.doors[s].room != f.links[fl.room][s]) return false;
    return true;
}
namespace {

// A door to walk to in this visit, a door given up before freed again
// when every door of the room has been (and the sides given up for the
// floor once none is left); none while the records are stale.
int ChooseVisitDoor(const PortBotField& fl, uint32_t frame) {
    if (!DoorsAreTheRooms(fl)) return -1;
    int side = ChooseDoorWithout(fl, gBotDoor.skipSides);
    if (side < 0 && gBotDoor.skipSides) {
        gBotDoor.skipSides = 0;
        side = ChooseDoorWithout(fl, 0);
    }
    if (side < 0 && PortBot::TryGivenUpSidesAfresh(Floor(), fl.room, frame)) side = ChooseDoorWithout(fl, 0);
    if (side >= 0 && gBotDoor.goalKind != 0) return side;
    // No goal but a wander left: the doors waiting for cards are tried again.
    bool waits = false;
    for (const auto& room : gBotDoorTries.cardWait)
        for (uint8_t w : room) waits = waits || w;
    if (!waits) return side;
    PortLog("bot: doors waiting for cards tried again");
    CardWaitsAfresh();
    return ChooseDoorWithout(fl, gBotDoor.skipSides);
}

// Frames the path is followed without coming nearer before the detour
// directions take over (until the player comes nearer again).
constexpr int kPathStall = 120;

// The floor a door is reached on: its cell's, else the first floor cell
// around it (a door cell in the wall has none), else `fallback`.
int DoorFloor(const PortBotGrid& g, int cx, int cy, int fallback) {
    static constexpr int kAround[9][2] = {{0, 0}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const auto& d : kAround) {
        const int x = cx + d[0], y = cy + d[1];
        if (x < 0 || y < 0 || x >= g.cols || y >= g.rows) continue;
        const PortBotCell& c = g.cells[y * g.cols + x];
        if (c.walkable) return c.z;
    }
    return fallback;
}

// Walking out: the game looks for the door 8 px ahead of the player, so the
// walk first lines that point up with the door's cell.
uint16_t WalkOutKeys(const Frame& f, const PortBotDoorInfo& door, int side) {
    static constexpr int kAheadX[4] = {7, -7, 7, -7}, kAheadY[4] = {-4, 4, 4, -4};
    const int ax = f.px + kAheadX[side], ay = f.py + f.pz + kAheadY[side];
    uint16_t keys = kDoorOut[side];
    if (ax < door.cellX * 32 + 1)
        keys = uint16_t((keys & ~KEY_LEFT) | KEY_RIGHT);
    else if (ax > door.cellX * 32 + 30)
        keys = uint16_t((keys & ~KEY_RIGHT) | KEY_LEFT);
    if (ay < door.cellY * 16)
        keys = uint16_t((keys & ~KEY_UP) | KEY_DOWN);
    else if (ay > door.cellY * 16 + 15 && (side == 1 || side == 2))
        keys = uint16_t((keys & ~KEY_DOWN) | KEY_UP);
    return keys;
}

// On an open door's cell (the one it came in by) a step that only leads out
// (one of the door's outward keys, neither inward one) meets the wall the
// door stands in, and the game walks the player out through the door: the
// step is taken into the room instead until the player is off that cell.
// `underSide` is that door's side, -1 when the player is on no such cell.
uint16_t OffTheDoorKeys(int underSide, uint16_t keys) {
    if (underSide < 0 || underSide > 3) return keys;
    const uint16_t out = kDoorOut[underSide], in = kDoorOut[underSide ^ 1];
    return (keys & out) && !(keys & in) ? in : keys;
}

// An open door one cell off on a floor lower than the player's (a drop of
// up to a full jump's rise), where the search, content to stand beside the
// door's cell, leaves the player there or leads it up a wall: the wall
// between the two floors stands in the way, so the door's cell is dropped to
// from the floor straight above it in its column (walked to, then walked
// off toward the door), a drop the path asked for. One log line a visit; at
// most kDropToDoorFrames frames a visit, and over once on the door's floor.
constexpr int kDropToDoorFrames = 900, kDropToDoorMost = 48;

// The floor cell up the door's column a walk off lands from on the door's
// cell (nothing walkable between, about as many rows above as it is
// higher); -1 without one.
int DropCellAbove(const PortBotGrid& g, int cx, int cy, int doorZ) {
    for (int r = cy - 1; r >= 0 && r >= cy - 20; r--) {
        int z = 0, flags = 0;
        if (!PortBot::CellFloor(g, cx, r, &z, &flags)) continue;
        const int drop = doorZ - z;
        return drop > kFallNoticed && Abs((cy - r) * 16 - drop) <= 32 ? r * g.cols + cx : -1;
    }
    return -1;
}

bool DropToDoorKeys(Frame& f, const PortBotDoorInfo& door, int side, int nx, int ny, int jump, uint16_t* keys) {
    const PortBotGrid& g = Grid(f);
    int doorZ = 0, doorFlags = 0;
    if (!(door.flags & PORT_BOT_DOOR_OPEN) || side == gBotSupply.remakeSide ||
        gBotDoor.dropToDoor >= kDropToDoorFrames ||
        !PortBot::CellFloor(g, door.cellX, door.cellY, &doorZ, &doorFlags)) {
        gBotDoor.dropCell = -1;
        return false;
    }
    if (gBotDoor.dropCell >= 0 && gBotDoor.dropSide == side && !f.field.airborne && Abs(doorZ - f.pz) <= kFallNoticed)
        gBotDoor.dropCell = -1;  // on the door's floor: the walk out takes over
    if (gBotDoor.dropCell < 0 || gBotDoor.dropSide != side) {
        gBotDoor.dropCell = -1;
        if (f.field.airborne || (door.cellX == f.cellX && door.cellY == f.cellY) || Abs(door.cellX - f.cellX) > 1 ||
            Abs(door.cellY - f.cellY) > 1 || !(jump || (nx == f.cellX && ny == f.cellY)))
            return false;
        const int drop = doorZ - f.pz;
        if (drop <= kFallNoticed || drop > kDropToDoorMost) return false;
        gBotDoor.dropCell = DropCellAbove(g, door.cellX, door.cellY, doorZ);
        gBotDoor.dropSide = side;
        if (gBotDoor.dropCell < 0) return false;
        if (gBotDoor.dropToDoor == 0)
            PortLog("bot: frame %u door side %d of room %d lies %d px below cell %d,%d: dropped to from cell %d,%d",
                    unsigned(f.frame), side, f.field.room, drop, f.cellX, f.cellY, gBotDoor.dropCell % g.cols,
                    gBotDoor.dropCell / g.cols);
    }
    gBotDoor.dropToDoor++;
    const int cx = gBotDoor.dropCell % g.cols, cy = gBotDoor.dropCell / g.cols;
    int z = 0, flags = 0;
    PortBot::CellFloor(g, cx, cy, &z, &flags);
    if (!f.field.airborne && f.cellX == cx && f.cellY == cy)
        *keys = StepKeys(f, door.cellX, door.cellY, 0);
    else if (!f.field.airborne && Abs(f.pz - z) <= 4 && Abs(f.cellX - cx) <= 1 && Abs(f.cellY - cy) <= 1)
        *keys = Toward(cx * 32 + 16 - f.px, cy * 16 + 8 - z - f.py, 2);  // beside it on its floor: straight on
    else
        *keys = WalkTo(f, cx * 32 + 16, cy * 16 + 8 - z, z);
    return true;
}
// The door sought: chosen afresh when none is, or when the one chosen (on
// a room's first frame, maybe from the last room's records) is sealed or
// gone since. False with the frame's keys when there is none to seek.
bool DoorChosen(Frame& f, uint16_t* keys) {
    const PortBotField& fl = f.field;
    if (gBotDoor.targetSide >= 0 &&
        (fl.doors[gBotDoor.targetSide].flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED)) == PORT_BOT_DOOR_PRESENT)
        return true;
    WalkToDoorAfresh(ChooseVisitDoor(fl, f.frame), f.pz);
    if (gBotDoor.targetSide < 0) {
        *keys = f.frame % 30 < 2 ? KEY_A : 0;
        return false;
    }
    // A boss's story door gone through for an earlier step is sought as
    // another goal's door.
    if ((gBotDoor.goalKind == 1 ||
         PortBot::IsBossDoor(Floor(), int(GameStatus().floor), fl.room, gBotDoor.targetSide)) &&
        LevelHuntStarts(f)) {
        *keys = Hunt(f);
        return false;
    }
    return true;
}

// A frame's aim at the door sought: its side, the point struck at and its
// floor, the offset to it; the open door the player stands on (its floor,
// its side, -1 none); the other open doors' cells stepped around (their
// floor marks); the way found (1 a way, 0 none, -1 still searching), its
// next cell and moves, and the nearness to the door.
struct DoorAim {
    int side;
    const PortBotDoorInfo* door;
    int tx, ty, tz, doorZ, dx, dy;
    uint8_t doorUnder;
    int underSide;
    int aroundCells[4];
    uint8_t aroundFloors[4];
    int aroundCount;
    int path, nx, ny, jump, steps, dist;
};

DoorAim AimAtDoor(Frame& f) {
    DoorAim a{};
    a.side = gBotDoor.targetSide;
    a.door = &f.field.doors[a.side];
    const FldPos* obj = PortBotGetRecords()->doorPos[a.side];
    a.tx = obj ? AsPos(obj)->x >> 8 : a.door->cellX * 32 + 16;
    a.ty = obj ? AsPos(obj)->y >> 8 : a.door->cellY * 16 + 8;
    if (Every300(f.frame))
        PortLog("bot: field room %d goal %d door side %d target %d,%d player %d,%d z %d", f.field.room,
                gBotDoor.goalKind, a.side, a.tx, a.ty, f.px, f.py, f.pz);
    // The door object stands at the screen row of its cell; its floor is
    // that cell's, which may be a raised platform's.
    a.tz = obj ? AsPos(obj)->z >> 8 : 0;
    a.doorZ = DoorFloor(Grid(f), a.door->cellX, a.door->cellY, a.tz);
    a.dx = a.tx - f.px, a.dy = a.ty + a.tz - a.doorZ - f.py;
    a.underSide = -1;
    a.nx = a.ny = -1;
    return a;
}

// The other open doors' cells are stepped around: walking onto one leaves
// the room. The one the player stands on is noted.
void StepAroundOtherDoors(const Frame& f, DoorAim* a) {
    for (int s = 0; s < 4; s++) {
        const PortBotDoorInfo& d = f.field.doors[s];
        if (s == a->side ||
            (d.flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN)) != (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN))
            continue;
        if (d.cellX >= gBotGrid.cols || d.cellY >= gBotGrid.rows) continue;
        const int cell = d.cellY * gBotGrid.cols + d.cellX;
        const uint8_t floor = SetCellFloor(cell, 0);
        if (d.cellX == f.cellX && d.cellY == f.cellY && floor) a->doorUnder = floor, a->underSide = s;
        a->aroundCells[a->aroundCount] = cell;
        a->aroundFloors[a->aroundCount++] = floor;
    }
}

// The way to the door: the budgeted search, else the searches made again
// (past falls, from the door's cell underfoot, by the high jump, by a ledge,
// over the other open doors' cells).
void FindDoorWay(Frame& f, DoorAim* a) {
    const int room = f.field.room, gx = a->door->cellX, gy = a->door->cellY;
    int& path = a->path;
    path = PortBot::NextCellWithin(Grid(f), f.cellX, f.cellY, gx, gy, PortBot::kSearchBudget, &a->nx, &a->ny, &a->jump,
                                   &a->steps, f.paths);
    if (!path) path = SearchPastFalls(f, room, gx, gy, &a->nx, &a->ny, &a->jump, &a->steps);
    if (!path) path = SearchFromDoorCell(f, a->doorUnder, gx, gy, &a->nx, &a->ny, &a->jump, &a->steps);
    if (!path) path = SearchByHighJump(f, room, gx, gy, &a->nx, &a->ny, &a->jump, &a->steps);
    if (!path) path = SearchByLedge(f, room, gx, gy, &a->nx, &a->ny, &a->jump, &a->steps);
    if (!path)
        path = SearchOverOpenDoors(f, room, a->aroundCells, a->aroundFloors, a->aroundCount, gx, gy, &a->nx, &a->ny,
                                   &a->jump, &a->steps);
}

// The door's clocks: nearness along the way when there is one (the way to
// a door on a platform may first lead away from it), else on the screen,
// and a frame budget of its own (a jump brings the player nearer on the
// screen for a moment). False once the door is given up.
bool DoorClockRuns(const Frame& f, DoorAim* a) {
    a->dist = a->path ? a->steps * 16 + Abs(a->dx) / 4 + Abs(a->dy) / 4 : Abs(a->dx) + Abs(a->ty + a->tz - f.py - f.pz);
    const bool overBudget = ++gBotDoor.doorFrames > PortBot::kDoorBudget;
    if (a->dist < gBotDoor.doorBest - 3 && !overBudget) {
        gBotDoor.doorBest = a->dist;
        gBotDoor.doorSince = 0;
    } else if (++gBotDoor.doorSince > PortBot::kDoorPatience || overBudget) {
        GiveUpDoor(f, a->side);
        return false;
    }
    return true;
}

// Within the door's reach: struck (from a stand of its own where the usual
// strikes do not land), or walked out through when open. Off the ground
// (on a wall's stairs, in a jump) no door is struck. An open door to strike
// again is struck from farther: a step nearer would walk out through it.
bool DoorReachKeys(Frame& f, const DoorAim& a, uint16_t* keys) {
    const int side = a.side, dx = a.dx, dy = a.dy;
    const bool remake = side == gBotSupply.remakeSide;
    const int reachX = remake ? kRemakeReachX : kDoorReachX, reachY = remake ? kRemakeReachY : kDoorReachY;
    const bool inReach = !f.field.airborne && Abs(dx) <= reachX && Abs(dy) <= reachY && Abs(a.doorZ - f.pz) <= 16;
    if (OwnStandKeys(f, side, inReach, dx, dy, a.doorZ, keys)) return true;
    if (!inReach) return false;
    if (dx * kDoorOutX[side] < -kDoorPast || dy * kDoorOutY[side] < -kDoorPast) {
        // Beside the door's wall rather than before it: round to its front.
        *keys = Toward(dx - 16 * kDoorOutX[side], dy - 10 * kDoorOutY[side], 2);
        return true;
    }
    gBotDoor.noProgress = 0;
    if (remake) {
        *keys = RemakeStrikeKeys(f, side, dx, dy);
    } else if (a.door->flags & PORT_BOT_DOOR_OPEN) {
        *keys = WalkOutKeys(f, *a.door, side);
    } else if (!LoneStrikeKeys(f, side, dx, dy, keys)) {
        // The aim goes with the strike: an attack as long as the 12-frame
        // period would otherwise hand every ground frame to A alone.
        const uint16_t aim = Toward(dx, dy, 2);
        *keys = f.frame % 12 < 2 ? KEY_A | aim : aim;
    }
    return true;
}

// Turns through the eight directions while the player gets no nearer.
uint16_t Detour(Frame& f, int dx, int dy, int dist) {
    int order[8];
    PortBot::DetourOrder(dx, dy, order);
    if (dist < gBotDoor.bestDist - 2) {
        gBotDoor.bestDist = dist;
        gBotDoor.noProgress = 0;
        if (gBotDoor.detour > 0) gBotDoor.detour--;
        return PortBot::DetourKeys(order[gBotDoor.detour]);
    }
    const int before = gBotDoor.noProgress++;
    if (gBotDoor.noProgress % 24 == 0) {
        gBotDoor.detour = (gBotDoor.detour + 1) % 8;
        gBotDoor.bestDist = dist;
    }
    uint16_t keys = PortBot::DetourKeys(order[gBotDoor.detour]);
    if (before > 99 && f.frame % 60 < 3) keys |= KEY_B;
    return keys;
}

// The way's next step, while it brings the player nearer (each climb
// measured from where it starts: one that fell back and starts again rises
// from its own foot); else the detour.
uint16_t WalkTheWay(Frame& f, const DoorAim& a) {
    if (f.frame % 300 == 150)
        PortLog("bot: path cell %d,%d -> %d,%d door %d,%d jump %d steps %d", f.cellX, f.cellY, a.nx, a.ny,
                a.door->cellX, a.door->cellY, a.jump, a.steps);
    int hereZ = 0, hereFlags = 0;
    const bool onStairs = PortBot::CellFloor(Grid(f), f.cellX, f.cellY, &hereZ, &hereFlags) &&
                          (hereFlags & PORT_BOT_CELL_STAIRS);
    if (!f.field.airborne) gBotDoor.highest = f.pz;
    if (!a.path || (a.nx == f.cellX && a.ny == f.cellY && Abs(a.dx) <= 40) || gBotDoor.noProgress >= kPathStall)
        return Detour(f, a.dx, a.dy, a.dist);
    if (a.dist < gBotDoor.bestDist - 2) {
        gBotDoor.bestDist = a.dist;
        gBotDoor.noProgress = 0;
    } else if (f.pz < gBotDoor.highest && (onStairs || !f.field.airborne)) {
        gBotDoor.highest = f.pz;  // a climb up stairs keeps the cell but rises: progress
        gBotDoor.noProgress = 0;
    } else {
        gBotDoor.noProgress++;
    }
    NoteNoFloorToStand(f, a.nx, a.ny, a.jump);
    NoteNoWalkOntoRim(f, a.nx, a.ny, a.jump, a.door->cellX, a.door->cellY);
    if (int cx = 0, cy = 0; CornerStep(f, a.nx, a.ny, a.jump, &cx, &cy))
        return OffTheDoorKeys(a.underSide, StepKeys(f, cx, cy, 0));
    return OffTheDoorKeys(a.underSide, StepKeys(f, a.nx, a.ny, a.jump));
}

}  // namespace

uint16_t SeekDoor(Frame& f) {
    if (uint16_t keys = 0; !DoorChosen(f, &keys)) return keys;
    DoorAim a = AimAtDoor(f);
    StepAroundOtherDoors(f, &a);
    NoteFall(f);
    NoteMissedJump(f);
    NotePadFlight(f);
    if (uint16_t keys = 0; SteerLeap(f, &keys)) return keys;
    BlockCells(f.field.room);
    FindDoorWay(f, &a);
    if (a.path >= 0 && NoteNoWay(f, a.side, a.path > 0)) return 0;
    if (a.path < 0) {  // still finding the way: the frame counts toward the door's budget
        if (++gBotDoor.doorFrames > PortBot::kDoorBudget) GiveUpDoor(f, a.side);
        return 0;
    }
    if (!DoorClockRuns(f, &a)) return 0;
    if (uint16_t keys = 0; a.path && DropToDoorKeys(f, *a.door, a.side, a.nx, a.ny, a.jump, &keys)) return keys;
    if (uint16_t keys = 0; DoorReachKeys(f, a, &keys)) return keys;
    if (uint16_t keys = 0; WayThingKeys(f, a.side, a.tx, a.ty + a.tz - a.doorZ, a.doorZ, &keys)) return keys;
    return WalkTheWay(f, a);
}
void DoorNewVisit() {
    gBotDoor.targetSide = -1;
    gBotDoor.skipSides = 0;
    gBotDoor.dropToDoor = 0;
    gBotDoor.dropCell = -1;
}

}  // namespace PortBot
