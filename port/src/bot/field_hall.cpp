// The fixed halls (the save menu, the forward stair, things to strike, a
// wander) and a room's save point.
#include "bot/field_rules.h"

namespace PortBot {

constinit BotSave gBotSave;

constinit BotHall gBotHall;

// The save menu (a room's save point, a hall's): YES is on the left: LEFT
// pressed every 6 frames (a press while the menu slides in is lost), and
// from its 60th frame A on frames 15-16 of 30 saves; A again closes the
// summary. One log line a visit.
uint16_t SaveMenuKeys(const Frame& f) {
    if (!gBotSave.saveUsed) PortLog("bot: frame %u saving in room %d", unsigned(f.frame), f.field.room);
    gBotSave.saveUsed = 1;
    const int n = gBotSave.saveMenuFrames++;
    if (n % 6 < 2) return KEY_LEFT;
    return n >= 60 && (n % 30 == 15 || n % 30 == 16) ? KEY_A : 0;
}
namespace {

// ---- Halls ----

// The hall's target at `dist` px: given up with one log line after the door
// patience without coming 4 px nearer; then the hall is wandered for as long
// before targets count again.
bool HallTargetGivenUp(const Frame& f, int dist, const char* what) {
    if (gBotHall.hallWander > 0) return true;
    if (dist < gBotHall.hallBest - 3) {
        gBotHall.hallBest = dist;
        gBotHall.hallSince = 0;
        return false;
    }
    if (++gBotHall.hallSince <= PortBot::kDoorPatience) return false;
    PortLog("bot: frame %u hall %s given up: no nearer than %d px for %d frames", unsigned(f.frame), what,
            gBotHall.hallBest, gBotHall.hallSince);
    gBotHall.hallWander = PortBot::kDoorPatience;
    gBotHall.hallBest = kFarAway;
    gBotHall.hallSince = 0;
    return true;
}
}  // namespace

uint16_t HallKeys(Frame& f) {
    const uint32_t frame = f.frame;
    if (HallVisit(f.field.room)) gBotSave.saveUsed = 0;  // a new visit: its save menu is used again
    if (f.field.saveMenuOpen) return SaveMenuKeys(f);
    if (f.field.messageOpen || f.field.menuOpen) {
        const uint32_t m = frame % 40;
        if (m < 2) return KEY_A;
        if (m == 20 || m == 21) {
            if (MenuFrameCounted(200)) return KEY_RIGHT;  // a menu the A presses do not leave
        }
        return 0;
    }
    MenuFramesAfresh();
    const PortBotRecords* rec = PortBotGetRecords();
    if (gBotHall.hallWander > 0) gBotHall.hallWander--;
    if (rec->stairForward && (AsPos(rec->stairForward)->x >> 8) > 0 &&
        !HallTargetGivenUp(
            f, Abs((AsPos(rec->stairForward)->x >> 8) - f.px) + Abs((AsPos(rec->stairForward)->y >> 8) - f.py),
            "stair")) {
        const int sx = AsPos(rec->stairForward)->x >> 8, sy = AsPos(rec->stairForward)->y >> 8;
        if (Every300(frame)) PortLog("bot: hall stair %d,%d player %d,%d", sx, sy, f.px, f.py);
        uint16_t keys = Toward(sx - f.px, sy - f.py, 1);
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
        uint16_t keys = Toward(dx, dy, 1);
        if (Abs(dx) <= 19 && Abs(dy) <= 13 && (frame & 14) == 0) keys |= KEY_A;
        return keys;
    }
    uint16_t keys = (frame / 120) % 2 ? KEY_UP : KEY_RIGHT;
    if (frame % 30 < 2) keys |= KEY_A;
    return keys;
}
// The save point is talked to from this far below it.
constexpr int kSaveFront = 14;

// Each room's save point once a visit: talked to (A) when near, from its
// front where its body stands in the way; given up after kDoorPatience
// frames (false then, and while there is none to go to).
bool SavePointKeys(Frame& f, uint16_t* keys) {
    const PortBotField& fl = f.field;
    const PortBotRecords* rec = PortBotGetRecords();
    if (!rec->savePoint || gBotSave.saveSkip || (fl.savePointTaught && gBotSave.saveUsed)) return false;
    const Pos* p = AsPos(rec->savePoint);
    const int dx = (p->x >> 8) - f.px, dy = (p->y >> 8) - f.py;
    if (Every300(f.frame)) PortLog("bot: to the save point %d,%d player %d,%d", p->x >> 8, p->y >> 8, f.px, f.py);
    if (++gBotSave.saveFrames > PortBot::kDoorPatience) {
        PortLog("bot: frame %u save point of room %d given up after %d frames", unsigned(f.frame), fl.room,
                gBotSave.saveFrames);
        gBotSave.saveSkip = 1;
        return false;
    }
    if (Abs(dx) <= 24 && Abs(dy) <= 16) {
        *keys = (f.frame % 20 < 2 ? KEY_A : 0) | Toward(dx, dy, 4);
        return true;
    }
    // Walked to its front, where a person talks to it, when that is floor.
    const int x = p->x >> 8, y = p->y >> 8, z = p->z >> 8;
    int cz = 0, cf = 0;
    const bool front = PortBot::CellFloor(Grid(f), x >> 5, (y + kSaveFront + z) >> 4, &cz, &cf) &&
                       !(cf & PORT_BOT_CELL_SOLID) && cz == z;
    *keys = WalkTo(f, x, front ? y + kSaveFront : y, z);
    return true;
}

void SaveNewVisit() {
    gBotSave.saveUsed = 0;
    gBotSave.saveSkip = 0;
    gBotSave.saveFrames = 0;
}

void SaveMenuClosed() { gBotSave.saveMenuFrames = 0; }

void HallLeft() {
    gBotHall.hallBest = kFarAway;
    gBotHall.hallSince = gBotHall.hallWander = 0;
}

}  // namespace PortBot
