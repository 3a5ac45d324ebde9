// The ice boss of battles 164, 175 and 176 on the humanoid frame: the zigzag
// slide, the front guard, the lunge, the blizzard, the needle trail, the ice
// fall, the ground patches, the freeze and the auto-life revive; his four
// sub-tasks.
#include "bos/hum_calder.h"

#include "bos/bos.h"
#include "bos_defs.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "card/card_play.h"
#include "card/card_sleight.h"
#include "engine_data.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "gba/divide.h"
#include "hum_card_params.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

// Runs a battle boss as a state machine: Update reads the reaction to hits and cards, chooses a
// state, calls its handler, then advances the hover, the guard flag and the task pool. Handlers
// take their cues from stateTimer and animation frames, and the longer moves pass through Charge
// before their own effect starts. Needles, patches and the freeze are tasks in the boss's pool,
// while fragments go into the battle's actor pool. Needles, freeze and fragments share one tile
// slot, gBtlWork->tiles2, which Init allocates only when SecondStory holds. Patches own their
// tiles and talk to the boss through the active and pending flags of a CalderSub.
const CalderFrgDef sCalderFrgDefs[CALDER_FRAGMENTS] = {
    {12, -29, 3, 0}, {5, -37, 0, 0},   {-16, -24, 3, 2}, {-18, -6, 0, 1}, {14, -4, 5, 0},
    {17, -5, 4, 0},  {-12, -44, 5, 1}, {-16, -40, 2, 0}, {8, 0, 1, 0},    {0, -13, 2, 2},
    {-4, -24, 5, 0}, {8, -12, 5, 0},   {4, -48, 5, 3},   {-7, -39, 4, 1}, {3, -54, 1, 1},
};

namespace {

// Positions and speeds are fixed point with 256 units to a pixel, so a speed of 384 is 1.5 pixels
// per update. Negative z is up and 0 is the ground.
constexpr s32 kPx = 256;
constexpr u16 kSongIceFallLoop = 648;

const u32 sHumCalderStockMoves[4][3] = {
    {MOVE_BOSS_A, MOVE_BOSS_B, MOVE_BOSS_A},  // A
    {MOVE_BOSS_B, MOVE_BOSS_A, MOVE_BOSS_A},  // B
    {MOVE_BOSS_A, MOVE_BOSS_A, MOVE_BOSS_B},  // C
    {MOVE_BOSS_A, MOVE_BOSS_A, MOVE_BOSS_A},  // D
};

const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
bool CardActionOn() { return gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION; }
bool SecondStory() { return gGameState.flags & GAME_FLAG_DORRAN; }
s32 Abs(s32 v) { return v < 0 ? -v : v; }
ObjPalette* IcePalette() { return LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_CALDER_ICE_PALETTE)), 32); }

// A role outside the table is logged and leaves the current animation playing. Handlers that wait
// for a given frame pass restart, so that the count begins from the first frame even if the same
// animation was the last one shown.
void Anim(CalderWork* w, u16 role, u16 flags, bool restart = false) {
    if (role >= HUM_CALDER_ANIM_COUNT) {
        PortLog("battle: ice boss animation %u past its %u entries", unsigned(role), unsigned(HUM_CALDER_ANIM_COUNT));
        return;
    }
    HumSetAnim(&w->h, gHumCalderAnimDefs, role, flags);
    if (restart) AnimReset(&w->h.anim);
}
// True only while the frame's own timer is still 0, which turns a frame that lasts several updates
// into a one-shot trigger for effects.
bool FirstTick(const HumWork* h, u16 frame) { return AnimGetFrame(&h->anim) == frame && h->anim.timer == 0; }
// An index outside 0 to 3 leaves the previous recipe in force. The work only points into the
// static table, so nothing has to be freed.
void UseRecipe(CalderWork* w, s32 recipe) {
    if (recipe >= 0 && recipe < 4) w->h.stockMoves = sHumCalderStockMoves[recipe];
}
void Done(CalderWork* w) { HumReturnToIdle(&w->h); }
// The next state from its first frame (the update's count brings the timer to 0).
void To(HumWork* h, u32 state) {
    HumSetState(h, state);
    h->stateTimer = -1;
}
void SubTrace(const char* sub, const char* name) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_hum_calder %s state %s", unsigned(gFrameCounter), sub, name);
}
// A sub-object's animation set; an entry past the set plays entry 0.
void InitSubAnim(AnimState* a, AssetId anims, AssetId gfx, u16 count, u16 entry, u16 flags) {
    AnimInit(a, static_cast<const AnimTableEntry*>(RomPtr(AssetAddr(anims))),
             static_cast<const AnimGfxEntry*>(RomPtr(AssetAddr(gfx))));
    if (entry >= count) {
        PortLog("battle: ice boss sub-object animation %u past its %u entries", unsigned(entry), unsigned(count));
        entry = 0;
    }
    AnimStart(a, entry, flags);
}
void DrawAt(const u16* gfx, ObjTiles* tiles, ObjPalette* palette, s32 x, s32 y, s32 z, bool flip, u16 base) {
    if (!gfx || !tiles) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, z);
    u16 flags = GetBattleSpritePriorityFlags(y);
    if (flip) flags |= SPRITE_FLAG_HFLIP;
    // The sort value falls by 4 for each pixel of y: with base 0xEFFC (61436), a y of 100 pixels
    // gives 61036. Sprites at different depths therefore get different orders.
    DrawSprite(sx, sy, gfx, tiles, palette, nullptr, flags, u16(base - 4 * (y >> 8)));
}

// --- needle --------------------------------------------------------------------

