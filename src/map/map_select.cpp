// The map-card selection at a door: the panel, the row of held kinds with
// its pages, the value grid, paying a story door's keys and the chosen card's
// flight to the door.
#include "map/map_select.h"

#include <cstring>

#include "bg.h"
#include "card/map_card.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "map/fld_scene.h"
#include "map/map_fld_mode.h"
#include "map_select_assets.h"
#include "msg/msgwin.h"
#include "pallet.h"
#include "port/wideview.h"
#include "system_songs.h"

// Runs the card selection as one task with a state switch and a child task for each held kind.
// Creation builds the cards; the updates slide the panel in, show tutorials still due, then switch
// between the row of kinds and the grid of values until a card is taken or the player cancels. The
// parent steers the cards through flags, and the cards move themselves. Closing waits for a chosen
// card to reach the door and report its delivery. The list `cards`, the cursor card `card` and the
// global card counts are the state they share.
#define SONG_OPEN 118
#define SONG_MOVE SONG_SYS_CLICKI04B
#define SONG_KIND_OPENED 102
#define SONG_ACCEPTED 140
#define SONG_REFUSED 105
#define SONG_CANCEL 103
#define SONG_GRID_CLOSED 104

// Positions are kept in 1/256 pixel, so PX(22) is 5632.
#define PX(v) ((v)*256)
// Lowered cards sit at 261, past the 192 limit in the card's update, and so give up their
// graphics; raised ones sit at 121.
#define CARD_Y_LOWERED PX(261)
#define CARD_Y_RAISED PX(121)
// Presses are masked with this and compared for equality, so A counts only when none of the other
// listed buttons is pressed in the same frame.
#define KEY_MASK (A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON | R_BUTTON | L_BUTTON)
#define DPAD_MASK 0xF0
// At this size the door's plate is not drawn at all; smaller sizes show it ever sharper.
#define MOSAIC_MAX 9
// Message ranges include their last number: 95 to 98, 99 to 102 and 109 to 113.
#define TUTORIAL_FIRST 95
#define TUTORIAL_FIRST_LAST 98
#define TUTORIAL_VALUE 99
#define TUTORIAL_VALUE_LAST 102
#define TUTORIAL_EVENT_DOOR 109
#define TUTORIAL_EVENT_DOOR_LAST 113
#define TUTORIAL_MESSAGE_FRAMES 8
// 256 bytes cover eight 32-byte tiles. They replace tiles from number 213 in the kind panel and
// from 245 in the value panel.
#define LANGUAGE_PATCH_BYTES 256u
#define LANGUAGE_PATCH_KIND 0x1AA0u
#define LANGUAGE_PATCH_VALUES 0x1EA0u

static const s32 gMapcardSlotX[MAP_SELECT_SLOTS] = {20, 57, 94, 131, 168, 205};
// The grid has five columns and two rows, and a value is column + 5 * row: value 7 lies in column
// 2, row 1.
static const s32 gMapSelectValueColumnX[5] = {59, 99, 139, 179, 219};
static const s32 gMapSelectValueRowY[2] = {88, 112};
// For each value, the background tile that shows how many cards of it are held.
static const u8 gMapSelectCountTileIndices[10] = {72, 77, 82, 87, 92, 168, 173, 178, 183, 188};


// Language numbers of 5 and up use entry 0, which keeps the table lookups in range.
static u32 Lang() { return gLanguage < 5 ? gLanguage : 0; }

// Follows the first pointer of a frame list after checking both the list and its target. Callers
// reach entry n by adding 4 * n to the address.
static const u16* FirstFrame(u32 list) {
    if (!IsRomAddress(list, 4, 4)) return nullptr;
    u32 f = *GBA_PTR(const u32, list);
    return IsRomAddress(f, 2, 2) ? GBA_PTR(const u16, f) : nullptr;
}
// A bad address yields null instead of a load, which is why the draw methods test their tiles
// before use.
static ObjTiles* RomTiles(u32 src, u32 size) {
    return IsRomAddress(src, size) ? LoadObjTiles(GBA_PTR(const void, src), size) : nullptr;
}
static ObjPalette* RomPalette(u32 src) {
    return IsRomAddress(src, 32) ? LoadObjPalette(GBA_PTR(const void, src), 32) : nullptr;
}
static void InitRomAnim(AnimState* a, u32 anims, u32 frames) {
    // The two tables and the first animation must all be readable. Otherwise the state is set up
    // with null tables and not started.
    bool ok = IsRomAddress(anims, 4, 4) && IsRomAddress(frames, 4, 4) && IsRomAddress(*GBA_PTR(const u32, anims), 6, 2);
    AnimInit(a, ok ? GBA_PTR(const AnimTableEntry, anims) : nullptr,
             ok ? GBA_PTR(const AnimGfxEntry, frames) : nullptr);
    if (ok) AnimStart(a, 0, ANIM_FLAG_LOOP);
}

static MapcardWork* FirstCard(MapSelectWork* w) { return static_cast<MapcardWork*>(ListPoolFirst(&w->cards)); }
// Null passes through, so a search that found no card can be handed straight to the next or
// previous lookup.
static MapcardWork* NextCard(MapcardWork* c) { return c ? static_cast<MapcardWork*>(ListPoolNext(&c->node)) : nullptr; }
static MapcardWork* PrevCard(MapcardWork* c) { return c ? static_cast<MapcardWork*>(ListPoolPrev(&c->node)) : nullptr; }
// The step to the next card reads the current node after the body has run, so the body must not
// remove that card from the list.
#define FOR_CARDS(c, w) for (MapcardWork* c = FirstCard(w); c; c = NextCard(c))

static const MapCardAttributes* Attributes(u16 id) {
    return id < MAP_CARD_DEF_COUNT ? &gMapCardDefs[id].attributes : nullptr;
}
static u8 Count(u16 id) { return id < MAP_CARD_ID_COUNT ? gMapCardCounts[id] : 0; }
// A kind is ten consecutive ids, its base plus values 0 to 9; it is held while at least one of
// them has a count.
static bool KindHeld(u16 base) {
    for (u16 v = 0; v < 10; v++)
        if (Count(u16(base + v))) return true;
    return false;
}
static bool AnyKindHeld() {
    for (u16 k = 0; k < MAP_SELECT_KINDS; k++)
        if (KindHeld(u16(k * 10))) return true;
    return false;
}

static void SetStatus(MapSelectWork* w, u8 s) {
    // The status byte is optional; a selection created without one runs the same way.
    if (w->status) *w->status.get() = s;
}

// ---- Panel background ----

static void LoadPanelBg(MapSelectWork* w, bool values) {
    // Loads either the kind panel or the value panel. The language tiles must come after the main
    // tiles, because they overwrite part of them.
    u32 tiles = values ? MAP_SELECT_VALUES_TILES : MAP_SELECT_TILES;
    u32 size = values ? MAP_SELECT_VALUES_TILE_BYTES : MAP_SELECT_TILE_BYTES;
    if (IsRomAddress(tiles, size)) LoadBgTiles(1, GBA_PTR(const void, tiles), size);
    // A zero entry means the language needs no replacement tiles.
    u32 patch = kMapSelectLanguagePatch[Lang()];
    if (patch && IsRomAddress(patch, LANGUAGE_PATCH_BYTES))
        memcpy(GetBgCharBase(1) + (values ? LANGUAGE_PATCH_VALUES : LANGUAGE_PATCH_KIND), GBA_PTR(const void, patch),
               LANGUAGE_PATCH_BYTES);
    u32 map = values ? MAP_SELECT_VALUES_MAP : MAP_SELECT_MAP;
    // The default map and the panel map are stacked, so scrolling from 0 to 256 pixels slides the
    // panel into view.
    w->mapBlocks[0] = IsRomAddress(MAP_SELECT_DEFAULT_BG_MAP, MAP_SELECT_MAP_BYTES)
                          ? GBA_PTR(const u16, MAP_SELECT_DEFAULT_BG_MAP)
                          : nullptr;
    w->mapBlocks[1] = IsRomAddress(map, MAP_SELECT_MAP_BYTES) ? GBA_PTR(const u16, map) : nullptr;
    if (w->mapBlocks[0] && w->mapBlocks[1]) {
        SetBgMapBlocks(1, w->mapBlocks, 1, 2);
        // Keeps the scroll reached so far, so changing panels while one is shown does not move it.
        ScrollBgMapTo(1, 0, w->bgScrollY >> 8);
    }
    EnableBg(1);
}

