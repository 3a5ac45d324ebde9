// The final boss of battle 156: a floating body with two scythes, a cycle of
// move modes (hover, ground, scythe, dash, drones, platform) whose attacks
// start on card uses, the card break, and its own defeat show. The move modes
// are in lst_moves.cpp, the attacks in lst_attacks.cpp.
#include <cstdint>
#include <initializer_list>

#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "bos/lst.h"
#include "bos/lst_internal.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_hud.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/divide.h"
#include "lib/m4a.h"
#include "main.h"
#include "pallet.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "vtrans.h"

namespace {

// Tested against the battle flags in BosLstSummonAway; bit 49 does not fit in 32 bits, so the
// constant has to be 64-bit.
constexpr u64 kSummonAway = 1ull << 49;
constexpr u64 kMainBodyFlag = 1ull << 10;
constexpr u32 kBgPalette = 0x05000000u;
constexpr u16 kBodyAnimCount = 8;
constexpr u16 kSubAnimCount = 7;
constexpr u16 kLowerFrames = 18;
constexpr u32 kLowerTileBytes = 3072;
constexpr u32 kLowerPatchStride = 672;
constexpr u32 kLowerTileOffset = 0x4000;  // past the space pictures' tiles: tile 512 on

constexpr EmyKind sBosLstEmyKind = {40, 0, 64, 20, 32, 0, 0};

// Six runs of eight updates: frames 0, 1, 2, 3, 2, 1. bodyCycle indexes it and wraps at 48, so the
// animation swings back and forth without a jump.
const u16 sBosLstBodyFrames[48] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,
                                   3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1};
// One entry lasts four updates (see BosLstUpdateBob), so a full bob takes 64. Negative values
// raise the body, by 8 pixels at most.
const s32 sBosLstBobZ[16] = {-1, -2, -3, -4, -5, -6, -7, -8, -7, -6, -5, -4, -3, -2, -1, 0};
// The lower-body frame of upper-body graphic 28 on.
const u8 sBosLstLowerByGfx[14] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14};

// The sub fields place whichever scythe is in front for the current facing, the sub2 fields the
// one behind. SpriteX and SpriteY offsets are screen pixels, while the plain X, Y and Z offsets
// are scaled by kBosLstPx into world units. bgX is subtracted from the body's screen x to place
// the background-drawn lower body.
struct LstAnimDef {
    s16 spriteX, spriteY;
    s16 subSpriteX, subSpriteY;
    s16 subX, subY, subZ;
    s16 sub2SpriteX, sub2SpriteY;
    s16 sub2X, sub2Y, sub2Z;
    s16 bgX, bgY, bgZ;
};
// By facing: left (1), right (-1); the four body frames share them.
const LstAnimDef sLstAnimDefs[2] = {
    {0, 8, 3, 47, -15, 17, 61, -1, 60, -43, -17, 80, 72, 0, 72},
    {0, 8, -3, 47, 15, 17, 61, 1, 60, 43, -17, 80, 184, 0, 72},
};

const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

// Tile slots hold the largest frame of their graphics table: the upper
// body's 98 frames, a scythe's two sets of 16 (the sets swap with facing).
constexpr u32 kBodyFrames = 98;
constexpr u32 kSubFrames = 2 * 16;
constexpr u32 kFallbackTileBytes = 16 * 32;

// Measures the largest frame of a graphics table so one tile allocation can hold any of them.
// Empty table entries are skipped. The count is capped at kBodyFrames because that is the size of
// the local array, and a table that measures 0 gets the 512-byte fallback.
u32 LargestFrameBytes(AssetId gfx, u32 n) {
    const AnimGfxEntry* table = static_cast<const AnimGfxEntry*>(Rom(AssetAddr(gfx)));
    const u16* frames[kBodyFrames];
    u32 count = 0;
    for (u32 i = 0; i < n && i < kBodyFrames; i++)
        if (const u16* f = table[i].get()) frames[count++] = f;
    const u32 bytes = GetMaxSpriteTileBytes(frames, count);
    return bytes ? bytes : kFallbackTileBytes;
}
s32 Abs(s32 v) { return v < 0 ? -v : v; }
// The pool exists only while a battle runs, so the result is null in an event scene.
TaskPool* SecondPool() { return gBtlWork ? &gBtlWork->taskPools[BTL_POOL_HUD] : nullptr; }
const LstAnimDef& AnimDefOf(const BosLstWork* w) { return sLstAnimDefs[w->facing == 1 ? 0 : 1]; }


void TraceMode(const BosLstWork* w) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_lst mode %s/%s", unsigned(gFrameCounter), BosLstModeName(w->moveMode),
                BosLstAttackName(w->attackKind));
}

// The last hit points traced, plus one (0: none yet).
s32 sTracedHp;

// Storing hp + 1 lets a drop to 0 hp still be traced: it is kept as 1, which differs from the
// "none yet" value 0.
void TraceHp(BosLstWork* w) {
    if (PortHarnessTraceBattle() && w->body.hp + 1 != sTracedHp) {
        sTracedHp = w->body.hp + 1;
        BosLstTrace("hp", w->body.hp);
    }
}


// --- the drones in lstTasks --------------------------------------------------

void InterruptBits(BosLstWork* w) {
    // The first living drone whose interrupt succeeds clears this, so the drones after it are
    // interrupted with 0. One break therefore asks for one drone's destruction, not for that of
    // the whole group.
    s32 destroy = 1;
    for (s32 i = 0; i < w->lstTaskCount; i++)
        if (BosLstBitIsAlive(BosLstTaskAt(w, i)) && BosLstBitInterrupt(BosLstTaskAt(w, i), destroy)) {
            destroy = 0;
            BosLstTrace("drone destroyed by the break", i);
        }
}


// --- break, hurt, defeat --------------------------------------------------------

