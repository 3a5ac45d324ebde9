// Position queries of the field: cells, surface heights, blocking, doors,
// free floor, ledges, walk-out, the player's attack box.
#include "game_state.h"
#include "map/fld_scene.h"
#include "map/map_fix.h"
#include "map/map_floor.h"
#include "msg/msgwin.h"
#include "port/bot.h"
#include "port/port.h"
#include "random.h"

// Answers where things stand in the room and what they may do there. The height, blocking and
// ledge queries go through FieldCellAt, which picks the fixed room's map or the generated one,
// then read the cell's two surfaces and, where those leave it open, the mask bit at the point.
// Coordinates are 256 to a pixel and z falls as a body rises. A placed body's y has its ground
// height taken off, so y + ground is the map point to sample. Several queries use gMapRoomState or
// gFieldState without a null test, so the scene must be live.
static bool IsFixedRoom() { return gMapRoomState && (gMapRoomState->flags & ROOM_FLAG_FIXED_ROOM); }

MapCell* FieldCellAt(s32 x, s32 y) {
    // Truncating divisions: a point just left of or above the room still maps to cell 0.
    s32 cx = x / FLD_CELL_W;
    s32 cy = y / FLD_CELL_H;
    // Checked before the casts below: column 65536 would otherwise wrap to 0 and return a real
    // cell.
    if (cx < -0x8000 || cx > 0x7FFF || cy < -0x8000 || cy > 0x7FFF) return nullptr;
    return IsFixedRoom() ? MapFixCellAt(s16(cx), s16(cy)) : MapCellAt(s16(cx), s16(cy));
}

// Compares z with upperZ strictly: with upperZ at -4096, a z of 0 gives -4096 on a plain cell,
// while a z of -4096 gives lowerZ. Wall bases and wall tops let the mask bit decide, each in its
// own half only. A point without a cell has height 0, which callers cannot tell from a real
// surface at 0.
s32 FieldGroundAt(s32 x, s32 y, s32 z) {
    const MapCell* c = FieldCellAt(x, y);
    if (!c) return 0;
    if (c->upperZ < z) {
        if (c->type == MAP_CELL_TYPE_LEFT_WALL_BASE || c->type == MAP_CELL_TYPE_RIGHT_WALL_BASE)
            return MapCellMaskBitAt(c, x, y) ? c->upperZ : c->lowerZ;
        return c->upperZ;
    }
    if (c->type == MAP_CELL_TYPE_LEFT_WALL_TOP || c->type == MAP_CELL_TYPE_RIGHT_WALL_TOP)
        return MapCellMaskBitAt(c, x, y) ? c->lowerZ : c->upperZ;
    return c->lowerZ;
}

// Samples at the ground height the body already has, so pos->ground must be valid before the call.
// GetFldPosFloor samples at z instead and needs no earlier ground.
s32 GetFldPosGround(const FldPos* pos) { return FieldGroundAt(pos->x, pos->y + pos->ground, pos->ground); }
s32 GetFldPosFloor(const FldPos* pos) { return FieldGroundAt(pos->x, pos->y + pos->z, MAP_Z_NONE_ABOVE); }
void FldPosInitGround(FldPos* pos) { pos->ground = GetFldPosFloor(pos); }

// The limit is in steps of 16 pixels and must be passed, not just reached: with limit 2, a body 32
// pixels above its ground gives 0 and one at 33 gives 1.
u8 FldPosHeightExceeds(const FldPos* pos, u16 limit) {
    s16 rows = s16((pos->ground - pos->z) >> 8);
    return rows > s32(limit) * 16;
}

// w and h count half cells: x = 3 with w = 1 gives 28672, the middle of column 3. z has to be 0
// before the floor is read, because the floor query samples at y + z; afterwards the height is
// taken off y so that y + ground is still the chosen point.
void FldPosPlaceAtCell(FldPos* pos, s16 x, s16 y, u8 w, u8 h) {
    pos->x = x * FLD_CELL_W + w * 4096;
    pos->y = y * FLD_CELL_H + h * 2048;
    pos->z = 0;
    s32 f = GetFldPosFloor(pos);
    pos->ground = pos->z = f;
    pos->y -= f;
}

u8 MapIsFreeFloorCell(const MapCell* c) {
    return c && c->type == MAP_CELL_TYPE_FLOOR &&
           !(c->flags & (MAP_CELL_FLAG_JUMP_PAD | MAP_CELL_FLAG_GMK_RESERVED | MAP_CELL_FLAG_OCCUPIED));
}

