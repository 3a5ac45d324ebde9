// Seeking a door in a room: the walk out, a drop to an open door below, doors
// sealed, stepped round and given up, the frame budget and the room whose
// doors all fail.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

// The game takes the door 8 px ahead of the walk: the walk out first brings
// that point into the door's cell.
TEST_F(BotTest, TheWalkOutLinesUpThePointAheadWithTheDoor) {
    InRoom(0);
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    struct Case {
        int side, x, y;
        uint16_t keys;
    } cases[] = {
        {3, 80, 56, UP | LEFT},    // ahead (73, 52): in the door's cell (2, 3)
        {3, 69, 56, UP | RIGHT},   // ahead (62, 52): the column to the left
        {0, 90, 56, UP | LEFT},    // ahead (97, 52): the column to the right
        {1, 80, 40, DOWN | LEFT},  // ahead (73, 44): above the door's row
        {2, 80, 66, UP | RIGHT},   // ahead (87, 70): below it
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        PortBotReset();
        sGame.field.x = c.x << 8, sGame.field.y = c.y << 8;
        for (PortBotDoorInfo& d : sGame.field.doors) d = {0, 0, 0, 255};
        sGame.field.doors[c.side] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 2, 3, 1};
        GameFldPos door{(80 << 8), (56 << 8), 0, 0};
        PortBotDoor(c.side, AsFld(&door));
        EXPECT_EQ(PortBotKeys(1203), c.keys) << "side " << c.side << " at " << c.x << "," << c.y;
        PortBotDoor(c.side, nullptr);
    }
    testing::internal::GetCapturedStderr();
}

// An open door one cell off on a lower floor, which the search counts as
// reached from where the player stands, beyond the wall between the floors:
// it is dropped to from the floor straight above it in its column, walked to
// and then walked off toward the door (once a visit logged); not for a door on
// the player's floor, one lower than a jump's rise, a closed one, in the air,
// or with no floor above the door's cell.
TEST_F(BotTest, AnOpenDoorOneCellOffBelowIsDroppedToFromAbove) {
    struct Case {
        const char* what;
        int doorZ, flags, airborne;
        const char* top;  // the top row: the door's column holds the cell above it
        bool drops;
        uint16_t off;  // walked off the cell above toward the door cell's point on its floor
    } cases[] = {
        {"16 px below", 16, PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 0, "....", true, DOWN},
        {"48 px below", 48, PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 0, "....", true, UP},
        {"on the player's floor", 0, PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 0, "....", false, 0},
        {"64 px below", 64, PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 0, "....", false, 0},
        {"closed", 16, PORT_BOT_DOOR_PRESENT, 0, "....", false, 0},
        {"in the air", 16, PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 1, "....", false, 0},
        {"no floor above it", 16, PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 0, "..#.", false, 0},
    };
    for (const Case& c : cases) {
        PortBotReset();
        InRoom(0);
        // The door's cell (2, 2) touches the player's (1, 1) only at a corner;
        // (2, 0) lies above it.
        MakeGrid(&sGrid, {c.top, "..#.", ".#..", "...."});
        sGrid.cells[2 * sGrid.cols + 2].z = c.doorZ;
        sGame.field.doors[2] = {uint8_t(c.flags), 2, 2, 1};
        GameFldPos door{(80 << 8), (40 - c.doorZ) << 8, c.doorZ << 8, c.doorZ << 8};
        PortBotDoor(2, AsFld(&door));
        PlaceAtCell(1, 1);
        sGame.field.airborne = c.airborne;
        testing::internal::CaptureStderr();
        const uint16_t keys = PortBotKeys(1210);
        PlaceAtCell(2, 0);  // on the cell above: walked off toward the door's cell
        const uint16_t off = PortBotKeys(1211);
        const std::string log = testing::internal::GetCapturedStderr();
        const bool logged = log.find("bot: frame 1210 door side 2 of room 0 lies " + std::to_string(c.doorZ) +
                                     " px below cell 1,1: dropped to from cell 2,0") != std::string::npos;
        EXPECT_EQ(logged, c.drops) << c.what << "\n" << log;
        if (c.drops) {
            EXPECT_EQ(keys, UP | RIGHT) << c.what;  // to the cell above, straight on its floor
            EXPECT_EQ(off, c.off) << c.what;
            EXPECT_TRUE(gBotWalk.wantDrop) << c.what;
        }
        PortBotDoor(2, nullptr);
    }
    // Bounded: after its frames in a visit the rule is left to the others.
    PortBotReset();
    InRoom(0);
    MakeGrid(&sGrid, {"....", "..#.", ".#L.", "...."});
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 2, 2, 1};
    GameFldPos door{(80 << 8), (24 << 8), 16 << 8, 16 << 8};
    PortBotDoor(2, AsFld(&door));
    PlaceAtCell(1, 1);
    sGame.field.airborne = 0;
    testing::internal::CaptureStderr();
    for (uint32_t frame = 1201; frame < 1201 + 1000; frame++) PortBotKeys(frame);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gBotDoor.dropToDoor, 900);
    EXPECT_EQ(log.find("dropped to from"), log.rfind("dropped to from")) << "one line a visit";
    PortBotDoor(2, nullptr);
}