void UpdateBreak(BosLstWork* w) {
    ClearBtlObjActionFlags(&w->body);
    // Counted before the mode switch below, whose limits include this break. BosLstEnterMode sets
    // the count back to 0, so it means breaks since the current mode began.
    w->breakCount++;
    w->unk_078 = 0;
    // Animation 2 is left to finish, since its end is what makes Update set `turned`; going idle
    // here would lose that.
    if (w->animId != 2) BosLstIdleAnim(w);
    // With both scythes gone the body itself becomes hittable for 120 updates. Otherwise both
    // scythes are put back to their resting animation, or to 2 if defeated.
    if (w->subsDefeated) {
        w->hittableTimer = 120;
        BosLstSetSubAnim(w, 2);
    } else {
        for (LstSub& s : w->sub) {
            s.animId = s.defeated ? 2 : 0;
            s.restartAnim = 1;
        }
    }
    // The next card comes sooner as health falls. With hpRatio 255: 61200 >> 1 = 30600, rounded
    // down to 30464, plus 30720 makes 61184, or 239 steps of 256. With hpRatio 0 only 30720 is
    // left, or 120 steps.
    w->cardDelay = (((w->hpRatio * 240) >> 1) & ~255) + 0x7800;
    // Drones of these two modes survive the break here, because the switch below interrupts them
    // one by one instead.
    if (w->moveMode != BOS_LST_MODE_BITS && w->moveMode != BOS_LST_MODE_PLATFORM) BosLstDestroyTasks(w);
    const BtlObj* p = BosLstPlayer();
    switch (w->moveMode) {
        case BOS_LST_MODE_HOVER:
            // Hover leaves on a break of the HANABIRA attack, to the ground mode once no scythe is
            // left to use and to the scythe mode before that. The CTR attack needs a third break
            // in the mode to bring on the drones; until then the mode stays as it is.
            if (w->attackKind == BOS_LST_ATTACK_HANABIRA)
                BosLstEnterMode(w, w->subsDefeated ? BOS_LST_MODE_GROUND : BOS_LST_MODE_KAMA,
                                w->subsDefeated ? BOS_LST_ATTACK_GROUND : BOS_LST_ATTACK_KAMA);
            else if (w->attackKind == BOS_LST_ATTACK_CTR && w->breakCount >= 3)
                BosLstEnterMode(w, BOS_LST_MODE_BITS, BOS_LST_ATTACK_BITS);
            break;
        case BOS_LST_MODE_GROUND:
            // Earlier ground attacks and breaks add up: a groundCount of 2 with the second break
            // of this mode gives 4 and starts the dash. The body is put back at its usual depth
            // and height for it.
            if (w->groundCount + w->breakCount >= 4) {
                w->groundCount = 0;
                BosLstEnterMode(w, BOS_LST_MODE_DASH, BOS_LST_ATTACK_DASH);
                w->y = 0x1F000;
                w->z = -0x5400;
            }
            break;
        case BOS_LST_MODE_KAMA:
            // The position is reset on each break in this mode, including those that do not lead
            // on to the dash.
            w->y = 0x1F000;
            w->z = -0x5400;
            if (w->kamaCount + w->breakCount >= 4) {
                w->kamaCount = 0;
                BosLstEnterMode(w, BOS_LST_MODE_DASH, BOS_LST_ATTACK_DASH);
            }
            break;
        case BOS_LST_MODE_DASH:
            // A single break is enough to end the dash mode; the platform sequence then starts
            // from its first step.
            BosLstEnterMode(w, BOS_LST_MODE_PLATFORM, BOS_LST_ATTACK_PLATFORM_BITS);
            w->dashCount = w->breakCount = w->platformTimer = 0;
            w->platformStep = BOS_LST_PLATFORM_DESCEND;
            w->step = 0;
            // The boss takes the half of the arena opposite the player and faces away from them.
            // The platform colliders extend behind its back (see PlaceObjects), so this puts the
            // platform on the player's side. With no player it takes the right half.
            if (p && p->x >= 0xF800) {
                w->x = 0xA000;
                BosLstSetFacing(w, 1);
            } else {
                w->x = 0x15000;
                BosLstSetFacing(w, -1);
            }
            w->y = 0x1F000;
            w->z = -0x5400;
            break;
        case BOS_LST_MODE_BITS:
        case BOS_LST_MODE_PLATFORM:
            InterruptBits(w);
            // In platform mode `turned` decides whether the body can be hit, so the 120 updates
            // granted above are dropped and cannot carry over into a later mode.
            if (w->moveMode == BOS_LST_MODE_PLATFORM) w->hittableTimer = 0;
            break;
        default: break;
    }
    // Entering a mode does not touch the state, so it is set here for all cases; the new mode
    // starts moving on the next update.
    w->state = BOS_LST_STATE_MOVE;
    if (TaskPool* pool = SecondPool()) {
        // The effect appears above the body's origin, by its height times 128 in world units. It
        // is created here because Init marks the body with BTLOBJ_FLAG_NO_BREAK_POP.
        BtlPopArgs a = {w->x + w->offsetX, w->y + w->offsetY, w->z + w->offsetZ - (s32(w->body.height) << 7),
                        s16(BTL_POP_CARD_BREAK)};
        TaskCreate(pool, &gTaskDescBtlPop, &a);
    }
    BosLstTrace("card break", w->breakCount);
}

// The names are indexed by step, so their order has to follow the BOS_LST_DEFEAT_ constants. The
// timer restarts with each step, at 0 unless the caller passes a value.
void SetDefeatStep(BosLstWork* w, s16 step, s16 timer = 0) {
    static const char* const kNames[] = {"BEGIN", "SHAKE_LIGHT", "SHAKE_HEAVY", "DARKEN", "FLASHES", "WAIT", "END"};
    w->step = step;
    w->timer = timer;
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_lst defeat %s", unsigned(gFrameCounter), kNames[step]);
}

// Both ends are included: a range of 2 takes the random number modulo 5, minus 2, giving -2 to 2
// pixels.
s32 RandPx(s32 range) { return (s32(GetRandom() % u32(2 * range + 1)) - range) * kBosLstPx; }

void Bursts(BosLstWork* w, s32 n) {
    for (s32 i = 0; i < n; i++) BosLstSpawnFal(w, BOS_LST_FAL_DEFEAT_BURST);
}

// Returns 0 when the show has ended.
u8 UpdateDefeat(BosLstWork* w) {
    BtlWork* b = gBtlWork;
    // Repeated on each update of the show, since Update stops setting the body's hittable state
    // once it is defeated.
    SetBtlObjUnhittable(&w->body, 1);
    // Stops Update from carrying a player who still stands on the platform.
    w->platformSpeed = 0;
    BosLstDestroyTasks(w);
    // Slides to the middle of the arena at a fixed 0x80 units per update while the steps below
    // run.
    BosLstApproachValue(&w->x, 0xF800, 0x80, 0x80, 0x80);
    BosLstApproachValue(&w->y, 0x1F000, 0x80, 0x80, 0x80);
    if (!w->hidden) {
        // A spiral piece every 8 updates with a burst halfway between. The angle grows by 32 each
        // time and wraps at 256, so eight pieces, or 64 updates, make one turn.
        if ((w->defeatTimer & 7) == 0) BosLstSpawnFal(w, BOS_LST_FAL_DEFEAT_SPIRAL, u8(w->defeatTimer * 4));
        if ((w->defeatTimer & 7) == 4) BosLstSpawnFal(w, BOS_LST_FAL_DEFEAT_BURST);
    }
    w->defeatTimer++;
    // The camera stays with the player until the flashes begin, and turns to the boss only if the
    // body is still higher than -0x5500 by then.
    if (w->z >= -0x5500)
        BosLstFldSetCameraMode(w->task, BOS_LST_CAMERA_FOLLOW_PLAYER_SLOW);
    else
        BosLstFldSetCameraMode(
            w->task, w->step >= BOS_LST_DEFEAT_FLASHES ? BOS_LST_CAMERA_FOLLOW_BOSS : BOS_LST_CAMERA_FOLLOW_PLAYER);
    switch (w->step) {
        case BOS_LST_DEFEAT_BEGIN:
            // One-time start of the defeat. The case falls through so that the first shake update
            // happens in the same call.
            BeginBossDefeat(&w->body);
            m4aSongNumStart(713);
            m4aSongNumStart(332);
            BosLstSetAnim(w, 3, 0, false);
            SetDefeatStep(w, BOS_LST_DEFEAT_SHAKE_LIGHT);
            [[fallthrough]];
        case BOS_LST_DEFEAT_SHAKE_LIGHT:
        case BOS_LST_DEFEAT_SHAKE_HEAVY: {
            bool heavy = w->step == BOS_LST_DEFEAT_SHAKE_HEAVY;
            BosLstApproachValue(&w->z, -0x5400, 0x80, 0x80, 0x80);
            // Shaking comes in bursts. The light step is still for timer 0 to 31 and shakes for 32
            // to 63; the heavy step switches every 16 updates and moves twice as far.
            if (w->timer & (heavy ? 16 : 32)) {
                w->offsetX = RandPx(heavy ? 4 : 2);
                w->offsetZ = RandPx(heavy ? 4 : 2);
            } else {
                w->offsetX = w->offsetZ = 0;
            }
            w->timer++;
            if (!heavy && w->timer >= 64) {
                // The platform goes before the heavy shaking. playerOnPlatform has to be cleared
                // with it, or Update would keep setting the player's y to the platform's slope.
                BosLstSetPlatformColliders(w, 0);
                w->playerOnPlatform = 0;
                SetDefeatStep(w, BOS_LST_DEFEAT_SHAKE_HEAVY);
            } else if (heavy && w->timer >= 181) {
                SetDefeatStep(w, BOS_LST_DEFEAT_DARKEN);
            }
            break;
        }
        case BOS_LST_DEFEAT_DARKEN:
            BgFxStartHumDefeat(w->x, w->y + w->z - 0x800);
            m4aSongNumStart(718);
            FadeToAmount(FADE_MODE_BLACK, b ? b->fadeAmount : 10, 8);
            // The timer starts at 1, so the first flash update sees t = 1.
            SetDefeatStep(w, BOS_LST_DEFEAT_FLASHES, 1);
            break;
        case BOS_LST_DEFEAT_FLASHES: {
            // The whole flash sequence runs on t. Each white-out is followed by its fade back 4
            // updates later for the first flash and 2 for the others, for example out at 120 and
            // back at 122.
            s32 t = w->timer++;
            if (t < 40) {
                w->offsetX = RandPx(6);
                w->offsetZ = RandPx(6);
            } else {
                w->offsetX = w->offsetZ = 0;
            }
            if (t == 40 || t == 120 || t == 170 || t == 190) {
                Bursts(w, 8);
                FadeStartOut(FADE_MODE_ADD_WHITE, t == 40 ? 4 : 2);
                m4aSongNumStart(720);
                BosLstTrace("flash", t);
            } else if (t == 44 || t == 122 || t == 172 || t == 192) {
                FadeStartIn(FADE_MODE_ADD_WHITE, t == 44 ? 4 : 2);
                BosLstTrace("fade back", t);
            } else if (t == 200) {
                // The last and largest burst is created before the boss is hidden. `hidden` then
                // stops Draw from showing the body and scythes, and ends the regular spirals and
                // bursts at the top of this function.
                Bursts(w, 80);
                FadeStartIn(FADE_MODE_ADD_WHITE, 60);
                FadeLock();
                m4aSongNumStart(719);
                if (b) b->flags |= BTL_FLAG_STOP_BGFX;
                w->hidden = 1;
                BosLstTrace("fade back", t);
                SetDefeatStep(w, BOS_LST_DEFEAT_WAIT);
            }
            break;
        }
        case BOS_LST_DEFEAT_WAIT:
            // 91 updates here and 211 in the last step leave time for the final fade and the
            // remaining pieces before the boss task ends.
            if (++w->timer >= 91) SetDefeatStep(w, BOS_LST_DEFEAT_END);
            break;
        default:
            if (++w->timer >= 211) {
                EndBossDefeat();
                BosLstTrace("gone");
                return 0;
            }
            break;
    }
    return 1;
}

