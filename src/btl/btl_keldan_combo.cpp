// Weapon combos: up to three swings chosen by where the lock-on target is,
// each card chained into the running combo while the previous swing lasts.
#include "btl/btl_attack.h"
#include "btl/btl_keldan.h"
#include "btl/btl_space.h"
#include "lib/m4a.h"
#include "random.h"

namespace {

// Runs the weapon combo as one actor state, driven by stateTimer and comboCount.
// StartBtlKeldanCombo either copies a table row of three swings into work->attacks or moves an
// unfinished combo to its next swing. UpdateBtlKeldanCombo then picks the current swing on each
// call, starts its animation on frame 0, tests its hit box on a frame set by the speed class, and
// lunges toward the target. The box result feeds back: a hit lets the next card in early, a guard
// throws the actor out of the combo.
struct AttackIdList {
    s32 ids[18];
};
// Weapon w: 12 + 3w, 13 + 3w, 14 + 3w.
constexpr AttackIdList MakeList(s32 first) {
    // MakeList(13) gives ids[0] = 13, ids[1] = 16 and ids[17] = 64. The three lists interleave, so
    // together they cover 12 to 65 without sharing an id.
    AttackIdList l{};
    for (s32 w = 0; w < 18; w++) l.ids[w] = first + 3 * w;
    return l;
}

}  // namespace

// The swing definitions keep bare pointers into these lists, which is why the lists are static
// objects and not temporaries.
static constexpr AttackIdList sBtlKeldanSwing1AttackIds = MakeList(12);
static constexpr AttackIdList sBtlKeldanSwing2AttackIds = MakeList(13);
static constexpr AttackIdList sBtlKeldanSwing3AttackIds = MakeList(14);

// The first number is the base of five animations, one per speed class, so bases lie 5 apart: base
// 2 covers 2 to 6 and the next swing starts at 7.
static const KeldanAttackDef sBtlKeldanSwing1 = {2, sBtlKeldanSwing1AttackIds.ids, 151, 500, 0, 0, nullptr};
static const KeldanAttackDef sBtlKeldanSwing2 = {7, sBtlKeldanSwing2AttackIds.ids, 153, 501, 0, 0, nullptr};
static const KeldanAttackDef sBtlKeldanSwing3 = {17, sBtlKeldanSwing3AttackIds.ids, 155,    502,
                                                 0,  COMBO_FLAG_ZOOM_ON_HIT,        nullptr};
// Differs from the first swing only in its animation base, but ApplySwingBox also tests for that
// 12 to choose the box.
static const KeldanAttackDef sBtlKeldanSwing1Wide = {12, sBtlKeldanSwing1AttackIds.ids, 151, 500, 0, 0, nullptr};
// The first two air swings take the attack lists crosswise.
static const KeldanAttackDef sBtlKeldanAirSwing1 = {
    22, sBtlKeldanSwing2AttackIds.ids, 150, 500, 0, COMBO_FLAG_AERIAL_SWING, &sBtlKeldanSwing1};
// The last field is the ground swing that PickSwing changes to when a running combo is no longer
// airborne.
static const KeldanAttackDef sBtlKeldanAirSwing2 = {
    27, sBtlKeldanSwing1AttackIds.ids, 152, 501, 0, COMBO_FLAG_AERIAL_SWING, &sBtlKeldanSwing2};
static const KeldanAttackDef sBtlKeldanAirSwing3 = {32,
                                                    sBtlKeldanSwing3AttackIds.ids,
                                                    155,
                                                    502,
                                                    0,
                                                    COMBO_FLAG_AERIAL_SWING | COMBO_FLAG_ZOOM_ON_HIT,
                                                    &sBtlKeldanSwing3};
// The -640 becomes the actor's vz when the swing starts; z shrinks upward, so this is a small hop.
static const KeldanAttackDef sBtlKeldanAirSwing1Hop = {
    27, sBtlKeldanSwing1AttackIds.ids, 152, 501, -640, COMBO_FLAG_AERIAL_SWING, &sBtlKeldanSwing1};

// The stateTimer of the hit by speed class.
static const u8 sBtlKeldanSwingHitFrames[5] = {10, 12, 15, 18, 20};

// The row index is the value from GetBtlKeldanComboType, so the rows must stay in the order of
// that enumeration.
static const KeldanAttackDef* const sCombos[5][3] = {
    {&sBtlKeldanSwing1, &sBtlKeldanSwing2, &sBtlKeldanSwing3},              // NORMAL
    {&sBtlKeldanSwing2, &sBtlKeldanSwing1, &sBtlKeldanSwing3},              // TARGET_FAR_X
    {&sBtlKeldanAirSwing1, &sBtlKeldanAirSwing2, &sBtlKeldanAirSwing3},     // TARGET_ABOVE
    {&sBtlKeldanAirSwing1Hop, &sBtlKeldanAirSwing1, &sBtlKeldanAirSwing3},  // AIRBORNE
    {&sBtlKeldanSwing1Wide, &sBtlKeldanSwing2, &sBtlKeldanSwing3},          // TARGET_FAR_Y
};

