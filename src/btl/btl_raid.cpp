// The thrown weapon (task "task_btl_raid"): the player's blade flies out and
// back, bounces off the arena's sides, strikes an effect on contact, ricochets
// or homes by its kind, then returns to the thrower.
#include "asset_addresses.h"
#include "btl/btl_raid.h"

#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl_keldan_anims.h"
#include "engine_math.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

// Runs the blade as a small state machine, one state per frame, on a single work record. The init
// function loads the graphics and takes attack, hit size, first state and sound from a table by
// variant. Each update checks that the side still exists, lets Fly move the blade and apply its
// attack box, then moves an attached effect along and advances the animation. The timer counts
// down in the throw but up in the strike, ricochet and homing states, so a state change has to
// leave timer and steps as the next state expects them.
#define RAID_SHADOW_FRAME_ADDR 0x08B4DB9Cu
#define RAID_SHADOW_TILES_ADDR AssetAddr(ASSET_BTL_SHADOW_SMALL_TILES)
#define RAID_SHADOW_PALETTE_ADDR AssetAddr(ASSET_BSTATES_PALETTE)

// One row per variant, indexed directly, so the order must match the variant numbers. half is the
// attack box's half size in x and y during the throw and the bounce; ricochet and homing use a
// fixed 8.
struct RaidKindDef {
    s32 attack;
    u32 firstState;
    s16 half;
    u16 flags;
    u16 song;
};
static const RaidKindDef kRaidKinds[8] = {
    {86, BTL_RAID_STATE_THROW, 10, BTL_RAID_FLAG_BLADE_VISIBLE, 568},
    {100, BTL_RAID_STATE_THROW, 10, BTL_RAID_FLAG_BLADE_VISIBLE, 568},
    {101, BTL_RAID_STATE_THROW, 16, BTL_RAID_FLAG_BLADE_VISIBLE, 505},
    {102, BTL_RAID_STATE_THROW, 16, BTL_RAID_FLAG_BLADE_VISIBLE, 509},
    {103, BTL_RAID_STATE_THROW, 8, BTL_RAID_FLAG_STRIKE_ON_CONTACT | BTL_RAID_FLAG_BLADE_VISIBLE, 568},
    {104, BTL_RAID_STATE_THROW, 8, BTL_RAID_FLAG_STRIKE_ON_CONTACT | BTL_RAID_FLAG_BLADE_VISIBLE, 568},
    {105, BTL_RAID_STATE_RICOCHET, 10, BTL_RAID_FLAG_BLADE_VISIBLE, 568},
    {111, BTL_RAID_STATE_HOMING, 10, BTL_RAID_FLAG_BLADE_VISIBLE, 568},
};

// Where the flame or frost rides on the spinning blade, by its animation frame.
static const s8 kEffectDx[10] = {-15, -15, -15, -15, 0, 0, 15, 15, 15, 15};
// Already in 24.8, while the x offsets above are whole units and are multiplied by 256 when used.
static const s16 kEffectDz[10] = {-1536, -1536, 1536, 1536, 2048, 2048, 1536, 1536, -1536, -1536};
// The new flight direction's base by the edge hit: left, right, top, bottom.
static const s16 kRicochetBase[5] = {0, 32, 160, 96, -32};

// May be null when the other side has no battle record, so callers test the result or rely on the
// test at the top of the update.
static BtlWork* RaidSide(const BtlRaidWork* w) { return w->mainSide ? gBtlWork : gDorranBtlWork; }
static s32 Along(const BtlRaidWork* w, s32 d) { return w->facingLeft ? -d : d; }
static bool HasEffect(const BtlRaidWork* w) { return w->variant == BTL_RAID_FIRE || w->variant == BTL_RAID_BLIZZARD; }

// On frame 0 of a blade facing left the effect sits 15 units to the left and 6 up; facing right
// mirrors only x. Frames past the table use the blade's x and a point 8 units up.
static void BtlRaidGetEffectPosition(const BtlRaidWork* w, s32* x, s32* y, s32* z) {
    const u16 f = w->anim.frames ? w->anim.frame : 0;
    const s32 dx = f < 10 ? kEffectDx[f] : 0, dz = f < 10 ? kEffectDz[f] : -2048;
    *x = w->x + (w->facingLeft ? dx : -dx) * 256;
    *y = w->y;
    *z = w->z + dz;
}

