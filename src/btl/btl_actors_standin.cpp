// Stand-in for the second playable actor until its own task lands: a body that
// stands in the arena, takes its hits, keeps its collider and leads the
// camera, so that a battle has a target and a player collider. Weak, so the
// actor's own record replaces it; its owner deletes this file.
#include "btl/btl_neighbours.h"
#include "btl/btl_obj.h"
#include "btl/btl_space.h"
#include "game_state.h"

#define WEAK __attribute__((weak))
#define STANDIN_X (160 << 8)
#define STANDIN_Y (385 << 8)
#define STANDIN_RADIUS 12
#define STANDIN_HEIGHT 40

static void ActorInit(void* work, const void*) {
    BtlObj* body = static_cast<BtlObj*>(work);
    *body = BtlObj{};
    body->kind = BTL_KIND_PLAYABLE;
    body->x = STANDIN_X;
    body->y = STANDIN_Y;
    s16 maxHp = gGameState.progression.maxHp;
    body->maxHp = body->hp = maxHp > 0 ? maxHp : 1;
    body->attack = gGameState.progression.ap;
    body->radiusX = STANDIN_RADIUS;
    body->radiusY = STANDIN_RADIUS / 2;
    body->height = STANDIN_HEIGHT;
    body->btl = gBtlWork;
    body->self = body;
    ColliderInit(&body->collider, COLLIDER_TYPE_PLAYER, STANDIN_RADIUS, STANDIN_HEIGHT);
    ColliderSetPosition(&body->collider, body->x, body->y, body->z);
    gBtlWork->actor = body;
}

static u8 ActorUpdate(void* work, Task*) {
    BtlObj* body = static_cast<BtlObj*>(work);
    // A card action lasts the frame it starts in: there are no moves yet.
    if (UpdateBtlObjReaction(body) != BTL_REACTION_CARD_ACTION)
        body->flags &= ~(BTLOBJ_FLAG_IN_CARD_ACTION | BTLOBJ_FLAG_HIT_LOCKED);
    // Standing ready: holding the use button may charge the reload card.
    if (body->flags & BTLOBJ_FLAG_IN_CARD_ACTION)
        gBtlWork->flags &= ~BTL_FLAG_RELOAD_READY;
    else
        gBtlWork->flags |= BTL_FLAG_RELOAD_READY;
    ColliderSetPosition(&body->collider, body->x, body->y, body->z);
    BtlMapFollowPosition(body->x, body->y, body->z);
    return 1;
}

static void ActorDestroy(void* work) {
    BtlObj* body = static_cast<BtlObj*>(work);
    ColliderUnregister(&body->collider);
    if (gBtlWork && gBtlWork->actor.get() == body) gBtlWork->actor = nullptr;
}

WEAK extern const TaskDesc gTaskDescBtlDorran = {"task_btl_dorran", ActorInit, ActorUpdate, nullptr, ActorDestroy,
                                                 sizeof(BtlObj)};
