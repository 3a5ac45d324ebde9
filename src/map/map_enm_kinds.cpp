// The seven field enemy kinds: each a task whose state is the behaviour
// function in `update`. Kind 4 flies as kind 1 and kind 6 behaves as kind 5;
// they share those behaviours and differ in their definitions.
#include "engine_math.h"
#include "main.h"
#include "map/fld_scene.h"
#include "map/map_enm.h"
#include "map_enm_data.h"
#include "lib/m4a.h"
#include "port/wideview.h"
#include "random.h"

#define SONG_STAIR_GUARD_STRUCK 117
#define FLD_NOWHERE 0x100000  // GetFldPosGround outside the room

// Read through MapEnm00Move, where 0 points up the screen and 64 to the right, these are four
// slanted headings, each 19 steps off the horizontal: 45 and 83 go right, 173 and 211 go left.
static const u8 kTurnAngles[4] = {173, 83, 211, 45};

// The casts work because `base` is the first member, but they reach fields past MapEnmWork. Use
// them only on tasks registered below with the matching work type: kinds 1 and 4 here, kind 3 for
// ChestGuard.
static MapEnm01Work* Flyer(MapEnmWork* w) { return reinterpret_cast<MapEnm01Work*>(w); }
static MapEnm03Work* ChestGuard(MapEnmWork* w) { return reinterpret_cast<MapEnm03Work*>(w); }
static const FldPos& PlayerPos() { return gFieldState->actor.fieldPosition; }
static FldPos& Pos(MapEnmWork* w) { return w->obj.fieldPosition; }
// Each call draws a random number, so adding, dropping or reordering calls shifts the sequence for
// whatever draws next.
static bool OneIn(u16 n) { return GetRandom() % n == 0; }

static void FacePlayer(MapEnmWork* w) { w->obj.angle = GetAngle(Pos(w).x, Pos(w).y, PlayerPos().x, PlayerPos().y); }

static void EnableCollider(MapEnmWork* w) { ColliderSetDisabled(&w->collider, 0); }

// The view's horizontal range (24 pixels beyond each edge of the visible view).
static bool InViewX(s32 x) {
    // Positions carry 8 fraction bits, so the margin in pixels is scaled by 256. The right bound,
    // 67584, is 264 pixels: a 240 pixel screen plus 24.
    s32 margin = PortScreenMarginX() * 256;
    return x >= gFieldState->x - 6144 - margin && x <= gFieldState->x + 67584 + margin;
}

// The appearance shared by walkers and specials: the collider comes on after
// `colliderDelay` frames or at the end of the animation.
static bool Appear(MapEnmWork* w) {
    MapEnmSetAnim(w, 0, 0);
    TaskPoolUpdate(&w->tasks);
    if (MapEnmAnimDone(w)) {
        EnableCollider(w);
        return true;
    }
    MapEnmUpdateAnim(w);
    // A delay of 3 enables the collider on the third call. A delay that starts at 0 is never
    // counted down, which leaves the enabling to the end of the animation above.
    if (w->colliderDelay > 0 && --w->colliderDelay == 0) EnableCollider(w);
    return false;
}

// Hit of every kind that can be struck: the battle once the animation ends.
static void Hit(MapEnmWork* w, u8 index) {
    MapEnmSetAnim(w, index, 0);
    TaskPoolUpdate(&w->tasks);
    if (MapEnmAnimDone(w)) {
        // Set before the call so that the flag is already in place when the battle is started.
        w->flags |= MAP_ENM_FLAG_FIRST_STRIKE;
        MapEnmStartBattle(w);
    } else {
        MapEnmUpdateAnim(w);
    }
}

static void Vanish(MapEnmWork* w, u8 index) {
    // Marked from the first frame, so a battle that starts while the animation still plays does
    // not keep this enemy. Strikes and contact are not tested here, and both callers' earlier
    // states switch the collider off before coming here.
    w->flags |= MAP_ENM_FLAG_REMOVED;
    MapEnmSetAnim(w, index, 0);
    MapEnmUpdateAnim(w);
    TaskPoolUpdate(&w->tasks);
    if (MapEnmAnimDone(w)) w->update = nullptr;
}

