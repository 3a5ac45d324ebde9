// The jointed boss's two arms (chains of four easing joints) and the two clubs
// they juggle, throw, slam and spin.
#include <cstring>
#include <initializer_list>

#include "bos/bos_jg.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_data.h"
#include "engine_math.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/port.h"

namespace {

constexpr u32 kBodyTiles = 0x0961CE0C, kBodyTilesSize = 7552;
constexpr u32 kBodyPalette = 0x096C87CC, kFlashPalette = 0x08F6611C;
constexpr u32 kJointAnims = 0x09F7ECA8, kJointFrames = 0x09F7EC94;
constexpr u16 kJointFrameCount = 5;
constexpr u32 kHandFrame = 0x095F8728, kHandleFrame = 0x095F87C0;
constexpr u32 kHeadTiles = 0x09621B8C, kHeadTileBytes = 320, kHeadAnims = 0x09F7ED0C, kHeadFrames = 0x09F7ECEC;
constexpr u16 kHeadFrameCount = 8;
constexpr u32 kCyclePalettes = 0x096C882C;

// Indexed by the joint's sprite animation frame, so an arm stretches and shrinks as its pictures
// cycle: 24 at frame 0, 30 at frame 3, 26 at frame 5. BosJgArmSegmentLength clamps to these six
// entries, so its limits must change with the table.
constexpr u16 kSegmentLengths[6] = {24, 26, 28, 30, 28, 26};

using F = JgAnimFrame;
// Each entry holds a duration, counted in updates of that arm, and four target angles from
// shoulder to hand, 256 to a full turn. The idle entries last 30 updates together, which matches
// the 30-update juggling cycle in UpdateArm0 and UpdateArm1.
constexpr F kArm0IdleLeft[] = {
    {10, 0, {175, 160, 140, 0}}, {10, 0, {175, 155, 145, 180}}, {10, 0, {175, 165, 152, 220}}};
constexpr F kArm0IdleRight[] = {
    {10, 0, {176, 154, 161, 160}}, {10, 0, {166, 128, 36, 240}}, {10, 0, {180, 128, 96, 224}}};
constexpr F kArm1IdleLeft[] = {{10, 0, {80, 102, 95, 160}}, {10, 0, {90, 128, 220, 240}}, {10, 0, {76, 128, 160, 224}}};
constexpr F kArm1IdleRight[] = {{10, 0, {81, 96, 116, 0}}, {10, 0, {81, 101, 111, 180}}, {10, 0, {81, 91, 104, 220}}};
// The walk loops after 10 + 15 + 10 + 10 + 15 + 10 = 70 updates. The right-facing table mirrors
// the first three angles as 256 - a, so 108 becomes 148, and leaves the hand angle as it is.
constexpr F kArm0WalkLeft[] = {{10, 0, {108, 138, 168, 208}}, {15, 0, {138, 158, 198, 238}},
                               {10, 0, {168, 148, 98, 48}},   {10, 0, {148, 128, 78, 28}},
                               {15, 0, {138, 108, 48, 3}},    {10, 0, {128, 148, 168, 208}}};
constexpr F kArm0WalkRight[] = {{10, 0, {148, 118, 88, 208}}, {15, 0, {118, 98, 58, 238}},
                                {10, 0, {88, 108, 158, 48}},  {10, 0, {108, 128, 178, 28}},
                                {15, 0, {118, 148, 208, 3}},  {10, 0, {128, 108, 88, 208}}};
constexpr F kArm1WalkLeft[] = {{10, 0, {148, 128, 108, 88}},  {15, 0, {138, 118, 98, 68}},
                               {10, 0, {128, 148, 168, 208}}, {10, 0, {118, 148, 178, 218}},
                               {15, 0, {138, 168, 228, 248}}, {10, 0, {158, 138, 108, 58}}};
constexpr F kArm1WalkRight[] = {{10, 0, {108, 128, 148, 88}}, {15, 0, {118, 138, 158, 68}},
                                {10, 0, {128, 108, 88, 208}}, {10, 0, {138, 108, 78, 218}},
                                {15, 0, {118, 88, 28, 248}},  {10, 0, {98, 118, 148, 58}}};
// With a single entry the step to the next frame wraps back to the same one, so the pose is held
// for as long as the state lasts.
constexpr F kArm0HurtLeft[] = {{5, 0, {128, 128, 108, 214}}};
constexpr F kArm0HurtRight[] = {{5, 0, {128, 128, 148, 64}}};
constexpr F kArm1HurtLeft[] = {{5, 0, {128, 128, 108, 64}}};
constexpr F kArm1HurtRight[] = {{5, 0, {128, 128, 148, 214}}};
// The two short entries whip the arm round before the aiming pose. Its duration of 250 keeps the
// table from wrapping and replaying the swing while the attack waits for its effect to end.
constexpr F kArm0FireLeft[] = {{2, 0, {0, 0, 0, 0}}, {2, 0, {192, 192, 192, 192}}, {250, 0, {120, 160, 220, 5}}};
constexpr F kArm0FireRight[] = {{2, 0, {0, 0, 0, 0}}, {2, 0, {64, 64, 64, 192}}, {250, 0, {136, 112, 36, 245}}};
constexpr F kArm1FireLeft[] = {{2, 0, {0, 0, 0, 0}}, {2, 0, {192, 192, 192, 192}}, {250, 0, {120, 160, 220, 230}}};
constexpr F kArm1FireRight[] = {{2, 0, {0, 0, 0, 0}}, {2, 0, {64, 64, 64, 192}}, {250, 0, {136, 96, 36, 5}}};
// clang-format off
#define JG_THROW_LEFT(hold)                                                                         \
    {{3, 0, {192, 208, 224, 240}}, {3, 0, {0, 24, 33, 40}},    {hold, 0, {38, 53, 68, 83}},         \
     {1, 0, {248, 121, 106, 91}},  {1, 0, {188, 203, 218, 233}}, {250, 0, {148, 163, 178, 193}}}
// Mirrors the first three angles of the left version as 256 - a, wrapped to a byte: 192 becomes 64
// and 24 becomes 232. Change both macros together.
#define JG_THROW_RIGHT(hold)                                                                        \
    {{3, 0, {64, 48, 32, 240}}, {3, 0, {0, 232, 223, 40}}, {hold, 0, {218, 203, 188, 83}},          \
     {1, 0, {8, 135, 150, 91}}, {1, 0, {68, 53, 38, 233}}, {250, 0, {108, 93, 78, 193}}}
// clang-format on
constexpr F kArm0ThrowLeft[] = JG_THROW_LEFT(24);
constexpr F kArm1ThrowLeft[] = JG_THROW_LEFT(24);
constexpr F kArm0ThrowRight[] = JG_THROW_RIGHT(24);
constexpr F kArm1ThrowRight[] = JG_THROW_RIGHT(24);
// The slow tables only lengthen the third entry from 24 to 39 updates. The last pose then starts
// at t = 47 instead of 32 (3 + 3 + 39 + 1 + 1), in step with the slam times of 50 and 35 in
// UpdateArm1.
constexpr F kArm0ThrowSlowLeft[] = JG_THROW_LEFT(39);
constexpr F kArm1ThrowSlowLeft[] = JG_THROW_LEFT(39);
constexpr F kArm0ThrowSlowRight[] = JG_THROW_RIGHT(39);
constexpr F kArm1ThrowSlowRight[] = JG_THROW_RIGHT(39);
#undef JG_THROW_LEFT
#undef JG_THROW_RIGHT
// clang-format off
#define JG_SPIN_LEFT(third)                                                                          \
    {{20, 0, {128, 112, 72, 58}},    {1, 0, {160, 144, 112, 96}},    {1, 0, {192, third, 96, 118}},     \
     {1, 0, {192, 188, 178, 160}}, {20, 0, {192, 198, 224, 248}}}
// The first entry covers t = 0 to 19, the one-update entries fall on t = 20, 21 and 22, and the
// last pose starts at 23. UpdateArm1 strikes at t = 21, on the third entry, whose second angle is
// the only one that differs between the arms.
#define JG_SPIN_RIGHT(third)                                                                         \
    {{20, 0, {128, 144, 184, 58}}, {1, 0, {96, 112, 144, 96}}, {1, 0, {64, third, 160, 118}},          \
     {1, 0, {64, 68, 78, 160}},    {20, 0, {64, 58, 32, 248}}}
// clang-format on
constexpr F kArm0SpinLeft[] = JG_SPIN_LEFT(168);
constexpr F kArm1SpinLeft[] = JG_SPIN_LEFT(184);
constexpr F kArm0SpinRight[] = JG_SPIN_RIGHT(88);
constexpr F kArm1SpinRight[] = JG_SPIN_RIGHT(72);
#undef JG_SPIN_LEFT
#undef JG_SPIN_RIGHT

// Keeps a frame table together with its length, which P takes from the array type, so adding an
// entry to a table needs no other change.
struct Pose {
    const F* frames;
    s16 count;
};
template <size_t N>
constexpr Pose P(const F (&f)[N]) {
    return Pose{f, s16(N)};
}

// The number itself becomes the pointer, so this works only while the cartridge data is mapped at
// its own addresses.
const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
s32 Sin(u8 a) { return gSineTable[a]; }
// The index is widened before the quarter turn is added, so it does not wrap: Cos(255) reads entry
// 319, and the table must have at least 320 entries.
s32 Cos(u8 a) { return gSineTable[u32(a) + 64]; }

JgWork* Jg(const JgArmWork* w) { return w->src->jg.get(); }
bool FacingLeft(const JgArmWork* w) { return Jg(w)->flags & JG_FLAG_FACING_LEFT; }

// The joint sprites' tables, checked before any joint animates from them.
bool JointAnimValid(u32 anims, u32 frames, u16 frameCount) {
    const AnimTableEntry* a = static_cast<const AnimTableEntry*>(Rom(anims));
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(Rom(frames));
    // The order matters: the entry's pointer is followed only after the tables have passed the
    // check. An animation without frames is refused as well.
    return AnimTablesValid(a, 1, g, frameCount) && a[0].get()->frameCount != 0;
}

// A null result makes ClbDraw and ArmDraw leave that picture out.
const u16* FixedFrame(u32 address) {
    const u16* f = static_cast<const u16*>(Rom(address));
    return IsGameRecord(f) ? f : nullptr;
}

// The attack states call this on each arm 1 update past their end, so the flag keeps being raised
// until the state changes. Nothing in the arms clears it.
void SetDone(JgArmWork* w) { Jg(w)->flags |= JG_FLAG_ATTACK_DONE; }

}  // namespace

