// The pirate captain of battle 158 on the humanoid frame: the rolling deck,
// jumps, the lunge and slashes, bombs, the flurry and the barrage; the moon
// backdrop and the bomb sub-tasks.
#include "bos/hum_skarrow.h"

#include "bos/bos.h"
#include "bos_defs.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "card/card_sleight.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "hum_card_params.h"
#include "lib/m4a.h"
#include "main.h"
#include "pallet.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

constexpr s32 kPx = 256;
// This is 6.5 px a frame upward once negated.
constexpr s32 kTakeOff = 1664;
// It must match what SkarrowBackdropColour gives for an amount of 0, or the backdrop would jump
// when a fade begins or ends.
constexpr u16 kBackdropRest = 9 << 10;  // (0, 0, 9)

const u32 sHumSkarrowStockMovesA[3] = {MOVE_BOSS_A, MOVE_BOSS_A, MOVE_BOSS_C};
const u32 sHumSkarrowStockMovesB[3] = {MOVE_BOSS_B, MOVE_BOSS_B, MOVE_BOSS_C};
// Indexed by rollLevel. Level 0 keeps the deck still for the first 512 ticks; after level 7 the
// count goes back to 1, so the deck does not come to rest again.
const s32 sHumSkarrowRollAmplitudes[8] = {0, 4, 4, 6, 8, 10, 8, 6};

const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
s32 Abs(s32 v) { return v < 0 ? -v : v; }
bool PlayerCardAction() { return gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION; }
s32 MidY() { return (s32(gBtlWork->yMin) + s32(gBtlWork->yMax)) / 2 * kPx; }

void Anim(SkarrowWork* w, u16 role, u16 flags, bool restart = false) {
    if (role >= HUM_SKARROW_ANIM_COUNT) {
        PortLog("battle: pirate animation %u past its %u entries", unsigned(role), unsigned(HUM_SKARROW_ANIM_COUNT));
        return;
    }
    HumSetAnim(&w->h, gHumSkarrowAnimDefs, role, flags);
    if (restart) AnimReset(&w->h.anim);
}
bool FirstTick(const HumWork* h, u16 frame) { return AnimGetFrame(&h->anim) == frame && h->anim.timer == 0; }
void UseRecipe(SkarrowWork* w, bool b) { w->h.stockMoves = b ? sHumSkarrowStockMovesB : sHumSkarrowStockMovesA; }
void FollowBoss(const HumWork* h) { BtlMapFollowPosition(h->actor.x, h->actor.y, h->actor.z); }
void Done(SkarrowWork* w) { HumReturnToIdle(&w->h); }
// x an eighth (or `shift`) of the way toward `goal`.
void Toward(s32* v, s32 goal, int shift) { *v += (goal - *v) >> shift; }

// --- bomb --------------------------------------------------------------------

const char* const kBombStates[] = {"BOUNCE", "EXPLODE"};

void BombTrace(const SkarrowBombWork* b) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_hum_skarrow bomb state %s", unsigned(gFrameCounter),
                kBombStates[b->state & 1]);
}

u8 AngleToTarget(const SkarrowBombWork* b) { return GetAngle(b->x, b->y, gBtlWork->targetX, gBtlWork->targetY); }

void BombInit(void* work, const void* arg) {
    SkarrowBombWork* b = static_cast<SkarrowBombWork*>(work);
    const SkarrowBombArgs* a = static_cast<const SkarrowBombArgs*>(arg);
    b->facingLeft = a->facingLeft ? 1 : 0;
    b->palette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_SKARROW_BOMB_PALETTE)), 32);
    b->tiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_SKARROW_BOMB_TILES)), 640);
    AnimInit(&b->anim, static_cast<const AnimTableEntry*>(RomPtr(AssetAddr(ASSET_HUM_SKARROW_BOMB_ANIMS))),
             static_cast<const AnimGfxEntry*>(RomPtr(AssetAddr(ASSET_HUM_SKARROW_BOMB_GFX))));
    AnimStart(&b->anim, 0, ANIM_FLAG_LOOP);
    b->gfx = AnimGetGfx(&b->anim);
    b->x = a->x, b->y = a->y, b->z = a->z;
    b->variant = a->variant;
    b->serial = a->serial;
    b->timer = 0;
    b->bounceCount = 0;
    b->exploding = 0;
    // Ground speed falls between 332 and 844, about 1.3 to 3.3 px a tick, and the first upward
    // speed between 256 and 768.
    b->speed = s32(GetRandom() % 513) + 332;
    b->vz = -s32(GetRandom() % 513) - 256;
    // A scattered bomb takes a random direction and 4 to 8 bounces, an aimed one heads for the
    // target with 1 to 3. A barrage bomb starts in the explode state, so its fuse burns from the
    // moment it is thrown.
    switch (b->variant) {
        case HUM_SKARROW_BOMB_SCATTER:
            b->angle = u8(GetRandom());
            b->maxBounces = s16(GetRandom() % 5 + 4);
            b->state = HUM_SKARROW_BOMB_STATE_BOUNCE;
            break;
        case HUM_SKARROW_BOMB_BARRAGE:
            b->angle = AngleToTarget(b);
            b->maxBounces = 0;
            b->state = HUM_SKARROW_BOMB_STATE_EXPLODE;
            break;
        default:
            b->angle = AngleToTarget(b);
            b->maxBounces = s16(GetRandom() % 3 + 1);
            b->state = HUM_SKARROW_BOMB_STATE_BOUNCE;
            break;
    }
    b->shadowTiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_SKARROW_BOMB_SHADOW_TILES)), 512);
    b->shadowPalette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_SKARROW_BOMB_PALETTE)), 32);
    b->visible = 1;
    BombTrace(b);
}

