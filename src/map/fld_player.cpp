// The field player controller, shared by both characters.
#include "map/fld_player.h"

#include <initializer_list>

#include "fld_player_anims.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "lib/m4a.h"
#include "card/world_select.h"
#include "map/fld_scene.h"
#include "map/map_fld_mode.h"
#include "random.h"

// Moves the player character over the field as one task whose update function is swapped with the
// kind of movement: ground, jump, attack, climb, ledge, jump pad, room wait or walk-out. Install
// changes the function and SetState the phase inside it, so a transition usually needs both.
// Position, angle and speed live in gFieldState->actor, while FldWork holds vertical speed, timer
// and targets. Handlers move the body, undo blocked steps, then pass the result to the collider
// and usually the camera. Height grows downward: negative vz rises, and a smaller z is higher.
#define DPAD_KEYS (DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN)
#define RELEASE_RECENT 5
#define WALK_ACCEL 128
#define AIR_ACCEL 17
#define AIR_SPEED_CAP 512
#define AIR_DECEL 38
#define GRAVITY 66
#define SHORT_JUMP_EXTRA 64
#define PUSH_DAMPING 230
#define TURN_STOP 101
// Wall and floor tests look at two points, 6 pixels above and 6 below the body's y, rather than at
// its centre.
#define PROBE_DY 1536
#define GROUND_UNKNOWN 0x100000

// Column numbers into a row of gFldPlayerSounds. Their order has to match the table's columns; the
// eighth column has no name here and holds 0 throughout.
enum SoundColumn : u8 {
    SOUND_STEP_A,
    SOUND_STEP_B,
    SOUND_TAKEOFF,
    SOUND_LAND,
    SOUND_CLIMB_A,
    SOUND_CLIMB_B,
    SOUND_CLIMB_OVER
};

const u16 gFldPlayerSounds[8][8] = {
    {122, 123, 124, 125, 122, 123, 135, 0}, {122, 123, 124, 125, 122, 123, 135, 0},
    {126, 127, 128, 129, 126, 127, 136, 0}, {126, 127, 128, 129, 126, 127, 136, 0},
    {109, 110, 111, 112, 133, 133, 134, 0}, {122, 123, 124, 125, 122, 123, 135, 0},
    {122, 123, 124, 125, 122, 123, 135, 0}, {109, 110, 111, 112, 122, 123, 135, 0},
};

// Maps a world to a row of the sound table. World 4 gives row 4, whose steps are songs 109 and
// 110; a world of 13 or more falls back to row 0 instead of reading past the array.
u8 FldPlayerSoundRow(u8 world) {
    static const u8 kRows[13] = {6, 0, 2, 6, 4, 3, 5, 1, 0, 7, 0, 0, 6};
    return world < 13 ? kRows[world] : 0;
}

// The two characters share the code below and differ only in these records. With B held for the
// whole rise and gravity of 66 a frame, the takeoff speeds of -1331 and -1536 lift the body about
// 55 and 73 pixels.
const FldPlayerDef gFldKeldanDef = {"keldan", gFldKeldanAnimDefs, FLD_KELDAN_PALETTE, 1280, 614, -1331, 113, 115, 2};
const FldPlayerDef gFldDorranDef = {"dorran", gFldDorranAnimDefs, FLD_DORRAN_PALETTE, 2560, 768, -1536, 225, 227, 3};

static FldActor& Body() { return gFieldState->actor; }
static FldPos& Pos() { return gFieldState->actor.fieldPosition; }
static s32 Sin(u8 a) { return gSineTable[a]; }
static s32 Cos(u8 a) { return gSineTable[a + 64]; }

// An angle has 256 steps: 0 is up the screen, 64 right, 128 down, 192 left. A speed of 256 is one
// pixel a frame.
static void MoveAlong(FldPos& p, u8 angle, s32 v) {
    p.x += (Sin(angle) * v) >> 8;
    p.y += -(Cos(angle) * v) >> 8;
}

// Plays nothing when the row is missing or the column holds 0.
static void PlayColumn(const FldWork* w, u8 column) {
    const u16* row = w->sounds.get();
    if (row && row[column]) m4aSongNumStart(row[column]);
}

static void SetState(FldWork* w, u32 state) {
    if (w->state != state) FldTrace("player %s state %u", w->def->name, unsigned(state));
    w->state = state;
}

// Every handler change in this code goes through here, so no lock-on target chosen under the old
// handler is carried into the new one.
static void Install(Task* task, TaskUpdateFunc f) {
    gFieldState->lockonTarget = nullptr;
    SetTaskUpdate(task, f);
}

// ---- Auxiliary operations ----

static bool Held(u16 keys, u16 k) { return (keys & k) == k; }
static bool Recent(u16 key) { return GetKeyReleaseTime(key) < RELEASE_RECENT; }

// Two held keys give a diagonal. A single held key still gives one if a key across from it was
// released within the last few counts, so letting go of a diagonal unevenly does not snap the
// facing to an axis. Without any key the angle stays. The diagonals lie about 27 degrees off the
// horizontal. SetAnim, SlideOffsets and the lunge table match these eight exact values, so a
// changed angle must be changed there too.
void FldKeldanSetAngleFromDpad(FldActor* actor) {
    u16 h = GetKeysHeld();
    u8* a = &actor->angle;
    if (Held(h, DPAD_LEFT | DPAD_DOWN))
        *a = 173;
    else if (Held(h, DPAD_UP | DPAD_LEFT))
        *a = 211;
    else if (Held(h, DPAD_UP | DPAD_RIGHT))
        *a = 45;
    else if (Held(h, DPAD_RIGHT | DPAD_DOWN))
        *a = 83;
    else if ((h & DPAD_DOWN) && Recent(DPAD_LEFT))
        *a = 173;
    else if ((h & DPAD_DOWN) && Recent(DPAD_RIGHT))
        *a = 83;
    else if ((h & DPAD_UP) && Recent(DPAD_LEFT))
        *a = 211;
    else if ((h & DPAD_UP) && Recent(DPAD_RIGHT))
        *a = 45;
    else if ((h & DPAD_LEFT) && Recent(DPAD_UP))
        *a = 211;
    else if ((h & DPAD_LEFT) && Recent(DPAD_DOWN))
        *a = 173;
    else if ((h & DPAD_RIGHT) && Recent(DPAD_UP))
        *a = 45;
    else if ((h & DPAD_RIGHT) && Recent(DPAD_DOWN))
        *a = 83;
    else if (h & DPAD_DOWN)
        *a = 128;
    else if (h & DPAD_UP)
        *a = 0;
    else if (h & DPAD_LEFT)
        *a = 192;
    else if (h & DPAD_RIGHT)
        *a = 64;
}

// Turning costs speed: a change of 101 steps or more (about 142 degrees) stops the body, a smaller
// one halves its speed. Going from 64 to 192 is a half turn and stops it; going from 0 to 64 only
// halves. The cast to s8 makes the difference signed, so the shorter way round counts.
void FldKeldanTurn(FldActor* actor) {
    u8 old = actor->angle;
    FldKeldanSetAngleFromDpad(actor);
    if (actor->angle == old) return;
    s8 d = s8(GetAngleDiff(old, actor->angle) & 0xFF);
    if (d >= TURN_STOP || d <= -TURN_STOP)
        actor->speed = 0;
    else
        actor->speed >>= 1;
}

