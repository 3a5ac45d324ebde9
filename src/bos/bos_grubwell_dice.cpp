// The dice boss's dice and the tasks their faces start: the rolling disk, the
// knife row, the healing orb, and the die that falls when the fence shuts.
#include <cstdint>

#include "bos/bos_grubwell.h"
#include "bos/bos_grubwell_sprites.h"
#include "bos/bos_map.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_data.h"
#include "engine_math.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

// The address passes through uintptr_t so that a 32-bit asset address widens cleanly where host
// pointers are 64 bits.
const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

// Angles are u8, so a full turn is 256 steps and additions to an angle wrap by themselves. Cos
// adds a quarter turn of 64 without wrapping the index, so it reads up to entry 255 + 64 = 319 and
// the table must extend that far.
s32 Sin(u8 a) { return gSineTable[a]; }
s32 Cos(u8 a) { return gSineTable[u32(a) + 64]; }

// Null when there is no battle work or no actor in it. The init callbacks that use it then fall
// back to fixed positions.
const BtlObj* Player() { return gBtlWork ? gBtlWork->actor.get() : nullptr; }

// BTL_REACTION_CARD_BROKEN is left out on purpose of the callers: the dice answer it with their
// own BROKEN state, while the disk, knife reader and orb test for it next to this call.
bool IsHitReaction(s32 r) {
    return r == BTL_REACTION_HURT || r == BTL_REACTION_DEFEATED || r == BTL_REACTION_STUNNED ||
           r == BTL_REACTION_GRAVITY || r == BTL_REACTION_GRAVITY_DEFEATED;
}

// A larger y gives a smaller value, in steps of 4 for 0x100 of y. For example, y 0x24000 gives
// 2304 after the divide and mask, then -6404, stored as 59132; y 0x25000 gives 59068.
u16 SpritePriority(s32 y) { return u16((-s32((u32(y) / 64) & 0xFFFC) - 4100) & 0xFFFF); }

// Sprite set loading: tiles for the set's largest frame over the given
// animations, the set's palette and the shared hurt flash, and one animation.
struct Sprite {
    // These point at the handle fields inside a task's work, so LoadSprite and ReleaseSprite
    // change the work itself and a temporary Sprite is enough to pass.
    GbaPtr<ObjTiles>* tiles;
    GbaPtr<ObjPalette>* palette;
    GbaPtr<ObjPalette>* palette2;
    AnimState* anim;
};

// The set must be below GRUBWELL_SPRITE_COUNT, because its palette entry is read even when the set
// is refused. After a refusal the tiles stay null and the animation has null tables, but both
// palettes are still loaded, so ReleaseSprite handles both outcomes the same way.
void LoadSprite(const Sprite& s, GrubwellSprite set, u16 id, u16 flags, u32 tileBytes, u16 first, u16 count) {
    const GrubwellSpriteSet& d = kGrubwellSprites[set];
    *s.tiles = nullptr;
    AnimInit(s.anim, nullptr, nullptr);
    if (GrubwellSpriteValid(set)) {
        // A tileBytes of 0 asks for a size measured over count animations from first. The knife
        // and the orb pass a fixed size instead, and first and count are then ignored.
        if (!tileBytes) tileBytes = GrubwellSpriteMaxTileBytes(set, first, count);
        *s.tiles = AllocObjTiles(tileBytes, Rom(AssetAddr(d.tiles)));
        AnimInit(s.anim, static_cast<const AnimTableEntry*>(Rom(AssetAddr(d.anims))),
                 static_cast<const AnimGfxEntry*>(Rom(AssetAddr(d.gfx))));
        AnimStart(s.anim, id, flags);
    } else {
        PortLog("battle: dice boss sprite set %u refused", unsigned(set));
    }
    *s.palette = LoadObjPalette(Rom(AssetAddr(d.palette)), 32);
    *s.palette2 = LoadObjPalette(Rom(AssetAddr(ASSET_HIT_FLASH_PALETTE)), 32);
}

// Undoes LoadSprite. The second palette was loaded separately, so it needs its own release, and
// the handles are cleared so the work keeps no stale ones.
void ReleaseSprite(const Sprite& s) {
    ReleaseObjGfx(&*s.tiles, &*s.palette);
    ReleaseObjPalette(*s.palette2);
    *s.tiles = nullptr;
    *s.palette = *s.palette2 = nullptr;
}

// Priority comes from y alone, so an object in the air is still sorted by its place on the ground.
// dy is added after projection and shifts the picture without touching the sort order.
void DrawAt(const AnimState* anim, ObjTiles* tiles, ObjPalette* pal, ObjAffine* affine, s32 x, s32 y, s32 z,
            s16 dy = 0) {
    const u16* gfx = AnimGetGfx(anim);
    if (!gfx) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, z);
    DrawSprite(sx, s16(sy + dy), gfx, tiles, pal, affine, GetBattleSpritePriorityFlags(y), SpritePriority(y));
}

// --- dice ---------------------------------------------------------------------------

constexpr s32 kAreaXMin = 0x8000, kAreaXMax = 0x17000, kAreaYMin = 0x24000, kAreaYMax = 0x27800;

Sprite DiceSprite(GrubwellDiceWork* d) { return {&d->tiles, &d->palette, &d->palette2, &d->anim}; }

// Clearing the timer here lets a state count from zero and lets DiceBroken recognise its first
// update. Speed, angle, vz and scale carry over into the new state.
void DiceTo(GrubwellDiceWork* d, u32 state) {
    d->state = state;
    d->timer = 0;
}

// A die that is still growing ignores collisions. After that a contact keeps about 90% of the
// speed (400 becomes 400 * 230 >> 8 = 359), pushes the die out of the overlap and turns it by 100
// to 156 steps of 256, roughly 141 to 219 degrees, so it heads back with some scatter.
void DiceCollide(GrubwellDiceWork* d) {
    if (d->scaleX < 256 || d->scaleY < 256 || !d->obj.collider.colliding) return;
    d->speed = d->speed * 230 >> 8;
    d->obj.x += d->obj.collider.pushX;
    d->obj.y += d->obj.collider.pushY;
    d->angle = u8(d->angle + GetRandom() % 57 + 100);
}

// Uses the same random turn as DiceCollide, but the speed is kept. The clamp's return value is
// what tells that a wall was reached.
void DiceWall(GrubwellDiceWork* d) {
    if (ClampGrubwellDicePosition(&d->obj.x, &d->obj.y, 0, 0)) d->angle = u8(d->angle + GetRandom() % 57 + 100);
}

// Angle 0 points towards smaller y and angle 64 towards larger x. The product is shifted by 8, so
// a table value of 256 moves the die by its full speed.
void DiceSlide(GrubwellDiceWork* d) {
    d->obj.x += Sin(d->angle) * d->speed >> 8;
    d->obj.y -= Cos(d->angle) * d->speed >> 8;
}