// A sealed door is never the target; a door chosen before a battle is chosen
// again after it (the story may have sealed it meanwhile).
TEST_F(BotTest, SealedDoorsAreLeftAndTheDoorIsChosenAgainAfterABattle) {
    InRoom(0);
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    Link(&sGame.floor, 0, 0, 1);
    Link(&sGame.floor, 0, 2, 2);
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_SEALED, 6, 0, 1};
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 6, 5, 2};
    testing::internal::CaptureStderr();
    PortBotKeys(1201);
    EXPECT_EQ(gBotDoor.targetSide, 2);
    sGame.field.doors[0].flags = PORT_BOT_DOOR_PRESENT;
    PortBotKeys(1202);
    EXPECT_EQ(gBotDoor.targetSide, 2) << "kept while in the room";
    sGame.field.doors[0].flags |= PORT_BOT_DOOR_SEALED;
    sGame.mode = "mode_battle";
    PortBotKeys(1203);
    sGame.field.doors[0].flags = PORT_BOT_DOOR_PRESENT;
    sGame.mode = "Mode_MapFld";
    PortBotKeys(1204);
    EXPECT_EQ(gBotDoor.targetSide, 0) << "chosen again after the battle";
    // A target found sealed in the room (its records were the last room's
    // when it was chosen) is chosen afresh at once.
    sGame.field.doors[0].flags |= PORT_BOT_DOOR_SEALED;
    PortBotKeys(1205);
    EXPECT_EQ(gBotDoor.targetSide, 2);
    testing::internal::GetCapturedStderr();
}

// Standing on the open door it came in by, the way on begins beside it with a
// step along the wall the door stands in: a step that only leads out through
// that door (the game would take it once the wall stops the walk) is taken
// into the room instead; one that also leads inward is kept, and so is any
// step once the player is off the door's cell.
TEST_F(BotTest, OnTheDoorItCameInByAStepOutIsTakenIntoTheRoom) {
    struct Case {
        int underSide;  // the open door under the player
        int cellX;      // the player's cell on row 2 (the door's is 3)
        uint16_t keys;
    } cases[] = {
        {1, 3, UP | RIGHT},    // LEFT only leads out of a door facing down-left
        {3, 3, DOWN | RIGHT},  // and of one facing up-left
        {0, 3, LEFT},          // into the room from a door facing up-right
        {1, 2, LEFT},          // off the door's cell the path is followed
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        PortBotReset();
        InRoom(0);
        MakeGrid(&sGrid, {"######", "##..##", "#....#", "#.####", "#....."});
        sGame.field.doors[c.underSide] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 3, 2, 254};
        sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 5, 4, 2};
        sGame.floor.links[0][c.underSide] = 254;
        sGame.floor.links[0][2] = 2;
        PlaceAtCell(c.cellX, 2);
        PortBotKeys(1201);
        EXPECT_EQ(PortBotKeys(1202), c.keys) << "door side " << c.underSide << " player on cell " << c.cellX;
        EXPECT_EQ(gBotDoor.targetSide, 2);
    }
    testing::internal::GetCapturedStderr();
}

