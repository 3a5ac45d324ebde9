// The field's hand-over to a battle, the intro banner and zoom at the start
// of every battle, and the raised floor at the back of one boss arena.
#include "btl/btl_start.h"

#include "bg.h"
#include "bg_anim.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_effect_defs.h"
#include "card/btl_art.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode.h"
#include "port/port.h"
#include "port/wideview.h"
#include "sprite.h"

// ---- Field hand-over -----------------------------------------------------------------

#define FIELD_FIGURE_X 120
#define FIELD_FIGURE_Y 96
#define DISPCNT_OBJ_ON 0x1000

// Null while no hand-over is running and also after a failed allocation; an update that finds it
// null ends the callback.
FieldTransitionWork* sFieldTransitionWork;

// Matches the angle exactly, with no rounding to the nearest row: 64 gives the mirrored side pose,
// while 60 matches no row and gets the unmirrored back three-quarter pose.
FieldTransitionPose GetFieldTransitionPose(u8 angle, u8* mirrored) {
    struct Row {
        u8 angle;
        FieldTransitionPose pose;
        u8 mirrored;
    };
    static constexpr Row kRows[] = {
        {0, FIELD_POSE_BACK, 0},    {45, FIELD_POSE_BACK_THREE_QUARTER, 1},
        {64, FIELD_POSE_SIDE, 1},   {83, FIELD_POSE_FRONT_THREE_QUARTER, 1},
        {128, FIELD_POSE_FRONT, 0}, {173, FIELD_POSE_FRONT_THREE_QUARTER, 0},
        {192, FIELD_POSE_SIDE, 0},
    };
    for (const Row& r : kRows) {
        if (r.angle == angle) {
            *mirrored = r.mirrored;
            return r.pose;
        }
    }
    *mirrored = 0;
    return FIELD_POSE_BACK_THREE_QUARTER;
}

// Loads no graphics; the first update does that. Both handles are nulled so that an end before
// that update doesn't pass leftover heap contents to the release.
void FieldTransitionInit() {
    FieldTransitionWork* w = static_cast<FieldTransitionWork*>(EwramAlloc(sizeof(FieldTransitionWork)));
    sFieldTransitionWork = w;
    if (!w) {
        PortLog("battle: no memory for the field hand-over; the figure is not shown");
        return;
    }
    w->initialized = 0;
    w->tiles = nullptr;
    w->palette = nullptr;
    w->flipped = 0;
}

// Also runs without a work, as after a failed allocation; it then just clears the pointer and the
// callback.
static void FieldTransitionFree() {
    FieldTransitionWork* w = sFieldTransitionWork;
    if (w) {
        ReleaseObjGfx(&w->tiles, &w->palette);
        EwramFree(w);
    }
    sFieldTransitionWork = nullptr;
    ModeClearTransitionCallback();
}

// The pose value doubles as the animation number, so the enum's order has to match the animation
// table. Both player figures share tiles and animations and differ in the palette alone.
static void FieldTransitionSetUp(FieldTransitionWork* w) {
    w->initialized = 1;
    const void* src = BtlAsset(ASSET_FIELD_TRANSITION_TILES);
    w->tiles = AllocObjTiles(FIELD_TRANSITION_TILE_BYTES, src);
    bool dorran = gGameState.flags & GAME_FLAG_DORRAN;
    w->palette = LoadObjPalette(BtlAsset(dorran ? ASSET_DORRAN_PALETTE : ASSET_KELDAN_PALETTE), 32);
    BtlAnimInit(&w->anim, ASSET_FIELD_TRANSITION_ANIMS, ASSET_FIELD_TRANSITION_FRAMES);
    FieldTransitionPose pose = GetFieldTransitionPose(gGameState.fieldAngle, &w->flipped);
    AnimStart(&w->anim, pose, ANIM_FLAG_LOOP);
}