// Each bounce leaves the ground at 2 to 5 px a tick. A scattered bomb picks a new random
// direction, the others aim again at where the target is now.
void BombBounce(SkarrowBombWork* b) {
    b->vz = -s32(GetRandom() % 769) - 512;
    b->angle = b->variant == HUM_SKARROW_BOMB_SCATTER ? u8(GetRandom()) : AngleToTarget(b);
    b->bounceCount++;
}

// Flight; true when it landed this frame.
bool BombFly(SkarrowBombWork* b) {
    b->x += b->speed * gSineTable[b->angle] / 256;
    b->y -= b->speed * gSineTable[b->angle + 64] / 256;
    b->z += b->vz;
    // Starting from the ground with vz -512, the bomb climbs 9 px in 8 ticks and lands on the
    // 18th, the first tick on which z passes 0.
    b->vz += 64;
    // At the arena's limits the direction turns by 118 to 138 of 256 steps, roughly 166 to 194
    // degrees, so the bomb comes back at a slightly varied angle.
    if (ClampBattlePosition(&b->x, &b->y, 0, 0)) b->angle = u8(b->angle + GetRandom() % 21 + 118);
    if (b->z > 0) {
        b->z = 0;
        return true;
    }
    return false;
}

void BombExplode(SkarrowBombWork* b) {
    b->state = HUM_SKARROW_BOMB_STATE_EXPLODE;
    b->timer = 0;
    BombTrace(b);
}

u8 BombUpdate(void* work, Task*) {
    SkarrowBombWork* b = static_cast<SkarrowBombWork*>(work);
    // Bombs live only as long as the opponent's card action. When that flag drops, the bomb ends
    // at once without an explosion.
    if (!(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION)) return 0;
    if (b->state == HUM_SKARROW_BOMB_STATE_BOUNCE) {
        bool landed = BombFly(b);
        // Contact is checked before the landing, so a bomb that touches its target goes off even
        // with bounces left.
        if (TestAttackBox(b->x, b->y, b->z, 2, 2, 2)) {
            BombExplode(b);
        } else if (landed) {
            // With maxBounces 1 the first landing still bounces, since the count is 0, and the
            // second explodes.
            if (b->bounceCount >= b->maxBounces)
                BombExplode(b);
            else
                BombBounce(b);
        }
    } else {
        // The explode animation is started here and not in BombExplode, because barrage bombs
        // begin in this state and never pass through that function.
        if (!b->exploding) {
            b->exploding = 1;
            AnimStart(&b->anim, 1, ANIM_FLAG_LOOP);
        }
        // For 18 ticks, timer 0 to 17, the bomb keeps flying and bouncing as a fuse. Tick 18 hides
        // the sprite and starts the blast, and from tick 19 on the box is tested.
        if (b->timer < 18) {
            if (BombFly(b)) {
                b->angle = AngleToTarget(b);
                BombBounce(b);
            }
        } else if (b->timer == 18) {
            MakeOpponentsHittable();
            BgFxStartExplosion(b->x, b->y, b->z);
            b->visible = 0;
        } else {
            // The blast has no length of its own here: the bomb task ends when the background
            // effect is over.
            if (!BgFxIsActive()) return 0;
            if (ApplyAttackBox(279, b->x, b->y, b->z, 24, 24, 24)) m4aSongNumStart(612);
        }
        b->timer++;
    }
    b->gfx = AnimUpdate(&b->anim);
    return 1;
}

const u16 kBombShadowSprite[4] = {1, u16((-8 & 0xFF) | (1 << 14)), u16((-16 & 0x1FF) | (2 << 14)), 0};