// Answers 1 if either probe point is blocked. Each probe keeps the lower of the body's floor and
// the floor at its own point, so ground that drops away is tested at the lower level. Only a free
// position gets its ground field updated, to the higher of the two floors; callers rely on this
// side effect for falling and landing. A blocked position is left unchanged.
u8 FldKeldanCheckBlocked(FldPos* pos) {
    FldPos p1 = *pos, p2 = *pos;
    p1.y -= PROBE_DY;
    p2.y += PROBE_DY;
    s32 g1 = GetFldPosGround(&p1);
    if (g1 > p1.ground) p1.ground = g1;
    s32 g2 = GetFldPosGround(&p2);
    if (g2 > p2.ground) p2.ground = g2;
    if (IsFldPosBlocked(&p1) || IsFldPosBlocked(&p2)) return 1;
    pos->ground = g1 < g2 ? g1 : g2;
    return 0;
}

// Finds the same higher floor as FldKeldanCheckBlocked, but without the wall test and without
// writing to the position.
s32 FldKeldanProbeGround(const FldPos* pos) {
    FldPos p1 = *pos, p2 = *pos;
    p1.y -= PROBE_DY;
    p2.y += PROBE_DY;
    s32 g1 = GetFldPosGround(&p1);
    s32 g2 = GetFldPosGround(&p2);
    return g1 < g2 ? g1 : g2;
}

u8 FldKeldanCheckDoorAhead(const FldActor* actor) {
    FldPos p = actor->fieldPosition;
    // Looks 8 pixels ahead of the body: the sine table is in 1/256 pixel, so eight times an entry
    // is already a 24.8 distance.
    p.x += Sin(actor->angle) * 8;
    p.y -= Cos(actor->angle) * 8;
    return MapFindOpenDoor(&p);
}

// Over a platform the higher of floor and platform counts, which is the smaller z. onCollider is
// set even when the floor is the higher one, and FldPlayerDraw reads it later to choose sorting
// and shadow, so call this on frames that need the flag current.
s32 FldKeldanGetGround(FldWork* w) {
    s32 ground = Pos().ground;
    if (w->collider.standFlags & COLLIDER_STAND_OVER_PLATFORM) {
        w->onCollider = 1;
        return ground < w->collider.platformZ ? ground : w->collider.platformZ;
    }
    w->onCollider = 0;
    return ground;
}

void FldKeldanSetAnim(FldWork* w, s32 action, u16 animFlags) {
    u8 column = 0;
    bool mirror = false;
    // Five drawn directions serve eight angles: the right-hand ones use the left-hand columns
    // mirrored. Angle 45, for example, takes column 4 of angle 211 and sets the flip flag. An
    // angle outside the eight shows the upward column.
    switch (Body().angle) {
        case 0: column = 0; break;
        case 128: column = 1; break;
        case 173: column = 2; break;
        case 192: column = 3; break;
        case 211: column = 4; break;
        case 45: column = 4, mirror = true; break;
        case 64: column = 3, mirror = true; break;
        case 83: column = 2, mirror = true; break;
        default: column = 0; break;
    }
    if (mirror)
        w->flags |= FLD_FLAG_HFLIP;
    else
        w->flags &= u16(~FLD_FLAG_HFLIP);
    if (action < 0 || action >= FLD_ANIM_ACTIONS) return;
    const FldAnimRef& ref = FldPlayerAnimRows(w->def)[action][column];
    u16 flags = animFlags;
    // The same action in another direction goes on from its current frame, so a turning walker
    // does not restart the step cycle.
    if (action == w->animAction) flags |= ANIM_FLAG_KEEP_FRAME;
    w->animAction = action;
    // A cartridge without this family's art leaves the player without a sprite.
    if (!IsRomAddress(ref.anims + 4u * ref.animId, 4, 4) || !IsRomAddress(ref.frames, 4, 4)) return;
    if (!IsRomAddress(*GBA_PTR(const u32, ref.anims + 4u * ref.animId), 6)) return;
    AnimChangeWithTables(&w->anim, ref.animId, flags, GBA_PTR(const AnimTableEntry, ref.anims),
                         GBA_PTR(const AnimGfxEntry, ref.frames));
    SetObjTileSource(w->tiles.get(), GBA_PTR(const void, ref.tiles));
}

// ---- Shared frame tail ----

static bool ColliderPushes(const FldWork* w) {
    // Enemies, pickups and a platform the player stands over never shove the body; other colliders
    // do.
    const Collider& c = w->collider;
    if (!c.colliding) return false;
    if (c.otherType == COLLIDER_TYPE_ENEMY || c.otherType == COLLIDER_TYPE_PICKUP ||
        c.otherType == COLLIDER_TYPE_ENEMY_NO_ENEMY_COLLISION)
        return false;
    return !(c.standFlags & COLLIDER_STAND_OVER_PLATFORM);
}

// Run this after the final position is known, because collider and camera receive the coordinates
// at this moment. The camera's y is y plus z, the point where the body appears on the screen.
static void FrameTail(FldWork* w) {
    FldPos& p = Pos();
    ColliderSetPosition(&w->collider, p.x, p.y, p.z);
    MapSetCameraTarget(p.x, p.z + p.y);
    w->gfx = AnimUpdate(&w->anim);
    TaskPoolUpdate(&w->tasks);
}

static bool EnterRoomWait(FldWork* w, Task* task) {
    if (!(gFieldState->flags & FIELD_FLAG_ROOM_CREATE)) return false;
    // FldPlayerWaitRoomCreate does its one-time set-up when the timer is 0.
    w->timer = 0;
    Install(task, FldPlayerWaitRoomCreate);
    return true;
}

// Wall-slide offsets by angle (A, B).
static void SlideOffsets(u8 angle, s32 out[4]) {
    // Each facing has two sideways steps to try along a wall. At angle 0 they are 2 pixels right
    // or left, each with 0.75 pixel up.
    static const struct {
        u8 angle;
        s16 ax, ay, bx, by;
    } kSlides[] = {
        {0, 512, -192, -512, -192}, {45, 0, -384, 256, 0},  {64, 384, 307, 384, -307},    {83, 0, 384, 256, 0},
        {128, 512, 192, -512, 192}, {173, 0, 384, -256, 0}, {192, -384, 307, -384, -307}, {211, 0, -384, -256, 0},
    };
    // An angle missing from the table leaves both offsets at zero. WallSlide then gets the same
    // answer from both probes and does not slide.
    out[0] = out[1] = out[2] = out[3] = 0;
    for (const auto& s : kSlides)
        if (s.angle == angle) {
            out[0] = s.ax, out[1] = s.ay, out[2] = s.bx, out[3] = s.by;
            return;
        }
}

static void WallSlide(FldActor& body) {
    s32 o[4];
    SlideOffsets(body.angle, o);
    FldPos a = body.fieldPosition, b = body.fieldPosition;
    a.x += o[0], a.y += o[1];
    b.x += o[2], b.y += o[3];
    u8 blockedA = FldKeldanCheckBlocked(&a);
    u8 blockedB = FldKeldanCheckBlocked(&b);
    // Slides only if exactly one side is free; with both free or both blocked there is no clear
    // way to go.
    if (blockedA != blockedB) {
        FldPos cand = body.fieldPosition;
        const s32* off = blockedA ? o + 2 : o;
        cand.x += off[0], cand.y += off[1];
        cand.ground = FldKeldanProbeGround(&cand);
        // Takes the step only if the floor there is level with the body or below it, so a slide
        // cannot put the body beneath higher ground. Speed is cleared either way, and a key still
        // held builds it up again from zero.
        if (cand.ground >= cand.z) body.fieldPosition = cand;
    }
    body.speed = 0;
}

