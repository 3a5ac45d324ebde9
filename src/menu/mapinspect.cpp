// The map-card inspect screen: bars and title slide in, the map cards held
// are browsed by colour in a grid, the counts of the selected kind's values
// sit in BG1, and single cards go away after a question.
#include "menu/mapinspect.h"

#include <cstring>
#include <initializer_list>

#include "asset_addresses.h"
#include "bg.h"
#include "card/deck_menu.h"
#include "card/map_card.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "map/fld_scene.h"
#include "menu/menu_anim.h"
#include "menu/menu_assets.h"
#include "menu/menu_trace.h"
#include "menu/pomkin_shop.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "msg/msgwin_internal.h"
#include "msg/text.h"
#include "port/port.h"
#include "port/wideview.h"
#include "sprite.h"
#include "vtrans.h"
#include "rom_texts.h"

// Positions carry 8 fraction bits so that slides move smoothly; drawing shifts them right by 8.
// FIXED(116) is 29696.
#define FIXED(px) ((px)*256)
// Length of each slide in frames, also handed to the fades.
#define STEPS 16
#define GLYPH_BYTES 32
#define BG_TILE_BYTES 0x2C00
#define BG_PALETTE_BYTES 352
#define MAP_BYTES 2048
#define CONFIRM_TILE_BYTES 320
#define SHEET_BYTES 4096
#define HIGHLIGHT_TILE_BYTES 3424
#define GOLD_TILE_BYTES 640
#define GOLD_SMALL_TILE_BYTES 256
#define CURSOR_ANIM_MENU 0
#define CURSOR_ANIM_QUESTION 4
#define SHORT_TEXT_SLOTS 24
// Byte offsets into the character data of BG0, where each digit takes 32 bytes. The category
// digits fill 672 to 927, and the total follows directly at 928, so widening one field would
// overwrite the next.
#define TOTAL_OFFSET 928
#define TOTAL_MAX_OFFSET 992
#define CATEGORY_OFFSET 672
#define SONG_TAB 101
#define SONG_OPEN 102
#define SONG_ASK 103
#define SONG_CLOSE 104
#define SONG_REFUSED 105
#define SONG_MOVE 121
#define SONG_THROWN 138

// Frames of the screen's frame table that stay still; the cursor, the
// highlight and the gold sparkles play their own sets.
enum {
    // The language is added to this value, which is why the next name starts at 5 and leaves 0 to
    // 4 free.
    FRAME_TITLE,  // + language
    FRAME_TOP_BAR = 5,
    FRAME_BOTTOM_BAR,
    FRAME_SCROLL_MARKER,
};

// A colour's position here is its category number in the entries, its tab number and its place in
// the list's order.
const u16 sMapCardCategoryTypes[4] = {MAP_CARD_COLOR_RED, MAP_CARD_COLOR_GREEN, MAP_CARD_COLOR_BLUE,
                                      MAP_CARD_COLOR_GOLD};
// Indexed by tab. The "all" tab (4) is the left end and leads to 0; then come 1, 2 and 3. Both
// ends have -1, so the tab row does not wrap.
const CardGridTabRing sMapCardCategoryDefs = {{4, 1}, {0, 2}, {1, 3}, {2, -1}, {-1, 0}};
// Place of each tab on the screen: "all" has the highest tab number but is shown first, at place
// 0.
const u8 sMapCardCategoryDisplayIndex[CARD_GRID_TABS] = {1, 2, 3, 4, 0};

// ---- The list ----

static void ClearEntry(MapCardInventoryEntry* e) {
    *e = MapCardInventoryEntry{};
    // Zeroing is not enough to mark an entry as unused; the loading and deleting code tests for
    // this type.
    e->cardType = MAP_INSPECT_EMPTY_TYPE;
}

// Fills the list from the held counts with one pass over all kinds per colour, so each category's
// entries lie side by side. With 3 red, 2 green, no blue and 1 gold kind, the starts are 0, 3, 5
// and 5. The entries pointer must already be set.
void MapInspectBuildInventory(MapInspectInventory* inv) {
    for (s32 i = 0; i < MAP_INSPECT_ENTRIES; i++) ClearEntry(&inv->entries[i]);
    inv->cardTotal = 0;
    s32 made = 0;
    for (s32 c = 0; c < 4; c++) {
        inv->categoryStart[c] = s16(made);
        inv->categoryCardCount[c] = 0;
        // Stopping one short keeps the last entry empty however many kinds are held.
        for (u16 kind = 0; kind < MAP_CARD_KIND_COUNT && made < MAP_INSPECT_ENTRIES - 1; kind++) {
            // Each kind owns ten consecutive definitions, one per value; the first supplies the
            // colour and the kind.
            const MapCardDef& def = gMapCardDefs[kind * 10];
            if (def.attributes.color != sMapCardCategoryTypes[c]) continue;
            MapCardInventoryEntry& e = inv->entries[made];
            bool any = false;
            for (s32 v = 0; v < 10; v++) {
                const s16 n = gMapCardCounts[kind * 10 + v];
                if (!n) continue;
                any = true;
                e.cardType = def.attributes.kind;
                // Index of the kind's value 0. Adding a value gives the single card: kind 7 has
                // 70, and its value 3 is card 73.
                e.cardIndex = u16(kind * 10);
                e.category = u16(c);
                e.countsByValue[v] = n;
                inv->categoryCardCount[c] = s16(inv->categoryCardCount[c] + n);
                // Gold cards count in their category but not in the total, so they do not help to
                // pass the limit in MapInspectCanDelete.
                if (c != MAP_INSPECT_GOLD_CATEGORY) inv->cardTotal = s16(inv->cardTotal + n);
            }
            // A kind without cards wrote nothing into the entry, so the next kind can use the same
            // slot.
            if (any) made++;
        }
        inv->categoryEntryCount[c] = s16(made - inv->categoryStart[c]);
    }
}

u8 MapCardEntryIsEmpty(const MapCardInventoryEntry* entry) {
    for (s16 n : entry->countsByValue)
        if (n > 0) return 0;
    return 1;
}

// Strictly greater, so that a deletion leaves at least MAP_INSPECT_KEEP_CARDS.
// MapInspectDeleteCard does not test this itself; ask here before calling it.
u8 MapInspectCanDelete(const MapInspectInventory* inv) { return inv->cardTotal > MAP_INSPECT_KEEP_CARDS; }

