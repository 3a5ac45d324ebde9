// A generated room's rules in their order: the prize, enemies near, the
// hunts and their give-ups.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

TEST_F(BotTest, RoomRulesInTheirOrder) {
    GameFldPos savePoint{(120 << 8), (56 << 8), 0, 0};
    enum Prize { NONE, FRESH, STALE };  // reported 2 or 3 platform frames before the rules run
    struct Case {
        const char* name;
        int menu, message, saveMenu, savePoint, taught, used;  // used: the save menu was seen in this visit
        Prize prize;
        uint32_t frame;  // with a prize: frames after its report
        uint16_t keys;
    } cases[] = {
        {"card menu: A on 0-1 of 40", 1, 1, 1, 1, 0, 0, NONE, 1000, A},
        {"card menu: RIGHT on 20-21", 1, 0, 0, 0, 0, 0, NONE, 1021, RIGHT},
        {"card menu: six periods right", 1, 0, 0, 0, 0, 0, NONE, 40 * 17 + 20, RIGHT},
        {"card menu: then six left", 1, 0, 0, 0, 0, 0, NONE, 40 * 18 + 20, LEFT},
        {"card menu: left to period 23", 1, 0, 0, 0, 0, 0, NONE, 40 * 23 + 21, LEFT},
        {"card menu: right again", 1, 0, 0, 0, 0, 0, NONE, 40 * 24 + 20, RIGHT},
        {"message: A on 0-1 of 16", 0, 1, 0, 1, 0, 0, NONE, 1008, A},
        {"message: nothing else", 0, 1, 0, 1, 0, 0, NONE, 1002, 0},
        {"save menu: before its question's message", 0, 1, 1, 1, 0, 0, NONE, 1020, LEFT},
        {"save menu: LEFT to YES on its first frame", 0, 0, 1, 1, 0, 0, NONE, 1020, LEFT},
        {"save point before its tutorial: to its front", 0, 0, 0, 1, 0, 0, FRESH, 2, RIGHT | DOWN},
        {"save point taught, not used in this visit", 0, 0, 0, 1, 1, 0, FRESH, 2, RIGHT | DOWN},
        {"save point taught and used: the prize", 0, 0, 0, 1, 1, 1, FRESH, 2, LEFT},
        {"prize 3 frames old: the door", 0, 0, 0, 0, 0, 0, STALE, 3, DOWN},
    };
    for (const Case& c : cases) {
        InRoom(3);
        PortBotReset();
        PlaceAtCell(2, 3);  // (80, 56)
        sGame.field.menuOpen = c.menu;
        sGame.field.messageOpen = c.message;
        sGame.field.saveMenuOpen = c.saveMenu;
        sGame.field.savePointTaught = c.taught;
        gBotVisit.lastRoom = 3;
        gBotSave.saveUsed = c.used;
        sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 2, 5, 2};
        MakeGrid(&sGrid, {"......", "......", "......", "......", "......", "......"});
        PortBotSavePoint(c.savePoint ? AsFld(&savePoint) : nullptr);
        uint32_t frame = c.frame;
        if (c.prize != NONE) {
            PortBotPrize(20, 56, 4);  // walked to at (20, 56) on ground 4
            frame += PortFrameCount();
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(PortBotKeys(frame), c.keys) << c.name;
        testing::internal::GetCapturedStderr();
    }
    PortBotSavePoint(nullptr);
}

