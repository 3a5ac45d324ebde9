// The pit-lurker boss of battle 152: its step-timed animations, attacks,
// reactions, drawing and defeat.
#include "bos/bos_pc.h"

#include <cstdint>

#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_prize.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl/prize_card.h"
#include "engine_data.h"
#include "game_state.h"
#include "gba/memory.h"
#include "lib/m4a.h"
#include "main.h"
#include "pallet.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "records/event_state.h"
#include "story_trace.h"

namespace {

constexpr EmyKind kKind = {36, 256, 16, 8, 128, 0, 0};
// The resting place in world units with eight fraction bits: x 368, y 340, z -8. Negative z is up.
constexpr s32 kAnchorX = 0x17000, kAnchorY = 0x15400, kAnchorZ = -0x800;
constexpr u64 kBossObjFlag = 0x400;
constexpr u16 kBg = 1;
// Cycles 0, 1, 2 and back to 0. The fourth entry covers an index masked to 3, which returns to 0.
constexpr u8 kPaletteCycleNext[4] = {1, 2, 0, 0};
// The standalone size is also the distance between the two tile sets, which lie one after the
// other.
constexpr s32 kLayerTileBytes = 2720, kStandaloneTileBytes = 1024;

// Beam targets, with rows chosen by the player's y and columns by x. Targets nearer the boss take
// fewer steps, 16 against 48. In the middle row each column has the same far target.
constexpr PcShot kShots[3][3] = {
    {{0x8000, 0x13500, 48, 0x200}, {0xE800, 0x13500, 24, 0x200}, {0x12D00, 0x13500, 16, 0x200}},
    {{0x8000, 0x15300, 48, 0x200}, {0x8000, 0x15300, 48, 0x200}, {0x8000, 0x15300, 48, 0x200}},
    {{0x8000, 0x17100, 48, 0x200}, {0xE800, 0x17100, 24, 0x200}, {0x12D00, 0x17100, 16, 0x200}},
};
// Starting x and y of the four platforms: (184, 312), (280, 312), (176, 368) and (272, 368). The
// player starts on the first.
constexpr s32 kFltStart[4][2] = {{0xB800, 0x13800}, {0x11800, 0x13800}, {0xB000, 0x17000}, {0x11000, 0x17000}};

// Indexed by the state value, so the order must match the enum. The two tables below depend on
// their own values in the same way.
const char* const kStateNames[] = {"IDLE", "ATTACK", "BREAK", "HURT", "DEFEATED", "REACTION", "INACTIVE", "EVENT"};
const char* const kAnimNames[] = {"IDLE",       "REACTION_SHORT", "REACTION_MID", "REACTION_LONG", "UNUSED_SLAM",
                                  "SLAM_BACK",  "GIMMICK_SLAM",   "BEAM",         "TACKLE",        "SLAM_MID",
                                  "SLAM_FRONT", "DEFEAT",         "EVENT_POSE",   "EVENT"};
const char* const kDefeatNames[] = {"BEGIN", "CLEAR_FLOATS", "SET_DEFEATED", "END"};

template <typename T>
const T* Rom(u32 address) {
    return GBA_PTR(const T, address);
}

bool Tracing() { return PortHarnessTraceBattle(); }
void Trace(const char* what, const char* name) {
    if (Tracing()) PortLog("trace: frame %u boss task_bos_pc %s %s", unsigned(gFrameCounter), what, name);
}

// A bad cartridge record is reported once per battle program run.
bool sLoggedStep, sLoggedList, sLoggedCmd;
// The flag is set at the first report, since the callers run every frame and a bad record would
// otherwise flood the log.
void LogOnce(bool* logged, const char* what, u32 value) {
    if (*logged) return;
    *logged = true;
    PortLog("battle: pit-lurker %s %u skipped", what, unsigned(value));
}

BtlObj* Player() { return gBtlWork ? gBtlWork->actor.get() : nullptr; }
// True as well for BOS_PC_GIMMICK_FOREVER, which the story event and the defeat use.
bool GimmickRuns(const PcWork* w) { return w->shared.gimmickTimer > 0; }

// The step at `i` of the list at `list`, or null when unreadable.
const PcAnimStep* StepAt(u32 list, s32 i) {
    if (!list || i < 0) return nullptr;
    const PcAnimStep* s = Rom<PcAnimStep>(list) + i;
    // List addresses come from game data, so each step is checked before it is read.
    if (!IsGameRecord(s)) {
        LogOnce(&sLoggedStep, "step list", list);
        return nullptr;
    }
    return s;
}

// A FRAME step whose picture or list is out of range is skipped.
bool StepUsable(const PcAnimStep* s) {
    if (s->gfxSet >= 0 && s->gfxSet < BOS_PC_GFX_SET_COUNT && s->cmdList >= 0 && s->cmdList < BOS_PC_CMD_LIST_COUNT)
        return true;
    // Packs both numbers into one value, with the picture in the upper 16 bits: picture 3 with
    // list 7 logs 196615.
    LogOnce(&sLoggedStep, "step with picture/list", u32(s->gfxSet) << 16 | u16(s->cmdList));
    return false;
}

// The step now shown, or null when none is shown.
const PcAnimStep* ShownStep(const PcWork* w) {
    // Uses animFrame, the last step that settled, and not animIndex. When an animation has ended,
    // animIndex rests on the END step while the final picture is still shown.
    const PcAnimStep* s = StepAt(w->animSteps, w->animFrame);
    return s && s->op == PC_ANIM_OP_FRAME && StepUsable(s) ? s : nullptr;
}

// A command list checked whole: its commands (END excluded) or 0 when bad.
s32 CmdListLength(s16 index, const PcSpriteCmd** out) {
    *out = nullptr;
    if (index < 0 || index >= BOS_PC_CMD_LIST_COUNT) return 0;
    const u32* table = Rom<u32>(AssetAddr(ASSET_BOS_PC_SPRITE_CMD_LISTS));
    if (!IsGameRecord(table + index)) return 0;
    const PcSpriteCmd* c = Rom<PcSpriteCmd>(table[index]);
    // The limit is inclusive so that a list of exactly BOS_PC_MAX_CMDS commands can still have its
    // END read. A list with no END by then is refused as a whole.
    for (s32 n = 0; n <= BOS_PC_MAX_CMDS; n++) {
        if (!IsGameRecord(c + n)) break;
        if (c[n].flags & PC_SPRITE_CMD_END) {
            *out = c;
            return n;
        }
    }
    LogOnce(&sLoggedList, "command list", u32(index));
    return 0;
}

bool CmdUsable(const PcSpriteCmd& c, s32 k) {
    // Only the first two commands may be standalone, because BosPcDraw uses the command's position
    // to pick one of two tile sets.
    bool ok = (c.flags & PC_SPRITE_CMD_STANDALONE) ? c.gfxIndex < BOS_PC_STANDALONE_FRAME_COUNT && k < 2
                                                   : c.gfxIndex < BOS_PC_LAYER_FRAME_COUNT;
    ok = ok && c.layer >= 0 && c.layer < BOS_PC_LAYER_COUNT;
    if (!ok) LogOnce(&sLoggedCmd, "sprite command", u32(c.flags) << 8 | c.gfxIndex);
    return ok;
}

void SetState(PcWork* w, s16 state) {
    if (w->state != state) Trace("state", kStateNames[state]);
    w->state = state;
    // The step restarts even when the state stays the same, so a second hit during HURT begins the
    // hurt again.
    w->step = 0;
}

void TraceHp(const PcWork* w) {
    if (Tracing()) PortLog("trace: frame %u boss task_bos_pc hp %d", unsigned(gFrameCounter), int(w->body.hp));
}

// --- states ----------------------------------------------------------------------

void RunIdle(PcWork* w) {
    BtlWork* b = gBtlWork;
    // Harmless on every frame, as BosPcSetAnim does nothing when the list is already playing.
    BosPcSetAnim(w, BOS_PC_ANIM_IDLE);
    w->cardDelay--;
    bool playerCard = b->flags & BTL_FLAG_PLAYER_CARD_ACTION;
    if (w->cardDelay < 0) {
        if (playerCard) {
            // The player's card is still in action, so the boss tries again five frames later.
            w->cardDelay = 4;
        } else {
            RequestEnemyCardUse(&w->body);
            // Waits longer at high health. A full ratio of 256 gives 4 * 60 + 360 = 600 frames,
            // half gives 480, and below a quarter it is 360.
            w->cardDelay = s16((w->shared.hpRatio >> 6) * 60 + 360);
        }
        return;
    }
    // Near zero health the divisor is zero: every frame is a counter chance.
    s16 every = s16(w->shared.hpRatio >> 4);
    // At full health every 16th count is a counter chance, at half health every 8th. The first
    // test must come first, because it keeps the remainder from dividing by zero.
    bool due = every <= 0 || w->cardDelay % every == 0;
    if (due && playerCard && BosPcCounterCard(w->shared.hpRatio, u16(GetRandom() >> 7))) RequestEnemyCardUse(&w->body);
}

// Carries out what the shown step asks for: its hit box, then its event. RunAttack calls this on
// every frame the step is shown, so an event that must happen once needs its own guard.
void RunEvent(PcWork* w, const PcAnimStep* s) {
    const PcSpriteCmd* cmds;
    s32 n = CmdListLength(s->cmdList, &cmds);
    if (n == 0) return;
    if (s->anchorCmd >= n) {
        LogOnce(&sLoggedCmd, "anchor command", s->anchorCmd);
        return;
    }
    const PcSpriteCmd& c = cmds[s->anchorCmd];
    // The hit point is relative to one sprite command of the picture, so it follows the drawn
    // limb. The command's height is added to y here and taken from z below, leaving their sum
    // unchanged.
    s32 hx = (s->hitX + c.x) * 256 + w->x, hy = (s->hitY + c.y + c.height) * 256 + w->y;
    // A step with all three half sizes zero has no hit box.
    if (s->hitHalfX || s->hitHalfY || s->hitHalfZ)
        ApplyAttackBox(246, hx, hy, (s->hitZ - c.height) * 256, s->hitHalfX, s->hitHalfY, s->hitHalfZ);
    const BtlObj* p = Player();
    switch (s->event) {
        case PC_ANIM_EVENT_IMPACT_SMALL:
        case PC_ANIM_EVENT_IMPACT_BIG:
            // A running shake shows that this impact has already been handled, so the sound and
            // effect don't repeat on each frame of the step.
            if (BosPcFldGetShake() != 0) break;
            m4aSongNumStart(528);
            BosPcFldStartShake(s->event == PC_ANIM_EVENT_IMPACT_SMALL ? 1 : 0);
            BgFxStartGroundImpact(hx, hy - 0x1800);
            break;
        case PC_ANIM_EVENT_SHRINK_FLOATS:
            // Platforms don't shrink while a gimmick runs. Update also restores them when one
            // starts.
            if (!GimmickRuns(w)) w->shared.fltShrunk = 1;
            break;
        case PC_ANIM_EVENT_BEAM: {
            s32 px = p ? p->x >> 8 : 0, py = p ? p->y >> 8 : 0;
            // For a player at (230, 340), y is in the middle band of 324 to 353 and x in 197 to
            // 265, which picks kShots[1][1]. A missing player counts as (0, 0) and gets the first
            // entry.
            const PcShot& shot = kShots[py < 324 ? 0 : py <= 353 ? 1 : 2][px < 197 ? 0 : px < 266 ? 1 : 2];
            BgFxStartPcShot(w->body.x - 0xC00, w->body.y, w->body.z, shot.targetX, shot.targetY, -0x1000, 247,
                            shot.steps, shot.targetScale);
            m4aSongNumStart(614);
            break;
        }
        case PC_ANIM_EVENT_TACKLE_HIT:
            // Hits around the second body, as BosPcPlaceBodies left it at the end of the previous
            // update.
            if (ApplyAttackBox(248, w->body2.x - 0x2000, w->body2.y, w->body2.z, 20, 16, 24)) m4aSongNumStart(584);
            break;
        case PC_ANIM_EVENT_TACKLE_SOUND: m4aSongNumStart(613); break;
        default: break;
    }
}

// Picks the attack on the first call, runs the shown step's event while the animation plays, and
// goes back to idle once animTimer turns negative.
void RunAttack(PcWork* w) {
    if (w->step == 0) {
        const BtlObj* p = Player();
        s32 px = p ? p->x >> 8 : 0, py = p ? p->y >> 8 : 0;
        u16 anim = BosPcChooseAttack(px, py, GetRandom(), w->shared.fltShrunk, GimmickRuns(w));
        w->animSteps = 0;  // restart even when the same attack comes twice
        BosPcSetAnim(w, anim);
        Trace("attack", kAnimNames[anim]);
        w->step = 1;
    }
    if (w->animTimer >= 0) {
        if (const PcAnimStep* s = ShownStep(w)) RunEvent(w, s);
        return;
    }
    ClearBtlObjActionFlags(&w->body);
    SetState(w, BOS_PC_STATE_IDLE);
    // Running idle at once selects its animation in this same frame.
    RunIdle(w);
}

void RunBreak(PcWork* w) {
    // Update counts this down by one per frame.
    w->shared.fltStopTimer = 240;
    // Draws 2049 to 2560 succeed, which is 512 out of 2561, or about one in five.
    if ((gGameState.flags & GAME_FLAG_DORRAN) && !GimmickRuns(w) && GetRandom() % 2561 >= 2049)
        DropGimmickCard(0, w->x, w->y, w->z);
    ClearBtlObjActionFlags(&w->body);
    SetState(w, BOS_PC_STATE_IDLE);
}

// Matches every third id from 2 to 65: 2, 5, 8 and so on. 65 passes because 63 divides by 3.
bool FinisherAttack(s32 id) { return id >= 2 && id <= 65 && (id - 2) % 3 == 0; }

void RunHurt(PcWork* w) {
    if (w->step == 0) {
        // The hit is saved on the first call because the choice below is made only on the 17th.
        w->hitAttack = w->body.hitAttack;
        w->hitFlags = w->body.hitFlags;
        w->step = 1;
        return;
    }
    if (w->step < 16) {
        w->step++;
        return;
    }
    ClearBtlObjActionFlags(&w->body);
    if (w->hitFlags & ATTACK_FLAG_ELEMENT_FIRE) {
        // Fire attack 68 gives the long reaction, 67 the middle one, and any other fire hit the
        // short one.
        w->reactionAnim = w->hitAttack == 68 ? 3 : w->hitAttack == 67 ? 2 : 1;
        SetState(w, BOS_PC_STATE_REACTION);
    } else if (FinisherAttack(w->hitAttack) && !GimmickRuns(w) && (GetRandom() & 0x300) == 0x300) {
        // A finisher causes the short reaction one time in four, when both tested random bits are
        // set, and only outside a gimmick.
        w->reactionAnim = 1;
        SetState(w, BOS_PC_STATE_REACTION);
    } else {
        // A plain hit cuts the wait for the next card to a quarter, so 400 frames become 100 and
        // the boss answers sooner.
        w->cardDelay = s16(w->cardDelay / 4);
        SetState(w, BOS_PC_STATE_IDLE);
    }
}

void RunReaction(PcWork* w) {
    BosPcSetAnim(w, u16(w->reactionAnim));
    if (w->animTimer >= 0) {
        // React sets hurtTimer to 16 when a hit lands during a reaction. The body's action flags
        // are released on the 16th call after it, while the animation plays on.
        if (w->hurtTimer == 1) ClearBtlObjActionFlags(&w->body);
        if (w->hurtTimer > 0) w->hurtTimer--;
        return;
    }
    w->cardDelay = 180;
    // The animation ended before the hurt timer did, so the flags must be released here.
    if (w->hurtTimer > 0) {
        ClearBtlObjActionFlags(&w->body);
        w->hurtTimer = 0;
    }
    SetState(w, BOS_PC_STATE_IDLE);
}

// Plays the defeat in steps over several frames: start, wait for the platforms to sink, drop the
// prizes, mark the boss defeated, then tell the battle core. Each step waits in place until its
// condition holds.
void RunDefeat(PcWork* w) {
    BtlWork* b = gBtlWork;
    s16 before = w->step;
    switch (w->step) {
        case BOS_PC_DEFEAT_STEP_BEGIN:
            BeginBossDefeat(&w->body);
            ReleaseObjPalette(w->palette2);
            // Cleared so that Destroy doesn't release it again. BosPcDraw falls back to the normal
            // palette.
            w->palette2 = nullptr;
            SetBtlObjUnhittable(&w->body, 1);
            SetBtlObjUnhittable(&w->body2, 1);
            b->flags |= BOS_PC_FLOOR_SAFE_FLAG;
            // Keeps Update setting the floor-safe flag for the rest of the battle. Without it the
            // flag would be cleared on the next frame.
            w->shared.gimmickTimer = BOS_PC_GIMMICK_FOREVER;
            BosPcSetAnim(w, BOS_PC_ANIM_DEFEAT);
            m4aSongNumStart(332);
            m4aSongNumStart(717);
            w->step = BOS_PC_DEFEAT_STEP_CLEAR_FLOATS;
            break;
        case BOS_PC_DEFEAT_STEP_CLEAR_FLOATS: {
            // Read before the loop removes anything, so the prizes come at the earliest one frame
            // after the last of the first three platforms is gone.
            bool othersGone = !w->flt[0].get() && !w->flt[1].get() && !w->flt[2].get();
            bool held3 = false;
            for (int i = 0; i < 4; i++) {
                Task* t = w->flt[i].get();
                if (!t) continue;
                // A platform is removed only when it is under water, and its pointer is cleared
                // because the task no longer exists.
                if (BosPcFltIsSubmerged(t)) {
                    TaskKill(BtlPool(BTL_POOL_ACTORS), t);
                    w->flt[i] = nullptr;
                } else if (i == 3) {
                    held3 = true;
                }
            }
            if (held3 || !othersGone) break;
            const s32 at[3] = {0x11400, 0x15300, -0x5C00};
            CreateBossPrizeCardTask(BtlPool(BTL_POOL_ACTORS), at);
            DropBossPrizes(&w->body);
            if (Task* f = w->fld.get()) BosPcFldEnableObject(f, true);
            w->step = BOS_PC_DEFEAT_STEP_SET_DEFEATED;
            break;
        }
        case BOS_PC_DEFEAT_STEP_SET_DEFEATED:
            w->defeated = 1;
            w->step = BOS_PC_DEFEAT_STEP_END;
            break;
        default:
            // Once: the battle core counts every call as a defeat finished.
            if (w->step == BOS_PC_DEFEAT_STEP_END) {
                EndBossDefeat();
                // One past END is a resting value in which nothing more happens.
                w->step = BOS_PC_DEFEAT_STEP_END + 1;
            }
            break;
    }
    // The last resting value has no name in kDefeatNames, so it must not be looked up.
    if (w->step != before && w->step <= BOS_PC_DEFEAT_STEP_END) Trace("state", kDefeatNames[w->step]);
}

void RunState(PcWork* w) {
    switch (w->state) {
        case BOS_PC_STATE_IDLE: RunIdle(w); break;
        case BOS_PC_STATE_ATTACK: RunAttack(w); break;
        case BOS_PC_STATE_BREAK: RunBreak(w); break;
        case BOS_PC_STATE_HURT: RunHurt(w); break;
        case BOS_PC_STATE_REACTION: RunReaction(w); break;
        case BOS_PC_STATE_DEFEATED: RunDefeat(w); break;
        // The event and inactive states have no logic of their own; BosPcUpdateAnim alone moves
        // them.
        default: break;
    }
}

// Returns true when the reaction ran the state itself.
bool React(PcWork* w) {
    // A defeated boss or one in a story event takes no reactions.
    if (w->state == BOS_PC_STATE_DEFEATED || w->state == BOS_PC_STATE_EVENT) return false;
    s16 hp = w->body.hp;
    s32 r = UpdateBtlObjReaction(&w->body);
    if (w->body.hp != hp) TraceHp(w);
    switch (r) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            if (w->state == BOS_PC_STATE_REACTION) {
                // A hit doesn't restart a reaction already playing. It only arms the timer that
                // RunReaction counts down, and returning false lets that reaction continue this
                // frame.
                w->hurtTimer = 16;
                // Three times in four, when either tested bit is set, the hit also drops a gimmick
                // card.
                if (!GimmickRuns(w) && (GetRandom() & 0x300) != 0) DropGimmickCard(0, w->x, w->y, w->z);
                return false;
            }
            SetState(w, BOS_PC_STATE_HURT);
            break;
        // The battle core leaves the body intangible at 0 hp after a gravity
        // hit: without this the battle never ends.
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED: SetState(w, BOS_PC_STATE_DEFEATED); break;
        case BTL_REACTION_CARD_BROKEN: SetState(w, BOS_PC_STATE_BREAK); break;
        case BTL_REACTION_CARD_ACTION: SetState(w, BOS_PC_STATE_ATTACK); break;
        default: return false;
    }
    // The new state takes its first step in the same frame, and true tells Update not to run it a
    // second time.
    RunState(w);
    return true;
}

