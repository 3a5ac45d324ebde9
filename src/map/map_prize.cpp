// Prizes of the field: the rolls that decide them, the orb task and the stock
// message. Prize cards are the card subsystem's field card.
#include "map/map_prize.h"

#include <initializer_list>

#include "asset_addresses.h"
#include "btl/prize_card.h"
#include "card/card_collection.h"
#include "engine_math.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "map/field_prize_card.h"
#include "map/fld_scene.h"
#include "map/map_floor.h"
#include "map_gmk_assets.h"
#include "msg/msgwin.h"
#include "player_progression.h"
#include "port/port.h"
#include "random.h"

// Turns rolls out of 10000 into prizes: healing or point orbs, a random prize card, a world prize,
// or nothing. Orbs are spawned as tasks in the field's tasks3 pool, cards and stock messages in
// tasks5, so without a field state none of them appears. A world prize is the first entry of the
// world's list not yet owned, with a weighted card as fallback. An orb starts in MapPrizeBounce,
// moves to MapPrizeCollect when the player touches it, and ends once its update pointer is null.
// The stock message keeps player and enemies frozen from its init until its teardown.
#define SONG_ORB_COLLECTED 107
#define PRZ_ROLL 10000
#define PRZ_WORLD_COUNT 14
#define ORB_TILE_BYTES 352
#define ORB_SHADOW_FRAME 4
#define ORB_COLLIDER_ON 20
#define ORB_COLLECT_END 61
#define ORB_SHADOW_DEPTH 0xFFFF  // -1

static bool SecondStory() { return gGameState.flags & GAME_FLAG_DORRAN; }
static u16 Roll() { return u16(GetRandom() % PRZ_ROLL); }

// ---- Which prize ----

void DropMapGmkPrize(const FldPos* pos) {
    // Below 1500 (15%) a card is tried, and orbs replace it if it is refused. 1500 to 7499 (60%)
    // gives orbs, and the remaining 25% gives nothing.
    u16 r = Roll();
    if (r < 1500) {
        if (!TryCreateRandomPrzCard(0, pos->x, pos->y, pos->z)) CreateRandomMapPrizes(pos->x, pos->y, pos->z);
    } else if (r < 7500) {
        CreateRandomMapPrizes(pos->x, pos->y, pos->z);
    }
}

void CreateRandomMapPrizes(s32 x, s32 y, s32 z) {
    u16 r = Roll();
    struct Row {
        u16 below;
        u16 kind;
        u8 count;
    };
    // Limits are cumulative and exclusive, so rows must stay in ascending order: a roll of 6200
    // skips the 6000 row and gives five large HP orbs from the 6500 row.
    static constexpr Row first[] = {{2000, MAP_PRIZE_HP_SMALL, 2},
                                    {4000, MAP_PRIZE_HP_SMALL, 5},
                                    {6000, MAP_PRIZE_HP_LARGE, 3},
                                    {6500, MAP_PRIZE_HP_LARGE, 5},
                                    {8000, MAP_PRIZE_POMKIN_POINTS_SMALL, 5},
                                    {10000, MAP_PRIZE_POMKIN_POINTS_LARGE, 5}};
    // The second story has no point orbs, only HP.
    static constexpr Row second[] = {{2500, MAP_PRIZE_HP_SMALL, 2},
                                     {6500, MAP_PRIZE_HP_SMALL, 5},
                                     {9000, MAP_PRIZE_HP_LARGE, 3},
                                     {10000, MAP_PRIZE_HP_LARGE, 5}};
    const Row* rows = SecondStory() ? second : first;
    // The loop has no bound of its own. It ends because each table's last limit is 10000 and
    // Roll() gives at most 9999.
    for (;; rows++)
        if (r < rows->below) return CreateMapPrizeTasks(rows->kind, rows->count, x, y, z);
}

