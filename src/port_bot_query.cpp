// What the automatic player reads of the game (port/bot_query.h): its status
// figures, the running field, the floor's graph and the room's cells. A
// record that does not exist (no field, no room, no graph) answers "none".
#include "port_bot_query.h"

#include <cstring>

#include "card/map_card.h"
#include "map/map_event_keys.h"
#include "map/map_select.h"
#include "game_state.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "map/map_enm.h"
#include "map/map_floor.h"
#include "map/map_gmk.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"
#include "btl/btl_collider.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "evt/evt_data.h"
#include "evt/evt_msgwin.h"
#include "msg/msgwin.h"
#include "title/title.h"
#include "card/card_collection.h"
#include "card/card_def.h"
#include "card/deck.h"
#include "card/deck_menu.h"
#include "card/deck_modes.h"
#include "fade.h"
#include "map/map_menu.h"
#include "taskpool.h"

// The player's flag values are the game's own.
static_assert(int(PORT_BOT_DOOR_PRESENT) == DOOR_FLAG_PRESENT && int(PORT_BOT_DOOR_OPEN) == DOOR_FLAG_OPEN &&
              int(PORT_BOT_DOOR_SEALED) == DOOR_FLAG_SEALED && int(PORT_BOT_DOOR_EVENT) == DOOR_FLAG_EVENT);
static_assert(int(PORT_BOT_ROOM_VISITED) == FLOOR_ROOM_FLAG_VISITED &&
              int(PORT_BOT_ROOM_EVENT_DONE) == FLOOR_ROOM_FLAG_EVENT_DONE);
static_assert(int(PORT_BOT_CELL_EDGE) == (MAP_CELL_FLAG_EDGE_LEFT | MAP_CELL_FLAG_EDGE_RIGHT) &&
              int(PORT_BOT_CELL_STAIRS) == MAP_CELL_FLAG_STAIRS &&
              int(PORT_BOT_CELL_JUMP_PAD) == MAP_CELL_FLAG_JUMP_PAD &&
              int(PORT_BOT_CELL_OBJECT) == MAP_CELL_FLAG_GMK_RESERVED);
static_assert(int(PORT_BOT_CELL_RIM) > int(MAP_CELL_FLAG_KEEP_CLEAR) &&
                  int(PORT_BOT_CELL_FALLEN) > int(MAP_CELL_FLAG_KEEP_CLEAR) &&
                  int(PORT_BOT_CELL_SOLID) > int(MAP_CELL_FLAG_KEEP_CLEAR) &&
                  int(PORT_BOT_CELL_COVERED) > int(MAP_CELL_FLAG_KEEP_CLEAR),
              "the rim, fall and body marks are the query's own bits");
static_assert(PORT_BOT_EVENT_DOOR_END == EVENT_DOOR_END && PORT_BOT_EVENT_DOORS == MAP_EVENT_DOOR_LIMIT);
static_assert(PORT_BOT_TITLE_SECOND_STORY == TITLE_MENU_NEW_GAME_DORRAN);
static_assert(PORT_BOT_ROOMS == MAP_FLOOR_ROOM_COUNT && PORT_BOT_EXIT_HALL == MAP_ROOM_EXIT_HALL);

// A story step's door index when the floor has no further story door.
static constexpr u8 kNoStoryDoor = 255;
// The save point's tutorial bit of the progression's tutorial flags.
static constexpr u16 kTutorialSavePoint = 0x10;
// Heights that mark a cell without a floor.
static constexpr s32 kNoFloorBelow = 0x00100000, kNoFloorAbove = s32(0xFFF00000u);

void BotStatus(PortBotStatus* out) {
    *out = {};
    out->cards = CountMapCards();
    out->roomCards = 0;
    for (u16 id = 0; id < MAP_CARD_ROOM_KIND_COUNT * 10; id++) out->roomCards += gMapCardCounts[id];
    out->floor = unsigned(u8(gGameState.floor));
    out->room = gMapFloorState.room;
    out->story = gMapFloorState.progress;
    out->level = gGameState.progression.level;
    out->hp = gFieldState ? gGameState.hp : -1;
    out->titleChoice = sTitleMenuTask && sTitleState == TITLE_STATE_MENU ? sTitleMenuChoice : -1;
    out->firstStoryClear = (gGameState.flags & GAME_FLAG_KELDAN_CLEAR) != 0;
    out->eventChoice = gEventState && gEventState->msgWaitActive ? GetEventYesNoCursor() : -1;
    // After the hundred-foes battle without a full gauge, or run from.
    out->retryQuestion = gEventState && (gEventState->eventId == 83 || gEventState->eventId == 84);
}

