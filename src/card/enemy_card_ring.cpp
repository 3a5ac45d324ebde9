// The enemy's card ring: a card of a slot list dealt onto a small ring on the
// right, which closes toward the enemy's deck corner and takes the same
// commands as the player's ring cards (play, stock, throw, a sideways slide).
// An older form: nothing in the game creates it.
#include <cstring>

#include "card/card_display.h"
#include "card/card_side_motion.h"
#include "card/enemy_card.h"
#include "engine_math.h"
#include "listpool.h"
#include "records/battle_work.h"

// Runs one card display as a task whose update function is its current state. card_enemy_0 fills
// the CardDisplayWork and links it into its list; card_enemy_1 then keeps the card on the ring and
// turns its flags and command into moves to other states. The deal, the closed state and the two
// slides lead back to card_enemy_1, while play, stock and throw first take the card out of the
// list. Positions, radius and ring angle are 8.8 fixed point. The states share one timer, so it is
// set just before a state that counts with it is entered.
#define ENEMY_RING_CARD_X (220 << 8)
#define ENEMY_RING_CARD_Y (132 << 8)
#define ENEMY_RING_PRIORITY 80
#define ENEMY_RING_TIMER 4
#define ENEMY_RING_DEAL_FRAMES 8
#define ENEMY_RING_PLAY_TIMER 16
#define ENEMY_RING_STOCK_TIMER 8
#define ENEMY_RING_ANGLE_OFFSET 224
#define ENEMY_RING_BOB 4
#define ENEMY_SLIDE_SPEED 3
#define ENEMY_SLIDE_PHASE_STEP 8

struct EnemyCardLayout {
    s32 x, y;
};
// The stock slots by stockIndex.
static constexpr EnemyCardLayout sEnemyCardLayout[CARD_STOCK_MAX] = {
    {220 << 8, 48 << 8}, {220 << 8, 68 << 8}, {220 << 8, 88 << 8}};

static CardDisplayWork* Card(void* w) { return static_cast<CardDisplayWork*>(w); }
// A timer with bit 15 set reads as negative and so counts as run out in the tests for more than 0.
static s16 Timer(const CardDisplayWork* d) { return s16(d->timer); }

static u8 Go(Task* task, TaskUpdateFunc state) {
    SetTaskUpdate(task, state);
    return 1;
}

static void Unlink(CardDisplayWork* d) {
    if (d->args.pool && (d->node.flags & LIST_NODE_ACTIVE)) ListPoolRemove(&d->node, d->args.pool);
}

// The two special ids are compared whole, before the mask cuts the id down to a catalog index. For
// them and for a null slot card_enemy_0 falls back to a value of 0.
const CardDef* LookupEnemyCardDef(const CardSlot* slot) {
    if (!slot || slot->cardId == CARD_ID_RELOAD || slot->cardId == CARD_ID_NONE) return nullptr;
    return GetCardDef(u16(slot->cardId & CARD_INDEX_MASK));
}

void LinkEnemyCardDisplay(CardDisplayWork* d) {
    ListNodeInit(&d->node, d->args.pool, d);
    if (d->args.pool) ListPoolAppend(&d->node, d->args.pool);
}

void card_enemy_0(void* w, const void* arg) {
    CardDisplayWork* d = Card(w);
    memset(d, 0, sizeof *d);
    d->args = *static_cast<const CardDisplayArgs*>(arg);
    d->cardDef = LookupEnemyCardDef(d->args.slot);
    d->value = d->cardDef ? d->cardDef->value : 0;
    d->priority = ENEMY_RING_PRIORITY;
    d->timer = ENEMY_RING_TIMER;
    d->scaleX = d->scaleY = 256;
    d->x = ENEMY_RING_CARD_X;
    d->y = ENEMY_RING_CARD_Y;
    d->ringCenterX = ENEMY_CARD_RING_CENTER_X;
    d->ringCenterY = ENEMY_CARD_RING_CENTER_Y;
    d->ringRadiusTarget = CARD_RING_RADIUS;
    d->flags = CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_OPEN;
    LinkEnemyCardDisplay(d);
}

void UpdateEnemyCardRingPosition(CardDisplayWork* d) {
    d->ringRadius += (d->ringRadiusTarget - d->ringRadius) >> 1;
    if (Timer(d) > 0) {
        ApproachValue(&d->ringAngle, d->ringAngleTarget, Timer(d));
        d->timer--;
        d->flags &= ~CARD_DISP_FLAG_SETTLED;
    } else {
        d->flags |= CARD_DISP_FLAG_SETTLED;
    }
    // The angle's high byte counts 256 steps a turn, with 0 pointing up. At ringAngle 0 the sum is
    // 224, 32 steps short of the top, so the card sits up and to the left of the centre; adding 64
    // turns the sine into a cosine.
    const u8 a = u8((d->ringAngle >> 8) + ENEMY_RING_ANGLE_OFFSET);
    const s32 r = d->ringRadius >> 8;
    d->x = d->ringCenterX + gSineTable[a] * r;
    d->y = d->ringCenterY - gSineTable[u8(a + 64)] * r;
}

