// The shop top menu through the main loop: the start by argument, the
// introduction once, the free pack once per room, the spotlight rule, the
// scroll and its reversal, and the ways out.
#include "../debug/debug_modes_fixture.h"
#include "game_state.h"
#include "map/map_floor.h"
#include "menu/pomkin_shop.h"
#include "menu/stock_mes_disp.h"
#include "menu/ms_shop.h"
#include "menu/ms_top.h"
#include "menus2_cart.h"
#include "player_progression.h"

namespace {

// A shop visit is built in Enter and driven by RunTo. All the state that the tests vary (floor,
// room, pack flags, tutorial flag) is written between Boot and SwitchTo, so the mode already finds
// it when it starts. A test may call Enter several times, since each call boots and resets the
// game state again.
struct MsTopTest : DebugModesTest {
    void Enter(s32 arg, bool tutorialDone = true, bool freeTaken = true, s8 floor = 3) {
        Boot(nullptr);
        ResetGameState();
        gGameState.floor = floor;
        // The room has to be set before the next call, because ClearPomkinRoomFlags works on the
        // current room. The free pack flag is then set for the same room 7.
        gMapFloorState.room = 7;
        ClearPomkinRoomFlags();
        if (freeTaken) SetPomkinFreePackFlag(7);
        if (tutorialDone) gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_POMKIN_SHOP;
        SwitchTo(&gModeMsTop, arg);
    }
    // Runs (pressing A every other frame for the message windows) until `state`.
    bool RunTo(MsTopState state, bool pressA = true) {
        // A goes down only when i is odd, so every press is followed by a frame with no key and
        // counts as a new press. The cap of 3000 frames turns a state that is never reached into a
        // false result instead of an endless loop.
        for (int i = 0; i < 3000 && GetMsTopState() != state; i++) Frame(pressA && (i & 1) ? A_BUTTON : 0);
        return GetMsTopState() == state;
    }
};

TEST(MsTopSpotlight, RuleAtBothEnds) {
    struct Case {
        s32 x, bg1, left, right;
        bool lit;
    } cases[] = {
        {25, 0, 24, 130, true},        {24, 0, 24, 130, false},        {129, 0, 24, 130, true},
        {130, 0, 24, 130, false},      {122, -0x6100, 24, 130, true},  {121, -0x6100, 24, 130, false},
        {226, -0x6100, 24, 130, true}, {227, -0x6100, 24, 130, false}, {73, -0x3000, 24, 130, true},
        {72, -0x3000, 24, 130, false}, {29, 0, 28, 126, true},         {28, 0, 28, 126, false},
        {125, 0, 28, 126, true},       {126, 0, 28, 126, false},
    };
    // The rule is left < x + bg1 / 256 < right, with both ends excluded. At scroll -0x6100, which
    // is -97 pixels, x = 122 gives 25 and is lit, while x = 121 gives 24, equal to the left end,
    // and is dark.
    for (const Case& c : cases)
        EXPECT_EQ(MsTopIsLit(c.x, c.bg1, c.left, c.right), c.lit) << c.x << " at scroll " << c.bg1;
}

TEST(MsTopFreePack, TierByFloor) {
    // Floors 0 to 5 give tier 0, floors 6 to 9 tier 1 and floors 10 to 12 tier 2.
    const s32 tiers[13] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
    for (s32 floor = 0; floor < 13; floor++) EXPECT_EQ(GetMsTopFreePackTier(floor), tiers[floor]) << floor;
}

TEST_F(MsTopTest, StartByArgument) {
    Enter(0);
    EXPECT_EQ(GetMsTopState(), MS_TOP_STATE_BARS_IN);
    EXPECT_TRUE(IsMsTopBarVisible());
    EXPECT_TRUE(IsMsTopSpotLit(0));
    EXPECT_FALSE(IsMsTopSpotLit(1));
    ASSERT_TRUE(RunTo(MS_TOP_STATE_SELECT));
    Press({DPAD_RIGHT});
    Run(130);  // the shopkeeper walks 1.5 px a frame
    EXPECT_EQ(GetMsTopCursor(), 1);
    EXPECT_EQ(GetMsTopPomkinX(), 0xBC00);
    EXPECT_FALSE(IsMsTopSpotLit(0));
    EXPECT_TRUE(IsMsTopSpotLit(1));
    EXPECT_TRUE(IsMsTopPomkinLit());
    // Back from selling: on the selling side at once, no slides.
    SwitchTo(&gModeMsTop, MS_TOP_ARG_RETURN);
    // The test runs no frame between the switch and these checks, so the mode's start itself has
    // to place the cursor, both scrolls and the state.
    EXPECT_FALSE(IsMsTopBarVisible());
    EXPECT_EQ(GetMsTopCursor(), 1);
    EXPECT_EQ(GetMsTopBg0ScrollX(), 0x2100);
    // The same -97 pixels as in the spotlight cases: the background's full scroll to the selling
    // side.
    EXPECT_EQ(GetMsTopBg1ScrollX(), -0x6100);
    EXPECT_EQ(GetMsTopState(), MS_TOP_STATE_SELECT);
}

TEST_F(MsTopTest, ClearFlagArgument) {
    Enter(0);
    SetPomkinPackBought(7, 1, 2);
    SwitchTo(&gModeMsTop, 0);
    // Argument 0 keeps the room's purchases, so a plain return to the shop does not restock it.
    EXPECT_TRUE(IsPomkinPackBought(7, 1, 2));
    SwitchTo(&gModeMsTop, MS_TOP_ARG_CLEAR_ROOM);
    EXPECT_FALSE(IsPomkinPackBought(7, 1, 2));
    // Enter set this flag through its freeTaken default, so a false here shows that the argument
    // clears the free pack along with the bought packs.
    EXPECT_FALSE(GetPomkinFreePackFlag(7));
}

TEST_F(MsTopTest, IntroOnceThenTheFreePackOnce) {
    Enter(0, false, false, 12);
    ASSERT_TRUE(RunTo(MS_TOP_STATE_INTRO));
    ASSERT_TRUE(RunTo(MS_TOP_STATE_FREE_PACK));
    // Both flags are already set when the free pack state is reached, so the introduction records
    // itself before the pack is handed out.
    EXPECT_TRUE(IsPipwickFlagSet(MS_TOP_JOURNAL_FLAG));
    EXPECT_TRUE(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_POMKIN_SHOP);
    // The mask drops the top four bits of the id, so only its low 12 bits are compared.
    for (u16 id : sPomkinPackCardIds) EXPECT_LT(id & 0xFFF, 200) << "an attack pack";
    ASSERT_TRUE(RunTo(MS_TOP_STATE_SELECT));
    EXPECT_TRUE(GetPomkinFreePackFlag(7));
    // The next visit has neither.
    SwitchTo(&gModeMsTop, 0);
    bool sawIntro = false, sawFreePack = false;
    // RunTo would report only the state it ends in. This loop looks at the state after each frame,
    // so a short introduction or free pack message on the way is noticed too.
    for (int i = 0; i < 200 && GetMsTopState() != MS_TOP_STATE_SELECT; i++) {
        Frame();
        sawIntro |= GetMsTopState() == MS_TOP_STATE_INTRO;
        sawFreePack |= GetMsTopState() == MS_TOP_STATE_FREE_PACK_MESSAGE;
    }
    // Without this check the two below could pass merely because the 200 frames ran out early.
    EXPECT_EQ(GetMsTopState(), MS_TOP_STATE_SELECT);
    EXPECT_FALSE(sawIntro);
    EXPECT_FALSE(sawFreePack);
}

TEST_F(MsTopTest, RightThenLeftReversesOverTheStepsDone) {
    Enter(0);
    // With the introduction seen and the free pack taken there is no window to close, so the menu
    // is reached without pressing A.
    ASSERT_TRUE(RunTo(MS_TOP_STATE_SELECT, false));
    Frame(DPAD_RIGHT);
    Run(11);
    s16 left = GetMsTopScrollSteps();
    // A full scroll has 30 steps. The frame with the key and the 11 after it take 12 of them,
    // which leaves 18.
    EXPECT_EQ(left, 18);
    Frame(DPAD_LEFT);
    EXPECT_EQ(GetMsTopScrollDir(), MS_TOP_DIR_LEFT);
    // Turning round swaps the steps done with the steps left: 30 - 18 = 12 to go back, and the
    // frame of the key press takes the first, so 11 remain. The 40 frames below are more than
    // enough for them.
    EXPECT_EQ(GetMsTopScrollSteps(), 30 - left - 1) << "12 steps back, one already taken";
    Run(40);
    EXPECT_EQ(GetMsTopScrollDir(), MS_TOP_DIR_NONE);
    EXPECT_EQ(GetMsTopBg0ScrollX(), 0);
    EXPECT_EQ(GetMsTopBg1ScrollX(), 0);
    EXPECT_EQ(GetMsTopCursor(), 0);
}

TEST_F(MsTopTest, WaysOut) {
    struct Case {
        const char* what;
        std::vector<u16> keys;
        // The state right after the last key, before the way out has run its course.
        MsTopState next;
        // The mode that is asked for at the end, or null where any mode with "Map" in its name
        // will do.
        const char* mode;
    } cases[] = {
        {"A on packs", {A_BUTTON}, MS_TOP_STATE_EXIT, "mode_ms_shop"},
        {"A on selling", {DPAD_RIGHT, A_BUTTON}, MS_TOP_STATE_EXIT, "mode_ms_charge"},
        {"B slides out", {B_BUTTON}, MS_TOP_STATE_TITLE_OUT, nullptr},
        {"Start leaves at once", {START_BUTTON}, MS_TOP_STATE_EXIT, nullptr},
    };
    for (const Case& c : cases) {
        Enter(0);
        ASSERT_TRUE(RunTo(MS_TOP_STATE_SELECT, false)) << c.what;
        // In the selling case A follows the step to the right with no wait for the walk, so the
        // choice goes by the cursor and not by where the shopkeeper stands.
        Press(c.keys);
        EXPECT_EQ(GetMsTopState(), c.next) << c.what;
        Run(80);
        // An ASSERT, because the checks below read requests[0]. Exactly one request also means
        // that the way out does not ask for its mode again on later frames.
        ASSERT_EQ(requests.size(), 1u) << c.what;
        if (c.mode) {
            EXPECT_EQ(requests[0].name, c.mode) << c.what;
            EXPECT_EQ(requests[0].arg, 0) << c.what;
        } else {
            EXPECT_NE(requests[0].name.find("Map"), std::string::npos) << c.what << ": " << requests[0].name;
        }
    }
}

// Which animation each sprite runs, on a cartridge with the scene's animation tables.
struct MsTopArtTest : MsTopTest {
    SyntheticCart cart;
    // The art goes into the ROM before the test calls Enter, so the mode finds the animation
    // tables when it starts.
    void SetUp() override {
        MsTopTest::SetUp();
        PutMenus2Art(cart);
        cart.LoadIntoRom();
    }
    // The order here fixes how the expected lists read: arrow, player, shopkeeper, packs, seller.
    // {0, 0, 1, 0, 0} is therefore a walking shopkeeper with everything else at animation 0.
    std::vector<u16> Anims() {
        std::vector<u16> ids;
        for (MsTopSprite s : {MS_TOP_SPRITE_ARROW, MS_TOP_SPRITE_PLAYER, MS_TOP_SPRITE_POMKIN, MS_TOP_SPRITE_PACKS,
                              MS_TOP_SPRITE_SELLER})
            ids.push_back(GetMsTopAnimId(s));
        return ids;
    }
};

TEST_F(MsTopArtTest, ArrowWalkAndSellerFollowTheSide) {
    using Ids = std::vector<u16>;
    Enter(0);
    ASSERT_TRUE(RunTo(MS_TOP_STATE_SELECT, false));
    EXPECT_EQ(Anims(), (Ids{1, 0, 0, 0, 0})) << "packs side: the packs' arrow, all idle, the seller dim";
    Frame(DPAD_RIGHT);
    Frame();
    // The arrow changes with the cursor, but the seller stays at 0 until the walk is over.
    EXPECT_EQ(Anims(), (Ids{0, 0, 1, 0, 0})) << "the selling arrow; the shopkeeper walks";
    Run(130);
    EXPECT_EQ(Anims(), (Ids{0, 0, 0, 0, 1})) << "arrived: idle; the seller lit";
    Frame(DPAD_LEFT);
    Run(130);
    EXPECT_EQ(Anims(), (Ids{1, 0, 0, 0, 0})) << "back: the seller dim again";
    Frame(DPAD_RIGHT);
    Run(130);
    Frame(A_BUTTON);
    // Read straight after the press, while the top menu is still the running mode.
    EXPECT_EQ(GetMsTopAnimId(MS_TOP_SPRITE_SELLER), 2) << "A on selling: the seller's sale";
    // Back from selling: the selling side lit at once.
    SwitchTo(&gModeMsTop, MS_TOP_ARG_RETURN);
    EXPECT_EQ(Anims(), (Ids{0, 0, 0, 0, 1}));
}

}  // namespace
