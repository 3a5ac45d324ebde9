// The field pause menu: bars slide in, the room darkens, panels slide in from
// the sides; an entry opens its screen (the field is kept for the return, when
// the menu reopens at once on the same entry) or the quick save.
#include "map/map_menu.h"

#include "asset_addresses.h"
#include "fld_player_anims.h"
#include "card/deck.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "msg/msgwin.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "map/map_services.h"
#include "mode_table.h"
#include "port/port.h"
#include "port/sram.h"
#include "save.h"
#include "title/file_screens.h"
#include "vtrans.h"
#include "rom_texts.h"

// Updates that each slide lasts. The slide states count w->steps down from here; a reopened menu
// uses 1 instead, so its opening slides end on their first update.
#define MENU_STEPS 16
#define DORRAN_DECK_TUTORIAL_DONE 0x800  // the second story's deck tutorial
// Bar positions in 1/256 pixel, like the other moving coordinates of the menu: the bottom bar goes
// from 40960 / 256 = 160, just under the 160-line screen, to 152. The top bar goes from -8 to 0.
#define BAR_TOP_HIDDEN (-2048)
#define BAR_BOTTOM_HIDDEN 40960
#define BAR_BOTTOM_SHOWN 38912
#define PLAYER_REST_X (172 * 256)
#define PLAYER_REST_Y (96 * 256)
#define BGM_HALF 128
#define BGM_FULL 256
#define CONFIRM_BG_PALETTE 15
#define SHEET_BYTES 4096
#define STATUS_DIGIT_TILES 14
#define SHADOW_TILE_BYTES 256
#define TILE_BYTES 32
// Also in 1/256 pixel: rows are 19 pixels apart and the first is at 16, so entry 2 puts the cursor
// at 16 + 2 * 19 = 54.
#define CURSOR_ROW_STEP 4864
#define CURSOR_ROW_BASE 4096
// The cursor's x for each answer, 72 and 136 pixels: 8 to the left of the words, which
// Task_MapMenu_2 draws at 80 and 144.
#define CONFIRM_YES_X 0x4800
#define CONFIRM_NO_X 0x8800
#define STATUS_FRAMES_PER_LANGUAGE 4
#define COMMAND_FRAMES_PER_LANGUAGE 8
#define COMMAND_FRAME_NONE 7
#define PLAYER_COPY_COLUMN 1  // the players' rows seen from the front

// Panels: where each slides from and rests, the side of the view it keeps to
// in a wide view (-1 left, +1 right), its row and sort key.
struct PanelPlace {
    // Whole pixels, multiplied by 256 when they go into panelX. Every panel travels 128 pixels, so
    // with a shared step count they all arrive together.
    s16 startX, restX;
    s8 side;
    u8 y;
};
// clang-format off
static constexpr PanelPlace kPanels[MAP_MENU_PANEL_COUNT] = {
    {-128, 0, -1, 0},  {248, 120, 1, 14}, {280, 152, 1, 0},
    {240, 112, 1, 103}, {256, 128, 1, 144}, {-120, 8, -1, 26},
};
// clang-format on

static const char* const kStateNames[] = {"open",  "slideiny", "slideinx",   "resume",    "input",
                                          "input", "confirm",  "openscreen", "slideoutx", "slideouty"};
// Same order and length as kStateNames, because SetState uses one index for both; a new state goes
// into both lists. The usual path is open, slide in by y, slide in by x, input, slide out by x,
// slide out by y. A reopened menu passes through MapMenuResume before input, and a chosen entry
// leaves input for MapMenuOpenSubMode, the quick save by way of MapMenuConfirmInput.
static const MapMenuState kStates[] = {MapMenuOpen,        MapMenuSlideInY,    MapMenuSlideInX,     MapMenuResume,
                                       MapMenuKeldanInput, MapMenuDorranInput, MapMenuConfirmInput, MapMenuOpenSubMode,
                                       MapMenuSlideOutX,   MapMenuSlideOutY};

// An unknown language value falls back to 0, since the result indexes text arrays and frame tables
// directly.
static u8 Lang() { return u8(gLanguage < 5 ? gLanguage : 0); }
static bool IsDorran() { return (gGameState.flags & GAME_FLAG_DORRAN) != 0; }

// Only stores the state: it first runs on the next Task_MapMenu_1, unless the caller also calls it
// directly as MapMenuSlideInX does with MapMenuResume.
static void SetState(MapMenuWork* w, MapMenuState s) {
    for (u32 i = 0; i < sizeof kStates / sizeof kStates[0]; i++)
        if (kStates[i] == s) FldTrace("menu state %s", kStateNames[i]);
    w->update = s;
}

// Both input states run the same MenuInput; they differ in the function stored, not in what the
// keys do.
static MapMenuState InputState() { return IsDorran() ? MapMenuDorranInput : MapMenuKeldanInput; }

// ---- Digits ----

