// Walking a room's cells: the keys toward a way's next cell (its standing
// point, stairs, a jump up a wall, a jump pad), a leap steered in the air,
// directions tried when held, a diagonal step round a corner, and getting
// loose when hung on a ledge or wedged by a body.
#include "bot/field_rules.h"

namespace PortBot {

constinit BotWalk gBotWalk;

constinit BotLoose gBotLoose;

namespace {

// Where on cell (cx, cy) the player walks to: the point the game finds on
// its floor (the floor side of a rim), else the centre.
void CellAim(int cx, int cy, int* ax, int* ay) {
    *ax = 16, *ay = 8;
    if (gPortGameCalls && gPortGameCalls->botCellAim && !gPortGameCalls->botCellAim(cx, cy, ax, ay)) *ax = 16, *ay = 8;
}

// The keys toward the next cell of a path: on a floor to its standing point
// at that floor's height; at stairs to the centre at the player's own, UP
// held to climb; a gimmick in the way (no way round it) is struck.
// On a jump pad's cells with the flight to take: to the pad itself, the
// corner its four cells share (it carries only a body standing near its
// middle), and a jump from there.
uint16_t PadKeys(Frame& f) {
    const PortBotGrid& g = Grid(f);
    const auto pad = [&g](int x, int y) {
        return x >= 0 && y >= 0 && x < g.cols && y < g.rows && (g.cells[y * g.cols + x].flags & PORT_BOT_CELL_JUMP_PAD);
    };
    const int left = pad(f.cellX - 1, f.cellY) ? f.cellX - 1 : f.cellX;
    const int top = pad(f.cellX, f.cellY - 1) ? f.cellY - 1 : f.cellY;
    const int dx = (left + 1) * 32 - f.px, dy = (top + 1) * 16 - (f.py + f.pz);
    if (Abs(dx) <= 6 && Abs(dy) <= 3) return f.frame % 30 < 3 ? KEY_B : 0;
    return Toward(dx, dy, 1);
}

// A slanting walk on a floor that would fall off it within the next eight
// frames (a diagonal walk moves about 2 px across and 1 down a frame, and
// the game keeps it slanting for five frames after one of its keys is let
// go), a fall the path did not ask for (the narrow band a rim leaves between
// its drop and a body or a wall): the keys along one of the two directions
// alone whose way keeps the player on its floor, the one across first; else
// the keys as they were.
constexpr int kAheadX = 16, kAheadY = 8, kAheadPoints = 4;

uint16_t KeepOnFloor(const Frame& f, uint16_t keys) {
    const int dx = (keys & KEY_RIGHT) ? kAheadX : (keys & KEY_LEFT) ? -kAheadX : 0;
    const int dy = (keys & KEY_DOWN) ? kAheadY : (keys & KEY_UP) ? -kAheadY : 0;
    if (!dx || !dy || !gPortGameCalls || !gPortGameCalls->botFallsAt) return keys;
    const auto falls = [&f](int wx, int wy) {
        for (int k = 1; k <= kAheadPoints; k++)
            if (gPortGameCalls->botFallsAt(f.px + wx * k / kAheadPoints, f.py + f.pz + wy * k / kAheadPoints, f.pz))
                return true;
        return false;
    };
    if (!falls(dx, dy)) return keys;
    if (!falls(dx, 0)) return uint16_t(keys & ~(KEY_UP | KEY_DOWN));
    if (!falls(0, dy)) return uint16_t(keys & ~(KEY_LEFT | KEY_RIGHT));
    return keys;
}
}  // namespace

uint16_t StepKeys(Frame& f, int nx, int ny, int jump) {
    int z = 0, flags = 0;
    PortBot::CellFloor(Grid(f), nx, ny, &z, &flags);
    int hereZ = 0, hereFlags = 0;
    PortBot::CellFloor(Grid(f), f.cellX, f.cellY, &hereZ, &hereFlags);
    if (hereFlags & PORT_BOT_CELL_JUMP_PAD) jump = 0;  // a pad flies on a short press
    if (!f.field.airborne) {
        gBotWalk.wantDrop = z > hereZ + kFallNoticed;
        gBotWalk.wantJump = jump && z < hereZ - kFallNoticed;
        gBotWalk.leapFrame = f.frame;
        gBotWalk.groundNext = ny * Grid(f).cols + nx;
        gBotWalk.ledgeKeys = 0;
    }
    uint16_t keys;
    if (flags & PORT_BOT_CELL_STAIRS)
        keys = Toward(nx * 32 + 16 - f.px, ny * 16 + 8 - f.pz - f.py, 2) | KEY_UP;
    else if (jump) {
        keys = Toward(nx * 32 + 16 - f.px, ny * 16 + 8 - f.pz - f.py, 2);  // into the wall
        // Higher than the jump rises: its ledge is caught in the fall.
        const int rise = f.field.highJump ? PortBot::kHighJumpRise : PortBot::kJumpRise;
        if (!f.field.airborne && hereZ - z > rise) gBotWalk.ledgeKeys = uint16_t((keys & ~KEY_DOWN) | KEY_UP);
    } else {
        int ax, ay;
        CellAim(nx, ny, &ax, &ay);
        keys = Toward(nx * 32 + ax - f.px, ny * 16 + ay - (f.py + z), 2);
        // A walk on along the floor stays on it (a fall it asks for is left be).
        const bool level = Abs(z - hereZ) <= kFallNoticed && !((flags | hereFlags) & PORT_BOT_CELL_JUMP_PAD);
        if (level && !f.field.airborne) keys = KeepOnFloor(f, keys);
    }
    // A jump up a wall: B held through the rise, a new jump each cycle (a
    // ledge caught is pulled up by the direction held).
    if (jump && f.frame % kJumpCycle < kJumpHold) keys |= KEY_B;
    if ((hereFlags & PORT_BOT_CELL_JUMP_PAD) && z < hereZ - 4) return PadKeys(f);
    // Gimmicks may stand on the cell: struck only once the player is held
    // there (a strike stops the walk).
    if ((flags & PORT_BOT_CELL_OBJECT) && gBotFrame.still >= kHeldFrames && f.frame % 12 < 2) keys |= KEY_A;
    return keys;
}

// The floor a drop or a jump the path asked for is to land on: its cell
// (1), or 0 when no such leap is under way.
int LeapTarget(Frame& f, int* nx, int* ny, int* z) {
    const PortBotGrid& g = Grid(f);
    if (!(gBotWalk.wantDrop || gBotWalk.wantJump) || gBotWalk.groundNext < 0 || gBotWalk.groundNext >= g.cols * g.rows)
        return 0;
    int flags = 0;
    *nx = gBotWalk.groundNext % g.cols, *ny = gBotWalk.groundNext / g.cols;
    return PortBot::CellFloor(g, *nx, *ny, z, &flags);
}

// A drop or a jump the path asked for, in the air: steered onto the cell it
// is to land on for a while after the take-off, a drop while the player is
// still above that floor (walked off a ledge the player falls straight
// down, past a floor that lies to one side; over a ledge a jump lands only
// on its floor part).
constexpr uint32_t kLeapFrames = 90;  // the longest fall or jump steered

bool SteerLeap(Frame& f, uint16_t* keys) {
    int nx = 0, ny = 0, z = 0;
    if (!f.field.airborne || f.frame - gBotWalk.leapFrame > kLeapFrames || !LeapTarget(f, &nx, &ny, &z) ||
        (gBotWalk.wantDrop && f.pz > z))
        return false;
    // A ledge climb holds the take-off's way and UP, which pull up once the
    // ledge is caught; B only through the rise (a press lets go of a ledge).
    if (gBotWalk.wantJump && gBotWalk.ledgeKeys) {
        *keys = gBotWalk.ledgeKeys;
        if (f.frame - gBotWalk.leapFrame < kJumpHold) *keys |= KEY_B;
        return true;
    }
    int ax, ay;
    CellAim(nx, ny, &ax, &ay);
    *keys = Toward(nx * 32 + ax - f.px, ny * 16 + ay - z - f.py, 2);
    if (gBotWalk.wantJump && f.frame % kJumpCycle < kJumpHold) *keys |= KEY_B;
    return true;
}
namespace {

// Frames held in one place while walking after which a direction is tried
// for kEscapeFrames, each time the next of the eight from the best.
constexpr int kStuckFrames = 40, kEscapeFrames = 48;
}  // namespace

uint16_t WalkTo(Frame& f, int tx, int ty, int tz) {
    if (uint16_t keys = 0; SteerLeap(f, &keys)) return keys;
    if (gBotWalk.escapeFrames > 0 || gBotFrame.still >= kStuckFrames) {
        // Held against something the cells do not show.
        if (gBotWalk.escapeFrames <= 0) {
            gBotWalk.escapeFrames = kEscapeFrames;
            gBotWalk.escapeTurn = (gBotWalk.escapeTurn + 1) % 8;
            if (Every300(f.frame) || gBotWalk.escapeTurn == 1)
                PortLog("bot: frame %u held at %d,%d on the way to %d,%d: direction %d tried", unsigned(f.frame), f.px,
                        f.py, tx, ty, gBotWalk.escapeTurn);
        }
        gBotWalk.escapeFrames--;
        int order[8];
        PortBot::DetourOrder(tx - f.px, ty - f.py, order);
        return PortBot::DetourKeys(order[gBotWalk.escapeTurn]);
    }
    const PortBotGrid& g = Grid(f);
    const int gx = tx >> 5, gy = (ty + tz) >> 4;
    int nx = -1, ny = -1, jump = 0;
    const int path = PortBot::NextCellWithin(g, f.cellX, f.cellY, gx, gy, PortBot::kSearchBudget, &nx, &ny, &jump,
                                             nullptr, f.paths);
    if (path < 0) return 0;  // still finding the way
    if (f.frame % 300 == 77) {
        int sz = 0, sf = 0, tzc = 0, tf = 0;
        const int sWalk = PortBot::CellFloor(g, f.cellX, f.cellY, &sz, &sf);
        const int tWalk = PortBot::CellFloor(g, gx, gy, &tzc, &tf);
        PortLog(
            "bot: walk from cell %d,%d (floor %d z %d) to %d,%d (floor %d z %d flags %x) path %d next %d,%d jump %d",
            f.cellX, f.cellY, sWalk, sz, gx, gy, tWalk, tzc, unsigned(tf), path, nx, ny, jump);
    }
    if (path && (nx != f.cellX || ny != f.cellY)) return StepKeys(f, nx, ny, jump);
    uint16_t keys = Toward(tx - f.px, ty - f.py, 2);
    if ((f.frame / 240) % 3 == 2 && f.frame % 60 < 3) keys |= KEY_B;
    return keys;
}

namespace {

// A diagonal step of the way held on its way (a pit's or a block's corner
// stands across the straight line between the cells' standing points): the
// walk goes through a corner cell, one of the two cells beside both, a floor
// at the player's own height with no body or climb on it, the other corner
// at the next hold, until the player leaves its cell or the way changes; at
// most kCornerFrames a hold. A diagonal step onto a rim at the player's own
// height goes through such a corner that is a whole floor from the start:
// the straight line cuts the rim's corner over the drop, and the game keeps
// a diagonal's heading a few frames after one of its keys is let go. The
// corner cell to walk to (1), else 0.
constexpr int kCornerFrames = 90;
}  // namespace

bool CornerStep(Frame& f, int nx, int ny, int jump, int* cx, int* cy) {
    const int from = f.cellY * gBotGrid.cols + f.cellX, to = ny * gBotGrid.cols + nx;
    if (jump || f.field.airborne || Abs(nx - f.cellX) != 1 || Abs(ny - f.cellY) != 1) {
        gBotWalk.cornerFrames = 0;
        return false;
    }
    if (gBotWalk.cornerRoom != f.field.room || gBotWalk.cornerFrom != from || gBotWalk.cornerTo != to) {
        gBotWalk.cornerRoom = f.field.room, gBotWalk.cornerFrom = from, gBotWalk.cornerTo = to;
        gBotWalk.cornerFrames = gBotWalk.cornerTurn = 0;
    }
    if (gBotWalk.cornerFrames <= 0) {
        int toZ = 0, toFlags = 0;
        const bool ontoRim = PortBot::CellFloor(gBotGrid, nx, ny, &toZ, &toFlags) && (toFlags & PORT_BOT_CELL_RIM) &&
                             !(toFlags & PORT_BOT_CELL_STAIRS) && Abs(toZ - f.pz) <= 4;
        if (gBotFrame.still != kHeldFrames && !ontoRim) return false;
        // Held: the corners in turn, a floor at this height only, a whole
        // floor before a rim (only part of which is floor); onto a rim, a
        // whole floor only.
        const int passes = gBotFrame.still == kHeldFrames ? 2 : 1;
        for (int pass = 0; pass < passes && gBotWalk.cornerFrames <= 0; pass++)
            for (int k = 0; k < 2 && gBotWalk.cornerFrames <= 0; k++) {
                const int turn = (gBotWalk.cornerTurn + k) & 1;
                const int x = turn ? nx : f.cellX, y = turn ? f.cellY : ny;
                int z = 0, flags = 0;
                if (!PortBot::CellFloor(gBotGrid, x, y, &z, &flags) || !gBotGrid.cells[y * gBotGrid.cols + x].walkable)
                    continue;
                constexpr int kBodyOrClimb = PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID | PORT_BOT_CELL_STAIRS |
                                             PORT_BOT_CELL_JUMP_PAD | PORT_BOT_CELL_FALLEN;
                if (Abs(z - f.pz) > 4 || (flags & kBodyOrClimb) || (pass == 0 && (flags & PORT_BOT_CELL_RIM))) continue;
                gBotWalk.cornerX = x, gBotWalk.cornerY = y;
                gBotWalk.cornerFrames = kCornerFrames;
                gBotWalk.cornerTurn = turn ^ 1;
                PortLog("bot: frame %u step from cell %d,%d to %d,%d of room %d %s: through cell %d,%d",
                        unsigned(f.frame), f.cellX, f.cellY, nx, ny, f.field.room,
                        gBotFrame.still == kHeldFrames ? "held" : "onto a rim", x, y);
            }
        if (gBotWalk.cornerFrames <= 0) return false;
    }
    gBotWalk.cornerFrames--;
    *cx = gBotWalk.cornerX, *cy = gBotWalk.cornerY;
    return true;
}
namespace {

// A body's push that carries the player into a wall each frame undoes every
// step: held on one spot of the floor's plane while pushed, it jumps out in
// full (B held through the rise, above the body) toward each of the eight
// directions in turn, kJumpCycle frames each; given up after two rounds.
constexpr int kWedgedFrames = 240, kWedgedRounds = 2;
}  // namespace

// Hung on a ledge whose pull-up a wall or a drop's edge bars, the player
// catches the ledge, climbs, falls and catches it again on one spot of the
// floor's plane while the keys toward the wall are held. Risen again twice
// after falling there (kFastFall px a frame or more: a climb on stairs moves
// at most 1.5), it lets go of the ledge: DOWN pressed every 8 frames (the
// player drops backwards, away from the wall).
constexpr int kHungRises = 2, kFastFall = 3;

void NoteHung(const Frame& f, int lastX, int lastY, int lastZ) {
    if (f.px == lastX && f.py == lastY && f.field.airborne && !f.field.menuOpen) {
        if (f.pz < lastZ && gBotLoose.hungFalling) gBotLoose.hungRises++, gBotLoose.hungFalling = 0;
        if (f.pz - lastZ >= kFastFall) gBotLoose.hungFalling = 1;
    } else {
        gBotLoose.hungRises = gBotLoose.hungFalling = gBotLoose.hung = 0;
    }
}

bool HungKeys(const Frame& f, uint16_t* keys) {
    if (gBotLoose.hungRises < kHungRises) return false;
    if (gBotLoose.hung++ == 0)
        PortLog("bot: frame %u caught again and again on a ledge at %d,%d,%d: let go", unsigned(f.frame), f.px, f.py,
                f.pz);
    *keys = gBotLoose.hung % 8 < 4 ? KEY_DOWN : 0;
    return true;
}

bool WedgedKeys(const Frame& f, uint16_t* keys) {
    const PortBotField& fl = f.field;
    const bool plane = f.px == gBotLoose.wedgeX && f.py == gBotLoose.wedgeY;
    gBotLoose.wedgeX = f.px, gBotLoose.wedgeY = f.py;
    if (!plane || fl.menuOpen || fl.messageOpen || fl.saveMenuOpen) {
        gBotLoose.wedged = gBotLoose.wedgeGivenUp = 0;
        return false;
    }
    if (gBotLoose.wedged == 0 && !fl.pushed) return false;
    if (++gBotLoose.wedged <= kWedgedFrames || gBotLoose.wedgeGivenUp) return false;
    const int t = gBotLoose.wedged - kWedgedFrames - 1;
    if (t == 0)
        PortLog(
            "bot: frame %u wedged at %d,%d,%d by a body's push for %d frames: full jumps toward the eight "
            "directions",
            unsigned(f.frame), f.px, f.py, f.pz, kWedgedFrames);
    if (t >= 8 * kWedgedRounds * int(kJumpCycle)) {
        PortLog("bot: frame %u full jumps out of %d,%d given up after %d frames", unsigned(f.frame), f.px, f.py, t);
        gBotLoose.wedgeGivenUp = 1;
        return false;
    }
    *keys = PortBot::DetourKeys(t / int(kJumpCycle) % 8);
    if (uint32_t(t) % kJumpCycle < kJumpHold) *keys |= KEY_B;
    return true;
}
}  // namespace PortBot
