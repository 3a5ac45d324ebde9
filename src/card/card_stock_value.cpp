// The stock-value digit of each card side: one 16x16 sprite showing the sum
// of the stocked cards, image `value - 1` of the cartridge's digit art.
#include "card/btl_hud_art.h"
#include "card/card_battle.h"
#include "card/card_stock_value.h"
#include "sprite.h"

#define STOCK_VALUE_TILE_BYTES 128
#define STOCK_VALUE_Y 4
#define STOCK_VALUE_PRIORITY 10

u8 GetStockValueImage(s32 value) {
    if (value < 1) return 0;
    if (value > STOCK_VALUE_IMAGES) return STOCK_VALUE_IMAGES - 1;
    return u8(value - 1);
}

static void ShowStockValue(CardBattleWork* work, s32 value) {
    const u16* frame = HudAssetFrame(ASSET_STOCK_VALUE_FRAMES, GetStockValueImage(value));
    UpdateSpriteFrameTiles(work->tiles, frame, HudAsset(ASSET_STOCK_VALUE_TILES));
}

void LoadCardSideGfx(CardBattleWork* work) {
    work->tiles = AllocSpriteFrameTiles(STOCK_VALUE_TILE_BYTES);
    work->palette = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
    ShowStockValue(work, 1);
}

void FreeCardSideGfx(CardBattleWork* work) { ReleaseObjGfx(&work->tiles, &work->palette); }

void ShowKeldanStockValue(CardBattleWork* work) { ShowStockValue(work, work->stockValue); }
void ShowDorranStockValue(CardBattleWork* work) { ShowStockValue(work, work->stockValue); }

void DrawStockValue(CardBattleWork* work) {
    ObjTiles* tiles = work->tiles;
    if (!tiles || !tiles->sprite) return;  // no art: nothing to show
    DrawSprite(work->x, STOCK_VALUE_Y, tiles->sprite, tiles, work->palette, nullptr, 0, STOCK_VALUE_PRIORITY);
}
