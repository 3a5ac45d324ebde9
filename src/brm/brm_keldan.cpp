// The player in the picture-book world: steering, speeds, the jump, the
// swipe's lunge and reach, the call and the exits.
#include "brm/brm_keldan.h"

#include "brm/brm_mode.h"
#include "engine_math.h"
#include "gba/io_reg.h"
#include "key.h"
#include "player_progression.h"
#include "sprite.h"

// Turns the direction keys into an angle and a speed for the shared gBrmActor, and holds the jump,
// swipe, call and exit rules of the player. Positions and speeds are 8.8 fixed point, z is
// negative upward, and angles count 256 to a turn, with 0 up the screen and 64 to the right.
// MoveBrmActor uses the angle and speed as stored, so steering and the speed ramp affect a frame's
// move only if they run before it. The queries test gBrmKeldanWork because it is null outside the
// world.
BrmActor gBrmActor;
BrmKeldanWork* gBrmKeldanWork;

#define PX(v) ((v) << 8)
#define DIAGONAL_RELEASE_FRAMES 5
#define TURN_STOP_DIFF 101
#define JOURNAL_FLAG_LOWER_EXIT 13
#define JOURNAL_FLAG_LEFT_WITH_BRAMBLE 77

BrmNode* GetBrmKeldanNode() { return gBrmKeldanWork ? &gBrmKeldanWork->node : nullptr; }

// The frame a call begins: Bramble counts each one.
bool IsBrmKeldanCallStarting() {
    // StepBrmKeldanCall puts the timer back to 0 when a held call repeats, so each repeat counts
    // as a new start.
    return gBrmKeldanWork && gBrmKeldanWork->state == BRM_KELDAN_STATE_CALL && gBrmKeldanWork->timer == 0;
}

bool IsBrmKeldanCalling() { return gBrmKeldanWork && gBrmKeldanWork->state == BRM_KELDAN_STATE_CALL; }

// The actor is a global and keeps its last place after the work is gone, so the null work decides
// whether there is a position to give.
const BrmPos* GetBrmKeldanPos() { return gBrmKeldanWork ? &gBrmActor.pos : nullptr; }

// ---- Steering ----

struct DpadPair {
    u16 held, released;
    u8 angle;
};

// A key of a pair let go a few frames before the other keeps the diagonal.
// clang-format off
static const DpadPair kRecentPairs[] = {
    {DPAD_DOWN, DPAD_LEFT, 173}, {DPAD_DOWN, DPAD_RIGHT, 83}, {DPAD_UP, DPAD_LEFT, 211},
    {DPAD_UP, DPAD_RIGHT, 45},   {DPAD_LEFT, DPAD_UP, 211},   {DPAD_LEFT, DPAD_DOWN, 173},
    {DPAD_RIGHT, DPAD_UP, 45},   {DPAD_RIGHT, DPAD_DOWN, 83},
};
// clang-format on

static bool Held(u16 keys, u16 k) { return (keys & k) != 0; }

// With no direction held the angle stays as it was. The diagonals lean sideways: 45 and 83 lie 19
// from 64, giving about two pixels across for one up or down.
void SetBrmActorAngleFromDpad(BrmActor* actor) {
    u16 keys = GetKeysHeld();
    bool l = Held(keys, DPAD_LEFT), r = Held(keys, DPAD_RIGHT), u = Held(keys, DPAD_UP), d = Held(keys, DPAD_DOWN);
    if (l && d) {
        actor->angle = 173;
        return;
    }
    if (u && l) {
        actor->angle = 211;
        return;
    }
    if (u && r) {
        actor->angle = 45;
        return;
    }
    if (r && d) {
        actor->angle = 83;
        return;
    }
    // Two keys are seldom let go on the same frame. With down held and left released 3 frames ago
    // this still gives 173; without it the last frames would turn him straight down.
    for (const DpadPair& p : kRecentPairs) {
        if (Held(keys, p.held) && GetKeyReleaseTime(p.released) < DIAGONAL_RELEASE_FRAMES) {
            actor->angle = p.angle;
            return;
        }
    }
    if (d)
        actor->angle = 128;
    else if (u)
        actor->angle = 0;
    else if (l)
        actor->angle = 192;
    else if (r)
        actor->angle = 64;
}

