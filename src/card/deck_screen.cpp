// The deck screens' presentation: cartridge pictures on the backgrounds, the
// highlighted deck panel, the number tiles copied into character memory and
// registered with the redrawn-text layer, the card preview and the draw pass.
#include <cstdlib>
#include <cstring>

#include "card/deck_menu.h"
#include "engine.h"
#include "game_state.h"
#include "gba/memory.h"
#include "main.h"
#include "port/port.h"
#include "port/ppu.h"
#include "port/present_hooks.h"
#include "port/wideview.h"

// Loads and draws what the deck screens show. Pictures are looked up by asset id and yield null
// outside the cartridge range, so a missing one is mostly just skipped. Numbers are copied as
// digit tiles to fixed places in character memory, and most are also registered so that the text
// layer can redraw them. The preview functions find the card under the cursor, release the old
// preview, load the new one and draw its cost. The draw functions only read the handles and
// positions kept in DeckMenuWork, so sprites, bars and text slots must be loaded before they are
// used there.
#define MENU_SIDE_LEFT 0
#define MENU_SIDE_RIGHT 1
#define TILE_BYTES 32
#define PANEL_MAP_BYTES 384
#define BG_MAP_BYTES 2048
// Glyphs draw their face and shadow in colours 1 and 2 of their palette.
#define TEXT_FACE_COLOUR 1
#define TEXT_INK_COLOURS 2
// The counters' digits in the small text style, with their face, shadow and
// panel indices where the tile's pixels would not tell them apart.
#define STYLE_COUNT_DIGIT PORT_TEXT_SMALL
#define STYLE_CATEGORY_ZERO PortTextTileStyle(PORT_TEXT_SMALL, 15, 3, 1)
#define STYLE_CATEGORY_DIGIT PortTextTileStyle(PORT_TEXT_SMALL, 12, 13, 1)
#define STYLE_VALUE_ZERO PortTextTileStyle(PORT_TEXT_SMALL, 4, 3, 1)
#define STYLE_VALUE_DIGIT PortTextTileStyle(PORT_TEXT_SMALL, 2, 3, 1)

// ---- Assets ----

const void* DeckAsset(AssetId id) {
    // Only an address within the cartridge range becomes a pointer; otherwise the result is null,
    // and callers have to expect that.
    u32 addr = AssetAddr(id);
    return addr >= ROM_START && addr < ROM_END ? GBA_PTR(const void, addr) : nullptr;
}

// Follows one entry of a table of 32-bit addresses; entry 3 is read at tableAddr + 12. Both the
// entry's own place and the address stored in it must lie in the cartridge, so a missing table or
// a bad entry gives null. The copy through memcpy avoids any need for alignment.
static const void* RomWordPtr(u32 tableAddr, u32 index) {
    u32 at = tableAddr + 4 * index;
    if (at < ROM_START || at + 4 > ROM_END) return nullptr;
    u32 addr;
    memcpy(&addr, GBA_PTR(const void, at), 4);
    return addr >= ROM_START && addr < ROM_END ? GBA_PTR(const void, addr) : nullptr;
}

// A language above 4 falls back to entry 0, as these tables have five entries.
const void* DeckAssetByLanguage(AssetId id) { return RomWordPtr(AssetAddr(id), gLanguage < 5 ? gLanguage : 0); }

const u16* DeckAssetFrame(AssetId table, u32 index) {
    return static_cast<const u16*>(RomWordPtr(AssetAddr(table), index));
}

static u8* CharBlock0(u32 offset) { return GBA_PTR(u8, VRAM_START + offset); }

// A palette bank is 16 colours of two bytes, hence 32 bytes per index.
static u16* ObjBank(const ObjPalette* p) { return GBA_PTR(u16, OBJ_PLTT + 32u * p->index); }

// Frames of the pictures that the cartridge gives as tiles only (thumb, bars,
// banner, command menu, button labels, caret): PLACEHOLDER layout, entries of
// a frame table of their own, until the real frame records are known.
enum DeckMenuPictureFrame : u8 {
    DECK_FRAME_THUMB = 8,
    DECK_FRAME_TOP_BAR = 9,
    DECK_FRAME_BOTTOM_BAR = 10,
    DECK_FRAME_BANNER = 11,
    DECK_FRAME_COMMANDS = 12,
    DECK_FRAME_ADD_LABEL = 13,
    DECK_FRAME_REMOVE_LABEL = 14,
    DECK_FRAME_CARET = 15,
};

static void CopyToVram(const void* src, u8* dst, u32 size) {
    if (src) RequestDma3Copy(src, dst, size);
}

// Copies the text into a local buffer to cut it, since the source cannot be given a new
// terminator. The copy ends at a zero byte, at n bytes or at 255, whichever comes first: with n =
// 4 a seven-byte text keeps its first four. Text refused by CheckText fills no slots and returns
// 0.
u8 LoadTextSlotsBounded(const u8* text, TextSlot* slots, u8 n) {
    text = CheckText(text);
    if (!text) return 0;
    u8 buf[256];
    u32 len = 0;
    while (len < n && len < sizeof buf - 1 && text[len]) len++;
    memcpy(buf, text, len);
    buf[len] = 0;
    return LoadTextSlots(buf, slots);
}

// ---- Backgrounds ----

static const AssetId sLanguageTextTiles[5] = {ASSET_DECK_MENU_TEXT_TILES, ASSET_DECK_MENU_TEXT_FRENCH_TILES,
                                              ASSET_DECK_MENU_TEXT_GERMAN_TILES, ASSET_DECK_MENU_TEXT_ITALIAN_TILES,
                                              ASSET_DECK_MENU_TEXT_SPANISH_TILES};
static const AssetId sPanelMaps[3] = {ASSET_DECK1_PANEL_MAP, ASSET_DECK2_PANEL_MAP, ASSET_DECK3_PANEL_MAP};

// The default size is a full map, 32 x 32 entries of two bytes; a smaller size replaces only the
// rows at the top.
static void LoadMap(s32 bg, AssetId id, u32 size = BG_MAP_BYTES) {
    if (const void* map = DeckAsset(id)) LoadBgMap(bg, map, size);
}

