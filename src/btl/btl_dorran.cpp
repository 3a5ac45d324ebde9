// The second playable actor: creation, the frame (battle end, level-up,
// enemy-card statuses, keys, escape, reaction, state, physics, animation),
// the card action with its move table, drawing and destruction.
#include "btl/btl_dorran.h"

#include <cstdarg>
#include <cstdio>

#include "btl/btl_collider.h"
#include "btl/btl_effect.h"
#include "btl/btl_neighbours.h"
#include "btl/btl_space.h"
#include "btl_dorran_anims.h"
#include "bg.h"
#include "btl_keldan_anims.h"
#include "engine_regs.h"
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

#define DORRAN_PALETTE_BYTES 32
#define DORRAN_AFTERIMAGE_TILE_BYTES 1600
#define MOVE_STOCK_SEQUENCE 145
#define MOVE_SLOTS 6
#define MOVE_WEAPON 18
#define MOVE_KING 45
#define MOVE_DARK_MODE 46
#define MOVE_KING_PAIR 0x800A7E9Fu
#define MOVE_KING_TRIPLE 0xE9FA7E9Fu

static const u16 sBtlDorranGroundSongs[4][4] = {
    {532, 533, 534, 535},
    {536, 537, 538, 539},
    {540, 541, 542, 543},
    {122, 123, 124, 125},
};

// Columns of the directional table by octant: 0 down, 1 up, 2 down-sideways, 3 sideways, 4 up-sideways.
static const u8 sOctantColumns[8] = {1, 4, 3, 2, 0, 2, 3, 4};

static u8 sLoggedBadAnim;
// Set when a state is entered (or holds its timer) during the state's frame:
// its counter then starts at 0 on its next frame instead of counting this one.
static u8 sStateEntered;

