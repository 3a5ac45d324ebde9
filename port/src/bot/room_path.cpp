// The automatic player's way through a room: a breadth-first search over the
// generated room's cells (eight moves, no corner cutting, a rim over a drop
// dearer than a floor, a climb of more than a few pixels only by a jump up a
// low wall, stairs or a jump pad; a flight of stairs up a wall is climbed from
// the floor below its base, upward only; a fall off the side of a cell a
// platform's edge runs through lands only on a whole floor; a cell the
// player fell off is neither walked nor leapt over, nor is one a solid body
// stands on; one a body covers whole is no floor), and the detour
// directions when no path helps. A cell marked fallen off, or covered whole,
// is no leap's landing either. A pad's flight lands where one from that pad
// was seen to land.
#include <cstring>

#include "bot/bot.h"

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

bool Barred(const PathRules& rules, int from, int to) {
    for (int b = 0; b < rules.barredCount; b++)
        if (rules.barred[b][0] == from && rules.barred[b][1] == to) return true;
    return false;
}

// Each cell's standing in a pass, worked out once as the pass begins.
enum : uint8_t { CELL_SHUT, CELL_OPEN, CELL_AVOIDED };
uint8_t sOpen[PORT_BOT_GRID_CELLS];

// Cells no pass walks: those fallen off, and those a body covers whole.
constexpr uint16_t kNoFloor = PORT_BOT_CELL_FALLEN | PORT_BOT_CELL_COVERED;

// With the rules' landOffBodies, a pass that walks round bodies lands no
// fall, jump or pad's flight on a cell a body stands on either: the walk on
// from there would start where the pass cannot, and a search begun there
// takes another pass, whose way can lead straight back to the leap (a walk
// in a ring). The cell counts as one walked round, so the pass through
// bodies still comes.
bool LandsOnABody(const PortBotCell& c, bool landOffBodies) {
    if (!landOffBodies || !(c.flags & sAvoid & PORT_BOT_CELL_SOLID)) return false;
    sAvoided |= PORT_BOT_CELL_SOLID;
    return true;
}

void MarkOpen(const PortBotGrid& g) {
    for (int i = 0; i < g.cols * g.rows; i++) {
        const PortBotCell& c = g.cells[i];
        sOpen[i] = (c.flags & kNoFloor) || !(c.walkable || Stairs(&c)) ? CELL_SHUT
                   : (c.flags & sAvoid)                                ? CELL_AVOIDED
                                                                       : CELL_OPEN;
    }
}

// A floor cell, or a stair cell of a wall (climbed, not walked).
const PortBotCell* Passable(const PortBotGrid& g, int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= g.cols || cy >= g.rows) return nullptr;
    const int i = cy * g.cols + cx;
    if (sOpen[i] == CELL_OPEN) return &g.cells[i];
    if (sOpen[i] == CELL_AVOIDED) sAvoided |= g.cells[i].flags & sAvoid;
    return nullptr;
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


constexpr int kLeapRows = 20;  // rows a fall or a pad's flight is looked for over

// The highest wall the rules' jumps climb.
int JumpRise(const PathRules& rules) { return rules.jumpRise > kJumpRise ? rules.jumpRise : kJumpRise; }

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

// A wall cell whose top is a floor higher than z (the face of a raised
// block or platform, not the drop below a ledge): no fall past it, only a
// jump up it. A cell with no floor above carries the none mark's height.
constexpr int kNoFloorAbove = -4096;
bool RisesAbove(const PortBotCell& wall, int z) { return wall.z > kNoFloorAbove && wall.z < z - kDropLimit; }

// A walk off a cell a platform's edge runs through, to the left or right
// (straight or aslant): its floor ends inside that cell, and the drift of
// the fall carries the player only just past the column's border, so it
// lands only on a whole floor there (no platform edge through it).
bool SideFallLands(const PortBotCell* from, int move, const PortBotCell* landing) {
    if (kStep[move][0] == 0 || !(from->flags & PORT_BOT_CELL_EDGE)) return true;
    return !(landing->flags & PORT_BOT_CELL_EDGE);
}

