// The humanoid frame's movement and reach helpers and the floating
// opponents' hover (distances in px against 24.8 positions).
#include "bos/hum_common.h"
#include "btl/btl_work.h"
#include "engine_math.h"
#include "main.h"
#include "random.h"

namespace {

constexpr s32 kPx = 256;

bool FacingLeft(const HumWork* w) { return w->actor.flags & BTLOBJ_FLAG_FACING_LEFT; }

}  // namespace

// An interval of 1 turns the body on each call, since any number % 1 is 0; 30 turns it on one call
// in 30 on average; 0 leaves the facing alone. Equal x counts as facing right.
void HumFaceTarget(HumWork* w, u16 interval) {
    if (interval == 0 || GetRandom() % interval != 0) return;
    if (w->actor.x > w->targetX)
        w->actor.flags |= BTLOBJ_FLAG_FACING_LEFT;
    else
        w->actor.flags &= ~BTLOBJ_FLAG_FACING_LEFT;
}

u8 HumMoveToward(HumWork* w, s32 x, s32 y, s32 speed) {
    BtlObj* body = &w->actor;
    // Angle 0 points toward smaller y and 64 toward larger x, so the entry 64 further on gives the
    // y part; the u8 cast wraps 200 + 64 to 8.
    u8 a = GetAngle(body->x, body->y, x, y);
    body->x += (speed * gSineTable[a]) >> 8;
    body->y -= (speed * gSineTable[u8(a + 64)]) >> 8;
    s32 dx = body->x - x, dy = body->y - y;
    if (dx < 0) dx = -dx;
    if (dy < 0) dy = -dy;
    return dx <= 30 * kPx && dy <= 16 * kPx;
}

static u8 InBox(s32 fromX, s32 fromY, bool facingLeft, s32 otherX, s32 otherY, s16 offset, u16 width, u16 depth) {
    s32 dy = fromY - otherY;
    if (dy < 0) dy = -dy;
    if (dy > s32(depth) * kPx) return 0;
    // With fromX at 100 px, facing left, offset 40 and width 20, the centre is 60 px and x from 40
    // to 80 px passes, both ends included.
    s32 centre = fromX + (facingLeft ? -s32(offset) : s32(offset)) * kPx;
    return otherX >= centre - s32(width) * kPx && otherX <= centre + s32(width) * kPx;
}

u8 HumIsTargetInReach(const HumWork* w, s16 offset, u16 width, u16 depth) {
    return InBox(w->actor.x, w->actor.y, FacingLeft(w), w->targetX, w->targetY, offset, width, depth);
}

u8 HumIsInPlayerReach(const HumWork* w, s16 offset, u16 width, u16 depth) {
    const BtlObj* player = gBtlWork->actor;
    bool left = player ? (player->flags & BTLOBJ_FLAG_FACING_LEFT) != 0 : false;
    return InBox(w->targetX, w->targetY, left, w->actor.x, w->actor.y, offset, width, depth);
}

u8 HumIsNearAreaEdge(const HumWork* w, s16 margin) {
    const BtlWork* b = gBtlWork;
    s32 x = w->actor.x;
    return x < (s32(b->xMin) + margin) * kPx || x > (s32(b->xMax) - margin) * kPx;
}

void HumHover(HumWork* w, s32 hoverZ, s32 k, s32 s) {
    BtlObj* body = &w->actor;
    if ((body->flags & BTLOBJ_FLAG_HURT) || body->badStatus == BAD_STATUS_STOP || hoverZ == 0) return;
    w->vz = 0;
    // The index runs from 0 to 252 in steps of 4, so one full swing takes 64 frames and reaches k
    // px to either side of hoverZ.
    s32 bob = k * gSineTable[u8((gFrameCounter % 64) * 4)];
    body->z += (hoverZ + bob - body->z) >> s;
}
