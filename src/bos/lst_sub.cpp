// The final boss's sub-objects: the drones and their lasers, the orbiting
// projectiles, the falling particles, the falling scythe, and an edge and a
// petal that nothing starts.
#include <cstdint>

#include "asset_addresses.h"
#include "bos/lst.h"
#include "btl/btl_attack.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_math.h"
#include "gba/divide.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

// Bit 49 lies above the low 32 bits, so the mask must be built from a 64-bit one. While it is set,
// drones stop following the player object.
constexpr u64 kSummonAway = 1ull << 49;
// World units per pixel. Multiplying by it turns a whole-pixel offset into world units: 12 pixels
// become 3072.
constexpr s32 kPx = 256;
constexpr EmyKind sBosLstBitEmyKind = {0x10028, 1, 16, 12, 8, 0, EMY_KIND_FLAG_NO_ENEMY_COLLISION};
// Pixel offsets from the player's y, picked by drone index, so that three hovering drones take
// separate depth rows.
const s32 sBosLstBitHoverY[3] = {0, -8, 8};
// Vertical bob in pixels. BitUpdate holds an entry for four updates, so the dip to -8 and back
// repeats after 64.
const s32 sBosLstBitBobZ[16] = {-1, -2, -3, -4, -5, -6, -7, -8, -7, -6, -5, -4, -3, -2, -1, 0};
// Indexed by three random bits. Animations 2 and 3 appear twice and so turn up twice as often;
// slots 6 and 7, which give 4 and 5, also get the speed boost at the end of FalInit.
const u8 sBosLstFalAnims[8] = {0, 1, 2, 3, 2, 3, 4, 5};

const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
bool SummonAway() { return gBtlWork && (gBtlWork->flags & kSummonAway); }
const BtlObj* Player() { return gBtlWork ? gBtlWork->actor.get() : nullptr; }
TaskPool* SecondPool() { return gBtlWork ? &gBtlWork->taskPools[BTL_POOL_HUD] : nullptr; }
s32 Abs(s32 v) { return v < 0 ? -v : v; }
// A full turn is 256 steps, so adding 64 moves a quarter turn along the sine table. The mask wraps
// negative angles too. Callers multiply and then shift right by 8.
s32 Cos(s32 a) { return gSineTable[(a + 64) & 0xFF]; }
s32 Sin(s32 a) { return gSineTable[a & 0xFF]; }
// A pixel of y changes the priority by 4, because y >> 6 counts quarter pixels and the mask drops
// the fraction. For y = 0xC000 the result is -768 - 4100, stored as 60668. A larger y gives a
// smaller value.
u16 DepthPriority(s32 y) { return u16(-((y >> 6) & 0xFFFC) - 4100); }

// The sprite art every sub-object shares: tiles, the boss's third palette, the animations.
void LoadArt(GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette, AnimState* anim, u16 animId, u16 flags) {
    *tiles = LoadObjTiles(Rom(AssetAddr(ASSET_BOS_LST_OBJ_ANIM_TILES)), 128);
    *palette = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_LST_PALETTES) + 64), 32);
    AnimInit(anim, static_cast<const AnimTableEntry*>(Rom(AssetAddr(ASSET_BOS_LST_OBJ_ANIMS))),
             static_cast<const AnimGfxEntry*>(Rom(AssetAddr(ASSET_BOS_LST_OBJ_ANIM_GFX))));
    AnimStart(anim, animId, flags);
}
void ReleaseArt(GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette) { ReleaseObjGfx(tiles, palette); }
void DrawAt(s32 x, s32 y, s32 z, const AnimState* anim, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
            u16 flags, u16 priority) {
    const u16* gfx = AnimGetGfx(anim);
    // Nothing is drawn when the current frame has no graphics or when there is no battle work.
    if (!gfx || !gBtlWork) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, z);
    DrawSpriteSharedTiles(sx, sy, gfx, tiles, palette, affine, flags, priority);
}
// Both points are projected first, so the result is in squared screen pixels. Durations derived
// from it give a steady on-screen speed whichever world axis the path follows. Returns 0 without
// battle work.
s32 ScreenDistanceSquared(s32 x0, s32 y0, s32 z0, s32 x1, s32 y1, s32 z1) {
    if (!gBtlWork) return 0;
    s16 ax, ay, bx, by;
    WorldToScreen(&ax, &ay, x0, y0, z0);
    WorldToScreen(&bx, &by, x1, y1, z1);
    s32 dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}
template <class W>
W* WorkOf(const Task* t, const TaskDesc& desc) {
    // Checks the task's name before casting its work. A null handle, an inactive task or a task of
    // another type gives null, which the BosLst functions below rely on when they are handed task
    // pointers.
    return t && IsTaskActiveNamed(t, desc.name) ? static_cast<W*>(t->work.get()) : nullptr;
}
s32 DroneTargetZ() {
    const BtlObj* p = Player();
    // Negative z is up. With the player less than about 192 pixels up, drones aim 80 pixels above
    // the boss's z; otherwise, or without a player, they use a fixed -0x6000. A non-null player
    // implies gBtlWork is set, so the dereference needs no test of its own.
    return p && p->z > -0xBFFF ? gBtlWork->bossZ - 0x5000 : -0x6000;
}

// --- falling particle -------------------------------------------------------

void FalInit(void* work, const void* arg) {
    LstFalWork* w = static_cast<LstFalWork*>(work);
    *w = LstFalWork{};
    const LstFalArg* a = static_cast<const LstFalArg*>(arg);
    w->kind = a->kind;
    w->x = a->x, w->y = a->y, w->z = a->z;
    w->falCount = a->falCount;
    // One draw serves twice: its low three bits pick the animation here and the speed boost at the
    // end.
    u16 first = GetRandom();
    LoadArt(&w->tiles, &w->palette, &w->anim, sBosLstFalAnims[first & 7], ANIM_FLAG_LOOP);
    // Speeds are in 1/256 pixel per update: 128 to 512 sideways, signed by facing, and 64 to 256
    // downward. The lift of 128 to 256 is the upward push that FalUpdate spends.
    w->vx = (128 + GetRandom() % 385) * a->facing;
    w->vz = 64 + GetRandom() % 193;
    w->lift = 128 + GetRandom() % 129;
    switch (a->kind) {
        case BOS_LST_FAL_DASH:
            // Half of the dash particles go twice as fast sideways and start with a lift of 896 to
            // 1024, so they are thrown well upward before they sink.
            if (GetRandom() & 1) {
                w->vx *= 2;
                w->vz = w->vz * 3 / 2;
                w->lift = 896 + GetRandom() % 129;
            }
            break;
        case BOS_LST_FAL_HIGH: w->vz = 384 + GetRandom() % 129; break;
        case BOS_LST_FAL_PLATFORM: w->vx = w->vx * 5 / 2; break;
        case BOS_LST_FAL_DEFEAT_SPIRAL:
            // The velocity comes entirely from the angle, replacing the random one and ignoring
            // facing. FalUpdate skips lift for this kind, so the path is a straight line.
            w->vx = -Cos(a->angle);
            w->vz = Sin(a->angle);
            w->lift = 0;
            break;
        case BOS_LST_FAL_DEFEAT_BURST:
            // Centred on zero, from -256 to 256, so a burst spreads to both sides whatever the
            // facing.
            w->vx = s32(GetRandom() % 513) - 256;
            w->vz = 192 + GetRandom() % 193;
            w->lift = 128 + GetRandom() % 897;
            break;
        default: break;
    }
    // True for low bits 6 and 7, the particles using animations 4 and 5. They move a quarter
    // faster, after any adjustment for their kind.
    if ((first & 6) == 6) {
        w->vx = w->vx * 5 / 4;
        w->vz = w->vz * 5 / 4;
    }
    // Counted here rather than at the spawn call, so the number pairs with the decrement in
    // FalDestroy. The spawn helpers compare it with BOS_LST_MAX_PARTICLES.
    if (w->falCount) *w->falCount += 1;
}

