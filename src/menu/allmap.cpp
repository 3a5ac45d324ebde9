// The all-map screen: mode, bars and title, room tasks (also the field's room
// icon), the cursor, the room-name label and the camera.
#include "menu/allmap.h"

#include <cstring>

#include "bg.h"
#include "card/map_card.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "intr.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "map/fld_scene.h"
#include "menu/menu_assets.h"
#include "menu/menu_trace.h"
#include "menu/stock_mes_disp.h"
#include "mode_table.h"
#include "pallet.h"
#include "port/port.h"
#include "port/wideview.h"

// Runs the floor map as a game mode, with one task pool for the bars and a second, inside
// AllmapState, for room doors, cursor, name label and door panel. gAllmapModeState gates
// everything: fade, bar slide, intro, active, and back to fade on closing. The bar task drives the
// slides and reads the closing keys, while mode_allmap_1 handles fades and the intro. Once active,
// input picks a room, the layout recentres on it, the camera eases after it, and the layers and
// tasks then draw from that camera. Set-up must finish before State() is used, and teardown frees
// the same records.
#define SONG_MOVE 101
#define SONG_CLOSE 104
#define ALLMAP_POOL_TASKS 35
#define INTRO_FRAMES 30
#define BLEND_FRAMES 16
#define VCOUNT_SPLIT_LINE 80
#define MAP_BYTES 0x4000
#define ROOM_TILE_BYTES 9216
#define DOOR_TILE_BYTES 1280
#define ICON_TILE_BYTES 512
#define ICON_X 208
#define ICON_Y 0
#define BG_PALETTE_WORLD 10
#define BG_PALETTE_ROOMNAME 11
#define BG_PALETTE_HIGHLIGHT 2
#define ROOMNAME_SLOTS 36
#define ROOM_NAME_NONE 26
#define CAMERA_STEP_MAX 2048
#define FLOOR_TITLE_BYTES 320
#define FLOOR_MAX 12

s32 gAllmapModeState;
s16 gAllmapCameraX, gAllmapCameraY;
u8 gAllmapCursorRoom;
// Frames left in the two intro moves. Both start at INTRO_FRAMES and are zero once the map is
// active, which is how mode_allmap_1 tells the opening fade from the closing one.
u16 gAllmapScrollInTimer, gAllmapCursorDropTimer;
AllmapState* gSharedModeWork;
AllmapPushaWork* gAllmapPushaWork;

// Camera position in 8.8 fixed point. gAllmapCameraX and gAllmapCameraY hold the whole pixels,
// while the fraction is kept here so that slow movement is not lost between frames.
static s32 sAllmapCameraFixedX, sAllmapCameraFixedY;
static u16 sAllmapBlendTimer;
static u16 sAllmapPalTimer, sAllmapPalStep;
// Holds the dimmed world palette that AllmapFreezePalette10 reads back from palette RAM.
static u16 sAllmapPalette10Copy[16];
static u8 sAllmapLowerBgm;
static u8 sAllmapReturnToMenu;
static u8 sAllmapFailed;  // a work record or map could not be made: back to the field
static u8 sAllmapReturned;
static u16* gAllmapBg0Map;
static u16* gAllmapBg1Map;
// Each layer's map is cut into eight blocks of 32 by 32 entries, arranged two across and four
// down.
static BgMapBlock gAllmapBg0MapBlocks[8] = {};
static BgMapBlock gAllmapBg1MapBlocks[8] = {};
static TaskPool gAllmapTaskPool;

struct AllmapPalStep {
    // The palette is counted from byte 64 of the room palettes, so palette 3 is at 64 + 3 * 32 =
    // 160. The duration is in frames.
    u16 palette, duration;
};
// One full cycle takes 40 + 8 + 8 + 8 + 15 + 8 + 8 + 8 = 103 frames. It climbs from palette 0 to 4
// and comes back down without a jump.
static constexpr AllmapPalStep sAllmapPalSteps[8] = {{0, 40}, {1, 8}, {2, 8}, {3, 8}, {4, 15}, {3, 8}, {2, 8}, {1, 8}};
// Animation number for each door side, so side 0 plays animation 1 and side 3 plays animation 0.
static constexpr u16 sAllmapDoorAnims[4] = {1, 2, 3, 0};
static constexpr u16 sRoomnamePaletteOffsets[4] = {64, 96, 32, 0};

// A room task's argument.
struct AllmapRoomArg {
    // Screen pixels when asSprite is set, otherwise map cells that the draw callback multiplies by
    // ALLMAP_STEP.
    s16 x, y;
    u8 room, spare;
    u16 asSprite;
};
static_assert(sizeof(AllmapRoomArg) == 8);

static const u8* Rom8(AssetId id) { return static_cast<const u8*>(MenuAsset(id)); }
static const u16* RoomFrame(u16 shape) { return MenuFrame(ASSET_ALLMAP_ROOM_FRAMES, shape); }
static AllmapState* State() { return gSharedModeWork; }
// Room numbers outside the tables become ALLMAP_NO_ROOM, so the comparison with a real room in
// task_allmap_room_0 cannot match.
static u8 CurrentRoom() { return gMapFloorState.room < ALLMAP_ROOMS ? gMapFloorState.room : ALLMAP_NO_ROOM; }

void ClearStockMesDispWork() { gStockMesDispWork = nullptr; }

// Reads the panel's own work record, so it also answers 0 when no panel was ever made and after
// DestroyAllmap clears the pointer.
u8 IsAllmapDoorinfoOpen() {
    AllmapPushaWork* p = gAllmapPushaWork;
    return p && p->task && IsTaskActive(p->task) ? 1 : 0;
}

u8 IsStockMesDispActive() { return IsAllmapDoorinfoOpen(); }

// The stored speed is 8.8 fixed point, and holding R doubles the result. The 1024 set by
// InitAllmap gives 4, or 8 with R held.
s32 GetAllmapMoveSpeed() {
    const AllmapState* s = State();
    if (!s) return 0;
    return (GetKeysHeld() & R_BUTTON) ? s->moveSpeed >> 7 : s->moveSpeed >> 8;
}

void SetAllmapReturnToMenu(u8 flag) { sAllmapReturnToMenu = flag; }

// Returns null before the state exists, for a room number out of range, and for a room without a
// task because it was not placed or its task could not be made. Callers must test the result.
AllmapRoomWork* GetAllmapRoomWork(u8 room) {
    const AllmapState* s = State();
    if (!s || room >= ALLMAP_ROOMS || !s->roomTasks[room]) return nullptr;
    return static_cast<AllmapRoomWork*>(s->roomTasks[room]->work.get());
}

static void SetModeState(s32 state) {
    static const char* const kNames[4] = {"fade", "barslide", "intro", "active"};
    gAllmapModeState = state;
    MenuTrace("allmap state %s", kNames[state & 3]);
}

static void PlaySong(u16 song) {
    m4aSongNumStart(song);
    MenuTrace("allmap sound %u", song);
}

// ---- Room-name label ----