void BombDraw(void* work) {
    SkarrowBombWork* b = static_cast<SkarrowBombWork*>(work);
    if (!b->visible || !b->gfx || !b->tiles) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, b->x, b->y, b->z);
    u16 flags = GetBattleSpritePriorityFlags(b->y);
    if (!b->facingLeft) flags |= SPRITE_FLAG_HFLIP;
    DrawSprite(sx, sy, b->gfx, b->tiles, b->palette, nullptr, flags, u16(0xEFDC - 4 * (b->y >> 8)));
    if (b->shadowTiles) {
        // The shadow uses z 0, so it stays on the ground below the bomb and shows how high it is.
        WorldToScreen(&sx, &sy, b->x, b->y, 0);
        DrawSprite(sx, sy, kBombShadowSprite, b->shadowTiles, b->shadowPalette, nullptr, 0x800, 0xFFF0);
    }
}

void BombDestroy(void* work) {
    SkarrowBombWork* b = static_cast<SkarrowBombWork*>(work);
    ReleaseObjGfx(&b->tiles, &b->palette);
    ReleaseObjGfx(&b->shadowTiles, &b->shadowPalette);
    b->tiles = b->shadowTiles = nullptr;
    b->palette = b->shadowPalette = nullptr;
}

// --- moon backdrop -----------------------------------------------------------

// The moon (64x32 from tile 0) and a backdrop piece (64x64 from tile 32).
const u16 kMoonSprite[4] = {1, u16((-16 & 0xFF) | (1 << 14)), u16((-32 & 0x1FF) | (3 << 14)), 0};
const u16 kBackdropSprite[4] = {1, u16(-32 & 0xFF), u16((-32 & 0x1FF) | (3 << 14)), 32};

void MoonInit(void* work, const void*) {
    SkarrowMoonWork* m = static_cast<SkarrowMoonWork*>(work);
    m->tiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_SKARROW_MOON_TILES)), 3072);
    // The palette is loaded between the push and the pop so that effect 0 applies to the moon's
    // colours alone.
    PushPaletteEffect(0);
    m->palette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_SKARROW_MOON_PALETTE)), 32);
    PopPaletteEffect();
    m->angle = 0;
    m->backdropSet = 0;
}
u8 MoonUpdate(void* work, Task*) {
    static_cast<SkarrowMoonWork*>(work)->angle++;
    return 1;
}
void MoonDraw(void* work) {
    SkarrowMoonWork* m = static_cast<SkarrowMoonWork*>(work);
    const BtlWork* bw = gBtlWork;
    if (m->tiles) {
        // Dividing a 24.8 view position by 512 gives half its pixels, so the backdrop scrolls at
        // half the speed of the view. The sine adds a sway of 8 px up and down over 256 ticks.
        s32 a = -(bw->viewX / 512), b = gSineTable[m->angle & 0xFF] / 32 + (208 - bw->viewY / 512);
        DrawSprite(s16(a + 312), s16(b - 28), kMoonSprite, m->tiles, m->palette, nullptr, 0x0C00, 0xFFFF);
        // The pieces are 64 px wide but set 56 px apart, so neighbours overlap by 8 px and leave
        // no gap.
        for (s32 i = 0; i < 5; i++)
            DrawSprite(s16(a + 104 + 56 * i), s16(b), kBackdropSprite, m->tiles, m->palette, nullptr, 0x0C00, 0xFFFE);
    }
    s32 c = s32(FadeGetAmount() >> 8);
    if (c > 0) {
        gBackdropColor = SkarrowBackdropColour(gFadeWork ? gFadeWork->mode : FADE_MODE_BLACK, c);
        // The mark makes the resting colour be written once after the fade ends. Without a fade
        // this task then leaves the backdrop register value alone.
        m->backdropSet = 1;
    } else if (m->backdropSet) {
        gBackdropColor = kBackdropRest;
        m->backdropSet = 0;
    }
}
void MoonDestroy(void* work) {
    SkarrowMoonWork* m = static_cast<SkarrowMoonWork*>(work);
    ReleaseObjGfx(&m->tiles, &m->palette);
}

}  // namespace

extern const TaskDesc sTaskDescHumSkarrowBomb = {"task_hum_skarrow_bomb", BombInit, BombUpdate, BombDraw, BombDestroy,
                                                 sizeof(SkarrowBombWork)};
extern const TaskDesc sTaskDescHumSkarrowMoon = {"task_hum_skarrow_moon", MoonInit, MoonUpdate, MoonDraw, MoonDestroy,
                                                 sizeof(SkarrowMoonWork)};

