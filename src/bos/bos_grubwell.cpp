// The dice boss of battle 155: the boss task, the fence, the stage picture
// and its three animated pieces.
#include "bos/bos_grubwell.h"

#include <cstdint>

#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_grubwell_sprites.h"
#include "bos/bos_map.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/btl_phase.h"
#include "btl/btl_prize.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl/prize_card.h"
#include "card/boss_card.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

// Runs a boss that walks a raised stage, along with the fence in front of it, the stage picture
// and the picture's animated tiles. Init starts the stage task in the battle's pool and the
// shadow, tile and fence tasks in the boss's own. Each frame Update turns hit reactions into a
// state, StepState acts on it, and Tail moves the boss and then runs the child tasks. The break
// count ties the pieces together: up to 2 it allows a dice throw and picks the fence's look, above
// 2 it opens the fence. These globals outlive the task, so Init clears the ones that trigger state
// changes.
GrubwellWork* sGrubwellWork = nullptr;
// Points into the boss task's own work, so it is valid only while that task lives; Destroy clears
// it.
BtlObj* gBosGrubwellActor = nullptr;
// 0 to 2 mean the fence is shut, and 1 and 2 also select its animation of the same id. Anything
// above 2 opens it, and SakuUpdate returns the count to 0 when the open time is used up.
u16 gBosGrubwellDiceBreakCount = 0;
// Length of the opening in fence updates, compared with the fence's openTimer. It is added to
// rather than set, and goes back to 0 when the fence shuts.
u16 gBosGrubwellSakuOpenTime = 0;
u8 gBosGrubwellDiceFace = 0;
// Raised when a face is ready to be acted on; Update answers by entering DICE_FACE and clears it,
// so one raise gives one face.
u8 gBosGrubwellDiceFaceReady = 0;
u8 gBosGrubwellGimmickCardDropped = 0;
// Ends WAIT_TASK with the ATTACK_HIT animation. It takes precedence over the knocked-down flag
// below when both are set.
u8 gBosGrubwellAttackHit = 0;
u8 gBosGrubwellTaskKnockedDown = 0;
u8 gBosGrubwellKnivesRetract = 0;
u8 gBosGrubwellKnivesMoveRight = 0;

namespace {

// World positions are 8.8 fixed point: the stage lies at y 552, its top at z -32 (negative is up),
// and the boss walks between x 160 and 336.
constexpr s32 kStageY = 0x22800, kStageZ = -0x2000, kStageXMin = 0xA000, kStageXMax = 0x15000;
// The fence stands at y 575. A player at 0x23EFF or less, one unit short of it, counts as being on
// the stage.
constexpr s32 kSakuY = 0x23F00, kPlayerOnStageY = 0x23EFF;
constexpr s32 kFenceX[3] = {0xA800, 0xF800, 0x14800};
// 23 tiles of 32 bytes each (16-colour tiles); all three fence sections share this one allocation.
constexpr u32 kSakuTileBytes = 736;
// The stage picture on the shared stage map, with the camera starting over the stage.
constexpr BosMapConfig sBosGrubwellBattleBackgroundDef = {
    AssetAddr(ASSET_BOS_GRUBWELL_BG_TILES),
    0x7F00,
    AssetAddr(ASSET_BOS_GRUBWELL_BG_PALETTE),
    0x140,
    {AssetAddr(ASSET_DEFAULT_BG_MAP), AssetAddr(ASSET_BOS_GRUBWELL_BG_MAP2), AssetAddr(ASSET_DEFAULT_BG_MAP),
     AssetAddr(ASSET_BOS_GRUBWELL_BG_MAPS)},
    0xF800,
    0x21000,
};
// The card value the boss asks for before a throw; the dice leave only once this value is the one
// shown.
constexpr u8 kCardValue = 8;

// Boss animations: the table offset (which animation of the set) and the id within it.
constexpr u16 kAnimBase[9] = {0, 1, 2, 2, 4, 7, 8, 8, 4};
// The id counts from the shifted table, so index 8 plays id 2 of the table moved on by 4, which is
// entry 6 of the whole set.
constexpr u16 kAnimId[9] = {0, 0, 0, 1, 0, 0, 0, 1, 2};
// Indices into kAnimBase and kAnimId. ANIM_DEFEAT is also the upper bound checked by
// SetGrubwellAnimation, so an animation added after it needs that check and both tables extended.
enum : s32 {
    ANIM_IDLE = 0,
    ANIM_WALK = 1,
    ANIM_THROW = 2,
    ANIM_HURT = 4,
    ANIM_ATTACK_HIT = 5,
    ANIM_FACE = 6,
    ANIM_FACE_END = 7,
    ANIM_DEFEAT = 8,
};

// Indexed by BosGrubwellState, so the order must follow the enum's values.
const char* const kStateNames[] = {"IDLE",   "CARD_ACTION",   "CARD_BROKEN", "HURT",       "DEFEATED",   "DICE_FACE",
                                   "SUMMON", "DICE_FACE_END", "WAIT_TASK",   "DICE_THROW", "ATTACK_HIT", "WALK"};
// Indexed by BosGrubwellDefeatStep, in the enum's order.
const char* const kDefeatSteps[] = {"DELAY", "BEGIN", "START_DEATH_FX", "DEATH_FX", "FLASH"};

const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

void TraceHp(const GrubwellWork* w) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_grubwell hp %d", unsigned(gFrameCounter), int(w->actor.hp));
}

