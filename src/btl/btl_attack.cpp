// Attack boxes and hit resolution: who is attacked follows the card play; a
// reached body gets the attack row's result, after both sides' enemy-card
// effects, its element reactions and the status the attack inflicts.
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "engine_math.h"
#include "lib/m4a.h"

#define INVINCIBLE_AFTER_HIT 30
#define INVINCIBLE_AFTER_SAVE 60
#define ABSORB_HIT_STOP 8
#define SONG_GUARD_HARD 531
#define SONG_GUARD 544

static constexpr u32 kElements = ATTACK_FLAG_ELEMENT_NEUTRAL | ATTACK_FLAG_ELEMENT_FIRE | ATTACK_FLAG_ELEMENT_BLIZZARD |
                                 ATTACK_FLAG_ELEMENT_THUNDER | ATTACK_FLAG_ELEMENT_PHYSICAL;
static constexpr u64 kUnreachable = BTLOBJ_FLAG_HIT_LOCKED | BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_UNHITTABLE;

u8 CanAttackBoxHitBtlObj(const BtlObj* body, s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ) {
    // A part of a larger body is out of reach when either it or its parent is, and the
    // invincibility that counts is the parent's.
    const BtlObj* parent = body->parent;
    if ((body->flags & kUnreachable) || (parent && (parent->flags & kUnreachable))) return 0;
    // The half sizes, radii and height are whole pixels and the positions 8.8, so all are shifted
    // before comparing. The tests include equality, so boxes that just touch count: a radius of 12
    // against a half width of 16 still hits at 28 pixels apart.
    s32 hx = s32(halfX) << 8, hy = s32(halfY) << 8, hz = s32(halfZ) << 8;
    s32 rx = s32(body->radiusX) << 8, ry = s32(body->radiusY) << 8, h = s32(body->height) << 8;
    if (!(body->x + rx >= x - hx && x + hx >= body->x - rx)) return 0;
    if (!(body->y + ry >= y - hy && y + hy >= body->y - ry)) return 0;
    // Up is negative z, so the body fills z - h to z, not a span centred on z as the attack box
    // does.
    if (!(body->z >= z - hz && z + hz >= body->z - h)) return 0;  // from the feet up to its height
    return (parent ? parent : body)->invincibleTimer <= 0;
}

// The playable body that a box tests when only one body can be hit.
static BtlObj* SingleTarget() {
    BtlWork* w = gBtlWork;
    // In a versus battle the player's card play is aimed at the other side's actor, which may be
    // missing; in every other case the target is this side's own actor.
    if ((w->flags & BTL_FLAG_VS_BATTLE) && (w->flags & BTL_FLAG_PLAYER_CARD_ACTION))
        return gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr;
    return w->actor;
}

static bool HitsEnemyList() {
    const BtlWork* w = gBtlWork;
    // The pool of enemies is attacked only while the player's card acts outside a versus battle.
    // Otherwise callers fall back to SingleTarget.
    return !(w->flags & BTL_FLAG_VS_BATTLE) && (w->flags & BTL_FLAG_PLAYER_CARD_ACTION);
}

static BtlObj* NextEnemy(BtlObj* e) { return static_cast<BtlObj*>(ListPoolNext(&e->node)); }
static BtlObj* FirstEnemy() { return static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); }

s32 ApplyAttackBox(s32 attack, s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ) {
    // The result is 0 for nothing hit, 1 for a hit and 2 for a guard. A warp also comes back as 0
    // from ResolveAttackHit, so it starts no hit effect.
    const BattleAttackDef* def = GetBattleAttackDef(attack);
    if (!def || !gBtlWork) return 0;
    // Recorded before any target is tested, so a box that misses is recorded as well.
    BtlRecordAttackBox(x, y, z, halfX, halfY, halfZ);
    if (!HitsEnemyList()) {
        BtlObj* target = SingleTarget();
        if (!target || !CanAttackBoxHitBtlObj(target, x, y, z, halfX, halfY, halfZ)) return 0;
        s32 r = ResolveAttackHit(target, attack);
        if (r == 1 && def->hitEffect) def->hitEffect(target->x, target->y, target->z);
        return r;
    }
    bool blocked = false;
    s32 count = 0, sumX = 0, sumY = 0, sumZ = 0;
    // The next link is read from e after its hit is resolved, so nothing in the resolution may
    // take e out of the pool.
    for (BtlObj* e = FirstEnemy(); e; e = NextEnemy(e)) {
        if (!CanAttackBoxHitBtlObj(e, x, y, z, halfX, halfY, halfZ)) continue;
        s32 r = ResolveAttackHit(e, attack);
        // A guard is only remembered here: the loop goes on and later enemies can still be hit.
        if (r == 2) blocked = true;
        if (r != 1) continue;
        sumX += e->x;
        sumY += e->y;
        sumZ += e->z;
        count++;
        if (def->flags & ATTACK_FLAG_SINGLE_TARGET) break;
    }
    // A guard anywhere wins, and then no hit effect starts; the hits stand.
    if (blocked) return 2;
    if (count == 0) return 0;
    // One effect plays at the average position of the bodies hit: hits at x 100 and 140 put it at
    // 120. The zero check above also keeps this division valid.
    if (def->hitEffect) def->hitEffect(sumX / count, sumY / count, sumZ / count);
    return 1;
}

