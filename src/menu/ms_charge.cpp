// The card selling screen: the cards outside the decks in a grid by category,
// the selected kind's value counts and worth, and the trade of single cards
// for shop points while the shopkeeper reacts.
#include "menu/ms_charge.h"

#include <cstring>
#include <initializer_list>

#include "asset_addresses.h"
#include "bg.h"
#include "card/card_back.h"
#include "card/card_def.h"
#include "card/deck_menu.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "map/fld_scene.h"
#include "menu/card_grid.h"
#include "menu/menu_anim.h"
#include "menu/menu_assets.h"
#include "menu/menu_trace.h"
#include "menu/ms_shop.h"
#include "menu/ms_top.h"
#include "menu/pomkin_shop.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "msg/text.h"
#include "port/port.h"
#include "sprite.h"
#include "vtrans.h"
#include "rom_texts.h"

// Runs the card selling screen as a Mode: mode_ms_charge_0 builds the card list and loads the art,
// mode_ms_charge_1 runs once a frame, and mode_ms_charge_2 releases what was loaded. The outer
// state goes from fade-in to menu to exit, and while it is menu, the menu state picks the one
// handler that gets the frame's keys. Handlers change the shared grid, list and menu state first
// and then call the redraw and load helpers, which read that state back, so the order matters.
// Background numbers and loaded card art change on such events, while MsChargeDraw puts out the
// sprites afresh each frame.
u8 LoadTextSlotsBounded(const u8* text, TextSlot* slots, u8 n);

// Pixels to fixed point with 8 fraction bits, so FIXED(72) is 18432. The drawing code gets pixels
// back with >> 8.
#define FIXED(px) ((px)*256)
#define STEPS 16
// One 8x8 tile at 4 bits per pixel, which is also the step between neighbouring digits in BG0's
// tiles.
#define GLYPH_BYTES 32
// Thirteen palette banks of 32 bytes, so loading them also overwrites VALUE_PALETTE_BANK.
#define BG_PALETTE_BYTES 416
#define BG_TILE_BYTES 25024
// One 32x32 tilemap of 2-byte entries. The maps that differ by language are stored this far apart.
#define MAP_BYTES 2048
#define SHEET_BYTES 4096
#define SHORT_TEXT_SLOTS 32
#define GRID_TILE_BYTES 256
#define CARD_TILE_BYTES 512
#define BACK_TILE_BYTES 768
#define PREMIUM_SMALL_TILE_BYTES 256
#define HIGHLIGHT_TILE_BYTES 4064
#define POMKIN_TILE_BYTES 2368
#define YES_NO_TILE_BYTES 512
#define ANIM_ARROW 1
#define ANIM_CURSOR 3
#define VALUE_PALETTE_BANK 7
#define SONG_TAB 101
#define SONG_OPEN 102
#define SONG_ASK 103
#define SONG_CLOSE 104
#define SONG_REFUSED 105
#define SONG_MOVE 121
#define SONG_SOLD 210

// The scroll bar: a still frame of the screen's frame table.
enum { FRAME_SCROLL_BAR = 6 };

// Tabs step by one: attack, magic, item, enemy, all.
static const CardGridTabRing kTabs = {{-1, 1}, {0, 2}, {1, 3}, {2, 4}, {3, -1}};

// Falls back to the first string when the current language's notice is null or empty.
const u8* GetMsChargeNoticeText() {
    const LocalizedText& notice = CartridgeText(gMsChargeNoticeTextByLanguage);
    const u8* s = GetLocalizedString(&notice);
    if (!s || !*s) s = reinterpret_cast<const u8*>(notice.strings[0]);
    return s;
}

// The outer state. Menu input is handled only in its menu state, so keys do nothing during the
// opening and closing fades.
static MsChargeState sMsChargeState;
static MsChargeMenuState sMsChargeMenuState;
static CardGridScreen sMsCharge = {"charge", ASSET_MS_CHARGE_FRAMES};
// Its cards pointer refers to the buffer in sMsCards, so the two are set and cleared together.
static MsChargeList sMsChargeList;
static GbaPtr<MsCard> sMsCards;
static MsChargePomkin sMsChargePomkin;
// Wraps at 256 by its type. At 2 a frame, one full swing of the hand cursor takes 128 frames.
static u8 sMsChargeBobPhase;
// X of the yes/no cursor in FIXED units, kept apart from the hand's position so that the hand is
// still where it was when the question closes.
static s32 sMsChargeConfirmCursorX;
// The animated sprites: the shopkeeper and the hand cursor share its tiles,
// the arrow and the highlight theirs; premium cells share one sparkle.
static AnimState sMsChargePomkinAnim, sMsChargeCursorAnim, sMsChargeArrowAnim, sMsChargeHighlightAnim;
static AnimState sMsChargePremiumAnim, sMsChargeYesNoAnim;
// The highlight's tiles also serve the arrow, and the shopkeeper's tiles also serve the hand
// cursor.
static GbaPtr<ObjTiles> sMsChargePomkinTiles, sMsChargeHighlightTiles, sMsChargePremiumTiles, sMsChargeYesNoTiles;
static GbaPtr<ObjPalette> sMsChargePomkinPalette, sMsChargeCard00Palette;
// Premium flags by visible cell, not by list line. MsChargeLoadGrid refills them together with the
// cell art.
static u8 sMsChargeCellPremium[CARD_GRID_CELLS];
using Text = CardGridText;

