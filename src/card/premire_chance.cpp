// The premium roulette and its cards. The wheel task owns the slot array and
// gCardListWork; each card is a task that follows its position's slot angle.
#include "card/premire_chance.h"

#include <cstring>

#include "bg_anim.h"
#include "btl_effect_defs.h"
#include "card/card_battle.h"
#include "card/card_collection.h"
#include "card/card_def.h"
#include "card/card_display.h"
#include "card/card_name_display.h"
#include "card/deck.h"
#include "card/prize_assets.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "player_progression.h"
#include "port/harness.h"
#include "port/port.h"
#include "sprite.h"

// Runs a roulette over the active deck in which the card at the marked position turns premium. The
// wheel task collects the cards, creates a task for each, and then goes through opening, spinning,
// stopping, result and closing by swapping its own update function; B leads from spinning straight
// to closing. It steers the cards by writing their position, steps and state, and each card turns
// these into movement, graphics and its own change of update function. The cards link themselves
// into the list in gCardListWork, which therefore has to exist before the first card is created
// and until the last one is destroyed.
#define SONG_STOP 106
#define SONG_CANCEL 104
#define SONG_ADVANCE 101
#define SPIN_DELAY_START 10
// An advance lasts as many frames as the delay: 10 for the first, one fewer each time, then 4 from
// the seventh on.
#define SPIN_DELAY_FULL 4
#define SLIDE_STEPS 16
// Equals the two opening slides of SLIDE_STEPS frames each. The wheel starts spinning once the
// cards have grown and the spin no longer moves the bars or the title, so a shorter growth would
// leave the title short of its place.
#define CARD_GROW_STEPS 32
#define CARD_RADIUS 104
#define CARD_OFF_ANGLE (-32)
#define RESULT_AFTER 30
#define RESULT_INPUT_AFTER 8
#define WON_STEPS 8
#define LOST_STEPS 10
#define WON_X 120
#define WON_Y 70
#define PREMIUM_FRAME 4
#define EFFECT_POOL 24
#define PIPWICK_FLAG_ROULETTE 245
#define CARD_CATEGORY_MASK_ITEM_ENEMY 0xFE
#define VISIBLE_POSITIONS 9

// Allocated by Premire_Chance_0 and freed by Premire_Chance_3; null means that no wheel is open.
// There is one such pointer, so two wheels can't run side by side.
CardListWork* gCardListWork;

// Both tables are indexed by wheel position and must stay the same length. The priority is 0 at
// position 3 and rises with the distance from it on either side.
static constexpr s16 sPremireChanceCardAngles[VISIBLE_POSITIONS] = {0, 11, 23, 34, 46, 57, 68, 79, 90};
static constexpr u8 sPremireChanceCardPriorities[VISIBLE_POSITIONS] = {6, 4, 2, 0, 2, 4, 6, 8, 12};

// Positions outside 0-8 share one angle off the left edge, where cards wait until they come round
// again.
static s16 SlotAngle(s8 position) {
    return position >= 0 && position < VISIBLE_POSITIONS ? sPremireChanceCardAngles[position] : CARD_OFF_ANGLE;
}

// ---- Collecting the cards ----------------------------------------------------------

static bool IsEligible(u16 entry) {
    // The deck holds indices into gCardCollection, so the range is checked before the lookup.
    if (entry >= CARD_COLLECTION_SIZE) return false;
    const u16 id = gCardCollection[entry];
    if (id == CARD_ID_NONE || (id & CARD_FLAG_PREMIUM)) return false;
    const CardDef* def = GetCardDef(id);
    // Masking off the low bit makes one test reject both category 2 and category 3.
    return def && (def->category & CARD_CATEGORY_MASK_ITEM_ENEMY) != 2;
}

// Fills slots in deck order and returns how many were used, or 0 without an active deck or an
// eligible card. The array needs room for DECK_CARD_CAPACITY or PREMIRE_CHANCE_MIN_CARDS entries,
// whichever is larger. With eligible cards at deck places 0, 1 and 2, the second pass appends 0,
// 1, 2, 0, 1, 2, 0 to reach ten. Its n > 0 test is what keeps a deck with nothing eligible from
// looping forever.
u8 CollectPremireChanceSlots(CardSlot* slots) {
    const Deck* deck = GetActiveDeck();
    if (!deck) return 0;
    u8 n = 0;
    auto add = [&](u16 i) {
        CardSlot& s = slots[n];
        s = {};
        s.cardId = gCardCollection[deck->cards[i]] & CARD_INDEX_MASK;
        // The place in the deck, not in the collection. Repeated cards share it, so whichever copy
        // wins, the same deck card is converted.
        s.index = i;
        s.held = n;  // the starting position
        n++;
    };
    for (u16 i = 0; i < DECK_CARD_CAPACITY; i++)
        if (deck->cards[i] != DECK_SLOT_HOLE && IsEligible(deck->cards[i])) add(i);
    // A short deck repeats its cards in deck order up to ten.
    for (u16 i = 0; n > 0 && n < PREMIRE_CHANCE_MIN_CARDS; i = u16((i + 1) % DECK_CARD_CAPACITY))
        if (deck->cards[i] != DECK_SLOT_HOLE && IsEligible(deck->cards[i])) add(i);
    return n;
}

