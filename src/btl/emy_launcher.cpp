// The kinds that launch sub-tasks of their own, each in its own pool: the trap
// thrower and shooter (kind 11) and the turret (kind 31).
#include <cstdint>

#include "asset_addresses.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/btl_phase.h"
#include "btl/emy_kind.h"
#include "btl/emy_kinds.h"
#include "engine_math.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "main.h"
#include "player_progression.h"


namespace {

// World units per pixel: a speed of 1024 is 4 pixels a frame.
constexpr s32 kPx = EMY_PX;

// Widens the 32-bit address to pointer size first and then uses it as it is, with no lookup or
// check.
const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

// The shot, the spike and the spray drops ask this every frame and end themselves once the flag is
// down. The trap does not ask, so it stays on the field after the action that threw it.
bool OpponentCardAction() { return gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION; }

// A sub-task's palette and the tile source of its sprite frames.
void SubTaskArt(GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette, u32 paletteAddr, u32 tilesAddr) {
    *palette = LoadObjPalette(Rom(paletteAddr), 32);
    *tiles = AllocObjTiles(128, Rom(tilesAddr));
}

// A row brings its own animation and graphics tables, so both are replaced together on a change.
// The index is not checked; it must be a row of the given defs.
void SubTaskAnim(AnimState* anim, const AnimDef* defs, u16 index, u16 flags) {
    const AnimDef& d = defs[index];
    AnimChangeWithTables(anim, d.animId, flags, d.anims, d.gfxTable);
}

}  // namespace

// --- kind 11: the trap thrower and shooter ------------------------------------------------------

// A sub-task's art, its first animation and its spawn point.
template <class W>
static void SubTaskStart(W* w, const EmySpawn* s, u32 paletteAddr, u32 tilesAddr, const AnimDef* defs, u16 animFlags) {
    SubTaskArt(&w->tiles, &w->palette, paletteAddr, tilesAddr);
    // Starts without tables; the next call supplies them from row 0. W needs tiles, palette, anim,
    // x, y and z under these names.
    AnimInit(&w->anim, nullptr, nullptr);
    SubTaskAnim(&w->anim, defs, 0, animFlags);
    w->x = s->x, w->y = s->y, w->z = s->z;
}

// A sub-task with a collider: off the collision list, then its art.
template <class W>
static void SubTaskReleaseWithCollider(void* work) {
    W* w = static_cast<W*>(work);
    // The collider's list node lies inside this work block, so it has to leave the list before the
    // task's memory goes.
    ColliderUnregister(&w->collider);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

// A kind with sub-tasks draws itself, then them.
template <class W>
static void DrawWithSubTasks(void* work) {
    W* w = static_cast<W*>(work);
    EmyDraw(&w->e);
    TaskPoolDraw(&w->tasks);
}

static void DrawSub(const AnimState* anim, ObjTiles* tiles, ObjPalette* palette, s32 x, s32 y, s32 z, bool left,
                    u16 key) {
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, z);
    // The frames are drawn unflipped for left and mirrored for right. Priority comes from y, the
    // depth on the field, and not from the height z.
    u16 flags = u16(GetBattleSpritePriorityFlags(y) | (left ? 0 : SPRITE_FLAG_HFLIP));
    DrawSprite(sx, sy, AnimGetGfx(anim), tiles, palette, nullptr, flags, key);
}