static void WriteDigit(u8* tiles, u32 tile, u32 digit) {
    // The digits lie one after another, a 32-byte tile each, so digit 7 starts 224 bytes in.
    // Without a destination or a readable source the tile keeps what it had.
    u32 src = AssetAddr(ASSET_MAP_MENU_DIGIT_TILES) + digit * TILE_BYTES;
    if (!tiles || !IsRomAddress(src, TILE_BYTES)) return;
    RequestDma3Copy(GBA_PTR(const u8, src), tiles + tile * TILE_BYTES, TILE_BYTES);
}

// Fills from the last place backwards, which gives leading zeros and drops what does not fit: with
// count 3, 47 becomes 047 and 1234 becomes 234.
static void WriteDigits(u8* tiles, u32 offset, u32 value, u32 count) {
    for (u32 i = count; i-- > 0; value /= 10) WriteDigit(tiles, offset + i, value % 10);
}

void MapMenuWriteDigits3(u8* tiles, u32 offset, u32 value) { WriteDigits(tiles, offset, value, 3); }
void MapMenuWriteDigits5(u8* tiles, u32 offset, u32 value) { WriteDigits(tiles, offset, value, 5); }

// Passes a failed tile load on as null, which WriteDigit ignores, so callers need no check of
// their own.
static u8* SlotVram(const ObjTiles* t) { return t ? GBA_PTR(u8, OBJ_VRAM0 + u32(t->index) * TILE_BYTES) : nullptr; }

// Numbers below 0 show as 0.
static u32 Positive(s32 v) { return v < 0 ? 0 : u32(v); }

// Composes the numbers inside the loaded tile slot: level in tiles 0-2, HP in 3-5, maximum HP in
// 6-8, and from 9 either three or five digits. The five-digit case ends at tile 13 and sets
// STATUS_DIGIT_TILES to 14. It runs once per opening, so the figures do not follow later changes.
static void WriteStatusDigits(MapMenuWork* w) {
    u8* t = SlotVram(w->digitTiles);
    const PlayerProgression& p = gGameState.progression;
    MapMenuWriteDigits3(t, 0, p.level);
    MapMenuWriteDigits3(t, 3, Positive(gGameState.hp));
    MapMenuWriteDigits3(t, 6, Positive(p.maxHp));
    if (IsDorran())
        MapMenuWriteDigits3(t, 9, Positive(p.dp));
    else
        MapMenuWriteDigits5(t, 9, p.pomkinPoints);
}

// ---- Shared art ----

const u16* MapMenuFrame(u32 table, u32 index) {
    // The table holds 4-byte addresses, so index 3 is read at table + 12. Both the entry and the
    // frame it points to are checked; null means there is nothing to draw, and callers must test
    // for it.
    u32 at = table + 4 * index;
    if (!IsRomAddress(at, 4, 4)) return nullptr;
    u32 frame = *GBA_PTR(const u32, at);
    return IsRomAddress(frame, 2, 2) ? GBA_PTR(const u16, frame) : nullptr;
}

// Palettes are 32 bytes each, so index 1 starts 32 bytes in. Returns null when the data cannot be
// read, as LoadMenuTiles does.
static ObjPalette* LoadMenuPalette(u32 index) {
    u32 a = AssetAddr(ASSET_MAP_MENU_PALETTES) + index * 32;
    return IsRomAddress(a, 32) ? LoadObjPalette(GBA_PTR(const void, a), 32) : nullptr;
}

static ObjTiles* LoadMenuTiles(AssetId id, u32 size) {
    u32 a = AssetAddr(id);
    return IsRomAddress(a, size) ? LoadObjTiles(GBA_PTR(const void, a), size) : nullptr;
}

// Relies on the player being the first task in tasks2: the work is cast to FldWork without looking
// at the task's kind.
FldWork* MapMenuPlayerWork() {
    if (!gFieldState) return nullptr;
    Task* t = static_cast<Task*>(ListPoolFirst(&gFieldState->tasks2.head));
    return t ? static_cast<FldWork*>(t->work.get()) : nullptr;
}

// Draws the standing pose with the player's own tile slot and palette instead of loading a second
// set. The animation state is built anew on each call and is not advanced, so the copy holds the
// pose's first frame.
void MapMenuDrawPlayerCopy(s32 x, s32 y) {
    FldWork* p = MapMenuPlayerWork();
    if (!p || !p->def || !p->tiles) return;
    const FldAnimRef& stand = FldPlayerAnimRows(p->def)[FLD_ACTION_STAND][PLAYER_COPY_COLUMN];
    // Follows the addresses in the order they are used: frame table, the animation's entry, the
    // animation it points to, then the tiles. Any bad one means no copy is drawn.
    if (!IsRomAddress(stand.frames, 4, 4) || !IsRomAddress(stand.anims + 4u * stand.animId, 4, 4) ||
        !IsRomAddress(*GBA_PTR(const u32, stand.anims + 4u * stand.animId), 6) || !IsRomAddress(stand.tiles, 32))
        return;
    AnimState anim{};
    AnimInit(&anim, GBA_PTR(const AnimTableEntry, stand.anims), GBA_PTR(const AnimGfxEntry, stand.frames));
    AnimStart(&anim, stand.animId, 0);
    // The slot belongs to the field's player, so its tile source is only borrowed for this draw
    // and put back below. Leaving the menu's source in it would change what the player's own
    // drawing finds there.
    const u8* src = p->tiles->src;
    SetObjTileSource(p->tiles, GBA_PTR(const void, stand.tiles));
    DrawSprite(s16(x), s16(y), AnimGetGfx(&anim), p->tiles, p->palette, nullptr, 0x400, 80);
    p->tiles->src = src;
}

