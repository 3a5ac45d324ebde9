// Enemy cards: the card an enemy plays, its display and its resolution
// against the card or stock in play.
#include "asset_addresses.h"
#include "card/boss_card.h"
#include "card/card_battle.h"
#include "card/card_display.h"
#include "card/card_play.h"
#include "card/card_side_motion.h"
#include "card/deck_menu.h"
#include "card/enemy_card.h"
#include "engine_math.h"
#include "game_state.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "listpool.h"
#include "port/port.h"
#include "port/wideview.h"
#include "random.h"
#include "records/battle_work.h"
#include "sprite.h"

// Plays a card for an enemy and resolves it at once against the play in progress. UseEnemyCard
// creates a display task whose init picks the card and its value; the card then enters a free
// play, breaks the current one, ties with it or stays out. Later updates only animate that result:
// the card approaches, then waits for the play to end, falls when broken, or flies off. The play
// lives in gCardBattleState and the flags of gBtlWork, and the opponent-busy flag stays set until
// the card's exit clears it. Two older forms share the motion but choose and break by their own
// rules.
#define ENEMY_CARD_SOUND_WIN 203
#define ENEMY_CARD_SOUND_TIE 204
// Positions are pixels shifted left by 8; EnemyCardDraw shifts them back.
#define ENEMY_CARD_X (220 << 8)
#define ENEMY_CARD_Y (136 << 8)
#define ENEMY_CARD_RING_RADIUS (36 << 8)
#define ENEMY_CARD_PRIORITY 50
#define ENEMY_CARD_MOVE_PRIORITY 80
#define ENEMY_CARD_APPROACH 10
#define ENEMY_CARD_THROW_AT 2  // a card that does not play is thrown after 8 frames
#define ROOM_EFFECT_ENEMY_CARDS_UP 1
#define ROOM_EFFECT_ENEMY_CARDS_DOWN 2
// Effects of the player side that still protect the play from a break.
#define UC_EFFECT_GUARD_ATTACK 2
#define UC_EFFECT_GUARD_ITEMS 29
#define UC_EFFECT_GUARD_CURE 20
#define UC_EFFECT_LOWER_BREAKER 48
#define MOVE_CURE_1 22

static const s32* EnemyCardList(u16 kind, u8* count) {
    // A kind without a list gives null and a count of 0, so callers can test the count alone. The
    // count table is read only when a list exists.
    const s32* ids = EnemyCardIdsOf(kind);
    *count = ids ? gEnemyCardCounts[kind] : 0;
    return ids;
}

// The card to play: the only one; the drawn index outside monster-boss
// battles (and the draw of the next one); a random one when the boss card's
// value lies past the list; else the card the value names.
static s32 ChooseEnemyCard(const s32* ids, u8 n, s16 bossValue) {
    // A single card is played whatever the boss value says, and no random number is drawn.
    if (n == 1) return ids[0];
    CardBattleState* s = gCardBattleState;
    if (bossValue == BOSS_CARD_NO_VALUE) {
        u8 i = s ? s->nextEnemyCardIndex : 0;
        // The index was drawn at an earlier use, perhaps for an enemy with a longer list: index 4
        // with three cards becomes 2, the last one.
        if (i >= n) i = u8(n - 1);
        if (s) s->nextEnemyCardIndex = u8(GetRandom() % n);
        return ids[i];
    }
    // With three cards, values 1 to 3 name ids[0] to ids[2], while 4 or more picks at random.
    if (bossValue > n) return ids[GetRandom() % n];
    // A value below 1 names no card; the first one stands in.
    return ids[bossValue >= 1 ? bossValue - 1 : 0];
}

