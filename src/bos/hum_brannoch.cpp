// The fire opponent of battles 162 and 173 on the humanoid frame: the warp,
// the slash combo, the thrown weapon, the burning weapons with their sparks
// and the fire wall.
#include "bos/hum_brannoch.h"

#include <initializer_list>

#include "bos/bos.h"
#include "bos_defs.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "card/card_play.h"
#include "card/card_sleight.h"
#include "engine_math.h"
#include "fade.h"
#include "hum_card_params.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

constexpr s32 kPx = 256;
constexpr u16 kSongFireWall = 654;
constexpr u16 kSongSparkHit = 505;

const HumSubDef sHumBrannochSubDef = {HumPaletteAddr(HUM_DEF_BRANNOCH), 64};
// UseRecipe picks a row. BrannochStateForMove turns A into the slash and B into the throw, so the
// second row has a throw between two slashes.
const u32 sHumBrannochStockMoves[2][3] = {
    {MOVE_BOSS_A, MOVE_BOSS_A, MOVE_BOSS_A},
    {MOVE_BOSS_A, MOVE_BOSS_B, MOVE_BOSS_A},
};

const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
// A pixel is 256 units, so dividing by 64 gives four key steps per pixel, and the mask drops the
// part below a pixel. For example, y = 25700 gives 401, then 400.
u16 DepthKey(s32 y) { return u16((y / 64) & ~3); }

void Anim(BrannochWork* w, u16 role, u16 flags) {
    // The role indexes a table, so one past its end is logged and the running animation stays.
    if (role >= HUM_BRANNOCH_ANIM_COUNT) {
        PortLog("battle: fire opponent animation %u past its %u entries", unsigned(role),
                unsigned(HUM_BRANNOCH_ANIM_COUNT));
        return;
    }
    HumSetAnim(&w->h, gHumBrannochAnimDefs, role, flags);
}
void Restart(BrannochWork* w, u16 role, u16 flags) {
    Anim(w, role, flags);
    // The reset matters for the states that end on AnimIsFinished: the same role played twice must
    // begin again at its first frame.
    AnimReset(&w->h.anim);
}
void WeaponAnim(HumSub* s, u16 entry, u16 flags) {
    if (entry >= HUM_BRANNOCH_WEAPON_ANIM_COUNT) {
        PortLog("battle: fire opponent weapon animation %u past its %u entries", unsigned(entry),
                unsigned(HUM_BRANNOCH_WEAPON_ANIM_COUNT));
        return;
    }
    AnimChangeWithDef(gHumBrannochWeaponAnimDefs, &s->anim, entry, flags, s->tiles);
    AnimReset(&s->anim);
    // The picture is fetched at once, so a draw before the next animation update doesn't show the
    // old one.
    s->gfx = AnimGetGfx(&s->anim);
}
// True on the tick where a frame begins and not while it is held, so sounds and hits tied to a
// frame happen once.
bool FirstTick(const HumWork* h, u16 frame) { return AnimGetFrame(&h->anim) == frame && h->anim.timer == 0; }

void ResetScales(BrannochWork* w) {
    w->h.scaleX = w->h.scaleY = w->targetScaleX = w->targetScaleY = 256;
    // The step count is cleared with the scales, or a stretch under way would pull them off 256
    // again.
    w->scaleSteps = 0;
}
void HideWeapons(BrannochWork* w) {
    w->weapon.flags |= HUM_SUB_FLAG_HIDDEN;
    w->weapon2.flags |= HUM_SUB_FLAG_HIDDEN;
}
void UseRecipe(BrannochWork* w, s32 recipe) {
    // An index outside the two rows, such as -1 for no choice, leaves the present recipe in force.
    if (recipe >= 0 && recipe < 2) w->h.stockMoves = sHumBrannochStockMoves[recipe];
}
void FollowBoss(const HumWork* h) { BtlMapFollowPosition(h->actor.x, h->actor.y, h->actor.z); }

// --- sparks ------------------------------------------------------------------