void MapMenuDrawBars(const u16* top, const u16* bottom, ObjTiles* tiles, ObjPalette* palette, s32 y, s32 y2) {
    if (!tiles) return;
    // In a wide view one bar does not reach across, so it is drawn three times, shifted by the
    // margin: with a margin of 40 at -40, 0 and 40. Without a margin only the middle one is drawn.
    int m = PortScreenMarginX();
    int first = m > 0 ? -1 : 0, last = m > 0 ? 1 : 0;
    for (int s = first; s <= last; s++) {
        gPortSpriteShiftX = s * m;
        if (top) DrawSprite(128, s16(y >> 8), top, tiles, palette, nullptr, 0x400, 90);
        if (bottom) DrawSprite(128, s16(y2 >> 8), bottom, tiles, palette, nullptr, 0x400, 90);
    }
    // The shift is global and would move every sprite drawn afterwards.
    gPortSpriteShiftX = 0;
}

void MapMenuSetCharaPalettesExcluded(u8 excluded) {
    // Fade palette numbers count the 16 background palettes first, so sprite palette 3 is number
    // 19. Excluding the player's palette keeps the copy at full colour while the room darkens.
    FldWork* p = MapMenuPlayerWork();
    if (p && p->palette) FadeSetPaletteExcluded(16u + p->palette->index, excluded);
}

// Excluded palettes are loaded again: the bars' colours were darkened with the
// room before the panels arrived.
void MapMenuSetPanelPalettesExcluded(MapMenuWork* w, u8 excluded) {
    // The friend cards must be loaded before this is called with 1, or their palettes are still
    // null here and are skipped.
    const ObjPalette* pals[] = {w->palette,           w->highlight,         w->textPalette,
                                w->friendPalettes[0], w->friendPalettes[1], w->friendPalettes[2]};
    for (const ObjPalette* p : pals) {
        if (!p) continue;
        FadeSetPaletteExcluded(16u + p->index, excluded);
        if (excluded) LoadObjPaletteBank(p->index, p->src);
    }
}

static void LoadFriendCards(MapMenuWork* w) {
    ObjTiles* t[MAP_MENU_FRIEND_MAX] = {};
    ObjPalette* p[MAP_MENU_FRIEND_MAX] = {};
    const u16* g[MAP_MENU_FRIEND_MAX] = {};
    // The service must return no more than MAP_MENU_FRIEND_MAX, the size of these arrays. The
    // count is kept because drawing and release both run up to it.
    w->friendCount = gMapServices.loadFriendCardSprites(t, p, g);
    for (u32 i = 0; i < w->friendCount; i++) {
        w->friendTiles[i] = t[i];
        w->friendPalettes[i] = p[i];
        w->friendGfx[i] = g[i];
    }
}

static void ReleaseFriendCards(MapMenuWork* w) {
    for (u32 i = 0; i < w->friendCount; i++) {
        ReleaseObjGfx(&w->friendTiles[i], &w->friendPalettes[i]);
    }
    // With the count at 0 a second release does nothing, and drawing no longer touches the
    // released slots.
    w->friendCount = 0;
}

// ---- Screens ----

const Mode* MapMenuSubMode(u8 item, s32* arg) {
    *arg = 0;
    // The argument stays 0 for every entry with a case of its own. The quick save has none and
    // takes the default: the message screen with argument 1.
    switch (item) {
        case MAP_MENU_ITEM_DECK:
            // In the second story the deck entry leads to the tutorial until its flag is set, and
            // to the deck screen after that.
            if (IsDorran() && !(gGameState.progression.tutorialFlags & DORRAN_DECK_TUTORIAL_DONE))
                return &gModeDorranDeckTutorial;
            return &gModeDeck;
        case MAP_MENU_ITEM_MAP: return &gModeAllmap;
        case MAP_MENU_ITEM_MAP_CARDS: return &gModeMapinspect;
        case MAP_MENU_ITEM_WORLDS: return &gModeWorldinspect;
        case MAP_MENU_ITEM_STATUS: return &gModeStatus;
        case MAP_MENU_ITEM_JOURNAL: return &gModePipwick;
        default: *arg = 1; return &gModeMenuMsg;
    }
}

// ---- Quick-save dialog ----