void DiceBroken(GrubwellDiceWork* d) {
    BtlObj* o = &d->obj;
    o->flags &= ~u64(BTLOBJ_FLAG_INTANGIBLE);
    // The timer is zero just on the first update after DiceTo, so one entry into this state counts
    // as one break. Followers are not counted. The counted mark later stops DiceDestroy from
    // announcing a face.
    if (d->timer == 0 && !d->follower) {
        ClearBtlObjActionFlags(o);
        gBosGrubwellDiceBreakCount++;
        d->counted = 1;
        BosGrubwellTrace("dice BROKEN");
    }
    d->timer++;
    BosGrubwellDiceGrow(d);
    DiceCollide(d);
    d->vz += 51;
    o->z += d->vz;
    // z is negative above the floor, so a positive value means the die went through it. It is put
    // back on the floor and the tumble begins.
    if (o->z > 0) {
        o->z = 0;
        d->vz = -(d->vz * 128 >> 8);
        DiceTo(d, BOS_GRUBWELL_DICE_STATE_TUMBLE);
    }
}

// One update of the throw: grow, fall, slide, then bounce off objects and walls. It repeats until
// a landing is weak enough to settle.
void DiceThrown(GrubwellDiceWork* d) {
    BtlObj* o = &d->obj;
    o->flags &= ~u64(BTLOBJ_FLAG_INTANGIBLE);
    BosGrubwellDiceGrow(d);
    d->vz += 51;
    o->z += d->vz;
    DiceSlide(d);
    DiceCollide(d);
    DiceWall(d);
    if (o->z <= 0) return;
    o->z = 0;
    // A landing sends back about 70% of the fall speed and keeps about 83% of the slide: vz 1000
    // returns as -699, and speed 400 becomes 331. A rebound of 25 or less, which means a landing
    // vz of 37 or less, settles the die.
    const s32 b = d->vz * 179 >> 8;
    d->vz = -b;
    d->speed = d->speed * 212 >> 8;
    if (b > 25) return;
    // The roll swaps the looping tumble for the face animation, which is started without
    // ANIM_FLAG_LOOP. SHOW_FACE waits for that animation to finish, so the roll has to come with
    // the state change.
    RollGrubwellDice(d);
    DiceTo(d, BOS_GRUBWELL_DICE_STATE_SHOW_FACE);
    o->flags |= BTLOBJ_FLAG_INTANGIBLE;
    if (!d->follower) ClearBtlObjActionFlags(o);
}

// Narrows the die by 38 a call until scaleX is 24 or less, then starts the closing effect and
// reports the end. From 259, six calls leave 31 and the seventh ends it.
void DiceVanish(GrubwellDiceWork* d, bool* ended) {
    d->scaleX -= 38;
    if (d->scaleX > 24) return;
    BgFxStartDarkDeathBlend(d->obj.x, d->obj.y + d->obj.z, 256, 8, 16);
    *ended = true;
}

// Returns 0 when the die has gone.
u8 DiceUpdate(void* work, Task*) {
    GrubwellDiceWork* d = static_cast<GrubwellDiceWork*>(work);
    BtlObj* o = &d->obj;
    bool destroyed = false;
    // A follower has no card of its own and copies the main die's state. The TUMBLE case is needed
    // because the main die can enter BROKEN and land within one update, so a follower may never
    // see BROKEN. A follower that settles while the main die is still THROWN is put back to
    // THROWN.
    if (d->follower) {
        const u32 main = GetGrubwellDiceState();
        if (main == BOS_GRUBWELL_DICE_STATE_BROKEN && d->state != BOS_GRUBWELL_DICE_STATE_BROKEN)
            DiceTo(d, BOS_GRUBWELL_DICE_STATE_BROKEN);
        else if (main == BOS_GRUBWELL_DICE_STATE_TUMBLE && d->state == BOS_GRUBWELL_DICE_STATE_THROWN)
            DiceTo(d, BOS_GRUBWELL_DICE_STATE_BROKEN);
        else if (main == BOS_GRUBWELL_DICE_STATE_THROWN && d->state != BOS_GRUBWELL_DICE_STATE_THROWN)
            DiceTo(d, BOS_GRUBWELL_DICE_STATE_THROWN);
        destroyed = IsHitReaction(UpdateBtlObjReaction(o));
    } else {
        const s32 r = UpdateBtlObjReaction(o);
        if (IsHitReaction(r)) {
            destroyed = true;
        } else if (r == BTL_REACTION_CARD_BROKEN) {
            // Breaking the die's card also adds 180 to the open time shared with the rest of the
            // boss fight.
            DiceTo(d, BOS_GRUBWELL_DICE_STATE_BROKEN);
            gBosGrubwellSakuOpenTime = u16(gBosGrubwellSakuOpenTime + 180);
        } else if (r == BTL_REACTION_CARD_ACTION) {
            DiceTo(d, BOS_GRUBWELL_DICE_STATE_THROWN);
            BosGrubwellTrace("dice THROWN");
        } else if (ConsumeGimmickFlag(0)) {
            BosGrubwellApplyGimmick();
            if (d->state == BOS_GRUBWELL_DICE_STATE_THROWN) {
                DiceTo(d, BOS_GRUBWELL_DICE_STATE_BROKEN);
                o->flags &= ~u64(BTLOBJ_FLAG_INTANGIBLE);
            }
        }
    }
    if (destroyed) {
        d->state = BOS_GRUBWELL_DICE_STATE_DESTROYED;
        // Only the main die can drop the card, once until the shared flag is cleared, and on about
        // half of the draws. The random number is taken last, so no draw is used up when a drop is
        // already ruled out.
        if (!d->follower && !gBosGrubwellGimmickCardDropped && !(GetRandom() & 8)) {
            gBosGrubwellGimmickCardDropped = 1;
            DropGimmickCard(0, o->x, o->y, o->z);
        }
        SetBtlObjUnhittable(o, 1);
        return 0;
    }
    bool ended = false;
    int animSteps = 1;
    switch (d->state) {
        case BOS_GRUBWELL_DICE_STATE_BROKEN: DiceBroken(d); break;
        case BOS_GRUBWELL_DICE_STATE_TUMBLE:
            // The tumble plays at double speed by stepping the animation twice per update.
            animSteps = 2;
            // Tested before the increment, so the die moves for 60 updates and the next one just
            // switches to SQUASH.
            if (d->timer >= 60) {
                DiceTo(d, BOS_GRUBWELL_DICE_STATE_SQUASH);
                break;
            }
            d->timer++;
            DiceSlide(d);
            DiceCollide(d);
            DiceWall(d);
            break;
        case BOS_GRUBWELL_DICE_STATE_THROWN:
            // While the boss still holds the die, the whole update is skipped: no motion,
            // animation, collider move or shadow update. DiceDraw hides it under the same
            // condition.
            if (BosGrubwellDiceIsHeld(d)) return 1;
            DiceThrown(d);
            break;
        case BOS_GRUBWELL_DICE_STATE_SHOW_FACE:
            if (AnimIsFinished(&d->anim)) DiceTo(d, BOS_GRUBWELL_DICE_STATE_FACE_WAIT);
            break;
        case BOS_GRUBWELL_DICE_STATE_FACE_WAIT:
            if (++d->timer >= 21) DiceTo(d, BOS_GRUBWELL_DICE_STATE_SQUASH);
            break;
        case BOS_GRUBWELL_DICE_STATE_SQUASH:
            SetBtlObjUnhittable(o, 1);
            // The die flattens while y shifts its picture downwards. Starting at scaleY 259, it
            // takes 11 updates to reach 127, with y at 1056, about 4 pixels. The vz set at the end
            // is the upward push used by JUMP.
            d->scaleY -= 12;
            d->y += 96;
            if (d->scaleY <= 127) {
                DiceTo(d, BOS_GRUBWELL_DICE_STATE_SQUASH_WAIT);
                d->vz = -1228;
            }
            break;
        case BOS_GRUBWELL_DICE_STATE_SQUASH_WAIT:
            if (++d->timer >= 11) DiceTo(d, BOS_GRUBWELL_DICE_STATE_JUMP);
            break;
        case BOS_GRUBWELL_DICE_STATE_JUMP:
            d->vz += 51;
            o->z += d->vz;
            // The die stretches back while rising, and starts narrowing before it is at full
            // height. From scaleY 127 it passes 179 on the third update and 256 on the sixth, so
            // DiceVanish runs four times here and VANISH finishes the remaining shrink without
            // further rise.
            d->scaleY += 25;
            d->y -= 200;
            if (d->scaleY >= 179) DiceVanish(d, &ended);
            if (!ended && d->scaleY >= 256) DiceTo(d, BOS_GRUBWELL_DICE_STATE_VANISH);
            break;
        case BOS_GRUBWELL_DICE_STATE_VANISH: DiceVanish(d, &ended); break;
        case BOS_GRUBWELL_DICE_STATE_WAIT_CARD:
            // With no card action in 30 updates, the 31st ends the die. DiceDestroy recognises
            // this state and announces no face.
            if (++d->timer > 30) ended = true;
            break;
        default: break;
    }
    if (ended) return 0;
    // Runs after the movement, so the collider and the shadow task, which was given the die's
    // object, work from this update's position.
    for (int i = 0; i < animSteps; i++) AnimUpdate(&d->anim);
    ColliderSetPosition(&o->collider, o->x, o->y, o->z);
    TaskPoolUpdate(&d->tasks);
    return 1;
}

