// Bramble's task: his rows and palettes, the frame (floor, target node,
// action, gauge, row, step sounds), his depth key and shadow, and the record
// he leaves behind.
#include "brm/brm_bramble.h"
#include "brm/brm_friends.h"
#include "brm/brm_keldan.h"
#include "brm/brm_map.h"
#include "brm/brm_mode.h"
#include "brm/brm_sprite.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "port/port.h"

// Runs the bear for as long as he is in the world: the first task function restores position,
// action and gauge from the stored state, and the last writes them back. On each update the floor
// and target node are found first, the action code runs on them, and the row, step sounds,
// collider and sub tasks follow from the result. Drawing works out two sort keys, his own and his
// shadow's, and passes the second to the shadow task through shadowInfo.
#define RADIUS 6
#define SLEEP_RADIUS 14
#define HEIGHT 16
#define START_ANGLE 45
#define DEPTH_BASE 4100
#define SONG_STEP_A 926
#define SONG_STEP_B 927
#define CHASE_OVER_X 0x7F700
#define CHASE_OVER_Y 0x47E00
#define DESCENT_DROP 8192

// ---- Rows and palettes ----

static bool LoopingRow(s32 action) {
    return (action >= BRAMBLE_ACTION_WALK && action <= BRAMBLE_ACTION_STUMP_WALK) ||
           action == BRAMBLE_ACTION_STRIX_DESCENT || action == BRAMBLE_ACTION_SLEEP || action == BRAMBLE_ACTION_THINK ||
           action == BRAMBLE_ACTION_BALLOON || action == BRAMBLE_ACTION_STRIX_BALLOON;
}

static bool HidesShadow(s32 action) {
    return action == BRAMBLE_ACTION_STUMP_CLIMB || action == BRAMBLE_ACTION_WAGON_CLIMB ||
           (action >= BRAMBLE_ACTION_SIT_DOWN && action <= BRAMBLE_ACTION_STAND_UP) ||
           action == BRAMBLE_ACTION_SIT_FOR_HONEY;
}

// The row for an action and his facing; head rows for the idle kinds.
static u16 RowFor(BrambleWork* w, s32 action, bool* loop) {
    *loop = LoopingRow(action);
    BrambleDir dir = {0, 0};
    s32 rowAction = action;
    switch (action) {
        case BRAMBLE_ACTION_WALK:
        case BRAMBLE_ACTION_WALK_AWAY:
        case BRAMBLE_ACTION_STUMP_WALK:
        case BRAMBLE_ACTION_TRAP_FALL: dir = SetBrambleDir8(w->angle); break;
        case BRAMBLE_ACTION_FLEE_BEES_1:
        case BRAMBLE_ACTION_FLEE_BEES_2: dir = SetBrambleDir3(w->angle); break;
        case BRAMBLE_ACTION_TRIP:
        case BRAMBLE_ACTION_GET_UP: dir = SetBrambleDir5Left(w->angle); break;
        case BRAMBLE_ACTION_STUMP_JUMP:
        case BRAMBLE_ACTION_STUMP_CLIMB: dir = SetBrambleDir2(w->angle); break;
        case BRAMBLE_ACTION_WAGON_CLIMB:
            dir = SetBrambleDir2(w->angle);
            if (w->leavingWagon || IsBrmEventDone(BRM_EVENT_WAGON)) rowAction = BRAMBLE_ACTION_STUMP_CLIMB;
            break;
        default:
            // The descent and the rows from SIT_FOR_HONEY on use a single unmirrored column, so
            // dir stays {0, 0}. SIT_DOWN to THINK_END keep column 0 too but can be mirrored. What
            // is left, such as idle and looking, gets a head row.
            if (action == BRAMBLE_ACTION_STRIX_DESCENT || action >= BRAMBLE_ACTION_SIT_FOR_HONEY) break;
            if (action >= BRAMBLE_ACTION_SIT_DOWN) {
                dir.flipped = IsAngleFacingRight(w->angle);
                break;
            }
            dir = SetBrambleDir5Right(w->angle);
            w->dirIndex = dir.column;
            w->flipped = dir.flipped;
            *loop = true;
            return BRM_BRAMBLE_HEAD_ROW(dir.column, GetBrambleLookColumn(w));
    }
    w->dirIndex = dir.column;
    w->flipped = dir.flipped;
    return BRM_BRAMBLE_ROW(rowAction, dir.column);
}

