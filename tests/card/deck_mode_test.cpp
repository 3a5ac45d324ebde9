// The deck modes and what surrounds the editor: where leaving goes, the
// second story's tutorial modes and view-only menu, the counters' tiles and
// their registration, and a deck built by keys surviving a save and a load.
#include <cstdlib>

#include "deck_fixture.h"
#include "gba/memory.h"
#include "msg/msgwin.h"
#include "save.h"

namespace {

// These tests cross the border of the deck mode: they request modes, run frames until gCurrentMode
// changes, and look at what is left in game state, video memory or the save. The second story is
// chosen by setting GAME_FLAG_DORRAN and building its deck before the mode is requested. The
// counter test calls the drawing functions directly and needs one more frame before the tiles can
// be read.
struct DeckModeTest : DeckFixture {};

TEST_F(DeckModeTest, LeavingGoesWhereTheGameCameFrom) {
    struct Case {
        const char* name;
        u32 debugFlags;
        u16 systemFlags;
        u16 key;
        const Mode* next;
    } cases[] = {
        {"field, start", 0, 0, START_BUTTON, &gModeMapFix},
        {"field, b", 0, 0, B_BUTTON, &gModeMapFix},
        {"battle check", DEBUG_FLAG_CHKBTL, 0, B_BUTTON, &gModeChkbtl},
        {"link options", 0, SYSTEM_FLAG_LINK_ACTIVE, START_BUTTON, &gModeSioBtlOption},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        Give(0, {ATTACK_V1});
        ASSERT_TRUE(Open());
        // Set once the editor is open, so the destination has to be chosen from the flags as they
        // stand on leaving.
        gDebugFlags = k.debugFlags;
        gSystemFlags = k.systemFlags;
        u32 playTime = gGameState.playTime;
        Press(k.key);
        ASSERT_TRUE(RunUntilLeft(300));
        // Two frames in the next mode give the play time a chance to move, which it must not do
        // while linked.
        Run(2);
        EXPECT_EQ(gCurrentMode, k.next);
        if (k.systemFlags) {
            EXPECT_EQ(gGameState.playTime, playTime) << "no play time while linked";
        }
        // Cleared before the next case opens the editor, which would otherwise start out linked or
        // under a debug flag.
        gSystemFlags = 0;
        gDebugFlags = 0;
    }
}

TEST_F(DeckModeTest, SecondStoryDeckTutorialShowsItsMessageOnce) {
    // The start-up screen goes first: with a save an earlier test left in the
    // battery memory it moves on by itself, which must not replace the request.
    for (int i = 0; i < 10; i++) Frame();
    gGameState.flags |= GAME_FLAG_DORRAN;
    InitDorranDeckForWorld(1);
    ModeRequest(&gModeDorranDeckTutorial, 0);
    bool shown = false;
    for (int i = 0; i < 600 && gCurrentMode != &gModeDeck; i++) {
        // Collected over the frames because the window is closed again by the time the deck mode
        // starts. A is down for one frame in eight and released between, so the message receives
        // separate presses.
        shown |= IsMessageWindowOpen() != 0;
        Frame(i % 8 == 0 ? A_BUTTON : 0);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(gCurrentMode, &gModeDeck);
    EXPECT_TRUE(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_DORRAN_DECK);

    ModeRequest(&gModeDorranBtlTutorial, 42);
    for (int i = 0; i < 20 && gCurrentMode != &gModeBattle; i++) Frame();
    EXPECT_EQ(gCurrentMode, &gModeBattle);
    EXPECT_TRUE(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_DORRAN_BATTLE);
}

TEST_F(DeckModeTest, SecondCharactersMenuScrollsToRow33AndLeavesOnB) {
    gGameState.flags |= GAME_FLAG_DORRAN;
    InitDorranDeckForWorld(4);  // fixed list 3: 12 cards and an enemy card
    const u16 cards = GetDeck(0)->cardCount;
    ASSERT_EQ(cards, 13);
    ModeRequest(&gModeDeck, 0);
    // The menu's task does not exist until the requested mode has started, and W() is null until
    // then.
    for (int i = 0; i < 20 && !T(); i++) Frame();
    ASSERT_NE(T(), nullptr);
    EXPECT_STREQ(GetTaskName(T()), "Deckmenu2");
    int frames = 0;
    for (; frames < 300 && !W()->handVisible; frames++) Frame();
    EXPECT_GT(frames, 32) << "hidden through loading and slide-in";
    ASSERT_EQ(W()->view, DECK_MENU_VIEW_DECK_GRID);
    EXPECT_EQ(W()->handVisible, 1);
    std::vector<DeckCard2Work*> sprites = Cards();
    // The editor makes 99 sprites, one per slot; this menu makes them for the 13 cards. Index 12
    // falls at column 12 % 3 = 0 and row 12 / 3 = 4.
    ASSERT_EQ(sprites.size(), cards) << "filled slots only";
    EXPECT_EQ(sprites[12]->args.col, 0);
    EXPECT_EQ(sprites[12]->args.row, 4);
    EXPECT_EQ(W()->previewShown, 1);
    // Forty presses overrun the 33 rows, so the cursor ends on the last row, far below the 13
    // cards. The thumb ends at 124 here, where the editor's truncated steps end at 123.
    for (int i = 0; i < 40; i++) Press(DPAD_DOWN);
    EXPECT_EQ(W()->scrollRowEnd, DECK_GRID_ROWS);
    EXPECT_EQ(W()->thumbY >> 8, 124);
    EXPECT_EQ(W()->previewShown, 0) << "an empty row has no preview";
    // In the editor these two keys pick up a card and open the filter from the grid; here the deck
    // must stay as it was.
    Press(A_BUTTON);
    Press(SELECT_BUTTON);
    EXPECT_EQ(GetDeck(0)->cardCount, cards) << "view only";
    Press(B_BUTTON);
    ASSERT_TRUE(RunUntilLeft(200));
}

// Reads a tile of character block 0 after the frame's transfers.
static bool TileFilled(u32 offset, u8 fill) {
    // A 16-colour tile takes 32 bytes. The synthetic digit tiles are filled with a single byte,
    // base plus digit, so one comparison tells which digit was copied.
    const u8* t = GBA_PTR(const u8, VRAM_START + offset);
    for (int i = 0; i < 32; i++)
        if (t[i] != fill) return false;
    return true;
}

static int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) n++;
    return n;
}

