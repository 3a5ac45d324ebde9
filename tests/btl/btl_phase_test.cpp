// The battle's phase machine: the intro, card plays reaching the right body,
// breaks, victory and defeat; the card keys as frame-by-frame key scripts; an
// ordinary enemy's card-use chance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "key.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "random.h"

namespace {

using Names = std::vector<std::string>;
// Steps a whole battle and checks which phase, flags and tasks each event leads to. The Phase
// fixture begins a battle with fades and this deck, and Fight() carries it through the intro to
// the idle phase. Most tests then raise flags in gBtlWork by hand, step, and read the result from
// the same structure. CardKeys shares the fixture but calls the key handlers directly and reads
// the request they post.
const std::vector<u16> kDeck = {0x0003, 0x000C, 0x01C2, 0x0015, 0x0020, 0x00B4, 0x01D0};

bool Has(const Names& names, const std::string& name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

struct Phase : testing::Test {
    BattleStepper battle;
    int frames = 0;

    // The deck is equipped after the battle has begun but before its first step. That is early
    // enough, since the card side does not exist yet even after frame 1.
    void Begin(u32 id, const GameStateBuilder& state = {}) {
        battle.withFades = true;
        battle.Begin(id, state);
        SetEquippedDeck(kDeck);
        frames = 0;
    }
    // Tests that measure time have to step through here, because calling battle.Step directly
    // would leave the frame count behind.
    void Step(int n = 1) {
        battle.Step(n);
        frames += n;
    }
    // Steps until the phase is reached; the frame count, or -1.
    int StepUntilPhase(s32 phase, int limit = 400) {
        // The phase is looked at before each step, so a phase that is already reached costs no
        // frame.
        for (int i = 0; i < limit; i++) {
            if (gBtlWork->phase == phase) return frames;
            Step();
        }
        return -1;
    }
    // Takes the battle past its intro, so that the caller starts in the idle phase with the card
    // side in place.
    void Fight(u32 id = 0) {
        Begin(id);
        ASSERT_GE(StepUntilPhase(BTL_PHASE_IDLE), 0);
    }
    // Some tests end their battle themselves, hence the check for null. The debug flags and the
    // pending mode are globals that outlive a battle and would otherwise reach the next test.
    void TearDown() override {
        if (gBtlWork) battle.End();
        gDebugFlags = 0;
        gPendingMode = nullptr;
    }
};

TEST_F(Phase, TheIntroRunsSeventyFiveFramesThenTheFightIsSetUp) {
    Begin(0);
    Step();
    EXPECT_TRUE(Has(battle.TaskNames(BTL_POOL_HUD), "task_btl_start"));
    EXPECT_FALSE(FindKeldanCardSide());
    // Created on frame 1, updated on frames 2-76; the HUD is set up when it
    // ends and the fight begins on the next frame.
    EXPECT_EQ(StepUntilPhase(BTL_PHASE_IDLE), 77);
    Names hud = battle.TaskNames(BTL_POOL_HUD);
    for (const char* name : {"task_btl_hpply", "task_btl_hpenm", "task_btl_exp", "task_cardbattle_keldan"})
        EXPECT_TRUE(Has(hud, name)) << name;
    EXPECT_FALSE(Has(hud, "task_btl_start"));
    EXPECT_FALSE(Has(hud, "task_cardbattle_dorran"));
    EXPECT_TRUE(Has(battle.TaskNames(BTL_POOL_ACTORS), "task_btl_lockon"));
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_ENEMY_MOVE_ENABLED);
    // Idle is reached on frame 77, so this is frame 78, the first one that starts in the idle
    // phase.
    Step();
    EXPECT_TRUE(gCardBattleState->cardsOpen) << "the cards were opened";
}

TEST_F(Phase, ATutorialHasNoIntroAndWaitsOnlyForTheFade) {
    Begin(179);
    int idle = StepUntilPhase(BTL_PHASE_IDLE);
    // The bounds admit 56 to 69 frames, which is less than the 77 of a battle with an intro.
    EXPECT_GT(idle, 55);
    EXPECT_LT(idle, 70);
    Names hud = battle.TaskNames(BTL_POOL_HUD);
    EXPECT_TRUE(Has(hud, "task_cardbattle_dorran")) << "battle 179 has the second side";
    EXPECT_FALSE(Has(hud, "task_btl_hpenm"));
}

// Follows a play first for the player and then for an opponent. One step turns CARD_PLAY_START
// into the card play phase and the action flag of the owner's side; the phase then lasts for as
// long as the owner's body is in its action.
TEST_F(Phase, APlayStartReachesTheBodyThatOwnsIt) {
    Fight();
    BtlObj* player = gBtlWork->actor;
    gBtlWork->keldanOwnsPlay = 1;
    gBtlWork->flags |= BTL_FLAG_CARD_PLAY_START;
    Step();
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_CARD_PLAY);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION);
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_CARD_PLAY_START);
    // No card is in play, so the actor has no move and its action is over at once.
    EXPECT_FALSE(player->flags & BTLOBJ_FLAG_IN_CARD_ACTION);
    // Put back by hand to stand for a move in progress, since the phase must not end while it is
    // set.
    player->flags |= BTLOBJ_FLAG_IN_CARD_ACTION;
    Step();
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_CARD_PLAY) << "waits while the body is in its action";
    player->flags &= ~BTLOBJ_FLAG_IN_CARD_ACTION;
    Step();
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_CARD_PLAY_ENDED);

    BtlObj* enemy = battle.AddBody(200 << 8, 380 << 8);
    // With keldanOwnsPlay at 0 the play goes to the body in actor3, so both have to be set before
    // the start flag is raised.
    gBtlWork->keldanOwnsPlay = 0;
    gBtlWork->actor3 = enemy;
    gBtlWork->flags |= BTL_FLAG_CARD_PLAY_START;
    // Unlike the player above, this body stays in its action over several frames, and the play
    // ends only when the test clears the flag.
    Step(3);
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_CARD_PLAY);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION);
    EXPECT_TRUE(enemy->flags & BTLOBJ_FLAG_IN_CARD_ACTION);
    EXPECT_FALSE(player->flags & BTLOBJ_FLAG_IN_CARD_ACTION);
    enemy->flags &= ~BTLOBJ_FLAG_IN_CARD_ACTION;
    Step();
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
}