// The argument is the boss's work and may be null. Without a boss the die becomes a follower, so
// it requests no card and leaves the shared face and break count alone, and it uses a fixed start
// position.
void DiceInit(void* work, const void* arg) {
    GrubwellDiceWork* d = static_cast<GrubwellDiceWork*>(work);
    GrubwellWork* boss = static_cast<GrubwellWork*>(const_cast<void*>(arg));
    d->follower = boss ? boss->diceFollower : 1;
    d->parent = boss;
    DiceTo(d, BOS_GRUBWELL_DICE_STATE_WAIT_CARD);
    d->vz = -1228;
    // Speed is 76 to 512. The angle is 68 to 187, inside the half turn from 64 to 192 where the
    // cosine is negative, so DiceSlide raises y and the die leaves the minimum-y edge on which it
    // starts.
    d->speed = GetRandom() % 437 + 76;
    d->angle = u8(GetRandom() % 120 + 68);
    d->scaleX = d->scaleY = 51;
    d->y = 0;
    d->counted = 0;
    gBosGrubwellDiceFaceReady = 0;
    const s32 bx = boss ? boss->actor.x : 0xF800, bz = boss ? boss->actor.z : -0x2000;
    InitEnemyBtlObj(&d->obj, &kGrubwellDiceKind, bx, 0x24000, bz - 0x3800);
    // InitEnemyBtlObj has already set up a collider. It is unregistered before the same collider
    // is initialised again with the die's own size.
    ColliderUnregister(&d->obj.collider);
    ColliderInit(&d->obj.collider, COLLIDER_TYPE_ENEMY, 16, 16);
    d->obj.flags |= BTLOBJ_FLAG_INTANGIBLE | 0x400;
    // The tile buffer is sized from animation 0 alone, the tumble. The faces that RollGrubwellDice
    // switches to reuse this buffer, so their frames must not need more tiles than the tumble
    // does.
    LoadSprite(DiceSprite(d), GRUBWELL_SPRITE_DICE, 0, ANIM_FLAG_LOOP, 0, 0, 1);
    // Starts the tumble on a random frame from 0 to 3, so two dice need not turn in step. It is
    // skipped when a refused set left no frames.
    if (d->anim.frames.get()) AnimSetFrame(&d->anim, u16(GetRandom() & 3));
    TaskPoolInit(&d->tasks, 1);
    TaskCreate(&d->tasks, &gTaskDescBosShadow, &d->obj);
    if (!d->follower) RequestEnemyCardUse(&d->obj);
}

void DiceDraw(void* work) {
    GrubwellDiceWork* d = static_cast<GrubwellDiceWork*>(work);
    if (BosGrubwellDiceIsHeld(d)) return;
    ObjPalette* pal = StepHitFlash(&d->obj) ? d->palette2.get() : d->palette.get();
    // Growth can overshoot to 259, so the drawn scale is capped at 256.
    ObjAffine* affine = AllocObjAffine(0, d->scaleX < 256 ? d->scaleX : 256, d->scaleY < 256 ? d->scaleY : 256, 0);
    DrawAt(&d->anim, d->tiles, pal, affine, d->obj.x, d->obj.y, d->obj.z, s16(d->y / 256));
    TaskPoolDraw(&d->tasks);
}

void DiceDestroy(void* work) {
    GrubwellDiceWork* d = static_cast<GrubwellDiceWork*>(work);
    // Announces a face for a main die that got past the card wait and was not counted as broken,
    // unless the break count is exactly 3. The state and counted mark must still be intact here,
    // so this comes before any release.
    if (!d->follower && !d->counted && gBosGrubwellDiceBreakCount != 3 && d->state != BOS_GRUBWELL_DICE_STATE_WAIT_CARD)
        gBosGrubwellDiceFaceReady = 1;
    ColliderUnregister(&d->obj.collider);
    ReleaseEnemyBtlObj(&d->obj);
    ReleaseSprite(DiceSprite(d));
    TaskPoolDestroy(&d->tasks);
}

// --- disk ------------------------------------------------------------------------------

Sprite DiskSprite(GrubwellDiskWork* k) { return {&k->tiles, &k->palette, &k->palette2, &k->anim}; }