static void task_emy_16_p_0(void* work, const void* arg) {
    Emy16pWork* w = static_cast<Emy16pWork*>(work);
    const EmySpawn* s = static_cast<const EmySpawn*>(arg);
    SubTaskStart(w, s, sEmy16Def.palette, AssetAddr(ASSET_EMY16_SHOT_TILES), sEmy16pAnimDefs, ANIM_FLAG_LOOP);
    w->facingLeft = s->facingLeft != 0;
    w->vz = 0;
}
static u8 task_emy_16_p_1(void* work, Task*) {
    Emy16pWork* w = static_cast<Emy16pWork*>(work);
    if (!OpponentCardAction()) return 0;
    w->x += w->facingLeft ? -4 * kPx : 4 * kPx;
    // A hit plays the sound but does not end the shot; it flies on until it reaches the edge or
    // the card action ends.
    if (ApplyAttackBox(183, w->x, w->y, w->z, 4, 4, 4)) m4aSongNumStart(612);
    if (ClampBattlePosition(&w->x, &w->y, 16, 0) != BATTLE_EDGE_NONE) return 0;
    w->z += w->vz;
    w->vz += 46;
    // Each landing sets the same upward speed, so the hops do not die down. With 46 added per
    // frame, a hop from -1024 peaks about 46 pixels up and touches down on its 46th frame, after
    // 184 pixels of travel.
    if (w->z >= 0) {
        w->z = 0;
        w->vz = -1024;
    }
    AnimUpdate(&w->anim);
    return 1;
}
static void task_emy_16_p_2(void* work) {
    Emy16pWork* w = static_cast<Emy16pWork*>(work);
    DrawSub(&w->anim, w->tiles, w->palette, w->x, w->y, w->z, w->facingLeft, EmyDepthKey(0xEFBC, w->y));
}
static void task_emy_16_p_3(void* work) {
    Emy16pWork* w = static_cast<Emy16pWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}
static const TaskDesc sTaskDescEmy16P = {"task_emy_16_p", task_emy_16_p_0, task_emy_16_p_1,
                                         task_emy_16_p_2, task_emy_16_p_3, sizeof(Emy16pWork)};

static void task_emy_16_b_0(void* work, const void* arg) {
    Emy16bWork* w = static_cast<Emy16bWork*>(work);
    const EmySpawn* s = static_cast<const EmySpawn*>(arg);
    SubTaskStart(w, s, sEmy16Def.palette, AssetAddr(ASSET_EMY16_TRAP_TILES), sEmy16bAnimDefs, ANIM_FLAG_LOOP);
    w->facingLeft = s->facingLeft != 0;
    w->state = EMY16B_STATE_THROWN;
    w->timer = 0;
    // 2 pixels a frame forward. Thrown from 2 pixels above the floor at -844, with 51 added per
    // frame, the trap is back on the floor on its 35th update.
    w->vx = 512;
    w->vz = -844;
    w->visible = 1;
    w->bounced = 0;
    ColliderInit(&w->collider, COLLIDER_TYPE_SLIPPERY, 4, 3);
    // Off during the flight, so nothing can spring the trap before it lies on the floor.
    ColliderSetDisabled(&w->collider, 1);
    ColliderSetPosition(&w->collider, w->x, w->y, w->z);
}

// Reached from a set trap or from one already blinking out. Disabling the collider makes this a
// one-time event, and visible is forced on because the blink may have just hidden the sprite.
// Timer 0 makes the next update start the jump.
static void TrapSpring(Emy16bWork* w) {
    w->state = EMY16B_STATE_TRIGGERED;
    w->timer = 0;
    ColliderSetDisabled(&w->collider, 1);
    w->visible = 1;
}

