// The automatic player over a stand-in game: its rules as tables of frames
// and states, the cell search on ASCII rooms, the door choice on small floor
// graphs, the give-ups, the strike lists and its log lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bot/bot.h"
#include "bot/field_rules.h"
#include "port/bot.h"
#include "port/frame.h"
#include "port/game.h"

namespace {

using namespace PortBot;

// clang-format off
enum : uint16_t {
    A = PORT_BOT_KEY_A, B = PORT_BOT_KEY_B, RIGHT = PORT_BOT_KEY_RIGHT, LEFT = PORT_BOT_KEY_LEFT,
    UP = PORT_BOT_KEY_UP, DOWN = PORT_BOT_KEY_DOWN,
};
// clang-format on

struct GameFldPos {  // the game's FldPos (8.8)
    int32_t x, y, z, ground;
};
FldPos* AsFld(GameFldPos* p) { return reinterpret_cast<FldPos*>(p); }

// ---- The stand-in game ----

struct StandIn {
    const char* mode = "none";
    PortBotBattle battle{};
    PortBotField field{};
    PortBotFloor floor{};
    PortBotStatus status{3, 1, 0, 2, 5, 80, -1, 0, -1};
    PortBotBramble bramble{};
    int aimX = 16, aimY = 8, aimCell = -1;  // the standing point given, the cell last asked (x * 100 + y)
    int noAimCell = -1;                     // a cell (x * 100 + y) with no point to stand on
    int unreachedCell = -1;                 // a cell (x * 100 + y) the player's floor does not join
    int fallX = 1 << 20, fallY = 1 << 20;   // the player falls at a point this far right or down on the screen
};
StandIn sGame;
PortBotGrid sGrid;

const PortGame kStandInGame = {
    .modeName = [] { return sGame.mode; },
    .botBattle = [](PortBotBattle* out) { *out = sGame.battle; },
    .botStatus = [](PortBotStatus* out) { *out = sGame.status; },
    .botField = [](PortBotField* out) { *out = sGame.field; },
    .botFloor = [](PortBotFloor* out) { *out = sGame.floor; },
    .botGrid = [](PortBotGrid* out) { *out = sGrid; },
    .botCellAim =
        [](int cx, int cy, int* x, int* y) {
            sGame.aimCell = cx * 100 + cy;
            *x = sGame.aimX, *y = sGame.aimY;
            return cx * 100 + cy == sGame.noAimCell ? 0 : 1;
        },
    .botCellReached = [](int, int, int, int cx, int cy) { return cx * 100 + cy == sGame.unreachedCell ? 0 : 1; },
    .botFallsAt = [](int x, int y, int) { return x >= sGame.fallX || y >= sGame.fallY ? 1 : 0; },
    .botBramble = [](PortBotBramble* out) { *out = sGame.bramble; },
};

// An ASCII room: '#' no floor, '.' floor at 0, '1'/'2'/'3'/'6'/'5' raised 8/16/48/64/80 pixels,
// 'L' lowered 16 ('E' such a floor an edge runs through), 'D' lowered 48, 'S' stairs raised 8, 's' a stair cell of a
// wall (climbed, not walked), 'J' a jump pad at 0, 'K' one raised 16, 'o' a floor a gimmick stands on, '@' such a floor
// its body covers the middle of, '%' one it covers whole, 'r' a rim over a drop at 0, 'R' such a rim atop stairs.
void MakeGrid(PortBotGrid* g, const std::vector<std::string>& rows) {
    g->rows = int(rows.size());
    g->cols = int(rows[0].size());
    for (int y = 0; y < g->rows; y++)
        for (int x = 0; x < g->cols; x++) {
            PortBotCell& c = g->cells[y * g->cols + x];
            const char ch = rows[size_t(y)][size_t(x)];
            c = {0, 0, uint8_t(ch != '#' && ch != 's')};
            if (ch == 's') c.flags = PORT_BOT_CELL_STAIRS;
            if (ch == 'L' || ch == 'E') c.z = 16;
            if (ch == 'D') c.z = 48;
            if (ch == '1' || ch == 'S') c.z = -8;
            if (ch == '2') c.z = -16;
            if (ch == '3') c.z = -48;
            if (ch == '6') c.z = -64;
            if (ch == '5') c.z = -80;
            if (ch == 'S') c.flags = PORT_BOT_CELL_STAIRS;
            if (ch == 'J') c.flags = PORT_BOT_CELL_JUMP_PAD;
            if (ch == 'K') c = {-16, PORT_BOT_CELL_JUMP_PAD, 1};
            if (ch == 'o') c.flags = PORT_BOT_CELL_OBJECT;
            if (ch == '@') c.flags = PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID;
            if (ch == '%') c.flags = PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID | PORT_BOT_CELL_COVERED;
            if (ch == 'e') c.flags = PORT_BOT_CELL_EDGE & 4;  // a left edge
            if (ch == 'r') c.flags = PORT_BOT_CELL_RIM;
            if (ch == 'R') c.flags = PORT_BOT_CELL_RIM | PORT_BOT_CELL_STAIRS;
            if (ch == 'E') c.flags = PORT_BOT_CELL_EDGE & 4;
        }
}

// The player standing at the centre of cell (cx, cy) on the floor.
void PlaceAtCell(int cx, int cy) {
    sGame.field.x = (cx * 32 + 16) << 8;
    sGame.field.y = (cy * 16 + 8) << 8;
    sGame.field.z = 0;
}

// The player at cell (2, 3), a pixel to and fro by frame: walking, never
// getting anywhere, but never held.
void SwayAtCell23(uint32_t frame) {
    PlaceAtCell(2, 3);
    sGame.field.x += int32_t(frame & 1) << 8;
}

// A floor with every link absent, all rooms unvisited.
PortBotFloor EmptyFloor() {
    PortBotFloor f{};
    f.valid = 1;
    memset(f.links, 255, sizeof f.links);
    f.exitRoom = 255;
    return f;
}
void Link(PortBotFloor* f, int room, int side, int to) { f->links[room][side] = uint8_t(to); }

struct BotTest : testing::Test {
    void SetUp() override {
        sGame = StandIn{};
        sGrid.cols = sGrid.rows = 0;
        setenv("TAVRO_BOT", "1", 1);
        PortBotReset();
        PortSetGame(&kStandInGame);
    }
    void TearDown() override {
        unsetenv("TAVRO_BOT");
        PortBotReset();
        PortSetGame(&gPortGame);
    }
    // A generated room with the player in it.
    void InRoom(int room = 0) {
        sGame.mode = "Mode_MapFld";
        sGame.field.present = 1;
        sGame.field.room = room;
        sGame.field.savePointTaught = 1;
        for (PortBotDoorInfo& d : sGame.field.doors) d = {0, 0, 0, 255};
        sGame.floor = EmptyFloor();
    }
};

// ---- Switch and defaults ----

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

// ---- The picture-book world ----

TEST_F(BotTest, PictureBookWorldRulesInTheirOrder) {
    struct Case {
        const char* name;
        PortBotBramble view;
        uint32_t frame;
        uint16_t keys;
    } cases[] = {
        {"not running: A pulses", {0, 100, 100, 0, 0, 0, 1, 100, 40}, 40, A},
        {"an exit under way: nothing", {1, 100, 100, 1, 1, 1, 1, 100, 40}, 40, 0},
        {"a message: A pulses", {1, 100, 100, 0, 1, 0, 1, 100, 40}, 40, A},
        {"a message, between pulses", {1, 100, 100, 0, 1, 0, 1, 100, 40}, 45, 0},
        {"the exit up and left", {1, 100, 100, 0, 0, 0, 1, 40, 40}, 45, UP | LEFT},
        {"the exit straight down", {1, 100, 100, 0, 0, 0, 1, 101, 300}, 45, DOWN},
        {"on the exit: still", {1, 100, 100, 0, 0, 0, 1, 102, 98}, 45, 0},
        {"no exit on the map: A pulses", {1, 100, 100, 0, 0, 0, 0, 0, 0}, 40, A},
    };
    for (const Case& c : cases) {
        PortBotReset();
        sGame.mode = "mode_bramble";
        sGame.bramble = c.view;
        EXPECT_EQ(PortBotKeys(c.frame), c.keys) << c.name;
    }
}

// The lower exit's question is answered YES (on the left), the upper one's NO.
TEST_F(BotTest, ThePictureBookLeaveQuestionsAreAnswered) {
    sGame.mode = "mode_bramble";
    for (const auto& [question, side] :
         {std::pair{int(PORT_BOT_BRAMBLE_LOWER), LEFT}, std::pair{int(PORT_BOT_BRAMBLE_UPPER), RIGHT}}) {
        PortBotReset();
        sGame.bramble = {1, 100, 100, question, 1, 0, 1, 100, 40};
        std::vector<uint32_t> aFrames;
        for (uint32_t n = 0; n < 90; n++) {
            const uint16_t k = PortBotKeys(1000 + n);
            if (n % 6 < 2) {
                EXPECT_EQ(k, side) << n;  // pressed again while the window slides in
            }
            if (k == A) aFrames.push_back(n);
        }
        EXPECT_EQ(aFrames, (std::vector<uint32_t>{45, 46, 75, 76})) << question;
        // Closed, the count starts afresh.
        sGame.bramble.question = sGame.bramble.messageOpen = 0;
        PortBotKeys(2000);
        sGame.bramble.question = question, sGame.bramble.messageOpen = 1;
        for (uint32_t n = 0; n < 30; n++) EXPECT_NE(PortBotKeys(3000 + n), A) << n;
    }
}

TEST_F(BotTest, APictureBookWalkHeldTurnsAsideAndTheExitIsGivenUp) {
    sGame.mode = "mode_bramble";
    sGame.bramble = {1, 100, 100, 0, 0, 0, 1, 100, 20};  // straight up, never getting there
    uint32_t frame = 0;
    for (; frame < 40; frame++) EXPECT_EQ(PortBotKeys(frame), UP) << frame;
    // Held 40 frames: another of the eight directions for 48 frames.
    const uint16_t aside = PortBotKeys(frame++);
    EXPECT_NE(aside, UP);
    EXPECT_NE(aside, 0);
    for (int i = 1; i < 48; i++) EXPECT_EQ(PortBotKeys(frame++), aside) << i;
    // No nearer for the patience: given up once, then A pulses.
    for (; frame < uint32_t(kBrambleExitPatience) + 20; frame++) PortBotKeys(frame);
    EXPECT_EQ(PortBotKeys(kBrambleExitPatience + 40), A);
    // Back in the world after another mode, the exit is walked to again.
    sGame.mode = "Event";
    PortBotKeys(kBrambleExitPatience + 41);
    sGame.mode = "mode_bramble";
    EXPECT_EQ(PortBotKeys(kBrambleExitPatience + 45), UP);
}

// ---- Halls ----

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

// ---- Generated rooms ----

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

TEST_F(BotTest, AStuckCardMenuTurnsToHunting) {
    InRoom(3);
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"........", "........", "........", "........", "........", "........"});
    sGame.field.menuOpen = 1;
    for (uint32_t f = 0; f < 700; f++) PortBotKeys(f);
    EXPECT_EQ(gBotVisit.needCards, 0);
    EXPECT_EQ(PortBotKeys(720), B) << "past 700 menu frames: B on 0-1 of 30";
    EXPECT_EQ(gBotVisit.needCards, 1);
    // Out of the menu, an enemy is hunted instead of a door being sought.
    sGame.field.menuOpen = 0;
    sGame.field.enemyCount = 2;
    sGame.field.enemies[0] = {200, 56, 0};
    sGame.field.enemies[1] = {90, 60, 0};  // the nearer
    EXPECT_EQ(PortBotKeys(730), A) << "beside it: A on 0-1 of 10";
    EXPECT_EQ(PortBotKeys(725), RIGHT | DOWN);
    sGame.field.enemies[1] = {150, 56, 0};
    EXPECT_EQ(PortBotKeys(726), RIGHT) << "farther: walked to along the cells";
    // Battle clears the need.
    sGame.mode = "mode_battle";
    sGame.battle = {1, 0, 0, 0, 0, 0};
    PortBotKeys(727);
    EXPECT_EQ(gBotVisit.needCards, 0);
}

