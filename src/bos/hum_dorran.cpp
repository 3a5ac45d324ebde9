// The rival opponent of battles 161 and 168-172 on the humanoid frame: its
// jumps, the three sword attacks, the dive, the dark fire shot and the dash
// combination, with the afterimage history drawn behind its fast moves.
#include "bos/hum_dorran.h"

#include "bos/bos.h"
#include "bos_defs.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "card/card_sleight.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "hum_card_params.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

// Positions and speeds count 256 to the pixel, so kJumpSpeed, 1280, is 5 px. Height is negative
// upward: z is 0 on the ground and below 0 in the air, so an upward speed is negative.
constexpr s32 kPx = 256;
constexpr s32 kJumpSpeed = 1280;
constexpr u16 kSongHit = 656, kSongSlash = 259, kSongVertical = 261, kSongCast = 262;

const HumSubDef sHumDorranSubDef = {HumPaletteAddr(HUM_DEF_DORRAN), 64};
// One row for each recipe index, three moves in the order used. Through DorranStateForMove row 0
// reads vertical slash twice, then sweep; row 1 reads dash slash twice, then dive.
const u32 sHumDorranStockMoves[2][3] = {
    {MOVE_BOSS_A, MOVE_BOSS_A, MOVE_BOSS_C},
    {MOVE_BOSS_B, MOVE_BOSS_B, MOVE_BOSS_D},
};


// Can be called every frame, since HumSetAnim leaves an entry that already plays alone. A role
// outside the table is logged and the current animation stays, so the table is never read past its
// end.
void Anim(DorranWork* w, u16 role, u16 flags) {
    if (role >= HUM_DORRAN_ANIM_COUNT) {
        PortLog("battle: rival animation %u past its %u entries", unsigned(role), unsigned(HUM_DORRAN_ANIM_COUNT));
        return;
    }
    HumSetAnim(&w->h, gHumDorranAnimDefs, role, flags);
}
// The animation from its first frame, even when it already plays.
void Restart(DorranWork* w, u16 role, u16 flags) {
    Anim(w, role, flags);
    AnimReset(&w->h.anim);
}

// True on the first tick of graphics frame `frame`.
bool FirstTick(const HumWork* h, u16 frame) { return AnimGetFrame(&h->anim) == frame && h->anim.timer == 0; }

bool PlayerCardAction() { return gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION; }

// Picks the pose from the vertical speed: below -512 (rising faster than 2 px) is RISING, -512 to
// 511 is APEX, and 512 or more is FALLING.
void AirPose(DorranWork* w) {
    s32 vz = w->h.vz;
    Anim(w, vz < -512 ? DORRAN_ANIM_RISING : vz < 512 ? DORRAN_ANIM_APEX : DORRAN_ANIM_FALLING, 0);
}

// Only indices 0 and 1 have a row here. Anything else, including the -1 with which
// HumPickNewRecipe says keep, leaves the current stock moves in place.
void UseRecipe(DorranWork* w, s32 recipe) {
    if (recipe >= 0 && recipe < 2) w->h.stockMoves = sHumDorranStockMoves[recipe];
}

// HumInit has to run first, because the layer, the goal position and the afterimage slots are all
// set up from the frame's work block and its actor.
void Init(void* work, const void*) {
    DorranWork* w = static_cast<DorranWork*>(work);
    HumWork* h = &w->h;
    HumInit(h, &gHumDefs[HUM_DEF_DORRAN]);
    HumSubInit(h, &w->layer, &sHumDorranSubDef);
    w->layer.flags = HUM_SUB_FLAG_IN_FRONT | HUM_SUB_FLAG_HIDDEN;
    w->jumpSpeed = 0;
    w->dorranFlags = 0;
    w->afterimageTimer = 0;
    w->dashCount = 0;
    w->goalX = h->actor.x;
    w->goalY = h->actor.y;
    // May be null for a battle without a row. Update passes it on as it is, and
    // HumDecidesNewRecipe then makes no decision.
    w->params = HumGetCardParams(gBtlWork->battleId);
    // Battle 161's rival has no recipe; the others start with A.
    if (gBtlWork->battleId != 161) UseRecipe(w, 0);
    Anim(w, DORRAN_ANIM_STAND, ANIM_FLAG_LOOP);
    for (DorranSpawn& s : w->spawns) DorranSaveAfterimage(h, &s);
}

