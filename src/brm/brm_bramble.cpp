// Bramble's action machine: direction folding, the head table, the 40
// actions with their side effects, the energy gauge and the walk.
#include "brm/brm_bramble.h"

#include "brm/brm_friends.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "btl/btl_space.h"
#include "engine_math.h"
#include "gba/io_reg.h"
#include "key.h"
#include "lib/m4a.h"
#include "player_progression.h"
#include "port/port.h"
#include "random.h"

// Runs a bear character as a state machine: UpdateBrambleAction calls one handler for the current
// action, and the handler moves the shared BrambleWork and picks the next action. SetBrambleAction
// is the usual way into a state and applies its entry effects, while SetActionDirect skips these
// and restores the normal colours. Positions and speeds carry 8 fractional bits, and height is
// negative upward, so z 0 is the ground and -256 is one pixel above it. Angles are bytes, 256 to
// the circle, with 0 up the screen and 64 to the right. The request, gauge and gauge timer are
// globals, so they outlive a single action, and queries from outside go through the registered
// work pointer.
#define PX(v) ((v) << 8)
#define GRAVITY 17
#define SCARED_GRAVITY 71
#define JUMP_VZ (-304)
#define WALK_SPEED 76
#define CALLED_SPEED 152
#define FLEE_SPEED 456
#define SPEED_STEP 6
// 204 is about 0.8 px a frame, used for both rising and sinking.
#define BALLOON_STEP 204
#define HONEYCOMB_X 0x8DE00
#define HONEYCOMB_Y 0x45C00
#define KIP_TRAP_X 0x4A700
#define KIP_TRAP_Y 0x28E00
#define TRIP_MIN_Y 0x1BD00
#define TRIP_GFX 8
#define CABBAGE_FIELD_SCROLL_Y 1273
#define SIT_FRAMES 119
#define SLEEP_FRAMES 1800
// This is 27 px plus one unit (27 * 256 + 1), so he stays blocked up to a distance of exactly 27
// px.
#define BLOCKED_LEAVE_DISTANCE 6913
#define JOURNAL_FLAG_STRIX 79
#define EVENT_STRIX_FIRST 135
#define EVENT_STRIX_AGAIN 136
#define SONG_TRAP_FALL 328
#define SONG_TRAPPED 329
#define SONG_SHAKE 372

// ---- Direction folding ----

static u32 Fold(u8 angle) { return u32((angle + 16) >> 5) & 7; }

// These tables are indexed by the folded angle, in which each sector is 32 wide and centred on its
// direction. Angles 240 to 255 and 0 to 15 give sector 0, 16 to 47 give sector 1, and so on
// clockwise, so 64 is sector 2 and 128 is sector 4.
static constexpr u8 kDir8Columns[8] = {0, 4, 3, 2, 1, 5, 6, 7};
// Sectors 5 to 7 reuse the columns of 3 to 1, so the left and right sides share art and need the
// mirror flag to tell them apart.
static constexpr u8 kDir5Columns[8] = {0, 4, 3, 2, 1, 2, 3, 4};
static constexpr u8 kDir2Columns[8] = {0, 0, 1, 1, 1, 1, 1, 0};

BrambleDir SetBrambleDir8(u8 angle) { return {kDir8Columns[Fold(angle)], 0}; }

// Mirrors the left-hand sectors 5 to 7, for art drawn facing right. Angle 192 folds to 6 and gives
// column 3 mirrored, where 64 gives column 3 plain.
BrambleDir SetBrambleDir5Right(u8 angle) {
    u32 d = Fold(angle);
    return {kDir5Columns[d], u8(d >= 5)};
}

// The counterpart for art drawn facing left: sectors 1 to 3 are mirrored instead. Straight up and
// straight down stay unmirrored in both variants.
BrambleDir SetBrambleDir5Left(u8 angle) {
    u32 d = Fold(angle);
    return {kDir5Columns[d], u8(d >= 1 && d <= 3)};
}

// Columns here mean upward (sectors 7, 0, 1) or not. Straight up counts as mirrored and straight
// down does not, so the two vertical directions fall on different sides.
BrambleDir SetBrambleDir2(u8 angle) {
    u32 d = Fold(angle);
    return {kDir2Columns[d], u8(d <= 3)};
}

// There is no upward column: only 100 to 156, a window of 28 either side of straight down, gets
// column 1. The other angles take the side column, mirrored below 100 and plain above 156.
BrambleDir SetBrambleDir3(u8 angle) {
    if (angle < 100) return {3, 1};
    if (angle <= 156) return {1, 0};
    return {3, 0};
}

// The range matches sectors 1 to 3 of the folding exactly: 15 still folds to 0 and 112 already
// folds to 4.
bool IsAngleFacingRight(u8 angle) { return angle >= 16 && angle <= 111; }

// Head offsets by body and look direction; 3 keeps the previous column.
// clang-format off
const s8 sBrambleLookOffsets[8][8] = {
    {0, 1, 2, 2, 3, -2, -2, -1},  {-1, 0, 1, 2, 2, 3, -2, -2}, {-2, -1, 0, 1, 2, 2, 3, -2},
    {-2, -2, -1, 0, 1, 2, 2, 3},  {3, -2, -2, -1, 0, 1, 2, 2}, {-2, 3, 2, 2, 1, 0, -1, -2},
    {-2, -2, 3, 2, 2, 1, 0, -1},  {-1, -2, -2, 3, 2, 2, 1, 0},
};
// clang-format on

u8 GetBrambleLookColumn(BrambleWork* w) {
    // The row is the body's sector and the column the head's. With the body at 64 (sector 2) and
    // the look at 96 (sector 3) the offset is 1, so the result is column 3, one step off the
    // centre column 2.
    s8 offset = sBrambleLookOffsets[Fold(w->angle)][Fold(w->lookAngle)];
    if (offset != 3) w->lookColumn = u8(offset + 2);
    // A table offset gives 0 to 4, so this only acts when offset 3 has kept an older value.
    if (w->lookColumn > 4) w->lookColumn = 2;  // target choice leaves an angle here
    return w->lookColumn;
}

// ---- Queries ----

static BrambleWork* sBrmWork;  // the live work, null outside the world

// Passing null detaches the bear: the action then reads as idle, the Is... action queries answer
// false and the screen edge query answers true.
void SetBrmBrambleWork(BrambleWork* w) { sBrmWork = w; }
BrambleWork* GetBrmBrambleWork() { return sBrmWork; }