static void FillEnemies(const FieldState& fs, PortBotField* out) {
    for (const Task* t = static_cast<const Task*>(ListPoolFirst(&fs.tasks4.head)); t;
         t = static_cast<const Task*>(ListPoolNext(&t->node))) {
        out->enemyTasks++;
        const TaskDesc* desc = t->desc.get();
        const MapEnmWork* w = static_cast<const MapEnmWork*>(t->work.get());
        if (!desc || !w || desc->workSize < s32(sizeof(MapEnmWork))) continue;
        if (!w->def.get() || w->obj.kind != 1 || out->enemyCount >= PORT_BOT_ENEMIES) continue;
        const FldPos& p = w->obj.fieldPosition;
        out->enemies[out->enemyCount++] = {p.x >> 8, p.y >> 8, p.z >> 8};
    }
}

// The door's card menu: which view takes keys, its row and the open grid.
static void FillCardMenu(PortBotField* out) {
    const MapSelectWork* w = GetShownMapSelect();
    if (!w) return;
    out->cardView = w->state == MAP_SELECT_STATE_KINDS    ? PORT_BOT_CARD_KINDS
                    : w->state == MAP_SELECT_STATE_VALUES ? PORT_BOT_CARD_VALUES
                                                          : PORT_BOT_CARD_BUSY;
    int i = 0;
    for (const MapcardWork* c = static_cast<const MapcardWork*>(ListPoolFirst(&w->cards)); c;
         c = static_cast<const MapcardWork*>(ListPoolNext(&c->node)), i++)
        if (c == w->card.get()) out->cardCursor = i;
    out->cardKinds = i;
    for (u8 count : w->valueCounts) out->cardValues += count > 0;
    out->cardStoryDoor = w->isEventDoor;
    out->cardRequired = w->requiredValue;
    if (w->state != MAP_SELECT_STATE_VALUES || !w->card.get()) return;
    out->cardValue = w->valueColumn + 5 * w->valueRow;
    const u16 base = w->card.get()->args.baseCardId;
    for (u16 v = 0; v < 10; v++) {
        const u16 id = u16(base + v);
        if (w->valueCounts[v] && id < MAP_CARD_DEF_COUNT && DoorAcceptsMapCard(&gMapCardDefs[id].attributes))
            out->cardFits |= 1 << v;
    }
}

void BotField(PortBotField* out) {
    *out = {};
    const FieldState* fs = gFieldState;
    if (!fs) return;
    out->present = 1;
    out->room = gMapFloorState.room;
    const FldPos& p = fs->actor.fieldPosition;
    out->x = p.x, out->y = p.y, out->z = p.z;
    out->airborne = p.z != p.ground;
    out->ground = p.ground;
    out->angle = fs->actor.angle;
    out->highJump = (gGameState.flags & GAME_FLAG_DORRAN) != 0;
    out->menuOpen = (fs->flags & (FIELD_FLAG_MENU_OPEN | FIELD_FLAG_ROOM_CREATE)) != 0;
    if (const FldWork* pw = MapMenuPlayerWork()) {
        const Collider& c = pw->collider;
        out->pushed = c.colliding && c.otherType != COLLIDER_TYPE_ENEMY && c.otherType != COLLIDER_TYPE_PICKUP &&
                      c.otherType != COLLIDER_TYPE_ENEMY_NO_ENEMY_COLLISION &&
                      !(c.standFlags & COLLIDER_STAND_OVER_PLATFORM);
    }
    if (out->menuOpen) FillCardMenu(out);
    out->messageOpen = IsMessageWindowOpen() != 0;
    out->savePointTaught = (gGameState.progression.tutorialFlags & kTutorialSavePoint) != 0;
    if (const MapRoomState* rs = gMapRoomState) {
        out->saveMenuOpen = (rs->flags & ROOM_FLAG_SAVE_MENU_OPEN) != 0;
        out->attackActive = rs->attackActive;
        out->attackX = rs->attackX >> 8, out->attackY = rs->attackY >> 8, out->attackZ = rs->attackZ >> 8;
    }
    for (u8 s = 0; s < 4; s++) {
        const MapDoor* d = GetMapDoor(s);
        out->doors[s] = d ? PortBotDoorInfo{d->flags, d->cellX, d->cellY, d->room}
                          : PortBotDoorInfo{0, 0, 0, MAP_ROOM_NONE};
    }
    out->roomEnemiesLeft = out->roomPrizesLeft = out->roomFlags = out->roomType = -1;
    out->floor = gGameState.floor;
    out->world = gGameState.world;
    if (const MapFloorRoom* r = out->room < MAP_FLOOR_ROOM_COUNT ? GetMapFloorRoom(u8(out->room)) : nullptr) {
        out->roomEnemiesLeft = r->enemiesLeft;
        out->roomPrizesLeft = r->przCardsLeft;
        out->roomFlags = r->flags;
        out->roomType = r->roomType;
        out->roomSeed = r->seed;
    }
    FillEnemies(*fs, out);
}