// --- the task --------------------------------------------------------------------------

const u16 kBlankMap[2048] = {};

// Sets up either a battle or a story event. A null argument means battle, with four platforms and
// the player on the first. Otherwise the argument is the event's task pool, no platforms are made,
// and the boss holds its event pose.
void Init(PcWork* w, const void* arg) {
    BtlWork* b = gBtlWork;
    TaskPool* eventPool = static_cast<TaskPool*>(const_cast<void*>(arg));
    sLoggedStep = sLoggedList = sLoggedCmd = false;
    w->fld = TaskCreate(BtlPool(BTL_POOL_HUD), &gTaskDescBosPcFld, nullptr);
    if (!w->fld.get()) PortLog("battle: no pit-lurker arena");
    w->state = BOS_PC_STATE_IDLE;
    w->step = 0;
    w->cardDelay = 600;
    w->hurtTimer = w->reactionAnim = 0;
    w->defeated = 0;
    // Update keeps the player at or left of x 336, in front of the boss.
    w->actorMaxX = 0x15000;
    w->x = kAnchorX;
    w->y = kAnchorY;
    w->z = kAnchorZ;
    w->flash = 0;
    // No flash value equals -1, so the first draw always loads the background palette.
    w->prevFlash = -1;
    w->shared = PcShared{};
    w->animSteps = BosPcAnimAddr(BOS_PC_ANIM_IDLE);
    w->animIndex = w->animFrame = 0;
    w->animTimer = 1;
    // Matches no step, so the first draw loads the background picture.
    w->bgFrame = -1;
    w->paletteCycle = 1;
    w->paletteIndex = 0;
    w->paletteTimer = 1;
    InitEnemyBtlObj(&w->body, &kKind, kAnchorX, kAnchorY, kAnchorZ);
    w->body.flags |= BTLOBJ_FLAG_FACING_LEFT | kBossObjFlag;
    InitEnemyBtlObj(&w->body2, &kKind, kAnchorX, kAnchorY, kAnchorZ - 0x1000);
    w->body2.flags |= BTLOBJ_FLAG_FACING_LEFT;
    SetBtlObjParent(&w->body2, &w->body);
    ColliderInit(&w->collider, COLLIDER_TYPE_BOSS, 32, 56);
    // The boss's body is drawn on this background layer, which stays empty until BosPcDraw loads a
    // picture.
    LoadBgMap(kBg, kBlankMap, sizeof kBlankMap);
    w->tiles = LoadObjTiles(Rom<u8>(AssetAddr(ASSET_BOS_PC_LAYER_TILES)), kLayerTileBytes);
    for (int k = 0; k < 2; k++)
        w->tiles2[k] = LoadObjTiles(Rom<u8>(AssetAddr(ASSET_BOS_PC_STANDALONE_TILES) + k * kStandaloneTileBytes),
                                    kStandaloneTileBytes);
    w->palette = LoadObjPalette(Rom<u16>(AssetAddr(ASSET_BOS_PC_OBJ_PALETTE)), 96);
    w->palette2 = LoadObjPalette(Rom<u16>(AssetAddr(ASSET_HIT_FLASH_PALETTE)), 32);
    SetBtlPaletteFadeExcluded(0, 1);
    for (auto& f : w->flt) f = nullptr;
    w->acd = nullptr;
    if (arg) {
        w->state = BOS_PC_STATE_EVENT;
        w->shared.gimmickTimer = BOS_PC_GIMMICK_FOREVER;
        w->shared.forceRipple = 1;
        w->shared.inEvent = 1;
        w->animSteps = 0;
        BosPcSetAnim(w, BOS_PC_ANIM_EVENT_POSE);
    }
    bool poolArg = eventPool != nullptr;
    if (!poolArg) {
        for (u8 i = 0; i < 4; i++) {
            // Each platform gets a pointer to the boss's shared block, so PcWork must outlive the
            // platform tasks.
            const PcFltInit init = {i, 0, u32(kFltStart[i][0]), u32(kFltStart[i][1]), u32(-0x800), &w->shared};
            w->flt[i] = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBosPcFlt, &init);
        }
        s32 x = kFltStart[0][0], y = kFltStart[0][1], z = -0x800;
        // Without platform 0 the player starts where it would have been.
        if (Task* f = w->flt[0].get()) BosPcFltGetPosition(f, &x, &y, &z);
        // Starts the player 0x400 above the platform.
        SetBattleActorPosition(x, y, z - 0x400);
    }
    w->acd = TaskCreate(poolArg ? eventPool : BtlPool(BTL_POOL_ACTORS), &gTaskDescBosPcAcd, &w->shared);
    if (poolArg) SetBattleActorPosition(0xFE00, 0x15D00, 0);
    // The bodies must be placed first, since the next lines publish their position to the battle.
    BosPcPlaceBodies(w);
    b->bossX = w->body.x;
    b->bossY = w->body.y;
    b->bossZ = w->body.z;
    b->bossPriorityOffset = -10;
    Trace("state", kStateNames[w->state]);
    TraceHp(w);
}

