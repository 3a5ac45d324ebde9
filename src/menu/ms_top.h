#pragma once
// The shop top menu: the scene in which the player picks the card-pack shop
// or card selling, with the first visit's introduction and the free pack.
#include "gba/types.h"
#include "mode.h"

#define MS_TOP_ARG_CLEAR_ROOM 1  // clear the room's shop flags first
#define MS_TOP_ARG_RETURN 2      // back from a shop screen: no slides
#define TUTORIAL_FLAG_POMKIN_SHOP 0x80
#define MS_TOP_JOURNAL_FLAG 27
#define CARD_MSG_MS_TOP_SHOP_OPTION 64
#define CARD_MSG_MS_TOP_CHARGE_OPTION 65
#define CARD_MSG_MS_TOP_FREE_PACK 66
#define CARD_MSG_MS_TOP_INTRO_0 129

enum MsTopState : u8 {
    MS_TOP_STATE_BARS_IN,
    MS_TOP_STATE_TITLE_IN,
    MS_TOP_STATE_CHECK_INTRO,
    MS_TOP_STATE_INTRO,
    MS_TOP_STATE_CHECK_FREE_PACK,
    MS_TOP_STATE_FREE_PACK_MESSAGE,
    MS_TOP_STATE_FREE_PACK,
    MS_TOP_STATE_SHOW_OPTION,
    MS_TOP_STATE_SELECT,
    MS_TOP_STATE_TITLE_OUT,
    MS_TOP_STATE_BARS_OUT,
    MS_TOP_STATE_EXIT,
};

enum MsTopDir : s16 { MS_TOP_DIR_NONE = 0, MS_TOP_DIR_LEFT = 1, MS_TOP_DIR_RIGHT = 2 };

extern const Mode gModeMsTop;

// The spotlight rule: whether a sprite at screen x is lit for the scroll
// values, with its margins (24/130 for the spots, 28/126 for the walker).
bool MsTopIsLit(s32 screenX, s32 bg1Scroll, s32 left, s32 right);
u8 IsMsTopSpotLit(u32 spot);  // 0 packs, 1 selling shopkeeper
u8 IsMsTopPomkinLit();
// The free pack's tier on a floor: 0 below 6, 1 on 6-9, 2 from 10.
s32 GetMsTopFreePackTier(s32 floor);

// The screen's state, for tests.
MsTopState GetMsTopState();
u8 GetMsTopCursor();
s16 GetMsTopScrollDir();
s16 GetMsTopScrollSteps();
s32 GetMsTopBg0ScrollX();
s32 GetMsTopBg1ScrollX();
s32 GetMsTopPomkinX();
u8 IsMsTopBarVisible();

// Restarts the arrow's animation with the option's animation (1 packs, 0 selling).
void SetMsTopWarpAnim(u8 cursor);
// Chooses the selling shopkeeper's lit or dim animation by the spotlight rule.
void UpdateMsTopWarpGfx();
enum MsTopSprite : u8 {
    MS_TOP_SPRITE_ARROW,
    MS_TOP_SPRITE_PLAYER,
    MS_TOP_SPRITE_POMKIN,
    MS_TOP_SPRITE_PACKS,
    MS_TOP_SPRITE_SELLER
};
// The animation a sprite runs, for tests.
u16 GetMsTopAnimId(MsTopSprite sprite);
