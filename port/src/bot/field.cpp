// The automatic player's field rules (its battle rules are in battle.cpp):
// in the fixed halls the forward stair, things to strike or a wander; in generated
// rooms menus and messages first, then the save point, a prize card, hunting
// when it has no card to open a door, and otherwise a door sought over the
// floor's rooms. What it reads of the game comes through the PortGame
// record's queries.
#include "bot/bot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/bot.h"
#include "port/harness.h"
#include "port/port.h"

namespace {

// clang-format off
enum : uint16_t {
    KEY_A = PORT_BOT_KEY_A, KEY_B = PORT_BOT_KEY_B, KEY_SELECT = PORT_BOT_KEY_SELECT,
    KEY_RIGHT = PORT_BOT_KEY_RIGHT, KEY_LEFT = PORT_BOT_KEY_LEFT, KEY_UP = PORT_BOT_KEY_UP,
    KEY_DOWN = PORT_BOT_KEY_DOWN, KEY_R = PORT_BOT_KEY_R, KEY_L = PORT_BOT_KEY_L,
};
// clang-format on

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

using PortBot::kJumpCycle;
using PortBot::kJumpHold;

// Keys that walk out through a door, by side.
constexpr uint16_t kDoorOut[4] = {KEY_UP | KEY_RIGHT, KEY_DOWN | KEY_LEFT, KEY_DOWN | KEY_RIGHT, KEY_UP | KEY_LEFT};
constexpr int kDoorOutX[4] = {1, -1, 1, -1}, kDoorOutY[4] = {-1, 1, 1, -1};
constexpr uint16_t kWander[4] = {KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_UP};

struct Pos {  // the game's FldPos
    int32_t x, y, z, ground;
};
const Pos* AsPos(const FldPos* p) { return reinterpret_cast<const Pos*>(p); }

int Abs(int v) { return v < 0 ? -v : v; }
int TargetHash(int x, int y) { return (x * 31 + y) & 63; }
bool Every300(uint32_t frame) { return frame % 300 == 0; }

uint16_t DirectionKeys(int dx, int dy, int deadZone) {
    uint16_t k = 0;
    if (dx > deadZone)
        k |= KEY_RIGHT;
    else if (dx < -deadZone)
        k |= KEY_LEFT;
    if (dy > deadZone)
        k |= KEY_DOWN;
    else if (dy < -deadZone)
        k |= KEY_UP;
    return k;
}

// TAVRO_BOT's leading decimal number, as the switch is read: 1 when non-zero.
int ReadSwitch() {
    const char* v = getenv("TAVRO_BOT");
    return v && strtol(v, nullptr, 10) != 0 ? 1 : 0;
}

PortBotStatus StatusLine(uint32_t frame, const char* mode) {
    PortBotStatus s{0, 0, 0, 0, 0, -1, -1, 0, -1};
    if (gPortGameCalls && gPortGameCalls->botStatus) gPortGameCalls->botStatus(&s);
    PortLog("bot: frame %u mode %s cards %d floor %u room %u story %u level %u hp %d", unsigned(frame), mode, s.cards,
            s.floor, s.room, s.story, s.level, s.hp);
    return s;
}

// The player's cell; in the air the one over the floor below it.
void PlayerCell(const PortBotField& fl, int* cx, int* cy) {
    *cx = fl.x >> 13;
    *cy = (fl.y + (fl.airborne ? fl.ground : fl.z)) >> 12;
}

// The line that ends the walk: the room, how to build it again
// (TAVRO_MAPGEN), why, and where the player stands.
void StuckLine(uint32_t frame, const PortBotField& fl, const char* why) {
    int cx, cy;
    PlayerCell(fl, &cx, &cy);
    PortLog(
        "bot: frame %u stuck: floor %d world %d room %d (TAVRO_MAPGEN=%d:%d:%u), %s, the player at cell %d,%d "
        "(%d,%d,%d px); the automatic player stops",
        unsigned(frame), fl.floor, fl.world, fl.room, fl.world, fl.roomType, unsigned(fl.roomSeed), why, cx, cy,
        fl.x >> 8, fl.y >> 8, fl.z >> 8);
}

// Nothing of the road changed for kStuckStill frames in the field rooms
// (doors given up and walked back through, menus meanwhile): the walk ends,
// with one line naming where the player is. Any other mode (a battle, an
// event, a hall) counts from afresh: a long battle ends by its own rules.
// True once the walk has ended.
bool NoteStill(uint32_t frame, const char* mode, const PortBotStatus& s) {
    PortBotState& st = gPortBot;
    const uint64_t mark = uint64_t(s.floor & 0xFF) << 56 | uint64_t(s.story & 0xFFFF) << 40 |
                          uint64_t(uint32_t(s.cards) & 0xFFFF) << 24 | uint64_t(s.level & 0xFFFF) << 8 |
                          uint64_t(s.firstStoryClear & 1);
    if (mark != st.stillMark || !st.stillSince || frame < st.stillSince || strcmp(mode, "Mode_MapFld") != 0) {
        st.stillMark = mark;
        st.stillSince = frame | 1;
        return false;
    }
    if (frame - st.stillSince < PortBot::kStuckStill) return false;
    st.stuck = 1;
    PortBotField fl{};
    if (gPortGameCalls && gPortGameCalls->botField) gPortGameCalls->botField(&fl);
    char why[160];
    snprintf(why, sizeof why,
             "nothing changed for %u frames (the floor, the story, the cards held, the level), in mode %s",
             unsigned(frame - st.stillSince + 1), mode);
    StuckLine(frame, fl, why);
    return true;
}

// One frame of the field rules: the field as the game shows it, the player in
// pixels and cells, the room's cells fetched when a search first needs them.
struct Frame {
    uint32_t frame;
    PortBotField field;
    int px, py, pz;
    int cellX, cellY;
    bool gridLoaded;
};

PortBotGrid sGrid;
PortBotFloor sFloor;

const PortBotGrid& Grid(Frame& f) {
    if (!f.gridLoaded) {
        f.gridLoaded = true;
        sGrid.cols = sGrid.rows = 0;
        if (gPortGameCalls && gPortGameCalls->botGrid) gPortGameCalls->botGrid(&sGrid);
    }
    return sGrid;
}

const PortBotFloor& Floor() {
    sFloor.valid = 0;
    if (gPortGameCalls && gPortGameCalls->botFloor) gPortGameCalls->botFloor(&sFloor);
    return sFloor;
}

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
    return DirectionKeys(dx, dy, 1);
}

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