// The argument is the boss's BtlObj, not its GrubwellWork as for the dice and the orb. The disk
// starts 0xF000 away on the side with more room and rolls towards the player: a player at 0xC000
// gives a start at 0x1B000 and a negative vx.
void DiskInit(void* work, const void* arg) {
    GrubwellDiskWork* k = static_cast<GrubwellDiskWork*>(work);
    const BtlObj* boss = static_cast<const BtlObj*>(arg);
    const BtlObj* p = Player();
    const s32 px = p ? p->x : 0xF800, py = p ? p->y : 0x25000;
    k->state = BOS_GRUBWELL_DISK_STATE_WAIT_CARD;
    k->timer = 0;
    k->angle = 0;
    k->vz = -512;
    const bool left = px < 0xF800;
    s32 vx, vy;
    // Without a boss, hp 1 of 1 lies under neither threshold and gives the slowest speeds.
    BosGrubwellDiskSpeed(boss ? boss->hp : 1, boss ? boss->maxHp : 1, &vx, &vy);
    k->vx = left ? -vx : vx;
    k->vy = vy;
    InitEnemyBtlObj(&k->obj, &kGrubwellDiskKind, px + (left ? 0xF000 : -0xF000), py, -0x1000);
    k->obj.flags |= 0x400;
    LoadSprite(DiskSprite(k), GRUBWELL_SPRITE_ITEM, GRUBWELL_ITEM_DISK, ANIM_FLAG_LOOP, 0, GRUBWELL_ITEM_DISK, 1);
    TaskPoolInit(&k->tasks, 1);
    TaskCreate(&k->tasks, &gTaskDescBosShadow, &k->obj);
    RequestEnemyCardUse(&k->obj);
    m4aSongNumStart(595);
}

// Returns false when the disk has gone.
bool DiskAttack(GrubwellDiskWork* k) {
    BtlObj* o = &k->obj;
    o->y += k->vy;
    bool clampedX = false;
    // The start position can lie outside the lane, so the first attack update pulls it to the
    // edge: 0x1B000 becomes 0x19000. Clamping before the move means that a later excess in x can
    // come only from this update's step.
    if (o->x < 0x6000) o->x = 0x6000, clampedX = true;
    if (o->x > 0x19000) o->x = 0x19000, clampedX = true;
    // One bounce per update at most. The else keeps a disk that was clamped in both directions
    // from reversing vy twice, which would cancel out.
    if (o->y < 0x25000 || o->y > 0x28800) {
        o->y = o->y < 0x25000 ? 0x25000 : 0x28800;
        k->vy = -k->vy;
    } else if (clampedX) {
        k->vy = -k->vy;
    }
    o->x += k->vx;
    // Just the edge ahead ends the roll, so a disk sitting on its starting edge is free to leave
    // it. The attack box is not applied on the final update.
    if ((k->vx > 0 && o->x > 0x19000) || (k->vx < 0 && o->x < 0x6000)) {
        ClearBtlObjActionFlags(o);
        return false;
    }
    if (ApplyAttackBox(261, o->x, o->y, o->z, 32, 16, 1) == 1) {
        gBosGrubwellAttackHit = 1;
        m4aSongNumStart(559);
    }
    return true;
}

bool DiskKnockedDown(GrubwellDiskWork* k) {
    BtlObj* o = &k->obj;
    // Tested before the move, so the disk spends one update on the floor before it ends. From z
    // -0x1000 with vz -512 it is at -114 after 22 steps, lands on the 23rd and ends on the next
    // update.
    if (o->z >= 0) {
        gBosGrubwellTaskKnockedDown = 1;
        ClearBtlObjActionFlags(o);
        return false;
    }
    k->timer++;
    // The disk drifts back against its rolling direction and spins by 25 of 256 steps, about 35
    // degrees, per update.
    o->x -= k->vx;
    k->angle = u8(k->angle + 25);
    o->z += k->vz;
    k->vz += 66;
    if (o->z > 0) o->z = 0;
    return true;
}

// Reactions choose the state first, and the state then runs in the same update. Being hit or
// having the card broken both knock the disk down, and a repeated hit does not restart the timer.
// Without a card action the disk ends on its 31st waiting update.
u8 DiskUpdate(void* work, Task*) {
    GrubwellDiskWork* k = static_cast<GrubwellDiskWork*>(work);
    const s32 r = UpdateBtlObjReaction(&k->obj);
    if (IsHitReaction(r) || r == BTL_REACTION_CARD_BROKEN) {
        if (k->state != BOS_GRUBWELL_DISK_STATE_KNOCKED_DOWN) k->timer = 0;
        k->state = BOS_GRUBWELL_DISK_STATE_KNOCKED_DOWN;
    } else if (r == BTL_REACTION_CARD_ACTION) {
        k->state = BOS_GRUBWELL_DISK_STATE_ATTACK;
        k->timer = 0;
        BosGrubwellTrace("disk ATTACK");
    } else if (ConsumeGimmickFlag(0)) {
        BosGrubwellApplyGimmick();
        k->state = BOS_GRUBWELL_DISK_STATE_KNOCKED_DOWN;
    }
    bool alive = true;
    switch (k->state) {
        case BOS_GRUBWELL_DISK_STATE_ATTACK: alive = DiskAttack(k); break;
        case BOS_GRUBWELL_DISK_STATE_KNOCKED_DOWN: alive = DiskKnockedDown(k); break;
        default: alive = ++k->timer <= 30; break;
    }
    if (!alive) return 0;
    AnimUpdate(&k->anim);
    ColliderSetPosition(&k->obj.collider, k->obj.x, k->obj.y, k->obj.z);
    TaskPoolUpdate(&k->tasks);
    return 1;
}

void DiskDraw(void* work) {
    GrubwellDiskWork* k = static_cast<GrubwellDiskWork*>(work);
    DrawAt(&k->anim, k->tiles, k->palette, AllocObjAffineAngle(k->angle, 1), k->obj.x, k->obj.y, k->obj.z);
    TaskPoolDraw(&k->tasks);
}

void DiskDestroy(void* work) {
    GrubwellDiskWork* k = static_cast<GrubwellDiskWork*>(work);
    ReleaseEnemyBtlObj(&k->obj);
    ReleaseSprite(DiskSprite(k));
    TaskPoolDestroy(&k->tasks);
}

// --- knife reader and knives ---------------------------------------------------------------

constexpr s32 kKnifeY = 0x25C00, kKnifeTopZ = -0xC000;
// A nonzero size makes LoadSprite skip its measuring pass, so this has to cover the largest knife
// frame.
constexpr u32 kKnifeTileBytes = 3136;

// The reader holds the card for the knife row and draws nothing but its knives. It clears the
// shared retract flag so that an order given to an earlier row does not pull up the new one. The
// pool size of 5 matches the loop in BosGrubwellSpawnKnives.
void ReaderInit(void* work, const void*) {
    GrubwellKnifereaderWork* r = static_cast<GrubwellKnifereaderWork*>(work);
    r->state = BOS_GRUBWELL_KNIFEREADER_STATE_WAIT_CARD;
    r->timer = 0;
    gBosGrubwellKnivesRetract = 0;
    TaskPoolInit(&r->tasks, 5);
    for (GbaPtr<Task>& k : r->knives) k = nullptr;
    InitEnemyBtlObj(&r->obj, &kGrubwellKnifereaderKind, 0xF800, 0x24000, 0);
    SetBtlObjUnhittable(&r->obj, 1);
    RequestEnemyCardUse(&r->obj);
}

