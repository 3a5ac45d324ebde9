// The player's task in the picture-book world: walk and stand, the jump with
// its air swipe, the swipe, the call; his collider, node, shadow and sprite.
#include <cstring>
#include <initializer_list>

#include "brm/brm_keldan.h"
#include "brm/brm_mode.h"
#include "brm/brm_tasks.h"
#include "brm_keldan_anims.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "port/port.h"
#include "random.h"

// Runs the player as one task whose update function changes with what he does: task_brm_keldan_1
// walks and stands, and Install swaps in the jump, swipe or call update until that one installs
// the walk again. An update notes the old position, steps speed and place, applies the collider's
// push-out, lets the move rules refuse the step and ends in FrameTail, which passes the final
// position on. Position, angle and speed live in the global gBrmActor, the rest in BrmKeldanWork.
// Positions are 8.8 fixed point, and height z is negative upwards.
#define PX(v) ((v) << 8)
#define DPAD_KEYS (DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN)
#define TILE_BYTES 2560
#define PALETTE_BYTES 32
#define START_ANGLE 173
#define ACTOR_HEIGHT 16
#define COLLIDER_RADIUS 18
#define COLLIDER_HEIGHT 48
#define PUSH_DAMPING 230
#define JUMP_START_FRAMES 4
#define LAND_FRAMES 7
#define SWIPE_POINT_AFTER 14
#define DECK_STEP_HEIGHT (-2559)  // less than 10 px up
#define DECK_SNAP_HEIGHT (-8192)
#define DEPTH_BASE 4104
#define SONG_JUMP_A 113
#define SONG_JUMP_B 114
#define SONG_SWIPE 115
#define SOUNDS_PER_ROW 8

enum SoundColumn { SOUND_STEP_LEFT, SOUND_STEP_RIGHT, SOUND_JUMP, SOUND_LAND };

const u16 gBrmKeldanSounds[SOUNDS_PER_ROW] = {109, 110, 111, 112, 133, 133, 134, 0};
Collider* gBrmKeldanCollider;
static u16 sBrmKeldanPriority;

// Indexed by the state value, so the order must follow the BRM_KELDAN_STATE constants.
static const char* const kStateNames[] = {"stand",     "walk",  "jump start", "jump rise", "jump fall",
                                          "jump land", "swipe", "air swipe",  "call"};

// Traces only a real change, so the walk update can call it every frame without filling the log. A
// state past the name table is stored but not traced, which keeps the lookup in bounds.
static void SetState(BrmKeldanWork* w, u32 state) {
    if (w->state != state && BrmTraceOn() && state < sizeof kStateNames / sizeof kStateNames[0])
        PortLog("trace: bramble player %s", kStateNames[state]);
    w->state = state;
}

// A missing table or a 0 entry means silence.
static void Play(const BrmKeldanWork* w, u32 column) {
    const u16* row = w->sounds.get();
    if (row && row[column]) m4aSongNumStart(row[column]);
}

static bool DpadHeld() { return (GetKeysHeld() & DPAD_KEYS) != 0; }

// ---- Rows, ground, push-out ----

struct Column {
    u8 angle, column;
    bool mirror;
};
// Five drawn columns serve eight directions. A full turn is 256, and the two angles of a mirrored
// pair add up to it: 83 borrows column 2 from 173, 64 column 3 from 192, and 45 column 4 from 211.
static const Column kColumns[] = {{0, 0, false},   {128, 1, false}, {173, 2, false}, {192, 3, false},
                                  {211, 4, false}, {83, 2, true},   {64, 3, true},   {45, 4, true}};

// Checks the chain of addresses before the animation code follows it: the pointer slot for animId,
// the frame table, then the place the slot points to. The slot has to pass first because the last
// line reads through it.
static bool IsFamilyOnCart(const BrmAnimDesc& d) {
    if (!IsRomAddress(d.anims + 4u * d.animId, 4, 4) || !IsRomAddress(d.frames, 4, 4)) return false;
    return IsRomAddress(*GBA_PTR(const u32, d.anims + 4u * d.animId), 6);
}

