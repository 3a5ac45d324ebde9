#pragma once
// The card-pack shop: the packs a shop room sells by floor, the roll of a
// pack's five cards, and the pack opening that shows them.
#include <cstddef>

#include "anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "mode.h"
#include "sprite.h"
#include "taskpool.h"

#define POMKIN_FLOOR_COUNT 13
#define POMKIN_CATEGORY_COUNT 4  // attack, magic, item, mixed
#define POMKIN_PACK_SLOTS 4
#define POMKIN_TIER_COUNT 4
#define POMKIN_PACK_CARDS 5
#define POMKIN_CATEGORY_MIXED 3
#define POMKIN_ROW_NONE (-1)
#define POMKIN_ENTRY_BACK_TO_ROWS 5

enum PomkinShopState : u8 {
    POMKIN_SHOP_STATE_FADE_IN = 0,
    POMKIN_SHOP_STATE_SOLD_OUT = 1,
    POMKIN_SHOP_STATE_SELECT_ROW = 2,
    POMKIN_SHOP_STATE_SELECT_PACK = 3,
    POMKIN_SHOP_STATE_OPEN_PACK = 4,
    POMKIN_SHOP_STATE_EXIT = 5,
};

struct PomkinPackCardDef {
    u16 cardId;      // the first card of a card group (value 0)
    s32 unlockFlag;  // the card kind that must have been obtained
    u16 weights[POMKIN_TIER_COUNT];
};
struct PomkinPackCardTable {
    const PomkinPackCardDef* cards;
    s16 count;
};

struct PomkinPackMenuEntry {
    s8 up, down, left, right;
    s16 cursorX, cursorY;
    u8 tilemapX, tilemapY;
    s16 spriteX, spriteY;
};

extern const s16 sPomkinPackTiers[POMKIN_FLOOR_COUNT][POMKIN_CATEGORY_COUNT][POMKIN_PACK_SLOTS];
extern const s16 sPomkinPackPrices[POMKIN_CATEGORY_COUNT][POMKIN_TIER_COUNT];
extern const PomkinPackCardTable sPomkinPackCardTables[3];
extern const PomkinPackMenuEntry sPomkinPackMenuEntries[POMKIN_PACK_SLOTS];

// The shop list: each shown row's category (or -1) and up to four
// {pack slot, tier} entries (pack slot -1: empty), packed to the front.
extern s16 sPomkinShopRowCategory[POMKIN_CATEGORY_COUNT];
extern s16 sPomkinShopPacks[POMKIN_CATEGORY_COUNT][POMKIN_PACK_SLOTS][2];
// The opened pack (bit 15 premium; CARD_ID_NONE: no card).
extern u16 sPomkinPackCardIds[POMKIN_PACK_CARDS];

u8 BuildPomkinPackList(s32 floor);
// Rolls five cards into sPomkinPackCardIds and gives them to the player;
// returns the number of cards rolled (0 when the tables offer none).
u32 RollPomkinPackCards(s32 category, s32 tier);
u16 RollPomkinCardValue();
u16 GetPomkinCardValueForRoll(u32 roll);

extern const Mode gModeMsShop;
PomkinShopState GetPomkinShopState();
s16 GetPomkinShopRowCursor();
s16 GetPomkinShopPackCursor();

// The pack opening.
enum PomkinPackCardState : u16 {
    POMKIN_PACK_CARD_STATE_WAIT = 0,
    POMKIN_PACK_CARD_STATE_DEAL = 1,
    POMKIN_PACK_CARD_STATE_SPIN = 2,
    POMKIN_PACK_CARD_STATE_FLIP = 3,
    POMKIN_PACK_CARD_STATE_RISE = 4,
    POMKIN_PACK_CARD_STATE_SPIN_PREMIUM = 5,
    POMKIN_PACK_CARD_STATE_FLIP_PREMIUM = 6,
    POMKIN_PACK_CARD_STATE_RISE_PREMIUM = 7,
    POMKIN_PACK_CARD_STATE_REVEALED = 8,
    POMKIN_PACK_CARD_STATE_BROWSE = 9,
};

struct PomkinPackCardWork {
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<const u16> gfx;
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjTiles> tiles2;
    GbaPtr<const u16> backSprite;
    AnimState anim;
    u16 flipAngle;
    s32 scale;  // 8.8
    u16 state;
    s32 x, y;  // 24.8
    u16 timer;
    u8 premium;
    u8 revealed;
};

struct MsShopHosiArg {
    s16 x, y;
    GbaPtr<ObjPalette> palette;
    u8 angle;
    s32 speed;  // 8.8
};
struct MsShopHosiWork {
    s32 x, y, velX, velY;  // 24.8
    s16 frame, timer, frameDuration;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;
};

extern const TaskDesc gTaskDescMsShopHosi;
extern PomkinPackCardWork sPomkinPackCards[POMKIN_PACK_CARDS];
extern s16 sPomkinPackCardCursor;

void InitPomkinPackOpening(s32 x, s32 y);
u8 UpdatePomkinPackOpening(u8 freePack);
void DrawPomkinPackOpening();
void ReleasePomkinPackOpening();