static void LoadBgPaletteBank(u8 bank, const void* src, u32 size) {
    // A bank is 16 colours of 2 bytes, so bank 14 starts 448 bytes into the background palette.
    LoadPalette(src, GBA_PTR(void, BG_PLTT + 32u * bank), size);
}

static const u16* RomColours(u32 addr, u32 n) {
    return IsRomAddress(addr, 2 * n, 2) ? GBA_PTR(const u16, addr) : nullptr;
}

static void CopyColours(u16* dst, u32 src, u32 n) {
    const u16* s = RomColours(src, n);
    // Unreadable sources give zeros, so the buffer cannot keep colours of the card before.
    for (u32 i = 0; i < n; i++) dst[i] = s ? s[i] : 0;
}

// The kind palette (BG 14) or the grid palette (BG 12) of the current card.
static void BuildPalette(MapSelectWork* w, bool grid) {
    MapcardWork* c = w->card.get();
    if (!c) return;
    u16* pal = reinterpret_cast<u16*>(w->paletteBuffer);
    u16 base = c->args.baseCardId;
    u8 back = base < MAP_CARD_DEF_COUNT ? gMapCardDefs[base].backIndex : 0;
    // The 16 colours are put together from parts: 11 shared ones, then either 2 for the card's
    // back and 3 more in the grid, or 5 in the kind view.
    CopyColours(pal, MAP_SELECT_GRID_PALETTES + 0x20, 11);
    if (grid) {
        // Offsets chosen by the card's back; a back index past the table uses the first entry.
        static const u32 kBackColours[5] = {0x62, 0x62, 0x42, 0xA2, 0x82};
        CopyColours(pal + 11, MAP_SELECT_GRID_PALETTES + kBackColours[back < 5 ? back : 0], 2);
        CopyColours(pal + 13, MAP_SELECT_BG_PALETTES + 0x1A, 3);
    } else {
        CopyColours(pal + 11, MAP_SELECT_BG_PALETTES + 0x56, 5);
    }
    const u16* bgPal = RomColours(MAP_SELECT_BG_PALETTES, 16);
    // Colours 1 to 10 stand for values 0 to 9. A held value is lit: holding value 3 sets colour 4
    // to white. Gold cards in the kind view take the panel's own colour instead.
    for (u16 v = 0; v < 10; v++) {
        if (!Count(u16(base + v))) continue;
        pal[1 + v] = (!grid && back == MAP_CARD_COLOR_GOLD && bgPal) ? bgPal[1 + v] : 0x7FFF;
    }
    LoadBgPaletteBank(grid ? 12 : 14, pal, 32);
}

// Refreshes the count digits and the copy the grid cursor works with. It returns the lowest value
// held, or -1 if the kind has none, so callers must be ready for -1 or know that a card is left.
s32 LoadMapSelectValueCounts(MapSelectWork* w, u16 base) {
    s32 first = -1;
    for (u16 v = 0; v < 10; v++) {
        u16 id = u16(base + v);
        u8 c = Count(id);
        // One tile shows one digit, so counts stop at 9. The limit is written back to the held
        // cards too: 12 become 9.
        if (c > 9) {
            c = 9;
            gMapCardCounts[id] = 9;
        }
        u32 src = MAP_SELECT_COUNT_DIGIT_TILES + 32u * c;
        // The digits go into the panel's tile data, so they have to be written again whenever the
        // panel tiles are reloaded.
        if (IsRomAddress(src, 32) && gBgWork)
            memcpy(GetBgCharBase(1) + 32u * gMapSelectCountTileIndices[v], GBA_PTR(const void, src), 32);
        w->valueCounts[v] = c;
        if (c > 0 && first < 0) first = v;
    }
    return first;
}

// ---- Cards ----

static void RaiseAll(MapSelectWork* w, MapcardWork* except, bool raise) {
    // Just sets the flags; the cards' own updates carry out the movement.
    FOR_CARDS(c, w) {
        if (c == except) continue;
        if (raise)
            c->flags |= MAPCARD_FLAG_RAISED;
        else
            c->flags &= ~MAPCARD_FLAG_RAISED;
    }
}

static void LoadKindName(MapSelectWork* w) {
    MapcardWork* c = w->card.get();
    // The old name's slots are freed before they are reset, and the count stays 0 on the early
    // exits, so nothing is drawn for a missing card or name.
    FreeTextSlots(w->textSlots, MAP_SELECT_NAME_SLOTS);
    InitTextSlots(w->textSlots, MAP_SELECT_NAME_SLOTS);
    w->textSlotCounts[0] = 0;
    // Remembered even when null, so that the kind view reloads the name only after the cursor card
    // changes.
    w->prevCard = c;
    if (!c) return;
    const MapCardAttributes* a = Attributes(c->args.baseCardId);
    if (!a) return;
    const u8* name = CheckText(reinterpret_cast<const u8*>(GetRoomName(a->kind)));
    if (name) w->textSlotCounts[0] = LoadTextSlots(name, w->textSlots);
}

static void ChooseCard(MapSelectWork* w, MapcardWork* c, u8 value) {
    // Hands the card over to its own task, which reacts to the chosen flag by flying off. The
    // caller has already taken the card from the held count. The others are lowered, and the page
    // numbers are cleared.
    c->value = value;
    c->flags |= MAPCARD_FLAG_CHOSEN;
    RaiseAll(w, c, false);
    SetStatus(w, MAP_SELECT_STATUS_CARD_CHOSEN);
    w->slideSteps = w->barSteps = 16;
    w->page = w->lastPage = 0;
    w->eventKeyArgs.closeMode = SELMAP_EVENT_KEY_CLOSE_ACCEPTED;
    w->state = MAP_SELECT_STATE_CLOSE;
    const MapCardAttributes* a = Attributes(u16(c->args.baseCardId + value));
    if (a)
        FldTrace("map card chosen: id %u kind %u value %u color %u", c->args.baseCardId + value, a->kind, a->value,
                 a->color);
}

// A payment at a story door; true when the last key was paid.
static bool PayKey(MapSelectWork* w, const MapCardAttributes* a) {
    // A payment can be just a part of a total. Then nothing is completed and the result is false,
    // although the caller has already spent the card.
    s32 paid = PayEventKey(a);
    FldTrace("map card paid: kind %u value %u color %u%s", a->kind, a->value, a->color,
             paid ? "" : " (part of a total)");
    if (!paid) return false;
    w->remainingKeys = CountRemainingEventKeys();
    // The key display may be missing if its task could not be created; the payment counts either
    // way.
    if (SelmapEventKeyWork* k = w->eventKey.get()) {
        k->paidCount++;
        k->slideSteps = 8;
    }
    return w->remainingKeys == 0;
}

// ---- Creation ----

// The selection on screen, from creation to destruction.
static MapSelectWork* sMapSelectShown;

const MapSelectWork* GetShownMapSelect() { return sMapSelectShown; }