// A door's card menu as the player sees it: a row of kinds (six to a page),
// each with its held values; A on a key kind offers that card, A on a room
// kind opens its grid, where RIGHT steps through the values, A offers one
// and B leaves; B on the row cancels. DOWN (from a full page) and UP turn
// the page, the cursor landing on the card of the new page nearest the one
// it was on. Keys count when newly pressed.
struct CardMenu {
    std::vector<std::vector<int>> kinds;  // held values; an empty list marks a key kind
    bool (*accepts)(int kind, int value);
    bool story = false;  // a story door's keys: the grid shows no fits
    int required = 0;    // the value the door asks for (0: its plate shows none)
    int view = PORT_BOT_CARD_KINDS, cursor = 0, value = 0;
    int chosenKind = -1, chosenValue = -1;
    bool cancelled = false;
    uint16_t held = 0;

    bool Open() const { return chosenKind < 0 && !cancelled; }
    void Show(PortBotField* f) const {
        f->menuOpen = Open();
        f->cardView = Open() ? view : PORT_BOT_CARD_NONE;
        f->cardKinds = int(kinds.size());
        f->cardCursor = cursor;
        f->cardValues = view == PORT_BOT_CARD_VALUES ? int(kinds[size_t(cursor)].size()) : 0;
        f->cardStoryDoor = story;
        f->cardFits = 0;
        f->cardValue = view == PORT_BOT_CARD_VALUES ? kinds[size_t(cursor)][size_t(value)] : 0;
        f->cardRequired = required;
        if (view == PORT_BOT_CARD_VALUES)
            for (int v : kinds[size_t(cursor)])
                if (accepts(cursor, v)) f->cardFits |= 1 << v;
    }
    void Press(uint16_t keys) {
        const uint16_t fresh = keys & ~held;
        held = keys;
        const std::vector<int>& values = kinds[size_t(cursor)];
        if (view == PORT_BOT_CARD_VALUES) {
            if (fresh == A && accepts(cursor, values[size_t(value)]))
                chosenKind = cursor, chosenValue = values[size_t(value)];
            else if (fresh == B)
                view = PORT_BOT_CARD_KINDS;
            else if (fresh == RIGHT)
                value = (value + 1) % int(values.size());
            return;
        }
        const int n = int(kinds.size());
        if (fresh == B)
            cancelled = true;
        else if (fresh == A && values.empty() && accepts(cursor, 1))
            chosenKind = cursor, chosenValue = 1;
        else if (fresh == A && !values.empty())
            view = PORT_BOT_CARD_VALUES, value = 0;
        else if (fresh == RIGHT && cursor % 6 < 5 && cursor + 1 < n)
            cursor++;
        else if (fresh == LEFT && cursor % 6 > 0)
            cursor--;
        else if (fresh == DOWN && cursor / 6 * 6 + 6 < n)
            cursor = std::min(cursor + 6, n - 1);
        else if (fresh == UP && cursor >= 6)
            cursor -= 6;
    }
};

