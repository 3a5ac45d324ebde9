// The player's card displays as state machines: each state is the task's
// update function. Ring cards idle on the ring (placed from the swing pivot,
// ring angle and radius), deal, close toward the deck corner and act on the
// command the card battle writes; played cards move to the play spot and
// shrink away, fall when broken or fly off when refused; stocked cards sit in
// their slots, hop while they name a sleight and circle into play together.
#include <cstring>
#include <initializer_list>

#include "card/card_battle.h"
#include "card/card_display.h"
#include "card/card_hud.h"
#include "card/card_play.h"
#include "card/card_services.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "heap.h"
#include "lib/m4a.h"
#include "random.h"
#include "records/battle_work.h"

// Angles take 256 units to a turn, so this step brings the bob round once in 64 updates.
#define RING_TICK_BOB 4
#define CARD_PRIORITY_START 60
#define CARD_START_TIMER 4
#define CARD_DEAL_TIMER 8
#define CARD_PLAY_TIMER 10
#define CARD_STOCK_TIMER 8
// Scales are 8.8 with 256 as full size, so 179 is about 0.7 and the 153 below about 0.6.
#define CARD_STOCK_SCALE 179
#define CARD_STOCK_PLAY_TIMER 15
#define CARD_STOCK_HOP (2 << 8)
#define CARD_UMBRALS_X (24 << 8)
#define CARD_UMBRALS_Y (100 << 8)
#define CARD_UMBRALS_SCALE 153
#define MOVE_GIMMICK_SWITCH 140
#define FADE_MODE_GIMMICK 7

// Stock slots by stockIndex 0, 1, 2.
static constexpr s32 kStockSlotX[3] = {40 << 8, 52 << 8, 64 << 8};
#define CARD_STOCK_SLOT_Y (24 << 8)
// Doubled when used, then wrapped to a turn of 65536. Slot 0 becomes 46080, or 180 of 256; slot 1
// stays at 0, straight up; slot 2 becomes 88064, which wraps to 88 of 256.
static constexpr s32 gPlayedCardAngles[3] = {23040, 0, 44032};
static constexpr u8 kStockPlayPriority[3] = {50, 40, 60};

// The field is unsigned but states let it run to -1 or compare it with 0, so it is read back as
// signed.
static s16 Timer(const CardDisplayWork* d) { return s16(d->timer); }
static s32 Sin(u8 a) { return gSineTable[a]; }
// Cosine is the sine a quarter turn on. With a up to 255 this reads entry 319, so the table must
// run past one full turn.
static s32 Cos(u8 a) { return gSineTable[a + 64]; }

// Checks the active flag because KeldanCardDestroy calls this again for cards that a state has
// already unlinked.
static void Unlink(CardDisplayWork* d) {
    if (d->args.pool && (d->node.flags & LIST_NODE_ACTIVE)) ListPoolRemove(&d->node, d->args.pool);
}

// ---- Graphics ---------------------------------------------------------------------------

static void LoadFace(CardDisplayWork* d) {
    // An empty place uses the card back in tiles2 and leaves the face tiles and palette null.
    if (d->flags & CARD_DISP_FLAG_NO_CARD) {
        d->tiles = nullptr;
        d->palette = nullptr;
        d->tiles2 = LoadObjTiles(GetCardBackArt(d->args.listIndex).tiles2, 640);
        return;
    }
    const CardDef* def = d->cardDef;
    d->tiles2 = nullptr;
    if (!def) return;
    d->tiles = LoadObjTiles(CardBattleArt(def->tiles), 512);
    d->palette = LoadObjPalette(CardBattleArt(def->palette), 32);
}

void LoadCardDisplayGfx(CardDisplayWork* d) {
    if (d->flags & CARD_DISP_FLAG_RELOAD_GAUGE) {
        LoadKeldanReloadCardGfx(d);
        return;
    }
    LoadFace(d);
}

// Clearing the pointers lets this run twice on one card, as when LeaveScreen releases the graphics
// and KeldanCardDestroy follows.
void ReleaseCardDisplayGfx(CardDisplayWork* d) {
    for (GbaPtr<ObjTiles>* t : {&d->tiles, &d->tiles2, &d->tiles3, &d->tiles4})
        if (*t) ReleaseObjTiles(t->get());
    if (d->palette) ReleaseObjPalette(d->palette);
    d->tiles = d->tiles2 = d->tiles3 = d->tiles4 = nullptr;
    d->palette = d->palette2 = nullptr;
}

// The loaded flag guards against a second allocation over the first. It is set even when the card
// has no definition and nothing was loaded.
static void EnsureGfx(CardDisplayWork* d) {
    if (d->flags & CARD_DISP_FLAG_GFX_LOADED) return;
    LoadCardDisplayGfx(d);
    d->flags |= CARD_DISP_FLAG_GFX_LOADED;
}

// Swaps the face for the 256-byte stock image. It leaves the loaded flag alone, so the caller must
// set it.
static void LoadSmallImage(CardDisplayWork* d) {
    ReleaseCardDisplayGfx(d);
    if (const CardDef* def = d->cardDef) {
        d->tiles = LoadObjTiles(CardBattleArt(def->tiles2), 256);
        d->palette = LoadObjPalette(CardBattleArt(def->palette2), 32);
    }
}

// Brings the full face back in place of the stock image when a stocked card starts to play.
void RefreshKeldanCardDisplayGfx(CardDisplayWork* d) {
    ReleaseObjGfx(&d->tiles, &d->palette);
    LoadFace(d);
}

bool IsCardDisplayOffScreen(const CardDisplayWork* d) {
    const s32 x = d->x >> 8, y = d->y >> 8;
    return x < -16 || x > 256 || y < -32 || y > 192;
}

