// What a room's ways leave out and learn (cells fallen off, landings missed,
// cells no one stands on, rims no walk joins, pad flights seen) and the
// searches made again (from the door's cell, by a ledge, over an open door).
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

// A jump up a wall that comes down on the floor it left, short of its
// landing cell, three times in a row leaves that cell out of the room's
// paths (one line): the walk round is taken instead.
TEST_F(BotTest, ALandingMissedThreeTimesIsLeftOutOfThePaths) {
    InRoom(0);
    MakeGrid(&sGrid, {"3...", "#...", "#...", "...."});  // the door's cell 48 px up
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 0, 0, 2};
    testing::internal::CaptureStderr();
    uint32_t frame = 1201;
    for (int jump = 0; jump < 3; jump++) {
        PlaceAtCell(0, 3);
        sGame.field.airborne = 0;
        EXPECT_EQ(PortBotKeys(frame++), UP | B) << "a jump up the wall, " << jump;
        sGame.field.airborne = 1;
        PortBotKeys(frame++);
    }
    PlaceAtCell(0, 3);
    sGame.field.airborne = 0;  // down again: the third miss
    const uint16_t keys = PortBotKeys(frame++);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(keys, RIGHT) << "round by the floor beside it\n" << log;
    EXPECT_NE(log.find("jumps onto cell 0,0 of room 0 missed 3 times: left out of its paths"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("missed 3 times", log.find("missed 3 times") + 1), std::string::npos) << "once";
}

// A fall the path did not ask for leaves the cell walked off out of the
// room's paths; a drop the path wanted does not.
TEST_F(BotTest, ACellFallenOffIsLeftOutOfThePaths) {
    InRoom(0);
    MakeGrid(&sGrid, {"......", "......", "LLLLLL"});
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 5, 0, 2};
    const auto landLowAt = [](int cx, int cy = 2) {  // on a row of 'L', 16 px lower
        PlaceAtCell(cx, cy);
        sGame.field.z = 16 << 8;
        sGame.field.y -= 16 << 8;
    };
    testing::internal::CaptureStderr();
    PlaceAtCell(0, 1);
    EXPECT_EQ(PortBotKeys(1201), RIGHT) << "along the row first";
    PlaceAtCell(1, 1);
    PortBotKeys(1202);
    sGame.field.airborne = 1;
    PortBotKeys(1203);
    sGame.field.airborne = 0;
    landLowAt(1);
    PortBotKeys(1204);
    PlaceAtCell(0, 1);
    const uint16_t round = PortBotKeys(1205);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(round, UP) << "round the cell fallen off (no corner cut)\n" << log;
    EXPECT_NE(log.find("fell off cell 1,1 of room 0"), std::string::npos) << log;

    // Off the stairs' top cell (a rim atop them): kept the first time, the
    // stairs maybe the only climb between the two floors; left out the second.
    PortBotReset();
    InRoom(0);
    MakeGrid(&sGrid, {"......", ".R....", "LLLLLL"});
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 5, 0, 2};
    testing::internal::CaptureStderr();
    for (uint32_t f : {1201u, 1301u}) {
        PlaceAtCell(1, 1);
        PortBotKeys(f);
        sGame.field.airborne = 1;
        PortBotKeys(f + 1);
        sGame.field.airborne = 0;
        landLowAt(1);
        PortBotKeys(f + 2);
        if (f == 1201) {
            EXPECT_EQ(gBotFalls.fellCount[0], 0) << "kept";
        }
    }
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 1203 fell off the stairs' cell 1,1 of room 0: kept in its paths once\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("bot: frame 1303 fell off cell 1,1 of room 0: left out of its paths\n"), std::string::npos)
        << log;

    // The door on the lower row: the drop is the path's own.
    PortBotReset();
    InRoom(0);
    MakeGrid(&sGrid, {"..########", "LLLLLLLLLL"});
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 9, 1, 2};
    testing::internal::CaptureStderr();
    PlaceAtCell(1, 0);
    PortBotKeys(1201);  // off the ledge
    sGame.field.airborne = 1;
    PortBotKeys(1202);
    sGame.field.airborne = 0;
    landLowAt(1, 1);
    PortBotKeys(1203);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("fell off"), std::string::npos) << log;

    // Placed lower on the way back from another mode (a game continued): no fall.
    PortBotReset();
    InRoom(0);
    MakeGrid(&sGrid, {"......", "......", "LLLLLL"});
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 5, 0, 2};
    testing::internal::CaptureStderr();
    PlaceAtCell(1, 1);
    PortBotKeys(1201);
    sGame.mode = "Continue";
    PortBotKeys(1202);
    sGame.mode = "Mode_MapFld";
    landLowAt(1);
    PortBotKeys(1203);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("fell off"), std::string::npos) << log;

    // A cell fallen off on the only way on is walked again: back up the
    // stairs and over it.
    PortBotReset();
    InRoom(0);
    MakeGrid(&sGrid, {"S.....", "DDD###"});  // the low row 48 px down: no jump up
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 5, 0, 2};
    testing::internal::CaptureStderr();
    PlaceAtCell(2, 0);
    PortBotKeys(1201);
    sGame.field.airborne = 1;
    PortBotKeys(1202);
    sGame.field.airborne = 0;
    PlaceAtCell(2, 1);
    sGame.field.z = 48 << 8;
    sGame.field.y -= 48 << 8;
    EXPECT_EQ(PortBotKeys(1203), LEFT) << "to the stairs";
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("fell off cell 2,0 of room 0"), std::string::npos) << log;
    EXPECT_NE(log.find("no way to 5,0 in room 0 but over 1 cells fallen off: they are walked again"), std::string::npos)
        << log;
    EXPECT_EQ(gBotFalls.fellCount[0], 0);
}

