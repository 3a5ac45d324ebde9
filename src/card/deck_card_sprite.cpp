// The card sprite of the deck grids: placed in a cell, holding its graphics
// only while the cell is on screen, linked into the menu's list of cards.
#include "card/deck_menu.h"
#include "gba/memory.h"

// Runs one task per card in the deck and collection grids. Init copies the arguments, looks up the
// card and links the task into the menu's list; each update turns the grid cell into a position
// and loads or releases the graphics as the card enters or leaves the screen. Drawing depends on
// the loaded flag alone, so an off-screen card costs no object tiles. The premium sparkle is one
// shared state, loaded, advanced and released separately from the cards.
const s16 gDeckGridColumnX[3] = {13, 36, 59};
const s16 gDeckGridRowY[4] = {47, 73, 99, 125};
const s16 gCollectionGridColumnX[3] = {181, 204, 227};
const s16 gCollectionGridRowY[4] = {47, 73, 99, 125};

// Every premium card draws from this one state, so they all sparkle in step.
CardUiSpriteState gCardUiSpriteState;

#define CARD_BACK_ITEM_ENTRY 3
// Lies below the 160-line screen, so the range test in the update fails and the graphics are
// released.
#define OFFSCREEN_Y 512

// A catalog row without art of its own (placeholder rows) shows the
// placeholder art.
static const void* CardArt(u32 addr) {
    // Only addresses inside the cartridge range are turned into pointers; an address of 0 gets the
    // placeholder.
    if (addr >= ROM_START && addr < ROM_END) return GBA_PTR(const void, addr);
    return DeckAsset(ASSET_CARD_ART_PLACEHOLDER);
}

static const u16* CardFrame(u32 addr) {
    const void* p = CardArt(addr);
    return static_cast<const u16*>(p);
}

static void PlaceCard(DeckCard2Work* w) {
    const DeckCard2Args& a = w->args;
    const s16* cols = a.panel == DECK_CARD2_PANEL_COLLECTION ? gCollectionGridColumnX : gDeckGridColumnX;
    // Columns are clamped but rows are not: a row outside 0 to 3 has been scrolled away and must
    // vanish. Positions carry 8 fraction bits, so deck column 1, row 2 gives x = 36 << 8 and y =
    // 99 << 8.
    s16 col = a.col < 0 ? 0 : a.col > 2 ? 2 : a.col;
    w->x = cols[col] << 8;
    // Negative rows compare as large unsigned values: off screen too.
    w->y = u16(a.row) < 4 ? gDeckGridRowY[a.row] << 8 : OFFSCREEN_Y << 8;
}

static void DeckCard2_0(void* work, const void* arg) {
    auto* w = static_cast<DeckCard2Work*>(work);
    w->args = *static_cast<const DeckCard2Args*>(arg);
    w->flags = 0;
    w->palette2 = nullptr;
    w->tiles = nullptr;
    w->palette = nullptr;
    w->tiles2 = nullptr;
    w->cardDef = nullptr;
    w->cardBack = nullptr;
    w->premium = 0;
    PlaceCard(w);
    if (w->args.cardId != CARD_ID_NONE) {
        w->premium = (w->args.cardId & CARD_FLAG_PREMIUM) ? 1 : 0;
        const CardDef* def = GetCardDef(w->args.cardId);
        w->cardDef = def;
        if (def) {
            const auto* backs = static_cast<const CardBackRecord*>(DeckAsset(ASSET_CARD_BACKS));
            // Summon and friend cards take entry 3 whatever their category; other cards use the
            // category as the index, masked to 0 to 3.
            u8 back = (def->flags & (CARD_DEF_FLAG_SUMMON | CARD_DEF_FLAG_FRIEND)) ? CARD_BACK_ITEM_ENTRY
                                                                                   : def->category & 3;
            w->cardBack = backs ? &backs[back] : nullptr;
        }
    }
    w->done = 0;
    // The node carries the work pointer, so the menu can get from its list to the card.
    ListNodeInit(&w->node, w->args.pool, w);
    ListPoolAppend(&w->node, w->args.pool);
}

