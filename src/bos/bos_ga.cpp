// The armour boss of battle 148 and of the assembly cut-scene.
#include "bos/bos_ga.h"

#include <initializer_list>

#include "bos/bos.h"
#include "bos/bos_map.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl/emy_common.h"
#include "card/boss_card.h"
#include "engine_data.h"
#include "engine_math.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "bos/chara.h"

namespace {

// One row describes one body part. The offsets are 8.8 fixed-point distances from the boss origin
// for the left-facing pose, with negative z meaning up, so -0x3E00 is 62 px above the ground.
// OffsetX mirrors the x value when the boss turns. The 32-bit values are ROM addresses that go
// through Rom() before use.
struct GaEntryDef {
    s32 hpScale;
    s32 offsetX, offsetY, offsetZ;
    u16 x2, y2;
    u32 owner, anims, gfxTable;
    u16 spriteCount;
};

// Rows are indexed by part number, and several loops depend on that order: torso and head come
// first, then the hands, then the feet. Code that stops at BOS_GA_PART_NEAR_FOOT relies on the
// feet being last.
constexpr GaEntryDef kDefs[BOS_GA_PART_COUNT] = {
    {256, 0, 0, -0x3E00, 0, 0, 0x09999CB6, 0x09F85120, 0x09F85100, 8},
    {256, -0xA00, 0x800, -0x6200, 0, 0, 0x0999C158, 0x09F85144, 0x09F8512C, 6},
    {256, 0xA00, 0x1600, -0x3A00, 0, 0, 0x0999CE3E, 0x09F85168, 0x09F8514C, 7},
    {256, -0x2C00, -0xD00, -0x3000, 0, 0, 0x0999E220, 0x09F8518C, 0x09F85170, 7},
    {256, 0xF00, 0x200, -0x800, 0, 0, 0x0999F500, 0x09F85198, 0x09F85194, 1},
    {256, -0xD00, -0x700, -0x800, 0, 0, 0x0999F8B8, 0x09F851A0, 0x09F8519C, 1},
};
// Animations each part's header table holds.
constexpr u16 kAnimCounts[BOS_GA_PART_COUNT] = {3, 2, 2, 2, 1, 1};
constexpr u32 kOverlayGfx = 0x09F851A4, kOverlayAnims = 0x09F851B4, kOverlayOwner = 0x0999FC68;
constexpr u16 kOverlaySprites = 4, kOverlayAnimCount = 2;
constexpr u32 kPalette = 0x09A9A360, kFlashPalette = 0x08F6611C;

constexpr BosMapConfig kMapConfig = {
    0x099B6920, 16352, 0x09A9A220, 320, {0x09A6FCA0, 0x09A70CA0, 0x09A704A0, 0x09A714A0}};
constexpr EmyKind kKind = {32, 100, 16, 16, 0, 100, 1};
// Upper bounds of 8.8 tangents for angles 0 to 31, in units of 256 per full turn. Entry 31 is 256,
// a tangent of 1.0, so the table covers one 45 degree octant and BosGaGetAngle mirrors it for the
// rest.
constexpr s32 kTan[32] = {6,   12,  18,  25,  31,  37,  44,  50,  57,  64,  70,  77,  84,  91,  98,  106,
                          113, 121, 128, 136, 145, 153, 162, 171, 180, 189, 199, 210, 220, 232, 243, 256};
// Limits of the walkable area in 8.8 fixed point: x runs from 0 to 256 px and y from 296 to 376
// px.
constexpr s32 kXMax = 0x10000, kYMin = 0x12800, kYMax = 0x17800;
constexpr u64 kTorsoFlag = 0x400;

const char* const kStateNames[] = {"ASSEMBLE", "IDLE",       "WALK",      "STOMP",     "THRUST",  "ORBIT",
                                   "JUMP",     "BODY_CHASE", "BODY_DASH", "BODY_JUMP", "GIMMICK", "DEFEATED"};

// The current boss work, kept globally because BosGaReleaseBody and BosGaBotMove receive no work
// pointer. Init sets it and Destroy clears it.
GaWork* sGaWork = nullptr;

const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

s32 Sin(u8 a) { return gSineTable[a]; }
// The sum is made in 32 bits so that it does not wrap: angle 255 reads entry 319, which means the
// table has to extend a quarter turn past 255.
s32 Cos(u8 a) { return gSineTable[u32(a) + 64]; }

GaEntryWork* Part(GaWork* w, u32 i) { return &w->entries[i]; }
bool Destroyed(const GaEntryWork* e) { return e->flags & GA_ENTRY_FLAG_DESTROYED; }
bool Released(const GaEntryWork* e) { return e->flags & GA_ENTRY_FLAG_RELEASED; }

void Trace(const GaWork* w, const char* what) {
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u boss task_bos_ga %s", unsigned(gFrameCounter), what);
    (void)w;
}

// Logs the summed hit points of the parts still standing. The head is left out because Init makes
// it unhittable and nothing in this code opens it to hits.
void TraceHp(GaWork* w) {
    if (!PortHarnessTraceBattle()) return;
    s32 hp = 0;
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++)
        if (i != BOS_GA_PART_HEAD && !Destroyed(Part(w, i))) hp += Part(w, i)->actor.hp;
    PortLog("trace: frame %u boss task_bos_ga hp %d", unsigned(gFrameCounter), int(hp));
}

// The largest frame's tiles over a frame table of 32-bit entries (at most 8).
u32 MaxTileBytes(const AnimGfxEntry* g, u16 n) {
    const u16* frames[8];
    // The local array holds eight pointers, which is exactly the sprite count of the largest row
    // in kDefs. A table with more entries would need a larger array, since the surplus is cut off
    // here.
    if (n > 8) n = 8;
    for (u16 i = 0; i < n; i++) frames[i] = g[i].get();
    return GetMaxSpriteTileBytes(frames, n);
}

// Starts an animation only when the tables were accepted and the id is in range. EntryInit leaves
// the table pointer null after refusing a table, and the state code still asks for animations
// without checking.
void StartAnim(AnimState* anim, bool valid, u16 count, u16 id, u16 flags) {
    if (valid && id < count) AnimStart(anim, id, flags);
}

void PartAnim(GaWork* w, u32 i, u16 id, u16 flags = 1) {
    GaEntryWork* e = Part(w, i);
    StartAnim(&e->anim, e->anim.anims.get() != nullptr, kAnimCounts[i], id, flags);
}
void OverlayAnim(GaWork* w, u16 id, u16 flags = 1) {
    StartAnim(&w->anim, w->anim.anims.get() != nullptr, kOverlayAnimCount, id, flags);
}

}  // namespace

// --- angles -----------------------------------------------------------------

u16 BosGaAtan(s32 ratio) {
    if (ratio >= 256) return 32;
    if (ratio < kTan[0]) return 0;
    for (u16 k = 1; k < 32; k++)
        if (ratio < kTan[k]) return k;
    return 32;
}

// Returns a heading in 256ths of a turn: 0 is up the screen, 64 right, 128 down and 192 left. This
// matches the movement code, which uses Sin for x and -Cos for y. For dx = 512 and dy = 256 the
// base is 64, the ratio is 128, BosGaAtan gives 19 and the result is 83.
u32 BosGaGetAngle(s32 x0, s32 y0, s32 x1, s32 y1) {
    s32 dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return 0;
    u32 base = dx >= 0 ? (dy >= 0 ? 64 : 0) : (dy >= 0 ? 128 : 192);
    s64 ax = dx < 0 ? -s64(dx) : dx, ay = dy < 0 ? -s64(dy) : dy;
    u32 a;
    // Both branches divide the shorter side by the longer one, so the ratio stays within 256 and
    // the divisor cannot be zero once the 0,0 case has returned. The steeper half of a quadrant is
    // measured back from its far edge, hence 64 minus the table angle.
    if (base == 64 || base == 192)
        a = ay <= ax ? BosGaAtan(s32(256 * ay / ax)) : 64 - BosGaAtan(s32(256 * ax / ay));
    else
        a = ax <= ay ? BosGaAtan(s32(256 * ax / ay)) : 64 - BosGaAtan(s32(256 * ay / ax));
    return (base + a) & 0xFF;
}

// Turns a distance into a step count that grows with its square, one step for each 4900 square
// pixels (70 px squared). A distance of 140 px gives 19600 / 4900 = 4. The cap keeps the result
// within 16 bits, and UpdateWalk adds its first and last half steps on top.
s32 BosGaWalkSteps(s32 dx, s32 dy) {
    // 64-bit squares: 8.8 distances past about 181 px overflow 32 bits.
    s64 q = (((s64(dx) * dx) >> 8) + ((s64(dy) * dy) >> 8)) >> 8;
    q /= 4900;
    return q < 0 ? 0 : s32(q > 0x7FFF ? 0x7FFF : q);
}

// --- homes ------------------------------------------------------------------

