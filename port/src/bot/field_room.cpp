// A generated room's rules in their order: menus and messages, the save
// point, prize cards, enemies near, the hunts (levelling, cards), then a
// door.
#include "bot/field_rules.h"

#include <cstring>

namespace PortBot {

constinit BotLevelHunt gBotLevelHunt;

constinit BotVisit gBotVisit;

namespace {

// The wander's keys, a direction each 90 frames.
constexpr uint16_t kWander[4] = {KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_UP};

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
}  // namespace

// A point of the strike list that is one of the room's doors.
bool IsDoorPoint(const PortBotRecords* rec, const PortBotPoint& p) {
    for (int s = 0; s < 4; s++)
        if (rec->doorPos[s] && (AsPos(rec->doorPos[s])->x >> 8) == p.x && (AsPos(rec->doorPos[s])->y >> 8) == p.y)
            return true;
    return false;
}

uint16_t Hunt(Frame& f) {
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
        if (Abs(dx) <= 19 && Abs(dy) <= 13) return frame % 10 < 2 ? uint16_t(KEY_A) : Toward(dx, dy, 2);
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
        if (door || ThingLeft(p.x, p.y)) continue;
        const int d = Abs(p.x - f.px) + Abs(p.y - f.py);
        if (!target || d < targetDist) target = &p, targetDist = d;
    }
    if (!target) {
        if (frame % 3000 == 0) ThingsAfresh();
        return kWander[(frame / 90) % 4];
    }
    const int h = TargetHash(target->x, target->y);
    if (Every300(frame))
        PortLog("bot: strike target %d,%d (%d objects) player %d,%d", target->x, target->y, n, f.px, f.py);
    const int dx = target->x - f.px, dy = target->y - f.py;
    if (Abs(dx) <= 15 && Abs(dy) <= 11) {
        const uint32_t r = frame % 10;
        if (r == 0) {
            ThingStruck(h);
            return Toward(dx, dy, 0);
        }
        if (r == 1 && fl.attackActive)
            PortLog("bot: swing px %d py %d angle %x at %d,%d z %d target %d,%d z %d player z %d", f.px, f.py,
                    unsigned(fl.angle), fl.attackX, fl.attackY, fl.attackZ, target->x, target->y, target->z, f.pz);
        if (r <= 5) return Toward(dx, dy, 0);
        return r <= 8 ? KEY_A : 0;
    }
    ThingApproached(h);  // too long on the way: the target left
    return WalkTo(f, target->x, target->y, target->z);
}
namespace {

// A field enemy near on the way, on the player's own level, is fought: walked
// at and struck. One that the player comes no nearer to for a while is left,
// with the others, for the rest of the visit.
constexpr int kFightRange = 96, kFightPatience = 600;

bool FightNear(Frame& f, uint16_t* keys) {
    const PortBotField& fl = f.field;
    if (gBotVisit.fightSkip) return false;
    const int enemies = fl.enemyCount < 0 ? 0 : fl.enemyCount > PORT_BOT_ENEMIES ? PORT_BOT_ENEMIES : fl.enemyCount;
    int best = -1, bestDist = 0;
    for (int i = 0; i < enemies; i++) {
        if (Abs(fl.enemies[i].z - f.pz) > 16) continue;
        const int d = Abs(fl.enemies[i].x - f.px) + Abs(fl.enemies[i].y - f.py);
        if (d <= kFightRange && (best < 0 || d < bestDist)) best = i, bestDist = d;
    }
    if (best < 0) return false;
    if (bestDist < gBotVisit.fightBest - 3) {
        gBotVisit.fightBest = bestDist;
        gBotVisit.fightSince = 0;
    } else if (++gBotVisit.fightSince > kFightPatience) {
        PortLog("bot: frame %u enemies of room %d left: no nearer than %d px for %d frames", unsigned(f.frame), fl.room,
                gBotVisit.fightBest, gBotVisit.fightSince);
        gBotVisit.fightSkip = 1;
        return false;
    }
    const int dx = fl.enemies[best].x - f.px, dy = fl.enemies[best].y - f.py;
    if (Abs(dx) <= 19 && Abs(dy) <= 13)
        *keys = f.frame % 10 < 2 ? uint16_t(KEY_A) : Toward(dx, dy, 2);
    else
        *keys = WalkTo(f, fl.enemies[best].x, fl.enemies[best].y, fl.enemies[best].z);
    return true;
}
}  // namespace

