// The versus battle: each side's card keys (key source by unit, auto-scroll,
// blocking masks, the stock chord, the reload charge), and the mode on the
// battle cartridge from START through IDLE and END to the result request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl/btl_keldan.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "btl_cart.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "card/deck.h"
#include "engine_reset.h"
#include "fade.h"
#include "fade_mosaic.h"
#include "game_state.h"
#include "heap.h"
#include "gba/io_reg.h"
#include "key.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "sio/sio_link.h"
#include "sio/vsbattle.h"

namespace {

// Two fixtures drive the versus battle frame by frame and check what it posts. The first feeds key
// masks to the card input handlers of both sides and reads back the two request globals, with
// plain work records and no running mode. The second calls init, update and exit of gModeVsbattle
// on a synthetic cartridge and watches the phase, the task pools and gPendingMode. Both work
// through the same globals, gBtlWork for side 0 and gDorranBtlWork for side 1, so a setup must
// come before the first frame and a teardown after the last. gSioPlayerId picks the unit being
// played: 0 is the parent, 1 a child.
constexpr u16 L = L_BUTTON, R = R_BUTTON, A = A_BUTTON;

// ---- One side's card keys, without the card battle ------------------------------------

BtlWork sSide0, sSide1;
// Outlives the single test, so a test that points gCardBattleState here first assigns a fresh
// CardBattleState.
CardBattleState sCardState;

struct VsCardKeysTest : testing::Test {
    // Tests with case tables also call this between cases. The record pointers are set before
    // VsBtlWorkInit, which takes no arguments and has to find the records through them.
    void SetUp() override {
        ResetDisplayEngineForTest();
        SioKeyInit();
        gBtlWork = &sSide0;
        gDorranBtlWork = &sSide1;
        VsBtlWorkInit();
        // Without a card battle state the handlers go by keys and flags alone; tests that need
        // stock counts or a list index install sCardState after this.
        gCardBattleState = nullptr;
        gSioPlayerId = 0;
        sKeldanCardRequest = sDorranCardRequest = 0;
    }
    // The pointers must not stay set: the mode fixture's TearDown takes a non-null gBtlWork for a
    // running battle and would call exit on it.
    void TearDown() override {
        gBtlWork = gDorranBtlWork = nullptr;
        gCardBattleState = nullptr;
        SioKeyFree();
    }
    // One frame: the link key states A and B, then both sides' card input
    // in the parent-first order; the requests posted, side 0 then side 1.
    std::pair<u32, u32> Frame(u16 keysA, u16 keysB) {
        SioKeyStateUpdateA(keysA);
        SioKeyStateUpdateB(keysB);
        // Clearing both requests first means that a non-zero result was posted by this frame and
        // is not left from the one before.
        sKeldanCardRequest = sDorranCardRequest = 0;
        HandleVsKeldanCardInput();
        HandleVsDorranCardInput();
        return {sKeldanCardRequest, sDorranCardRequest};
    }
};

// On a child the mapping flips: with playerId 1 a tap in key state A shows up as side 1's request,
// because A carries the parent's keys and the parent is the remote player there.
TEST_F(VsCardKeysTest, EachSideReadsItsPlayersKeysOnBothUnits) {
    // Side 0 is the local player: key state A on the parent, B on a child.
    struct Case {
        u32 playerId;
        bool tapOnA;
        u32 side0, side1;
    } cases[] = {
        {0, true, CARD_REQUEST_NEXT_CARD, 0},
        {0, false, 0, CARD_REQUEST_NEXT_CARD},
        {1, true, 0, CARD_REQUEST_NEXT_CARD},
        {1, false, CARD_REQUEST_NEXT_CARD, 0},
    };
    for (const Case& c : cases) {
        // A fresh setup keeps the key history of one case from completing a tap in the next. It
        // also puts gSioPlayerId back to 0, so the id is written after it.
        SetUp();
        gSioPlayerId = c.playerId;
        Frame(c.tapOnA ? L : 0, c.tapOnA ? 0 : L);
        auto r = Frame(0, 0);  // a tap fires on the frame after its release
        EXPECT_EQ(r.first, c.side0) << c.playerId << c.tapOnA;
        EXPECT_EQ(r.second, c.side1) << c.playerId << c.tapOnA;
    }
}

// The hold posts once on frame 5, pauses, then posts on each frame from 33 on, which makes nine
// requests in 40 frames. Side 1 holds R at the same time, which shows that the sides count
// separately and that R scrolls the other way.
TEST_F(VsCardKeysTest, HoldingOneShoulderKeyScrollsEveryFrameFromThe33rd) {
    std::vector<int> next, prev;
    for (int f = 1; f <= 40; f++) {
        auto r = Frame(L, R);
        if (r.first == CARD_REQUEST_NEXT_CARD) next.push_back(f);
        if (r.second == CARD_REQUEST_PREV_CARD) prev.push_back(f);
    }
    const std::vector<int> expected = {5, 33, 34, 35, 36, 37, 38, 39, 40};
    EXPECT_EQ(next, expected);
    EXPECT_EQ(prev, expected);
    EXPECT_EQ(sSide0.lHeldFrames, 40);
    EXPECT_EQ(sSide1.rHeldFrames, 40);
    // Both keys held: no scrolling, both counts back to 0.
    Frame(L | R, 0);
    EXPECT_EQ(sSide0.lHeldFrames, 0);
    EXPECT_EQ(sSide0.rHeldFrames, 0);
}

// The battle flags go on side 0's record alone, yet the opponent flags stop side 1, so both
// handlers go by gBtlWork for them. The actor flags stop only the side that owns the actor.
TEST_F(VsCardKeysTest, CardUseIsBlockedPerSide) {
    struct Case {
        const char* name;
        u64 battleFlags;
        u64 side0ActorFlags;
        bool side0Uses, side1Uses;
    } cases[] = {
        {"free", 0, 0, true, true},
        {"player card action", BTL_FLAG_PLAYER_CARD_ACTION, 0, false, true},
        {"player card busy", BTL_FLAG_PLAYER_CARD_BUSY, 0, false, true},
        {"opponent card action", BTL_FLAG_OPPONENT_CARD_ACTION, 0, true, false},
        {"opponent card busy", BTL_FLAG_OPPONENT_CARD_BUSY, 0, true, false},
        {"card break", BTL_FLAG_CARD_BREAK, 0, false, false},
        {"damage pending", 0, BTLOBJ_FLAG_DAMAGE_PENDING, false, true},
        {"card use blocked", 0, BTLOBJ_FLAG_CARD_USE_BLOCKED, false, true},
    };
    // Static because sSide0 outlives the test and keeps pointing at it.
    static BtlObj actor0;
    for (const Case& c : cases) {
        SetUp();
        actor0 = BtlObj{};
        actor0.flags = c.side0ActorFlags;
        sSide0.actor = &actor0;
        // Added to whatever VsBtlWorkInit left in the flags, so this has to follow SetUp.
        sSide0.flags |= c.battleFlags;
        auto r = Frame(A, A);
        // Comparing against the expected bool checks both directions: a free side must post the
        // use request, and a blocked side must not.
        EXPECT_EQ(r.first == CARD_REQUEST_USE_CARD, c.side0Uses) << c.name;
        EXPECT_EQ(r.second == CARD_REQUEST_USE_CARD, c.side1Uses) << c.name;
    }
}

// The same keys give different requests by stock count: side 0 with 2 stocks another card, side 1
// with 3 spends the stock. L goes down one frame before R, so the chord also counts when the
// second key joins a held one.
TEST_F(VsCardKeysTest, TheChordStocksUntilThreeAreStockedThenUsesTheStock) {
    gCardBattleState = &sCardState;
    sCardState = CardBattleState{};
    sCardState.keldanStockCount = 2;
    sCardState.dorranStockCount = 3;
    Frame(L, L);
    auto r = Frame(L | R, L | R);
    EXPECT_EQ(r.first, CARD_REQUEST_STOCK_CARD);
    EXPECT_EQ(r.second, CARD_REQUEST_USE_STOCK);
}

TEST_F(VsCardKeysTest, AUsedEnemyCardSwitchesTheListBack15FramesLater) {
    gCardBattleState = &sCardState;
    sCardState = CardBattleState{};
    sCardState.keldanListIndex = CARD_LIST_ENEMY;
    Frame(A, 0);
    // Without a selected card display the selection reads as not empty.
    ASSERT_EQ(sSide0.listSwitchTimer, 15);
    int switchedAt = 0;
    // The loop stops at the first switch request; if none comes within 20 frames switchedAt stays
    // 0 and the check fails. L is held meanwhile, but a scroll request, as on frame 5 of a hold,
    // does not count.
    for (int f = 1; f <= 20 && !switchedAt; f++)
        if (Frame(L, 0).first == CARD_REQUEST_SWITCH_LIST) switchedAt = f;
    EXPECT_EQ(switchedAt, 15);
}

// The same L tap posts a next-card request in the first test, but here the charge swallows it.
// Side 1's timer stands at 5 after two charging frames and falls only once the flag is gone, to 4
// after one frame.
TEST_F(VsCardKeysTest, WhileTheReloadChargesTheSideReadsNoCardKeys) {
    sSide1.flags |= BTL_FLAG_RELOAD_CHARGING;
    Frame(0, L);
    auto r = Frame(0, 0);
    EXPECT_EQ(r.second, 0u);
    EXPECT_EQ(gVsKeyCounters.reloadTimer[1], 5);
    EXPECT_EQ(gVsKeyCounters.reloadTimer[0], 0);
    sSide1.flags &= ~BTL_FLAG_RELOAD_CHARGING;
    Frame(0, 0);
    EXPECT_EQ(gVsKeyCounters.reloadTimer[1], 4);
}

// ---- The mode ---------------------------------------------------------------------------

const SyntheticCart& VsCart() {
    // Built on the first call and shared from then on; each Begin loads it into ROM again.
    static const SyntheticCart cart = MakeBattleCart();
    return cart;
}

// Begin stands in for SetUp because the player id and the stage must be in place before init runs,
// and because several tests start a battle per case. Those tests call TearDown themselves and
// gtest calls it once more at the end, so it has to bear running twice in a row.
struct VsBattleModeTest : testing::Test {
    void Begin(u32 playerId, u8 stage = 1) {
        ResetDisplayEngineForTest();
        VsCart().LoadIntoRom();
        gModeFlags = 0;
        gDebugFlags = 0;
        GameStateBuilder().Stage(stage).Apply();
        gGameState.linkMaxHp = gGameState.linkPartnerMaxHp = 100;
        gGameState.linkAp = gGameState.linkPartnerAp = 10;
        SioKeyInit();
        // The partner gets a copy of the local deck, so both sides have cards. If no deck could be
        // created, nothing is copied.
        if (Deck* partner = CreateLinkPartnerDeck()) *partner = *GetActiveDeck();
        gSioPlayerId = playerId;
        // Both directions of the link carry the same seed, so the start does not depend on which
        // of the two is read.
        gCharaLinkSend.seed = 0x1234;
        gCharaLinkRecv.seed = 0x1234;
        // Nulled so that a non-null pointer after init proves that init made the record.
        gBtlWork = gDorranBtlWork = nullptr;
        gPendingMode = nullptr;
        gModeVsbattle.init(s32(playerId));
    }
    void TearDown() override {
        // When init gave up there is no record and no battle to leave, as in the test that ends on
        // the error screen.
        if (gBtlWork) gModeVsbattle.exit();
        SioKeyFree();
        FreeLinkPartnerDeck();
        gPendingMode = nullptr;
    }
    // Fade and mosaic are advanced by hand after the mode; without that a fade begun by the mode
    // would stand still and the battle's end would wait on it. No key is down on either unit, so
    // changes come from the mode or from flags a test sets.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; i++) {
            SioKeyStateUpdateA(0);
            SioKeyStateUpdateB(0);
            gModeVsbattle.update();
            FadeUpdate();
            MosaicUpdate();
            ModeFlushDisplay();
        }
    }
    // Returns the frames taken. The cap of 400 prevents a hang, so a return of 400 means the phase
    // may still be START.
    int StepUntilIdle() {
        int n = 0;
        while (gBtlWork->phase == BTL_PHASE_START && n < 400) Step(), n++;
        return n;
    }
    // Keeps the pool's list order, so a test can check order as well as presence. A task without a
    // name becomes "?", since a std::string cannot be built from a null pointer.
    std::vector<std::string> Names(BtlTaskPool pool) const {
        std::vector<std::string> names;
        TaskPool* p = &gBtlWork->taskPools[pool];
        for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
            names.push_back(GetTaskName(t) ? GetTaskName(t) : "?");
        return names;
    }
    // Frames from the fall until the result screen is requested, and its argument.
    std::pair<int, s32> FallAndWaitForResult(bool side0Falls, bool side1Falls) {
        if (side0Falls) gBtlWork->actor->hp = 0;
        if (side1Falls) gDorranBtlWork->actor->hp = 0;
        // The flag goes on gBtlWork whichever side falls, which leaves the two hp values to tell
        // who lost.
        gBtlWork->flags |= BTL_FLAG_GAME_OVER;  // what the fallen actor signals
        int n = 0;
        while (gPendingMode == nullptr && n < 600) Step(), n++;
        // -1 covers both no request within 600 frames and a request for another mode, and cannot
        // be confused with the results 0 and 1.
        return {n, gPendingMode == &gModeSioBtlCardget ? gPendingModeArg : -1};
    }
};

