// World warp: the floors reached as a tower of boxes; A on another reached
// floor warps there, B or A on the current floor goes back to the field.
#include <cstdio>
#include <cstring>

#include "bg.h"
#include "engine_math.h"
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
#include "sprite.h"
#include "title/file_screens.h"
#include "vtrans.h"

// Runs a screen where the player moves a cursor over a tower of floors and picks one to warp to.
// mode_worldwarp_0 fills the floor table first, since the icons, the tower map and the names are
// made from it. After that mode_worldwarp_1 steps through bars in, title in, select, title out,
// bars out and exit. Input is read in the select state alone, and it ends by storing a target that
// is acted on once the closing fade is over. The state lives in file statics that outlast the
// screen, so it is set up anew on entry and released by mode_worldwarp_2.
#define SONG_MOVE 101
#define SONG_BACK 104
#define SONG_REFUSED 105
#define SONG_WARP 206
#define NAME_SLOTS 48
#define TITLE_MAP_BYTES 2048
#define MENU_KEYS (A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON)
// Serves twice: in the floor table it marks a floor beyond the player's progress, and as the
// target it means no warp, so the exit goes back to the field. It must stay outside the world
// numbers, which start at 0.
#define NOT_REACHED (-1)

static const WorldTowerRect sWarpRects[4] = {{2, 1, 20, 2}, {2, 5, 0, 13}, {2, 5, 3, 13}, {4, 6, 6, 13}};

static s16 sWorldWarpFloorWorlds[WORLD_WARP_FLOORS];
static s16 sWorldWarpCursor;
static s16 sWorldWarpCurrent;
static s16 sWorldWarpTarget;
static u8 sWorldWarpState;
static WorldTowerSlide sWorldWarpSlide;
static s32 sWorldWarpCursorX, sWorldWarpCursorY;
static u16* sWorldWarpTilemap;
static WorldIcon sWorldWarpIcons[WORLD_WARP_FLOORS] = {};
static TextSlot sWorldWarpCurrentName[NAME_SLOTS] = {};
static TextSlot sWorldWarpSelectedName[NAME_SLOTS] = {};
static u8 sWorldWarpCurrentNameCount, sWorldWarpSelectedNameCount;
static ObjPalette* sWorldWarpTextPalette;
static u8 sWorldWarpFailed;
static u8 sWorldWarpLeft;

const Mode gModeWorldwarp = {"mode_worldwarp", mode_worldwarp_0, mode_worldwarp_1, mode_worldwarp_2};

// A world of 0 still counts as reached. WorldTowerWalk and WorldTowerBuild are given this same
// function, so cursor, tower and A button follow one rule.
static bool Reached(s16 f) { return f >= 0 && f < WORLD_WARP_FLOORS && sWorldWarpFloorWorlds[f] != NOT_REACHED; }
static s16 WorldOf(s16 f) { return f >= 0 && f < WORLD_WARP_FLOORS ? sWorldWarpFloorWorlds[f] : NOT_REACHED; }

static void PlaySong(u16 song) {
    m4aSongNumStart(song);
    MenuTrace("worldwarp sound %u", song);
}

// The state indexes kNames directly, so the names have to stay in the order of the
// WORLD_WARP_STATE values.
static void SetState(u8 state) {
    static const char* const kNames[] = {"barsin", "titlein", "select", "titleout", "barsout", "exit"};
    sWorldWarpState = state;
    MenuTrace("worldwarp state %s", kNames[state]);
}

static void LoadBg0Map(AssetId id, u32 offset) {
    const u32 a = AssetAddr(id) + offset;
    if (IsRomAddress(a, TITLE_MAP_BYTES)) LoadBgMap(0, GBA_PTR(const void, a), TITLE_MAP_BYTES);
}

// The four buttons count on the press alone, the other keys by the repeat: a held direction goes
// on moving the cursor, while a held A confirms once.
u16 WorldWarpReadMenuKeys() { return u16((GetKeysPressed() & MENU_KEYS) | (GetKeysRepeat() & ~MENU_KEYS)); }

static u8 LoadName(TextSlot* slots, u8* count, s16 world) {
    // The old slots are freed by the old count, so this has to come before the count is cleared.
    // World 0 and NOT_REACHED then leave the count at 0, and WorldWarpDraw shows no name.
    FreeTextSlots(slots, *count);
    *count = 0;
    if (world >= 1 && world < WORLD_COUNT) *count = LoadFileTextSlots(GetMapWorldName(u8(world)), slots, NAME_SLOTS);
    return *count;
}