MsChargeState GetMsChargeState() { return sMsChargeState; }
MsChargeMenuState GetMsChargeMenuState() { return sMsChargeMenuState; }
const CardGrid* GetMsChargeGrid() { return &sMsCharge.grid; }
const MsChargeList* GetMsChargeList() { return &sMsChargeList; }
const MsChargePomkin* GetMsChargePomkin() { return &sMsChargePomkin; }

// Indexed by the menu state's value, so the names have to stay in the enum's order.
static const char* const kMenuNames[] = {"grid", "tab", "value", "confirm", "notice"};

// Changes the state and traces it but draws nothing. Callers that need new numbers redraw after
// this call.
static void SetMenu(MsChargeMenuState s) {
    sMsChargeMenuState = s;
    MenuTrace("charge menu %s", kMenuNames[s]);
}

static void Sound(u16 song) { CardGridScreenSound(&sMsCharge, song); }

static void Pose(s16 pose) { MsChargeSetPomkinPose(&sMsChargePomkin, pose); }

// Counts the lines in the current tab, not the cards held on them.
static s32 TabCount() { return CardGridTabCount(&sMsCharge.grid, sMsCharge.grid.tab); }

// An index into the whole list, across categories, rather than a position within the tab.
static s32 SelectedIndex() { return CardGridSelectedIndex(&sMsCharge.grid); }

// Gives null when there is no list or the index falls outside it. The line returned can still be
// an empty one, so callers test MsCardIsEmpty too.
static MsCard* Selected() {
    const s32 i = SelectedIndex();
    return sMsCards && i >= 0 && i < MS_CARD_LINES ? &sMsCards[i] : nullptr;
}

// A line's counts by value, copied out of its {count, index} pairs.
struct Counts {
    s16 v[CARD_GRID_VALUES];
    // False when no filled line is selected. The counts are then all zero, and most callers pass
    // null to the grid code in their place.
    bool any;
};
static Counts SelectedCounts() {
    Counts c{};
    const MsCard* line = Selected();
    if (!line || MsCardIsEmpty(line)) return c;
    c.any = true;
    for (s32 v = 0; v < CARD_GRID_VALUES; v++) c.v[v] = line->values[v][0];
    return c;
}

// Enemy lines show a single count in place of ten, so value movement and cursor placement treat
// them apart.
static bool EnemyLine() {
    const MsCard* line = Selected();
    return line && !MsCardIsEmpty(line) && line->category == CARD_CATEGORY_ENEMY;
}

// Has to run after the selected line changes, since the value position would otherwise still
// belong to the previous line.
static void SelectFirstValue() {
    Counts c = SelectedCounts();
    CardGridSelectFirstValue(&sMsCharge.grid, c.any ? c.v : nullptr);
}

// ---- Art ----

static void DrawFrame(s16 x, s16 y, u32 frame, u16 flags, u16 priority) {
    CardGridScreenDrawFrame(&sMsCharge, x, y, frame, flags, priority);
}

// Turns a cartridge address into a pointer, or null when the range is not in ROM, so callers skip
// that piece of art instead of reading a bad address.
static const void* Rom(u32 addr, u32 size) { return IsRomAddress(addr, size) ? GBA_PTR(const void, addr) : nullptr; }

static void LoadText(Text* t, const u8* text) { CardGridTextLoad(t, text); }

// ---- Numbers in BG0 ----

static void Digits(u32 value, u32 offset, u32 count) {
    // The offset is in bytes from the character base, and the number fields lie end to end. The
    // points take five digits from 32, which end at 192, where the deck count begins. Widening one
    // field therefore means moving those after it.
    LoadDecimalDigitTiles(value, MenuAsset(ASSET_MS_CHARGE_DIGIT_TILES), GetBgCharBase(0) + offset, GLYPH_BYTES, count);
}

static void MsChargeDrawPoints() {
    Digits(GetPomkinPoints(), 32, 5);
    // A worth is shown only while a value is being chosen or confirmed. The test reads the menu
    // state, so SetMenu has to come before this call.
    const bool worth = sMsChargeMenuState == MS_CHARGE_MENU_STATE_VALUE ||
                       sMsChargeMenuState == MS_CHARGE_MENU_STATE_CONFIRM;
    Digits(worth ? GetMsChargeCardPoints(&sMsChargeList, SelectedIndex(), CardGridSelectedValue(&sMsCharge.grid)) : 0,
           384, 2);
}

static void MsChargeDrawCardCounts() {
    Digits(u32(sMsChargeList.deckCardCount), 192, 3);
    Digits(sMsChargeList.collectionCount, 288, 3);
}

static void MsChargeDrawCategoryCounts() {
    // Three digits of 32 bytes make the step of 96, so category 2 starts at 640.
    for (u32 c = 0; c < 4; c++) Digits(u32(sMsChargeList.categoryCardCount[c]), 448 + 96 * c, 3);
}