static u8 task_emy_16_b_1(void* work, Task*) {
    Emy16bWork* w = static_cast<Emy16bWork*>(work);
    // A disabled collider takes no touch.
    bool touched = w->collider.colliding && !(w->collider.node.flags & LIST_NODE_SKIP);
    switch (w->state) {
        case EMY16B_STATE_THROWN:
            w->x += w->facingLeft ? -w->vx : w->vx;
            // Reversing works for both facings since vx is relative to the throw. The walls take
            // no speed away, unlike a body.
            if (ClampBattlePosition(&w->x, &w->y, -16, 0) != BATTLE_EDGE_NONE) w->vx = -w->vx;
            // The rebound halves the speed, 512 becoming -256. Without the bounced check the trap
            // would turn and halve again on each frame it still overlaps the body.
            if (!w->bounced && TestAttackBox(w->x, w->y, w->z, 4, 4, 4)) {
                w->vx = -(w->vx >> 1);
                w->bounced = 1;
            }
            // The timer test asks for at least one update in the air, so a trap created at floor
            // height is still thrown first.
            if (w->z >= 0 && w->timer > 0) {
                w->state = EMY16B_STATE_LANDED;
                w->timer = 0;
            } else {
                w->timer++;
            }
            break;
        case EMY16B_STATE_LANDED:
            // Timer 0 marks the first update of a state, here and in the cases below; changing
            // state without resetting the timer would skip this setup.
            if (w->timer == 0) {
                ColliderSetDisabled(&w->collider, 0);
                SubTaskAnim(&w->anim, sEmy16bAnimDefs, 1, ANIM_FLAG_LOOP);
                touched = false;  // contacts of a disabled collider are stale
            }
            if (touched) {
                TrapSpring(w);
            } else if (w->timer < 100) {
                w->timer++;
            } else {
                w->state = EMY16B_STATE_FADE_OUT;
                w->timer = 0;
            }
            break;
        case EMY16B_STATE_TRIGGERED:
            if (w->timer == 0) {
                SubTaskAnim(&w->anim, sEmy16bAnimDefs, 2, ANIM_FLAG_LOOP);
                // Springs up from the floor. At -972 with 51 added per frame it rises about 38
                // pixels and is down again on the 40th update; the floor test is in the else
                // branch because z is still 0 on this first one.
                w->vz = -972;
            } else if (w->z >= 0) {
                w->state = EMY16B_STATE_FADE_OUT;
                w->timer = 0;
                break;
            }
            w->timer++;
            break;
        case EMY16B_STATE_FADE_OUT:
            // Toggles on every fourth count, starting with hidden at 0. The task ends when the
            // timer reaches 61.
            if ((w->timer & 3) == 0) w->visible ^= 1;
            // Only a set trap can spring: a sprung one has its collider disabled.
            if (touched) {
                TrapSpring(w);
                break;
            }
            if (w->timer > 60) return 0;
            w->timer++;
            break;
        default: break;
    }
    // Shared by all states. Gravity also acts on a resting trap, and the clamp puts z back to 0
    // before anything reads it.
    w->z += w->vz;
    w->vz += 51;
    if (w->z > 0) {
        w->z = 0;
        w->vz = 0;
    }
    // Follows the move, so the next touch test uses the place where the trap is drawn.
    ColliderSetPosition(&w->collider, w->x, w->y, w->z);
    AnimUpdate(&w->anim);
    return 1;
}
static void task_emy_16_b_2(void* work) {
    Emy16bWork* w = static_cast<Emy16bWork*>(work);
    if (!w->visible) return;
    s32 s = gBtlWork->scale;
    if (s == 256) {
        DrawSub(&w->anim, w->tiles, w->palette, w->x, w->y, w->z, w->facingLeft, EmyDepthKey(0xEFFC, w->y));
        return;
    }
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->x, w->y, w->z);
    // An affine sprite has no flip bit on this hardware, so mirroring is done with a negative x
    // scale. The sign matches DrawSub: positive for left, negative for right.
    ObjAffine* affine = AllocObjAffine(0, w->facingLeft ? s : -s, s, 1);
    DrawSprite(sx, sy, AnimGetGfx(&w->anim), w->tiles, w->palette, affine, GetBattleSpritePriorityFlags(w->y),
               EmyDepthKey(0xEFFC, w->y));
}
static const TaskDesc sTaskDescEmy16B = {
    "task_emy_16_b",   task_emy_16_b_0, task_emy_16_b_1, task_emy_16_b_2, SubTaskReleaseWithCollider<Emy16bWork>,
    sizeof(Emy16bWork)};