// Advances the animation first, so that events come from the current step. Then it runs the
// timers, the reaction or state, and finally the body positions, which depend on the step now
// shown.
u8 Update(PcWork* w) {
    BtlWork* b = gBtlWork;
    BosPcUpdateAnim(w);
    if (w->paletteCycle) {
        // The timer restarts at 1, so the palette changes every seventh update.
        if (w->paletteTimer >= 7) {
            w->paletteIndex = kPaletteCycleNext[w->paletteIndex & 3];
            w->paletteTimer = 0;
        }
        w->paletteTimer++;
    }
    if (ConsumeGimmickFlag(0)) {
        w->shared.fltShrunk = 0;
        // The countdown below runs in this same update, so the timer leaves it at 600.
        w->shared.gimmickTimer = 601;
        Trace("gimmick", "start");
    }
    if (w->shared.fltStopTimer > 0) w->shared.fltStopTimer--;
    if (w->shared.gimmickTimer > 0) {
        if (Task* a = w->acd.get()) BosPcAcdSetOff(a, true);
        b->flags |= BOS_PC_FLOOR_SAFE_FLAG;
        // BOS_PC_GIMMICK_FOREVER lies above this limit and never counts down, while ordinary
        // values do.
        if (w->shared.gimmickTimer <= BOS_PC_GIMMICK_FOREVER - 2) w->shared.gimmickTimer--;
    } else {
        if (Task* a = w->acd.get()) BosPcAcdSetOff(a, false);
        b->flags &= ~BOS_PC_FLOOR_SAFE_FLAG;
    }
    BtlObj* p = Player();
    if (p && !(p->flags & BTLOBJ_FLAG_IGNORE_BOUNDS) && p->x > w->actorMaxX) p->x = w->actorMaxX;
    if (!React(w)) RunState(w);
    BosPcPlaceBodies(w);
    ColliderSetPosition(&w->body.collider, w->body.x, w->body.y, w->body.z);
    // The wide collider follows the second body in x and y but stays at ground height: the
    // anchor's z of -0x800 plus 0x800 is 0.
    ColliderSetPosition(&w->collider, w->body2.x, w->body2.y, w->z + 0x800);
    b->bossX = w->body.x;
    b->bossY = w->body.y;
    b->bossZ = w->body.z;
    // Health as a fraction of 256: full is 256 and half is 128. Platforms, card delays and counter
    // chances can then share one scale, and a maximum of 0 gives 0 without dividing.
    w->shared.hpRatio = w->body.maxHp > 0 ? s16(w->body.hp * 256 / w->body.maxHp) : 0;
    return 1;
}