void EnterDefeat(BosLstWork* w) {
    // Keeps a repeated defeat reaction from restarting the show at its first step.
    if (w->state == BOS_LST_STATE_DEFEATED) return;
    w->state = BOS_LST_STATE_DEFEATED;
    w->step = BOS_LST_DEFEAT_BEGIN;
    w->timer = 0;
    BosLstTrace("state DEFEATED");
}

void Hurt(BosLstWork* w) {
    // Each hit cuts the wait for the next card by a quarter: 122880 becomes 92160. Hits on a
    // scythe do the same in UpdateSub.
    w->cardDelay = w->cardDelay * 3 / 4;
    w->hurtTimer = 20;
    if (!w->hidden)
        for (s32 i = 0; i < 4; i++) BosLstSpawnFal(w, BOS_LST_FAL_DRIFT);
    // Hits add up, so a player on the platform is pushed along faster after each one.
    w->platformSpeed += 128;
    // Played once, without looping; Update keeps the HURT state until this animation ends or is
    // replaced.
    BosLstSetAnim(w, 1, 0, false);
    w->state = BOS_LST_STATE_HURT;
}

// Turns the battle core's reaction into a state change. Update calls it before its state switch,
// so a break, hurt or defeat found here is handled in the same update.
void React(BosLstWork* w) {
    s32 r = UpdateBtlObjReaction(&w->body);
    switch (r) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            // While recovering, a hit only has its flags cleared: no flinch, no shorter card delay
            // and no state change.
            if (w->state == BOS_LST_STATE_RECOVER)
                ClearBtlObjActionFlags(&w->body);
            else
                Hurt(w);
            break;
        // A gravity defeat is a defeat too: the battle core leaves a body at 0 hp intangible.
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED: EnterDefeat(w); break;
        case BTL_REACTION_CARD_BROKEN: w->state = BOS_LST_STATE_BREAK; break;
        case BTL_REACTION_CARD_ACTION: BosLstStartAttack(w); break;
        default: break;
    }
}

// --- scythes ------------------------------------------------------------------

u16 SubAnimIndex(const BosLstWork* w, const LstSub* s, s16 animId) {
    // The table holds two sets of 7 animations, each with a left and a right entry. For animation
    // 3 of the scythe with unk_001 set, facing left gives 0 + 6 + 0 = 6 and facing right gives 14
    // + 6 + 1 = 21. The set changes with the facing because the scythes trade front and back when
    // the body turns.
    bool right = w->facing != 1;
    u16 set = right ? (s->unk_001 ? 1 : 0) : (s->unk_001 ? 0 : 1);
    return u16(set * kSubAnimCount * 2 + animId * 2 + (right ? 1 : 0));
}

void UpdateSub(BosLstWork* w, LstSub* s, s32 index) {
    s16 id = s->animId;
    if (id < 0 || id >= s16(kSubAnimCount)) {
        PortLog("battle: final boss scythe animation %d past its %u entries", int(id), unsigned(kSubAnimCount));
        id = s->animId = 0;
    }
    // These play once, the others loop. Of the one-shots, 3 and 4 hold their last frame until
    // something else changes the animation, while 1 and 6 go back to rest below.
    bool oneShot = id == 1 || id == 3 || id == 4 || id == 6;
    // A changed id is enough to start an animation; restartAnim is needed to replay the one
    // already running.
    if (s->restartAnim || s->curAnimId != id) {
        AnimStart(&s->anim, SubAnimIndex(w, s, id), oneShot ? 0 : ANIM_FLAG_LOOP);
        s->curAnimId = id;
        s->restartAnim = 0;
    } else if (AnimIsFinished(&s->anim) && id != 3 && id != 4) {
        s->animId = s->defeated ? 2 : 0;
    }
    AnimUpdate(&s->anim);
    // Animation 2 and defeated scythes take no further part in combat, so their reactions are not
    // read at all.
    if (s->curAnimId == 2 || s->defeated) {
        SetBtlObjUnhittable(&s->body, 1);
        return;
    }
    // A scythe can be hit only in its resting animation 0, not while it attacks.
    SetBtlObjUnhittable(&s->body, s->curAnimId != 0);
    s32 r = UpdateBtlObjReaction(&s->body);
    switch (r) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            if (s->state == BOS_LST_SUB_RECOVER) {
                ClearBtlObjActionFlags(&s->body);
                break;
            }
            // A hit on a scythe also hastens the boss's own next card and starts the body's hurt
            // timer.
            w->cardDelay = w->cardDelay * 3 / 4;
            s->hurtTimer = 20;
            w->hurtTimer = 20;
            s->state = BOS_LST_SUB_HURT;
            s->timer = 0;
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED: {
            // The switch below sees this state in the same update and sets `defeated`. Animation 6
            // then plays once and is replaced by 2 when it ends.
            s->state = BOS_LST_SUB_DEFEATED;
            s->animId = 6;
            s->restartAnim = 1;
            // The effect gets a copy of the scythe's position and the facing, as the scythe body
            // is no longer moved after its defeat.
            LstSnpArg a = {s->body.x, s->body.y, s->body.z, w->facing};
            if (TaskPool* pool = SecondPool()) TaskCreate(pool, &gTaskDescBosLstSnp, &a);
            BosLstTrace("scythe defeated", index);
            break;
        }
        case BTL_REACTION_CARD_BROKEN: s->state = BOS_LST_SUB_CARD_BROKEN; break;
        case BTL_REACTION_CARD_ACTION: s->state = BOS_LST_SUB_CARD_ACTION; break;
        default: break;
    }
    switch (s->state) {
        case BOS_LST_SUB_HURT:
            if (++s->timer >= 21) {
                ClearBtlObjActionFlags(&s->body);
                s->state = BOS_LST_SUB_IDLE;
            }
            break;
        case BOS_LST_SUB_CARD_ACTION:
        case BOS_LST_SUB_CARD_BROKEN:
        case BOS_LST_SUB_RECOVER:
            // The scythes have no card action or break of their own: these reactions are only
            // acknowledged so that the next one can be read.
            ClearBtlObjActionFlags(&s->body);
            s->state = BOS_LST_SUB_IDLE;
            break;
        case BOS_LST_SUB_DEFEATED:
            s->defeated = 1;
            s->hurtTimer = 0;
            break;
        default: break;
    }
}

