// The humanoid actors' shared frame: the helpers that need no work block.
#include "btl/btl_actor_common.h"

#include <cstdio>

#include "btl/btl_effect.h"
#include "btl/btl_hud.h"
#include "btl/btl_obj.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_keldan_anims.h"
#include "card/card_request.h"
#include "card/card_sleight.h"
#include "engine_math.h"
#include "game_state.h"
#include "key.h"
#include "main.h"
#include "port/harness.h"
#include "port/input.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

// An animation longer than this, or with a frame shown longer than this, is
// not one of an actor's: the state machines wait on animation ends.
#define BTL_ACTOR_ANIM_MAX_FRAMES 64
#define BTL_ACTOR_ANIM_MAX_DURATION 240
// Returned by the move resolvers when the moves to run are in the slot array instead of the return
// value.
#define MOVE_STOCK_SEQUENCE 145
#define MOVE_SLOTS 6

BtlWork* BtlActorSide(u8 mainSide) { return mainSide ? gBtlWork : gDorranBtlWork; }
u8 BtlActorIsVersus() { return (gBtlWork->flags & BTL_FLAG_VS_BATTLE) ? 1 : 0; }

// The caller starts and ends args. Nothing is formatted unless battle tracing is on, and a line
// over 159 characters is cut short.
void TraceBtlActorV(const char* who, const char* format, va_list args) {
    if (!PortHarnessTraceBattle()) return;
    char line[160];
    vsnprintf(line, sizeof line, format, args);
    PortLog("trace: frame %u %s %s", unsigned(gFrameCounter), who, line);
}

void TraceBtlActor(const char* who, const char* format, ...) {
    va_list args;
    va_start(args, format);
    TraceBtlActorV(who, format, args);
    va_end(args);
}

static const u16 sGroundSongs[4][4] = {
    {532, 533, 534, 535},
    {536, 537, 538, 539},
    {540, 541, 542, 543},
    {122, 123, 124, 125},
};

// In boss and humanoid battles the battle id picks the row, elsewhere the stage does; no match
// falls to row 0. Id 162 gives row 1 only for an actor whose traits ask for the longer list.
const u16* GetBtlActorGroundSongs(const BtlActorTraits& traits) {
    const BtlWork* w = gBtlWork;
    u8 row = 0;
    if (w->flags & (BTL_FLAG_BOSS_BATTLE | BTL_FLAG_HUM_BATTLE)) {
        const u32 id = w->battleId;
        const bool more = traits.moreRowOneBattles && ((id >= 161 && id <= 165) || (id >= 167 && id <= 174));
        if (id == 148 || id == 150 || id == 155 || more) row = 1;
        if (id == 152) row = 2;
        if (id == 158) row = 3;
    } else {
        switch (gGameState.battleStage) {
            case 3:
            case 6:
            case 7: row = 1; break;
            case 4:
            case 5: row = 2; break;
            default: break;
        }
    }
    return sGroundSongs[row];
}

// ---------------------------------------------------------------------------
// Enemy-card statuses.