// The test is a square of 11 by 11 whole pixels, not a circle, and fractions are dropped first.
// Around x 0x87F00 (pixel 2175) it accepts pixels 2170 to 2180.
bool IsWithinBrambleRadius(s32 x, s32 y, s32 px, s32 py) {
    x >>= 8, y >>= 8, px >>= 8, py >>= 8;
    return px >= x - 5 && px <= x + 5 && py >= y - 5 && py <= y + 5;
}

// The result is in 1/256 px, and height is left out.
s32 GetBrmManhattanDistance(const BrmPos* a, const BrmPos* b) {
    s32 dx = a->x - b->x, dy = a->y - b->y;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

// Up is negative, so the smaller value is the higher surface: ground 0 with a platform at -3584
// gives -3584. onCollider follows the stand flag alone, so it is 1 even when the map's ground is
// the higher of the two.
s32 GetBrmGroundZ(const Collider* c, const BrmPos* pos, u8* onCollider) {
    if (c->standFlags & COLLIDER_STAND_OVER_PLATFORM) {
        *onCollider = 1;
        return pos->ground < c->platformZ ? pos->ground : c->platformZ;
    }
    *onCollider = 0;
    return pos->ground;
}

// Without a live bear the answer is true, which makes CallHeard ignore calls.
bool IsBrambleNearScreenEdge() {
    if (sBrmWork == nullptr) return true;
    const BrmPos& p = sBrmWork->pos;
    s32 sx = (p.x >> 8) - s16(gBrmScrollX);
    // Height is added to y, so the test uses where he appears on screen when lifted. On the 240 by
    // 160 screen the margins are 12 px at the sides, 32 px at the top and 8 px at the bottom.
    s32 sy = ((p.y + p.z) >> 8) - s16(gBrmScrollY);
    return sx < 12 || sx > 228 || sy < 32 || sy > 152;
}

s32 GetBrambleAction() { return sBrmWork ? sBrmWork->action : BRAMBLE_ACTION_IDLE; }
static bool ActionIs(s32 action) { return sBrmWork && sBrmWork->action == action; }
bool IsBrambleWalkingToTarget() { return ActionIs(BRAMBLE_ACTION_WALK); }
bool IsBrambleWaitingOnWagon() { return ActionIs(BRAMBLE_ACTION_WAGON_WAIT); }
bool IsBrambleBeeChaseOver() { return ActionIs(BRAMBLE_ACTION_BEE_CHASE_OVER); }
bool IsBrambleLookingAtHoneycomb() { return ActionIs(BRAMBLE_ACTION_LOOK_AT_HONEYCOMB); }
bool IsBrambleDescendingWithStrix() { return ActionIs(BRAMBLE_ACTION_STRIX_DESCENT); }
bool IsBrambleRidingStrixBalloon() { return ActionIs(BRAMBLE_ACTION_STRIX_BALLOON); }

// Returns 0 to 2 for the three eating actions and 3 for anything else. The subtraction needs those
// actions to stay consecutive in the enum.
u8 GetBrambleHoneyAnim() {
    s32 a = GetBrambleAction();
    return a >= BRAMBLE_ACTION_EAT_HONEY_1 && a <= BRAMBLE_ACTION_EAT_HONEY_3 ? u8(a - BRAMBLE_ACTION_EAT_HONEY_1) : 3;
}

bool IsBrambleWorkOnWagon(const BrambleWork* w) {
    u16 frame = AnimGetFrame(&w->anim);
    switch (w->action) {
        case BRAMBLE_ACTION_WAGON_WAIT: return true;
        case BRAMBLE_ACTION_WAGON_DROP: return !w->leavingWagon;
        case BRAMBLE_ACTION_WAGON_CLIMB:
            // While boarding he counts as on the wagon from frame 5 of the climb, but with
            // direction column 0 only once the drop begins.
            if (!w->leavingWagon) return w->dirIndex != 0 && frame >= 5;
            // While leaving, only direction column 1 lets go early, at frame 5. The other columns
            // hold until ClimbWagon starts the drop.
            return w->dirIndex != 1 || frame < 5;
        default: return false;
    }
}


// ---- Entering an action ----

// clang-format off
static const char* const kActionNames[BRAMBLE_ACTION_COUNT] = {
    "idle",       "fall",         "wagon drop",   "walk",         "walk away",       "flee bees 1", "flee bees 2",
    "stump walk", "stump wait",   "look",         "blocked",      "honeycomb done",  "honeycomb",   "wagon wait",
    "chase over", "jump scared",  "trap fall",    "trip",         "get up",          "stump jump",  "stump climb",
    "wagon climb", "strix descent", "sit down",   "sit",          "lie down",        "sleep",       "wake up",
    "stand up",   "think start",  "think",        "think end",    "sit for honey",   "eat honey 1", "eat honey 2",
    "eat honey 3", "trapped",     "trapped with kip", "balloon",  "strix balloon",
};
// clang-format on

// The action stored with no side effect but the trace line.
static void StoreAction(BrambleWork* w, s32 action) {
    // The range test guards the name table. The action itself is stored unchecked, and
    // UpdateBrambleAction sends an unknown number back to idle.
    if (w->action != action && BrmTraceOn() && action >= 0 && action < BRAMBLE_ACTION_COUNT)
        PortLog("trace: bramble bear %s", kActionNames[action]);
    w->action = action;
}

// Since the rest fall to the normal palette, leaving a trap or balloon action through either
// setter also restores his colours.
static u32 PaletteFor(s32 action) {
    switch (action) {
        case BRAMBLE_ACTION_TRAP_FALL: return BRAMBLE_PALETTE_TRAP_FALL;
        case BRAMBLE_ACTION_TRAPPED:
        case BRAMBLE_ACTION_TRAPPED_WITH_KIP: return BRAMBLE_PALETTE_TRAPPED;
        case BRAMBLE_ACTION_BALLOON:
        case BRAMBLE_ACTION_STRIX_BALLOON: return BRAMBLE_PALETTE_BALLOON;
        default: return BRAMBLE_PALETTE_NORMAL;
    }
}

void LoadBramblePaletteColours(BrambleWork* w);  // the task's side: the colours for paletteId

void SetBramblePalette(BrambleWork* w, s32 action) {
    u32 id = PaletteFor(action);
    if (id == w->paletteId) return;
    // The id has to be stored before the load, because the loader takes it from the work. The test
    // above keeps a change between actions with the same palette from reloading it.
    w->paletteId = id;
    LoadBramblePaletteColours(w);
}

// Setting body, head and head target together stops the head from turning on toward an old target.
static void Face(BrambleWork* w, u8 angle) { w->angle = w->lookAngle = w->lookTarget = angle; }

static bool BalloonLives(const BrambleWork* w) { return IsTaskActiveNamed(w->task, gTaskDescBrmBalloon.name); }

// A balloon that is still running is kept, so re-entering a balloon action does not leave a second
// one behind.
void CreateBrambleBalloon(BrambleWork* w) {
    if (BalloonLives(w)) return;
    w->task = TaskCreate(&w->tasks, &gTaskDescBrmBalloon, &w->pos);
}

// Stores the action first, then applies its entry effects. Handlers may set vz, position or speed
// after this call, but a vz set before JUMP_SCARED, or an angle set before an action that faces a
// fixed way, is overwritten here.
void SetBrambleAction(BrambleWork* w, s32 action) {
    StoreAction(w, action);
    // Going idle through here drops a pending request. Code that reaches idle through
    // SetActionDirect has to clear it separately.
    if (action == BRAMBLE_ACTION_IDLE) gBrambleRequest = BRAMBLE_REQUEST_NONE;
    if (action == BRAMBLE_ACTION_BALLOON || action == BRAMBLE_ACTION_STRIX_BALLOON) {
        w->balloonTimer = 0;
        CreateBrambleBalloon(w);
    }
    // The actions that count frames from their start get a zeroed timer here. TRIP is not among
    // them: its handler holds the timer at 0 while the row plays.
    switch (action) {
        case BRAMBLE_ACTION_WALK_AWAY:
        case BRAMBLE_ACTION_LOOK_AT_HONEYCOMB_DONE:
        case BRAMBLE_ACTION_SIT:
        case BRAMBLE_ACTION_THINK: w->actionTimer = 0; break;
        case BRAMBLE_ACTION_JUMP_SCARED: w->vz = JUMP_VZ; break;
        case BRAMBLE_ACTION_TRAP_FALL:
            m4aSongNumStart(SONG_TRAP_FALL);
            SetBramblePalette(w, action);
            return;
        case BRAMBLE_ACTION_TRAPPED:
        case BRAMBLE_ACTION_TRAPPED_WITH_KIP: m4aSongNumStart(SONG_TRAPPED); break;
        default: break;
    }
    if (action == BRAMBLE_ACTION_STRIX_DESCENT ||
        (action >= BRAMBLE_ACTION_SIT_FOR_HONEY && action <= BRAMBLE_ACTION_EAT_HONEY_3) ||
        action == BRAMBLE_ACTION_STRIX_BALLOON)
        Face(w, 173);
    // This range relies on the four trap and balloon actions being consecutive. STRIX_BALLOON
    // matches both tests, and this later one decides, so it ends up facing 83.
    if (action >= BRAMBLE_ACTION_TRAPPED && action <= BRAMBLE_ACTION_STRIX_BALLOON) Face(w, 83);
    SetBramblePalette(w, action);
}

// An action taken without its entry effects, back in the normal colours.
static void SetActionDirect(BrambleWork* w, s32 action) {
    StoreAction(w, action);
    SetBramblePalette(w, BRAMBLE_ACTION_IDLE);
}

// ---- Movement ----

void MoveBramble(BrambleWork* w, s32 maxSpeed, bool faceTarget) {
    // Braking stops once the speed is within one step of the limit, so it can settle slightly
    // above it: from 152 toward 76 it falls by 6 to 80 and stays there. Speeding up is clamped
    // exactly, so from 0 it reaches 76 on the 13th frame.
    if (w->speed > maxSpeed + SPEED_STEP)
        w->speed -= SPEED_STEP;
    else if (w->speed < maxSpeed)
        w->speed = w->speed + SPEED_STEP > maxSpeed ? maxSpeed : w->speed + SPEED_STEP;
    // This turns the head along with the body. With faceTarget false he keeps walking along his
    // present angle.
    if (faceTarget) Face(w, GetAngle(w->pos.x, w->pos.y, w->targetX, w->targetY));
    w->pos.x += w->speed * gSineTable[w->angle] / 256;
    // Adding 64 turns the sine into a cosine. The sum is an int and does not wrap at 256, so the
    // sine table is read up to index 319.
    w->pos.y -= w->speed * gSineTable[w->angle + 64] / 256;
}

static void TurnHeadToward(BrambleWork* w, s32 x, s32 y) {
    // Only the head moves, and the body angle stays. The head angle passes through a u16 local
    // because ApproachAngle works on that width.
    w->lookTarget = GetAngle(w->pos.x, w->pos.y, x, y);
    u16 look = w->lookAngle;
    ApproachAngle(&look, w->lookTarget, 4);
    w->lookAngle = u8(look);
}

// The floor under him: gravity, and not below it.
static void FallStep(BrambleWork* w, s32 gravity) {
    // Height moves by the old speed before gravity is added. A jump at -304 with gravity 17
    // therefore rises for 18 frames, to -2871 or about 11 px. Landing clamps z but leaves vz as it
    // is.
    w->pos.z += w->vz;
    w->vz += gravity;
    if (w->pos.z > w->groundZ) w->pos.z = w->groundZ;
}

// A row without frames counts as ended, so an action whose animation is missing moves on instead
// of waiting for good.
static bool RowEnded(const BrambleWork* w) { return AnimIsFinished(&w->anim) || !w->anim.frames; }

static bool CallStarting() { return IsBrmKeldanCallStarting(); }

// ---- Trip and get-up steps ----

#define TRIP_FRAMES 11
#define GET_UP_FRAMES 16
static constexpr BrambleStep kTripSteps[1 + 5 * TRIP_FRAMES] = {
    {0, 0, 0},  // before the first frame
    {0, 0, 0},  {0, -2, 0},  {0, -2, 0},  {0, 0, 0},  {0, 0, 0},   {0, -4, 0}, {0, -1, 0},  {0, -1, 0},
    {0, -1, 0}, {0, 0, 0},   {0, 0, 0},   {0, 0, 0},  {0, 2, 0},   {0, 2, 0},  {0, 0, 0},   {0, 0, 0},
    {0, 4, 0},  {0, 1, 0},   {0, -1, 0},  {0, 1, 0},  {0, 0, 0},   {0, 0, 0},  {0, 0, 0},   {-3, 0, 0},
    {-5, 0, 0}, {-4, 5, 0},  {-2, -3, 0}, {-3, 5, 0}, {-1, -4, 0}, {-1, 0, 0}, {-1, 1, 0},  {0, 0, 0},
    {0, 0, 0},  {0, 0, 0},   {-2, 0, 0},  {-5, 0, 0}, {-6, 0, 1},  {-3, 0, 2}, {-5, 0, -3}, {-2, 0, 0},
    {-1, 0, 0}, {0, 0, 0},   {0, 0, 0},   {0, 0, 0},  {0, 0, 0},   {-3, 0, 0}, {-5, 0, 0},  {-4, -5, 0},
    {-2, 3, 0}, {-3, -5, 0}, {-1, 4, 0},  {-1, 0, 0}, {-1, -1, 0}, {0, 0, 0},  {0, 0, 0},
};
// Both step tables hold one unused leading entry and then five direction columns of consecutive
// frames, in whole pixels. Changing a frame count means relaying the whole table, since the count
// is also the column stride.
static constexpr BrambleStep kGetUpSteps[1 + 5 * GET_UP_FRAMES] = {
    {0, 0, 0},  {0, 0, 0},  {0, 2, 0},  {0, 1, 0},  {0, 1, 0},  {0, 2, 0}, {-1, 0, 0}, {0, 0, 0},  {0, -2, 0},
    {0, 1, 0},  {0, -1, 0}, {0, -2, 0}, {0, 2, 0},  {0, 0, 0},  {0, 0, 0}, {0, 0, 0},  {0, 0, 0},  {0, 0, 0},
    {0, -2, 0}, {0, -1, 0}, {0, -1, 0}, {0, -2, 0}, {-1, 0, 0}, {0, 0, 0}, {0, 2, 0},  {0, -1, 0}, {0, 1, 0},
    {0, 2, 0},  {0, -2, 0}, {0, 0, 0},  {0, 0, 0},  {0, 0, 0},  {0, 0, 0}, {0, 0, 0},  {0, 0, 0},  {-1, -1, 0},
    {0, 0, 0},  {0, 2, 0},  {1, -1, 0}, {0, 0, 0},  {-1, 0, 0}, {3, 0, 0}, {0, 0, 0},  {1, 0, 0},  {2, 0, 0},
    {2, 0, 0},  {1, 0, 0},  {0, 0, 0},  {0, 0, 0},  {1, 0, 0},  {0, 0, 0}, {1, 0, 0},  {-1, 0, 0}, {-1, 0, 0},
    {-1, 0, 0}, {0, 0, 0},  {0, 0, 0},  {3, 0, 0},  {1, 0, 0},  {0, 0, 0}, {1, 0, 0},  {1, 0, 0},  {3, 0, 0},
    {0, 0, 0},  {0, 0, 0},  {0, 0, 0},  {0, 0, 0},  {-1, 1, 0}, {0, 0, 0}, {0, 2, 0},  {1, 1, 0},  {0, 0, 0},
    {-1, 0, 0}, {3, 0, 0},  {0, 0, 0},  {1, 0, 0},  {2, 0, 0},  {2, 0, 0}, {1, 0, 0},  {0, 0, 0},  {0, 0, 0},
};

// Call this once per animation frame, as that frame ends, because each call adds the whole step
// again. Columns above 4 and frames past the table are ignored.
void ApplyBrambleFrameOffset(BrambleWork* w, const BrambleStep* offsets, s32 frameCount) {
    s32 column = w->dirIndex, frame = AnimGetFrame(&w->anim);
    if (column < 0 || column > 4 || frame >= frameCount) return;
    // For example, column 2 and frame 3 of the trip give 2 * 11 + 3 + 1 = 26, the step {-4, 5, 0}:
    // 4 px left and 5 px down, or 4 px right when mirrored.
    const BrambleStep& s = offsets[column * frameCount + frame + 1];
    // Contact blocks the sideways part, so the steps cannot carry him into an obstacle, while the
    // height part still applies and keeps its ups and downs balanced.
    if (!ColliderIsColliding(&w->collider)) {
        w->pos.x += PX(w->flipped ? -s.x : s.x);
        w->pos.y += PX(s.y);
    }
    w->pos.z += PX(s.z);
}

void ApplyBramble04FrameOffset(BrambleWork* w) { ApplyBrambleFrameOffset(w, kTripSteps, TRIP_FRAMES); }
void ApplyBramble04aFrameOffset(BrambleWork* w) { ApplyBrambleFrameOffset(w, kGetUpSteps, GET_UP_FRAMES); }

// ---- Gauge ----

// A timer at 0 with steps left (a record saved so) drops its step at once,
// where a plain count down would wrap and wait some 65536 frames.
void UpdateBrambleGauge(BrambleWork* w) {
    // Energy is spent only while walking, so the other actions leave the gauge and its timer alone
    // here.
    if (w->action != BRAMBLE_ACTION_WALK) return;
    if (gBrambleGauge != 0) {
        if (gBrambleGaugeTimer <= 1) {
            gBrambleGaugeTimer = 0;
            gBrambleGauge--;
            // The timer is refilled only if a step is left. From gauge 1 and timer 1 both reach 0,
            // which the test below needs to make him sit down in the same frame.
            if (gBrambleGauge != 0) gBrambleGaugeTimer = BRM_GAUGE_TIMER_FULL;
        } else {
            gBrambleGaugeTimer--;
        }
    }
    if (gBrambleGauge == 0 && gBrambleGaugeTimer == 0) SetActionDirect(w, BRAMBLE_ACTION_SIT_DOWN);
}

// ---- The walk ----

bool IsBrambleTripCheck(BrambleWork* w) {
    // True only while the walk shows picture 8, he is below map pixel 445, and A is among the
    // pressed keys.
    if (AnimGetGfxIndex(&w->anim) != TRIP_GFX || w->pos.y <= TRIP_MIN_Y) return false;
    return (GetKeysPressed() & A_BUTTON) != 0;
}

static u32 TripMask() {
    bool cabbageField = !IsBrmEventDone(BRM_EVENT_BURROW) && IsBrmEventDone(BRM_EVENT_WAGON) &&
                        s16(gBrmScrollY) > CABBAGE_FIELD_SCROLL_Y;
    // The mask sets the odds, since a trip needs all masked random bits to be 0: 1 in 2 in the
    // cabbage field, 1 in 128 elsewhere.
    return cabbageField ? 1 : 127;
}

// A trip check that passes ends the frame whether or not he falls, so he takes no step in it.
static void Walk(BrambleWork* w, BrmNode* node) {
    if (IsBrambleTripCheck(w)) {
        if ((GetRandom() & TripMask()) == 0) SetBrambleAction(w, BRAMBLE_ACTION_TRIP);
        return;
    }
    BrmNode* player = GetBrmKeldanNode();
    // The faster speed needs the call to be on, the player to be the node offered this frame and
    // also the target already chosen.
    bool called = IsBrmKeldanCalling() && player != nullptr && node == player && w->targetNode == player;
    MoveBramble(w, called ? CALLED_SPEED : WALK_SPEED, true);
    // An interrupt zeroes the speed and skips the target choice, so the choice cannot replace the
    // action the interrupt has set.
    if (CheckBrambleInterrupts(w))
        w->speed = 0;
    else
        ChooseBrambleTarget(w, node);
}

// ---- The balloon ride ----

static void KillSub(BrambleWork* w, GbaPtr<Task>& task, const TaskDesc& desc) {
    // The name test keeps a stale handle from killing some other task. The handle is passed by
    // reference and cleared in either case.
    if (IsTaskActiveNamed(task, desc.name)) TaskKill(&w->tasks, task);
    task = nullptr;
}

// He rises for 80 frames and then sinks at the same rate, drifting right and down from frame 61.
// From z 0 the top is -16320, about 64 px, and he lands at timer 159 after drifting 49.5 px right
// and 24.75 px down.
static void Ride(BrambleWork* w, BrmNode*) {
    u16 t = w->balloonTimer;
    if (t <= 79) {
        w->pos.z -= BALLOON_STEP;
    } else {
        w->pos.z += BALLOON_STEP;
    }
    if (t >= 61) {
        w->pos.x += 128;
        w->pos.y += 64;
    }
    // The timer test is needed because z is also near the ground during take-off. Starting from z
    // 0, the swap comes at timer 149 with z at -2040, and BalloonLives then turns false, so it
    // happens once.
    if (t >= 80 && w->pos.z >= -2048 && BalloonLives(w)) {
        KillSub(w, w->task, gTaskDescBrmBalloon);
        if (TaskCreate(&w->tasks, &gTaskDescBrmFreeballoon, &w->pos) == nullptr)
            PortLog("bramble: no room for the free balloon");
        // The old request is dropped at release, so one found at landing after that came in during
        // the last stretch of the fall.
        gBrambleRequest = BRAMBLE_REQUEST_NONE;
    }
    w->balloonTimer++;
    if (w->pos.z < 0) return;
    w->pos.z = 0;
    // While the player touches him a new request is not handled; he goes idle, which clears it.
    if (!ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_PLAYER) && gBrambleRequest != BRAMBLE_REQUEST_NONE)
        HandleBrambleRequest(w);
    else
        SetBrambleAction(w, BRAMBLE_ACTION_IDLE);
}