static void TraceBtlDorran(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void TraceBtlDorran(const char* format, ...) {
    if (!PortHarnessTraceBattle()) return;
    char line[160];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    PortLog("trace: frame %u dorran %s", unsigned(gFrameCounter), line);
}

// ---------------------------------------------------------------------------
// Small helpers shared by the actor's files.

BtlWork* BtlDorranSide(const BtlDorranWork* work) { return work->mainSide ? gBtlWork : gDorranBtlWork; }
u8 BtlDorranFacingLeft(const BtlDorranWork* work) { return (work->actor.flags & BTLOBJ_FLAG_FACING_LEFT) ? 1 : 0; }
s32 BtlDorranForward(const BtlDorranWork* work, s32 d) { return BtlDorranFacingLeft(work) ? -d : d; }
u8 BtlDorranIsDark() { return (gBtlWork->flags & BTL_FLAG_DARK_MODE) ? 1 : 0; }
static u8 IsVersus() { return (gBtlWork->flags & BTL_FLAG_VS_BATTLE) ? 1 : 0; }

u8 BtlDorranInAir(const BtlDorranWork* work) {
    const BtlWork* side = BtlDorranSide(work);
    return ((side && (side->flags & BTL_FLAG_PLAYER_AIRBORNE)) || work->actor.z < work->actor.groundZ) ? 1 : 0;
}

void EnterBtlDorranState(BtlDorranWork* work, u32 state) {
    work->state = state;
    work->stateTimer = 0;
    work->steps = 0;
    sStateEntered = 1;
}

void HoldBtlDorranStateTimer() { sStateEntered = 1; }

u8 WaitBtlDorranLanding(BtlDorranWork* work) {
    FocusBtlDorranCameraOnTarget(work);
    if (!BtlDorranInAir(work)) return 0;
    HoldBtlDorranStateTimer();  // the state counts from the landing
    return 1;
}

void SetBtlDorranState(BtlDorranWork* work, u32 state) {
    EnterBtlDorranState(work, state);
    ClearBtlObjActionFlags(&work->actor);
}

// Refuses (logged once) an animation whose header is not a sane actor
// animation, so that nothing waits forever on its end.
static void CheckAnimation(BtlDorranWork* work) {
    RefuseBadBtlActorAnimation(&work->anim, &sLoggedBadAnim, "second actor");
}

static void ChangeAnimation(BtlDorranWork* work, const DorranAnimSet& set, u8 animId, u16 flags) {
    const AnimDef def = {reinterpret_cast<const AnimGfxEntry*>(uintptr_t(set.frames)),
                         reinterpret_cast<const AnimTableEntry*>(uintptr_t(set.anims)),
                         reinterpret_cast<const void*>(uintptr_t(set.tiles)), animId};
    const u16 before = work->anim.animId;
    const AnimTableEntry* anims = work->anim.anims;
    AnimChangeWithDef(&def, &work->anim, 0, flags, work->tiles2);
    if (before != work->anim.animId || anims != work->anim.anims.get()) CheckAnimation(work);
}

void SetBtlDorranAnimation(BtlDorranWork* work, u16 index, u16 flags) {
    if (index >= DORRAN_ANIM_COUNT) return;
    const DorranAnimSet& set = gDorranAnims[index];
    ChangeAnimation(work, set, set.animId, flags);
}

void SetBtlDorranDirAnimation(BtlDorranWork* work, u16 row, u16 flags) {
    if (row >= DORRAN_DIR_ROWS) return;
    const u8 column = sOctantColumns[((work->angle + 16) >> 5) & 7];
    if (row == 0)
        ChangeAnimation(work, gDorranDirSets[column], 0, flags);
    else
        ChangeAnimation(work, gDorranDirSets[DORRAN_DIR_COLUMNS + column], u8(row - 1), flags);
}

u8 BtlDorranAnimEnded(const BtlDorranWork* work) { return !work->anim.frames || AnimIsFinished(&work->anim); }
u16 BtlDorranAnimFrame(const BtlDorranWork* work) { return work->anim.frames ? work->anim.frame : 0; }
u8 BtlDorranAnimNewFrame(const BtlDorranWork* work) { return work->anim.frames && work->anim.timer == 0; }

void StartBtlDorranKnockback(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    work->vz = a->knockbackLift * -3;
    a->vx = (a->knockbackSpeed * gSineTable[a->angle] * 2) >> 8;
    a->vy = -((a->knockbackSpeed * gSineTable[a->angle + 64] * 2) >> 8);
}

BtlObj* GetBtlDorranActiveOpponent(BtlDorranWork* work) {
    const u64 f = gBtlWork->flags;
    if (IsVersus()) {
        if (work->mainSide) return (f & BTL_FLAG_OPPONENT_CARD_ACTION) && gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr;
        return (f & BTL_FLAG_PLAYER_CARD_ACTION) ? gBtlWork->actor.get() : nullptr;
    }
    return (f & BTL_FLAG_OPPONENT_CARD_ACTION) ? gBtlWork->actor3.get() : nullptr;
}

u16 SwapBtlDorranKeyBits(u16 keys, u16 bitA, u16 bitB) { return SwapBtlKeldanKeyBits(keys, bitA, bitB); }

void FocusBtlDorranCamera(BtlDorranWork* work) {
    if (work->mainSide) BtlMapFollowPosition(work->actor.x, work->actor.y, work->actor.z);
}

void FocusBtlDorranCameraOnTarget(BtlDorranWork* work) {
    if (!work->mainSide) return;
    const BtlObj* a = &work->actor;
    const BtlObj* t = gBtlWork->actor2;
    if (!t)
        BtlMapFollowPosition(a->x, a->y, a->z);
    else
        BtlMapFollowPosition((a->x + t->x) / 2, (a->y + t->y) / 2, (a->z + t->z) / 2);
}

void FocusBtlDorranCameraOnBgFx(BtlDorranWork* work) {
    if (!work->mainSide) return;
    s32 x, y, z;
    BgFxGetPosition(&x, &y, &z);
    BtlMapFollowPosition(x, work->actor.y, work->actor.z);
}

static const void* PaletteSource(const BtlDorranWork* work) {
    const u32 src = work->mainSide ? work->paletteData : DORRAN_OTHER_SIDE_PALETTE_ADDR;
    return reinterpret_cast<const void*>(uintptr_t(src));
}

void LoadBtlDorranPalette(BtlDorranWork* work) {
    const BtlWork* side = BtlDorranSide(work);
    work->tiles2 = side ? side->tiles.get() : nullptr;
    work->palette = LoadObjPalette(PaletteSource(work), DORRAN_PALETTE_BYTES);
    if (!work->palette) PortLog("battle: no sprite palette for the second actor");
}

void ReloadBtlDorranPalette(BtlDorranWork* work) {
    if (work->palette) LoadObjPaletteBank(work->palette->index, PaletteSource(work));
}

void ReleaseBtlDorranPalette(BtlDorranWork* work) {
    if (work->palette) ReleaseObjPalette(work->palette);
    work->tiles2 = nullptr;
    work->palette = nullptr;
}

void EnableBtlDorranPassThrough(BtlDorranWork* work) {
    work->flags |= BTL_DORRAN_FLAG_PASS_THROUGH;
    work->actor.collider.flags |= COLLIDER_FLAG_PASS_THROUGH;
}

void DisableBtlDorranPassThrough(BtlDorranWork* work) {
    work->flags &= u16(~BTL_DORRAN_FLAG_PASS_THROUGH);
    work->actor.collider.flags &= u16(~COLLIDER_FLAG_PASS_THROUGH);
}

void LoseBtlDorranEffectCounts(BtlDorranWork* work) {
    BtlWork* side = BtlDorranSide(work);
    switch (side->ucEffect) {
        case 8: case 34: case 43: case 44: case 49: side->ucEffectCount--; break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Creation.

static u8 GroundSongRow() {
    const BtlWork* w = gBtlWork;
    if (w->flags & (BTL_FLAG_BOSS_BATTLE | BTL_FLAG_HUM_BATTLE)) {
        const u32 id = w->battleId;
        if (id == 148 || id == 150 || id == 155) return 1;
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

static void task_btl_dorran_0(void* p, const void* argp) {
    BtlDorranWork* work = static_cast<BtlDorranWork*>(p);
    const BtlTaskArg* arg = static_cast<const BtlTaskArg*>(argp);
    BtlObj* a = &work->actor;
    *work = BtlDorranWork{};
    if (arg) {
        work->sioKeysA = arg->side == 0;
        a->x = arg->side != 0 ? 0x14000 : 0xC000;
        if (arg->side != 0) a->flags |= BTLOBJ_FLAG_FACING_LEFT;
        work->mainSide = arg->mainSide ? 1 : 0;
        a->hp = a->maxHp = 1000;
        a->attack = 10;
    } else {
        work->mainSide = work->sioKeysA = 1;
        a->x = (gBtlWork->flags & BTL_FLAG_HUM_BATTLE) ? 0xC000 : 0x10000;
        a->attack = gGameState.progression.ap;
        a->maxHp = gGameState.progression.maxHp;
        a->hp = gGameState.hp < a->maxHp ? gGameState.hp : a->maxHp;
    }
    BtlWork* side = BtlDorranSide(work);
    if (!side) side = gBtlWork;  // a partner without its card side still stands somewhere
    a->btl = side;
    a->self = a;
    a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_IMMUNE_GRAVITY |
                BTLOBJ_FLAG_IMMUNE_WARP | BTLOBJ_FLAG_HEAVY;
    a->y = (gBtlWork->flags & BTL_FLAG_BOSS_BATTLE) ? 0x16000 : 0x18100;
    a->z = a->groundZ = 0;
    a->kind = BTL_KIND_PLAYABLE;
    a->height = 40;
    a->radiusX = 12;
    a->radiusY = 6;
    a->centerHeight = 12;
    ColliderInit(&a->collider, work->mainSide ? COLLIDER_TYPE_PLAYER : COLLIDER_TYPE_OPPONENT, 12, 40);
    gBtlWork->targetX = a->x;
    gBtlWork->targetY = a->y;
    gBtlWork->targetZ = a->z;
    work->paletteData = DORRAN_PALETTE_ADDR;
    work->tiles = AllocObjTiles(DORRAN_AFTERIMAGE_TILE_BYTES, nullptr);
    LoadBtlDorranPalette(work);
    side->actor = a;
    AnimInit(&work->anim, nullptr, nullptr);
    SetBtlDorranAnimation(work, 0, ANIM_FLAG_LOOP);
    work->gfx = AnimUpdate(&work->anim);
    work->state = BTL_DORRAN_STATE_ENTER;
    work->scaleX = work->scaleY = 256;
    work->groundSongs = sBtlDorranGroundSongs[GroundSongRow()];
    TaskPoolInit(&work->tasks, 7);
    if (!TaskCreate(&work->tasks, &gTaskDescBtlShadow, a)) PortLog("battle: could not create the second actor's shadow");
    if (!TaskCreate(&work->tasks, &gTaskDescBtlBadstatus, a))
        PortLog("battle: could not create the second actor's status icon");
    ColliderSetPosition(&a->collider, a->x, a->y, a->z);
    SaveBtlDorranAfterimage(work, &work->drawInfo[0]);
    for (int i = 1; i < BTL_DORRAN_DRAW_INFO_COUNT; i++) work->drawInfo[i] = work->drawInfo[0];
    work->drawCount = 0;
}

// ---------------------------------------------------------------------------
// The frame.

static bool InSummonFlight(const BtlDorranWork* work) {
    return work->state >= BTL_DORRAN_STATE_SUMMON_TAKEOFF && work->state <= BTL_DORRAN_STATE_SUMMON_RETURN;
}

static void Unhide(BtlDorranWork* work) {
    if (!(work->flags & BTL_DORRAN_FLAG_HIDDEN)) return;
    work->flags &= u16(~BTL_DORRAN_FLAG_HIDDEN);
    LoadBtlDorranPalette(work);
}

static void BackToOrigin(BtlObj* a) {
    a->x = a->originX;
    a->y = a->originY;
    a->z = a->originZ;
}

// Everything a card break, a hazard or the battle's end calls back.
static void ResetAfterInterruption(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    work->scaleX = work->scaleY = 256;
    ColliderSetDisabled(&a->collider, 0);
    DisableBtlDorranPassThrough(work);
    a->flags &= ~(BTLOBJ_FLAG_IGNORE_BOUNDS | BTLOBJ_FLAG_HIDE_SHADOW_2 | BTLOBJ_FLAG_NO_BREAK_POP);
    BtlDorranSide(work)->flags |= BTL_FLAG_DISMISS_SUMMONS;
    work->speed = 0;
}

// The battle ended while a card action ran: break it off and call everything back.
static void BreakOffAtBattleEnd(BtlDorranWork* work) {
    const bool dark = BtlDorranIsDark();
    if (InSummonFlight(work)) {
        BackToOrigin(&work->actor);
        Unhide(work);
        EnterBtlDorranState(work, dark ? BTL_DORRAN_STATE_DARK_AIRBORNE : BTL_DORRAN_STATE_AIRBORNE);
    } else {
        EnterBtlDorranState(work, dark ? BTL_DORRAN_STATE_DARK_RECOVER : BTL_DORRAN_STATE_RECOVER);
    }
    ClearBtlObjActionFlags(&work->actor);
    ResetAfterInterruption(work);
    gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
}

static void PoisonOpponent(BtlObj* o) {
    if (o && o->hp >= 2) o->hp--;
}

static void UpdateEnemyCardStatuses(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    BtlWork* side = BtlDorranSide(work);
    if (ApplyBtlUcResistances(a, side->ucEffect, work->flags & BTL_DORRAN_FLAG_UC_STATUS))
        work->flags |= BTL_DORRAN_FLAG_UC_STATUS;
    else
        work->flags &= u16(~BTL_DORRAN_FLAG_UC_STATUS);
    a->flags &= ~BTLOBJ_FLAG_GUARD_PHYSICAL;
    switch (side->ucEffect) {
        case 23:
            if (work->frameCount % 120 == 0 && a->hp > 0 && a->hp < a->maxHp) {
                const s32 missing = a->maxHp - a->hp;
                const s32 hp = a->hp + (missing >= 16 ? missing / 8 : 1);
                a->hp = s16(hp < a->maxHp ? hp : a->maxHp);
                side->ucEffectCount--;
            }
            break;
        case 24:
            if (work->frameCount % 180 != 0) break;
            if (IsVersus()) {
                BtlWork* other = work->mainSide ? gDorranBtlWork : gBtlWork;
                if (other) PoisonOpponent(other->actor);
            } else {
                for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
                     e = static_cast<BtlObj*>(ListPoolNext(&e->node)))
                    PoisonOpponent(e);
            }
            break;
        case 51:
            if (BtlObj* o = GetBtlDorranActiveOpponent(work)) {
                if (BtlDorranFacingLeft(work) ? o->x < a->x : a->x < o->x) a->flags |= BTLOBJ_FLAG_GUARD_PHYSICAL;
            }
            break;
        default: break;
    }
}

static KeldanKeys ReadKeys(BtlDorranWork* work) {
    KeldanKeys k;
    if (IsVersus()) {
        k.held = work->sioKeysA ? SioKeyGetHeldA() : SioKeyGetHeldB();
        k.pressed = work->sioKeysA ? SioKeyGetPressedA() : SioKeyGetPressedB();
    } else {
        k.held = GetKeysHeld();
        k.pressed = GetKeysPressed();
        const int d = PortTakeDodge(k.held, BtlDorranFacingLeft(work));
        if (d) {
            work->tapTimers[d == KELDAN_KEY_LEFT ? 0 : 1] = 13;
            k.pressed |= u16(d);
        }
    }
    if (work->actor.badStatus == BAD_STATUS_CONFUSE) {
        k.held = SwapBtlDorranKeyBits(SwapBtlDorranKeyBits(k.held, KELDAN_KEY_LEFT, KELDAN_KEY_RIGHT), KELDAN_KEY_UP,
                                      KELDAN_KEY_DOWN);
        k.pressed = SwapBtlDorranKeyBits(SwapBtlDorranKeyBits(k.pressed, KELDAN_KEY_LEFT, KELDAN_KEY_RIGHT),
                                         KELDAN_KEY_UP, KELDAN_KEY_DOWN);
    }
    return k;
}

// A hit's dark points: +1 in the normal form, -5 in the dark form.
static void AddHitDarkPoints() { AddDarkPoints(BtlDorranIsDark() ? -5 : 1); }

static void HandleCardBroken(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    if (InSummonFlight(work)) {
        BackToOrigin(a);
        a->flags &= ~BTLOBJ_FLAG_NO_BREAK_POP;
        CreateBtlPopTask(a, BTL_POP_CARD_BREAK);
    }
    ResetAfterInterruption(work);
    if (BtlDorranIsDark() && gBtlWork->darkPoints >= 1) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_CARD_BROKEN);
    } else {
        EndDorranDarkMode(work);
        EnterBtlDorranState(work, BTL_DORRAN_STATE_CARD_BROKEN);
    }
}

static void HandleHazard(BtlDorranWork* work) {
    if (!(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION)) gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    SetBattleZoom(12, 256, gBtlWork->x2, gBtlWork->y2);
    ResetAfterInterruption(work);
    EnterBtlDorranState(work, BtlDorranIsDark() ? BTL_DORRAN_STATE_DARK_HAZARD : BTL_DORRAN_STATE_HAZARD);
}

static void StartCardAction(BtlDorranWork* work);

static void HandleReaction(BtlDorranWork* work, s32 r) {
    BtlObj* a = &work->actor;
    switch (r) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_GRAVITY:
            work->speed = 0;
            AddHitDarkPoints();
            EnterBtlDorranState(work, BtlDorranIsDark() ? BTL_DORRAN_STATE_DARK_HURT : BTL_DORRAN_STATE_HURT);
            break;
        case BTL_REACTION_HEALED:
            EnterBtlDorranState(work, BTL_DORRAN_STATE_IDLE);
            a->flags &= ~(BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_HURT);
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            EndDorranDarkMode(work);
            work->speed = 0;
            EnterBtlDorranState(work, BtlDorranSide(work)->ucEffect == 27 ? BTL_DORRAN_STATE_REVIVE
                                                                         : BTL_DORRAN_STATE_DEFEATED);
            break;
        case BTL_REACTION_CARD_BROKEN: HandleCardBroken(work); break;
        case BTL_REACTION_CARD_ACTION: StartCardAction(work); break;
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_WARPED:
            work->speed = 0;
            AddHitDarkPoints();
            EnterBtlDorranState(work, BtlDorranIsDark() ? BTL_DORRAN_STATE_DARK_STUNNED : BTL_DORRAN_STATE_STUNNED);
            break;
        case BTL_REACTION_HAZARD: HandleHazard(work); break;
        case BTL_REACTION_STOPPED:
            if (work->state == BTL_DORRAN_STATE_STOPPED) break;
            work->flags |= BTL_DORRAN_FLAG_PASS_THROUGH;
            work->speed = 0;
            a->vx = a->vy = 0;
            EnterBtlDorranState(work, BTL_DORRAN_STATE_STOPPED);
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// The card action and the move table.

static s32 ResolveMove(BtlDorranWork* work) {
    s32 out[MOVE_SLOTS] = {-1, -1, -1, -1, -1, -1};
    s32 move = IsVersus() ? ResolveLinkActiveCardsMove(out, work->mainSide ? LINK_SIDE_SELF : LINK_SIDE_PARTNER)
                          : ResolveActiveCardsMove(out);
    if (move != MOVE_STOCK_SEQUENCE) return move;
    BtlWork* side = BtlDorranSide(work);
    if (!(side->flags & BTL_FLAG_STOCK_SEQUENCE)) {
        side->flags |= BTL_FLAG_STOCK_SEQUENCE;
        side->stockMove = 0;
    }
    // The slots end at six: a sequence that runs past them carries no move.
    const s32 index = side->stockMove;
    side->stockMove++;
    return index >= 0 && index < MOVE_SLOTS ? out[index] : -1;
}

static void StartKing(BtlDorranWork* work, u8 level) {
    work->summonDesc = &gTaskDescSmnKing;
    work->variant[0] = level;
    EnterBtlDorranState(work, BTL_DORRAN_STATE_SUMMON_TAKEOFF);
}

void StartBtlDorranCardMove(BtlDorranWork* work, s32 move) {
    BtlObj* a = &work->actor;
    const bool dark = BtlDorranIsDark();
    const u32 m = u32(move);
    TraceBtlDorran("card action move %d", move);
    if (move == MOVE_WEAPON) {
        if (dark)
            StartBtlDorranDarkSlash(work);
        else
            StartBtlDorranCombo(work);
    } else if (move == MOVE_KING) {
        StartKing(work, 0);
    } else if (m == MOVE_KING_PAIR) {
        StartKing(work, 1);
    } else if (m == MOVE_KING_TRIPLE) {
        StartKing(work, 2);
    } else if (move == MOVE_DARK_MODE) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_MODE_START);
    } else if (move >= 47 && move <= 53) {
        work->variant[0] = u8(move - 47);
        EnterBtlDorranState(work, BTL_DORRAN_STATE_ITEM);
    } else if (move == 137) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DIVE);
    } else if (move == 138) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_FIREBALL);
    } else if (move == 139) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LIMIT);
    } else {
        SetBtlDorranState(work, dark ? BTL_DORRAN_STATE_DARK_IDLE : BTL_DORRAN_STATE_IDLE);
    }
    if (const BtlObj* t = BtlDorranSide(work)->actor2) {
        if (BtlDorranFacingLeft(work) && a->x < t->x) a->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        else if (!BtlDorranFacingLeft(work) && t->x < a->x) a->flags |= BTLOBJ_FLAG_FACING_LEFT;
    }
    AnimReset(&work->anim);
    work->speed = 0;
    a->vx = a->vy = 0;
}

