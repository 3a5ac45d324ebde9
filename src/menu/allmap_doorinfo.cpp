// The all-map's push-A prompt and its door and key panel.
#include <cstring>
#include <initializer_list>

#include "map/map_select.h"
#include "engine_math.h"
#include "fade.h"
#include "key.h"
#include "lib/m4a.h"
#include "map/map_event_keys.h"
#include "map_select_assets.h"
#include "menu/allmap.h"
#include "menu/menu_assets.h"
#include "menu/menu_trace.h"
#include "gba/io_reg.h"

// Two nested tasks drive the detail view. The prompt bobs over the cursor's cell and, on A, starts
// the panel in its own one-task pool, passing the cell's position. The panel copies that position,
// finds the room there and loads either key cards or door cards. One step counter times the room
// graphic's slide from its place on the map to a fixed spot, and holds the cards back until it
// reaches zero. B turns the slide round, and the panel ends once the room is back. The panel reads
// the grid from gSharedModeWork, and both tasks place themselves by the camera globals.
#define SONG_OPEN 102
#define SONG_CLOSE 104
#define PANEL_STEPS 8
#define PANEL_DIM 14
#define PANEL_ROOM_X 104
#define PANEL_ROOM_Y_KEYS 33
#define PANEL_ROOM_Y_DOORS 66
#define KEY_CARD_Y 104
#define OUTLINE_TILE_BYTES 768
#define ROOM_TILE_BYTES 9216

// Where each direction's door card stands beside the room (pixels).
static constexpr s16 sAllmapDoorCardOffsets[4][2] = {{-24, 48}, {56, 48}, {56, -19}, {-24, -19}};

static const u16* RomFrameAt(u32 addr) { return static_cast<const u16*>(MenuRom(addr)); }
// Two reads deep: the word at `list` is itself the ROM address of the first frame.
static const u16* FirstFrameOf(u32 list) { return RomFrameAt(MenuRomWord(list, 0)); }

// The fade counts 32 palettes with the 16 background ones first, so an object palette's slot is
// its index plus 16. Null is skipped, so callers may pass a layer that was not loaded.
static void ExcludePalette(ObjPalette* p, u8 on) {
    if (p) FadeSetPaletteExcluded(16 + p->index, on);
}

static void ExcludeCard(LayeredCardSprite* s, u8 on) {
    for (ObjPalette* p : {s->palette.get(), s->palette2.get(), s->palette3.get()}) ExcludePalette(p, on);
}

// ---- Panel ----

static bool IsKeyRoomKind(u8 kind) {
    return kind == EVENT_DOOR_EVENT_ROOM || kind == EVENT_DOOR_BOSS_ROOM || kind == EVENT_DOOR_HIDDEN_CHAMBER;
}

static void LoadPanelRoom(AllmapDoorinfoWork* w, u16 frame, u16 paletteOffset) {
    const u8* tiles = static_cast<const u8*>(MenuAsset(ASSET_ALLMAP_ROOM_TILES));
    const u8* palettes = static_cast<const u8*>(MenuAsset(ASSET_ALLMAP_ROOM_PALETTES));
    w->tiles2 = LoadObjTiles(tiles, ROOM_TILE_BYTES);
    w->gfx = MenuFrame(ASSET_ALLMAP_ROOM_FRAMES, frame);
    // `paletteOffset` is in bytes, and 32 bytes make one 16-colour palette. The base is tested
    // before the offset is added, because null plus 32 would no longer be null.
    w->palette2 = palettes ? LoadObjPalette(palettes + paletteOffset, 32) : nullptr;
    ExcludePalette(w->palette2, 1);
}

