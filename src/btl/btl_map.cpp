// The stage task: loads the arena's picture onto the stage layer and runs the
// camera every frame (follow, zoom, shake) from the HUD pool, before the
// actors move.
#include "bg.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_stages.h"
#include "engine_data.h"
#include "engine_math.h"
#include "game_state.h"
#include "port/wideview.h"

// Runs the battle camera in 1/256 px units. Each frame steps the shake, moves the camera either by
// a zoom or by following its goal, copies the result to viewX and viewY, clamps that copy and
// writes the layer's affine settings. The camera position proper stays unclamped in the battle
// work, while the limits live in the task's own work and can glide during a zoom. The shake state
// is static, so it can also be driven without a battle.
#define PX(v) ((v) << 8)
#define CAMERA_STEP_MAX PX(4)
#define VIEW_Y_MIN PX(224)  // the screen's top edge at 144 px
#define VIEW_Y_BELOW_MAX PX(80)
#define BG_OFFSET_Y PX(40)
#define SHAKE_STEPS 32

static u8 sBtlMapShakeActive;
static s16 sBtlMapShakeStep;
static s32 sBtlMapShakeOffset;
// Four frames per direction, with the swing shrinking from 4 to 1 over the 32 steps.
static constexpr s8 sBtlMapShakePattern[SHAKE_STEPS] = {4, 4, 4, 4, -4, -4, -4, -4, 3, 3, 3, 3, -3, -3, -3, -3,
                                                        2, 2, 2, 2, -2, -2, -2, -2, 1, 1, 1, 1, -1, -1, -1, -1};

// Calling this during a shake restarts it from the first step with no offset.
void BtlMapStartShake() {
    sBtlMapShakeActive = 1;
    sBtlMapShakeStep = 0;
    sBtlMapShakeOffset = 0;
}

// Leaves the battle work's rotation alone; callers that need the screen level again must clear it
// themselves.
void BtlMapResetShake() {
    sBtlMapShakeActive = 0;
    sBtlMapShakeStep = 0;
    sBtlMapShakeOffset = 0;
}

s32 BtlMapGetShake() { return sBtlMapShakeOffset; }

static void StepShake() {
    if (!sBtlMapShakeActive) return;
    // Moves an eighth of the way to the pattern value times 4096, which smooths the square
    // pattern. The first steps aim at 16384, so the offset goes 0, 2048, 3840.
    sBtlMapShakeOffset += ((sBtlMapShakePattern[sBtlMapShakeStep] * 4096) - sBtlMapShakeOffset) >> 3;
    if (++sBtlMapShakeStep >= SHAKE_STEPS) {
        BtlMapResetShake();
        // ShakeRotation does nothing once the shake is inactive, so the last tilt would remain if
        // it were not cleared here.
        if (gBtlWork) gBtlWork->rotation = 0;
    }
}

// The screen tilts with the shake while it runs; outside a battle (the
// picture-book world shakes too) there is no screen to tilt.
static void ShakeRotation() {
    // An offset of 3840 gives 15 / 3 = 5. Negative tilts wrap in the u8, so -5 is stored as 251.
    if (sBtlMapShakeActive && gBtlWork) gBtlWork->rotation = u8((sBtlMapShakeOffset >> 8) / 3);
}

// For callers without the map task. That task already steps the shake itself, so calling this as
// well would run it at double speed.
void BtlMapUpdateShake() {
    StepShake();
    ShakeRotation();
}

// The stage picture of this battle: humanoid and tutorial battles by id,
// battle 120, then the room's stage kind.
static BtlStageRow SelectStage(const BtlWork* w) {
    // The battle mode sets this flag for tutorials too, which is how ids 178 and 179 get here.
    // Flags and battleId must be filled in before the map task starts.
    if (w->flags & BTL_FLAG_HUM_BATTLE) {
        switch (w->battleId) {
            case 158: return BTL_STAGE_HUM_158;
            case 159: return BTL_STAGE_HUM_159;
            case 160: return BTL_STAGE_HUM_160;
            case 165: return BTL_STAGE_HUM_165;
            case 172:
            case 175: return BTL_STAGE_HUM_172_175;
            case 177: return BTL_STAGE_HUM_177;
            case 178:
            case 179: return BTL_STAGE_TUTORIAL_178_179;
            default: return BTL_STAGE_HUM_OTHER;
        }
    }
    if (w->battleId == BATTLE_CARD_SOLDIERS) return BTL_STAGE_120_AND_2;
    // Indexed by the room's stage kind. Kinds 0 and 6 share the default picture, and a kind past
    // the table's end gets it too.
    static constexpr BtlStageRow kByStage[] = {BTL_STAGE_DEFAULT, BTL_STAGE_1, BTL_STAGE_120_AND_2, BTL_STAGE_3,
                                               BTL_STAGE_4,       BTL_STAGE_5, BTL_STAGE_DEFAULT,   BTL_STAGE_7,
                                               BTL_STAGE_8,       BTL_STAGE_9, BTL_STAGE_10,        BTL_STAGE_11,
                                               BTL_STAGE_12,      BTL_STAGE_13};
    u8 stage = gGameState.battleStage;
    return stage < sizeof kByStage / sizeof kByStage[0] ? kByStage[stage] : BTL_STAGE_DEFAULT;
}