// A strike: the opponents hittable again, then the box `front` px ahead; true on a hit.
bool Strike(HumWork* h, s32 attack, s32 front, s16 hx, s16 hy, s16 hz, u16 song) {
    BtlObj* body = &h->actor;
    // Done for each strike, so that every hit of a longer move can connect on its own: DashSlash
    // strikes on frames 2 and 6, Sweep on frames 3 and 7.
    MakeOpponentsHittable();
    if (!ApplyAttackBox(attack, body->x + HumFwd(h, front), body->y, body->z, hx, hy, hz)) return false;
    m4aSongNumStart(song);
    return true;
}

// The attack states' common end; false while they run.
bool AttackTail(HumWork* h) {
    // Callers run this last. On a move's first tick Restart has already rewound the animation, so
    // the finished test can't see the previous one. The timer then leaves 0, which keeps the start
    // block from running again.
    if (AnimIsFinished(&h->anim)) {
        HumReturnToIdle(h);
        return true;
    }
    h->stateTimer++;
    return false;
}

// One entry of a move's timeline, applied on the first tick of its graphics frame: a shift in px
// toward the facing side (negative is backward) and the attack id to strike with. In DarkFire the
// attack field only marks the launch.
struct FrameStep {
    u16 frame;
    s8 px;
    s16 attack;  // 0: none
};

// Two strikes, 290 on frame 2 and 291 on frame 6, with the body moved by the step table and,
// during frame 6, also by easing.
void DashSlash(DorranWork* w) {
    static const FrameStep kSteps[] = {{1, 15, 0},   {2, 5, 290}, {4, -5, 0}, {5, 10, 0},
                                       {6, 20, 291}, {7, -9, 0},  {8, 6, 0},  {9, 1, 0}};
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    if (h->stateTimer == 0) {
        Restart(w, DORRAN_ANIM_DASH_SLASH, 0);
        m4aSongNumStart(u16(kSongSlash + (GetRandom() & 1)));
    }
    if (AnimGetFrame(&h->anim) == 6) {
        w->dorranFlags |= DORRAN_FLAG_AFTERIMAGE;
        // Covers a quarter of the remaining way to 88 px ahead of originX on each tick of frame 6.
        // With the body 25 px ahead of it, the first tick adds (88 - 25) / 4 = 15.75 px, and the
        // table then adds its 20 px.
        body->x += (body->originX + HumFwd(h, 88) - body->x) / 4;
        if (h->anim.timer == 2) SetBattleZoom(8, 256, gBtlWork->x, gBtlWork->y);
    }
    for (const FrameStep& s : kSteps) {
        if (!FirstTick(h, s.frame)) continue;
        body->x += HumFwd(h, s.px);
        // The order of the tests matters: Strike must run for both attacks, while the white fade
        // and the zoom follow only when 291 hits.
        if (s.attack && Strike(h, s.attack, 20, 20, 8, 16, kSongHit) && s.attack == 291) {
            FadeStartIn(FADE_MODE_ADD_WHITE, 45);
            SetBattleZoom(6, 332, body->x + HumFwd(h, 32), body->y + body->z - 24 * kPx);
        }
    }
    AttackTail(h);
}

// The table adds up to 40 px forward, and each tick spent in frames 2 to 8 adds 1 px more. Both
// strikes use attack 292, and a hit has no effect here beyond its sound.
void Sweep(DorranWork* w) {
    static const FrameStep kSteps[] = {{2, 4, 0},   {3, 16, 292}, {4, 5, 0}, {6, 1, 0},
                                       {7, 4, 292}, {8, 6, 0},    {9, 2, 0}, {10, 2, 0}};
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    if (h->stateTimer == 0) {
        Restart(w, DORRAN_ANIM_SWEEP, 0);
        m4aSongNumStart(u16(kSongSlash + (GetRandom() & 1)));
    }
    u16 f = AnimGetFrame(&h->anim);
    if (f >= 2 && f <= 8) body->x += HumFwd(h, 1);
    for (const FrameStep& s : kSteps) {
        if (!FirstTick(h, s.frame)) continue;
        body->x += HumFwd(h, s.px);
        if (s.attack) Strike(h, s.attack, 20, 30, 16, 16, kSongHit);
    }
    AttackTail(h);
}