u8 ReaderUpdate(void* work, Task*) {
    GrubwellKnifereaderWork* r = static_cast<GrubwellKnifereaderWork*>(work);
    const s32 re = UpdateBtlObjReaction(&r->obj);
    if (IsHitReaction(re) || re == BTL_REACTION_CARD_BROKEN) {
        if (r->state != BOS_GRUBWELL_KNIFEREADER_STATE_RETRACT) r->timer = 0;
        r->state = BOS_GRUBWELL_KNIFEREADER_STATE_RETRACT;
    } else if (re == BTL_REACTION_CARD_ACTION) {
        r->state = BOS_GRUBWELL_KNIFEREADER_STATE_ATTACK;
        r->timer = 1;
        BosGrubwellTrace("knives ATTACK");
        // The knives are created and get their first update at once. The return skips the checks
        // below, which apply to a row already under way.
        BosGrubwellSpawnKnives(r);
        TaskPoolUpdate(&r->tasks);
        return 1;
    } else if (ConsumeGimmickFlag(0)) {
        BosGrubwellApplyGimmick();
        r->state = BOS_GRUBWELL_KNIFEREADER_STATE_RETRACT;
    } else if (r->state == BOS_GRUBWELL_KNIFEREADER_STATE_WAIT_CARD) {
        if (++r->timer > 30) return 0;
        TaskPoolUpdate(&r->tasks);
        return 1;
    }
    // Raised before the pool update, so the knives start to rise in this same update. If the card
    // was broken before any knife existed, the check below finds none and the reader ends right
    // away.
    if (r->state == BOS_GRUBWELL_KNIFEREADER_STATE_RETRACT) gBosGrubwellKnivesRetract = 1;
    if (!BosGrubwellAnyKnifeActive(r)) {
        ClearBtlObjActionFlags(&r->obj);
        return 0;
    }
    // Plays the landing sound for the first active knife in slot order and then stops, so the row
    // makes at most one sound per update. The desc comparison confirms that the task is a knife
    // before its work is cast.
    for (const GbaPtr<Task>& k : r->knives) {
        if (!k.get() || !IsTaskActive(k.get()) || k->desc.get() != &sTaskDescBosGrubwellKnife) continue;
        if (BosGrubwellKnifeIsLanded(static_cast<const GrubwellKnifeWork*>(k->work.get()))) m4aSongNumStart(596);
        break;
    }
    TaskPoolUpdate(&r->tasks);
    return 1;
}

void ReaderDraw(void* work) { TaskPoolDraw(&static_cast<GrubwellKnifereaderWork*>(work)->tasks); }

void ReaderDestroy(void* work) {
    GrubwellKnifereaderWork* r = static_cast<GrubwellKnifereaderWork*>(work);
    ReleaseEnemyBtlObj(&r->obj);
    TaskPoolDestroy(&r->tasks);
}

Sprite KnifeSprite(GrubwellKnifeWork* k) { return {&k->tiles, &k->palette, &k->palette2, &k->anim}; }

// The argument points at a loop variable in BosGrubwellSpawnKnives, so the start x is copied out
// here and the pointer is not kept.
void KnifeInit(void* work, const void* arg) {
    GrubwellKnifeWork* k = static_cast<GrubwellKnifeWork*>(work);
    const s32 x = arg ? *static_cast<const s32*>(arg) : 0;
    k->state = BOS_GRUBWELL_KNIFE_STATE_DROP;
    k->timer = 0;
    k->vx = gBosGrubwellKnivesMoveRight ? 307 : -307;
    k->vz = 0;
    const BtlObj* boss = gBosGrubwellActor;
    BosGrubwellKnifeFall(boss ? boss->hp : 1, boss ? boss->maxHp : 1, &k->gravity, &k->bounceVz);
    // A negative scale mirrors the knife. It is stored as u32(-256) and cast back to s32 when
    // drawn.
    k->scaleX = gBosGrubwellKnivesMoveRight ? 256u : u32(-256);
    k->drawOffsetX = 0;
    // A knife uses no card and takes no reactions, so it gets a plain object and its own collider
    // rather than InitEnemyBtlObj. KnifeDestroy accordingly just unregisters that collider.
    k->obj = BtlObj{};
    k->obj.x = x;
    k->obj.y = kKnifeY;
    k->obj.z = kKnifeTopZ;
    ColliderInit(&k->obj.collider, COLLIDER_TYPE_BOSS, 16, 192);
    LoadSprite(KnifeSprite(k), GRUBWELL_SPRITE_ITEM, GRUBWELL_ITEM_KNIFE, ANIM_FLAG_LOOP, kKnifeTileBytes, 0, 0);
}

u8 KnifeUpdate(void* work, Task*) {
    GrubwellKnifeWork* k = static_cast<GrubwellKnifeWork*>(work);
    BtlObj* o = &k->obj;
    // Checked on each update and ahead of the state switch, so the reader's order overrides a drop
    // or a hop.
    if (gBosGrubwellKnivesRetract) k->state = BOS_GRUBWELL_KNIFE_STATE_RETRACT;
    switch (k->state) {
        case BOS_GRUBWELL_KNIFE_STATE_RETRACT:
            // Rises without attacking and ends once it is above its starting height. From the
            // floor, 24 steps of 0x800 reach exactly -0xC000 and the 25th passes it.
            o->z -= 0x800;
            if (o->z < kKnifeTopZ) return 0;
            break;
        // Falls straight down at a fixed x, attacking until it touches the floor. The landing
        // update has no attack and prepares the first hop.
        case BOS_GRUBWELL_KNIFE_STATE_DROP:
            o->z += k->vz;
            k->vz += k->gravity;
            if (o->z >= 0) {
                o->z = 0;
                k->state = BOS_GRUBWELL_KNIFE_STATE_HOP;
                k->vz = k->bounceVz;
            } else {
                BosGrubwellKnifeAttack(k);
            }
            break;
        default:
            o->x += k->vx;
            o->z += k->vz;
            k->vz += k->gravity;
            k->timer++;
            if (o->z >= 0) {
                o->z = 0;
                // The rebound is reset to a constant, so the hops do not die down. With gravity 66
                // and bounce -1280 a hop lasts 40 updates, so the fifth landing comes at timer 200
                // and starts the retreat. The limit is tested on landing, so a knife never
                // retreats from the middle of a hop.
                k->vz = k->bounceVz;
                if (k->timer >= 200) {
                    k->state = BOS_GRUBWELL_KNIFE_STATE_RETRACT;
                    break;
                }
            }
            BosGrubwellKnifeAttack(k);
            break;
    }
    AnimUpdate(&k->anim);
    ColliderSetPosition(&o->collider, o->x, o->y, o->z);
    return 1;
}