u8 DispatchEnemyCardCommand(CardDisplayWork* d, Task* task) {
    switch (d->command) {
        case CARD_DISP_COMMAND_PLAY:
            d->timer = ENEMY_RING_PLAY_TIMER;
            Unlink(d);
            return Go(task, EnemyUsecard_1);
        case CARD_DISP_COMMAND_STOCK:
            d->timer = ENEMY_RING_STOCK_TIMER;
            d->flags &= ~CARD_DISP_FLAG_SETTLED;
            d->flags |= CARD_DISP_FLAG_STOCKED;
            Unlink(d);
            return Go(task, EnemyStockMoveToSlot);
        case CARD_DISP_COMMAND_FLY_OFF:
        case CARD_DISP_COMMAND_REMOVE:
            ThrowEnemyCard(d);
            Unlink(d);
            return Go(task, EnemyCardFlyOff);
        // A sliding card stays in its list, since it returns to the ring. The phase must start at
        // 0 because the way back ends when it wraps to 0 again.
        case CARD_DISP_COMMAND_SLIDE_OUT: d->phase = 0; return Go(task, EnemyCardSlideOut);
        default: return 1;
    }
}

u8 card_enemy_1(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    if (!(d->flags & CARD_DISP_FLAG_VISIBLE) && (d->flags & CARD_DISP_FLAG_GFX_LOADED)) {
        ReleaseCardDisplayGfx(d);
        d->flags &= ~CARD_DISP_FLAG_GFX_LOADED;
        d->flags |= CARD_DISP_FLAG_FACE_DOWN;
    }
    UpdateCardDisplayFlip(d);
    // A pending deal is taken before a closed ring. EnemyCardDeal tests OPEN itself and leaves
    // DEALING set when it goes to the closed state, so a reopened card is dealt afresh.
    if (d->flags & CARD_DISP_FLAG_DEALING) {
        d->timer = ENEMY_RING_DEAL_FRAMES;
        return Go(task, EnemyCardDeal);
    }
    if (!(d->flags & CARD_DISP_FLAG_OPEN)) {
        d->flags &= ~CARD_DISP_FLAG_SETTLED;
        return Go(task, EnemyCardClosed);
    }
    UpdateEnemyCardRingPosition(d);
    d->bobAngle = u8(d->bobAngle + ENEMY_RING_BOB);
    return DispatchEnemyCardCommand(d, task);
}

u8 EnemyCardDeal(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    if (!(d->flags & CARD_DISP_FLAG_OPEN)) return Go(task, EnemyCardClosed);
    UpdateEnemyCardRingPosition(d);
    if (Timer(d) > 0) return 1;
    d->flags &= ~CARD_DISP_FLAG_DEALING;
    return Go(task, card_enemy_1);
}

u8 EnemyCardClosed(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    if (d->command == CARD_DISP_COMMAND_REMOVE) {
        Unlink(d);
        return 0;
    }
    // The radius shrinks while closed, so the ring grows out of its centre on reopening. x and y
    // cover half the remaining way per update: x goes 220, 240, 250, 255 toward 260.
    d->ringRadius >>= 1;
    d->x += (ENEMY_CARD_CLOSED_X - d->x) / 2;
    d->y += (ENEMY_CARD_CLOSED_Y - d->y) / 2;
    if (d->flags & CARD_DISP_FLAG_OPEN) return Go(task, card_enemy_1);
    return 1;
}

u8 EnemyStockMoveToSlot(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    if (gBtlWork && gBtlWork->paused == 1) return 1;
    const EnemyCardLayout& slot = sEnemyCardLayout[d->stockIndex % CARD_STOCK_MAX];
    CardMotionApproach(d, slot.x, slot.y);
    if (Timer(d) > 0) {
        d->timer--;
        d->flags &= ~CARD_DISP_FLAG_SETTLED;
    } else {
        d->flags |= CARD_DISP_FLAG_SETTLED;
    }
    if (d->command == CARD_DISP_COMMAND_PLAY) return KeldanStockStartPlay(d, task);
    d->bobAngle = u8(d->bobAngle + ENEMY_RING_BOB);
    return 1;
}

// Half a sine turn out to the right, half a turn back.
static void Slide(CardDisplayWork* d) {
    // Phases 0 to 120 take 16 updates and add up to about 30 pixels; phases 128 to 248 take the
    // same amount back.
    d->x += ENEMY_SLIDE_SPEED * gSineTable[d->phase];
    d->phase = u8(d->phase + ENEMY_SLIDE_PHASE_STEP);
}

u8 EnemyCardSlideOut(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    Slide(d);
    if (d->phase >= 128) return Go(task, EnemyCardSlideBack);
    return 1;
}

u8 EnemyCardSlideBack(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    Slide(d);
    if (d->phase != 0) return 1;
    // The command is still SLIDE_OUT here; left as it is, card_enemy_1 would start the slide over.
    d->command = CARD_DISP_COMMAND_NONE;
    return Go(task, card_enemy_1);
}

const TaskDesc gTaskDescCardEnemy = {"card_enemy",  card_enemy_0,     card_enemy_1,
                                     EnemyCardDraw, EnemyCardDestroy, sizeof(CardDisplayWork)};
