// Burrow, his cabbage game and the wagon with its wheel.
#include "brm/brm_friends_common.h"
#include "brm/brm_friend_works.h"
#include "brm/brm_keldan.h"
#include "random.h"

// Runs Burrow's harvest round and the cabbage game, and shows what stands there after the event.
// Burrow's animations double as his states: harvest, carry the sack, drop it, walk back. In the
// game a spawner throws cabbages while the view is in range; one that is hit flies to the next
// place on the pile, and the fourteenth leaves the mode for the event. Two counters shared by the
// cabbages, sent and landed, hand out the places and tell single cabbages when to go because a
// later one's picture replaces them.
#define SHADOW_PLAIN_SCALE 166

// Goes by x and y alone; the height of the object is not taken in, so the margins have to leave
// room for it.
static bool InView(const BrmPos& p, s32 up, s32 down, s32 left, s32 right) {
    return !IsBrmPointOutOfView(p.x, p.y, up, down, left, right);
}

// ---- Burrow ----


#define BURROW_HOME_X 0x1B700
#define BURROW_HOME_Y 0x16E00
#define BURROW_SACK_X 0x23000
#define BURROW_SACK_Y 0x12400
// The way is 121 pixels across and 74 up, from (439, 366) to (560, 292). With 312 frames out and
// 260 back he is slower under the sack.
#define BURROW_CARRY_FRAMES 312
#define BURROW_BACK_FRAMES 260
#define BURROW_WAIT_FRAMES 20
#define BURROW_HARVESTS 4

void SetBrmBurrowAnimation(BrmBurrowWork* w, s32 anim, u16 flags) {
    // animIndex is also the state task_brm_burrow_1 switches on, so setting an animation here is
    // what moves him on to his next step. Only the three sack animations are mirrored.
    w->animIndex = anim;
    w->flipped = anim == BRM_BURROW_ANIM_CARRY_SACK || anim == BRM_BURROW_ANIM_DROP_SACK ||
                 anim == BRM_BURROW_ANIM_HOLD_SACK;
    BrmSpriteSetRow(&w->sprite, anim, flags, true);
}

static void task_brm_burrow_0(void* work, const void*) {
    auto* w = static_cast<BrmBurrowWork*>(work);
    *w = BrmBurrowWork{};
    w->pos = {BURROW_HOME_X, BURROW_HOME_Y, 0, 0};
    BrmSpriteInit(&w->sprite, BRM_FAMILY_BURROW, 2048);
    TaskPoolInit(&w->tasks, 1);
    CreateBrmShadowscaleTask(&w->tasks, &w->pos, 256);
    w->interactionId = AddBrambleInteraction(&w->collider, BRM_MESSAGE_BURROW_BEFORE);
    // Off until task_brm_burrow_2 finds him in view.
    SetBrambleInteractionEnabled(w->interactionId, 0);
    SetBrmBurrowAnimation(w, BRM_BURROW_ANIM_HARVEST, 0);
}

static void StartBurrowWalk(BrmBurrowWork* w, s32 anim, u16 frames) {
    if (BrmTraceOn())
        PortLog("trace: bramble burrow %s", anim == BRM_BURROW_ANIM_CARRY_SACK ? "carries the sack" : "walks back");
    // Remembered so that a walk broken off by a touch can be taken up again with the same
    // animation.
    w->walkAnim = anim;
    w->timer = frames;
    SetBrmBurrowAnimation(w, anim, ANIM_FLAG_LOOP);
}

