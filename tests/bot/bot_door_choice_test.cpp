// The choice of a door over the floor's graph: the goals in their order, the
// fallback, doors waiting for cards, and walks to and fro given up.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

// PathStep looks for the nearest way to a goal and returns the side to leave the starting room by,
// or -1 when there is none. Each row changes one thing on a fresh SmallFloor, so rows do not
// depend on their order.
TEST_F(BotTest, PathStepAndGoalsOnAFloor) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing: a row changes the floor it is
        // handed or the global gBotDoorTries.
        void (*edit)(PortBotFloor*);
        int from;
        Goal goal;
        int side;
    } cases[] = {
        {"unexplored beside the start", [](PortBotFloor*) {}, 0, GOAL_UNEXPLORED, 2},
        {"unexplored through a visited room", [](PortBotFloor* f) { f->roomFlags[2] = PORT_BOT_ROOM_VISITED; }, 0,
         GOAL_UNEXPLORED, 0},
        {"the exit: leave by the way to it", [](PortBotFloor*) {}, 0, GOAL_EXIT, 0},
        {"the exit from its neighbour", [](PortBotFloor*) {}, 1, GOAL_EXIT, 3},
        {"from the exit room into the exit hall",
         [](PortBotFloor* f) {
             // The exit hall is a link target and not a room of its own, so the goal is met by the
             // side that links to it.
             Link(f, 4, 2, PORT_BOT_EXIT_HALL);
             f->roomFlags[4] = PORT_BOT_ROOM_VISITED;
         },
         4, GOAL_EXIT, 2},
        {"into the exit hall through visited rooms",
         [](PortBotFloor* f) {
             Link(f, 4, 2, PORT_BOT_EXIT_HALL);
             f->roomFlags[4] = PORT_BOT_ROOM_VISITED;
             // With no exit room named, the link to the hall is the one thing that can lead the
             // search on through rooms 1 and 4.
             f->exitRoom = 255;
         },
         0, GOAL_EXIT, 0},
        {"not through unvisited rooms", [](PortBotFloor* f) { f->roomFlags[1] = 0; }, 0, GOAL_EXIT, -1},
        {"not through a sealed door", [](PortBotFloor* f) { f->doorFlags[0][0] = PORT_BOT_DOOR_SEALED; }, 0, GOAL_EXIT,
         -1},
        {"no unexplored room behind a sealed door",
         [](PortBotFloor* f) { f->doorFlags[0][2] = PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED; }, 0, GOAL_UNEXPLORED,
         0},
        {"a story door of a step already played is no goal",
         [](PortBotFloor* f) {
             f->roomFlags[4] = PORT_BOT_ROOM_VISITED;
             // The fields are kind, keys, room, side, then the room and side of the return, in the
             // order ChooseDoor logs them; the last is 1 here for a step already played.
             f->eventDoors[0] = {3, 0, 5, 1, 0, 0, 1};
             f->eventDoorCount = 1;
         },
         0, GOAL_EVENT_DOOR, -1},
        {"a story door names the room behind it, not its own",
         [](PortBotFloor* f) {
             f->roomFlags[4] = PORT_BOT_ROOM_VISITED;
             // Room 4 is visited and can be reached, so reading the entry as a door on side 1 of
             // room 4 would give side 0. The room is the one the door leads into and the side is
             // the one it is left by, and no room here leads into room 4 by side 1.
             f->eventDoors[0] = {1, 2, 4, 1, 0, 0, 0};
             f->eventDoorCount = 1;
         },
         0, GOAL_EVENT_DOOR, -1},
        {"a story door with keys behind visited rooms",
         [](PortBotFloor* f) {
             f->roomFlags[4] = PORT_BOT_ROOM_VISITED;
             // The same door as two rows up but for the room behind it: some visited room leads
             // into room 5 by side 1, so there is a way and it starts at side 0.
             f->eventDoors[0] = {1, 2, 5, 1, 0, 0, 0};
             f->eventDoorCount = 1;
         },
         0, GOAL_EVENT_DOOR, 0},
        {"a story door without keys is no goal",
         [](PortBotFloor* f) {
             // 255 in the keys field means the door asks for none; 0 still counts as a door with
             // keys, as the rows with kind 3 rely on.
             f->eventDoors[0] = {1, 255, 2, 2, 0, 0, 0};
             f->eventDoorCount = 1;
         },
         0, GOAL_EVENT_DOOR, -1},
        {"a story door whose room is done",
         [](PortBotFloor* f) {
             f->eventDoors[0] = {1, 3, 2, 2, 0, 0, 0};
             f->eventDoorCount = 1;
             // The done flag sits on the room behind the door, not on the room the door is in.
             f->roomFlags[2] = PORT_BOT_ROOM_EVENT_DONE;
         },
         0, GOAL_EVENT_DOOR, -1},
        {"a story door to a hall counts though done",
         [](PortBotFloor* f) {
             // 254 stands for a hall in the room field, and room 0 has its link to one on side 1.
             f->eventDoors[0] = {1, 3, 254, 1, 0, 0, 0};
             f->eventDoorCount = 1;
         },
         0, GOAL_EVENT_DOOR, 1},
        {"the story step's door, though it asks no keys",
         [](PortBotFloor* f) {
             f->eventDoors[0] = {4, 255, 2, 2, 0, 0, 0};
             f->eventDoorCount = 1;
             // storyStepDoor counts from 1, so 1 names eventDoors[0]. Being the step's door makes
             // it a goal even with 255 for keys, which the row without this line is refused for.
             f->storyStepDoor = 1;
         },
         0, GOAL_EVENT_DOOR, 2},
        {"a door with keys whose step is past is no goal",
         [](PortBotFloor* f) {
             f->eventDoors[0] = {3, 0, 2, 2, 0, 0, 0};
             f->eventDoors[1] = {4, 255, 20, 1, 0, 0, 0};
             f->eventDoorCount = 2;
             // 2 names eventDoors[1], whose room 20 has no way to it. The door into room 2 is
             // right beside the start, yet it must not be taken in its place.
             f->storyStepDoor = 2;
         },
         0, GOAL_EVENT_DOOR, -1},
        {"a door with keys is no goal once the floor's story is over",
         [](PortBotFloor* f) {
             f->eventDoors[0] = {3, 0, 2, 2, 0, 0, 0};
             f->eventDoorCount = 1;
             // This is the door into room 2 again, with storyDone in place of another step's door
             // as the reason to refuse it.
             f->storyDone = 1;
         },
         0, GOAL_EVENT_DOOR, -1},
        // Rooms 3 and 4 lie unexplored beyond room 1.
        {"not through a side given up three times",
         [](PortBotFloor* f) {
             f->roomFlags[2] = PORT_BOT_ROOM_VISITED;
             // Three tries close a side, and the next row shows that two do not. Room 2 is visited
             // so that the unexplored rooms are all behind side 0.
             gBotDoorTries.triedSide[0][0] = 3;
         },
         0, GOAL_UNEXPLORED, -1},
        {"a side given up twice is still a way",
         [](PortBotFloor* f) {
             f->roomFlags[2] = PORT_BOT_ROOM_VISITED;
             gBotDoorTries.triedSide[0][0] = 2;
         },
         0, GOAL_UNEXPLORED, 0},
        {"nor through one waiting for cards",
         [](PortBotFloor* f) {
             f->roomFlags[2] = PORT_BOT_ROOM_VISITED;
             // The mark is the number of cards that opens the side again, so 1 keeps it shut while
             // no card is counted.
             gBotDoorTries.cardWait[0][0] = 1;
         },
         0, GOAL_UNEXPLORED, -1},
        {"a room above 31", [](PortBotFloor*) {}, 40, GOAL_UNEXPLORED, -1},
        {"no floor graph", [](PortBotFloor* f) { f->valid = 0; }, 0, GOAL_UNEXPLORED, -1},
    };
    for (const Case& c : cases) {
        PortBotFloor f = SmallFloor();
        // Both tables are global and outlive a row, so they are cleared before the edit, which may
        // fill them.
        memset(gBotDoorTries.triedSide, 0, sizeof gBotDoorTries.triedSide);
        memset(gBotDoorTries.cardWait, 0, sizeof gBotDoorTries.cardWait);
        c.edit(&f);
        EXPECT_EQ(PathStep(f, c.from, c.goal), c.side) << c.name;
    }
}