// Takes one card from the counters and returns 1, or changes nothing and returns 0. An entry that
// runs out stays in the list until the caller passes it to MapInspectRemoveEntry.
u8 MapInspectDeleteCard(MapInspectInventory* inv, s32 index, s32 value) {
    if (index < 0 || index >= MAP_INSPECT_ENTRIES || value < 0 || value > 9) return 0;
    MapCardInventoryEntry& e = inv->entries[index];
    // Gold cards never go.
    if (e.cardType == MAP_INSPECT_EMPTY_TYPE || e.category >= MAP_INSPECT_GOLD_CATEGORY || e.countsByValue[value] <= 0)
        return 0;
    inv->categoryCardCount[e.category]--;
    inv->cardTotal--;
    e.countsByValue[value]--;
    // The list holds its own copy of the counts, so the card must also be removed by its index,
    // for instance 70 + 3 = 73.
    RemoveMapCard(u16(e.cardIndex + value));
    MenuTrace("mapinspect removed card %u total %d", unsigned(e.cardIndex + value), int(inv->cardTotal));
    return 1;
}

// Closes the gap left by an entry and keeps the category tables in step. The card counts are not
// touched, since MapInspectDeleteCard has already lowered them.
void MapInspectRemoveEntry(MapInspectInventory* inv, s32 index) {
    if (index < 0 || index >= MAP_INSPECT_ENTRIES) return;
    // Read before the move below overwrites the entry with its successor.
    const u16 category = inv->entries[index].category & 3;
    // For the last entry the length is 0 and nothing is moved.
    memmove(&inv->entries[index], &inv->entries[index + 1],
            sizeof(MapCardInventoryEntry) * (MAP_INSPECT_ENTRIES - 1 - index));
    ClearEntry(&inv->entries[MAP_INSPECT_ENTRIES - 1]);
    // Later categories slide down by one: with starts 0, 3, 5, 5, removing a red entry gives 0, 2,
    // 4, 4.
    for (u16 c = category + 1; c < 4; c++) inv->categoryStart[c]--;
    inv->categoryEntryCount[category]--;
    MenuTrace("mapinspect removed entry %d", int(index));
}

// ---- Screen state ----

static MapInspectState sMapInspectState;
// Says which part of the screen takes the keys. It is acted on only while the outer state is MENU,
// but drawing reads it during the slides too.
static MapInspectMenuState sMapInspectMenuState;
// Frames left in the current slide. Bars and title share it, so it has to be set to STEPS before
// each slide starts.
static s16 sMapInspectSteps;
static CardGridScreen sMapInspect = {"mapinspect", ASSET_MAP_INSPECT_FRAMES};
static MapInspectInventory sMapInspectInventory;
// Fixed-point positions: x of the title, y of the top and bottom bar.
static s32 sMapInspectBarX, sMapInspectBarY[2];
// Owns the list's memory; sMapInspectInventory.entries points to the same block, so both are
// cleared together.
static GbaPtr<MapCardInventoryEntry> sMapInspectEntries;
// One flag per visible cell, set when its entry is gold, so drawing needs no look at the list.
static u8 sMapInspectGridPremium[CARD_GRID_CELLS];
static u8 sMapInspectCardPremium, sMapInspectCardShown;
// The highlight's and the two gold sparkles' animations over their own tiles.
static AnimState sMapInspectHighlightAnim, sMapInspectGoldAnim, sMapInspectGoldSmallAnim, sMapInspectCursorAnim;
static GbaPtr<ObjTiles> sMapInspectHighlightTiles, sMapInspectGoldTiles, sMapInspectGoldSmallTiles;
using Text = CardGridText;

MapInspectState GetMapInspectState() { return sMapInspectState; }
MapInspectMenuState GetMapInspectMenuState() { return sMapInspectMenuState; }
const CardGrid* GetMapInspectGrid() { return &sMapInspect.grid; }
const MapInspectInventory* GetMapInspectInventory() { return &sMapInspectInventory; }
s16 GetMapInspectConfirmCursor() { return sMapInspect.confirmCursor; }

// Indexed by the state's value, so the order must follow the enum; the same goes for the menu
// names.
static const char* const kStateNames[] = {"barsin", "titlein", "menu", "titleout", "barsout", "exit"};
static const char* const kMenuNames[] = {"grid", "tab", "value", "confirm", "notice"};

static void SetState(MapInspectState s) {
    sMapInspectState = s;
    MenuTrace("mapinspect state %s", kStateNames[s]);
}

// Changes only the state. Since MapInspectDrawValueCounts depends on it, callers redraw the counts
// after this call, not before.
static void SetMenu(MapInspectMenuState s) {
    sMapInspectMenuState = s;
    MenuTrace("mapinspect menu %s", kMenuNames[s]);
}

static void Sound(u16 song) { CardGridScreenSound(&sMapInspect, song); }

static s32 TabCount() { return CardGridTabCount(&sMapInspect.grid, sMapInspect.grid.tab); }

s32 GetMapInspectScrollMarkerY() { return CardGridScrollMarkerY(TabCount(), sMapInspect.grid.scroll); }

// Null without a list or with an index outside it. On an empty tab the result can be another
// category's entry: with starts 0, 3, 5, 5 and no blue cards, the blue tab's index 5 is the first
// gold entry. Test TabCount() where that matters.
static MapCardInventoryEntry* Selected() {
    if (!sMapInspectEntries) return nullptr;
    const s32 i = CardGridSelectedIndex(&sMapInspect.grid);
    return i >= 0 && i < MAP_INSPECT_ENTRIES ? &sMapInspectEntries[i] : nullptr;
}

// Null for an unused entry, which the value cursor functions treat as nothing held.
static const s16* SelectedCounts() {
    const MapCardInventoryEntry* e = Selected();
    return e && e->cardType != MAP_INSPECT_EMPTY_TYPE ? e->countsByValue : nullptr;
}

static u32 Category() {
    const MapCardInventoryEntry* e = Selected();
    return e ? e->category & 3 : 0;
}

// ---- Art ----

static void DrawFrame(s16 x, s16 y, u32 frame, u16 flags, u16 priority) {
    CardGridScreenDrawFrame(&sMapInspect, x, y, frame, flags, priority);
}

// Card definitions store plain addresses; one whose range is not in ROM becomes null, and the
// callers then skip that load.
static const void* Rom(u32 addr, u32 size) { return IsRomAddress(addr, size) ? GBA_PTR(const void, addr) : nullptr; }