// A hop with a slam: the body eases toward 50 px ahead of originX during frames 1 to 3, goes up at
// about 3.8 px on frame 1 and is thrown down at 16 px on frame 4, on the tick the strike lands.
void VerticalSlash(DorranWork* w) {
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    if (h->stateTimer == 0) {
        Restart(w, DORRAN_ANIM_VERTICAL_SLASH, 0);
        m4aSongNumStart(kSongVertical);
    }
    u16 f = AnimGetFrame(&h->anim);
    if (f >= 1 && f <= 3) body->x += (body->originX + HumFwd(h, 50) - body->x) >> 3;
    if (FirstTick(h, 1)) h->vz = -972;
    if (FirstTick(h, 4)) {
        h->vz = 4096;
        Strike(h, 293, 32, 28, 16, 16, 655);
    }
    AttackTail(h);
}

// Moves the body by 1/2^shift of the remaining distance; with shift 4, 160 px away means a 10 px
// step. The shift rounds down, so a goal on the positive side is left up to 15 units short (under
// 1/16 px), while one on the negative side is reached exactly.
void Home(DorranWork* w, s32 x, s32 y, s32 shift) {
    BtlObj* body = &w->h.actor;
    body->x += (x - body->x) >> shift;
    body->y += (y - body->y) >> shift;
}

// Runs crouch, rise, dive and recoil in turn. The goal of the rise and the dive is the target
// position that Update refreshes every frame, so the rival keeps tracking its target until it hits
// or lands.
void Dive(DorranWork* w) {
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    switch (h->state) {
        case HUM_DORRAN_STATE_DIVE_CROUCH:
            if (h->stateTimer == 0) {
                if (body->z < 0) return;  // back on the ground first
                Restart(w, DORRAN_ANIM_CROUCH, 0);
                m4aSongNumStart(kSongVertical);
                // The timer only marks the start block as done. While the body is still in the air
                // the state returns with the timer at 0 and tries again next frame.
                h->stateTimer = 1;
            } else if (AnimIsFinished(&h->anim)) {
                HumSetState(h, HUM_DORRAN_STATE_DIVE_RISE);
                h->vz = -1536;
            }
            break;
        case HUM_DORRAN_STATE_DIVE_RISE:
            Home(w, h->targetX, h->targetY, 4);
            AirPose(w);
            // The top of the rise: once the vertical speed is no longer upward, the dive begins.
            if (h->vz >= 0) HumSetState(h, HUM_DORRAN_STATE_DIVE);
            break;
        case HUM_DORRAN_STATE_DIVE:
            if (h->stateTimer == 0) {
                Restart(w, DORRAN_ANIM_DIVE, 0);
                // The flag outlives the state, so a hit from the previous dive would end this one
                // on its first tick.
                w->dorranFlags &= ~DORRAN_FLAG_DIVE_HIT;
            }
            h->stateTimer++;
            Home(w, h->targetX, h->targetY, 4);
            // The box is tried on every tick from graphics frame 2 on. The first hit sets the
            // flag, and the test below then leaves for the recoil on the same tick.
            if (AnimGetFrame(&h->anim) >= 2 && ApplyAttackBox(294, body->x, body->y, body->z, 10, 10, 4)) {
                m4aSongNumStart(657);
                w->dorranFlags |= DORRAN_FLAG_DIVE_HIT;
            }
            if ((w->dorranFlags & DORRAN_FLAG_DIVE_HIT) || (h->stateTimer > 1 && body->z >= 0))
                HumSetState(h, HUM_DORRAN_STATE_DIVE_RECOIL);
            break;
        case HUM_DORRAN_STATE_DIVE_RECOIL:
            if (h->stateTimer == 0) {
                Restart(w, DORRAN_ANIM_DIVE_RECOIL, 0);
                h->vz = -1024;
                // The recoil ends 48 px behind the point of impact. goalX is shared with the
                // jumps, each of which sets it anew before use.
                w->goalX = body->x - HumFwd(h, 48);
            }
            h->stateTimer++;
            body->x += (w->goalX - body->x) >> 3;
            // Both the pose and the hop must be over. The timer test rules out the first tick,
            // when the upward speed is set but z may still be 0.
            if (AnimIsFinished(&h->anim) && h->stateTimer > 1 && body->z >= 0) HumReturnToIdle(h);
            break;
        default: break;
    }
}

