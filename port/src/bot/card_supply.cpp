// The automatic player's card supply: while a door (the story step's or one
// on the way) waits for more cards than are held, the room's field enemies
// are hunted; with none left, an open ordinary door is struck again and the
// room behind it made anew with a spare card, for the enemies of the new
// room. A room's ordinary doors take a room card above the value the room
// was made with, or a 0: the cards a waiting door would take (a 0, a card
// above its room's value) are kept for it, and a room that holds a waiting
// door is made anew first where the spare card lowers its value.
#include "bot/field_rules.h"
#include "port/port.h"

#include <cstring>

namespace PortBot {

constinit BotCardSupply gBotSupply;

namespace {

struct CardsRow {
    CardsChoice choice;
    const char* why;
    bool (*when)(const CardsView& v);
};

// The rule's rows, first match wins.
constexpr CardsRow kCardsRows[] = {
    {CARDS_GO_ON, "no door waits for cards", [](const CardsView& v) { return !v.doorWaits; }},
    {CARDS_HUNT, "enemies in the room", [](const CardsView& v) { return v.enemies > 0 && !v.huntOver; }},
    {CARDS_REMAKE, "a room next door to make anew",
     [](const CardsView& v) { return v.remakeSide >= 0 && v.roomCards != 0; }},
    {CARDS_ELSEWHERE, "enemies left in another room", [](const CardsView& v) { return v.elsewhereSide >= 0; }},
    {CARDS_ELSEWHERE, "a room to make anew beyond another room",
     [](const CardsView& v) { return v.remakeElsewhereSide >= 0 && v.roomCards != 0; }},
    {CARDS_GO_ON, "no room card to make a room with", [](const CardsView& v) { return v.remakeSide >= 0; }},
    {CARDS_GO_ON, "no door to make a room behind", [](const CardsView&) { return true; }},
};

bool StoryRoom(const PortBotFloor& f, int room) {
    if (room == f.exitRoom) return true;
    for (int i = 0; i < EventDoorCount(f); i++)
        if (f.eventDoors[i].room == room) return true;
    return false;
}

// A side the remake rule left in this visit, while no more cards are held.
bool RemakeLeft(int side) {
    return (gBotSupply.remakeLeft & (1u << side)) && gBotDoorTries.cards <= gBotSupply.remakeLeftCards;
}

// A side whose tries were given up kRemakeFloorTries times on the floor, while no more cards are held.
bool RemakeFailed(int room, int side) {
    return gBotDoorTries.cards <= gBotSupply.remakeFailCards && gBotSupply.remakeFails[room][side] >= kRemakeFloorTries;
}

// A story door asking for key cards, which room cards do not pay.
bool KeyDoor(const PortBotFloor& f, int room, int side) {
    for (int i = 0; i < EventDoorCount(f); i++) {
        const PortBotEventDoor& e = f.eventDoors[i];
        if (e.side == side && e.keyList != 255 && f.links[room][side] == e.room) return true;
    }
    return false;
}

// The cards a room made anew may spend: values up to `upTo`, and a 0 when
// `zero`. A waiting door that takes room cards keeps the cards it would take.
struct Spare {
    bool zero = true;
    int upTo = 9;
};
Spare SpareCards(const PortBotFloor& f) {
    Spare sp;
    for (int room = 0; room < PORT_BOT_ROOMS; room++)
        for (int side = 0; side < 4; side++)
            if (WaitsForCards(room, side) && !KeyDoor(f, room, side)) {
                sp.zero = false;
                if (f.roomValue[room] < sp.upTo) sp.upTo = f.roomValue[room];
            }
    return sp;
}

// A room that holds a waiting door taking room cards.
bool HoldsWaitingDoor(const PortBotFloor& f, int room) {
    for (int side = 0; side < 4; side++)
        if (WaitsForCards(room, side) && !KeyDoor(f, room, side)) return true;
    return false;
}

// An open ordinary door into a room seen before that may be made anew (no
// story room, not waiting for cards, not left), by the floor's door records.
bool RemakeableDoor(const PortBotFloor& f, uint16_t flags, int room, int side) {
    const int to = f.links[room][side];
    return (flags & (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN | PORT_BOT_DOOR_SEALED | PORT_BOT_DOOR_EVENT)) ==
               (PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN) &&
           to < PORT_BOT_ROOMS && (f.roomFlags[to] & PORT_BOT_ROOM_VISITED) && !StoryRoom(f, to) &&
           !WaitsForCards(room, side) && !RemakeFailed(room, side);
}

// How well making the room behind `side` anew with `card` serves: 0 it
// lowers the value of a room that holds a waiting door, 1 it raises no
// room's value, 2 it raises one.
int RemakeTier(const PortBotFloor& f, int room, int side, int card) {
    const int to = f.links[room][side];
    if (to >= PORT_BOT_ROOMS || card > f.roomValue[to]) return 2;
    return card < f.roomValue[to] && HoldsWaitingDoor(f, to) ? 0 : 1;
}

}  // namespace

int RemakeCard(const PortBotFloor& f, int room) {
    if (!f.valid || room < 0 || room >= PORT_BOT_ROOMS) return -1;
    const Spare sp = SpareCards(f);
    for (int v = f.roomValue[room] + 1; v <= sp.upTo; v++)
        if (f.roomCardsHeld[v]) return v;
    return sp.zero && f.roomCardsHeld[0] ? 0 : -1;
}

CardsChoice CardsRule(const CardsView& v, const char** why) {
    for (const CardsRow& row : kCardsRows)
        if (row.when(v)) {
            if (why) *why = row.why;
            return row.choice;
        }
    return CARDS_GO_ON;
}

int StoryDoorWaits(const PortBotFloor& f) {
    if (!f.valid) return 0;
    for (int i = 0; i < EventDoorCount(f); i++) {
        const PortBotEventDoor& e = f.eventDoors[i];
        if (f.storyStepDoor > 0 ? i != f.storyStepDoor - 1 : e.keyList == 255) continue;
        if (e.done || e.side > 3) continue;
        for (int room = 0; room < PORT_BOT_ROOMS; room++)
            if (f.links[room][e.side] == e.room && WaitsForCards(room, e.side)) return 1;
    }
    return 0;
}

int DoorWaits(const PortBotFloor& f) {
    if (StoryDoorWaits(f)) return 1;
    for (int room = 0; room < PORT_BOT_ROOMS; room++)
        for (int side = 0; side < 4; side++)
            if (WaitsForCards(room, side)) return 1;
    return 0;
}

void StoryDoorWaitLess(const PortBotFloor& f) {
    if (!f.valid) return;
    for (int i = 0; i < EventDoorCount(f); i++) {
        const PortBotEventDoor& e = f.eventDoors[i];
        if (e.done || e.side > 3) continue;
        for (int room = 0; room < PORT_BOT_ROOMS; room++)
            if (f.links[room][e.side] == e.room) CardWaitLess(room, e.side);
    }
}

int RemakeSide(const PortBotFloor& f, const PortBotField& field, int room) {
    if (!f.valid || room < 0 || room >= PORT_BOT_ROOMS) return -1;
    const int card = RemakeCard(f, room);
    if (card < 0) return -1;  // no spare card fits this room's doors
    int best = -1, bestTier = 3;
    for (int s = 0; s < 4; s++) {
        const PortBotDoorInfo& d = field.doors[s];
        if (!RemakeableDoor(f, d.flags, room, s) || d.room != f.links[room][s] || (gBotDoor.skipSides & (1u << s)) ||
            RemakeLeft(s))
            continue;
        const int tier = RemakeTier(f, room, s, card);
        if (tier < bestTier) best = s, bestTier = tier;
    }
    return best;
}

namespace {

// The first side of the way, over open doors and rooms already seen, to the
// nearest other room `wanted` takes; the room in `*to`; -1 none.
template <typename Wanted>
int NearestRoomSide(const PortBotFloor& f, int room, uint8_t skip, int* to, Wanted wanted) {
    if (!f.valid || room < 0 || room >= PORT_BOT_ROOMS) return -1;
    int queue[PORT_BOT_ROOMS], firstSide[PORT_BOT_ROOMS];
    bool seen[PORT_BOT_ROOMS] = {};
    int head = 0, tail = 0;
    queue[tail++] = room;
    seen[room] = true;
    while (head < tail) {
        const int at = queue[head++];
        for (int s = 0; s < 4; s++) {
            const int next = f.links[at][s];
            if (next >= PORT_BOT_ROOMS || seen[next] || !(f.roomFlags[next] & PORT_BOT_ROOM_VISITED) ||
                (f.doorFlags[at][s] & PORT_BOT_DOOR_SEALED) || (at == room && (skip & (1u << s))))
                continue;
            seen[next] = true;
            firstSide[next] = at == room ? s : firstSide[at];
            if (wanted(next)) {
                if (to) *to = next;
                return firstSide[next];
            }
            queue[tail++] = next;
        }
    }
    return -1;
}

}  // namespace

int EnemiesSide(const PortBotFloor& f, int room, uint8_t skip, int* to) {
    const uint32_t givenUp = gBotDoorTries.cards > gBotSupply.huntGivenUpCards ? 0 : gBotSupply.huntGivenUp;
    return NearestRoomSide(f, room, skip, to, [&](int r) { return f.enemiesLeft[r] > 0 && !(givenUp & (1u << r)); });
}

int RemakeElsewhereSide(const PortBotFloor& f, int room, uint8_t skip, int* to) {
    // With a spare card for its doors; the nearest room whose door lowers a
    // waiting door's room first, then one whose door raises no room.
    for (int tier = 0; tier < 3; tier++) {
        const int side = NearestRoomSide(f, room, skip, to, [&f, tier](int r) {
            const int card = RemakeCard(f, r);
            if (card < 0) return false;
            for (int s = 0; s < 4; s++)
                if (RemakeableDoor(f, f.doorFlags[r][s], r, s) && RemakeTier(f, r, s, card) <= tier) return true;
            return false;
        });
        if (side >= 0) return side;
    }
    return -1;
}

void NoteRemakeGivenUp(int room, int side, uint32_t frame) {
    if (room < 0 || room >= PORT_BOT_ROOMS || side < 0 || side > 3) return;
    if (gBotDoorTries.cards > gBotSupply.remakeFailCards)
        memset(gBotSupply.remakeFails, 0, sizeof gBotSupply.remakeFails);
    gBotSupply.remakeFailCards = gBotDoorTries.cards;
    if (gBotSupply.remakeFails[room][side] < 255 && ++gBotSupply.remakeFails[room][side] == kRemakeFloorTries)
        PortLog("bot: frame %u room %d door side %d left to make anew on this floor: its tries given up %d times",
                unsigned(frame), room, side, kRemakeFloorTries);
}

int LeaveRemakeSide(int room, int side, uint32_t frame) {
    if (side < 0 || side > 3 || (gBotSupply.remakeReached && gBotSupply.remakeMisses < kRemakeTries)) return 0;
    if (gBotDoorTries.cards > gBotSupply.remakeLeftCards)
        gBotSupply.remakeLeft = 0;  // sides left with fewer cards are free again
    gBotSupply.remakeLeft |= uint8_t(1u << side);
    gBotSupply.remakeLeftCards = gBotDoorTries.cards;
    PortLog("bot: frame %u room %d door side %d left to make anew in this visit: %s", unsigned(frame), room, side,
            gBotSupply.remakeReached ? "its strikes given up" : "its walk given up out of strike reach");
    return 1;
}

void RemakeStrikesGivenUp(int room, int side, uint32_t frame) {
    gBotSupply.remakeMisses++;
    LeaveRemakeSide(room, side, frame);
    NoteRemakeGivenUp(room, side, frame);
}

// An open door struck again to make its room anew is struck from where the
// player stands (a step nearer walks out through it). Once its strikes have
// been given up twice in the visit and the player does not face the door's
// way (the one of the four it lies most along), a tap that way comes before
// each strike (one log line).
constexpr int kRemakeMissesToTurn = 2;

uint16_t RemakeStrikeKeys(const Frame& f, int side, int dx, int dy) {
    const uint32_t m = f.frame % 12;
    gBotSupply.remakeReached = 1;
    const int facing = ((f.field.angle + 32) & 0xFF) / 64;  // 0 up, 1 right, 2 down, 3 left
    const int way = Abs(dx) >= Abs(dy) ? (dx < 0 ? 3 : 1) : (dy < 0 ? 0 : 2);
    // Tries given up in this visit, or on the floor over short visits.
    const int room = f.field.room;
    const int floorMisses = room >= 0 && room < PORT_BOT_ROOMS && gBotDoorTries.cards <= gBotSupply.remakeFailCards
                                ? gBotSupply.remakeFails[room][side]
                                : 0;
    const int misses = gBotSupply.remakeMisses > floorMisses ? gBotSupply.remakeMisses : floorMisses;
    if (misses < kRemakeMissesToTurn || facing == way) return m < 2 ? KEY_A : 0;
    if (!gBotSupply.remakeTurned) {
        PortLog("bot: frame %u room %d: turns to door side %d before each strike, %d tries given up", unsigned(f.frame),
                f.field.room, side, misses);
        gBotSupply.remakeTurned = 1;
    }
    constexpr uint16_t kFace[4] = {KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_LEFT};
    return m < 2 ? uint16_t(KEY_A | kFace[way]) : m == 11 ? kFace[way] : uint16_t(0);
}

void SupplyNewFloor() {
    gBotSupply.huntGivenUp = 0;
    gBotSupply.elsewhereRoom = -1;
    memset(gBotSupply.remakeFails, 0, sizeof gBotSupply.remakeFails);
}

namespace {

// A room whose hunt for cards is over: not hunted in again until more cards
// are held.
void HuntGivenUp(int room) {
    if (gBotDoorTries.cards > gBotSupply.huntGivenUpCards) gBotSupply.huntGivenUp = 0;
    gBotSupply.huntGivenUp |= 1u << room;
    gBotSupply.huntGivenUpCards = gBotDoorTries.cards;
}
}  // namespace

void SupplyNewVisit(int room) {
    gBotSupply.remakeSide = -1;
    gBotSupply.remakeMisses = 0;
    gBotSupply.remakeTurned = 0;
    gBotSupply.remakeLeft = 0;
    gBotSupply.cardsHunt = gBotSupply.cardsHuntOver = 0;
    gBotSupply.elsewhereSide = -1;
    // A room walked to for its enemies is tried by this visit: it is not
    // walked to again for cards until more are held.
    if (room == gBotSupply.elsewhereRoom) {
        HuntGivenUp(room);
        gBotSupply.elsewhereRoom = -1;
    }
}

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
            if (fl.room >= 0 && fl.room < PORT_BOT_ROOMS) HuntGivenUp(fl.room);
        }
        NeedCards(false);
        *keys = Hunt(f);
        return true;
    }
    if (choice == PortBot::CARDS_REMAKE) {
        NeedCards(false);
        if (gBotSupply.remakeSide != v.remakeSide || gBotDoor.targetSide != v.remakeSide) {
            PortLog("bot: frame %u room %d: %s by side %d, for cards", unsigned(f.frame), fl.room, why, v.remakeSide);
            gBotSupply.remakeSide = v.remakeSide;
            gBotSupply.remakeReached = 0;
            WalkToDoorAfresh(v.remakeSide, f.pz);
            AimAtDoor(v.remakeSide, 0);
        }
        *keys = SeekDoor(f);
        return true;
    }
    if (gBotSupply.remakeSide >= 0) gBotSupply.remakeSide = -1, LeaveDoor();
    if (choice == PortBot::CARDS_ELSEWHERE) {
        NeedCards(false);
        const int side = v.elsewhereSide >= 0 ? v.elsewhereSide : v.remakeElsewhereSide;
        if (gBotSupply.elsewhereSide != side || gBotDoor.targetSide != side) {
            PortLog("bot: frame %u room %d: %s, room %d, out by side %d for cards (%d held, %d of them room cards)",
                    unsigned(f.frame), fl.room, why, elsewhere, side, gBotDoorTries.cards, gBotDoorTries.roomCards);
            gBotSupply.elsewhereSide = side;
            gBotSupply.elsewhereRoom = elsewhere;
            WalkToDoorAfresh(side, f.pz);
            AimAtDoor(side, 0);
        }
        *keys = SeekDoor(f);
        return true;
    }
    if (gBotSupply.elsewhereSide >= 0) gBotSupply.elsewhereSide = -1, LeaveDoor();
    return false;
}

}  // namespace PortBot