// --- event movement -------------------------------------------------------------

void UpdateEvent(BosLstWork* w) {
    // Holds the boss at its far starting point until BosLstAdvanceEventStep changes the step;
    // after that it glides in to its place in the scene. The speed of 0 asks BosLstApproachValue
    // for eased movement between the given limits.
    if (w->eventStep == BOS_LST_EVENT_WAIT) {
        BosLstApproachValue(&w->x, 0x1D000, 0, 128, 512);
        BosLstApproachValue(&w->y, 0x1F000, 0, 128, 512);
        BosLstApproachValue(&w->z, -0x14400, 0, 128, 1024);
        BosLstFldSetBgMode(w->task, BOS_LST_FLD_BLANK, w->facing);
    } else {
        BosLstApproachValue(&w->x, 0x15500, 0, 128, 512);
        BosLstApproachValue(&w->z, -0x8400, 0, 128, 1024);
        BosLstFldSetBgMode(w->task, BOS_LST_FLD_HORIZON, w->facing);
    }
    BosLstUpdateBob(w);
}

// --- the task ---------------------------------------------------------------------

void InitSub(BosLstWork* w, LstSub* s, u8 first) {
    s->defeated = 0;
    // Set for the first scythe only. Compared with the facing, it tells which scythe is in front
    // and which animation set it uses.
    s->unk_001 = first;
    s->restartAnim = 1;
    s->state = BOS_LST_SUB_IDLE;
    s->timer = s->hurtTimer = 0;
    s->animId = 0;
    // No valid id equals -1, so the first UpdateSub starts an animation.
    s->curAnimId = -1;
    // Sized for both sets of frames, since a turn makes the same scythe use the other set.
    s->tiles = AllocObjTiles(LargestFrameBytes(ASSET_BOS_LST_SUB_ANIM_GFX, kSubFrames), nullptr);
    SetObjTileSource(s->tiles, Rom(AssetAddr(ASSET_BOS_LST_SUB_ANIM_TILES)));
    InitEnemyBtlObj(&s->body, &sBosLstEmyKind, w->x, w->y, w->z);
    s->body.flags |= kMainBodyFlag;
    SetEnemyHpFromStats(&s->body, 40, 256);
    AnimInit(&s->anim, static_cast<const AnimTableEntry*>(Rom(AssetAddr(ASSET_BOS_LST_SUB_ANIMS))),
             static_cast<const AnimGfxEntry*>(Rom(AssetAddr(ASSET_BOS_LST_SUB_ANIM_GFX))));
}

void Init(void* work, const void* arg) {
    BosLstWork* w = static_cast<BosLstWork*>(work);
    *w = BosLstWork{};
    TaskPool* eventPool = static_cast<TaskPool*>(const_cast<void*>(arg));
    BtlWork* b = gBtlWork;
    // A task pool as the argument means an event scene, and null means the battle. It decides the
    // starting state and position, and which pool holds the background task and the drones.
    w->inEvent = eventPool ? 1 : 0;
    w->eventStep = BOS_LST_EVENT_WAIT;
    w->state = eventPool ? BOS_LST_STATE_EVENT : BOS_LST_STATE_MOVE;
    w->x = eventPool ? 0x1D000 : 0x14000;
    w->z = eventPool ? -0x14400 : -0x5400;
    w->y = 0x1F000;
    w->lstPool = eventPool ? eventPool : SecondPool();
    w->task = w->lstPool ? TaskCreate(w->lstPool, &gTaskDescBosLstFld, &sBosLstBattleBackgroundDef) : nullptr;
    w->moveMode = BOS_LST_MODE_KAMA;
    w->attackKind = BOS_LST_ATTACK_KAMA;
    w->facing = 1;
    w->cardDelay = 0x1E000;
    // Neither 0 nor 1, so the first Draw sees a change and loads the normal palettes.
    w->flash = w->prevFlash = 0xFFFF;
    // Not a valid sheet number, which forces the first copy of the lower body's tiles.
    w->bgFrame = 0xFFFF;
    w->tiles = AllocObjTiles(LargestFrameBytes(ASSET_BOS_LST_ANIM_GFX, kBodyFrames), nullptr);
    SetObjTileSource(w->tiles, Rom(AssetAddr(ASSET_BOS_LST_ANIM_TILES)));
    w->palette = AllocObjPalette(32);
    w->subPalette = AllocObjPalette(32);
    UpdateAllocatedObjPalette(w->palette, Rom(AssetAddr(ASSET_BOS_LST_PALETTES)));
    UpdateAllocatedObjPalette(w->subPalette, Rom(AssetAddr(ASSET_BOS_LST_PALETTES) + 32));
    InitEnemyBtlObj(&w->body, &sBosLstEmyKind, w->x, w->y, w->z);
    w->body.flags |= kMainBodyFlag | BTLOBJ_FLAG_NO_BREAK_POP;
    // The body starts protected; BosLstBodyHittable lifts this only when both scythes are
    // defeated.
    SetBtlObjUnhittable(&w->body, 1);
    InitSub(w, &w->sub[0], 1);
    InitSub(w, &w->sub[1], 0);
    // Done after the three battle objects have been set up, as it writes the facing flag into each
    // of them.
    BosLstSetFacing(w, 1);
    ColliderInit(&w->collider, COLLIDER_TYPE_BOSS, 20, 20);
    ColliderInit(&w->collider2, COLLIDER_TYPE_BOSS, 28, 64);
    // The larger collider and the eight platform pieces exist from the start but stay off at
    // first.
    ColliderSetDisabled(&w->collider2, 1);
    for (Collider& c : w->colliders) {
        ColliderInit(&c, COLLIDER_TYPE_PLATFORM, 24, 4);
        ColliderSetDisabled(&c, 1);
    }
    AnimInit(&w->anim, static_cast<const AnimTableEntry*>(Rom(AssetAddr(ASSET_BOS_LST_ANIMS))),
             static_cast<const AnimGfxEntry*>(Rom(AssetAddr(ASSET_BOS_LST_ANIM_GFX))));
    BosLstIdleAnim(w);
    // Holds the pieces of the defeat show; the other kinds made by BosLstSpawnFal go to the
    // battle's second pool.
    TaskPoolInit(&w->tasks, 96);
    if (b) {
        // The boss's sprite palettes stay out of the battle's fades (sprite slots from 16).
        for (ObjPalette* pal : {w->palette.get(), w->subPalette.get()})
            if (pal) SetBtlPaletteFadeExcluded(u8(16 + pal->index), 1);
        if (BtlObj* p = b->actor) p->x = 0xCC00, p->y = 0x1F000, p->z = 0;
        b->bossX = w->x, b->bossY = w->y, b->bossZ = w->z;
        b->bossPriorityOffset = -16;
    }
    // The blank map covers 4096 bytes, two 32 by 32 maps, and the lower body's map then fills the
    // first 2048, leaving the second map blank.
    LoadBgMap(1, Rom(AssetAddr(ASSET_BOS_LST_BLANK_MAP)), 4096);
    LoadBgMap(1, Rom(AssetAddr(ASSET_BOS_LST_LOWER_MAPS)), 2048);
    LoadBgMap(0, Rom(AssetAddr(ASSET_BOS_LST_BG_MAP)), 2048);
    BosLstTrace(w->inEvent ? "enters its scene" : "enters");
    TraceMode(w);
}

