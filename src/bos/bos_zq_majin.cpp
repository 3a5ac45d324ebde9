// The sorcerer's giant: the boss's state machine, the body drawn as one of 49
// pictures on background 1 (clipped row by row as it sinks), the attacks, the
// pillar shifts after them, the defeat, the thrown rock and the smoke line.
#include <cstdint>
#include <cstring>

#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_zq.h"
#include "bos/bos_zq_internal.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_prize.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl/prize_card.h"
#include "card/boss_card.h"
#include "card/prize_assets.h"
#include "engine_data.h"
#include "engine_math.h"
#include "fade.h"
#include "fade_mosaic.h"
#include "gba/memory.h"
#include "heap.h"
#include "lib/m4a.h"
#include "main.h"
#include "pallet.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

// Due compares the picture clock with these counts. Pictures 8 to 27 and 28 to 47 hold equal
// values 20 apart, so an attack has the same timing on both sides, while 0 to 7 serve both. Some
// distances depend on them too: SlamDown falls for as long as its pictures take to play.
const s16 gBosZqMajinFrameDurations[BOS_ZQ_FRAME_COUNT] = {
    9,  9,  8,  8,  8, 8, 8, 8,                                           // turning and sinking
    30, 6,  6,  12, 6, 6,                                                 // idle facing left
    2,  8,  8,  8,  8,                                                    // rock
    12, 2,  2,  2,  2,                                                    // slam
    12, 12, 12, 12,                                                       // slam recovery and beams
    30, 6,  6,  12, 6, 6, 2, 8, 8, 8, 8, 12, 2, 2, 2, 2, 12, 12, 12, 12,  // the same facing right
    0,
};

// Left, middle and right target levels. Rows 0 and 1 are flat, rows 2 to 7 mix levels 0 and 7,
// rows 8 to 13 are the six orders of 0, 7 and 14, and row 14 lifts all three to the top.
// ChoosePattern picks by these ranges, so the row order matters.
const u8 gBosZqPillarPatterns[16][3] = {
    {0, 0, 0},  {7, 7, 7},  {7, 0, 0},  {0, 7, 0},  {0, 0, 7},  {7, 7, 0},  {7, 0, 7},    {0, 7, 7},
    {0, 7, 14}, {0, 14, 7}, {7, 0, 14}, {7, 14, 0}, {14, 0, 7}, {14, 7, 0}, {14, 14, 14}, {0, 0, 0},
};

// Indexed by beamLength, which SweepHold stops at 26, the last entry.
const u16 gBosZqMajinBeamScales[27] = {256, 266, 276, 286, 296, 307, 317, 327, 337, 348, 358, 368, 378, 389,
                                       399, 409, 419, 432, 445, 458, 471, 486, 501, 517, 532, 547, 563};

namespace {

// Pixels added to the head sprite's height, one entry for each of the six idle pictures, so that
// the sprite bobs with the background body.
constexpr s8 kIdleOffsets[6] = {0, -1, -2, -2, -1, 0};
// The names give the facing, not the side: facing left, the giant stands at the right end. In
// pixels the ends are 674 and 362, each 156 from the arena's middle at 518.
constexpr s32 kLeftEndX = 0x2A200, kRightEndX = 0x16A00, kBodyY = 0x15E00, kRestZ = -0x3800;
constexpr u32 kBlockBytes = 2048;
constexpr u16 kObjTileBytes = 10240;
constexpr u32 kObjAnimCount = 29, kObjFrameCount = 56;
constexpr u16 kHeadAnim = 1;
constexpr u8 kBorderAnims[5] = {27, 8, 7, 28, 6};
constexpr u8 kRockAnims[9] = {9, 10, 11, 12, 13, 14, 15, 26, 0};
constexpr u8 kRockGfx2Frames[12] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 55};

ZqMajinWork* sMajin = nullptr;
u16* sBuffer = nullptr;  // the picture's screen block (EWRAM)
BgMapBlock sBlocks[4] = {};
bool sLoggedPicture = false;

BtlObj* Player() { return gBtlWork->actor.get(); }
bool FacingLeft(const ZqWork* w) { return w->body.flags & BTLOBJ_FLAG_FACING_LEFT; }
s16 IdleFrame(const ZqWork* w) { return FacingLeft(w) ? 8 : 28; }
s32 EndX(const ZqWork* w) { return FacingLeft(w) ? kLeftEndX : kRightEndX; }
// The level of the pillar at the giant's end.
s16 OwnLevel(const ZqWork* w) { return FacingLeft(w) ? gBosZqRightPillarLevel : gBosZqLeftPillarLevel; }

// Logs only the first refusal, since a bad picture would otherwise be reported again on each frame
// that tries to clip it.
void RefusePicture(s32 frame) {
    if (sLoggedPicture) return;
    sLoggedPicture = true;
    PortLog("battle: sorcerer picture %d refused", int(frame));
}

// Returns null for a picture number outside the table or a map that does not lie fully in the game
// data, so callers can copy a whole 2048-byte block without further checks.
const u16* PictureMap(s32 frame) {
    if (frame < 0 || frame >= BOS_ZQ_FRAME_COUNT) return nullptr;
    const u16* map = static_cast<const u16*>(BosZqRom(BosZqRomWord(ASSET_BOS_ZQ_MAJIN_FRAME_MAPS, u32(frame))));
    return IsGameDataRange(map, kBlockBytes, 2) ? map : nullptr;
}

// The layer is two blocks by two, with the picture in the last and the blank map in the others, so
// the giant appears once instead of repeating across the layer.
void SendBlocks() {
    const u16* blank = static_cast<const u16*>(BosZqRom(AssetAddr(ASSET_DEFAULT_BG_MAP)));
    for (u32 i = 0; i < 3; i++) sBlocks[i] = IsGameDataRange(blank, kBlockBytes, 2) ? blank : nullptr;
    sBlocks[3] = sBuffer;
    SetBgMapBlocks(1, sBlocks, 2, 2);
}

// Right-facing pictures are folded onto the left-facing ones by subtracting 20: picture 39 becomes
// 19, a slam picture, and needs 160 tiles. Turn, rock and the first five slam pictures take 160,
// the rest 128.
u16 TileCount(s32 frame) {
    const s32 f = frame >= 28 ? frame - 20 : frame;
    return (f <= 7 || (f >= 14 && f <= 23)) ? 160 : 128;
}

// Height and depth both move the picture vertically, so y and z are added before the 8.8 value is
// cut down to whole pixels.
void ScrollBody(const ZqWork* w) {
    const BtlWork* b = gBtlWork;
    const BtlObj* o = &w->body;
    ScrollBgMapTo(1, ((b->viewX - o->x) >> 8) + 776, ((b->viewY - o->y - o->z) >> 8) + 294);
}

}  // namespace

// At the rest height of -0x3800 this gives (-56 + 136) >> 3 = 10 rows. Each 8 pixels of sinking
// cuts one row more. Above -0x8000 nothing is cut, and `extra` is ignored as well.
s32 BosZqMajinClipRows(s32 z, s32 extra) {
    if (z <= -0x8001) return 0;
    return (((z >> 8) + 136) >> 3) + extra;
}

// Rebuilds the buffer from the cartridge map each time, because rows cleared while the body was
// low must come back when it rises. Without a buffer it does nothing, and a refused picture leaves
// the old contents in place.
void BosZqMajinCopyBgMap(s32 frame, ZqMajinWork* m) {
    if (!sBuffer) return;
    const u16* map = PictureMap(frame);
    if (!map) return RefusePicture(frame);
    const s32 rows = BosZqMajinClipRows(m->zq->body.z, m->extraClipRows);
    // The map has 32 rows, so a larger count would make the kept size below wrap around. Sinking
    // for the rock gets there: z reaches 188 pixels, giving (188 + 136) >> 3 = 40 rows.
    if (rows > 32) {
        std::memset(sBuffer, 0, kBlockBytes);
        return;
    }
    // A row is 32 entries of 2 bytes. With 10 rows cut, 2048 - 640 = 1408 bytes are kept and the
    // remaining 640 at the bottom are cleared.
    const u32 kept = kBlockBytes - u32(rows) * 64;
    std::memcpy(sBuffer, map, kept);
    std::memset(reinterpret_cast<u8*>(sBuffer) + kept, 0, kBlockBytes - kept);
}

