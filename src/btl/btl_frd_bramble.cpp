// The bear friend: wanders the arena hurting what it touches, climbs onto its
// owner, fires a sweeping beam from there and jumps off, without end. Nothing
// in the game creates it; the record is kept for completeness.
#include "btl/btl_frd_common.h"
#include "random.h"

// Runs an ally as a single task whose update is a loop of states: wander until a random roll, walk
// to the owner until the colliders touch, ride, charge, fire the beam, jump off, recover and
// wander again. SetState puts the counter at -1 and the increment at the end of update makes it 0,
// so a state's `counter == 0` block runs on its first full frame. Movement settles the body first;
// the collider then takes that position, and the draw callback reads it along with the facing
// flag. Without an owner, create marks the work dead and the other callbacks skip what was never
// set up.
#define BRAMBLE_PALETTE 0x0981E140u
#define BRAMBLE_RADIUS 10
#define BRAMBLE_HEIGHT 32
#define BRAMBLE_WANDER_SPEED 128    // 0.5 px a frame
#define BRAMBLE_APPROACH_SPEED 307  // 1.2 px a frame
// 2048 in 24.8, far more than one wander step of 128, so the body cannot keep stepping over its
// goal.
#define BRAMBLE_ARRIVED (8 * FRD_PX)
#define BRAMBLE_APPROACH_CHANCE 300
#define BRAMBLE_BEAM_CHANCE 200
#define BRAMBLE_RIDE_SIDE (10 * FRD_PX)
#define BRAMBLE_RIDE_BACK (8 * FRD_PX)
#define BRAMBLE_RIDE_HEIGHT (28 * FRD_PX)
#define BRAMBLE_CHARGE_FRAMES 181
#define BRAMBLE_BEAM_FRAMES 120
// 3.5 px a frame upward. With 51 added each frame the rise lasts 18 frames and covers about 32 px.
#define BRAMBLE_JUMP_VZ (-896)
#define BRAMBLE_JUMP_SPEED 1280

// Ids 0-4 are the walk directions, which WalkToward computes instead of naming.
enum BrambleAnim : u16 {
    BRAMBLE_ANIM_APPROACH = 5,
    BRAMBLE_ANIM_RIDE = 6,
    BRAMBLE_ANIM_CHARGE = 7,
    BRAMBLE_ANIM_RECOVER = 8,
    BRAMBLE_ANIM_JUMP = 9,
    BRAMBLE_ANIM_BEAM = 10,  // 10-17 through the beam's turn
};

static void SetState(FrdBrambleWork* w, u32 state) {
    w->state = state;
    w->counter = -1;
}

static void Play(FrdBrambleWork* w, u16 id, u16 flags, bool restart) {
    FrdPlay(&sFrdBrambleAnimDefs, &w->anim, w->tiles, id, flags, restart);
}

// Both ends are included and the result is 24.8: 10 to 12 has a span of 3 and gives 2560, 2816 or
// 3072. A span of 0 returns lo, which avoids a division by zero.
static s32 RandomIn(s32 lo, s32 hi) {
    const u32 span = u32(hi - lo + 1);
    return (lo + (span ? s32(GetRandom() % span) : 0)) << 8;
}

static void NewWanderPoint(FrdBrambleWork* w) {
    w->targetX = RandomIn(gBtlWork->xMin, gBtlWork->xMax);
    w->targetY = RandomIn(gBtlWork->yMin, gBtlWork->yMax);
}

// One step toward (x, y); the walk animation of the eight directions, the
// four from down through up-left drawn mirrored.
static void WalkToward(FrdBrambleWork* w, s32 x, s32 y, s32 speed, bool directional) {
    FrdBrambleBody* b = &w->body;
    // A turn is 256 steps: 0 moves up, 64 right, 128 down, 192 left. The cosine is the sine a
    // quarter turn on, so the table is read up to index 319.
    const u8 angle = GetAngle(b->x, b->y, x, y);
    b->x += (gSineTable[angle] * speed) >> 8;
    b->y -= (gSineTable[angle + 64] * speed) >> 8;
    if (!directional) return;
    // Adding half a sector (16) centres each direction on its angle: 250 becomes 266, 266 >> 5 is
    // 8, and the mask turns that into 0, up.
    const u16 dir = u16(((angle + 16) >> 5) & 7);
    const bool mirrored = dir >= 4;
    // The draw callback mirrors when this flag is clear, so directions 4-7 clear it.
    b->flags = mirrored ? (b->flags & ~u64(BTLOBJ_FLAG_FACING_LEFT)) : (b->flags | BTLOBJ_FLAG_FACING_LEFT);
    // Direction 5 plays animation 3 mirrored and direction 4 plays 4, so five animations serve
    // eight directions. No restart, as this runs every frame.
    Play(w, mirrored ? u16(8 - dir) : dir, ANIM_FLAG_LOOP, false);
}