s32 ApplyAttackAt(s32 attack, s32 x, s32 y, s32 z) { return ApplyAttackBox(attack, x, y, z, 16, 16, 16); }

s32 ApplyAttackInFront(BtlObj* body, s16 distance, s32 attack) {
    s32 d = s32(distance) << 8;
    // The box is centred at half the body's height above its feet. With a distance of 24 and the
    // half width of 16, it covers 8 to 40 pixels ahead of the body.
    s32 x = (body->flags & BTLOBJ_FLAG_FACING_LEFT) ? body->x - d : body->x + d;
    return ApplyAttackBox(attack, x, body->y, body->z - ((body->height / 2) << 8), 16, 16, 16);
}

// There is no reach test here, so the unreachable flags and the invincibility timer do not stop
// the hit. No box is recorded and the row's hit effect is not started either.
s32 ApplyAttackToBtlObj(s32 attack, BtlObj* body) { return ResolveAttackHit(body, attack); }

u8 TestAttackBox(s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ) {
    if (!gBtlWork) return 0;
    // Asks the same reach question as ApplyAttackBox without resolving a hit, but it still records
    // the box.
    BtlRecordAttackBox(x, y, z, halfX, halfY, halfZ);
    if (!HitsEnemyList()) {
        const BtlObj* target = SingleTarget();
        return target && CanAttackBoxHitBtlObj(target, x, y, z, halfX, halfY, halfZ);
    }
    for (BtlObj* e = FirstEnemy(); e; e = NextEnemy(e))
        if (CanAttackBoxHitBtlObj(e, x, y, z, halfX, halfY, halfZ)) return 1;
    return 0;
}

void AbsorbAttack(BtlObj* target, const BtlObj* source, const BattleAttackDef* def) {
    gBtlWork->pendingHitStop = ABSORB_HIT_STOP;
    // Healing travels as negative damage: an attack of 10 with power 384 stores -15. The source
    // must not be null, as it is read without a check.
    target->damage = s16(-(source->attack * def->power / 256));
    target->flags |= BTLOBJ_FLAG_HEAL_PENDING;
}

namespace {

// One resolution: the body reached, the body that takes the hit (its parent
// or itself), the attacker and the damage scale (8.8; 0 stands for 1.0).
struct Hit {
    // Resistances and guards are read from the body reached, while ordinary damage and knock-back
    // are stored on the target. The two differ only for a body with a parent.
    BtlObj* body;
    BtlObj* target;
    BtlObj* attacker;  // null for hits no body owns (stage hazards)
    const BattleAttackDef* def;
    s32 attack;
    u32 flags;
    s32 scale;