// A next cell where the game finds no point to stand on (as on a sliver of
// a rim) is left out of the room's paths once the walk onto it is held; a cell a
// point is found on, or one a gimmick stands on (struck instead), is not.
TEST_F(BotTest, ACellWithNoPointToStandOnIsLeftOutOfThePaths) {
    const struct {
        const char* name;
        const char *row, *below;
        bool aims, leftOut;
    } cases[] = {
        {"a floor with no point to stand on", ".....", ".....", false, true},
        {"a floor with a point to stand on", ".....", ".....", true, false},
        {"a gimmick's cell on the only way", "..o..", "#####", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortBotReset();
        InRoom(0);
        sGame.noAimCell = c.aims ? -1 : 200;
        MakeGrid(&sGrid, {c.row, c.below});
        sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 4, 0, 2};
        PlaceAtCell(1, 0);  // held there
        testing::internal::CaptureStderr();
        uint16_t first = PortBotKeys(1201), last = 0;
        for (uint32_t frame = 1202; frame < 1240; frame++) last = PortBotKeys(frame);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(first & (RIGHT | DOWN), RIGHT) << "along the row first";
        const bool leftOut = log.find("no floor to stand on in cell 2,0 of room 0: left out of its paths") !=
                             std::string::npos;
        EXPECT_EQ(leftOut, c.leftOut) << log;
        if (c.leftOut) {
            EXPECT_EQ(last & (LEFT | UP | DOWN), DOWN) << "round it by the row below";
        }
    }
}

// The only way to a door runs over a cell no one can stand on (a rim under
// a wall's foot, as below a spur of a higher floor): once that cell was
// walked again and left out again, the search finds no way; the door is
// left out of the room's ways (one line) and the other door taken, until
// the room is made anew.
TEST_F(BotTest, ADoorWithNoWayButOverACellNoOneStandsOnIsLeftOut) {
    InRoom(0);
    sGame.noAimCell = 201;
    MakeGrid(&sGrid, {"..#.....", "........", "..#....."});
    sGame.field.roomType = 9, sGame.field.roomSeed = 77;
    // Room 0 is the floor's exit room, its far door the way into the exit hall.
    Link(&sGame.floor, 0, 2, PORT_BOT_EXIT_HALL), Link(&sGame.floor, 0, 1, 1);
    Link(&sGame.floor, 1, 2, 0), Link(&sGame.floor, 1, 0, 4);
    sGame.floor.roomFlags[0] = sGame.floor.roomFlags[1] = sGame.floor.roomFlags[4] = PORT_BOT_ROOM_VISITED;
    sGame.floor.exitRoom = 0;
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 1, PORT_BOT_EXIT_HALL};
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 0, 0, 1};
    PlaceAtCell(1, 1);  // held there
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortBotKeys(1201) & (RIGHT | LEFT), RIGHT) << "to the far door first";
    int side = -1;
    for (uint32_t frame = 1202; frame < 1500; frame++) {
        PortBotKeys(frame);
        side = gBotDoor.targetSide;
    }
    std::string log = testing::internal::GetCapturedStderr();
    size_t again = 0;
    for (size_t at = 0; (at = log.find("they are walked again", at)) != std::string::npos; at++) again++;
    EXPECT_EQ(again, 1u) << "walked again once a visit\n" << log.substr(0, 2000);
    EXPECT_NE(log.find("no way to door side 2 of room 0 from cell 1,1: left out of the floor's ways while the room "
                       "stays as made"),
              std::string::npos)
        << log.substr(0, 2000);
    EXPECT_EQ(side, 1) << "the other door";

    // Next door, the exit room is no goal: its ordinary door is taken, not the one back.
    sGame.field.room = 1;
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 1, 0};
    sGame.field.doors[1] = {0, 0, 0, 255};
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 7, 0, 4};
    sGame.field.roomSeed = 5;
    PortBotKeys(1500);
    PortBotKeys(1501);
    EXPECT_EQ(gBotDoor.targetSide, 0);

    // Back in room 0 as it was made: the door is still left out.
    sGame.field.room = 0;
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 1, PORT_BOT_EXIT_HALL};
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 0, 0, 1};
    sGame.field.doors[0] = {0, 0, 0, 255};
    sGame.field.roomSeed = 77;
    PortBotKeys(1502);
    PortBotKeys(1503);
    gBotDoor.targetSide = -1;
    PortBotKeys(1504);
    EXPECT_EQ(gBotDoor.targetSide, 1) << "as made before: still left out";

    // Made anew (another seed): the door is chosen again.
    sGame.field.roomSeed = 78;
    gBotDoor.targetSide = -1, gBotDoor.skipSides = 0;
    PortBotKeys(1505);
    EXPECT_EQ(gBotDoor.targetSide, 2);
}