namespace {

// --- the boss ------------------------------------------------------------------

void Jump(SkarrowWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    switch (h->state) {
        case HUM_SKARROW_STATE_JUMP_CROUCH:
            Anim(w, SKARROW_ANIM_CROUCH, 0);
            if (AnimIsFinished(&h->anim)) {
                HumSetState(h, HUM_SKARROW_STATE_JUMP_AIR);
                h->vz = w->speed;
            }
            break;
        case HUM_SKARROW_STATE_JUMP_AIR: {
            Toward(&b->x, w->goalX, 4);
            Toward(&b->y, w->goalY, 4);
            s32 vz = h->vz;
            Anim(w, vz < -512 ? SKARROW_ANIM_RISING : vz < 512 ? SKARROW_ANIM_APEX : SKARROW_ANIM_FALLING, 0);
            if (b->z < 0) HumFaceTarget(h, 1);
            // At take-off z is still 0, so the landing also asks for a vz that is no longer upward
            // and for at least one tick in the air.
            if (b->z >= 0 && h->vz >= 0 && h->stateTimer > 0) HumSetState(h, HUM_SKARROW_STATE_JUMP_LAND);
            break;
        }
        case HUM_SKARROW_STATE_JUMP_LAND:
            Anim(w, SKARROW_ANIM_LANDING, 0, h->stateTimer == 0);
            if (AnimIsFinished(&h->anim)) HumSetState(h, HUM_STATE_IDLE);
            break;
        default: break;
    }
}

void FarSideJump(SkarrowWork* w) {
    const BtlWork* bw = gBtlWork;
    // A target at 300 px sends him 40 px inside the left edge, one at 200 px 40 px inside the
    // right edge.
    s32 x = w->h.targetX > 255 * kPx ? (s32(bw->xMin) + 40) * kPx : (s32(bw->xMax) - 40) * kPx;
    SkarrowJumpTo(w, x, MidY());
}

// IDLE's and MOVE's last step.
void AvoidOrFace(SkarrowWork* w) {
    // A successful dodge has already aimed and started a jump, so the random turn is skipped.
    if (PlayerCardAction() && SkarrowTryJumpAway(w)) return;
    HumFaceTarget(&w->h, 8);
}

void Idle(SkarrowWork* w) {
    HumWork* h = &w->h;
    Anim(w, SKARROW_ANIM_STAND, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    // The order sets the priority: a walk on one tick in 150 on average, then getting away from
    // the edge, and only then dodging or turning.
    if (GetRandom() % 150 == 0)
        HumSetState(h, HUM_STATE_MOVE);
    else if (HumIsNearAreaEdge(h, 40))
        SkarrowJumpTo(w, 256 * kPx, MidY());
    else
        AvoidOrFace(w);
}

void Move(SkarrowWork* w) {
    HumWork* h = &w->h;
    Anim(w, SKARROW_ANIM_WALK, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    if (HumMoveToward(h, h->targetX, h->targetY, 358))
        HumSetState(h, HUM_STATE_IDLE);
    else
        AvoidOrFace(w);
}

void Reload(SkarrowWork* w) {
    HumWork* h = &w->h;
    Anim(w, SKARROW_ANIM_STAND, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    if (PlayerCardAction() && SkarrowTryJumpAway(w)) return;
    if (Abs(h->actor.x - h->targetX) <= 64 * kPx) FarSideJump(w);
}

// Distances count from startX, where the move began, not from where he is now. Otherwise the goal
// would run ahead of him on each tick and the step would have no fixed length. TakeCardMove must
// store startX first.
s32 StartFwd(const SkarrowWork* w, s32 d) { return w->startX + HumFwd(&w->h, d); }

void Lunge(SkarrowWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, SKARROW_ANIM_LUNGE, 0, true);
        m4aSongNumStart(199);
    }
    u16 f = AnimGetFrame(&h->anim);
    // He slides during frames 3 to 5 toward a point 64 px ahead of the start, but the blade can
    // hit only in frames 4 and 5.
    if (f >= 3 && f <= 5) Toward(&b->x, StartFwd(w, 64), 3);
    if ((f == 4 || f == 5) && ApplyAttackBox(277, b->x + HumFwd(h, 68), b->y, b->z, 20, 16, 50)) m4aSongNumStart(558);
    if (AnimIsFinished(&h->anim)) Done(w);
}

void Slash(SkarrowWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, SKARROW_ANIM_SLASH, 0, true);
        m4aSongNumStart(198);
    }
    u16 f = AnimGetFrame(&h->anim);
    if (f >= 2) Toward(&b->x, StartFwd(w, 20), 3);
    if (f == 2 && ApplyAttackBox(277, b->x + HumFwd(h, 32), b->y, b->z, 16, 16, 50)) m4aSongNumStart(558);
    if (AnimIsFinished(&h->anim)) Done(w);
}