// Moves the particle with a fluttering fall and returns nonzero while it is inside the screen plus
// a margin. Without battle work it returns 0, as nothing can be projected.
u8 FalUpdate(void* work, Task*) {
    LstFalWork* w = static_cast<LstFalWork*>(work);
    w->x += w->vx;
    w->z += w->vz;
    if (w->kind != BOS_LST_FAL_DEFEAT_SPIRAL) {
        if (w->lift > 0) {
            // The lift fades by 25 per update while pushing up. From 128 the pushes are 128, 103,
            // 78, 53, 28 and 3; the next update adds none and draws a new lift. The cap of 512
            // keeps a large initial lift from jerking the particle upward.
            w->z -= w->lift < 512 ? w->lift : 512;
            w->lift -= 25;
        } else {
            w->lift = 64 + GetRandom() % 65;
        }
    }
    AnimUpdate(&w->anim);
    if (!gBtlWork) return 0;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->x, w->y, w->z);
    // On a 240 by 160 screen this leaves 16 pixels of slack at the sides and 64 above and below,
    // so particles can drift back into view.
    return sx >= -16 && sx <= 256 && sy >= -64 && sy <= 224;
}

void FalDraw(void* work) {
    LstFalWork* w = static_cast<LstFalWork*>(work);
    // Division by 64 rounds toward zero where the shift in DepthPriority rounds down. The two
    // agree for y of 0 or more and can differ by one step of 4 below that.
    DrawAt(w->x, w->y, w->z, &w->anim, w->tiles, w->palette, nullptr, u16(GetBattleSpritePriorityFlags(w->y) + 4),
           u16(-((w->y / 64) & 0xFFFC) - 4100));
}

void FalDestroy(void* work) {
    LstFalWork* w = static_cast<LstFalWork*>(work);
    // The pointer is null if the particle never had a counter or BosLstForgetCounter cleared it.
    // The test against 0 stops the count from wrapping if its owner has reset it meanwhile.
    if (w->falCount && *w->falCount > 0) *w->falCount -= 1;
    ReleaseArt(&w->tiles, &w->palette);
}

// --- falling scythe ---------------------------------------------------------

void SnpInit(void* work, const void* arg) {
    LstSnpWork* w = static_cast<LstSnpWork*>(work);
    *w = LstSnpWork{};
    const LstSnpArg* a = static_cast<const LstSnpArg*>(arg);
    w->angle = 0;
    w->x = a->x, w->y = a->y, w->z = a->z;
    w->vx = (128 + GetRandom() % 385) * a->facing;
    // Thrown upward at 4 to 6 pixels per update. SnpUpdate adds 64 each time, so a start of -1024
    // makes 16 rising moves, about 34 pixels, before it turns.
    w->vz = -(1024 + GetRandom() % 513);
    LoadArt(&w->tiles, &w->palette, &w->anim, 6, ANIM_FLAG_LOOP);
    m4aSongNumStart(707);
}

u8 SnpUpdate(void* work, Task*) {
    LstSnpWork* w = static_cast<LstSnpWork*>(work);
    // Eight of 256 steps per update, a full spin in 32 updates.
    w->angle = u8(w->angle + 8);
    w->x += w->vx;
    // The move uses the old speed and gravity is added afterwards; swapping the two lowers the
    // arc.
    w->z += w->vz;
    w->vz += 64;
    AnimUpdate(&w->anim);
    if (!gBtlWork) return 0;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->x, w->y, w->z);
    // Only the lower limit ends the scythe. It may leave through the top or sides and still
    // carries on until it has fallen 32 pixels below the 160-line screen.
    return sy <= 192;
}

void SnpDraw(void* work) {
    LstSnpWork* w = static_cast<LstSnpWork*>(work);
    DrawAt(w->x, w->y, w->z, &w->anim, w->tiles, w->palette, AllocObjAffineAngle(w->angle, 1),
           GetBattleSpritePriorityFlags(w->y), DepthPriority(w->y));
}

void SnpDestroy(void* work) {
    LstSnpWork* w = static_cast<LstSnpWork*>(work);
    ReleaseArt(&w->tiles, &w->palette);
}

// --- thrown edge and petal (nothing in the game starts them) ---------------

void EdgInit(void* work, const void* arg) {
    LstEdgWork* w = static_cast<LstEdgWork*>(work);
    *w = LstEdgWork{};
    const LstEdgArg* a = static_cast<const LstEdgArg*>(arg);
    w->state = BOS_LST_EDG_WAIT;
    w->delay = a->delay;
    // The start is kept as home, since x, y and z are overwritten in flight and the return leg
    // needs somewhere to go.
    w->x = w->homeX = a->x;
    w->y = w->homeY = a->y;
    w->z = w->homeZ = a->z;
    LoadArt(&w->tiles, &w->palette, &w->anim, 0, ANIM_FLAG_LOOP);
}

// Clearing the timer matters because the throw and the return both count to 50 from zero.
void EdgSetState(LstEdgWork* w, s16 state) {
    w->state = state;
    w->timer = 0;
}

u8 EdgUpdate(void* work, Task*) {
    LstEdgWork* w = static_cast<LstEdgWork*>(work);
    const BtlObj* p = Player();
    switch (w->state) {
        case BOS_LST_EDG_WAIT:
            // Decremented before the test: a delay of 3 waits two updates and throws on the third,
            // and 0 or 1 throws on the first.
            if (--w->delay > 0) break;
            // The aim point is 16 pixels above the player's z. Depth and height stay fixed from
            // here on.
            if (p) w->targetX = p->x, w->targetY = p->y, w->targetZ = p->z - 0x1000;
            EdgSetState(w, BOS_LST_EDG_THROW);
            break;
        case BOS_LST_EDG_THROW:
            // Only x keeps following the player during the throw, so moving in depth or height can
            // still avoid the edge.
            if (p) w->targetX = p->x;
            ApproachValueHalfSteps(&w->x, w->targetX, 30);
            ApproachValueHalfSteps(&w->y, w->targetY, 30);
            ApproachValueHalfSteps(&w->z, w->targetZ, 30);
            // The leg ends by time, not by arrival, so the edge turns back after 50 updates
            // wherever it is.
            if (++w->timer >= 50) EdgSetState(w, BOS_LST_EDG_RETURN);
            break;
        case BOS_LST_EDG_RETURN:
            ApproachValueHalfSteps(&w->x, w->homeX, 30);
            ApproachValueHalfSteps(&w->y, w->homeY, 30);
            ApproachValueHalfSteps(&w->z, w->homeZ, 30);
            if (++w->timer >= 50) EdgSetState(w, BOS_LST_EDG_FINISH);
            break;
        case BOS_LST_EDG_FINISH:
            AnimStart(&w->anim, 1, ANIM_FLAG_LOOP);
            EdgSetState(w, BOS_LST_EDG_DONE);
            break;
        default: break;
    }
    // Tested after the switch, so the update that releases the edge already strikes, while the one
    // that ends the return does not.
    if (w->state == BOS_LST_EDG_THROW || w->state == BOS_LST_EDG_RETURN) ApplyAttackBox(268, w->x, w->y, w->z, 8, 8, 1);
    AnimUpdate(&w->anim);
    // The result never asks for the task to end. Completion shows only in the state, which
    // BosLstEdgIsActive reads.
    return 1;
}