void BotFloor(PortBotFloor* out) {
    memset(out, 0, sizeof *out);
    memset(out->links, MAP_ROOM_NONE, sizeof out->links);
    const MapFloorDef* def = GetMapFloorDef(u8(gGameState.floor));
    if (!def) return;
    out->valid = 1;
    out->exitRoom = def->exitRoom;
    for (u8 r = 0; r < MAP_FLOOR_ROOM_COUNT; r++) {
        for (u8 s = 0; s < 4; s++) {
            out->links[r][s] = GetMapRoomLink(r, s);
            out->doorFlags[r][s] = GetMapDoorFlags(r, s);
        }
        out->roomFlags[r] = gMapFloorState.rooms[r].flags;
        out->enemiesLeft[r] = gMapFloorState.rooms[r].enemiesLeft;
        out->roomValue[r] = gMapFloorState.rooms[r].cardValue;
    }
    for (u16 id = 0; id < MAP_CARD_DEF_COUNT; id++) {
        const MapCardAttributes& a = gMapCardDefs[id].attributes;
        if (a.kind < MAP_CARD_ROOM_KIND_COUNT && a.value < 10 && gMapCardCounts[id])
            out->roomCardsHeld[a.value] = u8(out->roomCardsHeld[a.value] + gMapCardCounts[id] > 255
                                                 ? 255
                                                 : out->roomCardsHeld[a.value] + gMapCardCounts[id]);
    }
    for (u8 i = 0; i < MAP_EVENT_DOOR_LIMIT; i++) {
        const MapEventDoor* e = GetMapEventDoor(i);
        if (!e || e->kind == EVENT_DOOR_END) break;
        out->eventDoors[out->eventDoorCount++] = {e->kind,       e->keyList,    e->room, e->side,
                                                  e->returnRoom, e->returnSide, 0};
    }
    if (const u8* step = GetMapRoomEvent(gMapFloorState.eventStep)) {
        if (step[0] < out->eventDoorCount) out->storyStepDoor = step[0] + 1;
        out->storyDone = step[0] == kNoStoryDoor;
    }
    for (u8 s = 0; s < gMapFloorState.eventStep; s++)
        if (const u8* step = GetMapRoomEvent(s); step && step[0] < out->eventDoorCount)
            out->eventDoors[step[0]].done = 1;
}

// A floor, or the rim along a wall's top, which carries the floor above to
// the edge of the drop.
static bool IsFloorOrRim(u8 type) {
    return type == MAP_CELL_TYPE_FLOOR || type == MAP_CELL_TYPE_BACK_WALL_TOP || type == MAP_CELL_TYPE_LEFT_WALL_TOP ||
           type == MAP_CELL_TYPE_RIGHT_WALL_TOP;
}

// The walking player's collider: its radius and height, pixels.
static constexpr int kPlayerRadius = 4, kPlayerHeight = 32;

// The room's gimmicks broken in this visit (their bodies' colliders are
// switched off for good; one out of view is only paused), at most `max`.
static int BrokenThings(const MapGmkPlacement** out, int max) {
    int n = 0;
    for (u8 i = 0; gMapGmkPlacements && i < MapGmkGetCount() && n < max; i++)
        if ((gMapGmkPlacements[i].flags & GMK_FLAG_DESTROYED) && gMapGmkPlacements[i].def)
            out[n++] = &gMapGmkPlacements[i];
    return n;
}