void MapMenuInitConfirm(MapMenuWork* w) {
    SetupBg(0, 3, 31, CONFIRM_BG_PALETTE);
    u32 tiles = AssetAddr(ASSET_MAP_MENU_CONFIRM_TILES), map = AssetAddr(ASSET_MAP_MENU_CONFIRM_MAP),
        pal = AssetAddr(ASSET_MAP_MENU_CONFIRM_PALETTE);
    if (IsRomAddress(tiles, 1024)) LoadBgTiles(0, GBA_PTR(const void, tiles), 1024);
    if (IsRomAddress(map, 2048)) LoadBgMap(0, GBA_PTR(const void, map), 2048);
    if (IsRomAddress(pal, 32)) LoadBgPalette(0, GBA_PTR(const void, pal), 32);
    // The room is already darkened at this point; without the exclusion the dialog's background
    // palette would be open to the fade as well.
    FadeSetPaletteExcluded(CONFIRM_BG_PALETTE, 1);
    u8 lang = Lang();
    w->questionLength = LoadFileTextSlots(reinterpret_cast<const u8*>(gMapMenuQuickSaveTextByLanguage.strings[lang]),
                                          w->question, 66);
    w->yesLength = LoadFileTextSlots(reinterpret_cast<const u8*>(CartridgeText(gYesChoiceTextByLanguage).strings[lang]),
                                     w->yes, 6);
    w->noLength = LoadFileTextSlots(reinterpret_cast<const u8*>(CartridgeText(gNoChoiceTextByLanguage).strings[lang]),
                                    w->no, 9);
    // Starting on No means that pressing A again at once closes the dialog instead of saving.
    // Leaving CURSOR_NONE is also what makes Task_MapMenu_2 draw the dialog and stop drawing the
    // player's copy.
    w->confirmCursor = MAP_CONFIRM_CURSOR_NO;
    w->confirmX = CONFIRM_NO_X;
}

void MapMenuFreeConfirm(MapMenuWork* w) {
    FreeTextSlots(w->question, w->questionLength);
    FreeTextSlots(w->yes, w->yesLength);
    FreeTextSlots(w->no, w->noLength);
    // Zero lengths keep the freed slots from being drawn or freed again.
    w->questionLength = w->yesLength = w->noLength = 0;
    // 32 * 32 entries of 2 bytes are 2048 bytes, the size of the dialog's map, so the blank map
    // covers all of it.
    static const u16 kBlank[32 * 32] = {};
    LoadBgMap(0, kBlank, sizeof kBlank);
    FadeSetPaletteExcluded(CONFIRM_BG_PALETTE, 0);
    // Task_MapMenu_3 reads this to decide whether the dialog still has to be freed.
    w->confirmCursor = MAP_CONFIRM_CURSOR_NONE;
}

// ---- States ----

static void SetBgmVolume(u16 volume) {
    // 0xFFFF addresses all tracks of the music player. The volume is relative, with 256 the normal
    // level, so BGM_HALF halves it.
    if (MusicPlayerInfo* bgm = gMPlayTable[0].info) m4aMPlayVolumeControl(bgm, 0xFFFF, volume);
}

u8 MapMenuOpen(MapMenuWork* w) {
    w->tiles = LoadMenuTiles(ASSET_MAP_MENU_SPRITE_TILES, SHEET_BYTES);
    w->palette = LoadMenuPalette(0);
    w->highlight = LoadMenuPalette(1);
    w->textPalette = LoadTextPalette(TEXT_PALETTE_WHITE);
    w->shadowTiles = LoadMenuTiles(ASSET_BTL_SHADOW_TILES, SHADOW_TILE_BYTES);
    u32 shadowPalette = AssetAddr(ASSET_COMMON_OBJ_PALETTE);
    if (IsRomAddress(shadowPalette, 32)) w->shadowPalette = LoadObjPalette(GBA_PTR(const void, shadowPalette), 32);
    // The player's place on the screen: field position less the view's origin, with the height z
    // added to y. The copy starts exactly over the real player, and the start values are kept so
    // that MapMenuSlideOutX can bring it back there.
    const FldPos& p = gFieldState->actor.fieldPosition;
    w->playerStartX = w->playerX = p.x - gFieldState->x;
    w->playerStartY = w->playerY = p.y + p.z - gFieldState->y;
    w->cursor = gGameState.mapMenuCursor < MAP_MENU_ITEM_COUNT ? gGameState.mapMenuCursor : 0;
    w->cursorY = w->cursor * CURSOR_ROW_STEP + CURSOR_ROW_BASE;
    w->barY = BAR_TOP_HIDDEN;
    w->barY2 = BAR_BOTTOM_HIDDEN;
    w->steps = w->reopened ? 1 : MENU_STEPS;
    // On a reopened menu MapMenuResume does the darkening, in one step.
    if (!w->reopened) FadeToAmount(FADE_MODE_BLACK, 16, 16);
    SetState(w, MapMenuSlideInY);
    return 1;
}