void Destroy(PcWork* w) {
    ReleaseEnemyBtlObj(&w->body);
    ReleaseEnemyBtlObj(&w->body2);
    ColliderUnregister(&w->collider);
    ReleaseObjTiles(w->tiles);
    for (auto& t : w->tiles2) ReleaseObjTiles(t), t = nullptr;
    ReleaseObjPalette(w->palette);
    // RunDefeat may have released this palette already.
    if (w->palette2.get()) ReleaseObjPalette(w->palette2);
    w->tiles = nullptr;
    w->palette = w->palette2 = nullptr;
    w->paletteCycle = 0;
}

}  // namespace

u32 BosPcAnimAddr(u16 index) {
    // Address 0 stands for no animation, and the callers of the step functions treat it so.
    if (index >= BOS_PC_ANIM_COUNT) return 0;
    const u32* table = Rom<u32>(AssetAddr(ASSET_BOS_PC_ANIMS));
    return IsGameRecord(table + index) ? table[index] : 0;
}

void BosPcSetAnim(PcWork* w, u16 index) {
    u32 list = BosPcAnimAddr(index);
    // A list that is already current isn't restarted. A caller that wants it from the beginning
    // sets animSteps to 0 first, as RunAttack does.
    if (list == w->animSteps) return;
    w->animSteps = list;
    w->animIndex = w->animFrame = w->animTimer = 0;
    // The new list may show the same step number as the old one, so the picture must be forced to
    // load.
    w->bgFrame = -1;
}

