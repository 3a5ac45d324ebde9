// Friend, enemy and gimmick cards dropped on the battle floor.
#include "btl/btl_obj.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl/pickup_card.h"
#include "card/card_battle.h"
#include "card/card_collection.h"
#include "card/card_def.h"
#include "card/card_name_display.h"
#include "card/deck_menu.h"
#include "card/enemy_card.h"
#include "card/prize_assets.h"
#include "engine_math.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

// Moves a dropped card from its creation call to the player's hands. PickupInit throws it up,
// Bounce moves it over the floor until the player's touch is seen, and ToScreenSpace then turns
// its position into screen coordinates for the flight. Friend and gimmick cards fly to the deck
// corner and leave their id in gCardBattleState on arrival; enemy cards are obtained at the touch,
// then show their name at the screen centre and shrink into the player. Changing the task's update
// function is what moves a card from stage to stage. The fields posX, posY, speed and vz are
// reused with new meanings once screenSpace is set.
#define SONG_CARD_PICKED 106
#define GIMMICK_GRAVITY 56
#define LANDING_HEIGHT 2048  // 8 px above the floor
#define PICKUP_RADIUS 10
#define PICKUP_MAGNET_RADIUS 50
#define UC_EFFECT_MAGNET 6
// The timer is tested before it is raised, so a card gets 360 updates, with timer values 0 to 359,
// and is removed on the next one.
#define CARD_TIMEOUT_AFTER 359
#define CARD_BLINK_FROM 279
#define ARRIVAL_DISTANCE 2048
#define NAME_FRAMES 60
#define FRIEND_CARDS_PER_BATTLE 4  // above this count no more drops
#define DECK_CORNER_X 0
#define DECK_CORNER_Y 160
#define SCREEN_CENTER_X 120
#define SCREEN_CENTER_Y 80
#define FACE_TILE_BYTES 768
#define BACK_TILE_BYTES 640
#define DIGIT_TILE_BYTES 480
#define SHADOW_TILE_BYTES 256

// The first id of each kind. The creation call adds 0 to 8, so index 0 gives 250 to 258.
constexpr u16 gFriendCardBaseIds[FRIEND_CARD_KINDS] = {250, 240, 330, 340, 350, 360, 370, 670};

static s32 Sin(u8 a) { return gSineTable[a]; }
// The sum is an int and does not wrap at 256: the index reaches 319, so the table must run a
// quarter turn past the full circle.
static s32 Cos(u8 a) { return gSineTable[a + 64]; }

static bool IsGimmickCard(s32 id) { return id >= GIMMICK_CARD_ID_FIRST && id <= GIMMICK_CARD_ID_LAST; }

// ---- Shared motion ---------------------------------------------------------------

s16 CardFlipScale(u8 flip, s16 scale) {
    // The cosine is in 256ths, so flip 0 keeps the scale, 128 mirrors it and 64 would give 0.
    // Values from -1 to 1 become 2, which keeps an edge-on card from being drawn with a zero
    // scale.
    s32 s = (Cos(flip) * scale) >> 8;
    if (s > -2 && s < 2) s = 2;
    return s16(s);
}

static s32 Length(s32 dx, s32 dy) {
    s64 sq = s64(dx) * dx + s64(dy) * dy;
    s64 r = 0;
    // Integer square root, built from the highest bit down and rounded down. For 3 and 4 the
    // square is 25: bit 4 stays (16), bit 2 would give 36 and is dropped, bit 1 gives exactly 25,
    // so the result is 5.
    for (s64 bit = s64(1) << 31; bit; bit >>= 1) {
        if ((r + bit) * (r + bit) <= sq) r += bit;
    }
    return s32(r);
}

// The direction has length 256 and points from the target to the card, so a positive speed carries
// the card away and a negative one brings it in. With the target 10 pixels to the right, dirX is
// -256.
void AimCardAway(s32 x, s32 y, s32 tx, s32 ty, s32* dirX, s32* dirY, s32* distance) {
    const s32 dx = tx - x, dy = ty - y;
    const s32 len = Length(dx, dy);
    *distance = len;
    // A card exactly on the target has no direction; the early return also avoids a division by
    // zero.
    if (len == 0) {
        *dirX = *dirY = 0;
        return;
    }
    *dirX = -s32(s64(dx) * 256 / len);
    *dirY = -s32(s64(dy) * 256 / len);
}

