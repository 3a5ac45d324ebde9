// The cards-left counter beside each side's cards, the RELOAD banner that
// slides in while a list waits for its reload, and the dark-point counter.
#include <cstring>

#include "card/btl_hud_art.h"
#include "card/card_hud.h"
#include "engine_math.h"
#include "msg/text.h"
#include "port/wideview.h"
#include "records/battle_work.h"

// ---- Cards-left counter -------------------------------------------------------------

#define REV_COUNT_TILES 320
// Positions in this file are 24.8 fixed point: 152 << 8 is pixel row 152, and the draw functions
// shift right by 8.
#define REV_COUNT_Y (152 << 8)
#define REV_COUNT_STEPS 8

// List 0 counts the reload card too.
bool IsRevCountInRange(u8 list, s32 count) {
    // With the reload card taken off, 2 to 100 in list 0 is the same 1 to 99 cards as in the other
    // lists.
    return list == 0 ? count >= 2 && count <= 100 : count >= 1 && count <= 99;
}

// Frame 0 shows one card. In list 0 a count of 2 gives frame 0 and 100 gives frame 98, which
// larger counts keep; in another list 1 gives frame 0 and 99 gives frame 98.
u16 GetRevCountFrame(u8 list, s32 count) {
    if (list == 0) return count > 100 ? 98 : count >= 2 ? u16(count - 2) : 0;
    return count >= 1 && count <= 99 ? u16(count - 1) : 0;
}

// The resting place off screen: x 272 lies past the right edge for Dorran, x -32 past the left
// edge for the other side.
static s32 RevCountOut(const RevCountWork* c) { return c->args.side == CARD_SIDE_DORRAN ? 272 << 8 : -32 << 8; }
static s32 RevCountIn(const RevCountWork* c) { return c->args.side == CARD_SIDE_DORRAN ? 216 << 8 : 0; }

// The tiles and the frame pointer change together, so REV_COUNT_2 draws the frame whose tiles were
// streamed last.
static void StreamCount(RevCountWork* c, s32 count) {
    const u16* frame = HudAssetFrame(ASSET_REV_COUNT_FRAMES, GetRevCountFrame(c->list, count));
    UpdateSpriteFrameTiles(c->tiles, frame, HudAsset(ASSET_REV_COUNT_TILES));
    c->gfx = frame;
}

// Spreads the move over the steps left. The counter stops at 0, so states can go on calling this
// after the slide has ended.
static void Slide(RevCountWork* c, s32 target) {
    ApproachValue(&c->x, target, c->steps);
    if (c->steps > 0) c->steps--;
}

static u8 REV_COUNT_1(void* w, Task* task);

// Rearms the eight slide steps, so the new state moves from wherever x is now. The state itself
// first runs on the next update unless the caller runs it.
static u8 Enter(Task* task, RevCountWork* c, TaskUpdateFunc state) {
    c->steps = REV_COUNT_STEPS;
    SetTaskUpdate(task, state);
    return 1;
}

// The task stays alive off screen while its list has no cards, and slides back in when cards
// return.
static u8 UpdateRevCountEmpty(void* w, Task* task) {
    RevCountWork* c = static_cast<RevCountWork*>(w);
    Slide(c, RevCountOut(c));
    const s16 count = *c->args.count.get();
    // The reload card alone counts as empty in list 0: a count of 1 stays out and 2 comes back.
    if (count > (c->list == 0 ? 1 : 0)) return Enter(task, c, REV_COUNT_1);
    return 1;
}

// Waits off screen while another list is shown. When its own list is shown again with cards, it
// returns 0 and the task ends rather than going back to REV_COUNT_1.
static u8 UpdateRevCountListChanged(void* w, Task*) {
    RevCountWork* c = static_cast<RevCountWork*>(w);
    Slide(c, RevCountOut(c));
    return !(*c->args.shownList.get() == s8(c->list) && *c->args.count.get() > 0);
}

// Setting visible back to 1 during the slide turns the counter round; otherwise the task ends on
// the update that uses up the last step.
static u8 UpdateRevCountHidden(void* w, Task* task) {
    RevCountWork* c = static_cast<RevCountWork*>(w);
    Slide(c, RevCountOut(c));
    if (*c->args.visible.get() == 1) return Enter(task, c, REV_COUNT_1);
    return c->steps != 0;
}

static void REV_COUNT_0(void* w, const void* arg) {
    RevCountWork* c = static_cast<RevCountWork*>(w);
    memset(c, 0, sizeof *c);
    c->args = *static_cast<const RevCountArgs*>(arg);
    c->list = c->args.list;
    c->tiles = AllocSpriteFrameTiles(REV_COUNT_TILES);
    c->palette = LoadObjPalette(HudAsset(ASSET_REV_COUNT_PALETTE), 32);
    const s16 count = *c->args.count.get();
    StreamCount(c, count);
    // Recorded along with the streamed frame, so the first update doesn't stream the same count
    // again.
    c->shownCount = u16(count);
    c->x = RevCountOut(c);
    c->y = REV_COUNT_Y;
    c->steps = REV_COUNT_STEPS;
}

