// Nubbin, Bounder and Bounderkip with the two stump rings and their boards,
// Strix with his balloon, Kip and his footprints.
#include "brm/brm_friends_common.h"
#include "brm/brm_friend_works.h"
#include "brm/brm_keldan.h"

// Drives the friends and their props as tasks with four callbacks: set up, update, draw and
// destroy. For most of them the draw step tests the view and switches the collider on or off, and
// the next update uses that collider to see whether Bramble touches it. A touch posts a request to
// Bramble or leaves the mode for an event, and the event's done flag then decides how the friend
// is set up later. Shadows, and the balloon of Strix, live in a small pool inside their owner's
// record and go when it is destroyed. Positions are in 1/256 pixel, with z negative upwards.
#define SHADOW_PLAIN_SCALE 166

// ---- Nubbin ----

enum { NUBBIN_ROW_FRONT, NUBBIN_ROW_WALK, NUBBIN_ROW_BACK, NUBBIN_ROW_WALK_BACK };


// One entry for each BrmNubbinState, in the same order. An entry with 0 frames belongs to a walk,
// which ends by position and not by time.
struct NubbinStep {
    u8 row, mirrored;
    u16 frames;  // 0: until a place is reached
};
static const NubbinStep kNubbinSteps[] = {
    {NUBBIN_ROW_FRONT, 0, 210}, {NUBBIN_ROW_WALK, 1, 0},   {NUBBIN_ROW_BACK, 1, 40},     {NUBBIN_ROW_FRONT, 1, 30},
    {NUBBIN_ROW_BACK, 1, 30},   {NUBBIN_ROW_FRONT, 1, 60}, {NUBBIN_ROW_WALK_BACK, 0, 0},
};

#define NUBBIN_X 0x2A500
#define NUBBIN_Y 0x21100
#define NUBBIN_TURN_X 0x2C8FF

// The one way to change state: it clears the timer and speed, so that no count carries over, and
// takes the row and mirroring from the table. state must be 0 to 6, as it is used as an index
// unchecked.
static void SetNubbinState(BrmNubbinWork* w, u32 state) {
    w->state = state;
    w->timer = 0;
    w->speed = 0;
    const NubbinStep& s = kNubbinSteps[state];
    w->flipped = s.mirrored;
    BrmSpriteSetRow(&w->sprite, s.row, ANIM_FLAG_LOOP);
}

// Moves along the diagonal: sign 1 goes right and up, -1 left and down.
static void WalkNubbin(BrmNubbinWork* w, s32 sign) {
    w->speed = w->speed + 1536 < 128 ? w->speed + 1536 : 128;
    // 181 / 256 is about 0.707, the share of a diagonal step that falls on each axis. At the top
    // speed of 128 this gives 90, so the walk out passes NUBBIN_TURN_X on its 103rd step (103 * 90
    // = 9270, past the 9215 between the two places).
    s32 d = w->speed * 181 / 256;
    w->pos.x += sign * d;
    w->pos.y -= sign * d;
}

static void task_brm_nubbin_0(void* work, const void*) {
    auto* w = static_cast<BrmNubbinWork*>(work);
    *w = BrmNubbinWork{};
    BrmSpriteInit(&w->sprite, BRM_FAMILY_NUBBIN, 1024);
    BrmSpriteLoadTiles(&w->sprite);
    w->pos = {NUBBIN_X, NUBBIN_Y, 0, 0};
    TaskPoolInit(&w->tasks, 1);
    CreateBrmShadowscaleTask(&w->tasks, &w->pos, SHADOW_PLAIN_SCALE);
    w->interactionId = BRM_INTERACTION_NONE;
    if (IsBrmEventDone(BRM_EVENT_NUBBIN)) {
        // The talk is offered only after his event, and it starts disabled because the draw step
        // enables it while he is in view.
        w->interactionId = AddBrambleInteraction(&w->collider, BRM_MESSAGE_NUBBIN_AFTER);
        SetBrambleInteractionEnabled(w->interactionId, 0);
    }
    SetNubbinState(w, BRM_NUBBIN_STATE_WAIT);
}

static u8 task_brm_nubbin_1(void* work, Task*) {
    auto* w = static_cast<BrmNubbinWork*>(work);
    // Before his event a touch starts it; afterwards the touch is ignored here and the interaction
    // added at set-up takes over.
    if (IsTouchedByBramble(&w->collider, w->colliderActive) && !IsBrmEventDone(BRM_EVENT_NUBBIN)) {
        PostBrambleRequest(BRAMBLE_REQUEST_NUBBIN, w->pos.x, w->pos.y);
        ExitBrambleModeForEvent(134, BRM_EVENT_NUBBIN, 78);
    }
    const NubbinStep& s = kNubbinSteps[w->state];
    switch (w->state) {
        case BRM_NUBBIN_STATE_WALK_OUT:
            WalkNubbin(w, 1);
            if (w->pos.x > NUBBIN_TURN_X) SetNubbinState(w, BRM_NUBBIN_STATE_FACE_AWAY);
            break;
        case BRM_NUBBIN_STATE_WALK_BACK:
            WalkNubbin(w, -1);
            if (w->pos.x <= NUBBIN_X) {
                // Put back on the exact spot, so that an overshoot cannot add up from round to
                // round.
                w->pos.x = NUBBIN_X;
                w->pos.y = NUBBIN_Y;
                SetNubbinState(w, BRM_NUBBIN_STATE_WAIT);
            }
            break;
        default:
            // The poses end by time and pass to the next state in enum order, for example from 5
            // to 6 after 60 updates. The two walks never come here.
            if (++w->timer >= s.frames) SetNubbinState(w, (w->state + 1) % 7);
            break;
    }
    BrmSpriteAnimate(&w->sprite);
    if (w->colliderActive) ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
    return 1;
}