void PtcInit(void* work, const void* arg) {
    BrannochPtcWork* p = static_cast<BrannochPtcWork*>(work);
    // arg points to three coordinates in BrannochSpawnParticle's local array, so they must be
    // copied here and the pointer not kept.
    const s32* pos = static_cast<const s32*>(arg);
    p->x = pos[0], p->y = pos[1], p->z = pos[2];
    // A spark loads its own tiles and palette, and PtcDestroy releases both, so the two must stay
    // paired.
    p->tiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_BRANNOCH_PTC_TILES)), 768);
    p->palette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_BRANNOCH_SHADOW_PALETTE)), 32);
    AnimInit(&p->anim, static_cast<const AnimTableEntry*>(RomPtr(AssetAddr(ASSET_HUM_BRANNOCH_PTC_ANIMS))),
             static_cast<const AnimGfxEntry*>(RomPtr(AssetAddr(ASSET_HUM_BRANNOCH_PTC_GFX))));
    // The animation is picked at random and started without the loop flag, since its end is what
    // ends the spark in PtcUpdate.
    AnimStart(&p->anim, u16(GetRandom() % HUM_BRANNOCH_PTC_ANIM_COUNT), 0);
    p->gfx = AnimGetGfx(&p->anim);
}
u8 PtcUpdate(void* work, Task*) {
    BrannochPtcWork* p = static_cast<BrannochPtcWork*>(work);
    if (!p->anim.frames || AnimIsFinished(&p->anim)) return 0;
    p->gfx = AnimUpdate(&p->anim);
    return 1;
}
void PtcDraw(void* work) {
    BrannochPtcWork* p = static_cast<BrannochPtcWork*>(work);
    if (!p->gfx || !p->tiles) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, p->x, p->y, p->z);
    DrawSprite(sx, sy, p->gfx, p->tiles, p->palette, nullptr, GetBattleSpritePriorityFlags(p->y),
               u16(0xEFFC - DepthKey(p->y)));
}
void PtcDestroy(void* work) {
    BrannochPtcWork* p = static_cast<BrannochPtcWork*>(work);
    ReleaseObjGfx(&p->tiles, &p->palette);
}

}  // namespace

extern const TaskDesc sTaskDescHumBrannochPtc = {"task_hum_brannoch_ptc", PtcInit, PtcUpdate, PtcDraw, PtcDestroy,
                                                 sizeof(BrannochPtcWork)};