// ---- Card graphics -------------------------------------------------------------------

static void ReleaseP(GbaPtr<ObjPalette>& p) {
    if (ObjPalette* q = p) {
        // Object palettes follow the 16 background banks, hence the 16 added to the index. The
        // exclusion is lifted while the index can still be read, or the next user of that bank
        // would inherit it.
        FadeSetPaletteExcluded(q->index + 16, 0);
        ReleaseObjPalette(q);
    }
    p = nullptr;
}

static void Trace(const char* what, s32 value) {
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u roulette %s %d", unsigned(gFrameCounter), what, int(value));
}

// Pairs with ReleaseP, which lifts the exclusion again. A palette that fails to load comes back as
// null with nothing excluded.
static ObjPalette* LoadExcludedPalette(const void* src) {
    ObjPalette* p = LoadObjPalette(src, 32);
    if (p) FadeSetPaletteExcluded(p->index + 16, 1);
    return p;
}

// The back's frame and tiles frame the face as on the card ring.
static const CardBackRecord* BackOf(const CardDef* def) {
    const CardBackRecord* backs = static_cast<const CardBackRecord*>(PrizeAsset(ASSET_CARD_BACKS));
    if (!backs || !def) return nullptr;
    const bool companion = def->flags & (CARD_DEF_FLAG_SUMMON | CARD_DEF_FLAG_FRIEND);
    // Companion cards use record 1 whatever their category; for the rest the mask keeps the index
    // within 0-3.
    return &backs[companion ? 1 : def->category & 3];
}

// Called every frame while a card is in view, so gfxLoaded makes repeated calls do nothing. Cards
// out of view give their tiles and palettes back, which limits how much object memory a large deck
// needs at once.
static void LoadPremireChanceCardGfx(PremireChanceCardWork* w) {
    if (w->gfxLoaded) return;
    const CardDef* def = static_cast<const CardDef*>(static_cast<const void*>(w->cardDef));
    const CardBackRecord* back = static_cast<const CardBackRecord*>(static_cast<const void*>(w->cardBack));
    w->tiles2 = back ? LoadObjTiles(PrizeRom(back->tiles), 640) : nullptr;
    w->palette3 = LoadExcludedPalette(PrizeAsset(ASSET_CARD00_PALETTE));
    w->tiles = def ? LoadObjTiles(PrizeRom(def->tiles), 512) : nullptr;
    w->palette2 = LoadExcludedPalette(def ? PrizeRom(def->palette) : nullptr);
    w->tiles3 = LoadObjTiles(PrizeAsset(ASSET_CARD_VALUE_DIGIT_TILES), 480);
    w->tiles5 = LoadObjTiles(PrizeAsset(ASSET_CARD_PREMIUM_VALUE_DIGIT_TILES), 320);
    w->palette = LoadExcludedPalette(PrizeAsset(ASSET_BSTATES_PALETTE));
    // Set whatever the loads returned, so a load that failed isn't tried again until the card has
    // been released.
    w->gfxLoaded = 1;
}

// Leaves tiles4 alone; the winner's animation tiles are freed in PremireChanceCard_3.
static void ReleasePremireChanceCardGfx(PremireChanceCardWork* w) {
    if (!w->gfxLoaded) return;
    ReleaseObjGfx(&w->tiles, nullptr);
    ReleaseObjGfx(&w->tiles2, nullptr);
    ReleaseObjGfx(&w->tiles3, nullptr);
    ReleaseObjGfx(&w->tiles5, nullptr);
    ReleaseP(w->palette);
    ReleaseP(w->palette2);
    ReleaseP(w->palette3);
    w->gfxLoaded = 0;
}