// The room-wide search: two draws, rows from a random start between the row
// bounds, columns from a random start, both wrapping. Without a free cell the
// point is the player's.
static u8 FindFreeFloor(s32* px, s32* py) {
    // Both numbers are drawn before any test, so the random sequence advances equally whether or
    // not a search follows.
    u16 r1 = GetRandom();
    u16 r2 = GetRandom();
    u16 cols = MapGetCols();
    // Nonzero cols and a positive span also keep the remainders below from dividing by zero.
    if (!IsFixedRoom() && gMapRoomState && cols && MapGetRows()) {
        s32 top = gMapRoomState->topRow;
        s32 span = s32(gMapRoomState->bottomRow) - top;
        if (span > 0) {
            s32 c0 = r1 % cols;
            s32 k = r2 % span;
            for (s32 i = 0; i < span; i++) {
                // The bottom row is excluded. With rows 2 to 6 and k = 3 the order is 5, 2, 3, 4.
                s32 row = top + (k + i) % span;
                for (s32 j = 0; j < cols; j++) {
                    s32 col = (c0 + j) % cols;
                    if (MapIsFreeFloorCell(MapCellAt(s16(col), s16(row)))) {
                        *px = col * FLD_CELL_W + 4096;
                        *py = row * FLD_CELL_H + 2048;
                        return 1;
                    }
                }
            }
        }
    }
    // Ground is added back so that the fallback is a map point like the cell centres above.
    const FldPos& p = gFieldState->actor.fieldPosition;
    *px = p.x;
    *py = p.y + p.ground;
    return 0;
}

void FldPosPlaceOnFreeFloor(FldPos* pos) {
    s32 x, y;
    FindFreeFloor(&x, &y);
    pos->x = x;
    pos->y = y;
    pos->z = 0;
    s32 f = GetFldPosFloor(pos);
    pos->ground = pos->z = f;
    pos->y -= f;
}

// Fills only pos->x and hands the map row point back through py; y, z and ground stay as they
// were, so the caller must still place the body.
u8 MapPickFreeFloorPos(FldPos* pos, s32* py) {
    s32 x, y;
    u8 found = FindFreeFloor(&x, &y);
    pos->x = x;
    *py = y;
    return found;
}

// Tries columns 1 to 6 and rows 2 to 9 from the camera's cell, starting at random offsets and
// wrapping. A result of 0 means no cell in view was taken, yet pos->x and py are still filled by
// the room-wide search.
u8 MapPickFreeFloorPosInView(FldPos* pos, s32* py) {
    s32 colOff = GetRandom() % 6;
    s32 rowOff = GetRandom() % 8;
    s32 baseCol = gFieldState->x / FLD_CELL_W + 1;
    s32 baseRow = gFieldState->y / FLD_CELL_H + 2;
    const FldPos& pl = gFieldState->actor.fieldPosition;
    for (s32 i = 0; i < 8; i++) {
        s32 row = baseRow + rowOff;
        for (s32 t = 0; t < 6; t++) {
            s32 col = baseCol + colOff;
            // The two windows are centred on the cell: 64 pixels either way in x and 32 in y. A
            // cell this close to the player's stored position ends its row, and the next row goes
            // on from the same column offset.
            bool nearX = pl.x > col * FLD_CELL_W - 0x3000 && pl.x < col * FLD_CELL_W + 0x5000;
            bool nearY = pl.y > row * FLD_CELL_H - 0x1800 && pl.y < row * FLD_CELL_H + 0x2800;
            if (nearX && nearY) break;
            if (MapIsFreeFloorCell(MapCellAt(s16(col), s16(row)))) {
                pos->x = col * FLD_CELL_W + 4096;
                *py = row * FLD_CELL_H + 2048;
                return 1;
            }
            colOff = (colOff + 1) % 6;
        }
        rowOff = (rowOff + 1) % 8;
    }
    MapPickFreeFloorPos(pos, py);
    return 0;
}

// The angles are those of FldAngle: 0 up, 211 up-left, 45 up-right. A missing cell and the
// remaining types share 128, so callers cannot tell them apart.
s32 GetLedgeAngleAt(s32 x, s32 y, s32 z) {
    const MapCell* c = FieldCellAt(x, y + z);
    if (!c) return 128;
    switch (c->type) {
        case 1:
        case 2:
        case 7: return 0;
        case 3:
        case 4:
        case 8: return 211;
        case 5:
        case 6:
        case 9: return 45;
        default: return 128;
    }
}

