// The versus battle: two playable actors, one per unit, each with its own
// card side (side 0 the local player in gBtlWork, side 1 the partner in
// gDorranBtlWork), run in lock step on both units from the same seed and the
// same pair of link key words. Every order that could differ between the
// units puts the parent's character first.
#include "sio/vsbattle.h"

#include <initializer_list>

#include "bg.h"
#include "btl/btl_collider.h"
#include "btl/btl_effect.h"
#include "btl/btl_hud.h"
#include "btl/btl_hud_tasks.h"
#include "btl/btl_keldan.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/boss_card.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "card/card_sleight.h"
#include "fade.h"
#include "fade_mosaic.h"
#include "game_state.h"
#include "gba/bios.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "mode.h"
#include "mode_table.h"
#include "port/port.h"
#include "random.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"

// Runs the battle as a mode with a start, a frame and an exit function. The start allocates both
// work records, fills the task pools and creates the actors. Each unpaused frame calls
// VsBattleUpdate, which turns keys into card requests, updates the HUD tasks and moves the phase
// from the start through idle and card play to the end. The phase, its step and the flags for
// whose card is in play live in gBtlWork for both sides, while each record keeps its own side's
// sleight state and key timers. The end phase decides the loser by hit points and requests the
// result screen.
u16 gVsBattleHalfWidth = 152;
u16 gVsBattleMinY = 352;
u16 gVsBattleMaxY = 418;

#define VS_POOL_SIZE 32
#define VS_GRAVITY_NORMAL 66
#define VS_GRAVITY_LOW 38
#define VS_UC_EFFECT_LOW_GRAVITY 53
#define VS_RELOAD_TIMER 5
#define VS_LIST_RETURN_FRAMES 15
#define VS_END_FADE_STEP 140
#define VS_END_FADE_FRAMES 100
#define VS_END_LEFT 0x7FFF  // the result screen is requested
#define VS_ZOOM_ONE 256

// One side's record, keys and card requests.
struct VsSide {
    BtlWork* work;
    // Tested against gBtlWork->flags for either side, because both sides' play flags are kept in
    // that one record.
    u64 blockMask;
    u16 (*held)();
    u16 (*pressed)();
    void (*setReloadCharging)();
    void (*prevCard)();
    void (*nextCard)();
    void (*switchList)();
    void (*useCard)();
    void (*stockCard)();
    void (*useStock)();
    u8 (*reloadSelected)();
    u8 (*stockCount)();
    u8 (*listIndex)();
    u32 (*selectionEmpty)();
};

static bool IsParent() { return gSioPlayerId == 0; }

// Binds a side to its record and request functions, so one input routine serves both. Key word A
// belongs to the parent's character on both units: on a child, side 1 gives (false == false) and
// reads A.
static VsSide GetVsSide(u32 side) {
    // Side 0 reads the local player's keys: A on the parent, B on a child.
    bool keysA = (side == 0) == IsParent();
    if (side == 0)
        return {gBtlWork,
                BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_PLAYER_CARD_BUSY | BTL_FLAG_CARD_BREAK,
                keysA ? SioKeyGetHeldA : SioKeyGetHeldB,
                keysA ? SioKeyGetPressedA : SioKeyGetPressedB,
                SetKeldanReloadCharging,
                RequestKeldanPrevCard,
                RequestKeldanNextCard,
                RequestSwitchKeldanCardList,
                RequestKeldanCardUse,
                RequestKeldanCardStock,
                RequestKeldanStockUse,
                IsKeldanReloadCardSelected,
                GetKeldanStockCount,
                GetKeldanCardListIndex,
                IsKeldanSelectionEmpty};
    return {gDorranBtlWork,
            BTL_FLAG_OPPONENT_CARD_ACTION | BTL_FLAG_OPPONENT_CARD_BUSY | BTL_FLAG_CARD_BREAK,
            keysA ? SioKeyGetHeldA : SioKeyGetHeldB,
            keysA ? SioKeyGetPressedA : SioKeyGetPressedB,
            SetDorranReloadCharging,
            RequestDorranPrevCard,
            RequestDorranNextCard,
            RequestSwitchDorranCardList,
            RequestDorranCardUse,
            RequestDorranCardStock,
            RequestDorranStockUse,
            IsDorranReloadCardSelected,
            GetDorranStockCount,
            GetDorranCardListIndex,
            IsDorranSelectionEmpty};
}