static void MsChargeDrawValueCounts() {
    const MsCard* line = Selected();
    const bool filled = line && !MsCardIsEmpty(line);
    // The mask keeps the palette index within the four categories. With no filled line, category
    // 0's colours are used.
    const u32 category = filled ? line->category & 3 : 0;
    // The 12 bytes are six colours, entries 0 to 5 of the bank. The loop at the end fills entries
    // 6 to 15, one for each value.
    if (const u8* p = static_cast<const u8*>(MenuAsset(ASSET_MS_CHARGE_CATEGORY_BG_PALETTES)))
        LoadPalette(p + 32 * category, GBA_PTR(void, BG_PLTT + 32 * VALUE_PALETTE_BANK), 12);
    const bool enemy = category == CARD_CATEGORY_ENEMY;
    const u32 maps = AssetAddr(enemy ? ASSET_MS_CHARGE_ENEMY_VALUE_MAPS : ASSET_MS_CHARGE_VALUE_MAPS);
    // The labels behind the counts depend on both language and kind of line. Language 2, for
    // example, reads its map 4096 bytes into the chosen set.
    if (const void* m = Rom(maps + MAP_BYTES * MenuLanguage(), MAP_BYTES)) LoadBgMap(1, m, MAP_BYTES);
    // On the tab row no line counts as selected, so the counts read zero even though Selected()
    // may still find one.
    const bool zeros = sMsChargeMenuState == MS_CHARGE_MENU_STATE_TAB || !filled;
    const u16* colours = static_cast<const u16*>(MenuAsset(ASSET_MS_CHARGE_VALUE_COLOURS));
    s32 first = 0;
    // Finds the first count that is not zero. The loop ends as soon as first is set, so counts of
    // 0, 0, 3 give 3.
    for (s32 v = 0; filled && v < 10 && !first; v++) first = line->values[v][0];
    for (u32 v = 0; v < 10; v++) {
        // An enemy line shows the count found above in the first place and zero in the other nine,
        // whichever value holds the cards.
        s32 n = zeros ? 0 : enemy ? (v == 0 ? first : 0) : line->values[v][0];
        Digits(u32(n), 832 + 64 * v, 2);
        // Writes palette memory directly: the first colour for a value with cards, the second for
        // one without.
        if (colours) GBA_PTR(u16, BG_PLTT + 32 * VALUE_PALETTE_BANK)[6 + v] = colours[n > 0 ? 0 : 1];
    }
}

static void MsChargeDrawTab() {
    // The tab pictures are stored in reverse order, with the all tab as image 0. They lie three to
    // a row, each 10 tiles wide and 2 high, so image 4 is cut from column 10, row 2.
    const u32 image = u32(CARD_GRID_TAB_ALL - (sMsCharge.grid.tab % CARD_GRID_TABS));
    const u32 src = AssetAddr(ASSET_MS_CHARGE_TAB_MAPS) + MAP_BYTES * MenuLanguage();
    if (const void* m = Rom(src, MAP_BYTES))
        RequestTilemapRectCopy(m, GetBgScreenBase(0), u8(image % 3 * 10), u8(image / 3 * 2), 20, 2, 10, 2);
}

// Reads both the menu state and the selection, so it belongs after the two have been updated.
static void RedrawNumbers() {
    MsChargeDrawPoints();
    MsChargeDrawValueCounts();
    MsChargeDrawCardCounts();
    MsChargeDrawCategoryCounts();
}

// ---- Card sprites ----

static void MsChargeLoadGrid() {
    // Frees the old cells before loading, so that old and new art do not need sprite memory at the
    // same time.
    CardGridScreenReleaseCells(&sMsCharge);
    // The loop can stop early, and cells past the end of the tab must not keep an old sparkle.
    memset(sMsChargeCellPremium, 0, sizeof sMsChargeCellPremium);
    const s32 start = CardGridTabStart(&sMsCharge.grid, sMsCharge.grid.tab), count = TabCount();
    for (s32 i = 0; i < CARD_GRID_CELLS && sMsCards; i++) {
        const s32 cell = sMsCharge.grid.scroll * CARD_GRID_COLS + i;
        // Stops at the end of the tab, and also at the capacity of the list buffer.
        if (cell >= count || start + cell >= MS_CARD_LINES) break;
        sMsChargeCellPremium[i] = sMsCards[start + cell].premium;
        const CardDef* d = GetCardDef(sMsCards[start + cell].cardId);
        if (!d) continue;
        // Tiles, palette and sprite are checked separately, so one bad address leaves out that
        // piece and the others still load.
        if (const void* t = Rom(d->tiles2, GRID_TILE_BYTES)) sMsCharge.cellTiles[i] = LoadObjTiles(t, GRID_TILE_BYTES);
        if (const void* p = Rom(d->palette2, 32)) sMsCharge.cellPalettes[i] = LoadObjPalette(p, 32);
        sMsCharge.cellSprites[i] = static_cast<const u16*>(Rom(d->gfx2, 2));
    }
}

static void MsChargeLoadSelectedCard() {
    CardGridScreenReleaseCard(&sMsCharge);
    const MsCard* line = Selected();
    // An empty tab counts as no card even if the index still lands on a line.
    const CardDef* d = line && !MsCardIsEmpty(line) && TabCount() > 0 ? GetCardDef(line->cardId) : nullptr;
    if (!d) {
        // Null texts clear the previous card's name and description, which would otherwise stay on
        // screen.
        LoadText(&sMsCharge.name, nullptr);
        LoadText(&sMsCharge.desc, nullptr);
        return;
    }
    if (const void* t = Rom(d->tiles, CARD_TILE_BYTES)) sMsCharge.cardTiles = LoadObjTiles(t, CARD_TILE_BYTES);
    if (const void* p = Rom(d->palette, 32)) sMsCharge.cardPalette = LoadObjPalette(p, 32);
    sMsCharge.cardSprite = static_cast<const u16*>(Rom(d->gfx, 2));
    if (const auto* backs = static_cast<const CardBackRecord*>(DeckAsset(ASSET_CARD_BACKS))) {
        // The back is chosen by the line's category, while its palette is the same for the four
        // categories.
        const CardBackRecord& b = backs[line->category & 3];
        if (const void* t = Rom(b.tiles, BACK_TILE_BYTES)) sMsCharge.backTiles = LoadObjTiles(t, BACK_TILE_BYTES);
        if (const void* p = DeckAsset(ASSET_CARD00_PALETTE)) sMsCharge.backPalette = LoadObjPalette(p, 32);
        sMsCharge.backSprite = static_cast<const u16*>(Rom(b.gfx, 2));
    }
    if (const u8* p = static_cast<const u8*>(MenuAsset(ASSET_MS_CHARGE_CATEGORY_PALETTES)))
        sMsCharge.textPalette = LoadObjPalette(p + 32 * (line->category & 3), 32);
    LoadText(&sMsCharge.name, static_cast<const u8*>(Rom(d->name, 1)));
    // Two lookups: the language's word is the address of a table, and the card's kind picks the
    // text's address in it. A zero word skips the second lookup.
    const u32 lang = MenuRomWord(AssetAddr(ASSET_CARD_KIND_DESCRIPTIONS), MenuLanguage());
    LoadText(&sMsCharge.desc, static_cast<const u8*>(Rom(lang ? MenuRomWord(lang, d->kind) : 0, 1)));
    MenuTrace("charge card %u kind %u premium %u", unsigned(line->cardId), unsigned(line->kind),
              unsigned(line->premium));
}

