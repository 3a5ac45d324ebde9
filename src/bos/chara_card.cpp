// The card-flight task: the card leaves its target, slows, turns and flies
// back faster each frame until it is within 8 px of its target.
#include "engine_math.h"
#include "lib/m4a.h"
#include "bos/chara.h"

namespace {

constexpr u16 kSongLanded = 106;
// Positions are in 1/256 px, so a distance of 2048 (8 px) flies on and 2047 lands.
constexpr s32 kLandDistance = 0x7FF;

s32 DistanceToTarget(const ChgCardObjWork* w) {
    // The squares need 64 bits: 200 px is 51200 units, whose square of about 2.6 billion is
    // already past s32.
    const s64 dx = s64(w->targetX) - *w->x, dy = s64(w->targetY) - *w->y;
    return s32(IsqrtU64(u64(dx * dx + dy * dy)));
}

// (dirX, dirY) = minus the 8.8 unit vector toward the target.
void AimAway(ChgCardObjWork* w) {
    const s32 d = DistanceToTarget(w);
    // On the target there is no direction and d would divide by zero, so the card stays put and
    // lands on its first moving frame.
    if (d == 0) {
        w->dirX = w->dirY = 0;
        return;
    }
    w->dirX = s32(-(s64(w->targetX - *w->x) * 256) / d);
    w->dirY = s32(-(s64(w->targetY - *w->y) * 256) / d);
}

s32 CosScale(u8 angle, s16 scale) {
    s32 v = (gSineTable[u8(angle + 64)] * scale) >> 8;
    // Values from -2 to 2 become 2, so the scale never reaches zero, where the picture would have
    // no width or height.
    return v >= -2 && v <= 2 ? 2 : v;
}

void Init(void* work, const void* arg) {
    ChgCardObjWork* w = static_cast<ChgCardObjWork*>(work);
    const ChgCardObjParam* p = static_cast<const ChgCardObjParam*>(arg);
    w->x = p->x, w->y = p->y, w->scaleX = p->scaleX, w->scaleY = p->scaleY;
    w->angle = p->angle, w->visible = p->visible;
    w->targetX = p->targetX, w->targetY = p->targetY;
    w->delay = s16(p->delay);
    w->scale = 256;
    w->flipAngleX = w->flipAngleY = 0;
    w->speed = 768;
    w->decel = 2;
    AimAway(w);
    w->distance = DistanceToTarget(w);
    w->state = 0;
    w->timer = 0;
}

u8 Update(void* work, Task*) {
    ChgCardObjWork* w = static_cast<ChgCardObjWork*>(work);
    // x and y are required and a null one ends the task, while the other pointers may be null and
    // are then skipped.
    if (!w->x || !w->y) return 0;
    if (w->state == 0) {
        if (++w->timer >= w->delay) w->state = 1;
        return 1;
    }
    // Negative speed along the away vector means flying home, and re-aiming each frame corrects
    // rounding drift. Speed after n frames is 768 - n(n + 1): 12 after 27 and -44 after 28, where
    // the card turns back.
    if (w->speed < 0) AimAway(w);
    *w->x += (w->speed * w->dirX) >> 8;
    *w->y += (w->speed * w->dirY) >> 8;
    if (w->angle) *w->angle = u8(*w->angle + 32);
    // The shift stops the turn at 49, since (64 - 49) >> 4 is 0, so the card never gets quite edge
    // on at 64.
    w->flipAngleY = u8(w->flipAngleY + ((64 - w->flipAngleY) >> 4));
    w->flipAngleX = 0;
    w->distance = DistanceToTarget(w);
    w->speed -= w->decel;
    w->decel += 2;
    if (w->scaleX) *w->scaleX = CosScale(w->flipAngleX, w->scale);
    if (w->scaleY) *w->scaleY = CosScale(w->flipAngleY, w->scale);
    if (w->distance > kLandDistance) return 1;
    m4aSongNumStart(kSongLanded);
    if (w->visible) *w->visible = 0;
    return 0;
}

}  // namespace

extern const TaskDesc gTaskDescChgCardObj = {"task_chgCardObj", Init, Update, nullptr, nullptr, sizeof(ChgCardObjWork)};