static void task_brm_nubbin_2(void* work) {
    auto* w = static_cast<BrmNubbinWork*>(work);
    bool done = IsBrmEventDone(BRM_EVENT_NUBBIN);
    bool inView = !IsBrmPointOutOfView(w->pos.x, w->pos.y, 24, 8, 8, 8);
    // The radius drops from 16 to 4 once the event is done.
    SetBrmColliderInView(&w->collider, &w->colliderActive, inView, COLLIDER_TYPE_BRAMBLE_OBJECT, done ? 4 : 16, 16);
    if (done) SetBrambleInteractionEnabled(w->interactionId, inView);
    // Out of view only the palette is given back. The tiles loaded at set-up stay, and the shadow
    // is neither updated nor drawn.
    if (!inView) {
        BrmSpriteReleasePalette(&w->sprite);
        return;
    }
    ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
    TaskPoolUpdate(&w->tasks);
    // Bit 0 of the flags mirrors the sprite, so flipped must be 0 or 1.
    DrawBrmFriend(&w->sprite, w->pos.x, w->pos.y, u16(0x800 | w->flipped), BRM_KEY(w->pos.y >> 8, 4100), &w->tasks);
}

static void task_brm_nubbin_3(void* work) {
    auto* w = static_cast<BrmNubbinWork*>(work);
    DestroyBrmFriend(&w->sprite, &w->collider, w->colliderActive, &w->tasks);
}

extern const TaskDesc gTaskDescBrmNubbin = {"task_brm_nubbin", task_brm_nubbin_0, task_brm_nubbin_1,
                                            task_brm_nubbin_2, task_brm_nubbin_3, s32(sizeof(BrmNubbinWork))};

// ---- Bounder and Bounderkip ----


const s16 gBrmBounderHopHeights[8] = {-512, -2560, -4096, -5120, -5120, -4096, -2560, -512};

// 24 pixels up, equal to the collider height that DrawStump gives the Bounder stumps.
#define STUMP_TOP_Z (-6144)
enum Corner { CORNER_RIGHT, CORNER_BOTTOM, CORNER_LEFT, CORNER_TOP };
// Indexed by Corner. The four points form a diamond 128 pixels wide and 64 high, so each hop
// covers 64 pixels across and 32 up or down.
static const s32 kCorners[4][2] = {{0x6C900, 0x3AD00}, {0x68900, 0x3CD00}, {0x64900, 0x3AD00}, {0x68900, 0x38D00}};

// One side of the diamond. heading is the key for the lookup, and next is the heading to take
// after landing.
struct Hop {
    u8 heading, from, to, next;
    s8 row;
    u8 mirrored;
};
// The hops form a ring: 173 goes top to left, 83 left to bottom, 45 bottom to right, 211 right to
// top, then 173 again. The corner a hop ends on must be the one its next hop starts from, because
// StartBrmBounderHop sets the position to that start and a mismatch would show as a jump.
static const Hop kHops[] = {
    {45, CORNER_BOTTOM, CORNER_RIGHT, 211, 3, 1},
    {83, CORNER_LEFT, CORNER_BOTTOM, 45, 2, 1},
    {173, CORNER_TOP, CORNER_LEFT, 83, 2, 0},
    {211, CORNER_RIGHT, CORNER_TOP, 173, 3, 0},
};

static const Hop& HopFor(u8 heading) {
    for (const Hop& h : kHops)
        if (h.heading == heading) return h;
    // A heading outside the table is treated as 173, top to left, and the ring goes on from there.
    return kHops[2];
}

// Must run before StartBrmBounderHop when the heading changes, since the hop takes its length and
// steps from the row set here.
void SetBrmBounderAnimation(BrmBounderWork* w, u16 flags) {
    const Hop& h = HopFor(w->heading);
    w->flipped = h.mirrored;
    BrmSpriteSetRow(&w->sprite, h.row, flags, true);
}

// Both hop with the same rows; each reads them from its own family.
void SetBrmBounderkipAnimation(BrmBounderWork* w, u16 flags) { SetBrmBounderAnimation(w, flags); }

u32 GetBrmBounderAnimDuration(BrmBounderWork* w) { return GetBrmFamilyRowDuration(w->sprite.family, w->sprite.row); }