TEST_F(VsBattleModeTest, StartsBothSidesAndTheHudInTheParentsOrder) {
    for (u32 player : {0u, 1u}) {
        SoundRecorder sounds;
        Begin(player);
        ASSERT_NE(gBtlWork, nullptr);
        ASSERT_NE(gDorranBtlWork, nullptr);
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_VS_BATTLE);
        EXPECT_EQ(bool(gBtlWork->flags & BTL_FLAG_VS_LINK_PARENT), player == 0);
        EXPECT_EQ(Names(BTL_POOL_ACTORS), (std::vector<std::string>{"task_btl_keldan", "task_btl_keldan"}));
        ASSERT_NE(gBtlWork->actor.get(), nullptr);
        ASSERT_NE(gDorranBtlWork->actor.get(), nullptr);
        EXPECT_EQ(sounds.songs, std::vector<u16>{1});  // stage 1
        // StepUntilIdle gives up at 400, so a smaller number proves that START ended by itself.
        EXPECT_LT(StepUntilIdle(), 400);
        std::vector<std::string> hud = Names(BTL_POOL_HUD);
        std::vector<std::string> cards;
        // rfind at position 0 is a prefix test. Names that begin with task_card or contain
        // card_battle are kept, which should leave one task per side.
        for (const std::string& n : hud)
            if (n.rfind("task_card", 0) == 0 || n.find("card_battle") != std::string::npos) cards.push_back(n);
        ASSERT_EQ(cards.size(), 2u) << player;
        // The parent's character's card battle first: Keldan's on the parent, Dorran's on a child.
        EXPECT_EQ(cards[0] == gTaskDescCardBattleKeldan.name, player == 0) << cards[0];
        // Whichever side comes first, both share one card battle state.
        ASSERT_NE(gCardBattleState, nullptr);
        EXPECT_NE(gCardBattleState->dorranWork.get(), nullptr) << player;
        TearDown();
    }
}