// The first frame of a frame table.
static const u16* FirstFrame(u32 table) { return static_cast<const u16*>(MenuRom(MenuRomWord(table, 0))); }

static void LoadText(Text* t, const u8* text) { CardGridTextLoad(t, text); }

// ---- Drawing in the backgrounds ----

static void Digits(u32 value, AssetId glyphs, u32 offset, u32 count) {
    LoadDecimalDigitTiles(value, MenuAsset(glyphs), GetBgCharBase(0) + offset, GLYPH_BYTES, count);
}

static void MapInspectDrawCardTotal() {
    Digits(u32(sMapInspectInventory.cardTotal), ASSET_MAP_INSPECT_DIGIT_TILES, TOTAL_OFFSET, 2);
    Digits(99, ASSET_MAP_INSPECT_DIGIT_TILES, TOTAL_MAX_OFFSET, 2);
}

static void MapInspectDrawCategoryCounts() {
    for (u32 c = 0; c < 4; c++) {
        const s16 n = sMapInspectInventory.categoryCardCount[c];
        for (u32 d = 0; d < 2; d++) {
            const u8* glyph = static_cast<const u8*>(
                MenuAsset(n ? ASSET_MAP_INSPECT_DIGIT_TILES : ASSET_MAP_INSPECT_ZERO_TILES));
            if (!glyph) continue;
            // 37 gives 3 and 7, and 7 gives 0 and 7 with a leading zero. A count of 0 uses the
            // separate zero glyph for both places instead.
            const u32 digit = d == 0 ? u32(n / 10 % 10) : u32(n % 10);
            // Each category takes 64 bytes, a digit 32: the units of category 2 go to 672 + 128 +
            // 32 = 832.
            RequestDma3Copy(n ? glyph + digit * GLYPH_BYTES : glyph,
                            GetBgCharBase(0) + CATEGORY_OFFSET + 64 * c + 32 * d, GLYPH_BYTES);
        }
    }
}

static void SetValueColour(u32 v, bool held) {
    const u16* colours = static_cast<const u16*>(MenuAsset(ASSET_MAP_INSPECT_VALUE_COLOURS));
    // Each of the ten values has its own palette colour, entries 6 to 15, so a value can be dimmed
    // without changing its tiles.
    if (colours) GBA_PTR(u16, BG_PLTT)[6 + v] = colours[held ? 0 : 1];
}

static void ValueDigit(u32 slot, s32 n) {
    // Slots lie 64 bytes apart: slot 0 at 64, slot 9 at 640, where its 32 bytes end exactly at
    // CATEGORY_OFFSET.
    if (n > 0)
        Digits(u32(n), ASSET_MAP_INSPECT_DIGIT_TILES, 64 * (slot + 1), 1);
    else if (const void* zero = MenuAsset(ASSET_MAP_INSPECT_ZERO_TILES))
        RequestDma3Copy(zero, GetBgCharBase(0) + 64 * (slot + 1), GLYPH_BYTES);
    SetValueColour(slot, n > 0);
}

// Shows the selected entry's ten counts, or a single count for a gold entry. While the cursor is
// on the tabs, all ten slots show zero.
static void MapInspectDrawValueCounts() {
    const bool empty = TabCount() == 0;
    const MapCardInventoryEntry* e = Selected();
    const s16* counts = SelectedCounts();
    // On an empty tab Selected() may give another category's entry, so its palette and map are not
    // loaded and the previous ones stay.
    if (!empty) {
        if (const u8* p = static_cast<const u8*>(MenuAsset(ASSET_MAP_INSPECT_CATEGORY_BG_PALETTES)))
            LoadPalette(p + 32 * Category(), GBA_PTR(void, BG_PLTT), 12);
    }
    const bool gold = e && e->category == MAP_INSPECT_GOLD_CATEGORY && counts;
    if (!empty) {
        if (const void* m = MenuAsset(gold ? ASSET_MAP_INSPECT_PREMIUM_VALUES_MAP : ASSET_MAP_INSPECT_VALUES_MAP))
            LoadBgMap(1, m, MAP_BYTES);
    }
    // The gold map uses only slot 0, which gets the first count above zero; the other slots are
    // left alone.
    if (gold && sMapInspectMenuState != MAP_INSPECT_MENU_STATE_TAB) {
        s32 first = 0;
        for (s32 v = 0; v < 10; v++)
            if (counts[v] > 0) {
                first = counts[v];
                break;
            }
        ValueDigit(0, first);
        return;
    }
    for (u32 v = 0; v < 10; v++)
        ValueDigit(v, sMapInspectMenuState == MAP_INSPECT_MENU_STATE_TAB || empty || !counts ? 0 : counts[v]);
}

static void MapInspectDrawTab(s32 tab) {
    PortMenuTabBg(-1, 0, 0, 16);
    // The tabs map holds one strip of two tile rows per place: tab 2 has place 3 and starts at row
    // 6. A tab out of range shows the "all" strip.
    const u8 row = u8(2 * sMapCardCategoryDisplayIndex[tab >= 0 && tab < CARD_GRID_TABS ? tab : CARD_GRID_TAB_ALL]);
    if (const void* m = MenuAsset(ASSET_MAP_INSPECT_TABS_MAP))
        RequestTilemapRectCopy(m, GetBgScreenBase(0), 0, row, 0, 2, 11, 2);
}

static void LoadBg0Map(AssetId map) {
    if (const void* m = MenuAsset(map)) LoadBgMap(0, m, MAP_BYTES);
    // The full map has just replaced the tab strip too, so the strip is drawn again on top.
    MapInspectDrawTab(sMapInspect.grid.tab);
}

// ---- Sprites of the cards ----

