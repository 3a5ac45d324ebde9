// The rock boss of battle 167 on the humanoid frame: the short hurt, the
// combo and its finisher, the thrown and recalled weapon, the quake's tilt
// and the boulder; the three sub-tasks.
#include "bos/hum_grummond.h"

#include "bos/bos.h"
#include "bos_defs.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "card/card_play.h"
#include "card/card_sleight.h"
#include "engine_math.h"
#include "hum_card_params.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

namespace {

// Runs a boss as a state machine whose attacks are timed by animation frames. Update reads the
// reaction, turns a card move into a state, runs that state's handler, then steps the hover, the
// tilt and the pool of sub-tasks. Handlers launch the weapon and boulder into that pool and keep a
// handle in w->task, so that a later state can wait for the object to end. The boulder is told to
// shatter through BTL_FLAG_BONUS_CONDITION in the shared battle work, and every sub-task ends
// itself once the opponent's card action is over. Positions are 24.8 and negative z is up.
constexpr s32 kPx = 256;

const u32 sHumGrummondStockMoves[3] = {MOVE_BOSS_A, MOVE_BOSS_B, MOVE_BOSS_A};
// Pixels for animation frames 3 to 7, x counted forward. The full rows add up to 9 + 13 + 6 + 0 -
// 21 = 7 in x and 0 in y. When the finisher takes over on frame 6 the last entry is not applied,
// so the boss stays 28 px forward and 6 px along y.
const s32 sComboStepX[5] = {9, 13, 6, 0, -21};
const s32 sComboStepY[5] = {0, 0, 6, 0, -6};
const s32 sQuakeShake[4] = {64, 48, 32, 16};

const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
bool WarpBreakOn() {
    const BtlWork* d = gDorranBtlWork;
    return d && d->ucEffect == UC_EFFECT_WARP_BREAK;
}
// The warp-break effect: one use for each part of the combo.
void SpendWarpBreak() {
    BtlWork* d = gDorranBtlWork;
    // WarpBreakOn() has to come first, because it is also the null check for d. The count stops at
    // zero.
    if (WarpBreakOn() && d->ucEffectCount > 0) d->ucEffectCount--;
}
bool CardActionOn() { return gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION; }

// Handlers call this on every update for looping poses, so a restart has to be asked for. An
// attack asks for it on its first frame, so that using the same animation twice in a row begins
// again at frame 0.
void Anim(GrummondWork* w, u16 role, u16 flags, bool restart = false) {
    if (role >= HUM_GRUMMOND_ANIM_COUNT) {
        PortLog("battle: rock boss animation %u past its %u entries", unsigned(role),
                unsigned(HUM_GRUMMOND_ANIM_COUNT));
        return;
    }
    HumSetAnim(&w->h, gHumGrummondAnimDefs, role, flags);
    if (restart) AnimReset(&w->h.anim);
}
// True only on the tick a frame begins, which makes a hit, sound or launch tied to that frame
// happen once however long the frame is held.
bool FirstTick(const HumWork* h, u16 frame) { return AnimGetFrame(&h->anim) == frame && h->anim.timer == 0; }
void Done(GrummondWork* w) { HumReturnToIdle(&w->h); }
void SubTrace(const char* sub, const char* name) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_hum_grummond %s state %s", unsigned(gFrameCounter), sub, name);
}
// An entry past the table is logged and replaced by 0, so the animation is started with a valid
// entry in either case.
void InitSubAnim(AnimState* a, u16 entry, u16 flags) {
    AnimInit(a, static_cast<const AnimTableEntry*>(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_SUB_ANIMS))),
             static_cast<const AnimGfxEntry*>(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_SUB_GFX))));
    if (entry >= HUM_GRUMMOND_SUB_ANIM_COUNT) {
        PortLog("battle: rock boss sub-object animation %u past its %u entries", unsigned(entry),
                unsigned(HUM_GRUMMOND_SUB_ANIM_COUNT));
        entry = 0;
    }
    AnimStart(a, entry, flags);
}
ObjPalette* BossPalette() { return LoadObjPalette(RomPtr(HumPaletteAddr(HUM_DEF_GRUMMOND)), 32); }

