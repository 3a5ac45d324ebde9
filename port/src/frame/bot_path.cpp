// The automatic player's way through a room: a breadth-first search over the
// generated room's cells (eight moves, no corner cutting, long drops only by
// stairs or a jump pad), and the detour directions when no path helps.
#include <cstring>

#include "frame/bot.h"

namespace PortBot {

namespace {

// The eight moves in the order they are tried.
constexpr int kStep[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
constexpr int kDropLimit = 4;  // pixels a walk may fall without stairs or a pad

// Fixed work arrays: no allocation in the frame.
int16_t sPrev[PORT_BOT_GRID_CELLS];
uint16_t sQueue[PORT_BOT_GRID_CELLS];

const PortBotCell* Walkable(const PortBotGrid& g, int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= g.cols || cy >= g.rows) return nullptr;
    const PortBotCell* c = &g.cells[cy * g.cols + cx];
    return c->walkable ? c : nullptr;
}

bool DropAllowed(const PortBotCell* from, const PortBotCell* to) {
    if (to->z >= from->z - kDropLimit) return true;
    return ((from->flags | to->flags) & (PORT_BOT_CELL_STAIRS | PORT_BOT_CELL_JUMP_PAD)) != 0;
}

int Abs(int v) { return v < 0 ? -v : v; }

}  // namespace

int CellFloor(const PortBotGrid& grid, int cx, int cy, int* z, int* flags) {
    const PortBotCell* c = Walkable(grid, cx, cy);
    if (!c) return 0;
    *z = c->z;
    *flags = c->flags;
    return 1;
}

int NextCell(const PortBotGrid& g, int sx, int sy, int gx, int gy, int* nx, int* ny, int* jump) {
    if (g.cols <= 0 || g.rows <= 0 || g.cols * g.rows > PORT_BOT_GRID_CELLS) return 0;
    memset(sPrev, 0xFF, sizeof(int16_t) * size_t(g.cols * g.rows));
    // A start off the floor (mid-jump, on a wall's edge) begins from a floor cell beside it.
    if (!Walkable(g, sx, sy)) {
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; dy++)
            for (int dx = -1; dx <= 1 && !found; dx++)
                if (Walkable(g, sx + dx, sy + dy)) sx += dx, sy += dy, found = true;
        if (!found) return 0;
    }
    const int start = sy * g.cols + sx;
    sPrev[start] = int16_t(start);
    int head = 0, tail = 0;
    sQueue[tail++] = uint16_t(start);
    int found = -1;
    while (head < tail) {
        const int at = sQueue[head++];
        const int cx = at % g.cols, cy = at / g.cols;
        if (Abs(cx - gx) <= 1 && Abs(cy - gy) <= 1) {
            found = at;
            break;
        }
        const PortBotCell* here = &g.cells[at];
        for (int m = 0; m < 8; m++) {
            const int x = cx + kStep[m][0], y = cy + kStep[m][1];
            const PortBotCell* to = Walkable(g, x, y);
            if (!to || sPrev[y * g.cols + x] >= 0) continue;
            if (m >= 4 && (!Walkable(g, x, cy) || !Walkable(g, cx, y))) continue;  // no cutting corners
            if (!DropAllowed(here, to)) continue;
            sPrev[y * g.cols + x] = int16_t(at);
            sQueue[tail++] = uint16_t(y * g.cols + x);
        }
    }
    if (found < 0) return 0;
    int next = found;
    while (sPrev[next] != start) next = sPrev[next];  // the start's own prev ends at once
    *nx = next % g.cols;
    *ny = next / g.cols;
    const PortBotCell* s = &g.cells[start];
    const PortBotCell* n = &g.cells[next];
    *jump = n->z < s->z - kDropLimit && !((s->flags | n->flags) & PORT_BOT_CELL_STAIRS);
    return 1;
}

void DetourOrder(int dx, int dy, int order[8]) {
    const int score[8] = {dx, (dx + 2 * dy) * 7 / 10, 2 * dy, (2 * dy - dx) * 7 / 10,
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
        PORT_BOT_KEY_RIGHT,
        PORT_BOT_KEY_RIGHT | PORT_BOT_KEY_DOWN,
        PORT_BOT_KEY_DOWN,
        PORT_BOT_KEY_LEFT | PORT_BOT_KEY_DOWN,
        PORT_BOT_KEY_LEFT,
        PORT_BOT_KEY_LEFT | PORT_BOT_KEY_UP,
        PORT_BOT_KEY_UP,
        PORT_BOT_KEY_RIGHT | PORT_BOT_KEY_UP,
    };
    return kKeys[direction & 7];
}

}  // namespace PortBot