// The sweep finds the card a door takes wherever it lies: a later value of
// the first kind, a kind after one that no value opens, a key card at the
// row's end or on the second page; with none it cancels and goes hunting.
// At an ordinary door the lowest fitting value of the whole row is taken,
// a zero (it fits every door) only when nothing else fits.
TEST_F(BotTest, TheCardMenuSweepFindsTheCardTheDoorTakes) {
    // clang-format off
    struct Case {
        const char* name;
        std::vector<std::vector<int>> kinds;
        bool (*accepts)(int kind, int value);
        bool story;
        int kind, value;  // the card chosen, -1 none
    } cases[] = {
        {"ordinary door asking 2: the first kind's second value", {{1, 3}}, [](int, int v) { return v >= 2; }, false,
         0, 3},
        {"the first kind holds only a 1: the next kind's 4", {{1}, {4}}, [](int, int v) { return v >= 2; }, false, 1,
         4},
        {"the lowest fit of the row, not the first", {{5, 8}, {2, 9}, {7}}, [](int, int v) { return v >= 2; }, false,
         1, 2},
        {"the lowest fit in the row's last kind", {{5}, {6}, {3}}, [](int, int v) { return v >= 2; }, false, 2, 3},
        {"the lowest fit before key kinds on the next page", {{0}, {5}, {0}, {0, 6}, {}, {}, {}},
         [](int k, int v) { return k < 4 && v != 3; }, false, 1, 5},
        {"zero kept while another value fits", {{0, 1}, {4}}, [](int, int v) { return v == 0 || v >= 3; }, false, 1,
         4},
        {"zero when nothing else fits", {{0, 1}, {2}}, [](int, int v) { return v == 0 || v >= 3; }, false, 0, 0},
        {"a story door's key card after two room kinds", {{1, 2}, {3}, {}}, [](int k, int) { return k == 2; }, true,
         2, 1},
        {"a key card on the second page", {{1}, {2}, {3}, {4}, {5}, {6}, {}}, [](int k, int) { return k == 6; }, true,
         6, 1},
        {"a key card inside the third page of four",
         {{1}, {1}, {1}, {1}, {1}, {1}, {2}, {2}, {2}, {2}, {2}, {2}, {3}, {}, {3}, {3}, {3}, {3}, {4}},
         [](int k, int) { return k == 13; }, true, 13, 1},
        {"a room kind inside the second page of four",
         {{1}, {1}, {1}, {1}, {1}, {1}, {2}, {2}, {5}, {2}, {2}, {2}, {3}, {3}, {3}, {3}, {3}, {3}, {4}},
         [](int k, int v) { return k == 8 && v == 5; }, false, 8, 5},
        {"a key card before the room kind the door takes", {{}, {5}}, [](int k, int) { return k == 1; }, true, 1, 5},
        {"nothing opens the door", {{1}, {}}, [](int, int) { return false; }, false, -1, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        InRoom(3);
        PortBotReset();
        PlaceAtCell(2, 3);
        MakeGrid(&sGrid, {"......", "......", "......"});
        CardMenu menu{c.kinds, c.accepts, c.story};
        testing::internal::CaptureStderr();
        uint32_t f = 0;
        for (; f < 30000 && menu.Open(); f++) {
            menu.Show(&sGame.field);
            menu.Press(PortBotKeys(f));
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(menu.chosenKind, c.kind) << c.name;
        EXPECT_EQ(menu.chosenValue, c.value) << c.name;
        EXPECT_EQ(menu.cancelled, c.kind < 0) << c.name;
        EXPECT_EQ(gBotVisit.needCards, c.kind < 0 ? 1 : 0) << c.name;
        if (c.kind < 0)
            EXPECT_NE(log.find("card menu of room 3 cancelled"), std::string::npos) << c.name;
        else
            EXPECT_LT(f, c.kinds.size() > 12 ? 20000u : 40u * 40) << c.name << ": found within a sweep";
        // Past two pages the first sweep's page turns skip kinds: those are
        // found when the row is swept again page by page.
        EXPECT_EQ(log.find("kinds not tried, swept again page by page") != std::string::npos, c.kinds.size() > 12)
            << c.name << log;
    }
    // The very value the door asks for is taken at once, in the first grid.
    InRoom(3);
    PortBotReset();
    PlaceAtCell(2, 3);
    MakeGrid(&sGrid, {"......", "......", "......"});
    CardMenu menu{{{0, 2}, {3}}, [](int, int v) { return v == 0 || v >= 2; }};
    menu.required = 2;
    bool moved = false;
    for (uint32_t f = 0; f < 30000 && menu.Open(); f++) {
        menu.Show(&sGame.field);
        menu.Press(PortBotKeys(f));
        moved = moved || menu.cursor != 0;
    }
    EXPECT_EQ(menu.chosenKind, 0);
    EXPECT_EQ(menu.chosenValue, 2);
    EXPECT_FALSE(moved) << "taken before the row was looked along";
}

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

// ---- The cell search ----

// A move the player fell off (between two part-floors) is left out while
// the moves around it stay; through a body's cell when it is the only way.
TEST(BotNextCell, ABarredMoveIsLeftOut) {
    static PortBotGrid g;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int sx, sy, gx, gy;
        uint16_t from, to;  // the barred move, cells by index
        int nx, ny;
    } cases[] = {
        {"round the barred move", {"...", "..."}, 0, 0, 2, 0, 0, 1, 1, 1},
        {"the rims' seam barred: past the body", {".@.", "rr."}, 0, 1, 2, 1, 3, 4, 1, 0},
    };
    for (const Case& c : cases) {
        MakeGrid(&g, c.rows);
        const uint16_t moves[1][2] = {{c.from, c.to}};
        SetBarredMoves(moves, 1);
        int nx = -1, ny = -1, jump = 0;
        EXPECT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump), 1) << c.name;
        EXPECT_EQ(nx, c.nx) << c.name;
        EXPECT_EQ(ny, c.ny) << c.name;
        SetBarredMoves(nullptr, 0);
        EXPECT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump), 1) << c.name;
        EXPECT_EQ(nx * 10 + ny, c.to % g.cols * 10 + c.to / g.cols) << c.name << ": the move itself when not barred";
    }
}

