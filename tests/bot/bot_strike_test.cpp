// Striking a closed door: the aim carried by the strike, a door beside
// another, a stand of its own, a raised floor, things in the way.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

// At a closed door the strike frames carry the aim too, so the swing faces
// the door however long the attack lasts; an open door is walked through.
TEST_F(BotTest, AtADoorTheStrikeCarriesTheAim) {
    InRoom(0);
    PlaceAtCell(2, 3);  // (80, 56)
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    GameFldPos door{(83 << 8), (53 << 8), 0, 0};  // 3 right, 3 up
    PortBotDoor(0, AsFld(&door));
    struct Case {
        uint8_t flags;
        uint32_t frame;
        uint16_t keys;
    } cases[] = {
        {PORT_BOT_DOOR_PRESENT, 1200, A | UP | RIGHT},
        {PORT_BOT_DOOR_PRESENT, 1201, A | UP | RIGHT},
        {PORT_BOT_DOOR_PRESENT, 1202, UP | RIGHT},
        {PORT_BOT_DOOR_PRESENT, 1211, UP | RIGHT},
        {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 1200, UP | RIGHT},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        sGame.field.doors[0] = {c.flags, 2, 3, 1};
        EXPECT_EQ(PortBotKeys(c.frame), c.keys) << c.frame << " flags " << int(c.flags);
    }
    // An open door 5 px behind the player on its way out (down-left): the
    // walk out goes on, no turn back to its front.
    door = {(85 << 8), (60 << 8), 0, 0};
    PortBotDoor(1, AsFld(&door));
    sGame.field.doors[0] = {0, 0, 0, 255};
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 2, 3, 1};
    gBotDoor.targetSide = -1;
    EXPECT_EQ(PortBotKeys(1203), DOWN | LEFT);
    PortBotDoor(1, nullptr);
    sGame.field.doors[1] = {0, 0, 0, 255};
    gBotDoor.targetSide = -1;
    PortBotDoor(0, AsFld(&door));
    // Its wall holds the player some 20 px short: still struck from there.
    door = {(100 << 8), (56 << 8), 0, 0};
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 2, 3, 1};
    EXPECT_EQ(PortBotKeys(1200), A | RIGHT);
    // Seen from beside its wall (the door up and to the left, its front down
    // and to the left of it): round to the front, no strike.
    door = {(60 << 8), (51 << 8), 0, 0};
    EXPECT_EQ(PortBotKeys(1200), LEFT | DOWN);
    door = {(100 << 8), (56 << 8), 0, 0};
    // The same door on a floor 48 px higher, right over the player: not struck.
    door.z = -48 << 8;
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 2, 3, 1};
    EXPECT_EQ(PortBotKeys(1200) & A, 0);
    testing::internal::GetCapturedStderr();
    PortBotDoor(0, nullptr);
}

// Two doors 12 px apart in a narrow room: any swing that reaches the wanted
// door (up-left, going to a room not seen) reaches the other too, and the
// game takes the first. The strike is made from a stand before the wanted
// door, facing away from the other; the walk goes to that stand first.
TEST_F(BotTest, ADoorBesideAnotherIsStruckFacingAwayFromIt) {
    InRoom(0);
    MakeGrid(&sGrid, {"..", "..", "..", "..", "..", ".."});
    Link(&sGame.floor, 0, 1, 2);
    Link(&sGame.floor, 0, 3, 5);
    sGame.floor.roomFlags[2] = PORT_BOT_ROOM_VISITED;
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 0, 3, 2};
    sGame.field.doors[3] = {PORT_BOT_DOOR_PRESENT, 0, 2, 5};
    GameFldPos wanted{0, 0, 0, 0}, other{0, 0, 0, 0};
    PortBotDoor(1, AsFld(&other));
    PortBotDoor(3, AsFld(&wanted));
    struct Case {
        const char* name;
        int wantedX, wantedY, otherX, otherY, px, py;
        uint32_t frame;
        uint16_t keys;
    } cases[] = {
        {"the other below: A facing up from the stand", 16, 40, 16, 52, 24, 48, 1200, A | UP},
        {"the press held a frame", 16, 40, 16, 52, 24, 48, 1201, A | UP},
        {"between strikes no walk away", 16, 40, 16, 52, 24, 48, 1205, 0},
        {"the face taken again before the next", 16, 40, 16, 52, 24, 48, 1211, UP},
        {"short of the stand: walked to it", 16, 40, 16, 52, 36, 44, 1200, LEFT | DOWN},
        {"the other above: A facing down", 16, 52, 16, 40, 24, 44, 1200, A | DOWN},
        {"the other to the right: A facing left", 16, 40, 30, 42, 31, 46, 1200, A | LEFT},
        {"no other door near: the usual aim", 16, 40, 16, 90, 24, 48, 1200, A | UP | LEFT},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        wanted = {c.wantedX << 8, c.wantedY << 8, 0, 0};
        other = {c.otherX << 8, c.otherY << 8, 0, 0};
        sGame.field.x = c.px << 8;
        sGame.field.y = c.py << 8;
        gBotDoor.targetSide = -1;
        EXPECT_EQ(PortBotKeys(c.frame), c.keys) << c.name;
        EXPECT_EQ(gBotDoor.targetSide, 3) << c.name;
    }
    testing::internal::GetCapturedStderr();
    PortBotDoor(1, nullptr);
    PortBotDoor(3, nullptr);
}