// Places the card on a circle around the bottom left corner of the screen. With a sine table in
// 256ths, angle 0 and radius 104 give x = 0 and y = 159 - (26623 >> 8) = 56. The cast to u8 turns
// -32 into 224, and since the cosine is read 64 entries further on, the table must reach index
// 319.
static void PlaceOnArc(PremireChanceCardWork* w) {
    const u8 a = u8(w->angle);
    w->x = s16((gSineTable[a] * w->radius) >> 8);
    w->y = s16(159 - ((w->radius * gSineTable[a + 64] - 1) >> 8));
}

// ---- A card ----------------------------------------------------------------------------

static u8 UpdatePremireChanceCardSpin(void* work, Task* task);

// Starts the card at its slot's angle with radius 0, so that all cards fan out from the corner.
// What it needs from the slot is copied, and it then joins the shared list through which the wheel
// finds it.
static void PremireChanceCard_0(void* work, const void* arg) {
    PremireChanceCardWork* w = static_cast<PremireChanceCardWork*>(work);
    const CardSlot* slot = static_cast<const CardSlot*>(arg);
    memset(w, 0, sizeof(*w));
    const CardDef* def = GetCardDef(u16(slot->cardId));
    w->cardDef = def;
    w->cardBack = BackOf(def);
    w->cardId = u16(slot->cardId);
    w->deckIndex = slot->index;
    w->position = s8(slot->held);
    w->angle = SlotAngle(w->position);
    w->radius = 0;
    w->x = 0;
    w->y = 160;
    w->steps = CARD_GROW_STEPS;
    w->state = PREMIRE_CARD_GROWING;
    w->scaleX = w->scaleY = 256;
    ListNodeInit(&w->node, &gCardListWork->cards, w);
    ListPoolAppend(&w->node, &gCardListWork->cards);
}

// Grows the radius to its full size over 32 frames. Cards beyond the visible positions grow too,
// but without graphics, so all cards reach zero steps on the same frame. Changing the state to
// PREMIRE_CARD_TURNING is what tells Premire_Chance_1 that the spin can start.
static u8 PremireChanceCard_1(void* work, Task* task) {
    PremireChanceCardWork* w = static_cast<PremireChanceCardWork*>(work);
    s32 r = w->radius;
    ApproachValue(&r, CARD_RADIUS, w->steps);
    w->radius = s16(r);
    w->steps--;
    PlaceOnArc(w);
    if (w->position >= 0 && w->position < VISIBLE_POSITIONS)
        LoadPremireChanceCardGfx(w);
    else
        ReleasePremireChanceCardGfx(w);
    if (w->steps == 0) {
        w->state = PREMIRE_CARD_TURNING;
        SetTaskUpdate(task, UpdatePremireChanceCardSpin);
    }
    return 1;
}

static u8 UpdatePremireChanceCardAnim(void* work, Task*) {
    PremireChanceCardWork* w = static_cast<PremireChanceCardWork*>(work);
    if (w->anim.frames) {
        w->gfx = AnimUpdate(&w->anim);
        // The digit changes to the premium one when the animation reaches this frame; without an
        // animation it changes at once.
        if (AnimGetFrame(&w->anim) >= PREMIUM_FRAME) w->premium = 1;
    } else {
        w->premium = 1;
    }
    return 1;
}

static u8 StartPremireChanceCardAnim(void* work, Task* task) {
    PremireChanceCardWork* w = static_cast<PremireChanceCardWork*>(work);
    w->tiles4 = AllocObjTiles(640, w);
    AnimInit(&w->anim, static_cast<const AnimTableEntry*>(PrizeAsset(ASSET_CARD_PREMIUM_ANIMS)),
             static_cast<const AnimGfxEntry*>(PrizeAsset(ASSET_CARD_PREMIUM_FRAMES)));
    if (w->anim.anims) AnimStart(&w->anim, 0, 0);
    SetTaskUpdate(task, UpdatePremireChanceCardAnim);
    // Runs the first update in the same frame, so gfx is already set when the card is next drawn.
    return UpdatePremireChanceCardAnim(work, task);
}

// Moves x and y directly and leaves the arc, so angle and radius no longer matter for the winner.
// The animation takes over in the frame after the last step.
static u8 UpdatePremireChanceCardToCenter(void* work, Task* task) {
    PremireChanceCardWork* w = static_cast<PremireChanceCardWork*>(work);
    s32 x = w->x, y = w->y;
    ApproachValue(&x, WON_X, w->steps);
    ApproachValue(&y, WON_Y, w->steps);
    w->x = s16(x);
    w->y = s16(y);
    if (w->steps > 0) w->steps--;
    if (w->steps == 0) SetTaskUpdate(task, StartPremireChanceCardAnim);
    return 1;
}