// Sets up the climb or fall for one animation frame and then moves step on. For step 3 the target
// is -5120 - 6144 = -11264, 44 pixels above the ground. Past the eighth height or the last frame
// of the row the target is the stump top, so a longer row ends with him standing.
void StartBrmBounderHopStep(BrmBounderWork* w) {
    u32 n = GetBrmFamilyFrameCount(w->sprite.family, w->sprite.row);
    w->stepTimer = u16(GetBrmFamilyFrameDuration(w->sprite.family, w->sprite.row, w->step));
    w->targetZ = w->step < 8 && w->step < n ? gBrmBounderHopHeights[w->step] + STUMP_TOP_Z : STUMP_TOP_Z;
    w->step++;
}

// Starts from the table's corner and not from where the last hop ended, so rounding does not build
// up. hopTimer covers the whole row, which makes the landing and the end of the animation fall
// together.
void StartBrmBounderHop(BrmBounderWork* w) {
    const Hop& h = HopFor(w->heading);
    w->pos.x = kCorners[h.from][0];
    w->pos.y = kCorners[h.from][1];
    w->targetX = kCorners[h.to][0];
    w->targetY = kCorners[h.to][1];
    w->pos.z = STUMP_TOP_Z;
    w->hopTimer = s16(GetBrmBounderAnimDuration(w));
    // step must be 0 before the call, which reads it and leaves it at 1.
    w->step = 0;
    StartBrmBounderHopStep(w);
}

// Judged at the height passed in, with a wide margin of 120, so a hop a little off the screen is
// still heard.
void PlayBrmBounderHopSound(s32 x, s32 y, s32 z, u8 isBounder) {
    if (!IsBrmPointOutOfView(x, y + z, 120, 8, 24, 24)) m4aSongNumStart(isBounder ? 961 : 953);
}

// Shared by both hoppers; isBounder picks the sprite family, the first heading, the tile handling
// and later the sound. The order matters: the family comes first, then the row for the heading,
// then the hop that measures that row.
static void InitBounder(BrmBounderWork* w, u8 isBounder) {
    *w = BrmBounderWork{};
    w->isBounder = isBounder;
    w->mode = BRM_BOUNDER_MODE_HOP;
    BrmSpriteInit(&w->sprite, isBounder ? BRM_FAMILY_BOUNDER : BRM_FAMILY_KIP, 1024);
    if (isBounder) BrmSpriteLoadTiles(&w->sprite);
    // Heading 173 starts at the top and 45 at the bottom, so the two begin on opposite corners.
    w->heading = isBounder ? 173 : 45;
    TaskPoolInit(&w->tasks, 1);
    SetBrmBounderAnimation(w, 0);
    StartBrmBounderHop(w);
    // Both pointers lead into this record, so the shadow follows pos and shadowInfo as they
    // change.
    BrmShadowArgs shadow = {&w->pos, &w->shadowInfo, 256};
    TaskCreate(&w->tasks, &gTaskDescBrmShadowdodai, &shadow);
}

static void task_brm_bounder_0(void* work, const void*) { InitBounder(static_cast<BrmBounderWork*>(work), 1); }
static void task_brm_bounderkip_0(void* work, const void*) { InitBounder(static_cast<BrmBounderWork*>(work), 0); }

// Runs two clocks at once. hopTimer spreads the way across over the whole hop, while stepTimer
// takes z to the target of one animation frame and then calls for the next. Each approach is given
// the frames still left, so it has to come before its timer is lowered.
static u8 task_brm_bounderkip_1(void* work, Task*) {
    auto* w = static_cast<BrmBounderWork*>(work);
    if (w->hopTimer > 0) {
        ApproachValueHalfSteps(&w->pos.x, w->targetX, w->hopTimer);
        ApproachValueHalfSteps(&w->pos.y, w->targetY, w->hopTimer);
        w->hopTimer--;
        ApproachValue(&w->pos.z, w->targetZ, w->stepTimer);
        if (w->stepTimer > 0) w->stepTimer--;
        if (w->stepTimer == 0) StartBrmBounderHopStep(w);
    }
    if (w->hopTimer <= 0) {
        // Landed: the heading moves on first, since both the row and the corners are looked up
        // from it.
        w->heading = HopFor(w->heading).next;
        SetBrmBounderAnimation(w, 0);
        StartBrmBounderHop(w);
        PlayBrmBounderHopSound(w->pos.x, w->pos.y, -0x1800, w->isBounder);
        if (w->hopTimer <= 0) w->hopTimer = 1;  // a missing row still hops, a frame at a time
    }
    BrmSpriteAnimate(&w->sprite);
    if (w->colliderActive) ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
    return 1;
}