// A 16x8 ground shadow.
const u16 kShadowSprite[4] = {1, u16((-4 & 0xFF) | (1 << 14)), u16((-8 & 0x1FF) | (0 << 14)), 0};
// Drawn at z 0 whatever the height of its owner, so it stays on the ground below it.
void DrawShadow(ObjTiles* tiles, ObjPalette* palette, s32 x, s32 y, ObjAffine* affine, u16 depth) {
    if (!tiles) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, 0);
    DrawSprite(sx, sy, kShadowSprite, tiles, palette, affine, 0x800, depth);
}
// Callers with a matrix mirror through a negative x scale, so the flip flag is set only without
// one. The depth drops by 4 for each pixel of y, the same step as the body's sort key, and the
// base places the object relative to the body's 0xEFFF.
void DrawAt(const AnimState* a, ObjTiles* tiles, ObjPalette* palette, s32 x, s32 y, s32 z, bool facingLeft,
            ObjAffine* affine, u16 base) {
    const u16* gfx = AnimGetGfx(a);
    if (!gfx || !tiles) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, z);
    u16 flags = GetBattleSpritePriorityFlags(y);
    if (!facingLeft && !affine) flags |= SPRITE_FLAG_HFLIP;
    DrawSprite(sx, sy, gfx, tiles, palette, affine, flags, u16(base - 4 * (y >> 8)));
}

// --- thrown weapon -------------------------------------------------------------

const char* const kTmhStates[] = {"FLY", "BOUNCE"};

void TmhInit(void* work, const void* arg) {
    GruTmhWork* t = static_cast<GruTmhWork*>(work);
    const GruSubArgs* a = static_cast<const GruSubArgs*>(arg);
    t->palette = BossPalette();
    t->tiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_WEAPON_TILES)), 1024);
    InitSubAnim(&t->anim, 0, ANIM_FLAG_LOOP);
    t->facingLeft = a->facingLeft ? 1 : 0;
    t->x = a->x, t->y = a->y, t->z = a->z;
    // The landing point is fixed at launch: up to 32 px off the target in x and 16 px in y, so a
    // target that moves away can be missed.
    t->targetX = gBtlWork->targetX + (s32(GetRandom() % 65) - 32) * kPx;
    t->targetY = gBtlWork->targetY + (s32(GetRandom() % 33) - 16) * kPx;
    t->state = HUM_GRU_TMH_STATE_FLY;
    t->timer = 0;
    t->done = 0;
    t->flyLeft = 0;
    // With 64 added on each update the rise lasts 2432 / 64 = 38 updates and gains 47424 units,
    // about 185 px above the launch height.
    t->vz = -2432;
    t->shadowTiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_SHADOW_TILES)), 256);
    t->shadowPalette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_SHADOW_PALETTE)), 32);
    m4aSongNumStart(689);
    SubTrace("weapon", kTmhStates[0]);
}

bool TmhStrike(const GruTmhWork* t) {
    if (!ApplyAttackBox(326, t->x, t->y, t->z, 16, 12, 16)) return false;
    m4aSongNumStart(691);
    return true;
}

// Flies to the stored point until it hits or lands, then bounces sideways across the field. In the
// bounce a hit does not end the movement, and y follows the live target instead of the stored one.
// Returning 0 ends the task, and the boss waits for that before the recall.
u8 TmhUpdate(void* work, Task*) {
    GruTmhWork* t = static_cast<GruTmhWork*>(work);
    if (!CardActionOn() || t->done) return 0;
    const BtlWork* bw = gBtlWork;
    if (t->state == HUM_GRU_TMH_STATE_FLY) {
        // Covers a sixteenth of the remaining distance on each update, so the weapon starts fast
        // and slows as it nears the point.
        t->x += (t->targetX - t->x) >> 4;
        t->y += (t->targetY - t->y) >> 4;
        t->z += t->vz;
        t->vz += 64;
        bool bounce = TmhStrike(t);
        if (!bounce && t->z >= 0) {
            t->z = 0;
            m4aSongNumStart(690);
            bounce = true;
        }
        if (bounce) {
            t->state = HUM_GRU_TMH_STATE_BOUNCE;
            t->timer = 0;
            SubTrace("weapon", kTmhStates[1]);
        }
    } else {
        if (t->timer == 0) {
            // After a landing vz is positive, and this sends the weapon up at half speed. After a
            // hit on the way up vz is negative, and it sends the weapon down instead.
            t->vz = -t->vz / 2;
            t->flyLeft = bw->targetX < t->x ? 1 : 0;
        }
        // The margin of 32 px lets the weapon leave the field before it ends. The task is still
        // updated this once and returns 0 on the next update.
        if (t->x < (s32(bw->xMin) - 32) * kPx || t->x > (s32(bw->xMax) + 32) * kPx) t->done = 1;
        t->x += t->flyLeft ? -4 * kPx : 4 * kPx;
        t->y += (bw->targetY - t->y) >> 4;
        t->z += t->vz;
        t->vz += 64;
        TmhStrike(t);
        if (t->z >= 0) {
            t->z = 0;
            m4aSongNumStart(690);
            t->vz = -t->vz / 2;
        }
        t->timer++;
    }
    t->gfx = AnimUpdate(&t->anim);
    return 1;
}

