// The friends' shared pieces: sides, animations, drawing, the arena edges,
// and the spell cast of the duck mage and the skeleton.
#include "btl/btl_frd_common.h"
#include "btl/btl_space.h"
#include "fade.h"

// Gives the friend tasks one way to reach their side's battle work, switch animations, draw the
// body and run a spell cast. A cast state calls FrdCastStep once a frame: it faces the target, has
// StartSpell launch the effect at the cast frame, steers it while BgFx reports it active, then
// undoes the zoom or fade or applies the cure. Progress lives in the caller's timer and in BgFx,
// so the timer must rise by one a frame and pass through castFrame exactly, or the spell never
// starts.
#define FRD_CURE_BOOST_EFFECT 13

// May be null, so callers test the result before using it.
BtlWork* FrdSide(u8 mainSide) { return mainSide ? gBtlWork : gDorranBtlWork; }

void FrdPlay(const FrdAnimSet* set, AnimState* anim, ObjTiles* tiles, u16 id, u16 flags, bool restart) {
    // An id outside the set is ignored and the current animation goes on.
    if (id >= set->animCount) return;
    const AnimDef def = {reinterpret_cast<const AnimGfxEntry*>(uintptr_t(set->gfxTable)),
                         reinterpret_cast<const AnimTableEntry*>(uintptr_t(set->anims)),
                         reinterpret_cast<const void*>(uintptr_t(set->tiles)), u8(id)};
    AnimChangeWithDef(&def, anim, 0, flags, tiles);
    // Callers that ask for the same loop every frame pass restart as false, so it is not begun
    // anew here each time.
    if (restart) AnimStart(anim, id, flags);
}

BtlObj* FrdLockonTarget(u8 mainSide) {
    const BtlWork* side = FrdSide(mainSide);
    BtlObj* t = side ? side->actor2.get() : nullptr;
    return SmnTargetAlive(mainSide, t) ? t : nullptr;
}

void FrdDrawBody(const AnimState* anim, ObjTiles* tiles, ObjPalette* palette, BtlObj* body) {
    SmnDrawBody(anim, tiles, palette, body, 256, 256, SMN_PRIORITY_BASE, true, GetBattleSpritePriorityFlags(body->y));
}

s32 FrdEdgeX(bool left, s32 outside) {
    // The bounds are whole pixels, `outside` is already 24.8: xMin 16 with 0x3000 (48 px) gives
    // 4096 - 12288 = -8192, or -32 px.
    return left ? (s32(gBtlWork->xMin) << 8) - outside : (s32(gBtlWork->xMax) << 8) + outside;
}

// Variant 3 shares tier 2, which keeps the result inside the three-entry tier tables.
u16 FrdTier(u8 variant) { return variant >= 2 ? 2 : variant; }

void UpdateQuillanFlame(const BtlObj* body, u8 attacking, s32 dx, s32 dz) {
    const bool left = body->flags & BTLOBJ_FLAG_FACING_LEFT;
    const s32 x = body->x + (left ? dx : -dx) * FRD_PX, y = body->y, z = body->z - dz * FRD_PX;
    BgFxSetPosition(x, y, z);
    BgFxSetScale(left ? -384 : 384, 384);
    if (!attacking) return;
    const bool wide = gBtlWork->battleId == 152;
    if (ApplyAttackBox(132, x, y, z, wide ? 32 : 10, wide ? 32 : 10, wide ? 48 : 10)) m4aSongNumStart(505);
}

static void CureOwner(BtlObj* owner, u8 mainSide, u16 tier) {
    static constexpr s16 kCure[] = {50, 150, 300}, kBoosted[] = {75, 225, 450};
    const BtlWork* side = FrdSide(mainSide);
    // Added up in 32 bits and capped before narrowing to s16: 80 of 100 hp plus 50 makes 130,
    // stored as 100. The boost adds half again.
    const s32 hp = owner->hp + (side && side->ucEffect == FRD_CURE_BOOST_EFFECT ? kBoosted : kCure)[tier];
    owner->hp = s16(hp > owner->maxHp ? owner->maxHp : hp);
    CreateBtlPopTask(owner, BTL_POP_RECOVER);
}