void DeckCard2LoadGfx(DeckCard2Work* w) {
    // The loaded flag makes repeated calls harmless to the reference counts, which matters because
    // the update calls this in every frame the card is visible.
    if (w->args.cardId == CARD_ID_NONE || !w->cardDef || (w->flags & DECK_CARD2_FLAG_GFX_LOADED)) return;
    const CardDef* def = w->cardDef;
    w->palette2 = LoadObjPalette(DeckAsset(ASSET_CARD00_PALETTE), 32);
    w->tiles = LoadObjTiles(CardArt(def->tiles2), 512);
    w->palette = LoadObjPalette(CardArt(def->palette2), 32);
    w->tiles2 = LoadObjTiles(DeckAsset(ASSET_CARD_VALUE_DIGIT_TILES), 480);
    // The flag needs both the art tiles and their palette, so the draw function never runs without
    // them.
    if (w->tiles && w->palette) w->flags |= DECK_CARD2_FLAG_GFX_LOADED;
}

void DeckCard2ReleaseGfx(DeckCard2Work* w) {
    ReleaseObjPalette(w->palette2);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ReleaseObjTiles(w->tiles2);
    // With the pointers and the flag cleared, DeckCard2LoadGfx starts afresh when the cell scrolls
    // back into view.
    w->palette2 = nullptr;
    w->tiles = nullptr;
    w->palette = nullptr;
    w->tiles2 = nullptr;
    w->flags &= ~DECK_CARD2_FLAG_GFX_LOADED;
}

static u8 DeckCard2_1(void* work, Task*) {
    auto* w = static_cast<DeckCard2Work*>(work);
    if (w->done) return 0;
    // The position is worked out again from the arguments each time, so a changed row takes effect
    // in this update.
    PlaceCard(w);
    s32 x = w->x >> 8, y = w->y >> 8;
    if (x >= 0 && x <= 240 && y >= 0 && y <= 160)
        DeckCard2LoadGfx(w);
    else if (w->flags & DECK_CARD2_FLAG_GFX_LOADED)
        DeckCard2ReleaseGfx(w);
    return 1;
}

static void DeckCard2_2(void* work) {
    auto* w = static_cast<DeckCard2Work*>(work);
    if (!(w->flags & DECK_CARD2_FLAG_GFX_LOADED)) return;
    // cardDef cannot be null here, because the loaded flag is set only for cards that have one.
    const CardDef* def = w->cardDef;
    s16 x = s16(w->x >> 8), y = s16(w->y >> 8);
    DrawSprite(x, y, CardFrame(def->gfx2), w->tiles, w->palette, nullptr, 0, 51);
    if (w->premium && gCardUiSpriteState.tiles)
        DrawSprite(x, y, gCardUiSpriteState.frame, gCardUiSpriteState.tiles, gCardUiSpriteState.palette, nullptr, 0,
                   40);
    // Only deck cards outside the enemy category show a value, and only its last digit: a value of
    // 10 uses frame 0.
    if (w->args.panel == DECK_CARD2_PANEL_DECK && def->category != CARD_CATEGORY_ENEMY)
        DrawSprite(s16(x - 3), s16(y - 4), DeckAssetFrame(ASSET_CARD_VALUE_DIGIT_FRAMES, def->value % 10), w->tiles2,
                   w->palette2, nullptr, 0, 49);
}

static void DeckCard2_3(void* work) {
    auto* w = static_cast<DeckCard2Work*>(work);
    DeckCard2ReleaseGfx(w);
    // A card ended by the menu has already left the list.
    if (w->node.flags & LIST_NODE_ACTIVE) ListPoolRemove(&w->node, w->args.pool);
}

const TaskDesc gTaskDescDeckCard2 = {"DeckCard2", DeckCard2_0, DeckCard2_1,
                                     DeckCard2_2, DeckCard2_3, sizeof(DeckCard2Work)};

// The sparkle: the small premium animation, one step a frame.
void CardUiSparkleLoad() {
    CardUiSpriteState* s = &gCardUiSpriteState;
    // There is no use count, so one CardUiSparkleRelease drops the graphics however often this was
    // called.
    if (s->tiles) return;
    s->tiles = LoadObjTiles(DeckAsset(ASSET_CARD_PREMIUM_SMALL_TILES), 256);
    s->palette = LoadObjPalette(DeckAsset(ASSET_CARD00_PALETTE), 32);
    DeckAnimStart(&s->anim, DeckAsset(ASSET_CARD_PREMIUM_SMALL_ANIMS), DeckAsset(ASSET_CARD_PREMIUM_SMALL_FRAMES), 0);
    s->frame = AnimGetGfx(&s->anim);
}

void CardUiSparkleAdvance() {
    CardUiSpriteState* s = &gCardUiSpriteState;
    if (s->tiles) s->frame = AnimUpdate(&s->anim);
}

void CardUiSparkleRelease() {
    CardUiSpriteState* s = &gCardUiSpriteState;
    ReleaseObjGfx(&s->tiles, &s->palette);
    s->frame = nullptr;
}