void CreateMapPrizeTasks(u16 kind, u8 count, s32 x, s32 y, s32 z) {
    if (!gFieldState) return;
    // One argument block on the stack serves all the orbs; Task_MapPrize_0 copies the fields out
    // and keeps no pointer to it.
    MapPrizeArgs args{};
    args.x = x;
    args.y = y;
    args.z = z;
    args.id = kind;
    for (u8 i = 0; i < count; i++)
        if (!TaskCreate(&gFieldState->tasks3, &gTaskDescMapPrize, &args)) return;  // the pool is full
}

// Unlike DropMapGmkPrize, no roll is left without a prize. The second story splits 60/40 between
// small and large HP; otherwise the split is 30/20 for HP and 30/20 for points.
void MapGmkBarrelDropPrizes(const FldPos* pos) {
    u16 r = Roll();
    if (SecondStory())
        CreateMapPrizeTasks(r < 6000 ? MAP_PRIZE_HP_SMALL : MAP_PRIZE_HP_LARGE, r < 6000 ? 5 : 3, pos->x, pos->y,
                            pos->z);
    else if (r < 3000)
        CreateMapPrizeTasks(MAP_PRIZE_HP_SMALL, 5, pos->x, pos->y, pos->z);
    else if (r < 5000)
        CreateMapPrizeTasks(MAP_PRIZE_HP_LARGE, 3, pos->x, pos->y, pos->z);
    else if (r < 8000)
        CreateMapPrizeTasks(MAP_PRIZE_POMKIN_POINTS_SMALL, 5, pos->x, pos->y, pos->z);
    else
        CreateMapPrizeTasks(MAP_PRIZE_POMKIN_POINTS_LARGE, 5, pos->x, pos->y, pos->z);
}

static const PrzCardChance* WorldChances() {
    u8 world = gGameState.world;
    if (world >= PRZ_WORLD_COUNT) {
        PortLog("prize: world %u has no card weights", world);
        return nullptr;
    }
    return gWorldPrzCardChances[world];
}

// Walks the weights by subtraction: with weights 3000 and 2000, a roll of 4200 leaves 1200 after
// the first and lands in the second. If the weights total less than 10000, the remainder is the
// chance of no card, returned as null.
const PrizeEntry* PickRandomPrzCard(u8 worldPrize) {
    const PrzCardChance* c = WorldChances();
    if (!c) return nullptr;
    s32 r = Roll();
    for (; c->cardIndex != PRZ_CHANCE_END; c++) {
        s32 w = worldPrize ? c->weight2 : c->weight;
        if (r >= w) {
            r -= w;
            continue;
        }
        u8 index = c->cardIndex;
        // The list ends at 41 but the kind table has 40 entries, so an index of 40 would pass the
        // loop test and must be stopped here.
        if (index >= PRZ_CARD_KIND_COUNT) {
            PortLog("prize: card index %u refused", index);
            return nullptr;
        }
        // Locked kinds never drop: the first card of the group stands in.
        if (!IsCardKindObtained(gPrzCardKinds[index].b0)) index = index <= 16 ? 0 : index <= 30 ? 20 : 31;
        return &gPrzCardKinds[index];
    }
    return nullptr;
}

// All gates come before the roll: story, collection space, room flags and the room's remaining
// card count, which is only read here. worldPrize merely selects the weight column.
u8 TryCreateRandomPrzCard(u8 worldPrize, s32 x, s32 y, s32 z) {
    if (SecondStory() || IsCardCollectionFull() || !gMapRoomState) return 0;
    if (gMapRoomState->flags & (ROOM_FLAG_PRIZE_CARD_ACTIVE | ROOM_FLAG_NO_RANDOM_PRIZE)) return 0;
    const MapFloorRoom* room = GetMapFloorRoom(gMapFloorState.room);
    if (!room || room->przCardsLeft == 0) return 0;
    const PrizeEntry* e = PickRandomPrzCard(worldPrize);
    return e ? CreateMapPrzCardTask(e, 0, x, y, z) : 0;
}

// Adds up the weights until the roll falls below the total; 9 also covers weights that total less
// than the roll.
u8 RollCardValue() {
    u16 r = Roll();
    u32 total = 0;
    for (u8 v = 0; v < 10; v++) {
        total += gCardValueWeights[v];
        if (r < total) return v;
    }
    return 9;
}