// A walk off a floor into a wall cell falls down that column only when the
// wall's top is no higher than the floor (the face below a ledge); past the
// face of a higher block it is no way down (it was taken for a 48 px drop
// beside a 48 px rise).
TEST(BotNextCell, NoFallPastTheFaceOfAHigherBlock) {
    static PortBotGrid g;
    for (int wallTop : {48, 0, -4096}) {
        SCOPED_TRACE(wallTop);
        // Row 1: a floor at 48, then a wall column down to a floor at 96 in row 4.
        MakeGrid(&g, {"##", ".#", "##", "##", "#."});
        for (int i : {1, 3, 5, 7}) g.cells[i].z = wallTop;
        g.cells[2].z = 48;
        g.cells[9].z = 96;
        int nx = -1, ny = -1, jump = 0;
        const int found = NextCell(g, 0, 1, 1, 4, &nx, &ny, &jump);
        if (wallTop == 0) {
            EXPECT_EQ(found, 0) << "a rise of 48 px is no drop";
        } else {
            EXPECT_EQ(found, 1);
            EXPECT_EQ(nx * 10 + ny, 14) << "a fall down the column";
        }
    }
}

// A pad's flight seen to land elsewhere than up its column is taken for
// every flight from that pad (any of its cells); one seen from another pad,
// or onto a floor no higher than the pad's, is not.
TEST(BotNextCell, APadsFlightLandsWhereOneWasSeenToLand) {
    static PortBotGrid g;
    // A pad (2-3, 3) below a raised floor along the top row, another at (0, 4).
    const std::vector<std::string> rows = {"66666", "#####", "#####", "..JJ.", "J...."};
    struct Case {
        const char* name;
        uint16_t from, to;  // the flight seen, cells by index
        int nx, ny;
    } cases[] = {
        {"up the pad's columns without one seen", 0, 0, 2, 0},
        {"where the flight from the pad's other cell landed", 3 * 5 + 2, 0, 0, 0},
        {"a flight from another pad", 4 * 5 + 0, 0, 2, 0},
        {"a landing no higher than the pad", 3 * 5 + 2, 3 * 5 + 0, 2, 0},
    };
    MakeGrid(&g, rows);
    for (const Case& c : cases) {
        const uint16_t flights[1][2] = {{c.from, c.to}};
        SetPadFlights(flights, c.from ? 1 : 0);
        int nx = -1, ny = -1, jump = 0;
        EXPECT_EQ(NextCell(g, 3, 3, 4, 0, &nx, &ny, &jump), 1) << c.name;
        EXPECT_EQ(nx * 10 + ny, c.nx * 10 + c.ny) << c.name;
    }
    SetPadFlights(nullptr, 0);
}

// A frame's search spends at most its budget: a long way takes several
// frames (-1 meanwhile), then gives the whole search's answer; asked again
// with the same cells it is known at once.
TEST(BotNextCell, ASearchSpreadOverFrames) {
    static PortBotGrid g;
    std::vector<std::string> rows(40, std::string(40, '.'));
    MakeGrid(&g, rows);
    ForgetPaths();
    int nx = -1, ny = -1, jump = 0, steps = 0, frames = 1;
    int r = NextCellWithin(g, 0, 0, 39, 39, 100, &nx, &ny, &jump, &steps);
    for (; r < 0 && frames < 100; frames++) r = NextCellWithin(g, 0, 0, 39, 39, 100, &nx, &ny, &jump, &steps);
    EXPECT_EQ(r, 1);
    EXPECT_GT(frames, 5) << "the budget held";
    int wx = -1, wy = -1, wjump = 0, wsteps = 0;
    ASSERT_EQ(NextCell(g, 0, 0, 39, 39, &wx, &wy, &wjump, &wsteps), 1);
    EXPECT_EQ(nx * 100 + ny, wx * 100 + wy);
    EXPECT_EQ(steps, wsteps);
    EXPECT_EQ(NextCellWithin(g, 0, 0, 39, 39, 1, &nx, &ny, &jump, &steps), 1) << "known";
    // From the next cell the way found is followed while the new search runs.
    EXPECT_EQ(NextCellWithin(g, wx, wy, 39, 39, 1, &nx, &ny, &jump, &steps), 1);
    EXPECT_EQ(steps, wsteps - 1);
    // Other cells: no way known, the search runs.
    g.cells[5].walkable = 0;
    EXPECT_EQ(NextCellWithin(g, wx, wy, 39, 39, 1, &nx, &ny, &jump, &steps), -1);
    ForgetPaths();
}

// A whole search's kept answer holds only for the same ends, jump and
// cells: any of them changed is searched afresh.
TEST(BotNextCell, AKeptAnswerHoldsForTheSameEndsJumpAndCells) {
    static PortBotGrid g;
    ForgetPaths();
    MakeGrid(&g, {"55", "##", "##", "##", "##", ".."});  // a wall only a ledge climb takes
    int nx = -1, ny = -1, jump = 0, steps = 0;
    SetJumpRise(kLedgeRise);
    ASSERT_EQ(NextCellKept(g, 0, 5, 0, 0, &nx, &ny, &jump, &steps), 1);
    EXPECT_EQ(nx * 100 + ny * 10 + jump, 1) << "up onto the wall top";
    EXPECT_EQ(steps, 1);
    SetJumpRise(0);
    EXPECT_EQ(NextCellKept(g, 0, 5, 0, 0, &nx, &ny, &jump), 0) << "another jump";
    SetJumpRise(kLedgeRise);
    EXPECT_EQ(NextCellKept(g, 1, 5, 0, 0, &nx, &ny, &jump), 1) << "another start";
    EXPECT_EQ(nx * 100 + ny * 10 + jump, 101);
    g.cells[0].walkable = g.cells[1].walkable = 0;
    EXPECT_EQ(NextCellKept(g, 0, 5, 0, 0, &nx, &ny, &jump), 0) << "other cells: the wall top gone";
    g.cells[0].walkable = g.cells[1].walkable = 1;
    EXPECT_EQ(NextCellKept(g, 0, 5, 0, 0, &nx, &ny, &jump), 1) << "as they were";
    SetJumpRise(0);
    ForgetPaths();
}

// The second character's jump climbs a 64 px wall the first one's does
// not, and a jump whose fall catches the ledge one of 80 px; a search kept
// for one jump is not the answer for the other.
TEST(BotNextCell, AHighJumpClimbsATallerWall) {
    static PortBotGrid g;
    ForgetPaths();
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int rise, path;
    } cases[] = {
        {"the first character's jump: no way up 64 px", {"66", "##", "##", "##", ".."}, 0, 0},
        {"the high jump: up 64 px", {"66", "##", "##", "##", ".."}, kHighJumpRise, 1},
        {"the high jump still lands as many rows up as it rises", {"66", "##", ".."}, kHighJumpRise, 0},
        {"the high jump: no way up 80 px", {"55", "##", "##", "##", "##", ".."}, kHighJumpRise, 0},
        {"a ledge caught in a jump's fall: up 80 px", {"55", "##", "##", "##", "##", ".."}, kLedgeRise, 1},
    };
    for (const auto& c : cases) {
        MakeGrid(&g, c.rows);
        SetJumpRise(c.rise);
        int nx = -1, ny = -1, jump = 0, r = -1;
        for (int frames = 0; r < 0 && frames < 10; frames++)
            r = NextCellWithin(g, 0, int(c.rows.size()) - 1, 0, 0, kSearchBudget, &nx, &ny, &jump);
        EXPECT_EQ(r, c.path) << c.name;
        if (r > 0) {
            EXPECT_EQ(nx * 100 + ny * 10 + jump, 1) << c.name << ": a jump onto the wall top";
        }
    }
    SetJumpRise(0);
    MakeGrid(&g, cases[0].rows);
    int nx = -1, ny = -1, jump = 0;
    EXPECT_EQ(NextCell(g, 0, 4, 0, 0, &nx, &ny, &jump), 0) << "set back";
    ForgetPaths();
}