// Splits the loading into numbered steps so that it can be spread over several calls. Numbers
// without a case do nothing, so a caller may simply count upwards.
void DeckMenuLoadBgStep(DeckMenuWork*, u8 step) {
    switch (step) {
        case 0:
            CopyToVram(DeckAsset(ASSET_DECK_MENU_TILES), CharBlock0(0), 0x2000);
            if (const void* pal = DeckAsset(ASSET_DECK_MENU_PALETTES)) LoadPalette(pal, PlttBase(), 15 * 32);
            break;
        case 1:
            // Second part of the sheet: 0x2000 + 0x1800 ends at 0x3800, exactly where the
            // language's text tiles start in step 3.
            if (const u8* t = static_cast<const u8*>(DeckAsset(ASSET_DECK_MENU_TILES)))
                CopyToVram(t + 0x2000, CharBlock0(0x2000), 0x1800);
            break;
        case 2: LoadMap(3, ASSET_DECK_MENU_MAP); break;
        case 3:
            CopyToVram(DeckAsset(sLanguageTextTiles[gLanguage < 5 ? gLanguage : 0]), CharBlock0(0x3800), 0x1C00);
            break;
        case 4: LoadMap(0, ASSET_DEFAULT_BG_MAP); break;
        case 7: LoadMap(1, ASSET_DEFAULT_BG_MAP); break;
        case 10: LoadMap(2, ASSET_DEFAULT_BG_MAP); break;
        default: break;
    }
}

void DeckMenuLoadDeckPanels() {
    for (s32 d = 0; d < 3; d++) LoadMap(d, sPanelMaps[d], PANEL_MAP_BYTES);
}

// Deck-name positions by shown deck: (x, y) of decks 1, 2, 3.
static const s16 sDeckNamePos[3][3][2] = {
    {{100, 25}, {102, 75}, {102, 122}},
    {{102, 27}, {100, 73}, {102, 122}},
    {{102, 27}, {102, 75}, {100, 121}},
};
// Together with the horizontal scroll of -76 instead of -88, these values put the shown deck's
// panel 12 pixels further left and 2 pixels higher than its plain position.
static const s16 sPanelScrollY[3] = {-16, -64, -112};
static const s16 sShownPanelScrollY[3] = {-14, -62, -110};

// Gives one deck the highlighted look and puts the other two back to plain, so it can be called
// for any change without undoing the last one first. Deck d uses background d and palette 8 + d:
// for deck 1, palette 9 gets the highlight while 8 and 10 are reloaded from the menu's palettes. A
// deck number above 2 counts as 0.
void HighlightDeckTab(DeckMenuWork* w, u8 deck) {
    deck = deck < 3 ? deck : 0;
    const u16* menuPal = static_cast<const u16*>(DeckAsset(ASSET_DECK_MENU_PALETTES));
    const void* highlight = DeckAsset(ASSET_DECK_TAB_HIGHLIGHT_PALETTE);
    for (u8 d = 0; d < 3; d++) {
        u16* dst = PlttBase() + 16 * (8 + d);
        if (d == deck) {
            if (highlight) LoadPalette(highlight, dst, 32);
        } else if (menuPal) {
            LoadPalette(menuPal + 16 * (8 + d), dst, 32);
        }
        const u8* map = static_cast<const u8*>(DeckAsset(sPanelMaps[d]));
        // Each panel asset holds two maps of 384 bytes, the plain one first and the highlighted
        // one after it.
        if (map) LoadBgMap(d, map + (d == deck ? PANEL_MAP_BYTES : 0), PANEL_MAP_BYTES);
        if (d == deck)
            SetBgScroll(d, -76, sShownPanelScrollY[d]);
        else
            SetBgScroll(d, -88, sPanelScrollY[d]);
    }
    w->deckNameX = sDeckNamePos[deck][0][0];
    w->deckNameY = sDeckNamePos[deck][0][1];
    w->deckName2X = sDeckNamePos[deck][1][0];
    w->deckName2Y = sDeckNamePos[deck][1][1];
    w->deckName3X = sDeckNamePos[deck][2][0];
    w->deckName3Y = sDeckNamePos[deck][2][1];
}

// The markers lie 864 bytes apart, the same step from deck to deck as the card counts and costs
// use.
static const u32 sEquipMarkerOffset[3] = {0x2D80, 0x30E0, 0x3440};

void DrawDeckEquipMarker(u8 equipped) {
    const u8* marker = static_cast<const u8*>(DeckAssetByLanguage(ASSET_DECK_EQUIP_MARKER_TILES_BY_LANGUAGE));
    if (!marker) return;
    // Both pictures are 15 tiles long; the one for decks that are not equipped starts 1024 bytes
    // after the other.
    for (u8 d = 0; d < 3; d++) CopyToVram(marker + (d == equipped ? 32 : 1056), CharBlock0(sEquipMarkerOffset[d]), 480);
}

// ---- Number tiles ----

static void TraceNumeric(const char* family, int byte, int code, const void* dst, int style) {
    // Logs only while the environment variable is set.
    if (!getenv("TAVRO_NUMERIC_TRACE")) return;
    PortLog("numeric-text: family=%s byte=%d code=%d destination=%p size=%u style=%x", family, byte, code, dst,
            unsigned(TILE_BYTES), unsigned(style));
}

// One digit tile of a strip whose digit d sits at + 32 * (d + first).
static void CopyStripDigit(const u8* source, u8* destination, AssetId zero, AssetId strip, u32 first,
                           const char* zeroFamily, int zeroStyle, const char* family, int style) {
    // Copies the tile first and then works out which digit it was from its address, because the
    // text layer needs the character and callers pass only a tile. The zero picture is a separate
    // asset, so it is recognised by comparing addresses before any arithmetic on the strip.
    if (!source) return;
    RequestDma3Copy(source, destination, TILE_BYTES);
    if (source == DeckAsset(zero)) {
        PortRegisterBgTextTile(destination, '0', zeroStyle, source);
        TraceNumeric(zeroFamily, 0, '0', destination, zeroStyle);
        return;
    }
    const u8* base = static_cast<const u8*>(DeckAsset(strip));
    if (!base) return;
    // With first = 1, a source 256 bytes into the strip is tile 8 and so digit 7. A tile outside 0
    // to 9 has been copied but is not registered as text.
    s32 digit = s32(source - base) / TILE_BYTES - s32(first);
    if (digit < 0 || digit > 9) return;
    PortRegisterBgTextTile(destination, '0' + digit, style, source);
    TraceNumeric(family, s32(source - base), '0' + digit, destination, style);
}

