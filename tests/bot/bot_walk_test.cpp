// Walking a room's cells: the keys toward the next cell, a held walk, steps
// round corners and rims, leaps in the air, pads and stairs, and getting
// loose from a ledge or a body's push.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

// A walk held in one place by something the cells do not show (the path
// goes on, the player does not): after 40 frames the other directions are
// tried in turn, 48 frames each, best first, with a log line; once the
// player moves the path is followed again.
TEST_F(BotTest, AHeldWalkTriesTheOtherDirections) {
    InRoom(3);
    PlaceAtCell(2, 3);  // (80, 56)
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    sGame.field.enemyCount = 1;
    sGame.field.enemies[0] = {170, 56, 0};
    gBotVisit.needCards = 1;  // hunting: walked at along the cells
    testing::internal::CaptureStderr();
    std::vector<uint16_t> keys;
    for (uint32_t f = 1; f <= 40 + 3 * 48; f++) keys.push_back(PortBotKeys(f));
    sGame.field.x += 3 << 8;  // moved
    const uint16_t after = PortBotKeys(40 + 3 * 48 + 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(keys[0], RIGHT);
    EXPECT_EQ(keys[39], RIGHT) << "40 frames on the path";
    EXPECT_EQ(keys[40], RIGHT | DOWN) << "the next best direction";
    EXPECT_EQ(keys[40 + 47], RIGHT | DOWN);
    EXPECT_EQ(keys[40 + 48], RIGHT | UP);
    EXPECT_EQ(keys[40 + 96], UP);
    EXPECT_EQ(after, RIGHT) << "moving again: the path";
    EXPECT_NE(log.find("bot: frame 41 held at 80,56 on the way to 170,56: direction 1 tried\n"), std::string::npos)
        << log;
}

// A body's push carries the player back into a wall each frame: no walk
// moves it off its spot, short hops neither. After 240 frames so it jumps out
// in full (B held 24 frames of each 40) toward each of the eight directions
// in turn, until it stands elsewhere; given up after two rounds. Held on a
// spot with no push (a strike, a wait) it never jumps so.
TEST_F(BotTest, WedgedByABodysPushItJumpsOutInFull) {
    InRoom(3);
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 7, 3, 4};
    testing::internal::CaptureStderr();
    // The longest run of frames with B held.
    const auto longestB = [](uint32_t from, uint32_t to) {
        int run = 0, best = 0;
        for (uint32_t f = from; f < to; f++) {
            run = PortBotKeys(f) & B ? run + 1 : 0;
            best = run > best ? run : best;
        }
        return best;
    };
    EXPECT_LT(longestB(1, 600), 20) << "held with no push: no full jump";
    sGame.field.pushed = 1;
    EXPECT_LT(longestB(600, 840), 20) << "pushed, but not yet for 240 frames";
    std::vector<uint16_t> keys;
    for (uint32_t f = 840; f < 840 + 8 * 40; f++) keys.push_back(PortBotKeys(f));
    EXPECT_EQ(keys[0], B | RIGHT);
    EXPECT_EQ(keys[23], B | RIGHT);
    EXPECT_EQ(keys[24], RIGHT) << "B let go after the rise";
    EXPECT_EQ(keys[40], B | RIGHT | DOWN) << "the next direction";
    EXPECT_EQ(keys[7 * 40], B | RIGHT | UP);
    sGame.field.x += 2 << 8;  // out of the spot: the usual rules again
    EXPECT_LT(longestB(840 + 8 * 40, 840 + 8 * 40 + 200), 20);
    sGame.field.x -= 2 << 8;  // back in it and held: given up after two rounds
    for (uint32_t f = 1400; f < 1400 + 240 + 2 * 8 * 40 + 2; f++) PortBotKeys(f);
    EXPECT_LT(longestB(2100, 2400), 20);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 840 wedged at 80,56,0 by a body's push for 240 frames: full jumps toward the "
                       "eight directions\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("full jumps out of 80,56 given up after 640 frames\n"), std::string::npos) << log;
}