static bool IsBrokenThing(const Collider& c, const MapGmkPlacement* const* broken, int count) {
    if (!(c.node.flags & LIST_NODE_SKIP)) return false;
    for (int i = 0; i < count; i++) {
        const MapGmkPlacement& p = *broken[i];
        const MapGmkDef* def = p.def.get();
        if (c.x == p.pos.x + def->offsetX * 256 && c.y == (p.pos.y + def->offsetY * 256) * 2 &&
            c.z == p.pos.z + def->offsetZ * 256)
            return true;
    }
    return false;
}

// Calls `fn` with each solid body the walking player is pushed off: the
// gimmicks' and people's colliders, those out of view (paused) too, not a
// broken thing's. Pads and plates (no height) are stood on, not walked round.
template <typename Fn>
static void ForEachSolidBody(Fn fn) {
    const MapGmkPlacement* broken[MAP_GMK_PLACEMENT_COUNT];
    const int brokenCount = BrokenThings(broken, MAP_GMK_PLACEMENT_COUNT);
    const ListPool* pools[] = {ColliderGetPool(COLLIDER_TYPE_SOLID), ColliderGetPool(COLLIDER_TYPE_NPC)};
    for (const ListPool* pool : pools)
        for (const ListNode* n = pool->activeHead.get(); n; n = n->next.get()) {
            const Collider* c = static_cast<const Collider*>(n->owner.get());
            if (c && (c->type == COLLIDER_TYPE_SOLID || c->type == COLLIDER_TYPE_NPC) && c->height > 0 &&
                !IsBrokenThing(*c, broken, brokenCount))
                fn(*c);
        }
}

// Whether the walking player standing at screen point (x, sy) on the floor
// at height z (pixels) overlaps the body: its plan is an ellipse half as
// deep as wide, and it blocks the floors its height overlaps.
static bool InBody(const Collider& c, int x, int sy, int z) {
    const int bz = c.z >> 8;
    if (z - bz >= kPlayerHeight || bz - z >= (c.height >> 8)) return false;
    const int reach = (c.radius >> 8) + kPlayerRadius;
    const int dx = x - (c.x >> 8), dy = 2 * (sy - z - ((c.y / 2) >> 8));
    return dx * dx + dy * dy < reach * reach;
}

static bool InAnyBody(int x, int sy, int z) {
    bool in = false;
    ForEachSolidBody([&](const Collider& c) { in = in || InBody(c, x, sy, z); });
    return in;
}

// The row a walk along a back wall's base keeps to: the wall holds the
// player's middle this many pixels into the row below.
static constexpr int kWallFootY = 16 + 7;

// Whether the body covers the whole of the floor cell (cx, cy): its four
// corners (the plan is convex).
static bool CoversCell(const Collider& c, int cx, int cy, int z) {
    const int x0 = cx * 32, y0 = cy * 16;
    return InBody(c, x0, y0, z) && InBody(c, x0 + 31, y0, z) && InBody(c, x0, y0 + 15, z) &&
           InBody(c, x0 + 31, y0 + 15, z);
}

// Marks the floor cells whose standing point a body covers: the middle, on
// a back wall's base the line along the wall's foot; and the floors it
// covers whole.
static void MarkSolidBodies(PortBotGrid* out) {
    ForEachSolidBody([out](const Collider& c) {
        const int bx = c.x >> 8, sy = ((c.y / 2) >> 8) + (c.z >> 8), reach = (c.radius >> 8) + kPlayerRadius;
        for (int cy = (sy - reach) / 16 - 2; cy <= (sy + reach) / 16 + 2; cy++)
            for (int cx = (bx - reach) / 32; cx <= (bx + reach) / 32; cx++) {
                if (cx < 0 || cy < 0 || cx >= out->cols || cy >= out->rows) continue;
                PortBotCell& cell = out->cells[cy * out->cols + cx];
                const bool base = gMapGridStore.cells[cy * out->cols + cx].type == MAP_CELL_TYPE_BACK_WALL_BASE;
                if (!cell.walkable || !InBody(c, cx * 32 + 16, cy * 16 + (base ? kWallFootY : 8), cell.z)) continue;
                cell.flags |= PORT_BOT_CELL_SOLID;
                if (!base && CoversCell(c, cx, cy, cell.z)) cell.flags |= PORT_BOT_CELL_COVERED;
            }
    });
}