// Stops at 255, since wrapping to 0 would interrupt the auto-scroll of a key that stays held.
static u8 CountHeld(u8 frames) { return u8(frames < 255 ? frames + 1 : 255); }

// Handles one side's keys by priority: reload charging, a pending list switch, browsing, then card
// use. The first two return before ReadVsKeyChord, so the side's hold and release counters stand
// still meanwhile.
static void HandleVsCardInput(u32 side) {
    const VsSide s = GetVsSide(side);
    BtlWork* w = s.work;
    if (!w) return;
    u16& reloadTimer = gVsKeyCounters.reloadTimer[side];
    const u16 held = s.held(), pressed = s.pressed();
    if ((held & (A_BUTTON | L_BUTTON | R_BUTTON)) == A_BUTTON && (w->flags & BTL_FLAG_RELOAD_READY))
        s.setReloadCharging();
    if (w->flags & BTL_FLAG_RELOAD_CHARGING) {
        reloadTimer = VS_RELOAD_TIMER;
        return;
    }
    // Started at 15 by a card used from the enemy list. The list switches on the 15th frame that
    // gets this far, and the side's browsing and card keys are ignored until then. Charging
    // returns earlier and so pauses the count.
    if (w->listSwitchTimer > 0) {
        if (--w->listSwitchTimer == 0) s.switchList();
        return;
    }
    if (reloadTimer > 0) reloadTimer--;
    const u16 chord = ReadVsKeyChord(held, pressed, side);
    if (chord == VS_CHORD_R) s.prevCard();
    if (chord == VS_CHORD_L) s.nextCard();
    if (pressed & SELECT_BUTTON) s.switchList();
    // On the reload card both counts are cleared, so auto-scroll stops there and needs another 33
    // held frames. The single steps above still work.
    if (s.reloadSelected()) {
        w->lHeldFrames = w->rHeldFrames = 0;
    } else {
        const bool l = held & L_BUTTON, r = held & R_BUTTON;
        w->lHeldFrames = l && !r ? CountHeld(w->lHeldFrames) : 0;
        w->rHeldFrames = r && !l ? CountHeld(w->rHeldFrames) : 0;
        // From the 33rd held frame on, this moves one card every frame. Holding both keys keeps
        // both counts at 0.
        if (w->lHeldFrames >= VS_AUTO_SCROLL_FRAME) s.nextCard();
        if (w->rHeldFrames >= VS_AUTO_SCROLL_FRAME) s.prevCard();
    }
    const BtlObj* actor = w->actor;
    // Only stocking and using cards are blocked from here on; browsing has already been handled.
    if (actor && (actor->flags & (BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_DAMAGE_PENDING))) return;
    if (gBtlWork->flags & s.blockMask) return;
    // The chord is tested before A, so an A press on the same frame is dropped. The same chord
    // adds to the stock until it is full and then plays it.
    if (chord == VS_CHORD_LR) {
        if (s.stockCount() < CARD_STOCK_MAX)
            s.stockCard();
        else
            s.useStock();
    } else if (pressed & A_BUTTON) {
        s.useCard();
        if (s.listIndex() == CARD_LIST_ENEMY && !s.selectionEmpty()) w->listSwitchTimer = VS_LIST_RETURN_FRAMES;
    }
}

void HandleVsKeldanCardInput() { HandleVsCardInput(0); }
void HandleVsDorranCardInput() { HandleVsCardInput(1); }