// Caught on a ledge whose pull-up a drop's edge bars, the player hangs,
// climbs, falls and is caught again on one spot of the floor's plane, the
// keys toward the wall held. Risen again twice after a fast fall there, it
// lets go: DOWN pressed every 8 frames, until it stands elsewhere. A climb on
// stairs up and down on one spot (1 px a frame) never lets go.
TEST_F(BotTest, CaughtAgainAndAgainOnALedgeItLetsGo) {
    InRoom(3);
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 7, 3, 4};
    sGame.field.airborne = 1;
    // Each 30 frames: caught 20 px up, pulled up to 58 px, fallen to 18.
    const auto height = [](uint32_t f) {
        const int k = int(f % 30);
        return k < 20 ? 20 + 2 * k : 58 - 4 * (k - 19);
    };
    testing::internal::CaptureStderr();
    std::vector<uint16_t> keys(100);
    for (uint32_t f = 1; f < 100; f++) {
        sGame.field.z = -height(f) << 8;
        keys[f] = PortBotKeys(f);
    }
    for (uint32_t f = 1; f < 60; f++) EXPECT_NE(keys[f], DOWN) << f << ": risen again only once";
    EXPECT_EQ(keys[60], DOWN) << "risen again twice: let go";
    EXPECT_EQ(keys[63], 0);
    EXPECT_EQ(keys[68], DOWN);
    sGame.field.x += 2 << 8;  // dropped off the wall: the usual rules again
    EXPECT_NE(PortBotKeys(100), DOWN);
    // Climbing stairs on one spot, up 40 px and down again, twice over.
    PlaceAtCell(2, 3);
    for (uint32_t f = 200; f < 360; f++) {
        const int k = int(f - 200) % 80;
        sGame.field.z = -(k < 40 ? k : 80 - k) << 8;
        PortBotKeys(f);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    const size_t said = log.find("bot: frame 60 caught again and again on a ledge at 80,56,-20: let go\n");
    EXPECT_NE(said, std::string::npos) << log;
    EXPECT_EQ(log.find("caught again", log.find('\n', said)), std::string::npos) << "the climb: " << log;
}

// In a jump the player's cell is the one over the floor below it, not the
// one its raised body shows on the screen.
TEST_F(BotTest, InTheAirThePathStartsOverTheFloorBelow) {
    InRoom(0);
    MakeGrid(&sGrid, {"########", "########", "........", "........", "........", "........"});
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 3, 2};
    testing::internal::CaptureStderr();
    for (int airborne = 0; airborne < 2; airborne++) {
        PortBotReset();
        PlaceAtCell(2, 3);
        sGame.field.z = airborne ? -30 << 8 : 0;  // 30 px up: the screen shows it in row 1
        sGame.field.airborne = airborne;
        sGame.field.ground = 0;
        EXPECT_EQ(PortBotKeys(1201), RIGHT) << "airborne " << airborne;
    }
    testing::internal::GetCapturedStderr();
}

// The walk goes to the standing point the game gives on the next cell (on
// a rim, its floor side), not to the cell's centre.
TEST_F(BotTest, AWalkGoesToTheNextCellsStandingPoint) {
    InRoom(0);
    PlaceAtCell(1, 0);
    MakeGrid(&sGrid, {"rrrrrrrr"});
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 0, 2};
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortBotKeys(1201), RIGHT);
    EXPECT_EQ(sGame.aimCell, 200) << "asked about the next cell";
    sGame.aimY = 2;  // 6 px up the screen
    EXPECT_EQ(PortBotKeys(1202), RIGHT | UP);
    sGame.aimX = 4, sGame.aimY = 8;  // the cell's near side: 44 px on
    EXPECT_EQ(PortBotKeys(1203), RIGHT);
    testing::internal::GetCapturedStderr();
}

// A slanting step along a rim whose floor ends a few pixels down (the band
// a rim leaves beside a body, the walk keeps slanting a few frames after a
// key is let go) goes along the one direction whose way stays on the floor;
// a drop the path asks for is left be.
TEST_F(BotTest, ASlantingStepThatWouldWalkOffTheFloorTakesOneDirection) {
    const struct {
        const char* name;
        const char* row;
        int fallX, fallY;  // where the player falls, screen pixels (the walk starts at 48,8)
        uint16_t keys;
    } cases[] = {
        {"the slant's way stays on the floor", "rrrrrrrr", 1 << 20, 1 << 20, RIGHT | DOWN},
        {"a slant off the rim's band goes across alone", "rrrrrrrr", 1 << 20, 12, RIGHT},
        {"across runs off too: down alone", "rrrrrrrr", 60, 1 << 20, DOWN},
        {"both run off: the slant as it was", "rrrrrrrr", 60, 12, RIGHT | DOWN},
        {"a drop the path asks for", "rrLLLLLL", 60, 1 << 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t keys[2];
        for (int fall = 0; fall < 2; fall++) {
            PortBotReset();
            InRoom(0);
            PlaceAtCell(1, 0);
            MakeGrid(&sGrid, {c.row});
            sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 0, 2};
            sGame.aimY = 14;  // the next cell's standing point 6 px further down
            sGame.fallX = fall ? c.fallX : 1 << 20, sGame.fallY = fall ? c.fallY : 1 << 20;
            testing::internal::CaptureStderr();
            keys[fall] = PortBotKeys(1201) & (LEFT | RIGHT | UP | DOWN);
            testing::internal::GetCapturedStderr();
        }
        if (c.keys) {
            EXPECT_EQ(keys[0], RIGHT | DOWN) << "without the fall";
            EXPECT_EQ(keys[1], c.keys);
        } else {
            EXPECT_EQ(keys[1], keys[0]) << "as without the fall";
        }
    }
}