// ---- Wagon and stumps ----

static void ClimbWagon(BrambleWork* w) {
    // The hop goes up or down the screen by direction column, and to the right when mirrored. The
    // angle is kept in hopAngle so that BrambleWagonWait can later turn him straight back.
    u8 hop;
    if (w->dirIndex != 0)
        hop = w->flipped ? 83 : 147;
    else
        hop = w->flipped ? 19 : 224;
    Face(w, hop);
    w->hopAngle = hop;
    SetBrambleAction(w, BRAMBLE_ACTION_WAGON_DROP);
    w->vz = 0;
    // He starts 13 px up with no vertical speed, so BrambleWagonDrop brings him to 0 on its 21st
    // frame.
    w->pos.z = -3328;
    w->pos.x += w->flipped ? 2304 : -2304;
    if (!w->leavingWagon) {
        // Boarding only needs his position held inside the wagon. The loop below is for leaving.
        ClampToBrmWagonArea(&w->pos.x, &w->pos.y, 1);
        return;
    }
    // Off the deck: out of his boarding area in steps of 2 px.
    for (int i = 0; i < 512 && IsInBrmWagonAreaForBramble(&w->pos); i++) {
        // The limit of 512 steps ends the search even if the hop angle never leads out of the
        // area.
        w->pos.x += 2 * gSineTable[hop];
        w->pos.y -= 2 * gSineTable[hop + 64];
    }
}