static u8 task_brm_burrow_1(void* work, Task*) {
    auto* w = static_cast<BrmBurrowWork*>(work);
    bool touched = IsTouchedByBramble(&w->collider, w->colliderActive);
    switch (w->animIndex) {
        case BRM_BURROW_ANIM_HARVEST:
            if (!BrmSpriteRowEnded(&w->sprite)) break;
            // The row plays four times: counts 1 to 3 start it again, and the fourth resets the
            // count and sends him off with the sack. A touch during the harvest changes nothing.
            if (++w->harvests < BURROW_HARVESTS) {
                SetBrmBurrowAnimation(w, BRM_BURROW_ANIM_HARVEST, 0);
            } else {
                w->harvests = 0;
                StartBurrowWalk(w, BRM_BURROW_ANIM_CARRY_SACK, BURROW_CARRY_FRAMES);
            }
            break;
        case BRM_BURROW_ANIM_CARRY_SACK:
        case BRM_BURROW_ANIM_WALK_BACK: {
            // A touch stops him where he is, with the sack still in hand if he was carrying it.
            // The timer is left alone, so the rest of the way keeps its frames.
            if (touched) {
                SetBrmBurrowAnimation(
                    w, w->animIndex == BRM_BURROW_ANIM_CARRY_SACK ? BRM_BURROW_ANIM_HOLD_SACK : BRM_BURROW_ANIM_STAND,
                    ANIM_FLAG_LOOP);
                w->waitTimer = 0;
                break;
            }
            bool out = w->animIndex == BRM_BURROW_ANIM_CARRY_SACK;
            // The frames left go in with the target, so the walk also works out from the spot
            // where he was stopped. At 0 the way out ends in dropping the sack, the way back in a
            // new harvest.
            ApproachValue(&w->pos.x, out ? BURROW_SACK_X : BURROW_HOME_X, w->timer);
            ApproachValue(&w->pos.y, out ? BURROW_SACK_Y : BURROW_HOME_Y, w->timer);
            if (w->timer > 0) w->timer--;
            if (w->timer == 0) {
                if (out)
                    SetBrmBurrowAnimation(w, BRM_BURROW_ANIM_DROP_SACK, 0);
                else
                    SetBrmBurrowAnimation(w, BRM_BURROW_ANIM_HARVEST, 0);
            }
            break;
        }
        case BRM_BURROW_ANIM_DROP_SACK:
            if (BrmSpriteRowEnded(&w->sprite)) StartBurrowWalk(w, BRM_BURROW_ANIM_WALK_BACK, BURROW_BACK_FRAMES);
            break;
        case BRM_BURROW_ANIM_STAND:
        case BRM_BURROW_ANIM_HOLD_SACK:
            // He walks on after 20 updates in a row without a touch, as each touch sets the count
            // back to 0. The count stands still while his collider is off, so out of view he stays
            // put. Setting the animation directly, not through StartBurrowWalk, keeps the old
            // timer.
            if (touched)
                w->waitTimer = 0;
            else if (w->colliderActive && ++w->waitTimer >= BURROW_WAIT_FRAMES)
                SetBrmBurrowAnimation(w, w->walkAnim, ANIM_FLAG_LOOP);
            break;
        default: break;
    }
    BrmSpriteAnimate(&w->sprite);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_burrow_2(void* work) {
    auto* w = static_cast<BrmBurrowWork*>(work);
    bool inView = InView(w->pos, 48, 8, 16, 16);
    // Drawing also keeps up the interaction and the collider. The colliderActive set here is what
    // the next update uses for its touch test.
    SetBrambleInteractionEnabled(w->interactionId, inView);
    if (!PlaceBrmFriendInView(&w->sprite, &w->collider, &w->colliderActive, inView, COLLIDER_TYPE_BRAMBLE_OBJECT, 4, 48,
                              w->pos.x, w->pos.y, 0))
        return;
    DrawBrmFriend(&w->sprite, w->pos.x, w->pos.y, u16(0x800 | w->flipped), BRM_KEY(w->pos.y >> 8, 4100), &w->tasks);
}

static void task_brm_burrow_3(void* work) {
    auto* w = static_cast<BrmBurrowWork*>(work);
    DestroyBrmFriend(&w->sprite, &w->collider, w->colliderActive, &w->tasks);
}

extern const TaskDesc gTaskDescBrmBurrow = {"task_brm_burrow", task_brm_burrow_0, task_brm_burrow_1,
                                            task_brm_burrow_2, task_brm_burrow_3, s32(sizeof(BrmBurrowWork))};

// After his event: Burrow by the finished pile, and the pile.
struct BrmBurrowAfterEventWork {
    BrmSprite sprite;
    BrmPos pos;
    Collider collider;
    u8 colliderActive;
    u16 interactionId;
};

static void task_brm_burrowafterevent_0(void* work, const void*) {
    auto* w = static_cast<BrmBurrowAfterEventWork*>(work);
    *w = BrmBurrowAfterEventWork{};
    // At (2715, 1394) in pixels, 24 to the left of the pile's base.
    w->pos = {0xA9B00, 0x57200, 0, 0};
    BrmSpriteInit(&w->sprite, BRM_FAMILY_BURROW, 2048);
    BrmSpriteSetRow(&w->sprite, BRM_BURROW_ANIM_STAND, ANIM_FLAG_LOOP);
    w->interactionId = AddBrambleInteraction(&w->collider, BRM_MESSAGE_BURROW_AFTER);
    SetBrambleInteractionEnabled(w->interactionId, 0);
}

static u8 task_brm_burrowafterevent_1(void* work, Task*) {
    auto* w = static_cast<BrmBurrowAfterEventWork*>(work);
    // He has no walk to break off here, so a touch is passed on to Bramble as a blocked request
    // with this position.
    if (IsTouchedByBramble(&w->collider, w->colliderActive))
        PostBrambleRequest(BRAMBLE_REQUEST_BLOCKED, w->pos.x, w->pos.y);
    BrmSpriteAnimate(&w->sprite);
    return 1;
}

static void task_brm_burrowafterevent_2(void* work) {
    auto* w = static_cast<BrmBurrowAfterEventWork*>(work);
    bool inView = InView(w->pos, 48, 8, 16, 16);
    SetBrambleInteractionEnabled(w->interactionId, inView);
    if (!PlaceBrmFriendInView(&w->sprite, &w->collider, &w->colliderActive, inView, COLLIDER_TYPE_BRAMBLE_OBJECT, 4, 48,
                              w->pos.x, w->pos.y, 0))
        return;
    DrawBrmFriend(&w->sprite, w->pos.x, w->pos.y, 0x801, BRM_KEY(w->pos.y >> 8, 4100));
}

static void task_brm_burrowafterevent_3(void* work) {
    auto* w = static_cast<BrmBurrowAfterEventWork*>(work);
    DestroyBrmFriend(&w->sprite, &w->collider, w->colliderActive);
}

extern const TaskDesc gTaskDescBrmBurrowAfterEvent = {
    "task_brm_burrowAfterEvent", task_brm_burrowafterevent_0, task_brm_burrowafterevent_1,
    task_brm_burrowafterevent_2, task_brm_burrowafterevent_3, s32(sizeof(BrmBurrowAfterEventWork))};

// ---- Cabbages ----

#define STACK_BASE_X 0xAB300
#define STACK_BASE_Y 0x57100
#define CABBAGE_STACK_PLACES 18
// Places 0 to 13 make up the pile. The four after them take cabbages sent once it is full.
#define CABBAGE_PILE_MAX 14
#define CABBAGE_NOT_SENT 0xFFFF
// The whole cabbage set, held once for every cabbage in view.
#define CABBAGE_TILE_BYTES 7456

// Rows by state; fixed graphics of the stacked cabbages.
enum { CABBAGE_GFX_SINGLE = 0, CABBAGE_GFX_LOWER_LAYERS = 1, CABBAGE_GFX_BOTTOM_LAYER = 2, CABBAGE_GFX_PILE = 3 };

// clang-format off
const s32 gBrmCabbageStackOffsets[CABBAGE_STACK_PLACES][3] = {
    {0, 0, 0},           {-2560, -1280, 0},    {-5120, -2560, 0}, {-2560, -3840, 0},    {0, -2560, 0},
    {2560, -1280, 0},    {5120, -2560, 0},     {2560, -3840, 0},  {0, -5120, 0},        {0, -640, -3200},
    {-2560, -1920, -3200}, {0, -3200, -3200},  {2560, -1920, -3200}, {0, -1280, -5888}, {61440, 40960, 0},
    {0, 40960, 0},       {61440, 0, 0},        {0, 0, 0},
};
// clang-format on
const u16 gBrmCabbageRemoveCounts[15] = {6,      6,      6,      6,      6,      9,      9,     9,
                                         0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
// For places 9 to 13, the ones above the ground. Each number is how far the key lies in front of
// the pile's base, so the top place, 13, has the largest.
const u16 gBrmCabbageStackPriorities[5] = {3, 2, 1, 2, 4};

// Counts cabbages sent, so it also names the next free place and stops at 14. The landed count has
// no such limit and goes on with the extra cabbages; task_brm_cabbageborn_0 clears both.
static u16 sBrmCabbageCount;
static u16 sBrmCabbageLandedCount;

u16 IncBrmCabbageCount() {
    if (sBrmCabbageCount < CABBAGE_PILE_MAX) sBrmCabbageCount++;
    return sBrmCabbageCount;
}
u16 GetBrmCabbageCount() { return sBrmCabbageCount; }
u16 IncBrmCabbageLandedCount() { return ++sBrmCabbageLandedCount; }
u16 GetBrmCabbageLandedCount() { return sBrmCabbageLandedCount; }

void GetBrmCabbageStackSpot(u32 spot, s32* x, s32* y, s32* z) {
    // An unknown place falls back to the last one, whose offset is 0, so the caller still gets a
    // position inside the table.
    if (spot >= CABBAGE_STACK_PLACES) {
        PortLog("bramble: cabbage place %u refused", unsigned(spot));
        spot = CABBAGE_STACK_PLACES - 1;
    }
    *x = STACK_BASE_X + gBrmCabbageStackOffsets[spot][0];
    *y = STACK_BASE_Y + gBrmCabbageStackOffsets[spot][1];
    *z = gBrmCabbageStackOffsets[spot][2];
}

bool IsBrmCabbageGameActive() {
    // The game lies between two events: it opens with the wagon's and closes with Burrow's.
    return IsBrmEventDone(BRM_EVENT_WAGON) && !IsBrmEventDone(BRM_EVENT_BURROW) && s16(gBrmScrollY) >= 1274;
}

bool CanSpawnBrmCabbage() {
    s32 sx = s16(gBrmScrollX), sy = s16(gBrmScrollY);
    // The scroll window is narrower than the game's own test, which has no limits in x and no
    // lower edge.
    return IsBrmEventDone(BRM_EVENT_WAGON) && !IsBrambleOffScreen() && sx >= 2540 && sx <= 2698 && sy >= 1274 &&
           sy <= 1352;
}


static void task_brm_cabbage_0(void* work, const void*) {
    auto* w = static_cast<BrmCabbageWork*>(work);
    *w = BrmCabbageWork{};
    w->pos = {0x98300, 0x4D100, 0, 0};
    // Positive vz is downward, so the first update already bounces: 1228 + 51 = 1279 takes it
    // below the ground, and it leaves with -894.
    w->vz = 1228;
    // Gives 88 to 103 on a circle of 256 with 0 up and 64 right, so cabbages roll right and down,
    // about 34 to 55 degrees below level.
    w->angle = u8(88 + (GetRandom() & 15));
    w->speed = 460;
    w->state = BRM_CABBAGE_STATE_BOUNCE;
    w->stackIndex = CABBAGE_NOT_SENT;
    BrmSpriteInit(&w->sprite, BRM_FAMILY_CABBAGE, CABBAGE_TILE_BYTES);
    BrmSpriteShareTiles(&w->sprite);
    BrmSpriteSetRow(&w->sprite, BRM_CABBAGE_STATE_BOUNCE, ANIM_FLAG_LOOP);
    ColliderInit(&w->collider, COLLIDER_TYPE_BRAMBLE_OBJECT, 8, 16);
    w->colliderActive = 1;
    // Room for two: the shadow and the spark of a hit.
    TaskPoolInit(&w->tasks, 2);
    CreateBrmShadowscaleTask(&w->tasks, &w->pos, 128);
}

static bool CabbageOnScreen(const BrmCabbageWork* w) {
    s32 sx = (w->pos.x >> 8) - s16(gBrmScrollX), sy = ((w->pos.y + w->pos.z) >> 8) - s16(gBrmScrollY);
    return sx >= -16 && sx <= 256 && sy >= -36 && sy <= 196;
}

static void SendToStack(BrmCabbageWork* w) {
    if (w->task && IsTaskActive(w->task)) TaskDestroy(&w->tasks, w->task);
    w->task = TaskCreate(&w->tasks, &gTaskDescBrmSpark, &w->pos);
    w->state = BRM_CABBAGE_STATE_FLY_TO_STACK;
    BrmSpriteSetRow(&w->sprite, BRM_CABBAGE_STATE_FLY_TO_STACK, ANIM_FLAG_LOOP);
    m4aSongNumStart(222);
    w->moveTimer = 30;
    w->zTimer = 20;
    w->hopHeight = -8192;
    // Read before it is raised, so the first cabbage gets index 0. Once 14 are sent the count
    // stays there: later ones all have index 14 and a random place from 14 to 17.
    u16 n = GetBrmCabbageCount();
    w->stackIndex = n;
    u32 place = n < CABBAGE_PILE_MAX ? n : CABBAGE_PILE_MAX + (GetRandom() & 3);
    GetBrmCabbageStackSpot(place, &w->targetX, &w->targetY, &w->targetZ);
    if (n < CABBAGE_PILE_MAX) IncBrmCabbageCount();
    // Unregistered at once, so a cabbage in flight can't be hit again, and colliderActive at 0
    // keeps the destroy step from doing it a second time.
    ColliderUnregister(&w->collider);
    w->colliderActive = 0;
    if (BrmTraceOn()) PortLog("trace: bramble cabbage %u to place %u", unsigned(n), unsigned(place));
}

static u8 task_brm_cabbage_1(void* work, Task*) {
    auto* w = static_cast<BrmCabbageWork*>(work);
    switch (w->state) {
        case BRM_CABBAGE_STATE_BOUNCE:
            w->pos.x += w->speed * gSineTable[w->angle] / 256;
            w->pos.y -= w->speed * gSineTable[w->angle + 64] / 256;
            w->vz += 51;
            w->pos.z += w->vz;
            if (w->pos.z > 0) {
                w->pos.z = 0;
                // Each bounce keeps 179 / 256, about 70 percent, of the speed and turns it upward.
                w->vz = -((w->vz * 179) >> 8);
            }
            // It starts out of view, so being off screen ends it only after it has been seen once.
            if (CabbageOnScreen(w))
                w->wasOnScreen = 1;
            else if (w->wasOnScreen)
                return 0;
            if (w->colliderActive) ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
            if (gBrmAttackActive && w->colliderActive && BrmAttackHitsCollider(&w->collider)) SendToStack(w);
            break;
        case BRM_CABBAGE_STATE_FLY_TO_STACK:
            // The arc has two parts: 20 updates towards a point 32 pixels above the place, then 10
            // down to it. Together they make the 30 of moveTimer, so height and ground position
            // arrive on the same update.
            ApproachValue(&w->pos.z, w->hopHeight + w->targetZ, w->zTimer);
            if (w->zTimer > 0) w->zTimer--;
            if (w->zTimer == 0 && w->hopHeight < 0) {
                w->zTimer = 10;
                w->hopHeight = 0;
            }
            ApproachValue(&w->pos.x, w->targetX, w->moveTimer);
            ApproachValue(&w->pos.y, w->targetY, w->moveTimer);
            if (w->moveTimer > 0) w->moveTimer--;
            if (w->moveTimer == 0) {
                w->state = BRM_CABBAGE_STATE_LAND;
                BrmSpriteSetRow(&w->sprite, BRM_CABBAGE_STATE_LAND, 0);
            }
            break;
        case BRM_CABBAGE_STATE_LAND:
            // Index 13 is the fourteenth cabbage and the last of the pile. It starts the event as
            // it comes down, before its landing row has ended; extra cabbages have index 14 and
            // don't match.
            if (!IsBrmEventDone(BRM_EVENT_BURROW) && w->stackIndex == CABBAGE_PILE_MAX - 1)
                ExitBrambleModeForEvent(140, BRM_EVENT_BURROW, 83);
            if (BrmSpriteRowEnded(&w->sprite)) {
                w->state = BRM_CABBAGE_STATE_STACKED;
                BrmSpriteSetRow(&w->sprite, BRM_CABBAGE_STATE_STACKED, 0);
                w->sprite.anim.frames = nullptr;  // held still
                IncBrmCabbageLandedCount();
                // The ninth cabbage moves to the pile's base, as its new picture is placed from
                // there and not from its own spot. The sixth changes picture too but stays where
                // it landed.
                if (w->stackIndex == 8) {
                    w->pos.x = STACK_BASE_X;
                    w->pos.y = STACK_BASE_Y;
                    BrmSpriteSetGfx(&w->sprite, CABBAGE_GFX_LOWER_LAYERS);
                } else {
                    BrmSpriteSetGfx(&w->sprite, w->stackIndex == 5 ? CABBAGE_GFX_BOTTOM_LAYER : CABBAGE_GFX_SINGLE);
                }
            }
            break;
        case BRM_CABBAGE_STATE_STACKED:
            // Cabbages 0 to 4 go when the seventh has landed and 5 to 7 when the tenth has, by
            // which time the sixth and the ninth show their larger pictures. A limit of 0xFFFF
            // can't be passed, so the rest stay.
            if (w->stackIndex < 15 && GetBrmCabbageLandedCount() > gBrmCabbageRemoveCounts[w->stackIndex]) return 0;
            break;
        default: break;
    }
    BrmSpriteAnimate(&w->sprite);
    return 1;
}

static void task_brm_cabbage_2(void* work) {
    auto* w = static_cast<BrmCabbageWork*>(work);
    if (!CabbageOnScreen(w)) {
        BrmSpriteRelease(&w->sprite);
        return;
    }
    bool placed = w->state == BRM_CABBAGE_STATE_STACKED || w->state == BRM_CABBAGE_STATE_FLY_TO_STACK;
    // The upper places are drawn higher up, so their y would sort them wrongly among the rest.
    // 9672 is 4 * 1393 + 4100, the base row of the pile in pixels, and the table then puts place
    // 13 at -9676, in front of the others.
    u16 key = placed && w->stackIndex >= 9 && w->stackIndex <= 13
                  ? u16(-gBrmCabbageStackPriorities[w->stackIndex - 9] - 9672)
                  : BRM_KEY(w->pos.y >> 8, 4100);
    bool subPool = w->state != BRM_CABBAGE_STATE_STACKED && w->state != BRM_CABBAGE_STATE_LAND;
    // The shadow and spark are updated while drawing, so they pause when the cabbage is off screen
    // and are gone once it lands.
    if (subPool) TaskPoolUpdate(&w->tasks);
    DrawBrmFriend(&w->sprite, w->pos.x, w->pos.y + w->pos.z, 0x800, key, subPool ? &w->tasks : nullptr);
}

static void task_brm_cabbage_3(void* work) {
    auto* w = static_cast<BrmCabbageWork*>(work);
    DestroyBrmFriend(&w->sprite, &w->collider, w->colliderActive, &w->tasks);
}

extern const TaskDesc gTaskDescBrmCabbage = {"task_brm_cabbage", task_brm_cabbage_0, task_brm_cabbage_1,
                                             task_brm_cabbage_2, task_brm_cabbage_3, s32(sizeof(BrmCabbageWork))};

struct BrmCabbageBornWork {
    TaskPool tasks;
    u16 timer;
};
#define CABBAGE_POOL 32
#define CABBAGE_SPAWN_FRAMES 40

static void task_brm_cabbageborn_0(void* work, const void*) {
    auto* w = static_cast<BrmCabbageBornWork*>(work);
    *w = BrmCabbageBornWork{};
    // Cleared with each new spawner, so the pile starts empty again even if an earlier round had
    // put cabbages on it.
    sBrmCabbageCount = 0;
    sBrmCabbageLandedCount = 0;
    TaskPoolInit(&w->tasks, CABBAGE_POOL);
}

static u8 task_brm_cabbageborn_1(void* work, Task*) {
    auto* w = static_cast<BrmCabbageBornWork*>(work);
    // Throws are 40 updates apart: the timer is set to 40 and counted down in the same update, so
    // it is 0 again for the fortieth one after. Out of range it stays at 0, and the first throw
    // comes as soon as the view fits. A full pool costs one such wait too.
    if (w->timer == 0 && CanSpawnBrmCabbage()) {
        if (TaskCreate(&w->tasks, &gTaskDescBrmCabbage, nullptr) && BrmTraceOn())
            PortLog("trace: bramble cabbage thrown");
        w->timer = CABBAGE_SPAWN_FRAMES;
    }
    if (w->timer > 0) w->timer--;
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_cabbageborn_2(void* work) { TaskPoolDraw(&static_cast<BrmCabbageBornWork*>(work)->tasks); }
static void task_brm_cabbageborn_3(void* work) { TaskPoolDestroy(&static_cast<BrmCabbageBornWork*>(work)->tasks); }

extern const TaskDesc gTaskDescBrmCabbageborn = {"task_brm_cabbageborn", task_brm_cabbageborn_0,
                                                 task_brm_cabbageborn_1, task_brm_cabbageborn_2,
                                                 task_brm_cabbageborn_3, s32(sizeof(BrmCabbageBornWork))};

struct BrmCabbageAfterEventWork {
    BrmSprite sprite;
    BrmPos pos;
};

static void task_brm_cabbageafterevent_0(void* work, const void*) {
    auto* w = static_cast<BrmCabbageAfterEventWork*>(work);
    *w = BrmCabbageAfterEventWork{};
    w->pos = {STACK_BASE_X, STACK_BASE_Y, 0, 0};
    BrmSpriteInit(&w->sprite, BRM_FAMILY_CABBAGE, CABBAGE_TILE_BYTES);
    BrmSpriteShareTiles(&w->sprite);
    // One fixed picture stands for the whole pile, so there is nothing to animate and the update
    // just keeps the task alive.
    BrmSpriteSetGfx(&w->sprite, CABBAGE_GFX_PILE);
}
static u8 task_brm_cabbageafterevent_1(void*, Task*) { return 1; }
static void task_brm_cabbageafterevent_2(void* work) {
    auto* w = static_cast<BrmCabbageAfterEventWork*>(work);
    if (!InView(w->pos, 36, 16, 32, 32)) {
        BrmSpriteRelease(&w->sprite);
        return;
    }
    DrawBrmFriend(&w->sprite, w->pos.x, w->pos.y, 0x800, BRM_KEY(w->pos.y >> 8, 4100));
}
static void task_brm_cabbageafterevent_3(void* work) {
    // There is no collider to take off, hence the null and the 0.
    DestroyBrmFriend(&static_cast<BrmCabbageAfterEventWork*>(work)->sprite, nullptr, 0);
}

extern const TaskDesc gTaskDescBrmCabbageAfterEvent = {
    "task_brm_cabbageAfterEvent", task_brm_cabbageafterevent_0, task_brm_cabbageafterevent_1,
    task_brm_cabbageafterevent_2, task_brm_cabbageafterevent_3, s32(sizeof(BrmCabbageAfterEventWork))};