// Dispatch leaves the command at STOCK, so a stocked card returns here at once. Otherwise a trip
// off screen and back would replace its small image with the full face.
void SyncCardDisplayGfx(CardDisplayWork* d) {
    if (d->command == CARD_DISP_COMMAND_STOCK) return;
    const bool off = IsCardDisplayOffScreen(d);
    if (!off && !(d->flags & CARD_DISP_FLAG_GFX_LOADED)) {
        LoadCardDisplayGfx(d);
        d->flags |= CARD_DISP_FLAG_GFX_LOADED;
    } else if (off && (d->flags & CARD_DISP_FLAG_GFX_LOADED)) {
        ReleaseCardDisplayGfx(d);
        d->flags &= ~CARD_DISP_FLAG_GFX_LOADED;
    }
}

// Turns the card by narrowing it, swapping sides and widening it. From 256 the width goes 192,
// 128, 64, 2; the fifth call swaps the side, and four more widen it through 66, 130 and 194 to
// 256.
void UpdateCardDisplayFlip(CardDisplayWork* d) {
    if (!(d->flags & CARD_DISP_FLAG_VISIBLE)) return;
    const bool selected = d->flags & CARD_DISP_FLAG_SELECTED;
    const bool faceDown = d->flags & CARD_DISP_FLAG_FACE_DOWN;
    if (selected == faceDown) {  // face shown but not wanted, or hidden but wanted
        // Read before the width changes, so the card is drawn once at width 2 before its side is
        // swapped.
        const bool change = d->scaleX < 3;
        d->scaleX = d->scaleX >= 67 ? d->scaleX - 64 : 2;
        if (!change) return;
        if (!selected) {
            d->flags |= CARD_DISP_FLAG_FACE_DOWN;
            if (d->flags & CARD_DISP_FLAG_GFX_LOADED) {
                ReleaseCardDisplayGfx(d);
                d->flags &= ~CARD_DISP_FLAG_GFX_LOADED;
            }
        } else {
            d->flags &= ~CARD_DISP_FLAG_FACE_DOWN;
            EnsureGfx(d);
        }
        return;
    }
    d->scaleX = d->scaleX + 64 > 256 ? 256 : d->scaleX + 64;
}

// ---- Placement and the shown value --------------------------------------------------------

void UpdateKeldanCardRingPosition(CardDisplayWork* d) {
    // Without a battle state there is no charging flag to hold back, and null is passed instead.
    UpdateCardRingPosition(d, CARD_RING_PIVOT_X, CARD_RING_PIVOT_Y,
                           gCardBattleState ? &gCardBattleState->keldanReloadCharging : nullptr);
}

// Places the card in two stages: the ring centre swings around the pivot on an 80-pixel arm, then
// the card sits on the ring around that centre. All angles have 256 units to a turn in their high
// byte, with 0 pointing up and growing clockwise.
void UpdateCardRingPosition(CardDisplayWork* d, s32 pivotX, s32 pivotY, u8* charging) {
    ApproachValue(&d->swingAngle, d->swingAngleTarget, d->swingSteps);
    if (d->swingSteps > 0) d->swingSteps--;
    // Covers half the remaining distance per call. Growing, it stops one unit short, since a gap
    // of 1 shifts to 0; shrinking, it reaches the target.
    d->ringRadius += (d->ringRadiusTarget - d->ringRadius) >> 1;
    // While the timer runs the card is moving to a new ring angle and isn't settled; the timer
    // doubles as the number of steps left.
    if (Timer(d) > 0) {
        ApproachValue(&d->ringAngle, d->ringAngleTarget, Timer(d));
        d->timer--;
        d->flags &= ~CARD_DISP_FLAG_SETTLED;
        if (charging) *charging = 0;  // no charge while the card moves
    } else {
        d->flags |= CARD_DISP_FLAG_SETTLED;
    }
    const u8 s = u8(d->swingAngle >> 8);
    d->ringCenterX = Sin(s) * 80 + pivotX;
    d->ringCenterY = pivotY - Cos(s) * 80;
    // The 32 turns the whole ring by an eighth, so ring angle 0 lies up and to the right of the
    // centre.
    const u8 a = u8((d->ringAngle >> 8) + 32);
    const s32 r = d->ringRadius >> 8;
    d->x = d->ringCenterX + Sin(a) * r;
    d->y = d->ringCenterY - Cos(a) * r;
}

// Works out the value to show from the card's own value. The effects 31, 17 and 16 return early
// and so take precedence over the room effect.
void UpdateKeldanCardValue(CardDisplayWork* d) {
    const CardDef* def = d->cardDef;
    const u8 own = def ? def->value : 0;
    switch (gBtlWork ? gBtlWork->ucEffect : 0) {
        case 31:
            d->valueModified = 1;
            // Mirrors the value around 5: 3 becomes 7 and 9 becomes 1. A 0 stays 0, as 10 - 0
            // would not be a single digit.
            d->value = own ? u8(10 - own) : 0;
            return;
        case 17:
            d->valueModified = 1;
            d->value = 0;
            return;
        case 16:
            if (d->flags & CARD_DISP_FLAG_SELECTED) {
                // Drawn anew on each call, so the selected card's value keeps changing; cards that
                // aren't selected show their own.
                d->value = u8(u16(GetRandom()) % 10);
                d->valueModified = 1;
            } else {
                d->value = own;
                d->valueModified = 0;
            }
            return;
        default: break;
    }
    d->value = own;
    // Room 9 raises attack cards, room 8 item cards that carry the item flag, and room 7 magic
    // cards. The raise is 2 and stops at 9: 3 becomes 5, 8 becomes 9.
    const u32 room = gGameState.roomEffect;
    if (room != 7 && room != 8 && room != 9) {
        d->valueModified = 0;
        return;
    }
    if (!def) return;
    const bool raised = (room == 9 && def->category == CARD_CATEGORY_ATTACK) ||
                        (room == 8 && def->category == CARD_CATEGORY_ITEM && (def->flags & CARD_DEF_FLAG_ITEM)) ||
                        (room == 7 && def->category == CARD_CATEGORY_MAGIC);
    if (!raised) return;
    d->value = u8(own + 2 > 9 ? 9 : own + 2);
    d->valueModified = 1;
}

