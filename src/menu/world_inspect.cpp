// World inspect: the floors' worlds and the worlds still to choose as a tower
// of boxes; the cursor walks the boxes, A opens the world's card and story.
#include <cstdio>
#include <cstring>

#include "bg.h"
#include "brm/brm_state.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "map/fld_scene.h"
#include "map/map_floor.h"
#include "menu/menu_assets.h"
#include "menu/menu_trace.h"
#include "menu/world_tower.h"
#include "mode_table.h"
#include "msg/text.h"
#include "port/port.h"
#include "port/present_hooks.h"
#include "sprite.h"
#include "title/file_screens.h"
#include "vtrans.h"
#include "world_descriptions.h"
#include "worldselect_art.h"

// Runs the tower view as a mode: one function builds the world list, the BG1 tilemap and the
// sprites, one steps a state machine each frame and then draws, and one releases what was loaded.
// The states go bars in, title in, select, title out, bars out and exit; START jumps from select
// straight to exit. Keys are read only in select, where sWorldInspectDetailOpen sends them either
// to the tower or to the open panel. A position number indexes the world list, the icons and the
// navigation table alike, so the three must keep the same order.
#define SONG_MOVE 101
#define SONG_OPEN 102
#define SONG_CLOSE 104
#define NAME_SLOTS 48
#define DESC_SLOTS 120
#define TITLE_MAP_BYTES 2048
#define PANEL_MAP_BYTES 2048
#define CARD_TILE_BYTES WORLDSELECT_CARD_TILES_SIZE
#define PICTURE_TILE_BYTES WORLDSELECT_WORLD_TILES_SIZE
#define MENU_KEYS (A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON)

// Connector blocks within the box map, as width, height, source column and source row; a box's
// rect value picks one. Entry 0 joins neighbours in a row, while entries 1 and 2 climb to the next
// row at the left edge (box 3) and the right edge (box 7).
static const WorldTowerRect sWorldinspectConns[3] = {{2, 1, 20, 2}, {2, 5, 0, 13}, {2, 5, 3, 13}};

// World at each tower position, 0 for an empty one. Positions below sWorldInspectFloorCount belong
// to floors; worlds still available come after them.
static s16 sWorldInspectWorlds[WORLD_INSPECT_POSITIONS];
// One past the highest floor that holds a world, so an empty floor below it still counts as a
// floor position.
static s16 sWorldInspectFloorCount;
static s16 sWorldInspectCursor;
static u8 sWorldInspectState;
static WorldTowerSlide sWorldInspectSlide;
static u8 sWorldInspectDetailOpen;
static u8 sWorldInspectBobPhase;
static u8 sWorldInspectReturnToMenu;
static u8 sWorldInspectTitleShown;
static u8 sWorldInspectFailed;
static u8 sWorldInspectReturned;
// Arrow position in 24.8 fixed point, eased toward the cursor's box while in select.
static s32 sWorldInspectCursorX, sWorldInspectCursorY;
static u16* sWorldInspectTilemap;
// Slot p belongs to position p. Two slots are emptied while the panel is open.
static WorldIcon sWorldInspectIcons[WORLD_INSPECT_POSITIONS] = {};
static TextSlot sWorldInspectName[NAME_SLOTS] = {};
static TextSlot sWorldInspectDesc[DESC_SLOTS] = {};
static u8 sWorldInspectNameCount, sWorldInspectDescCount;
static s16 sWorldInspectDescId;
static ObjPalette* sWorldInspectTextPalette;
static WorldIcon sWorldInspectCard, sWorldInspectPicture;

const Mode gModeWorldinspect = {"mode_worldinspect", mode_worldinspect_0, mode_worldinspect_1, mode_worldinspect_2};

// The range check comes first, so a position outside the tower simply counts as empty. The walk
// and the tilemap build take this function as their callback.
static bool Holds(s16 p) { return p >= 0 && p < WORLD_INSPECT_POSITIONS && sWorldInspectWorlds[p] != 0; }
static const WorldinspectNav& Nav(s16 p) { return sWorldinspectNavs[p]; }

static void PlaySong(u16 song) {
    m4aSongNumStart(song);
    MenuTrace("worldinspect sound %u", song);
}

static void SetState(u8 state) {
    // Indexed by WorldInspectState, so the names must stay in the order of the enum.
    static const char* const kNames[] = {"barsin", "titlein", "select", "titleout", "barsout", "exit"};
    sWorldInspectState = state;
    MenuTrace("worldinspect state %s", kNames[state]);
}