// The row says what he does, the column where he faces. An angle not in kColumns falls back to
// column 0 unmirrored. A row out of range still updates the flip flag but leaves the animation
// alone.
void SetBrmKeldanAnimation(BrmKeldanWork* w, s32 row, u16 flags) {
    u8 column = 0;
    bool mirror = false;
    for (const Column& c : kColumns)
        if (c.angle == gBrmActor.angle) column = c.column, mirror = c.mirror;
    if (mirror)
        w->flags |= BRM_KELDAN_FLAG_FLIP_X;
    else
        w->flags &= u16(~BRM_KELDAN_FLAG_FLIP_X);
    if (row < 0 || row >= BRM_KELDAN_ANIM_ROWS) return;
    // Callers ask for the same row frame after frame. Keeping the frame lets it play on, even when
    // a turn changes the column; otherwise each call would start the row again.
    if (row == w->animAction) flags |= ANIM_FLAG_KEEP_FRAME;
    w->animAction = row;
    const BrmAnimDesc& d = gBrmKeldanAnimDescs[row][column];
    // A cartridge without the player's art leaves him without a sprite.
    if (!IsFamilyOnCart(d)) return;
    AnimChangeWithTables(&w->anim, d.animId, flags, GBA_PTR(const AnimTableEntry, d.anims),
                         GBA_PTR(const AnimGfxEntry, d.frames));
    SetObjTileSource(w->tiles.get(), GBA_PTR(const void, d.tiles));
}

// Gives the height he should stand at and notes in onCollider whether a platform is under him,
// which the draw step reads. Up is negative, so the smaller value wins: ground 0 and a platform at
// -6144 (24 px) give -6144.
s32 GetBrmKeldanGroundZ(BrmKeldanWork* w) {
    s32 ground = gBrmActor.pos.ground;
    if (w->collider.standFlags & COLLIDER_STAND_OVER_PLATFORM) {
        w->onCollider = 1;
        return ground < w->collider.platformZ ? ground : w->collider.platformZ;
    }
    w->onCollider = 0;
    return ground;
}

// True means the push was applied, and the walk and jump updates then damp the speed. Touching a
// pickup or an enemy cancels the push, even if something else touches him too.
bool ApplyBrmKeldanPushOut(BrmKeldanWork* w, BrmPos* pos) {
    const Collider& c = w->collider;
    if (!c.colliding) return false;
    for (s32 type : {COLLIDER_TYPE_PICKUP, COLLIDER_TYPE_ENEMY, COLLIDER_TYPE_ENEMY_NO_ENEMY_COLLISION})
        if (ColliderIsTouchingType(&c, type)) return false;
    pos->x += c.pushX;
    pos->y += c.pushY;
    // The push may have moved him off the wagon's line. From the ground up to 32 px he is drawn
    // back to it; higher up he is left where the push put him.
    if (pos->z >= DECK_SNAP_HEIGHT && IsInBrmWagonArea(pos)) SnapToBrmWagonLine(&pos->x, &pos->y, 1);
    return true;
}

u16 GetBrmKeldanPriority() { return u16(sBrmKeldanPriority - 1); }

// ---- Shared steps ----

static void Install(BrmKeldanWork* w, Task* task, u32 state, TaskUpdateFunc update) {
    SetState(w, state);
    // The jump, swipe and call updates take timer 0 as their first frame and do their setup there,
    // so a leftover count would skip it.
    w->timer = 0;
    SetTaskUpdate(task, update);
}

// Height and vz are left alone, so in the air he goes on rising or falling at the place where the
// step was refused.
static void BackTo(s32 ox, s32 oy) {
    gBrmActor.pos.x = ox;
    gBrmActor.pos.y = oy;
    gBrmActor.speed = 0;
}