static void AllmapDrawRoomnameFrame(s32 left) {
    // Copies three rows of 16 entries to columns 14 to 29 of BG2. A text width of 72 gives left =
    // 48, which is 6 tiles, so each row is read 12 bytes earlier and the frame appears 6 columns
    // further right.
    u16* screen = GetBgScreenBase(2);
    const u32 map = AssetAddr(ASSET_ALLMAP_ROOMNAME_FRAME_MAP);
    for (u32 row = 0; row < 3; row++) {
        // The frame's left end follows the text: the rows are read from further back.
        const u32 src = map + row * 64 - u32(left / 8) * 2;
        // Both the first and the last byte of the 32 must resolve, otherwise the row is skipped
        // rather than copied from outside the data.
        if (MenuRom(src) && MenuRom(src + 31)) RequestDma3Copy(MenuRom(src), screen + 14 + row * 32, 32);
    }
}

// Puts the default map back over the same 16 by 3 area that AllmapDrawRoomnameFrame fills. The two
// must keep the same position and size.
static void AllmapClearRoomnameFrame() {
    const u8* def = Rom8(ASSET_DEFAULT_BG_MAP);
    u16* screen = GetBgScreenBase(2);
    if (!def) return;
    for (u32 row = 0; row < 3; row++) RequestDma3Copy(def + row * 64, screen + 14 + row * 32, 32);
}

// Card back indexes 1 to 4 select byte offsets 64, 96, 32 and 0. An index outside that range,
// including 0, falls back to 32.
u16 GetAllmapRoomnamePaletteOffset(u8 nameId) {
    const s32 index = s32(GetRoomCardBackIndex(nameId)) - 1;
    return index >= 0 && index < 4 ? sRoomnamePaletteOffsets[index] : 32;
}

struct AllmapRoomnameWork {
    TextSlot textSlots[ROOMNAME_SLOTS + 1];
    GbaPtr<ObjPalette> palette;
    u8 textSlotCount;
    u16 x;
};

static void task_allmap_roomname_0(void* work, const void* arg) {
    AllmapRoomnameWork* w = static_cast<AllmapRoomnameWork*>(work);
    const u8 nameId = *static_cast<const u8*>(arg);
    InitTextSlots(w->textSlots, ROOMNAME_SLOTS);
    // The buffer is zeroed and one byte longer than the copy limit, so a name cut at
    // ROOMNAME_SLOTS characters still ends in a zero. Text that CheckText rejects leaves an empty
    // string.
    u8 buf[ROOMNAME_SLOTS + 1] = {};
    if (const u8* name = CheckText(reinterpret_cast<const u8*>(GetRoomName(nameId)))) {
        u32 len = 0;
        while (len < ROOMNAME_SLOTS && name[len]) len++;
        memcpy(buf, name, len);
    }
    w->textSlotCount = LoadTextSlots(buf, w->textSlots);
    const u16 o = GetAllmapRoomnamePaletteOffset(nameId);
    // The offset is added only when the asset exists, so a missing one is passed on as a plain
    // null. The same offset then picks the frame's BG palette, which keeps text and frame in
    // matching colours.
    w->palette = LoadObjPalette(
        Rom8(ASSET_ALLMAP_ROOMNAME_PALETTES) ? Rom8(ASSET_ALLMAP_ROOMNAME_PALETTES) + o : nullptr, 32);
    if (const u8* bgPal = Rom8(ASSET_ALLMAP_ROOMNAME_BG_PALETTES))
        LoadPalette(bgPal + o, GbaPtrFrom(BG_PLTT + 32u * BG_PALETTE_ROOMNAME), 32);
    const s32 width = GetTextSlotsWidth(w->textSlots, w->textSlotCount);
    // Short names are pushed right within a 120-pixel field, and wider ones start at its left
    // edge. A width of 70 gives left = 50, then x = 50 - (25 & 3) = 49, and the text is drawn from
    // 49 + 117 = 166.
    const s32 left = width < 120 ? 120 - width : 0;
    AllmapDrawRoomnameFrame(left);
    w->x = u16(left - ((left >> 1) & 3));
    MenuTrace("allmap name %u", nameId);
}

static u8 task_allmap_roomname_1(void*, Task*) { return 1; }

static void task_allmap_roomname_2(void* work) {
    AllmapRoomnameWork* w = static_cast<AllmapRoomnameWork*>(work);
    DrawTextSlots(s16(w->x + 117), 3, w->textSlots, w->palette, 50, w->textSlotCount);
}

static void task_allmap_roomname_3(void* work) {
    AllmapRoomnameWork* w = static_cast<AllmapRoomnameWork*>(work);
    FreeTextSlots(w->textSlots, w->textSlotCount);
    if (ObjPalette* p = w->palette) ReleaseObjPalette(p);
}

static const TaskDesc sTaskDescAllmapRoomname = {"task_allmap_roomname", task_allmap_roomname_0,
                                                 task_allmap_roomname_1, task_allmap_roomname_2,
                                                 task_allmap_roomname_3, sizeof(AllmapRoomnameWork)};

// ---- Room task ----

static void SetupAllmapRoomDoors(AllmapRoomWork* w) {
    const AllmapRoomLook look = GetAllmapRoomLook(w->room);
    w->shape = look.shape;
    for (u8 side = 0; side < 4; side++) {
        w->tiles2[side] = nullptr;
        w->gfx[side] = nullptr;
        AssetId tiles, frames;
        if (look.doorSprites[side] == ALLMAP_DOOR_SPRITE_HALL)
            tiles = ASSET_ALLMAP_HALL_DOOR_TILES, frames = ASSET_ALLMAP_HALL_DOOR_FRAMES;
        else if (look.doorSprites[side] == ALLMAP_DOOR_SPRITE_CLOSED)
            tiles = ASSET_ALLMAP_CLOSED_DOOR_TILES, frames = ASSET_ALLMAP_CLOSED_DOOR_FRAMES;
        else
            continue;
        const AnimGfxEntry* gfx = static_cast<const AnimGfxEntry*>(MenuAsset(frames));
        // The animation table is read from 64 bytes past the start of the frame entries, in the
        // same block of data.
        const AnimTableEntry* anims = static_cast<const AnimTableEntry*>(MenuRom(AssetAddr(frames) + 64));
        if (!gfx || !anims) continue;
        w->tiles2[side] = LoadObjTiles(MenuAsset(tiles), DOOR_TILE_BYTES);
        AnimInit(&w->anim[side], anims, gfx);
        AnimStart(&w->anim[side], sAllmapDoorAnims[side], ANIM_FLAG_LOOP);
        w->gfx[side] = AnimGetGfx(&w->anim[side]);
    }
}