static void LoadBg0Map(AssetId id, u32 offset) {
    // A range outside the cartridge leaves the current BG0 map in place.
    const u32 a = AssetAddr(id) + offset;
    if (IsRomAddress(a, TITLE_MAP_BYTES)) LoadBgMap(0, GBA_PTR(const void, a), TITLE_MAP_BYTES);
}

// Box 0 at tile (22, 14) gives x = 8 * 22 + 32 = 208 and y = 8 * 14 - 6 = 106 pixels, both then
// shifted left by 8 for 24.8.
static void SetCursorTarget(s32* x, s32* y) {
    *x = (8 * Nav(sWorldInspectCursor).x + 32) << 8;
    *y = (8 * Nav(sWorldInspectCursor).y - 6) << 8;
}

// A, B, SELECT and START count only when newly pressed, so a held button doesn't act again on
// later frames. The other keys come from the repeat state, so a held direction keeps the cursor
// walking.
u16 WorldInspectReadMenuKeys() { return u16((GetKeysPressed() & MENU_KEYS) | (GetKeysRepeat() & ~MENU_KEYS)); }

// The old slots are freed before the range check, so an empty position (world 0) ends with count 0
// and no name is drawn.
u8 WorldInspectLoadName(s16 world) {
    FreeTextSlots(sWorldInspectName, sWorldInspectNameCount);
    sWorldInspectNameCount = 0;
    if (world < 1 || world >= WORLD_COUNT) return 0;
    sWorldInspectNameCount = LoadFileTextSlots(GetMapWorldName(u8(world)), sWorldInspectName, NAME_SLOTS);
    return sWorldInspectNameCount;
}

// Works like the name load, but goes through a description id that depends on the story. Without
// an id the count stays 0 and sWorldInspectDescId is -1.
u8 WorldInspectLoadDesc(s16 world) {
    FreeTextSlots(sWorldInspectDesc, sWorldInspectDescCount);
    sWorldInspectDescCount = 0;
    sWorldInspectDescId = WorldDescId(world, WorldTowerSecondStory());
    if (sWorldInspectDescId < 0) return 0;
    const u8* text = GetLocalizedString(&gWorldDescriptions[sWorldInspectDescId]);
    sWorldInspectDescCount = LoadFileTextSlots(text, sWorldInspectDesc, DESC_SLOTS);
    return sWorldInspectDescCount;
}

// Swaps in the floor number for one position, always at the same place in the tile data. Floor
// position 3 copies from 256 * 3 = 768, a world not yet on a floor from 256 * 13 = 3328. The copy
// starts 32 bytes in, which leaves the first 32 bytes of tile data alone.
void WorldInspectLoadFloorTiles(s16 position) {
    const u8* set = WorldTowerGlyphSet();
    if (!set || position < 0 || position >= WORLD_INSPECT_POSITIONS) return;
    // Worlds not on a floor yet show the 14th entry.
    const u32 entry = position < sWorldInspectFloorCount ? u32(position) : 13;
    // Queued behind the tile load of the mode's start.
    RequestDma3Copy(set + 256 * entry, GetBgCharBase(0) + 32, 256);
}

// ---- The list ----

static void BuildList() {
    // Floors keep their own positions and available worlds follow in ascending order. With floors
    // holding 5, 2 and 7 and worlds 1 and 9 available, the list is 5, 2, 7, 1, 9 and then zeros.
    memset(sWorldInspectWorlds, 0, sizeof sWorldInspectWorlds);
    sWorldInspectFloorCount = 0;
    for (s16 i = 0; i < WORLD_INSPECT_POSITIONS; i++) {
        const u8 world = gGameState.floors[i].world;
        // A refused world leaves its position at 0, so the later lookups by world number stay
        // inside their tables.
        if (world >= WORLD_COUNT) {
            PortLog("worldinspect: floor %d world %u refused; worlds are 0-%d", i, world, WORLD_COUNT - 1);
            continue;
        }
        sWorldInspectWorlds[i] = world;
        if (world) sWorldInspectFloorCount = s16(i + 1);
    }
    s16 at = sWorldInspectFloorCount;
    for (s16 w = 1; w < WORLD_COUNT && at < WORLD_INSPECT_POSITIONS; w++)
        if (gGameState.availableWorlds & WorldBit(w)) sWorldInspectWorlds[at++] = w;
    const s32 floor = gGameState.floor;
    // The clamp to 0-11 keeps the cursor a valid index into the twelve boxes even when the current
    // floor lies above them.
    sWorldInspectCursor = s16(floor < 0 ? 0 : floor > 11 ? 11 : floor);
}