TEST(BotNextCell, AsciiRooms) {
    static PortBotGrid g;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int sx, sy, gx, gy;
        int path, nx, ny, jump;
    } cases[] = {
        {"a straight floor", {"......"}, 0, 0, 5, 0, 1, 1, 0, 0},
        {"from a cell a gimmick stands on, by its own moves",
         {"..###", ".#o..", ".#...", ".#...", "....."},
         2,
         1,
         0,
         4,
         1,
         2,
         2,
         0},
        {"the first path found in move order", {"....", "....", "...."}, 0, 0, 3, 2, 1, 1, 0, 0},
        {"no corner cutting past a wall", {".#..", "....", "...."}, 0, 0, 3, 2, 1, 0, 1, 0},
        {"around a wall", {"..#..", "..#..", "....."}, 0, 0, 4, 0, 1, 0, 1, 0},
        {"corners are not cut", {"..#..", "..#..", "....."}, 1, 1, 4, 1, 1, 1, 2, 0},
        {"walled off", {"..#..", "..#..", "..#.."}, 0, 0, 4, 0, 0, -1, -1, 0},
        {"no climb of 16 without stairs", {"..22"}, 0, 0, 3, 0, 0, -1, -1, 0},
        {"a climb of 8 is too much too", {"..11"}, 0, 0, 3, 0, 0, -1, -1, 0},
        {"down from a ledge is a walk", {"22.."}, 0, 0, 3, 0, 1, 1, 0, 0},
        {"up by stairs, no jump", {".S11"}, 0, 0, 3, 0, 1, 1, 0, 0},
        {"up from a jump pad: jump", {"J222"}, 0, 0, 3, 0, 1, 1, 0, 1},
        {"a wall's stairs are climbed from below the base", {"66#", "#s#", "#s#", "..."}, 1, 3, 0, 0, 1, 1, 2, 0},
        {"up the stairs", {"66#", "#s#", "#s#", "..."}, 1, 2, 0, 0, 1, 1, 1, 0},
        {"stairs are not entered sideways", {"66##", "#s##", "#s..", "####"}, 2, 2, 0, 0, 0, -1, -1, 0},
        {"a ledge is walked off onto the floor below", {"....", "####", "LLLL"}, 1, 0, 1, 2, 1, 1, 2, 0},
        {"a fall lands as many rows down as it drops",
         {"....", "####", "####", "####", "####", "LLLL"},
         1,
         0,
         1,
         5,
         0,
         -1,
         -1,
         0},
        {"a fall passes the low floor's cells under the ledge", {"..", "##", "DD", "DD", "DD"}, 0, 0, 1, 4, 1, 0, 4, 0},
        {"off an edge cell's side no fall onto an edge cell", {"e###", "####", "#EEE"}, 0, 0, 3, 2, 0, -1, -1, 0},
        {"off an edge cell's side a fall onto a whole floor", {"e###", "####", "#LLL"}, 0, 0, 3, 2, 1, 1, 2, 0},
        {"off a whole floor's side a fall onto an edge cell", {".###", "####", "#EEE"}, 0, 0, 3, 2, 1, 1, 2, 0},
        {"down off an edge cell onto an edge cell", {"e###", "####", "EEEE"}, 0, 0, 3, 2, 1, 0, 2, 0},
        {"a jump pad flies up its column", {"22", "##", "##", "J."}, 0, 3, 0, 0, 1, 0, 0, 1},
        {"no flight without a pad", {"66", "##", "##", ".."}, 0, 3, 0, 0, 0, -1, -1, 0},
        {"a pad's right cell flies to the wall top over its left column",
         {"#6", "##", "2#", "##", "JJ"},
         1,
         4,
         0,
         2,
         1,
         0,
         2,
         1},
        {"a pad flies onto the higher platform's pad on the wall top",
         {"#6", "##", "K#", "##", "JJ"},
         0,
         4,
         0,
         2,
         1,
         0,
         2,
         1},
        {"no flight past that wall top to a floor higher up", {"#6", "##", "2#", "##", "JJ"}, 1, 4, 1, 0, 0, -1, -1, 0},
        {"a jump up a 48 px wall", {"33", "##", "##", ".."}, 0, 3, 0, 0, 1, 0, 0, 1},
        {"a jump lands as many rows up as it rises",
         {"33", "##", "##", "##", "##", "##", ".."},
         0,
         6,
         0,
         0,
         0,
         -1,
         -1,
         0},
        {"no jump down the screen", {"..", "##", "##", "33"}, 0, 0, 0, 3, 0, -1, -1, 0},
        {"around a gimmick", {"...", ".o.", "..."}, 0, 1, 2, 1, 1, 0, 2, 0},
        {"through a gimmick when there is no way round", {"#.#", ".o.", "#.#"}, 0, 1, 2, 1, 1, 1, 1, 0},
        {"around a platform's edge cell", {"...", ".e.", "..."}, 0, 1, 2, 1, 1, 0, 2, 0},
        {"through an edge cell when there is no way round", {"#.#", ".e.", "#.#"}, 0, 1, 2, 1, 1, 1, 1, 0},
        {"out of a gimmick's own cell round its body",
         {"........", ".oooooo.", ".oooo@o.", ".oooooo.", "........"},
         5,
         2,
         7,
         2,
         1,
         5,
         1,
         0},
        {"round a body through the gimmicks' cells", {".ooo.", ".o@o.", ".ooo."}, 0, 1, 4, 1, 1, 1, 2, 0},
        {"through a body when there is no way round", {"#####", "..@..", "#####"}, 0, 1, 4, 1, 1, 1, 1, 0},
        {"never through a cell a body covers whole", {"#####", "..%..", "#####"}, 0, 1, 4, 1, 0, -1, -1, 0},
        {"round a body's whole cell through the part of one it leaves free",
         {"#####", "..@..", "..%..", "#####"},
         0,
         2,
         4,
         2,
         1,
         1,
         1,
         0},
        {"a rim over a drop is dearer than the floor beside it", {"....", "rrrr"}, 0, 1, 3, 1, 1, 1, 0, 0},
        {"a short rim beats a way round longer by more than its cost",
         {"r.....", "r####.", "r####.", "r####.", "r....."},
         0,
         0,
         0,
         4,
         1,
         0,
         1,
         0},
        {"a rim is walked when it is the only way", {"rrrr"}, 0, 0, 3, 0, 1, 1, 0, 0},
        {"the rim that tops stairs is no dearer", {"....", "RRRR"}, 0, 1, 3, 1, 1, 1, 1, 0},
        {"start next to the goal: the start", {"...."}, 1, 0, 2, 0, 1, 1, 0, 0},
        {"start on the goal", {"...."}, 1, 0, 1, 0, 1, 1, 0, 0},
        {"start off the floor: first of its neighbours", {"#..", "##.", "..."}, 0, 1, 2, 2, 1, 2, 0, 0},
        {"start off the floor, none near", {"###.", "###.", "###."}, 0, 1, 3, 1, 0, -1, -1, 0},
        {"start outside the grid", {"...", "..."}, 5, 0, 0, 0, 0, -1, -1, 0},
        {"start just outside, floor beside", {"...", "..."}, 3, 0, 0, 0, 1, 1, 0, 0},
        {"goal outside the grid", {"...", "..."}, 0, 0, 9, 9, 0, -1, -1, 0},
    };
    for (const Case& c : cases) {
        MakeGrid(&g, c.rows);
        int nx = -1, ny = -1, jump = 0;
        EXPECT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump), c.path) << c.name;
        if (!c.path) continue;
        EXPECT_EQ(nx, c.nx) << c.name;
        EXPECT_EQ(ny, c.ny) << c.name;
        EXPECT_EQ(jump, c.jump) << c.name;
    }
}