TEST_F(BotTest, ChooseDoorGoalsThenFallback) {
    PortBotField field{};
    // Sides 0, 2 and 3 lead to rooms 1, 3 and 4, and side 1 to a hall, which the fallback has to
    // pass over.
    for (int s = 0; s < 4; s++) field.doors[s] = {PORT_BOT_DOOR_PRESENT, 0, 0, uint8_t(s == 1 ? 254 : s + 1)};
    struct Case {
        const char* name;
        void (*edit)(PortBotFloor*, PortBotField*);
        // The goal kinds are 1 for a story door, 2 for a room unseen, 3 for the exit and 0 for the
        // fallback, which also stands when no door is found.
        int side, goalKind;
    } cases[] = {
        {"unexplored", [](PortBotFloor*, PortBotField*) {}, 2, 2},
        {"a story door first",
         [](PortBotFloor* f, PortBotField*) {
             f->eventDoors[0] = {1, 2, 1, 0, 0, 0, 0};
             f->eventDoorCount = 1;
         },
         0, 1},
        {"the exit before rooms unseen once the floor's story is over",
         [](PortBotFloor* f, PortBotField*) { f->storyDone = 1; }, 0, 3},
        {"the exit when all is seen",
         [](PortBotFloor* f, PortBotField*) {
             for (uint16_t& r : f->roomFlags) r = PORT_BOT_ROOM_VISITED;
         },
         0, 3},
        {"fallback: the first usable door",
         [](PortBotFloor* f, PortBotField*) {
             for (uint16_t& r : f->roomFlags) r = PORT_BOT_ROOM_VISITED;
             // No way leads to room 9, so with all rooms seen no goal is left and the choice falls
             // to the doors of the field.
             f->exitRoom = 9;
         },
         0, 0},
        {"fallback skips sealed doors and halls",
         [](PortBotFloor* f, PortBotField* d) {
             // Without a graph only the field's doors count: side 0 is sealed and side 1 leads to
             // a hall, so side 2 is the first that will do.
             f->valid = 0;
             d->doors[0].flags |= PORT_BOT_DOOR_SEALED;
         },
         2, 0},
        {"no usable door",
         [](PortBotFloor* f, PortBotField* d) {
             f->valid = 0;
             for (int s = 0; s < 4; s++) d->doors[s].flags = 0;
         },
         -1, 0},
    };
    for (const Case& c : cases) {
        PortBotFloor f = SmallFloor();
        PortBotField d = field;
        c.edit(&f, &d);
        // -1 is no goal kind, so ChooseDoor has to write one in each case, the fallback's 0
        // included.
        gBotDoor.goalKind = -1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ChooseDoor(f, d, 0), c.side) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gBotDoor.goalKind, c.goalKind) << c.name;
        // The doors are logged even when none is usable, and without a graph the link is printed
        // as 255.
        EXPECT_NE(log.find("bot: room 0 side 1 link " + std::string(f.valid ? "254" : "255") + " door flags "),
                  std::string::npos)
            << c.name << "\n"
            << log;
    }
    // The story doors are listed first.
    PortBotFloor f = SmallFloor();
    // The values differ from field to field, so the expected line shows which one is printed
    // where.
    f.eventDoors[0] = {4, 255, 10, 1, 5, 1, 0};
    f.eventDoorCount = 1;
    testing::internal::CaptureStderr();
    ChooseDoor(f, field, 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("bot: eventdoor 0 kind 4 keys 255 room 10 side 1 return 5/1\n"
                       "bot: room 0 side 0 link 1 door flags 1 to 1\n"),
              log.find("bot: eventdoor 0"))
        << log;
}