static void task_emy_16_0(void* work, const void* arg) {
    Emy16Work* w = static_cast<Emy16Work*>(work);
    EmyInit(&w->e, &sEmy16Def, EmyObjOf(arg));
    TaskPoolInit(&w->tasks, 2);
    w->pTask = w->bTask = nullptr;
    w->pTaskStarted = 0;
}

static Task* Emy16Throw(Emy16Work* w, const TaskDesc* desc, s32 front, s32 up) {
    const BtlObj* body = &w->e.actor;
    // The offset `up` is in pixels and is subtracted because up is negative z. The block lives on
    // the stack only for this call, so the sub-task's init has to copy what it needs from it.
    EmySpawn s = {body->x + EmyFront(&w->e, front), body->y, body->z - up * kPx, s16(EmyFacingLeft(&w->e)), 0};
    return TaskCreate(&w->tasks, desc, &s);
}

static u8 task_emy_16_1(void* work, Task*) {
    Emy16Work* w = static_cast<Emy16Work*>(work);
    EmyWork* e = &w->e;
    if (EmyUpdateReaction(e)) {
        // A true reaction result is the moment to pick an attack. While the last trap is alive the
        // answer is SHOOT and no random number is drawn; otherwise the low bit decides, even for a
        // shot and odd for a trap. This keeps one thrower to one trap.
        bool trapAlive = IsTaskActiveNamed(w->bTask, "task_emy_16_b");
        EmyTo(e, trapAlive || !(GetRandom() & 1) ? EMY16_STATE_SHOOT : EMY16_STATE_THROW_TRAP);
        w->pTaskStarted = 0;
    }
    if (e->state == EMY16_STATE_SHOOT) {
        EmyOwnAnim(e, sEmy16AnimDefs, 0, 0);
        // The shot leaves on the first tick of frame 3.
        if (!w->pTaskStarted && EmyAnimFrame(e) == 3 && EmyFirstTick(e)) {
            w->pTask = Emy16Throw(w, &sTaskDescEmy16P, 16, 16);
            w->pTaskStarted = 1;
        }
        // The thrower holds this state for the whole flight of the shot, even when its own
        // animation is over earlier.
        if (w->pTaskStarted && !IsTaskActiveNamed(w->pTask, "task_emy_16_p")) EmyReturnToIdle(e);
    } else if (e->state == EMY16_STATE_THROW_TRAP) {
        EmyOwnAnim(e, sEmy16AnimDefs, 1, 0);
        if (EmyAnimFrame(e) == 10 && EmyFirstTick(e) && !EmyAnimDone(e))
            w->bTask = Emy16Throw(w, &sTaskDescEmy16B, 12, 2);
        // Unlike the shot, the trap is not waited for; it lives on in the pool while the thrower
        // goes back to idle.
        if (EmyAnimDone(e)) EmyReturnToIdle(e);
    }
    // Runs in every state, not only in the two attacks, so a trap goes on flying, waiting or
    // blinking while its thrower idles or reacts to a hit.
    TaskPoolUpdate(&w->tasks);
    return u8(EmyUpdateCommonStates(e));
}
static void task_emy_16_2(void* work) { DrawWithSubTasks<Emy16Work>(work); }
static void task_emy_16_3(void* work) {
    Emy16Work* w = static_cast<Emy16Work*>(work);
    EmyReleaseResources(&w->e);
    TaskPoolDestroy(&w->tasks);
}
// The macro pastes 16 into task_emy_16_0 to task_emy_16_3, so all four must be defined above it
// under those names.
EMY_KIND_TASK_OWN(16, gTaskDescEmy16, "task_emy_16", Emy16Work);

// --- kind 31: the turret -------------------------------------------------------------------------