void KnifeDraw(void* work) {
    GrubwellKnifeWork* k = static_cast<GrubwellKnifeWork*>(work);
    const BtlObj* o = &k->obj;
    const u16* gfx = AnimGetGfx(&k->anim);
    if (!gfx) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, o->x + s32(k->drawOffsetX), o->y - 0x2400, o->z);
    // Skips knives more than 32 pixels outside the 240-pixel-wide screen, before an affine slot is
    // taken for them.
    if (sx < -32 || sx > 272) return;
    // Retracting knives alternate with the hurt-flash palette on odd frames. The blink is held off
    // while the battle is paused.
    const bool blink = gBosGrubwellKnivesRetract && (gFrameCounter & 1) && gBtlWork && !gBtlWork->paused;
    ObjAffine* affine = AllocObjAffine(0, s32(k->scaleX), 256, 0);
    DrawSprite(sx, sy, gfx, k->tiles, blink ? k->palette2.get() : k->palette.get(), affine,
               GetBattleSpritePriorityFlags(o->y), SpritePriority(o->y));
}

void KnifeDestroy(void* work) {
    GrubwellKnifeWork* k = static_cast<GrubwellKnifeWork*>(work);
    ColliderUnregister(&k->obj.collider);
    ReleaseSprite(KnifeSprite(k));
}

// --- healing orb ---------------------------------------------------------------------------

constexpr u32 kKaihukuTileBytes = 1024;

Sprite KaihukuSprite(GrubwellKaihukuWork* h) { return {&h->tiles, &h->palette, &h->palette2, &h->anim}; }

// Places the orb 0x7C00 above the boss. The fallback height -0x9C00 is the same offset from a boss
// z of -0x2000, the value DiceInit also assumes without a boss.
void KaihukuInit(void* work, const void* arg) {
    GrubwellKaihukuWork* h = static_cast<GrubwellKaihukuWork*>(work);
    GrubwellWork* boss = static_cast<GrubwellWork*>(const_cast<void*>(arg));
    h->grubwell = boss;
    h->state = BOS_GRUBWELL_KAIHUKU_STATE_WAIT_CARD;
    h->timer = 0;
    h->vz = 0;
    const BtlObj* b = boss ? &boss->actor : nullptr;
    InitEnemyBtlObj(&h->obj, &kGrubwellKaihukuKind, b ? b->x : 0xF800, b ? b->y + 0x100 : 0x22900,
                    b ? b->z - 0x7C00 : -0x9C00);
    h->obj.flags |= 0x400;
    LoadSprite(KaihukuSprite(h), GRUBWELL_SPRITE_ITEM, GRUBWELL_ITEM_KAIHUKU, ANIM_FLAG_LOOP, kKaihukuTileBytes, 0, 0);
    RequestEnemyCardUse(&h->obj);
}

// Reactions are handled before the state runs, so a hit during HEAL knocks the orb down and the
// boss gets no HP: the healing is applied only once the effect has ended.
u8 KaihukuUpdate(void* work, Task*) {
    GrubwellKaihukuWork* h = static_cast<GrubwellKaihukuWork*>(work);
    BtlObj* o = &h->obj;
    const s32 r = UpdateBtlObjReaction(o);
    if (IsHitReaction(r) || r == BTL_REACTION_CARD_BROKEN) {
        if (h->state != BOS_GRUBWELL_KAIHUKU_STATE_KNOCKED_DOWN) h->timer = 0;
        h->state = BOS_GRUBWELL_KAIHUKU_STATE_KNOCKED_DOWN;
    } else if (r == BTL_REACTION_CARD_ACTION) {
        h->state = BOS_GRUBWELL_KAIHUKU_STATE_HEAL;
        h->timer = 0;
        BosGrubwellTrace("heal HEAL");
    } else if (ConsumeGimmickFlag(0)) {
        BosGrubwellApplyGimmick();
        h->state = BOS_GRUBWELL_KAIHUKU_STATE_KNOCKED_DOWN;
    }
    switch (h->state) {
        case BOS_GRUBWELL_KAIHUKU_STATE_HEAL:
            BtlMapSetCameraTarget(o->x, o->y + o->z);
            // The timer serves here as a started mark. The first update launches the effect, and
            // later ones wait until no background effect is active, then heal once and end the
            // orb.
            if (h->timer == 0) {
                BgFxStartGrubwellKaihuku(o->x, o->y, o->z + 0x2800, 409);
                m4aSongNumStart(598);
                h->timer = 1;
            } else if (!BgFxIsActive()) {
                if (GrubwellWork* g = h->grubwell.get()) {
                    CreateBtlPopTask(&g->actor, BTL_POP_RECOVER);
                    g->actor.hp = BosGrubwellHealedHp(g->actor.hp, g->actor.maxHp);
                    if (PortHarnessTraceBattle())
                        PortLog("trace: frame %u boss task_bos_grubwell hp %d", unsigned(gFrameCounter),
                                int(g->actor.hp));
                }
                return 0;
            }
            break;
        case BOS_GRUBWELL_KAIHUKU_STATE_KNOCKED_DOWN:
            // The update after the landing reports the knock-down through the shared flag and ends
            // the orb.
            if (o->z >= 0) {
                gBosGrubwellTaskKnockedDown = 1;
                ClearBtlObjActionFlags(o);
                return 0;
            }
            h->timer++;
            o->z += s32(h->vz);
            h->vz += 66;
            if (o->z < -0x2000) o->z = 0;  // the orb hovers far higher: it lands at once
            break;
        default:
            if (++h->timer > 30) return 0;
            break;
    }
    AnimUpdate(&h->anim);
    ColliderSetPosition(&o->collider, o->x, o->y, o->z);
    return 1;
}

void KaihukuDraw(void* work) {
    GrubwellKaihukuWork* h = static_cast<GrubwellKaihukuWork*>(work);
    // The orb stays invisible until its card is used.
    if (h->state == BOS_GRUBWELL_KAIHUKU_STATE_WAIT_CARD) return;
    DrawAt(&h->anim, h->tiles, h->palette, nullptr, h->obj.x, h->obj.y, h->obj.z);
}

void KaihukuDestroy(void* work) {
    GrubwellKaihukuWork* h = static_cast<GrubwellKaihukuWork*>(work);
    ReleaseEnemyBtlObj(&h->obj);
    ReleaseSprite(KaihukuSprite(h));
}

// --- explosion die --------------------------------------------------------------------------

Sprite BombSprite(GrubwellExplosiondiceWork* e) { return {&e->tiles, &e->palette, &e->palette2, &e->anim}; }

// The die takes the player's position once, at creation, and falls on that spot without following.
// It requests no card, so its fall starts at once.
void BombInit(void* work, const void* arg) {
    GrubwellExplosiondiceWork* e = static_cast<GrubwellExplosiondiceWork*>(work);
    e->grubwell = static_cast<GrubwellWork*>(const_cast<void*>(arg));
    e->state = BOS_GRUBWELL_EXPLOSIONDICE_STATE_FALL;
    e->timer = 0;
    e->vz = 0;
    const BtlObj* p = Player();
    e->obj = BtlObj{};
    e->obj.x = p ? p->x : 0xF800;
    e->obj.y = p ? p->y : 0x22800;
    e->obj.z = -0xA000;
    e->obj.groundZ = p ? p->groundZ : 0;
    ColliderInit(&e->obj.collider, COLLIDER_TYPE_BOSS, 16, 16);
    LoadSprite(BombSprite(e), GRUBWELL_SPRITE_ITEM, GRUBWELL_ITEM_EXPLOSIONDICE, ANIM_FLAG_LOOP, 0,
               GRUBWELL_ITEM_EXPLOSIONDICE, 1);
    TaskPoolInit(&e->tasks, 1);
    TaskCreate(&e->tasks, &gTaskDescBosShadow, &e->obj);
    BosGrubwellTrace("explosion die FALL");
}

