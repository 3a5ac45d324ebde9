#pragma once
// Cartridge assets that the game knows by name but whose address the game
// program does not carry. One table for all of them.
//
// PLACEHOLDER DATA: rows marked `placeholder` hold an address chosen for
// synthetic cartridges, not the dump's own; a complete data set replaces the
// value without touching the code that reads it. Subsystems add their rows in
// their own section, keeping the enumeration and the table in the same order.
#include <cstddef>
#include <cstdint>

enum AssetId : uint16_t {
    // Sound
    ASSET_SONG_TABLE,

    // Cards and decks
    ASSET_DECK_MENU_TILES,
    ASSET_DECK_MENU_PALETTES,
    ASSET_DECK_MENU_TEXT_TILES,
    ASSET_DECK_MENU_TEXT_FRENCH_TILES,
    ASSET_DECK_MENU_TEXT_GERMAN_TILES,
    ASSET_DECK_MENU_TEXT_ITALIAN_TILES,
    ASSET_DECK_MENU_TEXT_SPANISH_TILES,
    ASSET_DECK_MENU_MAP,
    ASSET_DECK_REVIEW_GRID_MAP,
    ASSET_DECK_ADD_GRID_MAP,
    ASSET_DECK_REMOVE_GRID_MAP,
    ASSET_DECK_DELETE_GRID_MAP,
    ASSET_DEFAULT_BG_MAP,
    ASSET_DECK1_PANEL_MAP,
    ASSET_DECK2_PANEL_MAP,
    ASSET_DECK3_PANEL_MAP,
    ASSET_DECK_TAB_HIGHLIGHT_PALETTE,
    ASSET_DECK_DESCRIPTION_WINDOW_MAP,
    ASSET_DECK_CP_LABEL_MAP,
    ASSET_DECK_COLLECTION_INFO_MAP,
    ASSET_DECK_COLLECTION_ENEMY_INFO_MAP,
    ASSET_DECK_CARDS_IN_USE_MAP,
    ASSET_DECK_EQUIP_MARKER_TILES_BY_LANGUAGE,
    ASSET_DECK_CATEGORY_DIGIT_TILES,
    ASSET_DECK_CATEGORY_ZERO_TILES,
    ASSET_DECK_COUNT_DIGIT_TILES,
    ASSET_DECK_VALUE_DIGIT_TILES,
    ASSET_DECK_VALUE_ZERO_TILES,
    ASSET_UNK_09614406,
    ASSET_HAND_CURSOR_TILES,
    ASSET_HAND_CURSOR_FRAMES,
    ASSET_DECK_SCROLL_THUMB_TILES,
    ASSET_DECK_CARD_CURSOR_TILES,
    ASSET_DECK_CARD_CURSOR_FRAMES,
    ASSET_DECK_ROW_CURSOR_TILES,
    ASSET_DECK_ROW_CURSOR_FRAMES,
    ASSET_DECK_MENU_BAR_TILES,
    ASSET_DECK_TITLE_BANNER_TILES_BY_LANGUAGE,
    ASSET_DECK_TITLE_BANNER_PALETTE,
    ASSET_DECK_COMMAND_MENU_TILES_BY_LANGUAGE,
    ASSET_DECK_COMMAND_MENU_PALETTE,
    ASSET_DECK_BUTTON_LABEL_TILES_BY_LANGUAGE,
    ASSET_DIALOG_BOX_PALETTE,
    ASSET_DECK_MENU_TEXT_PALETTE,
    ASSET_CARD_BACKS,
    ASSET_CARD_CATEGORY_PALETTES,
    ASSET_CARD_KIND_DESCRIPTIONS,
    ASSET_CARD_PREMIUM_TILES,
    ASSET_CARD_PREMIUM_FRAMES,
    ASSET_CARD_VALUE_DIGIT_TILES,
    ASSET_CARD_VALUE_DIGIT_FRAMES,
    ASSET_CARD00_PALETTE,
    ASSET_CARD_PREMIUM_SMALL_TILES,
    ASSET_CARD_PREMIUM_SMALL_FRAMES,
    ASSET_CARD_ART_PLACEHOLDER,
    ASSET_DIALOG_BOX_TILES,
    ASSET_DIALOG_BOX_FRAMES,
    ASSET_DECK_KEYBOARD_CURSOR_TILES_BY_LANGUAGE,
    ASSET_DECK_KEYBOARD_CURSOR_SPRITES_BY_LANGUAGE,
    ASSET_DECK_KEYBOARD_CARET_TILES,
    ASSET_DECK_KEYBOARD0_TILES,
    ASSET_DECK_KEYBOARD1_TILES,
    ASSET_DECK_KEYBOARD2_TILES,
    ASSET_DECK_KEYBOARD_TEXT_TILES_BY_LANGUAGE,
    ASSET_DECK_KEYBOARD_MAP,
    ASSET_DECK_KEYBOARD_SYMBOL_MAP,
    ASSET_DECK_KEYBOARD_PALETTES,
    ASSET_DECK_KEYBOARD_DECK_NUMBER_TILES,
    ASSET_DORRAN_DECK_TITLE_BANNER_TILES_BY_LANGUAGE,
    ASSET_DORRAN_DECK_MENU_MAP,
    ASSET_DORRAN_DECK_EQUIP_MARKER_TILES_BY_LANGUAGE,
    ASSET_DORRAN_DECK_PANEL_MAP,
    // Developer modes
    ASSET_DEBUG_FONT_PALETTE,
    ASSET_DEBUG_FONT_8PX,
    ASSET_DEBUG_FONT_10PX,
    ASSET_DEBUG_FONT2_BANK0,
    ASSET_DEBUG_FONT2_BANK1,
    ASSET_PRINT_FONT_TILES,
    ASSET_PRINT_FONT_MAP,
    ASSET_PRINT_FONT_PALETTE,
    ASSET_DEBUG_MENU_BG_TILES,
    ASSET_DEBUG_MENU_BG_MAP,
    ASSET_DEBUG_MENU_BG_PALETTE,
    ASSET_DEBUG_CURSOR_TILES,
    ASSET_DEBUG_CURSOR_PALETTE,
    ASSET_DEBUG_CURSOR_ANIMS,
    ASSET_DEBUG_CURSOR_GFX,
    ASSET_DUMMY_BG_TILES,
    ASSET_DUMMY_BG_MAP,
    ASSET_DUMMY_BG_PALETTE,
    ASSET_MAPCHK_WORLD_NAMES,
    // Battle
    ASSET_TUTORIAL_DECK,           // a Deck whose cards index the id table below
    ASSET_TUTORIAL_DECK_CARD_IDS,  // u16 card ids
    ASSET_ENEMY_CARD_BACKS,        // CardBack records of the enemy card frames