// A door whose card menu found no card waits until more cards are held: the
// story door gives way to the room not yet seen, and that to the fallback.
TEST_F(BotTest, ADoorWithoutACardWaitsForMoreCards) {
    PortBotField field{};
    for (int s = 0; s < 4; s++) field.doors[s] = {PORT_BOT_DOOR_PRESENT, 0, 0, uint8_t(s == 1 ? 254 : s + 1)};
    PortBotFloor f = SmallFloor();
    f.eventDoors[0] = {1, 2, 1, 0, 0, 0, 0};  // the story door on side 0
    f.eventDoorCount = 1;
    f.links[4][0] = 255;  // room 0's side 0 alone leads into room 1 that way
    testing::internal::CaptureStderr();
    // A side waits while cards is below its mark: 5 is below 6, so side 0 is shut though the story
    // door is the first goal.
    gBotDoorTries.cards = 5;
    gBotDoorTries.cardWait[0][0] = 6;
    EXPECT_EQ(ChooseDoor(f, field, 0), 2) << "the room unseen instead";
    EXPECT_EQ(gBotDoor.goalKind, 2);
    // Now side 2 waits too and neither unseen rooms nor the exit are left as goals. Side 1 is a
    // hall, so the fallback comes to side 3.
    gBotDoorTries.cardWait[0][2] = 6;
    for (uint16_t& r : f.roomFlags) r = PORT_BOT_ROOM_VISITED;
    f.exitRoom = 9;
    EXPECT_EQ(ChooseDoor(f, field, 0), 3) << "the fallback passes both";
    // Reaching the mark is enough, and the marks need no clearing: the comparison alone opens both
    // sides, and the story door is first again.
    gBotDoorTries.cards = 6;
    EXPECT_EQ(ChooseDoor(f, field, 0), 0) << "a card more: the story door again";
    EXPECT_EQ(gBotDoor.goalKind, 1);
    testing::internal::GetCapturedStderr();
}