// The catalog value as the room changes it.
static void SetEnemyCardValue(CardDisplayWork* d) {
    s32 v = d->cardDef ? d->cardDef->value : 0;
    d->valueModified = 0;
    if (gGameState.roomEffect == ROOM_EFFECT_ENEMY_CARDS_UP) {
        // The limit is 9, so 8 and 9 both end at 9. The value counts as modified even when the
        // limit leaves it unchanged.
        v = v + 2 > 9 ? 9 : v + 2;
        d->valueModified = 1;
    } else if (gGameState.roomEffect == ROOM_EFFECT_ENEMY_CARDS_DOWN) {
        // The limit is 1, so a 0 also becomes 1 and loses the power of a 0 to break any value in
        // UseEnemyCard.
        v = v - 2 < 1 ? 1 : v - 2;
        d->valueModified = 1;
    }
    d->value = u8(v);
}

static void SetUpEnemyCardDisplay(CardDisplayWork* d, const CardDisplayArgs* args) {
    *d = CardDisplayWork{};
    // The callers build their args on the stack, so the work keeps its own copy for as long as the
    // task lives.
    d->args = *args;
    d->enemyKind = u16(args->variant);
    d->priority = ENEMY_CARD_PRIORITY - 4;
    d->timer = ENEMY_CARD_APPROACH;
    d->scaleX = d->scaleY = 256;
    d->bobAngle = u8(GetRandom());
    d->flags = CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_SELECTED;
    d->ringRadiusTarget = ENEMY_CARD_RING_RADIUS;
    d->ringCenterX = d->x = ENEMY_CARD_X;
    d->ringCenterY = d->y = ENEMY_CARD_Y;
}

void EnemyUsecard_0(void* w, const void* arg) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    const CardDisplayArgs* args = static_cast<const CardDisplayArgs*>(arg);
    SetUpEnemyCardDisplay(d, args);
    u8 n;
    const s32* ids = EnemyCardList(d->enemyKind, &n);
    // The boss value travels in the u16 index field; the cast back to s16 restores a negative one.
    // Without a list, cardDef stays null and the value becomes 0.
    if (ids && n) d->cardDef = GetCardDef(u16(ChooseEnemyCard(ids, n, s16(args->index))));
    SetEnemyCardValue(d);
    LoadCardDisplayGfx(d);
    // EnemyCardDraw shows nothing until this flag is set, so it follows the load.
    d->flags |= CARD_DISP_FLAG_GFX_LOADED;
}

// ---- Resolution -----------------------------------------------------------------

static bool InPlayHas(bool (*test)(const CardDef*)) {
    const CardBattleState* s = gCardBattleState;
    // Looks at no more than six entries and skips empty ones or those without a definition. One
    // match is enough.
    for (u8 i = 0; i < s->activeCardCount && i < 6; i++) {
        const CardDisplayWork* c = s->activeCards[i];
        if (c && c->cardDef && test(c->cardDef)) return true;
    }
    return false;
}
// Friend cards can share the item category, so the flag is what keeps them out.
static bool IsPlainItem(const CardDef* def) {
    return def->category == CARD_CATEGORY_ITEM && !(def->flags & CARD_DEF_FLAG_FRIEND);
}
static bool IsFirstCure(const CardDef* def) { return def->move == MOVE_CURE_1; }

// The player's effect in force that keeps the play from breaking.
static bool PlayIsProtected() {
    const CardBattleState* s = gCardBattleState;
    switch (gBtlWork->ucEffect) {
        case UC_EFFECT_GUARD_ATTACK: {
            // Only the first card counts here, and an active stock loses the protection even when
            // it starts with an attack card.
            const CardDisplayWork* first = s->activeCards[0];
            return first && first->cardDef && first->cardDef->category == CARD_CATEGORY_ATTACK && !s->keldanStockActive;
        }
        case UC_EFFECT_GUARD_ITEMS: return InPlayHas(IsPlainItem);
        case UC_EFFECT_GUARD_CURE: return InPlayHas(IsFirstCure);
        default: return false;
    }
}

