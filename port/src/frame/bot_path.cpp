// The automatic player's way through a room: a breadth-first search over the
// generated room's cells (eight moves, no corner cutting, a rim over a drop
// dearer than a floor, a climb of more than a few pixels only by a jump up a
// low wall, stairs or a jump pad; a flight of stairs up a wall is climbed from
// the floor below its base, upward only; a cell the player fell off is
// neither walked nor leapt over, nor is one a solid body stands on), and the
// detour directions when no path helps.
#include <cstring>

#include "frame/bot.h"

namespace PortBot {

namespace {

// The eight moves in the order they are tried.
constexpr int kStep[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
constexpr int kDropLimit = 4;  // pixels a walk may fall without stairs or a pad

// Moves onto a rim over a drop (not the top of stairs) count as this many
// more: a walk along the edge of a fall is taken only when it saves more.
constexpr int kRimCost = 2;

// Fixed work arrays: no allocation in the frame. A queue entry is a cell and,
// in its top bits, the moves it still waits before it is expanded.
int16_t sPrev[PORT_BOT_GRID_CELLS];
uint16_t sQueue[PORT_BOT_GRID_CELLS * (1 + kRimCost)];
constexpr int kWaitShift = 13;
static_assert(PORT_BOT_GRID_CELLS <= (1 << kWaitShift) && kRimCost < 4);

bool Stairs(const PortBotCell* c) { return (c->flags & PORT_BOT_CELL_STAIRS) != 0; }
int ExtraCost(const PortBotCell* c) { return (c->flags & PORT_BOT_CELL_RIM) && !Stairs(c) ? kRimCost : 0; }

// The cells the search walks around: those gimmicks stand on and the
// platforms' edge cells (only part of such a cell is floor), and those a
// solid body covers the middle of; the marks of those walked round.
constexpr uint16_t kAroundObjects = PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_EDGE | PORT_BOT_CELL_SOLID;
uint16_t sAvoid = 0;
uint16_t sAvoided = 0;

// A floor cell, or a stair cell of a wall (climbed, not walked).
const PortBotCell* Passable(const PortBotGrid& g, int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= g.cols || cy >= g.rows) return nullptr;
    const PortBotCell* c = &g.cells[cy * g.cols + cx];
    if (c->flags & PORT_BOT_CELL_FALLEN) return nullptr;
    if (c->flags & sAvoid) {
        sAvoided |= c->flags & sAvoid;
        return nullptr;
    }
    return c->walkable || Stairs(c) ? c : nullptr;
}

// Stairs are entered and climbed straight up the screen only: a walk into the
// base from below starts the climb, and the top is left onto any floor.
bool ClimbAllowed(const PortBotCell* to, int move) {
    if (!Stairs(to) || to->walkable) return true;
    return move == 3;
}

bool DropAllowed(const PortBotCell* from, const PortBotCell* to) {
    if (to->z >= from->z - kDropLimit) return true;
    return ((from->flags | to->flags) & (PORT_BOT_CELL_STAIRS | PORT_BOT_CELL_JUMP_PAD)) != 0;
}

int Abs(int v) { return v < 0 ? -v : v; }

constexpr int kLeapRows = 20;  // rows a fall or a pad's flight is looked for over
constexpr int kJumpRise = 48;  // the highest wall a full jump clears (taller ones have stairs or a pad)

// A walk off a ledge from a floor at height z over the wall cell (x, y): the
// lower floor the fall lands on, down the same column, as many rows further
// as it is lower (two rows of slack); -1 without one. The lower floor's
// cells nearer than that lie under the ledge: the fall passes them and lands
// on that floor's first cell as far down as it drops.
int FallLanding(const PortBotGrid& g, int x, int y, int z) {
    for (int r = y + 1; r < g.rows && r <= y + kLeapRows; r++) {
        const PortBotCell* c = &g.cells[r * g.cols + x];
        if (!c->walkable) continue;
        const int drop = c->z - z;
        if (drop <= kDropLimit || Abs((r - y) * 16 - drop) > 32) return -1;
        const int last = r > y + drop / 16 + 1 ? r : y + drop / 16 + 1;
        for (int land = r; land < g.rows && land <= last; land++) {
            const PortBotCell* l = &g.cells[land * g.cols + x];
            if (l->walkable && Abs(l->z - c->z) <= kDropLimit && (land - y) * 16 >= drop - 8) return land * g.cols + x;
        }
        return -1;
    }
    return -1;
}

// A jump from a floor at height z into the wall cell (x, y): the higher floor
// up the same column a full jump lands on (at most kJumpRise higher, about as
// many rows further as it is higher, a row of slack); -1 without one.
int JumpLanding(const PortBotGrid& g, int x, int y, int z) {
    for (int r = y; r >= 0 && r >= y - kLeapRows; r--) {
        const PortBotCell* c = &g.cells[r * g.cols + x];
        if (!c->walkable) continue;
        const int rise = z - c->z;
        if (rise <= kDropLimit || rise > kJumpRise || Abs((y - r) * 16 - rise) > 16) return -1;
        return r * g.cols + x;
    }
    return -1;
}

// A jump pad's flight from (x, y): the first higher floor up its column or
// the next, -1 without one.
int PadLanding(const PortBotGrid& g, int x, int y, int z) {
    for (int r = y - 1; r >= 0 && r >= y - kLeapRows; r--)
        for (int dx = 0; dx <= 1; dx++) {
            const int cx = x + dx;
            if (cx >= g.cols) continue;
            const PortBotCell* c = &g.cells[r * g.cols + cx];
            if (c->walkable && !(c->flags & PORT_BOT_CELL_JUMP_PAD) && c->z < z - kDropLimit) return r * g.cols + cx;
        }
    return -1;
}

}  // namespace

int CellFloor(const PortBotGrid& grid, int cx, int cy, int* z, int* flags) {
    const PortBotCell* c = Passable(grid, cx, cy);
    if (!c) return 0;
    *z = c->z;
    *flags = c->flags;
    return 1;
}

namespace {

int Search(const PortBotGrid& g, int sx, int sy, int gx, int gy, int* nx, int* ny, int* jump, int* steps) {
    if (g.cols <= 0 || g.rows <= 0 || g.cols * g.rows > PORT_BOT_GRID_CELLS) return 0;
    memset(sPrev, 0xFF, sizeof(int16_t) * size_t(g.cols * g.rows));
    // A start off the floor (mid-jump, on a wall's edge) begins from a floor cell beside it.
    if (!Passable(g, sx, sy)) {
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; dy++)
            for (int dx = -1; dx <= 1 && !found; dx++)
                if (Passable(g, sx + dx, sy + dy)) sx += dx, sy += dy, found = true;
        if (!found) return 0;
    }
    const int start = sy * g.cols + sx;
    sPrev[start] = int16_t(start);
    int head = 0, tail = 0;
    sQueue[tail++] = uint16_t(start);
    int found = -1;
    while (head < tail) {
        const int entry = sQueue[head++];
        if (entry >> kWaitShift) {  // the extra moves of a rim: back in the queue
            sQueue[tail++] = uint16_t(entry - (1 << kWaitShift));
            continue;
        }
        const int at = entry;
        const int cx = at % g.cols, cy = at / g.cols;
        if (Abs(cx - gx) <= 1 && Abs(cy - gy) <= 1) {
            found = at;
            break;
        }
        const PortBotCell* here = &g.cells[at];
        // A floor also leaps: off a ledge onto the floor below a wall cell
        // beside it, or up by a jump pad's flight.
        const bool leaps = here->walkable;
        for (int m = 0; m < 8; m++) {
            const int x = cx + kStep[m][0], y = cy + kStep[m][1];
            if (x < 0 || y < 0 || x >= g.cols || y >= g.rows) continue;
            const PortBotCell* to = Passable(g, x, y);
            int next = y * g.cols + x;
            if (!to) {
                if (!leaps || (g.cells[next].flags & PORT_BOT_CELL_FALLEN)) continue;
                next = FallLanding(g, x, y, here->z);
                if (next < 0 && m != 2) next = JumpLanding(g, x, y, here->z);  // up a low wall, not down the screen
                if (next < 0 || sPrev[next] >= 0) continue;
            } else {
                if (sPrev[next] >= 0) continue;
                if (m >= 4 && (!Passable(g, x, cy) || !Passable(g, cx, y))) continue;  // no cutting corners
                if (!ClimbAllowed(to, m) || !DropAllowed(here, to)) continue;
            }
            sPrev[next] = int16_t(at);
            sQueue[tail++] = uint16_t(next | ExtraCost(&g.cells[next]) << kWaitShift);
        }
        if (leaps && (here->flags & PORT_BOT_CELL_JUMP_PAD)) {
            const int next = PadLanding(g, cx, cy, here->z);
            if (next >= 0 && sPrev[next] < 0) {
                sPrev[next] = int16_t(at);
                sQueue[tail++] = uint16_t(next);
            }
        }
    }
    if (found < 0) return 0;
    int next = found, moves = found == start ? 0 : 1;
    while (sPrev[next] != start) next = sPrev[next], moves++;  // the start's own prev ends at once
    if (steps) *steps = moves;
    *nx = next % g.cols;
    *ny = next / g.cols;
    const PortBotCell* s = &g.cells[start];
    const PortBotCell* n = &g.cells[next];
    *jump = n->z < s->z - kDropLimit && !((s->flags | n->flags) & PORT_BOT_CELL_STAIRS);
    return 1;
}

}  // namespace