void UpdateBrmActorAngle(BrmActor* actor) {
    u8 old = actor->angle;
    SetBrmActorAngleFromDpad(actor);
    s32 diff = GetAngleDiff(actor->angle, old);
    // Right (64) to down-left (173) differs by 109 and stops him; right to down (128) differs by
    // 64 and only halves the speed.
    if (diff >= TURN_STOP_DIFF || diff <= -TURN_STOP_DIFF)
        actor->speed = 0;
    else if (diff != 0)
        actor->speed /= 2;
}

// ---- Speeds and motion ----

void StepBrmKeldanWalkSpeed(BrmActor* actor, bool steering) {
    // From rest the speed runs 128, 256, 384, 512, 614, so full speed takes five frames, and so
    // does stopping.
    s32 s = actor->speed + (steering ? 128 : -128);
    actor->speed = s < 0 ? 0 : s > BRM_KELDAN_WALK_SPEED_MAX ? BRM_KELDAN_WALK_SPEED_MAX : s;
}

void StepBrmKeldanAirSpeed(BrmActor* actor, bool steering) {
    s32 s = actor->speed + (steering ? 17 : -38);
    // The cap applies only while steering: a jump begun at 614 drops to 512 at once when steered,
    // but drifts through 576 and 538 otherwise.
    if (steering && s > BRM_KELDAN_AIR_SPEED_MAX) s = BRM_KELDAN_AIR_SPEED_MAX;
    actor->speed = s < 0 ? 0 : s;
}

void MoveBrmActor(BrmActor* actor) {
    actor->pos.x += actor->speed * gSineTable[actor->angle] / 256;
    // The cosine is read 64 entries further on without wrapping, so angle 211 reads entry 275 and
    // the table must extend that far.
    actor->pos.y -= actor->speed * gSineTable[actor->angle + 64] / 256;
}

void StepBrmKeldanRise(BrmActor* actor, BrmKeldanWork* work, bool jumpHeld) {
    actor->pos.z += work->vz;
    work->vz += BRM_KELDAN_GRAVITY;
    // Tested after normal gravity, so the extra pull ends with the rise. From -1331 the rise lasts
    // 21 steps with the key held and 11 without.
    if (work->vz < 0 && !jumpHeld) work->vz += BRM_KELDAN_SHORT_JUMP_GRAVITY;
}

// ---- The swipe ----

struct Lunge {
    u8 angle;
    s8 step[5][2];  // frames 0-3, then the end step
    u8 steps;       // frames with a step, besides the end
};

// clang-format off
static const Lunge kLunges[] = {
    {0, {{0, -4}, {0, -4}, {-1, 1}, {0, -1}, {0, -2}}, 4},
    {45, {{5, -2}, {5, 0}, {2, 0}, {0, 0}, {0, -4}}, 3},
    {64, {{7, 1}, {3, 0}, {2, 0}, {0, 0}, {0, 0}}, 3},
    {83, {{5, 4}, {2, 0}, {3, 0}, {0, 0}, {2, 2}}, 3},
    {128, {{-3, 4}, {1, 1}, {0, 2}, {0, 1}, {0, 2}}, 4},
    {173, {{-5, 4}, {-2, 0}, {-3, 0}, {0, 0}, {-2, 2}}, 3},
    {192, {{-7, 1}, {-3, 0}, {-2, 0}, {0, 0}, {0, 0}}, 3},
    {211, {{-5, -2}, {-5, 0}, {-2, 0}, {0, 0}, {0, -4}}, 3},
};
// clang-format on

bool GetBrmKeldanLunge(u8 angle, u32 frame, s32* dx, s32* dy) {
    *dx = *dy = 0;
    for (const Lunge& l : kLunges) {
        if (l.angle != angle) continue;
        // Three-step rows have no lunge on frame 3, while BRM_LUNGE_END passes this test to reach
        // the fifth pair.
        if (frame != BRM_LUNGE_END && frame >= l.steps) return false;
        if (frame > BRM_LUNGE_END) return false;
        *dx = l.step[frame][0];
        *dy = l.step[frame][1];
        return *dx != 0 || *dy != 0;
    }
    return false;
}

void SetBrmKeldanAttackPoint(const BrmActor* actor) {
    s32 d = 20;
    if (actor->angle == 45 || actor->angle == 211) d = 12;
    if (actor->angle == 64 || actor->angle == 192) d = 27;
    s32 x = actor->pos.x + PX(d) * gSineTable[actor->angle] / 256;
    s32 y = actor->pos.y - PX(d) * gSineTable[actor->angle + 64] / 256;
    SetBrmAttackPoint(x, y, actor->pos.z - PX(8));
}