namespace {

s32 OffsetX(const GaWork* w, u32 i) { return w->flipped ? -kDefs[i].offsetX : kDefs[i].offsetX; }
s32 HomeX(const GaWork* w, u32 i) { return gBtlWork->bossX + OffsetX(w, i); }
s32 HomeY(u32 i) { return gBtlWork->bossY + kDefs[i].offsetY; }
s32 HomeZ(u32 i) { return gBtlWork->bossZ + kDefs[i].offsetZ; }

// Puts a part's target back to its place around the current boss origin and facing. The base
// fields change at once, while the actor itself catches up in EntryUpdate's follow mode, so a
// reset does not make the sprite jump. Call it again after changing bossX, bossY, bossZ or
// flipped.
void ResetHome(GaWork* w, u32 i) {
    GaEntryWork* e = Part(w, i);
    if (w->flipped)
        e->actor.flags &= ~u64(BTLOBJ_FLAG_FACING_LEFT);
    else
        e->actor.flags |= BTLOBJ_FLAG_FACING_LEFT;
    e->offsetX = OffsetX(w, i);
    e->offsetY = kDefs[i].offsetY;
    e->baseX = HomeX(w, i);
    e->baseY = HomeY(i);
    e->baseZ = HomeZ(i);
    e->x2 = e->y2 = 0;
}

void ResetAll(GaWork* w) {
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) ResetHome(w, i);
}

const BtlObj* Player() { return gBtlWork->actor.get(); }

// Turns the boss towards the player and does nothing if the side is unchanged. A turn resets the
// bases of the whole body, so a state that places parts by hand must write their bases after this
// call, not before it.
void UpdateFacing(GaWork* w) {
    const BtlObj* p = Player();
    if (!p) return;
    s32 right = p->x >= gBtlWork->bossX ? 1 : 0;
    if (right == w->flipped) return;
    w->flipped = right;
    ResetAll(w);
}

// Gives back the collider, tiles, battle object and task pool of a part. The flag makes repeated
// calls harmless, which matters because a limb, the defeat callback and Destroy can each reach the
// same part. EntryUpdate and EntryDraw skip a released part.
void Release(GaEntryWork* e) {
    if (Released(e)) return;
    ColliderUnregister(&e->actor.collider);
    ReleaseObjTiles(e->tiles);
    e->tiles = nullptr;
    ReleaseEnemyBtlObj(&e->actor);
    TaskPoolDestroy(&e->tasks);
    e->flags |= GA_ENTRY_FLAG_RELEASED;
}

// Stops or restarts the idle bobbing. The feet are given NO_BOB in EntryInit and should keep it,
// so a caller that turns bobbing back on passes false for feetToo.
void SetNoBob(GaWork* w, bool on, bool feetToo) {
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) {
        if (!feetToo && i >= BOS_GA_PART_NEAR_FOOT) continue;
        if (on)
            Part(w, i)->flags |= GA_ENTRY_FLAG_NO_BOB;
        else
            Part(w, i)->flags &= ~GA_ENTRY_FLAG_NO_BOB;
    }
}

void EntryInit(GaWork* w, u32 i, bool assemble) {
    GaEntryWork* e = Part(w, i);
    const GaEntryDef& d = kDefs[i];
    e->index = i;
    e->bobZ = 0;
    e->bobAngle = u8(GetRandom());
    e->mode = BOS_GA_ENTRY_MODE_FOLLOW;
    e->vz = e->vx = e->vy = 0;
    e->rotation = 0;
    e->flags = 0;
    e->counter = 0;
    e->orbitAngle = 0;
    e->flashTimer = 0;
    e->reserved[0] = e->reserved[1] = e->reserved[2] = 0;
    ResetHome(w, i);
    // In the cut-scene the parts start 160 px above their homes, and those other than the head are
    // also scattered by up to 31 px left and up. This must come before InitEnemyBtlObj, so that
    // the actors begin at the scattered spots instead of easing towards them.
    if (assemble) {
        if (i != BOS_GA_PART_HEAD) {
            e->baseX -= (GetRandom() & 31) * 256;
            e->baseY -= (GetRandom() & 31) * 256;
        }
        e->baseZ -= 0xA000;
    }
    InitEnemyBtlObj(&e->actor, &kKind, e->baseX, e->baseY, e->baseZ);
    SetEnemyHpFromStats(&e->actor, 32, d.hpScale);
    e->actor.radiusY = 16;
    // The torso is the one part left able to use cards. This is why the states clear the action
    // flags on the torso's actor when an attack ends.
    if (i == BOS_GA_PART_TORSO) {
        e->actor.flags |= BTLOBJ_FLAG_FACING_LEFT | kTorsoFlag;
    } else {
        e->actor.flags |= BTLOBJ_FLAG_FACING_LEFT | BTLOBJ_FLAG_NEVER_USES_CARDS;
        if (i >= BOS_GA_PART_NEAR_FOOT) e->flags |= GA_ENTRY_FLAG_NO_BOB;
    }
    TaskPoolInit(&e->tasks, 1);
    TaskCreate(&e->tasks, &gTaskDescBtlShadow, &e->actor);
    AnimInit(&e->anim, nullptr, nullptr);
    e->gfx = nullptr;
    e->tiles = nullptr;
    const AnimTableEntry* a = static_cast<const AnimTableEntry*>(Rom(d.anims));
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(Rom(d.gfxTable));
    // If the tables are refused the part still exists for movement, hits and state logic, but its
    // tiles and frame stay null and EntryDraw leaves its sprite out.
    if (AnimTablesValid(a, kAnimCounts[i], g, d.spriteCount)) {
        e->tiles = AllocObjTiles(MaxTileBytes(g, d.spriteCount), Rom(d.owner));
        AnimInit(&e->anim, a, g);
        AnimStart(&e->anim, 0, 1);
        e->gfx = AnimGetGfx(&e->anim);
    } else {
        PortLog("battle: armour part %u animation tables refused", unsigned(i));
    }
    // The overlay sprite belongs to the shared work, not to a part, so it is set up once, together
    // with the torso whose position it is drawn at.
    if (i == BOS_GA_PART_TORSO) {
        AnimInit(&w->anim, nullptr, nullptr);
        w->gfx = nullptr;
        w->tiles = nullptr;
        const AnimTableEntry* oa = static_cast<const AnimTableEntry*>(Rom(kOverlayAnims));
        const AnimGfxEntry* og = static_cast<const AnimGfxEntry*>(Rom(kOverlayGfx));
        if (AnimTablesValid(oa, kOverlayAnimCount, og, kOverlaySprites)) {
            w->tiles = AllocObjTiles(MaxTileBytes(og, kOverlaySprites), Rom(kOverlayOwner));
            AnimInit(&w->anim, oa, og);
            AnimStart(&w->anim, 0, 1);
            w->gfx = AnimGetGfx(&w->anim);
        } else {
            PortLog("battle: armour overlay animation tables refused");
        }
    }
    ColliderInit(&e->actor.collider, COLLIDER_TYPE_BOSS, 8, 16);
}

bool AllLimbsDestroyed(GaWork* w) {
    for (u32 i = BOS_GA_PART_NEAR_HAND; i < BOS_GA_PART_COUNT; i++)
        if (!Destroyed(Part(w, i))) return false;
    return true;
}

// Returns the squared distance in whole pixels from the torso's base to the player, so callers
// compare with squares: 3600 is 60 px and 10000 is 100 px. With no player it returns 0, which
// counts as close.
s32 PlayerDistanceSq(GaWork* w) {
    const BtlObj* p = Player();
    if (!p) return 0;
    const GaEntryWork* t = Part(w, BOS_GA_PART_TORSO);
    s32 dx = (p->x - t->baseX) >> 8, dy = (p->y - t->baseY) >> 8;
    return dx * dx + dy * dy;
}

bool InGimmick(const GaWork* w) { return w->state == BOS_GA_STATE_GIMMICK || w->nextState == BOS_GA_STATE_GIMMICK; }

// Picks the attack that goes with the torso's card. With no limbs left it is one of the three body
// attacks at equal odds; otherwise distance decides between hands and feet, and a destroyed pair
// hands over to the other one. During a gimmick the card action is dropped so that the fallen
// parts are not called to attack.
void ChooseAttack(GaWork* w) {
    BtlObj* torso = &Part(w, BOS_GA_PART_TORSO)->actor;
    if (InGimmick(w)) {
        ClearBtlObjActionFlags(torso);
        return;
    }
    if (AllLimbsDestroyed(w)) {
        u32 r = GetRandom() % 3;
        BosGaRequestState(w, r == 2   ? BOS_GA_STATE_BODY_JUMP
                             : r == 1 ? BOS_GA_STATE_BODY_DASH
                                      : BOS_GA_STATE_BODY_CHASE);
        return;
    }
    s32 d2 = PlayerDistanceSq(w);
    u32 r = GetRandom() % 100;
    // Hands are chosen 70 times in 100 within 60 px, 30 times from 100 px on, and 50 times in
    // between.
    bool hands = d2 < 3600 ? r <= 69 : d2 >= 10000 ? r <= 29 : r < 50;
    bool handsGone = Destroyed(Part(w, BOS_GA_PART_NEAR_HAND)) && Destroyed(Part(w, BOS_GA_PART_FAR_HAND));
    bool feetGone = Destroyed(Part(w, BOS_GA_PART_NEAR_FOOT)) && Destroyed(Part(w, BOS_GA_PART_FAR_FOOT));
    // Only one swap can be needed here, because both pairs being gone was already handled by the
    // AllLimbsDestroyed branch above.
    if (hands && handsGone)
        hands = false;
    else if (!hands && feetGone)
        hands = true;
    if (hands) {
        const BtlObj* p = Player();
        s32 px = p ? p->x : 0;
        // The thrust goes straight ahead, so it is used when the player is on the side the boss
        // faces. Otherwise the hands circle the body.
        bool facing = (w->flipped == 1 && px >= gBtlWork->bossX) || (w->flipped == 0 && px < gBtlWork->bossX);
        BosGaRequestState(w, facing ? BOS_GA_STATE_THRUST : BOS_GA_STATE_ORBIT);
    } else {
        BosGaRequestState(w, w->attackToggle == 1 ? BOS_GA_STATE_STOMP : BOS_GA_STATE_JUMP);
    }
}