// Entering the current state again still restarts its timer and animation, which is how a second
// hit restarts the hurt state. Only a real change is traced, and the range test keeps the name
// lookup inside kStateNames.
void To(GrubwellWork* w, s32 state) {
    if (w->state != state && PortHarnessTraceBattle() && state >= 0 && state <= BOS_GRUBWELL_STATE_WALK)
        PortLog("trace: frame %u boss task_bos_grubwell state %s", unsigned(gFrameCounter), kStateNames[state]);
    w->state = state;
    w->timer = 0;
    w->animationIndex = -1;  // a state entered anew starts its animation from the top
}

// A live task is not enough: the desc must match too, so a slot that now holds some other task is
// not mistaken for the one asked about.
bool Runs(const GbaPtr<Task>& t, const TaskDesc* desc) {
    return t.get() && IsTaskActive(t.get()) && t->desc.get() == desc;
}

const BtlObj* Player() { return gBtlWork ? gBtlWork->actor.get() : nullptr; }

// Sets moved but does not clear it, so one flag can gather the result of several calls.
void Clamp(s32* v, s32 lo, s32 hi, bool* moved) {
    if (*v < lo) *v = lo, *moved = true;
    if (*v > hi) *v = hi, *moved = true;
}

// Moves v 17 units towards zero without passing it: 40 becomes 23, then 6, then 0.
s32 Decay(s32 v) { return v > 17 ? v - 17 : v < -17 ? v + 17 : 0; }

// On failure the slot is left null, which Runs, DiceOrTaskActive and the WAIT_TASK state all read
// as a task that is not running.
void Create(GrubwellWork* w, GbaPtr<Task>* slot, const TaskDesc* desc, const void* arg) {
    *slot = TaskCreate(&w->tasks, desc, arg);
    if (!slot->get()) PortLog("battle: dice boss task %s not created", desc->name);
}

}  // namespace

void BosGrubwellTrace(const char* what) {
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u boss task_bos_grubwell %s", unsigned(gFrameCounter), what);
}

// --- interfaces ----------------------------------------------------------------

void SetGrubwellAnimation(GrubwellWork* w, s32 index, u16 flags) {
    // States call this every frame; the early return for an unchanged index lets the animation run
    // on instead of restarting each time. To restart one, set animationIndex to -1 first, as To
    // does.
    if (index == w->animationIndex || index < 0 || index > ANIM_DEFEAT) return;
    w->animationIndex = index;
    const GrubwellSpriteSet& s = kGrubwellSprites[GRUBWELL_SPRITE_BOSS];
    if (!GrubwellSpriteValid(GRUBWELL_SPRITE_BOSS)) return;
    const AnimTableEntry* table = static_cast<const AnimTableEntry*>(Rom(AssetAddr(s.anims))) + kAnimBase[index];
    // Started even on the same tables and id: a new index always plays from its first frame.
    w->anim.anims = table;
    w->anim.gfxTable = static_cast<const AnimGfxEntry*>(Rom(AssetAddr(s.gfx)));
    AnimStart(&w->anim, kAnimId[index], flags);
    SetObjTileSource(w->tiles, Rom(AssetAddr(s.tiles)));
}

// The stage has no depth for the boss: x is held to a range, but y is forced to the single value
// kStageY. Returns whether either was changed.
bool ClampGrubwellPosition(s32* x, s32* y) {
    bool moved = false;
    Clamp(x, kStageXMin, kStageXMax, &moved);
    if (*y != kStageY) *y = kStageY, moved = true;
    return moved;
}

// Only marks the objects, so the list is not altered while it is being walked. Kind 39 is passed
// over, and clearing hitFlags drops hits already recorded on the rest.
void BosGrubwellRemoveOtherEnemies() {
    if (!gBtlWork) return;
    for (BtlObj* o = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); o;
         o = static_cast<BtlObj*>(ListPoolNext(&o->node))) {
        if (o->kind == 39) continue;
        o->flags |= BTLOBJ_FLAG_WARP_PENDING;
        o->hitFlags = 0;
    }
}

void BosGrubwellApplyGimmick() {
    BosGrubwellRemoveOtherEnemies();
    gBosGrubwellGimmickCardDropped = 0;
    // With the fence shut, the count jumps straight to 3 from any lower value and 540 updates of
    // open time are added. With it already open, the gimmick adds no time.
    if (gBosGrubwellDiceBreakCount <= 2) {
        gBosGrubwellDiceBreakCount = 3;
        gBosGrubwellSakuOpenTime = u16(gBosGrubwellSakuOpenTime + 540);
    }
    BosGrubwellTrace("gimmick");
}

// Reports on the first die only, not the two followers. Runs is tested before the work is read,
// because the work may be cast to GrubwellDiceWork only if the task is a die.
u32 GetGrubwellDiceState() {
    const GrubwellWork* w = sGrubwellWork;
    if (!w || !Runs(w->dice, &gTaskDescBosGrubwellDice)) return BOS_GRUBWELL_DICE_STATE_NONE;
    return static_cast<const GrubwellDiceWork*>(w->dice->work.get())->state;
}

bool BosGrubwellIsActorPastSaku() {
    const BtlObj* p = Player();
    return p && p->y < kSakuY;
}