// Derives the battle objects and colliders from the boss position. Update calls it after the state
// and scythe updates so that they follow this update's movement.
void PlaceObjects(BosLstWork* w) {
    BtlObj* body = &w->body;
    body->x = w->x + w->offsetX;
    body->y = w->y + w->offsetY;
    body->z = w->z + w->offsetZ;
    const LstAnimDef& d = AnimDefOf(w);
    for (s32 i = 0; i < 2; i++) {
        LstSub* s = &w->sub[i];
        // A defeated scythe's body stays where it was last placed.
        if (s->defeated) continue;
        // The first scythe is in front when the boss faces left, the second when it faces right.
        bool front = (w->facing == 1) == (s->unk_001 == 1);
        s32 dx = front ? d.subX : d.sub2X, dy = front ? d.subY : d.sub2Y, dz = front ? d.subZ : d.sub2Z;
        s->body.x = body->x + dx * kBosLstPx;
        s->body.y = body->y + dy * kBosLstPx;
        s->body.z = body->z + dz * kBosLstPx;
    }
    ColliderSetPosition(&body->collider, body->x + w->facing * 1024, body->y, body->z);
    ColliderSetPosition(&w->collider, body->x, body->y - 0x1000, body->z + 0x1800);
    ColliderSetPosition(&w->collider2, body->x, body->y - 0x1000, body->z + 0x4000);
    // A row behind the boss's back, 4096 units apart: piece 0 is 3 * 2048 = 6144 units away and
    // piece 7 is 17 * 2048 = 34816. It uses the plain position, without the bob and shake offsets.
    for (s32 i = 0; i < 8; i++)
        ColliderSetPosition(&w->colliders[i], w->x + w->facing * (2 * i + 3) * 2048, w->y, w->z);
}

u8 Update(void* work, Task*) {
    BosLstWork* w = static_cast<BosLstWork*>(work);
    BtlWork* b = gBtlWork;
    // Outside a battle only the scene movement, the animation and the boss's own tasks run; there
    // are no hits, scythes or player to handle.
    if (!b) {
        if (w->state == BOS_LST_STATE_EVENT) UpdateEvent(w);
        AnimUpdate(&w->anim);
        w->frameCount++;
        TaskPoolUpdate(&w->tasks);
        return 1;
    }
    BtlObj* p = BosLstPlayer();
    w->offsetX = DivS32(w->offsetX, 512);
    // Health as 0 to 255, so half health gives 127. A maximum of 0 yields 0 instead of dividing by
    // it.
    w->hpRatio = w->body.maxHp > 0 ? w->body.hp * 255 / w->body.maxHp : 0;
    if (p) p->flags |= BTLOBJ_FLAG_HIDE_SHADOW;
    b->bossPriorityOffset = -16;
    // While riding, the player's y follows the platform. platformSpeed also moves them away from
    // the boss: a speed of 256 gives 70 units per update. They are kept at least 0x2000 units from
    // its centre. Both sideways steps are skipped while BosLstSummonAway is true.
    if (w->playerOnPlatform && p) {
        p->y = BosLstGetPlatformY(w);
        if (!BosLstSummonAway()) {
            p->x += ((w->platformSpeed * 70) >> 8) * w->facing;
            if (w->facing == 1 && p->x < w->x + 0x2000) p->x = w->x + 0x2000;
            if (w->facing == -1 && p->x > w->x - 0x2000) p->x = w->x - 0x2000;
        }
    }
    if (w->hittableTimer > 0) w->hittableTimer--;
    // Worked out here for the reactions and state code, then again after UpdateSub, which may
    // defeat the last scythe in this same update.
    w->subsDefeated = w->sub[0].defeated && w->sub[1].defeated;
    // Set before React reads the body. The defeat show keeps its own setting, so it is left out.
    if (w->state != BOS_LST_STATE_DEFEATED) SetBtlObjUnhittable(&w->body, !BosLstBodyHittable(w));
    if (w->state != BOS_LST_STATE_DEFEATED && w->state != BOS_LST_STATE_EVENT) React(w);
    switch (w->state) {
        case BOS_LST_STATE_MOVE: BosLstUpdateMove(w); break;
        case BOS_LST_STATE_ATTACK: BosLstUpdateAttack(w); break;
        case BOS_LST_STATE_BREAK: UpdateBreak(w); break;
        case BOS_LST_STATE_HURT:
            // The second test covers the idle animation having already replaced the hurt one at
            // the end of an earlier update; without it the state could wait for an end it never
            // sees.
            if (AnimIsFinished(&w->anim) || w->animId != 1) {
                ClearBtlObjActionFlags(&w->body);
                BosLstIdleAnim(w);
                w->state = BOS_LST_STATE_MOVE;
            }
            break;
        case BOS_LST_STATE_DEFEATED:
            if (!UpdateDefeat(w)) return 0;
            break;
        case BOS_LST_STATE_RECOVER:
            ClearBtlObjActionFlags(&w->body);
            w->state = BOS_LST_STATE_MOVE;
            break;
        case BOS_LST_STATE_EVENT: UpdateEvent(w); break;
        default: break;
    }
    // Runs after the state switch, so a scythe animation chosen there starts in the same update.
    for (s32 i = 0; i < 2; i++) UpdateSub(w, &w->sub[i], i);
    w->subsDefeated = w->sub[0].defeated && w->sub[1].defeated;
    PlaceObjects(w);
    if (AnimIsFinished(&w->anim) && (w->animId == 1 || w->animId == 2)) {
        // The end of animation 2 marks the boss as turned. That opens the body to hits in platform
        // mode and fixes the lower body on frame 8.
        if (w->animId == 2) w->turned = 1;
        BosLstIdleAnim(w);
    }
    AnimUpdate(&w->anim);
    w->bodyCycle = s16((w->bodyCycle + 1) % 48);
    b->bossX = w->x, b->bossY = w->y, b->bossZ = w->z;
    // A drifting piece every 16 updates. Its kind depends on whether the boss is above the top of
    // the screen, or else whether the player rides the platform.
    if ((w->frameCount & 15) == 0 && w->state != BOS_LST_STATE_DEFEATED) {
        s16 sx, sy;
        WorldToScreen(&sx, &sy, w->x, w->y, w->z);
        BosLstSpawnFal(w, sy < -16 ? BOS_LST_FAL_HIGH : w->playerOnPlatform ? BOS_LST_FAL_PLATFORM : BOS_LST_FAL_DRIFT);
    }
    w->frameCount++;
    TaskPoolUpdate(&w->tasks);
    TraceHp(w);
    return 1;
}