u16 GetBtlKeldanComboType(BtlKeldanWork* work) {
    const BtlWork* side = BtlActorSideOf(work);
    return GetBtlActorComboType(side, side->actor);
}

void StartBtlKeldanCombo(BtlKeldanWork* work) {
    // Counts 0 and 1 can still be chained. At 2 the finisher is already out, so a further card
    // starts a new combo and reads the target's place again.
    if (work->state == BTL_KELDAN_STATE_COMBO && work->comboCount <= 1) {
        // Played while the previous swing still runs: the next swing of the same three.
        work->comboCount++;
        // A zero timer is what makes UpdateBtlKeldanCombo start the next swing's animation and
        // sound; the attacks array stays as it was.
        work->stateTimer = 0;
        work->steps = 0;
    } else {
        const KeldanAttackDef* const* swings = sCombos[GetBtlKeldanComboType(work)];
        for (int i = 0; i < 3; i++) work->attacks[i] = swings[i];
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_COMBO);
        work->comboCount = 0;
        work->flags &= u16(~BTL_ACTOR_FLAG_COMBO_EXTENDED);
    }
    if (BtlActorSideOf(work)->ucEffect == 44) work->swingSpeed = 0;
}

// Called once per update and not just at the start of a swing, so a change of comboCount or of the
// airborne flag takes effect in mid-swing.
static const KeldanAttackDef* PickSwing(BtlKeldanWork* work) {
    const s32 effect = BtlActorSideOf(work)->ucEffect;
    bool first = false;
    const KeldanAttackDef* swing;
    if (effect == 5) {
        // Every card is a finisher.
        work->comboCount = 2;
        swing = work->attacks[2];
    } else if (effect == 3 && work->comboCount == 2 && !(work->flags & BTL_ACTOR_FLAG_COMBO_EXTENDED)) {
        // The third card replays the first swing and the fourth finishes.
        work->comboCount = 1;
        work->flags |= BTL_ACTOR_FLAG_COMBO_EXTENDED;
        swing = work->attacks[0];
    } else {
        // The first swing is exempt from the change to a ground swing below: an aerial opener
        // against a target above starts while the actor still stands.
        first = work->comboCount == 0;
        swing = work->attacks[work->comboCount < 3 ? work->comboCount : 2];
    }
    // A combo started in the air goes on with ground swings after the landing.
    if (!first && swing && (swing->flags & COMBO_FLAG_AERIAL_SWING) && swing->next &&
        !(BtlActorSideOf(work)->flags & BTL_FLAG_PLAYER_AIRBORNE))
        swing = swing->next;
    return swing;
}

static void ApplySwingBox(BtlKeldanWork* work, const KeldanAttackDef* swing) {
    BtlObj* a = &work->actor;
    BtlWork* side = BtlActorSideOf(work);
    const s32 effect = side->ucEffect;
    MakeOpponentsHittable();
    // A lockbrand of 18 or more would run past the list and uses entry 0 instead.
    s32 attack = swing->attackIds[work->lockbrand < 18 ? work->lockbrand : 0];
    // Under this effect a finisher has one chance in three of showing a miss and keeping its
    // normal attack; otherwise attack 164 replaces it.
    if (effect == 49 && work->comboCount == 2) {
        if (GetRandom() % 3 == 0)
            CreateBtlPopTask(a, BTL_POP_MISS);
        else
            attack = 164;
    }
    // Positions carry 8 fractional bits, so 9216 is 36 units in front of the actor.
    s32 dx = 9216, dz = 0;
    s16 hx = 20, hy = 12, hz = 32;
    if (swing->animId == 12) {
        dx = 8192;
        hx = 16;
        hy = 20;
    } else if (swing->animId == 22) {
        // The opening air swing reaches less far forward, 20 units, but its box sits 28 units
        // higher.
        dx = 5120;
        dz = 7168;
        hx = 28;
        hy = 16;
        hz = 44;
    }
    if (effect == 34) hx = s16(hx + 12);
    const s32 result = ApplyAttackBox(attack, a->x + BtlActorForward(work, dx), a->y, a->z - dz, hx, hy, hz);
    TraceBtlKeldan("swing %u attack %d result %d", work->comboCount, attack, result);
    if (result == 1) {
        m4aSongNumStart(swing->hitSound);
        if (swing->flags & COMBO_FLAG_ZOOM_ON_HIT)
            SetBattleZoom(8, 384, a->x + BtlActorForward(work, 5120), a->y + a->z - 5120);
        work->flags |= BTL_ACTOR_FLAG_SWING_HIT;
    } else if (result == 2) {
        // Cleared so that a hit by an earlier swing can't count for this one two frames later.
        work->flags &= u16(~BTL_ACTOR_FLAG_SWING_HIT);
        SetBattleZoom(8, 256, gBtlWork->x2, gBtlWork->y2);
        SetBtlKeldanState(work, BTL_KELDAN_STATE_GUARDED);
        a->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
    } else {
        work->flags &= u16(~BTL_ACTOR_FLAG_SWING_HIT);
    }
}