// Starts the attack for the rolled face, then leaves the boss in WAIT_TASK or SUMMON. While the
// fence is open it returns with the state unchanged, so DICE_FACE calls it again each frame until
// the count is back to 2 or less.
void BosGrubwellApplyDiceFace(GrubwellWork* w) {
    if (gBosGrubwellDiceBreakCount > 2) return;
    // Flags left from the previous attack would end WAIT_TASK on its first frame.
    gBosGrubwellAttackHit = 0;
    gBosGrubwellTaskKnockedDown = 0;
    // Stays -1 for faces that start a task; a value of 0 or more is the enemy kind to summon.
    s32 kind = -1;
    switch (gBosGrubwellDiceFace) {
        case BOS_GRUBWELL_DICE_FACE_DISK:
            To(w, BOS_GRUBWELL_STATE_WAIT_TASK);
            Create(w, &w->task, &gTaskDescBosGrubwellDisk, &w->actor);
            break;
        case BOS_GRUBWELL_DICE_FACE_KNIVES:
            To(w, BOS_GRUBWELL_STATE_WAIT_TASK);
            Create(w, &w->task, &gTaskDescBosGrubwellKnifereader, nullptr);
            break;
        case BOS_GRUBWELL_DICE_FACE_SUMMON_A: kind = 18; break;
        case BOS_GRUBWELL_DICE_FACE_SUMMON_B: kind = 17; break;
        case BOS_GRUBWELL_DICE_FACE_SUMMON_C: kind = 15; break;
        default:
            To(w, BOS_GRUBWELL_STATE_WAIT_TASK);
            Create(w, &w->task, &gTaskDescBosGrubwellKaihuku, w);
            break;
    }
    if (kind >= 0) {
        To(w, BOS_GRUBWELL_STATE_SUMMON);
        // One enemy at each end of the walk range, at y 576, just on the player's side of the
        // fence.
        SpawnEnemy(kind, kStageXMin, 0x24000, 0);
        SpawnEnemy(kind, kStageXMax, 0x24000, 0);
    }
}

// --- the boss --------------------------------------------------------------------