// A corridor two cells wide, the wanted door and the open one it came in by
// 32 px apart on one row, the stand the usual strike seeks out of reach (a
// chest on it): once the strikes have not landed for a while, the door is
// struck from a stand where a swing lands on it alone, lunge or none; a
// stand held short of is left for the next; the swings are bounded.
TEST_F(BotTest, ADoorWhoseStrikesDoNotLandIsStruckFromAStandOfItsOwn) {
    InRoom(2);
    std::vector<std::string> rows(32, "..");
    MakeGrid(&sGrid, rows);
    Link(&sGame.floor, 2, 0, 9);
    Link(&sGame.floor, 2, 3, 0);
    sGame.floor.roomFlags[0] = PORT_BOT_ROOM_VISITED;
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 1, 16, 9};
    sGame.field.doors[3] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 0, 16, 0};
    GameFldPos wanted{48 << 8, 266 << 8, 0, 0}, other{16 << 8, 266 << 8, 0, 0};
    PortBotDoor(0, AsFld(&wanted));
    PortBotDoor(3, AsFld(&other));
    auto at = [](int x, int y) { sGame.field.x = x << 8, sGame.field.y = y << 8; };
    testing::internal::CaptureStderr();
    at(49, 271);  // held there: just below the door, 1 px off its column
    uint32_t frame = 1200;
    std::vector<uint16_t> held;
    for (int i = 0; i < 240 + 1 + 16 + 15; i++) held.push_back(PortBotKeys(frame++));
    EXPECT_EQ(gBotDoor.targetSide, 0);
    EXPECT_EQ(held[0], LEFT) << "the usual rule walks to its stand";
    EXPECT_EQ(held[239], LEFT);
    EXPECT_EQ(held[241], DOWN) << "then to the stand below, struck facing up";
    EXPECT_EQ(held[241 + 16], LEFT) << "held on the way: the stand to the left, struck facing up-right";
    // On that stand: a swing each period, the walk back after its lunge.
    at(31, 272);
    frame = 1200 + 12 * 40;
    EXPECT_EQ(PortBotKeys(frame), A | UP | RIGHT);
    EXPECT_EQ(PortBotKeys(frame + 1), A | UP | RIGHT);
    EXPECT_EQ(PortBotKeys(frame + 2), 0);
    at(43, 272);
    EXPECT_EQ(PortBotKeys(frame + 8), LEFT);
    // Four swings missing from a stand: the next; sixteen in all: given up.
    int swings = 0;
    for (frame = 1200 + 12 * 41; frame < 1200 + 12 * 80 && gBotStrikes.ownSwings < kOwnStandSwings; frame++) {
        if (gBotStrikes.ownSwing >= 0) at(gBotStrikes.ownX, gBotStrikes.ownY);
        if (PortBotKeys(frame) & A && frame % 12 == 0) swings++;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(swings, 15);  // one was made above
    EXPECT_NE(log.find("bot: frame 1441 room 2 door side 0: the usual strikes have not landed, struck up from 48,289 "
                       "(player 49,271)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("struck up-right from 31,272"), std::string::npos) << log;
    EXPECT_NE(log.find("strikes from a stand of its own given up after 16 swings"), std::string::npos) << log;
    PortBotDoor(0, nullptr);
    PortBotDoor(3, nullptr);
}

// A door on a raised floor whose object reads the ground below its point (z
// 0 at its cell's screen row) is struck from that floor, not from below.
TEST_F(BotTest, ADoorOnARaisedFloorIsStruckFromThatFloor) {
    InRoom(0);
    MakeGrid(&sGrid, {"33333333", "33333333", "33333333", "33333333", "33333333", "33333333"});
    sGame.field.x = 80 << 8, sGame.field.y = 104 << 8, sGame.field.z = -48 << 8;  // cell (2, 3), 48 px up
    GameFldPos door{(83 << 8), (53 << 8), 0, 0};
    PortBotDoor(0, AsFld(&door));
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 2, 3, 1};
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortBotKeys(1200), A | UP | RIGHT);
    // From the floor below, right under it on the screen: not in reach.
    MakeGrid(&sGrid, {"........", "........", "........", "33333333", "........", "........"});
    sGame.field.y = 56 << 8, sGame.field.z = 0;
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 2, 3, 1};
    EXPECT_EQ(PortBotKeys(1212) & A, 0);
    testing::internal::GetCapturedStderr();
    PortBotDoor(0, nullptr);
}

