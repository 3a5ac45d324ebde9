// Cards and effects in the game program on the synthetic cartridge. With the
// launcher's mixed deck equipped, a key script casts a spell, plays a sleight,
// calls a summon and a friend; in a formation battle the fight shows a hit
// spark, a defeat burst and a spell effect on the effect layer. No error line.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "btl_moves_cart.h"
#include "btl_run.h"
#include "card/card_sleight.h"
#include "temp_dir.h"

namespace {

constexpr std::initializer_list<const char*> kMoreErrorLines = {"missing", "card:", "battle:", "bg_anim:"};

ChildResult RunBattle(const TempDir& dir, const char* entry, const std::string& keys, int quitFrame,
                      const std::string& shots = "") {
    ChildOptions o = BattleRunOptions(dir.path, entry, keys, quitFrame);
    if (!shots.empty()) o.env["TAVRO_SHOTS"] = shots;
    return RunChild(TavroPath(), o);
}

// Frame and screen position of the first "effect" trace line of one of `names`.
struct EffectStart {
    int frame = -1, x = 0, y = 0;
};
EffectStart FindEffect(const std::string& log, std::initializer_list<const char*> names) {
    EffectStart e;
    for (size_t at = log.find("trace: frame "); at != std::string::npos; at = log.find("trace: frame ", at + 1)) {
        int frame, x, y;
        char name[64];
        if (sscanf(log.c_str() + at, "trace: frame %d effect %63s at %d, %d", &frame, name, &x, &y) != 4) continue;
        for (const char* n : names)
            if (std::string(n) == name) return {frame, x, y};
    }
    return e;
}

// Pixels with full red and green (the effect art's yellow on the moves
// cartridge, white where the layer adds it to the stage's blue) within 48
// pixels of (cx, cy) in a written screenshot; -1 when it cannot be read.
long EffectPixelsNear(const std::string& path, int cx, int cy) {
    return CountShotPixels(
        path, [](uint32_t r, uint32_t g, uint32_t) { return r >= 0xF0 && g >= 0xF0; }, ShotRegion{cx, cy, 48});
}

// The launcher's deck menu: show deck 2 (the mixed deck), equip it, close the
// pop-up, leave; back in the launcher A starts the entry (phase 1 at frame 440).
const char kEquipMixedDeck[] = "30:SELECT,150:DOWN,165:DOWN,180:SELECT,240:A,280:B,360:A";

// The mixed deck's ring: weapons at 0-9, fire 10-12, blizzard 13-15, ... the
// duck-mage friend at 34-36, the first summon (the lion) at 37. Entry 144's
// test enemy never strikes, so the script's timing is the player's own.
TEST(BattleMovesRun, TheMixedDeckCastsASpellPlaysASleightCallsASummonAndAFriend) {
    TempDir dir;
    ASSERT_TRUE(MakeMovesCart().WriteFile(dir.File("baserom.gba")));
    std::string keys = kEquipMixedDeck;
    keys += KeyPresses(460, 550, 10, "L") + ",560:A";   // turn to the first fire card and cast it
    keys += KeyPresses(580, 590, 10, "L");              // on to the blizzards
    keys += KeyPresses(700, 736, 12, "L+R", 1);         // stock three blizzards, play the stock
    keys += KeyPresses(760, 960, 10, "L") + ",1000:A";  // turn to the lion summon and call it
    keys += ",1190:R,1200:A";                           // back to the last duck-mage card, call it
    ChildResult r = RunBattle(dir, "144", keys, 1300);
    ExpectCleanExit(r);
    const std::string blizzardTriple = std::to_string(s32(SLEIGHT_KEY(3, 181, 181, 181)));
    ExpectInOrder(r.stderrText,
                  {"equipped deck 2", "mode: mode_battle arg 185", "battle phase 1",
                   // the fire spell: its state and its fireball
                   "card play value 3", "keldan card action move 19 ", "keldan state 6", "effect gBgAnimDefFire00",
                   // the blizzard triple: its name, its key as the move, the spell's state
                   "card stock name 8", "card stock play value 14", "keldan card action move " + blizzardTriple + " ",
                   "keldan state 7", "effect gBgAnimDefBlizzard03",
                   // the lion takes the screen and comes back
                   "keldan card action move 29 ", "keldan state 23", "effect gBgAnimDefSummon", "keldan state 27",
                   "keldan state 1",
                   // the duck-mage stays beside the player and casts one of its spells
                   // while the play lasts
                   "keldan card action move 28 ", "keldan state 17", "keldan state 18", "effect gBgAnimDef"});
    ExpectNoErrorLine(r.stderrText, kMoreErrorLines);
}

// Formation 0 with the launcher's first deck: three swings defeat the first
// enemy, then the ring turns back to a blizzard card and casts it. The first
// run finds the effects' frames in the trace, the second takes the pictures.
TEST(BattleMovesRun, AFightShowsAHitSparkADefeatBurstAndASpellOnTheEffectLayer) {
    TempDir dir;
    ASSERT_TRUE(MakeMovesCart().WriteFile(dir.File("baserom.gba")));
    const std::string keys = "30:A,130:A,160:A,190:A" + KeyPresses(215, 255, 10, "R") + ",300:A";
    ChildResult first = RunBattle(dir, "0", keys, 360);
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
    ExpectNoErrorLine(first.stderrText, kMoreErrorLines);
    const EffectStart spark = FindEffect(first.stderrText, {"gBgAnimDefKeldanHit"});
    const EffectStart burst = FindEffect(first.stderrText, {"gBgAnimDefEnemyDeath", "gBgAnimDefDarkDeath"});
    const EffectStart spell = FindEffect(first.stderrText, {"gBgAnimDefBlizzard00"});
    ASSERT_GT(spark.frame, 0) << first.stderrText;
    ASSERT_GT(burst.frame, spark.frame) << first.stderrText;
    ASSERT_GT(spell.frame, burst.frame) << first.stderrText;
    EXPECT_NE(first.stderrText.find("enemy kind 0 defeated"), std::string::npos) << first.stderrText;

    struct Shot {
        const char* name;
        EffectStart at;
        int frame;
    };
    const int plainFrame = spark.frame - 1;
    const Shot shots[] = {{"hit spark", spark, spark.frame + 1},
                          {"defeat burst", burst, burst.frame + 2},
                          {"spell", spell, spell.frame + 2}};
    std::string list = std::to_string(plainFrame);
    for (const Shot& s : shots) list += "," + std::to_string(s.frame);
    ChildResult second = RunBattle(dir, "0", keys, 360, list);
    ASSERT_EQ(second.exitStatus, 0) << second.stderrText;
    // The same script gives the same battle.
    ASSERT_EQ(FindEffect(second.stderrText, {"gBgAnimDefBlizzard00"}).frame, spell.frame) << second.stderrText;

    auto shotFile = [&](int frame) {
        char name[32];
        snprintf(name, sizeof name, "shot_%05d.bmp", frame);
        return dir.File(name);
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(EffectPixelsNear(shotFile(plainFrame), s.at.x, s.at.y), 0);
        EXPECT_GT(EffectPixelsNear(shotFile(s.frame), s.at.x, s.at.y), 100);
    }
}

}  // namespace