// Two rooms walked to and fro (room 10 a dead end behind room 5), the
// story standing still: the ninth walk gives the way up with one line, the
// door into the dead end is left out and what was given up is tried anew.
// A story that moves, or a third room, starts the count again.
TEST_F(BotTest, WalksToAndFroBetweenTwoRoomsAreGivenUp) {
    // Room 10 has one door, back to room 5, while room 5 has a second one to room 1, so closing
    // the way into room 10 still leaves a way on.
    PortBotFloor f = EmptyFloor();
    Link(&f, 5, 1, 10), Link(&f, 10, 0, 5);
    Link(&f, 5, 2, 1), Link(&f, 1, 3, 5);
    struct Case {
        const char* name;
        std::vector<int> rooms;  // rooms entered in turn
        // marks[i] goes with the walk into rooms[i], so the first entry is not read. In the row
        // that uses it the mark changes at the fourth walk, and the six walks from there are too
        // few.
        std::vector<int> marks;  // the story's mark at each walk (default 0)
        bool gaveUp;
    } cases[] = {
        {"eight walks are not enough", {5, 10, 5, 10, 5, 10, 5, 10, 5}, {}, false},
        {"the ninth gives up", {5, 10, 5, 10, 5, 10, 5, 10, 5, 10}, {}, true},
        {"the story moved half-way", {5, 10, 5, 10, 5, 10, 5, 10, 5, 10}, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1}, false},
        {"a third room between", {5, 10, 5, 10, 5, 1, 5, 10, 5, 10, 5, 10}, {}, false},
    };
    for (const Case& c : cases) {
        // The reset drops the walks counted in the case before and has to come before the marks
        // set below.
        PortBotReset();
        gBotDoorTries.triedSide[1][3] = 3;  // a door given up in another room
        gBotDoorTries.eventTried[0] = 3;
        testing::internal::CaptureStderr();
        int gaveUp = 0;
        // Each call is one walk from the room before, so ten rooms make nine walks, and the walk's
        // number serves as the frame that the log line shows.
        for (size_t i = 1; i < c.rooms.size(); i++)
            gaveUp += NoteRoomWalk(f, c.rooms[i - 1], c.rooms[i], c.marks.empty() ? 0 : c.marks[i], uint32_t(i));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gaveUp, c.gaveUp ? 1 : 0) << c.name;
        EXPECT_EQ(log.find("bot: frame 9 walks between rooms 5 and 10 given up: 9 walks, the story standing still\n") !=
                      std::string::npos,
                  c.gaveUp)
            << c.name << "\n"
            << log;
        // 3 is the count at which PathStep closes a side. It must outlast the clearing of the
        // older marks checked below.
        EXPECT_EQ(gBotDoorTries.triedSide[5][1], c.gaveUp ? 3 : 0) << c.name << ": the way into the dead end";
        // The ninth walk ends in room 10, so closing its one door would shut the player in.
        EXPECT_EQ(gBotDoorTries.triedSide[10][0], 0) << c.name << ": the dead end's only door stays";
        EXPECT_EQ(gBotDoorTries.triedSide[1][3], c.gaveUp ? 0 : 3) << c.name;
        EXPECT_EQ(gBotDoorTries.eventTried[0], c.gaveUp ? 0 : 3) << c.name;
    }
}