static void Hurt(const FrdBrambleWork* w, s32 attack, s16 hx, s16 hy, s16 hz) {
    ApplyAttackBox(attack, w->body.x, w->body.y, w->body.z, hx, hy, hz);
}

// Sits on the owner, rising to its seat.
static void Ride(FrdBrambleWork* w) {
    FrdBrambleBody* b = &w->body;
    const BtlObj* owner = w->actor;
    const bool left = owner->flags & BTLOBJ_FLAG_FACING_LEFT;
    // x and y snap to the owner each frame; z alone is eased.
    b->x = owner->x + (left ? BRAMBLE_RIDE_SIDE : -BRAMBLE_RIDE_SIDE);
    b->y = owner->y + BRAMBLE_RIDE_BACK;
    // Closes a quarter of the gap each frame: 4096 units up moves 1024, then 768. The shift rounds
    // down, so a rise still ends in steps of 1 and reaches the seat exactly.
    b->z += (owner->z - BRAMBLE_RIDE_HEIGHT - b->z) >> 2;
}

static void JumpOff(FrdBrambleWork* w) {
    FrdBrambleBody* b = &w->body;
    if (w->counter == 0) {
        Play(w, BRAMBLE_ANIM_JUMP, 0, true);
        w->velocity = BRAMBLE_JUMP_VZ;
        w->speed = BRAMBLE_JUMP_SPEED;
        w->bounce = 0;
    }
    b->x += (b->flags & BTLOBJ_FLAG_FACING_LEFT) ? w->speed : -w->speed;  // backwards
    // The gravity constant doubles as friction here; the test stops the speed at 0 so that it
    // cannot turn negative and reverse the jump.
    w->speed = w->speed > FRD_GRAVITY ? w->speed - FRD_GRAVITY : 0;
    Hurt(w, 162, 30, 25, 10);
    ApplyBattleBounds(&b->x, &b->y, &b->z, &b->ground);
    // Moved before gravity is added, so the first frame rises by the full 896.
    b->z += w->velocity;
    w->velocity += FRD_GRAVITY;
    ClampBattlePosition(&b->x, &b->y, 0, 0);
    // z grows downward, so a value below `ground` means the body is still in the air.
    if (b->z < b->ground) return;
    b->z = b->ground;
    w->velocity = 0;
    // `bounce` was cleared on the first frame, so each jump shakes the map once.
    if (!w->bounce) BtlMapStartShake();
    w->bounce = 1;
    SetState(w, FRD_BRAMBLE_STATE_RECOVER);
}

static void task_frd_bramble_0(void* work, const void* arg) {
    FrdBrambleWork* w = static_cast<FrdBrambleWork*>(work);
    const FrdBrambleArgs* a = static_cast<const FrdBrambleArgs*>(arg);
    *w = FrdBrambleWork{};
    w->side = a->side ? 1 : 0;
    w->card = u8(a->card);
    // Must come before the early return below, because destroy tears the pool down even for a dead
    // task.
    TaskPoolInit(&w->tasks, 1);
    BtlWork* side = FrdSide(w->side);
    if (!side || !side->actor) {
        // Update then ends the task, draw does nothing, and destroy leaves the unregistered
        // collider alone.
        w->state = SMN_STATE_DEAD;
        return;
    }
    side->flags |= BTL_FLAG_SUMMON_ACTIVE;
    w->actor = side->actor;
    w->tiles = gBtlWork->tiles2;
    const BtlObj* owner = w->actor;
    FrdBrambleBody* b = &w->body;
    const bool left = owner->flags & BTLOBJ_FLAG_FACING_LEFT;
    b->flags = left ? u64(BTLOBJ_FLAG_FACING_LEFT) : 0;
    // Starts behind the owner: one facing left gets it 48 px beyond the right edge.
    b->x = FrdEdgeX(!left, FRD_ENTRY_OUTSIDE);
    b->y = owner->y;
    w->palette = LoadObjPalette(reinterpret_cast<const void*>(uintptr_t(BRAMBLE_PALETTE)), 32);
    Play(w, 0, ANIM_FLAG_LOOP, true);
    // Its body is not a battle body, so it has no drop shadow task.
    ColliderInit(&b->collider, COLLIDER_TYPE_BRAMBLE, BRAMBLE_RADIUS, BRAMBLE_HEIGHT);
    ColliderSetPosition(&b->collider, b->x, b->y, b->z);
    NewWanderPoint(w);
}