void TmhDraw(void* work) {
    GruTmhWork* t = static_cast<GruTmhWork*>(work);
    DrawAt(&t->anim, t->tiles, t->palette, t->x, t->y, t->z, t->facingLeft, nullptr, 0xEFFC);
    ObjAffine* affine = nullptr;
    if (t->z < 0) {
        // The shadow shrinks with height: at 100 px up the scale is 156, and the cap of 180 keeps
        // it from going below 76.
        s32 up = -t->z / kPx, scale = 256 - (up > 180 ? 180 : up);
        affine = AllocObjAffine(0, scale, scale, 0);
    }
    DrawShadow(t->shadowTiles, t->shadowPalette, t->x, t->y, affine, 0xFFF0);
}

void TmhDestroy(void* work) {
    GruTmhWork* t = static_cast<GruTmhWork*>(work);
    ReleaseObjGfx(&t->tiles, &t->palette);
    ReleaseObjGfx(&t->shadowTiles, &t->shadowPalette);
    t->tiles = t->shadowTiles = nullptr;
    t->palette = t->shadowPalette = nullptr;
}

// --- recalled weapon -----------------------------------------------------------

void Tmh0Init(void* work, const void* arg) {
    GruTmh0Work* t = static_cast<GruTmh0Work*>(work);
    const GruSubArgs* a = static_cast<const GruSubArgs*>(arg);
    t->palette = BossPalette();
    t->tiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_WEAPON_TILES)), 1024);
    InitSubAnim(&t->anim, 2, ANIM_FLAG_LOOP);
    t->facingLeft = a->facingLeft ? 1 : 0;
    t->x = a->x, t->y = a->y, t->z = a->z;
    t->scale = 10;
    t->steps = 21;
    m4aSongNumStart(692);
}
u8 Tmh0Update(void* work, Task*) {
    GruTmh0Work* t = static_cast<GruTmh0Work*>(work);
    if (!CardActionOn()) return 0;
    ApproachValue(&t->scale, 256, t->steps);
    // The steps left are passed to the approach before they are counted down. From 21 the weapon
    // lives through 20 updates and ends on the 21st, when the count reaches 0.
    if (--t->steps <= 0) return 0;
    AnimUpdate(&t->anim);
    return 1;
}
void Tmh0Draw(void* work) {
    GruTmh0Work* t = static_cast<GruTmh0Work*>(work);
    ObjAffine* affine = nullptr;
    // Only the width grows, from 10 towards 256, while the height stays at 256. The sign of the x
    // scale carries the facing, because DrawAt does not flip a sprite that has a matrix.
    if (t->scale != 256) affine = AllocObjAffine(0, t->facingLeft ? t->scale : -t->scale, 256, 0);
    DrawAt(&t->anim, t->tiles, t->palette, t->x, t->y, t->z, t->facingLeft, affine, 0xEFF4);
}
void Tmh0Destroy(void* work) {
    GruTmh0Work* t = static_cast<GruTmh0Work*>(work);
    ReleaseObjGfx(&t->tiles, &t->palette);
}

// --- boulder -------------------------------------------------------------------

const char* const kRockStates[] = {"EMERGE", "EMERGE_WAIT", "LIFT", "HOLD", "SMASH_WAIT", "SHATTER", "SCATTER"};
void RockTo(GruRockWork* r, u16 state) {
    r->state = state;
    SubTrace("boulder", kRockStates[state % 7]);
}
// The pieces have tiles of their own but share one palette, so that is released once, after the
// loop. Pointers and count are cleared so that a later call does not release them again.
void RockRelease(GruRockWork* r) {
    for (u16 i = 0; i < r->rockCount && i < GRU_ROCK_PIECES; i++) {
        ReleaseObjTiles(r->tiles[i]);
        r->tiles[i] = nullptr;
    }
    ReleaseObjPalette(r->palette);
    r->palette = nullptr;
    r->rockCount = 0;
}
// Entry 0 takes the first palette and animation 3, entry 1 the palette 32 bytes further on and
// animation 4. The old graphics are released before the new ones are loaded.
void RockSprite(GruRockWork* r, u16 entry) {
    RockRelease(r);
    r->palette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_ROCK_PALETTE) + 32u * (entry & 1)), 32);
    r->tiles[0] = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_ROCK_TILES)), 3520);
    InitSubAnim(&r->anim[0], u16(3 + entry), 0);
    r->rockCount = 1;
}

void RockInit(void* work, const void* arg) {
    GruRockWork* r = static_cast<GruRockWork*>(work);
    const GruSubArgs* a = static_cast<const GruSubArgs*>(arg);
    r->facingLeft = a->facingLeft ? 1 : 0;
    r->x = a->x, r->y = a->y, r->z = a->z;
    r->rockCount = 0;
    // RockSprite releases before it loads, so the palette and tile pointers need a known value
    // before the first update.
    r->palette = nullptr;
    for (auto& t : r->tiles) t = nullptr;
    r->shadowTiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_SHADOW_TILES)), 256);
    r->shadowPalette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_SHADOW_PALETTE)), 32);
    r->blinking = 0;
    r->timer = 0;
    RockTo(r, HUM_GRU_ROCK_STATE_EMERGE);
}