static void MapInspectLoadGrid() {
    // Everything is released first, because the loop below can stop early and the cells after that
    // point must stay blank.
    CardGridScreenReleaseCells(&sMapInspect);
    memset(sMapInspectGridPremium, 0, sizeof sMapInspectGridPremium);
    const s32 start = CardGridTabStart(&sMapInspect.grid, sMapInspect.grid.tab), count = TabCount();
    for (s32 i = 0; i < CARD_GRID_CELLS && sMapInspectEntries; i++) {
        // With scroll 1 the first visible cell is the tab's fourth entry, number 3.
        const s32 cell = sMapInspect.grid.scroll * CARD_GRID_COLS + i;
        // Stopping at the tab's count keeps the next category's entries off the screen.
        if (cell >= count || start + cell >= MAP_INSPECT_ENTRIES) break;
        const MapCardInventoryEntry& e = sMapInspectEntries[start + cell];
        if (e.cardType == MAP_INSPECT_EMPTY_TYPE || e.cardIndex >= MAP_CARD_DEF_COUNT) continue;
        const MapCardDef& def = gMapCardDefs[e.cardIndex];
        if (const void* t = Rom(def.tiles, def.tilesSize)) sMapInspect.cellTiles[i] = LoadObjTiles(t, def.tilesSize);
        if (const void* p = Rom(def.palette, 32)) sMapInspect.cellPalettes[i] = LoadObjPalette(p, 32);
        sMapInspect.cellSprites[i] = FirstFrame(def.sprites);
        sMapInspectGridPremium[i] = e.category == MAP_INSPECT_GOLD_CATEGORY;
    }
}

static void MapInspectLoadSelectedCard() {
    // The previous card goes first. If the checks below fail, nothing of it is left to draw.
    CardGridScreenReleaseCard(&sMapInspect);
    sMapInspectCardPremium = sMapInspectCardShown = 0;
    const MapCardInventoryEntry* e = Selected();
    // The count is tested as well because on an empty tab Selected() can return an entry of
    // another category.
    if (!e || e->cardType == MAP_INSPECT_EMPTY_TYPE || TabCount() == 0 || e->cardIndex >= MAP_CARD_DEF_COUNT) {
        LoadText(&sMapInspect.name, nullptr);
        LoadText(&sMapInspect.desc, nullptr);
        return;
    }
    const MapCardDef& def = gMapCardDefs[e->cardIndex];
    // The colour picks the card back; the remainder keeps the index inside the table.
    const MapCardBackDef& back = gMapCardBackDefs[sMapCardCategoryTypes[e->category & 3] % MAP_CARD_BACK_COUNT];
    if (const void* t = Rom(def.tiles, def.tilesSize)) sMapInspect.cardTiles = LoadObjTiles(t, def.tilesSize);
    if (const void* p = Rom(def.palette, 32)) sMapInspect.cardPalette = LoadObjPalette(p, 32);
    sMapInspect.cardSprite = FirstFrame(def.sprites);
    if (const void* t = Rom(back.tiles, back.tilesSize)) sMapInspect.backTiles = LoadObjTiles(t, back.tilesSize);
    if (const void* p = Rom(back.palette, 32)) sMapInspect.backPalette = LoadObjPalette(p, 32);
    sMapInspect.backSprite = FirstFrame(back.sprites);
    // The palettes lie 32 bytes apart, one per category. Once loaded, this one replaces the
    // sheet's palette for the texts.
    if (const u8* p = static_cast<const u8*>(MenuAsset(ASSET_MAP_INSPECT_CATEGORY_PALETTES)))
        sMapInspect.textPalette = LoadObjPalette(p + 32 * (e->category & 3), 32);
    sMapInspectCardPremium = e->category == MAP_INSPECT_GOLD_CATEGORY;
    sMapInspectCardShown = 1;
    LoadText(&sMapInspect.name, reinterpret_cast<const u8*>(GetRoomName(e->cardType)));
    // Two lookups: the language gives a table, the kind gives the text's address in it. A kind out
    // of range gives address 0, which Rom turns into null, and so the description stays empty.
    const u32 lang = MenuRomWord(AssetAddr(ASSET_MAP_CARD_DESCRIPTIONS), MenuLanguage());
    const u32 desc = e->cardType < MAP_CARD_KIND_COUNT ? MenuRomWord(lang, e->cardType) : 0;
    LoadText(&sMapInspect.desc, static_cast<const u8*>(Rom(desc, 1)));
    MenuTrace("mapinspect card %u kind %u", unsigned(e->cardIndex), unsigned(e->cardType));
}

// The cell or value moved: the counts, the card and a sound follow.
static void SelectionChanged(bool scrolled) {
    // The new entry may not hold the value the cursor was on, so the cursor goes to its first held
    // value.
    CardGridSelectFirstValue(&sMapInspect.grid, SelectedCounts());
    MapInspectDrawValueCounts();
    // Without scrolling the same twelve cells stay visible, so their sprites need no reload.
    if (scrolled) MapInspectLoadGrid();
    MapInspectLoadSelectedCard();
    MenuTrace("mapinspect cursor entry %d", int(CardGridSelectedIndex(&sMapInspect.grid)));
    Sound(SONG_MOVE);
}

// ---- Input ----

static void Leave(u8 returnToMenu) {
    // Replaces the header map with the one shown during the slides, since the title and bars are
    // drawn as sprites again from here on.
    LoadBg0Map(ASSET_MAP_INSPECT_BG_MAP);
    Sound(SONG_CLOSE);
    sMapInspect.backToMenu = returnToMenu;
    // With 1 the title and bars slide out before the fade; with 0 the fade starts at once. Either
    // way the EXIT state passes the value on to ReturnToMap.
    if (returnToMenu) {
        sMapInspectSteps = STEPS;
        SetState(MAP_INSPECT_STATE_TITLE_OUT);
    } else {
        FadeStartOut(FADE_MODE_BLACK, STEPS);
        SetState(MAP_INSPECT_STATE_EXIT);
    }
}

// Goes from the tabs to the first cell. The menu state is set before the counts are drawn, as they
// would show zeros in the tab state. Callers make sure the tab has entries.
static void EnterGrid() {
    CardGridHome(&sMapInspect.grid);
    CardGridSelectFirstValue(&sMapInspect.grid, SelectedCounts());
    SetMenu(MAP_INSPECT_MENU_STATE_GRID);
    MapInspectDrawValueCounts();
    MapInspectLoadSelectedCard();
    sMapInspect.highlightAnim = 0;
    Sound(SONG_MOVE);
}

