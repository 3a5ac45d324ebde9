// The deck editor's sprites as the frame draws them: the hand, the cursor
// frames, the key cursor and both sparkles step through their animations;
// the hand and the texts take their own palettes; the previewed card's name
// takes its category's colours until the mode closes; the button labels of
// every view.
#include <set>
#include <vector>

#include "deck_fixture.h"
#include "sprite.h"

namespace {

// Tests look at the sprite table a frame built, not at the editor's own idea of what it shows.
// Drawn runs a frame and copies the table, With picks the entries that use one tile set, and
// FramesOf gathers the frames they go through over time. Expected frames and palettes are compared
// by address, so they must be the very asset entries. Colours are the exception and are read from
// palette memory.
struct DeckScreenDrawTest : DeckFixture {
    // One frame, keeping the sprite table it drew.
    std::vector<SpriteEntry> Drawn(u16 keys = 0) {
        // The same steps as the fixture's Frame, with the table copied between the main loop and
        // the VBlank handler. The copy stays valid when later frames rebuild the table.
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        MainLoopFrame();
        std::vector<SpriteEntry> v(gSpriteWork->entries, gSpriteWork->entries + gSpriteWork->entryCount);
        if (gIntrTable[INTR_SLOT_VBLANK]) gIntrTable[INTR_SLOT_VBLANK]();
        gFrameCounter++;
        return v;
    }
    // Null tiles give an empty result, so a tile set that is not loaded reads as not drawn instead
    // of matching entries without tiles.
    static std::vector<SpriteEntry> With(const std::vector<SpriteEntry>& all, const ObjTiles* tiles) {
        std::vector<SpriteEntry> v;
        for (const SpriteEntry& e : all)
            if (tiles && e.tiles.get() == tiles) v.push_back(e);
        return v;
    }
    // The frames the sprites of `tiles` show over `frames` frames.
    std::set<const u16*> FramesOf(const GbaPtr<ObjTiles>* tiles, int frames = 3 * kDeckAnimStep) {
        // Three animation steps hold at least one full step of both frames of a two-frame
        // animation, whatever its phase at the start. A set drops repeats, and comparing it whole
        // also catches a frame that does not belong. The tile pointer is read anew on each pass
        // because the editor may replace the tiles meanwhile.
        std::set<const u16*> seen;
        for (int i = 0; i < frames; i++)
            for (const SpriteEntry& e : With(Drawn(), tiles->get())) seen.insert(e.sprite.get());
        return seen;
    }
    // Turns frame numbers of an asset table into the addresses that sprite entries carry.
    static std::set<const u16*> Frames(AssetId table, std::initializer_list<u32> indices) {
        std::set<const u16*> s;
        for (u32 i : indices) s.insert(DeckAssetFrame(table, i));
        return s;
    }
    // An object palette is 16 colours of 2 bytes, so palette 3 starts at byte 96 and its colour 1
    // is the second halfword there.
    static u16 ObjColour(const ObjPalette* p, u32 colour) {
        return GBA_PTR(const u16, OBJ_PLTT + 32u * p->index)[colour];
    }
};

TEST_F(DeckScreenDrawTest, HandAndCursorFramesPlayTheirAnimations) {
    Give(0, {ATTACK_V1, ATTACK_V5});
    // A card outside the decks is needed later: without one, add mode would have no kind whose
    // value cells could be opened.
    Collect({ATTACK_G1_V1});
    ASSERT_TRUE(Open());
    DeckMenuWork* w = W();
    const GbaPtr<ObjTiles>* hand = &w->tiles;
    const GbaPtr<ObjTiles>* cursor = &w->tiles2;
    EXPECT_EQ(FramesOf(hand), Frames(ASSET_HAND_CURSOR_FRAMES, {4, 5})) << "the deck list: pointing at a tab";

    Press(DPAD_LEFT);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckGrid));
    EXPECT_EQ(FramesOf(hand), Frames(ASSET_HAND_CURSOR_FRAMES, {0, 1})) << "the grid: pointing at a cell";
    EXPECT_EQ(FramesOf(cursor), Frames(ASSET_DECK_CARD_CURSOR_FRAMES, {0, 1})) << "the grid's cursor frame";
    Press(A_BUTTON);
    ASSERT_EQ(w->holding, 1);
    EXPECT_EQ(FramesOf(hand), Frames(ASSET_HAND_CURSOR_FRAMES, {8, 9})) << "holding a card";
    // Ends the hold first, so that R is pressed from the plain grid.
    Press(B_BUTTON);

    // The value cells' frame, from its own tiles.
    Press(R_BUTTON);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuAddGrid));
    Run(8);
    Press(A_BUTTON);
    ASSERT_TRUE(In(UpdateDeckMenuAddValueSelect));
    EXPECT_EQ(FramesOf(cursor), Frames(ASSET_DECK_ROW_CURSOR_FRAMES, {0, 1}));
    // The grid's frame and the value cells' frame share tiles2, and the source is swapped on entry
    // and on return. The frame set alone would not show that the tiles came along.
    EXPECT_EQ(w->tiles2->src.get(), DeckAsset(ASSET_DECK_ROW_CURSOR_TILES));
    Press(B_BUTTON);
    EXPECT_EQ(w->tiles2->src.get(), DeckAsset(ASSET_DECK_CARD_CURSOR_TILES)) << "back to the grid's frame";
}