// The ground move's collider push and wall test: 1 when the body goes back
// to where it stood. A push into a wall is dropped rather than the walk with
// it: a body that shoves the player against a wall would otherwise hold it
// there whatever is pressed (the walk is too short to leave its reach).
static u8 PushedIntoWall(FldWork* w, FldPos* p) {
    if (!ColliderPushes(w)) return FldKeldanCheckBlocked(p);
    // Keeps 230/256 of the speed, about 90 percent: 614 becomes 551.
    Body().speed = (Body().speed * PUSH_DAMPING) >> 8;
    FldPos walked = *p;
    p->x += w->collider.pushX;
    p->y += w->collider.pushY;
    if (!FldKeldanCheckBlocked(p)) return 0;
    // The second check is also needed for its side effect: it gives the unpushed position its own
    // ground before that position is copied back.
    if (FldKeldanCheckBlocked(&walked)) return 1;
    *p = walked;
    return 0;
}

static void StartJumpFlag() { gFieldState->flags |= FIELD_FLAG_PLAYER_JUMPING; }

// Tries the point above the body first, then the one below. The first hit stores its coordinates
// as the climb target, from which FldPlayerClimb centres the body on a cell; without a hit the old
// target stays.
u8 FldKeldanCheckClimb(FldPos* pos, FldWork* w) {
    for (s32 dy : {-PROBE_DY, PROBE_DY}) {
        FldPos probe = *pos;
        probe.y += dy;
        u8 dir = GetFldPosClimbDir(&probe);
        if (dir != FLD_CLIMB_DIR_NONE) {
            w->targetX = probe.x;
            w->targetY = probe.y;
            return dir;
        }
    }
    return FLD_CLIMB_DIR_NONE;
}

// A move into a stair wall starts the climb.
static bool EnterClimb(FldWork* w, Task* task) {
    u8 dir = FldKeldanCheckClimb(&Pos(), w);
    // Only the two upward directions start a climb. For another direction the caller goes on with
    // its other answers to the wall, though the target was already written.
    if (dir != FLD_CLIMB_DIR_UP_RIGHT && dir != FLD_CLIMB_DIR_UP_LEFT) return false;
    Body().angle = dir == FLD_CLIMB_DIR_UP_RIGHT ? FLD_ANGLE_UP_RIGHT : FLD_ANGLE_UP_LEFT;
    w->timer = 0;
    SetState(w, FLD_STATE_CLIMB);
    Install(task, FldPlayerClimb);
    return true;
}

// Copies a position to another height and y offset for a wall test, keeping the lower of the old
// floor and the floor found there.
static FldPos Raised(const FldPos& p, s32 dy, s32 z) {
    FldPos q = p;
    q.y += dy;
    q.z = z;
    s32 g = GetFldPosGround(&q);
    if (g > q.ground) q.ground = g;
    return q;
}

// Falling into a wall whose top edge lies 45 to 48 pixels above the body.
static void CheckLedge(FldWork* w, Task* task) {
    const FldPos& b = Pos();
    FldPos probe = b;
    probe.y -= 1024;
    probe.z = b.z - 11520;
    FldPos q1 = Raised(b, -2560, b.z - 12288), q2 = Raised(b, 512, b.z - 12288);
    // Both points 48 pixels up must be free while the one 45 pixels up is blocked, so the wall's
    // edge lies between them. A taller wall fails the first tests and a lower one the last.
    if (IsFldPosBlocked(&q1) || IsFldPosBlocked(&q2) || !FldKeldanCheckBlocked(&probe)) return;
    w->timer = 0;
    SetState(w, FLD_STATE_LEDGE_CATCH);
    Install(task, FldPlayerHangLedge);
}

// ---- Ground ----

u8 FldPlayerGround(void* work, Task* task) {
    FldWork* w = static_cast<FldWork*>(work);
    FldActor& body = Body();
    FldPos& p = body.fieldPosition;
    // Initialisation sets this flag and the task always starts in this function, so the first
    // update only sends a saved state on to its own handler. Without it a game resumed in mid-air
    // would be treated as walking.
    if (w->flags & FLD_FLAG_RESTORE_STATE) {
        w->flags &= u16(~FLD_FLAG_RESTORE_STATE);
        switch (w->state) {
            case FLD_STATE_JUMP_START:
            case FLD_STATE_JUMP_RISE:
            case FLD_STATE_FALL:
                // Both characters mark the resumed jump, so doors refuse strikes in the air.
                StartJumpFlag();
                Install(task, FldPlayerJump);
                break;
            case FLD_STATE_LAND: Install(task, FldPlayerJump); break;
            case FLD_STATE_CLIMB:
            case FLD_STATE_CLIMB_OVER:
                // A timer of 1 skips the climb's entry step, which would snap the body to a cell
                // and replace the restored targetZ.
                w->timer = 1;
                Install(task, FldPlayerClimb);
                break;
            case FLD_STATE_LEDGE_CATCH:
            case FLD_STATE_LEDGE_HANG:
            case FLD_STATE_LEDGE_CLIMB: Install(task, FldPlayerHangLedge); break;
            case FLD_STATE_AIR_ATTACK:
                // An interrupted air attack is not replayed; the jump goes on with the saved
                // vertical speed.
                SetState(w, FLD_STATE_JUMP_RISE);
                StartJumpFlag();
                Install(task, FldPlayerJump);
                break;
            // Other saved states, such as a ground attack, resume as plain standing.
            default: SetState(w, FLD_STATE_GROUND); break;
        }
        FrameTail(w);
        return 1;
    }
    // The walk-out is tested before the room wait, so it wins if both are due. Mode 1 adds the
    // world-select pose at the end of the walk.
    if (u8 mode = GetMapWalkOutMode()) {
        w->timer = 0;
        Install(task, FldPlayerWalkOut);
        TaskPoolUpdate(&w->tasks);
        SetState(w, FLD_STATE_WALK_OUT);
        if (mode == 1) w->flags |= FLD_FLAG_TO_WORLD_SELECT;
        return 1;
    }
    if (EnterRoomWait(w, task)) {
        TaskPoolUpdate(&w->tasks);
        return 1;
    }
    s32 oldX = p.x, oldY = p.y;
    if (w->state == FLD_STATE_GROUND || w->state == FLD_STATE_GROUND_UNUSED) {
        FldKeldanTurn(&body);
        if (!(GetKeysHeld() & DPAD_KEYS)) {
            FldKeldanSetAnim(w, FLD_ACTION_STAND, ANIM_FLAG_LOOP);
            body.speed = body.speed - WALK_ACCEL > 0 ? body.speed - WALK_ACCEL : 0;
        } else {
            // From rest the first character reaches its cap of 614 in five frames: 128, 256, 384,
            // 512, 614.
            body.speed += WALK_ACCEL;
            FldKeldanSetAnim(w, FLD_ACTION_WALK, ANIM_FLAG_LOOP);
            if (body.speed > w->def->speedCap) body.speed = w->def->speedCap;
            // Steps sound only at animation timer 0, so a frame shown for several updates is not
            // heard again on each of them.
            if (w->anim.timer == 0) {
                u16 frame = AnimGetFrame(&w->anim);
                if (frame == 7)
                    PlayColumn(w, SOUND_STEP_B);
                else if (frame == 3)
                    PlayColumn(w, SOUND_STEP_A);
            }
        }
        MoveAlong(p, body.angle, body.speed);
        u16 pressed = GetKeysPressed();
        // B is tested first, so pressing both buttons at once jumps. The new handler takes over on
        // the next update; this one still finishes its wall and floor tests.
        if (pressed & B_BUTTON) {
            gFieldState->lockonTarget = nullptr;
            StartJumpFlag();
            w->timer = 0;
            SetState(w, FLD_STATE_JUMP_START);
            Install(task, FldPlayerJump);
            PlayColumn(w, SOUND_TAKEOFF);
        } else if (pressed & A_BUTTON) {
            w->timer = 0;
            gFieldState->lockonTarget = nullptr;
            SetState(w, FLD_STATE_ATTACK);
            Install(task, FldPlayerAttack);
        }
    } else if (AnimIsFinished(&w->anim)) {
        SetState(w, FLD_STATE_GROUND);
    }
    // A blocked step is undone, then the answers are tried in a fixed order: climb, open door,
    // slide. The slide comes last because it moves the body and clears its speed, which would
    // disturb the two tests before it.
    if (PushedIntoWall(w, &p)) {
        p.x = oldX;
        p.y = oldY;
        if (EnterClimb(w, task)) {
            // The climb takes over from the next frame.
        } else if (FldKeldanCheckDoorAhead(&body)) {
            // Object palettes follow the 16 background ones, hence the offset. Excluding this one
            // keeps the player's colours out of the fade that leaves the room.
            if (w->palette) FadeSetPaletteExcluded(w->palette->index + 16, 1);
            gFieldState->flags |= FIELD_FLAG_EXIT_ROOM;
            FldTrace("player walks into the door to room %u side %u", gMapRoomState->doorRoom, gMapRoomState->doorSide);
            return 1;
        } else {
            WallSlide(body);
        }
    }
    s32 g = FldKeldanGetGround(w);
    // With no known floor the body stays at its height instead of starting an endless fall.
    if (p.ground == GROUND_UNKNOWN) {
        p.ground = p.z;
    } else if (g != p.z) {
        // Any height difference hands over to the fall state with a quarter of the speed. Over a
        // lower floor the body drops; if the floor is higher, the landing test in FldPlayerJump
        // lifts the body onto it.
        body.speed >>= 2;
        w->vz = 0;
        w->timer = 0;
        gFieldState->lockonTarget = nullptr;
        StartJumpFlag();
        SetState(w, FLD_STATE_FALL);
        Install(task, FldPlayerJump);
    } else if (g != p.ground) {
        gFieldState->lockonTarget = nullptr;
    }
    FrameTail(w);
    return 1;
}

