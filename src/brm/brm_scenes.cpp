// Grizzle's scene (the honeycomb, the bees, the tail), Burrow and his
// cabbage game, and the wagon with its wheel.
#include "brm/brm_friends_common.h"
#include "brm/brm_keldan.h"
#include "random.h"

// Plays a scene as separate tasks that hand over through file-level state instead of calling each
// other. The shaken honeycomb lets out four bees one by one, which then follow Bramble; once the
// chase is over the tail falls, and its timer reaching zero sends Grizzle walking into the event.
// Updates move things and steer the camera, while draws test the view and release what is outside
// it. The statics outlive the tasks, so each is set afresh by the init function of its task. After
// the event another task shows two calm bees.
#define SHADOW_PLAIN_SCALE 166

// The extents are pixels around the ground point, and z is not considered. A raised sprite
// therefore needs a larger `up`: the tail, drawn up to 32 pixels above its point, passes 64.
static bool InView(const BrmPos& p, s32 up, s32 down, s32 left, s32 right) {
    return !IsBrmPointOutOfView(p.x, p.y, up, down, left, right);
}

// ---- Grizzle ----

struct BrmGrizzleWork {
    BrmSprite sprite;
    BrmPos pos;
    Collider collider;
    u8 colliderActive;
    TaskPool tasks;
    u16 moveTimer;
    u16 interactionId;
};

// The rows double as Grizzle's state, going from NO_TAIL through WALK to DONE; AFTER is used when
// the event was already done at creation. BrmSpriteSetRow records the row even if its art is
// missing, so the sequence does not depend on the pictures.
enum { GRIZZLE_ROW_AFTER = 0, GRIZZLE_ROW_DONE = 1, GRIZZLE_ROW_NO_TAIL = 4, GRIZZLE_ROW_WALK = 5 };
#define GRIZZLE_WALK_FRAMES 180

// Frames of fall left: 30 while the tail waits, 0 once it has landed. It is also 0 before a tail
// task has ever been initialised, so the tail must be created before Grizzle's first update or he
// starts walking at once.
static u16 sBrmGrizzleTailTimer;

bool IsBrmGrizzleTailLanded() { return sBrmGrizzleTailTimer == 0; }

static void task_brm_grizzle_0(void* work, const void*) {
    auto* w = static_cast<BrmGrizzleWork*>(work);
    *w = BrmGrizzleWork{};
    w->pos = {0x82700, 0x47E00, 0, 0};
    bool done = IsBrmEventDone(BRM_EVENT_GRIZZLE);
    BrmSpriteInit(&w->sprite, BRM_FAMILY_GRIZZLE, 2048);
    BrmSpriteSetRow(&w->sprite, done ? GRIZZLE_ROW_AFTER : GRIZZLE_ROW_NO_TAIL, ANIM_FLAG_LOOP);
    TaskPoolInit(&w->tasks, 1);
    // The shadow task keeps a pointer to `pos` and reads it on each update and draw, so the pool
    // must be destroyed while this work still exists.
    CreateBrmShadowscaleTask(&w->tasks, &w->pos, SHADOW_PLAIN_SCALE);
    w->interactionId = AddBrambleInteraction(&w->collider,
                                             done ? BRM_MESSAGE_GRIZZLE_AFTER : BRM_MESSAGE_GRIZZLE_BEFORE);
}