// ---- Input ----

static void Leave(u8 backToTop) {
    // Only starts the exit. The mode change itself waits in mode_ms_charge_1 for the fade to end,
    // and the flag kept here decides between the shop's top menu and the field.
    Sound(SONG_CLOSE);
    sMsCharge.backToMenu = backToTop;
    FadeStartOut(FADE_MODE_BLACK, STEPS);
    sMsChargeState = MS_CHARGE_STATE_EXIT;
    MenuTrace("charge leave");
}

static void ToTab() {
    Pose(0);
    // Set before the redraw, because the value counts and the worth turn to zero in this state.
    SetMenu(MS_CHARGE_MENU_STATE_TAB);
    RedrawNumbers();
}

static void MsChargeHandleGridInput(const CardGridKeys& k) {
    if (k.trg & A_BUTTON) {
        // A on an empty line does nothing, not even a sound.
        if (!Selected() || MsCardIsEmpty(Selected())) return;
        // Starts from the first value again, whatever was chosen on this line before.
        SelectFirstValue();
        Sound(SONG_OPEN);
        sMsCharge.highlightAnim = 0;
        Pose(1);
        SetMenu(MS_CHARGE_MENU_STATE_VALUE);
        MsChargeDrawPoints();
        return;
    }
    // B goes back to the top menu and START straight to the field. If both are pressed in one
    // frame, B wins.
    if (k.trg & (B_BUTTON | START_BUTTON)) return Leave((k.trg & B_BUTTON) ? 1 : 0);
    if (k.trg & SELECT_BUTTON) {
        CardGridHome(&sMsCharge.grid);
        Sound(SONG_MOVE);
        return ToTab();
    }
    const u8 r = CardGridHandleDirection(&sMsCharge.grid, k.rep);
    if (r & CARD_GRID_TO_TAB) {
        Sound(SONG_MOVE);
        return ToTab();
    }
    if (!(r & CARD_GRID_MOVED)) return;
    // The value selection is renewed before the redraw. The cell art is reloaded only when the
    // rows scrolled, but the large card follows each move.
    SelectFirstValue();
    MsChargeDrawValueCounts();
    if (r & CARD_GRID_SCROLLED) MsChargeLoadGrid();
    MsChargeLoadSelectedCard();
    Sound(SONG_MOVE);
}

static void MsChargeHandleTabInput(const CardGridKeys& k) {
    if (k.trg & START_BUTTON) return Leave(0);
    if ((k.trg & B_BUTTON) || (k.rep & DPAD_DOWN)) {
        // A tab with lines lets B or down enter the grid. On an empty tab B leaves the screen
        // instead, and down is refused.
        if (TabCount() > 0) {
            // The selection goes home first, because the value, the numbers and the card loaded
            // below are read from it.
            CardGridHome(&sMsCharge.grid);
            SelectFirstValue();
            sMsCharge.highlightAnim = 2;
            Pose(0);
            SetMenu(MS_CHARGE_MENU_STATE_GRID);
            RedrawNumbers();
            MsChargeLoadSelectedCard();
            Sound(SONG_MOVE);
        } else if (k.trg & B_BUTTON) {
            Leave(1);
        } else {
            Sound(SONG_REFUSED);
        }
        return;
    }
    // Changing tab reloads the cells but not the large card, which is loaded once the grid is
    // entered.
    if (CardGridStepTab(&sMsCharge.grid, kTabs, k.rep)) {
        MsChargeDrawTab();
        MsChargeLoadGrid();
        MenuTrace("charge tab %d lines %d", int(sMsCharge.grid.tab), int(TabCount()));
        Sound(SONG_TAB);
    }
}