TEST_F(DeckScreenDrawTest, SecondCharactersMenuAnimatesItsHandAndCursorFrame) {
    gGameState.flags |= GAME_FLAG_DORRAN;
    InitDorranDeckForWorld(4);
    ModeRequest(&gModeDeck, 0);
    // W() is null until the mode's task exists, so it is tested before the flag is read.
    for (int i = 0; i < 300 && !(W() && W()->handVisible); i++) Frame();
    ASSERT_TRUE(W() && W()->handVisible);
    EXPECT_EQ(FramesOf(&W()->tiles), Frames(ASSET_HAND_CURSOR_FRAMES, {0, 1}));
    EXPECT_EQ(FramesOf(&W()->tiles2), Frames(ASSET_DECK_CARD_CURSOR_FRAMES, {0, 1}));
}

TEST_F(DeckScreenDrawTest, KeyCursorPlaysTheAnimationOfItsKey) {
    ASSERT_TRUE(Open());
    Press(A_BUTTON);
    Press(DPAD_DOWN);
    Press(A_BUTTON);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuKeyboard));
    const GbaPtr<ObjTiles>* key = &W()->tiles11;
    // The asset is a table of 32-bit cartridge addresses, one per sprite frame. Both the table and
    // the entry read from it go through GBA_PTR to become usable pointers. Entries 0 and 1 belong
    // to character keys, 2 and 3 to END.
    const u32 sprites = u32(uintptr_t(DeckAssetByLanguage(ASSET_DECK_KEYBOARD_CURSOR_SPRITES_BY_LANGUAGE)));
    auto frames = [&](u32 a, u32 b) {
        return std::set<const u16*>{GBA_PTR(const u16, GBA_PTR(const u32, sprites)[a]),
                                    GBA_PTR(const u16, GBA_PTR(const u32, sprites)[b])};
    };
    EXPECT_EQ(FramesOf(key), frames(0, 1)) << "on a character key";
    Press(START_BUTTON);
    ASSERT_EQ(W()->onEndKey, 1);
    EXPECT_EQ(FramesOf(key), frames(2, 3)) << "on END";
}