// Moves the current step's clock on by one and passes over steps that are finished or unusable. A
// step of duration 3 is shown for counts 1, 2 and 3; count 4 goes to the next step at count 1.
// animTimer -1 means the animation has ended, and it stays so until BosPcSetAnim.
void BosPcUpdateAnim(PcWork* w) {
    if (w->animTimer < 0 || !w->animSteps) return;
    s32 t = w->animTimer + 1, i = w->animIndex;
    // A list of skipped steps that loops would never settle: give up after a
    // few hundred looks and end the animation.
    for (int looks = 0; looks < 512; looks++) {
        const PcAnimStep* s = StepAt(w->animSteps, i);
        // An unreadable step or an unknown operation ends the animation just as END does.
        if (!s || s->op == PC_ANIM_OP_END || s->op > PC_ANIM_OP_END) {
            w->animIndex = s16(i);
            w->animTimer = -1;
            return;
        }
        if (s->op == PC_ANIM_OP_LOOP) {
            i = 0;
            w->animIndex = 0;
            w->animTimer = 0;
            t = 1;
            continue;
        }
        w->animTimer = s16(t);
        // A step of duration 0 fails at once, since the count starts at 1.
        if (StepUsable(s) && t <= s->duration) {
            w->animFrame = s16(i);
            return;
        }
        i++;
        w->animIndex = s16(i);
        w->animTimer = 0;
        t = 1;
    }
    w->animTimer = -1;
}