void PortCopyDeckCategoryDigit(const u8* source, u8* destination) {
    CopyStripDigit(source, destination, ASSET_DECK_CATEGORY_ZERO_TILES, ASSET_DECK_CATEGORY_DIGIT_TILES, 1,
                   "deck-category-zero", STYLE_CATEGORY_ZERO, "deck-category", STYLE_CATEGORY_DIGIT);
}

// In this strip digit 0 is the fourth tile, hence 3 where the category digits pass 1.
void PortCopyDeckValueDigit(const u8* source, u8* destination) {
    CopyStripDigit(source, destination, ASSET_DECK_VALUE_ZERO_TILES, ASSET_DECK_VALUE_DIGIT_TILES, 3, "deck-value-zero",
                   STYLE_VALUE_ZERO, "deck-value", STYLE_VALUE_DIGIT);
}

static const u8* StripTile(AssetId strip, u32 digit, u32 first) {
    const u8* base = static_cast<const u8*>(DeckAsset(strip));
    return base ? base + TILE_BYTES * (digit % 10 + first) : nullptr;
}

// Digits of `value`, most significant first, into `digits` places.
static void SplitDigits(u32 value, u8* out, u32 digits) {
    // Works from the last place backwards, so short numbers get leading zeros and long ones lose
    // their top digits: in three places 27 becomes 0, 2, 7 and 1234 becomes 2, 3, 4. Testing
    // before the decrement lets the unsigned index stop at 0.
    for (u32 i = digits; i-- > 0;) {
        out[i] = u8(value % 10);
        value /= 10;
    }
}

typedef void (*DigitCopy)(const u8*, u8*);

// A counter with an "empty" zero tile: zero tiles only for 0, else every digit.
static void DrawZeroCounter(u32 offset, u32 digits, u32 value, AssetId strip, u32 first, AssetId zero, DigitCopy copy) {
    // The buffer limits counters to four digits. A value of 0 shows the zero picture in every
    // place, while 5 in two places is drawn as ordinary digits 0 and 5.
    u8 d[4];
    SplitDigits(value, d, digits);
    for (u32 i = 0; i < digits; i++) {
        const u8* src = value == 0 ? static_cast<const u8*>(DeckAsset(zero)) : StripTile(strip, d[i], first);
        copy(src, CharBlock0(offset + TILE_BYTES * i));
    }
}

// A counter of count digits, registered in the plain number style.
static void DrawCountDigits(u32 offset, u32 digits, u32 value, bool registerFirst = true) {
    // Holds at most four digits. With registerFirst false the first tile is still copied but not
    // registered, so that place stays a plain tile.
    u8 d[4];
    SplitDigits(value, d, digits);
    for (u32 i = 0; i < digits; i++) {
        const u8* src = StripTile(ASSET_DECK_COUNT_DIGIT_TILES, d[i], 1);
        if (!src) return;
        u8* dst = CharBlock0(offset + TILE_BYTES * i);
        RequestDma3Copy(src, dst, TILE_BYTES);
        if (i > 0 || registerFirst) PortRegisterBgTextTile(dst, '0' + d[i], STYLE_COUNT_DIGIT, src);
    }
}

// Two tiles of 32 bytes per category: category 2 starts at 864 + 128 = 992. The mask keeps the
// offset within the four counters, and a count of 100 or more shows only its last two digits.
void DrawDeckCategoryCount(u8 category, u16 count) {
    DrawZeroCounter(864 + 64 * (category & 3), 2, count % 100, ASSET_DECK_CATEGORY_DIGIT_TILES, 1,
                    ASSET_DECK_CATEGORY_ZERO_TILES, PortCopyDeckCategoryDigit);
}

// Three tiles per category from 288 on; the fourth counter ends at 672, where the first number of
// DrawCardTotals begins.
void DrawCollectionCategoryCount(u8 category, u16 count) {
    DrawZeroCounter(288 + 96 * (category & 3), 3, count % 1000, ASSET_DECK_CATEGORY_DIGIT_TILES, 1,
                    ASSET_DECK_CATEGORY_ZERO_TILES, PortCopyDeckCategoryDigit);
}

// Decks are 864 bytes apart, so deck 1 starts at 0x2C00 + 0x360 = 0x2F60. The second number is the
// fixed maximum, 99, two tiles further on.
void DrawDeckCardCount(u8 deck, u16 count) {
    u32 base = 0x2C00 + 864 * (deck % 3);
    DrawCountDigits(base, 2, count % 100);
    DrawCountDigits(base + 0x40, 2, 99);
}

// A total above 9999 shows its last four digits, 12345 as 2345, and its first tile is then not
// registered as text. A negative playerCp is raised to 0 before the cast, which would otherwise
// turn it into a huge number.
void DrawDeckCpCost(u8 deck, u16 total, s16 playerCp) {
    u32 base = 0x2C80 + 864 * (deck % 3);
    DrawCountDigits(base, 4, total % 10000, total <= 9999);
    DrawCountDigits(base + 4 * TILE_BYTES, 4, u32(playerCp < 0 ? 0 : playerCp) % 10000);
}

void DrawCardTotals() {
    DrawCountDigits(672, 3, CountCardsInDecks() % 1000);
    DrawCountDigits(768, 3, CountCollectionCards() % 1000);
}

// Fills the two tiles from 3296 to 3360; the counters of DrawValueCount follow directly.
void DrawCpCost(u16 cp) {
    DrawZeroCounter(3296, 2, cp % 100, ASSET_DECK_VALUE_DIGIT_TILES, 3, ASSET_DECK_VALUE_ZERO_TILES,
                    PortCopyDeckValueDigit);
}

// Stores 0xFFFF instead of 0, so a blanked display can be told apart from a card that costs 0,
// although both show zeros.
void BlankCpCost(DeckMenuWork* w) {
    w->previewCp = 0xFFFF;
    DrawCpCost(0);
}

