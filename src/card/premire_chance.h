#pragma once
// The premium roulette: up to ten of the equipped deck's attack and magic
// cards that are not premium turn on an arc in the lower-left corner; A stops
// the wheel and the card in the marked slot becomes premium; B cancels.
#include <cstddef>

#include "anim.h"
#include "card/card_battle.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

#define PREMIRE_CHANCE_SLOTS 100
#define PREMIRE_CHANCE_MIN_CARDS 10
#define PREMIRE_CHANCE_MARKED_POSITION 3
#define PREMIRE_CHANCE_TASK_NAME "Premire Chance"

enum PremireChanceCardState : u8 {
    PREMIRE_CARD_GROWING = 0,
    PREMIRE_CARD_TURNING = 1,
    PREMIRE_CARD_WON = 2,
    PREMIRE_CARD_LOST = 3,
    PREMIRE_CARD_CANCELLED = 255,
};

struct PremireChanceWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles2;
    GbaPtr<ObjPalette> palette2;
    GbaPtr<ObjTiles> tiles3;
    GbaPtr<ObjPalette> palette3;
    GbaPtr<ObjTiles> tiles4;
    GbaPtr<ObjPalette> palette4;
    GbaPtr<ObjTiles> tiles5;
    GbaPtr<CardSlot> slots;
    GbaPtr<const u16> gfx, gfx2;
    s16 titleX;
    s32 topY, bottomY;
    TaskPool tasks;
    u8 cardCount, spinDelay, advanced;
    AnimState anim, anim2;
    u8 stopped, inputEnabled, resultPending, cursorHidden, bgAnimDuration, resultTimer, stopTimer, titleSteps,
        slideSteps;
};
static_assert(sizeof(PremireChanceWork) == 144);

struct PremireChanceCardWork;

struct CardListWork {
    ListPool cards;
    GbaPtr<PremireChanceCardWork> selectedCard;
    TaskPool effectTasks;
    u8 effectCount;
};
static_assert(sizeof(CardListWork) == 44);

struct PremireChanceCardWork {
    GbaPtr<const void> cardDef;
    GbaPtr<const void> cardBack;
    GbaPtr<ObjTiles> tiles, tiles2, tiles3, tiles4, tiles5;
    GbaPtr<ObjPalette> palette, palette2, palette3;
    AnimState anim;
    GbaPtr<const u16> gfx;
    u16 deckIndex;
    s16 x, y, angle, radius;
    s8 position;
    u8 steps, gfxLoaded, state;
    ListNode node;
    s16 scaleX, scaleY;
    u16 offsetX, offsetY;
    u8 premium;
    u16 cardId;
};
static_assert(sizeof(PremireChanceCardWork) == 116);

extern CardListWork* gCardListWork;
extern const TaskDesc gTaskDescPremireChance;
extern const TaskDesc gTaskDescPremireChanceCard;

// Fills `slots` with the deck's eligible cards (ten at least when any is
// eligible, a short deck repeating in deck order); returns the count.
u8 CollectPremireChanceSlots(CardSlot* slots);

// The roulette's sparkles, which no part of the game creates. Each counts
// itself in `effectCount` of gCardListWork while it lives and draws a 128-byte
// sparkle with one of three animations picked at random. Argument: centre and
// radius in 24.8 pixels, the starting angle (256 a turn).
struct PremireEffectArgs {
    s32 x, y;
    s32 radius;
    u8 angle;
};
struct PremireEffectWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    GbaPtr<const u16> gfx;
    s32 centerX, centerY;  // 24.8
    s32 x, y;              // 24.8
    s32 radius;
    s32 speed;  // along the angle (falling, converging)
    s32 vy;     // falling speed
    u8 angle;
};
// The spiral circles the centre, angle +8 and radius -1.5 px a frame, until the radius is gone.
extern const TaskDesc gTaskDescPremireEffectSpiral;
// The falling sparkle flies along its angle at 1 to 2.5 px a frame while it falls, until y passes 180 px.
extern const TaskDesc gTaskDescPremireEffectFall;
// The converging sparkle starts on the circle and moves to the centre, slowing, until within 8 px.
extern const TaskDesc gTaskDescPremireEffectConverge;
void PremireEffectInit(void* work, const void* arg);
void PremireEffectConvergeInit(void* work, const void* arg);