void DashSlash(SkarrowWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) Anim(w, SKARROW_ANIM_DASH_SLASH, 0, true);
    HumFaceTarget(h, 1);
    u16 f = AnimGetFrame(&h->anim);
    // The animation holds two dashes, at frames 2 and 6. Each takes its own aim on its first tick,
    // 50 px from where he stands toward the target, and keeps it for the rest of that frame.
    if (FirstTick(h, 2) || FirstTick(h, 6)) {
        m4aSongNumStart((GetRandom() & 1) ? 199 : 198);
        u8 a = GetAngle(b->x, b->y, h->targetX, h->targetY);
        w->goalX = b->x + 50 * gSineTable[a];
        w->goalY = b->y - 50 * gSineTable[a + 64];
        MakeOpponentsHittable();
    }
    if (f == 2 || f == 6) {
        Toward(&b->x, w->goalX, 3);
        Toward(&b->y, w->goalY, 3);
        if (ApplyAttackBox(278, b->x + HumFwd(h, 16), b->y, b->z, 32, 24, 70)) m4aSongNumStart(559);
    }
    if (AnimIsFinished(&h->anim)) Done(w);
}

// The throw animation with its after-throw entries; true on the first tick of the throw's frame 6.
bool Throw(SkarrowWork* w, bool restart) {
    HumWork* h = &w->h;
    // The first call of a throw must pass restart, which clears both flags. Later calls return
    // true exactly once, at frame 6, and then carry on with the after-throw animations.
    if (restart) {
        Anim(w, SKARROW_ANIM_THROW, 0, true);
        w->flags &= u16(~(SKARROW_FLAG_BOMB_THROWN | SKARROW_FLAG_POST_THROW_ANIM));
        m4aSongNumStart(198);
        return false;
    }
    if (!(w->flags & SKARROW_FLAG_BOMB_THROWN)) {
        if (FirstTick(h, 6)) {
            // The flag is set together with the true result, so the caller creates its bombs once
            // for each restart, and it also tells the callers that waiting can begin.
            w->flags |= SKARROW_FLAG_BOMB_THROWN;
            return true;
        }
        return false;
    }
    if (!(w->flags & SKARROW_FLAG_POST_THROW_ANIM)) {
        if (AnimIsFinished(&h->anim)) {
            Anim(w, SKARROW_ANIM_AFTER_THROW, 0, true);
            w->flags |= SKARROW_FLAG_POST_THROW_ANIM;
        }
    } else if (AnimIsFinished(&h->anim)) {
        Anim(w, SKARROW_ANIM_AFTER_THROW_LOOP, ANIM_FLAG_LOOP, true);
    }
    return false;
}

SkarrowBombRef ThrowFromHand(SkarrowWork* w, u16 variant) {
    const BtlObj* b = &w->h.actor;
    return SkarrowThrowBomb(w, b->x + HumFwd(&w->h, 50), b->y, b->z - 28 * kPx, HumFacingLeft(&w->h), variant);
}

void BombThrow(SkarrowWork* w) {
    HumWork* h = &w->h;
    if (Throw(w, h->stateTimer == 0)) w->bomb[0] = ThrowFromHand(w, HUM_SKARROW_BOMB_AIMED);
    // The move lasts until the bomb is gone. If no bomb could be created the reference is empty,
    // counts as not live, and the move ends at once.
    if (h->stateTimer > 0 && (w->flags & SKARROW_FLAG_BOMB_THROWN) && !SkarrowBombLive(w->bomb[0])) Done(w);
}

void BombScatter(SkarrowWork* w) {
    HumWork* h = &w->h;
    FollowBoss(h);
    if (Throw(w, h->stateTimer == 0))
        for (SkarrowBombRef& r : w->bomb) r = ThrowFromHand(w, HUM_SKARROW_BOMB_SCATTER);
    if (h->stateTimer == 0 || !(w->flags & SKARROW_FLAG_BOMB_THROWN)) return;
    // One live bomb is enough to keep him in this state; he returns to idle when the whole set has
    // ended.
    for (const SkarrowBombRef& r : w->bomb)
        if (SkarrowBombLive(r)) return;
    Done(w);
}

void BombBarrage(SkarrowWork* w) {
    HumWork* h = &w->h;
    if (h->stateTimer == 0) w->bomb[0] = {};
    // The flag is read before Throw, because a restart clears it and the tests below need its
    // value from the tick before.
    bool thrown = w->flags & SKARROW_FLAG_BOMB_THROWN;
    // Each throw is cut off right after its release and started again. The first throw comes with
    // steps at 0 and the restarts raise it to 5, so six bombs fly in total.
    if (h->stateTimer == 0 || (thrown && h->steps < 5)) {
        if (h->stateTimer > 0) h->steps++;
        Throw(w, true);
        HumFaceTarget(h, 1);
        return;
    }
    if (!thrown) {
        if (Throw(w, false)) w->bomb[0] = ThrowFromHand(w, HUM_SKARROW_BOMB_BARRAGE);
        return;
    }
    Throw(w, false);
    // The single slot is overwritten by each throw, so this waits for the sixth bomb only.
    if (!SkarrowBombLive(w->bomb[0])) Done(w);
}