static void task_emy_83_b_0(void* work, const void* arg) {
    Emy83bWork* w = static_cast<Emy83bWork*>(work);
    const EmySpawn* s = static_cast<const EmySpawn*>(arg);
    SubTaskStart(w, s, sEmy83Def.palette, AssetAddr(ASSET_EMY83_SPIKE_TILES), sEmy83bAnimDefs, 0);
    w->state = EMY83B_STATE_EMERGE;
    w->timer = 0;
    // Left enabled, so the spike can be touched from its first frame, unlike the trap.
    ColliderInit(&w->collider, COLLIDER_TYPE_SLIPPERY, 4, 16);
    ColliderSetPosition(&w->collider, w->x, w->y, w->z);
}
static u8 task_emy_83_b_1(void* work, Task*) {
    Emy83bWork* w = static_cast<Emy83bWork*>(work);
    if (!OpponentCardAction()) return 0;
    switch (w->state) {
        case EMY83B_STATE_EMERGE:
            // Counts 16 updates and changes state on the 17th; the strike then takes 31 more
            // before the spike retracts.
            if (w->timer < 16) {
                w->timer++;
            } else {
                w->state = EMY83B_STATE_STRIKE;
                w->timer = 0;
            }
            break;
        case EMY83B_STATE_STRIKE:
            if (w->timer == 0) SubTaskAnim(&w->anim, sEmy83bAnimDefs, 1, 0);
            // Both frame tests together pick the first tick of frame 1, so the attack box is
            // applied on one update rather than for as long as the frame is shown.
            if (AnimGetFrame(&w->anim) == 1 && w->anim.timer == 0 && ApplyAttackBox(224, w->x, w->y, w->z, 4, 4, 16))
                m4aSongNumStart(578);
            if (w->timer < 30) {
                w->timer++;
            } else {
                w->state = EMY83B_STATE_RETRACT;
                w->timer = 0;
            }
            break;
        case EMY83B_STATE_RETRACT:
            if (w->timer == 0) SubTaskAnim(&w->anim, sEmy83bAnimDefs, 2, 0);
            w->timer++;
            // Row 2 has been started by now, so this asks about the retract animation and not the
            // finished strike.
            if (AnimIsFinished(&w->anim)) return 0;
            break;
        default: break;
    }
    ColliderSetPosition(&w->collider, w->x, w->y, w->z);
    AnimUpdate(&w->anim);
    return 1;
}
// Never flipped.
static void task_emy_83_b_2(void* work) {
    Emy83bWork* w = static_cast<Emy83bWork*>(work);
    DrawSub(&w->anim, w->tiles, w->palette, w->x, w->y, w->z, true, EmyDepthKey(0xEFEC, w->y));
}
static const TaskDesc sTaskDescEmy83B = {
    "task_emy_83_b",   task_emy_83_b_0, task_emy_83_b_1, task_emy_83_b_2, SubTaskReleaseWithCollider<Emy83bWork>,
    sizeof(Emy83bWork)};