// One step of a flight that first swings away and then returns, with 1 meaning arrival. The caller
// must have set direction, speed, vz and distance, as ToScreenSpace does. From speed 768 and vz 2
// the speeds run 768, 766, 762, 756 and so on, and turn negative (-44) after 28 steps.
u8 StepCardBoomerang(s32* x, s32* y, s32* dirX, s32* dirY, s32* speed, s32* vz, s32* distance, s32 tx, s32 ty) {
    // Aim and arrival are checked on the way back only. A card picked up close to its goal
    // therefore still makes its swing, and one coming back is aimed again on every step.
    if (*speed < 0) {
        s32 ignored;
        AimCardAway(*x, *y, tx, ty, dirX, dirY, &ignored);
        if (*distance < ARRIVAL_DISTANCE) return 1;
    }
    *x += (*dirX * *speed) >> 8;
    *y += (*dirY * *speed) >> 8;
    *distance = Length(tx - *x, ty - *y);
    *speed -= *vz;
    *vz += 2;
    return 0;
}

static void PlayerScreenPosition(s32* x, s32* y) {
    const BtlObj* body = gBtlWork ? static_cast<const BtlObj*>(gBtlWork->actor) : nullptr;
    // The screen centre stands in when there is no battle or no player body. The result is in
    // 256ths of a pixel, like a flying card's position.
    s16 sx = SCREEN_CENTER_X, sy = SCREEN_CENTER_Y;
    if (body) WorldToScreen(&sx, &sy, body->x, body->y, body->z);
    *x = s32(sx) << 8;
    *y = s32(sy) << 8;
}

static u8 AngleToPlayer(const PickupCardWork* w) {
    const BtlObj* body = gBtlWork->actor;
    // Without a player body the card keeps its own heading.
    return body ? GetAngle(w->posX, w->posY, body->x, body->y) : w->moveAngle;
}

static void UpdateScales(PickupCardWork* w) {
    w->scaleX = CardFlipScale(w->flipAngleX, w->scale);
    w->scaleY = CardFlipScale(w->flipAngleY, w->scale);
}

// ---- Creation and destruction --------------------------------------------------------

enum PickupKind : u8 { PICKUP_FRIEND, PICKUP_UMBRALS, PICKUP_GIMMICK };

static void PickupInit(PickupCardWork* w, const GimmickCardArgs* a, PickupKind kind) {
    w->posX = a->x;
    w->posY = a->y;
    w->posZ = a->z;
    w->cardId = a->cardId;
    w->floor = 0;
    w->moveAngle = u8(GetRandom());
    // Thrown upward at 768 to 896, which is 3 to 3.5 pixels per update, and sideways at 128 to
    // 256.
    w->vz = -s32(GetRandom() % 129 + 768);
    w->speed = s32(GetRandom() % 129 + 128);
    w->scaleX = w->scaleY = w->scale = 128;
    w->flipAngleX = w->flipAngleY = 0;
    w->angle = 24;
    w->screenSpace = 0;
    w->timer = 0;
    w->visible = 1;
    w->priority = 0;
    const CardDef* def = GetCardDef(u16(a->cardId));
    w->cardDef = def;
    // Friend cards use back 3 whatever their category, and a card without a definition uses back
    // 0.
    w->backCategory = def && (def->flags & CARD_DEF_FLAG_FRIEND) ? 3 : u8(def ? def->category & 3 : 0);
    w->palette = LoadObjPalette(PrizeAsset(ASSET_CARD00_PALETTE), 32);
    w->tiles3 = LoadObjTiles(PrizeAsset(ASSET_CARD_VALUE_DIGIT_TILES), DIGIT_TILE_BYTES);
    w->tiles2 = def ? LoadObjTiles(PrizeRom(def->tiles), FACE_TILE_BYTES) : nullptr;
    w->palette2 = def ? LoadObjPalette(PrizeRom(def->palette), 32) : nullptr;
    w->tiles4 = LoadObjTiles(PrizeAsset(ASSET_BTL_SHADOW_TILES), SHADOW_TILE_BYTES);
    w->palette3 = LoadObjPalette(PrizeAsset(ASSET_BSTATES_PALETTE), 32);
    w->tiles = nullptr;
    // Enemy cards load their own back tiles. For the other kinds tiles stays null, and DrawPickup
    // borrows the set held by gCardBattleState.
    if (kind == PICKUP_UMBRALS) {
        const CardBackRecord* backs = static_cast<const CardBackRecord*>(PrizeAsset(ASSET_CARD_BACKS));
        w->tiles = backs ? LoadObjTiles(PrizeRom(backs[w->backCategory].tiles), BACK_TILE_BYTES) : nullptr;
    }
    ColliderInit(&w->collider, COLLIDER_TYPE_PICKUP, 8, 10);
    ColliderSetPosition(&w->collider, w->posX, w->posY, w->posZ);
    TaskPoolInit(&w->tasks, 1);
    // Counts this card among the prizes on the floor; PickupRelease takes it back, so the two must
    // stay paired.
    gBtlWork->prizeCount++;
}