// A diagonal step of the way whose walk is held (a pit's corner across the
// straight line): the walk goes through a corner cell; an orthogonal step
// held is left to the usual rules.
TEST_F(BotTest, AHeldDiagonalStepGoesThroughACornerCell) {
    const struct {
        const char* name;
        int startX, startY;
        const char* line;      // the log line's end, or null
        uint16_t first, held;  // the walk's keys: before the hold, and after it
    } cases[] = {
        {"a diagonal step", 0, 0, "step from cell 0,0 to 1,1 of room 0 held: through cell 0,1", RIGHT | DOWN, DOWN},
        {"an orthogonal step", 0, 4, nullptr, RIGHT, RIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortBotReset();
        InRoom(0);
        MakeGrid(&sGrid, {".....", ".....", ".....", ".....", "....."});
        sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 4, 4, 2};
        PlaceAtCell(c.startX, c.startY);  // held there
        testing::internal::CaptureStderr();
        const uint16_t first = PortBotKeys(1201);
        uint16_t held = 0;
        for (uint32_t frame = 1202; frame <= 1225; frame++) held = PortBotKeys(frame);
        const std::string log = testing::internal::GetCapturedStderr();
        const uint16_t walk = LEFT | RIGHT | UP | DOWN;
        EXPECT_EQ(first & walk, c.first);
        EXPECT_EQ(held & walk, c.held);
        if (c.line) {
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("held: through cell"), std::string::npos) << log;
        }
    }
}

// A diagonal step onto a rim at the player's height goes through a corner
// cell that is a whole floor from its first frame (the straight line would
// cut the rim's corner over the drop, as a narrow rim's way onto a jump pad
// does); with both corners rims, or onto a whole floor, the step is straight.
TEST_F(BotTest, ADiagonalStepOntoARimGoesThroughAWholeFloorBesideIt) {
    const struct {
        const char* name;
        std::vector<std::string> rows;  // the door at 0,2; the player at 2,0
        const char* line;               // the log line's end, or null
        uint16_t keys;
    } cases[] = {
        {"onto a rim, a whole floor beside",
         {"#..", "#rr", "..#"},
         "step from cell 2,0 to 1,1 of room 0 onto a rim: through cell 1,0",
         LEFT},
        {"onto a rim, only rims beside", {"#r.", "#rr", "..#"}, nullptr, LEFT | DOWN},
        {"onto a whole floor", {"#..", "#.r", "..#"}, nullptr, LEFT | DOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortBotReset();
        InRoom(0);
        MakeGrid(&sGrid, c.rows);
        sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 0, 2, 2};
        PlaceAtCell(2, 0);
        testing::internal::CaptureStderr();
        const uint16_t keys = PortBotKeys(1201);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(keys & (LEFT | RIGHT | UP | DOWN), c.keys);
        if (c.line) {
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find(": through cell"), std::string::npos) << log;
        }
    }
}