void WorldWarpLoadCurrentName(s16 world) { LoadName(sWorldWarpCurrentName, &sWorldWarpCurrentNameCount, world); }
void WorldWarpLoadSelectedName(s16 world) { LoadName(sWorldWarpSelectedName, &sWorldWarpSelectedNameCount, world); }

void WorldWarpLoadFloorTiles(s16 floor, const u8* glyphSet, u8* destination) {
    if (!glyphSet || !destination || floor < 0 || floor >= WORLD_WARP_FLOORS) return;
    // Each floor has 256 bytes in the glyph set: floor 3 is copied from offset 768.
    RequestDma3Copy(glyphSet + 256 * floor, destination, 256);
}

// ---- Input ----

static void Leave(s16 target, u16 song) {
    // Nothing warps yet: the exit state reads the target after the title, the bars and the fade
    // have finished. The plain map replaces the titled one before the title starts to slide away.
    sWorldWarpTarget = target;
    PlaySong(song);
    MenuTrace("worldwarp target %d", target);
    LoadBg0Map(ASSET_WORLD_TOWER_PLAIN_MAP, 0);
    WorldTowerSlideSet(&sWorldWarpSlide, true, false);
    SetState(WORLD_WARP_STATE_TITLE_OUT);
}

void WorldWarpHandleInput() {
    const u16 keys = WorldWarpReadMenuKeys();
    if (keys & A_BUTTON) {
        // Tested ahead of Reached, so A on the current floor leads back to the field even if the
        // table marks that floor as not reached.
        if (sWorldWarpCursor == sWorldWarpCurrent)
            Leave(NOT_REACHED, SONG_BACK);
        else if (!Reached(sWorldWarpCursor))
            PlaySong(SONG_REFUSED);
        else
            Leave(sWorldWarpCursor, SONG_WARP);
        return;
    }
    if (keys & B_BUTTON) {
        Leave(NOT_REACHED, SONG_BACK);
        return;
    }
    static constexpr u16 kDirKeys[4] = {DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT};
    for (u32 d = 0; d < 4; d++) {
        // The first direction in table order ends the search: with up and left both down, left is
        // ignored even when up leads nowhere. The index d is also WorldTowerWalk's direction, so
        // kDirKeys can't be reordered on its own.
        if (!(keys & kDirKeys[d])) continue;
        const s16 to = WorldTowerWalk(sWarpIcons, WORLD_WARP_FLOORS, sWorldWarpCursor, d, Reached);
        if (to == sWorldWarpCursor) return;
        sWorldWarpCursor = to;
        WorldWarpLoadFloorTiles(to, WorldTowerGlyphSet(), GetBgCharBase(0) + 32);
        WorldWarpLoadSelectedName(WorldOf(to));
        PlaySong(SONG_MOVE);
        MenuTrace("worldwarp cursor %d world %d", to, WorldOf(to));
        return;
    }
}

// ---- Drawing ----

static void DrawIcon(const WorldIcon& icon, s16 x, s16 y, u16 flags, u16 priority) {
    if (icon.tiles && icon.frame) DrawSprite(x, y, icon.frame, icon.tiles, icon.palette, nullptr, flags, priority);
}

void WorldWarpDraw() {
    WorldTowerDrawPart(s16(sWorldWarpSlide.titleX >> 8), 0, WORLD_TOWER_FRAME_WARP_TITLE + MenuLanguage(), 0xC00, 3000);
    if (sWorldWarpState != WORLD_WARP_STATE_SELECT) WorldTowerDrawBars(&sWorldWarpSlide, 128);
    const WarpIcon& c = sWarpIcons[sWorldWarpCursor];
    if (sWorldWarpState == WORLD_WARP_STATE_SELECT) {
        WorldTowerDrawAnimated(s16(8 * c.x + 22), s16(8 * c.y + 12), WORLD_TOWER_ANIM_HIGHLIGHT, 0x800, 2200);
        // The arrow moves towards its target in units of 1/256 pixel, while the highlight is drawn
        // at the new icon at once. For an icon at x 5 the target is 8 * 5 + 32 = 72 pixels, stored
        // as 18432.
        ApproachValueHalf(&sWorldWarpCursorX, (8 * c.x + 32) << 8);
        ApproachValueHalf(&sWorldWarpCursorY, (8 * c.y - 6) << 8);
        WorldTowerDrawAnimated(s16(sWorldWarpCursorX >> 8), s16(sWorldWarpCursorY >> 8), WORLD_TOWER_ANIM_ARROW, 0x800,
                               2000);
    }
    for (s16 f = 0; f < WORLD_WARP_FLOORS; f++)
        DrawIcon(sWorldWarpIcons[f], s16(8 * sWarpIcons[f].x + 16), s16(8 * sWarpIcons[f].y + 16), 0x800,
                 u16(2100 + f));
    DrawIcon(sWorldWarpIcons[sWorldWarpCurrent], 102, 16, 0x800, 2000);
    if (sWorldWarpCurrentNameCount)
        DrawTextSlots(120, 12, sWorldWarpCurrentName, sWorldWarpTextPalette, 1000, sWorldWarpCurrentNameCount);
    WorldTowerDrawAnimated(176, 26, WORLD_TOWER_ANIM_MARKER, 0x800, 2000);
    DrawIcon(sWorldWarpIcons[sWorldWarpCursor], 102, 48, 0x800, 2000);
    if (sWorldWarpSelectedNameCount)
        DrawTextSlots(120, 44, sWorldWarpSelectedName, sWorldWarpTextPalette, 1000, sWorldWarpSelectedNameCount);
}

