// The player's battle actor: creation, the frame (battle end, level-up,
// enemy-card statuses, keys, escape, reaction, state, physics, animation),
// the card action with its move table, drawing and destruction.
#include "btl/btl_keldan.h"

#include <cstdarg>
#include <cstdio>

#include "btl/btl_collider.h"
#include "btl/btl_effect.h"
#include "btl/btl_neighbours.h"
#include "btl/btl_space.h"
#include "btl_keldan_anims.h"
#include "card/card_request.h"
#include "engine_data.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/input.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

#define KELDAN_PALETTE_BYTES 32
// An animation longer than this, or with a frame shown longer than this, is
// not one of the actor's: the state machine waits on animation ends.
#define KELDAN_ANIM_MAX_FRAMES 64
#define KELDAN_ANIM_MAX_DURATION 240

static const u16 sBtlKeldanGroundSongs[4][4] = {
    {532, 533, 534, 535},
    {536, 537, 538, 539},
    {540, 541, 542, 543},
    {122, 123, 124, 125},
};

// Columns of the directional table by octant: 0 front, 1 back, 2 front-oblique, 3 side, 4 back-oblique.
static const u8 sOctantColumns[8] = {1, 4, 3, 2, 0, 2, 3, 4};

// Set when a state is entered during the state's frame: its counters then
// start at 0 on its next frame instead of counting this one.
static u8 sStateEntered;
static u8 sLoggedBadAnim;

void TraceBtlKeldan(const char* format, ...) {
    if (!PortHarnessTraceBattle()) return;
    char line[160];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    PortLog("trace: frame %u keldan %s", unsigned(gFrameCounter), line);
}

// ---------------------------------------------------------------------------
// Small helpers shared by the actor's files.

BtlWork* BtlKeldanSide(const BtlKeldanWork* work) { return work->mainSide ? gBtlWork : gDorranBtlWork; }
u8 BtlKeldanFacingLeft(const BtlKeldanWork* work) { return (work->actor.flags & BTLOBJ_FLAG_FACING_LEFT) ? 1 : 0; }
s32 BtlKeldanFacing(const BtlKeldanWork* work, s32 d) { return BtlKeldanFacingLeft(work) ? -d : d; }
u8 BtlKeldanIsLinkBattle() { return (gBtlWork->flags & BTL_FLAG_VS_BATTLE) ? 1 : 0; }

u8 BtlKeldanInAir(const BtlKeldanWork* work) {
    const BtlWork* side = BtlKeldanSide(work);
    return ((side && (side->flags & BTL_FLAG_PLAYER_AIRBORNE)) || work->actor.z < work->actor.groundZ) ? 1 : 0;
}

void EnterBtlKeldanState(BtlKeldanWork* work, u32 state) {
    work->state = state;
    work->stateTimer = 0;
    work->steps = 0;
    sStateEntered = 1;
}

void SetBtlKeldanState(BtlKeldanWork* work, u32 state) {
    EnterBtlKeldanState(work, state);
    ClearBtlObjActionFlags(&work->actor);
}

void HoldBtlKeldanStateTimer() { sStateEntered = 1; }

void SetBtlKeldanStateNoReset(BtlKeldanWork* work, u32 state) {
    work->state = state;
    ClearBtlObjActionFlags(&work->actor);
}

// Refuses (logged once) an animation whose header is not a sane actor
// animation, so that nothing waits forever on its end.
void RefuseBadBtlActorAnimation(AnimState* a, u8* logged, const char* who) {
    if (!a->frames) return;
    bool bad = a->frameCount > KELDAN_ANIM_MAX_FRAMES;
    for (u16 i = 0; !bad && i < a->frameCount; i++) bad = a->frames[i].duration > KELDAN_ANIM_MAX_DURATION;
    if (!bad) return;
    if (!*logged) {
        *logged = 1;
        PortLog("battle: %s animation %u of table %08X refused (%u frames)", who, a->animId, GbaAddr(a->anims.get()),
                a->frameCount);
    }
    a->frames = nullptr;
    a->frameCount = 0;
}

static void CheckAnimation(BtlKeldanWork* work) { RefuseBadBtlActorAnimation(&work->anim, &sLoggedBadAnim, "player"); }

static void ChangeAnimation(BtlKeldanWork* work, const KeldanAnimSet& set, u8 animId, u16 flags) {
    const AnimDef def = {reinterpret_cast<const AnimGfxEntry*>(uintptr_t(set.frames)),
                         reinterpret_cast<const AnimTableEntry*>(uintptr_t(set.anims)),
                         reinterpret_cast<const void*>(uintptr_t(set.tiles)), animId};
    const u16 before = work->anim.animId;
    const AnimTableEntry* anims = work->anim.anims;
    AnimChangeWithDef(&def, &work->anim, 0, flags, work->tiles);
    if (before != work->anim.animId || anims != work->anim.anims.get()) CheckAnimation(work);
}

void SetBtlKeldanAnimation(BtlKeldanWork* work, u16 index, u16 flags) {
    if (index >= KELDAN_ANIM_COUNT) return;
    const KeldanAnimRef& ref = gKeldanAnims[index];
    ChangeAnimation(work, gKeldanAnimSets[ref.set], ref.animId, flags);
}