// In play: the player carried between rooms 5 and 10 by the fallback door
// leaves room 5 by its other door once the way is given up.
TEST_F(BotTest, AfterAToAndFroTheOtherDoorIsTaken) {
    InRoom(5);
    // A reference, so the links and flags set here are in the game state the player reads.
    PortBotFloor& f = sGame.floor;
    Link(&f, 5, 1, 10), Link(&f, 10, 0, 5);
    Link(&f, 5, 2, 1), Link(&f, 1, 3, 5);
    for (int r : {1, 5, 10}) f.roomFlags[r] = PORT_BOT_ROOM_VISITED;
    MakeGrid(&sGrid, {"........", "........", "........"});
    testing::internal::CaptureStderr();
    std::vector<int> sidesIn5;
    // The test moves the player itself, every tenth frame and whichever door was chosen; twelve
    // stays make six in room 5 and six in room 10.
    for (uint32_t frame = 1, walk = 0; walk < 12; frame++) {
        const int room = walk % 2 ? 10 : 5;
        sGame.field.room = room;
        // The field is kept between frames, so the other room's doors are removed first; 255 is a
        // door that leads nowhere.
        for (PortBotDoorInfo& d : sGame.field.doors) d = {0, 0, 0, 255};
        if (room == 5) {
            sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 7, 1, 10};
            sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 0, 1, 1};
        } else {
            sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 0, 1, 5};
        }
        // Put back each frame, so the keys returned do not matter and the choice of door is what
        // is tested.
        PlaceAtCell(3, 1);
        PortBotKeys(frame);
        if (frame % 10 != 0) continue;
        // Noted on the last frame of a stay, when the choice for this visit has been made.
        if (room == 5) sidesIn5.push_back(gBotDoor.targetSide);
        walk++;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(sidesIn5.size(), 6u);
    // The ninth walk enters room 10 for the fifth time, so the sixth stay in room 5 is the first
    // after the way was given up, and side 2 is taken.
    EXPECT_EQ(sidesIn5, (std::vector<int>{1, 1, 1, 1, 1, 2})) << log;
    EXPECT_NE(log.find("walks between rooms 5 and 10 given up"), std::string::npos) << log;
}

}  // namespace