// ---- Mode ----

static void BuildFloors() {
    // The progress floor itself is reached, hence the 1: progress 3 makes floors 0 to 3 reached.
    s32 reached = s32(GetProgressFloor()) + 1;
    if (reached > WORLD_WARP_FLOORS) {
        PortLog("worldwarp: progress floor %d clamped to %d", reached - 1, WORLD_WARP_FLOORS - 1);
        reached = WORLD_WARP_FLOORS;
    }
    for (s16 f = 0; f < WORLD_WARP_FLOORS; f++) {
        sWorldWarpFloorWorlds[f] = NOT_REACHED;
        if (f >= reached) continue;
        const u8 world = gGameState.floors[f].world;
        if (world >= WORLD_COUNT) {
            PortLog("worldwarp: floor %d world %u refused; worlds are 0-%d", f, world, WORLD_COUNT - 1);
            // A world number out of range becomes 0 rather than NOT_REACHED, so the floor can
            // still be chosen but has no name.
            sWorldWarpFloorWorlds[f] = 0;
            continue;
        }
        sWorldWarpFloorWorlds[f] = world;
    }
    const s32 floor = gGameState.floor;
    // Clamped because it indexes the icon tables with no further check. The cursor starts on the
    // same floor, so A pressed straight away goes back to the field.
    sWorldWarpCurrent = s16(floor < 0 ? 0 : floor >= WORLD_WARP_FLOORS ? WORLD_WARP_FLOORS - 1 : floor);
    sWorldWarpCursor = sWorldWarpCurrent;
    sWorldWarpTarget = NOT_REACHED;
}

void mode_worldwarp_0(s32 arg) {
    PortLog("mode: mode_worldwarp arg %d", int(arg));
    sWorldWarpFailed = sWorldWarpLeft = 0;
    BuildFloors();
    SpriteReset();
    sWorldWarpTilemap = static_cast<u16*>(EwramAlloc(WORLD_TOWER_MAP_BYTES));
    // Without the map nothing more is loaded, and the flag makes mode_worldwarp_1 ask for the
    // field once instead of stepping or drawing.
    if (!sWorldWarpTilemap) {
        PortLog("worldwarp: out of memory for the tower; back to the field");
        sWorldWarpFailed = 1;
        return;
    }
    FadeStartIn(FADE_MODE_BLACK, 16);
    WorldTowerLoadBackgrounds();
    sWorldWarpSlide = {{-8 * 256, 168 * 256}, -128 * 256, {0, 0}, 0, 0};
    WorldTowerSlideSet(&sWorldWarpSlide, true, false);
    SetState(WORLD_WARP_STATE_BARS_IN);
    // Same formula as the target in WorldWarpDraw, so the arrow is already at rest over the
    // current floor when it first appears.
    sWorldWarpCursorX = (8 * sWarpIcons[sWorldWarpCurrent].x + 32) << 8;
    sWorldWarpCursorY = (8 * sWarpIcons[sWorldWarpCurrent].y - 6) << 8;
    for (s16 f = 0; f < WORLD_WARP_FLOORS; f++) WorldIconLoad(&sWorldWarpIcons[f], sWorldWarpFloorWorlds[f]);
    WorldTowerBuild(sWorldWarpTilemap, sWarpIcons, WORLD_WARP_FLOORS, sWarpRects, 4, WORLD_WARP_FLOORS, Reached,
                    sWorldWarpCurrent);
    LoadBgMap(1, sWorldWarpTilemap, WORLD_TOWER_MAP_BYTES);
    const u8* glyphs = WorldTowerGlyphSet();
    // The two glyph blocks lie back to back: the cursor's floor fills bytes 32 to 287 and the
    // current floor starts at 288.
    WorldWarpLoadFloorTiles(sWorldWarpCurrent, glyphs, GetBgCharBase(0) + 288);
    WorldWarpLoadFloorTiles(sWorldWarpCursor, glyphs, GetBgCharBase(0) + 32);
    WorldTowerLoadSheet();
    sWorldWarpTextPalette = LoadTextPalette(0);
    WorldWarpLoadCurrentName(WorldOf(sWorldWarpCurrent));
    WorldWarpLoadSelectedName(WorldOf(sWorldWarpCursor));
    char list[80];
    u32 n = 0;
    for (s16 f = 0; f < WORLD_WARP_FLOORS; f++)
        n += u32(snprintf(list + n, sizeof list - n, f ? ",%d" : "%d", sWorldWarpFloorWorlds[f]));
    MenuTrace("worldwarp open floor %d worlds %s", sWorldWarpCurrent, list);
}