uint16_t StepKeys(Frame& f, int nx, int ny, int jump) {
    int z = 0, flags = 0;
    PortBot::CellFloor(Grid(f), nx, ny, &z, &flags);
    int hereZ = 0, hereFlags = 0;
    PortBot::CellFloor(Grid(f), f.cellX, f.cellY, &hereZ, &hereFlags);
    if (hereFlags & PORT_BOT_CELL_JUMP_PAD) jump = 0;  // a pad flies on a short press
    if (!f.field.airborne) {
        gPortBot.wantDrop = z > hereZ + kFallNoticed;
        gPortBot.wantJump = jump && z < hereZ - kFallNoticed;
        gPortBot.leapFrame = f.frame;
        gPortBot.groundNext = ny * Grid(f).cols + nx;
        gPortBot.ledgeKeys = 0;
    }
    uint16_t keys;
    if (flags & PORT_BOT_CELL_STAIRS)
        keys = DirectionKeys(nx * 32 + 16 - f.px, ny * 16 + 8 - f.pz - f.py, 2) | KEY_UP;
    else if (jump) {
        keys = DirectionKeys(nx * 32 + 16 - f.px, ny * 16 + 8 - f.pz - f.py, 2);  // into the wall
        // Higher than the jump rises: its ledge is caught in the fall.
        const int rise = f.field.highJump ? PortBot::kHighJumpRise : PortBot::kJumpRise;
        if (!f.field.airborne && hereZ - z > rise) gPortBot.ledgeKeys = uint16_t((keys & ~KEY_DOWN) | KEY_UP);
    } else {
        int ax, ay;
        CellAim(nx, ny, &ax, &ay);
        keys = DirectionKeys(nx * 32 + ax - f.px, ny * 16 + ay - (f.py + z), 2);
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
    if ((flags & PORT_BOT_CELL_OBJECT) && gPortBot.still >= kHeldFrames && f.frame % 12 < 2) keys |= KEY_A;
    return keys;
}

// The floor a drop or a jump the path asked for is to land on: its cell
// (1), or 0 when no such leap is under way.
int LeapTarget(Frame& f, int* nx, int* ny, int* z) {
    const PortBotState& st = gPortBot;
    const PortBotGrid& g = Grid(f);
    if (!(st.wantDrop || st.wantJump) || st.groundNext < 0 || st.groundNext >= g.cols * g.rows) return 0;
    int flags = 0;
    *nx = st.groundNext % g.cols, *ny = st.groundNext / g.cols;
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
    if (!f.field.airborne || f.frame - gPortBot.leapFrame > kLeapFrames || !LeapTarget(f, &nx, &ny, &z) ||
        (gPortBot.wantDrop && f.pz > z))
        return false;
    // A ledge climb holds the take-off's way and UP, which pull up once the
    // ledge is caught; B only through the rise (a press lets go of a ledge).
    if (gPortBot.wantJump && gPortBot.ledgeKeys) {
        *keys = gPortBot.ledgeKeys;
        if (f.frame - gPortBot.leapFrame < kJumpHold) *keys |= KEY_B;
        return true;
    }
    int ax, ay;
    CellAim(nx, ny, &ax, &ay);
    *keys = DirectionKeys(nx * 32 + ax - f.px, ny * 16 + ay - z - f.py, 2);
    if (gPortBot.wantJump && f.frame % kJumpCycle < kJumpHold) *keys |= KEY_B;
    return true;
}

// Frames held in one place while walking after which a direction is tried
// for kEscapeFrames, each time the next of the eight from the best.
constexpr int kStuckFrames = 40, kEscapeFrames = 48;

uint16_t WalkTo(Frame& f, int tx, int ty, int tz) {
    PortBotState& st = gPortBot;
    if (uint16_t keys = 0; SteerLeap(f, &keys)) return keys;
    if (st.escapeFrames > 0 || st.still >= kStuckFrames) {
        // Held against something the cells do not show.
        if (st.escapeFrames <= 0) {
            st.escapeFrames = kEscapeFrames;
            st.escapeTurn = (st.escapeTurn + 1) % 8;
            if (Every300(f.frame) || st.escapeTurn == 1)
                PortLog("bot: frame %u held at %d,%d on the way to %d,%d: direction %d tried", unsigned(f.frame), f.px,
                        f.py, tx, ty, st.escapeTurn);
        }
        st.escapeFrames--;
        int order[8];
        PortBot::DetourOrder(tx - f.px, ty - f.py, order);
        return PortBot::DetourKeys(order[st.escapeTurn]);
    }
    const PortBotGrid& g = Grid(f);
    const int gx = tx >> 5, gy = (ty + tz) >> 4;
    int nx = -1, ny = -1, jump = 0;
    const int path = PortBot::NextCellWithin(g, f.cellX, f.cellY, gx, gy, PortBot::kSearchBudget, &nx, &ny, &jump);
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
    uint16_t keys = DirectionKeys(tx - f.px, ty - f.py, 2);
    if ((f.frame / 240) % 3 == 2 && f.frame % 60 < 3) keys |= KEY_B;
    return keys;
}

// The save menu (a room's save point, a hall's): YES is on the left: LEFT
// pressed every 6 frames (a press while the menu slides in is lost), and
// from its 60th frame A on frames 15-16 of 30 saves; A again closes the
// summary. One log line a visit.
uint16_t SaveMenuKeys(const Frame& f) {
    PortBotState& st = gPortBot;
    if (!st.saveUsed) PortLog("bot: frame %u saving in room %d", unsigned(f.frame), f.field.room);
    st.saveUsed = 1;
    const int n = st.saveMenuFrames++;
    if (n % 6 < 2) return KEY_LEFT;
    return n >= 60 && (n % 30 == 15 || n % 30 == 16) ? KEY_A : 0;
}

// ---- Halls ----

// The hall's target at `dist` px: given up with one log line after the door
// patience without coming 4 px nearer; then the hall is wandered for as long
// before targets count again.
bool HallTargetGivenUp(const Frame& f, int dist, const char* what) {
    PortBotState& st = gPortBot;
    if (st.hallWander > 0) return true;
    if (dist < st.hallBest - 3) {
        st.hallBest = dist;
        st.hallSince = 0;
        return false;
    }
    if (++st.hallSince <= PortBot::kDoorPatience) return false;
    PortLog("bot: frame %u hall %s given up: no nearer than %d px for %d frames", unsigned(f.frame), what, st.hallBest,
            st.hallSince);
    st.hallWander = PortBot::kDoorPatience;
    st.hallBest = kFarAway;
    st.hallSince = 0;
    return true;
}

uint16_t HallKeys(Frame& f) {
    PortBotState& st = gPortBot;
    const uint32_t frame = f.frame;
    st.needCards = 0;
    st.needFrames = 0;
    if (f.field.room != st.lastRoom) {  // a new visit: its save menu is used again
        st.lastRoom = f.field.room;
        st.saveUsed = 0;
    }
    if (f.field.saveMenuOpen) return SaveMenuKeys(f);
    if (f.field.messageOpen || f.field.menuOpen) {
        const uint32_t m = frame % 40;
        if (m < 2) return KEY_A;
        if (m == 20 || m == 21) {
            if (st.menuFrames++ >= 200) return KEY_RIGHT;  // a menu the A presses do not leave
        }
        return 0;
    }
    st.menuFrames = 0;
    const PortBotRecords* rec = PortBotGetRecords();
    if (st.hallWander > 0) st.hallWander--;
    if (rec->stairForward && (AsPos(rec->stairForward)->x >> 8) > 0 &&
        !HallTargetGivenUp(
            f, Abs((AsPos(rec->stairForward)->x >> 8) - f.px) + Abs((AsPos(rec->stairForward)->y >> 8) - f.py),
            "stair")) {
        const int sx = AsPos(rec->stairForward)->x >> 8, sy = AsPos(rec->stairForward)->y >> 8;
        if (Every300(frame)) PortLog("bot: hall stair %d,%d player %d,%d", sx, sy, f.px, f.py);
        uint16_t keys = DirectionKeys(sx - f.px, sy - f.py, 1);
        if ((frame / 200) % 4 == 3 && frame % 40 < 3) keys |= KEY_B;
        return keys;
    }
    int n = 0;
    const PortBotPoint* list = PortBotStrikeList(frame, &n);
    const PortBotPoint* best = nullptr;
    int bestDist = 0;
    for (int i = 0; i < n; i++) {
        const int d = Abs(list[i].x - f.px) + Abs(list[i].y - f.py);
        if (!best || d < bestDist) best = &list[i], bestDist = d;
    }
    if (best && !HallTargetGivenUp(f, bestDist, "target")) {
        if (Every300(frame)) PortLog("bot: fixed room target %d,%d player %d,%d", best->x, best->y, f.px, f.py);
        const int dx = best->x - f.px, dy = best->y - f.py;
        uint16_t keys = DirectionKeys(dx, dy, 1);
        if (Abs(dx) <= 19 && Abs(dy) <= 13 && (frame & 14) == 0) keys |= KEY_A;
        return keys;
    }
    uint16_t keys = (frame / 120) % 2 ? KEY_UP : KEY_RIGHT;
    if (frame % 30 < 2) keys |= KEY_A;
    return keys;
}

// ---- Generated rooms ----

// The distance to the nearest field enemy (far away with none).
int NearestEnemy(const Frame& f) {
    const PortBotField& fl = f.field;
    const int enemies = fl.enemyCount < 0 ? 0 : fl.enemyCount > PORT_BOT_ENEMIES ? PORT_BOT_ENEMIES : fl.enemyCount;
    int best = kFarAway;
    for (int i = 0; i < enemies; i++) {
        const int d = Abs(fl.enemies[i].x - f.px) + Abs(fl.enemies[i].y - f.py);
        if (d < best) best = d;
    }
    return best;
}

// A point of the strike list that is one of the room's doors.
bool IsDoorPoint(const PortBotRecords* rec, const PortBotPoint& p) {
    for (int s = 0; s < 4; s++)
        if (rec->doorPos[s] && (AsPos(rec->doorPos[s])->x >> 8) == p.x && (AsPos(rec->doorPos[s])->y >> 8) == p.y)
            return true;
    return false;
}

uint16_t Hunt(Frame& f) {
    PortBotState& st = gPortBot;
    const uint32_t frame = f.frame;
    const PortBotField& fl = f.field;
    int best = -1, bestDist = 0;
    const int enemies = fl.enemyCount < 0 ? 0 : fl.enemyCount > PORT_BOT_ENEMIES ? PORT_BOT_ENEMIES : fl.enemyCount;
    for (int i = 0; i < enemies; i++) {
        const int d = Abs(fl.enemies[i].x - f.px) + Abs(fl.enemies[i].y - f.py);
        if (best < 0 || d < bestDist) best = i, bestDist = d;
    }
    if (Every300(frame)) {
        PortLog("bot: hunt room enemiesLeft %d przLeft %d flags %x", fl.roomEnemiesLeft, fl.roomPrizesLeft,
                unsigned(fl.roomFlags));
        PortLog("bot: hunt tasks4 %d best %d,%d z %d player %d,%d z %d", fl.enemyTasks,
                best < 0 ? -1 : fl.enemies[best].x, best < 0 ? -1 : fl.enemies[best].y,
                best < 0 ? -1 : fl.enemies[best].z, f.px, f.py, f.pz);
    }
    if (best >= 0) {
        const int dx = fl.enemies[best].x - f.px, dy = fl.enemies[best].y - f.py;
        if (Abs(dx) <= 19 && Abs(dy) <= 13) return frame % 10 < 2 ? uint16_t(KEY_A) : DirectionKeys(dx, dy, 2);
        return WalkTo(f, fl.enemies[best].x, fl.enemies[best].y, fl.enemies[best].z);
    }
    // No enemy: strike what the room offers (not the doors), each thing a few times.
    const PortBotRecords* rec = PortBotGetRecords();
    int n = 0;
    const PortBotPoint* list = PortBotStrikeList(frame, &n);
    const PortBotPoint* target = nullptr;
    int targetDist = 0;
    for (int i = 0; i < n; i++) {
        const PortBotPoint& p = list[i];
        const bool door = IsDoorPoint(rec, p);
        if (door || st.struck[TargetHash(p.x, p.y)] > 5) continue;
        const int d = Abs(p.x - f.px) + Abs(p.y - f.py);
        if (!target || d < targetDist) target = &p, targetDist = d;
    }
    if (!target) {
        if (frame % 3000 == 0) memset(st.struck, 0, sizeof st.struck);
        return kWander[(frame / 90) % 4];
    }
    const int h = TargetHash(target->x, target->y);
    if (Every300(frame))
        PortLog("bot: strike target %d,%d (%d objects) player %d,%d", target->x, target->y, n, f.px, f.py);
    const int dx = target->x - f.px, dy = target->y - f.py;
    if (Abs(dx) <= 15 && Abs(dy) <= 11) {
        const uint32_t r = frame % 10;
        if (r == 0) {
            if (st.struck[h] < 255) st.struck[h]++;
            return DirectionKeys(dx, dy, 0);
        }
        if (r == 1 && fl.attackActive)
            PortLog("bot: swing px %d py %d angle %x at %d,%d z %d target %d,%d z %d player z %d", f.px, f.py,
                    unsigned(fl.angle), fl.attackX, fl.attackY, fl.attackZ, target->x, target->y, target->z, f.pz);
        if (r <= 5) return DirectionKeys(dx, dy, 0);
        return r <= 8 ? KEY_A : 0;
    }
    if (++st.reach[h] >= 601) {  // too long on the way: give the target up
        st.reach[h] = 0;
        st.struck[h] = 6;
    }
    return WalkTo(f, target->x, target->y, target->z);
}

// A field enemy near on the way, on the player's own level, is fought: walked
// at and struck. One that the player comes no nearer to for a while is left,
// with the others, for the rest of the visit.
constexpr int kFightRange = 96, kFightPatience = 600;

bool FightNear(Frame& f, uint16_t* keys) {
    PortBotState& st = gPortBot;
    const PortBotField& fl = f.field;
    if (st.fightSkip) return false;
    const int enemies = fl.enemyCount < 0 ? 0 : fl.enemyCount > PORT_BOT_ENEMIES ? PORT_BOT_ENEMIES : fl.enemyCount;
    int best = -1, bestDist = 0;
    for (int i = 0; i < enemies; i++) {
        if (Abs(fl.enemies[i].z - f.pz) > 16) continue;
        const int d = Abs(fl.enemies[i].x - f.px) + Abs(fl.enemies[i].y - f.py);
        if (d <= kFightRange && (best < 0 || d < bestDist)) best = i, bestDist = d;
    }
    if (best < 0) return false;
    if (bestDist < st.fightBest - 3) {
        st.fightBest = bestDist;
        st.fightSince = 0;
    } else if (++st.fightSince > kFightPatience) {
        PortLog("bot: frame %u enemies of room %d left: no nearer than %d px for %d frames", unsigned(f.frame), fl.room,
                st.fightBest, st.fightSince);
        st.fightSkip = 1;
        return false;
    }
    const int dx = fl.enemies[best].x - f.px, dy = fl.enemies[best].y - f.py;
    if (Abs(dx) <= 19 && Abs(dy) <= 13)
        *keys = f.frame % 10 < 2 ? uint16_t(KEY_A) : DirectionKeys(dx, dy, 2);
    else
        *keys = WalkTo(f, fl.enemies[best].x, fl.enemies[best].y, fl.enemies[best].z);
    return true;
}

// Every door the room holds (not sealed) tried afresh and given up twice
// again with nothing changed (the story, the floor, the cards, the level, a
// battle), or, with none freed, the doors given up five times a door on the
// whole (those left out after three tries no more chosen): from then on
// kStuckWait frames more of that end the walk, with one line that names the
// room, how to build it again (TAVRO_MAPGEN) and the player's cell. True
// once the walk has ended.
bool NoteStuckRoom(const Frame& f, int story, int held) {
    PortBotState& st = gPortBot;
    const PortBotField& fl = f.field;
    if (story != st.progressStory || held != st.progressHeld) {
        st.progressStory = story, st.progressHeld = held;
        memset(st.giveUps, 0, sizeof st.giveUps);
        memset(st.afresh, 0, sizeof st.afresh);
        st.stuckSince = 0;
        return false;
    }
    if (fl.room < 0 || fl.room >= PORT_BOT_ROOMS) return false;
    const bool afresh = st.afresh[fl.room];
    const int needed = afresh ? PortBot::kStuckGiveUps : PortBot::kStuckGiveUpsUnfreed;
    int doors = 0, least = 255, all = 0;
    for (int s = 0; s < 4; s++) {
        if ((fl.doors[s].flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED)) != PORT_BOT_DOOR_PRESENT) continue;
        const int n = st.giveUps[fl.room][s];
        least = n < least ? n : least;
        all += n;
        doors++;
    }
    if (!doors || (afresh ? least < needed : all < needed * doors)) {
        st.stuckSince = 0;
        return false;
    }
    if (!st.stuckSince) st.stuckSince = f.frame | 1;
    if (f.frame - st.stuckSince < PortBot::kStuckWait) return false;
    st.stuck = 1;
    char why[128];
    snprintf(why, sizeof why,
             afresh ? "each of its %d doors given up %d times more after they were tried afresh, nothing changed"
                    : "each of its %d doors given up %d times a door, none freed, nothing changed",
             doors, needed);
    StuckLine(f.frame, fl, why);
    return true;
}

// A door given up: one log line, its side left for the rest of the visit
// and counted a failure, and after three the story doors behind it too.
void GiveUpDoor(const Frame& f, int side) {
    PortBotState& st = gPortBot;
    const int room = f.field.room;
    const uint32_t frame = f.frame;
    PortLog("bot: frame %u room %d door side %d given up: no nearer than %d px for %d frames, %d on it",
            unsigned(frame), room, side, st.doorBest, st.doorSince, st.doorFrames);
    st.noProgress = st.detour = 0;
    st.targetSide = -1;
    st.skipSides |= uint8_t(1u << side);
    if (room >= 0 && room < PORT_BOT_ROOMS && st.giveUps[room][side] < 255) st.giveUps[room][side]++;
    if (side == st.remakeSide) {
        st.remakeMisses++;
        PortBot::LeaveRemakeSide(room, side, frame);
        PortBot::NoteRemakeGivenUp(room, side, frame);
    }
    if (room < 0 || room >= PORT_BOT_ROOMS) return;
    if (st.triedSide[room][side] < 255) st.triedSide[room][side]++;
    if (st.triedSide[room][side] < 3) return;
    const PortBotFloor& floor = Floor();
    if (!floor.valid) return;
    const int count = floor.eventDoorCount > PORT_BOT_EVENT_DOORS ? PORT_BOT_EVENT_DOORS : floor.eventDoorCount;
    for (int i = 0; i < count; i++)
        if (floor.eventDoors[i].side == side && floor.links[room][side] == floor.eventDoors[i].room &&
            st.eventTried[i] < 255)
            st.eventTried[i]++;
}

// Turns through the eight directions while the player gets no nearer.
uint16_t Detour(Frame& f, int dx, int dy, int dist) {
    PortBotState& st = gPortBot;
    int order[8];
    PortBot::DetourOrder(dx, dy, order);
    if (dist < st.bestDist - 2) {
        st.bestDist = dist;
        st.noProgress = 0;
        if (st.detour > 0) st.detour--;
        return PortBot::DetourKeys(order[st.detour]);
    }
    const int before = st.noProgress++;
    if (st.noProgress % 24 == 0) {
        st.detour = (st.detour + 1) % 8;
        st.bestDist = dist;
    }
    uint16_t keys = PortBot::DetourKeys(order[st.detour]);
    if (before > 99 && f.frame % 60 < 3) keys |= KEY_B;
    return keys;
}