void DarkFire(DorranWork* w) {
    // The shifts add up to zero: 34 px back on frames 0 and 1, then 12 + 15 + 7 px forward. The
    // launch has to stay the last entry, because the table is no longer walked on the ticks after
    // it.
    static const FrameStep kSteps[] = {{0, -10, 0}, {1, -24, 0}, {4, 12, 0}, {5, 15, 0}, {6, 7, 1}};
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    if (h->stateTimer == 0) {
        Restart(w, DORRAN_ANIM_DARK_FIRE, 0);
        m4aSongNumStart(kSongCast);
        // Left set from an earlier cast, this flag would skip the step table and no fire would
        // start.
        w->dorranFlags &= ~DORRAN_FLAG_FIRE_LAUNCHED;
        // Facing is settled before the steps, since HumFwd and the fire's direction both read it.
        HumFaceTarget(h, 1);
    }
    h->stateTimer++;
    const BtlObj* player = gBtlWork->actor;
    if (w->dorranFlags & DORRAN_FLAG_FIRE_LAUNCHED) {
        if (player && HumFwd(h, 1) * (player->x - body->x) > 32 * kPx)
            BgFxSetTarget(player->x, player->y, player->z - s32(player->centerHeight) * kPx);
    } else {
        for (const FrameStep& s : kSteps) {
            if (!FirstTick(h, s.frame)) continue;
            body->x += HumFwd(h, s.px);
            if (s.attack) {
                w->dorranFlags |= DORRAN_FLAG_FIRE_LAUNCHED;
                // The fire starts 81 px ahead of the body and heads for a point 200 px ahead of
                // its origin, both 24 px above the respective z.
                BgFxStartFire(3, body->x + HumFwd(h, 81), body->y, body->z - 24 * kPx, body->originX + HumFwd(h, 200),
                              body->originY, body->originZ - 24 * kPx, HumFacingLeft(h), 296);
            }
        }
    }
    if (!AnimIsFinished(&h->anim)) return;
    // The rival stands while the fire is still active, and the state ends only once the effect is
    // over. Until then the block above goes on updating the fire's target.
    Anim(w, DORRAN_ANIM_STAND, ANIM_FLAG_LOOP);
    if (!BgFxIsActive()) HumReturnToIdle(h);
}

void FollowPlayer() {
    if (const BtlObj* p = gBtlWork->actor) BtlMapFollowPosition(p->x, p->y, p->z);
}

