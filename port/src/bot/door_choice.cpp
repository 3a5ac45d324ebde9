// The automatic player's choice of a door: the story step's door (or one
// asking for keys) not yet done, else a room not yet visited, else the
// floor's exit (the exit first once the floor's story is over), each sought
// over the rooms already visited and never through a sealed door; else any
// usable door. Sides that failed three times are left out, and doors whose
// card menu found no card until more cards are held.
#include "bot/bot.h"
#include "port/port.h"

#include <cstring>

namespace PortBot {

constinit BotDoorTries gBotDoorTries;

namespace {

constexpr int kNoRoom = 255;
constexpr int kTriesAllowed = 2;  // a side or story door is skipped once tried more often

int Link(const PortBotFloor& f, int room, int side) {
    if (!f.valid || room < 0 || room >= PORT_BOT_ROOMS || side < 0 || side > 3) return kNoRoom;
    return f.links[room][side];
}

// A link whose door is sealed leads nowhere the player can go.
int OpenLink(const PortBotFloor& f, int room, int side) {
    const int to = Link(f, room, side);
    return to != kNoRoom && (f.doorFlags[room][side] & PORT_BOT_DOOR_SEALED) ? kNoRoom : to;
}

int GoalEventDoor(const PortBotFloor& f, int room, int* side) {
    // With the floor's story over no story door is left to open.
    if (f.storyDone) return 0;
    for (int i = 0; i < EventDoorCount(f); i++) {
        const PortBotEventDoor& e = f.eventDoors[i];
        // With the story's step known only its door counts, keys or none;
        // else any door that asks for keys.
        if (f.storyStepDoor > 0 ? i != f.storyStepDoor - 1 : e.keyList == 255) continue;
        if (e.done || e.room == kNoRoom || e.side > 3 || Link(f, room, e.side) != e.room ||
            gBotDoorTries.eventTried[i] > kTriesAllowed || WaitsForCards(room, e.side))
            continue;
        if (e.room >= PORT_BOT_ROOMS || !(f.roomFlags[e.room] & PORT_BOT_ROOM_EVENT_DONE)) {
            *side = e.side;
            return 1;
        }
    }
    return 0;
}

int GoalUnexplored(const PortBotFloor& f, int room, int* side) {
    for (int s = 0; s < 4; s++) {
        const int behind = OpenLink(f, room, s);
        if (behind < PORT_BOT_ROOMS && !(f.roomFlags[behind] & PORT_BOT_ROOM_VISITED) &&
            gBotDoorTries.triedSide[room][s] <= kTriesAllowed && !WaitsForCards(room, s)) {
            *side = s;
            return 1;
        }
    }
    return 0;
}

// The way into the floor's exit room, or from it (or any room) into the exit hall.
int GoalExit(const PortBotFloor& f, int room, int* side) {
    const bool exitRoom = f.exitRoom >= 0 && f.exitRoom < PORT_BOT_ROOMS;
    for (int s = 0; s < 4; s++) {
        const int to = OpenLink(f, room, s);
        if (to == PORT_BOT_EXIT_HALL || (exitRoom && to == f.exitRoom && room != f.exitRoom)) {
            *side = s;
            return 1;
        }
    }
    return 0;
}

}  // namespace

bool WaitsForCards(int room, int side) {
    return room >= 0 && room < PORT_BOT_ROOMS && side >= 0 && side < 4 &&
           gBotDoorTries.cardWait[room][side] > gBotDoorTries.cards;
}

int EventDoorCount(const PortBotFloor& f) {
    if (!f.valid) return 0;
    return f.eventDoorCount < 0 ? 0 : f.eventDoorCount > PORT_BOT_EVENT_DOORS ? PORT_BOT_EVENT_DOORS : f.eventDoorCount;
}

void NoteDoorTried(const PortBotFloor& f, int room, int side) {
    if (room < 0 || room >= PORT_BOT_ROOMS || side < 0 || side > 3) return;
    if (gBotDoorTries.triedSide[room][side] < 255) gBotDoorTries.triedSide[room][side]++;
    if (gBotDoorTries.triedSide[room][side] < 3) return;
    for (int i = 0; i < EventDoorCount(f); i++)
        if (f.eventDoors[i].side == side && f.links[room][side] == f.eventDoors[i].room &&
            gBotDoorTries.eventTried[i] < 255)
            gBotDoorTries.eventTried[i]++;
}

void CardWaitsAfresh() { memset(gBotDoorTries.cardWait, 0, sizeof gBotDoorTries.cardWait); }

void WaitForMoreCards(int room, int side) {
    if (room < 0 || room >= PORT_BOT_ROOMS || side < 0 || side > 3) return;
    gBotDoorTries.cardWait[room][side] = uint8_t(gBotDoorTries.cards + 1 > 255 ? 255 : gBotDoorTries.cards + 1);
}

void CardWaitLess(int room, int side) {
    if (room < 0 || room >= PORT_BOT_ROOMS || side < 0 || side > 3) return;
    if (gBotDoorTries.cardWait[room][side] > 1) gBotDoorTries.cardWait[room][side]--;
}

void NoteCardsHeld(int cards, int roomCards) {
    gBotDoorTries.cards = cards;
    gBotDoorTries.roomCards = roomCards;
}

int GoalTest(Goal goal, const PortBotFloor& floor, int room, int* side) {
    if (room < 0 || room >= PORT_BOT_ROOMS) return 0;
    switch (goal) {
        case GOAL_EVENT_DOOR: return GoalEventDoor(floor, room, side);
        case GOAL_UNEXPLORED: return GoalUnexplored(floor, room, side);
        case GOAL_EXIT: return GoalExit(floor, room, side);
    }
    return 0;
}

int PathStep(const PortBotFloor& f, int from, Goal goal) {
    if (from < 0 || from >= PORT_BOT_ROOMS) return -1;
    int queue[PORT_BOT_ROOMS], firstSide[PORT_BOT_ROOMS];
    bool seen[PORT_BOT_ROOMS] = {};
    int head = 0, tail = 0;
    queue[tail++] = from;
    seen[from] = true;
    firstSide[from] = -1;
    while (head < tail) {
        const int room = queue[head++];
        int side;
        if (GoalTest(goal, f, room, &side)) return room == from ? side : firstSide[room];
        for (int s = 0; s < 4; s++) {
            const int next = OpenLink(f, room, s);
            // A side given up, or waiting for cards, is no way through either.
            if (next >= PORT_BOT_ROOMS || seen[next] || !(f.roomFlags[next] & PORT_BOT_ROOM_VISITED) ||
                gBotDoorTries.triedSide[room][s] > kTriesAllowed || WaitsForCards(room, s))
                continue;
            seen[next] = true;
            firstSide[next] = room == from ? s : firstSide[room];
            queue[tail++] = next;
        }
    }
    return -1;
}

int ChooseDoor(const PortBotFloor& f, const PortBotField& field, int room) {
    for (int i = 0; i < EventDoorCount(f); i++) {
        const PortBotEventDoor& e = f.eventDoors[i];
        PortLog("bot: eventdoor %d kind %d keys %d room %d side %d return %d/%d", i, e.kind, e.keyList, e.room, e.side,
                e.returnRoom, e.returnSide);
    }
    for (int s = 0; s < 4; s++)
        PortLog("bot: room %d side %d link %d door flags %x to %d", room, s, Link(f, room, s),
                unsigned(field.doors[s].flags), field.doors[s].room);
    // With the floor's story over its exit comes before rooms not yet seen.
    static constexpr Goal kGoals[3] = {GOAL_EVENT_DOOR, GOAL_UNEXPLORED, GOAL_EXIT};
    static constexpr Goal kStoryDoneGoals[3] = {GOAL_EVENT_DOOR, GOAL_EXIT, GOAL_UNEXPLORED};
    const Goal* goals = f.valid && f.storyDone ? kStoryDoneGoals : kGoals;
    for (int g = 0; g < 3; g++) {
        const int side = PathStep(f, room, goals[g]);
        if (side >= 0) {
            NoteDoorGoal(goals[g] + 1);
            return side;
        }
    }
    NoteDoorGoal(0);
    if (room < 0 || room >= PORT_BOT_ROOMS) return -1;
    for (int s = 0; s < 4; s++) {
        const PortBotDoorInfo& d = field.doors[s];
        if ((d.flags & PORT_BOT_DOOR_PRESENT) && !(d.flags & PORT_BOT_DOOR_SEALED) &&
            gBotDoorTries.triedSide[room][s] <= kTriesAllowed && d.room < PORT_BOT_ROOMS && !WaitsForCards(room, s))
            return s;
    }
    return -1;
}

namespace {

// The side of `room` that leads to `to`, when the room has another way on
// not given up; else -1.
int BarrableSide(const PortBotFloor& f, int room, int to) {
    int side = -1, others = 0;
    for (int s = 0; s < 4; s++) {
        const int next = OpenLink(f, room, s);
        if (next == to)
            side = s;
        else if (next != kNoRoom && gBotDoorTries.triedSide[room][s] <= kTriesAllowed)
            others++;
    }
    return others > 0 ? side : -1;
}

}  // namespace

int NoteRoomWalk(const PortBotFloor& f, int from, int to, int story, uint32_t frame) {
    if (from < 0 || from >= PORT_BOT_ROOMS || to < 0 || to >= PORT_BOT_ROOMS || !f.valid) {
        gBotDoorTries.bounceFrom = gBotDoorTries.bounceTo = -1;
        gBotDoorTries.bounceWalks = 0;
        return 0;
    }
    const bool back = from == gBotDoorTries.bounceTo && to == gBotDoorTries.bounceFrom &&
                      story == gBotDoorTries.bounceStory;
    gBotDoorTries.bounceWalks = back ? gBotDoorTries.bounceWalks + 1 : 1;
    gBotDoorTries.bounceFrom = from, gBotDoorTries.bounceTo = to, gBotDoorTries.bounceStory = story;
    if (gBotDoorTries.bounceWalks <= kBounceWalks) return 0;
    PortLog("bot: frame %u walks between rooms %d and %d given up: %d walks, the story standing still", unsigned(frame),
            from, to, gBotDoorTries.bounceWalks);
    const int sideFrom = BarrableSide(f, from, to), sideTo = BarrableSide(f, to, from);
    // What was given up before may be reachable now: tried afresh.
    memset(gBotDoorTries.triedSide, 0, sizeof gBotDoorTries.triedSide);
    memset(gBotDoorTries.eventTried, 0, sizeof gBotDoorTries.eventTried);
    if (sideFrom >= 0) gBotDoorTries.triedSide[from][sideFrom] = kTriesAllowed + 1;
    if (sideTo >= 0) gBotDoorTries.triedSide[to][sideTo] = kTriesAllowed + 1;
    gBotDoorTries.bounceWalks = 0;
    return 1;
}

int TryGivenUpSidesAfresh(const PortBotFloor& f, int room, uint32_t frame) {
    if (room < 0 || room >= PORT_BOT_ROOMS) return 0;
    int freed = 0;
    for (int s = 0; s < 4; s++) {
        const int to = OpenLink(f, room, s);
        if (to == kNoRoom || gBotDoorTries.triedSide[room][s] <= kTriesAllowed) continue;
        gBotDoorTries.triedSide[room][s] = 0;
        freed++;
        for (int i = 0; i < EventDoorCount(f); i++)
            if (f.eventDoors[i].side == s && f.eventDoors[i].room == to) gBotDoorTries.eventTried[i] = 0;
    }
    if (freed) {
        PortLog("bot: frame %u no door of room %d left to try: %d given up tried afresh", unsigned(frame), room, freed);
        RoomDoorsAfresh(room);
    }
    return freed;
}

void DoorTriesNewFloor() {
    memset(gBotDoorTries.triedSide, 0, sizeof gBotDoorTries.triedSide);
    memset(gBotDoorTries.cardWait, 0, sizeof gBotDoorTries.cardWait);
    memset(gBotDoorTries.eventTried, 0, sizeof gBotDoorTries.eventTried);
}

}  // namespace PortBot