// A state held on the first frame of its animation.
static void Hold(MapEnmWork* w, u8 index, MapEnmUpdateFn* hit) {
    MapEnmSetAnim(w, index, 0);
    // MapEnmUpdateAnim is not called in this state, so the graphics pointer has to be fetched
    // here; it would otherwise stay null and the animation does not advance.
    w->gfx = AnimGetGfx(&w->anim);
    TaskPoolUpdate(&w->tasks);
    if (MapEnmCheckAttacked(w)) {
        w->update = hit;
        return;
    }
    MapEnmCheckContact(w);
}

static void Loop(MapEnmWork* w, u8 index, u16 flags) {
    MapEnmSetAnim(w, index, flags);
    MapEnmUpdateAnim(w);
    TaskPoolUpdate(&w->tasks);
}

// ---- Kind 0: the ground walker ----

void MapEnm00Move(MapEnmWork* w, s32 accel, s32 maxSpeed) {
    // The step uses the speed left by the previous frame and accelerates afterwards, so a walker
    // starting from 0 stands still for one frame.
    s32 v = w->obj.speed;
    Pos(w).x += (gSineTable[w->obj.angle] * v) >> 8;
    // `angle` is a byte, but the sum with 64 is an int and does not wrap: the index reaches 319,
    // so the table must extend a quarter turn past 256 entries.
    Pos(w).y += -(gSineTable[w->obj.angle + 64] * v) >> 8;
    // Integer division gives slow walkers 2 and 25 for wandering (from 12 and 128), 2 and 76 for
    // chasing, and 5 and 102 for pursuing.
    if (w->flags & MAP_ENM_FLAG_SLOW) {
        accel /= 5;
        maxSpeed /= 5;
    }
    v += accel;
    w->obj.speed = v < maxSpeed ? v : maxSpeed;
}

// The player on this floor level within 24 of the facing (no distance limit).
s32 MapEnm00SpotPlayer(MapEnmWork* w) {
    if (PlayerPos().ground != Pos(w).ground) return 0;
    u8 a = GetAngle(Pos(w).x, Pos(w).y, PlayerPos().x, PlayerPos().y);
    // 24 of 256 steps is about 34 degrees to either side. A walker facing 64 sees a player at 80
    // but not one at 100.
    s32 d = GetAngleDiff(a, w->obj.angle);
    if (d < -24 || d > 24) return 0;
    // Success also turns the walker, so the next test is centred on the player's latest direction
    // and a chase can follow a curve.
    w->obj.angle = a;
    return 1;
}

void MapEnm00CheckBlocked(MapEnmWork* w, s32 x, s32 y) {
    // The floor must match the body's height exactly, so a step up or down stops a walker just as
    // a wall does. It does not turn round: it goes back to `x`, `y`, the position at the start of
    // the frame, and vanishes.
    if (!IsFldPosBlocked(&Pos(w)) && GetFldPosGround(&Pos(w)) == Pos(w).z) return;
    Pos(w).x = x;
    Pos(w).y = y;
    w->update = MapEnm00Vanish;
    ColliderSetDisabled(&w->collider, 1);
}

s32 MapEnm00CheckOffscreen(MapEnmWork* w) {
    // Height is negative upwards, so y + z is the row on screen. The accepted rows run from 8
    // pixels above the view's top to 192 below it.
    s32 row = Pos(w).y + Pos(w).z;
    if (InViewX(Pos(w).x) && row >= gFieldState->y - 2048 && row <= gFieldState->y + 0xC000) return 0;
    w->update = nullptr;
    ColliderSetDisabled(&w->collider, 1);
    return 1;
}

// Idle, Wander and Chase end alike.
static void WalkerTail(MapEnmWork* w, s32 x0, s32 y0) {
    // The tests run after the state has chosen its successor and may replace it. A strike wins
    // over leaving the view, which wins over blocked ground, which wins over the state's own
    // choice.
    if (MapEnmCheckAttacked(w)) {
        w->update = MapEnm00Hit;
        return;
    }
    MapEnmCheckContact(w);
    // Returning here matters: MapEnm00CheckBlocked could replace the null `update` with Vanish and
    // keep the task alive.
    if (MapEnm00CheckOffscreen(w)) return;
    MapEnm00CheckBlocked(w, x0, y0);
}