static void PickupRelease(PickupCardWork* w) {
    ReleaseObjGfx(nullptr, &w->palette);
    ReleaseObjGfx(&w->tiles2, nullptr);
    ReleaseObjGfx(nullptr, &w->palette2);
    ReleaseObjGfx(&w->tiles4, nullptr);
    ReleaseObjGfx(nullptr, &w->palette3);
    ReleaseObjGfx(&w->tiles, nullptr);
    // The value digits stay loaded until the battle's sprite resources are reset.
    ColliderUnregister(&w->collider);
    TaskPoolDestroy(&w->tasks);
    // The battle work may already be gone when the task is destroyed.
    if (gBtlWork) gBtlWork->prizeCount--;
}

static void PickupCardDestroy(void* work) {
    PickupRelease(static_cast<PickupCardWork*>(work));
    if (gCardBattleState) gCardBattleState->friendCardCount = 0;
}

static void UmbralsDestroy(void* work) { PickupRelease(static_cast<PickupCardWork*>(work)); }

// ---- On the floor ----------------------------------------------------------------

static void TurnBack(PickupCardWork* w) { w->moveAngle = u8(w->moveAngle + GetRandom() % 33 + 112); }

// 1 when the player has touched the card this frame.
static bool Bounce(PickupCardWork* w, s32 gravity) {
    w->vz += gravity;
    w->posZ += w->vz;
    w->posX += (w->speed * Sin(w->moveAngle)) >> 8;
    // The y part is subtracted, so angle 0 heads towards smaller y.
    w->posY -= (w->speed * Cos(w->moveAngle)) >> 8;
    if (ClampBattlePosition(&w->posX, &w->posY, -10, -10) != BATTLE_EDGE_NONE) TurnBack(w);
    // Every landing throws the card up again, towards the player.
    if (w->posZ - LANDING_HEIGHT > w->floor) {
        w->posZ = w->floor - LANDING_HEIGHT;
        // Keeps 204/256 of the speed, about 80 percent, and turns it upward: landing at 1000 gives
        // -796.
        w->vz = -((w->vz * 204) >> 8);
        // The heading is spread by up to 32 either way, an eighth of a turn.
        w->moveAngle = u8(AngleToPlayer(w) + GetRandom() % 65 - 32);
        // Sets a least rebound so that the card never comes to rest. Landing at 600 would give
        // -478, which becomes -512.
        if (w->vz >= -511) w->vz = -512;
    }
    ColliderSetRadius(&w->collider, gBtlWork->ucEffect == UC_EFFECT_MAGNET ? PICKUP_MAGNET_RADIUS : PICKUP_RADIUS);
    if (ApplyBattleBounds(&w->posX, &w->posY, &w->posZ, &w->floor)) TurnBack(w);
    // The collider still has the position of the previous update here, because it is moved further
    // down. On a touch the function returns before the look and the collider are updated.
    if (ColliderIsColliding(&w->collider)) {
        m4aSongNumStart(SONG_CARD_PICKED);
        w->priority = 10;
        return true;
    }
    ColliderSetPosition(&w->collider, w->posX, w->posY, w->posZ);
    UpdateScales(w);
    w->flipAngleX = u8(w->flipAngleX + 2);
    // One pixel of y is worth 4, so neighbouring rows leave gaps for the digit, face and shadow
    // offsets used in DrawPickup. At y 100 the value is -400 - 4100 = -4500, stored as 61036; at y
    // 101 it is 4 less.
    w->priority = u16(-s32((u32(w->posY) >> 6) & 0xFFFC) - 4100);
    TaskPoolUpdate(&w->tasks);
    return false;
}

// 0 when the card has timed out (blinking for its last 80 frames).
static u8 StepCardTimeout(PickupCardWork* w) {
    const u16 t = w->timer;
    if (t > CARD_TIMEOUT_AFTER) return 0;
    w->timer = u16(t + 1);
    // Visibility flips each time the raised timer is a multiple of 4: at 280, 284 and so on.
    if (t >= CARD_BLINK_FROM && w->timer % 4 == 0) w->visible ^= 1;
    return 1;
}