// A jump from a floor at height z into the wall cell (x, y): the higher floor
// up the same column a full jump lands on (at most `rise` higher, about as
// many rows further as it is higher, a row of slack); -1 without one.
int JumpLanding(const PortBotGrid& g, int x, int y, int z, int rise) {
    for (int r = y; r >= 0 && r >= y - kLeapRows; r--) {
        const PortBotCell* c = &g.cells[r * g.cols + x];
        if (!c->walkable) continue;
        const int up = z - c->z;
        if (up <= kDropLimit || up > rise || Abs((y - r) * 16 - up) > 16) return -1;
        return r * g.cols + x;
    }
    return -1;
}

// A pad covers two columns; (x, y) is one of its cells. Its left column:
// x - 1 when that cell is the pad's too.
int PadLeftColumn(const PortBotGrid& g, int x, int y) {
    return x > 0 && (g.cells[y * g.cols + x - 1].flags & PORT_BOT_CELL_JUMP_PAD) ? x - 1 : x;
}

// A flight seen (the rules') from the pad cell (x, y) or one beside it (the
// pad's four cells) onto a floor higher than z: the cell landed on, else -1.
int SeenLanding(const PortBotGrid& g, const PathRules& rules, int x, int y, int z) {
    for (int i = rules.flightCount - 1; i >= 0; i--) {
        const int from = rules.flights[i][0], to = rules.flights[i][1];
        if (from >= g.cols * g.rows || to >= g.cols * g.rows) continue;
        const int fx = from % g.cols, fy = from / g.cols;
        if (Abs(fx - x) > 1 || Abs(fy - y) > 1 || !(g.cells[from].flags & PORT_BOT_CELL_JUMP_PAD)) continue;
        const PortBotCell& c = g.cells[to];
        if (c.walkable && !(c.flags & PORT_BOT_CELL_FALLEN) && c.z < z - kDropLimit) return to;
    }
    return -1;
}

// A jump pad's flight from its cell (x, y): where a flight from this pad was
// seen to land, else the first higher floor up the pad's two columns (it
// rises to the top of the wall it stands at the foot of, whose rim lies over
// one of them; that rim may carry the higher platform's own pad), -1
// without one.
int PadLanding(const PortBotGrid& g, const PathRules& rules, int x, int y, int z) {
    if (const int seen = SeenLanding(g, rules, x, y, z); seen >= 0) return seen;
    const int left = PadLeftColumn(g, x, y);
    for (int r = y - 1; r >= 0 && r >= y - kLeapRows; r--)
        for (int dx = 0; dx <= 1; dx++) {
            const int cx = left + dx;
            if (cx >= g.cols) continue;
            const PortBotCell* c = &g.cells[r * g.cols + cx];
            if (c->walkable && c->z < z - kDropLimit) return r * g.cols + cx;
        }
    return -1;
}

}  // namespace

int CellFloor(const PortBotGrid& grid, int cx, int cy, int* z, int* flags) {
    if (cx < 0 || cy < 0 || cx >= grid.cols || cy >= grid.rows) return 0;
    const PortBotCell* c = &grid.cells[cy * grid.cols + cx];
    if ((c->flags & PORT_BOT_CELL_FALLEN) || !(c->walkable || Stairs(c))) return 0;
    *z = c->z;
    *flags = c->flags;
    return 1;
}