static void MapSelect_0(void* work, const void* arg) {
    MapSelectWork* w = static_cast<MapSelectWork*>(work);
    ResetMessageWindowFlags();
    memset(w, 0, sizeof *w);
    sMapSelectShown = w;
    // The argument is the caller's status byte. It is written until teardown, so it has to outlive
    // this task.
    w->status = static_cast<u8*>(const_cast<void*>(arg));
    SetStatus(w, MAP_SELECT_STATUS_OPEN);
    // Clears the mark of an earlier delivery before this selection can report its own.
    SetMapCardDelivered(0);
    w->isEventDoor = SelectCurrentEventDoor();
    // One more than the current room's card value, with 9 wrapping to 0: value 4 gives 5, value 9
    // gives 0.
    w->requiredValue = u16((GetCurrentRoomCardValue() + 1) % 10);
    // An ordinary door shows its plate: zero uses the first frame of the list and any other value
    // the second.
    if (!w->isEventDoor) {
        w->tiles4 = AllocKeyValueTiles(u8(w->requiredValue));
        w->plateSprite = FirstFrame(MAP_SELECT_KEY_VALUE_FRAMES + (w->requiredValue ? 4u : 0u));
    }
    w->palette = RomPalette(DOOR_CARD_PALETTE);
    w->tiles2 = RomTiles(CARD_OUTLINE_WHITE_TILES, 768);
    w->outlineSprite = IsRomAddress(CARD_OUTLINE_WHITE_FRAME, 2, 2) ? GBA_PTR(const u16, CARD_OUTLINE_WHITE_FRAME)
                                                                    : nullptr;
    w->tiles3 = RomTiles(kMapSelectTitleTiles[Lang()], MAP_SELECT_TITLE_TILE_BYTES);
    w->tiles = RomTiles(CARD_SELECT_BOX_TILES, 960);
    w->palette2 = RomPalette(CARD_SELECT_BOX_PALETTE);
    InitRomAnim(&w->anim, CARD_SELECT_BOX_ANIMS, CARD_SELECT_BOX_FRAMES);
    w->tiles5 = RomTiles(SMALL_HAND_CURSOR_TILES, 288);
    w->palette3 = RomPalette(SMALL_HAND_CURSOR_PALETTE);
    InitRomAnim(&w->anim2, SMALL_HAND_CURSOR_ANIMS, SMALL_HAND_CURSOR_FRAMES);
    w->tiles6 = RomTiles(MAP_SELECT_SCROLL_BAR_TILES, 32);
    w->tiles7 = RomTiles(MAP_SELECT_BAR_TILES, 192);
    w->palette4 = LoadTextPalette(1);
    // These tiles serve the marks on the cards and are also passed on to the key display.
    if (w->isEventDoor) {
        w->tiles8 = RomTiles(kMapCardUiExtraTiles[Lang()], MAP_CARD_UI_EXTRA_TILE_BYTES);
        w->eventKeyArgs.extra = w->tiles8.get();
    }
    w->tiles9 = RomTiles(MAP_CARD_GLOW_TILES, 640);
    InitRomAnim(&w->anim3, MAP_CARD_GLOW_ANIMS, MAP_CARD_GLOW_FRAMES);
    // The selection's palettes are kept out of the fade, and teardown gives them back.
    for (ObjPalette* p : {w->palette.get(), w->palette2.get(), w->palette3.get(), w->palette4.get()})
        if (p) FadeSetPaletteExcluded(16 + p->index, 1);
    FadeSetPaletteExcluded(15, 1);

    // Kinds are gathered in rising id order, which becomes the order of the cards on screen.
    u16 kinds = 0;
    for (u16 k = 0; k < MAP_SELECT_KINDS; k++) {
        u16 base = u16(k * 10);
        if (!KindHeld(base)) continue;
        // Holds the count of the lowest held value, not the value itself: none of 0 to 2 and four
        // of 3 gives 4.
        u16 lowest = 0;
        for (u16 v = 0; v < 10; v++)
            if (Count(u16(base + v))) {
                lowest = Count(u16(base + v));
                break;
            }
        w->kindEntries[kinds++] = {base, lowest};
    }
    w->kindCount = kinds;
    // Ten places beyond the cards leave room for the key display and the message windows.
    TaskPoolInit(&w->tasks, kinds + 10);
    ListPoolInit(&w->cards);
    // Each card adds itself to the list while being created, so the list must be ready before this
    // loop and is complete right after it.
    for (u16 i = 0; i < kinds; i++) {
        MapcardArgs a = {w->kindEntries[i].baseCardId, u8(i), u8(kinds), u8(w->kindEntries[i].count), w, &w->cards};
        TaskCreate(&w->tasks, &gTaskDescMapcard, &a);
    }
    MapcardWork* first = FirstCard(w);
    w->card = first;
    if (first) {
        first->flags |= MAPCARD_FLAG_CURSOR;
        w->x = first->x;
        w->y = first->y;
    } else {
        // With no card, the selection box waits outside the screen.
        w->x = w->y = PX(-100);
    }
    // The hand and the name start below the screen, the title left of it and the bars just past
    // its edges.
    w->handX = w->cursorTargetX = PX(22);
    w->handY = PX(356);
    w->titleX = PX(-160);
    w->topBarY = PX(-8);
    w->bottomBarY = PX(160);
    w->nameY = PX(401);
    w->slideSteps = w->barSteps = 16;
    // Starts at the coarsest size so that the door's plate sharpens into view.
    w->mosaicX = w->mosaicY = MOSAIC_MAX;
    m4aSongNumStart(SONG_OPEN);
    LoadKindName(w);
    w->state = MAP_SELECT_STATE_SETUP;
    FldTrace("map select opened: %u kinds%s, required value %u", kinds, w->isEventDoor ? ", story door" : "",
             w->requiredValue);
}

static void UpdateMapSelectSetup(MapSelectWork* w) {
    LoadPanelBg(w, false);
    // Back to the default map, from which the slide starts.
    ScrollBgMapTo(1, 0, 0);
    EnableBg(1);
    if (w->isEventDoor) {
        // Story doors need their list of unpaid keys before the display is created, since the
        // display gets its palette and close mode through these arguments.
        w->remainingKeys = CountRemainingEventKeys();
        w->nextEventKey = GetEventKey(0);
        w->eventKeyArgs.palette = w->palette3;
        w->eventKeyArgs.closeMode = SELMAP_EVENT_KEY_CLOSE_NONE;
        Task* t = TaskCreate(&w->tasks, &gTaskDescSELMAPEVKEY, &w->eventKeyArgs);
        w->eventKey = t ? static_cast<SelmapEventKeyWork*>(t->work.get()) : nullptr;
    }
    if (w->card) BuildPalette(w, false);
}

static void MapSelect_1(MapSelectWork* w) {
    // Runs once, on the first update. The banks get their basic colours first, because the card's
    // palette built during setup overwrites bank 14.
    PortScreenBg(1, 1);
    if (IsRomAddress(MAP_SELECT_BG_PALETTES, 32))
        LoadBgPaletteBank(12, GBA_PTR(const void, MAP_SELECT_BG_PALETTES), 32);
    // 64 bytes fill two banks, 14 and 15.
    if (IsRomAddress(MAP_SELECT_BG_PALETTES2, 64))
        LoadBgPaletteBank(14, GBA_PTR(const void, MAP_SELECT_BG_PALETTES2), 64);
    for (u32 bank : {12u, 14u, 15u}) FadeSetPaletteExcluded(bank, 1);
    // The layer is off while its tiles and maps change; setup turns it on again.
    DisableBg(1);
    UpdateMapSelectSetup(w);
    w->state = MAP_SELECT_STATE_SLIDE_IN;
}

static void EnterKindView(MapSelectWork* w) {
    RaiseAll(w, nullptr, true);
    // Pages count from 0, rounded up: 13 kinds give (13 + 5) / 6 - 1 = 2, so pages 0 to 2. Six
    // kinds or fewer need one page.
    w->lastPage = w->kindCount > MAP_SELECT_SLOTS ? u8((w->kindCount + MAP_SELECT_SLOTS - 1) / MAP_SELECT_SLOTS - 1)
                                                  : 0;
    w->handY = PX(100);
    w->y = PX(122);
    w->nameY = PX(145);
    w->scrollBarVisible = 1;
    w->state = MAP_SELECT_STATE_KINDS;
}

static void MosaicDown(MapSelectWork* w) {
    // Takes one step per three calls, so going from 9 to 0 needs 27 of them.
    if (++w->mosaicTimer < 3) return;
    w->mosaicTimer = 0;
    if (w->mosaicX) w->mosaicX--;
    if (w->mosaicY) w->mosaicY--;
}

static void UpdateMapSelectSlideIn(MapSelectWork* w) {
    // The bars come in over 16 updates before the panel and title start to move.
    if (w->barSteps > 0) {
        ApproachValue(&w->topBarY, 0, w->barSteps);
        ApproachValue(&w->bottomBarY, PX(152), w->barSteps);
        w->barSteps--;
        return;
    }
    if (w->slideSteps > 0) {
        ApproachValue(&w->bgScrollY, PX(256), w->slideSteps);
        ApproachValue(&w->titleX, 0, w->slideSteps);
        ScrollBgMapTo(1, 0, w->bgScrollY >> 8);
        w->slideSteps--;
        if (w->slideSteps > 0) return;
    }
    u16 tutorials = gGameState.progression.tutorialFlags;
    // The first-time tutorial comes before the story-door one. Its flag is not set here but after
    // the value messages, so a selection ended before then shows it again.
    if (!(tutorials & TUTORIAL_FLAG_MAP_SELECT)) {
        // Makes B refuse in the kind view, so the player cannot cancel out of the lesson there.
        w->inTutorial = 1;
        w->tutorialMessage = TUTORIAL_FIRST;
        w->state = MAP_SELECT_STATE_TUTORIAL;
    } else if (w->isEventDoor && !(tutorials & TUTORIAL_FLAG_MAP_SELECT_EVENT_DOOR)) {
        w->tutorialMessage = TUTORIAL_EVENT_DOOR;
        // Marked as seen as soon as it starts, unlike the first tutorial.
        gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_MAP_SELECT_EVENT_DOOR;
        w->state = MAP_SELECT_STATE_EVENT_DOOR_TUTORIAL;
    } else {
        EnterKindView(w);
    }
}