// ---- Blocking, doors, walk-out ----

MapDoor* GetMapDoor(u8 index) { return index < MAP_DOOR_COUNT ? MapGetDoor(index) : nullptr; }

// Outside the map counts as blocked. A body at or above the upper surface passes if the cell has a
// lower surface; otherwise the mask bit at the sampled point decides.
static u8 IsBlockedAt(const FldPos* pos, s32 ground) {
    s32 sy = pos->y + ground;
    const MapCell* c = FieldCellAt(pos->x, sy);
    if (!c) return 1;
    if (c->upperZ >= pos->z && c->lowerZ != MAP_Z_NONE_BELOW) return 0;
    return MapCellMaskBitAt(c, pos->x, sy);
}

u8 IsFldPosBlocked(const FldPos* pos) { return IsBlockedAt(pos, pos->ground); }

// Call after moving pos, with the position before the move. The first test uses the old ground; if
// the new spot has another ground, y + ground samples a different point, so blocking is tested
// again there. A refused move restores ground too, and z is never touched.
u8 FldPosRevertIfBlocked(FldPos* pos, s32 oldX, s32 oldY) {
    if (IsBlockedAt(pos, pos->ground)) {
        pos->x = oldX;
        pos->y = oldY;
        return 1;
    }
    s32 g0 = pos->ground;
    pos->ground = GetFldPosGround(pos);
    if (pos->ground == g0) return 0;
    if (IsBlockedAt(pos, pos->ground)) {
        pos->x = oldX;
        pos->y = oldY;
        pos->ground = g0;
        return 1;
    }
    return 0;
}

// Here z only shifts the sampled point and is not compared with the surfaces, unlike in
// FieldGroundAt. The result is lowerZ except on a wall base whose mask bit is clear.
s32 FieldFloorAt(s32 x, s32 y, s32 z) {
    const MapCell* c = FieldCellAt(x, y + z);
    if (!c) return 0;
    if (c->type == MAP_CELL_TYPE_LEFT_WALL_BASE || c->type == MAP_CELL_TYPE_RIGHT_WALL_BASE)
        return MapCellMaskBitAt(c, x, y + z) ? c->lowerZ : c->upperZ;
    return c->lowerZ;
}

// The type alone is not enough: without the stairs flag the same wall gives no direction.
u8 GetFldPosClimbDir(const FldPos* pos) {
    const MapCell* c = FieldCellAt(pos->x, pos->y + pos->ground);
    if (!c || !(c->flags & MAP_CELL_FLAG_STAIRS)) return FLD_CLIMB_DIR_NONE;
    switch (c->type) {
        case 3:
        case 4:
        case 8: return FLD_CLIMB_DIR_UP_LEFT;
        case 5:
        case 6:
        case 9: return FLD_CLIMB_DIR_UP_RIGHT;
        default: return FLD_CLIMB_DIR_NONE;
    }
}

// The open, unsealed door in the player's cell (a door counts only when the
// player stands on the ground and the room-creation tutorial is done).
static MapDoor* OpenDoorAt(const FldPos* pos) {
    if (!(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_ROOM_CREATE)) return nullptr;
    if (pos->z != pos->ground) return nullptr;
    s32 cx = (pos->x / 256) / 32;
    s32 cy = ((pos->y + pos->z) / 256) / 16;
    for (u8 i = 0; i < MAP_DOOR_COUNT; i++) {
        MapDoor* d = MapGetDoor(i);
        if (!d) return nullptr;
        // One comparison checks that present and open are set and sealed is clear.
        if ((d->flags & (DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN | DOOR_FLAG_SEALED)) !=
            (DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN))
            continue;
        if (d->cellX == cx && d->cellY == cy) return d;
    }
    return nullptr;
}

// On success the door's room and side are stored as the target that IsAtTargetDoor later compares;
// otherwise the earlier target stays.
u8 MapFindOpenDoor(const FldPos* pos) {
    if (IsFixedRoom()) return 0;
    MapDoor* d = OpenDoorAt(pos);
    if (!d) return 0;
    gMapRoomState->doorRoom = d->room;
    gMapRoomState->doorSide = d->side;
    return 1;
}

