// The battle card thrown on the field: it bounces over the room's ground,
// and touched it flies to the screen centre as the battle's prize card does
// (btl/prize_card.cpp holds the flight, the show and the drawing).
#include "map/field_prize_card.h"

#include "btl/btl_collider.h"
#include "btl/pickup_card.h"
#include "card/card_collection.h"
#include "card/card_def.h"
#include "engine_math.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "map/fld_scene.h"
#include "map/fld_spark.h"
#include "map/map_floor.h"
#include "map/map_room_state.h"
#include "port/bot.h"
#include "random.h"

// Carries a thrown card through its bouncing phase and then hands the same task and work record to
// the flight code shared with battle. Creation fills the work record, and each update applies
// gravity, drift, wall and floor tests in 24.8 field units before the card's screen position and
// collider are refreshed. A touch turns that position into screen units and swaps the update
// function. Height grows downward here, so a rising card has a negative vz. The room's active flag
// is set at creation and cleared on destruction.
static s32 Sin(u8 a) { return gSineTable[a]; }
static s32 Cos(u8 a) { return gSineTable[a + 64]; }

bool IsFieldPrizeCardInterrupted() { return gFieldState && gMapRoomState && IsMapInterrupted(); }

#define FIELD_PRIZE_RADIUS 30
#define FIELD_PRIZE_HEIGHT 10
#define FIELD_PRIZE_LANDING (8 << 8)
#define FIELD_PRIZE_BOUNCE_MIN 512
#define FIELD_PRIZE_OBTAINABLE_MAX 449
#define FIELD_PRIZE_SHOW_FRAMES 30  // every card, a world prize's boss card too

static void FieldPrizeCard_0(void* work, const void* arg) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    const PrizeCardTaskArgs* a = static_cast<const PrizeCardTaskArgs*>(arg);
    w->boss = 1;  // a battle card: face and back of its category, its own name
    w->posZ = a->z;
    StartPrizeCard(w, a);
    ColliderSetRadius(&w->collider, FIELD_PRIZE_RADIUS);
    ColliderSetHeight(&w->collider, FIELD_PRIZE_HEIGHT);
    LoadBattleCardPrize(w, a);
    w->showFrames = FIELD_PRIZE_SHOW_FRAMES;
    FldPos p = {w->posX, w->posY, w->posZ, 0};
    FldPosInitGround(&p);
    w->groundZ = p.ground;
    // The throw starts upward at 768 to 896 units, or 3 to 3.5 pixels a frame, and drifts at 0.5
    // to 1 pixel in a random direction.
    w->vz = -s32(GetRandom() % 129 + 768);
    w->speed = s32(GetRandom() % 129 + 128);
    w->moveAngle = u16(GetRandom() & 0xFF);
    TaskPoolInit(&w->tasks, 1);
    w->onField = 1;
    w->worldPrize = a->worldPrize ? 1 : 0;
    if (w->worldPrize) ColliderSetDisabled(&w->collider, 0);
    if (gMapRoomState) gMapRoomState->flags |= ROOM_FLAG_PRIZE_CARD_ACTIVE;
}

Task* CreateFieldPrizeCardName(TaskPool* pool, u16 cardId) {
    const CardDef* def = GetCardDef(cardId);
    const u8* name = def && IsRomAddress(def->name, 1) ? GBA_PTR(const u8, def->name) : nullptr;
    return TaskCreate(pool, &gTaskDescMapMsg, name);
}

void GetFieldPrizeCardTarget(s32* x, s32* y) {
    *x = SCREEN_CENTER_X << 8;
    *y = SCREEN_CENTER_Y << 8;
    if (!gFieldState) return;
    const FldPos& p = gFieldState->actor.fieldPosition;
    *x = p.x - gFieldState->x;
    *y = p.y + p.z - gFieldState->y;
}

static void PlaceOnField(PrizeCardWork* w) {
    ColliderSetPosition(&w->collider, w->posX, w->posY, w->posZ);
    const s32 vx = gFieldState ? gFieldState->x >> 8 : 0, vy = gFieldState ? gFieldState->y >> 8 : 0;
    w->x = s16((w->posX >> 8) - vx);
    w->y = s16(((w->posY + w->posZ) >> 8) - vy);
    // The shadow shares the card's x but takes the floor's height, so it stays on the ground while
    // the card bounces.
    w->shadowX = w->x;
    w->shadowY = s16(((w->posY + w->groundZ) >> 8) - vy);
    SetPrizePriorityAndScale(w);
}