// Push-out without a change of speed, the move rule and the deck refused.
static void GroundTail(BrmKeldanWork* w, s32 ox, s32 oy) {
    // Pushing before the two rules lets them refuse a bad push as well as his own step; ox and oy
    // are from before both.
    ApplyBrmKeldanPushOut(w, &gBrmActor.pos);
    ConstrainBrmActorMove(&gBrmActor, ox, oy);
    RefuseBrmWagonDeck(&gBrmActor, ox, oy);
}

// Has to come last in an update, so that collider, camera and shadow get the position left after
// the refusals. Adding z to y makes the camera follow a jump.
static void FrameTail(BrmKeldanWork* w) {
    const BrmPos& p = gBrmActor.pos;
    ColliderSetPosition(&w->collider, p.x, p.y, p.z);
    SetBrmCameraFocus(p.x, p.y + p.z);
    w->gfx = AnimUpdate(&w->anim);
    TaskPoolUpdate(&w->tasks);
}

// ---- Walk and stand ----

static void PressButtons(BrmKeldanWork* w, Task* task) {
    u16 pressed = GetKeysPressed();
    if (pressed & B_BUTTON) {
        Install(w, task, BRM_KELDAN_STATE_JUMP_START, BrmKeldanUpdateJump);
        Play(w, SOUND_JUMP);
    } else if (pressed & A_BUTTON) {
        // The point is set before the message lookup and the active flag cleared after it, so a
        // press that only opens a message does not count as a hit for the leaf pile, which tests
        // that flag.
        SetBrmKeldanAttackPoint(&gBrmActor);
        gBrmAttackActive = 0;
        u16 message = FindBrambleInteractionMessage();
        if (message != BRM_MESSAGE_NONE)
            OpenBrambleModeMessage(message);
        else
            Install(w, task, BRM_KELDAN_STATE_ATTACK, BrmKeldanUpdateAttack);
    } else if (pressed & R_BUTTON) {
        Install(w, task, BRM_KELDAN_STATE_CALL, BrmKeldanUpdateCall);
        gBrmActor.angle = GetBrmAngleToBramble(&gBrmActor.pos);
    }
}

// Update for standing and walking. The floor is read before he moves, so walking off an edge is
// noticed one update later, when the floor no longer equals his height.
u8 task_brm_keldan_1(void* work, Task* task) {
    auto* w = static_cast<BrmKeldanWork*>(work);
    BrmActor& a = gBrmActor;
    s32 floor = GetBrmKeldanGroundZ(w);
    s32 ox = a.pos.x, oy = a.pos.y;
    if (w->state == BRM_KELDAN_STATE_STAND || w->state == BRM_KELDAN_STATE_WALK) {
        UpdateBrmActorAngle(&a);
        bool steering = DpadHeld();
        StepBrmKeldanWalkSpeed(&a, steering);
        if (steering) {
            SetState(w, BRM_KELDAN_STATE_WALK);
            SetBrmKeldanAnimation(w, BRM_KELDAN_ROW_WALK, ANIM_FLAG_LOOP);
            // The test for timer 0 gives one step sound per animation frame; a frame shown over
            // several updates would otherwise repeat it.
            if (w->anim.timer == 0 && w->anim.frames) {
                u16 frame = AnimGetFrame(&w->anim);
                if (frame == 3)
                    Play(w, SOUND_STEP_LEFT);
                else if (frame == 7)
                    Play(w, SOUND_STEP_RIGHT);
            }
        } else {
            SetState(w, BRM_KELDAN_STATE_STAND);
            SetBrmKeldanAnimation(w, BRM_KELDAN_ROW_STAND, ANIM_FLAG_LOOP);
        }
        MoveBrmActor(&a);
    }
    PressButtons(w, task);
    if (CheckBrmKeldanExit(&a.pos) != BRM_EXIT_NONE) a.speed = 0;
    // Costs about a tenth of the speed per update while he is pushed: 512 * 230 / 256 = 460.
    if (ApplyBrmKeldanPushOut(w, &a.pos)) a.speed = a.speed * PUSH_DAMPING / 256;
    ConstrainBrmActorMove(&a, ox, oy);
    RefuseBrmWagonDeck(&a, ox, oy);
    // Any difference in height starts a fall from vz 0 with a quarter of the speed. As this comes
    // after PressButtons, it also replaces a jump, swipe or call begun in the same frame.
    if (floor != a.pos.z) {
        a.speed /= 4;
        w->vz = 0;
        Install(w, task, BRM_KELDAN_STATE_JUMP_FALL, BrmKeldanUpdateJump);
    }
    FrameTail(w);
    return 1;
}