namespace {

// A search under way: its grid, ends, rules, queue, the pass's marks walked
// round and, once over, the cell reached near the goal (-1 none).
struct Job {
    const PortBotGrid* grid;
    int sx, sy, gx, gy;  // as asked (the start may move onto a floor beside it)
    PathRules rules;
    int start;
    int head, tail;
    int found;
    uint16_t avoid;
    bool running;
};
Job sJob;

// Sets the job up for a pass; false when the start has no floor.
bool Begin(const PortBotGrid& g, int sx, int sy, int gx, int gy, const PathRules& rules, uint16_t avoid) {
    sJob = Job{&g, sx, sy, gx, gy, rules, -1, 0, 0, -1, avoid, false};
    sAvoid = avoid;
    sAvoided = 0;
    if (g.cols <= 0 || g.rows <= 0 || g.cols * g.rows > PORT_BOT_GRID_CELLS) return false;
    memset(sPrev, 0xFF, sizeof(int16_t) * size_t(g.cols * g.rows));
    MarkOpen(g);
    // The player's own cell is left by its own moves even where the pass
    // keeps out of such cells (a gimmick's, an edge's): a start moved beside
    // it would take a first step no walk makes, over a rim or past a corner.
    // (A cell whose middle a body covers is left from beside it, round the body.)
    if (sx >= 0 && sy >= 0 && sx < g.cols && sy < g.rows && sOpen[sy * g.cols + sx] == CELL_AVOIDED &&
        !(g.cells[sy * g.cols + sx].flags & PORT_BOT_CELL_SOLID))
        sOpen[sy * g.cols + sx] = CELL_OPEN;
    // A start off the floor (mid-jump, on a wall's edge) begins from a floor cell beside it.
    if (!Passable(g, sx, sy)) {
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; dy++)
            for (int dx = -1; dx <= 1 && !found; dx++)
                if (Passable(g, sx + dx, sy + dy)) sx += dx, sy += dy, found = true;
        if (!found) return false;
    }
    sJob.start = sy * g.cols + sx;
    sPrev[sJob.start] = int16_t(sJob.start);
    sQueue[sJob.tail++] = uint16_t(sJob.start);
    sJob.running = true;
    return true;
}

// Takes up to `budget` entries off the queue: 1 when a cell near the goal
// is reached, 0 when the queue ran out, -1 when the budget did.
int Run(int budget) {
    const PortBotGrid& g = *sJob.grid;
    const int gx = sJob.gx, gy = sJob.gy;
    const PathRules& rules = sJob.rules;
    const int rise = JumpRise(rules);
    const bool landOff = rules.landOffBodies;
    int head = sJob.head, tail = sJob.tail;
    sAvoid = sJob.avoid;
    // Rows by a multiply: exact for the grid's cells (fewer than 2^13, rows
    // under 170 cells wide).
    const uint32_t rowScale = (1u << 20) / uint32_t(g.cols) + 1;
    const auto open = [&g](int i) {
        if (sOpen[i] == CELL_OPEN) return true;
        if (sOpen[i] == CELL_AVOIDED) sAvoided |= g.cells[i].flags & sAvoid;
        return false;
    };
    int result = 0;
    while (head < tail) {
        if (budget-- <= 0) {
            result = -1;
            break;
        }
        const int entry = sQueue[head++];
        if (entry >> kWaitShift) {  // the extra moves of a rim: back in the queue
            sQueue[tail++] = uint16_t(entry - (1 << kWaitShift));
            continue;
        }
        const int at = entry;
        const int cy = int((uint32_t(at) * rowScale) >> 20), cx = at - cy * g.cols;
        if (Abs(cx - gx) <= 1 && Abs(cy - gy) <= 1) {
            sJob.found = at;
            result = 1;
            break;
        }
        const PortBotCell* here = &g.cells[at];
        bool barredFrom = false;
        for (int b = 0; b < rules.barredCount; b++) barredFrom = barredFrom || rules.barred[b][0] == at;
        // A floor also leaps: off a ledge onto the floor below a wall cell
        // beside it, or up by a jump pad's flight.
        const bool leaps = here->walkable;
        for (int m = 0; m < 8; m++) {
            const int x = cx + kStep[m][0], y = cy + kStep[m][1];
            if (x < 0 || y < 0 || x >= g.cols || y >= g.rows) continue;
            int next = y * g.cols + x;
            if (!open(next)) {
                if (!leaps || (g.cells[next].flags & PORT_BOT_CELL_FALLEN)) continue;
                next = RisesAbove(g.cells[next], here->z) ? -1 : FallLanding(g, x, y, here->z);
                if (next >= 0 && !SideFallLands(here, m, &g.cells[next])) continue;
                // Up a low wall, not down the screen.
                if (next < 0 && m != 2) next = JumpLanding(g, x, y, here->z, rise);
                if (next < 0 || sPrev[next] >= 0 || (g.cells[next].flags & kNoFloor) ||
                    LandsOnABody(g.cells[next], landOff))
                    continue;
            } else {
                if (sPrev[next] >= 0) continue;
                if (m >= 4 && (!open(cy * g.cols + x) || !open(y * g.cols + cx))) continue;  // no cutting corners
                const PortBotCell* to = &g.cells[next];
                if (!ClimbAllowed(to, m) || !DropAllowed(here, to)) continue;
                if (barredFrom && Barred(rules, at, next)) continue;
            }
            sPrev[next] = int16_t(at);
            sQueue[tail++] = uint16_t(next | ExtraCost(&g.cells[next]) << kWaitShift);
        }
        if (leaps && (here->flags & PORT_BOT_CELL_JUMP_PAD)) {
            const int next = PadLanding(g, rules, cx, cy, here->z);
            if (next >= 0 && sPrev[next] < 0 && !LandsOnABody(g.cells[next], landOff)) {
                sPrev[next] = int16_t(at);
                sQueue[tail++] = uint16_t(next);
            }
        }
    }
    sJob.head = head, sJob.tail = tail;
    if (result >= 0) sJob.running = false;
    return result;
}