// On a new room's first frame the door records are still the last room's: no
// door is chosen until they name the rooms the floor links this one to.
TEST_F(BotTest, NoDoorIsChosenFromTheLastRoomsRecords) {
    InRoom(0);
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    Link(&sGame.floor, 0, 2, 2);
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 6, 0, 7};  // the last room's
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 6, 5, 9};
    testing::internal::CaptureStderr();
    PortBotKeys(1201);
    EXPECT_EQ(gBotDoor.targetSide, -1);
    sGame.field.doors[0] = {0, 0, 0, 255};
    sGame.field.doors[2].room = 2;
    PortBotKeys(1202);
    EXPECT_EQ(gBotDoor.targetSide, 2);
    testing::internal::GetCapturedStderr();
}

// Once the doors given up were all tried afresh, every door given up twice
// more with nothing changed (the story, the cards, the level, a battle) ends
// the walk 1800 frames later: one line naming the floor, the room, how to
// build it again and the player's cell, and no keys after it. A card gained
// meanwhile starts the count again.
TEST_F(BotTest, ARoomWhoseDoorsAreGivenUpTwiceMoreAfterTheyWereTriedAfreshEndsTheWalk) {
    struct Case {
        const char* name;
        uint32_t cardsAt;  // frame from which one card more is held, 0 never
        bool oneDoor;      // only the door to the visited room 1, the floor's exit room
        bool stops;
    } const kCases[] = {
        {"nothing changes", 0, false, true},
        {"a card gained after the afresh", 9000, false, false},
        // The way into the exit room is kept whatever its give-ups: none is
        // ever freed, and five give-ups a door end the walk.
        {"the one door never freed", 0, true, true},
    };
    for (const Case& c : kCases) {
        InRoom(0);
        PortBotReset();
        InSmallFloor();
        sGame.floor.eventDoors[0] = {1, 2, 2, 2, 0, 0, 0};  // a story door on side 2
        sGame.floor.eventDoorCount = c.oneDoor ? 0 : 1;
        sGame.floor.roomFlags[1] = 0;
        sGame.field.floor = 6, sGame.field.world = 2, sGame.field.roomType = 10, sGame.field.roomSeed = 123456;
        MakeGrid(&sGrid, {".#......", "##......", "........"});  // boxed in at the left
        PlaceAtCell(0, 0);
        sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 7, 0, 1};
        sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 2, 2};
        if (c.oneDoor) {
            sGame.floor.roomFlags[1] = PORT_BOT_ROOM_VISITED;
            sGame.floor.exitRoom = 1;
            sGame.floor.links[0][2] = 255;
            sGame.field.doors[2] = {0, 0, 0, 255};
        }
        testing::internal::CaptureStderr();
        uint32_t lastKeys = 0, stopped = 0;
        std::vector<uint32_t> giveUps;
        for (uint32_t f = 1; f < 20000; f++) {
            if (f == c.cardsAt) sGame.status.cards++;
            const int side = gBotDoor.targetSide;
            const uint16_t keys = PortBotKeys(f);
            if (keys) lastKeys = f;
            if (keys == 0 && gBotDoor.targetSide == -1 && side >= 0) giveUps.push_back(f);
            if (!stopped && gBotFrame.stuck) stopped = f;
        }
        const std::string log = testing::internal::GetCapturedStderr();
        const size_t afresh = log.find(" left to try: ");
        if (c.oneDoor) {
            EXPECT_EQ(afresh, std::string::npos) << c.name << log;
            ASSERT_GE(giveUps.size(), 5u) << c.name << log;
            EXPECT_EQ(stopped, giveUps[4] + 1 + kStuckWait) << c.name << log;
            EXPECT_LT(lastKeys, stopped) << "no key after the walk ended";
            EXPECT_NE(log.find("bot: frame " + std::to_string(stopped) +
                               " stuck: floor 6 world 2 room 0 (TAVRO_MAPGEN=2:10:123456), each of its 1 doors given "
                               "up 5 times a door, none freed, nothing changed, the player at cell 0,0 (16,8,0 px); "
                               "the automatic player stops\n"),
                      std::string::npos)
                << log;
            continue;
        }
        ASSERT_NE(log.find(" no door of room 0 left to try: 2 given up tried afresh\n"), std::string::npos)
            << c.name << log;
        if (!c.stops) {  // counted again from the change: a new afresh and four give-ups more at least
            EXPECT_GT(stopped, c.cardsAt + 4 * 902 + kStuckWait) << c.name;
            continue;
        }
        // Given up at 902, 1804, ...: the eighth is tried afresh, the twelfth
        // is the fourth after it, and the walk ends 1800 frames on.
        ASSERT_GE(giveUps.size(), 12u) << log;
        EXPECT_EQ(log.find("stuck:"), log.rfind("stuck:")) << "once";
        EXPECT_EQ(stopped, giveUps[11] + 1 + kStuckWait) << log;
        EXPECT_LT(lastKeys, stopped) << "no key after the walk ended";
        EXPECT_NE(log.find("bot: frame " + std::to_string(stopped) +
                           " stuck: floor 6 world 2 room 0 (TAVRO_MAPGEN=2:10:123456), each of its 2 doors given up 2 "
                           "times more after they were tried afresh, nothing changed, the player at cell 0,0 (16,8,0 "
                           "px); the automatic player stops\n"),
                  std::string::npos)
            << log.substr(afresh);
    }
}