static void task_brm_bounderkip_2(void* work) {
    auto* w = static_cast<BrmBounderWork*>(work);
    // The test uses y + z, the place where he is drawn, and not the ground under him.
    bool inView = !IsBrmPointOutOfView(w->pos.x, w->pos.y + w->pos.z, 56, 8, 24, 24);
    SetBrmColliderInView(&w->collider, &w->colliderActive, inView, COLLIDER_TYPE_NPC, 8, 8);
    if (!inView) {
        BrmSpriteReleasePalette(&w->sprite);
        // Only Bounder had his tiles loaded at set-up, and he keeps them; the other gives his back
        // whenever he is out of view.
        if (!w->isBounder) BrmSpriteReleaseTiles(&w->sprite);
        return;
    }
    ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
    w->onCollider = (w->collider.standFlags & COLLIDER_STAND_OVER_PLATFORM) != 0;
    // On a stump his shadow lies on its top while he is over it; elsewhere
    // on the ground unless he stands above it.
    u16 key;
    const Collider& c = w->collider;
    if (w->onCollider) {
        // Over a stump the depth comes from the stump's y, so he does not change order against it
        // in mid-hop. The step of 4 then depends on whether he is behind or in front of gBrmActor.
        key = BRM_KEY(c.platformY >> 8, 4106);
        if (w->pos.y < gBrmActor.pos.y) key = u16(key + 4);
        // The shadow shares his key with bit 0 set. It shows only when the penetration is greater
        // than his radius; when the two are equal the priority is 0, which hides it.
        w->shadowInfo.priority = c.radius < c.penetration ? u16(key | 1) : 0;
        w->shadowInfo.z = c.platformZ;
    } else {
        key = BRM_KEY(w->pos.y >> 8, 4100);
        w->shadowInfo.priority = w->pos.ground != 0 ? 0 : 0xFFF0;
        w->shadowInfo.z = 0;
    }
    // shadowInfo has to be filled in before this, or the shadow would work with the last frame's
    // key and floor.
    TaskPoolUpdate(&w->tasks);
    DrawBrmFriend(&w->sprite, w->pos.x, w->pos.y + w->pos.z, u16(0x800 | w->flipped), key, &w->tasks);
}

static void task_brm_bounderkip_3(void* work) {
    auto* w = static_cast<BrmBounderWork*>(work);
    DestroyBrmFriend(&w->sprite, &w->collider, w->colliderActive, &w->tasks);
}

extern const TaskDesc gTaskDescBrmBounder = {"task_brm_bounder",    task_brm_bounder_0,    task_brm_bounderkip_1,
                                             task_brm_bounderkip_2, task_brm_bounderkip_3, s32(sizeof(BrmBounderWork))};
extern const TaskDesc gTaskDescBrmBounderkip = {"task_brm_bounderkip", task_brm_bounderkip_0,
                                                task_brm_bounderkip_1, task_brm_bounderkip_2,
                                                task_brm_bounderkip_3, s32(sizeof(BrmBounderWork))};

// ---- Stumps and boards ----

struct BrmStumpWork {
    BrmSprite sprite;
    BrmPos pos;
    Collider collider;
    u8 colliderActive;
};

enum StumpKind { STUMP_BOUNDER, STUMP_BRAMBLE, STUMP_BOARD };

// args must not be null. dy shifts the stump down from its spawn point, and z is 0 because each of
// them stands on the ground.
static void InitStump(BrmStumpWork* w, const void* args, u32 family, u32 tileBytes, s32 dy) {
    *w = BrmStumpWork{};
    const auto* a = static_cast<const BrmSpawnArgs*>(args);
    w->pos = {a->pos.x, a->pos.y + dy, 0, 0};
    BrmSpriteInit(&w->sprite, family, tileBytes);
    BrmSpriteSetGfx(&w->sprite, 0);
}

static void task_brm_bounderstump_0(void* work, const void* args) {
    // The 8 pixels added here are taken off again in DrawStump's view test, which so works from
    // the spawn point.
    InitStump(static_cast<BrmStumpWork*>(work), args, BRM_FAMILY_BOUNDER_STUMP, 1024, PX(8));
}
static void task_brm_bramblestump_0(void* work, const void* args) {
    InitStump(static_cast<BrmStumpWork*>(work), args, BRM_FAMILY_BRAMBLE_STUMP, 640, 0);
}
static void task_brm_bounder_board_0(void* work, const void* args) {
    auto* w = static_cast<BrmStumpWork*>(work);
    InitStump(w, args, BRM_FAMILY_BOARD, 512, 0);
    // The board alone loads its tiles for its whole life, and DrawStump leaves them in place for
    // that reason.
    BrmSpriteLoadTiles(&w->sprite);
}

// Reports the touch with the stump's own position and always returns 1, so a stump does not end
// itself. The board uses the Bounder stump's update and posts the same request.
static u8 UpdateStump(BrmStumpWork* w, u32 request) {
    if (IsTouchedByBramble(&w->collider, w->colliderActive)) PostBrambleRequest(request, w->pos.x, w->pos.y);
    return 1;
}
static u8 task_brm_bounderstump_1(void* work, Task*) {
    return UpdateStump(static_cast<BrmStumpWork*>(work), BRAMBLE_REQUEST_BLOCKED);
}
static u8 task_brm_bramblestump_1(void* work, Task*) {
    return UpdateStump(static_cast<BrmStumpWork*>(work), BRAMBLE_REQUEST_STUMP);
}

static bool ScreenIn(s32 v, s32 lo, s32 hi) { return v >= lo && v <= hi; }