// Clears the stage around the winner: positions 0-2 leave on the left and 4-7 go down past the
// bottom edge, while other positions keep their angle. Angle 68 is just over a quarter turn of 64,
// which puts y below 160. ApproachValue is still called after the steps run out, so it has to
// accept zero.
static u8 UpdatePremireChanceCardMoveAway(void* work, Task*) {
    PremireChanceCardWork* w = static_cast<PremireChanceCardWork*>(work);
    s32 target = w->angle;
    if (w->position >= 0 && w->position <= 2)
        target = CARD_OFF_ANGLE;
    else if (w->position >= 4 && w->position <= 7)
        target = 68;
    s32 a = w->angle;
    ApproachValue(&a, target, w->steps);
    w->angle = s16(a);
    if (w->steps > 0) w->steps--;
    PlaceOnArc(w);
    if (u16(w->x) > 240 || u16(w->y) > 160) ReleasePremireChanceCardGfx(w);
    return 1;
}

// Follows the position the wheel assigns and watches the state for the verdict. The wheel updates
// itself before its cards, so a new position or state takes effect in the same frame.
static u8 UpdatePremireChanceCardSpin(void* work, Task* task) {
    PremireChanceCardWork* w = static_cast<PremireChanceCardWork*>(work);
    if (w->position < 0 || w->position >= VISIBLE_POSITIONS) {
        // Jumps instead of gliding, so a card that wraps to position 0 enters from the left and
        // doesn't sweep back across the arc. With at least ten cards on the wheel, each passes
        // through such a position on every round.
        w->angle = CARD_OFF_ANGLE;
    } else {
        s32 a = w->angle;
        ApproachValue(&a, SlotAngle(w->position), w->steps);
        w->angle = s16(a);
    }
    if (w->steps > 0) w->steps--;
    PlaceOnArc(w);
    // The cast makes negative coordinates large, so one comparison catches both edges: x = -74
    // becomes 65462.
    if (u16(w->x) > 240 || u16(w->y) > 160)
        ReleasePremireChanceCardGfx(w);
    else
        LoadPremireChanceCardGfx(w);
    // Positions are distinct and all move on the same frame, so just one card writes this at a
    // time and the last write is the card that stopped there.
    if (w->position == PREMIRE_CHANCE_MARKED_POSITION && gCardListWork) gCardListWork->selectedCard = w;
    if (w->state == PREMIRE_CARD_LOST) {
        w->steps = LOST_STEPS;
        SetTaskUpdate(task, UpdatePremireChanceCardMoveAway);
    } else if (w->state == PREMIRE_CARD_WON) {
        w->steps = WON_STEPS;
        SetTaskUpdate(task, UpdatePremireChanceCardToCenter);
        // The winner makes its first move now; the losers start in the next frame.
        return UpdatePremireChanceCardToCenter(work, task);
    }
    return 1;
}

static void PremireChanceCard_2(void* work) {
    PremireChanceCardWork* w = static_cast<PremireChanceCardWork*>(work);
    // Cancelled cards vanish at once, while the bars and the title still slide out.
    if (w->state == PREMIRE_CARD_CANCELLED || !w->gfxLoaded) return;
    const u16 p = w->position >= 0 && w->position < VISIBLE_POSITIONS ? sPremireChanceCardPriorities[w->position] : 12;
    const CardDef* def = static_cast<const CardDef*>(static_cast<const void*>(w->cardDef));
    const CardBackRecord* back = static_cast<const CardBackRecord*>(static_cast<const void*>(w->cardBack));
    ObjAffine* affine = AllocObjAffine(0, w->scaleX, w->scaleY, 1);
    // Face, back, digit and effect use falling offsets of 70 to 67 on top of the position's
    // priority, so position 3 gets 67-70 and its neighbours 69-72.
    if (def)
        DrawSprite(w->x, w->y, static_cast<const u16*>(PrizeRom(def->gfx)), w->tiles, w->palette2, affine, 0x400,
                   u16(p + 70));
    if (back)
        DrawSprite(w->x, w->y, static_cast<const u16*>(PrizeRom(back->gfx)), w->tiles2, w->palette3, affine, 0x400,
                   u16(p + 69));
    const u8 value = def ? def->value % 10 : 0;
    if (w->premium)
        DrawSprite(w->x, w->y, PrizeFrame(ASSET_CARD_PREMIUM_VALUE_DIGIT_FRAMES, value), w->tiles5, w->palette, affine,
                   0x400, u16(p + 68));
    else
        DrawSprite(w->x, w->y, PrizeFrame(ASSET_CARD_VALUE_DIGIT_FRAMES, value), w->tiles3, w->palette3, affine, 0x400,
                   u16(p + 68));
    if (w->state == PREMIRE_CARD_WON && w->gfx)
        DrawSpriteAllocatedTiles(w->x, w->y, w->gfx, w->tiles4, w->palette, nullptr, 0x400, u16(p + 67));
}