// Both records must be allocated, as neither pointer is tested. The fill wipes them whole, so the
// list pools and the field values have to be set after it.
void VsBtlWorkInit() {
    static const u32 sZero = 0;
    for (BtlWork* w : {gBtlWork, gDorranBtlWork}) {
        // A fill reads the one zero word repeatedly, and the length is counted in 32-bit words,
        // hence the division by 4.
        CpuSet(&sZero, w, CPU_SET_FILL | CPU_SET_32BIT | (sizeof(BtlWork) / 4));
        ListPoolInit(&w->pool);
        ListPoolInit(&w->pool2);
    }
    BtlWork* w = gBtlWork;
    w->phase = BTL_PHASE_START;
    w->fadeExcludedPalettes = s32(0xFFFF0000u);  // the sprite palettes stay out of fades
    w->gravity = VS_GRAVITY_NORMAL;
    w->fadeAmount = 10;
    w->flags |= BTL_FLAG_VS_BATTLE;
    VsKeyCountersReset();
}

void PlayVsBattleBgm() { m4aSongNumStart(VsBattleSong(gGameState.battleStage)); }

// A failed creation is only logged, and the battle carries on without that task.
static void CreateOrLog(BtlTaskPool pool, const TaskDesc* desc, const void* arg = nullptr) {
    if (!TaskCreate(BtlPool(pool), desc, arg))
        PortLog("vsbattle: could not create %s", desc->name ? desc->name : "a task");
}

static BtlObj* SideActor(u32 side) {
    BtlWork* w = side == 0 ? gBtlWork : gDorranBtlWork;
    return w ? w->actor.get() : nullptr;
}

// The step restarts even if the phase is unchanged, while the trace is written only on a real
// change.
static void SetPhase(BtlWork* w, s32 phase) {
    if (w->phase != phase) SioTrace("versus phase %d", int(phase));
    w->phase = phase;
    w->phaseStep = 0;
}

// With no fade running and no task to wait for, steps 0 to 2 fall through in one call and the next
// call enters IDLE. VsBattleUpdate reads no card keys before that.
static void StepStart(BtlWork* w) {
    if (w->phaseStep == 0) {
        w->task = nullptr;
        w->phaseStep = 1;
    }
    if (FadeIsActive()) return;
    if (w->phaseStep == 1) {
        // Each bit stands for one palette slot: 0xFFFF0000 has bit 16 set and bit 15 clear, so
        // slot 16 is excluded and slot 15 is not. This waits until the opening fade has ended.
        for (u32 slot = 0; slot < FADE_SLOT_COUNT; slot++)
            if (u32(w->fadeExcludedPalettes) & (1u << slot)) FadeSetPaletteExcluded(slot, 1);
        w->phaseStep = 2;
    }
    if (w->task && IsTaskActive(w->task)) return;
    if (w->phaseStep == 2) {
        CreateOrLog(BTL_POOL_ACTORS, &gTaskDescBtlVslockon);
        CreateOrLog(BTL_POOL_HUD, &gTaskDescBtlHpply);
        CreateOrLog(BTL_POOL_HUD, &gTaskDescBtlHpoth);
        // The parent's character is side 0 on the parent and side 1 on a child, so both units
        // create the same character's card task first.
        const TaskDesc* first = IsParent() ? &gTaskDescCardBattleKeldan : &gTaskDescCardBattleDorran;
        const TaskDesc* second = IsParent() ? &gTaskDescCardBattleDorran : &gTaskDescCardBattleKeldan;
        CreateOrLog(BTL_POOL_HUD, first);
        CreateOrLog(BTL_POOL_HUD, second);
        RequestOpenCards();
        RequestBossCardOpen();
        w->phaseStep = 3;
    } else if (w->phaseStep == 3) {
        SetPhase(w, BTL_PHASE_IDLE);
    }
}

// The flags in `clear` are dropped from gBtlWork as well. CARD_PLAY_ENDED is not raised while a
// card break is being flagged.
static void EndPlay(BtlWork* w, u64 clear) {
    SetPhase(w, BTL_PHASE_IDLE);
    w->flags &= ~(BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_OPPONENT_CARD_ACTION | clear);
    if (!(w->flags & BTL_FLAG_CARD_BREAK)) w->flags |= BTL_FLAG_CARD_PLAY_ENDED;
}

