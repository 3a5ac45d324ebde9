// The jointed boss of battle 150 and of its cut-scene: the container, the
// body (the one hit object, the reactions and the action choice), the legs
// and the table the battle's gimmick raises.
#include "bos/bos_jg.h"

#include <cstring>
#include <initializer_list>

#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_map.h"
#include "btl/btl_attack.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/boss_card.h"
#include "engine_data.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "bos/chara.h"
#include "records/event_state.h"

// Runs a boss built from separate tasks that share one JgWork. The container's Update advances the
// step counters for the present state, then updates its task pool, where the body handles hits,
// picks the next state and moves the base position, while the legs follow the same state, step and
// anchor (x2, y2, z2). The table runs in the battle's own pool and exchanges jg->tableState with
// the boss. Poses and movement rows are keyed to step, stepTimer and stateTimer, so a new state
// starts them from zero. In a cut-scene the hit object setup, leg colliders, table and map are
// left out.
BtlObj gBosJgBodyObjCopy;
s16 gBosJgActorY, gBosJgActorZ, gBosJgActorOriginZ, gBosJgBossY;

namespace {

// World positions are fixed point with 256 units to a pixel, so 349 pixels is stored as 0x15D00.
constexpr s32 kPx = 256;
constexpr u32 kBodyTiles = 0x0961CE0C, kBodyTilesSize = 7552;
constexpr u32 kBodyPalette = 0x096C87CC, kFlashPalette = 0x08F6611C;
// count bounds the lookups made through Frame; an index at or past it gives no picture.
struct FrameTable {
    u32 address;
    u16 count;
};
constexpr FrameTable kUpperFrames = {0x09F7EC44, 2}, kHitFrames = {0x09F7EC4C, 2}, kHip4Frames = {0x09F7EC54, 7},
                     kHip3Frames = {0x09F7EC70, 9};
constexpr FrameTable kLegStandFrames = {0x09F7ECD0, 7}, kLegWalkFrames = {0x09F7ED10, 10};
constexpr u32 kLegStandPicture = 0x0961EB8C, kLegWalkPicture = 0x09622B8C, kLegTileBytes = 1088;
constexpr u16 kFootFrame = 4;  // the feet's picture in the hip table, after the hips' own
constexpr BosMapConfig kMapConfig = {
    0x09614E0C, 0x8000, 0x096C868C, 320, {0x0968798C, 0x0968798C, 0x0968798C, 0x0968798C}};
// In rising order: the rise loads index 0 to 8, the sinking 8 down to 1 and then switches the
// layer off.
constexpr u32 kTableRiseMaps[9] = {0x0968C18C, 0x0968B98C, 0x0968B18C, 0x0968A98C, 0x0968A18C,
                                   0x0968998C, 0x0968918C, 0x0968898C, 0x0968818C};
constexpr u32 kTableMapBytes = 2048;

constexpr EmyKind kKind = {34, 1300, 28, 14, 20, 40, 1};
constexpr u64 kMainObjFlag = 0x400;  // the battle core's mark of a monster boss's main object
// Picked with two random bits, one chance in four for each entry. WALK_LEFT stands for a change of
// sides here; BosJgBodyChooseAction turns it into the walk that fits the facing, or into fire when
// the table is up.
constexpr s8 kActionChoices[4] = {BOS_JG_STATE_FIRE, BOS_JG_STATE_SLAM_GROUND, BOS_JG_STATE_SPIN,
                                  BOS_JG_STATE_WALK_LEFT};
// One entry lasts 6 updates, so the sway repeats after 11 * 6 = 66.
constexpr u8 kBodyAngles[11] = {0, 2, 5, 15, 18, 20, 20, 18, 15, 5, 2};
// Offsets added to z2 one after another, not positions. Each half sums to zero (8 - 8 - 12 + 12),
// so the idle bob does not drift.
constexpr s16 kBodyIdleZ[8] = {8, -8, -12, 12, 8, -8, -12, 12};
// Offsets again; each half of the walk sums to zero (-11 - 8 - 10 + 10 + 19).
constexpr s16 kBodyWalkZ[10] = {-11, -8, -10, 10, 19, -11, -8, -10, 10, 19};
// Read backwards as kBodyRecoilZ[2 - r]: row 1 gets 6 and row 2 gets 15.
constexpr s16 kBodyRecoilZ[3] = {15, 6, 0};
constexpr u8 kFootIdleFrames[8] = {2, 1, 0, 1, 2, 3, 4, 3};
// Indexed by the foot frame, not by the step, so the values in kFootIdleFrames must stay within 0
// to 4.
constexpr s16 kFootIdleZ[5] = {-15, -6, 0, 8, 20};

// In pixels the edges are 142 and 367, the settle points 160 and 349. At 9 pixels a step, the walk
// from 349 reaches 142 exactly after 23 steps and is back at 160 after 2 more; the walk to the
// right mirrors this from 160 to 367 and back to 349.
constexpr s32 kLeftEdge = 0x8E00, kRightEdge = 0x16F00, kLeftSettle = 0xA000, kRightSettle = 0x15D00;
constexpr s32 kWalkSpeed = 0x900;

// One update's change for the four body sprites. dx, dz and dAngle are deltas on the present pose,
// the positions in pixels and written for the boss facing left; gfx3 and gfx4 are absolute indices
// into the hip frame tables.
struct BodyStep {
    s16 dx, dz;
    s8 dAngle;
    s16 dx2, dz2;
    s8 dAngle2;
    s16 dx3, dz3, gfx3;
    s16 dx4, dz4, gfx4;
};

// Played in three runs, rows 0 to 3, 4 to 12 and 13 to 15. The first sprite's angles add up to
// -15, not zero, so the pose relies on BodyResetPose when the attack ends.
constexpr BodyStep kThrowSteps[16] = {
    {2, -11, 15, 0, -11, 5, 0, -7, 0, 0, -7, 0},    {7, -12, 15, 5, -12, 5, 4, -8, 1, 4, -8, 1},
    {1, -6, 15, -2, -6, 5, 5, -5, 2, 5, -7, 2},     {4, 2, 15, 1, 0, 5, 1, 2, 3, 1, 2, 3},
    {-4, -2, -15, -1, 0, -5, -6, -2, 2, -6, -2, 2}, {-2, 0, -15, -1, -1, -5, 0, -4, 2, 0, -4, 2},
    {-6, -1, -15, -2, 0, -5, -4, -2, 2, -4, -2, 2}, {-2, 1, -15, 0, 2, -5, 0, 2, 1, 0, 2, 1},
    {-6, 5, -8, 0, 6, -8, -2, 8, 1, -2, 8, 1},      {-5, 14, -8, -3, 14, -8, -7, 13, 1, -7, 13, 1},
    {-4, 12, -8, -1, 11, -8, -2, 11, 0, -2, 11, 0}, {-6, 13, -8, -2, 9, -8, -5, 9, 0, -5, 9, 0},
    {1, 6, -8, 1, 10, -8, -1, 11, 0, -1, 11, 0},    {0, -2, 8, -1, 0, 10, 1, -1, 0, 1, -1, 0},
    {7, -11, 8, 2, -12, 10, 7, -14, 0, 7, -14, 0},  {-4, -8, 9, 4, -9, 10, 5, -7, 0, 5, -7, 0},
};
constexpr BodyStep kSpinSteps[9] = {
    {0, 2, 0, 0, 2, 0, 0, 2, 0, 0, 2, 0},         {-8, 6, -10, -3, 7, -10, -6, 7, 0, -6, 7, 0},
    {-6, 8, -10, -2, 9, -10, -6, 9, 0, -6, 9, 0}, {-4, 0, -10, 0, 0, -10, -3, 0, 0, -3, 0, 0},
    {2, -2, 8, -1, 0, 10, 1, -1, 0, 1, -1, 0},    {9, -11, 8, 2, -12, 10, 7, -14, 0, 7, -14, 0},
    {6, -8, 9, 4, -9, 10, 5, -7, 0, 5, -7, 0},    {2, -11, 15, 0, -11, 5, 0, -7, 1, 0, -7, 1},
    {7, -12, 15, 5, -12, 5, 4, -8, 2, 4, -8, 2},
};
// RecoilMove takes just the positions from these rows; the turn of 10 per row is done in
// BodyUpdateRecoil.
constexpr BodyStep kRecoilSteps[3] = {
    {-8, 0, -10, -3, 2, -10, -6, 2, 0, -6, 2, 0},
    {-6, 8, -10, -2, 7, -10, -6, 6, 0, -6, 6, 0},
    {-4, 0, -10, 0, 0, -10, -3, 0, 0, -3, 0, 0},
};

// dz is a pixel delta for the two upper leg sprites, frame an absolute picture index for both.
struct FootStep {
    s16 dz;
    u8 frame;
};
constexpr FootStep kFootThrowSteps[16] = {{-8, 3}, {-12, 4}, {-8, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5},  {0, 5},
                                          {8, 4},  {12, 3},  {8, 2},  {6, 1}, {9, 0}, {0, 0}, {-9, 1}, {-6, 2}};
constexpr FootStep kFootSpinSteps[9] = {{0, 2}, {6, 1}, {9, 0}, {-9, 0}, {-6, 1}, {0, 2}, {-8, 3}, {-12, 4}, {-8, 5}};
constexpr FootStep kFootRecoilSteps[3] = {{0, 2}, {6, 1}, {9, 0}};
// Foot positions in pixels, not deltas as in FootStep: x from the base position, z from the moving
// anchor.
struct FootWalkRow {
    u8 frame, frame2;
    s16 x3, z3, x4, z4;
};
// The second foot repeats the first one half a cycle later: row 0 gives the first foot frame 7 at
// (-13, -10), and row 5 gives the same to the second. Changes have to be made in both rows of such
// a pair.
constexpr FootWalkRow kFootWalkSteps[10] = {
    {7, 2, -13, -10, 0, 21}, {8, 3, -20, 29, 11, 25}, {9, 4, -23, 39, 24, 12}, {0, 5, -4, 27, 16, -15},
    {1, 6, 0, 10, -4, -7},   {2, 7, 0, 21, -13, -10}, {3, 8, 11, 25, -20, 29}, {4, 9, 24, 12, -23, 39},
    {5, 0, 16, -15, -4, 27}, {6, 1, -4, -7, 0, 10},
};

// Indexed by the state number, so the order must follow the BOS_JG_STATE values.
const char* const kStateNames[] = {"IDLE",        "FIRE",
                                   "SLAM_TABLE",  "SLAM_GROUND",
                                   "WALK_LEFT",   "WALK_LEFT_SETTLE",
                                   "WALK_RIGHT",  "WALK_RIGHT_SETTLE",
                                   "RESUME_WALK", "SPIN",
                                   "FIRE_TWICE",  "SLAM_GROUND_SLOW",
                                   "RECOIL",      "DEFEATED",
                                   "CARD_BROKEN", "EVENT_IDLE"};
const char* const kTableNames[] = {"DOWN", "UP", "RISING", "SINKING"};

// File-wide state, so one boss can exist at a time. This pool holds the body, legs and arm; the
// table's task belongs to the battle's pool 1 and must be killed through that one.
TaskPool sBosJgTaskPool;
Task* sBosJgBodyTask;
Task* sBosJgFootTask;
Task* sBosJgArmTask;
Task* sBosJgTblTask;

const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

void Trace(const char* what, const char* name) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_jg %s %s", unsigned(gFrameCounter), what, name);
}

