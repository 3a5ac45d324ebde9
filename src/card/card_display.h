#pragma once
// The player's card displays: ring cards, the no-card card and the reload
// card, each a task that moves itself toward the targets the card battle
// writes into its CardDisplayWork, loads its sprites while on screen, draws
// itself and reports the end of a play. Also the shared card graphics of the
// card battle state. The enemy and second-side displays reuse the operations.
#include <cstddef>

#include "anim.h"
#include "card/card_back.h"
#include "card/card_battle.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"

// Fixed-point layout (24.8 screen positions).
#define CARD_DECK_CORNER_X (-20 << 8)
#define CARD_DECK_CORNER_Y (184 << 8)
#define CARD_RING_PIVOT_X (-58 << 8)
#define CARD_RING_PIVOT_Y (212 << 8)
#define CARD_RING_RADIUS (36 << 8)
#define CARD_PLAY_X (120 << 8)
#define CARD_PLAY_Y (132 << 8)
#define CARD_STOCK_PLAY_X (120 << 8)
#define CARD_STOCK_PLAY_Y (140 << 8)
#define CARD_SHRINK_Y (130 << 8)
#define CARD_DISP_FLAG_VANISH (1u << 30)

#define CARD_SOUND_THROWN 204
#define CARD_SOUND_RELOAD_CHARGE 200
#define CARD_SOUND_RELOAD_STEP 201
#define CARD_SOUND_RELOAD_DONE 202
#define CARD_SOUND_GIMMICK_LAUNCH 619
#define CARD_SOUND_GIMMICK_HIT 120

// The reload card's gauge (EWRAM, freed by the reload card's destroy).
struct ReloadGauge {
    s16 sine;
    u16 angle;
    s32 offsetX;
    u8 gaugeAnim;
    AnimState anim;   // counter digit
    AnimState anim2;  // gauge strip
    AnimState anim3;  // full mark
    GbaPtr<const u16> gfx, gfx2, gfx3;
    s8 reloadCounter;
    u8 chargeTick;
};
static_assert(offsetof(ReloadGauge, anim) == 12);
static_assert(sizeof(ReloadGauge) == 100);

// Task records (CardDisplayArgs as argument).
extern const TaskDesc gTaskDescCardKeldan;
extern const TaskDesc gTaskDescCardReload;
extern const TaskDesc gTaskDescCardNotHave;

void KeldanCardInit(void* work, const void* arg);
u8 KeldanCardUpdate(void* work, Task* task);
u8 KeldanCardUpdateLoaded(void* work, Task* task);
void card_2(void* work);
void card_not_have_2(void* work);
// A shown card (frame, face, digit, premium overlay) and a stocked one, at (x, y);
// both sides draw their cards with these.
void DrawRingCard(const CardDisplayWork* d, const CardBattleState* s, s16 x, s16 y);
void DrawStockedCard(const CardDisplayWork* d, const CardBattleState* s, s16 x, s16 y);
void KeldanCardDestroy(void* work);
void card_reload_0(void* work, const void* arg);
u8 card_reload_1(void* work, Task* task);
void card_reload_2(void* work);
void card_reload_3(void* work);

// Operations shared with the enemy and second-side displays.
void LoadCardDisplayGfx(CardDisplayWork* work);
void ReleaseCardDisplayGfx(CardDisplayWork* work);
void SyncCardDisplayGfx(CardDisplayWork* work);
bool IsCardDisplayOffScreen(const CardDisplayWork* work);
void UpdateCardDisplayFlip(CardDisplayWork* work);
void KeldanStockStartUnopposedPlay(CardDisplayWork* work, Task* task);
// A stocked card goes into play (or waits for the play's end when unopposed).
u8 KeldanStockStartPlay(CardDisplayWork* work, Task* task);
u8 KeldanStockMoveToPlay(void* work, Task* task);
u8 KeldanStockWaitPlayEnd(void* work, Task* task);
// A stocked display's states: on its way to its stock slot, holding there.
u8 KeldanStockMoveToSlot(void* work, Task* task);
u8 KeldanStockHold(void* work, Task* task);
void UpdateKeldanCardRingPosition(CardDisplayWork* work);
// The ring placement around a pivot (24.8) swung by the swing angle; `charging`
// (the side's reload-charging byte, or null) is cleared while the card moves.
void UpdateCardRingPosition(CardDisplayWork* work, s32 pivotX, s32 pivotY, u8* charging);
void UpdateKeldanCardValue(CardDisplayWork* work);
void UpdateKeldanPlayedCardPosition(CardDisplayWork* work);
void RefreshKeldanCardDisplayGfx(CardDisplayWork* work);
void SetCardDisplayFlyOff(CardDisplayWork* work);
void LoadKeldanReloadCardGfx(CardDisplayWork* work);
void UpdateKeldanReloadGauge(CardDisplayWork* work);
// The reload card's graphics and gauge step on one side's fields
// (CARD_SIDE_KELDAN or CARD_SIDE_DORRAN); the second side's makes no sounds.
void LoadReloadCardGfx(CardDisplayWork* work, u8 side);
void UpdateReloadCardGauge(CardDisplayWork* work, u8 side);
struct BtlWork;
// Shared with the stand-alone reload gauge: the counter digit (none outside
// 0-18), a gauge-strip frame, the charge's start (sound 200 once and
// BTL_FLAG_RELOAD_CHARGING) and the completion flash when no fade runs.
const u16* ReloadCounterDigit(ReloadGauge* gauge, s16 count);
const u16* ReloadGaugeFrame(s32 index);
void StartReloadCharge(BtlWork* battle, bool sounds);
void FlashReloadDone();

// Graphics of the battle state (card backs, digits, premium frames).
void LoadCardBattleStateGfx(CardBattleState* state);
void FreeCardBattleStateGfx(CardBattleState* state);
void StepCardBattleStateGfx(CardBattleState* state);

// Cartridge art of the cards: a catalog address, or the placeholder art when
// the catalog row has none; the card backs by colour.
const void* CardBattleArt(u32 addr);

struct CardBackArt {
    const u16* gfx;   // frame
    const u16* gfx2;  // full back
    const void* tiles;
    const void* tiles2;
};
CardBackArt GetCardBackArt(u32 colour);