// Makes the card the sole one in play and takes the play from the player. The caller sets
// activeValue itself. CARD_DISP_FLAG_IN_PLAY later tells EnemyUsecard_1 to wait with the card
// rather than throw it.
static void EnterPlay(CardDisplayWork* d) {
    BtlWork* w = gBtlWork;
    CardBattleState* s = gCardBattleState;
    s->activeCards[0] = d;
    s->activeCardCount = 1;
    w->keldanOwnsPlay = 0;
    d->flags |= CARD_DISP_FLAG_IN_PLAY;
    w->flags |= BTL_FLAG_CARD_PLAY_START | BTL_FLAG_CARD_ACTIVE;
}

static void BreakPlay(CardDisplayWork* d, s32 e) {
    BtlWork* w = gBtlWork;
    CardBattleState* s = gCardBattleState;
    // Kept in a local because activeValue is overwritten below.
    s32 a = s->activeValue;
    w->flags |= BTL_FLAG_CARD_BREAK;
    // The old cards are marked before EnterPlay replaces activeCards[0]; otherwise the first one
    // would never learn that it was broken.
    for (u8 i = 0; i < s->activeCardCount && i < 6; i++)
        if (CardDisplayWork* c = s->activeCards[i]) c->flags |= CARD_DISP_FLAG_BROKEN;
    // On a tie both sides lose: the old cards are broken and the play is closed. The new card
    // never gets the in-play flag, so EnemyUsecard_1 throws it away. A 0 against a 0 is also a
    // tie.
    if (e == a) {
        m4aSongNumStart(ENEMY_CARD_SOUND_TIE);
        w->flags &= ~(BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_ACTIVE | BTL_FLAG_CARD_PLAY_START);
        w->keldanOwnsPlay = 0;
        TraceCardRule("enemy card tie", 0);
        return;
    }
    // Not clamped: a full stock of nines broken by a 0 gives -27.
    w->breakDifference = s8(e != 0 ? a - e : -a);
    m4aSongNumStart(ENEMY_CARD_SOUND_WIN);
    w->flags &= ~BTL_FLAG_CARD_PLAY_ENDED;
    if (w->ucEffect == UC_EFFECT_LOWER_BREAKER) {
        // The winner keeps only its lead: an 8 that breaks a 5 stays in play as a 3, and its drawn
        // digit changes too. A winning 0 stays 0.
        if (e != 0) {
            d->value = u8(e - a);
            s->activeValue = s16(e - a < 0 ? 0 : e - a);
        } else {
            s->activeValue = 0;
        }
        // Each break made under this effect uses up part of its count.
        CountDownUcEffect(w);
    } else {
        s->activeValue = s16(e);
    }
    EnterPlay(d);
    AddBreakDarkPoints();
    TraceCardRule("enemy card break", w->breakDifference);
}

// Decides the outcome within the call, reading the value that the task's init has just set. The
// later updates must not decide it again.
void UseEnemyCard(u16 kind) {
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    u8 n;
    if (!s || !w || !EnemyCardList(kind, &n) || n == 0) return;  // kind 53 has no card
    CardDisplayArgs args = {nullptr, nullptr, kind, u16(sBossCardValue), CARD_LIST_MAIN, 0};
    Task* task = TaskCreate(&s->tasks, &gTaskDescEnemyUsecard, &args);
    // Leaving here, before any flag or value is set, keeps the battle state as it was.
    if (!task) {
        PortLog("card: no room for an enemy card");
        return;
    }
    CardDisplayWork* d = static_cast<CardDisplayWork*>(task->work.get());
    s32 e = d->value;
    // Cleared by EndBusy when the card has fallen or flown off, or by EnemyCardWaitPlayEnd when
    // its play ends.
    w->flags |= BTL_FLAG_OPPONENT_CARD_BUSY;
    s->enemyCardUsed = 1;
    TraceCardRule("enemy card value", e);
    // With no play in progress any card enters, even a 0.
    if (!(w->flags & BTL_FLAG_CARD_ACTIVE)) {
        s->activeValue = s16(e);
        // Against an active value of 7, a 0, 7, 8 or 9 gets through and a 6 does not. A card that
        // fails, or meets a protected play, changes nothing and is thrown by EnemyUsecard_1.
        EnterPlay(d);
    } else if ((e == 0 || e >= s->activeValue) && !PlayIsProtected()) {
        BreakPlay(d, e);
    }
    d->flags |= CARD_DISP_FLAG_SELECTED;
    d->flags &= ~CARD_DISP_FLAG_SETTLED;
}