// Entry i of a cartridge frame table, or none when the table or its frame is not game data.
const u16* Frame(const FrameTable& t, u32 i) {
    // A negative index cast to u32 is caught here too, since it becomes larger than count.
    if (i >= t.count) return nullptr;
    const AnimGfxEntry* table = static_cast<const AnimGfxEntry*>(Rom(t.address));
    if (!IsGameRecord(table + i)) return nullptr;
    const u16* f = table[i].get();
    return IsGameRecord(f) ? f : nullptr;
}

bool FacingLeft(const JgWork* jg) { return jg->flags & JG_FLAG_FACING_LEFT; }
// Offsets are written for the boss facing left and change sign when it faces right: Mirror(jg,
// 0x400) is 0x400 or -0x400.
s32 Mirror(const JgWork* jg, s32 v) { return FacingLeft(jg) ? v : -v; }
bool InEvent(const JgWork* jg) { return jg->flags & JG_FLAG_IN_EVENT; }

// Leaves the flags and resumeState alone. The container adds one to stateTimer at the end of its
// update, so a state set after BodyStartPose has run never reaches the body with stateTimer at
// zero; code that sets one there must also set its pose.
void SetState(JgWork* jg, s32 state) {
    jg->state = u32(state);
    jg->step = jg->stepTimer = jg->stateTimer = 0;
}

const BtlObj* Player() { return gBtlWork ? gBtlWork->actor.get() : nullptr; }

// True on every second frame while hurt, which brings in the flash palette; a paused battle keeps
// the normal colours rather than freezing on the flash.
bool Flashing(const JgWork* jg) {
    return (jg->flags & JG_FLAG_HURT) && (gFrameCounter & 1) && !(gBtlWork && gBtlWork->paused);
}

// The key falls by 4 for each pixel of y and by one for each unit of below. With y = 0x16C00 (364
// pixels) and below = 0x1004 it is -(0x5B0 + 0x1004), wrapped to 0xEA4C. Clearing the two low bits
// lets small differences in below order the sprites that share a y.
u16 Key(s32 y, s32 below) { return u16((-((y >> 6) & 0xFFFC) - below) & 0xFFFF); }

void SetPos(BtlObj* o, s32 x, s32 y, s32 z) {
    o->x = x;
    o->y = y;
    o->z = z;
}

}  // namespace

s32 GetAbsoluteDifference(s32 a, s32 b) { return a > b ? a - b : b - a; }

// The first point stays on the side of greater x whichever way the boss faces, so on a turn the
// two points trade their y and z offsets. The mirror is not exact: 0x1000 on one side pairs with
// 0xE00 on the other.
void BosJgSetArmPositions(JgWork* w) {
    JgArmSrc* a = &w->arm;
    if (FacingLeft(w)) {
        a->x = w->x2 + 0x1000, a->y = w->y2 + 0x700, a->z = w->z2 - 0x2200;
        a->x2 = w->x2 - 0x700, a->y2 = w->y2 - 0x400, a->z2 = w->z2 - 0x1C00;
    } else {
        a->x = w->x2 + 0x700, a->y = w->y2 - 0x400, a->z = w->z2 - 0x1C00;
        a->x2 = w->x2 - 0xE00, a->y2 = w->y2 + 0x700, a->z2 = w->z2 - 0x2200;
    }
}

// Also handed to the defeat show as its callback, so it can run while the container's task is
// still alive. Clearing the pointers makes the getters return null and keeps Destroy from killing
// the table a second time.
void BosJgDestroyParts() {
    if (sBosJgTblTask && gBtlWork) TaskKill(&gBtlWork->taskPools[1], sBosJgTblTask);
    for (Task** t : {&sBosJgBodyTask, &sBosJgFootTask, &sBosJgArmTask})
        if (*t) TaskKill(&sBosJgTaskPool, *t);
    sBosJgTblTask = sBosJgBodyTask = sBosJgFootTask = sBosJgArmTask = nullptr;
    Trace("state", "PARTS_GONE");
}

// --- body -----------------------------------------------------------------------

