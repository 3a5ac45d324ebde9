// The objects that stop or lure Bramble. Each holds its collider and, for
// attractions, its node only while in view.
#include "brm/brm_lures.h"

#include "brm/brm_bramble.h"
#include "brm/brm_friends_common.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "brm/brm_node.h"
#include "brm/brm_sprite.h"
#include "brm/brm_tasks.h"
#include "engine_math.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "random.h"

// Runs the things that stop, trap or draw Bramble, each as a task with init, update, draw and
// destroy steps. For objects with a collider, the draw step registers it when they come into view
// and drops it when they leave, and the update step learns of this through colliderActive. When
// Bramble touches or reaches such an object, the update posts a request with a position and leaves
// the reaction to him. Pit, trap balloon and honey pot then set their node's weight to 0. The last
// two balloon tasks have no collider and only move and draw their art.
#define SONG_PILE_HIT 326
#define SONG_POP 327

// ---- Shared view and collider steps ----

static void DrawArt(const BrmSprite* s, s32 sx, s32 sy, u16 key) { BrmSpriteDrawAt(s, sx, sy, nullptr, 0x800, key); }

// The active flag makes this repeatable: a draw step may call it every frame without setting up a
// live collider twice. Update steps read the same flag as a sign that the object is in view.
static void Register(Collider* c, u8* active, s32 type, u16 radius, u16 height, const BrmPos& p) {
    if (*active) return;
    ColliderInit(c, type, radius, height);
    ColliderSetPosition(c, p.x, p.y, p.z);
    *active = 1;
}

static void Unregister(Collider* c, u8* active) {
    if (*active) ColliderUnregister(c);
    *active = 0;
}

// Out of view an object holds no sprite memory, collider or node.
static void LeaveView(BrmSprite* s, Collider* c, u8* active, BrmNode* n) {
    // Runs on every draw while the object is away, so the release and the node removal have to
    // accept repeated calls.
    BrmSpriteRelease(s);
    Unregister(c, active);
    RemoveBrmNode(n);
}

// The 240 by 160 screen with 64 px of margin on each side: x from -64 to 304, y from -64 to 224.
bool IsBrmNearScreen(s32 x, s32 y) {
    s32 sx = BrmScreenX(x) + 64, sy = BrmScreenY(y) + 64;
    return sx >= 0 && sx <= 368 && sy >= 0 && sy <= 288;
}

// ---- Trap and pit ----

struct BrmTrapWork {
    BrmSprite art;
    BrmPos pos;
    Collider collider;
    TaskPool tasks;  // the pit's butterflies
    u8 colliderActive;
    u8 isPit;
    BrmNode node;
};

// Shared by trap and pit; only the pit gets a butterfly and a node. The art is loaded once here
// and kept while out of view, unlike that of the objects that use LeaveView, and the pit's node
// stays too.
static void InitTrap(BrmTrapWork* w, const void* arg, bool pit) {
    *w = BrmTrapWork{};
    w->pos = static_cast<const BrmSpawnArgs*>(arg)->pos;
    w->pos.z = 0;
    w->isPit = pit;
    u32 kind = pit ? BRM_LURE_ART_PIT : BRM_LURE_ART_TRAP;
    BrmSpriteLoadFamily(&w->art, kind, 256);
    BrmSpriteSetRow(&w->art, 0, 0);
    TaskPoolInit(&w->tasks, 1);
    if (pit) {
        BrmSpawnArgs place = {w->pos, 0};
        TaskCreate(&w->tasks, &gTaskDescBrmButterfly, &place);
        AddBrmNode(&w->node, 3600, &w->pos);
    }
}

static void task_brm_trap_0(void* work, const void* arg) { InitTrap(static_cast<BrmTrapWork*>(work), arg, false); }
static void task_brm_pit_0(void* work, const void* arg) { InitTrap(static_cast<BrmTrapWork*>(work), arg, true); }