u8 MapMenuSlideInY(MapMenuWork* w) {
    ApproachValue(&w->barY, 0, w->steps);
    ApproachValue(&w->barY2, BAR_BOTTOM_SHOWN, w->steps);
    // The count drops after the move, so the last move is made with 1 step left and the code below
    // runs in that same update.
    if (--w->steps > 0) return 1;
    // From here the real player is hidden and Task_MapMenu_2 draws the copy, for which it tests
    // this same flag.
    gMapRoomState->flags |= ROOM_FLAG_HIDE_PLAYER;
    gFieldState->flags |= FIELD_FLAG_HIDE_ENEMIES;
    // The slot has to exist before WriteStatusDigits, which writes the numbers into its tiles.
    w->digitTiles = LoadMenuTiles(ASSET_MAP_MENU_STATUS_DIGIT_TILES, STATUS_DIGIT_TILES * TILE_BYTES);
    WriteStatusDigits(w);
    LoadFriendCards(w);
    // The second story shows no deck panel, so no name is loaded and the length stays 0 from the
    // cleared work.
    if (!IsDorran()) {
        const u8* name = GetDeckName(GetActiveDeckIndex());
        w->deckNameLength = name ? LoadFileTextSlots(name, w->deckName, 24) : 0;
    }
    // Comes after the friend cards, whose palettes are among those excluded.
    MapMenuSetPanelPalettesExcluded(w, 1);
    for (u32 i = 0; i < MAP_MENU_PANEL_COUNT; i++) w->panelX[i] = kPanels[i].startX * 256;
    w->panelsVisible = 1;
    w->steps = w->reopened ? 1 : MENU_STEPS;
    SetState(w, MapMenuSlideInX);
    return 1;
}

// Moves everything one step towards its resting or starting place. The caller counts w->steps down
// afterwards, so each call must be followed by that.
static void SlidePanels(MapMenuWork* w, bool in, s32 playerX, s32 playerY) {
    for (u32 i = 0; i < MAP_MENU_PANEL_COUNT; i++)
        ApproachValue(&w->panelX[i], (in ? kPanels[i].restX : kPanels[i].startX) * 256, w->steps);
    ApproachValue(&w->playerX, playerX, w->steps);
    ApproachValue(&w->playerY, playerY, w->steps);
}

u8 MapMenuSlideInX(MapMenuWork* w) {
    SlidePanels(w, true, PLAYER_REST_X, PLAYER_REST_Y);
    if (--w->steps > 0) return 1;
    w->cursorVisible = 1;
    // Resume runs in the same update, so the reopened menu takes input from the next one on.
    if (w->reopened) {
        SetState(w, MapMenuResume);
        return MapMenuResume(w);
    }
    SetState(w, InputState());
    return 1;
}

// The menu rebuilt after a screen: the field darkened at once, sprites back.
u8 MapMenuResume(MapMenuWork* w) {
    // Ends the repeated fade-in of Task_MapMenu_1, which would otherwise be started again on each
    // update and work against the darkening below.
    w->reopened = 0;
    FadeToAmount(FADE_MODE_BLACK, 16, 1);
    // Bit 12 of the display control register switches the sprite layer on.
    gDispCnt |= 0x1000;
    SetState(w, InputState());
    return 1;
}

static u8 MenuInput(MapMenuWork* w) {
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    // Each branch returns, so one update does one thing: moving comes before closing, and closing
    // before choosing. The entry count is added before 1 is taken away so that going up from entry
    // 0 gives the last entry and not a negative remainder.
    if (rep & (DPAD_UP | DPAD_DOWN)) {
        w->cursor = u8(rep & DPAD_UP ? (w->cursor + MAP_MENU_ITEM_COUNT - 1) % MAP_MENU_ITEM_COUNT
                                     : (w->cursor + 1) % MAP_MENU_ITEM_COUNT);
        m4aSongNumStart(MAP_MENU_SE_CURSOR);
        return 1;
    }
    if (trg & (B_BUTTON | START_BUTTON)) {
        m4aSongNumStart(MAP_MENU_SE_CLOSE);
        w->cursorVisible = 0;
        w->steps = MENU_STEPS;
        SetState(w, MapMenuSlideOutX);
        return 1;
    }
    if (!(trg & A_BUTTON)) return 1;
    FldTrace("menu entry %u chosen", w->cursor);
    // The map entry is refused in every room numbered from the tutorial room to the entrance hall,
    // both included; the menu stays open on it.
    if (w->cursor == MAP_MENU_ITEM_MAP && gMapFloorState.room >= MAP_ROOM_TUTORIAL &&
        gMapFloorState.room <= MAP_ROOM_ENTRANCE_HALL) {
        FldTrace("menu entry %u refused in room %u", w->cursor, gMapFloorState.room);
        m4aSongNumStart(MAP_MENU_SE_REFUSED);
        return 1;
    }
    m4aSongNumStart(MAP_MENU_SE_CONFIRM);
    if (w->cursor == MAP_MENU_ITEM_QUICK_SAVE) {
        MapMenuInitConfirm(w);
        SetState(w, MapMenuConfirmInput);
        return 1;
    }
    // Asks for the field to be resumed after the screen. The quick save has branched off above and
    // goes on without this request.
    RequestFieldResume();
    SetState(w, MapMenuOpenSubMode);
    return 1;
}