void BotGrid(PortBotGrid* out) {
    out->cols = out->rows = 0;
    if (!gFieldState) return;
    const MapGridStore& g = gMapGridStore;
    if (!g.cells) return;
    out->cols = g.cols;
    out->rows = g.rows;
    if (int(g.cols) * int(g.rows) > PORT_BOT_GRID_CELLS) return;  // refused by the search
    for (int i = 0; i < int(g.cols) * int(g.rows); i++) {
        const MapCell& c = g.cells[i];
        PortBotCell& o = out->cells[i];
        if (c.type == MAP_CELL_TYPE_BACK_WALL_BASE) {  // the floor at the foot of a back wall
            o.walkable = c.lowerZ != kNoFloorBelow && c.lowerZ != kNoFloorAbove;
            o.z = c.lowerZ >> 8;
        } else {
            o.walkable = IsFloorOrRim(c.type) && c.upperZ != kNoFloorBelow && c.upperZ != kNoFloorAbove;
            o.z = c.upperZ >> 8;
        }
        o.flags = c.flags;
        if (c.type != MAP_CELL_TYPE_FLOOR && IsFloorOrRim(c.type) && c.lowerZ != c.upperZ) o.flags |= PORT_BOT_CELL_RIM;
    }
    MarkSolidBodies(out);
}

// The walking player's test of a point (its wall and ground probes): free,
// and the ground under it the cell's own floor. (Bodies are tested apart:
// a floor cell whose middle no body covers is stood on at its middle.)
static bool StandsOn(s32 x, s32 screenY, s32 floorZ) {
    FldPos p = {x, screenY - floorZ, floorZ, floorZ};
    return !FldKeldanCheckBlocked(&p) && p.ground == floorZ;
}

// A standing point this far (pixels) from every point the player cannot
// stand on is as safe as any: nearness to the centre decides between them.
static constexpr int kAimClearance = 6;

// The last answers for cells that are no plain floor, kept while the cells
// around and the bodies are as they were (the walk asks every frame).
struct AimKept {
    bool valid;
    u32 key;
    int cx, cy, found, x, y;
};
static AimKept sAimKept[2];
static int sAimNext;

static u32 AimKey(int cx, int cy) {
    u32 h = 2166136261u;
    const auto mix = [&h](u32 v) { h = (h ^ v) * 16777619u; };
    mix(u8(gGameState.floor)), mix(gMapFloorState.room), mix(u32(uintptr_t(gMapGridStore.cells)));
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (const MapCell* n = MapCellAt(s16(cx + dx), s16(cy + dy)))
                mix(n->type), mix(u32(n->upperZ)), mix(u32(n->lowerZ)), mix(n->flags),
                    mix(u32(uintptr_t(n->maskTable.get())));
    ForEachSolidBody([&mix](const Collider& b) { mix(u32(b.x)), mix(u32(b.y)), mix(u32(b.z)), mix(b.radius); });
    return h;
}