// Eases the angle toward its target by a quarter of what is left, then places the card around its
// own centre. Used by stocked cards on their way into play.
void UpdateKeldanPlayedCardPosition(CardDisplayWork* d) {
    s32 diff = d->ringAngleTarget - d->ringAngle;
    // Takes the shorter way round. From 0 to 46080 the difference becomes -19456, to 88064 it
    // becomes 22528, so the outer two cards of a sleight spread in opposite directions.
    if (diff >= 0x7F01)
        diff -= 0x10000;
    else if (diff <= -0x7F01)
        diff += 0x10000;
    d->ringAngle += diff / 4;
    const u8 a = u8(d->ringAngle >> 8);
    const s32 r = d->ringRadius >> 8;
    d->x = d->ringCenterX + Sin(a) * r;
    d->y = d->ringCenterY - Cos(a) * r;
}

// The ring fields change meaning here: ringRadius is the upward speed, timer the pull that reduces
// it, and ringAngle a direction for the sideways drift. The spin of 0xFF wraps in 8 bits, turning
// the card by -1 per update.
void SetCardDisplayFlyOff(CardDisplayWork* d) {
    d->priority = u8(d->priority - 4);
    d->ringRadius = 0x500;
    d->timer = 256;
    d->ringAngle = -16;
    d->spinSpeed = 0xFF;
}

// ---- States -----------------------------------------------------------------------------

static u8 KeldanCardDeal(void* w, Task* task);
static u8 KeldanCardClosed(void* w, Task* task);
static u8 KeldanReloadCardClosed(void* w, Task* task);
static u8 KeldanCardMoveToPlay(void* w, Task* task);
static u8 KeldanCardWaitPlayEnd(void* w, Task* task);
static u8 KeldanCardShrinkAway(void* w, Task* task);
static u8 KeldanCardBreakFall(void* w, Task* task);
static u8 KeldanCardFlyOff(void* w, Task* task);
u8 KeldanStockMoveToSlot(void* w, Task* task);
u8 KeldanStockHold(void* w, Task* task);
static u8 KeldanStockVanish(void* w, Task* task);
static u8 KeldanUmbralsCardShow(void* w, Task* task);
static u8 KeldanGimmickCardLaunch(void* w, Task* task);
static u8 KeldanGimmickCardFly(void* w, Task* task);
static u8 KeldanGimmickCardHit(void* w, Task* task);

// Tests the gauge flag, not the reload-card flag: KeldanCardInit can set the latter on a card that
// has no gauge.
static bool IsReloadCard(const CardDisplayWork* d) { return d->flags & CARD_DISP_FLAG_RELOAD_GAUGE; }

static u8 Go(Task* task, TaskUpdateFunc state) {
    SetTaskUpdate(task, state);
    return 1;
}

// Turns the command written by the battle into a state change. The command itself stays set, and
// later states either clear it or test it again.
static u8 Dispatch(CardDisplayWork* d, Task* task) {
    switch (d->command) {
        case CARD_DISP_COMMAND_PLAY:
            EnsureGfx(d);
            UpdateKeldanCardRingPosition(d);
            // Set after the ring update, which would otherwise count it down or use it as its own
            // step count.
            d->timer = CARD_PLAY_TIMER;
            d->priority = u8(d->priority - 4);
            Unlink(d);
            return Go(task, KeldanCardMoveToPlay);
        case CARD_DISP_COMMAND_STOCK:
            EnsureGfx(d);
            d->timer = CARD_STOCK_TIMER;
            d->priority = u8(d->priority - 4);
            // Replaces the face that may just have been loaded, and releases it first.
            LoadSmallImage(d);
            d->flags |= CARD_DISP_FLAG_STOCKED | CARD_DISP_FLAG_GFX_LOADED;
            Unlink(d);
            return Go(task, KeldanStockMoveToSlot);
        case CARD_DISP_COMMAND_REMOVE:
            d->ringRadius = 0x500;
            d->timer = 256;
            Unlink(d);
            return 0;
        case CARD_DISP_COMMAND_FLY_OFF:
            // This path doesn't unlink the card; KeldanCardDestroy does so when the flight ends.
            SetCardDisplayFlyOff(d);
            UpdateKeldanCardValue(d);
            return Go(task, KeldanCardFlyOff);
        case CARD_DISP_COMMAND_UMBRALS:
            d->timer = CARD_PLAY_TIMER;
            d->priority = u8(d->priority - 4);
            Unlink(d);
            return Go(task, KeldanUmbralsCardShow);
        case CARD_DISP_COMMAND_GIMMICK:
            d->timer = CARD_PLAY_TIMER;
            d->priority = u8(d->priority - 4);
            Unlink(d);
            return Go(task, KeldanGimmickCardLaunch);
        default: UpdateKeldanCardValue(d); return 1;
    }
}

// One update on the ring. Frozen is tested first, so a frozen card neither closes nor takes
// commands; Dispatch comes last, so a played card leaves from its current place.
static u8 RingTick(CardDisplayWork* d, Task* task) {
    if (d->flags & CARD_DISP_FLAG_FROZEN) return 1;
    if (!(d->flags & CARD_DISP_FLAG_OPEN)) {
        d->flags &= ~(CARD_DISP_FLAG_FROZEN | CARD_DISP_FLAG_OPEN | CARD_DISP_FLAG_SETTLED);
        return Go(task, IsReloadCard(d) ? KeldanReloadCardClosed : KeldanCardClosed);
    }
    if (IsReloadCard(d)) UpdateKeldanReloadGauge(d);
    UpdateKeldanCardRingPosition(d);
    d->bobAngle = u8(d->bobAngle + RING_TICK_BOB);
    return Dispatch(d, task);
}

static TaskUpdateFunc IdleState(const CardDisplayWork* d) { return IsReloadCard(d) ? card_reload_1 : KeldanCardUpdate; }