// One tutorial range; true once its last message was shown and closed.
static bool RunTutorial(MapSelectWork* w, u8 last) {
    // Shows a range one message at a time: wait for the window to close, pause until the eighth
    // update, then open the next. The end is tested with the window closed, so after message 98
    // the number is 99 and the result turns true once 98 has been dismissed.
    if (IsMessageWindowOpen()) return false;
    if (w->tutorialMessage > last) return true;
    if (++w->messageTimer < TUTORIAL_MESSAGE_FRAMES) return false;
    w->messageTimer = 0;
    const u8* text = GetCardMessageText(GetCardMessageDef(w->tutorialMessage));
    int shown = 0;  // its first line
    while (text && shown < 40 && text[shown] >= 0x20) shown++;
    FldTrace("map select tutorial message %u (frame %u): %.*s", w->tutorialMessage, unsigned(gFrameCounter), shown,
             text ? reinterpret_cast<const char*>(text) : "");
    // The window gets the current number, and the number then moves on for the next round.
    CreateSysmsgwinTask(&w->tasks, w->tutorialMessage++);
    return false;
}

// ---- Kind view ----

static void PlaceCard(MapcardWork* c, u8 slot) { c->x = PX(gMapcardSlotX[slot]); }

static void SetCursorCard(MapSelectWork* w, MapcardWork* c) {
    // The flag moves with the cursor, and the hand gets four steps to follow. A null card leaves
    // the hand's target as it was, so the caller must set one if needed.
    if (w->card) w->card->flags &= ~MAPCARD_FLAG_CURSOR;
    w->card = c;
    if (c) {
        c->flags |= MAPCARD_FLAG_CURSOR;
        w->cursorTargetX = c->x;
        w->steps2 = 4;
    }
}

static void ApplyPageScroll(MapSelectWork* w) {
    // Second half of a page turn: the key press moved the old page away, and the next update
    // places the new one here.
    if (w->pageScroll == MAP_SELECT_PAGE_SCROLL_NONE) return;
    MapcardWork* c2 = w->card2.get();
    MapcardWork* placed[MAP_SELECT_SLOTS] = {};
    if (w->pageScroll == MAP_SELECT_PAGE_SCROLL_NEXT) {
        MapcardWork* c = c2;
        // Going forward, `card2` is the first card of the new page and the slots fill from the
        // left. A last page with fewer cards leaves the right slots empty.
        for (u8 s = 0; s < MAP_SELECT_SLOTS && c; s++, c = NextCard(c)) PlaceCard(placed[s] = c, s);
        w->page++;
    } else {
        MapcardWork* c = c2;
        // Going back, `card2` is the last card of the page before, so the slots fill from the
        // right.
        for (s8 s = MAP_SELECT_SLOTS - 1; s >= 0 && c; s--, c = PrevCard(c)) PlaceCard(placed[s] = c, u8(s));
        if (w->page) w->page--;
    }
    w->pageScroll = MAP_SELECT_PAGE_SCROLL_NONE;
    // The cursor goes to the placed card nearest the hand, so it stays in its column where
    // possible. On a tie the earlier card wins, because a later one must be strictly nearer.
    MapcardWork* best = nullptr;
    s32 bestDist = 256;
    FOR_CARDS(c, w) {
        bool isPlaced = false;
        for (MapcardWork* p : placed) isPlaced |= p == c;
        if (!isPlaced) continue;
        s32 d = (c->x >> 8) - (w->handX >> 8);
        if (d < 0) d = -d;
        if (d < bestDist) best = c, bestDist = d;
    }
    // The old card lost its cursor flag when it was moved off the page, so there is nothing to
    // clear on it.
    w->card = nullptr;
    SetCursorCard(w, best);
}

static MapcardWork* FirstLoadedCard(MapSelectWork* w) {
    // Loaded graphics stand for being on the current page, since a card's task loads them near the
    // screen and releases them elsewhere.
    FOR_CARDS(c, w) if (c->flags & MAPCARD_FLAG_GFX_LOADED) return c;
    return nullptr;
}

static void MoveOffPage(MapcardWork* c) {
    // Outside the visible range the card's own update will release its graphics.
    c->x = MAP_SELECT_OFF_PAGE_X;
    c->flags &= ~MAPCARD_FLAG_CURSOR;
}

static u16 SingleDirection() {
    u16 rep = GetKeysRepeat() & DPAD_MASK;
    u16 held = GetKeysHeld() & DPAD_MASK;
    // Refuses diagonals: for up and right, 0x50 & 0x4F leaves 0x40, so two bits were set. The last
    // test also refuses when another direction is held down without repeating.
    if (!rep || (rep & (rep - 1)) || (held & ~rep)) return 0;
    return rep;
}

static void KindViewCursor(MapSelectWork* w) {
    u16 dir = w->pageScroll ? 0 : SingleDirection();
    MapcardWork* cur = w->card.get();
    if (dir == DPAD_RIGHT || dir == DPAD_LEFT) {
        MapcardWork* to = dir == DPAD_RIGHT ? NextCard(cur) : PrevCard(cur);
        // Neighbours off the page have no graphics loaded, so left and right stop at the page's
        // edge.
        if (to && (to->flags & MAPCARD_FLAG_GFX_LOADED)) {
            SetCursorCard(w, to);
            m4aSongNumStart(SONG_MOVE);
        }
    } else if (dir == DPAD_UP) {
        MapcardWork* first = FirstLoadedCard(w);
        // A card before the first loaded one means there is an earlier page.
        MapcardWork* before = PrevCard(first);
        if (before) {
            w->card2 = before;
            w->pageScroll = MAP_SELECT_PAGE_SCROLL_PREV;
            FOR_CARDS(c, w) if (c->flags & MAPCARD_FLAG_GFX_LOADED) MoveOffPage(c);
            m4aSongNumStart(SONG_MOVE);
        }
    } else if (dir == DPAD_DOWN) {
        MapcardWork* c = FirstLoadedCard(w);
        MapcardWork* six[MAP_SELECT_SLOTS] = {};
        u8 n = 0;
        for (; c && n < MAP_SELECT_SLOTS && (c->flags & MAPCARD_FLAG_GFX_LOADED); c = NextCard(c)) six[n++] = c;
        // A next page needs a full row of six and one more card behind it; that card becomes the
        // first of the new page.
        if (n == MAP_SELECT_SLOTS && c) {
            w->card2 = c;
            w->pageScroll = MAP_SELECT_PAGE_SCROLL_NEXT;
            for (MapcardWork* s : six) MoveOffPage(s);
            m4aSongNumStart(SONG_MOVE);
        }
    }
    FOR_CARDS(c, w) if (c->x == MAP_SELECT_OFF_PAGE_X) c->flags &= ~MAPCARD_FLAG_CURSOR;
    // The hand glides to its target apart from the selection box, each with a step counter of its
    // own.
    ApproachValue(&w->handX, w->cursorTargetX, w->steps2);
    if (w->steps2) w->steps2--;
}

static void StartClosingCancelled(MapSelectWork* w) {
    RaiseAll(w, nullptr, false);
    // Lets the closing state end after its slides instead of waiting for a card to be delivered.
    w->cancelled = 1;
    w->slideSteps = w->barSteps = 16;
    // Leaves no chosen card behind for whoever reads the selection later.
    SetSelectedMapCard(nullptr);
    w->page = w->lastPage = 0;
    w->eventKeyArgs.closeMode = SELMAP_EVENT_KEY_CLOSE_CANCELLED;
    m4aSongNumStart(SONG_CANCEL);
    w->state = MAP_SELECT_STATE_CLOSE;
    FldTrace("map select cancelled");
}

