// The automatic player's levelling rule before a boss's door: its rows, the
// lost tries and the hunt's bound, and the hunt in a room.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bot/bot.h"
#include "bot/field_rules.h"
#include "port/game.h"

namespace {

using namespace PortBot;

TEST(BotLevelRules, RowsInTheirOrder) {
    struct Case {
        const char* name;
        LevelView view;
        LevelChoice choice;
        const char* why;
    };
    // bossDoor, floor, level, lost, hunts, enemies
    const Case cases[] = {
        {"not a boss's door", {0, 0, 1, 3, 0, 2}, LEVEL_GO_ON, "not a boss's door"},
        {"weak, hunts spent", {1, 1, 1, 0, kLevelHuntsPerTry, 1}, LEVEL_GO_ON, "hunts of this try spent"},
        {"floor 1 at its mark", {1, 1, 4, 0, 0, 1}, LEVEL_GO_ON, "strong enough"},
        {"floor 0 at any level, nobody to fight", {1, 0, 1, 0, 0, 0}, LEVEL_GO_ON, "strong enough"},
        {"floor 1 below its mark", {1, 1, 3, 0, 0, 1}, LEVEL_HUNT, "level below the floor's mark"},
        {"weak, nobody to fight here", {1, 1, 1, 0, 0, 0}, LEVEL_LEAVE, "no enemy in the room"},
        {"floor 3 below its mark", {1, 3, 9, 0, kLevelHuntsPerTry - 1, 1}, LEVEL_HUNT, "level below the floor's mark"},
        {"strong, a try lost", {1, 0, 20, 1, 0, 1}, LEVEL_HUNT, "a try lost"},
        {"a try lost, nobody here", {1, 0, 20, 1, 0, 0}, LEVEL_LEAVE, "no enemy in the room"},
        {"a try lost, hunts spent", {1, 0, 20, 1, kLevelHuntsPerTry, 1}, LEVEL_GO_ON, "hunts of this try spent"},
    };
    for (const Case& c : cases) {
        const char* why = nullptr;
        EXPECT_EQ(LevelRule(c.view, &why), c.choice) << c.name;
        EXPECT_STREQ(why, c.why) << c.name;
    }
    EXPECT_EQ(LevelWanted(0), kLevelOverFloor);
    EXPECT_EQ(LevelWanted(3), 9 + kLevelOverFloor);
    EXPECT_EQ(LevelWanted(-1), kLevelOverFloor) << "no floor counts as the first";
}

// A floor whose story step's door (room 0 side 1) leads to room 10, of `kind`.
PortBotFloor StoryFloor(int kind, int step = 1) {
    PortBotFloor f{};
    f.valid = 1;
    memset(f.links, 255, sizeof f.links);
    f.exitRoom = 255;
    f.links[0][1] = 10;
    f.eventDoorCount = 2;
    f.eventDoors[0] = {uint8_t(kind), 255, 10, 1, 0, 3, 0};
    f.eventDoors[1] = {4, 255, 10, 1, 0, 3, 0};
    f.storyStepDoor = step;
    return f;
}

// Leaving for enemies: toward a room not yet seen, never into the boss's.
TEST(BotLevelRules, LeavingForEnemiesLeavesTheBossRoomOut) {
    struct Case {
        const char* name;
        int kind;        // the story step door's kind
        int unseenSide;  // room 0's side to an unseen room 3, or -1
        bool viaRoom1;   // room 0 side 0 -> room 1 (seen) -> side 2 -> room 4 (unseen)
        int side;
    };
    const Case cases[] = {
        {"the boss room is all that is unseen", 4, -1, false, -1},
        {"an unseen room beside the boss door", 4, 2, false, 2},
        {"the way on runs past the boss door's room", 4, -1, true, 0},
        {"not a boss's door: its room counts", 1, -1, false, 1},
    };
    for (const Case& c : cases) {
        PortBotFloor f = StoryFloor(c.kind);
        if (c.unseenSide >= 0) f.links[0][c.unseenSide] = 3;
        if (c.viaRoom1) {
            f.links[0][0] = 1, f.links[1][2] = 4, f.links[1][1] = 10;
            f.roomFlags[1] = PORT_BOT_ROOM_VISITED;
        }
        EXPECT_EQ(LevelLeaveSide(f, 0, 0), c.side) << c.name;
    }
}

struct BotLevel : testing::Test {
    void SetUp() override { PortBotReset(); }
    void TearDown() override { PortBotReset(); }
};

TEST_F(BotLevel, LostTriesAndTheBoundOfHunts) {
    EXPECT_EQ(BossDoorAhead(StoryFloor(1), 0), 0);
    EXPECT_EQ(BossDoorAhead(StoryFloor(4), 0), 1);
    EXPECT_EQ(BossDoorAhead(StoryFloor(4, 0), 0), 0) << "no story step known";
    EXPECT_EQ(BossDoorAhead(StoryFloor(4, 3), 0), 0) << "a step past the list";
    const PortBotFloor boss = StoryFloor(4);
    testing::internal::CaptureStderr();
    EXPECT_EQ(HuntBeforeBoss(boss, 0, 9, 2, 0, 100), LEVEL_GO_ON) << "strong enough, no try lost";
    NoteBossBattle(boss, 0);
    for (int i = 0; i < kLevelHuntsPerTry; i++) EXPECT_EQ(HuntBeforeBoss(boss, 0, 9, 2, 0, 200), LEVEL_HUNT) << i;
    EXPECT_EQ(HuntBeforeBoss(boss, 0, 9, 2, 0, 300), LEVEL_GO_ON) << "the hunts of this try spent";
    EXPECT_EQ(gBotLevelling.levelLost, 1);
    NoteBossBattle(boss, 0);
    EXPECT_EQ(HuntBeforeBoss(boss, 0, 9, 0, 0, 400), LEVEL_LEAVE)
        << "a second loss: hunts afresh, elsewhere with nobody here";
    EXPECT_EQ(gBotLevelling.levelLost, 2);
    // Another boss's door (the next step): nothing lost there yet.
    NoteBossBattle(boss, 0);
    EXPECT_EQ(HuntBeforeBoss(StoryFloor(4, 2), 0, 9, 2, 0, 500), LEVEL_GO_ON);
    EXPECT_EQ(gBotLevelling.levelLost, 0);
    EXPECT_EQ(HuntBeforeBoss(StoryFloor(4, 2), 1, 3, 2, 0, 600), LEVEL_HUNT) << "on floor 1 level 3 is below the mark";
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 200 hunts field enemies in room 0 before the boss's door (a try lost: level 9, "
                       "mark 1, lost 1, hunt 1 of 8)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("bot: frame 400 leaves for enemies elsewhere: room 0 before the boss's door (no enemy in the "
                       "room: level 9, mark 1, lost 2, hunt 1 of 8)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("bot: frame 600 hunts field enemies in room 0 before the boss's door (level below the floor's "
                       "mark: level 3, mark 4, lost 0, hunt 1 of 8)\n"),
              std::string::npos)
        << log;
}