void LeaveOutNoWaySides(const PortBotField& fl, PortBotFloor* f);

// The door to walk to from here (-1 none): how near it came and how the
// walk was held counted from now.
void WalkToDoorAfresh(int side, int pz) {
    PortBotState& st = gPortBot;
    st.targetSide = side;
    st.bestDist = st.doorBest = kFarAway;
    st.noProgress = st.doorSince = st.doorFrames = 0;
    st.highest = pz;
    st.detour = 0;
}

// The door to walk to with the sides in `skip` left out (a door the room
// does not hold, or a sealed one, is always left out).
int ChooseDoorWithout(const PortBotField& fl, uint8_t skip) {
    for (int s = 0; s < 4; s++)
        if ((fl.doors[s].flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED)) != PORT_BOT_DOOR_PRESENT)
            skip |= uint8_t(1u << s);
    PortBotField open = fl;
    PortBotFloor f = Floor();
    LeaveOutNoWaySides(fl, &f);
    if (fl.room >= 0 && fl.room < PORT_BOT_ROOMS) skip |= gPortBot.noWaySides[fl.room];
    for (int s = 0; s < 4; s++) {
        if (!(skip & (1u << s))) continue;
        open.doors[s].flags = 0;
        // Unlinked, the side is no way on and its story door no goal.
        if (f.valid && fl.room >= 0 && fl.room < PORT_BOT_ROOMS) f.links[fl.room][s] = 255;
    }
    return PortBot::ChooseDoor(f, open, fl.room);
}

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

// A door to walk to in this visit, a door given up before freed again
// when every door of the room has been (and the sides given up for the
// floor once none is left); none while the records are stale.
int ChooseVisitDoor(const PortBotField& fl, uint32_t frame) {
    PortBotState& st = gPortBot;
    if (!DoorsAreTheRooms(fl)) return -1;
    int side = ChooseDoorWithout(fl, st.skipSides);
    if (side < 0 && st.skipSides) {
        st.skipSides = 0;
        side = ChooseDoorWithout(fl, 0);
    }
    if (side < 0 && PortBot::TryGivenUpSidesAfresh(Floor(), fl.room, frame)) side = ChooseDoorWithout(fl, 0);
    if (side >= 0 && st.goalKind != 0) return side;
    // No goal but a wander left: the doors waiting for cards are tried again.
    bool waits = false;
    for (const auto& room : st.cardWait)
        for (uint8_t w : room) waits = waits || w;
    if (!waits) return side;
    PortLog("bot: doors waiting for cards tried again");
    memset(st.cardWait, 0, sizeof st.cardWait);
    return ChooseDoorWithout(fl, st.skipSides);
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

// The move fallen off, kept (the oldest dropped when full).
void NoteFallenMove(int room, int from, int to) {
    PortBotState& st = gPortBot;
    if (to < 0 || to == from) return;
    uint8_t& n = st.fellMoveCount[room];
    if (n == PORT_BOT_FELL_MOVES) {
        memmove(st.fellMoves[room][0], st.fellMoves[room][1], sizeof st.fellMoves[room][0] * (PORT_BOT_FELL_MOVES - 1));
        n--;
    }
    st.fellMoves[room][n][0] = uint16_t(from);
    st.fellMoves[room][n][1] = uint16_t(to);
    n++;
}

// A fall the path did not ask for (landed lower than the floor walked on,
// with no drop wanted, or lower than the floor a drop was to land on): the
// cell walked off is left out of the room's paths for the rest of the
// floor, with one log line.
void NoteFall(Frame& f) {
    PortBotState& st = gPortBot;
    const PortBotGrid& g = Grid(f);
    if (f.field.airborne || g.cols <= 0 || f.field.room < 0 || f.field.room >= PORT_BOT_ROOMS) return;
    int dropX = 0, dropY = 0, dropZ = 0;
    const bool missed = !st.wantDrop || (LeapTarget(f, &dropX, &dropY, &dropZ) && f.pz > dropZ + kFallNoticed);
    if (st.fallRoom == f.field.room && st.groundCell >= 0 && f.pz > st.groundZ + kFallNoticed && missed &&
        !(st.fellFrom[f.field.room][st.groundCell >> 3] & (1 << (st.groundCell & 7)))) {
        st.fellFrom[f.field.room][st.groundCell >> 3] |= uint8_t(1 << (st.groundCell & 7));
        st.fellCount[f.field.room]++;
        NoteFallenMove(f.field.room, st.groundCell, st.groundNext);
        PortLog("bot: frame %u fell off cell %d,%d of room %d: left out of its paths", unsigned(f.frame),
                st.groundCell % g.cols, st.groundCell / g.cols, f.field.room);
    }
    st.fallRoom = f.field.room;
    st.groundCell = f.cellX >= 0 && f.cellY >= 0 && f.cellX < g.cols && f.cellY < g.rows ? f.cellY * g.cols + f.cellX
                                                                                         : -1;
    st.groundZ = f.pz;
}

// A next cell at the floor's own height, with no body on it, where the
// game's probes find no point to stand (a sliver of a rim): once the walk
// onto it is held, it is left out of the room's paths as a cell fallen off
// is, with one log line.
void NoteNoFloorToStand(Frame& f, int nx, int ny, int jump) {
    PortBotState& st = gPortBot;
    const PortBotGrid& g = Grid(f);
    const int room = f.field.room;
    if (jump || f.field.airborne || st.still < kHeldFrames || room < 0 || room >= PORT_BOT_ROOMS) return;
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
    if (st.fellFrom[room][cell >> 3] & (1 << (cell & 7))) return;
    st.fellFrom[room][cell >> 3] |= uint8_t(1 << (cell & 7));
    st.fellCount[room]++;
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
    PortBotState& st = gPortBot;
    const int room = f.field.room;
    if (jump || f.field.airborne || st.still < kHeldFrames || st.still % kHeldFrames || room < 0 ||
        room >= PORT_BOT_ROOMS)
        return;
    if (Abs(nx - f.cellX) > 1 || Abs(ny - f.cellY) > 1 || (nx == f.cellX && ny == f.cellY)) return;
    int z = 0, flags = 0;
    if (!PortBot::CellFloor(Grid(f), nx, ny, &z, &flags)) return;
    constexpr int kBodyOrClimb = PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID | PORT_BOT_CELL_STAIRS |
                                 PORT_BOT_CELL_JUMP_PAD;
    if (z != f.pz || !(flags & PORT_BOT_CELL_RIM) || (flags & kBodyOrClimb)) return;
    if (st.noWalkFloor != st.fallFloor) st.noWalkFloor = st.fallFloor, st.noWalkCount = 0;
    const int cell = ny * sGrid.cols + nx;
    for (int i = 0; i < st.noWalkCount; i++)
        if (st.noWalkRims[i][0] == room && st.noWalkRims[i][1] == cell) return;
    if (st.noWalkCount == PORT_BOT_NO_WALK_RIMS || !gPortGameCalls || !gPortGameCalls->botCellReached ||
        gPortGameCalls->botCellReached(f.px, f.py + f.pz, z, nx, ny))
        return;
    PortBotCell& c = sGrid.cells[cell];
    const uint16_t was = c.flags;
    c.flags |= PORT_BOT_CELL_FALLEN;
    int wx = 0, wy = 0, wjump = 0;
    const bool otherWay = PortBot::NextCell(sGrid, f.cellX, f.cellY, gx, gy, &wx, &wy, &wjump);
    c.flags = was;
    if (!otherWay) return;
    st.noWalkRims[st.noWalkCount][0] = uint16_t(room), st.noWalkRims[st.noWalkCount][1] = uint16_t(cell);
    st.noWalkCount++;
    st.fellFrom[room][cell >> 3] |= uint8_t(1 << (cell & 7));
    st.fellCount[room]++;
    PortLog("bot: frame %u no walk from cell %d,%d onto the rim in cell %d,%d of room %d: left out of its paths",
            unsigned(f.frame), f.cellX, f.cellY, nx, ny, room);
}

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

bool CornerStep(Frame& f, int nx, int ny, int jump, int* cx, int* cy) {
    PortBotState& st = gPortBot;
    const int from = f.cellY * sGrid.cols + f.cellX, to = ny * sGrid.cols + nx;
    if (jump || f.field.airborne || Abs(nx - f.cellX) != 1 || Abs(ny - f.cellY) != 1) {
        st.cornerFrames = 0;
        return false;
    }
    if (st.cornerRoom != f.field.room || st.cornerFrom != from || st.cornerTo != to) {
        st.cornerRoom = f.field.room, st.cornerFrom = from, st.cornerTo = to;
        st.cornerFrames = st.cornerTurn = 0;
    }
    if (st.cornerFrames <= 0) {
        int toZ = 0, toFlags = 0;
        const bool ontoRim = PortBot::CellFloor(sGrid, nx, ny, &toZ, &toFlags) && (toFlags & PORT_BOT_CELL_RIM) &&
                             !(toFlags & PORT_BOT_CELL_STAIRS) && Abs(toZ - f.pz) <= 4;
        if (st.still != kHeldFrames && !ontoRim) return false;
        // Held: the corners in turn, a floor at this height only, a whole
        // floor before a rim (only part of which is floor); onto a rim, a
        // whole floor only.
        const int passes = st.still == kHeldFrames ? 2 : 1;
        for (int pass = 0; pass < passes && st.cornerFrames <= 0; pass++)
            for (int k = 0; k < 2 && st.cornerFrames <= 0; k++) {
                const int turn = (st.cornerTurn + k) & 1;
                const int x = turn ? nx : f.cellX, y = turn ? f.cellY : ny;
                int z = 0, flags = 0;
                if (!PortBot::CellFloor(sGrid, x, y, &z, &flags) || !sGrid.cells[y * sGrid.cols + x].walkable) continue;
                constexpr int kBodyOrClimb = PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID | PORT_BOT_CELL_STAIRS |
                                             PORT_BOT_CELL_JUMP_PAD | PORT_BOT_CELL_FALLEN;
                if (Abs(z - f.pz) > 4 || (flags & kBodyOrClimb) || (pass == 0 && (flags & PORT_BOT_CELL_RIM))) continue;
                st.cornerX = x, st.cornerY = y;
                st.cornerFrames = kCornerFrames;
                st.cornerTurn = turn ^ 1;
                PortLog("bot: frame %u step from cell %d,%d to %d,%d of room %d %s: through cell %d,%d",
                        unsigned(f.frame), f.cellX, f.cellY, nx, ny, f.field.room,
                        st.still == kHeldFrames ? "held" : "onto a rim", x, y);
            }
        if (st.cornerFrames <= 0) return false;
    }
    st.cornerFrames--;
    *cx = st.cornerX, *cy = st.cornerY;
    return true;
}

// A jump up a wall the path asked for that comes down lower than its
// landing cell (back on the floor it left) misses that cell; after this
// many misses of one cell in a row the cell is left out of the room's paths
// for the rest of the floor, as one fallen off, with one log line (walked
// again when it is the only way on).
constexpr int kJumpMisses = 3;

void NoteMissedJump(Frame& f) {
    PortBotState& st = gPortBot;
    const PortBotGrid& g = Grid(f);
    const bool landed = st.wasAirborne && !f.field.airborne;
    st.wasAirborne = f.field.airborne;
    const int room = f.field.room;
    if (!landed || !st.wantJump || g.cols <= 0 || room < 0 || room >= PORT_BOT_ROOMS) return;
    int nx = 0, ny = 0, z = 0;
    if (!LeapTarget(f, &nx, &ny, &z) || f.pz <= z + kFallNoticed) {
        st.missCount = 0;  // up there
        return;
    }
    const int cell = ny * g.cols + nx;
    st.missCount = st.missRoom == room && st.missCell == cell ? st.missCount + 1 : 1;
    st.missRoom = room, st.missCell = cell;
    if (st.missCount < kJumpMisses || (st.fellFrom[room][cell >> 3] & (1 << (cell & 7)))) return;
    st.fellFrom[room][cell >> 3] |= uint8_t(1 << (cell & 7));
    st.fellCount[room]++;
    st.missCount = 0;
    PortLog("bot: frame %u jumps onto cell %d,%d of room %d missed %d times: left out of its paths", unsigned(f.frame),
            nx, ny, room, kJumpMisses);
}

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
        if (gPortBot.triedSide[room][s]) return true;
    return false;
}

