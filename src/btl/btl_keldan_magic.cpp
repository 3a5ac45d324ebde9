// The player actor's spells, cure, items, and the friend and summon cards:
// each casts on its launch frame and waits for its background effect, or
// hands the stage to the friend or summon task and takes it back.
#include "btl/btl_actor_moves.h"
#include "btl/btl_collider.h"
#include "btl/btl_effect.h"
#include "btl/btl_keldan.h"
#include "btl/btl_obj.h"
#include "btl/btl_smn.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/card_request.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "port/port.h"

namespace {

// Plays the magic, item and summon card states of an actor, one call per frame, with stateTimer as
// the clock. RunBtlKeldanMagicState holds a cast until the actor stands, then passes it to
// UpdateSpell for states found in the spell table or to a handler of its own. Spells, cures and
// items start a background effect on a fixed frame and end once BgFxIsActive turns false. Summon
// cards create another task: a plain summon does so on the spot, while the takeoff chain flies the
// actor out, creates the task offscreen and brings the actor back to land.
struct SpellDef {
    u32 state;
    u16 anim, song;
    u16 launch;
    s32 attack;  // tier 0; tiers 1 and 2 follow
};
// Attack ids come in runs of three per spell, so the strongest Blizzard uses 69 + 2 = 71. The
// launch column is compared with stateTimer.
constexpr SpellDef kSpells[] = {
    {BTL_KELDAN_STATE_FIRE, 42, 164, 27, 66},    {BTL_KELDAN_STATE_BLIZZARD, 42, 165, 27, 69},
    {BTL_KELDAN_STATE_THUNDER, 43, 166, 27, 72}, {BTL_KELDAN_STATE_GRAVITY, 42, 168, 27, 75},
    {BTL_KELDAN_STATE_STOP, 44, 169, 25, 78},    {BTL_KELDAN_STATE_AERO, 45, 170, 27, 81},
};

// Hit points a cure adds by tier, under the enemy-card effect in force.
s32 CureAmount(s32 effect, u8 tier) {
    static const s32 kAmounts[3][3] = {{50, 150, 300}, {75, 225, 450}, {65, 195, 390}};
    // Under effect 13 a tier 1 cure gives 225 where it would otherwise give 150; under effect 38
    // it gives 195.
    const int row = effect == 13 ? 1 : effect == 38 ? 2 : 0;
    return kAmounts[row][tier < 3 ? tier : 2];
}

typedef void ItemRequest();
// Both item tables must keep the same order, because UpdateItem picks the table by side and then
// uses one index for either.
constexpr ItemRequest* kKeldanItems[7] = {RequestKeldanPotion,    RequestKeldanHiPotion,  RequestKeldanMegaPotion,
                                          RequestKeldanEther,     RequestKeldanMegaEther, RequestKeldanElixir,
                                          RequestKeldanGrandtonic};
constexpr ItemRequest* kDorranItems[7] = {RequestDorranPotion,    RequestDorranHiPotion,  RequestDorranMegaPotion,
                                          RequestDorranEther,     RequestDorranMegaEther, RequestDorranElixir,
                                          RequestDorranGrandtonic};

// Keeps the creation failure to a single log line for the whole run.
u8 sLoggedSummon;

}  // namespace

// A null result is normal: it sends the dispatcher on to its switch.
static const SpellDef* FindSpell(u32 state) {
    for (const SpellDef& s : kSpells)
        if (s.state == state) return &s;
    return nullptr;
}

// Limits the card's variant to 0 to 2, so that s.attack + tier stays within the spell's own three
// ids.
static u8 Tier(const BtlKeldanWork* work) { return work->variant[0] < 3 ? work->variant[0] : 2; }

// The lock-on target's centre height, or `otherwise`.
static s32 TargetCentreZ(const BtlObj* t, s32 otherwise) { return t ? t->z - t->centerHeight * 256 : otherwise; }