void mode_worldwarp_1() {
    if (sWorldWarpFailed) {
        if (!sWorldWarpLeft) {
            sWorldWarpLeft = 1;
            RequestMapMode();
        }
        return;
    }
    UpdatePlayTime();
    switch (sWorldWarpState) {
        case WORLD_WARP_STATE_BARS_IN:
            if (WorldTowerSlideStep(&sWorldWarpSlide)) {
                // Over the screen's life the two flags go through (true, false), (true, true),
                // (true, false) and (false, false), so the title comes in after the bars and
                // leaves before them.
                WorldTowerSlideSet(&sWorldWarpSlide, true, true);
                SetState(WORLD_WARP_STATE_TITLE_IN);
            }
            break;
        case WORLD_WARP_STATE_TITLE_IN:
            if (WorldTowerSlideStep(&sWorldWarpSlide)) {
                LoadBg0Map(ASSET_WORLD_TOWER_TITLE_MAPS, TITLE_MAP_BYTES * MenuLanguage());
                SetState(WORLD_WARP_STATE_SELECT);
            }
            break;
        case WORLD_WARP_STATE_SELECT: WorldWarpHandleInput(); break;
        case WORLD_WARP_STATE_TITLE_OUT:
            if (WorldTowerSlideStep(&sWorldWarpSlide)) {
                WorldTowerSlideSet(&sWorldWarpSlide, false, false);
                SetState(WORLD_WARP_STATE_BARS_OUT);
            }
            break;
        case WORLD_WARP_STATE_BARS_OUT:
            if (WorldTowerSlideStep(&sWorldWarpSlide)) {
                FadeStartOut(FADE_MODE_BLACK, 16);
                SetState(WORLD_WARP_STATE_EXIT);
            }
            break;
        default:
            // Leaving waits for the fade to end, and sWorldWarpLeft keeps the request to a single
            // one if this state runs again before the switch.
            if (FadeIsActive() || sWorldWarpLeft) break;
            sWorldWarpLeft = 1;
            if (sWorldWarpTarget == NOT_REACHED) {
                MenuTrace("worldwarp RequestMapMode");
                RequestMapMode();
            } else {
                MenuTrace("worldwarp WarpToFloor %d", sWorldWarpTarget);
                WarpToFloor(u8(sWorldWarpTarget));
            }
            break;
    }
    WorldWarpDraw();
}

void mode_worldwarp_2() {
    // ModeUpdate calls this exit before it sets up the EWRAM heap anew, so the memory is freed in
    // the heap it came from. Counts and pointers are cleared because LoadName would otherwise free
    // by a stale count when the screen opens again.
    for (WorldIcon& icon : sWorldWarpIcons) WorldIconRelease(&icon);
    FreeTextSlots(sWorldWarpCurrentName, sWorldWarpCurrentNameCount);
    FreeTextSlots(sWorldWarpSelectedName, sWorldWarpSelectedNameCount);
    sWorldWarpCurrentNameCount = sWorldWarpSelectedNameCount = 0;
    if (sWorldWarpTextPalette) ReleaseObjPalette(sWorldWarpTextPalette);
    sWorldWarpTextPalette = nullptr;
    WorldTowerReleaseSheet();
    EwramFree(sWorldWarpTilemap);
    sWorldWarpTilemap = nullptr;
}

WorldWarpView GetWorldWarpView() {
    u32 icons = 0;
    for (u32 f = 0; f < WORLD_WARP_FLOORS; f++)
        if (sWorldWarpIcons[f].tiles) icons |= 1u << f;
    return {sWorldWarpFloorWorlds,
            sWorldWarpCursor,
            sWorldWarpTarget,
            sWorldWarpState,
            sWorldWarpFailed,
            sWorldWarpTilemap,
            icons,
            sWorldWarpCurrentNameCount,
            sWorldWarpSelectedNameCount};
}