// Checks both the map and the tiles before touching the layer, so a refusal leaves the earlier
// picture whole instead of pairing a new map with old tiles.
bool BosZqMajinSetBgFrame(s32 frame, u16 tileCount, ZqMajinWork* m) {
    const void* tiles = BosZqRom(BosZqRomWord(ASSET_BOS_ZQ_MAJIN_FRAME_TILES, u32(frame < 0 ? 0 : frame)));
    if (!PictureMap(frame) || !IsGameDataRange(tiles, 32u * tileCount, 4)) {
        RefusePicture(frame);
        return false;
    }
    BosZqMajinCopyBgMap(frame, m);
    SendBlocks();
    LoadBgTiles(1, tiles, 32u * tileCount);
    // The copy above has already clipped at the current height, so MajinUpdate need not do it
    // again this frame.
    m->zq->flags &= ~ZQ_FLAG_NEEDS_BG_CLIP;
    return true;
}

const u16* BosZqMajinMapBuffer() { return sBuffer; }
// Answers only for the boss that owns the live giant; another boss work, or a giant already
// destroyed, gives null.
ZqMajinWork* BosZqMajinWork(ZqWork* w) { return sMajin && sMajin->zq.get() == w ? sMajin : nullptr; }

// The borders at 490 and 546 pixels are the edges of the middle pillar, so the result counts
// pillars from the giant's end. Player x 560 is near when the giant faces left and far when it
// faces right. A missing player counts as x = 0.
u8 BosZqMajinGetActorPillarDistance(ZqMajinWork* m) {
    const BtlObj* p = Player();
    const s32 x = p ? p->x : 0;
    if (FacingLeft(m->zq)) {
        if (x >= 0x22200) return BOS_ZQ_PILLAR_DISTANCE_NEAR;
        if (x >= 0x1EA00) return BOS_ZQ_PILLAR_DISTANCE_MIDWAY;
        return BOS_ZQ_PILLAR_DISTANCE_FAR;
    }
    if (x <= 0x1EA00) return BOS_ZQ_PILLAR_DISTANCE_NEAR;
    if (x <= 0x22200) return BOS_ZQ_PILLAR_DISTANCE_MIDWAY;
    return BOS_ZQ_PILLAR_DISTANCE_FAR;
}

// Picks a card value, then the attack, from the lamp's hit points, the pillars and the player's
// distance. The attack is only stored in attackState and a card use requested, so the giant stays
// idle until the state is changed from there. Switching sides is the exception: it starts at once
// and uses no card.
void BosZqMajinChooseAttack(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    BtlObj* lamp = &w->sub;
    const u32 r = GetRandom() % 100;
    const bool high = lamp->hp >= lamp->maxHp / 2;
    u8 value;
    // From half the hit points up, 30 rolls in 100 give values 6 to 8 and the others 1 to 6. Below
    // half, 10 in 100 give 1; of the rest, 20 in 90 give 7 or 8 and the remainder 3 to 6.
    if (high) {
        value = r <= 29 ? u8(GetRandom() % 3 + 6) : u8(GetRandom() % 6 + 1);
    } else if (r < 10) {
        value = 1;
    } else {
        const u32 a = GetRandom() % 90, b = GetRandom();
        value = a <= 19 ? u8((b & 1) + 7) : u8((b & 3) + 3);
    }
    RequestBossCardValue(value);
    u32 attack;
    // The sweeping beam is offered only when all three pillars are level. It then has a 20 percent
    // chance, or 80 once the lamp is below half; failing that roll leads to the choice by
    // distance.
    const bool level = gBosZqLeftPillarLevel == gBosZqMiddlePillarLevel &&
                       gBosZqMiddlePillarLevel == gBosZqRightPillarLevel;
    if (level && GetRandom() % 100 < (high ? 20u : 80u)) {
        attack = BOS_ZQ_STATE_SWEEP_BEAM;
    } else {
        const u32 p = GetRandom() % 100;
        switch (BosZqMajinGetActorPillarDistance(m)) {
            case BOS_ZQ_PILLAR_DISTANCE_FAR:
                if (p < (high ? 70u : 50u)) {
                    BosZqSetState(w, BOS_ZQ_STATE_SWITCH_SIDE);
                    return;
                }
                attack = BOS_ZQ_STATE_ROCK_THROW;
                break;
            case BOS_ZQ_PILLAR_DISTANCE_MIDWAY:
                attack = high && p >= 80 ? BOS_ZQ_STATE_BEAM : BOS_ZQ_STATE_ROCK_THROW;
                break;
            default:
                if (high)
                    attack = p < 60 ? BOS_ZQ_STATE_SLAM : BOS_ZQ_STATE_BEAM;
                else
                    attack = p < 40 ? BOS_ZQ_STATE_SLAM : p < 80 ? BOS_ZQ_STATE_BEAM : BOS_ZQ_STATE_ROCK_THROW;
                break;
        }
    }
    w->attackState = attack;
    RequestEnemyCardUse(lamp);
}

// Moves one level towards the target. A rising pillar carries a player who is over it and at or
// below its new top: going from level 3 to 4 moves the top from -0x2000 to -0x2800, and a player
// at -0x2000 is set to -0x2800. A falling pillar leaves the player's height alone.
u8 BosZqStepPillarLevel(s16* level, s16 target, u8 actorPillar, u8 pillar) {
    if (*level == target) return 1;
    if (*level > target) {
        (*level)--;
        return 0;
    }
    (*level)++;
    BtlObj* p = Player();
    const s32 top = BosZqPillarTop(*level);
    if (p && actorPillar == pillar && p->z >= top) p->z = top;
    return 0;
}

// Each x range is a 56-pixel pillar widened by 28 pixels on both sides for the rock's half width,
// so neighbouring ranges overlap. A pillar is hit when the point 28 pixels below z is at or under
// its top. Pillars are tested before the bounds, so a rock that meets both conditions reports the
// pillar.
u8 BosZqRockTestPillars(s32 x, s32, s32 z) {
    const s32 foot = z + 0x1C00;
    if (x >= 0x19601 && x <= 0x205FF && foot >= BosZqPillarTop(gBosZqLeftPillarLevel)) return BOS_ZQ_ROCK_HIT_PILLAR;
    if (x >= 0x1CE01 && x <= 0x23DFF && foot >= BosZqPillarTop(gBosZqMiddlePillarLevel)) return BOS_ZQ_ROCK_HIT_PILLAR;
    if (x >= 0x20601 && x <= 0x275FF && foot >= BosZqPillarTop(gBosZqRightPillarLevel)) return BOS_ZQ_ROCK_HIT_PILLAR;
    if (x < 0x12600 || x > 0x2E600 || z > 0x1C00) return BOS_ZQ_ROCK_HIT_OUT_OF_BOUNDS;
    return BOS_ZQ_ROCK_HIT_NONE;
}