// --- joint chain ---------------------------------------------------------------------

s32 BosJgArmSegmentLength(const JgArmJoint* j) {
    // A joint without an animation, such as when the tables were refused, counts as frame 0 and
    // gets length 24.
    s32 frame = j->anim.anims.get() ? AnimGetFrame(&j->anim) : 0;
    // The frame number comes from cartridge data: keep it inside the table.
    if (frame < 0) frame = 0;
    if (frame > 5) frame = 5;
    return kSegmentLengths[frame];
}

// Positions are relative to the shoulder with y growing downward: angle 0 puts the next joint
// straight above, 64 to the right, 128 straight below. Angles are absolute, not added to the
// parent's, so turning one joint moves the later ones without rotating them.
void BosJgArmComputeJointPositions(JgArmJoint* j) {
    j[0].x = j[0].y = 0;
    for (u32 i = 0; i < 3; i++) {
        const s32 len = BosJgArmSegmentLength(&j[i]);
        j[i + 1].x = j[i].x + len * Sin(j[i].angle);
        j[i + 1].y = j[i].y - len * Cos(j[i].angle);
    }
}

// The angles move first, then the chain is rebuilt from them, and last the drawn positions close
// half of the remaining gap. A joint 100 away is drawn 50 closer, then 25, so the sprites trail
// the chain and pose changes look soft.
void BosJgArmUpdateJoints(JgArmJoint* j, u8 shift) {
    for (u32 i = 0; i < 4; i++) {
        u16 a = j[i].angle;
        ApproachAngle(&a, j[i].targetAngle, shift);
        j[i].angle = u8(a);
    }
    BosJgArmComputeJointPositions(j);
    for (u32 i = 0; i < 4; i++) {
        j[i].curX += (j[i].x - j[i].curX) >> 1;
        j[i].curY += (j[i].y - j[i].curY) >> 1;
    }
}