void SetBtlKeldanDirAnimation(BtlKeldanWork* work, u16 row, u16 flags) {
    if (row >= KELDAN_DIR_ROWS) return;
    const u8 column = sOctantColumns[((work->angle + 16) >> 5) & 7];
    if (row == 0)
        ChangeAnimation(work, gKeldanDirSets[column], 0, flags);
    else
        ChangeAnimation(work, gKeldanDirSets[KELDAN_DIR_COLUMNS + column], u8(row - 1), flags);
}

u8 BtlKeldanAnimEnded(const BtlKeldanWork* work) { return !work->anim.frames || AnimIsFinished(&work->anim); }
u16 BtlKeldanAnimFrame(const BtlKeldanWork* work) { return work->anim.frames ? work->anim.frame : 0; }
// The animation shows a frame for the first time this frame.
u8 BtlKeldanAnimNewFrame(const BtlKeldanWork* work) { return work->anim.frames && work->anim.timer == 0; }

void StartBtlKeldanKnockback(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    work->vz = a->knockbackLift * -3;
    a->vx = (a->knockbackSpeed * gSineTable[a->angle] * 2) >> 8;
    a->vy = (a->knockbackSpeed * gSineTable[a->angle + 64] * -2) >> 8;
}

BtlObj* PickBtlPlayableTarget(u8 mainSide) {
    BtlWork* side = mainSide ? gBtlWork : gDorranBtlWork;
    if (side && side->actor2) return side->actor2;
    if (BtlKeldanIsLinkBattle()) {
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

BtlObj* PickBtlKeldanTarget(BtlKeldanWork* work) { return PickBtlPlayableTarget(work->mainSide); }

BtlObj* GetBtlKeldanActiveOpponent(BtlKeldanWork* work) {
    const u64 f = gBtlWork->flags;
    if (BtlKeldanIsLinkBattle()) {
        if (work->mainSide) return (f & BTL_FLAG_OPPONENT_CARD_ACTION) && gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr;
        return (f & BTL_FLAG_PLAYER_CARD_ACTION) ? gBtlWork->actor.get() : nullptr;
    }
    return (f & BTL_FLAG_OPPONENT_CARD_ACTION) ? gBtlWork->actor3.get() : nullptr;
}

u16 SwapBtlKeldanKeyBits(u16 keys, u16 bitA, u16 bitB) {
    const u16 a = keys & bitA, b = keys & bitB;
    keys &= u16(~(bitA | bitB));
    if (a) keys |= bitB;
    if (b) keys |= bitA;
    return keys;
}

void FocusBtlKeldanCamera(BtlKeldanWork* work) {
    if (work->mainSide) BtlMapFollowPosition(work->actor.x, work->actor.y, work->actor.z);
}

void FocusBtlKeldanCameraOnTarget(BtlKeldanWork* work) {
    if (!work->mainSide) return;
    const BtlObj* a = &work->actor;
    const BtlObj* t = gBtlWork->actor2;
    if (!t) {
        BtlMapFollowPosition(a->x, a->y, a->z);
    } else if (BtlKeldanIsLinkBattle()) {
        BtlMapFollowPosition((3 * a->x + t->x) / 4, a->y, a->z > -12800 ? a->z : -12800);
    } else {
        BtlMapFollowPosition((a->x + t->x) / 2, (a->y + t->y) / 2, (a->z + t->z) / 2);
    }
}

void FocusBtlKeldanCameraOnBgFx(BtlKeldanWork* work) {
    if (!work->mainSide) return;
    s32 x, y, z;
    BgFxGetPosition(&x, &y, &z);
    const BtlObj* main = gBtlWork->actor;
    if (main) BtlMapFollowPosition(x, main->y, main->z);
}

void LoadBtlKeldanPalette(BtlKeldanWork* work) {
    work->tiles = BtlKeldanSide(work) ? BtlKeldanSide(work)->tiles.get() : nullptr;
    const u32 src = work->mainSide ? KELDAN_PALETTE_ADDR : KELDAN_OTHER_SIDE_PALETTE_ADDR;
    work->palette = LoadObjPalette(reinterpret_cast<const void*>(uintptr_t(src)), KELDAN_PALETTE_BYTES);
    if (!work->palette) PortLog("battle: no sprite palette for the player actor");
}

void ReleaseBtlKeldanPalette(BtlKeldanWork* work) {
    if (work->palette) ReleaseObjPalette(work->palette);
    work->tiles = nullptr;
    work->palette = nullptr;
}

void EnableBtlKeldanPassThrough(BtlKeldanWork* work) {
    work->flags |= BTL_KELDAN_FLAG_PASS_THROUGH;
    work->actor.collider.flags |= COLLIDER_FLAG_PASS_THROUGH;
}

void DisableBtlKeldanPassThrough(BtlKeldanWork* work) {
    work->flags &= u16(~BTL_KELDAN_FLAG_PASS_THROUGH);
    work->actor.collider.flags &= u16(~COLLIDER_FLAG_PASS_THROUGH);
}

// The looping song of the water-spray, heal-all, holy and tornado states.
void StopBtlKeldanLoopingSong(BtlKeldanWork* work) {
    switch (work->state) {
        case BTL_KELDAN_STATE_WATER_SPRAY_FIRE: m4aSongNumStop(590); break;
        case BTL_KELDAN_STATE_HEAL_ALL: m4aSongNumStop(660); break;
        case BTL_KELDAN_STATE_HOLY: m4aSongNumStop(662); break;
        case BTL_KELDAN_STATE_TORNADO: m4aSongNumStop(666); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Creation.

static u8 GroundSongRow() {
    const BtlWork* w = gBtlWork;
    if (w->flags & (BTL_FLAG_BOSS_BATTLE | BTL_FLAG_HUM_BATTLE)) {
        const u32 id = w->battleId;
        if (id == 148 || id == 150 || id == 155 || (id >= 161 && id <= 165) || (id >= 167 && id <= 174)) return 1;
        if (id == 152) return 2;
        if (id == 158) return 3;
        return 0;
    }
    switch (gGameState.battleStage) {
        case 3: case 6: case 7: return 1;
        case 4: case 5: return 2;
        default: return 0;
    }
}

static void task_btl_keldan_0(void* p, const void* argp) {
    BtlKeldanWork* work = static_cast<BtlKeldanWork*>(p);
    const BtlTaskArg* arg = static_cast<const BtlTaskArg*>(argp);
    BtlObj* a = &work->actor;
    *work = BtlKeldanWork{};
    work->flags = 0;
    if (arg) {
        work->sioKeysA = arg->side == 0;
        a->x = arg->side == 1 ? 0x14000 : 0xC000;
        if (arg->side == 1) a->flags |= BTLOBJ_FLAG_FACING_LEFT;
        work->mainSide = arg->mainSide ? 1 : 0;
        if (work->mainSide) {
            a->hp = a->maxHp = s16(gGameState.linkMaxHp);
            a->attack = s16(gGameState.linkAp);
        } else {
            a->hp = a->maxHp = s16(gGameState.linkPartnerMaxHp);
            a->attack = s16(gGameState.linkPartnerAp);
        }
    } else {
        work->mainSide = 1;
        work->sioKeysA = 1;
        a->x = (gBtlWork->flags & (BTL_FLAG_TUTORIAL | BTL_FLAG_HUM_BATTLE)) ? 0xC000 : 0x10000;
        a->maxHp = gGameState.progression.maxHp;
        a->attack = gGameState.progression.ap;
        a->hp = gGameState.hp < a->maxHp ? gGameState.hp : a->maxHp;
    }
    BtlWork* side = BtlKeldanSide(work);
    if (!side) side = gBtlWork;  // a partner without its card side still stands somewhere
    a->btl = side;
    a->self = a;
    a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_IMMUNE_TERROR | BTLOBJ_FLAG_HEAVY;
    a->y = (gBtlWork->flags & BTL_FLAG_BOSS_BATTLE) ? 0x16000 : 0x18100;
    a->height = 32;
    a->radiusX = 12;
    a->radiusY = 6;
    a->centerHeight = 12;
    a->kind = BTL_KIND_PLAYABLE;
    ColliderInit(&a->collider, work->mainSide ? COLLIDER_TYPE_PLAYER : COLLIDER_TYPE_OPPONENT, 12, 32);
    side->targetX = a->x;
    side->targetY = a->y;
    side->targetZ = a->z;
    LoadBtlKeldanPalette(work);
    side->actor = a;
    AnimInit(&work->anim, nullptr, nullptr);
    SetBtlKeldanAnimation(work, 1, ANIM_FLAG_LOOP);
    work->state = work->nextState = BTL_KELDAN_STATE_ENTER;
    work->breakAnim = 2;
    work->scaleX = work->scaleY = 256;
    work->groundSongs = sBtlKeldanGroundSongs[GroundSongRow()];
    TaskPoolInit(&work->tasks, 7);
    if (!TaskCreate(&work->tasks, &gTaskDescBtlShadow, a)) PortLog("battle: could not create the player's shadow");
    if (!TaskCreate(&work->tasks, &gTaskDescBtlBadstatus, a))
        PortLog("battle: could not create the player's status icon");
    ColliderSetPosition(&a->collider, a->x, a->y, a->z);
}

// ---------------------------------------------------------------------------
// The frame.

// The battle ended while a card action ran: break it off and call everything back.
static void BreakOffAtBattleEnd(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (work->state >= BTL_KELDAN_STATE_SUMMON_TAKEOFF && work->state <= BTL_KELDAN_STATE_SUMMON_RETURN) {
        a->x = a->originX;
        a->y = a->originY;
        a->z = a->originZ;
        if (work->flags & BTL_KELDAN_FLAG_HIDDEN) {
            work->flags &= u16(~BTL_KELDAN_FLAG_HIDDEN);
            LoadBtlKeldanPalette(work);
        }
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_AIRBORNE);
    } else {
        if (work->state == BTL_KELDAN_STATE_WATER_SPRAY_FIRE) m4aSongNumStop(590);
        if (work->state == BTL_KELDAN_STATE_TORNADO) m4aSongNumStop(666);
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_RECOVER);
    }
    ClearBtlObjActionFlags(a);
    ColliderSetDisabled(&a->collider, 0);
    DisableBtlKeldanPassThrough(work);
    a->flags &= ~(BTLOBJ_FLAG_IGNORE_BOUNDS | BTLOBJ_FLAG_HIDE_SHADOW_2 | BTLOBJ_FLAG_NO_BREAK_POP);
    gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    BtlKeldanSide(work)->flags |= BTL_FLAG_DISMISS_SUMMONS;
}

static void PoisonOpponent(BtlObj* o) {
    if (o && o->hp >= 2 && o->badStatus != BAD_STATUS_STOP) o->hp--;
}

// The weaknesses and resistances the side's enemy card gives; those of the
// last call are taken back first when `applied` says it set any.
u8 ApplyBtlUcResistances(BtlObj* a, u8 ucEffect, bool applied) {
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

static void UpdateEnemyCardStatuses(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    BtlWork* side = BtlKeldanSide(work);
    if (ApplyBtlUcResistances(a, side->ucEffect, work->flags & BTL_KELDAN_FLAG_UC_STATUS))
        work->flags |= BTL_KELDAN_FLAG_UC_STATUS;
    else
        work->flags &= u16(~BTL_KELDAN_FLAG_UC_STATUS);
    a->flags &= ~BTLOBJ_FLAG_GUARD_PHYSICAL;
    switch (side->ucEffect) {
        case 23:
            if (work->frameCount % 120 == 0 && a->hp > 0 && a->hp < a->maxHp) {
                if (a->badStatus != BAD_STATUS_STOP) {
                    s32 heal = (a->maxHp - a->hp) >> 3;
                    s32 hp = a->hp + (heal > 1 ? heal : 1);
                    a->hp = s16(hp < a->maxHp ? hp : a->maxHp);
                }
                side->ucEffectCount--;
            }
            break;
        case 24:
            if (work->frameCount % 20 != 0) break;
            if (BtlKeldanIsLinkBattle()) {
                BtlWork* other = work->mainSide ? gDorranBtlWork : gBtlWork;
                if (other) PoisonOpponent(other->actor);
            } else {
                for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
                     e = static_cast<BtlObj*>(ListPoolNext(&e->node)))
                    PoisonOpponent(e);
            }
            break;
        case 51:
            if (BtlObj* o = GetBtlKeldanActiveOpponent(work)) {
                if (BtlKeldanFacingLeft(work) ? o->x < a->x : o->x > a->x) a->flags |= BTLOBJ_FLAG_GUARD_PHYSICAL;
            }
            break;
        default: break;
    }
}

static KeldanKeys ReadKeys(BtlKeldanWork* work) {
    KeldanKeys k;
    const BtlWork* w = gBtlWork;
    if (w->flags & BTL_FLAG_VS_BATTLE) {
        k.held = work->sioKeysA ? SioKeyGetHeldA() : SioKeyGetHeldB();
        k.pressed = work->sioKeysA ? SioKeyGetPressedA() : SioKeyGetPressedB();
    } else {
        k.held = GetKeysHeld();
        k.pressed = GetKeysPressed();
        const int d = PortTakeDodge(k.held, BtlKeldanFacingLeft(work));
        if (d == KELDAN_KEY_LEFT || d == KELDAN_KEY_RIGHT) {
            work->tapTimers[d == KELDAN_KEY_LEFT ? 0 : 1] = 13;
            k.pressed |= u16(d);
        }
    }
    if (w->flags & BTL_FLAG_TUTORIAL) {
        if (w->flags & BTL_FLAG_TUTORIAL_LOCK_ACTOR) {
            k.pressed = 0;
            k.held &= u16(~(KELDAN_KEY_A | KELDAN_KEY_B | KELDAN_KEY_DPAD));
        }
        if (w->flags & BTL_FLAG_TUTORIAL_LOCK_JUMP) k.pressed &= u16(~KELDAN_KEY_B);
        if (w->flags & BTL_FLAG_TUTORIAL_LOCK_DODGE) k.pressed &= u16(~(KELDAN_KEY_LEFT | KELDAN_KEY_RIGHT));
        if (w->flags & BTL_FLAG_TUTORIAL_LOCK_USE) {
            k.pressed &= u16(~KELDAN_KEY_A);
            k.held &= u16(~KELDAN_KEY_A);
        }
    }
    if (work->actor.badStatus == BAD_STATUS_CONFUSE) {
        k.held = SwapBtlKeldanKeyBits(SwapBtlKeldanKeyBits(k.held, KELDAN_KEY_LEFT, KELDAN_KEY_RIGHT), KELDAN_KEY_UP,
                                      KELDAN_KEY_DOWN);
        k.pressed = SwapBtlKeldanKeyBits(SwapBtlKeldanKeyBits(k.pressed, KELDAN_KEY_LEFT, KELDAN_KEY_RIGHT),
                                         KELDAN_KEY_UP, KELDAN_KEY_DOWN);
    }
    return k;
}

// Everything a card break, a hazard or the battle's end calls back.
static void ResetAfterInterruption(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    work->scaleX = work->scaleY = 256;
    ColliderSetDisabled(&a->collider, 0);
    DisableBtlKeldanPassThrough(work);
    a->flags &= ~(BTLOBJ_FLAG_IGNORE_BOUNDS | BTLOBJ_FLAG_HIDE_SHADOW_2 | BTLOBJ_FLAG_NO_BREAK_POP);
    BtlKeldanSide(work)->flags |= BTL_FLAG_DISMISS_SUMMONS;
    work->speed = 0;
}

static void HandleCardBroken(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (work->state >= BTL_KELDAN_STATE_SUMMON_TAKEOFF && work->state <= BTL_KELDAN_STATE_SUMMON_RETURN) {
        a->x = a->originX;
        a->y = a->originY;
        a->z = a->originZ;
        a->flags &= ~BTLOBJ_FLAG_NO_BREAK_POP;
        CreateBtlPopTask(a, BTL_POP_CARD_BREAK);
    }
    StopBtlKeldanLoopingSong(work);
    BtlKeldanSide(work)->flags &= ~BTL_FLAG_ACTOR_MARK;
    ResetAfterInterruption(work);
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_CARD_BROKEN);
}

static void HandleHazard(BtlKeldanWork* work) {
    StopBtlKeldanLoopingSong(work);
    if (!(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION)) gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    SetBattleZoom(12, 256, gBtlWork->x2, gBtlWork->y2);
    ResetAfterInterruption(work);
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_HAZARD);
}

