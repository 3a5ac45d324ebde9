// The option screen on two units joined by the simulated cable: world
// requests, handicaps, deck names, LEAVE, READY, CONFIRM and CANCEL, and
// the deck exchange up to the start of the versus battle.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "card/deck.h"
#include "gba/io_reg.h"
#include "intr.h"
#include "key.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "sio/sio_dbg_flg.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"
#include "sio_bus.h"

namespace {

void NoCallback() {}

struct SioOptionsTest : testing::Test {
    void SetUp() override {
        gSoftResetMarker = 0;
        // A key bit reads 0 while its key is held, so the full mask means that nothing is pressed.
        REG_KEYINPUT = KEYS_MASK;
        InitSystem();
        gSioDebugMode = 0;
        bus.AddBlock(&gLinkSendDeck, sizeof gLinkSendDeck);
        bus.AddBlock(&gLinkPartnerDeck, sizeof gLinkPartnerDeck);
        for (int u = 0; u < 2; u++)
            bus.Run(u, [] {
                SioReset();
                SioConnectInit(NoCallback, NoCallback, SIO_CONNECT_MODE_BATTLE);
            });
        // Connect: wait for the link, the filler's pause, then A on both.
        for (int i = 0; i < 40 && !(Connected(0) && Connected(1)); i++) {
            // A goes down on both units in pass 20 alone. The loop ends as soon as both report a
            // connection, and 40 passes are the limit.
            u16 keys = i == 20 ? A_BUTTON : 0;
            for (int u = 0; u < 2; u++) bus.RunWithKeys(u, keys, [] { SioConnectUpdate(); });
            bus.VBlank();
        }
        // A fatal failure in SetUp makes gtest skip the test body, so a test can count on a
        // connected pair in the idle state.
        ASSERT_TRUE(Connected(0) && Connected(1));
        for (int u = 0; u < 2; u++) {
            work[u] = std::make_unique<SioBtlOptionWork>();
            bus.Run(u, [&] {
                SioSetLinkCallbacks(SioCommandSend, SioCommandRecv);
                SioCommandReset();
                SioInitWorldList();
                SioApplyOptionDefaults();
                SioBtlOptionInit(work[u].get(), 0);
            });
        }
        // The screens open over several frames without keys; each test then starts from IDLE on
        // both units.
        Frames(30);
        ASSERT_EQ(work[0]->state, SIO_BTL_OPTION_STATE_IDLE);
        ASSERT_EQ(work[1]->state, SIO_BTL_OPTION_STATE_IDLE);
    }
    // These globals outlive the fixture, and the last frame may have left a mode request behind.
    void TearDown() override {
        gPendingMode = nullptr;
        gSystemFlags = 0;
    }
    // The flag is read inside Run because each unit has its own value of the link globals.
    bool Connected(int u) {
        bool c = false;
        bus.Run(u, [&] { c = gSioConnected == 1; });
        return c;
    }
    // One frame of the main loop on both units: the link step, then the
    // screen unless nothing arrived.
    void Frame(u16 keys0 = 0, u16 keys1 = 0) {
        u16 keys[2] = {keys0, keys1};
        for (int u = 0; u < 2; u++)
            bus.RunWithKeys(u, keys[u], [&] {
                // The name is written again before each link step, so the step finds this unit's
                // own name in the active deck.
                memcpy(GetActiveDeck()->name, names[u], DECK_NAME_SIZE);
                // Cleared first, so a mode found after the step was requested in this very frame.
                // `requested` keeps the last request as name and argument, such as "mode_vsbattle
                // 1", and stays empty if there was none.
                gPendingMode = nullptr;
                SioLinkUpdate();
                if (!(gSioStatus & SIO_STATUS_NO_RECV)) SioBtlOptionStep(work[u].get());
                if (gPendingMode)
                    requested[u] = std::string(gPendingMode->name) + " " + std::to_string(gPendingModeArg);
            });
        bus.VBlank();
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
    // `v` is a reference, so the copy is made inside Run, while unit u's globals are in place.
    // Passed by value, it would be read before the switch to that unit.
    template <typename T>
    T On(int u, const T& v) {
        T out{};
        bus.Run(u, [&] { out = v; });
        return out;
    }
    // Runs until both units are in `state`, at most `limit` frames.
    void RunUntilBoth(s8 state, int limit = 40) {
        // The states are tested before each frame, so units that are already there use none. A
        // failed ASSERT returns from this helper alone, not from the test that called it.
        for (int i = 0; i < limit && !(work[0]->state == state && work[1]->state == state); i++) Frame();
        ASSERT_EQ(work[0]->state, state);
        ASSERT_EQ(work[1]->state, state);
    }

    SioBus bus;
    std::unique_ptr<SioBtlOptionWork> work[2];
    u8 names[2][DECK_NAME_SIZE] = {"Parent deck", "Child's cards"};
    std::string requested[2];
};

// From world 1, R asks for 2 and L wraps round to 12. Both requests meet in one frame, and each
// unit must settle on 12, with 1 as the world before.
TEST_F(SioOptionsTest, WorldRequestsInOneFrameTakeTheLargerCursorOnBoth) {
    Frame(R_BUTTON, L_BUTTON);  // the parent asks for 2, the child for 12
    // CHANGE_WORLD has to be seen first: both units are still IDLE after the press, so waiting for
    // IDLE alone could end before the change began.
    RunUntilBoth(SIO_BTL_OPTION_STATE_CHANGE_WORLD, 10);
    RunUntilBoth(SIO_BTL_OPTION_STATE_IDLE, 40);
    EXPECT_EQ(On(0, gSioWorldCursor), 12);
    EXPECT_EQ(On(1, gSioWorldCursor), 12);
    EXPECT_EQ(work[0]->worldEntry, 12);
    EXPECT_EQ(work[1]->worldEntry, 12);
    EXPECT_EQ(On(0, gSioPrevWorldCursor), 1);
}

TEST_F(SioOptionsTest, DeckNamesCrossInChunks) {
    Frames(25);
    for (int u = 0; u < 2; u++)
        bus.Run(u, [&] {
            // Each unit holds both names, its own included, with the parent's at index 0 on either
            // side.
            EXPECT_STREQ(reinterpret_cast<const char*>(gSioDeckNames[0]), "Parent deck") << u;
            EXPECT_STREQ(reinterpret_cast<const char*>(gSioDeckNames[1]), "Child's cards") << u;
        });
}

TEST_F(SioOptionsTest, AHandicapSetOnOneUnitReachesBoth) {
    Frame(A_BUTTON, 0);  // the parent opens its menu
    // The press does not open the menu at once; the units are still idle here, and the menu gets
    // up to six more frames to appear.
    RunUntilBoth(SIO_BTL_OPTION_STATE_IDLE, 1);
    for (int i = 0; i < 6 && work[0]->state != SIO_BTL_OPTION_STATE_MENU; i++) Frame();
    ASSERT_EQ(work[0]->state, SIO_BTL_OPTION_STATE_MENU);
    EXPECT_EQ(work[1]->state, SIO_BTL_OPTION_STATE_IDLE);  // the child's menu stays closed
    Frame(DPAD_UP, 0);                                     // wraps to HANDICAP
    Frame(A_BUTTON, 0);
    ASSERT_EQ(work[0]->state, SIO_BTL_OPTION_STATE_SET_HANDICAP);
    // A frame without keys follows each press, so that every one counts as new: 6, 7, 8, 9.
    for (int i = 0; i < 3; i++) {
        Frame(DPAD_RIGHT, 0);
        Frame();
    }
    Frames(5);
    EXPECT_EQ(work[0]->handicap, 9);
    EXPECT_EQ(work[1]->handicaps[0], 9);
    EXPECT_EQ(On(1, gSioHandicaps[0]), 9);
    EXPECT_EQ(On(1, gSioHandicaps[1]), SIO_HANDICAP_CENTRE);
}

// The gauge value is the handicap less 6 and the AP value the handicap less 10. The marker moves 4
// pixels a step on average towards the ends but 5 on either side of 6 (16, 21, 26), so it doesn't
// follow one straight line.
TEST_F(SioOptionsTest, HandicapTables) {
    struct Case {
        s32 handicap, gauge, ap, marker;
    } cases[] = {
        {1, -5, -9, 0}, {5, -1, -5, 16}, {6, 0, -4, 21}, {7, 1, -3, 26}, {11, 5, 1, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handicap);
        EXPECT_EQ(SioHandicapGauge(c.handicap), c.gauge);
        EXPECT_EQ(gSioHandicapAp[c.handicap], c.ap);
        EXPECT_EQ(gSioHandicapMarkerX[c.handicap], c.marker);
    }
}

TEST_F(SioOptionsTest, LeaveIsIgnoredInTheMenuAndTenFramesAfterItOpened) {
    Frame(A_BUTTON, 0);
    for (int i = 0; i < 6 && work[0]->state != SIO_BTL_OPTION_STATE_MENU; i++) Frame();
    ASSERT_EQ(work[0]->state, SIO_BTL_OPTION_STATE_MENU);
    Frame(0, B_BUTTON);  // the parent is in its menu
    Frames(6);
    EXPECT_TRUE(requested[0].empty() && requested[1].empty());
    Frame(B_BUTTON, 0);
    Frames(4);
    ASSERT_EQ(work[0]->state, SIO_BTL_OPTION_STATE_IDLE);
    // The parent asks for its menu again and closes it at once; the child's
    // LEAVE words that arrive within ten frames of the request are ignored.
    Frame(A_BUTTON, 0);
    for (int i = 0; i < 6 && work[1]->leaveDelay != 9; i++) Frame();  // set to 10, counted once
    ASSERT_EQ(work[1]->leaveDelay, 9);
    Frame(B_BUTTON, 0);
    // B is down for i = 1 and 3 and up in between, which makes two separate presses.
    for (int i = 0; i < 4; i++) Frame(0, i % 2 ? B_BUTTON : 0);
    Frames(3);
    EXPECT_TRUE(requested[0].empty() && requested[1].empty());
    // Eight frames have passed since the count stood at 9, so at least 1 is left and both presses
    // fell within the delay.
    EXPECT_GT(work[1]->leaveDelay, 0);
    // Ten more frames use up the rest; the same press then sends both units back to the connect
    // screen.
    Frames(10);
    Frame(0, B_BUTTON);
    Frames(4);
    EXPECT_EQ(requested[0], "mode_sio_btl_connect 0");
    EXPECT_EQ(requested[1], "mode_sio_btl_connect 0");
}

// Both units choose OK; both become ready.
void BothReady(SioOptionsTest& t) {
    // The menus are opened one after the other, with four frames for each request to cross the
    // link.
    t.Frame(A_BUTTON, 0);
    t.Frames(4);
    t.Frame(0, A_BUTTON);
    t.Frames(4);
    ASSERT_EQ(t.work[0]->state, SIO_BTL_OPTION_STATE_MENU);
    ASSERT_EQ(t.work[1]->state, SIO_BTL_OPTION_STATE_MENU);
    t.Frame(A_BUTTON, A_BUTTON);  // OK
    t.RunUntilBoth(SIO_BTL_OPTION_STATE_CONFIRM, 10);
}

TEST_F(SioOptionsTest, EitherPlayersCancelCancelsForBoth) {
    BothReady(*this);
    Frame(0, B_BUTTON);
    RunUntilBoth(SIO_BTL_OPTION_STATE_IDLE, 10);
    EXPECT_EQ(work[0]->player1Ready + work[0]->player2Ready, 0);
    // A cancel also starts the delay that holds off LEAVE, so the B that cancelled cannot leave
    // the screen as well.
    EXPECT_EQ(work[1]->leaveDelay > 0, true);
}

TEST_F(SioOptionsTest, EitherPlayersConfirmExchangesDecksAndStartsTheBattleOnBoth) {
    BothReady(*this);
    Frame(0, A_BUTTON);  // the child confirms
    RunUntilBoth(SIO_BTL_OPTION_STATE_START_DECK_EXCHANGE, 10);
    // The exchange takes many frames, so the limit is generous. The mode's argument then tells the
    // units apart: 0 on the parent, 1 on the child.
    for (int i = 0; i < 300 && (requested[0].empty() || requested[1].empty()); i++) Frame();
    EXPECT_EQ(requested[0], "mode_vsbattle 0");
    EXPECT_EQ(requested[1], "mode_vsbattle 1");
    for (int u = 0; u < 2; u++)
        bus.Run(u, [&] {
            ASSERT_NE(gSioRecvDeck, nullptr);
            ASSERT_NE(gSioSendDeck, nullptr);
            // Both units were set up alike, so the cards received must equal the cards this unit
            // sent.
            EXPECT_EQ(memcmp(gSioRecvDeck->cards, gSioSendDeck->cards, sizeof gSioSendDeck->cards), 0);
            // By now the link has passed from screen commands to the battle's key exchange.
            EXPECT_EQ(gSioLinkRecvCallback, SioKeySyncRecv);
        });
}

}  // namespace