static void UpdateMapSelectKindInput(MapSelectWork* w) {
    // The cards of a new page must be in place before any key acts on the cursor card.
    ApplyPageScroll(w);
    u16 pressed = GetKeysPressed() & KEY_MASK;
    MapcardWork* cur = w->card.get();
    if (pressed == B_BUTTON) {
        if (w->inTutorial) {
            m4aSongNumStart(SONG_REFUSED);
            FldTrace("map select: B keeps the panel in the tutorial");
        } else {
            StartClosingCancelled(w);
            return;
        }
    } else if (pressed == A_BUTTON) {
        if (!cur) {
            m4aSongNumStart(SONG_REFUSED);
        } else if (cur->args.baseCardId < MAP_SELECT_KEY_KIND_BASE) {
            if (!KindHeld(cur->args.baseCardId)) {
                m4aSongNumStart(SONG_REFUSED);
            } else {
                RaiseAll(w, cur, false);
                // The card is about to travel to the first slot, and its old place is needed if
                // the kind runs out in the grid.
                w->openedCardX = cur->x;
                cur->flags |= MAPCARD_FLAG_OPENED;
                m4aSongNumStart(SONG_KIND_OPENED);
                w->state = MAP_SELECT_STATE_ENTER_VALUES;
                return;
            }
        } else {
            // Here the card to pay is the base id plus 1.
            u16 id = u16(cur->args.baseCardId + 1);
            const MapCardAttributes* a = Attributes(id);
            if (a && DoorAcceptsMapCard(a) && Count(id) > 0) {
                m4aSongNumStart(SONG_ACCEPTED);
                // The card is spent before the payment is judged. Only the last key closes the
                // selection; after the others the player stays in this view.
                gMapCardCounts[id]--;
                if (PayKey(w, a)) {
                    ChooseCard(w, cur, 1);
                    return;
                }
            } else {
                m4aSongNumStart(SONG_REFUSED);
            }
        }
    }
    KindViewCursor(w);
    // A page turn that has just begun left the cards off the page, so the box must not follow them
    // yet.
    if (w->pageScroll) return;
    cur = w->card.get();
    // On a new card the name and palette are reloaded and the box gets four steps to reach it;
    // otherwise it keeps closing in.
    if (cur != w->prevCard.get()) {
        LoadKindName(w);
        BuildPalette(w, false);
        w->steps = 4;
    } else if (cur) {
        ApproachValue(&w->x, cur->x, w->steps);
        if (w->steps) w->steps--;
    }
}

// ---- Value grid ----

static void UpdateMapSelectEnterValues(MapSelectWork* w) {
    MapcardWork* c = w->card.get();
    // Waits until the opened card stands in the first slot. A resting card also has no steps left,
    // so the state must be checked too, or the grid would open before the card set off.
    if (!c || c->steps != 0 || c->state != MAPCARD_STATE_TO_FIRST_SLOT) return;
    LoadPanelBg(w, true);
    BuildPalette(w, true);
    // The digits are written over the panel's tiles, so this has to follow the panel load.
    s32 first = LoadMapSelectValueCounts(w, c->args.baseCardId);
    if (first < 0) first = 0;
    w->valueBox = 1;
    // The same field holds the box of either view, so the old tiles are released before the grid's
    // box replaces them.
    if (w->tiles) ReleaseObjTiles(w->tiles);
    w->tiles = RomTiles(MAP_SELECT_VALUE_BOX_TILES, 480);
    InitRomAnim(&w->anim, MAP_SELECT_VALUE_BOX_ANIMS, MAP_SELECT_VALUE_BOX_FRAMES);
    // The hand's place in the row is kept in whole pixels and restored when the grid closes.
    w->savedCursorX = s16(w->handX >> 8);
    w->savedCursorY = s16(w->handY >> 8);
    // The cursor starts on the lowest held value: 7 gives column 2, row 1.
    w->valueColumn = s8(first % 5);
    w->valueRow = s8(first / 5);
    w->steps = w->steps2 = 4;
    w->scrollBarVisible = 0;
    w->state = MAP_SELECT_STATE_VALUES;
}

static bool ValueHeld(MapSelectWork* w, s32 col, s32 row) {
    // Bounds are tested first, so the count is read just for cells inside the grid.
    return col >= 0 && col < 5 && row >= 0 && row < 2 && w->valueCounts[col + 5 * row] > 0;
}

static void MoveGridCursor(MapSelectWork* w, u16 dir) {
    s32 col = w->valueColumn, row = w->valueRow;
    s32 v = col + 5 * row;
    bool moved = false;
    if (dir == DPAD_RIGHT || dir == DPAD_LEFT) {
        s32 step = dir == DPAD_RIGHT ? 1 : -1;
        // Walks through the values in reading order, skips those not held and wraps around: right
        // from 9 goes to 0, left from 0 goes to 9. With a single held value nothing moves and no
        // sound plays.
        for (s32 i = 1; i < 10; i++) {
            s32 n = ((v + step * i) % 10 + 10) % 10;
            if (w->valueCounts[n]) {
                v = n;
                moved = n != col + 5 * row;
                break;
            }
        }
    } else if (dir == DPAD_UP || dir == DPAD_DOWN) {
        // With two rows, up and down both mean the other row. The same column is preferred, then
        // the nearest held value to the right.
        s32 other = 1 - row;
        s32 to = -1;
        if (ValueHeld(w, col, other)) {
            to = col;
        } else {
            for (s32 c = col + 1; c < 5 && to < 0; c++)
                if (ValueHeld(w, c, other)) to = c;
            for (s32 c = 4; c >= 1 && to < 0; c--)
                if (ValueHeld(w, c, other)) to = c;
        }
        if (to >= 0) {
            v = to + 5 * other;
            moved = true;
        }
    }
    if (!moved) return;
    // Splits the value again, so 8 becomes column 3, row 1.
    w->valueColumn = s8(v % 5);
    w->valueRow = s8(v / 5);
    w->steps2 = 4;
    m4aSongNumStart(SONG_MOVE);
}

static void RestoreKindBg(MapSelectWork* w) { LoadPanelBg(w, false); }

static void RemoveMapSelectCard(MapSelectWork* w) {
    // Takes a used-up kind out of the row and closes the gap. With the third of seven cards gone,
    // the fourth to seventh move into slots 2 to 5.
    MapcardWork* opened = w->card.get();
    if (!opened) return;
    // The slot is found from the saved position, because the card itself now stands in the first
    // slot. Six means no match, and then no card is moved.
    u8 i = MAP_SELECT_SLOTS;
    for (u8 s = 0; s < MAP_SELECT_SLOTS; s++)
        if (PX(gMapcardSlotX[s]) == w->openedCardX) i = s;
    // Read before the removal, while the node is still linked.
    MapcardWork* next = NextCard(opened);
    ListPoolRemove(&opened->node, &w->cards);
    // The card is out of the list now, and this flag makes its own task end on the next update.
    opened->flags |= MAPCARD_FLAG_REMOVED;
    opened->flags &= ~MAPCARD_FLAG_CURSOR;
    for (MapcardWork* c = next; c; c = NextCard(c)) {
        // The index moves down too, because a card returning to the row computes its slot from it.
        if (c->args.index) c->args.index--;
        if (i < MAP_SELECT_SLOTS) PlaceCard(c, i++);
    }
    RaiseAll(w, nullptr, true);
    w->card = nullptr;
    // The cursor passes to the following card, or to the last one left when the end of the row was
    // removed.
    MapcardWork* target = next ? next : static_cast<MapcardWork*>(ListPoolLast(&w->cards));
    SetCursorCard(w, target);
    // With no card left the hand's target returns to its starting column.
    if (!target) w->cursorTargetX = PX(22);
    w->kindCount = w->kindCount ? u16(w->kindCount - 1) : 0;
}

static void LeaveGrid(MapSelectWork* w) {
    // Clearing the flag sends the card back to its slot; the leaving state waits for it to arrive.
    if (MapcardWork* c = w->card.get()) c->flags &= ~MAPCARD_FLAG_OPENED;
    w->state = MAP_SELECT_STATE_LEAVE_VALUES;
}