namespace {

// The weapons' ground shadow: one 32x16 piece.
const u16 kShadowSprite[4] = {1, u16((-8 & 0xFF) | (1 << 14)), u16((-16 & 0x1FF) | (2 << 14)), 0};

void DrawWeaponShadow(BrannochWork* w, const HumSub* s) {
    if (!s || (s->flags & HUM_SUB_FLAG_HIDDEN) || !w->shadowTiles) return;
    s16 sx, sy;
    // The shadow is placed at height 0 whatever the weapon's own z is.
    WorldToScreen(&sx, &sy, s->x, s->y, 0);
    ObjAffine* affine = nullptr;
    if (s->z < 0) {
        // Height is negative z, and each pixel of it takes 2 off the scale: 30 px up gives 196.
        // From 64 px on it stays at 128, so the shadow never vanishes.
        s32 scale = 256 - 2 * (-s->z / kPx);
        if (scale < 128) scale = 128;
        affine = AllocObjAffine(0, scale, scale, 0);
    }
    DrawSprite(sx, sy, kShadowSprite, w->shadowTiles, w->shadowPalette, affine, 0x800, 0xFFFE);
}

// Both weapons' attack and sparks; returns which hit (bit 0 the first).
u8 WeaponsStrike(BrannochWork* w) {
    u8 hit = 0;
    HumSub* subs[2] = {&w->weapon, &w->weapon2};
    for (int i = 0; i < 2; i++) {
        HumSub* s = subs[i];
        // The box is tested anew in each call, and callers call this once per frame of flight. The
        // spark roll below it doesn't depend on a hit.
        if (ApplyAttackBox(304, s->x, s->y, s->z, 8, 8, 2)) {
            m4aSongNumStart(kSongSparkHit);
            hit |= u8(1 << i);
        }
        BrannochSpawnParticle(w, s);
    }
    return hit;
}

void WeaponsOut(BrannochWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    Anim(w, BRANNOCH_ANIM_WEAPONS_OUT, ANIM_FLAG_LOOP);
    WeaponAnim(&w->weapon, 1, ANIM_FLAG_LOOP);
    WeaponAnim(&w->weapon2, 1, ANIM_FLAG_LOOP);
    // Plain assignment also clears the hidden bit and the in-front bit that Ignite set, so the
    // weapons become visible and sort by their own position.
    w->weapon.flags = HUM_SUB_FLAG_OWN_DEPTH;
    w->weapon2.flags = HUM_SUB_FLAG_OWN_DEPTH;
    w->weapon.x = b->x + HumFwd(h, 55), w->weapon.y = b->y + 10 * kPx, w->weapon.z = b->z - 30 * kPx;
    w->weapon2.x = b->x + HumFwd(h, 87), w->weapon2.y = b->y - 10 * kPx, w->weapon2.z = b->z - 20 * kPx;
    // The hover goal becomes the height reached in Ignite, so the boss stays up there while the
    // weapons fly.
    w->hoverZ = b->z;
}

bool OutsideArena(s32 x, s32 margin) {
    const BtlWork* b = gBtlWork;
    // The bounds and the margin are whole pixels and are scaled to match x. A positive margin lets
    // things go that far past the edge before they count as outside.
    return x < (s32(b->xMin) - margin) * kPx || x > (s32(b->xMax) + margin) * kPx;
}

// Slash and follow-up share this code and hand over to each other on hits. rounds starts at 0 in
// TakeCardMove and allows two returns to the slash, so one card gives at most three slash and
// follow-up pairs. A miss lets the animation end and goes idle.
void Slash(BrannochWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    bool followup = h->state == HUM_BRANNOCH_STATE_SLASH_FOLLOWUP;
    if (h->stateTimer == 0) {
        if (!followup) m4aSongNumStart(291), w->hoverZ = 0;
        Restart(w, followup ? BRANNOCH_ANIM_FOLLOWUP : BRANNOCH_ANIM_SLASH, 0);
        w->brannochFlags &= ~BRANNOCH_FLAG_ATTACK_HIT;
    }
    h->stateTimer++;
    u16 f = AnimGetFrame(&h->anim);
    // An eighth of the remaining way is covered each frame. The goal is measured from originX and
    // not from x, or it would move ahead with the boss.
    if (!followup && f >= 1 && f <= 3) b->x += (b->originX + HumFwd(h, 48) - b->x) >> 3;
    if (followup && f == 1) b->x += (b->originX + HumFwd(h, 40) - b->x) >> 3;
    if (FirstTick(h, 2)) {
        if (!followup) MakeOpponentsHittable();
        if (ApplyAttackBox(followup ? 301 : 300, b->x + HumFwd(h, 32), b->y, b->z, followup ? 24 : 20, 24, 50)) {
            m4aSongNumStart(558);
            // The hit is kept in a flag because the box is tested on one tick only, while the
            // follow-up acts on it some frames later.
            w->brannochFlags |= BRANNOCH_FLAG_ATTACK_HIT;
        }
    }
    bool hit = w->brannochFlags & BRANNOCH_FLAG_ATTACK_HIT;
    // A slash that hit is cut short at once, but a follow-up that hit first plays past frame 2.
    if (!followup && hit) {
        HumSetState(h, HUM_BRANNOCH_STATE_SLASH_FOLLOWUP);
    } else if (followup && hit && w->rounds <= 1 && f > 2) {
        w->rounds++;
        HumSetState(h, HUM_BRANNOCH_STATE_SLASH);
    } else if (AnimIsFinished(&h->anim)) {
        HumReturnToIdle(h);
    }
}

void Throw(BrannochWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    HumSub* s = &w->weapon;
    switch (h->state) {
        case HUM_BRANNOCH_STATE_THROW_APPROACH: {
            if (h->stateTimer++ == 0) h->steps = 10;
            Anim(w, BRANNOCH_ANIM_WALK, ANIM_FLAG_LOOP);
            HumFaceTarget(h, 1);
            // The goal is 110 px from the target on the side where the boss already stands, so he
            // doesn't cross the player. It is worked out anew each frame and follows a moving
            // target.
            s32 gx = h->targetX + (b->x > h->targetX ? 110 * kPx : -110 * kPx);
            if (h->steps > 0) ApproachValueHalfSteps(&b->x, gx, h->steps--);
            if (h->steps <= 0) HumSetState(h, HUM_BRANNOCH_STATE_THROW_WINDUP);
            break;
        }
        case HUM_BRANNOCH_STATE_THROW_WINDUP:
            if (h->stateTimer++ == 0) {
                Restart(w, BRANNOCH_ANIM_THROW_WINDUP, 0);
                w->hoverZ = 0;
            }
            // The goal mirrors the boss through the target: from x = 100 with the target at 210 it
            // is 320. It is last updated in the windup, so the player can step aside once the
            // throw starts.
            w->goalX = 2 * h->targetX - b->x;
            w->goalY = 2 * h->targetY - b->y;
            FollowBoss(h);
            if (AnimIsFinished(&h->anim)) HumSetState(h, HUM_BRANNOCH_STATE_THROW);
            break;
        case HUM_BRANNOCH_STATE_THROW:
            if (h->stateTimer++ == 0) {
                Restart(w, BRANNOCH_ANIM_THROW, 0);
                s->flags = HUM_SUB_FLAG_OWN_DEPTH;
                s->drawPalette = h->palette;
                WeaponAnim(s, 0, ANIM_FLAG_LOOP);
                m4aSongNumStart(649);
                s->x = b->x + HumFwd(h, 32), s->y = b->y, s->z = b->z - 32 * kPx;
                h->steps = 30;
            }
            if (h->steps > 0) {
                // Both axes get the same steps value, which is lowered once at the end of the
                // frame, so they would arrive together.
                ApproachValue(&s->x, w->goalX, h->steps);
                ApproachValue(&s->y, w->goalY, h->steps);
            }
            BtlMapFollowPosition(s->x, s->y, s->z);
            if (ApplyAttackBox(302, s->x, s->y, s->z, 8, 8, 2)) m4aSongNumStart(559);
            // The boss is squeezed thin over 8 frames, from step 19 to step 12, and is at his
            // thinnest when step 11 moves him.
            if (h->steps == 19) BrannochScaleTo(w, 12, 512, 8);
            if (h->steps == 11) {
                b->x = w->goalX, b->y = w->goalY;
                // He now stands on the far side of the target, so his facing is turned over to
                // look back at it and at the weapon.
                b->flags ^= BTLOBJ_FLAG_FACING_LEFT;
                BrannochScaleTo(w, 256, 256, 8);
            }
            // The catch begins at step 4, after 27 frames, a little before the weapon would reach
            // the goal.
            if (h->steps <= 4)
                HumSetState(h, HUM_BRANNOCH_STATE_CATCH);
            else
                h->steps--;
            break;
        case HUM_BRANNOCH_STATE_CATCH:
            if (h->stateTimer++ == 0) Restart(w, BRANNOCH_ANIM_CATCH, 0);
            s->flags |= HUM_SUB_FLAG_HIDDEN;
            FollowBoss(h);
            if (AnimIsFinished(&h->anim)) HumReturnToIdle(h);
            break;
        default: break;
    }
}

void Ignite(BrannochWork* w) {
    // A cue fires on the first tick of its frame and changes the sound and both weapon animations
    // together. The last pair plays once instead of looping.
    static const struct {
        u16 frame, song, first, second, flags;
    } kCues[] = {{3, 650, 7, 3, ANIM_FLAG_LOOP}, {6, 290, 8, 4, ANIM_FLAG_LOOP}, {7, 651, 9, 5, 0}};
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    const BtlWork* bw = gBtlWork;
    if (h->stateTimer == 0) {
        Restart(w, BRANNOCH_ANIM_IGNITE, 0);
        WeaponAnim(&w->weapon, 6, 0);
        WeaponAnim(&w->weapon2, 2, 0);
        w->weapon.flags = HUM_SUB_FLAG_IN_FRONT;
        w->weapon.drawPalette = w->weapon.palette;
        w->weapon2.flags = 0;
        w->hoverZ = 0;
        HumFaceTarget(h, 1);
        h->vz = 0;
    }
    h->stateTimer++;
    for (const auto& c : kCues) {
        if (!FirstTick(h, c.frame)) continue;
        m4aSongNumStart(c.song);
        WeaponAnim(&w->weapon, c.first, c.flags);
        WeaponAnim(&w->weapon2, c.second, c.flags);
    }
    u16 f = AnimGetFrame(&h->anim);
    // The boss rises in two stages, toward 16 px above his origin and then toward 20 px while
    // leaning back 8 px. He eases by a sixteenth, then an eighth, of what is left.
    if (f >= 3 && f <= 5) b->z += (b->originZ - 16 * kPx - b->z) >> 4;
    if (f == 6) {
        b->x += (b->originX - HumFwd(h, 8) - b->x) >> 3;
        b->z += (b->originZ - 20 * kPx - b->z) >> 3;
    }
    // He also drifts to 16 px past the middle of the arena's depth: bounds of 40 and 100 would
    // give 86.
    b->y += ((s32(bw->yMin) + s32(bw->yMax)) / 2 * kPx + 16 * kPx - b->y) >> 3;
    // The weapons are pinned to the boss after he has moved, so they don't trail a frame behind
    // him.
    for (HumSub* s : {&w->weapon, &w->weapon2}) s->x = b->x, s->y = b->y, s->z = b->z;
    // The pattern is chosen only now, so health and distance at the end of the ignition decide it.
    if (AnimIsFinished(&h->anim)) HumSetState(h, BrannochChakramPattern(h));
}

void Chakram(BrannochWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    HumSub* s1 = &w->weapon;
    HumSub* s2 = &w->weapon2;
    // t keeps the count from before the increment below, so it is 0 on a state's first frame.
    s16 t = h->stateTimer;
    bool first = t == 0;
    // Only the three attack patterns place the weapons. The exit must go on from where they are,
    // and the end has them hidden.
    if (first && (h->state == HUM_BRANNOCH_STATE_CHAKRAM_SWEEP || h->state == HUM_BRANNOCH_STATE_CHAKRAM_ORBIT ||
                  h->state == HUM_BRANNOCH_STATE_CHAKRAM_BOUNCE))
        WeaponsOut(w);
    h->stateTimer++;
    switch (h->state) {
        case HUM_BRANNOCH_STATE_CHAKRAM_SWEEP: {
            // The goal starts 90 px ahead and moves on 2 px a frame, and the weapons close an
            // eighth of the gap each time.
            s32 gx = b->x + HumFwd(h, 90 + 2 * t);
            // One wave takes 64 frames. At t = 16 the angle is 64 and the goals are 55 px to
            // either side of the boss; at t = 32 they meet again, so the weapons weave across each
            // other.
            s32 wave = 55 * gSineTable[u8((t % 64) * 4)];  // 55 px at full sine
            s1->x += (gx - s1->x) >> 3;
            s2->x += (gx - s2->x) >> 3;
            s1->y += (b->y + wave - s1->y) >> 2;
            s2->y += (b->y - wave - s2->y) >> 2;
            s1->z += (h->targetZ - 24 * kPx - s1->z) >> 2;
            s2->z += (h->targetZ - 24 * kPx - s2->z) >> 3;
            WeaponsStrike(w);
            if (OutsideArena(s1->x, 32)) {
                HideWeapons(w);
                HumSetState(h, HUM_BRANNOCH_STATE_CHAKRAM_END);
            }
            break;
        }
        case HUM_BRANNOCH_STATE_CHAKRAM_ORBIT: {
            if (first) {
                m4aSongNumStart(651);
                h->steps = 200;
                w->orbitRadius = 90 * kPx;
            }
            // The radius shrinks from 90 to 40 px over 200 frames, as long as the whole orbit
            // lasts, so the circle tightens until the end.
            if (h->steps > 0) ApproachValue(&w->orbitRadius, 40 * kPx, h->steps--);
            u8 a = u8((t % 64) * 4);
            // The radius is cut to whole pixels before it meets the sine, whose full value is 256,
            // so the product is back in position units. The second weapon takes the opposite signs
            // and stays across the circle.
            s32 px = (w->orbitRadius / kPx) * gSineTable[a], py = -(w->orbitRadius / kPx) * gSineTable[u8(a + 64)];
            s1->x += (h->targetX + px - s1->x) >> 4;
            s1->y += (h->targetY + py - s1->y) >> 4;
            s2->x += (h->targetX - px - s2->x) >> 4;
            s2->y += (h->targetY - py - s2->y) >> 4;
            for (HumSub* s : {s1, s2}) s->z += (-24 * kPx - s->z) >> 3;
            WeaponsStrike(w);
            if (t >= 199) HumSetState(h, HUM_BRANNOCH_STATE_CHAKRAM_EXIT);
            break;
        }
        case HUM_BRANNOCH_STATE_CHAKRAM_BOUNCE: {
            if (first) {
                // The aim is taken from where WeaponsOut has just put the weapons, so that call
                // must come before the switch.
                w->weaponAngle = GetAngle(s1->x, s1->y, h->targetX, h->targetY);
                w->weapon2Angle = GetAngle(s2->x, s2->y, h->targetX, h->targetY);
            }
            u16* angles[2] = {&w->weaponAngle, &w->weapon2Angle};
            HumSub* subs[2] = {s1, s2};
            for (int i = 0; i < 2; i++) {
                u8 a = u8(*angles[i]);
                // Full speed is 6 px across but only 4 px in depth. The angles then turn by 2 of
                // 256 in opposite senses, so the two paths curve apart.
                subs[i]->x += 6 * gSineTable[a];
                subs[i]->y -= 4 * gSineTable[u8(a + 64)];
                *angles[i] = u8(a + (i == 0 ? 2 : -2));
                subs[i]->z += (-16 * kPx - subs[i]->z) >> 3;
            }
            u8 hit = WeaponsStrike(w);
            const BtlWork* bw = gBtlWork;
            for (int i = 0; i < 2; i++) {
                const HumSub* s = subs[i];
                bool edge = s->x <= s32(bw->xMin) * kPx || s->x >= s32(bw->xMax) * kPx || s->y <= s32(bw->yMin) * kPx ||
                            s->y >= s32(bw->yMax) * kPx;
                // Adding 128 is half a turn and sends the weapon back the way it came. Edge and
                // hit share one test, since turning twice in a frame would cancel out.
                if (edge || (hit & (1 << i))) *angles[i] = u8(*angles[i] + 128);
            }
            if (t >= 300) HumSetState(h, HUM_BRANNOCH_STATE_CHAKRAM_EXIT);
            break;
        }
        case HUM_BRANNOCH_STATE_CHAKRAM_EXIT: {
            if (first) h->steps = 20;
            const BtlWork* bw = gBtlWork;
            // The way out is 32 px beyond the edge the boss faces, reached in 20 frames while
            // climbing to 90 px.
            s32 gx = HumFacingLeft(h) ? (s32(bw->xMin) - 32) * kPx : (s32(bw->xMax) + 32) * kPx;
            if (h->steps > 0) {
                for (HumSub* s : {s1, s2}) {
                    ApproachValue(&s->x, gx, h->steps);
                    ApproachValue(&s->z, -90 * kPx, h->steps);
                }
                // The count drops after both weapons have moved, so both use the same number of
                // steps.
                h->steps--;
            }
            if (h->steps <= 0) {
                HideWeapons(w);
                HumSetState(h, HUM_BRANNOCH_STATE_CHAKRAM_END);
            }
            break;
        }
        case HUM_BRANNOCH_STATE_CHAKRAM_END:
            if (first) Restart(w, BRANNOCH_ANIM_WEAPONS_BACK, 0);
            if (AnimIsFinished(&h->anim)) HumReturnToIdle(h);
            break;
        default: break;
    }
}

void FireWall(BrannochWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    BtlWork* bw = gBtlWork;
    bool first = h->stateTimer == 0;
    h->stateTimer++;
    switch (h->state) {
        case HUM_BRANNOCH_STATE_FIRE_WALL_WINDUP:
            if (first) {
                Restart(w, BRANNOCH_ANIM_FIRE_WALL_WINDUP, 0);
                w->hoverZ = 0;
                m4aSongNumStart(289);
            }
            HumFaceTarget(h, 1);
            if (AnimIsFinished(&h->anim)) HumSetState(h, HUM_BRANNOCH_STATE_FIRE_WALL);
            break;
        case HUM_BRANNOCH_STATE_FIRE_WALL: {
            if (first) {
                FadeToAmount(FADE_MODE_BLACK, bw->fadeAmount, 8);
                Restart(w, BRANNOCH_ANIM_FIRE_WALL, ANIM_FLAG_LOOP);
                BgFxStartBrannochFireWall(b->x, HumFacingLeft(h), 303);
                // The state that ends the wall clears these two flags. If the card is broken
                // first, Update has to do it, because that state is never entered.
                h->flags |= HUM_FLAG_BEHIND_BG_FX;
                b->flags |= BTLOBJ_FLAG_HIDE_SHADOW;
                m4aSongNumStart(kSongFireWall);
            }
            BgFx* fx = BgFxIsActive() ? BgFxGet() : nullptr;
            // This adds 76/256, about 0.3 px, per frame in the direction the boss faces.
            if (fx) fx->x += HumFacingLeft(h) ? -76 : 76;
            // The state waits while the wall is within 64 px of the arena. With no effect running
            // it falls through to the cleanup, so it can't wait forever.
            if (fx && !OutsideArena(fx->x, 64)) break;
            m4aSongNumStop(kSongFireWall);
            bw->flags |= BTL_FLAG_STOP_BGFX;
            FadeToOriginal(FADE_MODE_BLACK, 8);
            HumSetState(h, HUM_BRANNOCH_STATE_FIRE_WALL_END);
            break;
        }
        case HUM_BRANNOCH_STATE_FIRE_WALL_END:
            if (first) Restart(w, BRANNOCH_ANIM_FIRE_WALL_END, 0);
            if (AnimIsFinished(&h->anim)) {
                h->flags &= ~HUM_FLAG_BEHIND_BG_FX;
                b->flags &= ~BTLOBJ_FLAG_HIDE_SHADOW;
                HumReturnToIdle(h);
            }
            break;
        default: break;
    }
}

void Idle(BrannochWork* w) {
    HumWork* h = &w->h;
    Anim(w, BRANNOCH_ANIM_FLOAT, ANIM_FLAG_LOOP);
    w->hoverZ = -3 * kPx;
    // One chance in 80 per frame means a warp about every 80 idle frames. The edge test comes
    // second and warps to x = 256 px at the same depth.
    if (GetRandom() % 80 == 0)
        HumSetState(h, HUM_STATE_MOVE);
    else if (HumIsNearAreaEdge(h, 40))
        BrannochMoveTo(w, 256 * kPx, h->actor.y);
    else
        HumFaceTarget(h, 8);
}

void Hurtlike(BrannochWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        BtlWork* d = gDorranBtlWork;
        // Only a plain hurt can use the quick recovery. It spends one count, stops the knock-back,
        // gives 30 frames of invincibility and starts the state at 6 to shorten it.
        if (h->state == HUM_STATE_HURT && d && d->ucEffect == UC_EFFECT_QUICK_RECOVERY && d->ucEffectCount > 0) {
            d->ucEffectCount--;
            b->vx = b->vy = 0;
            h->vz = 0;
            b->invincibleTimer = 30;
            h->stateTimer = 6;
        }
        // A hit may land in mid-warp, when the body is squeezed, so its normal size is restored at
        // once.
        ResetScales(w);
    }
    w->hoverZ = 0;
    Anim(w, BRANNOCH_ANIM_HURT, 0);
}

