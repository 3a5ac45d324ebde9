// The wagon that sinks with the player and Bramble aboard, and its wheel.
#include "brm/brm_friends_common.h"
#include "brm/brm_friend_works.h"
#include "brm/brm_keldan.h"

// Runs the wagon and its wheel as two tasks that meet through the event bit and the wagon's draw
// keys. The wagon dips while the player stands on it, and once Bramble waits there too, a count of
// frames ends in the sinking and sets BRM_EVENT_WAGON. The wheel polls that bit and rolls until it
// is out of view. Both choose their starting state from the bit, so a later visit finds the wagon
// sunken and the wheel lying where the record has it.
#define WAGON_X 0x2AE00
#define WAGON_Y 0x17700
#define WAGON_SINK 0xC00
#define WAGON_SINK_FRAMES 100
#define DECK_HEIGHT (-8192)
#define SONG_SINK 144


static BrmWagonWork* sBrmWagon;
static u16 sBrmWagonPriority;
static u16 sBrmWagonPriority2;

u16 GetBrmWagonPriority() { return sBrmWagonPriority; }
u16 GetBrmWagonPriority2() { return sBrmWagonPriority2; }

void GetBrmWagonPos(s32* x, s32* y) {
    // With no wagon task running the place follows from the event bit: y is 375 pixels before the
    // sinking and 387 after.
    if (sBrmWagon != nullptr) {
        *x = sBrmWagon->pos.x;
        *y = sBrmWagon->pos.y;
        return;
    }
    *x = WAGON_X;
    *y = IsBrmEventDone(BRM_EVENT_WAGON) ? WAGON_Y + WAGON_SINK : WAGON_Y;
}

static void task_brm_wagon_0(void* work, const void*) {
    auto* w = static_cast<BrmWagonWork*>(work);
    *w = BrmWagonWork{};
    static const u16 kTileBytes[3] = {1376, 1216, 160};
    for (u32 i = 0; i < 3; i++) {
        BrmSpriteInit(&w->parts[i], BRM_FAMILY_WAGON, kTileBytes[i]);
        BrmSpriteSetGfx(&w->parts[i], i);
    }
    w->pos2 = {WAGON_X, IsBrmEventDone(BRM_EVENT_WAGON) ? WAGON_Y + WAGON_SINK : WAGON_Y, 0, 0};
    w->pos = w->pos2;
    sBrmWagon = w;
}

// Moves the wagon, the player and (aboard) Bramble down by dy.
static void Shift(BrmWagonWork* w, s32 dy, bool player) {
    w->pos.y += dy;
    if (player) gBrmActor.pos.y += dy;
    if (w->brambleAboard && gBramblePos != nullptr) gBramblePos->y += dy;
}

static u8 task_brm_wagon_1(void* work, Task*) {
    auto* w = static_cast<BrmWagonWork*>(work);
    const BrmPos& p = gBrmActor.pos;
    bool done = IsBrmEventDone(BRM_EVENT_WAGON);
    bool onDeck = p.z >= 0 && IsInBrmWagonArea(&p);
    bool atRest = w->pos.y == w->pos2.y;
    if (!done) {
        // The dip is one pixel at most, as atRest is false once the wagon is down. A jump (z below
        // 0) counts as leaving, and the player is moved both ways, so the two shifts cancel out.
        if (onDeck && atRest)
            Shift(w, PX(1), true);
        else if (!onDeck && !atRest)
            Shift(w, -PX(1), true);
    }
    bool inArea = gBramblePos != nullptr && IsInBrmWagonAreaForBramble(gBramblePos);
    // brambleAboard still holds the last update's answer here, so the request goes out only on the
    // frame Bramble comes in.
    if (inArea && !w->brambleAboard) PostBrambleRequest(BRAMBLE_REQUEST_WAGON, w->pos.x, w->pos.y);
    w->brambleAboard = inArea;
    if (!done && onDeck && IsBrambleWaitingOnWagon()) {
        // The sinking needs 101 such frames in a row; one miss and the count starts again.
        if (++w->timer > WAGON_SINK_FRAMES) {
            // The dip is already part of the way: with pos2 at 0x17700 and pos at 0x17800, dy is
            // 0xB00, and both end at 0x18300.
            s32 dy = w->pos2.y + WAGON_SINK - w->pos.y;
            Shift(w, dy, true);
            w->pos2.y += WAGON_SINK;
            w->timer = 0;
            SetBrmEventDone(BRM_EVENT_WAGON);
            m4aSongNumStart(SONG_SINK);
        }
    } else {
        w->timer = 0;
    }
    return 1;
}