u8 KeldanCardUpdate(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    if (d->flags & CARD_DISP_FLAG_DEALING) {
        EnsureGfx(d);
        d->timer = CARD_DEAL_TIMER;
        UpdateKeldanCardValue(d);
        return Go(task, KeldanCardDeal);
    }
    // A new card has a timer of 4 and lies at the deck corner. Waiting for 0 gives it time to
    // reach the ring before being off screen can end it.
    if (d->timer == 0) {
        if (IsCardDisplayOffScreen(d)) {
            Unlink(d);
            return 0;
        }
        if (!(d->flags & CARD_DISP_FLAG_GFX_LOADED)) {
            EnsureGfx(d);
            // Done before RingTick, so that a state chosen there for closing or a command replaces
            // this one.
            SetTaskUpdate(task, IsReloadCard(d) ? card_reload_1 : KeldanCardUpdateLoaded);
        }
    }
    return RingTick(d, task);
}

// The idle state once graphics are loaded. It makes the off-screen test without waiting for the
// timer.
u8 KeldanCardUpdateLoaded(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    if (IsCardDisplayOffScreen(d)) {
        Unlink(d);
        return 0;
    }
    return RingTick(d, task);
}

// Gathers a closed card toward the deck corner, halving both its radius and its distance on each
// update. Commands other than REMOVE wait in the field until the ring opens and Dispatch runs
// again.
static u8 CloseStep(CardDisplayWork* d, Task* task) {
    if (d->command == CARD_DISP_COMMAND_REMOVE) return 0;
    d->ringRadius >>= 1;
    d->x += (CARD_DECK_CORNER_X - d->x) / 2;
    d->y += (CARD_DECK_CORNER_Y - d->y) / 2;
    if (d->flags & CARD_DISP_FLAG_OPEN) {
        // Back to the ring at once: placed before the idle state's off-screen
        // test, which would otherwise end a card collapsed at the deck corner.
        SetTaskUpdate(task, IdleState(d));
        return RingTick(d, task);
    }
    return 1;
}

static u8 KeldanCardClosed(void* w, Task* task) { return CloseStep(static_cast<CardDisplayWork*>(w), task); }
static u8 KeldanReloadCardClosed(void* w, Task* task) { return CloseStep(static_cast<CardDisplayWork*>(w), task); }

static u8 KeldanCardDeal(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    // Closing in mid-deal keeps this state and its timer, so the deal goes on from there when the
    // ring opens again.
    if (!(d->flags & CARD_DISP_FLAG_OPEN)) return CloseStep(d, task);
    UpdateKeldanCardRingPosition(d);
    // The ring update has already counted once, so the timer drops by two per update and the 8
    // lasts four updates.
    if (Timer(d) > 0) d->timer--;
    if (Timer(d) > 0) return 1;
    d->flags &= ~CARD_DISP_FLAG_DEALING;
    if (IsReloadCard(d) && gCardBattleState) gCardBattleState->keldanReloadCharging = 0;
    return Go(task, IdleState(d));
}

static bool IsItemCard(const CardDisplayWork* d) { return d->cardDef && d->cardDef->category == CARD_CATEGORY_ITEM; }

// Moves the card to the play spot in ten updates. If the battle has marked it as in play it then
// waits there; if not, it is thrown on the eighth update, when old is 3, just before arriving.
static u8 KeldanCardMoveToPlay(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    const s16 old = Timer(d);
    ApproachValue(&d->x, CARD_PLAY_X, old);
    ApproachValue(&d->y, CARD_PLAY_Y, old);
    const s16 now = s16((old > 0 ? old : 0) - 1);
    d->timer = u16(now);
    if (gBtlWork->flags & BTL_FLAG_CARD_ACTIVE) {
        if (d->flags & CARD_DISP_FLAG_IN_PLAY) {
            // Tests the count after the step: old is 1 and now is 0 on the tenth update, when the
            // card arrives.
            if (now == 0) return Go(task, KeldanCardWaitPlayEnd);
        } else if (old <= 3) {
            SetCardDisplayFlyOff(d);
            d->flags |= CARD_DISP_FLAG_IN_PLAY;
            // A thrown item card gives up its slot's held mark here; other categories are left as
            // they are.
            if (IsItemCard(d) && d->args.slot) d->args.slot->held = 0;
            m4aSongNumStart(CARD_SOUND_THROWN);
            return Go(task, KeldanCardFlyOff);
        }
    } else if (old <= 3) {
        SetCardDisplayFlyOff(d);
        return Go(task, KeldanCardFlyOff);
    }
    return 1;
}

static u8 KeldanCardWaitPlayEnd(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    BtlWork* b = gBtlWork;
    // Tested before the broken flag, so a play that has ended shrinks away even if both are set.
    if (b->flags & BTL_FLAG_CARD_PLAY_ENDED) {
        d->timer = 8;
        d->spinSpeed = 8;
        if (CardBattleState* s = gCardBattleState) {
            s->activeCardCount = 0;
            s->activeValue = 0;
        }
        // PLAY_ENDED is consumed here; left set, it would end the next card's play as soon as it
        // began waiting.
        b->flags &= ~(BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_ACTIVE | BTL_FLAG_PLAYER_CARD_BUSY);
        if (b->ucEffect == 2 && d->cardDef && d->cardDef->category == CARD_CATEGORY_ATTACK) CountDownUcEffect(b);
        return Go(task, KeldanCardShrinkAway);
    }
    if (d->flags & CARD_DISP_FLAG_BROKEN) {
        SetCardDisplayFlyOff(d);
        return Go(task, KeldanCardBreakFall);
    }
    return 1;
}

// Moves to the shrink height for eight updates, then spins ever faster and loses 25 of scale per
// update. The first shrink falls on the eighth update; from 256 the tenth shrink leaves 6, below
// 26, and the task ends.
static u8 KeldanCardShrinkAway(void* w, Task*) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    ApproachValue(&d->y, CARD_SHRINK_Y, Timer(d));
    d->timer = u16((Timer(d) > 1 ? Timer(d) : 1) - 1);
    if (d->timer != 0) return 1;
    d->angle = u8(d->angle + d->spinSpeed);
    d->spinSpeed++;
    d->scaleX -= 25;
    d->scaleY -= 25;
    return d->scaleX >= 26;
}