static void task_allmap_room_0(void* work, const void* arg) {
    AllmapRoomWork* w = static_cast<AllmapRoomWork*>(work);
    const AllmapRoomArg* a = static_cast<const AllmapRoomArg*>(arg);
    // Clearing first matters because the next range check can leave early, and the destroy
    // callback still runs through the tile and palette fields.
    memset(w, 0, sizeof *w);
    w->x = a->x;
    w->y = a->y;
    w->room = a->room;
    w->asSprite = a->asSprite;
    if (w->room >= ALLMAP_ROOMS) return;
    // Must come before the sprite branch, because it sets the shape that RoomFrame looks up.
    SetupAllmapRoomDoors(w);
    const u8* roomTiles = Rom8(ASSET_ALLMAP_ROOM_TILES);
    if (w->asSprite) {
        w->gfx2 = RoomFrame(w->shape);
        w->tiles = AllocSpriteFrameTiles(ICON_TILE_BYTES);
        UpdateSpriteFrameTiles(w->tiles, w->gfx2, roomTiles);
    } else {
        w->tiles = LoadObjTiles(roomTiles, ROOM_TILE_BYTES);
    }
    const u8* palettes = Rom8(ASSET_ALLMAP_ROOM_PALETTES);
    // On the map, the room the player is in uses the palette at byte 64, the same one the
    // highlight cycle starts from. The field icon always takes the room's own palette.
    const u16 offset = !w->asSprite && w->room == CurrentRoom() ? 64 : GetAllmapRoomPaletteOffset(w->room);
    if (palettes) w->palette = LoadObjPalette(palettes + offset, 32);
}

static u8 task_allmap_room_1(void*, Task*) { return 1; }

// The test is on the sprite's top-left corner, so the 33-pixel margin on the left and top keeps
// sprites that still reach into the 240 by 160 screen.
static bool OnScreen(s32 sx, s32 sy) { return sx >= -33 && sx <= 240 && sy >= -33 && sy <= 160; }

// Door animations advance here in the draw path, so the doors of a room that is off the screen
// stand still. The sides take the four priority values just below the one passed in: for the
// icon's 80 they are 76 to 79.
static void DrawRoomDoors(AllmapRoomWork* w, s16 x, s16 y, u16 flags, s32 priority) {
    for (u8 side = 0; side < 4; side++) {
        if (!w->tiles2[side]) continue;
        w->gfx[side] = AnimUpdate(&w->anim[side]);
        if (w->gfx[side])
            DrawSprite(x, y, w->gfx[side], w->tiles2[side], w->palette, nullptr, flags, u16(priority - 4 + side));
    }
}

static void task_allmap_room_2(void* work) {
    AllmapRoomWork* w = static_cast<AllmapRoomWork*>(work);
    if (w->room >= ALLMAP_ROOMS) return;
    if (!w->asSprite) {
        const s32 sx = w->x * ALLMAP_STEP - gAllmapCameraX, sy = w->y * ALLMAP_STEP - gAllmapCameraY;
        // Each map row gets its own group of four priorities. Row 2 passes -4108 and its doors use
        // -4112 to -4109, while row 3 uses -4116 to -4113, so rows never share a value before the
        // cast to u16.
        if (OnScreen(sx, sy)) DrawRoomDoors(w, s16(sx), s16(sy), 0x800, -4 * w->y - 4100);
        return;
    }
    // The icon stays hidden while the field is creating a room. Both early returns stand before
    // PortHudBegin, so each begin is matched by its end.
    if (gFieldState && (gFieldState->flags & FIELD_FLAG_ROOM_CREATE)) return;
    if (!OnScreen(w->x, w->y)) return;
    PortHudBegin(1, -1);
    DrawSprite(s16(w->x - 6), s16(w->y + 6), w->gfx2, w->tiles, w->palette, nullptr, 0, 80);
    DrawRoomDoors(w, s16(w->x - 6), s16(w->y + 6), 0, 80);
    PortHudEnd();
}

static void task_allmap_room_3(void* work) {
    AllmapRoomWork* w = static_cast<AllmapRoomWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    // Only sides that were given tiles are released. The doors draw with the room's palette and
    // own none themselves.
    for (auto& t : w->tiles2)
        if (ObjTiles* d = t) ReleaseObjTiles(d);
}

static const TaskDesc sTaskDescAllmapRoom = {"task_allmap_room", task_allmap_room_0, task_allmap_room_1,
                                             task_allmap_room_2, task_allmap_room_3, sizeof(AllmapRoomWork)};

Task* CreateAllmapRoomTask(TaskPool* pool) {
    // In a hall (rooms 252-254) the task lives but shows nothing: the room tables hold rooms 0-31.
    const AllmapRoomArg arg = {ICON_X, ICON_Y, gMapFloorState.room, 0, 1};
    return TaskCreate(pool, &sTaskDescAllmapRoom, &arg);
}

// ---- Cursor ----

static const u16* CursorFirstFrame() { return MenuFrame(ASSET_ALLMAP_CURSOR_FRAMES, 0); }

// Places the cursor from a map cell and the current camera, so the camera must already be at its
// final position. The offsets of 16 and 11 pixels must match the 4096 and 2816 in
// task_allmap_cursor_1, which are the same values in 8.8.
static void task_allmap_cursor_0(void* work, const void* arg) {
    AllmapCursorWork* w = static_cast<AllmapCursorWork*>(work);
    memset(w, 0, sizeof *w);
    w->pos = *static_cast<const AllmapCursorPos*>(arg);
    w->screenX = s16(w->pos.x * ALLMAP_STEP - gAllmapCameraX + 16);
    w->screenY = s16(w->pos.y * ALLMAP_STEP - gAllmapCameraY + 11);
    w->dropTargetY = w->screenY << 8;
    w->dropY = w->dropTargetY;
    w->drawX = w->x = w->screenX << 8;
    w->drawY = w->y = w->screenY << 8;
    w->tiles = LoadObjTiles(MenuAsset(ASSET_ALLMAP_CURSOR_TILES), 192);
    w->palette = LoadObjPalette(MenuAsset(ASSET_ALLMAP_OBJ_PALETTE), 32);
    const AnimGfxEntry* gfx = static_cast<const AnimGfxEntry*>(MenuAsset(ASSET_ALLMAP_CURSOR_FRAMES));
    const AnimTableEntry* anims = static_cast<const AnimTableEntry*>(
        MenuRom(AssetAddr(ASSET_ALLMAP_CURSOR_FRAMES) + 64));
    AnimInit(&w->anim, anims, gfx);
    if (anims) AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    w->gfx = CursorFirstFrame();
}

// Until the map is active the cursor holds its first frame and AllmapIntroStep moves it through
// dropY. After that it eases towards its cell on the screen.
static u8 task_allmap_cursor_1(void* work, Task*) {
    AllmapCursorWork* w = static_cast<AllmapCursorWork*>(work);
    if (gAllmapModeState != ALLMAP_MODE_STATE_ACTIVE) {
        w->gfx = CursorFirstFrame();
        return 1;
    }
    // A null from the animation keeps the last good frame in place.
    if (const u16* f = AnimUpdate(&w->anim)) w->gfx = f;
    const s32 tx = ((w->pos.x * ALLMAP_STEP - gAllmapCameraX) << 8) + 4096;
    const s32 ty = ((w->pos.y * ALLMAP_STEP - gAllmapCameraY) << 8) + 2816;
    // The target is in screen space, so it changes when the camera scrolls as well as when the
    // cell changes. Each change restarts the four-step approach, so the cursor trails slightly and
    // settles once the camera stops.
    if (tx != w->x || ty != w->y) {
        w->x = tx;
        w->y = ty;
        w->moveSteps = 4;
    }
    if (w->moveSteps > 0) {
        ApproachValue(&w->drawX, w->x, w->moveSteps);
        ApproachValue(&w->drawY, w->y, w->moveSteps);
        w->moveSteps--;
    }
    return 1;
}