// Sets up a play in progress with a break already flagged, then allows a single step to undo
// everything: phase, action flag, stock sequence, effect and zoom.
TEST_F(Phase, ABreakEndsThePlayInTheSameFrame) {
    struct Case {
        // At a break this names the side that owns the play now, so the other side's card is the
        // broken one. With 1 the opponent was acting and the flash is white; with 0 the player
        // was, and it is red.
        u8 keldanOwnsPlay;
        u64 actionFlag;
        u32 flashMode;
    };
    const Case cases[] = {
        {1, BTL_FLAG_OPPONENT_CARD_ACTION, FADE_MODE_ADD_WHITE},  // the opponent's card was broken
        {0, BTL_FLAG_PLAYER_CARD_ACTION, FADE_MODE_RED},          // the player's
    };
    for (const Case& c : cases) {
        // Each case gets a battle of its own, closed at the end of the loop, so flags and fades of
        // the first case cannot colour the second.
        Fight();
        BtlObj* enemy = battle.AddBody(200 << 8, 380 << 8);
        enemy->flags |= BTLOBJ_FLAG_IN_CARD_ACTION;
        gBtlWork->actor3 = enemy;
        gBtlWork->keldanOwnsPlay = c.keldanOwnsPlay;
        gBtlWork->phase = BTL_PHASE_CARD_PLAY;
        gBtlWork->flags |= c.actionFlag | BTL_FLAG_STOCK_SEQUENCE | BTL_FLAG_CARD_BREAK;
        // Twice the normal scale of 256, so that the check below can see it being put back.
        gBtlWork->zoomScale = 512;
        BgFxStartKeldanHit(200 << 8, 380 << 8, 0);  // a running effect that the break stops
        ASSERT_TRUE(BgFxIsActive());
        Step();
        SCOPED_TRACE(int(c.keldanOwnsPlay));
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
        EXPECT_FALSE(gBtlWork->flags & (c.actionFlag | BTL_FLAG_STOCK_SEQUENCE | BTL_FLAG_CARD_BREAK));
        EXPECT_FALSE(BgFxIsActive()) << "the effect slot was told to stop";
        EXPECT_EQ(gFadeWork->mode, c.flashMode);
        EXPECT_EQ(gBtlWork->zoomScale, 256);
        if (c.keldanOwnsPlay) {
            // The cast relies on the body lying at the start of a TestBodyWork, the fixture's own
            // type, which records the last reaction it was given.
            const auto* work = reinterpret_cast<const TestBodyWork*>(enemy);
            EXPECT_EQ(work->lastReaction, BTL_REACTION_CARD_BROKEN) << "the broken card reached the opponent";
        }
        battle.End();
    }
}