void NdlInit(void* work, const void* arg) {
    CalderNdlWork* n = static_cast<CalderNdlWork*>(work);
    const CalderNdlArgs* a = static_cast<const CalderNdlArgs*>(arg);
    n->palette = IcePalette();
    // The tiles belong to the boss's work, not to the needle, so NdlDestroy gives back the palette
    // alone.
    n->tiles = a->tiles;
    InitSubAnim(&n->anim, ASSET_HUM_CALDER_NDL_ANIMS, ASSET_HUM_CALDER_NDL_GFX, HUM_CALDER_NDL_ANIM_COUNT, 0, 0);
    n->gfx = AnimGetGfx(&n->anim);
    // Consecutive needles get phases 0 to 7 in turn. NdlUpdate compares the phase with the low
    // three bits of the frame counter, so neighbouring needles test for a hit on different frames.
    n->hitPhase = u8(a->hitPhase & 7);
    n->x = a->x, n->z = a->z;
    // Scatters the needle by -5 to +5 pixels in y around the trail. The attack box uses the same
    // shifted y, so picture and hit stay together.
    n->y = a->y + (s32(GetRandom() % 11) - 5) * kPx;
    n->hitDone = 0;
    m4aSongNumStart(646);
    n->flipped = u8(GetRandom() & 1);
}
u8 NdlUpdate(void* work, Task*) {
    CalderNdlWork* n = static_cast<CalderNdlWork*>(work);
    // A needle lasts one run of its animation, and is cut short when the opponent's card action
    // ends.
    if (!CardActionOn() || AnimIsFinished(&n->anim)) return 0;
    const u16 f = AnimGetFrame(&n->anim);
    if ((f == 1 || f == 2) && !n->hitDone && (gFrameCounter & 7) == n->hitPhase)
        ApplyAttackBox(314, n->x, n->y, 0, 4, 4, 16);
    const BtlObj* p = gBtlWork->actor;
    // Any hurt on the player, from this needle or something else, switches off this needle's hit
    // for the rest of its life.
    if (p && (p->flags & BTLOBJ_FLAG_HURT)) n->hitDone = 1;
    n->gfx = AnimUpdate(&n->anim);
    return 1;
}
void NdlDraw(void* work) {
    CalderNdlWork* n = static_cast<CalderNdlWork*>(work);
    DrawAt(n->gfx, n->tiles, n->palette, n->x, n->y, n->z, n->flipped, 0xEFFC);
}
void NdlDestroy(void* work) {
    CalderNdlWork* n = static_cast<CalderNdlWork*>(work);
    ReleaseObjPalette(n->palette);
    n->palette = nullptr;
}

// --- ground patch --------------------------------------------------------------

const char* const kIceStates[] = {"GROW", "IDLE", "GLINT", "INACTIVE"};
void IceTo(CalderIceWork* c, u32 state) {
    c->state = state;
    c->stateTimer = 0;
    SubTrace("patch", kIceStates[state & 3]);
}
void IceAnim(CalderIceWork* c, u16 entry) {
    InitSubAnim(&c->anim, ASSET_HUM_CALDER_ICE_ANIMS, ASSET_HUM_CALDER_ICE_GFX, HUM_CALDER_ICE_ANIM_COUNT, entry, 0);
}
// The GBA keeps 16 background palettes ahead of the 16 sprite palettes, so sprite palette 2 is
// fade palette 18.
void IceExcluded(const CalderIceWork* c, u8 on) {
    if (c->palette) FadeSetPaletteExcluded(u32(c->palette->index) + 16, on);
}

void IceInit(void* work, const void* arg) {
    CalderIceWork* c = static_cast<CalderIceWork*>(work);
    // The task keeps a pointer into the boss's own array rather than a copy, because both sides
    // write to it: the boss arms the patch and the task marks it expired. The cast drops const for
    // that reason.
    c->sub = static_cast<CalderSub*>(const_cast<void*>(arg));
    c->palette = IcePalette();
    c->tiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_CALDER_ICE_TILES)), CALDER_PATCH_BYTES);
    c->state = HUM_CALDER_ICE_STATE_INACTIVE;
    c->stateTimer = 0;
    c->steps = c->lifetime = 0;
    c->scale = c->targetScale = 10;
    IceAnim(c, 0);
    c->gfx = AnimGetGfx(&c->anim);
    ColliderInit(&c->collider, COLLIDER_TYPE_SLIPPERY, 27, 1);
    // The collider is registered once for the task's whole life and switched on and off as patches
    // come and go; IceDestroy unregisters it.
    ColliderSetDisabled(&c->collider, 1);
}

u8 IceUpdate(void* work, Task*) {
    CalderIceWork* c = static_cast<CalderIceWork*>(work);
    CalderSub* s = c->sub;
    if (!s) return 0;
    // The active flag says whether the patch should exist, and pending says that active has
    // changed and the task has not yet acted on it. Each branch below clears pending, so the setup
    // or shutdown work runs once per change.
    if (!s->active) {
        if (s->pending) {
            IceExcluded(c, 1);
            s->pending = 0;
            ColliderSetDisabled(&c->collider, 1);
            IceTo(c, HUM_CALDER_ICE_STATE_INACTIVE);
        }
        return 1;
    }
    if (s->pending) {
        IceExcluded(c, 0);
        s->pending = 0;
        IceTo(c, HUM_CALDER_ICE_STATE_GROW);
        c->scale = 10;
        // Full size is drawn from 256, 192 or 128, that is whole, three quarters or half scale.
        c->targetScale = 256 - s32(GetRandom() % 3) * 64;
    }
    switch (c->state) {
        case HUM_CALDER_ICE_STATE_GROW:
            // Loaded only on the first update of the state; the timer is raised at the end of
            // every later growth step so that the countdown is not restarted.
            if (c->stateTimer == 0) c->steps = 30;
            ApproachValue(&c->scale, c->targetScale, c->steps);
            // The approach runs with 30 down to 1 steps left. The update that uses the last step
            // also enables the collider, so a newly placed patch is not slippery while it is still
            // growing.
            if (c->steps-- <= 1) {
                ColliderSetDisabled(&c->collider, 0);
                IceTo(c, HUM_CALDER_ICE_STATE_IDLE);
                // The patch lives for 600 to 1200 updates after it has grown.
                c->lifetime = u16(GetRandom() % 601 + 600);
                IceAnim(c, 0);
            } else {
                c->stateTimer++;
            }
            break;
        case HUM_CALDER_ICE_STATE_IDLE:
        case HUM_CALDER_ICE_STATE_GLINT:
            if (c->state == HUM_CALDER_ICE_STATE_IDLE) {
                if (GetRandom() % 300 == 0) {
                    IceTo(c, HUM_CALDER_ICE_STATE_GLINT);
                    IceAnim(c, 1);
                }
            } else if (AnimIsFinished(&c->anim)) {
                IceTo(c, HUM_CALDER_ICE_STATE_IDLE);
                IceAnim(c, 0);
            }
            // Passing the remaining lifetime as the step count spreads the shrink to scale 10 over
            // the whole life. Glinting does not pause it, since both states share this code.
            ApproachValue(&c->scale, 10, c->lifetime);
            if (c->lifetime-- <= 1) {
                // Expiry only raises the flags; the next update takes the inactive branch, which
                // disables the collider and resets the state.
                s->active = 0;
                s->pending = 1;
            }
            break;
        default: break;
    }
    // The radius follows the drawn scale: 256 gives 27, 128 gives 13 and the smallest scale of 10
    // gives 1.
    ColliderSetRadius(&c->collider, u16(c->scale * 27 / 256));
    ColliderSetPosition(&c->collider, s->x, s->y, 0);
    c->gfx = AnimUpdate(&c->anim);
    return 1;
}