// Places each effect relative to the actor. Where a lock-on target exists, Fire, Thunder tier 0,
// Gravity and Stop aim at it; without one they use a point ahead of the actor or its own height.
static void Launch(BtlKeldanWork* work, const SpellDef& s) {
    const BtlObj* a = &work->actor;
    const BtlObj* t = BtlActorSideOf(work)->actor2;
    const u8 tier = Tier(work), flip = BtlKeldanFacingLeft(work);
    const s32 attack = s.attack + tier;
    switch (s.state) {
        case BTL_KELDAN_STATE_FIRE:
            BgFxStartFire(tier, a->x + BtlActorForward(work, 18432), a->y, a->z - 3584,
                          a->originX + BtlActorForward(work, 51200), a->originY, TargetCentreZ(t, a->z - 3584), flip,
                          attack);
            break;
        case BTL_KELDAN_STATE_BLIZZARD:
            BgFxStartBlizzard(tier, a->x + BtlActorForward(work, 18432), a->y, a->z - 4096,
                              a->originX + BtlActorForward(work, 23040), a->originY, a->z - 4096, flip, attack);
            break;
        case BTL_KELDAN_STATE_THUNDER:
            // Only the lowest tier strikes at a target; the higher tiers start the wide effect
            // around the actor and ignore the lock-on.
            if (tier == 0)
                BgFxStartThunder(0, a->x, a->y, a->z - 16384, t ? t->x : a->x + BtlActorForward(work, 20480),
                                 t ? t->y : a->y, 0, attack);
            else
                BgFxStartWideThunder(tier, a->x, a->y, a->z - 16384, a->groundZ, attack);
            break;
        case BTL_KELDAN_STATE_GRAVITY:
            if (t)
                BgFxStartGravity(tier, a->x + BtlActorForward(work, 8192), a->y, a->z - 3584, t->x, t->y, 0, flip,
                                 attack);
            else
                BgFxStartGravity(tier, a->x + BtlActorForward(work, 8192), a->y, a->z - 3584,
                                 a->originX + BtlActorForward(work, 15360), a->originY, a->z, flip, attack);
            break;
        case BTL_KELDAN_STATE_STOP:
            if (t)
                BgFxStartStop(tier, t->x, t->y, TargetCentreZ(t, 0), attack);
            else
                BgFxStartStop(tier, a->x + BtlActorForward(work, 12800), a->y, a->z - 4096, attack);
            break;
        case BTL_KELDAN_STATE_AERO:
            BgFxStartAero(tier, a->x, a->y, a->z, attack);
            // This sounds at launch, on top of the cast song that the table gives for frame 0.
            m4aSongNumStart(698);
            break;
        default: break;
    }
}

// A spell: cast, launch on its frame, follow the effect, end with it.
static void UpdateSpell(BtlKeldanWork* work, const SpellDef& s) {
    const u16 t = work->stateTimer;
    if (t == 0) {
        SetBtlKeldanAnimation(work, s.anim, 0);
        m4aSongNumStart(s.song);
        // The fades for Gravity and Stop are undone at the end of this function, after the effect
        // is over.
        if (s.state == BTL_KELDAN_STATE_GRAVITY) FadeToAmount(2, 13, 60);
        if (s.state == BTL_KELDAN_STATE_STOP) FadeStartOut(6, 8);
    }
    if (t > 0 && BtlActorAnimEnded(work)) SetBtlKeldanAnimation(work, 1, ANIM_FLAG_LOOP);
    // The camera keeps actor and target in view up to the launch and follows the effect from the
    // next frame on.
    if (t <= s.launch) FocusBtlKeldanCameraOnTarget(work);
    if (t == s.launch) Launch(work, s);
    const bool wide = s.state == BTL_KELDAN_STATE_THUNDER && Tier(work) > 0;
    if (wide && t == 47) SetBattleZoom(15, 148, 0x10000, 76800);
    // Nothing is active before the launch, so testing BgFxIsActive earlier would end the spell
    // before it was cast.
    if (t <= s.launch) return;
    FocusBtlKeldanCameraOnBgFx(work);
    if (s.state == BTL_KELDAN_STATE_AERO) {
        // Aero leaves through the recover state with its own animation and so never reaches the
        // fade and zoom clean-up below.
        if (t >= 28 && !BgFxIsActive()) {
            PlayBtlActorAnimation(work, 46);
            SetBtlKeldanState(work, BTL_KELDAN_STATE_RECOVER);
        }
        return;
    }
    if (BgFxIsActive()) return;
    // Pairs with the zoom on frame 47, which only the wide Thunder uses.
    if (wide) SetBattleZoom(15, 256, gBtlWork->x2, gBtlWork->y2);
    if (s.state == BTL_KELDAN_STATE_GRAVITY) FadeToOriginal(2, 20);
    if (s.state == BTL_KELDAN_STATE_STOP) FadeStartIn(6, 8);
    SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
}

