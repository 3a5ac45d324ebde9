// The lightning boss of battles 163 and 174 on the humanoid frame: the
// glide, the swing combo and its low-hp chain, the lightning, the knives,
// the beam and the teleport chain; the knife sub-task.
#include "bos/hum_ysolde.h"

#include "bos/bos.h"
#include "bos_defs.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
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

// Runs a floating boss as one task, with her thrown knives as small tasks in a pool that she
// updates and draws. Each frame Update reads the target and the reaction, may turn a played card
// into a state, runs that state's function and then counts stateTimer centrally. The state
// functions take timer 0 as their first frame and keep their repeat count in steps. The sword
// states share Swing, whose hit flag decides whether the two combos go on. Coordinates hold 256
// units to the pixel, and negative z is up.
constexpr s32 kPx = 256;
constexpr u16 kSongBeam = 674;

// One row per recipe. UseRecipe ignores any index other than 0 and 1 and keeps the row in use.
const u32 sHumYsoldeStockMoves[2][3] = {
    {MOVE_BOSS_A, MOVE_BOSS_C, MOVE_BOSS_C},
    {MOVE_BOSS_B, MOVE_BOSS_B, MOVE_BOSS_A},
};
// Forward steps for animation frames 2 to 10, in 1/256 px: a 13 px lunge, then 1, 4, 3, 2 and 3 px
// back. They add up to 0, so a swing's own steps leave her where she began.
const s32 sSwingSteps[9] = {3328, -256, -1024, -768, 0, 0, 0, -512, -768};

// The state frame on which a knife leaves, and its start in pixels ahead of her and above her.
struct KnifeAt {
    s16 timer, dx, dz;
};
// Two groups of three, each climbing from low to high. The warp throw uses only the first three,
// so their order matters.
const KnifeAt sKnives[6] = {{28, 38, 11}, {32, 37, 25}, {36, 32, 38}, {44, 36, 18}, {48, 35, 32}, {52, 30, 45}};

// Going through uintptr_t widens the 32-bit address to the size of a host pointer first.
const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

// A role past the table is logged and leaves the running animation as it is, including its timer.
void Anim(YsoldeWork* w, u16 role, u16 flags, bool restart = false) {
    if (role >= HUM_YSOLDE_ANIM_COUNT) {
        PortLog("battle: lightning boss animation %u past its %u entries", unsigned(role),
                unsigned(HUM_YSOLDE_ANIM_COUNT));
        return;
    }
    HumSetAnim(&w->h, gHumYsoldeAnimDefs, role, flags);
    if (restart) AnimReset(&w->h.anim);
}
// True on the first of the ticks that an animation frame lasts. Swing uses it so that a step or a
// blow happens once per frame picture and not on each tick.
bool FirstTick(const HumWork* h) { return h->anim.timer == 0; }
void UseRecipe(YsoldeWork* w, s32 recipe) {
    if (recipe >= 0 && recipe < 2) w->h.stockMoves = sHumYsoldeStockMoves[recipe];
}
void Done(YsoldeWork* w) { HumReturnToIdle(&w->h); }
// Sets both scales away from their normal 256. Update brings them back over 8 frames, starting in
// the same call.
void Squash(YsoldeWork* w) {
    w->h.scaleX = 5;
    w->h.scaleY = 384;
    w->scaleSteps = 8;
}
// A state from its first frame; the same state again too (the update's count then brings the timer to 0).
void Reenter(HumWork* h, u32 state) {
    // Compared first, because HumSetState overwrites the state.
    const bool same = h->state == state;
    HumSetState(h, state);
    // Only for a repeated state: Update does not count on a frame where the state changed, so a
    // different state must keep the plain 0.
    if (same) h->stateTimer = -1;
}
void TurnAround(HumWork* h) { h->actor.flags ^= BTLOBJ_FLAG_FACING_LEFT; }

// --- knife -------------------------------------------------------------------

const char* const kKnifeStates[] = {"FLY", "STUCK"};
void KnifeTrace(const YsoldeKnfWork* k) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_hum_ysolde knife state %s", unsigned(gFrameCounter),
                kKnifeStates[k->state & 1]);
}
// Stores the position that a stuck knife measures the player's next movement from. With no player
// the old values remain.
void RememberPlayer(YsoldeKnfWork* k) {
    const BtlObj* p = gBtlWork->actor;
    if (!p) return;
    k->playerPrevX = p->x, k->playerPrevY = p->y, k->playerPrevZ = p->z;
}