// A thing on the door's floor between the player and a door given up once,
// in a room the player fell in (a barrel on a narrow ledge), is walked up to
// and struck; one behind the player, on another floor or far ahead, a door,
// or anything before a door not yet given up or in a room not fallen in,
// leaves the walk to the door alone.
TEST_F(BotTest, AThingInTheWayToADoorGivenUpIsStruck) {
    InRoom(0);
    MakeGrid(&sGrid, {"..........", "..........", ".........."});
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 9, 1, 1};  // at (304, 24)
    GameFldPos other{(60 << 8), (40 << 8), 0, 0};
    PortBotDoor(1, AsFld(&other));
    struct Case {
        const char* what;
        int tried, fell, playerX, thingX, thingY, thingZ;
        uint32_t frame;
        uint16_t keys;
    } cases[] = {
        {"far: walked to its near side", 1, 1, 48, 112, 40, 0, 1006, RIGHT | DOWN},
        {"beside it: faced", 1, 1, 100, 112, 24, 0, 1010, RIGHT},
        {"beside it: struck", 1, 1, 100, 112, 24, 0, 1016, A},
        {"the door not given up: walked on", 0, 1, 100, 112, 24, 0, 1026, RIGHT},
        {"no fall in the room: walked on", 1, 0, 100, 112, 24, 0, 1036, RIGHT},
        {"behind the player", 1, 1, 100, 80, 24, 0, 1046, RIGHT},
        {"on a floor 48 px higher", 1, 1, 100, 112, 24, -48, 1056, RIGHT},
        {"far ahead", 1, 1, 48, 200, 24, 0, 1066, RIGHT},
        {"a door", 1, 1, 20, 60, 40, 0, 1076, RIGHT},
        {"the door near", 1, 1, 250, 270, 40, 0, 1086, RIGHT},
    };
    testing::internal::CaptureStderr();
    PlaceAtCell(1, 1);
    PortBotKeys(1000);  // the room's first frame
    for (const Case& c : cases) {
        gBotDoorTries.triedSide[0][0] = uint8_t(c.tried);
        gBotFalls.fellMoveCount[0] = uint8_t(c.fell);
        gBotDoor.targetSide = 0;
        sGame.field.x = c.playerX << 8, sGame.field.y = 24 << 8;
        GameFldPos thing{c.thingX << 8, c.thingY << 8, c.thingZ << 8, 0};
        PortBotStrikeableAt(c.frame - 1, AsFld(c.thingX == 60 ? &other : &thing));
        const uint16_t keys = PortBotKeys(c.frame);
        EXPECT_EQ(keys, c.keys) << c.what;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 1010 strikes the thing at 112,24 in the way to room 0 door side 0\n"),
              std::string::npos)
        << log;
    PortBotDoor(1, nullptr);
}

// A thing in the way whose body holds the player 17 px short of the strike's
// stand is struck from there once the walk up to it has taken 120 frames; one
// out of a swing's reach is left after 600.
TEST_F(BotTest, AThingInTheWayThatHoldsThePlayerOffIsStruckFromThereOrLeft) {
    InRoom(0);
    MakeGrid(&sGrid, {"..........", "..........", ".........."});
    sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 9, 1, 1};  // at (304, 24)
    testing::internal::CaptureStderr();
    PlaceAtCell(1, 1);
    PortBotKeys(1000);  // the room's first frame
    gBotDoorTries.triedSide[0][0] = 1;
    gBotFalls.fellMoveCount[0] = 1;
    sGame.field.x = 100 << 8, sGame.field.y = 24 << 8;
    struct Case {
        int thingX;
        uint32_t strikeFrom;  // the first frame A is pressed, 0 none
    } cases[] = {{117, 1000 + 120 + 6}, {150, 0}};
    for (const Case& c : cases) {
        GameFldPos thing{c.thingX << 8, 24 << 8, 0, 0};
        uint32_t firstA = 0, frame = 1001;
        int strikes = 0;
        for (; frame < 1001 + 700; frame++) {
            gBotDoor.targetSide = 0;
            gBotDoor.doorSince = 0;  // the door's own clock left out
            PortBotStrikeableAt(frame - 1, AsFld(&thing));
            const uint16_t keys = PortBotKeys(frame);
            if ((keys & A) && !firstA) firstA = frame;
            if ((keys & A) && frame % 10 == 6) strikes++;
        }
        EXPECT_EQ(firstA, c.strikeFrom) << c.thingX;
        EXPECT_EQ(strikes, c.strikeFrom ? 6 : 0) << c.thingX;
        EXPECT_EQ(gBotStrikes.struck[(c.thingX * 31 + 24) & 63], 6) << c.thingX;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("strikes the thing at 117,24 in the way to room 0 door side 0"), std::string::npos) << log;
    EXPECT_NE(log.find("bot: frame 1601 the thing at 150,24 in the way in room 0 left: not reached in 600 frames"),
              std::string::npos)
        << log;
}

}  // namespace