// Around the gimmicks, edges and bodies first, then around the bodies alone,
// through them when there is no other way (a body covers only part of a cell).
int NextCell(const PortBotGrid& g, int sx, int sy, int gx, int gy, int* nx, int* ny, int* jump, int* steps) {
    uint16_t avoid = kAroundObjects;
    int found = 0;
    for (;;) {
        sAvoid = avoid;
        sAvoided = 0;
        found = Search(g, sx, sy, gx, gy, nx, ny, jump, steps);
        // A search that walked round nothing is the whole answer.
        if (found || !avoid || !sAvoided) break;
        // Bodies alone are walked round next, unless only they were.
        avoid = avoid != PORT_BOT_CELL_SOLID && (sAvoided & ~PORT_BOT_CELL_SOLID) ? PORT_BOT_CELL_SOLID : 0;
    }
    sAvoid = 0;
    return found;
}

void DetourOrder(int dx, int dy, int order[8]) {
    const int score[8] = {dx,  (dx + 2 * dy) * 7 / 10,  2 * dy,  (2 * dy - dx) * 7 / 10,
                          -dx, -7 * (dx + 2 * dy) / 10, -2 * dy, (dx - 2 * dy) * 7 / 10};
    for (int i = 0; i < 8; i++) order[i] = i;
    for (int i = 0; i < 7; i++)
        for (int j = i + 1; j < 8; j++)
            if (score[order[j]] > score[order[i]]) {
                int t = order[i];
                order[i] = order[j];
                order[j] = t;
            }
}

uint16_t DetourKeys(int direction) {
    static constexpr uint16_t kKeys[8] = {
        PORT_BOT_KEY_RIGHT, PORT_BOT_KEY_RIGHT | PORT_BOT_KEY_DOWN,
        PORT_BOT_KEY_DOWN,  PORT_BOT_KEY_LEFT | PORT_BOT_KEY_DOWN,
        PORT_BOT_KEY_LEFT,  PORT_BOT_KEY_LEFT | PORT_BOT_KEY_UP,
        PORT_BOT_KEY_UP,    PORT_BOT_KEY_RIGHT | PORT_BOT_KEY_UP,
    };
    return kKeys[direction & 7];
}

}  // namespace PortBot