// The flurry's chase: 16 px short of the target on its side, a sixteenth a frame.
void Chase(SkarrowWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    FollowBoss(h);
    HumFaceTarget(h, 1);
    Toward(&b->x, h->targetX + (b->x > h->targetX ? 16 : -16) * kPx, 4);
    Toward(&b->y, h->targetY, 4);
}

void Flurry(SkarrowWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->state == HUM_SKARROW_STATE_FLURRY) {
        Anim(w, SKARROW_ANIM_FLURRY, ANIM_FLAG_LOOP, h->stateTimer == 0);
        Chase(w);
        // Three blows fall in each loop of the animation, each with its own MakeOpponentsHittable
        // call before the box test.
        if (FirstTick(h, 2) || FirstTick(h, 4) || FirstTick(h, 7)) {
            MakeOpponentsHittable();
            if (ApplyAttackBox(280, b->x + HumFwd(h, 20), b->y, b->z, 20, 20, 50)) m4aSongNumStart(558);
        }
        // After 120 ticks the loop gives way to one finishing slash, which leads on to the scatter
        // of bombs. That last state has no entry in the move table and is reached only from here.
        if (h->stateTimer >= 120) HumSetState(h, HUM_SKARROW_STATE_FLURRY_FINISH);
        return;
    }
    Anim(w, SKARROW_ANIM_SLASH, 0, h->stateTimer == 0);
    Chase(w);
    if (FirstTick(h, 3)) {
        MakeOpponentsHittable();
        if (ApplyAttackBox(281, b->x + HumFwd(h, 20), b->y, b->z, 20, 20, 50)) m4aSongNumStart(558);
    }
    if (h->stateTimer > 0 && AnimIsFinished(&h->anim)) HumSetState(h, HUM_SKARROW_STATE_BOMB_SCATTER);
}

void TakeCardMove(SkarrowWork* w) {
    HumWork* h = &w->h;
    u32 move;
    if (!HumResolveTracedCardMove(h, &move)) return;
    // The start position and the step count belong to one move, so both are reset before its state
    // is entered: the lunge and the slash measure from startX, and the barrage counts its throws
    // in steps.
    w->startX = h->actor.x;
    h->steps = 0;
    HumEnterMoveState(h, SkarrowStateForMove(move));
}

void Init(void* work, const void*) {
    SkarrowWork* w = static_cast<SkarrowWork*>(work);
    HumWork* h = &w->h;
    TaskCreate(&gBtlWork->taskPools[BTL_POOL_ACTORS], &sTaskDescHumSkarrowMoon, nullptr);
    HumInit(h, &gHumDefs[HUM_DEF_SKARROW]);
    h->actor.flags |= BTLOBJ_FLAG_IMMUNE_THUNDER;
    UseRecipe(w, GetRandom() & 1);
    h->flags |= HUM_FLAG_BOSS_DEATH;
    w->speed = 0;
    w->playerSlide = w->slide = 0;
    w->angle = w->rollLevel = 0;
    w->flags = 0;
    w->goalX = h->actor.x, w->goalY = h->actor.y;
    w->startX = h->actor.x;
    w->bombSerial = 0;
    for (SkarrowBombRef& r : w->bomb) r = {};
    // The bombs live in a pool inside his own work, so his Update, Draw and Destroy have to run
    // it; they move only when he does.
    TaskPoolInit(&w->bombs, SKARROW_BOMB_POOL);
    w->params = HumGetCardParams(gBtlWork->battleId);
    Anim(w, SKARROW_ANIM_STAND, ANIM_FLAG_LOOP);
}