// ---- The older forms ------------------------------------------------------------

static void SetUpOlderForm(CardDisplayWork* d, const CardDisplayArgs* args, s32 id) {
    SetUpEnemyCardDisplay(d, args);
    d->flags |= CARD_DISP_FLAG_FACE_DOWN;
    // Starts at pixel 256, beyond the right edge of the 240-pixel GBA screen, in place of the
    // usual 220.
    d->x = 256 << 8;
    // A longer approach than the main form: a card that does not play is thrown after 14 frames,
    // when the timer reaches 2.
    d->timer = 16;
    d->cardDef = GetCardDef(u16(id));
    // Takes the catalog value directly, so the room effects do not change it.
    d->value = d->cardDef ? d->cardDef->value : 0;
}

void EnemyUsecardByIndexInit(void* w, const void* arg) {
    const CardDisplayArgs* args = static_cast<const CardDisplayArgs*>(arg);
    u8 n;
    const s32* ids = EnemyCardList(u16(args->variant), &n);
    u16 i = args->index;
    // An index past the list becomes a random one. Testing n first avoids a division by zero.
    if (n && i >= n) i = u16(GetRandom() % n);
    SetUpOlderForm(static_cast<CardDisplayWork*>(w), args, ids && n ? ids[i] : 0);
}

void EnemyUsecardRandomInit(void* w, const void* arg) {
    const CardDisplayArgs* args = static_cast<const CardDisplayArgs*>(arg);
    u8 n;
    const s32* ids = EnemyCardList(u16(args->variant), &n);
    // Here the index field is a count: 3 picks among the first three cards, and a count above the
    // list's length means the whole list.
    u16 among = args->index < n ? args->index : n;
    SetUpOlderForm(static_cast<CardDisplayWork*>(w), args, ids && among ? ids[GetRandom() % among] : 0);
}

// Plays a card by the older rules. Only a strictly higher value breaks, so a 7 needs an 8 or 9, a
// 0 has no special power and an equal card changes nothing. The needsEnded and allowed conditions
// limit breaking only; a free play accepts the card regardless.
static void UseOlderForm(const TaskDesc* desc, u16 kind, u16 index, bool needsEnded, bool allowed) {
    CardBattleState* s = gCardBattleState;
    BtlWork* w = gBtlWork;
    u8 n;
    if (!s || !w || !EnemyCardList(kind, &n) || n == 0) return;
    CardDisplayArgs args = {nullptr, nullptr, kind, index, CARD_LIST_MAIN, 0};
    Task* task = TaskCreate(&s->tasks, desc, &args);
    if (!task) return;
    CardDisplayWork* d = static_cast<CardDisplayWork*>(task->work.get());
    w->flags |= BTL_FLAG_OPPONENT_CARD_BUSY;
    if (!(w->flags & BTL_FLAG_CARD_ACTIVE)) {
        s->activeValue = d->value;
        EnterPlay(d);
    } else if (bool(w->flags & BTL_FLAG_CARD_PLAY_ENDED) == needsEnded && allowed && s->activeValue < d->value) {
        for (u8 i = 0; i < s->activeCardCount && i < 6; i++)
            if (CardDisplayWork* c = s->activeCards[i]) c->flags |= CARD_DISP_FLAG_BROKEN;
        m4aSongNumStart(ENEMY_CARD_SOUND_WIN);
        w->flags |= BTL_FLAG_CARD_BREAK;
        s->activeValue = d->value;
        EnterPlay(d);
    }
    d->flags |= CARD_DISP_FLAG_SELECTED;
}