void Warp(BrannochWork* w) {
    HumWork* h = &w->h;
    if (h->stateTimer == 0) {
        Restart(w, BRANNOCH_ANIM_FLOAT, ANIM_FLAG_LOOP);
        BrannochScaleTo(w, 12, 512, 8);
    }
    // By now seven of the eight squeeze steps have been applied, so the jump happens while the
    // boss is almost a line. The second call replaces the last step and widens him again.
    if (h->stateTimer == 7) {
        h->actor.x = w->goalX;
        h->actor.y = w->goalY;
        BrannochScaleTo(w, 256, 256, 8);
    }
    h->stateTimer++;
    if (h->stateTimer > 7 && AnimIsFinished(&h->anim)) HumSetState(h, HUM_STATE_IDLE);
}

void TakeCardMove(BrannochWork* w) {
    HumWork* h = &w->h;
    u32 move;
    // Both early returns leave the rounds and the scales as they were.
    if (!HumResolveTracedCardMove(h, &move)) return;
    if (!HumEnterMoveState(h, BrannochStateForMove(move))) return;
    // rounds must be cleared here and not in Slash, which counts it across its own state changes.
    w->rounds = 0;
    ResetScales(w);
}

void Init(void* work, const void*) {
    BrannochWork* w = static_cast<BrannochWork*>(work);
    HumWork* h = &w->h;
    HumInit(h, &gHumDefs[HUM_DEF_BRANNOCH]);
    HumSubInit(h, &w->weapon, &sHumBrannochSubDef);
    HumSubInit(h, &w->weapon2, &sHumBrannochSubDef);
    // The weapons are loaded for the whole battle and merely hidden between attacks, so an attack
    // only has to set their flags.
    HideWeapons(w);
    h->actor.flags |= BTLOBJ_FLAG_IMMUNE_FIRE;
    w->params = HumGetCardParams(gBtlWork->battleId);
    UseRecipe(w, 0);
    w->brannochFlags = 0;
    w->rounds = 0;
    ResetScales(w);
    w->hoverZ = -3 * kPx;
    w->orbitRadius = 0;
    w->weaponAngle = w->weapon2Angle = 0;
    // The goal starts at the boss's own position, so it is never unset when a warp reads it.
    w->goalX = h->actor.x, w->goalY = h->actor.y;
    w->shadowTiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_BRANNOCH_SHADOW_TILES)), 256);
    w->shadowPalette = LoadObjPalette(RomPtr(AssetAddr(ASSET_HUM_BRANNOCH_SHADOW_PALETTE)), 32);
    TaskPoolInit(&w->particles, BRANNOCH_PARTICLE_COUNT);
    Anim(w, BRANNOCH_ANIM_FLOAT, ANIM_FLAG_LOOP);
}