void EdgDraw(void* work) {
    LstEdgWork* w = static_cast<LstEdgWork*>(work);
    DrawAt(w->x, w->y, w->z, &w->anim, w->tiles, w->palette, nullptr, GetBattleSpritePriorityFlags(w->y),
           DepthPriority(w->y));
}

void EdgDestroy(void* work) {
    LstEdgWork* w = static_cast<LstEdgWork*>(work);
    ReleaseArt(&w->tiles, &w->palette);
}

void PtlInit(void* work, const void* arg) {
    LstPtlWork* w = static_cast<LstPtlWork*>(work);
    *w = LstPtlWork{};
    const LstPtlArg* a = static_cast<const LstPtlArg*>(arg);
    w->state = BOS_LST_PTL_WAIT;
    w->delay = a->delay;
    // Unlike the other sub-objects, the petal lives in screen space: x and y are 1/256 pixels and
    // PtlDraw never projects them.
    w->x = a->x;
    w->y = a->y;
    LoadArt(&w->tiles, &w->palette, &w->anim, 0, ANIM_FLAG_LOOP);
}

u8 PtlUpdate(void* work, Task*) {
    LstPtlWork* w = static_cast<LstPtlWork*>(work);
    switch (w->state) {
        case BOS_LST_PTL_WAIT:
            if (--w->delay > 0) break;
            AnimStart(&w->anim, 1, ANIM_FLAG_LOOP);
            w->state = BOS_LST_PTL_FALL;
            w->timer = 0;
            break;
        case BOS_LST_PTL_FALL:
            w->x -= 128;
            w->y += 256;
            // The sideways sway repeats every 32 updates and the vertical one every 128. They are
            // stored apart from x and y so that they do not add up into drift; PtlDraw scales them
            // to 12 and 6 pixels.
            w->wobbleX = -Cos((w->timer & 31) * 8);
            w->wobbleY = Sin((w->timer & 127) * 2);
            w->timer++;
            if (w->y > 43263) w->state = BOS_LST_PTL_DONE;
            break;
        default: break;
    }
    AnimUpdate(&w->anim);
    return 1;
}

void PtlDraw(void* work) {
    LstPtlWork* w = static_cast<LstPtlWork*>(work);
    const u16* gfx = AnimGetGfx(&w->anim);
    if (!gfx) return;
    DrawSpriteSharedTiles(s16(w->x / 256 + w->wobbleX * 12 / 256), s16(w->y / 256 + w->wobbleY * 6 / 256), gfx,
                          w->tiles, w->palette, nullptr, 0, 59384);
}

void PtlDestroy(void* work) {
    LstPtlWork* w = static_cast<LstPtlWork*>(work);
    ReleaseArt(&w->tiles, &w->palette);
}

// --- laser ------------------------------------------------------------------

void LsrSpawnFal(LstLsrWork* w) {
    // Only drones of the BITS kind shed particles. At the shared limit the request is dropped
    // without notice.
    if (w->kind != BOS_LST_BIT_BITS || !w->falCount || *w->falCount >= BOS_LST_MAX_PARTICLES) return;
    BosLstCreateFal(SecondPool(), BOS_LST_FAL_DRIFT, w->x2, w->y2, w->z2, 0, w->facing ? *w->facing : 1, w->falCount);
}

void LsrInit(void* work, const void* arg) {
    LstLsrWork* w = static_cast<LstLsrWork*>(work);
    *w = LstLsrWork{};
    const LstLsrArg* a = static_cast<const LstLsrArg*>(arg);
    w->state = BOS_LST_LSR_IDLE;
    w->kind = a->kind;
    // Facing and the particle count are kept as pointers, so a laser reads the owner's current
    // values when it spawns. Both must stay valid while the laser can still reach impact.
    w->facing = a->facing;
    w->falCount = a->falCount;
    w->timer = w->delay = w->duration = 0;
    LoadArt(&w->tiles, &w->palette, &w->anim, 4, ANIM_FLAG_LOOP);
}

// Runs a shot from delay through travel and impact back to idle. The task is never finished by a
// shot, so BosLstLsrFire can use it again. Travel only advances the timer: the position is worked
// out in LsrDraw, and the attack box exists only at the end point.
u8 LsrUpdate(void* work, Task*) {
    LstLsrWork* w = static_cast<LstLsrWork*>(work);
    switch (w->state) {
        case BOS_LST_LSR_DELAY:
            // A delay of 0 passes at once, so the shot is already travelling after its first
            // update.
            if (--w->delay <= 0) {
                w->state = BOS_LST_LSR_TRAVEL;
                w->timer = 0;
            }
            break;
        case BOS_LST_LSR_TRAVEL:
            if (++w->timer >= w->duration) {
                w->state = BOS_LST_LSR_IMPACT;
                w->timer = 0;
                AnimStart(&w->anim, 6, 0);
            }
            break;
        case BOS_LST_LSR_IMPACT: {
            ApplyAttackBox(269, w->x2, w->y2, w->z2, 8, 8, 8);
            // Particles are requested when the timer is 0, 4, 8 and 12, four times per impact.
            if ((w->timer & 3) == 0) LsrSpawnFal(w);
            if (const BtlObj* p = Player()) {
                s32 dx = p->x - w->x2, dy = p->y - w->y2;
                // The impact creeps after the player by at most 1.5 pixels per axis per update, so
                // about 24 pixels over its 16 updates. Height is not followed.
                w->x2 += dx > 384 ? 384 : dx < -384 ? -384 : dx;
                w->y2 += dy > 384 ? 384 : dy < -384 ? -384 : dy;
            }
            if (++w->timer >= 16) {
                w->state = BOS_LST_LSR_IDLE;
                w->timer = 0;
                AnimStart(&w->anim, 4, ANIM_FLAG_LOOP);
            }
            break;
        }
        default: break;
    }
    AnimUpdate(&w->anim);
    return 1;
}