// The pass after one that found nothing: bodies alone are walked round
// next, unless only they were; 0xFFFF when there is none.
uint16_t NextPass() {
    if (!sJob.avoid || !sAvoided) return 0xFFFF;
    return sJob.avoid != PORT_BOT_CELL_SOLID && (sAvoided & ~PORT_BOT_CELL_SOLID) ? PORT_BOT_CELL_SOLID : 0;
}

// The found job's first move and its length.
void Answer(int* nx, int* ny, int* jump, int* steps) {
    const PortBotGrid& g = *sJob.grid;
    const int start = sJob.start;
    int next = sJob.found, moves = next == start ? 0 : 1;
    while (sPrev[next] != start) next = sPrev[next], moves++;  // the start's own prev ends at once
    if (steps) *steps = moves;
    *nx = next % g.cols;
    *ny = next / g.cols;
    const PortBotCell* s = &g.cells[start];
    const PortBotCell* n = &g.cells[next];
    *jump = n->z < s->z - kDropLimit && !((s->flags | n->flags) & PORT_BOT_CELL_STAIRS);
}

// Begins the first pass that has a start on the floor, from `avoid` on
// (around the gimmicks, edges and bodies first, then around the bodies
// alone, through them when there is no other way: a body covers only part
// of a cell); false when none has.
bool BeginPasses(const PortBotGrid& g, int sx, int sy, int gx, int gy, const PathRules& rules, uint16_t avoid) {
    for (;;) {
        if (Begin(g, sx, sy, gx, gy, rules, avoid)) return true;
        avoid = NextPass();
        if (avoid == 0xFFFF) return false;
    }
}

// Runs the passes within the budget: as Run.
int RunPasses(int budget) {
    for (;;) {
        const int before = sJob.head;
        const int r = Run(budget);
        if (r != 0) return r;
        budget -= sJob.head - before;
        const uint16_t pass = NextPass();
        if (pass == 0xFFFF) return 0;
        const Job asked = sJob;
        if (!BeginPasses(*asked.grid, asked.sx, asked.sy, asked.gx, asked.gy, asked.rules, pass)) return 0;
    }
}

}  // namespace

int NextCell(const PortBotGrid& g, int sx, int sy, int gx, int gy, int* nx, int* ny, int* jump, int* steps,
             const PathRules& rules) {
    const int found = BeginPasses(g, sx, sy, gx, gy, rules, kAroundObjects) ? RunPasses(0x7FFFFFFF) : 0;
    sAvoid = 0;
    sJob.running = false;  // not one to take up again
    if (found <= 0) return 0;
    Answer(nx, ny, jump, steps);
    return 1;
}