// Moves a loose part under gravity, with positive z pointing down and the ground at 0. A landing
// reverses the speed and halves it: 0x600 becomes -0x300. The landing sound needs more than 0x500,
// so the small last bounces are silent. Sideways speed loses 17 per frame until it falls within
// that amount and becomes 0.
void UpdateFall(GaEntryWork* e) {
    BtlObj* a = &e->actor;
    e->vz += 76;
    a->z += e->vz;
    if (a->z > 0) {
        if (e->vz > 0x500) m4aSongNumStart(618);
        a->z = 0;
        e->vz = -e->vz / 2;
    }
    a->x += e->vx;
    e->vx = e->vx > 17 ? e->vx - 17 : e->vx < -17 ? e->vx + 17 : 0;
    a->y += e->vy / 2;
    e->vy = e->vy > 17 ? e->vy - 17 : e->vy < -17 ? e->vy + 17 : 0;
    ClampBattlePosition(&a->x, &a->y, -24, -12);
}

// Covers half of the remaining distance, at most 6 px per frame. A part 20 px away moves 6 px, and
// one 4 px away moves 2 px. The cap is what makes parts trail behind when a base jumps.
s32 Toward(s32 from, s32 to) {
    s32 d = (to - from) / 2;
    if (d > 0x600) d = 0x600;
    if (d < -0x600) d = -0x600;
    return from + d;
}

// Runs one part for a frame: hit reaction first, then movement by mode, then flash timer,
// animation, collision push and collider position. It runs before the state code in Update, so a
// state requested by a reaction here is noticed by that state's Phase call in the same frame.
void EntryUpdate(GaWork* w, u32 i) {
    GaEntryWork* e = Part(w, i);
    if (Released(e)) return;
    BtlObj* a = &e->actor;
    GaEntryWork* torso = Part(w, BOS_GA_PART_TORSO);
    s32 hpBefore = a->hp;
    switch (UpdateBtlObjReaction(a)) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            e->flags |= GA_ENTRY_FLAG_HURT;
            e->flashTimer = 0;
            // The head cannot be hit itself, so it copies the torso's hurt state and the two react
            // together.
            if (i == BOS_GA_PART_TORSO) {
                Part(w, BOS_GA_PART_HEAD)->flags |= GA_ENTRY_FLAG_HURT;
                Part(w, BOS_GA_PART_HEAD)->flashTimer = 0;
            }
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            SetBtlObjUnhittable(a, 1);
            e->flags |= GA_ENTRY_FLAG_DESTROYED;
            // Defeating the torso ends the fight. Torso and head go back to follow mode even if a
            // gimmick had dropped them, because UpdateDefeat moves them through their bases and
            // fall mode ignores those.
            if (i == BOS_GA_PART_TORSO) {
                BeginBossDefeat(a);
                e->mode = BOS_GA_ENTRY_MODE_FOLLOW;
                e->counter = 0;
                Part(w, BOS_GA_PART_HEAD)->mode = BOS_GA_ENTRY_MODE_FOLLOW;
                Part(w, BOS_GA_PART_HEAD)->counter = 0;
                BosGaRequestState(w, BOS_GA_STATE_DEFEATED);
            } else {
                e->mode = BOS_GA_ENTRY_MODE_DESTROYED;
                e->counter = 0;
                if (PortHarnessTraceBattle())
                    PortLog("trace: frame %u boss task_bos_ga part %u destroyed", unsigned(gFrameCounter), unsigned(i));
                // Losing a limb breaks off the current attack. The torso updates before the limbs,
                // so it may have started a card action earlier in this frame; its flags are
                // cleared because the idle request replaces the attack it chose. A gimmick is left
                // to run its full time.
                if (!InGimmick(w)) {
                    if (w->cardActionSeen) ClearBtlObjActionFlags(&torso->actor);
                    BosGaRequestState(w, BOS_GA_STATE_IDLE);
                }
            }
            break;
        case BTL_REACTION_CARD_BROKEN:
            if (!InGimmick(w)) {
                if (GetRandom() % 100 < 30) DropGimmickCard(0, e->baseX, e->baseY, e->baseZ);
                BosGaRequestState(w, BOS_GA_STATE_IDLE);
            }
            ClearBtlObjActionFlags(a);
            break;
        case BTL_REACTION_CARD_ACTION:
            w->cardActionSeen = 1;
            Trace(w, "card action");
            ChooseAttack(w);
            // Flips after the attack has been chosen, in two of three cases, so the change affects
            // the next decision. Idle, walk and the foot attacks all read this toggle.
            if (GetRandom() % 3 != 0) w->attackToggle ^= 1;
            break;
        default: break;
    }
    if (a->hp != hpBefore) TraceHp(w);
    switch (e->mode) {
        case BOS_GA_ENTRY_MODE_FOLLOW: {
            a->x = Toward(a->x, e->baseX);
            a->y = Toward(a->y, e->baseY);
            a->z = Toward(a->z, e->baseZ + e->bobZ);
            u16 r = e->rotation;
            ApproachAngle(&r, 0, 3);
            e->rotation = u8(r);
            // Bobbing moves the follow target, not the base, so homes stay exact. An angle step of
            // 4 gives a cycle of 64 frames, and the random start angle from EntryInit keeps the
            // parts out of step.
            if (!(e->flags & GA_ENTRY_FLAG_NO_BOB)) {
                e->bobZ = Sin(e->bobAngle) * 4;
                e->bobAngle = u8(e->bobAngle + 4);
            }
            break;
        }
        case BOS_GA_ENTRY_MODE_FALL: UpdateFall(e); break;
        case BOS_GA_ENTRY_MODE_DESTROYED:
            // A destroyed limb keeps falling and flashing until the death effect is free, so two
            // limbs lost together show their effects one after the other. The counter then makes
            // the next frame release the limb.
            if (e->counter == 0) {
                e->flags |= GA_ENTRY_FLAG_HURT;
                e->flashTimer = 0;
                if (!BgFxIsActive()) {
                    BgFxStartEnemyDeath(a->x, a->y + a->z, 0, 256);
                    e->counter = 1;
                }
                UpdateFall(e);
            } else {
                // The torso becomes hittable here, once the last limb has been marked destroyed.
                // Until then it keeps the protection set in Init.
                if (AllLimbsDestroyed(w)) SetBtlObjUnhittable(&torso->actor, 0);
                ClearBtlObjActionFlags(a);
                Release(e);
                return;
            }
            break;
        default: break;
    }
    if (e->flags & GA_ENTRY_FLAG_HURT) {
        // The hurt state ends on the 31st frame after the last hit, since a new hit sets the timer
        // back to 0.
        if (++e->flashTimer > 30) {
            ClearBtlObjActionFlags(a);
            e->flags &= ~GA_ENTRY_FLAG_HURT;
            e->flashTimer = 0;
        }
    }
    if (e->anim.anims.get()) e->gfx = AnimUpdate(&e->anim);
    if (i == BOS_GA_PART_TORSO && w->anim.anims.get()) w->gfx = AnimUpdate(&w->anim);
    // The push moves the actor and leaves the base alone, so a part in follow mode drifts back as
    // soon as the contact ends.
    if (a->collider.colliding) {
        a->x += a->collider.pushX;
        a->y += a->collider.pushY;
    }
    ColliderSetPosition(&a->collider, a->x, a->y, a->z + e->bobZ);
    TaskPoolUpdate(&e->tasks);
}

// --- state phases -------------------------------------------------------------

// Returns the phase to run; EXIT when a request is pending.
u32 Phase(GaWork* w) {
    if (w->flags & GA_FLAG_STATE_REQUESTED) w->statePhase = BOS_GA_PHASE_EXIT;
    return w->statePhase;
}

// Makes the requested state current and must be the last step of an exit. The request flag has to
// be cleared here, or the new state would be sent to EXIT on its first frame. Requesting the
// current state is valid and restarts it, which UpdateIdle uses.
void EndExit(GaWork* w) {
    w->state = w->nextState;
    w->statePhase = BOS_GA_PHASE_ENTER;
    w->flags &= ~GA_FLAG_STATE_REQUESTED;
    if (w->state >= 0 && w->state <= BOS_GA_STATE_DEFEATED) {
        if (PortHarnessTraceBattle())
            PortLog("trace: frame %u boss task_bos_ga state %s", unsigned(gFrameCounter), kStateNames[w->state]);
        if (w->state == BOS_GA_STATE_DEFEATED) Trace(w, "state COLLAPSE");
    }
}

void Clamp(s32* v, s32 lo, s32 hi) { *v = *v < lo ? lo : *v > hi ? hi : *v; }

// The walk's clamps on a foot's home.
void StepFoot(GaEntryWork* f, s32 dx, s32 dy) {
    f->baseX += dx;
    if (dx < 0 && f->baseX < 0) f->baseX = 0;
    if (dx > 0 && f->baseX > kXMax) f->baseX = kXMax;
    f->baseY += dy;
    Clamp(&f->baseY, kYMin, kYMax);
}