bool BosPcIsAnimDone(const PcWork* w) {
    if (!w->animSteps) return true;
    // Tests animIndex, which moves on to the END step, whereas animFrame stays on the last
    // picture.
    const PcAnimStep* s = StepAt(w->animSteps, w->animIndex);
    return !s || s->op == PC_ANIM_OP_END;
}

void BosPcStartEventAnim(Task* task) {
    // The name is checked before the task's work is cast, because another kind of task would hold
    // a different structure.
    if (!task || !IsTaskActiveNamed(task, "task_bos_pc")) return;
    PcWork* w = static_cast<PcWork*>(task->work.get());
    EVT_TRACE("story: boss signal 943");
    BosPcSetAnim(w, BOS_PC_ANIM_EVENT);
    // Settles the first step now, without waiting for the next Update.
    BosPcUpdateAnim(w);
}

// Chooses by the player's position in whole units. Right of 265 the boss slams the lane the player
// is in, or one time in four uses the gimmick slam if the platforms are unshrunk and no gimmick
// runs. Further left it fires the beam, except at x 176 to 265 and y 324 to 354, where three draws
// in four give the tackle: (200, 340) with draw 0x100 tackles.
u16 BosPcChooseAttack(s32 px, s32 py, u16 draw, bool shrunk, bool gimmick) {
    if (px > 265) {
        if ((draw & 3) == 3 && !shrunk && !gimmick) return BOS_PC_ANIM_GIMMICK_SLAM;
        return py > 353 ? BOS_PC_ANIM_SLAM_FRONT : py >= 324 ? BOS_PC_ANIM_SLAM_MID : BOS_PC_ANIM_SLAM_BACK;
    }
    if (px < 176 || py < 324 || py > 354) return BOS_PC_ANIM_BEAM;
    return (draw & 0x300) ? BOS_PC_ANIM_TACKLE : BOS_PC_ANIM_BEAM;
}