// A door that cannot be reached is given up after 900 frames without getting
// 4 px nearer, with one log line; the visit then tries another door, and once
// every door was given up they are all tried again. Three give-ups of a side
// count against the story doors behind it (skipped after three such counts)
// and keep the unexplored and fallback choices off it, until no door of the
// room is left to choose.
TEST_F(BotTest, DoorsAreGivenUp) {
    InRoom(0);
    InSmallFloor();
    sGame.floor.eventDoors[0] = {1, 2, 2, 2, 0, 0, 0};  // a story door on side 2
    sGame.floor.eventDoorCount = 1;
    sGame.floor.roomFlags[1] = 0;
    // The player is boxed in at the left; the doors are on the right.
    MakeGrid(&sGrid, {".#......", "##......", "........"});
    PlaceAtCell(0, 0);
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 7, 0, 1};
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 2, 2};
    testing::internal::CaptureStderr();
    std::vector<uint32_t> giveUps;
    std::vector<int> sides;
    for (uint32_t frame = 1; frame < 9000; frame++) {
        const int side = gBotDoor.targetSide;
        if (PortBotKeys(frame) == 0 && gBotDoor.targetSide == -1 && side >= 0) {
            giveUps.push_back(frame);
            sides.push_back(side);
        }
    }
    const std::string log = testing::internal::GetCapturedStderr();
    // Chosen and nearest on frame 1, 900 frames counted, given up on the next.
    ASSERT_FALSE(giveUps.empty());
    EXPECT_EQ(giveUps[0], 902u);
    for (size_t i = 1; i < giveUps.size(); i++) EXPECT_EQ(giveUps[i] - giveUps[i - 1], 902u) << i;
    // Side 2 thrice with its story door, side 0 thrice, side 2 twice more as
    // the story door's three counts run out: no door is left, and both sides
    // and the story door are tried afresh, with one line.
    EXPECT_EQ(sides, (std::vector<int>{2, 0, 2, 0, 2, 0, 2, 2, 2}));
    ASSERT_EQ(giveUps.size(), 9u);
    const size_t afresh = log.find("bot: frame " + std::to_string(giveUps[7] + 1) +
                                   " no door of room 0 left to try: 2 given up tried afresh\n");
    EXPECT_NE(afresh, std::string::npos) << log;
    EXPECT_EQ(log.find("left to try", log.find('\n', afresh)), std::string::npos) << "once";
    EXPECT_EQ(gBotDoorTries.triedSide[0][2], 1);
    EXPECT_EQ(gBotDoorTries.triedSide[0][0], 0);
    EXPECT_EQ(gBotDoor.targetSide, 0) << "the next side chosen";
    EXPECT_NE(log.find("bot: frame 902 room 0 door side 2 given up: no nearer than 256 px for 901 frames, 902 on it\n"),
              std::string::npos)
        << log;
}