static void PickUpFromField(PrizeCardWork* w, Task* task) {
    w->collected = 1;
    m4aSongNumStart(SONG_CARD_PICKED);
    // A world prize may be a boss card (the last world's kinds): it is obtained too.
    if (w->worldPrize || u32(w->cardId) <= FIELD_PRIZE_OBTAINABLE_MAX) ObtainCard(u16(w->cardId));
    // A world prize leaves room null, which skips the count; the test above zero keeps the count
    // from wrapping.
    MapFloorRoom* room = w->worldPrize ? nullptr : GetMapFloorRoom(gMapFloorState.room);
    if (room && room->przCardsLeft > 0) room->przCardsLeft--;
    // From here posX and posY hold screen positions instead of field ones. They are rebuilt from x
    // and y, so PlaceOnField must have run first in the same update.
    w->posX = s32(w->x) << 8;
    w->posY = s32(w->y) << 8;
    ColliderSetDisabled(&w->collider, 1);
    w->steps = 0;
    w->priority = 50;
    AimCardAway(w->posX, w->posY, SCREEN_CENTER_X << 8, SCREEN_CENTER_Y << 8, &w->dirX, &w->dirY, &w->distance);
    w->speed = 768;
    w->vz = 2;
    SetTaskUpdate(task, UpdatePrizeFlight);
}

static u8 FieldPrizeCard_1(void* work, Task* task) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    if (IsFieldPrizeCardInterrupted()) return 0;
    PortBotPrize(w->posX >> 8, w->posY >> 8, w->groundZ >> 8);
    w->vz += PRIZE_GRAVITY;
    w->posZ += w->vz;
    const s32 oldX = w->posX, oldY = w->posY;
    const u8 a = u8(w->moveAngle);
    FldPos p = {w->posX + ((w->speed * Sin(a)) >> 8), w->posY - ((w->speed * Cos(a)) >> 8), w->posZ, w->groundZ};
    if (IsFldPosBlocked(&p)) {
        // Turns by 112 to 144 of 256 steps, about 158 to 202 degrees, so the card heads roughly
        // back from the wall.
        w->moveAngle = u16(w->moveAngle + 112 + GetRandom() % 33);
        p.x = oldX;
        p.y = oldY;
    }
    w->posX = p.x;
    w->posY = p.y;
    w->groundZ = GetFldPosGround(&p);
    // The card may sink 8 pixels below the floor before it is set 8 pixels above it. The bounce
    // keeps 217/256 of the speed: 1000 comes back as -847, while 500 would give -423 and is raised
    // to -512, so the bouncing never dies out.
    if (w->posZ - FIELD_PRIZE_LANDING > w->groundZ) {
        w->posZ = w->groundZ - FIELD_PRIZE_LANDING;
        w->vz = -((w->vz * 217) >> 8);
        if (w->vz > -FIELD_PRIZE_BOUNCE_MIN) w->vz = -FIELD_PRIZE_BOUNCE_MIN;
    }
    // An ordinary card can be touched only from this frame on; a world prize had its collider
    // enabled at creation.
    if (w->timer == MAP_PRIZE_ENABLE_FRAME) ColliderSetDisabled(&w->collider, 0);
    if (w->timer < PRIZE_TIMER_MAX) w->timer++;
    PlaceOnField(w);
    if (ColliderIsColliding(&w->collider)) PickUpFromField(w, task);
    return 1;
}

static void FieldPrizeCard_3(void* work) {
    PrizeCardWork* w = static_cast<PrizeCardWork*>(work);
    ReleasePrizeCard(w);
    if (gMapRoomState) gMapRoomState->flags &= ~u32(ROOM_FLAG_PRIZE_CARD_ACTIVE);
}

extern const TaskDesc gTaskDescFieldPrizeCard = {"PrizeCard", FieldPrizeCard_0, FieldPrizeCard_1,
                                                 PrizeCard_2, FieldPrizeCard_3, sizeof(PrizeCardWork)};

Task* CreateFieldPrizeCardTask(TaskPool* pool, const PrizeCardTaskArgs* args) {
    return TaskCreate(pool, &gTaskDescFieldPrizeCard, args);
}

Task* SpawnFieldPrizeCard(TaskPool* pool, s32 x, s32 y, s32 z, u16 cardId) {
    PrizeCardTaskArgs a = {};
    a.x = x;
    a.y = y;
    a.z = z;
    a.cardId = cardId;
    return CreateFieldPrizeCardTask(pool, &a);
}

Task* SpawnRandomFieldPrizeCard(TaskPool* pool, s32 x, s32 y, s32 z) {
    const u16 id = PickPrizeMapCardForWorld(gGameState.world);
    // With no card left to give, callers get null and no task is made.
    if (id == PRIZE_MAP_CARD_NONE) return nullptr;
    return SpawnFieldPrizeCard(pool, x, y, z, id);
}
