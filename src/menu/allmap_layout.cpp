// The all-map's floor plan and the door panel's rules.
#include "menu/allmap_layout.h"

#include "gba/io_reg.h"
#include "map/map_floor.h"

// Grid step of each door side.
static constexpr s8 sAllmapSideDx[4] = {1, -1, 1, -1};
// Read together with sAllmapSideDx. Sides 0 and 1 are opposites, as are 2 and 3, so following a
// link and its opposite returns to the same cell.
static constexpr s8 sAllmapSideDy[4] = {-1, 1, 1, -1};
// The panel's four directions, the side of that neighbour facing back, and key rows.
static constexpr s8 sAllmapDirDeltas[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
// Panel directions are not side numbers. Direction 1 steps (1, 1), and the neighbour's way back is
// (-1, -1), which is side 3.
static constexpr u8 sAllmapReverseDoors[4] = {0, 3, 1, 2};
// Row count - 1 holds the x of each card, 32 pixels apart and centred on 120, the middle of the
// screen: two cards stand at 104 and 136.
static constexpr u8 sAllmapKeyCardX[4][4] = {{120}, {104, 136}, {88, 120, 152}, {72, 104, 136, 168}};
// Door mask (bit per usable side) to room shape, before the +1.
static constexpr u8 sAllmapDoorShapes[16] = {0, 4, 2, 5, 3, 10, 9, 13, 1, 7, 8, 11, 6, 14, 12, 15};

#define VIEW_W 240
#define VIEW_H 160
#define ROOM_PX 32
#define SCROLL_ROW_Y 69
#define SCROLL_COL_X 104
#define TOP_LIFT 16

// ---- Layout ----

static void AllmapAddRoom(AllmapLayout* l, u8 room, s32 x, s32 y) {
    // A placed room keeps its first cell. That also ends the recursion, since links usually lead
    // back to where they came from.
    if (room >= ALLMAP_ROOMS || AllmapRoomPlaced(l, room)) return;
    if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return;
    if (x < l->minX) l->minX = u16(x);
    if (x > l->maxX) l->maxX = u16(x);
    if (y < l->minY) l->minY = u16(y);
    if (y > l->maxY) l->maxY = u16(y);
    // Must be set before the links are followed, or two rooms linked to each other would recurse
    // without end.
    l->placed |= 1u << room;
    l->x[room] = u16(x);
    l->y[room] = u16(y);
    const u8* links = GetMapRoomLinks(room);
    // Halls (253, 254), none (255) and 32-252 are not rooms of the map.
    for (u8 side = 0; side < 4; side++)
        if (links[side] < ALLMAP_ROOMS) AllmapAddRoom(l, links[side], x + sAllmapSideDx[side], y + sAllmapSideDy[side]);
}

void AllmapLayoutRooms(AllmapLayout* l) {
    *l = AllmapLayout{};
    // The bounds start at the first cell. Left at zero, the minimums could not rise to the real
    // edge of the map.
    l->minX = l->maxX = l->minY = l->maxY = ALLMAP_START_CELL;
    AllmapAddRoom(l, 0, ALLMAP_START_CELL, ALLMAP_START_CELL);
}

u8 AllmapRoomPlaced(const AllmapLayout* l, u8 room) { return room < ALLMAP_ROOMS && (l->placed >> room & 1) ? 1 : 0; }

// If two rooms share a cell, the lower room number wins.
u8 GetAllmapRoomAt(const AllmapLayout* l, s32 x, s32 y) {
    for (u8 r = 0; r < ALLMAP_ROOMS; r++)
        if (AllmapRoomPlaced(l, r) && l->x[r] == x && l->y[r] == y) return r;
    return ALLMAP_NO_ROOM;
}

static s16 ClampScroll(s32 s, s32 size, s32 view) {
    // A map smaller than the view does not scroll. Otherwise the far edge is the limit: size 224
    // in a view of 160 stops at 64.
    if (s < 0 || size < view) return 0;
    return s16(s > size - view ? size - view : s);
}

// The row scroll that shows `room`: about 69 px below the top, 16 px higher
// for rooms near the map's top edge (tall maps only).
static s16 ScrollYFor(const AllmapLayout* l, u8 room, s32 nearTop) {
    const s32 offset = s32(l->y[room]) * ALLMAP_STEP - l->originY;
    s32 s = ClampScroll(offset - SCROLL_ROW_Y, l->height, VIEW_H);
    // Applied after the clamp, so the scroll can become -16. On such tall maps offsets are
    // multiples of 24, so the callers' limits of 12 and 15 both select just the top row.
    if (l->height >= VIEW_H && offset <= nearTop) s -= TOP_LIFT;
    return s16(s);
}

static s16 ScrollXFor(const AllmapLayout* l, u8 room) {
    return ClampScroll(s32(l->x[room]) * ALLMAP_STEP - l->originX - SCROLL_COL_X, l->width, VIEW_W);
}

void AllmapSetBounds(AllmapLayout* l, u8 room) {
    // Cells are 24 apart but a room is 32 pixels wide, so the last one adds its full size: columns
    // 30 to 33 give 3 * 24 + 32 = 104. The origin below then becomes 720 - 68 = 652, which puts
    // column 30 at x 68.
    l->height = s16((l->maxY - l->minY) * ALLMAP_STEP + ROOM_PX);
    l->width = s16((l->maxX - l->minX) * ALLMAP_STEP + ROOM_PX);
    // A map smaller than the screen is centred.
    l->originX = s16(l->minX * ALLMAP_STEP - (l->width >= VIEW_W ? 0 : (VIEW_W - l->width) / 2));
    l->originY = s16(l->minY * ALLMAP_STEP - (l->height >= VIEW_H ? 0 : (VIEW_H - l->height) / 2));
    // The scroll needs the size and origin set above. For an unplaced room it keeps its old value.
    if (!AllmapRoomPlaced(l, room)) return;
    l->scrollY = ScrollYFor(l, room, 12);
    l->scrollX = ScrollXFor(l, room);
}

void AllmapCenterOnRoom(AllmapLayout* l, u8 room) {
    if (!AllmapRoomPlaced(l, room)) return;
    l->scrollY = ScrollYFor(l, room, 15);
    l->scrollX = ScrollXFor(l, room);
}

u8 GetAllmapStartRoom() { return gMapFloorState.room < ALLMAP_ROOMS ? gMapFloorState.room : 0; }

// ---- Rooms ----

u8 AllmapDoorExists(u8 room, u8 side) {
    const u16 flags = GetMapDoorFlags(room, side);
    return flags && !(flags & DOOR_FLAG_SEALED) ? 1 : 0;
}

// Tests the open bit alone, so 0 also covers a missing door; callers pair it with
// AllmapDoorExists.
u8 AllmapDoorIsOpen(u8 room, u8 side) { return GetMapDoorFlags(room, side) & DOOR_FLAG_OPEN ? 1 : 0; }

u8 AllmapDoorLeadsToHall(u8 room, u8 side) {
    const u8 link = GetMapRoomLink(room, side);
    return link == MAP_ROOM_EXIT_HALL || link == MAP_ROOM_ENTRANCE_HALL ? 1 : 0;
}

// Returns the masked bits, not 0 or 1. Given several flags, it is nonzero when at least one is
// set. Room numbers out of range give 0 and do not index the array.
u16 TestAllmapRoomFlag(u8 room, u16 flag) {
    const MapFloorRoom* r = room < ALLMAP_ROOMS ? &gMapFloorState.rooms[room] : nullptr;
    return r ? u16(r->flags & flag) : 0;
}

static bool IsStoryRoom(u8 kind) { return kind == EVENT_DOOR_EVENT_ROOM || kind == EVENT_DOOR_BOSS_ROOM; }

u16 GetAllmapRoomPaletteOffset(u8 room) { return IsStoryRoom(GetEventRoomKind(room)) ? 32 : 0; }

AllmapRoomLook GetAllmapRoomLook(u8 room) {
    AllmapRoomLook look{};
    if (IsStoryRoom(GetEventRoomKind(room))) {
        // A finished event or boss room returns early, so it keeps its own shape and shows no door
        // marks even if visited.
        if (TestAllmapRoomFlag(room, FLOOR_ROOM_FLAG_EVENT_DONE)) {
            look.shape = ALLMAP_SHAPE_EVENT_DONE;
            return look;
        }
        look.shape = ALLMAP_SHAPE_EVENT;
    }
    if (!TestAllmapRoomFlag(room, FLOOR_ROOM_FLAG_VISITED)) return look;
    u8 mask = 0;
    for (u8 side = 0; side < 4; side++) {
        if (!AllmapDoorExists(room, side)) continue;
        mask |= u8(1u << side);
        // The hall test comes first, so a closed door to a hall gets the hall mark.
        if (AllmapDoorLeadsToHall(room, side))
            look.doorSprites[side] = ALLMAP_DOOR_SPRITE_HALL;
        else if (!AllmapDoorIsOpen(room, side))
            look.doorSprites[side] = ALLMAP_DOOR_SPRITE_CLOSED;
    }
    // Doors on sides 0 and 2 make mask 5, which maps to 10 and so to shape 11. The results stay
    // within 1-16, clear of 0 for unvisited and 17 for a finished event.
    look.shape = u16(sAllmapDoorShapes[mask] + 1);
    return look;
}

u16 GetAllmapRoomTilePalette(const AllmapLayout* l, u8 room, u16 shape, u8 selected) {
    // A room also counts as known when a neighbour gives the panel something to tell about it.
    const bool known = TestAllmapRoomFlag(room, FLOOR_ROOM_FLAG_EVENT_DONE | FLOOR_ROOM_FLAG_VISITED) ||
                       (AllmapRoomPlaced(l, room) && AllmapHasDoorInfo(l, l->x[room], l->y[room]));
    const bool story = shape == ALLMAP_SHAPE_EVENT || shape == ALLMAP_SHAPE_EVENT_DONE;
    // Comes before the selection test, so an unknown room looks the same under the cursor.
    if (!known) return story ? 15 : 14;
    if (selected) return 2;
    if (shape == ALLMAP_SHAPE_EVENT) return 1;
    return shape == ALLMAP_SHAPE_EVENT_DONE ? 15 : 0;
}

void AllmapDrawRoomTiles(const AllmapLayout* l, u16* bg0Map, u16* bg1Map, u8 room, u8 selected) {
    if (!AllmapRoomPlaced(l, room)) return;
    // Horizontal neighbours overlap by 8 pixels, so alternate columns take alternate layers.
    u16* map = (l->x[room] & 1) ? bg0Map : bg1Map;
    const u16 shape = GetAllmapRoomLook(room).shape;
    // Each shape owns 16 consecutive tiles, four rows of four: shape 17 starts at tile 272.
    const u16 first = u16(shape * 16);
    const u16 palette = u16(GetAllmapRoomTilePalette(l, room, shape, selected) << 12);
    const s32 col = (s32(l->x[room]) * ALLMAP_STEP - l->originX) / 8;
    const s32 row = (s32(l->y[room]) * ALLMAP_STEP - l->originY) / 8;
    for (s32 r = 0; r < 4; r++)
        for (s32 c = 0; c < 4; c++) {
            const u32 cc = u32(col + c) & 63, rr = u32(row + r) & 127;
            // The map is stored as blocks of 1024 entries, two side by side for every 32 rows.
            // Column 35, row 40 falls in block 3 at row 8, column 3, so the index is 3072 + 256 +
            // 3 = 3331.
            const u32 block = (rr / 32) * 2 + cc / 32;
            map[block * 1024 + (rr % 32) * 32 + cc % 32] = u16((first + r * 4 + c) | palette);
        }
}

// The grid is turned 45 degrees, so each key moves diagonally: up goes to the up-right cell. The
// outputs are untouched on 0, and on 1 the cell may still hold no room.
u8 GetAllmapInputCell(u16 keys, s32 x, s32 y, s32* outX, s32* outY) {
    s32 dx, dy;
    switch (keys) {
        case DPAD_LEFT: dx = -1, dy = -1; break;
        case DPAD_UP: dx = 1, dy = -1; break;
        case DPAD_RIGHT: dx = 1, dy = 1; break;
        case DPAD_DOWN: dx = -1, dy = 1; break;
        default: return 0;  // none, several or another key
    }
    *outX = x + dx;
    *outY = y + dy;
    return 1;
}

// ---- Door and key panel rules ----

u8 AllmapDoorHasCardInfo(u8 n, u8 side) {
    if (!TestAllmapRoomFlag(n, FLOOR_ROOM_FLAG_VISITED)) return 0;
    // A finished event room has nothing more to tell through its doors.
    if (GetEventRoomKind(n) != EVENT_DOOR_NONE && TestAllmapRoomFlag(n, FLOOR_ROOM_FLAG_EVENT_DONE)) return 0;
    return AllmapDoorExists(n, side);
}

u8 AllmapDoorHasKeyInfo(u8 n, u8 side) {
    if (!TestAllmapRoomFlag(n, FLOOR_ROOM_FLAG_VISITED)) return 0;
    if (GetEventRoomKind(n) != EVENT_DOOR_NONE && TestAllmapRoomFlag(n, FLOOR_ROOM_FLAG_EVENT_DONE)) return 0;
    // Unlike the card rule, the door must also still be closed.
    return AllmapDoorExists(n, side) && !AllmapDoorIsOpen(n, side) ? 1 : 0;
}

// `side` is written even when the cell holds no room, but not when j is out of range.
u8 GetAllmapNeighbour(const AllmapLayout* l, s32 x, s32 y, u8 j, u8* side) {
    if (j >= 4) return ALLMAP_NO_ROOM;
    *side = sAllmapReverseDoors[j];
    return GetAllmapRoomAt(l, x + sAllmapDirDeltas[j][0], y + sAllmapDirDeltas[j][1]);
}

u8 AllmapHasDoorInfo(const AllmapLayout* l, s32 x, s32 y) {
    const u8 room = GetAllmapRoomAt(l, x, y);
    if (room == ALLMAP_NO_ROOM) return 0;
    const bool keys = GetEventRoomKind(room) == EVENT_DOOR_HIDDEN_CHAMBER;
    for (u8 j = 0; j < 4; j++) {
        u8 side;
        const u8 n = GetAllmapNeighbour(l, x, y, j, &side);
        if (n == ALLMAP_NO_ROOM) continue;
        // One matching neighbour is enough. The hidden chamber needs a closed door here, while the
        // card rule also accepts an open one.
        if (keys ? AllmapDoorHasKeyInfo(n, side) : AllmapDoorHasCardInfo(n, side)) return 1;
    }
    return 0;
}

s32 GetAllmapKeyCardX(u8 count, u8 index) {
    if (count == 0 || index >= ALLMAP_KEY_CARDS_MAX) return 0;
    // More keys than the panel holds: the first four are shown.
    if (count > ALLMAP_KEY_CARDS_MAX) count = ALLMAP_KEY_CARDS_MAX;
    // The count was capped first, so the row index stays within 0-3. For three cards, index 1
    // gives 120 << 8 = 30720.
    return index < count ? s32(sAllmapKeyCardX[count - 1][index]) << 8 : 0;
}

// Stored values are one below the digit shown: 4 gives face 5. Negative values and those from 9 up
// give the blank face.
u8 GetAllmapDoorCardFace(s32 storedValue) { return storedValue >= 0 && storedValue < 9 ? u8(storedValue + 1) : 0; }