// The lower body on background 1: the definition's map with the frame's patch.
void DrawLowerBody(BosLstWork* w, s16 bodyX) {
    const LstAnimDef& d = AnimDefOf(w);
    s16 sx = s16(bodyX - d.bgX), sy;
    s16 unusedX;
    WorldToScreen(&unusedX, &sy, w->x + w->offsetX, w->y + w->offsetY, w->z + w->offsetZ - 0x4800);
    // Off screen the background layer is switched off, which also skips the map and tile work
    // below.
    if (!(sy > -16 && sy < 160 && sx > -256 && sx < 256)) {
        DisableBg(1);
        return;
    }
    // A background scrolls opposite to where its picture should appear, hence the negated values.
    // The mask wraps them: sx = 10 gives 502.
    SetBgScroll(1, u16(-sx) & 0x1FF, u16(-sy) & 0x1FF);
    u16 frame = BosLstLowerFrame(AnimGetGfxIndex(&w->anim), w->turned);
    u16 side = w->facing == 1 ? 0 : 1;
    // Left and right sheets alternate: frame 8 facing right is sheet 17. The tiles and the map
    // patches share this number.
    u32 sheet = u32(frame) * 2 + side;
    // The 3072 bytes of tiles are copied only when the sheet changes, while the map is rebuilt on
    // each draw.
    if (sheet != w->bgFrame) {
        w->bgFrame = u16(sheet);
        RequestDma3Copy(Rom(AssetAddr(ASSET_BOS_LST_LOWER_TILES) + sheet * kLowerTileBytes),
                        GetBgCharBase(1) + kLowerTileOffset, kLowerTileBytes);
    }
    // The base map follows the body's cycle, with four frames in a left and a right version at
    // 2048 bytes each. It is independent of the sheet chosen above.
    const u16* map = static_cast<const u16*>(
        Rom(AssetAddr(ASSET_BOS_LST_LOWER_MAPS) +
            u32((w->bodyCycle >= 0 ? sBosLstBodyFrames[w->bodyCycle % 48] : 0) * 2 + side) * 2048));
    const u16* patch = static_cast<const u16*>(Rom(AssetAddr(ASSET_BOS_LST_LOWER_PATCHES) + sheet * kLowerPatchStride));
    for (s32 i = 0; i < 1024; i++) w->bgMap[i] = map[i];
    // The patch replaces rows 10 to 19 in full, then 14 cells of row 20, from column 0 facing left
    // or 18 facing right. That is 334 entries, or 668 of the 672 bytes in a patch.
    for (s32 i = 0; i < 320; i++) w->bgMap[10 * 32 + i] = patch[i];
    for (s32 i = 0; i < 14; i++) w->bgMap[20 * 32 + (side ? 18 : 0) + i] = patch[320 + i];
    // Rows above the screen's top or below line 160 are cleared.
    for (s32 row = 0; row < 32; row++) {
        s32 line = sy + row * 8;
        // A row stays if any of its 8 lines is visible. With sy = -12, row 0 ends above the screen
        // and is cleared, while row 1 starts at -4 and stays. With sy = 100, row 7 starts at 156
        // and stays, and row 8 at 164 is cleared.
        if (line + 8 > 0 && line < 160) continue;
        for (s32 i = 0; i < 32; i++) w->bgMap[row * 32 + i] = 0;
    }
    LoadBgMap(1, w->bgMap, 2048);
}

void Draw(void* work) {
    BosLstWork* w = static_cast<BosLstWork*>(work);
    TaskPoolDraw(&w->tasks);
    if (!gBtlWork) return;
    bool flash = StepHitFlash(&w->body);
    // Uses |= rather than a short-circuiting test, so each scythe's flash is stepped even when the
    // body is already flashing. A hit on one part lights up the whole boss.
    for (LstSub& s : w->sub) flash |= StepHitFlash(&s.body) != 0;
    w->prevFlash = w->flash;
    w->flash = flash ? 1 : 0;
    // Palettes are loaded only when the flash goes on or off, not on each draw.
    if (w->flash != w->prevFlash) {
        const void* bg = Rom(AssetAddr(flash ? ASSET_BOS_LST_FLASH_PALETTE : ASSET_BOS_LST_BG_PALETTES));
        LoadPalette(bg, GbaPtrFrom(kBgPalette), 96);
        u32 spr = AssetAddr(flash ? ASSET_BOS_LST_FLASH_PALETTE : ASSET_BOS_LST_PALETTES);
        UpdateAllocatedObjPalette(w->palette, Rom(spr));
        UpdateAllocatedObjPalette(w->subPalette, Rom(spr + 32));
    }
    s16 bx, by;
    WorldToScreen(&bx, &by, w->x + w->offsetX, w->y + w->offsetY, w->z + w->offsetZ);
    // Bit 0 of unk_078 hides only the lower body; `hidden` removes the sprites as well.
    if (w->hidden || (w->unk_078 & 1))
        DisableBg(1);
    else
        DrawLowerBody(w, bx);
    if (w->hidden) return;
    u16 flags = GetBattleSpritePriorityFlags(w->y);
    if (w->facing != 1) flags |= SPRITE_FLAG_HFLIP;
    // Depth follows y, with the low two bits cleared. For y = 0x1F000 it is 1984, so the priority
    // is 61439 - 1984 + 16 = 59471. The front scythe gets 59470 and the back one 59472, which
    // places the upper body between them.
    u16 depth = u16((w->y / 64) & ~3);
    u16 priority = u16(0xEFFF - depth - gBtlWork->bossPriorityOffset);
    if (const u16* gfx = AnimGetGfx(&w->anim))
        DrawSprite(bx, s16(by + 8), gfx, w->tiles, w->palette, nullptr, flags, priority);
    const LstAnimDef& d = AnimDefOf(w);
    for (LstSub& s : w->sub) {
        bool front = (w->facing == 1) == (s.unk_001 == 1);
        if (const u16* gfx = AnimGetGfx(&s.anim))
            DrawSprite(s16(bx + (front ? d.subSpriteX : d.sub2SpriteX)),
                       s16(by + (front ? d.subSpriteY : d.sub2SpriteY)), gfx, s.tiles, w->subPalette, nullptr, flags,
                       u16(priority + (front ? -1 : 1)));
        if (s.hurtTimer > 0) s.hurtTimer--;
    }
}

void Destroy(void* work) {
    BosLstWork* w = static_cast<BosLstWork*>(work);
    ReleaseEnemyBtlObj(&w->body);
    for (LstSub& s : w->sub) ReleaseEnemyBtlObj(&s.body);
    ColliderUnregister(&w->collider);
    ColliderUnregister(&w->collider2);
    for (Collider& c : w->colliders) ColliderUnregister(&c);
    BosLstDestroyTasks(w);
    // Pieces in this pool were given a pointer to falCount, which lives in the boss's work, so
    // they have to be dealt with before that memory goes.
    if (w->lstPool) BosLstForgetCounter(w->lstPool, &w->falCount);
    if (w->tiles) ReleaseObjTiles(w->tiles);
    for (LstSub& s : w->sub) ReleaseObjGfx(&s.tiles, &w->palette);
    if (w->subPalette) ReleaseObjPalette(w->subPalette);
    w->tiles = nullptr;
    w->palette = w->subPalette = nullptr;
    TaskPoolDestroy(&w->tasks);
}

}  // namespace

// --- shared with the move modes and the attacks ----------------------------------

BtlObj* BosLstPlayer() { return gBtlWork ? gBtlWork->actor.get() : nullptr; }

bool BosLstPlayerCardAction() { return gBtlWork && (gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION); }

bool BosLstSummonAway() { return gBtlWork && (gBtlWork->flags & kSummonAway); }

// The two home positions lie equally far from the arena's middle at 0xF800, on the right when
// facing left and on the left when facing right.
s32 BosLstHomeX(const BosLstWork* w) { return w->facing == 1 ? 0x14800 : 0xA800; }

void BosLstTrace(const char* what, int a) {
    if (!PortHarnessTraceBattle()) return;
    // A negative number means there is none to print.
    if (a >= 0)
        PortLog("trace: frame %u boss task_bos_lst %s %d", unsigned(gFrameCounter), what, a);
    else
        PortLog("trace: frame %u boss task_bos_lst %s", unsigned(gFrameCounter), what);
}

bool BosLstPlayerBehind(const BosLstWork* w) {
    const BtlObj* p = BosLstPlayer();
    if (!p) return false;
    // Facing 1 looks towards smaller x, so a positive product is behind the boss. From 0x14000
    // facing left, a player at 0x15800 is 0x1800 behind and counts; exactly 0x1000 does not.
    return (p->x - w->x) * w->facing > 0x1000;
}