// Can break only a play that has not been flagged as ended, and not under the attack guard. The
// pointer is tested here because the argument is evaluated before UseOlderForm makes its own
// check.
void UseEnemyCardByIndex(u16 kind, u16 index) {
    UseOlderForm(&gTaskDescEnemyUsecardByIndex, kind, index, false,
                 gCardBattleState && gCardBattleState->keldanUcEffect != UC_EFFECT_GUARD_ATTACK);
}

// The reverse of the form above: it breaks only a play already flagged as ended, and only while
// the attack guard is in force.
void UseRandomEnemyCard(u16 kind, u16 count) {
    UseOlderForm(&gTaskDescEnemyUsecardRandom, kind, count, true,
                 gBtlWork && gBtlWork->ucEffect == UC_EFFECT_GUARD_ATTACK);
}

// ---- The display's states -------------------------------------------------------

void ThrowEnemyCard(CardDisplayWork* d) {
    // The two random arguments range from -16 to 16 and from -2 to 2; the second is passed as a
    // u8, so -2 arrives as 254.
    CardMotionThrow(d, s32(GetRandom() % 33) - 16, u8(s32(GetRandom() % 5) - 2));
}

// Passes a motion's result through and frees the opponent once that result is 0.
static u8 EndBusy(u8 stays) {
    if (!stays && gBtlWork) gBtlWork->flags &= ~BTL_FLAG_OPPONENT_CARD_BUSY;
    return stays;
}

u8 EnemyUsecard_1(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    d->priority = ENEMY_CARD_MOVE_PRIORITY;
    CardMotionApproach(d, CARD_PLAY_X, CARD_PLAY_Y);
    if (d->timer > 0) d->timer--;
    // Both flags are needed: a card that entered play, but whose play has since been closed, takes
    // the throw branch. A card broken during its approach still finishes it, and
    // EnemyCardWaitPlayEnd then finds the broken flag.
    if ((gBtlWork->flags & BTL_FLAG_CARD_ACTIVE) && (d->flags & CARD_DISP_FLAG_IN_PLAY)) {
        if (d->timer == 0) SetTaskUpdate(task, EnemyCardWaitPlayEnd);
    } else if (d->timer <= ENEMY_CARD_THROW_AT) {
        ThrowEnemyCard(d);
        SetTaskUpdate(task, EnemyCardFlyOff);
    }
    return 1;
}

u8 EnemyCardWaitPlayEnd(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    BtlWork* bw = gBtlWork;
    // Tested before the broken flag, so a card whose play has ended shrinks away even if it was
    // also broken.
    if (bw->flags & BTL_FLAG_CARD_PLAY_ENDED) {
        d->timer = 8;
        d->spinSpeed = 8;
        if (gCardBattleState) {
            gCardBattleState->activeCardCount = 0;
            gCardBattleState->activeValue = 0;
        }
        // The opponent is freed before the shrinking starts, which is why EnemyCardShrinkAway does
        // not go through EndBusy.
        bw->flags &= ~(BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_ACTIVE | BTL_FLAG_OPPONENT_CARD_BUSY);
        SetTaskUpdate(task, EnemyCardShrinkAway);
    } else if (d->flags & CARD_DISP_FLAG_BROKEN) {
        // The play's count and value are left alone, since they may already belong to the card
        // that broke this one.
        ThrowEnemyCard(d);
        SetTaskUpdate(task, EnemyCardBreakFall);
    }
    return 1;
}

u8 EnemyCardShrinkAway(void* w, Task*) { return CardMotionShrinkAway(static_cast<CardDisplayWork*>(w)); }
u8 EnemyCardBreakFall(void* w, Task*) { return EndBusy(CardMotionBreakFall(static_cast<CardDisplayWork*>(w), 2, 20)); }
u8 EnemyCardFlyOff(void* w, Task*) { return EndBusy(CardMotionFlyOff(static_cast<CardDisplayWork*>(w))); }