u8 CreateMapPrzCardTask(const PrizeEntry* kind, u8 worldPrize, s32 x, s32 y, s32 z) {
    if (!kind || !gFieldState) return 0;
    u16 id = kind->value;
    // The kind's value is a base id and the rolled 0 to 9 is added to it, so base 20 with a roll
    // of 7 gives card 27. Ids above the limit are used as they are.
    if (id <= PRZ_CARD_VALUE_CARD_MAX) id = u16(id + RollCardValue());
    // Tested after the value roll, so the limit applies to that exact id: 98 held still passes, 99
    // does not.
    if (CountCardsById(id) > PRZ_CARD_HELD_MAX) return 0;
    PrizeCardTaskArgs a = {};
    a.x = x;
    a.y = y;
    a.z = z;
    a.cardId = id;
    a.worldPrize = worldPrize;
    return CreateFieldPrizeCardTask(&gFieldState->tasks5, &a) ? 1 : 0;
}

static void GiveStock(const PrizeEntry* stock) {
    // Learning comes first and does not depend on the message task being created. The task keeps
    // the stock pointer, so the entry must outlive it, as the gPrzStocks entries do.
    LearnStock(stock->b0);
    if (gFieldState) TaskCreate(&gFieldState->tasks5, &gTaskDescMapPrzStock, stock);
}

// False sends CreateWorldPrize on to the next list entry; true means the kind was newly marked as
// obtained and ends the search.
static bool GiveCardKind(u8 index, s32 x, s32 y, s32 z) {
    if (index >= PRZ_CARD_KIND_COUNT) {
        PortLog("prize: card index %u refused", index);
        return false;
    }
    const PrizeEntry* e = &gPrzCardKinds[index];
    if (IsCardKindObtained(e->b0)) return false;
    SetCardKindObtained(e->b0);
    CreateMapPrzCardTask(e, 1, x, y, z);
    return true;
}

static bool GiveStockIndex(u8 index) {
    if (index >= PRZ_STOCK_COUNT) {
        PortLog("prize: stock index %u refused", index);
        return false;
    }
    if (IsStockLearned(gPrzStocks[index].b0)) return false;
    GiveStock(&gPrzStocks[index]);
    return true;
}

#define WORLD_PRIZE_LIST_LIMIT 16  // a list without its end stops here

void CreateWorldPrize(s32 x, s32 y, s32 z) {
    u8 world = gGameState.world;
    if (world >= PRZ_WORLD_COUNT) {
        PortLog("prize: world %u has no world prizes", world);
        return;
    }
    // Chamber entries count only inside a hidden chamber and the others only outside it. No list
    // position is stored: each call starts at the top and skips what is already owned.
    bool chamber = gMapRoomState && gMapRoomState->roomType == ROOM_TYPE_HIDDEN_CHAMBER;
    const PrizeEntry* e = gWorldPrizeLists[world];
    for (int i = 0; i < WORLD_PRIZE_LIST_LIMIT && e->b0 != WORLD_PRIZE_END; i++, e++) {
        switch (e->b0) {
            case WORLD_PRIZE_CARD:
                if (!chamber && GiveCardKind(e->b1, x, y, z)) return;
                break;
            case WORLD_PRIZE_STOCK:
                if (!chamber && GiveStockIndex(e->b1)) return;
                break;
            case WORLD_PRIZE_CHAMBER_CARD:
                if (chamber && GiveCardKind(e->b1, x, y, z)) {
                    gMapFloorState.flags |= FLOOR_FLAG_CHAMBER_PRIZE_TAKEN;
                    return;
                }
                break;
            case WORLD_PRIZE_CHAMBER_STOCK:
                if (chamber && GiveStockIndex(e->b1)) {
                    gMapFloorState.flags |= FLOOR_FLAG_CHAMBER_PRIZE_TAKEN;
                    return;
                }
                break;
            default: PortLog("prize: world prize type %u refused", e->b0); return;
        }
    }
    // Reached only when the list gave nothing. Each call gives at most one of the three cards, in
    // this order. The 16 is a kind number as held in b0, while 14, 38 and 39 are indexes into
    // gPrzCardKinds.
    if ((gGameState.flags & GAME_FLAG_DORRAN_CLEAR) && world == 12 && IsCardKindObtained(16)) {
        for (u8 index : {u8(14), u8(38), u8(39)})
            if (GiveCardKind(index, x, y, z)) return;
    }
    // The fallback rolls on the weight2 column and may still give nothing.
    if (const PrizeEntry* card = PickRandomPrzCard(1)) CreateMapPrzCardTask(card, 1, x, y, z);
}