static void StartCardAction(BtlKeldanWork* work);

static void HandleReaction(BtlKeldanWork* work, s32 r) {
    BtlObj* a = &work->actor;
    switch (r) {
        case BTL_REACTION_HURT:
            work->speed = 0;
            EnterBtlKeldanState(work, BTL_KELDAN_STATE_HURT);
            break;
        case BTL_REACTION_HEALED:
            EnterBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
            a->flags &= ~(BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_HURT);
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            work->speed = 0;
            EnterBtlKeldanState(work, BtlKeldanSide(work)->ucEffect == 27 ? BTL_KELDAN_STATE_REVIVE
                                                                         : BTL_KELDAN_STATE_DEFEATED);
            break;
        case BTL_REACTION_CARD_BROKEN: HandleCardBroken(work); break;
        case BTL_REACTION_CARD_ACTION: StartCardAction(work); break;
        case BTL_REACTION_STUNNED:
            StartBtlKeldanKnockback(work);
            work->speed = 0;
            EnterBtlKeldanState(work, BTL_KELDAN_STATE_STUNNED);
            break;
        case BTL_REACTION_GRAVITY:
            work->speed = 0;
            EnterBtlKeldanState(work, BTL_KELDAN_STATE_GRAVITY_SQUASH);
            break;
        case BTL_REACTION_HAZARD: HandleHazard(work); break;
        case BTL_REACTION_STOPPED:
            if (work->state == BTL_KELDAN_STATE_STOPPED) break;
            work->flags |= BTL_KELDAN_FLAG_PASS_THROUGH;
            work->speed = 0;
            a->vx = a->vy = 0;
            EnterBtlKeldanState(work, BTL_KELDAN_STATE_STOPPED);
            break;
        case BTL_REACTION_WARPED:
            FadeStartIn(2, 20);
            gBtlWork->hitStop = 15;
            if (a->badStatus != BAD_STATUS_STUN) {
                a->badStatus = BAD_STATUS_STUN;
                a->badStatusTimer = 360;
            }
            work->speed = 0;
            EnterBtlKeldanState(work, BTL_KELDAN_STATE_STUNNED);
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// The card action and the move table.

#define MOVE_STOCK_SEQUENCE 145
#define MOVE_SLOTS 6

// Spells by catalog order 171, 181, ... 231: fire, blizzard, thunder, cure, gravity, stop, aero.
struct SpellMove {
    s32 single;
    u32 state;
    s8 breakAnim[3];  // by tier; -1 keeps the default
};
static const SpellMove sSpellMoves[7] = {
    {19, BTL_KELDAN_STATE_FIRE, {1, 2, 3}},     {20, BTL_KELDAN_STATE_BLIZZARD, {1, 2, 3}},
    {21, BTL_KELDAN_STATE_THUNDER, {1, 2, 3}},  {22, BTL_KELDAN_STATE_CURE, {0, 0, 0}},
    {23, BTL_KELDAN_STATE_GRAVITY, {1, 2, 3}},  {24, BTL_KELDAN_STATE_STOP, {1, 2, 3}},
    {25, BTL_KELDAN_STATE_AERO, {-1, 2, 2}},
};

// Friends and summons by catalog order 241, 251, ... 371.
struct SummonMove {
    s32 single;
    const TaskDesc* desc;
    u8 takesScreen;
    u8 fairy;
};
static const SummonMove sSummonMoves[14] = {
    {28, &gTaskDescFrdQuillan, 0, 0}, {27, &gTaskDescFrdTumbrel, 0, 0}, {29, &gTaskDescSmnMahrex, 1, 0},
    {30, &gTaskDescSmnDjarro, 1, 0},  {31, &gTaskDescSmnFawnlet, 0, 0}, {32, &gTaskDescSmnFlapwing, 1, 0},
    {33, &gTaskDescSmnFiz, 0, 1},     {34, &gTaskDescSmnEmberlin, 0, 0}, {35, &gTaskDescSmnRavik, 1, 0},
    {40, &gTaskDescFrdRashadel, 0, 0}, {41, &gTaskDescFrdLirienne, 0, 0}, {42, &gTaskDescFrdGrimsby, 0, 0},
    {43, &gTaskDescFrdLark, 0, 0},    {44, &gTaskDescFrdGrawl, 0, 0},
};

// Weapon moves: speed class and break animation (-1 keeps the default 2).
static const s8 sWeaponSwingSpeeds[18] = {2, 0, 3, 1, 2, 2, 0, 1, 3, 3, 4, 1, 1, 2, 3, 2, 0, 1};
static const s8 sWeaponBreakAnims[18] = {-1, 3, 1, -1, 0, 1, -1, 1, 1, -1, 1, -1, 3, -1, 1, -1, 0, 3};

// Raid kinds by move.
static s32 RaidKind(s32 move) {
    switch (move) {
        case 100: return 0;
        case 113: return 1;
        case 116: return 2;
        case 117: return 3;
        case 118: return 4;
        case 119: return 5;
        case 115: return 6;
        case 114: return 7;
        default: return -1;
    }
}

struct SleightMove {
    s32 move;
    u32 state;
    s8 breakAnim;
};
static const SleightMove sSleightMoves[] = {
    {101, BTL_KELDAN_STATE_LEAP_STRIKE, -1},     {102, BTL_KELDAN_STATE_MULTI_SLASH, -1},
    {103, BTL_KELDAN_STATE_HOVER_SHOT, 3},       {104, BTL_KELDAN_STATE_CENTRE_BLAST, 3},
    {105, BTL_KELDAN_STATE_SLIDE_DASH, -1},      {106, BTL_KELDAN_STATE_STUN_BLAST, -1},
    {107, BTL_KELDAN_STATE_VOIDSEVER, -1},       {108, BTL_KELDAN_STATE_WARP, -1},
    {109, BTL_KELDAN_STATE_BLINKFLUX, -1},       {110, BTL_KELDAN_STATE_TERROR, -1},
    {111, BTL_KELDAN_STATE_CONFUSE, -1},         {120, BTL_KELDAN_STATE_WATER_SPRAY, -1},
    {121, BTL_KELDAN_STATE_HOLY, -1},            {124, BTL_KELDAN_STATE_HEAL_ALL, -1},
    {125, BTL_KELDAN_STATE_FIRE_BURST, -1},      {126, BTL_KELDAN_STATE_FIRE_EXPLOSION, -1},
    {127, BTL_KELDAN_STATE_SHOCKWAVE, -1},       {130, BTL_KELDAN_STATE_HOMING_FIRE, -1},
    {131, BTL_KELDAN_STATE_HOMING_BLIZZARD, -1}, {132, BTL_KELDAN_STATE_SYNC, -1},
    {133, BTL_KELDAN_STATE_BIND, -1},            {134, BTL_KELDAN_STATE_TORNADO, -1},
    {135, BTL_KELDAN_STATE_QUAKE, -1},           {136, BTL_KELDAN_STATE_TELEPORT, -1},
};

static void StartSummonMove(BtlKeldanWork* work, const SummonMove& m, u8 tier) {
    work->summonDesc = m.desc;
    work->variant[0] = tier;
    if (m.fairy) work->breakAnim = 1;
    EnterBtlKeldanState(work, m.takesScreen ? BTL_KELDAN_STATE_SUMMON_TAKEOFF : BTL_KELDAN_STATE_SUMMON);
}

static void StartSpellMove(BtlKeldanWork* work, const SpellMove& m, u8 tier) {
    work->variant[0] = tier;
    if (m.breakAnim[tier] >= 0) work->breakAnim = u8(m.breakAnim[tier]);
    EnterBtlKeldanState(work, m.state);
}

static u8 StartBtlKeldanMove(BtlKeldanWork* work, s32 move) {
    const u32 m = u32(move);
    if (move >= 0 && move <= 17) {
        work->lockbrand = u8(move);
        work->swingSpeed = u8(sWeaponSwingSpeeds[move]);
        if (sWeaponBreakAnims[move] >= 0) work->breakAnim = u8(sWeaponBreakAnims[move]);
        StartBtlKeldanCombo(work);
        return 1;
    }
    for (const SpellMove& s : sSpellMoves)
        if (s.single == move) return StartSpellMove(work, s, 0), 1;
    for (const SummonMove& s : sSummonMoves)
        if (s.single == move) return StartSummonMove(work, s, 0), 1;
    if (move >= 47 && move <= 53) {
        work->variant[0] = u8(move - 47);
        work->breakAnim = 0;
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_ITEM);
        return 1;
    }
    if (RaidKind(move) >= 0) {
        work->variant[0] = u8(RaidKind(move));
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_RAID);
        return 1;
    }
    for (const SleightMove& s : sSleightMoves) {
        if (s.move != move) continue;
        if (s.breakAnim >= 0) work->breakAnim = u8(s.breakAnim);
        EnterBtlKeldanState(work, s.state);
        if (move == 101) work->comboCount = 2;
        if (move == 102) {
            work->nextState = BTL_KELDAN_STATE_MULTI_SLASH_FINISH;
            work->comboCount = 8;
        }
        return 1;
    }
    if (move == 122) return StartSummonMove(work, sSummonMoves[0], 3), 1;
    if (move == 128) return StartSummonMove(work, sSummonMoves[4], 3), 1;
    if (move == 129) return StartSummonMove(work, sSummonMoves[8], 3), 1;
    if (m == 0xC0100401u) {
        work->comboCount = 0;
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_DASH_CHAIN);
        return 1;
    }
    // Pairs and triples of like cards: the packed key of one catalog number.
    const u32 count = m >> 30, c0 = m & 0x3FF, c1 = (m >> 10) & 0x3FF, c2 = (m >> 20) & 0x3FF;
    const bool pair = count == 2 && c0 == c1 && c2 == 0, triple = count == 3 && c0 == c1 && c1 == c2;
    if ((pair || triple) && c0 % 10 == 1) {
        const u8 tier = pair ? 1 : 2;
        if (c0 >= 171 && c0 <= 231) return StartSpellMove(work, sSpellMoves[(c0 - 171) / 10], tier), 1;
        if (c0 >= 241 && c0 <= 371) return StartSummonMove(work, sSummonMoves[(c0 - 241) / 10], tier), 1;
    }
    return 0;
}