// ---- Jump ----

static void AirControl(FldActor& body) {
    // Holding a direction adds 17 up to 512, and a faster takeoff is cut to 512 at once: 614 plus
    // 17 is over the cap. Without a direction the body loses 38 a frame down to zero.
    if (GetKeysHeld() & DPAD_KEYS)
        body.speed = body.speed + AIR_ACCEL < AIR_SPEED_CAP ? body.speed + AIR_ACCEL : AIR_SPEED_CAP;
    else
        body.speed = body.speed - AIR_DECEL > 0 ? body.speed - AIR_DECEL : 0;
}

static s32 AttackReach(u8 angle) {
    // Reach in pixels, longest sideways and shortest on the upper diagonals. PublishAttack
    // multiplies it by the sine table, which gives a 24.8 offset.
    if (angle == 45 || angle == 211) return 12;
    if (angle == 64 || angle == 192) return 27;
    return 20;
}

static void PublishAttack(const FldActor& body) {
    s32 r = AttackReach(body.angle);
    const FldPos& p = body.fieldPosition;
    SetMapAttackBox(p.x + r * Sin(body.angle), p.y - r * Cos(body.angle), p.z - 2048);
}

u8 FldPlayerJump(void* work, Task* task) {
    FldWork* w = static_cast<FldWork*>(work);
    FldActor& body = Body();
    FldPos& p = body.fieldPosition;
    // This floor is the one stored by the last successful wall test, before the body moves, so
    // landing is judged against the floor of the previous position.
    s32 g = FldKeldanGetGround(w);
    s32 oldX = p.x, oldY = p.y;
    gFieldState->lockonTarget = nullptr;
    // Climbs, ledges and jump pads set this flag, so the facing they leave cannot be turned by the
    // D-pad before landing has cleared it.
    if (!(w->flags & FLD_FLAG_NO_AIR_TURN)) FldKeldanTurn(&body);
    u16 pressed = GetKeysPressed();
    switch (w->state) {
        case FLD_STATE_JUMP_START:
            if (w->timer == 0) {
                FldKeldanSetAnim(w, FLD_ACTION_CROUCH, 0);
                // The crouch halves the speed and takeoff doubles it again, so a full run of 614
                // crouches at 307 and leaves the ground at 614. Takeoff comes on the fifth update,
                // once the timer has reached 4.
                body.speed >>= 1;
            }
            MoveAlong(p, body.angle, body.speed);
            if (w->timer < 4) {
                w->timer++;
            } else {
                // A non-zero height means that a jump pad is in effect. The normal takeoff is then
                // replaced by a rise to that height above the body, in the pad's own direction.
                w->targetZ = gMapRoomState->jumpGmkHeight;
                if (w->targetZ != 0) {
                    body.angle = gMapRoomState->jumpGmkAngle;
                    w->targetZ = p.z - gMapRoomState->jumpGmkHeight;
                    SetState(w, FLD_STATE_GMK_JUMP_START);
                    Install(task, FldPlayerGmkJump);
                    w->timer = 0;
                    break;
                }
                m4aSongNumStart(u16(w->def->voice + 1 - (GetRandom() & 1)));
                SetState(w, FLD_STATE_JUMP_RISE);
                w->vz = w->def->takeoffVz;
                body.speed *= 2;
                w->timer = 0;
                p.z += w->vz;
                w->vz += GRAVITY;
            }
            break;
        case FLD_STATE_JUMP_RISE:
            AirControl(body);
            FldKeldanSetAnim(w, w->vz >= -511 ? FLD_ACTION_APEX : FLD_ACTION_RISE, 0);
            MoveAlong(p, body.angle, body.speed);
            p.z += w->vz;
            w->vz += GRAVITY;
            // Letting go of B while rising raises the pull from 66 to 130 a frame, so a short
            // press gives a low jump.
            if (w->vz < 0 && !(GetKeysHeld() & B_BUTTON)) w->vz += SHORT_JUMP_EXTRA;
            if (pressed & A_BUTTON) {
                w->timer = 0;
                SetState(w, FLD_STATE_AIR_ATTACK);
            } else if (w->vz <= 0) {
                w->timer++;
            } else {
                w->timer = 0;
                SetState(w, FLD_STATE_FALL);
            }
            break;
        case FLD_STATE_FALL:
            AirControl(body);
            FldKeldanSetAnim(w, w->vz < 512 ? FLD_ACTION_APEX : FLD_ACTION_FALL_FAST, 0);
            MoveAlong(p, body.angle, body.speed);
            p.z += w->vz;
            w->vz += GRAVITY;
            if (pressed & A_BUTTON) {
                w->timer = 0;
                SetState(w, FLD_STATE_AIR_ATTACK);
            } else if (p.z > g) {
                p.z = g;
                w->vz = 0;
                SetState(w, FLD_STATE_LAND);
                w->timer = 0;
            }
            break;
        case FLD_STATE_LAND:
            if (w->timer == 0) {
                FldKeldanSetAnim(w, FLD_ACTION_LAND, 0);
                PlayColumn(w, SOUND_LAND);
            }
            body.speed = 0;
            // B during the landing starts another jump at once. Otherwise the body stands still
            // for eight updates, and only then is the jumping flag cleared and control returned to
            // the ground handler.
            if (pressed & B_BUTTON) {
                w->flags &= u16(~FLD_FLAG_NO_AIR_TURN);
                w->timer = 0;
                SetState(w, FLD_STATE_JUMP_START);
            } else if (w->timer < 7) {
                w->timer++;
            } else {
                gFieldState->flags &= ~u32(FIELD_FLAG_PLAYER_JUMPING);
                w->flags &= u16(~FLD_FLAG_NO_AIR_TURN);
                SetState(w, FLD_STATE_GROUND);
                w->timer = 0;
                Install(task, FldPlayerGround);
            }
            break;
        case FLD_STATE_AIR_ATTACK: {
            if (w->timer == 0) {
                gFieldState->lockonTarget = nullptr;
                FldKeldanSetAnim(w, FLD_ACTION_AIR_ATTACK, 0);
            }
            MoveAlong(p, body.angle, body.speed);
            u16 frame = AnimGetFrame(&w->anim);
            // The body hangs still in the first four frames of the swing and then falls from rest,
            // whatever vertical speed it had before. The attack box is published on frames 3 and 4
            // only.
            if (frame < 4) {
                w->vz = 0;
            } else {
                p.z += w->vz;
                w->vz += GRAVITY;
                if (p.z > g) p.z = g, w->vz = 0;
            }
            body.speed = body.speed - AIR_DECEL > 0 ? body.speed - AIR_DECEL : 0;
            if (frame == 3 || frame == 4) PublishAttack(body);
            if (AnimIsFinished(&w->anim))
                SetState(w, w->vz < 0 ? FLD_STATE_JUMP_RISE : FLD_STATE_FALL);
            else
                w->timer++;
            break;
        }
        default: break;
    }
    if (ColliderPushes(w)) {
        body.speed = (body.speed * PUSH_DAMPING) >> 8;
        p.x += w->collider.pushX;
        p.y += w->collider.pushY;
    }
    // Only x and y go back, so the body keeps rising or falling along the wall.
    if (FldKeldanCheckBlocked(&p)) {
        p.x = oldX;
        p.y = oldY;
        if (!EnterClimb(w, task)) {
            // A ledge can be caught only while falling and with at least 16 pixels to the floor;
            // otherwise the wall just slows the body.
            if (w->state == FLD_STATE_FALL && p.ground - p.z >= 4096)
                CheckLedge(w, task);
            else
                body.speed = (body.speed * PUSH_DAMPING) >> 8;
        }
    }
    FrameTail(w);
    // Comes last so that room creation overrides whatever handler was installed earlier in this
    // update.
    EnterRoomWait(w, task);
    return 1;
}