namespace {

// Runs once per hurt, on timer 0; the increment at the end stops a second launch. Twice the lift
// becomes upward speed, so a lift of 100 gives vz -200, and the knockback speed is split over x
// and y by the angle.
void StartHurt(GrubwellWork* w) {
    BtlObj* a = &w->actor;
    AnimReset(&w->anim);
    w->animationIndex = -1;
    SetGrubwellAnimation(w, ANIM_HURT, ANIM_FLAG_LOOP);
    w->vz = -(a->knockbackLift * 512 >> 8);
    w->vx = a->knockbackSpeed * (gSineTable[a->angle] * 375 >> 8) >> 8;
    w->vy = a->knockbackSpeed * (gSineTable[u32(a->angle) + 64] * -375 >> 8) >> 8;
    w->timer++;
}

void EnterDefeat(GrubwellWork* w) {
    To(w, BOS_GRUBWELL_STATE_DEFEATED);
    w->defeatStep = BOS_GRUBWELL_DEFEAT_STEP_DELAY;
    w->animationIndex = -1;
    SetGrubwellAnimation(w, ANIM_DEFEAT, 0);
}

// Unlike To, this keeps animationIndex, so the defeat animation plays on across the steps.
void DefeatTo(GrubwellWork* w, u32 step) {
    w->defeatStep = step;
    w->timer = 0;
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_grubwell state %s", unsigned(gFrameCounter), kDefeatSteps[step]);
}

// Returns 0 when the boss has gone.
u8 StepDefeat(GrubwellWork* w) {
    BtlObj* a = &w->actor;
    BtlWork* b = gBtlWork;
    switch (w->defeatStep) {
        case BOS_GRUBWELL_DEFEAT_STEP_DELAY:
            // The timer starts at 0, so the step changes on the second call.
            if (++w->timer >= 2) DefeatTo(w, BOS_GRUBWELL_DEFEAT_STEP_BEGIN);
            break;
        case BOS_GRUBWELL_DEFEAT_STEP_BEGIN:
            BeginBossDefeat(a);
            DefeatTo(w, BOS_GRUBWELL_DEFEAT_STEP_START_DEATH_FX);
            break;
        case BOS_GRUBWELL_DEFEAT_STEP_START_DEATH_FX:
            // Any fade still running must end first, since this step starts a fade of its own.
            if (FadeIsActive()) break;
            // Adding z to y gives the height on screen, and 0x2000 less puts the effect 32 pixels
            // above that point.
            BgFxStartBossDeath(a->x, a->y + a->z - 0x2000);
            // Sprite palettes are numbered after the 16 background ones, so sprite palette 3 is
            // passed as 19.
            if (const ObjPalette* p = w->palette.get()) SetBtlPaletteFadeExcluded(u8(p->index + 16), 0);
            FadeToAmount(0, b->fadeAmount, 8);
            DefeatTo(w, BOS_GRUBWELL_DEFEAT_STEP_DEATH_FX);
            break;
        case BOS_GRUBWELL_DEFEAT_STEP_DEATH_FX:
            if (++w->timer < 120) break;
            BgFxStartBossDeathFlash();
            DefeatTo(w, BOS_GRUBWELL_DEFEAT_STEP_FLASH);
            break;
        default: {
            if (BgFxIsActive()) break;
            // The prize card appears at the boss's x but at y 576, in front of the fence, and 100
            // pixels up.
            const s32 at[3] = {a->x, 0x24000, -0x6400};
            CreateBossPrizeCardTask(BtlPool(BTL_POOL_ACTORS), at);
            EndBossDefeat();
            DropBossPrizes(a);
            BosGrubwellTrace("gone");
            return 0;
        }
    }
    return 1;
}

// The face task is tested without a desc because its slot may hold the disk, the knives or the
// healing task.
bool DiceOrTaskActive(const GrubwellWork* w) {
    return Runs(w->dice, &gTaskDescBosGrubwellDice) || Runs(w->dice2, &gTaskDescBosGrubwellDice) ||
           Runs(w->dice3, &gTaskDescBosGrubwellDice) || (w->task.get() && IsTaskActive(w->task.get()));
}

// Returns whether the frame's state work ended early (the dice thrown or the gimmick used).
bool StepWalk(GrubwellWork* w) {
    BtlObj* a = &w->actor;
    SetGrubwellAnimation(w, ANIM_WALK, ANIM_FLAG_LOOP);
    w->timer++;
    // A throw is asked for only with the fence shut, no dice or attack running, no enemies counted
    // and no request pending. The random draw comes last, so it is made only when the rest holds,
    // and then succeeds about once in 100 frames.
    if (gBosGrubwellDiceBreakCount <= 2 && !DiceOrTaskActive(w) && gBtlWork->enemyTileCount <= 0 && !w->cardRequested &&
        GetRandom() % 100 == 0) {
        RequestBossCardValue(kCardValue);
        w->cardRequested = 1;
        w->timer = 0;
    }
    if (GetBossCardShownValue() != kCardValue) {
        // The request set the timer to 0, so if the wanted value is not shown by the 11th frame
        // after it, the request is dropped and the boss walks on.
        if (w->cardRequested && w->timer >= 11) {
            RequestBossCardRandom();
            w->cardRequested = 0;
        }
    } else if (w->cardRequested) {
        // A gimmick used while the card is showing cancels the throw and opens the fence instead.
        if (ConsumeGimmickFlag(0)) {
            BosGrubwellApplyGimmick();
            return true;
        }
        RequestBossCardRandom();
        w->cardRequested = 0;
        // diceFollower has to be set before each creation: 0 for the first die, whose state
        // GetGrubwellDiceState reports, and 1 for the other two.
        w->diceFollower = 0;
        Create(w, &w->dice, &gTaskDescBosGrubwellDice, w);
        w->diceFollower = 1;
        Create(w, &w->dice2, &gTaskDescBosGrubwellDice, w);
        Create(w, &w->dice3, &gTaskDescBosGrubwellDice, w);
        SetGrubwellAnimation(w, ANIM_THROW, ANIM_FLAG_LOOP);
        m4aSongNumStart(272);
        To(w, BOS_GRUBWELL_STATE_DICE_THROW);
        return true;
    }
    // Roughly one frame in 256 stops the walk. It must not happen during a request, because
    // StepIdle cancels a pending one when it goes back to walking.
    if ((GetRandom() & 0xFF) == 0 && !w->cardRequested) {
        To(w, BOS_GRUBWELL_STATE_IDLE);
        return false;
    }
    const bool left = a->flags & BTLOBJ_FLAG_FACING_LEFT;
    // One pixel per frame; on reaching an end the boss is set exactly on it and turned round.
    a->x += left ? -0x100 : 0x100;
    if (left && a->x <= kStageXMin) {
        a->x = kStageXMin;
        // Inverting the mask as a 64-bit value keeps the flags above bit 31.
        a->flags &= ~u64(BTLOBJ_FLAG_FACING_LEFT);
    } else if (!left && a->x >= kStageXMax) {
        a->x = kStageXMax;
        a->flags |= BTLOBJ_FLAG_FACING_LEFT;
    }
    return false;
}

void StepIdle(GrubwellWork* w) {
    SetGrubwellAnimation(w, ANIM_IDLE, ANIM_FLAG_LOOP);
    if (!AnimIsFinished(&w->anim)) return;
    // Tested once the idle animation has finished: bit 3 of the random number keeps the boss idle
    // half the time, and a running fade always does. The reset plays the animation again before
    // the next test.
    if ((GetRandom() & 8) || FadeIsActive()) {
        AnimReset(&w->anim);
        return;
    }
    To(w, BOS_GRUBWELL_STATE_WALK);
    SetGrubwellAnimation(w, ANIM_WALK, ANIM_FLAG_LOOP);
    if (w->cardRequested) {
        RequestBossCardRandom();
        w->cardRequested = 0;
    }
}

// Returns 0 when the boss has gone.
u8 StepState(GrubwellWork* w) {
    switch (w->state) {
        case BOS_GRUBWELL_STATE_IDLE: StepIdle(w); break;
        case BOS_GRUBWELL_STATE_WALK: StepWalk(w); break;
        case BOS_GRUBWELL_STATE_DICE_THROW:
            SetGrubwellAnimation(w, ANIM_THROW, ANIM_FLAG_LOOP);
            if (w->timer == 0) m4aSongNumStart(599);
            w->timer++;
            if (AnimIsFinished(&w->anim)) To(w, BOS_GRUBWELL_STATE_IDLE);
            break;
        case BOS_GRUBWELL_STATE_DICE_FACE:
            SetGrubwellAnimation(w, ANIM_FACE, 0);
            // Checked before the face is applied, and before Tail makes the same check, so that a
            // gimmick here also throws the face away and returns the boss to idle.
            if (ConsumeGimmickFlag(0)) {
                BosGrubwellApplyGimmick();
                To(w, BOS_GRUBWELL_STATE_IDLE);
            } else if (AnimIsFinished(&w->anim)) {
                BosGrubwellApplyDiceFace(w);
            }
            break;
        case BOS_GRUBWELL_STATE_SUMMON:
            if (++w->timer >= 30) To(w, BOS_GRUBWELL_STATE_DICE_FACE_END);
            break;
        case BOS_GRUBWELL_STATE_DICE_FACE_END:
            SetGrubwellAnimation(w, ANIM_FACE_END, 0);
            if (AnimIsFinished(&w->anim)) To(w, BOS_GRUBWELL_STATE_IDLE);
            break;
        case BOS_GRUBWELL_STATE_WAIT_TASK:
            // The order decides which result wins: a hit on the player, then a knocked-down
            // attack, then a task that has simply ended. A task that could not be created counts
            // as ended, so the boss does not wait for ever.
            if (gBosGrubwellAttackHit)
                To(w, BOS_GRUBWELL_STATE_ATTACK_HIT);
            else if (gBosGrubwellTaskKnockedDown)
                To(w, BOS_GRUBWELL_STATE_IDLE);
            else if (!w->task.get() || !IsTaskActive(w->task.get()))
                To(w, BOS_GRUBWELL_STATE_DICE_FACE_END);
            break;
        case BOS_GRUBWELL_STATE_ATTACK_HIT:
            gBosGrubwellAttackHit = 0;
            SetGrubwellAnimation(w, ANIM_ATTACK_HIT, ANIM_FLAG_LOOP);
            if (AnimIsFinished(&w->anim)) To(w, BOS_GRUBWELL_STATE_IDLE);
            break;
        case BOS_GRUBWELL_STATE_HURT:
            // Update sets the timer to 0 with every new hurt reaction, so each one launches the
            // boss again.
            if (w->timer == 0) StartHurt(w);
            if (AnimIsFinished(&w->anim)) {
                ClearBtlObjActionFlags(&w->actor);
                To(w, BOS_GRUBWELL_STATE_IDLE);
            }
            break;
        case BOS_GRUBWELL_STATE_DEFEATED: return StepDefeat(w);
        default: break;  // CARD_ACTION, CARD_BROKEN: stand
    }
    return 1;
}

// Moves the boss, then runs the child tasks so they see its new position, and last publishes that
// position to the battle work. It runs in every state, including the card states that skip
// StepState.
void Tail(GrubwellWork* w) {
    BtlObj* a = &w->actor;
    BtlWork* b = gBtlWork;
    AnimUpdate(&w->anim);
    a->z += w->vz;
    w->vz += 66;
    // Gravity also acts on a standing boss: from z -0x2000 a vz of 66 gives -0x1FBE, which is
    // below the stage top, so z is put back and the speed cleared within the same frame.
    if (a->z >= -0x1FFF) {
        a->z = kStageZ;
        w->vz = 0;
    }
    a->x += w->vx;
    w->vx = Decay(w->vx);
    a->y += w->vy / 2;
    w->vy = Decay(w->vy);
    // y returns to kStageY here whatever vy has added, so knockback shifts the boss only in x and
    // z.
    ClampGrubwellPosition(&a->x, &a->y);
    ColliderSetPosition(&a->collider, a->x, kStageY, a->z);
    TaskPoolUpdate(&w->tasks);
    if (ConsumeGimmickFlag(0)) BosGrubwellApplyGimmick();
    b->bossX = a->x;
    b->bossY = a->y;
    b->bossZ = a->z;
}

void Init(GrubwellWork* w) {
    BtlWork* b = gBtlWork;
    sGrubwellWork = w;
    // The stage goes into the battle's pool rather than w->tasks, so Destroy does not take it down
    // with the boss.
    if (!TaskCreate(&b->taskPools[1], &gTaskDescBosGrubwellMap, &sBosGrubwellBattleBackgroundDef))
        PortLog("battle: dice boss stage not created");
    w->state = BOS_GRUBWELL_STATE_IDLE;
    w->timer = 0;
    gBosGrubwellDiceFaceReady = gBosGrubwellGimmickCardDropped = 0;
    gBosGrubwellSakuOpenTime = 0;
    gBosGrubwellDiceBreakCount = 0;
    gBosGrubwellAttackHit = gBosGrubwellTaskKnockedDown = 0;
    w->cardRequested = 0;
    w->diceFollower = 0;
    w->defeatStep = BOS_GRUBWELL_DEFEAT_STEP_DELAY;
    gBosGrubwellActor = &w->actor;
    SetBattleBounds(128, 368, 576, 632);
    InitEnemyBtlObj(&w->actor, &kGrubwellBossKind, kStageXMax, kStageY, kStageZ);
    w->actor.groundZ = kStageZ;
    w->actor.flags |= BTLOBJ_FLAG_FACING_LEFT;
    // The boss starts out of reach; from here on SakuUpdate decides when it can be hit.
    SetBtlObjUnhittable(&w->actor, 1);
    w->vx = w->vy = w->vz = 0;
    const GrubwellSpriteSet& s = kGrubwellSprites[GRUBWELL_SPRITE_BOSS];
    w->palette = LoadObjPalette(Rom(AssetAddr(s.palette)), 32);
    w->palette2 = LoadObjPalette(Rom(AssetAddr(ASSET_HIT_FLASH_PALETTE)), 32);
    AnimInit(&w->anim, nullptr, nullptr);
    w->tiles = nullptr;
    if (GrubwellSpriteValid(GRUBWELL_SPRITE_BOSS)) {
        w->tiles = AllocObjTiles(GrubwellSpriteMaxTileBytes(GRUBWELL_SPRITE_BOSS, 0, 10), Rom(AssetAddr(s.tiles)));
        AnimInit(&w->anim, static_cast<const AnimTableEntry*>(Rom(AssetAddr(s.anims))),
                 static_cast<const AnimGfxEntry*>(Rom(AssetAddr(s.gfx))));
    } else {
        PortLog("battle: dice boss animation tables refused");
    }
    // Must come before the call below: if the index were already 0, ANIM_IDLE would count as
    // playing and not be started.
    w->animationIndex = -1;
    SetGrubwellAnimation(w, ANIM_IDLE, ANIM_FLAG_LOOP);
    // Seven places: the shadow, the animated tiles, the fence, three dice and one attack task.
    // Another child task needs a larger pool.
    TaskPoolInit(&w->tasks, 7);
    TaskCreate(&w->tasks, &gTaskDescBosShadow, &w->actor);
    TaskCreate(&w->tasks, &gTaskDescBosGrubwellMapanime, nullptr);
    TaskCreate(&w->tasks, &gTaskDescBosGrubwellSaku, w);
    w->dice = w->dice2 = w->dice3 = w->task = nullptr;
    b->bossX = w->actor.x;
    b->bossY = w->actor.y;
    b->bossZ = w->actor.z;
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_grubwell state %s", unsigned(gFrameCounter), kStateNames[w->state]);
    TraceHp(w);
}

// Once DEFEATED, no reaction or dice face can change the state. The two card reactions skip both
// the face check and StepState, so a ready face stays pending until a later frame.
u8 Update(GrubwellWork* w) {
    BtlObj* a = &w->actor;
    const s16 hpBefore = a->hp;
    bool toTail = false;
    switch (UpdateBtlObjReaction(a)) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            if (w->state != BOS_GRUBWELL_STATE_DEFEATED) To(w, BOS_GRUBWELL_STATE_HURT);
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            if (w->state != BOS_GRUBWELL_STATE_DEFEATED) EnterDefeat(w);
            break;
        case BTL_REACTION_CARD_BROKEN:
            if (w->state != BOS_GRUBWELL_STATE_DEFEATED) To(w, BOS_GRUBWELL_STATE_CARD_BROKEN), toTail = true;
            break;
        case BTL_REACTION_CARD_ACTION:
            if (w->state != BOS_GRUBWELL_STATE_DEFEATED) To(w, BOS_GRUBWELL_STATE_CARD_ACTION), toTail = true;
            break;
        default: break;
    }
    if (a->hp != hpBefore) TraceHp(w);
    if (!toTail) {
        if (gBosGrubwellDiceFaceReady && w->state != BOS_GRUBWELL_STATE_DEFEATED) {
            To(w, BOS_GRUBWELL_STATE_DICE_FACE);
            gBosGrubwellDiceFaceReady = 0;
        }
        // The boss has gone, so Tail must not move it or publish its position again.
        if (!StepState(w)) return 0;
    }
    Tail(w);
    return 1;
}