static void StumpJump(BrambleWork* w, BrmNode*) {
    u16 frame = AnimGetFrame(&w->anim);
    // Landing on the stump is tested before any movement: the row is over, a collider carries him,
    // and he is more than 1 px above z 0.
    if (RowEnded(w) && w->onCollider && w->pos.z < -256) {
        SetBrambleAction(w, BRAMBLE_ACTION_STUMP_WAIT);
        UpdateBrambleStumpCircle(w);
        return;
    }
    // The timer test limits the sound to the start of frame 2 instead of repeating it for as long
    // as that frame shows.
    if (frame == 2 && w->anim.timer == 0) m4aSongNumStart(960);
    bool airborne = !w->onCollider && w->pos.z < w->groundZ;
    // Frames 0 and 1 stay in place. Frames 2 to 4 carry him forward regardless, and later ones
    // only while he is in the air, so he does not slide after landing.
    if ((frame >= 2 && frame <= 4) || (frame >= 5 && airborne)) {
        w->pos.x += w->speed * gSineTable[w->angle] / 256;
        w->pos.y -= w->speed * gSineTable[w->angle + 64] / 256;
    }
    if (frame >= 2) {
        FallStep(w, GRAVITY);
        if (RowEnded(w)) {
            gBrambleRequest = BRAMBLE_REQUEST_NONE;
            // He missed the stump, or came down from it. If he is still above z 0, BrambleIdle
            // sends him on to the fall.
            SetActionDirect(w, BRAMBLE_ACTION_IDLE);
        }
    }
}