// Common draw step; kind sets the view limits, the collider size and the depth base. Out of view
// the collider goes off as well, so a stump is solid only near the screen.
static void DrawStump(BrmStumpWork* w, StumpKind kind) {
    // The scroll values are read as signed, so a scroll just below zero stays a small negative
    // number and not one near 65536.
    s32 sx = (w->pos.x >> 8) - s16(gBrmScrollX);
    s32 sy = (w->pos.y >> 8) - s16(gBrmScrollY);
    bool inView;
    u16 radius, height, base;
    switch (kind) {
        case STUMP_BOUNDER:
            // These limits reach 96 pixels past the left and right edges of the 240 by 160 screen
            // and 64 past the top and bottom. The Bramble stump uses 80 and 24.
            inView = ScreenIn(sx, -96, 336) && ScreenIn(sy - 8, -64, 224);
            radius = 15, height = 24, base = 4072;
            break;
        case STUMP_BRAMBLE:
            inView = ScreenIn(sx, -80, 320) && ScreenIn(sy, -24, 184);
            radius = 7, height = 14, base = 4080;
            break;
        default:
            inView = !IsBrmPointOutOfView(w->pos.x, w->pos.y, 16, 1, 8, 8);
            radius = 8, height = 16, base = 4100;
            break;
    }
    SetBrmColliderInView(&w->collider, &w->colliderActive, inView, COLLIDER_TYPE_PLATFORM, radius, height);
    if (!inView) {
        BrmSpriteReleasePalette(&w->sprite);
        if (kind != STUMP_BOARD) BrmSpriteReleaseTiles(&w->sprite);
        return;
    }
    ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, 0);
    DrawBrmFriend(&w->sprite, w->pos.x, w->pos.y, 0x800, BRM_KEY(w->pos.y >> 8, base));
}

static void task_brm_bounderstump_2(void* work) { DrawStump(static_cast<BrmStumpWork*>(work), STUMP_BOUNDER); }
static void task_brm_bramblestump_2(void* work) { DrawStump(static_cast<BrmStumpWork*>(work), STUMP_BRAMBLE); }
static void task_brm_bounder_board_2(void* work) { DrawStump(static_cast<BrmStumpWork*>(work), STUMP_BOARD); }

static void task_brm_stump_3(void* work) {
    auto* w = static_cast<BrmStumpWork*>(work);
    DestroyBrmFriend(&w->sprite, &w->collider, w->colliderActive);
}

extern const TaskDesc gTaskDescBrmBounderstump = {"task_brm_bounderstump", task_brm_bounderstump_0,
                                                  task_brm_bounderstump_1, task_brm_bounderstump_2,
                                                  task_brm_stump_3,        s32(sizeof(BrmStumpWork))};
extern const TaskDesc gTaskDescBrmBramblestump = {"task_brm_bramblestump", task_brm_bramblestump_0,
                                                  task_brm_bramblestump_1, task_brm_bramblestump_2,
                                                  task_brm_stump_3,        s32(sizeof(BrmStumpWork))};
extern const TaskDesc gTaskDescBrmBounderBoard = {"task_brm_bounder_board", task_brm_bounder_board_0,
                                                  task_brm_bounderstump_1,  task_brm_bounder_board_2,
                                                  task_brm_stump_3,         s32(sizeof(BrmStumpWork))};

// ---- Strix and his balloon ----

struct BrmStrixWork {
    BrmSprite sprite;
    BrmPos pos;
    TaskPool tasks;
    u8 flying;
    u8 descending;
    u16 flyTimer;
};
// Set when Strix is set up, and used by a balloon that is created without arguments.
static BrmPos sBrmStrixBalloonPos;

enum { STRIX_ROW_STILL, STRIX_ROW_FLY, STRIX_ROW_CARRY = 4 };
#define STRIX_FLY_FRAME 4
// 144 pixels up; he starts at -12288, which is 48.
#define STRIX_FLY_Z (-0x9000)
// A z below this is -14336 or less, 56 pixels or more above the ground.
#define CAMERA_FREEZE_Z (-14335)

// The balloon is a task in his one-slot pool, so it is updated, drawn and destroyed through him.
static void task_brm_strix_0(void* work, const void*) {
    auto* w = static_cast<BrmStrixWork*>(work);
    *w = BrmStrixWork{};
    BrmSpriteInit(&w->sprite, BRM_FAMILY_STRIX, 18 * 128);
    BrmSpriteSetRow(&w->sprite, STRIX_ROW_STILL, 0);
    w->pos = {0x41500, 0x20700, -12288, 0};
    sBrmStrixBalloonPos = {0x3FD00, 0x21B00, 0, 0};
    TaskPoolInit(&w->tasks, 1);
    BrmSpawnArgs args = {sBrmStrixBalloonPos, 0};
    if (TaskCreate(&w->tasks, &gTaskDescBrmStrixballoon, &args) == nullptr)
        PortLog("bramble: no room for the balloon of Strix");
}