static void UpdateMapSelectValueInput(MapSelectWork* w) {
    MapcardWork* c = w->card.get();
    if (!c) return;
    if (!(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_MAP_SELECT)) {
        // The value messages wait until the selection box has reached its cell, since the code
        // below keeps moving it.
        if (w->steps == 0) {
            w->tutorialMessage = TUTORIAL_VALUE;
            w->state = MAP_SELECT_STATE_VALUE_TUTORIAL;
        }
    } else {
        u16 pressed = GetKeysPressed() & KEY_MASK;
        if (pressed == A_BUTTON) {
            u8 v = u8(w->valueColumn + 5 * w->valueRow);
            u16 id = u16(c->args.baseCardId + v);
            const MapCardAttributes* a = Attributes(id);
            if (a && DoorAcceptsMapCard(a) && Count(id) > 0) {
                // At an ordinary door one accepted card settles the choice. A story door goes on
                // until its last key is paid.
                if (!w->isEventDoor) {
                    gMapCardCounts[id]--;
                    m4aSongNumStart(SONG_ACCEPTED);
                    ChooseCard(w, c, v);
                    return;
                }
                m4aSongNumStart(SONG_ACCEPTED);
                gMapCardCounts[id]--;
                if (PayKey(w, a)) {
                    ChooseCard(w, c, v);
                    return;
                }
                // The payment may have used up a value, so the lit colours of both views are
                // rebuilt and the digits refreshed.
                BuildPalette(w, true);
                BuildPalette(w, false);
                LoadMapSelectValueCounts(w, c->args.baseCardId);
                if (!KindHeld(c->args.baseCardId)) {
                    RestoreKindBg(w);
                    // Has to happen before the removal, which moves the cursor to another card;
                    // afterwards the flag would be cleared on the wrong one.
                    c->flags &= ~MAPCARD_FLAG_OPENED;
                    RemoveMapSelectCard(w);
                    w->state = MAP_SELECT_STATE_LEAVE_VALUES;
                    return;
                }
                if (!w->valueCounts[v]) {
                    // The value under the cursor ran out, so the cursor goes to the lowest one
                    // left. One exists, since an empty kind has returned above.
                    s32 first = LoadMapSelectValueCounts(w, c->args.baseCardId);
                    w->valueColumn = s8(first % 5);
                    w->valueRow = s8(first / 5);
                }
            } else {
                m4aSongNumStart(SONG_REFUSED);
            }
        } else if (pressed == B_BUTTON) {
            RestoreKindBg(w);
            LeaveGrid(w);
            m4aSongNumStart(SONG_GRID_CLOSED);
            return;
        } else {
            u16 dir = SingleDirection();
            if (dir) MoveGridCursor(w, dir);
        }
    }
    // The hand and the box move on separate counters, the hand on `steps2` and the box on `steps`.
    ApproachValue(&w->handX, PX(gMapSelectValueColumnX[w->valueColumn]), w->steps2);
    ApproachValue(&w->handY, PX(gMapSelectValueRowY[w->valueRow]), w->steps2);
    if (w->steps2) w->steps2--;
    ApproachValue(&w->x, PX(gMapSelectValueColumnX[w->valueColumn]), w->steps);
    ApproachValue(&w->y, PX(gMapSelectValueRowY[w->valueRow] + 34), w->steps);
    if (w->steps) w->steps--;
}

// false: the selection ends.
static bool UpdateMapSelectLeaveValues(MapSelectWork* w) {
    // Story-door payments can use up the last card of any kind; then there is nothing to return to
    // and the task ends at once.
    if (!AnyKindHeld()) {
        FldTrace("map select: no map card left");
        return false;
    }
    MapcardWork* c = w->card.get();
    // The cards' tasks run after this state machine, so the card has already been given its eight
    // return steps when this is first reached, and the wait holds until it is back.
    if (c && c->steps != 0) return true;
    RaiseAll(w, nullptr, true);
    w->valueBox = 0;
    // Undoes the exchange made on entering the grid: the box of the kind view returns with its own
    // animation.
    if (w->tiles) ReleaseObjTiles(w->tiles);
    w->tiles = RomTiles(CARD_SELECT_BOX_TILES, 960);
    InitRomAnim(&w->anim, CARD_SELECT_BOX_ANIMS, CARD_SELECT_BOX_FRAMES);
    w->handX = PX(w->savedCursorX);
    w->handY = PX(w->savedCursorY);
    // The box and the hand's target take the cursor card's present position, which after a removal
    // belongs to another card than the one opened.
    if (c) {
        w->x = c->x;
        w->cursorTargetX = c->x;
    }
    w->y = PX(122);
    w->scrollBarVisible = 1;
    w->state = MAP_SELECT_STATE_KINDS;
    return true;
}

// false: the selection ends.
static bool UpdateMapSelectClose(MapSelectWork* w) {
    w->scrollBarVisible = 0;
    // The plate blurs again, one step per update, and is gone once the size is back at its
    // maximum.
    if (w->mosaicX < MOSAIC_MAX) w->mosaicX++;
    if (w->mosaicY < MOSAIC_MAX) w->mosaicY++;
    // Reverses the opening: the panel, title, hand, box and name leave first, then the bars.
    if (w->slideSteps > 0) {
        ApproachValue(&w->bgScrollY, 0, w->slideSteps);
        ApproachValue(&w->titleX, PX(-160), w->slideSteps);
        ApproachValue(&w->handY, PX(356), w->slideSteps);
        ApproachValue(&w->y, PX(378), w->slideSteps);
        ApproachValue(&w->nameY, PX(401), w->slideSteps);
        ScrollBgMapTo(1, 0, w->bgScrollY >> 8);
        w->slideSteps--;
        return true;
    }
    if (w->barSteps > 0) {
        ApproachValue(&w->topBarY, PX(-8), w->barSteps);
        ApproachValue(&w->bottomBarY, PX(160), w->barSteps);
        w->barSteps--;
        return true;
    }
    // A cancelled selection ends here. Otherwise the task stays alive until the chosen card has
    // landed at the door.
    if (w->cancelled) return false;
    MapcardWork* c = w->card.get();
    return !(c && (c->flags & MAPCARD_FLAG_DELIVERED));
}

static u8 MapSelectUpdate(void* work, Task*) {
    MapSelectWork* w = static_cast<MapSelectWork*>(work);
    // The state runs first, then the animations, then the child tasks. Flags set on a card in this
    // update are therefore acted on in the same one. When the selection ends, the children are not
    // updated again.
    bool keep = true;
    switch (w->state) {
        case MAP_SELECT_STATE_SETUP: MapSelect_1(w); break;
        case MAP_SELECT_STATE_SLIDE_IN: UpdateMapSelectSlideIn(w); break;
        case MAP_SELECT_STATE_TUTORIAL:
            MosaicDown(w);
            if (RunTutorial(w, TUTORIAL_FIRST_LAST)) {
                w->tutorialMessage = TUTORIAL_VALUE;
                EnterKindView(w);
            }
            break;
        case MAP_SELECT_STATE_EVENT_DOOR_TUTORIAL:
            MosaicDown(w);
            if (RunTutorial(w, TUTORIAL_EVENT_DOOR_LAST)) EnterKindView(w);
            break;
        case MAP_SELECT_STATE_KINDS:
            MosaicDown(w);
            UpdateMapSelectKindInput(w);
            break;
        case MAP_SELECT_STATE_ENTER_VALUES:
            MosaicDown(w);
            UpdateMapSelectEnterValues(w);
            break;
        case MAP_SELECT_STATE_VALUES:
            MosaicDown(w);
            UpdateMapSelectValueInput(w);
            break;
        case MAP_SELECT_STATE_VALUE_TUTORIAL:
            if (RunTutorial(w, TUTORIAL_VALUE_LAST)) {
                // Set after the last value message is closed, which counts the whole first
                // tutorial as seen.
                gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_MAP_SELECT;
                w->state = MAP_SELECT_STATE_VALUES;
            }
            break;
        case MAP_SELECT_STATE_LEAVE_VALUES:
            MosaicDown(w);
            keep = UpdateMapSelectLeaveValues(w);
            break;
        case MAP_SELECT_STATE_CLOSE: keep = UpdateMapSelectClose(w); break;
        default: break;
    }
    AnimUpdate(&w->anim);
    AnimUpdate(&w->anim2);
    AnimUpdate(&w->anim3);
    if (!keep) return 0;
    TaskPoolUpdate(&w->tasks);
    return 1;
}

// ---- Drawing ----