// ---- Strix ----

static void StrixDescent(BrambleWork* w, BrmNode*) {
    // He sinks until he is at most 16 px up and leaves the mode from there, without touching the
    // ground.
    if (w->pos.z < -4096) {
        w->pos.z += BALLOON_STEP;
        return;
    }
    if (IsBrmEventDone(BRM_EVENT_STRIX)) {
        ExitBrambleMode(EVENT_STRIX_AGAIN);
    } else if (ExitBrambleMode(EVENT_STRIX_FIRST)) {
        SetBrmEventDone(BRM_EVENT_STRIX);
        SetPipwickFlag(JOURNAL_FLAG_STRIX);
    }
}

// ---- The machine ----

static bool CallHeard() { return CallStarting() && !IsBrambleNearScreenEdge(); }

static void Sleep(BrambleWork* w, BrmNode*) {
    // A call wakes him only with energy left, so after collapsing he first has to sleep until a
    // gauge step returns.
    if (CallHeard() && gBrambleGauge != 0) {
        SetBrambleAction(w, BRAMBLE_ACTION_WAKE_UP);
        KillSub(w, w->zzzTask, gTaskDescBrmZzz);
        return;
    }
    // Checked every frame, so the task is made again if it has ended or could not be created.
    if (!IsTaskActiveNamed(w->zzzTask, gTaskDescBrmZzz.name)) {
        u8 flipped = w->flipped;
        // The argument points at a local that ends with this block, so the new task must not keep
        // the pointer.
        w->zzzTask = TaskCreate(&w->tasks, &gTaskDescBrmZzz, &flipped);
    }
    if (gBrambleGauge != 0) return;
    // With the gauge empty, 1801 counted frames from 0, around 30 seconds, bring back one gauge
    // step and a full timer.
    if (++w->sleepTimer > SLEEP_FRAMES) {
        gBrambleGauge = 1;
        gBrambleGaugeTimer = BRM_GAUGE_TIMER_FULL;
        w->sleepTimer = 0;
    }
}