// Swaps the single sprite for the pieces, which start within 8 px of the boulder on each axis.
// RockRelease has to run first: it uses the old rockCount, and the loop overwrites tiles[0].
void Shatter(GruRockWork* r) {
    RockRelease(r);
    r->palette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_ROCK_PALETTE)), 32);
    for (int i = 0; i < GRU_ROCK_PIECES; i++) {
        r->tiles[i] = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_GRUMMOND_PIECE_TILES)), 192);
        InitSubAnim(&r->anim[i], u16(GetRandom() % 5 + 5), 3);
        GruRockSub& s = r->sub[i];
        s.x = r->x + (s32(GetRandom() % 17) - 8) * kPx;
        s.y = r->y + (s32(GetRandom() % 17) - 8) * kPx;
        s.z = r->z + (s32(GetRandom() % 17) - 8) * kPx;
        // 768 to 2048, or 3 to 8 px an update, in the direction the boulder faces; vy below
        // spreads the pieces by up to 4 px either way.
        const s32 vx = s32(GetRandom() % 1281) + 768;
        s.vx = r->facingLeft ? -vx : vx;
        s.vy = s32(GetRandom() % 2049) - 1024;
        // About half the pieces are thrown up at 256 to 2048, and the rest start downwards at 768.
        s.vz = (GetRandom() & 1) ? -s32(GetRandom() % 1793) - 256 : 768;
        s.hasHit = 0;
    }
    r->rockCount = GRU_ROCK_PIECES;
    r->timer = 0;
    RockTo(r, HUM_GRU_ROCK_STATE_SCATTER);
}

void Scatter(GruRockWork* r) {
    // Pieces move and hit while the timer is 0 to 79. From 80 on they stand still, do no harm and
    // are drawn on even ticks only, until RockUpdate ends the task at 101.
    if (r->timer >= 80) r->blinking = 1;
    if (r->blinking) return;
    MakeOpponentsHittable();
    for (GruRockSub& s : r->sub) {
        s.x += s.vx;
        s.y += s.vy;
        s.z += s.vz;
        s.vz += 64;
        if (s.z >= 0) {
            s.z = 0;
            // A bounce keeps roughly half the speed: falling at 1024, vz is 1088 after gravity and
            // becomes -(1088 + 64) / 2 = -576.
            s.vz = -(s.vz + 64) / 2;
        }
        s32 x = s.x, y = s.y;
        // The old coordinates tell which edge was met, so only the blocked axis is reversed and a
        // piece can slide along a wall.
        if (ClampBattlePosition(&s.x, &s.y, 0, 0)) {
            if (s.x != x) s.vx = -s.vx;
            if (s.y != y) s.vy = -s.vy;
        }
        // hasHit limits each piece to one hit, while other pieces can still land theirs.
        if (!s.hasHit && ApplyAttackBox(328, s.x, s.y, s.z, 4, 4, 4)) {
            m4aSongNumStart(545);
            s.hasHit = 1;
        }
    }
}

u8 RockUpdate(void* work, Task*) {
    GruRockWork* r = static_cast<GruRockWork*>(work);
    if (!CardActionOn()) return 0;
    switch (r->state) {
        case HUM_GRU_ROCK_STATE_EMERGE:
            RockSprite(r, 0);
            RockTo(r, HUM_GRU_ROCK_STATE_EMERGE_WAIT);
            break;
        case HUM_GRU_ROCK_STATE_EMERGE_WAIT:
        case HUM_GRU_ROCK_STATE_SMASH_WAIT:
            // Moves on by number, so each waiting state must stand directly before its successor
            // in the enum, and kRockStates must keep the same order.
            if (AnimIsFinished(&r->anim[0])) RockTo(r, u16(r->state + 1));
            break;
        case HUM_GRU_ROCK_STATE_LIFT:
            RockSprite(r, 1);
            r->z -= 64 * kPx;
            RockTo(r, HUM_GRU_ROCK_STATE_HOLD);
            break;
        case HUM_GRU_ROCK_STATE_HOLD:
            // The signal comes from Rock, which sets the flag when the smash animation starts.
            // Until then the boulder hangs where LIFT put it, 64 px up.
            if (gBtlWork->flags & BTL_FLAG_BONUS_CONDITION) {
                m4aSongNumStart(696);
                RockTo(r, HUM_GRU_ROCK_STATE_SHATTER);
            }
            break;
        case HUM_GRU_ROCK_STATE_SHATTER: Shatter(r); break;
        default:
            Scatter(r);
            if (r->timer > 100) return 0;
            r->timer++;
            break;
    }
    if (!r->blinking)
        for (u16 i = 0; i < r->rockCount && i < GRU_ROCK_PIECES; i++) AnimUpdate(&r->anim[i]);
    return 1;
}