static void MapInspectHandleGridInput(const CardGridKeys& k) {
    if (k.trg & A_BUTTON) {
        const MapCardInventoryEntry* e = Selected();
        // Gold cards cannot be thrown away, so their values cannot be entered either.
        if (!e || e->category == MAP_INSPECT_GOLD_CATEGORY) {
            Sound(SONG_REFUSED);
            return;
        }
        CardGridSelectFirstValue(&sMapInspect.grid, SelectedCounts());
        sMapInspect.highlightAnim = 1;
        SetMenu(MAP_INSPECT_MENU_STATE_VALUE);
        Sound(SONG_OPEN);
        return;
    }
    if (k.trg & B_BUTTON) return Leave(1);
    if (k.trg & START_BUTTON) return Leave(0);
    if (k.trg & SELECT_BUTTON) {
        CardGridHome(&sMapInspect.grid);
        Sound(SONG_MOVE);
        SetMenu(MAP_INSPECT_MENU_STATE_TAB);
        MapInspectDrawValueCounts();
        return;
    }
    // The result is a set of bits: TO_TAB comes alone, while SCROLLED comes together with MOVED
    // and makes SelectionChanged reload the cells.
    const u8 r = CardGridHandleDirection(&sMapInspect.grid, k.rep);
    if (r & CARD_GRID_TO_TAB) {
        Sound(SONG_MOVE);
        SetMenu(MAP_INSPECT_MENU_STATE_TAB);
        MapInspectDrawValueCounts();
    } else if (r & CARD_GRID_MOVED) {
        SelectionChanged(r & CARD_GRID_SCROLLED);
    }
}

static void MapInspectHandleTabInput(const CardGridKeys& k) {
    if (k.trg & START_BUTTON) return Leave(0);
    // B and DOWN both enter the grid when the tab has entries. On an empty tab B leaves the screen
    // instead, and DOWN is refused.
    if ((k.trg & B_BUTTON) || (k.rep & DPAD_DOWN)) {
        if (TabCount() > 0) return EnterGrid();
        if (k.trg & B_BUTTON) return Leave(1);
        Sound(SONG_REFUSED);
        return;
    }
    // A new tab reloads the strip and the cells, but not the large card: MapInspectDraw hides it
    // here, and EnterGrid loads it.
    if (CardGridStepTab(&sMapInspect.grid, sMapCardCategoryDefs, k.rep)) {
        MapInspectDrawTab(sMapInspect.grid.tab);
        MapInspectLoadGrid();
        MenuTrace("mapinspect tab %d entries %d", int(sMapInspect.grid.tab), int(TabCount()));
        Sound(SONG_TAB);
    }
}

static void MapInspectHandleValueInput(const CardGridKeys& k) {
    if (k.trg & A_BUTTON) {
        // The question and the notice share the window in background 2, so it is switched on
        // before the choice between them.
        EnableBg(2);
        if (MapInspectCanDelete(&sMapInspectInventory)) {
            // The cursor starts on "no", so pressing A twice does not throw a card away.
            sMapInspect.confirmCursor = 1;
            // This is the place of "no" that MapInspectDraw aims at, 52 + 64 * 1 = 116, so the
            // cursor appears there at once and does not glide over from the value.
            sMapInspect.cursorX = FIXED(116);
            sMapInspect.cursorY = FIXED(80);
            MenuAnimChange(&sMapInspectCursorAnim, CURSOR_ANIM_QUESTION, MENU_ANIM_NAMED_FRAMES);
            Sound(SONG_ASK);
            SetMenu(MAP_INSPECT_MENU_STATE_CONFIRM);
        } else {
            Sound(SONG_REFUSED);
            SetMenu(MAP_INSPECT_MENU_STATE_NOTICE);
        }
        return;
    }
    if (k.trg & B_BUTTON) {
        Sound(SONG_CLOSE);
        sMapInspect.highlightAnim = 0;
        SetMenu(MAP_INSPECT_MENU_STATE_GRID);
        return;
    }
    if (k.trg & START_BUTTON) return Leave(0);
    if (CardGridHandleValueDirection(&sMapInspect.grid, SelectedCounts(), k.rep)) {
        MenuTrace("mapinspect value %d", int(CardGridSelectedValue(&sMapInspect.grid)));
        Sound(SONG_TAB);
    }
}

static void CursorOnValue() {
    // The same formula as the value target in MapInspectDraw, so the cursor jumps back without
    // gliding: column 1, row 3 gives x 194 and y 40. The cursor's animation is put back and the
    // window closed as well.
    sMapInspect.cursorX = FIXED(sMapInspect.grid.valueCol * 48 + 146);
    sMapInspect.cursorY = FIXED(sMapInspect.grid.valueRow * 8 + 16);
    MenuAnimChange(&sMapInspectCursorAnim, CURSOR_ANIM_MENU, MENU_ANIM_NAMED_FRAMES);
    DisableBg(2);
}

// Removes one card of the selected value after a "yes", then chooses where the cursor goes: the
// tabs if the tab is now empty, the grid if just this entry ran out, otherwise the values again.
static void ThrowAway() {
    const s32 index = CardGridSelectedIndex(&sMapInspect.grid);
    if (index < 0 || index >= MAP_INSPECT_ENTRIES) return;
    MapInspectDeleteCard(&sMapInspectInventory, index, CardGridSelectedValue(&sMapInspect.grid));
    Sound(SONG_THROWN);
    MapInspectDrawCardTotal();
    MapInspectDrawCategoryCounts();
    if (MapCardEntryIsEmpty(&sMapInspectEntries[index])) {
        // The entry must be gone before the cursor steps back, because CardGridStepBack compares
        // the cell with the lowered count; the cells and the card are loaded last, for the final
        // position.
        MapInspectRemoveEntry(&sMapInspectInventory, index);
        CardGridStepBack(&sMapInspect.grid);
        MapInspectLoadGrid();
        MapInspectLoadSelectedCard();
        if (TabCount() == 0) {
            SetMenu(MAP_INSPECT_MENU_STATE_TAB);
        } else {
            sMapInspect.highlightAnim = 0;
            SetMenu(MAP_INSPECT_MENU_STATE_GRID);
        }
    } else {
        // If that was the last card of its value, the cursor moves on to the next held one;
        // otherwise it stays.
        CardGridSelectNextValue(&sMapInspect.grid, SelectedCounts());
        sMapInspect.highlightAnim = 1;
        SetMenu(MAP_INSPECT_MENU_STATE_VALUE);
    }
    // Comes after SetMenu, since the counts are drawn as zeros in the tab state.
    MapInspectDrawValueCounts();
}