void BosLstRequestCardUse(BosLstWork* w) {
    RequestEnemyCardUse(&w->body);
    // Counts the requests made since the mode was set; BosLstSetMode clears it.
    w->cardRequests++;
}

// The card countdown; true when it asked for a card.
bool BosLstCountdown(BosLstWork* w) {
    // Counts down 256 per update, 512 during the player's card action, and 128 more while the
    // player is behind the boss. The starting delay of 0x1E000 thus lasts 480 plain steps.
    w->cardDelay -= BosLstPlayerCardAction() ? 512 : 256;
    if (BosLstPlayerBehind(w)) w->cardDelay -= 128;
    if (w->cardDelay >= 0) return false;
    // The short delay is set before the check below, so a request held back by the player's card
    // action is tried again a few updates later.
    w->cardDelay = 1024;
    if (BosLstPlayerCardAction()) return false;
    BosLstRequestCardUse(w);
    return true;
}

// With `change` set, asking for the current animation leaves it running; without it the animation
// restarts. An id outside the table is logged and the current animation kept.
void BosLstSetAnim(BosLstWork* w, s16 animId, u16 flags, bool change) {
    if (animId < 0 || animId >= s16(kBodyAnimCount)) {
        PortLog("battle: final boss animation %d past its %u entries", int(animId), unsigned(kBodyAnimCount));
        return;
    }
    if (change && w->animId == animId) return;
    w->animId = animId;
    w->animFlags = flags;
    w->animFacing = u16(w->facing);
    AnimStart(&w->anim, u16(animId), flags);
}

void BosLstIdleAnim(BosLstWork* w) { BosLstSetAnim(w, 0, ANIM_FLAG_LOOP, false); }

// Expects 1 for left or -1 for right, as many positions are multiplied by it. The flag is written
// to the body and both scythes so that they cannot disagree.
void BosLstSetFacing(BosLstWork* w, s16 facing) {
    w->facing = facing;
    BtlObj* objs[3] = {&w->body, &w->sub[0].body, &w->sub[1].body};
    for (BtlObj* o : objs) {
        if (facing == 1)
            o->flags |= BTLOBJ_FLAG_FACING_LEFT;
        else
            o->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    }
}

void BosLstFacePlayer(BosLstWork* w) {
    const BtlObj* p = BosLstPlayer();
    // At equal x the boss turns right; without a player it keeps its facing.
    if (p) BosLstSetFacing(w, p->x < w->x ? 1 : -1);
}

void BosLstUpdateBob(BosLstWork* w) {
    // Each table entry is held for four calls: bobFrame 28 gives entry 7, the highest point at -8
    // pixels. In an event scene the body floats another 6144 units higher.
    w->offsetZ = sBosLstBobZ[(w->bobFrame >> 2) & 15] * kBosLstPx - (w->inEvent ? 6144 : 0);
    w->bobFrame++;
}

// Only the active scythe gets the requested animation. The other rests, or shows 2 if defeated,
// and with both defeated the two get 2 whatever was asked. An unchanged id does not restart.
void BosLstSetSubAnim(BosLstWork* w, s16 animId) {
    s32 active = BosLstFindActiveSub(w);
    for (s32 i = 0; i < 2; i++) {
        LstSub* s = &w->sub[i];
        s16 id = active < 0 ? 2 : i == active ? animId : s->defeated ? 2 : 0;
        if (s->animId != id) s->restartAnim = 1;
        s->animId = id;
    }
}

void BosLstSpawnFal(BosLstWork* w, s32 kind, u8 angle) {
    // Gives 0 to n - 1 pixels, so r(17) - 8 spreads evenly from -8 to 8.
    auto r = [](s32 n) { return s32(GetRandom() % u32(n)) * kBosLstPx; };
    switch (kind) {
        case BOS_LST_FAL_DEFEAT_SPIRAL:
            BosLstCreateFal(&w->tasks, kind, w->x + r(17) - 8 * kBosLstPx, w->y + 4 * kBosLstPx,
                            w->z + r(17) - 28 * kBosLstPx, angle, w->facing, &w->falCount);
            break;
        case BOS_LST_FAL_DEFEAT_BURST:
            BosLstCreateFal(&w->tasks, kind, w->x + r(33) - 16 * kBosLstPx, w->y - r(21) - 4 * kBosLstPx,
                            w->z + r(65) - 52 * kBosLstPx, 0, w->facing, &w->falCount);
            break;
        default:
            // Created in the battle's second pool, 16 pixels behind the boss's back. The angle is
            // not used here; only the spiral takes it.
            BosLstCreateFal(SecondPool(), kind, w->x + w->facing * 16 * kBosLstPx, w->y - r(21) - 4 * kBosLstPx,
                            w->z + r(17) - 28 * kBosLstPx, 0, w->facing, &w->falCount);
            break;
    }
}

Task* BosLstTaskAt(BosLstWork* w, s32 i) {
    return i >= 0 && i < w->lstTaskCount && i < BOS_LST_TASKS ? w->lstTasks[i].get() : nullptr;
}

bool BosLstAnyBitAlive(BosLstWork* w) {
    s32 found = 0;
    // Goes through all drones without stopping early, because the call is also given whether a
    // living one was already found and so can mark the first.
    for (s32 i = 0; i < w->lstTaskCount && i < BOS_LST_TASKS; i++)
        found = BosLstBitMarkFirstAlive(BosLstTaskAt(w, i), found);
    return found;
}

bool BosLstAnyBitFiring(BosLstWork* w, s32 index) {
    // An index of 0 or more asks about that one drone, a negative one about all of them.
    if (index >= 0) return BosLstBitHasShots(BosLstTaskAt(w, index));
    for (s32 i = 0; i < w->lstTaskCount; i++)
        if (BosLstBitHasShots(BosLstTaskAt(w, i))) return true;
    return false;
}

bool BosLstAnyBitScaling(BosLstWork* w) {
    for (s32 i = 0; i < w->lstTaskCount; i++)
        if (BosLstBitIsScaling(BosLstTaskAt(w, i))) return true;
    return false;
}

void BosLstHoverBits(BosLstWork* w) {
    for (s32 i = 0; i < w->lstTaskCount; i++)
        if (BosLstBitIsAlive(BosLstTaskAt(w, i))) BosLstBitStartHover(BosLstTaskAt(w, i));
}

void BosLstReturnBits(BosLstWork* w) {
    for (s32 i = 0; i < w->lstTaskCount; i++)
        if (BosLstBitIsAlive(BosLstTaskAt(w, i))) BosLstBitStartReturn(BosLstTaskAt(w, i));
}

bool BosLstFireBits(BosLstWork* w, s32 index, s16 shots) {
    // A negative index fires every living drone by calling this function once per slot. The result
    // tells whether at least one started, so false means that none was alive.
    if (index >= 0) {
        if (!BosLstBitIsAlive(BosLstTaskAt(w, index))) return false;
        BosLstBitStartFiring(BosLstTaskAt(w, index), shots);
        return true;
    }
    bool any = false;
    for (s32 i = 0; i < w->lstTaskCount; i++) any |= BosLstFireBits(w, i, shots);
    return any;
}

s32 BosLstDefeatedSubs(const BosLstWork* w) { return w->sub[0].defeated + w->sub[1].defeated; }

// Keeps a created drone or projectile; a full table refuses it (and it ends).
bool BosLstKeepTask(BosLstWork* w, Task* t) {
    if (!t) return false;
    if (w->lstTaskCount < 0 || w->lstTaskCount >= BOS_LST_TASKS) {
        PortLog("battle: final boss task table full (%d)", int(w->lstTaskCount));
        // A task that cannot be stored could not be found again by BosLstDestroyTasks, so it is
        // ended at once.
        if (w->lstPool) TaskKill(w->lstPool, t);
        return false;
    }
    w->lstTasks[w->lstTaskCount++] = t;
    return true;
}