// The card has left the screen: nothing more to draw.
static u8 LeaveScreen(CardDisplayWork* d) {
    d->flags &= ~(CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_GFX_LOADED);
    ReleaseCardDisplayGfx(d);
    // Lets go of the player's busy mark, which would otherwise stay set after the card is gone.
    gBtlWork->flags &= ~BTL_FLAG_PLAYER_CARD_BUSY;
    return 0;
}

// Throws the card up and lets it drop with half the pull of KeldanCardFlyOff. Starting at 0x500,
// the speed stays upward for ten updates and turns down on the eleventh.
static u8 KeldanCardBreakFall(void* w, Task*) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    d->command = CARD_DISP_COMMAND_NONE;
    d->y -= d->ringRadius;
    d->ringRadius -= Timer(d) >> 1;
    d->timer++;
    d->x -= 2 << 8;
    d->angle = u8(d->angle + 16);
    // The width swings between 256 and -256, a negative width being the mirrored card, so it seems
    // to turn about its upright axis. The flag holds which way the width is going.
    if (!(d->flags & CARD_DISP_FLAG_SPIN_MIRRORED)) {
        d->scaleX -= 10;
        if (d->scaleX >= 8 && d->scaleX <= 12) d->scaleX = -10;
        if (d->scaleX <= -256) {
            d->scaleX = -256;
            d->flags |= CARD_DISP_FLAG_SPIN_MIRRORED;
        }
    } else {
        d->scaleX += 10;
        if (d->scaleX >= 8 && d->scaleX <= 12) d->scaleX = 10;
        if (d->scaleX >= 256) {
            d->scaleX = 256;
            d->flags &= ~CARD_DISP_FLAG_SPIN_MIRRORED;
        }
    }
    const s32 x = d->x >> 8, y = d->y >> 8;
    if (x < -14 || x > 258 || y < -32 || y > 192) return LeaveScreen(d);
    return 1;
}

// The speed starts at 0x500 and loses 256, 257, 258 and so on, so the card rises for five updates
// and falls from the sixth. It shrinks and drifts left meanwhile.
static u8 KeldanCardFlyOff(void* w, Task*) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    d->command = CARD_DISP_COMMAND_NONE;
    d->y -= d->ringRadius;
    d->ringRadius -= Timer(d);
    d->timer++;
    // The angle of -16 becomes 240 in 8 bits, an eleventh or so of a turn short of none, which
    // makes the drift a little under one pixel per update.
    d->x -= Cos(u8(d->ringAngle));
    d->angle = u8(d->angle + d->spinSpeed);
    d->scaleX -= 5;
    d->scaleY -= 5;
    if (IsCardDisplayOffScreen(d)) return LeaveScreen(d);
    return 1;
}

// ---- Stocked cards --------------------------------------------------------------------------

u8 KeldanStockStartPlay(CardDisplayWork* d, Task* task) {
    d->timer = CARD_STOCK_PLAY_TIMER;
    d->ringRadiusTarget = 0x800;
    d->ringRadius = 0;
    d->ringAngleTarget = 2 * gPlayedCardAngles[d->stockIndex % 3];
    d->ringAngle = 0;
    // The circle starts at the card's own place with radius 0, so there is no jump. The centre
    // then travels to the play spot while the radius opens to 8 pixels.
    d->ringCenterX = d->x;
    d->ringCenterY = d->y;
    // An unopposed sleight goes straight to the waiting state, skipping the checks that could
    // throw its cards back.
    TaskUpdateFunc next = (d->flags & CARD_DISP_FLAG_UNOPPOSED) ? KeldanStockWaitPlayEnd : KeldanStockMoveToPlay;
    d->flags &= ~CARD_DISP_FLAG_STOCKED;
    RefreshKeldanCardDisplayGfx(d);
    SetTaskUpdate(task, next);
    // Runs the chosen state at once, so this update already counts as the first of the fifteen
    // steps.
    return next(d, task);
}

// The same start as the unopposed branch of KeldanStockStartPlay, but it leaves the graphics and
// the stocked flag alone and lets the first step wait for the next update.
void KeldanStockStartUnopposedPlay(CardDisplayWork* d, Task* task) {
    d->timer = CARD_STOCK_PLAY_TIMER;
    d->ringRadiusTarget = 0x800;
    d->ringRadius = 0;
    d->ringAngleTarget = 2 * gPlayedCardAngles[d->stockIndex % 3];
    d->ringAngle = 0;
    d->ringCenterX = d->x;
    d->ringCenterY = d->y;
    SetTaskUpdate(task, KeldanStockWaitPlayEnd);
}

// Open, the card heads for its slot while shrinking to 179; closed, it heads for the deck corner
// and keeps its scale.
static void MoveToStockSlot(CardDisplayWork* d) {
    const s16 steps = Timer(d);
    if (d->flags & CARD_DISP_FLAG_OPEN) {
        ApproachValue(&d->x, kStockSlotX[d->stockIndex % 3], steps);
        ApproachValue(&d->y, CARD_STOCK_SLOT_Y, steps);
        ApproachValue(&d->scaleX, CARD_STOCK_SCALE, steps);
        ApproachValue(&d->scaleY, CARD_STOCK_SCALE, steps);
    } else {
        ApproachValue(&d->x, CARD_DECK_CORNER_X, steps);
        ApproachValue(&d->y, CARD_DECK_CORNER_Y, steps);
    }
}