void LsrDraw(void* work) {
    LstLsrWork* w = static_cast<LstLsrWork*>(work);
    // The same formula as DepthPriority, with 61436 being -4100 in 16 bits. It uses the starting y
    // for the whole shot, so the priority does not change on the way.
    u16 priority = u16(61436 - ((w->y >> 6) & 0xFFFC));
    if (w->state == BOS_LST_LSR_TRAVEL && w->duration > 0) {
        // Interpolates from the stored end points instead of adding a speed, so rounding never
        // accumulates. Halfway through, at timer 5 of 10, a shot from 0x8000 to 0xC000 is at
        // 0xA000. The duration test above keeps the divisor from being zero.
        s32 x = w->x + DivS32((w->x2 - w->x) * w->timer, w->duration);
        s32 y = w->y + DivS32((w->y2 - w->y) * w->timer, w->duration);
        s32 z = w->z + DivS32((w->z2 - w->z) * w->timer, w->duration);
        DrawAt(x, y, z, &w->anim, w->tiles, w->palette, AllocObjAffineAngle(w->angle, 1),
               GetBattleSpritePriorityFlags(y), priority);
    } else if (w->state == BOS_LST_LSR_IMPACT) {
        // Over the impact the two scale values move from 256 and 256 to 136 and 496, stretching
        // the sprite one way while it shrinks the other.
        DrawAt(w->x2, w->y2, w->z2, &w->anim, w->tiles, w->palette,
               AllocObjAffine(0, 256 - 8 * w->timer, 256 + 16 * w->timer, 1), GetBattleSpritePriorityFlags(w->y2),
               priority);
    }
}

void LsrDestroy(void* work) {
    ReleaseArt(&static_cast<LstLsrWork*>(work)->tiles, &static_cast<LstLsrWork*>(work)->palette);
}

// --- drone ------------------------------------------------------------------

void BitSetState(LstState* w, s16 state) {
    // Indexed directly by state, so the order must match the numbering of the BOS_LST_BIT_ states,
    // and a new state needs a name here.
    static const char* const kNames[] = {"ENTER",  "HOVER",  "CHARGE", "FIRE",
                                         "IMPACT", "RETURN", "HIDDEN", "INTERRUPTED"};
    if (w->state != state && PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_lst drone %d state %s", unsigned(gFrameCounter), int(w->index),
                kNames[state]);
    w->state = state;
    // Cleared even when the state does not change. Several cases in BitUpdate treat timer 0 as
    // their entry step, so setting the same state again restarts it.
    w->timer = 0;
}

void BitSpawnFal(LstState* w, bool atTarget) {
    if (w->kind != BOS_LST_BIT_BITS || !w->falCount || *w->falCount >= BOS_LST_MAX_PARTICLES) return;
    BosLstCreateFal(SecondPool(), BOS_LST_FAL_DRIFT, atTarget ? w->targetX : w->x, atTarget ? w->targetY : w->y,
                    atTarget ? w->targetZ : w->z, 0, w->facing ? *w->facing : 1, w->falCount);
}

void EaseIn(s32* v, s32 target, s32 n) { ApproachValueHalfSteps(v, target, n); }

void BitInit(void* work, const void* arg) {
    LstState* w = static_cast<LstState*>(work);
    *w = LstState{};
    const LstBitArg* a = static_cast<const LstBitArg*>(arg);
    w->kind = s16(a->kind);
    w->index = s16(a->index);
    w->facing = a->facing;
    w->falCount = a->falCount;
    w->x = a->x, w->y = a->y, w->z = a->z;
    // The second point of the argument is where the drone flies during ENTER; the first is where
    // it appears.
    w->targetX = a->x2, w->targetY = a->y2, w->targetZ = a->z2;
    // Starts at 2/256 of full size and grows to 256 during ENTER.
    w->scaleX = w->scaleY = 2;
    LoadArt(&w->tiles, &w->palette, &w->anim, 5, ANIM_FLAG_LOOP);
    // A second palette that BitDraw alternates with the normal one while hurtTimer runs.
    w->palette2 = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_LST_FLASH_PALETTE) + 64), 32);
    InitEnemyBtlObj(&w->obj, &sBosLstBitEmyKind, w->x, w->y, w->z);
    TaskPoolInit(&w->tasks, 4);
    LstLsrArg la = {a->kind, a->facing, a->falCount};
    w->lsrTask = TaskCreate(&w->tasks, &gTaskDescBosLstLsr, &la);
    w->lsrTask2 = TaskCreate(&w->tasks, &gTaskDescBosLstLsr, &la);
    w->lsrTask3 = TaskCreate(&w->tasks, &gTaskDescBosLstLsr, &la);
    // Half a turn per index, which BitUpdate wraps at 256. Drones 0 and 1 therefore start on
    // opposite sides, and drone 2 starts in step with drone 0.
    w->angle = u16(w->index * 128);
    w->falTimer = s16(GetRandom() & 31);
    // Remembers where the player was, as the aim point for times when there is no player to read
    // or the summon flag is set.
    if (const BtlObj* p = Player()) w->actorX = u32(p->x), w->actorY = u32(p->y), w->actorZ = u32(p->z);
    w->state = BOS_LST_BIT_ENTER;
    w->timer = w->hurtTimer = w->bobFrame = w->shots = 0;
    w->orbitX = w->orbitY = w->orbitZ = w->bobZ = 0;
    w->fireAngle = w->aimAngle = 0;
}

void BitHandleHit(LstState* w) {
    s32 r = UpdateBtlObjReaction(&w->obj);
    switch (r) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            // Twenty updates of palette flashing, counted down in BitUpdate.
            w->hurtTimer = 20;
            BitSpawnFal(w, false);
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            SetBtlObjUnhittable(&w->obj, 1);
            BitSpawnFal(w, false);
            BitSpawnFal(w, false);
            break;
        case BTL_REACTION_CARD_BROKEN:
        case BTL_REACTION_CARD_ACTION: break;
        // Leaves early for other reactions, so the action flags are cleared only when one of the
        // cases above has been handled.
        default: return;
    }
    ClearBtlObjActionFlags(&w->obj);
}

// Takes the player's x and y but not its height: the shot ends at the boss's z, or at 0 when the
// player is 192 pixels up or more. Without a player the previous target stays.
void BitFireTarget(LstState* w) {
    if (const BtlObj* p = Player()) {
        w->targetX = p->x;
        w->targetY = p->y;
        w->targetZ = p->z > -0xBFFF ? gBtlWork->bossZ : 0;
    }
}