// START, LEAP and EXIT take the rival out of the area, AIM and DASH alternate for six passes, and
// END brings it back. Each state does its setup while t is 0. t is read once at the top, so a
// state change further down takes effect on the next call.
void DarkAura(DorranWork* w) {
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    const BtlWork* b = gBtlWork;
    s16 t = h->stateTimer;
    switch (h->state) {
        case HUM_DORRAN_STATE_DARK_AURA_START:
            if (t == 0) {
                Restart(w, DORRAN_ANIM_GATHER, 0);
                m4aSongNumStart(kSongCast);
                m4aSongNumStart(625);
                FadeStartOut(FADE_MODE_DARK_MAGENTA, 80);
            }
            // Clearing the vertical speed every tick keeps gravity from building up, so the easing
            // alone sets the height. From the ground the first step is 40 / 32 = 1.25 px upward.
            h->vz = 0;
            body->z += (-40 * kPx - body->z) / 32;
            // The timer is raised before any state change. The other way round, the next state
            // would start at 1 and miss its setup.
            h->stateTimer++;
            if (AnimIsFinished(&h->anim)) HumSetState(h, HUM_DORRAN_STATE_DARK_AURA_LEAP);
            break;
        case HUM_DORRAN_STATE_DARK_AURA_LEAP: {
            if (t == 0) Restart(w, DORRAN_ANIM_LEAP, 0);
            u16 f = AnimGetFrame(&h->anim);
            // The lift builds up over every tick of frames 1 and 2 rather than being given at
            // once.
            if (f == 1 || f == 2) h->vz -= 179;
            w->dorranFlags |= DORRAN_FLAG_AFTERIMAGE;
            body->x += (body->originX - HumFwd(h, 48) - body->x) >> 3;
            h->stateTimer++;
            if (AnimIsFinished(&h->anim)) HumSetState(h, HUM_DORRAN_STATE_DARK_AURA_EXIT);
            break;
        }
        case HUM_DORRAN_STATE_DARK_AURA_EXIT:
            if (t == 0) {
                Restart(w, DORRAN_ANIM_EXIT_RUN, ANIM_FLAG_LOOP);
                // Lets the body run out of the area and dash across its edges. END clears the flag
                // after the return, and Update clears it when the card is broken.
                h->flags |= HUM_FLAG_IGNORE_BOUNDS;
            }
            h->vz = 0;
            w->dorranFlags |= DORRAN_FLAG_AFTERIMAGE;
            body->x += HumFwd(h, 12);
            h->stateTimer++;
            // The area limits are whole pixels, hence the scaling. The run ends more than 48 px
            // outside either edge.
            if (body->x < (s32(b->xMin) - 48) * kPx || body->x > (s32(b->xMax) + 48) * kPx) {
                HumSetState(h, HUM_DORRAN_STATE_DARK_AURA_AIM);
                w->dashCount = 0;
            }
            break;
        case HUM_DORRAN_STATE_DARK_AURA_AIM:
            if (t == 0) {
                // Turning on each pass makes the dashes come from alternate sides: facing left,
                // the rival is placed 99 px to the right of the target, and facing right, 99 px to
                // the left.
                body->flags ^= BTLOBJ_FLAG_FACING_LEFT;
                bool left = HumFacingLeft(h);
                u16 pose;
                s32 angle;
                // Angles count 256 to the turn, with 64 to the right and 192 to the left. Level
                // dashes stay within 8 of these: 56 to 72, or 184 to 200. The downward ones (75 to
                // 91, or 165 to 181) start 16 to 32 px above the target's y, and the upward ones
                // (37 to 53, or 203 to 219) as far below it.
                switch (GetRandom() % 3) {
                    case 2:
                        pose = DORRAN_ANIM_DASH_DOWN;
                        angle = GetRandom() % 17 + 75 + (left ? 90 : 0);
                        body->y = h->targetY - s32(GetRandom() % 17) * kPx - 16 * kPx;
                        break;
                    case 1:
                        pose = DORRAN_ANIM_DASH_UP;
                        angle = GetRandom() % 17 + 37 + (left ? 166 : 0);
                        body->y = h->targetY + s32(GetRandom() % 17) * kPx + 16 * kPx;
                        break;
                    default:
                        pose = DORRAN_ANIM_DASH_LEVEL;
                        angle = GetRandom() % 17 + 56 + (left ? 128 : 0);
                        body->y = h->targetY + s32(GetRandom() % 33) * kPx - 16 * kPx;
                        break;
                }
                Restart(w, pose, ANIM_FLAG_LOOP);
                // jumpSpeed carries the dash angle from here to DASH. A later jump is not
                // affected, as both jump functions set the field before it is used.
                w->jumpSpeed = angle & 0xFF;
                body->z = -16 * kPx;
                body->x = h->targetX + (left ? 99 * kPx : -99 * kPx);
                BgFxStartDorranLimit(body->x, body->y, -16 * kPx, left ? 0xC0 : 0x40);
                m4aSongNumStart(670);
                h->steps = 10;
                h->scaleX = 10;
            }
            h->vz = 0;
            FollowPlayer();
            h->stateTimer++;
            // Ten ticks with steps going from 10 to 1 widen the body from 10 toward 256; the tick
            // that finds 1 starts the dash.
            if (h->steps > 0) {
                ApproachValue(&h->scaleX, 256, h->steps);
                if (h->steps-- == 1) HumSetState(h, HUM_DORRAN_STATE_DARK_AURA_DASH);
            }
            break;
        case HUM_DORRAN_STATE_DARK_AURA_DASH: {
            if (t == 0) {
                m4aSongNumStart(671);
                // Once for each dash, so each pass can hit again although the box below is applied
                // on every tick.
                MakeOpponentsHittable();
            }
            u8 a = u8(w->jumpSpeed);
            w->dorranFlags |= DORRAN_FLAG_AFTERIMAGE;
            // The sine gives x and the entry a quarter turn on gives y, subtracted because y grows
            // downward. The angle is fixed for the whole dash, so it does not home in on the
            // target.
            body->x += 12 * gSineTable[a];
            body->y -= 12 * gSineTable[u8(a + 64)];
            if (ApplyAttackBox(295, body->x, body->y, body->z, 24, 16, 24)) m4aSongNumStart(658);
            h->vz = 0;
            FollowPlayer();
            // dashCount is 0 in the first dash and rises after each full one. Five dashes run
            // through timer values 0 to 31; the sixth, with the count at 5, stops at 15.
            if (w->dashCount >= 5 && t >= 15) {
                HumSetState(h, HUM_DORRAN_STATE_DARK_AURA_END);
            } else if (t >= 31) {
                HumSetState(h, HUM_DORRAN_STATE_DARK_AURA_AIM);
                w->dashCount++;
            } else {
                h->stateTimer++;
            }
            break;
        }
        case HUM_DORRAN_STATE_DARK_AURA_END:
            if (t == 0) {
                Restart(w, DORRAN_ANIM_FINAL_POSE, 0);
                h->steps = 40;
            }
            h->stateTimer++;
            h->vz = 0;
            // The body goes back to its origin over 40 ticks, and the closing effect starts on the
            // last of them. Only when that effect and the pose are over are the bounds restored,
            // with the body already back at its origin, and the fade from START undone.
            if (h->steps >= 1) {
                ApproachValue(&body->x, body->originX, h->steps);
                ApproachValue(&body->y, body->originY, h->steps);
                ApproachValue(&body->z, body->originZ, h->steps);
                if (h->steps == 1) BgFxStartDorranLimitFinish(body->x, body->y - 32 * kPx, 0);
                h->steps--;
            } else if (!BgFxIsActive() && AnimIsFinished(&h->anim)) {
                h->flags &= ~HUM_FLAG_IGNORE_BOUNDS;
                HumReturnToIdle(h);
                FadeStartIn(FADE_MODE_DARK_MAGENTA, 30);
            }
            break;
        default: break;
    }
}