void IceDraw(void* work) {
    CalderIceWork* c = static_cast<CalderIceWork*>(work);
    const CalderSub* s = c->sub;
    if (!s || !s->active || !c->gfx || !c->tiles) return;
    const BtlWork* bw = gBtlWork;
    // Combines the battle camera's zoom with the patch's own scale, both with 256 as one: a zoom
    // of 128 and a patch scale of 128 draw at 64.
    const s32 scale = bw->scale * c->scale / 256;
    const bool turned = bw->rotation != 0 || scale > 256;
    ObjAffine* affine = AllocObjAffine(turned ? bw->rotation : 0, scale, scale, turned ? 1 : 0);
    s16 sx, sy;
    WorldToScreen(&sx, &sy, s->x, s->y, 0);
    DrawSprite(sx, sy, c->gfx, c->tiles, c->palette, affine, 0x800, 0xFFFF);
}

void IceDestroy(void* work) {
    CalderIceWork* c = static_cast<CalderIceWork*>(work);
    ReleaseObjGfx(&c->tiles, &c->palette);
    ColliderUnregister(&c->collider);
}

// --- fragments -----------------------------------------------------------------

// Frame n of the fragment frame table (addresses of sprite frames), or none.
const u16* FragmentFrame(u32 n) {
    const u32* table = static_cast<const u32*>(RomPtr(AssetAddr(ASSET_HUM_CALDER_FRG_FRAMES)));
    // The table, and then the frame it points to, are checked before use, and a failure gives
    // null. The index itself is not checked here; FrgInit compares it with the frame count first.
    if (!IsGameRecord(table, HUM_CALDER_FRG_FRAME_COUNT)) return nullptr;
    const u16* frame = static_cast<const u16*>(RomPtr(table[n]));
    return IsGameRecord(frame, 4) ? frame : nullptr;
}

void FrgInit(void* work, const void* arg) {
    CalderFrgWork* f = static_cast<CalderFrgWork*>(work);
    const s32* a = static_cast<const s32*>(arg);
    ObjTiles* slot = gBtlWork->tiles2;
    f->tiles = nullptr;
    if (slot) {
        // Writes the fragment tiles over whatever the shared slot held. The freeze task has
        // stopped drawing by then, because it enters DONE in the same update that creates the
        // fragments.
        InitObjTilesAtSlot(&f->objTiles, slot->index, RomPtr(AssetAddr(ASSET_HUM_CALDER_FRG_TILES)),
                           CALDER_FRAGMENT_BYTES);
        f->tiles = &f->objTiles;
    }
    f->palette = IcePalette();
    f->timer = 0;
    f->blinking = 0;
    for (int i = 0; i < CALDER_FRAGMENTS; i++) {
        const CalderFrgDef& d = sCalderFrgDefs[i];
        CalderFrgSub& s = f->sub[i];
        s.x = a[0] + d.x * kPx;
        s.y = a[1];
        s.z = a[2] + d.z * kPx;
        s.spriteFlags = d.spriteFlags;
        s.frame = d.frame < HUM_CALDER_FRG_FRAME_COUNT ? FragmentFrame(d.frame) : nullptr;
        // The launch speed is -1280 to -256, so each piece starts upward at between 1 and 5 pixels
        // per update.
        s.vz = s32(GetRandom() % 1025) - 1280;
        const u8 angle = u8(GetRandom());
        const s32 speed = s32(GetRandom() % 896);
        s.vx = (speed * gSineTable[angle]) >> 8;
        // The depth speed uses half of the drawn speed, which flattens the burst into an ellipse
        // on the ground. The index reaches 255 + 64, so the sine table must hold at least 320
        // entries.
        s.vy = -((gSineTable[angle + 64] * (speed >> 1)) >> 8);
    }
    m4aSongNumStart(672);
}
u8 FrgUpdate(void* work, Task*) {
    CalderFrgWork* f = static_cast<CalderFrgWork*>(work);
    const BtlWork* bw = gBtlWork;
    // Fragments do not look at the card action, so they finish falling after the move is over; a
    // summon removes them at once.
    if (bw->flags & BTL_FLAG_SUMMON_ACTIVE) return 0;
    for (CalderFrgSub& s : f->sub) {
        s.x += s.vx;
        s.y += s.vy;
        s.z += s.vz;
        s.vz += bw->gravity;
        // On reaching the ground a piece is put back at 0, bounces with half its fall speed and
        // loses half its sideways speed: a vz of 600 becomes -300.
        if (s.z > 0) {
            s.z = 0;
            s.vz = -(s.vz / 2);
            s.vx >>= 1;
            s.vy >>= 1;
        }
        ClampBattlePosition(&s.x, &s.y, 0, 0);
    }
    f->timer++;
    // From update 50 on, FrgDraw skips odd timer values, so the pieces flicker until the task ends
    // on update 71.
    if (f->timer == 50) f->blinking = 1;
    return f->timer < 71;
}
void FrgDraw(void* work) {
    CalderFrgWork* f = static_cast<CalderFrgWork*>(work);
    if ((f->blinking && (f->timer & 1)) || !f->tiles) return;
    for (const CalderFrgSub& s : f->sub) {
        if (!s.frame) continue;
        s16 sx, sy;
        WorldToScreen(&sx, &sy, s.x, s.y, s.z);
        DrawSprite(sx, sy, s.frame, f->tiles, f->palette, nullptr, u16(s.spriteFlags << 12),
                   u16(0xEFFC - 4 * (s.y >> 8)));
    }
}
void FrgDestroy(void* work) {
    CalderFrgWork* f = static_cast<CalderFrgWork*>(work);
    ReleaseObjPalette(f->palette);
    f->palette = nullptr;
}