void Draw(GrubwellWork* w) {
    BtlObj* a = &w->actor;
    // StepHitFlash is called first so that the flash advances on every draw, even in defeat, when
    // its palette is not used.
    ObjPalette* pal = StepHitFlash(a) && w->state != BOS_GRUBWELL_STATE_DEFEATED ? w->palette2.get() : w->palette.get();
    s16 sx, sy;
    WorldToScreen(&sx, &sy, a->x, a->y, a->z);
    u16 flags = GetBattleSpritePriorityFlags(a->y);
    if (!(a->flags & BTLOBJ_FLAG_FACING_LEFT)) flags |= SPRITE_FLAG_HFLIP;
    // Each pixel of y lowers the sort key by 4. The stage's y 552 gives 0xE75C, while the fence's
    // y 575 gives 0xE700, the fixed key used in SakuDrawAt.
    const u16 key = u16((-((a->y >> 6) & 0xFFFC) - 4100) & 0xFFFF);
    if (const u16* gfx = AnimGetGfx(&w->anim)) DrawSprite(sx, sy, gfx, w->tiles, pal, nullptr, flags, key);
    TaskPoolDraw(&w->tasks);
}

void Destroy(GrubwellWork* w) {
    ReleaseEnemyBtlObj(&w->actor);
    ReleaseObjGfx(&w->tiles, &w->palette);
    ReleaseObjPalette(w->palette2);
    w->tiles = nullptr;
    w->palette = w->palette2 = nullptr;
    // The child tasks go before the global pointers are cleared, so they can still reach the boss
    // while they are being destroyed.
    TaskPoolDestroy(&w->tasks);
    // Cleared only if it still points at this boss, so that another instance's pointer is left
    // alone.
    if (sGrubwellWork == w) sGrubwellWork = nullptr;
    if (gBosGrubwellActor == &w->actor) gBosGrubwellActor = nullptr;
}