int BotCellAim(int cx, int cy, int* x, int* y) {
    *x = 16, *y = 8;
    const MapCell* c = gFieldState && !(gMapRoomState && (gMapRoomState->flags & ROOM_FLAG_FIXED_ROOM))
                           ? MapCellAt(s16(cx), s16(cy))
                           : nullptr;
    if (!c) return 0;
    const s32 floorZ = c->type == MAP_CELL_TYPE_BACK_WALL_BASE ? c->lowerZ : c->upperZ;
    const int z = floorZ >> 8;
    if (c->type == MAP_CELL_TYPE_FLOOR && !InAnyBody(cx * 32 + 16, cy * 16 + 8, z)) return 1;
    const u32 key = AimKey(cx, cy);
    for (const AimKept& k : sAimKept)
        if (k.valid && k.key == key && k.cx == cx && k.cy == cy) {
            *x = k.x, *y = k.y;
            return k.found;
        }
    AimKept& kept = sAimKept[sAimNext];
    sAimNext ^= 1;
    kept = {true, key, cx, cy, 0, 16, 8};
    // Points 4 px apart across, 1 px down the cell and a margin round it
    // (the floor beside the cell counts: a band may run over its border);
    // the cell's free point farthest from the points that are not (a drop
    // or a body), up to kAimClearance, the nearer the centre the better.
    constexpr int kCols = 8, kRows = 16, kMarginCols = 1, kMarginRows = kAimClearance;
    constexpr int kAllCols = kCols + 2 * kMarginCols, kAllRows = kRows + 2 * kMarginRows;
    bool free[kAllRows][kAllCols];
    for (int r = 0; r < kAllRows; r++)
        for (int k = 0; k < kAllCols; k++) {
            const int x = cx * 32 + 2 + (k - kMarginCols) * 4, sy = cy * 16 + r - kMarginRows;
            free[r][k] = StandsOn(x << 8, sy << 8, floorZ) && !InAnyBody(x, sy, z);
        }
    int best = -1, bestScore = 0;
    for (int r = kMarginRows; r < kMarginRows + kRows; r++)
        for (int k = kMarginCols; k < kMarginCols + kCols; k++) {
            if (!free[r][k]) continue;
            int clear = kAimClearance;
            for (int rr = r - kAimClearance + 1; rr < r + kAimClearance; rr++)
                for (int kk = k - kMarginCols; kk <= k + kMarginCols; kk++) {
                    if (free[rr][kk]) continue;
                    const int dx = (kk > k ? kk - k : k - kk) * 4, dy = rr > r ? rr - r : r - rr;
                    const int d = dx > dy ? dx : dy;
                    if (d < clear) clear = d;
                }
            const int px = 2 + (k - kMarginCols) * 4, py = r - kMarginRows;
            const int off = (px > 16 ? px - 16 : 16 - px) / 4 + (py > 8 ? py - 8 : 8 - py);
            const int score = clear * 64 - off;
            if (best < 0 || score > bestScore) best = (py << 8) | px, bestScore = score;
        }
    if (best < 0) return 0;
    *x = best & 0xFF, *y = best >> 8;
    kept.found = 1, kept.x = *x, kept.y = *y;
    return 1;
}

int BotFallsAt(int x, int sy, int z) {
    if (!gFieldState || (gMapRoomState && (gMapRoomState->flags & ROOM_FLAG_FIXED_ROOM)) ||
        !MapCellAt(s16(x / 32), s16(sy / 16)))
        return 0;
    FldPos p = {x << 8, (sy - z) << 8, z << 8, z << 8};
    return !FldKeldanCheckBlocked(&p) && p.ground > (z << 8);
}

// Points 2 px apart across and 1 px down over a box round the player's point
// and the cell, a margin beyond both: those the player stands on (the
// walls' and ground probes alone) joined four ways from the one nearest its
// point. A box too large to hold is not looked at.
static constexpr int kReachMargin = 4, kReachCols = 48, kReachRows = 56;

int BotCellReached(int x, int sy, int z, int cx, int cy) {
    if (!gFieldState || (gMapRoomState && (gMapRoomState->flags & ROOM_FLAG_FIXED_ROOM)) ||
        !MapCellAt(s16(cx), s16(cy)))
        return 1;
    const int left = (x < cx * 32 ? x : cx * 32) - kReachMargin;
    const int top = (sy < cy * 16 ? sy : cy * 16) - kReachMargin;
    const int right = (x > cx * 32 + 31 ? x : cx * 32 + 31) + kReachMargin;
    const int bottom = (sy > cy * 16 + 15 ? sy : cy * 16 + 15) + kReachMargin;
    const int cols = (right - left) / 2 + 1, rows = bottom - top + 1;
    if (cols > kReachCols || rows > kReachRows) return 1;
    u8 mark[kReachRows][kReachCols];  // 0 not free, 1 free, 2 reached
    u16 queue[kReachRows * kReachCols];
    for (int r = 0; r < rows; r++)
        for (int k = 0; k < cols; k++) mark[r][k] = StandsOn((left + 2 * k) << 8, (top + r) << 8, z << 8);
    // The walk starts from the free point nearest the player's own, a step or two away at most.
    int start = -1, startDist = 0;
    for (int r = 0; r < rows; r++)
        for (int k = 0; k < cols; k++) {
            const int dx = left + 2 * k - x, dy = top + r - sy;
            const int d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
            if (mark[r][k] && d <= 3 && (start < 0 || d < startDist)) start = r * kReachCols + k, startDist = d;
        }
    if (start < 0) return 1;
    int head = 0, tail = 0;
    queue[tail++] = u16(start);
    mark[start / kReachCols][start % kReachCols] = 2;
    while (head < tail) {
        const int r = queue[head] / kReachCols, k = queue[head] % kReachCols;
        head++;
        const int px = left + 2 * k, py = top + r;
        if (px >= cx * 32 && px < cx * 32 + 32 && py >= cy * 16 && py < cy * 16 + 16) return 1;
        static constexpr int kFour[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : kFour) {
            const int rr = r + d[1], kk = k + d[0];
            if (rr < 0 || kk < 0 || rr >= rows || kk >= cols || mark[rr][kk] != 1) continue;
            mark[rr][kk] = 2;
            queue[tail++] = u16(rr * kReachCols + kk);
        }
    }
    return 0;
}

