// How battles end, in the whole game on the synthetic cartridge: a won battle
// through its orbs, the premium roulette and a level-up to the next mode; a
// lost battle to the continue screen and each of its choices; the first
// tutorial battle to its end.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "asset_addresses.h"
#include "btl_cart.h"
#include "btl_end_cart.h"
#include "btl_run.h"
#include "test_cart.h"
#include "card/card_name_display.h"
#include "child_process.h"
#include "port/font.h"
#include "shot_checks.h"
#include "temp_dir.h"

namespace {

// The end screens' own complaints, besides the common error words.
void ExpectNoEndErrorLine(const std::string& log) {
    ExpectNoErrorLine(log,
                      {"battle:", "card:", "roulette:", "continue:", "not shown", "skipped", "missing or malformed"});
}

// The first battle's part of a launcher run: from its start to the return to
// the launcher, or to the end of the log.
std::string FirstBattle(const std::string& log) {
    size_t from = log.find("mode: mode_battle");
    if (from == std::string::npos) return {};
    const std::string back = "mode: mode_chkbtl arg 0";
    size_t to = log.find(back, from);
    return log.substr(from, to == std::string::npos ? std::string::npos : to + back.size() - from);
}

bool BackInLauncher(const std::string& log) { return FirstBattle(log).find("mode: mode_chkbtl") != std::string::npos; }

// Runs the game with the battle trace on; a launcher run ends once its first
// battle has handed back to the launcher.
ChildResult RunGame(const TempDir& dir, const std::map<std::string, std::string>& env, const std::string& keys,
                    int quitFrame) {
    ChildOptions o = BattleRunOptions(dir.path, "", keys, quitFrame);
    for (const auto& [k, v] : env) o.env[k] = v;
    if (env.count("TAVRO_BATTLE")) o.terminateWhenLog = BackInLauncher;
    o.timeoutSeconds = 120;
    return RunChild(TavroPath(), o);
}

// The battle launcher's keys for entry 2 six floors up, started
// at frame `start`, then a fight that keeps to one spot: a card every 40
// frames with a turn between, and a charged reload after every twenty. The
// same presses stop the roulette, choose the level-up row and close both.
std::string WonBattleKeys(int start, int last) {
    std::string k = "30:DOWN,34:DOWN,";
    for (int i = 0; i < 6; i++) k += std::to_string(38 + 4 * i) + ":RIGHT,";
    k += std::to_string(start) + ":A,";
    int n = 0;
    for (int t = start + 140; t < last; n++) {
        if (n % 21 == 20) {
            k += std::to_string(t) + "-" + std::to_string(t + 80) + ":A,";
            t += 100;
        } else {
            k += std::to_string(t) + ":A," + std::to_string(t + 20) + (n % 2 ? ":LEFT," : ":RIGHT,");
            t += 40;
        }
    }
    return k;
}

bool HasPremiumRoulette(const std::string& battle) {
    return battle.find("roulette turns premium") != std::string::npos &&
           battle.find("level up row") != std::string::npos && battle.find("mode: mode_chkbtl") != std::string::npos;
}

// Launcher entry 2 is a group of three kinds (0, 1 and 9); each defeat drops
// an orb of 30 and, in the premium room, the premium card one time in ten.
// The launcher seeds the battle's random numbers with the frame of its start;
// the developer seed takes that frame's place, and with seed 6 the first
// defeat drops the card (should the draws change, pick another seed). The
// pickups start where the enemy falls, next to the player who fights it, and
// are picked up during the fight or after the last defeat; an orb that drifts
// off may vanish, so one orb of the three is enough for the level-up.
// Shots every 10 frames while the premium card lies on the floor and while
// the roulette's winner shows its sparkle (with seed 6: frames 2361-2524 and
// from 3264 on).
constexpr int kPickupShotsFrom = 2300, kPickupShotsTo = 2600, kSparkleShotsFrom = 3260, kSparkleShotsTo = 3320;

std::string EndShotFrames() {
    std::string f;
    for (int i = kPickupShotsFrom; i <= kPickupShotsTo; i += 10) f += std::to_string(i) + ",";
    for (int i = kSparkleShotsFrom; i <= kSparkleShotsTo; i += 10) f += std::to_string(i) + ",";
    f.pop_back();
    return f;
}

// The frame of the first "trace: frame N <what>" line, -1 if none.
int TraceFrame(const std::string& log, const std::string& what) {
    const size_t at = log.find(" " + what);
    if (at == std::string::npos) return -1;
    const size_t line = log.rfind("trace: frame ", at);
    return line == std::string::npos ? -1 : std::atoi(log.c_str() + line + 13);
}

uint8_t CartByte(const SyntheticCart& cart, uint32_t at) { return cart.bytes[at - 0x08000000u]; }

uint32_t StatesColour(const SyntheticCart& cart, uint32_t index) {
    const uint32_t at = AssetAddr(ASSET_BSTATES_PALETTE) + 2 * index;
    return Shown(uint16_t(CartByte(cart, at) | CartByte(cart, at + 1) << 8));
}

// The longest run of `colour` along one row of the shot.
int WidestRunOf(const Shot& s, uint32_t colour) {
    int best = 0;
    for (int y = 0; y < s.h; y++)
        for (int x = 0, run = 0; x < s.w; x++) {
            run = s.at(x, y) == colour ? run + 1 : 0;
            best = std::max(best, run);
        }
    return best;
}

// The bodies' drop shadows are the shadow art of the cartridge: on the test
// cartridge an oval 25 px wide of one colour, wider than any block of the
// battle's placeholder art.
void ExpectShadowArtShown(const SyntheticCart& cart, const std::string& dir) {
    const uint32_t tiles = AssetAddr(ASSET_BTL_SHADOW_TILES);
    uint32_t index = 0;
    for (uint32_t i = 0; i < 256 && !index; i++) index = CartByte(cart, tiles + i) & 15;
    ASSERT_NE(index, 0u) << "no shadow art";
    const uint32_t colour = StatesColour(cart, index);
    int shown = 0, shots = 0;
    for (int f = kPickupShotsFrom; f <= kPickupShotsTo; f += 10) {
        const Shot s = ReadShot(dir, f);
        if (s.w == 0) continue;
        shots++;
        shown += WidestRunOf(s, colour) >= 20;
    }
    ASSERT_GT(shots, 0);
    EXPECT_GE(2 * shown, shots) << "a shadow's oval in " << shown << " of " << shots << " shots";
}

// The premium card on the floor is its own art: its frames are 16 px squares
// of the card's one colour. The roulette's winner shows the sparkle over its
// middle: an 8 px square of the colour of one of the sparkle's first tiles.
void ExpectPremiumArtShown(const SyntheticCart& cart, const std::string& dir, const std::string& battle) {
    const int dropped = TraceFrame(battle, "premium card dropped"),
              collected = TraceFrame(battle, "premium card collected");
    const int won = TraceFrame(battle, "roulette turns premium");
    const uint32_t card = StatesColour(cart, kPremireCardColour);
    int shots = 0, shown = 0;
    for (int f = kPickupShotsFrom; f <= kPickupShotsTo; f += 10) {
        if (f <= dropped || f >= collected) continue;
        const Shot s = ReadShot(dir, f);
        ASSERT_EQ(s.w, 240) << "frame " << f;
        shots++;
        shown += !SolidSquareOf(s, WholeShot(s), card, 16).empty();
    }
    ASSERT_GE(shots, 4) << "the card lay from frame " << dropped << " to " << collected;
    // It may pass behind the player or an enemy, or by the screen's edge.
    EXPECT_GE(2 * shown, shots) << "the card's 16 px square in " << shown << " of " << shots << " shots";

    const uint32_t sparkle = AssetAddr(ASSET_CARD_PREMIUM_TILES);
    const std::vector<uint32_t> colours = {StatesColour(cart, CartByte(cart, sparkle) & 15),
                                           StatesColour(cart, CartByte(cart, sparkle + 32) & 15)};
    int sparkleShots = 0;
    for (int f = kSparkleShotsFrom; f <= kSparkleShotsTo; f += 10) {
        if (f < won + 20) continue;
        const Shot s = ReadShot(dir, f);
        ASSERT_EQ(s.w, 240) << "frame " << f;
        sparkleShots++;
        const PixelBox middle{116, 66, 124, 74};  // the winner rests at (120, 70)
        const bool solid = PixelsOf(s, middle, {colours[0]}) == 64 || PixelsOf(s, middle, {colours[1]}) == 64;
        EXPECT_TRUE(solid) << "frame " << f << ": the sparkle over the winner's middle";
    }
    EXPECT_GE(sparkleShots, 3) << "the winner turned at frame " << won;
}

TEST(BattleEndRun, AWonBattleCollectsItsOrbsRunsTheRouletteAndALevelUpAndLeaves) {
    TempDir dir;
    const SyntheticCart cart = MakeBattleCart();
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    ChildResult r = RunGame(
        dir, {{"TAVRO_BATTLE", "2"}, {"TAVRO_ROOM", "6"}, {"TAVRO_SEED", "6"}, {"TAVRO_SHOTS", EndShotFrames()}},
        WonBattleKeys(142, 142 + 5000), 142 + 5000);
    ASSERT_EQ(r.signal, 0) << r.stderrText;
    ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
    ExpectNoEndErrorLine(r.stderrText);
    const std::string battle = FirstBattle(r.stderrText);
    ASSERT_TRUE(HasPremiumRoulette(battle)) << "no premium drop with seed 6\n" << r.stderrText;
    for (const char* kind : {"enemy kind 0 defeated", "enemy kind 1 defeated", "enemy kind 9 defeated"})
        EXPECT_LT(battle.find(kind), battle.find("battle phase 4")) << kind << "\n" << battle;
    // The victory waits for the pickups; once the roulette opens none is given.
    const size_t roulette = battle.find("roulette opens");
    EXPECT_LT(battle.find("battle phase 4"), roulette) << battle;
    EXPECT_LT(battle.find("orb collected exp 30"), roulette) << battle;
    EXPECT_EQ(battle.find("orb collected", roulette), std::string::npos) << battle;
    ExpectInOrder(battle, {"mode: mode_battle arg 2", "premium card dropped", "premium card collected",
                           "roulette opens with cards 20", "roulette stopped", "roulette turns premium deck card",
                           "level up row 2 level ", "mode: mode_chkbtl arg 0"});
    ExpectPremiumArtShown(cart, dir.path, battle);
    ExpectShadowArtShown(cart, dir.path);
}

// A battle entered without a game starts the player with no hit points: the
// first enemy hit ends it. The lost battle leads to the continue screen, whose
// first choice goes back to the field and whose second resets the game.
TEST(BattleEndRun, ALostBattleReachesTheContinueScreenAndEachChoiceLeadsOn) {
    struct Case {
        const char* keys;
        const char* next;
    };
    const Case cases[] = {
        {"600:A,", "mode: Mode_MapFld"},
        {"560-561:DOWN,600:A,", "start: soft reset\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        TempDir dir;
        ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
        ChildResult r = RunGame(dir, {{"TAVRO_MODE", "10:mode_battle:2"}}, c.keys, 780);
        EXPECT_EQ(r.signal, 0) << r.stderrText;
        EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
        ExpectInOrder(r.stderrText,
                      {"mode: mode_battle arg 2", "battle phase 1", "battle phase 3", "mode: Continue arg 0", c.next});
        EXPECT_EQ(r.stderrText.find("battle phase 4"), std::string::npos) << "a lost battle is no victory";
        ExpectNoEndErrorLine(r.stderrText);
    }
}

// The robed tutor's lesson, answered by one round of keys over and over, so
// that a step that comes later still finds its keys: A held (lines, card
// plays, the charged reload), three ring turns, a list switch, a dodge by a
// double tap, then a jump. The tutorial asks for the battle's end, and the
// launcher comes back.
TEST(BattleEndRun, TheFirstTutorialBattleRunsItsScriptToTheEnd) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    std::string keys = "30:A,";  // the launcher's entry 207: tutorial battle 178
    for (int f = 200, n = 0; f < 9000; f += 130, n++) {
        const std::string side = n % 2 ? "LEFT," : "RIGHT,", at = std::to_string(f);
        keys += at + "-" + std::to_string(f + 36) + ":A,";
        for (int d : {40, 62, 76}) keys += std::to_string(f + d) + ":L,";
        keys += std::to_string(f + 44) + ":SELECT,";
        keys += std::to_string(f + 50) + ":" + side + std::to_string(f + 54) + ":" + side;
        keys += std::to_string(f + 98) + ":B,";
    }
    ChildResult r = RunGame(dir, {{"TAVRO_BATTLE", "207"}}, keys, 9000);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    std::vector<std::string> lines = {"chkbtl: entry 207 starts battle 178", "mode: mode_battle arg 178"};
    for (int step : {5, 10, 14, 18, 21, 26, 31, 35, 39, 42})
        lines.push_back("tutorial step " + std::to_string(step) + "\n");
    lines.push_back("battle phase 4");
    lines.push_back("mode: mode_chkbtl arg 0");
    ExpectInOrder(r.stderrText, lines);
    // The reload comes within its step, before the ring is turned.
    ExpectInOrder(r.stderrText, {"tutorial step 31\n", "card reload dealt", "tutorial step 32\n"});
    ExpectNoEndErrorLine(r.stderrText);
}

// The same won battle on the test cartridge in each language: the
// roulette's result shows the card's name (yellow) and under it the
// language's own message (white), centred; French sets " est" after the
// name, Spanish its mark before it.
TEST(BattleEndRun, ThePremiumResultReadsInEachLanguage) {
    struct Case {
        const char* code;
        int language;
        int suffixSide;  // 1 after the name, -1 before it, 0 none
    } cases[] = {{"en", 0, 0}, {"fr", 1, 1}, {"de", 2, 0}, {"it", 3, 0}, {"es", 4, -1}};
    TempDir dir;
    ASSERT_TRUE(MakeTestCart().WriteFile(dir.File("baserom.gba")));
    // The result shows some 30 frames after the roulette stops (about frame
    // 3263) until the next A.
    std::string shots;
    for (int f = 3250; f <= 3450; f += 4) shots += std::to_string(f) + ",";
    shots.pop_back();
    const InkTest white = ColourNear(ShownColour(248, 248, 248)), yellow = ColourNear(0xFFE763);
    std::set<std::string> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TempDir run;
        ChildOptions o = BattleRunOptions(run.path, "2", WonBattleKeys(142, 142 + 5000), 142 + 5000);
        o.args.insert(o.args.end(), {"--rom", dir.File("baserom.gba"), "--language", c.code});
        o.env["TAVRO_ROOM"] = "6";
        o.env["TAVRO_SEED"] = "6";
        o.env["TAVRO_SHOTS"] = shots;
        o.terminateWhenLog = BackInLauncher;
        o.timeoutSeconds = 120;
        ChildResult r = RunChild(TavroPath(), o);
        ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
        ASSERT_TRUE(HasPremiumRoulette(FirstBattle(r.stderrText))) << r.stderrText;

        // The shot with the most of the message's ink.
        const PixelBox nameRow{0, 112, 240, 128}, messageRow{0, 128, 240, 144};
        Shot best;
        int bestFrame = -1;
        for (int f = 3250; f <= 3450; f += 4) {
            Shot s = ReadShot(run.path, f);
            if (s.w == 240 && (bestFrame < 0 || InkIn(s, messageRow, white) > InkIn(best, messageRow, white))) {
                best = s;
                bestFrame = f;
            }
        }
        ASSERT_GE(bestFrame, 0) << "no shots";
        SCOPED_TRACE("frame " + std::to_string(bestFrame));
        const std::string message = gPremiumCardMessageTextByLanguage.strings[c.language];
        EXPECT_TRUE(seen.insert(message).second) << message << " is another language's message";
        // Each letter inked in its place, the line centred (a space is 3 wide).
        int width = 0;
        for (unsigned char ch : message) width += PortLatinGlyphWidths()->widths[ch];
        EXPECT_EQ(UninkedLetters(best, message, (240 - width) / 2, 128, ShownColour(248, 248, 248)), "") << message;
        const PixelBox ink = InkBounds(best, messageRow, white);
        EXPECT_NEAR(ink.x0 + ink.x1, 240, 4) << "centred: " << Describe(ink);
        EXPECT_NEAR(ink.w(), width, 3) << message << " in " << Describe(ink);

        const PixelBox name = InkBounds(best, nameRow, yellow);
        ASSERT_GE(name.w(), 10) << "the card's name";
        const long before = InkIn(best, {0, nameRow.y0, name.x0, nameRow.y1}, white);
        const long after = InkIn(best, {name.x1, nameRow.y0, 240, nameRow.y1}, white);
        EXPECT_EQ(after >= 3 * 4, c.suffixSide > 0) << "white after the name: " << after;
        EXPECT_EQ(before >= 4, c.suffixSide < 0) << "white before the name: " << before;
    }
}

}  // namespace