// The lunge while the swing's animation shows its frames 0-2.
void LungeBtlActor(BtlObj* a, s32* vz, BtlWork* side, u16 frame, bool aerial, s32 reach) {
    if (frame > 2) return;
    const bool left = a->flags & BTLOBJ_FLAG_FACING_LEFT;
    const BtlObj* t = side->actor2;
    if (!t) {
        // Covers an eighth of what is left on each call: a reach of 10240 gives 1280 first, then
        // 1120.
        a->x += (a->originX + (left ? -reach : reach) - a->x) >> 3;
        return;
    }
    if (frame == 2) {
        s32 e = t->x - a->x;
        // A target behind the actor counts as distance 0, so the actor doesn't lunge through it
        // backward.
        if (left ? e > 0 : e < 0) e = 0;
        const s32 o = left ? 4096 : -4096;
        a->x += (e + o + a->originX - a->x) >> 3;
        // Pulls toward the midpoint between the target's y and the actor's starting y, a sixteenth
        // of the summed gaps at a time.
        a->y += (t->y - 2 * a->y + a->originY) >> 4;
    }
    if (aerial) {
        // Negative when the target's centre is higher than the actor, since z shrinks upward.
        const s32 d = t->z - t->centerHeight * 256 - a->z;
        if (d < 0) {
            // The actor rises to a target above it.
            side->flags |= BTL_FLAG_PLAYER_AIRBORNE;
            a->z += (d + a->originZ - a->z) >> 3;
            *vz = 0;
        }
    }
}

static void Lunge(BtlKeldanWork* work, const KeldanAttackDef* swing) {
    LungeBtlActor(&work->actor, &work->vz, BtlActorSideOf(work), BtlActorAnimFrame(work),
                  swing->flags & COMBO_FLAG_AERIAL_SWING, 10240);
}

void UpdateBtlKeldanCombo(BtlKeldanWork* work) {
    FocusBtlKeldanCameraOnTarget(work);
    BtlObj* a = &work->actor;
    BtlWork* side = BtlActorSideOf(work);
    const KeldanAttackDef* swing = PickSwing(work);
    if (!swing) {
        SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
        return;
    }
    // Limits the class to the five hit frames. At class 2 the first swing plays animation 2 + 2 =
    // 4 and hits on frame 15.
    const u8 speed = work->swingSpeed < 5 ? work->swingSpeed : 4;
    const u16 hitFrame = sBtlKeldanSwingHitFrames[speed];
    if (work->stateTimer == 0) {
        PlayBtlActorAnimation(work, u16(swing->animId + speed));
        m4aSongNumStart(swing->swingSound);
        work->vz = swing->vz;
        const s32 e = side->ucEffect;
        // These effects are spent per swing started, whether or not it connects.
        if (e == 8 || e == 34 || e == 43 || e == 44 || e == 49) side->ucEffectCount--;
    }
    if (work->stateTimer == hitFrame) {
        ApplySwingBox(work, swing);
        // A guarded swing has already changed the state, and the rest of this update would work
        // against it.
        if (work->state != BTL_KELDAN_STATE_COMBO) return;
    }
    if (work->stateTimer == hitFrame + 2) {
        if (swing->flags & COMBO_FLAG_ZOOM_ON_HIT) SetBattleZoom(15, 256, gBtlWork->x2, gBtlWork->y2);
        // A connected swing frees the card battle for the next card while it finishes.
        if (work->comboCount <= 1 && (work->flags & BTL_ACTOR_FLAG_SWING_HIT)) a->flags &= ~BTLOBJ_FLAG_IN_CARD_ACTION;
    }
    // Frame 0 has only just started the animation, and an airborne actor stays in the combo until
    // it lands.
    if (work->stateTimer > 0 && BtlActorAnimEnded(work) && !BtlKeldanInAir(work)) {
        SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
        return;
    }
    Lunge(work, swing);
}