u8 Update(void* work, Task*) {
    SkarrowWork* w = static_cast<SkarrowWork*>(work);
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    GetEnemyTargetPosition(b, &h->targetX, &h->targetY, &h->targetZ);
    if (HumUpdateReaction(h) == BTL_REACTION_CARD_ACTION) {
        // The entry code of the moves looks for stateTimer 0, so the count of the interrupted
        // state must not carry over.
        h->stateTimer = 0;
        TakeCardMove(w);
    }
    if (HumDecidesNewRecipe(h, w->params)) UseRecipe(w, GetRandom() & 1);
    u32 state = h->state;
    switch (state) {
        case HUM_STATE_IDLE: Idle(w); break;
        case HUM_STATE_HURT:
        case HUM_STATE_CARD_BROKEN:
        case HUM_STATE_STUNNED:
        case HUM_STATE_GRAVITY: Anim(w, SKARROW_ANIM_HURT, 0); break;
        case HUM_STATE_DEFEATED:
            Anim(w, SKARROW_ANIM_HURT, 0);
            // SkarrowRoll stops touching the rotation once he has no hp, so the deck would stay
            // tilted if it were not levelled here.
            gBtlWork->rotation = 0;
            break;
        case HUM_STATE_MOVE: Move(w); break;
        case HUM_STATE_ENTER:
        case HUM_STATE_USE_ITEM: Anim(w, SKARROW_ANIM_STAND, ANIM_FLAG_LOOP); break;
        case HUM_STATE_RELOAD: Reload(w); break;
        case HUM_SKARROW_STATE_JUMP_CROUCH:
        case HUM_SKARROW_STATE_JUMP_AIR:
        case HUM_SKARROW_STATE_JUMP_LAND: Jump(w); break;
        case HUM_SKARROW_STATE_LUNGE: Lunge(w); break;
        case HUM_SKARROW_STATE_SLASH: Slash(w); break;
        case HUM_SKARROW_STATE_DASH_SLASH: DashSlash(w); break;
        case HUM_SKARROW_STATE_BOMB_THROW: BombThrow(w); break;
        case HUM_SKARROW_STATE_FLURRY:
        case HUM_SKARROW_STATE_FLURRY_FINISH: Flurry(w); break;
        case HUM_SKARROW_STATE_BOMB_SCATTER: BombScatter(w); break;
        case HUM_SKARROW_STATE_BOMB_BARRAGE: BombBarrage(w); break;
        default: break;
    }
    // A state entered during this tick is not counted, so its first-tick code still finds the
    // timer at its start.
    if (h->state == state && state >= HUM_STATE_OWN) h->stateTimer++;
    // The roll runs after the state has moved him, so the slide adds to that movement, and before
    // the final update publishes the position.
    SkarrowRoll(w);
    TaskPoolUpdate(&w->bombs);
    return HumUpdateAndPublish(h);
}

void Draw(void* work) {
    SkarrowWork* w = static_cast<SkarrowWork*>(work);
    TaskPoolDraw(&w->bombs);
    HumDraw(&w->h);
}

void Destroy(void* work) {
    SkarrowWork* w = static_cast<SkarrowWork*>(work);
    TaskPoolDestroy(&w->bombs);
    HumReleaseResources(&w->h);
    // The rotation belongs to the battle and outlives this task, so it is put back to level,
    // unless the battle's work is already gone.
    if (gBtlWork) gBtlWork->rotation = 0;
}

// airborne, without hp, stopped or in a card action: no slide.
bool Sliding(const BtlObj* o, bool airborne, bool cardAction) {
    return o && !airborne && o->hp > 0 && o->badStatus != BAD_STATUS_STOP && !cardAction;
}

}  // namespace

u8 SkarrowRollRotation(u16 angle, u16 level) {
    // Half the angle is used, so one full swing takes 512 ticks. The u8 cast wraps a tilt to the
    // other side: level 1 at the lowest sine gives -4, stored as 252.
    return u8(sHumSkarrowRollAmplitudes[level & 7] * gSineTable[(angle / 2) % 256] / 256);
}

void SkarrowRoll(SkarrowWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    BtlWork* bw = gBtlWork;
    if (b->hp <= 0) return;
    bw->rotation = SkarrowRollRotation(w->angle, w->rollLevel);
    w->angle++;
    // The level changes only when a swing is complete and the sine is back at 0, so a new
    // amplitude does not make the deck jump.
    if (w->angle % 512 == 0) w->rollLevel = w->rollLevel >= 7 ? 1 : u16(w->rollLevel + 1);
    // The difference turns the wrapped rotation back into a signed tilt. A difference of 4 gives
    // 256, a slide of up to 1 px a tick.
    const s32 tilt = 64 * GetAngleDiff(bw->rotation, 0);
    BtlObj* p = bw->actor;
    if (!Sliding(p, bw->flags & BTL_FLAG_PLAYER_AIRBORNE, PlayerCardAction())) {
        // Dropping the slide to 0 means that after a jump or a card he starts from rest and
        // gathers speed again.
        w->playerSlide = 0;
    } else {
        // A sixteenth of the gap is added each tick: toward 256 the slide goes 16, then 31, and
        // settles at 241, where the rest divides to 0.
        w->playerSlide += (tilt - w->playerSlide) / 16;
        p->x -= w->playerSlide;
    }
    if (!Sliding(b, b->z < 0, bw->flags & BTL_FLAG_OPPONENT_CARD_ACTION)) {
        w->slide = 0;
    } else {
        w->slide += (tilt - w->slide) / 16;
        b->x -= w->slide;
    }
}