namespace {

JgWork* Jg(JgBodyWork* b) { return b->jg.get(); }

// Every sprite at its standing place around the anchor.
void BodyPlaceParts(JgBodyWork* b) {
    JgWork* jg = Jg(b);
    s32 ax = jg->x2, ay = jg->y2, az = jg->z2;
    // These are absolute positions, so offsets added by BodyApplyStep or RecoilMove are lost; the
    // anchor has to be right before the call.
    SetPos(&b->body.obj, ax + Mirror(jg, 0x400), ay, az - 0x2200);
    SetPos(&b->body2.obj, ax, ay, az + 0x900);
    SetPos(&b->body3.obj, ax + Mirror(jg, 0xC00), ay + 0x100, az - 0x2100);
    SetPos(&b->body4.obj, ax - Mirror(jg, 0x100), ay - 0x400, az - 0x1E00);
}

// Brings the anchor back to the base position, which drops bob, attack steps and recoil, then
// places the sprites from it. The base itself is untouched, so the boss stays where it has walked
// to.
void BodyResetPose(JgBodyWork* b) {
    JgWork* jg = Jg(b);
    b->body.angle = b->body2.angle = 0;
    b->body3.gfx = Frame(kHip3Frames, 0);
    b->body4.gfx = Frame(kHip4Frames, 0);
    jg->x2 = jg->baseX, jg->y2 = jg->baseY, jg->z2 = jg->baseZ;
    BodyPlaceParts(b);
}

// The anchor is shifted by 21 pixels (0x1500 / 256) after the reset, so the sprites are placed a
// second time. The speed is set here as well, so a walk needs this call before BodyWalk.
void BodySetWalkPose(JgBodyWork* b) {
    JgWork* jg = Jg(b);
    BodyResetPose(b);
    jg->z2 = jg->baseZ - 0x1500;
    BodyPlaceParts(b);
    jg->vx = FacingLeft(jg) ? -kWalkSpeed : kWalkSpeed;
}

// The slumped pose of a break (forward) or a defeat (backward).
void BodyLean(JgBodyWork* b, u8 angle, u8 angle2, s32 dx) {
    JgWork* jg = Jg(b);
    // Must come first: it zeroes the angles and the anchor shift that are set below.
    BodyResetPose(b);
    b->body.angle = angle;
    b->body2.angle = angle2;
    jg->x2 = jg->baseX + dx;
    jg->z2 = jg->baseZ + 0xF00;
    BodyPlaceParts(b);
}
void BodySetBreakPose(JgBodyWork* b) { BodyLean(b, 30, 10, Mirror(Jg(b), 0xA00)); }
// Angles are bytes that wrap, so -30 is stored as 226.
void BodySetDefeatPose(JgBodyWork* b) { BodyLean(b, u8(-30), u8(-30), -Mirror(Jg(b), 0xA00)); }

// Adds one row to the present pose, so each row must be applied once. The anchor takes its x from
// the third sprite's delta and its z from the second's; legs and arm are placed from that anchor.
void BodyApplyStep(JgBodyWork* b, const BodyStep& s) {
    JgWork* jg = Jg(b);
    b->body.obj.x += Mirror(jg, s.dx * kPx);
    b->body.angle = u8(b->body.angle + s.dAngle);
    b->body2.obj.x += Mirror(jg, s.dx2 * kPx);
    b->body2.angle = u8(b->body2.angle + s.dAngle2);
    b->body3.obj.x += Mirror(jg, s.dx3 * kPx);
    b->body4.obj.x += Mirror(jg, s.dx4 * kPx);
    jg->x2 += Mirror(jg, s.dx3 * kPx);
    b->body.obj.z += s.dz * kPx;
    b->body2.obj.z += s.dz2 * kPx;
    b->body3.obj.z += s.dz3 * kPx;
    b->body4.obj.z += s.dz4 * kPx;
    jg->z2 += s.dz2 * kPx;
    b->body3.gfx = Frame(kHip3Frames, u32(s.gfx3));
    b->body4.gfx = Frame(kHip4Frames, u32(s.gfx4));
}

void BodyResetTimers(JgWork* jg) { jg->step = jg->stepTimer = jg->stateTimer = 0; }

// Sets the angle outright. angleTimer and angleStep are not reset with the state timers, so the
// sway goes on from its last phase when idling or walking resumes.
void BodyUpdateAngle(JgBodyWork* b) {
    if (++b->angleTimer < 6) return;
    b->angleTimer = 0;
    b->angleStep = s16((b->angleStep + 1) % 11);
    b->body.angle = kBodyAngles[b->angleStep];
}

// The second sprite's object carries the hit points, reactions and action flags for the whole
// boss.
BtlObj* Hit(JgBodyWork* b) { return &b->body2.obj; }

void TraceHp(JgBodyWork* b) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_jg hp %d", unsigned(gFrameCounter), int(Hit(b)->hp));
}

// Moves every sprite and the anchor by a recoil row (sign -1 undoes it).
void RecoilMove(JgBodyWork* b, const BodyStep& s, s32 lift, s32 sign) {
    JgWork* jg = Jg(b);
    // Mirror of the sign gives 1 or -1, folding facing and undo into one factor for x; z needs the
    // sign alone.
    s32 m = Mirror(jg, sign);
    b->body.obj.x += m * s.dx * kPx, b->body.obj.z += sign * (s.dz + lift) * kPx;
    b->body2.obj.x += m * s.dx2 * kPx, b->body2.obj.z += sign * (s.dz2 + lift) * kPx;
    b->body3.obj.x += m * s.dx3 * kPx, b->body3.obj.z += sign * (s.dz3 + lift) * kPx;
    b->body4.obj.x += m * s.dx4 * kPx, b->body4.obj.z += sign * (s.dz4 + lift) * kPx;
    jg->x2 += m * s.dx3 * kPx, jg->z2 += sign * (s.dz2 + lift) * kPx;
}

s32 Clamp02(s32 v) { return v < 0 ? 0 : v > 2 ? 2 : v; }

// Plays the recoil forwards at the hit and backwards at its end. While hitCount is 1 the pose is
// reset and row 0 applied; the container then raises hitCount to 2 and step to 1 and 2, which add
// rows 1 and 2. When hurtTimer has run down to 2 and 1, rows 2 and 1 are taken off again. Row 0
// stays until BodyUpdateReaction resets the pose at zero.
void BodyUpdateRecoil(JgBodyWork* b) {
    JgWork* jg = Jg(b);
    if (jg->hitCount == 1) {
        jg->step = jg->stepTimer = 0;
        BodyResetPose(b);
        b->body.angle = b->body2.angle = u8(-10);
        RecoilMove(b, kRecoilSteps[0], 0, 1);
        jg->x2 = jg->baseX + Mirror(jg, kRecoilSteps[0].dx3 * kPx);
        jg->z2 = jg->baseZ + kRecoilSteps[0].dz2 * kPx;
        return;
    }
    if (jg->step <= 2) {
        b->body.angle = u8(b->body.angle - 10), b->body2.angle = u8(b->body2.angle - 10);
        s32 r = Clamp02(jg->step);
        RecoilMove(b, kRecoilSteps[r], kBodyRecoilZ[2 - r], 1);
    }
    if (jg->hurtTimer <= 2) {
        b->body.angle = u8(b->body.angle + 10), b->body2.angle = u8(b->body2.angle + 10);
        s32 r = Clamp02(jg->hurtTimer);
        RecoilMove(b, kRecoilSteps[r], kBodyRecoilZ[2 - r], -1);
    }
}

// An attack has no length of its own here; it lasts until JG_FLAG_ATTACK_DONE appears. The flag is
// cleared on use, or the next attack would end on its first update.
void EndAttackIfDone(JgBodyWork* b) {
    JgWork* jg = Jg(b);
    if (!(jg->flags & JG_FLAG_ATTACK_DONE)) return;
    jg->flags &= ~JG_FLAG_ATTACK_DONE;
    if (!InEvent(jg)) ClearBtlObjActionFlags(Hit(b));
    SetState(jg, BOS_JG_STATE_IDLE);
    BodyResetPose(b);
}

// Dropping JG_FLAG_SWITCHING_SIDES lets BosJgBodyChooseAction draw freely again instead of
// returning resumeState.
void EndSideChange(JgBodyWork* b) {
    JgWork* jg = Jg(b);
    if (!InEvent(jg)) ClearBtlObjActionFlags(Hit(b));
    jg->flags &= ~JG_FLAG_SWITCHING_SIDES;
    SetState(jg, BOS_JG_STATE_IDLE);
    jg->resumeState = BOS_JG_STATE_NONE;
    BodyResetPose(b);
}

// Moves once per walk step, when stepTimer is zero. x2 and y2 are taken afresh from the base,
// while z2 gathers the bob on top of the walk pose's shift.
void BodyWalk(JgBodyWork* b) {
    JgWork* jg = Jg(b);
    if (jg->stepTimer == 0) {
        jg->baseX += jg->vx;
        jg->baseY += jg->vy;
        jg->x2 = jg->baseX, jg->y2 = jg->baseY;
        jg->z2 += kBodyWalkZ[jg->step % 10] * kPx;
        BodyPlaceParts(b);
    }
    BodyUpdateAngle(b);
}

// Turns at the arena's edge into the walk back to the settle point.
void TurnAround(JgBodyWork* b, bool faceLeft, s32 settleState) {
    JgWork* jg = Jg(b);
    jg->flags = u16(faceLeft ? jg->flags | JG_FLAG_FACING_LEFT : jg->flags & ~JG_FLAG_FACING_LEFT);
    SetState(jg, settleState);
    // Moved on as well, so that a recoil or a broken card after the turn resumes the way back and
    // not the first leg.
    jg->resumeState = settleState;
    // vx has to be picked again from the new facing, and BodyStartPose will not do it, as
    // stateTimer is past zero by the body's next update.
    BodySetWalkPose(b);
}

// Holds the break pose for 60 updates, then goes idle or, in the middle of a crossing, to
// RESUME_WALK.
void BodyCardBroken(JgBodyWork* b) {
    JgWork* jg = Jg(b);
    bool switching = jg->flags & JG_FLAG_SWITCHING_SIDES;
    if (jg->stateTimer == 0) {
        BodySetBreakPose(b);
        if (switching) RequestBossCardValue(9);
    } else if (jg->stateTimer < 60) {
        if ((jg->flags & JG_FLAG_HURT) && jg->tableState == BOS_JG_TABLE_STATE_DOWN &&
            !(jg->flags & JG_FLAG_GIMMICK_DROP_ROLLED)) {
            // Values 0 to 30 pass, 31 in 100. The flag below is set whatever the roll gives, so
            // one break rolls once.
            if (GetRandom() % 100 <= 30) DropGimmickCard(0, jg->baseX, jg->baseY, jg->baseZ);
            jg->flags |= JG_FLAG_GIMMICK_DROP_ROLLED;
        }
    } else {
        jg->flags &= ~JG_FLAG_GIMMICK_DROP_ROLLED;
        if (!InEvent(jg)) ClearBtlObjActionFlags(Hit(b));
        if (switching) {
            SetState(jg, BOS_JG_STATE_RESUME_WALK);
            BodySetBreakPose(b);
        } else {
            SetState(jg, BOS_JG_STATE_IDLE);
            BodyResetPose(b);
        }
    }
}