// --- freeze --------------------------------------------------------------------

// Entries by variant: the encase and the frozen pose.
const u16 kEncaseEntry[3] = {2, 7, 10}, kFrozenEntry[3] = {4, 8, 11};
const char* const kFrzStates[] = {"CAST", "ENCASE", "FROZEN", "SHATTER", "MISS", "MISS_SHATTER", "DONE"};
void FrzTo(CalderFrzWork* z, u32 state) {
    z->state = state;
    z->timer = 0;
    SubTrace("task_hum_calder_frz", kFrzStates[state % 7]);
}
void FrzAnim(CalderFrzWork* z, u16 entry) {
    if (entry >= HUM_CALDER_FRZ_ANIM_COUNT) {
        PortLog("battle: ice boss freeze animation %u past its %u entries", unsigned(entry),
                unsigned(HUM_CALDER_FRZ_ANIM_COUNT));
        return;
    }
    // The animation definitions load their graphics into the given tiles, so z->tiles must be set
    // before the first call, as FrzInit does.
    AnimChangeWithDef(gHumCalderFrzAnimDefs, &z->anim, entry, 0, z->tiles);
    AnimReset(&z->anim);
    z->gfx = AnimGetGfx(&z->anim);
}
// The ice is moved onto the player on every update, so it stays in place if something shifts him.
// Without a player the last position is kept.
void FollowPlayer(CalderFrzWork* z) {
    const BtlObj* p = gBtlWork->actor;
    if (p) z->x = p->x, z->y = p->y, z->z = p->z;
}
// These go to the battle's actor pool, not the boss's, so destroying the boss's pool does not take
// them along.
void Fragments(const CalderFrzWork* z) {
    const s32 pos[3] = {z->x, z->y, z->z};
    if (!TaskCreate(&gBtlWork->taskPools[BTL_POOL_ACTORS], &sTaskDescHumCalderFrg, pos))
        PortLog("battle: no task for the ice boss's fragments");
}

void FrzInit(void* work, const void* arg) {
    CalderFrzWork* z = static_cast<CalderFrzWork*>(work);
    const s32* a = static_cast<const s32*>(arg);
    z->palette = IcePalette();
    z->tiles = gBtlWork->tiles2;
    z->variant = CalderFrzVariant();
    z->anim = AnimState{};
    z->gfx = nullptr;
    FrzAnim(z, 0);
    const BtlObj* p = gBtlWork->actor;
    z->flipped = p && !(p->flags & BTLOBJ_FLAG_FACING_LEFT) ? 1 : 0;
    m4aSongNumStart(510);
    z->x = a[0], z->y = a[1], z->z = a[2];
    FrzTo(z, HUM_CALDER_FRZ_STATE_CAST);
}

u8 FrzUpdate(void* work, Task*) {
    CalderFrzWork* z = static_cast<CalderFrzWork*>(work);
    BtlWork* bw = gBtlWork;
    if (!CardActionOn()) return 0;
    // Every change of state returns before the timer is raised, so the new state's first update
    // sees 0 and starts its own animation.
    const bool first = z->timer == 0;
    const bool ended = AnimIsFinished(&z->anim);
    switch (z->state) {
        case HUM_CALDER_FRZ_STATE_CAST:
            if (!ended) break;
            // The hit is tested once, when the cast animation ends, at the spot the player held
            // when the cast was made. Having moved away by then avoids the freeze.
            if (TestAttackBox(z->x, z->y, z->z, 8, 8, 1) && bw->actor) {
                BtlObj* p = bw->actor;
                // Snaps the player to the ice's position so that the encasing sprite covers him,
                // as the hit box allows some distance between the two.
                p->x = z->x, p->y = z->y, p->z = z->z;
                p->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_FREEZE_REQUEST;
                // Cleared here because FROZEN waits for this flag to be set again; a value left
                // over from earlier would break the ice at once.
                bw->flags &= ~BTL_FLAG_BONUS_CONDITION;
                FrzTo(z, HUM_CALDER_FRZ_STATE_ENCASE);
            } else {
                FrzTo(z, HUM_CALDER_FRZ_STATE_MISS);
            }
            return 1;
        case HUM_CALDER_FRZ_STATE_ENCASE:
            if (first) FrzAnim(z, kEncaseEntry[z->variant % 3]);
            FollowPlayer(z);
            if (!first && AnimIsFinished(&z->anim)) {
                FrzTo(z, HUM_CALDER_FRZ_STATE_FROZEN);
                return 1;
            }
            break;
        case HUM_CALDER_FRZ_STATE_FROZEN:
            if (first) FrzAnim(z, kFrozenEntry[z->variant % 3]);
            FollowPlayer(z);
            if (bw->flags & BTL_FLAG_BONUS_CONDITION) {
                FrzTo(z, HUM_CALDER_FRZ_STATE_SHATTER);
                return 1;
            }
            break;
        case HUM_CALDER_FRZ_STATE_SHATTER:
            // Gives entries 6, 9 and 12 for variants 0, 1 and 2, which complete the sets 2-4-6,
            // 7-8-9 and 10-11-12 begun by the two tables above.
            if (first) FrzAnim(z, u16((z->variant % 3) * 3 + 6));
            FollowPlayer(z);
            if (!first && AnimIsFinished(&z->anim)) {
                Fragments(z);
                FrzTo(z, HUM_CALDER_FRZ_STATE_DONE);
                return 1;
            }
            break;
        case HUM_CALDER_FRZ_STATE_MISS:
        case HUM_CALDER_FRZ_STATE_MISS_SHATTER:
            if (first) FrzAnim(z, z->state == HUM_CALDER_FRZ_STATE_MISS ? 1 : 5);
            if (!first && AnimIsFinished(&z->anim)) {
                if (z->state == HUM_CALDER_FRZ_STATE_MISS) {
                    FrzTo(z, HUM_CALDER_FRZ_STATE_MISS_SHATTER);
                } else {
                    Fragments(z);
                    FrzTo(z, HUM_CALDER_FRZ_STATE_DONE);
                }
                return 1;
            }
            break;
        default:
            // DONE draws nothing but keeps the task alive for over 80 updates, longer than the 71
            // the fragments need. The Freeze handler waits for this task, so the boss stays in the
            // move until the pieces are gone.
            if (z->timer >= 81) return 0;
            break;
    }
    z->timer++;
    z->gfx = AnimUpdate(&z->anim);
    return 1;
}