static void MapInspectHandleConfirmInput(const CardGridKeys& k) {
    if (k.trg & START_BUTTON) return Leave(0);
    if (k.trg & (A_BUTTON | B_BUTTON)) {
        // Closes the window for either answer, before ThrowAway or the value state takes over.
        CursorOnValue();
        if ((k.trg & A_BUTTON) && sMapInspect.confirmCursor == 0) return ThrowAway();
        Sound(SONG_CLOSE);
        sMapInspect.highlightAnim = 1;
        SetMenu(MAP_INSPECT_MENU_STATE_VALUE);
        return;
    }
    if (CardGridConfirmStep(&sMapInspect.confirmCursor, k.rep)) Sound(SONG_TAB);
}

static void MapInspectHandleNoticeInput(const CardGridKeys& k) {
    if (k.trg & START_BUTTON) return Leave(0);
    if (CardGridScreenCloseNotice(&sMapInspect, k, SONG_CLOSE)) SetMenu(MAP_INSPECT_MENU_STATE_VALUE);
}

// ---- Frame drawing ----

static void DrawText(const Text& t, s16 x, s16 y, u16 priority) {
    CardGridScreenDrawText(&sMapInspect, t, x, y, priority);
}

static void DrawCentred(const Text& t, s16 cx, s16 y) { CardGridScreenDrawCentred(&sMapInspect, t, cx, y); }

static void DrawAnimFrame(const u16* f, ObjTiles* tiles, ObjPalette* palette, s16 x, s16 y, u16 flags, u16 priority) {
    if (f && tiles) DrawSpriteSharedTiles(x, y, f, tiles, palette, nullptr, flags, priority);
}

static void DrawHighlight(s16 x, s16 y, u16 flags) {
    // The same highlight serves both places: highlightAnim is 0 in the grid and 1 on the values.
    MenuAnimChange(&sMapInspectHighlightAnim, sMapInspect.highlightAnim, MENU_ANIM_NAMED_FRAMES);
    DrawAnimFrame(MenuAnimStep(&sMapInspectHighlightAnim, nullptr), sMapInspectHighlightTiles, sMapInspect.palette, x,
                  y, flags, 2010);
}

static void MapInspectDraw() {
    const CardGrid& g = sMapInspect.grid;
    // In the MENU state the header map in background 0 takes the place of these three sprites.
    if (sMapInspectState != MAP_INSPECT_STATE_MENU) {
        DrawFrame(s16(sMapInspectBarX >> 8), 0, FRAME_TITLE + MenuLanguage(), 0xC00, 3000);
        DrawFrame(128, s16(sMapInspectBarY[0] >> 8), FRAME_TOP_BAR, 0, 3001);
        DrawFrame(128, s16(sMapInspectBarY[1] >> 8), FRAME_BOTTOM_BAR, 0, 3001);
    }
    DrawFrame(72, s16(GetMapInspectScrollMarkerY()), FRAME_SCROLL_MARKER, 0x800, 2200);
    // The target starts as the present position, so a state without its own target leaves the
    // cursor where it is.
    s32 tx = sMapInspect.cursorX, ty = sMapInspect.cursorY;
    u16 flags = 0, priority = 2000;
    switch (sMapInspectMenuState) {
        case MAP_INSPECT_MENU_STATE_GRID:
            // A cell is 23 pixels wide and 26 high here: column 2, row 1 gives x 44 and y 42.
            tx = FIXED(g.col * 23 - 2), ty = FIXED(g.row * 26 + 16), flags = 0x800;
            DrawHighlight(s16(g.col * 23 - 3), s16(g.row * 26 + 28), 0x800);
            break;
        case MAP_INSPECT_MENU_STATE_TAB:
            // Uses the tab's place on the screen, not its number: tab 3 has place 4 and gives 4 *
            // 14 - 1 = 55.
            tx = FIXED(sMapCardCategoryDisplayIndex[g.tab % CARD_GRID_TABS] * 14 - 1), ty = 0;
            break;
        case MAP_INSPECT_MENU_STATE_VALUE:
        case MAP_INSPECT_MENU_STATE_NOTICE:
            tx = FIXED(g.valueCol * 48 + 146), ty = FIXED(g.valueRow * 8 + 16);
            DrawHighlight(s16(g.valueCol * 48 + 133), s16(g.valueRow * 8 + 35), 0);
            break;
        case MAP_INSPECT_MENU_STATE_CONFIRM:
            tx = FIXED(52 + 64 * sMapInspect.confirmCursor), ty = FIXED(80), priority = 0;
            DrawCentred(sMapInspect.confirm, 120, 64);
            DrawText(sMapInspect.yes, 80, 84, 0);
            DrawText(sMapInspect.no, 144, 84, 0);
            break;
    }
    if (sMapInspectMenuState == MAP_INSPECT_MENU_STATE_NOTICE) DrawCentred(sMapInspect.notice, 120, 68);
    if (sMapInspectState == MAP_INSPECT_STATE_MENU) {
        // The cursor closes in on its target frame by frame. It is neither moved nor drawn during
        // the slides.
        ApproachValueHalf(&sMapInspect.cursorX, tx);
        ApproachValueHalf(&sMapInspect.cursorY, ty);
        DrawAnimFrame(MenuAnimStep(&sMapInspectCursorAnim, nullptr), sMapInspect.sheet, sMapInspect.palette,
                      s16(sMapInspect.cursorX >> 8), s16(sMapInspect.cursorY >> 8), flags, priority);
    }
    // Each sparkle steps once a frame, however many cells show it.
    const u16* goldSmall = MenuAnimStep(&sMapInspectGoldSmallAnim, nullptr);
    const u16* gold = MenuAnimStep(&sMapInspectGoldAnim, nullptr);
    static constexpr s16 kCellX[CARD_GRID_COLS] = {13, 36, 59};
    for (s32 i = 0; i < CARD_GRID_CELLS; i++) {
        const s16 x = kCellX[i % CARD_GRID_COLS], y = s16(47 + 26 * (i / CARD_GRID_COLS));
        if (sMapInspectGridPremium[i])
            DrawAnimFrame(goldSmall, sMapInspectGoldSmallTiles, sMapInspect.backPalette, x, y, 0x800, 2100);
        // The cell's tiles may have failed to load even though its frame is known, so both are
        // checked.
        if (!sMapInspect.cellSprites[i] || !sMapInspect.cellTiles[i]) continue;
        DrawSprite(x, y, sMapInspect.cellSprites[i], sMapInspect.cellTiles[i], sMapInspect.cellPalettes[i], nullptr,
                   0x800, 2110);
    }
    // On the tabs no entry is chosen, so the large card and its back are hidden.
    if (sMapInspectMenuState != MAP_INSPECT_MENU_STATE_TAB && sMapInspectCardShown) {
        if (sMapInspect.cardSprite && sMapInspect.cardTiles)
            DrawSprite(112, 56, sMapInspect.cardSprite, sMapInspect.cardTiles, sMapInspect.cardPalette, nullptr, 0,
                       2120);
        if (sMapInspect.backSprite && sMapInspect.backTiles)
            DrawSprite(112, 56, sMapInspect.backSprite, sMapInspect.backTiles, sMapInspect.backPalette, nullptr, 0,
                       2110);
        if (sMapInspectCardPremium)
            DrawAnimFrame(gold, sMapInspectGoldTiles, sMapInspect.backPalette, 112, 56, 0, 2100);
    }
    // The name makes room for the window, whose answers are drawn at y 84, just above the name's y
    // 92.
    if (sMapInspectMenuState != MAP_INSPECT_MENU_STATE_CONFIRM && sMapInspectMenuState != MAP_INSPECT_MENU_STATE_NOTICE)
        DrawText(sMapInspect.name, 96, 92, 2000);
    DrawText(sMapInspect.desc, 95, 107, 2000);
}