// In the air after a drop or a jump the path asked for, the keys steer onto
// the cell it is to land on (not along a search from the cell below): a
// drop only while above that cell's floor, either only for a while.
TEST_F(BotTest, ALeapThePathAskedForIsSteeredInTheAir) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int door, doorX, doorY;  // side and cell
        int startX, startY;      // on the ground
        int x, y, z, ground;     // in the air, pixels
        uint32_t frame;          // of the air
        uint16_t keys;
    } cases[] = {
        {"a drop drifted past its floor turns back",
         {"..########", "LLLLLLLLLL"},
         2,
         9,
         1,
         1,
         0,
         176,
         2,
         4,
         16,
         1202,
         LEFT},
        {"a drop already below that floor is not steered",
         {"..########", "LLLLLLLLLL"},
         2,
         9,
         1,
         1,
         0,
         176,
         2,
         20,
         16,
         1202,
         RIGHT},
        {"a drop is steered only for a while", {"..########", "LLLLLLLLLL"}, 2, 9, 1, 1, 0, 176, 2, 4, 16, 1301, RIGHT},
        {"a jump over the ledge makes for its floor part",
         {"33", "##", "##", ".."},
         0,
         1,
         0,
         0,
         3,
         16,
         60,
         -50,
         -48,
         1202,
         UP | B},
    };
    for (const Case& c : cases) {
        PortBotReset();
        sGame = StandIn{};
        InRoom(0);
        MakeGrid(&sGrid, c.rows);
        sGame.field.doors[c.door] = {PORT_BOT_DOOR_PRESENT, uint8_t(c.doorX), uint8_t(c.doorY), 2};
        sGame.aimX = 16, sGame.aimY = 2;  // the floor part of each cell: its top
        testing::internal::CaptureStderr();
        PlaceAtCell(c.startX, c.startY);
        sGame.field.z = sGame.field.ground = sGrid.cells[c.startY * sGrid.cols + c.startX].z << 8;
        sGame.field.y -= sGame.field.z;
        PortBotKeys(1201);  // the take-off
        sGame.field.airborne = 1;
        sGame.field.x = c.x << 8, sGame.field.y = c.y << 8, sGame.field.z = c.z << 8;
        sGame.field.ground = c.ground << 8;
        const uint16_t keys = PortBotKeys(c.frame);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(keys, c.keys) << c.name << "\n" << log;
    }
}

// A pad's flight is taken from the pad itself, the corner its four cells
// share: walked to, then a jump.
TEST_F(BotTest, APadsFlightStartsAtThePadsMiddle) {
    InRoom(0);
    MakeGrid(&sGrid, {"22222222", "########", "########", "..JJ....", "..JJ...."});
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 3, 0, 1};
    struct Case {
        int x, y;
        uint32_t frame;
        uint16_t keys;
    } cases[] = {
        {80, 56, 1201, RIGHT | DOWN},  // cell (2, 3)'s centre: 16 px left of and 8 px above the middle (96, 64)
        {112, 72, 1201, LEFT | UP},    // cell (3, 4)'s centre
        {98, 62, 1201, B},             // at the middle: the jump
        {98, 62, 1204, 0},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        PortBotReset();
        sGame.field.x = c.x << 8, sGame.field.y = c.y << 8;
        EXPECT_EQ(PortBotKeys(c.frame), c.keys) << c.x << "," << c.y << " frame " << c.frame;
    }
    testing::internal::GetCapturedStderr();
}

// Climbing a wall's stairs keeps the player's cell while it rises: the climb
// counts as progress, so no detour (nor its jump, which would let go of the
// wall) takes over.
TEST_F(BotTest, AClimbUpStairsIsProgress) {
    InRoom(0);
    MakeGrid(&sGrid, {"66#", "#s#", "#s#", "#s#", "#s#", "..."});
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 1, 0, 1};
    PlaceAtCell(1, 4);
    sGame.field.airborne = 1;
    testing::internal::CaptureStderr();
    for (uint32_t f = 1; f < 400; f++) {
        sGame.field.z = -int(f / 4) << 8;  // up a pixel every four frames
        const uint16_t keys = PortBotKeys(f);
        ASSERT_TRUE(keys & UP) << f;
        ASSERT_FALSE(keys & B) << f;
    }
    // Fallen back to its foot, the next climb is progress from there again,
    // though it stays below the first one's top for a long while.
    sGame.field.airborne = 0;
    sGame.field.z = 0;
    PortBotKeys(400);
    sGame.field.airborne = 1;
    for (uint32_t f = 401; f < 800; f++) {
        sGame.field.z = -int((f - 400) / 4) << 8;
        const uint16_t keys = PortBotKeys(f);
        ASSERT_TRUE(keys & UP) << f;
        ASSERT_FALSE(keys & B) << f;
    }
    testing::internal::GetCapturedStderr();
}

// A gimmick the path cannot go round is struck once it holds the player.
TEST_F(BotTest, AGimmickInTheOnlyWayIsStruck) {
    InRoom(0);
    PlaceAtCell(0, 1);
    MakeGrid(&sGrid, {"#.####", ".o....", "#.####"});
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 5, 1, 2};
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortBotKeys(1188), RIGHT) << "walking: not struck";
    for (uint32_t f = 1189; f <= 1212; f++) PortBotKeys(f);
    EXPECT_EQ(PortBotKeys(1213), RIGHT | A) << "held there: struck";
    EXPECT_EQ(PortBotKeys(1215), RIGHT);
    testing::internal::GetCapturedStderr();
}

}  // namespace
