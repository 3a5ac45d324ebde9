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

#include "worldselect_art.h"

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
    ASSET_HAND_CURSOR_ANIMS,
    ASSET_DECK_CARD_CURSOR_ANIMS,
    ASSET_DECK_ROW_CURSOR_ANIMS,
    ASSET_DECK_KEYBOARD_CURSOR_ANIMS_BY_LANGUAGE,
    ASSET_DECK_MENU_SPRITE_FRAMES,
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
    // Battle: ordinary enemies
    ASSET_EMY_ANIM_GFX,    // graphics table of the kinds' animations
    ASSET_EMY_ANIM_TABLE,  // animation table of the kinds' animations
    ASSET_EMY_ANIM_TILES,  // their tile source
    ASSET_HIT_FLASH_PALETTE,
    ASSET_EMY08_HARD_PALETTE,
    ASSET_EMY16_SHOT_TILES,
    ASSET_EMY16_TRAP_TILES,
    ASSET_EMY83_SPIKE_TILES,
    ASSET_EMY83_SPRAY_TILES,
    ASSET_EMY83_SPRAY_FRAME,
    ASSET_EMY83_SPRAY_SHADOW_FRAME,

    // Battle HUD (records of several words are described where they are read)
    ASSET_CARD_PREMIUM_ANIMS,
    ASSET_CARD_PREMIUM_SMALL_ANIMS,
    ASSET_CARD_PREMIUM_VALUE_DIGIT_TILES,
    ASSET_CARD_PREMIUM_VALUE_DIGIT_FRAMES,
    ASSET_CARD_MODIFIED_VALUE_DIGIT_TILES,
    ASSET_CARD_MODIFIED_VALUE_DIGIT_FRAMES,
    ASSET_BSTATES_PALETTE,
    ASSET_RELOAD_COUNTER_TILES,
    ASSET_RELOAD_COUNTER_ANIMS,
    ASSET_RELOAD_COUNTER_FRAMES,
    ASSET_RELOAD_CARD_TILES,
    ASSET_RELOAD_GAUGE_TILES,
    ASSET_RELOAD_GAUGE_ANIMS,
    ASSET_RELOAD_GAUGE_FRAMES,
    ASSET_REV_COUNT_TILES,
    ASSET_REV_COUNT_FRAMES,
    ASSET_REV_COUNT_PALETTE,
    ASSET_RELOAD_BANNER_TILES,
    ASSET_RELOAD_BANNER_ANIMS,
    ASSET_RELOAD_BANNER_FRAMES,
    ASSET_DARK_POINT_TILES,
    ASSET_DARK_POINT_FRAMES,
    ASSET_STOCK_NAME_TILES_BY_LANGUAGE,
    ASSET_STOCK_NAME_FRAMES_BY_LANGUAGE,
    ASSET_UC_EFFECT_NAME_TILES_BY_LANGUAGE,
    ASSET_UC_EFFECT_NAME_FRAMES_BY_LANGUAGE,
    ASSET_UC_EFFECT_COUNT_UNIT_TILES_BY_LANGUAGE,
    ASSET_UC_EFFECT_COUNT_UNIT_SPRITES_BY_LANGUAGE,
    ASSET_BTL_EXP_NEXT_TILES,
    ASSET_BTL_EXP_NEXT_FRAMES,
    ASSET_NUMBER_PLUS_TILES,
    ASSET_NUMBER_PLUS_FRAMES,
    ASSET_BTL_HPENM_TILES,
    ASSET_BTL_HPENM_FRAMES,
    ASSET_BTL_PORTRAIT_SETS,
    ASSET_BTL_HPPLY_GAUGE_TILES,
    ASSET_BTL_HPPLY_GAUGE_FRAMES,
    ASSET_BTL_HPPLY_GAUGE_ANIMS,
    ASSET_BTL_HPOTH_PALETTE,
    ASSET_BTL_POP_WORD_SETS,
    ASSET_BTL_POP_NUMBER_SETS,
    ASSET_BTL_SHADOW_SETS,
    ASSET_BTL_BADSTATUS_SETS,
    ASSET_STOCK_VALUE_TILES,       // 27 images of 128 bytes: stock values 1 to 27
    ASSET_STOCK_VALUE_FRAMES,      // 27 frame addresses, one per image
    ASSET_ENEMY_CARD_BACKS,        // CardBackRecord records of the enemy card frames
    // Battle edges: HUD tasks, field hand-over, continue screen, tutorial, acid gauge, card names
    ASSET_BTL_LOCKON_TILES,
    ASSET_BTL_LOCKON_ANIMS,
    ASSET_BTL_LOCKON_FRAMES,
    ASSET_BTL_ESCAPE_TILES_BY_LANGUAGE,
    ASSET_BTL_ESCAPE_FRAMES,
    ASSET_BTL_EXP_DIGIT_TILES,
    ASSET_BTL_EXP_DIGIT_FRAMES,
    ASSET_BTL_EXP_LABEL_TILES_BY_LANGUAGE,
    ASSET_BTL_EXP_LABEL_FRAMES,
    ASSET_BTL_PAUSE_TILES_BY_LANGUAGE,
    ASSET_BTL_PAUSE_FRAMES,
    ASSET_FIELD_TRANSITION_TILES,
    ASSET_FIELD_TRANSITION_ANIMS,
    ASSET_FIELD_TRANSITION_FRAMES,
    ASSET_KELDAN_PALETTE,
    ASSET_DORRAN_PALETTE,
    ASSET_CONTINUE_MENU_TILES_BY_LANGUAGE,
    ASSET_CONTINUE_BG_MAP,
    ASSET_CONTINUE_MENU_PALETTES,
    ASSET_CONTINUE_CURSOR_TILES,
    ASSET_CONTINUE_CURSOR_PALETTE,
    ASSET_CONTINUE_CURSOR_ANIMS,
    ASSET_CONTINUE_CURSOR_FRAMES,
    ASSET_CONTINUE_LINE_TILES,
    ASSET_CONTINUE_LINE_PALETTE,
    ASSET_CONTINUE_KELDAN_TILES,
    ASSET_CONTINUE_KELDAN_ANIMS,
    ASSET_CONTINUE_KELDAN_FRAMES,
    ASSET_CONTINUE_DORRAN_TILES,
    ASSET_CONTINUE_DORRAN_ANIMS,
    ASSET_CONTINUE_DORRAN_FRAMES,
    ASSET_TUTORIAL_ARROW_TILES,
    ASSET_TUTORIAL_ARROW_ANIMS,
    ASSET_TUTORIAL_ARROW_FRAMES,
    ASSET_GULPGAGE_TILES,
    ASSET_GULPGAGE_FRAMES,
    ASSET_MSG_BOX_TILES,
    ASSET_MSG_BOX_FRAMES,
    ASSET_LARGE_DIALOG_BOX_TILES,
    ASSET_LARGE_DIALOG_BOX_FRAMES,
    ASSET_SPOT_LIGHT_TILES,
    ASSET_SPOT_LIGHT_PALETTE,
    ASSET_SPOT_LIGHT_MAP,
    ASSET_BTL_AREA_TILES,   // the developer attack-area marker: one 16x16 point
    ASSET_BTL_AREA_FRAMES,
    // Prizes, pickups, the roulette and the level-up screen
    ASSET_BTL_PRIZE_TILES,
    ASSET_BTL_PRIZE_FRAMES,
    ASSET_BTL_PREMIRE_TILES,
    ASSET_BTL_PREMIRE_ANIMS,
    ASSET_BTL_PREMIRE_GFX,
    ASSET_BTL_SHADOW_TILES,
    ASSET_BTL_SHADOW_FRAMES,
    ASSET_COMMON_OBJ_PALETTE,
    ASSET_CARD_SPARKLE_TILES,
    ASSET_CARD_SPARKLE_PALETTE,
    ASSET_CARD_SPARKLE_ANIMS,
    ASSET_CARD_SPARKLE_FRAMES,
    ASSET_SMALL_HAND_CURSOR_TILES,
    ASSET_SMALL_HAND_CURSOR_PALETTE,
    ASSET_SMALL_HAND_CURSOR_ANIMS,
    ASSET_SMALL_HAND_CURSOR_FRAMES,
    ASSET_PREMIRE_CHANCE_TITLE_TILES_BY_LANGUAGE,
    ASSET_PREMIRE_CHANCE_TITLES_BY_LANGUAGE,
    ASSET_PREMIRE_CHANCE_PALETTE,
    ASSET_PREMIRE_CHANCE_BAR_TILES,
    ASSET_PREMIRE_CHANCE_BAR_FRAMES,
    ASSET_CARD_SELECT_BOX_TILES,
    ASSET_CARD_SELECT_BOX_PALETTE,
    ASSET_CARD_SELECT_BOX_ANIMS,
    ASSET_CARD_SELECT_BOX_FRAMES,
    ASSET_A_BUTTON_ICON_TILES,
    ASSET_A_BUTTON_ICON_FRAMES,
    ASSET_LEVEL_UP_HEADER_TILES_BY_LANGUAGE,
    ASSET_LEVEL_UP_HEADER_SPRITES_BY_LANGUAGE,
    ASSET_LEVEL_UP_OPTION_TILES_BY_LANGUAGE,
    ASSET_LEVEL_UP_OPTION_SPRITES_BY_LANGUAGE,
    ASSET_LEVEL_UP_BAR_TILES,             // the level-up screen's top and bottom bars
    ASSET_LEVEL_UP_BAR_FRAMES,
    ASSET_LEVEL_UP_CHOSEN_CURSOR_TILES,   // the cursor beside the chosen row
    ASSET_LEVEL_UP_CHOSEN_CURSOR_PALETTE,
    ASSET_LEVEL_UP_CHOSEN_CURSOR_ANIMS,
    ASSET_LEVEL_UP_CHOSEN_CURSOR_FRAMES,
    // Battle: bosses and humanoid opponents
    ASSET_BOS_PALETTE,  // the first of the bosses' palettes, one of 16 colours per record, 32 bytes apart
    ASSET_HUM_FLASH_PALETTES,  // five 32-byte flash palettes of the humanoids' reload pose
    ASSET_HUM_DORRAN_ANIMS,      // the rival's animation table (21 entries)
    ASSET_HUM_DORRAN_ANIM_GFX,   // its graphics table
    ASSET_HUM_DORRAN_ANIM_TILES, // its tile source
    ASSET_HUM_BRANNOCH_ANIMS,       // the fire opponent's body animations (14 entries)
    ASSET_HUM_BRANNOCH_ANIM_GFX,
    ASSET_HUM_BRANNOCH_ANIM_TILES,
    ASSET_HUM_BRANNOCH_WEAPON_ANIMS,  // its ring weapons' animations (10 entries)
    ASSET_HUM_BRANNOCH_WEAPON_GFX,
    ASSET_HUM_BRANNOCH_WEAPON_TILES,
    ASSET_HUM_BRANNOCH_PTC_ANIMS,   // the sparks' three animations
    ASSET_HUM_BRANNOCH_PTC_GFX,
    ASSET_HUM_BRANNOCH_PTC_TILES,   // 768 bytes
    ASSET_HUM_BRANNOCH_SHADOW_TILES,   // the weapons' shadow, 256 bytes
    ASSET_HUM_BRANNOCH_SHADOW_PALETTE, // its palette, the sparks' too
    ASSET_HUM_VEYRAD_ANIMS,         // the darkness opponent's body animations (7 entries)
    ASSET_HUM_VEYRAD_ANIM_GFX,
    ASSET_HUM_VEYRAD_ANIM_TILES,
    ASSET_HUM_VEYRAD_BACK_ANIMS,    // its guardian's animations (10 entries)
    ASSET_HUM_VEYRAD_BACK_GFX,
    ASSET_HUM_VEYRAD_BACK_TILES,
    ASSET_HUM_RAVIK_ANIMS,          // the swordsman's animations (20 entries)
    ASSET_HUM_RAVIK_ANIM_GFX,
    ASSET_HUM_RAVIK_ANIM_TILES,
    ASSET_HUM_MORVATH_PALETTES,     // the arena villain's calm palette, the enraged one 32 bytes after it
    ASSET_HUM_MORVATH_ANIMS,        // his body animations (10 entries)
    ASSET_HUM_MORVATH_ANIM_GFX,
    ASSET_HUM_MORVATH_ANIM_TILES,
    ASSET_HUM_MORVATH_SUB_ANIMS,    // his flame layer's animations (5 entries)
    ASSET_HUM_MORVATH_SUB_GFX,
    ASSET_HUM_MORVATH_SUB_TILES,
    ASSET_HUM_MORVATH_FLAME_ANIMS,  // the flame columns' sprites (3 entries)
    ASSET_HUM_MORVATH_FLAME_GFX,
    ASSET_HUM_MORVATH_FLAME_TILES,  // the one flame graphic, 928 bytes
    ASSET_HUM_MORVATH_FLAME_PALETTE,
    ASSET_BOS_LST_ANIMS,           // the final boss's upper body: 8 animations over 98 frames
    ASSET_BOS_LST_ANIM_GFX,
    ASSET_BOS_LST_ANIM_TILES,
    ASSET_BOS_LST_SUB_ANIMS,       // its scythes: 2 frame sets x 7 animations x 2 facings
    ASSET_BOS_LST_SUB_ANIM_GFX,
    ASSET_BOS_LST_SUB_ANIM_TILES,
    ASSET_BOS_LST_OBJ_ANIMS,       // its drones, lasers, projectiles, particles (8 animations)
    ASSET_BOS_LST_OBJ_ANIM_GFX,
    ASSET_BOS_LST_OBJ_ANIM_TILES,
    ASSET_BOS_LST_PALETTES,        // three sprite palettes, 96 bytes
    ASSET_BOS_LST_FLASH_PALETTE,   // the hit flash, 96 bytes
    ASSET_BOS_LST_BG_PALETTES,     // background colours 0-159
    ASSET_BOS_LST_FLD_TILES,       // the space pictures' tiles, 4096 bytes
    ASSET_BOS_LST_BG_MAP,          // the horizon map, 2048 bytes
    ASSET_BOS_LST_FLD_MODE1_MAP,   // tunnel
    ASSET_BOS_LST_FLD_MODE2_MAP,   // star drift and stream
    ASSET_BOS_LST_FLD_MODE2_REVERSE_MAP,
    ASSET_BOS_LST_FLD_MODE4_MAP,   // blank
    ASSET_BOS_LST_BLANK_MAP,       // 4096 bytes
    ASSET_BOS_LST_LOWER_MAPS,      // the lower body's maps, 8 x 2048 bytes
    ASSET_BOS_LST_LOWER_PATCHES,   // 18 frames x 2 facings: 10 rows and a 14-entry row, 672 bytes apart
    ASSET_BOS_LST_LOWER_TILES,     // 18 frames x 2 facings of 3072 bytes
    ASSET_HUM_SKARROW_ANIMS,        // the pirate's animations (15 entries)
    ASSET_HUM_SKARROW_ANIM_GFX,
    ASSET_HUM_SKARROW_ANIM_TILES,
    ASSET_HUM_SKARROW_BOMB_ANIMS,   // its bomb's two animations
    ASSET_HUM_SKARROW_BOMB_GFX,
    ASSET_HUM_SKARROW_BOMB_TILES,   // 640 bytes
    ASSET_HUM_SKARROW_BOMB_PALETTE, // the bomb's and its shadow's
    ASSET_HUM_SKARROW_BOMB_SHADOW_TILES,  // 512 bytes
    ASSET_HUM_SKARROW_MOON_TILES,   // the moon backdrop, 3072 bytes
    ASSET_HUM_SKARROW_MOON_PALETTE,
    ASSET_HUM_YSOLDE_ANIMS,         // the lightning boss's animations (15 entries)
    ASSET_HUM_YSOLDE_ANIM_GFX,
    ASSET_HUM_YSOLDE_ANIM_TILES,
    ASSET_HUM_YSOLDE_KNIFE_ANIMS,   // her knife's two animations
    ASSET_HUM_YSOLDE_KNIFE_GFX,
    ASSET_HUM_YSOLDE_KNIFE_TILES,   // 704 bytes
    ASSET_HUM_GRUMMOND_ANIMS,       // the rock boss's animations (10 entries)
    ASSET_HUM_GRUMMOND_ANIM_GFX,
    ASSET_HUM_GRUMMOND_ANIM_TILES,
    ASSET_HUM_GRUMMOND_SUB_ANIMS,   // his weapon's, boulder's and pieces' animations (10 entries)
    ASSET_HUM_GRUMMOND_SUB_GFX,
    ASSET_HUM_GRUMMOND_WEAPON_TILES,  // 1024 bytes
    ASSET_HUM_GRUMMOND_SHADOW_TILES,  // 256 bytes
    ASSET_HUM_GRUMMOND_SHADOW_PALETTE,
    ASSET_HUM_GRUMMOND_ROCK_TILES,    // 3520 bytes
    ASSET_HUM_GRUMMOND_ROCK_PALETTE,  // the emerging and the lifted boulder's, 32 bytes apart
    ASSET_HUM_GRUMMOND_PIECE_TILES,   // 192 bytes
    ASSET_HUM_TESSALY_ANIMS,        // the scythe boss's animations (13 entries)
    ASSET_HUM_TESSALY_ANIM_GFX,
    ASSET_HUM_TESSALY_ANIM_TILES,
    ASSET_HUM_TESSALY_WAVE_ANIMS,   // her scythe wave's animation
    ASSET_HUM_TESSALY_WAVE_GFX,
    ASSET_HUM_TESSALY_WAVE_TILES,
    ASSET_HUM_TESSALY_PETAL_ANIMS,  // the petal's two animations
    ASSET_HUM_TESSALY_PETAL_GFX,
    ASSET_HUM_TESSALY_PETAL_TILES,  // 256 bytes
    ASSET_HUM_TESSALY_PETAL_PALETTE,
    ASSET_HUM_CALDER_ANIMS,  // the ice boss's animations (15 entries)
    ASSET_HUM_CALDER_ANIM_GFX,
    ASSET_HUM_CALDER_ANIM_TILES,
    ASSET_HUM_CALDER_FRZ_ANIMS,  // the freeze's animations (13 entries)
    ASSET_HUM_CALDER_FRZ_GFX,
    ASSET_HUM_CALDER_FRZ_TILES,
    ASSET_HUM_CALDER_NDL_ANIMS,  // the needle's animation
    ASSET_HUM_CALDER_NDL_GFX,
    ASSET_HUM_CALDER_NDL_TILES,  // 2016 bytes
    ASSET_HUM_CALDER_ICE_ANIMS,  // the patch's two animations
    ASSET_HUM_CALDER_ICE_GFX,
    ASSET_HUM_CALDER_ICE_TILES,  // 2048 bytes
    ASSET_HUM_CALDER_FRG_TILES,  // 1216 bytes
    ASSET_HUM_CALDER_FRG_FRAMES,  // frame table: addresses of six sprite frames
    ASSET_HUM_CALDER_ICE_PALETTE,

    // Story
    ASSET_BTL_SHADOW_LARGE_TILES,
    ASSET_BTL_SHADOW_LARGE_FRAMES,
    ASSET_BTL_SHADOW_SMALL_TILES,
    ASSET_BTL_SHADOW_SMALL_FRAMES,
    ASSET_EVT_SILHOUETTE_PALETTE,
    ASSET_MSGWIN_TILES,
    ASSET_MSGWIN_PALETTE,
    ASSET_MOVIE_OBJ_PALETTE,
    ASSET_TEXT_WHITE_PALETTE,
    // Picture-book world
    ASSET_BRM_BG3_TILES,    // 0x8000 bytes
    ASSET_BRM_BG2_TILES,    // 16032 bytes
    ASSET_BRM_BG3_PALETTE,  // 16 banks
    ASSET_BRM_MAP_BLOCKS,   // 3 layers x 144 blocks of 32 x 32 entries, BG3 first, then BG1, BG2
    ASSET_BRM_KELDAN_PALETTE,  // 16 colours
    ASSET_BRM_KELDAN_ANIMS,    // the player's animation families (data/brm_keldan_anims.h)
    ASSET_BRM_FRIEND_FAMILIES,  // the friends' and props' sprite families (data/brm_art.h)
    ASSET_BRM_DECOR_ART,       // the small sprites' families (data/brm_art.h)
    ASSET_BRM_BRAMBLE_ANIMS,     // Bramble's sprite family (data/brm_art.h)
    ASSET_BRM_LURE_ART,          // the luring objects' families (data/brm_art.h)
    ASSET_BRM_MAPANIME0_TILES,   // 4 frames 0x400 apart
    ASSET_BRM_MAPANIME1_TILES,   // 4 frames 0x400 apart

    // Field menus: placeholders from 0x09FA0000
    ASSET_MAP_MENU_SPRITE_TILES,  // sprite tiles of every menu panel, 4 KiB
    ASSET_MAP_MENU_PALETTES,  // panel palette, then the highlight palette
    ASSET_MAP_MENU_BARS_FRAMES,  // frame tables: 2 bars
    ASSET_MAP_MENU_TITLE_FRAMES,  // 1 by language
    ASSET_MAP_MENU_CHARA_WIN_FRAMES,  // 1
    ASSET_MAP_MENU_KELDAN_STATUS_FRAMES,  // 4 by language
    ASSET_MAP_MENU_DORRAN_STATUS_FRAMES,  // 4 by language
    ASSET_MAP_MENU_COMMANDS_FRAMES,  // 8 by language
    ASSET_MAP_MENU_COMMAND_HIGHLIGHT_FRAMES,  // 7
    ASSET_MAP_MENU_CURSOR_FRAMES,  // 2, shown in turn
    ASSET_MAP_MENU_DIGIT_TILES,  // 10 tiles, 0-9
    ASSET_MAP_MENU_STATUS_DIGIT_TILES,  // 14 blank tiles the numbers are written into
    ASSET_MAP_MENU_CONFIRM_TILES,  // BG0 tiles of the quick-save dialog, 1 KiB
    ASSET_MAP_MENU_CONFIRM_MAP,  // 32 x 32 entries
    ASSET_MAP_MENU_CONFIRM_PALETTE,  // palette 15
    ASSET_MAP_SAVE_TITLE_FRAMES,  // 3 by language: title, two bars
    ASSET_SAVE_SLOT_CHARA_WIN_FRAME0,  // a frame
    ASSET_MAP_SAVE_DIALOG_TILES,  // BG0 tiles of the save dialog, 1 KiB
    ASSET_MAP_SAVE_DIALOG_MAPS,  // 4 map addresses, one by file slot
    ASSET_MAP_SAVE_DIALOG_PALETTE,  // palette 11

    // Field menus II: placeholders from 0x09AA0000
    ASSET_STOCK_HELP_NAME_SPRITES,  // StockNameSpriteDef by help index and language (85 x 5)
    ASSET_STOCK_HELP_NAME_PALETTE,
    ASSET_STOCK_HELP_ARROW_TILES,  // 256 bytes
    ASSET_STOCK_HELP_ARROW_PALETTE,
    ASSET_STOCK_HELP_ARROW_FRAMES,  // 2: left, right
    ASSET_ALLMAP_ROOM_TILES,  // 18 shapes of 16 tiles, 9216 bytes
    ASSET_ALLMAP_ROOM_PALETTES,  // 7 palettes; 2 onwards: the highlight cycle
    ASSET_ALLMAP_ROOM_FRAMES,  // 18 frames, by shape
    ASSET_ALLMAP_BACKDROP_TILES,  // 6720 bytes
    ASSET_ALLMAP_BACKDROP_MAP,  // 1280 bytes
    ASSET_ALLMAP_BG_PALETTES,  // 256 bytes
    ASSET_ALLMAP_WORLD_BGS,  // 14 x {map, tiles, palette}
    ASSET_ALLMAP_FLOOR_TILES_BY_LANGUAGE,  // 5: 320 bytes a floor
    ASSET_ALLMAP_DORRAN_FLOOR_TILES_BY_LANGUAGE,  // 5
    ASSET_ALLMAP_FLOOR_TITLE_MAP,  // 2 rows of 10 bytes, 64 apart
    ASSET_ALLMAP_HALL_DOOR_TILES,  // 1280 bytes
    ASSET_ALLMAP_HALL_DOOR_FRAMES,  // frames; animations 64 bytes on
    ASSET_ALLMAP_CLOSED_DOOR_TILES,  // 1280 bytes
    ASSET_ALLMAP_CLOSED_DOOR_FRAMES,  // frames; animations 64 bytes on
    ASSET_ALLMAP_CURSOR_TILES,  // 192 bytes
    ASSET_ALLMAP_CURSOR_FRAMES,  // frames; animations 64 bytes on
    ASSET_ALLMAP_OBJ_PALETTE,
    ASSET_ALLMAP_BAR_TITLE_TILES,  // 3520 bytes
    ASSET_ALLMAP_BAR_BAND_TILES,  // 192 bytes
    ASSET_ALLMAP_BAR_BAND_FRAMES,  // 2
    ASSET_ALLMAP_BAR_BG_MAPS_BY_LANGUAGE,  // 5 maps of 1280 bytes
    ASSET_ALLMAP_BAR_SPRITES,  // 5 title frames by language
    ASSET_ALLMAP_ROOMNAME_PALETTES,  // 128 bytes
    ASSET_ALLMAP_ROOMNAME_BG_PALETTES,  // 128 bytes
    ASSET_ALLMAP_ROOMNAME_FRAME_MAP,  // 3 rows of 32 bytes, 64 apart, read from up to 30 bytes before
    ASSET_ALLMAP_PUSHA_TILES,  // 128 bytes
    ASSET_ALLMAP_PUSHA_FRAMES,  // 1
    ASSET_ALLMAP_DOORINFO_ARROW_TILES,  // 128 bytes
    ASSET_ALLMAP_DOORINFO_ARROW_FRAMES,  // 4, by direction
    // Status screen: placeholders from 0x09AC0000
    ASSET_STATUS_DIGIT_TILES,  // 10 tiles, 0-9
    ASSET_STATUS_BG3_TILES,  // 8288 bytes
    ASSET_STATUS_BG3_LANGUAGE_TILES,  // 3072 bytes each: French, German, Italian, Spanish
    ASSET_STATUS_BG_PALETTE,  // 160 bytes
    ASSET_STATUS_PLAIN_MAP,  // BG3, 32 x 32 entries
    ASSET_STATUS_TITLE_MAP,  // BG3 with the title area
    ASSET_STATUS_KELDAN_MAP,  // BG2, first story
    ASSET_STATUS_DORRAN_MAP,  // BG2, second story
    ASSET_STATUS_HELP_FRAME_MAP,  // BG0, the help window's frame
    ASSET_STATUS_SPRITE_TILES,  // one 4 KiB sheet for every part
    ASSET_STATUS_SPRITE_PALETTE,
    ASSET_STATUS_FRAMES,  // frame table: cursor, row bar, thumb, new mark, 2 bars, 5 titles, 4 tabs, tab, 2 characters
    ASSET_STATUS_ANIMS,  // animation table over the frame table: cursor, row bar, 2 characters' idle
    ASSET_STATUS_LANGUAGE_FRAMES,  // frame table by language, 5 a language: new mark, tabs 0-3
    ASSET_CHKEFF_BACKDROP_TILES,  // the effect viewer's checker, 2 KiB
    ASSET_CHKEFF_BACKDROP_MAP,  // 32 x 32 entries
    ASSET_CHKEFF_BACKDROP_PALETTE,
    // Card-pack shop and pack opening
    ASSET_MS_SHOP_BG_PALETTE,  // 416 bytes
    ASSET_MS_SHOP_BG_TILES,  // 26720 bytes
    ASSET_MS_SHOP_MAP,  // BG0, 32 x 32 entries
    ASSET_MS_SHOP_LABEL_MAP,  // row labels: 6 x 3 blocks, current row on top
    ASSET_MS_SHOP_ATTACK_PACK_MAP,  // pack pictures of attack and magic
    ASSET_MS_SHOP_ITEM_PACK_MAP,  // pack pictures of item and mixed
    ASSET_MS_SHOP_SELECTION_MAPS,  // 4 maps, one per grid entry
    ASSET_MS_SHOP_INFO_MAP,  // BG3 info panel
    ASSET_MS_SHOP_POINT_DIGIT_TILES,  // 10 glyphs of 32 bytes
    ASSET_MS_SHOP_PRICE_DIGIT_TILES,  // 10 glyphs of 64 bytes
    ASSET_MS_SHOP_SPRITE_TILES,  // cursor (448 bytes), then the tier packs (800, 608, 608, 896)
    ASSET_MS_SHOP_SPRITE_PALETTE,
    ASSET_MS_SHOP_FRAMES,  // frame table: cursor, tier 0-3 packs
    ASSET_MS_SHOP_ANIMS,  // animation table over the frame table: cursor
    ASSET_MS_SHOP_TIER_PALETTES,  // the tier 0-3 packs' palettes, 32 bytes each
    ASSET_MS_PACK_SPIN_TILES,  // 7552 bytes
    ASSET_MS_PACK_SPIN_PALETTES,  // one by catalog category
    ASSET_MS_PACK_SPIN_ANIMS,  // animation table: 1 spin
    ASSET_MS_PACK_SPIN_GFX,  // graphics table of the spin
    ASSET_MS_PACK_HOSI_TILES,  // sparkle, 480 bytes
    ASSET_MS_PACK_HOSI_FRAMES,  // frame table: 6 sparkle frames
    ASSET_MS_PACK_INFO_TILES,  // 5120 bytes
    ASSET_MS_PACK_INFO_PALETTES,  // one by catalog category
    // Shop top menu
    ASSET_MS_TOP_BG_PALETTE,  // 96 bytes
    ASSET_MS_TOP_BG_TILES,  // 9408 bytes
    ASSET_MS_TOP_ROOM_MAP,  // 1280 bytes
    ASSET_MS_TOP_SPOT_MAP,  // the spotlight, 1280 bytes
    ASSET_MS_TOP_PLAIN_MAPS,  // BG2 by language, 2048 bytes each
    ASSET_MS_TOP_BAR_MAPS,  // BG2 with the bars, by language
    ASSET_MS_TOP_SPRITE_TILES,  // one 8 KiB sheet
    ASSET_MS_TOP_SPRITE_PALETTES,  // lit, then dim
    ASSET_MS_TOP_FRAMES,  // frame table: 5 titles, 2 bars, 2 arrows, player, shadow, shopkeeper, packs, seller
    ASSET_MS_TOP_ARROW_ANIMS,  // animation tables over the frame table: the arrow (selling, packs),
    ASSET_MS_TOP_PLAYER_ANIMS,  // the player character (idle),
    ASSET_MS_TOP_POMKIN_ANIMS,  // the shopkeeper (idle, walk),
    ASSET_MS_TOP_PACK_ANIMS,  // the pack display,
    ASSET_MS_TOP_SELLER_ANIMS,  // the selling shopkeeper (dim, lit, sale)
    // Three-body boss
    ASSET_BOS_GCS_FRAME_MAPS,  // 47 body frames x 4 screen-block addresses (2 x 2 map)
    ASSET_BOS_GCS_FRAME_TILES,  // 47 body frames: the address of each frame's tiles
    ASSET_BOS_GCS_TRANSFER_TILES,  // tile sets copied in steps: the pose reset (288 tiles), shockwave and summon (712), homing (640), rain (512)
    ASSET_BOS_GCS_MAP_BLOCKS,  // the stage picture's 4 screen blocks (addresses)
    ASSET_BOS_GCS_BODY_PALETTE,  // background palette 0 of the body, 32 bytes
    ASSET_BOS_GCS_OVERLAY_PALETTE,  // the overlay sprites' palette, 32 bytes
    ASSET_BOS_GCS_FLASH_PALETTE,  // the hurt flash of body and overlay, 32 bytes
    ASSET_BOS_GCS_OVERLAY_ANIMS,  // first overlay sprite: animation table
    ASSET_BOS_GCS_OVERLAY_GFX,  // its graphics table
    ASSET_BOS_GCS_OVERLAY_TILES,  // its tiles, 1024 bytes
    ASSET_BOS_GCS_OVERLAY2_ANIMS,  // second overlay sprite: animation table
    ASSET_BOS_GCS_OVERLAY2_GFX,  // its graphics table
    ASSET_BOS_GCS_OVERLAY2_TILES,  // its tiles, 1024 bytes
    ASSET_BOS_GCS_CIRCLE_TILES,  // summon circle, 1024 bytes
    ASSET_BOS_GCS_CIRCLE_FRAMES,  // frame table: 7 circle frames
    ASSET_BOS_GCS_CIRCLE_PALETTES,  // 8 palettes of 32 bytes, cycled
    ASSET_BOS_GCS_ITA_TILES,  // platform plate, its shadow and 3 rocks, 1024 bytes
    ASSET_BOS_GCS_ITA_FRAMES,  // frame table: plate, shadow, rocks 0-2
    ASSET_BOS_GCS_ITA_PALETTE,  // plate and rocks, 32 bytes
    ASSET_BOS_GCS_ITA_SHADOW_PALETTE,  // the plate's shadow, 32 bytes
    ASSET_BOS_GCS_MARKER_TILES,  // ground marker of the energy balls, 256 bytes
    ASSET_BOS_GCS_MARKER_FRAMES,  // frame table: 1 frame
    ASSET_BOS_GCS_MARKER_PALETTE,  // 32 bytes
    ASSET_BOS_GCS_STAGE_PALETTE,  // background 0 palettes, 288 bytes
    ASSET_BOS_GCS_STAGE_TILES,  // background 0 tiles, 0x8000 bytes

    // World inspect and world warp
    ASSET_WORLD_TOWER_BG_PALETTE,  // 512 bytes
    ASSET_WORLD_TOWER_BG_TILES,  // 27584 bytes
    ASSET_WORLD_TOWER_LANGUAGE_TILES,  // 2048 bytes each: French, German, Italian, Spanish
    ASSET_WORLD_TOWER_PLAIN_MAP,  // BG0, 32 x 32 entries
    ASSET_WORLD_TOWER_TITLE_MAPS,  // BG0 with the title area, by language
    ASSET_WORLD_TOWER_BASE_MAP,  // BG1, 1280 bytes
    ASSET_WORLD_TOWER_BOX_MAP,  // 32 columns: the 7 x 4 box at (0, 0), connectors at their source rectangles
    ASSET_WORLD_TOWER_LABEL_MAP,  // 2 stories x 13 floors x 4 map entries
    ASSET_WORLD_TOWER_FLOOR_GLYPHS,  // 8 sets (language set x story) of 14 x 256 bytes
    ASSET_WORLD_INSPECT_PANEL_MAPS,  // BG2 and BG3 of the detail panel, 2048 bytes each
    ASSET_WORLD_ICON_ART,  // 14 worlds, 0x400 apart: palette, frame at +0x20, tiles (768 bytes) at +0x100
    ASSET_WORLD_TOWER_SPRITE_TILES,  // one 8 KiB sheet
    ASSET_WORLD_TOWER_SPRITE_PALETTE,
    ASSET_WORLD_TOWER_FRAMES,  // frame table: highlight, arrow, marker, 2 bars, 5 inspect titles, 5 warp titles
    ASSET_WORLD_TOWER_ANIMS,  // animation table over the frame table: highlight, arrow, marker

    // Journal: placeholders from 0x09440000
    ASSET_PIPWICK_BG_TILES,  // 12128 bytes
    ASSET_PIPWICK_BG_LANGUAGE_TILES,  // 4096 bytes each: French, German, Italian, Spanish
    ASSET_PIPWICK_BG_PALETTE,  // 512 bytes
    ASSET_PIPWICK_COVER_MAP,  // BG maps: 2048 bytes each
    ASSET_PIPWICK_MESSAGE_MAP,
    ASSET_PIPWICK_DORRAN_ROOT_MAP,
    ASSET_PIPWICK_DETAIL_OVERLAY_MAP,
    ASSET_PIPWICK_CHARACTER_DETAIL_OVERLAY_MAP,
    ASSET_PIPWICK_STORY_DETAIL_MAP,
    ASSET_PIPWICK_CARD_DETAIL_MAP,
    ASSET_PIPWICK_CHARACTER_DETAIL_MAP,
    ASSET_PIPWICK_ENTRY_MAPS,  // 21 maps of 2048 bytes, by tree entry
    ASSET_PIPWICK_NAME_PLATE_MAP,  // 16 plates of 3 rows: 0-9 at 192 n, 10-15 at 32 + 192 (n - 10)
    ASSET_PIPWICK_CHARACTER_NAME_PLATE_MAP,
    ASSET_PIPWICK_DIGIT_TILES,  // 10 tiles, 0-9
    ASSET_PIPWICK_TITLE_TILES,  // 2176 bytes
    ASSET_PIPWICK_TITLE_LOCALIZED_TILES,  // 6016 bytes
    ASSET_PIPWICK_TITLE_PALETTE,
    ASSET_PIPWICK_SPRITE_TILES,  // one 4 KiB sheet: ring, arrows, row marks, hand cursor
    ASSET_PIPWICK_SPRITE_PALETTE,
    ASSET_PIPWICK_ROOT_LIST_PALETTE,
    ASSET_PIPWICK_LIST_PALETTE,
    ASSET_PIPWICK_FRAMES,  // frame table, PipwickFrame order
    ASSET_PIPWICK_KELDAN_PORTRAIT_TILES,  // 2048 bytes
    ASSET_PIPWICK_DORRAN_PORTRAIT_TILES,  // 2048 bytes
    ASSET_PIPWICK_PORTRAIT_PALETTE,
    ASSET_PIPWICK_PORTRAIT_FRAMES,  // frames; animations 64 bytes on: 0 still, 1 talking
    ASSET_PIPWICK_PICTURE_FRAME,  // detail pictures shared by the placeholder records
    ASSET_PIPWICK_PICTURE_PALETTE,  // two banks
    ASSET_PIPWICK_PICTURE_TILES,  // 8192 bytes
    ASSET_PIPWICK_LAYER_FRAME,
    ASSET_PIPWICK_LAYER_PALETTE,
    ASSET_PIPWICK_LAYER_TILES,  // 2048 bytes
    ASSET_PIPWICK_BACKDROP_MAP,  // BG3 picture: map, 64-byte palette, 1024 bytes of tiles
    ASSET_PIPWICK_BACKDROP_PALETTE,
    ASSET_PIPWICK_BACKDROP_TILES,
    // Map-card inspect screen
    ASSET_MAP_INSPECT_TILES,  // BG0, 0x2C00 bytes
    ASSET_MAP_INSPECT_PALETTES,  // 352 bytes
    ASSET_MAP_INSPECT_BG_MAP,  // BG0 without the header
    ASSET_MAP_INSPECT_BG_HEADER_MAP,  // BG0 with the header
    ASSET_MAP_INSPECT_TABS_MAP,  // 5 strips of 11 x 2 entries, 2 rows apart
    ASSET_MAP_INSPECT_VALUES_MAP,  // BG1: ten value counts
    ASSET_MAP_INSPECT_PREMIUM_VALUES_MAP,  // BG1: one count
    ASSET_MAP_INSPECT_DIGIT_TILES,  // 10 glyphs of 32 bytes
    ASSET_MAP_INSPECT_ZERO_TILES,  // the zero glyph, 32 bytes
    ASSET_MAP_INSPECT_CATEGORY_BG_PALETTES,  // 6 colours per category, 32 bytes apart
    ASSET_MAP_INSPECT_VALUE_COLOURS,  // held, then zero
    ASSET_MAP_INSPECT_SPRITE_TILES,  // one 4 KiB sheet
    ASSET_MAP_INSPECT_SPRITE_PALETTE,
    ASSET_MAP_INSPECT_CATEGORY_PALETTES,  // text palette per category
    ASSET_MAP_INSPECT_FRAMES,  // frame table: 5 titles, 2 bars, scroll marker, cursor, highlight, gold mark
    ASSET_MAP_CARD_DESCRIPTIONS,  // 5 languages x 26 kinds of text addresses
    // Card selling screen
    ASSET_MS_CHARGE_BG_PALETTE,  // 416 bytes
    ASSET_MS_CHARGE_BG_TILES,  // 25024 bytes
    ASSET_MS_CHARGE_BG_MAPS,  // BG0 by language, 2048 bytes each
    ASSET_MS_CHARGE_VALUE_MAPS,  // BG1 by language
    ASSET_MS_CHARGE_ENEMY_VALUE_MAPS,  // BG1 of enemy lines by language
    ASSET_MS_CHARGE_WINDOW_MAP,  // BG2
    ASSET_MS_CHARGE_TAB_MAPS,  // by language: 5 images of 10 x 2, 3 to a row
    ASSET_MS_CHARGE_DIGIT_TILES,  // 10 glyphs of 32 bytes
    ASSET_MS_CHARGE_CATEGORY_BG_PALETTES,  // 6 colours per category
    ASSET_MS_CHARGE_VALUE_COLOURS,  // owned, then empty
    ASSET_MS_CHARGE_SPRITE_TILES,  // one 4 KiB sheet
    ASSET_MS_CHARGE_SPRITE_PALETTE,
    ASSET_MS_CHARGE_CATEGORY_PALETTES,  // text palette per category
    ASSET_MS_CHARGE_FRAMES,  // frame table: 3 shopkeeper poses, cursor, highlight, arrow, scroll bar, yes/no cursor
    ASSET_MS_CHARGE_HIGHLIGHT_TILES,  // 4064 bytes: the arrow and the cell highlight
    ASSET_MS_CHARGE_HIGHLIGHT_ANIMS,  // 1 the arrow, 0 and 2 the highlight
    ASSET_MS_CHARGE_HIGHLIGHT_FRAMES,
    ASSET_MS_CHARGE_POMKIN_TILES,  // 2368 bytes: the shopkeeper and the hand cursor
    ASSET_POMKIN_PALETTE,
    ASSET_MS_CHARGE_POMKIN_ANIMS,  // 0-2 the shopkeeper's poses, 3 the hand cursor
    ASSET_MS_CHARGE_POMKIN_FRAMES,
    ASSET_POMKIN_FL00_TILES,  // 512 bytes: the yes/no cursor
    ASSET_POMKIN_FL00_ANIMS,
    ASSET_POMKIN_FL00_FRAMES,
    // Map-card inspect screen, continued
    ASSET_MAP_INSPECT_HIGHLIGHT_TILES,  // 3424 bytes
    ASSET_MAP_INSPECT_HIGHLIGHT_ANIMS,  // 0 the grid's, 1 the value's
    ASSET_MAP_INSPECT_HIGHLIGHT_FRAMES,
    ASSET_MAP_INSPECT_CURSOR_ANIMS,  // by language: the hand cursor's set (0 on the menu, 4 on the question)
    ASSET_MAP_INSPECT_CURSOR_FRAMES,  // by language: its frame tables, over the bars' sheet
    // Pack opening
    ASSET_MS_PACK_PREMIUM_TILES,  // 2464 bytes: the premium overlay
    ASSET_MS_PACK_PREMIUM_ANIMS,
    ASSET_MS_PACK_PREMIUM_FRAMES,
    ASSET_MS_PACK_PREMIUM_DIGIT_PALETTE,
    ASSET_MS_PACK_CURSOR_ANIMS,  // over the shop sheet's first 448 bytes
    ASSET_MS_PACK_CURSOR_FRAMES,
    ASSET_MS_PACK_CATEGORY_PALETTES,  // the name's and description's colours, one bank per category
    // Journal, continued
    ASSET_PIPWICK_CURSOR_ANIMS,  // the hand cursor's set; it plays animation 2
    ASSET_PIPWICK_CURSOR_FRAMES,  // over the journal's sprite sheet
    ASSET_BRM_ALT_IMAGE_PALETTES,  // the picture-book world's alternate picture: two banks
    ASSET_BRM_ALT_IMAGE_TILES,
    ASSET_BOS_GRUBWELL_ANIMS,  // boss: 10 animations (idle, walk, throw x2, hurt x3, attack hit, face x2)
    ASSET_BOS_GRUBWELL_GFX,  // its frame table
    ASSET_BOS_GRUBWELL_TILES,  // its tiles
    ASSET_BOS_GRUBWELL_PALETTE,  // 32 bytes
    ASSET_BOS_GRUBWELL_SAKU_ANIMS,  // fence: standing, one break, two breaks, shutting
    ASSET_BOS_GRUBWELL_SAKU_GFX,  // its frame table
    ASSET_BOS_GRUBWELL_SAKU_TILES,  // 736 bytes
    ASSET_BOS_GRUBWELL_SAKU_PALETTE,  // 32 bytes
    ASSET_BOS_GRUBWELL_DICE_ANIMS,  // die: tumbling, then one per face
    ASSET_BOS_GRUBWELL_DICE_GFX,  // its frame table
    ASSET_BOS_GRUBWELL_DICE_TILES,  // its tiles
    ASSET_BOS_GRUBWELL_DICE_PALETTE,  // 32 bytes
    ASSET_BOS_GRUBWELL_ITEM_ANIMS,  // disk, knife, healing orb, explosion die
    ASSET_BOS_GRUBWELL_ITEM_GFX,  // its frame table
    ASSET_BOS_GRUBWELL_ITEM_TILES,  // 3136 bytes
    ASSET_BOS_GRUBWELL_ITEM_PALETTE,  // 32 bytes
    ASSET_BOS_GRUBWELL_BG_PALETTE,  // 0x140 bytes
    ASSET_BOS_GRUBWELL_BG_MAP2,  // the stage's second screen block
    ASSET_BOS_GRUBWELL_BG_MAPS,  // its fourth screen block
    ASSET_BOS_GRUBWELL_MAPANIME0_TILES,  // 5 frames 0x300 apart
    ASSET_BOS_GRUBWELL_MAPANIME1_TILES,  // 5 frames 0x300 apart
    ASSET_BOS_GRUBWELL_MAPANIME2_TILES,  // 5 frames 0x300 apart
    ASSET_BOS_GRUBWELL_BG_TILES,  // 0x7F00 bytes

    // The pit-lurker boss and its arena
    ASSET_BOS_PC_ANIMS,  // 14 step-list addresses
    ASSET_BOS_PC_SPRITE_CMD_LISTS,  // 96 command-list addresses
    ASSET_BOS_PC_GFX_SETS,  // 43 pictures: tiles, size, map, size (16 bytes each)
    ASSET_BOS_PC_LAYER_FRAMES,  // 40 one-piece sprite addresses
    ASSET_BOS_PC_STANDALONE_FRAMES,  // 19 sprite-frame addresses
    ASSET_BOS_PC_LAYER_TILES,  // 2720 bytes
    ASSET_BOS_PC_STANDALONE_TILES,  // two slots of 1024 bytes
    ASSET_BOS_PC_OBJ_PALETTE,  // three banks, 96 bytes
    ASSET_BOS_PC_BG_PALETTES,  // 256 bytes
    ASSET_BOS_PC_CYCLE_PALETTES,  // three banks of 32 bytes
    ASSET_BOS_PC_BG_TILES,  // the arena, 0x3340 bytes
    ASSET_BOS_PC_BG_LEFT_MAP,  // 2048 bytes
    ASSET_BOS_PC_BG_RIGHT_MAP,  // 2048 bytes
    ASSET_BOS_PC_BG_FILL_MAP,  // 2048 bytes
    ASSET_BOS_PC_FLD_TILES,  // the floor object, 512 bytes
    ASSET_BOS_PC_FLD_PALETTE,  // 32 bytes
    ASSET_BOS_PC_FLD_FRAMES,  // frame table, 1 frame
    ASSET_BOS_PC_FLT_TILES,  // platform, 3520 bytes
    ASSET_BOS_PC_FLT_ANIMS,  // 21 animations
    ASSET_BOS_PC_FLT_FRAMES,  // 12 frames
    ASSET_BOS_PC_ACD_TILES,  // splash, 768 bytes
    ASSET_BOS_PC_ACD_ANIMS,  // 2 animations
    ASSET_BOS_PC_ACD_FRAMES,  // splash frame table

    // Sorcerer boss
    ASSET_BOS_ZQ_BG_TILES,  // stage tiles, 0x8000 bytes
    ASSET_BOS_ZQ_BG_PALETTE,  // stage palettes, 0x80 bytes
    ASSET_BOS_ZQ_BG_CYCLE_PALETTES,  // 8 palettes of 32 bytes cycled into bank 1
    ASSET_BOS_ZQ_BG_MAPS,  // the stage's 4 screen blocks (addresses); block 2 holds the pillars
    ASSET_BOS_ZQ_PILLAR_MAPS,  // [2][15] screen-block addresses: side pillars, middle pillar, by level
    ASSET_BOS_ZQ_OBJ_TILES,  // lamp, bird, head, rock and smoke sprites, 10240 bytes
    ASSET_BOS_ZQ_OBJ_FRAMES,  // frame table: 56 frames
    ASSET_BOS_ZQ_OBJ_ANIMS,  // animation table: 29 animations
    ASSET_BOS_ZQ_OBJ_PALETTE,  // 96 bytes
    ASSET_BOS_ZQ_BIRD_TILES,  // 6 bird frames of 512 bytes
    ASSET_BOS_ZQ_MAJIN_PALETTE,  // the giant's background palette, 32 bytes
    ASSET_BOS_ZQ_MAJIN_FRAME_MAPS,  // 49 picture screen-block addresses
    ASSET_BOS_ZQ_MAJIN_FRAME_TILES,  // 49 picture tile addresses
    ASSET_BOS_ZQ_ROCK_PALETTES,  // 9 palettes of 32 bytes
    ASSET_BOS_NETHRA_BG_TILES,  // sea and neutral body tiles, 0x7000 bytes
    ASSET_BOS_NETHRA_BG_PALETTES,  // 7 banks, 0xE0 bytes
    ASSET_BOS_NETHRA_BG_MAP0,  // sea screen blocks, 2 x 2
    ASSET_BOS_NETHRA_BG_MAP1,
    ASSET_BOS_NETHRA_BG_MAP2,
    ASSET_BOS_NETHRA_BG_MAP3,
    ASSET_BOS_NETHRA_LEFT_MAP,  // body poses, one screen block each
    ASSET_BOS_NETHRA_RIGHT_MAP,
    ASSET_BOS_NETHRA_HURT_LEFT_MAP,
    ASSET_BOS_NETHRA_HURT_RIGHT_MAP,
    ASSET_BOS_NETHRA_MAPANIME_IDLE_TILES,  // 3 frames 0x400 apart
    ASSET_BOS_NETHRA_MAPANIME_WINDUP_TILES,  // 4 frames 0xC00 apart
    ASSET_BOS_NETHRA_MAPANIME_BUBBLE_TILES,  // 5 frames 0xC00 apart
    ASSET_BOS_NETHRA_MAPANIME_CHARGE_TILES,  // 5 frames 0xC00 apart
    ASSET_BOS_NETHRA_BORDER_TILES,  // 0x800 bytes
    ASSET_BOS_NETHRA_BORDER_PALETTE,
    ASSET_BOS_NETHRA_BORDER_FRAMES,  // frame table: the two border frames
    ASSET_BOS_NETHRA_TAKO_PALETTE,
    ASSET_BOS_NETHRA_TAKO_ANIMS,  // 8 animations: left 0-3, right 4-7
    ASSET_BOS_NETHRA_TAKO_FRAMES,  // frame table
    ASSET_BOS_NETHRA_TAKO_TILES,
    ASSET_BOS_NETHRA_BUBBLE_ANIMS,  // 2 animations: floating, pop
    ASSET_BOS_NETHRA_BUBBLE_FRAMES,  // 6 frames
    ASSET_BOS_NETHRA_BUBBLE_TILES,
    ASSET_HUM_ARDWYN_ANIMS,  // 5 animations: stand, raise, lower, held, hurt
    ASSET_HUM_ARDWYN_ANIM_GFX,
    ASSET_HUM_ARDWYN_ANIM_TILES,
    ASSET_HUM_ROBE_ANIMS,  // 2 animations: stand, react
    ASSET_HUM_ROBE_ANIM_GFX,
    ASSET_HUM_ROBE_ANIM_TILES,

    ASSET_COUNT
};