static void LoadIcon(s16 p) { WorldIconLoad(&sWorldInspectIcons[p], sWorldInspectWorlds[p]); }

// The panel covers two boxes: the top row's left pair while the cursor is low, else the middle row's.
static void PanelPair(s16* a, s16* b) {
    // The pair never contains the cursor: on 10 or 11 it is boxes 4 and 5, on 4 or 5 it is 10 and
    // 11. Opening and closing both ask here, and the cursor can't move in between, so the icons
    // loaded again are the ones that were released.
    const bool upper = sWorldInspectCursor > 9;
    *a = upper ? 4 : 10;
    *b = upper ? 5 : 11;
}

// ---- Input ----

static void OpenDetail() {
    // The caller has checked Holds, so the world is 1 to 13 and world - 1 below can't wrap.
    const s16 world = sWorldInspectWorlds[sWorldInspectCursor];
    sWorldInspectTitleShown = 0;
    sWorldInspectCard.palette = LoadObjPalette(MenuRom(WORLDSELECT_CARD_PALETTE), 32);
    sWorldInspectCard.tiles = LoadObjTiles(MenuRom(WORLDSELECT_CARD_TILES), CARD_TILE_BYTES);
    sWorldInspectCard.frame = static_cast<const u16*>(MenuRom(WORLDSELECT_CARD_FRAME));
    s16 a, b;
    PanelPair(&a, &b);
    // The two covered icons give back their tiles and palettes before the picture asks for its
    // own.
    WorldIconRelease(&sWorldInspectIcons[a]);
    WorldIconRelease(&sWorldInspectIcons[b]);
    // Only world 13 has a second picture. Its palette is 64 bytes, two banks of 16 colours, where
    // the others use 32.
    const bool alt = world == 13 && IsBrmAltImageActive();
    const u32 row = u32(world - 1);
    sWorldInspectPicture.palette = alt ? LoadObjPalette(MenuRom(WORLDSELECT_ALT_PALETTE), 64)
                                       : LoadObjPalette(MenuRom(WORLDSELECT_WORLD_PALETTE(row)), 32);
    sWorldInspectPicture.tiles = LoadObjTiles(MenuRom(alt ? WORLDSELECT_ALT_TILES : WORLDSELECT_WORLD_TILES(row)),
                                              PICTURE_TILE_BYTES);
    sWorldInspectPicture.frame = static_cast<const u16*>(
        MenuRom(alt ? WORLDSELECT_ALT_FRAME : WORLDSELECT_WORLD_FRAME(row)));
    WorldInspectLoadDesc(world);
    // On the GBA this alpha-blends BG2 over the layers behind it; 0x808 weights both sides 8/16,
    // so the tower shows through BG2 at half strength.
    gBldCnt = 0x744;
    gBldAlpha = 0x808;
    EnableBg(2);
    EnableBg(3);
    PlaySong(SONG_OPEN);
    sWorldInspectDetailOpen = 1;
    MenuTrace("worldinspect panel open world %d desc %d alt %d freed %d %d", world, sWorldInspectDescId, alt ? 1 : 0, a,
              b);
}

static void CloseDetail() {
    PlaySong(SONG_CLOSE);
    WorldIconRelease(&sWorldInspectCard);
    WorldIconRelease(&sWorldInspectPicture);
    FreeTextSlots(sWorldInspectDesc, sWorldInspectDescCount);
    sWorldInspectDescCount = 0;
    s16 a, b;
    PanelPair(&a, &b);
    // A position without a world loads as an empty icon, so no Holds check is needed here.
    LoadIcon(a);
    LoadIcon(b);
    gBldCnt = 0;
    DisableBg(2);
    DisableBg(3);
    sWorldInspectTitleShown = 1;
    sWorldInspectDetailOpen = 0;
    MenuTrace("worldinspect panel closed");
}

static void LeaveForField() {
    // Skips both slide-out states and goes straight to the fade. The cleared flag reaches
    // ReturnToMap as 0, while leaving with B passes 1.
    LoadBg0Map(ASSET_WORLD_TOWER_PLAIN_MAP, 0);
    sWorldInspectReturnToMenu = 0;
    FadeStartOut(FADE_MODE_BLACK, 16);
    SetState(WORLD_INSPECT_STATE_EXIT);
}