// ---- Jump ----

static void StepAirSpeed() { StepBrmKeldanAirSpeed(&gBrmActor, DpadHeld()); }

// Moves first and adds gravity after, so a fall from vz 0 does not lower him on its first update.
static void Fall(BrmKeldanWork* w) {
    gBrmActor.pos.z += w->vz;
    w->vz += BRM_KELDAN_GRAVITY;
}

// Over the deck below step height: a step he cannot walk up, or a landing
// drawn onto the deck line.
static void JumpDeckRule(BrmKeldanWork* w, s32 ox, s32 oy) {
    BrmPos& p = gBrmActor.pos;
    // At 10 px up (z = -2560) or more the rule does not apply, so a high enough jump carries him
    // over the edge.
    if (!IsInBrmWagonArea(&p) || p.z < DECK_STEP_HEIGHT) return;
    BrmPos old = p;
    old.x = ox;
    old.y = oy;
    if (!IsInBrmWagonArea(&old)) {
        BackTo(ox, oy);
    } else if (w->vz >= 0) {
        gBrmActor.speed = 0;
        // Whole pixels of height are added to the snap offset: z = -1600 gives 6 and so an offset
        // of 7, while at z = 0 the offset is 1, as in ApplyBrmKeldanPushOut.
        s32 height = p.z < 0 ? -p.z >> 8 : 0;
        SnapToBrmWagonLine(&p.x, &p.y, 1 + height);
    }
}

