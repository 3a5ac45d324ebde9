// The deck editor in the whole program on the test cartridge: a new game's
// entrance hall saved as a state and given one card beside the starter deck;
// loaded, the pause menu's deck entry opens the editor, which B (deck list)
// and START (grid) leave for the field; that card added to the equipped deck
// takes it over the CP: START is refused with the pop-up's words on the
// screen, and once a card is taken out START leaves.
#include <gtest/gtest.h>

#include <string>

#include "asset_addresses.h"
#include "card/deck_menu.h"
#include "child_process.h"
#include "deck_cart.h"
#include "field_run.h"
#include "game_state.h"
#include "player_progression.h"
#include "shot_checks.h"
#include "state_edit.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// The editor opens 3 frames after the pause menu's A and takes keys some 80
// frames later; B from the deck list comes back to the pause menu.
constexpr const char* kKeys =
    "30:START,80:A,200:B,"                      // opened from the pause menu, left with B
    "300:A,420:LEFT,440:START,"                 // again, into the grid, left with START
    "520:START,570:A,690:R,760:A,800:A,840:B,"  // again: the card added to the equipped deck
    "880:START,940:A,"                          // refused; its pop-up closed
    "980:L,1030:A,1080:START,0";                // a card taken out; left
constexpr int kRefused = 880, kPopupClosed = 940, kQuit = 1200;

size_t Expect(const std::string& log, const std::string& line, size_t from, const char* what) {
    const size_t at = log.find(line, from);
    EXPECT_NE(at, std::string::npos) << what << ": \"" << line << "\" never came\n" << log;
    return at == std::string::npos ? from : at;
}

TEST(DeckEditorRun, LeftWithBAndStartAndRefusedOverTheCpWithItsWords) {
    TempDir dir;
    const SyntheticCart cart = MakeTestCart();
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    ChildOptions save = HeadlessGameOptions(dir.path);
    save.args.insert(save.args.end(), {"--rom", dir.File("baserom.gba")});
    save.env["TAVRO_MODE"] = "10:castle";
    save.env["TAVRO_SAVESTATE"] = "200:hall.vlst";
    save.env["TAVRO_QUIT"] = "210";
    ChildResult first = RunChild(TavroPath(), save);
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;

    StateEdit state;
    ASSERT_TRUE(state.Read(dir, "hall.vlst")) << first.stderrText;
    // The starter deck in slots 0-14; one card more in slot 15, in no deck:
    // a value-9 weapon card of 18 CP.
    ASSERT_GT(state.Get<u16>("gCardCount"), 15);
    ASSERT_EQ(state.Get<u16>("gCardCollection", 2 * 15), 0x0FFF) << "the slot after the starter cards";
    state.Set<u16>("gCardCollection", 2 * 15, 9);
    const size_t progression = offsetof(GameState, progression);
    const size_t tutorial = progression + offsetof(PlayerProgression, tutorialFlags);
    state.Set<u16>("gGameState", tutorial, u16(state.Get<u16>("gGameState", tutorial) | TUTORIAL_FLAG_ROOM_CREATE));
    ASSERT_EQ(state.Get<s16>("gGameState", progression + offsetof(PlayerProgression, cp)), 275);
    ASSERT_TRUE(state.Write(dir, "cards.vlst"));

    ChildOptions o = HeadlessGameOptions(dir.path);
    o.args.insert(o.args.end(), {"--rom", dir.File("baserom.gba")});
    o.env["TAVRO_LOADSTATE"] = "cards.vlst";
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.env["TAVRO_KEYS"] = kKeys;
    const int shot = kRefused + 25;
    o.env["TAVRO_SHOTS"] = std::to_string(shot) + "," + std::to_string(kPopupClosed + 25);
    o.env["TAVRO_QUIT"] = std::to_string(kQuit);
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0);
    const std::string& log = r.stderrText;

    // The pop-up's art lies where it is read, so a refusal is told by the
    // pop-up alone (the shots below), never in the log.
    EXPECT_EQ(log.find("deck: exit refused"), std::string::npos) << log;
    size_t at = Expect(log, "mode: Mode_Deck arg 0\n", 0, "the pause menu's deck entry");
    at = Expect(log, "deck: left with result 8; equipped deck 0; decks hold 15, 0, 0 cards\n", at, "B");
    at = Expect(log, "mode: Mode_MapFix", at, "back in the hall");
    at = Expect(log, "mode: Mode_Deck arg 0\n", at, "the deck again");
    at = Expect(log, "deck: left with result 7; equipped deck 0; decks hold 15, 0, 0 cards\n", at, "START");
    at = Expect(log, "mode: Mode_MapFix", at, "back in the hall");
    at = Expect(log, "mode: Mode_Deck arg 0\n", at, "the deck a third time");
    // START over the CP stays in the editor: the next leave is the one after the card came out.
    EXPECT_EQ(log.find("deck: left", at),
              log.find("deck: left with result 7; equipped deck 0; decks hold 15, 0, 0 cards\n", at))
        << log;
    at = Expect(log, "deck: left with result 7; equipped deck 0; decks hold 15, 0, 0 cards\n", at, "a card out");
    Expect(log, "mode: Mode_MapFix", at, "back in the hall");

    // The refusal's words whole in white on the pop-up's box, and gone once
    // it closed.
    const uint32_t colour = AssetAddr(ASSET_CARD00_PALETTE) + 2 * kDeckDialogFillIndex - 0x08000000u;
    const uint16_t c = uint16_t(cart.bytes[colour] | cart.bytes[colour + 1] << 8);
    const InkTest fill = ColourNear(
        ShownColour(uint8_t((c & 31) << 3), uint8_t((c >> 5 & 31) << 3), uint8_t((c >> 10 & 31) << 3)), 2);
    const InkTest white = ColourNear(ShownColour(248, 248, 248));
    const Shot popup = ReadShot(dir.path, shot);
    ASSERT_GT(popup.w, 0) << "no shot at " << shot;
    const PixelBox panel = InkBounds(popup, WholeShot(popup), fill);
    ASSERT_GE(panel.w(), 100) << "no pop-up box at frame " << shot << ": " << Describe(panel);
    EXPECT_EQ(LinesInked(popup, panel, white, PageLines(gDeckErrorCpTextByLanguage.strings[0], 0)), "")
        << "the CP refusal's words in " << Describe(panel);
    const Shot closed = ReadShot(dir.path, kPopupClosed + 25);
    ASSERT_GT(closed.w, 0);
    EXPECT_LT(InkIn(closed, panel, fill), InkIn(popup, panel, fill) / 10) << "the pop-up closed on A";
}

}  // namespace