static void UpdateCure(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    const u16 t = work->stateTimer;
    FocusBtlKeldanCameraOnTarget(work);
    if (t == 0) {
        SetBtlKeldanAnimation(work, 44, 0);
        m4aSongNumStart(167);
    }
    if (t == 27) BgFxStartCure(Tier(work), a->x, a->y, a->z - 11264);
    if (t <= 27 || BgFxIsActive()) return;
    // The points are added when the effect is over, not on the cast frame, and the enemy-card
    // effect is read at this moment too.
    const s32 hp = a->hp + CureAmount(BtlActorSideOf(work)->ucEffect, Tier(work));
    // The sum is held in 32 bits and capped at maxHp before it is narrowed to s16.
    a->hp = s16(hp < a->maxHp ? hp : a->maxHp);
    CreateBtlPopTask(a, BTL_POP_RECOVER);
    SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
}

// The restore is the card battle's: the request goes out only once the
// effect has played, so a hit before then cancels the item.
static void UpdateItem(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    const u16 t = work->stateTimer;
    FocusBtlKeldanCameraOnTarget(work);
    if (t == 0) SetBtlKeldanAnimation(work, 52, 0);
    if (t == 23) BgFxStartPotion(a->x, a->y, a->z);
    if (t <= 23 || BgFxIsActive()) return;
    // A variant outside the table falls back to entry 0.
    const u8 kind = work->variant[0] < 7 ? work->variant[0] : 0;
    (work->mainSide ? kKeldanItems : kDorranItems)[kind]();
    SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
}

static bool IsSummonProper(const TaskDesc* desc) {
    // Compares descriptor addresses; a descriptor other than these three counts as a friend for
    // the bonus in UpdateSummon.
    return desc == &gTaskDescSmnFawnlet || desc == &gTaskDescSmnFiz || desc == &gTaskDescSmnEmberlin;
}

static void CreateSummonTask(BtlKeldanWork* work) {
    const SmnArgs args = {work->variant[0], work->mainSide};
    const TaskDesc* desc = work->summonDesc;
    // A missing descriptor and a failed creation take the same path to the log below.
    if (desc && TaskCreate(BtlPool(BTL_POOL_ACTORS), desc, &args)) return;
    if (!sLoggedSummon) {
        sLoggedSummon = 1;
        PortLog("battle: could not create %s", desc && desc->name ? desc->name : "the summoned task");
    }
}

static void UpdateSummon(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        DisableBtlKeldanPassThrough(work);
        // Under effect 42 a friend card also restores a quarter of maximum HP: 30 for an actor
        // with 120.
        if (BtlActorSideOf(work)->ucEffect == 42 && !IsSummonProper(work->summonDesc)) {
            CreateBtlPopTask(a, BTL_POP_RECOVER);
            const s32 hp = a->hp + (a->maxHp >> 2);
            a->hp = s16(hp < a->maxHp ? hp : a->maxHp);
        }
    }
    if (work->stateTimer != 2) return;
    // Records where the actor stood when the friend came out, before the state changes.
    a->originX = a->x;
    a->originY = a->y;
    a->originZ = a->z;
    CreateSummonTask(work);
    // The card action runs on while the friend is out: the actor stays out of
    // reach and the friend's blows hit the enemy side.
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_SUMMON_IDLE);
}


static void UpdateTakeoff(BtlKeldanWork* work) {
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        // Stays set through the whole flight; UpdateReturnLand clears it.
        BtlActorSideOf(work)->flags |= BTL_FLAG_ACTOR_MARK;
        work->angle = BtlKeldanFacingLeft(work) ? 192 : 64;  // the crouch faces the flight
        SetBtlKeldanDirAnimation(work, 1, 0);
    }
    TakeOffBtlActor(work, BTL_KELDAN_STATE_SUMMON_EXIT);
}