void FrzDraw(void* work) {
    CalderFrzWork* z = static_cast<CalderFrzWork*>(work);
    if (z->state == HUM_CALDER_FRZ_STATE_DONE) return;
    DrawAt(z->gfx, z->tiles, z->palette, z->x, z->y, z->z, z->flipped, 0xEFFC);
}
void FrzDestroy(void* work) {
    CalderFrzWork* z = static_cast<CalderFrzWork*>(work);
    ReleaseObjPalette(z->palette);
    z->palette = nullptr;
}

}  // namespace

// A const object at namespace scope has internal linkage in C++, so extern is needed for the
// header's declaration to refer to this definition. Fragments uses its descriptor before this
// point through that declaration.
extern const TaskDesc sTaskDescHumCalderNdl = {"task_hum_calder_ndl", NdlInit, NdlUpdate, NdlDraw, NdlDestroy,
                                               sizeof(CalderNdlWork)};
extern const TaskDesc sTaskDescHumCalderIce = {"task_hum_calder_ice", IceInit, IceUpdate, IceDraw, IceDestroy,
                                               sizeof(CalderIceWork)};
extern const TaskDesc sTaskDescHumCalderFrz = {"task_hum_calder_frz", FrzInit, FrzUpdate, FrzDraw, FrzDestroy,
                                               sizeof(CalderFrzWork)};
extern const TaskDesc sTaskDescHumCalderFrg = {"task_hum_calder_frg", FrgInit, FrgUpdate, FrgDraw, FrgDestroy,
                                               sizeof(CalderFrgWork)};

namespace {

// --- the boss ------------------------------------------------------------------

void Idle(CalderWork* w) {
    HumWork* h = &w->h;
    Anim(w, CALDER_ANIM_FLOAT, ANIM_FLAG_LOOP);
    w->hoverZ = 0;
    HumFaceTarget(h, 80);
    // The draw happens only on updates where the animation reports its end, so the pause is a
    // random number of loops, with a 1-in-80 chance each time.
    if (AnimIsFinished(&h->anim) && GetRandom() % 80 == 0)
        HumSetState(h, HUM_STATE_MOVE);
    else
        h->stateTimer++;
}

void Move(CalderWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    const BtlWork* bw = gBtlWork;
    if (h->stateTimer == 0) {
        Anim(w, CALDER_ANIM_SLIDE, ANIM_FLAG_LOOP);
        w->hoverZ = -15 * kPx;
        // The side of x = 256 pixels he stands on decides the direction: he slides to 48 pixels
        // short of the opposite edge.
        if (b->x < 256 * kPx) {
            b->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
            w->goalX = (s32(bw->xMax) - 48) * kPx;
        } else {
            b->flags |= BTLOBJ_FLAG_FACING_LEFT;
            w->goalX = (s32(bw->xMin) + 48) * kPx;
        }
        w->slideSpeed = 17;
    } else {
        // The speed grows by 17 per update: 17, 34 and so on to 408 on the 24th, then is held at
        // 409, about 1.6 pixels.
        w->slideSpeed = w->slideSpeed + 17 > 409 ? 409 : w->slideSpeed + 17;
    }
    w->hoverZ = -15 * kPx;
    b->x += HumFacingLeft(h) ? -w->slideSpeed : w->slideSpeed;
    // Touching the field edge reverses the vertical direction, which makes the zigzag. The flag is
    // kept between slides, so the next slide starts in the direction the last one ended with.
    if (h->flags & HUM_FLAG_AT_FIELD_EDGE) w->flags ^= CALDER_FLAG_SLIDE_DOWN;
    b->y += (w->flags & CALDER_FLAG_SLIDE_DOWN) ? w->slideSpeed : -w->slideSpeed;
    // The window reaches 12 pixels to either side and a step is under 2 pixels, so the slide
    // cannot jump over it.
    if (Abs(w->goalX - b->x) < 12 * kPx) {
        HumSetState(h, HUM_STATE_IDLE);
        return;
    }
    h->stateTimer++;
}

void Lunge(CalderWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, CALDER_ANIM_LUNGE, 0, true);
        w->hoverZ = 0;
    }
    if (AnimGetFrame(&h->anim) == 3) {
        // The goal is measured from originX rather than from x, so his own movement does not push
        // it further away.
        const s32 goal = b->originX + HumFwd(h, 50);
        // Covers a quarter of the remaining distance per update: with 48 pixels to go he moves 12,
        // then 9, so the lunge starts fast and eases out.
        b->x += (goal - b->x) / 4;
        if (ApplyAttackBox(312, b->x + HumFwd(h, 32), b->y, b->z, 12, 12, 48)) m4aSongNumStart(645);
    }
    if (h->stateTimer > 0 && AnimIsFinished(&h->anim)) Done(w);
}

void Blizzard(CalderWork* w) {
    HumWork* h = &w->h;
    const BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, CALDER_ANIM_CAST, 0, true);
        w->hoverZ = 0;
    }
    if (FirstTick(h, 3))
        BgFxStartBlizzard(1, b->x + HumFwd(h, 55), b->y, b->z - 64 * kPx, b->x + HumFwd(h, 110), b->y, -20 * kPx,
                          HumFacingLeft(h) ? 1 : 0, 313);
    // Waits for both the animation and the background effect, so a card action does not end while
    // the blizzard is still running.
    if (h->stateTimer > 0 && AnimIsFinished(&h->anim) && !BgFxIsActive()) Done(w);
}