u16 SkarrowBackdropColour(u32 mode, s32 c) {
    if (c <= 0) return kBackdropRest;
    if (c > 31) c = 31;
    // Blue starts from the resting 9 and rises with the amount until it hits the limit of 31 at
    // 22, so a fade begins without a step in colour.
    const s32 d = c >= 22 ? 31 : c + 9;
    auto rgb = [](s32 r, s32 g, s32 b) { return u16(r | g << 5 | b << 10); };
    switch (mode) {
        case FADE_MODE_RED: return rgb(c, 0, 9);
        case FADE_MODE_GREEN: return rgb(0, c, 9);
        case FADE_MODE_BLUE: return rgb(0, 0, d);
        case FADE_MODE_WHITE:
        case FADE_MODE_ADD_WHITE:
        case FADE_MODE_WHITE_BLEND: return rgb(c, c, d);
        // Other modes, black among them, darken the resting blue and reach 0 at an amount of 9.
        default: return rgb(0, 0, 9 - c > 0 ? 9 - c : 0);
    }
}

s32 SkarrowStateForMove(u32 move) {
    switch (move) {
        case MOVE_BOSS_A: return HUM_SKARROW_STATE_SLASH;
        case MOVE_BOSS_B: return HUM_SKARROW_STATE_DASH_SLASH;
        case MOVE_BOSS_C: return HUM_SKARROW_STATE_LUNGE;
        case MOVE_BOSS_D: return HUM_SKARROW_STATE_BOMB_THROW;
        case kMoveSkarrowFlurry: return HUM_SKARROW_STATE_FLURRY;
        case kMoveSkarrowBarrage: return HUM_SKARROW_STATE_BOMB_BARRAGE;
        default: return -1;
    }
}

void SkarrowJumpOffset(SkarrowWork* w, s32 distance, s32 speed) {
    HumWork* h = &w->h;
    w->goalX = h->actor.x - HumFwd(h, distance);
    w->goalY = h->actor.y;
    w->speed = -speed;
    HumSetState(h, HUM_SKARROW_STATE_JUMP_CROUCH);
}

void SkarrowJumpTo(SkarrowWork* w, s32 x, s32 y) {
    w->goalX = x;
    w->goalY = y;
    w->speed = -kTakeOff;
    HumSetState(&w->h, HUM_SKARROW_STATE_JUMP_CROUCH);
}

bool SkarrowTryJumpAway(SkarrowWork* w) {
    HumWork* h = &w->h;
    GetEnemyTargetPosition(&h->actor, &h->targetX, &h->targetY, &h->targetZ);
    // He turns to the target first because SkarrowJumpOffset jumps backwards from his facing; with
    // a stale facing he could hop toward the player.
    HumFaceTarget(h, 1);
    // An offset and width of 256 cover 0 to 512 px in front of the player, so he dodges only when
    // the player faces him and is within 256 px in y.
    if (!HumIsInPlayerReach(h, 256, 256, 256)) return false;
    const BtlObj* p = gBtlWork->actor;
    if (gBtlWork->flags & BTL_FLAG_PLAYER_AIRBORNE) {
        SkarrowJumpOffset(w, 99, 640);
    } else if (GetRandom() & 1) {
        bool left = p && (p->flags & BTLOBJ_FLAG_FACING_LEFT);
        s32 px = p ? p->x : h->targetX;
        // The landing point is 40 px behind the player: to the right of one who faces left, to the
        // left of one who faces right.
        SkarrowJumpTo(w, px + (left ? 40 : -40) * kPx, h->targetY);
    } else {
        SkarrowJumpOffset(w, 80, 1280);
    }
    return true;
}

SkarrowBombRef SkarrowThrowBomb(SkarrowWork* w, s32 x, s32 y, s32 z, bool facingLeft, u16 variant) {
    const SkarrowBombArgs a = {x, y, z, s16(facingLeft ? 1 : 0), variant, ++w->bombSerial};
    Task* t = TaskCreate(&w->bombs, &sTaskDescHumSkarrowBomb, &a);
    // If no task could be created the caller gets an empty reference, which SkarrowBombLive
    // reports as not live.
    if (!t) return {};
    return {t, a.serial};
}

bool SkarrowBombLive(const SkarrowBombRef& ref) {
    Task* t = ref.task;
    // The name is checked before the cast, since the work can be read as a bomb only if the task
    // is one. The serial then tells this bomb from a later one that took over the same task slot.
    if (!IsTaskActiveNamed(t, sTaskDescHumSkarrowBomb.name) || !t->work) return false;
    return static_cast<const SkarrowBombWork*>(static_cast<void*>(t->work))->serial == ref.serial;
}

extern const TaskDesc gTaskDescHumSkarrow = {"task_hum_skarrow", Init, Update, Draw, Destroy, sizeof(SkarrowWork)};