// One update for all phases of the jump. They change by SetState with the timer cleared, since a
// phase does its setup at timer 0; only the end of the landing uses Install, to return to the
// walk. The walk update can also enter here directly in the fall phase.
u8 BrmKeldanUpdateJump(void* work, Task* task) {
    auto* w = static_cast<BrmKeldanWork*>(work);
    BrmActor& a = gBrmActor;
    BrmPos& p = a.pos;
    s32 floor = GetBrmKeldanGroundZ(w);
    s32 ox = p.x, oy = p.y;
    UpdateBrmActorAngle(&a);
    u16 pressed = GetKeysPressed();
    switch (w->state) {
        case BRM_KELDAN_STATE_JUMP_START:
            if (w->timer == 0) {
                SetBrmKeldanAnimation(w, BRM_KELDAN_ROW_JUMP_START, 0);
                // Halved here and doubled again at take-off. The phase lasts five updates, timer 0
                // to 4.
                a.speed /= 2;
            }
            MoveBrmActor(&a);
            if (w->timer < JUMP_START_FRAMES) {
                w->timer++;
            } else {
                m4aSongNumStart((GetRandom() & 1) ? SONG_JUMP_B : SONG_JUMP_A);
                SetState(w, BRM_KELDAN_STATE_JUMP_RISE);
                w->vz = BRM_KELDAN_JUMP_VZ;
                a.speed *= 2;
                w->timer = 0;
            }
            break;
        case BRM_KELDAN_STATE_JUMP_RISE:
            StepAirSpeed();
            // The top pose covers vz from -511 to 511, just under 2 px per update either way; the
            // fall phase tests the other bound.
            SetBrmKeldanAnimation(w, w->vz < -511 ? BRM_KELDAN_ROW_RISE : BRM_KELDAN_ROW_TOP, 0);
            MoveBrmActor(&a);
            StepBrmKeldanRise(&a, w, (GetKeysHeld() & B_BUTTON) != 0);
            if (pressed & A_BUTTON) {
                SetState(w, BRM_KELDAN_STATE_AIR_ATTACK);
                w->timer = 0;
            } else if (w->vz <= 0) {
                w->timer++;
            } else {
                SetState(w, BRM_KELDAN_STATE_JUMP_FALL);
                w->timer = 0;
            }
            break;
        case BRM_KELDAN_STATE_JUMP_FALL:
            StepAirSpeed();
            SetBrmKeldanAnimation(w, w->vz < 512 ? BRM_KELDAN_ROW_TOP : BRM_KELDAN_ROW_FAST_FALL, 0);
            MoveBrmActor(&a);
            Fall(w);
            if (pressed & A_BUTTON) {
                SetState(w, BRM_KELDAN_STATE_AIR_ATTACK);
                w->timer = 0;
            } else if (p.z > floor) {
                // z must equal the floor exactly, because the walk update compares the two and
                // would start another fall on any difference.
                p.z = floor;
                w->vz = 0;
                SetState(w, BRM_KELDAN_STATE_JUMP_LAND);
                w->timer = 0;
            }
            break;
        case BRM_KELDAN_STATE_JUMP_LAND:
            if (w->timer == 0) {
                SetBrmKeldanAnimation(w, BRM_KELDAN_ROW_LAND, 0);
                Play(w, SOUND_LAND);
            }
            a.speed = 0;
            if (pressed & B_BUTTON) {
                SetState(w, BRM_KELDAN_STATE_JUMP_START);
                w->timer = 0;
            } else if (w->timer < LAND_FRAMES) {
                w->timer++;
            } else {
                Install(w, task, BRM_KELDAN_STATE_STAND, task_brm_keldan_1);
            }
            break;
        case BRM_KELDAN_STATE_AIR_ATTACK: {
            if (w->timer == 0) SetBrmKeldanAnimation(w, BRM_KELDAN_ROW_AIR_SWIPE, 0);
            MoveBrmActor(&a);
            u16 frame = AnimGetFrame(&w->anim);
            // Gravity starts from rest once frame 4 is reached. Meeting the floor only stops him
            // here; the landing follows from JUMP_FALL after the row has ended.
            if (frame < 4) {
                w->vz = 0;  // he hangs in the air
            } else {
                Fall(w);
                if (p.z > floor) p.z = floor;
            }
            // Loses 38 per update and stops at zero, for example 100, 62, 24, 0.
            a.speed = a.speed > 38 ? a.speed - 38 : 0;
            if (frame == 3 || frame == 4) SetBrmKeldanAttackPoint(&a);
            // Without the row on the cartridge the swipe ends at once.
            if (AnimIsFinished(&w->anim) || !w->anim.frames) {
                SetState(w, w->vz < 0 ? BRM_KELDAN_STATE_JUMP_RISE : BRM_KELDAN_STATE_JUMP_FALL);
                w->timer = 0;
            } else {
                w->timer++;
            }
            break;
        }
        default: break;
    }
    if (ApplyBrmKeldanPushOut(w, &p)) a.speed = a.speed * PUSH_DAMPING / 256;
    ConstrainBrmActorMove(&a, ox, oy);
    JumpDeckRule(w, ox, oy);
    FrameTail(w);
    return 1;
}

// ---- Swipe ----

