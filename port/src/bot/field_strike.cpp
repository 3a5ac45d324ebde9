// Striking a closed door: alone of the doors near it, from a stand of its
// own, and things in its way struck first.
#include "bot/field_rules.h"

#include <cstring>

namespace PortBot {

constinit BotStrikes gBotStrikes;

namespace {

// The game strikes every door within 20 px of the attack's point, the first
// door in its list winning. With another door that near the target, the
// strike is made facing away from it (straight up or down, left or right)
// from a stand before the target, so that the point misses the other door;
// the keys walk to that stand first. False when no other door is that near.
constexpr int kStrikeBox = 20;
}  // namespace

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
        *keys = Toward(wx, wy, 1);
    else
        *keys = m < 2 ? uint16_t(KEY_A | face) : m == 11 ? face : uint16_t(0);
    return true;
}
namespace {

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
    for (int k = 0; k < 8; k++)
        if (!(gBotStrikes.ownTried & (1u << k)) && SwingLandsAlone(f.field, side, k, f.px, f.py)) {
            gBotStrikes.ownSwing = k, gBotStrikes.ownX = f.px, gBotStrikes.ownY = f.py;
            return true;
        }
    const FldPos* target = PortBotGetRecords()->doorPos[side];
    const int tx = AsPos(target)->x >> 8, ty = AsPos(target)->y >> 8;
    int best = -1, bestDist = 0;
    for (int k = 0; k < 8; k++) {
        const Swing& w = kSwings[k];
        const int sx = tx - (w.x0 + w.x1) / 2, sy = ty - (w.y0 + w.y1) / 2;
        const int d = Abs(sx - f.px) + Abs(sy - f.py);
        if ((gBotStrikes.ownTried & (1u << k)) || !SwingLandsAlone(f.field, side, k, sx, sy) ||
            !StandOnFloor(f, sx, sy, doorZ) || (best >= 0 && d >= bestDist))
            continue;
        best = k, bestDist = d, gBotStrikes.ownX = sx, gBotStrikes.ownY = sy;
    }
    gBotStrikes.ownSwing = best;
    return best >= 0;
}
}  // namespace