// Wind-up, a looping charge of 61 frames and the release; then `next`.
bool Charge(CalderWork* w, u16 windup, u32 chargeState, u32 next) {
    HumWork* h = &w->h;
    const u32 s = h->state;
    // Relies on the enum order windup, charge, release, with consecutive values, and on the three
    // animations being consecutive too. Returns true while it handles the state, so that the
    // caller skips its own effect.
    if (s == chargeState - 1) {
        if (h->stateTimer == 0) {
            Anim(w, windup, 0, true);
            w->hoverZ = 0;
        }
        if (h->stateTimer > 0 && AnimIsFinished(&h->anim)) To(h, chargeState);
        return true;
    }
    if (s == chargeState) {
        if (h->stateTimer == 0) Anim(w, u16(windup + 1), ANIM_FLAG_LOOP, true);
        if (h->stateTimer >= 60) To(h, chargeState + 1);
        return true;
    }
    if (s == chargeState + 1) {
        if (h->stateTimer == 0) Anim(w, u16(windup + 2), 0, true);
        if (h->stateTimer > 0 && AnimIsFinished(&h->anim)) To(h, next);
        return true;
    }
    return false;
}

bool PlayerHurt() {
    const BtlObj* p = gBtlWork->actor;
    return p && (p->flags & BTLOBJ_FLAG_HURT);
}

void Needles(CalderWork* w) {
    HumWork* h = &w->h;
    const BtlObj* b = &h->actor;
    const BtlWork* bw = gBtlWork;
    // The count is reset at the start of a cast only; it supplies the hit phases for the needles.
    if (h->state == HUM_CALDER_STATE_NEEDLE_WINDUP && h->stateTimer == 0) w->needleCount = 0;
    if (Charge(w, CALDER_ANIM_NEEDLE_WINDUP, HUM_CALDER_STATE_NEEDLE_CHARGE, HUM_CALDER_STATE_NEEDLE_TRAIL)) return;
    if (h->state == HUM_CALDER_STATE_NEEDLE_END) {
        if (h->stateTimer >= 70) Done(w);
        return;
    }
    if (h->stateTimer == 0) {
        Anim(w, CALDER_ANIM_CAST, 0, true);
        w->needleX = b->x + HumFwd(h, 32);
        w->needleY = b->y;
        // Angle 64 points right and 192 left, so the trail starts straight ahead of him from 32
        // pixels in front.
        w->angle = HumFacingLeft(h) ? 192 : 64;
        m4aSongNumStart(276);
        // Loaded anew for each trail, since the freeze and the fragments use the same slot and may
        // have replaced these tiles.
        if (bw->tiles2)
            InitObjTilesAtSlot(&w->needleTiles, bw->tiles2->index, RomPtr(AssetAddr(ASSET_HUM_CALDER_NDL_TILES)),
                               CALDER_NEEDLE_BYTES);
    }
    if (AnimGetFrame(&h->anim) >= 3) {
        // The heading turns gradually toward the target instead of following it exactly, so the
        // trail curves and the player can outrun it sideways.
        ApproachAngle(&w->angle, u16(GetAngle(w->needleX, w->needleY, h->targetX, h->targetY)), 3);
        // The doubled index runs through the sine table once in 128 updates. Taking the absolute
        // value and adding 384 makes the trail surge twice in that time and not drop below 1.5
        // pixels per update.
        s32 speed = gSineTable[(h->stateTimer & 0x7F) * 2];
        speed = (speed < 0 ? -speed : speed) + 384;
        const u8 a = u8(w->angle);
        w->needleX += (gSineTable[a] * speed) >> 8;
        // Y is subtracted, so angle 0 leads toward smaller y.
        w->needleY -= (gSineTable[a + 64] * speed) >> 8;
        ClampBattlePosition(&w->needleX, &w->needleY, 0, 0);
        HumFaceTarget(h, 1);
        // One needle every 9 updates, starting after the cast animation reaches frame 3. The count
        // rises only when a task was made, so a failed one does not use up a hit phase.
        if (h->stateTimer % 9 == 0 && bw->tiles2) {
            const CalderNdlArgs args = {w->needleX, w->needleY, 0, &w->needleTiles, w->needleCount & 7};
            if (TaskCreate(&w->tasks, &sTaskDescHumCalderNdl, &args))
                w->needleCount++;
            else
                PortLog("battle: no task for an ice boss needle");
        }
    }
    // A hurt player ends the trail early; the END state then holds the boss for 70 more updates
    // while the remaining needles play out.
    if (h->stateTimer > 360 || PlayerHurt()) To(h, HUM_CALDER_STATE_NEEDLE_END);
}

void IceFall(CalderWork* w) {
    HumWork* h = &w->h;
    BtlWork* bw = gBtlWork;
    if (h->stateTimer == 0) {
        Anim(w, CALDER_ANIM_ICE_FALL, 0, true);
        w->hoverZ = 0;
        FadeToAmount(0, bw->fadeAmount, 8);
    }
    // The effect's own activity is the guard against starting it twice, so no separate flag is
    // needed.
    if (AnimGetFrame(&h->anim) > 4 && !BgFxIsActive()) {
        m4aSongNumStart(277);
        m4aSongNumStart(kSongIceFallLoop);
        BgFxStartCalderIceFall(9999);
    }
    BtlObj* p = bw->actor;
    // Costs 1 HP every 15 updates but stops at 1, so this drain cannot defeat the player. The full
    // run has draws at 0, 15 and so on to 300, at most 21 HP.
    if (h->stateTimer % 15 == 0 && p && p->hp > 1) p->hp--;
    const bool last = !p || p->hp <= 1;
    // With the player at 1 HP or absent the fall may end early, but not before update 121.
    if (h->stateTimer > 300 || (h->stateTimer > 120 && last)) {
        m4aSongNumStop(kSongIceFallLoop);
        FadeToOriginal(0, 8);
        bw->flags |= BTL_FLAG_STOP_BGFX;
        Done(w);
    }
}

void GroundIce(CalderWork* w) {
    HumWork* h = &w->h;
    if (Charge(w, CALDER_ANIM_GROUND_WINDUP, HUM_CALDER_STATE_GROUND_ICE_CHARGE, HUM_CALDER_STATE_GROUND_ICE)) return;
    if (h->stateTimer == 0) Anim(w, CALDER_ANIM_CAST, 0, true);
    // The fade starts together with the placement, and the move ends only after both the fade and
    // the cast animation are over. The patches themselves live on beyond the move.
    if (FirstTick(h, 3)) {
        FadeStartIn(1, 60);
        CalderPlaceGroundIce(w);
    }
    if (h->stateTimer > 0 && AnimIsFinished(&h->anim) && !FadeIsActive()) Done(w);
}