// Needs gCardListWork to be alive so that it can unlink the card. Clearing selectedCard first
// keeps GetPremireSelectedCardDef from following a pointer to a destroyed card.
static void PremireChanceCard_3(void* work) {
    PremireChanceCardWork* w = static_cast<PremireChanceCardWork*>(work);
    ReleasePremireChanceCardGfx(w);
    ReleaseObjGfx(&w->tiles4, nullptr);
    if (gCardListWork) {
        if (gCardListWork->selectedCard == w) gCardListWork->selectedCard = nullptr;
        ListPoolRemove(&w->node, &gCardListWork->cards);
    }
}

extern const TaskDesc gTaskDescPremireChanceCard = {"Premire Chance Card", PremireChanceCard_0,
                                                    PremireChanceCard_1,   PremireChanceCard_2,
                                                    PremireChanceCard_3,   sizeof(PremireChanceCardWork)};

// ---- The wheel ------------------------------------------------------------------------

static PremireChanceCardWork* FirstCard() {
    return gCardListWork ? static_cast<PremireChanceCardWork*>(ListPoolFirst(&gCardListWork->cards)) : nullptr;
}
static PremireChanceCardWork* NextCard(PremireChanceCardWork* c) {
    return static_cast<PremireChanceCardWork*>(ListPoolNext(&c->node));
}

static void UpdatePools(PremireChanceWork* w) {
    TaskPoolUpdate(&w->tasks);
    if (gCardListWork) TaskPoolUpdate(&gCardListWork->effectTasks);
}

static void AnimateCursors(PremireChanceWork* w) {
    if (w->anim.frames) w->gfx = AnimUpdate(&w->anim);
    if (w->anim2.frames) w->gfx2 = AnimUpdate(&w->anim2);
}

// Loads the graphics, collects the cards and creates their tasks, then sets the start values for
// the opening slides. If either allocation fails no pool is set up, and the first update ends the
// task.
static void Premire_Chance_0(void* work, const void*) {
    PremireChanceWork* w = static_cast<PremireChanceWork*>(work);
    memset(w, 0, sizeof(*w));
    gCardListWork = static_cast<CardListWork*>(EwramAlloc(sizeof(CardListWork)));
    CardSlot* slots = static_cast<CardSlot*>(EwramAlloc(sizeof(CardSlot) * PREMIRE_CHANCE_SLOTS));
    w->slots = slots;
    // Premire_Chance_3 destroys the pools whenever this block exists, even if the slots could not
    // be allocated, so it must find zeroes there and not leftover memory.
    if (gCardListWork) memset(gCardListWork, 0, sizeof(CardListWork));
    if (slots) memset(slots, 0, sizeof(CardSlot) * PREMIRE_CHANCE_SLOTS);

    w->tiles2 = LoadObjTiles(PrizeAsset(ASSET_SMALL_HAND_CURSOR_TILES), 288);
    w->palette2 = LoadExcludedPalette(PrizeAsset(ASSET_SMALL_HAND_CURSOR_PALETTE));
    AnimInit(&w->anim, static_cast<const AnimTableEntry*>(PrizeAsset(ASSET_SMALL_HAND_CURSOR_ANIMS)),
             static_cast<const AnimGfxEntry*>(PrizeAsset(ASSET_SMALL_HAND_CURSOR_FRAMES)));
    if (w->anim.anims) AnimStart(&w->anim, 0, 0);
    // Bytes of title tiles per language, so PrizeLanguage must return 0-4.
    static constexpr u16 kTitleBytes[5] = {960, 832, 960, 960, 768};
    w->tiles = LoadObjTiles(PrizeAssetByLanguage(ASSET_PREMIRE_CHANCE_TITLE_TILES_BY_LANGUAGE),
                            kTitleBytes[PrizeLanguage()]);
    w->palette = LoadExcludedPalette(PrizeAsset(ASSET_PREMIRE_CHANCE_PALETTE));
    w->tiles5 = LoadObjTiles(PrizeAsset(ASSET_PREMIRE_CHANCE_BAR_TILES), 960);
    w->tiles3 = LoadObjTiles(PrizeAsset(ASSET_CARD_SELECT_BOX_TILES), 960);
    w->palette3 = LoadExcludedPalette(PrizeAsset(ASSET_CARD_SELECT_BOX_PALETTE));
    AnimInit(&w->anim2, static_cast<const AnimTableEntry*>(PrizeAsset(ASSET_CARD_SELECT_BOX_ANIMS)),
             static_cast<const AnimGfxEntry*>(PrizeAsset(ASSET_CARD_SELECT_BOX_FRAMES)));
    if (w->anim2.anims) AnimStart(&w->anim2, 0, 0);
    w->tiles4 = LoadObjTiles(PrizeAsset(ASSET_A_BUTTON_ICON_TILES), 128);
    w->palette4 = LoadExcludedPalette(PrizeAsset(ASSET_BSTATES_PALETTE));
    FadeToAmount(0, 16, 16);

    if (!gCardListWork || !slots) {
        PortLog("roulette: no memory for the wheel; it closes at once");
    } else {
        w->cardCount = CollectPremireChanceSlots(slots);
        Trace("opens with cards", w->cardCount);
        // The extra place is for the card-name task that UpdatePremireChanceStop adds.
        TaskPoolInit(&w->tasks, w->cardCount + 1);
        ListPoolInit(&gCardListWork->cards);
        gCardListWork->selectedCard = nullptr;
        TaskPoolInit(&gCardListWork->effectTasks, EFFECT_POOL);
        for (u8 i = 0; i < w->cardCount; i++) TaskCreate(&w->tasks, &gTaskDescPremireChanceCard, &slots[i]);
    }
    w->spinDelay = SPIN_DELAY_START;
    w->advanced = 0;
    w->stopped = 0;
    w->inputEnabled = 1;
    w->resultPending = 1;
    w->cursorHidden = 0;
    w->stopTimer = 0;
    w->titleSteps = SLIDE_STEPS;
    w->slideSteps = SLIDE_STEPS;
    w->titleX = -128;
    w->topY = -2048;
    w->bottomY = 40960;
}