// --- the fence -------------------------------------------------------------------

void SakuChange(GrubwellSakuWork* s, u16 id) {
    if (s->anim.anims.get() && id < kGrubwellSprites[GRUBWELL_SPRITE_SAKU].animCount) AnimStart(&s->anim, id, 0);
}

// Starts with the shut picture, id 0, at rest. The fence's own pool has one place, for the
// explosion die.
void SakuInit(void* work, const void* arg) {
    GrubwellSakuWork* s = static_cast<GrubwellSakuWork*>(work);
    const GrubwellSpriteSet& set = kGrubwellSprites[GRUBWELL_SPRITE_SAKU];
    s->grubwell = static_cast<GrubwellWork*>(const_cast<void*>(arg));
    s->tiles = nullptr;
    AnimInit(&s->anim, nullptr, nullptr);
    if (GrubwellSpriteValid(GRUBWELL_SPRITE_SAKU)) {
        s->tiles = AllocObjTiles(kSakuTileBytes, Rom(AssetAddr(set.tiles)));
        AnimInit(&s->anim, static_cast<const AnimTableEntry*>(Rom(AssetAddr(set.anims))),
                 static_cast<const AnimGfxEntry*>(Rom(AssetAddr(set.gfx))));
        AnimStart(&s->anim, 0, 0);
    } else {
        PortLog("battle: dice boss fence animation tables refused");
    }
    s->palette = LoadObjPalette(Rom(AssetAddr(set.palette)), 32);
    s->openTimer = 0;
    TaskPoolInit(&s->tasks, 1);
    s->task = nullptr;
    s->closePending = 0;
}