void Freeze(CalderWork* w) {
    HumWork* h = &w->h;
    if (Charge(w, CALDER_ANIM_FREEZE_WINDUP, HUM_CALDER_STATE_FREEZE_CHARGE, HUM_CALDER_STATE_FREEZE)) {
        // Charge leaves the timer at -1 when it switches state, so this sound plays on the
        // release's first real update and not also on the switch.
        if (h->state == HUM_CALDER_STATE_FREEZE_RELEASE && h->stateTimer == 0) m4aSongNumStart(275);
        return;
    }
    if (h->stateTimer == 0) {
        Anim(w, CALDER_ANIM_CAST, 0, true);
        w->task = nullptr;
    }
    if (FirstTick(h, 3) && !w->task) {
        if (gBtlWork->tiles2) {
            // The target is read at this moment and not followed afterwards, which gives the
            // player the length of the cast to leave.
            const s32 at[3] = {h->targetX, h->targetY, 0};
            w->task = TaskCreate(&w->tasks, &sTaskDescHumCalderFrz, at);
        }
        if (!w->task) PortLog("battle: no freeze for the ice boss");
    }
    // The boss stays in the move until the freeze task has gone, whether it hit or missed; the
    // pointer is cleared then so that the next cast can create another.
    if (h->stateTimer > 0 && AnimIsFinished(&h->anim) && !IsTaskActiveNamed(w->task, sTaskDescHumCalderFrz.name)) {
        w->task = nullptr;
        Done(w);
    }
}

void Revive(CalderWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) Anim(w, CALDER_ANIM_HURT, 0, true);
    if (h->stateTimer > 0 && AnimIsFinished(&h->anim)) {
        h->flags &= ~HUM_FLAG_PASS_THROUGH;
        BtlWork* d = gDorranBtlWork;
        // Uses up one count of the effect that allowed the revival, but does not go below 0.
        if (d && d->ucEffectCount > 0) d->ucEffectCount--;
        // He comes back with a quarter of his full HP, rounded down: 450 gives 112. The HP is
        // restored before the defeated and intangible flags are cleared.
        b->hp = s16(b->maxHp / 4);
        b->flags &= ~(BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_DEFEATED);
        CreateBtlPopTask(b, BTL_POP_RECOVER);
        Done(w);
    }
}

bool AutoLifeOn() {
    const BtlWork* d = gDorranBtlWork;
    return d && d->ucEffect == UC_EFFECT_AUTO_LIFE;
}

void TakeCardMove(CalderWork* w) {
    HumWork* h = &w->h;
    u32 move;
    if (!HumResolveTracedCardMove(h, &move)) return;
    HumEnterMoveState(h, CalderStateForMove(move));
}

// The card decision of the battle's row: recipe A in battle 164, else a draw of three.
void Decide(CalderWork* w) {
    if (HumDecidesNewRecipe(&w->h, w->params)) UseRecipe(w, HumPickNewRecipe(w->params));
}

void Init(void* work, const void*) {
    CalderWork* w = static_cast<CalderWork*>(work);
    HumWork* h = &w->h;
    HumInit(h, &gHumDefs[HUM_DEF_CALDER]);
    w->hoverZ = 0;
    h->actor.flags |= BTLOBJ_FLAG_IMMUNE_BLIZZARD;
    w->flags = 0;
    w->needleX = w->needleY = 0;
    w->angle = 0;
    w->needleCount = 0;
    w->slideSpeed = 0;
    w->goalX = h->actor.x;
    w->task = nullptr;
    w->params = HumGetCardParams(gBtlWork->battleId);
    // The pool must exist before the patch tasks are created in it. They are made once here and
    // reused by every ground ice move.
    TaskPoolInit(&w->tasks, CALDER_POOL);
    CalderCreateIceTasks(w);
    UseRecipe(w, 0);
    if (SecondStory()) {
        ObjTiles* slot = AllocObjTiles(CALDER_SLOT_BYTES, nullptr);
        // Without the slot the fight goes on: needles, the freeze and fragment drawing each check
        // for it and do nothing.
        if (!slot) PortLog("battle: no tile slot for the ice boss's needles and freeze");
        gBtlWork->tiles2 = slot;
    }
    Anim(w, CALDER_ANIM_FLOAT, ANIM_FLAG_LOOP);
}