void DrawValueCount(u8 value, u16 count) {
    value %= 10;
    DrawZeroCounter(3360 + 64 * value, 2, count % 100, ASSET_DECK_VALUE_DIGIT_TILES, 3, ASSET_DECK_VALUE_ZERO_TILES,
                    PortCopyDeckValueDigit);
    // Replaces a single colour of palette 11, entry 6 + value, which for values 0 to 9 covers
    // entries 6 to 15 and stays inside the palette. Nothing here restores it; LoadCardPreview does
    // so when it reloads the whole palette, and must therefore run before the counts are drawn.
    if (count == 0)
        if (const void* dim = DeckAsset(ASSET_UNK_09614406)) LoadPalette(dim, PlttBase() + 16 * 11 + 6 + value, 2);
}

void BlankValueCounts(DeckMenuWork* w) {
    for (u8 v = 0; v < 10; v++) {
        w->valueCountsShown[v] = 0;
        DrawValueCount(v, 0);
    }
}

void DrawDeckCategoryCounts(DeckMenuWork* w) {
    DrawDeckCategoryCount(0, w->deckAttackCount);
    DrawDeckCategoryCount(1, w->deckMagicCount);
    DrawDeckCategoryCount(2, w->deckItemCount);
    DrawDeckCategoryCount(3, w->deckEnemyCount);
}

void DrawCollectionCategoryCounts(DeckMenuWork* w) {
    for (u8 c = 0; c < 4; c++) DrawCollectionCategoryCount(c, w->collectionCategoryCounts[c]);
}

static s16 PlayerCp() { return gGameState.progression.cp; }

void DrawDeckInfo(DeckMenuWork*, u8 deck) {
    const Deck* d = GetDeck(deck);
    DrawDeckCardCount(deck, d->cardCount);
    DrawDeckCpCost(deck, d->cpCost, PlayerCp());
}

// Map rows 2 and 3 of a filter tab row, 10 entries each. Where the map keeps
// the tab row of each filter is not known: PLACEHOLDER source, row pair
// 20 + 2 * filter of the grid's own map.
static void CopyFilterTab(AssetId map, u8 filter, u32 column) {
    // Filter 2 takes rows 24 and 25 and writes them to rows 2 and 3 of screen block 30, 20 bytes
    // each. The modulo matters because filter 5 already uses rows 30 and 31, the last two of the
    // map.
    const u16* src = static_cast<const u16*>(DeckAsset(map));
    if (!src) return;
    u16* dst = GBA_PTR(u16, VRAM_START + 30 * 0x800);
    for (u32 r = 0; r < 2; r++)
        RequestDma3Copy(src + 32 * (20 + 2 * (filter % 6) + r) + column, dst + 32 * (2 + r) + column, 20);
}

void DrawDeckFilterTab(u8 filter) {
    PortMenuTabBg(MENU_SIDE_LEFT, 3, 0, 16);
    CopyFilterTab(ASSET_DECK_REVIEW_GRID_MAP, filter, 0);
}

void DrawCollectionFilterTab(u8 filter) {
    PortMenuTabBg(MENU_SIDE_RIGHT, 3, 239, 16);
    // Columns 20 to 29 are the right end of a screen 30 tiles wide; the deck's own tabs start at
    // column 0.
    CopyFilterTab(ASSET_DECK_ADD_GRID_MAP, filter, 20);
}

// ---- Text ----

static u8 LoadDeckName(u8 deck, TextSlot* slots) {
    // The buffer is zeroed and one byte longer than a name, so a name that fills all
    // DECK_NAME_SIZE bytes still ends in a zero. The old slots are freed before they are filled
    // again, or their glyphs would be lost.
    u8 name[DECK_NAME_SIZE + 1] = {};
    memcpy(name, GetDeckName(deck), DECK_NAME_SIZE);
    FreeTextSlots(slots, DECK_NAME_SLOTS);
    return LoadTextSlotsBounded(name, slots, DECK_NAME_SLOTS);
}

void LoadDeckNameGlyphs(DeckMenuWork* w) {
    w->textSlotCount = LoadDeckName(0, w->textSlots);
    w->textSlotCount2 = LoadDeckName(1, w->textSlots2);
    w->textSlotCount3 = LoadDeckName(2, w->textSlots3);
}

void FreeDeckNameGlyphs(DeckMenuWork* w) {
    FreeTextSlots(w->textSlots, DECK_NAME_SLOTS);
    FreeTextSlots(w->textSlots2, DECK_NAME_SLOTS);
    FreeTextSlots(w->textSlots3, DECK_NAME_SLOTS);
    w->textSlotCount = w->textSlotCount2 = w->textSlotCount3 = 0;
}

// ---- Animations ----

void DeckAnimStart(AnimState* anim, const void* anims, const void* frames, u16 id) {
    AnimInit(anim, static_cast<const AnimTableEntry*>(anims), static_cast<const AnimGfxEntry*>(frames));
    // Recorded even when the animation is missing, so DeckAnimChange sees the id as current and
    // does not try to start it again on every call.
    anim->animId = id;
    // A cartridge without the animation leaves it still and undrawn.
    if (anims && frames && RomWordPtr(u32(uintptr_t(anims)), id)) AnimStart(anim, id, ANIM_FLAG_LOOP);
}

// Does nothing while the id stays the same; starting again each time would hold the animation on
// its first frame.
void DeckAnimChange(AnimState* anim, u16 id) {
    if (id != anim->animId) DeckAnimStart(anim, anim->anims.get(), anim->gfxTable.get(), id);
}

static void StartAnim(AnimState* anim, AssetId anims, AssetId frames, u16 id) {
    DeckAnimStart(anim, DeckAsset(anims), DeckAsset(frames), id);
}

static const AssetId sCursorFrameTiles[2] = {ASSET_DECK_CARD_CURSOR_TILES, ASSET_DECK_ROW_CURSOR_TILES};
static const AssetId sCursorFrameAnims[2] = {ASSET_DECK_CARD_CURSOR_ANIMS, ASSET_DECK_ROW_CURSOR_ANIMS};
static const AssetId sCursorFrameFrames[2] = {ASSET_DECK_CARD_CURSOR_FRAMES, ASSET_DECK_ROW_CURSOR_FRAMES};