// Lets the end of a won battle run with nothing but taps on A and records what appears. The
// roulette must come before the level-ups, and the change of mode about fifteen frames after the
// last step begins.
TEST_F(Phase, VictoryRunsRouletteThenLevelUpsThenAFifteenFrameFade) {
    Fight();
    gDebugFlags = 1;  // ExitBattle goes back to the checker
    // Two levels from 150 max HP at 15 each must give the 180 checked at the end.
    gBtlWork->pendingLevelUps = 2;
    gBtlWork->prizeCount = 1;
    gBtlWork->flags |= BTL_FLAG_END_REQUESTED | BTL_FLAG_PREMIUM_CHANCE;
    gGameState.progression.maxHp = 150;
    std::vector<std::string> events;
    int fadeStart = -1, exitFrame = -1;
    // A is tapped every other frame: it stops the roulette, closes its result
    // and chooses and closes each level-up.
    for (int i = 0; i < 2000 && exitFrame < 0; i++) {
        if (i == 20) gBtlWork->prizeCount = 0;  // the last pickup is taken
        FeedKeys(i % 2 ? 0 : A_BUTTON);
        Step();
        Names hud = battle.TaskNames(BTL_POOL_HUD);
        // A name is noted only when it differs from the last one noted. Many frames of one screen
        // therefore count once, and so do the two level-ups, while a return to the roulette would
        // add a third entry.
        for (const char* name : {"Premire Chance", "Level_Up"})
            if (Has(hud, name) && (events.empty() || events.back() != name)) events.push_back(name);
        // Keeps the first frame on which step 4 is seen, the starting point for measuring the
        // fade.
        if (gBtlWork->phaseStep == 4 && fadeStart < 0) fadeStart = frames;
        if (gPendingMode) exitFrame = frames;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"Premire Chance", "Level_Up"}));
    EXPECT_EQ(gBtlWork->pendingLevelUps, 0);
    EXPECT_EQ(gGameState.progression.maxHp, 180) << "each level chose the first row, +15 max HP";
    EXPECT_EQ(gBtlWork->actor->hp, 180) << "a level-up refills hit points";
    EXPECT_EQ(gPendingMode, &gModeChkbtl);
    // The range of 15 to 17 leaves room for the frames on which the step and the mode change are
    // noticed.
    EXPECT_GE(exitFrame - fadeStart, 15);
    EXPECT_LE(exitFrame - fadeStart, 17);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_VICTORY);
    EXPECT_FALSE(FindKeldanCardSide()) << "the card side ends with the battle";
}

TEST_F(Phase, OnlySomeVictoriesHandOutTheBossPrizeCard) {
    struct Case {
        u32 id;
        bool bonus;
        bool prize;
    };
    // Battles 120 and 124 give the card without the bonus condition, and 121 only with it. Battle
    // 122 gives none, and the bonus alone is not enough in battle 0.
    const Case cases[] = {{120, false, true},  {124, false, true},  {121, true, true},
                          {121, false, false}, {122, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        Begin(c.id);
        if (c.bonus) gBtlWork->flags |= BTL_FLAG_BONUS_CONDITION;
        gBtlWork->flags |= BTL_FLAG_END_REQUESTED;
        // No intro is played here: the end request leads to the end phase from the battle's very
        // first step.
        Step();
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_END);
        EXPECT_EQ(Has(battle.TaskNames(BTL_POOL_ACTORS), "PrizeCardInit_Boss"), c.prize)
            << "battle " << c.id << " bonus " << c.bonus;
        Step();
        battle.End();
    }
}