// The threshold falls with health: 160 + 96 = 256 at full, 176 at half and 96 near zero. The same
// draw therefore counters more often as the boss weakens.
bool BosPcCounterCard(s16 hpRatio, u16 r) { return s32(r) > ((s32(hpRatio) * 40960) >> 16) + 96; }

void BosPcPlaceBodies(PcWork* w) {
    const PcAnimStep* s = ShownStep(w);
    const PcSpriteCmd* cmds;
    // With no step shown, command list 0 stands in, so the body still has a sensible place.
    s32 n = CmdListLength(s ? s->cmdList : 0, &cmds);
    s32 sx = 0, sy = 6;
    for (s32 k = 0; k < n; k++)
        if (cmds[k].flags & (PC_SPRITE_CMD_BODY_A | PC_SPRITE_CMD_BODY_B)) sx += cmds[k].x, sy += cmds[k].y;
    // Halving the sums gives the midpoint of the two body parts, and the starting 6 lowers it by
    // 3. Parts at (10, -40) and (20, -20) give (15, -27). The vertical part goes into z, while y
    // stays at the anchor.
    s32 mx = sx / 2, my = sy / 2;
    w->body.x = w->x + mx * 256;
    w->body.y = w->y;
    w->body.z = w->z + my * 256;
    if (s && (s->body2X || s->body2Y || s->body2Z)) {
        w->body2.x = w->x + s->body2X * 256;
        w->body2.y = w->y + s->body2Y * 256;
        w->body2.z = w->z + s->body2Z * 256;
    } else {
        // A step with no second-body offset at all uses this resting place above the anchor.
        w->body2.x = w->x;
        w->body2.y = w->y;
        w->body2.z = w->z - 0xC00;
    }
}

