// A generated room's rules in their order: menus and messages, the save
// point, prize cards, enemies near, the hunts (levelling, cards), then a
// door.
#include "bot/field_rules.h"

#include <cstring>

namespace PortBot {

constinit BotLevelHunt gBotLevelHunt;

constinit BotVisit gBotVisit;

namespace {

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
        if (door || gBotStrikes.struck[TargetHash(p.x, p.y)] > 5) continue;
        const int d = Abs(p.x - f.px) + Abs(p.y - f.py);
        if (!target || d < targetDist) target = &p, targetDist = d;
    }
    if (!target) {
        if (frame % 3000 == 0) memset(gBotStrikes.struck, 0, sizeof gBotStrikes.struck);
        return kWander[(frame / 90) % 4];
    }
    const int h = TargetHash(target->x, target->y);
    if (Every300(frame))
        PortLog("bot: strike target %d,%d (%d objects) player %d,%d", target->x, target->y, n, f.px, f.py);
    const int dx = target->x - f.px, dy = target->y - f.py;
    if (Abs(dx) <= 15 && Abs(dy) <= 11) {
        const uint32_t r = frame % 10;
        if (r == 0) {
            if (gBotStrikes.struck[h] < 255) gBotStrikes.struck[h]++;
            return Toward(dx, dy, 0);
        }
        if (r == 1 && fl.attackActive)
            PortLog("bot: swing px %d py %d angle %x at %d,%d z %d target %d,%d z %d player z %d", f.px, f.py,
                    unsigned(fl.angle), fl.attackX, fl.attackY, fl.attackZ, target->x, target->y, target->z, f.pz);
        if (r <= 5) return Toward(dx, dy, 0);
        return r <= 8 ? KEY_A : 0;
    }
    if (++gBotStrikes.reach[h] >= 601) {  // too long on the way: give the target up
        gBotStrikes.reach[h] = 0;
        gBotStrikes.struck[h] = 6;
    }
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
    const int unseen = PortBot::LevelLeaveSide(Floor(), f.field.room);
    if (unseen >= 0 && !(gBotDoor.skipSides & (1u << unseen)) &&
        (f.field.doors[unseen].flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED)) == PORT_BOT_DOOR_PRESENT) {
        gBotDoor.targetSide = unseen;
        gBotDoor.goalKind = PortBot::GOAL_UNEXPLORED + 1;
        return false;
    }
    for (int i = 0; i < 4; i++) {
        const int side = (gBotLevelling.levelHunts + i) % 4;
        const PortBotDoorInfo& d = f.field.doors[side];
        if (side != gBotDoor.targetSide && d.room < PORT_BOT_ROOMS &&
            (d.flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN | PORT_BOT_DOOR_SEALED)) ==
                (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN)) {
            gBotDoor.targetSide = side;
            gBotDoor.goalKind = 2;
            return false;
        }
    }
    return false;
}
namespace {

// While a door waits for cards: the room's enemies hunted,
// else an open door struck again to make its room anew (one log line each).
bool CardsSupply(Frame& f, uint16_t* keys) {
    const PortBotField& fl = f.field;
    const PortBotFloor& floor = Floor();
    const int enemies = fl.enemyCount > 0 ? fl.enemyCount : fl.roomEnemiesLeft;
    PortBot::CardsView v{PortBot::DoorWaits(floor), enemies, gBotSupply.cardsHuntOver, -1, gBotDoorTries.roomCards};
    int elsewhere = -1;
    if (v.doorWaits) {
        v.remakeSide = PortBot::RemakeSide(floor, fl, fl.room);
        // (Not on a new room's first frame, whose door records are the last room's.)
        if (DoorsAreTheRooms(fl)) {
            v.elsewhereSide = PortBot::EnemiesSide(floor, fl.room, gBotDoor.skipSides, &elsewhere);
            if (v.elsewhereSide < 0)
                v.remakeElsewhereSide = PortBot::RemakeElsewhereSide(floor, fl.room, gBotDoor.skipSides, &elsewhere);
        }
    }
    const char* why = "";
    const PortBot::CardsChoice choice = PortBot::CardsRule(v, &why);
    if (choice == PortBot::CARDS_HUNT) {
        if (gBotSupply.cardsHunt++ == 0)
            PortLog("bot: frame %u hunts for cards in room %d: %s", unsigned(f.frame), fl.room, why);
        if (gBotSupply.cardsHunt > PortBot::kCardsHuntFrames) {
            PortLog("bot: frame %u hunt for cards in room %d given up after %d frames", unsigned(f.frame), fl.room,
                    gBotSupply.cardsHunt);
            gBotSupply.cardsHuntOver = 1;
            if (fl.room >= 0 && fl.room < PORT_BOT_ROOMS) {
                if (gBotDoorTries.cards > gBotSupply.huntGivenUpCards) gBotSupply.huntGivenUp = 0;
                gBotSupply.huntGivenUp |= 1u << fl.room;
                gBotSupply.huntGivenUpCards = gBotDoorTries.cards;
            }
        }
        gBotVisit.needCards = 0;
        *keys = Hunt(f);
        return true;
    }
    if (choice == PortBot::CARDS_REMAKE) {
        gBotVisit.needCards = 0;
        if (gBotSupply.remakeSide != v.remakeSide || gBotDoor.targetSide != v.remakeSide) {
            PortLog("bot: frame %u room %d: %s by side %d, for cards", unsigned(f.frame), fl.room, why, v.remakeSide);
            gBotSupply.remakeSide = v.remakeSide;
            gBotSupply.remakeReached = 0;
            WalkToDoorAfresh(v.remakeSide, f.pz);
            gBotDoor.goalKind = 0;
        }
        *keys = SeekDoor(f);
        return true;
    }
    if (gBotSupply.remakeSide >= 0) gBotSupply.remakeSide = gBotDoor.targetSide = -1;
    if (choice == PortBot::CARDS_ELSEWHERE) {
        gBotVisit.needCards = 0;
        const int side = v.elsewhereSide >= 0 ? v.elsewhereSide : v.remakeElsewhereSide;
        if (gBotSupply.elsewhereSide != side || gBotDoor.targetSide != side) {
            PortLog("bot: frame %u room %d: %s, room %d, out by side %d for cards (%d held, %d of them room cards)",
                    unsigned(f.frame), fl.room, why, elsewhere, side, gBotDoorTries.cards, gBotDoorTries.roomCards);
            gBotSupply.elsewhereSide = side;
            gBotSupply.elsewhereRoom = elsewhere;
            WalkToDoorAfresh(side, f.pz);
            gBotDoor.goalKind = 0;
        }
        *keys = SeekDoor(f);
        return true;
    }
    if (gBotSupply.elsewhereSide >= 0) gBotSupply.elsewhereSide = gBotDoor.targetSide = -1;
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
}  // namespace

uint16_t RoomKeys(Frame& f) {
    const uint32_t frame = f.frame;
    const PortBotField& fl = f.field;
    const PortBotStatus s = GameStatus();
    gBotDoorTries.cards = s.cards;
    gBotDoorTries.roomCards = s.roomCards;
    if (NoteStuckRoom(f, StoryMark(s), s.cards << 8 | int(s.level & 0xFF))) return 0;
    if (fl.room != gBotVisit.lastRoom) {
        PortBot::NoteRoomWalk(Floor(), gBotVisit.lastRoom, fl.room, StoryMark(s), frame);
        gBotVisit.lastRoom = fl.room;
        // Rooms are the floor's own: what failed on the last floor is forgotten.
        if (int(s.floor) != gBotFalls.fallFloor) {
            gBotFalls.fallFloor = int(s.floor);
            memset(gBotFalls.fellFrom, 0, sizeof gBotFalls.fellFrom);
            memset(gBotFalls.fellCount, 0, sizeof gBotFalls.fellCount);
            memset(gBotFalls.fellMoveCount, 0, sizeof gBotFalls.fellMoveCount);
            memset(gBotNoWay.noWaySides, 0, sizeof gBotNoWay.noWaySides);
            memset(gBotPads.padFlightCount, 0, sizeof gBotPads.padFlightCount);
            memset(gBotDoorTries.triedSide, 0, sizeof gBotDoorTries.triedSide);
            memset(gBotDoorTries.cardWait, 0, sizeof gBotDoorTries.cardWait);
            memset(gBotDoorTries.eventTried, 0, sizeof gBotDoorTries.eventTried);
            gBotSupply.huntGivenUp = 0;
            gBotSupply.elsewhereRoom = -1;
            memset(gBotSupply.remakeFails, 0, sizeof gBotSupply.remakeFails);
        }
        gBotDoor.targetSide = -1;
        gBotFalls.fallsWalkedAgain = false;
        gBotNoWay.noWayFrames = 0;
        gBotPads.padFrom = gBotPads.padLastFrom = -1;
        gBotDoor.skipSides = 0;
        gBotSave.saveUsed = 0;
        gBotSave.saveSkip = 0;
        gBotSave.saveFrames = 0;
        gBotVisit.prizeFrames = 0;
        gBotVisit.prizeSkip = 0;
        gBotVisit.fightBest = kFarAway;
        gBotVisit.fightSince = 0;
        gBotVisit.fightSkip = 0;
        gBotLevelHunt.levelHunt = gBotLevelHunt.levelSkip = 0;
        // A room made anew took a card: the story door waits for one less.
        if (gBotSupply.remakeSide >= 0) PortBot::StoryDoorWaitLess(Floor());
        gBotSupply.remakeSide = -1;
        gBotSupply.remakeMisses = 0;
        gBotSupply.remakeTurned = 0;
        gBotSupply.remakeLeft = 0;
        gBotDoor.dropToDoor = 0;
        gBotDoor.dropCell = -1;
        gBotSupply.cardsHunt = gBotSupply.cardsHuntOver = 0;
        gBotSupply.elsewhereSide = -1;
        // A room walked to for its enemies is tried by this visit: it is
        // not walked to again for cards until more are held.
        if (fl.room == gBotSupply.elsewhereRoom) {
            if (gBotDoorTries.cards > gBotSupply.huntGivenUpCards) gBotSupply.huntGivenUp = 0;
            gBotSupply.huntGivenUp |= 1u << fl.room;
            gBotSupply.huntGivenUpCards = gBotDoorTries.cards;
            gBotSupply.elsewhereRoom = -1;
        }
        gBotStrikes.ownRoom = -1;
    }
    // The moves fallen off in this room are left out of its paths.
    const bool inRoom = fl.room >= 0 && fl.room < PORT_BOT_ROOMS;
    PortBot::SetBarredMoves(inRoom ? gBotFalls.fellMoves[fl.room] : nullptr,
                            inRoom ? gBotFalls.fellMoveCount[fl.room] : 0);
    PortBot::SetPadFlights(inRoom ? gBotPads.padFlights[fl.room] : nullptr,
                           inRoom ? gBotPads.padFlightCount[fl.room] : 0);
    if (fl.menuOpen) {  // a door's card menu, or the field menu
        // The frames the menu's own lessons are read do not count.
        if (!fl.messageOpen) gBotCardMenu.menuFrames++;
        if (gBotCardMenu.menuCancel > 0 || (!fl.messageOpen && CardMenuSwept(fl) && !SweepPageByPage(fl, frame))) {
            if (!gBotCardMenu.menuCancel) {
                PortLog("bot: frame %u card menu of room %d cancelled: no card opens the door", unsigned(frame),
                        fl.room);
                // The door waits until more cards are held.
                if (fl.room >= 0 && fl.room < PORT_BOT_ROOMS && gBotDoor.targetSide >= 0 && gBotDoor.targetSide < 4)
                    gBotDoorTries.cardWait[fl.room][gBotDoor.targetSide] = uint8_t(
                        gBotDoorTries.cards + 1 > 255 ? 255 : gBotDoorTries.cards + 1);
            }
            gBotVisit.needCards = 1;  // no card opens it: go hunting for more
            // A lesson's menu keeps its panel on B: the sweep starts again.
            if (++gBotCardMenu.menuCancel >= kMenuCancel)
                gBotCardMenu.menuFrames = gBotCardMenu.menuCancel = gBotCardMenu.kindTries = 0;
            return frame % 30 < 2 ? KEY_B : 0;
        }
        if (fl.cardView != PORT_BOT_CARD_NONE) return CardMenuKeys(fl, frame);
        // No row: the cursor sweeps right over six places, then back left.
        const uint32_t m = frame % 40;
        if (m < 2) return KEY_A;
        if (m != 20 && m != 21) return 0;
        return frame / 40 % 12 < 6 ? KEY_RIGHT : KEY_LEFT;
    }
    gBotCardMenu.menuFrames = gBotCardMenu.menuCancel = gBotCardMenu.kindTries = gBotCardMenu.gridTries =
        gBotCardMenu.cardMove = gBotCardMenu.cardLeft = 0;
    gBotCardMenu.cardTried = 0;
    gBotCardMenu.cardPaged = 0;
    gBotCardMenu.cardBest = kNoFit;
    gBotCardMenu.cardTurned = 0;
    // The save menu's question is a message of its own: the menu comes first.
    if (fl.saveMenuOpen) return SaveMenuKeys(f);
    if (fl.messageOpen) return frame % 16 < 2 ? KEY_A : 0;
    const PortBotRecords* rec = PortBotGetRecords();
    if (rec->savePoint && !gBotSave.saveSkip && (!fl.savePointTaught || !gBotSave.saveUsed)) {
        // Each room's save point once a visit: talked to (A) when near.
        const Pos* p = AsPos(rec->savePoint);
        const int dx = (p->x >> 8) - f.px, dy = (p->y >> 8) - f.py;
        if (Every300(frame)) PortLog("bot: to the save point %d,%d player %d,%d", p->x >> 8, p->y >> 8, f.px, f.py);
        if (++gBotSave.saveFrames > PortBot::kDoorPatience) {
            PortLog("bot: frame %u save point of room %d given up after %d frames", unsigned(frame), fl.room,
                    gBotSave.saveFrames);
            gBotSave.saveSkip = 1;
        } else if (Abs(dx) <= 24 && Abs(dy) <= 16) {
            return (frame % 20 < 2 ? KEY_A : 0) | Toward(dx, dy, 4);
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
    if (rec->prizeSeen && frame - rec->prizeFrame <= 2 && !gBotVisit.prizeSkip &&
        ++gBotVisit.prizeFrames > PortBot::kDoorPatience) {
        PortLog("bot: frame %u prize card of room %d given up after %d frames", unsigned(frame), fl.room,
                gBotVisit.prizeFrames);
        gBotVisit.prizeSkip = 1;
    }
    if (rec->prizeSeen && frame - rec->prizeFrame <= 2 && !gBotVisit.prizeSkip) {
        if (Every300(frame))
            PortLog("bot: prize at %d,%d ground %d player %d,%d", rec->prizeX, rec->prizeY, rec->prizeZ, f.px, f.py);
        return WalkTo(f, rec->prizeX, rec->prizeY, rec->prizeZ);
    }
    if (uint16_t keys = 0; !gBotVisit.needCards && FightNear(f, &keys)) return keys;
    if (gBotLevelHunt.levelHunt) {
        // Given up after its frames, or 600 frames without coming 4 px nearer an enemy.
        const int near = NearestEnemy(f);
        if (near < gBotLevelHunt.levelBest - 4) gBotLevelHunt.levelBest = near, gBotLevelHunt.levelSince = 0;
        const bool left = fl.enemyCount > 0 || fl.roomEnemiesLeft > 0;
        if (left && gBotLevelHunt.levelFrames < kHuntFrames && ++gBotLevelHunt.levelSince < kFightPatience) {
            gBotLevelHunt.levelFrames++;
            return Hunt(f);
        }
        PortLog("bot: frame %u levelling hunt in room %d %s after %d frames", unsigned(frame), fl.room,
                left ? "given up" : "over, no enemy left,", gBotLevelHunt.levelFrames);
        if (left) gBotLevelHunt.levelSkip = 1;
        gBotLevelHunt.levelHunt = 0;
        gBotDoor.targetSide = -1;  // the door chosen afresh
    }
    if (uint16_t keys = 0; CardsSupply(f, &keys)) return keys;
    if (gBotVisit.needCards) {
        if (gBotVisit.needFrames++ < kHuntFrames) return Hunt(f);
        const int side = BackSide(fl);
        if (side < 0 || gBotVisit.needFrames > kHuntFrames + kBackFrames) {
            PortLog("bot: frame %u hunting in room %d given up after %d frames", unsigned(frame), fl.room,
                    gBotVisit.needFrames);
            gBotVisit.needCards = 0;
            gBotVisit.needFrames = 0;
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
}  // namespace PortBot