namespace {

// What searches found, the last two kept: the ends asked, the cells'
// digest, and the path from the start to the cell reached (none: length 0).
struct Known {
    bool valid;
    int sx, sy, gx, gy;
    uint64_t digest;
    int length;
    int16_t path[PORT_BOT_GRID_CELLS];
};
Known sKnown[2];
int sKnownNext;
uint64_t sJobDigest;  // of the cells the running search was begun on

constexpr uint64_t kDigestMul = 0x100000001B3u;

// The cells' digest: four lanes of cells, each its own chain of multiplies,
// joined at the end.
uint64_t CellsDigest(const PortBotCell* cells, int n) {
    uint64_t lane[4] = {0, 1, 2, 3};
    const auto mix = [](uint64_t l, const PortBotCell& c) {
        const uint64_t v = uint64_t(uint32_t(c.z)) | uint64_t(c.flags) << 32 | uint64_t(c.walkable) << 48;
        l = (l ^ v) * kDigestMul;
        return l ^ l >> 29;
    };
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; k++) lane[k] = mix(lane[k], cells[i + k]);
    for (; i < n; i++) lane[0] = mix(lane[0], cells[i]);
    for (int k = 1; k < 4; k++) lane[0] = (lane[0] ^ lane[k] ^ lane[0] >> 31) * kDigestMul;
    return lane[0];
}

// The cells last digested and their digest: cells unchanged since (as on
// most frames of a room) cost a compare, not a digest.
PortBotCell sDigestCells[PORT_BOT_GRID_CELLS];
int sDigestCount = -1;
uint64_t sDigestLast;

uint64_t Digest(const PortBotGrid& g, const PathRules& rules) {
    uint64_t h = uint64_t(g.cols) * 0x9E3779B97F4A7C15u ^ uint64_t(g.rows);
    for (int b = 0; b < rules.barredCount; b++)
        h = (h ^ (uint64_t(rules.barred[b][0]) << 16 | rules.barred[b][1])) * kDigestMul;
    for (int i = 0; i < rules.flightCount; i++)
        h = (h ^ (uint64_t(rules.flights[i][0]) << 16 | rules.flights[i][1]) << 1) * kDigestMul;
    if (rules.landOffBodies) h = (h ^ 1) * kDigestMul;
    const int n = g.cols > 0 && g.rows > 0 && g.cols * g.rows <= PORT_BOT_GRID_CELLS ? g.cols * g.rows : 0;
    if (n != sDigestCount || memcmp(g.cells, sDigestCells, sizeof(PortBotCell) * size_t(n)) != 0) {
        memcpy(sDigestCells, g.cells, sizeof(PortBotCell) * size_t(n));
        sDigestCount = n;
        sDigestLast = CellsDigest(g.cells, n);
    }
    h = (h ^ sDigestLast) * kDigestMul;
    return h ^ h >> 29;
}

// The digest of the cells with the search's rules: a search with another
// jump, or landing otherwise by bodies, is another search of the same cells.
uint64_t SearchDigest(const PortBotGrid& g, const PathRules& rules) {
    return Digest(g, rules) ^ uint64_t(JumpRise(rules) - kJumpRise) * 0x9E3779B97F4A7C15ull;
}

// The running search's path, kept.
void Keep(int found, uint64_t digest) {
    Known& k = sKnown[sKnownNext];
    sKnownNext ^= 1;
    k = Known{true, sJob.sx, sJob.sy, sJob.gx, sJob.gy, digest, 0, {}};
    if (!found) return;
    int n = 0;
    for (int at = sJob.found;; at = sPrev[at]) {
        k.path[n++] = int16_t(at);
        if (at == sJob.start || n >= PORT_BOT_GRID_CELLS) break;
    }
    for (int i = 0; i < n / 2; i++) {
        const int16_t t = k.path[i];
        k.path[i] = k.path[n - 1 - i];
        k.path[n - 1 - i] = t;
    }
    k.length = n;
}

// A known path's move from its cell `i` on.
int Step(const PortBotGrid& g, const Known& k, int i, int* nx, int* ny, int* jump, int* steps) {
    const int from = k.path[i], next = k.path[i + 1 < k.length ? i + 1 : i];
    *nx = next % g.cols;
    *ny = next / g.cols;
    if (steps) *steps = k.length - 1 - i;
    const PortBotCell* s = &g.cells[from];
    const PortBotCell* n = &g.cells[next];
    *jump = n->z < s->z - kDropLimit && !((s->flags | n->flags) & PORT_BOT_CELL_STAIRS);
    return 1;
}

}  // namespace