// The middle of the lower exit nearest the player, found once a visit of
// the world (its map does not change while it runs): a few tile rows a
// frame, the patch's middle once the last row is done.
static constexpr int kBrambleScanRows = 4;
static const BrmKeldanWork* sBrambleExitVisit;
static int sBrambleScanY, sBrambleExitFound, sBrambleExitX, sBrambleExitY, sBrambleExitBest;

static bool IsLowerExit(int x, int y) {
    const BrmPos p = {x << 8, y << 8, 0, 0};
    return x >= 0 && y >= 0 && GetBrmExitAt(&p) == BRM_EXIT_LOWER;
}

static void ScanBrambleExitRows(int px, int py) {
    for (int row = 0; row < kBrambleScanRows && sBrambleScanY < BRM_MAP_HEIGHT_PX; row++, sBrambleScanY += 8)
        for (int x = 4; x < BRM_MAP_WIDTH_PX; x += 8) {
            if (!IsLowerExit(x, sBrambleScanY)) continue;
            const int d = (x - px) * (x - px) + (sBrambleScanY - py) * (sBrambleScanY - py);
            if (d < sBrambleExitBest)
                sBrambleExitBest = d, sBrambleExitFound = 1, sBrambleExitX = x, sBrambleExitY = sBrambleScanY;
        }
    if (sBrambleScanY < BRM_MAP_HEIGHT_PX || !sBrambleExitFound) return;
    // The middle of that exit's patch: its tiles within a block's reach.
    int x0 = sBrambleExitX, x1 = x0, y0 = sBrambleExitY, y1 = y0;
    for (int y = sBrambleExitY - 256; y <= sBrambleExitY + 256; y += 8)
        for (int x = sBrambleExitX - 256; x <= sBrambleExitX + 256; x += 8) {
            if (!IsLowerExit(x, y)) continue;
            x0 = x < x0 ? x : x0, x1 = x > x1 ? x : x1, y0 = y < y0 ? y : y0, y1 = y > y1 ? y : y1;
        }
    sBrambleExitX = (x0 + x1) / 2, sBrambleExitY = (y0 + y1) / 2;
}

void BotBramble(PortBotBramble* out) {
    *out = {};
    if (gBrmKeldanWork == nullptr) return;
    out->present = 1;
    out->x = gBrmActor.pos.x >> 8;
    out->y = gBrmActor.pos.y >> 8;
    const u16 message = GetBrambleModeMessage();
    out->messageOpen = IsMessageWindowOpen() || IsBrmLogoShowing();
    if (out->messageOpen && message == BRM_MESSAGE_LEAVE_UPPER) out->question = PORT_BOT_BRAMBLE_UPPER;
    if (out->messageOpen && message == BRM_MESSAGE_LEAVE_LOWER) out->question = PORT_BOT_BRAMBLE_LOWER;
    out->exiting = IsBrambleModeExiting();
    if (sBrambleExitVisit != gBrmKeldanWork) {
        sBrambleExitVisit = gBrmKeldanWork;
        sBrambleScanY = 4, sBrambleExitFound = 0, sBrambleExitBest = 0x7FFFFFFF;
    }
    if (sBrambleScanY < BRM_MAP_HEIGHT_PX) ScanBrambleExitRows(out->x, out->y);
    out->exitFound = sBrambleScanY >= BRM_MAP_HEIGHT_PX && sBrambleExitFound;
    out->exitX = sBrambleExitX, out->exitY = sBrambleExitY;
}