u8 BitUpdate(void* work, Task*) {
    LstState* w = static_cast<LstState*>(work);
    // A destroyed drone remains as an inert task, so its owner's handle keeps working. Returning
    // here also freezes its lasers, since the pool update is at the bottom.
    if (w->obj.hp <= 0) {
        SetBtlObjUnhittable(&w->obj, 1);
        return 1;
    }
    BitHandleHit(w);
    if (w->hurtTimer > 0) w->hurtTimer--;
    const BtlWork* b = gBtlWork;
    const BtlObj* p = Player();
    switch (w->state) {
        case BOS_LST_BIT_ENTER: {
            EaseIn(&w->x, w->targetX, 20);
            EaseIn(&w->y, w->targetY, 20);
            EaseIn(&w->z, w->targetZ, 20);
            // The scales are unsigned fields while the easing helper takes a signed pointer, so
            // they pass through locals.
            s32 sx = s32(w->scaleX), sy = s32(w->scaleY);
            EaseIn(&sx, 256, 32);
            EaseIn(&sy, 256, 32);
            w->scaleX = u32(sx), w->scaleY = u32(sy);
            if (++w->timer >= 30) {
                // Snapped to exactly 256, because BosLstBitIsScaling compares for equality and
                // easing alone might not have arrived after 30 updates.
                w->scaleX = w->scaleY = 256;
                BitSetState(w, BOS_LST_BIT_HOVER);
            }
            break;
        }
        case BOS_LST_BIT_HOVER:
            if (w->timer == 0) {
                if (!SummonAway() && p) {
                    if (w->kind == BOS_LST_BIT_BITS) {
                        // A random column from 192 to 304 pixels, in whole pixels. It is chosen
                        // once per hover, so the drone drifts to one place and stays until hover
                        // is set again.
                        w->targetX = 0xC000 + s32(GetRandom() % 113) * 256;
                        w->targetY = p->y + sBosLstBitHoverY[w->index >= 0 && w->index < 3 ? w->index : 0] * kPx;
                    } else {
                        w->targetX = p->x;
                        w->targetY = p->y;
                    }
                } else {
                    w->targetX = 0xC000 + s32(GetRandom() % 113) * 256;
                }
                AnimStart(&w->anim, 5, ANIM_FLAG_LOOP);
            }
            // Unlike x and y, the height is refreshed on every update, following the boss's z and
            // the player's height.
            if (!SummonAway() && b) w->targetZ = DroneTargetZ();
            if ((w->timer & 31) == 31) BitSpawnFal(w, false);
            EaseIn(&w->x, w->targetX, 20);
            EaseIn(&w->y, w->targetY, 20);
            EaseIn(&w->z, w->targetZ, 20);
            w->timer++;
            break;
        case BOS_LST_BIT_CHARGE:
            if (w->timer == 0) {
                BitFireTarget(w);
                AnimStart(&w->anim, 0, 0);
            }
            w->timer++;
            // The length of the one-shot charge animation sets the wind-up; no timer limit is
            // involved.
            if (AnimIsFinished(&w->anim)) {
                BitSetState(w, BOS_LST_BIT_FIRE);
                w->fireAngle = w->aimAngle;
                // The muzzle point and angle are frozen now, including the orbit offset, so the
                // laser leaves from where the drone was when the charge ended.
                w->fireX = w->x + w->orbitX, w->fireY = w->y + w->orbitY, w->fireZ = w->z + w->orbitZ;
                m4aSongNumStart(708);
                AnimStart(&w->anim, 5, ANIM_FLAG_LOOP);
            }
            break;
        case BOS_LST_BIT_FIRE:
            if (w->timer == 0) {
                if (!BosLstLsrIsFiring(w->lsrTask))
                    BosLstLsrFire(w->lsrTask, w->fireX, w->fireY, w->fireZ, w->targetX, w->targetY, w->targetZ,
                                  w->fireAngle, 0);
            } else {
                BitFireTarget(w);
                // This works because the shot has no delay and the task pool is updated at the end
                // of the same call. The laser is thus already travelling at the next check. A
                // laser still in its delay counts as not firing, and the shot would look finished.
                if (!BosLstLsrIsFiring(w->lsrTask) && w->shots > 0) {
                    // With 3 shots the count goes 3, 2, 1, with a new charge before each further
                    // laser. After the last it becomes 0 and the drone stays in FIRE until its
                    // owner gives another order.
                    if (w->shots >= 2) {
                        w->shots--;
                        BitSetState(w, BOS_LST_BIT_CHARGE);
                        // Skips the increment below. Otherwise CHARGE would begin with timer 1 and
                        // miss its entry step, which picks the target and starts the animation.
                        break;
                    }
                    w->shots = 0;
                }
            }
            w->timer++;
            break;
        case BOS_LST_BIT_RETURN: {
            // Read anew on each update, so the drone follows a moving boss home, to a point 20
            // pixels less in y.
            if (b) w->targetX = b->bossX, w->targetY = b->bossY - 0x1400, w->targetZ = b->bossZ;
            EaseIn(&w->x, w->targetX, 16);
            EaseIn(&w->y, w->targetY, 16);
            EaseIn(&w->z, w->targetZ, 16);
            s32 sx = s32(w->scaleX), sy = s32(w->scaleY);
            // One scale heads for double size while the other heads for almost nothing, so the
            // drone is squeezed into a sliver on its way back.
            EaseIn(&sx, 0x200, 16);
            EaseIn(&sy, 2, 16);
            w->scaleX = u32(sx), w->scaleY = u32(sy);
            if (++w->timer >= 60) BitSetState(w, BOS_LST_BIT_HIDDEN);
            break;
        }
        case BOS_LST_BIT_HIDDEN:
            w->scaleX = w->scaleY = 256;
            if (w->timer++ == 0) AnimStart(&w->anim, 4, ANIM_FLAG_LOOP);
            break;
        case BOS_LST_BIT_INTERRUPTED:
            if (w->timer++ == 0) AnimStart(&w->anim, 5, ANIM_FLAG_LOOP);
            break;
        default: w->timer++; break;
    }
    // Orbit.
    bool fast = w->kind == BOS_LST_BIT_PLATFORM && !SummonAway() &&
                (w->state == BOS_LST_BIT_CHARGE || w->state == BOS_LST_BIT_FIRE || w->state == BOS_LST_BIT_IMPACT);
    // Normally 2 of 256 steps, a turn in 128 updates; the fast case takes about 43.
    w->angle = u16((w->angle + (fast ? 6 : 2)) & 0xFF);
    if (w->kind == BOS_LST_BIT_BITS) {
        // Shifting down before multiplying by kPx snaps the offset to whole pixels.
        w->orbitX = ((-Cos(w->angle) * 12) >> 8) * kPx;
        w->orbitY = ((Sin(w->angle) * 12) >> 8) * kPx;
        w->orbitZ /= 2;
    } else if (w->index == 0) {
        // Index 0 sits at the centre. Halving instead of clearing lets a drone renumbered by
        // BosLstBitMarkFirstAlive glide in from its old orbit.
        w->orbitX /= 2, w->orbitY /= 2, w->orbitZ /= 2;
    } else {
        w->orbitX = ((-Cos(w->angle) * 32) >> 8) * kPx;
        w->orbitY = ((Sin(w->angle) * 12) >> 8) * kPx;
        w->orbitZ = 0x800;
    }
    w->bobZ = sBosLstBitBobZ[(w->bobFrame >> 2) & 15] * kPx;
    // Aim.
    if (b) {
        s32 ax, ay, az;
        bool useTarget = (w->state == BOS_LST_BIT_CHARGE || w->state == BOS_LST_BIT_FIRE) ||
                         (w->kind == BOS_LST_BIT_PLATFORM && w->state == BOS_LST_BIT_IMPACT);
        // With the summon flag set or no player, the drone keeps facing the last remembered
        // position. The other branches refresh that memory, even while aiming at the stored
        // target.
        if (SummonAway() || !p) {
            ax = s32(w->actorX), ay = s32(w->actorY), az = s32(w->actorZ);
        } else if (useTarget) {
            ax = w->targetX, ay = w->targetY, az = w->targetZ;
            w->actorX = u32(p->x), w->actorY = u32(p->y), w->actorZ = u32(p->z);
        } else {
            ax = p->x, ay = p->y, az = p->z;
            w->actorX = u32(p->x), w->actorY = u32(p->y), w->actorZ = u32(p->z);
        }
        s16 x0, y0, x1, y1;
        WorldToScreen(&x0, &y0, ax, ay, az);
        WorldToScreen(&x1, &y1, w->x + w->orbitX, w->y + w->orbitY, w->z + w->orbitZ);
        u8 a = BosLstBitAngleBetween(x0, y0, x1, y1);
        s32 d = BosLstBitAngleDiff(w->aimAngle, a);
        // Turns halfway to the wanted angle on each update. From 250 to 10 the difference is 16,
        // so the angle becomes 2. A difference of 1 is taken directly, because half of it is 0 and
        // the drone would never settle.
        if (Abs(d) <= 1)
            w->aimAngle = a;
        else
            w->aimAngle = u8(w->aimAngle + d / 2);
    }
    BtlObj* o = &w->obj;
    // The battle object gets the same offsets as the sprite in BitDraw, bob included, so that hits
    // match what is seen. Change both together.
    o->x = w->x + w->orbitX;
    o->y = w->y + w->orbitY;
    o->z = w->z + w->orbitZ + w->bobZ;
    AnimUpdate(&w->anim);
    // Must stay after the state switch, so that a laser fired above takes its first step in this
    // same call.
    TaskPoolUpdate(&w->tasks);
    w->falTimer++;
    w->bobFrame++;
    return 1;
}