// A story door whose event starts a boss's battle is a boss's door once a
// battle was fought from its step: a lost try there is hunted for, as at a
// boss room's door, until the story moves on; another floor's step is not it.
TEST_F(BotLevel, AStoryDoorThatLedToABossBattleIsABossDoor) {
    const PortBotFloor story = StoryFloor(3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(BossDoorAhead(story, 5), 0) << "no battle fought from it yet";
    EXPECT_EQ(HuntBeforeBoss(story, 5, 2, 2, 0, 100), LEVEL_GO_ON) << "not known to lead to a boss: no mark to reach";
    NoteBossBattle(story, 5);
    EXPECT_EQ(BossDoorAhead(story, 5), 1);
    EXPECT_EQ(BossDoorAhead(story, 6), 0) << "the same step of another floor";
    EXPECT_EQ(HuntBeforeBoss(story, 5, 25, 2, 0, 200), LEVEL_HUNT) << "the try lost";
    EXPECT_EQ(gBotLevelling.levelLost, 1);
    EXPECT_EQ(LevelLeaveSide(story, 5, 0), -1) << "the room behind the door is the boss's";
    PortBotFloor next = story;
    next.eventDoors[1].kind = 1;
    next.storyStepDoor = 2;
    EXPECT_EQ(BossDoorAhead(next, 5), 0) << "the story moved on";
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 200 hunts field enemies in room 0 before the boss's door (a try lost: level 25, "
                       "mark 16, lost 1, hunt 1 of 8)\n"),
              std::string::npos)
        << log;
}

// ---- In a room, over a stand-in game ----

PortBotField sLevelField;
PortBotFloor sLevelFloor;
PortBotStatus sLevelStatus;
PortBotGrid sLevelGrid;
const PortGame kLevelGame = {
    .modeName = [] { return "Mode_MapFld"; },
    .botStatus = [](PortBotStatus* out) { *out = sLevelStatus; },
    .botField = [](PortBotField* out) { *out = sLevelField; },
    .botFloor = [](PortBotFloor* out) { *out = sLevelFloor; },
    .botGrid = [](PortBotGrid* out) { *out = sLevelGrid; },
};

// Room 0 of a 6x6 floor, the boss's door on side 1, an enemy to the right
// beyond the reach of the fight on the way.
struct BotLevelRoom : BotLevel {
    void SetUp() override {
        BotLevel::SetUp();
        setenv("TAVRO_BOT", "1", 1);
        PortSetGame(&kLevelGame);
        sLevelField = {};
        sLevelField.present = 1;
        sLevelField.savePointTaught = 1;
        for (PortBotDoorInfo& d : sLevelField.doors) d = {0, 0, 0, 255};
        sLevelField.doors[1] = {PORT_BOT_DOOR_PRESENT, 0, 2, 10};
        sLevelField.x = (1 * 32 + 16) << 8, sLevelField.y = (3 * 16 + 8) << 8;
        sLevelField.enemyCount = 1;
        sLevelField.enemies[0] = {170, 56, 0};
        sLevelFloor = StoryFloor(4);
        sLevelStatus = {3, 1, 0, 1, 1, 80, -1, 0, -1};  // floor 1, level 1
        sLevelGrid.cols = sLevelGrid.rows = 6;
        for (PortBotCell& c : sLevelGrid.cells) c = {0, 0, 1};
    }
    void TearDown() override {
        unsetenv("TAVRO_BOT");
        PortSetGame(&gPortGame);
        BotLevel::TearDown();
    }
};