// Before a boss's door, the levelling rule may send the player hunting, or
// on toward a room not yet seen, else out by another open door.
bool LevelHuntStarts(const Frame& f) {
    const PortBotStatus s = GameStatus();
    // The floor's count of the room's enemies holds those not yet come out.
    const int enemies = gBotLevelHunt.levelSkip  ? 0
                        : f.field.enemyCount > 0 ? f.field.enemyCount
                                                 : f.field.roomEnemiesLeft;
    const PortBot::LevelChoice choice = PortBot::HuntBeforeBoss(Floor(), int(s.floor), int(s.level), enemies,
                                                                f.field.room, f.frame);
    if (choice == PortBot::LEVEL_HUNT) {
        gBotLevelHunt.levelHunt = 1;
        gBotLevelHunt.levelFrames = 1;  // this frame's
        gBotLevelHunt.levelBest = kFarAway;
        gBotLevelHunt.levelSince = 0;
        return true;
    }
    if (choice != PortBot::LEVEL_LEAVE) return false;
    // Rooms not yet seen hold enemies not yet fought.
    // (The way there may be the boss door's own way on; never its door.)
    const int unseen = PortBot::LevelLeaveSide(Floor(), int(s.floor), f.field.room);
    if (unseen >= 0 && !(gBotDoor.skipSides & (1u << unseen)) &&
        (f.field.doors[unseen].flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED)) == PORT_BOT_DOOR_PRESENT) {
        AimAtDoor(unseen, PortBot::GOAL_UNEXPLORED + 1);
        return false;
    }
    for (int i = 0; i < 4; i++) {
        const int side = (gBotLevelling.levelHunts + i) % 4;
        const PortBotDoorInfo& d = f.field.doors[side];
        if (side != gBotDoor.targetSide && d.room < PORT_BOT_ROOMS &&
            (d.flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN | PORT_BOT_DOOR_SEALED)) ==
                (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN)) {
            AimAtDoor(side, PortBot::GOAL_UNEXPLORED + 1);
            return false;
        }
    }
    return false;
}
namespace {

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

// Frames spent hunting, then on the way back out, before the hunt is given up.
constexpr int kHuntFrames = 2400, kBackFrames = 1800;

// What moves when the story goes on: the floor, the progress, the step's
// door and the story doors done.
int StoryMark(const PortBotStatus& s) {
    const PortBotFloor& f = Floor();
    int done = 0;
    for (int i = 0; i < PORT_BOT_EVENT_DOORS; i++) done += f.eventDoors[i].done;
    return int(s.floor & 0xFF) << 20 | int(s.story & 0xFF) << 12 | f.storyStepDoor << 4 | f.storyDone << 3 | done;
}

// A new room's visit: what each rule keeps for a visit, and on a new floor
// for the floor (the rooms are the floor's own), starts afresh.
void NewVisit(const Frame& f, const PortBotStatus& s) {
    const int room = f.field.room;
    PortBot::NoteRoomWalk(Floor(), gBotVisit.lastRoom, room, StoryMark(s), f.frame);
    gBotVisit.lastRoom = room;
    if (WaysForFloor(int(s.floor))) {
        DoorTriesNewFloor();
        SupplyNewFloor();
    }
    DoorNewVisit();
    WaysNewVisit();
    SaveNewVisit();
    StrikesNewVisit();
    gBotVisit.prizeFrames = 0;
    gBotVisit.prizeSkip = 0;
    gBotVisit.fightBest = kFarAway;
    gBotVisit.fightSince = 0;
    gBotVisit.fightSkip = 0;
    gBotLevelHunt.levelHunt = gBotLevelHunt.levelSkip = 0;
    // A room made anew took a card: the story door waits for one less.
    if (gBotSupply.remakeSide >= 0) PortBot::StoryDoorWaitLess(Floor());
    SupplyNewVisit(room);
}

// A prize card reported in the last two frames is walked to, at its point on
// the floor's plane and its ground's height (the cell its shadow lies in);
// the room's prize cards are given up after kDoorPatience frames a visit.
bool PrizeKeys(Frame& f, uint16_t* keys) {
    const PortBotRecords* rec = PortBotGetRecords();
    if (!rec->prizeSeen || f.frame - rec->prizeFrame > 2 || gBotVisit.prizeSkip) return false;
    if (++gBotVisit.prizeFrames > PortBot::kDoorPatience) {
        PortLog("bot: frame %u prize card of room %d given up after %d frames", unsigned(f.frame), f.field.room,
                gBotVisit.prizeFrames);
        gBotVisit.prizeSkip = 1;
        return false;
    }
    if (Every300(f.frame))
        PortLog("bot: prize at %d,%d z %d player %d,%d", rec->prizeX, rec->prizeY, rec->prizeZ, f.px, f.py);
    *keys = WalkTo(f, rec->prizeX, rec->prizeY, rec->prizeZ);
    return true;
}

// The levelling hunt under way: given up after its frames, or 600 frames
// without coming 4 px nearer an enemy, or over with none left (false then,
// the door chosen afresh).
bool LevelHuntKeys(Frame& f, uint16_t* keys) {
    const PortBotField& fl = f.field;
    if (!gBotLevelHunt.levelHunt) return false;
    const int near = NearestEnemy(f);
    if (near < gBotLevelHunt.levelBest - 4) gBotLevelHunt.levelBest = near, gBotLevelHunt.levelSince = 0;
    const bool left = fl.enemyCount > 0 || fl.roomEnemiesLeft > 0;
    if (left && gBotLevelHunt.levelFrames < kHuntFrames && ++gBotLevelHunt.levelSince < kFightPatience) {
        gBotLevelHunt.levelFrames++;
        *keys = Hunt(f);
        return true;
    }
    PortLog("bot: frame %u levelling hunt in room %d %s after %d frames", unsigned(f.frame), fl.room,
            left ? "given up" : "over, no enemy left,", gBotLevelHunt.levelFrames);
    if (left) gBotLevelHunt.levelSkip = 1;
    gBotLevelHunt.levelHunt = 0;
    LeaveDoor();  // the door chosen afresh
    return false;
}

// No card opened the door: the room's enemies hunted for kHuntFrames, then
// back out by the way known; given up after kBackFrames more, or with no
// way back, for a door.
uint16_t NeedCardsKeys(Frame& f) {
    const PortBotField& fl = f.field;
    if (gBotVisit.needFrames++ < kHuntFrames) return Hunt(f);
    const int side = BackSide(fl);
    if (side < 0 || gBotVisit.needFrames > kHuntFrames + kBackFrames) {
        PortLog("bot: frame %u hunting in room %d given up after %d frames", unsigned(f.frame), fl.room,
                gBotVisit.needFrames);
        gBotVisit.needCards = 0;
        gBotVisit.needFrames = 0;
        return SeekDoor(f);
    }
    if (Every300(f.frame)) PortLog("bot: back out by side %d", side);
    const Pos* d = AsPos(PortBotGetRecords()->doorPos[side]);
    const int dx = (d->x >> 8) - f.px, dy = (d->y >> 8) - f.py;
    if (Abs(dx) <= 17 && Abs(dy) <= 13) return kDoorOut[side];
    return WalkTo(f, d->x >> 8, d->y >> 8, d->z >> 8);
}

}  // namespace