// arg is the array of four values built by CreateHumYsoldeKnfTask: x, y, z and facing. It is local
// to that call, so everything is copied here.
void KnfInit(void* work, const void* arg) {
    YsoldeKnfWork* k = static_cast<YsoldeKnfWork*>(work);
    const s32* a = static_cast<const s32*>(arg);
    k->palette = LoadObjPalette(RomPtr(HumPaletteAddr(HUM_DEF_YSOLDE)), 32);
    k->tiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_HUM_YSOLDE_KNIFE_TILES)), 704);
    AnimInit(&k->anim, static_cast<const AnimTableEntry*>(RomPtr(AssetAddr(ASSET_HUM_YSOLDE_KNIFE_ANIMS))),
             static_cast<const AnimGfxEntry*>(RomPtr(AssetAddr(ASSET_HUM_YSOLDE_KNIFE_GFX))));
    AnimStart(&k->anim, 0, 0);
    k->gfx = AnimGetGfx(&k->anim);
    k->x = a[0], k->y = a[1], k->z = a[2];
    k->facingLeft = a[3] ? 1 : 0;
    k->timer = 0;
    // Has to start at 1, because KnfUpdate ends the knife on 0 and KnfDraw is what clears it.
    k->onScreen = 1;
    k->state = HUM_YSOLDE_KNF_STATE_FLY;
    RememberPlayer(k);
    // A speed of 2048 to 2944 units, that is 8 to 11.5 px a frame, so knives of one throw do not
    // fly in step.
    k->vx = 2048 + s32(GetRandom() % 897);
    m4aSongNumStart(676);
    KnifeTrace(k);
}

u8 KnfUpdate(void* work, Task*) {
    YsoldeKnfWork* k = static_cast<YsoldeKnfWork*>(work);
    // Ends the knife once the boss's card action is over, or after the last draw found it off the
    // screen.
    if (!(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION) || !k->onScreen) return 0;
    const BtlObj* p = gBtlWork->actor;
    if (k->state == HUM_YSOLDE_KNF_STATE_FLY) {
        // The hit is tried before the move, so the knife sticks at the spot where it touched.
        if (ApplyAttackBox(307, k->x, k->y, k->z, 1, 6, 2)) {
            m4aSongNumStart(675);
            BgFxStartThunderHit(k->x, k->y, k->z + 16 * kPx);
            k->state = HUM_YSOLDE_KNF_STATE_STUCK;
            k->timer = 0;
            KnifeTrace(k);
        } else {
            k->x += k->facingLeft ? -k->vx : k->vx;
        }
    } else {
        if (k->timer == 0) AnimStart(&k->anim, 1, 0);
        // Carries the stuck knife along by the distance the player moved since the previous
        // update.
        if (p) {
            k->x += p->x - k->playerPrevX;
            k->y += p->y - k->playerPrevY;
            k->z += p->z - k->playerPrevZ;
        }
        // Timer 0 to 29 keeps the knife alive for 30 stuck updates. The next one ends it.
        if (k->timer >= 30) return 0;
        k->timer++;
    }
    k->gfx = AnimUpdate(&k->anim);
    // Must stay after the movement above. Stored any earlier, the difference would be 0 and the
    // knife would not follow.
    RememberPlayer(k);
    return 1;
}

void KnfDraw(void* work) {
    YsoldeKnfWork* k = static_cast<YsoldeKnfWork*>(work);
    s16 sx, sy;
    WorldToScreen(&sx, &sy, k->x, k->y, k->z);
    // The screen is 240 by 160. The margin is 2 px at the sides and 32 px above and below, and a
    // knife outside it is removed by its next update.
    if (sx < -2 || sx > 240 + 2 || sy < -32 || sy > 160 + 32) {
        k->onScreen = 0;
        return;
    }
    if (!k->gfx || !k->tiles) return;
    u16 flags = GetBattleSpritePriorityFlags(k->y);
    // The picture is drawn facing left, so a knife flying right is mirrored.
    if (!k->facingLeft) flags |= SPRITE_FLAG_HFLIP;
    // The sort value falls by 4 for each pixel of depth y. At y = 100 px it is 61436 - 400 =
    // 61036.
    DrawSprite(sx, sy, k->gfx, k->tiles, k->palette, nullptr, flags, u16(0xEFFC - 4 * (k->y >> 8)));
}