// Only chamber entries are tested, and only for worlds 1 to 11; ordinary cards and stocks do not
// affect the result.
u8 AreWorldPrizesCollected() {
    for (u8 world = 1; world <= 11; world++)
        for (const PrizeEntry* e = gWorldPrizeLists[world]; e->b0 != WORLD_PRIZE_END; e++) {
            if (e->b0 == WORLD_PRIZE_CHAMBER_CARD && !IsCardKindObtained(gPrzCardKinds[e->b1].b0)) return 0;
            if (e->b0 == WORLD_PRIZE_CHAMBER_STOCK && !IsStockLearned(gPrzStocks[e->b1].b0)) return 0;
        }
    return 1;
}

// ---- Orb ----

static s32 Sin(u8 a) { return gSineTable[a]; }
// A full turn is 256 steps, so 64 is a quarter. Angle 255 reads entry 319, so the table must run
// past one full turn.
static s32 Cos(u8 a) { return gSineTable[a + 64]; }

// Follows a table of 4-byte addresses and checks both the table slot and the frame it names.
// Entries 0 to 3 are the orb kinds, entry 4 the shadow.
static const u16* ArtFrame(u32 index) {
    u32 at = MAP_GMK_FRAMES + 4 * index;
    if (!IsRomAddress(at, 4, 4)) return nullptr;
    u32 frame = *GBA_PTR(const u32, at);
    return IsRomAddress(frame, 2, 2) ? GBA_PTR(const u16, frame) : nullptr;
}

static void Task_MapPrize_0(void* work, const void* arg) {
    MapPrizeWork* w = static_cast<MapPrizeWork*>(work);
    const MapPrizeArgs* a = static_cast<const MapPrizeArgs*>(arg);
    w->pos = {a->x, a->y, a->z, 0};
    FldPosInitGround(&w->pos);
    // Positions are in 1/256 pixel and negative z is up: the orb leaves at 2 to 5 pixels per frame
    // upwards.
    w->vz = -s32(GetRandom() % 769) - 512;
    w->speed = s32(GetRandom() % 155) + 153;
    w->angle = u8(GetRandom());
    u32 tiles = MAP_GMK_TILES_ADDR(MAP_GMK_ORB_TILE_SLOT);
    w->tiles = IsRomAddress(tiles, ORB_TILE_BYTES) ? LoadObjTiles(GBA_PTR(const void, tiles), ORB_TILE_BYTES) : nullptr;
    u32 pal = AssetAddr(ASSET_COMMON_OBJ_PALETTE);
    w->palette = IsRomAddress(pal, 32) ? LoadObjPalette(GBA_PTR(const void, pal), 32) : nullptr;
    // The mask keeps the kind inside the four entries of kPoints.
    w->kind = a->id & 3;
    s16 maxHp = gGameState.progression.maxHp;
    static constexpr u16 kPoints[4] = {0, 0, 4, 10};
    // The amount is fixed at spawn and rounds down: a maximum of 80 HP gives 2 for a small orb and
    // 4 for a large one.
    w->amount = w->kind == MAP_PRIZE_HP_SMALL   ? u16(maxHp * 3 / 100)
                : w->kind == MAP_PRIZE_HP_LARGE ? u16(maxHp / 20)
                                                : kPoints[w->kind];
    w->gfx = ArtFrame(w->kind);
    w->gfx2 = ArtFrame(ORB_SHADOW_FRAME);
    w->visible = 1;
    w->collected = 0;
    w->timer = 0;
    w->scale = 256;
    w->angleStep = 0;
    ColliderInit(&w->collider, COLLIDER_TYPE_PICKUP, 16, 50);
    ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
    // Off at first; MapPrizeBounce turns the collider on at frame 20, so the orb is seen flying
    // before it can be picked up.
    ColliderSetDisabled(&w->collider, 1);
    w->update = MapPrizeBounce;
}