TEST_F(Phase, DefeatRestoresTheProgressionAndOpensTheContinueScreen) {
    struct Case {
        u32 id;
        u16 friendsAfter;
    };
    // All eight friends are held at the start. Battle 0 leaves them alone, 158 takes away bit 5,
    // 166 takes all of them, and 174 takes bits 0 and 1.
    const Case cases[] = {{0, 0xFF}, {158, 0xDF}, {166, 0}, {174, 0xFC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Begin(c.id, GameStateBuilder().Friends(0xFF));
        // Added after the battle has saved the progression, so the saved value lacks these 500 and
        // a proper restore must lose them.
        gGameState.progression.exp += 500;  // earned in the lost battle
        u32 expBefore = gBtlWork->savedProgression.exp;
        gBtlWork->flags |= BTL_FLAG_GAME_OVER | BTL_FLAG_END_REQUESTED;  // defeat wins
        Step();
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_GAME_OVER);
        // Together with the step above this makes 140 frames of the game over phase, up to the
        // point where the fade has begun but no new mode is asked for.
        Step(139);
        EXPECT_EQ(gPendingMode, nullptr);
        EXPECT_TRUE(FadeIsActive()) << "the white fade starts at step 140";
        for (int i = 0; i < 120 && !gPendingMode; i++) Step();
        EXPECT_EQ(gPendingMode, &gModeContinue);
        EXPECT_EQ(gGameState.progression.exp, expBefore);
        EXPECT_EQ(gGameState.progression.friendFlags, c.friendsAfter);
        EXPECT_TRUE(gGameState.flags & GAME_FLAG_BATTLE_NOT_WON);
        // Clearing the request makes a second one visible, which the five further steps must not
        // produce.
        gPendingMode = nullptr;
        Step(5);
        EXPECT_EQ(gPendingMode, nullptr) << "the continue screen is asked for once";
        battle.End();
    }
}

TEST_F(Phase, ADefeatAndAVictoryInTheSameFrameAreADefeat) {
    // Battle 120 hands out the boss prize card when it enters END.
    Fight(120);
    gBtlWork->flags |= BTL_FLAG_END_REQUESTED | BTL_FLAG_GAME_OVER;
    Step();
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_GAME_OVER);
    EXPECT_FALSE(Has(battle.TaskNames(BTL_POOL_ACTORS), "task_prize_card_boss")) << "END was never entered";
    // Watches every frame until the continue screen is asked for, as a change to another phase in
    // between could otherwise go unnoticed.
    for (int i = 0; i < 400 && !gPendingMode; i++) {
        Step();
        ASSERT_EQ(gBtlWork->phase, BTL_PHASE_GAME_OVER) << "frame " << frames;
    }
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_VICTORY);
    EXPECT_EQ(gPendingMode, &gModeContinue);
    EXPECT_TRUE(gGameState.flags & GAME_FLAG_BATTLE_NOT_WON);
}

// Effect 53 sets gravity 38 and keeps the aim point on the player's x. Effect 19 sets gravity 66
// and moves the aim point only on frames divisible by 30, and not while the opponent's card action
// runs.
TEST_F(Phase, TheAimPointWandersUnderEffect19OnlyEveryThirtiethFrame) {
    Fight();
    BtlWork* w = gBtlWork;
    const BtlObj* player = w->actor;
    w->ucEffect = 53;
    Step();
    EXPECT_EQ(w->gravity, 38);
    EXPECT_EQ(w->targetX, player->x);
    w->ucEffect = 19;
    struct Frame {
        u32 counter;
        bool opponentActs;
        bool moves;
    };
    // Frame 60 is the telling row: it is a multiple of 30, yet the aim point must stay because the
    // opponent acts. Frames 31 and 59 lie just beside a multiple.
    const Frame frames[] = {
        {30, false, true}, {31, false, false}, {59, false, false}, {60, true, false}, {90, false, true}};
    for (const Frame& f : frames) {
        // A marker value: 1 >> 8 is pixel 0, so a target still equal to 1 has not been moved.
        w->targetX = w->targetY = 1;  // nowhere in the arena
        gFrameCounter = f.counter;
        if (f.opponentActs)
            w->flags |= BTL_FLAG_OPPONENT_CARD_ACTION;
        else
            w->flags &= ~BTL_FLAG_OPPONENT_CARD_ACTION;
        // Called directly and not through Step, so that it works with exactly the frame counter
        // set above.
        UpdateBattleState();
        EXPECT_EQ(w->gravity, 66) << f.counter;
        EXPECT_EQ(w->targetX != 1, f.moves) << f.counter;
        if (f.moves) {
            // The limits are in whole pixels while the target has 8 fraction bits, hence the
            // shift.
            EXPECT_GE(w->targetX >> 8, w->xMin) << f.counter;
            EXPECT_LE(w->targetX >> 8, w->xMax) << f.counter;
            EXPECT_GE(w->targetY >> 8, w->yMin) << f.counter;
            EXPECT_LE(w->targetY >> 8, w->yMax) << f.counter;
        }
    }
    w->flags &= ~BTL_FLAG_OPPONENT_CARD_ACTION;
}