u8 KeldanStockMoveToSlot(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    if (gBtlWork->paused == 1) return 1;
    SyncCardDisplayGfx(d);
    MoveToStockSlot(d);
    if (Timer(d) > 0) {
        d->timer--;
        d->flags &= ~CARD_DISP_FLAG_SETTLED;
    } else {
        // Must follow MoveToStockSlot, which goes on aiming at 179 after landing; this ends the
        // update with the small image at full scale.
        d->scaleX = d->scaleY = 256;
        d->flags |= CARD_DISP_FLAG_SETTLED;
        if (d->flags & CARD_DISP_FLAG_STOCK_NAMED) {
            // Delays the first hop by 0, 8 or 16 updates, so named cards hop one after another.
            d->timer = u16(8 * d->stockIndex);
            return Go(task, KeldanStockHold);
        }
    }
    if (d->flags & CARD_DISP_FLAG_VANISH) return Go(task, KeldanStockVanish);
    if (d->command == CARD_DISP_COMMAND_PLAY) return KeldanStockStartPlay(d, task);
    d->bobAngle = u8(d->bobAngle + RING_TICK_BOB);
    return 1;
}

u8 KeldanStockHold(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    SyncCardDisplayGfx(d);
    // Once the stock no longer names a sleight, the slot state brings the card back, using
    // whatever is left in the timer as its step count.
    if (!(d->flags & CARD_DISP_FLAG_STOCK_NAMED)) return Go(task, KeldanStockMoveToSlot);
    if (d->flags & CARD_DISP_FLAG_VANISH) return Go(task, KeldanStockVanish);
    if (d->command == CARD_DISP_COMMAND_PLAY) {
        // Spreads the priorities of the three cards by 0, 3 and 6, so that cards crossing on the
        // way don't share one.
        if (!(d->flags & CARD_DISP_FLAG_UNOPPOSED)) d->priority = u8(d->priority + 3 * d->stockIndex);
        return KeldanStockStartPlay(d, task);
    }
    if (Timer(d) > 0) {
        d->timer--;
    } else if (d->flags & CARD_DISP_FLAG_OPEN) {
        // Phase 0 rises half a pixel per update and reaches the two-pixel top in four; phase 1
        // drops back in one. A rest of 16 updates follows.
        if (d->phase == 0) {
            d->y -= 0x80;
            if (d->y <= CARD_STOCK_SLOT_Y - CARD_STOCK_HOP) {
                d->y = CARD_STOCK_SLOT_Y - CARD_STOCK_HOP;
                d->phase = 1;
            }
        } else {
            d->y += 0x200;
            if (d->y >= CARD_STOCK_SLOT_Y) {
                d->y = CARD_STOCK_SLOT_Y;
                d->phase = 0;
                d->timer = 16;
            }
        }
    } else {
        MoveToStockSlot(d);
    }
    d->bobAngle = u8(d->bobAngle + RING_TICK_BOB);
    return 1;
}

// The motion of stocked cards on their way into play.
static s16 StockPlayMotion(CardDisplayWork* d) {
    // The count from before this step is returned, because the caller's throw test is made against
    // it. The card is placed last, from the centre and radius just moved.
    const s16 old = Timer(d);
    ApproachValue(&d->ringCenterX, CARD_STOCK_PLAY_X, old);
    ApproachValue(&d->ringCenterY, CARD_STOCK_PLAY_Y, old);
    ApproachValue(&d->ringRadius, d->ringRadiusTarget, old);
    ApproachValue(&d->scaleX, 256, old);
    ApproachValue(&d->scaleY, 256, old);
    d->timer = u16((old > 1 ? old : 1) - 1);
    UpdateKeldanPlayedCardPosition(d);
    return old;
}

// Besides starting the flight, this marks the stock as no longer active, since a thrown sleight
// doesn't reach the code that ends a play.
static u8 ThrowStock(CardDisplayWork* d, Task* task) {
    SetCardDisplayFlyOff(d);
    if (gCardBattleState) gCardBattleState->keldanStockActive = 0;
    return Go(task, KeldanCardFlyOff);
}

// The stock's counterpart of KeldanCardMoveToPlay: from 15 steps, cards not in play are thrown on
// the thirteenth update, and the others begin waiting on the fifteenth.
u8 KeldanStockMoveToPlay(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    const s16 old = StockPlayMotion(d);
    if (!(gBtlWork->flags & BTL_FLAG_CARD_ACTIVE)) {
        if (old <= 3) return ThrowStock(d, task);
    } else if (d->flags & CARD_DISP_FLAG_IN_PLAY) {
        if (d->timer == 0) return Go(task, KeldanStockWaitPlayEnd);
    } else if (old <= 3) {
        return ThrowStock(d, task);
    }
    return 1;
}

u8 KeldanStockWaitPlayEnd(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    // Motion continues while waiting. Unopposed cards enter this state directly and make their
    // whole way to the play spot here.
    StockPlayMotion(d);
    // Sets the drawing order from the table, overriding the changes made to the priority on the
    // way.
    d->priority = kStockPlayPriority[d->stockIndex % 3];
    CardBattleState* s = gCardBattleState;
    BtlWork* b = gBtlWork;
    if (d->flags & CARD_DISP_FLAG_BROKEN) {
        SetCardDisplayFlyOff(d);
        if (s) s->keldanStockActive = 0;
        return Go(task, KeldanCardBreakFall);
    }
    if (!(b->flags & BTL_FLAG_CARD_PLAY_ENDED)) return 1;
    d->timer = 8;
    d->spinSpeed = 8;
    if (s) {
        // Each card of the sleight takes itself off the count, and the last one clears PLAY_ENDED.
        // With three cards the count goes 2, 1, 0; clearing the flag sooner would leave the others
        // waiting.
        s->activeCardCount = u8(s->activeCardCount - 1);
        s->activeValue = 0;
        if (s->activeCardCount == 0) {
            b->flags &= ~(BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_ACTIVE);
            // Inside the last-card branch, so a sleight uses up the effect once, not once per
            // card.
            if (b->ucEffect == 15 || b->ucEffect == 28 || b->ucEffect == 47) CountDownUcEffect(b);
        }
        s->keldanStockActive = 0;
    }
    b->flags &= ~BTL_FLAG_PLAYER_CARD_BUSY;
    return Go(task, KeldanCardShrinkAway);
}