void DeckMenuSetCursorFrame(DeckMenuWork* w, u8 valueCell) {
    valueCell = valueCell ? 1 : 0;
    // The comparison counts only while tiles are loaded. DeckMenuLoadSprites relies on this: it
    // clears tiles2 first, so the frame is loaded even though valueCursor may already match.
    if (w->tiles2 && valueCell == w->valueCursor) return;
    w->valueCursor = valueCell;
    // Releasing first lets the new tiles use the room of the old ones; both frames are 1024 bytes.
    ReleaseObjTiles(w->tiles2);
    w->tiles2 = LoadObjTiles(DeckAsset(sCursorFrameTiles[valueCell]), 1024);
    StartAnim(&w->anim3, sCursorFrameAnims[valueCell], sCursorFrameFrames[valueCell], 0);
    w->gfx2 = AnimGetGfx(&w->anim3);
}

void DeckMenuAnimate(DeckMenuWork* w) {
    w->gfx = AnimUpdate(&w->anim2);
    w->gfx2 = AnimUpdate(&w->anim3);
    // This animation is started only for premium cards, so it must not be advanced for others.
    if (w->previewPremium) w->gfx3 = AnimUpdate(&w->anim);
}

void DeckMenuLoadKeyCursor(DeckMenuWork* w) {
    DeckAnimStart(&w->anim4, DeckAssetByLanguage(ASSET_DECK_KEYBOARD_CURSOR_ANIMS_BY_LANGUAGE),
                  DeckAssetByLanguage(ASSET_DECK_KEYBOARD_CURSOR_SPRITES_BY_LANGUAGE), 0);
    w->gfx9 = AnimGetGfx(&w->anim4);
}

void DeckMenuSetKeyCursorAnim(DeckMenuWork* w, u8 onEnd) {
    DeckAnimChange(&w->anim4, onEnd ? 1 : 0);
    w->gfx9 = AnimGetGfx(&w->anim4);
}

// ---- Preview ----

void ReleaseCardPreview(DeckMenuWork* w) {
    // Runs at each change of the previewed card and again when the sprites are released. Every
    // handle is therefore set to null after its release, or it would be given back twice.
    ReleaseObjTiles(w->tiles7);
    ReleaseObjTiles(w->tiles8);
    ReleaseObjTiles(w->tiles9);
    ReleaseObjGfx(&w->tiles10, &w->palette5);
    ReleaseObjPalette(w->palette6);
    w->tiles7 = w->tiles8 = w->tiles9 = w->tiles10 = nullptr;
    w->palette5 = w->palette6 = nullptr;
    w->gfx4 = w->gfx5 = w->gfx6 = w->gfx3 = nullptr;
    FreeTextSlots(w->textSlots4, DECK_CARD_NAME_SLOTS);
    FreeTextSlots(w->textSlots5, DECK_DESCRIPTION_SLOTS);
    w->textSlotCount4 = w->textSlotCount5 = 0;
    w->previewShown = 0;
    w->previewPremium = 0;
}

// An address outside the cartridge is replaced by the placeholder picture, so one bad field in a
// card's record does not stop the rest of the preview.
static const void* CardArt(u32 addr) {
    if (addr >= ROM_START && addr < ROM_END) return GBA_PTR(const void, addr);
    return DeckAsset(ASSET_CARD_ART_PLACEHOLDER);
}

// Loads the preview of a card; the value digit only when asked.
void LoadCardPreview(DeckMenuWork* w, u16 cardId, bool valueDigit, u8 descriptionSlots) {
    // Expects ReleaseCardPreview to have run, since the handles are overwritten here without being
    // released. For an unknown card it returns before previewShown is set, so nothing is drawn.
    const CardDef* def = GetCardDef(cardId);
    if (!def) return;
    if (cardId & CARD_FLAG_PREMIUM) {
        w->tiles10 = LoadObjTiles(DeckAsset(ASSET_CARD_PREMIUM_TILES), 640);
        StartAnim(&w->anim, ASSET_CARD_PREMIUM_ANIMS, ASSET_CARD_PREMIUM_FRAMES, 0);
        w->gfx3 = AnimGetGfx(&w->anim);
        w->previewPremium = 1;
    }
    const auto* backs = static_cast<const CardBackRecord*>(DeckAsset(ASSET_CARD_BACKS));
    if (backs) {
        const CardBackRecord* back = &backs[def->category & 3];
        w->tiles7 = LoadObjTiles(CardArt(back->tiles), 768);
        w->gfx4 = static_cast<const u16*>(CardArt(back->gfx));
    }
    w->tiles8 = LoadObjTiles(CardArt(def->tiles), 512);
    w->palette6 = LoadObjPalette(CardArt(def->palette), 32);
    w->gfx5 = static_cast<const u16*>(CardArt(def->gfx));
    w->palette5 = LoadObjPalette(DeckAsset(ASSET_CARD00_PALETTE), 32);
    // Without the digit tiles9 stays null, and the draw code takes that as the sign to leave the
    // digit out.
    if (valueDigit) {
        w->tiles9 = LoadObjTiles(DeckAsset(ASSET_CARD_VALUE_DIGIT_TILES), 480);
        w->gfx6 = DeckAssetFrame(ASSET_CARD_VALUE_DIGIT_FRAMES, def->value % 10);
    }
    if (const u8* pals = static_cast<const u8*>(DeckAsset(ASSET_CARD_CATEGORY_PALETTES))) {
        const u8* category = pals + 32 * (def->category & 3);
        // Reloads all 16 colours of background palette 11, including those that DrawValueCount has
        // dimmed for the previous card.
        LoadPalette(category, PlttBase() + 16 * 11, 32);
        // The category's text colours: its palette's colours 1 and 2, the
        // glyphs' face and shadow, into the text palette (closing a mode
        // reloads the text palette).
        if (ObjPalette* text = w->palette4)
            LoadPalette(category + 2 * TEXT_FACE_COLOUR, ObjBank(text) + TEXT_FACE_COLOUR, 2 * TEXT_INK_COLOURS);
    }
    const u8* name = def->name >= ROM_START && def->name < ROM_END ? GBA_PTR(const u8, def->name) : nullptr;
    w->textSlotCount4 = LoadTextSlotsBounded(name, w->textSlots4, DECK_CARD_NAME_SLOTS);
    // Descriptions: a table of five language tables of text words, by kind.
    const void* langTable = RomWordPtr(AssetAddr(ASSET_CARD_KIND_DESCRIPTIONS), gLanguage < 5 ? gLanguage : 0);
    // Second lookup: the language picks a table, then the card's kind picks the text in it. The
    // pointer is turned back into a cartridge address, which relies on both having the same
    // numeric value.
    const u8* desc = langTable ? static_cast<const u8*>(RomWordPtr(u32(uintptr_t(langTable)), def->kind)) : nullptr;
    w->textSlotCount5 = LoadTextSlotsBounded(desc, w->textSlots5, descriptionSlots);
    w->previewShown = 1;
}