// Has two scenes and otherwise leaves Strix still. During the balloon ride the camera follows
// Bramble up to 56 pixels and is then frozen; once Bramble is off the screen, Strix flies off too.
// In the descent Strix takes over Bramble's position on each update. The flags flying and
// descending make the row and the sound start once.
static u8 task_brm_strix_1(void* work, Task*) {
    auto* w = static_cast<BrmStrixWork*>(work);
    const BrmPos* b = gBramblePos;
    if (b != nullptr && IsBrambleRidingStrixBalloon()) {
        SetBrmCameraFocus(b->x, b->y + b->z);
        if (b->z < CAMERA_FREEZE_Z) FreezeBrmCamera();
        if (IsBrambleOffScreen()) {
            if (!w->flying) {
                w->flying = 1;
                BrmSpriteSetRow(&w->sprite, STRIX_ROW_FLY, 0);
                w->flyTimer = 60;
                m4aSongNumStart(351);
            }
            // Waits for frame 4 of the take-off row before moving. Without animation frames he
            // would wait for ever, so he then leaves at once.
            if (AnimGetFrame(&w->sprite.anim) >= STRIX_FLY_FRAME || !w->sprite.anim.frames) {
                if (w->flyTimer > 0) {
                    // For 60 updates he rises towards 144 pixels and drifts left by 204 each time,
                    // 60 * 204 = 12240 or nearly 48 pixels in all. After that he goes straight up,
                    // one pixel per update.
                    ApproachValueHalfSteps(&w->pos.z, STRIX_FLY_Z, w->flyTimer);
                    w->flyTimer--;
                    w->pos.x -= 204;
                } else {
                    w->pos.z -= 256;
                }
            }
            BrmSpriteAnimate(&w->sprite);
        }
    } else if (b != nullptr && IsBrambleDescendingWithStrix()) {
        if (!w->descending) {
            w->descending = 1;
            BrmSpriteSetRow(&w->sprite, STRIX_ROW_CARRY, 0);
            m4aSongNumStart(344);
        }
        w->pos.x = b->x;
        w->pos.y = b->y;
        w->pos.z = b->z;
        BrmSpriteAnimate(&w->sprite);
    }
    // Runs whether or not Strix is in view, so the balloon can be touched while he is off the
    // screen.
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_strix_2(void* work) {
    auto* w = static_cast<BrmStrixWork*>(work);
    // Comes before his own view test because the balloon stands elsewhere and makes a test of its
    // own.
    TaskPoolDraw(&w->tasks);
    s32 y = w->pos.y + w->pos.z;
    if (IsBrmPointOutOfView(w->pos.x, y, 24, 8, 8, 8)) {
        BrmSpriteRelease(&w->sprite);
        return;
    }
    DrawBrmFriend(&w->sprite, w->pos.x, y, 0x800, BRM_KEY(y >> 8, 4100));
}

static void task_brm_strix_3(void* work) {
    auto* w = static_cast<BrmStrixWork*>(work);
    DestroyBrmFriend(&w->sprite, nullptr, 0, &w->tasks);
}

extern const TaskDesc gTaskDescBrmStrix = {"task_brm_strix", task_brm_strix_0, task_brm_strix_1,
                                           task_brm_strix_2, task_brm_strix_3, s32(sizeof(BrmStrixWork))};

struct BrmStrixBalloonWork {
    BrmSprite sprite;
    BrmPos pos;
    Collider collider;
    u8 colliderActive;
    BrmNode node;
    TaskPool tasks;
};

#define BALLOON_NODE_WEIGHT 576

static void task_brm_strixballoon_0(void* work, const void* args) {
    auto* w = static_cast<BrmStrixBalloonWork*>(work);
    *w = BrmStrixBalloonWork{};
    const auto* a = static_cast<const BrmSpawnArgs*>(args);
    w->pos = {a ? a->pos.x : sBrmStrixBalloonPos.x, a ? a->pos.y : sBrmStrixBalloonPos.y, 0, 0};
    BrmSpriteInit(&w->sprite, BRM_FAMILY_STRIX_BALLOON, 512);
    BrmSpriteSetRow(&w->sprite, 0, ANIM_FLAG_LOOP);
    TaskPoolInit(&w->tasks, 2);
    CreateBrmShadowscaleTask(&w->tasks, &w->pos, SHADOW_PLAIN_SCALE);
    // The node is part of this record, so it must be taken out again before the record goes; the
    // destroy step does that.
    AddBrmNode(&w->node, BALLOON_NODE_WEIGHT, &w->pos);
}

static u8 task_brm_strixballoon_1(void* work, Task*) {
    auto* w = static_cast<BrmStrixBalloonWork*>(work);
    // A touch counts only while Bramble is walking to a target; brushing against the balloon
    // otherwise does nothing.
    if (IsTouchedByBramble(&w->collider, w->colliderActive) && IsBrambleWalkingToTarget()) {
        PostBrambleRequest(BRAMBLE_REQUEST_STRIX_BALLOON, w->pos.x, w->pos.y);
        SetBrmNodeWeight(&w->node, 0);
        m4aSongNumStart(385);
        // Ends the task: Bramble has taken the balloon, so the prop leaves the map.
        return 0;
    }
    BrmSpriteAnimate(&w->sprite);
    return 1;
}

static void task_brm_strixballoon_2(void* work) {
    auto* w = static_cast<BrmStrixBalloonWork*>(work);
    bool inView = !IsBrmPointOutOfView(w->pos.x, w->pos.y, 64, 8, 24, 24);
    if (!PlaceBrmFriendInView(&w->sprite, &w->collider, &w->colliderActive, inView, COLLIDER_TYPE_BRAMBLE_OBJECT, 8, 16,
                              w->pos.x, w->pos.y, 0))
        return;
    TaskPoolUpdate(&w->tasks);
    // Drawn 8 pixels left of and 16 below its position, while the collider and the depth key keep
    // to the unshifted point.
    DrawBrmFriend(&w->sprite, w->pos.x - PX(8), w->pos.y + PX(16), 0x800, BRM_KEY(w->pos.y >> 8, 4099), &w->tasks);
}

static void task_brm_strixballoon_3(void* work) {
    auto* w = static_cast<BrmStrixBalloonWork*>(work);
    RemoveBrmNode(&w->node);
    DestroyBrmFriend(&w->sprite, &w->collider, w->colliderActive, &w->tasks);
}

extern const TaskDesc gTaskDescBrmStrixballoon = {"task_brm_strixballoon", task_brm_strixballoon_0,
                                                  task_brm_strixballoon_1, task_brm_strixballoon_2,
                                                  task_brm_strixballoon_3, s32(sizeof(BrmStrixBalloonWork))};

// ---- Kip and his footprints ----

enum { KIP_ROW_TRAPPED = 4, KIP_ROW_HANG = 5, KIP_ROW_JUMP = 6 };

// The current Kip, for the two queries below; both give false while there is none.
static BrmKipWork* sBrmKipWork;

#define KIP_HOME_X 0x95F00
#define KIP_HOME_Y 0x4EE00
// He hangs 6 pixels to the left of the source position and 31 below it.
#define KIP_HANG_DX (-0x600)
#define KIP_HANG_DZ 7936
#define KIP_JUMP_Z (-8448)

bool IsBrmKipAnimFrameEnding() { return sBrmKipWork != nullptr && AnimIsFrameEnding(&sBrmKipWork->sprite.anim); }
bool IsBrmKipAnimFinished() { return sBrmKipWork != nullptr && BrmSpriteRowEnded(&sBrmKipWork->sprite); }

// Without a place to hang from (the mode's own Kip) he is at home.
static void task_brm_kip_0(void* work, const void* args) {
    auto* w = static_cast<BrmKipWork*>(work);
    *w = BrmKipWork{};
    sBrmKipWork = w;
    BrmSpriteInit(&w->sprite, BRM_FAMILY_KIP, 1024);
    BrmSpriteLoadTiles(&w->sprite);
    BrmSpriteLoadPalette(&w->sprite);
    // Set up once and on for his whole life, with no view test, which is why the destroy step
    // passes 1 as the active flag.
    ColliderInit(&w->collider, COLLIDER_TYPE_BRAMBLE_OBJECT, 4, 32);
    TaskPoolInit(&w->tasks, 1);
    CreateBrmShadowscaleTask(&w->tasks, &w->pos, SHADOW_PLAIN_SCALE);
    w->interactionId = BRM_INTERACTION_NONE;
    w->flipped = 1;
    const auto* src = static_cast<const BrmPos*>(args);
    // The done flag wins over a given position, so after his event he is at home in either case.
    if (src == nullptr || IsBrmEventDone(BRM_EVENT_KIP)) {
        w->pos = {KIP_HOME_X, KIP_HOME_Y, 0, 0};
        w->state = BRM_KIP_STATE_HOME;
        w->interactionId = AddBrambleInteraction(&w->collider, BRM_MESSAGE_KIP_HOME);
        BrmSpriteSetRow(&w->sprite, 0, ANIM_FLAG_LOOP);
    } else {
        // The pointer is kept and not only the value, because the source moves and he has to move
        // with it.
        w->srcPos = src;
        w->pos = *src;
        w->state = BRM_KIP_STATE_TRAPPED;
        BrmSpriteSetRow(&w->sprite, KIP_ROW_TRAPPED, 0);
    }
    // Set after the position, or the first comparison would see a movement from 0.
    w->lastZ = w->pos.z;
}

static void HangUnder(BrmKipWork* w) {
    const BrmPos* b = w->srcPos.get();
    w->pos.x = b->x + KIP_HANG_DX;
    w->pos.y = b->y;
    w->pos.z = b->z + KIP_HANG_DZ;
}

// The states run one way: the trapped row plays out, he hangs from the source, lets go near the
// ground and falls. At home he only reports being touched. The animation, collider and shadow
// follow after the state's movement, so they use the new position.
static u8 task_brm_kip_1(void* work, Task*) {
    auto* w = static_cast<BrmKipWork*>(work);
    switch (w->state) {
        case BRM_KIP_STATE_TRAPPED:
            if (BrmSpriteRowEnded(&w->sprite)) {
                BrmSpriteSetRow(&w->sprite, KIP_ROW_HANG, ANIM_FLAG_LOOP);
                w->state = BRM_KIP_STATE_HANG;
                HangUnder(w);
            }
            break;
        case BRM_KIP_STATE_HANG:
            HangUnder(w);
            // He lets go only while sinking, at 33 pixels or less above the ground. A source at
            // -16384 puts him at -16384 + 7936 = -8448, just on the limit.
            if (w->pos.z >= KIP_JUMP_Z && w->pos.z > w->lastZ) {
                BrmSpriteSetRow(&w->sprite, KIP_ROW_JUMP, 0);
                w->state = BRM_KIP_STATE_JUMP_OFF;
                w->vz = 0;
            }
            break;
        case BRM_KIP_STATE_JUMP_OFF:
            // The height changes before the speed, so the first update of the fall does not move
            // him down. From -8448 he lands on the 50th update, where the sum 7 * (0 + 1 + ... +
            // 49) = 8575 first exceeds the height. The 49 before it each shift him a quarter pixel
            // left and down the map.
            w->pos.z += w->vz;
            w->vz += 7;
            if (w->pos.z < 0) {
                w->pos.x -= 64;
                w->pos.y += 64;
            } else {
                w->pos.z = 0;
            }
            // The event waits for the source to reach the ground, not for Kip himself.
            if (w->srcPos->z >= 0) ExitBrambleModeForEvent(137, BRM_EVENT_KIP, 80);
            break;
        default:
            if (ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_BRAMBLE))
                PostBrambleRequest(BRAMBLE_REQUEST_BLOCKED, w->pos.x, w->pos.y);
            break;
    }
    w->lastZ = w->pos.z;
    BrmSpriteAnimate(&w->sprite);
    ColliderSetPosition(&w->collider, w->pos.x, w->pos.y, w->pos.z);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_kip_2(void* work) {
    auto* w = static_cast<BrmKipWork*>(work);
    BrmSpriteDraw(&w->sprite, w->pos.x, w->pos.y + w->pos.z, u16(0x800 | w->flipped), BRM_KEY(w->pos.y >> 8, 4102));
    // No shadow while he is trapped.
    if (w->state != BRM_KIP_STATE_TRAPPED) TaskPoolDraw(&w->tasks);
}

static void task_brm_kip_3(void* work) {
    auto* w = static_cast<BrmKipWork*>(work);
    DestroyBrmFriend(&w->sprite, &w->collider, 1, &w->tasks);
    // Cleared only if it still points here, so that a Kip set up in the meantime is not forgotten.
    if (sBrmKipWork == w) sBrmKipWork = nullptr;
}

extern const TaskDesc gTaskDescBrmKip = {"task_brm_kip", task_brm_kip_0, task_brm_kip_1,
                                         task_brm_kip_2, task_brm_kip_3, s32(sizeof(BrmKipWork))};

struct BrmFootmarkWork {
    BrmSprite sprite;
    BrmPos pos;
    BrmNode node;
    u8 nodeActive;
};

#define KIP_TRAP_X 0x4A700
#define KIP_TRAP_Y 0x28E00

static void task_brm_kip_footmark_0(void* work, const void*) {
    auto* w = static_cast<BrmFootmarkWork*>(work);
    *w = BrmFootmarkWork{};
    w->pos = {KIP_TRAP_X, KIP_TRAP_Y, 0, 0};
    BrmSpriteInit(&w->sprite, BRM_FAMILY_KIP_FOOTMARK, 256);
    // The frame is chosen once, at set-up, from whether his event is done.
    BrmSpriteSetGfx(&w->sprite, IsBrmEventDone(BRM_EVENT_KIP) ? 1 : 0);
}

static u8 task_brm_kip_footmark_1(void*, Task*) { return 1; }

static void task_brm_kip_footmark_2(void* work) {
    auto* w = static_cast<BrmFootmarkWork*>(work);
    bool inView = !IsBrmPointOutOfView(w->pos.x, w->pos.y, 0, 48, 0, 48);
    // The node exists only while the footprints are in view. nodeActive keeps it from being added
    // twice or removed without having been added.
    if (inView && !w->nodeActive) {
        // After the event the node gets weight 0, the same value a taken balloon is set to.
        AddBrmNode(&w->node, IsBrmEventDone(BRM_EVENT_KIP) ? 0 : BALLOON_NODE_WEIGHT, &w->pos);
        w->nodeActive = 1;
    } else if (!inView && w->nodeActive) {
        RemoveBrmNode(&w->node);
        w->nodeActive = 0;
    }
    if (!inView) {
        BrmSpriteRelease(&w->sprite);
        return;
    }
    DrawBrmFriend(&w->sprite, w->pos.x, w->pos.y, 0x800, 0xFFF1);
}

static void task_brm_kip_footmark_3(void* work) {
    auto* w = static_cast<BrmFootmarkWork*>(work);
    // Out of view the node is already gone, so it is removed here only if still active.
    if (w->nodeActive) RemoveBrmNode(&w->node);
    BrmSpriteRelease(&w->sprite);
}

extern const TaskDesc gTaskDescBrmKipFootmark = {"task_brm_kip_footmark", task_brm_kip_footmark_0,
                                                 task_brm_kip_footmark_1, task_brm_kip_footmark_2,
                                                 task_brm_kip_footmark_3, s32(sizeof(BrmFootmarkWork))};