static u8 task_brm_grizzle_1(void* work, Task*) {
    auto* w = static_cast<BrmGrizzleWork*>(work);
    if (IsTouchedByBramble(&w->collider, w->colliderActive))
        PostBrambleRequest(BRAMBLE_REQUEST_BLOCKED, w->pos.x, w->pos.y);
    // This branch sets up the walk and the next one takes its first step in the same update.
    if (w->sprite.row == GRIZZLE_ROW_NO_TAIL && IsBrmGrizzleTailLanded()) {
        BrmSpriteSetRow(&w->sprite, GRIZZLE_ROW_WALK, ANIM_FLAG_LOOP);
        w->moveTimer = GRIZZLE_WALK_FRAMES;
    }
    if (w->sprite.row == GRIZZLE_ROW_WALK && w->moveTimer > 0) {
        // Walks from pixel (2087, 1150) to (2059, 1164), 28 left and 14 down. ApproachValue
        // receives the frames left, 180 down to 1, and is not called with 0.
        ApproachValue(&w->pos.x, 0x80B00, w->moveTimer);
        ApproachValue(&w->pos.y, 0x48C00, w->moveTimer);
        SetBrmCameraFocus(w->pos.x, w->pos.y);
        if (--w->moveTimer == 0) {
            // Reached a single time, because the row becomes DONE right after and neither branch
            // above accepts that row.
            ExitBrambleModeForEvent(138, BRM_EVENT_GRIZZLE, 81);
            BrmSpriteSetRow(&w->sprite, GRIZZLE_ROW_DONE, ANIM_FLAG_LOOP);
        }
    }
    BrmSpriteAnimate(&w->sprite);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_grizzle_2(void* work) {
    auto* w = static_cast<BrmGrizzleWork*>(work);
    bool inView = InView(w->pos, 48, 8, 24, 24);
    // The interaction follows the view test, so Bramble cannot use it while Grizzle is off screen.
    // This has to come before the early return below.
    SetBrambleInteractionEnabled(w->interactionId, inView);
    if (!PlaceBrmFriendInView(&w->sprite, &w->collider, &w->colliderActive, inView, COLLIDER_TYPE_BRAMBLE_OBJECT, 16,
                              16, w->pos.x, w->pos.y, w->pos.z))
        return;
    DrawBrmFriend(&w->sprite, w->pos.x, w->pos.y, 0x800, BRM_KEY(w->pos.y >> 8, 4100), &w->tasks);
}

static void task_brm_grizzle_3(void* work) {
    auto* w = static_cast<BrmGrizzleWork*>(work);
    DestroyBrmFriend(&w->sprite, &w->collider, w->colliderActive, &w->tasks);
}

extern const TaskDesc gTaskDescBrmGrizzle = {"task_brm_grizzle", task_brm_grizzle_0, task_brm_grizzle_1,
                                             task_brm_grizzle_2, task_brm_grizzle_3, s32(sizeof(BrmGrizzleWork))};

// ---- The tail ----

struct BrmGrizzleTailWork {
    BrmSprite sprite;
    BrmPos pos;
    // Height above the ground as a positive number. The update writes its negative into `pos.z`,
    // which the shadow reads to set its size.
    s32 height;
    TaskPool tasks;
};

#define TAIL_FALL_FRAMES 30

static void task_brm_grizzletail_0(void* work, const void*) {
    auto* w = static_cast<BrmGrizzleTailWork*>(work);
    *w = BrmGrizzleTailWork{};
    w->pos = {0x7CD00, 0x49E00, -8192, 0};
    w->height = 8192;
    sBrmGrizzleTailTimer = TAIL_FALL_FRAMES;
    BrmSpriteInit(&w->sprite, BRM_FAMILY_GRIZZLE_TAIL, 512);
    BrmSpriteSetGfx(&w->sprite, 0);
    TaskPoolInit(&w->tasks, 1);
    CreateBrmShadowscaleTask(&w->tasks, &w->pos, 102);
}

static u8 task_brm_grizzletail_1(void* work, Task*) {
    auto* w = static_cast<BrmGrizzleTailWork*>(work);
    // Until the chase is over the timer stays at 30 and the tail hangs at its start. It then moves
    // from pixel (1997, 1182) to (2045, 1171) while its height goes from 32 pixels to 0.
    if (IsBrambleBeeChaseOver() && sBrmGrizzleTailTimer > 0) {
        ApproachValue(&w->pos.x, 0x7FD00, sBrmGrizzleTailTimer);
        ApproachValue(&w->pos.y, 0x49300, sBrmGrizzleTailTimer);
        ApproachValue(&w->height, 0, sBrmGrizzleTailTimer);
        w->pos.z = -w->height;
        sBrmGrizzleTailTimer--;
        // Adding z makes the camera follow the tail where it is drawn rather than its ground
        // point.
        SetBrmCameraFocus(w->pos.x, w->pos.y + w->pos.z);
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}

static void task_brm_grizzletail_2(void* work) {
    auto* w = static_cast<BrmGrizzleTailWork*>(work);
    if (!InView(w->pos, 64, 8, 16, 16)) {
        BrmSpriteRelease(&w->sprite);
        return;
    }
    // True for timer values 1 to 29 only: 30 means the fall has not begun and 0 that it is over,
    // and both of those use the resting flags and key.
    bool falling = sBrmGrizzleTailTimer > 0 && sBrmGrizzleTailTimer < TAIL_FALL_FRAMES;
    DrawBrmFriend(&w->sprite, w->pos.x, w->pos.y + w->pos.z, falling ? 0x400 : 0x800, falling ? 10 : 0xFFEF, &w->tasks);
}

static void task_brm_grizzletail_3(void* work) {
    auto* w = static_cast<BrmGrizzleTailWork*>(work);
    DestroyBrmFriend(&w->sprite, nullptr, 0, &w->tasks);
}

extern const TaskDesc gTaskDescBrmGrizzletail = {"task_brm_grizzletail", task_brm_grizzletail_0,
                                                 task_brm_grizzletail_1, task_brm_grizzletail_2,
                                                 task_brm_grizzletail_3, s32(sizeof(BrmGrizzleTailWork))};

// ---- The honeycomb ----

enum BrmHoneycombState : u32 { BRM_HONEYCOMB_STATE_IDLE, BRM_HONEYCOMB_STATE_SHAKING, BRM_HONEYCOMB_STATE_SHAKEN };

struct BrmHoneycombWork {
    BrmSprite sprite;
    BrmPos pos;
    Collider collider;
    u8 colliderActive;
    u16 shakeTimer;
    u16 angle;
    s32 shakeX;
};

#define HONEYCOMB_X 0x8DE00
#define HONEYCOMB_Y 0x46600
#define HONEYCOMB_Z (-2560)
#define SHAKE_FRAMES 60

// Moves only from IDLE to SHAKING to SHAKEN and stays there until the next honeycomb task sets it
// back. The bees poll it through IsBrmHoneycombShaken.
static u32 sBrmHoneycombState;

bool IsBrmHoneycombShaken() { return sBrmHoneycombState == BRM_HONEYCOMB_STATE_SHAKEN; }

static void task_brm_honeycomb_0(void* work, const void*) {
    auto* w = static_cast<BrmHoneycombWork*>(work);
    *w = BrmHoneycombWork{};
    w->pos = {HONEYCOMB_X, HONEYCOMB_Y, HONEYCOMB_Z, 0};
    sBrmHoneycombState = BRM_HONEYCOMB_STATE_IDLE;
    BrmSpriteInit(&w->sprite, BRM_FAMILY_HONEYCOMB, 512);
    BrmSpriteSetGfx(&w->sprite, 0);
}

static u8 task_brm_honeycomb_1(void* work, Task*) {
    auto* w = static_cast<BrmHoneycombWork*>(work);
    // Without an active collider nothing advances, so a shake that scrolls out of view pauses and
    // goes on when the honeycomb returns.
    if (!w->colliderActive) return 1;
    switch (sBrmHoneycombState) {
        case BRM_HONEYCOMB_STATE_IDLE:
            if (!ColliderIsTouchingType(&w->collider, COLLIDER_TYPE_BRAMBLE)) break;
            // Touching alone does not shake the comb. Bramble must also be looking at it;
            // otherwise the touch posts a request, which one depending on whether the event is
            // done.
            if (IsBrambleLookingAtHoneycomb()) {
                sBrmHoneycombState = BRM_HONEYCOMB_STATE_SHAKING;
                w->shakeTimer = 0;
            } else {
                bool done = IsBrmEventDone(BRM_EVENT_GRIZZLE);
                PostBrambleRequest(done ? BRAMBLE_REQUEST_HONEYCOMB_DONE : BRAMBLE_REQUEST_HONEYCOMB, w->pos.x,
                                   w->pos.y);
            }
            break;
        case BRM_HONEYCOMB_STATE_SHAKING:
            // The angle grows by 16 in a table indexed by 256 steps, so one swing takes 16 frames
            // and the 60 frames hold 3.75 swings. That would stop off centre, hence the reset of
            // `shakeX` at the end.
            w->shakeX = gSineTable[w->angle & 0xFF];
            w->shakeTimer++;
            w->angle = u16(w->angle + 16);
            if (w->shakeTimer >= SHAKE_FRAMES) {
                w->shakeX = 0;
                sBrmHoneycombState = BRM_HONEYCOMB_STATE_SHAKEN;
                m4aSongNumStart(371);
            }
            break;
        default: break;
    }
    return 1;
}

static void task_brm_honeycomb_2(void* work) {
    auto* w = static_cast<BrmHoneycombWork*>(work);
    bool inView = InView(w->pos, 16, 16, 16, 16);
    // The collider is placed at height 0 although the comb is drawn 10 pixels higher (-2560 /
    // 256), so it can be touched from the ground.
    if (!PlaceBrmFriendInView(&w->sprite, &w->collider, &w->colliderActive, inView, COLLIDER_TYPE_SOLID, 64, 0,
                              w->pos.x, w->pos.y, 0))
        return;
    DrawBrmFriend(&w->sprite, w->pos.x + w->shakeX, w->pos.y + w->pos.z, 0xC00, 0xFFF0);
}

static void task_brm_honeycomb_3(void* work) {
    auto* w = static_cast<BrmHoneycombWork*>(work);
    DestroyBrmFriend(&w->sprite, &w->collider, w->colliderActive);
}

extern const TaskDesc gTaskDescBrmHoneycomb = {"task_brm_honeycomb", task_brm_honeycomb_0,
                                               task_brm_honeycomb_1, task_brm_honeycomb_2,
                                               task_brm_honeycomb_3, s32(sizeof(BrmHoneycombWork))};

// ---- The bee swarm ----

struct BrmBeeSub {
    s32 x, y, z, targetX, targetY;
};
struct BrmBeeWork {
    BrmSprite sprite;
    BrmBeeSub sub[4];
    BrmPos centre;
    s32 dx, dy;
    u16 releaseTimer;
    u8 setupPending;
};

#define BEE_RELEASE_FRAMES 8
// Bees that have finished flying out, 0 to 4. Below 4 it is also the index of the bee now in
// flight.
static u32 sBrmBeeCount;
// Pixel offsets from Bramble. They average about (32, -32), the offset at which the swarm centre
// later follows.
static const s8 kBeeTargets[4][2] = {{30, -39}, {23, -30}, {41, -35}, {35, -25}};

bool AreAllBrmBeesOut() { return sBrmBeeCount > 3; }

static void task_brm_bee_0(void* work, const void*) {
    auto* w = static_cast<BrmBeeWork*>(work);
    *w = BrmBeeWork{};
    sBrmBeeCount = 0;
    w->setupPending = 1;
    w->releaseTimer = BEE_RELEASE_FRAMES;
    w->centre = {HONEYCOMB_X - PX(5), HONEYCOMB_Y + PX(5), HONEYCOMB_Z, 0};
    BrmSpriteInit(&w->sprite, BRM_FAMILY_BEE, 256);
    BrmSpriteSetRow(&w->sprite, 0, ANIM_FLAG_LOOP);
}

static u8 task_brm_bee_1(void* work, Task*) {
    auto* w = static_cast<BrmBeeWork*>(work);
    if (!IsBrmHoneycombShaken() || gBramblePos == nullptr) return 1;
    const BrmPos& b = *gBramblePos;
    // Done on the first update after the shake, not at creation, because the targets are taken
    // from where Bramble stands at that moment.
    if (w->setupPending) {
        w->setupPending = 0;
        for (u32 i = 0; i < 4; i++)
            w->sub[i] = {w->centre.x, w->centre.y, HONEYCOMB_Z, b.x + PX(kBeeTargets[i][0]),
                         b.y + PX(kBeeTargets[i][1])};
    }
    // Bees leave in turn, 8 frames each, so the release lasts 32 frames with the camera held on
    // the swarm centre.
    if (sBrmBeeCount < 4) {
        BrmBeeSub& s = w->sub[sBrmBeeCount];
        ApproachValue(&s.x, s.targetX, w->releaseTimer);
        ApproachValue(&s.y, s.targetY, w->releaseTimer);
        if (--w->releaseTimer == 0) {
            sBrmBeeCount++;
            w->releaseTimer = BEE_RELEASE_FRAMES;
        }
        SetBrmCameraFocus(w->centre.x, w->centre.y);
    } else {
        s32 nx = b.x + PX(32), ny = b.y - PX(32);
        w->dx = nx - w->centre.x;
        w->dy = ny - w->centre.y;
        w->centre.x = nx;
        w->centre.y = ny;
        // Each bee gets the same shift as the centre, which keeps the spacing of the swarm.
        for (BrmBeeSub& s : w->sub) s.x += w->dx, s.y += w->dy;
        // Once the chase is over the camera is left alone here, since the tail's update then
        // directs it.
        if (!IsBrambleBeeChaseOver()) SetBrmCameraFocus(w->centre.x, w->centre.y);
    }
    BrmSpriteAnimate(&w->sprite);
    return 1;
}

static void task_brm_bee_2(void* work) {
    auto* w = static_cast<BrmBeeWork*>(work);
    if (!IsBrmHoneycombShaken() || !InView(w->centre, 19, 17, 46, 16)) {
        BrmSpriteRelease(&w->sprite);
        return;
    }
    // Includes the bee in flight: at count 0 one bee is drawn, and at count 4 the limit of 3 keeps
    // the index inside `sub`.
    u32 last = sBrmBeeCount < 3 ? sBrmBeeCount : 3;
    for (u32 i = 0; i <= last; i++)
        DrawBrmFriend(&w->sprite, w->sub[i].x, w->sub[i].y + w->sub[i].z, 0x800,
                      u16(BRM_KEY(w->centre.y >> 8, 4099) + i));
}

static void task_brm_bee_3(void* work) { BrmSpriteRelease(&static_cast<BrmBeeWork*>(work)->sprite); }

extern const TaskDesc gTaskDescBrmBee = {"task_brm_bee", task_brm_bee_0, task_brm_bee_1,
                                         task_brm_bee_2, task_brm_bee_3, s32(sizeof(BrmBeeWork))};

// The calm bees after Grizzle's event: two sprites by the honeycomb.
struct BrmBeeAfterEventWork {
    BrmSprite sprite[2];
    BrmPos pos;
    u8 visible;
};
static BrmBeeAfterEventWork* sBrmBeeAfterEventWork;
#define SONG_BUZZ 386

bool IsBrmBeeAfterEventVisible() {
    return IsBrmEventDone(BRM_EVENT_GRIZZLE) && sBrmBeeAfterEventWork != nullptr && sBrmBeeAfterEventWork->visible;
}

static void task_brm_beeafterevent_0(void* work, const void*) {
    auto* w = static_cast<BrmBeeAfterEventWork*>(work);
    *w = BrmBeeAfterEventWork{};
    sBrmBeeAfterEventWork = w;
    w->pos = {HONEYCOMB_X, HONEYCOMB_Y, HONEYCOMB_Z, 0};
    for (BrmSprite& s : w->sprite) {
        BrmSpriteInit(&s, BRM_FAMILY_BEE, 256);
        BrmSpriteSetRow(&s, 0, ANIM_FLAG_LOOP);
    }
}

static u8 task_brm_beeafterevent_1(void* work, Task*) {
    auto* w = static_cast<BrmBeeAfterEventWork*>(work);
    for (BrmSprite& s : w->sprite) BrmSpriteAnimate(&s);
    return 1;
}

static void task_brm_beeafterevent_2(void* work) {
    auto* w = static_cast<BrmBeeAfterEventWork*>(work);
    bool inView = InView(w->pos, 19, 17, 46, 16);
    // Only the change from hidden to visible starts the buzz, so `visible` must still hold the
    // previous result here and is overwritten after both tests.
    if (inView && !w->visible) m4aSongNumStart(SONG_BUZZ);
    // The song is left running while IsBrmMapBeeVisible reports another bee in view, since
    // stopping it would silence that one too.
    if (!inView && w->visible && !IsBrmMapBeeVisible()) m4aSongNumStop(SONG_BUZZ);
    w->visible = inView;
    if (!inView) {
        for (BrmSprite& s : w->sprite) BrmSpriteRelease(&s);
        return;
    }
    for (u32 i = 0; i < 2; i++) {
        BrmSprite& s = w->sprite[i];
        // The second bee sits 5 pixels left of and 5 below the first, and its key is taken from
        // its own y.
        s32 x = w->pos.x - PX(5 * s32(i)), y = w->pos.y + PX(5 * s32(i));
        DrawBrmFriend(&s, x, y + w->pos.z, 0x800, BRM_KEY(y >> 8, 4098 + s32(i)));
    }
}

static void task_brm_beeafterevent_3(void* work) {
    auto* w = static_cast<BrmBeeAfterEventWork*>(work);
    for (BrmSprite& s : w->sprite) BrmSpriteRelease(&s);
    // Cleared only if it still points here, so destroying an old task does not wipe the pointer of
    // a newer one.
    if (sBrmBeeAfterEventWork == w) sBrmBeeAfterEventWork = nullptr;
}

extern const TaskDesc gTaskDescBrmBeeAfterEvent = {"task_brm_beeAfterEvent", task_brm_beeafterevent_0,
                                                   task_brm_beeafterevent_1, task_brm_beeafterevent_2,
                                                   task_brm_beeafterevent_3, s32(sizeof(BrmBeeAfterEventWork))};
