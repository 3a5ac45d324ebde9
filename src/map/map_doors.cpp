// Door placement. Each present door spends one draw on its platform, and
// the choice between two lower doors one more when nothing decides it.
#include "map_doors.h"

#include "gba/divide.h"
#include "map/map_floor.h"
#include "map/map_room_state.h"
#include "port/port.h"

// Decides which platform and wall cell each door of the room gets. MapPlaceDoors first copies
// every side's link and flags from the floor data and marks linked sides in the room state; the
// choices after it read those marks, so that loop must come first. The routines for the last,
// first and edge platforms pick a platform and hand it to MapPlaceDoorOnPlatform, which searches
// for a fitting wall cell and reserves the cells around it. Random draws are consumed in call
// order, so reordering the calls changes the resulting layout.
static bool LeadsSomewhere(u8 side) { return gMapRoomState && (gMapRoomState->flags & ROOM_FLAG_DOOR_LINKED(side)); }

// A platform slot is free when its z holds the marker value, so z must not be read as a height
// before this test.
static bool InUse(const MapPlatform* p) { return p->z != MAP_PLATFORM_UNUSED; }

// The last platform generated.
static MapPlatform* LastPlatform() {
    // The scan runs down from the highest slot and stops before 0; platform 0 is the fallback and
    // is returned without a test.
    for (s32 i = MAP_PLATFORM_COUNT - 1; i > 0; i--)
        if (InUse(GetMapPlatform(u8(i)))) return GetMapPlatform(u8(i));
    return GetMapPlatform(0);
}

// The first platform touching the left or the right edge of the room.
static MapPlatform* EdgePlatform(bool right) {
    for (u8 i = 0; i < MAP_PLATFORM_COUNT; i++) {
        MapPlatform* p = GetMapPlatform(i);
        // A platform's right column is exclusive, so it touches the right edge when it equals the
        // column count, not the last column index.
        if (right ? p->right == MapGetCols() : p->left == 0) return p;
    }
    // Null is a normal answer here: MapPlaceDoorOnPlatform returns at once on it, spending no draw
    // and leaving the door's flags as they were.
    return nullptr;
}

static bool DoorCellMatches(const MapCell* c, const MapPlatform* p, u8 side) {
    // Stair cells are refused first, even where the wall type and heights would fit.
    if (c->flags & MAP_CELL_FLAG_STAIRS) return false;
    switch (side) {
        case MAP_DOOR_SIDE_UP_RIGHT:
        case MAP_DOOR_SIDE_UP_LEFT:
            // An upper door needs the foot of a back wall: the lower floor is at the platform's
            // height and nothing lies above.
            return c->type == (side == MAP_DOOR_SIDE_UP_RIGHT ? MAP_CELL_TYPE_RIGHT_WALL_BASE
                                                              : MAP_CELL_TYPE_LEFT_WALL_BASE) &&
                   c->lowerZ == p->z && c->upperZ == MAP_Z_NONE_ABOVE;
        default:
            // A lower door is the mirror case: the platform is the upper floor of the cell and
            // nothing lies below. The wall types are swapped too, so down-right looks for a left
            // wall top.
            return c->type == (side == MAP_DOOR_SIDE_DOWN_RIGHT ? MAP_CELL_TYPE_LEFT_WALL_TOP
                                                                : MAP_CELL_TYPE_RIGHT_WALL_TOP) &&
                   c->upperZ == p->z && c->lowerZ == MAP_Z_NONE_BELOW;
    }
}

static void Mark(s32 x, s32 y, u16 flags) {
    // Marks add to the existing flags, and positions without a cell are skipped, so callers may
    // reach past the edge of the grid.
    MapCell* c = MapCellAt(s16(x), s16(y));
    if (c) c->flags |= flags;
}