GaEntryWork* Stepper(GaWork* w) {
    return (Part(w, BOS_GA_PART_NEAR_FOOT)->flags & GA_ENTRY_FLAG_STEPPING) ? Part(w, BOS_GA_PART_NEAR_FOOT)
                                                                            : Part(w, BOS_GA_PART_FAR_FOOT);
}
// Keeps exactly one foot marked as stepping. Stepper tests the near foot alone, so with both flags
// clear it would answer with the far foot.
void SetStepper(GaWork* w, bool nearFoot) {
    GaEntryWork* n = Part(w, BOS_GA_PART_NEAR_FOOT);
    GaEntryWork* f = Part(w, BOS_GA_PART_FAR_FOOT);
    n->flags = u16(nearFoot ? n->flags | GA_ENTRY_FLAG_STEPPING : n->flags & ~GA_ENTRY_FLAG_STEPPING);
    f->flags = u16(nearFoot ? f->flags & ~GA_ENTRY_FLAG_STEPPING : f->flags | GA_ENTRY_FLAG_STEPPING);
}
void SwapStepper(GaWork* w) { SetStepper(w, !(Part(w, BOS_GA_PART_NEAR_FOOT)->flags & GA_ENTRY_FLAG_STEPPING)); }
void StopStepping(GaWork* w) {
    Part(w, BOS_GA_PART_NEAR_FOOT)->flags &= ~GA_ENTRY_FLAG_STEPPING;
    Part(w, BOS_GA_PART_FAR_FOOT)->flags &= ~GA_ENTRY_FLAG_STEPPING;
}
void StepSong(GaEntryWork* f) {
    if (!Destroyed(f)) m4aSongNumStart(f->index == BOS_GA_PART_NEAR_FOOT ? 600 : 601);
}
void AttackSong(s32 hit) {
    if (hit) m4aSongNumStart(602);
}

// --- states -------------------------------------------------------------------

void UpdateAssemble(GaWork* w) {
    if (Phase(w) == BOS_GA_PHASE_EXIT) return EndExit(w);
    if (w->statePhase == BOS_GA_PHASE_ENTER) {
        w->timer = 60;
        w->step = 0;
        w->statePhase = BOS_GA_PHASE_UPDATE;
        return;
    }
    BtlWork* b = gBtlWork;
    static constexpr s16 kDelays[BOS_GA_PART_COUNT] = {0, 8, 16, 24, 32, 40};
    switch (w->step) {
        case 0:
            if (--w->timer <= 0) w->step = 1;
            break;
        case 1:
            for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) {
                GaEntryWork* e = Part(w, i);
                // A downward speed of 1 is enough to select the falling branch in step 2, which
                // tests for a positive speed.
                e->baseVx = e->baseVy = 0;
                e->baseVz = 1;
                e->counter = kDelays[i];
                e->rotation = i == BOS_GA_PART_HEAD ? 0 : u8(GetRandom() % 100);
            }
            b->bossZ = -0x2000;
            // From here to the end of step 2 the timer counts parts, not frames: five of them have
            // to arrive, the head excluded.
            w->timer = 5;
            w->step = 2;
            break;
        case 2:
            for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) {
                if (i == BOS_GA_PART_HEAD) continue;
                GaEntryWork* e = Part(w, i);
                if (e->counter > 0) {
                    e->counter--;
                    continue;
                }
                // The counter doubles as a part's progress: above 0 it is waiting, 0 means moving
                // and -1 means in place.
                if (e->counter < 0) continue;
                s32 oldVz = e->baseVz;
                e->baseX += e->baseVx;
                e->baseY += e->baseVy;
                e->baseZ += e->baseVz;
                if (oldVz > 0 && e->landSteps == 0) {
                    e->baseVz += 76;
                    // Near the ground the part is launched to its home so that it arrives almost
                    // at rest after 30 frames. The start speed is twice the average needed and the
                    // acceleration cancels it: for a 22016 unit rise, -22016 / 15 = -1467, and 30
                    // frames of +48 leave -27. ResetHome removes the rounding error at the end.
                    if (e->baseZ > -0x800) {
                        s32 h = HomeZ(i);
                        e->baseVz = (h - e->baseZ) / 15;
                        e->baseAccelZ = 2 * (e->baseZ - h) / 900;
                        e->baseVx = (b->bossX + OffsetX(w, i) - e->baseX) / 30;
                        e->baseVy = (kDefs[i].offsetY - e->baseY + b->bossY) / 30;
                        e->rotationFixed = s32(e->rotation) * 256;
                        e->landSteps = 30;
                        m4aSongNumStart(388);
                    }
                } else {
                    // The target 0x10000 is a full turn, which the 8-bit rotation reads as 0, so
                    // the part finishes upright exactly when it arrives.
                    ApproachValue(&e->rotationFixed, 0x10000, e->landSteps);
                    e->rotation = u8(e->rotationFixed >> 8);
                    e->baseVz += e->baseAccelZ;
                    if (--e->landSteps <= 0) {
                        e->landSteps = 0;
                        ResetHome(w, i);
                        e->rotation = 0;
                        e->baseVz = 0;
                        e->counter = -1;
                        if (--w->timer == 0) {
                            w->timer = 60;
                            w->step = 3;
                        }
                    }
                }
            }
            break;
        case 3: {
            s32 n = w->timer;
            ApproachValue(&b->bossZ, 0, n);
            static constexpr u32 kSettle[] = {BOS_GA_PART_TORSO, BOS_GA_PART_NEAR_HAND, BOS_GA_PART_FAR_HAND,
                                              BOS_GA_PART_NEAR_FOOT, BOS_GA_PART_FAR_FOOT};
            // The targets follow the boss height just updated above, so the five parts sink
            // together from 32 px up and reach the ground in 60 frames. The head is left out
            // because it comes down in step 5.
            for (u32 i : kSettle) ApproachValue(&Part(w, i)->baseZ, b->bossZ + kDefs[i].offsetZ, n);
            if (--w->timer <= 0) {
                w->timer = 0;
                w->vz = 0x100;
                w->step = 4;
            }
            break;
        }
        case 4:
            for (u32 i : {BOS_GA_PART_TORSO, BOS_GA_PART_NEAR_HAND, BOS_GA_PART_FAR_HAND}) Part(w, i)->baseZ += w->vz;
            w->vz -= 10;
            // The timer counts the frames of sinking and then counts them back for the rise. With
            // a start speed of 0x100 and 10 lost per frame that is 25 frames down and 25 up, which
            // brings the upper body nearly back to where it began.
            if (w->vz >= 1) {
                w->timer++;
            } else if (--w->timer <= 0) {
                w->timer = 60;
                w->step = 5;
            }
            break;
        case 5:
            ApproachValue(&Part(w, BOS_GA_PART_HEAD)->baseZ, b->bossZ - 0x6200, w->timer);
            if (--w->timer <= 0) w->step = 6;
            break;
        default: break;
    }
}

// Waits 15 frames and then chooses between using a card and walking. A card request only sets
// things going: idle restarts, and the attack is picked by ChooseAttack when the torso later
// reports the card action.
void UpdateIdle(GaWork* w) {
    if (Phase(w) == BOS_GA_PHASE_EXIT) return EndExit(w);
    if (w->statePhase == BOS_GA_PHASE_ENTER) {
        w->timer = 15;
        w->statePhase = BOS_GA_PHASE_UPDATE;
        return;
    }
    // The timer stands still during the battle's start phase, so the boss does not act before the
    // fight opens.
    if (gBtlWork->phase == BTL_PHASE_START) return;
    if (--w->timer > 0) return;
    s32 d2 = PlayerDistanceSq(w);
    bool middle = d2 >= 3600 && d2 < 10000;
    u32 r = middle ? (GetRandom() & 1) : (GetRandom() % 3);
    bool card;
    // With the toggle at 0 the card chance is 2 in 3 when close and 1 in 3 when far; with the
    // toggle at 1 these are reversed. In the middle range it is always 1 in 2.
    if (d2 < 3600)
        card = w->attackToggle == 0 ? r != 0 : r == 0;
    else if (middle)
        card = w->attackToggle == 0 ? r == 1 : r == 0;
    else
        card = w->attackToggle == 0 ? r == 0 : r != 0;
    if (card) {
        BosGaRequestState(w, BOS_GA_STATE_IDLE);
        RequestEnemyCardUse(&Part(w, BOS_GA_PART_TORSO)->actor);
    } else {
        BosGaRequestState(w, BOS_GA_STATE_WALK);
    }
}

