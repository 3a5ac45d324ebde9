// The whole program on a synthetic cartridge: a new game's decks, the deck
// mode reached with the mode switch, a card added to the second deck by
// scripted keys, and the way back to the field.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "deck_records.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

TEST(DeckRun, ModeSwitchOpensTheEditorAndScriptedKeysBuildADeck) {
    TempDir dir;
    SyntheticCart cart;
    AddDeckRecords(cart);
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_MOVIE"] = "0";  // a new game of the first story: the starter deck
    o.env["TAVRO_MODE"] = "10:Mode_Deck";
    // Second deck, add mode, the first kind's first value, back, equip the
    // second deck (the starter deck costs more than a new game's CP), leave.
    o.env["TAVRO_KEYS"] = "200:DOWN,210:R,260:A,270:A,280:B,290:B,320:SELECT,330:A,350:START";
    o.env["TAVRO_QUIT"] = "400";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    size_t deck = log.find("mode: Mode_Deck arg 0\n");
    size_t left = log.find("deck: left with result 7; equipped deck 1; decks hold 15, 1, 0 cards\n");
    size_t field = log.find("mode: Mode_MapFix arg 0\n");
    ASSERT_NE(deck, std::string::npos) << log;
    ASSERT_NE(left, std::string::npos) << log;
    ASSERT_NE(field, std::string::npos) << log;
    EXPECT_LT(deck, left);
    EXPECT_LT(left, field);
}

}  // namespace