// Does one thing per call, trying A, then B, START and the directions. A on an empty box opens
// nothing but still ends the call.
void WorldInspectHandleInput() {
    const u16 keys = WorldInspectReadMenuKeys();
    if (keys & A_BUTTON) {
        if (Holds(sWorldInspectCursor)) OpenDetail();
        return;
    }
    if (keys & B_BUTTON) {
        PlaySong(SONG_CLOSE);
        LoadBg0Map(ASSET_WORLD_TOWER_PLAIN_MAP, 0);
        sWorldInspectReturnToMenu = 1;
        // Only the title leaves in this slide. The bars keep their place until the next state
        // gives them their own targets.
        WorldTowerSlideSet(&sWorldInspectSlide, true, false);
        SetState(WORLD_INSPECT_STATE_TITLE_OUT);
        return;
    }
    if (keys & START_BUTTON) {
        PlaySong(SONG_CLOSE);
        LeaveForField();
        return;
    }
    // Same order as WorldTowerDir, because the index is passed on as the direction.
    static constexpr u16 kDirKeys[4] = {DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT};
    for (u32 d = 0; d < 4; d++) {
        if (!(keys & kDirKeys[d])) continue;
        const s16 to = WorldTowerWalk(sWorldinspectNavs, WORLD_INSPECT_POSITIONS, sWorldInspectCursor, d, Holds);
        // No other box with a world lies that way: nothing is reloaded, no sound plays, and a
        // second held direction isn't tried.
        if (to == sWorldInspectCursor) return;
        sWorldInspectCursor = to;
        WorldInspectLoadFloorTiles(to);
        WorldInspectLoadName(sWorldInspectWorlds[to]);
        PlaySong(SONG_MOVE);
        MenuTrace("worldinspect cursor %d world %d", to, sWorldInspectWorlds[to]);
        return;
    }
}

// START also closes the panel first, so the blending, the panel layers and the released icons are
// back in order before the fade begins. A and the directions do nothing here, which keeps the
// cursor still while the panel is open.
void WorldInspectHandleDetailInput() {
    const u16 keys = WorldInspectReadMenuKeys();
    if (!(keys & (B_BUTTON | START_BUTTON))) return;
    CloseDetail();
    if (keys & START_BUTTON) LeaveForField();
}

// ---- Drawing ----

static void DrawIcon(const WorldIcon& icon, s16 x, s16 y, u16 flags, u16 priority) {
    // Empty and released icons are skipped, so callers can pass any slot.
    if (icon.tiles && icon.frame) DrawSprite(x, y, icon.frame, icon.tiles, icon.palette, nullptr, flags, priority);
}

// Besides drawing, each call advances the part animations, the arrow's easing and the picture's
// bob, so a second call in a frame would speed them up.
void WorldInspectDraw() {
    if (sWorldInspectTitleShown)
        WorldTowerDrawPart(s16(sWorldInspectSlide.titleX >> 8), 0, WORLD_TOWER_FRAME_INSPECT_TITLE + MenuLanguage(),
                           0xC00, 3000);
    // The bar sprites are drawn only outside select. Entering select loads the title map into BG0
    // and leaving it restores the plain map, so the map change and this test must stay in step.
    if (sWorldInspectState != WORLD_INSPECT_STATE_SELECT) WorldTowerDrawBars(&sWorldInspectSlide, 112);
    const u16 flags = u16(0x400 | (sWorldInspectDetailOpen ? 4 : 0));
    const WorldinspectNav& c = Nav(sWorldInspectCursor);
    if (sWorldInspectState == WORLD_INSPECT_STATE_SELECT) {
        WorldTowerDrawAnimated(s16(8 * c.x + 22), s16(8 * c.y + 12), WORLD_TOWER_ANIM_HIGHLIGHT, flags, 2013);
        s32 tx, ty;
        SetCursorTarget(&tx, &ty);
        // The arrow closes in on its target over several frames, so a cursor move glides instead
        // of jumping.
        ApproachValueHalf(&sWorldInspectCursorX, tx);
        ApproachValueHalf(&sWorldInspectCursorY, ty);
        WorldTowerDrawAnimated(s16(sWorldInspectCursorX >> 8), s16(sWorldInspectCursorY >> 8), WORLD_TOWER_ANIM_ARROW,
                               flags, 2000);
    }
    for (s16 p = 0; p < WORLD_INSPECT_POSITIONS; p++)
        DrawIcon(sWorldInspectIcons[p], s16(8 * Nav(p).x + 16), s16(8 * Nav(p).y + 16), flags, u16(2001 + p));
    // The selected world's icon is drawn a second time, next to its name.
    DrawIcon(sWorldInspectIcons[sWorldInspectCursor], 102, 32, flags, 2000);
    if (sWorldInspectNameCount)
        DrawTextSlots(120, 28, sWorldInspectName, sWorldInspectTextPalette, 1000, sWorldInspectNameCount);
    if (!sWorldInspectDetailOpen) return;
    if (sWorldInspectDescCount)
        DrawTextSlots(97, 56, sWorldInspectDesc, sWorldInspectTextPalette, 1000, sWorldInspectDescCount);
    const s16 y = s16(84 - (gSineTable[sWorldInspectBobPhase] >> 5));
    DrawIcon(sWorldInspectPicture, 47, y, 0, 1001);
    DrawIcon(sWorldInspectCard, 47, y, 0, 1002);
    // The 8-bit phase wraps at 256, so the bob repeats after 128 draws. It isn't reset when the
    // panel opens.
    sWorldInspectBobPhase = u8(sWorldInspectBobPhase + 2);
}

