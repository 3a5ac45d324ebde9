// The level-up screen: which rows each story offers, choosing with several
// levels pending, a screen with nothing to offer, the result's wait; the
// decorations: the stat message's word order, the sleight information, the
// spark effect and the help texts; the screen's sprites (the character, the
// cursors, the bars) and its palettes kept bright while the battle darkens.
#include <gtest/gtest.h>

#include <vector>

#include "asset_addresses.h"
#include "btl_end_cart.h"
#include "btl_keldan_anims.h"
#include "btl_dorran_anims.h"
#include "card/prize_assets.h"
#include "gba/memory.h"
#include "level_up_poses.h"
#include "sprite.h"
#include "video/window.h"

#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "card/level_up.h"
#include "fade.h"
#include "heap.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "btl_cards.h"
#include "main.h"
#include "mode.h"
#include "player_progression.h"

namespace {

// The case tables fill this by position, so the field order matters: {false, 560, 100, 10, 5, 2,
// 0} is a first-story character with 560 max HP, 100 CP, 10 DP, 5 AP, level 2 and milestone 0.
// Swapping two of the s16 fields would still compile and silently change the cases.
struct Stats {
    bool dorran;
    s16 maxHp, cp, dp, ap;
    u8 level;
    u16 milestone;
};

// Assigns the whole flags word, so every other game flag is cleared along with the story choice.
// The number of pending levels is not part of this: Start sets it on the battle work.
void SetStats(const Stats& s) {
    gGameState.flags = s.dorran ? u32(GAME_FLAG_DORRAN) : 0u;
    PlayerProgression& p = gGameState.progression;
    p.maxHp = s.maxHp;
    p.cp = s.cp;
    p.dp = s.dp;
    p.ap = s.ap;
    p.level = s.level;
    p.levelMilestone = s.milestone;
}

// Row 0 is max HP in both stories; row 1 is CP or AP and row 2 the sleight or DP. The first case
// of each story leaves all three rows open, the second story's with AP at 29, the last value under
// its limit of 30.
TEST(LevelUpRows, EachStoryOffersItsStatsWhileBelowTheirLimits) {
    struct Case {
        Stats stats;
        bool rows[3];
    };
    const Case cases[] = {
        {{false, 100, 100, 10, 5, 2, 0}, {true, true, true}},
        {{false, 560, 100, 10, 5, 2, 0}, {false, true, true}},    // max HP at its cap
        {{false, 100, 1900, 10, 5, 2, 0}, {true, false, true}},   // CP at 1900
        {{false, 100, 100, 10, 5, 6, 1}, {true, true, false}},    // level 6 < 7 for the next sleight
        {{false, 100, 100, 10, 5, 99, 11}, {true, true, false}},  // milestone 11: no more sleights
        {{true, 100, 100, 10, 29, 2, 0}, {true, true, true}},
        {{true, 100, 100, 10, 30, 99, 0}, {true, false, true}},  // AP 30, whatever the level
        {{true, 100, 100, 10, 5, 4, 1}, {true, false, true}},    // level 4 < 5 for AP
        {{true, 100, 100, 300, 5, 2, 0}, {true, true, false}},   // DP at 300
        {{true, 100, 100, 10, 5, 99, 20}, {true, false, true}},  // past the AP table
    };
    for (const Case& c : cases) {
        SetStats(c.stats);
        for (u8 r = 0; r < 3; r++)
            EXPECT_EQ(IsLevelUpRowAvailable(r), c.rows[r])
                << "row " << int(r) << " dorran " << c.stats.dorran << " level " << int(c.stats.level);
    }
}

// Runs the level-up task in a pool of its own over a started battle. A test calls Start, drives
// frames with Step and reads the screen's state through Work. Tests that loop over cases destroy
// the pool and end the battle before they call Start again.
struct LevelUpScreen : testing::Test {
    BattleStepper battle;
    TaskPool pool{};
    Task* task = nullptr;
    int frames = 0;