u8 Update(void* work, Task*) {
    CalderWork* w = static_cast<CalderWork*>(work);
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    GetEnemyTargetPosition(b, &h->targetX, &h->targetY, &h->targetZ);
    const s32 r = HumUpdateReaction(h);
    // Tested right after the reaction, so the revive state replaces the defeat before the switch
    // below sees it.
    if ((r == BTL_REACTION_DEFEATED || r == BTL_REACTION_GRAVITY_DEFEATED) && AutoLifeOn()) {
        HumSetState(h, HUM_CALDER_STATE_REVIVE);
    } else if (r == BTL_REACTION_CARD_BROKEN) {
        // Breaking the card takes him out of the ice fall without reaching that handler's ending,
        // so its looping sound has to be stopped here.
        m4aSongNumStop(kSongIceFallLoop);
    } else if (r == BTL_REACTION_CARD_ACTION) {
        h->stateTimer = 0;
        TakeCardMove(w);
    }
    Decide(w);
    // Remembered before the handler runs, for the timer rule further down.
    const u32 state = h->state;
    switch (state) {
        case HUM_STATE_IDLE: Idle(w); break;
        case HUM_STATE_HURT:
        case HUM_STATE_DEFEATED:
        case HUM_STATE_CARD_BROKEN:
        case HUM_STATE_STUNNED:
        case HUM_STATE_GRAVITY: Anim(w, CALDER_ANIM_HURT, 0); break;
        case HUM_STATE_MOVE: Move(w); break;
        case HUM_STATE_ENTER:
        case HUM_STATE_USE_ITEM: Anim(w, CALDER_ANIM_FLOAT, ANIM_FLAG_LOOP); break;
        case HUM_STATE_RELOAD:
            Anim(w, CALDER_ANIM_FLOAT, ANIM_FLAG_LOOP);
            w->hoverZ = -64 * kPx;
            HumFaceTarget(h, 20);
            break;
        case HUM_CALDER_STATE_LUNGE: Lunge(w); break;
        case HUM_CALDER_STATE_BLIZZARD: Blizzard(w); break;
        case HUM_CALDER_STATE_NEEDLE_WINDUP:
        case HUM_CALDER_STATE_NEEDLE_CHARGE:
        case HUM_CALDER_STATE_NEEDLE_RELEASE:
        case HUM_CALDER_STATE_NEEDLE_TRAIL:
        case HUM_CALDER_STATE_NEEDLE_END: Needles(w); break;
        case HUM_CALDER_STATE_ICE_FALL: IceFall(w); break;
        case HUM_CALDER_STATE_GROUND_ICE_WINDUP:
        case HUM_CALDER_STATE_GROUND_ICE_CHARGE:
        case HUM_CALDER_STATE_GROUND_ICE_RELEASE:
        case HUM_CALDER_STATE_GROUND_ICE: GroundIce(w); break;
        case HUM_CALDER_STATE_FREEZE_WINDUP:
        case HUM_CALDER_STATE_FREEZE_CHARGE:
        case HUM_CALDER_STATE_FREEZE_RELEASE:
        case HUM_CALDER_STATE_FREEZE: Freeze(w); break;
        case HUM_CALDER_STATE_REVIVE: Revive(w); break;
        default: break;
    }
    // The timer rises only if the boss was in one of his own states both before and after the
    // handler. A switch through To goes from -1 to 0, and a return to idle keeps the timer it was
    // given.
    if (state >= HUM_STATE_OWN && h->state >= HUM_STATE_OWN) h->stateTimer++;
    // A hurt or stopped boss holds his height instead of drifting toward the hover goal.
    if (!(b->flags & BTLOBJ_FLAG_HURT) && b->badStatus != BAD_STATUS_STOP) CalderHover(w, w->hoverZ);
    const u8 alive = HumUpdateAndPublish(h);
    // Set after the boss has been updated, so the guard matches his latest position and facing.
    CalderUpdateGuard(w);
    TaskPoolUpdate(&w->tasks);
    return alive;
}

void Draw(void* work) {
    CalderWork* w = static_cast<CalderWork*>(work);
    HumDraw(&w->h);
    TaskPoolDraw(&w->tasks);
}

void Destroy(void* work) {
    CalderWork* w = static_cast<CalderWork*>(work);
    // Matches the condition in Init, so only the slot that this boss allocated is released.
    if (SecondStory() && gBtlWork->tiles2) {
        ReleaseObjTiles(gBtlWork->tiles2);
        gBtlWork->tiles2 = nullptr;  // no dangling owner
    }
    HumReleaseResources(&w->h);
    TaskPoolDestroy(&w->tasks);
    w->task = nullptr;
}

}  // namespace

s32 CalderStateForMove(u32 move) {
    switch (move) {
        case MOVE_BOSS_A:
        case MOVE_BOSS_C: return HUM_CALDER_STATE_BLIZZARD;
        case MOVE_BOSS_B:
        case MOVE_BOSS_D: return HUM_CALDER_STATE_LUNGE;
        case kMoveCalderNeedles: return HUM_CALDER_STATE_NEEDLE_WINDUP;
        case kMoveCalderIceFall: return HUM_CALDER_STATE_ICE_FALL;
        case kMoveCalderFreeze: return HUM_CALDER_STATE_FREEZE_WINDUP;
        case kMoveCalderGroundIce: return HUM_CALDER_STATE_GROUND_ICE_WINDUP;
        default: return -1;
    }
}

void CalderPlaceGroundIce(CalderWork* w) {
    const BtlWork* bw = gBtlWork;
    m4aSongNumStart(647);
    // The offset runs from 0 to the width less 64, and 32 is added, which keeps a patch centre 32
    // pixels from either side. A field 240 wide gives a span of 177, so for a non-negative
    // remainder x lies from 32 to 208. In y the margin is 16.
    const s32 spanX = s32(bw->xMax) - s32(bw->xMin) - 63, spanY = s32(bw->yMax) - s32(bw->yMin) - 31;
    for (CalderSub& s : w->sub) {
        // Raising both flags makes each patch task start growing on its next update; patches still
        // on the ground from an earlier cast are moved and start over.
        s.pending = s.active = 1;
        s.x = (s32(bw->xMin) + ModS32(s32(GetRandom()), spanX)) * kPx + 32 * kPx;
        s.y = (s32(bw->yMin) + ModS32(s32(GetRandom()), spanY)) * kPx + 16 * kPx;
    }
}

void CalderCreateIceTasks(CalderWork* w) {
    for (CalderSub& s : w->sub) {
        s.pending = s.active = 0;
        if (!TaskCreate(&w->tasks, &sTaskDescHumCalderIce, &s)) PortLog("battle: no task for an ice boss patch");
    }
}

void CalderHover(CalderWork* w, s32 hoverZ) { HumHover(&w->h, hoverZ, 3, 4); }

// Worked out afresh on each update: he guards physical attacks only while facing the player, so
// getting behind him opens him up. With equal x or no player the guard is off.
void CalderUpdateGuard(CalderWork* w) {
    BtlObj* b = &w->h.actor;
    const BtlObj* p = gBtlWork->actor;
    const bool faces = p && (HumFacingLeft(&w->h) ? p->x < b->x : p->x > b->x);
    if (faces)
        b->flags |= BTLOBJ_FLAG_GUARD_PHYSICAL;
    else
        b->flags &= ~BTLOBJ_FLAG_GUARD_PHYSICAL;
}

// The result picks the column of the encase and frozen tables, and so which character is shown
// inside the ice.
u16 CalderFrzVariant() {
    if (!SecondStory()) return HUM_CALDER_FRZ_KELDAN;
    return (gBtlWork->flags & BTL_FLAG_DARK_MODE) ? HUM_CALDER_FRZ_DARK_DORRAN : HUM_CALDER_FRZ_DORRAN;
}

extern const TaskDesc gTaskDescHumCalder = {"task_hum_calder", Init, Update, Draw, Destroy, sizeof(CalderWork)};