static void MsChargeHandleValueInput(const CardGridKeys& k) {
    if (k.trg & A_BUTTON) {
        switch (GetMsChargeSaleOutcome(&sMsChargeList, SelectedIndex(), CardGridSelectedValue(&sMsCharge.grid))) {
            case MS_CHARGE_SALE_REFUSED:
                MenuTrace("charge refused points %u", unsigned(GetPomkinPoints()));
                Sound(SONG_REFUSED);
                return;
            case MS_CHARGE_SALE_QUESTION:
                // BG2 holds the window map loaded at the start, so showing the window is just a
                // matter of turning the layer on.
                EnableBg(2);
                Sound(SONG_ASK);
                // The question opens on yes. Setting the X as well keeps the cursor from sliding
                // in from where the last question left it.
                sMsCharge.confirmCursor = 0;
                sMsChargeConfirmCursorX = FIXED(72);
                SetMenu(MS_CHARGE_MENU_STATE_CONFIRM);
                return;
            case MS_CHARGE_SALE_NOTICE:
                EnableBg(2);
                Sound(SONG_ASK);
                SetMenu(MS_CHARGE_MENU_STATE_NOTICE);
                return;
        }
        return;
    }
    if (k.trg & B_BUTTON) {
        // The highlight uses animation 2 in the grid and 0 among the values, so each change
        // between the two sets it.
        sMsCharge.highlightAnim = 2;
        Pose(0);
        Sound(SONG_CLOSE);
        SetMenu(MS_CHARGE_MENU_STATE_GRID);
        // Needed to clear the worth, which is zero now that the state is the grid.
        MsChargeDrawPoints();
        return;
    }
    if (k.trg & START_BUTTON) return Leave(0);
    // An enemy line has one count on display, so there is no other value to move to.
    if (EnemyLine()) return;
    Counts c = SelectedCounts();
    if (CardGridHandleValueDirection(&sMsCharge.grid, c.any ? c.v : nullptr, k.rep)) {
        Sound(SONG_TAB);
        MsChargeDrawPoints();
    }
}

// Looks through the values themselves, since a line whose last card was just sold is not yet
// marked as empty.
static bool LineHasCards(const MsCard* line) {
    if (MsCardIsEmpty(line)) return false;
    for (const auto& v : line->values)
        if (v[0] > 0) return true;
    return false;
}

// Carries out the sale after yes. If cards remain on the line, the player stays among its values;
// if not, the line is removed and the screen returns to the grid, or to the tabs when the tab is
// now empty.
static void Sell() {
    DisableBg(2);
    MsChargeStartSale(&sMsChargePomkin);
    const s32 index = SelectedIndex();
    // Checked before the list is indexed directly below.
    if (index < 0 || index >= MS_CARD_LINES) return;
    MsChargeSellCard(&sMsChargeList, index, CardGridSelectedValue(&sMsCharge.grid));
    Sound(SONG_SOLD);
    // Must follow the sale, because it tests the counts that the sale has changed.
    if (!LineHasCards(&sMsCards[index])) {
        MsChargeRemoveCard(&sMsChargeList, index);
        MenuTrace("charge removed line %d", int(index));
        // The list is now a line shorter, so the grid's selection is settled before the cells and
        // the large card are loaded from it.
        CardGridStepBack(&sMsCharge.grid);
        MsChargeLoadGrid();
        MsChargeLoadSelectedCard();
        if (TabCount() > 0) {
            sMsCharge.highlightAnim = 2;
            SetMenu(MS_CHARGE_MENU_STATE_GRID);
        } else {
            SetMenu(MS_CHARGE_MENU_STATE_TAB);
        }
        Pose(0);
    } else {
        Counts c = SelectedCounts();
        // The counts are taken again after the sale. They can be passed without testing any,
        // because LineHasCards has just shown the line to be filled.
        CardGridSelectNextValue(&sMsCharge.grid, c.v);
        sMsCharge.highlightAnim = 0;
        Pose(1);
        SetMenu(MS_CHARGE_MENU_STATE_VALUE);
    }
    // Serves both branches and comes after SetMenu, since the worth is shown in the value state
    // and zero in the others reached here.
    RedrawNumbers();
}

static void MsChargeHandleConfirmInput(const CardGridKeys& k) {
    // Position 0 is yes. A on no falls through to the next test and cancels just as B does.
    if ((k.trg & A_BUTTON) && sMsCharge.confirmCursor == 0) return Sell();
    if (k.trg & (A_BUTTON | B_BUTTON)) {
        DisableBg(2);
        Sound(SONG_CLOSE);
        sMsCharge.highlightAnim = 0;
        Pose(1);
        // No redraw is needed, because the worth is shown in both the value and the confirm state.
        SetMenu(MS_CHARGE_MENU_STATE_VALUE);
        return;
    }
    if (k.trg & START_BUTTON) return Leave(0);
    if (CardGridConfirmStep(&sMsCharge.confirmCursor, k.rep)) Sound(SONG_TAB);
}

static void MsChargeHandleNoticeInput(const CardGridKeys& k) {
    if (k.trg & START_BUTTON) return Leave(0);
    if (CardGridScreenCloseNotice(&sMsCharge, k, SONG_CLOSE)) SetMenu(MS_CHARGE_MENU_STATE_VALUE);
}

// ---- Frame drawing ----

static void DrawText(const Text& t, s16 x, s16 y, u16 priority) {
    CardGridScreenDrawText(&sMsCharge, t, x, y, priority);
}

static void DrawCentred(const Text& t, s16 cx, s16 y) { CardGridScreenDrawCentred(&sMsCharge, t, cx, y); }

static void StepPomkin() {
    const s16 start = MsChargeStepPomkin(&sMsChargePomkin);
    // A negative result means that no new animation began in this frame, so there is nothing to
    // trace.
    if (start >= 0) MenuTrace("charge pomkin anim %d", int(start));
}

// One frame on of an animated sprite, drawn over its tiles.
static void DrawAnim(AnimState* a, ObjTiles* tiles, ObjPalette* palette, s16 x, s16 y, u16 flags, u16 priority) {
    // The animation advances even when its tiles failed to load; only the drawing is skipped.
    const u16* f = MenuAnimStep(a, nullptr);
    if (f && tiles) DrawSpriteSharedTiles(x, y, f, tiles, palette, nullptr, flags, priority);
}

