// The stand-alone reload gauge and its child cards. The gauge sits on its
// side's ring like a ring card, fills its strip while the side's reload is
// held, runs the full mark up to priority 10 for each reload step and ends
// itself when the steps run out. The children circle it, tuck in when the
// charge stops and, made at a step, grow into the card. Nothing in the game
// creates the gauge.
#include "card/card_reload_gage.h"

#include <cstring>
#include <initializer_list>

#include "card/btl_hud_art.h"
#include "card/card_play.h"
#include "engine_math.h"
#include "heap.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "records/battle_work.h"

// Runs a reload gauge as a parent task that owns a small pool of child tasks. Creation sets
// position, graphics and up to three children. The update then reads and clears the side's
// charging byte and turns charging frames into ticks. A tick first raises the strip's height, then
// the priority, and finally takes a step off the counter. Children update after the parent's
// charge logic, so they see its flag changes in the same frame, and they borrow its position and
// tiles. The separately allocated record holds the counter and animations, and the helpers that
// touch those need it to be non-null.
#define RELOAD_GAGE_SIDE2_X (260 << 8)
#define RELOAD_GAGE_SIDE2_Y (184 << 8)
#define RELOAD_GAGE_SIDE2_PIVOT_X (298 << 8)
#define RELOAD_GAGE_SIDE2_PIVOT_Y (212 << 8)
#define RELOAD_GAGE_FILL 25
#define RELOAD_GAGE_FULL 256
#define RELOAD_GAGE_PRIORITY_STEP 3
#define RELOAD_GAGE_ANIM_START 2
#define RELOAD_GAGE_ANIM_LAST 4
#define RELOAD_GAGE_STRIP_FRAME 3
#define RELOAD_GAGE_SINE_STEP 16
#define RELOAD_GAGE_DRAW_FLAGS 0x410
#define RELOAD_CHILD_IDLE_FRAMES 30
#define RELOAD_CHILD_ABSORB_SCALE 102
#define RELOAD_CHILD_ABSORB_STEP 22  // 102 to 256 in seven frames
#define RELOAD_GAGE_CHILD_POOL 8     // three circling, the rest growing in

