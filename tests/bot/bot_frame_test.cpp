// The automatic player's frame: the switch, the modes' rules (a menu, the
// title, an event's question, a shop), and the stuck and status lines.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

TEST_F(BotTest, OffUnlessTheSwitchHoldsANonZeroNumberReadOnce) {
    sGame.mode = "mode_title";
    struct Case {
        const char* value;  // null: unset
        bool on;
    } cases[] = {{nullptr, false}, {"0", false}, {"00", false}, {"1", true}, {"2x", true}, {"x", false}};
    for (const Case& c : cases) {
        PortBotReset();
        if (c.value)
            setenv("TAVRO_BOT", c.value, 1);
        else
            unsetenv("TAVRO_BOT");
        EXPECT_EQ(PortBotKeys(0), c.on ? A : 0) << (c.value ? c.value : "unset");
        // Changed later, the switch keeps its first reading.
        setenv("TAVRO_BOT", c.on ? "0" : "1", 1);
        EXPECT_EQ(PortBotKeys(20), c.on ? A : 0) << (c.value ? c.value : "unset");
    }
}

TEST_F(BotTest, ModesPickTheirRules) {
    struct Case {
        const char* name;
        const char* mode;
        int battle, field, room;
        uint32_t frame;
        uint16_t keys;
    } cases[] = {
        {"a menu: A on frames 0-1 of 20", "mode_title", 0, 0, 0, 0, A},
        {"a menu, frame 1", "mode_title", 0, 0, 0, 41, A},
        {"a menu, frame 2", "mode_title", 0, 0, 0, 42, 0},
        {"battle mode without its work", "mode_battle", 0, 0, 0, 230, 0},
        {"battle: the card cycle", "mode_battle", 1, 0, 0, 230, A},
        {"battle: 305 falls to the body rules", "mode_battle", 1, 0, 0, 305, RIGHT | DOWN},
        {"the hall mode in a hall: wander", "Mode_MapFix", 0, 1, 254, 5, RIGHT},
        {"the hall mode without a field", "Mode_MapFix", 0, 0, 254, 5, 0},
        {"the hall mode in a generated room", "Mode_MapFix", 0, 1, 3, 5, 0},
        {"the room mode: no door, A pulses of 30", "Mode_MapFld", 0, 1, 3, 30, A},
        {"the room mode without a field", "Mode_MapFld", 0, 0, 3, 40, A},
    };
    for (const Case& c : cases) {
        PortBotReset();
        sGame.mode = c.mode;
        sGame.battle = {c.battle, 1, 1, 100, 40, 0};
        sGame.field = {};
        sGame.field.present = c.field;
        sGame.field.room = c.room;
        sGame.floor = EmptyFloor();
        EXPECT_EQ(PortBotKeys(c.frame), c.keys) << c.name;
    }
}