    // `fadingSprites`: every sprite palette slot takes part in fades, as a boss may leave them.
    void Start(const Stats& s, u8 pending, bool fadingSprites = false) {
        // The battle begins first because gBtlWork is written below. Stats, fade slots and the
        // pending count are all in place before the task is created, so the screen finds them when
        // it starts. A failed ASSERT returns only from Start, not from the calling test.
        battle.Begin(0);
        SetStats(s);
        // Fade slots 16 to 31 are sprite palettes 0 to 15. This runs before TaskCreate so that it
        // cannot overwrite an exclusion the screen makes for its own palettes.
        if (fadingSprites)
            for (u32 slot = 16; slot < 32; slot++) FadeSetPaletteExcluded(slot, 0);
        gBtlWork->pendingLevelUps = pending;
        TaskPoolInit(&pool, 1);
        task = TaskCreate(&pool, &gTaskDescLevelUp, nullptr);
        ASSERT_TRUE(task);
    }
    // Needs a live task, which is why StepUntilState asks Running before it reads the state.
    LevelUpWork* Work() const { return static_cast<LevelUpWork*>(task->work.get()); }
    bool Running() const { return ListPoolFirst(&pool.head) != nullptr; }
    // The keys are fed for this frame alone; a call without an argument releases them. The fade is
    // updated before the display is flushed.
    void Step(u16 keys = 0) {
        FeedKeys(keys);
        TaskPoolUpdate(&pool);
        TaskPoolDraw(&pool);
        FadeUpdate();
        ModeFlushDisplay();
        frames++;
    }
    // Looks at the state before each step, so a state already reached costs no frame. False means
    // that the screen closed or the limit ran out.
    bool StepUntilState(u8 state, int limit = 300) {
        for (int f = 0; f < limit && Running(); f++) {
            if (Work()->state == state) return true;
            Step();
        }
        return false;
    }
    // Chooses the row under the cursor and waits out the result.
    void Choose() {
        ASSERT_TRUE(StepUntilState(LEVEL_UP_STATE_SELECT));
        Step(A_BUTTON);
        ASSERT_EQ(Work()->state, LEVEL_UP_STATE_RESULT);
        // A goes down on even frames and up on odd ones, so it is pressed anew each time instead
        // of being held. None of these presses may close the result; the one after the idle frame
        // below may.
        for (int f = 0; f < LEVEL_UP_RESULT_FRAMES; f++) Step(f % 2 ? 0 : A_BUTTON);
        ASSERT_EQ(Work()->state, LEVEL_UP_STATE_RESULT) << "A does nothing during the first 180 frames";
        Step();
        Step(A_BUTTON);
    }
    // The sprites the screen draws this frame.
    std::vector<SpriteEntry> Drawn() {
        // TaskPoolDraw appends to the shared sprite list, so only entries past the old count
        // belong to this draw. They are copied and the count is put back, which lets a test call
        // this between steps. No update runs, so the screen does not advance.
        const u16 before = gSpriteWork->entryCount;
        TaskPoolDraw(&pool);
        std::vector<SpriteEntry> out(gSpriteWork->entries + before, gSpriteWork->entries + gSpriteWork->entryCount);
        gSpriteWork->entryCount = before;
        return out;
    }
    // Matches by the address of the tile block, which tells the character, the cursor and the bars
    // apart. Draw order is kept, as the bar checks rely on it, and a null pointer gives an empty
    // list.
    static std::vector<SpriteEntry> WithTiles(const std::vector<SpriteEntry>& all, const ObjTiles* tiles) {
        std::vector<SpriteEntry> out;
        for (const SpriteEntry& e : all)
            if (tiles && e.tiles.get() == tiles) out.push_back(e);
        return out;
    }
    // The tasks are destroyed while the battle work still exists. Tests that loop over cases have
    // already ended their battle, hence the check on gBtlWork.
    void TearDown() override {
        TaskPoolDestroy(&pool);
        FeedKeys(0);
        if (gBtlWork) battle.End();
    }
};

TEST_F(LevelUpScreen, AFirstStoryCharacterAtMaxHpStartsOnTheCpRow) {
    Start({false, 560, 100, 10, 5, 1, 0}, 1);
    ASSERT_TRUE(StepUntilState(LEVEL_UP_STATE_SELECT));
    EXPECT_EQ(Work()->cursor, 1);
    Step(DPAD_DOWN);
    EXPECT_EQ(Work()->cursor, 1) << "the sleight row (level 1) and the HP row are skipped";
}

TEST_F(LevelUpScreen, TwoPendingLevelsOfferASecondChoiceWithTheNewStats) {
    // CP 1875 is one raise of 25 below the limit, so the first choice closes the CP row for the
    // second: 1875 + 25 = 1900. The second choice then takes max HP from 100 to 115.
    Start({false, 100, 1875, 10, 5, 1, 0}, 2);
    ASSERT_TRUE(StepUntilState(LEVEL_UP_STATE_SELECT));
    Step(DPAD_DOWN);
    ASSERT_EQ(Work()->cursor, 1);
    Step();
    Choose();
    EXPECT_EQ(gGameState.progression.cp, 1900);
    EXPECT_EQ(gBtlWork->pendingLevelUps, 1);
    // The second round must undo what the first result changed, so the rows, the cursor, the pose
    // and the cursor's tiles are all checked again.
    ASSERT_TRUE(StepUntilState(LEVEL_UP_STATE_SELECT)) << "the screen stays for the second level";
    EXPECT_FALSE(Work()->optionEnabled[1]) << "CP reached 1900";
    EXPECT_EQ(Work()->cursor, 0);
    EXPECT_EQ(Work()->anim2.animId, gKeldanAnims[LEVEL_UP_KELDAN_POSE_ANIM].animId) << "back in the stand pose";
    EXPECT_EQ(Work()->tiles->src.get(), PrizeRom(0x094C3C00u)) << "the selection cursor again";
    Choose();
    EXPECT_EQ(gGameState.progression.maxHp, 115);
    for (int f = 0; f < 200 && Running(); f++) Step();
    EXPECT_FALSE(Running());
    EXPECT_EQ(gBtlWork->pendingLevelUps, 0);
}

// Every stat at its limit: A still goes on, raising nothing, and the screen closes.
TEST_F(LevelUpScreen, NoRowAvailableStillLetsThePlayerGoOn) {
    // Each row is closed by its own limit: 560 max HP, 1900 CP and milestone 11. Down must not
    // turn LEVEL_UP_ROW_NONE into a row number.
    Start({false, 560, 1900, 10, 5, 1, 11}, 1);
    ASSERT_TRUE(StepUntilState(LEVEL_UP_STATE_SELECT));
    EXPECT_EQ(Work()->cursor, LEVEL_UP_ROW_NONE);
    Step(DPAD_DOWN);
    EXPECT_EQ(Work()->cursor, LEVEL_UP_ROW_NONE);
    Choose();
    for (int f = 0; f < 200 && Running(); f++) Step();
    EXPECT_FALSE(Running());
    EXPECT_EQ(gGameState.progression.maxHp, 560);
    EXPECT_EQ(gGameState.progression.cp, 1900);
}

TEST_F(LevelUpScreen, ChoicesRaiseTheirStatAndAdvanceTheMilestones) {
    struct Case {
        // After the stats come the number of Down presses and the values expected at the end.
        // Level 2 with milestone 0 leaves all rows open, so the presses equal the row chosen; a
        // closed row would be skipped and shift the count.
        Stats stats;
        u8 downs;
        s16 maxHp, cp, dp, ap;
        u16 milestone;
    };
    const Case cases[] = {
        {{true, 100, 100, 10, 5, 2, 0}, 1, 100, 100, 10, 6, 1},   // AP +1, milestone +1
        {{true, 100, 100, 10, 5, 2, 0}, 2, 100, 100, 12, 5, 0},   // DP +2
        {{false, 100, 100, 10, 5, 2, 0}, 2, 100, 100, 10, 5, 1},  // the sleight
    };
    for (const Case& c : cases) {
        Start(c.stats, 1);
        ASSERT_TRUE(StepUntilState(LEVEL_UP_STATE_SELECT));
        for (u8 i = 0; i < c.downs; i++) {
            Step(DPAD_DOWN);
            // Releases Down, so that the next round presses it afresh and moves one more row.
            Step();
        }
        Choose();
        for (int f = 0; f < 200 && Running(); f++) Step();
        const PlayerProgression& p = gGameState.progression;
        EXPECT_EQ(p.maxHp, c.maxHp);
        EXPECT_EQ(p.cp, c.cp);
        EXPECT_EQ(p.dp, c.dp);
        EXPECT_EQ(p.ap, c.ap);
        EXPECT_EQ(p.levelMilestone, c.milestone) << "dorran " << c.stats.dorran << " downs " << int(c.downs);
        // The one first-story case takes the sleight row at milestone 0, so it must learn entry 0
        // of the table.
        if (!c.stats.dorran) {
            EXPECT_TRUE(IsStockLearned(sLevelUpStocks[0]));
        }
        TaskPoolDestroy(&pool);
        battle.End();
    }
}

// The character stands at (190, 80) in its battle pose while the row is
// chosen, then cheers beside the chosen-row cursor; the bars show their frames.
TEST_F(LevelUpScreen, TheCharacterCheersBesideTheChosenRowCursor) {
    struct Pose {
        u32 anims, tiles;
        u8 animId;
    };
    // An entry of this table names a set and an animation, so the addresses come from a second
    // table; the other character's entries hold the addresses themselves.
    auto keldan = [](u8 index) {
        const KeldanAnimRef& r = gKeldanAnims[index];
        return Pose{gKeldanAnimSets[r.set].anims, gKeldanAnimSets[r.set].tiles, r.animId};
    };
    auto dorran = [](u8 index) {
        const DorranAnimSet& a = gDorranAnims[index];
        return Pose{a.anims, a.tiles, a.animId};
    };
    struct Case {
        bool dorran;
        Pose stand, cheer;
        u32 palette;
    };
    // The view width is a global outside the fixture, so it is changed only around each Drawn call
    // and put back before an assertion can leave the test.
    const int savedOverlayW = gPortOverlayW;
    const Case cases[] = {
        {false, keldan(LEVEL_UP_KELDAN_POSE_ANIM), keldan(LEVEL_UP_KELDAN_CHEER_ANIM), KELDAN_PALETTE_ADDR},
        {true, dorran(LEVEL_UP_DORRAN_POSE_ANIM), dorran(LEVEL_UP_DORRAN_CHEER_ANIM), DORRAN_PALETTE_ADDR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dorran ? "second story" : "first story");
        Start({c.dorran, 100, 100, 10, 5, 2, 0}, 1);
        ASSERT_TRUE(StepUntilState(LEVEL_UP_STATE_SELECT));
        const LevelUpWork* w = Work();
        ASSERT_NE(w->palette5.get(), nullptr);
        EXPECT_EQ(w->palette5->src.get(), PrizeRom(c.palette)) << "the field palette";
        EXPECT_EQ(w->anim2.anims.get(), PrizeRom(c.stand.anims));
        EXPECT_EQ(w->anim2.animId, c.stand.animId);
        EXPECT_EQ(w->tiles4->src.get(), PrizeRom(c.stand.tiles));
        // The GBA's width, then a view widened by 23 pixels a side: the
        // character shifts right and the bars repeat on both sides.
        for (int m : {0, 23}) {
            SCOPED_TRACE(testing::Message() << "margin " << m);
            // With m = 23 the view is 240 + 46 = 286 pixels wide and the character is expected at
            // x 190 + 23 = 213.
            gPortOverlayW = 240 + 2 * m;
            const std::vector<SpriteEntry> drawn = Drawn();
            gPortOverlayW = savedOverlayW;
            const std::vector<SpriteEntry> player = WithTiles(drawn, w->tiles4);
            ASSERT_EQ(player.size(), 1u);
            EXPECT_EQ(player[0].x, 190 + m);
            EXPECT_EQ(player[0].y, 80);
            EXPECT_NE(player[0].sprite.get(), nullptr);
            EXPECT_EQ(player[0].palette.get(), w->palette5.get());
            const std::vector<SpriteEntry> bars = WithTiles(drawn, w->tiles2);
            // Bars come in pairs at one x, frame 0 then frame 1, and the pairs lie 256 pixels
            // apart. In the wide view bars 0 and 1 are at -128, 2 and 3 at 128, 4 and 5 at 384,
            // which i / 2 and i % 2 pick out.
            const std::vector<int> xs = m ? std::vector<int>{-128, 128, 384} : std::vector<int>{128};
            ASSERT_EQ(bars.size(), 2 * xs.size());
            for (size_t i = 0; i < bars.size(); i++) {
                EXPECT_EQ(bars[i].x, xs[i / 2]) << "bar " << i;
                EXPECT_EQ(bars[i].sprite.get(), PrizeFrame(ASSET_LEVEL_UP_BAR_FRAMES, u32(i % 2))) << "bar " << i;
                EXPECT_NE(bars[i].sprite.get(), nullptr);
            }
        }

        // State, pose and cursor all change within this one step, so the checks below need no
        // further frame.
        Step(A_BUTTON);
        ASSERT_EQ(w->state, LEVEL_UP_STATE_RESULT);
        EXPECT_EQ(w->anim2.anims.get(), PrizeRom(c.cheer.anims));
        EXPECT_EQ(w->anim2.animId, c.cheer.animId);
        EXPECT_EQ(w->tiles4->src.get(), PrizeRom(c.cheer.tiles));
        gPortOverlayW = 240;
        const std::vector<SpriteEntry> cursor = WithTiles(Drawn(), w->tiles);
        gPortOverlayW = savedOverlayW;
        ASSERT_EQ(cursor.size(), 1u);
        EXPECT_EQ(cursor[0].x, 136);
        EXPECT_EQ(w->tiles->src.get(), PrizeAsset(ASSET_LEVEL_UP_CHOSEN_CURSOR_TILES));
        EXPECT_EQ(cursor[0].palette->src.get(), PrizeAsset(ASSET_LEVEL_UP_CHOSEN_CURSOR_PALETTE));
        EXPECT_EQ(cursor[0].sprite.get(), PrizeFrame(ASSET_LEVEL_UP_CHOSEN_CURSOR_FRAMES, 0));
        TaskPoolDestroy(&pool);
        battle.End();
    }
}

// A boss may have let sprite palettes take part in fades; whatever slot the
// screen's palettes land in, the darkening leaves them as the cartridge has them.
TEST_F(LevelUpScreen, ItsSpritesStayBrightWhileTheBattleBehindDarkens) {
    Start({false, 100, 100, 10, 5, 2, 0}, 1, true);
    // A palette with index 3 uses fade slot 19 and starts at colour 48 of sprite palette memory.
    // Colour 0 is skipped because it is transparent in GBA sprite palettes. The flag shows that
    // fades leave the palette out, the memory that its colours are really there.
    auto expectBright = [](const ObjPalette* p, const char* what) {
        ASSERT_NE(p, nullptr) << what;
        EXPECT_TRUE(gFadeWork->slots[16 + p->index].excluded) << what;
        const u16* shown = GBA_PTR(const u16, OBJ_PLTT) + 16 * p->index;
        for (int i = 1; i < 16; i++) EXPECT_EQ(shown[i], p->src.get()[i]) << what << " colour " << i;
    };
    ASSERT_TRUE(StepUntilState(LEVEL_UP_STATE_SELECT));
    // Without a fade in progress the brightness checks would pass without proving anything.
    EXPECT_GT(FadeGetAmount(), 0u) << "the battle behind has darkened";
    const LevelUpWork* w = Work();
    expectBright(w->palette3, "selection cursor");
    expectBright(w->palette5, "character");
    expectBright(w->palette4, "header and bars");
    expectBright(w->picturePalettes[0], "picture");
    expectBright(w->palette, "highlighted label");
    Step(A_BUTTON);
    for (int f = 0; f < 4; f++) Step();
    expectBright(w->palette3, "chosen-row cursor");
    EXPECT_EQ(w->palette3->src.get()[1], LevelUpChosenCursorColour(1));
}

TEST(LvupMsg, EachLanguagePutsTheWordsInItsOrder) {
    struct Case {
        u32 language;
        LvupMsgLayout expected;
    };
    // name 30 px, amount 12, verb 40, period 3.
    const Case cases[] = {
        {0, {25, 104, 58, 116, 94}},  // name, verb, amount, period
        {2, {26, 59, 77, -1, 91}},    // name, amount, verb; no period
        {4, {25, 104, 58, 116, 94}},
    };
    for (const Case& c : cases) {
        // In language 0 the name runs from 25 to 55, the verb from 58 to 98, the amount from 104
        // to 116, and the period ends at 119: width 119 - 25 = 94. Language 2 ends with the verb
        // at 77 + 40 = 117, so its width is 117 - 26 = 91. A period of -1 means none is placed.
        const LvupMsgLayout l = LayOutLvupMsg(c.language, 30, 12, 40, 3);
        EXPECT_EQ(l.name, c.expected.name) << "language " << c.language;
        EXPECT_EQ(l.amount, c.expected.amount) << "language " << c.language;
        EXPECT_EQ(l.verb, c.expected.verb) << "language " << c.language;
        EXPECT_EQ(l.period, c.expected.period) << "language " << c.language;
        EXPECT_EQ(l.width, c.expected.width) << "language " << c.language;
    }
}

TEST_F(LevelUpScreen, TheSpanishMaxHpRaiseUsesItsOwnVerb) {
    battle.Begin(0);
    TaskPoolInit(&pool, 2);
    u8* active = static_cast<u8*>(EwramAlloc(4));  // in GBA memory, as the screen's flag is
    *active = 1;
    const u32 saved = gLanguage;
    gLanguage = 4;
    // The amount sits in the upper 16 bits with the flags below it: 15 for the max HP message, 25
    // for the one without the flag. Both messages watch the same active byte.
    const StatIncreaseDisplayArgs hp = {active, STAT_INCREASE_FLAG_MAX_HP | (15u << 16)};
    const StatIncreaseDisplayArgs cp = {active, 25u << 16};
    Task* a = TaskCreate(&pool, &gTaskDescLvupMsg, &hp);
    Task* b = TaskCreate(&pool, &gTaskDescLvupMsg, &cp);
    ASSERT_TRUE(a && b);
    const LvupMsgWork* wa = static_cast<LvupMsgWork*>(a->work.get());
    const LvupMsgWork* wb = static_cast<LvupMsgWork*>(b->work.get());
    // Index 2 counts the verb's characters with the colon, index 1 the amount's digits, two for
    // 15.
    EXPECT_EQ(wa->counts[2], 6) << "SUBEN:";
    EXPECT_EQ(wb->counts[2], 5) << "SUBE:";
    EXPECT_EQ(wa->counts[1], 2);
    *active = 0;
    TaskPoolUpdate(&pool);
    EXPECT_EQ(ListPoolFirst(&pool.head), nullptr) << "the messages end with the result";
    gLanguage = saved;
    // Freed only after both tasks have ended, since their arguments point to it.
    EwramFree(active);
}

TEST_F(LevelUpScreen, OnlyOneSparkEffectRunsAtATime) {
    battle.Begin(0);
    TaskPoolInit(&pool, 4);
    // The second call is refused while the first effect runs. Once that effect has ended and its
    // battle flag is clear, the call further down succeeds again in the same pool.
    EXPECT_EQ(CreateLevelUpEffectTask(nullptr, &pool), 1);
    EXPECT_EQ(CreateLevelUpEffectTask(nullptr, &pool), 0);
    const LevelUpEffectWork* w = static_cast<LevelUpEffectWork*>(
        static_cast<Task*>(ListPoolFirst(&pool.head))->work.get());
    EXPECT_EQ(ListPoolFirst(&w->pool.head), nullptr) << "no target: no rising logo";
    int ended = -1;
    for (int f = 0; f < 300 && ended < 0; f++) {
        TaskPoolUpdate(&pool);
        if (!ListPoolFirst(&pool.head)) ended = f;
    }
    // The count starts at 0, so the effect has to last at least 68 updates.
    EXPECT_GT(ended, 24 + 42) << "gathers, circles, shrinks and scatters";
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_LEVEL_UP_EFFECT);
    EXPECT_EQ(CreateLevelUpEffectTask(gBtlWork->actor, &pool), 1);
    // The earlier work belonged to the task that has ended, so the pointer is fetched again.
    w = static_cast<LevelUpEffectWork*>(static_cast<Task*>(ListPoolFirst(&pool.head))->work.get());
    EXPECT_NE(ListPoolFirst(&w->pool.head), nullptr) << "a target gets the rising logo";
}

TEST(CardHelp, TextsByLineAndNoneBeyondTheLast) {
    const u8 n = GetCardHelpTextCount(50);
    // Valid lines run from 0 to n - 1, so line n is the first without a text; CARD_HELP_TOPICS is
    // likewise the first topic past the end.
    ASSERT_GT(n, 0);
    EXPECT_NE(GetCardHelpText(50, 0), nullptr);
    EXPECT_EQ(GetCardHelpText(50, n), nullptr);
    EXPECT_EQ(GetCardHelpText(CARD_HELP_TOPICS, 0), nullptr);
}

}  // namespace