// In a versus battle only the other side's living actor counts, and null is returned once its hp
// is gone. Otherwise the side's actor2 comes first, then the first object in the pool, which may
// also be none.
static BtlObj* BtlRaidGetTarget(const BtlRaidWork* w) {
    if (gBtlWork->flags & BTL_FLAG_VS_BATTLE) {
        BtlWork* other = w->mainSide ? gDorranBtlWork : gBtlWork;
        BtlObj* o = other ? other->actor.get() : nullptr;
        return o && o->hp > 0 ? o : nullptr;
    }
    if (BtlObj* t = RaidSide(w)->actor2) return t;
    return static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool));
}

static void task_btl_raid_0(void* p, const void* argp) {
    BtlRaidWork* w = static_cast<BtlRaidWork*>(p);
    const BtlRaidArgs* a = static_cast<const BtlRaidArgs*>(argp);
    *w = BtlRaidWork{};
    // An unknown variant becomes the plain strike, which keeps the index into kRaidKinds in range.
    w->variant = a->variant < 8 ? a->variant : u16(BTL_RAID_STRIKE);
    w->facingLeft = a->facingLeft != 0;
    w->mainSide = a->mainSide != 0;
    BtlWork* side = RaidSide(w);
    // Borrowed from the battle record and only pointed at the blade's tiles here. The destroy
    // function must not release it.
    w->tiles2 = gBtlWork->tiles2;
    w->actor = side ? side->actor.get() : nullptr;
    const u32 palette = w->mainSide ? KELDAN_PALETTE_ADDR : KELDAN_OTHER_SIDE_PALETTE_ADDR;
    w->palette = LoadObjPalette(reinterpret_cast<const void*>(uintptr_t(palette)), 32);
    const KeldanAnimSet& set = gKeldanBladeSet;
    AnimInit(&w->anim, reinterpret_cast<const AnimTableEntry*>(uintptr_t(set.anims)),
             reinterpret_cast<const AnimGfxEntry*>(uintptr_t(set.frames)));
    AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    if (w->tiles2) SetObjTileSource(w->tiles2, reinterpret_cast<const void*>(uintptr_t(set.tiles)));
    w->x = a->x;
    w->y = a->y;
    w->z = a->z;
    // Values for a throw: 100 frames of flight, starting at 2048, or 8 units a frame, away from
    // the thrower.
    w->timer = 100;
    w->scale = 256;
    w->vx = 2048;
    const RaidKindDef& k = kRaidKinds[w->variant];
    w->state = k.firstState;
    w->attack = k.attack;
    w->hitHalfSize = k.half;
    w->flags = k.flags;
    w->song = k.song;
    // These two start outside the throw state and count the timer upward from 0. Angle 64 flies
    // right and 192 flies left.
    if (w->variant == BTL_RAID_REFLECT || w->variant == BTL_RAID_JUDGMENT) {
        w->angle = w->facingLeft ? 192 : 64;
        w->timer = 0;
        w->steps = 0;
    }
    // Needs the position, the facing and the started animation, so it has to come after all of
    // them.
    s32 ex, ey, ez;
    BtlRaidGetEffectPosition(w, &ex, &ey, &ez);
    if (w->variant == BTL_RAID_FIRE) BgFxStartFlame(ex, ey, ez, 332);
    if (w->variant == BTL_RAID_BLIZZARD) BgFxStartFrost(ex, ey, ez, 332);
    w->tiles = LoadObjTiles(reinterpret_cast<const void*>(uintptr_t(RAID_SHADOW_TILES_ADDR)), 512);
    w->palette2 = LoadObjPalette(reinterpret_cast<const void*>(uintptr_t(RAID_SHADOW_PALETTE_ADDR)), 32);
    m4aSongNumStart(567);
}

// The sound plays only when the attack box returns exactly 1; other results are silent.
static void Hit(BtlRaidWork* w, s16 halfX, s16 halfY, s16 halfZ) {
    if (ApplyAttackBox(w->attack, w->x, w->y, w->z, halfX, halfY, halfZ) == 1) m4aSongNumStart(w->song);
}

static void StartReturn(BtlRaidWork* w) {
    // Of these 16 steps only 12 are flown, because the return state ends the blade when 4 are
    // left.
    w->state = BTL_RAID_STATE_RETURN;
    w->steps = 16;
}