// ---- Mode ----

static void ReleaseAll() {
    for (WorldIcon& icon : sWorldInspectIcons) WorldIconRelease(&icon);
    WorldIconRelease(&sWorldInspectCard);
    WorldIconRelease(&sWorldInspectPicture);
    FreeTextSlots(sWorldInspectName, sWorldInspectNameCount);
    FreeTextSlots(sWorldInspectDesc, sWorldInspectDescCount);
    // Zero counts keep the next load from freeing the same slots again.
    sWorldInspectNameCount = sWorldInspectDescCount = 0;
    if (sWorldInspectTextPalette) ReleaseObjPalette(sWorldInspectTextPalette);
    sWorldInspectTextPalette = nullptr;
    WorldTowerReleaseSheet();
    EwramFree(sWorldInspectTilemap);
    sWorldInspectTilemap = nullptr;
}

// Starts the mode. The world list must exist before the cursor target, icons, tilemap and name are
// derived from it, and the backgrounds are loaded before the floor number that overwrites part of
// their tiles.
void mode_worldinspect_0(s32 arg) {
    PortLog("mode: mode_worldinspect arg %d", int(arg));
    sWorldInspectFailed = sWorldInspectReturned = 0;
    sWorldInspectDetailOpen = sWorldInspectBobPhase = 0;
    sWorldInspectReturnToMenu = 1;
    sWorldInspectDescId = -1;
    PortSideStyle(SIDE_STYLE_BANDS);
    SpriteReset();
    BuildList();
    sWorldInspectTilemap = static_cast<u16*>(EwramAlloc(WORLD_TOWER_MAP_BYTES));
    if (!sWorldInspectTilemap) {
        PortLog("worldinspect: out of memory for the tower; back to the field");
        // The per-frame function checks this flag first and goes back to the field without drawing
        // a tower that was never built.
        sWorldInspectFailed = 1;
        return;
    }
    FadeStartIn(FADE_MODE_BLACK, 16);
    WorldTowerLoadBackgrounds();
    // Bars start off screen at y -8 and 168, the title at x -128. The targets set next bring in
    // the bars alone.
    sWorldInspectSlide = {{-8 * 256, 168 * 256}, -128 * 256, {0, 0}, 0, 0};
    WorldTowerSlideSet(&sWorldInspectSlide, true, false);
    SetState(WORLD_INSPECT_STATE_BARS_IN);
    // Puts the arrow on its target at once, so it doesn't glide in from where an earlier visit
    // left it.
    SetCursorTarget(&sWorldInspectCursorX, &sWorldInspectCursorY);
    for (s16 p = 0; p < WORLD_INSPECT_POSITIONS; p++) LoadIcon(p);
    WorldTowerLoadSheet();
    sWorldInspectTextPalette = LoadTextPalette(0);
    WorldTowerBuild(sWorldInspectTilemap, sWorldinspectNavs, WORLD_INSPECT_POSITIONS, sWorldinspectConns, 3,
                    sWorldInspectFloorCount, Holds, s16(gGameState.floor));
    LoadBgMap(1, sWorldInspectTilemap, WORLD_TOWER_MAP_BYTES);
    // The two panel maps lie 2048 bytes apart. They are loaded now but their layers stay disabled
    // until the panel opens.
    for (s32 bg = 2; bg < 4; bg++) {
        const u32 a = AssetAddr(ASSET_WORLD_INSPECT_PANEL_MAPS) + PANEL_MAP_BYTES * u32(bg - 2);
        if (IsRomAddress(a, PANEL_MAP_BYTES)) LoadBgMap(bg, GBA_PTR(const void, a), PANEL_MAP_BYTES);
    }
    WorldInspectLoadFloorTiles(sWorldInspectCursor);
    WorldInspectLoadName(sWorldInspectWorlds[sWorldInspectCursor]);
    sWorldInspectTitleShown = 1;
    gBldCnt = 0;
    EnableBg(0);
    EnableBg(1);
    DisableBg(2);
    DisableBg(3);
    // Twelve worlds of at most two digits plus eleven commas take 35 characters, so n stays well
    // below the buffer size.
    char list[64];
    u32 n = 0;
    for (s16 p = 0; p < WORLD_INSPECT_POSITIONS; p++)
        n += u32(snprintf(list + n, sizeof list - n, p ? ",%d" : "%d", sWorldInspectWorlds[p]));
    MenuTrace("worldinspect open floors %d cursor %d worlds %s", sWorldInspectFloorCount, sWorldInspectCursor, list);
}