    ASSET_COUNT
};

struct AssetAddress {
    AssetId id;
    const char* name;
    uint32_t addr;
    bool placeholder;
};

#define DECK_ASSET_ADDR(n) (0x09C00000u + 0x4000u * (n))

inline constexpr AssetAddress gAssetAddresses[] = {
    // Sound
    {ASSET_SONG_TABLE, "gSongTable", 0x08F00000u, true},

    // Cards and decks: placeholders 16 KiB apart from 0x09C00000.
    {ASSET_DECK_MENU_TILES, "gDeckMenuTiles", DECK_ASSET_ADDR(0), true},
    {ASSET_DECK_MENU_PALETTES, "gDeckMenuPalettes", DECK_ASSET_ADDR(1), true},
    {ASSET_DECK_MENU_TEXT_TILES, "gDeckMenuTextTiles", DECK_ASSET_ADDR(2), true},
    {ASSET_DECK_MENU_TEXT_FRENCH_TILES, "gDeckMenuTextFrenchTiles", DECK_ASSET_ADDR(3), true},
    {ASSET_DECK_MENU_TEXT_GERMAN_TILES, "gDeckMenuTextGermanTiles", DECK_ASSET_ADDR(4), true},
    {ASSET_DECK_MENU_TEXT_ITALIAN_TILES, "gDeckMenuTextItalianTiles", DECK_ASSET_ADDR(5), true},
    {ASSET_DECK_MENU_TEXT_SPANISH_TILES, "gDeckMenuTextSpanishTiles", DECK_ASSET_ADDR(6), true},
    {ASSET_DECK_MENU_MAP, "gDeckMenuMap", DECK_ASSET_ADDR(7), true},
    {ASSET_DECK_REVIEW_GRID_MAP, "gDeckReviewGridMap", DECK_ASSET_ADDR(8), true},
    {ASSET_DECK_ADD_GRID_MAP, "gDeckAddGridMap", DECK_ASSET_ADDR(9), true},
    {ASSET_DECK_REMOVE_GRID_MAP, "gDeckRemoveGridMap", DECK_ASSET_ADDR(10), true},
    {ASSET_DECK_DELETE_GRID_MAP, "gDeckDeleteGridMap", DECK_ASSET_ADDR(11), true},
    {ASSET_DEFAULT_BG_MAP, "gDefaultBgMap", DECK_ASSET_ADDR(12), true},
    {ASSET_DECK1_PANEL_MAP, "gDeck1PanelMap", DECK_ASSET_ADDR(13), true},
    {ASSET_DECK2_PANEL_MAP, "gDeck2PanelMap", DECK_ASSET_ADDR(14), true},
    {ASSET_DECK3_PANEL_MAP, "gDeck3PanelMap", DECK_ASSET_ADDR(15), true},
    {ASSET_DECK_TAB_HIGHLIGHT_PALETTE, "gDeckTabHighlightPalette", DECK_ASSET_ADDR(16), true},
    {ASSET_DECK_DESCRIPTION_WINDOW_MAP, "gDeckDescriptionWindowMap", DECK_ASSET_ADDR(17), true},
    {ASSET_DECK_CP_LABEL_MAP, "gDeckCpLabelMap", DECK_ASSET_ADDR(18), true},
    {ASSET_DECK_COLLECTION_INFO_MAP, "gDeckCollectionInfoMap", DECK_ASSET_ADDR(19), true},
    {ASSET_DECK_COLLECTION_ENEMY_INFO_MAP, "gDeckCollectionEnemyInfoMap", DECK_ASSET_ADDR(20), true},
    {ASSET_DECK_CARDS_IN_USE_MAP, "gDeckCardsInUseMap", DECK_ASSET_ADDR(21), true},
    {ASSET_DECK_EQUIP_MARKER_TILES_BY_LANGUAGE, "gDeckEquipMarkerTilesByLanguage", DECK_ASSET_ADDR(22), true},
    {ASSET_DECK_CATEGORY_DIGIT_TILES, "gDeckCategoryDigitTiles", DECK_ASSET_ADDR(23), true},
    {ASSET_DECK_CATEGORY_ZERO_TILES, "gDeckCategoryZeroTiles", DECK_ASSET_ADDR(24), true},
    {ASSET_DECK_COUNT_DIGIT_TILES, "gDeckCountDigitTiles", DECK_ASSET_ADDR(25), true},
    {ASSET_DECK_VALUE_DIGIT_TILES, "gDeckValueDigitTiles", DECK_ASSET_ADDR(26), true},
    {ASSET_DECK_VALUE_ZERO_TILES, "gDeckValueZeroTiles", DECK_ASSET_ADDR(27), true},
    {ASSET_UNK_09614406, "gUnk_09614406", DECK_ASSET_ADDR(28), true},
    {ASSET_HAND_CURSOR_TILES, "gHandCursorTiles", DECK_ASSET_ADDR(29), true},
    {ASSET_HAND_CURSOR_FRAMES, "gHandCursorFrames", DECK_ASSET_ADDR(30), true},
    {ASSET_DECK_SCROLL_THUMB_TILES, "gDeckScrollThumbTiles", DECK_ASSET_ADDR(31), true},
    {ASSET_DECK_CARD_CURSOR_TILES, "gDeckCardCursorTiles", DECK_ASSET_ADDR(32), true},
    {ASSET_DECK_CARD_CURSOR_FRAMES, "gDeckCardCursorFrames", DECK_ASSET_ADDR(33), true},
    {ASSET_DECK_ROW_CURSOR_TILES, "gDeckRowCursorTiles", DECK_ASSET_ADDR(34), true},
    {ASSET_DECK_ROW_CURSOR_FRAMES, "gDeckRowCursorFrames", DECK_ASSET_ADDR(35), true},
    {ASSET_DECK_MENU_BAR_TILES, "gDeckMenuBarTiles", DECK_ASSET_ADDR(36), true},
    {ASSET_DECK_TITLE_BANNER_TILES_BY_LANGUAGE, "gDeckTitleBannerTilesByLanguage", DECK_ASSET_ADDR(37), true},
    {ASSET_DECK_TITLE_BANNER_PALETTE, "gDeckTitleBannerPalette", DECK_ASSET_ADDR(38), true},
    {ASSET_DECK_COMMAND_MENU_TILES_BY_LANGUAGE, "gDeckCommandMenuTilesByLanguage", DECK_ASSET_ADDR(39), true},
    {ASSET_DECK_COMMAND_MENU_PALETTE, "gDeckCommandMenuPalette", DECK_ASSET_ADDR(40), true},
    {ASSET_DECK_BUTTON_LABEL_TILES_BY_LANGUAGE, "gDeckButtonLabelTilesByLanguage", DECK_ASSET_ADDR(41), true},
    {ASSET_DIALOG_BOX_PALETTE, "gDialogBoxPalette", DECK_ASSET_ADDR(42), true},
    {ASSET_DECK_MENU_TEXT_PALETTE, "gDeckMenuTextPalette", DECK_ASSET_ADDR(43), true},
    {ASSET_CARD_BACKS, "gCardBacks", DECK_ASSET_ADDR(44), true},
    {ASSET_CARD_CATEGORY_PALETTES, "gCardCategoryPalettes", DECK_ASSET_ADDR(45), true},
    {ASSET_CARD_KIND_DESCRIPTIONS, "gCardKindDescriptions", DECK_ASSET_ADDR(46), true},
    {ASSET_CARD_PREMIUM_TILES, "gCardPremiumTiles", DECK_ASSET_ADDR(47), true},
    {ASSET_CARD_PREMIUM_FRAMES, "gCardPremiumFrames", DECK_ASSET_ADDR(48), true},
    {ASSET_CARD_VALUE_DIGIT_TILES, "gCardValueDigitTiles", DECK_ASSET_ADDR(49), true},
    {ASSET_CARD_VALUE_DIGIT_FRAMES, "gCardValueDigitFrames", DECK_ASSET_ADDR(50), true},
    {ASSET_CARD00_PALETTE, "gCard00Palette", DECK_ASSET_ADDR(51), true},
    {ASSET_CARD_PREMIUM_SMALL_TILES, "gCardPremiumSmallTiles", DECK_ASSET_ADDR(52), true},
    {ASSET_CARD_PREMIUM_SMALL_FRAMES, "gCardPremiumSmallFrames", DECK_ASSET_ADDR(53), true},
    {ASSET_CARD_ART_PLACEHOLDER, "gCardArtPlaceholder", DECK_ASSET_ADDR(54), true},
    {ASSET_DIALOG_BOX_TILES, "gDialogBoxTiles", DECK_ASSET_ADDR(55), true},
    {ASSET_DIALOG_BOX_FRAMES, "gDialogBoxFrames", DECK_ASSET_ADDR(56), true},
    {ASSET_DECK_KEYBOARD_CURSOR_TILES_BY_LANGUAGE, "gDeckKeyboardCursorTilesByLanguage", DECK_ASSET_ADDR(57), true},
    {ASSET_DECK_KEYBOARD_CURSOR_SPRITES_BY_LANGUAGE, "gDeckKeyboardCursorSpritesByLanguage", DECK_ASSET_ADDR(58), true},
    {ASSET_DECK_KEYBOARD_CARET_TILES, "gDeckKeyboardCaretTiles", DECK_ASSET_ADDR(59), true},
    {ASSET_DECK_KEYBOARD0_TILES, "gDeckKeyboard0Tiles", DECK_ASSET_ADDR(60), true},
    {ASSET_DECK_KEYBOARD1_TILES, "gDeckKeyboard1Tiles", DECK_ASSET_ADDR(61), true},
    {ASSET_DECK_KEYBOARD2_TILES, "gDeckKeyboard2Tiles", DECK_ASSET_ADDR(62), true},
    {ASSET_DECK_KEYBOARD_TEXT_TILES_BY_LANGUAGE, "gDeckKeyboardTextTilesByLanguage", DECK_ASSET_ADDR(63), true},
    {ASSET_DECK_KEYBOARD_MAP, "gDeckKeyboardMap", DECK_ASSET_ADDR(64), true},
    {ASSET_DECK_KEYBOARD_SYMBOL_MAP, "gDeckKeyboardSymbolMap", DECK_ASSET_ADDR(65), true},
    {ASSET_DECK_KEYBOARD_PALETTES, "gDeckKeyboardPalettes", DECK_ASSET_ADDR(66), true},
    {ASSET_DECK_KEYBOARD_DECK_NUMBER_TILES, "gDeckKeyboardDeckNumberTiles", DECK_ASSET_ADDR(67), true},
    {ASSET_DORRAN_DECK_TITLE_BANNER_TILES_BY_LANGUAGE, "gDorranDeckTitleBannerTilesByLanguage", DECK_ASSET_ADDR(68), true},
    {ASSET_DORRAN_DECK_MENU_MAP, "gDorranDeckMenuMap", DECK_ASSET_ADDR(69), true},
    {ASSET_DORRAN_DECK_EQUIP_MARKER_TILES_BY_LANGUAGE, "gDorranDeckEquipMarkerTilesByLanguage", DECK_ASSET_ADDR(70), true},
    {ASSET_DORRAN_DECK_PANEL_MAP, "gDorranDeckPanelMap", DECK_ASSET_ADDR(71), true},
    // Developer modes (fonts: 32 bytes a glyph; the 10-pixel font's rows 8-9
    // lie 1024 bytes on; the print font is one tile per character code)
    {ASSET_DEBUG_FONT_PALETTE, "gDebugFontPalette", 0x09F00000u, true},
    {ASSET_DEBUG_FONT_8PX, "gDebugFont8", 0x09F00100u, true},
    {ASSET_DEBUG_FONT_10PX, "gDebugFont10", 0x09F04100u, true},
    {ASSET_DEBUG_FONT2_BANK0, "gDebugFont2Banks[0]", 0x09F10000u, true},
    {ASSET_DEBUG_FONT2_BANK1, "gDebugFont2Banks[1]", 0x09F18000u, true},
    {ASSET_PRINT_FONT_TILES, "gPrintFontTiles", 0x09F20000u, true},
    {ASSET_PRINT_FONT_MAP, "gPrintFontMap", 0x09F21C00u, true},
    {ASSET_PRINT_FONT_PALETTE, "gPrintFontPalette", 0x09F22400u, true},
    {ASSET_DEBUG_MENU_BG_TILES, "gDebugMenuBgTiles", 0x09F22500u, true},
    {ASSET_DEBUG_MENU_BG_MAP, "gDebugMenuBgMap", 0x09F2A500u, true},
    {ASSET_DEBUG_MENU_BG_PALETTE, "gDebugMenuBgPalette", 0x09F2AD00u, true},
    {ASSET_DEBUG_CURSOR_TILES, "gDebugCursorTiles", 0x09F2AF00u, true},
    {ASSET_DEBUG_CURSOR_PALETTE, "gDebugCursorPalette", 0x09F2B000u, true},
    {ASSET_DEBUG_CURSOR_ANIMS, "gDebugCursorAnims", 0x09F2B020u, true},
    {ASSET_DEBUG_CURSOR_GFX, "gDebugCursorGfx", 0x09F2B040u, true},
    {ASSET_DUMMY_BG_TILES, "gDummyBgTiles", 0x09F2B100u, true},
    {ASSET_DUMMY_BG_MAP, "gDummyBgMap", 0x09F33100u, true},
    {ASSET_DUMMY_BG_PALETTE, "gDummyBgPalette", 0x09F33900u, true},
    {ASSET_MAPCHK_WORLD_NAMES, "gMapChkWorldNames", 0x09F33B00u, true},
    // Battle
    {ASSET_TUTORIAL_DECK, "gTutorialDeck", 0x08E00000u, true},
    {ASSET_TUTORIAL_DECK_CARD_IDS, "gTutorialDeckCardIds", 0x08E00100u, true},
    {ASSET_ENEMY_CARD_BACKS, "gEnemyCardBacks", 0x08E00400u, true},
};

static_assert(sizeof(gAssetAddresses) / sizeof(gAssetAddresses[0]) == ASSET_COUNT, "one row per asset");

constexpr bool AssetTableInOrder() {
    for (size_t i = 0; i < ASSET_COUNT; i++)
        if (gAssetAddresses[i].id != i) return false;
    return true;
}
static_assert(AssetTableInOrder(), "rows in enumeration order");

constexpr uint32_t AssetAddr(AssetId id) { return gAssetAddresses[id].addr; }