// Must run once, at the touch: it reads the position as a floor position and overwrites it with
// screen coordinates in 256ths of a pixel.
static void ToScreenSpace(PickupCardWork* w, s32 tx, s32 ty) {
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->posX, w->posY, w->posZ);
    w->posX = s32(sx) << 8;
    w->posY = s32(sy) << 8;
    w->screenSpace = 1;
    // Takes the card out of collision, as its position no longer means a place on the floor.
    ColliderSetDisabled(&w->collider, 1);
    AimCardAway(w->posX, w->posY, tx, ty, &w->dirX, &w->dirY, &w->distance);
    w->speed = 768;
    // From here vz is the slowing per step used by StepCardBoomerang, no longer a vertical speed.
    w->vz = 2;
    // The touch may come while a blinking card is hidden.
    w->visible = 1;
}

static void StepFlightLook(PickupCardWork* w) {
    w->angle = u8(w->angle + 32);
    // Moves a sixteenth of the way to 64 each step. From 0 it goes 4, 7, 10 and stops at 49, where
    // 15 >> 4 is 0, so the card tilts but does not turn edge-on.
    w->flipAngleY = u8(w->flipAngleY + ((64 - w->flipAngleY) >> 4));
    w->flipAngleX = 0;
    // Grows from 128 in steps of 3 and ends at 257, the first value above 255.
    if (w->scale <= 255) w->scale = s16(w->scale + 3);
    UpdateScales(w);
    TaskPoolUpdate(&w->tasks);
}

static u8 FlyPickupCardToDeck(void* work, Task*) {
    PickupCardWork* w = static_cast<PickupCardWork*>(work);
    // A card still in flight when the battle ends is removed without being handed over.
    if (gBtlWork->phase == BTL_PHASE_END) return 0;
    if (StepCardBoomerang(&w->posX, &w->posY, &w->dirX, &w->dirY, &w->speed, &w->vz, &w->distance, DECK_CORNER_X << 8,
                          DECK_CORNER_Y << 8)) {
        // Checked again although FloorUpdate saw it at the touch, since the card arrives many
        // updates later.
        if (CardBattleState* s = gCardBattleState) {
            if (IsGimmickCard(w->cardId))
                s->pickedGimmickCardId = u32(w->cardId);
            else
                s->pickedFriendCardId = u32(w->cardId);
        }
        return 0;
    }
    StepFlightLook(w);
    return 1;
}

static u8 FloorUpdate(PickupCardWork* w, Task* task, PickupKind kind) {
    if (kind != PICKUP_UMBRALS && gBtlWork->phase == BTL_PHASE_END) return 0;
    // Friend cards follow the battle's current gravity, while gimmick cards use a fixed one.
    const s32 gravity = kind == PICKUP_FRIEND ? gBtlWork->gravity : GIMMICK_GRAVITY;
    if (Bounce(w, gravity)) {
        if (!gCardBattleState) return 1;  // nobody to hand the card to: it stays
        ToScreenSpace(w, DECK_CORNER_X << 8, DECK_CORNER_Y << 8);
        SetTaskUpdate(task, FlyPickupCardToDeck);
        return 1;
    }
    // In the tutorial a friend card waits for the player without running down its timer.
    if (kind == PICKUP_FRIEND && (gBtlWork->flags & BTL_FLAG_TUTORIAL)) return 1;
    if (!StepCardTimeout(w)) {
        // Gives back the place that CreateGimmickCardTask took, so another can drop.
        if (kind == PICKUP_GIMMICK && gCardBattleState) gCardBattleState->gimmickCardCount--;
        return 0;
    }
    return 1;
}

// ---- The enemy card ----------------------------------------------------------------

static u8 FlyUmbralsCardToPlayer(void* work, Task*) {
    PickupCardWork* w = static_cast<PickupCardWork*>(work);
    w->angle = u8(w->angle + 32);
    s32 px, py;
    PlayerScreenPosition(&px, &py);
    // Covers an eighth of the remaining distance, read anew each update so that the card follows a
    // moving player.
    w->posX += (px - w->posX) >> 3;
    w->posY += (py - w->posY) >> 3;
    w->scaleX = s16(w->scaleX - 10);
    w->scaleY = s16(w->scaleY - 10);
    // Size ends the flight, not arrival. From 256 it takes 25 updates of 10 to reach 6.
    return w->scaleX > 10;
}