TEST_F(DeckScreenDrawTest, PremiumSparklesOfGridAndPreviewAnimate) {
    // The premium flag is part of the collection entry beside the card id, so it travels with the
    // card into the deck.
    Give(0, {u16(ATTACK_V1 | CARD_FLAG_PREMIUM)});
    ASSERT_TRUE(Open());
    const GbaPtr<ObjTiles>* shared = &gCardUiSpriteState.tiles;
    EXPECT_EQ(FramesOf(shared), Frames(ASSET_CARD_PREMIUM_SMALL_FRAMES, {0, 1})) << "the grid card's sparkle";

    Press(L_BUTTON);  // remove mode: the preview of the premium card
    ASSERT_TRUE(RunUntil(UpdateDeckMenuRemoveGrid));
    // The preview has its own sparkle tiles in the work record, unlike the grid cards, which share
    // one set in gCardUiSpriteState.
    const GbaPtr<ObjTiles>* sparkle = &W()->tiles10;
    ASSERT_NE(sparkle->get(), nullptr);
    EXPECT_EQ(FramesOf(sparkle), Frames(ASSET_CARD_PREMIUM_FRAMES, {0, 1})) << "the preview's sparkle";
}

TEST_F(DeckScreenDrawTest, HandAndTextsDrawInTheirPalettes) {
    Give(0, {ATTACK_V1});
    ASSERT_TRUE(Open());
    const DeckMenuWork* w = W();
    // Hand and names are taken from one and the same frame. Deck 1 is shown, so its name is drawn
    // from textSlots and that of deck 2 from entry 1 of textSlots2.
    const std::vector<SpriteEntry> all = Drawn();
    const std::vector<SpriteEntry> hand = With(all, w->tiles);
    ASSERT_EQ(hand.size(), 1u);
    EXPECT_EQ(hand[0].palette->src.get(), DeckAsset(ASSET_DIALOG_BOX_PALETTE)) << "the hand's own palette";
    const std::vector<SpriteEntry> shown = With(all, w->textSlots[0].tiles);
    const std::vector<SpriteEntry> other = With(all, w->textSlots2[1].tiles);
    ASSERT_FALSE(shown.empty());
    ASSERT_FALSE(other.empty());
    EXPECT_EQ(shown[0].palette->src.get(), DeckAsset(ASSET_DIALOG_BOX_PALETTE)) << "the shown deck's name";
    EXPECT_EQ(other[0].palette->src.get(), DeckAsset(ASSET_DECK_MENU_TEXT_PALETTE)) << "another deck's name";
    Press(DPAD_LEFT);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckGrid));
    const std::vector<SpriteEntry> cursor = With(Drawn(), w->tiles2);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(cursor[0].palette->src.get(), DeckAsset(ASSET_DECK_MENU_TEXT_PALETTE)) << "the cursor frame";
}

TEST_F(DeckScreenDrawTest, PreviewedNameTakesItsCategoryColoursUntilTheModeCloses) {
    Give(0, {ATTACK_V1});
    // The attack card is already in the shown deck, so the magic card is what add mode can offer
    // and preview.
    Collect({MAGIC_V1});
    ASSERT_TRUE(Open());
    const DeckMenuWork* w = W();
    // The palette object stays the same throughout; what changes is colours 1 and 2 of its row in
    // palette memory. A category's pair is the base plus twice its number, and that plus one.
    const ObjPalette* text = w->palette4;
    ASSERT_NE(text, nullptr);
    Press(R_BUTTON);  // add mode: the preview of the magic card
    ASSERT_TRUE(RunUntil(UpdateDeckMenuAddGrid));
    // The catalogue's placeholder rows have no names: the description shows
    // the text palette.
    ASSERT_GT(w->textSlotCount5, 0);
    const std::vector<SpriteEntry> description = With(Drawn(), w->textSlots5[0].tiles);
    ASSERT_FALSE(description.empty());
    EXPECT_EQ(description[0].palette.get(), text) << "the preview's texts in the text palette";
    EXPECT_EQ(ObjColour(text, 1), kDeckCategoryInk + 2 * CARD_CATEGORY_MAGIC);
    EXPECT_EQ(ObjColour(text, 2), kDeckCategoryInk + 2 * CARD_CATEGORY_MAGIC + 1);
    Press(B_BUTTON);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckSelect));
    EXPECT_EQ(ObjColour(text, 1), kDeckTextFace) << "restored when the mode closes";
    EXPECT_EQ(ObjColour(text, 2), kDeckTextShadow);
}