void RockDraw(void* work) {
    GruRockWork* r = static_cast<GruRockWork*>(work);
    if (r->blinking && (r->timer & 1)) return;
    // A count of 1 means the whole boulder, placed by the task's own position. The pieces have
    // positions of their own in sub[], and only they get shadows.
    if (r->rockCount == 1) {
        DrawAt(&r->anim[0], r->tiles[0], r->palette, r->x, r->y, r->z, r->facingLeft, nullptr, 0xEFFA);
        return;
    }
    for (u16 i = 0; i < r->rockCount && i < GRU_ROCK_PIECES; i++) {
        const GruRockSub& s = r->sub[i];
        DrawAt(&r->anim[i], r->tiles[i], r->palette, s.x, s.y, s.z, r->facingLeft, nullptr, 0xEFFA);
        DrawShadow(r->shadowTiles, r->shadowPalette, s.x, s.y, nullptr, 0xFFFE);
    }
}

void RockDestroy(void* work) {
    GruRockWork* r = static_cast<GruRockWork*>(work);
    ReleaseObjGfx(&r->shadowTiles, &r->shadowPalette);
    if (r->rockCount) RockRelease(r);
}

}  // namespace

extern const TaskDesc sTaskDescHumGruTmh = {"task_hum_gru_tmh", TmhInit,           TmhUpdate, TmhDraw,
                                            TmhDestroy,         sizeof(GruTmhWork)};
extern const TaskDesc sTaskDescHumGruTmh0 = {"task_hum_gru_tmh0", Tmh0Init,           Tmh0Update, Tmh0Draw,
                                             Tmh0Destroy,         sizeof(GruTmh0Work)};
extern const TaskDesc sTaskDescHumGruRock = {"task_hum_gru_rock", RockInit,           RockUpdate, RockDraw,
                                             RockDestroy,         sizeof(GruRockWork)};

namespace {

// --- the boss ------------------------------------------------------------------

Task* Create(GrummondWork* w, const TaskDesc* desc, s32 dx, s32 dz, s32 z) {
    // dx is measured forward, so one call serves both facings. dz is in pixels and is subtracted
    // because up is negative: the throw passes 96 to release the weapon 96 px above the boss's z.
    const BtlObj* b = &w->h.actor;
    const GruSubArgs a = {b->x + HumFwd(&w->h, dx), b->y, z - dz * kPx, HumFacingLeft(&w->h) ? 1 : 0};
    return TaskCreate(&w->tasks, desc, &a);
}
// Checks the name along with the handle, so the boss waits for the kind of sub-task it launched.
bool SubRuns(const GrummondWork* w, const TaskDesc* desc) { return IsTaskActiveNamed(w->task, desc->name); }

// The first swing. Only a hit on frame 5 leads on to ComboFinish; after a miss the animation plays
// out and the boss returns to idle.
void Combo(GrummondWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, GRUMMOND_ANIM_COMBO, 0, true);
        w->flags &= u16(~(GRUMMOND_FLAG_ATTACK_HIT | GRUMMOND_FLAG_COMBO_FOLLOWUP));
        SpendWarpBreak();
    }
    const u16 f = AnimGetFrame(&h->anim);
    // Each step is applied once, on the tick its frame begins. The x step is dropped if the
    // animation has already finished, the y step is not.
    if (h->anim.timer == 0 && f >= 3 && f <= 7) {
        if (!AnimIsFinished(&h->anim)) b->x += HumFacingLeft(h) ? -GrummondComboStepX(f) : GrummondComboStepX(f);
        b->y += GrummondComboStepY(f);
    }
    if (FirstTick(h, 5)) {
        MakeOpponentsHittable();
        if (ApplyAttackBox(324, b->x + HumFwd(h, 60), b->y, b->z, 24, 20, 30)) {
            m4aSongNumStart(688);
            w->flags |= GRUMMOND_FLAG_ATTACK_HIT;
        }
    }
    if ((w->flags & GRUMMOND_FLAG_ATTACK_HIT) && f == 6 && h->anim.timer == 19) {
        w->flags |= GRUMMOND_FLAG_COMBO_FOLLOWUP;
        h->steps++;
        HumSetState(h, HUM_GRUMMOND_STATE_COMBO_FINISH);
        h->stateTimer = -1;  // its first frame is the next
        return;
    }
    if (h->stateTimer > 0 && AnimIsFinished(&h->anim)) Done(w);
}