// Pays the reward at once, so the MapPrizeCollect phase that follows is purely visual.
static void Collect(MapPrizeWork* w) {
    m4aSongNumStart(SONG_ORB_COLLECTED);
    PlayerProgression& pr = gGameState.progression;
    if (w->kind <= MAP_PRIZE_HP_LARGE) {
        s32 hp = gGameState.hp + w->amount;
        gGameState.hp = s16(hp > pr.maxHp ? pr.maxHp : hp);
    } else {
        u32 points = pr.pomkinPoints + w->amount;
        pr.pomkinPoints = points > MAP_PRIZE_POINTS_MAX ? MAP_PRIZE_POINTS_MAX : points;
    }
    const FldPos& pl = gFieldState->actor.fieldPosition;
    w->angle = GetAngle(pl.x, pl.y, w->pos.x, w->pos.y);
    // Blinking may have left the orb hidden, and MapPrizeCollect never changes visible, so it is
    // forced on. collected stops the shadow.
    w->visible = w->collected = 1;
    w->angleStep = u8(GetRandom() % 6 + 5);
    w->timer = 0;
    ColliderSetDisabled(&w->collider, 1);
    w->update = MapPrizeCollect;
}

void MapPrizeBounce(MapPrizeWork* w) {
    // Counted every frame: the orb blinks from frame 421 and is gone after 481.
    if (w->timer > MAP_PRIZE_LIFE) {
        w->update = nullptr;
        return;
    }
    w->vz += 56;
    w->pos.z += w->vz;
    FldPos next = w->pos;
    next.x += (w->speed * Sin(w->angle)) >> 8;
    next.y -= (w->speed * Cos(w->angle)) >> 8;
    if (IsFldPosBlocked(&next)) {
        // Turns by 100 to 156 steps, spread around the half turn of 128, so the orb heads roughly
        // back.
        w->angle = u8(w->angle + 100 + GetRandom() % 57);
        next.ground = w->pos.ground;
    } else {
        next.ground = GetFldPosGround(&next);
    }
    w->pos = next;
    // Larger z is lower, so this means the orb sank below the ground. It is put back on it with a
    // fresh upward speed, and so keeps bouncing until collected or expired.
    if (w->pos.z > w->pos.ground) {
        w->pos.z = w->pos.ground;
        w->vz = -s32(GetRandom() % 385) - 384;
    }
    if (ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_PLAYER)) {
        Collect(w);
        return;
    }
    ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
    if (w->timer == ORB_COLLIDER_ON) ColliderSetDisabled(&w->collider, 0);
    w->timer++;
    if (w->timer > MAP_PRIZE_BLINK) w->visible ^= 1;
}

void MapPrizeCollect(MapPrizeWork* w) {
    if (w->timer >= ORB_COLLECT_END) {
        w->update = nullptr;
        return;
    }
    const FldPos& pl = gFieldState->actor.fieldPosition;
    // The target circles the player on an ellipse, with factors of 32 across and 22 down, that
    // narrows as scale falls.
    s32 tx = pl.x + ((w->scale * Sin(w->angle) * 32) >> 8);
    s32 ty = pl.y + ((-22 * w->scale * Cos(w->angle)) >> 8);
    // Covers a quarter of the remaining distance each frame, so the orb glides into its orbit
    // instead of jumping there.
    w->pos.x += (tx - w->pos.x) >> 2;
    w->pos.y += (ty - w->pos.y) >> 2;
    // The target rises one pixel every two frames: at frame 40 it is 20 pixels above the player's
    // height.
    s32 tz = pl.z - (w->timer / 2) * 256;
    w->pos.z += (tz - w->pos.z) >> 2;
    w->pos.ground = FieldFloorAt(w->pos.x, w->pos.y, w->pos.z);
    // Shared by the orbit and the sprite size; it falls from 256 to 134 over the 61 frames.
    w->scale -= 2;
    w->angle = u8(w->angle + w->angleStep);
    w->timer++;
}