// Turns the battle core's verdict on the hit object into a boss state. It runs before
// BodyStartPose, so a state set here gets its start pose in the same update. Once hp is below 1 it
// returns at once, which keeps a defeat from being replaced by another state.
void BodyUpdateReaction(BtlObj* hit, JgBodyWork* b) {
    JgWork* jg = Jg(b);
    if (hit->hp < 1) return;
    // Strictly beyond the edges: at exactly 142 or 367 pixels, where the walk turns, the flag is
    // cleared.
    if (jg->baseX < kLeftEdge || jg->baseX > kRightEdge)
        hit->flags |= BTLOBJ_FLAG_INTANGIBLE;
    else
        hit->flags &= ~u64(BTLOBJ_FLAG_INTANGIBLE);
    switch (UpdateBtlObjReaction(hit)) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            b->hp = hit->hp;
            jg->flags |= JG_FLAG_HURT;
            jg->hitCount++;
            // A recoil needs 9999 points at once: more than the boss's hit points.
            if (b->prevHp - b->hp >= 9999) {
                jg->hurtTimer = 55;
                jg->state = BOS_JG_STATE_RECOIL;
                jg->stateTimer = 0;
                jg->flags &= ~JG_FLAG_HURT_NO_RECOIL;
            } else if (jg->state != BOS_JG_STATE_RECOIL) {
                // A light hit flashes for 20 updates and leaves the current state running. A
                // recoil in progress skips this branch, so light hits cannot shorten its 55.
                jg->hurtTimer = 20;
                jg->flags |= JG_FLAG_HURT_NO_RECOIL;
            }
            TraceHp(b);
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            TraceHp(b);
            BeginBossDefeat(hit);
            SetState(jg, BOS_JG_STATE_DEFEATED);
            break;
        case BTL_REACTION_CARD_BROKEN: SetState(jg, BOS_JG_STATE_CARD_BROKEN); break;
        case BTL_REACTION_CARD_ACTION:
            // BosJgBodyChooseAction writes the state without touching the timers, so they are
            // zeroed first. The card value and the action are drawn independently.
            BodyResetTimers(jg);
            RequestBossCardValue(BosJgBodyRollBossCard(b));
            BosJgBodyChooseAction(b);
            jg->flags &= ~JG_FLAG_HURT;
            break;
        default: break;
    }
    if (jg->flags & JG_FLAG_HURT) {
        // Runs in the hit's own update too, so a timer of 20 reaches zero on the 20th update.
        if (--jg->hurtTimer < 1) {
            jg->hitCount = 0;
            jg->flags &= ~JG_FLAG_HURT;
            ClearBtlObjActionFlags(hit);
            if (jg->flags & JG_FLAG_HURT_NO_RECOIL) {
                jg->flags &= ~JG_FLAG_HURT_NO_RECOIL;
            } else {
                bool switching = jg->flags & JG_FLAG_SWITCHING_SIDES;
                SetState(jg, switching ? BOS_JG_STATE_RESUME_WALK : BOS_JG_STATE_IDLE);
                BodyResetPose(b);
                if (switching) {
                    // The walk pose's 21-pixel shift, so the boss waits at walking height; vx is
                    // set when the walk itself starts again.
                    jg->z2 = jg->baseZ - 0x1500;
                    BodyPlaceParts(b);
                }
            }
        }
    }
    // Kept for the next call, so prevHp - hp is the damage of one update, not a running total.
    b->prevHp = hit->hp;
}

// The state's start pose in its first frame.
void BodyStartPose(JgBodyWork* b) {
    switch (Jg(b)->state) {
        case BOS_JG_STATE_WALK_LEFT:
        case BOS_JG_STATE_WALK_LEFT_SETTLE:
        case BOS_JG_STATE_WALK_RIGHT:
        case BOS_JG_STATE_WALK_RIGHT_SETTLE: BodySetWalkPose(b); break;
        case BOS_JG_STATE_CARD_BROKEN:
        case BOS_JG_STATE_DEFEATED:
        case BOS_JG_STATE_RECOIL:
        case BOS_JG_STATE_RESUME_WALK: break;  // their own poses
        default: BodyResetPose(b); break;
    }
}

// Throw rows at the given step windows: {first step, last step, row offset}.
struct RowWindow {
    s16 from, to, offset;
};
// During these attacks step grows by one per update, so a row inside a window is applied once;
// between windows nothing is added and the pose holds.
void ApplyRows(JgBodyWork* b, const BodyStep* rows, const RowWindow* windows, u32 n) {
    s16 step = Jg(b)->step;
    for (u32 i = 0; i < n; i++)
        if (step >= windows[i].from && step <= windows[i].to) BodyApplyStep(b, rows[step - windows[i].offset]);
}
// Steps 66 to 74 less 62 give rows 4 to 12, and 98 to 100 less 85 give rows 13 to 15. The slow
// slam plays the same last two runs 30 updates later. Any new window must stay inside the table's
// 16 rows after the offset.
constexpr RowWindow kSlamWindows[3] = {{0, 3, 0}, {66, 74, 62}, {98, 100, 85}};
constexpr RowWindow kSlowWindows[3] = {{0, 3, 0}, {96, 104, 92}, {128, 130, 115}};
// Steps 41 to 46 less 38 give rows 3 to 8, the last of nine.
constexpr RowWindow kSpinWindows[2] = {{0, 2, 0}, {41, 46, 38}};

// The order matters: the reaction may change the state, the start pose answers a stateTimer of
// zero, and the switch then plays the new state, all in one update.
u8 BodyUpdate(JgBodyWork* b) {
    JgWork* jg = Jg(b);
    BtlObj* hit = Hit(b);
    if (!InEvent(jg)) BodyUpdateReaction(hit, b);
    if (jg->stateTimer == 0) BodyStartPose(b);
    switch (jg->state) {
        case BOS_JG_STATE_IDLE:
        case BOS_JG_STATE_EVENT_IDLE:
            // One chance in 80 per update, and only after the battle's start phase. This just
            // asks; the action is chosen when the reaction comes back as BTL_REACTION_CARD_ACTION.
            if (!InEvent(jg) && gBtlWork->phase != BTL_PHASE_START && GetRandom() % 80 == 0) RequestEnemyCardUse(hit);
            if (jg->stepTimer == 0) {
                jg->z2 += kBodyIdleZ[jg->step & 7] * kPx;
                BodyPlaceParts(b);
            }
            BodyUpdateAngle(b);
            break;
        case BOS_JG_STATE_FIRE:
        case BOS_JG_STATE_FIRE_TWICE: EndAttackIfDone(b); break;
        case BOS_JG_STATE_SLAM_TABLE:
        case BOS_JG_STATE_SLAM_GROUND:
            ApplyRows(b, kThrowSteps, kSlamWindows, 3);
            EndAttackIfDone(b);
            break;
        case BOS_JG_STATE_SLAM_GROUND_SLOW:
            ApplyRows(b, kThrowSteps, kSlowWindows, 3);
            EndAttackIfDone(b);
            break;
        case BOS_JG_STATE_SPIN:
            ApplyRows(b, kSpinSteps, kSpinWindows, 2);
            EndAttackIfDone(b);
            break;
        case BOS_JG_STATE_WALK_LEFT:
            BodyWalk(b);
            if (jg->baseX <= kLeftEdge) TurnAround(b, false, BOS_JG_STATE_WALK_LEFT_SETTLE);
            break;
        case BOS_JG_STATE_WALK_LEFT_SETTLE:
            BodyWalk(b);
            if (jg->baseX >= kLeftSettle) EndSideChange(b);
            break;
        case BOS_JG_STATE_WALK_RIGHT:
            BodyWalk(b);
            if (jg->baseX >= kRightEdge) TurnAround(b, true, BOS_JG_STATE_WALK_RIGHT_SETTLE);
            break;
        case BOS_JG_STATE_WALK_RIGHT_SETTLE:
            BodyWalk(b);
            if (jg->baseX <= kRightSettle) EndSideChange(b);
            break;
        case BOS_JG_STATE_RESUME_WALK:
            // Asked on each update until the card action arrives. The switching flag is still set
            // then, so BosJgBodyChooseAction returns to the interrupted walk.
            if (!InEvent(jg)) RequestEnemyCardUse(hit);
            break;
        case BOS_JG_STATE_RECOIL: BodyUpdateRecoil(b); break;
        case BOS_JG_STATE_DEFEATED:
            // step is zero for one update here: the container starts the defeat show on its next
            // update and sets step to 1.
            if (jg->step == 0) BodySetDefeatPose(b);
            break;
        case BOS_JG_STATE_CARD_BROKEN: BodyCardBroken(b); break;
        default: break;
    }
    return 1;
}

