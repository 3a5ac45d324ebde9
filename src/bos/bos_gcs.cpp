// The three-body boss of battle 154 and of its cut-scene: the boss task with
// its three bodies, the frame task that draws the giant on background 1 and
// runs the attack steps, and the stage map. Its parts (summon circle, energy
// balls and rain, platform, rocks) are in bos_gcs_parts.cpp.
#include "bos/bos_gcs.h"

#include <cstdint>

#include "acgtrans.h"
#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_gcs_internal.h"
#include "bos/bos_map.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/boss_card.h"
#include "card/prize_assets.h"
#include "engine_data.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "bos/chara.h"

namespace {

// Runs the fight as a state machine spread over two tasks that share one GcsWork. BossUpdate turns
// the head's hit and card reactions into states through SetState, then updates its task pool,
// where MainUpdate carries out the current state's step and moves the bodies and background frame
// with it. In idle, ChooseAttack asks for a card; when that card comes back as a reaction,
// ATTACK_START swaps the tiles behind a transition and leads to the attack, directly or through
// APPROACH. Attacks finish in RETURN, which restores the pose and goes back to IDLE. DEFEATED is
// final and ends with BossUpdate returning 0.
constexpr EmyKind kKind = {38, 100, 16, 16, 8, 100, EMY_KIND_FLAG_NO_COLLIDER};
constexpr u64 kMainBodyFlag = 0x400;
constexpr u64 kHandFlags = 0x3Cull << 48;
// Positions are 8.8 fixed point and negative z is up: the anchor rests at x 220 and 100 pixels
// above the ground, the head at 140, so 40 above the anchor.
constexpr s32 kAnchorX = 0xDC00, kAnchorZ = -0x6400, kHeadZ = -0x8C00;
constexpr u32 kVramBg = 0x06000000;
constexpr u16 kIdleTiles = 96, kLoopTiles = 128, kDefeatTiles = 224;
constexpr u16 kOverlayTileBytes = 1024, kCircleTileBytes = 1024, kItaTileBytes = 1024, kMarkerTileBytes = 256;
constexpr u16 kOverlayAnimCount = 1, kOverlaySprites = 1;

// Pixels added to z when an idle frame comes up. The entries for frames 0 to 7 sum to 0, so a full
// idle loop leaves the bodies at the height where they began.
constexpr s8 kIdleBob[10] = {-1, 1, 1, 1, 1, -1, -1, -1, 0, 0};
// The order of attacks, indexed by attackCycle, which ChooseAttack keeps within 0 to 3.
constexpr u32 kCycle[4] = {BOS_GCS_STATE_SUMMON, BOS_GCS_STATE_ENERGY_HOMING, BOS_GCS_STATE_SHOCKWAVE,
                           BOS_GCS_STATE_ENERGY_RAIN};

// Indexed by the state number, so the order here must follow the state values.
const char* const kStateNames[] = {"RETURN",      "IDLE",       "ATTACK_START",  "APPROACH",
                                   "SHOCKWAVE",   "SUMMON",     "ENERGY_HOMING", "ENERGY_RAIN",
                                   "CARD_BROKEN", "EVENT_IDLE", "UNUSED",        "DEFEATED"};
// Indexed by StepDefeat's stateStep; a step added there needs a name at the same place here, and
// the limit of 9 in the trace must grow with it.
const char* const kDefeatSteps[] = {"WARP_SHADOWS", "BEGIN_DEFEAT",   "HIDE",     "LOAD_FRAME", "END_TRANSITION",
                                    "DELAY",        "START_DISSOLVE", "DISSOLVE", "END"};

// Transfer tile sets: the pose reset, then one per attack state 4-7.
enum TransferSet : u32 { SET_RETURN = 0, SET_SHOCKWAVE = 1, SET_SUMMON = 2, SET_HOMING = 3, SET_RAIN = 4 };
// Tiles per TransferSet, at 32 bytes each: the shockwave set's 712 tiles are 22784 bytes.
constexpr u16 kTransferCounts[5] = {288, 712, 712, 640, 512};

void TraceState(u32 state) {
    if (state < sizeof kStateNames / sizeof kStateNames[0])
        BosGcsTrace("trace: frame %u boss task_bos_gcs state %s", kStateNames[state]);
}

// Word `index` of a cartridge address table, or 0 outside the cartridge.
u32 RomWord(AssetId table, u32 index) {
    // The table entry itself is checked before it is read. The word found there is not, so callers
    // pass it through IsGameDataRange before using it as an address.
    const u32* p = static_cast<const u32*>(BosGcsRom(AssetAddr(table) + 4 * index));
    return IsGameRecord(p) ? *p : 0;
}

BtlObj* Anchor(GcsWork* w) { return &w->body[BOS_GCS_BODY_ANCHOR]; }
BtlObj* Hand(GcsWork* w) { return &w->body[BOS_GCS_BODY_HAND]; }

bool InEvent(const GcsWork* w) { return w->flags & GCS_FLAG_IN_EVENT; }

// Restarts the step counter and timer, so the new state begins at its case 0. A change made by
// BossUpdate is acted on in the same frame, because the main task is updated afterwards; a change
// made inside a step function is acted on in the next one. The background frame is left alone, so
// each state has to show its own.
void SetState(GcsWork* w, u32 state) {
    if (BosGcsDefeated(w)) return;  // nothing replaces the defeat
    w->state = state;
    w->stateStep = 0;
    w->stepTimer = 0;
    TraceState(state);
}

// Every listed enemy of kind 0 warps away.
void WarpShadows() {
    BtlWork* b = gBtlWork;
    for (void* p = ListPoolFirst(&b->pool); p;) {
        BtlObj* o = static_cast<BtlObj*>(p);
        // Moving on before the kind test keeps the continue below from looping on the same object.
        p = ListPoolNext(&o->node);
        if (o->kind != 0) continue;
        o->flags |= BTLOBJ_FLAG_WARP_PENDING;
        m4aSongNumStart(551);
    }
}

void Exclude(u8 on) {
    SetBtlPaletteFadeExcluded(0, on);
    SetBtlPaletteFadeExcluded(19, on);
}

// Hides a change of picture: lifts the fade exclusion of the two palettes so that they fade too,
// starts the screen effect 20 pixels left of and 10 above the given point, and makes the head
// unhittable. EndTransition undoes the fade, the exclusion and the head; callers wait until
// BgFxIsActive is false before calling it, sometimes in a later state.
void BeginTransition(GcsWork* w, s32 x, s32 y, s32 z) {
    Exclude(0);
    FadeToAmount(0, 20, 8);
    BgFxStartGcsTransition(x - 5120, y, z - 2560, 256);
    m4aSongNumStart(721);
    SetBtlObjUnhittable(BosGcsHead(w), 1);
}

void EndTransition(GcsWork* w) {
    FadeToOriginal(0, 8);
    Exclude(1);
    SetBtlObjUnhittable(BosGcsHead(w), 0);
}


void ReloadBodyPalette() { LoadBgPalette(1, BosGcsRom(AssetAddr(ASSET_BOS_GCS_BODY_PALETTE)), 32); }

BgMapBlock sFrameBlocks[4] = {};

// The 2 x 2 map of a frame, each block checked.
bool SetBgMap(s32 frame) {
    if (frame < 0 || frame >= BOS_GCS_FRAME_COUNT) return false;
    for (u32 i = 0; i < 4; i++) {
        const u16* block = static_cast<const u16*>(BosGcsRom(RomWord(ASSET_BOS_GCS_FRAME_MAPS, u32(frame) * 4 + i)));
        if (!IsGameDataRange(block, 2048, 2)) return false;
        sFrameBlocks[i] = block;
    }
    SetBgMapBlocks(1, sFrameBlocks, 2, 2);
    EnableBg(1);
    return true;
}

void ScrollBody(GcsWork* w) {
    const BtlWork* b = gBtlWork;
    const BtlObj* a = Anchor(w);
    // The picture moves against the scroll, so the anchor is subtracted from the view. With viewX
    // at 160 pixels and the anchor at 220, the horizontal scroll is 160 - 220 + 100 = 40. Height
    // counts as screen y, since z is added to y there.
    ScrollBgMapTo(1, ((b->viewX - a->x) >> 8) + 100, ((b->viewY - a->y - a->z) >> 8) + 280);
}

}  // namespace

