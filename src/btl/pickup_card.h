#pragma once
// Cards dropped onto the battle floor: a friend card, the enemy card of a
// defeated enemy and a gimmick card. They bounce towards the player until
// touched, then fly off the field (friend and gimmick cards to the deck
// corner, where the card battle takes them; the enemy card to the centre to
// show its name and then into the player).
#include <cstddef>

#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;
struct CardDef;

#define FRIEND_CARD_KINDS 8
#define PICKED_CARD_NONE 950
#define GIMMICK_CARD_ID_FIRST 655
#define GIMMICK_CARD_ID_LAST 659

// Creation argument, also the gimmick card's.
struct GimmickCardArgs {
    s32 x, y, z;  // 24.8
    s32 cardId;
};
static_assert(sizeof(GimmickCardArgs) == 16);

struct PickupCardWork {
    GbaPtr<ObjTiles> tiles;  // card back (the enemy card only)
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;  // face
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjTiles> tiles3;  // value digits
    GbaPtr<ObjTiles> tiles4;  // shadow
    GbaPtr<ObjPalette> palette3;
    GbaPtr<const CardDef> cardDef;
    TaskPool tasks;  // the enemy card's name
    s32 posX, posY, posZ;
    s32 floor;
    Collider collider;
    s32 cardId, vz, speed, distance, dirX, dirY;
    s16 scaleX, scaleY, scale, x, y;
    u16 priority, timer;
    u8 moveAngle, flipAngleX, flipAngleY, angle;
    u8 screenSpace, visible, backCategory;
    u16 spriteFlags;
};
static_assert(offsetof(PickupCardWork, posX) == 52);
static_assert(offsetof(PickupCardWork, collider) == 68);
static_assert(sizeof(PickupCardWork) == 208);


extern const u16 gFriendCardBaseIds[FRIEND_CARD_KINDS];

void CreateFriendCardTask(TaskPool* pool, s16 x, s16 y, s16 z, u8 index);
void CreateUmbralsCardTask(TaskPool* pool, s16 x, s16 y, s16 z, u16 enemyKind);
void CreateGimmickCardTask(TaskPool* pool, s16 x, s16 y, s16 z, u16 cardId);

extern const TaskDesc gTaskDescFriendCard;
extern const TaskDesc gTaskDescUmbralsCard;
extern const TaskDesc gTaskDescGimmickCard;

// The boomerang flight of a picked-up card in screen space (24.8): away from
// the target first, then back. Returns 1 when the card has arrived.
u8 StepCardBoomerang(s32* x, s32* y, s32* dirX, s32* dirY, s32* speed, s32* vz, s32* distance, s32 tx, s32 ty);
// Aims (dirX, dirY) away from the target (8.8 unit vector) and gives the distance.
void AimCardAway(s32 x, s32 y, s32 tx, s32 ty, s32* dirX, s32* dirY, s32* distance);
// sx = cos(flip) × scale >> 8, never between -2 and 2.
s16 CardFlipScale(u8 flip, s16 scale);