u8 BombUpdate(void* work, Task*) {
    GrubwellExplosiondiceWork* e = static_cast<GrubwellExplosiondiceWork*>(work);
    BtlObj* o = &e->obj;
    e->vz += 51;
    o->z += e->vz;
    // The explosion starts above the floor. From -0xA000, with vz growing by 51, z is -8830 after
    // 35 updates and -6994 after the 36th, which passes the limit. The height is folded into the y
    // passed to the effect.
    if (o->z >= -0x1FFF) {
        BgFxStartExplosion(o->x, o->y + o->z, 0);
        return 0;
    }
    AnimUpdate(&e->anim);
    ColliderSetPosition(&o->collider, o->x, o->y, o->z);
    TaskPoolUpdate(&e->tasks);
    return 1;
}

void BombDraw(void* work) {
    GrubwellExplosiondiceWork* e = static_cast<GrubwellExplosiondiceWork*>(work);
    DrawAt(&e->anim, e->tiles, e->palette, nullptr, e->obj.x, e->obj.y, e->obj.z);
    TaskPoolDraw(&e->tasks);
}

void BombDestroy(void* work) {
    GrubwellExplosiondiceWork* e = static_cast<GrubwellExplosiondiceWork*>(work);
    ColliderUnregister(&e->obj.collider);
    ReleaseSprite(BombSprite(e));
    TaskPoolDestroy(&e->tasks);
}

}  // namespace

// --- interfaces -----------------------------------------------------------------------------

u8 RollGrubwellDice(GrubwellDiceWork* die) {
    static constexpr u8 kFirst[3] = {BOS_GRUBWELL_DICE_FACE_HEAL, BOS_GRUBWELL_DICE_FACE_KNIVES,
                                     BOS_GRUBWELL_DICE_FACE_DISK};
    static constexpr u8 kSummons[3] = {BOS_GRUBWELL_DICE_FACE_SUMMON_A, BOS_GRUBWELL_DICE_FACE_SUMMON_B,
                                       BOS_GRUBWELL_DICE_FACE_SUMMON_C};
    // Heal, knives and disk each take one of four outcomes. The fourth draws again among the three
    // summons, so each of those comes up about one time in twelve.
    const u16 r = GetRandom() & 3;
    const u8 face = r < 3 ? kFirst[r] : kSummons[GetRandom() % 3];
    // A null die just asks for a random face and changes no shared state. With a die, a follower
    // shows its face but does not write it to gBosGrubwellDiceFace.
    if (!die) return face;
    if (!die->follower) gBosGrubwellDiceFace = face;
    // Faces follow the tumbling animation in the dice set, each its own table of one.
    const GrubwellSpriteSet& s = kGrubwellSprites[GRUBWELL_SPRITE_DICE];
    if (GrubwellSpriteValid(GRUBWELL_SPRITE_DICE)) {
        // Entry 0 is the tumble, so face 2 uses entry 3. The numbering of the face constants must
        // therefore match the order of animations in the set.
        const AnimTableEntry* table = static_cast<const AnimTableEntry*>(Rom(AssetAddr(s.anims))) + 1 + face;
        AnimChangeWithTables(&die->anim, 0, 0, table, static_cast<const AnimGfxEntry*>(Rom(AssetAddr(s.gfx))));
        SetObjTileSource(die->tiles, Rom(AssetAddr(s.tiles)));
    }
    return face;
}

// Adds 8 per call to a side still below 256. From the starting 51 that takes 26 calls and ends at
// 259, so code comparing with 256 must allow for the overshoot.
void BosGrubwellDiceGrow(GrubwellDiceWork* die) {
    if (die->scaleX < 256) die->scaleX += 8;
    if (die->scaleY < 256) die->scaleY += 8;
}

// True while the die is THROWN and the boss's throw animation is on frames 0 to 2. A finished
// animation or a missing boss releases the die, so it cannot hang in the hand.
bool BosGrubwellDiceIsHeld(const GrubwellDiceWork* die) {
    const GrubwellWork* boss = die->parent.get();
    if (die->state != BOS_GRUBWELL_DICE_STATE_THROWN || !boss || boss->state != BOS_GRUBWELL_STATE_DICE_THROW)
        return false;
    return AnimGetFrame(&boss->anim) <= 2 && !AnimIsFinished(&boss->anim);
}

// Margins are in units of 256 and widen the area on both sides: marginX 16 moves the lower x limit
// from 0x8000 to 0x7000. The result is true when either coordinate had to be moved.
bool ClampGrubwellDicePosition(s32* x, s32* y, s32 marginX, s32 marginY) {
    bool moved = false;
    const s32 xl = kAreaXMin - marginX * 256, xh = kAreaXMax + marginX * 256;
    const s32 yl = kAreaYMin - marginY * 256, yh = kAreaYMax + marginY * 256;
    if (*x < xl) *x = xl, moved = true;
    if (*x > xh) *x = xh, moved = true;
    if (*y < yl) *y = yl, moved = true;
    if (*y > yh) *y = yh, moved = true;
    return moved;
}

// Unlike the margin of the dice version, offsetY shifts both y limits the same way: 8 turns
// 0x24000 to 0x27800 into 0x23800 to 0x27000.
bool ClampGrubwellDiskPosition(s32* x, s32* y, s32 marginX, s32 offsetY) {
    bool moved = false;
    const s32 xl = kAreaXMin - marginX * 256, xh = kAreaXMax + marginX * 256;
    const s32 yl = kAreaYMin - offsetY * 256, yh = kAreaYMax - offsetY * 256;
    if (*x < xl) *x = xl, moved = true;
    if (*x > xh) *x = xh, moved = true;
    if (*y < yl) *y = yl, moved = true;
    if (*y > yh) *y = yh, moved = true;
    return moved;
}

// The disk speeds up as the boss weakens. The divisions are whole-number and the comparisons
// strict: with maxHp 100 the limits are 33 and 66, so hp 33 still gives the middle pair.
void BosGrubwellDiskSpeed(s32 hp, s32 maxHp, s32* vx, s32* vy) {
    *vx = 614;
    *vy = 307;
    if (hp < maxHp / 3) {
        *vx = 1842;
        *vy = 921;
    } else if (hp < maxHp * 2 / 3) {
        *vx = 1228;
        *vy = 614;
    }
}

// Uses the same thirds of HP as BosGrubwellDiskSpeed. Gravity grows faster than the bounce, so a
// weaker boss's knives hop in shorter, quicker arcs.
void BosGrubwellKnifeFall(s32 hp, s32 maxHp, s32* gravity, s32* bounceVz) {
    *gravity = 66;
    *bounceVz = -1280;
    if (hp < maxHp / 3) {
        *gravity = 198;
        *bounceVz = -2560;
    } else if (hp < maxHp * 2 / 3) {
        *gravity = 132;
        *bounceVz = -1920;
    }
}