// Takes one branch a frame, in order of priority: start walking, leave the area's edge, dodge, or
// just face the target. The 1 in 60 draw is made only on ticks where the stand animation reports
// its end.
void Idle(DorranWork* w) {
    HumWork* h = &w->h;
    const BtlWork* b = gBtlWork;
    Anim(w, DORRAN_ANIM_STAND, ANIM_FLAG_LOOP);
    if (AnimIsFinished(&h->anim) && GetRandom() % 60 == 0) {
        HumSetState(h, HUM_STATE_MOVE);
    } else if (HumIsNearAreaEdge(h, 40)) {
        DorranJumpTo(w, 256 * kPx, (s32(b->yMin) + s32(b->yMax)) / 2 * kPx);
    } else if (PlayerCardAction()) {
        // A successful dodge has already set the crouch state with its timer at 0, so the timer
        // may be raised only when there was none.
        if (!DorranTryJumpAway(w)) h->stateTimer++;
    } else {
        HumFaceTarget(h, 60);
        h->stateTimer++;
    }
}

void Move(DorranWork* w) {
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    Anim(w, DORRAN_ANIM_WALK, ANIM_FLAG_LOOP);
    // The step is taken before any branch is chosen, so dx below is the distance left after it. On
    // arrival the state still waits for the walk animation to finish.
    bool arrived = HumMoveToward(h, h->targetX, h->targetY, 512);
    s32 dx = body->x - h->targetX;
    if (arrived && AnimIsFinished(&h->anim)) {
        HumSetState(h, HUM_STATE_IDLE);
    } else if (GetRandom() % 500 == 0 && (dx < 0 ? -dx : dx) >= 71) {
        DorranJumpTo(w, h->targetX, h->targetY);
    } else if (PlayerCardAction()) {
        if (!DorranTryJumpAway(w)) h->stateTimer++;
    } else {
        HumFaceTarget(h, 1);
        h->stateTimer++;
    }
}