static void task_emy_83_s_0(void* work, const void* arg) {
    Emy83sWork* w = static_cast<Emy83sWork*>(work);
    const EmySpawn* s = static_cast<const EmySpawn*>(arg);
    // A drop shows one fixed frame, so its tiles are loaded once and it carries no AnimState.
    w->palette = LoadObjPalette(Rom(sEmy83Def.palette), 32);
    w->tiles = LoadObjTiles(Rom(AssetAddr(ASSET_EMY83_SPRAY_TILES)), 64);
    w->x = s->x, w->y = s->y, w->z = s->z;
    // 307 to 1536, about 1.2 to 6 pixels a frame forward. The drift in y below is -256 to 256, up
    // to 1 pixel a frame either way, so the drops of a volley fan out.
    s32 vx = s32(GetRandom() % 1230) + 307;
    w->vx = s->facingLeft ? -vx : vx;
    w->vy = s32(GetRandom() % 513) - 256;
    w->vz = 0;
    w->hitPhase = s->hitPhase;
    w->frameCount = 0;
}
static u8 task_emy_83_s_1(void* work, Task*) {
    Emy83sWork* w = static_cast<Emy83sWork*>(work);
    if (!OpponentCardAction()) return 0;
    w->x += w->vx;
    w->y += w->vy;
    // The three drops of a volley get phases 0, 1 and 2, so one of them tests its hit on each
    // frame. Phase 1 tests on frames 1, 4, 7 and so on.
    if (w->frameCount % 3 == w->hitPhase && ApplyAttackBox(225, w->x, w->y, w->z, 2, 2, 2)) m4aSongNumStart(577);
    w->z += w->vz;
    w->vz += 20;
    // The floor ends the drop. Falling from 18 pixels (-4608) with 20 added per frame, it gets
    // there on the 22nd update, at most 132 pixels from its start.
    if (w->z >= 0) return 0;
    w->frameCount++;
    return 1;
}
static void task_emy_83_s_2(void* work) {
    Emy83sWork* w = static_cast<Emy83sWork*>(work);
    s16 sx, sy;
    const u16* shot = static_cast<const u16*>(Rom(AssetAddr(ASSET_EMY83_SPRAY_FRAME)));
    const u16* shadow = static_cast<const u16*>(Rom(AssetAddr(ASSET_EMY83_SPRAY_SHADOW_FRAME)));
    u16 flags = GetBattleSpritePriorityFlags(w->y);
    WorldToScreen(&sx, &sy, w->x, w->y, w->z);
    DrawSprite(sx, sy, shot, w->tiles, w->palette, nullptr, flags, EmyDepthKey(0xEFEC, w->y));
    // The second sprite is the shadow: same x and y but z = 0, so it stays on the floor below the
    // drop. Its depth key is fixed instead of following y.
    WorldToScreen(&sx, &sy, w->x, w->y, 0);
    DrawSprite(sx, sy, shadow, w->tiles, w->palette, nullptr, flags, 0xFFFE);
}
static void task_emy_83_s_3(void* work) {
    Emy83sWork* w = static_cast<Emy83sWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}
static const TaskDesc sTaskDescEmy83S = {"task_emy_83_s", task_emy_83_s_0, task_emy_83_s_1,
                                         task_emy_83_s_2, task_emy_83_s_3, sizeof(Emy83sWork)};

static void task_emy_83_0(void* work, const void* arg) {
    Emy83Work* w = static_cast<Emy83Work*>(work);
    EmyInit(&w->e, &sEmy83Def, EmyObjOf(arg));
    w->task = nullptr;
    // Set after EmyInit so that the kind's own value stands. The turret's idle is a kind state,
    // handled in Emy83Run.
    w->e.idleState = EMY83_STATE_IDLE;
    TaskPoolInit(&w->tasks, 4);
    w->targetX = w->targetY = 0;
    w->shotCount = 0;
}