u8 IsAtTargetDoor(const FldPos* pos) {
    // A fixed room ignores the position and answers from its flag alone.
    if (IsFixedRoom()) return (gMapRoomState->flags & ROOM_FLAG_ENTER_WORLD) ? 1 : 0;
    // No tutorial gate here: the first door a new game opens is the one that
    // finishes the room-creation tutorial, so it must be walked through.
    if (pos->z != pos->ground) return 0;
    s32 cx = (pos->x / 256) / 32;
    s32 cy = ((pos->y + pos->z) / 256) / 16;
    for (u8 i = 0; i < MAP_DOOR_COUNT; i++) {
        const MapDoor* d = MapGetDoor(i);
        if (!d) return 0;
        if ((d->flags & (DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN | DOOR_FLAG_SEALED)) !=
            (DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN))
            continue;
        if (d->cellX == cx && d->cellY == cy && d->room == gMapRoomState->doorRoom &&
            d->side == gMapRoomState->doorSide)
            return 1;
    }
    return 0;
}

// Gives 0 for no walk-out, 2 when the floor has a world and 1 when it has none. On floor 12
// without the Dorran flag it also assigns world 12, in both the live floor and the game state, so
// later calls return 2 through the world test.
u8 GetMapWalkOutMode() {
    if (!gMapRoomState || !(gMapRoomState->flags & ROOM_FLAG_WALK_OUT)) return 0;
    if (gMapFloorState.world != 0) return 2;
    if (!(gGameState.flags & GAME_FLAG_DORRAN) && gGameState.floor == 12) {
        gMapFloorState.world = 12;
        gGameState.floors[12].world = 12;
        return 2;
    }
    return 1;
}

void EndMapWalkOut() {
    if (gMapRoomState) gMapRoomState->flags &= ~u32(ROOM_FLAG_WALK_OUT);
}

// ---- Attack box and small queries ----

void SetMapAttackBox(s32 x, s32 y, s32 z) {
    gMapRoomState->attackActive = 1;
    gMapRoomState->attackX = x;
    gMapRoomState->attackY = y;
    gMapRoomState->attackZ = z;
}

// The box reaches 20 pixels each way in x and y, widened by the radius, so radius 8 hits up to 28
// pixels away, edges included. In z it spans 32 pixels above to 8 below the attack point, against
// a body from z - height to z. Once ROOM_FLAG_ATTACK_HIT is set, nothing more is hit.
u8 IsHitByMapAttack(const FldPos* pos, s16 radius, s16 height) {
    PortBotStrikeable(pos);
    const MapRoomState& r = *gMapRoomState;
    if (!r.attackActive || (r.flags & ROOM_FLAG_ATTACK_HIT)) return 0;
    s32 rr = radius * 256;
    s32 h = height * 256;
    return r.attackX - 0x1400 <= pos->x + rr && r.attackX + 0x1400 >= pos->x - rr &&
           r.attackY - 0x1400 <= pos->y + rr && r.attackY + 0x1400 >= pos->y - rr && r.attackZ - 0x2000 <= pos->z &&
           r.attackZ + 0x800 >= pos->z - h && r.attackZ <= pos->ground;
}

s32 IsMapInterrupted() {
    if (gFieldState->flags & (FIELD_FLAG_MENU_OPEN | FIELD_FLAG_ROOM_CREATE)) return 1;
    return (gMapRoomState->flags & ROOM_FLAG_SAVE_MENU_OPEN) ? 1 : 0;
}

s32 IsFldObjTalkTarget(const FldObj* obj) {
    if (IsMessageWindowOpen()) return 0;
    if (gFieldState->flags & (FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_ROOM_CREATE | FIELD_FLAG_PLAYER_JUMPING)) return 0;
    if (gMapRoomState->flags & (ROOM_FLAG_ENEMY_STRUCK | ROOM_FLAG_ATTACK_HIT)) return 0;
    const FldPos& p = gFieldState->actor.fieldPosition;
    // A player in the air can talk to nobody, even with the target still locked on.
    if (p.z != p.ground) return 0;
    return obj == gFieldState->lockonTarget.get() ? 1 : 0;
}

u8 GetCurrentRoomCardValue() { return u8(GetMapRoomCardValue(gMapFloorState.room)); }

FldObj* GetMapRoomDoor() { return gMapRoomState->door.get(); }