void BosJgArmSetTargetAngles(JgArmJoint* j, const u32* angles) {
    for (u32 i = 0; i < 4; i++) j[i].targetAngle = u16(angles[i] & 0xFF);
}

void BosJgArmStartJointAnim(JgAnim* anim, const JgAnimFrame* frames, s16 frameCount, JgArmJoint* j) {
    // The same table is left running. The walk states and their settle states share tables, so
    // their change of state resets the arm's timer but does not jerk the walk back to its first
    // entry.
    if (anim->frames.get() == frames) return;
    // Only the pointer is kept, so the table must outlive the animation, and it needs at least one
    // entry because entry 0 is applied at once.
    anim->frames = frames;
    anim->frameCount = frameCount;
    anim->timer = anim->frame = 0;
    BosJgArmSetTargetAngles(j, frames[0].targets);
}

void BosJgArmStepJointAnim(JgArmJoint* j, JgAnim* anim) {
    const JgAnimFrame* frames = anim->frames.get();
    if (frames && anim->frameCount > 0) {
        if (anim->frame >= anim->frameCount) anim->frame = 0;
        // The timer is compared before it is incremented, so an entry lasts exactly its duration.
        // With 10, the calls that see 0 to 9 keep the pose and the eleventh moves on, leaving the
        // timer at 1. After the last entry the table starts over.
        if (anim->timer >= frames[anim->frame].duration) {
            anim->timer = 0;
            anim->frame = s16(anim->frame + 1 >= anim->frameCount ? 0 : anim->frame + 1);
            BosJgArmSetTargetAngles(j, frames[anim->frame].targets);
        }
        anim->timer++;
    }
    // Runs even without a table, so the joints keep easing towards their last targets.
    BosJgArmUpdateJoints(j, 1);
}

// --- clubs ------------------------------------------------------------------------------

Task* CreateBosJgClbTask(TaskPool* pool, JgClbArg* arg, JgArmPos* tip) {
    // The source has to be set before the task is created, because ClbInit reads the tip through
    // it. The head tiles and picture are not touched here; ArmInit fills them beforehand.
    arg->src = tip;
    arg->moveMode = BOS_JG_CLB_MOVE_MODE_FOLLOW;
    arg->spinMode = BOS_JG_CLB_SPIN_MODE_ALIGN;
    arg->vz = 0;
    Task* t = TaskCreate(pool, &sTaskDescBosJgClb, arg);
    if (!t) PortLog("battle: could not create %s", sTaskDescBosJgClb.name);
    return t;
}

// The tip is the hand that will catch the club, not the one that lets go. Passing the other arm's
// tip makes a juggling pass, the own tip a toss straight up. Negative speeds rise, and the flight
// starts from wherever the club is now.
void BosJgClbThrow(JgClbArg* arg, JgArmPos* tip, s32 vz) {
    arg->src = tip;
    arg->vz = vz;
    arg->moveMode = BOS_JG_CLB_MOVE_MODE_THROWN;
    arg->spinMode = BOS_JG_CLB_SPIN_MODE_TWIRL;
}

void BosJgClbHoldSpinning(JgClbArg* arg, JgArmPos* tip) {
    arg->src = tip;
    arg->moveMode = BOS_JG_CLB_MOVE_MODE_FOLLOW;
    arg->spinMode = BOS_JG_CLB_SPIN_MODE_TWIRL;
}