void NotePadFlight(Frame& f) {
    PortBotState& st = gPortBot;
    const PortBotGrid& g = Grid(f);
    const int room = f.field.room;
    if (f.field.airborne || room < 0 || room >= PORT_BOT_ROOMS) return;
    int z = 0, flags = 0;
    const bool floor = PortBot::CellFloor(g, f.cellX, f.cellY, &z, &flags);
    const int here = f.cellY * g.cols + f.cellX;
    if (floor && (flags & PORT_BOT_CELL_JUMP_PAD)) {
        st.padFrom = here, st.padZ = f.pz;
        return;
    }
    if (!floor) return;  // a cell the grid gives no floor: the landing is the first floor cell walked onto
    const int from = st.padFrom;
    st.padFrom = -1;
    if (from < 0 || f.pz >= st.padZ - kFallNoticed) return;  // walked off, or no flight up
    const int last = st.padLastFrom;
    const bool again = last >= 0 && f.frame - st.padLastFrame <= kPadLoopFrames &&
                       Abs(last % g.cols - from % g.cols) <= 1 && Abs(last / g.cols - from / g.cols) <= 1 &&
                       Abs(st.padLastZ - f.pz) <= 4;
    st.padLastFrom = from, st.padLastZ = f.pz, st.padLastFrame = f.frame;
    if (!again || !DoorGivenUpIn(room)) return;
    uint8_t& n = st.padFlightCount[room];
    for (int i = 0; i < n; i++)
        if (st.padFlights[room][i][0] == from && st.padFlights[room][i][1] == here) return;
    if (n == PORT_BOT_PAD_FLIGHTS) {
        memmove(st.padFlights[room][0], st.padFlights[room][1],
                sizeof st.padFlights[room][0] * (PORT_BOT_PAD_FLIGHTS - 1));
        n--;
    }
    st.padFlights[room][n][0] = uint16_t(from);
    st.padFlights[room][n][1] = uint16_t(here);
    n++;
    PortBot::SetPadFlights(st.padFlights[room], n);
    PortLog("bot: frame %u pad flight from cell %d,%d of room %d landed on cell %d,%d", unsigned(f.frame),
            from % g.cols, from / g.cols, room, f.cellX, f.cellY);
}

// The cells fallen off in this room, marked for the path search.
void BlockCells(int room) {
    if (room < 0 || room >= PORT_BOT_ROOMS || !gPortBot.fellCount[room]) return;
    const uint8_t* bits = gPortBot.fellFrom[room];
    for (int i = 0; i < sGrid.cols * sGrid.rows && i < PORT_BOT_GRID_CELLS; i++)
        if (bits[i >> 3] & (1 << (i & 7))) sGrid.cells[i].flags |= PORT_BOT_CELL_FALLEN;
}

// No way on but over cells fallen off: they are walked again (more
// carefully, a person would say), with one log line. The search is made
// again without them; when that finds no way either, they stay (-1 while
// it runs).
int SearchPastFalls(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps) {
    if (room < 0 || room >= PORT_BOT_ROOMS || !gPortBot.fellCount[room] || gPortBot.fallsWalkedAgain) return 0;
    for (int i = 0; i < sGrid.cols * sGrid.rows && i < PORT_BOT_GRID_CELLS; i++)
        sGrid.cells[i].flags &= uint16_t(~PORT_BOT_CELL_FALLEN);
    const int path = PortBot::NextCellWithin(sGrid, f.cellX, f.cellY, gx, gy, PortBot::kSearchBudget, nx, ny, jump,
                                             steps);
    if (path <= 0) {
        BlockCells(room);
        return path;  // -1 while that search runs
    }
    PortLog("bot: frame %u no way to %d,%d in room %d but over %d cells fallen off: they are walked again",
            unsigned(f.frame), gx, gy, room, gPortBot.fellCount[room]);
    memset(gPortBot.fellFrom[room], 0, sizeof gPortBot.fellFrom[room]);
    gPortBot.fellCount[room] = 0;
    gPortBot.fallsWalkedAgain = true;
    return path;
}

// The room as it was made: a door with no way to it is known for that room.
uint32_t RoomMake(const PortBotField& fl) { return fl.roomSeed * 31u + uint32_t(fl.roomType) + 1u; }

// No way to the door from where the player stands on the ground once the
// cells left out were walked again in this visit and left out again (the
// only way ran over a cell no one stands on or that was fallen off), for
// kNoWayFrames in a row: the door is left out of the floor's ways from this
// room while the room stays as made, with one log line. True when it was.
constexpr int kNoWayFrames = 120;

bool NoteNoWay(const Frame& f, int side, bool way) {
    PortBotState& st = gPortBot;
    const int room = f.field.room;
    if (way || f.field.airborne || room < 0 || room >= PORT_BOT_ROOMS || !st.fallsWalkedAgain || !st.fellCount[room]) {
        st.noWayFrames = 0;
        return false;
    }
    if (++st.noWayFrames < kNoWayFrames) return false;
    st.noWayFrames = 0;
    if (st.noWayRoom[room] != RoomMake(f.field)) st.noWaySides[room] = 0, st.noWayRoom[room] = RoomMake(f.field);
    st.noWaySides[room] |= uint8_t(1u << side);
    st.skipSides |= uint8_t(1u << side);
    st.targetSide = -1;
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
    PortBotState& st = gPortBot;
    if (fl.room >= 0 && fl.room < PORT_BOT_ROOMS && st.noWayRoom[fl.room] != RoomMake(fl)) st.noWaySides[fl.room] = 0;
    if (!f->valid) return;
    for (int r = 0; r < PORT_BOT_ROOMS; r++)
        for (int s = 0; s < 4; s++) {
            if (!(st.noWaySides[r] & (1u << s))) continue;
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
    PortBotCell& c = sGrid.cells[f.cellY * sGrid.cols + f.cellX];
    c.walkable = floor;
    const int path = PortBot::NextCellWithin(sGrid, f.cellX, f.cellY, gx, gy, PortBot::kSearchBudget, nx, ny, jump,
                                             steps);
    if (path <= 0) c.walkable = 0;
    return path;
}

// No way on for a player whose jump rises higher than the first
// character's: the search is made again with walls up to his jump's height
// climbed (a whole search: it would take the budgeted one's place), with one
// log line as another room needs it.
int SearchByHighJump(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps) {
    if (!f.field.highJump) return 0;
    PortBot::SetJumpRise(PortBot::kHighJumpRise);
    const int path = PortBot::NextCellKept(sGrid, f.cellX, f.cellY, gx, gy, nx, ny, jump, steps);
    PortBot::SetJumpRise(0);
    if (path > 0 && gPortBot.highJumpRoom != room) {
        gPortBot.highJumpRoom = room;
        PortLog("bot: frame %u no way to %d,%d in room %d but up a wall only the high jump clears", unsigned(f.frame),
                gx, gy, room);
    }
    return path;
}

// No way on by any jump that clears a wall: the search is made again with
// walls climbed by a jump whose fall catches their ledge (up to
// kLedgeRise), with one log line as another room needs it.
int SearchByLedge(Frame& f, int room, int gx, int gy, int* nx, int* ny, int* jump, int* steps) {
    PortBot::SetJumpRise(PortBot::kLedgeRise);
    const int path = PortBot::NextCellKept(sGrid, f.cellX, f.cellY, gx, gy, nx, ny, jump, steps);
    PortBot::SetJumpRise(0);
    if (path > 0 && gPortBot.ledgeRoom != room) {
        gPortBot.ledgeRoom = room;
        PortLog("bot: frame %u no way to %d,%d in room %d but up a wall climbed by its ledge", unsigned(f.frame), gx,
                gy, room);
    }
    return path;
}

// Before a boss's door, the levelling rule may send the player hunting, or
// on toward a room not yet seen, else out by another open door.
bool LevelHuntStarts(const Frame& f) {
    PortBotState& st = gPortBot;
    PortBotStatus s{0, 0, 0, 0, 0, -1, -1, 0, -1};
    if (gPortGameCalls && gPortGameCalls->botStatus) gPortGameCalls->botStatus(&s);
    // The floor's count of the room's enemies holds those not yet come out.
    const int enemies = st.levelSkip ? 0 : f.field.enemyCount > 0 ? f.field.enemyCount : f.field.roomEnemiesLeft;
    const PortBot::LevelChoice choice = PortBot::HuntBeforeBoss(Floor(), int(s.floor), int(s.level), enemies,
                                                                f.field.room, f.frame);
    if (choice == PortBot::LEVEL_HUNT) {
        st.levelHunt = 1;
        st.levelFrames = 1;  // this frame's
        st.levelBest = kFarAway;
        st.levelSince = 0;
        return true;
    }
    if (choice != PortBot::LEVEL_LEAVE) return false;
    // Rooms not yet seen hold enemies not yet fought.
    // (The way there may be the boss door's own way on; never its door.)
    const int unseen = PortBot::LevelLeaveSide(Floor(), f.field.room);
    if (unseen >= 0 && !(st.skipSides & (1u << unseen)) &&
        (f.field.doors[unseen].flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED)) == PORT_BOT_DOOR_PRESENT) {
        st.targetSide = unseen;
        st.goalKind = PortBot::GOAL_UNEXPLORED + 1;
        return false;
    }
    for (int i = 0; i < 4; i++) {
        const int side = (st.levelHunts + i) % 4;
        const PortBotDoorInfo& d = f.field.doors[side];
        if (side != st.targetSide && d.room < PORT_BOT_ROOMS &&
            (d.flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN | PORT_BOT_DOOR_SEALED)) ==
                (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN)) {
            st.targetSide = side;
            st.goalKind = 2;
            return false;
        }
    }
    return false;
}

// The game strikes every door within 20 px of the attack's point, the first
// door in its list winning. With another door that near the target, the
// strike is made facing away from it (straight up or down, left or right)
// from a stand before the target, so that the point misses the other door;
// the keys walk to that stand first. False when no other door is that near.
constexpr int kStrikeBox = 20;

bool LoneStrikeKeys(const Frame& f, int side, int dx, int dy, uint16_t* keys) {
    const PortBotRecords* rec = PortBotGetRecords();
    const FldPos* target = rec->doorPos[side];
    if (!target) return false;
    int ox = 0, oy = 0;
    bool near = false;
    for (int s = 0; s < 4; s++) {
        const FldPos* other = rec->doorPos[s];
        if (s == side || !other || !(f.field.doors[s].flags & PORT_BOT_DOOR_PRESENT)) continue;
        const int x = (AsPos(other)->x - AsPos(target)->x) >> 8, y = (AsPos(other)->y - AsPos(target)->y) >> 8;
        if (Abs(x) < 2 * kStrikeBox && Abs(y) < 2 * kStrikeBox && (!near || Abs(x) + Abs(y) < Abs(ox) + Abs(oy)))
            ox = x, oy = y, near = true;
    }
    if (!near) return false;
    // Facing up or down the point lies 20 px ahead, left or right 27: the
    // stand puts it 12 px past the target, away from the other door.
    uint16_t face;
    int sx, sy;  // the stand from the target
    if (Abs(oy) >= Abs(ox)) {
        face = oy > 0 ? KEY_UP : KEY_DOWN;
        sx = -8 * kDoorOutX[side];
        sy = oy > 0 ? 8 : -8;
    } else {
        face = ox > 0 ? KEY_LEFT : KEY_RIGHT;
        sx = ox > 0 ? 15 : -15;
        sy = -6 * kDoorOutY[side];
    }
    const int wx = dx + sx, wy = dy + sy;  // from the player to the stand
    const uint32_t m = f.frame % 12;
    if (Abs(wx) > 3 || Abs(wy) > 3)
        *keys = DirectionKeys(wx, wy, 1);
    else
        *keys = m < 2 ? uint16_t(KEY_A | face) : m == 11 ? face : uint16_t(0);
    return true;
}

// When the usual strikes at a closed door have not landed in all the frames
// spent within reach of it (a gimmick on the stand they seek, a swing whose
// lunge carries its point past the door), the door is struck from a stand of
// its own: one from which one of the eight swings lands on the door alone.
// The game takes the swing's point after the lunge has moved the player, all
// of it or less when something stops it, and strikes what lies within 20 px
// of that point on both axes; a stand counts when the point lands on the
// door and misses every other door with the lunge taken in full or not at all.
// The player's own spot is tried first, then the nearest stand on the door's
// floor, each stand held on the way left for the next; bounded by swings.
constexpr int kOwnStandAfter = 240;     // frames within reach before it takes over
constexpr int kOwnStandSwingsEach = 4;  // swings from one stand before the next
constexpr int kOwnStandNear = 3;        // px from the stand counted as on it
constexpr int kOwnStandFar = 64;        // px from the door it walks, at most
constexpr int kSwingBox = 20;           // the game's half-width of what a swing strikes
constexpr int kSwingMargin = 4;         // px kept inside the door's box and outside others'

struct Swing {
    uint16_t keys;
    int x0, y0, x1, y1;  // the point from the player without and with the full lunge
    const char* name;
};
constexpr Swing kSwings[8] = {
    {KEY_UP, 0, -20, -1, -27, "up"},    {KEY_UP | KEY_RIGHT, 11, -5, 23, -7, "up-right"},
    {KEY_RIGHT, 27, 0, 39, 1, "right"}, {KEY_DOWN | KEY_RIGHT, 18, 9, 28, 13, "down-right"},
    {KEY_DOWN, 0, 20, -2, 27, "down"},  {KEY_DOWN | KEY_LEFT, -18, 9, -28, 13, "down-left"},
    {KEY_LEFT, -27, 0, -39, 1, "left"}, {KEY_UP | KEY_LEFT, -11, -5, -23, -7, "up-left"},
};