// Fills doors[] by direction, with gaps where a neighbour has nothing to show, so drawing and
// release must go by built[] and not by count.
static void AllmapDoorinfoLoadDoors(AllmapDoorinfoWork* w) {
    const AllmapLayout& l = gSharedModeWork->layout;
    for (u8 j = 0; j < 4; j++) {
        u8 side;
        // `side` belongs to the neighbour: direction 0 leads down-left, and the door facing back
        // is that neighbour's side 0, up-right. The card rule is therefore asked of n, not of the
        // panel's room.
        const u8 n = GetAllmapNeighbour(&l, w->pos.x, w->pos.y, j, &side);
        w->gfx2[j] = nullptr;
        if (n == ALLMAP_NO_ROOM || !AllmapDoorHasCardInfo(n, side)) continue;
        const u8 face = GetAllmapDoorCardFace(GetMapRoomCardValue(n));
        LayeredCardSprite& s = w->doors[j].sprite;
        s = LayeredCardSprite{};
        s.tiles = AllocKeyValueTiles(face);
        s.palette = LoadObjPalette(MenuRom(DOOR_CARD_PALETTE), 32);
        // List entries are 4 bytes apart. The blank face 0 takes the first and faces 1-9 share the
        // second, since the digit comes from the tiles picked above.
        s.gfx = FirstFrameOf(MAP_SELECT_KEY_VALUE_FRAMES + (face ? 4u : 0u));
        s.tiles2 = LoadObjTiles(MenuRom(CARD_OUTLINE_WHITE_TILES), OUTLINE_TILE_BYTES);
        s.palette2 = LoadObjPalette(MenuRom(DOOR_CARD_PALETTE), 32);
        s.gfx2 = RomFrameAt(CARD_OUTLINE_WHITE_FRAME);
        ExcludeCard(&s, 1);
        w->gfx2[j] = MenuFrame(ASSET_ALLMAP_DOORINFO_ARROW_FRAMES, j);
        w->built[j] = 1;
        w->count++;
        MenuTrace("allmap panel card dir %u room %u face %u", j, n, face);
    }
    // Without a card, gfx stays null from the memset and door mode draws nothing at all.
    if (!w->count) return;
    w->tiles = LoadObjTiles(MenuAsset(ASSET_ALLMAP_DOORINFO_ARROW_TILES), 128);
    w->palette = LoadObjPalette(MenuAsset(ASSET_ALLMAP_OBJ_PALETTE), 32);
    ExcludePalette(w->palette, 1);
    LoadPanelRoom(w, 0, 0);
}

// Packs the cards into doors[0] to doors[count - 1], unlike door mode. The first direction that
// passes the key rule supplies them, and the break keeps a later one from overwriting loaded
// sprites.
static void AllmapDoorinfoLoadKeys(AllmapDoorinfoWork* w) {
    const AllmapLayout& l = gSharedModeWork->layout;
    for (u8 j = 0; j < 4; j++) {
        u8 side;
        const u8 n = GetAllmapNeighbour(&l, w->pos.x, w->pos.y, j, &side);
        if (n == ALLMAP_NO_ROOM || !AllmapDoorHasKeyInfo(n, side)) continue;
        SelectEventDoor(w->room, side);
        u8 count = CountRemainingEventKeys();
        // The panel holds four cards; further keys are not shown.
        if (count > ALLMAP_KEY_CARDS_MAX) count = ALLMAP_KEY_CARDS_MAX;
        w->count = count;
        for (u8 i = 0; i < count; i++) {
            InitEventKeyCard(&w->doors[i], GetEventKey(i));
            // GetAllmapKeyCardX already returns 8.8, so y alone is shifted.
            SetLayeredCardSpritePos(GetAllmapKeyCardX(count, i), KEY_CARD_Y << 8, &w->doors[i].sprite);
            ExcludeCard(&w->doors[i].sprite, 1);
        }
        MenuTrace("allmap panel keys %u through side %u of room %u", count, side, n);
        break;
    }
    // Reached even when no direction had keys, so key mode still shows the room with a count of 0.
    const u8 kind = GetEventRoomKind(w->room);
    if (kind == EVENT_DOOR_HIDDEN_CHAMBER)
        LoadPanelRoom(w, 0, 0);
    else
        LoadPanelRoom(w, 1, 32);
}

static void task_allmap_doorinfo_0(void* work, const void* arg) {
    AllmapDoorinfoWork* w = static_cast<AllmapDoorinfoWork*>(work);
    memset(w, 0, sizeof *w);
    // Clearing every exclusion lets the whole screen dim. It must come before the loaders, which
    // exclude the panel's own palettes again.
    for (u32 slot = 0; slot < 32; slot++) FadeSetPaletteExcluded(slot, 0);
    w->pos = *static_cast<const AllmapCursorPos*>(arg);
    w->room = gSharedModeWork ? GetAllmapRoomAt(&gSharedModeWork->layout, w->pos.x, w->pos.y) : ALLMAP_NO_ROOM;
    // Kept as both the start of the slide and the target on closing. Cell 34 with the camera at
    // 760 gives 34 * 24 - 760 = 56.
    w->roomX = s16(w->pos.x * ALLMAP_STEP - gAllmapCameraX);
    w->roomY = s16(w->pos.y * ALLMAP_STEP - gAllmapCameraY);
    w->keyMode = w->room != ALLMAP_NO_ROOM && IsKeyRoomKind(GetEventRoomKind(w->room));
    w->targetX = PANEL_ROOM_X << 8;
    w->targetY = (w->keyMode ? PANEL_ROOM_Y_KEYS : PANEL_ROOM_Y_DOORS) << 8;
    w->steps = PANEL_STEPS;
    w->x = w->roomX << 8;
    w->y = w->roomY << 8;
    FadeToAmount(0, PANEL_DIM, PANEL_STEPS);
    MenuTrace("allmap panel open room %u %s", w->room, w->keyMode ? "keys" : "doors");
    // The slide and fade are already set up, so a panel without a room still runs and closes on B,
    // with nothing to draw.
    if (w->room == ALLMAP_NO_ROOM || !gSharedModeWork) return;
    if (w->keyMode)
        AllmapDoorinfoLoadKeys(w);
    else
        AllmapDoorinfoLoadDoors(w);
}