TEST_F(Phase, GimmickFlagsAndCardPlayServices) {
    Fight();
    BtlWork* w = gBtlWork;
    // Card n is kept as bit n, so 2 gives the value 4. Number 7 must leave that value unchanged.
    SetGimmickFlag(2);
    SetGimmickFlag(7);  // no such card
    EXPECT_EQ(w->gimmickFlags, 4);
    EXPECT_EQ(ConsumeGimmickFlag(2), 1);
    EXPECT_EQ(ConsumeGimmickFlag(2), 0) << "only once";
    EXPECT_EQ(ConsumeGimmickFlag(9), 0);

    // EndCardPlay returns to idle and drops both action flags in either case; only a play that was
    // not broken reports CARD_PLAY_ENDED.
    for (bool broken : {false, true}) {
        w->phase = BTL_PHASE_CARD_PLAY;
        w->flags = (w->flags & ~(BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_BREAK)) | BTL_FLAG_PLAYER_CARD_ACTION |
                   BTL_FLAG_OPPONENT_CARD_ACTION | (broken ? u64(BTL_FLAG_CARD_BREAK) : 0);
        EndCardPlay();
        EXPECT_EQ(w->phase, BTL_PHASE_IDLE);
        EXPECT_FALSE(w->flags & (BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_OPPONENT_CARD_ACTION));
        EXPECT_EQ(bool(w->flags & BTL_FLAG_CARD_PLAY_ENDED), !broken) << "a break is no ordinary end";
    }
    // The second pass leaves the break flag set, and it is removed before the enemy requests are
    // tried.
    w->flags &= ~BTL_FLAG_CARD_BREAK;

    BtlObj* enemy = battle.AddBody(200 << 8, 380 << 8);
    BtlObj* other = battle.AddBody(220 << 8, 380 << 8);
    w->actor4 = nullptr;
    RequestEnemyCardUse(enemy);
    RequestEnemyCardUse(other);
    EXPECT_EQ(w->actor4.get(), other) << "the later request of a frame wins";
    // A hurt body's request is ignored, so actor4 keeps the null written just before the call.
    enemy->flags |= BTLOBJ_FLAG_HURT;
    w->actor4 = nullptr;
    RequestEnemyCardUse(enemy);
    EXPECT_EQ(w->actor4.get(), nullptr);

    enemy->badStatus = BAD_STATUS_NONE;
    s32 x = 0, y = 0;
    // Three different values, so that a mix-up of the axes would show. An enemy without a bad
    // status gets the battle's aim point unchanged.
    w->targetX = 5 << 8;
    w->targetY = 6 << 8;
    w->targetZ = 7 << 8;
    GetEnemyTargetPosition(enemy, &x, &y, nullptr);  // any out pointer may be null
    EXPECT_EQ(x, 5 << 8);
    EXPECT_EQ(y, 6 << 8);
}

// ---- Card keys ---------------------------------------------------------------------

struct CardKeys : Phase {
    // Posts of one handler, frame by frame, with the request slot emptied before each frame.
    std::vector<u32> Run(void (*handler)(), const std::vector<u16>& keys) {
        std::vector<u32> posted;
        for (u16 k : keys) {
            FeedKeys(k);
            sKeldanCardRequest = CARD_REQUEST_NONE;
            handler();
            posted.push_back(sKeldanCardRequest);
        }
        return posted;
    }
};

// Builds a script of held frames followed by released ones: Hold(L_BUTTON, 2) is L, L, 0, 0. The
// expected list of posts needs one entry for each of them, so its length is frames + after.
std::vector<u16> Hold(u16 keys, int frames, int after = 2) {
    std::vector<u16> v(size_t(frames), keys);
    v.insert(v.end(), size_t(after), 0);
    return v;
}