// Handles the kind's own states alone; the caller checks the state first. The target is looked up
// on each call, so idle facing follows it.
static void Emy83Run(Emy83Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    switch (e->state) {
        case EMY83_STATE_IDLE:
            EmyCommonAnim(e, 0, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
            // The idle case has to try the card use itself, since the turret does not idle in a
            // common state. When both x are equal it faces left.
            TryEnemyCardUse(body);
            if (body->x < tx)
                body->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
            else
                body->flags |= BTLOBJ_FLAG_FACING_LEFT;
            break;
        case EMY83_STATE_GROUND_STRIKE: {
            EmyOwnAnim(e, sEmy83AnimDefs, 0, 0);
            bool first = EmyFirstTick(e) && !EmyAnimDone(e);
            // The aim is fixed on frame 3 and the spike appears on frame 5, which leaves the
            // target the time between to step away.
            if (EmyAnimFrame(e) == 3 && first) w->targetX = tx, w->targetY = ty;
            if (EmyAnimFrame(e) == 5 && first) {
                EmySpawn s = {w->targetX, w->targetY, 0, 0, 0};
                w->task = TaskCreate(&w->tasks, &sTaskDescEmy83B, &s);
            }
            // Needs both the end of the animation and the end of the spike, whichever comes last.
            if (EmyAnimDone(e) && !IsTaskActiveNamed(w->task, "task_emy_83_b")) EmyReturnToIdle(e);
            break;
        }
        case EMY83_STATE_SHOOT_WINDUP:
            EmyOwnAnim(e, sEmy83AnimDefs, 1, 0);
            if (EmyAnimDone(e)) EmyTo(e, EMY83_STATE_SHOOT);
            break;
        case EMY83_STATE_SHOOT:
            EmyOwnAnim(e, sEmy83AnimDefs, 2, ANIM_FLAG_LOOP);
            if (AnimGetGfxIndex(&e->anim) == 6 && EmyFirstTick(e)) {
                // One volley per pass of the looping animation, three drops with a phase each.
                // Three volleys make nine drops.
                for (u16 phase = 0; phase < 3; phase++) {
                    EmySpawn s = {body->x + EmyFront(e, 16), body->y, body->z - 18 * kPx, s16(EmyFacingLeft(e)), phase};
                    TaskCreate(&w->tasks, &sTaskDescEmy83S, &s);
                }
                w->shotCount++;
            }
            // The count alone is not enough: the state also waits until EmyAnimDone reports the
            // end of the animation.
            if (w->shotCount >= 3 && EmyAnimDone(e))
                EmyTo(e, EMY83_STATE_SHOOT_END);
            else
                e->stateTimer++;
            break;
        case EMY83_STATE_SHOOT_END:
            EmyOwnAnim(e, sEmy83AnimDefs, 3, 0);
            // Holds the last animation until the state timer is 40, which is the 41st update, then
            // returns to idle.
            EmyCountOr(e, e->stateTimer >= 40);
            break;
        default: break;
    }
}

static u8 task_emy_83_1(void* work, Task*) {
    Emy83Work* w = static_cast<Emy83Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) {
        // An even draw picks the spike, an odd one the spray. Clearing the task or the volley
        // count here gives each attack a fresh start.
        if (!(GetRandom() & 1)) {
            EmyTo(e, EMY83_STATE_GROUND_STRIKE);
            w->task = nullptr;
        } else {
            EmyTo(e, EMY83_STATE_SHOOT_WINDUP);
            w->shotCount = 0;
            EmyOwnAnim(e, sEmy83AnimDefs, 1, 0);
            // A wind-up that is already done passes straight on, so Emy83Run below sees SHOOT in
            // the same frame.
            if (EmyAnimDone(e)) EmyTo(e, EMY83_STATE_SHOOT);
        }
    }
    if (e->state >= EMY_STATE_KIND) Emy83Run(w);
    TaskPoolUpdate(&w->tasks);
    // It never moves, falls or yields to knock-back.
    s32 x = body->x, y = body->y, z = body->z;
    // The common update may move the body, so its position is saved before and put back after. The
    // spawn state is left out so that its movement counts; the state is read after the call, so
    // the frame that leaves it is already held in place.
    s32 r = EmyUpdateCommonStates(e);
    if (e->state != EMY_STATE_SPAWN) body->x = x, body->y = y, body->z = z;
    return u8(r);
}
static void task_emy_83_2(void* work) { DrawWithSubTasks<Emy83Work>(work); }
static void task_emy_83_3(void* work) {
    Emy83Work* w = static_cast<Emy83Work*>(work);
    // The pool lies in this work block and its sub-tasks belong to the turret, so it is taken down
    // together with the kind.
    TaskPoolDestroy(&w->tasks);
    EmyReleaseResources(&w->e);
}
EMY_KIND_TASK_OWN(83, gTaskDescEmy83, "task_emy_83", Emy83Work);