void UpdateWalk(GaWork* w) {
    BtlWork* b = gBtlWork;
    if (Phase(w) == BOS_GA_PHASE_EXIT) {
        StopStepping(w);
        ResetAll(w);
        return EndExit(w);
    }
    GaEntryWork* torso = Part(w, BOS_GA_PART_TORSO);
    if (w->statePhase == BOS_GA_PHASE_ENTER) {
        const BtlObj* player = Player();
        s32 px = player ? player->x : 0, py = player ? player->y : 0;
        // The boss aims for a spot 100 px or 40 px from the player, on the side where it already
        // stands. If that spot is outside the arena it takes the other side.
        s32 t = w->attackToggle == 1 ? 0x6400 : 0x2800;
        s32 tx;
        if (torso->baseX < px) {
            tx = px - t;
            if (tx < 0) tx = px + t;
        } else {
            tx = px + t;
            if (tx > kXMax) tx = px - t;
        }
        // The random mask and 0x128 share no bits, so the result is 296, 312, 360 or 376 px, all
        // inside the y limits.
        s32 ty = w->attackToggle == 0 ? py : s32(((GetRandom() & 0x50) | 0x128) * 256);
        s32 dx = tx - HomeX(w, BOS_GA_PART_TORSO), dy = ty - HomeY(BOS_GA_PART_TORSO);
        s32 q = BosGaWalkSteps(dx, dy);
        w->timer = 15;
        w->stepsLeft = s16(q + 2);
        w->vz = 0x300;
        w->vzDelta = 0x66;
        w->angle = u8(BosGaGetAngle(0, 0, dx, dy));
        // This equals the total walking time: a first and a last step of 15 frames plus q steps of
        // 30. For q = 4 that is 150 frames in 6 steps. The two short steps give both feet the same
        // time in motion, 75 frames each here, so they end side by side.
        s32 n = 30 * q + 30;
        w->vx = dx / n;
        w->vy = dy / n;
        Clamp(&w->vx, -0x280, 0x280);
        Clamp(&w->vy, -0x280, 0x280);
        SetStepper(w, w->vy >= 0);
        UpdateFacing(w);
        w->statePhase = BOS_GA_PHASE_UPDATE;
        return;
    }
    GaEntryWork* f = Stepper(w);
    StepFoot(f, w->vx, w->vy);
    f->baseZ -= w->vz;
    w->vz -= w->vzDelta;
    if (--w->timer <= 0) {
        StepSong(f);
        w->stepsLeft--;
        // The hop arc does not close exactly: 15 frames starting at 0x300 and losing 0x66 each
        // leave the foot 810 units, about 3 px, too high. Setting the height from the table keeps
        // this from adding up.
        f->baseZ = b->bossZ + kDefs[f->index].offsetZ;
        if (w->stepsLeft <= 0) {
            BosGaRequestState(w, BOS_GA_STATE_IDLE);
        } else {
            bool last = w->stepsLeft == 1;
            w->timer = last ? 15 : 30;
            w->vz = 0x300;
            w->vzDelta = last ? 0x66 : 0x33;
            SwapStepper(w);
        }
    }
    GaEntryWork* nf = Part(w, BOS_GA_PART_NEAR_FOOT);
    // The near foot carries the body: the torso and the boss origin are worked back from its base,
    // so the body advances while that foot steps and rests while the far foot does. The far foot
    // is left out of the resets below because its base holds its own progress.
    torso->baseX = nf->baseX - nf->offsetX;
    torso->baseY = nf->baseY - nf->offsetY;
    b->bossX = torso->baseX;
    b->bossY = torso->baseY;
    for (u32 i : {BOS_GA_PART_HEAD, BOS_GA_PART_NEAR_HAND, BOS_GA_PART_FAR_HAND}) ResetHome(w, i);
}

// Ends one hop. A marching foot also strikes where it lands, and the hit sound then replaces the
// footstep. A destroyed foot makes no sound and does no damage but still uses up its step, so the
// rhythm of the attack does not change.
void StompLand(GaWork* w, GaEntryWork* f, bool march) {
    if (!Destroyed(f)) {
        if (march) {
            s32 hit = ApplyAttackBox(226, f->actor.x, f->actor.y, f->actor.z, 16, 16, 16);
            if (hit)
                m4aSongNumStart(602);
            else
                StepSong(f);
        } else {
            StepSong(f);
        }
    }
    w->stepsLeft--;
    f->baseZ = gBtlWork->bossZ + kDefs[f->index].offsetZ;
}

// Stamps on the spot five times as a warning, marches the feet towards the player for five steps,
// then walks them home in six. The boss origin does not move, so the torso stays behind while the
// feet attack.
void UpdateStomp(GaWork* w) {
    BtlWork* b = gBtlWork;
    if (Phase(w) == BOS_GA_PHASE_EXIT) {
        StopStepping(w);
        ClearBtlObjActionFlags(&Part(w, BOS_GA_PART_TORSO)->actor);
        ResetAll(w);
        return EndExit(w);
    }
    if (w->statePhase == BOS_GA_PHASE_ENTER) {
        w->timer = 10;
        w->stepsLeft = 5;
        w->vz = 0x400;
        w->vzDelta = 0xCC;
        w->step = 0;
        UpdateFacing(w);
        SetStepper(w, true);
        w->statePhase = BOS_GA_PHASE_UPDATE;
        return;
    }
    GaEntryWork* f = Stepper(w);
    switch (w->step) {
        case 0:
            f->baseZ -= w->vz;
            w->vz -= w->vzDelta;
            if (--w->timer <= 0) {
                StompLand(w, f, false);
                if (w->stepsLeft <= 0) {
                    w->step = 1;
                } else {
                    bool last = w->stepsLeft == 1;
                    w->timer = last ? 10 : 20;
                    w->vz = 0x380;
                    w->vzDelta = last ? 0xB3 : 0x59;
                    SwapStepper(w);
                }
            }
            for (u32 i = 0; i < BOS_GA_PART_COUNT; i++)
                if (Part(w, i) != f) ResetHome(w, i);
            break;
        case 1:
            ResetAll(w);
            StopStepping(w);
            w->step = 2;
            break;
        case 2: {
            w->timer = 10;
            w->stepsLeft = 5;
            w->vz = 0x400;
            w->vzDelta = 0xCC;
            const BtlObj* p = Player();
            GaEntryWork* t = Part(w, BOS_GA_PART_TORSO);
            // The direction is taken once, before the march, so the player can leave the line.
            // With no player the torso's own position is used and the angle becomes 0.
            w->angle = u8(BosGaGetAngle(t->baseX, t->baseY, p ? p->x : t->baseX, p ? p->y : t->baseY));
            SetStepper(w, true);
            w->step = 3;
            break;
        }
        case 3:
            StepFoot(f, Sin(w->angle) * 972 >> 8, -Cos(w->angle) * 972 >> 8);
            f->baseZ -= w->vz;
            w->vz -= w->vzDelta;
            if (--w->timer <= 0) {
                StompLand(w, f, true);
                if (w->stepsLeft <= 0) {
                    w->step = 4;
                } else {
                    bool last = w->stepsLeft == 1;
                    w->timer = last ? 10 : 20;
                    w->vz = 0x380;
                    w->vzDelta = last ? 0xB3 : 0x59;
                    SwapStepper(w);
                }
            }
            break;
        case 4:
            w->timer = 20;
            w->stepsLeft = 6;
            w->vz = 0x400;
            w->vzDelta = 0x66;
            SetStepper(w, true);
            for (u32 i : {BOS_GA_PART_NEAR_FOOT, BOS_GA_PART_FAR_FOOT}) {
                GaEntryWork* e = Part(w, i);
                // Six hops of 20 frames give each foot 60 frames in motion, so a sixtieth of the
                // way per frame brings both home. The division drops a small remainder, which
                // ResetAll corrects on exit.
                e->baseVx = (HomeX(w, i) - e->baseX) / 60;
                e->baseVy = (HomeY(i) - e->baseY) / 60;
            }
            w->step = 5;
            break;
        case 5:
            StepFoot(f, f->baseVx, f->baseVy);
            f->baseZ -= w->vz;
            w->vz -= w->vzDelta;
            if (--w->timer <= 0) {
                StompLand(w, f, false);
                if (w->stepsLeft <= 0) {
                    BosGaRequestState(w, BOS_GA_STATE_IDLE);
                } else {
                    w->timer = 20;
                    w->vz = 0x380;
                    w->vzDelta = 0x59;
                    SwapStepper(w);
                }
            }
            break;
        default: break;
    }
    (void)b;
}

// The far hand strikes first, then the near one. Even steps draw the hand back for 31 frames at
// half a pixel, about 15 px; odd steps drive it forward for 16 frames at 3 px, 48 px in total.
// Parts other than the active hand are reset each frame, which also sends the far hand home when
// the near one takes over.
void UpdateThrust(GaWork* w) {
    if (Phase(w) == BOS_GA_PHASE_EXIT) {
        Part(w, BOS_GA_PART_NEAR_HAND)->flags &= ~GA_ENTRY_FLAG_NO_BOB;
        Part(w, BOS_GA_PART_FAR_HAND)->flags &= ~GA_ENTRY_FLAG_NO_BOB;
        ClearBtlObjActionFlags(&Part(w, BOS_GA_PART_TORSO)->actor);
        ResetAll(w);
        return EndExit(w);
    }
    if (w->statePhase == BOS_GA_PHASE_ENTER) {
        Part(w, BOS_GA_PART_NEAR_HAND)->flags |= GA_ENTRY_FLAG_NO_BOB;
        Part(w, BOS_GA_PART_FAR_HAND)->flags |= GA_ENTRY_FLAG_NO_BOB;
        w->timer = 0;
        w->step = 0;
        w->statePhase = BOS_GA_PHASE_UPDATE;
        return;
    }
    u32 hand = w->step < 2 ? BOS_GA_PART_FAR_HAND : BOS_GA_PART_NEAR_HAND;
    GaEntryWork* h = Part(w, hand);
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++)
        if (i != hand) ResetHome(w, i);
    if (w->step == 0 || w->step == 2) {
        h->baseX += w->flipped ? -128 : 128;
        if (++w->timer > 30) {
            w->timer = 0;
            w->step++;
        }
    } else {
        h->baseX += w->flipped ? 0x300 : -0x300;
        h->baseY += hand == BOS_GA_PART_FAR_HAND ? 0x133 : -0x133;
        if (!Destroyed(h)) AttackSong(ApplyAttackBox(227, h->actor.x, h->actor.y, h->actor.z, 16, 16, 32));
        if (++w->timer > 15) {
            w->timer = 0;
            if (w->step == 1)
                w->step = 2;
            else
                BosGaRequestState(w, BOS_GA_STATE_IDLE);
        }
    }
}