static s32 ResolveMove(BtlKeldanWork* work) {
    s32 out[MOVE_SLOTS] = {-1, -1, -1, -1, -1, -1};
    s32 move = BtlKeldanIsLinkBattle() ? ResolveLinkActiveCardsMove(out, work->mainSide ? LINK_SIDE_SELF : LINK_SIDE_PARTNER)
                                       : ResolveActiveCardsMove(out);
    if (move != MOVE_STOCK_SEQUENCE) return move;
    BtlWork* side = BtlKeldanSide(work);
    if (!(side->flags & BTL_FLAG_STOCK_SEQUENCE)) {
        side->flags |= BTL_FLAG_STOCK_SEQUENCE;
        side->stockMove = 0;
    }
    // The slots end at six: a sequence that runs past them carries no move.
    const s32 index = side->stockMove;
    side->stockMove++;
    return index >= 0 && index < MOVE_SLOTS ? out[index] : -1;
}

void StartBtlKeldanCardMove(BtlKeldanWork* work, s32 move) {
    BtlObj* a = &work->actor;
    work->breakAnim = 2;
    TraceBtlKeldan("card action move %d at %d, %d px", move, a->x >> 8, a->y >> 8);
    if (move == MOVE_STOCK_SEQUENCE || !StartBtlKeldanMove(work, move)) SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
    if (const BtlObj* t = BtlKeldanSide(work)->actor2) {
        if (t->x < a->x) a->flags |= BTLOBJ_FLAG_FACING_LEFT;
        if (t->x > a->x) a->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    }
    AnimReset(&work->anim);
    work->speed = 0;
    a->vx = a->vy = 0;
}