static void Blocked(BrambleWork* w, BrmNode* node) {
    if (ColliderIsColliding(&w->collider)) {
        // As long as he touches something, he waits for a call, and even then stays put if the
        // player is what he touches.
        if (ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_PLAYER) || !CallStarting()) return;
        // The push moves him out of the obstacle before he chooses again. Clearing the target
        // keeps him from holding on to the one that led him into it.
        w->pos.x += w->collider.pushX;
        w->pos.y += w->collider.pushY;
        w->targetNode = nullptr;
        ChooseBrambleTarget(w, node);
        return;
    }
    const BrmPos* player = GetBrmKeldanPos();
    if (player == nullptr || GetBrmManhattanDistance(&w->pos, player) >= BLOCKED_LEAVE_DISTANCE)
        SetBrambleAction(w, BRAMBLE_ACTION_IDLE);
}

// Runs to a fixed point and enters the next action on arrival. At 456 a frame, under 2 px, he
// cannot jump over the 11 px arrival square.
static void Flee(BrambleWork* w, s32 x, s32 y, s32 next) {
    w->targetX = x;
    w->targetY = y;
    MoveBramble(w, FLEE_SPEED, true);
    if (!IsWithinBrambleRadius(x, y, w->pos.x, w->pos.y)) return;
    SetBrambleAction(w, next);
    // BEE_CHASE_OVER has no handler, so the shake and its sound have to start here, and he stays
    // in that action until other code changes it.
    if (next == BRAMBLE_ACTION_BEE_CHASE_OVER) {
        BtlMapStartShake();
        m4aSongNumStart(SONG_SHAKE);
    }
}

static void BrambleIdle(BrambleWork* w, BrmNode* node) {
    BrmPos& p = w->pos;
    if (p.z < 0) {
        SetBrambleAction(w, BRAMBLE_ACTION_FALL);
        return;
    }
    ChooseBrambleTarget(w, node);
    // If the choice leaves him idle, the target's weight is halved each frame, as 8, 4, 2, 1, and
    // then stays at 1 without reaching 0.
    if (w->action == BRAMBLE_ACTION_IDLE && w->targetNode && w->targetNode->weight >= 2) w->targetNode->weight /= 2;
}

static void BrambleFall(BrambleWork* w, BrmNode*) {
    FallStep(w, GRAVITY);
    if (RowEnded(w)) {
        gBrambleRequest = BRAMBLE_REQUEST_NONE;
        SetActionDirect(w, BRAMBLE_ACTION_IDLE);
    }
}

static void BrambleWagonDrop(BrambleWork* w, BrmNode*) {
    BrmPos& p = w->pos;
    p.z += w->vz;
    w->vz += GRAVITY;
    if (p.z >= 0) {
        p.z = 0;
        // leavingWagon decides what the shared drop leads to: idle on the ground, or waiting on
        // the deck.
        SetBrambleAction(w, w->leavingWagon ? BRAMBLE_ACTION_IDLE : BRAMBLE_ACTION_WAGON_WAIT);
    }
}

static void BrambleWalkAway(BrambleWork* w, BrmNode*) {
    // Moves for 120 frames along the angle he already has, so whoever starts this action must set
    // the angle first.
    if (w->actionTimer > 119) {
        SetBrambleAction(w, BRAMBLE_ACTION_IDLE);
    } else {
        w->actionTimer++;
        MoveBramble(w, WALK_SPEED, false);
    }
}

static void BrambleFleeBees1(BrambleWork* w, BrmNode*) { Flee(w, 0x87F00, 0x4B700, BRAMBLE_ACTION_FLEE_BEES_2); }

static void BrambleFleeBees2(BrambleWork* w, BrmNode*) { Flee(w, 0x75D00, 0x49E00, BRAMBLE_ACTION_BEE_CHASE_OVER); }

static void BrambleStumpWalk(BrambleWork* w, BrmNode*) {
    BrmPos& p = w->pos;
    const BrmPos* player = GetBrmKeldanPos();
    // The target follows the player each frame; with no player the last one stands.
    if (player != nullptr) w->targetX = player->x, w->targetY = player->y;
    if (w->onCollider) {
        MoveBramble(w, WALK_SPEED, true);
    } else {
        // The angle is fixed before the jump because StumpJump moves along it and never turns him.
        Face(w, GetAngle(p.x, p.y, w->targetX, w->targetY));
        w->vz = JUMP_VZ;
        w->speed = 237;
        SetBrambleAction(w, BRAMBLE_ACTION_STUMP_JUMP);
    }
}

static void BrambleStumpWait(BrambleWork* w, BrmNode*) {
    // BrambleStumpWalk reads this flag and would take a 0 as having left the stump, and jump at
    // once.
    w->onCollider = 1;
    if (CallHeard()) SetBrambleAction(w, BRAMBLE_ACTION_STUMP_WALK);
}

static void BrambleLook(BrambleWork* w, BrmNode* node) {
    BrmPos& p = w->pos;
    // When the look time is over the head stops turning and a target is chosen on each further
    // frame until the action changes.
    if (w->lookTimer > BRAMBLE_LOOK_FRAMES) {
        ChooseBrambleTarget(w, node);
        return;
    }
    // With no node offered the last look target stands.
    if (node != nullptr && node->pos) w->lookTarget = GetAngle(p.x, p.y, node->pos->x, node->pos->y);
    {
        u16 look = w->lookAngle;
        ApproachAngle(&look, w->lookTarget, 4);
        w->lookAngle = u8(look);
    }
    w->lookTimer++;
}