// A leap lands on no floor a body covers whole: not the top of a wall
// jumped up, nor the floor below a ledge walked off.
TEST(BotNextCell, NoLeapLandsOnAFloorABodyCoversWhole) {
    static PortBotGrid g;
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int sx, sy, gx, gy;
    } cases[] = {
        {"a jump up a wall", {"33", "##", "##", ".."}, 0, 3, 0, 0},
        {"a fall off a ledge", {"..", "##", "LL", "##"}, 0, 0, 0, 2},
    };
    for (const auto& c : cases) {
        MakeGrid(&g, c.rows);
        int nx = -1, ny = -1, jump = 0;
        ASSERT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump), 1) << c.name << ": a leap without the body";
        for (int x = 0; x < 2; x++) g.cells[c.gy * g.cols + x].flags |= PORT_BOT_CELL_COVERED;
        EXPECT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump), 0) << c.name;
    }
}

// Once asked, no leap lands on a cell a body stands on while bodies are
// walked round (a search begun there would take another pass, whose way
// can lead straight back to the leap); the walk round is taken instead, and
// the pass through bodies still leaps when there is no other way. Unasked,
// the leap is taken.
TEST(BotNextCell, AskedNoLeapLandsOnABodysCellWhileBodiesAreWalkedRound) {
    static PortBotGrid g;
    struct Unasked {
        ~Unasked() { SetLandOffBodies(false); }  // for the tests after, whatever fails here
    } unasked;
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int sx, sy, gx, gy, bx, by;  // start, goal, the body's cell
        int nx, ny;                  // the first move with the body there
    } cases[] = {
        // The ledge's fall lands on the body's cell; the long way round
        // walks down the right-hand column.
        {"a fall, with a way round", {".....", "#RRR.", "####.", "LLLL."}, 0, 0, 2, 3, 0, 3, 1, 0},
        {"a fall, the only way", {".....", "#RRR#", "#####", "LLLL."}, 0, 0, 2, 3, 0, 3, 0, 3},
        {"a pad's flight, the only way", {"6#", "##", "##", "J."}, 0, 3, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        MakeGrid(&g, c.rows);
        for (int i = 0; i < g.cols * g.rows; i++)
            if (c.rows[size_t(i / g.cols)][size_t(i % g.cols)] == 'R') g.cells[i] = {-32, 0, 0};  // no fall past it
        int nx = -1, ny = -1, jump = 0;
        ASSERT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump), 1) << c.name;
        EXPECT_EQ(nx * 100 + ny, c.bx * 100 + c.by) << c.name << ": the leap without the body";
        g.cells[c.by * g.cols + c.bx].flags |= PORT_BOT_CELL_OBJECT | PORT_BOT_CELL_SOLID;
        ASSERT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump), 1) << c.name;
        EXPECT_EQ(nx * 100 + ny, c.bx * 100 + c.by) << c.name << ": unasked";
        SetLandOffBodies(true);
        ASSERT_EQ(NextCell(g, c.sx, c.sy, c.gx, c.gy, &nx, &ny, &jump), 1) << c.name;
        EXPECT_EQ(nx * 100 + ny, c.nx * 100 + c.ny) << c.name;
        SetLandOffBodies(false);
    }
}

// A generated room, by floor height (a-p, 16 px apart; a capital is a jump
// pad at that height, 's' a stair cell of a wall): the door's floor (f, top
// right) is reached from the lowest floor (p) only by climbing two flights of
// stairs, the pad's flight up to the top floor (a) and a fall down onto it.
TEST(BotNextCell, StairsPadAndFallThroughARoom) {
    static PortBotGrid g;
    const std::vector<std::string> rows = {
        "###########aa###########", "##########aaaa##########", "#########aaaaaa#########", "############aa##########",
        "########################", "#################f######", "################fffff###", "###############fffffff##",
        "##########ff##F###fffff#", "###########ffFF####fffff", "###########sff#######ff#", "###########s############",
        "###########s############", "########kk#s####kk######", "#######kkkks###kk#######", "####kkkkkkkk##kk########",
        "###kkkkkk##kkkks########", "#kkkkkkk####kk#s########", "kkkkkkk########s########", "#kkk###########s#ppp####",
        "##k############sppppp###", "#########pp####ppppppp##", "########pppp##ppppppp###", "#######ppppppppppppp####",
        "####ppppppppppppppp#####", "###ppppppppppppppp######", "####ppppppppppppp#######", "#####ppppppppppp########",
        "######ppppppppp#########", "#######ppppppp##########"};
    g.cols = int(rows[0].size());
    g.rows = int(rows.size());
    for (int y = 0; y < g.rows; y++)
        for (int x = 0; x < g.cols; x++) {
            const char ch = rows[size_t(y)][size_t(x)];
            PortBotCell& c = g.cells[y * g.cols + x];
            c = {0, 0, 0};
            if (ch >= 'a' && ch <= 'p' && ch != 's') c = {(ch - 'a') * 16, 0, 1};
            if (ch >= 'A' && ch <= 'P') c = {(ch - 'A') * 16, PORT_BOT_CELL_JUMP_PAD, 1};
            if (ch == 's') c.flags = PORT_BOT_CELL_STAIRS;
        }
    // Follow the first steps from the lowest floor to the door (22, 10).
    int x = 20, y = 20, climbs = 0, jumps = 0, falls = 0, steps = 0;
    for (; steps < 80 && (x < 21 || y > 10); steps++) {
        int nx, ny, jump;
        ASSERT_EQ(NextCell(g, x, y, 22, 10, &nx, &ny, &jump), 1) << "from " << x << "," << y;
        const PortBotCell& from = g.cells[y * g.cols + x];
        const PortBotCell& to = g.cells[ny * g.cols + nx];
        if (!to.walkable) climbs++;
        if (jump) {
            jumps++;
            EXPECT_TRUE(from.flags & PORT_BOT_CELL_JUMP_PAD);
            EXPECT_EQ(to.z, 0) << "the pad flies to the top floor";
        }
        if (from.walkable && to.walkable && to.z > from.z + 4) {
            falls++;
            EXPECT_EQ(to.z - from.z, 80) << "from the top floor down onto the door's";
        }
        x = nx, y = ny;
    }
    EXPECT_GE(climbs, 8) << "both flights";
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(g.cells[y * g.cols + x].z, 80);
}