void BodyInit(JgBodyWork* b, JgWork* jg) {
    std::memset(b, 0, sizeof *b);
    b->jg = jg;
    b->tiles = LoadObjTiles(Rom(kBodyTiles), kBodyTilesSize);
    b->palette = LoadObjPalette(Rom(kBodyPalette), 96);
    b->palette2 = LoadObjPalette(Rom(kFlashPalette), 32);
    b->body.gfx = Frame(kUpperFrames, 0);
    b->body2.gfx = Frame(kHitFrames, 0);
    // The defeat show dissolves a run of tiles starting at tileIndex; FootInit adds the legs'
    // counts to the same tileCount.
    if (const ObjTiles* t = b->tiles.get()) {
        jg->tileIndex = t->index;
        jg->tileCount = u16(jg->tileCount + t->count);
    }
    if (const ObjPalette* p = b->palette.get()) jg->paletteIndex = p->index;
    b->hp = b->prevHp = s16(kKind.maxHp);
    BodyResetPose(b);
    if (InEvent(jg)) return;
    BtlObj* hit = Hit(b);
    const s32 x = hit->x, y = hit->y, z = hit->z;
    InitEnemyBtlObj(hit, &kKind, x, y, z);
    hit->radiusY = 40;
    hit->height = 28;
    hit->radiusX = 14;
    hit->flags |= BTLOBJ_FLAG_FACING_LEFT | kMainObjFlag;
    // This copy outlives the body: the defeat show's callback destroys the parts, and the show is
    // given the copy as its prizeObj.
    gBosJgBodyObjCopy = *hit;
}

// lift shifts the picture along z without moving the object. Priority and sort key come from y, so
// the shift does not affect the drawing order.
void DrawPart(const JgSprite& s, ObjTiles* tiles, ObjPalette* pal, ObjAffine* affine, u16 flip, s32 lift, s32 below) {
    if (!s.gfx.get() || !tiles) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, s.obj.x, s.obj.y, s.obj.z - lift);
    DrawSprite(sx, sy, s.gfx, tiles, pal, affine, u16(GetBattleSpritePriorityFlags(s.obj.y) | flip),
               Key(s.obj.y, below));
}

void BodyDraw(JgBodyWork* b) {
    JgWork* jg = Jg(b);
    ObjPalette* pal = Flashing(jg) ? b->palette2.get() : b->palette.get();
    // Rotated sprites on the GBA have no flip bits, so they are mirrored by a horizontal scale of
    // -256; the unrotated ones take the flip flag.
    const s32 sx = FacingLeft(jg) ? 256 : -256;
    const u16 flip = FacingLeft(jg) ? 0 : SPRITE_FLAG_HFLIP;
    DrawPart(b->body, b->tiles, pal, AllocObjAffine(b->body.angle, sx, 256, 1), 0, 0, 0x1005);
    DrawPart(b->body2, b->tiles, pal, AllocObjAffine(b->body2.angle, sx, 256, 1), 0, 0x1900, 0x1004);
    DrawPart(b->body3, b->tiles, pal, nullptr, flip, 0, 0x1004);
    DrawPart(b->body4, b->tiles, pal, nullptr, flip, 0, 0x1004);
}

void BodyDestroy(JgBodyWork* b) {
    // Matches BodyInit, which sets up the hit object as an enemy only in battle.
    if (!InEvent(Jg(b))) ReleaseEnemyBtlObj(Hit(b));
    ReleaseObjGfx(&b->tiles, &b->palette);
    ReleaseObjPalette(b->palette2);
    b->tiles = nullptr;
    b->palette = b->palette2 = nullptr;
    if (sBosJgBodyTask && sBosJgBodyTask->work.get() == b) sBosJgBodyTask = nullptr;
}

}  // namespace

// Below half hit points, 10 in 100 give 1, 70 give 3 to 6 and 20 give 7 or 8. Otherwise 70 in 100
// give 1 to 6 and 30 give 6 to 8, so 6 can come from both draws. The result stays within 1 to 8;
// the 9 in BodyCardBroken is not rolled.
u8 BosJgBodyRollBossCard(const JgBodyWork* b) {
    const BtlObj* hit = &b->body2.obj;
    const s32 h = hit->hp;
    const u32 a = GetRandom() % 100;
    if (h < hit->maxHp / 2) {
        if (a < 10) return 1;
        const u32 r = GetRandom() % 90;
        const u32 c = GetRandom();
        return u8(r >= 20 ? (c & 3) + 3 : (c & 1) + 7);
    }
    const u32 r = GetRandom();
    return u8(a >= 30 ? r % 6 + 1 : r % 3 + 6);
}

// Writes jg->state directly; the caller zeroes the timers. A crossing in progress comes before
// everything else. Otherwise the choice rests on the table, on whether the player is at least 30
// pixels away (0x1E00 / 256) and on whether less than half the hit points are left.
void BosJgBodyChooseAction(JgBodyWork* b) {
    JgWork* jg = b->jg.get();
    if (jg->flags & JG_FLAG_SWITCHING_SIDES) {
        jg->state = u32(jg->resumeState);
        return;
    }
    const BtlObj* hit = &b->body2.obj;
    const BtlObj* p = Player();
    // Without a player object the distance is 0, which counts as near.
    const s32 d = GetAbsoluteDifference(p ? p->x : jg->baseX, jg->baseX);
    const u32 r = GetRandom();
    const s32 draw = kActionChoices[r & 3];
    const bool far = d >= 0x1E00;
    const bool low = hit->hp < hit->maxHp / 2;
    bool sideChange = false;
    s32 s;
    switch (jg->tableState) {
        case BOS_JG_TABLE_STATE_DOWN:
            if (far) {
                s = draw;
                if (s == BOS_JG_STATE_WALK_LEFT)
                    sideChange = true;
                else if (low && s == BOS_JG_STATE_SLAM_GROUND && GetRandom() % 100 < 50)
                    s = BOS_JG_STATE_SLAM_GROUND_SLOW;
            } else {
                // Values 0 to 30 fire, 31 in 100, and the rest spin.
                s = r % 100 > 30 ? BOS_JG_STATE_SPIN : BOS_JG_STATE_FIRE;
            }
            break;
        case BOS_JG_TABLE_STATE_MOVING:
            // With half the hit points or more this is a spin each time; below that, 60 in 100
            // spin and 40 fire twice.
            s = !low || GetRandom() % 100 < 60 ? BOS_JG_STATE_SPIN : BOS_JG_STATE_FIRE_TWICE;
            break;
        default:
            if (jg->flags & JG_FLAG_TABLE_JUST_RAISED) {
                // Used up here, so just the first choice after a rise is forced to fire, which the
                // last roll below may still double.
                jg->flags &= ~JG_FLAG_TABLE_JUST_RAISED;
                s = BOS_JG_STATE_FIRE;
            } else if (far) {
                // With the table up there is no change of sides: that draw becomes fire, giving
                // fire two chances in four and the table slam and spin one each.
                s = draw == BOS_JG_STATE_SLAM_GROUND ? BOS_JG_STATE_SLAM_TABLE
                    : draw == BOS_JG_STATE_WALK_LEFT ? BOS_JG_STATE_FIRE
                                                     : draw;
            } else if (!low) {
                s = r % 100 > 20 ? BOS_JG_STATE_SPIN : BOS_JG_STATE_FIRE;
            } else {
                s = r % 100 < 21 ? BOS_JG_STATE_FIRE : BOS_JG_STATE_SPIN;
            }
            break;
    }
    // Whichever branch chose the single shot, 40 in 100 (values 60 to 99) become double ones.
    if (low && s == BOS_JG_STATE_FIRE && GetRandom() % 100 > 59) s = BOS_JG_STATE_FIRE_TWICE;
    if (sideChange) {
        jg->flags |= JG_FLAG_SWITCHING_SIDES;
        // The drawn WALK_LEFT was a marker; the facing gives the real direction. resumeState keeps
        // it for a recoil or a broken card on the way.
        s = FacingLeft(jg) ? BOS_JG_STATE_WALK_LEFT : BOS_JG_STATE_WALK_RIGHT;
        jg->resumeState = s;
    }
    jg->state = u32(s);
}

// --- legs ---------------------------------------------------------------------------