// The hands first swing to opposite sides of the torso and then circle outwards, striking as they
// go. Bases are computed from angle and radius at the end of each frame, so both steps only need
// to change those two values.
void UpdateOrbit(GaWork* w) {
    if (Phase(w) == BOS_GA_PHASE_EXIT) {
        PartAnim(w, BOS_GA_PART_NEAR_HAND, 0);
        PartAnim(w, BOS_GA_PART_FAR_HAND, 0);
        ClearBtlObjActionFlags(&Part(w, BOS_GA_PART_TORSO)->actor);
        ResetAll(w);
        return EndExit(w);
    }
    GaEntryWork* n = Part(w, BOS_GA_PART_NEAR_HAND);
    GaEntryWork* f = Part(w, BOS_GA_PART_FAR_HAND);
    if (w->statePhase == BOS_GA_PHASE_ENTER) {
        n->orbitAngle = 128;
        f->orbitAngle = w->flipped ? 64 : 192;
        PartAnim(w, BOS_GA_PART_NEAR_HAND, 1);
        PartAnim(w, BOS_GA_PART_FAR_HAND, 1);
        w->step = 0;
        w->timer = 0;
        w->orbitRadius = 0x1E00;
        w->statePhase = BOS_GA_PHASE_UPDATE;
        return;
    }
    if (w->step == 0) {
        // After 32 frames the hands are half a turn apart: facing left, 128 goes down to 96 and
        // 192 up to 224; facing right, they reach 160 and 32.
        n->orbitAngle = u8(n->orbitAngle + (w->flipped ? 1 : -1));
        f->orbitAngle = u8(f->orbitAngle + (w->flipped ? -1 : 1));
        if (++w->timer > 31) {
            w->timer = 0;
            w->step = 1;
        }
    } else {
        // An angle step of 4 is one turn in 64 frames, so the 128 frames make two turns while the
        // radius grows from 30 px to about 74 px.
        w->orbitRadius += 0x59;
        for (GaEntryWork* h : {n, f}) {
            h->orbitAngle = u8(h->orbitAngle + 4);
            if (!Destroyed(h)) AttackSong(ApplyAttackBox(228, h->actor.x, h->actor.y, h->actor.z, 16, 16, 32));
        }
        if (++w->timer > 127) BosGaRequestState(w, BOS_GA_STATE_IDLE);
    }
    const GaEntryWork* t = Part(w, BOS_GA_PART_TORSO);
    for (GaEntryWork* h : {n, f}) {
        h->baseX = t->baseX + (Sin(h->orbitAngle) * w->orbitRadius >> 8);
        h->baseY = t->baseY + ((-Cos(h->orbitAngle) * w->orbitRadius) >> 8);
    }
    for (u32 i : {BOS_GA_PART_HEAD, BOS_GA_PART_NEAR_FOOT, BOS_GA_PART_FAR_FOOT}) ResetHome(w, i);
}

// Common clean-up for the jump and the three body attacks. The boss height must be back at 0
// before ResetAll, since the homes are computed from it.
void BodyExit(GaWork* w) {
    gBtlWork->bossZ = 0;
    OverlayAnim(w, 0);
    PartAnim(w, BOS_GA_PART_TORSO, 0);
    ClearBtlObjActionFlags(&Part(w, BOS_GA_PART_TORSO)->actor);
    SetNoBob(w, false, false);
    ResetAll(w);
}

// The landing shock strikes a 320 by 240 box at the view position instead of a box at the boss, so
// it does not depend on where the boss comes down.
void ViewBox() {
    const BtlWork* b = gBtlWork;
    if (ApplyAttackBox(229, b->viewX, b->viewY, 0, 320, 240, 1)) m4aSongNumStart(602);
}

// Crouches, leaps at the player's position, strikes on landing and recovers. Note the sign of vz:
// in the leap it is subtracted, so positive is up, while in the recovery it is added, so positive
// is down. LandIn repeats the speeds used here and has to change with them.
void UpdateJump(GaWork* w) {
    BtlWork* b = gBtlWork;
    if (Phase(w) == BOS_GA_PHASE_EXIT) {
        BodyExit(w);
        return EndExit(w);
    }
    if (w->statePhase == BOS_GA_PHASE_ENTER) {
        SetNoBob(w, true, true);
        OverlayAnim(w, 1);
        PartAnim(w, BOS_GA_PART_TORSO, 2);
        w->step = 0;
        w->statePhase = BOS_GA_PHASE_UPDATE;
        return;
    }
    const BtlObj* p = Player();
    switch (w->step) {
        case 0:
            b->bossZ += 0x33;
            if (b->bossZ > 0x1800) w->step = 1;
            // The feet are not reset while crouching, so they stay planted as the upper body sinks
            // around them.
            for (u32 i = 0; i < BOS_GA_PART_NEAR_FOOT; i++) ResetHome(w, i);
            break;
        case 1:
            b->bossZ = 0;
            // Aims to cover the distance in 60 frames. The leap itself takes 62 with a start speed
            // of 0x600 and a pull of 0x33, so a player who stands still is passed slightly.
            w->vx = ((p ? p->x : b->bossX) - b->bossX) / 60;
            w->vy = ((p ? p->y : b->bossY) - b->bossY) / 60;
            w->vz = 0x600;
            w->step = 2;
            break;
        case 2:
            b->bossX += w->vx;
            b->bossY += w->vy;
            b->bossZ -= w->vz;
            w->vz -= 0x33;
            ResetAll(w);
            if (b->bossZ > 0) {
                BtlMapStartShake();
                m4aSongNumStart(603);
                ViewBox();
                w->step = 3;
            }
            break;
        case 3:
            b->bossZ = 0;
            w->vz = 0x100;
            w->step = 4;
            break;
        case 4:
            b->bossZ += w->vz;
            w->vz -= 7;
            if (b->bossZ < 1 && w->vz < 0) BosGaRequestState(w, BOS_GA_STATE_IDLE);
            for (u32 i = 0; i < BOS_GA_PART_NEAR_FOOT; i++) ResetHome(w, i);
            break;
        default: break;
    }
}

// Turns the body round at the arena edge. Speed is reversed only if it still points outwards;
// otherwise a body beyond the edge could flip on successive frames and stick there.
void Bounce(GaWork* w) {
    BtlWork* b = gBtlWork;
    bool turn = false;
    if ((b->bossX < 0 && w->vx < 0) || (b->bossX > kXMax && w->vx > 0)) {
        b->bossX = b->bossX < 0 ? 0 : kXMax;
        w->vx = -w->vx;
        turn = true;
    }
    if ((b->bossY < kYMin && w->vy < 0) || (b->bossY > kYMax && w->vy > 0)) {
        b->bossY = b->bossY < kYMin ? kYMin : kYMax;
        w->vy = -w->vy;
        turn = true;
    }
    if (turn) UpdateFacing(w);
}

// Runs the three attacks of the limbless boss. They share the sinking start and the rising end and
// differ in steps 1 and 2: the chase keeps steering, the dash holds one direction and bounces, and
// the jump makes three aimed hops.
void UpdateBody(GaWork* w) {
    BtlWork* b = gBtlWork;
    if (Phase(w) == BOS_GA_PHASE_EXIT) {
        BodyExit(w);
        return EndExit(w);
    }
    GaEntryWork* t = Part(w, BOS_GA_PART_TORSO);
    GaEntryWork* h = Part(w, BOS_GA_PART_HEAD);
    if (w->statePhase == BOS_GA_PHASE_ENTER) {
        SetNoBob(w, true, true);
        PartAnim(w, BOS_GA_PART_TORSO, 1);
        h->baseX = b->bossX;
        // One pixel lower than the torso gives the head a sort key of its own in EntryDraw, where
        // 0x100 shifted right by 6 is a difference of 4.
        h->baseY = b->bossY + 0x100;
        w->step = 0;
        w->statePhase = BOS_GA_PHASE_UPDATE;
        return;
    }
    const BtlObj* p = Player();
    s32 px = p ? p->x : b->bossX, py = p ? p->y : b->bossY;
    switch (w->step) {
        case 0:
            b->bossZ += 0x66;
            if (b->bossZ > 0x25FF) {
                // The jump starts from exactly 0x2600 because that is the height its landing is
                // tested against. The hop count is set here and not in step 1, which runs again
                // before each hop.
                if (w->state == BOS_GA_STATE_BODY_JUMP) {
                    b->bossZ = 0x2600;
                    w->timer = 3;
                }
                w->step = 1;
            }
            t->baseZ = b->bossZ - 0x3E00;
            h->baseZ = b->bossZ - 0x6200;
            break;
        case 1:
            if (w->state == BOS_GA_STATE_BODY_CHASE) {
                w->vx = w->vy = 0;
                w->timer = 300;
            } else if (w->state == BOS_GA_STATE_BODY_DASH) {
                w->angle = u8(BosGaGetAngle(b->bossX, b->bossY, px, py));
                w->vx = Sin(w->angle) * 4;
                w->vy = -Cos(w->angle) * 4;
                w->timer = 300;
            } else {
                w->vx = (px - b->bossX) / 60;
                w->vy = (py - b->bossY) / 60;
                w->vz = -0x400;
                w->vzDelta = 0x22;
            }
            UpdateFacing(w);
            w->step = 2;
            break;
        case 2:
            if (w->state == BOS_GA_STATE_BODY_CHASE) {
                w->angle = u8(BosGaGetAngle(b->bossX, b->bossY, px, py));
                w->vx += Sin(w->angle) * 5 >> 8;
                w->vy += -Cos(w->angle) * 5 >> 8;
                Clamp(&w->vx, -0x200, 0x200);
                Clamp(&w->vy, -0x200, 0x200);
            }
            b->bossX += w->vx;
            b->bossY += w->vy;
            // Must come before the base writes below: a bounce can turn the boss, and UpdateFacing
            // then resets the bases, moving the head to its sideways home offset.
            Bounce(w);
            t->baseX = b->bossX;
            t->baseY = b->bossY;
            h->baseX = b->bossX;
            h->baseY = b->bossY + 0x100;
            if (w->state == BOS_GA_STATE_BODY_JUMP) {
                b->bossZ += w->vz;
                w->vz += w->vzDelta;
                t->baseZ = b->bossZ - 0x3E00;
                h->baseZ = b->bossZ - 0x6200;
                if (b->bossZ > 0x2600) {
                    b->bossZ = 0x2600;
                    BtlMapStartShake();
                    m4aSongNumStart(603);
                    ViewBox();
                    w->timer--;
                    w->step = w->timer < 1 ? 3 : 1;
                }
                break;
            }
            // For chase and dash the first hit ends the attack early. Without one it runs until
            // the 300 frame timer falls below 0.
            if (ApplyAttackBox(230, t->actor.x, t->actor.y, t->actor.z, 16, 16, 24)) {
                m4aSongNumStart(584);
                w->step = 3;
                break;
            }
            if (--w->timer < 0) w->step = 3;
            break;
        case 3: w->step = 4; break;
        case 4:
            b->bossZ -= 0x33;
            t->baseZ = b->bossZ - 0x3E00;
            h->baseZ = b->bossZ - 0x6200;
            if (b->bossZ <= 0) BosGaRequestState(w, BOS_GA_STATE_IDLE);
            break;
        default: break;
    }
}