u8 Update(void* work, Task*) {
    BrannochWork* w = static_cast<BrannochWork*>(work);
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    GetEnemyTargetPosition(b, &h->targetX, &h->targetY, &h->targetZ);
    // Visibility is noted before the state runs and compared at the end of the update, so the
    // trace gets a line only when it changed.
    const bool weaponOut = !(w->weapon.flags & HUM_SUB_FLAG_HIDDEN);
    s32 r = HumUpdateReaction(h);
    // A broken card can interrupt any attack, so what the attack would have undone at its end is
    // undone here: flags, weapons, stretch and the looping song.
    if (r == BTL_REACTION_CARD_BROKEN) {
        h->flags &= ~HUM_FLAG_BEHIND_BG_FX;
        b->flags &= ~BTLOBJ_FLAG_HIDE_SHADOW;
        HideWeapons(w);
        ResetScales(w);
        m4aSongNumStop(kSongFireWall);
    } else if (r == BTL_REACTION_CARD_ACTION) {
        // The move's state is entered before the switch, so its first frame runs in this same
        // update and needs a zero timer.
        h->stateTimer = 0;
        TakeCardMove(w);
    }
    const HumCardParams* p = w->params;
    if (HumDecidesNewRecipe(h, p)) UseRecipe(w, HumPickNewRecipe(p));
    switch (h->state) {
        case HUM_STATE_IDLE: Idle(w); break;
        case HUM_STATE_HURT:
        case HUM_STATE_DEFEATED:
        case HUM_STATE_CARD_BROKEN:
        case HUM_STATE_STUNNED:
        case HUM_STATE_GRAVITY: Hurtlike(w); break;
        case HUM_STATE_MOVE: {
            // The spot lies within 100 px across and 32 px in depth of the target. This state
            // lasts one frame, since BrannochMoveTo goes straight to the warp.
            s32 dx = s32(GetRandom() % 201) - 100, dy = s32(GetRandom() % 65) - 32;
            BrannochMoveTo(w, h->targetX + dx * kPx, h->targetY + dy * kPx);
            break;
        }
        case HUM_STATE_ENTER:
        case HUM_STATE_RELOAD:
        case HUM_STATE_USE_ITEM: Anim(w, BRANNOCH_ANIM_FLOAT, ANIM_FLAG_LOOP); break;
        case HUM_BRANNOCH_STATE_WARP: Warp(w); break;
        case HUM_BRANNOCH_STATE_SLASH:
        case HUM_BRANNOCH_STATE_SLASH_FOLLOWUP: Slash(w); break;
        case HUM_BRANNOCH_STATE_THROW_APPROACH:
        case HUM_BRANNOCH_STATE_THROW_WINDUP:
        case HUM_BRANNOCH_STATE_THROW:
        case HUM_BRANNOCH_STATE_CATCH: Throw(w); break;
        case HUM_BRANNOCH_STATE_CHAKRAM_IGNITE: Ignite(w); break;
        case HUM_BRANNOCH_STATE_CHAKRAM_SWEEP:
        case HUM_BRANNOCH_STATE_CHAKRAM_END:
        case HUM_BRANNOCH_STATE_CHAKRAM_ORBIT:
        case HUM_BRANNOCH_STATE_CHAKRAM_EXIT:
        case HUM_BRANNOCH_STATE_CHAKRAM_BOUNCE: Chakram(w); break;
        case HUM_BRANNOCH_STATE_FIRE_WALL_WINDUP:
        case HUM_BRANNOCH_STATE_FIRE_WALL:
        case HUM_BRANNOCH_STATE_FIRE_WALL_END: FireWall(w); break;
        default: break;
    }
    // Under the stop status the hover is skipped, so the boss hangs still in the air.
    if (b->badStatus != BAD_STATUS_STOP) HumHover(h, w->hoverZ, 3, 4);
    // This runs after the switch, so a stretch asked for in this frame takes its first step now.
    // Warp and Throw time their jumps by that.
    if (w->scaleSteps > 0) {
        ApproachValue(&h->scaleX, w->targetScaleX, w->scaleSteps);
        ApproachValue(&h->scaleY, w->targetScaleY, w->scaleSteps);
        w->scaleSteps--;
    }
    TaskPoolUpdate(&w->particles);
    if (weaponOut == bool(w->weapon.flags & HUM_SUB_FLAG_HIDDEN))
        HumTraceSub(h, "weapon", weaponOut ? "HIDDEN" : "SHOWN");
    return HumUpdateAndPublish(h);
}