    // Factors multiply up: 384 and then 128 gives 192, which is 0.75. The first factor replaces
    // the 0 outright, because multiplying by it would lose the factor.
    void Scale(s32 k) { scale = scale == 0 ? k : (scale * k) >> 8; }
    s32 AttackerPower() const { return attacker ? attacker->attack : 0; }
    // Sleights are left out even when they carry the weapon kind, so the weapon bonuses and the
    // drain apply to plain weapon attacks only.
    bool Weapon() const { return (flags & ATTACK_FLAG_KIND_WEAPON) && !(flags & ATTACK_FLAG_IS_SLEIGHT); }
    bool Body(u64 f) const { return (body->flags & f) != 0; }
};

s32 Block(Hit& h) {
    // The hit ends here with no damage or hit stop stored. The 2 makes ApplyAttackBox report a
    // guard for the whole box.
    CreateBtlPopTask(h.body, BTL_POP_GUARD);
    h.body->invincibleTimer = INVINCIBLE_AFTER_HIT;
    return 2;
}

s32 Guard(Hit& h) {
    s32 kind = h.body->kind;
    // The first three kinds give the hard sound against any guarded attack, kind 52 only against a
    // physical one.
    bool hard = kind == 7 || kind == 28 || kind == 50 || (kind == 52 && (h.flags & ATTACK_FLAG_ELEMENT_PHYSICAL));
    m4aSongNumStart(hard ? SONG_GUARD_HARD : SONG_GUARD);
    h.body->invincibleTimer = INVINCIBLE_AFTER_HIT;
    CreateBtlPopTask(h.body, BTL_POP_GUARD);
    // The guard effect takes its x and y from the battle work, but its height from the middle of
    // the body.
    BgFxStartGuard(gBtlWork->x3, gBtlWork->y3, h.body->z - (s32(h.body->centerHeight) << 8));
    return 2;
}

s32 Absorb(Hit& h) {
    gBtlWork->pendingHitStop = ABSORB_HIT_STOP;
    // The damage scale is not applied to the healing, and a hit without an attacker heals 0.
    // Returning 1 lets the hit effect start as for a normal hit.
    h.target->damage = s16(-((h.AttackerPower() * h.def->power) >> 8));
    h.target->flags |= BTLOBJ_FLAG_HEAL_PENDING;
    return 1;
}

// A weakness stuns, unless the target cannot be stunned: then it deals ×1.5.
void Weak(Hit& h, bool heavyCounts) {
    // Heavy bodies count as stun-proof only when the caller asks, which ApplyElement does for
    // physical and neutral weaknesses but not for magic ones.
    u64 proof = BTLOBJ_FLAG_BOSS | BTLOBJ_FLAG_STUN_PROOF | (heavyCounts ? u64(BTLOBJ_FLAG_HEAVY) : 0);
    if (h.target->flags & proof)
        h.Scale(384);
    else
        h.body->flags |= BTLOBJ_FLAG_STUN_PENDING;
}

// The drain of enemy-card effect 35, unless the hit would not land as damage.
void Drain(Hit& h) {
    BtlObj* q = h.attacker;
    u32 f = h.flags;
    // The drain runs before ApplyElement has judged the hit, so it has to repeat these guard and
    // immunity checks itself.
    if (h.Body(BTLOBJ_FLAG_NO_DAMAGE) || h.body->badStatus == BAD_STATUS_STOP) return;
    if ((f & ATTACK_FLAG_ELEMENT_PHYSICAL) && h.Body(BTLOBJ_FLAG_GUARD_PHYSICAL)) return;
    if ((f & ATTACK_FLAG_ELEMENT_NEUTRAL) && h.Body(BTLOBJ_FLAG_GUARD_NEUTRAL)) return;
    if ((f & ATTACK_FLAG_ELEMENT_FIRE) && h.Body(BTLOBJ_FLAG_IMMUNE_FIRE)) return;
    if ((f & ATTACK_FLAG_ELEMENT_BLIZZARD) && h.Body(BTLOBJ_FLAG_IMMUNE_BLIZZARD)) return;
    if ((f & ATTACK_FLAG_ELEMENT_THUNDER) && h.Body(BTLOBJ_FLAG_IMMUNE_THUNDER)) return;
    BtlObj* t = h.target;
    // An eighth of the target's hit points, kept within 1 to 20: 200 gives 25 and is cut to 20,
    // while 5 gives 0 and is raised to 1.
    s32 amount = t->hp / 8;
    amount = amount < 1 ? 1 : amount > 20 ? 20 : amount;
    s32 hp = q->hp + amount;
    q->hp = s16(hp > q->maxHp ? q->maxHp : hp);
    hp = t->hp - amount;
    // The drain takes hit points at once rather than as pending damage, and it cannot bring the
    // target below 1.
    t->hp = s16(hp < 1 ? 1 : hp);
    CreateBtlPopTask(q, BTL_POP_RECOVER);
    // Each drain takes a quarter off what is left, so 100 becomes 75 and then 57 (75 - 18).
    t->exp = u16(t->exp - t->exp / 4);
}

void ApplyAttackerEffect(Hit& h) {
    BtlObj* q = h.attacker;
    // Hits that no body owns, and attackers without a battle work, get no card effect.
    if (!q || !q->btl) return;
    u32 f = h.flags;
    switch (q->btl->ucEffect) {
        case 4:
            if (f & ATTACK_FLAG_ELEMENT_FIRE) h.Scale(384);
            break;
        case 8:
            // Integer division sets the limit: with 100 maximum hit points the doubling starts at
            // 24, not at 25.
            if (h.Weapon() && q->hp < q->maxHp / 4) h.Scale(512);
            break;
        case 11:
            if (f & ATTACK_FLAG_ELEMENT_BLIZZARD) h.Scale(384);
            break;
        case 12:
            if (f & ATTACK_FLAG_ELEMENT_THUNDER) h.Scale(384);
            break;
        case 35:
            if (h.Weapon()) Drain(h);
            break;
        case 36: {
            bool qLeft = q->flags & BTLOBJ_FLAG_FACING_LEFT, bLeft = h.body->flags & BTLOBJ_FLAG_FACING_LEFT;
            // Behind means that both face the same way and the target stands ahead of the
            // attacker. Facing left, ahead is the smaller x; equal x does not count.
            bool behind = (qLeft && bLeft && h.body->x < q->x) || (!qLeft && !bLeft && q->x < h.body->x);
            if (h.Weapon() && behind) h.Scale(512);
            break;
        }
        case 38:
            if (f & ATTACK_FLAG_KIND_MAGIC) h.Scale(332);
            break;
        case 39:
            if (f & ATTACK_FLAG_KIND_SUMMON) h.Scale(332);
            break;
        case 43:
            if (h.Weapon()) h.Scale(384);
            break;
        default: break;
    }
}

void ApplyTargetEffect(Hit& h) {
    BtlWork* side = h.target->btl;
    if (!side) return;
    if (side->ucEffect == 46) {
        // Every resolved hit that gets this far uses up one count, whatever its kind, but only
        // magic is halved.
        if (side->ucEffectCount > 0) side->ucEffectCount--;
        if (h.flags & ATTACK_FLAG_KIND_MAGIC) h.Scale(128);
    } else if (side->ucEffect == 14 && (h.flags & ATTACK_FLAG_ELEMENT_PHYSICAL)) {
        // The guard pop is shown here although the hit goes on, at half strength.
        CreateBtlPopTask(h.body, BTL_POP_GUARD);
        h.Scale(128);
    }
}

struct ElementBits {
    u32 element;
    u64 absorb, immune, resist, weak;
};
// Row order matters: ApplyElement acts on the first row whose element the attack carries and
// ignores the rest.
constexpr ElementBits kMagicElements[] = {
    {ATTACK_FLAG_ELEMENT_FIRE, BTLOBJ_FLAG_ABSORB_FIRE, BTLOBJ_FLAG_IMMUNE_FIRE, BTLOBJ_FLAG_RESIST_FIRE,
     BTLOBJ_FLAG_WEAK_FIRE},
    {ATTACK_FLAG_ELEMENT_BLIZZARD, BTLOBJ_FLAG_ABSORB_BLIZZARD, BTLOBJ_FLAG_IMMUNE_BLIZZARD,
     BTLOBJ_FLAG_RESIST_BLIZZARD, BTLOBJ_FLAG_WEAK_BLIZZARD},
    {ATTACK_FLAG_ELEMENT_THUNDER, BTLOBJ_FLAG_ABSORB_THUNDER, BTLOBJ_FLAG_IMMUNE_THUNDER, BTLOBJ_FLAG_RESIST_THUNDER,
     BTLOBJ_FLAG_WEAK_THUNDER},
};

// The element's reaction: -1 when the hit goes on, else the result.
s32 ApplyElement(Hit& h) {
    u32 f = h.flags;
    // Physical and neutral are settled before the magic elements, and physical wins if both are
    // set. Guard comes before resistance and resistance before weakness, so a body with both of
    // the latter only resists.
    if (f & (ATTACK_FLAG_ELEMENT_PHYSICAL | ATTACK_FLAG_ELEMENT_NEUTRAL)) {
        bool physical = f & ATTACK_FLAG_ELEMENT_PHYSICAL;
        if (h.Body(physical ? BTLOBJ_FLAG_GUARD_PHYSICAL : BTLOBJ_FLAG_GUARD_NEUTRAL)) return Guard(h);
        if (h.Body(physical ? BTLOBJ_FLAG_RESIST_PHYSICAL : BTLOBJ_FLAG_RESIST_NEUTRAL))
            h.Scale(128);
        else if (h.Body(physical ? BTLOBJ_FLAG_WEAK_PHYSICAL : BTLOBJ_FLAG_WEAK_NEUTRAL))
            Weak(h, true);
        return -1;
    }
    for (const ElementBits& e : kMagicElements) {
        if (!(f & e.element)) continue;
        // Absorbing and immunity end the hit, so neither inflicted status nor normal damage is
        // reached afterwards.
        if (h.Body(e.absorb)) return Absorb(h);
        if (h.Body(e.immune)) return Block(h);
        if (h.Body(e.resist))
            h.Scale(128);
        else if (h.Body(e.weak))
            Weak(h, false);
        return -1;
    }
    // Only a stop attack without an element gets here, since the branches above return for all
    // five elements.
    if (!(f & kElements) && (f & ATTACK_FLAG_INFLICT_STOP)) {
        if (h.Body(BTLOBJ_FLAG_IMMUNE_STOP)) return Block(h);
        s32 power = h.def->power;
        h.body->flags |= BTLOBJ_FLAG_STOP_PENDING;
        // The attacker's attack plays no part. Power 256 gives 60 unscaled and 30 at scale 128;
        // both forms work out to 60/256 of the power.
        h.body->damage = s16(h.scale ? (((power * 60) >> 8) * h.scale) >> 8 : (power * 15) >> 6);
        gBtlWork->pendingHitStop = u16(h.def->hitStop & 0xFF);
        h.body->invincibleTimer = INVINCIBLE_AFTER_HIT;
        return 1;
    }
    return -1;
}

// The status the attack inflicts: -1 when the hit goes on, else the result.
s32 ApplyInflictedStatus(Hit& h) {
    u64 pending = 0, immune = 0;
    if (h.flags & ATTACK_FLAG_INFLICT_STUN) {
        // Stun is taken first, so an attack that stuns inflicts none of the statuses below. The -1
        // lets its damage follow.
        h.target->flags |= BTLOBJ_FLAG_STUN_PENDING;
        return -1;
    }
    // Terror and bind are recognised by attack id, confusion by its flag.
    if (h.attack == ATTACK_ID_TERROR)
        pending = BTLOBJ_FLAG_TERROR_PENDING, immune = BTLOBJ_FLAG_IMMUNE_TERROR;
    else if (h.flags & ATTACK_FLAG_INFLICT_CONFUSE)
        pending = BTLOBJ_FLAG_CONFUSE_PENDING, immune = BTLOBJ_FLAG_IMMUNE_CONFUSE;
    else if (h.attack == ATTACK_ID_BIND)
        pending = BTLOBJ_FLAG_BIND_PENDING, immune = BTLOBJ_FLAG_IMMUNE_BIND;
    if (!pending) return -1;
    // Immunity to the status turns away the whole hit, damage included.
    if (h.Body(immune)) return Block(h);
    h.target->flags |= pending;
    return -1;
}

// The damage of the hit: -1 when it goes on, else the result.
s32 ComputeDamage(Hit& h, s32* out) {
    s32 power = h.def->power, s = h.scale;
    BtlObj* t = h.target;
    if (h.flags & ATTACK_FLAG_INFLICT_GRAVITY) {
        if (h.Body(BTLOBJ_FLAG_IMMUNE_GRAVITY)) return Block(h);
        t->flags |= BTLOBJ_FLAG_GRAVITY_PENDING;
        // Neutral gravity hits with the attacker's power, any other takes a share of the hit points.
        s32 d = (h.flags & ATTACK_FLAG_ELEMENT_NEUTRAL) ? (h.AttackerPower() * power) >> 8 : (power * t->hp) >> 8;
        if (s) d = (d * s) >> 8;
        // Heavy bodies take about 0.3 of the gravity damage: power 64 on 200 hit points gives 50,
        // cut to 14. Unlike ordinary damage, this has no minimum of 1.
        if (t->flags & BTLOBJ_FLAG_HEAVY) d = (d * 76) >> 8;
        *out = d;
        return -1;
    }
    s32 d = (h.AttackerPower() * power) >> 8;
    if (s) d = (d * s) >> 8;
    // Scaling down can round a weak hit to nothing, so any row with positive power deals at least
    // 1. A row with power 0 still deals 0.
    if (power > 0 && d < 1) d = 1;
    *out = d;
    return -1;
}

}  // namespace