static void StartCardAction(BtlDorranWork* work) {
    work->actor.collider.flags &= u16(~COLLIDER_FLAG_PASS_THROUGH);
    work->stateTimer = 0;
    BtlDorranSide(work)->flags &= ~(BTL_FLAG_DISMISS_SUMMONS | BTL_FLAG_PUSHING_EDGE);
    work->flags |= BTL_DORRAN_FLAG_PASS_THROUGH;
    StartBtlDorranCardMove(work, ResolveMove(work));
}

// ---------------------------------------------------------------------------
// The physics tail.

static void CountTapTimers(BtlDorranWork* work, const KeldanKeys* keys) {
    const u16 p = keys->pressed;
    if (p & KELDAN_KEY_LEFT) {
        work->tapTimers[0] = 13;
        work->tapTimers[1] = 0;
    } else if (p & KELDAN_KEY_RIGHT) {
        work->tapTimers[0] = 0;
        work->tapTimers[1] = 13;
    } else if (p & KELDAN_KEY_UP) {
        work->tapTimers[2] = 13;
        work->tapTimers[3] = 0;
    } else if (p & KELDAN_KEY_DOWN) {
        work->tapTimers[2] = 0;
        work->tapTimers[3] = 13;
    }
    for (u8& t : work->tapTimers)
        if (t) t--;
}

