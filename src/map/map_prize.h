#pragma once
// Prizes of the field: which prize a decoration, barrel or chest gives (orbs,
// a random prize card by the world's weights, a world prize or a stock), and
// the orb and stock-message tasks. Prize cards are the card subsystem's field
// card (map/field_prize_card.h).
#include <cstddef>

#include "btl/btl_collider.h"
#include "game_state.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

#define PRZ_CARD_KIND_COUNT 40
#define PRZ_STOCK_COUNT 19
#define PRZ_CHANCE_END 41            // cardIndex of a list's end
#define PRZ_CARD_VALUE_CARD_MAX 440  // ids up to this get a value roll
#define PRZ_CARD_HELD_MAX 98         // holding more than this: no card
#define MAP_PRIZE_LIFE 480           // an orb ends on the frame that starts above this
#define MAP_PRIZE_BLINK 420
#define MAP_PRIZE_POINTS_MAX 99999

enum MapPrizeKind : u16 {
    MAP_PRIZE_HP_SMALL = 0,
    MAP_PRIZE_HP_LARGE = 1,
    MAP_PRIZE_POMKIN_POINTS_SMALL = 2,
    MAP_PRIZE_POMKIN_POINTS_LARGE = 3,
};

enum WorldPrizeType : u8 {
    WORLD_PRIZE_CARD = 0,
    WORLD_PRIZE_STOCK = 1,
    WORLD_PRIZE_CHAMBER_CARD = 2,
    WORLD_PRIZE_CHAMBER_STOCK = 3,
    WORLD_PRIZE_END = 4,
};

struct MapPrizeArgs {
    u8 worldPrize;
    s32 x, y, z;
    u8 spare[4];
    u16 id;  // MapPrizeKind of an orb, card id of a card
};
static_assert(offsetof(MapPrizeArgs, x) == 4);
static_assert(offsetof(MapPrizeArgs, id) == 20);

struct PrizeEntry {
    u8 b0, b1;
    u16 value;
};
static_assert(sizeof(PrizeEntry) == 4);

struct PrzCardChance {
    u8 cardIndex;  // into gPrzCardKinds; PRZ_CHANCE_END ends a list
    u16 weight;    // random prize cards
    u16 weight2;   // a world prize's fallback
    u8 spare[2];
};

extern const PrizeEntry gPrzCardKinds[PRZ_CARD_KIND_COUNT];
extern const PrizeEntry gPrzStocks[PRZ_STOCK_COUNT];
extern const PrzCardChance* const gWorldPrzCardChances[14];
extern const PrizeEntry* const gWorldPrizeLists[14];
extern const u16 gCardValueWeights[10];

struct MapPrizeWork;
typedef void MapPrizeUpdateFn(MapPrizeWork* w);

struct MapPrizeWork {
    FldPos pos;
    Collider collider;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;   // the orb
    GbaPtr<const u16> gfx2;  // its shadow
    GbaPtr<MapPrizeUpdateFn> update;
    u16 kind;
    u16 timer;
    s32 vz, speed;
    u8 angle, angleStep;
    s32 scale;
    u16 amount;
    u8 visible, collected;
};

struct MapPrzStockWork {
    GbaPtr<const PrizeEntry> stock;
    GbaPtr<void> update;
    TaskPool tasks;
};

void DropMapGmkPrize(const FldPos* pos);
void CreateRandomMapPrizes(s32 x, s32 y, s32 z);
void CreateMapPrizeTasks(u16 kind, u8 count, s32 x, s32 y, s32 z);
void MapGmkBarrelDropPrizes(const FldPos* pos);
u8 TryCreateRandomPrzCard(u8 worldPrize, s32 x, s32 y, s32 z);
const PrizeEntry* PickRandomPrzCard(u8 worldPrize);
u8 RollCardValue();
u8 CreateMapPrzCardTask(const PrizeEntry* kind, u8 worldPrize, s32 x, s32 y, s32 z);
void CreateWorldPrize(s32 x, s32 y, s32 z);
u8 AreWorldPrizesCollected();

extern const TaskDesc gTaskDescMapPrize;
extern const TaskDesc gTaskDescMapPrzStock;
MapPrizeUpdateFn MapPrizeBounce, MapPrizeCollect;