static void UpdateExit(BtlKeldanWork* work) {
    if (work->stateTimer == 0) m4aSongNumStart(171);
    // Chosen afresh each frame: animation 2 for the first ten frames, then 3.
    SetBtlKeldanDirAnimation(work, work->stateTimer < 10 ? 2 : 3, 0);
    if (FlyBtlActorOut(work)) EnterBtlKeldanState(work, BTL_KELDAN_STATE_SUMMON_OFFSCREEN);
}

static void UpdateOffscreen(BtlKeldanWork* work) {
    // The task is created through a callback, so LeaveBtlActorForSummon decides when during the
    // departure it runs.
    if (work->stateTimer == 0) LeaveBtlActorForSummon(work, [work] { CreateSummonTask(work); });
    if (!ReturnBtlActorFromSummon(work)) return;
    SetBtlKeldanAnimation(work, 1, ANIM_FLAG_LOOP);
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_SUMMON_RETURN);
}

static void UpdateReturn(BtlKeldanWork* work) {
    // On false the animation is left alone, so the flight poses below don't override what comes
    // next.
    if (!FlyBtlActorBack(work, BTL_KELDAN_STATE_SUMMON_RETURN_LAND)) return;
    SetBtlKeldanDirAnimation(work, work->stateTimer < 10 ? 3 : 4, 0);
}

static void UpdateReturnLand(BtlKeldanWork* work) {
    if (work->stateTimer == 0) {
        EndBtlActorFlight(work);
        SetBtlKeldanDirAnimation(work, 5, 0);
    }
    // Holds the landing pose until frame 7 before control returns to idle.
    if (work->stateTimer < 7) return;
    BtlActorSideOf(work)->flags &= ~BTL_FLAG_ACTOR_MARK;
    SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
}

// Returns 1 when the state belongs here, even if this frame only waited, and 0 so that the caller
// can try elsewhere.
u8 RunBtlKeldanMagicState(BtlKeldanWork* work, const BtlActorKeys*) {
    const u32 s = work->state;
    // These are range tests, so the order of the state enumeration matters: a state inserted
    // between the limits is claimed here as well. The flight states are kept apart because they
    // must run while airborne.
    const bool flight = s >= BTL_KELDAN_STATE_SUMMON_EXIT && s <= BTL_KELDAN_STATE_SUMMON_RETURN_LAND;
    const bool cast = (s >= BTL_KELDAN_STATE_FIRE && s <= BTL_KELDAN_STATE_ITEM) || s == BTL_KELDAN_STATE_SUMMON ||
                      s == BTL_KELDAN_STATE_SUMMON_TAKEOFF || s == BTL_KELDAN_STATE_AERO;
    if (!flight && !cast) return 0;
    if (cast && BtlKeldanInAir(work)) {
        // Cast only once standing: the frames count from the landing.
        FocusBtlKeldanCameraOnTarget(work);
        HoldBtlKeldanStateTimer();
        return 1;
    }
    if (const SpellDef* spell = FindSpell(s)) {
        UpdateSpell(work, *spell);
        return 1;
    }
    switch (s) {
        case BTL_KELDAN_STATE_CURE: UpdateCure(work); break;
        case BTL_KELDAN_STATE_ITEM: UpdateItem(work); break;
        case BTL_KELDAN_STATE_SUMMON: UpdateSummon(work); break;
        case BTL_KELDAN_STATE_SUMMON_TAKEOFF: UpdateTakeoff(work); break;
        case BTL_KELDAN_STATE_SUMMON_EXIT: UpdateExit(work); break;
        case BTL_KELDAN_STATE_SUMMON_OFFSCREEN: UpdateOffscreen(work); break;
        case BTL_KELDAN_STATE_SUMMON_RETURN: UpdateReturn(work); break;
        case BTL_KELDAN_STATE_SUMMON_RETURN_LAND: UpdateReturnLand(work); break;
        default: break;
    }
    return 1;
}