// ---- Mode ----

static void LoadAnimatedSprites() {
    // These three tile sets belong to this screen, not to CardGridScreen, so mode_mapinspect_2
    // releases them separately. A set that is missing is not drawn.
    if (const void* t = MenuAsset(ASSET_MAP_INSPECT_HIGHLIGHT_TILES))
        sMapInspectHighlightTiles = LoadObjTiles(t, HIGHLIGHT_TILE_BYTES);
    MenuAnimStart(&sMapInspectHighlightAnim, ASSET_MAP_INSPECT_HIGHLIGHT_ANIMS, sMapInspect.highlightAnim,
                  ASSET_MAP_INSPECT_HIGHLIGHT_FRAMES, MENU_ANIM_NAMED_FRAMES);
    if (const void* t = DeckAsset(ASSET_CARD_PREMIUM_TILES)) sMapInspectGoldTiles = LoadObjTiles(t, GOLD_TILE_BYTES);
    MenuAnimStart(&sMapInspectGoldAnim, ASSET_CARD_PREMIUM_ANIMS, 0, ASSET_CARD_PREMIUM_FRAMES, MENU_ANIM_NAMED_FRAMES);
    if (const void* t = DeckAsset(ASSET_CARD_PREMIUM_SMALL_TILES))
        sMapInspectGoldSmallTiles = LoadObjTiles(t, GOLD_SMALL_TILE_BYTES);
    MenuAnimStart(&sMapInspectGoldSmallAnim, ASSET_CARD_PREMIUM_SMALL_ANIMS, 0, ASSET_CARD_PREMIUM_SMALL_FRAMES,
                  MENU_ANIM_NAMED_FRAMES);
    // The cursor's animations and frames are looked up by language. Its tiles come from the shared
    // sheet, so none are loaded here.
    MenuAnimStartAt(&sMapInspectCursorAnim, MenuRomWord(AssetAddr(ASSET_MAP_INSPECT_CURSOR_ANIMS), MenuLanguage()),
                    CURSOR_ANIM_MENU, MenuRomWord(AssetAddr(ASSET_MAP_INSPECT_CURSOR_FRAMES), MenuLanguage()),
                    MENU_ANIM_NAMED_FRAMES);
}

// Sets the screen up: list memory first, then backgrounds, inventory, texts and sprites. The later
// steps read the grid and the inventory, so they depend on this order.
static void mode_mapinspect_0(s32 arg) {
    PortLog("mode: mode_mapinspect arg %d", int(arg));
    sMapInspectEntries = static_cast<MapCardInventoryEntry*>(
        EwramAlloc(MAP_INSPECT_ENTRIES * sizeof(MapCardInventoryEntry)));
    SpriteReset();
    FadeStartIn(FADE_MODE_BLACK, STEPS);
    SetBgMode0();
    sMapInspect.grid = CardGrid{};
    sMapInspect.grid.tab = CARD_GRID_TAB_ALL;
    // The pointers stay valid through the assignment two lines down, because that changes the
    // contents of the inventory and not its address.
    sMapInspect.grid.categoryStart = sMapInspectInventory.categoryStart;
    sMapInspect.grid.categoryEntryCount = sMapInspectInventory.categoryEntryCount;
    sMapInspectInventory = MapInspectInventory{};
    sMapInspect.left = 0;
    sMapInspect.backToMenu = 1;
    // The exit fields are already set above, so the EXIT state can wait for the fade and return to
    // the field without a list.
    if (!sMapInspectEntries) {
        PortLog("mapinspect: no memory for the list; back to the field");
        SetState(MAP_INSPECT_STATE_EXIT);
        return;
    }
    static constexpr u8 kChar[4] = {0, 0, 2, 0}, kPalette[4] = {0, 0, 15, 0};
    for (s32 bg = 0; bg < 4; bg++) {
        SetupBg(bg, kChar[bg], u8(28 + bg), kPalette[bg]);
        // A lower number lies in front on the GBA: background 2 gets 1 and covers backgrounds 0
        // and 1, which have 3 and 2.
        SetBgPriority(bg, u16(3 - bg));
    }
    if (const void* t = MenuAsset(ASSET_MAP_INSPECT_TILES)) LoadBgTiles(0, t, BG_TILE_BYTES);
    if (const void* p = MenuAsset(ASSET_MAP_INSPECT_PALETTES)) LoadBgPalette(0, p, BG_PALETTE_BYTES);
    if (const void* t = Rom(ROM_CONFIRM_WIN_TILES, CONFIRM_TILE_BYTES)) LoadBgTiles(2, t, CONFIRM_TILE_BYTES);
    if (const void* m = Rom(ROM_CONFIRM_WIN_MAP, MAP_BYTES)) LoadBgMap(2, m, MAP_BYTES);
    if (const void* p = MenuAsset(ASSET_CARD00_PALETTE)) LoadBgPalette(2, p, 32);
    // Has to follow the clearing of the inventory above and come before the build, which writes
    // through this pointer.
    sMapInspectInventory.entries = sMapInspectEntries;
    MapInspectBuildInventory(&sMapInspectInventory);
    sMapInspectSteps = STEPS;
    // Both bars start outside the 160-line screen and slide to 0 and 152.
    sMapInspectBarY[0] = FIXED(-8);
    sMapInspectBarY[1] = FIXED(168);
    sMapInspectBarX = FIXED(-128);
    SetState(MAP_INSPECT_STATE_BARS_IN);
    // The total leaves gold out, so a player with nothing but gold cards starts on the tabs.
    sMapInspectMenuState = sMapInspectInventory.cardTotal > 0 ? MAP_INSPECT_MENU_STATE_GRID
                                                              : MAP_INSPECT_MENU_STATE_TAB;
    sMapInspect.highlightAnim = 0;
    sMapInspect.confirmCursor = 1;
    CardGridSelectFirstValue(&sMapInspect.grid, SelectedCounts());
    LoadBg0Map(ASSET_MAP_INSPECT_BG_MAP);
    MapInspectDrawCardTotal();
    MapInspectDrawCategoryCounts();
    MapInspectDrawValueCounts();
    // Allocates the text slots, so it must run before MapInspectLoadSelectedCard: a text loaded
    // without slots is dropped.
    CardGridScreenOpen(&sMapInspect, ASSET_MAP_INSPECT_SPRITE_TILES, SHEET_BYTES, ASSET_MAP_INSPECT_SPRITE_PALETTE,
                       SHORT_TEXT_SLOTS, GetLocalizedString(&CartridgeText(gDeleteCardConfirmTextByLanguage)),
                       GetLocalizedString(&CartridgeText(gDeckErrorLastAttackCardTextByLanguage)));
    LoadAnimatedSprites();
    MapInspectLoadGrid();
    MapInspectLoadSelectedCard();
    EnableBg(0);
    EnableBg(1);
    // The window's graphics are ready, but it stays off until a question or a notice needs it.
    DisableBg(2);
    DisableBg(3);
    MenuTrace("mapinspect open arg %d total %d entries %d %d %d %d menu %s", int(arg),
              int(sMapInspectInventory.cardTotal), int(sMapInspectInventory.categoryEntryCount[0]),
              int(sMapInspectInventory.categoryEntryCount[1]), int(sMapInspectInventory.categoryEntryCount[2]),
              int(sMapInspectInventory.categoryEntryCount[3]), kMenuNames[sMapInspectMenuState]);
}