// Squeezes the card thin while stretching it. From 256 the width reaches 16 on the twentieth
// update, when the height is 496, and the slot's stocked mark is cleared as the task ends.
static u8 KeldanStockVanish(void* w, Task*) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    d->scaleX -= 12;
    d->scaleY = d->scaleY + 12 > 512 ? 512 : d->scaleY + 12;
    if (d->scaleX > 25) return 1;
    if (d->args.slot) d->args.slot->stocked = 0;
    return 0;
}

// ---- Enemy-card and gimmick-card plays --------------------------------------------------------

static u8 KeldanUmbralsCardShow(void* w, Task*) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    d->command = CARD_DISP_COMMAND_NONE;
    const s16 steps = Timer(d);
    ApproachValue(&d->x, CARD_UMBRALS_X, steps);
    ApproachValue(&d->y, CARD_UMBRALS_Y, steps);
    ApproachValue(&d->scaleX, CARD_UMBRALS_SCALE, steps);
    ApproachValue(&d->scaleY, CARD_UMBRALS_SCALE, steps);
    if (Timer(d) > 0) d->timer--;
    if (Timer(d) > 0) return 1;
    BtlWork* b = gBtlWork;
    const s32 effect = b->ucEffect;
    // The effect number indexes a table, so one outside it gives a count of 0.
    b->ucEffectCount = effect >= 0 && effect < UC_EFFECT_COUNT ? gUcEffectDefs[effect].count : 0;
    if (CardBattleState* s = gCardBattleState) {
        // Static, so the pointer handed to the new task stays valid after this function returns.
        static const u8 kSide = CARD_SIDE_KELDAN;
        TaskCreate(&s->tasks, &gTaskDescUCEffectName, &kSide);
    }
    return 0;
}

// The gimmick's screen point minus the card's position, 24.8.
static void GimmickOffset(const CardDisplayWork* d, s32* dx, s32* dy) {
    const BtlWork* b = gBtlWork;
    s16 sx, sy;
    // The screen point comes back in whole pixels and is shifted up to match the card's 24.8
    // position. It is asked for anew on each call, so a moving gimmick or view is followed.
    gCardServices.worldToScreen(&sx, &sy, b->gimmickX, b->gimmickY, b->gimmickZ);
    *dx = (s32(sx) << 8) - d->x;
    *dy = (s32(sy) << 8) - d->y;
}

// Squares are taken in 64 bits: an offset of 240 pixels is 61440 in 24.8, and its square of
// 3774873600 doesn't fit a signed 32-bit number.
static s32 Length(s32 dx, s32 dy) { return s32(IsqrtU64(u64(s64(dx) * dx) + u64(s64(dy) * dy))); }

// Direction away from the gimmick, 8.8 unit vector, in the ring centre fields.
static void AimAway(CardDisplayWork* d, s32 dx, s32 dy, s32 len) {
    // A card exactly on the gimmick has no direction, and the division below would be by zero.
    if (len <= 0) {
        d->ringCenterX = d->ringCenterY = 0;
        return;
    }
    // An offset of 3 and 4 pixels is 768 and 1024 with length 1280, giving -153 and -204: a vector
    // of length near 256 pointing away.
    d->ringCenterX = -s32(s64(dx) * 256 / len);
    d->ringCenterY = -s32(s64(dy) * 256 / len);
}

static u8 KeldanGimmickCardLaunch(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    const s16 steps = Timer(d);
    ApproachValue(&d->x, CARD_UMBRALS_X, steps);
    ApproachValue(&d->y, CARD_UMBRALS_Y, steps);
    if (Timer(d) > 0) d->timer--;
    if (Timer(d) > 0) return 1;
    s32 dx, dy;
    GimmickOffset(d, &dx, &dy);
    d->ringRadius = Length(dx, dy);
    AimAway(d, dx, dy, d->ringRadius);
    // From here ringRadiusTarget is the speed away from the gimmick, 3 pixels per update at first,
    // and ringAngleTarget the amount taken off it, which itself grows by 2.
    d->ringRadiusTarget = 0x300;
    d->angle = 0;
    d->ringAngleTarget = 25;
    BtlWork* b = gBtlWork;
    // A hold long enough to cover the flight; KeldanGimmickCardFly replaces it with 15 when the
    // card hits.
    b->hitStop = 10000;
    FadeStartOut(FADE_MODE_GIMMICK, 1);
    FadeLock();
    m4aSongNumStart(CARD_SOUND_GIMMICK_LAUNCH);
    b->flags |= BTL_FLAG_BGFX_FROZEN;
    return Go(task, KeldanGimmickCardFly);
}

// The card first backs away and then rushes in. The speed falls from 768 by 25, 27, 29 and so on,
// is still 12 on the nineteenth update and is -49 on the twentieth, when it turns toward the
// gimmick.
static u8 KeldanGimmickCardFly(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    s32 dx, dy;
    GimmickOffset(d, &dx, &dy);
    // Re-aimed while closing in, so the card homes on the gimmick; while backing away it keeps the
    // direction from the launch.
    if (d->ringRadiusTarget < 0) AimAway(d, dx, dy, Length(dx, dy));
    d->angle = u8(d->angle + 24);
    d->scaleX = d->scaleX - 12 < 25 ? 25 : d->scaleX - 12;
    d->scaleY = d->scaleY - 12 < 25 ? 25 : d->scaleY - 12;
    d->x += (d->ringRadiusTarget * d->ringCenterX) >> 8;
    d->y += (d->ringRadiusTarget * d->ringCenterY) >> 8;
    GimmickOffset(d, &dx, &dy);
    d->ringRadius = Length(dx, dy);
    d->ringRadiusTarget -= d->ringAngleTarget;
    d->ringAngleTarget += 2;
    // The distance was measured after the move. Under 0x800, eight pixels, counts as a hit.
    if (d->ringRadius >= 0x800) return 1;
    BtlWork* b = gBtlWork;
    b->hitStop = 15;
    b->freezeTimer = 15;
    m4aSongNumStart(CARD_SOUND_GIMMICK_HIT);
    return Go(task, KeldanGimmickCardHit);
}