void KnfDestroy(void* work) {
    YsoldeKnfWork* k = static_cast<YsoldeKnfWork*>(work);
    ReleaseObjGfx(&k->tiles, &k->palette);
}

}  // namespace

// Defined between two parts of the unnamed namespace, because inside it even extern would leave
// the name local to this file.
extern const TaskDesc sTaskDescHumYsoldeKnf = {"task_hum_ysolde_knf", KnfInit, KnfUpdate, KnfDraw, KnfDestroy,
                                               sizeof(YsoldeKnfWork)};

namespace {

// --- the boss ------------------------------------------------------------------

// One tick of a swing; returns the graphics frame whose blow hit this tick (2 or 8), else 0.
u16 Swing(YsoldeWork* w, int shift) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    const u16 g = AnimGetFrame(&h->anim);
    // The step is taken once per animation frame, while the pull toward the target below works on
    // every tick.
    if (FirstTick(h)) b->x += HumFacingLeft(h) ? -YsoldeSwingStep(g) : YsoldeSwingStep(g);
    // Aims at 16 px from the target on the side she is on. The shift sets the pull: 4 closes a
    // sixteenth of the gap per tick, 3 an eighth.
    const s32 goal = h->targetX + (b->x > h->targetX ? 16 : -16) * kPx;
    b->x += (goal - b->x) >> shift;
    // Only the first tick of frames 2 and 8 carries a blow.
    if (!FirstTick(h) || (g != 2 && g != 8)) return 0;
    // Lets the blow on frame 8 land even when the one on frame 2 has already hit.
    MakeOpponentsHittable();
    const bool hit = g == 2 ? ApplyAttackBox(305, b->x + HumFwd(h, 24), b->y, b->z, 8, 24, 50)
                            : ApplyAttackBox(306, b->x + HumFwd(h, 16), b->y, b->z, 16, 24, 50);
    if (!hit) return 0;
    m4aSongNumStart(675);
    w->flags |= YSOLDE_FLAG_ATTACK_HIT;
    return g;
}

// At most two swings. The second follows only if the first one hit, which the flag set by Swing
// tells at the end of the animation.
void Combo(YsoldeWork* w) {
    HumWork* h = &w->h;
    if (h->stateTimer == 0) {
        Anim(w, h->steps > 0 ? YSOLDE_ANIM_SWING_1 : YSOLDE_ANIM_SWING_2, 0, true);
        w->hoverZ = 0;
        w->flags &= u16(~YSOLDE_FLAG_ATTACK_HIT);
    }
    Swing(w, 4);
    // The end is not tested on the frame that has just restarted the animation.
    if (h->stateTimer == 0 || !AnimIsFinished(&h->anim)) return;
    if ((w->flags & YSOLDE_FLAG_ATTACK_HIT) && h->steps < 1) {
        h->steps++;
        Reenter(h, HUM_YSOLDE_STATE_COMBO);
    } else {
        Done(w);
    }
}

// Up to five swings, steps 0 to 4, alternating two animations. As in Combo, a swing that hits
// nothing ends the chain.
void ThunderCombo(YsoldeWork* w) {
    HumWork* h = &w->h;
    if (h->stateTimer == 0) {
        Anim(w, (h->steps & 1) ? YSOLDE_ANIM_CHAIN_2 : YSOLDE_ANIM_CHAIN_1, 0, true);
        w->hoverZ = 0;
        w->flags &= u16(~YSOLDE_FLAG_ATTACK_HIT);
        w->goalX = h->actor.x;
        h->vz = 1024;
    }
    const u16 hit = Swing(w, 3);
    if (hit && h->steps == 4) {
        // The blow has just hit, so the opponents must be made hittable again before the lightning
        // of the fifth swing can strike them. It lands on the ground after the frame 2 blow and at
        // the target's height after the frame 8 blow.
        MakeOpponentsHittable();
        BgFxStartThunderStrike(h->targetX, h->targetY, hit == 2 ? 0 : h->targetZ, 311);
    }
    if (h->stateTimer == 0 || !AnimIsFinished(&h->anim)) return;
    if ((w->flags & YSOLDE_FLAG_ATTACK_HIT) && h->steps < 4) {
        h->steps++;
        Reenter(h, HUM_YSOLDE_STATE_THUNDER_COMBO);
    } else {
        Done(w);
    }
}

