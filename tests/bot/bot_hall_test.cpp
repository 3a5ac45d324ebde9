// The automatic player in the fixed halls and at a room's save point.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

TEST_F(BotTest, HallRules) {
    GameFldPos stair{(200 << 8), (100 << 8), 0, 0};
    GameFldPos crate{(60 << 8), (108 << 8), 0, 0};
    struct Case {
        const char* name;
        int message, menu, stair, strike;
        uint32_t frame;
        uint16_t keys;
        int save = 0;
    } cases[] = {
        {"save menu: YES on the left", 0, 1, 1, 0, 30, LEFT, 1},
        {"save menu: before its question's message", 1, 1, 1, 0, 30, LEFT, 1},
        {"message: A on frames 0-1 of 40", 1, 0, 1, 0, 1, A},
        {"menu: nothing between", 0, 1, 1, 0, 10, 0},
        {"menu: frame 20 only counts", 0, 1, 1, 0, 20, 0},
        {"stair: toward it", 0, 0, 1, 0, 5, RIGHT | UP},
        {"stair: B in the fourth 200 frames", 0, 0, 1, 0, 601, RIGHT | UP | B},
        {"strike target beside: A on frame & 14 == 0", 0, 0, 0, 1, 17, LEFT | DOWN | A},
        {"strike target beside: no A otherwise", 0, 0, 0, 1, 19, LEFT | DOWN},
        {"nothing: right, A on 0-1 of 30", 0, 0, 0, 0, 31, RIGHT | A},
        {"nothing: up in odd 120s", 0, 0, 0, 0, 125, UP},
    };
    for (const Case& c : cases) {
        PortBotReset();
        sGame.mode = "Mode_MapFix";
        sGame.field = {};
        sGame.field.present = 1;
        sGame.field.room = 254;
        sGame.field.x = 70 << 8, sGame.field.y = 104 << 8;
        sGame.field.messageOpen = c.message;
        sGame.field.menuOpen = c.menu;
        sGame.field.saveMenuOpen = c.save;
        PortBotStair(45, c.stair ? AsFld(&stair) : nullptr);
        if (c.strike) PortBotStrikeableAt(c.frame - 1, AsFld(&crate));
        EXPECT_EQ(PortBotKeys(c.frame), c.keys) << c.name;
    }
    // A stair the player comes no nearer to: given up with one log line after
    // 900 frames, the hall wandered for 900, then the stair again.
    PortBotReset();
    sGame.field.messageOpen = sGame.field.menuOpen = 0;
    PortBotStair(45, AsFld(&stair));
    testing::internal::CaptureStderr();
    std::vector<uint32_t> wander;
    for (uint32_t f = 1; f <= 2000; f++) {
        const uint16_t keys = PortBotKeys(f);
        if ((keys & (RIGHT | UP)) != (RIGHT | UP)) wander.push_back(f);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(" hall stair given up: "), log.rfind(" hall stair given up: ")) << "once: " << log;
    EXPECT_NE(log.find("bot: frame 902 hall stair given up: no nearer than 134 px for 901 frames\n"), std::string::npos)
        << log;
    ASSERT_FALSE(wander.empty());
    EXPECT_EQ(wander.front(), 902u);
    EXPECT_LT(wander.back(), 1803u) << "the stair again after the wander";
    // A menu that A does not close: RIGHT once 200 counting frames have passed.
    PortBotReset();
    sGame.field.menuOpen = 1;
    int rights = 0;
    uint32_t first = 0;
    for (uint32_t f = 0; f < 40 * 205; f++)
        if (PortBotKeys(f) == RIGHT && !rights++) first = f;
    EXPECT_EQ(first, 40u * 100 + 20) << "the 201st count on frame 20 of a 40-frame period";
    PortBotStair(45, nullptr);
}

// The save menu: LEFT to YES every 6 frames from its first (a press while it
// slides in is lost), and A only from its 60th frame, on 15-16 of 30.
TEST(BotSaveMenu, LeftToYesThenA) {
    setenv("TAVRO_BOT", "1", 1);
    PortBotReset();
    PortSetGame(&kStandInGame);
    sGame = StandIn{};
    sGame.mode = "Mode_MapFld";
    sGame.field.present = 1;
    sGame.field.room = 3;
    sGame.field.saveMenuOpen = 1;
    for (PortBotDoorInfo& d : sGame.field.doors) d = {0, 0, 0, 255};
    testing::internal::CaptureStderr();
    std::string keys;
    for (uint32_t f = 1000; f < 1100; f++) {
        const uint16_t k = PortBotKeys(f);
        keys += k == LEFT ? 'L' : k == A ? 'A' : k == 0 ? '.' : '?';
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(keys,
              "LL....LL....LL....LL....LL....LL....LL....LL....LL....LL....LL....LL....LL.AA.LL....LL....LL....LL..");
    EXPECT_NE(log.find("bot: frame 1000 saving in room 3\n"), std::string::npos) << log;
    sGame.field.saveMenuOpen = 0;
    PortBotKeys(1100);
    sGame.field.saveMenuOpen = 1;
    EXPECT_EQ(PortBotKeys(1101), LEFT) << "a menu opened again starts over";
    unsetenv("TAVRO_BOT");
    PortBotReset();
    PortSetGame(&gPortGame);
}

// A save point the player never reaches is given up within the visit with
// one log line; the door is sought instead.
TEST_F(BotTest, AnUnreachableSavePointIsGivenUp) {
    InRoom(3);
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"......", "......", "......", "......", "......", "......"});
    sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 2, 5, 2};
    GameFldPos savePoint{(150 << 8), (56 << 8), 0, 0};
    PortBotSavePoint(AsFld(&savePoint));
    testing::internal::CaptureStderr();
    for (uint32_t f = 1; f <= uint32_t(kDoorPatience); f++) {
        SwayAtCell23(f);
        EXPECT_EQ(PortBotKeys(f), RIGHT) << f;
    }
    EXPECT_EQ(PortBotKeys(kDoorPatience + 1), DOWN) << "the door below";
    sGame.field.savePointTaught = 0;  // not taught: given up all the same, and said once
    EXPECT_EQ(PortBotKeys(kDoorPatience + 2), DOWN);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("given up", log.find("given up") + 1), std::string::npos) << log;
    EXPECT_NE(log.find("bot: frame 901 save point of room 3 given up after 901 frames\n"), std::string::npos) << log;
    PortBotSavePoint(nullptr);
}

}  // namespace