// ---- Attack ----

struct Lunge {
    s16 x, y;
};
// Steps of the ground attack in 24.8 units: one for each of the first four animation frames and
// one for the end. Facing right the four add up to 1792 + 768 + 512 + 0, or 12 pixels.
static const struct {
    u8 angle;
    Lunge frames[4];
    Lunge last;
} kLunges[] = {
    {0, {{0, -1024}, {0, -1024}, {-256, 256}, {0, -256}}, {0, -512}},
    {45, {{1280, -512}, {1280, 0}, {512, 0}, {0, 0}}, {0, -1024}},
    {64, {{1792, 256}, {768, 0}, {512, 0}, {0, 0}}, {0, 0}},
    {83, {{1280, 1024}, {512, 0}, {768, 0}, {0, 0}}, {512, 512}},
    {128, {{-768, 1024}, {256, 256}, {0, 512}, {0, 256}}, {0, 512}},
    {173, {{-1280, 1024}, {-512, 0}, {-768, 0}, {0, 0}}, {-512, 512}},
    {192, {{-1792, 256}, {-768, 0}, {-512, 0}, {0, 0}}, {0, 0}},
    {211, {{-1280, -512}, {-1280, 0}, {-512, 0}, {0, 0}}, {0, -1024}},
};

static const Lunge* LungeRow(u8 angle, bool last) {
    for (const auto& r : kLunges)
        if (r.angle == angle) return last ? &r.last : r.frames;
    return nullptr;
}

u8 FldPlayerAttack(void* work, Task* task) {
    FldWork* w = static_cast<FldWork*>(work);
    FldActor& body = Body();
    FldPos& p = body.fieldPosition;
    s32 oldX = p.x, oldY = p.y;
    if (w->timer == 0) {
        FldKeldanSetAnim(w, FLD_ACTION_ATTACK, 0);
        body.speed = 0;
        gFieldState->lockonTarget = nullptr;
        w->steps = 0;
        m4aSongNumStart(w->def->attackSong);
    }
    u16 frame = AnimGetFrame(&w->anim);
    const Lunge* row = LungeRow(body.angle, false);
    // Each step is applied when its frame is at timer 0. Later frames have no entry, so the limit
    // of 4 also keeps the index inside the row.
    if (w->anim.timer == 0 && row && frame < 4) {
        p.x += row[frame].x;
        p.y += row[frame].y;
    }
    if (frame == w->def->attackFrame) PublishAttack(body);
    if (AnimIsFinished(&w->anim)) {
        const Lunge* last = LungeRow(body.angle, true);
        if (last) p.x += last->x, p.y += last->y;
        FldKeldanSetAnim(w, FLD_ACTION_STAND, ANIM_FLAG_LOOP);
        SetState(w, FLD_STATE_GROUND);
        Install(task, FldPlayerGround);
    } else {
        w->timer++;
    }
    if (w->collider.colliding && ColliderPushes(w)) {
        p.x += w->collider.pushX;
        p.y += w->collider.pushY;
    }
    // Undoes the whole move of this update, lunge and collider push together; the swing itself
    // goes on.
    if (FldKeldanCheckBlocked(&p)) {
        p.x = oldX;
        p.y = oldY;
    }
    FrameTail(w);
    EnterRoomWait(w, task);
    return 1;
}

// ---- Room creation ----