void Thunder(YsoldeWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    switch (h->state) {
        case HUM_YSOLDE_STATE_THUNDER_WINDUP:
            if (h->stateTimer == 0) {
                Anim(w, YSOLDE_ANIM_CAST_WINDUP, 0, true);
                w->hoverZ = 0;
                m4aSongNumStart(283);
            } else if (AnimIsFinished(&h->anim)) {
                HumSetState(h, HUM_YSOLDE_STATE_THUNDER);
            }
            break;
        case HUM_YSOLDE_STATE_THUNDER:
            if (h->stateTimer == 0) {
                Anim(w, YSOLDE_ANIM_CAST, ANIM_FLAG_LOOP, true);
                // The target's place is read once, as the lightning starts, and this state does
                // not update it afterwards.
                BgFxStartThunder(1, b->x - HumFwd(h, 4), b->y, b->z - 80 * kPx, h->targetX, h->targetY, 0, 309);
            } else if (!BgFxIsActive()) {
                HumSetState(h, HUM_YSOLDE_STATE_THUNDER_END);
            }
            break;
        // The end state calls Anim every frame but restarts it only on the first.
        default:
            Anim(w, YSOLDE_ANIM_CAST_END, 0, h->stateTimer == 0);
            if (h->stateTimer > 0 && AnimIsFinished(&h->anim)) Done(w);
            break;
    }
}

void Knives(YsoldeWork* w, int count) {
    // Compares for equality, so each knife leaves once, provided the timer moves by one a frame.
    // count must not exceed the six entries of the table.
    for (int i = 0; i < count; i++)
        if (w->h.stateTimer == sKnives[i].timer) CreateHumYsoldeKnfTask(w, sKnives[i].dx, sKnives[i].dz);
}

void KnifeThrow(YsoldeWork* w) {
    HumWork* h = &w->h;
    if (h->stateTimer == 0) {
        m4aSongNumStart(285);
        Anim(w, YSOLDE_ANIM_KNIFE_THROW, 0, true);
        FadeToAmount(FADE_MODE_BLACK, gBtlWork->fadeAmount, 8);
        w->hoverZ = 0;
        h->vz = 1024;
    }
    // Done every frame so that a knife can hit although another one has hit shortly before.
    MakeOpponentsHittable();
    Knives(w, 6);
    // The last knife leaves at 52, which gives it 69 more frames before the state ends.
    if (h->stateTimer >= 121) {
        FadeToOriginal(FADE_MODE_BLACK, 8);
        Done(w);
    }
}

void Beam(YsoldeWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    const bool first = h->stateTimer == 0;
    switch (h->state) {
        case HUM_YSOLDE_STATE_BEAM_WINDUP:
            Anim(w, YSOLDE_ANIM_CAST_WINDUP, 0, first);
            w->hoverZ = 0;
            if (!first && AnimIsFinished(&h->anim)) HumSetState(h, HUM_YSOLDE_STATE_BEAM_CHARGE);
            break;
        case HUM_YSOLDE_STATE_BEAM_CHARGE:
            Anim(w, YSOLDE_ANIM_CAST, ANIM_FLAG_LOOP, first);
            if (first)
                BgFxStartThunder(0, b->x - HumFwd(h, 4), b->y, b->z - 80 * kPx, b->x, b->y, b->z, 309);
            else if (!BgFxIsActive())
                HumSetState(h, HUM_YSOLDE_STATE_BEAM_AIM);
            break;
        case HUM_YSOLDE_STATE_BEAM_AIM:
            Anim(w, YSOLDE_ANIM_BEAM_AIM, 0, first);
            // She turns only while aiming. Once the beam is out its direction stays fixed.
            HumFaceTarget(h, 1);
            if (!first && AnimIsFinished(&h->anim)) HumSetState(h, HUM_YSOLDE_STATE_BEAM);
            break;
        case HUM_YSOLDE_STATE_BEAM: {
            if (first) {
                Anim(w, YSOLDE_ANIM_BEAM, ANIM_FLAG_LOOP, true);
                m4aSongNumStart(kSongBeam);
                BgFxStartYsoldeBeam(b->x + HumFwd(h, 16), b->y, b->z - 48 * kPx, HumFacingLeft(h) ? 1 : 0, 310);
                // Leaves the first frame here, so the test for the end of the effect begins one
                // frame after its start.
                break;
            }
            // Follows the target in depth by an eighth of the gap per frame. The beam gets the
            // same dy, so it stays level with her.
            const s32 dy = (h->targetY - b->y) >> 3;
            b->y += dy;
            BgFxAddPosition(0, dy, 0);
            if (!BgFxIsActive()) {
                // The sound has to be stopped on every way out of the beam: here, on a broken card
                // and in Destroy.
                m4aSongNumStop(kSongBeam);
                HumSetState(h, HUM_YSOLDE_STATE_BEAM_END);
            }
            break;
        }
        default:
            Anim(w, YSOLDE_ANIM_BEAM_END, 0, first);
            if (!first && AnimIsFinished(&h->anim)) Done(w);
            break;
    }
}