// A shop: A pulses while it is looked at, then B pulses take the player
// out of the shelves and the shop's front, with one log line; a shop
// entered again is looked at again.
TEST_F(BotTest, AShopIsLeftAfterAWhile) {
    testing::internal::CaptureStderr();
    std::vector<uint32_t> aFrames, bFrames;
    for (uint32_t frame = 1; frame <= 800; frame++) {
        sGame.mode = frame <= 400 ? "mode_ms_top" : "mode_ms_shop";
        const uint16_t k = PortBotKeys(frame);
        if (k == A) aFrames.push_back(frame);
        if (k == B) bFrames.push_back(frame);
    }
    sGame.mode = "none";
    PortBotKeys(801);
    sGame.mode = "mode_ms_top";
    const uint16_t again = PortBotKeys(820);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(aFrames.empty());
    ASSERT_FALSE(bFrames.empty());
    EXPECT_EQ(aFrames.back(), 581u);
    EXPECT_EQ(bFrames.front(), 600u);
    EXPECT_EQ(bFrames.back(), 800u);
    EXPECT_NE(log.find("bot: frame 600 shop left after 600 frames\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("shop left", log.find("shop left") + 1), std::string::npos) << "one line";
    EXPECT_EQ(again, A) << "a new visit looks at the shop again";
}

// The title's menu: A on whatever it shows, until the first story is
// finished; then UP to the second story's new game, and A on it.
TEST_F(BotTest, TheTitleMenuStartsTheSecondStoryOnceTheFirstIsFinished) {
    struct Case {
        const char* name;
        int choice, clear;
        uint32_t frame;
        uint16_t keys;
    } cases[] = {
        {"first story not finished: A on continue", 1, 0, 0, A},
        {"finished, on continue: UP", 1, 1, 0, UP},
        {"finished, on the first story's new game: UP (it wraps)", 4, 1, 20, UP},
        {"finished, between pulses", 1, 1, 5, 0},
        {"finished, on the second story's new game: A", PORT_BOT_TITLE_SECOND_STORY, 1, 40, A},
        {"finished, no menu yet: A", -1, 1, 0, A},
    };
    for (const Case& c : cases) {
        PortBotReset();
        sGame.mode = "mode_title";
        sGame.status.titleChoice = c.choice;
        sGame.status.firstStoryClear = c.clear;
        EXPECT_EQ(PortBotKeys(c.frame), c.keys) << c.name;
    }
}

// An event's yes/no choice: UP to yes, then A; without one A pulses.
TEST_F(BotTest, AnEventsQuestionIsAnsweredYes) {
    struct Case {
        const char* name;
        int choice;
        uint32_t frame;
        uint16_t keys;
    } cases[] = {
        {"no choice: A", -1, 0, A},
        {"on no: UP", 1, 0, UP},
        {"on no, between pulses", 1, 7, 0},
        {"on yes: A", 0, 20, A},
    };
    for (const Case& c : cases) {
        PortBotReset();
        sGame.mode = "Event";
        sGame.status.eventChoice = c.choice;
        EXPECT_EQ(PortBotKeys(c.frame), c.keys) << c.name;
    }
}

// The question to fight the hundred-foes battle again: yes for five tries in
// a row on one story step, no at the sixth with one log line; the next
// visit, and another story step, try afresh; other questions stay yes.
TEST_F(BotTest, TheHundredFoesRetryIsAnsweredNoAfterSixTries) {
    PortBotReset();
    sGame.mode = "Event";
    uint32_t frame = 0;
    // One question: its cursor starts on no; the key pressed on it.
    auto ask = [&](int retry, unsigned story) {
        sGame.status.retryQuestion = retry;
        sGame.status.story = story;
        sGame.status.eventChoice = 1;
        const uint16_t k = PortBotKeys(frame += 20);
        sGame.status.eventChoice = -1;
        PortBotKeys(frame += 20);
        return k;
    };
    testing::internal::CaptureStderr();
    std::vector<uint16_t> keys;
    for (int n = 0; n < 6; n++) keys.push_back(ask(1, 25));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(keys, (std::vector<uint16_t>{UP, UP, UP, UP, UP, A}));
    EXPECT_NE(log.find("bot: frame 220 the hundred-foes battle left after 6 tries: back to the field\n"),
              std::string::npos)
        << log;
    // The next visit: its first question turned to yes and answered there.
    sGame.status.eventChoice = 1;
    EXPECT_EQ(PortBotKeys(frame += 20), UP) << "the next visit tries afresh";
    sGame.status.eventChoice = 0;
    EXPECT_EQ(PortBotKeys(frame += 20), A);
    sGame.status.eventChoice = -1;
    PortBotKeys(frame += 20);
    for (int n = 0; n < 3; n++) EXPECT_EQ(ask(1, 25), UP);
    EXPECT_EQ(ask(1, 26), UP) << "another story step counts afresh";
    for (int n = 0; n < 8; n++) EXPECT_EQ(ask(0, 26), UP) << "another question: yes";
    for (int n = 0; n < 4; n++) EXPECT_EQ(ask(1, 26), UP);
    EXPECT_EQ(ask(1, 26), A) << "the other questions leave the count alone";
}

// Whatever the rules do, a road on which nothing changes (the floor, the
// story, the cards held, the level) for kStuckStill frames in the field
// rooms ends its walk at a status line, with one line naming where the
// player stands; a change counts again from there, and so does any other
// mode (a long battle ends by its own rules). Here the player walks to and
// fro between two rooms, as a door given up and walked back through does.
TEST_F(BotTest, ARoadOnWhichNothingChangesEndsTheWalk) {
    struct Case {
        const char* name;
        uint32_t changeAt;  // frame of a level gained, 0 none
        const char* mode;
        bool stops;
    } const kCases[] = {
        {"rooms walked to and fro", 0, "Mode_MapFld", true},
        {"a level gained meanwhile", 60000, "Mode_MapFld", true},
        {"a battle that lasts", 0, "mode_battle", false},
    };
    for (const Case& c : kCases) {
        InRoom(1);
        PortBotReset();
        sGame.mode = c.mode;
        sGame.field.floor = 3, sGame.field.world = 4, sGame.field.roomType = 8, sGame.field.roomSeed = 99;
        PlaceAtCell(2, 1);
        testing::internal::CaptureStderr();
        uint32_t stopped = 0;
        for (uint32_t f = 50; f < 200000 && !stopped; f += 50) {  // every 50th frame: the status lines' grid
            if (f == c.changeAt) sGame.status.level++;
            if (f % 5000 == 0) sGame.field.room = 1 + sGame.field.room % 2;
            PortBotKeys(f);
            if (gBotFrame.stuck) stopped = f;
        }
        const std::string log = testing::internal::GetCapturedStderr();
        if (!c.stops) {
            EXPECT_EQ(stopped, 0u) << c.name;
            continue;
        }
        const uint32_t first = 300;  // the first status line
        const uint32_t from = c.changeAt ? (c.changeAt + 299) / 300 * 300 : first;
        EXPECT_EQ(stopped, (from + kStuckStill + 299) / 300 * 300) << c.name;
        const size_t at = log.find("bot: frame " + std::to_string(stopped) + " stuck: floor 3 world 4 room ");
        ASSERT_NE(at, std::string::npos) << c.name << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        EXPECT_NE(log.find(" (TAVRO_MAPGEN=4:8:99), nothing changed for ", at), std::string::npos) << log.substr(at);
        EXPECT_NE(log.find(std::string(" in mode ") + c.mode +
                               ", the player at cell 2,1 (80,24,0 px); the automatic "
                               "player stops\n",
                           at),
                  std::string::npos)
            << log.substr(at);
        EXPECT_EQ(PortBotKeys(stopped + 1), 0) << "no key once the walk ended";
    }
}

TEST_F(BotTest, StatusAndTraceLines) {
    InRoom(0);
    InSmallFloor();
    MakeGrid(&sGrid, {"........", "........", "........"});
    PlaceAtCell(0, 1);
    sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 7, 1, 2};
    testing::internal::CaptureStderr();
    for (uint32_t f = 0; f <= 600; f++) PortBotKeys(f);
    const std::string log = testing::internal::GetCapturedStderr();
    auto count = [&](const std::string& s) {
        int n = 0;
        for (size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(count("bot: frame "), 2) << "frames 300 and 600";
    EXPECT_NE(log.find("bot: frame 300 mode Mode_MapFld cards 3 floor 1 room 0 story 2 level 5 hp 80\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(count("bot: room 0 side "), 4) << "the door is chosen once";
    EXPECT_NE(log.find("bot: field room 0 goal 2 door side 2 target 240,24 player "), std::string::npos) << log;
    EXPECT_EQ(count("bot: field room 0 goal 2"), 3) << "frames 0, 300 and 600";
    EXPECT_EQ(count("bot: path cell "), 2) << "frames 150 and 450";

    // Hunting: its two lines every 300 frames, the walk line on frames 77 of 300.
    gBotVisit.needCards = 1;
    sGame.field.roomEnemiesLeft = 2, sGame.field.roomPrizesLeft = 1, sGame.field.roomFlags = 3;
    sGame.field.enemyTasks = 3;
    sGame.field.enemyCount = 1;
    sGame.field.enemies[0] = {200, 24, -2};
    testing::internal::CaptureStderr();
    const int32_t x = sGame.field.x;
    for (uint32_t f = 601; f <= 900; f++) {
        sGame.field.x = x + (int32_t(f & 1) << 8);  // walking, not held
        PortBotKeys(f);
    }
    const std::string hunt = testing::internal::GetCapturedStderr();
    EXPECT_NE(hunt.find("bot: hunt room enemiesLeft 2 przLeft 1 flags 3\n"
                        "bot: hunt tasks4 3 best 200,24 z -2 player 16,24 z 0\n"),
              std::string::npos)
        << hunt;
    EXPECT_NE(hunt.find("bot: walk from cell 0,1 (floor 1 z 0) to 6,1 (floor 1 z 0 flags 0) path 1 next 1,1 jump 0\n"),
              std::string::npos)
        << hunt;
    EXPECT_EQ(hunt.find("bot: walk from cell", hunt.find("bot: walk from cell") + 1), std::string::npos);
}

}  // namespace