void BitDraw(void* work) {
    LstState* w = static_cast<LstState*>(work);
    // Also skips the lasers, so any shot disappears along with its drone.
    if (w->obj.hp <= 0) return;
    // Odd timer values show the flash palette, giving a change on every update while the timer
    // runs down.
    ObjPalette* pal = (w->hurtTimer > 0 && (w->hurtTimer & 1)) ? w->palette2.get() : w->palette.get();
    s32 x = w->x + w->orbitX, y = w->y + w->orbitY, z = w->z + w->orbitZ + w->bobZ;
    DrawAt(x, y, z, &w->anim, w->tiles, pal, AllocObjAffine(w->aimAngle, s32(w->scaleX), s32(w->scaleY), 1),
           GetBattleSpritePriorityFlags(y), DepthPriority(y));
    TaskPoolDraw(&w->tasks);
}

void BitDestroy(void* work) {
    LstState* w = static_cast<LstState*>(work);
    TaskPoolDestroy(&w->tasks);
    ReleaseEnemyBtlObj(&w->obj);
    ReleaseArt(&w->tiles, &w->palette);
    if (w->palette2) ReleaseObjPalette(w->palette2);
    w->palette2 = nullptr;
}

// --- orbiting projectile ----------------------------------------------------

void CtrInit(void* work, const void* arg) {
    LstCtrWork* w = static_cast<LstCtrWork*>(work);
    *w = LstCtrWork{};
    const LstCtrArg* a = static_cast<const LstCtrArg*>(arg);
    w->count = a->count;
    w->index = a->index;
    w->delay = a->delay;
    // x, y and z stay as the centre and the start of the drop; the cur fields hold the moving
    // position.
    w->x = w->curX = a->x;
    w->y = w->curY = a->y;
    w->z = w->curZ = a->z;
    w->x2 = w->y2 = w->z2 = 0;
    w->state = BOS_LST_CTR_ORBIT;
    w->step = w->timer = 0;
    w->unk_010 = 0;
    w->duration = 0;
    w->orbitX = w->orbitZ = 0;
    LoadArt(&w->tiles, &w->palette, &w->anim, 0, ANIM_FLAG_LOOP);
}

void CtrSet(LstCtrWork* w, s16 state) {
    w->state = state;
    w->timer = 0;
}

u8 CtrUpdate(void* work, Task*) {
    LstCtrWork* w = static_cast<LstCtrWork*>(work);
    // Matters once the orbit is over: the offset left from circling halves on each update, so the
    // projectile slides onto its path instead of jumping. In ORBIT the values are overwritten
    // below.
    w->orbitX /= 2;
    w->orbitZ /= 2;
    const BtlObj* p = Player();
    switch (w->state) {
        case BOS_LST_CTR_ORBIT:
            w->timer++;
            if (--w->delay > 0) {
                // Keeps both table indexes in range: counts above 5 use row 5, and an index of 5
                // or more uses entry 0.
                u32 count = w->count < 6 ? w->count : 5, index = w->index < 5 ? w->index : 0;
                // One step per update, a full circle in 256. The table adds the starting angle for
                // this projectile within its group.
                s32 phase = s32((u32(w->timer) + sBosLstCtrAngles[count][index]) & 0xFF);
                w->orbitX = ((-Cos(phase) * 20) >> 8) * kPx;
                w->orbitZ = ((Sin(phase) * 24) >> 8) * kPx - 0x400;
            } else {
                s32 px = p ? p->x : w->x, py = p ? p->y : w->y;
                // Lands a quarter of the way toward the player in x but on the player's own y.
                // With x at 0x10000 and the player at 0xC000, the landing x is 0xF000.
                w->x2 = w->x - (w->x - px) / 4;
                w->y2 = py;
                w->z2 = -0x1000;
                // About 9 screen pixels per update: a 90-pixel path takes 10 updates, and one
                // under 9 pixels gives 0.
                w->duration = BosLstLsrSqrt(ScreenDistanceSquared(w->x, w->y, w->z, w->x2, w->y2, w->z2)) / 9;
                CtrSet(w, BOS_LST_CTR_DROP);
            }
            break;
        case BOS_LST_CTR_DROP:
            // A drop shorter than one step lands at once.
            if (w->duration <= 0) {
                // Leaving here also keeps a zero divisor out of the interpolation below.
                CtrSet(w, BOS_LST_CTR_LAND);
                break;
            }
            w->curX = w->x + DivS32((w->x2 - w->x) * w->timer, w->duration);
            w->curY = w->y + DivS32((w->y2 - w->y) * w->timer, w->duration);
            w->curZ = w->z + DivS32((w->z2 - w->z) * w->timer, w->duration);
            if (ApplyAttackBox(271, w->curX, w->curY, w->curZ, 8, 1, 4)) m4aSongNumStart(699);
            if (++w->timer >= w->duration) CtrSet(w, BOS_LST_CTR_LAND);
            break;
        case BOS_LST_CTR_LAND:
            if (++w->timer >= 3) {
                // The last drop step is one short of the end, for example 9/10 of the way, so the
                // position is set to the exact landing point before sliding.
                w->curX = w->x2, w->curY = w->y2, w->curZ = w->z2;
                AnimStart(&w->anim, 1, ANIM_FLAG_LOOP);
                m4aSongNumStart(710);
                // Keeps the drop's direction: 0 slides toward smaller x and 0x80 toward larger x,
                // the latter also when the drop was straight.
                w->unk_010 = w->x2 < w->x ? 0 : 0x80;
                CtrSet(w, BOS_LST_CTR_SLIDE);
            }
            break;
        case BOS_LST_CTR_SLIDE:
            w->curX += w->unk_010 ? 0x600 : -0x600;
            // Rises one pixel every fourth update, because the low two bits of the timer are
            // masked off.
            w->curZ = w->z2 - (w->timer & ~3) * 0x40;
            if (ApplyAttackBox(271, w->curX, w->curY, w->curZ, 8, 4, 4)) m4aSongNumStart(699);
            w->timer++;
            // The slide ends outside 96 to 400 pixels of world x. The task itself stays, in DONE,
            // with its final animation started.
            if (w->curX < 0x6000 || w->curX > 0x19000) {
                CtrSet(w, BOS_LST_CTR_DONE);
                AnimStart(&w->anim, 2, 0);
            }
            break;
        default: break;
    }
    AnimUpdate(&w->anim);
    return 1;
}