static u8 WaitUmbralsCardName(void* work, Task* task) {
    PickupCardWork* w = static_cast<PickupCardWork*>(work);
    w->timer++;
    TaskPoolUpdate(&w->tasks);
    if (w->timer >= NAME_FRAMES) SetTaskUpdate(task, FlyUmbralsCardToPlayer);
    return 1;
}

static u8 FlyUmbralsCardToCenter(void* work, Task* task) {
    PickupCardWork* w = static_cast<PickupCardWork*>(work);
    if (StepCardBoomerang(&w->posX, &w->posY, &w->dirX, &w->dirY, &w->speed, &w->vz, &w->distance, SCREEN_CENTER_X << 8,
                          SCREEN_CENTER_Y << 8)) {
        w->angle = w->flipAngleX = w->flipAngleY = 0;
        // Arrival is reported within 8 pixels, so the card is set exactly on the centre, upright
        // and at full size.
        w->posX = SCREEN_CENTER_X << 8;
        w->posY = SCREEN_CENTER_Y << 8;
        w->scaleX = w->scaleY = 256;
        const CardDef* def = w->cardDef;
        CreateCardNameDisplay(&w->tasks, def ? PrizeRom(def->name) : nullptr);
        w->priority = 50;
        // The timer is reused to count the frames for which the name is shown.
        w->timer = 0;
        SetTaskUpdate(task, WaitUmbralsCardName);
        return 1;
    }
    StepFlightLook(w);
    return 1;
}

// ---- Task functions ------------------------------------------------------------------

static void Friend_card_0(void* work, const void* arg) {
    PickupInit(static_cast<PickupCardWork*>(work), static_cast<const GimmickCardArgs*>(arg), PICKUP_FRIEND);
}
static u8 Friend_card_1(void* work, Task* task) {
    return FloorUpdate(static_cast<PickupCardWork*>(work), task, PICKUP_FRIEND);
}
static void Umbrals_card_0(void* work, const void* arg) {
    PickupInit(static_cast<PickupCardWork*>(work), static_cast<const GimmickCardArgs*>(arg), PICKUP_UMBRALS);
}
// The enemy card has no timeout and keeps bouncing after the battle has ended.
static u8 Umbrals_card_1(void* work, Task* task) {
    PickupCardWork* w = static_cast<PickupCardWork*>(work);
    if (!Bounce(w, GIMMICK_GRAVITY)) return 1;
    // Given before the flight begins, so the card is kept even if the task ends before the
    // animation does.
    ObtainCard(u16(w->cardId));
    ToScreenSpace(w, SCREEN_CENTER_X << 8, SCREEN_CENTER_Y << 8);
    SetTaskUpdate(task, FlyUmbralsCardToCenter);
    return 1;
}
static void Gimmick_card_0(void* work, const void* arg) {
    PickupInit(static_cast<PickupCardWork*>(work), static_cast<const GimmickCardArgs*>(arg), PICKUP_GIMMICK);
}
static u8 Gimmick_card_1(void* work, Task* task) {
    return FloorUpdate(static_cast<PickupCardWork*>(work), task, PICKUP_GIMMICK);
}