s32 ResolveAttackHit(BtlObj* body, s32 attack) {
    const BattleAttackDef* def = GetBattleAttackDef(attack);
    BtlWork* w = gBtlWork;
    if (!def || !w) return 0;
    // The scale starts from the battle's damageScale, so the card effects and element reactions
    // multiply onto it.
    Hit h = {body, body->parent ? body->parent.get() : body, nullptr, def, attack, def->flags, w->damageScale};
    BtlObj* t = h.target;
    t->hitFlags = s32(h.flags);
    t->hitAttack = attack;

    // Warps are settled before an attacker is chosen, so no card effect, element or damage
    // applies. Only the sleight clears the target's experience.
    if (attack == ATTACK_ID_WARP_SLEIGHT || attack == ATTACK_ID_WARP_CARD) {
        if (h.Body(BTLOBJ_FLAG_IMMUNE_WARP)) return Block(h);
        if (attack == ATTACK_ID_WARP_SLEIGHT) t->exp = 0;
        t->flags |= BTLOBJ_FLAG_WARP_PENDING;
        return 0;
    }

    bool playerPlays = w->flags & BTL_FLAG_PLAYER_CARD_ACTION;
    // In a versus battle the attacker is the opposite actor to the one SingleTarget picks. The
    // pointer may be null in either kind of battle, and the later steps allow for that.
    if (w->flags & BTL_FLAG_VS_BATTLE)
        h.attacker = playerPlays ? w->actor.get() : (gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr);
    else
        h.attacker = playerPlays ? w->actor.get() : w->actor3.get();

    // The order is part of the result: both card effects change the scale before the element is
    // judged, and a drain or a spent count stands even if the element then stops the hit.
    ApplyAttackerEffect(h);
    ApplyTargetEffect(h);
    s32 r = ApplyElement(h);
    if (r >= 0) return r;
    if (h.Body(BTLOBJ_FLAG_NO_DAMAGE)) {
        CreateBtlPopTask(body, BTL_POP_GUARD);
        body->invincibleTimer = INVINCIBLE_AFTER_HIT;
        // This counts as a hit, so it returns 1, but hitStop is set directly instead of through
        // pendingHitStop.
        w->hitStop = s16(def->hitStop & 0xFF);
        return 1;
    }
    r = ApplyInflictedStatus(h);
    if (r >= 0) return r;
    s32 damage = 0;
    r = ComputeDamage(h, &damage);
    if (r >= 0) return r;

    // Enemy-card effect 26 leaves a body with hit points at 1.
    BtlWork* side = t->btl;
    // With 20 hit points and 35 damage, the damage becomes 19 and leaves 1. A body already at 1 is
    // not saved, as the test needs at least 2.
    if (side && side->ucEffect == 26 && t->hp >= 2 && damage >= t->hp) {
        damage = t->hp - 1;
        t->invincibleTimer = INVINCIBLE_AFTER_SAVE;
        CreateBtlPopTask(t, BTL_POP_GUARD);
        if (side->ucEffectCount > 0) side->ucEffectCount--;
    }
    // Nothing is subtracted here: the value and its flag wait on the target for later handling.
    t->damage = s16(damage);
    t->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    w->pendingHitStop = u16(def->hitStop & 0xFF);
    t->knockbackSpeed = def->knockbackSpeed;
    t->knockbackLift = def->knockbackLift;
    const BtlObj* q = h.attacker;
    // Forward knock-back follows the attacker's facing, with 64 also used when there is no
    // attacker. Radial and ownerless hits measure from the centre held in the battle work, the
    // rest from the attacker's position.
    if (attack == ATTACK_ID_FORWARD_KNOCKBACK)
        t->angle = (q && (q->flags & BTLOBJ_FLAG_FACING_LEFT)) ? 192 : 64;
    else if ((h.flags & ATTACK_FLAG_RADIAL_KNOCKBACK) || !q)
        t->angle = GetAngle(w->x3, w->y3, t->x, t->y);
    else
        t->angle = GetAngle(q->x, q->y, t->x, t->y);
    return 1;
}