// The weaknesses and resistances the side's enemy card gives; those of the
// last call are taken back first when `applied` says it set any.
u8 ApplyBtlUcResistances(BtlObj* a, u8 ucEffect, bool applied) {
    // Clears by mask, whichever effect set the bits, since the card may have changed since the
    // last call. Without the test on applied, the same bits would be lost even when no card had
    // put them there.
    if (applied) a->flags &= (u64(0xFC403FFFu) << 32) | 0xE38F7FFFu;
    u64 set = 0;
    switch (ucEffect) {
        case 8: set = BTLOBJ_FLAG_WEAK_BLIZZARD | BTLOBJ_FLAG_RESIST_FIRE; break;
        case 15:
        case 28: set = BTLOBJ_FLAG_RESIST_FIRE | BTLOBJ_FLAG_RESIST_BLIZZARD | BTLOBJ_FLAG_RESIST_THUNDER; break;
        case 18: set = BTLOBJ_FLAG_WEAK_BLIZZARD | BTLOBJ_FLAG_IMMUNE_FIRE; break;
        case 26: set = BTLOBJ_FLAG_WEAK_FIRE | BTLOBJ_FLAG_RESIST_THUNDER; break;
        case 27: set = BTLOBJ_FLAG_WEAK_FIRE | BTLOBJ_FLAG_IMMUNE_BLIZZARD; break;
        case 47:
            set = BTLOBJ_FLAG_WEAK_PHYSICAL | BTLOBJ_FLAG_RESIST_FIRE | BTLOBJ_FLAG_RESIST_BLIZZARD |
                  BTLOBJ_FLAG_RESIST_THUNDER | BTLOBJ_FLAG_RESIST_NEUTRAL;
            break;
        case 49: set = BTLOBJ_FLAG_RESIST_PHYSICAL | BTLOBJ_FLAG_WEAK_NEUTRAL | BTLOBJ_FLAG_IMMUNE_BLIZZARD; break;
        case 50: set = BTLOBJ_FLAG_WEAK_NEUTRAL | BTLOBJ_FLAG_IMMUNE_THUNDER; break;
        default: break;
    }
    a->flags |= set;
    return set ? 1 : 0;
}

static void Poison(BtlObj* o, const BtlActorTraits& traits) {
    if (o && o->hp >= 2 && !(traits.poisonSparesStopped && o->badStatus == BAD_STATUS_STOP)) o->hp--;
}

// Card 23 gives back an eighth of the missing hp (at least 1) every 2 seconds.
static void Regenerate(BtlObj* a, BtlWork* side, u16 frameCount, const BtlActorTraits& traits) {
    // At full hp the card's count is not spent, but a pause in stop does spend it.
    if (frameCount % 120 != 0 || a->hp <= 0 || a->hp >= a->maxHp) return;
    if (!(traits.regenPausesInStop && a->badStatus == BAD_STATUS_STOP)) {
        // Of 100 hp with 40 left, 60 >> 3 gives 7 back; with 97 left the shift gives 0 and 1 is
        // used.
        const s32 heal = (a->maxHp - a->hp) >> 3;
        const s32 hp = a->hp + (heal > 1 ? heal : 1);
        a->hp = s16(hp < a->maxHp ? hp : a->maxHp);
    }
    side->ucEffectCount--;
}