TEST_F(VsBattleModeTest, StagesOutsideTheTablePlaySong3) {
    for (u8 stage : {u8(0), u8(14)}) {
        SoundRecorder sounds;
        Begin(0, stage);
        // The cast makes a failure print the stage as a number, because a u8 is streamed as a
        // character.
        EXPECT_EQ(sounds.songs, std::vector<u16>{3}) << int(stage);
        TearDown();
    }
}

// The argument is 1 when the local player lost and 0 when they won. In a double fall the parent's
// character is side 0 on the parent and side 1 on a child, hence 1 and 0, and both units agree on
// the winner.
TEST_F(VsBattleModeTest, AFallEndsAfter140FramesAndAFadeWithTheLocalResult) {
    struct Case {
        u32 player;
        bool side0Falls, side1Falls;
        s32 arg;
    } cases[] = {
        {0, true, false, 1},
        {0, false, true, 0},
        {1, true, false, 1},
        {1, false, true, 0},
        // A double fall counts against the parent's character on both units.
        {0, true, true, 1},
        {1, true, true, 0},
    };
    for (const Case& c : cases) {
        Begin(c.player);
        StepUntilIdle();
        auto [frames, arg] = FallAndWaitForResult(c.side0Falls, c.side1Falls);
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_END);
        // 140 frames of waiting and 100 for the fade make 240; up to 243 is accepted to leave room
        // for the steps between phases.
        EXPECT_GE(frames, 140 + 100) << c.player;
        EXPECT_LE(frames, 140 + 100 + 3) << c.player;
        EXPECT_EQ(arg, c.arg) << c.player << c.side0Falls << c.side1Falls;
        gPendingMode = nullptr;
        Step(5);
        EXPECT_EQ(gPendingMode, nullptr);  // requested once
        TearDown();
    }
}