// Knives stand 0x6800 apart, and index 0 is the one furthest behind in the direction of travel.
// Moving right they start at -0x4000, 0x2800, 0x9000, 0xF800 and 0x16000; moving left they start
// at 0x23000 and step down.
s32 BosGrubwellKnifeStartX(bool right, u32 i) { return right ? -0x4000 + s32(i) * 0x6800 : 0x23000 - s32(i) * 0x6800; }

// Restores a sixteenth of maxHp, rounded down, and caps the result. The sum is made in 32 bits so
// it cannot overflow s16: hp 97 of 100 gains 6, makes 103 and is cut to 100.
s16 BosGrubwellHealedHp(s16 hp, s16 maxHp) {
    const s32 healed = s32(hp) + maxHp / 16;
    return s16(healed > maxHp ? maxHp : healed);
}

void BosGrubwellSpawnKnives(GrubwellKnifereaderWork* reader) {
    const bool right = GetRandom() & 8;
    // Must be set before the loop, because KnifeInit reads it for the speed and the mirroring. One
    // draw decides the direction for the whole row.
    gBosGrubwellKnivesMoveRight = right ? 1 : 0;
    for (u32 i = 0; i < 5; i++) {
        const s32 x = BosGrubwellKnifeStartX(right, i);
        reader->knives[i] = TaskCreate(&reader->tasks, &sTaskDescBosGrubwellKnife, &x);
        // A knife that could not be created leaves a null slot, which the reader's loops skip, so
        // the row carries on with fewer knives.
        if (!reader->knives[i].get()) PortLog("battle: dice boss knife %u not created", unsigned(i));
    }
}

bool BosGrubwellAnyKnifeActive(const GrubwellKnifereaderWork* reader) {
    for (const GbaPtr<Task>& k : reader->knives)
        if (k.get() && IsTaskActive(k.get()) && k->desc.get() == &sTaskDescBosGrubwellKnife) return true;
    return false;
}

// The box is centred 0x2000 behind x when the row moves right and 0x2000 beyond it when moving
// left, so it mirrors with the picture. A hit is recorded in the shared flag.
void BosGrubwellKnifeAttack(GrubwellKnifeWork* knife) {
    const bool right = gBosGrubwellKnivesMoveRight;
    knife->scaleX = right ? 256u : u32(-256);
    knife->drawOffsetX = 0;
    const BtlObj* o = &knife->obj;
    if (ApplyAttackBox(262, o->x + (right ? 0 : 0x4000) - 0x2000, o->y, o->z - 0x1000, 4, 28, 16) == 1) {
        gBosGrubwellAttackHit = 1;
        m4aSongNumStart(550);
    }
}

bool BosGrubwellKnifeIsLanded(const GrubwellKnifeWork* knife) { return knife->obj.z >= 0; }

// --- sprite sets ------------------------------------------------------------------------------

namespace {

// Checks from the outside in, so no pointer is followed before it has been tested: the two tables,
// then an animation header, then its frame list. Empty animations are refused, and gfxIndex is
// bounded so that GrubwellSpriteMaxTileBytes can index the graphics table directly.
bool CheckSprite(const GrubwellSpriteSet& s) {
    const AnimTableEntry* a = static_cast<const AnimTableEntry*>(Rom(AssetAddr(s.anims)));
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(Rom(AssetAddr(s.gfx)));
    if (!IsGameRecord(a, s.animCount) || !IsGameRecord(g, s.gfxCount)) return false;
    for (u16 i = 0; i < s.animCount; i++) {
        const AnimHeader* h = a[i].get();
        if (!IsGameRecord(h) || !IsGameDataRange(h, sizeof(AnimHeader) + 4u * h->frameCount, 2) || !h->frameCount)
            return false;
        for (u16 f = 0; f < h->frameCount; f++)
            if (h->frames[f].gfxIndex >= s.gfxCount) return false;
    }
    for (u16 i = 0; i < s.gfxCount; i++)
        if (!IsGameRecord(g[i].get())) return false;
    return true;
}

}  // namespace

bool GrubwellSpriteValid(GrubwellSprite set) {
    // The range test comes first and keeps an out-of-range set from indexing the table. The whole
    // set is walked again on each call, as no result is stored.
    return set < GRUBWELL_SPRITE_COUNT && CheckSprite(kGrubwellSprites[set]);
}

// Returns 0 for a refused set and otherwise at least 32, the size of one 4-bit tile. A range that
// runs past the last animation is cut short.
u32 GrubwellSpriteMaxTileBytes(GrubwellSprite set, u16 first, u16 count) {
    if (!GrubwellSpriteValid(set)) return 0;
    const GrubwellSpriteSet& s = kGrubwellSprites[set];
    const AnimTableEntry* a = static_cast<const AnimTableEntry*>(Rom(AssetAddr(s.anims)));
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(Rom(AssetAddr(s.gfx)));
    u32 most = 32;
    for (u16 i = first; i < first + count && i < s.animCount; i++) {
        const AnimHeader* h = a[i].get();
        for (u16 f = 0; f < h->frameCount; f++) {
            const u16* frame = g[h->frames[f].gfxIndex].get();
            const u32 bytes = GetMaxSpriteTileBytes(&frame, 1);
            if (bytes > most) most = bytes;
        }
    }
    return most;
}

// A const at namespace scope is local to its file by default, so extern is what lets other files
// link to these descriptors. The size given must match the work type that the callbacks cast to.
extern const TaskDesc gTaskDescBosGrubwellDice = {"task_bos_grubwell_dice", DiceInit, DiceUpdate, DiceDraw, DiceDestroy,
                                                  sizeof(GrubwellDiceWork)};
extern const TaskDesc gTaskDescBosGrubwellDisk = {"task_bos_grubwell_disk", DiskInit, DiskUpdate, DiskDraw, DiskDestroy,
                                                  sizeof(GrubwellDiskWork)};
extern const TaskDesc gTaskDescBosGrubwellKnifereader = {
    "task_bos_grubwell_knifereader", ReaderInit, ReaderUpdate, ReaderDraw, ReaderDestroy,
    sizeof(GrubwellKnifereaderWork)};
extern const TaskDesc sTaskDescBosGrubwellKnife = {
    "task_bos_grubwell_knife", KnifeInit, KnifeUpdate, KnifeDraw, KnifeDestroy, sizeof(GrubwellKnifeWork)};
extern const TaskDesc gTaskDescBosGrubwellKaihuku = {
    "task_bos_grubwell_kaihuku", KaihukuInit, KaihukuUpdate, KaihukuDraw, KaihukuDestroy, sizeof(GrubwellKaihukuWork)};
extern const TaskDesc sTaskDescBosGrubwellExplosiondice = {
    "task_bos_grubwell_explosiondice", BombInit, BombUpdate, BombDraw, BombDestroy, sizeof(GrubwellExplosiondiceWork)};