void ComboFinish(GrummondWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, GRUMMOND_ANIM_COMBO_FINISH, 0, true);
        w->flags &= u16(~GRUMMOND_FLAG_ATTACK_HIT);
        SpendWarpBreak();
    }
    if (FirstTick(h, 1)) {
        MakeOpponentsHittable();
        // The effect's use was already spent on the first frame, but WarpBreakOn() looks at the
        // effect and not at its count, so the last use can still select attack 329.
        if (ApplyAttackBox(WarpBreakOn() ? 329 : 325, b->x + HumFwd(h, 40), b->y, b->z, 24, 20, 55))
            m4aSongNumStart(688);
    }
    if (h->stateTimer > 0 && AnimIsFinished(&h->anim)) {
        b->x += HumFwd(h, 25);
        Anim(w, GRUMMOND_ANIM_STAND, ANIM_FLAG_LOOP);
        Done(w);
    }
}

// Handles both halves of the attack. The throw state outlasts its own animation if need be,
// because it leaves only when the thrown weapon has ended.
void Axe(GrummondWork* w) {
    HumWork* h = &w->h;
    const bool first = h->stateTimer == 0;
    if (h->state == HUM_GRUMMOND_STATE_AXE_THROW) {
        if (first) {
            Anim(w, GRUMMOND_ANIM_THROW, 0, true);
            w->flags &= u16(~GRUMMOND_FLAG_WEAPON_THROWN);
            w->task = nullptr;
            m4aSongNumStart(287);
        }
        // The flag keeps the weapon from being created twice, and it separates "not thrown yet"
        // from "thrown and gone", which w->task alone could not tell apart.
        if (!(w->flags & GRUMMOND_FLAG_WEAPON_THROWN)) {
            if (AnimGetFrame(&h->anim) == 3 && h->anim.timer == 2) {
                w->task = Create(w, &sTaskDescHumGruTmh, 24, 96, h->actor.z);
                w->flags |= GRUMMOND_FLAG_WEAPON_THROWN;
            }
        } else if (!SubRuns(w, &sTaskDescHumGruTmh)) {
            HumSetState(h, HUM_GRUMMOND_STATE_AXE_RECALL);
            h->stateTimer = -1;
        }
        return;
    }
    if (first) Anim(w, GRUMMOND_ANIM_RECALL, 0, true);
    // No handle is kept for the returning weapon, since the recall ends with the boss's own
    // animation.
    if (AnimGetFrame(&h->anim) == 2 && h->anim.timer == 10) Create(w, &sTaskDescHumGruTmh0, 7, 0, h->actor.z);
    if (!first && AnimIsFinished(&h->anim)) Done(w);
}

void Rock(GrummondWork* w) {
    HumWork* h = &w->h;
    const bool first = h->stateTimer == 0;
    BtlWork* bw = gBtlWork;
    if (h->state == HUM_GRUMMOND_STATE_ROCK_RAISE) {
        if (first) {
            m4aSongNumStart(286);
            Anim(w, GRUMMOND_ANIM_RAISE, 0, true);
            // Cleared before the boulder exists. A flag left set from earlier would make it
            // shatter as soon as it reached HOLD.
            bw->flags &= ~BTL_FLAG_BONUS_CONDITION;
            w->task = nullptr;
        }
        if (FirstTick(h, 2)) m4aSongNumStart(695);
        if (FirstTick(h, 3)) w->task = Create(w, &sTaskDescHumGruRock, 32, 0, 0);
        if (!first && AnimIsFinished(&h->anim)) {
            HumSetState(h, HUM_GRUMMOND_STATE_ROCK_SMASH);
            h->stateTimer = -1;
        }
        return;
    }
    if (first) {
        Anim(w, GRUMMOND_ANIM_SMASH, 0, true);
        bw->flags |= BTL_FLAG_BONUS_CONDITION;
    }
    // Both must be over: the flying pieces usually outlast the swing, and going idle sooner would
    // cut the state short while they can still hit.
    if (!first && AnimIsFinished(&h->anim) && !SubRuns(w, &sTaskDescHumGruRock)) Done(w);
}