TEST_F(DeckModeTest, CountersCopyDigitTilesAndRegisterThem) {
    Give(0, {ATTACK_V1});
    ASSERT_TRUE(Open());
    // The trace is on just for the draw calls, and stderr is captured over the same span, so the
    // line counts below belong to these seven calls.
    setenv("TAVRO_NUMERIC_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    DrawDeckCategoryCount(0, 0);
    DrawDeckCategoryCount(1, 5);
    DrawValueCount(3, 0);
    DrawValueCount(4, 12);
    DrawCpCost(7);
    DrawDeckCardCount(1, 7);
    DrawDeckCpCost(2, 1234, 56);
    std::string log = testing::internal::GetCapturedStderr();
    unsetenv("TAVRO_NUMERIC_TRACE");
    // The draw calls leave their tiles for the frame's transfers, so video memory is read after a
    // frame has run.
    Frame();
    // Categories and values take two tiles each, 64 bytes apart: category 1 starts at 864 + 64 =
    // 928 and value 4 at 3360 + 4 * 64. A count of zero uses the zero tile, while 5 is drawn as 0
    // and 5. For deck 3's CP, 1234 fills offsets 0 to 96 with its four digits, and the last digit
    // of 56 lies at 224.
    struct Tile {
        const char* name;
        u32 offset;
        u8 fill;
    } tiles[] = {
        {"category 0 empty", 864, DECK_CATEGORY_ZERO_FILL},
        {"category 0 empty 2", 896, DECK_CATEGORY_ZERO_FILL},
        {"category 1 tens", 928, DECK_CATEGORY_DIGIT_FILL + 0},
        {"category 1 ones", 960, DECK_CATEGORY_DIGIT_FILL + 5},
        {"value 3 empty", 3360 + 192, DECK_VALUE_ZERO_FILL},
        {"value 4 tens", 3360 + 256, DECK_VALUE_DIGIT_FILL + 1},
        {"value 4 ones", 3360 + 288, DECK_VALUE_DIGIT_FILL + 2},
        {"cp tens", 3296, DECK_VALUE_DIGIT_FILL + 0},
        {"cp ones", 3328, DECK_VALUE_DIGIT_FILL + 7},
        {"deck 2 count", 0x2C00 + 864 + 32, DECK_COUNT_DIGIT_FILL + 7},
        {"deck 2 of 99", 0x2C40 + 864, DECK_COUNT_DIGIT_FILL + 9},
        {"deck 3 cp thousands", 0x2C80 + 1728, DECK_COUNT_DIGIT_FILL + 1},
        {"deck 3 cp ones", 0x2C80 + 1728 + 96, DECK_COUNT_DIGIT_FILL + 4},
        {"player cp ones", 0x2C80 + 1728 + 224, DECK_COUNT_DIGIT_FILL + 6},
    };
    for (const Tile& t : tiles) EXPECT_TRUE(TileFilled(t.offset, t.fill)) << t.name;
    // One line per digit tile of the category and value counters.
    EXPECT_EQ(Count(log, "numeric-text: family=deck-category-zero byte=0 code=48 "), 2) << log;
    EXPECT_EQ(Count(log, "numeric-text: family=deck-category byte="), 2) << log;
    EXPECT_EQ(Count(log, "family=deck-category byte=192 code=53 "), 1) << log;
    EXPECT_EQ(Count(log, "numeric-text: family=deck-value-zero "), 2) << log;
    // Two lines come from the 12 of value 4 and two from the CP cost of 7, which shares this
    // family.
    EXPECT_EQ(Count(log, "numeric-text: family=deck-value byte="), 4) << log;
    EXPECT_EQ(Count(log, "size=32 style=13202"), 4) << log;
    // Palette row 11, entry 6 + 3 for value 3, which was drawn with a count of 0.
    EXPECT_EQ(PlttBase()[16 * 11 + 6 + 3], DECK_DIMMED_COLOUR) << "an empty value's label is dimmed";
}

TEST_F(DeckModeTest, ADeckBuiltByKeysSurvivesASaveAndALoad) {
    Give(0, {ATTACK_V1});
    Collect({ATTACK_V5, MAGIC_V1});
    ASSERT_TRUE(Open());
    Press(DPAD_DOWN);  // deck 2
    Press(R_BUTTON);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuAddGrid));
    Run(6);
    // The first A opens the value cells of the attack kind, and the next two add values 1 and 5.
    // When a kind has nothing left the editor falls back to the grid, and when the grid is empty
    // too it moves on to the filter.
    Press(A_BUTTON);
    Press(A_BUTTON);  // the attack card of value 1, which deck 1 holds too
    Press(A_BUTTON);  // value 5: the kind is used up
    ASSERT_TRUE(In(UpdateDeckMenuAddGrid));
    Press(A_BUTTON);
    Press(A_BUTTON);  // the magic card: the grid is empty
    ASSERT_TRUE(In(UpdateDeckMenuCollectionFilter));
    Press(B_BUTTON);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckSelect));
    Press(SELECT_BUTTON);  // equip it
    Press(A_BUTTON);
    Run(6);
    Press(START_BUTTON);
    ASSERT_TRUE(RunUntilLeft());
    const Deck built = *GetDeck(1);
    ASSERT_EQ(built.cardCount, 3);
    ASSERT_EQ(GetActiveDeckIndex(), 1);

    SaveWriteFileLarge(0);
    // Wipes collection, decks and the equipped index, so what matches afterwards must have come
    // from the file.
    ClearAll();
    ASSERT_TRUE(SaveLoadFileLarge(0));
    EXPECT_EQ(memcmp(GetDeck(1), &built, sizeof built), 0);
    EXPECT_EQ(GetActiveDeckIndex(), 1);
    EXPECT_TRUE(gCardCollection[built.cards[0]] & CARD_FLAG_IN_DECK_1) << "in both decks";
    EXPECT_TRUE(gCardCollection[built.cards[0]] & CARD_FLAG_IN_DECK_2);
}

}  // namespace