void MapEnm00Appear(MapEnmWork* w) {
    if (!Appear(w)) return;
    w->update = (w->flags & MAP_ENM_FLAG_AGGRESSIVE) ? MapEnm00Pursue : MapEnm00Idle;
    // Pursue turns to the player when the low three bits of the timer are 0, so starting from 0
    // makes it aim on its first frame.
    w->timer = 0;
}

void MapEnm00Idle(MapEnmWork* w) {
    // Idle does not move, so these equal the current position; the tail still needs them for its
    // floor test.
    s32 x0 = Pos(w).x, y0 = Pos(w).y;
    Loop(w, 1, ANIM_FLAG_LOOP);
    if (MapEnm00SpotPlayer(w)) {
        w->timer = 0;
        w->update = MapEnm00Chase;
    } else if (OneIn(80)) {
        w->obj.angle = kTurnAngles[GetRandom() & 3];
        w->timer = 0;
        w->update = MapEnm00Wander;
    }
    WalkerTail(w, x0, y0);
}

void MapEnm00Wander(MapEnmWork* w) {
    s32 x0 = Pos(w).x, y0 = Pos(w).y;
    Loop(w, 2, ANIM_FLAG_LOOP);
    if (MapEnm00SpotPlayer(w)) {
        w->timer = 0;
        w->update = MapEnm00Chase;
    } else if (!OneIn(80)) {
        MapEnm00Move(w, 12, 128);
    } else {
        w->obj.speed = 0;
        w->update = MapEnm00Idle;
    }
    WalkerTail(w, x0, y0);
}

void MapEnm00Chase(MapEnmWork* w) {
    s32 x0 = Pos(w).x, y0 = Pos(w).y;
    Loop(w, 2, ANIM_FLAG_LOOP);
    // Sight is tested on timer 0, 8, 16 and so on; in between the walker runs straight on along
    // its last heading.
    if ((w->timer & 7) == 0 && !MapEnm00SpotPlayer(w)) {
        // With the speed at 0 the Move below adds no distance in this frame, but it leaves a small
        // starting speed behind.
        w->obj.speed = 0;
        w->update = MapEnm00Idle;
    }
    MapEnm00Move(w, 12, 384);
    w->timer++;
    WalkerTail(w, x0, y0);
}

// Aggressive walkers: no view test, so one that follows the player out of
// view stays alive.
void MapEnm00Pursue(MapEnmWork* w) {
    s32 x0 = Pos(w).x, y0 = Pos(w).y;
    Loop(w, 2, ANIM_FLAG_LOOP);
    // Unlike a chase, this ignores facing and floor level, and nothing here leads back to Idle. A
    // blocked path or a strike ends the pursuit. Top speed is 512, two pixels a frame.
    if ((w->timer & 7) == 0) FacePlayer(w);
    MapEnm00Move(w, 25, 512);
    if (MapEnmCheckAttacked(w)) {
        w->update = MapEnm00Hit;
        return;
    }
    MapEnmCheckContact(w);
    MapEnm00CheckBlocked(w, x0, y0);
    w->timer++;
}

void MapEnm00Stand(MapEnmWork* w) { Hold(w, 1, MapEnm00Hit); }
void MapEnm00Hit(MapEnmWork* w) { Hit(w, 4); }
void MapEnm00Vanish(MapEnmWork* w) { Vanish(w, 3); }

// ---- Kinds 1 and 4: the flyers ----

void MapEnm01UpdateHover(MapEnmWork* w, s32 moving) {
    // The byte cast wraps the phase. A full bob takes 256 frames in flight and 128 at rest, and
    // since the phase comes from the global frame counter, all hovering enemies share it.
    u8 i = u8(moving ? gFrameCounter : 2 * gFrameCounter);
    s32 amplitude = moving ? 10 : 12;
    s32 z0 = Pos(w).z;
    s32 d = gSineTable[i] * amplitude + w->targetZ - z0;
    // The body closes a sixteenth of the gap per frame, or an eightieth when slow: a gap of -160
    // moves it by -10 or -2.
    Pos(w).z += (w->flags & MAP_ENM_FLAG_SLOW) ? d / 80 : d >> 4;
    // Greater z is lower, so this means the body sank below its floor. The step is undone and the
    // target set 28 pixels higher, which makes the next frames climb.
    if (Pos(w).z > Pos(w).ground) {
        Pos(w).z = z0;
        w->targetZ = z0 - 7168;
    }
}