static u8 task_frd_bramble_1(void* work, Task*) {
    FrdBrambleWork* w = static_cast<FrdBrambleWork*>(work);
    if (w->state == SMN_STATE_DEAD) return 0;
    const BtlWork* side = FrdSide(w->side);
    if (!side || (side->flags & BTL_FLAG_DISMISS_SUMMONS)) return 0;
    FrdBrambleBody* b = &w->body;
    const BtlObj* owner = w->actor;
    BtlMapFollowPosition(b->x, b->y, b->z);
    switch (w->state) {
        case FRD_BRAMBLE_STATE_WANDER: {
            const s32 dx = w->targetX - b->x, dy = w->targetY - b->y;
            // Checked before the step, so a new goal is walked toward in the same frame.
            if (dx > -BRAMBLE_ARRIVED && dx < BRAMBLE_ARRIVED && dy > -BRAMBLE_ARRIVED && dy < BRAMBLE_ARRIVED)
                NewWanderPoint(w);
            WalkToward(w, w->targetX, w->targetY, BRAMBLE_WANDER_SPEED, true);
            Hurt(w, 110, 20, 10, 64);
            // One chance in 300 each frame, so wandering lasts about 300 frames on average but may
            // end on its first.
            if (GetRandom() % BRAMBLE_APPROACH_CHANCE == 0) SetState(w, FRD_BRAMBLE_STATE_APPROACH);
            break;
        }
        case FRD_BRAMBLE_STATE_APPROACH:
            if (w->counter == 0) Play(w, BRAMBLE_ANIM_APPROACH, ANIM_FLAG_LOOP, true);
            // Not directional: the approach animation keeps running and the facing stays as the
            // last wander step left it.
            WalkToward(w, owner->x, owner->y, BRAMBLE_APPROACH_SPEED, false);
            Hurt(w, 110, 20, 10, 64);
            if (ColliderIsTouchingType(&b->collider, COLLIDER_TYPE_PLAYER)) {
                // Stays off through the ride, charge and beam. The end of the beam turns it on
                // again, without which the next approach could not detect the owner.
                ColliderSetDisabled(&b->collider, 1);
                SetState(w, FRD_BRAMBLE_STATE_RIDE);
            }
            break;
        case FRD_BRAMBLE_STATE_RIDE:
            if (w->counter == 0) Play(w, BRAMBLE_ANIM_RIDE, 0, true);
            Ride(w);
            // The roll waits for the mounting animation, which is played without the loop flag so
            // that it can finish.
            if (AnimIsFinished(&w->anim) && GetRandom() % BRAMBLE_BEAM_CHANCE == 0)
                SetState(w, FRD_BRAMBLE_STATE_BEAM_CHARGE);
            break;
        case FRD_BRAMBLE_STATE_BEAM_CHARGE:
            if (w->counter == 0) Play(w, BRAMBLE_ANIM_CHARGE, ANIM_FLAG_LOOP, true);
            Ride(w);
            // The counter runs from 0 to 180, which makes 181 frames.
            if (w->counter >= BRAMBLE_CHARGE_FRAMES - 1) SetState(w, FRD_BRAMBLE_STATE_BEAM);
            break;
        case FRD_BRAMBLE_STATE_BEAM:
            Ride(w);
            if (w->counter == 0) {
                w->scale = 0;
                BgFxStartZqMajinBeam(b->x, b->y, b->z - 38 * FRD_PX, 384, 128, 80);
            }
            // One whole turn of the beam over its 120 frames.
            ApproachValue(&w->scale, 0x10000, BRAMBLE_BEAM_FRAMES - w->counter);
            // Halfway, scale is 0x8000 and the angle is 128 + 128, which wraps to 0. At 0x10000 it
            // is back at 128, where it began.
            if (BgFxIsActive()) BgFxSetAngle(u8(128 + (w->scale >> 8)));
            // Eight pictures a turn: 0x8000 >> 13 is 4, giving id 14. The mask brings the final
            // 0x10000 back to id 10 instead of 18.
            Play(w, u16(BRAMBLE_ANIM_BEAM + ((w->scale >> 13) & 7)), ANIM_FLAG_LOOP, false);
            if (w->counter >= BRAMBLE_BEAM_FRAMES - 1) {
                ColliderSetDisabled(&b->collider, 0);
                SetState(w, FRD_BRAMBLE_STATE_JUMP_OFF);
            }
            break;
        case FRD_BRAMBLE_STATE_JUMP_OFF: JumpOff(w); break;
        case FRD_BRAMBLE_STATE_RECOVER:
            if (w->counter == 0) Play(w, BRAMBLE_ANIM_RECOVER, 0, true);
            if (AnimIsFinished(&w->anim)) {
                // Picks a fresh goal, since the old one dates from before the ride.
                NewWanderPoint(w);
                SetState(w, FRD_BRAMBLE_STATE_WANDER);
            }
            break;
    }
    // The seat follows the owner and must not be pulled away from it; JumpOff clamps for itself.
    // The test sees the state just set, so a body that has landed this frame is clamped here too.
    if (w->state != FRD_BRAMBLE_STATE_RIDE && w->state != FRD_BRAMBLE_STATE_BEAM_CHARGE &&
        w->state != FRD_BRAMBLE_STATE_BEAM && w->state != FRD_BRAMBLE_STATE_JUMP_OFF)
        ClampBattlePosition(&b->x, &b->y, 0, 0);
    ColliderSetPosition(&b->collider, b->x, b->y, b->z);
    AnimUpdate(&w->anim);
    TaskPoolUpdate(&w->tasks);
    // Has to stay after the switch: it turns SetState's -1 into the 0 that the next frame tests
    // for.
    w->counter++;
    return 1;
}

