// The selling list: which cards are listed and in which order, the sale of a
// card and its refusals, the removal of a line and the shopkeeper's pose.
#include <vector>

#include "../debug/debug_modes_fixture.h"
#include "asset_addresses.h"
#include "card/card_back.h"
#include "card/card_collection.h"
#include "card/card_def.h"
#include "game_state.h"
#include "btl_recorders.h"
#include "menu/card_grid.h"
#include "menu/ms_charge.h"
#include "menus2_cart.h"
#include "msg/text.h"
#include "sprite_table.h"

namespace {

// Checks the selling of cards at two levels. MsChargeTest writes gCardCollection by hand, builds a
// list over its own lines and calls the list functions directly, comparing counts, starts and
// slots after each change. Two plain tests step the shopkeeper's pose and read the notice text on
// their own. MsChargeScreenTest runs the mode itself: Open sets collection and points before the
// switch, then key presses lead from the grid to the value cursor and the question, while the
// tests read states, sounds, mode requests and drawn sprites.
constexpr u16 P = CARD_FLAG_PREMIUM;

struct MsChargeTest : DebugModesTest {
    // The list reaches its lines through a pointer to this array, which SetUp attaches, so
    // Collection must not run before SetUp.
    MsCard cards[MS_CARD_LINES];
    MsChargeList list{};
    void SetUp() override {
        Boot(nullptr);
        ResetGameState();
        list.cards = cards;
    }
    // Marks the whole collection empty before filling it, so a second call in one test leaves no
    // cards of the first. gCardCount becomes the number of slots passed, empty ones included:
    // kMixed gives 12. The list is rebuilt at the end because it does not follow later writes to
    // the slots.
    void Collection(std::vector<u16> ids) {
        for (u16& s : gCardCollection) s = CARD_ID_EMPTY_SLOT;
        for (size_t i = 0; i < ids.size(); i++) gCardCollection[i] = ids[i];
        gCardCount = u16(ids.size());
        MsChargeBuildCardList(&list);
    }
    // Kind, premium and the count of each value of the listed lines.
    struct Line {
        u16 kind;
        u8 premium;
        std::vector<std::pair<int, int>> values;  // {value, count}
        bool operator==(const Line& o) const { return kind == o.kind && premium == o.premium && values == o.values; }
    };
    std::vector<Line> Lines() {
        std::vector<Line> out;
        for (const MsCard& c : cards) {
            if (MsCardIsEmpty(&c)) break;
            Line l{c.kind, c.premium, {}};
            for (int v = 0; v < 10; v++)
                if (c.values[v][0]) l.values.push_back({v, c.values[v][0]});
            out.push_back(l);
        }
        return out;
    }
};

// 25, 27: kind 2 (attack); 5, 3: kind 0; 205: kind 21 (magic); 385: kind 32
// (item); 455: kind 48 (enemy); 541 is past the listed range.
const std::vector<u16> kMixed = {25, 205 | P, 5,     385, 205, 25 | CARD_FLAG_IN_DECK_1, 541, CARD_ID_EMPTY_SLOT,
                                 27, 455,     3 | P, 540};

// The slots are shuffled against the expected order. Lines go by category, plain before premium
// inside a category, then by kind: plain kinds 0 and 2 come before premium kind 0, although card
// 25 stands ahead of card 5 in the collection.
TEST_F(MsChargeTest, ListSkipsDeckAndOutOfRangeCardsInItsOrder) {
    Collection(kMixed);
    // Card 540 is listed and 541 is not, which pins the upper end of the range. Its kind and value
    // are read from the card table, so the expected line does not repeat that table's numbers.
    const u16 k540 = GetCardDef(540)->kind;
    // clang-format off
    const std::vector<Line> expected = {
        {0, 0, {{5, 1}}},  {2, 0, {{5, 1}, {7, 1}}}, {0, 1, {{3, 1}}},
        {21, 0, {{5, 1}}}, {21, 1, {{5, 1}}},        {32, 0, {{5, 1}}},
        {48, 0, {{5, 1}}}, {k540, 0, {{GetCardDef(540)->value, 1}}},
    };
    // clang-format on
    EXPECT_TRUE(Lines() == expected);
    // Twelve slots less the empty one, the deck's copy of 25 and card 541 leave 9.
    EXPECT_EQ(list.cardTotal, 9);
    // Four attack cards (25, 5, 27 and premium 3) share three lines, since 25 and 27 are two
    // values of kind 2.
    EXPECT_EQ(list.categoryCardCount[0], 4);
    EXPECT_EQ(list.categoryEntryCount[0], 3);
    // The starts are running sums of the lines before each category: 3 attack lines, then 2 magic
    // lines make 5, then 1 item line makes 6.
    EXPECT_EQ(list.categoryStart[1], 3);
    EXPECT_EQ(list.categoryStart[2], 5);
    EXPECT_EQ(list.categoryStart[3], 6);
    EXPECT_EQ(list.deckCardCount, 1);
    // Counts every slot that is not empty, so the deck's copy and the unlisted 541 are in it: 12 -
    // 1 = 11.
    EXPECT_EQ(list.collectionCount, 11);
    EXPECT_EQ(cards[1].cardId, 21) << "the catalogue number";
    EXPECT_EQ(cards[1].values[7][1], 27) << "the last card met of the value";
    // The last argument limits how many lines are searched. The premium magic line has index 4, so
    // it is found among the first 8 lines but not among the first 4, which end at index 3.
    EXPECT_EQ(FindMsCard(&list, 21, 1, 8), 4);
    EXPECT_EQ(FindMsCard(&list, 21, 1, 4), -1);
}

TEST_F(MsChargeTest, EmptyCollectionListsNothing) {
    Collection({});
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(list.cardTotal, 0);
    EXPECT_EQ(cards[0].cardId, MS_CARD_ID_EMPTY);
}

TEST_F(MsChargeTest, SaleAddsPointsAndClearsTheSlot) {
    Collection(kMixed);
    gGameState.progression.pomkinPoints = 100;
    u16 worth = GetCardPomkinPointValue(25);
    // With a worth of 0 the check on the points below could not tell a sale from a refusal.
    ASSERT_GT(worth, 0);
    EXPECT_EQ(GetMsChargeCardPoints(&list, 1, 5), worth);
    EXPECT_EQ(MsChargeSellCard(&list, 1, 5), 1);
    EXPECT_EQ(gGameState.progression.pomkinPoints, 100u + worth);
    EXPECT_EQ(gCardCollection[0], CARD_ID_EMPTY_SLOT);
    EXPECT_EQ(gCardCollection[5], 25 | CARD_FLAG_IN_DECK_1) << "the deck's copy stays";
    // Only the count of this value drops. The line stays in place, as it still holds card 27, so
    // the line numbers used below remain valid.
    EXPECT_EQ(cards[1].values[5][0], 0);
    EXPECT_EQ(list.cardTotal, 8);
    EXPECT_EQ(list.categoryCardCount[0], 3);
    EXPECT_EQ(list.collectionCount, 10);
    EXPECT_EQ(MsChargeSellCard(&list, 1, 5), 0) << "no card of that value left";
    // Premium lines sell the premium card.
    EXPECT_EQ(MsChargeSellCard(&list, 2, 3), 1);
    EXPECT_EQ(gCardCollection[10], CARD_ID_EMPTY_SLOT);
    // A card gone from the collection leaves the line as it is.
    gCardCollection[8] = CARD_ID_EMPTY_SLOT;
    u32 points = gGameState.progression.pomkinPoints;
    EXPECT_EQ(MsChargeSellCard(&list, 1, 7), 0);
    EXPECT_EQ(cards[1].values[7][0], 1);
    EXPECT_EQ(gGameState.progression.pomkinPoints, points);
}

TEST_F(MsChargeTest, SaleOutcomes) {
    // The point totals in the cases are chosen for a card worth exactly 10, so another worth would
    // move the limit they test.
    ASSERT_EQ(GetCardPomkinPointValue(31), 10) << "fixture: a 10-point card";
    // A sale may bring the points to 99999 but not beyond: 99989 + 10 goes on to the question,
    // 99990 + 10 is refused. The last two cases both list a single card. They differ in the whole
    // collection, where the deck's card 5 makes two cards, so only the first of them gets the
    // notice.
    struct Case {
        const char* what;
        std::vector<u16> ids;
        u32 points;
        MsChargeSaleOutcome outcome;
    } cases[] = {
        {"99990 and 10 points reach 100000", {31, 5}, 99990, MS_CHARGE_SALE_REFUSED},
        {"99989 and 10 points stay below", {31, 5}, 99989, MS_CHARGE_SALE_QUESTION},
        {"the collection's last card", {31}, 0, MS_CHARGE_SALE_NOTICE},
        {"the last card outside the decks, one in a deck", {31, 5 | CARD_FLAG_IN_DECK_2}, 0, MS_CHARGE_SALE_QUESTION},
    };
    for (const Case& c : cases) {
        Collection(c.ids);
        gGameState.progression.pomkinPoints = c.points;
        s32 line = FindMsCard(&list, GetCardDef(31)->kind, 0, MS_CARD_LINES);
        EXPECT_EQ(GetMsChargeSaleOutcome(&list, line, 1), c.outcome) << c.what;
    }
}

TEST_F(MsChargeTest, RemovingALineMovesTheRestUp) {
    Collection(kMixed);
    // Takes out the kind 2 line, so premium kind 0 moves from index 2 to 1. The starts of later
    // categories each drop by one, from 3 to 2 and from 6 to 5, or the tabs would point one line
    // too far.
    MsChargeRemoveCard(&list, 1);
    EXPECT_EQ(cards[1].kind, 0);
    EXPECT_EQ(cards[1].premium, 1);
    EXPECT_EQ(list.categoryEntryCount[0], 2);
    EXPECT_EQ(list.categoryStart[1], 2);
    EXPECT_EQ(list.categoryStart[3], 5);
    // Moving the lines up frees the last one, which must read as empty.
    EXPECT_TRUE(MsCardIsEmpty(&cards[MS_CARD_LINES - 1]));
    EXPECT_EQ(Lines().size(), 7u);
}

TEST(MsChargePomkin, SalePoseThenThePendingOne) {
    struct Case {
        const char* what;
        // A pose asked for during the sale is kept until the sale pose ends. With none asked for,
        // the earlier pose returns.
        s16 askedDuringSale;  // -1: none
        s16 after;
    } cases[] = {{"back to the pose it had", -1, 1}, {"the pose asked meanwhile", 0, 0}};
    for (const Case& c : cases) {
        MsChargePomkin p = {1, -1, 0};
        MsChargeStartSale(&p);
        std::vector<s16> started;
        for (int f = 1; f <= 200; f++) {
            // Frame 50 lies well inside the sale pose, so the request must not show up in the
            // started poses until frame 180.
            if (f == 50 && c.askedDuringSale >= 0) MsChargeSetPomkinPose(&p, c.askedDuringSale);
            s16 s = MsChargeStepPomkin(&p);
            // Packs the frame and the pose into one number: pose 1 started on frame 180 becomes
            // 1801. A negative step result means that no pose started on that frame.
            if (s >= 0) started.push_back(s16(f * 10 + s));
        }
        EXPECT_EQ(started, (std::vector<s16>{10 + MS_CHARGE_SALE_ANIM, s16(1800 + c.after)})) << c.what;
    }
}

TEST(MsChargeNotice, EmptyLanguagesFallBackToEnglish) {
    // gLanguage is global and is put back at the end. The ASSERT that could leave the test early
    // comes before the first change to it.
    const u8 saved = gLanguage;
    const std::string english = gMsChargeNoticeTextByLanguage.strings[0];
    ASSERT_FALSE(english.empty());
    for (u8 lang = 0; lang < 5; lang++) {
        gLanguage = lang;
        EXPECT_EQ(reinterpret_cast<const char*>(GetMsChargeNoticeText()), english) << "language " << int(lang);
    }
    gLanguage = saved;
}

// The screen through the main loop.
struct MsChargeScreenTest : DebugModesTest {
    SoundRecorder sounds;
    // Collection, points and the optional art have to be in place before the mode starts, since
    // the screen builds its list from them. Each call boots and resets again, so a test can open
    // the screen once per case.
    void Open(std::vector<u16> ids, u32 points, bool art = false) {
        if (art) LoadMenus2CardScreensCart();
        Boot(nullptr);
        ResetGameState();
        for (u16& s : gCardCollection) s = CARD_ID_EMPTY_SLOT;
        for (size_t i = 0; i < ids.size(); i++) gCardCollection[i] = ids[i];
        gCardCount = u16(ids.size());
        gGameState.progression.pomkinPoints = points;
        SwitchTo(&gModeMsCharge);
        Run(20);
        ASSERT_EQ(GetMsChargeState(), MS_CHARGE_STATE_MENU);
        // Drops the sounds of entering, so that later checks see only those of the test's own
        // keys.
        sounds.songs.clear();
    }
    s32 Index() { return CardGridSelectedIndex(GetMsChargeGrid()); }
    // The cursor onto line `line` of the all tab (the first grid row).
    void To(s32 line) {
        // Counts from index 0, so it is meant for a freshly opened screen and for lines within the
        // first row.
        for (s32 i = 0; i < line; i++) Press({DPAD_RIGHT});
        ASSERT_EQ(Index(), line);
    }
};

TEST_F(MsChargeScreenTest, SellingTheLastCardOfALine) {
    // Lines: kind 0 (5), then 31's kind; 31 is worth 10 points.
    Open({5, 31, 5}, 100);
    // A reference to the screen's own list, so the reads after the sale see the updated counts.
    const MsChargeList& list = *GetMsChargeList();
    const s32 line = FindMsCard(&list, GetCardDef(31)->kind, 0, MS_CARD_LINES);
    ASSERT_EQ(line, 1);
    To(line);
    Press({A_BUTTON});
    ASSERT_EQ(GetMsChargeMenuState(), MS_CHARGE_MENU_STATE_VALUE);
    EXPECT_EQ(GetMsChargePomkin()->anim, 1) << "the shopkeeper turns to the card";
    Press({A_BUTTON});
    ASSERT_EQ(GetMsChargeMenuState(), MS_CHARGE_MENU_STATE_CONFIRM);
    // Emptied just before the answer, so that the front entry is the first sound of the sale
    // itself.
    sounds.songs.clear();
    Press({A_BUTTON});  // yes
    EXPECT_EQ(gGameState.progression.pomkinPoints, 110u);
    EXPECT_EQ(gCardCollection[1], CARD_ID_EMPTY_SLOT);
    EXPECT_EQ(sounds.songs.front(), 210);
    EXPECT_EQ(GetMsChargeMenuState(), MS_CHARGE_MENU_STATE_GRID) << "the line is gone";
    EXPECT_EQ(Index(), 0) << "the cursor steps back";
    EXPECT_EQ(list.categoryEntryCount[0] + list.categoryEntryCount[1] + list.categoryEntryCount[2] +
                  list.categoryEntryCount[3],
              1);
    // The sale pose lasts 180 frames, then the pose asked for (0) comes back.
    EXPECT_EQ(GetMsChargePomkin()->anim, MS_CHARGE_SALE_ANIM);
    // Still inside the 180 frames. The 12 frames that follow bring the wait to 182 and so past the
    // end.
    Run(170);
    EXPECT_EQ(GetMsChargePomkin()->anim, MS_CHARGE_SALE_ANIM);
    Run(12);
    EXPECT_EQ(GetMsChargePomkin()->anim, 0);
}

TEST_F(MsChargeScreenTest, RefusalsAndTheNotice) {
    struct Case {
        const char* what;
        std::vector<u16> ids;
        u32 points;
        MsChargeMenuState after;
        u16 song;
    } cases[] = {
        {"99990 points and a 10-point card", {31, 5}, 99990, MS_CHARGE_MENU_STATE_VALUE, 105},
        {"the collection's last card", {31}, 0, MS_CHARGE_MENU_STATE_NOTICE, 103},
    };
    // Card 31 is in slot 0 in both cases, which lets one check show that it was not sold. The
    // exact sound list also rules out a second sound beside the refusal or the notice.
    for (const Case& c : cases) {
        Open(c.ids, c.points);
        To(FindMsCard(GetMsChargeList(), GetCardDef(31)->kind, 0, MS_CARD_LINES));
        Press({A_BUTTON});
        sounds.songs.clear();
        Press({A_BUTTON});
        EXPECT_EQ(GetMsChargeMenuState(), c.after) << c.what;
        EXPECT_EQ(sounds.songs, std::vector<u16>{c.song}) << c.what;
        EXPECT_EQ(gGameState.progression.pomkinPoints, c.points) << c.what;
        EXPECT_EQ(gCardCollection[0], 31) << c.what;
    }
}

TEST_F(MsChargeScreenTest, LeavingToTheShopOrTheField) {
    struct Case {
        const char* what;
        std::vector<u16> ids;
        std::vector<u16> keys;
        const char* mode;
    } cases[] = {
        {"B in the grid", {5}, {B_BUTTON}, "mode_ms_top"},
        {"START in the grid", {5}, {START_BUTTON}, "Mode_Map"},
        {"B on an empty tab", {5 | CARD_FLAG_IN_DECK_1}, {B_BUTTON}, "mode_ms_top"},
    };
    // The mode names are compared as prefixes of the latest request, so Mode_Map covers both field
    // modes. Only the way back to the shop has its argument checked.
    for (const Case& c : cases) {
        Open(c.ids, 0);
        Press(c.keys);
        Run(30);
        ASSERT_FALSE(requests.empty()) << c.what;
        // The field comes back in its mode for the floor (Mode_MapFld, Mode_MapFix).
        EXPECT_EQ(requests.back().name.rfind(c.mode, 0), 0u) << c.what << ": " << requests.back().name;
        if (std::string(c.mode) == "mode_ms_top") {
            EXPECT_EQ(requests.back().arg, 2) << c.what;
        }
    }
    // The only card is in a deck, so the list is empty and the cursor stays on the tabs. Down has
    // no grid to enter and plays sound 105.
    Open({5 | CARD_FLAG_IN_DECK_1}, 0);
    EXPECT_EQ(GetMsChargeMenuState(), MS_CHARGE_MENU_STATE_TAB) << "nothing to sell";
    Press({DPAD_DOWN});
    EXPECT_EQ(sounds.songs, std::vector<u16>{105});
}

TEST_F(MsChargeScreenTest, CardBackPremiumSparkleAndTheAnimations) {
    // Lines: kind 0 plain (the selected), kind 0 premium, a magic card.
    Open({5, 3 | P, 205}, 100, true);
    const u32 pomkin = AssetAddr(ASSET_MS_CHARGE_POMKIN_TILES), highlight = AssetAddr(ASSET_MS_CHARGE_HIGHLIGHT_TILES);
    const u32 card00 = AssetAddr(ASSET_CARD00_PALETTE);
    const std::vector<DrawnSprite> drawn = FrameSprites();
    const CardBackRecord& attackBack = GBA_PTR(const CardBackRecord, AssetAddr(ASSET_CARD_BACKS))[0];
    const std::vector<DrawnSprite> back = DrawnFrom(DrawnAt(drawn, 24, 92), attackBack.tiles);
    ASSERT_EQ(back.size(), 1u) << "the attack card's back under the selected card";
    EXPECT_EQ(back[0].frame, attackBack.gfx);
    EXPECT_EQ(back[0].palette, card00);
    const u32 sparkle = AssetAddr(ASSET_CARD_PREMIUM_SMALL_TILES);
    // The grid cells here are 23 pixels apart, at x 181, 204 and 227. The premium line is the
    // second, so its sparkle belongs at 204 alone.
    const std::vector<DrawnSprite> premium = DrawnFrom(DrawnAt(drawn, 204, 47), sparkle);
    ASSERT_EQ(premium.size(), 1u) << "the premium cell's sparkle";
    EXPECT_EQ(premium[0].palette, card00);
    EXPECT_TRUE(DrawnFrom(DrawnAt(drawn, 181, 47), sparkle).empty()) << "no sparkle on a plain cell";
    EXPECT_TRUE(DrawnFrom(DrawnAt(drawn, 227, 47), sparkle).empty()) << "no sparkle on a plain cell";
    // The shopkeeper and the hand share one tile set, as do the arrow and the highlight. The
    // priority tells them apart, for example 2100 against 2000.
    struct Case {
        const char* what;
        u32 tiles;
        int priority;
        AssetId frames;
        u32 anim;
    };
    const Case grid[] = {
        {"the shopkeeper's pose 0", pomkin, 2100, ASSET_MS_CHARGE_POMKIN_FRAMES, 0},
        {"the hand cursor", pomkin, 2000, ASSET_MS_CHARGE_POMKIN_FRAMES, 3},
        {"the category arrow", highlight, 2000, ASSET_MS_CHARGE_HIGHLIGHT_FRAMES, 1},
        {"the cell highlight", highlight, 2010, ASSET_MS_CHARGE_HIGHLIGHT_FRAMES, 2},
    };
    // The frames seen over 12 screen frames must equal the animation's own frames, so both a stuck
    // sprite and a wrong animation fail.
    for (const Case& c : grid)
        EXPECT_EQ(FramesShown(12, DrawnWith(c.tiles, c.priority)), Menus2AnimFrames(c.frames, c.anim)) << c.what;
    // A opens the value cursor: the shopkeeper turns, the highlight changes.
    Press({A_BUTTON});
    ASSERT_EQ(GetMsChargeMenuState(), MS_CHARGE_MENU_STATE_VALUE);
    const Case value[] = {
        {"the shopkeeper's pose 1", pomkin, 2100, ASSET_MS_CHARGE_POMKIN_FRAMES, 1},
        {"the value highlight", highlight, 2010, ASSET_MS_CHARGE_HIGHLIGHT_FRAMES, 0},
    };
    for (const Case& c : value)
        EXPECT_EQ(FramesShown(12, DrawnWith(c.tiles, c.priority)), Menus2AnimFrames(c.frames, c.anim)) << c.what;
    Press({A_BUTTON});  // ask
    ASSERT_EQ(GetMsChargeMenuState(), MS_CHARGE_MENU_STATE_CONFIRM);
    EXPECT_EQ(FramesShown(12, DrawnWith(AssetAddr(ASSET_POMKIN_FL00_TILES), 0)),
              Menus2AnimFrames(ASSET_POMKIN_FL00_FRAMES, 0))
        << "the yes/no cursor";
    // Two other cards remain, so this sale meets the question and not the notice for the last
    // card.
    Press({A_BUTTON});  // yes
    ASSERT_EQ(gCardCollection[0], CARD_ID_EMPTY_SLOT) << "sold";
    EXPECT_EQ(FramesShown(12, DrawnWith(pomkin, 2100)),
              Menus2AnimFrames(ASSET_MS_CHARGE_POMKIN_FRAMES, MS_CHARGE_SALE_ANIM))
        << "the sale animation";
}

}  // namespace