// Swing `k` from (x, y) lands on door `side` and on no other present door.
bool SwingLandsAlone(const PortBotField& fl, int side, int k, int x, int y) {
    const PortBotRecords* rec = PortBotGetRecords();
    const Swing& w = kSwings[k];
    for (int t = 0; t <= 2; t++) {  // the lunge's ends and its middle
        const int ax = x + w.x0 + (w.x1 - w.x0) * t / 2, ay = y + w.y0 + (w.y1 - w.y0) * t / 2;
        for (int s = 0; s < 4; s++) {
            const FldPos* d = rec->doorPos[s];
            if (!d || (s != side && !(fl.doors[s].flags & PORT_BOT_DOOR_PRESENT))) continue;
            const int ex = Abs(ax - (AsPos(d)->x >> 8)), ey = Abs(ay - (AsPos(d)->y >> 8));
            if (s == side && (ex > kSwingBox - kSwingMargin || ey > kSwingBox - kSwingMargin)) return false;
            if (s != side && ex <= kSwingBox + kSwingMargin && ey <= kSwingBox + kSwingMargin) return false;
        }
    }
    return true;
}

// A stand at (x, y) on the door's floor `z`: its cell a floor at that height.
bool StandOnFloor(Frame& f, int x, int y, int z) {
    int cz = 0, flags = 0;
    if (x < 0 || y + z < 0) return false;
    return PortBot::CellFloor(Grid(f), x >> 5, (y + z) >> 4, &cz, &flags) && !(flags & PORT_BOT_CELL_SOLID) &&
           Abs(cz - z) <= 4;
}

// Picks the swing and its stand (the player's spot first): false when none is left.
bool ChooseOwnStand(Frame& f, int side, int doorZ) {
    PortBotState& st = gPortBot;
    for (int k = 0; k < 8; k++)
        if (!(st.ownTried & (1u << k)) && SwingLandsAlone(f.field, side, k, f.px, f.py)) {
            st.ownSwing = k, st.ownX = f.px, st.ownY = f.py;
            return true;
        }
    const FldPos* target = PortBotGetRecords()->doorPos[side];
    const int tx = AsPos(target)->x >> 8, ty = AsPos(target)->y >> 8;
    int best = -1, bestDist = 0;
    for (int k = 0; k < 8; k++) {
        const Swing& w = kSwings[k];
        const int sx = tx - (w.x0 + w.x1) / 2, sy = ty - (w.y0 + w.y1) / 2;
        const int d = Abs(sx - f.px) + Abs(sy - f.py);
        if ((st.ownTried & (1u << k)) || !SwingLandsAlone(f.field, side, k, sx, sy) ||
            !StandOnFloor(f, sx, sy, doorZ) || (best >= 0 && d >= bestDist))
            continue;
        best = k, bestDist = d, st.ownX = sx, st.ownY = sy;
    }
    st.ownSwing = best;
    return best >= 0;
}

bool OwnStandKeys(Frame& f, int side, bool inReach, int dx, int dy, int doorZ, uint16_t* keys) {
    PortBotState& st = gPortBot;
    const int room = f.field.room;
    if (st.ownRoom != room || st.ownSide != side) {
        st.ownRoom = room, st.ownSide = side;
        st.ownFrames = st.ownSwings = st.ownTried = 0;
        st.ownSwing = -1;
    }
    if (!PortBotGetRecords()->doorPos[side] || (f.field.doors[side].flags & PORT_BOT_DOOR_OPEN) ||
        side == st.remakeSide || f.field.airborne)
        return false;
    if (st.ownFrames <= kOwnStandAfter) {
        if (inReach) st.ownFrames++;
        return false;
    }
    if (st.ownSwings >= PortBot::kOwnStandSwings || Abs(dx) > kOwnStandFar || Abs(dy) > kOwnStandFar ||
        Abs(doorZ - f.pz) > 16)
        return false;
    if (st.ownSwing < 0) {
        st.ownHeld = 0;
        if (!ChooseOwnStand(f, side, doorZ)) {
            PortLog("bot: frame %u room %d door side %d: no stand left to strike it from, %d swings made",
                    unsigned(f.frame), room, side, st.ownSwings);
            st.ownSwings = PortBot::kOwnStandSwings;
            return false;
        }
        PortLog(
            "bot: frame %u room %d door side %d: the usual strikes have not landed, struck %s from %d,%d "
            "(player %d,%d)",
            unsigned(f.frame), room, side, kSwings[st.ownSwing].name, st.ownX, st.ownY, f.px, f.py);
    }
    const int wx = st.ownX - f.px, wy = st.ownY - f.py;
    const uint32_t m = f.frame % 12;
    if (Abs(wx) <= kOwnStandNear && Abs(wy) <= kOwnStandNear) {
        *keys = m < 2 ? uint16_t(KEY_A | kSwings[st.ownSwing].keys) : uint16_t(0);
        if (m != 0) return true;
        if (++st.ownSwings == PortBot::kOwnStandSwings)
            PortLog("bot: frame %u room %d door side %d: strikes from a stand of its own given up after %d swings",
                    unsigned(f.frame), room, side, st.ownSwings);
        else if (st.ownSwings % kOwnStandSwingsEach == 0)  // this stand's swings missed: the next one
            st.ownTried |= uint8_t(1u << st.ownSwing), st.ownSwing = -1;
        return true;
    }
    st.ownHeld = st.still ? st.ownHeld + 1 : 0;
    if (st.ownHeld >= kHeldFrames) {  // held short of the stand: the next one
        st.ownTried |= uint8_t(1u << st.ownSwing);
        st.ownSwing = -1;
    }
    *keys = DirectionKeys(wx, wy, 1);
    return true;
}

// A thing that can be struck standing on a door's floor between the player
// and a door given up before, in a room the player fell in (a barrel on a
// narrow ledge, whose body leaves no room to pass but over the ledge's
// edge): a person breaks it, walking up beside it and striking it, each
// thing a few times. Things on another floor, behind the player or far
// ahead are left alone, and so is every door and a door already near.
constexpr int kWayAhead = 112;   // px from the player, across plus down
constexpr int kWayDoorFar = 64;  // px from the player to the door, at least
constexpr int kWayLevel = 8;     // px from the door's floor
constexpr int kWayStand = 14;    // px beside it the strike is made from

// A thing in the way whose body keeps the player farther than the strike's
// stand (a solid gimmick walked into): after kWayHeldFrames on the way to it,
// within a swing's reach, it is struck from where the player stands; after
// kWayApproachFrames it is left for the visit (one log line). 1 strike from
// here, 0 walk on, -1 left.
constexpr int kWayHeldFrames = 120, kWayApproachFrames = 600;
constexpr int kWaySwingX = 36, kWaySwingY = 20;  // px from the thing a swing still strikes it

int WayThingApproach(const Frame& f, const PortBotPoint& thing, int h, int dx, int dy) {
    PortBotState& st = gPortBot;
    if (++st.reach[h] > kWayApproachFrames) {
        PortLog("bot: frame %u the thing at %d,%d in the way in room %d left: not reached in %d frames",
                unsigned(f.frame), thing.x, thing.y, f.field.room, kWayApproachFrames);
        st.reach[h] = 0;
        st.struck[h] = 6;
        return -1;
    }
    return st.reach[h] > kWayHeldFrames && Abs(dx) <= kWaySwingX && Abs(dy) <= kWaySwingY ? 1 : 0;
}