static void BrambleLookAtHoneycombDone(BrambleWork* w, BrmNode*) {
    if (w->actionTimer > 179) {
        // He turns half a circle and walks off that way; the cast wraps, so 40 becomes 168. This
        // follows 180 frames of watching the honeycomb.
        w->angle = u8(w->angle - 128);
        w->lookAngle = w->lookTarget = w->angle;
        SetBrambleAction(w, BRAMBLE_ACTION_WALK_AWAY);
    } else {
        TurnHeadToward(w, HONEYCOMB_X, HONEYCOMB_Y);
        w->actionTimer++;
    }
}

static void BrambleLookAtHoneycomb(BrambleWork* w, BrmNode*) {
    TurnHeadToward(w, HONEYCOMB_X, HONEYCOMB_Y);
    w->lookTimer++;
    if (AreAllBrmBeesOut()) {
        // He faces right before the jump. Entering JUMP_SCARED supplies the upward speed.
        Face(w, 64);
        SetBrambleAction(w, BRAMBLE_ACTION_JUMP_SCARED);
    }
}

static void BrambleWagonWait(BrambleWork* w, BrmNode*) {
    const BrmPos* player = GetBrmKeldanPos();
    if (CallStarting() && player != nullptr && !IsInBrmWagonArea(player)) {
        // Half a circle from the hop that brought him aboard: 83 becomes 211.
        Face(w, u8(w->hopAngle - 128));
        // This flag switches the climb, the drop and IsBrambleWorkOnWagon to their leaving
        // branches, so it has to be set by the time the climb runs.
        w->leavingWagon = 1;
        SetBrambleAction(w, BRAMBLE_ACTION_WAGON_CLIMB);
    }
}

static void BrambleJumpScared(BrambleWork* w, BrmNode*) {
    BrmPos& p = w->pos;
    p.z += w->vz;
    // The stronger gravity makes this a short hop: from z 0 it peaks at -810, about 3 px, and
    // lands on the 10th frame.
    w->vz += SCARED_GRAVITY;
    if (p.z >= 0) {
        p.z = 0;
        // The flight begins at half of FLEE_SPEED and gains 6 a frame, reaching 456 after 38
        // frames.
        w->speed = 228;
        SetBrambleAction(w, BRAMBLE_ACTION_FLEE_BEES_1);
    }
}

static void BrambleTrapFall(BrambleWork* w, BrmNode*) {
    BrmPos& p = w->pos;
    if (!RowEnded(w)) return;
    // The comparison is exact to the fraction, so Kip's trap is recognised only if he was placed
    // on precisely these coordinates.
    if (p.x == KIP_TRAP_X && p.y == KIP_TRAP_Y && !IsBrmEventDone(BRM_EVENT_KIP)) {
        SetBrambleAction(w, BRAMBLE_ACTION_TRAPPED_WITH_KIP);
        // If the task cannot be created this is only logged, and the trapped action still runs on
        // to the balloon.
        if (TaskCreate(&w->tasks, &gTaskDescBrmKip, &w->pos) == nullptr) PortLog("bramble: no room for Kip");
    } else {
        SetBrambleAction(w, BRAMBLE_ACTION_TRAPPED);
    }
}

static void BrambleTrip(BrambleWork* w, BrmNode*) {
    BrmPos& p = w->pos;
    if (!RowEnded(w)) {
        // The step is added only as a frame ends, so each animation frame moves him once.
        if (AnimIsFrameEnding(&w->anim)) ApplyBramble04FrameOffset(w);
        // Holding the timer at 0 starts the count when the row ends; he then lies for 40 frames
        // and gets up on the 41st.
        w->actionTimer = 0;
    } else if (++w->actionTimer > 40) {
        SetBrambleAction(w, BRAMBLE_ACTION_GET_UP);
        ApplyBramble04aFrameOffset(w);
        // Height is reset so that nothing left from the steps keeps him off the ground.
        p.z = 0;
    }
}

static void BrambleGetUp(BrambleWork* w, BrmNode*) {
    if (AnimIsFrameEnding(&w->anim)) ApplyBramble04aFrameOffset(w);
    if (RowEnded(w)) SetBrambleAction(w, BRAMBLE_ACTION_IDLE);
}

static void BrambleStumpClimb(BrambleWork* w, BrmNode*) {
    BrmPos& p = w->pos;
    if (!RowEnded(w)) return;
    SetBrambleAction(w, BRAMBLE_ACTION_STUMP_WAIT);
    ResetBrambleStumpCount(w);
    // His collider has only touched the stump's side so far: the stump
    // climbed is the one that asked for the climb.
    if (w->stumpIndex == BRM_STUMP_OTHER) w->stumpIndex = GetBrmRingStumpAt(gBrambleRequestX, gBrambleRequestY);
    // Now that the climb row is over, his position catches up with it: 14 px up and 9 px to the
    // side he faces.
    p.z -= 3584;
    w->lookAngle = w->angle;
    p.x += w->flipped ? 2304 : -2304;
}

static void BrambleWagonClimb(BrambleWork* w, BrmNode*) {
    if (RowEnded(w)) ClimbWagon(w);
}

static void BrambleSitDown(BrambleWork* w, BrmNode*) {
    if (RowEnded(w)) SetBrambleAction(w, BRAMBLE_ACTION_SIT);
}

static void BrambleSit(BrambleWork* w, BrmNode*) {
    if (w->actionTimer <= SIT_FRAMES) {
        w->actionTimer++;
        // A call counts only while there is energy. If the gauge is empty he sits out the 120
        // frames and lies down.
        if (CallHeard() && gBrambleGauge != 0) SetBrambleAction(w, BRAMBLE_ACTION_STAND_UP);
    } else {
        SetBrambleAction(w, BRAMBLE_ACTION_LIE_DOWN);
    }
}

static void BrambleLieDown(BrambleWork* w, BrmNode*) {
    if (!RowEnded(w)) return;
    SetBrambleAction(w, BRAMBLE_ACTION_SLEEP);
    // A partly filled timer counts as sleep already had: half full starts at 900 of the 1800
    // frames. Multiplying before dividing keeps the fraction.
    w->sleepTimer = u16(u32(gBrambleGaugeTimer) * SLEEP_FRAMES / BRM_GAUGE_TIMER_FULL);
}