void Quake(GrummondWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    BtlWork* bw = gBtlWork;
    if (h->stateTimer == 0) {
        Anim(w, GRUMMOND_ANIM_QUAKE, 0, true);
        w->hoverZ = 0;
        w->cameraBaseY = bw->y;
    }
    const u16 f = AnimGetFrame(&h->anim);
    if (FirstTick(h, 3)) m4aSongNumStart(288);
    if (FirstTick(h, 5)) {
        m4aSongNumStart(697);
        // 2048 / 256 gives a rotation of 8, reached over 10 updates. Facing right, -8 is stored as
        // 248 in the unsigned byte.
        w->targetTilt = HumFacingLeft(h) ? 2048 : -2048;
        w->tiltSteps = 10;
        BgFxStartGrummondGround(b->x + HumFwd(h, 48), b->y + 14 * kPx, 0, 327);
    }
    // Turning stops before frame 5, where the facing decides the direction of the tilt and the
    // place of the ground effect.
    if (f <= 4) HumFaceTarget(h, 1);
    if (f >= 5 && f <= 8) {
        const s32 a = sQuakeShake[f - 5] * kPx;
        // Three updates up and three down around the camera height saved on the first frame, by
        // 64, 48, 32 and then 16 px as frames 5 to 8 pass. Without the saved height the offsets
        // would build on each other.
        BtlMapSetCameraTarget(bw->x2, h->stateTimer % 6 < 3 ? w->cameraBaseY - a : w->cameraBaseY + a);
    }
    if (h->stateTimer > 0 && AnimIsFinished(&h->anim)) {
        Done(w);
        w->targetTilt = 0;
        // The floor levels out far more slowly than it tilted. GrummondTilt runs in every state,
        // so this goes on long after the quake has ended.
        w->tiltSteps = 420;
    }
}

void Idle(GrummondWork* w) {
    HumWork* h = &w->h;
    Anim(w, GRUMMOND_ANIM_STAND, ANIM_FLAG_LOOP);
    // The random number is drawn only when the animation reports finished, so the chance of 1 in
    // 80 is not taken on every update.
    if (AnimIsFinished(&h->anim) && GetRandom() % 80 == 0)
        HumSetState(h, HUM_STATE_MOVE);
    else
        HumFaceTarget(h, 10);
}

void Move(GrummondWork* w) {
    HumWork* h = &w->h;
    Anim(w, GRUMMOND_ANIM_WALK, ANIM_FLAG_LOOP);
    // Has to be set on each update, because Update clears it before the handlers run; on leaving
    // this state HumHover then gets 0 again.
    w->hoverZ = -16 * kPx;
    // The order of the test matters: HumMoveToward also does the moving, so no step is taken while
    // the animation is unfinished.
    if (AnimIsFinished(&h->anim) && HumMoveToward(h, h->targetX, h->targetY, 256)) {
        HumSetState(h, HUM_STATE_IDLE);
        return;
    }
    HumFaceTarget(h, 10);
}

void Hurt(GrummondWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    Anim(w, GRUMMOND_ANIM_HURT, 0);
    b->vx = b->vy = 0;
    h->vz = 0;
    // Skips the first updates of the hurt state, and grants 30 of invincibility once, since the
    // timer is past 5 from here on. The speeds above are cleared on every update, so a hit does
    // not push the boss.
    if (h->stateTimer <= 5) {
        h->stateTimer = 6;
        b->invincibleTimer = 30;
    }
}

void TakeCardMove(GrummondWork* w) {
    HumWork* h = &w->h;
    u32 move;
    // If no move can be resolved the current state goes on, with only its timer restarted by
    // Update.
    if (!HumResolveTracedCardMove(h, &move)) return;
    h->steps = 0;
    HumEnterMoveState(h, GrummondStateForMove(move));
}

void Init(void* work, const void*) {
    GrummondWork* w = static_cast<GrummondWork*>(work);
    HumWork* h = &w->h;
    HumInit(h, &gHumDefs[HUM_DEF_GRUMMOND]);
    w->flags = 0;
    w->scaleSteps = 0;
    w->targetScaleX = w->targetScaleY = 256;
    w->hoverZ = 0;
    w->tilt = w->targetTilt = 0;
    w->tiltSteps = 0;
    w->tiltSlide = 0;
    w->cameraBaseY = 0;
    w->task = nullptr;
    w->params = HumGetCardParams(gBtlWork->battleId);
    h->stockMoves = sHumGrummondStockMoves;
    TaskPoolInit(&w->tasks, GRUMMOND_POOL);
    Anim(w, GRUMMOND_ANIM_STAND, ANIM_FLAG_LOOP);
}