static bool StepBars(s32 top, s32 bottom) {
    // Dividing the way by the frames left brings both bars to their goal together.
    ApproachValue(&sMapInspectBarY[0], top, sMapInspectSteps);
    ApproachValue(&sMapInspectBarY[1], bottom, sMapInspectSteps);
    // Tests before counting down: started at 16, it returns true on the 16th call and leaves 0, so
    // the next slide needs a new count.
    return sMapInspectSteps-- <= 1;
}

static bool StepTitle(s32 x) {
    ApproachValue(&sMapInspectBarX, x, sMapInspectSteps);
    return sMapInspectSteps-- <= 1;
}

// Runs one frame: it reads the keys, advances the current state and then draws. Keys have an
// effect only in the MENU state.
static void mode_mapinspect_1() {
    UpdatePlayTime();
    const CardGridKeys k = CardGridReadKeys();
    switch (sMapInspectState) {
        case MAP_INSPECT_STATE_BARS_IN:
            if (StepBars(0, FIXED(152))) {
                sMapInspectSteps = STEPS;
                SetState(MAP_INSPECT_STATE_TITLE_IN);
            }
            break;
        case MAP_INSPECT_STATE_TITLE_IN:
            if (StepTitle(0)) {
                // The map with the header takes over in the frame in which the title sprite
                // arrives and stops being drawn.
                LoadBg0Map(ASSET_MAP_INSPECT_BG_HEADER_MAP);
                SetState(MAP_INSPECT_STATE_MENU);
                MenuTrace("mapinspect menu %s", kMenuNames[sMapInspectMenuState]);
            }
            break;
        case MAP_INSPECT_STATE_MENU:
            switch (sMapInspectMenuState) {
                case MAP_INSPECT_MENU_STATE_GRID: MapInspectHandleGridInput(k); break;
                case MAP_INSPECT_MENU_STATE_TAB: MapInspectHandleTabInput(k); break;
                case MAP_INSPECT_MENU_STATE_VALUE: MapInspectHandleValueInput(k); break;
                case MAP_INSPECT_MENU_STATE_CONFIRM: MapInspectHandleConfirmInput(k); break;
                case MAP_INSPECT_MENU_STATE_NOTICE: MapInspectHandleNoticeInput(k); break;
            }
            break;
        case MAP_INSPECT_STATE_TITLE_OUT:
            if (StepTitle(FIXED(-128))) {
                sMapInspectSteps = STEPS;
                SetState(MAP_INSPECT_STATE_BARS_OUT);
            }
            break;
        case MAP_INSPECT_STATE_BARS_OUT:
            if (StepBars(FIXED(-8), FIXED(168))) {
                FadeStartOut(FADE_MODE_BLACK, STEPS);
                SetState(MAP_INSPECT_STATE_EXIT);
            }
            break;
        case MAP_INSPECT_STATE_EXIT:
            // Waits for the fade to end. The flag keeps ReturnToMap from being called again if
            // this function runs for more frames before the mode changes.
            if (FadeIsActive() || sMapInspect.left) break;
            sMapInspect.left = 1;
            MenuTrace("mapinspect ReturnToMap %u", sMapInspect.backToMenu);
            ReturnToMap(sMapInspect.backToMenu);
            break;
    }
    // Drawing goes on in every state, so the picture stays up while it fades out.
    MapInspectDraw();
}

static void mode_mapinspect_2() {
    CardGridScreenClose(&sMapInspect);
    for (GbaPtr<ObjTiles>* t : {&sMapInspectHighlightTiles, &sMapInspectGoldTiles, &sMapInspectGoldSmallTiles})
        ReleaseObjGfx(t, nullptr);
    if (sMapInspectEntries) EwramFree(sMapInspectEntries);
    // Both pointers to the freed block are cleared; Selected() then returns null.
    sMapInspectEntries = nullptr;
    sMapInspectInventory.entries = nullptr;
}

const Mode gModeMapinspect = {"mode_mapinspect", mode_mapinspect_0, mode_mapinspect_1, mode_mapinspect_2};
