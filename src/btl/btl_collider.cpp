// Colliders in four pools, tested in fixed pool pairs once a frame, and the
// field's object list.
#include "btl/btl_collider.h"

#include "btl/btl_work.h"
#include "engine_math.h"

// Keeps colliders in pools chosen by their type and finds which of them overlap or stand on one
// another. An owner calls ColliderInit once, then ColliderSetPosition as it moves;
// ColliderUpdateAll wipes the old contacts and sends chosen pool pairs through TestPair, which
// ends in Touch or StandOver. Those two write results into both colliders, where owners read them
// until the next update. ColliderPoolsInit has to run before anything is registered. The field
// object functions at the end only link objects into a list held elsewhere.
static ListPool sColliderPoolPlayer;
static ListPool sColliderPoolEnemy;
static ListPool sColliderPoolPlayerOnly;
static ListPool sColliderPoolObstacle;

static Collider* Owner(void* p) { return static_cast<Collider*>(p); }
// A type outside 0 to 31 gives no bit, which avoids an undefined shift and makes such a type never
// count as touched.
static u32 TypeBit(s32 type) { return type >= 0 && type < 32 ? 1u << type : 0; }
static bool IsPlatform(const Collider* c) { return c->flags & COLLIDER_FLAG_IS_PLATFORM; }
static s32 Top(const Collider* c) { return c->z - c->height; }

void ColliderPoolsInit() {
    ListPoolInit(&sColliderPoolPlayer);
    ListPoolInit(&sColliderPoolEnemy);
    ListPoolInit(&sColliderPoolPlayerOnly);
    ListPoolInit(&sColliderPoolObstacle);
}

ListPool* ColliderGetPool(s32 type) {
    switch (type) {
        case COLLIDER_TYPE_PLAYER:
        case COLLIDER_TYPE_OPPONENT:
        case COLLIDER_TYPE_NPC:
        case COLLIDER_TYPE_BRAMBLE: return &sColliderPoolPlayer;
        case COLLIDER_TYPE_ENEMY: return &sColliderPoolEnemy;
        case COLLIDER_TYPE_PICKUP:
        case COLLIDER_TYPE_PLATFORM:
        case COLLIDER_TYPE_BOSS:
        case COLLIDER_TYPE_BRAMBLE_OBJECT:
        case COLLIDER_TYPE_ENEMY_NO_ENEMY_COLLISION:
        case COLLIDER_TYPE_SLIPPERY: return &sColliderPoolPlayerOnly;
        default: return &sColliderPoolObstacle;  // none, solid and unknown types
    }
}

// Links the node into its pool, so the collider must not be registered already. Position is not
// set here. The self pointer marks it as registered, and the type must keep mapping to the same
// pool until ColliderUnregister looks it up again.
void ColliderInit(Collider* c, s32 type, u16 radius, u16 height) {
    c->otherType = 0;
    c->colliding = 0;
    c->standFlags = 0;
    c->flags = 0;
    c->radius = s32(radius) << 8;
    c->height = s32(height) << 8;
    c->type = type;
    c->self = c;
    c->touchedTypes = 0;
    if (type == COLLIDER_TYPE_SOLID || type == COLLIDER_TYPE_PLATFORM) c->flags |= COLLIDER_FLAG_IS_PLATFORM;
    ListPool* pool = ColliderGetPool(type);
    ListNodeInit(&c->node, pool, c);
    ListPoolAppend(&c->node, pool);
}

// Only a registered collider leaves its pool, so a second call is harmless.
void ColliderUnregister(Collider* c) {
    if (c->self != c) return;
    ListPoolRemove(&c->node, ColliderGetPool(c->type));
    c->self = nullptr;
}

void ColliderSetPosition(Collider* c, s32 x, s32 y, s32 z) {
    c->x = x;
    c->y = y * 2;  // depth at half scale in the circle test
    c->z = z;
}

void ColliderSetRadius(Collider* c, u16 px) { c->radius = s32(px) << 8; }
void ColliderSetHeight(Collider* c, u16 px) { c->height = s32(px) << 8; }

void ColliderSetDisabled(Collider* c, u8 on) {
    if (on) {
        c->node.flags |= LIST_NODE_SKIP;
        // Dropped at once, so an owner reading before the next ColliderUpdateAll sees no stale
        // contact.
        c->colliding = 0;
        c->standFlags = 0;
    } else {
        c->node.flags &= ~LIST_NODE_SKIP;
    }
}

u8 ColliderIsColliding(const Collider* c) { return c->colliding; }
u8 ColliderIsTouchingType(const Collider* c, s32 type) { return (c->touchedTypes & TypeBit(type)) != 0; }

// Push, other and platform fields keep old values, so they mean something only while colliding or
// standFlags is set.
void ColliderClearPoolContacts(ListPool* pool) {
    for (Collider* c = Owner(ListPoolFirst(pool)); c; c = Owner(ListPoolNext(&c->node))) {
        c->colliding = 0;
        c->touchedTypes = 0;
        c->standFlags = 0;
    }
}

static void NotePlatformUnder(Collider* a, const Collider* platform, s32 p) {
    a->platformZ = Top(platform);
    a->penetration = p;
    // Undoes the doubling of ColliderSetPosition, giving world depth.
    a->platformY = platform->y / 2;
    a->platformX = platform->x;
}