static void DrawPickup(PickupCardWork* w, bool digit) {
    // A hidden card also skips its shadow and its child tasks.
    if (!w->visible) return;
    s16 sx, sy;
    u16 flags = 0;
    if (w->screenSpace) {
        sx = s16(w->posX >> 8);
        sy = s16(w->posY >> 8);
    } else {
        // Only a card on the floor is sorted against the scene by its y; in screen space the flags
        // stay 0.
        flags = GetBattleSpritePriorityFlags(w->posY);
        WorldToScreen(&sx, &sy, w->posX, w->posY, w->posZ);
    }
    ObjAffine* affine = AllocObjAffine(w->angle, w->scaleX, w->scaleY, 1);
    const CardDef* def = w->cardDef;
    const CardBackRecord* backs = static_cast<const CardBackRecord*>(PrizeAsset(ASSET_CARD_BACKS));
    const u16* backFrame = backs ? static_cast<const u16*>(PrizeRom(backs[w->backCategory].gfx)) : nullptr;
    ObjTiles* backTiles = w->tiles;
    if (!backTiles && gCardBattleState) backTiles = gCardBattleState->tiles[w->backCategory];
    sy = s16(sy - 8);
    DrawSprite(sx, sy, backFrame, backTiles, w->palette, affine, flags, w->priority);
    if (def)
        DrawSprite(sx, sy, static_cast<const u16*>(PrizeRom(def->gfx)), w->tiles2, w->palette2, affine, flags,
                   u16(w->priority + 1));
    if (digit && def)
        DrawSprite(sx, sy, PrizeFrame(ASSET_CARD_VALUE_DIGIT_FRAMES, def->value % 10), w->tiles3, w->palette, affine,
                   flags, u16(w->priority - 2));
    if (!w->screenSpace) {
        // The shadow shrinks by 2 per pixel of height, from 204 on the floor. At 16 pixels up,
        // 4096 >> 7 is 32 and the scale 172; the lower limit of 2 keeps it above zero for high
        // cards.
        s32 s = 204 - ((w->floor - w->posZ) >> 7);
        if (s < 2) s = 2;
        s16 hx, hy;
        // Projected with the floor height instead of posZ, so the shadow stays on the ground under
        // the card.
        WorldToScreen(&hx, &hy, w->posX, w->posY, w->floor);
        DrawSprite(hx, hy, PrizeFrame(ASSET_BTL_SHADOW_FRAMES, 0), w->tiles4, w->palette3, AllocObjAffine(0, s, s, 1),
                   flags, u16(w->priority + 2));
    }
    TaskPoolDraw(&w->tasks);
}

static void PickupCardDraw(void* work) { DrawPickup(static_cast<PickupCardWork*>(work), true); }
static void Umbrals_card_2(void* work) { DrawPickup(static_cast<PickupCardWork*>(work), false); }

extern const TaskDesc gTaskDescFriendCard = {"Friend_card",  Friend_card_0,     Friend_card_1,
                                             PickupCardDraw, PickupCardDestroy, sizeof(PickupCardWork)};
extern const TaskDesc gTaskDescUmbralsCard = {"Umbrals_card", Umbrals_card_0, Umbrals_card_1,
                                              Umbrals_card_2, UmbralsDestroy, sizeof(PickupCardWork)};
extern const TaskDesc gTaskDescGimmickCard = {"Gimmick_card", Gimmick_card_0,    Gimmick_card_1,
                                              PickupCardDraw, PickupCardDestroy, sizeof(PickupCardWork)};

// ---- Creation calls ------------------------------------------------------------------

static Task* CreatePickup(TaskPool* pool, const TaskDesc* desc, s16 x, s16 y, s16 z, s32 cardId) {
    // Callers pass whole pixels; the task works in 256ths, so 100 becomes 25600.
    const GimmickCardArgs args = {s32(x) << 8, s32(y) << 8, s32(z) << 8, cardId};
    Task* t = pool ? TaskCreate(pool, desc, &args) : nullptr;
    if (!t) PortLog("battle: could not create %s", desc->name);
    return t;
}

void CreateFriendCardTask(TaskPool* pool, s16 x, s16 y, s16 z, u8 index) {
    CardBattleState* s = gCardBattleState;
    // One friend card may lie on the floor at a time, and drops stop once the added count is above
    // the limit. Without a card battle nothing is dropped.
    if (!s || s->addedFriendCards[0] > FRIEND_CARDS_PER_BATTLE || s->friendCardCount != 0) return;
    if (index >= FRIEND_CARD_KINDS) return;
    const s32 id = gFriendCardBaseIds[index] + s32(GetRandom() % 9);
    // Marked after the task exists, so a failed creation does not block later drops.
    if (CreatePickup(pool, &gTaskDescFriendCard, x, y, z, id)) s->friendCardCount = 1;
}

void CreateUmbralsCardTask(TaskPool* pool, s16 x, s16 y, s16 z, u16 enemyKind) {
    const s32* ids = EnemyCardIdsOf(enemyKind);
    // An enemy kind without a card list drops nothing; otherwise the first id of its list is used.
    if (!ids) return;
    CreatePickup(pool, &gTaskDescUmbralsCard, x, y, z, ids[0]);
}

void CreateGimmickCardTask(TaskPool* pool, s16 x, s16 y, s16 z, u16 cardId) {
    CardBattleState* s = gCardBattleState;
    // A second gimmick card is refused while one is counted.
    if (!s || s->gimmickCardCount != 0) return;
    if (CreatePickup(pool, &gTaskDescGimmickCard, x, y, z, cardId)) s->gimmickCardCount = 1;
}