static void DrawHighlight(s16 x, s16 y) {
    // Handlers merely store the wanted animation number. It is applied here, when the highlight is
    // next drawn.
    MenuAnimChange(&sMsChargeHighlightAnim, sMsCharge.highlightAnim, MENU_ANIM_NAMED_FRAMES);
    DrawAnim(&sMsChargeHighlightAnim, sMsChargeHighlightTiles, sMsChargePomkinPalette, x, y, 0, 2010);
}

static void MsChargeDraw() {
    const CardGrid& g = sMsCharge.grid;
    // The shift divides the sine value by 64, so a table value of 256 moves the hand by 4 pixels.
    const s16 bob = s16(gSineTable[sMsChargeBobPhase] >> 6);
    if (sMsChargeMenuState != MS_CHARGE_MENU_STATE_TAB)
        DrawAnim(&sMsChargeArrowAnim, sMsChargeHighlightTiles, sMsChargePomkinPalette, 16, 60, 0, 2000);
    const bool enemy = EnemyLine();
    switch (sMsChargeMenuState) {
        case MS_CHARGE_MENU_STATE_GRID:
            // The hand glides towards its cell over several frames. Column 2 gives 227, the same X
            // as the third entry of kCellX below, so the two have to change together.
            ApproachValueHalf(&sMsCharge.cursorX, FIXED(g.col * 23 + 181));
            ApproachValueHalf(&sMsCharge.cursorY, FIXED(g.row * 26 + 40));
            DrawHighlight(s16(g.col * 23 + 165), s16(g.row * 26 + 27));
            break;
        case MS_CHARGE_MENU_STATE_TAB:
            // On the tab row the hand jumps to its place instead of gliding.
            sMsCharge.cursorX = FIXED(g.tab * 14 + 172);
            sMsCharge.cursorY = FIXED(16);
            break;
        case MS_CHARGE_MENU_STATE_VALUE:
        case MS_CHARGE_MENU_STATE_NOTICE:
            // Value column 1, row 2 puts the hand at 112, 80. An enemy line pins it to the first
            // place, where its single count is drawn.
            ApproachValueHalf(&sMsCharge.cursorX, FIXED(enemy ? 64 : g.valueCol * 48 + 64));
            ApproachValueHalf(&sMsCharge.cursorY, FIXED(enemy ? 64 : g.valueRow * 8 + 64));
            DrawHighlight(s16(enemy ? 53 : g.valueCol * 48 + 53), s16(enemy ? 67 : g.valueRow * 8 + 67));
            break;
        case MS_CHARGE_MENU_STATE_CONFIRM:
            // Position 0 lies at 72 and position 1 at 136, each 8 pixels left of its word.
            ApproachValueHalf(&sMsChargeConfirmCursorX, FIXED(72 + 64 * sMsCharge.confirmCursor));
            DrawAnim(&sMsChargeYesNoAnim, sMsChargeYesNoTiles, sMsChargePomkinPalette,
                     s16(sMsChargeConfirmCursorX >> 8), 98, 1, 0);
            DrawCentred(sMsCharge.confirm, 120, 60);
            DrawText(sMsCharge.yes, 80, 88, 0);
            DrawText(sMsCharge.no, 144, 88, 0);
            break;
    }
    if (sMsChargeMenuState == MS_CHARGE_MENU_STATE_NOTICE) DrawCentred(sMsCharge.notice, 120, 74);
    // While the question is open, the yes/no cursor stands in for the hand.
    if (sMsChargeMenuState != MS_CHARGE_MENU_STATE_CONFIRM)
        DrawAnim(&sMsChargeCursorAnim, sMsChargePomkinTiles, sMsChargePomkinPalette, s16(sMsCharge.cursorX >> 8),
                 s16((sMsCharge.cursorY >> 8) + bob), 0, 2000);
    DrawFrame(160, s16(CardGridScrollMarkerY(TabCount(), g.scroll)), FRAME_SCROLL_BAR, 0, 2200);
    MenuAnimChange(&sMsChargePomkinAnim, u16(sMsChargePomkin.anim), MENU_ANIM_NAMED_FRAMES);
    DrawAnim(&sMsChargePomkinAnim, sMsChargePomkinTiles, sMsChargePomkinPalette, 24, 58, 0x801, 2100);
    // The sparkle steps once a frame, whatever the number of premium cells.
    const u16* sparkle = MenuAnimStep(&sMsChargePremiumAnim, nullptr);
    static constexpr s16 kCellX[CARD_GRID_COLS] = {181, 204, 227};
    for (s32 i = 0; i < CARD_GRID_CELLS; i++) {
        // Cells are numbered along the rows, so cell 4 is the second column of the second row, at
        // 204, 73.
        const s16 x = kCellX[i % CARD_GRID_COLS], y = s16(47 + 26 * (i / CARD_GRID_COLS));
        if (sMsChargeCellPremium[i] && sparkle && sMsChargePremiumTiles)
            DrawSpriteSharedTiles(x, y, sparkle, sMsChargePremiumTiles, sMsChargeCard00Palette, nullptr, 0, 2100);
        if (sMsCharge.cellSprites[i] && sMsCharge.cellTiles[i])
            DrawSprite(x, y, sMsCharge.cellSprites[i], sMsCharge.cellTiles[i], sMsCharge.cellPalettes[i], nullptr, 0,
                       2110);
    }
    if (sMsCharge.cardSprite && sMsCharge.cardTiles)
        DrawSprite(24, 92, sMsCharge.cardSprite, sMsCharge.cardTiles, sMsCharge.cardPalette, nullptr, 0, 2120);
    if (sMsCharge.backSprite && sMsCharge.backTiles)
        DrawSprite(24, 92, sMsCharge.backSprite, sMsCharge.backTiles, sMsCharge.backPalette, nullptr, 0, 2110);
    DrawText(sMsCharge.name, 12, 115, 2000);
    DrawText(sMsCharge.desc, 6, 131, 2000);
}