// Both overlap in plan and in height: they touch and push each other apart.
static void Touch(Collider* a, Collider* b, s32 p) {
    a->colliding = b->colliding = 1;
    a->otherType = u32(b->type);
    b->otherType = u32(a->type);
    a->touchedTypes |= TypeBit(b->type);
    b->touchedTypes |= TypeBit(a->type);
    u8 angle = GetAngle(a->x, a->y, b->x, b->y);
    // A full turn is 256 steps, so 64 further is the cosine; the index is an int and does not
    // wrap, so the table must reach entry 319.
    s32 s = gSineTable[angle], c = gSineTable[angle + 64];
    // Each side gets the whole overlap, in opposite directions: s = 256 and p = 512 give a -512
    // and b 512. A later pair overwrites the push, while touchedTypes accumulates.
    a->pushX = -((s * p) >> 8);
    a->pushY = -((-(c * p)) >> 8);
    b->pushX = (s * p) >> 8;
    b->pushY = -a->pushY;
    a->other = b;
    b->other = a;
    if (IsPlatform(b)) NotePlatformUnder(a, b, p);
    if (IsPlatform(a)) NotePlatformUnder(b, a, p);
}

// `above` is over the platform's plan at or above its top (z grows downward).
static void StandOver(Collider* above, Collider* platform, s32 p) {
    if (above->z > Top(platform)) return;
    above->standFlags |= COLLIDER_STAND_OVER_PLATFORM;
    if (above->z == Top(platform)) {
        platform->standFlags |= COLLIDER_STAND_STOOD_ON;
        above->touchedTypes |= TypeBit(platform->type);
        platform->touchedTypes |= TypeBit(above->type);
    }
    NotePlatformUnder(above, platform, p);
    above->other = platform;
    above->otherType = u32(platform->type);
    platform->otherType = u32(above->type);
}

static void TestPair(Collider* a, Collider* b) {
    s32 dx = a->x - b->x, dy = a->y - b->y, r = a->radius + b->radius;
    // The cheap square test comes before the root.
    if (!(dx < r && -dx < r && dy < r && -dy < r)) return;
    // Squares of 8.8 values are shifted back before the root: dx = 768 and dy = 1024 give 2304 +
    // 4096 = 6400, root 1280, so r = 1536 leaves p = 256.
    s32 p = r - Sqrt8(((dx * dx) >> 8) + ((dy * dy) >> 8));
    if (p <= 0) return;
    // Strict on purpose: with a platform at z 0 and height 4096, a body at -4095 touches it, but
    // one at -4096 falls through to StandOver and counts as standing, without a push.
    if (a->z - b->z < a->height && b->z - a->z < b->height) {
        Touch(a, b, p);
        return;
    }
    if (IsPlatform(b)) StandOver(a, b, p);
    if (IsPlatform(a)) StandOver(b, a, p);
}

// Within one pool each pair is tested once: b is walked backwards and stops at a.
void ColliderCheckPoolPairs(ListPool* a, ListPool* b) {
    for (Collider* ca = Owner(ListPoolFirst(a)); ca; ca = Owner(ListPoolNext(&ca->node))) {
        for (Collider* cb = Owner(ListPoolLast(b)); cb && cb != ca; cb = Owner(ListPoolPrev(&cb->node)))
            TestPair(ca, cb);
    }
}

// All pools are cleared before any test, because a test writes to both pools of its pair.
// Obstacles come last, so their push and platform values win over earlier ones.
void ColliderUpdateAll() {
    ColliderClearPoolContacts(&sColliderPoolPlayer);
    ColliderClearPoolContacts(&sColliderPoolEnemy);
    ColliderClearPoolContacts(&sColliderPoolPlayerOnly);
    ColliderClearPoolContacts(&sColliderPoolObstacle);
    ColliderCheckPoolPairs(&sColliderPoolPlayer, &sColliderPoolPlayer);
    ColliderCheckPoolPairs(&sColliderPoolEnemy, &sColliderPoolPlayer);
    ColliderCheckPoolPairs(&sColliderPoolPlayerOnly, &sColliderPoolPlayer);
    ColliderCheckPoolPairs(&sColliderPoolEnemy, &sColliderPoolEnemy);
    ColliderCheckPoolPairs(&sColliderPoolObstacle, &sColliderPoolPlayer);
    ColliderCheckPoolPairs(&sColliderPoolObstacle, &sColliderPoolEnemy);
}

// The null check keeps a null collider from matching when the player has no platform.
u8 IsPlayerOnPlatform(const Collider* c) { return gBtlWork && c && gBtlWork->platform.get() == c; }

void FldObjRegister(FldObj* obj) {
    ListPool* list = FldObjGetList();
    if (!list) return;
    ListNodeInit(&obj->node, list, obj);
    ListPoolAppend(&obj->node, list);
}

// A node without LIST_NODE_ACTIVE is left alone, as is every node when there is no list.
void FldObjUnregister(FldObj* obj) {
    ListPool* list = FldObjGetList();
    if (list && (obj->node.flags & LIST_NODE_ACTIVE)) ListPoolRemove(&obj->node, list);
}