// One frame: the state acts first, then the screen is drawn, so a state change shows in the same
// frame. A slide state moves on only when its slide reports that it has finished.
void mode_worldinspect_1() {
    if (sWorldInspectFailed) {
        // The request is made once, even if this function runs again before the mode changes.
        if (!sWorldInspectReturned) {
            sWorldInspectReturned = 1;
            ReturnToMap(0);
        }
        return;
    }
    UpdatePlayTime();
    switch (sWorldInspectState) {
        case WORLD_INSPECT_STATE_BARS_IN:
            if (WorldTowerSlideStep(&sWorldInspectSlide)) {
                WorldTowerSlideSet(&sWorldInspectSlide, true, true);
                SetState(WORLD_INSPECT_STATE_TITLE_IN);
            }
            break;
        case WORLD_INSPECT_STATE_TITLE_IN:
            if (WorldTowerSlideStep(&sWorldInspectSlide)) {
                // One title map per language, 2048 bytes each: language 2 starts at offset 4096.
                LoadBg0Map(ASSET_WORLD_TOWER_TITLE_MAPS, TITLE_MAP_BYTES * MenuLanguage());
                SetState(WORLD_INSPECT_STATE_SELECT);
            }
            break;
        case WORLD_INSPECT_STATE_SELECT:
            if (sWorldInspectDetailOpen)
                WorldInspectHandleDetailInput();
            else
                WorldInspectHandleInput();
            break;
        case WORLD_INSPECT_STATE_TITLE_OUT:
            if (WorldTowerSlideStep(&sWorldInspectSlide)) {
                WorldTowerSlideSet(&sWorldInspectSlide, false, false);
                SetState(WORLD_INSPECT_STATE_BARS_OUT);
            }
            break;
        case WORLD_INSPECT_STATE_BARS_OUT:
            if (WorldTowerSlideStep(&sWorldInspectSlide)) {
                FadeStartOut(FADE_MODE_BLACK, 16);
                SetState(WORLD_INSPECT_STATE_EXIT);
            }
            break;
        default:
            // This is the exit state. It keeps drawing until the fade is over, then asks for the
            // map a single time.
            if (FadeIsActive() || sWorldInspectReturned) break;
            sWorldInspectReturned = 1;
            MenuTrace("worldinspect ReturnToMap %u", sWorldInspectReturnToMenu);
            ReturnToMap(sWorldInspectReturnToMenu);
            break;
    }
    WorldInspectDraw();
}

void mode_worldinspect_2() {
    ReleaseAll();
    gBldCnt = 0;
}

WorldInspectView GetWorldInspectView() {
    // Bit p is set when position p has icon tiles, so an open panel shows up as two cleared bits.
    // The worlds and tilemap pointers refer to live data, and the tilemap is freed when the mode
    // ends.
    u32 icons = 0;
    for (u32 p = 0; p < WORLD_INSPECT_POSITIONS; p++)
        if (sWorldInspectIcons[p].tiles) icons |= 1u << p;
    return {sWorldInspectWorlds,     sWorldInspectFloorCount,
            sWorldInspectCursor,     sWorldInspectState,
            sWorldInspectDetailOpen, sWorldInspectReturnToMenu,
            sWorldInspectTitleShown, sWorldInspectFailed,
            sWorldInspectTilemap,    icons,
            sWorldInspectDescId,     sWorldInspectNameCount,
            sWorldInspectDescCount};
}