// Without animation tables the fence counts as finished, so it can still open and shut on time.
bool SakuAnimDone(const GrubwellSakuWork* s) { return !s->anim.anims.get() || AnimIsFinished(&s->anim); }

// Opening: once the count passes 2 the current animation plays to its end, then openTimer runs up
// to the open time. Shutting: the count returns to 0, any explosion die finishes, and animation 3
// plays and gives way to id 0.
u8 SakuUpdate(void* work, Task*) {
    GrubwellSakuWork* s = static_cast<GrubwellSakuWork*>(work);
    GrubwellWork* w = s->grubwell;
    const BtlObj* p = Player();
    const bool onStage = p && p->y <= kPlayerOnStageY;
    if (gBosGrubwellDiceBreakCount > 2 && SakuAnimDone(s)) {
        if (s->openTimer < gBosGrubwellSakuOpenTime) {
            if (s->openTimer == 0) {
                BtlMapStartShake();
                BosGrubwellTrace("fence OPEN");
            }
            s->openTimer++;
            // The near limit drops from 576 to 552, which lets the player walk past the fence onto
            // the stage.
            SetBattleBounds(128, 368, 552, 632);
            // Decided again each frame: the boss can be hit only while the player is on the stage,
            // not merely while the fence is open.
            if (w) SetBtlObjUnhittable(&w->actor, onStage ? 0 : 1);
        } else if (!w || w->state != BOS_GRUBWELL_STATE_DEFEATED) {
            s->closePending = 1;
            gBosGrubwellDiceBreakCount = 0;
            s->openTimer = 0;
            gBosGrubwellSakuOpenTime = 0;
            if (w) SetBtlObjUnhittable(&w->actor, 1);
            BosGrubwellTrace("fence SHUT");
            // A player still on the stage is met by the explosion die; if nobody is there, the
            // fence shuts straight away.
            if (onStage) {
                s->task = TaskCreate(&s->tasks, &sTaskDescBosGrubwellExplosiondice, w);
                if (!s->task.get()) PortLog("battle: dice boss explosion die not created");
            }
        }
    }
    // Read after the creation above, so a die started this frame already holds back the narrower
    // bounds and the shutting animation.
    const bool taskActive = s->task.get() && IsTaskActive(s->task.get());
    if (gBosGrubwellDiceBreakCount <= 2 && !taskActive) {
        SetBattleBounds(128, 368, 576, 632);
        const u16 id = s->anim.animId;
        if (gBosGrubwellDiceBreakCount == 1 || gBosGrubwellDiceBreakCount == 2) {
            // Changing only on a new id keeps the animation from being restarted every frame.
            if (id != gBosGrubwellDiceBreakCount) SakuChange(s, gBosGrubwellDiceBreakCount);
        } else if (s->closePending) {
            SakuChange(s, 3);
            s->closePending = 0;
        }
    }
    if (s->anim.anims.get()) {
        // Taken before the update so the end of the animation is noticed once and the sound plays
        // once.
        const bool wasDone = AnimIsFinished(&s->anim);
        const bool shutting = gBosGrubwellDiceBreakCount == 0 && s->anim.animId == 3 && !taskActive;
        // With the count at 1 or 2 the chosen animation is not advanced; it holds its starting
        // picture until the fence opens.
        if (gBosGrubwellDiceBreakCount > 2 || shutting) AnimUpdate(&s->anim);
        if (!wasDone && AnimIsFinished(&s->anim)) {
            m4aSongNumStart(597);
            if (s->anim.animId == 3) SakuChange(s, 0);
        }
    }
    TaskPoolUpdate(&s->tasks);
    return 1;
}

void SakuDrawAt(GrubwellSakuWork* s, s32 x, u16 flags) {
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, kSakuY, kStageZ);
    if (const u16* gfx = AnimGetGfx(&s->anim))
        DrawSprite(sx, s16(sy + 1), gfx, s->tiles, s->palette, nullptr, flags, 0xE700);
    TaskPoolDraw(&s->tasks);
}