static void StartCardAction(BtlKeldanWork* work) {
    BtlKeldanSide(work)->flags &= ~(BTL_FLAG_DISMISS_SUMMONS | BTL_FLAG_PUSHING_EDGE);
    work->flags |= BTL_KELDAN_FLAG_PASS_THROUGH;
    StartBtlKeldanCardMove(work, ResolveMove(work));
}

// ---------------------------------------------------------------------------

static void RunState(BtlKeldanWork* work, const KeldanKeys* keys) {
    sStateEntered = 0;
    const u32 state = work->state;
    if (state == BTL_KELDAN_STATE_COMBO)
        UpdateBtlKeldanCombo(work);
    else if (!RunBtlKeldanMagicState(work, keys) && !RunBtlKeldanSleightState(work, keys))
        RunBtlKeldanState(work, keys);
    if (!sStateEntered) work->stateTimer++;
}

static u8 task_btl_keldan_1(void* p, Task*) {
    BtlKeldanWork* work = static_cast<BtlKeldanWork*>(p);
    BtlObj* a = &work->actor;
    BtlWork* side = BtlKeldanSide(work);
    if (!side) return 1;
    const u32 stateBefore = work->state;

    if (gBtlWork->phase == BTL_PHASE_END && (a->flags & BTLOBJ_FLAG_IN_CARD_ACTION)) BreakOffAtBattleEnd(work);
    if (CanLevelUp() && LevelUp()) CreateLevelUpEffectTask(a, &work->tasks);
    UpdateEnemyCardStatuses(work);
    const KeldanKeys keys = ReadKeys(work);

    if ((side->flags & BTL_FLAG_ESCAPED) && work->state != BTL_KELDAN_STATE_ESCAPE) {
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_ESCAPE);
        a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_IGNORE_BOUNDS;
    } else {
        side->flags &= ~BTL_FLAG_RELOAD_READY;
    }

    HandleReaction(work, UpdateBtlObjReaction(a));

    if (side->flags & BTL_FLAG_FIELD_HIDDEN) {
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_FIELD_HIDDEN);
        a->flags &= ~BTLOBJ_FLAG_HURT;
        a->vx = a->vy = 0;
        work->speed = 0;
    } else if (a->flags & BTLOBJ_FLAG_FREEZE_REQUEST) {
        a->flags &= ~BTLOBJ_FLAG_FREEZE_REQUEST;
        a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED;
        work->speed = 0;
        work->flags |= BTL_KELDAN_FLAG_HIDDEN;
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_FROZEN);
        RunState(work, &keys);
    } else {
        RunState(work, &keys);
    }

    UpdateBtlKeldanPhysics(work, &keys);
    TaskPoolUpdate(&work->tasks);

    if (work->state == BTL_KELDAN_STATE_CARD_BROKEN && (work->flags & BTL_KELDAN_FLAG_HIDDEN)) {
        work->flags &= u16(~BTL_KELDAN_FLAG_HIDDEN);
        LoadBtlKeldanPalette(work);
        SetBtlKeldanAnimation(work, u16(47 + work->breakAnim), 0);
        a->x = a->originX;
        a->y = a->originY;
        a->z = a->originZ;
    }
    if (a->badStatus != BAD_STATUS_STOP) work->gfx = AnimUpdate(&work->anim);
    ColliderSetPosition(&a->collider, a->x, a->y, a->z);
    work->frameCount++;
    if (work->state != stateBefore) TraceBtlKeldan("state %u", unsigned(work->state));
    return 1;
}