// The side she faced before turning: -1 left, 1 right.
s32 Side(const HumWork* h) { return HumFacingLeft(h) ? -1 : 1; }

// One link of the teleport chain: she reappears on the far side of the target, slashes or throws,
// and the next link is drawn by YsoldeNextWarp. steps holds the links still to do, the current one
// included.
void Warp(YsoldeWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    const bool slash = h->state == HUM_YSOLDE_STATE_WARP_SLASH;
    if (h->stateTimer == 0) {
        // Read before the turn. Facing right gives 1, so she lands to the right of the target and,
        // once turned, looks left at it.
        const s32 side = Side(h);
        TurnAround(h);
        if (slash) {
            // 24 to 80 px from the target and up to 13 px off in depth, within reach of the sword.
            // The throw below keeps 80 to 120 px away and up to 24 px off.
            b->x = h->targetX + side * (s32(GetRandom() % 57) + 24) * kPx;
            b->y = h->targetY + (s32(GetRandom() % 27) - 13) * kPx;
            Anim(w, (GetRandom() & 1) ? YSOLDE_ANIM_CHAIN_2 : YSOLDE_ANIM_CHAIN_1, 0, true);
            w->flags &= u16(~YSOLDE_FLAG_ATTACK_HIT);
        } else {
            m4aSongNumStart(285);
            b->x = h->targetX + side * (s32(GetRandom() % 41) + 80) * kPx;
            b->y = h->targetY + (s32(GetRandom() % 49) - 24) * kPx;
            Anim(w, YSOLDE_ANIM_KNIFE_THROW, 0, true);
            FadeToAmount(FADE_MODE_BLACK, gBtlWork->fadeAmount, 8);
            h->vz = 1024;
        }
        b->z = 0;
        w->hoverZ = 0;
        Squash(w);
    }
    if (slash) {
        Swing(w, 3);
    } else {
        MakeOpponentsHittable();
        Knives(w, 3);
    }
    if (h->stateTimer == 0 || !AnimIsFinished(&h->anim)) return;
    // Only the throw darkened the scene, so only the throw undoes it.
    if (!slash) FadeToOriginal(FADE_MODE_BLACK, 8);
    if (--h->steps <= 0) {
        Done(w);
        return;
    }
    // Kept aside so that the count of links left survives the state change, whatever that does to
    // steps.
    const s16 left = h->steps;
    Reenter(h, YsoldeNextWarp(h->state));
    h->steps = left;
}

void Move(YsoldeWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    const BtlWork* bw = gBtlWork;
    if (h->stateTimer == 0) {
        Anim(w, YSOLDE_ANIM_GLIDE_START, 0, true);
        // The + 1 makes both edges of the arena possible goals. The height below is 0 to 70 px
        // above the ground.
        w->goalX = (s32(bw->xMin) + s32(GetRandom() % u32(bw->xMax - bw->xMin + 1))) * kPx;
        w->goalY = (s32(bw->yMin) + s32(GetRandom() % u32(bw->yMax - bw->yMin + 1))) * kPx;
        w->goalZ = -s32(GetRandom() % 71) * kPx;
        const BtlWork* d = gDorranBtlWork;
        // steps is the glide time in frames here: 12 while the dash effect is on, otherwise 25.
        // The pointer is tested first because it may be null.
        h->steps = d && d->ucEffect == UC_EFFECT_DASH ? 12 : 25;
        w->hoverZ = 0;
    } else if (AnimIsFinished(&h->anim)) {
        Anim(w, YSOLDE_ANIM_GLIDE, ANIM_FLAG_LOOP);
    }
    if (h->steps > 0) {
        ApproachValue(&b->x, w->goalX, h->steps);
        ApproachValue(&b->y, w->goalY, h->steps);
        ApproachValue(&b->z, w->goalZ, h->steps);
        h->steps--;
    }
    h->vz = 0;
    // Faces the way she travels. On arrival x equals the goal and the last facing stays.
    if (b->x > w->goalX)
        b->flags |= BTLOBJ_FLAG_FACING_LEFT;
    else if (b->x < w->goalX)
        b->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    h->stateTimer++;  // a frame state: counted here
    if (h->steps <= 0) {
        HumSetState(h, HUM_STATE_IDLE);
        // Takes over the height where the glide ended, so HumHover keeps her there while she
        // idles.
        w->hoverZ = b->z;
    }
}