// A ledge one row deep between a 48 px block ('3', its rims 'R' here) and a
// drop, the door past it: a walk held on its way onto the ledge's rim, which
// the game's probes do not join to the player's floor, leaves the rim out of
// the room's paths, and the way on is the jump onto the block. A rim the
// probes join, a plain floor they do not, or a rim that is the only way
// (a wall too high to climb) is walked on.
TEST_F(BotTest, ARimThePlayersFloorDoesNotJoinIsLeftOutAndTheBlockClimbed) {
    const struct {
        const char* name;
        const char* top;  // the block's top row ('#': no block)
        char onLedge;     // the ledge's cells
        bool joined, leftOut;
    } cases[] = {
        {"a rim the probes do not join", "####33####", 'r', false, true},
        {"a rim they join", "####33####", 'r', true, false},
        {"a plain floor they do not join", "####33####", '.', false, false},
        {"a rim that is the only way", "##########", 'r', false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortBotReset();
        InRoom(0);
        std::string ledge = "...rr....r", rims = c.top[4] == '3' ? "###3333###" : "##########";
        ledge[3] = ledge[4] = c.onLedge;
        MakeGrid(&sGrid, {c.top, rims, "..########", "..########", "...####..#", ledge, "..r##r..r#"});
        for (int x = 3; x <= 6; x++) sGrid.cells[10 + x].flags |= PORT_BOT_CELL_RIM;
        sGame.unreachedCell = c.joined ? -1 : 305;
        sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 0, 5, 2};
        PlaceAtCell(4, 5);  // held there
        testing::internal::CaptureStderr();
        const uint16_t first = PortBotKeys(1201);
        uint16_t last = 0;
        for (uint32_t frame = 1202; frame <= 1240; frame++) last = PortBotKeys(frame);  // two checks of the hold
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(first & (LEFT | RIGHT | B), LEFT) << "along the ledge first";
        const std::string line = "no walk from cell 4,5 onto the rim in cell 3,5 of room 0: left out of its paths";
        EXPECT_EQ(log.find(line) != std::string::npos, c.leftOut) << log;
        if (c.leftOut) {
            EXPECT_EQ(last & (UP | DOWN | B), UP | B) << "a jump up the block";
        } else {
            EXPECT_EQ(last & (UP | B), 0) << "still along the ledge";
            EXPECT_EQ(log.find("fallen off: they are walked again"), std::string::npos) << log;
        }
    }
}

// A floor whose only way on is up a wall 80 px high (as a floor reached by a
// drop, with the door it came back by sealed): the wall is climbed by a
// jump whose fall catches its ledge, with one log line. In the air the
// take-off's way and UP are held, which pull up once the ledge is caught,
// and B only through the rise: a new press would let go of the ledge. A
// wall a plain jump clears is jumped as before, B pressed each cycle.
TEST_F(BotTest, AWallTallerThanAJumpIsClimbedByItsLedge) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        uint16_t ground, rise, fall;  // keys: the take-off, in the rise, a cycle later in the fall
        bool logged;
    } cases[] = {
        {"up 80 px by the ledge", {"55", "##", "##", "##", "##", ".."}, UP | B, UP | B, UP, true},
        {"up 48 px by a plain jump", {"33", "##", "##", ".."}, UP | B, UP | B, UP | B, false},
    };
    for (const auto& c : cases) {
        PortBotReset();
        sGame = StandIn{};
        InRoom(0);
        MakeGrid(&sGrid, c.rows);
        sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 1, 0, 2};
        testing::internal::CaptureStderr();
        const int sy = int(c.rows.size()) - 1;
        PlaceAtCell(0, sy);
        EXPECT_EQ(PortBotKeys(1201), c.ground) << c.name;  // into the wall, B pressed
        sGame.field.airborne = 1;
        sGame.field.z = -30 << 8;
        sGame.field.y -= sGame.field.z;
        EXPECT_EQ(PortBotKeys(1211), c.rise) << c.name;
        EXPECT_EQ(PortBotKeys(1241), c.fall) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find(" no way to 1,0 in room 0 but up a wall climbed by its ledge") != std::string::npos,
                  c.logged)
            << c.name << "\n"
            << log;
    }
}