static u8 KeldanGimmickCardHit(void* w, Task*) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    BtlWork* b = gBtlWork;
    // Waits for the hit stop to run out before undoing the fade and the background freeze that the
    // launch set up.
    if (b->hitStop != 0) return 1;
    FadeStartIn(FADE_MODE_GIMMICK, 8);
    FadeLock();
    b->flags &= ~BTL_FLAG_BGFX_FROZEN;
    if (d->cardDef && d->cardDef->move == MOVE_GIMMICK_SWITCH) gCardServices.setGimmickFlag(0);
    b->flags &= ~BTL_FLAG_GIMMICK_CARD_FLYING;
    return 0;
}

// ---- Creation and destruction -----------------------------------------------------------------

static void PlaceAtDeckCorner(CardDisplayWork* d) {
    // Not 0, so that KeldanCardUpdate lets the card travel from the corner before its off-screen
    // test applies.
    d->timer = CARD_START_TIMER;
    d->priority = CARD_PRIORITY_START;
    d->ringRadius = 0;
    d->ringRadiusTarget = CARD_RING_RADIUS;
    d->ringCenterX = CARD_RING_PIVOT_X;
    d->ringCenterY = CARD_RING_PIVOT_Y;
    d->x = CARD_DECK_CORNER_X;
    d->y = CARD_DECK_CORNER_Y;
    d->scaleX = d->scaleY = 256;
}

static void LinkDisplay(CardDisplayWork* d) {
    ListNodeInit(&d->node, d->args.pool, d);
    if (d->args.pool) ListPoolAppend(&d->node, d->args.pool);
}

// The card comes from one of three places: index 0xFFFF stands for no card, a slot supplies its
// id, and without a slot the friend card picked by the battle is used.
void KeldanCardInit(void* w, const void* arg) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    memset(d, 0, sizeof *d);
    d->args = *static_cast<const CardDisplayArgs*>(arg);
    const CardSlot* slot = d->args.slot;
    if (d->args.index == 0xFFFF) {
        d->flags = CARD_DISP_FLAG_NO_CARD;
    } else if (slot) {
        const u32 id = slot->cardId;
        // The special ids are compared whole, before the mask: it strips the deck and premium bits
        // and would cut 0xFFFE to 0x0FFE.
        if (id != CARD_ID_RELOAD && id != CARD_ID_NONE) d->cardDef = GetCardDef(u16(id & CARD_INDEX_MASK));
        if (id == CARD_ID_RELOAD) d->flags |= CARD_DISP_FLAG_RELOAD_CARD;
    } else if (CardBattleState* s = gCardBattleState) {
        d->cardDef = GetCardDef(u16(s->pickedFriendCardId & CARD_INDEX_MASK));
        // Taking the picked card clears it, so the next display made without a slot doesn't get it
        // again.
        s->pickedFriendCardId = CARD_PICKED_NONE;
    }
    d->premium = slot && (slot->cardId & CARD_FLAG_PREMIUM) ? 1 : 0;
    PlaceAtDeckCorner(d);
    d->value = d->cardDef ? d->cardDef->value : 0;
    d->valueModified = 0;
    // Adds to the flags instead of replacing them, since NO_CARD or RELOAD_CARD may have been set
    // above.
    d->flags = (d->flags & ~CARD_DISP_FLAG_SETTLED) | CARD_DISP_FLAG_OPEN;
    LinkDisplay(d);
}

void KeldanCardDestroy(void* w) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    ReleaseCardDisplayGfx(d);
    d->flags &= ~CARD_DISP_FLAG_GFX_LOADED;
    Unlink(d);
    ForgetCardDisplay(d);
}

void card_reload_0(void* w, const void* arg) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    memset(d, 0, sizeof *d);
    d->args = *static_cast<const CardDisplayArgs*>(arg);
    ReloadGauge* g = static_cast<ReloadGauge*>(EwramAlloc(sizeof(ReloadGauge)));
    // The allocation can fail; the null is stored as it is, and card_reload_3 checks for it before
    // freeing.
    if (g) memset(g, 0, sizeof *g);
    d->reloadGauge = g;
    PlaceAtDeckCorner(d);
    d->flags = CARD_DISP_FLAG_RELOAD_GAUGE | CARD_DISP_FLAG_RELOAD_CARD | CARD_DISP_FLAG_OPEN;
    if (gCardBattleState) gCardBattleState->keldanReloadCharging = 0;
    LinkDisplay(d);
}

// Stays the update function through both idle phases and picks between them by flag: not yet
// loaded or being dealt goes to KeldanCardUpdate, otherwise to the loaded state.
u8 card_reload_1(void* w, Task* task) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    if (!(d->flags & CARD_DISP_FLAG_GFX_LOADED) || (d->flags & CARD_DISP_FLAG_DEALING))
        return KeldanCardUpdate(d, task);
    return KeldanCardUpdateLoaded(d, task);
}

void card_reload_3(void* w) {
    CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    // The shared teardown knows nothing of the gauge, so its memory is freed here afterwards.
    KeldanCardDestroy(d);
    if (d->reloadGauge) EwramFree(d->reloadGauge);
    d->reloadGauge = nullptr;
    if (gBtlWork) gBtlWork->flags &= ~BTL_FLAG_RELOAD_CHARGING;
}

const TaskDesc gTaskDescCardKeldan = {"card", KeldanCardInit,    KeldanCardUpdate,
                                      card_2, KeldanCardDestroy, sizeof(CardDisplayWork)};
// Same states and work as an ordinary card; only the draw function differs.
const TaskDesc gTaskDescCardNotHave = {"card_not_have", KeldanCardInit,    KeldanCardUpdate,
                                       card_not_have_2, KeldanCardDestroy, sizeof(CardDisplayWork)};
const TaskDesc gTaskDescCardReload = {"card_reload", card_reload_0, card_reload_1,
                                      card_reload_2, card_reload_3, sizeof(CardDisplayWork)};