// ---------------------------------------------------------------------------
// Drawing and destruction.

static void task_btl_keldan_2(void* p) {
    BtlKeldanWork* work = static_cast<BtlKeldanWork*>(p);
    BtlObj* a = &work->actor;
    const BtlWork* side = BtlKeldanSide(work);
    if (!side || (work->flags & BTL_KELDAN_FLAG_HIDDEN)) return;
    const bool left = BtlKeldanFacingLeft(work);
    const s32 zoom = gBtlWork->scale;
    u16 flags = 0;
    ObjAffine* affine = nullptr;
    if (work->scaleX == 256 && work->scaleY == 256) {
        if (left) {
            if (zoom != 256) affine = AllocObjAffine(0, zoom, zoom, zoom >= 256);
        } else if (zoom == 256) {
            flags |= SPRITE_FLAG_HFLIP;
        } else {
            affine = AllocObjAffine(0, -zoom, zoom, zoom >= 256);
        }
    } else {
        const s32 sx = (work->scaleX * zoom) >> 8, sy = (zoom * work->scaleY) >> 8;
        if (sx != 256 || sy != 256 || !left) affine = AllocObjAffine(0, left ? sx : -sx, sy, sy >= 256);
    }
    u16 priority;
    if (work->flags & BTL_KELDAN_FLAG_OVER_PLATFORM) {
        priority = work->platformPriority;
        if (a->collider.penetration > a->collider.radius)
            a->shadowPriority = u16(work->platformPriority | 2);
        else
            a->shadowPriority = a->groundZ != 0 ? 0 : 0xEFFF;
    } else {
        a->shadowPriority = 0xEFFF;
        priority = u16(-((a->y >> 6) & 0xFFFC) - 4100);
    }
    s16 sx, sy;
    WorldToScreen(&sx, &sy, a->x, a->y, a->z);
    if (StepHitFlash(a)) {
        if (work->palette)
            LoadObjPaletteBank(work->palette->index, reinterpret_cast<const void*>(uintptr_t(KELDAN_HIT_FLASH_PALETTE_ADDR)));
        work->flags |= BTL_KELDAN_FLAG_HIT_FLASH;
    } else if (work->flags & BTL_KELDAN_FLAG_HIT_FLASH) {
        work->flags &= u16(~BTL_KELDAN_FLAG_HIT_FLASH);
        if (work->palette) LoadObjPaletteBank(work->palette->index, work->palette->src);
    }
    bool visible = true;
    if (side->ucEffect == 19) visible = work->mainSide ? (gFrameCounter & 1) == 0 : gFrameCounter % 120 >= 60;
    if (!visible) return;  // the blink skips the sprite and its pool
    if (work->gfx && work->tiles && work->palette)
        DrawSprite(sx, sy, work->gfx, work->tiles, work->palette, affine, u16(flags | GetBattleSpritePriorityFlags(a->y)),
                   u16(priority | 1));
    TaskPoolDraw(&work->tasks);
}

static void task_btl_keldan_3(void* p) {
    BtlKeldanWork* work = static_cast<BtlKeldanWork*>(p);
    BtlObj* a = &work->actor;
    m4aSongNumStop(590);
    if (gBtlWork && !(gBtlWork->flags & BTL_FLAG_VS_BATTLE))
        gGameState.hp = gBtlWork->phase == BTL_PHASE_GAME_OVER ? gGameState.progression.maxHp : a->hp;
    ColliderUnregister(&a->collider);
    ReleaseBtlKeldanPalette(work);
    TaskPoolDestroy(&work->tasks);
    BtlWork* side = gBtlWork ? BtlKeldanSide(work) : nullptr;
    if (side && side->actor.get() == a) side->actor = nullptr;
}

extern const TaskDesc gTaskDescBtlKeldan = {"task_btl_keldan", task_btl_keldan_0, task_btl_keldan_1,
                                            task_btl_keldan_2, task_btl_keldan_3, sizeof(BtlKeldanWork)};
