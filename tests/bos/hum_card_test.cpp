// The humanoid opponents' card logic: the choice of one virtual key over the
// second side's view with scripted draws, and the handlers that turn the keys
// into requests of the second side.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "bos/hum_common.h"
#include "btl/btl_phase.h"
#include "bos_fixture.h"
#include "btl/btl_work.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "hum_card_params.h"
#include "random.h"

namespace {

using Draw = std::function<bool(u16)>;
// Accepts a draw whose remainder by n is r, so a script states which branch a draw must take and
// not its exact value. The capture is by copy because the lambda outlives n and r.
Draw ModIs(u32 n, u32 r) {
    return [=](u16 v) { return v % n == r; };
}
// The miss of a one-in-n draw: with n = 3 it takes 4 and 5 but not 6.
Draw ModNot(u32 n) {
    return [=](u16 v) { return v % n != 0; };
}
// Fits the interval draw of 1 or 0, where no value of the draw can change the decision.
Draw Any() {
    return [](u16) { return true; };
}

constexpr u32 kNoCard = 145;
// Indexed by the number of cards already stocked: with one stocked, the next move wanted is entry
// 1, so the matching case offers move 41.
const u32 kRecipe[3] = {40, 41, 42};

// A battle record and an opponent side of our own: the choice reads only flags,
// the list timer, the effect in force and the keys.
struct CardChoice : testing::Test {
    BtlWork battle{}, side{};
    HumWork work{};
    void SetUp() override {
        gBtlWork = &battle;
        gDorranBtlWork = &side;
        // Positions count 256 units to the pixel, so the body stands at 51200, which is 200 px.
        work.actor.x = 200 << 8;
        work.actor.y = 380 << 8;
        work.actor.flags = BTLOBJ_FLAG_FACING_LEFT;
    }
    // Both records are members of the fixture and die with it, so the globals must not keep
    // pointing at them.
    void TearDown() override { gBtlWork = gDorranBtlWork = nullptr; }
};

// The scripts also pin the order of the rules. A running card action ends the choice before the
// first draw. Then come the one-in-three interval, the reload, item and enemy list rules, the
// one-in-sixty switch, and with three stocked the one-in-six draw. With fewer stocked, an even
// draw leads to the stock and recipe rule and an odd one to the reach rule. A reordered or added
// draw in the choice means rewriting the scripts.
TEST_F(CardChoice, EachRulePressesItsKey) {
    struct Case {
        const char* name;
        HumCardView view;
        std::vector<Draw> draws;
        u64 battleFlags = 0;
        u32 humFlags = 0;
        // The reach box is centred 40 px ahead with a half width of 40, so it covers 0 to 80 px in
        // front. A dx of -60 is 20 px from the centre and inside, while 200 lies behind the body.
        s32 targetDx = -60;  // px; in front of a body facing left within (40, 40)
        u8 key;
        // Tells apart the two uses of the stock key: 1 when the stocked cards are played, 0 when
        // the key stores the selected card for a recipe.
        u8 result = 0;
        // Compared with the whole flag word, so a case must also list a flag that was set before
        // and has to survive.
        u32 humFlagsAfter = 0;
        bool recipe = false;
        // Any effect in force takes the one-in-sixty switch draw out of the sequence, just as the
        // spent flag does. Such a case therefore has one draw fewer.
        s32 ucEffect = 0;
    };
    // The base situation is a card of value 5 and move 40 in the main list, six cards left,
    // nothing stocked and no opposing card. Values 3 and 6 on the other side are thus below and
    // above it.
    const HumCardView plain{5, 0, 6, CARD_LIST_MAIN, 40, 0, 0};
    // Works on a copy of the plain view, so a case names only what differs and cannot disturb the
    // next one.
    auto view = [&](auto f) {
        HumCardView v = plain;
        f(v);
        return v;
    };
    // clang-format off
    const Case cases[] = {
        {"not this frame", plain, {ModNot(3)}, 0, 0, -60, 0},
        {"the opponent's card action runs", plain, {}, BTL_FLAG_OPPONENT_CARD_ACTION, 0, -60, 0},
        {"item, draw hits cards/2", view([](HumCardView& v) { v.move = 50; }), {ModIs(3, 0), ModIs(3, 0)}, 0, 0, -60,
         DORRAN_KEY_USE_CARD},
        {"item, draw misses", view([](HumCardView& v) { v.move = 47; }), {ModIs(3, 0), ModNot(3)}, 0, 0, -60,
         DORRAN_KEY_NEXT_CARD},
        {"item, one card left plays", view([](HumCardView& v) { v.move = 53, v.left = 1; }), {ModIs(3, 0), ModNot(2)},
         0, 0, -60, DORRAN_KEY_USE_CARD},
        {"reload, one card left stays", view([](HumCardView& v) { v.reloadSelected = 1, v.move = kNoCard, v.left = 1; }),
         {ModIs(3, 0), ModIs(20, 0)}, 0, 0, -60, 0},
        {"reload, one in twenty turns", view([](HumCardView& v) { v.reloadSelected = 1, v.move = kNoCard; }),
         {ModIs(3, 0), ModIs(20, 0)}, 0, 0, -60, DORRAN_KEY_NEXT_CARD},
        {"reload, else reloads on", view([](HumCardView& v) { v.reloadSelected = 1, v.move = kNoCard; }),
         {ModIs(3, 0), ModNot(20)}, 0, 0, -60, 0},
        {"enemy list, two left, plays", view([](HumCardView& v) { v.list = CARD_LIST_ENEMY, v.left = 2; }),
         {ModIs(3, 0), ModIs(4, 0)}, 0, 0, -60, DORRAN_KEY_USE_CARD},
        {"enemy list, last card plays and is spent", view([](HumCardView& v) { v.list = CARD_LIST_ENEMY, v.left = 1; }),
         {ModIs(3, 0), ModIs(4, 0)}, 0, 0, -60, DORRAN_KEY_USE_CARD, 0, HUM_FLAG_ENEMY_CARDS_SPENT},
        {"enemy list, none left: spent, back", view([](HumCardView& v) { v.list = CARD_LIST_ENEMY, v.left = 0; }),
         {ModIs(3, 0), ModIs(4, 0)}, 0, 0, -60, DORRAN_KEY_SWITCH_LIST, 0, HUM_FLAG_ENEMY_CARDS_SPENT},
        {"enemy list, else turns", view([](HumCardView& v) { v.list = CARD_LIST_ENEMY, v.left = 2; }),
         {ModIs(3, 0), ModNot(4)}, 0, 0, -60, DORRAN_KEY_NEXT_CARD},
        {"enemy list, else one card stays", view([](HumCardView& v) { v.list = CARD_LIST_ENEMY, v.left = 1; }),
         {ModIs(3, 0), ModNot(4)}, 0, 0, -60, 0},
        {"main list, one in sixty switches", plain, {ModIs(3, 0), ModIs(60, 0)}, 0, 0, -60, DORRAN_KEY_SWITCH_LIST},
        {"three stocked, one in six plays the stock", view([](HumCardView& v) { v.stocked = 3; }),
         {ModIs(3, 0), ModNot(60), ModIs(6, 0)}, 0, 0, -60, DORRAN_KEY_STOCK, 1},
        {"three stocked, else the reach rule", view([](HumCardView& v) { v.stocked = 3; }),
         {ModIs(3, 0), ModNot(60), ModNot(6)}, 0, 0, -60, DORRAN_KEY_USE_CARD},
        {"odd draw, out of reach", plain, {ModIs(3, 0), ModNot(60), ModIs(2, 1)}, 0, 0, 200, 0},
        {"last card with a stock plays the stock", view([](HumCardView& v) { v.left = 1, v.stocked = 1; }),
         {ModIs(3, 0), ModNot(60), ModIs(2, 0)}, 0, 0, -60, DORRAN_KEY_STOCK, 1},
        {"value 0 turns on", view([](HumCardView& v) { v.value = 0; }), {ModIs(3, 0), ModNot(60), ModIs(2, 0)}, 0, 0,
         -60, DORRAN_KEY_NEXT_CARD, 0, 0, true},
        {"recipe match stocks", view([](HumCardView& v) { v.stocked = 1, v.move = 41; }),
         {ModIs(3, 0), ModNot(60), ModIs(2, 0)}, 0, 0, -60, DORRAN_KEY_STOCK, 0, 0, true},
        {"no recipe turns on", view([](HumCardView& v) { v.move = 40; }), {ModIs(3, 0), ModNot(60), ModIs(2, 0)}, 0,
         0, -60, DORRAN_KEY_NEXT_CARD},
        {"spent list: no switch draw", plain, {ModIs(3, 0), ModIs(2, 1)}, 0, HUM_FLAG_ENEMY_CARDS_SPENT, -60,
         DORRAN_KEY_USE_CARD, 0, HUM_FLAG_ENEMY_CARDS_SPENT},
        {"effect in force: no switch draw", plain, {ModIs(3, 0), ModIs(2, 1)}, 0, 0, -60, DORRAN_KEY_USE_CARD, 0, 0,
         false, 9},
        {"player's card, in reach, higher value", view([](HumCardView& v) { v.activeValue = 3; }),
         {ModIs(3, 0), ModNot(60), ModIs(2, 1)}, BTL_FLAG_PLAYER_CARD_ACTION, 0, -60, DORRAN_KEY_USE_CARD},
        {"player's card, in reach, lower value", view([](HumCardView& v) { v.activeValue = 6; }),
         {ModIs(3, 0), ModNot(60), ModIs(2, 1)}, BTL_FLAG_PLAYER_CARD_ACTION, 0, -60, 0},
        {"player's card, in reach, a 0 breaks", view([](HumCardView& v) { v.value = 0, v.activeValue = 9; }),
         {ModIs(3, 0), ModNot(60), ModIs(2, 1)}, BTL_FLAG_PLAYER_CARD_ACTION, 0, -60, DORRAN_KEY_USE_CARD},
        {"player's card, out of reach, equal value", view([](HumCardView& v) { v.activeValue = 5; }),
         {ModIs(3, 0), ModNot(60), ModIs(2, 1)}, BTL_FLAG_PLAYER_CARD_ACTION, 0, 200, DORRAN_KEY_USE_CARD},
        {"player's card, out of reach, higher value", view([](HumCardView& v) { v.activeValue = 4; }),
         {ModIs(3, 0), ModNot(60), ModIs(2, 1)}, BTL_FLAG_PLAYER_CARD_ACTION, 0, 200, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle.flags = c.battleFlags;
        // The choice reports through this field, so it must start at 0 for an expected key of 0 to
        // mean that nothing was pressed.
        battle.dorranKeys = 0;
        side.ucEffect = c.ucEffect;
        side.listSwitchTimer = 0;
        work.flags = c.humFlags;
        // With no recipe the stock rule has nothing to match and turns to the next card. The value
        // 0 case does have one and its move 40 equals the first entry, yet it still turns on, so
        // the value is tested before the recipe.
        work.stockMoves = c.recipe ? kRecipe : nullptr;
        // An offset of -60 px is -15360 units and puts the target at 35840, or 140 px. The target
        // stays on the body's own line, so only the distance along x decides the reach.
        work.targetX = work.actor.x + c.targetDx * 256;
        work.targetY = work.actor.y;
        ScriptDraws(c.draws);
        EXPECT_EQ(HumDecideCardAction(&work, &c.view, 3, 40, 40, 20), c.result);
        EXPECT_EQ(battle.dorranKeys, c.key);
        EXPECT_EQ(work.flags, c.humFlagsAfter);
    }
}

// Two gates stand before the rules: the countdown of the list switch, and the interval, which lets
// a frame decide with a chance of one in its value.
TEST_F(CardChoice, TheListTimerAndTheIntervalGateEveryDecision) {
    const HumCardView v{5, 0, 6, CARD_LIST_MAIN, 40, 0, 0};
    work.targetX = work.actor.x - 60 * 256;
    work.targetY = work.actor.y;
    side.listSwitchTimer = 3;
    // These draws would press the use key if the timer were 0, so the missing key below can only
    // come from the countdown.
    ScriptDraws({ModIs(3, 0), ModNot(60), ModIs(2, 1)});
    EXPECT_EQ(HumDecideCardAction(&work, &v, 3, 40, 40, 20), 0);
    EXPECT_EQ(battle.dorranKeys, 0) << "no decision while the list returns";
    side.listSwitchTimer = 0;
    // Interval 1 decides on every frame, and 0 as well (no division by zero).
    for (u16 interval : {1, 0}) {
        SCOPED_TRACE(interval);
        battle.dorranKeys = 0;
        // The interval draw keeps its place in the script even at 1 and 0. The other two draws
        // skip the switch and choose the reach rule, which plays the card at 60 px.
        ScriptDraws({Any(), ModNot(60), ModIs(2, 1)});
        HumDecideCardAction(&work, &v, interval, 40, 40, 20);
        EXPECT_EQ(battle.dorranKeys, DORRAN_KEY_USE_CARD);
    }
}

// Walks the whole id range, so a humanoid battle added without a row, or a row added without
// raising the count, fails here.
TEST(HumCardParams, EveryHumanoidBattleHasOneRowAndTheRecipesFollowTheRule) {
    int rows = 0;
    for (u32 id = BATTLE_HUM_FIRST; id <= BATTLE_HUM_LAST; id++) {
        const HumCardParams* p = HumGetCardParams(id);
        // Ids inside the range may lack a row, as 157 does, so they are passed over and the total
        // is checked after the loop.
        if (!p) continue;
        rows++;
        EXPECT_EQ(p->battleId, id);
        EXPECT_GT(p->interval, 0u);
    }
    EXPECT_EQ(rows, HUM_CARD_PARAM_COUNT) << "one row each";
    EXPECT_EQ(HumGetCardParams(157), nullptr) << "the blade opponent does not choose";
    EXPECT_EQ(HumGetCardParams(178), nullptr);
    struct Case {
        u32 battle;
        std::vector<s32> allowed;
    };
    // Lists the recipe indices a battle may draw, where -1 means no recipe. Battle 175 may give 0,
    // 2 or 3 but never 1.
    const Case cases[] = {{161, {-1}}, {162, {0}}, {173, {0, 1}}, {175, {0, 2, 3}}, {176, {0, 1, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battle);
        std::vector<int> seen(4);
        // Seeding anew for each battle makes its sixty draws repeatable and independent of the
        // cases before it.
        SeedRandom(1);
        for (int n = 0; n < 60; n++) {
            s32 r = HumPickNewRecipe(HumGetCardParams(c.battle));
            // This has to stop the test at once, because the result is used as an index into the
            // four counters on the next line.
            ASSERT_NE(std::find(c.allowed.begin(), c.allowed.end(), r), c.allowed.end()) << r;
            if (r >= 0) seen[r]++;
        }
        for (s32 a : c.allowed) {
            if (a < 0) continue;
            EXPECT_GT(seen[a], 0) << "recipe " << a << " is drawn";
        }
    }
}

// The handlers in a running humanoid battle.
struct HumCardKeys : testing::Test {
    HumBattle hum;
    void SetUp() override { hum.Begin(162); }
    void TearDown() override {
        // The request is a global and would otherwise reach the next test.
        sDorranCardRequest = CARD_REQUEST_NONE;
        hum.End();
    }
};

// Checks three rules of the handlers: a later selection key overrides an earlier one, a block
// drops use and stock but leaves the cursor keys working, and the tutorial handler listens to the
// use key alone.
TEST_F(HumCardKeys, TheKeysTurnIntoRequestsOfTheSecondSide) {
    struct Case {
        const char* name;
        void (*handler)();
        // A case may combine keys. The complement of a key is an int after promotion, hence the
        // cast back to u8 in the tutorial case.
        u8 keys;
        u64 battleFlags;
        u64 bodyFlags;
        u32 request;
    };
    const Case cases[] = {
        {"use", HandleDorranAiCardInput, DORRAN_KEY_USE_CARD, 0, 0, CARD_REQUEST_USE_CARD},
        {"stock below three", HandleDorranAiCardInput, DORRAN_KEY_STOCK, 0, 0, CARD_REQUEST_STOCK_CARD},
        {"next", HandleDorranAiCardInput, DORRAN_KEY_NEXT_CARD, 0, 0, CARD_REQUEST_NEXT_CARD},
        {"next and previous: the last wins", HandleDorranAiCardInput, DORRAN_KEY_NEXT_CARD | DORRAN_KEY_PREV_CARD, 0, 0,
         CARD_REQUEST_PREV_CARD},
        {"all three selection keys", HandleDorranAiCardInput, 7, 0, 0, CARD_REQUEST_SWITCH_LIST},
        {"use while a break shows: dropped", HandleDorranAiCardInput, DORRAN_KEY_USE_CARD, BTL_FLAG_CARD_BREAK, 0,
         CARD_REQUEST_NONE},
        {"stock while the body is hit: dropped", HandleDorranAiCardInput, DORRAN_KEY_STOCK, 0,
         BTLOBJ_FLAG_DAMAGE_PENDING, CARD_REQUEST_NONE},
        {"blocked, the cursor still moves", HandleDorranAiCardInput, DORRAN_KEY_NEXT_CARD | DORRAN_KEY_USE_CARD,
         BTL_FLAG_OPPONENT_CARD_BUSY, 0, CARD_REQUEST_NEXT_CARD},
        {"blocked body, turn kept", HandleDorranAiCardInput, DORRAN_KEY_PREV_CARD | DORRAN_KEY_STOCK, 0,
         BTLOBJ_FLAG_CARD_USE_BLOCKED, CARD_REQUEST_PREV_CARD},
        {"tutorial: use", HandleDorranTutorialCardInput, DORRAN_KEY_USE_CARD, 0, 0, CARD_REQUEST_USE_CARD},
        {"tutorial: next dropped", HandleDorranTutorialCardInput, DORRAN_KEY_NEXT_CARD, 0, 0, CARD_REQUEST_NONE},
        {"tutorial: everything but use", HandleDorranTutorialCardInput, u8(~DORRAN_KEY_USE_CARD), 0, 0,
         CARD_REQUEST_NONE},
        {"tutorial: blocked use", HandleDorranTutorialCardInput, DORRAN_KEY_USE_CARD, BTL_FLAG_OPPONENT_CARD_ACTION, 0,
         CARD_REQUEST_NONE},
    };
    BtlObj* body = gDorranBtlWork->actor;
    ASSERT_NE(body, nullptr);
    // Every case is built from these saved flags, so a block set by one case does not leak into
    // the next. The two body flags that block card use are removed from the base as well.
    const u64 flags = gBtlWork->flags,
              bodyFlags = body->flags & ~(BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_DAMAGE_PENDING);
    // The stock cases expect a request to store a card, which holds only while fewer than three
    // are stocked.
    ASSERT_LT(GetDorranStockCount(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gBtlWork->flags = (flags &
                           ~(BTL_FLAG_OPPONENT_CARD_ACTION | BTL_FLAG_CARD_BREAK | BTL_FLAG_OPPONENT_CARD_BUSY)) |
                          c.battleFlags;
        body->flags = bodyFlags | c.bodyFlags;
        // A charging reload or a running countdown makes the handler return without reading the
        // keys, so both are cleared to reach the key rules.
        gDorranBtlWork->flags &= ~BTL_FLAG_RELOAD_CHARGING;
        gDorranBtlWork->listSwitchTimer = 0;
        sDorranCardRequest = CARD_REQUEST_NONE;
        gBtlWork->dorranKeys = c.keys;
        c.handler();
        EXPECT_EQ(sDorranCardRequest, c.request);
        // The keys are consumed even when the request is dropped, so a blocked press is not
        // carried over to a later frame.
        EXPECT_EQ(gBtlWork->dorranKeys, 0) << "the keys last one frame";
    }
    gBtlWork->flags = flags;
    body->flags = bodyFlags;
}

// The one use key set here has to survive all three handler calls. That shows that both holds come
// before the keys are read, in contrast to a block, which consumes them.
TEST_F(HumCardKeys, ReloadChargingAndTheListCountdownHoldTheKeys) {
    BtlWork* d = gDorranBtlWork;
    d->flags |= BTL_FLAG_RELOAD_CHARGING;
    gBtlWork->dorranKeys = DORRAN_KEY_USE_CARD;
    sDorranCardRequest = CARD_REQUEST_NONE;
    HandleDorranAiCardInput();
    EXPECT_EQ(sDorranCardRequest, CARD_REQUEST_NONE);
    EXPECT_EQ(gBtlWork->dorranKeys, DORRAN_KEY_USE_CARD) << "nothing is taken while the reload charges";
    d->flags &= ~BTL_FLAG_RELOAD_CHARGING;

    // From 2 the first call only counts down to 1. The second reaches 0 and itself issues the list
    // switch, without any switch key.
    d->listSwitchTimer = 2;
    HandleDorranAiCardInput();
    EXPECT_EQ(d->listSwitchTimer, 1);
    EXPECT_EQ(sDorranCardRequest, CARD_REQUEST_NONE);
    HandleDorranAiCardInput();
    EXPECT_EQ(d->listSwitchTimer, 0);
    EXPECT_EQ(sDorranCardRequest, CARD_REQUEST_SWITCH_LIST) << "back to the main list";
    EXPECT_EQ(gBtlWork->dorranKeys, DORRAN_KEY_USE_CARD) << "no key is read during the countdown";
    gBtlWork->dorranKeys = 0;
}

}  // namespace