// The cells a door keeps free, and the wall above an upper door.
static void MarkDoorCells(u8 side, s32 c, s32 y) {
    switch (side) {
        case MAP_DOOR_SIDE_UP_RIGHT:
        case MAP_DOOR_SIDE_UP_LEFT: {
            // The reserved block is two cells wide, and its second column lies left of the door
            // for right-hand sides and right of it for left-hand sides.
            s32 n = side == MAP_DOOR_SIDE_UP_RIGHT ? c - 1 : c + 1;
            Mark(c, y, MAP_CELL_FLAG_DOOR_WALL | MAP_CELL_FLAG_KEEP_CLEAR);
            Mark(c, y + 1, MAP_CELL_FLAG_KEEP_CLEAR);
            Mark(n, y, MAP_CELL_FLAG_KEEP_CLEAR);
            Mark(n, y + 1, MAP_CELL_FLAG_KEEP_CLEAR);
            for (s32 k = 1; k <= 3; k++) Mark(c, y - k, MAP_CELL_FLAG_DOOR_WALL);
            break;
        }
        default: {
            // Same block as for an upper door, but it extends to the row before the door instead
            // of the row after it, and no wall cells are marked.
            s32 n = side == MAP_DOOR_SIDE_DOWN_RIGHT ? c - 1 : c + 1;
            Mark(c, y, MAP_CELL_FLAG_KEEP_CLEAR);
            Mark(c, y - 1, MAP_CELL_FLAG_KEEP_CLEAR);
            Mark(n, y, MAP_CELL_FLAG_KEEP_CLEAR);
            Mark(n, y - 1, MAP_CELL_FLAG_KEEP_CLEAR);
            break;
        }
    }
}

void MapPlaceDoorOnPlatform(MapPlatform* p, u8 side) {
    if (!p || side > MAP_DOOR_SIDE_UP_LEFT) return;
    MapDoor* door = MapGetDoor(side);
    if (!door || !(door->flags & DOOR_FLAG_PRESENT)) return;
    s32 w = s32(p->right) - p->left;
    // Drawn before the width is tested, so a platform without width still uses up its draw.
    u16 r = MapRandom();
    if (w > 0) {
        // The search starts off centre, toward the door's own side, with a random shift of up to a
        // quarter of the width. For left 0 and width 16, k is 0 to 3, so right-hand doors start at
        // columns 10 to 13 and left-hand doors at 6 down to 3.
        s32 k = ModS32(r, w / 4);
        bool rightward = side == MAP_DOOR_SIDE_UP_RIGHT || side == MAP_DOOR_SIDE_DOWN_RIGHT;
        s32 c = rightward ? p->left + 5 * w / 8 + k : p->left + 3 * w / 8 - k;
        for (s32 n = 0; n < w; n++) {
            // Rows are tried from the top and both end rows are included, so the topmost fitting
            // cell of a column wins.
            for (s32 y = MapGetTopRow(); y <= MapGetBottomRow(); y++) {
                const MapCell* cell = MapCellAt(s16(c), s16(y));
                if (!cell || !DoorCellMatches(cell, p, side)) continue;
                door->cellX = u16(c);
                door->cellY = u16(y);
                MarkDoorCells(side, c, y);
                return;
            }
            // Steps away from the centre and wraps at the platform's edge, so w steps visit each
            // column once. With columns 0 to 15 and a start at 12, the order is 12 to 15, then 0
            // to 11.
            c = rightward ? (c + 1 < p->right ? c + 1 : p->left) : (c > p->left ? c - 1 : p->right - 1);
        }
    }
    // No wall cell fits: the door is left out of the room rather than put at
    // a cell that is not a wall.
    PortLog("map: no wall cell for the door on side %d (platform %d-%d); not placed", side, p->left, p->right);
    // Clearing the flag makes later placement calls for this side return early.
    door->flags &= u16(~DOOR_FLAG_PRESENT);
    door->cellX = 0;
    door->cellY = 0;
}

void MapPlaceDoorsOnLastPlatform() {
    MapPlatform* p = LastPlatform();
    // Sides without the present flag are passed over inside the call and cost no draw.
    for (u8 side = 0; side < MAP_DOOR_COUNT; side++) MapPlaceDoorOnPlatform(p, side);
}

u8 MapPlaceLastPlatformDoor() {
    MapPlatform* p = LastPlatform();
    bool left = LeadsSomewhere(MAP_DOOR_SIDE_DOWN_LEFT), right = LeadsSomewhere(MAP_DOOR_SIDE_DOWN_RIGHT);
    u8 side;
    if (left && right) {
        // With both lower sides linked, a platform at a room edge takes the door of that edge; the
        // right edge is tested first and so wins when the platform spans the whole room. The coin
        // is tossed only when neither edge is touched.
        if (p->right == MapGetCols())
            side = MAP_DOOR_SIDE_DOWN_RIGHT;
        else if (p->left == 0)
            side = MAP_DOOR_SIDE_DOWN_LEFT;
        else
            side = (MapRandom() & 1) ? MAP_DOOR_SIDE_DOWN_RIGHT : MAP_DOOR_SIDE_DOWN_LEFT;
    } else if (left || right) {
        side = left ? MAP_DOOR_SIDE_DOWN_LEFT : MAP_DOOR_SIDE_DOWN_RIGHT;
    } else {
        return MAP_DOOR_SIDE_NONE;
    }
    MapPlaceDoorOnPlatform(p, side);
    // This is the side that was chosen, even if no wall cell was found for it.
    return side;
}