// Standing on the open door it came in by (a cell walked round), with a spur
// of no way on as the first floor beside it: the way on is searched from the
// door's cell itself and taken, off the door.
TEST_F(BotTest, FromTheDoorItCameInByTheWayOnIsTaken) {
    InRoom(0);
    MakeGrid(&sGrid, {"..####", "##...."});
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 2, 1, 254};
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 5, 1, 2};
    sGame.floor.links[0][1] = 254;
    sGame.floor.links[0][2] = 2;
    sGame.field.doors[2].room = 2;
    PlaceAtCell(2, 1);
    testing::internal::CaptureStderr();
    PortBotKeys(1349);
    const uint16_t keys = PortBotKeys(1350);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(keys, RIGHT) << log;
    EXPECT_NE(log.find("path cell 2,1 -> 3,1 door 5,1"), std::string::npos) << log;
}

// Another open door's cell (the way in, or a story door left open) is
// stepped around while another way leads on; where the only way runs over
// it, the way goes over it, with one line.
TEST_F(BotTest, OverAnotherOpenDoorsCellOnlyWhenNoOtherWayLeadsOn) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        const char* path;  // the path line's start
        bool over;         // the line of a way over the door's cell
    } cases[] = {
        {"round it along the row below", {".....", "....."}, "path cell 0,0 -> 1,1 door 4,0", false},
        {"over it, the only way on", {".....", "#####"}, "path cell 0,0 -> 1,0 door 4,0", true},
    };
    for (const Case& c : cases) {
        PortBotReset();
        InRoom(0);
        MakeGrid(&sGrid, c.rows);
        sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 2, 0, 254};
        sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 4, 0, 2};
        sGame.floor.links[0][1] = 254;
        sGame.floor.links[0][2] = 2;
        PlaceAtCell(0, 0);
        testing::internal::CaptureStderr();
        PortBotKeys(1349);
        PortBotKeys(1350);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gBotDoor.targetSide, 2) << c.name;
        EXPECT_NE(log.find(c.path), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(log.find(" no way to 4,0 in room 0 but over an open door's cell") != std::string::npos, c.over)
            << c.name << "\n"
            << log;
    }
}

// In a room where a door was given up, a pad's flight that brings the player
// back onto the floor of the visit's last flight from that pad, soon after
// it, is kept, with one log line: the searches take it for the pad's flights.
// A first flight, one after a flight from another pad, one long after the
// last, or one in a room where no door was given up, is not.
TEST_F(BotTest, ASecondFlightFromAPadOntoTheSameFloorIsKept) {
    InRoom(0);
    MakeGrid(&sGrid, {"66666", "#####", "#####", "..JJ.", "J...."});
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 4, 0, 1};
    Link(&sGame.floor, 0, 0, 1);
    uint32_t frame = 1201;
    // From a pad cell up onto cell (cx, 0) of the raised floor (64 px up).
    const auto fly = [&frame](int padX, int padY, int cx) {
        PlaceAtCell(padX, padY);
        sGame.field.airborne = 0;
        PortBotKeys(frame++);
        sGame.field.airborne = 1;
        PortBotKeys(frame++);
        sGame.field.airborne = 0;
        PlaceAtCell(cx, 4);
        sGame.field.z = -64 << 8;  // screen row 0
        PortBotKeys(frame++);
    };
    testing::internal::CaptureStderr();
    fly(3, 3, 0);
    EXPECT_EQ(gBotPads.padFlightCount[0], 0) << "a first flight";
    fly(0, 4, 1);
    fly(3, 3, 1);
    EXPECT_EQ(gBotPads.padFlightCount[0], 0) << "the last flight was another pad's";
    frame += 400;
    fly(3, 3, 1);
    EXPECT_EQ(gBotPads.padFlightCount[0], 0) << "the last flight was long before";
    fly(3, 3, 1);
    EXPECT_EQ(gBotPads.padFlightCount[0], 0) << "no door given up in the room";
    gBotDoorTries.triedSide[0][0] = 1;
    fly(3, 3, 1);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(gBotPads.padFlightCount[0], 1) << log;
    EXPECT_EQ(gBotPads.padFlights[0][0][0], 3 * 5 + 3);
    EXPECT_EQ(gBotPads.padFlights[0][0][1], 0 * 5 + 1);
    EXPECT_NE(log.find("pad flight from cell 3,3 of room 0 landed on cell 1,0"), std::string::npos) << log;
}

}  // namespace