u8 BrmKeldanUpdateAttack(void* work, Task* task) {
    auto* w = static_cast<BrmKeldanWork*>(work);
    BrmActor& a = gBrmActor;
    s32 ox = a.pos.x, oy = a.pos.y;
    if (w->timer == 0) {
        SetBrmKeldanAnimation(w, BRM_KELDAN_ROW_SWIPE, 0);
        a.speed = 0;
        m4aSongNumStart(SONG_SWIPE);
    }
    u16 frame = AnimGetFrame(&w->anim);
    s32 dx, dy;
    // The lunge comes in whole-pixel steps by animation frame, so a step is taken only at timer 0,
    // or it would repeat while the frame is shown. The BRM_LUNGE_END step is kept for the end of
    // the row below.
    if (w->anim.timer == 0 && frame < BRM_LUNGE_END && GetBrmKeldanLunge(a.angle, frame, &dx, &dy)) {
        a.pos.x += PX(dx);
        a.pos.y += PX(dy);
    }
    // Starts at timer 15, the sixteenth update, and sets the point anew each time until the swipe
    // ends.
    if (w->timer > SWIPE_POINT_AFTER) SetBrmKeldanAttackPoint(&a);
    if (AnimIsFinished(&w->anim) || !w->anim.frames) {
        if (GetBrmKeldanLunge(a.angle, BRM_LUNGE_END, &dx, &dy)) {
            a.pos.x += PX(dx);
            a.pos.y += PX(dy);
        }
        // Changing the row now lets FrameTail below pick the standing art in this same update.
        SetBrmKeldanAnimation(w, BRM_KELDAN_ROW_STAND, ANIM_FLAG_LOOP);
        Install(w, task, BRM_KELDAN_STATE_STAND, task_brm_keldan_1);
    } else {
        w->timer++;
    }
    GroundTail(w, ox, oy);
    FrameTail(w);
    return 1;
}

// ---- Call ----

u8 BrmKeldanUpdateCall(void* work, Task* task) {
    auto* w = static_cast<BrmKeldanWork*>(work);
    s32 ox = gBrmActor.pos.x, oy = gBrmActor.pos.y;
    if (w->timer == 0) {
        SetBrmKeldanAnimation(w, BRM_KELDAN_ROW_CALL, ANIM_FLAG_LOOP);
        gBrmActor.speed = 0;
    }
    if (StepBrmKeldanCall(w, (GetKeysHeld() & R_BUTTON) != 0))
        Install(w, task, BRM_KELDAN_STATE_STAND, task_brm_keldan_1);
    GroundTail(w, ox, oy);
    FrameTail(w);
    return 1;
}

// ---- Task ----

// The map's scroll, mirrored for the field services (the shadow) that draw
// against the field state's camera.
void SetBrmFieldCamera(s32 x, s32 y) {
    if (gFieldState == nullptr) return;
    gFieldState->x = x;
    gFieldState->y = y;
}

static void task_brm_keldan_0(void* work, const void*) {
    auto* w = static_cast<BrmKeldanWork*>(work);
    *w = BrmKeldanWork{};
    gBrmKeldanWork = w;
    gBrmKeldanCollider = &w->collider;
    w->tiles = AllocObjTiles(TILE_BYTES, nullptr);
    u32 palette = AssetAddr(ASSET_BRM_KELDAN_PALETTE);
    w->palette = IsRomAddress(palette, PALETTE_BYTES) ? LoadObjPalette(GBA_PTR(const void, palette), PALETTE_BYTES)
                                                      : nullptr;
    BrmActor& a = gBrmActor;
    a = BrmActor{};
    a.height = ACTOR_HEIGHT;
    a.kind = FLDOBJ_KIND_PLAYER;
    a.pos = gBrmState.pos2;
    a.pos.ground = 0;
    a.angle = START_ANGLE;
    a.speed = 0;
    w->onCollider = 0;
    w->timer = 0;
    w->flags = 0;
    w->vz = 0;
    w->state = BRM_KELDAN_STATE_STAND;
    // With no row noted yet, the first SetBrmKeldanAnimation does not ask to keep a frame.
    w->animAction = BRM_KELDAN_ROW_NONE;
    SetBrmCameraFocus(a.pos.x, a.pos.y + a.pos.z);
    AnimInit(&w->anim, nullptr, nullptr);
    SetBrmKeldanAnimation(w, BRM_KELDAN_ROW_STAND, ANIM_FLAG_LOOP);
    w->gfx = AnimGetGfx(&w->anim);
    w->sounds = gBrmKeldanSounds;
    TaskPoolInit(&w->tasks, 2);
    // The shadow draws against the field state's camera: without the record
    // there is no shadow.
    gFieldState = static_cast<FieldState*>(EwramAlloc(sizeof(FieldState)));
    if (gFieldState != nullptr) {
        memset(gFieldState, 0, sizeof(FieldState));
        TaskCreate(&w->tasks, &gTaskDescFldShadow, BrmActorObj(&a));
    } else {
        PortLog("bramble: no room for the field state; the player has no shadow");
    }
    AddBrmNode(&w->node, BRM_NODE_WEIGHT_PLAYER, &a.pos);
    ColliderInit(&w->collider, COLLIDER_TYPE_PLAYER, COLLIDER_RADIUS, COLLIDER_HEIGHT);
    ColliderSetPosition(&w->collider, a.pos.x, a.pos.y, a.pos.z);
    if (BrmTraceOn()) PortLog("trace: bramble player at (%d, %d)", int(a.pos.x >> 8), int(a.pos.y >> 8));
}