static bool InCardAction(const BtlObj* a) { return a && (a->flags & BTLOBJ_FLAG_IN_CARD_ACTION); }

// Side 0's play flag is checked first; without it the play is taken as side 1's. With three moves,
// a stockMove of 2 marks the actor pending again, while 3 clears the sequence flag and ends the
// play.
void VsEndCardPlay() {
    BtlWork* w = gBtlWork;
    if (InCardAction(SideActor(0)) || InCardAction(SideActor(1))) return;
    const u8 moves = GetStockMoveCount();
    w->phaseStep = 0;
    if (w->flags & BTL_FLAG_PLAYER_CARD_ACTION) {
        if (w->stockMove >= moves) w->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
        if (w->flags & BTL_FLAG_STOCK_SEQUENCE) {
            if (BtlObj* a = SideActor(0)) a->flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;  // the sleight goes on
        } else {
            EndPlay(w, BTL_FLAG_STOCK_SEQUENCE);
        }
        return;
    }
    BtlWork* d = gDorranBtlWork;
    if (d->stockMove >= moves) d->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
    if (d->flags & BTL_FLAG_STOCK_SEQUENCE) {
        if (BtlObj* a = SideActor(1)) a->flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
        return;
    }
    // Side 1's sequence flag is kept in gDorranBtlWork and is already clear here, so gBtlWork has
    // no extra flag to drop.
    EndPlay(w, 0);
}

// An actor that does not exist counts as still standing.
static bool HpDown(const BtlObj* a) { return a && a->hp <= 0; }

// The local player lost. When both actors fall in the same frame the
// parent's character is taken to have fallen first, so the two units agree.
bool VsBattleLocalLost() {
    const bool localDown = HpDown(SideActor(0)), partnerDown = HpDown(SideActor(1));
    if (localDown && partnerDown) return IsParent();
    return localDown;
}

// Counts one step per frame: step 0 closes the cards and resets zoom and effects, step 140 starts
// the white fade, and the first later step without an active fade requests the result screen.
// VS_END_LEFT then makes further calls return at once, so the request is not repeated.
static void StepEnd(BtlWork* w) {
    if (w->phaseStep == VS_END_LEFT) return;
    if (w->phaseStep == 0) {
        RequestCloseCards();
        RequestBossCardClose();
        w->flags |= BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_DISMISS_SUMMONS;
        gDorranBtlWork->flags |= BTL_FLAG_DISMISS_SUMMONS;
        SetBattleZoom(8, VS_ZOOM_ONE, w->x2, w->y2);
        w->ucEffect = 0;
        gDorranBtlWork->ucEffect = 0;
    }
    if (w->phaseStep == VS_END_FADE_STEP) {
        FadeStartOut(FADE_MODE_WHITE, VS_END_FADE_FRAMES);
        FadeLock();
        w->flags |= BTL_FLAG_STOP_BGFX;
        // While hitStop is above 0, mode_vsbattle_1 skips the actors' update, so they stand still
        // for the fade's 100 frames.
        w->hitStop = VS_END_FADE_FRAMES;
    } else if (w->phaseStep > VS_END_FADE_STEP && !FadeIsActive()) {
        m4aMPlayAllStop();
        const bool lost = VsBattleLocalLost();
        SioTrace("versus battle over: %s", lost ? "lost" : "won");
        ModeRequest(&gModeSioBtlCardget, lost ? 1 : 0);
        w->phaseStep = VS_END_LEFT;
        return;
    }
    w->phaseStep++;
}