static void MapSelect_2(void* work) {
    MapSelectWork* w = static_cast<MapSelectWork*>(work);
    PortScreenBegin();
    u32 lang = Lang();
    bool window = IsMessageWindowOpen();
    if (const u16* title = FirstFrame(kMapSelectTitleSprites[lang]); title && w->tiles3 && w->palette3)
        DrawSprite(s16((w->titleX >> 8) - PortScreenMarginX()), s16(w->titleY >> 8), title, w->tiles3, w->palette3,
                   nullptr, 0, 80);
    MapcardWork* cur = w->card.get();
    if (w->isEventDoor && cur && w->tiles8 && w->palette3) {
        // Picks the mark by the card's back: 1, 2 and 3 use frames 5, 3 and 7, and other backs get
        // none.
        static const u8 kMarkFrames[4] = {0, 5, 3, 7};  // by back index 1-3
        u16 base = cur->args.baseCardId;
        u8 back = base < MAP_CARD_DEF_COUNT ? gMapCardDefs[base].backIndex : 0;
        const u16* mark = back >= 1 && back <= 3 ? FirstFrame(kMapCardUiSprites[lang] + 4u * kMarkFrames[back])
                                                 : nullptr;
        if (mark)
            DrawSprite(s16((cur->x >> 8) + 4), s16((cur->y >> 8) - 32), mark, w->tiles8, w->palette3, nullptr, 0, 20);
    }
    // The box and the hand step aside while a message window is open.
    if (!window) {
        const u16* box = AnimGetGfx(&w->anim);
        if (box && w->tiles && w->palette2)
            DrawSprite(s16((w->x >> 8) - 23), s16((w->y >> 8) - 27), box, w->tiles, w->palette2, nullptr, 0, 41);
        const u16* hand = AnimGetGfx(&w->anim2);
        if (hand && w->tiles5 && w->palette3)
            DrawSprite(s16((w->handX >> 8) - 16), s16((w->handY >> 8) - 12), hand, w->tiles5, w->palette3, nullptr, 0,
                       40);
    }
    // The test for more than one page also protects the division. The thumb travels at most 18
    // pixels: on page 1 with last page 2 it sits at 108 + 9 = 117.
    if (w->scrollBarVisible && w->lastPage > 0 && w->tiles6 && w->palette3) {
        const u16* thumb = FirstFrame(DECK_SCROLL_THUMB_FRAMES);
        if (thumb)
            DrawSprite(224, s16(108 + w->page * (18 / w->lastPage)), thumb, w->tiles6, w->palette3, nullptr, 0, 40);
    }
    // Story doors have no plate. For the others it appears with the first sharpening step.
    if (!w->isEventDoor && w->mosaicX < MOSAIC_MAX && w->mosaicY < MOSAIC_MAX) {
        if (w->tiles4 && w->plateSprite && w->palette)
            DrawSprite(120, 56, w->plateSprite, w->tiles4, w->palette, nullptr, SPRITE_FLAG_MOSAIC, 60);
        if (w->tiles2 && w->outlineSprite && w->palette)
            DrawSprite(120, 56, w->outlineSprite, w->tiles2, w->palette, nullptr, SPRITE_FLAG_MOSAIC, 60);
    }
    if (w->tiles7 && w->palette3) {
        const u16* top = FirstFrame(MAP_SELECT_BAR_FRAMES);
        const u16* bottom = FirstFrame(MAP_SELECT_BAR_FRAMES + 4);
        int margin = PortScreenMarginX();
        // With side margins the bars are drawn three times, shifted by minus one, zero and plus
        // one margin, to span the wider screen. The former shift is put back afterwards.
        int shifts = margin ? 3 : 1;
        int saved = gPortSpriteShiftX;
        for (int i = 0; i < shifts; i++) {
            gPortSpriteShiftX = margin ? (i - 1) * margin : saved;
            if (top) DrawSprite(128, s16(w->topBarY >> 8), top, w->tiles7, w->palette3, nullptr, 0, 30);
            if (bottom) DrawSprite(128, s16(w->bottomBarY >> 8), bottom, w->tiles7, w->palette3, nullptr, 0, 30);
        }
        gPortSpriteShiftX = saved;
    }
    if (!window && w->palette4)
        DrawTextSlots(16, s16(w->nameY >> 8), w->textSlots, w->palette4, 50, w->textSlotCounts[0]);
    SetObjMosaicSize(w->mosaicX, w->mosaicY);
    TaskPoolDraw(&w->tasks);
    PortScreenEnd();
}

static void MapSelect_3(void* work) {
    MapSelectWork* w = static_cast<MapSelectWork*>(work);
    // Cleared just when it still points here, so a selection opened since then stays registered.
    if (sMapSelectShown == w) sMapSelectShown = nullptr;
    PortScreenBg(1, 0);
    // The cards go first: their teardown unlinks them from a list inside this work, which must
    // still be intact.
    TaskPoolDestroy(&w->tasks);
    // The palette indices are needed to lift the exclusion, so this comes before the palettes are
    // released.
    for (ObjPalette* p : {w->palette.get(), w->palette2.get(), w->palette3.get(), w->palette4.get()})
        if (p) FadeSetPaletteExcluded(16 + p->index, 0);
    for (u32 bank : {12u, 14u, 15u}) FadeSetPaletteExcluded(bank, 0);
    for (GbaPtr<ObjTiles>* t :
         {&w->tiles, &w->tiles2, &w->tiles3, &w->tiles4, &w->tiles5, &w->tiles6, &w->tiles7, &w->tiles8, &w->tiles9})
        if (*t) ReleaseObjTiles(*t), *t = nullptr;
    for (GbaPtr<ObjPalette>* p : {&w->palette, &w->palette2, &w->palette3, &w->palette4})
        if (*p) ReleaseObjPalette(*p), *p = nullptr;
    FreeTextSlots(w->textSlots, MAP_SELECT_NAME_SLOTS);
    // Written after the graphics are released, so the caller sees the closed status when the
    // cleanup is done.
    SetStatus(w, MAP_SELECT_STATUS_CLOSED);
    FldTrace("map select closed%s", IsMapCardDelivered() ? ": card delivered" : "");
}

static void MapSelect_0Init(void* work, const void* arg) { MapSelect_0(work, arg); }

const TaskDesc gTaskDescMapSelect = {"MapSelect", MapSelect_0Init, MapSelectUpdate,
                                     MapSelect_2, MapSelect_3,     sizeof(MapSelectWork)};

void CreateMapCardSelection(TaskPool* pool, u8* status) { TaskCreate(pool, &gTaskDescMapSelect, status); }

// ---- Card task ----

static void LoadCardGfx(MapcardWork* c) {
    // The early exit lets the card's update call this in every frame it is near the screen.
    if (c->flags & MAPCARD_FLAG_GFX_LOADED) return;
    const MapCardDef* def = c->cardDef.get();
    const MapCardBackDef* back = c->cardBack.get();
    if (def) {
        c->tiles2 = RomTiles(def->tiles, def->tilesSize);
        c->palette = RomPalette(def->palette);
    }
    if (back) {
        c->tiles3 = RomTiles(back->tiles, back->tilesSize);
        c->palette2 = RomPalette(back->palette);
    }
    for (ObjPalette* p : {c->palette.get(), c->palette2.get()})
        if (p) FadeSetPaletteExcluded(16 + p->index, 1);
    c->tiles = RomTiles(CARD_VALUE_DIGIT_TILES, 480);
    // Set even if some part could not be loaded, so loading is not tried again each frame; the
    // draw method tests the tiles itself.
    c->flags |= MAPCARD_FLAG_GFX_LOADED;
}

static void ReleaseCardGfx(MapcardWork* c) {
    if (!(c->flags & MAPCARD_FLAG_GFX_LOADED)) return;
    for (GbaPtr<ObjTiles>* t : {&c->tiles, &c->tiles2, &c->tiles3})
        if (*t) ReleaseObjTiles(*t), *t = nullptr;
    for (GbaPtr<ObjPalette>* p : {&c->palette, &c->palette2})
        if (*p) {
            // Lifted while the palette can still be read, before its release.
            FadeSetPaletteExcluded(16 + (*p)->index, 0);
            ReleaseObjPalette(*p);
            *p = nullptr;
        }
    c->flags &= ~MAPCARD_FLAG_GFX_LOADED;
}

static void Mapcard_0(void* work, const void* arg) {
    MapcardWork* c = static_cast<MapcardWork*>(work);
    *c = MapcardWork{};
    // A copy is needed, because the creator's arguments live in a loop variable.
    c->args = *static_cast<const MapcardArgs*>(arg);
    u16 base = c->args.baseCardId;
    // An id past the table leaves both definitions null, and such a card draws nothing. A bad back
    // index falls back to the first back.
    if (base < MAP_CARD_DEF_COUNT) {
        c->cardDef = &gMapCardDefs[base];
        u8 back = gMapCardDefs[base].backIndex;
        c->cardBack = &gMapCardBackDefs[back < MAP_CARD_BACK_COUNT ? back : 0];
    }
    // The first six cards take the slots of page 0, and the rest wait off the page.
    c->x = c->args.index < MAP_SELECT_SLOTS ? PX(gMapcardSlotX[c->args.index]) : MAP_SELECT_OFF_PAGE_X;
    c->y = CARD_Y_LOWERED;
    c->scale = 256;
    c->priority = 50;
    c->steps = 16;
    c->value = 0;
    c->state = MAPCARD_STATE_IDLE;
    // The node carries the card itself, which is how the list lookups get from a node back to its
    // card.
    ListNodeInit(&c->node, c->args.pool.get(), c);
    ListPoolAppend(&c->node, c->args.pool.get());
}

// The door's screen point (8.8), 24 pixels above its foot.
static void DoorScreenPos(s32* x, s32* y) {
    *x = *y = 0;
    // Without a field, a room or a door, the point stays at the screen's corner.
    FldObj* door = gFieldState && gMapRoomState ? GetMapRoomDoor() : nullptr;
    if (!door) return;
    *x = door->fieldPosition.x - gFieldState->x;
    *y = door->fieldPosition.y + door->fieldPosition.z - gFieldState->y - PX(24);
}