bool WayThingKeys(const Frame& f, int side, int doorX, int doorY, int doorZ, uint16_t* keys) {
    PortBotState& st = gPortBot;
    const int room = f.field.room;
    if (room < 0 || room >= PORT_BOT_ROOMS || st.triedSide[room][side] == 0 ||
        (st.fellCount[room] == 0 && st.fellMoveCount[room] == 0) || f.field.airborne || Abs(f.pz - doorZ) > kWayLevel)
        return false;
    const PortBotRecords* rec = PortBotGetRecords();
    const int playerToDoor = Abs(doorX - f.px) + Abs(doorY - f.py);
    if (playerToDoor < kWayDoorFar) return false;
    int n = 0;
    const PortBotPoint* list = PortBotStrikeList(f.frame, &n);
    const PortBotPoint* thing = nullptr;
    int thingDist = 0;
    for (int i = 0; i < n; i++) {
        const PortBotPoint& p = list[i];
        const bool door = IsDoorPoint(rec, p);
        const int d = Abs(p.x - f.px) + Abs(p.y - f.py);
        if (door || Abs(p.z - doorZ) > kWayLevel || st.struck[TargetHash(p.x, p.y)] > 5 || d > kWayAhead ||
            Abs(doorX - p.x) + Abs(doorY - p.y) >= playerToDoor)
            continue;
        if (!thing || d < thingDist) thing = &p, thingDist = d;
    }
    if (!thing) return false;
    const int h = TargetHash(thing->x, thing->y);
    const int dx = thing->x - f.px, dy = thing->y - f.py;
    if (Abs(dx) > 15 || Abs(dy) > 11) {
        const int approach = WayThingApproach(f, *thing, h, dx, dy);
        if (approach < 0) return false;
        if (approach == 0) {
            *keys = DirectionKeys(dx - (dx > 0 ? kWayStand : -kWayStand), dy, 2);
            return true;
        }
    }
    const uint32_t r = f.frame % 10;
    if (r == 0) {
        if (st.wayThing != h)
            PortLog("bot: frame %u strikes the thing at %d,%d in the way to room %d door side %d", unsigned(f.frame),
                    thing->x, thing->y, room, side);
        if (st.struck[h] < 255) st.struck[h]++;
        st.wayThing = h;
    }
    *keys = r <= 5 ? DirectionKeys(dx, dy, 0) : r <= 8 ? uint16_t(KEY_A) : uint16_t(0);
    return true;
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

// An open door struck again to make its room anew is struck from where the
// player stands (a step nearer walks out through it). Once its strikes have
// been given up twice in the visit and the player does not face the door's
// way (the one of the four it lies most along), a tap that way comes before
// each strike (one log line).
constexpr int kRemakeMissesToTurn = 2;

uint16_t RemakeStrikeKeys(const Frame& f, int side, int dx, int dy) {
    PortBotState& st = gPortBot;
    const uint32_t m = f.frame % 12;
    st.remakeReached = 1;
    const int facing = ((f.field.angle + 32) & 0xFF) / 64;  // 0 up, 1 right, 2 down, 3 left
    const int way = Abs(dx) >= Abs(dy) ? (dx < 0 ? 3 : 1) : (dy < 0 ? 0 : 2);
    // Tries given up in this visit, or on the floor over short visits.
    const int room = f.field.room;
    const int floorMisses = room >= 0 && room < PORT_BOT_ROOMS && st.cards <= st.remakeFailCards
                                ? st.remakeFails[room][side]
                                : 0;
    const int misses = st.remakeMisses > floorMisses ? st.remakeMisses : floorMisses;
    if (misses < kRemakeMissesToTurn || facing == way) return m < 2 ? KEY_A : 0;
    if (!st.remakeTurned) {
        PortLog("bot: frame %u room %d: turns to door side %d before each strike, %d tries given up", unsigned(f.frame),
                f.field.room, side, misses);
        st.remakeTurned = 1;
    }
    constexpr uint16_t kFace[4] = {KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_LEFT};
    return m < 2 ? uint16_t(KEY_A | kFace[way]) : m == 11 ? kFace[way] : uint16_t(0);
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
    PortBotState& st = gPortBot;
    const PortBotGrid& g = Grid(f);
    int doorZ = 0, doorFlags = 0;
    if (!(door.flags & PORT_BOT_DOOR_OPEN) || side == st.remakeSide || st.dropToDoor >= kDropToDoorFrames ||
        !PortBot::CellFloor(g, door.cellX, door.cellY, &doorZ, &doorFlags)) {
        st.dropCell = -1;
        return false;
    }
    if (st.dropCell >= 0 && st.dropSide == side && !f.field.airborne && Abs(doorZ - f.pz) <= kFallNoticed)
        st.dropCell = -1;  // on the door's floor: the walk out takes over
    if (st.dropCell < 0 || st.dropSide != side) {
        st.dropCell = -1;
        if (f.field.airborne || (door.cellX == f.cellX && door.cellY == f.cellY) || Abs(door.cellX - f.cellX) > 1 ||
            Abs(door.cellY - f.cellY) > 1 || !(jump || (nx == f.cellX && ny == f.cellY)))
            return false;
        const int drop = doorZ - f.pz;
        if (drop <= kFallNoticed || drop > kDropToDoorMost) return false;
        st.dropCell = DropCellAbove(g, door.cellX, door.cellY, doorZ);
        st.dropSide = side;
        if (st.dropCell < 0) return false;
        if (st.dropToDoor == 0)
            PortLog("bot: frame %u door side %d of room %d lies %d px below cell %d,%d: dropped to from cell %d,%d",
                    unsigned(f.frame), side, f.field.room, drop, f.cellX, f.cellY, st.dropCell % g.cols,
                    st.dropCell / g.cols);
    }
    st.dropToDoor++;
    const int cx = st.dropCell % g.cols, cy = st.dropCell / g.cols;
    int z = 0, flags = 0;
    PortBot::CellFloor(g, cx, cy, &z, &flags);
    if (!f.field.airborne && f.cellX == cx && f.cellY == cy)
        *keys = StepKeys(f, door.cellX, door.cellY, 0);
    else if (!f.field.airborne && Abs(f.pz - z) <= 4 && Abs(f.cellX - cx) <= 1 && Abs(f.cellY - cy) <= 1)
        *keys = DirectionKeys(cx * 32 + 16 - f.px, cy * 16 + 8 - z - f.py, 2);  // beside it on its floor: straight on
    else
        *keys = WalkTo(f, cx * 32 + 16, cy * 16 + 8 - z, z);
    return true;
}

uint16_t SeekDoor(Frame& f) {
    PortBotState& st = gPortBot;
    const uint32_t frame = f.frame;
    const PortBotField& fl = f.field;
    // A door chosen on the room's first frame may have been chosen from the
    // last room's records: one sealed or gone since is chosen afresh.
    if (st.targetSide < 0 ||
        (fl.doors[st.targetSide].flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED)) != PORT_BOT_DOOR_PRESENT) {
        WalkToDoorAfresh(ChooseVisitDoor(fl, frame), f.pz);
        if (st.targetSide < 0) return frame % 30 < 2 ? KEY_A : 0;
        if (st.goalKind == 1 && LevelHuntStarts(f)) return Hunt(f);
    }
    const int side = st.targetSide;
    const PortBotDoorInfo& door = fl.doors[side];
    const FldPos* obj = PortBotGetRecords()->doorPos[side];
    const int tx = obj ? AsPos(obj)->x >> 8 : door.cellX * 32 + 16;
    const int ty = obj ? AsPos(obj)->y >> 8 : door.cellY * 16 + 8;
    if (Every300(frame))
        PortLog("bot: field room %d goal %d door side %d target %d,%d player %d,%d z %d", fl.room, st.goalKind, side,
                tx, ty, f.px, f.py, f.pz);
    // The door object stands at the screen row of its cell; its floor is
    // that cell's, which may be a raised platform's.
    const PortBotGrid& g = Grid(f);
    const int tz = obj ? AsPos(obj)->z >> 8 : 0;
    const int doorZ = DoorFloor(g, door.cellX, door.cellY, tz);
    const int dx = tx - f.px, dy = ty + tz - doorZ - f.py;
    // The other open doors' cells are stepped around: walking onto one leaves the room.
    uint8_t doorUnder = 0;  // the player's own cell is one of them: its floor
    int underSide = -1;     // and its side
    for (int s = 0; s < 4; s++) {
        const PortBotDoorInfo& d = fl.doors[s];
        if (s == side ||
            (d.flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN)) != (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN))
            continue;
        if (d.cellX >= sGrid.cols || d.cellY >= sGrid.rows) continue;
        PortBotCell& c = sGrid.cells[d.cellY * sGrid.cols + d.cellX];
        if (d.cellX == f.cellX && d.cellY == f.cellY && c.walkable) doorUnder = c.walkable, underSide = s;
        c.walkable = 0;
    }
    NoteFall(f);
    NoteMissedJump(f);
    NotePadFlight(f);
    if (uint16_t keys = 0; SteerLeap(f, &keys)) return keys;
    BlockCells(fl.room);
    int nx = -1, ny = -1, jump = 0, steps = 0;
    int path = PortBot::NextCellWithin(g, f.cellX, f.cellY, door.cellX, door.cellY, PortBot::kSearchBudget, &nx, &ny,
                                       &jump, &steps);
    if (!path) path = SearchPastFalls(f, fl.room, door.cellX, door.cellY, &nx, &ny, &jump, &steps);
    if (!path) path = SearchFromDoorCell(f, doorUnder, door.cellX, door.cellY, &nx, &ny, &jump, &steps);
    if (!path) path = SearchByHighJump(f, fl.room, door.cellX, door.cellY, &nx, &ny, &jump, &steps);
    if (!path) path = SearchByLedge(f, fl.room, door.cellX, door.cellY, &nx, &ny, &jump, &steps);
    if (path >= 0 && NoteNoWay(f, side, path > 0)) return 0;
    if (path < 0) {  // still finding the way: the frame counts toward the door's budget
        if (++st.doorFrames > PortBot::kDoorBudget) GiveUpDoor(f, side);
        return 0;
    }
    // Nearness along the path when there is one (the way to a door on a
    // platform may first lead away from it), else on the screen.
    const int dist = path ? steps * 16 + Abs(dx) / 4 + Abs(dy) / 4 : Abs(dx) + Abs(ty + tz - f.py - f.pz);
    // A jump brings the player nearer on the screen for a moment, so the
    // door also has a frame budget of its own.
    const bool overBudget = ++st.doorFrames > PortBot::kDoorBudget;
    if (dist < st.doorBest - 3 && !overBudget) {
        st.doorBest = dist;
        st.doorSince = 0;
    } else if (++st.doorSince > PortBot::kDoorPatience || overBudget) {
        GiveUpDoor(f, side);
        return 0;
    }
    if (uint16_t keys = 0; path && DropToDoorKeys(f, door, side, nx, ny, jump, &keys)) return keys;
    // Off the ground (on a wall's stairs, in a jump) no door is struck. An
    // open door to strike again is struck from farther: a step nearer would
    // walk out through it.
    const bool remake = side == st.remakeSide;
    const int reachX = remake ? kRemakeReachX : kDoorReachX, reachY = remake ? kRemakeReachY : kDoorReachY;
    const bool inReach = !f.field.airborne && Abs(dx) <= reachX && Abs(dy) <= reachY && Abs(doorZ - f.pz) <= 16;
    if (uint16_t keys = 0; OwnStandKeys(f, side, inReach, dx, dy, doorZ, &keys)) return keys;
    if (inReach && (dx * kDoorOutX[side] < -kDoorPast || dy * kDoorOutY[side] < -kDoorPast)) {
        // Beside the door's wall rather than before it: round to its front.
        return DirectionKeys(dx - 16 * kDoorOutX[side], dy - 10 * kDoorOutY[side], 2);
    }
    if (inReach) {
        st.noProgress = 0;
        if (remake) return RemakeStrikeKeys(f, side, dx, dy);
        if (door.flags & PORT_BOT_DOOR_OPEN) return WalkOutKeys(f, door, side);
        if (uint16_t keys = 0; LoneStrikeKeys(f, side, dx, dy, &keys)) return keys;
        // The aim goes with the strike: an attack as long as the 12-frame
        // period would otherwise hand every ground frame to A alone.
        const uint16_t aim = DirectionKeys(dx, dy, 2);
        if (frame % 12 < 2) return KEY_A | aim;
        return aim;
    }
    if (uint16_t keys = 0; WayThingKeys(f, side, tx, ty + tz - doorZ, doorZ, &keys)) return keys;
    if (frame % 300 == 150)
        PortLog("bot: path cell %d,%d -> %d,%d door %d,%d jump %d steps %d", f.cellX, f.cellY, nx, ny, door.cellX,
                door.cellY, jump, steps);
    // Each climb is measured from where it starts: one that fell back and
    // starts again rises from its own foot.
    int hereZ = 0, hereFlags = 0;
    const bool onStairs = PortBot::CellFloor(Grid(f), f.cellX, f.cellY, &hereZ, &hereFlags) &&
                          (hereFlags & PORT_BOT_CELL_STAIRS);
    if (!f.field.airborne) st.highest = f.pz;
    if (path && (nx != f.cellX || ny != f.cellY || Abs(dx) > 40) && st.noProgress < kPathStall) {
        if (dist < st.bestDist - 2) {
            st.bestDist = dist;
            st.noProgress = 0;
        } else if (f.pz < st.highest && (onStairs || !f.field.airborne)) {
            st.highest = f.pz;  // a climb up stairs keeps the cell but rises: progress
            st.noProgress = 0;
        } else {
            st.noProgress++;
        }
        NoteNoFloorToStand(f, nx, ny, jump);
        NoteNoWalkOntoRim(f, nx, ny, jump, door.cellX, door.cellY);
        if (int cx = 0, cy = 0; CornerStep(f, nx, ny, jump, &cx, &cy))
            return OffTheDoorKeys(underSide, StepKeys(f, cx, cy, 0));
        return OffTheDoorKeys(underSide, StepKeys(f, nx, ny, jump));
    }
    return Detour(f, dx, dy, dist);
}

// While a door waits for cards: the room's enemies hunted,
// else an open door struck again to make its room anew (one log line each).
bool CardsSupply(Frame& f, uint16_t* keys) {
    PortBotState& st = gPortBot;
    const PortBotField& fl = f.field;
    const PortBotFloor& floor = Floor();
    const int enemies = fl.enemyCount > 0 ? fl.enemyCount : fl.roomEnemiesLeft;
    PortBot::CardsView v{PortBot::DoorWaits(floor), enemies, st.cardsHuntOver, -1, st.roomCards};
    int elsewhere = -1;
    if (v.doorWaits) {
        v.remakeSide = PortBot::RemakeSide(floor, fl, fl.room);
        // (Not on a new room's first frame, whose door records are the last room's.)
        if (DoorsAreTheRooms(fl)) {
            v.elsewhereSide = PortBot::EnemiesSide(floor, fl.room, st.skipSides, &elsewhere);
            if (v.elsewhereSide < 0)
                v.remakeElsewhereSide = PortBot::RemakeElsewhereSide(floor, fl.room, st.skipSides, &elsewhere);
        }
    }
    const char* why = "";
    const PortBot::CardsChoice choice = PortBot::CardsRule(v, &why);
    if (choice == PortBot::CARDS_HUNT) {
        if (st.cardsHunt++ == 0)
            PortLog("bot: frame %u hunts for cards in room %d: %s", unsigned(f.frame), fl.room, why);
        if (st.cardsHunt > PortBot::kCardsHuntFrames) {
            PortLog("bot: frame %u hunt for cards in room %d given up after %d frames", unsigned(f.frame), fl.room,
                    st.cardsHunt);
            st.cardsHuntOver = 1;
            if (fl.room >= 0 && fl.room < PORT_BOT_ROOMS) {
                if (st.cards > st.huntGivenUpCards) st.huntGivenUp = 0;
                st.huntGivenUp |= 1u << fl.room;
                st.huntGivenUpCards = st.cards;
            }
        }
        st.needCards = 0;
        *keys = Hunt(f);
        return true;
    }
    if (choice == PortBot::CARDS_REMAKE) {
        st.needCards = 0;
        if (st.remakeSide != v.remakeSide || st.targetSide != v.remakeSide) {
            PortLog("bot: frame %u room %d: %s by side %d, for cards", unsigned(f.frame), fl.room, why, v.remakeSide);
            st.remakeSide = v.remakeSide;
            st.remakeReached = 0;
            WalkToDoorAfresh(v.remakeSide, f.pz);
            st.goalKind = 0;
        }
        *keys = SeekDoor(f);
        return true;
    }
    if (st.remakeSide >= 0) st.remakeSide = st.targetSide = -1;
    if (choice == PortBot::CARDS_ELSEWHERE) {
        st.needCards = 0;
        const int side = v.elsewhereSide >= 0 ? v.elsewhereSide : v.remakeElsewhereSide;
        if (st.elsewhereSide != side || st.targetSide != side) {
            PortLog("bot: frame %u room %d: %s, room %d, out by side %d for cards (%d held, %d of them room cards)",
                    unsigned(f.frame), fl.room, why, elsewhere, side, st.cards, st.roomCards);
            st.elsewhereSide = side;
            st.elsewhereRoom = elsewhere;
            WalkToDoorAfresh(side, f.pz);
            st.goalKind = 0;
        }
        *keys = SeekDoor(f);
        return true;
    }
    if (st.elsewhereSide >= 0) st.elsewhereSide = st.targetSide = -1;
    return false;
}

// The way back out whose door object is known: the first door to a hall,
// else the first open door.
int BackSide(const PortBotField& fl) {
    for (int pass = 0; pass < 2; pass++)
        for (int s = 0; s < 4; s++) {
            const PortBotDoorInfo& d = fl.doors[s];
            if (!(d.flags & PORT_BOT_DOOR_PRESENT) || !PortBotGetRecords()->doorPos[s]) continue;
            if (pass == 0 ? d.room >= PORT_BOT_ROOMS : (d.flags & PORT_BOT_DOOR_OPEN) != 0) return s;
        }
    return -1;
}