// ---- The call ----

bool StepBrmKeldanCall(BrmKeldanWork* work, bool callHeld) {
    // Counting from 0, the 31st step ends the call. The key matters only then, so letting go early
    // does not cut a call short.
    if (++work->timer <= BRM_KELDAN_CALL_FRAMES) return false;
    work->timer = 0;  // a new call start for Bramble when held on
    return !callHeld;
}

// ---- Exits ----

bool IsBrambleOffScreen() {
    if (gBramblePos == nullptr) return true;
    s32 sx = (gBramblePos->x >> 8) - s16(gBrmScrollX);
    // Height is added to y because z is negative upward: a raised Bramble appears higher on the
    // screen.
    s32 sy = ((gBramblePos->y + gBramblePos->z) >> 8) - s16(gBrmScrollY);
    return IsRectOutsideScreen(sx, sy, 16, 0, 6, 6);
}

// Leaving by the lower exit with Bramble: the marks are set only when this
// cause is the one that leaves.
static void LeaveWithBramble() {
    bool allDone = AreAllBrmEventsDone();
    bool bit0 = IsBrmFlagSet(BRM_FLAG_LEFT_EARLY), bit1 = IsBrmFlagSet(BRM_FLAG_LEFT_FINISHED);
    u32 event;
    u32 setBits = 1u << BRM_FLAG_LOWER_EXIT;
    bool journal = true;
    // The event depends on what earlier exits marked. Leaving unfinished gives 142 the first time
    // and 144 after; leaving finished gives 141 with no earlier mark, 143 after an early exit and
    // 145 once BRM_FLAG_LEFT_FINISHED is set. The repeats, 144 and 145, skip the journal.
    if (!allDone) {
        event = bit0 ? 144 : 142;
        if (!bit0) setBits |= 1u << BRM_FLAG_LEFT_EARLY;
        journal = !bit0;
    } else if (bit1) {
        event = 145;
        journal = false;
    } else if (bit0) {
        event = 143;
        setBits |= 1u << BRM_FLAG_LEFT_FINISHED;
    } else {
        event = 141;
        setBits |= 1u << BRM_FLAG_LEFT_EARLY | 1u << BRM_FLAG_LEFT_FINISHED;
    }
    if (!ExitBrambleMode(event)) return;
    gBrmState.flags |= setBits;
    if (journal) SetPipwickFlag(JOURNAL_FLAG_LEFT_WITH_BRAMBLE);
}

// Returns the exit area he stands in, even when only a message was opened or the exit was refused.
u32 CheckBrmKeldanExit(const BrmPos* pos) {
    ClearBrmFlag(BRM_FLAG_LOWER_EXIT);
    u32 exit = GetBrmExitAt(pos);
    if (exit == BRM_EXIT_UPPER) {
        OpenBrambleModeMessage(BRM_MESSAGE_LEAVE_UPPER);
    } else if (exit == BRM_EXIT_LOWER) {
        SetPipwickFlag(JOURNAL_FLAG_LOWER_EXIT);
        if (IsBrambleOffScreen())
            OpenBrambleModeMessage(BRM_MESSAGE_LEAVE_LOWER);
        else
            LeaveWithBramble();
    }
    return exit;
}

static const u8 kWalkAngles[8] = {0, 45, 64, 83, 128, 173, 192, 211};

// Snaps the direction to the nearest of the eight walking angles, the only ones kLunges knows: 100
// is 17 from 83 and 28 from 128, so it gives 83.
u8 GetBrmAngleToBramble(const BrmPos* pos) {
    if (gBramblePos == nullptr) return gBrmActor.angle;
    u8 a = GetAngle(pos->x, pos->y, gBramblePos->x, gBramblePos->y);
    u8 best = kWalkAngles[0];
    s32 bestDiff = 256;
    for (u8 w : kWalkAngles) {
        s32 d = GetAngleDiff(a, w);
        if (d < 0) d = -d;
        if (d < bestDiff) {
            bestDiff = d;
            best = w;
        }
    }
    return best;
}

// Call it after the move, with the x and y from before it; z is left alone.
bool RefuseBrmWagonDeck(BrmActor* actor, s32 ox, s32 oy) {
    if (!IsInBrmWagonArea(&actor->pos)) return false;
    actor->pos.x = ox;
    actor->pos.y = oy;
    actor->speed = 0;
    return true;
}