static void TouchColliders(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    Collider* c = &a->collider;
    if (!c->other || c->otherType == COLLIDER_TYPE_SLIPPERY) return;
    if (c->otherType == COLLIDER_TYPE_PLATFORM && (work->flags & BTL_DORRAN_FLAG_ON_PLATFORM)) {
        c->standFlags |= COLLIDER_STAND_OVER_PLATFORM;
        return;
    }
    if (work->flags & BTL_DORRAN_FLAG_PASS_THROUGH) return;
    a->x += c->pushX / 2;
    a->y += c->pushY / 2;
}

static void Land(BtlDorranWork* work, s32 ground) {
    work->vz = 0;
    work->actor.z = ground;
    BtlDorranSide(work)->flags &= ~BTL_FLAG_PLAYER_AIRBORNE;
}

static void FollowPlatformOrFall(BtlDorranWork* work, BtlWork* side, bool overPlatform, s32 ground) {
    BtlObj* a = &work->actor;
    Collider* c = &a->collider;
    if ((work->flags & BTL_DORRAN_FLAG_ON_PLATFORM) && side->platform && side->platform.get() == c->other.get()) {
        a->x += c->platformX - work->platformX;
        a->y += c->platformY - work->platformY;
        a->z += c->platformZ - work->platformZ;
        work->platformX = c->platformX;
        work->platformY = c->platformY;
        work->platformZ = c->platformZ;
    }
    if (a->z < ground) {
        side->platform = nullptr;
        if (work->flags & BTL_DORRAN_FLAG_ON_PLATFORM) {
            work->flags &= u16(~BTL_DORRAN_FLAG_ON_PLATFORM);
            if (work->state == BTL_DORRAN_STATE_IDLE) EnterBtlDorranState(work, BTL_DORRAN_STATE_AIRBORNE);
            if (work->state == BTL_DORRAN_STATE_DARK_IDLE) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_AIRBORNE);
        }
        return;
    }
    if (overPlatform) {
        if (!(work->flags & BTL_DORRAN_FLAG_ON_PLATFORM)) {
            work->platformX = c->platformX;
            work->platformY = c->platformY;
            work->platformZ = c->platformZ;
        }
        work->flags |= BTL_DORRAN_FLAG_ON_PLATFORM;
        side->platform = c->other;
    } else {
        work->flags &= u16(~BTL_DORRAN_FLAG_ON_PLATFORM);
        side->platform = nullptr;
    }
    Land(work, ground);
    if (work->state == BTL_DORRAN_STATE_AIRBORNE) EnterBtlDorranState(work, BTL_DORRAN_STATE_LAND);
    if (work->state == BTL_DORRAN_STATE_DARK_AIRBORNE) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LAND);
}