// Frames a menu without a card row is swept before it is cancelled with B,
// the frames B is pressed before the sweep starts again, and the frames any
// card menu may take.
constexpr int kMenuPatience = 700, kMenuCancel = 300, kMenuLimit = 20000;

// A value's place among the fitting ones, best first: the lowest above
// zero, zero (it fits any door) last; kNoFit when none fits.
constexpr int kNoFit = 11;
int FitRank(int fits) {
    for (int v = 1; v < 10; v++)
        if (fits & (1 << v)) return v;
    return fits & 1 ? 10 : kNoFit;
}

// An ordinary door's value grid: until the row's end has been reached each
// grid is only looked at (the best fit seen kept) unless it holds the very
// value the door asks for; from then on, in the row's last grid or in a row
// of one, the grid holding the best fit moves its cursor there (RIGHT) and
// takes it (A); any other grid is left with B.
uint16_t GridChoiceKeys(const PortBotField& fl, uint32_t frame) {
    PortBotState& st = gPortBot;
    const uint32_t m = frame % 40;
    // A room made anew only for its enemies takes a zero first.
    const bool remake = st.remakeSide >= 0 && st.remakeSide == st.targetSide;
    const int rank = remake && (fl.cardFits & 1) ? 0 : FitRank(fl.cardFits);
    if (rank < st.cardBest) st.cardBest = rank;
    const bool allSeen = st.cardTurned || fl.cardKinds < 2 || fl.cardCursor + 1 >= fl.cardKinds;
    // The value the door asks for itself cannot be bettered: taken at once.
    const bool unbeaten = fl.cardRequired > 0 && rank == fl.cardRequired;
    if (rank != kNoFit && rank == st.cardBest && (allSeen || unbeaten)) {
        if (m >= 2) return 0;  // on the sweep's 40-frame period
        const int want = rank == 10 ? 0 : rank;
        return fl.cardValue == want ? KEY_A : KEY_RIGHT;
    }
    if (m != 20 && m != 21) return 0;
    st.cardMove = 1;
    return KEY_B;
}

// The page-by-page sweep's move on along a row of `kinds` cards shown six to
// a page, from the card at `cursor`. A page is turned with DOWN or UP, the
// cursor landing on the new page's card nearest the hand, so the row is swept
// the first and every other page to the right, the others to the left; after
// the last page `back` is set and the cursor goes back to the first card (UP
// to the first page, LEFT along it), and the sweep starts again.
uint16_t KindSweepKey(int cursor, int kinds, int* back) {
    constexpr int kPage = 6;
    const int page = cursor / kPage, slot = cursor % kPage;
    if (*back) {
        if (page > 0) return KEY_UP;
        if (slot > 0) return KEY_LEFT;
        *back = 0;
    }
    const int lastSlot = (kinds < (page + 1) * kPage ? kinds : (page + 1) * kPage) - 1 - page * kPage;
    const bool right = page % 2 == 0;
    if (right ? slot < lastSlot : slot > 0) return right ? KEY_RIGHT : KEY_LEFT;
    if ((page + 1) * kPage < kinds) return KEY_DOWN;
    *back = 1;
    return page > 0 ? KEY_UP : KEY_LEFT;
}

// The door's card menu, a card at a time, on a 40-frame period: A on the
// current kind; in a story door's value grid A on each held value with RIGHT
// between, then B out of it (an ordinary door's grid: GridChoiceKeys); then
// the cursor moves on (RIGHT to the row's end, then LEFT back, DOWN and UP
// across pages) before the next A. Lessons and messages get A alone.
uint16_t CardMenuKeys(const PortBotField& fl, uint32_t frame) {
    PortBotState& st = gPortBot;
    const uint32_t m = frame % 40;
    if (fl.cardView == PORT_BOT_CARD_VALUES && !fl.cardStoryDoor) return GridChoiceKeys(fl, frame);
    if (fl.cardView == PORT_BOT_CARD_VALUES) {
        if (m < 2) {
            if (m == 0) st.gridTries++;
            return KEY_A;
        }
        if (m != 20 && m != 21) return 0;
        if (st.gridTries <= fl.cardValues) return KEY_RIGHT;
        st.cardMove = 1;
        return KEY_B;
    }
    if (m >= 2) return 0;
    if (m == 1) return st.cardKey;  // the press of frame 0 held
    st.cardKey = KEY_A;
    if (fl.cardView != PORT_BOT_CARD_KINDS) return KEY_A;
    st.gridTries = 0;
    if (!st.cardMove || fl.cardKinds < 2) {
        st.kindTries++;
        st.cardMove = 1;
        if (fl.cardCursor >= 0 && fl.cardCursor < 32) st.cardTried |= 1u << fl.cardCursor;
        return KEY_A;
    }
    st.cardMove = 0;
    if (st.cardPaged) {
        if (fl.cardCursor + 1 >= fl.cardKinds) st.cardTurned = 1;
        st.cardKey = KindSweepKey(fl.cardCursor, fl.cardKinds, &st.cardLeft);
        return st.cardKey;
    }
    if (!st.cardLeft && fl.cardCursor + 1 >= fl.cardKinds)
        st.cardLeft = st.cardTurned = 1;
    else if (st.cardLeft && fl.cardCursor <= 0)
        st.cardLeft = 0;
    if (st.cardLeft)
        st.cardKey = fl.cardCursor % 6 == 0 ? KEY_UP : KEY_LEFT;
    else
        st.cardKey = (fl.cardCursor + 1) % 6 == 0 ? KEY_DOWN : KEY_RIGHT;
    return st.cardKey;
}

// The sweep is over but kinds of the row were never tried (past two pages
// the sweep's page turns land on the card nearest the hand and skip some):
// the row is swept again page by page (KindSweepKey), once a menu, with one
// log line; true while that runs.
bool SweepPageByPage(const PortBotField& fl, uint32_t frame) {
    PortBotState& st = gPortBot;
    if (st.cardPaged || fl.cardView != PORT_BOT_CARD_KINDS || st.menuFrames > kMenuLimit) return false;
    int untried = 0;
    for (int i = 0; i < fl.cardKinds && i < 32; i++) untried += !(st.cardTried & (1u << i));
    if (!untried) return false;
    PortLog("bot: frame %u card menu of room %d: %d of %d kinds not tried, swept again page by page", unsigned(frame),
            fl.room, untried, fl.cardKinds);
    st.cardPaged = 1;
    st.kindTries = st.cardLeft = 0;
    return true;
}

// The sweep is over: every kind tried on the way right and back, or a
// menu without a row past its patience.
bool CardMenuSwept(const PortBotField& fl) {
    const PortBotState& st = gPortBot;
    if (st.menuFrames > kMenuLimit) return true;
    if (fl.cardView == PORT_BOT_CARD_NONE) return st.menuFrames > kMenuPatience;
    // A fit seen gets one more pass to be taken on.
    const int passes = st.cardBest != kNoFit ? 3 : 2;
    return fl.cardView == PORT_BOT_CARD_KINDS && st.kindTries > passes * fl.cardKinds;
}

// Frames spent hunting, then on the way back out, before the hunt is given up.
constexpr int kHuntFrames = 2400, kBackFrames = 1800;

// The save point is talked to from this far below it.
constexpr int kSaveFront = 14;

// What moves when the story goes on: the floor, the progress, the step's
// door and the story doors done.
int StoryMark(const PortBotStatus& s) {
    const PortBotFloor& f = Floor();
    int done = 0;
    for (int i = 0; i < PORT_BOT_EVENT_DOORS; i++) done += f.eventDoors[i].done;
    return int(s.floor & 0xFF) << 20 | int(s.story & 0xFF) << 12 | f.storyStepDoor << 4 | f.storyDone << 3 | done;
}

uint16_t RoomKeys(Frame& f) {
    PortBotState& st = gPortBot;
    const uint32_t frame = f.frame;
    const PortBotField& fl = f.field;
    PortBotStatus s{0, 0, 0, 0, 0, -1, -1, 0, -1};
    if (gPortGameCalls && gPortGameCalls->botStatus) gPortGameCalls->botStatus(&s);
    st.cards = s.cards;
    st.roomCards = s.roomCards;
    if (NoteStuckRoom(f, StoryMark(s), s.cards << 8 | int(s.level & 0xFF))) return 0;
    if (fl.room != st.lastRoom) {
        PortBot::NoteRoomWalk(Floor(), st.lastRoom, fl.room, StoryMark(s), frame);
        st.lastRoom = fl.room;
        // Rooms are the floor's own: what failed on the last floor is forgotten.
        if (int(s.floor) != st.fallFloor) {
            st.fallFloor = int(s.floor);
            memset(st.fellFrom, 0, sizeof st.fellFrom);
            memset(st.fellCount, 0, sizeof st.fellCount);
            memset(st.fellMoveCount, 0, sizeof st.fellMoveCount);
            memset(st.noWaySides, 0, sizeof st.noWaySides);
            memset(st.padFlightCount, 0, sizeof st.padFlightCount);
            memset(st.triedSide, 0, sizeof st.triedSide);
            memset(st.cardWait, 0, sizeof st.cardWait);
            memset(st.eventTried, 0, sizeof st.eventTried);
            st.huntGivenUp = 0;
            st.elsewhereRoom = -1;
            memset(st.remakeFails, 0, sizeof st.remakeFails);
        }
        st.targetSide = -1;
        st.fallsWalkedAgain = false;
        st.noWayFrames = 0;
        st.padFrom = st.padLastFrom = -1;
        st.skipSides = 0;
        st.saveUsed = 0;
        st.saveSkip = 0;
        st.saveFrames = 0;
        st.prizeFrames = 0;
        st.prizeSkip = 0;
        st.fightBest = kFarAway;
        st.fightSince = 0;
        st.fightSkip = 0;
        st.levelHunt = st.levelSkip = 0;
        // A room made anew took a card: the story door waits for one less.
        if (st.remakeSide >= 0) PortBot::StoryDoorWaitLess(Floor());
        st.remakeSide = -1;
        st.remakeMisses = 0;
        st.remakeTurned = 0;
        st.remakeLeft = 0;
        st.dropToDoor = 0;
        st.dropCell = -1;
        st.cardsHunt = st.cardsHuntOver = 0;
        st.elsewhereSide = -1;
        // A room walked to for its enemies is tried by this visit: it is
        // not walked to again for cards until more are held.
        if (fl.room == st.elsewhereRoom) {
            if (st.cards > st.huntGivenUpCards) st.huntGivenUp = 0;
            st.huntGivenUp |= 1u << fl.room;
            st.huntGivenUpCards = st.cards;
            st.elsewhereRoom = -1;
        }
        st.ownRoom = -1;
    }
    // The moves fallen off in this room are left out of its paths.
    const bool inRoom = fl.room >= 0 && fl.room < PORT_BOT_ROOMS;
    PortBot::SetBarredMoves(inRoom ? st.fellMoves[fl.room] : nullptr, inRoom ? st.fellMoveCount[fl.room] : 0);
    PortBot::SetPadFlights(inRoom ? st.padFlights[fl.room] : nullptr, inRoom ? st.padFlightCount[fl.room] : 0);
    if (fl.menuOpen) {  // a door's card menu, or the field menu
        // The frames the menu's own lessons are read do not count.
        if (!fl.messageOpen) st.menuFrames++;
        if (st.menuCancel > 0 || (!fl.messageOpen && CardMenuSwept(fl) && !SweepPageByPage(fl, frame))) {
            if (!st.menuCancel) {
                PortLog("bot: frame %u card menu of room %d cancelled: no card opens the door", unsigned(frame),
                        fl.room);
                // The door waits until more cards are held.
                if (fl.room >= 0 && fl.room < PORT_BOT_ROOMS && st.targetSide >= 0 && st.targetSide < 4)
                    st.cardWait[fl.room][st.targetSide] = uint8_t(st.cards + 1 > 255 ? 255 : st.cards + 1);
            }
            st.needCards = 1;  // no card opens it: go hunting for more
            // A lesson's menu keeps its panel on B: the sweep starts again.
            if (++st.menuCancel >= kMenuCancel) st.menuFrames = st.menuCancel = st.kindTries = 0;
            return frame % 30 < 2 ? KEY_B : 0;
        }
        if (fl.cardView != PORT_BOT_CARD_NONE) return CardMenuKeys(fl, frame);
        // No row: the cursor sweeps right over six places, then back left.
        const uint32_t m = frame % 40;
        if (m < 2) return KEY_A;
        if (m != 20 && m != 21) return 0;
        return frame / 40 % 12 < 6 ? KEY_RIGHT : KEY_LEFT;
    }
    st.menuFrames = st.menuCancel = st.kindTries = st.gridTries = st.cardMove = st.cardLeft = 0;
    st.cardTried = 0;
    st.cardPaged = 0;
    st.cardBest = kNoFit;
    st.cardTurned = 0;
    // The save menu's question is a message of its own: the menu comes first.
    if (fl.saveMenuOpen) return SaveMenuKeys(f);
    if (fl.messageOpen) return frame % 16 < 2 ? KEY_A : 0;
    const PortBotRecords* rec = PortBotGetRecords();
    if (rec->savePoint && !st.saveSkip && (!fl.savePointTaught || !st.saveUsed)) {
        // Each room's save point once a visit: talked to (A) when near.
        const Pos* p = AsPos(rec->savePoint);
        const int dx = (p->x >> 8) - f.px, dy = (p->y >> 8) - f.py;
        if (Every300(frame)) PortLog("bot: to the save point %d,%d player %d,%d", p->x >> 8, p->y >> 8, f.px, f.py);
        if (++st.saveFrames > PortBot::kDoorPatience) {
            PortLog("bot: frame %u save point of room %d given up after %d frames", unsigned(frame), fl.room,
                    st.saveFrames);
            st.saveSkip = 1;
        } else if (Abs(dx) <= 24 && Abs(dy) <= 16) {
            return (frame % 20 < 2 ? KEY_A : 0) | DirectionKeys(dx, dy, 4);
        } else {
            // Its body stands in the way: walked to its front, where a
            // person talks to it, when that is floor.
            const int x = p->x >> 8, y = p->y >> 8, z = p->z >> 8;
            int cz = 0, cf = 0;
            const bool front = PortBot::CellFloor(Grid(f), x >> 5, (y + kSaveFront + z) >> 4, &cz, &cf) &&
                               !(cf & PORT_BOT_CELL_SOLID) && cz == z;
            return WalkTo(f, x, front ? y + kSaveFront : y, z);
        }
    }
    if (rec->prizeSeen && frame - rec->prizeFrame <= 2 && !st.prizeSkip && ++st.prizeFrames > PortBot::kDoorPatience) {
        PortLog("bot: frame %u prize card of room %d given up after %d frames", unsigned(frame), fl.room,
                st.prizeFrames);
        st.prizeSkip = 1;
    }
    if (rec->prizeSeen && frame - rec->prizeFrame <= 2 && !st.prizeSkip) {
        if (Every300(frame))
            PortLog("bot: prize at %d,%d ground %d player %d,%d", rec->prizeX, rec->prizeY, rec->prizeZ, f.px, f.py);
        return WalkTo(f, rec->prizeX, rec->prizeY, rec->prizeZ);
    }
    if (uint16_t keys = 0; !st.needCards && FightNear(f, &keys)) return keys;
    if (st.levelHunt) {
        // Given up after its frames, or 600 frames without coming 4 px nearer an enemy.
        const int near = NearestEnemy(f);
        if (near < st.levelBest - 4) st.levelBest = near, st.levelSince = 0;
        const bool left = fl.enemyCount > 0 || fl.roomEnemiesLeft > 0;
        if (left && st.levelFrames < kHuntFrames && ++st.levelSince < kFightPatience) {
            st.levelFrames++;
            return Hunt(f);
        }
        PortLog("bot: frame %u levelling hunt in room %d %s after %d frames", unsigned(frame), fl.room,
                left ? "given up" : "over, no enemy left,", st.levelFrames);
        if (left) st.levelSkip = 1;
        st.levelHunt = 0;
        st.targetSide = -1;  // the door chosen afresh
    }
    if (uint16_t keys = 0; CardsSupply(f, &keys)) return keys;
    if (st.needCards) {
        if (st.needFrames++ < kHuntFrames) return Hunt(f);
        const int side = BackSide(fl);
        if (side < 0 || st.needFrames > kHuntFrames + kBackFrames) {
            PortLog("bot: frame %u hunting in room %d given up after %d frames", unsigned(frame), fl.room,
                    st.needFrames);
            st.needCards = 0;
            st.needFrames = 0;
            return SeekDoor(f);
        }
        if (Every300(frame)) PortLog("bot: back out by side %d", side);
        const Pos* d = AsPos(rec->doorPos[side]);
        const int dx = (d->x >> 8) - f.px, dy = (d->y >> 8) - f.py;
        if (Abs(dx) <= 17 && Abs(dy) <= 13) return kDoorOut[side];
        return WalkTo(f, d->x >> 8, d->y >> 8, d->z >> 8);
    }
    return SeekDoor(f);
}