// A keldanOwnsPlay of 0 means side 0's play is the one interrupted, any other value side 1's. Both
// sides' sleights end either way.
static void HandleCardBreak(BtlWork* w) {
    w->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
    w->flags |= BTL_FLAG_STOP_BGFX;
    gDorranBtlWork->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
    w->phase = BTL_PHASE_IDLE;
    if (w->keldanOwnsPlay == 0) {
        w->flags &= ~BTL_FLAG_PLAYER_CARD_ACTION;
        if (BtlObj* a = SideActor(0)) a->flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    } else {
        w->flags &= ~BTL_FLAG_OPPONENT_CARD_ACTION;
        if (BtlObj* a = SideActor(1)) a->flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
    }
    FadeFromAmount(w->keldanOwnsPlay == 0 ? FADE_MODE_RED : FADE_MODE_ADD_WHITE, 10, 4);
    MosaicStartIn(16, 15);
    SetBattleZoom(1, VS_ZOOM_ONE, w->x2, w->y2);
    w->phaseStep = 0;
}

// A non-zero keldanOwnsPlay starts side 0's play, whereas in HandleCardBreak it interrupts side
// 1's. One value can therefore describe a card that breaks the other side's and starts its own
// play in the same frame.
static void HandlePlayStart(BtlWork* w) {
    w->flags &= ~BTL_FLAG_CARD_PLAY_START;
    w->flags |= w->keldanOwnsPlay ? BTL_FLAG_PLAYER_CARD_ACTION : BTL_FLAG_OPPONENT_CARD_ACTION;
    if (BtlObj* a = SideActor(w->keldanOwnsPlay ? 0 : 1)) a->flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
    SetPhase(w, BTL_PHASE_CARD_PLAY);
}

// Keys are read before the HUD pool is updated, because the card tasks run in that pool and can
// then answer a request within the same frame.
void VsBattleUpdate() {
    BtlWork* w = gBtlWork;
    BtlWork* d = gDorranBtlWork;
    // Either side's effect lowers the gravity for both actors. It is worked out anew every frame,
    // so it ends once neither record holds the effect.
    w->gravity = (w->ucEffect == VS_UC_EFFECT_LOW_GRAVITY || d->ucEffect == VS_UC_EFFECT_LOW_GRAVITY)
                     ? VS_GRAVITY_LOW
                     : VS_GRAVITY_NORMAL;
    if (w->phase == BTL_PHASE_IDLE || w->phase == BTL_PHASE_CARD_PLAY) {
        // The parent's character first: the parent's side 0, a child's side 1.
        const u32 first = IsParent() ? 0 : 1;
        HandleVsCardInput(first);
        HandleVsCardInput(first ^ 1);
    }
    TaskPoolUpdate(BtlPool(BTL_POOL_HUD));
    // The break must come before the play start: it sets the phase to IDLE, and in the reverse
    // order it would undo the CARD_PLAY phase of a play begun this frame.
    if (w->flags & BTL_FLAG_CARD_BREAK) HandleCardBreak(w);
    const bool playStarted = w->flags & BTL_FLAG_CARD_PLAY_START;
    if (playStarted) HandlePlayStart(w);
    // Checked after the break and the play start, so a finished battle overrides both. The test
    // for END keeps the step count from restarting every frame.
    if ((w->flags & BTL_FLAG_GAME_OVER) && w->phase != BTL_PHASE_END) SetPhase(w, BTL_PHASE_END);
    switch (w->phase) {
        case BTL_PHASE_START: StepStart(w); break;
        case BTL_PHASE_CARD_PLAY:
            // On its first frame a play has only marked its actor as pending. Checking for the end
            // now could find no actor in a card action and close the play at once.
            if (!playStarted) VsEndCardPlay();
            break;
        case BTL_PHASE_END: StepEnd(w); break;
        default: break;
    }
}

// ---- The mode ----------------------------------------------------------------------

static void SetupVsDisplay(BtlWork* w) {
    // A lower priority number is drawn in front, so w->bg covers the map. BgFxInit takes w->bg, so
    // this has to run first.
    SetBgMode2();
    w->bg = 2;
    w->mapBg = 3;
    SetupBg(w->mapBg, 0, 12, 0);
    SetupBg(w->bg, 2, 28, 10);
    SetBgPriority(w->mapBg, 2);
    SetBgPriority(w->bg, 0);
    SetBgOverflow(w->mapBg, 1);
    SetBgOverflow(w->bg, 0);
}