u8 MapMenuKeldanInput(MapMenuWork* w) { return MenuInput(w); }
u8 MapMenuDorranInput(MapMenuWork* w) { return MenuInput(w); }

u8 MapMenuConfirmInput(MapMenuWork* w) {
    u16 trg = GetKeysPressed();
    // Remembered so that the sound plays only on a real move: Right while already on No is silent.
    u8 was = w->confirmCursor;
    if (trg & DPAD_LEFT)
        w->confirmCursor = MAP_CONFIRM_CURSOR_YES;
    else if (trg & DPAD_RIGHT)
        w->confirmCursor = MAP_CONFIRM_CURSOR_NO;
    if (w->confirmCursor != was) m4aSongNumStart(MAP_MENU_SE_CURSOR);
    // Tested after the move, so A pressed together with a direction applies to the new answer.
    if ((trg & B_BUTTON) || ((trg & A_BUTTON) && w->confirmCursor == MAP_CONFIRM_CURSOR_NO)) {
        MapMenuFreeConfirm(w);
        m4aSongNumStart(MAP_MENU_SE_CLOSE);
        SetState(w, InputState());
        return 1;
    }
    if ((trg & A_BUTTON) && w->confirmCursor == MAP_CONFIRM_CURSOR_YES) {
        // The message screen tells the save only when it is on disk.
        const u8 onDisk = SaveWriteNow(SAVE_SLOT_SYSTEM);
        FldTrace("save written: system");
        if (!onDisk) FldTrace("quick save: %s unwritten", PortSaveName());
        m4aSongNumStart(MAP_MENU_SE_CONFIRM);
        // The dialog is left open here; Task_MapMenu_3 frees it when the task ends. The menu
        // cursor still stands on the quick save, which makes MapMenuSubMode pick the message
        // screen.
        SetState(w, MapMenuOpenSubMode);
    }
    return 1;
}

// Returns 1 to keep the task alive without requesting the screen a second time.
static u8 WaitModeChange(MapMenuWork*) { return 1; }

// Requests the screen once; the task then waits for the mode to change.
u8 MapMenuOpenSubMode(MapMenuWork* w) {
    // Stored in the game state because the task's work is lost with it. A value other than
    // MAP_MENU_CLOSED is what makes the next Task_MapMenu_0 reopen the menu on this entry.
    gGameState.mapMenuCursor = w->cursor;
    s32 arg;
    const Mode* mode = MapMenuSubMode(w->cursor, &arg);
    FldTrace("menu opens %s arg %d", mode->name, int(arg));
    ModeRequest(mode, arg);
    w->update = WaitModeChange;
    return 1;
}

u8 MapMenuSlideOutX(MapMenuWork* w) {
    SlidePanels(w, false, w->playerStartX, w->playerStartY);
    if (--w->steps > 0) return 1;
    // The copy is back over the player's place by now, so the real player can take over without a
    // jump.
    gMapRoomState->flags &= ~u32(ROOM_FLAG_HIDE_PLAYER);
    gFieldState->flags &= ~u32(FIELD_FLAG_HIDE_ENEMIES);
    // Must come before the fade back, so that the panels' palettes take part in it again.
    MapMenuSetPanelPalettesExcluded(w, 0);
    FadeToOriginal(FADE_MODE_BLACK, 16);
    w->panelsVisible = 0;
    w->steps = MENU_STEPS;
    SetState(w, MapMenuSlideOutY);
    return 1;
}

u8 MapMenuSlideOutY(MapMenuWork* w) {
    ApproachValue(&w->barY, BAR_TOP_HIDDEN, w->steps);
    ApproachValue(&w->barY2, BAR_BOTTOM_HIDDEN, w->steps);
    if (--w->steps > 0) return 1;
    // Marks a real close, so the next menu opens afresh with its sound and its slides. The 0
    // returned below ends the task.
    gGameState.mapMenuCursor = MAP_MENU_CLOSED;
    SetBgmVolume(BGM_FULL);
    FldTrace("menu closed");
    return 0;
}

// ---- Task ----