static void ClampToArena(BtlDorranWork* work, const KeldanKeys* keys, BtlWork* side) {
    BtlObj* a = &work->actor;
    if (a->flags & BTLOBJ_FLAG_IGNORE_BOUNDS) return;
    const u8 edge = ClampBattlePosition(&a->x, &a->y, -16, 0);
    if (edge == BATTLE_EDGE_TOP || edge == BATTLE_EDGE_BOTTOM) {
        a->vy = 0;
        side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    } else if (edge == BATTLE_EDGE_LEFT || edge == BATTLE_EDGE_RIGHT) {
        a->vx = 0;
        work->flags |= BTL_DORRAN_FLAG_AT_SIDE_EDGE;
        const u16 toward = edge == BATTLE_EDGE_LEFT ? KELDAN_KEY_LEFT : KELDAN_KEY_RIGHT;
        if (a->z == 0 && (keys->held & toward))
            side->flags |= BTL_FLAG_PUSHING_EDGE;
        else
            side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    } else {
        work->flags &= u16(~BTL_DORRAN_FLAG_AT_SIDE_EDGE);
        side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    }
    if (side->flags & BTL_FLAG_SUMMON_ACTIVE) side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    if ((side->flags & BTL_FLAG_PUSHING_EDGE) && work->mainSide) FocusBtlDorranCamera(work);
}