// The prompts' dialogs hide the hand drawn for every view; the prompts
// draw their own.
TEST_F(DeckScreenDrawTest, ThePromptsDrawTheHandOverTheirDialog) {
    Give(0, {ATTACK_V1});
    Collect({MAGIC_V1});
    ASSERT_TRUE(Open());
    struct Case {
        const char* prompt;
        std::vector<u16> keys;  // from the deck list; 0 waits for the delete grid
        u8 view;
        std::vector<u16> back;  // to the deck list
    } cases[] = {
        {"clear", {A_BUTTON, DPAD_DOWN, DPAD_DOWN, A_BUTTON}, DECK_MENU_VIEW_CLEAR_PROMPT, {B_BUTTON, B_BUTTON}},
        {"delete", {A_BUTTON, DPAD_UP, A_BUTTON, 0, A_BUTTON, A_BUTTON}, DECK_MENU_VIEW_DELETE_PROMPT, {}},
    };
    // The second case has no way back and leaves its prompt open, so it must stay last: a
    // following case would wait here for a deck list that does not come.
    for (const Case& c : cases) {
        ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckSelect)) << c.prompt;
        for (u16 key : c.keys) {
            if (key)
                Press(key);
            else
                ASSERT_TRUE(RunUntil(UpdateDeckMenuDeleteGrid)) << c.prompt;
        }
        ASSERT_EQ(W()->view, c.view) << c.prompt;
        ASSERT_EQ(W()->popupActive, 1) << c.prompt;
        // Exactly one, so the prompt's hand replaces the view's and is not drawn on top of a
        // second one.
        EXPECT_EQ(With(Drawn(), W()->tiles).size(), 1u) << c.prompt << ": the hand";
        for (u16 key : c.back) Press(key);
    }
}

TEST_F(DeckScreenDrawTest, ButtonLabelsOfEveryView) {
    Give(0, {ATTACK_V1});
    Collect({MAGIC_V1});
    ASSERT_TRUE(Open());
    const DeckMenuWork* w = W();
    struct Case {
        const char* view;
        u16 key;  // pressed first (0: none)
        DeckState state;
        bool remove, add;  // the labels drawn
    } cases[] = {
        {"deck list", 0, UpdateDeckMenuDeckSelect, true, true},
        {"deck grid", DPAD_LEFT, UpdateDeckMenuDeckGrid, true, true},
        {"deck filter", SELECT_BUTTON, UpdateDeckMenuDeckFilter, true, true},
        {"add grid", R_BUTTON, UpdateDeckMenuAddGrid, true, true},
        {"add filter", SELECT_BUTTON, UpdateDeckMenuCollectionFilter, true, false},
        {"remove grid", L_BUTTON, UpdateDeckMenuRemoveGrid, true, true},
        {"remove filter", SELECT_BUTTON, UpdateDeckMenuDeckFilter, false, true},
    };
    // The cases form a single walk, each key pressed in the view the previous case reached, so
    // their order matters. The deck filter appears twice with the same state function: entered
    // from the deck grid it shows both labels, from the remove grid it drops the remove label.
    for (const Case& c : cases) {
        if (c.key) Press(c.key);
        ASSERT_TRUE(RunUntil(c.state)) << c.view;
        Run(8);
        bool remove = false, add = false;
        // Both labels are drawn from the same tiles, so they are told apart by comparing positions
        // with the ones kept in the work record.
        for (const SpriteEntry& e : With(Drawn(), w->tiles5)) {
            remove |= e.x == w->removeLabelX && e.y == w->removeLabelY;
            add |= e.x == w->addLabelX && e.y == w->addLabelY;
        }
        EXPECT_EQ(remove, c.remove) << c.view << ": the remove label";
        EXPECT_EQ(add, c.add) << c.view << ": the add label";
    }
}

}  // namespace