void Reload(DorranWork* w) {
    HumWork* h = &w->h;
    const BtlWork* b = gBtlWork;
    Anim(w, DORRAN_ANIM_STAND, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    if (PlayerCardAction() && DorranTryJumpAway(w)) return;
    s32 dx = h->actor.x - h->targetX;
    // 0x4FFF is one unit short of 80 px, so the rival keeps reloading while the target is 80 px or
    // more away in x.
    if ((dx < 0 ? -dx : dx) > 0x4FFF) return;
    // Picks the side away from the target: 40 px inside the left edge when the target is beyond x
    // 255 px, otherwise 40 px inside the right edge.
    s32 x = h->targetX > 255 * kPx ? (s32(b->xMin) + 40) * kPx : (s32(b->xMax) - 40) * kPx;
    DorranJumpTo(w, x, (s32(b->yMin) + s32(b->yMax)) / 2 * kPx);
}

// Expects goalX, goalY and jumpSpeed from DorranJumpOffset or DorranJumpTo, which also enter the
// crouch. The speed is applied only when the crouch animation has finished.
void Jump(DorranWork* w) {
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    switch (h->state) {
        case HUM_DORRAN_STATE_JUMP_CROUCH:
            Anim(w, DORRAN_ANIM_CROUCH, 0);
            if (AnimIsFinished(&h->anim)) {
                HumSetState(h, HUM_DORRAN_STATE_JUMP_AIR);
                h->vz = w->jumpSpeed;
            }
            break;
        case HUM_DORRAN_STATE_JUMP_AIR:
            Home(w, w->goalX, w->goalY, 4);
            AirPose(w);
            if (body->z < 0) HumFaceTarget(h, 1);
            // Height alone is not enough: on the first tick in the air z can still be 0 while the
            // speed is upward, and the jump would end before it began.
            if (body->z >= 0 && h->vz >= 0) HumSetState(h, HUM_DORRAN_STATE_JUMP_LAND);
            break;
        case HUM_DORRAN_STATE_JUMP_LAND:
            Anim(w, DORRAN_ANIM_LANDING, 0);
            // A jump is not a card action, so only the state changes. The attacks end through
            // HumReturnToIdle, which also clears the action flags.
            if (AnimIsFinished(&h->anim)) HumSetState(h, HUM_STATE_IDLE);
            break;
        default: break;
    }
}

void TakeCardMove(DorranWork* w) {
    HumWork* h = &w->h;
    u32 move;
    // When this is false the item state has taken the frame, and entering a move state would
    // overwrite it.
    if (!HumResolveTracedCardMove(h, &move)) return;
    HumEnterMoveState(h, DorranStateForMove(move));
}

u8 Update(void* work, Task*) {
    DorranWork* w = static_cast<DorranWork*>(work);
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    // Comes first because the state functions below aim by this position.
    GetEnemyTargetPosition(body, &h->targetX, &h->targetY, &h->targetZ);
    // The flag has to be renewed on every tick by the fast moves. It is cleared here after its old
    // value is kept, so the trail stops by itself when a move ends or is interrupted.
    const bool trailing = w->dorranFlags & DORRAN_FLAG_AFTERIMAGE;
    w->dorranFlags &= ~DORRAN_FLAG_AFTERIMAGE;
    s32 r = HumUpdateReaction(h);
    if (r == BTL_REACTION_CARD_BROKEN) {
        h->flags &= ~HUM_FLAG_IGNORE_BOUNDS;
        // A break can come while AIM is still widening the body from 10, and it would otherwise
        // stay narrow.
        h->scaleX = 256;
    } else if (r == BTL_REACTION_CARD_ACTION) {
        h->stateTimer = 0;
        // The move's state is entered before the switch below, so its first tick runs in this same
        // frame.
        TakeCardMove(w);
    }
    const HumCardParams* p = w->params;
    if (HumDecidesNewRecipe(h, p)) UseRecipe(w, HumPickNewRecipe(p));
    switch (h->state) {
        case HUM_STATE_IDLE: Idle(w); break;
        case HUM_STATE_HURT:
            Anim(w, DORRAN_ANIM_HURT, 0);
            if (h->stateTimer == 3) m4aSongNumStart(u16(263 + GetRandom() % 3));
            break;
        case HUM_STATE_DEFEATED:
        case HUM_STATE_CARD_BROKEN:
        case HUM_STATE_STUNNED:
        case HUM_STATE_GRAVITY: Anim(w, DORRAN_ANIM_HURT, 0); break;
        case HUM_STATE_MOVE: Move(w); break;
        case HUM_STATE_ENTER:
        case HUM_STATE_USE_ITEM: Anim(w, DORRAN_ANIM_STAND, ANIM_FLAG_LOOP); break;
        case HUM_STATE_RELOAD: Reload(w); break;
        case HUM_DORRAN_STATE_JUMP_CROUCH:
        case HUM_DORRAN_STATE_JUMP_AIR:
        case HUM_DORRAN_STATE_JUMP_LAND: Jump(w); break;
        case HUM_DORRAN_STATE_DASH_SLASH: DashSlash(w); break;
        case HUM_DORRAN_STATE_SWEEP: Sweep(w); break;
        case HUM_DORRAN_STATE_VERTICAL_SLASH: VerticalSlash(w); break;
        case HUM_DORRAN_STATE_DIVE_CROUCH:
        case HUM_DORRAN_STATE_DIVE_RISE:
        case HUM_DORRAN_STATE_DIVE:
        case HUM_DORRAN_STATE_DIVE_RECOIL: Dive(w); break;
        case HUM_DORRAN_STATE_DARK_FLAMEPEAK: DarkFire(w); break;
        case HUM_DORRAN_STATE_DARK_AURA_START:
        case HUM_DORRAN_STATE_DARK_AURA_LEAP:
        case HUM_DORRAN_STATE_DARK_AURA_EXIT:
        case HUM_DORRAN_STATE_DARK_AURA_AIM:
        case HUM_DORRAN_STATE_DARK_AURA_DASH:
        case HUM_DORRAN_STATE_DARK_AURA_END: DarkAura(w); break;
        default: break;
    }
    // Traces only a change: trailing holds the previous tick's value, so a trail that was on is
    // now OFF.
    if (trailing != bool(w->dorranFlags & DORRAN_FLAG_AFTERIMAGE))
        HumTraceSub(h, "afterimage", trailing ? "OFF" : "ON");
    return HumUpdateAndPublish(h);
}

void Draw(void* work) {
    DorranWork* w = static_cast<DorranWork*>(work);
    HumDraw(&w->h);
    DorranStepAfterimages(w);
}

void Destroy(void* work) { HumReleaseResources(&static_cast<DorranWork*>(work)->h); }

}  // namespace