static void BrambleWakeUp(BrambleWork* w, BrmNode*) {
    if (RowEnded(w)) SetBrambleAction(w, BRAMBLE_ACTION_STAND_UP);
}

static void BrambleStandUp(BrambleWork* w, BrmNode*) {
    if (RowEnded(w)) SetBrambleAction(w, BRAMBLE_ACTION_IDLE);
}

static void BrambleThinkStart(BrambleWork* w, BrmNode*) {
    if (RowEnded(w)) SetBrambleAction(w, BRAMBLE_ACTION_THINK);
}

static void BrambleThink(BrambleWork* w, BrmNode*) {
    if (!RowEnded(w)) return;
    // Two restarts make the row play three times before the ending is considered.
    if (w->actionTimer <= 1) {
        w->actionTimer++;
        AnimReset(&w->anim);
    } else if (!w->anim.frames || (AnimGetFrame(&w->anim) == 0 && AnimIsFrameEnding(&w->anim))) {
        SetBrambleAction(w, BRAMBLE_ACTION_THINK_END);
    }
}

static void BrambleThinkEnd(BrambleWork* w, BrmNode*) {
    if (RowEnded(w)) SetBrambleAction(w, BRAMBLE_ACTION_LOOK);
}

static void BrambleSitForHoney(BrambleWork* w, BrmNode*) {
    if (!RowEnded(w)) return;
    // A gauge of 0 takes the third row too, along with 3 and above.
    SetBrambleAction(w, gBrambleGauge == 1   ? BRAMBLE_ACTION_EAT_HONEY_1
                        : gBrambleGauge == 2 ? BRAMBLE_ACTION_EAT_HONEY_2
                                             : BRAMBLE_ACTION_EAT_HONEY_3);
}

static void BrambleEatHoney(BrambleWork* w, BrmNode*) {
    BrmPos& p = w->pos;
    if (!RowEnded(w)) return;
    SetActionDirect(w, BRAMBLE_ACTION_STAND_UP);
    // Standing up begins 4 px further left and 3 px further down than the eating position.
    p.x -= 1024;
    p.y += 768;
}

static void BrambleTrapped(BrambleWork* w, BrmNode*) {
    if (RowEnded(w)) SetBrambleAction(w, BRAMBLE_ACTION_BALLOON);
}

static void BrambleTrappedWithKip(BrambleWork* w, BrmNode*) {
    BrmPos& p = w->pos;
    if (!RowEnded(w)) return;
    SetBrambleAction(w, BRAMBLE_ACTION_BALLOON);
    // Starting 23 px higher lengthens the ride: the top is -22208, and sinking takes 109 frames
    // instead of 80.
    p.z -= 5888;
    StartBrmCameraFollowBramble();
}

static void BrambleStrixBalloon(BrambleWork* w, BrmNode*) {
    BrmPos& p = w->pos;
    p.z -= BALLOON_STEP;
    // The limit is 213 px up, reached from z 0 on the 268th frame. The balloon is removed before
    // the descent, which moves him by itself.
    if (p.z <= -0xD500) {
        KillSub(w, w->task, gTaskDescBrmBalloon);
        SetBrambleAction(w, BRAMBLE_ACTION_STRIX_DESCENT);
    }
}

// One function a state; null for a state with nothing to do each frame.
typedef void (*BrambleActionFunc)(BrambleWork* w, BrmNode* node);
// The order must match the action enum, because the action number is the index. The name table and
// the range tests on the honey, trap and balloon actions depend on the same order.
static constexpr BrambleActionFunc kBrambleActions[BRAMBLE_ACTION_COUNT] = {
    /* IDLE */ BrambleIdle,
    /* FALL */ BrambleFall,
    /* WAGON_DROP */ BrambleWagonDrop,
    /* WALK */ Walk,
    /* WALK_AWAY */ BrambleWalkAway,
    /* FLEE_BEES_1 */ BrambleFleeBees1,
    /* FLEE_BEES_2 */ BrambleFleeBees2,
    /* STUMP_WALK */ BrambleStumpWalk,
    /* STUMP_WAIT */ BrambleStumpWait,
    /* LOOK */ BrambleLook,
    /* BLOCKED */ Blocked,
    /* LOOK_AT_HONEYCOMB_DONE */ BrambleLookAtHoneycombDone,
    /* LOOK_AT_HONEYCOMB */ BrambleLookAtHoneycomb,
    /* WAGON_WAIT */ BrambleWagonWait,
    /* BEE_CHASE_OVER */ nullptr,
    /* JUMP_SCARED */ BrambleJumpScared,
    /* TRAP_FALL */ BrambleTrapFall,
    /* TRIP */ BrambleTrip,
    /* GET_UP */ BrambleGetUp,
    /* STUMP_JUMP */ StumpJump,
    /* STUMP_CLIMB */ BrambleStumpClimb,
    /* WAGON_CLIMB */ BrambleWagonClimb,
    /* STRIX_DESCENT */ StrixDescent,
    /* SIT_DOWN */ BrambleSitDown,
    /* SIT */ BrambleSit,
    /* LIE_DOWN */ BrambleLieDown,
    /* SLEEP */ Sleep,
    /* WAKE_UP */ BrambleWakeUp,
    /* STAND_UP */ BrambleStandUp,
    /* THINK_START */ BrambleThinkStart,
    /* THINK */ BrambleThink,
    /* THINK_END */ BrambleThinkEnd,
    /* SIT_FOR_HONEY */ BrambleSitForHoney,
    /* EAT_HONEY_1 */ BrambleEatHoney,
    /* EAT_HONEY_2 */ BrambleEatHoney,
    /* EAT_HONEY_3 */ BrambleEatHoney,
    /* TRAPPED */ BrambleTrapped,
    /* TRAPPED_WITH_KIP */ BrambleTrappedWithKip,
    /* BALLOON */ Ride,
    /* STRIX_BALLOON */ BrambleStrixBalloon,
};

// One handler runs per call, so an action set by a handler gets its own first step on the next
// call.
void UpdateBrambleAction(BrambleWork* w, BrmNode* node) {
    if (w->action >= 0 && w->action < BRAMBLE_ACTION_COUNT) {
        if (BrambleActionFunc f = kBrambleActions[w->action]) f(w, node);
        return;
    }
    PortLog("bramble: action %d unknown; idle", int(w->action));
    // Idle is a valid entry, so a bad number is reported once and not on each frame.
    SetBrambleAction(w, BRAMBLE_ACTION_IDLE);
}