TEST_F(CardKeys, KeyScriptsBecomeRequests) {
    Fight();
    constexpr u32 N = CARD_REQUEST_NONE, NEXT = CARD_REQUEST_NEXT_CARD, PREV = CARD_REQUEST_PREV_CARD,
                  USE = CARD_REQUEST_USE_CARD, STOCK = CARD_REQUEST_STOCK_CARD, SW = CARD_REQUEST_SWITCH_LIST;
    // 40 held frames and 2 released ones make 42 entries.
    std::vector<u32> hold40(42, N);
    hold40[4] = NEXT;  // the key chord reports a held L on its fifth frame
    // The repeat posts on each frame from 33 to 40. The frames are counted from 1, so they fill
    // entries 32 to 39.
    for (int f = 33; f <= 40; f++) hold40[size_t(f - 1)] = NEXT;
    // One frame with A down and 16 without: the card is used at once, and the switch of list
    // follows 15 frames later, in entry 15.
    std::vector<u32> list3(17, N);
    list3[0] = USE;
    list3[15] = SW;
    struct Case {
        const char* name;
        void (*handler)();
        u64 flags;
        bool onList3;
        std::vector<u16> keys;
        std::vector<u32> posted;
    };
    // A short tap of L or R posts only on the first frame after release, whereas both together
    // post a stock request on the very first frame. Each tutorial lock silences its own key, and
    // the last row shows that the use lock leaves L working.
    const Case cases[] = {
        {"L tap", HandleKeldanCardInput, 0, false, Hold(L_BUTTON, 2), {N, N, NEXT, N}},
        {"R tap", HandleKeldanCardInput, 0, false, Hold(R_BUTTON, 2), {N, N, PREV, N}},
        {"L+R chord", HandleKeldanCardInput, 0, false, Hold(L_BUTTON | R_BUTTON, 2), {STOCK, N, N, N}},
        {"40-frame L hold", HandleKeldanCardInput, 0, false, Hold(L_BUTTON, 40), hold40},
        {"Select", HandleKeldanCardInput, 0, false, Hold(SELECT_BUTTON, 1), {SW, N, N}},
        {"A", HandleKeldanCardInput, 0, false, Hold(A_BUTTON, 1), {USE, N, N}},
        {"A on list 3", HandleKeldanCardInput, 0, true, Hold(A_BUTTON, 1, 16), list3},
        {"A while busy", HandleKeldanCardInput, BTL_FLAG_PLAYER_CARD_BUSY, false, Hold(A_BUTTON, 1), {N, N, N}},
        {"tutorial A", HandleTutorialCardInput, 0, true, Hold(A_BUTTON, 1), {USE, N, N}},
        {"tutorial L, select locked",
         HandleTutorialCardInput,
         BTL_FLAG_TUTORIAL_LOCK_SELECT,
         false,
         Hold(L_BUTTON, 2),
         {N, N, N, N}},
        {"tutorial A, use locked",
         HandleTutorialCardInput,
         BTL_FLAG_TUTORIAL_LOCK_USE,
         false,
         Hold(A_BUTTON, 1),
         {N, N, N}},
        {"tutorial Select, list locked",
         HandleTutorialCardInput,
         BTL_FLAG_TUTORIAL_LOCK_LIST,
         false,
         Hold(SELECT_BUTTON, 1),
         {N, N, N}},
        {"tutorial chord, stock locked",
         HandleTutorialCardInput,
         BTL_FLAG_TUTORIAL_LOCK_STOCK,
         false,
         Hold(L_BUTTON | R_BUTTON, 2),
         {N, N, N, N}},
        {"tutorial L", HandleTutorialCardInput, BTL_FLAG_TUTORIAL_LOCK_USE, false, Hold(L_BUTTON, 2), {N, N, NEXT, N}},
    };
    // All flags that a row may set. They are cleared before each row, so that a lock from one row
    // does not silence the keys of the next.
    const u64 kTouched = BTL_FLAG_PLAYER_CARD_BUSY | BTL_FLAG_TUTORIAL_LOCK_SELECT | BTL_FLAG_TUTORIAL_LOCK_USE |
                         BTL_FLAG_TUTORIAL_LOCK_LIST | BTL_FLAG_TUTORIAL_LOCK_STOCK;
    for (const Case& c : cases) {
        for (int i = 0; i < 4; i++) FeedKeys(0);  // let the chord latch clear
        gBtlWork->flags = (gBtlWork->flags & ~kTouched) | c.flags;
        // The timers count across frames, so what a long hold or a list switch left in them would
        // shift the posts of the next row.
        gBtlWork->listSwitchTimer = 0;
        gBtlWork->lHeldFrames = gBtlWork->rHeldFrames = 0;
        gCardBattleState->keldanListIndex = c.onList3 ? CARD_LIST_ENEMY : CARD_LIST_MAIN;
        EXPECT_EQ(Run(c.handler, c.keys), c.posted) << c.name;
    }
}