void NeedCards(bool need) { gBotVisit.needCards = need; }

void VisitAfterBattle() {
    gBotVisit.needCards = 0;
    gBotVisit.fightBest = kFarAway;  // the field's enemies afresh
    gBotVisit.fightSince = 0;
}

bool HallVisit(int room) {
    gBotVisit.needCards = 0;
    gBotVisit.needFrames = 0;
    if (room == gBotVisit.lastRoom) return false;
    gBotVisit.lastRoom = room;
    return true;
}

uint16_t RoomKeys(Frame& f) {
    const PortBotField& fl = f.field;
    const PortBotStatus s = GameStatus();
    NoteCardsHeld(s.cards, s.roomCards);
    if (NoteStuckRoom(f, StoryMark(s), s.cards << 8 | int(s.level & 0xFF))) return 0;
    if (fl.room != gBotVisit.lastRoom) NewVisit(f, s);
    f.paths = WaysForRoom(fl.room);
    if (fl.menuOpen) return MenuKeys(fl, f.frame);  // a door's card menu, or the field menu
    CardMenuClosed();
    // The save menu's question is a message of its own: the menu comes first.
    if (fl.saveMenuOpen) return SaveMenuKeys(f);
    if (fl.messageOpen) return f.frame % 16 < 2 ? KEY_A : 0;
    if (uint16_t keys = 0; SavePointKeys(f, &keys)) return keys;
    if (uint16_t keys = 0; PrizeKeys(f, &keys)) return keys;
    if (uint16_t keys = 0; !gBotVisit.needCards && FightNear(f, &keys)) return keys;
    if (uint16_t keys = 0; LevelHuntKeys(f, &keys)) return keys;
    if (uint16_t keys = 0; CardsSupply(f, &keys)) return keys;
    if (gBotVisit.needCards) return NeedCardsKeys(f);
    return SeekDoor(f);
}
}  // namespace PortBot