void Idle(YsoldeWork* w) {
    HumWork* h = &w->h;
    Anim(w, YSOLDE_ANIM_FLOAT, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    HumFaceTarget(h, 5);
    if (GetRandom() % 30 == 0) HumSetState(h, HUM_STATE_MOVE);
}

void TakeCardMove(YsoldeWork* w) {
    HumWork* h = &w->h;
    u32 move;
    if (!HumResolveTracedCardMove(h, &move)) return;
    // The combos count up from 0, so a count left by an earlier state must not reach them.
    h->steps = 0;
    const s32 state = YsoldeStateForMove(move, h->actor.hp, h->actor.maxHp);
    if (state == HUM_YSOLDE_STATE_WARP_SLASH) {
        // Gives a chain of 4 to 7 warps.
        h->steps = s16((GetRandom() & 3) + 4);
        m4aSongNumStart(284);
    }
    const s16 steps = h->steps;
    HumEnterMoveState(h, state);
    // The count is put back after the state is entered, so the warp length chosen above is sure to
    // reach Warp.
    h->steps = steps;
}

void Init(void* work, const void*) {
    YsoldeWork* w = static_cast<YsoldeWork*>(work);
    HumWork* h = &w->h;
    HumInit(h, &gHumDefs[HUM_DEF_YSOLDE]);
    w->flags = 0;
    w->scaleSteps = 0;
    // Floats 48 px up until a state sets another height.
    w->hoverZ = -48 * kPx;
    h->actor.flags |= BTLOBJ_FLAG_IMMUNE_BIND;
    w->goalX = h->actor.x, w->goalY = h->actor.y, w->goalZ = 0;
    w->params = HumGetCardParams(gBtlWork->battleId);
    UseRecipe(w, 0);
    TaskPoolInit(&w->knives, YSOLDE_KNIFE_POOL);
    Anim(w, YSOLDE_ANIM_FLOAT, ANIM_FLAG_LOOP);
}

u8 Update(void* work, Task*) {
    YsoldeWork* w = static_cast<YsoldeWork*>(work);
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    GetEnemyTargetPosition(b, &h->targetX, &h->targetY, &h->targetZ);
    const s32 r = HumUpdateReaction(h);
    if (r == BTL_REACTION_CARD_BROKEN) {
        // The card may break in the middle of the beam or of the squash, so the sound is stopped
        // and the scale set straight here.
        m4aSongNumStop(kSongBeam);
        h->scaleX = h->scaleY = 256;
        w->scaleSteps = 0;
    } else if (r == BTL_REACTION_CARD_ACTION) {
        h->stateTimer = 0;
        TakeCardMove(w);
    }
    if (HumDecidesNewRecipe(h, w->params)) UseRecipe(w, HumPickNewRecipe(w->params));
    // Remembered after the card was taken but before the state runs, for the count below.
    const u32 state = h->state;
    switch (state) {
        case HUM_STATE_IDLE: Idle(w); break;
        case HUM_STATE_HURT:
        case HUM_STATE_DEFEATED:
        case HUM_STATE_CARD_BROKEN:
        case HUM_STATE_STUNNED:
        case HUM_STATE_GRAVITY:
            w->hoverZ = 0;
            Anim(w, YSOLDE_ANIM_HURT, 0);
            break;
        case HUM_STATE_MOVE: Move(w); break;
        case HUM_STATE_ENTER:
        case HUM_STATE_RELOAD:
        case HUM_STATE_USE_ITEM: Anim(w, YSOLDE_ANIM_FLOAT, ANIM_FLAG_LOOP); break;
        case HUM_YSOLDE_STATE_COMBO: Combo(w); break;
        case HUM_YSOLDE_STATE_THUNDER_WINDUP:
        case HUM_YSOLDE_STATE_THUNDER:
        case HUM_YSOLDE_STATE_THUNDER_END: Thunder(w); break;
        case HUM_YSOLDE_STATE_BEAM_WINDUP:
        case HUM_YSOLDE_STATE_BEAM_CHARGE:
        case HUM_YSOLDE_STATE_BEAM_AIM:
        case HUM_YSOLDE_STATE_BEAM:
        case HUM_YSOLDE_STATE_BEAM_END: Beam(w); break;
        case HUM_YSOLDE_STATE_KNIFE_THROW: KnifeThrow(w); break;
        case HUM_YSOLDE_STATE_THUNDER_COMBO: ThunderCombo(w); break;
        case HUM_YSOLDE_STATE_WARP_SLASH:
        case HUM_YSOLDE_STATE_WARP_THROW: Warp(w); break;
        default: break;
    }
    // Counts only if the state function kept its state, so a new state sees timer 0 on its first
    // run. The shared states below HUM_STATE_OWN are not counted here.
    if (h->state == state && state >= HUM_STATE_OWN) h->stateTimer++;
    HumHover(h, w->hoverZ, 6, 3);
    // Comes after the state function, so knives made this frame are already in the pool.
    TaskPoolUpdate(&w->knives);
    if (w->scaleSteps > 0) {
        ApproachValue(&h->scaleX, 256, w->scaleSteps);
        ApproachValue(&h->scaleY, 256, w->scaleSteps);
        w->scaleSteps--;
    }
    return HumUpdateAndPublish(h);
}

void Draw(void* work) {
    YsoldeWork* w = static_cast<YsoldeWork*>(work);
    HumDraw(&w->h);
    TaskPoolDraw(&w->knives);
}

void Destroy(void* work) {
    YsoldeWork* w = static_cast<YsoldeWork*>(work);
    // The task can end during the beam, and the sound would otherwise play on.
    m4aSongNumStop(kSongBeam);
    HumReleaseResources(&w->h);
    TaskPoolDestroy(&w->knives);
}

}  // namespace