// A player that swings to and fro, a few pixels nearer and back, never
// comes 4 px nearer than its best and gives the door up all the same.
TEST_F(BotTest, AnApproachThatSwingsIsGivenUp) {
    InRoom(0);
    InSmallFloor();
    MakeGrid(&sGrid, {"........", "........", "........"});
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 1, 2};
    testing::internal::CaptureStderr();
    uint32_t gaveUp = 0;
    for (uint32_t frame = 1; frame < 3000 && !gaveUp; frame++) {
        // 40 px from the door, 3 px nearer every 24th frame, 3 px back after.
        sGame.field.x = (224 - 40 + (frame % 24 == 0 ? 3 : frame % 24 == 1 ? -3 : 0)) << 8;
        sGame.field.y = 24 << 8;
        const int side = gBotDoor.targetSide;
        PortBotKeys(frame);
        if (side >= 0 && gBotDoor.targetSide < 0) gaveUp = frame;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_GT(gaveUp, uint32_t(kDoorPatience));
    EXPECT_LT(gaveUp, uint32_t(kDoorPatience) + 30) << log;
}

// A player that keeps coming nearer (a jump lifts it toward a door on the
// screen, say) still gives the door up once its frame budget is spent.
TEST_F(BotTest, ADoorHasAFrameBudget) {
    InRoom(0);
    InSmallFloor();
    MakeGrid(&sGrid, {"........", "........", "........"});
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 1, 2};
    testing::internal::CaptureStderr();
    uint32_t gaveUp = 0;
    for (uint32_t frame = 1; frame < 5000 && !gaveUp; frame++) {
        // Far below the door on the screen and rising toward it, a pixel every four frames.
        sGame.field.x = 16 << 8, sGame.field.y = (24 + 1000) << 8;
        sGame.field.z = -int(frame / 4) << 8;
        const int side = gBotDoor.targetSide;
        PortBotKeys(frame);
        if (side >= 0 && gBotDoor.targetSide < 0) gaveUp = frame;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gaveUp, uint32_t(kDoorBudget) + 1);
}

// A story door the room does not hold (no door on its side) is not walked
// to: the room's own doors are.
TEST_F(BotTest, AStoryDoorTheRoomDoesNotHoldIsLeftOut) {
    InRoom(0);
    InSmallFloor();
    Link(&sGame.floor, 0, 3, 6);
    sGame.field.doors[3].room = 6;
    sGame.floor.eventDoors[0] = {1, 2, 6, 3, 0, 0, 0};  // side 3: no door there
    sGame.floor.eventDoorCount = 1;
    MakeGrid(&sGrid, {"........", "........", "........"});
    PlaceAtCell(0, 1);
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 1, 2};
    testing::internal::CaptureStderr();
    PortBotKeys(1);
    PortBotKeys(2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gBotDoor.targetSide, 2);
}

// Another open door on the way is stepped around: walking onto it would
// leave the room.
TEST_F(BotTest, AnotherOpenDoorIsSteppedAround) {
    InRoom(0);
    InSmallFloor();
    MakeGrid(&sGrid, {"........", "........", "........"});
    PlaceAtCell(0, 1);
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 1, 2};
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 1, 1, 254};
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortBotKeys(5), DOWN) << "round the open door beside";
    sGame.field.doors[1].flags = PORT_BOT_DOOR_PRESENT;  // shut: walked over
    EXPECT_EQ(PortBotKeys(6), RIGHT);
    testing::internal::GetCapturedStderr();
}

}  // namespace