void CtrDraw(void* work) {
    LstCtrWork* w = static_cast<LstCtrWork*>(work);
    s32 x = w->curX + w->orbitX, z = w->curZ + w->orbitZ;
    u16 flags = u16(GetBattleSpritePriorityFlags(w->curY) + 4);
    ObjAffine* affine = nullptr;
    switch (w->state) {
        case BOS_LST_CTR_ORBIT: {
            // Projectiles appear one after another, 8 updates apart, and grow to full size over
            // 16. Index 2 is hidden through timer 16, starts at 16/256 on 17 and is full at 32,
            // when no scaling is needed any more.
            if (w->timer <= w->index * 8) return;
            s32 grow = (w->timer - w->index * 8) * 16;
            if (grow < 256) affine = AllocObjAffine(0, 256, grow, 0);
            break;
        }
        case BOS_LST_CTR_DROP: affine = AllocObjAffine(0, 256 - 4 * w->timer, 256 - 4 * w->timer, 1); break;
        case BOS_LST_CTR_LAND:
            // Begins at the size the drop ended with, 256 - 4 * duration, so there is no jump. One
            // axis then recovers by 4 per update while the other stays squashed.
            affine = AllocObjAffine(0, (w->timer - w->duration) * 4 + 256, 256 - 4 * w->duration, 1);
            break;
        default:
            if (x > w->x2) flags = u16(flags + 1);
            break;
    }
    DrawAt(x, w->curY, z, &w->anim, w->tiles, w->palette, affine, flags, DepthPriority(w->curY));
}

void CtrDestroy(void* work) {
    ReleaseArt(&static_cast<LstCtrWork*>(work)->tiles, &static_cast<LstCtrWork*>(work)->palette);
}

}  // namespace

// Extern is required because a const at namespace scope is otherwise private to its source file.
// The name strings are also the keys WorkOf compares, so they must stay distinct, and the size
// must match the struct that each init clears.
extern const TaskDesc gTaskDescBosLstBit = {"task_bos_lst_bit", BitInit,         BitUpdate, BitDraw,
                                            BitDestroy,         sizeof(LstState)};
extern const TaskDesc gTaskDescBosLstLsr = {"task_bos_lst_lsr", LsrInit,           LsrUpdate, LsrDraw,
                                            LsrDestroy,         sizeof(LstLsrWork)};
extern const TaskDesc gTaskDescBosLstCtr = {"task_bos_lst_ctr", CtrInit,           CtrUpdate, CtrDraw,
                                            CtrDestroy,         sizeof(LstCtrWork)};
extern const TaskDesc gTaskDescBosLstFal = {"task_bos_lst_fal", FalInit,           FalUpdate, FalDraw,
                                            FalDestroy,         sizeof(LstFalWork)};
extern const TaskDesc gTaskDescBosLstSnp = {"task_bos_lst_snp", SnpInit,           SnpUpdate, SnpDraw,
                                            SnpDestroy,         sizeof(LstSnpWork)};
extern const TaskDesc gTaskDescBosLstEdg = {"task_bos_lst_edg", EdgInit,           EdgUpdate, EdgDraw,
                                            EdgDestroy,         sizeof(LstEdgWork)};
extern const TaskDesc gTaskDescBosLstPtl = {"task_bos_lst_ptl", PtlInit,           PtlUpdate, PtlDraw,
                                            PtlDestroy,         sizeof(LstPtlWork)};

Task* BosLstCreateFal(TaskPool* pool, s32 kind, s32 x, s32 y, s32 z, u8 angle, s16 facing, u16* falCount) {
    // A missing pool is tolerated: no particle appears and the counter stays as it was, since only
    // FalInit raises it.
    if (!pool) return nullptr;
    LstFalArg a = {kind, x, y, z, angle, facing, falCount};
    return TaskCreate(pool, &gTaskDescBosLstFal, &a);
}

// Turns a slope of 0 to 256 into an angle of 0 to 31, where 32 would be 45 degrees, by binary
// search in a table that must ascend. Steps of 4 and 2 lead from 8 or 24 to an even slot, and the
// last line moves one up or down. For example 8, 12, 14 ends at 13 or 15.
u8 BosLstBitAtanLookup(s32 r) {
    const s32* t = sBosLstBitTanTable;
    if (r <= 6) return 0;
    if (r == 113) return 16;
    s32 i = r > 112 ? 24 : 8;
    for (s32 step = 4; step >= 2; step /= 2) {
        if (r == t[i]) return u8(i);
        i += t[i] <= r ? step : -step;
    }
    return u8(t[i] <= r ? i + 1 : i - 1);
}

u8 BosLstBitAngleBetween(s32 x0, s32 y0, s32 x1, s32 y1) {
    s32 dx = x0 - x1, dy = y0 - y1;
    s32 ax = Abs(dx), ay = Abs(dy);
    s32 o = 0;
    // Equal coordinates give 0 before any division.
    if (dx != 0 && dy != 0) {
        // Dividing the smaller side by the larger keeps the slope within the lookup's range. For
        // steep lines the XOR mirrors the result within the quarter turn, 63 minus the value.
        if (ax < ay)
            o = BosLstBitAtanLookup(ax * 256 / ay) ^ 0x3F;
        else
            o = BosLstBitAtanLookup(ay * 256 / ax);
    }
    s32 q;
    if (dx < 0)
        q = dy < 0 ? o ^ 0x7F : o + 0x80;
    else
        q = dy < 0 ? o : o ^ 0xFF;
    // The quadrant value is reversed and shifted by a quarter turn to suit the sprite angle. With
    // dx = 10 and dy = 0, q is 255 and the result is 65.
    return u8((0x40 - q) & 0xFF);
}

// The shortest signed turn on a 256-step circle, from -128 to 128. From 250 to 10 the raw -240
// becomes 16.
s32 BosLstBitAngleDiff(u8 from, u8 to) {
    s32 d = s32(to) - s32(from);
    if (d > 128) d -= 256;
    if (d < -128) d += 256;
    return d;
}