void BosJgClbHold(JgClbArg* arg, JgArmPos* tip, u32 holdMode) {
    // Indexed by BosJgClbHoldMode. Facing left, both clubs sit exactly on their tips; facing
    // right, arm 1's is shifted left and arm 0's right and up. The mask keeps the index inside the
    // table.
    static constexpr u32 kMoves[4] = {BOS_JG_CLB_MOVE_MODE_HOLD, BOS_JG_CLB_MOVE_MODE_HOLD,
                                      BOS_JG_CLB_MOVE_MODE_HOLD_LEFT, BOS_JG_CLB_MOVE_MODE_HOLD_RIGHT_HIGH};
    arg->src = tip;
    arg->moveMode = kMoves[holdMode & 3];
    arg->spinMode = BOS_JG_CLB_SPIN_MODE_LOCKED;
}

namespace {

void ClbInit(JgClbWork* c, JgClbArg* arg) {
    std::memset(c, 0, sizeof *c);
    // The club keeps this pointer and also writes to it when a flight ends, so the argument must
    // outlive the task. It lives in the arm's work block.
    c->arg = arg;
    c->tiles = LoadObjTiles(Rom(kBodyTiles), kBodyTilesSize);
    c->palette = LoadObjPalette(Rom(kBodyPalette), 96);
    const JgArmPos* s = arg->src.get();
    c->angle = s->angle;
    c->x = s->x, c->y = s->y, c->z = s->z;
}

u8 ClbUpdate(JgClbWork* c) {
    JgClbArg* a = c->arg.get();
    const JgArmPos* s = a->src.get();
    switch (a->moveMode) {
        case BOS_JG_CLB_MOVE_MODE_FOLLOW:
        case BOS_JG_CLB_MOVE_MODE_HOLD: c->x = s->x, c->y = s->y, c->z = s->z; break;
        // The offsets are in 1/256 steps: 0x600 moves the club by 6 and 0x500 by 5.
        case BOS_JG_CLB_MOVE_MODE_HOLD_LEFT: c->x = s->x - 0x600, c->y = s->y, c->z = s->z; break;
        case BOS_JG_CLB_MOVE_MODE_HOLD_RIGHT_HIGH: c->x = s->x + 0x600, c->y = s->y, c->z = s->z - 0x500; break;
        case BOS_JG_CLB_MOVE_MODE_THROWN:
            // In flight x closes a sixteenth of the gap per update, so the club homes in on a hand
            // that is itself moving. The rest is made up on the first update after the catch, when
            // FOLLOW copies the tip.
            c->x += (s->x - c->x) >> 4;
            c->y = s->y;
            c->z += a->vz;
            a->vz += 51;
            // The catch needs a falling club. A club thrown from below the catching hand already
            // has c->z >= s->z, and without the speed test it would be caught at once. From equal
            // heights a throw at -896 lands on update 37 and one at -1536 on update 62.
            if (a->vz > 0 && c->z >= s->z) {
                c->z = s->z;
                a->moveMode = BOS_JG_CLB_MOVE_MODE_FOLLOW;
                a->spinMode = BOS_JG_CLB_SPIN_MODE_ALIGN;
            }
            break;
        default: break;
    }
    switch (a->spinMode) {
        case BOS_JG_CLB_SPIN_MODE_LOCKED: c->angle = s->angle; break;
        case BOS_JG_CLB_SPIN_MODE_ALIGN: ApproachAngle(&c->angle, s->angle, 2); break;
        // Sixteen steps of a 256-step circle make a full turn every 16 updates. The angle may run
        // past 255, as drawing uses only its low byte.
        case BOS_JG_CLB_SPIN_MODE_TWIRL: c->angle = u16(c->angle + 16); break;
        default: break;
    }
    return 1;
}

void ClbDraw(JgClbWork* c) {
    const JgClbArg* a = c->arg.get();
    s16 sx, sy;
    WorldToScreen(&sx, &sy, c->x, c->y, c->z);
    const u16 flags = GetBattleSpritePriorityFlags(c->y);
    // Four key values are set aside per 256 units of y. For y = 0x15800 the shift gives 0x560, and
    // the key becomes 0xEA9E. The club head takes the next lower value and the arms, with 0x1004,
    // the one below that.
    const u16 key = u16((-((c->y >> 6) & 0xFFFC) - 0x1002) & 0xFFFF);
    if (const u16* handle = FixedFrame(kHandleFrame); handle && c->tiles.get())
        DrawSprite(sx, sy, handle, c->tiles, c->palette, AllocObjAffine(u8(c->angle), 256, 256, 0), flags, key);
    if (a->gfx.get() && a->tiles.get())
        DrawSprite(sx, sy, a->gfx, a->tiles, c->palette, AllocObjAffine(u8(c->angle), 256, 256, 1), flags,
                   u16(key - 1));
}

// Releases only what ClbInit loaded. The head tiles are shared by both clubs and belong to the
// arm, which frees them in ArmDestroy.
void ClbDestroy(JgClbWork* c) { ReleaseObjGfx(&c->tiles, &c->palette); }

// --- arms ------------------------------------------------------------------------------------

JgArmJoint* Arm0(JgArmWork* w) { return w->arms[0]; }
JgArmJoint* Arm1(JgArmWork* w) { return w->arms[1]; }

// Places the joints without easing by setting the current angle, target and drawn position alike.
// If the drawn position were left at zero, the arm would unfold from the shoulder on its first
// updates.
void SetAngles(JgArmJoint* j, const u32* a) {
    for (u32 i = 0; i < 4; i++) j[i].angle = u8(a[i]), j[i].targetAngle = u16(a[i]);
    BosJgArmComputeJointPositions(j);
    for (u32 i = 0; i < 4; i++) j[i].curX = j[i].x, j[i].curY = j[i].y;
}

// The tip lies 12 beyond the hand joint, along the hand's own angle, and follows the drawn
// position rather than the chain. The tip's angle is left alone: it is the club's angle, set by
// the states.
void UpdateTip(JgArmPos* tip, const JgArmJoint* j, s32 sx, s32 sy, s32 sz) {
    tip->x = sx + j[3].curX + Sin(j[3].angle) * 12;
    tip->z = sz + j[3].curY - Cos(j[3].angle) * 12;
    tip->y = sy;
}

// Starts from arm 0's hand as drawn, although arm 1's update decides when. The offset from the
// joint is 62 to the left or 72 to the right, and 35 up.
void Fire(JgArmWork* w, u16 timer) {
    const JgArmSrc* s = w->src.get();
    const JgArmJoint* hand = &Arm0(w)[3];
    const bool left = FacingLeft(w);
    BgFxStartFireAtPlayer(s->x2 + hand->curX + (left ? -0x3E00 : 0x4800), s->y2, s->z2 + hand->curY - 0x2300,
                          left ? 1 : 0, 0, 168, timer);
}

void GroundImpact(JgArmWork* w) {
    const BtlWork* b = gBtlWork;
    BgFxStartGroundImpact(FacingLeft(w) ? 0x10D00 : 0xF000, 0x15800);
    BtlMapStartShake();
    m4aSongNumStart(528);
    // The hit area is placed by the view and not by the club, so where the boss stands does not
    // matter. Only the effect's position depends on the facing.
    ApplyAttackBox(238, b->viewX, b->viewY, 0, 320, 240, 1);
}

bool InEvent(const JgArmWork* w) { return Jg(w)->flags & JG_FLAG_IN_EVENT; }

void StepArm(JgArmWork* w, JgArmJoint* j, JgAnim* anim) {
    BosJgArmStepJointAnim(j, anim);
    // The hand, joint 3, has no animation and is drawn from a fixed picture.
    for (u32 i = 0; i < 3; i++)
        if (j[i].anim.anims.get()) j[i].gfx = AnimUpdate(&j[i].anim);
    (void)w;
}

// Arm 1 leads: besides its own pose it times the shots, applies the hits, moves the table and
// reports the end of an attack. UpdateArm0 only poses and handles clubs. Its tip is tips[0] and
// its shoulder the first one in JgArmSrc.
void UpdateArm1(JgArmWork* w) {
    JgWork* jg = Jg(w);
    JgArmJoint* j = Arm1(w);
    JgAnim* anim = &w->jointAnim;
    JgArmPos* tip = &w->tips[0];
    const bool left = FacingLeft(w);
    const u16 t = w->timer;
    // Picks the table for the current facing. It is called only at t == 0, so turning round in the
    // middle of a state does not change the pose.
    auto pose = [&](Pose l, Pose r) {
        const Pose& p = left ? l : r;
        BosJgArmStartJointAnim(anim, p.frames, p.count, j);
    };
    switch (jg->state) {
        case BOS_JG_STATE_IDLE:
        case BOS_JG_STATE_EVENT_IDLE:
            if (t == 0) {
                tip->angle = 272;
                pose(P(kArm1IdleLeft), P(kArm1IdleRight));
            }
            // The clubs trade hands every 30 updates. When the flag turns 0, arm 0 calls for club
            // 1 at t = 12 and arm 1 for club 2 at t = 22. In the next round the flag is 1, and
            // club 2 goes to arm 0 at 42 and club 1 back to arm 1 at 52.
            if (t % 30 == 0) w->clbSwapped ^= 1;
            if (t % 30 == 22) BosJgClbThrow(w->clbSwapped ? &w->clb : &w->clb2, tip, -896);
            break;
        case BOS_JG_STATE_FIRE:
        case BOS_JG_STATE_FIRE_TWICE: {
            const bool twice = jg->state == BOS_JG_STATE_FIRE_TWICE;
            if (t == 0) {
                pose(P(kArm1FireLeft), P(kArm1FireRight));
                BosJgClbHold(&w->clb, tip, left ? BOS_JG_CLB_HOLD_ARM1_FACING_LEFT : BOS_JG_CLB_HOLD_ARM1_FACING_RIGHT);
                tip->angle = left ? 232 : 244;
            }
            if (!InEvent(w)) {
                if (!twice && t == 45) Fire(w, 20);
                if (twice && t == 30) Fire(w, 18);
                // The second shot waits for the first effect to end, but only within t = 51 to 70.
                // If the effect lasts longer, the shot is dropped.
                if (twice && t >= 51 && t <= 70 && !BgFxIsActive()) Fire(w, 18);
            }
            // The attack ends only when no effect is running. In an event nothing is fired, so it
            // ends at t = 56, or 71 for the double shot, unless some other effect is active.
            if (t > (twice ? 70 : 55) && !BgFxIsActive()) {
                tip->angle = 272;
                SetDone(w);
            }
            break;
        }
        case BOS_JG_STATE_SLAM_TABLE:
        case BOS_JG_STATE_SLAM_GROUND:
        case BOS_JG_STATE_SLAM_GROUND_SLOW: {
            const bool slow = jg->state == BOS_JG_STATE_SLAM_GROUND_SLOW;
            // Three updates after the final pose begins, in both versions. The end follows at t =
            // 51 or 66, each 16 updates after the slam.
            const u16 lift = slow ? 50 : 35;
            if (t == 0) {
                if (slow)
                    pose(P(kArm1ThrowSlowLeft), P(kArm1ThrowSlowRight));
                else
                    pose(P(kArm1ThrowLeft), P(kArm1ThrowRight));
                BosJgClbThrow(&w->clb, tip, -2816);
                tip->angle = 232;
            }
            if (t == lift) {
                tip->angle = 272;
                if (jg->state == BOS_JG_STATE_SLAM_TABLE) {
                    jg->tableState = BOS_JG_TABLE_STATE_MOVING;
                    // The blow is measured from arm 0's tip, 16 to the left or 40 to the right and
                    // 20 lower. In an event the table still moves and sounds, but nobody is hit.
                    const JgArmPos* other = &w->tips[1];
                    if (!InEvent(w) && ApplyAttackBox(237, other->x + (left ? -0x1000 : 0x2800), other->y,
                                                      other->z + 0x1400, 16, 16, 16))
                        m4aSongNumStart(584);
                    m4aSongNumStart(528);
                }
            }
            if (jg->state != BOS_JG_STATE_SLAM_TABLE && t == lift + 2 && !InEvent(w)) GroundImpact(w);
            if (t > (slow ? 65 : 50)) SetDone(w);
            break;
        }
        case BOS_JG_STATE_WALK_LEFT:
        case BOS_JG_STATE_WALK_LEFT_SETTLE:
        case BOS_JG_STATE_WALK_RIGHT:
        case BOS_JG_STATE_WALK_RIGHT_SETTLE:
            if (t == 0) {
                tip->angle = 272;
                BosJgClbHoldSpinning(&w->clb, tip);
                pose(P(kArm1WalkLeft), P(kArm1WalkRight));
            }
            break;
        case BOS_JG_STATE_SPIN:
            if (t == 0) {
                tip->angle = 268;
                BosJgClbHoldSpinning(&w->clb, tip);
                pose(P(kArm1SpinLeft), P(kArm1SpinRight));
            }
            if (t == 21 && !InEvent(w) && ApplyAttackBox(240, jg->baseX, jg->baseY, w->tips[1].z, 36, 32, 32))
                m4aSongNumStart(584);
            if (t >= 34) SetDone(w);
            break;
        case BOS_JG_STATE_RECOIL:
        case BOS_JG_STATE_DEFEATED:
        case BOS_JG_STATE_CARD_BROKEN:
            // Both clubs get a slight hop at -128: from equal heights they are back on the tip
            // after 7 updates, turned to the new angle.
            if (t == 0) {
                tip->angle = 90;
                BosJgClbThrow(&w->clb, tip, -128);
                pose(P(kArm1HurtLeft), P(kArm1HurtRight));
            }
            break;
        default: break;
    }
    // The tip is taken after the joints have moved, so the clubs, which update later in ArmUpdate,
    // follow this frame's pose. The timer goes up last, so t == 0 is seen exactly once when a
    // state starts.
    StepArm(w, j, anim);
    const JgArmSrc* s = w->src.get();
    UpdateTip(tip, j, s->x, s->y, s->z);
    w->timer++;
}

// The counterpart of UpdateArm1, with its own timer and tips[1]. Its thresholds repeat those of
// arm 1, so a timing changed there has to be changed here too.
void UpdateArm0(JgArmWork* w) {
    JgWork* jg = Jg(w);
    JgArmJoint* j = Arm0(w);
    JgAnim* anim = &w->jointAnim2;
    JgArmPos* tip = &w->tips[1];
    const bool left = FacingLeft(w);
    const u16 t = w->timer2;
    auto pose = [&](Pose l, Pose r) {
        const Pose& p = left ? l : r;
        BosJgArmStartJointAnim(anim, p.frames, p.count, j);
    };
    switch (jg->state) {
        case BOS_JG_STATE_IDLE:
        case BOS_JG_STATE_EVENT_IDLE:
            if (t == 0) {
                tip->angle = 272;
                pose(P(kArm0IdleLeft), P(kArm0IdleRight));
            }
            // This pass is higher than arm 1's at -896. Of the two clubs in the air, one flies
            // about 62 frames and the other about 37, and both arrive before their next throw.
            if (t % 30 == 12) BosJgClbThrow(w->clbSwapped ? &w->clb2 : &w->clb, tip, -1536);
            break;
        case BOS_JG_STATE_FIRE:
        case BOS_JG_STATE_FIRE_TWICE:
            if (t == 0) {
                pose(P(kArm0FireLeft), P(kArm0FireRight));
                BosJgClbHold(&w->clb2, tip,
                             left ? BOS_JG_CLB_HOLD_ARM0_FACING_LEFT : BOS_JG_CLB_HOLD_ARM0_FACING_RIGHT);
                tip->angle = left ? 268 : 280;
            }
            // Must match the end condition in UpdateArm1, so that both clubs change angle
            // together.
            if (t > (jg->state == BOS_JG_STATE_FIRE_TWICE ? 70 : 55) && !BgFxIsActive()) tip->angle = 240;
            break;
        case BOS_JG_STATE_SLAM_TABLE:
        case BOS_JG_STATE_SLAM_GROUND:
        case BOS_JG_STATE_SLAM_GROUND_SLOW: {
            const bool slow = jg->state == BOS_JG_STATE_SLAM_GROUND_SLOW;
            if (t == 0) {
                if (slow)
                    pose(P(kArm0ThrowSlowLeft), P(kArm0ThrowSlowRight));
                else
                    pose(P(kArm0ThrowLeft), P(kArm0ThrowRight));
                BosJgClbThrow(&w->clb2, tip, -2816);
                tip->angle = 268;
            }
            if (t == (slow ? 50 : 35)) tip->angle = 240;
            break;
        }
        case BOS_JG_STATE_WALK_LEFT:
        case BOS_JG_STATE_WALK_LEFT_SETTLE:
        case BOS_JG_STATE_WALK_RIGHT:
        case BOS_JG_STATE_WALK_RIGHT_SETTLE:
            if (t == 0) {
                tip->angle = 272;
                BosJgClbHoldSpinning(&w->clb2, tip);
                pose(P(kArm0WalkLeft), P(kArm0WalkRight));
            }
            break;
        case BOS_JG_STATE_SPIN:
            if (t == 0) {
                tip->angle = 272;
                BosJgClbHoldSpinning(&w->clb2, tip);
                pose(P(kArm0SpinLeft), P(kArm0SpinRight));
            }
            break;
        case BOS_JG_STATE_RECOIL:
        case BOS_JG_STATE_DEFEATED:
        case BOS_JG_STATE_CARD_BROKEN:
            if (t == 0) {
                tip->angle = 185;
                BosJgClbThrow(&w->clb2, tip, -128);
                pose(P(kArm0HurtLeft), P(kArm0HurtRight));
            }
            break;
        default: break;
    }
    StepArm(w, j, anim);
    const JgArmSrc* s = w->src.get();
    UpdateTip(tip, j, s->x2, s->y2, s->z2);
    w->timer2++;
}

void ArmInit(JgArmWork* w, JgArmSrc* src) {
    std::memset(w, 0, sizeof *w);
    w->src = src;
    JgWork* jg = src->jg.get();
    w->tiles = LoadObjTiles(Rom(kBodyTiles), kBodyTilesSize);
    w->palette = LoadObjPalette(Rom(kBodyPalette), 96);
    w->palette2 = LoadObjPalette(Rom(kFlashPalette), 32);
    w->clbSwapped = 1;
    // The same angles as the first entries of the left-facing idle tables installed below, so the
    // arms begin already at rest in that pose.
    static constexpr u32 kStart0[4] = {175, 160, 140, 0}, kStart1[4] = {80, 102, 95, 160};
    w->jointAnim2 = JgAnim{0, 0, 3, kArm0IdleLeft};
    w->jointAnim = JgAnim{0, 0, 3, kArm1IdleLeft};
    const bool valid = JointAnimValid(kJointAnims, kJointFrames, kJointFrameCount);
    if (!valid) PortLog("battle: jointed boss joint animation tables refused");
    for (u32 a = 0; a < 2; a++)
        for (u32 i = 0; i < 4; i++) {
            JgArmJoint* j = &w->arms[a][i];
            AnimInit(&j->anim, nullptr, nullptr);
            // The hand keeps its empty animation. If the tables were refused, the other joints do
            // too: they have no picture, ArmDraw skips them, and their segments count as 24 long.
            if (i == 3 || !valid) continue;
            AnimInit(&j->anim, static_cast<const AnimTableEntry*>(Rom(kJointAnims)),
                     static_cast<const AnimGfxEntry*>(Rom(kJointFrames)));
            AnimStart(&j->anim, 0, ANIM_FLAG_LOOP);
            // The three joints start at frames 0, 2 and 4, so they swell one after the other
            // instead of all at once.
            AnimSetFrame(&j->anim, u16(2 * i));
            j->gfx = AnimGetGfx(&j->anim);
        }
    SetAngles(Arm0(w), kStart0);
    SetAngles(Arm1(w), kStart1);
    // The tips need their positions and angles before the clubs are created, as ClbInit starts
    // each club from them.
    UpdateTip(&w->tips[0], Arm1(w), src->x, src->y, src->z);
    UpdateTip(&w->tips[1], Arm0(w), src->x2, src->y2, src->z2);
    w->tips[0].angle = 272;
    w->tips[1].angle = 240;
    w->tiles2 = AllocObjTiles(kHeadTileBytes, Rom(kHeadTiles));
    // Adds the club head's tiles to the count in the shared record; if the allocation failed, the
    // count stays as it was.
    if (const ObjTiles* t = w->tiles2.get()) jg->tileCount = u16(jg->tileCount + t->count);
    AnimInit(&w->anim, nullptr, nullptr);
    if (JointAnimValid(kHeadAnims, kHeadFrames, kHeadFrameCount)) {
        AnimInit(&w->anim, static_cast<const AnimTableEntry*>(Rom(kHeadAnims)),
                 static_cast<const AnimGfxEntry*>(Rom(kHeadFrames)));
        AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    } else {
        PortLog("battle: jointed boss club animation tables refused");
    }
    const u16* head = w->anim.anims.get() ? AnimGetGfx(&w->anim) : nullptr;
    for (JgClbArg* c : {&w->clb, &w->clb2}) c->tiles = w->tiles2, c->gfx = head;
    w->paletteStep = 0;
    TaskPoolInit(&w->tasks, 2);
    CreateBosJgClbTask(&w->tasks, &w->clb, &w->tips[0]);
    CreateBosJgClbTask(&w->tasks, &w->clb2, &w->tips[1]);
}

u8 ArmUpdate(JgArmWork* w) {
    JgWork* jg = Jg(w);
    // Both timers restart together on a change of state. The cleared prevState equals IDLE, so a
    // boss that starts idle needs no reset. Entering the same state again is not noticed and does
    // not restart an attack.
    if (jg->state != w->prevState) {
        w->prevState = jg->state;
        w->timer = w->timer2 = 0;
    }
    // The arms take turns, so their timers and table durations count every second frame: t = 45
    // comes about 90 frames into the state. The clubs and palette below still run at full rate.
    if (gFrameCounter & 1)
        UpdateArm1(w);
    else
        UpdateArm0(w);
    // Once defeated, the club heads and the colour cycle freeze, while the arms and clubs go on
    // moving.
    if (jg->state != BOS_JG_STATE_DEFEATED) {
        if (w->anim.anims.get()) {
            const u16* head = AnimUpdate(&w->anim);
            w->clb.gfx = w->clb2.gfx = head;
        }
        // Replaces the second palette of the three that were loaded. Eight steps of 5 frames bring
        // the colours round every 40 frames.
        if (gFrameCounter % 5 == 0) {
            if (const ObjPalette* p = w->palette.get())
                LoadObjPaletteBank(u16(p->index + 1), Rom(kCyclePalettes + u32(w->paletteStep) * 32));
            w->paletteStep = u8((w->paletteStep + 1) & 7);
        }
    }
    // Runs after the arm update so that the clubs read the newest tips. The other arm's tip is
    // then one frame old.
    TaskPoolUpdate(&w->tasks);
    return 1;
}

void ArmDraw(JgArmWork* w) {
    JgWork* jg = Jg(w);
    const JgArmSrc* s = w->src.get();
    // The hurt flash shows on odd frames only. It is switched off while paused, as the picture
    // would otherwise flicker or stick in the flash colours.
    const bool flash = (jg->flags & JG_FLAG_HURT) && (gFrameCounter & 1) && !(gBtlWork && gBtlWork->paused);
    ObjPalette* pal = flash ? w->palette2.get() : w->palette.get();
    const u16* hand = FixedFrame(kHandFrame);
    for (u32 a = 0; a < 2; a++) {
        // Arm 0 uses the second shoulder and arm 1 the first, the reverse of their array order.
        const s32 sx = a ? s->x : s->x2, sy = a ? s->y : s->y2, sz = a ? s->z : s->z2;
        const u16 key = u16((-((sy >> 6) & 0xFFFC) - 0x1004) & 0xFFFF);
        const u16 flags = GetBattleSpritePriorityFlags(sy);
        for (u32 i = 0; i < 4; i++) {
            const JgArmJoint* j = &w->arms[a][i];
            const u16* gfx = i == 3 ? hand : j->gfx.get();
            if (!gfx || !w->tiles.get()) continue;
            // Only the hand is mirrored when facing right; the other joints turn by their angles
            // alone.
            const s32 scale = i == 3 && !(jg->flags & JG_FLAG_FACING_LEFT) ? -256 : 256;
            s16 x, y;
            WorldToScreen(&x, &y, sx + j->curX, sy, sz + j->curY);
            DrawSprite(x, y, gfx, w->tiles, pal, AllocObjAffine(j->angle, scale, 256, 0), flags, key);
        }
    }
    TaskPoolDraw(&w->tasks);
}

void ArmDestroy(JgArmWork* w) {
    // The clubs go first, because they still point into this work block and draw with the shared
    // head tiles released just below.
    TaskPoolDestroy(&w->tasks);
    ReleaseObjTiles(w->tiles);
    ReleaseObjGfx(&w->tiles2, &w->palette);
    ReleaseObjPalette(w->palette2);
    w->tiles = w->tiles2 = nullptr;
    w->palette = w->palette2 = nullptr;
}

}  // namespace