// Knocks the boss apart for 300 frames. The surviving parts switch to fall mode, where they ignore
// their bases, and on exit they return to follow mode and ease back into place.
void UpdateGimmick(GaWork* w) {
    if (Phase(w) == BOS_GA_PHASE_EXIT) {
        gBtlWork->bossZ = 0;
        if (!Destroyed(Part(w, BOS_GA_PART_TORSO))) {
            OverlayAnim(w, 0);
            PartAnim(w, BOS_GA_PART_TORSO, 0);
        }
        for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) {
            GaEntryWork* e = Part(w, i);
            // Destroyed limbs are skipped on exit as well as on entry. Changing their mode would
            // take them out of the destroyed mode that releases them.
            if (Destroyed(e)) continue;
            e->mode = BOS_GA_ENTRY_MODE_FOLLOW;
            ResetHome(w, i);
        }
        return EndExit(w);
    }
    if (w->statePhase == BOS_GA_PHASE_ENTER) {
        w->timer = 300;
        for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) {
            GaEntryWork* e = Part(w, i);
            if (Destroyed(e)) continue;
            e->vz = Cos(u8(GetRandom() & 31)) * 3;
            e->vx = Sin(u8(GetRandom())) * 0x233 >> 8;
            e->vy = -Cos(u8(GetRandom())) * 0x233 >> 8;
            e->mode = BOS_GA_ENTRY_MODE_FALL;
        }
        OverlayAnim(w, 1);
        PartAnim(w, BOS_GA_PART_TORSO, 2);
        m4aSongNumStart(618);
        BtlMapStartShake();
        w->statePhase = BOS_GA_PHASE_UPDATE;
        return;
    }
    if (--w->timer <= 0) BosGaRequestState(w, BOS_GA_STATE_IDLE);
}

// Plays the defeat: torso and head fall and bounce three times, the head slides off, drops and
// bounces three times, and then the death effect takes over. It returns 1 until that effect has
// finished. There is no exit phase, as BosGaRequestState refuses further requests.
u8 UpdateDefeat(GaWork* w) {
    GaEntryWork* t = Part(w, BOS_GA_PART_TORSO);
    GaEntryWork* h = Part(w, BOS_GA_PART_HEAD);
    if (w->statePhase == BOS_GA_PHASE_ENTER) {
        w->flags &= ~GA_FLAG_STATE_REQUESTED;
        SetNoBob(w, true, true);
        OverlayAnim(w, 1, 0);
        PartAnim(w, BOS_GA_PART_TORSO, 2, 0);
        t->baseVz = h->baseVz = 0;
        w->timer = 3;
        w->step = 0;
        w->statePhase = BOS_GA_PHASE_UPDATE;
        return 1;
    }
    static const char* const kSteps[] = {"COLLAPSE",  "START_HEAD_SLIDE", "HEAD_SLIDE", "START_HEAD_FALL",
                                         "HEAD_FALL", "START_DEATH",      "DEATH"};
    u16 before = w->step;
    switch (w->step) {
        case 0:
            t->baseZ += t->baseVz;
            h->baseZ += h->baseVz;
            t->baseVz += 0x80;
            h->baseVz += 0x80;
            if (t->baseZ > -0x1800) {
                m4aSongNumStart(389);
                t->baseZ = -0x1800;
                t->baseVz = -(t->baseVz / 2);
                h->baseVz = -(h->baseVz / 2);
                if (--w->timer <= 0) w->step = 1;
            }
            break;
        case 1:
            w->timer = 20;
            h->baseVx = w->flipped ? 0x80 : -0x80;
            h->baseVy = 0x4C;
            w->step = 2;
            break;
        case 2:
            h->baseX += h->baseVx;
            h->baseY += h->baseVy;
            if (--w->timer <= 0) w->step = 3;
            break;
        case 3:
            h->baseVz = 0;
            w->timer = 3;
            w->step = 4;
            break;
        case 4:
            h->baseZ += h->baseVz;
            h->baseVz += 0x80;
            if (h->baseZ > -0x800) {
                m4aSongNumStart(601);
                h->baseZ = -0x800;
                h->baseVz = -(h->baseVz / 2);
                if (--w->timer <= 0) w->step = 5;
            }
            break;
        case 5: {
            CharaObjParam p = {};
            const ObjTiles* tt = t->tiles.get();
            const ObjTiles* ot = w->tiles.get();
            const ObjTiles* ht = h->tiles.get();
            // The effect takes hardware addresses, so tile and palette indexes are converted:
            // sprite tiles start at 0x06010000 with 32 bytes per 16-colour tile, and sprite
            // palettes at 0x05000200 with 32 bytes per bank. A missing resource leaves its fields
            // at zero.
            if (tt) p.tilesAddr = 0x06010000 + u32(tt->index) * 32, p.tileCount = u16(tt->count);
            if (ot) p.tilesAddr2 = 0x06010000 + u32(ot->index) * 32, p.tileCount2 = u16(ot->count);
            if (ht) p.tilesAddr3 = 0x06010000 + u32(ht->index) * 32, p.tileCount3 = u16(ht->count);
            if (const ObjPalette* pal = w->palette.get()) {
                p.paletteAddr = 0x05000200 + u32(pal->index) * 32;
                p.paletteSize = u16(pal->count * 32);
            }
            p.x = u32(t->baseX + (w->flipped ? 0x700 : -0x700));
            p.y = u32(t->baseY);
            p.z = u32(t->baseZ + 0x1000);
            // The effect still draws with the boss's own tiles, so torso and head are not released
            // here but by this callback.
            p.callback = BosGaReleaseBody;
            p.prizeObj = &t->actor;
            p.flags = 0;  // with the closing light
            CharaObjInitDefeat(&p);
            w->step = 6;
            break;
        }
        case 6:
            if (!CharaObjUpdateDefeat()) {
                EndBossDefeat();
                Trace(w, "gone");
                return 0;
            }
            break;
        default: break;
    }
    if (w->step != before && PortHarnessTraceBattle() && w->step < 7)
        PortLog("trace: frame %u boss task_bos_ga state %s", unsigned(gFrameCounter), kSteps[w->step]);
    return 1;
}

// --- the task -------------------------------------------------------------------

void Init(GaWork* w, bool assemble) {
    BtlWork* b = gBtlWork;
    sGaWork = w;
    w->state = w->nextState = assemble ? BOS_GA_STATE_ASSEMBLE : BOS_GA_STATE_IDLE;
    w->statePhase = BOS_GA_PHASE_ENTER;
    w->flipped = 0;
    w->angle = 0;
    w->attackToggle = 0;
    w->stepsLeft = w->hurtTimer = 0;
    w->flags = 0;
    w->timer = 0;
    w->step = 0;
    w->cardTimer = 60;
    w->cardActionSeen = 0;
    w->vx = w->vy = w->vz = w->vzDelta = w->orbitRadius = 0;
    TaskCreate(&b->taskPools[1], &gTaskDescBosMap, &kMapConfig);
    b->bossX = 0xE200;
    b->bossY = 0x15E00;
    b->bossZ = 0;
    SetBattleActorPosition(0x8200, 0x15E00, 0);
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) EntryInit(w, i, assemble);
    // Torso and head start out unhittable, which forces the player to destroy the hands and feet
    // first. EntryUpdate later opens the torso alone.
    SetBtlObjUnhittable(&Part(w, BOS_GA_PART_TORSO)->actor, 1);
    SetBtlObjUnhittable(&Part(w, BOS_GA_PART_HEAD)->actor, 1);
    w->palette = LoadObjPalette(Rom(kPalette), 32);
    w->palette2 = LoadObjPalette(Rom(kFlashPalette), 32);
    // The 16 is added because background palettes take the first 16 banks and sprite palettes
    // follow them.
    if (w->palette.get()) SetBtlPaletteFadeExcluded(u8(w->palette->index + 16), 1);
    if (w->palette2.get()) SetBtlPaletteFadeExcluded(u8(w->palette2->index + 16), 1);
    RequestBossCardValue(u8((GetRandom() & 3) + 1));
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_ga state %s", unsigned(gFrameCounter), kStateNames[w->state]);
    TraceHp(w);
}