namespace {

CardDisplayWork* Gage(void* w) { return static_cast<CardDisplayWork*>(w); }
// Any variant other than CARD_SIDE_DORRAN counts as the Keldan side, so a bad value still picks a
// valid side.
u8 Side(const CardDisplayWork* d) { return d->args.variant == CARD_SIDE_DORRAN ? CARD_SIDE_DORRAN : CARD_SIDE_KELDAN; }
BtlWork* SideWork(const CardDisplayWork* d) { return Side(d) == CARD_SIDE_DORRAN ? gDorranBtlWork : gBtlWork; }

// The side's charging byte while it shows this gauge's list, else null.
u8* ChargingByte(const CardDisplayWork* d) {
    CardBattleState* s = gCardBattleState;
    if (!s) return nullptr;
    bool second = Side(d) == CARD_SIDE_DORRAN;
    u8 shown = second ? s->dorranListIndex : s->keldanListIndex;
    // A gauge whose list is not the one shown gets null. It then behaves as not charging and
    // leaves the byte for the gauge that is shown.
    if (shown != d->args.listIndex) return nullptr;
    return second ? &s->dorranReloadCharging : &s->keldanReloadCharging;
}

template <class F>
void ForEachChild(CardDisplayWork* d, F f) {
    // The cast holds because CreateChild is what fills this pool. A task of another type put in
    // here would be misread as a child.
    for (Task* t = static_cast<Task*>(ListPoolFirst(&d->tasks.head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        f(static_cast<ReloadChildWork*>(t->work.get()));
}

void CreateChild(CardDisplayWork* d, u8 index) {
    const ReloadChildArgs args = {d, index, Side(d), 0};
    if (!TaskCreate(&d->tasks, &gTaskDescReloadChildren, &args)) PortLog("card: reload gauge child not created");
}

void RetractChildren(CardDisplayWork* d) {
    // The flag alone changes where ChildUpdate steers the child. It stays set until the next
    // charge tick wakes the child.
    ForEachChild(d, [](ReloadChildWork* c) { c->flags |= RELOAD_CHILD_FLAG_SHIFTED; });
}

void WakeChildren(CardDisplayWork* d) {
    ForEachChild(d, [](ReloadChildWork* c) {
        c->flags &= ~RELOAD_CHILD_FLAG_SHIFTED;
        c->idleFrames = 0;
    });
}

// One charge tick: the strip grows, then the full mark runs to a reload step.
void ChargeTick(CardDisplayWork* d, BtlWork* b) {
    // From empty, ten ticks bring the strip to 250 and the eleventh caps it at 256. Tick twelve
    // raises the priority from 4 to 7 and tick thirteen to 10, which completes a step. The strip
    // stays full afterwards, so later steps take two ticks.
    ReloadGauge* g = d->reloadGauge;
    StartReloadCharge(b, true);
    WakeChildren(d);
    if (d->scaleY < RELOAD_GAGE_FULL) {
        d->scaleY = d->scaleY + RELOAD_GAGE_FILL > RELOAD_GAGE_FULL ? RELOAD_GAGE_FULL : d->scaleY + RELOAD_GAGE_FILL;
        // Leaving here keeps the full mark from advancing on the tick that fills the strip.
        return;
    }
    d->priority = u8(d->priority + RELOAD_GAGE_PRIORITY_STEP);
    AdvanceReloadGageAnim(d);
    if (d->priority < RELOAD_GAGE_STEP_PRIORITY) return;
    g->reloadCounter = s8(g->reloadCounter - 1);
    // The priority returns to its base within the same tick, so drawing sees 4 or 7 but not 10.
    d->priority = RELOAD_GAGE_PRIORITY;
    ResetReloadGageAnim(d);
    // This undoes the wake-up at the top of the tick, so the children dip inwards on a step and
    // swing out again at the next tick.
    RetractChildren(d);
    // The test uses the count after the decrement: going from 6 to 5 creates child 129 (128 + 1),
    // while going from 3 to 2 creates none.
    if (g->reloadCounter > 2) CreateChild(d, u8(RELOAD_CHILD_ABSORB + (g->reloadCounter & 3)));
    m4aSongNumStart(CARD_SOUND_RELOAD_STEP);
    SetReloadGageCounterAnim(d);
}

// Effect 9 ticks every frame, effect 43 every fourth, otherwise every second.
u8 TickRestart(const BtlWork* b) {
    // The caller adds one after storing this value and ticks when the counter is 2. So 1 is ready
    // in the next frame, 0 passes through 1 first, and 254 has to run through 255, 0 and 1.
    switch (b->ucEffect) {
        case UC_EFFECT_QUICK_RELOAD: return 1;
        case UC_EFFECT_SLOW_RELOAD: return 254;
        default: return 0;
    }
}

}  // namespace

Task* CreateReloadGageTask(TaskPool* pool, const CardDisplayArgs* args) {
    Task* t = TaskCreate(pool, &gTaskDescReloadGage, args);
    if (!t) PortLog("card: reload gauge not created");
    return t;
}

void Reload_Gage_0(void* w, const void* arg) {
    CardDisplayWork* d = Gage(w);
    memset(d, 0, sizeof *d);
    d->args = *static_cast<const CardDisplayArgs*>(arg);
    // If this allocation fails, creation stops after the pool is set up and the first update ends
    // the task. Teardown can then still destroy an initialised pool.
    ReloadGauge* g = static_cast<ReloadGauge*>(EwramAlloc(sizeof(ReloadGauge)));
    if (g)
        memset(g, 0, sizeof *g);
    else
        PortLog("card: reload gauge record not allocated");
    d->reloadGauge = g;
    // Position has to be set before any child is created, because ChildInit copies the parent's x
    // and y as its starting point.
    if (Side(d) == CARD_SIDE_DORRAN) {
        d->x = RELOAD_GAGE_SIDE2_X, d->y = RELOAD_GAGE_SIDE2_Y;
        d->ringCenterX = RELOAD_GAGE_SIDE2_PIVOT_X, d->ringCenterY = RELOAD_GAGE_SIDE2_PIVOT_Y;
        d->swingAngle = d->swingAngleTarget = -RELOAD_GAGE_SWING;
    } else {
        d->x = CARD_DECK_CORNER_X, d->y = CARD_DECK_CORNER_Y;
        d->ringCenterX = CARD_RING_PIVOT_X, d->ringCenterY = CARD_RING_PIVOT_Y;
        d->swingAngle = d->swingAngleTarget = RELOAD_GAGE_SWING;
    }
    d->timer = RELOAD_GAGE_TIMER;
    d->ringRadius = 0;
    d->ringRadiusTarget = CARD_RING_RADIUS;
    d->scaleX = 256;
    d->scaleY = 0;  // the strip's height
    d->priority = RELOAD_GAGE_PRIORITY;
    d->flags = CARD_DISP_FLAG_NO_CARD | CARD_DISP_FLAG_SELECTED | CARD_DISP_FLAG_OPEN | CARD_DISP_FLAG_RELOAD_GAUGE;
    const s16 index = s16(d->args.index);
    // A negative index becomes -1, which makes no children and ends the gauge on its first full
    // update. Since the end comes below zero, an index of 3 takes four steps: 2, 1, 0, -1.
    s8 counter = index < 0 ? s8(255) : s8(index > RELOAD_GAGE_COUNTER_MAX ? RELOAD_GAGE_COUNTER_MAX : index);
    TaskPoolInit(&d->tasks, RELOAD_GAGE_CHILD_POOL);
    if (!g) return;
    g->reloadCounter = counter;
    d->tiles = AllocObjTiles(128, HudAsset(ASSET_RELOAD_COUNTER_TILES));
    // The children draw with these tiles as well, so they must stay loaded while a child exists.
    d->tiles2 = LoadObjTiles(GetCardBackArt(d->args.listIndex).tiles2, 640);
    const void* strip = HudAsset(ASSET_RELOAD_GAUGE_TILES);
    d->tiles3 = AllocObjTiles(512, strip);
    d->tiles4 = AllocObjTiles(128, strip);
    InitReloadGageAnims(d);
    InitReloadGageCounterAnim(d);
    // Both the gauge's and the children's draw functions check this flag, so it is set once tiles
    // and first frames are in place.
    d->flags |= CARD_DISP_FLAG_GFX_LOADED;
    // A small counter limits the children too: 2 gives two of them and 0 gives none.
    for (u8 i = 0; i < RELOAD_GAGE_CHILD_COUNT && i < counter; i++) CreateChild(d, i);
}

u8 Reload_Gage_1(void* w, Task*) {
    CardDisplayWork* d = Gage(w);
    ReloadGauge* g = d->reloadGauge;
    BtlWork* b = SideWork(d);
    if (!g) return 0;  // no gauge record: nothing to charge
    // Without the side's work record the task stays alive and does nothing, so charging can begin
    // once the record exists.
    if (!b) return 1;
    StepReloadGageSine(d);
    if (d->flags & CARD_DISP_FLAG_OPEN)
        UpdateReloadGageRingPosition(d);
    else
        UpdateReloadGageIdle(d);
    u8* byte = ChargingByte(d);
    const bool charging = byte && *byte;
    // The byte is good for one frame. Whoever holds the reload must set it again before the next
    // update, or the gauge takes the idle branch.
    if (byte) *byte = 0;
    if (charging) {
        // Counting starts at 0, so the first tick falls on the third charging frame.
        if (g->chargeTick == 2) {
            ChargeTick(d, b);
            g->chargeTick = TickRestart(b);
        }
        UpdateReloadGageAnims(d);
        g->chargeTick++;
    } else {
        RetractChildren(d);
        SetReloadGageIdleFrames(d);
        // Letting go costs the two lead-in frames but no progress: strip height, priority and
        // counter stay as they were.
        g->chargeTick = 0;
        m4aSongNumStop(CARD_SOUND_RELOAD_CHARGE);
        b->flags &= ~BTL_FLAG_RELOAD_CHARGING;
    }
    // Children run after the charge branch so that a retract or wake-up applies in this frame, and
    // before the end check so they also move in the final one.
    TaskPoolUpdate(&d->tasks);
    if (g->reloadCounter >= 0) return 1;
    d->flags |= CARD_DISP_FLAG_RELOAD_DONE;
    m4aSongNumStart(CARD_SOUND_RELOAD_DONE);
    FlashReloadDone();
    b->flags &= ~BTL_FLAG_RELOAD_CHARGING;
    return 0;
}

void Reload_Gage_2(void* w) {
    CardDisplayWork* d = Gage(w);
    const CardBattleState* s = gCardBattleState;
    const ReloadGauge* g = d->reloadGauge;
    if (!s || !g || !(d->flags & CARD_DISP_FLAG_GFX_LOADED)) return;
    PortHudBegin(-1, 1);
    // The bob is the sine value divided by 128, so a table value of 256 shifts the card by 2
    // pixels. It is applied at draw time and does not disturb the stored position.
    const s16 x = s16(d->x >> 8), y = s16((d->y >> 8) + (g->sine >> 7));
    DrawSprite(x, y, GetCardBackArt(d->args.listIndex).gfx2, d->tiles2, s->palette, nullptr, RELOAD_GAGE_DRAW_FLAGS,
               d->priority);
    // A height of zero is skipped, so the affine setup is not asked for a zero scale.
    if (d->scaleY > 0) {
        ObjAffine* affine = AllocObjAffine(0, d->scaleX, d->scaleY, 0);
        DrawSprite(x, s16(y + 17), g->gfx, d->tiles3, s->palette2, affine, 0x400, u16(d->priority - 1));
    }
    if (d->scaleY >= RELOAD_GAGE_FULL && g->gfx2)
        DrawSprite(x, s16(y + 17), g->gfx2, d->tiles4, s->palette2, nullptr, 0x400, u16(d->priority - 1));
    // The layers use offsets from the card's priority: counter -2, strip and mark -1, children +1.
    // They keep their order when the priority moves between 4 and 7.
    if (g->gfx3)
        DrawSprite(x, y, g->gfx3, d->tiles, s->palette2, nullptr, RELOAD_GAGE_DRAW_FLAGS, u16(d->priority - 2));
    TaskPoolDraw(&d->tasks);
    PortHudEnd();
}

void Reload_Gage_3(void* w) {
    CardDisplayWork* d = Gage(w);
    // Children go first because they hold a pointer to this work record and draw with its tiles.
    TaskPoolDestroy(&d->tasks);
    for (GbaPtr<ObjTiles>* t : {&d->tiles, &d->tiles2, &d->tiles3, &d->tiles4}) {
        ReleaseObjTiles(*t);
        *t = nullptr;
    }
    if (d->reloadGauge) EwramFree(d->reloadGauge);
    d->reloadGauge = nullptr;
    if (BtlWork* b = SideWork(d)) b->flags &= ~BTL_FLAG_RELOAD_CHARGING;
}

// ---- Single steps -----------------------------------------------------------------

void InitReloadGageAnims(CardDisplayWork* d) {
    ReloadGauge* g = d->reloadGauge;
    const void* anims = HudAsset(ASSET_RELOAD_GAUGE_ANIMS);
    const void* frames = HudAsset(ASSET_RELOAD_GAUGE_FRAMES);
    g->gaugeAnim = RELOAD_GAGE_ANIM_START;
    HudAnimInit(&g->anim2, anims, frames, 1, ANIM_FLAG_LOOP);
    HudAnimInit(&g->anim3, anims, frames, g->gaugeAnim, ANIM_FLAG_LOOP);
    SetReloadGageIdleFrames(d);
}

void InitReloadGageCounterAnim(CardDisplayWork* d) {
    ReloadGauge* g = d->reloadGauge;
    HudAnimInit(&g->anim, HudAsset(ASSET_RELOAD_COUNTER_ANIMS), HudAsset(ASSET_RELOAD_COUNTER_FRAMES), 0,
                ANIM_FLAG_LOOP);
    SetReloadGageCounterAnim(d);
}

void AdvanceReloadGageAnim(CardDisplayWork* d) {
    ReloadGauge* g = d->reloadGauge;
    // The animation number stops at 4, but the animation is restarted even when it is already
    // there.
    if (g->gaugeAnim < RELOAD_GAGE_ANIM_LAST) g->gaugeAnim++;
    AnimStart(&g->anim3, g->gaugeAnim, ANIM_FLAG_LOOP);
}

void ResetReloadGageAnim(CardDisplayWork* d) {
    ReloadGauge* g = d->reloadGauge;
    g->gaugeAnim = RELOAD_GAGE_ANIM_START;
    AnimStart(&g->anim3, g->gaugeAnim, ANIM_FLAG_LOOP);
}

void UpdateReloadGageAnims(CardDisplayWork* d) {
    ReloadGauge* g = d->reloadGauge;
    // A null result means no new frame, so the last one stays on screen.
    if (const u16* f = AnimUpdate(&g->anim2)) g->gfx = f;
    if (const u16* f = AnimUpdate(&g->anim3)) g->gfx2 = f;
}

void SetReloadGageIdleFrames(CardDisplayWork* d) {
    ReloadGauge* g = d->reloadGauge;
    g->gfx = ReloadGaugeFrame(RELOAD_GAGE_STRIP_FRAME);
    // The still frame follows the mark's stage: animation 2 shows frame 4 and animation 4 shows
    // frame 6.
    g->gfx2 = ReloadGaugeFrame(g->gaugeAnim + 2);
}

void UpdateReloadGageSlide(CardDisplayWork* d, s32 x, s32 y) {
    // The timer is the number of steps left: 16 on the first call, down to 1. After that 1 is
    // passed on each call, which also keeps the divisor above zero.
    const s16 steps = s16(d->timer > 0 ? d->timer : 1);
    ApproachValue(&d->x, x, steps);
    ApproachValue(&d->y, y, steps);
    if (d->timer > 0) d->timer--;
}

void SetReloadGageCounterAnim(CardDisplayWork* d) {
    ReloadGauge* g = d->reloadGauge;
    g->gfx3 = ReloadCounterDigit(g, g->reloadCounter);
}

void StepReloadGageSine(CardDisplayWork* d) {
    ReloadGauge* g = d->reloadGauge;
    g->angle = u16(g->angle + RELOAD_GAGE_SINE_STEP);
    // The angle gains 16 and is divided by 4, so the index moves 4 entries per update and a full
    // wave takes 64 updates. The 16-bit wrap falls on a whole number of waves and causes no jump.
    g->sine = gSineTable[u8(g->angle >> 2)];
}

void UpdateReloadGageRingPosition(CardDisplayWork* d) {
    const bool second = Side(d) == CARD_SIDE_DORRAN;
    UpdateCardRingPosition(d, second ? RELOAD_GAGE_SIDE2_PIVOT_X : CARD_RING_PIVOT_X,
                           second ? RELOAD_GAGE_SIDE2_PIVOT_Y : CARD_RING_PIVOT_Y, ChargingByte(d));
}

void UpdateReloadGageIdle(CardDisplayWork* d) {
    const bool second = Side(d) == CARD_SIDE_DORRAN;
    UpdateReloadGageSlide(d, second ? RELOAD_GAGE_SIDE2_X : CARD_DECK_CORNER_X,
                          second ? RELOAD_GAGE_SIDE2_Y : CARD_DECK_CORNER_Y);
    // A gauge sliding to its corner must not count as settled, since ReloadChargeReady requires
    // that flag before it allows charging.
    d->flags &= ~CARD_DISP_FLAG_SETTLED;
}

const TaskDesc gTaskDescReloadGage = {"Reload Gage", Reload_Gage_0, Reload_Gage_1,
                                      Reload_Gage_2, Reload_Gage_3, sizeof(CardDisplayWork)};

// ---- The children -----------------------------------------------------------------

namespace {

ReloadChildWork* Child(void* w) { return static_cast<ReloadChildWork*>(w); }

void ChildOffset(const ReloadChildWork* c, s32* dx, s32* dy) {
    // The mask keeps the index inside the four-entry offset tables.
    const u8 slot = c->index & 3;
    const s8* xs = c->side == CARD_SIDE_DORRAN ? sDorranReloadChildOffsetX : sKeldanReloadChildOffsetX;
    *dx = s32(xs[slot]) << 8;
    *dy = s32(sReloadChildOffsetY[slot]) << 8;
}

void ChildInit(void* w, const void* arg) {
    ReloadChildWork* c = Child(w);
    const ReloadChildArgs* a = static_cast<const ReloadChildArgs*>(arg);
    memset(c, 0, sizeof *c);
    c->parent = a->parent;
    c->index = a->index;
    c->side = a->side;
    // A growing child starts at 102 and a circling one at full size, 256.
    c->scale = c->index >= RELOAD_CHILD_ABSORB ? RELOAD_CHILD_ABSORB_SCALE : 256;
    c->flags = RELOAD_CHILD_FLAG_IDLE;
    if (const CardDisplayWork* p = c->parent) c->x = p->x, c->y = p->y;
}

u8 ChildUpdate(void* w, Task*) {
    ReloadChildWork* c = Child(w);
    const CardDisplayWork* p = c->parent;
    if (!p) return 0;
    // Growing children branch off first, so the retract flag has no effect on them.
    if (c->index >= RELOAD_CHILD_ABSORB) return UpdateReloadChildAbsorb(c);
    if (c->flags & RELOAD_CHILD_FLAG_SHIFTED) {
        UpdateReloadChildRetracted(c);
        return 1;
    }
    s32 dx, dy;
    ChildOffset(c, &dx, &dy);
    // Half the remaining distance is covered per update: 1024 units (4 pixels) away becomes 512,
    // then 256. The target is read afresh, so the child trails a moving gauge.
    c->x += (p->x + dx - c->x) >> 1;
    c->y += (p->y + dy - c->y) >> 1;
    // Thirty updates without a wake-up tuck the child in. Charge ticks reset the count and come at
    // most four frames apart, so it cannot run out while charging goes on.
    if ((c->flags & RELOAD_CHILD_FLAG_IDLE) && ++c->idleFrames >= RELOAD_CHILD_IDLE_FRAMES)
        c->flags |= RELOAD_CHILD_FLAG_SHIFTED;
    return 1;
}

void ChildDraw(void* w) {
    const ReloadChildWork* c = Child(w);
    const CardDisplayWork* p = c->parent;
    const CardBattleState* s = gCardBattleState;
    if (!p || !s || !(p->flags & CARD_DISP_FLAG_GFX_LOADED)) return;
    // Full size needs no scaling, so no affine slot is used for it.
    ObjAffine* affine = c->scale == 256 ? nullptr : AllocObjAffine(0, c->scale, c->scale, 0);
    DrawSprite(s16(c->x >> 8), s16(c->y >> 8), GetCardBackArt(p->args.listIndex).gfx, p->tiles2, s->palette, affine,
               RELOAD_GAGE_DRAW_FLAGS, u16(p->priority + 1));
}

}  // namespace

void UpdateReloadChildRetracted(ReloadChildWork* c) {
    const CardDisplayWork* p = c->parent;
    if (!p) return;
    s32 dx, dy;
    ChildOffset(c, &dx, &dy);
    // Same halving approach as the circling path, but aimed at half the offset, so an offset of 20
    // pixels becomes 10.
    c->x += (p->x + dx / 2 - c->x) >> 1;
    c->y += (p->y + dy / 2 - c->y) >> 1;
}

u8 UpdateReloadChildAbsorb(ReloadChildWork* c) {
    const CardDisplayWork* p = c->parent;
    if (!p) return 0;
    c->x += (p->x - c->x) >> 1;
    c->y += (p->y - c->y) >> 1;
    c->scale = c->scale + RELOAD_CHILD_ABSORB_STEP > 256 ? 256 : c->scale + RELOAD_CHILD_ABSORB_STEP;
    // The scale runs 124, 146 and so on to 256 on the seventh update, which returns 0 and ends the
    // child.
    return c->scale < 256;
}

// The last callback is null because a child owns nothing: its tiles belong to the gauge.
const TaskDesc gTaskDescReloadChildren = {"RELOAD_CHILDREN", ChildInit, ChildUpdate,
                                          ChildDraw,         nullptr,   sizeof(ReloadChildWork)};