// --- shared with the parts -----------------------------------------------------

void BosGcsTrace(const char* fmt, const char* what) {
    if (PortHarnessTraceBattle()) PortLog(fmt, unsigned(gFrameCounter), what);
}
const void* BosGcsRom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
s32 BosGcsSin(u8 a) { return gSineTable[a]; }
// Angles take 256 steps to a full turn, so 64 is a quarter turn. The sum is made in u32 and does
// not wrap: angle 255 reads entry 319, so the table must run past one full turn.
s32 BosGcsCos(u8 a) { return gSineTable[u32(a) + 64]; }
BtlObj* BosGcsHead(GcsWork* w) { return &w->body[BOS_GCS_BODY_HEAD]; }
// May be null, so callers test it before use.
BtlObj* BosGcsPlayer() { return gBtlWork->actor.get(); }
bool BosGcsDefeated(const GcsWork* w) { return w->state == BOS_GCS_STATE_DEFEATED; }
void BosGcsStopBgFx() { gBtlWork->flags |= BTL_FLAG_STOP_BGFX; }
void BosGcsCameraOn(s32 x, s32 y) {
    gBtlWork->x2 = x;
    gBtlWork->y2 = y;
}

// How many updates each background frame stays up, read by LoopFrames and by the summon's own
// stepping. Frames 21 to 27 last 4 each; the approach times its frames with Wait instead.
const s16 gBosGcsFrameDurations[BOS_GCS_FRAME_COUNT] = {
    10, 10, 10, 10, 10, 10, 10, 10, 4,  2,  2,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 4,  4, 4,
    4,  4,  4,  4,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0,
};

// Shows a frame's map and, when tileCount is not 0, loads its tiles. A count of 0 is for frames
// whose tiles a transfer has already put in place, as in the homing and rain attacks. Both the
// tiles and the map are checked before any tile is loaded, so a refused frame leaves the old
// picture up.
bool BosGcsSetBgFrame(s32 frame, u16 tileCount) {
    if (frame < 0 || frame >= BOS_GCS_FRAME_COUNT || tileCount > BOS_GCS_BODY_TILE_SLOT) return false;
    const void* tiles = nullptr;
    if (tileCount) {
        tiles = BosGcsRom(RomWord(ASSET_BOS_GCS_FRAME_TILES, u32(frame)));
        if (!IsGameDataRange(tiles, 32u * tileCount, 4)) return false;
    }
    if (!SetBgMap(frame)) return false;
    if (tiles) LoadBgTiles(1, tiles, 32u * tileCount);
    return true;
}

// Queues a copy of count tiles to background 1 from tile 0, over the given number of frames. The
// caller's pool runs the copy, so that pool must keep being updated until it is done.
bool BosGcsStartTileTransfer(TaskPool* pool, u16 count, u16 frames, u32 src) {
    if (count > BOS_GCS_BODY_TILE_SLOT || !IsGameDataRange(BosGcsRom(src), 32u * count, 4)) {
        PortLog("battle: three-body tile transfer of %u tiles refused", unsigned(count));
        return false;
    }
    return CreateBgTileTransferTask(pool, 1, 0, count, frames, BosGcsRom(src)) != nullptr;
}

// Draws a card value by the head's remaining health and, as a side effect, records hpPhase, which
// later sets the number of balls in StepHoming. With maxHp 100 the third is 33: below 33 is low,
// 66 and up is high, the rest is mid.
u8 BosGcsChooseCardValue(GcsWork* w, s32 hp, s32 maxHp) {
    s32 third = maxHp / 3;
    if (hp < third) {
        w->hpPhase = BOS_GCS_HP_PHASE_LOW;
        if (GetRandom() % 100 < 10) return 1;
        // Reached in about 90 of 100 cases. Of those 90, 40 give 5 to 7 and the other 50 give 8 or
        // 9, so overall the split is about 10, 40 and 50 percent.
        if (GetRandom() % 90 >= 50) return u8(GetRandom() % 3 + 5);
        return u8((GetRandom() & 1) | 8);
    }
    if (hp >= 2 * third) {
        w->hpPhase = BOS_GCS_HP_PHASE_HIGH;
        // High health gives 7 to 9 in about 60 percent of cases and 3 to 6 otherwise.
        if (GetRandom() % 100 < 60) return u8(GetRandom() % 3 + 7);
        return u8((GetRandom() & 3) + 3);
    }
    w->hpPhase = BOS_GCS_HP_PHASE_MID;
    // Middle health gives 4 to 6 in about 70 percent of cases, otherwise 8 or 9.
    if (GetRandom() % 100 < 70) return u8(GetRandom() % 3 + 4);
    return u8((GetRandom() & 1) | 8);
}

s32 BosGcsDriftFor(s32 difference, s32 driftX) {
    // Rightward drift in 1/256 pixel per frame: a difference of 5 gives 128, half a pixel. The cap
    // meets the slope exactly, since 15 * 256 / 10 is 384, or 0x180.
    if (difference > 0) return difference >= 15 ? 0x180 : difference * 256 / 10;
    // Leftward drift is twice as steep and has no cap here: -1 gives -51, -5 gives -256, a whole
    // pixel per frame.
    if (difference < 0) return difference * 512 / 10;
    return driftX;
}

// --- frame task ---------------------------------------------------------------