// ---- Mode ----

static void LoadAnimatedSprites() {
    // Has to run after the shopkeeper's state and highlightAnim are set, because two of the
    // animations start from those values.
    if (const void* p = DeckAsset(ASSET_CARD00_PALETTE)) sMsChargeCard00Palette = LoadObjPalette(p, 32);
    if (const void* t = DeckAsset(ASSET_CARD_PREMIUM_SMALL_TILES))
        sMsChargePremiumTiles = LoadObjTiles(t, PREMIUM_SMALL_TILE_BYTES);
    MenuAnimStart(&sMsChargePremiumAnim, ASSET_CARD_PREMIUM_SMALL_ANIMS, 0, ASSET_CARD_PREMIUM_SMALL_FRAMES,
                  MENU_ANIM_NAMED_FRAMES);
    if (const void* t = MenuAsset(ASSET_MS_CHARGE_HIGHLIGHT_TILES))
        sMsChargeHighlightTiles = LoadObjTiles(t, HIGHLIGHT_TILE_BYTES);
    MenuAnimStart(&sMsChargeArrowAnim, ASSET_MS_CHARGE_HIGHLIGHT_ANIMS, ANIM_ARROW, ASSET_MS_CHARGE_HIGHLIGHT_FRAMES,
                  MENU_ANIM_NAMED_FRAMES);
    MenuAnimStart(&sMsChargeHighlightAnim, ASSET_MS_CHARGE_HIGHLIGHT_ANIMS, sMsCharge.highlightAnim,
                  ASSET_MS_CHARGE_HIGHLIGHT_FRAMES, MENU_ANIM_NAMED_FRAMES);
    if (const void* t = MenuAsset(ASSET_MS_CHARGE_POMKIN_TILES))
        sMsChargePomkinTiles = LoadObjTiles(t, POMKIN_TILE_BYTES);
    if (const void* p = MenuAsset(ASSET_POMKIN_PALETTE)) sMsChargePomkinPalette = LoadObjPalette(p, 32);
    MenuAnimStart(&sMsChargePomkinAnim, ASSET_MS_CHARGE_POMKIN_ANIMS, u16(sMsChargePomkin.anim),
                  ASSET_MS_CHARGE_POMKIN_FRAMES, MENU_ANIM_NAMED_FRAMES);
    MenuAnimStart(&sMsChargeCursorAnim, ASSET_MS_CHARGE_POMKIN_ANIMS, ANIM_CURSOR, ASSET_MS_CHARGE_POMKIN_FRAMES,
                  MENU_ANIM_NAMED_FRAMES);
    if (const void* t = MenuAsset(ASSET_POMKIN_FL00_TILES)) sMsChargeYesNoTiles = LoadObjTiles(t, YES_NO_TILE_BYTES);
    MenuAnimStart(&sMsChargeYesNoAnim, ASSET_POMKIN_FL00_ANIMS, 0, ASSET_POMKIN_FL00_FRAMES, MENU_ANIM_NAMED_FRAMES);
}

static void ReleaseAnimatedSprites() {
    ReleaseObjGfx(&sMsChargePremiumTiles, &sMsChargeCard00Palette);
    ReleaseObjGfx(&sMsChargePomkinTiles, &sMsChargePomkinPalette);
    // The highlight and the yes/no cursor are drawn with the shopkeeper's palette, which the call
    // above releases, so they pass no palette of their own.
    ReleaseObjGfx(&sMsChargeHighlightTiles, nullptr);
    ReleaseObjGfx(&sMsChargeYesNoTiles, nullptr);
}