static void Task_MapMenu_0(void* work, const void*) {
    MapMenuWork* w = static_cast<MapMenuWork*>(work);
    *w = MapMenuWork{};
    // Set for the whole life of the task and taken back in Task_MapMenu_3, whichever way the menu
    // ends.
    gFieldState->flags |= FIELD_FLAG_FREEZE_ENEMIES | FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_MENU_OPEN;
    MapMenuSetCharaPalettesExcluded(1);
    // A fresh opening lowers the music. A reopened one does not, since only MapMenuSlideOutY
    // restores the volume and a visit to a screen does not pass through it.
    if (gGameState.mapMenuCursor == MAP_MENU_CLOSED) {
        gGameState.mapMenuCursor = 0;
        m4aSongNumStart(MAP_MENU_SE_OPEN);
        SetBgmVolume(BGM_HALF);
    } else {
        // The cursor can come from a save, so it is checked before it is used as an entry; the
        // menu still counts as reopened.
        if (gGameState.mapMenuCursor >= MAP_MENU_ITEM_COUNT) {
            PortLog("field: menu cursor %u from the save is out of range; the first entry is taken",
                    gGameState.mapMenuCursor);
            gGameState.mapMenuCursor = 0;
        }
        w->reopened = 1;
    }
    FldTrace("menu %s at entry %u", w->reopened ? "reopened" : "opened", gGameState.mapMenuCursor);
    SetState(w, MapMenuOpen);
}

static u8 Task_MapMenu_1(void* work, Task*) {
    MapMenuWork* w = static_cast<MapMenuWork*>(work);
    // Started again on each update until MapMenuResume clears the flag. That takes three updates:
    // open, one step of the bars, one step of the panels.
    if (w->reopened) FadeStartIn(FADE_MODE_BLACK, 16);
    w->frames++;
    // Switches the cursor's picture every 16 updates: frames 16-31 show picture 1, 32-47 picture 0
    // again.
    if (w->panelsVisible) w->cursorFrame = u8((w->frames >> 4) & 1);
    return w->update ? w->update(w) : 0;
}

static s16 PanelX(const MapMenuWork* w, u32 i) {
    // With a margin of 40, a left panel at 8 is drawn at -32 and a right panel at 120 at 160, so
    // each keeps to its own edge.
    return s16((w->panelX[i] >> 8) + kPanels[i].side * PortScreenMarginX());
}

// A null frame draws nothing. Without tiles of its own a panel uses the menu's sheet.
static void DrawPanel(const MapMenuWork* w, u32 i, const u16* frame, u16 key, ObjTiles* tiles = nullptr) {
    if (frame)
        DrawSprite(PanelX(w, i), kPanels[i].y, frame, tiles ? tiles : w->tiles.get(), w->palette, nullptr, 0x400, key);
}