// One frame of the boss: card value, parts, state, then gimmick and head animation. The parts move
// before the state code sets new bases, so they follow targets from the previous frame. The return
// value stays 1 until UpdateDefeat reports the end.
u8 Update(GaWork* w) {
    if (--w->cardTimer <= 0) {
        RequestBossCardValue(u8(GetRandom() % 7 + 1));
        w->cardTimer = 60;
    }
    // Has to be cleared before the parts run, since it tells a limb destroyed later in the same
    // frame that the torso has already acted.
    w->cardActionSeen = 0;
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) EntryUpdate(w, i);
    u8 alive = 1;
    switch (w->state) {
        case BOS_GA_STATE_ASSEMBLE: UpdateAssemble(w); break;
        case BOS_GA_STATE_IDLE: UpdateIdle(w); break;
        case BOS_GA_STATE_WALK: UpdateWalk(w); break;
        case BOS_GA_STATE_STOMP: UpdateStomp(w); break;
        case BOS_GA_STATE_THRUST: UpdateThrust(w); break;
        case BOS_GA_STATE_ORBIT: UpdateOrbit(w); break;
        case BOS_GA_STATE_JUMP: UpdateJump(w); break;
        case BOS_GA_STATE_BODY_CHASE:
        case BOS_GA_STATE_BODY_DASH:
        case BOS_GA_STATE_BODY_JUMP: UpdateBody(w); break;
        case BOS_GA_STATE_GIMMICK: UpdateGimmick(w); break;
        case BOS_GA_STATE_DEFEATED: alive = UpdateDefeat(w); break;
        default: break;
    }
    // The flag is consumed first in the condition, so a gimmick used during the defeat is used up
    // and not left pending. In other cases it replaces whatever state was requested, and during a
    // running gimmick it starts the 300 frames anew.
    if (ConsumeGimmickFlag(0) && w->state != BOS_GA_STATE_DEFEATED && w->nextState != BOS_GA_STATE_DEFEATED) {
        w->nextState = BOS_GA_STATE_GIMMICK;
        w->flags |= GA_FLAG_STATE_REQUESTED;
    }
    GaEntryWork* head = Part(w, BOS_GA_PART_HEAD);
    if (head->anim.anims.get() && AnimIsFinished(&head->anim) && GetRandom() % 100 == 0 &&
        w->state != BOS_GA_STATE_DEFEATED)
        PartAnim(w, BOS_GA_PART_HEAD, 1, 0);
    return alive;
}

// Draws a part and, for the torso, the overlay at the same place and with the same sort key. The
// overlay is hidden in the three body attacks. Sprites face left in the data, so flipped adds the
// horizontal flip.
void EntryDraw(GaWork* w, u32 i) {
    GaEntryWork* e = Part(w, i);
    if (Released(e)) return;
    BtlObj* a = &e->actor;
    ObjAffine* affine = AllocObjAffineAngle(e->rotation, 1);
    ObjPalette* pal = StepHitFlash(a) ? w->palette2.get() : w->palette.get();
    s16 sx, sy;
    WorldToScreen(&sx, &sy, a->x, a->y, a->z);
    u16 flags = u16(GetBattleSpritePriorityFlags(a->y) | (w->flipped ? SPRITE_FLAG_HFLIP : 0));
    // The key falls as y grows, by 4 for each pixel. For y = 0x15E00 the shift gives 0x578, and
    // the result after masking is 0xEA84.
    u16 key = u16((-((a->y >> 6) & 0xFFFC) - 0x1004) & 0xFFFF);
    if (e->gfx.get() && e->tiles.get())
        DrawSprite(s16(sx + e->x2), s16(sy + e->y2), e->gfx, e->tiles, pal, affine, flags, key);
    if (i == BOS_GA_PART_TORSO && w->state != BOS_GA_STATE_BODY_CHASE && w->state != BOS_GA_STATE_BODY_DASH &&
        w->state != BOS_GA_STATE_BODY_JUMP && w->gfx.get() && w->tiles.get())
        DrawSprite(s16(sx + e->x2), s16(sy + e->y2), w->gfx, w->tiles, pal, affine, flags, key);
    TaskPoolDraw(&e->tasks);
}

void Draw(GaWork* w) {
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) EntryDraw(w, i);
}

// Works after a normal defeat as well as after an early end, because Release skips parts already
// given back. The global pointer is cleared only if it still refers to this work, so a newer boss
// is not lost.
void Destroy(GaWork* w) {
    for (u32 i = 0; i < BOS_GA_PART_COUNT; i++) Release(Part(w, i));
    ReleaseObjGfx(&w->tiles, &w->palette);
    ReleaseObjPalette(w->palette2);
    w->tiles = nullptr;
    w->palette = w->palette2 = nullptr;
    if (sGaWork == w) sGaWork = nullptr;
}

}  // namespace

// Records a request that the running state acts on at its next Phase call. A later request
// replaces an earlier one, except that defeat is final: once it is requested or running, others
// are ignored.
void BosGaRequestState(GaWork* w, s32 state) {
    if (w->nextState == BOS_GA_STATE_DEFEATED || w->state == BOS_GA_STATE_DEFEATED) return;
    w->nextState = state;
    w->flags |= GA_FLAG_STATE_REQUESTED;
}

// Callback for the death effect, which passes no argument, hence the global. Limbs are not
// touched, since they are released as they are destroyed or else by Destroy.
void BosGaReleaseBody() {
    if (!sGaWork) return;
    Release(&sGaWork->entries[BOS_GA_PART_HEAD]);
    Release(&sGaWork->entries[BOS_GA_PART_TORSO]);
}

namespace {

// Frames of a fall from `z` at `vz` (8.8, z down, `vz` growing by `accel`
// each frame) until z passes `ground`; a bound keeps a rise that never comes
// down finite.
s32 FramesToLand(s32 z, s32 vz, s32 accel, s32 ground) {
    s32 n = 0;
    while (z <= ground && n < 600) z += vz, vz += accel, n++;
    return n;
}

// Predicts the frames until the shock of a jump, or -1 when no landing can be foretold. From the
// start of the crouch that is 6144 / 51 + 1 = 121 frames of sinking, 1 for aiming and 62 in the
// air, 184 in total.
s32 LandIn(const GaWork* w, const BtlWork* b) {
    if (w->statePhase != BOS_GA_PHASE_UPDATE) return -1;
    if (w->state == BOS_GA_STATE_JUMP) {
        constexpr s32 kCrouch = 0x1800, kLeap = 0x600, kPull = 0x33;
        const s32 air = FramesToLand(0, -kLeap, kPull, 0);
        switch (w->step) {
            case 0: return (kCrouch - b->bossZ) / kPull + 1 + 1 + air;
            case 1: return 1 + air;
            // The leap stores upward speed as positive, so it is negated here. The body jump below
            // already uses positive for down and is measured to 0x2600, its own ground level.
            case 2: return FramesToLand(b->bossZ, -w->vz, kPull, 0);
            default: return -1;
        }
    }
    if (w->state == BOS_GA_STATE_BODY_JUMP && w->step == 2) return FramesToLand(b->bossZ, w->vz, w->vzDelta, 0x2600);
    return -1;
}

}  // namespace

// Reports the current state, its age, the predicted landing and the boss position. Without a boss
// it returns -1 and leaves the outputs unwritten. Age is counted from the first call that saw the
// state, so it is accurate only if called each frame, and a state that restarts itself keeps
// counting.
s32 BosGaBotMove(u32* frames, s32* landIn, s32* x, s32* y) {
    static struct {
        u32 since;
        s32 state;
    } sSeen = {0, -1};
    const BtlWork* b = gBtlWork;
    if (!b || !sGaWork) return -1;
    if (sGaWork->state != sSeen.state) sSeen = {gFrameCounter, sGaWork->state};
    *frames = gFrameCounter - sSeen.since;
    *landIn = LandIn(sGaWork, b);
    *x = b->bossX, *y = b->bossY;
    return sGaWork->state;
}

// The task argument is used as a plain flag, not as a pointer: any non-zero value selects the
// assembly cut-scene.
static void task_bos_ga_0(void* work, const void* arg) {
    Init(static_cast<GaWork*>(work), reinterpret_cast<uintptr_t>(arg) != 0);
}
static u8 task_bos_ga_1(void* work, Task*) { return Update(static_cast<GaWork*>(work)); }
static void task_bos_ga_2(void* work) { Draw(static_cast<GaWork*>(work)); }
static void task_bos_ga_3(void* work) { Destroy(static_cast<GaWork*>(work)); }
// A const object at file level is private to its file in C++, so extern is needed for other files
// to start this task.
extern const TaskDesc gTaskDescBosGa = {"task_bos_ga", task_bos_ga_0, task_bos_ga_1,
                                        task_bos_ga_2, task_bos_ga_3, sizeof(GaWork)};