// `t` may be null; the aimed spells then go to a fixed distance ahead of the body.
static void StartSpell(const BtlObj* b, const BtlObj* owner, const BtlObj* t, const FrdCaster* c, FrdSpell spell,
                       u16 tier) {
    const bool left = SmnFacingLeft(b);
    auto ahead = [&](s32 px) { return b->x + (left ? -px : px) * FRD_PX; };
    const s32 fromX = ahead(c->ahead), fromZ = b->z - c->lift * FRD_PX;
    switch (spell) {
        case FRD_SPELL_FIRE:
        case FRD_SPELL_BLIZZARD: {
            const bool fire = spell == FRD_SPELL_FIRE;
            const s32 tx = t ? t->x : ahead(fire ? 200 : 100), ty = t ? t->y : b->y;
            // Smaller z is higher, so subtracting centerHeight aims above the target's base.
            // Without a target the shot stays at its starting height.
            const s32 tz = t ? t->z - t->centerHeight * FRD_PX : fromZ;
            if (fire)
                BgFxStartFire(tier, fromX, b->y, fromZ, tx, ty, tz, left, c->fireAttack[tier]);
            else
                BgFxStartBlizzard(tier, fromX, b->y, fromZ, tx, ty, tz, left, c->blizzardAttack[tier]);
            break;
        }
        case FRD_SPELL_THUNDER: {
            const s32 x = ahead(c->thunderAhead), z = b->z - c->thunderLift * FRD_PX;
            // Tier 0 strikes at the target; the wide form of the higher tiers takes no target.
            if (tier == 0)
                BgFxStartThunder(0, x, b->y, z, t ? t->x : ahead(80), t ? t->y : b->y, t ? t->groundZ : b->groundZ,
                                 c->thunderAttack[0]);
            else
                BgFxStartWideThunder(tier, x, b->y, z, b->groundZ, c->thunderAttack[tier]);
            break;
        }
        case FRD_SPELL_CURE: BgFxStartCure(tier, owner->x, owner->y, owner->z - 44 * FRD_PX); break;
        case FRD_SPELL_GRAVITY:
            // Paired with the FadeToOriginal at the end of FrdCastStep.
            FadeToAmount(2, 13, 60);
            BgFxStartGravity(tier, ahead(40), b->y, b->z - 24 * FRD_PX, t ? t->x : ahead(64), t ? t->y : b->y,
                             t ? t->groundZ : b->groundZ, left, c->gravityAttack[tier]);
            break;
    }
}

bool FrdCastStep(BtlObj* b, const BtlObj* owner, u8 mainSide, const FrdCaster* c, FrdSpell spell, u16 tier, s16 timer) {
    // Looked up anew each frame, so it can turn null in the middle of a cast.
    const BtlObj* t = FrdLockonTarget(mainSide);
    if (timer == 0 && t) SmnFace(b, t->x < b->x);
    if (timer < c->castFrame) return false;
    // With castFrame 20, frames 0-19 wait, frame 20 launches, and BgFx is first polled on frame
    // 21.
    if (timer == c->castFrame) {
        StartSpell(b, owner, t, c, spell, tier);
        return false;
    }
    if (BgFxIsActive()) {
        // When the target is lost the effect keeps its last aim.
        if (t && (spell == FRD_SPELL_FIRE || spell == FRD_SPELL_BLIZZARD))
            BgFxSetTarget(t->x, t->y, t->z - t->centerHeight * FRD_PX);
        if (spell == FRD_SPELL_CURE) BgFxSetPosition(owner->x, owner->y, owner->z - 44 * FRD_PX);
        if (spell == FRD_SPELL_THUNDER && timer == c->zoomFrame) SetBattleZoom(15, 148, 0x10000, 76800);
        return false;
    }
    switch (spell) {
        case FRD_SPELL_THUNDER: SetBattleZoom(15, 256, gBtlWork->x2, gBtlWork->y2); break;
        case FRD_SPELL_GRAVITY: FadeToOriginal(2, 20); break;
        // The heal comes after the effect has ended, so a cast cut short restores nothing. The
        // cast drops const because this is the one spell that writes to the owner.
        case FRD_SPELL_CURE: CureOwner(const_cast<BtlObj*>(owner), mainSide, tier); break;
        default: break;
    }
    return true;
}