static u8 task_brm_trap_1(void* work, Task*) {
    auto* w = static_cast<BrmTrapWork*>(work);
    // The request is posted again on each update for as long as he touches it.
    if (IsTouchedByBramble(&w->collider, w->colliderActive)) {
        PostBrambleRequest(BRAMBLE_REQUEST_TRAP, w->pos.x, w->pos.y);
        if (w->isPit) SetBrmNodeWeight(&w->node, 0);
    }
    if (w->isPit && w->colliderActive) TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_trap_2(void* work) {
    auto* w = static_cast<BrmTrapWork*>(work);
    s32 sx = BrmScreenX(w->pos.x), sy = BrmScreenY(w->pos.y);
    // A margin of 16 px around the screen. Without its collider a trap out of view cannot catch
    // him, and the return also skips drawing the butterfly.
    if (sx < -16 || sx > 256 || sy < -16 || sy > 176) {
        Unregister(&w->collider, &w->colliderActive);
        return;
    }
    Register(&w->collider, &w->colliderActive, COLLIDER_TYPE_BRAMBLE_OBJECT, 8, 16, w->pos);
    DrawArt(&w->art, sx, sy, 0xFFEF);  // behind standing objects
    if (w->isPit) TaskPoolDraw(&w->tasks);
}

static void task_brm_trap_3(void* work) {
    auto* w = static_cast<BrmTrapWork*>(work);
    // Also runs for a plain trap, whose node was zeroed but not added, so the removal has to
    // accept that.
    RemoveBrmNode(&w->node);
    DestroyBrmFriend(&w->art, &w->collider, w->colliderActive, &w->tasks);
}

extern const TaskDesc gTaskDescBrmTrap = {"task_brm_trap", task_brm_trap_0, task_brm_trap_1,
                                          task_brm_trap_2, task_brm_trap_3, s32(sizeof(BrmTrapWork))};
extern const TaskDesc gTaskDescBrmPitAndButterfly = {
    "task_brm_pitAndButterfly", task_brm_pit_0, task_brm_trap_1, task_brm_trap_2, task_brm_trap_3,
    s32(sizeof(BrmTrapWork))};

// ---- Trap balloon ----

struct BrmBalloonWork {
    BrmSprite art;
    BrmPos pos;
    Collider collider;
    BrmNode node;
    TaskPool tasks;     // shadow, spark, free balloon
    GbaPtr<Task> task;  // the shadow
    GbaPtr<Task> freeBalloonTask;
    u8 colliderActive;
    u8 angle;  // bobbing phase
    u8 popped;
};

// The pointer may outlast its task, so the check asks for an active task of the right name instead
// of testing for null.
static bool FreeBalloonLives(const BrmBalloonWork* w) {
    return IsTaskActiveNamed(w->freeBalloonTask, gTaskDescBrmFreeballoon.name);
}

static void task_brm_trapballoon_0(void* work, const void* arg) {
    auto* w = static_cast<BrmBalloonWork*>(work);
    *w = BrmBalloonWork{};
    w->pos = static_cast<const BrmSpawnArgs*>(arg)->pos;
    w->pos.z = 0;
    BrmSpriteInit(&w->art, BRM_LURE_ART_TRAP_BALLOON, 512);
    BrmSpriteSetRow(&w->art, 0, ANIM_FLAG_LOOP);
    TaskPoolInit(&w->tasks, 3);
    BrmShadowArgs shadow = {&w->pos, nullptr, 166};
    w->task = TaskCreate(&w->tasks, &gTaskDescBrmShadow, &shadow);
    // A random phase keeps several balloons from bobbing in step.
    w->angle = u8(GetRandom());
}

// Replaces the trap balloon with the free ones. The collider is disabled but stays registered, so
// colliderActive remains 1, which the update needs to notice that the free balloons are gone.
static void Pop(BrmBalloonWork* w) {
    BrmPos spark = w->pos;
    spark.z -= PX(16);
    TaskCreate(&w->tasks, &gTaskDescBrmSpark, &spark);
    SetBrmNodeWeight(&w->node, 0);
    ColliderSetDisabled(&w->collider, 1);
    if (IsTaskActiveNamed(w->task, gTaskDescBrmShadow.name)) TaskKill(&w->tasks, w->task);
    w->task = nullptr;
    w->popped = 1;
    // The new task copies this position when it is created, so the shift has to come first. The 8
    // px to the left match the offset the draw step gives the art.
    w->pos.x -= PX(8);
    w->pos.y += PX(16);
    w->freeBalloonTask = TaskCreate(&w->tasks, &gTaskDescBrmFreeballoon, &w->pos);
    m4aSongNumStart(SONG_POP);
    if (BrmTraceOn()) PortLog("trace: bramble balloon popped");
}

// In view, a popped balloon ends its task once the free ones have left. If Bramble walks into it
// on the way to his target, the request is posted and the task ends at once. Otherwise an attack
// may pop it. While the free balloons fly, only the pool runs.
static u8 task_brm_trapballoon_1(void* work, Task*) {
    auto* w = static_cast<BrmBalloonWork*>(work);
    if (w->colliderActive && !FreeBalloonLives(w)) {
        if (w->popped) return 0;  // its free balloon has flown off
        bool touching = IsTouchedByBramble(&w->collider, w->colliderActive);
        bool walking = IsBrambleWalkingToTarget();
        if (touching && walking) {
            PostBrambleRequest(BRAMBLE_REQUEST_TRAP_BALLOON, w->pos.x, w->pos.y);
            SetBrmNodeWeight(&w->node, 0);
            return 0;
        }
        // The attack point has to hit the collider in either case. Without an active attack,
        // Bramble must also be touching the balloon while not walking to a target.
        if (w->colliderActive && BrmAttackHitsCollider(&w->collider) && (gBrmAttackActive || (touching && !walking)))
            Pop(w);
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_trapballoon_2(void* work) {
    auto* w = static_cast<BrmBalloonWork*>(work);
    // After a pop this block is skipped for good, and LeaveView with it. Otherwise scrolling away
    // would clear colliderActive, and the update could not reach the return that ends the task.
    if (!FreeBalloonLives(w) && !w->popped) {
        BrmSpriteAnimate(&w->art);
        // The phase wraps at 256, so one bob takes 128 draws.
        w->angle = u8(w->angle + 2);
        s32 sx = BrmScreenX(w->pos.x) - 8;
        s32 sy = BrmScreenY(w->pos.y) + 18 + 2 * gSineTable[w->angle] / 256 + (w->pos.z >> 8);
        if (IsRectOutsideScreen(sx, sy, 64, 8, 24, 24)) {
            LeaveView(&w->art, &w->collider, &w->colliderActive, &w->node);
        } else {
            // A clear flag means the balloon has just come into view: art, collider and node are
            // taken up together, as LeaveView gives them up together.
            if (!w->colliderActive) {
                BrmSpriteLoad(&w->art);
                Register(&w->collider, &w->colliderActive, COLLIDER_TYPE_BRAMBLE_OBJECT, 8, 16, w->pos);
                AddBrmNode(&w->node, 1024, &w->pos);
            }
            DrawArt(&w->art, sx, sy, BrmDepthKey(w->pos.y));
        }
    }
    TaskPoolDraw(&w->tasks);
}

static void task_brm_trapballoon_3(void* work) {
    auto* w = static_cast<BrmBalloonWork*>(work);
    RemoveBrmNode(&w->node);
    DestroyBrmFriend(&w->art, &w->collider, w->colliderActive, &w->tasks);
}

extern const TaskDesc gTaskDescBrmTrapballoon = {"task_brm_trapballoon", task_brm_trapballoon_0,
                                                 task_brm_trapballoon_1, task_brm_trapballoon_2,
                                                 task_brm_trapballoon_3, s32(sizeof(BrmBalloonWork))};

// ---- Honey pot ----

struct BrmHoneyWork {
    BrmSprite art;
    BrmPos pos;   // the pot
    BrmPos pos2;  // where Bramble must stand
    BrmPos pos3;  // the pot's anchor while eaten
    // A box of 1 px each way around pos2, tested by AtSpot.
    BrmPos minPos, maxPos;
    Collider collider;
    BrmNode node;
    u32 state;  // BrmHoneyState
    TaskPool tasks;
    u16 timer;
    u8 colliderActive;
};

#define HONEY_EAT_ROW 3

static void task_brm_honey_0(void* work, const void* arg) {
    auto* w = static_cast<BrmHoneyWork*>(work);
    *w = BrmHoneyWork{};
    w->pos = static_cast<const BrmSpawnArgs*>(arg)->pos;
    w->pos.z = 0;
    BrmSpriteInit(&w->art, BRM_LURE_ART_HONEY, 512);
    BrmSpriteSetRow(&w->art, HONEY_EAT_ROW, 0);
    w->pos2 = w->pos;
    // The spot is 11 px right of the pot and 10 px above it on the page. FollowEating uses the
    // reverse offset to put the pot beside Bramble.
    w->pos2.x += 2816;
    w->pos2.y -= 2560;
    w->minPos = w->maxPos = w->pos2;
    w->minPos.x -= 256, w->minPos.y -= 256;
    w->maxPos.x += 256, w->maxPos.y += 256;
    TaskPoolInit(&w->tasks, 1);
    CreateBrmShadowscaleTask(&w->tasks, &w->pos, 204);
    w->state = BRM_HONEY_STATE_WAIT_BRAMBLE;
}

// Offsets count from the anchor pos3, not from the current place, so a graphic shown over several
// updates does not carry the pot further each time. An up of 16 gives z = -4096.
static void PlacePot(BrmHoneyWork* w, s32 dx, s32 dy, s32 up) {
    w->pos.x = w->pos3.x + PX(dx);
    w->pos.y = w->pos3.y + PX(dy);
    w->pos.z = -PX(up);
}

// The pot follows Bramble's eating by the graphic shown.
static void FollowEating(BrmHoneyWork* w) {
    u16 g = AnimGetGfxIndex(&w->art.anim);
    // Graphic 1 sets the anchor that the later graphics build on, so it has to be shown before
    // them. Without a Bramble the pot keeps its x and y and is its own anchor.
    if (g == 1) {
        if (gBramblePos != nullptr) {
            w->pos.x = gBramblePos->x - PX(11);
            w->pos.y = gBramblePos->y + PX(10);
        }
        w->pos.z = 0;
        w->pos3 = w->pos;
    } else if (g >= 2 && g <= 6) {
        PlacePot(w, 2, 0, 2);
    } else if (g == 7) {
        PlacePot(w, -2, -5, 11);
    } else if (g == 8) {
        // The gauge is filled at this point of the meal, not at its end, and is held full while
        // the graphic is shown.
        gBrambleGauge = BRM_GAUGE_FULL;
        gBrambleGaugeTimer = BRM_GAUGE_TIMER_FULL;
        PlacePot(w, 10, -9, 16);
    } else if (g == 9) {
        PlacePot(w, 2, 0, 3);
    } else if (g == 10) {
        PlacePot(w, 2, 0, 1);
    } else if (g >= 11 && g <= 13) {
        PlacePot(w, 0, 0, 0);
        // Counts updates over the last graphics; the draw step blinks the pot by it.
        w->timer++;
    }
}

// Both ends belong to the box: 256 units (1 px) from pos2 still counts, 257 does not.
static bool AtSpot(const BrmHoneyWork* w, const BrmPos* b) {
    return b->x >= w->minPos.x && b->x <= w->maxPos.x && b->y >= w->minPos.y && b->y <= w->maxPos.y;
}

// The states run one way: wait until he stands on the spot, wait until he reports an eating row,
// then play that row out. Returning 0 at its end finishes the task.
static u8 task_brm_honey_1(void* work, Task*) {
    auto* w = static_cast<BrmHoneyWork*>(work);
    switch (w->state) {
        case BRM_HONEY_STATE_WAIT_BRAMBLE:
            // Out of view the pot neither attracts nor can be eaten.
            if (w->colliderActive && gBramblePos != nullptr && AtSpot(w, gBramblePos)) {
                PostBrambleRequest(BRAMBLE_REQUEST_HONEY, w->pos2.x, w->pos2.y);
                SetBrmNodeWeight(&w->node, 0);
                w->state = BRM_HONEY_STATE_WAIT_EAT;
            }
            break;
        case BRM_HONEY_STATE_WAIT_EAT: {
            u8 row = GetBrambleHoneyAnim();
            // Above 2 there is no row to play yet, so the pot keeps its look and asks again on the
            // next update. This break leaves only the switch; the shadow is still updated.
            if (row > 2) break;
            BrmSpriteSetRow(&w->art, row, 0);
            BrmSpriteAnimate(&w->art);
            w->state = BRM_HONEY_STATE_EATEN;
            break;
        }
        default:
            BrmSpriteAnimate(&w->art);
            if (BrmSpriteRowEnded(&w->art)) return 0;
            FollowEating(w);
            break;
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_honey_2(void* work) {
    auto* w = static_cast<BrmHoneyWork*>(work);
    s32 sx = BrmScreenX(w->pos.x), sy = BrmScreenY(w->pos.y + w->pos.z);
    if (IsRectOutsideScreen(sx, sy, 24, 8, 16, 16)) {
        LeaveView(&w->art, &w->collider, &w->colliderActive, &w->node);
    } else {
        if (!w->colliderActive) {
            BrmSpriteLoad(&w->art);
            Register(&w->collider, &w->colliderActive, COLLIDER_TYPE_BRAMBLE_OBJECT, 8, 16, w->pos);
            // Once he has reached the pot the node is not added again, so coming back into view
            // does not make it attract him anew. The node is placed at pos2, where he must stand,
            // not at the pot.
            if (w->state == BRM_HONEY_STATE_WAIT_BRAMBLE) AddBrmNode(&w->node, 8100, &w->pos2);
        }
        // The pot moves while it is eaten, and Register places the collider only on entering view.
        ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
        // Blinks by leaving out odd counts above 29: 30 is drawn, 31 is not, 32 is.
        if (!(w->timer > 29 && (w->timer & 1))) DrawArt(&w->art, sx, sy, BrmDepthKey(w->pos.y));
    }
    TaskPoolDraw(&w->tasks);
}

static void task_brm_honey_3(void* work) {
    auto* w = static_cast<BrmHoneyWork*>(work);
    RemoveBrmNode(&w->node);
    DestroyBrmFriend(&w->art, &w->collider, w->colliderActive, &w->tasks);
}

extern const TaskDesc gTaskDescBrmHoney = {"task_brm_honey", task_brm_honey_0, task_brm_honey_1,
                                           task_brm_honey_2, task_brm_honey_3, s32(sizeof(BrmHoneyWork))};

// ---- Leaf pile ----

u16 GetRandomBrmPileStage() {
    // Four shares of ten values each: r = 17 gives 17 / 10 * 2 = 2, and 30 to 39 give the named
    // stage.
    u32 r = GetRandom() % 40;
    return r < 30 ? u16((r / 10) * 2) : u16(BRM_PILE_STAGE_HEIGHT_1);
}

// A hit moves the pile to the next lower band. The bands 0, 1 to 2, 3 to 4 and above are those of
// GetBrmPileHeight, so the two functions have to change together.
u16 NextBrmPileStage(u16 stage) {
    if (stage == 0) return BRM_PILE_STAGE_HIT_TO_3;
    if (stage <= 2) return BRM_PILE_STAGE_HIT_TO_2;
    if (stage <= 4) return BRM_PILE_STAGE_HIT_TO_1;
    return BRM_PILE_STAGE_FLAT;
}

// In pixels, used for both the collider's height and the place of the spark.
s32 GetBrmPileHeight(u16 stage) {
    if (stage == 0) return 32;
    if (stage <= 2) return 24;
    if (stage <= 4) return 16;
    return 9;
}

struct BrmPileWork {
    BrmSprite art;
    BrmPos pos;
    Collider collider;
    BrmNode node;
    u16 stage;  // BrmPileStage, also the row shown
    TaskPool tasks;
    GbaPtr<Task> task;  // its spark
    u8 colliderActive;
};

static void task_brm_pile_0(void* work, const void* arg) {
    auto* w = static_cast<BrmPileWork*>(work);
    *w = BrmPileWork{};
    const auto* args = static_cast<const BrmPileArgs*>(arg);
    w->pos = args->pos;
    w->pos.z = 0;
    u32 stage = args->stage;
    // The stage also selects the animation row, so a value beyond the known ones is replaced
    // before it gets there.
    if (stage > BRM_PILE_STAGE_RANDOM) {
        PortLog("bramble: pile stage %u refused; random", unsigned(stage));
        stage = BRM_PILE_STAGE_RANDOM;
    }
    w->stage = stage == BRM_PILE_STAGE_RANDOM ? GetRandomBrmPileStage() : u16(stage);
    BrmSpriteInit(&w->art, BRM_LURE_ART_PILE, 768);
    BrmSpriteSetRow(&w->art, w->stage, 0);
    TaskPoolInit(&w->tasks, 1);
}

static void HitPile(BrmPileWork* w) {
    // The pool holds one task, so a spark still playing has to go before the next can be created.
    if (IsTaskActiveNamed(w->task, gTaskDescBrmSpark.name)) TaskKill(&w->tasks, w->task);
    BrmPos top = w->pos;
    // Uses the stage from before the hit, so the spark appears on top of the old pile: 32 px, or z
    // = -8192, at stage 0.
    top.z -= PX(GetBrmPileHeight(w->stage));
    w->task = TaskCreate(&w->tasks, &gTaskDescBrmSpark, &top);
    w->stage = NextBrmPileStage(w->stage);
    BrmSpriteSetRow(&w->art, w->stage, 0);
    m4aSongNumStart(SONG_PILE_HIT);
    if (BrmTraceOn()) PortLog("trace: bramble pile stage %u", unsigned(w->stage));
    if (w->stage == BRM_PILE_STAGE_FLAT) {
        // A flat pile gives up collider and node for good, since the draw step registers only
        // piles that are not flat.
        Unregister(&w->collider, &w->colliderActive);
        RemoveBrmNode(&w->node);
    } else {
        ColliderSetHeight(&w->collider, u16(GetBrmPileHeight(w->stage)));
    }
}

static u8 task_brm_pile_1(void* work, Task*) {
    auto* w = static_cast<BrmPileWork*>(work);
    if (w->stage != BRM_PILE_STAGE_FLAT && w->colliderActive) {
        if (ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_BRAMBLE))
            PostBrambleRequest(BRAMBLE_REQUEST_BLOCKED, w->pos.x, w->pos.y);
        // An attack can stay active over several updates. Waiting for the current row to end keeps
        // these from knocking the pile down one stage per update.
        if (gBrmAttackActive && BrmAttackHitsCollider(&w->collider) && BrmSpriteRowEnded(&w->art)) HitPile(w);
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_pile_2(void* work) {
    auto* w = static_cast<BrmPileWork*>(work);
    s32 sx = BrmScreenX(w->pos.x), sy = BrmScreenY(w->pos.y);
    // The margin is 36 px above and below but 16 px at the sides, as a pile stands up to 32 px
    // high.
    if (sx < -16 || sx > 256 || sy < -36 || sy > 196) {
        LeaveView(&w->art, &w->collider, &w->colliderActive, &w->node);
    } else {
        BrmSpriteAnimate(&w->art);
        // Called on every draw in view, because a flat pile keeps colliderActive at 0 and the flag
        // cannot tell whether its art is loaded.
        BrmSpriteLoad(&w->art);
        if (w->stage != BRM_PILE_STAGE_FLAT) {
            if (!w->colliderActive) {
                Register(&w->collider, &w->colliderActive, COLLIDER_TYPE_PLATFORM, 4, u16(GetBrmPileHeight(w->stage)),
                         w->pos);
                AddBrmNode(&w->node, 576, &w->pos);
            }
            DrawArt(&w->art, sx, sy, BrmDepthKey(w->pos.y));
        } else {
            // Flat leaves do not sort by y; this fixed key lies behind even the trap's 0xFFEF.
            DrawArt(&w->art, sx, sy, 0xFFF1);
        }
    }
    TaskPoolDraw(&w->tasks);
}

static void task_brm_pile_3(void* work) {
    auto* w = static_cast<BrmPileWork*>(work);
    BrmSpriteRelease(&w->art);
    Unregister(&w->collider, &w->colliderActive);
    RemoveBrmNode(&w->node);
    TaskPoolDestroy(&w->tasks);
}

extern const TaskDesc gTaskDescBrmPile = {"task_brm_pile", task_brm_pile_0, task_brm_pile_1,
                                          task_brm_pile_2, task_brm_pile_3, s32(sizeof(BrmPileWork))};

// ---- Vegetable patch ----

struct BrmVegetableWork {
    BrmSprite art;
    BrmPos pos;
    Collider collider;
    u8 colliderActive;
};

static void task_brm_vegetable_0(void* work, const void*) {
    auto* w = static_cast<BrmVegetableWork*>(work);
    *w = BrmVegetableWork{};
    // There is one fixed place for the patch, so init ignores its argument and needs no spawn
    // record.
    w->pos = {BRM_VEGETABLE_X, BRM_VEGETABLE_Y, 0, 0};
    BrmSpriteInit(&w->art, BRM_LURE_ART_VEGETABLE, 1024);
    BrmSpriteSetRow(&w->art, 0, ANIM_FLAG_LOOP);
}

static u8 task_brm_vegetable_1(void* work, Task*) {
    auto* w = static_cast<BrmVegetableWork*>(work);
    // The patch only blocks: it has no node to attract him and checks for no attacks.
    if (IsTouchedByBramble(&w->collider, w->colliderActive))
        PostBrambleRequest(BRAMBLE_REQUEST_BLOCKED, w->pos.x, w->pos.y);
    return 1;
}

static void task_brm_vegetable_2(void* work) {
    auto* w = static_cast<BrmVegetableWork*>(work);
    s32 sx = BrmScreenX(w->pos.x), sy = BrmScreenY(w->pos.y);
    if (IsRectOutsideScreen(sx, sy, 32, 40, 48, 48)) {
        BrmSpriteRelease(&w->art);
        Unregister(&w->collider, &w->colliderActive);
        return;
    }
    BrmSpriteLoad(&w->art);
    // A platform like the pile, but much wider and only 12 px high.
    Register(&w->collider, &w->colliderActive, COLLIDER_TYPE_PLATFORM, 38, 12, w->pos);
    DrawArt(&w->art, sx, sy, BrmDepthKey(w->pos.y));
}

static void task_brm_vegetable_3(void* work) {
    auto* w = static_cast<BrmVegetableWork*>(work);
    BrmSpriteRelease(&w->art);
    Unregister(&w->collider, &w->colliderActive);
}

extern const TaskDesc gTaskDescBrmVegetable = {"task_brm_vegetable", task_brm_vegetable_0,
                                               task_brm_vegetable_1, task_brm_vegetable_2,
                                               task_brm_vegetable_3, s32(sizeof(BrmVegetableWork))};

// ---- Bramble's balloon ----

struct BrmBalloonObjWork {
    BrmSprite art;
    GbaPtr<BrmPos> pos;  // followed
};

// Keeps the pointer it is given, so the position must outlive the task. The art is chosen once, by
// an exact match of the starting place with the Strix balloon's, and later movement does not
// change it.
static void task_brm_balloon_0(void* work, const void* arg) {
    auto* w = static_cast<BrmBalloonObjWork*>(work);
    *w = BrmBalloonObjWork{};
    auto* pos = const_cast<BrmPos*>(static_cast<const BrmPos*>(arg));
    w->pos = pos;
    bool strix = pos->x == BRM_STRIX_BALLOON_X && pos->y == BRM_STRIX_BALLOON_Y;
    u32 kind = strix ? BRM_LURE_ART_STRIX_BALLOON : BRM_LURE_ART_BALLOON;
    BrmSpriteLoadFamily(&w->art, kind, 512);
    BrmSpriteSetRow(&w->art, 0, ANIM_FLAG_LOOP);
}

static u8 task_brm_balloon_1(void* work, Task*) {
    auto* w = static_cast<BrmBalloonObjWork*>(work);
    BrmSpriteAnimate(&w->art);
    return 1;
}

static void task_brm_balloon_2(void* work) {
    auto* w = static_cast<BrmBalloonObjWork*>(work);
    const BrmPos* p = w->pos;
    s32 sx = BrmScreenX(p->x), sy = BrmScreenY(p->y + p->z);
    // Allows 16 px around the screen, sx from -16 to 256 and sy from -16 to 176. The art stays
    // loaded while out of view.
    if (sx + 16 < 0 || sx + 16 > 272 || sy + 16 < 0 || sy + 16 > 192) return;
    DrawArt(&w->art, sx, sy, BrmDepthKey(p->y));
}

static void task_brm_balloon_3(void* work) { BrmSpriteRelease(&static_cast<BrmBalloonObjWork*>(work)->art); }

extern const TaskDesc gTaskDescBrmBalloon = {"task_brm_balloon", task_brm_balloon_0, task_brm_balloon_1,
                                             task_brm_balloon_2, task_brm_balloon_3, s32(sizeof(BrmBalloonObjWork))};

// ---- Free balloon ----

struct BrmFreeSprite {
    BrmSprite art;
    s32 x, y;  // 8.8, height folded into y
    s32 sx, sy;
    // Zero until the first update, so a draw before that shows nothing and uses no unset screen
    // position.
    u8 visible;
};

struct BrmFreeBalloonWork {
    BrmFreeSprite sprites[2];
    // Copies of the starting place, so the flight does not depend on the caller's position
    // afterwards.
    BrmPos pos3, pos5;
    u16 timer;
};

static void task_brm_freeballoon_0(void* work, const void* arg) {
    auto* w = static_cast<BrmFreeBalloonWork*>(work);
    *w = BrmFreeBalloonWork{};
    const auto* src = static_cast<const BrmPos*>(arg);
    w->pos3 = w->pos5 = *src;
    for (u32 i = 0; i < 2; i++) {
        u32 kind = BRM_LURE_ART_FREE_BALLOON_1 + i;
        BrmSpriteLoadFamily(&w->sprites[i].art, kind, 512);
        BrmSpriteSetRow(&w->sprites[i].art, 0, ANIM_FLAG_LOOP);
    }
}

// Works out the place from start and t instead of adding steps up. It drifts 1 px sideways per
// update and climbs t * t / 32 px: at t = 16 that is 16 px aside and 16 * 16 * 8 = 2048, or 8 px
// up.
static void PlaceFree(BrmFreeSprite* s, const BrmPos& start, s32 t, s32 dir) {
    s->x = start.x + dir * PX(t);
    s->y = start.y + start.z - t * t * 8;
    s->sx = BrmScreenX(s->x);
    s->sy = BrmScreenY(s->y);
    // The same 64 px margin as in IsBrmNearScreen; out of it the art is not animated either.
    s->visible = s->sx >= -64 && s->sx <= 304 && s->sy >= -64 && s->sy <= 224;
    if (s->visible) BrmSpriteAnimate(&s->art);
}

static u8 task_brm_freeballoon_1(void* work, Task*) {
    auto* w = static_cast<BrmFreeBalloonWork*>(work);
    s32 t = ++w->timer;
    PlaceFree(&w->sprites[0], w->pos3, t, 1);
    // The second balloon holds its place through update 5 and then drifts left, while the first
    // has gone right from the start.
    PlaceFree(&w->sprites[1], w->pos5, t > 5 ? t - 5 : 0, -1);
    // The task lives until both balloons are out of view. The trap balloon that created it waits
    // for this before it ends itself.
    return w->sprites[0].visible || w->sprites[1].visible;
}

static void task_brm_freeballoon_2(void* work) {
    auto* w = static_cast<BrmFreeBalloonWork*>(work);
    for (const BrmFreeSprite& s : w->sprites)
        if (s.visible) DrawArt(&s.art, s.sx, s.sy, BrmDepthKey(s.y));
}

static void task_brm_freeballoon_3(void* work) {
    auto* w = static_cast<BrmFreeBalloonWork*>(work);
    for (BrmFreeSprite& s : w->sprites) BrmSpriteRelease(&s.art);
}

extern const TaskDesc gTaskDescBrmFreeballoon = {"task_brm_freeballoon", task_brm_freeballoon_0,
                                                 task_brm_freeballoon_1, task_brm_freeballoon_2,
                                                 task_brm_freeballoon_3, s32(sizeof(BrmFreeBalloonWork))};