static u8 task_allmap_doorinfo_1(void* work, Task*) {
    AllmapDoorinfoWork* w = static_cast<AllmapDoorinfoWork*>(work);
    if ((GetKeysPressed() & B_BUTTON) && !w->closing) {
        w->closing = 1;
        m4aSongNumStart(SONG_CLOSE);
        MenuTrace("allmap sound %u", SONG_CLOSE);
        MenuTrace("allmap panel close");
        // The way back takes as many steps as were spent opening: with 5 of 8 left it takes 3, and
        // from fully open it takes 8. `closing` stops a second B from inverting the count again.
        w->steps = u16(PANEL_STEPS - w->steps);
        w->targetX = w->roomX << 8;
        w->targetY = w->roomY << 8;
        FadeToOriginal(0, PANEL_STEPS);
    }
    if (w->steps > 0) {
        // The count is lowered after both calls, so the last step passes 1 and not 0.
        ApproachValue(&w->x, w->targetX, w->steps);
        ApproachValue(&w->y, w->targetY, w->steps);
        w->steps--;
    }
    // If B comes before the first step, 8 - 8 leaves 0 and the panel ends in this same call.
    return w->closing && w->steps == 0 ? 0 : 1;
}

static void AllmapDoorinfoDrawDoors(AllmapDoorinfoWork* w) {
    const s16 x = s16(w->x >> 8), y = s16(w->y >> 8);
    for (u8 j = 0; j < 4; j++) {
        if (!w->built[j]) continue;
        LayeredCardSprite& s = w->doors[j].sprite;
        const s16 cx = s16(x + sAllmapDoorCardOffsets[j][0]), cy = s16(y + sAllmapDoorCardOffsets[j][1]);
        if (w->gfx2[j]) DrawSprite(x, y, w->gfx2[j], w->tiles, w->palette, nullptr, 0, u16(51 + j));
        if (s.gfx) DrawSprite(cx, cy, s.gfx, s.tiles, s.palette, nullptr, 0, u16(40 + j));
        if (s.gfx2) DrawSprite(cx, cy, s.gfx2, s.tiles2, s.palette2, nullptr, 0, u16(30 + j));
    }
}

static void AllmapDoorinfoDrawKeys(AllmapDoorinfoWork* w) {
    for (u8 i = 0; i < w->count; i++) DrawLayeredCardSprite(&w->doors[i].sprite, 0);
}

static void task_allmap_doorinfo_2(void* work) {
    AllmapDoorinfoWork* w = static_cast<AllmapDoorinfoWork*>(work);
    // Door mode draws nothing during the screen's fade state; key mode is not held back.
    if (!w->keyMode && gAllmapModeState == ALLMAP_MODE_STATE_FADE) return;
    // Cards show once the room has arrived. Closing a fully open panel raises steps again, which
    // hides them while the room slides back.
    if (w->steps == 0) {
        if (w->keyMode)
            AllmapDoorinfoDrawKeys(w);
        else
            AllmapDoorinfoDrawDoors(w);
    }
    if (w->gfx) DrawSprite(s16(w->x >> 8), s16(w->y >> 8), w->gfx, w->tiles2, w->palette2, nullptr, 0, 20);
}