// Unit vector (8.8) from the card toward the door, and the distance.
static void AimAtDoor(MapcardWork* c, s32* ux, s32* uy) {
    s32 dx, dy;
    DoorScreenPos(&dx, &dy);
    dx -= c->x;
    dy -= c->y;
    s32 px = dx >> 8, py = dy >> 8;
    // For 30 pixels across and 40 down the length is 50, or 12800 in 8.8, and the direction comes
    // out as 153 and 204, about 0.6 and 0.8.
    s32 len = Sqrt8((px * px + py * py) * 256);  // 8.8
    c->distance = len;
    // A card exactly on the door has no direction, and dividing by the length would fail.
    if (len == 0) {
        *ux = *uy = 0;
        return;
    }
    *ux = px * 256 * 256 / len;
    *uy = py * 256 * 256 / len;
}

static u8 Mapcard_1(void* work, Task*) {
    MapcardWork* c = static_cast<MapcardWork*>(work);
    if (c->flags & MAPCARD_FLAG_REMOVED) return 0;
    MapSelectWork* parent = c->args.parent.get();
    // Height follows the raised flag in these three states alone; in the later ones the card's
    // path sets it.
    bool positioned = c->state == MAPCARD_STATE_IDLE || c->state == MAPCARD_STATE_TO_FIRST_SLOT ||
                      c->state == MAPCARD_STATE_BACK;
    if (positioned) {
        ApproachValue(&c->y, (c->flags & MAPCARD_FLAG_RAISED) ? CARD_Y_RAISED : CARD_Y_LOWERED, c->steps);
    }
    switch (c->state) {
        case MAPCARD_STATE_IDLE:
            c->angle = 0;
            // Chosen is tested before opened, because a card chosen from the grid still carries
            // both flags.
            if (c->flags & MAPCARD_FLAG_CHOSEN) {
                c->steps = 8;
                c->state = MAPCARD_STATE_TO_CENTRE;
            } else if (c->flags & MAPCARD_FLAG_OPENED) {
                c->steps = 8;
                c->state = MAPCARD_STATE_TO_FIRST_SLOT;
            } else if (c->steps) {
                c->steps--;
            }
            break;
        case MAPCARD_STATE_TO_FIRST_SLOT:
            ApproachValue(&c->x, PX(gMapcardSlotX[0]), c->steps);
            // The angle feeds the sine in the draw method, so the opened card bobs. Adding 8 to a
            // byte closes the cycle after 32 updates.
            c->angle = (c->flags & MAPCARD_FLAG_CURSOR) ? u8(c->angle + 8) : 0;
            if (c->steps) c->steps--;
            if (c->flags & MAPCARD_FLAG_CHOSEN) {
                c->steps = 8;
                c->state = MAPCARD_STATE_TO_CENTRE;
            } else if (!(c->flags & MAPCARD_FLAG_OPENED)) {
                c->steps = 8;
                c->state = MAPCARD_STATE_BACK;
            }
            break;
        case MAPCARD_STATE_BACK:
            // The slot is the index within its page: card 8 returns to slot 2.
            ApproachValue(&c->x, PX(gMapcardSlotX[c->args.index % MAP_SELECT_SLOTS]), c->steps);
            if (c->steps) c->steps--;
            if (!c->steps) c->state = MAPCARD_STATE_IDLE;
            break;
        case MAPCARD_STATE_TO_CENTRE:
            ApproachValue(&c->x, PX(120), c->steps);
            ApproachValue(&c->y, PX(56), c->steps);
            if (c->steps) {
                c->steps--;
            } else {
                c->holdTimer = 0;
                c->state = MAPCARD_STATE_HOLD;
            }
            break;
        case MAPCARD_STATE_HOLD:
            // The card rests in the middle until the sixteenth update, then takes aim.
            if (++c->holdTimer >= 16) {
                s32 ux, uy;
                AimAtDoor(c, &ux, &uy);
                // The direction is negated, so the card first backs away from the door. Its speed
                // starts at 3 pixels per update and falls by 25, 27, 29 and so on; after 19
                // updates it is -49, and the card turns toward the door.
                c->dirX = -ux;
                c->dirY = -uy;
                c->speed = 768;
                c->deceleration = 25;
                c->scale = 256;
                c->state = MAPCARD_STATE_FLIGHT;
            }
            break;
        case MAPCARD_STATE_FLIGHT: {
            // Aim is renewed while the card is heading for the door, so it still arrives if the
            // door's screen position changes.
            if (c->speed < 0) {
                s32 ux, uy;
                AimAtDoor(c, &ux, &uy);
                c->dirX = -ux;
                c->dirY = -uy;
            }
            c->x += c->dirX * c->speed / 256;
            c->y += c->dirY * c->speed / 256;
            c->angle = u8(c->angle + 24);
            // Shrinks by 12 per update and stops at 25; testing against 37 keeps the subtraction
            // from going below that.
            c->scale = c->scale > 25 + 12 ? u16(c->scale - 12) : 25;
            c->speed -= c->deceleration;
            c->deceleration += 2;
            s32 ux, uy;
            // Called for the distance after this move; the direction is not used.
            AimAtDoor(c, &ux, &uy);
            bool keysLeft = parent && parent->isEventDoor && parent->remainingKeys != 0;
            // 2048 is 8 pixels. At a story door the card cannot land while keys are unpaid.
            if (c->distance < 2048 && !keysLeft) {
                SetMapCardDelivered(1);
                // The parent's closing state waits for this flag, so the selected card is stored
                // in the same update.
                c->flags |= MAPCARD_FLAG_DELIVERED;
                SetSelectedMapCard(Attributes(u16(c->args.baseCardId + c->value)));
                c->state = MAPCARD_STATE_DONE;
            }
            break;
        }
        default: break;
    }
    // A card in flight or landed keeps its graphics, even if its path leads outside the range
    // below.
    if (c->state != MAPCARD_STATE_FLIGHT && c->state != MAPCARD_STATE_DONE) {
        s32 px = c->x >> 8, py = c->y >> 8;
        // The range is wider than what the draw method shows, so graphics are ready before a card
        // comes into view.
        if (px >= -16 && px <= 256 && py >= -20 && py <= 192)
            LoadCardGfx(c);
        else
            ReleaseCardGfx(c);
    }
    return 1;
}

static void Mapcard_2(void* work) {
    MapcardWork* c = static_cast<MapcardWork*>(work);
    if (IsMessageWindowOpen() || !(c->flags & MAPCARD_FLAG_GFX_LOADED) || c->state == MAPCARD_STATE_DONE) return;
    s32 px = c->x >> 8;
    if (px <= 0 || px >= 240) return;
    s16 y = s16((c->y >> 8) + (gSineTable[c->angle] >> 8));
    // Rotation and scaling are set up for the chosen card alone; the others are drawn upright at
    // full size.
    ObjAffine* affine = (c->flags & MAPCARD_FLAG_CHOSEN) ? AllocObjAffine(c->angle, c->scale, c->scale, 0) : nullptr;
    const MapCardDef* def = c->cardDef.get();
    const MapCardBackDef* back = c->cardBack.get();
    MapSelectWork* parent = c->args.parent.get();
    // Gold cards share the parent's glow tiles and animation, so their glows run in step.
    if (def && def->backIndex == MAP_CARD_COLOR_GOLD && parent && parent->tiles9) {
        const u16* glow = AnimGetGfx(&parent->anim3);
        if (glow) DrawSprite(s16(px), y, glow, parent->tiles9, c->palette2, affine, 0, u16(c->priority - 2));
    }
    if (back && c->tiles3) {
        const u16* f = FirstFrame(back->sprites);
        if (f) DrawSprite(s16(px), y, f, c->tiles3, c->palette2, affine, 0, c->priority);
    }
    if (def && c->tiles2) {
        const u16* f = FirstFrame(def->sprites);
        if (f) DrawSprite(s16(px), y, f, c->tiles2, c->palette, affine, 0, u16(c->priority + 1));
    }
}

static void Mapcard_3(void* work) {
    MapcardWork* c = static_cast<MapcardWork*>(work);
    ReleaseCardGfx(c);
    // A card removed from the row has already left the list, so the node is tested to avoid
    // unlinking it twice.
    if (c->node.flags & LIST_NODE_ACTIVE) ListPoolRemove(&c->node, c->args.pool.get());
}

const TaskDesc gTaskDescMapcard = {"Mapcard", Mapcard_0, Mapcard_1, Mapcard_2, Mapcard_3, sizeof(MapcardWork)};