void ShowDeckCardPreview(DeckMenuWork* w) {
    DeckCard2Work* card = FindGridCard(w, w->cursorCol, w->cursorRow);
    ReleaseCardPreview(w);
    if (!card || card->args.cardId == CARD_ID_NONE) {
        w->previewCp = 0;
        DrawCpCost(0);
        return;
    }
    u16 id = card->args.cardId;
    // The premium flag is masked off before the index is compared, so a premium card gets its
    // value digit just like the plain one.
    LoadCardPreview(w, id, (id & CARD_INDEX_MASK) < CARD_PLAYER_INDEX_END, DECK_DESCRIPTION_SLOTS);
    w->previewCp = GetCardCpCost(id);
    DrawCpCost(w->previewCp);
}

void ShowCollectionCardPreview(DeckMenuWork* w) {
    DeckCard2Work* card = FindGridCard(w, w->cursorCol, w->cursorRow);
    ReleaseCardPreview(w);
    if (!card || card->args.cardId == CARD_ID_NONE) {
        BlankValueCounts(w);
        w->previewCp = 0;
        DrawCpCost(0);
        return;
    }
    u16 id = card->args.cardId;
    // The preview comes before the value counts, because it reloads the palette in which those
    // counts dim their colours.
    LoadCardPreview(w, id, false, DECK_DESCRIPTION_SLOTS);
    const CardDef* def = GetCardDef(id);
    // Premium cards have rows of their own in the entry list, shifted by CARD_KIND_PREMIUM_ROW.
    // Without the shift a premium card would show the counts of the plain kind.
    u16 kind = u16(def->kind + ((id & CARD_FLAG_PREMIUM) ? CARD_KIND_PREMIUM_ROW : 0));
    const CardKindEntry* entries = w->entries;
    // A null list skips the search. If no entry matches, entryIndex and the counts on screen stay
    // as they were.
    for (u16 i = 0; entries && i < w->entryCount; i++) {
        if (entries[i].kind != kind) continue;
        w->entryIndex = i;
        for (u8 v = 0; v < 10; v++) {
            w->valueCountsShown[v] = entries[i].valueCounts[v];
            DrawValueCount(v, entries[i].valueCounts[v]);
        }
        break;
    }
    bool enemy = def->kind >= 47;
    // Delete mode has its info window on background 2, the other modes on background 1.
    s32 infoBg = w->mode == DECK_MENU_MODE_DELETE ? 2 : 1;
    LoadMap(infoBg, enemy ? ASSET_DECK_COLLECTION_ENEMY_INFO_MAP : ASSET_DECK_COLLECTION_INFO_MAP);
    // A cost is shown here only for enemy cards in delete mode; in all other cases the display
    // reads 0.
    w->previewCp = w->mode == DECK_MENU_MODE_DELETE && enemy ? GetCardCpCost(id) : 0;
    DrawCpCost(w->previewCp);
}

void DrawSelectedValueCpCost(DeckMenuWork* w) {
    // Takes the card from the selected value cell, not from the grid cursor; a cell without a card
    // costs 0.
    u16 id = ValueCellCardId(w);
    w->previewCp = id == CARD_ID_NONE ? 0 : GetCardCpCost(id);
    DrawCpCost(w->previewCp);
}

// ---- Sprites ----

void DeckMenuLoadSprites(DeckMenuWork* w) {
    // The hand's palette is the menu's; names and descriptions use the text palette.
    w->palette = LoadObjPalette(DeckAsset(ASSET_DIALOG_BOX_PALETTE), 32);
    w->palette4 = LoadObjPalette(DeckAsset(ASSET_DECK_MENU_TEXT_PALETTE), 32);
    w->tiles = LoadObjTiles(DeckAsset(ASSET_HAND_CURSOR_TILES), 1024);
    StartAnim(&w->anim2, ASSET_HAND_CURSOR_ANIMS, ASSET_HAND_CURSOR_FRAMES, 0);
    w->gfx = AnimGetGfx(&w->anim2);
    w->tiles4 = LoadObjTiles(DeckAsset(ASSET_DECK_SCROLL_THUMB_TILES), 128);
    w->tiles2 = nullptr;
    DeckMenuSetCursorFrame(w, 0);
    w->tiles5 = LoadObjTiles(DeckAssetByLanguage(ASSET_DECK_BUTTON_LABEL_TILES_BY_LANGUAGE), 1024);
    w->gfx7 = DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_REMOVE_LABEL);
    w->gfx8 = DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_ADD_LABEL);
    CardUiSparkleLoad();
}

// Undoes the two category colours that LoadCardPreview writes into this palette. It writes to the
// bank already held, so sprites that use palette4 keep their handle.
void RestoreDeckMenuTextPalette(DeckMenuWork* w) {
    if (ObjPalette* text = w->palette4)
        if (const void* src = DeckAsset(ASSET_DECK_MENU_TEXT_PALETTE)) LoadPalette(src, ObjBank(text), 32);
}

void DeckMenuReleaseSprites(DeckMenuWork* w) {
    ReleaseObjTiles(w->tiles);
    ReleaseObjTiles(w->tiles2);
    ReleaseObjTiles(w->tiles4);
    ReleaseObjGfx(&w->tiles5, &w->palette);
    ReleaseObjPalette(w->palette4);
    w->tiles = w->tiles2 = w->tiles4 = w->tiles5 = nullptr;
    w->palette = w->palette4 = nullptr;
    // The bars may already be gone, as the second character's menu drops them after its slide-in;
    // their handles are null by then.
    DeckMenuReleaseBars(w);
    DeckMenuReleaseCommands(w);
    ReleaseCardPreview(w);
    CardUiSparkleRelease();
}