static void UpdatePhysics(BtlDorranWork* work, const KeldanKeys* keys) {
    BtlObj* a = &work->actor;
    BtlWork* side = BtlDorranSide(work);
    CountTapTimers(work, keys);
    if (a->badStatus != BAD_STATUS_BIND) {
        a->x += (gSineTable[work->angle] * work->speed) >> 8;
        a->y += -(gSineTable[work->angle + 64] * (work->speed >> 1)) >> 8;
    }
    TouchColliders(work);
    if (!(a->flags & BTLOBJ_FLAG_IGNORE_BOUNDS)) ApplyBattleBounds(&a->x, &a->y, &a->z, &a->floorZ);
    a->z += work->vz;
    work->vz += gBtlWork->gravity;
    const Collider* c = &a->collider;
    const bool overPlatform = c->standFlags & COLLIDER_STAND_OVER_PLATFORM;
    s32 ground = a->floorZ;
    if (overPlatform) {
        ground = c->platformZ;
        work->flags |= BTL_DORRAN_FLAG_OVER_PLATFORM;
        work->platformPriority = u16(-(((c->platformY + 0x400) >> 6) & 0xFFFC) - 4100);
    } else {
        work->flags &= u16(~BTL_DORRAN_FLAG_OVER_PLATFORM);
    }
    a->groundZ = ground;
    FollowPlatformOrFall(work, side, overPlatform, ground);
    DecayBtlKnockback(&a->x, &a->vx);
    DecayBtlKnockback(&a->y, &a->vy);
    ClampToArena(work, keys, side);
}