u8 FldPlayerWaitRoomCreate(void* work, Task* task) {
    FldWork* w = static_cast<FldWork*>(work);
    u32 flags = gFieldState->flags;
    // The pose is chosen anew on each update, so it follows the flags if they change while the
    // room is being made.
    if (flags & FIELD_FLAG_CARD_POSE)
        FldKeldanSetAnim(w, FLD_ACTION_CARD_POSE, 0);
    else if (flags & FIELD_FLAG_AUTO_WALK)
        FldKeldanSetAnim(w, FLD_ACTION_AUTO_WALK, ANIM_FLAG_LOOP);
    else
        FldKeldanSetAnim(w, FLD_ACTION_STAND, ANIM_FLAG_LOOP);
    if (flags & FIELD_FLAG_ROOM_CREATE) {
        if (w->timer == 0) {
            if (w->palette) FadeSetPaletteExcluded(w->palette->index + 16, 1);
            Body().speed = 0;
            w->onCollider = 0;
        }
        TaskPoolUpdate(&w->tasks);
        w->gfx = AnimUpdate(&w->anim);
        // There is no wall test or camera target here. The collider just follows the body, even if
        // something else moves it meanwhile.
        const FldPos& p = Pos();
        ColliderSetPosition(&w->collider, p.x, p.y, p.z);
        w->timer++;
        return 1;
    }
    // The room is ready: the palette takes part in fades again, and the player always continues
    // from the ground state, whatever it was doing before the wait.
    if (w->palette) FadeSetPaletteExcluded(w->palette->index + 16, 0);
    SetState(w, FLD_STATE_GROUND);
    w->timer = 0;
    Install(task, FldPlayerGround);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

// ---- Task ----

static void FldPlayerInit(FldWork* w, const FldPlayerDef* def) {
    *w = FldWork{};
    w->def = def;
    w->tiles = AllocObjTiles(def->tileBytes, nullptr);
    w->palette = IsRomAddress(def->palette, 32) ? LoadObjPalette(GBA_PTR(const void, def->palette), 32) : nullptr;
    FldActor& body = Body();
    FldPos& p = body.fieldPosition;
    body.height = 16;
    body.kind = FLDOBJ_KIND_PLAYER;
    w->onCollider = 0;
    w->timer = 0;
    // Sends the first update through the restore branch of FldPlayerGround, for a new entry as
    // well as for a resumed one.
    w->flags = FLD_FLAG_RESTORE_STATE;
    w->animAction = 16;
    const GameState& gs = gGameState;
    if (gs.fieldResume) {
        p = gs.fieldPosition;
        body.angle = gs.fieldAngle;
        body.speed = gs.fieldSpeed;
        w->state = gs.fieldState;
        w->vz = gs.fieldVz;
        w->targetX = gs.fieldTargetX;
        w->targetY = gs.fieldTargetY;
        w->targetZ = gs.fieldTargetZ;
    } else {
        p.x = gFieldState->spawnX;
        p.y = gFieldState->spawnY;
        p.z = 0;
        body.angle = gFieldState->spawnAngle;
        FldPosInitGround(&p);
        p.z = p.ground;
        // Moves y against the floor height so that y plus z, the point on screen, still equals the
        // spawn point. A floor 16 pixels up gives z = -4096 and adds 4096 to y.
        p.y -= p.ground;
        body.speed = 0;
        w->state = FLD_STATE_GROUND;
        w->vz = 0;
    }
    AnimInit(&w->anim, nullptr, nullptr);
    // The angle and the tiles have to be set by now, since the animation column comes from the one
    // and the artwork goes into the other.
    FldKeldanSetAnim(w, FLD_ACTION_STAND, ANIM_FLAG_LOOP);
    w->gfx = AnimGetGfx(&w->anim);
    w->sounds = gFldPlayerSounds[FldPlayerSoundRow(gs.world)];
    TaskPoolInit(&w->tasks, 2);
    TaskCreate(&w->tasks, &gTaskDescFldShadow, FldActorObj(&body));
    ColliderInit(&w->collider, COLLIDER_TYPE_PLAYER, 4, 32);
    ColliderSetPosition(&w->collider, p.x, p.y, p.z);
    FldTrace("player %s at (%d, %d, %d) angle %u state %u%s", def->name, int(p.x >> 8), int(p.y >> 8), int(p.z >> 8),
             body.angle, unsigned(w->state), gs.fieldResume ? " (resumed)" : "");
}

static void FldPlayerDraw(void* work) {
    FldWork* w = static_cast<FldWork*>(work);
    FldActor& body = Body();
    const FldPos& p = body.fieldPosition;
    u16 priority;
    if (w->onCollider) {
        // Sorting follows the platform instead of the body, so the player keeps its place relative
        // to what it stands on.
        priority = u16(0xEFFA - ((w->collider.platformY >> 6) & 0xFFFC));
        // The shadow falls on the platform only when the overlap is deeper than the collider's
        // radius; at the edge it drops to the floor below with priority 0.
        if (w->collider.penetration > w->collider.radius) {
            body.shadowZ = w->collider.platformZ;
            body.shadowPriority = priority | 1;
        } else {
            body.shadowPriority = 0;
            body.shadowZ = GetFldPosGround(&p);
        }
    } else {
        // Four priority steps per pixel of y: at 240 pixels the value is 0xEFFC - 960 = 0xEC3C.
        // The two low bits stay free, and the shadow uses the lowest to sort right beside the
        // body.
        priority = u16(0xEFFC - ((p.y >> 6) & 0xFFFC));
        if (w->flags & FLD_FLAG_WALK_OUT) {
            body.shadowZ = p.ground;
            body.shadowPriority = priority | 1;
        } else {
            body.shadowZ = GetFldPosGround(&p);
            body.shadowPriority = body.shadowZ == p.ground ? priority | 1 : 0;
        }
    }
    if (w->gfx)
        DrawSprite(s16((p.x >> 8) - (gFieldState->x >> 8)), s16((p.y >> 8) + (p.z >> 8) - (gFieldState->y >> 8)),
                   w->gfx, w->tiles, w->palette, nullptr, u16(0x800 | ((w->flags & FLD_FLAG_HFLIP) ? 1 : 0)), priority);
    TaskPoolDraw(&w->tasks);
}

static void FldPlayerDestroy(void* work) {
    FldWork* w = static_cast<FldWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ColliderUnregister(&w->collider);
    const FldActor& body = Body();
    GameState& gs = gGameState;
    // The movement state is written back only while resuming is switched on; the facing is kept in
    // either case. FldPlayerInit reads the same fields, so a new one has to be added in both
    // places.
    if (gs.fieldResume) {
        gs.fieldSpeed = body.speed;
        gs.fieldPosition = body.fieldPosition;
        gs.fieldState = u16(w->state);
        gs.fieldVz = w->vz;
        gs.fieldTargetX = w->targetX;
        gs.fieldTargetY = w->targetY;
        gs.fieldTargetZ = w->targetZ;
    }
    gs.fieldAngle = body.angle;
    TaskPoolDestroy(&w->tasks);
}

static void task_fld_keldan_0(void* work, const void*) { FldPlayerInit(static_cast<FldWork*>(work), &gFldKeldanDef); }
static void task_fld_dorran_0(void* work, const void*) { FldPlayerInit(static_cast<FldWork*>(work), &gFldDorranDef); }

// Both tasks start in the ground handler, which passes a resumed player on to the right one.
const TaskDesc gTaskDescFldKeldan = {"task_fld_keldan", task_fld_keldan_0, FldPlayerGround,
                                     FldPlayerDraw,     FldPlayerDestroy,  sizeof(FldWork)};
const TaskDesc gTaskDescFldDorran = {"task_fld_dorran", task_fld_dorran_0, FldPlayerGround,
                                     FldPlayerDraw,     FldPlayerDestroy,  sizeof(FldWork)};

// ---- Climbing, ledges, jump pads and the walk-out ----

#define SONG_JUMP_PAD 139
#define SONG_LEDGE_CATCH 141
#define SONG_LEDGE_CLIMB 142
#define CLIMB_DEAD_ZONE 24
#define CLIMB_STEP 384
#define CLIMB_ROW 0x1000
#define LEDGE_INPUT_DELAY 16

// Steps 10 pixels along the angle, so callers turn the body away from the wall first.
static void MoveFromWall(FldPos& p, u8 angle) {
    p.x += Sin(angle) * 10;
    p.y -= Cos(angle) * 10;
}

// Collider, camera and sub-tasks; the animation is each state's own.
static void TraverseTail(FldWork* w) {
    FldPos& p = Pos();
    ColliderSetPosition(&w->collider, p.x, p.y, p.z);
    MapSetCameraTarget(p.x, p.z + p.y);
    TaskPoolUpdate(&w->tasks);
}

// Leaves vz alone. A caller that wants a drop from rest has to clear it first, as
// FldKeldanLedgeInput does.
static void StartFall(FldWork* w, Task* task) {
    w->timer = 0;
    SetState(w, FLD_STATE_FALL);
    Install(task, FldPlayerJump);
}

// The climb pose follows the height; climb steps sound on frames 8 and 24.
static void ClimbPose(FldWork* w) {
    FldKeldanSetAnim(w, FLD_ACTION_CLIMB, ANIM_FLAG_LOOP);
    u16 count = w->anim.frameCount;
    if (!count) return;
    u16 prev = w->anim.frame;
    // One climbing cycle covers 32 pixels of height: at z = 0 the frame is 4, at 16 pixels up it
    // is 20, before the modulo. Resetting the timer ties the pose to the height, so the limbs stop
    // when the body does.
    u16 frame = u16((((Pos().z >> 8) + 4) & 31) % count);
    w->anim.frame = frame;
    w->anim.timer = 0;
    if (frame != prev && frame == 8) PlayColumn(w, SOUND_CLIMB_A);
    if (frame != prev && frame == 24) PlayColumn(w, SOUND_CLIMB_B);
    w->gfx = AnimGetGfx(&w->anim);
}

u8 FldPlayerClimb(void* work, Task* task) {
    FldWork* w = static_cast<FldWork*>(work);
    FldActor& body = Body();
    FldPos& p = body.fieldPosition;
    // Going down, this floor or platform is where the climb ends.
    s32 limit = FldKeldanGetGround(w);
    s32 oldX = p.x, oldY = p.y;
    gFieldState->lockonTarget = nullptr;
    if (w->state == FLD_STATE_CLIMB_OVER) {
        FldKeldanSetAnim(w, FLD_ACTION_LEDGE_CLIMB, 0);
        MoveAlong(p, body.angle, body.speed);
        // The hop over the top starts at -1408 and passes zero on the 22nd update, where it
        // becomes an ordinary fall onto the upper floor.
        w->vz += GRAVITY;
        p.z += w->vz;
        if (w->vz > 0)
            StartFall(w, task);
        else
            w->timer++;
        w->gfx = AnimUpdate(&w->anim);
    } else {
        if (w->timer == 0) {
            // Entry step: rounds the height up to a 16-pixel row and centres the body on the wall
            // cell found by FldKeldanCheckClimb.
            w->targetZ = p.z & ~(CLIMB_ROW - 1);
            w->timer = 1;
            p.x = (w->targetX & ~(FLD_CELL_W - 1)) + FLD_CELL_W / 2;
            p.y = (w->targetY & ~(FLD_CELL_H - 1)) + FLD_CELL_H / 2;
            // The position to go back to must move along, or a blocked test below would throw the
            // body off the cell's centre.
            oldX = p.x, oldY = p.y;
            PlayColumn(w, SOUND_CLIMB_B);
            p.ground = GetFldPosGround(&p);
        }
        ClimbPose(w);
        s32 goal = w->targetZ & ~(CLIMB_ROW - 1);
        // Covers half the remaining height a frame, at most 1.5 pixels, and rests once that half
        // is within 24 units. With 4096 to go the half is 2048 and the step 384; with 40 to go it
        // is 20 and the body stops. The next goal is counted from targetZ, so the small shortfall
        // does not add up.
        s32 d = (goal - p.z) >> 1;
        s32 step = (d >= -CLIMB_DEAD_ZONE && d <= CLIMB_DEAD_ZONE) ? 0
                   : d > CLIMB_STEP                                ? CLIMB_STEP
                                                                   : (d > -CLIMB_STEP ? d : -CLIMB_STEP);
        p.z += step;
        // While rising, the body leans one pixel a frame toward the wall. When both points 40
        // pixels above the target row are free, the wall has ended and the hop over the top
        // begins.
        if (d < 0 && step != 0) {
            p.x += Sin(body.angle);
            p.y -= Cos(body.angle);
            FldPos r1 = Raised(p, -PROBE_DY, w->targetZ - 10240), r2 = Raised(p, PROBE_DY, w->targetZ - 10240);
            if (!IsFldPosBlocked(&r1) && !IsFldPosBlocked(&r2)) {
                body.speed = 204;
                w->vz = -1408;
                w->flags |= FLD_FLAG_NO_AIR_TURN;
                SetState(w, FLD_STATE_CLIMB_OVER);
                w->timer = 0;
                PlayColumn(w, SOUND_CLIMB_OVER);
            }
        } else if (step > 0) {
            if (p.z >= limit) {
                p.z = limit;
                // At the bottom the body makes a half turn, so 45 would become 173, and steps off
                // the wall to stand with its back to it.
                body.angle ^= 128;
                MoveFromWall(p, body.angle);
                FldKeldanSetAnim(w, FLD_ACTION_STAND, ANIM_FLAG_LOOP);
                SetState(w, FLD_STATE_GROUND);
                w->timer = 0;
                Install(task, FldPlayerGround);
            }
        } else if (step == 0) {
            // The D-pad is read only at rest, so the body always finishes a row of 16 pixels
            // before it takes another. Left or right counts as up when it points toward the wall
            // and as down when it points away.
            u16 held = GetKeysHeld();
            u8 a = body.angle;
            if ((held & DPAD_UP) || ((held & DPAD_LEFT) && a == FLD_ANGLE_UP_LEFT) ||
                ((held & DPAD_RIGHT) && a == FLD_ANGLE_UP_RIGHT))
                w->targetZ = goal - CLIMB_ROW;
            else if ((held & DPAD_DOWN) || ((held & DPAD_RIGHT) && a == FLD_ANGLE_UP_LEFT) ||
                     ((held & DPAD_LEFT) && a == FLD_ANGLE_UP_RIGHT))
                w->targetZ = goal + CLIMB_ROW;
        }
        // B lets go at any point of the climb: the body turns round, drifts off slowly and falls
        // from rest.
        if (GetKeysPressed() & B_BUTTON) {
            w->vz = 0;
            w->timer = 0;
            body.angle ^= 128;
            body.speed = 128;
            w->flags |= FLD_FLAG_NO_AIR_TURN;
            MoveFromWall(p, body.angle);
            FldKeldanSetAnim(w, FLD_ACTION_FALL_FAST, 0);
            SetState(w, FLD_STATE_FALL);
            Install(task, FldPlayerJump);
        }
    }
    if (FldKeldanCheckBlocked(&p)) {
        p.x = oldX;
        p.y = oldY;
    }
    TraverseTail(w);
    return 1;
}

u8 FldKeldanLedgeInput(FldWork* w, Task* task) {
    FldActor& body = Body();
    u16 pressed = GetKeysPressed(), held = GetKeysHeld();
    u8 a = body.angle;
    // Letting go needs a fresh press, while climbing up accepts a held key. Letting go is tested
    // first and wins if both apply. A result of 1 tells the caller that the state has changed and
    // must not be overwritten.
    if ((pressed & (B_BUTTON | DPAD_DOWN)) || ((pressed & DPAD_RIGHT) && a == FLD_ANGLE_UP_LEFT) ||
        ((pressed & DPAD_LEFT) && a == FLD_ANGLE_UP_RIGHT)) {
        w->vz = 0;
        body.angle = u8(body.angle - 128);
        StartFall(w, task);
        return 1;
    }
    if ((held & DPAD_UP) || ((held & DPAD_LEFT) && a == FLD_ANGLE_UP_LEFT) ||
        ((held & DPAD_RIGHT) && a == FLD_ANGLE_UP_RIGHT)) {
        w->timer = 0;
        SetState(w, FLD_STATE_LEDGE_CLIMB);
        body.speed = 307;
        // The pull-up passes zero speed on its 23rd update after rising about 67 pixels, enough to
        // clear the 43 pixels the body hangs below the floor.
        w->vz = -1472;
        w->flags |= FLD_FLAG_NO_AIR_TURN;
        m4aSongNumStart(SONG_LEDGE_CLIMB);
        gFieldState->lockonTarget = nullptr;
        return 1;
    }
    return 0;
}

u8 FldPlayerHangLedge(void* work, Task* task) {
    FldWork* w = static_cast<FldWork*>(work);
    FldActor& body = Body();
    FldPos& p = body.fieldPosition;
    s32 oldX = p.x, oldY = p.y;
    gFieldState->lockonTarget = nullptr;
    switch (w->state) {
        case FLD_STATE_LEDGE_CATCH: {
            if (w->timer == 0) {
                // Hangs the body 43 pixels below the floor found 10 pixels up the screen and turns
                // it to the ledge's angle, so the pose fits wherever in the fall the ledge was
                // caught.
                FldPos above = p;
                above.y -= 2560;
                p.z = GetFldPosGround(&above) + 11008;
                m4aSongNumStart(SONG_LEDGE_CATCH);
                body.angle = u8(GetLedgeAngleAt(p.x, p.y, p.z));
                FldKeldanSetAnim(w, FLD_ACTION_LEDGE_CATCH, 0);
            }
            // The first 16 updates ignore the keys, so a direction still held from the jump does
            // not pull the body up at once.
            bool acted = w->timer >= LEDGE_INPUT_DELAY && FldKeldanLedgeInput(w, task);
            p.x += Sin(body.angle);
            p.y -= Cos(body.angle);
            if (!acted) {
                // Without artwork there is no animation whose end could be awaited, so the hang
                // follows directly.
                if (AnimIsFinished(&w->anim) || !w->anim.frames)
                    SetState(w, FLD_STATE_LEDGE_HANG);
                else
                    w->timer++;
            }
            break;
        }
        case FLD_STATE_LEDGE_HANG:
            FldKeldanSetAnim(w, FLD_ACTION_LEDGE_HANG, ANIM_FLAG_LOOP);
            FldKeldanLedgeInput(w, task);
            break;
        default:  // pull up
            FldKeldanSetAnim(w, FLD_ACTION_LEDGE_CLIMB, 0);
            MoveAlong(p, body.angle, body.speed);
            p.z += w->vz;
            w->vz += GRAVITY;
            if (w->vz > 0)
                StartFall(w, task);
            else
                w->timer++;
            break;
    }
    w->gfx = AnimUpdate(&w->anim);
    if (FldKeldanCheckBlocked(&p)) {
        p.x = oldX;
        p.y = oldY;
    }
    TraverseTail(w);
    return 1;
}

u8 FldPlayerGmkJump(void* work, Task* task) {
    FldWork* w = static_cast<FldWork*>(work);
    FldActor& body = Body();
    FldPos& p = body.fieldPosition;
    s32 oldX = p.x, oldY = p.y;
    gFieldState->lockonTarget = nullptr;
    if (w->state == FLD_STATE_GMK_JUMP_START) {
        m4aSongNumStart(SONG_JUMP_PAD);
        SetState(w, FLD_STATE_GMK_JUMP);
        w->vz = -2048;
        w->timer = 0;
        body.speed = 0;
        w->targetX = w->collider.platformX;
        w->targetY = w->collider.platformY;
    }
    // While it rises faster than about 3 pixels a frame the body is drawn to the pad's centre, an
    // eighth of the way each time. Once slower, it moves off in the pad's direction.
    if (w->vz < -767) {
        FldKeldanSetAnim(w, FLD_ACTION_RISE, 0);
        p.x += (w->targetX - p.x) >> 3;
        p.y += (w->targetY - p.y) >> 3;
    } else {
        FldKeldanSetAnim(w, FLD_ACTION_LEDGE_CLIMB, 0);
        body.speed = 384;
        MoveAlong(p, body.angle, 384);
    }
    // The speed is worked out anew each frame as an eighth of the way to a point 15 pixels above
    // the target, so the rise eases out. With the target 64 pixels up, the first step is (-16384 -
    // 3840) >> 3 = -2528, almost 10 pixels. Gravity added afterwards only decides the pose and the
    // end, which comes about two pixels short of that point.
    w->vz = (w->targetZ - p.z - 3840) >> 3;
    p.z += w->vz;
    w->vz += GRAVITY;
    if (w->vz < 0) {
        w->timer++;
    } else {
        w->flags |= FLD_FLAG_NO_AIR_TURN;
        StartFall(w, task);
    }
    if (FldKeldanCheckBlocked(&p)) {
        p.x = oldX;
        p.y = oldY;
    }
    FrameTail(w);
    return 1;
}

static void WalkOutSteps(FldWork* w) {
    if (w->anim.timer != 0) return;
    u16 frame = AnimGetFrame(&w->anim);
    if (frame == 7)
        PlayColumn(w, SOUND_STEP_B);
    else if (frame == 3)
        PlayColumn(w, SOUND_STEP_A);
}

// Moves toward the target by 1/steps of the rest; answers whether steps ran out.
static bool Approach(FldWork* w, bool withZ) {
    FldPos& p = Pos();
    if (w->steps > 0) {
        ApproachValue(&p.x, w->targetX, w->steps);
        ApproachValue(&p.y, w->targetY, w->steps);
        if (withZ) {
            ApproachValue(&p.z, w->targetZ, w->steps);
            // Keeps the stored ground equal to the scripted height, because this walk does no
            // floor test and the shadow is drawn at that ground.
            p.ground = p.z;
        }
        w->steps--;
    }
    WalkOutSteps(w);
    return w->steps == 0;
}

u8 FldPlayerWalkOut(void* work, Task*) {
    FldWork* w = static_cast<FldWork*>(work);
    FldActor& body = Body();
    FldPos& p = body.fieldPosition;
    switch (w->state) {
        case FLD_STATE_WALK_OUT:
            if (w->timer == 0) {
                w->flags |= FLD_FLAG_WALK_OUT;
                body.angle = FLD_ANGLE_UP_RIGHT;
                FldKeldanSetAnim(w, FLD_ACTION_WALK, ANIM_FLAG_LOOP);
                bool first = w->def == &gFldKeldanDef;
                // The walk starts from fixed points, x 800 or 544 and y 240 in pixels. The first
                // leg goes 32 pixels right, 16 up the screen and 40 in height over 30 updates.
                p.x = first && gGameState.floor == 0 ? 0x32000 : 0x22000;
                p.y = 0xF000;
                p.z = p.ground = 0;
                w->steps = 30;
                w->targetX = p.x + 8192;
                w->targetY = p.y - 4096;
                w->targetZ = -10240;
                FldTrace("player %s walks out from (%d, %d)", w->def->name, int(p.x >> 8), int(p.y >> 8));
            }
            w->timer++;
            if (Approach(w, true)) {
                w->timer = 0;
                SetState(w, (w->flags & FLD_FLAG_TO_WORLD_SELECT) ? FLD_STATE_WALK_OUT_TO_WORLD_SELECT
                                                                  : FLD_STATE_WALK_OUT_TO_EXIT);
            }
            break;
        case FLD_STATE_WALK_OUT_TO_WORLD_SELECT:
        case FLD_STATE_WALK_OUT_TO_EXIT:
            // The second leg starts from wherever the first ended and covers the same distance in
            // 25 updates, this time at a constant height. The timer was reset on the way in, which
            // makes this set-up run.
            if (w->timer == 0) {
                w->steps = 25;
                w->targetX = p.x + 8192;
                w->targetY = p.y - 4096;
            }
            if (Approach(w, false)) {
                w->timer = 0;
                SetState(w, w->state == FLD_STATE_WALK_OUT_TO_WORLD_SELECT ? FLD_STATE_WORLD_SELECT_POSE
                                                                           : FLD_STATE_WALK_OUT_END);
            } else {
                w->timer++;
            }
            break;
        case FLD_STATE_WORLD_SELECT_POSE:
            if (w->timer == 0) {
                FldKeldanSetAnim(w, FLD_ACTION_CARD_POSE, 0);
                if (w->palette) FadeSetPaletteExcluded(w->palette->index + 16u, 1);
            }
            // The equality test creates the effect once, 40 updates into the pose; the pose then
            // holds until the timer has passed 140.
            if (w->timer == 40) {
                CreateWorldSelBeforeTask(&w->tasks, p.x, p.y, p.z);
                FldTrace("player %s world-select effect", w->def->name);
            }
            if (w->timer > 140) {
                w->timer = 0;
                SetState(w, FLD_STATE_WALK_OUT_END);
            } else {
                w->timer++;
            }
            break;
        // The end state has no way out here, so the request is repeated on each update for as long
        // as the task lives.
        default: EndMapWalkOut(); break;
    }
    FrameTail(w);
    return 1;
}