// The second round starts from whatever the first one left behind, so it also shows that a
// finished play lets the other side begin one.
TEST_F(VsBattleModeTest, ACardPlayOfEitherSideEndsBackInIdle) {
    Begin(0);
    StepUntilIdle();
    for (u8 keldan : {u8(1), u8(0)}) {
        gBtlWork->keldanOwnsPlay = keldan;
        gBtlWork->flags |= BTL_FLAG_CARD_PLAY_START;
        Step();
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_CARD_PLAY);
        EXPECT_TRUE(gBtlWork->flags & (keldan ? BTL_FLAG_PLAYER_CARD_ACTION : BTL_FLAG_OPPONENT_CARD_ACTION));
        int n = 0;
        while (gBtlWork->phase == BTL_PHASE_CARD_PLAY && n < 300) Step(), n++;
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_IDLE) << int(keldan);
        EXPECT_FALSE(gBtlWork->flags & (BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_OPPONENT_CARD_ACTION));
    }
}

// The card-play end step on its own, on a sleight of three moves.
TEST_F(VsBattleModeTest, TheCardPlayEndStepGoesOnWithASleightOrEndsThePlay) {
    constexpr u64 kPlayer = BTL_FLAG_PLAYER_CARD_ACTION, kOpponent = BTL_FLAG_OPPONENT_CARD_ACTION;
    constexpr u64 kSeq = BTL_FLAG_STOCK_SEQUENCE, kBreak = BTL_FLAG_CARD_BREAK;
    // Progress is measured against the stockMoveCount of 3 set below: at move 1 or 2 the phase
    // stays CARD_PLAY and that side's actor is marked, at move 3 the play ends in IDLE. A broken
    // play reaches IDLE too, but without the ended flag. The player's sequence flag sits on
    // gBtlWork, the partner's on side 1's record.
    struct Case {
        const char* name;
        u64 flags, dorranFlags;  // gBtlWork's and side 1's
        u8 stockMove, dorranStockMove;
        bool inAction;  // side 1's actor still inside its card action
        BtlPhase phase;
        int pendingSide;  // the actor marked to go on, or -1
        bool ended;       // BTL_FLAG_CARD_PLAY_ENDED
    } cases[] = {
        {"player's card", kPlayer, 0, 0, 0, false, BTL_PHASE_IDLE, -1, true},
        {"player's sleight goes on", kPlayer | kSeq, 0, 1, 0, false, BTL_PHASE_CARD_PLAY, 0, false},
        {"player's sleight done", kPlayer | kSeq, 0, 3, 0, false, BTL_PHASE_IDLE, -1, true},
        {"partner's sleight goes on", kOpponent, kSeq, 0, 2, false, BTL_PHASE_CARD_PLAY, 1, false},
        {"partner's sleight done", kOpponent, kSeq, 0, 3, false, BTL_PHASE_IDLE, -1, true},
        {"broken play", kPlayer | kBreak, 0, 0, 0, false, BTL_PHASE_IDLE, -1, false},
        {"an actor still in its action", kPlayer, 0, 0, 0, true, BTL_PHASE_CARD_PLAY, -1, false},
    };
    Begin(0);
    StepUntilIdle();
    ASSERT_NE(gCardBattleState, nullptr);
    gCardBattleState->keldanStockActive = 1;
    gCardBattleState->stockMoveCount = 3;
    BtlObj* actors[2] = {gBtlWork->actor, gDorranBtlWork->actor};
    for (const Case& c : cases) {
        gBtlWork->phase = BTL_PHASE_CARD_PLAY;
        // Only the bits under test are cleared, so flags set when the battle began, such as
        // BTL_FLAG_VS_BATTLE, survive from case to case.
        gBtlWork->flags = (gBtlWork->flags & ~(kPlayer | kOpponent | kSeq | kBreak | BTL_FLAG_CARD_PLAY_ENDED)) |
                          c.flags;
        gDorranBtlWork->flags = (gDorranBtlWork->flags & ~kSeq) | c.dorranFlags;
        gBtlWork->stockMove = c.stockMove;
        gDorranBtlWork->stockMove = c.dorranStockMove;
        // A mark left by the case before would otherwise be taken for this one's result.
        for (BtlObj* a : actors) a->flags &= ~(BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_IN_CARD_ACTION);
        if (c.inAction) actors[1]->flags |= BTLOBJ_FLAG_IN_CARD_ACTION;
        VsEndCardPlay();
        EXPECT_EQ(gBtlWork->phase, c.phase) << c.name;
        EXPECT_EQ(bool(gBtlWork->flags & BTL_FLAG_CARD_PLAY_ENDED), c.ended) << c.name;
        if (c.phase == BTL_PHASE_IDLE) {
            EXPECT_FALSE(gBtlWork->flags & (kPlayer | kOpponent | kSeq)) << c.name;
        }
        // A pendingSide of -1 equals neither index, so in those cases both actors must be
        // unmarked.
        for (int side = 0; side < 2; side++)
            EXPECT_EQ(bool(actors[side]->flags & BTLOBJ_FLAG_CARD_ACTION_PENDING), side == c.pendingSide)
                << c.name << ", side " << side;
    }
    // The last case leaves this flag set and the stock was switched on by hand; both are undone
    // before TearDown runs the mode's exit.
    actors[1]->flags &= ~BTLOBJ_FLAG_IN_CARD_ACTION;
    gCardBattleState->keldanStockActive = 0;
}

// Begin is not used here because it would run init before the heap is filled. With the second
// record refused, init has to give the first one back, which the unchanged free total and the two
// null pointers show.
TEST_F(VsBattleModeTest, WithoutItsWorkRecordsTheBattleEndsOnTheErrorScreen) {
    ResetDisplayEngineForTest();
    gBtlWork = gDorranBtlWork = nullptr;
    gPendingMode = nullptr;
    void* hog = EwramAlloc(EwramGetFreeTotal() - 600);  // room for one record, not two
    ASSERT_NE(hog, nullptr);
    // Taken after the large block, so it is exactly the amount that a failed init must restore.
    const u32 freeBefore = EwramGetFreeTotal();
    gModeVsbattle.init(0);
    EXPECT_EQ(gPendingMode, &gModeSioError);
    EXPECT_EQ(gBtlWork, nullptr);
    EXPECT_EQ(gDorranBtlWork, nullptr);
    EXPECT_EQ(EwramGetFreeTotal(), freeBefore);
    gModeVsbattle.update();  // a frame before the error screen is harmless
    EwramFree(hog);
}

}  // namespace