// Uses the dropping position before the map is active and the eased one afterwards. The cursor is
// hidden while a door panel is open.
static void task_allmap_cursor_2(void* work) {
    AllmapCursorWork* w = static_cast<AllmapCursorWork*>(work);
    if (IsAllmapDoorinfoOpen()) return;
    if (gAllmapModeState == ALLMAP_MODE_STATE_ACTIVE)
        DrawSprite(s16((w->drawX >> 8) - 15), s16((w->drawY >> 8) - 22), w->gfx, w->tiles, w->palette, nullptr, 0, 49);
    else
        DrawSprite(s16(w->screenX - 15), s16((w->dropY >> 8) - 22), w->gfx, w->tiles, w->palette, nullptr, 0, 49);
}

static void task_allmap_cursor_3(void* work) {
    AllmapCursorWork* w = static_cast<AllmapCursorWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

static const TaskDesc sTaskDescAllmapCursor = {"task_allmap_cursor", task_allmap_cursor_0, task_allmap_cursor_1,
                                               task_allmap_cursor_2, task_allmap_cursor_3, sizeof(AllmapCursorWork)};

// Returns null when the screen has no state or the cursor task could not be made. Input and the
// intro both depend on that check.
static AllmapCursorWork* Cursor() {
    const AllmapState* s = State();
    return s && s->cursorTask ? static_cast<AllmapCursorWork*>(s->cursorTask->work.get()) : nullptr;
}

// ---- Bars and title ----

struct AllmapBarWork {
    GbaPtr<ObjTiles> tiles, tiles2;
    GbaPtr<ObjPalette> palette;
    // Calls left in the current slide. The bars and the title share this one counter, so they move
    // one after the other.
    u16 steps;
    // y is the top bar, moving between -8 and 0. y2 is the bottom bar, moving between 160 and 152.
    // x is the title, moving between -128 and 0.
    s32 y, targetY, y2, targetY2, x, targetX;  // 8.8
    u8 state;
    u8 closing;
    u8 fadeStarted;
};

static void SetBarState(AllmapBarWork* w, u8 state) {
    static const char* const kNames[5] = {"barsin", "titlein", "idle", "titleout", "barsout"};
    w->state = state;
    MenuTrace("allmap bar %s", kNames[state < 5 ? state : 0]);
}

// Sets all three exit targets at once, although the title leaves first and the bars wait for the
// next state. The plain backdrop goes back into BG3 because the sprites take over again, starting
// from the places where they stopped.
static void AllmapBarStartClose(AllmapBarWork* w) {
    w->closing = 1;
    SetBarState(w, ALLMAP_BAR_STATE_TITLE_OUT);
    if (w->steps == 0) w->steps = 16;
    if (const void* map = MenuAsset(ASSET_ALLMAP_BACKDROP_MAP)) LoadBgMap(3, map, 1280);
    w->targetY = -8 << 8;
    w->targetY2 = 160 << 8;
    w->targetX = -128 << 8;
}

static void AllmapBarFadeOut() {
    FadeStartOut(0, 16);
    FadeLock();
}

static void task_allmap_bar_0(void* work, const void*) {
    AllmapBarWork* w = static_cast<AllmapBarWork*>(work);
    memset(w, 0, sizeof *w);
    w->tiles = LoadObjTiles(MenuAsset(ASSET_ALLMAP_BAR_TITLE_TILES), 3520);
    w->tiles2 = LoadObjTiles(MenuAsset(ASSET_ALLMAP_BAR_BAND_TILES), 192);
    w->palette = LoadObjPalette(MenuAsset(ASSET_ALLMAP_OBJ_PALETTE), 32);
    w->steps = 16;
    w->y = -8 << 8;
    w->y2 = 160 << 8;
    w->targetY2 = 152 << 8;
    w->x = w->targetX = -128 << 8;
    SetBarState(w, ALLMAP_BAR_STATE_BARS_IN);
}

// Every move lands on its target in the frame its step count runs out.
static bool StepBar(AllmapBarWork* w, bool bands, bool title) {
    if (bands) {
        ApproachValue(&w->y, w->targetY, w->steps);
        ApproachValue(&w->y2, w->targetY2, w->steps);
    }
    if (title) ApproachValue(&w->x, w->targetX, w->steps);
    // With 16 steps this returns true on the 16th call. The counter then stays at zero, which is
    // why AllmapBarStartClose loads it again.
    if (w->steps > 0) w->steps--;
    return w->steps == 0;
}

static u8 AllmapBarIdle(AllmapBarWork* w) {
    if (w->closing || gAllmapModeState != ALLMAP_MODE_STATE_ACTIVE) return 1;
    const u16 pressed = GetKeysPressed();
    if (pressed & START_BUTTON) {
        PlaySong(SONG_CLOSE);
        // The fade must start before the state changes. mode_allmap_1 looks at the fade state
        // later in the same frame, and with no fade running and the intro timers at zero it would
        // leave the map at once.
        AllmapBarFadeOut();
        SetModeState(ALLMAP_MODE_STATE_FADE);
        AllmapClearRoomnameFrame();
        SetAllmapReturnToMenu(0);
        // Ends the bar task straight away, since START fades out without sliding the bars.
        return 0;
    }
    // B slides the title and bars away before leaving and asks ReturnToMap for the menu. It is
    // ignored while a door panel is open, unlike START.
    if ((pressed & B_BUTTON) && !IsAllmapDoorinfoOpen()) {
        PlaySong(SONG_CLOSE);
        AllmapBarStartClose(w);
        SetModeState(ALLMAP_MODE_STATE_BAR_SLIDE);
        AllmapClearRoomnameFrame();
        SetAllmapReturnToMenu(1);
    }
    return 1;
}

// Steps through bars in, title in, idle, title out and bars out. A return of 0 ends the task and a
// return of 1 keeps it.
static u8 task_allmap_bar_1(void* work, Task*) {
    AllmapBarWork* w = static_cast<AllmapBarWork*>(work);
    switch (w->state) {
        case ALLMAP_BAR_STATE_BARS_IN:
            if (StepBar(w, true, false)) {
                w->steps = 16;
                w->targetX = 0;
                SetBarState(w, ALLMAP_BAR_STATE_TITLE_IN);
            }
            return 1;
        case ALLMAP_BAR_STATE_TITLE_IN:
            if (StepBar(w, false, true)) {
                // The bars and title pass to BG3 in the same update that sets the idle state, and
                // the draw callback follows, so the sprites stop as the background version is
                // loaded. A missing map does not hold up the state change.
                if (const void* map = MenuRom(
                        MenuRomWord(AssetAddr(ASSET_ALLMAP_BAR_BG_MAPS_BY_LANGUAGE), MenuLanguage())))
                    LoadBgMap(3, map, 1280);
                SetModeState(ALLMAP_MODE_STATE_INTRO);
                SetBarState(w, ALLMAP_BAR_STATE_IDLE);
            }
            return 1;
        case ALLMAP_BAR_STATE_IDLE: return AllmapBarIdle(w);
        case ALLMAP_BAR_STATE_TITLE_OUT:
            if (StepBar(w, false, true)) {
                w->steps = 16;
                SetBarState(w, ALLMAP_BAR_STATE_BARS_OUT);
            }
            return 1;
        case ALLMAP_BAR_STATE_BARS_OUT:
            if (!w->fadeStarted) {
                // Bars and fade leave together, so the slide also waits until an earlier fade has
                // finished.
                if (FadeIsActive()) return 1;
                // The intro's blend marked palette slots as excluded from fades. All 32 are let
                // back in before this fade starts.
                for (u32 slot = 0; slot < 32; slot++) FadeSetPaletteExcluded(slot, 0);
                AllmapBarFadeOut();
                w->fadeStarted = 1;
            }
            if (StepBar(w, true, false)) {
                // Moving to the fade state makes mode_allmap_1 wait for the fade to end and then
                // leave the map.
                SetModeState(ALLMAP_MODE_STATE_FADE);
                return 0;
            }
            return 1;
        default: return 0;
    }
}

static void task_allmap_bar_2(void* work) {
    AllmapBarWork* w = static_cast<AllmapBarWork*>(work);
    if (w->state == ALLMAP_BAR_STATE_IDLE) {
        // BG3 carries the bars now.
        PortMenuBandSource(0, 0, nullptr, nullptr, nullptr);
        PortMenuBandSource(1, 0, nullptr, nullptr, nullptr);
        return;
    }
    const u16* title = MenuFrame(ASSET_ALLMAP_BAR_SPRITES, MenuLanguage());
    if (title) DrawMenuHeader(s16(w->x >> 8), 0, title, w->tiles, w->palette, nullptr, 0xC00, 1000);
    const u16* band0 = MenuFrame(ASSET_ALLMAP_BAR_BAND_FRAMES, 0);
    const u16* band1 = MenuFrame(ASSET_ALLMAP_BAR_BAND_FRAMES, 1);
    if (band0) DrawSprite(128, s16(w->y >> 8), band0, w->tiles2, w->palette, nullptr, 0, 1001);
    if (band1) DrawSprite(128, s16(w->y2 >> 8), band1, w->tiles2, w->palette, nullptr, 0, 1002);
    PortMenuBandSource(0, s16(w->y >> 8), const_cast<u16*>(band0), w->tiles2.get(), w->palette.get());
    PortMenuBandSource(1, s16(w->y2 >> 8), const_cast<u16*>(band1), w->tiles2.get(), w->palette.get());
}

static void task_allmap_bar_3(void* work) {
    AllmapBarWork* w = static_cast<AllmapBarWork*>(work);
    // The band sources were given pointers to these tiles and this palette, so they are cleared
    // before the release.
    PortMenuBandSource(0, 0, nullptr, nullptr, nullptr);
    PortMenuBandSource(1, 0, nullptr, nullptr, nullptr);
    if (ObjTiles* t = w->tiles) ReleaseObjTiles(t);
    ReleaseObjGfx(&w->tiles2, &w->palette);
}

const TaskDesc gTaskDescAllmapBar = {"task_allmap_bar", task_allmap_bar_0, task_allmap_bar_1,
                                     task_allmap_bar_2, task_allmap_bar_3, sizeof(AllmapBarWork)};

// ---- Layout and camera ----

static void RedrawRoomTiles(AllmapState* s) {
    for (u8 r = 0; r < ALLMAP_ROOMS; r++)
        AllmapDrawRoomTiles(&s->layout, gAllmapBg0Map, gAllmapBg1Map, r, r == gAllmapCursorRoom);
}

// The map position both room layers show for the camera.
static void AllmapScrollLayers(bool redraw) {
    const AllmapLayout& l = State()->layout;
    // The masks wrap the position within a map of 512 by 1024 pixels, the size of the two by four
    // blocks. The origin's offset within a tile is subtracted a second time: camera 20 and origin
    // 12 give 20 - 12 - 4 = 4.
    const s32 x = (gAllmapCameraX - l.originX - (l.originX & 7)) & 511;
    const s32 y = (gAllmapCameraY - l.originY - (l.originY & 7)) & 1023;
    for (s32 bg = 0; bg < 2; bg++) {
        if (redraw)
            RedrawBgMapAt(bg, x, y);
        else
            ScrollBgMapTo(bg, x, y);
    }
}

// Moves an eighth of the remaining distance per frame, at most 2048, which is 8 pixels. A gap of
// 20 pixels is 5120 and moves 640, or 2.5 pixels. Steps of 7 or less jump to the target, because a
// positive gap under 8 shifts down to zero and would never close.
static s32 CameraStep(s32 fixed, s32 target) {
    s32 step = (target - fixed) >> 3;
    if (step > CAMERA_STEP_MAX) step = CAMERA_STEP_MAX;
    if (step < -CAMERA_STEP_MAX) step = -CAMERA_STEP_MAX;
    return step >= -7 && step <= 7 ? target : fixed + step;
}

static void AllmapUpdateCamera() {
    const AllmapLayout& l = State()->layout;
    const s32 tx = (l.originX + l.scrollX) << 8, ty = (l.originY + l.scrollY) << 8;
    if (gAllmapModeState == ALLMAP_MODE_STATE_ACTIVE) {
        sAllmapCameraFixedX = CameraStep(sAllmapCameraFixedX, tx);
        sAllmapCameraFixedY = CameraStep(sAllmapCameraFixedY, ty);
    } else {
        // Outside the active state the camera jumps to the layout's scroll position, since the
        // intro already eases that position itself.
        sAllmapCameraFixedX = tx;
        sAllmapCameraFixedY = ty;
    }
    gAllmapCameraX = s16(sAllmapCameraFixedX >> 8);
    gAllmapCameraY = s16(sAllmapCameraFixedY >> 8);
}

// Moves the cursor by cell, but reacts only when the room under it changes. The map then recentres
// and the label and door panel are replaced.
static void AllmapHandleInput() {
    AllmapState* s = State();
    AllmapCursorWork* c = Cursor();
    if (!c) return;
    s32 x = c->pos.x, y = c->pos.y;
    GetAllmapInputCell(GetKeysRepeat(), c->pos.x, c->pos.y, &x, &y);
    const u8 room = GetAllmapRoomAt(&s->layout, x, y);
    // An empty cell rejects the move and leaves the stored position as it was.
    if (room == ALLMAP_NO_ROOM) return;
    const bool moved = x != c->pos.x || y != c->pos.y;
    c->pos = {u16(x), u16(y)};
    // InitAllmap sets lastRoom to ALLMAP_NO_ROOM, so the first active frame passes this test
    // without a key press. That is how the starting room gets its label and panel, with no move
    // sound or redraw.
    if (room == s->lastRoom) return;
    const u8 previous = gAllmapCursorRoom;
    s->lastRoom = room;
    gAllmapCursorRoom = room;
    if (moved) {
        PlaySong(SONG_MOVE);
        AllmapCenterOnRoom(&s->layout, room);
        // The old room is drawn without the cursor highlight and the new one with it. The layers
        // are then redrawn so that the changed map entries reach the screen.
        AllmapDrawRoomTiles(&s->layout, gAllmapBg0Map, gAllmapBg1Map, previous, 0);
        AllmapDrawRoomTiles(&s->layout, gAllmapBg0Map, gAllmapBg1Map, room, 1);
        AllmapScrollLayers(true);
    }
    MenuTrace("allmap cursor room %u", room);
    // The old label is killed before the new one is made, so its text slots and palette are given
    // back first.
    if (Task* t = s->roomnameTask) TaskKill(&s->tasks, t);
    s->roomnameTask = nullptr;
    const MapFloorRoom& r = gMapFloorState.rooms[room];
    // A room shows its name only once it is visited or its event is done.
    if (r.nameId != ROOM_NAME_NONE && (r.flags & (FLOOR_ROOM_FLAG_VISITED | FLOOR_ROOM_FLAG_EVENT_DONE))) {
        const u8 nameId = r.nameId;
        s->roomnameTask = TaskCreate(&s->tasks, &sTaskDescAllmapRoomname, &nameId);
    } else {
        // The area is cleared only when no new label follows, because a new label draws its frame
        // over the same cells.
        AllmapClearRoomnameFrame();
    }
    if (Task* t = s->pushaTask) TaskKill(&s->tasks, t);
    s->pushaTask = nullptr;
    // The panel task receives the live cursor record itself, so the cursor must outlive the panel.
    // Both live in the same pool.
    if (AllmapHasDoorInfo(&s->layout, x, y)) s->pushaTask = TaskCreate(&s->tasks, &gTaskDescAllmapPusha, c);
}

static void UpdateAllmap() {
    AllmapState* s = State();
    if (!s) return;
    // Directions wait while a panel is open: moving would kill the panel with its prompt.
    if (gAllmapModeState == ALLMAP_MODE_STATE_ACTIVE && !FadeIsActive() && !IsAllmapDoorinfoOpen()) AllmapHandleInput();
    // The camera moves before the layers scroll and before the tasks run, so backgrounds, doors
    // and cursor all use the same position in a frame.
    AllmapUpdateCamera();
    AllmapScrollLayers(false);
    TaskPoolUpdate(&s->tasks);
    TaskPoolDraw(&s->tasks);
}

// Builds the state, layout, room tasks and cursor, in that order, because each step reads what the
// one before it set. Returns 0 if the state cannot be allocated, and mode_allmap_0 then marks the
// screen as failed.
static u8 InitAllmap() {
    AllmapState* s = static_cast<AllmapState*>(EwramAlloc(sizeof(AllmapState)));
    if (!s) return 0;
    memset(s, 0, sizeof *s);
    // Must be set before the camera, scroll and cursor helpers below, which all reach the state
    // through State().
    gSharedModeWork = s;
    s->lastRoom = ALLMAP_NO_ROOM;
    s->moveSpeed = 1024;
    gAllmapCursorRoom = GetAllmapStartRoom();
    TaskPoolInit(&s->tasks, ALLMAP_POOL_TASKS);
    AllmapLayoutRooms(&s->layout);
    s->layout.scrollX = 0;
    AllmapSetBounds(&s->layout, gAllmapCursorRoom);
    // The rooms start 160 pixels, one screen height, away from their resting scroll and slide back
    // to it during the intro. Both values are 8.8.
    s->introScrollY = (s->layout.scrollY + 160) << 8;
    s->introTargetY = s->layout.scrollY << 8;
    // This runs before mode_allmap_0 resets gAllmapModeState. Both ways of closing leave the fade
    // state behind, so the camera jumps to the layout here instead of easing from its old place.
    AllmapUpdateCamera();
    for (u8 r = 0; r < ALLMAP_ROOMS; r++) {
        if (!AllmapRoomPlaced(&s->layout, r)) continue;
        const AllmapRoomArg arg = {s16(s->layout.x[r]), s16(s->layout.y[r]), r, 0, 0};
        s->roomTasks[r] = TaskCreate(&s->tasks, &sTaskDescAllmapRoom, &arg);
    }
    RedrawRoomTiles(s);
    AllmapScrollLayers(true);
    const AllmapCursorPos pos = {s->layout.x[gAllmapCursorRoom], s->layout.y[gAllmapCursorRoom]};
    s->cursorTask = TaskCreate(&s->tasks, &sTaskDescAllmapCursor, &pos);
    // The cursor drops in from above its place.
    const s32 base = (s->layout.maxY * ALLMAP_STEP - gAllmapCameraY) * 512;
    // Relies on the create callback having run inside TaskCreate, since dropTargetY is already
    // read here. The factor of 512 is twice the distance in 8.8: a lowest row 60 pixels below the
    // camera starts the cursor 120 pixels higher.
    if (AllmapCursorWork* c = Cursor()) c->dropY = c->dropTargetY - base;
    for (u8 r = 0; r < ALLMAP_ROOMS; r++)
        if (AllmapRoomWork* w = GetAllmapRoomWork(r)) {
            w->dropTargetY = (w->y * ALLMAP_STEP - gAllmapCameraY) * 256;
            w->dropY = w->dropTargetY - base;
        }
    MenuTrace("allmap rooms 0x%08X cursor %u origin %d,%d size %dx%d scroll %d,%d", s->layout.placed, gAllmapCursorRoom,
              s->layout.originX, s->layout.originY, s->layout.width, s->layout.height, s->layout.scrollX,
              s->layout.scrollY);
    return 1;
}

// The pool is a member of the state, so its tasks are destroyed before the memory is freed. The
// panel pointer is cleared too, as its task lived in that pool. Harmless to call when InitAllmap
// never made a state.
static void DestroyAllmap() {
    if (AllmapState* s = State()) {
        TaskPoolDestroy(&s->tasks);
        EwramFree(s);
    }
    gSharedModeWork = nullptr;
    gAllmapPushaWork = nullptr;
}

// ---- Display ----

static void AllmapVCountCallback() {
    while (!(REG_DISPSTAT & DISPSTAT_HBLANK)) {
    }
    // From line 80 the world backdrop of BG2 sits behind the rooms.
    REG_BGCNT(2) = u16((REG_BGCNT(2) & ~3u) | 2);
    REG_BGHOFS(2) = 0;
}

// Only the world backdrop's palette takes part in this fade. The other slots are excluded so that
// the rooms and bars keep their colours.
static void AllmapDimPalette10() {
    for (u32 slot = 0; slot < 32; slot++) FadeSetPaletteExcluded(slot, slot != BG_PALETTE_WORLD);
    FadeToAmount(0, 16, 16);
}

static void AllmapFreezePalette10() {
    FadeSetPaletteExcluded(BG_PALETTE_WORLD, 1);
    // Reads the colours as they stand in palette RAM after dimming and makes them the slot's own
    // palette, so the backdrop stays dim once it is excluded from fades.
    memcpy(sAllmapPalette10Copy, GbaPtrFrom(BG_PLTT + 32u * BG_PALETTE_WORLD), sizeof sAllmapPalette10Copy);
    FadeSetPaletteSlot(BG_PALETTE_WORLD, sAllmapPalette10Copy);
}

// The two weights always add up to 16. An alpha of 15 passes 1 and 15, and an alpha of 0 passes 16
// and 0.
static void AllmapSetBlend(u16 alpha) { SetBlendAlpha(u16(16 - alpha), alpha); }

// Loads a palette only when the step changes. Step 0 needs no load at the start, because
// mode_allmap_0 already copied its colours into BG palette 2 with the room palettes.
static void AllmapCyclePalette() {
    if (++sAllmapPalTimer < sAllmapPalSteps[sAllmapPalStep].duration) return;
    sAllmapPalTimer = 0;
    sAllmapPalStep = (sAllmapPalStep + 1) & 7;
    if (const u8* pal = Rom8(ASSET_ALLMAP_ROOM_PALETTES))
        LoadPalette(pal + 64 + 32 * sAllmapPalSteps[sAllmapPalStep].palette,
                    GbaPtrFrom(BG_PLTT + 32u * BG_PALETTE_HIGHLIGHT), 32);
    MenuTrace("allmap highlight step %u", sAllmapPalStep);
}

// Runs three countdowns side by side: the rooms sliding in, the cursor dropping and the blend. The
// blend lasts 16 frames, so it is over before the other two finish at 30 and the map becomes
// active.
static void AllmapIntroStep() {
    AllmapState* s = State();
    if (u16 t = gAllmapScrollInTimer) {
        // Counts 30 to 7 ease to a point two pixels past the rest position. Counts 6 to 1 then
        // alternate, even ones on that point and odd ones on the target, so count 1 ends exactly
        // at rest.
        if (t >= 7)
            ApproachValue(&s->introScrollY, s->introTargetY - 512, t - 7);
        else
            s->introScrollY = (t & 1) ? s->introTargetY : s->introTargetY - 512;  // a two-pixel bounce
        s->layout.scrollY = s16(s->introScrollY >> 8);
        gAllmapScrollInTimer--;
    }
    if (u16 t = gAllmapCursorDropTimer) {
        if (AllmapCursorWork* c = Cursor()) {
            // The cursor falls to its place by count 7. It then hops up towards 8 pixels above
            // during counts 6 to 4, with steps 3, 2 and 1, and returns during counts 3 to 1.
            if (t >= 7)
                ApproachValue(&c->dropY, c->dropTargetY, t - 7);
            else if (t < 4)
                ApproachValueHalfSteps(&c->dropY, c->dropTargetY, t);
            else
                ApproachValueHalfSteps(&c->dropY, c->dropTargetY - 2048, t - 3);
        }
        gAllmapCursorDropTimer--;
    }
    if (u16 n = sAllmapBlendTimer) {
        // Dimming starts on the first blend frame, and the palette is frozen on the last one, when
        // the timer reaches zero.
        if (n == BLEND_FRAMES) AllmapDimPalette10();
        AllmapSetBlend(u16(n - 1));
        if (--sAllmapBlendTimer == 0) AllmapFreezePalette10();
    }
    if (gAllmapScrollInTimer == 0 && gAllmapCursorDropTimer == 0) SetModeState(ALLMAP_MODE_STATE_ACTIVE);
}

// A missing asset is skipped, leaving the destination as it was.
static void LoadAt(const void* src, void* dst, u32 size) {
    if (src) RequestDma3Copy(src, dst, size);
}

static void AllmapLoadWorldBg() {
    u8 world = gGameState.world;
    if (world > 13) {
        PortLog("allmap: world %u has no backdrop; world 0's is used", world);
        world = 0;
    }
    // Each world has a 12-byte record of three words: map, tiles and palette. World 2's record
    // therefore starts 24 bytes in.
    const u32 set = AssetAddr(ASSET_ALLMAP_WORLD_BGS) + 12u * world;
    // Byte 512 is row 8 of the BG2 screen, and 768 bytes fill rows 8 to 19. The default map loaded
    // earlier covers rows 0 to 7.
    LoadAt(MenuRom(MenuRomWord(set, 0)), reinterpret_cast<u8*>(GetBgScreenBase(2)) + 512, 768);
    LoadAt(MenuRom(MenuRomWord(set, 1)), GetBgCharBase(2) + 0x2000, 8192);
    if (const void* pal = MenuRom(MenuRomWord(set, 2)))
        LoadPalette(pal, GbaPtrFrom(BG_PLTT + 32u * BG_PALETTE_WORLD), 32);
}

static void AllmapLoadFloorTiles() {
    s32 floor = gGameState.floor;
    if (floor < 0) floor = 0;
    if (floor > FLOOR_MAX) floor = FLOOR_MAX;
    const AssetId table = (gGameState.flags & GAME_FLAG_DORRAN) ? ASSET_ALLMAP_DORRAN_FLOOR_TILES_BY_LANGUAGE
                                                                : ASSET_ALLMAP_FLOOR_TILES_BY_LANGUAGE;
    const u32 tiles = MenuRomWord(AssetAddr(table), MenuLanguage());
    // The last byte of the floor's tiles must resolve before the copy is requested. Floor 3 starts
    // at byte 960 and is checked at byte 1279.
    if (tiles && MenuRom(tiles + FLOOR_TITLE_BYTES * u32(floor + 1) - 1))
        LoadAt(MenuRom(tiles + FLOOR_TITLE_BYTES * u32(floor)), GetBgCharBase(2) + 32, FLOOR_TITLE_BYTES);
    const u8* map = Rom8(ASSET_ALLMAP_FLOOR_TITLE_MAP);
    u8* screen = reinterpret_cast<u8*>(GetBgScreenBase(2));
    if (map) {
        // These are rows 18 and 19, five entries each. They lie over the world map, so the floor
        // title has to be loaded after AllmapLoadWorldBg.
        LoadAt(map, screen + 1152, 10);
        LoadAt(map + 64, screen + 1216, 10);
    }
}

static u8 AllmapAllocBgMaps() {
    gAllmapBg0Map = static_cast<u16*>(EwramAlloc(MAP_BYTES));
    gAllmapBg1Map = static_cast<u16*>(EwramAlloc(MAP_BYTES));
    // If only one allocation succeeds it is left in its global, and AllmapFreeBgMaps releases it
    // when the mode ends.
    if (!gAllmapBg0Map || !gAllmapBg1Map) return 0;
    memset(gAllmapBg0Map, 0, MAP_BYTES);
    memset(gAllmapBg1Map, 0, MAP_BYTES);
    for (u32 b = 0; b < 8; b++) {
        gAllmapBg0MapBlocks[b] = gAllmapBg0Map + b * 1024;
        gAllmapBg1MapBlocks[b] = gAllmapBg1Map + b * 1024;
    }
    SetBgMapBlocks(0, gAllmapBg0MapBlocks, 2, 4);
    SetBgMapBlocks(1, gAllmapBg1MapBlocks, 2, 4);
    return 1;
}

// The layers are detached from their blocks before the memory behind them is freed.
static void AllmapFreeBgMaps() {
    SetBgMapBlocks(0, nullptr, 0, 0);
    SetBgMapBlocks(1, nullptr, 0, 0);
    EwramFree(gAllmapBg0Map);
    EwramFree(gAllmapBg1Map);
    gAllmapBg0Map = gAllmapBg1Map = nullptr;
}

// Interrupts are held off so that the enable bit, compare line and callback change together. The
// previous REG_IME value is put back rather than forced to 1, so this also works when interrupts
// were already off.
static void SetVCountSplit(bool on) {
    const u16 ime = REG_IME;
    REG_IME = 0;
    if (on) {
        REG_IE |= INTR_FLAG_VCOUNT;
        REG_DISPSTAT = u16((REG_DISPSTAT & 0xFF) | (VCOUNT_SPLIT_LINE << 8) | DISPSTAT_VCOUNT_INTR);
        SetVCountCallback(AllmapVCountCallback);
    } else {
        REG_IE &= u16(~INTR_FLAG_VCOUNT);
        REG_DISPSTAT &= u16(~DISPSTAT_VCOUNT_INTR);
    }
    REG_IME = ime;
    if (!on) ResetVCountCallback();
}

// ---- Mode ----

static void mode_allmap_0(s32 arg) {
    sAllmapLowerBgm = arg == 1;
    sAllmapFailed = sAllmapReturned = 0;
    sAllmapReturnToMenu = 0;
    SetObjPaletteRange(0, 14);
    ClearStockMesDispWork();
    SetBgMode0();
    SetupBg(3, 1, 28, 0);
    SetBgPriority(3, 3);
    LoadAt(MenuAsset(ASSET_ALLMAP_BACKDROP_TILES), GetBgCharBase(3), 6720);
    if (const void* pal = MenuAsset(ASSET_ALLMAP_BG_PALETTES)) LoadPalette(pal, GbaPtrFrom(BG_PLTT), 256);
    if (const void* map = MenuAsset(ASSET_ALLMAP_BACKDROP_MAP)) LoadBgMap(3, map, 1280);
    SetupBg(2, 1, 29, BG_PALETTE_WORLD);
    SetBgPriority(2, 0);
    if (const void* map = MenuAsset(ASSET_DEFAULT_BG_MAP)) LoadBgMap(2, map, 512);
    AllmapLoadWorldBg();
    AllmapLoadFloorTiles();
    EnableBg(2);
    EnableBg(3);
    SetupBg(0, 0, 26, 0);
    SetBgPriority(0, 2);
    SetupBg(1, 0, 27, 0);
    SetBgPriority(1, 2);
    LoadAt(MenuAsset(ASSET_ALLMAP_ROOM_TILES), GetBgCharBase(0), ROOM_TILE_BYTES);
    // 224 bytes are seven palettes. They replace BG palettes 0 to 6 from the 256-byte load above,
    // so the order of the two loads matters; palette 7 keeps its earlier colours.
    if (const void* pal = MenuAsset(ASSET_ALLMAP_ROOM_PALETTES)) LoadPalette(pal, GbaPtrFrom(BG_PLTT), 224);
    // Set up before the allocations, because mode_allmap_2 destroys this pool without checking
    // whether the start failed.
    TaskPoolInit(&gAllmapTaskPool, 1);
    if (!AllmapAllocBgMaps() || !InitAllmap()) {
        PortLog("allmap: out of memory for the map; back to the field");
        sAllmapFailed = 1;
        return;
    }
    TaskCreate(&gAllmapTaskPool, &gTaskDescAllmapBar, nullptr);
    gAllmapModeState = ALLMAP_MODE_STATE_FADE;
    MenuTrace("allmap open arg %d", int(arg));
    SetVCountSplit(true);
    FadeStartIn(0, 16);
    // Halves the music volume, with 256 being full. mode_allmap_2 restores it under the same
    // condition.
    if (sAllmapLowerBgm) m4aMPlayVolumeControl(&gMPlayInfo_BGM, 255, 128);
    gAllmapScrollInTimer = gAllmapCursorDropTimer = INTRO_FRAMES;
    sAllmapPalStep = 0;
    sAllmapPalTimer = 0;
    sAllmapBlendTimer = 0;
}

// The bar task runs before the state switch, so a state it sets takes effect in the same frame.
// After a failed start, this only returns to the field, once.
static void mode_allmap_1() {
    if (sAllmapFailed) {
        if (!sAllmapReturned) {
            sAllmapReturned = 1;
            ReturnToMap(0);
        }
        return;
    }
    UpdatePlayTime();
    TaskPoolUpdate(&gAllmapTaskPool);
    TaskPoolDraw(&gAllmapTaskPool);
    switch (gAllmapModeState) {
        case ALLMAP_MODE_STATE_FADE:
            if (FadeIsActive()) break;
            // Both timers are still full after the opening fade, so the bars go on sliding and the
            // blend is armed. At closing they are zero and the mode leaves, with sAllmapReturned
            // ensuring a single ReturnToMap call.
            if (gAllmapScrollInTimer && gAllmapCursorDropTimer) {
                SetModeState(ALLMAP_MODE_STATE_BAR_SLIDE);
                sAllmapBlendTimer = BLEND_FRAMES;
            } else if (!sAllmapReturned) {
                sAllmapReturned = 1;
                MenuTrace("allmap ReturnToMap %u", sAllmapReturnToMenu);
                ReturnToMap(sAllmapReturnToMenu);
            }
            break;
        case ALLMAP_MODE_STATE_INTRO: AllmapIntroStep(); break;
        default: break;
    }
    AllmapCyclePalette();
    // The room layers show only during the intro and the active state. In the other states they
    // are switched off and the map's tasks are neither updated nor drawn.
    if (gAllmapModeState == ALLMAP_MODE_STATE_INTRO || gAllmapModeState == ALLMAP_MODE_STATE_ACTIVE) {
        EnableBg(0);
        EnableBg(1);
        UpdateAllmap();
    } else {
        DisableBg(0);
        DisableBg(1);
    }
}

// Also copes with a failed start, when the state or the maps may be missing. The map tasks go
// first, while the room maps still exist.
static void mode_allmap_2() {
    DestroyAllmap();
    TaskPoolDestroy(&gAllmapTaskPool);
    SetVCountSplit(false);
    if (sAllmapLowerBgm) m4aMPlayVolumeControl(&gMPlayInfo_BGM, 255, 256);
    AllmapFreeBgMaps();
}

const Mode gModeAllmap = {"mode_allmap", mode_allmap_0, mode_allmap_1, mode_allmap_2};