// Reverses the opening: the title leaves over 16 frames, then the bars over another 16. Returning
// 0 when both counts are used up ends the task.
static u8 UpdatePremireChanceClose(void* work, Task*) {
    PremireChanceWork* w = static_cast<PremireChanceWork*>(work);
    if (w->titleSteps > 0) {
        s32 x = w->titleX;
        ApproachValue(&x, -128, w->titleSteps);
        w->titleX = s16(x);
        w->titleSteps--;
    } else if (w->slideSteps > 0) {
        ApproachValue(&w->topY, -2048, w->slideSteps);
        ApproachValue(&w->bottomY, 40960, w->slideSteps);
        w->slideSteps--;
    }
    UpdatePools(w);
    return w->titleSteps != 0 || w->slideSteps != 0;
}

static void StartClose(PremireChanceWork* w, Task* task) {
    w->titleSteps = SLIDE_STEPS;
    w->slideSteps = SLIDE_STEPS;
    SetTaskUpdate(task, UpdatePremireChanceClose);
}

static u8 UpdatePremireChanceResult(void* work, Task* task) {
    PremireChanceWork* w = static_cast<PremireChanceWork*>(work);
    BgAnimUpdate();
    AnimateCursors(w);
    UpdatePools(w);
    // The timer starts at 0 and is compared before it is raised, so A first counts on the tenth
    // frame of the result. That keeps a press meant for the wheel from closing the result.
    if ((GetKeysPressed() & A_BUTTON) && w->resultTimer > RESULT_INPUT_AFTER) {
        StartClose(w, task);
        return 1;
    }
    if (w->resultTimer < 255) w->resultTimer++;
    return 1;
}

// Waits until the marked card has finished its current step, then decides all cards in one go. If
// 3 steps are left when A is pressed, the third call judges, well inside the 30 frames before the
// result. Clearing resultPending at the end makes sure the deck card is converted just once.
static void JudgeCards(PremireChanceWork* w) {
    PremireChanceCardWork* marked = nullptr;
    for (PremireChanceCardWork* c = FirstCard(); c; c = NextCard(c))
        if (c->position == PREMIRE_CHANCE_MARKED_POSITION) marked = c;
    if (!marked || marked->steps != 0) return;
    for (PremireChanceCardWork* c = FirstCard(); c; c = NextCard(c)) {
        if (c == marked) {
            c->state = PREMIRE_CARD_WON;
            // Works on the active deck, so that deck must not change between collecting the cards
            // and this call.
            ConvertActiveDeckCardToPremium(c->deckIndex);
            Trace("turns premium deck card", c->deckIndex);
        } else {
            c->state = PREMIRE_CARD_LOST;
        }
    }
    w->resultPending = 0;
}