namespace {

// --- sprites ------------------------------------------------------------------------

bool ObjTablesValid() {
    const AnimTableEntry* a = static_cast<const AnimTableEntry*>(BosZqRom(AssetAddr(ASSET_BOS_ZQ_OBJ_ANIMS)));
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(BosZqRom(AssetAddr(ASSET_BOS_ZQ_OBJ_FRAMES)));
    if (!IsGameRecord(a, kObjAnimCount) || !IsGameRecord(g, kObjFrameCount)) return false;
    // Checks each animation against the frame count once, so playback later cannot pick a frame
    // outside the table.
    for (u32 i = 0; i < kObjAnimCount; i++)
        if (!AnimHeaderValid(a[i].get(), kObjFrameCount)) return false;
    return true;
}

bool sObjTablesChecked = false, sObjTablesValid = false;
// The tables are checked on first use and the answer kept, so giant, rock and smoke line share one
// check and at most one log line.
bool ObjTables() {
    if (!sObjTablesChecked) {
        sObjTablesChecked = true;
        sObjTablesValid = ObjTablesValid();
        if (!sObjTablesValid) PortLog("battle: sorcerer sprite animation tables refused");
    }
    return sObjTablesValid;
}

void StartAnim(AnimState* anim, u16 id) {
    // Clearing first leaves a null table pointer when the tables are refused. StepAnim and the
    // tasks test that pointer before they use the animation.
    AnimInit(anim, nullptr, nullptr);
    if (!ObjTables()) return;
    AnimInit(anim, static_cast<const AnimTableEntry*>(BosZqRom(AssetAddr(ASSET_BOS_ZQ_OBJ_ANIMS))),
             static_cast<const AnimGfxEntry*>(BosZqRom(AssetAddr(ASSET_BOS_ZQ_OBJ_FRAMES))));
    AnimStart(anim, id, ANIM_FLAG_LOOP);
}

const u16* StepAnim(AnimState* anim) { return anim->anims.get() ? AnimUpdate(anim) : nullptr; }

ObjTiles* ObjSheet() { return LoadObjTiles(BosZqRom(AssetAddr(ASSET_BOS_ZQ_OBJ_TILES)), kObjTileBytes); }
ObjPalette* ObjPaletteLoad() { return LoadObjPalette(BosZqRom(AssetAddr(ASSET_BOS_ZQ_OBJ_PALETTE)), 96); }

// --- body helpers -----------------------------------------------------------------

void Picture(ZqMajinWork* m, s32 frame) {
    ZqWork* w = m->zq;
    w->bgFrame = s16(frame);
    w->bgFrameTimer = 0;
    BosZqMajinSetBgFrame(frame, TileCount(frame), m);
}

// One frame of the picture clock; true when the picture is due to change.
bool Due(ZqWork* w) {
    const s16 d = w->bgFrame >= 0 && w->bgFrame < BOS_ZQ_FRAME_COUNT ? gBosZqMajinFrameDurations[w->bgFrame] : 0;
    return ++w->bgFrameTimer >= d;
}

// The turn pictures: 0 -> 7 facing left, 7 -> 0 facing right, wrapping.
void AnimateTurn(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    if (!Due(w)) return;
    // Adding 7 and masking with 7 steps back by one: 3 gives 2, and 0 wraps round to 7.
    Picture(m, FacingLeft(w) ? (w->bgFrame + 1) & 7 : (w->bgFrame + 7) & 7);
}

// Forward through first..last; true once past the last (the picture stays).
bool AnimateOnce(ZqMajinWork* m, s32 first, s32 last) {
    ZqWork* w = m->zq;
    if (!Due(w)) return false;
    if (w->bgFrame >= last) return true;
    Picture(m, w->bgFrame < first ? first : w->bgFrame + 1);
    return false;
}

// Clears the timer but not moveSteps. A sub-step that approaches a target relies on the one before
// it, or on the state's entry, to set the target and the step count.
void Next(ZqMajinWork* m) {
    m->step++;
    m->stepTimer = 0;
}

bool Wait(ZqMajinWork* m, s16 frames) { return ++m->stepTimer >= frames; }

// Approaches the move targets over moveSteps; true when there.
bool Approach(ZqMajinWork* m, bool x, bool y, bool z) {
    BtlObj* o = &m->zq->body;
    if (m->moveSteps > 0) {
        if (x) ApproachValue(&o->x, m->x, m->moveSteps);
        if (y) ApproachValue(&o->y, m->y2, m->moveSteps);
        if (z) ApproachValue(&o->z, m->z, m->moveSteps);
        m->moveSteps--;
    }
    return m->moveSteps <= 0;
}

// Shared ending of the attacks, the card break and the gimmick. The lamp's action flags are
// cleared because it is the lamp that requested the card use.
void ToShift(ZqMajinWork* m) {
    ClearBtlObjActionFlags(&m->zq->sub);
    BosZqSetState(m->zq, BOS_ZQ_STATE_SHIFT_PILLARS);
}

void Settle(ZqMajinWork* m, s16 steps) {
    m->z = kRestZ;
    m->moveSteps = steps;
}

// Entry of a state: marks it done and resets the sub-step.
bool Entry(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    if (w->stateStep != 0) return false;
    w->stateStep = 1;
    m->step = 0;
    m->stepTimer = 0;
    return true;
}

void Camera(s32 x, s32 y) {
    gBtlWork->x2 = x;
    gBtlWork->y2 = y;
}

// --- states -------------------------------------------------------------------------

void IdleLoop(ZqMajinWork* m, s16 base, bool attacks) {
    ZqWork* w = m->zq;
    if (Entry(m)) {
        m->baseFrame = base;
        Picture(m, base);
        m->idleStep = 0;
        m->spriteVisible = 1;
    }
    if (Due(w)) {
        s32 next = w->bgFrame + 1;
        // A number outside the six idle pictures, whether past the end or left by something else,
        // restarts the loop. Facing left it runs 8 to 13 and then 8 again.
        if (next < m->baseFrame || next > m->baseFrame + 5) next = m->baseFrame;
        Picture(m, next);
        m->idleStep = s16(next - m->baseFrame);
    }
    m->gfx = StepAnim(&m->anim);
    m->headY = kIdleOffsets[m->idleStep < 0 || m->idleStep > 5 ? 0 : m->idleStep];
    // The phase test comes before the random draw, so nothing is rolled during the starting phase.
    if (attacks && gBtlWork->phase != BTL_PHASE_START && GetRandom() % 80 == 0) {
        BosZqMajinChooseAttack(m);
        // Zero fits both outcomes: a side switch just begun still gets its entry, and an idle
        // giant waiting for its card starts its loop afresh.
        w->stateStep = 0;
    }
}

void UpdateIdle(ZqMajinWork* m) { IdleLoop(m, IdleFrame(m->zq), true); }
void UpdateEventIdle(ZqMajinWork* m) { IdleLoop(m, 8, false); }

// Sinks (dz > 0) or rises for `frames`; unhittable from / hittable after `mark`.
bool Sink(ZqMajinWork* m, s32 dz, s16 frames, s16 mark) {
    BtlObj* o = &m->zq->body;
    AnimateTurn(m);
    o->z += dz;
    m->stepTimer++;
    if (dz > 0 && m->stepTimer >= mark) SetBtlObjUnhittable(o, 1);
    if (dz < 0 && m->stepTimer >= mark) SetBtlObjUnhittable(o, 0);
    return m->stepTimer >= frames;
}

// --- attack steps -------------------------------------------------------------------

// One sub-step of a state; true when it is done and the next one starts.
using StepFn = bool (*)(ZqMajinWork*);

// Runs the current sub-step; true once the whole list is done.
template <u32 N>
bool RunSteps(ZqMajinWork* m, const StepFn (&steps)[N]) {
    if (m->step >= N) return true;
    if (steps[m->step](m)) Next(m);
    return false;
}

bool ApproachZ(ZqMajinWork* m) { return Approach(m, false, false, true); }
bool ApproachXZ(ZqMajinWork* m) { return Approach(m, true, false, true); }
bool ApproachXYZ(ZqMajinWork* m) { return Approach(m, true, true, true); }

// 41 frames of 4 pixels take the body from -56 to 108 pixels, and the equal rise afterwards brings
// it back exactly to -56. The two frame counts must stay the same.
bool SinkForSwitch(ZqMajinWork* m) { return Sink(m, 0x400, 41, 21); }
bool RiseFromSwitch(ZqMajinWork* m) { return Sink(m, -0x400, 41, 22); }
bool SinkForRock(ZqMajinWork* m) { return Sink(m, 0x400, 61, 23); }

// Under the floor: over to the other end, turned round.
bool CrossOver(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    BtlObj* o = &w->body;
    if (!Wait(m, 61)) return false;
    // Facing and x change together, because EndX, OwnLevel and the distance test all infer the
    // giant's end from the facing flag.
    if (FacingLeft(w)) {
        o->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        o->x = kRightEndX;
    } else {
        o->flags |= BTLOBJ_FLAG_FACING_LEFT;
        o->x = kLeftEndX;
    }
    // Starts the rise part-way through the turn; AnimateTurn then runs down from 3 facing right,
    // or up from 3 facing left.
    Picture(m, 3);
    m4aSongNumStart(631);
    return true;
}

constexpr StepFn kSwitchSideSteps[] = {SinkForSwitch, CrossOver, RiseFromSwitch};

void UpdateSwitchSide(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    if (Entry(m)) {
        Picture(m, FacingLeft(w) ? 0 : 7);
        m->spriteVisible = 0;
    }
    if (RunSteps(m, kSwitchSideSteps)) BosZqSetState(w, BOS_ZQ_STATE_IDLE);
}

// True for an empty pointer as well, so a rock that could not be created does not hold the giant
// in this state. The descriptor is compared because the slot may since have been taken by another
// kind of task.
bool RockGone(const ZqMajinWork* m) {
    const Task* t = m->task.get();
    return !t || !IsTaskActive(t) || t->desc.get() != &gTaskDescBosZqRock;
}

bool RaiseRock(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    // The target is 32 pixels above the top of the pillar at the giant's end: at level 7 the top
    // is -0x4000 and the target -0x6000.
    m->z = -0x2800 - OwnLevel(w) * 0x800;
    m->task = TaskCreate(&m->tasks, &gTaskDescBosZqRock, w);
    if (!m->task.get()) PortLog("battle: sorcerer rock not created");
    Picture(m, m->baseFrame);
    // Matches riseSteps in RockInit, so the giant and its rock rise over the same number of
    // frames. Change both together.
    m->moveSteps = 120;
    return true;
}

// Rising with the rock; hittable again for the last 30 steps.
bool RiseWithRock(ZqMajinWork* m) {
    const bool there = ApproachZ(m);
    if (m->moveSteps < 31) SetBtlObjUnhittable(&m->zq->body, 0);
    return there;
}

bool ThrowRock(ZqMajinWork* m) {
    if (!AnimateOnce(m, m->baseFrame, m->baseFrame + 4)) return false;
    Picture(m, IdleFrame(m->zq));
    m->spriteVisible = 1;
    return true;
}

// The giant holds its throwing height until the rock has gone, then takes 10 frames to settle.
// This keeps the pillars from shifting while the rock is in flight.
bool AwaitRock(ZqMajinWork* m) {
    if (!RockGone(m)) return false;
    Settle(m, 10);
    return true;
}

constexpr StepFn kRockSteps[] = {SinkForRock, RaiseRock, RiseWithRock, ThrowRock, AwaitRock, ApproachZ};

void UpdateRock(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    if (Entry(m)) {
        m->baseFrame = FacingLeft(w) ? 14 : 34;
        Picture(m, FacingLeft(w) ? 0 : 7);
        m->spriteVisible = 0;
    }
    if (RunSteps(m, kRockSteps)) ToShift(m);
}

// The picture moves on once during the approach and then waits, so the falling pictures are left
// for SlamDown whatever the length of the reach.
bool SlamReach(ZqMajinWork* m) {
    const bool there = ApproachXZ(m);
    if (m->zq->bgFrame < m->baseFrame + 1) AnimateOnce(m, m->baseFrame, m->baseFrame + 1);
    return there;
}

bool SlamHold(ZqMajinWork* m) {
    // Cuts one more row than the height asks for, until the fall is over.
    m->extraClipRows = 1;
    return Wait(m, 21);
}

// The fall lasts as long as the pictures. From baseFrame + 1, three pictures of 2 frames each make
// 6 calls, and 6 times 10 pixels is a drop of 60.
bool SlamDown(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    w->body.z += 0xA00;
    AnimateOnce(m, m->baseFrame, m->baseFrame + 4);
    if (w->bgFrame < m->baseFrame + 4) return false;
    m->extraClipRows = 0;
    return true;
}

// Effect and attack box share a point 48 pixels in front of the body. At level 0 the fall ends at
// -0x5A00 + 0x3C00 = -0x1E00, and adding 0x1800 gives -0x600, just below the pillar top at -0x800.
bool SlamImpact(ZqMajinWork* m) {
    const BtlObj* o = &m->zq->body;
    const s32 c = FacingLeft(m->zq) ? -0x3000 : 0x3000;
    BgFxStartGroundImpact(o->x + c, o->y + o->z + 0x1800);
    ApplyAttackBox(232, o->x + c, o->y, o->z + 0x1800, 30, 30, 30);
    BtlMapStartShake();
    m4aSongNumStart(528);
    return true;
}

bool SlamRecover(ZqMajinWork* m) {
    ++m->stepTimer;
    if (m->stepTimer == 10) Picture(m, m->baseFrame + 5);
    if (m->stepTimer < 21) return false;
    // The entry moved the target x 40 pixels into the arena, so the end position must be set again
    // before the last approach.
    m->x = EndX(m->zq);
    Settle(m, 10);
    return true;
}

constexpr StepFn kSlamSteps[] = {SlamReach, SlamHold, SlamDown, SlamImpact, SlamRecover, ApproachXZ};

void UpdateSlam(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    if (Entry(m)) {
        const bool left = FacingLeft(w);
        m->baseFrame = left ? 19 : 39;
        m->x = left ? 0x27A00 : 0x19200;
        m->z = -0x5A00 - OwnLevel(w) * 0x800;
        Picture(m, m->baseFrame);
        m->moveSteps = 40;
        m->spriteVisible = 0;
    }
    if (RunSteps(m, kSlamSteps)) ToShift(m);
}

// Both beams: the windup away from the arena, then the lunge back.
bool BeamWindup(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    w->body.x += FacingLeft(w) ? 0x100 : -0x100;
    if (!Wait(m, 21)) return false;
    Picture(m, m->baseFrame + 1);
    m->moveSteps = 2;
    return true;
}

bool BeamLunge(ZqMajinWork* m) { return Approach(m, true, false, false); }

// Both beams start here. m->x must be the end position, because the lunge, the jitter around it
// and the final return all use it.
void BeamEntry(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    const bool left = FacingLeft(w);
    m->baseFrame = left ? 25 : 45;
    m->x = EndX(w);
    m->z = -0x2C00 - OwnLevel(w) * 0x800;
    Picture(m, m->baseFrame);
    m->moveSteps = 40;
    m->spriteVisible = 0;
}

// Horizontal distance from the body to the beam's origin, always on the side the giant faces.
s32 Muzzle(const ZqWork* w) { return FacingLeft(w) ? -0x1A00 : 0x1A00; }

// Places the body one pixel to either side of m->x on alternate frames. It is set from the target
// and not added to, so the shaking cannot drift.
void Jitter(ZqMajinWork* m) { m->zq->body.x = m->x + ((m->stepTimer & 1) ? 0x100 : -0x100); }

// A beam frame: the body shakes and the beam follows the muzzle; the frame count.
s16 BeamTick(ZqMajinWork* m) {
    const BtlObj* o = &m->zq->body;
    Jitter(m);
    BgFxSetPosition(o->x + Muzzle(m->zq), o->y, o->z - 0x3100);
    return ++m->stepTimer;
}

// The beam's end: back to rest, the picture after firing.
void BeamDone(ZqMajinWork* m) {
    Settle(m, 10);
    Picture(m, m->baseFrame + 2);
}

bool BeamFire(ZqMajinWork* m) {
    const BtlObj* o = &m->zq->body;
    // The two angles mirror each other in a circle of 256: 256 - 160 = 96. The sweep's 148 and 108
    // are paired in the same way.
    BgFxStartZqMajinBeam(o->x + Muzzle(m->zq), o->y, o->z - 0x3100, 307, FacingLeft(m->zq) ? 160 : 96, 45);
    m4aSongNumStart(634);
    Jitter(m);
    return true;
}

bool BeamHold(ZqMajinWork* m) {
    const BtlObj* o = &m->zq->body;
    const s16 t = BeamTick(m);
    // Strikes on frames 19, 29, 39 and so on to 79, seven times in the 81 frames, at a point 100
    // pixels in front of the body.
    if (t >= 11 && t % 10 == 9)
        ApplyAttackBox(233, o->x + (FacingLeft(m->zq) ? -0x6400 : 0x6400), o->y + 0xA00, o->z + 0x2000, 20, 20, 20);
    if (t < 81) return false;
    BeamDone(m);
    return true;
}

constexpr StepFn kBeamSteps[] = {ApproachZ, BeamWindup, BeamLunge, BeamFire, BeamHold, ApproachXZ};

void UpdateBeam(ZqMajinWork* m) {
    if (Entry(m)) BeamEntry(m);
    if (RunSteps(m, kBeamSteps)) ToShift(m);
}

bool SweepRise(ZqMajinWork* m) {
    const BtlObj* o = &m->zq->body;
    // The camera follows the body as it moves in depth to line up with the player. This attack
    // alone changes y, so it must also put it back.
    Camera(o->x, o->z + o->y);
    return Approach(m, false, true, true);
}

bool SweepFire(ZqMajinWork* m) {
    const BtlObj* o = &m->zq->body;
    const bool left = FacingLeft(m->zq);
    m->beamAngle = left ? 148 : 108;
    m->beamScale = left ? 256 : 307;
    BgFxStartZqMajinBeam(o->x + Muzzle(m->zq), o->y, o->z - 0x3100, 256, m->beamAngle, 45);
    BgFxSetScale(307, 256);
    m4aSongNumStart(634);
    // Must be 0 before SweepHold, which uses it as an index into the scale table and for the reach
    // of the attack.
    m->beamLength = 0;
    Jitter(m);
    return true;
}

// The beam swings down every other frame and lengthens as it goes.
bool SweepHold(ZqMajinWork* m) {
    const BtlObj* o = &m->zq->body;
    const bool left = FacingLeft(m->zq);
    const s16 t = BeamTick(m);
    // Changes on even frames until the 26th step, at frame 52. Facing left, the angle goes from
    // 148 to 174; facing right, from 108 to 82. The limit also keeps the table index in range.
    if ((t & 1) == 0 && m->beamLength < 26) {
        m->beamAngle = u8(left ? m->beamAngle + 1 : m->beamAngle - 1);
        BgFxSetAngle(m->beamAngle);
        m->beamLength++;
        m->beamScale = gBosZqMajinBeamScales[m->beamLength];
        BgFxSetScale(307, s32(m->beamScale));
    }
    // The attack point moves outwards with the beam. On frame 11 beamLength is 5 and the reach 50
    // + 30 = 80 pixels; on frame 50 it is 25 and the reach 200.
    if (t >= 11 && t <= 50) {
        const s32 reach = 0x3200 + 0x600 * m->beamLength;
        ApplyAttackBox(234, o->x + (left ? -reach : reach), o->y + 0xA00, o->z + 0x2C00, 20, 20, 20);
    }
    if (t < 81) return false;
    // Sets the normal depth as the target before the last sub-step, which approaches all three
    // axes.
    m->y2 = kBodyY;
    BeamDone(m);
    return true;
}

constexpr StepFn kSweepBeamSteps[] = {SweepRise, BeamWindup, BeamLunge, SweepFire, SweepHold, ApproachXYZ};

void UpdateSweepBeam(ZqMajinWork* m) {
    if (Entry(m)) {
        BeamEntry(m);
        const BtlObj* p = Player();
        // The depth is taken from the player once, on entry, so moving in depth later avoids the
        // beam. BeamEntry has to run first, as it sets the step count for this move.
        m->y2 = (p ? p->y : m->zq->body.y) - 0x1400;
    }
    if (RunSteps(m, kSweepBeamSteps)) ToShift(m);
}

// Returns a row of gBosZqPillarPatterns. A pending gimmick comes first and is used up here.
// Otherwise a healthy lamp gives rows 8 to 13 in the START phase and 0 to 7 in others; below half
// it gives 0 or 1 for START, 8 to 13 for FLAT and 2 to 7 for the rest.
u8 ChoosePattern(ZqWork* w) {
    if (w->flags & ZQ_FLAG_GIMMICK_PENDING) {
        w->flags &= ~ZQ_FLAG_GIMMICK_PENDING;
        BosZqSetPillarPhase(w, BOS_ZQ_PILLAR_PHASE_GIMMICK);
        return 14;
    }
    const BtlObj* lamp = &w->sub;
    if (lamp->hp >= lamp->maxHp / 2)
        return u8(w->pillarPhase == BOS_ZQ_PILLAR_PHASE_START ? GetRandom() % 6 + 8 : GetRandom() & 7);
    switch (w->pillarPhase) {
        case BOS_ZQ_PILLAR_PHASE_START: return u8(GetRandom() & 1);
        case BOS_ZQ_PILLAR_PHASE_FLAT: return u8(GetRandom() % 6 + 8);
        default: return u8(GetRandom() % 6 + 2);
    }
}

// Called once the pillars have arrived, so the phase that chose a pattern stays set throughout its
// movement. Hit points are read again here, and a lamp that falls below half during a shift
// already takes the other route.
void AdvancePhase(ZqWork* w) {
    const BtlObj* lamp = &w->sub;
    const bool high = lamp->hp >= lamp->maxHp / 2;
    s16 next;
    switch (w->pillarPhase) {
        case BOS_ZQ_PILLAR_PHASE_START: next = high ? BOS_ZQ_PILLAR_PHASE_STAIRS : BOS_ZQ_PILLAR_PHASE_FLAT; break;
        case BOS_ZQ_PILLAR_PHASE_FLAT: next = BOS_ZQ_PILLAR_PHASE_STAIRS; break;
        case BOS_ZQ_PILLAR_PHASE_GIMMICK:
            next = BOS_ZQ_PILLAR_PHASE_START;
            // While this is above 0, UpdatePillars returns to idle without moving anything, so the
            // raised pillars stay up after a gimmick.
            w->gimmickTimer = 300;
            break;
        default: next = BOS_ZQ_PILLAR_PHASE_START; break;
    }
    BosZqSetPillarPhase(w, next);
}

void UpdatePillars(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    // Tested before the entry, so a skipped shift draws no pattern, starts no shake and leaves the
    // phase alone.
    if (w->gimmickTimer > 0) {
        BosZqSetState(w, BOS_ZQ_STATE_IDLE);
        return;
    }
    if (Entry(m)) {
        Picture(m, IdleFrame(w));
        m->spriteVisible = 1;
        const u8* t = gBosZqPillarPatterns[ChoosePattern(w)];
        m->leftTarget = t[0], m->middleTarget = t[1], m->rightTarget = t[2];
        // The shift works on its own copies, taken when it starts; the globals change only through
        // BosZqSetPillarLevels below.
        m->leftLevel = gBosZqLeftPillarLevel;
        m->middleLevel = gBosZqMiddlePillarLevel;
        m->rightLevel = gBosZqRightPillarLevel;
        BosZqStartShake(60);
        // Entry leaves the sub-step at 0, which the switch would treat as moving. Setting 1 puts
        // the 81-frame shake first.
        m->step = 1;
    }
    switch (m->step) {
        case 1:
            if (!Wait(m, 81)) break;
            m4aSongNumStart(618);
            Next(m);
            break;
        default: {
            // Moves on every second frame. A pillar going from 0 to 14 takes 14 moves over 28
            // frames, and the next move two frames later finds it done.
            if (++m->stepTimer & 1) break;
            const u8 actor = BosZqGetActorPillar();
            const s16 before[3] = {m->leftLevel, m->middleLevel, m->rightLevel};
            u8 done = BosZqStepPillarLevel(&m->leftLevel, s16(m->leftTarget), actor, BOS_ZQ_PILLAR_LEFT);
            // Each pillar is stepped in its own statement, so all three move together even when an
            // earlier one has not arrived.
            done &= BosZqStepPillarLevel(&m->middleLevel, s16(m->middleTarget), actor, BOS_ZQ_PILLAR_MIDDLE);
            done &= BosZqStepPillarLevel(&m->rightLevel, s16(m->rightTarget), actor, BOS_ZQ_PILLAR_RIGHT);
            // Levels are stored and the pillars redrawn only on frames where one of them moved.
            if (before[0] != m->leftLevel || before[1] != m->middleLevel || before[2] != m->rightLevel) {
                BosZqSetPillarLevels(m->leftLevel, m->middleLevel, m->rightLevel);
                BosZqDrawPillars();
            }
            if (!done) break;
            AdvancePhase(w);
            BosZqSetState(w, BOS_ZQ_STATE_IDLE);
            break;
        }
    }
}

// The giant back at its end, at rest, hittable.
void Reset(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    BtlObj* o = &w->body;
    o->x = EndX(w), o->y = kBodyY, o->z = kRestZ;
    m->extraClipRows = 0;
    Picture(m, IdleFrame(w));
    m->spriteVisible = 1;
    SetBtlObjUnhittable(o, 0);
}

void UpdateBreak(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    if (Entry(m)) {
        Reset(m);
        CreateBtlPopTask(&w->body, 9);
    }
    // stateStep doubles as the timer. Entry leaves it at 1 and this line runs on the same frame,
    // so the shift is requested on the 60th call.
    if (++w->stateStep >= 61) ToShift(m);
}

// Shows the reset giant for one frame before the shift. With ZQ_FLAG_GIMMICK_PENDING set, that
// shift lifts all pillars to level 14.
void UpdateGimmick(ZqMajinWork* m) {
    if (Entry(m)) {
        Reset(m);
        return;
    }
    ToShift(m);
}

const char* const kDefeatSteps[] = {"DEATH_WAIT", "DEATH_FX", "DEATH_FLASH", "PRIZES", "END"};
constexpr s16 kDefeatEffectCap = 240;  // a looping effect is stopped after this long

// The step number also indexes the five trace names, so the bound guards the table.
void DefeatStep(ZqMajinWork* m, u8 step) {
    m->step = step;
    m->stepTimer = 0;
    if (step < 5 && PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_zq state %s", unsigned(gFrameCounter), kDefeatSteps[step]);
}

// Five steps: a short wait, the burst, a pause of 120 frames before the flash, the prizes, then
// the end. It never asks for another state.
void UpdateDefeat(ZqMajinWork* m) {
    ZqWork* w = m->zq;
    BtlObj* o = &w->body;
    BtlObj* lamp = &w->sub;
    BtlWork* b = gBtlWork;
    if (Entry(m)) {
        Reset(m);
        Camera(o->x, o->y + o->z);
        BeginBossDefeat(o);
        DefeatStep(m, 0);
    }
    switch (m->step) {
        case 0:
            if (Wait(m, 2)) DefeatStep(m, 1);
            break;
        case 1:
            if (FadeIsActive()) break;
            if (BgFxIsActive()) {  // the burst takes the slot from whatever still runs there
                // Asks for the running effect to stop and tries again on a later frame; the burst
                // starts only once the slot is free.
                b->flags |= BTL_FLAG_STOP_BGFX;
                break;
            }
            BgFxStartBossDeath(o->x + (FacingLeft(w) ? -0x800 : 0x800), o->y + o->z - 0x800);
            FadeToAmount(0, b->fadeAmount, 8);
            DefeatStep(m, 2);
            break;
        case 2:
            if (!Wait(m, 120)) break;
            BgFxStartBossDeathFlash();
            DefeatStep(m, 3);
            break;
        case 3:
            // The timer advances only while the effect is active. Either the effect ends by itself
            // or the wait stops at 240, so a looping effect cannot block the prizes.
            if (BgFxIsActive() && ++m->stepTimer < kDefeatEffectCap) {
                Camera(o->x, o->y + o->z);
                break;
            }
            if (BgFxIsActive()) b->flags |= BTL_FLAG_STOP_BGFX;
            // Prizes appear at the lamp, so it is first brought over the pillars. Their outer
            // edges are at 434 and 602 pixels, and a lamp beyond them is moved 8 pixels inside, to
            // 442 or 594.
            if (lamp->x < 0x1B200)
                lamp->x = 0x1BA00;
            else if (lamp->x > 0x25A00)
                lamp->x = 0x25200;
            {
                const s32 at[3] = {lamp->x, lamp->y, -0x7800};
                CreateBossPrizeCardTask(BtlPool(BTL_POOL_ACTORS), at);
            }
            DropBossPrizes(lamp);
            BosZqSetPillarLevels(0, 0, 0);
            BosZqDrawPillars();
            // From here ScrollBody works with a zero position; the scroll below is the same
            // formula with the body's terms left out.
            o->x = o->y = o->z = 0;
            ScrollBgMapTo(1, (b->viewX >> 8) + 776, (b->viewY >> 8) + 294);
            DefeatStep(m, 4);
            break;
        default:
            // This step runs on every later frame, and the flag makes the ending happen just once.
            if (w->flags & ZQ_FLAG_DEFEAT_DONE) break;
            EndBossDefeat();
            w->flags |= ZQ_FLAG_DEFEAT_DONE;
            break;
    }
}

void UpdateState8(ZqMajinWork*) {}

using StateFn = void (*)(ZqMajinWork*);
// Indexed directly by BosZqState, so the order must match the enum.
constexpr StateFn kStates[12] = {UpdateIdle,   UpdateSwitchSide, UpdateRock,      UpdateSlam,
                                 UpdateBeam,   UpdateSweepBeam,  UpdatePillars,   UpdateBreak,
                                 UpdateState8, UpdateDefeat,     UpdateEventIdle, UpdateGimmick};

// --- body task ----------------------------------------------------------------------

void MajinInit(void* work, const void* arg) {
    ZqMajinWork* m = static_cast<ZqMajinWork*>(work);
    ZqWork* w = const_cast<ZqWork*>(static_cast<const ZqWork*>(arg));
    sMajin = m;
    m->zq = w;
    m->step = 0;
    m->moveSteps = m->stepTimer = 0;
    // Targets and levels start from the current values, so an approach begun too early stays in
    // place.
    m->x = w->body.x, m->y2 = w->body.y, m->z = w->body.z;
    m->baseFrame = 0;
    m->leftLevel = m->leftTarget = gBosZqLeftPillarLevel;
    m->middleLevel = m->middleTarget = gBosZqMiddlePillarLevel;
    m->rightLevel = m->rightTarget = gBosZqRightPillarLevel;
    m->beamAngle = 0, m->beamLength = 0, m->beamScale = 307;
    m->extraClipRows = 0;
    m->idleStep = 0, m->headY = 0;
    m->task = nullptr;
    // The buffer, the boss pointer and the extra clip rows must all be set before the first
    // picture is loaded below, because the copy reads them.
    if (!sBuffer) sBuffer = static_cast<u16*>(EwramAlloc(kBlockBytes));
    if (!sBuffer) PortLog("battle: no memory for the sorcerer's picture");
    if (!(w->flags & ZQ_FLAG_IN_EVENT)) {  // a cut-scene sets its own layers
        SetBgPriority(1, 1);
        SetBgPriority(0, 3);
    }
    BosZqMajinSetBgFrame(8, TileCount(8), m);
    BosZqLoadMajinPalette();
    m->tiles = ObjSheet();
    m->palette = ObjPaletteLoad();
    m->palette2 = LoadObjPalette(BosZqRom(AssetAddr(ASSET_HIT_FLASH_PALETTE)), 32);
    StartAnim(&m->anim, kHeadAnim);
    m->gfx = m->anim.anims.get() ? AnimGetGfx(&m->anim) : nullptr;
    m->spriteVisible = 1;
    ScrollBody(w);
    // One place for the smoke line, which stays for the giant's whole life, and one for the rock.
    TaskPoolInit(&m->tasks, 2);
    if (!TaskCreate(&m->tasks, &gTaskDescBosZqBorderline, w)) PortLog("battle: sorcerer smoke line not created");
}

// The state handler runs first, so the collider and the child tasks see this frame's position and
// state. The clipping comes last, after the body has finished moving.
u8 MajinUpdate(void* work, Task*) {
    ZqMajinWork* m = static_cast<ZqMajinWork*>(work);
    ZqWork* w = m->zq;
    w->flags |= ZQ_FLAG_NEEDS_BG_CLIP;
    if (w->state < 12) kStates[w->state](m);
    ColliderSetPosition(&w->body.collider, w->body.x, w->body.y, w->body.z);
    TaskPoolUpdate(&m->tasks);
    // Clips again when no picture was loaded this frame, because the height may still have
    // changed. A pillar shift does not move the body, and above -0x8000 no rows are cut, so the
    // copy is skipped in both cases.
    if ((w->flags & ZQ_FLAG_NEEDS_BG_CLIP) && w->state != BOS_ZQ_STATE_SHIFT_PILLARS && w->body.z >= -0x8000) {
        BosZqMajinCopyBgMap(w->bgFrame, m);
        SendBlocks();
    }
    return 1;
}

void MajinDraw(void* work) {
    ZqMajinWork* m = static_cast<ZqMajinWork*>(work);
    ZqWork* w = m->zq;
    const BtlObj* o = &w->body;
    // The hurt flash swaps the normal and flash palettes on alternate frames, for background and
    // sprite together. While paused, the background goes back to its normal palette.
    const bool hurt = w->flags & ZQ_FLAG_HURT, odd = gFrameCounter & 1;
    if (gBtlWork->paused)
        BosZqLoadMajinPalette();
    else if (hurt && odd)
        LoadPaletteWithEffect(BosZqRom(AssetAddr(ASSET_HIT_FLASH_PALETTE)), GbaPtrFrom<void>(BG_PLTT), 32);
    else if (hurt)
        BosZqLoadMajinPalette();
    ScrollBody(w);
    if (m->spriteVisible && m->gfx.get() && m->tiles.get()) {
        s16 sx, sy;
        WorldToScreen(&sx, &sy, o->x, o->y, o->z);
        // Bit 0 mirrors the sprite when the giant faces right.
        const u16 flags = u16(GetBattleSpritePriorityFlags(o->y) | (FacingLeft(w) ? 0 : 1));
        ObjPalette* pal = hurt && odd ? m->palette2.get() : m->palette.get();
        DrawSprite(sx, s16(sy + m->headY - 61), m->gfx, m->tiles, pal, nullptr, flags,
                   u16(0xEFFC - ((o->y >> 6) & 0xFFFC)));
    }
    TaskPoolDraw(&m->tasks);
}

void MajinDestroy(void* work) {
    ZqMajinWork* m = static_cast<ZqMajinWork*>(work);
    // The child tasks go first, while the giant's work they belong to is still intact.
    TaskPoolDestroy(&m->tasks);
    ReleaseObjGfx(&m->tiles, &m->palette);
    ReleaseObjPalette(m->palette2);
    m->tiles = nullptr;
    m->palette = m->palette2 = nullptr;
    if (sBuffer) {  // the layer lets go of the picture before it is freed
        SetBgMapBlocks(1, nullptr, 0, 0);
        DisableBg(1);
        EwramFree(sBuffer);
        sBuffer = nullptr;
    }
    if (sMajin == m) sMajin = nullptr;
}

// --- rock ---------------------------------------------------------------------------

void RockShadow(ZqRockWork* r, bool shown) { r->shadowVisible = shown; }

void RockInit(void* work, const void* arg) {
    ZqRockWork* r = static_cast<ZqRockWork*>(work);
    ZqWork* w = const_cast<ZqWork*>(static_cast<const ZqWork*>(arg));
    const BtlObj* g = &w->body;
    const bool left = FacingLeft(w);
    r->zq = w;
    // The battle object must be filled before the shadow task is created further down, since that
    // task is handed a pointer to it.
    r->body = BtlObj{};
    r->body.x = g->x, r->body.y = g->y + 0x500, r->body.z = g->z - 0x4800;
    r->body.groundZ = 0;
    r->body.shadowPriority = 0xFE00;
    r->body.flags = BTLOBJ_FLAG_LARGE_SHADOW;
    r->x2 = g->x + (left ? 0x2000 : -0x2000), r->y2 = g->y + 0xA00, r->z2 = g->z - 0x1900;
    r->targetX = r->targetY = 0;
    // The same height the giant is heading for, computed from the same pillar level. The rise
    // keeps the rock 72 pixels and the second sprite 28 pixels above it.
    r->targetZ = -0x2800 - OwnLevel(w) * 0x800;
    r->riseSteps = 120;
    r->throwTimer = 0;
    r->vx = r->vy = r->vz = r->accelZ = 0;
    r->tiles = ObjSheet();
    r->palette = ObjPaletteLoad();
    r->tiles2 = ObjSheet();
    r->palette2 = ObjPaletteLoad();
    StartAnim(&r->anim, kRockAnims[0]);
    r->gfx = r->anim.anims.get() ? AnimGetGfx(&r->anim) : nullptr;
    r->animIndex = 0;
    r->gfx2Index = 0;
    r->gfx2 = PrizeFrame(ASSET_BOS_ZQ_OBJ_FRAMES, kRockGfx2Frames[0]);
    r->visible = 0, r->visible2 = 0;
    r->paletteFrame = r->paletteTimer = 0;
    r->state = BOS_ZQ_ROCK_RISE;
    r->exploded = 0;
    RockShadow(r, false);
    TaskPoolInit(&r->tasks, 1);
    if (!TaskCreate(&r->tasks, &gTaskDescBosZqShadow, &r->body)) PortLog("battle: sorcerer rock shadow not created");
}

// Steps to the next of nine 32-byte palettes on every third call, a loop of 27 frames. The sheet's
// 96 bytes fill three banks, and the cycling one is the third, hence index + 2.
void RockPalette(ZqRockWork* r) {
    if (++r->paletteTimer < 3) return;
    r->paletteTimer = 0;
    r->paletteFrame = s16((r->paletteFrame + 1) % 9);
    if (ObjPalette* p = r->palette.get())
        LoadObjPaletteBank(u16(p->index + 2),
                           BosZqRom(AssetAddr(ASSET_BOS_ZQ_ROCK_PALETTES) + 32u * u32(r->paletteFrame)));
}

void RockAnim(ZqRockWork* r, s16 index) {
    if (index < 0) {
        r->visible = 0;
        return;
    }
    if (index > 8) index = 8;
    r->visible = 1;
    // Changed only for a new index; restarting the same animation each frame would hold it on its
    // first picture.
    if (index != r->animIndex && r->anim.anims.get()) AnimChange(&r->anim, kRockAnims[index], ANIM_FLAG_LOOP);
    r->animIndex = index;
}

void RockExplode(ZqRockWork* r) {
    const BtlObj* o = &r->body;
    // The flag limits the explosion to one start. The animation is changed without the loop flag,
    // so that AnimIsFinished can later end the task.
    if (!r->exploded) BgFxStartExplosion(o->x - 0x800, o->y + o->z - 0x2400, 0);
    r->exploded = 1;
    r->visible = 1;
    if (r->anim.anims.get()) AnimChange(&r->anim, kRockAnims[7], 0);
    r->visible2 = 0;
    RockShadow(r, false);
    r->state = BOS_ZQ_ROCK_EXPLODE;
}

u8 RockUpdate(void* work, Task*) {
    ZqRockWork* r = static_cast<ZqRockWork*>(work);
    ZqWork* w = r->zq;
    BtlObj* o = &r->body;
    const ZqWork* g = w;
    const bool left = FacingLeft(g);
    const bool live = r->state <= BOS_ZQ_ROCK_FLY;
    if (live) RockPalette(r);
    // Losing the boss's attack state in one of these three ways stops a live rock. The new rock
    // state is no longer live, so this runs once.
    if (live && (w->state == BOS_ZQ_STATE_GIMMICK || w->state == BOS_ZQ_STATE_CARD_BROKEN ||
                 w->state == BOS_ZQ_STATE_DEFEATED)) {
        m4aSongNumStart(505);
        r->visible2 = 0;
        RockShadow(r, false);
        r->riseSteps = 0;
        r->state = BOS_ZQ_ROCK_INTERRUPTED;
    }
    switch (r->state) {
        case BOS_ZQ_ROCK_RISE: {
            // The camera follows the rock for the first 80 of the 120 steps, from 120 down to 41,
            // and is then left alone.
            if (r->riseSteps >= 41) Camera(o->x, o->y + o->z - 0x2000);
            if (r->riseSteps > 0) {
                ApproachValue(&o->z, r->targetZ - 0x4800, r->riseSteps);
                ApproachValue(&r->z2, r->targetZ - 0x1C00, r->riseSteps);
                r->riseSteps--;
                // One animation per 8 pixels of height. At z 0 this is 8 - (12 >> 3) = 7, at 28
                // pixels 8 - 5 = 3, and at 60 pixels or lower it is negative and the rock is
                // hidden.
                RockAnim(r, o->z <= -0xC00 ? 8 : s16(8 - (((o->z >> 8) + 12) >> 3)));
                // The second sprite works the same way: z2 = 0 gives 9, 0x4800 gives 0, and from
                // 0x5000 down it is hidden.
                const s32 c = r->z2 < -0xFFF ? 11 : 9 - (r->z2 >> 11);
                r->visible2 = c >= 0;
                if (c >= 0) r->gfx2 = PrizeFrame(ASSET_BOS_ZQ_OBJ_FRAMES, kRockGfx2Frames[c > 11 ? 11 : c]);
                break;
            }
            const BtlObj* p = Player();
            // The aim is taken once, so the player can leave the target point during the flight.
            // Without a player the rock drops straight down.
            const s32 px = p ? p->x : o->x, py = p ? p->y : o->y, pz = p ? p->z : 0;
            r->vx = (px - o->x) / 40;
            r->vy = (py - o->y) / 40;
            r->vz = 0;
            // The height changes by the speed before the speed grows, so after n frames the fall
            // is accelZ * n * (n - 1) / 2. For n = 41 that is 820, one frame after x and y arrive.
            r->accelZ = (pz - o->z) / 820;
            r->throwTimer = 0;
            r->state = BOS_ZQ_ROCK_THROW;
            break;
        }
        case BOS_ZQ_ROCK_THROW:
            if (++r->throwTimer < 4) break;
            r->x2 = g->body.x + (left ? 0x1000 : -0x1000), r->y2 = g->body.y + 0xA00, r->z2 = g->body.z - 0x1000;
            r->gfx2 = PrizeFrame(ASSET_BOS_ZQ_OBJ_FRAMES, 15);
            m4aSongNumStart(632);
            RockShadow(r, true);
            r->throwTimer = 0;
            r->state = BOS_ZQ_ROCK_FLY;
            break;
        case BOS_ZQ_ROCK_FLY: {
            o->x += r->vx, o->y += r->vy, o->z += r->vz;
            r->vz += r->accelZ;
            if (++r->throwTimer == 8) r->visible2 = 0;
            // The player is tested before the pillars, so a rock that reaches both in one frame
            // counts as a hit.
            if (ApplyAttackBox(231, o->x, o->y, o->z - 0x2000, 28, 28, 28)) {
                m4aSongNumStart(633);
                RockExplode(r);
                break;
            }
            // Only the pillar result is used here. The bounds are tested separately below, with a
            // lower floor limit that lets the rock fall further before it ends.
            const u8 hit = BosZqRockTestPillars(o->x, o->y, o->z - 0x400);
            if (hit == BOS_ZQ_ROCK_HIT_PILLAR) {
                m4aSongNumStart(505);
                RockExplode(r);
            } else if (o->x < 0x12600 || o->x > 0x2E600 || o->z >= 0x3C01) {
                r->state = BOS_ZQ_ROCK_OUT_OF_BOUNDS;
            }
            break;
        }
        case BOS_ZQ_ROCK_INTERRUPTED:
            // The explosion waits for a running mosaic to finish.
            if (MosaicIsActive()) break;
            RockExplode(r);
            break;
        case BOS_ZQ_ROCK_EXPLODE:
            if (!r->anim.anims.get() || AnimIsFinished(&r->anim)) return 0;
            break;
        default: return 0;
    }
    if (r->anim.anims.get()) r->gfx = AnimUpdate(&r->anim);
    // The ground lookup takes pointers, so it gets copies and the rock's own position cannot
    // change. The result places the shadow on a pillar or the floor.
    s32 x = o->x, y = o->y, z = o->z, ground = 0;
    BosZqGetGroundZ(&x, &y, &z, &ground);
    o->groundZ = ground;
    if (r->shadowVisible)
        o->flags &= ~BTLOBJ_FLAG_HIDE_SHADOW;
    else
        o->flags |= BTLOBJ_FLAG_HIDE_SHADOW;
    TaskPoolUpdate(&r->tasks);
    return 1;
}

void RockDraw(void* work) {
    ZqRockWork* r = static_cast<ZqRockWork*>(work);
    const ZqWork* w = r->zq;
    const BtlObj* o = &r->body;
    const bool left = FacingLeft(w);
    s16 sx, sy;
    if (r->visible && r->gfx.get() && r->tiles.get()) {
        WorldToScreen(&sx, &sy, o->x, o->y, o->z);
        // Past the outer edge of the pillar at the giant's end the rock uses a fixed layer and
        // order; over the arena it is sorted by depth like other battle sprites.
        const bool beyond = left ? o->x > 0x259FF : o->x < 0x1B201;
        if (beyond)
            DrawSprite(sx, sy, r->gfx, r->tiles, r->palette, nullptr, 0x400, 0xFFF5);
        else
            DrawSprite(sx, sy, r->gfx, r->tiles, r->palette, nullptr, GetBattleSpritePriorityFlags(o->y), 0xFD00);
    }
    if (r->visible2 && r->gfx2.get() && r->tiles2.get()) {
        WorldToScreen(&sx, &sy, r->x2, r->y2, r->z2);
        DrawSprite(sx, sy, r->gfx2, r->tiles2, r->palette2, nullptr, left ? 0x400 : 0x401, 0xFFF2);
    }
    if (r->shadowVisible) TaskPoolDraw(&r->tasks);
}

void RockDestroy(void* work) {
    ZqRockWork* r = static_cast<ZqRockWork*>(work);
    TaskPoolDestroy(&r->tasks);
    // The pairs are crossed, second tiles with first palette, but each of the four resources is
    // released exactly once.
    ReleaseObjTiles(r->tiles);
    ReleaseObjGfx(&r->tiles2, &r->palette);
    ReleaseObjPalette(r->palette2);
    r->tiles = r->tiles2 = nullptr;
    r->palette = r->palette2 = nullptr;
}

// --- smoke line -----------------------------------------------------------------------

void BorderInit(void* work, const void* arg) {
    ZqBorderlineWork* s = static_cast<ZqBorderlineWork*>(work);
    ZqWork* w = const_cast<ZqWork*>(static_cast<const ZqWork*>(arg));
    s->zq = w;
    s->tiles = ObjSheet();
    s->palette = ObjPaletteLoad();
    for (u32 i = 0; i < 5; i++) {
        StartAnim(&s->anims[i], kBorderAnims[i]);
        s->frames[i] = s->anims[i].anims.get() ? AnimGetGfx(&s->anims[i]) : nullptr;
    }
    // z is set only here, at -0x200 for a giant at rest. BorderUpdate follows x and y alone, so
    // the smoke stays at floor level while the body sinks or rises.
    s->x = w->body.x, s->y = w->body.y + 0xA00, s->z = w->body.z + 0x3600;
    s->offsetX = s->offsetY = s->offsetZ = 0;
    s->wide = 0;
}

u8 BorderUpdate(void* work, Task*) {
    ZqBorderlineWork* s = static_cast<ZqBorderlineWork*>(work);
    const ZqWork* w = s->zq;
    const bool left = FacingLeft(w);
    // The offset shifts the smoke under the body's current pose, mirrored by facing. The wide line
    // is kept for the two states that sink the giant below the floor.
    switch (w->state) {
        case BOS_ZQ_STATE_SWITCH_SIDE:
        case BOS_ZQ_STATE_ROCK_THROW:
            s->offsetX = left ? -0xA00 : 0xA00;
            s->wide = 1;
            break;
        case BOS_ZQ_STATE_SLAM:
            s->offsetX = left ? -0x100 : 0x100;
            s->wide = 0;
            break;
        case BOS_ZQ_STATE_BEAM:
        case BOS_ZQ_STATE_SWEEP_BEAM:
            s->offsetX = left ? 0x1000 : -0x1000;
            s->wide = 0;
            break;
        default:
            s->offsetX = left ? -0x500 : 0x500;
            s->wide = 0;
            break;
    }
    s->x = w->body.x + s->offsetX;
    s->y = w->body.y + 0xA00;
    for (u32 i = 0; i < 5; i++)
        if (s->anims[i].anims.get()) s->frames[i] = AnimUpdate(&s->anims[i]);
    return 1;
}

void BorderDraw(void* work) {
    ZqBorderlineWork* s = static_cast<ZqBorderlineWork*>(work);
    if (!s->tiles.get()) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, s->x, s->y, s->z);
    auto puff = [&](u32 anim, s32 dx, s32 dy, u16 priority) {
        if (s->frames[anim].get())
            DrawSprite(s16(sx + dx), s16(sy + dy), s->frames[anim], s->tiles, s->palette, nullptr, 0x400, priority);
    };
    if (s->wide) {
        // Six puffs 16 pixels apart, from -40 to 40, with a different animation for the first.
        for (s32 dx = -40; dx <= 40; dx += 16) puff(dx == -40 ? 0 : 1, dx, 0, 0xFFF0);
        // Five puffs set between those above. The mask turns negative steps into small offsets, so
        // dx -32, -16, 0, 16 and 32 are lowered by 6, 7, 4, 5 and 6 pixels.
        for (s32 dx = -32; dx <= 32; dx += 16) puff(dx == 32 ? 3 : 2, dx, 4 + ((dx >> 4) & 3), 0xFF60);
    } else {
        puff(1, 0, 0, 0xFFF0);
        puff(1, 16, 0, 0xFFF0);
        puff(2, -8, 4, 0xFF60);
        puff(2, 8, 4, 0xFF60);
    }
    puff(4, 0, -8, 0xFF00);
}

void BorderDestroy(void* work) {
    ZqBorderlineWork* s = static_cast<ZqBorderlineWork*>(work);
    ReleaseObjGfx(&s->tiles, &s->palette);
}

}  // namespace

extern const TaskDesc gTaskDescBosZqMajin = {"task_bos_zq_majin", MajinInit,    MajinUpdate,
                                             MajinDraw,           MajinDestroy, sizeof(ZqMajinWork)};
// RockGone recognises the rock by this object's address, so the rock must be created from this
// descriptor and not from a copy.
extern const TaskDesc gTaskDescBosZqRock = {"task_bos_zq_rock", RockInit,    RockUpdate,
                                            RockDraw,           RockDestroy, sizeof(ZqRockWork)};
extern const TaskDesc gTaskDescBosZqBorderline = {
    "task_bos_zq_borderline", BorderInit, BorderUpdate, BorderDraw, BorderDestroy, sizeof(ZqBorderlineWork)};