static void RunState(BtlDorranWork* work, const KeldanKeys* keys) {
    sStateEntered = 0;
    if (!RunBtlDorranDarkState(work, keys)) RunBtlDorranState(work, keys);
    if (!sStateEntered) work->stateTimer++;
}

static u8 task_btl_dorran_1(void* p, Task*) {
    BtlDorranWork* work = static_cast<BtlDorranWork*>(p);
    BtlObj* a = &work->actor;
    BtlWork* side = BtlDorranSide(work);
    if (!side) return 1;
    const u32 stateBefore = work->state;
    const s16 pointsBefore = gBtlWork->darkPoints;

    if (gBtlWork->phase == BTL_PHASE_END && (a->flags & BTLOBJ_FLAG_IN_CARD_ACTION)) BreakOffAtBattleEnd(work);
    if (CanLevelUp() && LevelUp()) CreateLevelUpEffectTask(a, &work->tasks);
    UpdateEnemyCardStatuses(work);
    const KeldanKeys keys = ReadKeys(work);

    if (work->state != BTL_DORRAN_STATE_ESCAPE && (side->flags & BTL_FLAG_ESCAPED)) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_ESCAPE);
        a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_IGNORE_BOUNDS;
    } else {
        HandleReaction(work, UpdateBtlObjReaction(a));
    }

    if (side->flags & BTL_FLAG_FIELD_HIDDEN) {
        if (work->state != BTL_DORRAN_STATE_FIELD_HIDDEN) {
            EndDorranDarkMode(work);
            EnterBtlDorranState(work, BTL_DORRAN_STATE_FIELD_HIDDEN);
        }
        work->flags &= u16(~BTL_DORRAN_FLAG_AFTERIMAGE);
        a->flags &= ~BTLOBJ_FLAG_HURT;
        a->vx = a->vy = 0;
        work->speed = 0;
    } else if (a->flags & BTLOBJ_FLAG_FREEZE_REQUEST) {
        a->flags &= ~BTLOBJ_FLAG_FREEZE_REQUEST;
        EnterBtlDorranFrozen(work);
    } else {
        work->flags &= u16(~BTL_DORRAN_FLAG_AFTERIMAGE);
        RunState(work, &keys);
    }

    UpdatePhysics(work, &keys);
    TaskPoolUpdate(&work->tasks);

    if ((work->state == BTL_DORRAN_STATE_CARD_BROKEN || work->state == BTL_DORRAN_STATE_DARK_CARD_BROKEN) &&
        (work->flags & BTL_DORRAN_FLAG_HIDDEN)) {
        Unhide(work);
        SetBtlDorranAnimation(work, work->state == BTL_DORRAN_STATE_CARD_BROKEN ? 9 : 14, 0);
        BackToOrigin(a);
    }
    if (a->badStatus != BAD_STATUS_STOP) work->gfx = AnimUpdate(&work->anim);
    ColliderSetPosition(&a->collider, a->x, a->y, a->z);
    work->frameCount++;
    if (work->state != stateBefore) TraceBtlDorran("state %u", unsigned(work->state));
    if (gBtlWork->darkPoints != pointsBefore) TraceBtlDorran("dark points %d", gBtlWork->darkPoints);
    return 1;
}

// ---------------------------------------------------------------------------
// Drawing and destruction.

void SaveBtlDorranAfterimage(BtlDorranWork* work, BtlDrawInfo* out) {
    const BtlObj* a = &work->actor;
    out->x = a->x;
    out->y = a->y;
    out->z = a->z;
    out->flags = BtlDorranFacingLeft(work) ? BTL_DRAW_INFO_FLAG_FACING_LEFT : 0;
    out->anim = work->anim;
    out->tileSrc = work->tiles2 ? work->tiles2->src.get() : nullptr;
    out->scale = gBtlWork->scale;
}