// Rebuilds the card's effects from side->ucEffect on each call instead of tracking changes.
// traits.ucStatusFlag in workFlags is the memory between calls: it tells whether the last call set
// resistances that must be taken back first.
void UpdateBtlActorCardStatuses(BtlObj* a, u8 mainSide, u16* workFlags, u16 frameCount, const BtlActorTraits& traits) {
    BtlWork* side = BtlActorSide(mainSide);
    if (ApplyBtlUcResistances(a, side->ucEffect, *workFlags & traits.ucStatusFlag))
        *workFlags |= traits.ucStatusFlag;
    else
        *workFlags &= u16(~traits.ucStatusFlag);
    // Dropped on each call and set again only while case 51 still holds, so the guard ends with
    // the opponent's action or when the opponent gets behind.
    a->flags &= ~BTLOBJ_FLAG_GUARD_PHYSICAL;
    switch (side->ucEffect) {
        case 23: Regenerate(a, side, frameCount, traits); break;
        case 24:
            if (frameCount % traits.poisonPeriod != 0) break;
            if (BtlActorIsVersus()) {
                BtlWork* other = mainSide ? gDorranBtlWork : gBtlWork;
                if (other) Poison(other->actor, traits);
            } else {
                for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
                     e = static_cast<BtlObj*>(ListPoolNext(&e->node)))
                    Poison(e, traits);
            }
            break;
        case 51:
            // Guards physical hits from the acting opponent in front.
            if (BtlObj* o = GetBtlActorActiveOpponent(mainSide)) {
                const bool left = a->flags & BTLOBJ_FLAG_FACING_LEFT;
                if (left ? o->x < a->x : o->x > a->x) a->flags |= BTLOBJ_FLAG_GUARD_PHYSICAL;
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Targets and opponents.

BtlObj* PickBtlPlayableTarget(u8 mainSide) {
    BtlWork* side = BtlActorSide(mainSide);
    // The side's current target wins; then a versus opponent with hp left; outside versus, a
    // random pick among the first ten in the pool. Null means nobody to aim at.
    if (side && side->actor2) return side->actor2;
    if (BtlActorIsVersus()) {
        BtlWork* other = mainSide ? gDorranBtlWork : gBtlWork;
        BtlObj* o = other ? other->actor.get() : nullptr;
        return o && o->hp > 0 ? o : nullptr;
    }
    BtlObj* found[10];
    u32 count = 0;
    for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e && count < 10;
         e = static_cast<BtlObj*>(ListPoolNext(&e->node)))
        found[count++] = e;
    return count ? found[GetRandom() % count] : nullptr;
}

// The opponent counts only while the flag of its card action is up, so null can mean that it isn't
// acting, not just that it is absent.
BtlObj* GetBtlActorActiveOpponent(u8 mainSide) {
    const u64 f = gBtlWork->flags;
    if (BtlActorIsVersus()) {
        if (mainSide)
            return (f & BTL_FLAG_OPPONENT_CARD_ACTION) && gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr;
        return (f & BTL_FLAG_PLAYER_CARD_ACTION) ? gBtlWork->actor.get() : nullptr;
    }
    return (f & BTL_FLAG_OPPONENT_CARD_ACTION) ? gBtlWork->actor3.get() : nullptr;
}

// The tests run by rank: airborne beats everything, then height, then x, then y, so a target both
// high and far counts as above. The limits are strict: a dx of exactly 10240 still passes as near.
u16 GetBtlActorComboType(const BtlWork* side, const BtlObj* body) {
    if (side->flags & BTL_FLAG_PLAYER_AIRBORNE) return COMBO_TYPE_AIRBORNE;
    const BtlObj* t = side->actor2;
    if (!t || !body) return COMBO_TYPE_NORMAL;
    // Up is negative, so a target at -10000 over a body at 0 gives 10000 and counts as above.
    if (body->z - t->z > 8192) return COMBO_TYPE_TARGET_ABOVE;
    const s32 dx = t->x - body->x, dy = t->y - body->y;
    if (dx > 10240 || dx < -10240) return COMBO_TYPE_TARGET_FAR_X;
    if (dy > 3072 || dy < -3072) return COMBO_TYPE_TARGET_FAR_Y;
    return COMBO_TYPE_NORMAL;
}

// At equal x neither test fires and the actor keeps its facing, so it does not flicker while
// standing on the target.
void FaceBtlActorTarget(BtlObj* a, const BtlObj* t) {
    if (t->x < a->x) a->flags |= BTLOBJ_FLAG_FACING_LEFT;
    if (t->x > a->x) a->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
}

// A stock sequence hands out one slot per call. With slots 12, 30 and -1, three calls return 12,
// 30 and -1, the place being kept in side->stockMove. The flag marks a running sequence; once it
// is cleared, the next one starts from slot 0.
s32 ResolveBtlActorMove(u8 mainSide) {
    s32 out[MOVE_SLOTS] = {-1, -1, -1, -1, -1, -1};
    s32 move = BtlActorIsVersus() ? ResolveLinkActiveCardsMove(out, mainSide ? 0 : 1) : ResolveActiveCardsMove(out);
    if (move != MOVE_STOCK_SEQUENCE) return move;
    BtlWork* side = BtlActorSide(mainSide);
    if (!(side->flags & BTL_FLAG_STOCK_SEQUENCE)) {
        side->flags |= BTL_FLAG_STOCK_SEQUENCE;
        side->stockMove = 0;
    }
    // The slots end at six: a sequence that runs past them carries no move.
    const s32 index = side->stockMove;
    side->stockMove++;
    return index >= 0 && index < MOVE_SLOTS ? out[index] : -1;
}

// ---------------------------------------------------------------------------
// Animations.

void RefuseBadBtlActorAnimation(AnimState* a, u8* logged, const char* who) {
    if (!a->frames) return;
    // A count over the limit ends the check here, before any frame is read, so a broken count
    // can't lead the loop past the table.
    bool bad = a->frameCount > BTL_ACTOR_ANIM_MAX_FRAMES;
    for (u16 i = 0; !bad && i < a->frameCount; i++) bad = a->frames[i].duration > BTL_ACTOR_ANIM_MAX_DURATION;
    if (!bad) return;
    if (!*logged) {
        *logged = 1;
        PortLog("battle: %s animation %u of table %08X refused (%u frames)", who, a->animId, GbaAddr(a->anims.get()),
                a->frameCount);
    }
    a->frames = nullptr;
    a->frameCount = 0;
}

void ChangeBtlActorAnimation(AnimState* anim, ObjTiles* tiles, u32 frames, u32 anims, u32 gfxTiles, u8 animId,
                             u16 flags, u8* logged, const char* who) {
    const AnimDef def = {reinterpret_cast<const AnimGfxEntry*>(uintptr_t(frames)),
                         reinterpret_cast<const AnimTableEntry*>(uintptr_t(anims)),
                         reinterpret_cast<const void*>(uintptr_t(gfxTiles)), animId};
    const u16 before = anim->animId;
    const AnimTableEntry* table = anim->anims;
    AnimChangeWithDef(&def, anim, 0, flags, tiles);
    if (before != anim->animId || table != anim->anims.get()) RefuseBadBtlActorAnimation(anim, logged, who);
}

u8 BtlActorDirColumn(u8 angle) {
    static const u8 kOctantColumns[8] = {1, 4, 3, 2, 0, 2, 3, 4};
    // Adding half an octant (16) centres each column on its direction: 240 gives 256 >> 5 = 8,
    // wrapped to 0, the same as angle 0. Mirrored angles such as 32 and 224 share a column, here
    // 4.
    return kOctantColumns[((angle + 16) >> 5) & 7];
}

// ---------------------------------------------------------------------------
// Moving.

void StartBtlActorKnockback(BtlObj* a, s32* vz, const BtlActorTraits& traits) {
    *vz = a->knockbackLift * -3;
    a->vx = (a->knockbackSpeed * gSineTable[a->angle] * 2) >> 8;
    // A quarter turn (64) further on, the sine table gives the cosine.
    const s32 back = a->knockbackSpeed * gSineTable[a->angle + 64] * 2;
    // For back = 300, negating after the shift gives -1 and before it -2, because >> rounds down;
    // the trait picks which.
    a->vy = traits.knockbackDepthRoundsUp ? -(back >> 8) : (-back) >> 8;
}

void DecayBtlKnockback(s32* pos, s32* v) {
    *pos += *v;
    // Within 16 of zero it stops, since a step of 17 would overshoot and swing about. From 40 the
    // speeds are 40, 23, 6, then 0, and the position moves 69 in all.
    if (*v > -17 && *v < 17)
        *v = 0;
    else
        *v += *v > 0 ? -17 : 17;
}

s32 SteerBtlActor(BtlObj* a, u16 held, s32* vx, s32* vy) {
    static const struct {
        u16 keys;
        u8 angle;
        s8 vx, vy;
    } kDirections[8] = {
        {BTL_ACTOR_KEY_UP | BTL_ACTOR_KEY_RIGHT, 32, 25, -12},
        {BTL_ACTOR_KEY_DOWN | BTL_ACTOR_KEY_RIGHT, 96, 25, 12},
        {BTL_ACTOR_KEY_DOWN | BTL_ACTOR_KEY_LEFT, 160, -25, 12},
        {BTL_ACTOR_KEY_UP | BTL_ACTOR_KEY_LEFT, 224, -25, -12},
        {BTL_ACTOR_KEY_UP, 0, 0, -12},
        {BTL_ACTOR_KEY_RIGHT, 64, 25, 0},
        {BTL_ACTOR_KEY_DOWN, 128, 0, 12},
        {BTL_ACTOR_KEY_LEFT, 192, -25, 0},
    };
    // Diagonals come first in the table because a row matches when its keys are held, whatever
    // else is; with up first, up and right together would be read as up.
    for (const auto& d : kDirections) {
        if ((held & d.keys) != d.keys) continue;
        if (d.keys & BTL_ACTOR_KEY_RIGHT) a->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        if (d.keys & BTL_ACTOR_KEY_LEFT) a->flags |= BTLOBJ_FLAG_FACING_LEFT;
        if (vx) *vx = d.vx;
        if (vy) *vy = d.vy;
        return d.angle;
    }
    // Not 0, which is the angle for up. The speeds are left as they were.
    return -1;
}

bool ArmBtlActorTapTimers(u8* timers, u16 pressed, u16 first, u16 second, u8 frames) {
    // Arming one timer clears the other, so a tap of one key cannot pair with an older tap of the
    // other; when both arrive at once, first wins.
    if (pressed & first) {
        timers[0] = frames;
        timers[1] = 0;
    } else if (pressed & second) {
        timers[0] = 0;
        timers[1] = frames;
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Keys.

u16 SwapBtlKeyBits(u16 keys, u16 bitA, u16 bitB) {
    const u16 a = keys & bitA, b = keys & bitB;
    keys &= u16(~(bitA | bitB));
    if (a) keys |= bitB;
    if (b) keys |= bitA;
    return keys;
}

static u16 SwapDirections(u16 keys) {
    return SwapBtlKeyBits(SwapBtlKeyBits(keys, BTL_ACTOR_KEY_LEFT, BTL_ACTOR_KEY_RIGHT), BTL_ACTOR_KEY_UP,
                          BTL_ACTOR_KEY_DOWN);
}

BtlActorKeys ReadBtlActorKeys(const BtlObj* a, u8 sioKeysA, u8* tapTimers) {
    BtlActorKeys k;
    if (BtlActorIsVersus()) {
        k.held = sioKeysA ? SioKeyGetHeldA() : SioKeyGetHeldB();
        k.pressed = sioKeysA ? SioKeyGetPressedA() : SioKeyGetPressedB();
    } else {
        k.held = GetKeysHeld();
        k.pressed = GetKeysPressed();
        // The dodge key stands for a double tap.
        const int d = PortTakeDodge(k.held, (a->flags & BTLOBJ_FLAG_FACING_LEFT) ? 1 : 0);
        if (d == BTL_ACTOR_KEY_LEFT || d == BTL_ACTOR_KEY_RIGHT) {
            tapTimers[d == BTL_ACTOR_KEY_LEFT ? 0 : 1] = 13;
            k.pressed |= u16(d);
        }
    }
    if (a->badStatus == BAD_STATUS_CONFUSE) {
        k.held = SwapDirections(k.held);
        k.pressed = SwapDirections(k.pressed);
    }
    return k;
}

// ---------------------------------------------------------------------------
// Camera.

void FocusBtlActorCamera(const BtlObj* a, u8 mainSide) {
    if (mainSide) BtlMapFollowPosition(a->x, a->y, a->z);
}

void FocusBtlActorCameraOnTarget(const BtlObj* a, u8 mainSide, const BtlActorTraits& traits) {
    if (!mainSide) return;
    const BtlObj* t = gBtlWork->actor2;
    if (!t) {
        BtlMapFollowPosition(a->x, a->y, a->z);
    } else if (traits.leadCameraInVersus && BtlActorIsVersus()) {
        // Three parts actor to one part target: x 400 and 800 give 500. The height goes no further
        // up than -12800, so a high jump does not drag the view along.
        BtlMapFollowPosition((3 * a->x + t->x) / 4, a->y, a->z > -12800 ? a->z : -12800);
    } else {
        BtlMapFollowPosition((a->x + t->x) / 2, (a->y + t->y) / 2, (a->z + t->z) / 2);
    }
}

void FocusBtlActorCameraOnBgFx(const BtlObj* body, u8 mainSide) {
    if (!mainSide) return;
    s32 x, y, z;
    BgFxGetPosition(&x, &y, &z);
    // Only x comes from the effect; without a body the camera is not moved.
    if (body) BtlMapFollowPosition(x, body->y, body->z);
}

// ---------------------------------------------------------------------------
// Drawing.

ObjAffine* GetBtlActorSpriteAffine(bool left, s32 scaleX, s32 scaleY, u16* spriteFlags) {
    // The pictures face left. Facing right is done with the flip flag when no scaling is needed,
    // and otherwise with a negative x scale in the matrix, because affine objects on the GBA have
    // no flip bits. Null with no scaling means draw without a matrix.
    const s32 zoom = gBtlWork->scale;
    if (scaleX == 256 && scaleY == 256) {
        if (left) return zoom != 256 ? AllocObjAffine(0, zoom, zoom, zoom >= 256) : nullptr;
        if (zoom != 256) return AllocObjAffine(0, -zoom, zoom, zoom >= 256);
        *spriteFlags |= SPRITE_FLAG_HFLIP;
        return nullptr;
    }
    const s32 sx = (scaleX * zoom) >> 8, sy = (zoom * scaleY) >> 8;
    if (sx != 256 || sy != 256 || !left) return AllocObjAffine(0, left ? sx : -sx, sy, sy >= 256);
    return nullptr;
}

bool BtlActorBlinkedOut(const BtlWork* side, u8 mainSide) {
    if (side->ucEffect != 19) return false;
    // The main side is hidden on every second frame and looks see-through; the other side vanishes
    // for 60 of every 120 frames.
    return mainSide ? (gFrameCounter & 1) != 0 : gFrameCounter % 120 < 60;
}

// The work flag remembers that a flash is on, so the normal palette is loaded back once, on the
// first call after the flash, and not on each frame.
void StepBtlActorHitFlash(BtlObj* a, ObjPalette* palette, u16* workFlags, const void* normal) {
    if (StepHitFlash(a)) {
        if (palette)
            LoadObjPaletteBank(palette->index, reinterpret_cast<const void*>(uintptr_t(KELDAN_HIT_FLASH_PALETTE_ADDR)));
        *workFlags |= BTL_ACTOR_FLAG_HIT_FLASH;
    } else if (*workFlags & BTL_ACTOR_FLAG_HIT_FLASH) {
        *workFlags &= u16(~BTL_ACTOR_FLAG_HIT_FLASH);
        if (palette) LoadObjPaletteBank(palette->index, normal);
    }
}

void DrawBtlActorSprite(const BtlObj* a, const u16* gfx, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
                        u16 flags, u16 priority) {
    if (!gfx || !tiles || !palette) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, a->x, a->y, a->z);
    // Bit 0 of the priority is forced on: 40 becomes 41.
    DrawSprite(sx, sy, gfx, tiles, palette, affine, u16(flags | GetBattleSpritePriorityFlags(a->y)), u16(priority | 1));
}

// ---------------------------------------------------------------------------
// Creation.

void SetUpBtlActorBody(BtlObj* a, BtlWork* side, u8 mainSide, u16 height, u64 flags) {
    a->btl = side;
    a->self = a;
    // Only adds to the flags, and neither x nor z is set in this function, so the caller's facing
    // and place survive.
    a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_HEAVY | flags;
    a->y = (gBtlWork->flags & BTL_FLAG_BOSS_BATTLE) ? 0x16000 : 0x18100;
    a->kind = BTL_KIND_PLAYABLE;
    a->height = height;
    a->radiusX = 12;
    a->radiusY = 6;
    a->centerHeight = 12;
    ColliderInit(&a->collider, mainSide ? COLLIDER_TYPE_PLAYER : COLLIDER_TYPE_OPPONENT, 12, height);
}

// x, y and z must be set by now, as the collider is placed from them at the end. A task that can't
// be created is logged and the set-up carries on without it.
void StartBtlActorTasks(TaskPool* tasks, BtlObj* a, const char* who) {
    TaskPoolInit(tasks, 7);
    if (!TaskCreate(tasks, &gTaskDescBtlShadow, a)) PortLog("battle: could not create the %s shadow", who);
    if (!TaskCreate(tasks, &gTaskDescBtlBadstatus, a)) PortLog("battle: could not create the %s status icon", who);
    ColliderSetPosition(&a->collider, a->x, a->y, a->z);
}