void MapEnm01PickTarget(MapEnmWork* w, s32 atPlayer) {
    const FldPos& p = PlayerPos();
    w->targetX = p.x;
    w->targetY = p.y;
    if (atPlayer) {
        w->targetZ = p.z - 4096;
        return;
    }
    u16 r0 = GetRandom(), r1 = GetRandom(), r2 = GetRandom(), r3 = GetRandom();
    // The target lies 32 to 96 pixels to one side, within 60 pixels up or down the floor and 16 to
    // 64 above the player. With r0 odd and r1 = 70, 70 % 65 = 5 puts it 37 pixels to the left.
    s32 aside = 8192 + 256 * (r1 % 65);
    w->targetX = (r0 & 1) ? p.x - aside : p.x + aside;
    w->targetY = p.y + 256 * (r2 % 121) - 15360;
    w->targetZ = p.z - (4096 + 256 * (r3 % 49));
}

void MapEnm01CheckOffscreen(MapEnmWork* w) {
    // A flyer may start outside the view, so leaving counts only after it has been inside once.
    // Idle makes this test and Fly does not, so a flyer that crosses the edge lasts at least until
    // its flight ends.
    if (InViewX(Pos(w).x))
        Flyer(w)->wasOnScreen = 1;
    else if (Flyer(w)->wasOnScreen)
        w->update = nullptr;
}

static void StartFlight(MapEnmWork* w) {
    w->timer = 0;
    w->obj.speed = 0;
    w->update = MapEnm01Fly;
}

// Back to where the frame began when the floor there rises above the body or
// the room ends; else the body's floor follows.
static void FloorTest(MapEnmWork* w, const FldPos& old) {
    // `old` must be taken before hover and movement, as the whole position is restored, height
    // included. The target then moves 16 pixels away from the obstacle: down the screen from a
    // raised floor, up it from the room's end.
    s32 g = GetFldPosGround(&Pos(w));
    if (g < Pos(w).z) {
        Pos(w) = old;
        w->targetY = Pos(w).y + 4096;
    } else if (g == FLD_NOWHERE) {
        Pos(w) = old;
        w->targetY = Pos(w).y - 4096;
    } else {
        Pos(w).ground = g;
    }
}

static s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