static const u16* RomFrame(u32 addr) {
    // An address outside the ROM range gives null, and the caller then leaves out that sprite.
    return addr >= ROM_START && addr < ROM_END ? GBA_PTR(const u16, addr) : nullptr;
}

void EnemyCardDraw(void* w) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    const CardBattleState* s = gCardBattleState;
    constexpr u32 kShown = CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_GFX_LOADED;
    // Returns before PortHudBegin, so every begin is matched by the PortHudEnd at the bottom.
    if ((d->flags & kShown) != kShown || (d->flags & CARD_DISP_FLAG_FACE_DOWN) || !s || !d->cardDef) return;
    PortHudBegin(2, 1);
    u8 doubleSize = (d->flags & CARD_DISP_FLAG_DOUBLE_SIZE) ? 1 : 0;
    ObjAffine* affine = AllocObjAffine(d->angle, d->scaleX, d->scaleY, doubleSize);
    s16 x = s16(d->x >> 8);
    // The bob is added only to the drawn position; d->y keeps the path the motion code works on.
    s16 y = s16((d->y >> 8) + (gSineTable[d->bobAngle] >> 8));
    const auto* backs = static_cast<const CardBackRecord*>(DeckAsset(ASSET_ENEMY_CARD_BACKS));
    // The mask keeps the tile index between 0 and 3.
    u8 category = d->cardDef->category & 3;
    if (backs)
        if (const u16* frame = RomFrame(backs[0].gfx))
            DrawSprite(x, y, frame, s->tiles[category], s->palette, affine, 0x410, u16(d->priority - 1));
    if (const u16* face = RomFrame(d->cardDef->gfx))
        DrawSprite(x, y, face, d->tiles, d->palette, affine, 0x410, d->priority);
    if (const u16* digit = DeckAssetFrame(ASSET_CARD_VALUE_DIGIT_FRAMES, d->value % 10)) {
        // A value changed by the room is drawn with its own tiles and palette.
        ObjTiles* tiles = d->valueModified ? s->tiles7.get() : s->tiles5.get();
        ObjPalette* palette = d->valueModified ? s->palette2.get() : s->palette.get();
        DrawSprite(x, y, digit, tiles, palette, affine, 0x410, u16(d->priority - 2));
    }
    PortHudEnd();
}

void EnemyCardDestroy(void* w) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    // Taken before ReleaseCardDisplayGfx, so releasing it does not depend on what that call leaves
    // in the field.
    ObjPalette* palette2 = d->palette2;
    ReleaseCardDisplayGfx(d);
    // A ring card still in its slot list leaves it.
    if (d->args.pool && (d->node.flags & LIST_NODE_ACTIVE)) ListPoolRemove(&d->node, d->args.pool);
    if (palette2) ReleaseObjPalette(palette2);
}

// The three descriptors differ only in their init function; update, draw and destroy are shared,
// so a change to those affects the older forms as well.
const TaskDesc gTaskDescEnemyUsecard = {"EnemyUsecard", EnemyUsecard_0,   EnemyUsecard_1,
                                        EnemyCardDraw,  EnemyCardDestroy, sizeof(CardDisplayWork)};
const TaskDesc gTaskDescEnemyUsecardByIndex = {"EnemyUsecard", EnemyUsecardByIndexInit, EnemyUsecard_1,
                                               EnemyCardDraw,  EnemyCardDestroy,        sizeof(CardDisplayWork)};
const TaskDesc gTaskDescEnemyUsecardRandom = {"EnemyUsecard", EnemyUsecardRandomInit, EnemyUsecard_1,
                                              EnemyCardDraw,  EnemyCardDestroy,       sizeof(CardDisplayWork)};