// A prize card is walked to on the floor it lies on: the target is its point
// on the floor's plane at its ground's height, in the cell its shadow lies
// in. The plane point less the ground (y - ground) lies as far up or down
// the screen as that floor lies from 0 (off a raised floor, down its face):
// the card is missed; only on a floor at 0 are the two one point.
TEST_F(BotTest, APrizeCardIsWalkedToOnTheFloorItLiesOn) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int ground;           // the card's floor and the player's, pixels
        uint16_t lessGround;  // the keys toward the point less the ground
    } cases[] = {
        {"a floor at 0", {".....", ".....", "....."}, 0, RIGHT},
        {"a floor raised 48 px", {"33333", "33333", "#####", "#####", "#####", ".....", "....."}, -48, DOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t keys[2];
        for (int lessGround = 0; lessGround < 2; lessGround++) {
            PortBotReset();
            InRoom(3);
            MakeGrid(&sGrid, c.rows);
            // The player on cell 3,1 and the card beside it on cell 4,1: the
            // plane's y of screen row 24 on that floor.
            const int y = 24 - c.ground;
            sGame.field.x = 112 << 8, sGame.field.y = y << 8;
            sGame.field.z = sGame.field.ground = c.ground << 8;
            PortBotPrize(144, lessGround ? y - c.ground : y, c.ground);
            testing::internal::CaptureStderr();
            keys[lessGround] = PortBotKeys(PortFrameCount() + 1) & (LEFT | RIGHT | UP | DOWN);
            testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(keys[0], RIGHT) << "along the card's floor onto it";
        EXPECT_EQ(keys[1] & c.lessGround, c.lessGround) << keys[1];
    }
}

// Hunting and prize cards are bounded too: a hunt without a way back out
// ends after its 2400 frames, a prize card out of reach after 900, each with
// one log line, and the player goes for a door.
TEST_F(BotTest, HuntsAndPrizesAreGivenUp) {
    InRoom(3);
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"......", "......", "......", "......", "......", "......"});
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 2, 5, 2};
    sGame.field.enemyCount = 1;
    sGame.field.enemies[0] = {170, 56, 0};  // the walk at it never gets there
    gBotVisit.needCards = 1;
    testing::internal::CaptureStderr();
    uint32_t f = 1;
    for (; f <= 2400; f++) {
        SwayAtCell23(f);
        ASSERT_EQ(PortBotKeys(f), RIGHT) << f;
    }
    EXPECT_EQ(gBotVisit.needCards, 1);
    PortBotKeys(f++);
    EXPECT_EQ(gBotVisit.needCards, 0) << "no way back out: given up";
    // A prize card reported every frame, never reached.
    sGame.field.enemyCount = 0;
    uint32_t first = 0;
    for (int i = 0; i < 1000; i++, f++) {
        SwayAtCell23(f);
        PortBotPrize(20, 56, 4);
        const uint16_t keys = PortBotKeys(PortFrameCount() + 1);
        if (keys != LEFT && !first) first = uint32_t(i);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, uint32_t(kDoorPatience)) << "the door after 900 frames on the prize";
    EXPECT_NE(log.find("bot: frame 2401 hunting in room 3 given up after 2401 frames\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" prize card of room 3 given up after 901 frames\n"), std::string::npos) << log;
}

// Field enemies near on the way, on the player's level, are fought before
// the door is sought; one never come nearer to is left after 600 frames.
TEST_F(BotTest, EnemiesOnTheWayAreFought) {
    struct Case {
        const char* name;
        int x, y, z;
        uint32_t frame;
        uint16_t keys;
    } cases[] = {
        {"near: walked at", 150, 56, 0, 5, RIGHT},
        {"beside: struck", 95, 60, 0, 1, A},
        {"beside: aimed between strikes", 95, 60, 0, 5, RIGHT | DOWN},
        {"on a floor 48 px higher: the door", 150, 56, -48, 5, DOWN},
        {"too far: the door", 250, 56, 0, 5, DOWN},
    };
    for (const Case& c : cases) {
        InRoom(3);
        PortBotReset();
        PlaceAtCell(2, 3);  // (80, 56)
        MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
        sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 2, 5, 2};
        sGame.field.enemyCount = 1;
        sGame.field.enemies[0] = {c.x, c.y, c.z};
        testing::internal::CaptureStderr();
        EXPECT_EQ(PortBotKeys(c.frame), c.keys) << c.name;
        testing::internal::GetCapturedStderr();
    }
    // Never nearer: left for the visit.
    InRoom(3);
    PortBotReset();
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 2, 5, 2};
    sGame.field.enemyCount = 1;
    sGame.field.enemies[0] = {150, 56, 0};
    testing::internal::CaptureStderr();
    uint32_t f = 1;
    for (; f <= 601; f++) {
        SwayAtCell23(f);
        ASSERT_EQ(PortBotKeys(f), RIGHT) << f;
    }
    EXPECT_EQ(PortBotKeys(f), DOWN);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 602 enemies of room 3 left: no nearer than 69 px for 601 frames\n"),
              std::string::npos)
        << log;
}

TEST_F(BotTest, HuntingStrikesObjectsThenWanders) {
    InRoom(3);
    PlaceAtCell(2, 3);  // (80, 56)
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    gBotVisit.needCards = 1;
    GameFldPos pot{(90 << 8), (60 << 8), 0, 0};
    GameFldPos door{(84 << 8), (58 << 8), 0, 0};  // nearer, but a door is never struck
    PortBotDoor(0, AsFld(&door));
    struct Case {
        uint32_t frame;
        uint16_t keys;
    } cases[] = {{1000, RIGHT | DOWN}, {1003, RIGHT | DOWN}, {1006, A}, {1008, A}, {1009, 0}};
    for (const Case& c : cases) {
        PortBotStrikeableAt(c.frame - 1, AsFld(&door));
        PortBotStrikeableAt(c.frame - 1, AsFld(&pot));
        EXPECT_EQ(PortBotKeys(c.frame), c.keys) << c.frame;
    }
    // Each frame ending in 0 is one strike; the sixth leaves the pot alone.
    for (uint32_t f = 1010; f <= 1060; f += 10) {
        PortBotStrikeableAt(f - 1, AsFld(&pot));
        PortBotKeys(f);
    }
    PortBotStrikeableAt(1069, AsFld(&pot));
    EXPECT_EQ(PortBotKeys(1070), UP) << "given up: the wander key of (frame / 90) mod 4 = 3";
    EXPECT_EQ(PortBotKeys(1170), DOWN) << "nothing reported: wander";
    PortBotDoor(0, nullptr);
}

}  // namespace