TEST(BotNextCell, RoomSizes) {
    static PortBotGrid g;
    int nx, ny, jump;
    g.cols = 0, g.rows = 64;
    EXPECT_EQ(NextCell(g, 0, 0, 1, 0, &nx, &ny, &jump), 0) << "no columns";
    // The largest room searched (96 x 64 = 6144 cells), a corridor along its top row.
    g.cols = 96, g.rows = 64;
    for (int i = 0; i < g.cols * g.rows; i++) g.cells[i] = {0, 0, uint8_t(i < g.cols)};
    EXPECT_EQ(NextCell(g, 0, 0, 95, 0, &nx, &ny, &jump), 1);
    EXPECT_EQ(nx, 1);
    g.cols = 97;  // 6208 cells
    EXPECT_EQ(NextCell(g, 0, 0, 95, 0, &nx, &ny, &jump), 0) << "too many cells";
}

TEST(BotDetour, ExchangeSortOrder) {
    struct Case {
        int dx, dy;
        int order[8];
    } cases[] = {
        // Ties keep the order the exchanges leave, not the numbering.
        {100, 0, {0, 1, 7, 6, 2, 3, 5, 4}},
        {0, 50, {2, 1, 3, 0, 4, 5, 7, 6}},
        {-30, -30, {5, 6, 4, 7, 3, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        int order[8];
        DetourOrder(c.dx, c.dy, order);
        for (int i = 0; i < 8; i++) EXPECT_EQ(order[i], c.order[i]) << c.dx << "," << c.dy << " place " << i;
    }
    EXPECT_EQ(DetourKeys(1), RIGHT | DOWN);
    EXPECT_EQ(DetourKeys(5), LEFT | UP);
}

// ---- Doors over the floor ----

// Room 0: side 0 to room 1 (visited), side 2 to room 2 (unvisited), side 1
// to the entrance hall; room 1: side 2 to room 3 (unvisited), side 3 to room
// 4 (the exit room); room 4 holds a story door on side 1.
PortBotFloor SmallFloor() {
    PortBotFloor f = EmptyFloor();
    Link(&f, 0, 0, 1), Link(&f, 1, 1, 0);
    Link(&f, 0, 2, 2), Link(&f, 2, 3, 0);
    Link(&f, 0, 1, 254);
    Link(&f, 1, 2, 3), Link(&f, 3, 1, 1);
    Link(&f, 1, 3, 4), Link(&f, 4, 0, 1);
    Link(&f, 4, 1, 5);
    f.roomFlags[0] = f.roomFlags[1] = PORT_BOT_ROOM_VISITED;
    f.exitRoom = 4;
    return f;
}

// Room 0 of the small floor, its door records naming the rooms its links do.
void InSmallFloor() {
    sGame.floor = SmallFloor();
    for (int s = 0; s < 4; s++)
        if (sGame.floor.links[0][s] != 255) sGame.field.doors[s].room = sGame.floor.links[0][s];
}

TEST_F(BotTest, PathStepAndGoalsOnAFloor) {
    struct Case {
        const char* name;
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
             Link(f, 4, 2, PORT_BOT_EXIT_HALL);
             f->roomFlags[4] = PORT_BOT_ROOM_VISITED;
         },
         4, GOAL_EXIT, 2},
        {"into the exit hall through visited rooms",
         [](PortBotFloor* f) {
             Link(f, 4, 2, PORT_BOT_EXIT_HALL);
             f->roomFlags[4] = PORT_BOT_ROOM_VISITED;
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
             f->eventDoors[0] = {3, 0, 5, 1, 0, 0, 1};
             f->eventDoorCount = 1;
         },
         0, GOAL_EVENT_DOOR, -1},
        {"a story door names the room behind it, not its own",
         [](PortBotFloor* f) {
             f->roomFlags[4] = PORT_BOT_ROOM_VISITED;
             f->eventDoors[0] = {1, 2, 4, 1, 0, 0, 0};
             f->eventDoorCount = 1;
         },
         0, GOAL_EVENT_DOOR, -1},
        {"a story door with keys behind visited rooms",
         [](PortBotFloor* f) {
             f->roomFlags[4] = PORT_BOT_ROOM_VISITED;
             f->eventDoors[0] = {1, 2, 5, 1, 0, 0, 0};
             f->eventDoorCount = 1;
         },
         0, GOAL_EVENT_DOOR, 0},
        {"a story door without keys is no goal",
         [](PortBotFloor* f) {
             f->eventDoors[0] = {1, 255, 2, 2, 0, 0, 0};
             f->eventDoorCount = 1;
         },
         0, GOAL_EVENT_DOOR, -1},
        {"a story door whose room is done",
         [](PortBotFloor* f) {
             f->eventDoors[0] = {1, 3, 2, 2, 0, 0, 0};
             f->eventDoorCount = 1;
             f->roomFlags[2] = PORT_BOT_ROOM_EVENT_DONE;
         },
         0, GOAL_EVENT_DOOR, -1},
        {"a story door to a hall counts though done",
         [](PortBotFloor* f) {
             f->eventDoors[0] = {1, 3, 254, 1, 0, 0, 0};
             f->eventDoorCount = 1;
         },
         0, GOAL_EVENT_DOOR, 1},
        {"the story step's door, though it asks no keys",
         [](PortBotFloor* f) {
             f->eventDoors[0] = {4, 255, 2, 2, 0, 0, 0};
             f->eventDoorCount = 1;
             f->storyStepDoor = 1;
         },
         0, GOAL_EVENT_DOOR, 2},
        {"a door with keys whose step is past is no goal",
         [](PortBotFloor* f) {
             f->eventDoors[0] = {3, 0, 2, 2, 0, 0, 0};
             f->eventDoors[1] = {4, 255, 20, 1, 0, 0, 0};
             f->eventDoorCount = 2;
             f->storyStepDoor = 2;
         },
         0, GOAL_EVENT_DOOR, -1},
        {"a door with keys is no goal once the floor's story is over",
         [](PortBotFloor* f) {
             f->eventDoors[0] = {3, 0, 2, 2, 0, 0, 0};
             f->eventDoorCount = 1;
             f->storyDone = 1;
         },
         0, GOAL_EVENT_DOOR, -1},
        // Rooms 3 and 4 lie unexplored beyond room 1.
        {"not through a side given up three times",
         [](PortBotFloor* f) {
             f->roomFlags[2] = PORT_BOT_ROOM_VISITED;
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
             gBotDoorTries.cardWait[0][0] = 1;
         },
         0, GOAL_UNEXPLORED, -1},
        {"a room above 31", [](PortBotFloor*) {}, 40, GOAL_UNEXPLORED, -1},
        {"no floor graph", [](PortBotFloor* f) { f->valid = 0; }, 0, GOAL_UNEXPLORED, -1},
    };
    for (const Case& c : cases) {
        PortBotFloor f = SmallFloor();
        memset(gBotDoorTries.triedSide, 0, sizeof gBotDoorTries.triedSide);
        memset(gBotDoorTries.cardWait, 0, sizeof gBotDoorTries.cardWait);
        c.edit(&f);
        EXPECT_EQ(PathStep(f, c.from, c.goal), c.side) << c.name;
    }
}