void MapEnm01Idle(MapEnmWork* w) {
    Loop(w, 0, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    MapEnm01UpdateHover(w, 0);
    if (OneIn(20)) FacePlayer(w);
    const FldPos& p = PlayerPos();
    // More than 64 pixels above the player, the flyer does not wait for the 1 in 130 roll but
    // leaves at once, always for a point beside the player. The roll picks that or the player with
    // even odds.
    if (Pos(w).z < p.z - 0x4000) {
        MapEnm01PickTarget(w, 0);
        StartFlight(w);
    } else if (OneIn(130)) {
        u16 r = GetRandom();
        if (r & 1)
            MapEnm01PickTarget(w, 0);
        else
            MapEnm01PickTarget(w, 1);
        StartFlight(w);
    }
    if (MapEnmCheckAttacked(w)) {
        w->update = MapEnm01Hit;
        return;
    }
    MapEnmCheckContact(w);
    MapEnm01CheckOffscreen(w);
}

void MapEnm01Fly(MapEnmWork* w) {
    FldPos old = Pos(w);
    Loop(w, 1, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    MapEnm01UpdateHover(w, 1);
    if (!OneIn(20)) FacePlayer(w);
    bool slow = w->flags & MAP_ENM_FLAG_SLOW;
    // From rest the cap is reached on the eighth frame at both rates: 7 * 51 = 357, then 384;
    // slow, 70, then 76.
    s32 v = slow ? w->obj.speed + 10 : w->obj.speed + 51;
    s32 cap = slow ? 76 : 384;
    w->obj.speed = v < cap ? v : cap;
    s32 s = w->obj.speed;
    // Each axis covers a 32nd of what is left, limited by the speed, so flight eases in to its
    // target. At 64 pixels the share is 512 and is cut to 384; at 32 pixels it is 256.
    Pos(w).x += Clamp((w->targetX - Pos(w).x) >> 5, -s, s);
    Pos(w).y += Clamp((w->targetY - Pos(w).y) >> 5, -s, s);
    // Flight ends by time and not by arrival. The timer counts 0 to 64 and the 66th frame switches
    // to Idle; slow flyers take 322 frames to cover a similar distance.
    if (w->timer > (slow ? 320 : 64))
        w->update = MapEnm01Idle;
    else
        w->timer++;
    FloorTest(w, old);
    if (MapEnmCheckAttacked(w)) {
        w->update = MapEnm01Hit;
        return;
    }
    MapEnmCheckContact(w);
}

void MapEnm01Stand(MapEnmWork* w) { Hold(w, 0, MapEnm01Hit); }
void MapEnm01Hit(MapEnmWork* w) { Hit(w, 2); }

// ---- Kind 2: the stair guard ----

void MapEnm02Idle(MapEnmWork* w) {
    Loop(w, 0, ANIM_FLAG_LOOP);
    // There is no struck animation for this kind: the battle starts in the frame of the hit, so
    // the sound and the room flags are set here first.
    if (IsHitByMapAttack(&Pos(w), w->radius, w->height)) {
        m4aSongNumStart(SONG_STAIR_GUARD_STRUCK);
        gMapRoomState->flags |= ROOM_FLAG_ATTACK_HIT | ROOM_FLAG_ENEMY_STRUCK;
        MapEnmStartBattle(w);
    }
    MapEnmCheckContact(w);
}

// ---- Kind 3: the chest guard ----

s32 MapEnm03MoveToTarget(MapEnmWork* w) {
    s32 v = w->obj.speed + 256;
    // Top speed is 5 pixels a frame, reached on the fifth call. Callers must zero `speed` and
    // `timer` before a new trip, since the return value depends on the timer and not on arrival.
    w->obj.speed = v < 1280 ? v : 1280;
    s32 s = w->obj.speed;
    Pos(w).x += Clamp((w->targetX - Pos(w).x) / 32, -s, s);
    Pos(w).y += Clamp((w->targetY - Pos(w).y) / 32, -s, s);
    if (w->timer > 64) return 1;
    w->timer++;
    return 0;
}

s32 MapEnm03IsPlayerNearHome(MapEnmWork* w, s32 limit) {
    const FldPos& h = ChestGuard(w)->home;
    s32 dx = h.x - PlayerPos().x, dy = h.y - PlayerPos().y;
    // The bounds keep the squares within an s32: 0x8000 squared is 2^30, and a far player would
    // overflow it. Distance is taken from home, so a charging guard does not extend its own reach.
    if (dx < -0x8000 || dx > 0x8000 || dy < -0x8000 || dy > 0x8000) return 0;
    return Sqrt8(((dx * dx) >> 8) + ((dy * dy) >> 8)) < limit;
}

static bool PlayerInReach(MapEnmWork* w) {
    return MapEnm03IsPlayerNearHome(w, 0x6000) && Pos(w).ground == PlayerPos().ground;
}

void MapEnm03Guard(MapEnmWork* w) {
    Loop(w, 0, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    MapEnm01UpdateHover(w, 0);
    if (OneIn(20)) FacePlayer(w);
    if (PlayerInReach(w)) {
        w->targetX = PlayerPos().x;
        w->targetY = PlayerPos().y;
        // Aims 16 pixels above the player's floor and not the player's own height, so the height
        // aimed at does not depend on a jump.
        w->targetZ = PlayerPos().ground - 4096;
        w->timer = 0;
        w->obj.speed = 0;
        w->update = MapEnm03Charge;
    }
    MapEnmCheckContact(w);
}

void MapEnm03Charge(MapEnmWork* w) {
    FldPos old = Pos(w);
    Loop(w, 1, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    MapEnm01UpdateHover(w, 1);
    if (!OneIn(20)) FacePlayer(w);
    // The target follows the player while in reach. After that the guard keeps heading for the
    // last point it saw until its time is up.
    if (PlayerInReach(w)) {
        w->targetX = PlayerPos().x;
        w->targetY = PlayerPos().y;
    }
    if (MapEnm03MoveToTarget(w)) {
        const FldPos& h = ChestGuard(w)->home;
        w->targetX = h.x;
        w->targetY = h.y;
        // This height is kept after the return, so Guard goes on hovering around the home
        // position.
        w->targetZ = h.z;
        w->obj.speed = 0;
        w->timer = 0;
        w->update = MapEnm03Return;
    }
    FloorTest(w, old);
    MapEnmCheckContact(w);
}

void MapEnm03Return(MapEnmWork* w) {
    FldPos old = Pos(w);
    Loop(w, 1, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    MapEnm01UpdateHover(w, 1);
    if (!OneIn(20)) FacePlayer(w);
    // The player is not looked for on the way back, so a new charge has to wait until Guard runs
    // again.
    if (MapEnm03MoveToTarget(w)) {
        w->obj.speed = 0;
        w->timer = 0;
        w->update = MapEnm03Guard;
    }
    FloorTest(w, old);
    MapEnmCheckContact(w);
}

// ---- Kinds 5 and 6: the specials of white and black rooms ----

void MapEnm05Appear(MapEnmWork* w) {
    if (!Appear(w)) return;
    // Waits 60 to 180 frames. Drawn here because the task's init leaves the timer at 0.
    w->timer = u16(60 + GetRandom() % 121);
    w->update = MapEnm05Idle;
}

void MapEnm05Idle(MapEnmWork* w) {
    Loop(w, 1, ANIM_FLAG_LOOP);
    if (OneIn(20)) FacePlayer(w);
    // Tested before the countdown, so a strike on the last waiting frame still counts.
    if (MapEnmCheckAttacked(w)) {
        w->update = MapEnm05Hit;
        return;
    }
    MapEnmCheckContact(w);
    if (w->timer > 0) {
        w->timer--;
    } else {
        ColliderSetDisabled(&w->collider, 1);
        w->update = MapEnm05Vanish;
    }
}

void MapEnm05Hit(MapEnmWork* w) { Hit(w, 3); }
void MapEnm05Vanish(MapEnmWork* w) { Vanish(w, 2); }

// ---- Task frames ----

static const MapEnmArgs* Args(const void* arg) { return static_cast<const MapEnmArgs*>(arg); }
static MapEnmWork* Work(void* work) { return static_cast<MapEnmWork*>(work); }

static void InitWalker(void* work, const void* arg) {
    MapEnmWork* w = Work(work);
    MapEnmInit(w, Args(arg));
    // MapEnmInit must run first, since `flags` and `update` are read here. A resumed walker skips
    // Appear, which would have enabled its collider, so that is done at once; a new one is left to
    // Appear.
    if (w->update) {
        EnableCollider(w);
    } else if (w->flags & MAP_ENM_FLAG_ASLEEP) {
        w->update = MapEnm00Stand;
        MapEnmSetAnim(w, 1, 0);
        EnableCollider(w);
    } else {
        w->update = MapEnm00Appear;
        MapEnmSetAnim(w, 0, 0);
    }
    w->timer = 0;
}

static void InitFlyer(void* work, const void* arg) {
    MapEnmWork* w = Work(work);
    MapEnmInit(w, Args(arg));
    // `update` is not consulted, so a resumed flyer starts over in Idle or Stand. It has no
    // appearance either, hence the collider is enabled right away below.
    if (w->flags & MAP_ENM_FLAG_ASLEEP) {
        w->update = MapEnm01Stand;
        MapEnmSetAnim(w, 0, 0);
    } else {
        w->update = MapEnm01Idle;
        MapEnmSetAnim(w, 0, ANIM_FLAG_LOOP);
    }
    EnableCollider(w);
    w->timer = 0;
    Flyer(w)->wasOnScreen = 0;
}

static void InitStairGuard(void* work, const void* arg) {
    MapEnmWork* w = Work(work);
    MapEnmInit(w, Args(arg));
    w->update = MapEnm02Idle;
    MapEnmSetAnim(w, 0, ANIM_FLAG_LOOP);
    EnableCollider(w);
}

static void InitChestGuard(void* work, const void* arg) {
    MapEnmWork* w = Work(work);
    MapEnmInit(w, Args(arg));
    w->update = MapEnm03Guard;
    MapEnmSetAnim(w, 0, ANIM_FLAG_LOOP);
    EnableCollider(w);
    w->timer = 0;
    // Copied after MapEnmInit, once the body has its position. Reach is measured from this point
    // and Return flies back to it.
    ChestGuard(w)->home = Pos(w);
}

static void InitSpecial(void* work, const void* arg) {
    MapEnmWork* w = Work(work);
    MapEnmInit(w, Args(arg));
    // A resumed special gets a timer of 0, not a new wait: if it resumes in Idle and is not
    // struck, it turns to Vanish on its first frame.
    if (w->update) {
        EnableCollider(w);
    } else {
        w->update = MapEnm05Appear;
        MapEnmSetAnim(w, 0, 0);
    }
    w->timer = 0;
}

static void DrawEnemy(void* work) { MapEnmDraw(Work(work)); }
static void DestroyEnemy(void* work) { MapEnmDestroy(Work(work)); }

// `work` sets the size of the task's block, so it must be the type that the kind's behaviours cast
// to; a plain MapEnmWork for a flyer would put `wasOnScreen` past the end.
#define MAP_ENM_TASK(NN, init, hit, work)                                                       \
    static u8 Task_MapEnm##NN##_1(void* w, Task*) { return MapEnmRunTask(Work(w), hit); }       \
    const TaskDesc gTaskDescMapEnm##NN = {"Task_MapEnm" #NN, init,         Task_MapEnm##NN##_1, \
                                          DrawEnemy,         DestroyEnemy, sizeof(work)};

MAP_ENM_TASK(00, InitWalker, MapEnm00Hit, MapEnmWork)
MAP_ENM_TASK(01, InitFlyer, MapEnm01Hit, MapEnm01Work)
MAP_ENM_TASK(02, InitStairGuard, nullptr, MapEnmWork)
MAP_ENM_TASK(03, InitChestGuard, nullptr, MapEnm03Work)
MAP_ENM_TASK(04, InitFlyer, MapEnm01Hit, MapEnm01Work)
MAP_ENM_TASK(05, InitSpecial, MapEnm05Hit, MapEnmWork)
MAP_ENM_TASK(06, InitSpecial, MapEnm05Hit, MapEnmWork)

// ---- Definitions ----

#define DEF(NN, anims, pal, tiles, h, r, fl) \
    const MapEnmDef gMapEnm##NN##Def = {     \
        anims, pal, tiles, h, r, &gTaskDescMapEnm##NN, fl, u8(sizeof anims / sizeof anims[0])};

DEF(00, sMapEnm00AnimDefs, MAP_ENM00_PALETTE, 32, 8, 16, MAP_ENM_DEF_FLAG_NO_SHADOW)
DEF(01, sMapEnm01AnimDefs, MAP_ENM01_PALETTE, 17, 16, 16, MAP_ENM_DEF_FLAG_AIRBORNE)
DEF(02, sMapEnm02AnimDefs, MAP_ENM02_PALETTE, 106, 48, 36, MAP_ENM_DEF_FLAG_GUARD)
DEF(03, sMapEnm03AnimDefs, MAP_ENM03_PALETTE, 73, 56, 36, MAP_ENM_DEF_FLAG_AIRBORNE | MAP_ENM_DEF_FLAG_GUARD)
DEF(04, sMapEnm04AnimDefs, MAP_ENM04_PALETTE, 34, 16, 12, MAP_ENM_DEF_FLAG_AIRBORNE)
DEF(05, sMapEnm05AnimDefs, MAP_ENM05_PALETTE, 26, 16, 12, MAP_ENM_DEF_FLAG_SPAWN_ANYWHERE)
DEF(06, sMapEnm06AnimDefs, MAP_ENM06_PALETTE, 26, 16, 12, MAP_ENM_DEF_FLAG_SPAWN_ANYWHERE)

const MapEnmDef* const gMapEnmDefs[MAP_ENM_KIND_COUNT] = {&gMapEnm00Def, &gMapEnm01Def, &gMapEnm02Def, &gMapEnm03Def,
                                                          &gMapEnm04Def, &gMapEnm05Def, &gMapEnm06Def};