// 0 when the blade is done.
static u8 Fly(BtlRaidWork* w) {
    switch (w->state) {
        case BTL_RAID_STATE_THROW:
            // The target speed is the launch speed reversed and the remaining time is the step
            // count, so the blade slows down, turns and comes back without a separate state for
            // the way home.
            ApproachValue(&w->vx, -2048, w->timer);
            w->x += Along(w, w->vx);
            // Tested before the blade's own hit, so on contact these variants go straight to the
            // strike and leave the damage to the effect started there.
            if ((w->flags & BTL_RAID_FLAG_STRIKE_ON_CONTACT) &&
                TestAttackBox(w->x, w->y, w->z, w->hitHalfSize, w->hitHalfSize, 32)) {
                w->state = BTL_RAID_STATE_STRIKE;
                w->timer = 0;
                return 1;
            }
            Hit(w, w->hitHalfSize, w->hitHalfSize, 32);
            if (w->timer > 0) {
                const u8 edge = ClampBattlePosition(&w->x, &w->y, -20, 0);
                if (edge == BATTLE_EDGE_LEFT || edge == BATTLE_EDGE_RIGHT) {
                    w->state = BTL_RAID_STATE_BOUNCE;
                    // A quarter of the remaining time is spent turning round: an edge hit at timer
                    // 60 gives 15 steps. The timer is then lowered to 59, and after the bounce it
                    // becomes 100 - 59 = 41.
                    w->steps = s16(w->timer >> 2);
                    w->bounceVx = w->vx;
                }
                w->timer--;
                return 1;
            }
            // The flame or frost was started by the init function and runs apart from this task,
            // so it has to be stopped when the flight ends.
            if (HasEffect(w)) BgAnimStop();
            return 0;
        case BTL_RAID_STATE_BOUNCE:
            ApproachValue(&w->vx, -w->bounceVx, w->steps);
            w->x += Along(w, w->vx);
            Hit(w, w->hitHalfSize, w->hitHalfSize, 32);
            if (w->steps < 1) {
                // Back the other way with the flight time mirrored.
                w->timer = s16(100 - w->timer);
                // Lets opponents already struck on the way out be struck again on the way back.
                MakeOpponentsHittable();
                w->state = BTL_RAID_STATE_THROW;
            } else {
                w->steps--;
            }
            return 1;
        case BTL_RAID_STATE_STRIKE:
            // The timer is 0 only on the first frame of this state, so the effect starts once. It
            // is placed on the floor below the blade and carries the blade's attack.
            if (w->timer == 0) {
                w->steps = 30;
                if (w->variant == BTL_RAID_GRAVITY) BgFxStartGravityStrike(w->x, w->y, 0, w->attack);
                if (w->variant == BTL_RAID_THUNDER) BgFxStartThunderStrike(w->x, w->y, 0, w->attack);
            }
            if (w->steps > 0) {
                // Shrinks the blade from full size, 256, toward about a tenth of it, then hides it
                // when one step is left.
                ApproachValue(&w->scale, 25, w->steps);
                if (--w->steps == 1) w->flags &= u16(~BTL_RAID_FLAG_BLADE_VISIBLE);
            }
            // The task outlives the hidden blade until the background effect has finished.
            if (!(w->flags & BTL_RAID_FLAG_BLADE_VISIBLE) && !BgFxIsActive()) return 0;
            w->timer++;
            return 1;
        case BTL_RAID_STATE_RICOCHET: {
            const u8 a = u8(w->angle);
            // Moves up to 8 units a frame in x and 4 in y. With this formula 0 points toward
            // smaller y, 64 right, 128 toward larger y and 192 left.
            w->x += gSineTable[a] * 8;
            w->y -= gSineTable[a + 64] * 4;
            const u8 edge = ClampBattlePosition(&w->x, &w->y, 0, 0);
            // Adds 0 to 64 to the edge's base, so the new course always leads away from that edge.
            // The left edge gives 32 to 96, around due right; the bottom gives -32 to 32, which
            // the mask wraps into 0 to 255.
            if (edge >= BATTLE_EDGE_LEFT && edge <= BATTLE_EDGE_BOTTOM)
                w->angle = u16((kRicochetBase[edge] + s32(GetRandom() % 65)) & 0xFF);
            Hit(w, 8, 8, 32);
            // The time limit is checked only on touching an edge, so the blade finishes its
            // current leg before it turns home.
            if (edge != BATTLE_EDGE_NONE && w->timer > 180) StartReturn(w);
            w->timer++;
            return 1;
        }
        case BTL_RAID_STATE_HOMING: {
            const u8 a = u8(w->angle);
            // Here the angle steers in the x and z plane, at up to 5 units a frame, while y is
            // closed separately by an eighth of the gap each frame.
            w->x += gSineTable[a] * 5;
            const s32 z = w->z - gSineTable[a + 64] * 5;
            w->z = z < 0 ? z : 0;  // never below the floor
            BtlObj* t = BtlRaidGetTarget(w);
            if (!t) {
                StartReturn(w);
                return 1;
            }
            // Turns by a step of 2 toward the middle of the target's body. While steps is above 0
            // the course is held, so after a hit the blade passes through before it curves back.
            if (w->steps < 1)
                ApproachAngle(&w->angle, GetAngle(w->x, w->z, t->x, t->z - t->centerHeight * 256), 2);
            else
                w->steps--;
            w->y += (t->y - w->y) >> 3;
            if (ApplyAttackBox(w->attack, w->x, w->y, w->z, 8, 8, 8) != 0) {
                m4aSongNumStart(w->song);
                // After a damaging hit it flies straight on for a while.
                if (t->flags & BTLOBJ_FLAG_DAMAGE_PENDING) w->steps = 20;
            }
            if (++w->timer > 181) StartReturn(w);
            return 1;
        }
        case BTL_RAID_STATE_RETURN: {
            // Ends the flight early, when the blade is already close. With no thrower it stays
            // where it is for the same number of frames.
            if (w->steps == 4) return 0;
            const BtlObj* thrower = w->actor;
            if (thrower) {
                ApproachValue(&w->x, thrower->x, w->steps);
                ApproachValue(&w->y, thrower->y, w->steps);
                // Aims 16 units above the thrower's z and not at the feet.
                ApproachValue(&w->z, thrower->z - 4096, w->steps);
            }
            w->steps--;
            return 1;
        }
        default: return 0;
    }
}