static u8 UpdatePremireChanceStop(void* work, Task* task) {
    PremireChanceWork* w = static_cast<PremireChanceWork*>(work);
    w->spinDelay = 0;
    w->inputEnabled = 0;
    w->stopTimer++;
    if (w->resultPending) JudgeCards(w);
    if (w->stopTimer >= RESULT_AFTER) {
        w->cursorHidden = 1;
        // Clears the priority bits, which brings background 2 to the front for the result
        // animation.
        gBg2Cnt = u16(gBg2Cnt & ~3);
        BgAnimInit(2, 0x8000, 128);
        BgAnimStart(&gBgAnimDefPremireChance, 120, 60);
        w->bgAnimDuration = u8(gBgAnimDefPremireChance.frameCount * gBgAnimDefPremireChance.frameDuration);
        w->resultTimer = 0;
        // Alpha blending with background 2 as first target and the other backgrounds and the
        // objects as second. The weights of 16 and 16 count both sides in full, so the animation
        // is added as light.
        gBldCnt = 0x1B44;
        gBldAlpha = 0x1010;
        // Banks below 16 belong to the backgrounds, so this takes the last six of them out of
        // fades.
        for (u32 bank = 10; bank < 16; bank++) FadeSetPaletteExcluded(bank, 1);
        TaskCreate(&w->tasks, &gTaskDescCardName, nullptr);
        SetTaskUpdate(task, UpdatePremireChanceResult);
    }
    AnimateCursors(w);
    UpdatePools(w);
    return 1;
}

// Advances all cards whenever their steps run out and shortens the delay until full speed. Keys
// are handled first, so a press acts on the positions last shown. After a stop no new step is
// given, and the current one runs out in UpdatePremireChanceStop.
static u8 UpdatePremireChanceSpin(void* work, Task* task) {
    PremireChanceWork* w = static_cast<PremireChanceWork*>(work);
    const u16 pressed = GetKeysPressed();
    if (w->inputEnabled) {
        // An empty wheel cannot be stopped; it waits for B.
        if ((pressed & A_BUTTON) && !w->stopped && w->cardCount > 0) {
            w->stopped = 1;
            m4aSongNumStart(SONG_STOP);
            Trace("stopped at delay", w->spinDelay);
        }
        // A is tested first, so pressing both buttons in one frame stops the wheel and doesn't
        // cancel it.
        if ((pressed & B_BUTTON) && w->stopped != 1) {
            m4aSongNumStart(SONG_CANCEL);
            Trace("cancelled with cards", w->cardCount);
            for (PremireChanceCardWork* c = FirstCard(); c; c = NextCard(c)) c->state = PREMIRE_CARD_CANCELLED;
            w->resultPending = 0;
            UpdatePools(w);
            w->cursorHidden = 1;
            w->inputEnabled = 0;
            StartClose(w, task);
            return 1;
        }
    }
    if (w->stopped) {
        w->cursorHidden = 1;
        SetTaskUpdate(task, UpdatePremireChanceStop);
    } else {
        for (PremireChanceCardWork* c = FirstCard(); c; c = NextCard(c)) {
            if (c->steps != 0) continue;
            m4aSongNumStart(SONG_ADVANCE);
            // With ten cards, position 9 goes to 0 and the others move up by one, so no two cards
            // ever share a position.
            c->position = s8(c->position + 1 >= w->cardCount ? 0 : c->position + 1);
            c->steps = w->spinDelay;
            w->advanced = 1;
        }
    }
    // Keys count at the starting delay and again from full speed on; delays 9 to 5 lock them and
    // hide the button icon. An empty wheel never advances, so its delay stays at 10 and B keeps
    // working.
    w->inputEnabled = w->spinDelay == SPIN_DELAY_START || w->spinDelay == SPIN_DELAY_FULL;
    // The flag lowers the delay once per advance, although the loop above ran for every card.
    if (w->advanced) {
        if (w->spinDelay > SPIN_DELAY_FULL) w->spinDelay--;
        w->advanced = 0;
    }
    AnimateCursors(w);
    UpdatePools(w);
    return 1;
}