void BosPcDraw(PcWork* w) {
    const PcAnimStep* s = ShownStep(w);
    if (!s) return;
    BtlWork* b = gBtlWork;
    s32 shakeX = 0, shakeY = 0;
    if (w->shared.inEvent && gEventState) {
        shakeX = gEventState->shakeX * 256;
        shakeY = gEventState->shakeY * 256;
    }
    // The defeated test comes first, so the flash is no longer stepped after the defeat.
    w->flash = !w->defeated && StepHitFlash(&w->body) ? 1 : 0;
    // The body is partly background and partly sprites, so a flash has to swap both palettes. The
    // background one is copied only when the flash changes.
    if (w->flash != w->prevFlash) {
        const u16* bank = Rom<u16>(AssetAddr(w->flash ? ASSET_HIT_FLASH_PALETTE : ASSET_BOS_PC_BG_PALETTES));
        if (IsGameDataRange(bank, 32, 2)) LoadPalette(bank, GbaPtrFrom(BG_PLTT), 32);
        w->prevFlash = w->flash;
    }
    ObjPalette* pal = (w->flash && w->palette2.get()) ? w->palette2.get() : w->palette.get();
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->x - shakeX, w->y - shakeY, w->z);
    // The layers are rebuilt from the command list on every draw.
    for (PcOam& o : w->oam) o.count = 0;
    const PcSpriteCmd* cmds;
    s32 n = CmdListLength(s->cmdList, &cmds);
    const u32* standalone = Rom<u32>(AssetAddr(ASSET_BOS_PC_STANDALONE_FRAMES));
    const u32* layered = Rom<u32>(AssetAddr(ASSET_BOS_PC_LAYER_FRAMES));
    for (s32 k = 0; k < n; k++) {
        const PcSpriteCmd& c = cmds[k];
        if (!CmdUsable(c, k)) continue;
        if (c.flags & PC_SPRITE_CMD_STANDALONE) {
            if (!IsGameRecord(standalone + c.gfxIndex)) continue;
            const u16* frame = Rom<u16>(standalone[c.gfxIndex]);
            // A frame is a count followed by 6 bytes per piece, so 3 pieces need 20 bytes. The
            // whole length is checked before drawing.
            if (!IsGameRecord(frame) || !IsGameDataRange(frame, 2u + 6u * frame[0], 2)) continue;
            s32 depth = w->y + c.layer * 1024 - 0x3300;
            DrawSprite(s16(sx + c.x), s16(sy + c.y), frame, w->tiles2[k].get(), pal, nullptr,
                       GetBattleSpritePriorityFlags(depth), u16(-4099 - ((depth >> 6) & 0xFFFC)));
            continue;
        }
        if (!IsGameRecord(layered + c.gfxIndex)) continue;
        const PcSpriteDef* d = Rom<PcSpriteDef>(layered[c.gfxIndex]);
        if (!IsGameRecord(d)) continue;
        s32 top = s8(d->attr0 & 0xFF) + c.y + sy + 7;
        // Pieces outside the screen's height are dropped, since an 8-bit sprite y would wrap and
        // show them at the other edge.
        if (top < 0 || top > 174) continue;
        PcOam& o = w->oam[c.layer];
        if (o.count >= BOS_PC_MAX_LAYER_PIECES) {
            LogOnce(&sLoggedCmd, "layer over full", u32(c.layer));
            continue;
        }
        u16* a = &o.attr[1 + 3 * o.count];
        // Stored 64 lower, and the layer is drawn 64 higher, so small negative positions fit in 8
        // bits: -10 is stored as 54 and lands at sy - 10. The upper bits are attributes and must
        // be kept.
        a[0] = u16((d->attr0 & 0xFF00) | ((d->attr0 + c.y + 64) & 0xFF));
        a[1] = u16((d->attr1 & 0xFE00) | ((d->attr1 + c.x) & 0x1FF));
        a[2] = d->attr2;
        o.count++;
    }
    for (int i = 0; i < BOS_PC_LAYER_COUNT; i++) {
        PcOam& o = w->oam[i];
        if (!o.count) continue;
        // The count in front of the triples gives the collected pieces the same layout as a stored
        // frame, so DrawSprite can take them.
        o.attr[0] = o.count;
        s32 depth = w->y - 0x3400 + i * 0x400;
        DrawSprite(sx, s16(sy - 64), o.attr, w->tiles.get(), pal, nullptr, GetBattleSpritePriorityFlags(depth),
                   u16(-4099 - ((depth >> 6) & 0xFFFC)));
    }
    // The offset changes for the tackle and returns to -10 with any other animation.
    b->bossPriorityOffset = w->animSteps == BosPcAnimAddr(BOS_PC_ANIM_TACKLE) ? 24 : -10;
    s16 bx, by;
    WorldToScreen(&bx, &by, w->x - shakeX - 0x7000, w->y - shakeY - 0x6400, w->z);
    if (w->animFrame != w->bgFrame) {
        const PcGfxSet* g = Rom<PcGfxSet>(AssetAddr(ASSET_BOS_PC_GFX_SETS)) + s->gfxSet;
        if (IsGameRecord(g) && IsGameDataRange(Rom<u8>(g->tiles), g->tilesSize, 4) &&
            IsGameDataRange(Rom<u8>(g->map), 0x800, 2)) {
            LoadBgTiles(kBg, Rom<u8>(g->tiles), g->tilesSize);
            LoadBgMap(kBg, Rom<u8>(g->map), 0x800);
        } else {
            LogOnce(&sLoggedStep, "picture", u32(s->gfxSet));
        }
        // Recorded even when the picture was refused, so a bad one isn't tried again on every
        // draw.
        w->bgFrame = w->animFrame;
    }
    // The layer is scrolled against the boss's screen position, so the background body stays
    // joined to its sprites.
    ScrollBgMapTo(kBg, 80 - bx, 8 - by);
}

static void task_bos_pc_0(void* work, const void* arg) { Init(static_cast<PcWork*>(work), arg); }
static u8 task_bos_pc_1(void* work, Task*) { return Update(static_cast<PcWork*>(work)); }
static void task_bos_pc_2(void* work) {
    PcWork* w = static_cast<PcWork*>(work);
    BosPcDraw(w);
    if (!w->paletteCycle) return;
    const u8* bank = Rom<u8>(AssetAddr(ASSET_BOS_PC_CYCLE_PALETTES) + u32(w->paletteIndex) * 32);
    // The cycling colours go to offset 0x80, background palette bank 4 at 32 bytes per bank, which
    // leaves the bank used by the hit flash alone.
    if (IsGameDataRange(bank, 32, 2)) LoadPalette(bank, GbaPtrFrom(BG_PLTT + 0x80), 32);
}
static void task_bos_pc_3(void* work) { Destroy(static_cast<PcWork*>(work)); }
extern const TaskDesc gTaskDescBosPc = {"task_bos_pc", task_bos_pc_0, task_bos_pc_1,
                                        task_bos_pc_2, task_bos_pc_3, sizeof(PcWork)};