u8 MapPlaceFirstPlatformDoor(u8 side) {
    bool upRight = LeadsSomewhere(MAP_DOOR_SIDE_UP_RIGHT), upLeft = LeadsSomewhere(MAP_DOOR_SIDE_UP_LEFT);
    u8 chosen;
    // The argument matters only when both upper sides are linked; with a single link that side is
    // taken whatever was passed.
    if (upRight && upLeft)
        chosen = side;
    else if (upRight || upLeft)
        chosen = upRight ? MAP_DOOR_SIDE_UP_RIGHT : MAP_DOOR_SIDE_UP_LEFT;
    else
        return MAP_DOOR_SIDE_NONE;
    if (chosen == MAP_DOOR_SIDE_NONE) return MAP_DOOR_SIDE_NONE;
    MapPlaceDoorOnPlatform(GetMapPlatform(0), chosen);
    return chosen;
}

void MapPlaceRightPlatformDoor(u8 side) { MapPlaceDoorOnPlatform(EdgePlatform(true), side); }
void MapPlaceLeftPlatformDoor(u8 side) { MapPlaceDoorOnPlatform(EdgePlatform(false), side); }

void MapPlaceDoors() {
    if (!MapGetDoor(0)) return;
    u8 room = gMapFloorState.room;
    for (u8 side = 0; side < MAP_DOOR_COUNT; side++) {
        MapDoor* d = MapGetDoor(side);
        d->room = GetMapRoomLink(room, side);
        d->side = side;
        d->flags = GetMapDoorFlags(room, side);
        d->cellX = d->cellY = 0;  // a defined cell until the door is placed
        // The bit is only ever added here, and LeadsSomewhere reads it for all later choices.
        if (d->room != MAP_ROOM_NONE && gMapRoomState) gMapRoomState->flags |= ROOM_FLAG_DOOR_LINKED(side);
    }
    if (gMapRoomState && gMapRoomState->roomType == ROOM_TYPE_GUARDED_CHEST) {
        MapPlaceDoorsOnLastPlatform();
        return;
    }
    bool upRight = LeadsSomewhere(MAP_DOOR_SIDE_UP_RIGHT), upLeft = LeadsSomewhere(MAP_DOOR_SIDE_UP_LEFT);
    // The last platform takes one lower door and the opposite edge takes the other. The else
    // branch also covers the answer that no lower side is linked.
    if (MapPlaceLastPlatformDoor() == MAP_DOOR_SIDE_DOWN_RIGHT) {
        MapPlaceLeftPlatformDoor(MAP_DOOR_SIDE_DOWN_LEFT);
        if (upLeft) {
            // Since upLeft holds here, this call places the upper-left door whether or not the
            // upper-right one is linked too.
            MapPlaceFirstPlatformDoor(MAP_DOOR_SIDE_UP_LEFT);
            MapPlaceRightPlatformDoor(MAP_DOOR_SIDE_UP_RIGHT);
        } else if (upRight) {
            MapPlaceFirstPlatformDoor(MAP_DOOR_SIDE_UP_RIGHT);
        }
    } else {
        MapPlaceRightPlatformDoor(MAP_DOOR_SIDE_DOWN_RIGHT);
        if (upRight && upLeft) {
            MapPlaceDoorOnPlatform(GetMapPlatform(0), MAP_DOOR_SIDE_UP_RIGHT);
            MapPlaceLeftPlatformDoor(MAP_DOOR_SIDE_UP_LEFT);
        } else if (upRight || upLeft) {
            // Exactly one upper side is linked at this point, so the argument is ignored and the
            // linked side is used.
            MapPlaceFirstPlatformDoor(MAP_DOOR_SIDE_NONE);
        }
    }
}