void DrawBtlDorranAfterimage(BtlDorranWork* work, const BtlDrawInfo* info) {
    const u16* gfx = info->anim.frames ? AnimGetGfx(&info->anim) : nullptr;
    if (!gfx || !work->tiles || !work->palette) return;
    u16 attrs;
    if (BgFxIsActive()) {
        attrs = GetBattleSpritePriorityFlags(work->actor.y);
    } else {
        gBldCnt = 0x0F10;
        SetBlendAlpha(6, 12);
        attrs = 0x804;
    }
    ObjAffine* affine = nullptr;
    if (info->flags & BTL_DRAW_INFO_FLAG_FACING_LEFT) {
        if (info->scale != 256) affine = AllocObjAffine(0, info->scale, info->scale, info->scale >= 256);
    } else if (info->scale == 256) {
        attrs |= SPRITE_FLAG_HFLIP;
    } else {
        const s32 s = gBtlWork->scale;
        affine = AllocObjAffine(0, -s, s, s >= 256);
    }
    s16 sx, sy;
    WorldToScreen(&sx, &sy, info->x, info->y, info->z);
    SetObjTileSource(work->tiles, info->tileSrc);
    DrawSprite(sx, sy, gfx, work->tiles, work->palette, affine, attrs, 0xFFF0);
}

static void task_btl_dorran_2(void* p) {
    BtlDorranWork* work = static_cast<BtlDorranWork*>(p);
    BtlObj* a = &work->actor;
    const BtlWork* side = BtlDorranSide(work);
    if (!side || (work->flags & BTL_DORRAN_FLAG_HIDDEN)) return;
    if (side->ucEffect == 19 && (work->mainSide ? (gFrameCounter & 1) != 0 : gFrameCounter % 120 < 60)) return;
    const bool left = BtlDorranFacingLeft(work);
    const s32 zoom = gBtlWork->scale;
    u16 flags = 0;
    s32 sx = zoom, sy = zoom;
    if (work->scaleX == 256 && work->scaleY == 256) {
        if (!left) {
            if (zoom == 256)
                flags |= SPRITE_FLAG_HFLIP;
            else
                sx = -zoom;
        }
    } else {
        sx = (work->scaleX * zoom) >> 8;
        if (!left) sx = -sx;
        sy = (zoom * work->scaleY) >> 8;
    }
    ObjAffine* affine = (sx != 256 || sy != 256) ? AllocObjAffine(0, sx, sy, sy >= 256) : nullptr;
    u16 priority;
    if (work->flags & BTL_DORRAN_FLAG_OVER_PLATFORM) {
        priority = work->platformPriority;
        if (a->collider.penetration > a->collider.radius)
            a->shadowPriority = u16(work->platformPriority | 2);
        else
            a->shadowPriority = a->groundZ != 0 ? 0 : 0xEFFF;
    } else {
        a->shadowPriority = 0xEFFF;
        priority = u16(-((a->y >> 6) & 0xFFFC) - 4100);
    }
    s16 x, y;
    WorldToScreen(&x, &y, a->x, a->y, a->z);
    if (StepHitFlash(a)) {
        if (work->palette)
            LoadObjPaletteBank(work->palette->index,
                               reinterpret_cast<const void*>(uintptr_t(KELDAN_HIT_FLASH_PALETTE_ADDR)));
        work->flags |= BTL_DORRAN_FLAG_HIT_FLASH;
    } else if (work->flags & BTL_DORRAN_FLAG_HIT_FLASH) {
        work->flags &= u16(~BTL_DORRAN_FLAG_HIT_FLASH);
        ReloadBtlDorranPalette(work);
    }
    if (work->gfx && work->tiles2 && work->palette)
        DrawSprite(x, y, work->gfx, work->tiles2, work->palette, affine, u16(flags | GetBattleSpritePriorityFlags(a->y)),
                   u16(priority | 1));
    if (work->flags & BTL_DORRAN_FLAG_AFTERIMAGE) {
        DrawBtlDorranAfterimage(work, &work->drawInfo[(work->drawCount & 1) ? 6 : 3]);
        work->drawCount++;
    }
    for (int i = 6; i > 0; i--) work->drawInfo[i] = work->drawInfo[i - 1];
    SaveBtlDorranAfterimage(work, &work->drawInfo[0]);
    TaskPoolDraw(&work->tasks);
}

static void task_btl_dorran_3(void* p) {
    BtlDorranWork* work = static_cast<BtlDorranWork*>(p);
    BtlObj* a = &work->actor;
    if (gBtlWork) gGameState.hp = gBtlWork->phase == BTL_PHASE_GAME_OVER ? gGameState.progression.maxHp : a->hp;
    ColliderUnregister(&a->collider);
    ReleaseBtlDorranPalette(work);
    if (work->tiles) ReleaseObjTiles(work->tiles);
    work->tiles = nullptr;
    TaskPoolDestroy(&work->tasks);
    BtlWork* side = gBtlWork ? BtlDorranSide(work) : nullptr;
    if (side && side->actor.get() == a) side->actor = nullptr;
}

extern const TaskDesc gTaskDescBtlDorran = {"task_btl_dorran", task_btl_dorran_0, task_btl_dorran_1,
                                            task_btl_dorran_2, task_btl_dorran_3, sizeof(BtlDorranWork)};