TEST_F(BotLevelRoom, TheRoomIsHuntedBeforeTheBossDoorThenTheDoorIsSought) {
    testing::internal::CaptureStderr();
    uint32_t f = 1;
    // Weak: the walk goes right at the enemy, not left to the door.
    for (; f <= 200; f++) {
        sLevelField.x += int32_t(f & 1) << 8;
        ASSERT_EQ(PortBotKeys(f), PORT_BOT_KEY_RIGHT) << f;
        sLevelField.x -= int32_t(f & 1) << 8;
    }
    EXPECT_EQ(gBotLevelHunt.levelHunt, 1);
    sLevelField.enemyCount = 0;  // fought
    PortBotKeys(f++);
    EXPECT_EQ(gBotLevelHunt.levelHunt, 0);
    EXPECT_EQ(gBotDoor.targetSide, 1) << "on to the boss's door";
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 1 hunts field enemies in room 0 before the boss's door (level below"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("bot: frame 201 levelling hunt in room 0 over, no enemy left, after 200 frames\n"),
              std::string::npos)
        << log;
}

// A story door gone through for an earlier step, walked into again for a
// boss's battle, is sought as a door to a room not yet seen: once a try was
// lost there, the room is hunted first all the same.
TEST_F(BotLevelRoom, ADoneStoryDoorIsHuntedBeforeOnceItsBossWasTried) {
    for (const bool tried : {false, true}) {
        SCOPED_TRACE(tried);
        PortBotReset();
        sLevelFloor = StoryFloor(3);
        sLevelFloor.eventDoors[0].done = 1;
        if (tried) NoteBossBattle(sLevelFloor, 1);
        testing::internal::CaptureStderr();
        PortBotKeys(1);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gBotDoor.targetSide, 1);
        EXPECT_NE(gBotDoor.goalKind, 1) << "not sought as a story door";
        EXPECT_EQ(gBotLevelHunt.levelHunt, tried ? 1 : 0);
        EXPECT_EQ(log.find("bot: frame 1 hunts field enemies in room 0 before the boss's door (level below the "
                           "floor's mark: level 1, mark 4, lost 1, hunt 1 of 8)\n") != std::string::npos,
                  tried)
            << log;
    }
}

// The floor's record counts enemies not yet come out of hiding: the hunt
// waits for them, and ends once the record holds none.
TEST_F(BotLevelRoom, EnemiesNotYetOutAreHunted) {
    sLevelField.enemyCount = 0;
    sLevelField.roomEnemiesLeft = 2;
    testing::internal::CaptureStderr();
    PortBotKeys(1);
    EXPECT_EQ(gBotLevelHunt.levelHunt, 1);
    PortBotKeys(2);
    EXPECT_EQ(gBotLevelHunt.levelHunt, 1);
    sLevelField.roomEnemiesLeft = 0;
    PortBotKeys(3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gBotLevelHunt.levelHunt, 0);
    EXPECT_EQ(gBotDoor.targetSide, 1) << "no other door: on to the boss's";
    EXPECT_NE(log.find("bot: frame 3 leaves for enemies elsewhere: room 0 "), std::string::npos) << log;
}

// A hunt that comes no nearer is given up after 600 frames and the room is
// left by another open door; one that keeps coming nearer, after 2400.
TEST_F(BotLevelRoom, AHuntIsGivenUpAfterItsBound) {
    sLevelField.doors[2] = {PORT_BOT_DOOR_PRESENT | PORT_BOT_DOOR_OPEN, 3, 5, 3};
    testing::internal::CaptureStderr();
    uint32_t f = 1;
    for (; f <= 601; f++) {
        sLevelField.x += int32_t(f & 1) << 8;  // walking, never getting there
        PortBotKeys(f);
        sLevelField.x -= int32_t(f & 1) << 8;
    }
    EXPECT_EQ(gBotLevelHunt.levelHunt, 0);
    EXPECT_EQ(gBotDoor.targetSide, 2) << "out by the open door";
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 601 levelling hunt in room 0 given up after 600 frames\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("bot: frame 601 leaves for enemies elsewhere: room 0 before the boss's door (no enemy in the "
                       "room: level 1, mark 4, lost 0, hunt 2 of 8)\n"),
              std::string::npos)
        << log;

    PortBotReset();
    sLevelField.enemies[0].x = 180;
    testing::internal::CaptureStderr();
    for (f = 1; f <= 2401; f++) {
        if (f % 500 == 0) sLevelField.enemies[0].x -= 5;  // a little nearer now and then
        sLevelField.x += int32_t(f & 1) << 8;
        PortBotKeys(f);
        sLevelField.x -= int32_t(f & 1) << 8;
    }
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bot: frame 2401 levelling hunt in room 0 given up after 2400 frames\n"), std::string::npos)
        << log;
}

}  // namespace