// Maps a resolved move to the first state of its action. For any other move the -1 makes
// HumEnterMoveState end the card action at once.
s32 DorranStateForMove(u32 move) {
    switch (move) {
        case MOVE_BOSS_A: return HUM_DORRAN_STATE_VERTICAL_SLASH;
        case MOVE_BOSS_B: return HUM_DORRAN_STATE_DASH_SLASH;
        case MOVE_BOSS_C: return HUM_DORRAN_STATE_SWEEP;
        case MOVE_BOSS_D: return HUM_DORRAN_STATE_DIVE_CROUCH;
        case kMoveDorranDarkFire: return HUM_DORRAN_STATE_DARK_FLAMEPEAK;
        case kMoveDorranDarkAura: return HUM_DORRAN_STATE_DARK_AURA_START;
        default: return -1;
    }
}

// distance is in px, measured backward from the facing side, and speed is a positive amount that
// is negated to go up. Facing right at x 100 px, a distance of 48 gives a goal of 52 px; y is
// kept.
void DorranJumpOffset(DorranWork* w, s32 distance, s32 speed) {
    HumWork* h = &w->h;
    w->goalX = h->actor.x - HumFwd(h, distance);
    w->goalY = h->actor.y;
    w->jumpSpeed = -speed;
    HumSetState(h, HUM_DORRAN_STATE_JUMP_CROUCH);
}

// Unlike DorranJumpOffset, this takes x and y in position units, so callers scale pixels by kPx
// first.
void DorranJumpTo(DorranWork* w, s32 x, s32 y) {
    w->goalX = x;
    w->goalY = y;
    w->jumpSpeed = -kJumpSpeed;
    HumSetState(&w->h, HUM_DORRAN_STATE_JUMP_CROUCH);
}

// a and b change meaning with the kind: distance and speed for an offset jump, x and y for a jump
// to a point. True means that the crouch state has been entered, and the caller should leave state
// and timer alone for that frame.
bool DorranTryJumpAway(DorranWork* w) {
    HumJumpAway j = HumChooseJumpAway(&w->h, 30, kJumpSpeed);
    if (j.kind == HUM_JUMP_AWAY_OFFSET)
        DorranJumpOffset(w, j.a, j.b);
    else if (j.kind == HUM_JUMP_AWAY_TO)
        DorranJumpTo(w, j.a, j.b);
    return j.kind != HUM_JUMP_AWAY_NONE;
}

// A const at namespace scope is local to its file by default; extern makes the descriptor visible
// to the rest of the program.
extern const TaskDesc gTaskDescHumDorran = {"task_hum_dorran", Init, Update, Draw, Destroy, sizeof(DorranWork)};