static void WagonKeys(BrmWagonWork* w, u16* k1, u16* k2, u16* k3) {
    const BrmPos& p = gBrmActor.pos;
    s32 f = GetBrmKeldanPriority();
    s32 wy = w->pos.y >> 8;
    u8 side = GetBrmWagonSide(p.x, p.y);
    s32 a, b;
    bool onDeck = p.z >= DECK_HEIGHT && IsInBrmWagonArea(&p);
    if (onDeck) {
        // The player's key f lies between the two parts. Bramble at a smaller or equal y moves a
        // up to f + 8, Bramble at a larger y moves b down to f - 6, which leaves room for his key
        // on that side.
        a = f + 2, b = f - 2;
        if (w->brambleAboard && gBramblePos != nullptr) {
            if (gBramblePos->y <= p.y)
                a += 6;
            else
                b -= 4;
        }
    } else if (side == 0) {
        // At y 375 this is -4 * 378 - 4100 = -5612, stored as 59924; the key falls by 4 for each
        // pixel down.
        a = -4 * (wy + 3) - 4100, b = a - 5;
    } else if (side == 83 || side == 173) {
        a = f - 4, b = f - 9;
    } else {
        a = f + 8, b = f + 3;
    }
    s32 c = -4 * wy - 4042;
    if (!onDeck && c < f - 1 && (side == 173 || side == 83)) c = f - 2;
    *k1 = u16(a), *k2 = u16(b), *k3 = u16(c);
}

static void task_brm_wagon_2(void* work) {
    auto* w = static_cast<BrmWagonWork*>(work);
    s32 shake = 0;
    if (w->timer > 0) {
        w->angle = u16(w->angle + 16);
        shake = gSineTable[w->angle & 0xFF];
    }
    u16 k[3];
    WagonKeys(w, &k[0], &k[1], &k[2]);
    // Stored before the view test because the wheel takes its key from them even when the wagon is
    // not drawn.
    sBrmWagonPriority = k[0];
    sBrmWagonPriority2 = k[1];
    if (IsBrmPointOutOfView(w->pos.x, w->pos.y, 32, 40, 48, 48)) {
        for (BrmSprite& s : w->parts) BrmSpriteRelease(&s);
        return;
    }
    BrmSpriteLoadPalette(&w->parts[0]);
    for (u32 i = 0; i < 3; i++) {
        BrmSprite& s = w->parts[i];
        BrmSpriteLoadTiles(&s);
        // Borrowed for this draw only, so that releasing parts 1 and 2 does not touch the bank
        // part 0 holds.
        s.palette = w->parts[0].palette;
        BrmSpriteDraw(&s, w->pos.x + shake, w->pos.y, 0x800, k[i]);
        if (i > 0) s.palette = nullptr;  // one palette, owned by the first part
    }
}

static void task_brm_wagon_3(void* work) {
    auto* w = static_cast<BrmWagonWork*>(work);
    for (BrmSprite& s : w->parts) BrmSpriteRelease(&s);
    if (sBrmWagon == w) sBrmWagon = nullptr;
}

extern const TaskDesc gTaskDescBrmWagon = {"task_brm_wagon", task_brm_wagon_0, task_brm_wagon_1,
                                           task_brm_wagon_2, task_brm_wagon_3, s32(sizeof(BrmWagonWork))};

// ---- The wheel ----