// Removes itself on the first call that finds the mode started. Otherwise the set-up has to come
// before AnimUpdate, which needs the animation started there. The DMA flag is held from the tile
// loading to the OAM update and dropped before returning.
void FieldTransitionUpdate() {
    FieldTransitionWork* w = sFieldTransitionWork;
    if (!w || IsModeStarted()) {
        FieldTransitionFree();
        return;
    }
    REG_DISPCNT |= DISPCNT_OBJ_ON;
    gSystemFlags |= SYSTEM_FLAG_DMA3_IMMEDIATE;
    if (!w->initialized) FieldTransitionSetUp(w);
    const u16* frame = AnimUpdate(&w->anim);
    DrawSprite(FIELD_FIGURE_X, FIELD_FIGURE_Y, frame, w->tiles, w->palette, nullptr, w->flipped ? SPRITE_FLAG_HFLIP : 0,
               0);
    UpdateSpriteOam();
    gSystemFlags &= u16(~SYSTEM_FLAG_DMA3_IMMEDIATE);
}

void StartFieldTransition() { ModeSetTransitionCallback(FieldTransitionInit, FieldTransitionUpdate); }

// ---- Intro banner --------------------------------------------------------------------

#define BTL_START_SOUND 143
#define BTL_START_LAST_DARK 20
#define BTL_START_LAST_FIT 42
#define BTL_START_ZOOM_OUT 34
#define BTL_START_FLASH 43
#define BTL_START_END 74

static void task_btl_start_0(void* work, const void*) {
    static_cast<BtlStartWork*>(work)->timer = 0;
    u16 bg = gBtlWork->bg;
    BgAnimStart(&gBgAnimDefBtlStart, 120, 72);
    BgAnimSetTransform(0, 512, 512);
    SetBgBlend(bg, 16, 16);
    // Opens at scale 512 in one step; the update later moves to 256 in 35 steps, towards the
    // battle work's x2 and y2.
    SetBattleZoom(1, 512, 256 << 8, 320 << 8);
    FadeStartIn(FADE_MODE_BLACK, 60);
    m4aSongNumStart(BTL_START_SOUND);
    SetBgPriority(bg, 0);
}

// The first call sees t = 0. The last restart of the dark fade is at t = 20, so its 40 frames
// aren't over when the flash takes over at 43. The result is 1 up to t = 73 and 0 at 74, the 75th
// call.
static u8 task_btl_start_1(void* work, Task*) {
    BtlStartWork* w = static_cast<BtlStartWork*>(work);
    BtlWork* b = gBtlWork;
    s16 t = w->timer++;
    if (t <= BTL_START_LAST_FIT) PortFitScreen();
    // The screen stays dark for 21 frames, then fades in over 40.
    if (t <= BTL_START_LAST_DARK) FadeStartIn(FADE_MODE_BLACK, 40);
    if (t == BTL_START_ZOOM_OUT) SetBattleZoom(35, 256, b->x2, b->y2);
    if (t == BTL_START_FLASH) FadeStartIn(FADE_MODE_ADD_WHITE, 30);
    return t < BTL_START_END;
}

const TaskDesc gTaskDescBtlStart = {"task_btl_start", task_btl_start_0, task_btl_start_1,
                                    nullptr,          nullptr,          sizeof(BtlStartWork)};

// ---- Battle 155's raised floor ---------------------------------------------------------

#define GRUBWELL_FLOOR_Y (576 << 8)
#define GRUBWELL_RAISED_FLOOR (-32 << 8)
// One unit short of the raised floor's top: -32 << 8 is -8192 and up is negative, so a z of -8192
// counts as on top and -8191 as too low.
#define GRUBWELL_CLEARANCE (-8191)

// Returns 1 only when it has moved y. With y at 500 << 8, a z of 0 moves y to 576 << 8 over floor
// 0, while a z of -9000 keeps y and gets floor -8192. z itself isn't changed.
u8 ClampBosGrubwellBounds(s32*, s32* y, s32* z, s32* floorZ) {
    if (*y >= GRUBWELL_FLOOR_Y) {
        *floorZ = 0;
        return 0;
    }
    // Below the raised floor's top a body is pushed out in front of it.
    if (*z >= GRUBWELL_CLEARANCE) {
        *y = GRUBWELL_FLOOR_Y;
        *floorZ = 0;
        return 1;
    }
    *floorZ = GRUBWELL_RAISED_FLOOR;
    return 0;
}