struct AssetAddress {
    AssetId id;
    const char* name;
    uint32_t addr;
    bool placeholder;
};

// The deck block holds 64 slots; later deck rows continue at 0x09100000.
#define DECK_ASSET_ADDR(n) ((n) < 64 ? 0x09C00000u + 0x4000u * (n) : 0x09100000u + 0x4000u * ((n) - 64))
#define HUD_ASSET_ADDR(n) (0x09D40000u + 0x2000u * (n))
#define BTL_EDGE_ASSET_ADDR(n) (0x09E80000u + 0x2000u * (n))
#define PRIZE_ASSET_ADDR(n) (0x09D00000u + 0x1000u * (n))

inline constexpr AssetAddress gAssetAddresses[] = {
    // Sound
    {ASSET_SONG_TABLE, "gSongTable", 0x08F00000u, true},

    // Cards and decks: placeholders 16 KiB apart from 0x09C00000 (from the 65th at 0x09100000).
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
    {ASSET_DEFAULT_BG_MAP, "gDefaultBgMap", 0x08124944u, false},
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
    // Named by its address, as the battle core's gUnk_02039DC0 is by its own.
    {ASSET_UNK_09614406, "gUnk_09614406", 0x09614406u, false},
    {ASSET_HAND_CURSOR_TILES, "gHandCursorTiles", 0x09193560u, false},
    {ASSET_HAND_CURSOR_FRAMES, "gHandCursorFrames", 0x09F77128u, false},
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
    {ASSET_DIALOG_BOX_PALETTE, "gDialogBoxPalette", 0x09547304u, false},
    {ASSET_DECK_MENU_TEXT_PALETTE, "gDeckMenuTextPalette", DECK_ASSET_ADDR(43), true},
    {ASSET_CARD_BACKS, "gCardBacks", DECK_ASSET_ADDR(44), true},
    {ASSET_CARD_CATEGORY_PALETTES, "gCardCategoryPalettes", DECK_ASSET_ADDR(45), true},
    {ASSET_CARD_KIND_DESCRIPTIONS, "gCardKindDescriptions", DECK_ASSET_ADDR(46), true},
    {ASSET_CARD_PREMIUM_TILES, "gCardPremiumTiles", 0x09161488u, false},
    {ASSET_CARD_PREMIUM_FRAMES, "gCardPremiumFrames", 0x09F75F60u, false},
    {ASSET_CARD_VALUE_DIGIT_TILES, "gCardValueDigitTiles", 0x090EB908u, false},
    {ASSET_CARD_VALUE_DIGIT_FRAMES, "gCardValueDigitFrames", DECK_ASSET_ADDR(50), true},
    {ASSET_CARD00_PALETTE, "gCard00Palette", 0x09544B24u, false},
    {ASSET_CARD_PREMIUM_SMALL_TILES, "gCardPremiumSmallTiles", DECK_ASSET_ADDR(52), true},
    {ASSET_CARD_PREMIUM_SMALL_FRAMES, "gCardPremiumSmallFrames", DECK_ASSET_ADDR(53), true},
    {ASSET_CARD_ART_PLACEHOLDER, "gCardArtPlaceholder", DECK_ASSET_ADDR(54), true},
    {ASSET_DIALOG_BOX_TILES, "gDialogBoxTiles", 0x094CB69Au, false},
    {ASSET_DIALOG_BOX_FRAMES, "gDialogBoxFrames", 0x09F7C4ECu, false},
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
    // The hand's animation table, shared with the message windows' yes/no hand.
    {ASSET_HAND_CURSOR_ANIMS, "gHandCursorAnims", 0x09F7715Cu, false},
    {ASSET_DECK_CARD_CURSOR_ANIMS, "gDeckCardCursorAnims", DECK_ASSET_ADDR(72), true},
    {ASSET_DECK_ROW_CURSOR_ANIMS, "gDeckRowCursorAnims", DECK_ASSET_ADDR(73), true},
    // The key cursor's animation table of each language (a table of five).
    {ASSET_DECK_KEYBOARD_CURSOR_ANIMS_BY_LANGUAGE, "gDeckKeyboardCursorAnimsByLanguage", DECK_ASSET_ADDR(74), true},
    // The frames of the scroll thumb, the bars, the title banner, the command
    // menu, the button labels and the caret (entries 8-15; the hand's own
    // frame table holds only the hand).
    {ASSET_DECK_MENU_SPRITE_FRAMES, "gDeckMenuSpriteFrames", DECK_ASSET_ADDR(75), true},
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
    // Battle: ordinary enemies (one placeholder animation set serves every kind)
    {ASSET_EMY_ANIM_GFX, "gEmyAnimGfx", 0x09F40200u, true},
    {ASSET_EMY_ANIM_TABLE, "gEmyAnims", 0x09F41000u, true},
    {ASSET_EMY_ANIM_TILES, "gEmyAnimTiles", 0x09F40000u, true},
    {ASSET_HIT_FLASH_PALETTE, "gHitFlashPalette", 0x08F6611Cu, false},
    {ASSET_EMY08_HARD_PALETTE, "gEmy08HardPalette", 0x08F65E1Cu, false},
    {ASSET_EMY16_SHOT_TILES, "gEmy16ShotTiles", 0x08A4C4F2u, false},
    {ASSET_EMY16_TRAP_TILES, "gEmy16TrapTiles", 0x08A4EF54u, false},
    {ASSET_EMY83_SPIKE_TILES, "gEmy83SpikeTiles", 0x08B47178u, false},
    {ASSET_EMY83_SPRAY_TILES, "gEmy83SprayTiles", 0x08B4916Au, false},
    {ASSET_EMY83_SPRAY_FRAME, "gEmy83SprayFrame", 0x08B4914Cu, false},
    {ASSET_EMY83_SPRAY_SHADOW_FRAME, "gEmy83SprayShadowFrame", 0x08B49156u, false},
    // Battle HUD: placeholders 8 KiB apart from 0x09D40000.
    {ASSET_CARD_PREMIUM_ANIMS, "gCardPremiumAnims", 0x09F75F7Cu, false},
    {ASSET_CARD_PREMIUM_SMALL_ANIMS, "gCardPremiumSmallAnims", HUD_ASSET_ADDR(1), true},
    {ASSET_CARD_PREMIUM_VALUE_DIGIT_TILES, "gCardPremiumValueDigitTiles", HUD_ASSET_ADDR(2), true},
    {ASSET_CARD_PREMIUM_VALUE_DIGIT_FRAMES, "gCardPremiumValueDigitFrames", HUD_ASSET_ADDR(3), true},
    {ASSET_CARD_MODIFIED_VALUE_DIGIT_TILES, "gCardModifiedValueDigitTiles", HUD_ASSET_ADDR(4), true},
    {ASSET_CARD_MODIFIED_VALUE_DIGIT_FRAMES, "gCardModifiedValueDigitFrames", HUD_ASSET_ADDR(5), true},
    {ASSET_BSTATES_PALETTE, "gBStatesPalette", 0x08F660FCu, false},
    {ASSET_RELOAD_COUNTER_TILES, "gReloadCounterTiles", HUD_ASSET_ADDR(7), true},
    {ASSET_RELOAD_COUNTER_ANIMS, "gReloadCounterAnims", HUD_ASSET_ADDR(8), true},
    {ASSET_RELOAD_COUNTER_FRAMES, "gReloadCounterFrames", HUD_ASSET_ADDR(9), true},
    {ASSET_RELOAD_CARD_TILES, "gReloadCardTiles", HUD_ASSET_ADDR(10), true},
    {ASSET_RELOAD_GAUGE_TILES, "gReloadGaugeTiles", HUD_ASSET_ADDR(11), true},
    {ASSET_RELOAD_GAUGE_ANIMS, "gReloadGaugeAnims", HUD_ASSET_ADDR(12), true},
    {ASSET_RELOAD_GAUGE_FRAMES, "gReloadGaugeFrames", HUD_ASSET_ADDR(13), true},
    {ASSET_REV_COUNT_TILES, "gRevCountTileSources", HUD_ASSET_ADDR(14), true},
    {ASSET_REV_COUNT_FRAMES, "gRevCountSprites", HUD_ASSET_ADDR(15), true},
    {ASSET_REV_COUNT_PALETTE, "gRevCountPalette", HUD_ASSET_ADDR(16), true},
    {ASSET_RELOAD_BANNER_TILES, "gReloadTiles", HUD_ASSET_ADDR(17), true},
    {ASSET_RELOAD_BANNER_ANIMS, "gReloadAnims", HUD_ASSET_ADDR(18), true},
    {ASSET_RELOAD_BANNER_FRAMES, "gReloadFrames", HUD_ASSET_ADDR(19), true},
    {ASSET_DARK_POINT_TILES, "gDarkPointTiles", HUD_ASSET_ADDR(20), true},
    {ASSET_DARK_POINT_FRAMES, "gDarkPointFrames", HUD_ASSET_ADDR(21), true},
    {ASSET_STOCK_NAME_TILES_BY_LANGUAGE, "gStockNameTilesByLanguage", HUD_ASSET_ADDR(22), true},
    {ASSET_STOCK_NAME_FRAMES_BY_LANGUAGE, "gStockNameFramesByLanguage", HUD_ASSET_ADDR(23), true},
    {ASSET_UC_EFFECT_NAME_TILES_BY_LANGUAGE, "gUcEffectNameTilesByLanguage", HUD_ASSET_ADDR(24), true},
    {ASSET_UC_EFFECT_NAME_FRAMES_BY_LANGUAGE, "gUcEffectNameFramesByLanguage", HUD_ASSET_ADDR(25), true},
    {ASSET_UC_EFFECT_COUNT_UNIT_TILES_BY_LANGUAGE, "gUcEffectCountUnitTilesByLanguage", HUD_ASSET_ADDR(26), true},
    {ASSET_UC_EFFECT_COUNT_UNIT_SPRITES_BY_LANGUAGE, "gUcEffectCountUnitSpritesByLanguage", HUD_ASSET_ADDR(27), true},
    {ASSET_BTL_EXP_NEXT_TILES, "gBtlExpNextTiles", HUD_ASSET_ADDR(28), true},
    {ASSET_BTL_EXP_NEXT_FRAMES, "gBtlExpNextFrames", HUD_ASSET_ADDR(29), true},
    {ASSET_NUMBER_PLUS_TILES, "gNumberPlusTiles", HUD_ASSET_ADDR(30), true},
    {ASSET_NUMBER_PLUS_FRAMES, "gNumberPlusFrames", HUD_ASSET_ADDR(31), true},
    {ASSET_BTL_HPENM_TILES, "gBHpgagETiles", HUD_ASSET_ADDR(32), true},
    {ASSET_BTL_HPENM_FRAMES, "gBHpgagEFrames", HUD_ASSET_ADDR(33), true},
    {ASSET_BTL_PORTRAIT_SETS, "gBtlPortraitSets", HUD_ASSET_ADDR(34), true},
    {ASSET_BTL_HPPLY_GAUGE_TILES, "gBHpgagPTiles", HUD_ASSET_ADDR(35), true},
    {ASSET_BTL_HPPLY_GAUGE_FRAMES, "gBHpgagPFrames", HUD_ASSET_ADDR(36), true},
    {ASSET_BTL_HPPLY_GAUGE_ANIMS, "gBHpgagPAnims", HUD_ASSET_ADDR(37), true},
    {ASSET_BTL_HPOTH_PALETTE, "gBtlOpponentPortraitPalette", HUD_ASSET_ADDR(38), true},
    {ASSET_BTL_POP_WORD_SETS, "gBtlPopWordSets", HUD_ASSET_ADDR(39), true},
    {ASSET_BTL_POP_NUMBER_SETS, "gBtlPopNumberSets", HUD_ASSET_ADDR(40), true},
    {ASSET_BTL_SHADOW_SETS, "gBtlShadowSets", HUD_ASSET_ADDR(41), true},
    {ASSET_BTL_BADSTATUS_SETS, "gBtlBadstatusSets", HUD_ASSET_ADDR(42), true},
    {ASSET_STOCK_VALUE_TILES, "gStockValueTiles", HUD_ASSET_ADDR(43), true},
    {ASSET_STOCK_VALUE_FRAMES, "gStockValueFrames", HUD_ASSET_ADDR(44), true},
    {ASSET_ENEMY_CARD_BACKS, "gEnemyCardBacks", 0x08E00400u, true},
    // Battle edges: placeholders 8 KiB apart from 0x09E80000 (tables "ByLanguage" and
    // "Frames" are words: five languages and a fallback; sprite frames by index);
    // the rows marked false hold the dump's own addresses.
    {ASSET_BTL_LOCKON_TILES, "gBtlLockonTiles", BTL_EDGE_ASSET_ADDR(0), true},
    {ASSET_BTL_LOCKON_ANIMS, "gBtlLockonAnims", BTL_EDGE_ASSET_ADDR(1), true},
    {ASSET_BTL_LOCKON_FRAMES, "gBtlLockonFrames", BTL_EDGE_ASSET_ADDR(2), true},
    {ASSET_BTL_ESCAPE_TILES_BY_LANGUAGE, "gBtlEscapeTilesByLanguage", BTL_EDGE_ASSET_ADDR(3), true},
    {ASSET_BTL_ESCAPE_FRAMES, "gBtlEscapeFrames", BTL_EDGE_ASSET_ADDR(4), true},
    {ASSET_BTL_EXP_DIGIT_TILES, "gBtlExpDigitTiles", BTL_EDGE_ASSET_ADDR(5), true},
    {ASSET_BTL_EXP_DIGIT_FRAMES, "gBtlExpDigitFrames", BTL_EDGE_ASSET_ADDR(6), true},
    {ASSET_BTL_EXP_LABEL_TILES_BY_LANGUAGE, "gBtlExpLabelTilesByLanguage", BTL_EDGE_ASSET_ADDR(7), true},
    {ASSET_BTL_EXP_LABEL_FRAMES, "gBtlExpLabelFrames", BTL_EDGE_ASSET_ADDR(8), true},
    {ASSET_BTL_PAUSE_TILES_BY_LANGUAGE, "gBtlPauseTilesByLanguage", BTL_EDGE_ASSET_ADDR(9), true},
    {ASSET_BTL_PAUSE_FRAMES, "gBtlPauseFrames", BTL_EDGE_ASSET_ADDR(10), true},
    {ASSET_FIELD_TRANSITION_TILES, "gFieldTransitionTiles", BTL_EDGE_ASSET_ADDR(11), true},
    {ASSET_FIELD_TRANSITION_ANIMS, "gFieldTransitionAnims", BTL_EDGE_ASSET_ADDR(12), true},
    {ASSET_FIELD_TRANSITION_FRAMES, "gFieldTransitionFrames", BTL_EDGE_ASSET_ADDR(13), true},
    {ASSET_KELDAN_PALETTE, "gKeldanPalette", 0x08F648FCu, false},
    {ASSET_DORRAN_PALETTE, "gDorranPalette", 0x0954B004u, false},
    {ASSET_CONTINUE_MENU_TILES_BY_LANGUAGE, "gContinueMenuTilesByLanguage", BTL_EDGE_ASSET_ADDR(14), true},
    {ASSET_CONTINUE_BG_MAP, "gContinueBgMap", BTL_EDGE_ASSET_ADDR(15), true},
    {ASSET_CONTINUE_MENU_PALETTES, "gContinueMenuPalettes", BTL_EDGE_ASSET_ADDR(16), true},
    {ASSET_CONTINUE_CURSOR_TILES, "gContinueCursorTiles", BTL_EDGE_ASSET_ADDR(17), true},
    {ASSET_CONTINUE_CURSOR_PALETTE, "gContinueCursorPalette", BTL_EDGE_ASSET_ADDR(18), true},
    {ASSET_CONTINUE_CURSOR_ANIMS, "gContinueCursorAnims", BTL_EDGE_ASSET_ADDR(19), true},
    {ASSET_CONTINUE_CURSOR_FRAMES, "gContinueCursorFrames", BTL_EDGE_ASSET_ADDR(20), true},
    {ASSET_CONTINUE_LINE_TILES, "gContinueLineTiles", BTL_EDGE_ASSET_ADDR(21), true},
    {ASSET_CONTINUE_LINE_PALETTE, "gContinueLinePalette", BTL_EDGE_ASSET_ADDR(22), true},
    {ASSET_CONTINUE_KELDAN_TILES, "gContinueKeldanTiles", BTL_EDGE_ASSET_ADDR(23), true},
    {ASSET_CONTINUE_KELDAN_ANIMS, "gContinueKeldanAnims", BTL_EDGE_ASSET_ADDR(24), true},
    {ASSET_CONTINUE_KELDAN_FRAMES, "gContinueKeldanFrames", BTL_EDGE_ASSET_ADDR(25), true},
    {ASSET_CONTINUE_DORRAN_TILES, "gContinueDorranTiles", BTL_EDGE_ASSET_ADDR(26), true},
    {ASSET_CONTINUE_DORRAN_ANIMS, "gContinueDorranAnims", BTL_EDGE_ASSET_ADDR(27), true},
    {ASSET_CONTINUE_DORRAN_FRAMES, "gContinueDorranFrames", BTL_EDGE_ASSET_ADDR(28), true},
    {ASSET_TUTORIAL_ARROW_TILES, "gTutorialArrowTiles", BTL_EDGE_ASSET_ADDR(29), true},
    {ASSET_TUTORIAL_ARROW_ANIMS, "gTutorialArrowAnims", BTL_EDGE_ASSET_ADDR(30), true},
    {ASSET_TUTORIAL_ARROW_FRAMES, "gTutorialArrowFrames", BTL_EDGE_ASSET_ADDR(31), true},
    {ASSET_GULPGAGE_TILES, "gGulpgageTiles", BTL_EDGE_ASSET_ADDR(32), true},
    {ASSET_GULPGAGE_FRAMES, "gGulpgageFrames", BTL_EDGE_ASSET_ADDR(33), true},
    {ASSET_MSG_BOX_TILES, "gMsgBoxTiles", 0x094CA6A8u, false},
    {ASSET_MSG_BOX_FRAMES, "gMsgBoxFrames", 0x09F7C4E0u, false},
    {ASSET_LARGE_DIALOG_BOX_TILES, "gLargeDialogBoxTiles", 0x094CC2B8u, false},
    {ASSET_LARGE_DIALOG_BOX_FRAMES, "gLargeDialogBoxFrames", 0x09F7C4F4u, false},
    {ASSET_SPOT_LIGHT_TILES, "gSpotLightTiles", BTL_EDGE_ASSET_ADDR(34), true},
    {ASSET_SPOT_LIGHT_PALETTE, "gSpotLightPalette", BTL_EDGE_ASSET_ADDR(35), true},
    {ASSET_SPOT_LIGHT_MAP, "gSpotLightMap", BTL_EDGE_ASSET_ADDR(36), true},
    {ASSET_BTL_AREA_TILES, "gBtlAreaTiles", 0x08B4A324u, false},
    {ASSET_BTL_AREA_FRAMES, "gBtlAreaFrames", BTL_EDGE_ASSET_ADDR(38), true},
    // Prizes, pickups, the roulette and the level-up screen: placeholders 4 KiB
    // apart from 0x09D00000 (frame and language tables are tables of addresses).
    {ASSET_BTL_PRIZE_TILES, "gBPuraizuTiles", PRIZE_ASSET_ADDR(0), true},
    {ASSET_BTL_PRIZE_FRAMES, "gBPuraizuFrames", PRIZE_ASSET_ADDR(1), true},
    {ASSET_BTL_PREMIRE_TILES, "gBtlPremireCardTiles", PRIZE_ASSET_ADDR(3), true},
    {ASSET_BTL_PREMIRE_ANIMS, "gBtlPremireCardAnims", PRIZE_ASSET_ADDR(4), true},
    {ASSET_BTL_PREMIRE_GFX, "gBtlPremireCardGfx", PRIZE_ASSET_ADDR(5), true},
    {ASSET_BTL_SHADOW_TILES, "gBtlShadowTiles", 0x08B4DA9Cu, false},
    {ASSET_BTL_SHADOW_FRAMES, "gBtlShadowFrames", 0x09F5BF98u, false},
    {ASSET_COMMON_OBJ_PALETTE, "gCommonObjPalette", 0x08F6613Cu, false},
    {ASSET_CARD_SPARKLE_TILES, "gCardSparkleTiles", PRIZE_ASSET_ADDR(9), true},
    {ASSET_CARD_SPARKLE_PALETTE, "gCardSparklePalette", PRIZE_ASSET_ADDR(10), true},
    {ASSET_CARD_SPARKLE_ANIMS, "gCardSparkleAnims", PRIZE_ASSET_ADDR(11), true},
    {ASSET_CARD_SPARKLE_FRAMES, "gCardSparkleFrames", PRIZE_ASSET_ADDR(12), true},
    {ASSET_SMALL_HAND_CURSOR_TILES, "gSmallHandCursorTiles", 0x094C3C00u, false},
    {ASSET_SMALL_HAND_CURSOR_PALETTE, "gSmallHandCursorPalette", 0x0954BBC4u, false},
    {ASSET_SMALL_HAND_CURSOR_ANIMS, "gSmallHandCursorAnims", 0x09F7C354u, false},
    {ASSET_SMALL_HAND_CURSOR_FRAMES, "gSmallHandCursorFrames", 0x09F7C334u, false},
    {ASSET_PREMIRE_CHANCE_TITLE_TILES_BY_LANGUAGE, "gPremireChanceTitleTilesByLanguage", PRIZE_ASSET_ADDR(17), true},
    {ASSET_PREMIRE_CHANCE_TITLES_BY_LANGUAGE, "gPremireChanceTitles", PRIZE_ASSET_ADDR(18), true},
    {ASSET_PREMIRE_CHANCE_PALETTE, "gPremireChancePalette", PRIZE_ASSET_ADDR(19), true},
    {ASSET_PREMIRE_CHANCE_BAR_TILES, "gPremireChanceBarTiles", PRIZE_ASSET_ADDR(20), true},
    {ASSET_PREMIRE_CHANCE_BAR_FRAMES, "gPremireChanceBarFrames", PRIZE_ASSET_ADDR(21), true},
    {ASSET_CARD_SELECT_BOX_TILES, "gCardSelectBoxTiles", 0x094C3E6Cu, false},
    {ASSET_CARD_SELECT_BOX_PALETTE, "gCardSelectBoxPalette", 0x0954BC04u, false},
    {ASSET_CARD_SELECT_BOX_ANIMS, "gCardSelectBoxAnims", 0x09F7C378u, false},
    {ASSET_CARD_SELECT_BOX_FRAMES, "gCardSelectBoxFrames", 0x09F7C364u, false},
    {ASSET_A_BUTTON_ICON_TILES, "gAButtonIconTiles", PRIZE_ASSET_ADDR(26), true},
    {ASSET_A_BUTTON_ICON_FRAMES, "gAButtonIconFrames", PRIZE_ASSET_ADDR(27), true},
    {ASSET_LEVEL_UP_HEADER_TILES_BY_LANGUAGE, "gLevelUpHeaderTilesByLanguage", PRIZE_ASSET_ADDR(31), true},
    {ASSET_LEVEL_UP_HEADER_SPRITES_BY_LANGUAGE, "gLevelUpHeaderSpritesByLanguage", PRIZE_ASSET_ADDR(32), true},
    {ASSET_LEVEL_UP_OPTION_TILES_BY_LANGUAGE, "gLevelUpOptionTilesByLanguage", PRIZE_ASSET_ADDR(33), true},
    {ASSET_LEVEL_UP_OPTION_SPRITES_BY_LANGUAGE, "gLevelUpOptionSpritesByLanguage", PRIZE_ASSET_ADDR(34), true},
    {ASSET_LEVEL_UP_BAR_TILES, "gLevelUpBarTiles", 0x09164192u, false},
    {ASSET_LEVEL_UP_BAR_FRAMES, "gLevelUpBarFrames", 0x09F76024u, false},
    {ASSET_LEVEL_UP_CHOSEN_CURSOR_TILES, "gLevelUpChosenCursorTiles", 0x091662C4u, false},
    {ASSET_LEVEL_UP_CHOSEN_CURSOR_PALETTE, "gLevelUpChosenCursorPalette", 0x09546E44u, false},
    {ASSET_LEVEL_UP_CHOSEN_CURSOR_ANIMS, "gLevelUpChosenCursorAnims", 0x09F760B8u, false},
    {ASSET_LEVEL_UP_CHOSEN_CURSOR_FRAMES, "gLevelUpChosenCursorFrames", 0x09F760A4u, false},
    // Battle: bosses and humanoid opponents (they share the enemies' animation set)
    {ASSET_BOS_PALETTE, "gBosPalette", 0x09F42000u, true},
    {ASSET_HUM_FLASH_PALETTES, "gHumFlashPalettes", 0x09F42400u, true},
    {ASSET_HUM_DORRAN_ANIMS, "gHumDorranAnims", 0x09F43000u, true},
    {ASSET_HUM_DORRAN_ANIM_GFX, "gHumDorranAnimGfx", 0x09F43100u, true},
    {ASSET_HUM_DORRAN_ANIM_TILES, "gHumDorranAnimTiles", 0x09F43800u, true},
    {ASSET_HUM_BRANNOCH_ANIMS, "gHumBrannochAnims", 0x09F46000u, true},
    {ASSET_HUM_BRANNOCH_ANIM_GFX, "gHumBrannochAnimGfx", 0x09F46100u, true},
    {ASSET_HUM_BRANNOCH_ANIM_TILES, "gHumBrannochAnimTiles", 0x09F46800u, true},
    {ASSET_HUM_BRANNOCH_WEAPON_ANIMS, "gHumBrannochWeaponAnims", 0x09F47000u, true},
    {ASSET_HUM_BRANNOCH_WEAPON_GFX, "gHumBrannochWeaponGfx", 0x09F47100u, true},
    {ASSET_HUM_BRANNOCH_WEAPON_TILES, "gHumBrannochWeaponTiles", 0x09F47800u, true},
    {ASSET_HUM_BRANNOCH_PTC_ANIMS, "gHumBrannochPtcAnims", 0x09F48000u, true},
    {ASSET_HUM_BRANNOCH_PTC_GFX, "gHumBrannochPtcGfx", 0x09F48100u, true},
    {ASSET_HUM_BRANNOCH_PTC_TILES, "gHumBrannochPtcTiles", 0x09F48400u, true},
    {ASSET_HUM_BRANNOCH_SHADOW_TILES, "gHumBrannochShadowTiles", 0x09F48800u, true},
    {ASSET_HUM_BRANNOCH_SHADOW_PALETTE, "gHumBrannochShadowPalette", 0x09F48900u, true},
    {ASSET_HUM_VEYRAD_ANIMS, "gHumVeyradAnims", 0x09F49000u, true},
    {ASSET_HUM_VEYRAD_ANIM_GFX, "gHumVeyradAnimGfx", 0x09F49100u, true},
    {ASSET_HUM_VEYRAD_ANIM_TILES, "gHumVeyradAnimTiles", 0x09F49800u, true},
    {ASSET_HUM_VEYRAD_BACK_ANIMS, "gHumVeyradBackAnims", 0x09F4A000u, true},
    {ASSET_HUM_VEYRAD_BACK_GFX, "gHumVeyradBackGfx", 0x09F4A100u, true},
    {ASSET_HUM_VEYRAD_BACK_TILES, "gHumVeyradBackTiles", 0x09F4A800u, true},
    {ASSET_HUM_RAVIK_ANIMS, "gHumRavikAnims", 0x09F4B000u, true},
    {ASSET_HUM_RAVIK_ANIM_GFX, "gHumRavikAnimGfx", 0x09F4B100u, true},
    {ASSET_HUM_RAVIK_ANIM_TILES, "gHumRavikAnimTiles", 0x09F4B800u, true},
    {ASSET_HUM_MORVATH_PALETTES, "gHumMorvathPalettes", 0x09F4CC00u, true},
    {ASSET_HUM_MORVATH_ANIMS, "gHumMorvathAnims", 0x09F4C000u, true},
    {ASSET_HUM_MORVATH_ANIM_GFX, "gHumMorvathAnimGfx", 0x09F4C100u, true},
    {ASSET_HUM_MORVATH_ANIM_TILES, "gHumMorvathAnimTiles", 0x09F4C800u, true},
    {ASSET_HUM_MORVATH_SUB_ANIMS, "gHumMorvathSubAnims", 0x09F4D000u, true},
    {ASSET_HUM_MORVATH_SUB_GFX, "gHumMorvathSubGfx", 0x09F4D100u, true},
    {ASSET_HUM_MORVATH_SUB_TILES, "gHumMorvathSubTiles", 0x09F4D800u, true},
    {ASSET_HUM_MORVATH_FLAME_ANIMS, "gHumMorvathFlameAnims", 0x09F4E000u, true},
    {ASSET_HUM_MORVATH_FLAME_GFX, "gHumMorvathFlameGfx", 0x09F4E100u, true},
    {ASSET_HUM_MORVATH_FLAME_TILES, "gHumMorvathFlameTiles", 0x09F4E800u, true},
    {ASSET_HUM_MORVATH_FLAME_PALETTE, "gHumMorvathFlamePalette", 0x09F4EC00u, true},
    // The final boss: placeholders from 0x09300000.
    {ASSET_BOS_LST_ANIMS, "gBosLstAnims", 0x09300000u, true},
    {ASSET_BOS_LST_ANIM_GFX, "gBosLstAnimGfx", 0x09300100u, true},
    {ASSET_BOS_LST_ANIM_TILES, "gBosLstAnimTiles", 0x09300400u, true},
    {ASSET_BOS_LST_SUB_ANIMS, "gBosLstSubAnims", 0x09301000u, true},
    {ASSET_BOS_LST_SUB_ANIM_GFX, "gBosLstSubAnimGfx", 0x09301100u, true},
    {ASSET_BOS_LST_SUB_ANIM_TILES, "gBosLstSubAnimTiles", 0x09301400u, true},
    {ASSET_BOS_LST_OBJ_ANIMS, "gBosLstObjAnims", 0x09302000u, true},
    {ASSET_BOS_LST_OBJ_ANIM_GFX, "gBosLstObjAnimGfx", 0x09302100u, true},
    {ASSET_BOS_LST_OBJ_ANIM_TILES, "gBosLstObjAnimTiles", 0x09302400u, true},
    {ASSET_BOS_LST_PALETTES, "gBosLstPalettes", 0x09303000u, true},
    {ASSET_BOS_LST_FLASH_PALETTE, "gBosLstFlashPalette", 0x09303100u, true},
    {ASSET_BOS_LST_BG_PALETTES, "gBosLstBgPalettes", 0x09303200u, true},
    {ASSET_BOS_LST_FLD_TILES, "gBosLstFldTiles", 0x09304000u, true},
    {ASSET_BOS_LST_BG_MAP, "gBosLstBgMap", 0x09305000u, true},
    {ASSET_BOS_LST_FLD_MODE1_MAP, "gBosLstFldMode1Map", 0x09305800u, true},
    {ASSET_BOS_LST_FLD_MODE2_MAP, "gBosLstFldMode2Map", 0x09306000u, true},
    {ASSET_BOS_LST_FLD_MODE2_REVERSE_MAP, "gBosLstFldMode2ReverseMap", 0x09306800u, true},
    {ASSET_BOS_LST_FLD_MODE4_MAP, "gBosLstFldMode4Map", 0x09307000u, true},
    {ASSET_BOS_LST_BLANK_MAP, "gBosLstBlankMap", 0x09307800u, true},
    {ASSET_BOS_LST_LOWER_MAPS, "gBosLstLowerMaps", 0x09309000u, true},
    {ASSET_BOS_LST_LOWER_PATCHES, "gBosLstLowerPatches", 0x0930D000u, true},
    {ASSET_BOS_LST_LOWER_TILES, "gBosLstLowerTiles", 0x09313000u, true},
    // The pirate's own rows: placeholders from 0x09340000.
    {ASSET_HUM_SKARROW_ANIMS, "gHumSkarrowAnims", 0x09340000u, true},
    {ASSET_HUM_SKARROW_ANIM_GFX, "gHumSkarrowAnimGfx", 0x09340100u, true},
    {ASSET_HUM_SKARROW_ANIM_TILES, "gHumSkarrowAnimTiles", 0x09340800u, true},
    {ASSET_HUM_SKARROW_BOMB_ANIMS, "gHumSkarrowBombAnims", 0x09341000u, true},
    {ASSET_HUM_SKARROW_BOMB_GFX, "gHumSkarrowBombGfx", 0x09341100u, true},
    {ASSET_HUM_SKARROW_BOMB_TILES, "gHumSkarrowBombTiles", 0x09341400u, true},
    {ASSET_HUM_SKARROW_BOMB_PALETTE, "gHumSkarrowBombPalette", 0x09341800u, true},
    {ASSET_HUM_SKARROW_BOMB_SHADOW_TILES, "gHumSkarrowBombShadowTiles", 0x09341C00u, true},
    {ASSET_HUM_SKARROW_MOON_TILES, "gHumSkarrowMoonTiles", 0x09342000u, true},
    {ASSET_HUM_SKARROW_MOON_PALETTE, "gHumSkarrowMoonPalette", 0x09342C00u, true},
    {ASSET_HUM_YSOLDE_ANIMS, "gHumYsoldeAnims", 0x09343000u, true},
    {ASSET_HUM_YSOLDE_ANIM_GFX, "gHumYsoldeAnimGfx", 0x09343100u, true},
    {ASSET_HUM_YSOLDE_ANIM_TILES, "gHumYsoldeAnimTiles", 0x09343800u, true},
    {ASSET_HUM_YSOLDE_KNIFE_ANIMS, "gHumYsoldeKnifeAnims", 0x09344000u, true},
    {ASSET_HUM_YSOLDE_KNIFE_GFX, "gHumYsoldeKnifeGfx", 0x09344100u, true},
    {ASSET_HUM_YSOLDE_KNIFE_TILES, "gHumYsoldeKnifeTiles", 0x09344400u, true},
    {ASSET_HUM_GRUMMOND_ANIMS, "gHumGrummondAnims", 0x09345000u, true},
    {ASSET_HUM_GRUMMOND_ANIM_GFX, "gHumGrummondAnimGfx", 0x09345100u, true},
    {ASSET_HUM_GRUMMOND_ANIM_TILES, "gHumGrummondAnimTiles", 0x09345800u, true},
    {ASSET_HUM_GRUMMOND_SUB_ANIMS, "gHumGrummondSubAnims", 0x09346000u, true},
    {ASSET_HUM_GRUMMOND_SUB_GFX, "gHumGrummondSubGfx", 0x09346100u, true},
    {ASSET_HUM_GRUMMOND_WEAPON_TILES, "gHumGrummondWeaponTiles", 0x09346800u, true},
    {ASSET_HUM_GRUMMOND_SHADOW_TILES, "gHumGrummondShadowTiles", 0x09346C00u, true},
    {ASSET_HUM_GRUMMOND_SHADOW_PALETTE, "gHumGrummondShadowPalette", 0x09346D00u, true},
    {ASSET_HUM_GRUMMOND_ROCK_TILES, "gHumGrummondRockTiles", 0x09347000u, true},
    {ASSET_HUM_GRUMMOND_ROCK_PALETTE, "gHumGrummondRockPalette", 0x09347E00u, true},
    {ASSET_HUM_GRUMMOND_PIECE_TILES, "gHumGrummondPieceTiles", 0x09347F00u, true},
    {ASSET_HUM_TESSALY_ANIMS, "gHumTessalyAnims", 0x09348000u, true},
    {ASSET_HUM_TESSALY_ANIM_GFX, "gHumTessalyAnimGfx", 0x09348100u, true},
    {ASSET_HUM_TESSALY_ANIM_TILES, "gHumTessalyAnimTiles", 0x09348800u, true},
    {ASSET_HUM_TESSALY_WAVE_ANIMS, "gHumTessalyWaveAnims", 0x09349000u, true},
    {ASSET_HUM_TESSALY_WAVE_GFX, "gHumTessalyWaveGfx", 0x09349100u, true},
    {ASSET_HUM_TESSALY_WAVE_TILES, "gHumTessalyWaveTiles", 0x09349800u, true},
    {ASSET_HUM_TESSALY_PETAL_ANIMS, "gHumTessalyPetalAnims", 0x0934A000u, true},
    {ASSET_HUM_TESSALY_PETAL_GFX, "gHumTessalyPetalGfx", 0x0934A100u, true},
    {ASSET_HUM_TESSALY_PETAL_TILES, "gHumTessalyPetalTiles", 0x0934A400u, true},
    {ASSET_HUM_TESSALY_PETAL_PALETTE, "gHumTessalyPetalPalette", 0x0934A800u, true},
    // The ice boss: placeholders from 0x09590000.
    {ASSET_HUM_CALDER_ANIMS, "gHumCalderAnims", 0x09590000u, true},
    {ASSET_HUM_CALDER_ANIM_GFX, "gHumCalderAnimGfx", 0x09590100u, true},
    {ASSET_HUM_CALDER_ANIM_TILES, "gHumCalderAnimTiles", 0x09590800u, true},
    {ASSET_HUM_CALDER_FRZ_ANIMS, "gHumCalderFrzAnims", 0x09591000u, true},
    {ASSET_HUM_CALDER_FRZ_GFX, "gHumCalderFrzGfx", 0x09591100u, true},
    {ASSET_HUM_CALDER_FRZ_TILES, "gHumCalderFrzTiles", 0x09591800u, true},
    {ASSET_HUM_CALDER_NDL_ANIMS, "gHumCalderNdlAnims", 0x09592000u, true},
    {ASSET_HUM_CALDER_NDL_GFX, "gHumCalderNdlGfx", 0x09592100u, true},
    {ASSET_HUM_CALDER_NDL_TILES, "gHumCalderNdlTiles", 0x09592800u, true},
    {ASSET_HUM_CALDER_ICE_ANIMS, "gHumCalderIceAnims", 0x09593000u, true},
    {ASSET_HUM_CALDER_ICE_GFX, "gHumCalderIceGfx", 0x09593100u, true},
    {ASSET_HUM_CALDER_ICE_TILES, "gHumCalderIceTiles", 0x09593800u, true},
    {ASSET_HUM_CALDER_FRG_TILES, "gHumCalderFrgTiles", 0x09594000u, true},
    {ASSET_HUM_CALDER_FRG_FRAMES, "gHumCalderFrgFrames", 0x09594800u, true},
    {ASSET_HUM_CALDER_ICE_PALETTE, "gHumCalderIcePalette", 0x09594900u, true},
    // Story: placeholders 1 KiB apart from 0x09B80000.
    {ASSET_BTL_SHADOW_LARGE_TILES, "gBtlShadowLargeTiles", 0x09B80000u, true},
    {ASSET_BTL_SHADOW_LARGE_FRAMES, "gBtlShadowLargeFrames", 0x09B80400u, true},
    {ASSET_BTL_SHADOW_SMALL_TILES, "gBtlShadowSmallTiles", 0x08B4DBC4u, false},
    {ASSET_BTL_SHADOW_SMALL_FRAMES, "gBtlShadowSmallFrames", 0x09B80C00u, true},
    {ASSET_EVT_SILHOUETTE_PALETTE, "gEvtSilhouettePalette", 0x09B81000u, true},
    {ASSET_MSGWIN_TILES, "gMsgwinTiles", 0x094F97C4u, false},
    {ASSET_MSGWIN_PALETTE, "gMsgwinPalette", 0x095477C4u, false},
    // Movies and world select: placeholders from 0x09A00000 (world select art in data/worldselect_art.h).
    {ASSET_MOVIE_OBJ_PALETTE, "gMovieObjPalette", 0x09A00000u, true},
    {ASSET_TEXT_WHITE_PALETTE, "gTextWhitePalette", 0x09547604u, false},
    // Picture-book world: placeholders from 0x09200000
    {ASSET_BRM_BG3_TILES, "gBrmBg3Tiles", 0x09200000u, true},
    {ASSET_BRM_BG2_TILES, "gBrmBg2Tiles", 0x09208000u, true},
    {ASSET_BRM_BG3_PALETTE, "gBrmBg3Palette", 0x0920C000u, true},
    {ASSET_BRM_MAP_BLOCKS, "gBrmMapBlocks", 0x09210000u, true},
    {ASSET_BRM_KELDAN_PALETTE, "gBrmKeldanPalette", 0x0920C200u, true},
    {ASSET_BRM_KELDAN_ANIMS, "gBrmKeldanAnims", 0x0920C400u, true},
    {ASSET_BRM_FRIEND_FAMILIES, "gBrmFriendFamilies", 0x09890000u, true},
    {ASSET_BRM_DECOR_ART, "gBrmDecorArt", 0x09260000u, true},
    {ASSET_BRM_BRAMBLE_ANIMS, "gBrmBrambleAnims", 0x09840000u, true},
    {ASSET_BRM_LURE_ART, "gBrmLureArt", 0x09850000u, true},
    {ASSET_BRM_MAPANIME0_TILES, "gBrmMapanime0Tiles", 0x0986C000u, true},
    {ASSET_BRM_MAPANIME1_TILES, "gBrmMapanime1Tiles", 0x0986D000u, true},
    // Field menus: placeholders from 0x09FA0000.
    {ASSET_MAP_MENU_SPRITE_TILES, "gMapMenuSpriteTiles", 0x09FA0000u, true},
    {ASSET_MAP_MENU_PALETTES, "gMapMenuPalettes", 0x09FA1000u, true},
    {ASSET_MAP_MENU_BARS_FRAMES, "gMapMenuBarsFrames", 0x09FA1100u, true},
    {ASSET_MAP_MENU_TITLE_FRAMES, "gMapMenuTitleFrames", 0x09FA1140u, true},
    {ASSET_MAP_MENU_CHARA_WIN_FRAMES, "gMapMenuCharaWinFrames", 0x09FA1180u, true},
    {ASSET_MAP_MENU_KELDAN_STATUS_FRAMES, "gMapMenuKeldanStatusFrames", 0x09FA1200u, true},
    {ASSET_MAP_MENU_DORRAN_STATUS_FRAMES, "gMapMenuDorranStatusFrames", 0x09FA1280u, true},
    {ASSET_MAP_MENU_COMMANDS_FRAMES, "gMapMenuCommandsFrames", 0x09FA1300u, true},
    {ASSET_MAP_MENU_COMMAND_HIGHLIGHT_FRAMES, "gMapMenuCommandHighlightFrames", 0x09FA1400u, true},
    {ASSET_MAP_MENU_CURSOR_FRAMES, "gMapMenuCursorFrames", 0x09FA1440u, true},
    {ASSET_MAP_MENU_DIGIT_TILES, "gMapMenuDigitTiles", 0x09FA1480u, true},
    {ASSET_MAP_MENU_STATUS_DIGIT_TILES, "gMapMenuStatusDigitTiles", 0x09FA15C0u, true},
    {ASSET_MAP_MENU_CONFIRM_TILES, "gMapMenuConfirmTiles", 0x09FA1800u, true},
    {ASSET_MAP_MENU_CONFIRM_MAP, "gMapMenuConfirmMap", 0x09FA1C00u, true},
    {ASSET_MAP_MENU_CONFIRM_PALETTE, "gMapMenuConfirmPalette", 0x09FA2400u, true},
    {ASSET_MAP_SAVE_TITLE_FRAMES, "gMapSaveTitleFrames", 0x09FA2500u, true},
    {ASSET_SAVE_SLOT_CHARA_WIN_FRAME0, "gSaveSlotCharaWinFrame0", 0x09FA2580u, true},
    {ASSET_MAP_SAVE_DIALOG_TILES, "gMapSaveDialogTiles", 0x09FA2600u, true},
    {ASSET_MAP_SAVE_DIALOG_MAPS, "gMapSaveDialogMaps", 0x09FA2A00u, true},
    {ASSET_MAP_SAVE_DIALOG_PALETTE, "gMapSaveDialogPalette", 0x09FA2A20u, true},
    // Field menus II: placeholders from 0x09AA0000.
    {ASSET_STOCK_HELP_NAME_SPRITES, "gStockNameSprites", 0x09AA0000u, true},
    {ASSET_STOCK_HELP_NAME_PALETTE, "gStockNamePalette", 0x09AA1400u, true},
    {ASSET_STOCK_HELP_ARROW_TILES, "gStockHelpArrowTiles", 0x09AA1420u, true},
    {ASSET_STOCK_HELP_ARROW_PALETTE, "gStockHelpArrowPalette", 0x09AA1520u, true},
    {ASSET_STOCK_HELP_ARROW_FRAMES, "gStockHelpArrowFrames", 0x09AA1540u, true},
    {ASSET_ALLMAP_ROOM_TILES, "gAllmapRoomTiles", 0x09AA2000u, true},
    {ASSET_ALLMAP_ROOM_PALETTES, "gAllmapRoomPalettes", 0x09AA4400u, true},
    {ASSET_ALLMAP_ROOM_FRAMES, "gAllmapRoomFrames", 0x09AA4500u, true},
    {ASSET_ALLMAP_BACKDROP_TILES, "gAllmapBackdropTiles", 0x09AA4600u, true},
    {ASSET_ALLMAP_BACKDROP_MAP, "gAllmapBackdropMap", 0x09AA6100u, true},
    {ASSET_ALLMAP_BG_PALETTES, "gAllmapBgPalettes", 0x09AA6600u, true},
    {ASSET_ALLMAP_WORLD_BGS, "gAllmapWorldBgs", 0x09AA6700u, true},
    {ASSET_ALLMAP_FLOOR_TILES_BY_LANGUAGE, "gAllmapFloorTilesByLanguage", 0x09AA67C0u, true},
    {ASSET_ALLMAP_DORRAN_FLOOR_TILES_BY_LANGUAGE, "gAllmapDorranFloorTilesByLanguage", 0x09AA67E0u, true},
    {ASSET_ALLMAP_FLOOR_TITLE_MAP, "gAllmapFloorTitleMap", 0x09AA6800u, true},
    {ASSET_ALLMAP_HALL_DOOR_TILES, "gAllmapHallDoorTiles", 0x09AA6900u, true},
    {ASSET_ALLMAP_HALL_DOOR_FRAMES, "gAllmapHallDoorFrames", 0x09AA6E00u, true},
    {ASSET_ALLMAP_CLOSED_DOOR_TILES, "gAllmapClosedDoorTiles", 0x09AA6F00u, true},
    {ASSET_ALLMAP_CLOSED_DOOR_FRAMES, "gAllmapClosedDoorFrames", 0x09AA7400u, true},
    {ASSET_ALLMAP_CURSOR_TILES, "gAllmapCursorTiles", 0x09AA7500u, true},
    {ASSET_ALLMAP_CURSOR_FRAMES, "gAllmapCursorFrames", 0x09AA7600u, true},
    {ASSET_ALLMAP_OBJ_PALETTE, "gAllmapObjPalette", 0x09AA7700u, true},
    {ASSET_ALLMAP_BAR_TITLE_TILES, "gAllmapBarTitleTiles", 0x09AA7800u, true},
    {ASSET_ALLMAP_BAR_BAND_TILES, "gAllmapBarBandTiles", 0x09AA8600u, true},
    {ASSET_ALLMAP_BAR_BAND_FRAMES, "gAllmapBarBandFrames", 0x09AA8700u, true},
    {ASSET_ALLMAP_BAR_BG_MAPS_BY_LANGUAGE, "sAllmapBarBgMapsByLanguage", 0x09AA8720u, true},
    {ASSET_ALLMAP_BAR_SPRITES, "sAllmapBarSprites", 0x09AA8740u, true},
    {ASSET_ALLMAP_ROOMNAME_PALETTES, "gAllmapRoomnamePalettes", 0x09AA8780u, true},
    {ASSET_ALLMAP_ROOMNAME_BG_PALETTES, "gAllmapRoomnameBgPalettes", 0x09AA8800u, true},
    {ASSET_ALLMAP_ROOMNAME_FRAME_MAP, "gAllmapRoomnameFrameMap", 0x09AA88A0u, true},
    {ASSET_ALLMAP_PUSHA_TILES, "gAllmapPushaTiles", 0x09AA8980u, true},
    {ASSET_ALLMAP_PUSHA_FRAMES, "gAllmapPushaFrames", 0x09AA8A00u, true},
    {ASSET_ALLMAP_DOORINFO_ARROW_TILES, "gAllmapDoorinfoArrowTiles", 0x09AA8A20u, true},
    {ASSET_ALLMAP_DOORINFO_ARROW_FRAMES, "gAllmapDoorinfoArrowFrames", 0x09AA8AA0u, true},
    // Status screen: placeholders from 0x09AC0000.
    {ASSET_STATUS_DIGIT_TILES, "gStatusDigitTiles", 0x09AC0000u, true},
    {ASSET_STATUS_BG3_TILES, "gStatusBg3Tiles", 0x09AC0200u, true},
    {ASSET_STATUS_BG3_LANGUAGE_TILES, "gStatusBg3LanguageTiles", 0x09AC2400u, true},
    {ASSET_STATUS_BG_PALETTE, "gStatusBgPalette", 0x09AC5400u, true},
    {ASSET_STATUS_PLAIN_MAP, "gStatusPlainMap", 0x09AC5500u, true},
    {ASSET_STATUS_TITLE_MAP, "gStatusTitleMap", 0x09AC5D00u, true},
    {ASSET_STATUS_KELDAN_MAP, "gStatusKeldanMap", 0x09AC6500u, true},
    {ASSET_STATUS_DORRAN_MAP, "gStatusDorranMap", 0x09AC6D00u, true},
    {ASSET_STATUS_HELP_FRAME_MAP, "gStatusHelpFrameMap", 0x09AC7500u, true},
    {ASSET_STATUS_SPRITE_TILES, "gStatusSpriteTiles", 0x09AC8000u, true},
    {ASSET_STATUS_SPRITE_PALETTE, "gStatusSpritePalette", 0x09AC9000u, true},
    {ASSET_STATUS_FRAMES, "gStatusFrames", 0x09AC9100u, true},
    {ASSET_STATUS_ANIMS, "gStatusAnims", 0x09AC9200u, true},
    {ASSET_STATUS_LANGUAGE_FRAMES, "gStatusLanguageFrames", 0x09AC9300u, true},
    {ASSET_CHKEFF_BACKDROP_TILES, "gChkEffBackdropTiles", 0x09ACC000u, true},
    {ASSET_CHKEFF_BACKDROP_MAP, "gChkEffBackdropMap", 0x09ACC800u, true},
    {ASSET_CHKEFF_BACKDROP_PALETTE, "gChkEffBackdropPalette", 0x09ACD000u, true},
    // Card-pack shop and pack opening: placeholders from 0x09AD0000.
    {ASSET_MS_SHOP_BG_PALETTE, "gMsShopBgPalette", 0x09AD0000u, true},
    {ASSET_MS_SHOP_BG_TILES, "gMsShopBgTiles", 0x09AD0200u, true},
    {ASSET_MS_SHOP_MAP, "gMsShopMap", 0x09AD6C00u, true},
    {ASSET_MS_SHOP_LABEL_MAP, "gMsShopLabelMap", 0x09AD7400u, true},
    {ASSET_MS_SHOP_ATTACK_PACK_MAP, "gMsShopAttackPackMap", 0x09AD7C00u, true},
    {ASSET_MS_SHOP_ITEM_PACK_MAP, "gMsShopItemPackMap", 0x09AD8400u, true},
    {ASSET_MS_SHOP_SELECTION_MAPS, "gMsShopSelectionMaps", 0x09AD8C00u, true},
    {ASSET_MS_SHOP_INFO_MAP, "gMsShopInfoMap", 0x09ADAC00u, true},
    {ASSET_MS_SHOP_POINT_DIGIT_TILES, "gMsShopPointDigitTiles", 0x09ADB400u, true},
    {ASSET_MS_SHOP_PRICE_DIGIT_TILES, "gMsShopPriceDigitTiles", 0x09ADB600u, true},
    {ASSET_MS_SHOP_SPRITE_TILES, "gMsShopSpriteTiles", 0x09ADBA00u, true},
    {ASSET_MS_SHOP_SPRITE_PALETTE, "gMsShopSpritePalette", 0x09ADC800u, true},
    {ASSET_MS_SHOP_FRAMES, "gMsShopFrames", 0x09ADC900u, true},
    {ASSET_MS_SHOP_ANIMS, "gMsShopAnims", 0x09ADCA00u, true},
    {ASSET_MS_SHOP_TIER_PALETTES, "gMsShopTierPalettes", 0x09ADCB00u, true},
    {ASSET_MS_PACK_SPIN_TILES, "gMsPackSpinTiles", 0x09ADD000u, true},
    {ASSET_MS_PACK_SPIN_PALETTES, "gMsPackSpinPalettes", 0x09ADEE00u, true},
    {ASSET_MS_PACK_SPIN_ANIMS, "gMsPackSpinAnims", 0x09ADEF00u, true},
    {ASSET_MS_PACK_SPIN_GFX, "gMsPackSpinGfx", 0x09ADF000u, true},
    {ASSET_MS_PACK_HOSI_TILES, "gMsPackHosiTiles", 0x09ADF100u, true},
    {ASSET_MS_PACK_HOSI_FRAMES, "gMsPackHosiFrames", 0x09ADF300u, true},
    {ASSET_MS_PACK_INFO_TILES, "gMsPackInfoTiles", 0x09AE0000u, true},
    {ASSET_MS_PACK_INFO_PALETTES, "gMsPackInfoPalettes", 0x09AE1400u, true},
    // Shop top menu: placeholders from 0x09AE2000.
    {ASSET_MS_TOP_BG_PALETTE, "gMsTopBgPalette", 0x09AE2000u, true},
    {ASSET_MS_TOP_BG_TILES, "gMsTopBgTiles", 0x09AE2100u, true},
    {ASSET_MS_TOP_ROOM_MAP, "gMsTopRoomMap", 0x09AE4800u, true},
    {ASSET_MS_TOP_SPOT_MAP, "gMsTopSpotMap", 0x09AE4E00u, true},
    {ASSET_MS_TOP_PLAIN_MAPS, "gMsTopPlainMaps", 0x09AE5400u, true},
    {ASSET_MS_TOP_BAR_MAPS, "gMsTopBarMaps", 0x09AE7C00u, true},
    {ASSET_MS_TOP_SPRITE_TILES, "gMsTopSpriteTiles", 0x09AEA400u, true},
    {ASSET_MS_TOP_SPRITE_PALETTES, "gMsTopSpritePalettes", 0x09AEC400u, true},
    {ASSET_MS_TOP_FRAMES, "gMsTopFrames", 0x09AEC500u, true},
    {ASSET_MS_TOP_ARROW_ANIMS, "gMsTopArrowAnims", 0x09AEC600u, true},
    {ASSET_MS_TOP_PLAYER_ANIMS, "gMsTopPlayerAnims", 0x09AEC620u, true},
    {ASSET_MS_TOP_POMKIN_ANIMS, "gMsTopPomkinAnims", 0x09AEC640u, true},
    {ASSET_MS_TOP_PACK_ANIMS, "gMsTopPackAnims", 0x09AEC660u, true},
    {ASSET_MS_TOP_SELLER_ANIMS, "gMsTopSellerAnims", 0x09AEC680u, true},
    // Three-body boss: placeholders from 0x09760000.
    {ASSET_BOS_GCS_FRAME_MAPS, "gBosGcsFrameMaps", 0x09760000u, true},
    {ASSET_BOS_GCS_FRAME_TILES, "gBosGcsFrameTiles", 0x09760400u, true},
    {ASSET_BOS_GCS_TRANSFER_TILES, "gBosGcsTransferTiles", 0x09760500u, true},
    {ASSET_BOS_GCS_MAP_BLOCKS, "gBosGcsMapBlocks", 0x09760520u, true},
    {ASSET_BOS_GCS_BODY_PALETTE, "gBosGcsBodyPalette", 0x09760540u, true},
    {ASSET_BOS_GCS_OVERLAY_PALETTE, "gBosGcsOverlayPalette", 0x09760560u, true},
    {ASSET_BOS_GCS_FLASH_PALETTE, "gBosGcsFlashPalette", 0x09760580u, true},
    {ASSET_BOS_GCS_OVERLAY_ANIMS, "gBosGcsOverlayAnims", 0x09760600u, true},
    {ASSET_BOS_GCS_OVERLAY_GFX, "gBosGcsOverlayGfx", 0x09760700u, true},
    {ASSET_BOS_GCS_OVERLAY_TILES, "gBosGcsOverlayTiles", 0x09760800u, true},
    {ASSET_BOS_GCS_OVERLAY2_ANIMS, "gBosGcsOverlay2Anims", 0x09760C00u, true},
    {ASSET_BOS_GCS_OVERLAY2_GFX, "gBosGcsOverlay2Gfx", 0x09760D00u, true},
    {ASSET_BOS_GCS_OVERLAY2_TILES, "gBosGcsOverlay2Tiles", 0x09760E00u, true},
    {ASSET_BOS_GCS_CIRCLE_TILES, "gBosGcsCircleTiles", 0x09761200u, true},
    {ASSET_BOS_GCS_CIRCLE_FRAMES, "gBosGcsCircleFrames", 0x09761600u, true},
    {ASSET_BOS_GCS_CIRCLE_PALETTES, "gBosGcsCirclePalettes", 0x09761700u, true},
    {ASSET_BOS_GCS_ITA_TILES, "gBosGcsItaTiles", 0x09761800u, true},
    {ASSET_BOS_GCS_ITA_FRAMES, "gBosGcsItaFrames", 0x09761C00u, true},
    {ASSET_BOS_GCS_ITA_PALETTE, "gBosGcsItaPalette", 0x09761D00u, true},
    {ASSET_BOS_GCS_ITA_SHADOW_PALETTE, "gBosGcsItaShadowPalette", 0x09761D20u, true},
    {ASSET_BOS_GCS_MARKER_TILES, "gBosGcsMarkerTiles", 0x09761E00u, true},
    {ASSET_BOS_GCS_MARKER_FRAMES, "gBosGcsMarkerFrames", 0x09761F00u, true},
    {ASSET_BOS_GCS_MARKER_PALETTE, "gBosGcsMarkerPalette", 0x09761F20u, true},
    {ASSET_BOS_GCS_STAGE_PALETTE, "gBosGcsStagePalette", 0x09762000u, true},
    {ASSET_BOS_GCS_STAGE_TILES, "gBosGcsStageTiles", 0x09764000u, true},
    // World inspect and world warp: placeholders from 0x09550000.
    {ASSET_WORLD_TOWER_BG_PALETTE, "gWorldTowerBgPalette", 0x09550000u, true},
    {ASSET_WORLD_TOWER_BG_TILES, "gWorldTowerBgTiles", 0x09550200u, true},
    {ASSET_WORLD_TOWER_LANGUAGE_TILES, "gWorldTowerLanguageTiles", 0x09557000u, true},
    {ASSET_WORLD_TOWER_PLAIN_MAP, "gWorldTowerPlainMap", 0x09559000u, true},
    {ASSET_WORLD_TOWER_TITLE_MAPS, "gWorldTowerTitleMaps", 0x09559800u, true},
    {ASSET_WORLD_TOWER_BASE_MAP, "gWorldTowerBaseMap", 0x0955C000u, true},
    {ASSET_WORLD_TOWER_BOX_MAP, "gWorldTowerBoxMap", 0x0955C800u, true},
    {ASSET_WORLD_TOWER_LABEL_MAP, "gWorldTowerLabelMap", 0x0955D000u, true},
    {ASSET_WORLD_TOWER_FLOOR_GLYPHS, "gWorldTowerFloorGlyphs", 0x0955E000u, true},
    {ASSET_WORLD_INSPECT_PANEL_MAPS, "gWorldInspectPanelMaps", 0x09565000u, true},
    {ASSET_WORLD_ICON_ART, "gWorldIconArt", 0x09566000u, true},
    {ASSET_WORLD_TOWER_SPRITE_TILES, "gWorldTowerSpriteTiles", 0x0956A000u, true},
    {ASSET_WORLD_TOWER_SPRITE_PALETTE, "gWorldTowerSpritePalette", 0x0956C000u, true},
    {ASSET_WORLD_TOWER_FRAMES, "gWorldTowerFrames", 0x0956C100u, true},
    {ASSET_WORLD_TOWER_ANIMS, "gWorldTowerAnims", 0x0956C200u, true},
    // Journal: placeholders from 0x09440000.
    {ASSET_PIPWICK_BG_TILES, "gPipwickBgTiles", 0x09440000u, true},
    {ASSET_PIPWICK_BG_LANGUAGE_TILES, "gPipwickBgLanguageTiles", 0x09443000u, true},
    {ASSET_PIPWICK_BG_PALETTE, "gPipwickBgPalette", 0x09447000u, true},
    {ASSET_PIPWICK_COVER_MAP, "gPipwickCoverMap", 0x09447200u, true},
    {ASSET_PIPWICK_MESSAGE_MAP, "gPipwickMessageMap", 0x09447A00u, true},
    {ASSET_PIPWICK_DORRAN_ROOT_MAP, "gPipwickDorranRootMap", 0x09448200u, true},
    {ASSET_PIPWICK_DETAIL_OVERLAY_MAP, "gPipwickDetailOverlayMap", 0x09448A00u, true},
    {ASSET_PIPWICK_CHARACTER_DETAIL_OVERLAY_MAP, "gPipwickCharacterDetailOverlayMap", 0x09449200u, true},
    {ASSET_PIPWICK_STORY_DETAIL_MAP, "gPipwickStoryDetailMap", 0x09449A00u, true},
    {ASSET_PIPWICK_CARD_DETAIL_MAP, "gPipwickCardDetailMap", 0x0944A200u, true},
    {ASSET_PIPWICK_CHARACTER_DETAIL_MAP, "gPipwickCharacterDetailMap", 0x0944AA00u, true},
    {ASSET_PIPWICK_ENTRY_MAPS, "gPipwickEntryMaps", 0x0944B200u, true},
    {ASSET_PIPWICK_NAME_PLATE_MAP, "gPipwickNamePlateMap", 0x09456000u, true},
    {ASSET_PIPWICK_CHARACTER_NAME_PLATE_MAP, "gPipwickCharacterNamePlateMap", 0x09456800u, true},
    {ASSET_PIPWICK_DIGIT_TILES, "gPipwickDigitTiles", 0x09457000u, true},
    {ASSET_PIPWICK_TITLE_TILES, "gPipwickTitleTiles", 0x09457200u, true},
    {ASSET_PIPWICK_TITLE_LOCALIZED_TILES, "gPipwickTitleLocalizedTiles", 0x09457C00u, true},
    {ASSET_PIPWICK_TITLE_PALETTE, "gPipwickTitlePalette", 0x09459400u, true},
    {ASSET_PIPWICK_SPRITE_TILES, "gPipwickSpriteTiles", 0x09459800u, true},
    {ASSET_PIPWICK_SPRITE_PALETTE, "gPipwickSpritePalette", 0x0945A800u, true},
    {ASSET_PIPWICK_ROOT_LIST_PALETTE, "gPipwickRootListPalette", 0x0945A900u, true},
    {ASSET_PIPWICK_LIST_PALETTE, "gPipwickListPalette", 0x0945AA00u, true},
    {ASSET_PIPWICK_FRAMES, "gPipwickFrames", 0x0945AB00u, true},
    {ASSET_PIPWICK_KELDAN_PORTRAIT_TILES, "gTalk0600Tiles", 0x0945B000u, true},
    {ASSET_PIPWICK_DORRAN_PORTRAIT_TILES, "gTalk2700Tiles", 0x0945B800u, true},
    {ASSET_PIPWICK_PORTRAIT_PALETTE, "gPipwickPortraitPalette", 0x0945C000u, true},
    {ASSET_PIPWICK_PORTRAIT_FRAMES, "gPipwickPortraitFrames", 0x0945C100u, true},
    {ASSET_PIPWICK_PICTURE_FRAME, "gPipwickPictureFrame", 0x0945C400u, true},
    {ASSET_PIPWICK_PICTURE_PALETTE, "gPipwickPicturePalette", 0x0945C500u, true},
    {ASSET_PIPWICK_PICTURE_TILES, "gPipwickPictureTiles", 0x0945C600u, true},
    {ASSET_PIPWICK_LAYER_FRAME, "gPipwickLayerFrame", 0x0945E600u, true},
    {ASSET_PIPWICK_LAYER_PALETTE, "gPipwickLayerPalette", 0x0945E700u, true},
    {ASSET_PIPWICK_LAYER_TILES, "gPipwickLayerTiles", 0x0945E800u, true},
    {ASSET_PIPWICK_BACKDROP_MAP, "gPipwickBackdropMap", 0x0945F000u, true},
    {ASSET_PIPWICK_BACKDROP_PALETTE, "gPipwickBackdropPalette", 0x0945F800u, true},
    {ASSET_PIPWICK_BACKDROP_TILES, "gPipwickBackdropTiles", 0x0945F900u, true},
    // Map-card inspect screen: placeholders from 0x09400000.
    {ASSET_MAP_INSPECT_TILES, "gMapInspectTiles", 0x09400000u, true},
    {ASSET_MAP_INSPECT_PALETTES, "gMapInspectPalettes", 0x09403000u, true},
    {ASSET_MAP_INSPECT_BG_MAP, "gMapInspectBgMap", 0x09403200u, true},
    {ASSET_MAP_INSPECT_BG_HEADER_MAP, "gMapInspectBgHeaderMap", 0x09403A00u, true},
    {ASSET_MAP_INSPECT_TABS_MAP, "gMapInspectTabsMap", 0x09404200u, true},
    {ASSET_MAP_INSPECT_VALUES_MAP, "gMapInspectValuesMap", 0x09404A00u, true},
    {ASSET_MAP_INSPECT_PREMIUM_VALUES_MAP, "gMapInspectPremiumValuesMap", 0x09405200u, true},
    {ASSET_MAP_INSPECT_DIGIT_TILES, "gMapInspectDigitTiles", 0x09405A00u, true},
    {ASSET_MAP_INSPECT_ZERO_TILES, "gMapInspectZeroTiles", 0x09405C00u, true},
    {ASSET_MAP_INSPECT_CATEGORY_BG_PALETTES, "gMapInspectCategoryBgPalettes", 0x09405D00u, true},
    {ASSET_MAP_INSPECT_VALUE_COLOURS, "gMapInspectValueColours", 0x09405E00u, true},
    {ASSET_MAP_INSPECT_SPRITE_TILES, "gMapInspectSpriteTiles", 0x09406000u, true},
    {ASSET_MAP_INSPECT_SPRITE_PALETTE, "gMapInspectSpritePalette", 0x09407000u, true},
    {ASSET_MAP_INSPECT_CATEGORY_PALETTES, "gMapInspectCategoryPalettes", 0x09407100u, true},
    {ASSET_MAP_INSPECT_FRAMES, "gMapInspectFrames", 0x09407200u, true},
    {ASSET_MAP_CARD_DESCRIPTIONS, "gMapCardDescriptions", 0x09407400u, true},
    // Card selling screen: placeholders from 0x09410000.
    {ASSET_MS_CHARGE_BG_PALETTE, "gMsChargeBgPalette", 0x09410000u, true},
    {ASSET_MS_CHARGE_BG_TILES, "gMsChargeBgTiles", 0x09410200u, true},
    {ASSET_MS_CHARGE_BG_MAPS, "sMsChargeBgMapsByLanguage", 0x09416400u, true},
    {ASSET_MS_CHARGE_VALUE_MAPS, "sMsChargeValueCountBgMapsByLanguage", 0x09418C00u, true},
    {ASSET_MS_CHARGE_ENEMY_VALUE_MAPS, "sMsChargeEnemyCountBgMapsByLanguage", 0x0941B400u, true},
    {ASSET_MS_CHARGE_WINDOW_MAP, "gMsChargeWindowMap", 0x0941DC00u, true},
    {ASSET_MS_CHARGE_TAB_MAPS, "sMsChargeTabTilemapsByLanguage", 0x0941E400u, true},
    {ASSET_MS_CHARGE_DIGIT_TILES, "gMsChargeDigitTiles", 0x09420C00u, true},
    {ASSET_MS_CHARGE_CATEGORY_BG_PALETTES, "gMsChargeCategoryBgPalettes", 0x09420E00u, true},
    {ASSET_MS_CHARGE_VALUE_COLOURS, "gMsChargeValueColours", 0x09420F00u, true},
    {ASSET_MS_CHARGE_SPRITE_TILES, "gMsChargeSpriteTiles", 0x09421000u, true},
    {ASSET_MS_CHARGE_SPRITE_PALETTE, "gMsChargeSpritePalette", 0x09422000u, true},
    {ASSET_MS_CHARGE_CATEGORY_PALETTES, "gMsChargeCategoryPalettes", 0x09422100u, true},
    {ASSET_MS_CHARGE_FRAMES, "gMsChargeFrames", 0x09422200u, true},
    {ASSET_MS_CHARGE_HIGHLIGHT_TILES, "gMsChargeHighlightTiles", 0x09422400u, true},
    {ASSET_MS_CHARGE_HIGHLIGHT_ANIMS, "gMsChargeHighlightAnims", 0x09423400u, true},
    {ASSET_MS_CHARGE_HIGHLIGHT_FRAMES, "gMsChargeHighlightFrames", 0x09423500u, true},
    {ASSET_MS_CHARGE_POMKIN_TILES, "gMsChargePomkinTiles", 0x09423600u, true},
    {ASSET_POMKIN_PALETTE, "gPomkinPalette", 0x09424000u, true},
    {ASSET_MS_CHARGE_POMKIN_ANIMS, "gMsChargePomkinAnims", 0x09424100u, true},
    {ASSET_MS_CHARGE_POMKIN_FRAMES, "gMsChargePomkinFrames", 0x09424200u, true},
    {ASSET_POMKIN_FL00_TILES, "gPomkinFl00Tiles", 0x09426600u, true},
    {ASSET_POMKIN_FL00_ANIMS, "gPomkinFl00Anims", 0x09426800u, true},
    {ASSET_POMKIN_FL00_FRAMES, "gPomkinFl00Frames", 0x09426900u, true},
    // Map-card inspect screen, continued: placeholders from 0x09424400.
    {ASSET_MAP_INSPECT_HIGHLIGHT_TILES, "gMapInspectHighlightTiles", 0x09424400u, true},
    {ASSET_MAP_INSPECT_HIGHLIGHT_ANIMS, "gMapInspectHighlightAnims", 0x09425200u, true},
    {ASSET_MAP_INSPECT_HIGHLIGHT_FRAMES, "gMapInspectHighlightFrames", 0x09425300u, true},
    {ASSET_MAP_INSPECT_CURSOR_ANIMS, "sMapInspectCursorAnimsByLanguage", 0x09425380u, true},
    {ASSET_MAP_INSPECT_CURSOR_FRAMES, "sMapInspectCursorFramesByLanguage", 0x094253C0u, true},
    // Pack opening: placeholders from 0x09425400.
    {ASSET_MS_PACK_PREMIUM_TILES, "gMsPackPremiumTiles", 0x09425400u, true},
    {ASSET_MS_PACK_PREMIUM_ANIMS, "gMsPackPremiumAnims", 0x09425E00u, true},
    {ASSET_MS_PACK_PREMIUM_FRAMES, "gMsPackPremiumFrames", 0x09425F00u, true},
    {ASSET_MS_PACK_PREMIUM_DIGIT_PALETTE, "gMsPackPremiumDigitPalette", 0x09426000u, true},
    {ASSET_MS_PACK_CURSOR_ANIMS, "gMsPackCursorAnims", 0x09426100u, true},
    {ASSET_MS_PACK_CURSOR_FRAMES, "gMsPackCursorFrames", 0x09426200u, true},
    {ASSET_MS_PACK_CATEGORY_PALETTES, "gMsPackCategoryPalettes", 0x09426300u, true},
    // Journal, continued: placeholders from 0x09426400; the alternate picture is world select's.
    {ASSET_PIPWICK_CURSOR_ANIMS, "gPipwickCursorAnims", 0x09426400u, true},
    {ASSET_PIPWICK_CURSOR_FRAMES, "gPipwickCursorFrames", 0x09426500u, true},
    {ASSET_BRM_ALT_IMAGE_PALETTES, "gBrmAltImagePalettes", WORLDSELECT_ALT_PALETTE, true},
    {ASSET_BRM_ALT_IMAGE_TILES, "gBrmAltImageTiles", WORLDSELECT_ALT_TILES, true},
    // Dice boss: placeholders from 0x098D0000.
    {ASSET_BOS_GRUBWELL_ANIMS, "gBosGrubwellAnims", 0x098D0000u, true},
    {ASSET_BOS_GRUBWELL_GFX, "gBosGrubwellGfx", 0x098D0100u, true},
    {ASSET_BOS_GRUBWELL_TILES, "gBosGrubwellTiles", 0x098D0400u, true},
    {ASSET_BOS_GRUBWELL_PALETTE, "gBosGrubwellPalette", 0x098D1000u, true},
    {ASSET_BOS_GRUBWELL_SAKU_ANIMS, "gBosGrubwellSakuAnims", 0x098D1100u, true},
    {ASSET_BOS_GRUBWELL_SAKU_GFX, "gBosGrubwellSakuGfx", 0x098D1200u, true},
    {ASSET_BOS_GRUBWELL_SAKU_TILES, "gBosGrubwellSakuTiles", 0x098D1400u, true},
    {ASSET_BOS_GRUBWELL_SAKU_PALETTE, "gBosGrubwellSakuPalette", 0x098D1800u, true},
    {ASSET_BOS_GRUBWELL_DICE_ANIMS, "gBosGrubwellDiceAnims", 0x098D1900u, true},
    {ASSET_BOS_GRUBWELL_DICE_GFX, "gBosGrubwellDiceGfx", 0x098D1A00u, true},
    {ASSET_BOS_GRUBWELL_DICE_TILES, "gBosGrubwellDiceTiles", 0x098D1C00u, true},
    {ASSET_BOS_GRUBWELL_DICE_PALETTE, "gBosGrubwellDicePalette", 0x098D2000u, true},
    {ASSET_BOS_GRUBWELL_ITEM_ANIMS, "gBosGrubwellItemAnims", 0x098D2100u, true},
    {ASSET_BOS_GRUBWELL_ITEM_GFX, "gBosGrubwellItemGfx", 0x098D2200u, true},
    {ASSET_BOS_GRUBWELL_ITEM_TILES, "gBosGrubwellItemTiles", 0x098D2400u, true},
    {ASSET_BOS_GRUBWELL_ITEM_PALETTE, "gBosGrubwellItemPalette", 0x098D3400u, true},
    {ASSET_BOS_GRUBWELL_BG_PALETTE, "gBosGrubwellBgPalette", 0x098D3500u, true},
    {ASSET_BOS_GRUBWELL_BG_MAP2, "gBosGrubwellBgMap2", 0x098D4000u, true},
    {ASSET_BOS_GRUBWELL_BG_MAPS, "gBosGrubwellBgMaps", 0x098D4800u, true},
    {ASSET_BOS_GRUBWELL_MAPANIME0_TILES, "gBosGrubwellMapanime0Tiles", 0x098D5000u, true},
    {ASSET_BOS_GRUBWELL_MAPANIME1_TILES, "gBosGrubwellMapanime1Tiles", 0x098D6000u, true},
    {ASSET_BOS_GRUBWELL_MAPANIME2_TILES, "gBosGrubwellMapanime2Tiles", 0x098D7000u, true},
    {ASSET_BOS_GRUBWELL_BG_TILES, "gBosGrubwellBgTiles", 0x098D8000u, true},

    // The pit-lurker boss and its arena: placeholders 4 KiB apart from 0x09900000, the
    // arena tiles at 0x09930000; the test cartridge puts the records they point at
    // from 0x09918000.
    {ASSET_BOS_PC_ANIMS, "sBosPcAnims", 0x09900000u, true},
    {ASSET_BOS_PC_SPRITE_CMD_LISTS, "sBosPcSpriteCmdLists", 0x09901000u, true},
    {ASSET_BOS_PC_GFX_SETS, "sPcGfxSets", 0x09902000u, true},
    {ASSET_BOS_PC_LAYER_FRAMES, "gBosPcLayerFrames", 0x09903000u, true},
    {ASSET_BOS_PC_STANDALONE_FRAMES, "gBosPcStandaloneFrames", 0x09904000u, true},
    {ASSET_BOS_PC_LAYER_TILES, "gBosPcLayerTiles", 0x09905000u, true},
    {ASSET_BOS_PC_STANDALONE_TILES, "gBosPcStandaloneTiles", 0x09906000u, true},
    {ASSET_BOS_PC_OBJ_PALETTE, "gBosPcObjPalette", 0x09907000u, true},
    {ASSET_BOS_PC_BG_PALETTES, "gBosPcBgPalettes", 0x09908000u, true},
    {ASSET_BOS_PC_CYCLE_PALETTES, "gBosPcCyclePalettes", 0x09909000u, true},
    {ASSET_BOS_PC_BG_TILES, "gBosPcBgTiles", 0x09930000u, true},
    {ASSET_BOS_PC_BG_LEFT_MAP, "gBosPcBgLeftMap", 0x0990B000u, true},
    {ASSET_BOS_PC_BG_RIGHT_MAP, "gBosPcBgRightMap", 0x0990C000u, true},
    {ASSET_BOS_PC_BG_FILL_MAP, "gBosPcBgFillMap", 0x0990D000u, true},
    {ASSET_BOS_PC_FLD_TILES, "gBosPcFldTiles", 0x0990E000u, true},
    {ASSET_BOS_PC_FLD_PALETTE, "gBosPcFldPalette", 0x0990F000u, true},
    {ASSET_BOS_PC_FLD_FRAMES, "gBosPcFldFrames", 0x09910000u, true},
    {ASSET_BOS_PC_FLT_TILES, "gBosPcFltTiles", 0x09911000u, true},
    {ASSET_BOS_PC_FLT_ANIMS, "gBosPcFltAnims", 0x09912000u, true},
    {ASSET_BOS_PC_FLT_FRAMES, "gBosPcFltFrames", 0x09913000u, true},
    {ASSET_BOS_PC_ACD_TILES, "gBosPcAcdTiles", 0x09914000u, true},
    {ASSET_BOS_PC_ACD_ANIMS, "gBosPcAcdAnims", 0x09915000u, true},
    {ASSET_BOS_PC_ACD_FRAMES, "gBosPcAcdFrames", 0x09916000u, true},
    // Sorcerer boss: placeholders from 0x09370000.
    {ASSET_BOS_ZQ_BG_TILES, "gBosZqBgTiles", 0x09370000u, true},
    {ASSET_BOS_ZQ_BG_PALETTE, "gBosZqBgPalette", 0x09378000u, true},
    {ASSET_BOS_ZQ_BG_CYCLE_PALETTES, "gBosZqBgCyclePalettes", 0x09378100u, true},
    {ASSET_BOS_ZQ_BG_MAPS, "gBosZqBgMaps", 0x09378200u, true},
    {ASSET_BOS_ZQ_PILLAR_MAPS, "gBosZqPillarMaps", 0x09378300u, true},
    {ASSET_BOS_ZQ_OBJ_TILES, "gBosZqObjTiles", 0x09378400u, true},
    {ASSET_BOS_ZQ_OBJ_FRAMES, "gBosZqObjFrames", 0x0937AC00u, true},
    {ASSET_BOS_ZQ_OBJ_ANIMS, "gBosZqObjAnims", 0x0937AD00u, true},
    {ASSET_BOS_ZQ_OBJ_PALETTE, "gBosZqObjPalette", 0x0937AE00u, true},
    {ASSET_BOS_ZQ_BIRD_TILES, "gBosZqBirdTiles", 0x0937AF00u, true},
    {ASSET_BOS_ZQ_MAJIN_PALETTE, "gBosZqMajinPalette", 0x0937BB00u, true},
    {ASSET_BOS_ZQ_MAJIN_FRAME_MAPS, "gBosZqMajinFrameMaps", 0x0937BC00u, true},
    {ASSET_BOS_ZQ_MAJIN_FRAME_TILES, "gBosZqMajinFrameTiles", 0x0937BD00u, true},
    {ASSET_BOS_ZQ_ROCK_PALETTES, "gBosZqRockPalettes", 0x0937BE00u, true},
    {ASSET_BOS_NETHRA_BG_TILES, "gBosNethraBgTiles", 0x092C0000u, true},
    {ASSET_BOS_NETHRA_BG_PALETTES, "gBosNethraBgPalettes", 0x092C7000u, true},
    {ASSET_BOS_NETHRA_BG_MAP0, "gBosNethraBgMap0", 0x092C7800u, true},
    {ASSET_BOS_NETHRA_BG_MAP1, "gBosNethraBgMap1", 0x092C8000u, true},
    {ASSET_BOS_NETHRA_BG_MAP2, "gBosNethraBgMap2", 0x092C8800u, true},
    {ASSET_BOS_NETHRA_BG_MAP3, "gBosNethraBgMap3", 0x092C9000u, true},
    {ASSET_BOS_NETHRA_LEFT_MAP, "gBosNethraLeftMap", 0x092C9800u, true},
    {ASSET_BOS_NETHRA_RIGHT_MAP, "gBosNethraRightMap", 0x092CA000u, true},
    {ASSET_BOS_NETHRA_HURT_LEFT_MAP, "gBosNethraHurtLeftMap", 0x092CA800u, true},
    {ASSET_BOS_NETHRA_HURT_RIGHT_MAP, "gBosNethraHurtRightMap", 0x092CB000u, true},
    {ASSET_BOS_NETHRA_MAPANIME_IDLE_TILES, "gBosNethraMapanimeIdleTiles", 0x092CB800u, true},
    {ASSET_BOS_NETHRA_MAPANIME_WINDUP_TILES, "gBosNethraMapanimeWindupTiles", 0x092CC400u, true},
    {ASSET_BOS_NETHRA_MAPANIME_BUBBLE_TILES, "gBosNethraMapanimeBubbleTiles", 0x092CF400u, true},
    {ASSET_BOS_NETHRA_MAPANIME_CHARGE_TILES, "gBosNethraMapanimeChargeTiles", 0x092D3000u, true},
    {ASSET_BOS_NETHRA_BORDER_TILES, "gBosNethraBorderTiles", 0x092D6C00u, true},
    {ASSET_BOS_NETHRA_BORDER_PALETTE, "gBosNethraBorderPalette", 0x092D7400u, true},
    {ASSET_BOS_NETHRA_BORDER_FRAMES, "gBosNethraBorderFrame0", 0x092D7420u, true},
    {ASSET_BOS_NETHRA_TAKO_PALETTE, "gBosNethraTakoPalette", 0x092D7440u, true},
    {ASSET_BOS_NETHRA_TAKO_ANIMS, "gBosNethraTakoAnims", 0x092D7500u, true},
    {ASSET_BOS_NETHRA_TAKO_FRAMES, "gBosNethraTakoFrames", 0x092D7600u, true},
    {ASSET_BOS_NETHRA_TAKO_TILES, "gBosNethraTakoTiles", 0x092D7800u, true},
    {ASSET_BOS_NETHRA_BUBBLE_ANIMS, "gBosNethraBubbleAnims", 0x092D8800u, true},
    {ASSET_BOS_NETHRA_BUBBLE_FRAMES, "gBosNethraBubbleFrames", 0x092D8900u, true},
    {ASSET_BOS_NETHRA_BUBBLE_TILES, "gBosNethraBubbleTiles", 0x092D8A00u, true},
    // The tutorial opponents' own sets: placeholders from 0x0934B000.
    {ASSET_HUM_ARDWYN_ANIMS, "gHumArdwynAnims", 0x0934B000u, true},
    {ASSET_HUM_ARDWYN_ANIM_GFX, "gHumArdwynAnimGfx", 0x0934B100u, true},
    {ASSET_HUM_ARDWYN_ANIM_TILES, "gHumArdwynAnimTiles", 0x0934B800u, true},
    {ASSET_HUM_ROBE_ANIMS, "gHumRobeAnims", 0x0934D000u, true},
    {ASSET_HUM_ROBE_ANIM_GFX, "gHumRobeAnimGfx", 0x0934D100u, true},
    {ASSET_HUM_ROBE_ANIM_TILES, "gHumRobeAnimTiles", 0x0934D800u, true},
};

static_assert(sizeof(gAssetAddresses) / sizeof(gAssetAddresses[0]) == ASSET_COUNT, "one row per asset");

constexpr bool AssetTableInOrder() {
    for (size_t i = 0; i < ASSET_COUNT; i++)
        if (gAssetAddresses[i].id != i) return false;
    return true;
}
static_assert(AssetTableInOrder(), "rows in enumeration order");

// Two placeholder rows at one address would make the synthetic cartridge
// write one asset over the other.
constexpr bool PlaceholderAddressesDistinct() {
    for (size_t i = 0; i < ASSET_COUNT; i++)
        for (size_t j = i + 1; j < ASSET_COUNT; j++)
            if (gAssetAddresses[i].placeholder && gAssetAddresses[j].placeholder &&
                gAssetAddresses[i].addr == gAssetAddresses[j].addr)
                return false;
    return true;
}
static_assert(PlaceholderAddressesDistinct(), "placeholder rows at distinct addresses");

constexpr uint32_t AssetAddr(AssetId id) { return gAssetAddresses[id].addr; }