namespace {

const u16* LegFrame(const JgFootWork* f, u8 frame) {
    return Frame(f->walking ? kLegWalkFrames : kLegStandFrames, frame);
}

void FootSetPicture(JgFootWork* f, bool walking) {
    f->walking = walking;
    const void* src = Rom(walking ? kLegWalkPicture : kLegStandPicture);
    SetObjTileSource(f->tiles2, src);
    SetObjTileSource(f->tiles3, src);
    // A new picture: the slots' frames are streamed again.
    if (f->tiles2.get()) f->tiles2->sprite = nullptr;
    if (f->tiles3.get()) f->tiles3->sprite = nullptr;
}

void FootPlaceUpper(JgFootWork* f, s32 dz) {
    JgWork* jg = f->jg.get();
    SetPos(&f->body.obj, jg->x2 - Mirror(jg, 0x600), jg->y2 + 0x200, jg->z2 - 0x400 + dz);
    SetPos(&f->body2.obj, jg->x2 + Mirror(jg, 0x600), jg->y2 - 0x200, jg->z2 - 0x400 + dz);
}

// x is measured from the base, so the feet stay planted while the body sways, but z follows the
// anchor. With z3 = -10 the first foot lies at z2 + 30 * 256.
void FootPlaceFeet(JgFootWork* f, s32 x3, s32 z3, s32 x4, s32 z4) {
    JgWork* jg = f->jg.get();
    SetPos(&f->body3.obj, jg->baseX + Mirror(jg, x3 * kPx), jg->baseY + 0x200, jg->z2 + (z3 + 40) * kPx);
    SetPos(&f->body4.obj, jg->baseX + Mirror(jg, x4 * kPx), jg->baseY - 0x400, jg->z2 + (z4 + 43) * kPx);
}

// The second foot runs four steps, half the cycle, apart from the first: step 2 gives frames 0 and
// 4, with z offsets -15 and 20.
void FootIdleStep(JgFootWork* f) {
    JgWork* jg = f->jg.get();
    f->footFrame = kFootIdleFrames[jg->step & 7];
    f->footFrame2 = kFootIdleFrames[(jg->step + 4) & 7];
    FootPlaceUpper(f, 0);
    FootPlaceFeet(f, -13, kFootIdleZ[f->footFrame], 0, kFootIdleZ[f->footFrame2]);
}

void FootResetPose(JgFootWork* f) {
    FootSetPicture(f, false);
    f->footFrame = f->footFrame2 = kFootIdleFrames[0];
    FootPlaceUpper(f, 0);
    FootPlaceFeet(f, -13, kFootIdleZ[2], 0, kFootIdleZ[2]);
}

void FootWalkStep(JgFootWork* f, u32 step) {
    const FootWalkRow& s = kFootWalkSteps[step % 10];
    f->footFrame = s.frame;
    f->footFrame2 = s.frame2;
    FootPlaceUpper(f, 0);
    FootPlaceFeet(f, s.x3, s.z3, s.x4, s.z4);
}

void FootSetWalkPose(JgFootWork* f) {
    FootSetPicture(f, true);
    FootWalkStep(f, 0);
}

void FootSetBreakPose(JgFootWork* f) {
    FootSetPicture(f, false);
    f->footFrame = f->footFrame2 = 0;
    FootPlaceUpper(f, 0);
    FootPlaceFeet(f, -13, kFootIdleZ[0], 0, kFootIdleZ[0]);
}

// Moves the two upper legs alone; the feet keep their places.
void FootApplyStep(JgFootWork* f, const FootStep& s) {
    f->body.obj.z += s.dz * kPx;
    f->body2.obj.z += s.dz * kPx;
    f->footFrame = f->footFrame2 = s.frame;
}

// Takes the body's windows, so legs and body move on the same steps. Each leg table therefore
// needs as many rows as its body table, 16 for the slams and 9 for the spin.
void FootRows(JgFootWork* f, const FootStep* rows, const RowWindow* windows, u32 n) {
    s16 step = f->jg->step;
    for (u32 i = 0; i < n; i++)
        if (step >= windows[i].from && step <= windows[i].to) FootApplyStep(f, rows[step - windows[i].offset]);
}

// The sound depends on the result of the attack call. The box is placed at z 0, not at the foot's
// own z.
void FootStamp(const BtlObj* foot) {
    if (ApplyAttackBox(239, foot->x, foot->y - 0x500, 0, 20, 16, 20)) m4aSongNumStart(584);
}

void FootWalk(JgFootWork* f) {
    JgWork* jg = f->jg.get();
    if (jg->stepTimer != 0) return;
    FootWalkStep(f, u32(jg->step));
    if (InEvent(jg)) return;
    // Each foot stamps in the row where its z offset peaks at 39, row 2 for the first and row 7
    // for the second. The stepTimer test above keeps this to once per step.
    if (jg->step == 2) FootStamp(&f->body3.obj);
    if (jg->step == 7) FootStamp(&f->body4.obj);
}

void FootStartPose(JgFootWork* f) {
    JgWork* jg = f->jg.get();
    switch (jg->state) {
        case BOS_JG_STATE_WALK_LEFT:
        case BOS_JG_STATE_WALK_LEFT_SETTLE:
        case BOS_JG_STATE_WALK_RIGHT:
        case BOS_JG_STATE_WALK_RIGHT_SETTLE: FootSetWalkPose(f); break;
        case BOS_JG_STATE_RESUME_WALK:
            if (jg->flags & JG_FLAG_SWITCHING_SIDES)
                FootSetWalkPose(f);
            else
                FootResetPose(f);
            break;
        case BOS_JG_STATE_CARD_BROKEN:
        case BOS_JG_STATE_DEFEATED: FootSetBreakPose(f); break;
        case BOS_JG_STATE_RECOIL: break;
        default: FootResetPose(f); break;
    }
}

void FootSyncColliders(JgFootWork* f) {
    for (JgSprite* s : {&f->body3, &f->body4}) ColliderSetPosition(&s->obj.collider, s->obj.x, s->obj.y, s->obj.z);
}

u8 FootUpdate(JgFootWork* f) {
    JgWork* jg = f->jg.get();
    if (jg->stateTimer == 0) FootStartPose(f);
    switch (jg->state) {
        case BOS_JG_STATE_IDLE:
        case BOS_JG_STATE_EVENT_IDLE:
            if (jg->stepTimer == 0) FootIdleStep(f);
            break;
        case BOS_JG_STATE_SLAM_TABLE:
        case BOS_JG_STATE_SLAM_GROUND: FootRows(f, kFootThrowSteps, kSlamWindows, 3); break;
        case BOS_JG_STATE_SLAM_GROUND_SLOW: FootRows(f, kFootThrowSteps, kSlowWindows, 3); break;
        case BOS_JG_STATE_SPIN: FootRows(f, kFootSpinSteps, kSpinWindows, 2); break;
        case BOS_JG_STATE_WALK_LEFT:
        case BOS_JG_STATE_WALK_LEFT_SETTLE:
        case BOS_JG_STATE_WALK_RIGHT:
        case BOS_JG_STATE_WALK_RIGHT_SETTLE: FootWalk(f); break;
        case BOS_JG_STATE_RECOIL:
            // hitCount is 1 for one update, and the legs are reset there instead of taking row 0.
            // Rows 1 and 2 are added on steps 1 and 2 and subtracted at hurtTimer 2 and 1, so the
            // net shift is zero.
            if (jg->hitCount == 1) {
                FootResetPose(f);
            } else {
                if (jg->step <= 2) FootApplyStep(f, kFootRecoilSteps[Clamp02(jg->step)]);
                if (jg->hurtTimer <= 2) {
                    const FootStep& s = kFootRecoilSteps[Clamp02(jg->hurtTimer)];
                    FootApplyStep(f, FootStep{s16(-s.dz), s.frame});
                }
            }
            break;
        default: break;
    }
    if (!InEvent(jg)) FootSyncColliders(f);
    return 1;
}

void FootInit(JgFootWork* f, JgWork* jg) {
    std::memset(f, 0, sizeof *f);
    f->jg = jg;
    f->reserved2 = -256;
    f->tiles = LoadObjTiles(Rom(kBodyTiles), kBodyTilesSize);
    f->palette = LoadObjPalette(Rom(kBodyPalette), 96);
    f->palette2 = LoadObjPalette(Rom(kFlashPalette), 32);
    f->tiles2 = AllocObjTiles(kLegTileBytes, Rom(kLegStandPicture));
    f->tiles3 = AllocObjTiles(kLegTileBytes, Rom(kLegStandPicture));
    // The feet's own tiles come from the same source as the body's and are counted there, so just
    // the two leg slots are added.
    for (const ObjTiles* t : {f->tiles2.get(), f->tiles3.get()})
        if (t) jg->tileCount = u16(jg->tileCount + t->count);
    f->body3.gfx = f->body4.gfx = Frame(kHip3Frames, kFootFrame);
    FootResetPose(f);
    // A cut-scene sets up no colliders; FootDestroy makes the same test before unregistering them.
    if (InEvent(jg)) return;
    for (JgSprite* s : {&f->body3, &f->body4}) ColliderInit(&s->obj.collider, COLLIDER_TYPE_BOSS, 20, 140);
    FootSyncColliders(f);
}

void FootDraw(JgFootWork* f) {
    JgWork* jg = f->jg.get();
    ObjPalette* pal = Flashing(jg) ? f->palette2.get() : f->palette.get();
    const u16 flip = FacingLeft(jg) ? 0 : SPRITE_FLAG_HFLIP;
    f->body.gfx = LegFrame(f, f->footFrame);
    f->body2.gfx = LegFrame(f, f->footFrame2);
    DrawPart(f->body, f->tiles2, pal, nullptr, flip, 0, 0x1004);
    DrawPart(f->body2, f->tiles3, pal, nullptr, flip, 0, 0x1004);
    DrawPart(f->body3, f->tiles, pal, nullptr, flip, 0, 0x1004);
    DrawPart(f->body4, f->tiles, pal, nullptr, flip, 0, 0x1004);
}

void FootDestroy(JgFootWork* f) {
    if (!InEvent(f->jg.get()))
        for (JgSprite* s : {&f->body3, &f->body4}) ColliderUnregister(&s->obj.collider);
    for (GbaPtr<ObjTiles>* t : {&f->tiles, &f->tiles2, &f->tiles3}) {
        ReleaseObjTiles(*t);
        *t = nullptr;
    }
    ReleaseObjPalette(f->palette);
    ReleaseObjPalette(f->palette2);
    f->palette = f->palette2 = nullptr;
    if (sBosJgFootTask && sBosJgFootTask->work.get() == f) sBosJgFootTask = nullptr;
}

// --- table -----------------------------------------------------------------------------

void LoadTableMap(u32 address) {
    const void* map = Rom(address);
    // A map outside the game data is skipped, and the one shown before stays.
    if (IsGameDataRange(map, kTableMapBytes, 2)) LoadBgMap(1, map, kTableMapBytes);
}

// Restarts the frame count that both animations run from. jg->tableState is separate and is left
// to the caller.
void TblSetState(JgTblWork* t, u32 state) {
    t->state = state;
    t->frame = 0;
    Trace("table", kTableNames[state]);
}

void TblInit(JgTblWork* t, JgWork* jg) {
    std::memset(t, 0, sizeof *t);
    t->jg = jg;
    t->reserved = 1;
    ColliderInit(&t->collider, COLLIDER_TYPE_PLATFORM, 28, 0);
    ColliderSetPosition(&t->collider, 0x10000, 0x16000, 0);
    ColliderSetDisabled(&t->collider, 0);
    DisableBg(1);
}

// t->state drives the animation; jg->tableState reports it to the boss and also brings the order
// to sink. The two must change together on reaching UP, or the UP case would still find MOVING and
// sink at once.
u8 TblUpdate(JgTblWork* t) {
    JgWork* jg = t->jg.get();
    switch (t->state) {
        case BOS_JG_TBL_STATE_DOWN:
            if (!t->raisePending) {
                // The flag is only noted here; the rise begins on the next update.
                if (ConsumeGimmickFlag(0)) t->raisePending = 1;
                break;
            }
            t->raisePending = 0;
            TblSetState(t, BOS_JG_TBL_STATE_RISING);
            jg->tableState = BOS_JG_TABLE_STATE_MOVING;
            [[fallthrough]];
        case BOS_JG_TBL_STATE_RISING: {
            // The rise takes 17 updates, f = 0 to 16, with a new map on each even f: f = 6 loads
            // index 3.
            const u8 f = t->frame;
            if (f == 0) {
                m4aSongNumStart(549);
                LoadTableMap(kTableRiseMaps[0]);
                ColliderSetDisabled(&t->collider, 0);
            } else if (f % 2 == 0 && f <= 16) {
                LoadTableMap(kTableRiseMaps[f / 2]);
            }
            // The collider gets the height before it grows, so it is given 0, 3 and so on up to
            // 45, while t->height ends at 48.
            if (f <= 15) {
                ColliderSetHeight(&t->collider, t->height);
                t->height = u16(t->height + 3);
            }
            if (f >= 16) {
                TblSetState(t, BOS_JG_TBL_STATE_UP);
                jg->tableState = BOS_JG_TABLE_STATE_UP;
                jg->flags |= JG_FLAG_TABLE_JUST_RAISED;
            } else {
                t->frame++;
            }
            break;
        }
        case BOS_JG_TBL_STATE_UP:
            // The sinking does not start on its own; it waits for jg->tableState to be set to
            // MOVING.
            if (jg->tableState == BOS_JG_TABLE_STATE_MOVING) TblSetState(t, BOS_JG_TBL_STATE_SINKING);
            break;
        case BOS_JG_TBL_STATE_SINKING: {
            const u8 f = t->frame;
            if (f == 0) {
                // The platform goes at once, before the picture has sunk, and the height returns
                // to 0 for the next rise.
                ColliderSetDisabled(&t->collider, 1);
                t->height = 0;
                ColliderSetHeight(&t->collider, 0);
            }
            // One map per update, twice as fast as the rise; the ninth update turns the layer off.
            if (f <= 7) {
                LoadTableMap(kTableRiseMaps[8 - f]);
                t->frame++;
            } else {
                DisableBg(1);
                TblSetState(t, BOS_JG_TBL_STATE_DOWN);
                jg->tableState = BOS_JG_TABLE_STATE_DOWN;
            }
            break;
        }
        default: break;
    }
    const BtlWork* b = gBtlWork;
    SetBgScroll(1, b->viewX / kPx + 8, b->viewY / kPx - 70);
    return 1;
}

void TblDestroy(JgTblWork* t) {
    ColliderUnregister(&t->collider);
    DisableBg(1);
    if (sBosJgTblTask && sBosJgTblTask->work.get() == t) sBosJgTblTask = nullptr;
}

// --- container ----------------------------------------------------------------------------

void TraceState(JgWork* w) {
    // Init sets tracedState to u32(-1), which differs from the starting state, so that state is
    // traced too.
    if (w->tracedState == w->state) return;
    w->tracedState = w->state;
    if (w->state < sizeof kStateNames / sizeof kStateNames[0]) Trace("state", kStateNames[w->state]);
}

Task* CreatePart(TaskPool* pool, const TaskDesc* desc, const void* arg) {
    Task* t = TaskCreate(pool, desc, arg);
    if (!t) PortLog("battle: could not create %s", desc->name);
    return t;
}

// A null event means a battle; otherwise it is the cut-scene object whose position is taken over.
// Position, flags and arm source are filled in before the parts are created, because the body and
// leg setup read the shared work.
void Init(JgWork* w, const EvtObj* event) {
    std::memset(w, 0, sizeof *w);
    BtlWork* b = gBtlWork;
    if (event) w->flags |= JG_FLAG_IN_EVENT;
    TaskPoolInit(&sBosJgTaskPool, 4);
    sBosJgBodyTask = sBosJgFootTask = sBosJgArmTask = sBosJgTblTask = nullptr;
    if (event) {
        w->x = u16(event->x >> 8), w->y = u16(event->y >> 8), w->z = u16(event->z >> 8);
    } else {
        w->x = 349, w->y = 364, w->z = u16(-60);
        b->bossX = 0x15D00, b->bossY = 0x15600, b->bossZ = -60 * kPx;
    }
    // The pixel values are kept as u16 and go back through s16 for their sign: -60 is stored as
    // 65476 and read as -60 again before scaling.
    w->baseX = w->x2 = s16(w->x) * kPx;
    w->baseY = w->y2 = s16(w->y) * kPx;
    w->baseZ = w->z2 = s16(w->z) * kPx;
    w->hurtTimer = 55;
    w->tableState = BOS_JG_TABLE_STATE_DOWN;
    w->flags |= JG_FLAG_TABLE_JUST_RAISED | JG_FLAG_FACING_LEFT;
    w->resumeState = BOS_JG_STATE_NONE;
    w->arm.jg = w;
    BosJgSetArmPositions(w);
    if (event) {
        w->state = BOS_JG_STATE_EVENT_IDLE;
    } else {
        w->state = BOS_JG_STATE_IDLE;
        CreatePart(&b->taskPools[1], &gTaskDescBosMap, &kMapConfig);
        sBosJgTblTask = CreatePart(&b->taskPools[1], &gTaskDescBosJgTbl, w);
    }
    sBosJgBodyTask = CreatePart(&sBosJgTaskPool, &gTaskDescBosJgBody, w);
    sBosJgFootTask = CreatePart(&sBosJgTaskPool, &gTaskDescBosJgFoot, w);
    sBosJgArmTask = CreatePart(&sBosJgTaskPool, &gTaskDescBosJgArm, &w->arm);
    if (!event) b->bossPriorityOffset = 10;
    w->tracedState = u32(-1);
    TraceState(w);
}

void StartDefeatShow(JgWork* w) {
    CharaObjParam2 p = {};
    // Sprite tiles start at 0x06010000 and sprite palettes at 0x05000200, both in units of 32
    // bytes; the 96 bytes below span three palettes.
    p.tilesAddr = 0x06010000 + u32(w->tileIndex) * 32;
    // The dissolve stays inside sprite memory and its own limit.
    u32 count = w->tileCount;
    if (count > MASK_FADE_MAX_TILES) count = MASK_FADE_MAX_TILES;
    // Cuts the run to the tiles left below the limit. A first tile at or past the limit gives 0,
    // where a plain unsigned subtraction would wrap.
    if (w->tileIndex + count > OBJ_TILE_LIMIT)
        count = w->tileIndex < OBJ_TILE_LIMIT ? OBJ_TILE_LIMIT - w->tileIndex : 0;
    p.tileCount = u16(count);
    p.paletteAddr = 0x05000200 + u32(w->paletteIndex) * 32;
    p.paletteSize = 96;
    p.x = u32(w->x2), p.y = u32(w->y2), p.z = u32(w->z2);
    SetPos(&gBosJgBodyObjCopy, w->x2, w->y2, w->z2);
    p.callback = BosJgDestroyParts;
    p.prizeObj = &gBosJgBodyObjCopy;
    CharaObjInitDefeat2(&p);
    w->flags &= ~JG_FLAG_HURT;
    Trace("state", "SHOW");
}

// The step counters move before the pool update, so the parts share one step per frame, and
// stateTimer moves after it. It returns 0 only when the defeat show has finished.
u8 Update(JgWork* w) {
    BtlWork* b = gBtlWork;
    switch (w->state) {
        case BOS_JG_STATE_IDLE:
        case BOS_JG_STATE_EVENT_IDLE:
            // Idle steps last 9 updates in a cycle of 8; walk steps below last 7 in a cycle of 10.
            if (++w->stepTimer >= 9) w->stepTimer = 0, w->step = s16((w->step + 1) % 8);
            break;
        case BOS_JG_STATE_WALK_LEFT:
        case BOS_JG_STATE_WALK_LEFT_SETTLE:
        case BOS_JG_STATE_WALK_RIGHT:
        case BOS_JG_STATE_WALK_RIGHT_SETTLE:
            if (++w->stepTimer >= 7) w->stepTimer = 0, w->step = s16((w->step + 1) % 10);
            break;
        case BOS_JG_STATE_SLAM_TABLE:
        case BOS_JG_STATE_SLAM_GROUND:
        case BOS_JG_STATE_SPIN:
        case BOS_JG_STATE_SLAM_GROUND_SLOW: w->step++; break;
        case BOS_JG_STATE_RECOIL:
            w->step++;
            // A hitCount of 1 marks the recoil's first update for body and legs; raising it here,
            // before they run again, shows it to them once.
            if (w->hitCount == 1) w->hitCount = 2;
            break;
        case BOS_JG_STATE_DEFEATED:
            // The body has already taken its defeat pose in the update that set this state, so the
            // show starts from the leaning anchor.
            if (w->step == 0) {
                StartDefeatShow(w);
                w->step = 1;
            } else if (!CharaObjUpdateDefeat2()) {
                EndBossDefeat();
                Trace("state", "GONE");
                return 0;
            }
            break;
        default: break;
    }
    const BtlObj* p = Player();
    // Player gives null when gBtlWork is null, so this test also covers the uses of b inside.
    if (p) {
        gBosJgActorY = s16(p->y >> 8);
        gBosJgActorZ = s16(p->z >> 8);
        gBosJgActorOriginZ = s16(p->originZ >> 8);
        const bool card = (b->flags & BTL_FLAG_PLAYER_CARD_ACTION) && w->state != BOS_JG_STATE_DEFEATED;
        // During a player's card action originZ decides instead of the present z. The switch comes
        // at -0x2D00, which is -45 pixels.
        b->bossPriorityOffset = (card ? p->originZ : p->z) < -0x2CFF ? -10 : 10;
    }
    gBosJgBossY = s16(w->baseY >> 8);
    TaskPoolUpdate(&sBosJgTaskPool);
    // Done after the pool update, so the arm source matches this frame's anchor; anything that
    // reads it during the pool update gets the previous frame's values.
    BosJgSetArmPositions(w);
    w->stateTimer++;
    TraceState(w);
    return 1;
}

void Destroy(JgWork*) {
    // Destroying the boss's own pool would not reach this task, which would go on with a pointer
    // to this JgWork.
    if (sBosJgTblTask && gBtlWork) TaskKill(&gBtlWork->taskPools[1], sBosJgTblTask);
    sBosJgTblTask = nullptr;
    TaskPoolDestroy(&sBosJgTaskPool);
    sBosJgBodyTask = sBosJgFootTask = sBosJgArmTask = nullptr;
}

}  // namespace