static u8 Premire_Chance_1(void* work, Task* task) {
    PremireChanceWork* w = static_cast<PremireChanceWork*>(work);
    // Ends the task when an allocation failed, before anything touches the pools.
    if (!gCardListWork || !w->slots) return 0;
    // The bars come in first and the title follows, while the cards grow during both slides.
    if (w->slideSteps > 0) {
        ApproachValue(&w->topY, 0, w->slideSteps);
        ApproachValue(&w->bottomY, 0x9800, w->slideSteps);
        w->slideSteps--;
    } else if (w->titleSteps > 0) {
        s32 x = w->titleX;
        ApproachValue(&x, 0, w->titleSteps);
        w->titleX = s16(x);
        w->titleSteps--;
    }
    AnimateCursors(w);
    UpdatePools(w);
    const PremireChanceCardWork* first = FirstCard();
    // The cards all finish growing together, so the first one speaks for the rest. An empty wheel
    // has no card to ask and waits for the slides.
    const bool ready = first ? first->state == PREMIRE_CARD_TURNING : w->slideSteps == 0 && w->titleSteps == 0;
    if (ready) SetTaskUpdate(task, UpdatePremireChanceSpin);
    return 1;
}

static void Premire_Chance_2(void* work) {
    PremireChanceWork* w = static_cast<PremireChanceWork*>(work);
    if (!w->cursorHidden) {
        DrawSprite(62, 50, w->gfx, w->tiles2, w->palette2, nullptr, 0, 0);
        DrawSprite(53, 64, w->gfx2, w->tiles3, w->palette3, nullptr, 0, 0);
    }
    if (w->inputEnabled)
        DrawSprite(88, 70, PrizeFrame(ASSET_A_BUTTON_ICON_FRAMES, 0), w->tiles4, w->palette4, nullptr, 0, 0);
    // The language table leads to a list of addresses, and its first word points to the title's
    // frame.
    const u16* title = static_cast<const u16*>(PrizeRomWord(
        u32(reinterpret_cast<uintptr_t>(PrizeAssetByLanguage(ASSET_PREMIRE_CHANCE_TITLES_BY_LANGUAGE))), 0));
    DrawSprite(w->titleX, 0, title, w->tiles, w->palette, nullptr, 0, 0);
    DrawSprite(120, s16(w->topY >> 8), PrizeFrame(ASSET_PREMIRE_CHANCE_BAR_FRAMES, 0), w->tiles5, w->palette, nullptr,
               0, 60);
    DrawSprite(120, s16(w->bottomY >> 8), PrizeFrame(ASSET_PREMIRE_CHANCE_BAR_FRAMES, 1), w->tiles5, w->palette,
               nullptr, 0, 60);
    if (gCardListWork) {
        TaskPoolDraw(&w->tasks);
        TaskPoolDraw(&gCardListWork->effectTasks);
    }
}

static void Premire_Chance_3(void* work) {
    PremireChanceWork* w = static_cast<PremireChanceWork*>(work);
    if (gCardListWork) {
        // Both pools are emptied before the block is freed, since the effect pool lies inside it
        // and each card's cleanup still reads it.
        TaskPoolDestroy(&gCardListWork->effectTasks);
        // The cards unlink themselves from the list, so they go before it.
        TaskPoolDestroy(&w->tasks);
        EwramFree(gCardListWork);
        gCardListWork = nullptr;
    }
    // Freed outside the block above, because either allocation can succeed without the other.
    if (CardSlot* slots = w->slots) EwramFree(slots);
    w->slots = nullptr;
    ReleaseP(w->palette);
    ReleaseP(w->palette2);
    ReleaseP(w->palette3);
    ReleaseP(w->palette4);
    ReleaseObjGfx(&w->tiles, nullptr);
    ReleaseObjGfx(&w->tiles2, nullptr);
    ReleaseObjGfx(&w->tiles3, nullptr);
    ReleaseObjGfx(&w->tiles4, nullptr);
    ReleaseObjGfx(&w->tiles5, nullptr);
    // Set however the wheel ended, including after a cancel or a failed allocation.
    SetPipwickFlag(PIPWICK_FLAG_ROULETTE);
}

extern const TaskDesc gTaskDescPremireChance = {PREMIRE_CHANCE_TASK_NAME, Premire_Chance_0, Premire_Chance_1,
                                                Premire_Chance_2,         Premire_Chance_3, sizeof(PremireChanceWork)};

// The card the wheel stopped on, for the result message; null without one.
const CardDef* GetPremireSelectedCardDef() {
    // While the wheel turns this is whichever card is at the marked position, so it is the winner
    // only once JudgeCards has run.
    const PremireChanceCardWork* card = gCardListWork ? gCardListWork->selectedCard.get() : nullptr;
    return card ? static_cast<const CardDef*>(card->cardDef.get()) : nullptr;
}