// Reads the bounds from the battle work, so they must be set before the task is created. A yMax of
// 418 becomes 450 px here, which lets viewY go down to 450 - 80 = 370 px.
static void SetLimitsToArena(BtlMapWork* m, const BtlWork* w) {
    m->xMin = PX(w->xMin);
    m->xMax = PX(w->xMax);
    m->yMin = PX(w->yMin);
    m->yMax = PX(w->yMax + 32);
}

static void task_btl_map_0(void* work, const void*) {
    BtlMapWork* m = static_cast<BtlMapWork*>(work);
    BtlWork* w = gBtlWork;
    const BtlStageDef& s = gBtlStageDefs[SelectStage(w)];
    const void* tiles = GbaPtrFrom<const void>(s.tiles);
    SetBgSize(w->mapBg, 0x8000);
    // A tilesSize of 0 marks tiles stored LZ77-packed; otherwise it is the byte count of plain
    // tiles.
    if (s.tilesSize)
        LoadBgTiles(w->mapBg, tiles, s.tilesSize);
    else
        LoadBgTilesLz77(w->mapBg, tiles);
    LoadBgPalette(w->mapBg, GbaPtrFrom<const void>(s.palette), s.paletteSize);
    PortSetBattleArenaBands(s.bandLeft, s.bandRight, s.bandLeft, s.bandLeftWidth, s.bandRightStart, s.bandRightWidth);
    LoadBgMapLz77(w->mapBg, GbaPtrFrom<const void>(s.map));
    w->fadeAmount = s.fadeAmount;
    w->scale = w->zoomScale = 256;
    // Position, view, follow goal and zoom goal all start equal, so the camera does not drift in
    // the first frames.
    w->x = w->viewX = w->x2 = w->zoomX = BTL_CAMERA_START_X;
    w->y = w->viewY = w->y2 = w->zoomY = BTL_CAMERA_START_Y;
    w->zoomSteps = 0;
    w->rotation = 0;
    SetLimitsToArena(m, w);
    BtlMapResetShake();
    SetBgAffine(w->mapBg, 0, 256, 256, w->viewX, w->viewY + BG_OFFSET_Y);
}

// Every value gets the same remaining step count, which is why zoomSteps is lowered only at the
// end.
static void ZoomStep(BtlMapWork* m, BtlWork* w) {
    s32 steps = w->zoomSteps;
    ApproachValueHalfSteps(&w->scale, w->zoomScale, steps);
    ApproachValueHalfSteps(&w->x, w->zoomX, steps);
    ApproachValueHalfSteps(&w->y, w->zoomY, steps);
    BtlMapWork target;
    if (w->zoomScale == 256) {
        SetLimitsToArena(&target, w);
    } else if (w->zoomScale > 256) {
        target = {PX(48), PX(464), PX(144), PX(488)};
    } else {
        // Below 256 the limits aim at their present values and so stay where they are.
        target = *m;
    }
    ApproachValueHalfSteps(&m->xMin, target.xMin, steps);
    ApproachValueHalfSteps(&m->xMax, target.xMax, steps);
    ApproachValueHalfSteps(&m->yMin, target.yMin, steps);
    ApproachValueHalfSteps(&m->yMax, target.yMax, steps);
    w->zoomSteps--;
}

// Covers an eighth of the distance, at most 4 px: 16 px away moves 2 px, and from 32 px on the cap
// holds. The shift rounds down, so a positive distance under 8 units gives no step, while a
// negative one still closes fully.
static s32 CameraStep(s32 from, s32 to) {
    s32 d = (to - from) >> 3;
    return d > CAMERA_STEP_MAX ? CAMERA_STEP_MAX : d < -CAMERA_STEP_MAX ? -CAMERA_STEP_MAX : d;
}

static u8 task_btl_map_1(void* work, Task*) {
    BtlMapWork* m = static_cast<BtlMapWork*>(work);
    BtlWork* w = gBtlWork;
    StepShake();
    if (w->zoomSteps > 0) {
        ZoomStep(m, w);
    } else if (w->scale == 256) {
        w->x += CameraStep(w->x, w->x2);
        w->y += CameraStep(w->y, w->y2);
    }
    // The clamps below work on this copy, so w->x and w->y can pass the limits and go on following
    // their goal.
    w->viewX = w->x;
    w->viewY = w->y;
    ShakeRotation();
    if (w->viewX < m->xMin + PX(BTL_SCREEN_CENTER_X))
        w->viewX = m->xMin + PX(BTL_SCREEN_CENTER_X);
    else if (w->viewX > m->xMax - PX(BTL_SCREEN_CENTER_X))
        w->viewX = m->xMax - PX(BTL_SCREEN_CENTER_X);
    // The lower clamp is a constant, whatever the arena's depth.
    if (w->viewY < VIEW_Y_MIN)
        w->viewY = VIEW_Y_MIN;
    else if (w->viewY > m->yMax - VIEW_Y_BELOW_MAX)
        w->viewY = m->yMax - VIEW_Y_BELOW_MAX;
    // The 40 px shift goes into the layer call alone; w->viewY keeps the value without it.
    SetBgAffine(w->mapBg, w->rotation, w->scale, w->scale, w->viewX, w->viewY + BG_OFFSET_Y);
    return 1;
}

const TaskDesc gTaskDescBtlMap = {"task_btl_map", task_btl_map_0, task_btl_map_1, nullptr, nullptr, sizeof(BtlMapWork)};
