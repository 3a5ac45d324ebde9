// The automatic player's rules in the picture-book world: a table of rows
// tried in order, the first whose test holds giving the keys. It answers the
// lower exit's leave question YES and the upper one's NO, reads messages on,
// and walks to the lower exit, whose leaving ends the world (with Bramble
// in view it leaves without a question).
#include "bot/bot.h"
#include "port/port.h"

namespace PortBot {
constinit BotBramble gBotBramble;
}  // namespace PortBot

namespace {

using PortBot::Abs;

using namespace PortBot::Keys;
using PortBot::gBotBramble;

// Frames held in one place, or without coming 4 px nearer, after which one
// of the eight directions is walked for kEscapeFrames, the next one each time.
constexpr int kStuckFrames = 40, kStallFrames = 120, kEscapeFrames = 48;

struct Ctx {
    uint32_t frame;
    const PortBotBramble& v;
};

bool Exiting(const Ctx& c) { return c.v.exiting != 0; }
bool LowerQuestion(const Ctx& c) { return c.v.question == PORT_BOT_BRAMBLE_LOWER; }
bool UpperQuestion(const Ctx& c) { return c.v.question == PORT_BOT_BRAMBLE_UPPER; }
bool Message(const Ctx& c) { return c.v.messageOpen != 0; }
bool ExitToWalk(const Ctx& c) { return c.v.exitFound && !gBotBramble.brmExitGivenUp; }
bool Always(const Ctx&) { return true; }

uint16_t NoKeys(Ctx&) { return 0; }

// YES is on the left, NO on the right: the side's key every 6 frames (a
// press while the window opens is lost), then from its 30th frame A on
// frames 15-16 of 30.
uint16_t Answer(uint16_t side) {
    const int n = gBotBramble.brmQuestionFrames++;
    if (n % 6 < 2) return side;
    return n >= 30 && (n % 30 == 15 || n % 30 == 16) ? KEY_A : 0;
}
uint16_t AnswerYes(Ctx& c) {
    if (gBotBramble.brmQuestionFrames == 0) PortLog("bot: frame %u leaving the picture-book world", unsigned(c.frame));
    return Answer(KEY_LEFT);
}
uint16_t AnswerNo(Ctx& c) {
    if (gBotBramble.brmQuestionFrames == 0)
        PortLog("bot: frame %u staying: the upper exit is not the way", unsigned(c.frame));
    return Answer(KEY_RIGHT);
}

uint16_t PulseA(Ctx& c) { return c.frame % 20 < 2 ? KEY_A : 0; }

uint16_t WalkToExit(Ctx& c) {
    const int dx = c.v.exitX - c.v.x, dy = c.v.exitY - c.v.y;
    const int dist = Abs(dx) + Abs(dy);
    if (dist + 4 <= gBotBramble.brmExitBest)
        gBotBramble.brmExitBest = dist, gBotBramble.brmExitSince = 0;
    else if (++gBotBramble.brmExitSince >= PortBot::kBrambleExitPatience) {
        gBotBramble.brmExitGivenUp = 1;
        PortLog("bot: frame %u the picture-book world's exit at %d,%d given up at %d,%d", unsigned(c.frame), c.v.exitX,
                c.v.exitY, c.v.x, c.v.y);
        return 0;
    }
    const bool held = c.v.x == gBotBramble.brmLastX && c.v.y == gBotBramble.brmLastY;
    gBotBramble.brmLastX = c.v.x, gBotBramble.brmLastY = c.v.y;
    gBotBramble.brmStill = held ? gBotBramble.brmStill + 1 : 0;
    const bool stalled = gBotBramble.brmExitSince > 0 && gBotBramble.brmExitSince % kStallFrames == 0;
    if (gBotBramble.brmEscape > 0 || gBotBramble.brmStill >= kStuckFrames || stalled) {
        if (gBotBramble.brmEscape <= 0)
            gBotBramble.brmEscape = kEscapeFrames, gBotBramble.brmTurn = (gBotBramble.brmTurn + 1) % 8,
            gBotBramble.brmStill = 0;
        gBotBramble.brmEscape--;
        int order[8];
        PortBot::DetourOrder(dx, dy, order);
        return PortBot::DetourKeys(order[gBotBramble.brmTurn]);
    }
    uint16_t k = 0;
    if (dx > 2)
        k |= KEY_RIGHT;
    else if (dx < -2)
        k |= KEY_LEFT;
    if (dy > 2)
        k |= KEY_DOWN;
    else if (dy < -2)
        k |= KEY_UP;
    return k;
}

struct Rule {
    bool (*when)(const Ctx&);
    uint16_t (*keys)(Ctx&);
};
// clang-format off
constexpr Rule kRules[] = {
    {Exiting, NoKeys},
    {LowerQuestion, AnswerYes},
    {UpperQuestion, AnswerNo},
    {Message, PulseA},
    {ExitToWalk, WalkToExit},
    {Always, PulseA},
};
// clang-format on

}  // namespace

uint16_t PortBotBrambleKeys(uint32_t frame, const PortBotBramble& v) {
    Ctx c{frame, v};
    if (!v.question) gBotBramble.brmQuestionFrames = 0;
    for (const Rule& r : kRules)
        if (r.when(c)) return r.keys(c);
    return 0;
}

void PortBot::BrambleLeft() {
    if (!gBotBramble.brmExitGivenUp && gBotBramble.brmExitBest == PortBot::kFarAway) return;
    gBotBramble.brmExitBest = PortBot::kFarAway;
    gBotBramble.brmExitSince = gBotBramble.brmExitGivenUp = gBotBramble.brmStill = gBotBramble.brmEscape = 0;
}