void Draw(void* work) {
    BrannochWork* w = static_cast<BrannochWork*>(work);
    HumDraw(&w->h);
    DrawWeaponShadow(w, &w->weapon);
    DrawWeaponShadow(w, &w->weapon2);
    TaskPoolDraw(&w->particles);
}

void Destroy(void* work) {
    BrannochWork* w = static_cast<BrannochWork*>(work);
    // The battle may end with the wall still burning, and the song would otherwise play on.
    m4aSongNumStop(kSongFireWall);
    // Sparks still alive hold tiles and palettes of their own, which are given back through
    // PtcDestroy as the pool goes.
    TaskPoolDestroy(&w->particles);
    ReleaseObjGfx(&w->shadowTiles, &w->shadowPalette);
    HumReleaseResources(&w->h);
}

}  // namespace

s32 BrannochStateForMove(u32 move) {
    switch (move) {
        case MOVE_BOSS_A:
        case MOVE_BOSS_C: return HUM_BRANNOCH_STATE_SLASH;
        case MOVE_BOSS_B:
        case MOVE_BOSS_D: return HUM_BRANNOCH_STATE_THROW_APPROACH;
        case kMoveBrannochFireWall: return HUM_BRANNOCH_STATE_FIRE_WALL_WINDUP;
        case kMoveBrannochChakram: return HUM_BRANNOCH_STATE_CHAKRAM_IGNITE;
        // A move not known here gives -1, which TakeCardMove hands to HumEnterMoveState.
        default: return -1;
    }
}

