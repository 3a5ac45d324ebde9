// The automatic player in the picture-book world: its rows in their order,
// the leave questions, a held walk and the exit given up.
#include "bot_fixture.h"

namespace {

using namespace PortBot;
using namespace BotFixture;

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

}  // namespace