// Each pixel of y lowers the key by 4, and a greater key lies further back. At y = 100 px k is
// -4504, which is 61032 as u16; the sprite takes 61031 and the shadow, at 61033, falls behind it.
static void task_brm_keldan_2(void* work) {
    auto* w = static_cast<BrmKeldanWork*>(work);
    BrmActor& a = gBrmActor;
    const BrmPos& p = a.pos;
    // On a platform he sorts by the platform's y, as his own could place him behind the thing he
    // stands on.
    s32 y = w->onCollider ? w->collider.platformY : p.y;
    s32 k = -4 * (y >> 8) - DEPTH_BASE;
    sBrmKeldanPriority = u16(k);
    if (w->onCollider) {
        const Collider* platform = w->collider.other.get();
        bool thin = platform != nullptr && platform->radius == PX(4);
        // The shadow is raised to the platform's top only when the overlap is deeper than his own
        // radius and the platform is not a 4 px one, the radius the leaf pile registers. Otherwise
        // it stays at height 0.
        if (w->collider.radius >= w->collider.penetration || thin) {
            a.shadowZ = 0;
            a.shadowPriority = w->collider.platformZ != 0 ? 0 : u16(k + 1);
        } else {
            a.shadowZ = w->collider.platformZ;
            a.shadowPriority = u16(k + 1);
        }
    } else {
        a.shadowZ = 0;
        a.shadowPriority = p.ground != 0 ? 0 : u16(k + 1);
    }
    if (w->gfx)
        DrawSprite(s16((p.x >> 8) - s16(gBrmScrollX)), s16(((p.y + p.z) >> 8) - s16(gBrmScrollY)), w->gfx, w->tiles,
                   w->palette, nullptr, u16(0x800 | ((w->flags & BRM_KELDAN_FLAG_FLIP_X) ? 1 : 0)), u16(k - 1));
    TaskPoolDraw(&w->tasks);
}

static void task_brm_keldan_3(void* work) {
    auto* w = static_cast<BrmKeldanWork*>(work);
    SetBrmStatePos2(&gBrmActor.pos);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ColliderUnregister(&w->collider);
    // The pool goes before the field state is freed, because its shadow draws against that record.
    TaskPoolDestroy(&w->tasks);
    if (gFieldState != nullptr) {
        EwramFree(gFieldState);
        gFieldState = nullptr;
    }
    RemoveBrmNode(&w->node);
    // The shared pointers are cleared only if they still belong to this work, so a newer player's
    // pointers survive.
    if (gBrmKeldanWork == w) {
        gBrmKeldanWork = nullptr;
        gBrmKeldanCollider = nullptr;
    }
}

// A const at namespace scope is local to its file unless declared extern. The walk is only the
// first update function; SetTaskUpdate replaces it as the task runs.
extern const TaskDesc gTaskDescBrmKeldan = {"task_brm_keldan", task_brm_keldan_0, task_brm_keldan_1,
                                            task_brm_keldan_2, task_brm_keldan_3, s32(sizeof(BrmKeldanWork))};