// The const is cast away because the arms write to the shared record behind the argument: attack
// flag, table state and tile count. The pointer is kept, so the source must outlive the task.
static void task_bos_jg_arm_0(void* work, const void* arg) {
    ArmInit(static_cast<JgArmWork*>(work), static_cast<JgArmSrc*>(const_cast<void*>(arg)));
}
static u8 task_bos_jg_arm_1(void* work, Task*) { return ArmUpdate(static_cast<JgArmWork*>(work)); }
static void task_bos_jg_arm_2(void* work) { ArmDraw(static_cast<JgArmWork*>(work)); }
static void task_bos_jg_arm_3(void* work) { ArmDestroy(static_cast<JgArmWork*>(work)); }
extern const TaskDesc gTaskDescBosJgArm = {"task_bos_jg_arm", task_bos_jg_arm_0, task_bos_jg_arm_1,
                                           task_bos_jg_arm_2, task_bos_jg_arm_3, sizeof(JgArmWork)};

// The club changes its argument during flight, updating the speed and switching modes on the
// catch, hence the cast.
static void task_bos_jg_clb_0(void* work, const void* arg) {
    ClbInit(static_cast<JgClbWork*>(work), static_cast<JgClbArg*>(const_cast<void*>(arg)));
}
static u8 task_bos_jg_clb_1(void* work, Task*) { return ClbUpdate(static_cast<JgClbWork*>(work)); }
static void task_bos_jg_clb_2(void* work) { ClbDraw(static_cast<JgClbWork*>(work)); }
static void task_bos_jg_clb_3(void* work) { ClbDestroy(static_cast<JgClbWork*>(work)); }
extern const TaskDesc sTaskDescBosJgClb = {"task_bos_jg_clb", task_bos_jg_clb_0, task_bos_jg_clb_1,
                                           task_bos_jg_clb_2, task_bos_jg_clb_3, sizeof(JgClbWork)};