bool OwnStandKeys(Frame& f, int side, bool inReach, int dx, int dy, int doorZ, uint16_t* keys) {
    const int room = f.field.room;
    if (gBotStrikes.ownRoom != room || gBotStrikes.ownSide != side) {
        gBotStrikes.ownRoom = room, gBotStrikes.ownSide = side;
        gBotStrikes.ownFrames = gBotStrikes.ownSwings = gBotStrikes.ownTried = 0;
        gBotStrikes.ownSwing = -1;
    }
    if (!PortBotGetRecords()->doorPos[side] || (f.field.doors[side].flags & PORT_BOT_DOOR_OPEN) ||
        side == gBotSupply.remakeSide || f.field.airborne)
        return false;
    if (gBotStrikes.ownFrames <= kOwnStandAfter) {
        if (inReach) gBotStrikes.ownFrames++;
        return false;
    }
    if (gBotStrikes.ownSwings >= PortBot::kOwnStandSwings || Abs(dx) > kOwnStandFar || Abs(dy) > kOwnStandFar ||
        Abs(doorZ - f.pz) > 16)
        return false;
    if (gBotStrikes.ownSwing < 0) {
        gBotStrikes.ownHeld = 0;
        if (!ChooseOwnStand(f, side, doorZ)) {
            PortLog("bot: frame %u room %d door side %d: no stand left to strike it from, %d swings made",
                    unsigned(f.frame), room, side, gBotStrikes.ownSwings);
            gBotStrikes.ownSwings = PortBot::kOwnStandSwings;
            return false;
        }
        PortLog(
            "bot: frame %u room %d door side %d: the usual strikes have not landed, struck %s from %d,%d "
            "(player %d,%d)",
            unsigned(f.frame), room, side, kSwings[gBotStrikes.ownSwing].name, gBotStrikes.ownX, gBotStrikes.ownY, f.px,
            f.py);
    }
    const int wx = gBotStrikes.ownX - f.px, wy = gBotStrikes.ownY - f.py;
    const uint32_t m = f.frame % 12;
    if (Abs(wx) <= kOwnStandNear && Abs(wy) <= kOwnStandNear) {
        *keys = m < 2 ? uint16_t(KEY_A | kSwings[gBotStrikes.ownSwing].keys) : uint16_t(0);
        if (m != 0) return true;
        if (++gBotStrikes.ownSwings == PortBot::kOwnStandSwings)
            PortLog("bot: frame %u room %d door side %d: strikes from a stand of its own given up after %d swings",
                    unsigned(f.frame), room, side, gBotStrikes.ownSwings);
        else if (gBotStrikes.ownSwings % kOwnStandSwingsEach == 0)  // this stand's swings missed: the next one
            gBotStrikes.ownTried |= uint8_t(1u << gBotStrikes.ownSwing), gBotStrikes.ownSwing = -1;
        return true;
    }
    gBotStrikes.ownHeld = gBotFrame.still ? gBotStrikes.ownHeld + 1 : 0;
    if (gBotStrikes.ownHeld >= kHeldFrames) {  // held short of the stand: the next one
        gBotStrikes.ownTried |= uint8_t(1u << gBotStrikes.ownSwing);
        gBotStrikes.ownSwing = -1;
    }
    *keys = Toward(wx, wy, 1);
    return true;
}
namespace {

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
// kThingApproachFrames it is left for the visit (one log line). 1 strike from
// here, 0 walk on, -1 left.
constexpr int kWayHeldFrames = 120;
constexpr int kWaySwingX = 36, kWaySwingY = 20;  // px from the thing a swing still strikes it

int WayThingApproach(const Frame& f, const PortBotPoint& thing, int h, int dx, int dy) {
    if (ThingApproached(h)) {
        PortLog("bot: frame %u the thing at %d,%d in the way in room %d left: not reached in %d frames",
                unsigned(f.frame), thing.x, thing.y, f.field.room, kThingApproachFrames);
        return -1;
    }
    return gBotStrikes.reach[h] > kWayHeldFrames && Abs(dx) <= kWaySwingX && Abs(dy) <= kWaySwingY ? 1 : 0;
}
}  // namespace

bool ThingLeft(int x, int y) { return gBotStrikes.struck[TargetHash(x, y)] > kThingStrikes; }

void ThingStruck(int h) {
    if (gBotStrikes.struck[h] < 255) gBotStrikes.struck[h]++;
}

bool ThingApproached(int h) {
    if (++gBotStrikes.reach[h] <= kThingApproachFrames) return false;
    gBotStrikes.reach[h] = 0;
    gBotStrikes.struck[h] = kThingStrikes + 1;
    return true;
}

void ThingsAfresh() { memset(gBotStrikes.struck, 0, sizeof gBotStrikes.struck); }

bool WayThingKeys(const Frame& f, int side, int doorX, int doorY, int doorZ, uint16_t* keys) {
    const int room = f.field.room;
    if (room < 0 || room >= PORT_BOT_ROOMS || gBotDoorTries.triedSide[room][side] == 0 ||
        (gBotFalls.fellCount[room] == 0 && gBotFalls.fellMoveCount[room] == 0) || f.field.airborne ||
        Abs(f.pz - doorZ) > kWayLevel)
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
        if (door || Abs(p.z - doorZ) > kWayLevel || ThingLeft(p.x, p.y) || d > kWayAhead ||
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
            *keys = Toward(dx - (dx > 0 ? kWayStand : -kWayStand), dy, 2);
            return true;
        }
    }
    const uint32_t r = f.frame % 10;
    if (r == 0) {
        if (gBotStrikes.wayThing != h)
            PortLog("bot: frame %u strikes the thing at %d,%d in the way to room %d door side %d", unsigned(f.frame),
                    thing->x, thing->y, room, side);
        ThingStruck(h);
        gBotStrikes.wayThing = h;
    }
    *keys = r <= 5 ? Toward(dx, dy, 0) : r <= 8 ? uint16_t(KEY_A) : uint16_t(0);
    return true;
}
void StrikesNewVisit() { gBotStrikes.ownRoom = -1; }

}  // namespace PortBot