s32 BosLstLsrSqrt(s32 n) {
    if (n <= 0) return 0;
    // Newton's method from above, rounding down: 10 goes 10, 5, 3 and stops, as the next value is
    // 3 again. The 64-bit type keeps the first sum from overflowing for n near the 32-bit limit,
    // and the test above avoids dividing by zero.
    s64 r = n;
    for (;;) {
        s64 next = (r + n / r) / 2;
        if (next >= r) break;
        r = next;
    }
    return s32(r);
}

s32 BosLstCtrSqrt(s32 n) { return BosLstLsrSqrt(n); }
s32 BosLstBitSquare(s32 x) { return x * x; }
s32 BosLstBitSquare2(s32 x) { return x * x; }

s16 BosLstLsrDuration(s32 distanceSquared) {
    s32 d = BosLstLsrSqrt(distanceSquared);
    // Travels 16 pixels per update, so 160 pixels take 10. The minimum of 2 keeps close shots
    // visible and the duration nonzero.
    return d < 32 ? 2 : s16(d / 16);
}

bool BosLstBitIsAlive(const Task* t) {
    const LstState* w = WorkOf<LstState>(t, gTaskDescBosLstBit);
    // A drone that has gone back to the boss counts as not alive here, although it still has hit
    // points.
    return w && w->obj.hp > 0 && w->state != BOS_LST_BIT_HIDDEN;
}
bool BosLstBitHasShots(const Task* t) {
    return BosLstBitIsAlive(t) && WorkOf<LstState>(t, gTaskDescBosLstBit)->shots > 0;
}
bool BosLstBitIsScaling(const Task* t) {
    if (!BosLstBitIsAlive(t)) return false;
    const LstState* w = WorkOf<LstState>(t, gTaskDescBosLstBit);
    // False as soon as either scale is exactly 256, which is why ENTER and HIDDEN set both to that
    // value.
    return w->scaleX != 256 && w->scaleY != 256;
}
// Meant to be chained over the drones, passing the result on as found. The first living one gets
// index 0, making it the centre drone and the one BosLstBitInterrupt can destroy; later ones keep
// their index.
s32 BosLstBitMarkFirstAlive(Task* t, s32 found) {
    if (!BosLstBitIsAlive(t) || found) return found;
    WorkOf<LstState>(t, gTaskDescBosLstBit)->index = 0;
    return 1;
}
void BosLstBitStartHover(Task* t) {
    if (LstState* w = WorkOf<LstState>(t, gTaskDescBosLstBit)) BitSetState(w, BOS_LST_BIT_HOVER);
}
void BosLstBitStartFiring(Task* t, s16 shots) {
    if (LstState* w = WorkOf<LstState>(t, gTaskDescBosLstBit)) {
        BitSetState(w, BOS_LST_BIT_CHARGE);
        // Counts of 0 and 1 both give one laser, since FIRE shoots on entry and looks at the count
        // only afterwards.
        w->shots = shots;
    }
}
void BosLstBitStartReturn(Task* t) {
    LstState* w = WorkOf<LstState>(t, gTaskDescBosLstBit);
    // Ignores drones already on their way or hidden, so that repeated calls do not restart the
    // 60-update return.
    if (w && w->state != BOS_LST_BIT_RETURN && w->state != BOS_LST_BIT_HIDDEN) BitSetState(w, BOS_LST_BIT_RETURN);
}
// Cancels the drone's attack, and returns 1 only if this call destroyed it. Lasers and remaining
// shots are cancelled even for a drone that is returning or hidden, before the early exit.
s32 BosLstBitInterrupt(Task* t, s32 destroy) {
    LstState* w = WorkOf<LstState>(t, gTaskDescBosLstBit);
    if (!w) return 0;
    BosLstLsrStop(w->lsrTask);
    BosLstLsrStop(w->lsrTask2);
    BosLstLsrStop(w->lsrTask3);
    w->shots = 0;
    if (w->state == BOS_LST_BIT_RETURN || w->state == BOS_LST_BIT_HIDDEN) return 0;
    // Only the drone with index 0 can be destroyed this way; others are merely interrupted.
    if (destroy && w->index == 0) {
        w->obj.hp = 0;
        SetBtlObjUnhittable(&w->obj, 1);
        BitSpawnFal(w, false);
        BitSpawnFal(w, false);
        return 1;
    }
    AnimStart(&w->anim, 5, ANIM_FLAG_LOOP);
    // A drone still flying in is left to finish its entrance, so that it reaches full size.
    if (w->state != BOS_LST_BIT_ENTER) {
        BitSetState(w, BOS_LST_BIT_INTERRUPTED);
        if (gBtlWork) w->targetZ = DroneTargetZ();
    }
    return 0;
}

// Restarts the laser even if a shot is under way, so callers check BosLstLsrIsFiring first. The
// duration is fixed here from both end points.
void BosLstLsrFire(Task* t, s32 x, s32 y, s32 z, s32 x2, s32 y2, s32 z2, u8 angle, s16 delay) {
    LstLsrWork* w = WorkOf<LstLsrWork>(t, gTaskDescBosLstLsr);
    if (!w) return;
    w->state = BOS_LST_LSR_DELAY;
    w->angle = angle;
    w->delay = delay;
    w->x = x, w->y = y, w->z = z;
    w->x2 = x2, w->y2 = y2, w->z2 = z2;
    w->duration = BosLstLsrDuration(ScreenDistanceSquared(x, y, z, x2, y2, z2));
    w->timer = 0;
}
void BosLstLsrStop(Task* t) {
    if (LstLsrWork* w = WorkOf<LstLsrWork>(t, gTaskDescBosLstLsr)) {
        w->state = BOS_LST_LSR_IDLE;
        w->timer = 0;
        AnimStart(&w->anim, 4, ANIM_FLAG_LOOP);
    }
}
bool BosLstLsrIsFiring(const Task* t) {
    const LstLsrWork* w = WorkOf<LstLsrWork>(t, gTaskDescBosLstLsr);
    // DELAY does not count as firing, which matters to a caller that passes a delay above 0.
    return w && (w->state == BOS_LST_LSR_TRAVEL || w->state == BOS_LST_LSR_IMPACT);
}
bool BosLstCtrIsActive(const Task* t) {
    const LstCtrWork* w = WorkOf<LstCtrWork>(t, gTaskDescBosLstCtr);
    return w && w->state != BOS_LST_CTR_DONE;
}
bool BosLstEdgIsActive(const Task* t) {
    const LstEdgWork* w = WorkOf<LstEdgWork>(t, gTaskDescBosLstEdg);
    return w && w->state != BOS_LST_EDG_DONE;
}
bool BosLstPtlIsActive(const Task* t) {
    const LstPtlWork* w = WorkOf<LstPtlWork>(t, gTaskDescBosLstPtl);
    return w && w->state != BOS_LST_PTL_DONE;
}

// Call this before the counter's owner goes away. Particles live in a pool of their own and may
// outlast it, and FalDestroy would otherwise write through the old pointer. Particles using
// another counter are left alone.
void BosLstForgetCounter(TaskPool* pool, const u16* falCount) {
    if (!pool || !pool->tasks) return;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (LstFalWork* w = WorkOf<LstFalWork>(t, gTaskDescBosLstFal))
            if (w->falCount.get() == falCount) w->falCount = nullptr;
}