TEST_F(BotTest, ChooseDoorGoalsThenFallback) {
    PortBotField field{};
    for (int s = 0; s < 4; s++) field.doors[s] = {PORT_BOT_DOOR_PRESENT, 0, 0, uint8_t(s == 1 ? 254 : s + 1)};
    struct Case {
        const char* name;
        void (*edit)(PortBotFloor*, PortBotField*);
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
             f->exitRoom = 9;
         },
         0, 0},
        {"fallback skips sealed doors and halls",
         [](PortBotFloor* f, PortBotField* d) {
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
        gBotDoor.goalKind = -1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ChooseDoor(f, d, 0), c.side) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gBotDoor.goalKind, c.goalKind) << c.name;
        EXPECT_NE(log.find("bot: room 0 side 1 link " + std::string(f.valid ? "254" : "255") + " door flags "),
                  std::string::npos)
            << c.name << "\n"
            << log;
    }
    // The story doors are listed first.
    PortBotFloor f = SmallFloor();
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
    gBotDoorTries.cards = 5;
    gBotDoorTries.cardWait[0][0] = 6;
    EXPECT_EQ(ChooseDoor(f, field, 0), 2) << "the room unseen instead";
    EXPECT_EQ(gBotDoor.goalKind, 2);
    gBotDoorTries.cardWait[0][2] = 6;
    for (uint16_t& r : f.roomFlags) r = PORT_BOT_ROOM_VISITED;
    f.exitRoom = 9;
    EXPECT_EQ(ChooseDoor(f, field, 0), 3) << "the fallback passes both";
    gBotDoorTries.cards = 6;
    EXPECT_EQ(ChooseDoor(f, field, 0), 0) << "a card more: the story door again";
    EXPECT_EQ(gBotDoor.goalKind, 1);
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

// Two rooms walked to and fro (room 10 a dead end behind room 5), the
// story standing still: the ninth walk gives the way up with one line, the
// door into the dead end is left out and what was given up is tried anew.
// A story that moves, or a third room, starts the count again.
TEST_F(BotTest, WalksToAndFroBetweenTwoRoomsAreGivenUp) {
    PortBotFloor f = EmptyFloor();
    Link(&f, 5, 1, 10), Link(&f, 10, 0, 5);
    Link(&f, 5, 2, 1), Link(&f, 1, 3, 5);
    struct Case {
        const char* name;
        std::vector<int> rooms;  // rooms entered in turn
        std::vector<int> marks;  // the story's mark at each walk (default 0)
        bool gaveUp;
    } cases[] = {
        {"eight walks are not enough", {5, 10, 5, 10, 5, 10, 5, 10, 5}, {}, false},
        {"the ninth gives up", {5, 10, 5, 10, 5, 10, 5, 10, 5, 10}, {}, true},
        {"the story moved half-way", {5, 10, 5, 10, 5, 10, 5, 10, 5, 10}, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1}, false},
        {"a third room between", {5, 10, 5, 10, 5, 1, 5, 10, 5, 10, 5, 10}, {}, false},
    };
    for (const Case& c : cases) {
        PortBotReset();
        gBotDoorTries.triedSide[1][3] = 3;  // a door given up in another room
        gBotDoorTries.eventTried[0] = 3;
        testing::internal::CaptureStderr();
        int gaveUp = 0;
        for (size_t i = 1; i < c.rooms.size(); i++)
            gaveUp += NoteRoomWalk(f, c.rooms[i - 1], c.rooms[i], c.marks.empty() ? 0 : c.marks[i], uint32_t(i));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gaveUp, c.gaveUp ? 1 : 0) << c.name;
        EXPECT_EQ(log.find("bot: frame 9 walks between rooms 5 and 10 given up: 9 walks, the story standing still\n") !=
                      std::string::npos,
                  c.gaveUp)
            << c.name << "\n"
            << log;
        EXPECT_EQ(gBotDoorTries.triedSide[5][1], c.gaveUp ? 3 : 0) << c.name << ": the way into the dead end";
        EXPECT_EQ(gBotDoorTries.triedSide[10][0], 0) << c.name << ": the dead end's only door stays";
        EXPECT_EQ(gBotDoorTries.triedSide[1][3], c.gaveUp ? 0 : 3) << c.name;
        EXPECT_EQ(gBotDoorTries.eventTried[0], c.gaveUp ? 0 : 3) << c.name;
    }
}

// In play: the player carried between rooms 5 and 10 by the fallback door
// leaves room 5 by its other door once the way is given up.
TEST_F(BotTest, AfterAToAndFroTheOtherDoorIsTaken) {
    InRoom(5);
    PortBotFloor& f = sGame.floor;
    Link(&f, 5, 1, 10), Link(&f, 10, 0, 5);
    Link(&f, 5, 2, 1), Link(&f, 1, 3, 5);
    for (int r : {1, 5, 10}) f.roomFlags[r] = PORT_BOT_ROOM_VISITED;
    MakeGrid(&sGrid, {"........", "........", "........"});
    testing::internal::CaptureStderr();
    std::vector<int> sidesIn5;
    for (uint32_t frame = 1, walk = 0; walk < 12; frame++) {
        const int room = walk % 2 ? 10 : 5;
        sGame.field.room = room;
        for (PortBotDoorInfo& d : sGame.field.doors) d = {0, 0, 0, 255};
        if (room == 5) {
            sGame.field.doors[1] = {PORT_BOT_DOOR_PRESENT, 7, 1, 10};
            sGame.field.doors[2] = {PORT_BOT_DOOR_PRESENT, 0, 1, 1};
        } else {
            sGame.field.doors[0] = {PORT_BOT_DOOR_PRESENT, 0, 1, 5};
        }
        PlaceAtCell(3, 1);
        PortBotKeys(frame);
        if (frame % 10 != 0) continue;
        if (room == 5) sidesIn5.push_back(gBotDoor.targetSide);
        walk++;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(sidesIn5.size(), 6u);
    EXPECT_EQ(sidesIn5, (std::vector<int>{1, 1, 1, 1, 1, 2})) << log;
    EXPECT_NE(log.find("walks between rooms 5 and 10 given up"), std::string::npos) << log;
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

// ---- The notifier lists ----

TEST_F(BotTest, StrikeListsRollOverEachFrame) {
    std::vector<GameFldPos> objs;
    for (int i = 0; i < 26; i++) objs.push_back({(i * 10) << 8, 50 << 8, 3 << 8, 0});
    for (GameFldPos& o : objs) PortBotStrikeableAt(100, AsFld(&o));
    PortBotStrikeableAt(100, AsFld(&objs[0]));  // again: kept once
    int n = 0;
    const PortBotPoint* list = PortBotStrikeList(101, &n);
    EXPECT_EQ(n, 24) << "the 25th and 26th are dropped";
    EXPECT_EQ(list[23].x, 230);
    EXPECT_EQ(list[0].z, 3);
    PortBotStrikeList(100, &n);
    EXPECT_EQ(n, 0) << "the current frame's list is not read";
    GameFldPos late{7 << 8, 8 << 8, 0, 0};
    PortBotStrikeableAt(101, AsFld(&late));
    list = PortBotStrikeList(101, &n);
    EXPECT_EQ(n, 24) << "reports of this frame leave the previous list";
    list = PortBotStrikeList(102, &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0].x, 7);
    PortBotStrikeList(103, &n);
    EXPECT_EQ(n, 0) << "a frame without reports";
    PortBotStair(44, AsFld(&late));
    EXPECT_EQ(PortBotGetRecords()->stairForward, nullptr) << "only the stair at angle 45";
    PortBotDoor(4, AsFld(&late));
    for (FldPos* d : PortBotGetRecords()->doorPos) EXPECT_EQ(d, nullptr) << "sides above 3 are ignored";
}

// ---- Log lines ----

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