namespace {

GcsWork* sGcs = nullptr;
// The live main task's work, so that BosGcsMainWork can find it from the GcsWork alone.
GcsMainWork* sMain = nullptr;

bool OverlayTablesValid(u32 anims, u32 gfx) {
    const AnimTableEntry* a = static_cast<const AnimTableEntry*>(BosGcsRom(anims));
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(BosGcsRom(gfx));
    if (!IsGameRecord(a, kOverlayAnimCount) || !IsGameRecord(g, kOverlaySprites)) return false;
    return AnimHeaderValid(a[0].get(), kOverlaySprites) && IsGameRecord(g[0].get());
}

// Sets up one overlay sprite. Everything is cleared first, so when the tables are refused the
// animation pointer, tiles and graphics stay null, and the null tests in RestartOverlays,
// MainUpdate and MainDraw skip that overlay.
void OverlayInit(AnimState* anim, GbaPtr<ObjTiles>* tiles, GbaPtr<const u16>* gfx, AssetId anims, AssetId table,
                 AssetId owner) {
    AnimInit(anim, nullptr, nullptr);
    *tiles = nullptr;
    *gfx = nullptr;
    if (!OverlayTablesValid(AssetAddr(anims), AssetAddr(table))) {
        PortLog("battle: three-body overlay animation tables refused");
        return;
    }
    *tiles = AllocObjTiles(kOverlayTileBytes, BosGcsRom(AssetAddr(owner)));
    AnimInit(anim, static_cast<const AnimTableEntry*>(BosGcsRom(AssetAddr(anims))),
             static_cast<const AnimGfxEntry*>(BosGcsRom(AssetAddr(table))));
    AnimStart(anim, 0, 1);
    *gfx = AnimGetGfx(anim);
}

void RestartOverlays(GcsMainWork* m) {
    m->spriteVisible = 1;
    if (m->anim.anims.get()) AnimStart(&m->anim, 0, 1);
    if (m->anim2.anims.get()) AnimStart(&m->anim2, 0, 1);
}

// The frame number and timer are set even if the picture is refused, so the timing of a state runs
// on regardless.
void ShowFrame(GcsWork* w, s32 frame, u16 tiles) {
    w->bgFrame = s16(frame);
    w->bgFrameTimer = 0;
    BosGcsSetBgFrame(frame, tiles);
}

// Advances within base..base+n; true on a frame change.
bool LoopFrames(GcsWork* w, s32 base, s32 n, u16 tiles) {
    if (++w->bgFrameTimer < gBosGcsFrameDurations[w->bgFrame]) return false;
    s32 next = w->bgFrame + 1;
    if (next > base + n || next < base) next = base;
    ShowFrame(w, next, tiles);
    return true;
}

void UpdateIdleFrames(GcsWork* w) {
    // Frames above 7 belong to other states, so idle starts its own loop over.
    if (w->bgFrame > 7) ShowFrame(w, 0, kIdleTiles);
    if (!LoopFrames(w, 0, 7, kIdleTiles)) return;
    // The anchor and the head get the same offset, so the point that takes hits follows the
    // picture. If an attack breaks the loop midway the offsets do not cancel out; StepReturn puts
    // both back to their fixed heights.
    s32 bob = kIdleBob[w->bgFrame] * 256;
    Anchor(w)->z += bob;
    BosGcsHead(w)->z += bob;
}


// Only records the place. The collider itself follows at the end of MainUpdate, which is why
// MainInit also calls ColliderSetPosition.
void SetBodyCollider(GcsMainWork* m, s32 x, s32 y, s32 z) {
    m->body.x = x;
    m->body.y = y;
    m->body.z = z;
}

// Puts the hand on the ground at x, as something that can be hit and as a platform collider. It is
// placed before it is enabled, so it never acts at its old spot.
void HandOn(GcsWork* w, s32 x) {
    BtlObj* h = Hand(w);
    h->x = x;
    h->y = kBosGcsBodyY;
    h->z = 0;
    ColliderSetPosition(&h->collider, x, kBosGcsBodyY, 0);
    ColliderSetDisabled(&h->collider, 0);
    SetBtlObjUnhittable(h, 0);
}
void HandOff(GcsWork* w) {
    SetBtlObjUnhittable(Hand(w), 1);
    ColliderSetDisabled(&Hand(w)->collider, 1);
}

// Returns true on the frames-th call and clears the timer for the next use. It counts calls, so a
// step may call it only once per update.
bool Wait(GcsWork* w, s16 frames) {
    if (++w->stepTimer < frames) return false;
    w->stepTimer = 0;
    return true;
}
// Clearing the timer here lets each step's Wait count from zero, whatever the previous step left
// behind.
void Next(GcsWork* w) {
    w->stateStep++;
    w->stepTimer = 0;
}

// Brings the giant back to its idle pose under a transition: hide the background, load the idle
// tiles, then reset positions and overlays. It is the way back from finished attacks, broken cards
// and hits that interrupt an attack, so it assumes nothing about where the bodies are.
void StepReturn(GcsMainWork* m, GcsWork* w) {
    BtlObj* a = Anchor(w);
    switch (w->stateStep) {
        case 0:
            BeginTransition(w, a->x, a->y, a->z);
            Next(w);
            break;
        case 1:
            // The comma puts both calls under the condition, so the background goes off and the
            // step advances together, on the fifth update.
            if (Wait(w, 5)) DisableBg(1), Next(w);
            break;
        case 2:
            BosGcsStartTileTransfer(&m->tasks, kTransferCounts[SET_RETURN], 3,
                                    RomWord(ASSET_BOS_GCS_TRANSFER_TILES, 0));
            Next(w);
            break;
        case 3:
            // The copy was asked for over 3 frames; the wait of 5 lets it finish before the frame
            // is shown.
            if (!Wait(w, 5)) break;
            ShowFrame(w, 0, kIdleTiles);
            RestartOverlays(m);
            a->x = BosGcsHead(w)->x = kAnchorX;
            a->z = kAnchorZ;
            BosGcsHead(w)->z = kHeadZ;
            SetBodyCollider(m, kAnchorX, kBosGcsBodyY, 0);
            Next(w);
            break;
        default:
            // The effect must be over before the fade is undone, and only then does the boss
            // become hittable and idle again.
            if (BgFxIsActive()) break;
            EndTransition(w);
            SetState(w, BOS_GCS_STATE_IDLE);
            break;
    }
}

u32 TransferSetOf(u32 attack) {
    switch (attack) {
        case BOS_GCS_STATE_SHOCKWAVE: return SET_SHOCKWAVE;
        case BOS_GCS_STATE_SUMMON: return SET_SUMMON;
        case BOS_GCS_STATE_ENERGY_HOMING: return SET_HOMING;
        default: return SET_RAIN;
    }
}

// Starts the transition and loads the tiles of the attack that ChooseAttack picked. It does not
// end the transition itself: StepApproach, StepHoming and StepRain each wait for the effect in
// their step 1 and call EndTransition there, and a new attack state entered from here has to do
// the same.
void StepAttackStart(GcsMainWork* m, GcsWork* w) {
    BtlObj* a = Anchor(w);
    switch (w->stateStep) {
        case 0:
            BeginTransition(w, a->x, a->y, a->z);
            Next(w);
            break;
        case 1:
            if (!Wait(w, 12)) break;
            DisableBg(1);
            m->spriteVisible = 0;
            Next(w);
            break;
        case 2: {
            u32 set = TransferSetOf(w->attackState);
            // The copy is asked for over 8 frames and the next step waits 10, so the tiles are in
            // place before the attack shows its first frame.
            BosGcsStartTileTransfer(&m->tasks, kTransferCounts[set], 8, RomWord(ASSET_BOS_GCS_TRANSFER_TILES, set));
            Next(w);
            break;
        }
        case 3:
            if (Wait(w, 10)) Next(w);
            break;
        default: {
            static constexpr s32 kX[4] = {0xDC00, 0xDC00, 0xBC00, 0xDC00}, kZ[4] = {-0x4000, -0x4000, 0, 0};
            // The tables follow the order of the four attack states. The subtraction is unsigned,
            // so the starting attackState of 1 wraps to a huge number and the bound below rejects
            // it.
            u32 i = w->attackState - BOS_GCS_STATE_SHOCKWAVE;
            if (i < 4) SetBodyCollider(m, kX[i], kBosGcsBodyY, kZ[i]);
            SetBtlObjUnhittable(BosGcsHead(w), 0);
            // Shockwave and summon first bring the giant in from the right; homing and rain start
            // at once.
            bool approach = w->attackState == BOS_GCS_STATE_SHOCKWAVE || w->attackState == BOS_GCS_STATE_SUMMON;
            SetState(w, approach ? BOS_GCS_STATE_APPROACH : w->attackState);
            break;
        }
    }
}

// Slides the giant in from x 316 to 220 over 30 updates, then plays the wind-up that leads to the
// shockwave or summon. Head positions are set by hand beside each frame, because the head takes
// the hits and must match the drawn pose. From arrival to the attack the waits add up to 4 + 2 + 2
// + 26 + 4 + 4 = 42 updates.
void StepApproach(GcsMainWork* m, GcsWork* w) {
    BtlObj* a = Anchor(w);
    BtlObj* h = BosGcsHead(w);
    switch (w->stateStep) {
        case 0:
            ShowFrame(w, 8, kLoopTiles);
            EnableBg(1);
            a->x = 0x13C00, a->y = kBosGcsBodyY, a->z = -0xAC00;
            h->x = 0x13C00, h->z = -0xD400;
            m->moveSteps = 30;
            Next(w);
            break;
        case 1:
            if (BgFxIsActive()) break;
            EndTransition(w);
            Next(w);
            break;
        case 2:
            // The count passed is the number of moves left, from 30 down to 1, and is lowered only
            // after all four values have used it, so anchor and head stay in step.
            ApproachValue(&a->x, kAnchorX, m->moveSteps);
            ApproachValue(&a->z, -0x9400, m->moveSteps);
            ApproachValue(&h->x, kAnchorX, m->moveSteps);
            ApproachValue(&h->z, -0xBC00, m->moveSteps);
            // Aims the camera at the anchor's place on the screen, y plus z, so the view follows
            // the giant in.
            BosGcsCameraOn(a->x, a->y + a->z);
            if (m->moveSteps > 0) m->moveSteps--;
            if (m->moveSteps > 0) break;
            ShowFrame(w, 9, kLoopTiles);
            h->x = 0xEC00, h->z = -0x9400;
            Next(w);
            break;
        case 3:
            if (!Wait(w, 4)) break;
            ShowFrame(w, 10, kLoopTiles);
            h->x = 0xFC00, h->z = -0x9400;
            Next(w);
            break;
        case 4:
            if (!Wait(w, 2)) break;
            // A jolt of one pixel right and up, taken back in the next step.
            a->x += 256, a->z -= 256;
            Next(w);
            break;
        case 5:
            if (!Wait(w, 2)) break;
            a->x -= 256, a->z += 256;
            ShowFrame(w, 11, kLoopTiles);
            h->x = 0xEC00, h->z = -0x9400;
            Next(w);
            break;
        case 6:
            if (!Wait(w, 26)) break;
            ShowFrame(w, 12, kLoopTiles);
            h->x = 0xB400, h->z = -0x8400;
            Next(w);
            break;
        case 7:
            if (Wait(w, 4)) Next(w);
            break;
        default:
            if (Wait(w, 4)) SetState(w, w->attackState);
            break;
    }
}

// Slams the hand down and leaves it there as a target and a platform. The jolt in steps 1 and 2
// cancels out, step 3 waits for the ground effect, and the hand then stays for another 180
// updates, about three seconds, before it is switched off.
void StepShockwave(GcsMainWork*, GcsWork* w) {
    BtlObj* a = Anchor(w);
    // Step 0 shows the first frame itself and the last step shows frame 8, so the loop runs only
    // in between.
    if (w->stateStep > 0 && w->stateStep < 5) LoopFrames(w, 13, 7, kLoopTiles);
    switch (w->stateStep) {
        case 0:
            ShowFrame(w, 13, kLoopTiles);
            HandOn(w, 0x7600);
            BtlMapStartShake();
            m4aSongNumStart(697);
            BgFxStartGrummondGround(0x7800, kBosGcsBodyY, 0, 256);
            Next(w);
            break;
        case 1:
            if (Wait(w, 2)) a->x -= 256, a->z += 256, Next(w);
            break;
        case 2:
            if (Wait(w, 2)) a->x += 256, a->z -= 256, Next(w);
            break;
        case 3:
            if (BgFxIsActive()) break;
            // Ends the head's card action once the effect is over; the rest of the state is the
            // hand lying still.
            ClearBtlObjActionFlags(BosGcsHead(w));
            Next(w);
            break;
        case 4:
            if (Wait(w, 180)) Next(w);
            break;
        default:
            ShowFrame(w, 8, kLoopTiles);
            HandOff(w);
            SetState(w, BOS_GCS_STATE_RETURN);
            break;
    }
}

// Lowers the giant while frames 21 to 27 play, holds for 300 updates with the hand reachable, then
// plays the same frames backwards to rise again.
void StepSummon(GcsMainWork* m, GcsWork* w) {
    BtlObj* h = BosGcsHead(w);
    switch (w->stateStep) {
        case 0:
            ShowFrame(w, 21, kLoopTiles);
            if (!TaskCreate(&m->tasks, &gTaskDescBosGcsCircle, w)) PortLog("battle: three-body circle not created");
            BgFxStartGroundImpact(0x8000, 0x15400);
            ApplyAttackBox(257, 0x8000, kBosGcsBodyY, -0x1400, 16, 16, 16);
            m4aSongNumStart(700);
            Next(w);
            break;
        case 1:
            // The head sinks 6 pixels per update. Frames 21 to 27 take 7 * 4 = 28 updates, so 168
            // pixels in all; step 5 climbs for the same 28 updates and cancels it. Changing a
            // frame's duration changes both distances alike.
            h->z += 1536;
            if (++w->bgFrameTimer >= gBosGcsFrameDurations[w->bgFrame]) {
                if (w->bgFrame >= 27)
                    Next(w);
                else
                    ShowFrame(w, w->bgFrame + 1, kLoopTiles);
            }
            break;
        case 2:
            ShowFrame(w, 28, kLoopTiles);
            ClearBtlObjActionFlags(h);
            HandOn(w, 0x9000);
            Next(w);
            break;
        case 3:
            LoopFrames(w, 28, 6, kLoopTiles);
            if (Wait(w, 300)) Next(w);
            break;
        case 4:
            ShowFrame(w, 27, kLoopTiles);
            SetBtlObjUnhittable(Hand(w), 1);
            Next(w);
            break;
        case 5:
            h->z -= 1536;
            if (++w->bgFrameTimer < gBosGcsFrameDurations[w->bgFrame]) break;
            if (w->bgFrame > 21) {
                ShowFrame(w, w->bgFrame - 1, kLoopTiles);
                break;
            }
            // BossUpdate sets the platform flag when it creates the platform task, so no further
            // card falls while one is in use. The test runs once per summon, after the last frame
            // on the way up.
            if (gBtlWork->enemyTileCount == 0 && !(w->flags & GCS_FLAG_PLATFORM_ACTIVE)) {
                const BtlObj* a = Anchor(w);
                DropGimmickCard(0, a->x, a->y, a->z);
            }
            Next(w);
            break;
        default:
            ShowFrame(w, 8, kLoopTiles);
            WarpShadows();
            SetState(w, BOS_GCS_STATE_RETURN);
            break;
    }
}

Task* LaunchBall(GcsMainWork* m, GcsWork* w) {
    Task* t = TaskCreate(&m->tasks, &gTaskDescBosGcsEnergy1, w);
    if (!t) PortLog("battle: three-body energy ball not created");
    return t;
}
// A slot may be reused: the task is ours only while it runs our description.
bool Runs(const Task* t, const TaskDesc* desc) { return t && IsTaskActive(t) && t->desc.get() == desc; }
// Also true for a null task, so a ball that could not be created counts as finished and the attack
// goes on instead of waiting forever.
bool Gone(const GbaPtr<Task>& t) { return !Runs(t.get(), &gTaskDescBosGcsEnergy1); }

// Fires homing balls one after another, each only after the last has gone and 5 more updates have
// passed. The phase stored by BosGcsChooseCardValue sets the number: one at high health, two at
// mid, three at low.
void StepHoming(GcsMainWork* m, GcsWork* w) {
    if (w->stateStep >= 2) LoopFrames(w, 36, 4, 0);
    switch (w->stateStep) {
        case 0:
            ShowFrame(w, 36, 0);
            m->spriteVisible = 0;
            // The head is placed anew because this attack skips StepApproach, and the transition
            // hides the jump.
            BosGcsHead(w)->x = kAnchorX, BosGcsHead(w)->z = -0x6000;
            Next(w);
            break;
        case 1:
            if (BgFxIsActive()) break;
            EndTransition(w);
            Next(w);
            break;
        case 2:
            m->energy1Task = LaunchBall(m, w);
            m->energy1Task2 = m->energy1Task3 = nullptr;
            Next(w);
            break;
        case 3:
            if (!Gone(m->energy1Task)) break;
            if (w->hpPhase == BOS_GCS_HP_PHASE_HIGH) {
                // Goes straight to the default case, which ends the attack; the number must stay
                // above the last numbered case.
                w->stateStep = 6;
            } else if (Wait(w, 5)) {
                m->energy1Task2 = LaunchBall(m, w);
                Next(w);
            }
            break;
        case 4:
            if (!Gone(m->energy1Task2)) break;
            if (w->hpPhase == BOS_GCS_HP_PHASE_MID) {
                w->stateStep = 6;
            } else if (Wait(w, 5)) {
                m->energy1Task3 = LaunchBall(m, w);
                Next(w);
            }
            break;
        case 5:
            if (Gone(m->energy1Task3)) Next(w);
            break;
        default:
            ClearBtlObjActionFlags(BosGcsHead(w));
            SetState(w, BOS_GCS_STATE_RETURN);
            break;
    }
}

// Same outline as StepHoming, but one rain task does the whole attack and this state only loops
// frames 41 to 45 until that task is gone.
void StepRain(GcsMainWork* m, GcsWork* w) {
    if (w->stateStep >= 2) LoopFrames(w, 41, 4, 0);
    switch (w->stateStep) {
        case 0:
            ShowFrame(w, 41, 0);
            m->spriteVisible = 0;
            BosGcsHead(w)->x = 0xE400, BosGcsHead(w)->z = -0x5C00;
            Next(w);
            break;
        case 1:
            if (BgFxIsActive()) break;
            EndTransition(w);
            Next(w);
            break;
        case 2:
            ReloadBodyPalette();
            m->energy2Task = TaskCreate(&m->tasks, &gTaskDescBosGcsEnergy2, w);
            if (!m->energy2Task.get()) PortLog("battle: three-body energy rain not created");
            Next(w);
            break;
        case 3:
            // A task that was not created fails this test as well, so the attack then ends at
            // once.
            if (!Runs(m->energy2Task.get(), &gTaskDescBosGcsEnergy2)) Next(w);
            break;
        default:
            ClearBtlObjActionFlags(BosGcsHead(w));
            SetState(w, BOS_GCS_STATE_RETURN);
            break;
    }
}

// lastState still holds the state that was interrupted, because MainUpdate does not record this
// one. A break during ATTACK_START or APPROACH returns at once; otherwise the giant stands for 60
// updates and acts on the 61st.
void StepCardBroken(GcsMainWork*, GcsWork* w) {
    bool stagger = w->lastState != BOS_GCS_STATE_ATTACK_START && w->lastState != BOS_GCS_STATE_APPROACH;
    if (stagger && ++w->stepTimer < 61) return;
    ClearBtlObjActionFlags(BosGcsHead(w));
    HandOff(w);
    SetState(w, BOS_GCS_STATE_RETURN);
}

// Looks 48 pixels below the anchor's place on the screen and dx to its left, in 8.8: 5120 is 20
// pixels, 6144 is 24.
void DefeatCamera(GcsWork* w, s32 dx) {
    const BtlObj* a = Anchor(w);
    BosGcsCameraOn(a->x - dx, a->y + a->z + 0x3000);
}

// Returns 0 once the show is over.
void StepDefeat(GcsMainWork* m, GcsWork* w) {
    BtlObj* a = Anchor(w);
    BtlObj* h = BosGcsHead(w);
    s16 before = w->stateStep;
    switch (w->stateStep) {
        case 0:
            WarpShadows();
            Next(w);
            break;
        case 1:
            BeginBossDefeat(h);
            // The hand and body colliders go off before the show, so nothing solid is left of the
            // giant while it plays.
            ColliderSetDisabled(&Hand(w)->collider, 1);
            ColliderSetDisabled(&m->body.collider, 1);
            BeginTransition(w, h->x, h->y, h->z);
            DefeatCamera(w, 5120);
            Next(w);
            break;
        case 2:
            DefeatCamera(w, 5120);
            if (!Wait(w, 12)) break;
            DisableBg(1);
            m->spriteVisible = 0;
            Next(w);
            break;
        case 3:
            ShowFrame(w, 36, kDefeatTiles);
            EnableBg(1);
            Next(w);
            break;
        case 4:
            DefeatCamera(w, 5120);
            if (BgFxIsActive()) break;
            // Undoes the fade as EndTransition would, but leaves the head unhittable, since the
            // boss is already beaten.
            FadeToOriginal(0, 8);
            Exclude(1);
            Next(w);
            break;
        case 5:
            DefeatCamera(w, 5120);
            Next(w);
            break;
        case 6: {
            CharaObjParam p = {};
            // The picture's tiles, when they fit background 1's slot.
            if (kDefeatTiles <= BOS_GCS_BODY_TILE_SLOT) p.tilesAddr4 = kVramBg, p.tileCount4 = kDefeatTiles;
            p.paletteAddr2 = 0x05000000;
            p.paletteSize2 = 32;
            p.x = u32(a->x - 5120);
            p.y = u32(a->y);
            p.z = u32(a->z + 0x3000);
            p.callback = nullptr;
            p.prizeObj = h;
            p.flags = CHARA_FLAG_NO_LIGHT;
            CharaObjInitDefeat(&p);
            Next(w);
            break;
        }
        case 7:
            DefeatCamera(w, 6144);
            // A result other than 0 means the dissolve is still running.
            if (CharaObjUpdateDefeat()) break;
            a->x = 300, a->y = 0, a->z = 0;
            ScrollBody(w);
            EndBossDefeat();
            Next(w);
            break;
        default: w->flags |= GCS_FLAG_DEFEAT_DONE; break;
    }
    // Traces a step as it is entered, so nothing is printed while one waits. The bound keeps the
    // index within the nine names.
    if (w->stateStep != before && w->stateStep < 9 && PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_gcs state %s", unsigned(gFrameCounter), kDefeatSteps[w->stateStep]);
}

// Adds the drift to the player's x on each update, unless the player stands on the platform, and
// starts a rock in about one update out of 30. A new drift is computed only when breakDifference
// changes to something other than 0; a change to 0 keeps the old drift going.
// GCS_FLAG_DRIFT_CHANGED is therefore up for just the update that saw the change.
void UpdateDrift(GcsMainWork* m, GcsWork* w) {
    BtlWork* b = gBtlWork;
    if (GetRandom() % 30 == 0 && !TaskCreate(&m->tasks, &gTaskDescBosGcsRock, w))
        PortLog("battle: three-body rock not created");
    BtlObj* p = BosGcsPlayer();
    if (p && !(w->flags & GCS_FLAG_PLAYER_ON_PLATFORM)) p->x += w->driftX;
    s32 d = b->breakDifference;
    if (d != m->lastBreakDifference) {
        if (d != 0) {
            w->flags |= GCS_FLAG_DRIFT_CHANGED;
            w->driftX = BosGcsDriftFor(d, w->driftX);
        } else {
            w->flags &= ~GCS_FLAG_DRIFT_CHANGED;
        }
    } else {
        w->flags &= ~GCS_FLAG_DRIFT_CHANGED;
    }
}

// Loads the graphics of the overlays and also those the attack parts use, which are kept in
// GcsWork although MainDestroy of this task frees them. The bodies must be set up before this,
// because ScrollBody reads the anchor.
void MainInit(void* work, const void* arg) {
    GcsMainWork* m = static_cast<GcsMainWork*>(work);
    GcsWork* w = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    sMain = m;
    m->gcs = w;
    m->moveSteps = 0;
    m->stepTimer = 0;
    m->step = 0;
    m->baseFrame = 0;
    m->energy2Task = m->energy1Task = m->energy1Task2 = m->energy1Task3 = nullptr;
    // Starting from the current value keeps the first update from seeing a change that is not one.
    m->lastBreakDifference = gBtlWork->breakDifference;
    // A lower number is drawn in front on the GBA, so the giant on background 1 covers the stage
    // on background 0.
    SetBgPriority(1, 1);
    SetBgPriority(0, 3);
    OverlayInit(&m->anim, &m->tiles, &m->gfx, ASSET_BOS_GCS_OVERLAY_ANIMS, ASSET_BOS_GCS_OVERLAY_GFX,
                ASSET_BOS_GCS_OVERLAY_TILES);
    OverlayInit(&m->anim2, &m->tiles2, &m->gfx2, ASSET_BOS_GCS_OVERLAY2_ANIMS, ASSET_BOS_GCS_OVERLAY2_GFX,
                ASSET_BOS_GCS_OVERLAY2_TILES);
    m->palette = LoadObjPalette(BosGcsRom(AssetAddr(ASSET_BOS_GCS_OVERLAY_PALETTE)), 32);
    m->palette2 = LoadObjPalette(BosGcsRom(AssetAddr(ASSET_BOS_GCS_FLASH_PALETTE)), 32);
    m->spriteVisible = 1;
    w->tiles = LoadObjTiles(BosGcsRom(AssetAddr(ASSET_BOS_GCS_CIRCLE_TILES)), kCircleTileBytes);
    w->palette = LoadObjPalette(BosGcsRom(AssetAddr(ASSET_BOS_GCS_CIRCLE_PALETTES)), 32);
    w->tiles2 = LoadObjTiles(BosGcsRom(AssetAddr(ASSET_BOS_GCS_ITA_TILES)), kItaTileBytes);
    w->palette2 = LoadObjPalette(BosGcsRom(AssetAddr(ASSET_BOS_GCS_ITA_PALETTE)), 32);
    w->palette3 = LoadObjPalette(BosGcsRom(AssetAddr(ASSET_BOS_GCS_ITA_SHADOW_PALETTE)), 32);
    w->tiles3 = LoadObjTiles(BosGcsRom(AssetAddr(ASSET_BOS_GCS_MARKER_TILES)), kMarkerTileBytes);
    w->palette4 = LoadObjPalette(BosGcsRom(AssetAddr(ASSET_BOS_GCS_MARKER_PALETTE)), 32);
    m->body = BtlObj{};
    ColliderInit(&m->body.collider, COLLIDER_TYPE_BOSS, 24, 100);
    SetBodyCollider(m, kAnchorX, kBosGcsBodyY, 0);
    ColliderSetPosition(&m->body.collider, kAnchorX, kBosGcsBodyY, 0);
    ScrollBody(w);
    TaskPoolInit(&m->tasks, 10);
    ShowFrame(w, 0, kIdleTiles);
    ReloadBodyPalette();
    Anchor(w)->z = kAnchorZ;
    BosGcsHead(w)->z = kHeadZ;
}

// Only asks for the attack: the state stays IDLE until UpdateBtlObjReaction reports the card
// action to BossUpdate, which then starts ATTACK_START. The value is requested before the use, and
// attackState is stored now because the transition needs it to pick the tiles. From 0, the cycle
// is summon, homing, shockwave, rain.
void ChooseAttack(GcsWork* w) {
    BtlObj* h = BosGcsHead(w);
    RequestBossCardValue(BosGcsChooseCardValue(w, h->hp, h->maxHp));
    w->attackState = kCycle[w->attackCycle & 3];
    w->attackCycle = s16((w->attackCycle + 1) & 3);
    RequestEnemyCardUse(h);
}

// Runs the drift, one step of the current state, the overlay animations, the body collider and
// then the child tasks, so the children see this frame's positions. Drift and rocks stop once the
// head has no health left, and do not run in the cut-scene.
u8 MainUpdate(void* work, Task*) {
    GcsMainWork* m = static_cast<GcsMainWork*>(work);
    GcsWork* w = m->gcs;
    if (BosGcsHead(w)->hp > 0 && !InEvent(w)) UpdateDrift(m, w);
    switch (w->state) {
        case BOS_GCS_STATE_RETURN: StepReturn(m, w); break;
        case BOS_GCS_STATE_IDLE:
            UpdateIdleFrames(w);
            // One chance in 80 per update, so an attack is asked for after about 80 idle updates
            // on average, and not during the battle's start phase.
            if (gBtlWork->phase != BTL_PHASE_START && GetRandom() % 80 == 0) ChooseAttack(w);
            break;
        case BOS_GCS_STATE_ATTACK_START: StepAttackStart(m, w); break;
        case BOS_GCS_STATE_APPROACH: StepApproach(m, w); break;
        case BOS_GCS_STATE_SHOCKWAVE: StepShockwave(m, w); break;
        case BOS_GCS_STATE_SUMMON: StepSummon(m, w); break;
        case BOS_GCS_STATE_ENERGY_HOMING: StepHoming(m, w); break;
        case BOS_GCS_STATE_ENERGY_RAIN: StepRain(m, w); break;
        case BOS_GCS_STATE_CARD_BROKEN: StepCardBroken(m, w); break;
        case BOS_GCS_STATE_EVENT_IDLE: UpdateIdleFrames(w); break;
        case BOS_GCS_STATE_DEFEATED: StepDefeat(m, w); break;
        default: break;
    }
    // Stops at ENERGY_RAIN, so the broken-card, event and defeat states never overwrite the attack
    // that StepCardBroken wants to know about.
    if (w->state <= BOS_GCS_STATE_ENERGY_RAIN) w->lastState = w->state;
    if (m->anim.anims.get()) m->gfx = AnimUpdate(&m->anim);
    if (m->anim2.anims.get()) m->gfx2 = AnimUpdate(&m->anim2);
    ColliderSetPosition(&m->body.collider, m->body.x, m->body.y, m->body.z);
    TaskPoolUpdate(&m->tasks);
    m->lastBreakDifference = gBtlWork->breakDifference;
    return 1;
}

void MainDraw(void* work) {
    GcsMainWork* m = static_cast<GcsMainWork*>(work);
    GcsWork* w = m->gcs;
    BtlWork* b = gBtlWork;
    // True on every other frame while hurt, which makes the palette flicker.
    bool flash = (w->flags & GCS_FLAG_HURT) && (gFrameCounter & 1);
    if (b->paused) {
        // A pause could fall on a flash frame, so the normal colours are put back while it lasts.
        ReloadBodyPalette();
    } else if (w->flags & GCS_FLAG_HURT) {
        LoadBgPalette(1, BosGcsRom(AssetAddr(flash ? ASSET_BOS_GCS_FLASH_PALETTE : ASSET_BOS_GCS_BODY_PALETTE)), 32);
    }
    ScrollBody(w);
    if (m->spriteVisible) {
        const BtlObj* a = Anchor(w);
        s16 sx, sy;
        // Uses the resting height instead of the anchor's own z, so the overlays do not bob with
        // the body.
        WorldToScreen(&sx, &sy, a->x, a->y, kAnchorZ);
        sx = s16(sx - 96);
        sy = s16(sy + 20);
        ObjPalette* pal = flash ? m->palette2.get() : m->palette.get();
        // The sort key follows depth: one pixel of y is 256 / 64 = 4 steps, and the mask drops the
        // fraction. At y 80 pixels the key is -320, and the small offsets below keep the two
        // overlays apart.
        s32 key = -((a->y >> 6) & 0xFFFC);
        if (m->gfx.get() && m->tiles.get()) DrawSprite(sx, sy, m->gfx, m->tiles, pal, nullptr, 1024, u16(key - 4101));
        if (m->gfx2.get() && m->tiles2.get())
            DrawSprite(sx, sy, m->gfx2, m->tiles2, pal, nullptr, 2048, u16(key - 4099));
    }
    TaskPoolDraw(&m->tasks);
}

void MainDestroy(void* work) {
    GcsMainWork* m = static_cast<GcsMainWork*>(work);
    GcsWork* w = m->gcs;
    // The child tasks go first, since they draw with the graphics released below.
    TaskPoolDestroy(&m->tasks);
    ReleaseObjTiles(m->tiles);
    ReleaseObjGfx(&m->tiles2, &m->palette);
    ReleaseObjPalette(m->palette2);
    m->tiles = m->tiles2 = nullptr;
    m->palette = m->palette2 = nullptr;
    if (w) {
        ReleaseObjTiles(w->tiles);
        ReleaseObjTiles(w->tiles2);
        ReleaseObjGfx(&w->tiles3, &w->palette);
        ReleaseObjPalette(w->palette2);
        ReleaseObjPalette(w->palette3);
        ReleaseObjPalette(w->palette4);
        w->tiles = w->tiles2 = w->tiles3 = nullptr;
        w->palette = w->palette2 = w->palette3 = w->palette4 = nullptr;
    }
    ColliderUnregister(&m->body.collider);
    // Cleared only if it still points here, so a newer main task's pointer would survive.
    if (sMain == m) sMain = nullptr;
}

// --- stage map ------------------------------------------------------------------

BgMapBlock sStageBlocks[4] = {};

// Loads 0x8000 bytes, 1024 tiles of 32, and 288 bytes of palette, nine sets of 16 colours. The map
// is set only if all four blocks pass the check.
void MapInit(void*, const void*) {
    BtlWork* b = gBtlWork;
    LoadBgTiles(0, BosGcsRom(AssetAddr(ASSET_BOS_GCS_STAGE_TILES)), 0x8000);
    LoadBgPalette(0, BosGcsRom(AssetAddr(ASSET_BOS_GCS_STAGE_PALETTE)), 288);
    bool ok = true;
    for (u32 i = 0; i < 4; i++) {
        const u16* block = static_cast<const u16*>(BosGcsRom(RomWord(ASSET_BOS_GCS_MAP_BLOCKS, i)));
        // Once a block fails, ok stays false and the remaining blocks are not checked.
        ok = ok && IsGameDataRange(block, 2048, 2);
        sStageBlocks[i] = block;
    }
    if (ok)
        SetBgMapBlocks(0, sStageBlocks, 2, 2);
    else
        PortLog("battle: three-body stage map refused");
    BosMapStartCamera(0xA000, 0x13600);
    ScrollBgMapTo(0, b->viewX / 256, b->viewY / 256);
}

u8 MapUpdate(void*, Task*) {
    BtlWork* b = gBtlWork;
    BosCameraBounds bounds = BosArenaCameraBounds();
    // Keeps the arena's usual camera limits except this one, which is set to 80 pixels.
    bounds.yLo = 0x5000;
    BosStepCamera(bounds);
    // viewX is the middle of the view; 120 is half the 240-pixel screen width, giving its left
    // edge.
    ScrollBgMapTo(0, b->viewX / 256 - 120, b->viewY / 256 - 40);
    return 1;
}

// --- boss task ------------------------------------------------------------------

void BossInit(void* work, const void* arg) {
    GcsWork* w = static_cast<GcsWork*>(work);
    BtlWork* b = gBtlWork;
    sGcs = w;
    bool event = arg != nullptr;
    w->flags = event ? GCS_FLAG_IN_EVENT : 0;
    TaskPoolInit(&w->tasks, 4);
    // In the cut-scene the stage lives in the boss's own pool and goes with it; in battle it sits
    // in the battle's pool and does not depend on the boss task.
    TaskPool* mapPool = event ? &w->tasks : &b->taskPools[1];
    if (!TaskCreate(mapPool, &gTaskDescBosGcsMap, nullptr)) PortLog("battle: three-body stage not created");
    w->state = event ? BOS_GCS_STATE_EVENT_IDLE : BOS_GCS_STATE_IDLE;
    w->attackState = w->lastState = 1;
    w->attackCycle = 0;
    w->hitCount = w->timer = 0;
    w->stateStep = w->stepTimer = w->bgFrame = w->bgFrameTimer = 0;
    w->hpPhase = BOS_GCS_HP_PHASE_HIGH;
    // The same value BosGcsDriftFor gives for a difference of -1: a slow push to the left until
    // the first change.
    w->driftX = -51;
    w->bodyX = u32(kAnchorX), w->bodyY = u32(kBosGcsBodyY), w->bodyZ = u32(kAnchorZ);
    w->tiles = w->tiles2 = w->tiles3 = nullptr;
    w->palette = w->palette2 = w->palette3 = w->palette4 = nullptr;
    InitEnemyBtlObj(Anchor(w), &kKind, kAnchorX, kBosGcsBodyY, kAnchorZ);
    InitEnemyBtlObj(BosGcsHead(w), &kKind, kAnchorX, kBosGcsBodyY, kHeadZ);
    InitEnemyBtlObj(Hand(w), &kKind, 0x9000, kBosGcsBodyY, 0);
    if (!event) {
        BtlObj* a = Anchor(w);
        BtlObj* h = BosGcsHead(w);
        BtlObj* hand = Hand(w);
        // The anchor is never a target; it only carries the position. With the card flag also set
        // on anchor and hand, the head is the one body left to use cards.
        SetBtlObjUnhittable(a, 1);
        a->flags |= BTLOBJ_FLAG_FACING_LEFT | BTLOBJ_FLAG_NEVER_USES_CARDS;
        h->flags |= BTLOBJ_FLAG_FACING_LEFT | kMainBodyFlag;
        h->height = 16, h->radiusX = 16, h->radiusY = 16;
        SetBtlObjUnhittable(hand, 1);
        hand->flags |= BTLOBJ_FLAG_FACING_LEFT | kHandFlags | BTLOBJ_FLAG_NEVER_USES_CARDS;
        hand->height = 32, hand->radiusX = 16, hand->radiusY = 16;
        // Ties the hand to the head, the body whose health and reactions BossUpdate follows.
        SetBtlObjParent(hand, h);
    }
    ColliderInit(&Hand(w)->collider, COLLIDER_TYPE_PLATFORM, 16, 32);
    ColliderSetDisabled(&Hand(w)->collider, 1);
    b->bossPriorityOffset = 0;
    SetBtlPaletteFadeExcluded(16, 1);
    if (!event) {
        SetBattleActorPosition(0x6400, kBosGcsBodyY, 0);
        b->gimmickX = 0x2800, b->gimmickY = kBosGcsBodyY, b->gimmickZ = 0;
    }
    if (!TaskCreate(&w->tasks, &gTaskDescBosGcsMain, w)) PortLog("battle: three-body body task not created");
    b->bossX = Anchor(w)->x, b->bossY = Anchor(w)->y, b->bossZ = Anchor(w)->z;
    TraceState(w->state);
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_gcs hp %d", unsigned(gFrameCounter), int(BosGcsHead(w)->hp));
}

// Handles the head's reactions first and updates the tasks afterwards, so a new state gets its
// first step in the same frame. In the cut-scene only the tasks run, with no reactions or
// gimmicks.
u8 BossUpdate(void* work, Task*) {
    GcsWork* w = static_cast<GcsWork*>(work);
    BtlWork* b = gBtlWork;
    if (InEvent(w)) {
        TaskPoolUpdate(&w->tasks);
        return 1;
    }
    BtlObj* h = BosGcsHead(w);
    s32 hpBefore = h->hp;
    switch (UpdateBtlObjReaction(h)) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            // A hit does not change the state by itself. It starts the flicker and a timer, and a
            // further hit sets the timer back to 20.
            w->flags |= GCS_FLAG_HURT;
            w->timer = 20;
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED: SetState(w, BOS_GCS_STATE_DEFEATED); break;
        case BTL_REACTION_CARD_BROKEN: SetState(w, BOS_GCS_STATE_CARD_BROKEN); break;
        case BTL_REACTION_CARD_ACTION:
            SetState(w, BOS_GCS_STATE_ATTACK_START);
            SetBtlObjUnhittable(h, 1);
            break;
        default: break;
    }
    if (h->hp != hpBefore && PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_gcs hp %d", unsigned(gFrameCounter), int(h->hp));
    if (w->flags & GCS_FLAG_HURT) {
        if (w->timer > 0) w->timer--;
        // The timer already drops in the update of the hit, so 20 becomes 1 on the 19th update and
        // the hurt time ends there.
        if (w->timer <= 1) {
            w->hitCount = 0;
            w->flags &= ~GCS_FLAG_HURT;
            ReloadBodyPalette();
            ClearBtlObjActionFlags(h);
            u32 s = w->state;
            // Once the hurt time is over, a hit breaks off ATTACK_START, APPROACH, homing and
            // rain. Shockwave and summon play to their end, and the other states listed are
            // already on their way back, idle or final.
            if (h->hp > 0 && s != BOS_GCS_STATE_RETURN && s != BOS_GCS_STATE_IDLE && s != BOS_GCS_STATE_SHOCKWAVE &&
                s != BOS_GCS_STATE_SUMMON && s != BOS_GCS_STATE_CARD_BROKEN && s != BOS_GCS_STATE_DEFEATED)
                SetState(w, BOS_GCS_STATE_RETURN);
        }
    }
    // The flag is consumed before the defeat test, so a gimmick used after the defeat is dropped
    // and not kept for later.
    if (ConsumeGimmickFlag(0) && !BosGcsDefeated(w)) {
        if (TaskCreate(&w->tasks, &gTaskDescBosGcsIta, w))
            w->flags |= GCS_FLAG_PLATFORM_ACTIVE;
        else
            PortLog("battle: three-body platform not created");
    }
    const BtlObj* p = BosGcsPlayer();
    // Applies only while the shockwave state runs and the player is more than 16 pixels above the
    // ground.
    b->bossPriorityOffset = s16(w->state == BOS_GCS_STATE_SHOCKWAVE && p && p->z < -0x1000 ? -30 : 0);
    TaskPoolUpdate(&w->tasks);
    // Published after the tasks have run, so the rest of the battle sees where this frame's step
    // has put the anchor.
    b->bossX = Anchor(w)->x, b->bossY = Anchor(w)->y, b->bossZ = Anchor(w)->z;
    if (w->flags & GCS_FLAG_DEFEAT_DONE) {
        BosGcsTrace("trace: frame %u boss task_bos_gcs %s", "gone");
        return 0;
    }
    return 1;
}

void BossDraw(void* work) { TaskPoolDraw(&static_cast<GcsWork*>(work)->tasks); }

void BossDestroy(void* work) {
    GcsWork* w = static_cast<GcsWork*>(work);
    // The pool goes first: the main task's cleanup still uses this GcsWork.
    TaskPoolDestroy(&w->tasks);
    ColliderUnregister(&Hand(w)->collider);
    for (BtlObj& o : w->body) ReleaseEnemyBtlObj(&o);
    if (sGcs == w) sGcs = nullptr;
}

}  // namespace

// Null when no main task is alive or when it belongs to another GcsWork, so callers must test the
// result.
GcsMainWork* BosGcsMainWork(GcsWork* w) { return sMain && sMain->gcs.get() == w ? sMain : nullptr; }

extern const TaskDesc gTaskDescBosGcs = {"task_bos_gcs", BossInit, BossUpdate, BossDraw, BossDestroy, sizeof(GcsWork)};
extern const TaskDesc gTaskDescBosGcsMain = {"task_bos_gcs_main", MainInit,           MainUpdate, MainDraw,
                                             MainDestroy,         sizeof(GcsMainWork)};
// The stage keeps its blocks in a static array and ignores its work memory, so it needs neither a
// draw nor a destroy function.
extern const TaskDesc gTaskDescBosGcsMap = {"task_bos_gcs_map", MapInit, MapUpdate, nullptr, nullptr, 4};