u8 Update(void* work, Task*) {
    GrummondWork* w = static_cast<GrummondWork*>(work);
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    GetEnemyTargetPosition(b, &h->targetX, &h->targetY, &h->targetZ);
    const s32 r = HumUpdateReaction(h);
    if (r == BTL_REACTION_CARD_BROKEN) {
        // A broken card can interrupt an attack at any point, so scale and tilt are brought back
        // here and not left to the handler that changed them.
        h->scaleX = h->scaleY = w->targetScaleX = w->targetScaleY = 256;
        w->scaleSteps = 0;
        if (w->tilt != 0 || w->targetTilt != 0) {
            w->targetTilt = 0;
            w->tiltSteps = 420;
        }
    } else if (r == BTL_REACTION_CARD_ACTION) {
        // Handlers take a timer of 0 as their first frame and set up animation and flags there.
        h->stateTimer = 0;
        TakeCardMove(w);
    }
    HumDecidesNewRecipe(h, w->params);  // one recipe: the choice only presses the keys
    w->hoverZ = 0;
    const u32 state = h->state;
    switch (state) {
        case HUM_STATE_IDLE: Idle(w); break;
        case HUM_STATE_HURT: Hurt(w); break;
        case HUM_STATE_DEFEATED:
        case HUM_STATE_CARD_BROKEN:
        case HUM_STATE_STUNNED:
        case HUM_STATE_GRAVITY: Anim(w, GRUMMOND_ANIM_HURT, 0); break;
        case HUM_STATE_MOVE: Move(w); break;
        case HUM_STATE_ENTER:
        case HUM_STATE_RELOAD:
        case HUM_STATE_USE_ITEM: Anim(w, GRUMMOND_ANIM_STAND, ANIM_FLAG_LOOP); break;
        case HUM_GRUMMOND_STATE_COMBO: Combo(w); break;
        case HUM_GRUMMOND_STATE_COMBO_FINISH: ComboFinish(w); break;
        case HUM_GRUMMOND_STATE_AXE_THROW:
        case HUM_GRUMMOND_STATE_AXE_RECALL: Axe(w); break;
        case HUM_GRUMMOND_STATE_ROCK_RAISE:
        case HUM_GRUMMOND_STATE_ROCK_SMASH: Rock(w); break;
        case HUM_GRUMMOND_STATE_QUAKE: Quake(w); break;
        default: break;
    }
    // Both the state that ran and the one it left behind must be the boss's own. A handler that
    // chains to another state sets the timer to -1, this makes it 0, and the next update is that
    // state's first frame. After a return to idle the timer is left alone.
    if (state >= HUM_STATE_OWN && h->state >= HUM_STATE_OWN) h->stateTimer++;
    HumHover(h, w->hoverZ, 3, 4);
    GrummondTilt(w);
    TaskPoolUpdate(&w->tasks);
    return HumUpdateAndPublish(h);
}

void Draw(void* work) {
    GrummondWork* w = static_cast<GrummondWork*>(work);
    HumDraw(&w->h);
    // This pool belongs to the boss and is separate from the frame's own one, which HumDraw has
    // already drawn.
    TaskPoolDraw(&w->tasks);
}

void Destroy(void* work) {
    GrummondWork* w = static_cast<GrummondWork*>(work);
    HumReleaseResources(&w->h);
    TaskPoolDestroy(&w->tasks);
    w->task = nullptr;
}

}  // namespace

// Gives only the opening state of an attack; the finisher, the recall and the smash are entered by
// the handlers. Moves without an entry give -1.
s32 GrummondStateForMove(u32 move) {
    switch (move) {
        case MOVE_BOSS_A: return HUM_GRUMMOND_STATE_COMBO;
        case MOVE_BOSS_B: return HUM_GRUMMOND_STATE_AXE_THROW;
        case MOVE_BOSS_C:
        case MOVE_BOSS_D: return HUM_GRUMMOND_STATE_QUAKE;
        case kMoveGrummondBoulder: return HUM_GRUMMOND_STATE_ROCK_RAISE;
        default: return -1;
    }
}

s32 GrummondComboStepX(u16 f) { return f >= 3 && f <= 7 ? sComboStepX[f - 3] * kPx : 0; }
s32 GrummondComboStepY(u16 f) { return f >= 3 && f <= 7 ? sComboStepY[f - 3] * kPx : 0; }

// Tilts the battlefield and makes the player slide on it. The rotation is written only while steps
// remain, but the slide follows the current rotation on every update.
void GrummondTilt(GrummondWork* w) {
    BtlWork* bw = gBtlWork;
    if (w->tiltSteps > 0) {
        ApproachValue(&w->tilt, w->targetTilt, w->tiltSteps);
        w->tiltSteps--;
        bw->rotation = u8(w->tilt / 256);
    }
    BtlObj* p = bw->actor;
    // An airborne, acting, beaten or stopped player does not slide. The speed is set to zero as
    // well, so it has to build up again afterwards.
    const bool still = !p || (bw->flags & (BTL_FLAG_PLAYER_AIRBORNE | BTL_FLAG_PLAYER_CARD_ACTION)) || p->hp <= 0 ||
                       p->badStatus == BAD_STATUS_STOP;
    if (still) {
        w->tiltSlide = 0;
        return;
    }
    // Moves a sixteenth of the way to 64 units per step of rotation, which gives a gradual start.
    // An angle difference of 8 aims at 512, or 2 px an update, and the first update reaches 32.
    w->tiltSlide += (64 * GetAngleDiff(bw->rotation, 0) - w->tiltSlide) / 16;
    p->x -= w->tiltSlide;
}

extern const TaskDesc gTaskDescHumGrummond = {"task_hum_grummond", Init, Update, Draw, Destroy, sizeof(GrummondWork)};