// Prepares the state before testing the allocation, so that a failure can leave through the normal
// exit path.
static void mode_ms_charge_0(s32 arg) {
    PortLog("mode: mode_ms_charge arg %d", int(arg));
    sMsCards = static_cast<MsCard*>(EwramAlloc(MS_CARD_LINES * sizeof(MsCard)));
    SpriteReset();
    FadeStartIn(FADE_MODE_BLACK, STEPS);
    SetBgMode0();
    for (s32 bg = 0; bg < 4; bg++) {
        // Screen blocks 28 to 31 are the last 8 KB of the 64 KB background memory, well past the
        // tiles loaded from its start.
        SetupBg(bg, 0, u8(28 + bg), 0);
        // A lower number is nearer the viewer, so the window on BG2 covers BG0 and BG1.
        SetBgPriority(bg, u16(3 - bg));
    }
    sMsChargeState = MS_CHARGE_STATE_FADE_IN;
    sMsCharge.left = 0;
    // The default also decides where a failed allocation leads: back to the top menu.
    sMsCharge.backToMenu = 1;
    sMsChargeList = MsChargeList{};
    sMsCharge.grid = CardGrid{};
    sMsCharge.grid.tab = CARD_GRID_TAB_ALL;
    // The grid reads these arrays in the list itself, so building the list or removing a line
    // later needs no copying. The list is reset first for a clean start.
    sMsCharge.grid.categoryStart = sMsChargeList.categoryStart;
    sMsCharge.grid.categoryEntryCount = sMsChargeList.categoryEntryCount;
    sMsChargePomkin = MsChargePomkin{0, -1, 0};
    sMsChargeBobPhase = 0;
    // Without a buffer the mode still runs its frames, and Selected() gives null until the fade
    // ends and the exit is requested.
    if (!sMsCards) {
        PortLog("charge: no memory for the list; back to the shop");
        FadeStartOut(FADE_MODE_BLACK, STEPS);
        sMsChargeState = MS_CHARGE_STATE_EXIT;
        return;
    }
    sMsChargeList.cards = sMsCards;
    MsChargeBuildCardList(&sMsChargeList);
    // Needs the finished list, and comes before the numbers are first drawn.
    SelectFirstValue();
    if (sMsChargeList.cardTotal > 0) {
        sMsChargeMenuState = MS_CHARGE_MENU_STATE_GRID;
        // Places the hand on the first cell at once, so that it does not glide in from where the
        // last visit left it.
        sMsCharge.cursorX = FIXED(181);
        sMsCharge.cursorY = FIXED(40);
    } else {
        // With no cards to sell there is no line to select, so the screen opens on the tab row.
        sMsChargeMenuState = MS_CHARGE_MENU_STATE_TAB;
    }
    sMsCharge.highlightAnim = 2;
    if (const void* p = MenuAsset(ASSET_MS_CHARGE_BG_PALETTE)) LoadBgPalette(0, p, BG_PALETTE_BYTES);
    if (const void* t = MenuAsset(ASSET_MS_CHARGE_BG_TILES)) LoadBgTiles(0, t, BG_TILE_BYTES);
    if (const void* m = Rom(AssetAddr(ASSET_MS_CHARGE_BG_MAPS) + MAP_BYTES * MenuLanguage(), MAP_BYTES))
        LoadBgMap(0, m, MAP_BYTES);
    if (const void* m = MenuAsset(ASSET_MS_CHARGE_WINDOW_MAP)) LoadBgMap(2, m, MAP_BYTES);
    MsChargeDrawTab();
    // Must come after the background palette and tiles are loaded, since those loads cover the
    // value palette bank and the digit tiles written here.
    RedrawNumbers();
    CardGridScreenOpen(&sMsCharge, ASSET_MS_CHARGE_SPRITE_TILES, SHEET_BYTES, ASSET_MS_CHARGE_SPRITE_PALETTE,
                       SHORT_TEXT_SLOTS, GetLocalizedString(&CartridgeText(gMsChargeConfirmTextByLanguage)),
                       GetMsChargeNoticeText());
    LoadAnimatedSprites();
    MsChargeLoadGrid();
    MsChargeLoadSelectedCard();
    EnableBg(0);
    EnableBg(1);
    // The window layer stays off until a question or a notice turns it on.
    DisableBg(2);
    DisableBg(3);
    MenuTrace("charge open arg %d points %u lines %d %d %d %d cards %d menu %s", int(arg), unsigned(GetPomkinPoints()),
              int(sMsChargeList.categoryEntryCount[0]), int(sMsChargeList.categoryEntryCount[1]),
              int(sMsChargeList.categoryEntryCount[2]), int(sMsChargeList.categoryEntryCount[3]),
              int(sMsChargeList.cardTotal), kMenuNames[sMsChargeMenuState]);
}

static void mode_ms_charge_1() {
    UpdatePlayTime();
    sMsChargeBobPhase = u8(sMsChargeBobPhase + 2);
    // Read once and given to a single handler. A state change takes effect in the next frame, so
    // the A press that opens the question cannot also answer it.
    const CardGridKeys k = CardGridReadKeys();
    switch (sMsChargeState) {
        case MS_CHARGE_STATE_FADE_IN:
            if (!FadeIsActive()) sMsChargeState = MS_CHARGE_STATE_MENU;
            break;
        case MS_CHARGE_STATE_MENU:
            switch (sMsChargeMenuState) {
                case MS_CHARGE_MENU_STATE_GRID: MsChargeHandleGridInput(k); break;
                case MS_CHARGE_MENU_STATE_TAB: MsChargeHandleTabInput(k); break;
                case MS_CHARGE_MENU_STATE_VALUE: MsChargeHandleValueInput(k); break;
                case MS_CHARGE_MENU_STATE_CONFIRM: MsChargeHandleConfirmInput(k); break;
                case MS_CHARGE_MENU_STATE_NOTICE: MsChargeHandleNoticeInput(k); break;
            }
            break;
        case MS_CHARGE_STATE_EXIT:
            // The left flag limits the request to one, even if further frames run before the mode
            // changes.
            if (FadeIsActive() || sMsCharge.left) break;
            sMsCharge.left = 1;
            MenuTrace("charge leave to %s points %u", sMsCharge.backToMenu ? "top" : "field",
                      unsigned(GetPomkinPoints()));
            if (sMsCharge.backToMenu)
                ModeRequest(&gModeMsTop, 2);
            else
                RequestMapMode();
            break;
    }
    // Runs in every state, so the shopkeeper keeps moving and the screen stays drawn during the
    // fades.
    StepPomkin();
    MsChargeDraw();
}

static void mode_ms_charge_2() {
    CardGridScreenClose(&sMsCharge);
    ReleaseAnimatedSprites();
    if (sMsCards) EwramFree(sMsCards);
    // Both pointers to the freed buffer are cleared, and Selected() gives null from then on.
    sMsCards = nullptr;
    sMsChargeList.cards = nullptr;
}

const Mode gModeMsCharge = {"mode_ms_charge", mode_ms_charge_0, mode_ms_charge_1, mode_ms_charge_2};
