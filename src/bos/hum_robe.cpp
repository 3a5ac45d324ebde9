// The hooded opponent of the first tutorial: it stands where it entered, faces
// the player and reacts while the player's card is played.
#include "bos/bos.h"
#include "bos/hum_tutor.h"
#include "bos_defs.h"
#include "btl/btl_phase.h"

namespace {

enum RobeAnim : u16 { ANIM_STAND, ANIM_REACT };

void Init(void* work, const void*) {
    RobeWork* w = static_cast<RobeWork*>(work);
    HumInit(&w->h, &gHumDefs[HUM_DEF_ROBE]);
    w->idleAnim = 1;
    HumSetAnim(&w->h, gHumRobeAnimDefs, ANIM_STAND, ANIM_FLAG_LOOP);
    if (gBtlWork->flags & BTL_FLAG_TUTORIAL) w->h.actor.flags |= BTLOBJ_FLAG_NO_DAMAGE;
}

u8 Update(void* work, Task*) {
    RobeWork* w = static_cast<RobeWork*>(work);
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    GetEnemyTargetPosition(body, &h->targetX, &h->targetY, &h->targetZ);
    // A hurt keeps the current pose: the common hurt state starts past its restart.
    if (HumUpdateReaction(h) == BTL_REACTION_HURT) h->stateTimer = 1;
    if (gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION) {
        if (w->idleAnim == 1) {
            HumSetAnim(h, gHumRobeAnimDefs, ANIM_REACT, 0);
            AnimReset(&h->anim);
            w->idleAnim = 0;
        } else if (AnimIsFinished(&h->anim)) {
            HumSetAnim(h, gHumRobeAnimDefs, ANIM_STAND, ANIM_FLAG_LOOP);
            w->idleAnim = 1;
        }
    }
    HumFaceTarget(h, 1);
    s32 x = body->x, y = body->y, z = body->z;
    u8 alive = HumUpdate(h);
    body->x = x, body->y = y, body->z = z;
    ColliderSetPosition(&body->collider, x, y, z);
    return alive;
}

void Draw(void* work) { HumDraw(static_cast<HumWork*>(work)); }
void Destroy(void* work) { HumReleaseResources(static_cast<HumWork*>(work)); }

}  // namespace

extern const TaskDesc gTaskDescHumRobe = {"task_hum_robe", Init, Update, Draw, Destroy, sizeof(RobeWork)};