void SetBrambleAnimation(BrambleWork* w, s32 action) {
    ColliderSetRadius(&w->collider, action == BRAMBLE_ACTION_SLEEP ? SLEEP_RADIUS : RADIUS);
    // Raised here but not lowered; task_brm_bramble_1 clears it before the action runs, so the
    // shadow comes back once a climb is over.
    if (HidesShadow(action)) w->hideShadow = 1;
    bool loop;
    u16 id = RowFor(w, action, &loop);
    // Starting the same row again on each update would hold him on its first frame. The NO_ROW
    // test lets the very first call through whatever animId holds.
    if (w->animAction != BRAMBLE_NO_ROW && w->anim.animId == id) return;
    u16 flags = loop ? ANIM_FLAG_LOOP : 0;
    // The same action with another row means he has turned, so the frame carries over and his
    // stride does not jump back to its start.
    if (w->animAction == action) flags |= ANIM_FLAG_KEEP_FRAME;
    w->animAction = u16(action);
    StartBrmFamilyRow(&w->anim, BRM_FAMILY_BRAMBLE, id, flags);
}

void LoadBramblePaletteColours(BrambleWork* w) {
    u32 src = GetBrmFamilyPaletteSource(BRM_FAMILY_BRAMBLE, w->paletteId);
    if (w->palette && src) UpdateAllocatedObjPalette(w->palette, GBA_PTR(const void, src));
}

// ---- Task ----

static void task_brm_bramble_0(void* work, const void*) {
    auto* w = static_cast<BrambleWork*>(work);
    *w = BrambleWork{};
    SetBrmBrambleWork(w);
    GetBrmStateGauge(&gBrambleGauge, &gBrambleGaugeTimer);
    if (gBrambleGauge > BRM_GAUGE_FULL) {
        PortLog("bramble: stored gauge %u clamped to 3", unsigned(gBrambleGauge));
        gBrambleGauge = BRM_GAUGE_FULL;
    }
    w->targetNode = nullptr;
    gBrambleRequest = BRAMBLE_REQUEST_NONE;
    w->angle = w->lookAngle = w->lookTarget = START_ANGLE;
    w->dirIndex = SetBrambleDir5Right(START_ANGLE).column;
    w->animAction = BRAMBLE_NO_ROW;
    s32 action;
    GetBrmStateBramble(&w->pos, &action);
    w->pos.ground = 0;
    if (action < 0 || action >= BRAMBLE_ACTION_COUNT) {
        PortLog("bramble: stored action %d unknown; idle", int(action));
        action = BRAMBLE_ACTION_IDLE;
    }
    w->targetX = w->pos.x;
    w->targetY = w->pos.y;
    gBramblePos = &w->pos;
    w->tiles = LoadBrmFamilyTiles(BRM_FAMILY_BRAMBLE, BRM_BRAMBLE_TILE_BYTES);
    w->palette = AllocObjPalette(BRM_FAMILY_PALETTE_BYTES);
    w->paletteId = BRAMBLE_PALETTE_NORMAL;
    LoadBramblePaletteColours(w);
    AnimInit(&w->anim, nullptr, nullptr);
    TaskPoolInit(&w->tasks, BRAMBLE_SUB_TASKS);
    BrmShadowArgs shadow = {&w->pos, &w->shadowInfo, 256};
    if (TaskCreate(&w->tasks, &gTaskDescBrmShadowdodai, &shadow) == nullptr)
        PortLog("bramble: no room for Bramble's shadow");
    ColliderInit(&w->collider, COLLIDER_TYPE_BRAMBLE, RADIUS, HEIGHT);
    w->action = action;
    SetBrambleAction(w, action);
    // Uses w->action, not the local, so a change made by SetBrambleAction is shown too.
    SetBrambleAnimation(w, w->action);
    w->gfx = AnimGetGfx(&w->anim);
    ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
    w->groundZ = GetBrmGroundZ(&w->collider, &w->pos, &w->onCollider);
    if (BrmTraceOn()) PortLog("trace: bramble bear at (%d, %d)", int(w->pos.x >> 8), int(w->pos.y >> 8));
}