// A body's push that carries the player into a wall each frame undoes every
// step: held on one spot of the floor's plane while pushed, it jumps out in
// full (B held through the rise, above the body) toward each of the eight
// directions in turn, kJumpCycle frames each; given up after two rounds.
constexpr int kWedgedFrames = 240, kWedgedRounds = 2;

// Hung on a ledge whose pull-up a wall or a drop's edge bars, the player
// catches the ledge, climbs, falls and catches it again on one spot of the
// floor's plane while the keys toward the wall are held. Risen again twice
// after falling there (kFastFall px a frame or more: a climb on stairs moves
// at most 1.5), it lets go of the ledge: DOWN pressed every 8 frames (the
// player drops backwards, away from the wall).
constexpr int kHungRises = 2, kFastFall = 3;

bool HungKeys(const Frame& f, uint16_t* keys) {
    PortBotState& st = gPortBot;
    if (st.hungRises < kHungRises) return false;
    if (st.hung++ == 0)
        PortLog("bot: frame %u caught again and again on a ledge at %d,%d,%d: let go", unsigned(f.frame), f.px, f.py,
                f.pz);
    *keys = st.hung % 8 < 4 ? KEY_DOWN : 0;
    return true;
}

bool WedgedKeys(const Frame& f, uint16_t* keys) {
    PortBotState& st = gPortBot;
    const PortBotField& fl = f.field;
    const bool plane = f.px == st.wedgeX && f.py == st.wedgeY;
    st.wedgeX = f.px, st.wedgeY = f.py;
    if (!plane || fl.menuOpen || fl.messageOpen || fl.saveMenuOpen) {
        st.wedged = st.wedgeGivenUp = 0;
        return false;
    }
    if (st.wedged == 0 && !fl.pushed) return false;
    if (++st.wedged <= kWedgedFrames || st.wedgeGivenUp) return false;
    const int t = st.wedged - kWedgedFrames - 1;
    if (t == 0)
        PortLog(
            "bot: frame %u wedged at %d,%d,%d by a body's push for %d frames: full jumps toward the eight "
            "directions",
            unsigned(f.frame), f.px, f.py, f.pz, kWedgedFrames);
    if (t >= 8 * kWedgedRounds * int(kJumpCycle)) {
        PortLog("bot: frame %u full jumps out of %d,%d given up after %d frames", unsigned(f.frame), f.px, f.py, t);
        st.wedgeGivenUp = 1;
        return false;
    }
    *keys = PortBot::DetourKeys(t / int(kJumpCycle) % 8);
    if (uint32_t(t) % kJumpCycle < kJumpHold) *keys |= KEY_B;
    return true;
}

// An event's question is answered yes: the story goes on. The question to
// fight the hundred-foes battle again is answered no after kRetryTries tries
// in a row on one story step: the player goes back to the field, and its next
// visit tries afresh.
uint16_t QuestionKeys(uint32_t frame, const PortBotStatus& s) {
    PortBotState& st = gPortBot;
    if (!st.inQuestion) {
        st.inQuestion = true;
        st.questionAnswer = 0;
        const int step = int(s.floor << 8 | s.story);
        if (s.retryQuestion) {
            if (st.retryStep != step) st.retryTries = 0;
            st.retryStep = step;
            if (++st.retryTries >= PortBot::kRetryTries) {
                PortLog("bot: frame %u the hundred-foes battle left after %d tries: back to the field", unsigned(frame),
                        st.retryTries);
                st.questionAnswer = 1;
                st.retryTries = 0;
            }
        }
    }
    if (frame % 20 >= 2) return 0;
    if (s.eventChoice == st.questionAnswer) return KEY_A;
    return st.questionAnswer == 0 ? KEY_UP : KEY_DOWN;
}

}  // namespace

constinit PortBotState gPortBot;

void PortBotReset() {
    gPortBot = PortBotState{};
    PortBot::ForgetPaths();
    PortBot::ResetDeck();
    PortBotResetRecords();
}

uint16_t PortBotKeys(uint32_t frame) {
    PortBotState& st = gPortBot;
    if (st.enabled < 0) st.enabled = ReadSwitch();
    if (!st.enabled || st.stuck) return 0;
    const char* mode = PortHarnessModeName();
    if (frame - st.lastLog >= 300) {
        st.lastLog = frame;
        if (NoteStill(frame, mode, StatusLine(frame, mode))) return 0;
    }
    // Out of the room (a battle, an event) the door is chosen afresh on the
    // way back: the story may have changed the room's doors meanwhile. The
    // floor last stood on is forgotten: the way back (a game continued) may
    // place the player lower, which is no fall.
    if (strcmp(mode, "Mode_MapFld") != 0) st.targetSide = st.fallRoom = -1;
    const PortGame* g = gPortGameCalls;
    if (strcmp(mode, "mode_battle") == 0 && g && g->botBattle) {
        PortBotBattle view{};
        g->botBattle(&view);
        if (view.inBattle) {
            st.needCards = 0;
            st.progressStory = -1;  // something changed: a stuck room's count starts afresh
            if (view.boss) PortBot::NoteBossBattle();
            st.fightBest = kFarAway;  // the field's enemies afresh after a battle
            st.fightSince = 0;
            return PortBotBattleKeys(frame, view);
        }
    }
    if (strcmp(mode, "mode_bramble") == 0 && g && g->botBramble) {
        PortBotBramble view{};
        g->botBramble(&view);
        if (view.present) return PortBotBrambleKeys(frame, view);
    } else if (st.brmExitGivenUp || st.brmExitBest != kFarAway) {
        // Out of the picture-book world: its exit afresh on the next visit.
        st.brmExitBest = kFarAway;
        st.brmExitSince = st.brmExitGivenUp = st.brmStill = st.brmEscape = 0;
    }
    if (strcmp(mode, "mode_title") == 0 && g && g->botStatus) {
        // With the first story finished the title's menu starts the second.
        PortBotStatus s{0, 0, 0, 0, 0, -1, -1, 0, -1};
        g->botStatus(&s);
        if (s.titleChoice >= 0 && s.firstStoryClear) {
            if (frame % 20 >= 2) return 0;
            return s.titleChoice == PORT_BOT_TITLE_SECOND_STORY ? KEY_A : KEY_UP;
        }
    }
    if (strcmp(mode, "Event") == 0 && g && g->botStatus) {
        PortBotStatus s{0, 0, 0, 0, 0, -1, -1, 0, -1};
        g->botStatus(&s);
        if (s.eventChoice >= 0) return QuestionKeys(frame, s);
    }
    st.inQuestion = false;
    // A shop is looked at, then left: B backs out of the shelves and the
    // shop's front.
    if (strcmp(mode, "mode_ms_top") == 0 || strcmp(mode, "mode_ms_shop") == 0) {
        if (++st.shopFrames == PortBot::kShopStay)
            PortLog("bot: frame %u shop left after %d frames", unsigned(frame), st.shopFrames);
        if (st.shopFrames < PortBot::kShopStay) return frame % 20 < 2 ? KEY_A : 0;
        return frame % 20 < 2 ? KEY_B : 0;
    }
    st.shopFrames = 0;
    Frame f{};
    f.frame = frame;
    if (g && g->botField) g->botField(&f.field);
    if (uint16_t keys = 0; PortBot::DeckKeys(frame, mode,
                                             f.field.present && strcmp(mode, "Mode_MapFix") == 0 &&
                                                 f.field.room >= PORT_BOT_ROOMS && !f.field.saveMenuOpen,
                                             f.field.menuOpen, &keys))
        return keys;
    if (f.field.present) {
        f.px = f.field.x >> 8, f.py = f.field.y >> 8, f.pz = f.field.z >> 8;
        PlayerCell(f.field, &f.cellX, &f.cellY);
        const bool held = f.px == st.lastX && f.py == st.lastY && f.pz == st.lastZ && !f.field.menuOpen &&
                          !f.field.messageOpen;
        if (!f.field.saveMenuOpen) st.saveMenuFrames = 0;
        st.still = held ? st.still + 1 : 0;
        if (f.px == st.lastX && f.py == st.lastY && f.field.airborne && !f.field.menuOpen) {
            if (f.pz < st.lastZ && st.hungFalling) st.hungRises++, st.hungFalling = 0;
            if (f.pz - st.lastZ >= kFastFall) st.hungFalling = 1;
        } else {
            st.hungRises = st.hungFalling = st.hung = 0;
        }
        st.lastZ = f.pz;
        st.lastX = f.px, st.lastY = f.py;
        if (strcmp(mode, "Mode_MapFix") == 0 && f.field.room >= PORT_BOT_ROOMS) return HallKeys(f);
        st.hallBest = kFarAway;  // out of the hall: its targets afresh next time
        st.hallSince = st.hallWander = 0;
        if (strcmp(mode, "Mode_MapFld") == 0) {
            if (uint16_t keys = 0; HungKeys(f, &keys) || WedgedKeys(f, &keys)) return keys;
            return RoomKeys(f);
        }
    }
    return frame % 20 < 2 ? KEY_A : 0;
}