static void task_frd_bramble_2(void* work) {
    FrdBrambleWork* w = static_cast<FrdBrambleWork*>(work);
    if (w->state == SMN_STATE_DEAD) return;
    FrdBrambleBody* b = &w->body;
    const u16* gfx = AnimGetGfx(&w->anim);
    // Four depth steps per pixel of y: 100 px is 25600, and 25600 >> 6 is 400. It is subtracted
    // below, so a larger y gives a smaller priority value.
    const s32 depth = (b->y >> 6) & 0xFFFC;
    // Set before the return below, so the shadow priority stays current even when there is no
    // picture to draw.
    b->depth = u16(-depth - SMN_SHADOW_PRIORITY_BASE);
    if (!gfx) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, b->x, b->y, b->z);
    const bool mirrored = !(b->flags & BTLOBJ_FLAG_FACING_LEFT);
    const s32 zoom = gBtlWork->scale;
    u16 flags = GetBattleSpritePriorityFlags(b->y);
    ObjAffine* affine = nullptr;
    // Unscaled sprites mirror with the flip flag. GBA affine sprites have no flip bits, so the
    // zoomed case mirrors through a negative x scale.
    if (zoom == 256) {
        if (mirrored) flags |= SPRITE_FLAG_HFLIP;
    } else {
        affine = AllocObjAffine(0, mirrored ? -zoom : zoom, zoom, zoom > 257 ? 1 : 0);
    }
    DrawSprite(sx, sy, gfx, w->tiles, w->palette, affine, flags, u16(-depth - SMN_PRIORITY_BASE));
    TaskPoolDraw(&w->tasks);
}

static void task_frd_bramble_3(void* work) {
    FrdBrambleWork* w = static_cast<FrdBrambleWork*>(work);
    if (BtlWork* side = FrdSide(w->side)) side->flags &= ~BTL_FLAG_SUMMON_ACTIVE;
    // A dead task never reached ColliderInit, so it has nothing to unregister.
    if (w->state != SMN_STATE_DEAD) ColliderUnregister(&w->body.collider);
    if (w->palette) ReleaseObjPalette(w->palette);
    w->palette = nullptr;
    TaskPoolDestroy(&w->tasks);
}

// The callbacks stand in the order create, update, draw, destroy, followed by the size of the work
// block.
extern const TaskDesc gTaskDescFrdBrambleEu = {"task_frd_bramble", task_frd_bramble_0, task_frd_bramble_1,
                                               task_frd_bramble_2, task_frd_bramble_3, sizeof(FrdBrambleWork)};