static u8 REV_COUNT_1(void* w, Task* task) {
    RevCountWork* c = static_cast<RevCountWork*>(w);
    const s16 count = *c->args.count.get();
    // shownCount is unsigned, so it is cast back for the comparison; a count of -1 stored as 65535
    // would otherwise differ on each update.
    if (count != s16(c->shownCount)) {
        // Stored before the range check, so a count that leaves the range and returns is seen as a
        // change and streamed again: 1, 0, 1 loads frame 0 anew.
        c->shownCount = u16(count);
        if (!IsRevCountInRange(c->list, count)) return Enter(task, c, UpdateRevCountEmpty);
        StreamCount(c, count);
    } else if (count <= 0) {
        return Enter(task, c, UpdateRevCountEmpty);
    }
    Slide(c, RevCountIn(c));
    if (*c->args.shownList.get() == s8(c->list)) {
        if (gBtlWork->phase == BTL_PHASE_END || *c->args.visible.get() == 0) Enter(task, c, UpdateRevCountHidden);
        return 1;
    }
    Enter(task, c, UpdateRevCountListChanged);
    // Runs the new state in this same update, so the slide out begins without a frame's delay.
    return UpdateRevCountListChanged(c, task);
}

static void REV_COUNT_2(void* w) {
    const RevCountWork* c = static_cast<RevCountWork*>(w);
    PortHudBegin(-1, 1);
    DrawSprite(s16(c->x >> 8), s16(c->y >> 8), c->gfx, c->tiles, c->palette, nullptr, 0x410, 15);
    PortHudEnd();
}

static void REV_COUNT_3(void* w) {
    RevCountWork* c = static_cast<RevCountWork*>(w);
    ReleaseObjGfx(&c->tiles, &c->palette);
}

// Init, first update state, draw, destroy. Enter replaces the update function later, so
// REV_COUNT_1 is just the starting state.
const TaskDesc gTaskDescREVCOUNT = {"REV_COUNT", REV_COUNT_0, REV_COUNT_1,
                                    REV_COUNT_2, REV_COUNT_3, sizeof(RevCountWork)};

// The task reads through shownList, count and visible on later updates, so all three must outlive
// it. The list number is sampled once here and tells the task later whether its own list is still
// shown.
Task* CreateREVCOUNTTask(TaskPool* pool, s8* shownList, s16* count, u8* visible, u8 side) {
    *visible = 1;
    const RevCountArgs args = {shownList, count, visible, u8(*shownList), side};
    return TaskCreate(pool, &gTaskDescREVCOUNT, &args);
}

// ---- RELOAD banner ----------------------------------------------------------------------

#define RELOAD_BANNER_TILES 160
#define RELOAD_BANNER_Y (126 << 8)

static s32 ReloadIn(const ReloadWork* r) { return r->args.side == CARD_SIDE_DORRAN ? 216 << 8 : 24 << 8; }
static s32 ReloadOut(const ReloadWork* r) { return r->args.side == CARD_SIDE_DORRAN ? 288 << 8 : -48 << 8; }

// A null result means there is no new frame, and the last one stays in place.
static void StepReloadAnim(ReloadWork* r) {
    if (const u16* f = AnimUpdate(&r->anim)) r->gfx = f;
}

static void RELOAD_0(void* w, const void* arg) {
    ReloadWork* r = static_cast<ReloadWork*>(w);
    memset(r, 0, sizeof *r);
    r->args = *static_cast<const ReloadArgs*>(arg);
    // An index of 3 or more falls back to banner 0, keeping the three asset lookups below within
    // the first three entries.
    const u8 list = r->args.listIndex < 3 ? r->args.listIndex : 0;
    r->tiles = AllocObjTiles(RELOAD_BANNER_TILES, HudAssetPtr(ASSET_RELOAD_BANNER_TILES, list));
    r->palette = LoadObjPalette(HudAsset(ASSET_REV_COUNT_PALETTE), 32);
    HudAnimInit(&r->anim, HudAssetPtr(ASSET_RELOAD_BANNER_ANIMS, list), HudAssetPtr(ASSET_RELOAD_BANNER_FRAMES, list),
                0, ANIM_FLAG_LOOP);
    r->gfx = AnimGetGfx(&r->anim);
    r->x = r->args.side == CARD_SIDE_DORRAN ? 739 << 8 : -48 << 8;
    r->y = RELOAD_BANNER_Y;
    r->steps = 6;
}

// There is no way back from this state. The task ends on the update that brings steps to 0.
static u8 UpdateReloadSlideOut(void* w, Task*) {
    ReloadWork* r = static_cast<ReloadWork*>(w);
    StepReloadAnim(r);
    ApproachValue(&r->x, ReloadOut(r), r->steps);
    if (r->steps > 0) r->steps--;
    return r->steps != 0;
}