static void task_bos_jg_0(void* work, const void* arg) {
    Init(static_cast<JgWork*>(work), static_cast<const EvtObj*>(arg));
}
static u8 task_bos_jg_1(void* work, Task*) { return Update(static_cast<JgWork*>(work)); }
static void task_bos_jg_2(void*) { TaskPoolDraw(&sBosJgTaskPool); }
static void task_bos_jg_3(void* work) { Destroy(static_cast<JgWork*>(work)); }
// A const at namespace scope has internal linkage by default in C++; extern makes the table
// visible to other sources.
extern const TaskDesc gTaskDescBosJg = {"task_bos_jg", task_bos_jg_0, task_bos_jg_1,
                                        task_bos_jg_2, task_bos_jg_3, sizeof(JgWork)};

static void task_bos_jg_body_0(void* work, const void* arg) {
    // The argument arrives as const, but the body writes to the shared work, hence the cast.
    BodyInit(static_cast<JgBodyWork*>(work), static_cast<JgWork*>(const_cast<void*>(arg)));
}
static u8 task_bos_jg_body_1(void* work, Task*) { return BodyUpdate(static_cast<JgBodyWork*>(work)); }
static void task_bos_jg_body_2(void* work) { BodyDraw(static_cast<JgBodyWork*>(work)); }
static void task_bos_jg_body_3(void* work) { BodyDestroy(static_cast<JgBodyWork*>(work)); }
extern const TaskDesc gTaskDescBosJgBody = {"task_bos_jg_body", task_bos_jg_body_0, task_bos_jg_body_1,
                                            task_bos_jg_body_2, task_bos_jg_body_3, sizeof(JgBodyWork)};