s32 YsoldeStateForMove(u32 move, s32 hp, s32 maxHp) {
    switch (move) {
        case MOVE_BOSS_A: return HUM_YSOLDE_STATE_COMBO;
        case MOVE_BOSS_B: return HUM_YSOLDE_STATE_KNIFE_THROW;
        case MOVE_BOSS_C:
        // Strictly below half, with the half rounded down: for maxHp 101, hp 50 still gives the
        // windup and 49 the chain.
        case MOVE_BOSS_D: return hp < maxHp / 2 ? HUM_YSOLDE_STATE_THUNDER_COMBO : HUM_YSOLDE_STATE_THUNDER_WINDUP;
        case kMoveYsoldeBeam: return HUM_YSOLDE_STATE_BEAM_WINDUP;
        case kMoveYsoldeWarp: return HUM_YSOLDE_STATE_WARP_SLASH;
        default: return -1;
    }
}

// The sign of dx is dropped, so the knife starts ahead of her whichever way she faces. Returns
// false when no task could be made, and Knives then simply goes on without that knife.
bool CreateHumYsoldeKnfTask(YsoldeWork* w, s32 dx, s32 dz) {
    const BtlObj* b = &w->h.actor;
    const s32 ax = dx < 0 ? -dx : dx;
    const s32 arg[4] = {b->x + HumFwd(&w->h, ax), b->y, b->z - dz * kPx, HumFacingLeft(&w->h) ? 1 : 0};
    return TaskCreate(&w->knives, &sTaskDescHumYsoldeKnf, arg) != nullptr;
}

// Frames 2 to 10 map to the nine entries 0 to 8. Any other frame gives no step.
s32 YsoldeSwingStep(u16 g) { return g >= 2 && g <= 10 ? sSwingSteps[g - 2] : 0; }

u32 YsoldeNextWarp(u32 state) {
    if (state == HUM_YSOLDE_STATE_WARP_SLASH)
        return GetRandom() % 6 == 0 ? HUM_YSOLDE_STATE_WARP_THROW : HUM_YSOLDE_STATE_WARP_SLASH;
    // Tests two separate bits, so after a throw another throw follows in one of four cases,
    // against one in six after a slash.
    return (GetRandom() & 0xA) == 0 ? HUM_YSOLDE_STATE_WARP_THROW : HUM_YSOLDE_STATE_WARP_SLASH;
}

extern const TaskDesc gTaskDescHumYsolde = {"task_hum_ysolde", Init, Update, Draw, Destroy, sizeof(YsoldeWork)};
