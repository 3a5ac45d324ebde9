#pragma once
// Prize cards: the map card a defeated enemy may leave and the battle card a
// defeated boss or opponent leaves. A spawner task decides the card once; the
// card drops onto the floor, is touched, flies to the centre, shows its name
// and shrinks into the player.
#include <cstddef>

#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

#define PRIZE_MAP_CARD_NONE 0xFFFF
#define PRIZE_MAP_CARD_FIRST 2
#define PRIZE_KEY_CARD 251
#define PRIZE_WORLD_COUNT 14
#define TUTORIAL_FLAG_MAP_CARD_PRIZE 0x20

struct PrizeMapCardEntry {
    u16 cardId;  // map-card base id (kind × 10)
    u16 pad;
};
struct PrizeMapCardGroup {
    const PrizeMapCardEntry* entries;
    u16 count;
    u16 chance;  // per cent
};
struct PrizeMapCardGroupList {
    const PrizeMapCardGroup* data;
    u16 size;
};
extern const PrizeMapCardGroupList sKeldanPrizeMapCardGroups[PRIZE_WORLD_COUNT];
extern const PrizeMapCardGroupList sDorranPrizeMapCardGroups[PRIZE_WORLD_COUNT];
extern const u16 sPrizeMapCardValueChances[10];
extern const u16 sKeyToRewardsChances[16];

// The caller's record: the defeated object's position first.
struct PrizeCardInitArgs {
    s32 x, y, z;
    u8 rest[20];
};
static_assert(sizeof(PrizeCardInitArgs) == 32);

struct PrizeCardTaskArgs {
    s32 x, y, z;
    u8 worldPrize;  // the field card: a world prize (collectable at once, not counted)
    u8 carried[19];
    s32 cardId;
};
static_assert(sizeof(PrizeCardTaskArgs) == 36);

struct PrizeCardInitWork {
    TaskPool tasks;
    u8 spawned;
    PrizeCardInitArgs args;
};
static_assert(sizeof(PrizeCardInitWork) == 56);

// The map-card and boss prizes share this record; the boss prize uses the
// catalog entry and the sparkle counters.
struct PrizeCardWork {
    GbaPtr<ObjTiles> tiles;  // face
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;  // back
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjTiles> tiles4;  // value digits
    GbaPtr<ObjTiles> tiles5;  // shadow
    GbaPtr<ObjPalette> palette3;
    GbaPtr<const u16> faceFrame, backFrame2, digitFrame;
    TaskPool tasks;
    u16 kind, value;
    Collider collider;
    s32 posX, posY, posZ, groundZ;
    s32 cardId, vz, speed, dirX, dirY, distance;
    s16 scaleX, scaleY;
    u16 priority;
    s16 x, y, shadowX, shadowY, scale;
    u16 moveAngle;
    u8 rotation, flipAngleY, flipAngleX, timer, steps, holdTimer, collected;
    u8 category, effectCount, effectTimer, boss, showFrames;
    u8 worldPrize, onField;  // the field card's
};
static_assert(sizeof(PrizeCardWork) == 228);

// The card a boss battle gives, or 0xFFFF.
u16 GetBossPrizeCardId(u32 battleId);
u16 PickPrizeMapCardForWorld(u16 world);
// The map card the spawner gives now, or 0xFFFF for none (the spawner's decision).
u16 DecidePrizeMapCard();

void CreatePrizeCardTask(TaskPool* pool, const void* src);
void CreateBossPrizeCardTask(TaskPool* pool, const void* src);

// What the field's prize card (map/field_prize_card.cpp) shares of these:
// its start, its battle-card face, its flight to the centre (which ends with
// the show and the shrink), its drawing and its release.
#define SONG_CARD_PICKED 106
#define PRIZE_GRAVITY 56
#define MAP_PRIZE_ENABLE_FRAME 20
#define PRIZE_TIMER_MAX 60
#define SCREEN_CENTER_X 120
#define SCREEN_CENTER_Y 80
void StartPrizeCard(PrizeCardWork* w, const PrizeCardTaskArgs* a);
void LoadBattleCardPrize(PrizeCardWork* w, const PrizeCardTaskArgs* a);
void SetPrizePriorityAndScale(PrizeCardWork* w);
u8 UpdatePrizeFlight(void* work, Task* task);
void PrizeCard_2(void* work);
void ReleasePrizeCard(PrizeCardWork* w);

extern const TaskDesc gTaskDescPrizeCardInit;
extern const TaskDesc gTaskDescPrizeCardInitBoss;
extern const TaskDesc gTaskDescPrizeMapCard;
extern const TaskDesc gTaskDescPrizeBoss;
extern const TaskDesc gTaskDescCardEFFECT;