void DeckMenuLoadBars(DeckMenuWork* w, AssetId banner) {
    // Makes a repeated call harmless: loading again would overwrite the handles and leave the
    // first tiles with no owner.
    if (w->barsLoaded) return;
    w->tiles6 = LoadObjTiles(DeckAsset(ASSET_DECK_MENU_BAR_TILES), 2048);
    w->tiles12 = LoadObjTiles(DeckAssetByLanguage(banner), 2048);
    w->palette3 = LoadObjPalette(DeckAsset(ASSET_DECK_TITLE_BANNER_PALETTE), 32);
    w->barsLoaded = 1;
}

void DeckMenuReleaseBars(DeckMenuWork* w) {
    ReleaseObjTiles(w->tiles6);
    ReleaseObjGfx(&w->tiles12, &w->palette3);
    w->tiles6 = w->tiles12 = nullptr;
    w->palette3 = nullptr;
    w->barsLoaded = 0;
}

void DeckMenuLoadCommands(DeckMenuWork* w) {
    if (w->commandLoaded) return;
    w->tiles3 = LoadObjTiles(DeckAssetByLanguage(ASSET_DECK_COMMAND_MENU_TILES_BY_LANGUAGE), 4096);
    w->palette2 = LoadObjPalette(DeckAsset(ASSET_DECK_COMMAND_MENU_PALETTE), 32);
    w->commandLoaded = 1;
}

void DeckMenuReleaseCommands(DeckMenuWork* w) {
    ReleaseObjGfx(&w->tiles3, &w->palette2);
    w->commandLoaded = 0;
}

// ---- Draw ----

static void DrawCursorFrame(DeckMenuWork* w, s16 x, s16 y) {
    DrawSprite(x, y, w->gfx2, w->tiles2, w->palette4, nullptr, 0, 8);
}

static void DrawHand(DeckMenuWork* w, s16 hx, s16 hy) {
    // The hand's position is the point it indicates, and the picture is set off from it: for 116,
    // 56 it is drawn at 100, 26.
    DrawSprite(s16(hx - 16), s16(hy - 30), w->gfx, w->tiles, w->palette, nullptr, w->handFlags, 3);
}

// The filter views' L and R labels: the remove label at its place, the add
// label at its own.
static void DrawRemoveLabel(DeckMenuWork* w) {
    DrawSprite(w->removeLabelX, w->removeLabelY, w->gfx7, w->tiles5, w->palette, nullptr, 0, 10);
}
static void DrawAddLabel(DeckMenuWork* w) {
    DrawSprite(w->addLabelX, w->addLabelY, w->gfx8, w->tiles5, w->palette, nullptr, 0, 10);
}
static void DrawButtonLabels(DeckMenuWork* w) {
    DrawRemoveLabel(w);
    DrawAddLabel(w);
}

static void DrawPreview(DeckMenuWork* w, s16 x, s16 y) {
    if (!w->previewShown) return;
    DrawSprite(x, y, w->gfx4, w->tiles7, w->palette5, nullptr, 0, 100);
    DrawSprite(x, y, w->gfx5, w->tiles8, w->palette6, nullptr, 0, 101);
    if (w->tiles9) DrawSprite(s16(x - 3), s16(y - 4), w->gfx6, w->tiles9, w->palette5, nullptr, 0, 99);
    if (w->previewPremium) DrawSprite(x, y, w->gfx3, w->tiles10, w->palette5, nullptr, 0, 1);
}

static void DrawPreviewText(DeckMenuWork* w, s16 nameX, s16 nameY) {
    DrawTextSlots(nameX, nameY, w->textSlots4, w->palette4, 20, w->textSlotCount4);
    // An open popup hides the description but not the card's name.
    if (!w->popupActive)
        DrawTextSlots(w->descriptionX, w->descriptionY, w->textSlots5, w->palette4, 20, w->textSlotCount5);
}

// The current deck's name is set apart by its palette. With all false, only that name is drawn, at
// the place stored for its panel.
static void DrawDeckNames(DeckMenuWork* w, bool all) {
    const TextSlot* slots[3] = {w->textSlots, w->textSlots2, w->textSlots3};
    const u8 counts[3] = {w->textSlotCount, w->textSlotCount2, w->textSlotCount3};
    const s16 pos[3][2] = {
        {w->deckNameX, w->deckNameY}, {w->deckName2X, w->deckName2Y}, {w->deckName3X, w->deckName3Y}};
    for (u8 d = 0; d < 3; d++) {
        if (!all && d != w->deckIndex) continue;
        ObjPalette* pal = d == w->deckIndex ? w->palette : w->palette4;
        DrawTextSlots(pos[d][0], pos[d][1], slots[d], pal, 20, counts[d]);
    }
}