static void task_bos_jg_foot_0(void* work, const void* arg) {
    FootInit(static_cast<JgFootWork*>(work), static_cast<JgWork*>(const_cast<void*>(arg)));
}
static u8 task_bos_jg_foot_1(void* work, Task*) { return FootUpdate(static_cast<JgFootWork*>(work)); }
static void task_bos_jg_foot_2(void* work) { FootDraw(static_cast<JgFootWork*>(work)); }
static void task_bos_jg_foot_3(void* work) { FootDestroy(static_cast<JgFootWork*>(work)); }
extern const TaskDesc gTaskDescBosJgFoot = {"task_bos_jg_foot", task_bos_jg_foot_0, task_bos_jg_foot_1,
                                            task_bos_jg_foot_2, task_bos_jg_foot_3, sizeof(JgFootWork)};

static void task_bos_jg_tbl_0(void* work, const void* arg) {
    TblInit(static_cast<JgTblWork*>(work), static_cast<JgWork*>(const_cast<void*>(arg)));
}
static u8 task_bos_jg_tbl_1(void* work, Task*) { return TblUpdate(static_cast<JgTblWork*>(work)); }
static void task_bos_jg_tbl_3(void* work) { TblDestroy(static_cast<JgTblWork*>(work)); }
// There is no draw function, as the table is a background layer changed in TblUpdate.
extern const TaskDesc gTaskDescBosJgTbl = {"task_bos_jg_tbl", task_bos_jg_tbl_0, task_bos_jg_tbl_1,
                                           nullptr,           task_bos_jg_tbl_3, sizeof(JgTblWork)};

namespace {
// The caller must pair T with the task created for that work type; a cleared task pointer gives
// null.
template <typename T>
T* WorkOf(Task* t) {
    return t ? static_cast<T*>(t->work.get()) : nullptr;
}
}  // namespace

// Null once the parts are destroyed, so callers have to test the result.
JgBodyWork* BosJgGetBody() { return WorkOf<JgBodyWork>(sBosJgBodyTask); }
JgArmWork* BosJgGetArm() { return WorkOf<JgArmWork>(sBosJgArmTask); }
JgTblWork* BosJgGetTbl() { return WorkOf<JgTblWork>(sBosJgTblTask); }