static u8 task_brm_bramble_1(void* work, Task*) {
    auto* w = static_cast<BrambleWork*>(work);
    w->groundZ = GetBrmGroundZ(&w->collider, &w->pos, &w->onCollider);
    BrmNode* node = IsBrambleInSearchWindow(&w->pos) ? FindBrambleTargetNode(&w->pos) : nullptr;
    w->hideShadow = 0;
    UpdateBrambleAction(w, node);
    UpdateBrambleGauge(w);
    SetBrambleAnimation(w, w->action);
    // Checked before AnimUpdate moves the row on. Without the timer test the sound would start
    // again on each update that frame 3 or 9 stays up.
    if ((w->action == BRAMBLE_ACTION_WALK || w->action == BRAMBLE_ACTION_STUMP_WALK) && w->anim.frames &&
        w->anim.timer == 0) {
        u16 frame = AnimGetFrame(&w->anim);
        if (frame == 9) m4aSongNumStart(SONG_STEP_A);
        if (frame == 3) m4aSongNumStart(SONG_STEP_B);
    }
    w->gfx = AnimUpdate(&w->anim);
    ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

// ---- Depth ----

struct BrambleKeys {
    // Smaller keys sort in front, so a shadow placed with him gets his key plus 1. A shadow key of
    // 0 is also what a hidden shadow sends.
    u16 key;
    u16 shadow;
    s32 shadowZ;
};

static bool AbovePlayer(const BrambleWork* w) {
    const BrmPos* player = GetBrmKeldanPos();
    return player != nullptr && w->pos.y < player->y;
}

// The box reaches 61 pixels left, 67 right, 31 up and 56 down from the wagon, edges included: 67 *
// 256 is 17152, and 17153 is the first value outside.
static bool OutsideNearWagonBox(s32 X, s32 Y) { return X >= 17153 || X <= -15617 || Y >= 14337 || Y <= -7937; }

static BrambleKeys GetBrambleKeys(const BrambleWork* w) {
    const BrmPos& p = w->pos;
    u16 frame = AnimGetFrame(&w->anim);
    u16 wagon = GetBrmWagonPriority(), wagon2 = GetBrmWagonPriority2();
    if (IsBrambleWorkOnWagon(w)) return {u16(wagon - 4), u16(wagon - 3), 0};
    if (w->action == BRAMBLE_ACTION_STUMP_CLIMB && w->dirIndex == 1) {
        // Sorted by the requested spot, not by his own y. From frame 5 the key is 2 lower and the
        // shadow is dropped, which moves him forward partway through the climb.
        s32 k = -4 * ((gBrambleRequestY >> 8) - 5);
        if (frame >= 5) return {u16(k - 4101), 0, 0};
        return {u16(k - 4099), u16(k - 4098), 0};
    }
    s32 wx, wy;
    GetBrmWagonPos(&wx, &wy);
    s32 X = p.x - wx, Y = p.y - wy;
    if (OutsideNearWagonBox(X, Y)) {
        if (!w->onCollider) {
            // Four key steps per pixel of y: at 1150 pixels k is -8700, which wraps to 56836 as a
            // u16.
            s32 k = -4 * (p.y >> 8) - DEPTH_BASE;
            return {u16(k), u16(p.ground != 0 ? 0 : 0xFFF0), 0};
        }
        const Collider& c = w->collider;
        // On a platform its y sorts him, not his own. The extra 4 puts him one pixel step further
        // back when the player is lower on the screen.
        s32 k = -4 * (c.platformY >> 8) - 4106 + (AbovePlayer(w) ? 4 : 0);
        const Collider* platform = c.other.get();
        bool thin = platform != nullptr && platform->radius == 4 * 256;
        // At a penetration within his own radius, or on a platform of radius 4, the shadow shows
        // only if platformZ is 0. Deeper in, it is drawn at platformZ.
        if (c.radius >= c.penetration || thin) return {u16(k), u16(c.platformZ != 0 ? 0 : k + 1), 0};
        return {u16(k), u16(k + 1), c.platformZ};
    }
    if (w->action == BRAMBLE_ACTION_WAGON_CLIMB && w->leavingWagon && w->dirIndex == 1)
        return {u16(wagon2 - 3), u16(wagon2 - 2), 0};
    // Picks which of the wagon's two keys he sorts against, mostly by the line Y = X / 2. At 10
    // pixels right and 8 down, 2048 - 1280 = 768 is above 0, so he gets wagon2 - 6.
    bool behind = (X >= -4352 || Y >= 768) && ((X > 5888 && Y > 1280) || Y - X / 2 > 0);
    s32 k = (behind ? wagon2 - 6 : wagon + 1) + (AbovePlayer(w) ? 4 : 0);
    return {u16(k), u16(k + 1), 0};
}

static void task_brm_bramble_2(void* work) {
    auto* w = static_cast<BrambleWork*>(work);
    BrambleKeys keys = GetBrambleKeys(w);
    w->shadowInfo.priority = w->hideShadow ? 0 : keys.shadow;
    w->shadowInfo.z = keys.shadowZ;
    const BrmPos& p = w->pos;
    if (w->gfx)
        DrawSprite(s16((p.x >> 8) - s16(gBrmScrollX)), s16(((p.y + p.z) >> 8) - s16(gBrmScrollY)), w->gfx, w->tiles,
                   w->palette, nullptr, u16(0x800 | (w->flipped ? 1 : 0)), keys.key);
    TaskPoolDraw(&w->tasks);
}

static void task_brm_bramble_3(void* work) {
    auto* w = static_cast<BrambleWork*>(work);
    // A copy, so the changes made for storing leave the live position alone. The end of the chase
    // is stored as idle at a fixed spot, and a descent as idle at height 0 and 32 pixels (8192 /
    // 256) further down.
    BrmPos pos = w->pos;
    s32 action = w->action;
    if (action == BRAMBLE_ACTION_BEE_CHASE_OVER) {
        pos.x = CHASE_OVER_X;
        pos.y = CHASE_OVER_Y;
        pos.z = 0;
        action = BRAMBLE_ACTION_IDLE;
    } else if (action == BRAMBLE_ACTION_STRIX_DESCENT) {
        pos.z = 0;
        pos.y += DESCENT_DROP;
        action = BRAMBLE_ACTION_IDLE;
    }
    SetBrmStateBramble(&pos, action);
    SetBrmStateGauge(gBrambleGauge, gBrambleGaugeTimer);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ColliderUnregister(&w->collider);
    TaskPoolDestroy(&w->tasks);
    // Both pointers are cleared only if they still lead here, so a work that has since taken over
    // keeps its own.
    if (gBramblePos == &w->pos) gBramblePos = nullptr;
    if (GetBrmBrambleWork() == w) SetBrmBrambleWork(nullptr);
}

extern const TaskDesc gTaskDescBrmBramble = {"task_brm_bramble", task_brm_bramble_0, task_brm_bramble_1,
                                             task_brm_bramble_2, task_brm_bramble_3, s32(sizeof(BrambleWork))};