void Deckmenu2_2(void* work) {
    auto* w = static_cast<DeckMenuWork*>(work);
    u8 view = w->view;
    PortMenuPanelSide(view >= 4 && view <= 6 ? MENU_SIDE_RIGHT : MENU_SIDE_LEFT);
    CardUiSparkleAdvance();
    s16 hx = s16(w->handX >> 8), hy = s16(w->handY >> 8);
    // A popup hides the hand here; the delete and clear prompts draw it themselves in their own
    // cases.
    if (w->handVisible && !w->popupActive) DrawHand(w, hx, hy);
    if (view != DECK_MENU_VIEW_KEYBOARD)
        DrawSprite(s16(w->thumbX >> 8), s16(w->thumbY >> 8),
                   DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_THUMB), w->tiles4, w->palette, nullptr, 0,
                   10);
    // The bars' tiles exist only between DeckMenuLoadBars and DeckMenuReleaseBars, so the flag
    // must be checked before they are drawn.
    if (w->barsLoaded) {
        DrawSprite(s16(w->topBarX >> 8), s16(w->topBarY >> 8),
                   DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_TOP_BAR), w->tiles6, w->palette3, nullptr,
                   0, 10000);
        DrawSprite(s16(w->bottomBarX >> 8), s16(w->bottomBarY >> 8),
                   DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_BOTTOM_BAR), w->tiles6, w->palette3,
                   nullptr, 0, 10000);
        DrawSprite(s16(w->bannerX >> 8), 0, DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_BANNER),
                   w->tiles12, w->palette3, nullptr, 0, 10000);
    }
    switch (view) {
        case DECK_MENU_VIEW_DECK_GRID:
            // While a card is held, its place keeps a second frame, and the normal cursor frame
            // below goes on following the hand.
            if (w->holding)
                DrawSprite(s16(w->heldX >> 8), s16(w->heldY >> 8), DeckAssetFrame(ASSET_DECK_CARD_CURSOR_FRAMES, 1),
                           w->tiles2, w->palette4, nullptr, 0, 8);
            DrawCursorFrame(w, s16(hx - 16), s16(hy - 20));
            DrawDeckNames(w, true);
            DrawButtonLabels(w);
            break;
        case DECK_MENU_VIEW_DECK_SELECT:
        case DECK_MENU_VIEW_DECK_FILTER:
            DrawDeckNames(w, true);
            DrawButtonLabels(w);
            break;
        case DECK_MENU_VIEW_COMMANDS:
            DrawSprite(120, 80, DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_COMMANDS), w->tiles3,
                       w->palette2, nullptr, 0, 8);
            DrawDeckNames(w, true);
            DrawButtonLabels(w);
            break;
        case DECK_MENU_VIEW_ADD_GRID:
        case DECK_MENU_VIEW_ADD_VALUE_SELECT:
            DrawDeckNames(w, false);
            DrawButtonLabels(w);
            DrawCursorFrame(w, s16(hx - 16), s16(hy - 20));
            DrawPreview(w, 24, 82);
            DrawPreviewText(w, 10, 116);
            break;
        // L leaves the add filter for remove mode, R the remove filter for add mode.
        case DECK_MENU_VIEW_ADD_FILTER: DrawRemoveLabel(w); break;
        case DECK_MENU_VIEW_REMOVE_FILTER: DrawAddLabel(w); break;
        case DECK_MENU_VIEW_REMOVE_GRID:
            DrawDeckNames(w, false);
            DrawButtonLabels(w);
            DrawCursorFrame(w, s16(hx - 16), s16(hy - 20));
            DrawPreview(w, 164, 82);
            DrawPreviewText(w, 100, 116);
            break;
        case DECK_MENU_VIEW_DELETE_GRID:
        case DECK_MENU_VIEW_DELETE_VALUE_SELECT:
        case DECK_MENU_VIEW_DELETE_PROMPT:
            // The prompt's dialog hides the hand above: the prompt draws its own.
            if (view != DECK_MENU_VIEW_DELETE_PROMPT)
                DrawCursorFrame(w, s16(hx - 16), s16(hy - 20));
            else
                DrawHand(w, hx, hy);
            DrawPreview(w, 24, 66);
            DrawPreviewText(w, 10, 100);
            break;
        case DECK_MENU_VIEW_KEYBOARD:
            DrawSprite(s16(w->keyCursorX >> 8), s16(w->keyCursorY >> 8), w->gfx9, w->tiles11, w->palette7, nullptr, 0,
                       20);
            DrawSprite(s16(w->caretX >> 8), 18, DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_CARET),
                       w->tiles13, w->palette7, nullptr, 0, 21);
            DrawTextSlots(138, 16, w->textSlots6, w->palette4, 20, w->textSlotCount6);
            break;
        case DECK_MENU_VIEW_CLEAR_PROMPT:
            DrawHand(w, hx, hy);
            DrawPreview(w, 24, 66);
            break;
        default: break;
    }
    // The child tasks of both pools are drawn after the screen's own sprites, whatever the view.
    TaskPoolDraw(&w->taskpool);
    TaskPoolDraw(&w->cardpool);
}

// Does not look at w->view, so the views set by the second character's phases do not alter this
// picture. Hand and cursor frame appear together through handVisible, which is set once the grid
// is entered.
void DorranDeckMenuDraw(void* work) {
    auto* w = static_cast<DeckMenuWork*>(work);
    PortMenuPanelSide(MENU_SIDE_LEFT);
    CardUiSparkleAdvance();
    if (w->barsLoaded) {
        DrawSprite(s16(w->bannerX >> 8), 0, DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_BANNER),
                   w->tiles12, w->palette3, nullptr, 0, 10000);
        DrawSprite(s16(w->topBarX >> 8), s16(w->topBarY >> 8),
                   DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_TOP_BAR), w->tiles6, w->palette3, nullptr,
                   0, 10000);
        DrawSprite(s16(w->bottomBarX >> 8), s16(w->bottomBarY >> 8),
                   DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_BOTTOM_BAR), w->tiles6, w->palette3,
                   nullptr, 0, 10000);
    }
    s16 hx = s16(w->handX >> 8), hy = s16(w->handY >> 8);
    if (w->handVisible) {
        DrawHand(w, hx, hy);
        DrawCursorFrame(w, s16(hx - 16), s16(hy - 20));
    }
    DrawSprite(s16(w->thumbX >> 8), s16(w->thumbY >> 8),
               DeckAssetFrame(ASSET_DECK_MENU_SPRITE_FRAMES, DECK_FRAME_THUMB), w->tiles4, w->palette, nullptr, 0, 10);
    if (w->previewShown) {
        DrawSprite(168, 86, w->gfx4, w->tiles7, w->palette5, nullptr, 0, 100);
        DrawSprite(168, 86, w->gfx5, w->tiles8, w->palette6, nullptr, 0, 101);
        // The digit sits 3 pixels left of and 4 above the card's position, the same offset that
        // DrawPreview uses.
        if (w->tiles9) DrawSprite(165, 82, w->gfx6, w->tiles9, w->palette5, nullptr, 0, 99);
        if (w->textSlotCount4) DrawTextSlots(100, 112, w->textSlots4, w->palette4, 20, w->textSlotCount4);
        // The position is fixed here and equals the descriptionX and descriptionY set at start;
        // changing those fields alone does not move the text.
        DrawTextSlots(94, 126, w->textSlots5, w->palette4, 20, w->textSlotCount5);
    }
    TaskPoolDraw(&w->taskpool);
    TaskPoolDraw(&w->cardpool);
}