static void Task_MapMenu_2(void* work) {
    MapMenuWork* w = static_cast<MapMenuWork*>(work);
    int m = PortScreenMarginX();
    u8 lang = Lang();
    PortScreenBegin();
    MapMenuDrawBars(MapMenuFrame(AssetAddr(ASSET_MAP_MENU_BARS_FRAMES), 0),
                    MapMenuFrame(AssetAddr(ASSET_MAP_MENU_BARS_FRAMES), 1), w->tiles, w->palette, w->barY, w->barY2);
    // The copy replaces the hidden player only, and makes way while the quick-save dialog is up.
    if ((gMapRoomState->flags & ROOM_FLAG_HIDE_PLAYER) && w->confirmCursor == MAP_CONFIRM_CURSOR_NONE) {
        s16 x = s16((w->playerX >> 8) + m), y = s16(w->playerY >> 8);
        MapMenuDrawPlayerCopy(x, y);
        if (const u16* f = MapMenuFrame(AssetAddr(ASSET_BTL_SHADOW_FRAMES), 0))
            DrawSprite(x, y, f, w->shadowTiles, w->shadowPalette, nullptr, 0x400, 81);
    }
    if (w->panelsVisible) {
        u32 status = AssetAddr(IsDorran() ? ASSET_MAP_MENU_DORRAN_STATUS_FRAMES : ASSET_MAP_MENU_KELDAN_STATUS_FRAMES);
        // Each language has four frames in a row: status, its numbers, friends and deck. Language
        // 2 starts at frame 8.
        u32 s0 = lang * STATUS_FRAMES_PER_LANGUAGE;
        DrawPanel(w, MAP_MENU_PANEL_TITLE, MapMenuFrame(AssetAddr(ASSET_MAP_MENU_TITLE_FRAMES), lang), 80);
        DrawPanel(w, MAP_MENU_PANEL_CHARA_WIN, MapMenuFrame(AssetAddr(ASSET_MAP_MENU_CHARA_WIN_FRAMES), 0), 90);
        DrawPanel(w, MAP_MENU_PANEL_STATUS, MapMenuFrame(status, s0), 80);
        // The numbers share the status panel's place but come from digitTiles, the slot
        // WriteStatusDigits filled.
        DrawPanel(w, MAP_MENU_PANEL_STATUS, MapMenuFrame(status, s0 + 1), 81, w->digitTiles);
        DrawPanel(w, MAP_MENU_PANEL_FRIENDS, MapMenuFrame(status, s0 + 2), 81);
        // Cards 0-2 in the first story; the second story's one card sits further in.
        for (u32 i = 0; i < w->friendCount; i++)
            if (w->friendGfx[i] && w->friendTiles[i])
                DrawSprite(s16(PanelX(w, MAP_MENU_PANEL_FRIENDS) + (IsDorran() ? 18 : 14 + 20 * s32(i))), 124,
                           w->friendGfx[i], w->friendTiles[i], w->friendPalettes[i], nullptr, 0x400, 80);
        if (!IsDorran()) {
            DrawPanel(w, MAP_MENU_PANEL_DECK, MapMenuFrame(status, s0 + 3), 81);
            DrawTextSlots(s16(PanelX(w, MAP_MENU_PANEL_DECK) + 16), 145, w->deckName, w->textPalette, 50,
                          w->deckNameLength);
        }
        // Eight 4-byte entries per language, so language 2 starts 64 bytes in. The first ones show
        // the list with that entry chosen; number 7 shows it with none and is used until the
        // cursor appears.
        u32 commands = AssetAddr(ASSET_MAP_MENU_COMMANDS_FRAMES) + 4 * lang * COMMAND_FRAMES_PER_LANGUAGE;
        s16 lx = PanelX(w, MAP_MENU_PANEL_COMMANDS);
        u8 ly = kPanels[MAP_MENU_PANEL_COMMANDS].y;
        if (w->cursorVisible) {
            if (const u16* f = MapMenuFrame(commands, w->cursor))
                DrawSprite(lx, ly, f, w->tiles, w->palette, nullptr, 0x400, 81);
            if (const u16* f = MapMenuFrame(AssetAddr(ASSET_MAP_MENU_COMMAND_HIGHLIGHT_FRAMES), w->cursor))
                DrawSprite(lx, ly, f, w->tiles, w->highlight, nullptr, 0x400, 81);
            // The easing happens while drawing: input changes only w->cursor, and the picture
            // follows it here over the next frames.
            ApproachValueHalf(&w->cursorY, w->cursor * CURSOR_ROW_STEP + CURSOR_ROW_BASE);
            if (const u16* f = MapMenuFrame(AssetAddr(ASSET_MAP_MENU_CURSOR_FRAMES), w->cursorFrame))
                DrawSprite(s16(24 - m), s16(w->cursorY >> 8), f, w->tiles, w->palette, nullptr, 0x401, 60);
        } else if (const u16* f = MapMenuFrame(commands, COMMAND_FRAME_NONE)) {
            DrawSprite(lx, ly, f, w->tiles, w->palette, nullptr, 0x400, 80);
        }
    }
    if (w->confirmCursor != MAP_CONFIRM_CURSOR_NONE) {
        // Centred on the 240-pixel screen: a question 100 pixels wide starts at 120 - 50 = 70.
        s32 width = GetTextSlotsWidth(w->question, w->questionLength);
        DrawTextSlots(s16(120 - width / 2), 64, w->question, w->textPalette, 70, w->questionLength);
        DrawTextSlots(80, 84, w->yes, w->textPalette, 70, w->yesLength);
        DrawTextSlots(144, 84, w->no, w->textPalette, 70, w->noLength);
        ApproachValueHalf(&w->confirmX, w->confirmCursor == MAP_CONFIRM_CURSOR_YES ? CONFIRM_YES_X : CONFIRM_NO_X);
        if (const u16* f = MapMenuFrame(AssetAddr(ASSET_MAP_MENU_CURSOR_FRAMES), w->cursorFrame))
            DrawSprite(s16(w->confirmX >> 8), 80, f, w->tiles, w->palette, nullptr, 0x1, 60);
    }
    PortScreenEnd();
}

static void Task_MapMenu_3(void* work) {
    MapMenuWork* w = static_cast<MapMenuWork*>(work);
    // Both exclusions are lifted before anything is released, because the palette numbers are read
    // from the palettes still held.
    MapMenuSetPanelPalettesExcluded(w, 0);
    MapMenuSetCharaPalettesExcluded(0);
    // Still open when the quick save went on to its message screen, as that path does not close
    // the dialog itself.
    if (w->confirmCursor != MAP_CONFIRM_CURSOR_NONE) MapMenuFreeConfirm(w);
    FreeTextSlots(w->deckName, w->deckNameLength);
    ReleaseFriendCards(w);
    ReleaseObjTiles(w->tiles);
    ReleaseObjGfx(&w->digitTiles, &w->palette);
    ReleaseObjPalette(w->highlight);
    ReleaseObjPalette(w->textPalette);
    ReleaseObjGfx(&w->shadowTiles, &w->shadowPalette);
    // The task can also end through a change of mode, so the room and field states are tested
    // before their flags are touched.
    if (gMapRoomState) gMapRoomState->flags &= ~u32(ROOM_FLAG_ATTACK_HIT);
    if (gFieldState)
        gFieldState->flags &= ~u32(FIELD_FLAG_FREEZE_ENEMIES | FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_MENU_OPEN);
}

const TaskDesc gTaskDescMapMenu = {"Task_MapMenu", Task_MapMenu_0, Task_MapMenu_1,
                                   Task_MapMenu_2, Task_MapMenu_3, sizeof(MapMenuWork)};