// The three sections are one animation drawn at three x positions, so they move in step.
void SakuDraw(void* work) {
    GrubwellSakuWork* s = static_cast<GrubwellSakuWork*>(work);
    const u16 flags = GetBattleSpritePriorityFlags(kSakuY);
    for (s32 x : kFenceX) SakuDrawAt(s, x, flags);
}

void SakuDestroy(void* work) {
    GrubwellSakuWork* s = static_cast<GrubwellSakuWork*>(work);
    ReleaseObjGfx(&s->tiles, &s->palette);
    TaskPoolDestroy(&s->tasks);
}

// --- the stage picture -------------------------------------------------------------

constexpr s32 kViewYMin = 0x1DC00, kViewYMax = 0x22800;

// The shared stage map's start, from the config the task is created with.
static_assert(sizeof(GrubwellMapWork) == sizeof(BosMapWork));
// The shared init writes a BosMapWork into this task's memory, so the two work types must stay the
// same size.
void MapInit(void* work, const void* arg) { gTaskDescBosMap.init(work, arg); }

u8 MapUpdate(void*, Task*) {
    BosCameraBounds bounds = BosArenaCameraBounds();
    // Replaces only the vertical limits, with y 476 to 552, to keep the stage in view; the arena's
    // horizontal limits stay.
    bounds.yLo = kViewYMin;
    bounds.yHi = kViewYMax;
    BosStepCamera(bounds);
    const BtlWork* b = gBtlWork;
    // Turns the 8.8 view position into whole map pixels: a viewY of 0x22800 is 552 and scrolls the
    // map to 288.
    ScrollBgMapTo(0, s16(b->viewX / 256 + 8), s16(b->viewY / 256 - 264));
    return 1;
}

// --- the animated pieces ---------------------------------------------------------------

constexpr BosMapanimeFrame kMapanimeFrames[5] = {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}};

// Fills each definition on first use, with frames as the sign that it is done; i must be below 3.
// The pieces go to 0x7C00, 0x7D00 and 0x7E00, so a copySize of 0x100 makes them adjoin without
// overlapping.
const BosMapanimeDef* MapanimeDef(u32 i) {
    static BosMapanimeDef defs[3];
    static const AssetId kTiles[3] = {ASSET_BOS_GRUBWELL_MAPANIME0_TILES, ASSET_BOS_GRUBWELL_MAPANIME1_TILES,
                                      ASSET_BOS_GRUBWELL_MAPANIME2_TILES};
    BosMapanimeDef& d = defs[i];
    if (!d.frames.get()) {
        d.frames = kMapanimeFrames;
        d.frameCount = 5;
        d.tiles = static_cast<const u8*>(Rom(AssetAddr(kTiles[i])));
        d.destOffset = u16(0x7C00 + 0x100 * i);
        d.copySize = 0x100;
        d.frameSize = 0x300;
        d.bg = 0;
    }
    return &d;
}

void MapanimeInit(void* work, const void*) {
    GrubwellMapanimeWork* m = static_cast<GrubwellMapanimeWork*>(work);
    for (u32 i = 0; i < 3; i++) BosMapanimeInit(&m->anims[i], MapanimeDef(i));
}

u8 MapanimeUpdate(void* work, Task*) {
    GrubwellMapanimeWork* m = static_cast<GrubwellMapanimeWork*>(work);
    if (gBosGrubwellDiceBreakCount > 2) return 1;
    u8 defer = 0;
    // The count is also the first piece still animated: at 0 all three run, at 1 the last two, at
    // 2 only the last. defer is handed from one piece to the next, so their order matters.
    for (u32 i = gBosGrubwellDiceBreakCount; i < 3; i++) defer = BosMapanimeUpdate(&m->anims[i], MapanimeDef(i), defer);
    return 1;
}

void MapanimeNothing(void*) {}

}  // namespace

// These four adapt the typed functions to the void pointers of TaskDesc; each relies on the work
// being sizeof(GrubwellWork), as the desc below states.
static void task_bos_grubwell_0(void* work, const void*) { Init(static_cast<GrubwellWork*>(work)); }
static u8 task_bos_grubwell_1(void* work, Task*) { return Update(static_cast<GrubwellWork*>(work)); }
static void task_bos_grubwell_2(void* work) { Draw(static_cast<GrubwellWork*>(work)); }
static void task_bos_grubwell_3(void* work) { Destroy(static_cast<GrubwellWork*>(work)); }

extern const TaskDesc gTaskDescBosGrubwell = {"task_bos_grubwell", task_bos_grubwell_0, task_bos_grubwell_1,
                                              task_bos_grubwell_2, task_bos_grubwell_3, sizeof(GrubwellWork)};
extern const TaskDesc gTaskDescBosGrubwellMap = {"task_bos_grubwell_map", MapInit, MapUpdate, nullptr, nullptr,
                                                 sizeof(GrubwellMapWork)};
extern const TaskDesc gTaskDescBosGrubwellMapanime = {
    "task_bos_grubwell_mapanime", MapanimeInit, MapanimeUpdate, MapanimeNothing, MapanimeNothing,
    sizeof(GrubwellMapanimeWork)};
extern const TaskDesc gTaskDescBosGrubwellSaku = {"task_bos_grubwell_saku", SakuInit, SakuUpdate, SakuDraw, SakuDestroy,
                                                  sizeof(GrubwellSakuWork)};