void BrannochMoveTo(BrannochWork* w, s32 x, s32 y) {
    w->goalX = x;
    w->goalY = y;
    HumSetState(&w->h, HUM_BRANNOCH_STATE_WARP);
}

void BrannochScaleTo(BrannochWork* w, s32 scaleX, s32 scaleY, u16 steps) {
    w->targetScaleX = scaleX;
    w->targetScaleY = scaleY;
    // This only records the goal. Update does the steps from whatever the scale is then, so a new
    // call takes over from an unfinished stretch without a jump.
    w->scaleSteps = steps;
}

bool BrannochSpawnParticle(BrannochWork* w, const HumSub* s) {
    if (GetRandom() % BRANNOCH_SPARK_CHANCE != 0) return false;
    // The spark appears up to 14 px across and 7 px in depth from the weapon, at the same height.
    s32 dx = s32(GetRandom() % 29) - 14, dy = s32(GetRandom() % 15) - 7;
    const s32 pos[3] = {s->x + dx * kPx, s->y + dy * kPx, s->z};
    // The result is false both when the roll failed and when no spark could be created, and
    // callers treat the two alike.
    return TaskCreate(&w->particles, &sTaskDescHumBrannochPtc, pos) != nullptr;
}

u32 BrannochChakramPattern(const HumWork* h) {
    const BtlObj* b = &h->actor;
    // Low health wins over distance. The half is rounded down, so with a maximum of 101 the boss
    // changes at 49, not at 50.
    if (b->hp < b->maxHp / 2) return HUM_BRANNOCH_STATE_CHAKRAM_BOUNCE;
    s32 dx = h->targetX - b->x;
    // Exactly 80 px still counts as near and gives the orbit.
    if (dx > 80 * kPx || dx < -80 * kPx) return HUM_BRANNOCH_STATE_CHAKRAM_SWEEP;
    return HUM_BRANNOCH_STATE_CHAKRAM_ORBIT;
}

extern const TaskDesc gTaskDescHumBrannoch = {"task_hum_brannoch", Init, Update, Draw, Destroy, sizeof(BrannochWork)};