// Each pointer is tested and then cleared, so this also works when only one record was allocated.
static void FreeVsWork() {
    if (gDorranBtlWork) EwramFree(gDorranBtlWork);
    if (gBtlWork) EwramFree(gBtlWork);
    gDorranBtlWork = nullptr;
    gBtlWork = nullptr;
}

// If either allocation fails, both pointers end up null, which makes the frame and exit functions
// return at once.
static void mode_vsbattle_0(s32 isChild) {
    PortLog("mode: %s arg %d", gModeVsbattle.name, int(isChild));
    gBtlWork = static_cast<BtlWork*>(EwramAlloc(sizeof(BtlWork)));
    gDorranBtlWork = static_cast<BtlWork*>(EwramAlloc(sizeof(BtlWork)));
    if (!gBtlWork || !gDorranBtlWork) {
        FreeVsWork();
        PortLog("vsbattle: no memory for the battle work; the link ends");
        ModeRequest(&gModeSioError, 0);
        return;
    }
    // Both units start from the parent's seed: the parent uses the one it sent, a child the one it
    // received.
    SeedRandom(isChild ? gCharaLinkRecv.seed : gCharaLinkSend.seed);
    VsBtlWorkInit();
    BtlWork* w = gBtlWork;
    AllocBattleTiles();
    PlayVsBattleBgm();
    SetupVsDisplay(w);
    TaskPoolInit(BtlPool(BTL_POOL_ACTORS), VS_POOL_SIZE);
    TaskPoolInit(BtlPool(BTL_POOL_HUD), VS_POOL_SIZE);
    BgFxInit(0x80, w->bg);
    ColliderPoolsInit();
    const bool parent = isChild == 0;
    // The second value marks the parent's character: {0, 1} and {1, 0} on the parent, {0, 0} and
    // {1, 1} on a child.
    const BtlTaskArg args[VS_SIDES] = {{0, u8(parent ? 1 : 0)}, {1, u8(parent ? 0 : 1)}};
    for (const BtlTaskArg& arg : args) CreateOrLog(BTL_POOL_ACTORS, &gTaskDescBtlKeldan, &arg);
    if (parent) w->flags |= BTL_FLAG_VS_LINK_PARENT;
    // With the default half width of 152, the arena runs from 104 to 408 across.
    SetBattleBounds(256 - gVsBattleHalfWidth, 256 + gVsBattleHalfWidth, gVsBattleMinY, gVsBattleMaxY);
    CreateOrLog(BTL_POOL_HUD, &gTaskDescBtlMap);
    FadeStartIn(FADE_MODE_BLACK, 60);
}

// A pause stops everything except the drawing of the actors. During hit stop only the actors'
// update is skipped; the referee, the HUD, the background effects and the colliders go on.
static void mode_vsbattle_1() {
    BtlWork* w = gBtlWork;
    if (!w) return;
    if (!w->paused) {
        VsBattleUpdate();
        if (w->hitStop > 0)
            w->hitStop--;
        else
            TaskPoolUpdate(BtlPool(BTL_POOL_ACTORS));
        BgFxUpdate();
        ColliderUpdateAll();
        TaskPoolDraw(BtlPool(BTL_POOL_HUD));
        // Cleared after the updates and the HUD drawing, so they can still see the break. Left
        // set, it would make HandleCardBreak run again on the next frame.
        w->flags &= ~BTL_FLAG_CARD_BREAK;
    }
    TaskPoolDraw(BtlPool(BTL_POOL_ACTORS));
}

// The work records go last, so they are still allocated while the effects, the task pools and the
// tiles are torn down.
static void mode_vsbattle_2() {
    if (!gBtlWork) return;
    BgFxFree();
    TaskPoolDestroy(BtlPool(BTL_POOL_HUD));
    TaskPoolDestroy(BtlPool(BTL_POOL_ACTORS));
    ReleaseBattleTiles();
    FreeVsWork();
}

const Mode gModeVsbattle = {"mode_vsbattle", mode_vsbattle_0, mode_vsbattle_1, mode_vsbattle_2};