// Three drones of a kind from the body, spaced by `dx`, `dy` and `dz`.
void BosLstCreateBits(BosLstWork* w, s32 kind, s32 zStart, s32 dx, s32 dy, s32 dz) {
    // Clears the table first, so the new drones take slots 0 to 2, the indices they are given.
    BosLstDestroyTasks(w);
    for (s32 i = 0; i < 3; i++) {
        // The first position is the start at the body, the second the target. dx and dz grow with
        // the index, so with dx = 4096 the targets are 0, 4096 and 8192 units away; dy is the same
        // for all three. The drones also hold pointers into the boss's work.
        LstBitArg a = {kind,          i,
                       &w->facing,    &w->falCount,
                       w->x,          w->y - 4352,
                       w->z + zStart, w->x + i * dx,
                       w->y + dy,     w->z + zStart + i * dz};
        Task* t = w->lstPool ? TaskCreate(w->lstPool, &gTaskDescBosLstBit, &a) : nullptr;
        // A failed creation is only logged. BosLstKeepTask ignores the null, so the group may have
        // fewer than three drones.
        if (!t) PortLog("battle: final boss could not create drone %d", int(i));
        BosLstKeepTask(w, t);
    }
    BosLstTrace(kind == BOS_LST_BIT_BITS ? "drones enter" : "platform drones enter", w->lstTaskCount);
}

void BosLstEnterMode(BosLstWork* w, s16 mode, s16 kind) {
    BosLstSetMode(w, mode, kind);
    TraceMode(w);
}

// A const object at namespace scope is private to its source file by default; `extern` makes it
// visible to the code that creates the boss.
extern const TaskDesc gTaskDescBosLst = {"task_bos_lst", Init, Update, Draw, Destroy, sizeof(BosLstWork)};

void BosLstAdvanceEventStep(Task* task) {
    // The name check confirms that the task's work really is a BosLstWork before it is cast.
    if (task && IsTaskActiveNamed(task, gTaskDescBosLst.name))
        static_cast<BosLstWork*>(task->work.get())->eventStep = BOS_LST_EVENT_APPROACH;
}

void BosLstSetMode(BosLstWork* w, s16 moveMode, s16 attackKind) {
    w->moveMode = moveMode;
    w->attackKind = attackKind;
    // Requests and breaks are counted per mode. groundCount, kamaCount and dashCount are left
    // alone here and reset by the code that uses them.
    w->cardRequests = 0;
    w->breakCount = 0;
}

void BosLstTickCardDelay(BosLstWork* w) { BosLstCountdown(w); }

void BosLstDestroyTasks(BosLstWork* w) {
    // A destroyed pool (the battle ends its second pool before the actors) has ended them already.
    const bool poolAlive = w->lstPool && w->lstPool->tasks;
    for (s32 i = 0; i < BOS_LST_TASKS; i++) {
        Task* t = w->lstTasks[i];
        // Tasks that ended by themselves are skipped, and the slots are emptied even when the pool
        // is gone, so calling this repeatedly does no harm.
        if (t && poolAlive && IsTaskActive(t)) TaskKill(w->lstPool, t);
        w->lstTasks[i] = nullptr;
    }
    w->lstTaskCount = 0;
}

s32 BosLstFindActiveSub(const BosLstWork* w) {
    // The first scythe attacks for as long as it lasts, then the second; -1 means both are
    // defeated.
    if (!w->sub[0].defeated) return 0;
    if (!w->sub[1].defeated) return 1;
    return -1;
}

// Moves a value towards its target and returns 1 on arrival. A speed of 0 derives one from the
// distance, so the movement slows as it nears, within minSpeed and maxSpeed. A given speed is used
// as it is, and the limits are ignored.
s32 BosLstApproachValue(s32* value, s32 target, s32 speed, s32 minSpeed, s32 maxSpeed) {
    s32 d = Abs(target - *value);
    if (speed == 0) {
        speed = Sqrt8(d / 3);
        if (speed < minSpeed) speed = minSpeed;
        if (speed > maxSpeed) speed = maxSpeed;
    }
    // Closer than one step, the value lands exactly on the target, so it cannot overshoot and
    // swing around it.
    if (d < speed)
        *value = target;
    else
        *value += target > *value ? speed : -speed;
    return *value == target;
}

s32 BosLstGetPlatformY(const BosLstWork* w) {
    const BtlObj* p = gBtlWork ? gBtlWork->actor.get() : nullptr;
    // The bob offset is added so that the player rises and sinks with the platform.
    s32 base = w->y + w->offsetZ;
    s32 d = p ? Abs(p->x - w->x) >> 8 : 0;
    if (d < 24) return base + 0x1A00;
    // The slope falls by 256 for every 3 pixels: at distance 24 the offset is 0x1A00 - 0x800 =
    // 0x1200, and at 83 it is -0x100. From 84 to 143 it is a flat -0x400.
    if (d < 84) return base + 0x1A00 - (d / 3) * 256;
    if (d < 144) return base - 0x400;
    // Joins the flat part without a step: at 144 the result is 0x2400 - 0x2800 = -0x400. From
    // there it grows by 256 every 4 pixels.
    return base + ((d * 64) & ~255) - 0x2800;
}

bool BosLstBodyHittable(const BosLstWork* w) {
    // Both scythes must be defeated first. After that the platform mode depends on `turned`, and
    // the other modes on the time a card break grants.
    if (!(w->sub[0].defeated && w->sub[1].defeated)) return false;
    if (w->moveMode == BOS_LST_MODE_PLATFORM) return w->turned == 1;
    return w->hittableTimer > 0;
}

// The lower the health, the more passes, from 3 at 192 and above up to 6 below 64.
s32 BosLstDashPasses(s32 hpRatio) {
    if (hpRatio < 64) return 6;
    if (hpRatio < 128) return 5;
    if (hpRatio < 192) return 4;
    return 3;
}

s32 BosLstCtrCount(const BosLstWork* w) {
    // Each break in the mode takes one away, but never below one, and each defeated scythe adds
    // one. No breaks and both scythes defeated gives 5; three breaks with both intact gives 1.
    s32 n = 3 - w->breakCount;
    if (n < 1) n = 1;
    return n + w->sub[0].defeated + w->sub[1].defeated;
}

s32 BosLstCtrDelay(s32 hpRatio, s32 index) {
    // Full health gives 29 + 30 = 59 updates between them, so index 2 waits 90 + 118 = 208. A
    // ratio of 100 would give 41 and is raised to 45, which is the interval for any ratio below
    // 128.
    s32 interval = hpRatio * 30 / 256 + 30;
    if (interval < 45) interval = 45;
    return 90 + index * interval;
}

u16 BosLstLowerFrame(u16 gfxIndex, u8 turned) {
    // Frame 8 is kept for the turned body, which is why the table skips it: graphic 35 gives 7 and
    // graphic 36 gives 9. Graphics outside 28 to 41 use frame 0.
    if (turned) return 8;
    if (gfxIndex < 28 || gfxIndex - 28 >= 14) return 0;
    return sBosLstLowerByGfx[gfxIndex - 28];
}

const char* BosLstModeName(s32 mode) {
    // Indexed by the mode constants, so the order has to match theirs; a value outside the list
    // gives "?".
    static const char* const kNames[] = {"HOVER", "GROUND", "KAMA", "DASH", "BITS", "PLATFORM"};
    return mode >= 0 && mode < 6 ? kNames[mode] : "?";
}

const char* BosLstAttackName(s32 kind) {
    static const char* const kNames[] = {"GROUND", "KAMA", "DASH", "CTR", "BITS", "HANABIRA", "PLATFORM_BITS"};
    return kind >= 0 && kind < 7 ? kNames[kind] : "?";
}