static u8 RELOAD_1(void* w, Task* task) {
    ReloadWork* r = static_cast<ReloadWork*>(w);
    StepReloadAnim(r);
    ApproachValue(&r->x, ReloadIn(r), r->steps);
    if (r->steps > 0) r->steps--;
    // A null state pointer counts as a finished reload. It is tested first because the next test
    // reads through it.
    if (!r->args.state || *r->args.state.get() == 0 || gBtlWork->phase == BTL_PHASE_END) {
        r->steps = 8;
        SetTaskUpdate(task, UpdateReloadSlideOut);
    }
    return 1;
}

static void RELOAD_2(void* w) {
    const ReloadWork* r = static_cast<ReloadWork*>(w);
    PortHudBegin(-1, 1);
    DrawSprite(s16(r->x >> 8), s16(r->y >> 8), r->gfx, r->tiles, r->palette, nullptr, 0, 10);
    PortHudEnd();
}

static void RELOAD_3(void* w) {
    ReloadWork* r = static_cast<ReloadWork*>(w);
    ReleaseObjGfx(&r->tiles, &r->palette);
}

const TaskDesc gTaskDescRELOAD = {"RELOAD", RELOAD_0, RELOAD_1, RELOAD_2, RELOAD_3, sizeof(ReloadWork)};

// ---- Dark-point counter -----------------------------------------------------------------

#define DARK_POINT_TILES 576

// Right-hand digits sit six pixels apart and -1 marks a digit that isn't drawn. 105 gives 11, 17,
// 23 with its inner zero kept; 42 gives -1, 15, 21; 0 still shows one digit at 17.
void GetDarkPointDigitX(u16 points, s8 out[3]) {
    u8 d[4] = {};
    SplitFourDigits(points, d);
    if (d[1]) {
        out[0] = 11, out[1] = 17, out[2] = 23;
    } else if (d[2]) {
        out[0] = -1, out[1] = 15, out[2] = 21;
    } else {
        out[0] = -1, out[1] = -1, out[2] = 17;
    }
}

static void SplitPoints(DarkPointWork* p) {
    const s16 points = gBtlWork->darkPoints;
    // Writes four digits starting at thousands, so thousands, hundreds, tens and ones must stay
    // adjacent and in that order in DarkPointWork. Negative points show as 0.
    SplitFourDigits(u16(points < 0 ? 0 : points), &p->thousands);
}

static void DarkPoint_0(void* w, const void*) {
    DarkPointWork* p = static_cast<DarkPointWork*>(w);
    memset(p, 0, sizeof *p);
    p->tiles = LoadObjTiles(HudAsset(ASSET_DARK_POINT_TILES), DARK_POINT_TILES);
    p->slideTimer = 8;
    p->x = -32 << 8;
    SplitPoints(p);
}

// The digits are split anew on each update, so a change in the points shows without any notice to
// this task.
static u8 DarkPoint_1(void* w, Task*) {
    DarkPointWork* p = static_cast<DarkPointWork*>(w);
    SplitPoints(p);
    if (p->slideTimer > 0) {
        ApproachValue(&p->x, 0, p->slideTimer);
        p->slideTimer--;
    }
    return 1;
}

static void DarkPoint_2(void* w) {
    const DarkPointWork* p = static_cast<DarkPointWork*>(w);
    const CardBattleState* s = gCardBattleState;
    // The palette is borrowed from the battle state, which is why DarkPoint_3 releases the tiles
    // alone.
    ObjPalette* palette = s ? s->palette.get() : nullptr;
    const s16 x = s16(p->x >> 8);
    DrawSprite(x, 27, HudAssetFrame(ASSET_DARK_POINT_FRAMES, 0), p->tiles, palette, nullptr, 0, 30);
    const u8 digits[3] = {p->hundreds, p->tens, p->ones};
    s8 at[3];
    GetDarkPointDigitX(u16(p->hundreds * 100 + p->tens * 10 + p->ones), at);
    // Frame 0 is the backing drawn above, so digit n uses frame n + 1. Digits are placed relative
    // to x and slide in with it.
    for (int i = 0; i < 3; i++)
        if (at[i] >= 0)
            DrawSprite(s16(x + at[i]), 30, HudAssetFrame(ASSET_DARK_POINT_FRAMES, 1u + digits[i]), p->tiles, palette,
                       nullptr, 0, 29);
}

static void DarkPoint_3(void* w) {
    DarkPointWork* p = static_cast<DarkPointWork*>(w);
    ReleaseObjTiles(p->tiles);
    p->tiles = nullptr;
}

const TaskDesc gTaskDescDarkPoint = {"DarkPoint", DarkPoint_0, DarkPoint_1,
                                     DarkPoint_2, DarkPoint_3, sizeof(DarkPointWork)};