static void task_allmap_doorinfo_3(void* work) {
    AllmapDoorinfoWork* w = static_cast<AllmapDoorinfoWork*>(work);
    // B has already started the fade back. A panel destroyed while still open has to start it
    // here, or the screen would stay dim.
    if (!w->closing) FadeToOriginal(0, PANEL_STEPS);
    if (ObjTiles* t = w->tiles2) ReleaseObjTiles(t);
    if (w->keyMode) {
        for (u8 i = 0; i < w->count; i++) ReleaseLayeredCardSprite(&w->doors[i].sprite);
    } else {
        if (ObjTiles* t = w->tiles) ReleaseObjTiles(t);
        // ExcludePalette reads the palette's index, so it has to run before the release.
        ExcludePalette(w->palette, 0);
        if (ObjPalette* p = w->palette) ReleaseObjPalette(p);
        for (u8 j = 0; j < 4; j++)
            if (w->built[j]) ReleaseLayeredCardSprite(&w->doors[j].sprite);
    }
    // Leaves every slot except 10 excluded, whatever the panel set for its own palettes.
    for (u32 slot = 0; slot < 32; slot++) FadeSetPaletteExcluded(slot, slot != 10);
    if (ObjPalette* p = w->palette2) ReleaseObjPalette(p);
    MenuTrace("allmap panel closed");
}

const TaskDesc gTaskDescAllmapDoorinfo = {"task_allmap_doorinfo", task_allmap_doorinfo_0, task_allmap_doorinfo_1,
                                          task_allmap_doorinfo_2, task_allmap_doorinfo_3, sizeof(AllmapDoorinfoWork)};

// ---- Prompt ----

static void task_allmap_pusha_0(void* work, const void* arg) {
    AllmapPushaWork* w = static_cast<AllmapPushaWork*>(work);
    memset(w, 0, sizeof *w);
    gAllmapPushaWork = w;
    // The pointer is kept, so the prompt follows the cursor as it moves, and the cursor's record
    // must outlive the prompt.
    w->cursor = const_cast<AllmapCursorWork*>(static_cast<const AllmapCursorWork*>(arg));
    w->x = s16(w->cursor->pos.x * ALLMAP_STEP - gAllmapCameraX);
    w->y = s16(w->cursor->pos.y * ALLMAP_STEP - gAllmapCameraY);
    w->tiles = LoadObjTiles(MenuAsset(ASSET_ALLMAP_PUSHA_TILES), 128);
    w->palette = LoadObjPalette(MenuAsset(ASSET_ALLMAP_OBJ_PALETTE), 32);
    w->gfx = MenuFrame(ASSET_ALLMAP_PUSHA_FRAMES, 0);
    TaskPoolInit(&w->tasks, 1);
    MenuTrace("allmap prompt");
}

static u8 task_allmap_pusha_1(void* work, Task*) {
    AllmapPushaWork* w = static_cast<AllmapPushaWork*>(work);
    if (!IsAllmapDoorinfoOpen() && (GetKeysPressed() & A_BUTTON)) {
        m4aSongNumStart(SONG_OPEN);
        MenuTrace("allmap sound %u", SONG_OPEN);
        // The panel's init copies the position, so later cursor moves do not shift an open panel.
        w->task = TaskCreate(&w->tasks, &gTaskDescAllmapDoorinfo, &w->cursor->pos);
    }
    // The angle grows by 16 and the index wraps at 256, so the bob repeats every 16 updates. The
    // u16 wrap is seamless because 65536 is a multiple of 256.
    w->y2 = s16(gSineTable[w->angle & 0xFF] >> 8);
    w->angle = u16(w->angle + 16);
    TaskPoolUpdate(&w->tasks);
    // Checked after the pool's update, so a panel that ended just now is forgotten before its
    // stale pointer can be used.
    if (w->task && !IsTaskActive(w->task)) w->task = nullptr;
    return 1;
}

static void task_allmap_pusha_2(void* work) {
    AllmapPushaWork* w = static_cast<AllmapPushaWork*>(work);
    // An open panel replaces the prompt.
    if (IsAllmapDoorinfoOpen()) {
        TaskPoolDraw(&w->tasks);
        return;
    }
    w->x = s16(w->cursor->pos.x * ALLMAP_STEP - gAllmapCameraX);
    w->y = s16(w->cursor->pos.y * ALLMAP_STEP - gAllmapCameraY);
    if (w->gfx) DrawSprite(w->x, s16(w->y - w->y2 + 2), w->gfx, w->tiles, w->palette, nullptr, 0, 48);
}

static void task_allmap_pusha_3(void* work) {
    AllmapPushaWork* w = static_cast<AllmapPushaWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    TaskPoolDestroy(&w->tasks);
    w->task = nullptr;
    // Cleared only while it still points here, so a newer prompt's registration survives.
    if (gAllmapPushaWork == w) gAllmapPushaWork = nullptr;
}

const TaskDesc gTaskDescAllmapPusha = {"task_allmap_pusha", task_allmap_pusha_0, task_allmap_pusha_1,
                                       task_allmap_pusha_2, task_allmap_pusha_3, sizeof(AllmapPushaWork)};