static u8 Task_MapPrize_1(void* work, Task*) {
    MapPrizeWork* w = static_cast<MapPrizeWork*>(work);
    // An interrupted map ends the orb too, collected or not. update is checked again after the
    // call because the handler clears it to finish.
    if (IsMapInterrupted() || !w->update) return 0;
    static_cast<MapPrizeUpdateFn*>(w->update)(w);
    return w->update ? 1 : 0;
}

static void Task_MapPrize_2(void* work) {
    MapPrizeWork* w = static_cast<MapPrizeWork*>(work);
    if (!w->visible) return;
    s32 px = (w->pos.x >> 8) - (gFieldState->x >> 8), py = w->pos.y >> 8;
    // A scale of 256 is full size, so a bouncing orb takes no affine slot.
    ObjAffine* affine = w->scale != 256 ? AllocObjAffine(0, w->scale, w->scale, 0) : nullptr;
    DrawSprite(s16(px), s16(py + (w->pos.z >> 8) - (gFieldState->y >> 8)), w->gfx, w->tiles, w->palette, affine, 0,
               u16(-4 * py - 4100));
    // Drawn at ground height rather than at the orb's z, so the gap between them shows how high
    // the orb is.
    if (!w->collected)
        DrawSprite(s16(px), s16(py + (w->pos.ground >> 8) - (gFieldState->y >> 8)), w->gfx2, w->tiles, w->palette,
                   nullptr, 0, ORB_SHADOW_DEPTH);
}

static void Task_MapPrize_3(void* work) {
    MapPrizeWork* w = static_cast<MapPrizeWork*>(work);
    ColliderUnregister(&w->collider);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescMapPrize = {"Task_MapPrize", Task_MapPrize_0, Task_MapPrize_1,
                                    Task_MapPrize_2, Task_MapPrize_3, sizeof(MapPrizeWork)};

// ---- Stock message ----

static void Task_MapPrzStock_0(void* work, const void* arg) {
    MapPrzStockWork* w = static_cast<MapPrzStockWork*>(work);
    w->stock = static_cast<const PrizeEntry*>(arg);
    w->update = nullptr;  // null: the message is not shown yet
    TaskPoolInit(&w->tasks, 1);
    gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_FREEZE_ENEMIES;
}

static u8 Task_MapPrzStock_1(void* work, Task*) {
    MapPrzStockWork* w = static_cast<MapPrzStockWork*>(work);
    // The pool runs before the message is created, so the new task gets its first update on the
    // next frame, before the window is first asked about.
    TaskPoolUpdate(&w->tasks);
    if (!w->update) {
        if (w->stock) CreateCardMessageTask(&w->tasks, 0, w->stock->value);
        // Only a non-null marker here; it is never called as a function.
        w->update = w;  // shown: now wait for the window to close
        return 1;
    }
    return IsMessageWindowOpen() ? 1 : 0;
}

static void Task_MapPrzStock_2(void* work) { TaskPoolDraw(&static_cast<MapPrzStockWork*>(work)->tasks); }

static void Task_MapPrzStock_3(void* work) {
    TaskPoolDestroy(&static_cast<MapPrzStockWork*>(work)->tasks);
    // Both freeze bits are cleared whatever set them, so another freeze running at the same time
    // would end here as well.
    if (gFieldState) gFieldState->flags &= ~u32(FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_FREEZE_ENEMIES);
}

const TaskDesc gTaskDescMapPrzStock = {"Task_MapPrzStock", Task_MapPrzStock_0, Task_MapPrzStock_1,
                                       Task_MapPrzStock_2, Task_MapPrzStock_3, sizeof(MapPrzStockWork)};