// ---- An ordinary enemy's card-use chance ---------------------------------------------

TEST_F(Phase, TryEnemyCardUseRollsOncePerEnemyAndKeepsToItsRange) {
    Begin(147);
    BtlWork* w = gBtlWork;
    BtlObj* body = battle.AddBody(100 << 8, 380 << 8);
    body->attackRangeX = 0;  // no range box: any aim point will do
    // Counts how many of n tries name this body in actor4. The slot is emptied before each try, or
    // one success would be counted again in all the tries after it.
    auto Tries = [&](u16 interval, u8 enemies, int n) {
        body->cardInterval = interval;
        w->enemyCount = enemies;
        int used = 0;
        for (int i = 0; i < n; i++) {
            w->actor4 = nullptr;
            TryEnemyCardUse(body);
            used += w->actor4.get() == body;
        }
        return used;
    };
    w->targetX = 100 << 8;
    w->targetY = 380 << 8;
    SeedBattleRandom(1234);
    // With interval 1 and one enemy the chance is 1 in 1, so every try must succeed.
    EXPECT_EQ(Tries(1, 1, 50), 50);
    EXPECT_EQ(Tries(100, 0, 3000), 0) << "no enemy counted: nobody plays";
    // The interval of 100 times 3 enemies gives the 300. The rolls are first made here and then
    // repeated from the same seed by the real function; the counts agree only if it draws one
    // number per try, since any further draw would shift the sequence.
    SeedBattleRandom(99);
    int expected = 0;
    for (int i = 0; i < 30000; i++) expected += GetRandom() % 300 == 0;
    SeedBattleRandom(99);
    EXPECT_EQ(Tries(100, 3, 30000), expected) << "one roll of 1 in 300 per try";
    // 30000 tries at 1 in 300 average 100, and the bounds allow 40 either way.
    EXPECT_GT(expected, 60);
    EXPECT_LT(expected, 140);
    // Each flag is tried alone with a roll that cannot fail, so a count of 0 must come from the
    // flag. It is cleared again before the next one.
    for (u64 blocked : {BTLOBJ_FLAG_DAMAGE_PENDING, BTLOBJ_FLAG_CARD_USE_BLOCKED, BTLOBJ_FLAG_NEVER_USES_CARDS,
                        BTLOBJ_FLAG_HURT, BTLOBJ_FLAG_STUN_PENDING}) {
        body->flags |= blocked;
        EXPECT_EQ(Tries(1, 1, 10), 0) << blocked;
        body->flags &= ~blocked;
    }
    // Facing right with offset 20 px and ranges 10/6 px: x in [114, 142] px, y in [374, 394] px.
    body->attackOffset = 20;
    body->attackRangeX = 10;
    body->attackRangeY = 6;
    struct Target {
        s32 x, y;
        bool used;
    };
    // Pairs of points one pixel apart on both sides of each edge. The x edges are tried at y 380
    // and the y edges at x 120, so only one edge decides at a time.
    const Target targets[] = {{114, 380, true}, {113, 380, false}, {142, 380, true}, {143, 380, false},
                              {120, 374, true}, {120, 373, false}, {120, 394, true}, {120, 395, false}};
    for (const Target& t : targets) {
        w->targetX = t.x << 8;
        w->targetY = t.y << 8;
        // Interval 1 and one enemy take chance out of the result, which leaves the range box to
        // decide.
        EXPECT_EQ(Tries(1, 1, 1), t.used ? 1 : 0) << t.x << "," << t.y;
    }
}

}  // namespace