// The pause menu's work while its entries read keys, else null.
static const MapMenuWork* OpenMapMenu() {
    const FieldState* fs = gFieldState;
    if (!fs) return nullptr;
    for (const Task* t = static_cast<const Task*>(ListPoolFirst(&fs->tasks.head)); t;
         t = static_cast<const Task*>(ListPoolNext(&t->node))) {
        if (t->desc != &gTaskDescMapMenu || !t->work) continue;
        const MapMenuWork* w = static_cast<const MapMenuWork*>(static_cast<void*>(t->work));
        return w->update == MapMenuKeldanInput ? w : nullptr;
    }
    return nullptr;
}

// The editor's states that read keys.
static bool DeckEditorReads(const Task* t, const DeckMenuWork* w) {
    using Update = u8 (*)(void*, Task*);
    static constexpr Update kReading[] = {
        UpdateDeckMenuDeckSelect,     UpdateDeckMenuDeckGrid,         UpdateDeckMenuDeckFilter, UpdateDeckMenuAddGrid,
        UpdateDeckMenuAddValueSelect, UpdateDeckMenuCollectionFilter, UpdateDeckMenuRemoveGrid};
    bool reads = false;
    for (Update u : kReading) reads = reads || t->update == u;
    if (!reads || FadeIsActive()) return false;
    if (t->update == UpdateDeckMenuAddGrid && w->step > 0) return false;
    return w->popupActive || w->inputDelay <= 0;
}

void BotDeck(PortBotDeck* out) {
    *out = {};
    out->menuCursor = -1;
    if (gGameState.flags & GAME_FLAG_DORRAN) return;
    out->valid = 1;
    out->cp = gGameState.progression.cp;
    const Deck* d = GetActiveDeck();
    out->cpCost = d->cpCost;
    out->cardCount = d->cardCount;
    const u16 bit = u16(CARD_FLAG_IN_DECK_1 << GetActiveDeckIndex());
    for (u32 i = 0; i < PORT_BOT_DECK_SLOTS; i++) {
        const u16 s = d->cards[i];
        out->deck[i] = s < gCardCount ? u16(gCardCollection[s] & (CARD_INDEX_MASK | CARD_FLAG_PREMIUM)) : 0xFFFF;
    }
    for (u32 s = 0; s < gCardCount; s++) {
        const u16 c = gCardCollection[s];
        const u16 id = c & CARD_INDEX_MASK;
        if (c == 0xFFFF || (c & (bit | CARD_FLAG_PREMIUM)) || id >= PORT_BOT_WEAPON_IDS) continue;
        if (out->held[id] < 255) out->held[id]++;
    }
    for (u16 id = 0; id < PORT_BOT_WEAPON_IDS; id++) out->cost[id] = GetCardCpCost(id);
    if (const MapMenuWork* m = OpenMapMenu()) out->menuCursor = m->cursor;
    const Task* t = GetDeckMenuTask();
    if (!t || !t->work) return;
    const DeckMenuWork* w = static_cast<const DeckMenuWork*>(static_cast<void*>(t->work));
    if (!DeckEditorReads(t, w)) return;
    out->editor = 1;
    out->view = w->view;
    out->cursorCol = w->cursorCol, out->cursorRow = w->cursorRow;
    out->scrollRowEnd = w->scrollRowEnd;
    out->popup = w->popupActive;
    out->shownIsActive = w->deckIndex == GetActiveDeckIndex();
    const CardKindEntry* e = w->entries;
    out->entryCount = e ? (w->entryCount < PORT_BOT_DECK_KINDS ? w->entryCount : PORT_BOT_DECK_KINDS) : 0;
    for (int i = 0; i < out->entryCount; i++) out->entryKind[i] = e[i].kind;
    out->entryIndex = w->entryIndex;
    if (e && w->entryIndex < w->entryCount)
        for (u32 v = 0; v < 10; v++) out->entryValues[v] = e[w->entryIndex].valueCounts[v];
}