int NextCellWithin(const PortBotGrid& g, int sx, int sy, int gx, int gy, int budget, int* nx, int* ny, int* jump,
                   int* steps, const PathRules& rules) {
    const uint64_t digest = SearchDigest(g, rules);
    for (const Known& k : sKnown)
        if (k.valid && k.sx == sx && k.sy == sy && k.gx == gx && k.gy == gy && k.digest == digest) {
            return k.length ? Step(g, k, 0, nx, ny, jump, steps) : 0;  // as the search from this start gave
        }
    int r;
    if (sJob.running && sJob.grid == &g && sJob.sx == sx && sJob.sy == sy && sJob.gx == gx && sJob.gy == gy &&
        sJobDigest == digest) {
        r = RunPasses(budget);
    } else {
        sJobDigest = digest;
        r = BeginPasses(g, sx, sy, gx, gy, rules, kAroundObjects) ? RunPasses(budget) : 0;
    }
    sAvoid = 0;
    if (r >= 0) {
        sJob.running = false;
        Keep(r, digest);
        if (!r) return 0;
        Answer(nx, ny, jump, steps);
        return 1;
    }
    // Still searching: the way a search of these cells found toward the
    // same goal, from the player's cell on it.
    for (const Known& k : sKnown) {
        if (!k.valid || k.gx != gx || k.gy != gy || k.digest != digest) continue;
        if (!k.length) return 0;
        for (int i = 0; i < k.length; i++)
            if (k.path[i] == sy * g.cols + sx) return Step(g, k, i, nx, ny, jump, steps);
    }
    return -1;
}

namespace {

// Whole searches' answers, the last few kept: the ends asked, the cells'
// digest, and the answer.
struct KeptAnswer {
    bool valid;
    int sx, sy, gx, gy;
    uint64_t digest;
    int found, nx, ny, jump, steps;
};
constexpr int kKeptAnswers = 4;
KeptAnswer sAnswers[kKeptAnswers];
int sAnswerNext;

}  // namespace

int NextCellKept(const PortBotGrid& g, int sx, int sy, int gx, int gy, int* nx, int* ny, int* jump, int* steps,
                 const PathRules& rules) {
    const auto give = [&](const KeptAnswer& a) {
        if (a.found) {
            *nx = a.nx, *ny = a.ny, *jump = a.jump;
            if (steps) *steps = a.steps;
        }
        return a.found;
    };
    const uint64_t digest = SearchDigest(g, rules);
    for (const KeptAnswer& a : sAnswers)
        if (a.valid && a.sx == sx && a.sy == sy && a.gx == gx && a.gy == gy && a.digest == digest) return give(a);
    KeptAnswer a{true, sx, sy, gx, gy, digest, 0, 0, 0, 0, 0};
    a.found = NextCell(g, sx, sy, gx, gy, &a.nx, &a.ny, &a.jump, &a.steps, rules);
    sAnswers[sAnswerNext] = a;
    sAnswerNext = (sAnswerNext + 1) % kKeptAnswers;
    return give(a);
}

void BarMoves(PathRules* rules, const uint16_t (*moves)[2], int count) {
    rules->barredCount = count < 0 ? 0 : count > PORT_BOT_FELL_MOVES ? PORT_BOT_FELL_MOVES : count;
    for (int b = 0; b < rules->barredCount; b++) rules->barred[b][0] = moves[b][0], rules->barred[b][1] = moves[b][1];
}

void SeePadFlights(PathRules* rules, const uint16_t (*flights)[2], int count) {
    rules->flightCount = count < 0 ? 0 : count > PORT_BOT_PAD_FLIGHTS ? PORT_BOT_PAD_FLIGHTS : count;
    for (int i = 0; i < rules->flightCount; i++)
        rules->flights[i][0] = flights[i][0], rules->flights[i][1] = flights[i][1];
}

void ForgetPaths() {
    sKnown[0].valid = sKnown[1].valid = false;
    for (KeptAnswer& a : sAnswers) a.valid = false;
    sJob.running = false;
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