enum { WHEEL_ROW_FIXED = 2, WHEEL_ROW_ROLLING = 3, WHEEL_ROW_LYING = 4 };
#define WHEEL_X 174080
#define WHEEL_Y 0x18D00
#define WHEEL_SPEED_MAX 1280
#define WHEEL_ROLL_LIMIT 0x4800


static void task_brm_wagonwheel_0(void* work, const void*) {
    auto* w = static_cast<BrmWheelWork*>(work);
    *w = BrmWheelWork{};
    BrmSpriteInit(&w->sprite, BRM_FAMILY_WHEEL, 512);
    if (IsBrmEventDone(BRM_EVENT_WAGON)) {
        u16 x, y;
        GetBrmStateWheelPos(&x, &y);
        w->pos = {PX(s32(x)), PX(s32(y)), 0, 0};
        w->animId = WHEEL_ROW_LYING;
    } else {
        w->pos = {WHEEL_X, WHEEL_Y, 0, 0};
        w->animId = WHEEL_ROW_FIXED;
    }
    w->startX = w->pos.x;
    BrmSpriteSetRow(&w->sprite, w->animId, ANIM_FLAG_LOOP);
}

static u8 task_brm_wagonwheel_1(void* work, Task*) {
    auto* w = static_cast<BrmWheelWork*>(work);
    if (w->animId == WHEEL_ROW_FIXED && IsBrmEventDone(BRM_EVENT_WAGON)) {
        w->animId = WHEEL_ROW_ROLLING;
        BrmSpriteSetRow(&w->sprite, w->animId, ANIM_FLAG_LOOP);
    }
    if (w->animId == WHEEL_ROW_ROLLING) {
        // Gains 6 a frame and reaches 1280 (5 pixels a frame) on the 214th.
        w->speed = w->speed + 6 < WHEEL_SPEED_MAX ? w->speed + 6 : WHEEL_SPEED_MAX;
        w->pos.y += w->speed;
        w->pos.x += w->speed;
        // x stops 72 pixels from the start, at 752, while y runs on until the wheel is out of
        // view.
        if (w->pos.x > w->startX + WHEEL_ROLL_LIMIT) w->pos.x = w->startX + WHEEL_ROLL_LIMIT;
        if (IsBrmPointOutOfView(w->pos.x, w->pos.y, 16, 8, 16, 16)) {
            w->animId = WHEEL_ROW_LYING;
            BrmSpriteSetRow(&w->sprite, w->animId, ANIM_FLAG_LOOP);
        }
    }
    BrmSpriteAnimate(&w->sprite);
    return 1;
}

static void task_brm_wagonwheel_2(void* work) {
    auto* w = static_cast<BrmWheelWork*>(work);
    if (IsBrmPointOutOfView(w->pos.x, w->pos.y, 16, 8, 16, 16)) {
        BrmSpriteRelease(&w->sprite);
        return;
    }
    BrmSpriteLoadTiles(&w->sprite);
    BrmSpriteLoadPalette(&w->sprite);
    // Until the sinking the wheel goes with the wagon, one key below its second part; afterwards
    // it sorts by its own y.
    u16 key = IsBrmEventDone(BRM_EVENT_WAGON) ? BRM_KEY(w->pos.y >> 8, 4100) : u16(GetBrmWagonPriority2() - 1);
    BrmSpriteDraw(&w->sprite, w->pos.x, w->pos.y, 0x800, key);
}

static void task_brm_wagonwheel_3(void* work) {
    auto* w = static_cast<BrmWheelWork*>(work);
    // Whole pixels only. Ending in mid-roll stores the place reached, and the next start shows the
    // wheel lying there.
    if (IsBrmEventDone(BRM_EVENT_WAGON)) SetBrmStateWheelPos(u16(w->pos.x >> 8), u16(w->pos.y >> 8));
    BrmSpriteRelease(&w->sprite);
}

extern const TaskDesc gTaskDescBrmWagonwheel = {"task_brm_wagonwheel", task_brm_wagonwheel_0,
                                                task_brm_wagonwheel_1, task_brm_wagonwheel_2,
                                                task_brm_wagonwheel_3, s32(sizeof(BrmWheelWork))};