static u8 task_btl_raid_1(void* p, Task*) {
    BtlRaidWork* w = static_cast<BtlRaidWork*>(p);
    BtlWork* side = RaidSide(w);
    // Must stay ahead of Fly, which uses the side's record without testing it when it looks for a
    // target.
    if (!side || (side->flags & BTL_FLAG_DISMISS_SUMMONS)) return 0;
    BtlMapFollowPosition(w->x, w->y, w->z + 6144);
    if (!Fly(w)) return 0;
    // Set after the move so the effect does not trail a frame behind the blade. BgAnimStop was
    // already called if Fly ended a throw, and this is then not reached.
    if (HasEffect(w)) {
        s32 ex, ey, ez;
        BtlRaidGetEffectPosition(w, &ex, &ey, &ez);
        BgFxSetPosition(ex, ey, ez);
    }
    w->gfx = AnimUpdate(&w->anim);
    return 1;
}

static void task_btl_raid_2(void* p) {
    BtlRaidWork* w = static_cast<BtlRaidWork*>(p);
    if (!(w->flags & BTL_RAID_FLAG_BLADE_VISIBLE)) return;
    const s32 s = (w->scale * gBtlWork->scale) >> 8;
    u16 flags = 0;
    ObjAffine* affine = nullptr;
    // At normal size a plain horizontal flip is enough. Any other size needs an affine matrix, and
    // there the mirroring is done with a negative x scale, as the GBA has no flip bits for affine
    // sprites. The blade's picture faces left.
    if (s == 256) {
        if (!w->facingLeft) flags |= SPRITE_FLAG_HFLIP;
    } else {
        affine = AllocObjAffine(0, w->facingLeft ? s : -s, s, 1);
    }
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->x, w->y, w->z);
    if (w->gfx && w->tiles2 && w->palette)
        DrawSprite(sx, sy, w->gfx, w->tiles2, w->palette, affine, u16(flags | GetBattleSpritePriorityFlags(w->y)),
                   u16(((w->y >> 8) & 0x3FFF) * -4 - 4164));
    // The shadow is always drawn at z 0 and unscaled. It disappears together with the blade,
    // because a hidden blade leaves this function at the top.
    WorldToScreen(&sx, &sy, w->x, w->y, 0);
    if (w->tiles && w->palette2)
        DrawSprite(sx, sy, reinterpret_cast<const u16*>(uintptr_t(RAID_SHADOW_FRAME_ADDR)), w->tiles, w->palette2,
                   nullptr, GetBattleSpritePriorityFlags(w->y), u16(-2));
}

static void task_btl_raid_3(void* p) {
    BtlRaidWork* w = static_cast<BtlRaidWork*>(p);
    // Releases the blade's palette and the shadow's tiles and palette, which this task loaded
    // itself. The pointers are cleared afterwards so the record holds no released graphics.
    if (w->palette) ReleaseObjPalette(w->palette);
    ReleaseObjGfx(&w->tiles, &w->palette2);
    w->palette = nullptr;
    w->tiles = nullptr;
    w->palette2 = nullptr;
}

extern const TaskDesc gTaskDescBtlRaid = {"task_btl_raid", task_btl_raid_0, task_btl_raid_1,
                                          task_btl_raid_2, task_btl_raid_3, sizeof(BtlRaidWork)};
